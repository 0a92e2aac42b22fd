// The sound test of a batch run against the simulated tester: the relay sequence around the
// warm-up window (command 24 is the sound-test relay while the anode runs on its 12-bit
// command), the verdict the remarks window turns into a line, and the double triode that
// gets no sound test. The remarks window's own rules.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/core/geraeteeinstellungen.h"
#include "tester/pruefverfahren/TfrmSoundtestBemerkungen.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tools/tester-sim/testersim.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using TesterSimulation::Befehl;

namespace {

// Sets up a simulated tester in the middle of a batch run, with the sound test and its remarks
// window both switched on. The tests press the static measurement button themselves and vary one
// condition each.
class SoundtestAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        GeraeteEinstellungen &g = geraet();
        g.karteVersionHauptplatine = 10.0;
        g.karteVersionA = 9.5;
        g.bereichA = {0.1, 0, 0, 400.0};
        roehre().stapelLauf = 1;
        StapelEinstellungen &s = pruefung().stapel;
        s.chkStapel_Stat_Soundtest = 1;
        s.chkStapel_StatischSoundtestBemerkung = 1;
        // The settings hold what was typed into edit fields, so the delay is a text. The same 1
        // must turn up at the end of the line built from message 976.
        s.edtStapel_Stat_SoundtestDelay = QStringLiteral("1");
    }
    TfrmSoundtestBemerkungen *fenster() const
    {
        // Null if there is no such window or it has another class. The tests use the result
        // without checking it.
        return qobject_cast<TfrmSoundtestBemerkungen *>(FensterVon(QStringLiteral("TfrmSoundtestBemerkungen")));
    }
    QString bemerkungen() const
    {
        return h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"))->toPlainText();
    }
};

} // namespace

