#pragma once
// The evaluation chart's view: a Qt chart whose series are drawn into a cached layer, over
// an overlay that the window paints under them (selection band, mouse cross, markers).
// A change of the overlay repaints from the cache; only a change of the chart itself
// (series, axes, legend, size) draws the series again.
#include <QChartView>
#include <QPixmap>

#include <functional>

class AuswerteChartView : public QChartView {
    Q_OBJECT
public:
    explicit AuswerteChartView(QChart *chart, QWidget *parent = nullptr);

    // The overlay painter: called with the plot area in view pixels.
    std::function<void(QPainter &, const QRectF &)> unterlage;
    std::function<void(QMouseEvent *)> mausBewegt;
    std::function<void(QMouseEvent *)> mausGedrueckt;
    std::function<void(QMouseEvent *)> mausLosgelassen;
    std::function<void()> mausVerlassen;

    // The series layer must be drawn again at the next paint.
    void serienNeu();
    // How often the series layer was drawn (tests and the benchmark read it).
    int serienZeichnungen() const { return m_zeichnungen; }
    QRectF plotFlaeche() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QPixmap m_schicht;
    bool m_neu = true;
    bool m_zeichnet = false;
    int m_zeichnungen = 0;
};
