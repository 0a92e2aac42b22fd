#pragma once
// A round signal lamp: lit in its colour or dark, with an optional caption beside it
// (kind word "TVrLed" for the language loader).
#include <QColor>
#include <QWidget>

class LedAnzeige : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(QColor farbe READ farbe WRITE setFarbe)
public:
    explicit LedAnzeige(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    bool active() const { return m_active; }
    void setActive(bool an);
    QColor farbe() const { return m_farbe; }
    void setFarbe(const QColor &f);
    // The colour the lamp shows now: its colour when lit, a dark shade otherwise.
    QColor sichtbareFarbe() const;

    QSize sizeHint() const override;
    // The lamp and the whole caption: a layout never cuts the caption.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    bool m_active = false;
    QColor m_farbe = Qt::green;
};
