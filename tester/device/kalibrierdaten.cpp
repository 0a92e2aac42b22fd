/*
 * Moves the calibration values between geraet().kalibrierung and a record file. One table of
 * member pointers drives both the reader and the writer, so the two directions share a single
 * order. The path functions wrap them in the tag-file helpers, and a load that fails resets the
 * whole structure.
 */
#include "tester/device/kalibrierdaten.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"

using K = Kalibrierdaten;

const std::array<double Kalibrierdaten::*, 27> &KalibrierFelder()
{
    // The position in this table is the file format: moving, inserting or dropping an entry makes
    // existing files load into the wrong fields. That is why unbenutzt keeps its ninth place.
    static const std::array<double K::*, 27> felder = {
        &K::offsetUa,         &K::offsetUh,      &K::offsetUg2,     &K::offsetUg1,        &K::offsetUg3,
        &K::offsetIhLo,       &K::offsetIaLo,    &K::offsetIg2Lo,   &K::unbenutzt,        &K::ruhestromIh,
        &K::ruhestromIaLo,    &K::ruhestromIaHi, &K::ruhestromIg2,  &K::schnittUhKanal15, &K::schnittUhKanal1,
        &K::schnittUaLo,      &K::schnittUg2,    &K::schnittUg1Lo,  &K::schnittUg3,       &K::schnittIhLo,
        &K::schnittIaLo,      &K::schnittIg2Lo,  &K::schnittUaHi,   &K::schnittUg1Hi,     &K::offsetIaHi,
        &K::offsetIg2Hi,      &K::offsetG3Positiv,
    };
    return felder;
}

void KalibrierdatenLesen(QIODevice &datei)
{
    Kalibrierdaten &k = geraet().kalibrierung;
    for (double K::*f : KalibrierFelder())
        k.*f = DoubleLaden(datei);
}

void KalibrierdatenSchreiben(QIODevice &datei)
{
    const Kalibrierdaten &k = geraet().kalibrierung;
    for (double K::*f : KalibrierFelder())
        DoubleSpeichern(k.*f, datei);
}

bool KalibrierdatenLaden(const QString &pfad)
{
    if (TagDateiLesen(pfad, KalibrierdatenLesen))
        return true;
    // Values from an earlier load must not stay in force under a file that could not be read.
    geraet().kalibrierung = Kalibrierdaten{};
    return false;
}

bool KalibrierdatenSpeichern(const QString &pfad)
{
    return TagDateiSchreiben(pfad, KalibrierdatenSchreiben);
}

QString KalibrierdatenDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("Kalibrierdaten.dat"));
}
