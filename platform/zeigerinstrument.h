#pragma once
// Needle instrument: a round scale from minimum to maximum with coloured bands, tick
// marks and a caption, and a needle at the current position. It stands for the meter
// controls the windows are designed with (kind word "TVrMeter" for the language loader).
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QPainter;

class ZeigerInstrument : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double position READ position WRITE setPosition)
    Q_PROPERTY(QColor farbe READ farbe WRITE setFarbe)
    Q_PROPERTY(int ticks READ ticks WRITE setTicks)
    Q_PROPERTY(int skalenTexte READ skalenTexte WRITE setSkalenTexte)
public:
    // A coloured stretch of the scale: its share of the whole scale in percent.
    struct Band {
        int prozent = 0;
        QColor farbe;
    };

    explicit ZeigerInstrument(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    double minValue() const { return m_min; }
    void setMinValue(double v);
    double maxValue() const { return m_max; }
    void setMaxValue(double v);
    // The value the needle shows; values outside the scale put the needle at its end.
    double position() const { return m_position; }
    void setPosition(double v);
    QColor farbe() const { return m_farbe; }
    void setFarbe(const QColor &f);
    int ticks() const { return m_ticks; }
    void setTicks(int n);
    int skalenTexte() const { return m_skalenTexte; }
    void setSkalenTexte(int n);
    // The bands from the start of the scale; what they leave free is drawn in the last
    // band's colour when restFarbe is valid, else left plain.
    void setBaender(const QList<Band> &baender, const QColor &restFarbe = {});
    QList<Band> baender() const { return m_baender; }

    // Share of the scale the needle stands at, 0..1 (for tests and painting).
    double zeigerAnteil() const;

    // The scale figures as they are painted: each text in the rectangle it takes, inside
    // the instrument and over no other. Figures use the decimal separator of the locale;
    // where all of them would crowd, every second one is left out (the ends stay).
    struct Skalentext {
        QRectF platz;
        QString text;
    };
    QList<Skalentext> skalenTexteGesetzt() const;

    // Follows the font, so a scaled window shrinks its instruments too.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QString m_caption;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_position = 0.0;
    QColor m_farbe{254, 252, 216};
    int m_ticks = 11;
    int m_skalenTexte = 3;
    QList<Band> m_baender;
    QColor m_restFarbe;
    // Everything but the needle, drawn at the widget's size; null when it must be drawn again.
    void skalaMalen(QPainter &p) const;
    void skalaVerwerfen();
    QPixmap m_skala;
};
