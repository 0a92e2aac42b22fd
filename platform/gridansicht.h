#pragma once
// A string grid of the windows for long lists: the cells live in a MemoryGrid that the
// view reads through a model (or in another StringGrid handed over whole), so a list of thousands of rows is filled by handing over a
// grid in memory instead of one table item per cell. It shows and is operated as a
// GridWidget does: Qt's headers hidden, rows 20 pixels high, fixed cells drawn like
// headers and not selectable, data cells selectable; a double click reports its cell.
#include "platform/stringgrid.h"

#include <QTableView>

#include <memory>

class GridAnsicht : public QTableView, public StringGrid {
    Q_OBJECT
public:
    explicit GridAnsicht(QWidget *parent = nullptr, int cols = 5, int rows = 5, int fixedCols = 1, int fixedRows = 1);

    int colCount() const override;
    int rowCount() const override;
    void setColCount(int n) override;
    void setRowCount(int n) override;
    int fixedCols() const override;
    int fixedRows() const override;
    void setFixedCols(int n) override;
    void setFixedRows(int n) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    void setRowCells(int row, int col, const QString *texte, int n) override;

    // The grid takes the cells, size and fixed rows and columns of daten whole; the
    // current cell and the selection are cleared.
    void uebernehmen(MemoryGrid &&daten);
    // The same for cells kept in another form (a list kept as its file's bytes).
    void uebernehmen(std::unique_ptr<StringGrid> daten);
    // The cells the view shows.
    StringGrid &zellen();
    const StringGrid &zellen() const;

    int columnCount() const { return colCount(); }
    // -1 when there is no current cell.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

    int colWidth(int col) const override { return columnWidth(col); }
    int rowHeight(int row) const override { return QTableView::rowHeight(row); }
    QColor fixedColor() const override { return palette().button().color(); }
    QFont gridFont() const override { return font(); }

signals:
    void cellDoubleClicked(int row, int column);

private:
    class Modell;
    Modell *m_modell;
};
