#pragma once
// The print form: the layout of one printed page of a tube protocol (paper format, three
// margin texts and an object table of 40 rows), and its file (".pfo"), a tagged value file
// of the paper index ('i'), the three margin texts ('S') and the object table as a grid
// block without fixed cells (0, 11, 1, 41, then the 440 cells column by column).
#include "platform/stringgrid.h"

#include <QColor>
#include <QImage>
#include <QString>

class QIODevice;

namespace Formular {
constexpr int kSpalten = 11;
constexpr int kZeilen = 41; // the header row and 40 object rows
// Columns of the object table.
constexpr int kArt = 0, kX = 1, kY = 2, kBreite = 3, kHoehe = 4, kFarbeP = 5, kFarbeE = 6, kSchrift = 7,
              kWeite = 8, kHoeheBild = 9, kStil = 10;
// The paper formats: width and height in mm (an index outside 0-2 takes A4).
struct Papier {
    int breite;
    int hoehe;
};
Papier papier(int index);
// The whole number a cell holds (0 when it holds none), cut toward zero and bounded so a
// damaged cell never makes a size beyond reason.
int zahl(const QString &text);
// A Windows colour value 0x00BBGGRR as a colour.
QColor windowsFarbe(qint64 wert);
// The colour a cell's number names (a damaged number is black).
QColor farbeAusText(const QString &text);
} // namespace Formular

class Druckformular {
public:
    Druckformular();

    int papierformat = 0;
    QString randLinks = QStringLiteral("10");
    QString randOben = QStringLiteral("10");
    QString randUnten = QStringLiteral("0");
    MemoryGrid objekte;

    // How the object table shows columns 5 and 6 of each row (after a load).
    QColor anzeigeFarbe[2][Formular::kZeilen];
    // The preview pictures of the kinds "picture_1" and "picture_2".
    QImage vorschauBild1, vorschauBild2;

    QString zelle(int spalte, int zeile) const { return objekte.cell(spalte, zeile); }
    // Back to a new, empty form (the previews stay).
    void leeren();
    // Load steps after the records were read: the colours of columns 5 and 6 and the
    // preview pictures from the common data folder.
    void anzeigeVorbereiten(const QString &gemeinsamerDatenordner);
};

// The records of the file.
void DruckformularSchreiben(const Druckformular &formular, QIODevice &datei);
// Reads a whole file into a new form; false (formular unchanged) when the bytes are no
// complete print form.
bool DruckformularLesen(const QByteArray &daten, Druckformular &formular);

// Writes the form to the path, whole or not at all; a failure is logged ("error: cannot
// save file '...', write protected?") and followed by a 2-second wait.
bool DruckformularSpeichernExecute(const Druckformular &formular, const QString &pfad);
// Reads the file at the path into the form and prepares it for display. A file that
// cannot be read or is not complete leaves the form as it was, logs message 949 with the
// path and waits 2 seconds; false then.
bool DruckformularLadenExecute(Druckformular &formular, const QString &pfad);
