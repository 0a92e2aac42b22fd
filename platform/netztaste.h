#pragma once
// A power button: a latching switch drawn as a round key with the power sign and a
// lamp ring that lights while it is on (kind word "TVrPowerButton").
#include <QAbstractButton>

class Netztaste : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit Netztaste(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &t) { setText(t); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};
