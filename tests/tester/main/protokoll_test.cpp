/*
 * Checks the tester's three-byte serial protocol from the frame codec up to the converted measured
 * values. The first tests call pure functions for frames, DAC rounding and abort texts. The
 * fixture tests feed hex strings through EmpfangeneBytesVerarbeiten, or raw counts straight into
 * MesswertUmrechnen, and then read the result from the shared connection state. That state and the
 * device settings are global and carry over from one call to the next within a test, so the order
 * of the steps matters and the fixture resets both around each test.
 */
#include "common/meldungstexte.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

#include <cmath>

using TestHilfen::bytes;
using TestHilfen::hex;

TEST(Protokoll, BefehlsrahmenUndEcho)
{
    struct Fall {
        int befehl, wert;
        const char *rahmen;
    };
    // Data bytes carry only 7 bits, so bit 7 of the value travels as bit 6 of the command byte.
    // For 11/200, 200 is 0xC8: the low bits give 48 and the top bit turns 0B into 4B.
    const Fall faelle[] = {
        {11, 200, "90 4B 48"}, {63, 0, "90 3F 00"}, {50, 255, "90 72 7F"}, {11, 130, "90 4B 02"},
        {1, 0, "90 01 00"},    {55, 127, "90 37 7F"}, {55, 128, "90 77 00"},
    };
    for (const Fall &f : faelle) {
        const auto r = Protokoll::befehlsRahmen(f.befehl, f.wert);
        EXPECT_EQ(hex(Protokoll::alsBytes(r)), QString::fromLatin1(f.rahmen)) << f.befehl << "," << f.wert;
        // The echo repeats both data bytes under status 0x80, and decoding them must return the
        // original command and value.
        const auto e = Protokoll::echoRahmen(r);
        EXPECT_EQ(e[0], 0x80);
        EXPECT_EQ(e[1], r[1]);
        EXPECT_EQ(e[2], r[2]);
        int b = 0, w = 0;
        Protokoll::befehlDekodieren(r[1], r[2], b, w);
        EXPECT_EQ(b, f.befehl);
        EXPECT_EQ(w, f.wert);
    }
}

TEST(Protokoll, KanalmeldungenDesTesters)
{
    // A 10-bit frame puts the channel above the top three value bits: 3 * 8 + 7 = 0x1F, with the
    // low seven bits sent first. A 12-bit frame has the channel in the status byte instead, and
    // bit 7 of the value moves to bit 6 of the first data byte: 0xFFF becomes 4F 7F.
    EXPECT_EQ(hex(Protokoll::alsBytes(Protokoll::kanal10Bit(3, 1023))), QStringLiteral("90 7F 1F"));
    EXPECT_EQ(hex(Protokoll::alsBytes(Protokoll::kanal12Bit(4, 4095))), QStringLiteral("94 4F 7F"));
    EXPECT_EQ(hex(Protokoll::alsBytes(Protokoll::kanal10Bit(13, 95))), QStringLiteral("90 5F 68"));
    EXPECT_EQ(Protokoll::wert12Bit(0x05, 0x10), 0x510);
    EXPECT_DOUBLE_EQ(Protokoll::temperaturWert(35, 1), 35.5);
    // A whole part of 127 reads as 0 degrees, not as 127.5.
    EXPECT_DOUBLE_EQ(Protokoll::temperaturWert(127, 1), 0.0);
}

TEST(Senden, DacWertAufrunden)
{
    // Odd values go up to the next even one, except 255, which has no even successor within 8
    // bits.
    const int faelle[][2] = {{0, 0}, {1, 2}, {253, 254}, {254, 254}, {255, 255}};
    for (const auto &f : faelle)
        EXPECT_EQ(DacWertAufrunden(f[0]), f[1]) << f[0];
}

TEST(Senden, AbbruchcodesUndIhreTexte)
{
    EXPECT_EQ(Abbruch::meldungstextNummer(-1), 126);
    EXPECT_EQ(Abbruch::meldungstextNummer(-5), 612);
    EXPECT_EQ(Abbruch::meldungstextNummer(-6), 716);
    EXPECT_EQ(Abbruch::meldungstextNummer(-7), 715);
    EXPECT_EQ(Abbruch::meldungstextNummer(-8), 714);
    EXPECT_EQ(Abbruch::meldungstextNummer(Abbruch::kKeinEcho), 127);
    // A code without a text of its own gives 0.
    EXPECT_EQ(Abbruch::meldungstextNummer(-3), 0);
}

