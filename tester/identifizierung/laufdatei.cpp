/*
 * Writes and reads the state of a wizard run as one flat sequence of 17 texts and 7 grids, and
 * three option texts as a second, shorter sequence. LaufSpeichern and LaufLaden leave opening the
 * file and the success result to the TagDatei helpers, and hand the device to LaufSchreiben and
 * LaufLesen. No value carries a key that is checked, so both functions must run through the
 * members in the same order.
 */
#include "tester/identifizierung/laufdatei.h"

#include "common/tagdatei.h"
#include "common/verzeichnisse.h"
#include "platform/stringgrid.h"

#include <QDir>
#include <QFile>

namespace Identifizierung {

void LaufSchreiben(QIODevice &f, const Lauf &l)
{
    // A grid takes two entries, its name and then its cells. A null pointer is written as a 1 x 1
    // placeholder, because leaving it out would shift everything after it.
    const auto grid = [&](const char *name, const StringGrid *g, int modus) {
        TextSpeichern(QString::fromLatin1(name), f);
        MemoryGrid leer(1, 1, 0, 0);
        GridSpeichern(g ? *g : leer, f, modus);
    };
    TextSpeichern(l.beschriftung, f);
    TextSpeichern(l.sockel, f);
    grid("grdDurchgang", l.durchgang, 1);
    grid("grdHeizfadenPruefen", l.heizfaden, 1);
    for (const QString *t : {&l.toleranzwiderstand, &l.kaltwiderstand3, &l.kaltwiderstand4, &l.toleranzKaltwiderstand,
                             &l.faktorWarmwiderstand, &l.toleranzWarmwiderstand, &l.heizungVo, &l.heizungVT,
                             &l.heizungA, &l.heizungAT})
        TextSpeichern(*t, f);
    grid("grdPins1", l.pins1, 1);
    TextSpeichern(l.heizart, f);
    TextSpeichern(l.anzahlKathoden, f);
    TextSpeichern(l.ruhestrom, f);
    grid("grdPins2", l.pins2, 1);
    grid("grdPinVerdichtet", l.pinVerdichtet, 1);
    grid("grdZudadidavoriz", l.auswahl, 0);
    grid("grdUndo", l.undo, 0);
    TextSpeichern(l.anzahlSysteme, f);
    TextSpeichern(l.anzahl, f);
}

void LaufLesen(QIODevice &f, Lauf &l, const std::function<void(const QString &)> &abschnitt)
{
    // The stored name goes to abschnitt but does not choose the target; the position does. A null
    // target is read into a throwaway grid so that the stream still moves on to the next value.
    const auto grid = [&](StringGrid *g) {
        const QString name = TextLaden(f);
        MemoryGrid weg(1, 1, 0, 0);
        // Bounded: a damaged count is refused and the grid keeps its shape.
        GridLaden(g ? *g : weg, f);
        if (abschnitt)
            abschnitt(name);
    };
    l.beschriftung = TextLaden(f);
    l.sockel = TextLaden(f);
    grid(l.durchgang);
    grid(l.heizfaden);
    // These ten texts must stay in the order of the list in LaufSchreiben; swapping two would
    // exchange their values without an error.
    for (QString *t : {&l.toleranzwiderstand, &l.kaltwiderstand3, &l.kaltwiderstand4, &l.toleranzKaltwiderstand,
                       &l.faktorWarmwiderstand, &l.toleranzWarmwiderstand, &l.heizungVo, &l.heizungVT, &l.heizungA,
                       &l.heizungAT})
        *t = TextLaden(f);
    grid(l.pins1);
    l.heizart = TextLaden(f);
    l.anzahlKathoden = TextLaden(f);
    l.ruhestrom = TextLaden(f);
    grid(l.pins2);
    grid(l.pinVerdichtet);
    grid(l.auswahl);
    grid(l.undo);
    l.anzahlSysteme = TextLaden(f);
    l.anzahl = TextLaden(f);
}

bool LaufSpeichern(const QString &pfad, const Lauf &l)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &f) { LaufSchreiben(f, l); });
}

bool LaufLaden(const QString &pfad, Lauf &l, const std::function<void(const QString &)> &abschnitt)
{
    return TagDateiLesen(pfad, [&](QIODevice &f) { LaufLesen(f, l, abschnitt); });
}

QString OptionenDatei()
{
    return QDir(Verzeichnisse().value(2)).filePath(QStringLiteral("Zudadidavoriz.dat"));
}

bool OptionenLaden(QString &heizspannung, QString &faktor, QString &ruhestrom)
{
    if (!QFile::exists(OptionenDatei()))
        return false;
    return TagDateiLesen(OptionenDatei(), [&](QIODevice &f) {
        heizspannung = TextLaden(f);
        faktor = TextLaden(f);
        ruhestrom = TextLaden(f);
    });
}

bool OptionenSpeichern(const QString &heizspannung, const QString &faktor, const QString &ruhestrom)
{
    // The texts are told apart by position alone, in the order OptionenLaden reads them.
    return TagDateiSchreiben(OptionenDatei(), [&](QIODevice &f) {
        TextSpeichern(heizspannung, f);
        TextSpeichern(faktor, f);
        TextSpeichern(ruhestrom, f);
    });
}

} // namespace Identifizierung
