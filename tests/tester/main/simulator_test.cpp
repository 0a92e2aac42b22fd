// The real port code against the simulated tester on a pseudo-terminal.
#include "common/meldungstexte.h"
#include "platform/seriellport.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/messwertmelder.h"
#include "tester/core/protokoll.h"
#include "tester/core/sendehaken.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"
#include "tools/tester-sim/testersim.h"

#include <QTimer>
#include <algorithm>
#include <QtTest/QTest>
#include "tests/tester/simulator.h"
#include <gtest/gtest.h>

using TesterSimulation::Befehl;
using TesterSimulation::Simulator;

namespace {

std::vector<Befehl> befehle(std::initializer_list<std::pair<int, int>> l)
{
    std::vector<Befehl> v;
    for (auto [b, w] : l)
        v.push_back({b, w, 0.0});
    return v;
}

// A pentode: heater pins 4/5, cathode 7 on ground, G1 pin 2, G2 pin 8, anode pin 9.
void simulatorPentodeEinschalten()
{
    const std::pair<int, int> schritte[] = {
        {4, 8}, {5, 2}, {7, 2}, {2, 1}, {8, 16}, {9, 32}, {22, 0}, {11, 126}, {16, 1}, {24, 1}, {12, 142},
        {17, 1}, {14, 142}, {19, 1}, {23, 0}, {13, 200}, {18, 1}};
    for (auto [b, w] : schritte)
        ASSERT_EQ(MidiSenden(b, w), 0) << b;
}

class AmSimulator : public ::testing::Test {
protected:
    Simulator sim;
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};

    void SetUp() override
    {
        verbindungZuruecksetzen();
        geraetZuruecksetzen();
        MeldungstextSetzen(702, QStringLiteral("alles aus"));
        MeldungstextSetzen(997, QStringLiteral("Fehler: Neustart Prozessor"));
        ASSERT_TRUE(sim.starten());
        // The tester reports its firmware in its status stream.
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    }
    void TearDown() override
    {
        verbindungZuruecksetzen();
        sim.stoppen();
        geraetZuruecksetzen();
    }
    // Commands the simulator has logged once it has at least n.
    std::vector<Befehl> geloggt(std::size_t n)
    {
        EXPECT_TRUE(sim.warteAufBefehle(n, TestHilfen::kHaengtMs));
        return sim.protokoll();
    }
};

} // namespace

TEST_F(AmSimulator, BefehlMitEcho)
{
    EXPECT_EQ(MidiSenden(11, 200), 0);
    EXPECT_TRUE(verbindung().letzterBestaetigt);
    EXPECT_EQ(verbindung().echo[0], 0); // cleared after use
    EXPECT_FALSE(verbindung().sperre);
    EXPECT_EQ(geloggt(1), befehle({{11, 200}}));
    EXPECT_EQ(sim.modell().dac8[0], 200);
}

// The send delay after each frame holds on the program clock: a command lasts at least the
// delay, and the tester sees the frames at least the delay's real length apart.
TEST_F(AmSimulator, SendeverzoegerungAufDerProgrammuhr)
{
    geraet().delayMidi = 20000; // 20 ms real on the fast clock
    // When each command was written, by the program clock: the simulator's own arrival
    // times are taken on its thread and can be late on a loaded machine.
    std::vector<double> geschrieben;
    SendeHakenSetzen([&](int, int) { geschrieben.push_back(Uhr::jetztMs()); });
    std::vector<double> dauer;
    for (int i = 0; i < 4; ++i) {
        const double vorher = Uhr::jetztMs();
        ASSERT_EQ(MidiSenden(11, i), 0);
        dauer.push_back(Uhr::jetztMs() - vorher);
    }
    SendeHakenSetzen({});
    for (double d : dauer)
        EXPECT_GE(d, 20000.0);
    const std::vector<Befehl> log = geloggt(4);
    ASSERT_EQ(log, befehle({{11, 0}, {11, 1}, {11, 2}, {11, 3}}));
    ASSERT_EQ(geschrieben.size(), 4u);
    for (std::size_t i = 1; i < geschrieben.size(); ++i)
        EXPECT_GE(geschrieben[i] - geschrieben[i - 1], 20000.0) << i;
}

