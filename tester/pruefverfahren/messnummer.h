#pragma once
// The measurement number and what hangs on it without a window: the leading whole number
// of a text, the lowest emission percentage of the used systems, the default name of a
// measured-data file, the values a stock record takes from the result grid, the short
// type of a system and the file of one ID in the protocol import folder.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

class StringGrid;

// The leading whole number of a text: leading blanks skipped, digits up to the first other
// character; 0 without digits.
qint32 FuehrendeGanzzahl(const QString &text);
// The leading whole number as the C library reads one: leading white space, a sign and the
// digits up to the first other character; 0 without digits.
qint32 FuehrendeZahlMitVorzeichen(const QString &text);
// The highest measurement number the ".rmd" files of a folder carry in their names
// ("_#<number>" before "_" or the extension); -1 when none does.
qint32 HoechsteMessnummer(const QString &ordner);
// The first ".rmd" file of a folder as the folder lists it (hidden and system files too);
// empty when there is none.
QString ErsteMessdatei(const QString &ordner);

// The lowest number in row 4 of the result grid over column 1 and over columns 2 and 3
// whose system type (row 1 of the tube data grid) is not "-". Only cells that hold a number
// count; none when no such cell holds one (an empty or "-" cell is no 0 %).
std::optional<double> SchlechtesteEmission(const StringGrid &emission, const StringGrid &roehrenDaten);
// The same as the text of the file name and the batch message: the number in general form;
// an empty text when there is none.
QString SchlechtesteEmissionProzent(const StringGrid &emission, const StringGrid &roehrenDaten);

// The parts of a measured-data file name.
struct DateinameTeile {
    QString roehre;           // the tube search field
    QString id;               // the results' ID edit
    bool mitId = true;        // "ID#_"
    bool mitProzent = false;  // "%System1_"
    QString prozent;          // the lowest emission percentage as text
    bool mitDatum = false;    // "Datum_"
    QDate datum;
    bool mitZeit = false;     // "Zeit_"
    QTime zeit;
    QString text;             // free text, appended when not empty
};
// Name without folder and extension; characters no file name may hold become "_".
QString MessdatenDateiname(const DateinameTeile &t);

// A percentage cell as a stock record stores it: its leading whole number (an empty cell
// 0), at most 999.
qint32 BestandsProzent(const QString &zelle);

// The short type of a system type: column 0 of the first row (from row 0) whose column-1
// text occurs in the type exactly as written; empty when none does. An empty column-1
// text never matches.
QString BestandsTypKurz(const StringGrid &roehrenart, const QString &systemart);

// The picture name of a tube name: the part before the first blank (when one stands at
// the second character or later), every "/" turned into "_".
QString BestandsBildName(const QString &roehrenname);

// The first file (as the folder lists it) of ID n in the import folder: a name of the
// form "*#<n>_*.rmd". Only plain names inside the folder are returned; empty when none.
QString ImportDateiFinden(const QString &ordner, qint64 n);
