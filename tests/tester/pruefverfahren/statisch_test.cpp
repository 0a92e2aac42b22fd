// The static measurement in test mode: the whole run of the button on the sample EF80,
// the operator's abort in the warm-up window (Esc and the close box), the longest waiting
// time of an untested tube, and the result grid's layout.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/core/regelung.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "common/warten.h"
#include "platform/uhr.h"
#include "tester/core/verbindung_intern.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

// Clicks through the static measurement in test mode and reads the outcome from the result grid,
// the log, the memos and the global state. A test loads a tube, switches to test mode and, where
// the warm-up window needs a hand, registers the action for it before the click, because the
// checks after the click already look at the finished run. The abort code tells the endings apart:
// not negative for a completed run, -1 for the operator, -2 for the time limit. The last test
// checks the grid's labels and clearing without a window.
class StatischTestmodus : public ProgrammMitRoehre {};

QString memo(TfrmHaupt *h, const char *name)
{
    // The name must be the object name of a memo below h, since the lookup result is dereferenced
    // directly.
    return h->findChild<QPlainTextEdit *>(QString::fromLatin1(name))->toPlainText();
}

} // namespace

TEST_F(StatischTestmodus, EF80MitAutostartFuelltDasErgebnisraster)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    statischeMessungKlicken();

    EXPECT_TRUE(log().contains(QStringLiteral("Autostart"))) << qPrintable(log());
    // Entry z - 1 belongs to grid row z. The last four values fit together: with a grid step of
    // 0.6 V the current moves from 8.5 to 11.5 mA, and 3 mA / 0.6 V gives the 5 mA/V in row 8.
    const QStringList erwartet = {"Pentode", "10", "10", "100", "2,5", "2,5", "100", "5", "0,6", "11,5", "8,5"};
    for (int z = 1; z <= 11; ++z)
        EXPECT_EQ(zelle(1, z), erwartet[z - 1]) << "row " << z;
    // The derived values in the remaining rows are only checked for being filled in, not for their
    // numbers.
    for (int z = 12; z <= 20; ++z)
        EXPECT_FALSE(zelle(1, z).isEmpty()) << "row " << z;
    // The handler is called directly, so the cell colour can be checked without waiting for a
    // timer tick.
    h->Timer2Timer();
    EXPECT_EQ(h->grdEmission->cellColor(1, 4), QColor(164, 254, 73));
    // The heater power follows from the two readings: 6.3 V x 0.3 A = 1.89 W.
    EXPECT_TRUE(memo(h, "memFadentest").contains(QStringLiteral("gemessener Heizstrom: 300 mA (Ph=1,89 W)")))
        << qPrintable(memo(h, "memFadentest"));
    EXPECT_TRUE(memo(h, "memFadentest").contains(QStringLiteral("gemessene Heizspannung: 6,3 V")));
    // The run ends unlocked, with the results in front and the data ready to store.
    EXPECT_TRUE(h->findChild<QPushButton *>(QStringLiteral("btnStatischeMessung"))->isEnabled());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabEmission"));
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);
    EXPECT_GE(verbindung().abbruchcode, 0);
    // The text holds whole seconds; the cast cuts off the fraction instead of rounding.
    EXPECT_EQ(pruefung().ergebnisse.aufheizText[1], QString::number(static_cast<int>(pruefung().ergebnisse.aufheizzeit)));
    // A grid-current test ran: the vacuum memo holds its three lines.
    EXPECT_EQ(memo(h, "memVakum").split(QLatin1Char('\n')).size(), 3) << qPrintable(memo(h, "memVakum"));
    EXPECT_TRUE(memo(h, "memVakum").contains(QStringLiteral("Vakuumfaktor: 0,00000000; o.k. (<0,0001)")));
    // Systems 2 and 3 of the EF80 are "-": nothing in their columns.
    EXPECT_TRUE(zelle(2, 3).isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("S y s t e m :  1 - Pentode")));
    EXPECT_FALSE(log().contains(QStringLiteral("S y s t e m :  2")));
}

TEST_F(StatischTestmodus, NichtMarkiertesSystemUndNeuerLaufLeertDasRaster)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    // An old value in a result row; the run has to clear it even though the unticked system is
    // never measured and nothing overwrites the cell.
    h->grdEmission->setCell(1, 13, QStringLiteral("alt"));
    h->findChild<QCheckBox *>(QStringLiteral("chkSystemA"))->setChecked(false);
    statischeMessungKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("System: 1 - nicht getestet, da nicht markiert"))) << qPrintable(log());
    EXPECT_TRUE(zelle(1, 13).isEmpty());
    EXPECT_TRUE(zelle(1, 1).isEmpty());
    EXPECT_EQ(zelle(0, 4), QStringLiteral("= % vom Sollwert")); // labels stay
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(StatischTestmodus, EscImAufwaermfensterBrichtAb)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    // Without this the autostart could end the warm-up by itself, and the window has to stay open
    // until the key arrives.
    warten()->chkKeinAutostart->setChecked(true);
    imAufwaermFenster([](TfrmWarten *w) { QTest::keyClick(w, Qt::Key_Escape); });
    statischeMessungKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!")));
    EXPECT_EQ(logFarbe(QStringLiteral("Test abgebrochen durch Bediener!")), QColor(Qt::red));
    EXPECT_EQ(verbindung().abbruchcode, -1);
    EXPECT_TRUE(zelle(1, 3).isEmpty()); // nothing measured
    EXPECT_FALSE(warten()->isVisible());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    // An aborted run leaves the messages in front, where a completed one shows the results tab.
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabMeldungen"));
    // The current supervision must not stay on after the abort.
    EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
}

