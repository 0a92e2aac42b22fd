// Ends of the tester program that it does not choose, against the simulated tester: the
// display goes away (Qt then ends the process through exit()) and SIGTERM, SIGINT or
// SIGHUP arrive while a procedure runs. Each switches the tester off (fan off, all off,
// nothing switched on after it) and ends without a crash.
#include "tests/tester/pruefverfahren/programm.h"

#include "platform/bereitmeldung.h"
#include "platform/pfade.h"
#include "platform/signalende.h"
#include "tester/main/programmverlassen.h"
#include "tester/core/portsuche.h"
#include "tester/core/sendehaken.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/regenerierung.h"
#include "tools/startbench/programmlauf.h"
#include "tools/tester-sim/testersim.h"
#include "tester/core/verbindung_intern.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

using TesterSimulation::Befehl;

namespace {

// The child process of the display test: it runs the program on the X server the parent
// started and talks to the parent's simulator.
constexpr const char *kKindPort = "VALDRIX_KIND_ANZEIGE_PORT";
// The child of the test of a signal behind a modal box.
constexpr const char *kKindKasten = "VALDRIX_KIND_KASTEN";
// The child of the test of the program's end during a procedure: the procedure's button,
// and whether it opens the warm-up window ("btnStatischeMessung 1").
constexpr const char *kKindVerfahren = "VALDRIX_KIND_VERFAHREN";
// ... and how it ends: "schliessknopf" (it closes its main window itself once the procedure
// has switched on) or "signal" (it says "VALDRIX_LAEUFT" and the parent sends SIGTERM).
constexpr const char *kKindEnde = "VALDRIX_KIND_ENDE";
bool imKindprozess()
{
    return qEnvironmentVariableIsSet(kKindPort) || qEnvironmentVariableIsSet(kKindKasten)
           || qEnvironmentVariableIsSet(kKindVerfahren);
}

// Commands that may follow the last all-off: only switch-offs.
::testing::AssertionResult endetAllesAus(const std::vector<Befehl> &log)
{
    const auto letzteNull = std::find_if(log.rbegin(), log.rend(), [](const Befehl &b) { return b.befehl == 63; });
    if (letzteNull == log.rend())
        return ::testing::AssertionFailure() << "no all-off (63) in the log";
    for (auto it = log.rbegin(); it != letzteNull; ++it)
        if (!Protokoll::istAbschaltung(it->befehl, it->wert))
            return ::testing::AssertionFailure() << "after the last all-off: " << it->befehl << "/" << it->wert;
    const auto luefter = std::find_if(log.rbegin(), log.rend(), [](const Befehl &b) { return b.befehl == 45; });
    if (luefter == log.rend() || luefter->wert != 0)
        return ::testing::AssertionFailure() << "no fan-off (45/0) at the end";
    return ::testing::AssertionSuccess();
}

// Waits for the child's end on the shared bound and takes the rest of its output; a child
// that does not end is killed. Whether it ended by itself.
bool kindBeendet(QProcess &kind, QByteArray &aus)
{
    const bool beendet = kind.waitForFinished(TestHilfen::kHaengtMs);
    aus += kind.readAll();
    if (!beendet)
        kind.kill();
    return beendet;
}

} // namespace

