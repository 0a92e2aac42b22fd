/*
 * Reads a list definition from a stream of tagged values and puts it into the program-wide state.
 * The values carry no names, so reader and writer depend on one fixed order, and a damaged file is
 * reported by the number and label of the value where reading stopped. The reader fills a local
 * definition and hands it over once it is complete. DatenbankDbmLaden drives this and, for the
 * stock list alone, falls back on a definition built in code.
 */
#include "tester/database/listendefinition.h"

#include "common/dbase.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <functional>
#include <vector>

namespace {

// One text record; an empty text is a whole record of length 0.
bool text(QIODevice &d, QString &aus)
{
    char kopf[5];
    // Looks at the record head without consuming it: the letter S and a little-endian length of
    // four bytes. On a mismatch the device stays where it was.
    if (d.peek(kopf, 5) != 5 || kopf[0] != 'S')
        return false;
    if (qFromLittleEndian<qint32>(kopf + 1) == 0) {
        d.skip(5);
        aus.clear();
        return true;
    }
    aus = TextLaden(d);
    return Lesestatus() == 0;
}

bool ganz(QIODevice &d, int &aus)
{
    aus = IntLaden(d);
    return Lesestatus() == 0;
}

} // namespace

namespace {

// Reads the values in order and, at the first one that fails, says which it is and why.
class DbmLeser {
public:
    explicit DbmLeser(QIODevice &d) : m_d(d) {}
    bool text(QString &aus, const QString &was)
    {
        return wert(was, QStringLiteral("kein lesbarer Text"), [&] { return ::text(m_d, aus); });
    }
    bool ganz(int &aus, const QString &was)
    {
        return wert(was, QStringLiteral("keine ganze Zahl"), [&] { return ::ganz(m_d, aus); });
    }
    QString fehler;

private:
    // Both kinds of value pass through here, so m_nummer counts them from 1, the discarded ones
    // included. The first tab's column count is value 19, after eight head values and ten tab
    // titles.
    bool wert(const QString &was, const QString &falsch, const std::function<bool()> &lesen)
    {
        ++m_nummer;
        // Asked before reading, because a failed read can itself leave the device at its end, and
        // the two cases get different messages. With three bytes left, a text fails at the peek
        // and is reported as cut off in the middle.
        const bool amEnde = m_d.atEnd();
        if (lesen())
            return true;
        if (amEnde)
            fehler = QString::fromUtf8("die Datei endet vor Wert %1 (%2)").arg(m_nummer).arg(was);
        else if (m_d.atEnd() || m_d.bytesAvailable() < 5) // not even a whole record head left
            fehler = QString::fromUtf8("die Datei endet mitten in Wert %1 (%2)").arg(m_nummer).arg(was);
        else
            fehler = QString::fromUtf8("Wert %1 (%2) ist %3").arg(m_nummer).arg(was, falsch);
        return false;
    }
    QIODevice &m_d;
    int m_nummer = 0;
};

} // namespace

