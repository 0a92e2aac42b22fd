/*
 * Turns a picture into a window mask and keeps the picture control fitted to its window.
 * RegionAusBild scans the image for opaque runs; GetRegion stores the result shifted into window
 * coordinates, and DrawRegion sets it as the mask. SkinUpdate runs both and then applies the
 * opacity, so a window has to be set through SetParent before any of this shows. An event filter
 * on the window follows its size.
 */
#include "platform/TMySkin.h"

#include <QEvent>
#include <QPixmap>
#include <QVector>
#include <QWidget>

QRegion RegionAusBild(const QImage &bild, QColor transparent, int toleranz)
{
    if (bild.isNull())
        return {};
    // RGB32 gives one QRgb per pixel, which the cast of the scan line below relies on; alpha plays
    // no part in the test.
    const QImage b = bild.convertToFormat(QImage::Format_RGB32);
    // With a tolerance of 10, a channel value of 255 gives 245 to 255 and a value of 4 gives 0 to
    // 14.
    const auto bereich = [toleranz](int kanal, int &unten, int &oben) {
        unten = std::max(0, kanal - toleranz);
        oben = std::min(255, kanal + toleranz);
    };
    int rU, rO, gU, gO, bU, bO;
    bereich(transparent.red(), rU, rO);
    bereich(transparent.green(), gU, gO);
    bereich(transparent.blue(), bU, bO);
    const auto durchsichtig = [&](QRgb p) {
        const int r = qRed(p), g = qGreen(p), bl = qBlue(p);
        return r >= rU && r <= rO && g >= gU && g <= gO && bl >= bU && bl <= bO;
    };

    // Runs are collected and joined in blocks, so a large picture does not make one
    // union per rectangle.
    QRegion ergebnis;
    QVector<QRect> rechtecke;
    rechtecke.reserve(2000);
    const auto sammeln = [&] {
        if (rechtecke.isEmpty())
            return;
        QRegion teil;
        // setRects needs rectangles sorted by line, then by column, without overlap or touching
        // neighbours in a line; the scan order below delivers them so.
        teil.setRects(rechtecke.constData(), static_cast<int>(rechtecke.size()));
        ergebnis = ergebnis.united(teil);
        rechtecke.clear();
    };
    for (int y = 0; y < b.height(); ++y) {
        const auto *zeile = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        int x = 0;
        while (x < b.width()) {
            while (x < b.width() && durchsichtig(zeile[x]))
                ++x;
            const int x0 = x;
            while (x < b.width() && !durchsichtig(zeile[x]))
                ++x;
            if (x > x0) {
                rechtecke.append(QRect(x0, y, x - x0, 1));
                if (rechtecke.size() >= 2000)
                    sammeln();
            }
        }
    }
    sammeln();
    return ergebnis;
}

TMySkin::TMySkin(QWidget *fenster) : QLabel(nullptr)
{
    setObjectName(QStringLiteral("TMySkin"));
    // Unscaled and at the top left, the picture's pixels lie where the region, counted from the
    // picture's corner, expects them.
    setScaledContents(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (fenster)
        SetParent(fenster);
}

QString TMySkin::SetParent(QWidget *fenster)
{
    if (!fenster || !fenster->isWindow())
        return QStringLiteral("Please Drop on a Form");
    for (TMySkin *s : fenster->findChildren<TMySkin *>())
        if (s != this)
            return QStringLiteral("Please Drop only one TBMShapedForm per Form");
    // The filter must leave the old window before setParent, since parentWidget() names the new
    // one afterwards.
    if (QWidget *alt = parentWidget())
        alt->removeEventFilter(this);
    setParent(fenster);
    // The picture covers the whole client area, also after the window changes its size.
    setGeometry(fenster->rect());
    fenster->installEventFilter(this);
    return {};
}

void TMySkin::setBild(const QImage &bild)
{
    m_bild = bild;
    setPixmap(QPixmap::fromImage(bild));
    SkinUpdate();
}

void TMySkin::SetTransparence(int wert)
{
    m_transparence = wert < 0 ? 0 : (wert > 254 ? 255 : wert);
    if (QWidget *f = parentWidget())
        f->setWindowOpacity(m_transparence / 255.0);
}

void TMySkin::GetRegion()
{
    QWidget *f = parentWidget();
    if (!f || m_bild.isNull())
        return;
    m_hatRegion = false;
    // The mask is in the window's own coordinates: shift by where the picture lies in it.
    m_region = RegionAusBild(m_bild, m_transparent).translated(mapTo(f, QPoint(0, 0)));
    m_hatRegion = true;
}

void TMySkin::DrawRegion()
{
    QWidget *f = parentWidget();
    if (f && m_hatRegion) {
        // An empty mask means "no mask" to Qt; a window without any visible pixel gets a
        // mask that lies wholly outside it instead.
        f->setMask(m_region.isEmpty() ? QRegion(-2, -2, 1, 1) : m_region);
        f->update();
    }
}

// A new transparent colour takes effect only here or in EnableRegion, because its setter rebuilds
// nothing.
void TMySkin::SkinUpdate()
{
    GetRegion();
    hide();
    DrawRegion();
    SetTransparence(m_transparence);
    show();
}

void TMySkin::EnableRegion()
{
    GetRegion();
    hide();
    DrawRegion();
    show();
}

// With the flag cleared, DrawRegion leaves the window alone until GetRegion has built a new
// region.
void TMySkin::DisableRegion()
{
    if (QWidget *f = parentWidget())
        f->clearMask();
    m_region = QRegion();
    m_hatRegion = false;
}

bool TMySkin::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(o, e);
}
