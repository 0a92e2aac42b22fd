/*
 * Adds change signals and cell colours to a grid kept in memory. Setters for the size, the fixed
 * counts and single cells compare with the old state and emit only when something differs, while
 * setRowCells() reports its row without comparing. Colours sit in a hash beside the texts under a
 * key made of row and column, so a change of size has to trim them too.
 */
#include "platform/modellgrid.h"

ModellGrid::ModellGrid(int cols, int rows, int fixedCols, int fixedRows, QObject *parent)
    : QObject(parent), MemoryGrid(cols, rows, fixedCols, fixedRows)
{
}

void ModellGrid::setColCount(int n)
{
    if (std::max(0, n) == colCount())
        return;
    MemoryGrid::setColCount(n);
    // Needs the new size, so it runs after the base call; it comes before the signal so that
    // receivers find no colours of removed cells.
    farbenKuerzen();
    emit formGeaendert();
}

void ModellGrid::setRowCount(int n)
{
    if (std::max(0, n) == rowCount())
        return;
    MemoryGrid::setRowCount(n);
    farbenKuerzen();
    emit formGeaendert();
}

void ModellGrid::setFixedCols(int n)
{
    if (n == fixedCols())
        return;
    MemoryGrid::setFixedCols(n);
    emit formGeaendert();
}

void ModellGrid::setFixedRows(int n)
{
    if (n == fixedRows())
        return;
    MemoryGrid::setFixedRows(n);
    emit formGeaendert();
}

void ModellGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return;
    const QString alt = cell(col, row);
    MemoryGrid::setCell(col, row, text);
    // A text written again unchanged is no change (the views need not draw it again).
    if (alt != text || alt.isNull() != text.isNull())
        emit zelleGeaendert(col, row);
}

void ModellGrid::setRowCells(int row, int col, const QString *texte, int n)
{
    if (row < 0 || row >= rowCount() || n <= 0)
        return;
    MemoryGrid::setRowCells(row, col, texte, n);
    emit zelleGeaendert(-1, row);
}

void ModellGrid::setCellColor(int col, int row, const QColor &farbe)
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return;
    const quint64 s = schluessel(col, row);
    // A cell without a colour yields an invalid QColor, so taking away a colour that was not there
    // emits nothing.
    const QColor alt = m_farben.value(s);
    if (farbe.isValid())
        m_farben.insert(s, farbe);
    else
        m_farben.remove(s);
    if (alt != farbe)
        emit zelleGeaendert(col, row);
}

QColor ModellGrid::cellColor(int col, int row) const
{
    return m_farben.value(schluessel(col, row));
}

void ModellGrid::uebernehmen(const StringGrid &quelle)
{
    const QSignalBlocker still(this);
    m_farben.clear();
    setColCount(0);
    setRowCount(0);
    setColCount(quelle.colCount());
    setRowCount(quelle.rowCount());
    setFixedCols(quelle.fixedCols());
    setFixedRows(quelle.fixedRows());
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < colCount(); ++c) {
            setCell(c, r, quelle.cell(c, r));
            const QColor f = quelle.cellColor(c, r);
            if (f.isValid())
                m_farben.insert(schluessel(c, r), f);
        }
    emit formGeaendert();
}

void ModellGrid::farbenKuerzen()
{
    for (auto it = m_farben.begin(); it != m_farben.end();) {
        // The low 32 bits hold the column, the high 32 the row: key 12884901890 is column 2, row
        // 3, and goes when only two columns are left.
        const int c = int(quint32(it.key()));
        const int r = int(it.key() >> 32);
        if (c >= colCount() || r >= rowCount())
            it = m_farben.erase(it);
        else
            ++it;
    }
}
