#pragma once
// Prints a print form as one page of a tube protocol on the program-wide printer
// component: every object row with the current tube's data, then the page header (tube
// name and protocol title), the logo and the footer. The caller begins and ends the
// document and its pages.
#include "platform/stringgrid.h"

#include <QColor>
#include <QHash>
#include <QVector>

class Druckformular;

// A hidden grid of the printing: cells, column widths and cell colours as the grid print
// reads them.
class DruckGrid : public MemoryGrid {
public:
    DruckGrid(int spalten, int zeilen) : MemoryGrid(spalten, zeilen, 1, 1) {}
    int colWidth(int col) const override { return m_breiten.value(col, 64); }
    void setColWidth(int col, int breite)
    {
        if (col >= m_breiten.size())
            m_breiten.resize(col + 1, 64);
        m_breiten[col] = breite;
    }
    QColor cellColor(int col, int row) const override { return m_farben.value(schluessel(col, row)); }
    void setCellColor(int col, int row, const QColor &farbe) { m_farben.insert(schluessel(col, row), farbe); }

private:
    static quint64 schluessel(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    QVector<int> m_breiten;
    QHash<quint64, QColor> m_farben;
};

// The page of the form; the program-wide current system and curve kind keep what the
// curve objects set.
void FormularDruckenExecute(const Druckformular &formular);
// One page of a print job: the form file is loaded and printed; a file that cannot be
// loaded whole leaves the page empty (and is reported by the load). False then.
bool DruckformularSeiteDrucken(const QString &pfad);
