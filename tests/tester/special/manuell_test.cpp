// Manual mode without its window: the G1 search rules, the slider arithmetic with its
// guard for cards without a scale, the result lines and the magic-eye rows.
#include "tester/special/manuell.h"

#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/special/spezialzustand.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

using namespace Manuell;

namespace {

class ManuellLogik : public ::testing::Test {
protected:
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
    }
    void TearDown() override { TesterZustandZuruecksetzen(); }
};

} // namespace

TEST_F(ManuellLogik, G1SucheRegeln)
{
    struct Fall {
        double ia, t, hyst;
        int nVorher;
        int auf, ab, nNachher;
    } faelle[] = {
        // Exactly t + h and t - h: rules 1 and 6 need strictly outside.
        {10.025, 10, 0.05, 0, 0, 0, 0},
        {9.975, 10, 0.05, 1, 0, 0, 1},
        // Outside the band: one step only after the third tick.
        {10.1, 10, 0.05, 0, 0, 0, 1},
        {10.1, 10, 0.05, 2, 1, 0, 0},
        {9.9, 10, 0.05, 2, 0, 1, 0},
        // IaKonst 0: the band still acts, the per-cent rules do not.
        {0.2, 0, 0.1, 2, 1, 0, 0},
        // Above 25 mA the 2 % rule steps at once and clears the counter.
        {31, 30, 0.1, 0, 1, 0, 0},
        {29, 30, 0.1, 0, 0, 1, 0},
        // Above 50 mA: 3 % adds two, 5 % and 10 % nine each.
        {62, 60, 0.1, 0, 3, 0, 0},
        {111, 100, 0.3, 0, 21, 0, 0},
        {111, 100, 0.3, 2, 22, 0, 0},
        {89, 100, 0.3, 0, 0, 20, 0},
        {89, 100, 0.3, 2, 0, 21, 0},
        {96, 100, 0.3, 0, 0, 2, 0},
    };
    for (const Fall &f : faelle) {
        int n = f.nVorher;
        const G1Schritte s = G1SucheTakt(f.ia, f.t, f.hyst, n);
        EXPECT_EQ(s.auf, f.auf) << f.ia << " " << f.t;
        EXPECT_EQ(s.ab, f.ab) << f.ia << " " << f.t;
        EXPECT_EQ(n, f.nNachher) << f.ia << " " << f.t;
    }
}

TEST_F(ManuellLogik, SchieberUndWerte)
{
    // Edit handler: 8-bit rounds to the nearest step, 12-bit takes the step below.
    EXPECT_EQ(StellungAusEingabe(150.0, false, 0.0, 306.0), 126);
    EXPECT_EQ(StellungAusEingabe(12.0, false, 0.0, 306.0), 11);
    EXPECT_EQ(StellungAusEingabe(170.0, true, 0.1, 400.0), 1701);
    // Data take-over: the nearest position.
    EXPECT_EQ(StellungAusUebernahme(6.3, false, 0.0, 12.75), 127);
    EXPECT_EQ(StellungAusUebernahme(6.3, true, 0.02, 12.0), 316);
    EXPECT_DOUBLE_EQ(SollwertAusStellung(127, false, 0.0, 12.75), 6.3);
    EXPECT_NEAR(SollwertAusStellung(316, true, 0.02, 12.0), 6.3, 1e-9);
    // Range settings not filled: the slider goes to its minimum, nothing is divided.
    for (bool zwoelf : {true, false}) {
        EXPECT_EQ(StellungAusEingabe(6.3, zwoelf, 0.0, 0.0), 1);
        EXPECT_EQ(StellungAusUebernahme(6.3, zwoelf, 0.0, 0.0), 1);
    }
    // 16-bit values: the offset, never below 0 for heater, anode and G2.
    EXPECT_EQ(Wert16(1, -5.0, true), 0);
    EXPECT_EQ(Wert16(1, -5.0, false), -5);
    EXPECT_EQ(Wert16(101, 3.0, true), 103);
    // Old 8-bit cards in their hi range: one step up, except 0 and 254 or more.
    EXPECT_EQ(Wert8(101, true), 101);
    EXPECT_EQ(Wert8(101, false), 100);
    EXPECT_EQ(Wert8(1, true), 0);
    EXPECT_EQ(Wert8(255, true), 254);
    EXPECT_TRUE(KarteRundetAuf(4.0));
    EXPECT_FALSE(KarteRundetAuf(5.0));
    // Soft-start step waits: 3 s and 5 s over 100 steps, none without the heater check.
    EXPECT_DOUBLE_EQ(SoftstartSchrittMs(0.3, true, 1.5, 3.0, 5.0), 30.0);
    EXPECT_DOUBLE_EQ(SoftstartSchrittMs(1.6, true, 1.5, 3.0, 5.0), 50.0);
    EXPECT_DOUBLE_EQ(SoftstartSchrittMs(1.5, true, 1.5, 3.0, 5.0), 30.0);
    EXPECT_DOUBLE_EQ(SoftstartSchrittMs(0.3, false, 1.5, 3.0, 5.0), 0.0);
    // IaKonst and the hysteresis of the take-over.
    EXPECT_EQ(IaKonstAusRoehre(10.0), 10);
    EXPECT_DOUBLE_EQ(HystereseAusRoehre(10.0), 0.05);
    EXPECT_DOUBLE_EQ(HystereseAusRoehre(100.0), 0.3);
}