// The display goes away while a static measurement of the EF80 runs (the X server ends).
// Qt ends the child through exit(): the tester gets the fan-off and the all-off before the
// port closes, and the windows are not freed after their display is gone (no crash).
TEST(ProgrammEnde, AnzeigeWegSchaltetAbUndEndetOhneAbsturz)
{
    if (imKindprozess())
        GTEST_SKIP();
    if (!TestHilfen::EigenerXServer::vorhanden())
        GTEST_SKIP() << "Xvfb is needed (scripts/setup.sh installs it)";
    TesterSimulation::Optionen o;
    o.streamMinMs = 1;
    o.streamMaxMs = 2;
    TesterSimulation::Simulator sim(o);
    sim.profilSetzen("EF80");
    ASSERT_TRUE(sim.starten());
    TestHilfen::EigenerXServer x;
    ASSERT_FALSE(x.anzeige().isEmpty());
    QProcess kind;
    kind.setProcessChannelMode(QProcess::MergedChannels);
    TestHilfen::selbstStarten(kind, QStringLiteral("ProgrammEndeKind.*"),
                              {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("DISPLAY"), x.anzeige()},
                               {QString::fromLatin1(kKindPort), QString::fromStdString(sim.geraetepfad())}});
    // Anode and G2 on: the measurement is under way.
    const auto g2An = [&] {
        for (const Befehl &b : sim.protokoll())
            if (b.befehl == 14 && b.wert > 0)
                return true;
        return false;
    };
    ASSERT_TRUE(TestHilfen::warteBis([&] { return g2An() || kind.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(g2An()) << kind.readAll().toStdString();
    x.beenden();
    ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs));
    const QByteArray aus = kind.readAll();
    const std::string ausgabe = aus.toStdString();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << ausgabe;
    // Ended through exit() by the window system in the middle of the test.
    EXPECT_NE(kind.exitCode(), 0) << ausgabe;
    EXPECT_FALSE(aus.contains("test suite ran")) << ausgabe;
    EXPECT_TRUE(endetAllesAus(sim.protokoll())) << ausgabe;
    // (the anode's output decays within milliseconds once its relay is open)
    ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().ua < 0.01; }));
    const TesterSimulation::Messwerte w = sim.messwerte();
    EXPECT_EQ(w.uh, 0.0);
    EXPECT_EQ(w.ug2, 0.0);
    sim.stoppen();
}

class ProgrammEndeKind : public ProgrammMitRoehre {};

TEST_F(ProgrammEndeKind, DISABLED_StatischeMessungAufEigenerAnzeige)
{
    if (!imKindprozess())
        GTEST_SKIP();
    ordner.schreiben(QStringLiteral("ports.map"), "COM7=" + qgetenv(kKindPort) + "\n");
    SeriellerPort &p = verbindungsPort();
    p.setzeProgrammordner(ordner.pfad());
    p.setzePortNummer(7);
    ASSERT_TRUE(p.oeffnen());
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().firmwareByte == 95; }));
    GeraeteEinstellungen &g = geraet();
    g.regHUloU = g.regHUloO = g.regHUhiU = g.regHUhiO = 0.2;
    g.regAUloU = g.regAUloO = 1.0;
    g.regAUhiU = g.regAUhiO = g.regG2U_U = g.regG2U_O = 3.0;
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(5.0);
    h->TimerEinschalten();
    laden(QStringLiteral("EF80"));
    h->show();
    statischeMessungKlicken();
    // The parent ends the display during the measurement; reaching this line is a failure.
    FAIL() << "the measurement ended before the display went away";
}

