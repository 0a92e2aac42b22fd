/*
 * Derives captions, active flags and scale maxima of the eight instruments from the shared tube,
 * switching and device state. InstrumenteBenennen reads one row of the label table, where an empty
 * label normally makes an instrument inactive. It also writes g3Positiv into the shared link
 * state, so a call has an effect beyond its result; InstrumenteBereicheBerechnen only reads the
 * settings.
 */
#include "tester/core/instrumente.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/schaltzustand.h"

#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

namespace {
// These values index the instrument and maximum arrays, so their order must match the order fixed
// in the header.
enum { Uh, Ih, Ua, Ia, Ug2, Ig2, Ug1, Ug3 };

InstrumentBeschriftung beschriftung(const QString &vorsatz, const QString &n)
{
    return {vorsatz + n, !n.isEmpty()};
}
} // namespace

InstrumentenNamen InstrumenteBenennen(const StringGrid &nameSchiene)
{
    const RoehrenDaten &r = roehre();
    const UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    const int zeile = r.systemartZeile;
    auto name = [&](int spalte) { return nameSchiene.cell(spalte, zeile); };
    const bool extern_ = HeizungExtern();
    const QString g3 = QStringLiteral("G3");
    InstrumentenNamen e;

    // With external heating the empty label leaves Uh and Ih inactive, captioned just "U" and "I".
    QString n = extern_ ? QString() : name(2);
    e.manH = n;
    e.instrument[Uh] = beschriftung(QStringLiteral("U"), n);
    e.instrument[Ih] = beschriftung(QStringLiteral("I"), n);

    n = name(3);
    e.manA = n;
    e.instrument[Ua] = beschriftung(QStringLiteral("U"), n);
    e.instrument[Ia] = beschriftung(QStringLiteral("I"), n);

    n = name(5);
    e.manG2 = n;
    // Here the G2 pair carries the labels of columns 5 and 6 joined by "+" and is active even if
    // they are empty; Ug3 goes inactive further down.
    if (v.magischesAuge) {
        const QString m = name(6);
        e.instrument[Ug2] = {QStringLiteral("U") + n + QStringLiteral("+") + m, true};
        e.instrument[Ig2] = {QStringLiteral("I") + n + QStringLiteral("+") + m, true};
    } else {
        e.instrument[Ug2] = beschriftung(QStringLiteral("U"), n);
        e.instrument[Ig2] = beschriftung(QStringLiteral("I"), n);
    }

    // A swap flag of 0 takes G1 from column 4 and G3 from column 6; 1 crosses them. With
    // pentodeMinus at 1, "G3" replaces the column 6 label on whichever side reads it.
    if (schaltung().tauscheG1G3 == 0) {
        n = name(4);
    } else {
        n = name(6);
        if (schaltung().pentodeMinus == 1) {
            n = g3;
            e.manG3 = g3;
        }
    }
    e.manG1 = n;
    e.instrument[Ug1] = beschriftung(QStringLiteral("U"), n);

    if (schaltung().tauscheG1G3 == 1) {
        n = name(4);
    } else {
        n = name(6);
        if (schaltung().pentodeMinus == 1) {
            n = g3;
            e.manG3 = g3;
        }
    }
    // Cleared only after the G1 caption is set, so external heating blanks G3 alone.
    if (extern_)
        n.clear();
    e.manG3 = n;
    // Reset before the "FM" test below, so the flag of an earlier call does not linger; while
    // vorwiderstandFenster is nonzero, neither place touches it.
    if (u.vorwiderstandFenster == 0)
        v.g3Positiv = false;
    if (!n.isEmpty() && !v.magischesAuge && !r.heizart.startsWith(QLatin1Char('~'))) {
        e.instrument[Ug3] = {QStringLiteral("U") + n, true};
        if (n == QStringLiteral("FM") && u.vorwiderstandFenster == 0 && geraet().karteVersionG3 >= 6.0)
            v.g3Positiv = true;
    } else {
        e.instrument[Ug3] = {QStringLiteral("U"), false};
    }
    return e;
}

InstrumentenMaxima InstrumenteBereicheBerechnen()
{
    const GeraeteEinstellungen &g = geraet();
    InstrumentenMaxima m;
    if (g.maxMHeizstrom >= 5000)
        m.maximum[Ih] = 5000;
    // The higher threshold comes second so that it wins: 6500 ends at 6000, 5500 at 5000, and the
    // default 4092 keeps 4000.
    if (g.maxMHeizstrom >= 6000)
        m.maximum[Ih] = 6000;
    if (g.maxMAnodenstrom >= 300)
        m.maximum[Ia] = 300;
    if (g.maxMG2Strom >= 60)
        m.maximum[Ig2] = 60;
    if (g.maxMAnodenspannung >= 325) {
        m.maximum[Ua] = 325;
        m.maximum[Ug2] = 325;
    }
    for (auto [i, vollausschlag] : {std::pair{Ug1, g.maxMG1Spannung}, std::pair{Ug3, g.maxMG3Spannung}}) {
        if (vollausschlag >= 60)
            m.maximum[i] = 60;
        if (vollausschlag >= 100)
            m.maximum[i] = 100;
    }
    m.anodeNachregelnVerbergen = Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    m.g2NachregelnVerbergen = Versorgungskarte::IstZwoelfBit(g.karteVersionG2);
    return m;
}