TEST_F(AmSimulator, SechzehnBitWerte)
{
    verbindungIntern().firmwareByte = 90;
    EXPECT_EQ(MidiSenden16Bit(53, 1000), 0);
    EXPECT_EQ(geloggt(2), befehle({{50, 3}, {53, 232}}));
    EXPECT_EQ(sim.modell().dac16[1], 1000);

    // Out-of-range values are held to 0..4095 before they reach the tester.
    sim.protokollLeeren();
    EXPECT_EQ(MidiSenden16Bit(55, -7), 0);
    EXPECT_EQ(MidiSenden16Bit(54, 70000), 0);
    EXPECT_EQ(geloggt(4), befehle({{50, 0}, {55, 0}, {50, 15}, {54, 255}}));

    // Firmware below 9.0: nothing is written.
    sim.protokollLeeren();
    verbindungIntern().firmwareByte = 89;
    EXPECT_EQ(MidiSenden16Bit(53, 1000), -1);
    EXPECT_EQ(MidiSenden(45, 1), 0);
    EXPECT_EQ(geloggt(1), befehle({{45, 1}}));
}

TEST_F(AmSimulator, SechzehnBitWertMitSpaetemEchoGanzWiederholt)
{
    // Echoes 150 ms late: the low byte is written again before its echo comes. The tester
    // takes the high byte for the next command only, so the resend carries the pair; the
    // converter holds the whole value, not the low byte alone.
    verbindungIntern().firmwareByte = 95;
    sim.echoVerzoegern(150);
    const int vorher = verbindung().wiederholungenGesamt;
    EXPECT_EQ(MidiSenden16Bit(53, 2800), 0);
    ASSERT_GE(verbindung().wiederholungen, 1) << "no resend of the low byte: the late echo this test needs did not occur";
    // A confirmed command behind them: the tester has taken every write before it.
    sim.echoVerzoegern(0);
    EXPECT_EQ(MidiSendenBestaetigt(45, 1), 0);
    EXPECT_EQ(sim.modell().dac16[1], 2800);
    std::vector<std::pair<int, int>> log;
    for (const Befehl &b : sim.protokoll())
        log.push_back({b.befehl, b.wert});
    EXPECT_EQ(OhneWiederholungen(log, verbindung().wiederholungenGesamt - vorher),
              (std::vector<std::pair<int, int>>{{50, 10}, {53, 240}, {45, 1}}));
}

TEST_F(AmSimulator, WandlerwertNurBeiBestaetigungGespeichert)
{
    int gespeichert8 = 7, gespeichert16 = 7;
    EXPECT_EQ(DacWertSenden8(12, 100, gespeichert8), 0);
    EXPECT_EQ(gespeichert8, 100);
    verbindungIntern().firmwareByte = 95;
    EXPECT_EQ(DacWertSenden16(53, 2000, 2000, gespeichert16), 0);
    EXPECT_EQ(gespeichert16, 2000);
    // A command refused while another waits for its echo leaves the stored value alone.
    verbindungIntern().sperre = true;
    EXPECT_EQ(DacWertSenden8(12, 101, gespeichert8), -1);
    EXPECT_EQ(DacWertSenden16(53, 2001, 2001, gespeichert16), -1);
    verbindungIntern().sperre = false;
    EXPECT_EQ(gespeichert8, 100);
    EXPECT_EQ(gespeichert16, 2000);
}

