#pragma once
// Pictures, string grids, memo lines and raw printer data on the program-wide printer
// component, on top of the print layout. Positions and sizes in layout units (mm)
// unless said otherwise.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;
class StringGrid;

// Picture file by the last letter of its name: 'g' JPEG, 'p' Windows bitmap. A height of
// 0 follows the aspect ratio; a negative height -h follows it but stays at most h.
// 1 printed; -1 type not recognised or picture empty; -2 conversion failure; -4 printing
// failure.
int lbild(int x, int y, int breite, int hoehe, const QString &datei);
// As lbild, but a negative height fits the picture into the box; 0 printed, -2 type not
// recognised, -1 picture not loaded.
int lbild2(int x, int y, int breite, int hoehe, const QString &datei);
// The picture stretched into a rectangle given in device units (0.1 mm), for pictures
// whose size must be exact (a barcode's modules); 1 printed, -1 not loaded.
// A picture of lbild, lbild2 or lbildPixel that reaches past the printable area is cut
// there and logged (DruckHinweis); lbild and lbild2 shrink one that would reach below the
// content's lowest line (DruckZustand::unterkante), and log it.
int lbildPixel(int x, int y, int breite, int hoehe, const QString &datei);

// The grid as a ruled table at (x, y), width wide; the printed height in layout units.
int GridDrucken(int x, int y, int breite, const StringGrid &grid);

// Every line, each followed by a new line; 0.
int MemoDrucken(const QStringList &zeilen);
int MemoDrucken(const QPlainTextEdit &memo);

// Printer-language data to a printer untouched: 1 when it took every byte, else 0.
int RawDrucken(const QString &drucker, const QByteArray &daten, int anzahl, const QString &dokumentname);
// The text's Windows-1252 bytes through RawDrucken.
bool RawTextDrucken(const QString &drucker, const QString &text, const QString &dokumentname);

// A rectangle of the window (window pixels) as a Windows bitmap file; 0.
int BildschirmbereichSpeichern(QWidget &fenster, int x, int y, int breite, int hoehe, const QString &datei);
