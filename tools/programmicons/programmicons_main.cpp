// Draws the two program icons, simple pictures of our own: a glowing tube for the tester
// program, a tube in front of a stack of table discs for the database program. Each icon
// file holds one 48 x 48 picture with transparency (Qt's ICO writer).
// Usage: programmicons PROGRAM_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// The rectangles main passes to the drawing functions are pixels within this size, so a new value
// here alone does not scale the pictures.
constexpr int kGroesse = 48;

// A tube: glass bulb, the glowing system inside, the base with its pins.
void roehre(QPainter &p, const QRectF &r)
{
    const qreal b = r.width();
    // All parts are fractions of r, which lets both icons share this function. With r 36 wide and
    // 44 high, the bulb is 21.6 wide and 34.32 high.
    const QRectF kolben(r.left() + b * 0.2, r.top(), b * 0.6, r.height() * 0.78);
    QPainterPath glas;
    glas.moveTo(kolben.left(), kolben.bottom());
    glas.lineTo(kolben.left(), kolben.top() + kolben.width() / 2);
    // The arc starts at 180 degrees, the left end where the last line stopped, and its negative
    // sweep runs clockwise over the top. A positive sweep would bulge down into the bulb.
    glas.arcTo(QRectF(kolben.left(), kolben.top(), kolben.width(), kolben.width()), 180, -180);
    glas.lineTo(kolben.right(), kolben.bottom());
    glas.closeSubpath();
    QLinearGradient glanz(kolben.topLeft(), kolben.topRight());
    glanz.setColorAt(0, QColor(200, 225, 240, 230));
    glanz.setColorAt(0.35, QColor(250, 252, 255, 240));
    glanz.setColorAt(1, QColor(150, 185, 210, 230));
    p.setPen(QPen(QColor(60, 80, 100), 1.2));
    p.setBrush(glanz);
    p.drawPath(glas);

    // The system with its glow.
    const QPointF mitte(kolben.center().x(), kolben.top() + kolben.height() * 0.6);
    QRadialGradient gluehen(mitte, kolben.width() * 0.45);
    gluehen.setColorAt(0, QColor(255, 170, 40, 255));
    gluehen.setColorAt(0.5, QColor(255, 120, 20, 150));
    // Alpha reaches 0 exactly at the radius of the ellipse below, so the glow fades out without a
    // rim.
    gluehen.setColorAt(1, QColor(255, 120, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gluehen);
    p.drawEllipse(mitte, kolben.width() * 0.45, kolben.width() * 0.45);
    p.setBrush(QColor(90, 90, 95));
    p.drawRect(QRectF(mitte.x() - kolben.width() * 0.18, mitte.y() - kolben.height() * 0.28, kolben.width() * 0.36,
                      kolben.height() * 0.5));
    p.setBrush(QColor(255, 200, 80));
    p.drawRect(QRectF(mitte.x() - kolben.width() * 0.05, mitte.y() - kolben.height() * 0.2, kolben.width() * 0.1,
                      kolben.height() * 0.34));

    // Base and pins.
    const QRectF sockel(r.left() + b * 0.14, kolben.bottom(), b * 0.72, r.height() * 0.14);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(40, 40, 45));
    p.drawRoundedRect(sockel, 2, 2);
    // The round caps reach half the pen width below r: 1.08 pixels for a 36 wide tube, so r needs
    // some room under it.
    p.setPen(QPen(QColor(170, 170, 175), b * 0.06, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal x = sockel.left() + sockel.width() * (0.2 + 0.2 * i);
        p.drawLine(QPointF(x, sockel.bottom()), QPointF(x, r.bottom()));
    }
}

// A stack of table discs: the database.
void tabellen(QPainter &p, const QRectF &r)
{
    const qreal h = r.height() / 4.5;
    // Discs are 1.4 h high but only h apart. Painting from the lowest up lets each disc cover the
    // overlapped lid of the one beneath. The stack ends at 4.4 h, within the 4.5 h of r.
    for (int i = 3; i >= 0; --i) {
        const QRectF scheibe(r.left(), r.top() + i * h, r.width(), h * 1.4);
        QLinearGradient farbe(scheibe.topLeft(), scheibe.topRight());
        farbe.setColorAt(0, QColor(30, 90, 170));
        farbe.setColorAt(0.5, QColor(80, 150, 230));
        farbe.setColorAt(1, QColor(25, 70, 140));
        p.setPen(QPen(QColor(15, 40, 90), 1));
        p.setBrush(farbe);
        p.drawRect(QRectF(scheibe.left(), scheibe.center().y() - h * 0.35, scheibe.width(), h * 0.7));
        p.drawEllipse(QRectF(scheibe.left(), scheibe.center().y(), scheibe.width(), h * 0.7));
        // The lighter lid comes last because it hides the upper edge of the rectangle.
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QRectF(scheibe.left(), scheibe.center().y() - h * 0.7, scheibe.width(), h * 0.7));
    }
}

QImage leer()
{
    QImage bild(kGroesse, kGroesse, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the fill must precede any painting.
    bild.fill(Qt::transparent);
    return bild;
}

bool schreiben(const QImage &bild, const QString &pfad)
{
    QImageWriter w(pfad, "ico");
    if (w.write(bild))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(pfad), qPrintable(w.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: programmicons PROGRAM_FOLDER\n");
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[1]));

    QImage tester = leer();
    {
        // The inner block ends the painter before the image is written.
        QPainter p(&tester);
        p.setRenderHint(QPainter::Antialiasing);
        roehre(p, QRectF(6, 2, 36, 44));
    }
    QImage datenbank = leer();
    {
        QPainter p(&datenbank);
        p.setRenderHint(QPainter::Antialiasing);
        // The discs reach x = 32 and the tube starts at 20, so the tube must be painted second to
        // stand in front.
        tabellen(p, QRectF(2, 8, 30, 36));
        roehre(p, QRectF(20, 2, 26, 44));
    }
    // A failed first file skips the second; a failed second leaves the first in place.
    const bool ok = schreiben(tester, ordner.filePath(QStringLiteral("ValdrixTV1.ico")))
                    && schreiben(datenbank, ordner.filePath(QStringLiteral("ValdrixDBV1.ico")));
    return ok ? 0 : 1;
}
