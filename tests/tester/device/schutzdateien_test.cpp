// The files of the regulation thresholds, the delays and the protective limits: byte
// layouts read back by python3's struct module, short and missing files, the copy of the
// G2 factor, a write-protected folder and the start values the program runs with.
#include "common/tagdatei.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/schutzeinstellungen.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QBuffer>

namespace {

class Schutzdateien : public GeraetFixtur {
protected:
    QString pfad(Schutzdatei art) const { return ordner.datei(SchutzdateiName(art)); }
    // The first n records of a file of the given kind, as the writer writes them.
    QByteArray anfang(Schutzdatei art, int n)
    {
        QByteArray ganz;
        QBuffer b(&ganz);
        b.open(QIODevice::WriteOnly);
        SchutzdateiSchreiben(art, b);
        int p = 0;
        for (int k = 0; k < n; ++k)
            p += 5 + (ganz.at(p) == 'd' ? 8 : 4);
        return ganz.left(p);
    }
};

const Schutzdatei kAlle[] = {Schutzdatei::Regelung, Schutzdatei::Delay, Schutzdatei::Kurzschluss,
                             Schutzdatei::HSoftstart, Schutzdatei::Ueberspannung, Schutzdatei::Temperatur};

} // namespace

TEST_F(Schutzdateien, NamenLaengenUndDieStartwerte)
{
    // Written as the values stand before any file is read: the typed records in file order.
    const struct {
        Schutzdatei art;
        const char *name;
        int bytes;
        QStringList saetze;
    } faelle[] = {
        {Schutzdatei::Regelung, "ValdrixRegelung.dat", 221, QStringList(17, QStringLiteral("d 0.0"))},
        {Schutzdatei::Delay, "ValdrixDelay.dat", 72, {"i 300", "i 500", "i 10", "i 100", "i 500", "i 1000", "i 500", "i 1000"}},
        {Schutzdatei::Kurzschluss, "Kurzschluss.dat", 117,
         {"d 0.95", "d 0.8", "d 0.95", "d 0.8", "d 0.8", "d 0.3", "d 0.95", "d 0.2", "d 180.0"}},
        {Schutzdatei::HSoftstart, "ValdrixHSoftstartOptionen.dat", 52, {"d 1.5", "d 3.0", "d 5.0", "d 1.5"}},
        {Schutzdatei::Ueberspannung, "Ueberspannung.dat", 123,
         {"d 0.5", "d 5.0", "d 3.0", "d 10.0", "d 5.0", "d 1.0", "i 30", "i 30", "i 6", "i 30", "i 30"}},
        {Schutzdatei::Temperatur, "TemperaturOptionen.dat", 39, {"d 40.0", "d 50.0", "d 90.0"}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(SchutzdateiName(f.art), QLatin1String(f.name));
        EXPECT_EQ(SchutzdateiPfad(f.art), ordner.pfad() + QLatin1Char('/') + QLatin1String(f.name));
        ASSERT_TRUE(SchutzdateiSpeichern(f.art, pfad(f.art)));
        EXPECT_EQ(ordner.lesen(QLatin1String(f.name)).size(), f.bytes);
        EXPECT_EQ(TagDateiPython(pfad(f.art)), f.saetze);
    }
}

TEST_F(Schutzdateien, JedeDateiKommtUnveraendertZurueck)
{
    // Every field a value of its own, written, reset, read back.
    GeraeteEinstellungen &g = geraet();
    double d = 1.25;
    int i = 7;
    for (Schutzdatei art : kAlle)
        for (const EinstellWert &w : SchutzdateiWerte(art)) {
            if (w.d)
                g.*w.d = (d += 0.5);
            else
                g.*w.i = (i += 3);
        }
    const GeraeteEinstellungen vorher = g;
    for (Schutzdatei art : kAlle)
        ASSERT_TRUE(SchutzdateiSpeichern(art, pfad(art)));
    geraetZuruecksetzen();
    for (Schutzdatei art : kAlle)
        ASSERT_TRUE(SchutzdateiLaden(art, pfad(art)));
    for (Schutzdatei art : kAlle)
        for (const EinstellWert &w : SchutzdateiWerte(art)) {
            if (w.d)
                EXPECT_EQ(geraet().*w.d, vorher.*w.d);
            else
                EXPECT_EQ(geraet().*w.i, vorher.*w.i);
        }
    // The reader of the short-circuit parameters sets the copy of the G2 factor.
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, vorher.kurzschlussG2A);
}