// Each || chain stops at the first value that fails, so the message names that one and nothing
// after it is read. The order has to match ListenDefinitionSchreiben value for value: 8 head
// values, 10 titles, 10 tabs of 1 + 20 * 5 values and 4 closing ones, 1032 in all.
bool ListenDefinitionLesen(QIODevice &d, ListenDefinition &ziel, QString *fehler)
{
    DbmLeser r(d);
    const auto gescheitert = [&] {
        if (fehler)
            *fehler = r.fehler;
        return false;
    };
    ListenDefinition l;
    // The lock folder and the two reserve values are read only to keep the place in the order and
    // are then dropped, as is the second text of each column.
    QString sperrordner, frei;
    int gross = 0, multi = 0, rest = 0;
    if (!r.text(l.maskenname, QStringLiteral("Maskenname")) || !r.text(sperrordner, QStringLiteral("Sperrordner"))
        || !r.text(l.tabellenname, QStringLiteral("Tabellenname")) || !r.text(l.standardAbfrage, QStringLiteral("Standardabfrage"))
        || !r.text(l.fensterTitel, QStringLiteral("Fenstertitel")) || !r.ganz(l.druckFlag, QStringLiteral("Drucken"))
        || !r.ganz(l.doppeltPruefen, QString::fromUtf8("ID-Prüfung"))
        || !r.ganz(gross, QStringLiteral("Groß-/Kleinschreibung")))
        return gescheitert();
    l.grossKleinBeachten = gross != 0;
    for (int t = 0; t < 10; ++t)
        if (!r.text(l.reiter[t], QStringLiteral("Titel Reiter %1").arg(t + 1)))
            return gescheitert();
    for (int t = 0; t < 10; ++t) {
        int c = 0;
        if (!r.ganz(c, QStringLiteral("Spaltenzahl Reiter %1").arg(t + 1)))
            return gescheitert();
        // The count includes the index column, so 1 means a tab without data columns. It does not
        // shorten the file: 20 column records follow whatever the count says.
        l.spaltenAnzahl[t] = std::clamp(c, 1, kDbmSpaltenGrenze);
        l.spalten[t].resize(kDbmSpaltenGrenze - 1);
        for (int i = 0; i < l.spalten[t].size(); ++i) {
            ListenSpalte &s = l.spalten[t][i];
            const QString spalte = QStringLiteral("Reiter %1 Spalte %2 ").arg(t + 1).arg(i + 1);
            QString zweiter;
            int farbe = 0;
            if (!r.ganz(s.code, spalte + QStringLiteral("Feld")) || !r.text(s.kopf, spalte + QString::fromUtf8("Überschrift"))
                || !r.text(zweiter, spalte + QStringLiteral("Text")) || !r.ganz(s.breite, spalte + QStringLiteral("Breite"))
                || !r.ganz(farbe, spalte + QStringLiteral("Farbe")))
                return gescheitert();
            // A width of -5 becomes 0, one of 20000 becomes 10000; neither fails the file.
            s.breite = std::clamp(s.breite, 0, 10000);
            s.farbe = farbe;
        }
    }
    if (!r.ganz(multi, QStringLiteral("Datensatzsperren")) || !r.ganz(l.codepageModus, QStringLiteral("Zeichensatz"))
        || !r.text(frei, QStringLiteral("Reserve")) || !r.ganz(rest, QStringLiteral("Reserve")))
        return gescheitert();
    l.multiUserAktiv = multi != 0;
    // A mode outside 0 to 2 falls back to 0 instead of failing the file.
    if (l.codepageModus < 0 || l.codepageModus > 2)
        l.codepageModus = 0;
    // The only write to the caller's definition, reached after the last value has been read.
    ziel = l;
    return true;
}

ListenDefinition TubestockListenDefinitionStandard()
{
    struct Spalte {
        int feld;
        const char *kopf;
        int breite;
    };
    namespace F = TubestockFeld;
    // The percentages stand in columns 6, 8, 10 and 12 of the first tab, which the list
    // colours; the other tabs keep those columns free.
    const std::vector<Spalte> reiter[] = {
        {{F::Id, "#ID", 45}, {F::Bezeichnung, "Röhre", 110}, {F::Datum, "Datum", 75}, {F::Hersteller, "Herst.", 45},
         {F::Typ1, "T1", 25}, {F::System1, "Sys.1 %", 55}, {F::Typ1 + 1, "T2", 25}, {F::System1 + 1, "Sys.2 %", 55},
         {F::Typ1 + 2, "T3", 25}, {F::System1 + 2, "Sys.3 %", 55}, {F::Typ1 + 3, "T4", 25}, {F::System1 + 3, "Sys.4 %", 55},
         {F::Anzahl, "Anzahl", 50}, {F::Zustand, "Zust.", 40}, {F::Kategorie, "Kat.", 35}, {F::Kaufpreis, "Kaufpreis", 65},
         {F::Verkaufspreis, "Verkaufspreis", 75}, {F::Lagerort, "Lagerort", 80}, {F::Markiert, "markiert", 55},
         {F::ErhaltenVon, "erhalten von", 120}},
        {{F::Id, "#ID", 45}, {F::Bezeichnung, "Röhre", 110}, {F::Lagerort, "Lagerort", 90}, {F::Anzahl, "Anzahl", 50},
         {F::Zustand, "Zustand", 55}},
        {{F::Id, "#ID", 45}, {F::Bezeichnung, "Röhre", 110}, {F::Kaufpreis, "Kaufpreis", 70},
         {F::Verkaufspreis, "Verkaufspreis", 80}, {F::Anzahl, "Anzahl", 50}},
    };
    const char *const titel[] = {"Bestand", "Lager", "Preise"};
    ListenDefinition l;
    l.maskenname = kTubestockDbm;
    l.tabellenname = kTubestockTabelle;
    l.standardAbfrage = QStringLiteral("tubestock alle.dba");
    l.fensterTitel = QString::fromUtf8("Valdrix - Röhrenbestand");
    l.druckFlag = 1;
    l.doppeltPruefen = 1;
    l.multiUserAktiv = true;
    for (int t = 0; t < 10; ++t) {
        const std::vector<Spalte> keine;
        const std::vector<Spalte> &spalten = t < 3 ? reiter[t] : keine;
        if (t < 3)
            l.reiter[t] = QString::fromUtf8(titel[t]);
        // One more than the data columns, for the index column. The first tab has 20 and gives 21,
        // exactly kDbmSpaltenGrenze, so a further column there would land outside the resized list
        // below. The tabs without columns give 1.
        l.spaltenAnzahl[t] = int(spalten.size()) + 1;
        // Each tab gets 20 entries even when it uses fewer, the same shape the reader produces.
        l.spalten[t].resize(kDbmSpaltenGrenze - 1);
        for (std::size_t i = 0; i < spalten.size(); ++i)
            l.spalten[t][int(i)] = ListenSpalte{spalten[i].feld, QString::fromUtf8(spalten[i].kopf), spalten[i].breite, 0x00FFFFFF};
    }
    return l;
}

