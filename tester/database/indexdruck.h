#pragma once
// The list prints of the table lists: the index list print (the records of the hit list
// with the columns of a list's page grid, page after page) and the stock summary's print
// (type rows in up to four blocks per page). Both fill the print grid of the invisible
// window TfrmDbaseIndexPrint (roehrenDb().indexDruckGrid; a grid of the call's own when
// the window does not exist) page by page and print it with GridDrucken on the program-wide
// printer component, after the printer set-up through the prompt.
#include "platform/stringgrid.h"

#include <QVector>

class ListenGrid;
struct Zusammenstellung;

// The print grid: one header row, column widths in pixels, rows 21 pixels high, Tahoma 8 pt.
class IndexDruckGrid : public MemoryGrid {
public:
    IndexDruckGrid() : MemoryGrid(1, 60, 0, 1) {}
    void setColCount(int n) override;
    int colWidth(int col) const override { return m_breiten.value(col, 64); }
    void setColWidth(int col, int breite);
    int rowHeight(int) const override { return 21; }
    QColor fixedColor() const override { return QColor(0xF0, 0xF0, 0xF0); }
    QFont gridFont() const override { return QFont(QStringLiteral("Tahoma"), 8); }
    // Every cell below the header row emptied.
    void datenLeeren();

private:
    QVector<int> m_breiten;
};

// Prints the hit list with the columns 1.. of the list's page grid under the title:
// 1 printed; 0 nothing printed since the printer component is printing another document
// or the document could not begin (the operator is told); -1 printer set-up cancelled.
int IndexListeDrucken(ListenGrid &ergebnis, const QString &titel);

// Prints the summary's type rows ("Röhrenbestandsliste"); the same results.
int ZusammenstellungDrucken(const Zusammenstellung &s);

// The page head of both prints: title left, date and page number right, an empty line.
void ListenSeitenkopf(const QString &titel, const QString &seitenText, int seite);

// True for paper of Letter height (above 270 and at most 288 mm with the margins).
bool LetterPapier();