TEST_F(Schutzdateien, KurzeDateiGibtNullFuerDenRest)
{
    // Delays: five values, 6 to 8 become 0 ms.
    ordner.schreiben(QStringLiteral("ValdrixDelay.dat"), anfang(Schutzdatei::Delay, 5));
    geraet().delayLang = 1234;
    ASSERT_TRUE(DelayLaden(pfad(Schutzdatei::Delay)));
    EXPECT_EQ(geraet().delayRelais, 300);
    EXPECT_EQ(geraet().delayMittel, 500);
    EXPECT_EQ(geraet().delayLang, 0);
    EXPECT_EQ(geraet().delayKennlinie, 0);
    EXPECT_EQ(geraet().delayKennlinieStabi, 0);

    // Overvoltage: the six margins and one settle time; the other times become 0.
    ordner.schreiben(QStringLiteral("Ueberspannung.dat"), anfang(Schutzdatei::Ueberspannung, 7));
    ASSERT_TRUE(UeberspannungLaden(pfad(Schutzdatei::Ueberspannung)));
    EXPECT_EQ(geraet().ueberspannungUg1, 1.0);
    EXPECT_EQ(geraet().nachladenH, 30);
    EXPECT_EQ(geraet().nachladenA, 0);
    EXPECT_EQ(geraet().nachladenG3, 0);

    // Temperature: an empty file gives an abort limit of 0.
    ordner.schreiben(QStringLiteral("TemperaturOptionen.dat"), QByteArray());
    ASSERT_TRUE(TemperaturOptionenLaden(pfad(Schutzdatei::Temperatur)));
    EXPECT_EQ(geraet().temperaturAbbruch, 0.0);

    // Short circuit: after two values the G2 factor and its copy are 0.
    ordner.schreiben(QStringLiteral("Kurzschluss.dat"), anfang(Schutzdatei::Kurzschluss, 2));
    ASSERT_TRUE(KurzschlussLaden(pfad(Schutzdatei::Kurzschluss)));
    EXPECT_EQ(geraet().kurzschlussAV, 0.8);
    EXPECT_EQ(geraet().kurzschlussG2A, 0.0);
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, 0.0);
    EXPECT_EQ(geraet().kurzschluss600, 0.0);
}

TEST_F(Schutzdateien, FehlendeDatei)
{
    // Nothing changes and nothing is reported ...
    geraet().delayMidi = 4;
    geraet().regAUhiO = 1.0;
    geraet().temperaturAbbruch = 70.0;
    EXPECT_FALSE(DelayLaden(pfad(Schutzdatei::Delay)));
    EXPECT_FALSE(RegelungLaden(pfad(Schutzdatei::Regelung)));
    EXPECT_FALSE(TemperaturOptionenLaden(pfad(Schutzdatei::Temperatur)));
    EXPECT_EQ(geraet().delayMidi, 4);
    EXPECT_EQ(geraet().regAUhiO, 1.0);
    EXPECT_EQ(geraet().temperaturAbbruch, 70.0);
    // ... except for the short-circuit parameters, which go back to their start values.
    geraet().kurzschlussAA = 0.5;
    geraet().kurzschlussG2A = 9.0;
    geraet().kurzschlussG2AGesichert = 0.1;
    geraet().kurzschluss600 = 1000.0;
    EXPECT_FALSE(KurzschlussLaden(pfad(Schutzdatei::Kurzschluss)));
    EXPECT_EQ(geraet().kurzschlussAA, 0.95);
    EXPECT_EQ(geraet().kurzschlussG2A, 0.95);
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, 0.95);
    EXPECT_EQ(geraet().kurzschluss600, 180.0);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Schutzdateien, SchreibgeschuetztBleibtDieAlteDatei)
{
    ASSERT_TRUE(DelaySpeichern(pfad(Schutzdatei::Delay)));
    const QByteArray alt = ordner.lesen(QStringLiteral("ValdrixDelay.dat"));
    geraet().delayMidi = 3;
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        EXPECT_FALSE(DelaySpeichern(pfad(Schutzdatei::Delay)));
    }
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixDelay.dat")), alt);
    EXPECT_EQ(SpeicherFehlerText(QStringLiteral("ValdrixDelay.dat")),
              QStringLiteral("error: cannot save file 'ValdrixDelay.dat', write protected?"));
}

TEST_F(Schutzdateien, TemperaturgrenzenVorDemSpeichern)
{
    const struct {
        double aus, ein, abbruch;
        double ausDanach, abbruchDanach;
        QList<int> meldungen;
    } faelle[] = {
        {40, 50, 90, 40, 90, {}},
        {40, 50, 130, 40, 120, {614}},
        {40, 50, 120, 40, 120, {}},
        {55, 50, 90, 49, 90, {615}},
        {50, 50, 90, 49, 90, {615}},
        {60, 50, 200, 49, 120, {614, 615}},
    };
    for (const auto &f : faelle) {
        GeraeteEinstellungen &g = geraet();
        g.temperaturLuefterAus = f.aus;
        g.temperaturLuefterEin = f.ein;
        g.temperaturAbbruch = f.abbruch;
        EXPECT_EQ(TemperaturgrenzenPruefen(), f.meldungen) << f.aus << " " << f.ein << " " << f.abbruch;
        EXPECT_EQ(g.temperaturLuefterAus, f.ausDanach);
        EXPECT_EQ(g.temperaturLuefterEin, f.ein);
        EXPECT_EQ(g.temperaturAbbruch, f.abbruchDanach);
    }
}