TEST_F(AmSimulator, KeinEchoWiederholungenZeitueberschreitungAbbruch)
{
    int dialoge = 0;
    verbindungsHooks().zeitueberschreitung = [&] { ++dialoge; };
    sim.echoVerwerfen(1);
    EXPECT_EQ(MidiSenden(17, 1), -1);
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kKeinEcho);
    EXPECT_EQ(verbindung().wiederholungenGesamt, 31);
    EXPECT_FALSE(verbindung().sperre);
    EXPECT_FALSE(verbindung().testmodus);
    // The first write and 31 resends reached the tester.
    const auto log = geloggt(32);
    EXPECT_EQ(log.size(), 32u);
    for (const Befehl &b : log)
        EXPECT_EQ(b, (Befehl{17, 1, 0}));

    // The next command starts a fresh count and goes through.
    sim.echoVerwerfen(0);
    EXPECT_EQ(MidiSenden(17, 0), 0);
    EXPECT_EQ(dialoge, 1);
    EXPECT_LT(verbindung().wiederholungen, 31);
}

TEST_F(AmSimulator, VerloreneUndVerspaeteteEchosWerdenUeberbrueckt)
{
    sim.echoVerwerfen(2);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(MidiSenden(i, 2), 0) << i;
    EXPECT_GE(verbindung().wiederholungenGesamt, 2);
    sim.echoVerwerfen(0);
    sim.echoVerzoegern(20);
    EXPECT_EQ(MidiSenden(5, 2), 0);
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_EQ(sim.modell().pins[4], 2);
}

TEST_F(AmSimulator, PortGeschlossenTestmodusUndWiederverbindung)
{
    int dialoge = 0;
    verbindungsHooks().zeitueberschreitung = [&] { ++dialoge; };
    verbindungsPort().schliessen();
    EXPECT_EQ(MidiSenden(16, 1), 0);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kSchnittstelleInaktiv);
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(verbindung().bannerSichtbar);
    EXPECT_FALSE(verbindung().ledCOM);
    EXPECT_EQ(dialoge, 1);
    EXPECT_FALSE(verbindung().sperre);
    EXPECT_EQ(MidiSenden(17, 1), -1);
    // All-off in test mode resets the picture of the tester but sends nothing.
    verbindungIntern().ueberstrom = true;
    EXPECT_EQ(MidiSenden(63, 0), -1);
    EXPECT_FALSE(verbindung().ueberstrom);
    EXPECT_EQ(dialoge, 1);

    // The port comes back: test mode ends and the tester is switched all off once.
    ASSERT_TRUE(verbindungsPort().oeffnen());
    VerbindungWiederhergestellt();
    EXPECT_FALSE(verbindung().testmodus);
    EXPECT_FALSE(verbindung().bannerSichtbar);
    EXPECT_EQ(MidiSenden(16, 1), 0);
    const auto log = geloggt(2);
    EXPECT_EQ(log, befehle({{63, 0}, {16, 1}}));
}

// A fixture that sets the program up anew stops the simulated tester and starts it again in
// the same process: after a long first session it streams (and so reports its firmware) at
// once, not only when a clock begun anew has caught up with what it had scheduled before.
TEST_F(AmSimulator, NachLangerSitzungStopUndStartSofortWiederDa)
{
    sim.zeitVorstellen(10 * 60 * 1000.0);
    // A command confirmed after the jump: the tester has run on the later clock.
    ASSERT_EQ(MidiSenden(45, 1), 0);
    verbindungZuruecksetzen();
    sim.stoppen();
    ASSERT_TRUE(sim.starten());
    ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    EXPECT_EQ(MidiSenden(45, 0), 0);
    EXPECT_EQ(geloggt(2), befehle({{45, 1}, {45, 0}}));
}

