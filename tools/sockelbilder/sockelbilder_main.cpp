// sockelbilder <ZelSockel.csv> <program folder>
// Reads the socket rows (SOCKELBILD in column 3, ANZPINS in column 9, ';'-separated, a
// heading first) and draws for each:
//   Sockel/<name>.jpg        the tube base seen from below, shaded like a photo
//   Fassungen/<name>.jpg     a line drawing of the socket with numbered holes
//   Sockel_PinNr/<name>.bmp  a small picture with the pin numbers
// where <name> is SOCKELBILD with its extension; then tubepictures/nopicture.jpg.
// The pins stand on a circle of pins + 1 places; the empty place marks where the count
// starts (pin 1 follows it clockwise, seen from below).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

struct Sockel {
    QString bild; // file name as the socket table gives it
    int pins = 0;
};

QPointF stelle(QPointF mitte, double radius, int pin, int pins)
{
    // Place 0 is the gap at the top; pin k (1..n) is place k, clockwise.
    const double winkel = 2.0 * M_PI * pin / (pins + 1) - M_PI / 2.0;
    return mitte + QPointF(radius * std::cos(winkel), radius * std::sin(winkel));
}

QImage sockelFoto(int pins)
{
    QImage b(200, 200, QImage::Format_RGB32);
    b.fill(QColor(236, 232, 224));
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF m(100, 100);
    QRadialGradient glas(m + QPointF(-25, -25), 110);
    glas.setColorAt(0.0, QColor(120, 120, 118));
    glas.setColorAt(1.0, QColor(35, 33, 30));
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(glas);
    p.drawEllipse(m, 86, 86);
    for (int k = 1; k <= pins; ++k) {
        const QPointF s = stelle(m, 62, k, pins);
        QRadialGradient metall(s + QPointF(-2, -2), 9);
        metall.setColorAt(0.0, QColor(250, 246, 230));
        metall.setColorAt(1.0, QColor(150, 140, 110));
        p.setPen(QPen(QColor(60, 55, 40), 1));
        p.setBrush(metall);
        p.drawEllipse(s, 6.5, 6.5);
    }
    return b;
}

QImage fassungZeichnung(int pins)
{
    QImage b(200, 200, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF m(100, 100);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, 92, 92);
    p.drawEllipse(m, 30, 30);
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    for (int k = 1; k <= pins; ++k) {
        const QPointF loch = stelle(m, 60, k, pins);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawEllipse(loch, 7, 7);
        const QPointF text = stelle(m, 80, k, pins);
        p.drawText(QRectF(text - QPointF(10, 8), QSizeF(20, 16)), Qt::AlignCenter, QString::number(k));
    }
    // The gap, where the count starts.
    p.setPen(QPen(Qt::black, 2));
    const QPointF oben = stelle(m, 92, 0, pins);
    p.drawLine(oben, oben + QPointF(0, 14));
    return b;
}

QImage pinNummern(int pins)
{
    QImage b(64, 64, QImage::Format_RGB888);
    b.fill(Qt::white);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF m(32, 32);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(m, 30, 30);
    QFont f = p.font();
    f.setPixelSize(pins > 9 ? 8 : 10);
    p.setFont(f);
    for (int k = 1; k <= pins; ++k) {
        const QPointF s = stelle(m, 21, k, pins);
        p.drawText(QRectF(s - QPointF(7, 6), QSizeF(14, 12)), Qt::AlignCenter, QString::number(k));
    }
    return b;
}

QImage keinBild()
{
    QImage b(200, 300, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The outline of a tube: bulb, base and pins.
    QPainterPath kolben;
    kolben.moveTo(60, 230);
    kolben.lineTo(60, 80);
    kolben.cubicTo(60, 30, 140, 30, 140, 80);
    kolben.lineTo(140, 230);
    p.drawPath(kolben);
    p.drawRect(QRectF(55, 230, 90, 25));
    for (int x = 70; x <= 130; x += 15)
        p.drawLine(x, 255, x, 285);
    QFont f = p.font();
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(150, 150, 150));
    p.drawText(QRectF(60, 80, 80, 140), Qt::AlignCenter, QStringLiteral("?"));
    return b;
}

bool speichern(const QImage &b, const QString &pfad, const char *format)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    if (b.save(pfad, format, 90))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arg = QCoreApplication::arguments();
    if (arg.size() != 3) {
        std::fprintf(stderr, "usage: sockelbilder <ZelSockel.csv> <program folder>\n");
        return 2;
    }
    QFile csv(arg[1]);
    if (!csv.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arg[1]));
        return 1;
    }
    QList<Sockel> sockel;
    QTextStream t(&csv);
    t.setEncoding(QStringConverter::Utf8);
    bool kopf = true;
    while (!t.atEnd()) {
        const QString zeile = t.readLine();
        if (kopf || zeile.trimmed().isEmpty()) {
            kopf = false;
            continue;
        }
        const QStringList f = zeile.split(QLatin1Char(';'));
        if (f.size() < 9 || f[2].isEmpty())
            continue;
        sockel.append({f[2], f[8].toInt()});
    }
    const QDir ziel(arg[2]);
    bool ok = true;
    for (const Sockel &s : sockel) {
        const QString basis = QFileInfo(s.bild).completeBaseName();
        ok = speichern(sockelFoto(s.pins), ziel.filePath(QStringLiteral("Sockel/") + basis + QStringLiteral(".jpg")), "JPG") && ok;
        ok = speichern(fassungZeichnung(s.pins), ziel.filePath(QStringLiteral("Fassungen/") + basis + QStringLiteral(".jpg")),
                       "JPG")
             && ok;
        ok = speichern(pinNummern(s.pins), ziel.filePath(QStringLiteral("Sockel_PinNr/") + s.bild),
                       "BMP")
             && ok;
    }
    ok = speichern(keinBild(), ziel.filePath(QStringLiteral("tubepictures/nopicture.jpg")), "JPG") && ok;
    return ok ? 0 : 1;
}
