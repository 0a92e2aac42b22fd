// Live values, supervision, regulation, traffic lights and instrument naming as plain
// logic on the program-wide state.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "tester/core/schaltzustand.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/ampel/ampel.h"
#include "tester/core/instrumente.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"

#include <QMap>
#include <cmath>
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

namespace {

// One call of the output callback as the fixture records it: the error flag and the finished text.
// Keeping both lets a test tell an error report (fehler true) from a plain progress line such as
// "Heizung regeln++".
struct Zeile {
    bool fehler;
    QString text;
};

// Fixture for functions that take their input from program-wide state and write their results,
// latches and abort codes back to it. The state is reset before and after a test, so no latch or
// card version leaks into the next one.
class Ueberwachung : public ::testing::Test {
protected:
    QList<Zeile> log;
    // Stands in for the program's message output. The lambda holds this, so it must not be used
    // beyond the life of the fixture; lines land in log in call order, which the list comparisons
    // rely on.
    UeberwachungsAusgabe aus = [this](bool fehler, const QString &t) { log.append({fehler, t}); };

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        // The separators are fixed because expected texts contain formatted numbers, such as
        // "7.1V"; with a decimal comma the literal comparisons would fail.
        formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
        StandardTexteSetzen();
        verbindungIntern().empfangsSperreStart = false;
        // A non-zero counter holds a check back, as the case "G1 settling" shows for index 2.
        // Starting at zero lets the checks respond to the first call.
        verbindungIntern().einschwingZaehler = {0, 0, 0, 0, 0};
    }
    void TearDown() override
    {
        TesterZustandZuruecksetzen();
    }
    // Drops the error flags so that a whole sequence of messages can be compared with one string
    // list, order included.
    QStringList texte() const
    {
        QStringList t;
        for (const Zeile &z : log)
            t.append(z.text);
        return t;
    }
};

} // namespace

// ---- Test-mode simulation ----

TEST_F(Ueberwachung, SimulationDerGitterspannung)
{
    // The expected anode currents follow 10 mA x (2 - applied / typical Ug1), held at 0 from
    // below. With typical -2 V, an applied -4 V gives 10 x (2 - 2) = 0 and 0 V gives 10 x 2 = 20.
    struct Fall {
        double typUg1, angelegtUg1, erwartetIa;
        unsigned char hatG1;
    };
    // Triode: nominal 10 mA at typical Ua 250 V; the applied Ua equals the typical one.
    const Fall faelle[] = {
        {-2.0, -2.0, 10.0, 1},  // at the operating point: the nominal current
        {-2.0, -4.0, 0.0, 1},   // twice the bias: cut off
        {-2.0, 0.0, 20.0, 1},   // no bias: about twice nominal
        {-2.0, -6.0, 0.0, 1},   // beyond cut-off: no negative current
        {0.0, -5.0, 10.0, 1},   // typical below 1 V: computed with 5 V
        {-2.0, -4.0, 10.0, 0},  // no G1 electrode: no G1 factor
    };
    for (const Fall &f : faelle) {
        // Resets the tube inside the loop, so a case starts from default data and not from the
        // values of the case before.
        roehreZuruecksetzen();
        RoehrenDaten &r = roehre();
        r.ia = 10.0;
        r.ua = 250.0;
        r.ug1 = f.angelegtUg1;
        r.hatG1 = f.hatG1;
        r.uh = 6.3;
        r.ih = 0.3;
        r.heizart = QStringLiteral("indirekt");
        // The arguments are the typical Ua, Ug1 and Ug2; the applied values come from the tube
        // record. The simulated currents depend on the ratio between the two.
        MesswerteSimulieren(250.0, f.typUg1, 0.0);
        EXPECT_NEAR(verbindung().ia, f.erwartetIa, 0.011) << f.typUg1 << " " << f.angelegtUg1;
        // The simulated Ug1 is stored as a magnitude: an applied -4 V reads back as 4 V. Code that
        // shows or compares it has to put the sign back.
        EXPECT_DOUBLE_EQ(verbindung().ug1, std::fabs(f.angelegtUg1));
        EXPECT_DOUBLE_EQ(verbindung().ua, 250.0);
        EXPECT_DOUBLE_EQ(verbindung().uh, 6.3);
        // The tube record holds the heater current in amperes, the measured value is in
        // milliamperes: 0.3 A becomes 300.
        EXPECT_DOUBLE_EQ(verbindung().ih, 300.0);
    }
}

