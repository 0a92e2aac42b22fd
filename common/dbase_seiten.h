#pragma once
// Result grid pages of the list windows and the link lookups through .vkn files.
// A page shows the hits of the last query (common/dbase_abfrage.h) from the first shown
// hit on (dbase().ersterTreffer); each column has a column code:
//   0..998 a field of the record, 999 nothing, 1000..9999 the link file "<code>.vkn",
//   10000 and above a picture (folder digit, type digit 1 ".jpg" 2 ".bmp", field number).
#include <QString>
#include <QVector>

#include <functional>

class StringGrid;

// What a page needs of the list grid beyond its cells.
class ListenGrid {
public:
    virtual ~ListenGrid() = default;
    virtual StringGrid &zellen() = 0;
    virtual int spaltenCode(int spalte) const = 0;
    // Shows the picture file in the cell; an empty name removes the picture.
    virtual void bildSetzen(int spalte, int zeile, const QString &datei) = 0;
};

// A ListenGrid over any StringGrid with the codes in a list; pictures are remembered by
// cell (what a test or a window without pictures needs).
class EinfachesListenGrid : public ListenGrid {
public:
    EinfachesListenGrid(StringGrid &grid, QVector<int> codes) : m_grid(grid), m_codes(std::move(codes)) {}
    StringGrid &zellen() override { return m_grid; }
    int spaltenCode(int spalte) const override { return m_codes.value(spalte, 999); }
    void bildSetzen(int spalte, int zeile, const QString &datei) override;
    QString bild(int spalte, int zeile) const;

private:
    StringGrid &m_grid;
    QVector<int> m_codes;
    QVector<QVector<QString>> m_bilder;
};

// The values a scroll bar takes from the hit list and the grid.
struct ScrollbarWerte {
    int minimum = 0;
    int maximum = 0;
    int grosserSchritt = 0;
    int position = 0;
};

int dbase_gridseitefuellen(ListenGrid &grid);
// The same with the text of the columns with code 999 for the current record (the
// database program's picture marker); the edition above leaves those cells untouched.
int dbase_gridseitefuellen(ListenGrid &grid, const std::function<QString()> &spalte999);
ScrollbarWerte dbase_scrollbarwerte(const StringGrid &grid);
// The text of that column for the current record of instance 1.
QString dbase_verknuepfungholen(int spalte, ListenGrid &grid);
// The same by column code.
QString dbase_verknuepfungholenCode(int code);
// The same with the text of code 999 (empty in the edition above).
QString dbase_verknuepfungholenCode(int code, const std::function<QString()> &spalte999);
QString VerknuepfungAufloesen(const QString &tabelle, int ergebnisFeld, int schluesselFeld, const QString &wert);
// 1 the record fulfils the criterion; -2 it does not; -1 it cannot be read.
int dbase2_satzpruefen(int feld, QChar op, QString &wert, quint32 satz);
int dbase2_vergleich(int feld, QString &wert);

class QScrollBar;
// Sets the scroll bar to the hit list (dbase_scrollbarwerte).
void dbase_scrollbarsetzen(QScrollBar &scrollbar, const StringGrid &grid);
