#pragma once
// The logic of the table lists (the tube-data list, and the stock and reference lists that
// derive from the same window base) that needs no window: column layout files, paging by
// keys, the texts of the searches, the comparison-tube query, deleting a record with its
// attachment folder, and the stock summary's table. The hit list and the first shown hit
// are the engine's (dbase(), common/dbase.h); the list's requests and record numbers are
// roehrenDb().
#include <QColor>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// Most columns a column layout may give (column 0 included), as the stock list's 21.
constexpr int kListenSpaltenGrenze = 21;
// Rows of a list page: the header row and 23 hits.
constexpr int kListenZeilen = 24;

// A column layout file: the column count N (column 0 included), per column 1..N-1 its
// column code, header and width, then the colour of the coloured columns (Windows value
// 0x00BBGGRR) and the first coloured column.
struct Spaltenlayout {
    int anzahl = 0;
    QVector<int> codes;     // [0] unused (the hit number column)
    QStringList kopf;       // [0] unused
    QVector<int> breiten;   // [0] unused
    qint32 farbe = 0;
    int ersteFarbige = 0;
    // The colour as Qt reads it.
    QColor qfarbe() const;
};

// Reads a whole layout; nothing (the grid keeps its columns) when the count is outside
// 1..kListenSpaltenGrenze or a record is missing or damaged.
std::optional<Spaltenlayout> SpaltenlayoutLesen(QIODevice &datei);
std::optional<Spaltenlayout> SpaltenlayoutLaden(const QString &pfad);
// Writes a layout as the readers take it (the tools and tests make the shipped files).
bool SpaltenlayoutSpeichern(const QString &pfad, const Spaltenlayout &layout);

// Paging keys of the page grid: the scroll position after the key with the selection on
// grid row zeile (rows: the grid's row count); the position stays in 0..maximum.
enum class ListenTaste { Hoch, Runter, BildHoch, BildRunter, Andere };
int ScrollPositionNachTaste(ListenTaste taste, int zeile, int zeilen, int position, int maximum);

// The name a barcode reader's line searches: the part before the first '#' when one
// stands after the first character, else the whole line.
QString BarcodeSuchtext(const QString &zeile);

// The search value of a header quick search: a text field's answer gets "*".
QString SchnellsucheWert(const QString &antwort, char feldtyp);

// Sets the query definition to the comparison tubes of t (the tube) and v (its comparison
// tube, may be empty): slots 1 to 27 emptied, rows 1, 3 (and 5), sort field 1 "NAME".
void VergleichsabfrageSetzen(const QString &roehre, const QString &vergleich);

// The attachment folder a record's designation maps to below the "Dokumente" folder of the
// program folder: the designation made safe for file names; empty when that is no single
// folder name there (empty, "." or "..").
QString AnlagenordnerName(const QString &bezeichnung);

enum class ListenLoeschung {
    Geloescht,
    Gesperrt,      // the record lock was refused (the lock routine said why)
    Veraltet,      // the record no longer holds the row's designation
    KeinTreffer,   // no such hit
};

// Deletes the record of hit h of the table open in engine instance 1: with the record
// locks on, its lock is taken first (refused: Gesperrt) and released after; nochDerSatz
// looks at the record read (a live one) and tells whether it is still the row's (else
// Veraltet). satz receives the record number.
ListenLoeschung TrefferGesperrtLoeschen(int treffer, const std::function<bool()> &nochDerSatz, int *satz = nullptr);

// Deletes the record of hit h of the table open in engine instance 1 when it still holds
// the designation the row shows: with the record locks on, its lock is taken first and
// released after. The attachment folder of the record's field 0 below "<programmordner>/
// Dokumente" is emptied of files and removed when empty, unless another live record maps
// to the same folder or the folder does not resolve to a folder directly below it.
ListenLoeschung TabellenSatzLoeschen(int treffer, const QString &zeilenBezeichnung, const QString &programmordner);

// Empties the attachment folder "name" below "<programmordner>/<basis>" (the tubes'
// "Dokumente", the stock's "tubestock_docs") of its files (its sub-folders stay) and
// removes it when it is empty then; false when it was left alone.
bool AnlagenordnerLeeren(const QString &programmordner, const QString &name, const QString &basis = QStringLiteral("Dokumente"));

// The stock summary: one row per run of consecutive hits with the same designation.
struct Zusammenstellung {
    QVector<QPair<QString, int>> zeilen; // designation, summed quantity
    qint64 gesamt = 0;
};
// Reads every hit of the table in engine instance 1: designation field, quantity field.
Zusammenstellung ZusammenstellungBerechnen(int bezeichnungFeld = 1, int anzahlFeld = 21);

// The folders the record locks of the lists and editors are written to, each once: the
// lock folder of the list definitions (the common data folder when none is set), the
// folder of the tables (the tube-data list's locks lie beside "Valdrix.dbf") and the
// program folder (the tester program's tube editor names its locks after "Valdrix.dbf"
// there). The clean-up at the end of the database program goes through all of them.
QStringList SperrdateiOrdner();