TEST_F(Ueberwachung, SimulationPentodeUndHeizung)
{
    RoehrenDaten &r = roehre();
    r.ia = 6.0;
    r.ig2 = 1.5;
    r.ua = 125.0;   // half the typical Ua
    r.ug2 = 125.0;  // half the typical Ug2
    r.ug1 = -2.0;
    r.ug3 = -1.0;
    r.hatG1 = r.hatG2 = 1;
    r.uh = 6.3;
    r.ih = 0.3;
    r.heizart = QStringLiteral("keine");
    r.systemart = QStringLiteral("Pentode");
    // Marker values that differ from the tube's 6.3 V and 300 mA, so the checks below can tell
    // "left alone" from "written".
    verbindungIntern().uh = 1.0;
    verbindungIntern().ih = 2.0;
    MesswerteSimulieren(250.0, -2.0, 250.0);
    EXPECT_NEAR(verbindung().ia, 1.5, 0.011);   // 6 x 1/2 x 1/2
    // 1.5 mA x 1/2 for the halved Ua gives 0.75 mA; applying the Ug2 ratio as well would give
    // 0.375.
    EXPECT_NEAR(verbindung().ig2, 0.75, 0.011); // no Ug2 factor for Ig2
    // Unlike Ug1, Ug3 keeps its sign in the measured values.
    EXPECT_DOUBLE_EQ(verbindung().ug3, -1.0);
    // Heater kind "keine" on a tube that is no Nixie: the heater values stay.
    EXPECT_DOUBLE_EQ(verbindung().uh, 1.0);
    EXPECT_DOUBLE_EQ(verbindung().ih, 2.0);
    // Only the system type changes here, the heater kind is still "keine". So it is the Nixie type
    // that makes the simulation write the heater voltage.
    r.systemart = QStringLiteral("Nixie");
    MesswerteSimulieren(250.0, -2.0, 250.0);
    EXPECT_DOUBLE_EQ(verbindung().uh, 6.3);
    // External heating keeps them too.
    verbindungIntern().uh = 0.0;
    r.heizart = QStringLiteral("~direkt");
    // The heater kind "~direkt" together with this setting means external heating, so the 0.0 set
    // just before must survive the simulation although the tube is still a Nixie.
    geraet().wechselstromheizung = 2;
    MesswerteSimulieren(250.0, -2.0, 250.0);
    EXPECT_DOUBLE_EQ(verbindung().uh, 0.0);
}

// ---- Heat sink ----

TEST_F(Ueberwachung, LuefterNurBeiAenderung)
{
    ueberwachung().temperaturUeberwachung = 1;
    // luefter is the expected return value: 1 switches the fan on, 0 switches it off, -1 means no
    // command.
    struct Schritt {
        double t;
        int luefter;
    };
    // Fan on at 50, off at 40: commands only when the temperature changed.
    const Schritt folge[] = {{49, -1}, {50, 1}, {50, -1}, {51, 1}, {45, -1}, {40, 0}, {40, -1}, {39, 0}};
    // The steps build on each other, because the result depends on the previous temperature, so
    // their order must not change. The second 50 returns -1 as nothing changed, 51 sends "on"
    // again although the fan already runs, and 45 lies between the two thresholds.
    for (const Schritt &s : folge) {
        verbindungIntern().temperatur = s.t;
        EXPECT_EQ(TemperaturPruefen(), s.luefter) << s.t;
    }
    EXPECT_EQ(verbindung().abbruchcode, 0);
    verbindungIntern().temperatur = 90.0;
    TemperaturPruefen();
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kTemperatur);
    // Switched off (relay window open): nothing.
    ueberwachung().temperaturUeberwachung = 0;
    // 60 differs from the previous 90 and is above the switch-on threshold of 50, so with
    // supervision on this step would return 1.
    verbindungIntern().temperatur = 60.0;
    EXPECT_EQ(TemperaturPruefen(), -1);
    // Test mode reports no temperature of the tester: even a limit of 0 stops nothing.
    ueberwachung().temperaturUeberwachung = 1;
    verbindungIntern().abbruchcode = 0;
    verbindungIntern().testmodus = true;
    geraet().temperaturAbbruch = 0.0;
    verbindungIntern().temperatur = 20.5;
    EXPECT_EQ(TemperaturPruefen(), -1);
    EXPECT_EQ(verbindung().abbruchcode, 0);
}

// ---- Current limiting ----

TEST_F(Ueberwachung, KurzschlussAnodeMeldetEinmal)
{
    roehre().ua = 250.0;
    VerbindungsZustand &v = verbindungIntern();
    // 0.95 x 255.75 is about 243 mA, so 250 mA counts as full scale. The short circuit is
    // recognised by high current together with a collapsed voltage: 100 V is below 0.8 x 250 = 200
    // V.
    v.ia = 250.0; // above 0.95 of the 255.75 mA full scale
    v.ua = 100.0; // below 0.8 of the applied 250 V
    StrombegrenzungPruefen(aus);
    // The second call meets the same fault with stoerungA already set and must add no line.
    StrombegrenzungPruefen(aus);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].fehler);
    EXPECT_EQ(log[0].text, QStringLiteral("Überstrom/Kurzschluß Anodenspannung!"));
    EXPECT_EQ(ueberwachung().stoerungA, 1);
    EXPECT_EQ(v.abbruchcode, Abbruch::kVersorgung);
    // The current falls: the latch clears.
    v.ia = 10.0;
    StrombegrenzungPruefen(aus);
    EXPECT_EQ(ueberwachung().stoerungA, 0);
}

