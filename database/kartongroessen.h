#pragma once
// The tube box print's data: the carton sizes table "ValdrixDBKartonGroesse.csv" (header
// row and ten rows of tick "J"/"N", running number, length, width/depth, remark; the grid
// CSV form with ','), the box picture chosen in this run, and the printed size of a box.
#include <QImage>
#include <QSize>
#include <QString>

class Drucker;
class StringGrid;

constexpr int kKartonSpalten = 5;
constexpr int kKartonZeilen = 11;
// Lines the table may hold; a larger file is no carton table.
constexpr int kKartonZeilenGrenze = 1000;

QString KartonTabellenDatei();
// Reads the table into the grid (header row included); false with the grid unchanged
// when the file cannot be read or is no carton table (fehler the reason).
bool KartonTabelleLaden(const QString &pfad, StringGrid &grid, QString *fehler = nullptr);
// The same from bytes.
bool KartonTabelleLesen(const QByteArray &daten, StringGrid &grid);
// Writes the whole grid whole or not at all.
bool KartonTabelleSpeichern(const QString &pfad, const StringGrid &grid, QString *fehler = nullptr);
// The tick of a row below the header: that row "J", all others "N".
void KartonAnkreuzen(StringGrid &grid, int zeile);
// The first ticked row below the header, -1 when none.
int KartonGewaehlteZeile(const StringGrid &grid);
// Printed width and height in mm of the row: length x 2.18 and width/depth x 5.5, cut.
QSize KartonDruckgroesse(const StringGrid &grid, int zeile);

// The box picture of the run: empty at start, kept until the end.
struct Kartonbild {
    QImage bild;
    QString datei;
};
Kartonbild &kartonbild();
void kartonbildZuruecksetzen();

// The box print: the picture file at (0, 0) in the size of the ticked carton, margins
// 5 mm, on the printer (its margins set back afterwards). 0 printed; 1 no picture; 2 no
// ticked row; 3 the printer busy or not opening.
int KartonDrucken(Drucker &drucker, const StringGrid &grid);
