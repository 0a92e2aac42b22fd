#pragma once
// An arrow pointing up, down, left or right, filled in its colour (kind word "TVrArrow").
#include <QColor>
#include <QPolygonF>
#include <QWidget>

class Pfeil : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor farbe READ farbe WRITE setFarbe)
public:
    enum class Richtung { Hoch, Runter, Links, Rechts };

    explicit Pfeil(QWidget *parent = nullptr, Richtung richtung = Richtung::Hoch);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    QColor farbe() const { return m_farbe; }
    void setFarbe(const QColor &f);
    Richtung richtung() const { return m_richtung; }
    void setRichtung(Richtung r);

    // The outline of the arrow in a rectangle (painting and tests).
    static QPolygonF umriss(const QRectF &r, Richtung richtung);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    QColor m_farbe = Qt::red;
    Richtung m_richtung;
};