// With a raise of 300 V active there is no once-only latch: two calls on the same fault give two
// lines, told apart from the ordinary anode message by the ending " - 600V".
TEST_F(Ueberwachung, Kurzschluss600VJedenTakt)
{
    VerbindungsZustand &v = verbindungIntern();
    v.aktiverErhoehungswert = 300.0;
    v.ia = 200.0;
    v.ua = 600.0;
    StrombegrenzungPruefen(aus);
    StrombegrenzungPruefen(aus);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].text.endsWith(QStringLiteral(" - 600V")));
}

TEST_F(Ueberwachung, KurzschlussG2UndHeizung)
{
    RoehrenDaten &r = roehre();
    VerbindungsZustand &v = verbindungIntern();
    r.ug2 = 200.0;
    r.uh = 6.3;
    v.ig2 = 50.0;
    v.ug2 = 20.0;
    // 0.8 x 4092 is about 3274 mA, which 3900 exceeds, and 0.3 x 6.3 is 1.89 V, which 1.0 V falls
    // below. Both conditions hold, so the heater counts as shorted.
    v.ih = 3900.0;  // above 0.8 of the 4092 mA full scale (Lo range)
    v.uh = 1.0;     // below 0.3 of 6.3 V
    StrombegrenzungPruefen(aus);
    // One call reports both faults, G2 before the heater; the first hit does not end the check.
    // The anode stays silent.
    EXPECT_EQ(texte(), (QStringList{QStringLiteral("Überstrom/Kurzschluß G2-Spannung!"),
                                    QStringLiteral("Überstrom/Kurzschluß Heizspannung!")}));
    EXPECT_EQ(ueberwachung().stoerungG2, 1);
    EXPECT_EQ(ueberwachung().stoerungH, 1);
}

// ---- Over-voltage ----

