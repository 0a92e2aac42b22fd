#pragma once
// The numbered message texts every program uses for what it tells the operator, the
// word replacement table for texts that come from data, and the language state that goes
// with them. Entry n is "message text n"; the language file may replace any entry.
#include <QString>
#include <QVector>

constexpr int kMeldungstexteAnzahl = 1200;
// The client set-up tool keeps a smaller table and has defaults for 0 to 963 only.
constexpr int kMeldungstexteAnzahlClient = 1000;
constexpr int kLetzterStandardtextClient = 963;
// Word replacement table: pair p is source word p and target word kWortpaare + p.
constexpr int kWortpaare = 200;
// The name of the language file that stands for the built-in German texts.
inline QString deutschSprachdatei() { return QStringLiteral("deutsch.lng"); }
// The tips page whose address follows "Online Hilfe " in message text 872, until the
// installation sets its own.
inline QString standardTippsAdresse() { return QStringLiteral("https://www.valdrix.de/Tipps"); }

// Program-wide state of the texts. Reset with texteZuruecksetzen().
struct TexteZustand {
    QVector<QString> meldungstexte = QVector<QString>(kMeldungstexteAnzahl);
    QVector<QString> wortpaare = QVector<QString>(2 * kWortpaare);
    // Name of the chosen language file as read from "sprache.spr" (empty until then).
    QString sprachdatei;
    // Set while the language dialog is shown because no language was chosen yet.
    bool sprachwahlErststart = false;
    // Address of the tips page (a setting of the installation).
    QString tippsAdresse = standardTippsAdresse();
    // The title a "TForm" record of the language file puts before its text.
    QString programmtitel;
};

TexteZustand &texte();
// Back to the start values: empty tables, no language, the tester program's title.
void texteZuruecksetzen();
// The client set-up tool's form of the table: 1000 entries, defaults for 0 to 963.
void texteFuerClientEinrichten();

// The text of entry n (empty for numbers outside the table).
QString Meldungstext(int n);
// Sets entry n (the language loader's write); numbers outside the table are ignored.
void MeldungstextSetzen(int n, const QString &text);
// Fills the built-in German defaults (entries without a default are left as they are).
void StandardTexteSetzen();

// Sets pair p (0..199) of the word replacement table; other numbers are ignored.
void WortpaarSetzen(int p, const QString &quelle, const QString &ziel);
// The text with every pair applied, pair 0 first (case-sensitive, left to right,
// non-overlapping; a pair never sees what it inserted itself).
QString TexteUebersetzen(const QString &text);
// True when a language other than the built-in German is chosen: then the callers of
// TexteUebersetzen translate.
bool FremdspracheGewaehlt();
