// The warm-up window: its times and their checks, the steady-current and fixed-time
// autostart, the alarms that end the wait, the applicable time per system, the autostart
// file at start-up and shut-down, and the presets with the close of a forgotten dialog.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/tagdatei.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/uhr.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/regelung.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/autostartdatei.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/core/verbindung_intern.h"

#include <QBuffer>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

namespace {

class Warten : public ProgrammMitRoehre {
protected:
    TfrmWarten *w = nullptr;

    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        laden(QStringLiteral("EF80"));
        w = warten();
        ASSERT_NE(w, nullptr);
    }
    // Shows the window as a test shows it, with its timer stopped: the test runs the ticks.
    void zeigen()
    {
        w->show();
        w->WarteTimer1->stop();
    }
    void sekunden(int n, double ia)
    {
        for (int s = 0; s < n && w->isVisible(); ++s) {
            verbindungIntern().ia = ia;
            for (int t = 0; t < 10 && w->isVisible(); ++t)
                w->WarteTimer1Timer();
        }
    }
    void tippen(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// A prompter whose file dialogs are real modal windows that nobody answers.
class VergessenerDialog : public Prompt::SkriptPrompter {
public:
    QString dateiOeffnen(const QString &titel, const QString &, const QString &) override
    {
        QDialog d;
        d.setObjectName(QStringLiteral("Dateidialog"));
        d.setWindowTitle(titel);
        beginn = Uhr::jetztMs();
        d.exec();
        ende = Uhr::jetztMs();
        if (takte)
            takteBeimSchliessen = takte->count();
        return {};
    }
    double beginn = 0.0, ende = 0.0;
    // The ticks of the window's close timer, and how many had come when the dialog closed.
    QSignalSpy *takte = nullptr;
    qsizetype takteBeimSchliessen = -1;
};

} // namespace

TEST_F(Warten, ZeitenWerdenBeimVerlassenGeprueft)
{
    zeigen();
    tippen(w->edtAutoZeit, QStringLiteral("3"));
    EXPECT_EQ(w->edtAutoZeit->text(), QStringLiteral("5"));
    EXPECT_TRUE(log().contains(Meldungstext(945)));
    EXPECT_EQ(logFarbe(Meldungstext(945)), QColor(Qt::red));
    tippen(w->edtAutoZeit23, QStringLiteral("400"));
    EXPECT_EQ(w->edtAutoZeit23->text(), QStringLiteral("299"));
    EXPECT_TRUE(log().contains(Meldungstext(944)));
    tippen(w->edtKarrenzZeit, QStringLiteral("2"));
    EXPECT_EQ(w->edtKarrenzZeit->text(), QStringLiteral("3"));
    // Choosing 900 s lets 400 s stand.
    w->rbnMaxWarteS900->setChecked(true);
    EXPECT_EQ(spezialZustand().maxWartezeit, 900);
    tippen(w->edtAutoZeit23, QStringLiteral("400"));
    EXPECT_EQ(w->edtAutoZeit23->text(), QStringLiteral("400"));
}

TEST_F(Warten, KonstanterStromStartetNachDerKonstantzeit)
{
    roehre().ia = 10.0;
    w->edtKarrenzZeit->setText(QStringLiteral("5"));
    w->edtKarrenz->setText(QStringLiteral("0,1"));
    verbindungIntern().iaBereichsfaktor = 1.0;
    zeigen();
    EXPECT_EQ(verbindung().abbruchcode, 0);
    sekunden(3, 2.0); // not above 20 % of nominal: nothing counts
    EXPECT_TRUE(w->labCountdown->text().isEmpty());
    EXPECT_EQ(w->Label12->text(), QStringLiteral("(x1) -> 0,1mA"));
    sekunden(2, 2.5);
    EXPECT_EQ(w->labCountdown->text(), QStringLiteral("3"));
    sekunden(1, 2.65); // a jump of more than 0.1 mA: a new steady run from here
    EXPECT_TRUE(w->labCountdown->text().isEmpty());
    sekunden(4, 2.7);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->labCountdown->text(), QStringLiteral("1"));
    sekunden(1, 2.7);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, 1);
    EXPECT_TRUE(log().endsWith(QStringLiteral("Autostart")));
    EXPECT_EQ(regelung().aufwaermSekunden, 11);
    ASSERT_EQ(w->warmupPunkte().size(), 11);
    EXPECT_EQ(w->warmupPunkte().last(), QPointF(11, 2.7));
    EXPECT_EQ(w->seriesAnodenstrom->count(), 11);
}