class Empfang : public ::testing::Test {
protected:
    void SetUp() override
    {
        verbindungZuruecksetzen();
        geraetZuruecksetzen();
        verbindungIntern().empfangsSperreStart = false;
        // The restart status copies this text into geraeteMeldung, so it needs a known wording
        // here.
        MeldungstextSetzen(997, QStringLiteral("Fehler: Neustart Prozessor"));
    }
    void TearDown() override
    {
        verbindungZuruecksetzen();
        geraetZuruecksetzen();
    }
    static void ein(const char *h) { EmpfangeneBytesVerarbeiten(bytes(QString::fromLatin1(h))); }
};

TEST_F(Empfang, KanaeleTemperaturUndText)
{
    VerbindungsZustand &z = verbindungIntern();
    ein("93 05 10");
    // 0x510 is 1296, and 1296 / 4095 * 306.9 V gives 97.13 after rounding to two decimals.
    EXPECT_DOUBLE_EQ(z.ua, 97.13);
    EXPECT_DOUBLE_EQ(z.aufloesung, 4095.0);
    ein("94 4F 7F");
    EXPECT_DOUBLE_EQ(z.ia, 255.75);
    EXPECT_DOUBLE_EQ(z.iaBereichsfaktor, 10.0);
    EXPECT_EQ(z.rohIa, 4095);
    ein("9E 23 01");
    EXPECT_DOUBLE_EQ(z.temperatur, 35.5);
    ein("9E 7F 01");
    EXPECT_DOUBLE_EQ(z.temperatur, 0.0);
    ein("90 7F 1F"); // 10-bit 1023 on channel 3
    EXPECT_DOUBLE_EQ(z.aufloesung, 1023.0);
    EXPECT_DOUBLE_EQ(z.ua, 306.9);
    EXPECT_TRUE(z.gueltigeMeldung);
    // Text arrives one character per frame and is appended: 4F is O, 4B is K.
    ein("A1 4F 00 A1 4B 00");
    EXPECT_EQ(z.geraetetext, QStringLiteral("OK"));
    ein("80 4B 48");
    EXPECT_EQ(hex(Protokoll::alsBytes(z.echo)), QStringLiteral("80 4B 48"));
    ein("A0 11 00 85 01 02"); // ident and unknown status: no effect
    EXPECT_EQ(hex(Protokoll::alsBytes(z.echo)), QStringLiteral("80 4B 48"));
}

TEST_F(Empfang, RahmenAusDemStrom)
{
    VerbindungsZustand &z = verbindungIntern();
    // Split across two reads.
    ein("93 05");
    // The incomplete frame must leave the value untouched, and the parser keeps its bytes for the
    // next read.
    EXPECT_DOUBLE_EQ(z.ua, 0.0);
    ein("10");
    EXPECT_DOUBLE_EQ(z.ua, 97.13);
    // Garbage before a status byte, then a lone data byte after a complete frame.
    ein("01 7F 33 9E 23 01 05");
    EXPECT_DOUBLE_EQ(z.temperatur, 35.5);
    // A status byte after one data byte discards the incomplete frame.
    ein("94 4F 9E 14 00");
    EXPECT_DOUBLE_EQ(z.ia, 0.0);
    EXPECT_DOUBLE_EQ(z.temperatur, 20.0);
}

TEST_F(Empfang, StatuscodesAufKanal13)
{
    VerbindungsZustand &z = verbindungIntern();
    // Channel 13 carries both the firmware number and status codes, told apart by value: 0x5F is
    // 95, while 4 and 37 to 39 are events that must not overwrite firmwareByte.
    ein("90 5F 68"); // firmware 9.5
    EXPECT_EQ(z.firmwareByte, 95);
    EXPECT_EQ(z.abbruchcode, 0);
    ein("90 04 68");
    EXPECT_TRUE(z.ueberstrom);
    ein("90 25 68");
    EXPECT_EQ(z.i2cAntwort, 0);
    ein("90 26 68");
    EXPECT_EQ(z.i2cAntwort, 1);
    ein("90 27 68"); // processor restarted
    EXPECT_EQ(z.abbruchcode, Abbruch::kNeustartProzessor);
    EXPECT_EQ(z.geraeteMeldung, QStringLiteral("Fehler: Neustart Prozessor"));
    EXPECT_EQ(z.firmwareByte, 95);
    ein("90 01 58"); // continuity byte on channel 11
    EXPECT_EQ(z.durchgangsbyte, 1);
}

