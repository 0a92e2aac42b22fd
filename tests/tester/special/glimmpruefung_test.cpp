// The arithmetic of the stabiliser and Z-diode testers: presets and resistor choice, the
// ramp step, the wiring by the pin-rail table, and the work on the result table.
#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/curves/kurvensatz.h"
#include "tester/special/glimmpruefung.h"

#include <gtest/gtest.h>

using namespace Glimm;

TEST(GlimmVorgaben, StabiPresetsPickTheResistorAndItsPower)
{
    struct Fall {
        double ub, ustab, isoll, imax;
        double isollE, imaxE, rBerechnet, r, leistung;
    };
    const Fall faelle[] = {
        {190, 150, 10, 40, 10, 40, 2500, 1500, 1.07},   // the largest resistor not above 2500
        {0, 0, 0, 0, 5, 5, 20000, 15000, 0},            // empty presets take the defaults
        {300, 150, 100, 500, 100, 500, 200, 470, 47.87}, // below every entry: 470 Ohm
        {200, 100, 8, 0, 8, 8, 12500, 4700, 2.13},      // no maximum: the target current
    };
    for (const Fall &f : faelle) {
        const StabiVorgaben v = StabiVorgabenRechnen(f.ub, f.ustab, f.isoll, f.imax);
        EXPECT_DOUBLE_EQ(v.isoll, f.isollE);
        EXPECT_DOUBLE_EQ(v.imax, f.imaxE);
        EXPECT_DOUBLE_EQ(v.rBerechnet, f.rBerechnet);
        EXPECT_DOUBLE_EQ(v.r, f.r);
        EXPECT_DOUBLE_EQ(v.leistung, f.leistung);
    }
    // A resistor typed in: used as it stands; 0 gives no power instead of a division by 0.
    EXPECT_DOUBLE_EQ(StabiLeistung(190, 150, 10000), 0.16);
    EXPECT_DOUBLE_EQ(StabiLeistung(190, 150, 0), 0.0);
}

TEST(GlimmVorgaben, ZDiodePresets)
{
    // 1 W at 10 V: Imax 100 mA, Imin 10 mA.
    ZDiodeVorgaben v = ZDiodeVorgabenRechnen(10, 10, 100, 0);
    EXPECT_DOUBLE_EQ(v.imittel, 55);
    EXPECT_DOUBLE_EQ(v.rBerechnet, 100);
    EXPECT_DOUBLE_EQ(v.r, 470);
    EXPECT_DOUBLE_EQ(v.leistung, 4.7);
    // Above 100 V the resistor is sized for 100 V.
    v = ZDiodeVorgabenRechnen(150, 1, 10, 0);
    EXPECT_DOUBLE_EQ(v.rBerechnet, 10000);
    EXPECT_DOUBLE_EQ(v.r, 4700);
    // No maximum current: the suggestion stays what it was.
    v = ZDiodeVorgabenRechnen(10, 0, 0, 1234);
    EXPECT_DOUBLE_EQ(v.rBerechnet, 1234);
    EXPECT_DOUBLE_EQ(v.leistung, 0);
}

TEST(GlimmVorgaben, StepsAndStepSize)
{
    EXPECT_EQ(Schrittanzahl(QString()), 3);
    EXPECT_EQ(Schrittanzahl(QStringLiteral("2")), 3);
    EXPECT_EQ(Schrittanzahl(QStringLiteral("12")), 12);
    // 20 mA through 4700 Ohm in 12 steps: 7.83 V, in whole 1.2-V steps of an 8-bit card.
    EXPECT_NEAR(Schrittweite(0.001 * 20 * 4700 / 12, 1.2), 8.4, 1e-9);
    EXPECT_NEAR(Schrittweite(7.83, 0.1), 7.9, 1e-9);
    // No resolution of the anode card: no step (the run refuses to start).
    EXPECT_DOUBLE_EQ(Schrittweite(7.83, 0.0), 0.0);
}