TEST_F(Warten, HystereseImGrossenBereichUndHeizstromRegelung)
{
    roehre().ia = 10.0;
    w->edtKarrenzZeit->setText(QStringLiteral("3"));
    w->edtKarrenz->setText(QStringLiteral("0,1"));
    verbindungIntern().iaBereichsfaktor = 10.0;
    // The 12-bit heater current is still being corrected: the current cannot count as steady.
    geraet().karteVersionH = 9.0;
    h->rbnStromregelung->setChecked(true);
    schaltung().regelungH = 1;
    schaltung().heizungStabil = 0;
    zeigen();
    sekunden(5, 5.0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->labWarteIh->isVisible());
    EXPECT_EQ(w->Label12->text(), QStringLiteral("(x10) -> 1mA"));
    schaltung().heizungStabil = 1;
    sekunden(1, 5.0);
    EXPECT_FALSE(w->labWarteIh->isVisible());
    sekunden(1, 5.5); // within 1 mA in the large range
    EXPECT_TRUE(w->isVisible());
    sekunden(1, 5.9);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, 1);
}

TEST_F(Warten, FesteZeitNurBeiGetesteterRoehre)
{
    w->chkAutoNachZeit->setChecked(true);
    w->edtAutoZeit->setText(QStringLiteral("7"));
    zeigen();
    sekunden(6, 0.0);
    EXPECT_TRUE(w->isVisible());
    sekunden(1, 0.0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, 1);
    EXPECT_EQ(spezialZustand().autostartFesteZeit, 7);

    // A time below 5 s in the edit counts as 5 s (the edit stays as it is).
    w->edtAutoZeit->setText(QStringLiteral("3"));
    zeigen();
    sekunden(4, 0.0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtAutoZeit->text(), QStringLiteral("3"));
    sekunden(1, 0.0);
    EXPECT_FALSE(w->isVisible());

    // Not marked as tested: neither autostart, only the panel.
    roehre().getestetText = QStringLiteral("nein");
    zeigen();
    EXPECT_FALSE(w->GroupBox1->isVisible());
    EXPECT_TRUE(w->Panel1->isVisible());
    sekunden(60, 10.0);
    EXPECT_TRUE(w->isVisible());
    w->btnOK->click();
    EXPECT_EQ(verbindung().abbruchcode, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Warten, AlarmeBeendenDasWartenImNaechstenTakt)
{
    w->chkKeinAutostart->setChecked(true);
    zeigen();
    ueberwachung().stoerungA = 1;
    w->WarteTimer1Timer();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, -3);
    ueberwachung().stoerungA = 0;

    for (int code : {-5, -6, -7, -8, Abbruch::kKeinEcho, -1}) {
        SCOPED_TRACE(code);
        zeigen();
        verbindungIntern().abbruchcode = code;
        w->WarteTimer1Timer();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(verbindung().abbruchcode, code);
    }
    // The tester's over-current report, as the link takes it in while the window is open,
    // ends the wait and stays for the run that waits.
    zeigen();
    w->WarteTimer1Timer();
    EXPECT_TRUE(w->isVisible());
    verbindungIntern().ueberstrom = true;
    ++verbindungIntern().ueberstromMeldungen;
    w->WarteTimer1Timer();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    EXPECT_TRUE(verbindung().ueberstrom);
    verbindungIntern().ueberstrom = false;
    // The longest waiting time.
    zeigen();
    sekunden(299, 0.0);
    EXPECT_TRUE(w->isVisible());
    sekunden(1, 0.0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(verbindung().abbruchcode, -2);
}

TEST_F(Warten, GeltendeZeitJeSystem)
{
    w->edtAutoZeit->setText(QStringLiteral("60"));
    w->edtAutoZeit23->setText(QStringLiteral("20"));
    auto *achse = qobject_cast<QValueAxis *>(w->chtIaWarmup->chart()->axes(Qt::Horizontal).first());
    struct Fall {
        int system;
        bool a, b, folgemessung;
        double zeit;
    } faelle[] = {
        {1, true, true, false, 60}, {2, true, true, false, 20}, {2, false, true, false, 60},
        {3, false, true, false, 20}, {3, false, false, false, 60}, {1, true, true, true, 20},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.system);
        roehre().aktuellesSystem = f.system;
        h->findChild<QCheckBox *>(QStringLiteral("chkSystemA"))->setChecked(f.a);
        h->findChild<QCheckBox *>(QStringLiteral("chkSystemB"))->setChecked(f.b);
        pruefung().stapelFolgemessung = f.folgemessung ? 1 : 0;
        w->actChtIaWarmupVorbereitenExecute();
        EXPECT_EQ(achse->max(), f.zeit);
    }
    // Typing into a time edit starts the seconds again.
    roehre().aktuellesSystem = 1;
    zeigen();
    sekunden(3, 1.0);
    EXPECT_EQ(regelung().aufwaermSekunden, 3);
    w->edtAutoZeit->setText(QStringLiteral("61"));
    EXPECT_EQ(regelung().aufwaermSekunden, 0);
    EXPECT_EQ(w->seriesAnodenstrom->count(), 0);
    // The percentages of the last results.
    w->close();
    h->grdEmission->setCell(1, 4, QStringLiteral("97"));
    zeigen();
    EXPECT_EQ(w->labSystem[0]->text(), QStringLiteral("1: 97 %"));
    EXPECT_TRUE(w->labSystem[1]->text().isEmpty());
}