TEST_F(Ueberwachung, UeberspannungHeizungMitText)
{
    ueberwachung().ueberspannungAktiv = 1;
    schaltung().letzterHeizwert8 = 126; // 126 x 12.75 / 255 = 6.3 V on the Lo range
    verbindungIntern().uh = 7.1;
    UeberspannungPruefen(aus);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].fehler);
    EXPECT_EQ(log[0].text, QStringLiteral("Uh höher als erwartet (Schwingungen?) !!! ist: 7.1V, soll: 6.3V"));
    EXPECT_EQ(ueberwachung().stoerungH, 1);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    // Latched: not again.
    UeberspannungPruefen(aus);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(Ueberwachung, UeberspannungFaelle)
{
    // setzen brings the freshly reset state into the situation of the case. An empty erwartet
    // means that no message may appear.
    struct Fall {
        const char *name;
        std::function<void()> setzen;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"Anode 8 bit Lo", [] { schaltung().letzterAnodenwert8 = 100; verbindungIntern().ua = 24.0; },
         QStringLiteral("Ua höher als erwartet (Schwingungen?) !!! ist: 24V, soll: 20V")},
        {"Anode 8 bit Lo in margin", [] { schaltung().letzterAnodenwert8 = 100; verbindungIntern().ua = 23.0; }, QString()},
        {"Anode 8 bit Hi with raise",
         [] { schaltung().letzterAnodenwert8 = 100; verbindungIntern().anodenMessbereichHi = 1; verbindungIntern().aktiverErhoehungswert = 100;
              verbindungIntern().ua = 225.0; }, QString()},
        {"Anode 12 bit", [] { geraet().karteVersionA = 9.0; verbindungIntern().sollUa = 200; verbindungIntern().ua = 210.5; },
         QStringLiteral("Ua höher als erwartet (Schwingungen?) !!! ist: 210.5V, soll: 200V")},
        {"G2 8 bit", [] { schaltung().letzterG2Wert8 = 51; verbindungIntern().ug2 = 67.0; },
         QStringLiteral("Ug2 höher als erwartet (Schwingungen?) !!! ist: 67V, soll: 61.2V")},
        {"G2 8 bit in margin", [] { schaltung().letzterG2Wert8 = 51; verbindungIntern().ug2 = 66.0; }, QString()},
        {"G1", [] { verbindungIntern().sollUg1 = -2.0; verbindungIntern().ug1 = 3.5; },
         QStringLiteral("Ug1 höher als erwartet (Schwingungen?) !!! ist: -3.5V, soll: -2V")},
        {"G1 settling", [] { verbindungIntern().sollUg1 = -2.0; verbindungIntern().ug1 = 3.5; verbindungIntern().einschwingZaehler[2] = 1; },
         QString()},
        {"Heater 12 bit", [] { geraet().karteVersionH = 9.0; geraet().bereichH.aufl = 0.01; schaltung().letzterHeizwert16 = 630;
                               verbindungIntern().uh = 11.2; }, QString()},
    };
    for (const Fall &f : faelle) {
        // The framework runs SetUp once per test, not once per table row. Calling it here clears
        // latches and card versions; otherwise a fault latched by one case would silence a later
        // one.
        SetUp();
        // The log belongs to the fixture and is not touched by SetUp, so it has to be emptied
        // separately.
        log.clear();
        // Must come after the reset, which leaves supervision switched off, as the last block of
        // this test depends on.
        ueberwachung().ueberspannungAktiv = 1;
        f.setzen();
        UeberspannungPruefen(aus);
        if (f.erwartet.isEmpty()) {
            EXPECT_TRUE(log.isEmpty()) << f.name << ": " << texte().join('|').toStdString();
        } else {
            // ASSERT and not EXPECT, because the next line reads log[0], which must not be done on
            // an empty list.
            ASSERT_EQ(log.size(), 1) << f.name;
            EXPECT_EQ(log[0].text, f.erwartet) << f.name;
        }
    }
    // Supervision off: nothing.
    SetUp();
    log.clear();
    verbindungIntern().ua = 100.0;
    UeberspannungPruefen(aus);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Ueberwachung, G1UnterspannungEinmalMitUrsachen)
{
    geraet().karteVersionH = 9.0;
    verbindungIntern().sollUg1 = -2.0;
    // The reading is a magnitude, so 1.1 stands for -1.1 V; the message puts the minus sign back.
    verbindungIntern().ug1 = 1.1;
    G1UnterspannungPruefen(aus);
    G1UnterspannungPruefen(aus);
    // All six lines come from the first call: the message, the heading and four more lines. The
    // second call adds none.
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log[0].text, QStringLiteral("Ug1 kleiner als erwartet: ist: -1.1V, soll: -2V"));
    EXPECT_EQ(log[1].text, QStringLiteral("mögliche Ursachen:"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    // Abort code set again on every tick while it holds.
    verbindungIntern().abbruchcode = 0;
    G1UnterspannungPruefen(aus);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    // Small set values are not checked.
    SetUp();
    log.clear();
    geraet().karteVersionH = 9.0;
    // The reading is 0 after the reset, so the set value is missed completely, and still nothing
    // is reported at a set value this small.
    verbindungIntern().sollUg1 = -0.2;
    G1UnterspannungPruefen(aus);
    EXPECT_TRUE(log.isEmpty());
}

// ---- Current supervision ----

TEST_F(Ueberwachung, StromgrenzenUndKathode)
{
    UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    // With supervision off the lamp value stays 0; it turns to 1 in the supervised call below.
    StromUeberwachen(aus);
    EXPECT_EQ(u.ledStromueberwachung, 0);
    u.stromUeberwachung = 1;
    u.grenzeIa = 20.0;
    v.ia = 25.5;
    StromUeberwachen(aus);
    EXPECT_EQ(u.ledStromueberwachung, 1);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, QStringLiteral("Abbruch: Anodenstrom zu groß! (25.5 mA)(k31)"));
    EXPECT_EQ(v.abbruchcode, Abbruch::kVersorgung);

    // G2 with no anode current: the cause list.
    SetUp();
    log.clear();
    ueberwachung().stromUeberwachung = 1;
    ueberwachung().grenzeIg2 = 5.0;
    verbindungIntern().ig2 = 6.0;
    // 6 mA exceeds the G2 limit of 5 mA while hardly any anode current flows. This combination
    // yields seven lines in place of the single one for the anode.
    verbindungIntern().ia = 0.5;
    StromUeberwachen(aus);
    EXPECT_EQ(log.size(), 7);

    // Cathode: no anode limit, Ik max 10 mA, factor 1: above 22 mA.
    SetUp();
    log.clear();
    ueberwachung().stromUeberwachung = 1;
    roehre().ikMax = 10.0;
    verbindungIntern().ia = 20.0;
    // The cathode current is the sum of anode and G2 current: 20 + 1.9 = 21.9 mA, just below the
    // 22 mA limit. The 2.1 mA set further down gives 22.1 mA and triggers the abort.
    verbindungIntern().ig2 = 1.9;
    StromUeberwachen(aus);
    EXPECT_TRUE(log.isEmpty());
    verbindungIntern().ig2 = 2.1;
    verbindungIntern().manuellZustand = 1; // manual window: only the cathode check runs
    StromUeberwachen(aus);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].text.endsWith(QStringLiteral(" mA)(k33)")));
}

