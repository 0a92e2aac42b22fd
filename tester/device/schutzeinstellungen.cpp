/*
 * Ties six settings files to fields of geraet() through one table per file, which a single reader
 * and a single writer walk. The Schutzdatei value selects both the table and the file name. The
 * short-circuit file is the special case: loading it also refreshes a copy of the G2 factor, and a
 * failed load restores start values. TemperaturgrenzenPruefen corrects the live values, so it has
 * to run before the temperature file is saved.
 */
#include "tester/device/schutzeinstellungen.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"

namespace {

using G = GeraeteEinstellungen;

// In these tables the order of entries is the order of records in the file. The type of the field
// picks the EinstellWert constructor and with it the record kind, so changing a field between
// double and int changes the file format too.
constexpr EinstellWert kRegelung[] = {
    &G::regHUloU, &G::regHUhiU, &G::regHUloO, &G::regHUhiO, &G::regHIloU, &G::regHIloO,
    &G::regHIhiU, &G::regHIhiO, &G::regAUloU, &G::regAUloO, &G::regAUhiU, &G::regAUhiO,
    &G::regG2U_U, &G::regG2U_O, &G::reg12BitHU, &G::reg12BitHO, &G::reg12BitMaxAbweichung,
};
constexpr EinstellWert kDelay[] = {
    &G::delayRelais, &G::delayRelaisPic, &G::delayMidi, &G::delayKurz,
    &G::delayMittel, &G::delayLang, &G::delayKennlinie, &G::delayKennlinieStabi,
};
// Entries here must be double fields, because the fallback in SchutzdateiLaden copies through the
// d pointer without testing it.
constexpr EinstellWert kKurzschluss[] = {
    &G::kurzschlussAA, &G::kurzschlussAV, &G::kurzschlussG2A, &G::kurzschlussG2V, &G::kurzschlussHA,
    &G::kurzschlussHV, &G::kurzschlussHAhi, &G::kurzschlussHVhi, &G::kurzschluss600,
};
constexpr EinstellWert kHSoftstart[] = {
    &G::hSoftstartBisSollstrom, &G::hSoftstartBisSekunden, &G::hSoftstartDarueberSekunden, &G::hSchnellstartBis,
};
constexpr EinstellWert kUeberspannung[] = {
    &G::ueberspannungUhLo, &G::ueberspannungUhHi, &G::ueberspannungUaLo, &G::ueberspannungUaHi,
    &G::ueberspannungUg2, &G::ueberspannungUg1, &G::nachladenH, &G::nachladenA,
    &G::nachladenG1, &G::nachladenG2, &G::nachladenG3,
};
constexpr EinstellWert kTemperatur[] = {
    &G::temperaturLuefterAus, &G::temperaturLuefterEin, &G::temperaturAbbruch,
};

} // namespace

QString SchutzdateiName(Schutzdatei art)
{
    switch (art) {
    case Schutzdatei::Regelung: return QStringLiteral("ValdrixRegelung.dat");
    case Schutzdatei::Delay: return QStringLiteral("ValdrixDelay.dat");
    case Schutzdatei::Kurzschluss: return QStringLiteral("Kurzschluss.dat");
    case Schutzdatei::HSoftstart: return QStringLiteral("ValdrixHSoftstartOptionen.dat");
    case Schutzdatei::Ueberspannung: return QStringLiteral("Ueberspannung.dat");
    case Schutzdatei::Temperatur: return QStringLiteral("TemperaturOptionen.dat");
    }
    return {};
}

// The span refers to constant arrays with static lifetime, so callers may keep it.
std::span<const EinstellWert> SchutzdateiWerte(Schutzdatei art)
{
    switch (art) {
    case Schutzdatei::Regelung: return kRegelung;
    case Schutzdatei::Delay: return kDelay;
    case Schutzdatei::Kurzschluss: return kKurzschluss;
    case Schutzdatei::HSoftstart: return kHSoftstart;
    case Schutzdatei::Ueberspannung: return kUeberspannung;
    case Schutzdatei::Temperatur: return kTemperatur;
    }
    // An empty span makes the reader and the writer do nothing for an unknown value.
    return {};
}

QString SchutzdateiPfad(Schutzdatei art)
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, SchutzdateiName(art));
}

void SchutzdateiLesen(Schutzdatei art, QIODevice &datei)
{
    GeraeteEinstellungen &g = geraet();
    for (const EinstellWert &w : SchutzdateiWerte(art)) {
        // An EinstellWert has either d or i set, and the null test on d decides which kind of
        // record is read.
        if (w.d)
            g.*w.d = DoubleLaden(datei);
        else
            g.*w.i = IntLaden(datei);
    }
    // Must follow the loop, since only then does kurzschlussG2A hold the loaded factor. The writer
    // leaves the copy alone.
    if (art == Schutzdatei::Kurzschluss)
        g.kurzschlussG2AGesichert = g.kurzschlussG2A;
}

void SchutzdateiSchreiben(Schutzdatei art, QIODevice &datei)
{
    const GeraeteEinstellungen &g = geraet();
    for (const EinstellWert &w : SchutzdateiWerte(art)) {
        if (w.d)
            DoubleSpeichern(g.*w.d, datei);
        else
            IntSpeichern(g.*w.i, datei);
    }
}

bool SchutzdateiLaden(Schutzdatei art, const QString &pfad)
{
    if (TagDateiLesen(pfad, [art](QIODevice &d) { SchutzdateiLesen(art, d); }))
        return true;
    if (art == Schutzdatei::Kurzschluss) {
        // Without a file the device protection still needs its parameters.
        const GeraeteEinstellungen start;
        // The start values are those of a freshly constructed GeraeteEinstellungen. Only the
        // fields listed in kKurzschluss are taken from it, so the other device settings survive.
        GeraeteEinstellungen &g = geraet();
        for (const EinstellWert &w : kKurzschluss)
            g.*w.d = start.*w.d;
        g.kurzschlussG2AGesichert = g.kurzschlussG2A;
    }
    // Also false after the start values were restored, so the caller can still tell that nothing
    // came from a file.
    return false;
}

bool SchutzdateiSpeichern(Schutzdatei art, const QString &pfad)
{
    return TagDateiSchreiben(pfad, [art](QIODevice &d) { SchutzdateiSchreiben(art, d); });
}

QList<int> TemperaturgrenzenPruefen()
{
    constexpr double kAbbruchHoechstens = 120.0;
    GeraeteEinstellungen &g = geraet();
    QList<int> meldungen;
    if (g.temperaturAbbruch > kAbbruchHoechstens) {
        g.temperaturAbbruch = kAbbruchHoechstens;
        meldungen.append(614);
    }
    // The negated comparison catches equal limits as well: with the fan-on limit at 40 and the
    // fan-off limit at 40 or 45, fan-off becomes 39. This check does not depend on the first, so
    // both messages can be returned together.
    if (!(g.temperaturLuefterEin > g.temperaturLuefterAus)) {
        g.temperaturLuefterAus = g.temperaturLuefterEin - 1.0;
        meldungen.append(615);
    }
    return meldungen;
}