TEST_F(StatischTestmodus, SchliessfeldZaehltAlsAbbrechen)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    warten()->chkKeinAutostart->setChecked(true);
    // The close box: a close request through the window system.
    imAufwaermFenster([](TfrmWarten *w) { w->windowHandle()->close(); });
    statischeMessungKlicken();
    // The same code as for Esc, so later steps cannot take the closed window for a finished
    // warm-up.
    EXPECT_EQ(verbindung().abbruchcode, -1);
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!"))) << qPrintable(log());
    EXPECT_TRUE(zelle(1, 3).isEmpty()) << "a possibly cold tube was measured";
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(StatischTestmodus, UngetesteteRoehreOhneAutostartBisZurHoechstzeit)
{
    laden(QStringLiteral("EF86"));
    // The test depends on the profile being marked as untested, so it stops here if the sample
    // data ever changes.
    ASSERT_EQ(roehre().getestetText, QStringLiteral("nein"));
    testmodus();
    // The action only looks at the window and neither confirms nor closes it, which leaves the
    // time limit as the way out.
    imAufwaermFenster([&](TfrmWarten *w) {
        EXPECT_FALSE(w->GroupBox1->isVisible());
        EXPECT_TRUE(w->Panel1->isVisible());
    });
    const double beginn = Uhr::jetztMs();
    statischeMessungKlicken();
    EXPECT_FALSE(log().contains(QStringLiteral("Autostart")));
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen wegen Zeitüberschreitung!"))) << qPrintable(log());
    EXPECT_EQ(verbindung().abbruchcode, -2);
    // The window counted 300 s of program time before it gave up.
    EXPECT_EQ(regelung().aufwaermSekunden, 300);
    // The clock is in milliseconds, so 300 s are 300000.
    EXPECT_GE(Uhr::jetztMs() - beginn, 300000.0);
    EXPECT_TRUE(zelle(1, 3).isEmpty());
}

TEST_F(StatischTestmodus, BearbeitungsmodusZaehltNichtUndSchliessfeldLaesstDenCode)
{
    laden(QStringLiteral("EF86"));
    testmodus();
    // A known start value, so that the 0 expected at the end means the code was left alone.
    verbindungIntern().abbruchcode = 0;
    imAufwaermFenster([](TfrmWarten *w) {
        EXPECT_TRUE(w->GroupBox1->isVisible()); // presets can be edited for any tube
        EXPECT_FALSE(w->btnOK->isVisible());
        EXPECT_TRUE(w->labBearbeitungsmodus->isVisible());
        // Five seconds pass and the counter still shows 0: no warm-up time is counted while the
        // presets are edited.
        WartenMs(5000);
        EXPECT_EQ(w->labWarteS->text(), QStringLiteral("0"));
        QTest::keyClick(w, Qt::Key_Escape); // sets the code, but nothing closes the window
        WartenMs(1000);
        EXPECT_TRUE(w->isVisible());
        // Clears the code set by Esc; otherwise the final check could not tell whether the close
        // box had changed it.
        verbindungIntern().abbruchcode = 0;
        w->windowHandle()->close();
    });
    h->findChild<QPushButton *>(QStringLiteral("btnEditAutostartoptionen"))->click();
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_EQ(haupt().autostartBearbeiten, 0);
    // The window is closed by now, so isVisible would be false for every child. isVisibleTo asks
    // whether the button would appear with the window, that is, whether edit mode has stopped
    // hiding it.
    EXPECT_TRUE(warten()->btnOK->isVisibleTo(warten()));
}

TEST(Ergebnisraster, BezeichnungenUndLoeschen)
{
    StandardTexteSetzen();
    MemoryGrid g(4, Ergebniszeile::kAnzahl, 1, 2);
    EmissionBezeichnen(g);
    const QStringList labels = {"Röhrenart", "Sollwert IA [mA]", "Messwert IA [mA]", "= % vom Sollwert",
                                "Sollwert IG2 [mA]", "Messwert IG2 [mA]", "= % vom Sollwert", "S [mA/V]",
                                "bei Delta UG1 [V]", "Messwert IA[mA] bei +1/2 dUG1", "Messwert IA[mA] bei -1/2 dUG1",
                                "µ", "D Anode [%]", "Messwert IA [mA]", "bei UA [V]", "D G2 [%]", "Messwert IA [mA]",
                                "bei UG2[V]", "Ri [KOhm]", "Ig [µA]"};
    for (int z = 1; z <= 20; ++z)
        EXPECT_EQ(g.cell(0, z), labels[z - 1]) << z;
    // Fills columns 1 to 3 including the header row; column 0 is left out because its labels must
    // survive the clearing.
    for (int c = 0; c <= 3; ++c)
        for (int z = 0; z <= 20; ++z)
            if (c > 0)
                g.setCell(c, z, QStringLiteral("x"));
    // A header value different from the filler, to show that row 0 is kept while the rows from 1
    // on are emptied.
    g.setCell(1, 0, QStringLiteral("1"));
    EmissionLoeschen(g);
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("1")); // header
    EXPECT_TRUE(g.cell(1, 1).isEmpty());          // the fixed type row too
    EXPECT_TRUE(g.cell(3, 20).isEmpty());
    EXPECT_EQ(g.cell(0, 20), QStringLiteral("Ig [µA]"));
}