TEST_F(Ueberwachung, EinschwingZaehler)
{
    // The mix of zero and non-zero counters shows that a tick lowers the running ones by one and
    // that a counter at 0 stays there instead of going negative.
    verbindungIntern().einschwingZaehler = {2, 0, 1, 3, 1};
    EinschwingZaehlerTakt();
    EXPECT_EQ(verbindung().einschwingZaehler, (std::array<int, 5>{1, 0, 0, 2, 0}));
    // While this lock is set, a tick leaves the counters as they are, so the settling time does
    // not run down.
    verbindungIntern().empfangsSperreEnde = true;
    EinschwingZaehlerTakt();
    EXPECT_EQ(verbindung().einschwingZaehler, (std::array<int, 5>{1, 0, 0, 2, 0}));
}

// ---- Regulation ----

namespace {
// Records the commands the regulation sends as pairs of command number and value. Both callbacks
// fill the same list, so a test sees the order but not which of the two was used. The callbacks
// hold this, so the object must outlive them.
struct Gesendet {
    QList<std::pair<int, int>> befehle;
    RegelBefehle befehl()
    {
        // The callbacks return 0 without sending anything.
        return {[this](int b, int w) { befehle.append({b, w}); return 0; },
                [this](int b, int w) { befehle.append({b, w}); return 0; }};
    }
};
} // namespace

TEST_F(Ueberwachung, HeizspannungAchtBit)
{
    // These two margins form the dead band around 6.3 V: 6.25 V below and 6.4 V above. So 6.2 V
    // steps up, 6.38 V is left alone and 6.45 V steps down.
    geraet().regHUloU = 0.05;
    geraet().regHUloO = 0.1;
    roehre().uh = 6.3;
    RegelZustand &z = regelung();
    schaltung().regelungH = 1;
    schaltung().letzterHeizwert8 = 126;
    struct Fall {
        double uh;
        int wert;
        QString zeile;
    };
    const Fall faelle[] = {{6.2, 127, QStringLiteral("Heizung regeln++")}, {6.38, 126, QString()},
                           {6.45, 125, QStringLiteral("Heizung regeln--")}};
    for (const Fall &f : faelle) {
        // A step changes this value by one, so it is put back for every case; otherwise the
        // expected 127 and 125 would depend on the order.
        schaltung().letzterHeizwert8 = 126;
        log.clear();
        Gesendet g;
        verbindungIntern().uh = f.uh;
        RegelungTakt(aus, g.befehl());
        EXPECT_EQ(schaltung().letzterHeizwert8, f.wert) << f.uh;
        if (f.zeile.isEmpty()) {
            EXPECT_TRUE(g.befehle.isEmpty());
        } else {
            // Command 11 carries the new 8-bit heater value, one step away from 126.
            EXPECT_EQ(g.befehle, (QList<std::pair<int, int>>{{11, f.wert}}));
            EXPECT_EQ(texte(), QStringList{f.zeile});
            EXPECT_FALSE(log[0].fehler);
        }
    }
    EXPECT_TRUE(z.ledHeizung);
    // At 255 no step up.
    schaltung().letzterHeizwert8 = 255;
    Gesendet g;
    // 6.0 V is below the dead band and would ask for a step up, but 255 is the largest value 8
    // bits can hold. Without the stop the value would wrap around or leave its range.
    verbindungIntern().uh = 6.0;
    RegelungTakt(aus, g.befehl());
    EXPECT_TRUE(g.befehle.isEmpty());
}

TEST_F(Ueberwachung, HeizstromAchtBitLoGrenze)
{
    roehre().uh = 12.0;
    roehre().ih = 0.3;
    RegelZustand &z = regelung();
    schaltung().regelungH = 1;
    schaltung().aufStromGeschaltet = 1;
    schaltung().letzterHeizwert8 = 255;
    // The target is 0.3 A, that is 300 mA, so 200 mA asks for more while the output already stands
    // at its top value of 255.
    verbindungIntern().ih = 200.0;
    verbindungIntern().uh = 12.75;
    Gesendet g;
    RegelungTakt(aus, g.befehl());
    RegelungTakt(aus, g.befehl());
    EXPECT_TRUE(g.befehle.isEmpty());
    // The limit message is not latched: two ticks give text 789 twice, and no command goes out.
    EXPECT_EQ(texte(), QStringList(2, Meldungstext(789)));
}