TEST(GlimmVerdrahtung, AnElectrodeWithoutColumnStaysFree)
{
    MemoryGrid daten(4, 20, 1, 1);
    // Pins 1..4 of system 1: A, X (unknown to the table), K, empty.
    daten.setCell(1, 4, QStringLiteral("A"));
    daten.setCell(1, 5, QStringLiteral("X"));
    daten.setCell(1, 6, QStringLiteral("K"));
    MemoryGrid schienen(3, 3, 1, 1);
    schienen.setCell(1, 0, QStringLiteral("A"));
    schienen.setCell(2, 0, QStringLiteral("K"));
    schienen.setCell(1, 2, QStringLiteral("5"));
    schienen.setCell(2, 2, QStringLiteral("0"));
    MemoryGrid namen(7, 3, 1, 1);
    namen.setCell(1, 2, QStringLiteral("K"));
    namen.setCell(6, 2, QStringLiteral("A"));
    const QList<PinSchiene> p =
        PinsNachSchienen(daten, 1, schienen, namen, 2, [](int s) { return s == 5 ? 4 : s == 0 ? 2 : 0; });
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].pin, 1);
    EXPECT_EQ(p[0].wert, 4);
    EXPECT_EQ(p[0].schienenName, QStringLiteral("A"));
    // Pin 2 ("X") is not wired to pin 1's rail; pin 3 goes to ground.
    EXPECT_EQ(p[1].pin, 3);
    EXPECT_EQ(p[1].wert, 2);
}

namespace {
MemoryGrid tabelle(const QList<std::array<double, 3>> &punkte)
{
    MemoryGrid t(3, kMaxPunkte + 1, 0, 1);
    int z = 1;
    for (const auto &p : punkte) {
        for (int c = 0; c < 3; ++c)
            t.setCell(c, z, ZahlAllgemein(p[static_cast<std::size_t>(c)]));
        ++z;
    }
    return t;
}
} // namespace

TEST(GlimmTabelle, SortPruneAndBestPoint)
{
    MemoryGrid t = tabelle({{180, 152, 6}, {170, 151, 4}, {160, 151.5, 2}, {190, 153, 8}});
    TabelleSortieren(t, kSpalteUBetrieb);
    EXPECT_EQ(t.cell(0, 1), QStringLiteral("160"));
    EXPECT_EQ(t.cell(0, 4), QStringLiteral("190"));
    EXPECT_TRUE(t.cell(0, 5).isEmpty());
    // 160 V (Ustab 151.5) is not below the next point's 151: it is dropped; the last
    // point stays although the empty row behind it reads 0.
    TabelleBereinigen(t);
    EXPECT_EQ(LetzteZeile(t, kSpalteUstab), 3);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("151"));
    EXPECT_EQ(t.cell(1, 3), QStringLiteral("153"));
    // Nearest to 5 mA: 4 and 6 are equally near; the first stays.
    EXPECT_EQ(BesterPunkt(t, 5.0), 1);
    EXPECT_EQ(BesterPunkt(t, 7.5), 3);
    MemoryGrid leer(3, kMaxPunkte + 1, 0, 1);
    EXPECT_EQ(BesterPunkt(leer, 5.0), 1);
}

TEST(GlimmTabelle, CurveTransferPerMode)
{
    QList<std::array<double, 3>> punkte;
    for (int i = 1; i <= 10; ++i)
        punkte.append({150.0 + i, 150.0 + 0.1 * i, static_cast<double>(i)});
    const MemoryGrid t = tabelle(punkte);
    Kurvensatz &ks = kurvensatz();
    const auto leeren = [&] {
        kurvensatzZuruecksetzen();
        KurvenartLoeschen(Kurven::kA);
    };
    // Mode 1: rows 1..10, then row 10 again.
    leeren();
    KurveUebertragen(t, 10, Uebertragung::StabiModus1);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 9), 10.0);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 40), 10.0);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 2, 0), Kurven::kLeer);
    // Mode 2: past the points (0, -99) in both curves; curve 2 carries UBetrieb.
    leeren();
    KurveUebertragen(t, 10, Uebertragung::StabiModus2);
    EXPECT_DOUBLE_EQ(ks.uWert(Kurven::kA, 1, 1, 9), 151.0);
    EXPECT_DOUBLE_EQ(ks.uWert(Kurven::kA, 1, 2, 9), 160.0);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 2, 9), Kurven::kLeer);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 10), Kurven::kLeer);
    EXPECT_DOUBLE_EQ(ks.uWert(Kurven::kA, 1, 1, 10), 0.0);
    // 200 points: every fifth row, the last at row 200.
    QList<std::array<double, 3>> viele;
    for (int i = 1; i <= kMaxPunkte; ++i)
        viele.append({static_cast<double>(i), static_cast<double>(i), static_cast<double>(i)});
    leeren();
    KurveUebertragen(tabelle(viele), kMaxPunkte, Uebertragung::ZDiode);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 1), 6.0);
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 1, 40), 200.0);
    kurvensatzZuruecksetzen();
}