// Counterpart of ListenDefinitionLesen: a value added or moved here has to change there at the
// same place.
void ListenDefinitionSchreiben(QIODevice &d, const ListenDefinition &l)
{
    TextSpeichern(l.maskenname, d);
    TextSpeichern(QString(), d);
    TextSpeichern(l.tabellenname, d);
    TextSpeichern(l.standardAbfrage, d);
    TextSpeichern(l.fensterTitel, d);
    IntSpeichern(l.druckFlag, d);
    IntSpeichern(l.doppeltPruefen, d);
    IntSpeichern(l.grossKleinBeachten ? 1 : 0, d);
    for (const QString &r : l.reiter)
        TextSpeichern(r, d);
    for (int t = 0; t < 10; ++t) {
        IntSpeichern(l.spaltenAnzahl[t], d);
        for (int i = 0; i < kDbmSpaltenGrenze - 1; ++i) {
            // A tab holding fewer than 20 columns yields default ones here, so the number of
            // records in the file stays fixed.
            const ListenSpalte s = l.spalten[t].value(i);
            IntSpeichern(s.code, d);
            TextSpeichern(s.kopf, d);
            TextSpeichern(QString(), d);
            IntSpeichern(s.breite, d);
            IntSpeichern(s.farbe, d);
        }
    }
    IntSpeichern(l.multiUserAktiv ? 1 : 0, d);
    IntSpeichern(l.codepageModus, d);
    TextSpeichern(QString(), d);
    IntSpeichern(0, d);
}

// The result tells whether the file itself was read, so it is false even when the shipped
// definition has been applied. Until the end the state changes only in listenDatei, which takes
// the new name at once, whether or not the file opens.
bool DatenbankDbmLaden(const QString &name)
{
    RoehrenDbZustand &z = roehrenDb();
    z.tubestock.listenDatei = name;
    ListenDefinition l;
    bool gelesen = false;
    QString fehler;
    const QString pfad = Pfade::finden(name);
    // Two results are kept apart: the return value tells whether the file opened, gelesen whether
    // its contents made a whole definition.
    if (!TagDateiLesen(pfad, [&](QIODevice &d) { gelesen = ListenDefinitionLesen(d, l, &fehler); })) {
        Prompt::zeigen(QStringLiteral("Fehler: DatenbankDbmLaden finde ") + name + QStringLiteral(" nicht!"));
        return false;
    }
    if (!gelesen) {
        // One message that says what is wrong; the list itself still opens, so nothing
        // else has to report the missing table after it.
        const bool standard = QFileInfo(name).fileName().compare(kTubestockDbm, Qt::CaseInsensitive) == 0;
        Prompt::zeigen(QString::fromUtf8("Fehler: DatenbankDbmLaden: die Listendefinition '")
                       + QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath()) + QString::fromUtf8("' ist beschädigt: ")
                       + fehler
                       + (standard ? QString::fromUtf8(" - die Liste wird mit der Standard-Listendefinition geöffnet")
                                   : QString()));
        // The comparison above ignores folder and case, so "Daten/TUBESTOCK.DBM" counts as the
        // stock list too.
        if (!standard)
            return false;
        l = TubestockListenDefinitionStandard();
    }
    z.tubestock.definition = l;
    // Takes the place of the lock folder in the file, which the reader drops.
    z.sperrordner = bibliothek().globaleDatenOrdner;
    z.tabellenname = l.tabellenname;
    z.multiUserAktiv = l.multiUserAktiv;
    dbase().grossKlein = l.grossKleinBeachten ? 1 : 0;
    return gelesen;
}
