#pragma once
// Program-wide state of the protocol printing: the print form the designer holds, the
// current print form path, and what the print dialog hands to the printing (its barcode
// boxes).
#include "platform/stringgrid.h"
#include "tester/printing/druckformular.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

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


struct DruckenZustand {
    // The print form being edited or printed (the designer shows it).
    Druckformular formular;
    // Full path of the print form file the load and save read or write.
    QString druckformularPfad;
    // The print dialog's boxes "chkBarcodeRNameGesucht" and "chkBarcodeID".
    bool barcodeRNameGesucht = true;
    bool barcodeID = true;
    // The print dialog's table font size box (the designer's test print reads it).
    QString schriftgroesseTabellen = QStringLiteral("8");
    // The hidden results grid: it keeps the column count a "results" object gave it for
    // the "results_1system" and "results_2systems" objects after it.
    DruckGrid grdDruckEmission{4, 21};
};

DruckenZustand &drucken();
void druckenZuruecksetzen();