TEST_F(AmSimulator, SchreibfehlerNachAuflegen)
{
    sim.auflegen();
    int r = 0;
    // The terminal is gone; at the latest the first resend's write fails.
    r = MidiSenden(16, 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kSchreibfehler);
    // The kernel may still take the first frame; then the resend's write fails (5.2).
    const QStringList zeilen = verbindung().meldungen.filter(QStringLiteral("RS232 - write error (5."));
    ASSERT_EQ(zeilen.size(), 1) << verbindung().meldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(zeilen.first().endsWith(QStringLiteral("- switch off and restart hardware")));
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(verbindung().bannerSichtbar);
    EXPECT_EQ(MidiSenden(17, 1), -1);
    EXPECT_FALSE(verbindung().sperre);
    EXPECT_STREQ(kTestmodusBanner, "Testmodus - ohne Hardware");
}

TEST_F(AmSimulator, AllesAusMeldetEinmal)
{
    EXPECT_EQ(MidiSenden(63, 0), 0);
    EXPECT_EQ(MidiSenden(63, 0), 0);
    EXPECT_EQ(verbindung().meldungen, QStringList{QStringLiteral("alles aus")});
    EXPECT_EQ(verbindung().einschwingZaehler, (std::array<int, 5>{30, 30, 6, 30, 30}));
}

TEST_F(AmSimulator, AllesAusBrichtDenWartendenBefehlAb)
{
    // The tester takes 11/50 but its echo is lost, so the command waits to be resent.
    sim.echoVerwerfen(1);
    int verschachtelt = 99, allesAus = 99;
    QTimer t;
    t.setSingleShot(true);
    QObject::connect(&t, &QTimer::timeout, [&] {
        ASSERT_TRUE(sim.warteAufBefehle(1, TestHilfen::kHaengtMs));
        // Inside the echo wait: another command is refused, the all-off goes through.
        verschachtelt = MidiSenden(12, 5);
        sim.echoVerwerfen(0);
        allesAus = MidiSenden(63, 0);
    });
    t.start(5);
    EXPECT_EQ(MidiSenden(11, 50), -1); // cancelled: not confirmed, not written again
    EXPECT_FALSE(verbindung().letzterBestaetigt);
    EXPECT_EQ(verschachtelt, -1);
    EXPECT_EQ(allesAus, 0);
    EXPECT_FALSE(verbindung().sperre);
    // A switch-off after it goes out; whatever was written before it is logged before it.
    EXPECT_EQ(MidiSenden(21, 0), 0);
    EXPECT_EQ(geloggt(3), befehle({{11, 50}, {63, 0}, {21, 0}}));
    EXPECT_EQ(sim.modell().dac8[0], 0);
}

TEST_F(AmSimulator, SpaetesEchoBestaetigtKeinenNeuenBefehl)
{
    // Echoes 150 ms late: the command is written again before its first echo comes.
    sim.echoVerzoegern(150);
    EXPECT_EQ(MidiSenden(11, 50), 0);
    ASSERT_GE(verbindung().wiederholungen, 1) << "no resend: the late echoes this test needs did not occur";
    const int geschrieben = verbindung().wiederholungen + 1;
    // The late echoes of the resends arrive; then the tester falls silent.
    ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.echosAusgeliefert() >= geschrieben; }));
    sim.stumm(true);
    const std::size_t vorher = sim.protokoll().size();
    int dialoge = 0;
    verbindungsHooks().zeitueberschreitung = [&] { ++dialoge; };
    // The same command again: nothing reaches the tester, so nothing confirms it.
    EXPECT_EQ(MidiSenden(11, 50), -1);
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(sim.protokoll().size(), vorher);
}

TEST_F(AmSimulator, EchosFruehererRahmenZaehlenNicht)
{
    // The first command is confirmed by its first, late echo; the echoes of its resends
    // are still on their way when the same command is sent again, whose own echo is lost.
    sim.echoVerzoegern(400);
    EXPECT_EQ(MidiSenden(11, 50), 0);
    ASSERT_GE(verbindung().wiederholungen, 2) << "no resends: the late echoes this test needs did not occur";
    sim.echoVerwerfen(1);
    int dialoge = 0;
    verbindungsHooks().zeitueberschreitung = [&] { ++dialoge; };
    EXPECT_EQ(MidiSenden(11, 50), -1);
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kKeinEcho);
    // Once the late echoes are through, the link works as before.
    sim.echoVerwerfen(0);
    sim.echoVerzoegern(0);
    EXPECT_EQ(MidiSenden(11, 51), 0);
    EXPECT_TRUE(verbindung().letzterBestaetigt);
}