TEST_F(Warten, AutostartDateiBeimStartUndEnde)
{
    // Shut-down writes the controls' values.
    w->chkAutoNachZeit->setChecked(true);
    w->edtAutoZeit->setText(QStringLiteral("45"));
    w->rbnMaxWarteS900->setChecked(true);
    verbindungIntern().testmodus = true;
    h->FormClose();
    const QString datei = ordner.datei(QStringLiteral("AutoStartOptionen.dat"));
    ASSERT_TRUE(QFile::exists(datei));
    AutostartWerte gelesen;
    gelesen.autoZeit.clear();
    ASSERT_TRUE(TagDateiLesen(datei, [&](QIODevice &d) { AutostartLesen(d, gelesen); }));
    EXPECT_TRUE(gelesen.nachZeit);
    EXPECT_FALSE(gelesen.autostart);
    EXPECT_EQ(gelesen.autoZeit, QStringLiteral("45"));
    EXPECT_EQ(gelesen.hysterese, QStringLiteral("900000,0000"));
    EXPECT_TRUE(gelesen.max900);

    // The start-up reads it back (step 16): a fresh window takes the values.
    FensterAlleFreigeben();
    FensterAlleErzeugen(nullptr);
    h = frmHaupt();
    w = warten();
    // A language and a user are chosen: no first-start dialogs.
    ordner.schreiben(QStringLiteral("sprache.spr"), QByteArray("S\x0b\x00\x00\x00" "deutsch.lng", 16));
    ordner.schreiben(QStringLiteral("UpdateOptionen.dat"), QByteArray("S\x05\x00\x00\x00Meier" "i\x04\x00\x00\x00\x01\x00\x00\x00", 19));
    haupt().einmalFlag = 0;
    verbindungIntern().empfangsSperreEnde = false; // a new run of the program
    spezialZustand().maxWartezeit = 300;
    h->FormActivate();
    EXPECT_TRUE(w->chkAutoNachZeit->isChecked());
    EXPECT_EQ(w->edtAutoZeit->text(), QStringLiteral("45"));
    EXPECT_EQ(spezialZustand().maxWartezeit, 900);
}