TEST_F(ManuellLogik, Ergebniszeilen)
{
    ErgebnisEingaben e;
    e.system = 1;
    e.uh = QStringLiteral("6,30");
    e.ua = QStringLiteral("170,0");
    e.ug1 = QStringLiteral("2,000");
    e.ug2 = QStringLiteral("170,0");
    e.ug3 = QStringLiteral("0,000");
    e.ih = 300.5;
    e.ia = 10.25;
    e.ig2 = 2.5;
    EXPECT_EQ(Ergebniszeilen(e), QStringList({QStringLiteral("manual mode: System 1:"),
                                              QStringLiteral("Uh=6,30V, Ih=300,5mA, Ua=170,0V, Ia=10,25mA, Ug1= -2,000V, "
                                                             "Ug2=170,0V, Ig2=2,5mA, Ug3= -0,000V")}));
    MagAugeWerte w;
    w.il = QStringLiteral("0,8");
    w.ia1 = QStringLiteral("0,1");
    w.steuerwirkung = Steuerwirkung(0.1, 0.3);
    const QString zweite = QStringLiteral("Uh=6,30V, Ih=300,5mA, UL=170,0V, IL=0,8mA, Ug1= -2,000V, Ua1=170,0V, Ia1=0,1mA,  "
                                          "Steuerwirkung: o.k.");
    EXPECT_EQ(MagAugeErgebniszeilen(e, w),
              QStringList({QStringLiteral("manual mode: System 1 (Magisches Auge/Fächer):"), zweite}));
    w.leuchtbild = QStringLiteral("brauchbar");
    EXPECT_EQ(MagAugeErgebniszeilen(e, w).value(2), QStringLiteral("Leuchtbild brauchbar"));
    // Exactly twice is not enough.
    EXPECT_EQ(Steuerwirkung(0.1, 0.2), QStringLiteral("Fehler"));
}

TEST_F(ManuellLogik, MagAugeErgebnisraster)
{
    MemoryGrid g(4, 20);
    MagAugeWerte w{QStringLiteral("2"), QStringLiteral("0,4"), QStringLiteral("1"),   QStringLiteral("0,1"),
                   QStringLiteral("1,5"), QStringLiteral("0,5"), QStringLiteral("o.k."), QStringLiteral("gut")};
    MagAugeInsErgebnisraster(g, 2, w);
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("Mag.Auge"));
    EXPECT_EQ(g.cell(2, 4), QStringLiteral("50"));
    EXPECT_EQ(g.cell(2, 7), QStringLiteral("25"));
    EXPECT_EQ(g.cell(2, 11), QStringLiteral("o.k."));
    EXPECT_EQ(g.cell(2, 14), QStringLiteral("gut"));
    // A typical value of 0 (or no number) leaves its per-cent row empty instead of "inf".
    w.ilTyp = QStringLiteral("0");
    w.ia1Typ = QString();
    MagAugeInsErgebnisraster(g, 2, w);
    EXPECT_EQ(g.cell(2, 4), QString());
    EXPECT_EQ(g.cell(2, 7), QString());
    EXPECT_EQ(g.cell(2, 3), QStringLiteral("1"));
}

TEST_F(ManuellLogik, LetzteHeizwerte)
{
    spezialZustand().manuellHeizspannung = 6.3;
    spezialZustand().manuellHeizstrom = 295.0;
    const Heizwerte h = LetzteHeizwerte();
    EXPECT_DOUBLE_EQ(h.spannung, 6.3);
    EXPECT_DOUBLE_EQ(h.strom, 295.0);
}