TEST_F(Ueberwachung, HeizstromZwoelfBit)
{
    GeraeteEinstellungen &ge = geraet();
    ge.karteVersionH = 9.0;
    ge.bereichH.aufl = 0.01;
    ge.bereichH.offsetDA = 10;
    ge.bereichH.umaxLoDA = 700;
    ge.reg12BitMaxAbweichung = 1.5;
    roehre().uh = 6.3;
    roehre().ih = 0.3;
    RegelZustand &z = regelung();
    schaltung().regelungH = 1;
    schaltung().aufStromGeschaltet = 1;
    // Starts exactly at umaxLoDA, so any step up for the missing 50 mA runs over the limit.
    schaltung().letzterHeizwert16 = 700;
    verbindungIntern().ih = 250.0;
    Gesendet g;
    RegelungTakt(aus, g.befehl());
    // Above the Lo range's largest value: clamped, text 789, sent with the offset.
    EXPECT_EQ(texte(), (QStringList{QStringLiteral("Heizung regeln++"), Meldungstext(789)}));
    // Only the transmitted value contains the offset: 700 + 10 = 710. The stored value stays at
    // 700; storing the sum would add the offset again on the next tick.
    EXPECT_EQ(g.befehle, (QList<std::pair<int, int>>{{55, 710}}));
    EXPECT_EQ(schaltung().letzterHeizwert16, 700);
}

TEST_F(Ueberwachung, UmschaltungZwoelfBitNachStabilenProben)
{
    geraet().karteVersionH = 9.0;
    geraet().bereichH.aufl = 0.01;
    roehre().uh = 6.3;
    roehre().ih = 0.3;
    verbindungIntern().stromregelung = true;
    verbindungIntern().uh = 6.3;
    // The current stays constant over the ticks, so the second sample equals the first and counts
    // as stable.
    verbindungIntern().ih = 290.0;
    RegelZustand &z = regelung();
    int ticks = 0;
    // The bound of 100 ticks ends the loop if the switch-over never happens; the check on the tick
    // count then fails instead of the test hanging.
    while (schaltung().aufStromGeschaltet == 0 && ticks < 100) {
        // The temporary Gesendet lives until the end of this statement, so its callbacks stay
        // valid during the call. The commands themselves do not matter here.
        RegelungTakt(aus, Gesendet().befehl());
        ++ticks;
    }
    // The first sample after 5.1 s only takes the current (the start value 100000
    // prevents a switch-over); the second, 5.1 s later, switches.
    EXPECT_EQ(ticks, 34);
    EXPECT_EQ(texte(), QStringList{QStringLiteral("schalte um auf Heizstromregelung")});
    EXPECT_EQ(schaltung().stromRegelPhase, 1);
}

TEST_F(Ueberwachung, AnodeUndG2NurAchtBit)
{
    geraet().regAUloU = 0.1;
    geraet().regG2U_O = 1.3;
    roehre().ua = 20.0;
    roehre().ug2 = 100.0;
    RegelZustand &z = regelung();
    schaltung().regelungA = schaltung().regelungG2 = 1;
    schaltung().letzterAnodenwert8 = 100;
    schaltung().letzterG2Wert8 = 80;
    // 19.5 V is below 20 - 0.1 and 102 V is above 100 + 1.3, so one tick moves the anode up from
    // 100 to 101 and G2 down from 80 to 79.
    verbindungIntern().ua = 19.5;
    verbindungIntern().ug2 = 102.0;
    Gesendet g;
    RegelungTakt(aus, g.befehl());
    EXPECT_EQ(g.befehle, (QList<std::pair<int, int>>{{12, 101}, {14, 79}}));
    EXPECT_TRUE(z.ledAnode);
    // Steps of the anode and G2 write no log line, unlike those of the heater.
    EXPECT_TRUE(log.isEmpty());
    // 12-bit cards: untouched.
    geraet().karteVersionA = geraet().karteVersionG2 = 9.0;
    // The first tick has set the lamps, so they are cleared to show that the second tick leaves
    // them off.
    z.ledAnode = z.ledG2 = false;
    Gesendet g2;
    RegelungTakt(aus, g2.befehl());
    EXPECT_TRUE(g2.befehle.isEmpty());
    EXPECT_FALSE(z.ledAnode);
}

TEST_F(Ueberwachung, WechselheizungExternOhneRegelung)
{
    roehre().heizart = QStringLiteral("~direkt");
    geraet().wechselstromheizung = 2;
    roehre().uh = 4.0;
    schaltung().regelungH = 1;
    // 0 V against a nominal 4 V would look like a heater that is far too low. With external
    // heating the tick must not step up; it switches the heater regulation off itself.
    verbindungIntern().uh = 0.0;
    Gesendet g;
    RegelungTakt(aus, g.befehl());
    EXPECT_EQ(schaltung().regelungH, 0);
    EXPECT_TRUE(g.befehle.isEmpty());
}

// ---- Traffic lights ----

