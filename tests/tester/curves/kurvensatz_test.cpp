// The curve set and the plain helpers of the sweep: the table layout the measured-data
// file relies on, clearing one kind, the parameter rows, the planned sweeps and their
// smoothing against an independent python computation, and the wait that ends on an abort.
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "common/texthilfen.h"
#include "platform/uhr.h"
#include "tests/tester/curves/kurvenhilfen.h"
#include "tests/tester/zustand.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Kurvensatz_ : public ::testing::Test {
protected:
    void SetUp() override { TesterZustandZuruecksetzen(); }
    void TearDown() override { TesterZustandZuruecksetzen(); }
};

} // namespace

TEST_F(Kurvensatz_, FlacheTabellenInDateireihenfolge)
{
    Kurvensatz &k = kurvensatz();
    static_assert(Kurven::kWerte == 1968);
    EXPECT_EQ(&k.iaWert(0, 0, 0, 0), &k.ia[0]);
    EXPECT_EQ(&k.ig2Wert(1, 0, 0, 0), &k.ig2[656]);
    EXPECT_EQ(&k.uWert(0, 1, 0, 0), &k.u[164]);
    EXPECT_EQ(&k.iaWert(0, 0, 1, 0), &k.ia[41]);
    EXPECT_EQ(&k.uWert(2, 3, 3, 40), &k.u[1967]);
    EXPECT_EQ(&k.geplant(1, 2, 7), &k.ia[656 + 2 * 164 + 7]);
    // A fresh program holds zeros everywhere.
    for (int i = 0; i < Kurven::kWerte; ++i)
        ASSERT_TRUE(k.ia[i] == 0.0 && k.ig2[i] == 0.0 && k.u[i] == 0.0) << i;
}

TEST_F(Kurvensatz_, EineArtLoeschenLaesstDieAnderen)
{
    Kurvensatz &k = kurvensatz();
    for (int i = 0; i < Kurven::kWerte; ++i)
        k.ia[i] = k.ig2[i] = k.u[i] = 7.0;
    KurvenartLoeschen(Kurven::kA);
    for (int art = 0; art < 3; ++art)
        for (int s = 0; s < 4; ++s)
            for (int c = 0; c < 4; ++c)
                for (int p = 0; p < 41; ++p) {
                    const bool geloescht = art == Kurven::kA;
                    ASSERT_EQ(k.iaWert(art, s, c, p), geloescht ? -99.0 : 7.0);
                    ASSERT_EQ(k.ig2Wert(art, s, c, p), geloescht ? -99.0 : 7.0);
                    ASSERT_EQ(k.uWert(art, s, c, p), geloescht ? 0.0 : 7.0);
                }
    KurvenartLoeschen(3); // no such kind: nothing changes
    EXPECT_EQ(k.iaWert(2, 3, 3, 40), 7.0);
}

TEST_F(Kurvensatz_, ParameterZeilen)
{
    KurvenParameterZeilenFuellen();
    const int erwartet[12] = {0, 38, 42, 46, 0, 52, 56, 60, 0, 52, 56, 60};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(kurvensatz().parameterZeile[i], erwartet[i]) << i;
}

TEST_F(Kurvensatz_, GeplanteSweepsWieDieUnabhaengigeRechnung)
{
    struct Fall {
        bool g1;
        double start, ende;
    };
    const Fall faelle[] = {{true, -6, 0},   {true, -6, 2},     {true, -6, -8},    {true, -6, -1},
                           {true, -2.3, -0.5}, {true, -37.5, 0}, {false, 0, 170},   {false, 40, 20},
                           {false, -5, 100}, {false, 10, 250},   {false, 0, 123.45}};
    for (const Fall &f : faelle) {
        const std::array<double, 41> p = f.g1 ? G1SweepPlanen(f.start, f.ende) : AusgangsSweepPlanen(f.start, f.ende);
        const auto py = KurvenPython(f.g1 ? QStringLiteral("g1plan") : QStringLiteral("ausgangplan"), {f.start, f.ende});
        if (py.empty())
            GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
        ASSERT_EQ(py.size(), 41u);
        for (int i = 0; i < 41; ++i)
            EXPECT_EQ(p[i], py[i][0]) << f.start << ".." << f.ende << " point " << i;
    }
    // The edge cases spelled out: an end above 0 or below the start means 0; a start
    // above the end means 0; the output sweep ends at its end.
    EXPECT_EQ(G1SweepPlanen(-6, 2)[40], G1SweepPlanen(-6, 0)[40]);
    EXPECT_EQ(G1SweepPlanen(-6, -8)[0], -6.0);
    EXPECT_EQ(AusgangsSweepPlanen(40, 20)[0], 0.0);
    EXPECT_EQ(AusgangsSweepPlanen(40, 20)[40], 20.0);
    EXPECT_EQ(AusgangsSweepPlanen(0, 123.456)[40], Runden2(123.456));
}

TEST_F(Kurvensatz_, GlaettenInViererschritten)
{
    std::array<double, 41> p = G1SweepPlanen(-6, 0);
    const std::array<double, 41> vorher = p;
    KurveGlaetten(p);
    QList<double> zahlen(vorher.begin(), vorher.end());
    const auto py = KurvenPython(QStringLiteral("glaetten"), zahlen);
    if (!py.empty())
        for (int i = 0; i < 41; ++i)
            EXPECT_EQ(p[i], py[i][0]) << i;
    EXPECT_EQ(p[0], vorher[0]);
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(p[i], vorher[(i + 3) / 4 * 4]) << i;

    // On the curve set: the planned row of the current kind and system only.
    Kurvensatz &k = kurvensatz();
    KurvenartLoeschen(Kurven::kA);
    k.art = Kurven::kA;
    roehre().aktuellesSystem = 2;
    const std::array<double, 41> plan = AusgangsSweepPlanen(0, 200);
    for (int i = 0; i < 41; ++i)
        k.geplant(Kurven::kA, 2, i) = k.geplant(Kurven::kA, 1, i) = plan[i];
    KennlinieGlaetten();
    EXPECT_EQ(k.geplant(Kurven::kA, 2, 1), plan[4]);
    EXPECT_EQ(k.geplant(Kurven::kA, 2, 37), plan[40]);
    EXPECT_EQ(k.geplant(Kurven::kA, 1, 1), plan[1]);
}

TEST_F(Kurvensatz_, WartenMitAbbruchInZehnMsSchritten)
{
    // Whole 10 ms steps only: below one step nothing is waited and no abort is looked at;
    // from one step on a pending abort ends the wait after that step.
    verbindungIntern().abbruchcode = -1;
    EXPECT_TRUE(WartenMitAbbruch(9));
    EXPECT_FALSE(WartenMitAbbruch(25));
    verbindungIntern().abbruchcode = 0;

    const double b = Uhr::jetztMs();
    EXPECT_TRUE(WartenMitAbbruch(25));
    EXPECT_GE(Uhr::jetztMs() - b, 20.0);

    // An abort coming in during a long wait ends it; without that the wait would run ten
    // minutes and the run of the test would be stopped from outside.
    QTimer::singleShot(15, [] { verbindungIntern().abbruchcode = -1; });
    const double d = Uhr::jetztMs();
    EXPECT_FALSE(WartenMitAbbruch(600000));
    EXPECT_LT(Uhr::jetztMs() - d, 300000.0);
}
