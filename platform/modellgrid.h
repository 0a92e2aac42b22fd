#pragma once
// A string grid held in memory that says what changed: the tables of a model that windows
// show through grid views (GridWidget::modellZeigen). It keeps the cells' own colours
// beside their texts, as the results' traffic lights need them without a window.
#include "platform/stringgrid.h"

#include <QHash>
#include <QObject>

class ModellGrid : public QObject, public MemoryGrid {
    Q_OBJECT
public:
    explicit ModellGrid(int cols = 5, int rows = 5, int fixedCols = 1, int fixedRows = 1, QObject *parent = nullptr);

    void setColCount(int n) override;
    void setRowCount(int n) override;
    void setFixedCols(int n) override;
    void setFixedRows(int n) override;
    void setCell(int col, int row, const QString &text) override;
    void setRowCells(int row, int col, const QString *texte, int n) override;

    // The colour of a cell of its own; an invalid colour takes it away. Cells outside the
    // grid ignore it.
    void setCellColor(int col, int row, const QColor &farbe);
    QColor cellColor(int col, int row) const override;

    // Size, fixed rows and columns, texts and colours of quelle; one change.
    void uebernehmen(const StringGrid &quelle);

signals:
    // A cell's text or colour changed; col -1: cells of the whole row.
    void zelleGeaendert(int col, int row);
    // The size or the fixed rows and columns changed (cells that stay keep their place).
    void formGeaendert();

private:
    static quint64 schluessel(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void farbenKuerzen();

    QHash<quint64, QColor> m_farben;
};