TEST_F(Warten, KurzeFehlendeUndNichtSchreibbareDatei)
{
    // Written on a machine with a decimal point: the texts take the comma here.
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        AutostartWerte v;
        v.hysterese = QStringLiteral("0.5");
        v.max3600 = true;
        v.max300 = false;
        AutostartSchreiben(b, v);
    }
    EXPECT_EQ(bytes.size(), 3 * 9 + (5 + 3) + (5 + 1) + (5 + 2) + (5 + 2) + 3 * 9);
    ordner.schreiben(QStringLiteral("voll.apf"), bytes);
    w->AutoStartDateiLaden(ordner.datei(QStringLiteral("voll.apf")));
    EXPECT_EQ(w->edtKarrenz->text(), QStringLiteral("0,5"));
    EXPECT_TRUE(w->rbnMaxWarteS3600->isChecked());
    EXPECT_EQ(spezialZustand().maxWartezeit, 3600);
    // A shorter file (without the three maximum times) chooses 300 s.
    ordner.schreiben(QStringLiteral("kurz.apf"), bytes.left(3 * 9 + 8 + 6 + 7 + 7));
    w->AutoStartDateiLaden(ordner.datei(QStringLiteral("kurz.apf")));
    EXPECT_TRUE(w->rbnMaxWarteS300->isChecked());
    EXPECT_EQ(spezialZustand().maxWartezeit, 300);
    // A missing file changes nothing.
    w->edtAutoZeit->setText(QStringLiteral("33"));
    w->AutoStartDateiLaden(ordner.datei(QStringLiteral("fehlt.apf")));
    EXPECT_EQ(w->edtAutoZeit->text(), QStringLiteral("33"));
    // A settings folder that takes no files: the line and a 2-s wait, nothing written.
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(1000.0);
    bibliothek().einstellungenOrdner = ordner.datei(QStringLiteral("fehlt/"));
    const double beginn = Uhr::jetztMs();
    EXPECT_FALSE(w->AutostartOptionenSpeichernExecute());
    EXPECT_GE(Uhr::jetztMs() - beginn, 2000.0);
    EXPECT_TRUE(log().endsWith(QStringLiteral("error: cannot save file 'AutoStartOptionen.dat', write protected?")));
}

TEST_F(Warten, PresetsUndVergessenerDialog)
{
    // Save under a chosen name (the extension is added), then load it into other values.
    prompter.texte = {ordner.datei(QStringLiteral("preset"))};
    w->edtKarrenzZeit->setText(QStringLiteral("8"));
    w->btnSaveAutostartProfileClick();
    ASSERT_TRUE(QFile::exists(ordner.datei(QStringLiteral("preset.apf"))));
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("speichern"));
    w->edtKarrenzZeit->setText(QStringLiteral("4"));
    prompter.texte = {ordner.datei(QStringLiteral("preset.apf"))};
    w->btnLoadAutostartProfileClick();
    EXPECT_EQ(w->edtKarrenzZeit->text(), QStringLiteral("8"));

    // A dialog nobody answers closes after 30 s; the wait goes on from 0 s.
    VergessenerDialog vergessen;
    Prompt::Installiert installiert(vergessen);
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(100.0);
    w->chkKeinAutostart->setChecked(true);
    w->show();
    WartenMs(3000);
    QSignalSpy takte(w->tmrCloseDialoge, &ProgrammTakt::timeout);
    vergessen.takte = &takte;
    w->btnLoadAutostartProfileClick();
    EXPECT_GE(vergessen.ende - vergessen.beginn, 29000.0);
    // It closes on the 30th tick of the 1-s timer (program clock), not later: the time
    // the posted Esc takes to arrive is real time, stretched by the fast clock on a loaded
    // machine, so the tick count is the bound, not the clock.
    EXPECT_EQ(vergessen.takteBeimSchliessen, 30);
    EXPECT_EQ(w->labWarteS->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->labTmrCloseDialoge->text().isEmpty());
    EXPECT_TRUE(w->WarteTimer1->isActive());
    EXPECT_FALSE(w->tmrCloseDialoge->isActive());
    EXPECT_TRUE(w->isVisible());
    w->btnAbbrechen->click();
    EXPECT_EQ(verbindung().abbruchcode, -1);
}

TEST_F(Warten, LangesWartenZeichnetAusgeduenntUndBehaeltAllePunkte)
{
    w->chkKeinAutostart->setChecked(true);
    w->rbnMaxWarteS3600->setChecked(true);
    zeigen();
    for (int s = 1; s <= 1201; ++s)
        sekunden(1, s * 0.01);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->warmupPunkte().size(), 1201);
    EXPECT_LE(w->seriesAnodenstrom->count(), 501);
    EXPECT_GT(w->seriesAnodenstrom->count(), 250);
    // The newest point is always drawn, and the axes follow the wait.
    EXPECT_EQ(w->seriesAnodenstrom->at(w->seriesAnodenstrom->count() - 1), QPointF(1201, 12.01));
    auto *x = qobject_cast<QValueAxis *>(w->chtIaWarmup->chart()->axes(Qt::Horizontal).first());
    auto *y = qobject_cast<QValueAxis *>(w->chtIaWarmup->chart()->axes(Qt::Vertical).first());
    EXPECT_EQ(x->max(), 1201.0);
    EXPECT_NEAR(y->max(), 12.01 * 1.1, 1e-9);
}