TEST_F(Empfang, SchnittKalibrierungUndEinrasten)
{
    VerbindungsZustand &z = verbindungIntern();
    GeraeteEinstellungen &g = geraet();
    z.aufloesung = 4095.0;
    // Raw counts for an exact voltage on channels 1 (lo scale) and 15 (hi scale).
    auto roh = [](double v, double skala) { return static_cast<int>(v / skala * 4095.0 + 0.5); };
    g.kalibrierung.schnittUhKanal1 = 0.05;
    g.kalibrierung.schnittUhKanal15 = 0.05;
    MesswertUmrechnen(1, roh(0.04, g.maxMHeizspannungLo));
    EXPECT_DOUBLE_EQ(z.uh, 0.0);
    MesswertUmrechnen(15, roh(0.5, g.maxMHeizspannung));
    EXPECT_DOUBLE_EQ(z.uh, 0.5);
    // This is a flag, not a channel number: 1 after a reading on channel 15, 0 after one on
    // channel 1.
    EXPECT_EQ(z.heizspannungKanal, 1);
    // Below, not at the cut on channel 15; at the cut on channel 1.
    z.aufloesung = 1.0;
    MesswertUmrechnen(15, 0); // 0 < 0.05
    EXPECT_DOUBLE_EQ(z.uh, 0.0);
    g.maxMHeizspannung = 0.05;
    MesswertUmrechnen(15, 1);
    EXPECT_GT(z.uh, 0.0); // exactly at the cut: kept
    g.maxMHeizspannungLo = 0.05;
    MesswertUmrechnen(1, 1);
    EXPECT_DOUBLE_EQ(z.uh, 0.0);
    EXPECT_EQ(z.heizspannungKanal, 0);

    // Snap of Ua to the set value within 0.4 V on a card of 5.0 or more.
    geraetZuruecksetzen();
    g.karteVersionA = 5.0;
    g.maxMAnodenspannung = 1000.0;
    // One count is now 0.1 V: 2503 is 0.3 V from the set value and snaps, 2505 is 0.5 V away and
    // stays. With glaetten at 0 even the near reading is kept.
    z.aufloesung = 10000.0;
    z.sollUa = 250.0;
    MesswertUmrechnen(3, 2503);
    EXPECT_DOUBLE_EQ(z.ua, 250.0);
    MesswertUmrechnen(3, 2505);
    EXPECT_DOUBLE_EQ(z.ua, 250.5);
    z.glaetten = 0;
    MesswertUmrechnen(3, 2503);
    EXPECT_DOUBLE_EQ(z.ua, 250.3);

    // Ug1 near 0 V snaps to the set magnitude whatever the reading.
    geraetZuruecksetzen();
    // Switched on again, because the case above left it at 0.
    z.glaetten = 1;
    g.karteVersionG1 = 9.0;
    z.sollUg1 = -0.02;
    z.aufloesung = 4095.0;
    MesswertUmrechnen(5, 1000);
    EXPECT_DOUBLE_EQ(z.ug1, 0.02);

    // Quiescent correction of the anode current and the magic-eye rule of channel 8.
    geraetZuruecksetzen();
    g.kalibrierung.ruhestromIaLo = 1.0;
    z.ua = 25.5; // half of the 8-bit lo maximum 51 V
    MesswertUmrechnen(10, 4095);
    // Full scale is 25.575, and half the voltage range takes off half the quiescent current:
    // 25.575 - 1.0 * 25.5 / 51 = 25.075.
    EXPECT_DOUBLE_EQ(z.ia, 25.075);
    z.magischesAuge = true;
    MesswertUmrechnen(8, 4095);
    EXPECT_DOUBLE_EQ(z.ug3, 0.0);
}

TEST_F(Empfang, FuzzBegrenzterLauf)
{
    // Arbitrary bytes must never leave the parser or the measured values broken.
    VerbindungsZustand &z = verbindungIntern();
    // A fixed start value makes each run feed the same bytes, so a failure can be repeated. Parser
    // state survives between rounds, which also splits frames across calls.
    quint32 s = 0x1234567u;
    for (int runde = 0; runde < 2000; ++runde) {
        QByteArray b;
        const int n = 1 + static_cast<int>(s % 64);
        for (int i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            b.append(static_cast<char>(s >> 24));
        }
        EmpfangeneBytesVerarbeiten(b);
        ASSERT_GE(z.parser.zustand(), 0);
        ASSERT_LE(z.parser.zustand(), 2);
        for (double v : {z.uh, z.ih, z.ua, z.ia, z.ug1, z.ug2, z.ig2, z.ug3, z.temperatur}) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, 0.0);
        }
        // A round feeds at most 64 bytes, so the text cannot outgrow the number of bytes received.
        ASSERT_LE(z.geraetetext.size(), 64 * 2000);
    }
}