TEST_F(AmSimulator, StatusbitsNurAusIhremRahmen)
{
    VerbindungsZustand &z = verbindungIntern();
    sim.stromSetzen(false);
    // A 10-bit anode voltage whose low byte is 39, then 12-bit frames on the continuity
    // and status channels carrying 0: neither is a processor restart or continuity.
    // A character of device text marks the end.
    const Protokoll::Rahmen ua = Protokoll::kanal10Bit(Protokoll::kUa, 0x100 + 39);
    sim.rohSenden({ua[0], ua[1], ua[2], 0x9B, 0x00, 0x00, 0x9D, 0x00, 0x00, 0xA1, 'X', 0x00});
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.geraetetext.endsWith(QLatin1Char('X')); }));
    EXPECT_EQ(z.statusLowByte, 39);
    EXPECT_EQ(z.abbruchcode, 0);
    EXPECT_TRUE(z.geraeteMeldung.isEmpty());
    EXPECT_EQ(z.durchgangsbyte, 0);
    // The restart code in its own frame still counts.
    sim.neustart();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.abbruchcode == Abbruch::kNeustartProzessor; }));
}

TEST_F(AmSimulator, StatusmeldungenDesTesters)
{
    VerbindungsZustand &z = verbindungIntern();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.temperatur == 35.5; }));
    sim.geraetetext("V9");
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.geraetetext == QStringLiteral("V9"); }));
    sim.statuscode(5);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.ueberstrom; }));
    sim.temperaturRampe(80.0, 100.0);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.temperatur > 85.0; }));
    sim.rohSenden({0x01, 0x7F, 0x93, 0x05});
    sim.neustart();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.abbruchcode == Abbruch::kNeustartProzessor; }));
    EXPECT_EQ(z.geraeteMeldung, QStringLiteral("Fehler: Neustart Prozessor"));
}

TEST_F(AmSimulator, RoehrenmodellUndNullVoltImAusZustand)
{
    VerbindungsZustand &z = verbindungIntern();
    // Everything off: exactly 0 on every channel.
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.uh == 0.0 && z.ua == 0.0 && z.ia == 0.0; }));
    EXPECT_EQ(sim.messwerte().ua, 0.0);

    ASSERT_NO_FATAL_FAILURE(simulatorPentodeEinschalten());
    const TesterSimulation::Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.uh, 6.3, 0.01);
    EXPECT_NEAR(m.ih, 300.0, 1.0);
    EXPECT_NEAR(m.ua, 170.4, 0.1);
    EXPECT_NEAR(m.ug1, 4.0, 0.01);
    EXPECT_GT(m.ia, 0.0);
    EXPECT_GT(m.ig2, 0.0);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return std::abs(z.ua - m.ua) < 0.2 && std::abs(z.ia - m.ia) < 0.2; }));
    EXPECT_NEAR(z.uh, 6.3, 0.02);
    EXPECT_NEAR(z.ih, 300.0, 1.0);
    EXPECT_NEAR(z.ug1, 4.0, 0.02);
    // More negative grid, less anode current.
    const double iaVorher = m.ia;
    ASSERT_EQ(MidiSenden(13, 255), 0);
    EXPECT_LT(sim.messwerte().ia, iaVorher);
    ASSERT_EQ(MidiSenden(63, 0), 0);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return z.uh == 0.0 && z.ua == 0.0 && z.ia == 0.0 && z.ih == 0.0; }));
}

