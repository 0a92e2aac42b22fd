// Draws the step pictures of the calibration assistant: simple sketches of our own (a
// card with its test points, a multimeter, the socket with a resistor, the trimmer), each
// with a caption that says what the step shows. Usage: abgleichbilder PROGRAM_FOLDER
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// Renders one captioned 400 by 300 JPEG for each row of a fixed table. main opens a painter on a
// blank image, lets the row's Motiv choose which sketch functions draw into fixed rectangles, adds
// the caption and saves before the next row. The sketch functions share that painter: they set
// their own brushes but rely on the black pen main sets, so one that changes the pen has to put it
// back.
enum class Motiv { Karte, Messgeraet, Fassung, Trimmer, Uebersicht, Widerstaende };

struct Bild {
    // File name without folder or extension; it is read as Latin-1 and has to be unique, since a
    // second row with the same name would overwrite the first picture.
    const char *name;
    Motiv motiv;
    // Caption in UTF-8, because it holds umlauts. It is drawn without word wrap, so it has to fit
    // on one line.
    const char *text;
};

const Bild kBilder[] = {
    {"abgleichstart", Motiv::Uebersicht, "Einzelwiderstände: Multimeter und Widerstand"},
    {"abgleichbox_start", Motiv::Uebersicht, "Abgleichbox am Fassungsboxanschluss"},
    {"abgleichbox_spannungen", Motiv::Messgeraet, "Abgleichbox: Voltmeter anschließen"},
    {"abgleichbox_strom_mA", Motiv::Messgeraet, "Abgleichbox: Amperemeter (mA)"},
    {"abgleichbox_strom_A", Motiv::Messgeraet, "Abgleichbox: Amperemeter (A)"},
    {"abgleichbox_kalH", Motiv::Fassung, "Abgleichbox: Taster 3,3 Ohm"},
    {"connector_ground", Motiv::Messgeraet, "Multimeter (-) an Masse"},
    {"H_TP", Motiv::Karte, "H-Karte: Testpunkt"},
    {"A_TP", Motiv::Karte, "A-Karte: Testpunkt"},
    {"G2_TP", Motiv::Karte, "G2-Karte: Testpunkt"},
    {"G3_TP", Motiv::Karte, "G3-Karte: Testpunkt"},
    {"G1_TP", Motiv::Karte, "G1-Karte: Testpunkt"},
    {"H_Uhsend", Motiv::Trimmer, "H-Karte: Trimmer Usend"},
    {"A_Uasend", Motiv::Trimmer, "A-Karte: Trimmer Usend"},
    {"G2_Ug2send", Motiv::Trimmer, "G2-Karte: Trimmer Usend"},
    {"G3_Ug3sendo", Motiv::Trimmer, "G3-Karte: Trimmer Usend oben"},
    {"G3_Ug3sendu", Motiv::Trimmer, "G3-Karte: Trimmer Usend unten"},
    {"G1_Ug1sendo", Motiv::Trimmer, "G1-Karte: Trimmer Usend oben"},
    {"G1_Ug1sendu", Motiv::Trimmer, "G1-Karte: Trimmer Usend unten"},
    {"H_Uhmess", Motiv::Trimmer, "H-Karte: Trimmer Umess"},
    {"A_Uamess", Motiv::Trimmer, "A-Karte: Trimmer Umess"},
    {"G2_Ug2mess", Motiv::Trimmer, "G2-Karte: Trimmer Umess"},
    {"G3_Ug3mess", Motiv::Trimmer, "G3-Karte: Trimmer Umess"},
    {"G1_Ug1mess", Motiv::Trimmer, "G1-Karte: Trimmer Umess"},
    {"G3_Uamess", Motiv::Trimmer, "G3-Karte: Trimmer Umess(G3 card)"},
    {"OffsetButtons", Motiv::Uebersicht, "Buttons +/- im Fenster Spannungen senden"},
    {"F_12_9", Motiv::Karte, "Hauptplatine: -12 V / +9 V"},
    {"F_5", Motiv::Karte, "Hauptplatine: +5 V / +6,5 V"},
    {"F_330_105", Motiv::Trimmer, "Hauptplatine: +330 V / -105 V"},
    {"F_12VRel", Motiv::Karte, "Hauptplatine: +12 V Relais"},
    {"F_H", Motiv::Karte, "H-Karte: Versorgung"},
    {"F_A_G2", Motiv::Karte, "A- und G2-Karte: Versorgung"},
    {"F_600", Motiv::Karte, "600V-Karte: Versorgung"},
    {"V600_TP", Motiv::Karte, "600V-Karte: Testpunkte"},
    {"V600_Trimmer", Motiv::Trimmer, "600V-Karte: Trimmer 300 V"},
    {"resistors", Motiv::Widerstaende, "Widerstände für den Stromabgleich"},
    {"G2_Ig2Lo", Motiv::Trimmer, "G2-Karte: Trimmer Ig2 lo"},
    {"G2_Ig2Hi", Motiv::Trimmer, "G2-Karte: Trimmer Ig2 hi"},
    {"A_IaLo", Motiv::Trimmer, "A-Karte: Trimmer Ia lo"},
    {"A_IaHi", Motiv::Trimmer, "A-Karte: Trimmer Ia hi"},
    {"H_IhLo", Motiv::Trimmer, "H-Karte: Trimmer Ih lo"},
    {"H_IhHi", Motiv::Trimmer, "H-Karte: Trimmer Ih hi"},
    {"H_kal1", Motiv::Fassung, "Multimeter an Stift 1 und 2"},
    {"H_kal2", Motiv::Fassung, "3,3 Ohm an Stift 1 und 2"},
    {"H_Uhkal", Motiv::Trimmer, "H-Karte: Trimmer Kompensation"},
    {"H_Sicherung", Motiv::Uebersicht, "Einstellungen sichern"},
};

