#pragma once
// A text banner that scrolls its caption from right to left while it is active (kind
// word "TVrScrollText" for the language loader), 2 pixels every 40 ms. The scrolling is
// only a display animation; it never waits. It runs for the whole test mode, so a step
// costs little: the text is laid out and drawn once into a picture, and a step moves the
// pixels already on the screen and paints only the strip that comes in.
#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class Lauftext : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(QColor textFarbe READ textFarbe WRITE setTextFarbe)
public:
    explicit Lauftext(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    bool active() const { return m_timer.isActive(); }
    void setActive(bool an);
    QColor textFarbe() const { return m_textFarbe; }
    void setTextFarbe(const QColor &f);
    // Left edge of the text in pixels; moves by one step per tick.
    int versatz() const { return m_versatz; }
    // Moves the text one step on (the timer calls it; tests call it directly).
    void schritt();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    static constexpr int kSchritt = 2; // pixels per tick
    int textBreite() const;
    // The text is drawn through its picture: a plain opaque background fills the banner.
    bool bildGilt() const;
    // A step may move the pixels on the screen instead of painting the banner again.
    bool verschiebbar() const;
    void bildVerwerfen();
    // Draws the text as the banner shows it at the left edge x into p.
    void textMalen(QPainter &p, int x) const;

    QString m_caption;
    QColor m_textFarbe = Qt::red;
    int m_versatz = 0;
    QTimer m_timer;
    mutable int m_textBreite = -1; // of the caption in the widget's font; -1 not yet measured
    QPixmap m_bild;                // the text on the background, with a margin on both sides
};