// The live labels' number form: digit groups, the locale's separators, no sign on a value
// that rounds to zero. The table holds the texts as the form has always given them.
TEST_F(Ueberwachung, ZahlGruppiertFormen)
{
    // The rows cover the edges of the format: -0.0004 loses its sign because it rounds to zero,
    // -0.0005 rounds away from zero to -0.001, and 999.996 gains its thousands separator only
    // through rounding, so grouping has to follow rounding.
    struct Fall {
        double wert;
        int stellen;
        const char *punkt; // with '.' as decimal separator and ',' for thousands
        const char *komma; // German
    } faelle[] = {
        {0.0, 2, "0.00", "0,00"},           {-0.0, 3, "0.000", "0,000"},
        {-0.0004, 3, "0.000", "0,000"},     {-0.0005, 3, "-0.001", "-0,001"},
        {-0.04, 1, "0.0", "0,0"},           {-0.06, 1, "-0.1", "-0,1"},
        {6.3, 2, "6.30", "6,30"},           {-2.0, 3, "-2.000", "-2,000"},
        {999.996, 2, "1,000.00", "1.000,00"}, {1234.5678, 2, "1,234.57", "1.234,57"},
        {-1234567.891, 1, "-1,234,567.9", "-1.234.567,9"}, {170.0, 0, "170", "170"},
        {100000.0, 3, "100,000.000", "100.000,000"},       {-10.0, 0, "-10", "-10"},
    };
    for (const Fall &f : faelle) {
        // The separators are program-wide, so both formats are set anew for each row. The German
        // ones left at the end are replaced by the next SetUp.
        formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(ZahlGruppiert(f.wert, f.stellen), QLatin1String(f.punkt)) << f.wert;
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_EQ(ZahlGruppiert(f.wert, f.stellen), QLatin1String(f.komma)) << f.wert;
    }
}

TEST_F(Ueberwachung, AmpelFarben)
{
    EXPECT_EQ(AmpelAnodenstrom(QStringLiteral("39.9")), Ampel::Rot);
    EXPECT_EQ(AmpelAnodenstrom(QStringLiteral("55")), Ampel::Gelb);
    EXPECT_EQ(AmpelAnodenstrom(QStringLiteral("60")), Ampel::Gruen);
    // An empty text means no measured value and gives white, not the red that a current of zero
    // would suggest.
    EXPECT_EQ(AmpelAnodenstrom(QString()), Ampel::Weiss);
    // The value is rated as a share of the nominal one: 3.1 / 5.2 is about 60 percent and yellow,
    // 1 / 5.2 about 19 percent and red. A nominal value of 0 allows no ratio and gives white.
    EXPECT_EQ(AmpelSteilheit(QStringLiteral("3.1"), 5.2), Ampel::Gelb);
    EXPECT_EQ(AmpelSteilheit(QStringLiteral("3.1"), 0.0), Ampel::Weiss);
    EXPECT_EQ(AmpelSteilheit(QStringLiteral("1"), 5.2), Ampel::Rot);
    // For the grid current the scale runs the other way, as more is worse. The limit itself
    // belongs to the worse colour: 0.2 is already yellow, 0.199 still green.
    EXPECT_EQ(AmpelGitterstrom(QStringLiteral("0.2")), Ampel::Gelb);
    EXPECT_EQ(AmpelGitterstrom(QStringLiteral("0.199")), Ampel::Gruen);
    EXPECT_EQ(AmpelGitterstrom(QStringLiteral("1.0")), Ampel::Rot);
    EXPECT_EQ(AmpelIaProzent(0.0), Ampel::Weiss);
    EXPECT_EQ(AmpelIaProzent(39.0), Ampel::Rot);
    EXPECT_EQ(AmpelFarbe(Ampel::Rot), QColor(255, 85, 81));
    EXPECT_EQ(AmpelFarbe(Ampel::Gelb), QColor(255, 255, 0));
    EXPECT_EQ(AmpelFarbe(Ampel::Gruen), QColor(164, 254, 73));
    EXPECT_EQ(IaProzentBand1(140), 28);
    EXPECT_EQ(IaProzentBand2(140), 14);
}

