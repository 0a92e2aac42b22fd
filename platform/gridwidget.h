#pragma once
// The string grid of the windows: a QTableWidget whose cells are addressed as in the
// stored grid files, with the fixed (header) rows and columns counted in. Fixed cells are
// drawn like headers and cannot be edited; Qt's own headers stay hidden.
#include "platform/stringgrid.h"

#include <QTableWidget>

class ModellGrid;

class GridWidget : public QTableWidget, public StringGrid {
    Q_OBJECT
public:
    explicit GridWidget(QWidget *parent = nullptr, int cols = 5, int rows = 5, int fixedCols = 1, int fixedRows = 1);

    int colCount() const override { return columnCount(); }
    int rowCount() const override { return QTableWidget::rowCount(); }
    void setColCount(int n) override;
    void setRowCount(int n) override;
    int fixedCols() const override { return m_fixedCols; }
    int fixedRows() const override { return m_fixedRows; }
    void setFixedCols(int n) override;
    void setFixedRows(int n) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;

    // Background of one cell (the grids colour results as traffic lights).
    void setCellColor(int col, int row, const QColor &farbe);
    QColor cellColor(int col, int row) const override;
    int colWidth(int col) const override { return columnWidth(col); }
    int rowHeight(int row) const override { return QTableWidget::rowHeight(row); }
    QColor fixedColor() const override { return palette().button().color(); }
    QFont gridFont() const override { return font(); }

    // Shows the cells of modell from now on: the grid reads and writes its cells, size,
    // fixed rows and columns and colours there (an edit in a cell too) and draws what the
    // model says has changed. The widget's own items only draw the model.
    void modellZeigen(ModellGrid *modell);
    ModellGrid *modell() const { return m_modell; }

    // Fixes the height to every row plus the horizontal scroll bar, so no row lies behind
    // the bar (for grids of a few rows and many columns).
    void hoeheFuerAlleZeilen();

private:
    QTableWidgetItem *itemAt(int col, int row, bool anlegen);
    void fixeZellenGestalten();
    // The drawing of the model's text and colour into the items.
    void zellenTextSetzen(int col, int row, const QString &text);
    void modellZelleZeigen(int col, int row);
    void modellFormZeigen();

    ModellGrid *m_modell = nullptr; // cleared when the model goes
    bool m_zeichnet = false; // the items are being drawn from the model

    int m_fixedCols;
    int m_fixedRows;
};