// A procedure of the main window against the parent's simulator, with the program's end as
// main() installs it (the signal guard, ProgrammVerlassen as the end of the message loop).
// Once the procedure has switched the anode or G2 on, the program is ended by its close box
// or the parent's SIGTERM. The procedure must leave at its next wait: the button's click
// returns and says how long after the close request ("VALDRIX_ZURUECK <ms>", program time);
// a procedure that holds the process until the shut-down's last resort ends it says nothing.
TEST_F(ProgrammEndeKind, DISABLED_VerfahrenBisZumProgrammende)
{
    if (!qEnvironmentVariableIsSet(kKindVerfahren))
        GTEST_SKIP();
    const QStringList verfahren = qEnvironmentVariable(kKindVerfahren).split(QLatin1Char(' '));
    const bool perSignal = qEnvironmentVariable(kKindEnde) == QLatin1String("signal");
    ordner.schreiben(QStringLiteral("ports.map"), "COM7=" + qgetenv(kKindPort) + "\n");
    SeriellerPort &p = verbindungsPort();
    p.setzeProgrammordner(ordner.pfad());
    p.setzePortNummer(7);
    ASSERT_TRUE(p.oeffnen());
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().firmwareByte == 95; }));
    schnittstelle().portSchritt = 1;
    ZwoelfBitKartenWieSimulator();
    geraet().delayKennlinie = 20;
    // The program's own clock: the 2 s of the end are seconds of the process.
    uhr.reset();
    h->TimerEinschalten();
    laden(QStringLiteral("EF80"));
    installiert.reset();
    Prompt::setzen(nullptr);
    SignalEnde::Waechter signale(h);
    h->beenden = ProgrammVerlassen;
    h->show();
    // The moment the close request reaches the main window.
    double geschlossen = -1.0;
    struct Schliessen : QObject {
        double &t;
        explicit Schliessen(double &zeit) : t(zeit) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close && t < 0.0)
                t = Uhr::jetztMs();
            return false;
        }
    } filter(geschlossen);
    h->installEventFilter(&filter);
    bool angesagt = false;
    SendeHakenSetzen([&](int befehl, int wert) {
        const bool an = (befehl == 12 || befehl == 14 || befehl == 53 || befehl == 54) && wert > 0;
        if (!an || angesagt)
            return;
        angesagt = true;
        if (perSignal) {
            std::puts("VALDRIX_LAEUFT");
            std::fflush(stdout);
        } else {
            // The close box's request comes from the event loop, inside the procedure's wait.
            QTimer::singleShot(0, h, [this] {
                QWindowSystemInterface::handleCloseEvent(h->windowHandle());
            });
        }
    });
    if (verfahren.value(0) == QLatin1String("btnAll")) {
        // A batch of heater continuity, short test and static measurement.
        bibliothek().einstellungenOrdner = ordner.pfad();
        StapelEinstellungen st;
        st.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("1");
        st.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("500");
        st.chkStapelFadentest = st.chkStapelKurzschlusstest = st.chkStapelStatischeMessung = 1;
        pruefung().stapel = st;
        ASSERT_TRUE(StapelJobSpeichern(StapelEinstellungsDatei()));
    }
    if (verfahren.value(1) == QLatin1String("1"))
        imAufwaermFenster([](TfrmWarten *w) { QTimer::singleShot(0, w, [w] { w->btnOKClick(); }); });
    h->findChild<QPushButton *>(verfahren.value(0))->click();
    SendeHakenSetzen({});
    if (geschlossen < 0.0) {
        std::puts("VALDRIX_NICHT_GESCHLOSSEN");
    } else {
        const QByteArray zeile = "VALDRIX_ZURUECK " + QByteArray::number(qRound(Uhr::jetztMs() - geschlossen));
        std::puts(zeile.constData());
    }
    std::fflush(stdout);
}

// The program's box "kein Schreibrecht, beende Programm" open (the widget prompter, as the
// start-up shows it) with the program's end as main() installs it: the signal guard on the
// main window and ProgrammVerlassen as the end of the message loop. It prints when the box
// shows and when the box has returned.
TEST_F(ProgrammEndeKind, DISABLED_SignalHinterDemSchreibrechtKasten)
{
    if (!qEnvironmentVariableIsSet(kKindKasten))
        GTEST_SKIP();
    installiert.reset();
    Prompt::setzen(nullptr); // the program's own boxes
    SignalEnde::Waechter signale(h);
    h->beenden = ProgrammVerlassen;
    h->show();
    QTimer kasten;
    kasten.setInterval(1);
    QObject::connect(&kasten, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            kasten.stop();
            std::puts("VALDRIX_KASTEN");
            std::fflush(stdout);
        }
    });
    kasten.start();
    Prompt::zeigen(Meldungstext(827));
    std::puts("VALDRIX_ZURUECK");
    std::fflush(stdout);
}