TEST_F(Ueberwachung, AmpelRasterUndAbgeschalteteZeile)
{
    // Cells are addressed by column, then row. In the result grid row 4 holds the anode current,
    // row 8 the transconductance and row 20 the grid current; row 29 of the data grid supplies the
    // nominal transconductance for the same column.
    MemoryGrid emission(4, 21), daten(4, 30);
    emission.setCell(1, 4, QStringLiteral("39.9"));
    emission.setCell(2, 4, QStringLiteral("55"));
    emission.setCell(3, 4, QStringLiteral("60"));
    emission.setCell(1, 8, QStringLiteral("3.1"));
    daten.setCell(1, 29, QStringLiteral("5.2"));
    emission.setCell(1, 20, QStringLiteral("1.0"));
    QMap<std::pair<int, int>, Ampel> farben;
    // Collects the colours by column and row in place of painting. A second run overwrites the
    // entries, so the later checks see its result.
    auto faerben = [&](int s, int z, Ampel a) { farben[{s, z}] = a; };
    StatischeErgebnisseFaerben(emission, daten, faerben);
    EXPECT_EQ(farben[std::make_pair(1, 4)], Ampel::Rot);
    EXPECT_EQ(farben[std::make_pair(2, 4)], Ampel::Gelb);
    EXPECT_EQ(farben[std::make_pair(3, 4)], Ampel::Gruen);
    EXPECT_EQ(farben[std::make_pair(1, 8)], Ampel::Gelb);
    EXPECT_EQ(farben[std::make_pair(2, 8)], Ampel::Weiss);
    EXPECT_EQ(farben[std::make_pair(1, 20)], Ampel::Rot);
    // With this rating off, row 4 has to be painted white and not just skipped, or the colours of
    // the previous run would remain.
    ampelSchwellen().iaBewerten = 0;
    StatischeErgebnisseFaerben(emission, daten, faerben);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(farben[std::make_pair(s, 4)], Ampel::Weiss);
}

// ---- Instruments ----

TEST_F(Ueberwachung, InstrumenteBenennen)
{
    MemoryGrid schienen(8, 3);
    // Selects the grid row from which the electrode names are read; it matches the row 1 filled
    // below.
    roehre().systemartZeile = 1;
    // The names go into columns 2 to 6. The empty one stands in the place of G2 and leaves both G2
    // instruments with the bare "U" and "I", inactive.
    const QStringList namen = {QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("G1"), QString(),
                               QStringLiteral("FM")};
    for (int c = 0; c < namen.size(); ++c)
        schienen.setCell(c + 2, 1, namen[c]);
    geraet().karteVersionG3 = 6.0;
    InstrumentenNamen n = InstrumenteBenennen(schienen);
    EXPECT_EQ(n.instrument[0].caption, QStringLiteral("UF"));
    EXPECT_TRUE(n.instrument[0].aktiv);
    EXPECT_EQ(n.instrument[4].caption, QStringLiteral("U")); // no G2
    EXPECT_FALSE(n.instrument[4].aktiv);
    EXPECT_EQ(n.instrument[5].caption, QStringLiteral("I"));
    EXPECT_EQ(n.instrument[6].caption, QStringLiteral("UG1"));
    EXPECT_EQ(n.instrument[7].caption, QStringLiteral("UFM"));
    // Naming the instruments also sets this flag in the connection state, so the call is more than
    // a query. External heating clears it again below.
    EXPECT_TRUE(verbindung().g3Positiv);

    // External heating: heater and G3 grey, no manual heater label.
    geraet().wechselstromheizung = 3;
    n = InstrumenteBenennen(schienen);
    EXPECT_EQ(n.instrument[0].caption, QStringLiteral("U"));
    EXPECT_FALSE(n.instrument[0].aktiv);
    EXPECT_TRUE(n.manH.isEmpty());
    EXPECT_FALSE(n.instrument[7].aktiv);
    EXPECT_FALSE(verbindung().g3Positiv);

    // Swap with pentode-minus: G1 instrument "UG3", G3 instrument the G1 rail's label.
    geraet().wechselstromheizung = 0;
    schaltung().tauscheG1G3 = 1;
    schaltung().pentodeMinus = 1;
    n = InstrumenteBenennen(schienen);
    EXPECT_EQ(n.instrument[6].caption, QStringLiteral("UG3"));
    EXPECT_EQ(n.instrument[7].caption, QStringLiteral("UG1"));
}

TEST_F(Ueberwachung, InstrumentBereiche)
{
    // Shows the ranges that apply right after a reset: 4000 for the heater current and 300 for the
    // anode voltage.
    InstrumentenMaxima m = InstrumenteBereicheBerechnen();
    EXPECT_EQ(m.maximum[1], 4000);
    EXPECT_EQ(m.maximum[2], 300);
    geraet().maxMAnodenspannung = 325;
    geraet().maxMHeizstrom = 6000;
    geraet().maxMG1Spannung = 100;
    geraet().karteVersionA = 9.0;
    m = InstrumenteBereicheBerechnen();
    EXPECT_EQ(m.maximum[1], 6000);
    EXPECT_EQ(m.maximum[2], 325);
    // The G2 voltage instrument has no setting of its own here; it follows the maximum of the
    // anode voltage.
    EXPECT_EQ(m.maximum[4], 325);
    EXPECT_EQ(m.maximum[6], 100);
    // Hiding goes by card: the 12-bit anode card is not stepped by the regulation, so its control
    // disappears, while the one for G2 stays visible.
    EXPECT_TRUE(m.anodeNachregelnVerbergen);
    EXPECT_FALSE(m.g2NachregelnVerbergen);
}
