// "Kalibrierdaten.dat": 27 doubles in table order read back by python3's struct module,
// the reader on missing, short and damaged files, the start-up's reader and a write that
// fails.
#include "common/tagdatei.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/main/startende.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QBuffer>

namespace {

class KalibrierDatei : public GeraetFixtur {
protected:
    QString pfad() const { return ordner.datei(QStringLiteral("Kalibrierdaten.dat")); }
    // Every value a different number: record i holds i + 0.25 (negative for odd i).
    static double wert(int i) { return (i % 2 ? -1.0 : 1.0) * (i + 0.25); }
    void alleSetzen()
    {
        int i = 0;
        for (double Kalibrierdaten::*f : KalibrierFelder())
            geraet().kalibrierung.*f = wert(i++);
    }
};

} // namespace

TEST_F(KalibrierDatei, SiebenundzwanzigDoublesInTabellenfolge)
{
    alleSetzen();
    EXPECT_EQ(KalibrierdatenDatei(), pfad());
    ASSERT_TRUE(KalibrierdatenSpeichern(pfad()));
    EXPECT_EQ(ordner.lesen(QStringLiteral("Kalibrierdaten.dat")).size(), 351);
    const QStringList saetze = TagDateiPython(pfad());
    ASSERT_EQ(saetze.size(), 27);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(saetze[i], QStringLiteral("d %1").arg(wert(i), 0, 'f', 2)) << i;
    // The names of the table: 1 the anode offset, 14 the cut of the Hi heater range, 15 the
    // one of the Lo range, 27 the anode voltage measured through the G3 card.
    const Kalibrierdaten &k = geraet().kalibrierung;
    EXPECT_EQ(k.offsetUa, wert(0));
    EXPECT_EQ(k.schnittUhKanal15, wert(13));
    EXPECT_EQ(k.schnittUhKanal1, wert(14));
    EXPECT_EQ(k.offsetG3Positiv, wert(26));

    geraet().kalibrierung = Kalibrierdaten{};
    geraet().kalibrierSchalter = 0;
    ASSERT_TRUE(KalibrierdatenLaden(pfad()));
    int i = 0;
    for (double Kalibrierdaten::*f : KalibrierFelder())
        EXPECT_EQ(geraet().kalibrierung.*f, wert(i++));
    EXPECT_EQ(geraet().kalibrierSchalter, 0);
}

TEST_F(KalibrierDatei, FehlendeKurzeUndBeschaedigteDateien)
{
    // Missing: all values 0, the switch as it was.
    alleSetzen();
    geraet().kalibrierSchalter = 0;
    EXPECT_FALSE(KalibrierdatenLaden(pfad()));
    for (double Kalibrierdaten::*f : KalibrierFelder())
        EXPECT_EQ(geraet().kalibrierung.*f, 0.0);
    EXPECT_EQ(geraet().kalibrierSchalter, 0);

    // Short: the first five records, the rest 0.
    alleSetzen();
    ASSERT_TRUE(KalibrierdatenSpeichern(pfad()));
    ordner.schreiben(QStringLiteral("Kalibrierdaten.dat"), ordner.lesen(QStringLiteral("Kalibrierdaten.dat")).left(5 * 13));
    ASSERT_TRUE(KalibrierdatenLaden(pfad()));
    int i = 0;
    for (double Kalibrierdaten::*f : KalibrierFelder()) {
        EXPECT_EQ(geraet().kalibrierung.*f, i < 5 ? wert(i) : 0.0) << i;
        ++i;
    }

    // A record of another kind is not a double.
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    IntSpeichern(7, puffer);
    DoubleSpeichern(1.5, puffer);
    ordner.schreiben(QStringLiteral("Kalibrierdaten.dat"), b);
    ASSERT_TRUE(KalibrierdatenLaden(pfad()));
    EXPECT_EQ(geraet().kalibrierung.offsetUa, 0.0);
}

TEST_F(KalibrierDatei, DerStartLiestSie)
{
    alleSetzen();
    ASSERT_TRUE(KalibrierdatenSpeichern(pfad()));
    geraet().kalibrierung = Kalibrierdaten{};
    const StartLeser &leser = StartGeraeteLeser().first();
    EXPECT_STREQ(leser.datei, "Kalibrierdaten.dat");
    ASSERT_NE(leser.lesen, nullptr);
    leser.lesen(pfad());
    EXPECT_EQ(geraet().kalibrierung.offsetIg2Hi, wert(25));
}

TEST_F(KalibrierDatei, SchreibfehlerLaesstDieAlteDatei)
{
    alleSetzen();
    ASSERT_TRUE(KalibrierdatenSpeichern(pfad()));
    const QByteArray alt = ordner.lesen(QStringLiteral("Kalibrierdaten.dat"));
    geraet().kalibrierung.offsetUa = 9.0;
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        EXPECT_FALSE(KalibrierdatenSpeichern(pfad()));
    }
    EXPECT_EQ(ordner.lesen(QStringLiteral("Kalibrierdaten.dat")), alt);
    EXPECT_EQ(geraet().kalibrierung.offsetUa, 9.0);
}
