#include "platform/stringgrid.h"

#include <algorithm>

MemoryGrid::MemoryGrid(int cols, int rows, int fixedCols, int fixedRows)
    : m_cols(0), m_rows(0), m_fixedCols(fixedCols), m_fixedRows(fixedRows)
{
    setColCount(cols);
    setRowCount(rows);
}

void MemoryGrid::setColCount(int n)
{
    m_cols = std::max(0, n);
    m_cells.resize(m_cols);
    for (auto &spalte : m_cells)
        spalte.resize(m_rows);
}

void MemoryGrid::setRowCount(int n)
{
    m_rows = std::max(0, n);
    for (auto &spalte : m_cells)
        spalte.resize(m_rows);
}

QString MemoryGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return {};
    return m_cells[col][row];
}

void MemoryGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return;
    m_cells[col][row] = text;
}