// SIGTERM while the "no write right" box is open: the program ends (the box closes with
// its safe answer and returns), it does not wait behind the box.
TEST(ProgrammEnde, SignalHinterEinemModalenKastenBeendetDasProgramm)
{
    if (imKindprozess())
        GTEST_SKIP();
    QProcess kind;
    kind.setProcessChannelMode(QProcess::MergedChannels);
    TestHilfen::selbstStarten(kind, QStringLiteral("ProgrammEndeKind.DISABLED_SignalHinterDemSchreibrechtKasten"),
                              {{QString::fromLatin1(kKindKasten), QStringLiteral("1")}});
    QByteArray aus;
    while (!aus.contains("VALDRIX_KASTEN") && kind.waitForReadyRead(TestHilfen::kHaengtMs))
        aus += kind.readAll();
    ASSERT_TRUE(aus.contains("VALDRIX_KASTEN")) << aus.toStdString();
    ::kill(static_cast<pid_t>(kind.processId()), SIGTERM);
    ASSERT_TRUE(kindBeendet(kind, aus)) << "the program lives on behind its box: " << aus.toStdString();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << aus.toStdString();
    EXPECT_EQ(kind.exitCode(), 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains("VALDRIX_ZURUECK")) << aus.toStdString();
}

namespace {

struct ProgrammendeFall {
    const char *verfahren; // the child's procedure (see kKindVerfahren)
    const char *ende;      // and its end (see kKindEnde)
};

class ProgrammendeImLauf : public ::testing::TestWithParam<ProgrammendeFall> {};

} // namespace

// The program's end while a procedure runs, as a real end of the process: the close box or
// SIGTERM during a static measurement, a quick test, a curve recording or a batch. The tester is
// switched off (fan off, all off, nothing switched on after it), the procedure leaves within
// 2 s of program time of the close request, and the process ends by itself with code 0.
TEST_P(ProgrammendeImLauf, VerfahrenEndetMitDemProgramm)
{
    if (imKindprozess())
        GTEST_SKIP();
    const ProgrammendeFall &f = GetParam();
    {
        SCOPED_TRACE(std::string(f.verfahren) + ", " + f.ende);
        TesterSimulation::Optionen o;
        o.streamMinMs = 1;
        o.streamMaxMs = 2;
        TesterSimulation::Simulator sim(o);
        sim.profilSetzen("EF80");
        sim.anodeZeitkonstanteSetzen(0.0);
        ASSERT_TRUE(sim.starten());
        QProcess kind;
        kind.setProcessChannelMode(QProcess::MergedChannels);
        TestHilfen::selbstStarten(kind, QStringLiteral("ProgrammEndeKind.DISABLED_VerfahrenBisZumProgrammende"),
                                  {{QString::fromLatin1(kKindPort), QString::fromStdString(sim.geraetepfad())},
                                   {QString::fromLatin1(kKindVerfahren), QString::fromLatin1(f.verfahren)},
                                   {QString::fromLatin1(kKindEnde), QString::fromLatin1(f.ende)}});
        QByteArray aus;
        if (std::strcmp(f.ende, "signal") == 0) {
            while (!aus.contains("VALDRIX_LAEUFT") && kind.waitForReadyRead(TestHilfen::kHaengtMs))
                aus += kind.readAll();
            ASSERT_TRUE(aus.contains("VALDRIX_LAEUFT")) << aus.toStdString();
            ::kill(static_cast<pid_t>(kind.processId()), SIGTERM);
        }
        const bool beendet = kindBeendet(kind, aus);
        const std::string ausgabe = aus.toStdString();
        ASSERT_TRUE(beendet) << ausgabe;
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << ausgabe;
        EXPECT_EQ(kind.exitCode(), 0) << ausgabe;
        const qsizetype stelle = aus.indexOf("VALDRIX_ZURUECK ");
        ASSERT_GE(stelle, 0) << "the procedure held the process until its last resort: " << ausgabe;
        const int ms = aus.mid(stelle + 16).split('\n').value(0).trimmed().toInt();
        EXPECT_LE(ms, 2000) << ausgabe;
        EXPECT_TRUE(endetAllesAus(sim.protokoll())) << ausgabe;
        ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().ua < 0.01; }));
        const TesterSimulation::Messwerte w = sim.messwerte();
        EXPECT_EQ(w.uh, 0.0);
        EXPECT_EQ(w.ug2, 0.0);
        sim.stoppen();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgrammEnde, ProgrammendeImLauf,
    ::testing::Values(ProgrammendeFall{"btnStatischeMessung 1", "schliessknopf"}, ProgrammendeFall{"btnStatischeMessung 1", "signal"},
                      ProgrammendeFall{"btnSchnelltest 0", "schliessknopf"}, ProgrammendeFall{"btnSchnelltest 0", "signal"},
                      ProgrammendeFall{"btnKennlinien 1", "schliessknopf"}, ProgrammendeFall{"btnKennlinien 1", "signal"},
                      ProgrammendeFall{"btnAll 1", "schliessknopf"}, ProgrammendeFall{"btnAll 1", "signal"}),
    [](const ::testing::TestParamInfo<ProgrammendeFall> &info) {
        return QString::fromLatin1(info.param.verfahren).section(QLatin1Char(' '), 0, 0).toStdString() + "_"
               + info.param.ende;
    });

