#pragma once
// The graphic label: its layout values, the label file (".lab"), the print of one label on
// the printer component and the preview. The label editor's controls are the layout; the
// window copies them into EtikettWerte and passes its text-field grid (8 columns: text,
// pos x, pos y, font size, font name, bold, italic, underline "Y"/"N"; header row 0).
#include <QIODevice>
#include <QImage>
#include <QString>

class Drucker;
class StringGrid;

struct EtikettWerte {
    QString breite = QStringLiteral("40");
    QString hoehe = QStringLiteral("21");
    bool barcode = false;
    bool barcodeName = true;
    bool barcodeId = true;
    QString barcodeX = QStringLiteral("1");
    QString barcodeY = QStringLiteral("10");
    bool drehen = false;
    QString offsetX = QStringLiteral("0");
    QString offsetY = QStringLiteral("0");
    bool rahmen = false;
    QString hintergrund;
    QString rahmenAbstand = QStringLiteral("0");
};

// Columns and rows of the text-field grid (the header row included).
constexpr int kEtikettSpalten = 8;
constexpr int kEtikettZeilen = 31;
// The most columns and rows a label file may make of the grid.
constexpr int kEtikettGridGrenze = 256;

// Writes the fourteen values in file order; the grid block without its header row.
void EtikettDateiSchreiben(QIODevice &datei, const EtikettWerte &w, const StringGrid &grid);
// Reads them in the same order; a grid block naming more columns or rows enlarges the grid.
// Values past a damage read as empty texts or 0, as the tagged value readers give them;
// a grid block out of bounds leaves the grid as it was.
void EtikettDateiLesen(QIODevice &datei, EtikettWerte &w, StringGrid &grid);

// What a label measure (size, offset, position, frame inset in mm, font size in points)
// may be at most, either way: no label is larger.
constexpr int kEtikettMassGrenze = 1000;
// A layout number: leading blanks, sign and digits ("12,5" is 12, "x" is 0), held within
// kEtikettMassGrenze.
int EtikettMass(const QString &text);
// The measure lies within kEtikettMassGrenze (EtikettMass holds it there otherwise).
bool EtikettMassGueltig(const QString &text);
// The message for a measure beyond it, naming the field.
QString EtikettMassMeldung(const QString &feld);

// The barcode text: the tube name (VDESIGNATIONORIG) when name is set, then "#" and the
// ID (VID) when id is set.
QString EtikettBarcodeText(bool name, bool id);

// One label as one document on the printer (which must not be printing): background,
// barcode, frame, text fields through the label-variable substitution, in 0.1 mm units.
// Returns false when no document could be printed (the printer busy or not opening).
bool EtikettAufDrucker(Drucker &drucker, const EtikettWerte &w, const StringGrid &grid);

// The preview at dpi pixels per inch: the label size as the image, the sample barcode
// pictures "Barcodex2.bmp" / "Barcodexx.bmp" of the folder, the current row in red.
QImage EtikettVorschau(const EtikettWerte &w, const StringGrid &grid, int dpi, int aktuelleZeile,
                       const QString &musterOrdner);
