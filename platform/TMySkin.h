#pragma once
// Shaped window: a picture control that gives the window it lies on the outline of its
// picture. Every pixel near the transparent colour becomes a hole in the window (window
// mask), and the whole window can be made partly transparent (window opacity).
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QRegion>

// The region of the non-transparent pixels of bild: a pixel is transparent when each of
// its red, green and blue values lies within toleranz of the same channel of
// transparent (clamped to 0..255). Built from one rectangle per run of a line.
QRegion RegionAusBild(const QImage &bild, QColor transparent, int toleranz = 10);

class TMySkin : public QLabel {
    Q_OBJECT
public:
    // Creates the control on fenster (may be null; SetParent places it later).
    explicit TMySkin(QWidget *fenster = nullptr);

    // Places the control on a window. Refused with a message (and the parent left as it
    // was) when the parent is no window or already holds another TMySkin; empty on success.
    QString SetParent(QWidget *fenster);

    // The picture; a change runs SkinUpdate.
    void setBild(const QImage &bild);
    QImage bild() const { return m_bild; }

    QColor TransparentColor() const { return m_transparent; }
    void setTransparentColor(QColor c) { m_transparent = c; }

    // Opacity of the whole window, 0 to 255 (255 opaque); values are clamped.
    int Transparence() const { return m_transparence; }
    void SetTransparence(int wert);

    // Region from the picture, then window mask and opacity.
    void SkinUpdate();
    void EnableRegion();
    // Removes the window mask and forgets the region.
    void DisableRegion();

    // The region last built (window coordinates of the form); empty before the first build.
    QRegion region() const { return m_region; }
    bool hatRegion() const { return m_hatRegion; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void GetRegion();
    void DrawRegion();

    QImage m_bild;
    QColor m_transparent = QColor(255, 255, 255);
    int m_transparence = 255;
    QRegion m_region;
    bool m_hatRegion = false;
};