namespace {

// The program against the simulator as the start-up leaves it (the port step done), with
// the regeneration's shipped modes.
class SignalAmSimulator : public ProgrammAmSimulator, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        schnittstelle().portSchritt = 1;
        einsetzen(QStringLiteral("EF80"));
        GewaehlterRegeneriermodus() = QStringLiteral("1");
    }
    TfrmRegenerieren *fenster() const { return qobject_cast<TfrmRegenerieren *>(FensterVon(QStringLiteral("TfrmRegenerieren"))); }
};

} // namespace

// The signal arrives during stage 1 of a regeneration (heater on). The handler only marks
// it; the event loop then closes the main window as its close box does: fan off, all off,
// nothing switched on afterwards, the files of the shut-down written.
TEST_P(SignalAmSimulator, EndetWieDerSchliessknopf)
{
    const int signal = GetParam();
    SignalEnde::Waechter waechter(h);
    int beendet = 0;
    // The end of the message loop that follows in the program; here the run is stopped
    // so that the window returns.
    h->beenden = [&] {
        ++beendet;
        verbindungIntern().abbruchcode = Abbruch::kBediener;
    };
    TfrmRegenerieren *f = fenster();
    ASSERT_NE(f, nullptr);
    bool imHandlerBeendet = true;
    double heizungBeimSignal = 0.0;
    auto v = std::make_shared<QMetaObject::Connection>();
    *v = QObject::connect(f, &TfrmRegenerieren::aktiviert, f, [&, f, v] {
        QObject::disconnect(*v);
        QObject::connect(f, &TfrmRegenerieren::stufeBegonnen, f, [&](int s) {
            if (s != 1 || beendet)
                return;
            ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().uh > 5.0; }));
            heizungBeimSignal = sim.messwerte().uh;
            sim.protokollLeeren();
            ::kill(::getpid(), signal);
            imHandlerBeendet = beendet != 0 || verbindung().empfangsSperreEnde;
        });
        f->btnStart->click();
        QObject::disconnect(f, &TfrmRegenerieren::stufeBegonnen, nullptr, nullptr);
        if (f->isVisible())
            f->btnOK->click();
    });
    h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
    EXPECT_GT(heizungBeimSignal, 5.0);
    EXPECT_FALSE(imHandlerBeendet);
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(verbindung().empfangsSperreEnde);
    const std::vector<Befehl> befehle = sim.protokoll();
    EXPECT_TRUE(endetAllesAus(befehle));
    EXPECT_EQ(befehlFinden(befehle, 45, 0) + 1, befehlFinden(befehle, 63, 0));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().ua < 0.01; }));
    const TesterSimulation::Messwerte w = sim.messwerte();
    EXPECT_EQ(w.uh, 0.0);
    EXPECT_EQ(w.ug2, 0.0);
    EXPECT_TRUE(log().contains(QStringLiteral("close COM port")));
    EXPECT_FALSE(verbindungsPort().aktiv());
    // Saved: the tube loaded last.
    QFile letzte(Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("LetzteRoehre.dat")));
    ASSERT_TRUE(letzte.open(QIODevice::ReadOnly));
    EXPECT_EQ(TestHilfen::hex(letzte.readAll()), QStringLiteral("53 04 00 00 00 45 46 38 30"));
}

