// The supply-card type of the core: which cards are 12-bit, the full scale of each range and
// the converter value of a voltage, all from the device settings.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/versorgungskarte.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

namespace {

using namespace Versorgungskarte;

class VersorgungskarteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        GeraeteEinstellungen &g = geraet();
        // Distinct values everywhere, so a range read from the wrong field shows.
        g.maxSHeizspannung1 = 127.5; g.maxSHeizspannung0 = 12.75;
        g.maxSAnodenspannung1 = 306.0; g.maxSAnodenspannung0 = 51.0;
        g.maxSG1Spannung1 = 50.0; g.maxSG1Spannung0 = 5.1;
        g.maxSG2Spannung = 305.0; g.maxSG3Spannung = 49.0;
        KartenBereich *b[5] = {&g.bereichH, &g.bereichA, &g.bereichG1, &g.bereichG2, &g.bereichG3};
        for (int i = 0; i < 5; ++i) {
            b[i]->umaxHi = 100.0 + i;
            b[i]->umaxLo = 10.0 + i;
            b[i]->aufl = 0.05;
            b[i]->offsetDA = 100.0;
        }
    }
    static void versionen(double v)
    {
        GeraeteEinstellungen &g = geraet();
        g.karteVersionH = g.karteVersionA = g.karteVersionG1 = g.karteVersionG2 = g.karteVersionG3 = v;
    }
};

TEST_F(VersorgungskarteTest, VonVersionNeunAnZwoelfBit)
{
    const struct { double version; bool zwoelf; } faelle[] = {
        {0.0, false}, {4.0, false}, {8.0, false}, {8.99, false}, {9.0, true}, {9.6, true}, {10.2, true}};
    for (const auto &f : faelle) {
        EXPECT_EQ(IstZwoelfBit(f.version), f.zwoelf) << f.version;
        versionen(f.version);
        for (Karte k : {kHeizung, kAnode, kG1, kG2, kG3}) {
            EXPECT_EQ(ZwoelfBit(k), f.zwoelf) << f.version << " card " << k;
            EXPECT_EQ(WandlerMaximum(k), f.zwoelf ? 4095 : 255) << f.version << " card " << k;
        }
    }
    // Each supply reads its own card's version.
    geraet().karteVersionG2 = 9.0;
    versionen(8.0);
    geraet().karteVersionG1 = 9.0;
    EXPECT_TRUE(ZwoelfBit(kG1));
    for (Karte k : {kHeizung, kAnode, kG2, kG3})
        EXPECT_FALSE(ZwoelfBit(k)) << k;
}

TEST_F(VersorgungskarteTest, VollausschlagJeBereich)
{
    const struct { Karte k; bool hoch; double achtBit; double zwoelfBit; } faelle[] = {
        {kHeizung, true, 127.5, 100.0}, {kHeizung, false, 12.75, 10.0},
        {kAnode, true, 306.0, 101.0},   {kAnode, false, 51.0, 11.0},
        {kG1, true, 50.0, 102.0},       {kG1, false, 5.1, 12.0},
        {kG2, true, 305.0, 103.0},      {kG2, false, 305.0, 13.0},
        {kG3, true, 49.0, 104.0},       {kG3, false, 49.0, 14.0},
    };
    for (const auto &f : faelle) {
        versionen(8.0);
        EXPECT_DOUBLE_EQ(Vollausschlag(f.k, f.hoch), f.achtBit) << f.k << " hoch " << f.hoch;
        versionen(9.0);
        EXPECT_DOUBLE_EQ(Vollausschlag(f.k, f.hoch), f.zwoelfBit) << f.k << " hoch " << f.hoch;
    }
}

TEST_F(VersorgungskarteTest, WandlerwertNachKarte)
{
    // 8-bit: n = v * 255 / full scale + 0.5 over the chosen range.
    versionen(8.0);
    EXPECT_EQ(WandlerwertFuer(kAnode, 153.0, true).gesendet, 128);
    EXPECT_EQ(WandlerwertFuer(kAnode, 25.5, false).gesendet, 128);
    // 12-bit: steps over the card's zero, held to the card's maximum.
    versionen(9.0);
    const Wandlerwert a = WandlerwertFuer(kAnode, 10.0, true);
    EXPECT_EQ(a.n, 200);
    EXPECT_EQ(a.gesendet, 300);
    EXPECT_DOUBLE_EQ(a.sollwert, 10.0);
    EXPECT_EQ(WandlerwertFuer(kG1, 500.0, true).gesendet, 102 * 20 + 100);
}

} // namespace
