#pragma once
// The curve CSV file ("..._Valdrix.csv"): everything the evaluation chart shows, as
// ';'-separated Windows-1252 lines with CR LF, never quoted, and a checksum over the part
// above the "scale:" line. The writer and the reader are plain functions over
// KurvenCsvInhalt; the reader refuses a file whose sections are missing, whose counts do
// not fit the lines that follow, or whose checksum differs, before anything is taken over.
#include "tester/curves/auswertechart.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace KurvenCsv {
// The checksum multiplier: stored value = byte sum of the covered fields x this, mod 2^32.
constexpr quint32 kPruefsummenFaktor = 2654435761u; // 0x9E3779B1
constexpr int kZeichnenSpalten = 8;
constexpr int kZeichnenGrenze = 10000; // annotation rows a file may announce
} // namespace KurvenCsv

struct KurvenCsvInhalt {
    QString datum, zeit;   // line 1 (dd.mm.yyyy, hh:mm:ss)
    QString version;
    QString roehre;        // the data tube name
    QString ueberschrift;
    QStringList bemerkungen;
    QString id;            // text of the measurement-number edit
    struct Kurve {
        QString titel = QStringLiteral(" ");
        QList<QPointF> punkte;
    } kurven[Auswertung::kSerien];
    double linksMax = 0.0, untenMin = 0.0, untenMax = 0.0;
    bool autoSkala = false;
    double referenzBreite = 0.0, referenzHoehe = 0.0;
    int aktuelleMarkierung = -1;
    Markierung markierungen[Auswertung::kMarkierungen];
    // The annotation table: every row (heading row first, the empty last row too), 8 cells.
    QList<QStringList> zeichnen;
};

// A number field of the file: '.' and ',' both count as the decimal point; what is no
// number reads as 0.
double KurvenCsvZahlLesen(const QString &text);

// Numbers are written by ZahlAllgemein (up to 15 significant digits, the program's
// decimal separator, never grouped).
// Writes the whole file; false when a write failed. The running CSV checksum of the
// common library is used as the writer's sum.
bool KurvenCsvSchreiben(const KurvenCsvInhalt &inhalt, QIODevice &datei);

// The cells of a file: one row per line (CR LF, LF or CR), one cell per ';' field.
QList<QList<QByteArray>> KurvenCsvZellen(const QByteArray &datei);

struct KurvenCsvErgebnis {
    // 0 accepted; else the number of the message text (849..858), or -1 with abschnitt
    // naming the section whose counts or numbers do not fit.
    int fehler = 0;
    QString abschnitt;
    KurvenCsvInhalt inhalt;
    int anzahl[Auswertung::kSerien] = {}; // point counts of the source curves
};

// Verifies the cells and reads everything the re-import takes over.
KurvenCsvErgebnis KurvenCsvPruefen(const QList<QList<QByteArray>> &zellen);
// The message of a refusal.
QString KurvenCsvFehlerText(const KurvenCsvErgebnis &e);

// The export file name for a heading and measurement number: heading, "_#" and the number
// when there is one, "_Valdrix.csv".
QString KurvenCsvDateiname(const QString &ueberschrift, const QString &nummer);