void messgeraet(QPainter &p, const QRect &r)
{
    p.setBrush(QColor(250, 220, 60));
    p.drawRoundedRect(r, 12, 12);
    p.setBrush(QColor(200, 220, 200));
    // The display keeps 20 pixels of margin and ends at half the height: a body of 140 by 180 gets
    // one of 100 by 70.
    p.drawRect(r.adjusted(20, 20, -20, -r.height() / 2));
    p.drawText(r.adjusted(20, 20, -20, -r.height() / 2), Qt::AlignCenter, QStringLiteral("0.000"));
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(r.left() + r.width() / 3, r.bottom() - 25), 8, 8);
    p.setBrush(Qt::red);
    p.drawEllipse(QPoint(r.left() + 2 * r.width() / 3, r.bottom() - 25), 8, 8);
}

void karte(QPainter &p, const QRect &r)
{
    p.setBrush(QColor(40, 120, 60));
    p.drawRect(r);
    p.setBrush(QColor(230, 180, 60));
    // The centres lie 40, 100 and 160 pixels from the left edge, so a card needs at least 170
    // pixels of width to hold all three circles.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPoint(r.left() + 40 + i * 60, r.top() + 40), 10, 10);
    p.setBrush(Qt::black);
    p.drawRect(r.left() + 30, r.bottom() - 60, 80, 40);
}

void trimmer(QPainter &p, const QRect &r)
{
    karte(p, r);
    // Measured from the right edge, so the trimmer stays clear of the circles on a wide card: at a
    // width of 280 it starts 194 pixels in, while the last circle ends at 170.
    const QPoint m(r.right() - 60, r.center().y());
    p.setBrush(QColor(60, 90, 200));
    p.drawRect(QRect(m - QPoint(25, 25), m + QPoint(25, 25)));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(m - QPoint(14, 14), m + QPoint(14, 14));
    // Without this the caption drawn later would be white on white.
    p.setPen(QPen(Qt::black, 2));
}

void fassung(QPainter &p, const QRect &r)
{
    p.setBrush(QColor(220, 220, 220));
    p.drawEllipse(r);
    p.setBrush(Qt::black);
    const QPoint m = r.center();
    // Nine pins on a circle divided into ten leave one gap. Pin 0 is at the top and the rest
    // follow clockwise in steps of 36 degrees; for a width of 160, pin 1 lies 32 right of and 45
    // above the centre.
    for (int i = 0; i < 9; ++i) {
        const double w = i * 2 * 3.14159265 / 10;
        p.drawEllipse(m + QPoint(int(0.35 * r.width() * std::sin(w)), int(-0.35 * r.height() * std::cos(w))), 6, 6);
    }
}

// a is the left end of the wire. Each lead takes a quarter of laenge and the body half: 120 gives
// 30, 60 and 30.
void widerstand(QPainter &p, const QPoint &a, int laenge)
{
    p.drawLine(a, a + QPoint(laenge / 4, 0));
    p.setBrush(QColor(200, 170, 120));
    p.drawRect(a.x() + laenge / 4, a.y() - 10, laenge / 2, 20);
    p.drawLine(a + QPoint(3 * laenge / 4, 0), a + QPoint(laenge, 0));
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs the font system, which exists only once the application object does.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: abgleichbilder PROGRAM_FOLDER\n");
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/pictures"));
    // The result is not checked here; a folder that can't be created shows up as a failed save of
    // the first picture.
    QDir().mkpath(ordner.path());
    for (const Bild &b : kBilder) {
        QImage bild(400, 300, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the background must be filled before drawing.
        bild.fill(Qt::white);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        const QRect feld(40, 40, 320, 200);
        // There is no default: a Motiv without a case would give a picture with only its caption.
        switch (b.motiv) {
        case Motiv::Karte: karte(p, feld.adjusted(20, 20, -20, -20)); break;
        case Motiv::Trimmer: trimmer(p, feld.adjusted(20, 20, -20, -20)); break;
        case Motiv::Messgeraet: messgeraet(p, QRect(130, 50, 140, 180)); break;
        case Motiv::Fassung:
            fassung(p, QRect(60, 60, 160, 160));
            widerstand(p, QPoint(230, 140), 120);
            break;
        case Motiv::Widerstaende:
            // Rows 35 pixels apart leave 15 between the 20 pixel bodies; the last one ends near y
            // 220, above the caption at 250.
            for (int i = 0; i < 5; ++i)
                widerstand(p, QPoint(80, 70 + i * 35), 240);
            break;
        case Motiv::Uebersicht:
            karte(p, QRect(40, 60, 180, 160));
            messgeraet(p, QRect(250, 60, 110, 160));
            break;
        }
        QFont f = p.font();
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(QRect(0, 250, 400, 45), Qt::AlignCenter, QString::fromUtf8(b.text));
        // Finishes painting before the image is encoded.
        p.end();
        const QString pfad = ordner.filePath(QString::fromLatin1(b.name) + QStringLiteral(".jpg"));
        // The first failure stops the run with 1; pictures already written stay in the folder.
        if (!bild.save(pfad, "JPG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
            return 1;
        }
    }
    return 0;
}
