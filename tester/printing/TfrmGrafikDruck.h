#pragma once
// The invisible window whose chart prints the characteristic curves of one system: the
// curves are copied into it (KennlinieUebertragenExecute), so every printed curve has the
// same size and look, and it is saved as a picture for the page.
#include <QDialog>

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

class TfrmGrafikDruck : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmGrafikDruck(QWidget *parent = nullptr);

    QChartView *grdGrafikDruck = nullptr;
    QChart *chart() const;
    QValueAxis *achseLinks() const { return m_links; }
    QValueAxis *achseUnten() const { return m_unten; }
    // LineSeriesA1..A3 (anode currents) and LineSeriesG1..G3 (screen-grid currents).
    QLineSeries *serieA(int kurve) const { return m_a[kurve - 1]; }
    QLineSeries *serieG(int kurve) const { return m_g[kurve - 1]; }

    // The chart's size in pixels (the printing sizes it per object).
    void chartGroesseSetzen(int breite, int hoehe);
    QSize chartGroesse() const;
    // The chart as a Windows bitmap file; false when it cannot be written.
    bool bildSpeichern(const QString &datei);
    QImage bild();

    // Moves every legend entry 41 pixels to the right of the plot area's left edge.
    void grdGrafikDruckGetLegendPos();

private:
    QValueAxis *m_links = nullptr;
    QValueAxis *m_unten = nullptr;
    QLineSeries *m_a[3] = {};
    QLineSeries *m_g[3] = {};
};

// The print dialog's curve transfer: fills the hidden chart with the curves of the
// current system and the current curve kind (0 grid curves, else output curves) from the
// curve set and the titles from the main window's tube-data grid.
void KennlinieUebertragenExecute();