INSTANTIATE_TEST_SUITE_P(Signale, SignalAmSimulator, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

namespace {

// Lays out a program folder in `ordner`, starts the tester program there in test mode on the
// offscreen display and waits for it to be ready. `nochNicht` names a file that must not
// exist before the start (empty: none).
::testing::AssertionResult BisBereitStarten(QProcess &p, const TestHilfen::TempOrdner &ordner, const QString &nochNicht = {})
{
    const QString erfasser = bibliothek().datenerfasser;
    const bool angelegt = Programmlauf::ordnerAnlegen(TestHilfen::programmordner() + QStringLiteral("/Valdrix"), ordner.pfad());
    bibliothek().datenerfasser = erfasser;
    if (!angelegt)
        return ::testing::AssertionFailure() << "no program folder in " << ordner.pfad().toStdString();
    if (!nochNicht.isEmpty() && QFileInfo::exists(nochNicht))
        return ::testing::AssertionFailure() << nochNicht.toStdString() << " exists before the start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(BereitMeldung::variable()), QStringLiteral("600"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VALDRIX_TESTDRUCKER"), QStringLiteral("Protokolldrucker=") + ordner.datei(QStringLiteral("t.pdf")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(ordner.pfad());
    p.start(ordner.datei(QStringLiteral("Valdrix")), {});
    QByteArray aus;
    while (!aus.contains("bereit") && p.waitForReadyRead(TestHilfen::kHaengtMs))
        aus += p.readAllStandardOutput();
    if (!aus.contains("bereit"))
        return ::testing::AssertionFailure() << aus.toStdString() << p.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// The tester program itself, a process in a laid-out program folder: each of the signals
// ends it as its close box does (the files of the shut-down written, a normal end with
// code 0), not by the signal's default end.
TEST(ProgrammEnde, SignalBeendetDasProgrammWieDerSchliessknopf)
{
    if (imKindprozess())
        GTEST_SKIP();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TestHilfen::TempOrdner ordner;
        const QString positionen = ordner.datei(QStringLiteral("Fensterpos.dat"));
        QProcess p;
        ASSERT_TRUE(BisBereitStarten(p, ordner, positionen));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(positionen));
    }
}

// The libraries a start-up has no use for wait for their first use: at ready the program
// has not loaded the print spooler's library (and the TLS and Kerberos libraries it brings),
// which only a raw label job needs, nor the media module of the program folder with Qt
// Multimedia and the sound server's client and codec libraries, which only a sound or the
// camera needs.
TEST(ProgrammEnde, StartLaedtDenSpoolerNichtVorDemErstenRohdruck)
{
    if (imKindprozess())
        GTEST_SKIP();
    TestHilfen::TempOrdner ordner;
    QProcess p;
    ASSERT_TRUE(BisBereitStarten(p, ordner));
    QFile karte(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    ASSERT_TRUE(karte.open(QIODevice::ReadOnly));
    const QByteArray geladen = karte.readAll();
    EXPECT_TRUE(geladen.contains("Valdrix"));
    EXPECT_FALSE(geladen.contains("libcups.so")) << "the spooler's library was loaded at start";
    EXPECT_TRUE(QFileInfo(ordner.datei(QStringLiteral("libValdrixMedien.so"))).isFile());
    for (const char *bibliothek : {"libValdrixMedien.so", "libQt6Multimedia.so", "libpulse.so", "libsndfile.so"})
        EXPECT_FALSE(geladen.contains(bibliothek)) << bibliothek << " was loaded at start";
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
}