TEST_F(AmSimulator, MesswerteWerdenBeimEingangGemeldet)
{
    // Every announcement with the value the link state holds at that moment.
    struct Meldung {
        int kanal;
        double ua, ia, uh;
    };
    std::vector<Meldung> meldungen;
    int geaendert = 0;
    QObject empfaenger;
    QObject::connect(&messwertmelder(), &Messwertmelder::messwertEingegangen, &empfaenger, [&](int kanal) {
        const VerbindungsZustand &v = verbindung();
        meldungen.push_back({kanal, v.ua, v.ia, v.uh});
    });
    QObject::connect(&messwertmelder(), &Messwertmelder::messwerteGeaendert, &empfaenger, [&] { ++geaendert; });

    // The pentode of the tube model on: heater, G1, G2 and anode.
    ASSERT_NO_FATAL_FAILURE(simulatorPentodeEinschalten());
    const TesterSimulation::Messwerte m = sim.messwerte();
    ASSERT_GT(m.ua, 100.0);
    ASSERT_GT(m.ia, 0.0);
    const auto gemeldet = [&](int kanal, auto passt) {
        return std::any_of(meldungen.begin(), meldungen.end(),
                           [&](const Meldung &g) { return g.kanal == kanal && passt(g); });
    };
    ASSERT_TRUE(TestHilfen::warteBis([&] {
        return gemeldet(Protokoll::kUa, [&](const Meldung &g) { return std::abs(g.ua - m.ua) < 0.2; })
               && gemeldet(Protokoll::kUh, [&](const Meldung &g) { return std::abs(g.uh - 6.3) < 0.02; })
               && (gemeldet(Protokoll::kIaHi, [&](const Meldung &g) { return std::abs(g.ia - m.ia) < 0.2; })
                   || gemeldet(Protokoll::kIaLo, [&](const Meldung &g) { return std::abs(g.ia - m.ia) < 0.2; }));
    }));
    EXPECT_GT(geaendert, 0);

    // The tester's status codes are reports, not measured values: none is announced as one.
    meldungen.clear();
    sim.statuscode(5);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ueberstrom; }));
    for (const Meldung &g : meldungen) {
        EXPECT_NE(g.kanal, Protokoll::kStatuscode);
        EXPECT_NE(g.kanal, Protokoll::kStatusbyte);
    }
    ASSERT_EQ(MidiSenden(63, 0), 0);

    // Switched off, the values that arrive are announced as 0.
    meldungen.clear();
    ASSERT_TRUE(TestHilfen::warteBis([&] {
        return gemeldet(Protokoll::kUa, [](const Meldung &g) { return g.ua == 0.0; })
               && gemeldet(Protokoll::kUh, [](const Meldung &g) { return g.uh == 0.0; });
    }));
}

TEST(SimulatorUmgebung, PortUeberUmgebungsvariable)
{
    verbindungZuruecksetzen();
    Simulator sim;
    ASSERT_TRUE(sim.starten());
    const QByteArray alt = qgetenv("VALDRIX_PORTS");
    qputenv("VALDRIX_PORTS", QByteArray("COM12=") + sim.geraetepfad().c_str());
    TestHilfen::TempOrdner leer;
    SeriellerPort &p = verbindungsPort();
    p.setzeProgrammordner(leer.pfad());
    p.setzePortNummer(12);
    EXPECT_TRUE(p.oeffnen());
    verbindungIntern().empfangsSperreStart = false;
    EXPECT_EQ(MidiSenden(45, 1), 0);
    // Closing and reopening works: the simulator keeps its end open.
    p.schliessen();
    EXPECT_TRUE(p.oeffnen());
    EXPECT_EQ(MidiSenden(45, 0), 0);
    EXPECT_TRUE(sim.warteAufBefehle(2, TestHilfen::kHaengtMs));
    alt.isNull() ? qunsetenv("VALDRIX_PORTS") : qputenv("VALDRIX_PORTS", alt);
    verbindungZuruecksetzen();
}
