#pragma once
// A rotary switch: a knob with a pointer over a ring of positions, each with a label.
// A click steps to the next position (wrapping round), the wheel steps either way
// (kind word "TVrRotarySwitch").
#include <QStringList>
#include <QWidget>

class Drehschalter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexGeaendert)
public:
    explicit Drehschalter(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    // One label per position; the position is kept when it still exists.
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    int index() const { return m_index; }
    void setIndex(int i);

    QSize sizeHint() const override { return {90, 90}; }

signals:
    void indexGeaendert(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    QString m_caption;
    QStringList m_items;
    int m_index = 0;
};