TEST_F(SoundtestAmSimulator, RelaisfolgeUndBemerkung)
{
    einsetzen(QStringLiteral("EF80"));
    bool gezeigt = false;
    // Registered before the measurement is clicked, because the click returns only when the
    // measurement is over. The defects have to be entered while the warm-up window is up and the
    // remarks window is open beside it.
    imAufwaermFenster([&](TfrmWarten *) {
        TfrmSoundtestBemerkungen *f = fenster();
        gezeigt = f->isVisible();
        f->chkSoundtestRauschen->click();
        f->chkSoundtestMikrofonie->click();
        f->edtSoundtestSonstiges->setText(QStringLiteral("klirrt"));
    });
    // Drops the commands sent while the tube was plugged in, so the searches below see the
    // measurement alone.
    sim.protokollLeeren();
    statischeMessungKlicken();
    const std::vector<Befehl> p = sim.protokoll();
    // G2 to 0 as a 16-bit value: the high byte 0, then 54 with the low byte 0.
    std::size_t g2 = p.size();
    // p.size() stands for "not found", and the loop ends at the first hit. With {50, 0} at index 7
    // and {54, 0} at index 8, g2 becomes 8. Counting starts at 1 because each step looks back at
    // p[i - 1].
    for (std::size_t i = 1; i < p.size() && g2 == p.size(); ++i)
        if (p[i - 1] == (Befehl{50, 0}) && p[i] == (Befehl{54, 0}))
            g2 = i;
    // Each search starts at the previous hit, which fixes the order: G2 to 0, relay on, relay off.
    // A command that isn't found gives p.size().
    const std::size_t ein = befehlFinden(p, 24, 1, g2), aus = befehlFinden(p, 24, 0, ein);
    ASSERT_LT(g2, p.size()) << qPrintable(log());
    EXPECT_LT(ein, p.size());
    EXPECT_LT(aus, p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(log().contains(Meldungstext(974)));
    EXPECT_TRUE(log().contains(Meldungstext(977)));
    EXPECT_TRUE(log().contains(Meldungstext(975)));
    EXPECT_TRUE(log().contains(Meldungstext(976) + QStringLiteral(" 1")));
    EXPECT_TRUE(bemerkungen().contains(QStringLiteral("Soundtest nicht o.k.: Rauschen, Mikrofonie, klirrt"))) << qPrintable(bemerkungen());
    // The stored result keeps only the short verdict and a separator, while the printed remarks
    // name each defect.
    EXPECT_EQ(pruefung().ergebnisse.soundtestBemerkungen, QStringLiteral("Soundtest nicht o.k.; "));
    // Read, reset and closed.
    EXPECT_FALSE(fenster()->isVisible());
    EXPECT_TRUE(fenster()->rbnSoundtestOK->isChecked());
    EXPECT_FALSE(fenster()->chkSoundtestRauschen->isChecked());
    EXPECT_TRUE(fenster()->edtSoundtestSonstiges->text().isEmpty());
    EXPECT_EQ(pruefung().soundtestRelais, 0);
}

class SoundtestTestmodus : public ProgrammMitRoehre {};

TEST_F(SoundtestTestmodus, DoppeltriodeOhneSoundtest)
{
    laden(QStringLiteral("ECC83"));
    h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Triode(double)"));
    h->grdRoehrenDaten->setCell(2, 1, QStringLiteral("-"));
    // Both anodes and the grids in system 1's column (pins 1 to 8).
    const char *pins[] = {"A2", "G1", "K", "F1", "F2", "A1", "G1", "K"};
    for (int i = 0; i < 8; ++i) {
        // Rows 4 to 11 hold pins 1 to 8, so i = 5 writes A1 into row 9. System 2's column is
        // emptied in step, leaving everything with system 1.
        h->grdRoehrenDaten->setCell(1, 4 + i, QString::fromLatin1(pins[i]));
        h->grdRoehrenDaten->setCell(2, 4 + i, QString());
    }
    testmodus();
    geraet().karteVersionHauptplatine = 10.0;
    // The batch run and both options are on, so the tube type is the one thing left that can
    // prevent the sound test.
    roehre().stapelLauf = 1;
    pruefung().stapel.chkStapel_Stat_Soundtest = 1;
    pruefung().stapel.chkStapel_StatischSoundtestBemerkung = 1;
    statischeMessungKlicken();
    EXPECT_TRUE(log().contains(Meldungstext(973))) << qPrintable(log());
    EXPECT_FALSE(log().contains(Meldungstext(974)));
    EXPECT_EQ(pruefung().soundtestRelais, 0);
}

TEST_F(SoundtestAmSimulator, OhneStapelKeinSoundtest)
{
    // Takes back the batch mark from the set-up while both sound-test options stay on: outside a
    // batch run they must have no effect.
    roehre().stapelLauf = 0;
    einsetzen(QStringLiteral("EF80"));
    sim.protokollLeeren();
    statischeMessungKlicken();
    EXPECT_EQ(befehlFinden(sim.protokoll(), 24, 1), sim.protokoll().size());
    EXPECT_FALSE(log().contains(Meldungstext(974)));
}

TEST(SoundtestZeile, OkUndNichtOk)
{
    SoundtestUrteil u;
    QString urteil;
    // A fresh verdict counts as good. The return value is the full line, and the last argument
    // receives the verdict without the defects.
    EXPECT_EQ(SoundtestZeile(u, {}, &urteil), QStringLiteral("Soundtest o.k."));
    EXPECT_EQ(urteil, QStringLiteral("Soundtest o.k."));
    u.ok = false;
    u.geraeusche = true;
    EXPECT_EQ(SoundtestZeile(u, {}, &urteil), QStringLiteral("Soundtest nicht o.k.: Krachgeräusche"));
    EXPECT_EQ(urteil, QStringLiteral("Soundtest nicht o.k."));
}

TEST(SoundtestFenster, MangelWaehltNichtOkUndOkLeert)
{
    TfrmSoundtestBemerkungen f;
    EXPECT_EQ(f.windowTitle().endsWith(QStringLiteral("Bemerkungen zu Soundtest")), true);
    EXPECT_TRUE(f.rbnSoundtestOK->isChecked());
    // click() acts like the user and emits clicked(), which setChecked() would not do.
    f.chkSoundtestGeraeusche->click();
    EXPECT_TRUE(f.rbnSoundtestNotOK->isChecked());
    f.edtSoundtestSonstiges->setText(QStringLiteral("x"));
    f.rbnSoundtestOK->click();
    EXPECT_FALSE(f.chkSoundtestGeraeusche->isChecked());
    EXPECT_TRUE(f.edtSoundtestSonstiges->text().isEmpty());
    // Unticking a box leaves the verdict alone.
    f.chkSoundtestRauschen->click();
    f.chkSoundtestRauschen->click();
    // The box is off again after two clicks, so "not o.k." can stand without a named defect.
    EXPECT_TRUE(f.rbnSoundtestNotOK->isChecked());
}
