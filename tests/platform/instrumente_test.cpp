// The instrument widgets: values, captions the language loader sets, and painting.
#include "platform/drehschalter.h"
#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/netztaste.h"
#include "platform/pfeil.h"
#include "platform/zeigerinstrument.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {
// The banner as drawing its text at its place on the black background shows it.
QImage lauftextGezeichnet(const Lauftext &t)
{
    QImage bild(t.size(), QImage::Format_RGB32);
    bild.fill(Qt::black);
    QPainter p(&bild);
    p.setFont(t.font());
    p.setPen(t.textFarbe());
    const int breite = t.fontMetrics().horizontalAdvance(t.caption());
    p.drawText(QRect(t.versatz(), 0, breite + 2, t.height()), Qt::AlignVCenter, t.caption());
    return bild;
}

// Every widget paints without trouble and carries the kind word and the caption property.
template <class W>
void pruefeGemeinsam(W &w, const char *art)
{
    EXPECT_EQ(w.property("vclKlasse").toString(), QString::fromLatin1(art));
    ASSERT_TRUE(w.setProperty("caption", QStringLiteral("Beschriftung")));
    EXPECT_EQ(w.property("caption").toString(), QStringLiteral("Beschriftung"));
    w.resize(120, 90);
    QPixmap pm(w.size());
    w.render(&pm);
}
} // namespace

TEST(Instrumente, GemeinsameEigenschaften)
{
    ZeigerInstrument z;
    pruefeGemeinsam(z, "TVrMeter");
    LedAnzeige l;
    pruefeGemeinsam(l, "TVrLed");
    Lauftext t;
    pruefeGemeinsam(t, "TVrScrollText");
    Netztaste n;
    pruefeGemeinsam(n, "TVrPowerButton");
    EXPECT_EQ(n.text(), QStringLiteral("Beschriftung"));
    Drehschalter d;
    pruefeGemeinsam(d, "TVrRotarySwitch");
    Pfeil p;
    pruefeGemeinsam(p, "TVrArrow");
}

TEST(Instrumente, ZeigerBleibtAufDerSkala)
{
    ZeigerInstrument z;
    z.setMinValue(0);
    z.setMaxValue(250);
    struct Fall {
        double wert;
        double anteil;
    } faelle[] = {{0, 0.0}, {125, 0.5}, {250, 1.0}, {-20, 0.0}, {900, 1.0}};
    for (const Fall &f : faelle) {
        z.setPosition(f.wert);
        EXPECT_DOUBLE_EQ(z.zeigerAnteil(), f.anteil) << f.wert;
    }
    // A scale without extent keeps the needle at its start.
    z.setMaxValue(0);
    EXPECT_DOUBLE_EQ(z.zeigerAnteil(), 0.0);
    z.setBaender({{28, Qt::red}, {14, Qt::yellow}}, Qt::green);
    ASSERT_EQ(z.baender().size(), 2);
    EXPECT_EQ(z.baender()[1].prozent, 14);
}

TEST(Instrumente, LedZeigtIhrenZustand)
{
    LedAnzeige l;
    l.setFarbe(Qt::green);
    EXPECT_NE(l.sichtbareFarbe(), QColor(Qt::green));
    l.setActive(true);
    EXPECT_EQ(l.sichtbareFarbe(), QColor(Qt::green));
}

TEST(Instrumente, LauftextLaeuftUndKommtWieder)
{
    Lauftext t;
    t.resize(100, 20);
    t.setCaption(QStringLiteral("Testmodus"));
    const int breite = t.fontMetrics().horizontalAdvance(t.caption());
    int vorher = t.versatz();
    t.schritt();
    EXPECT_LT(t.versatz(), vorher);
    for (int i = 0; i < breite; ++i)
        t.schritt();
    // Once gone on the left it starts again at the right edge.
    EXPECT_GE(t.versatz() + breite, 0);
    EXPECT_LE(t.versatz(), 100);
    t.setActive(true);
    EXPECT_TRUE(t.active());
    t.setActive(false);
    EXPECT_FALSE(t.active());
}

// The banner draws its text once into a picture and moves it: every step shows the same
// pixels as drawing the text at that place, also after the caption, colour, font or size
// changed and with the text partly outside on either side.
TEST(Instrumente, LauftextZeigtDieselbenPixelWieGezeichneterText)
{
    Lauftext t;
    t.resize(180, 22);
    t.setCaption(QStringLiteral("Testmodus - ohne Hardware"));
    auto gezeichnet = [&t] { return lauftextGezeichnet(t); };
    auto gezeigt = [&t] { return t.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto vergleichen = [&](const char *fall) {
        for (int i = 0; i < 60; ++i) {
            SCOPED_TRACE(fall);
            ASSERT_EQ(gezeigt(), gezeichnet()) << "versatz " << t.versatz();
            for (int k = 0; k < 7; ++k)
                t.schritt();
        }
    };
    vergleichen("Anfang");
    t.setCaption(QStringLiteral("Änderung: längerer Text im Lauftext"));
    vergleichen("neuer Text");
    t.setTextFarbe(Qt::yellow);
    vergleichen("neue Farbe");
    QFont f = t.font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    t.setFont(f);
    vergleichen("neue Schrift");
    t.resize(120, 30);
    vergleichen("neue Groesse");
}

// On the screen a step moves the pixels that are shown and paints only the strip that
// comes in on the right: every frame the window system holds is the text drawn at its
// place, through whole rounds with the jump back to the right, with several steps before
// one paint, and after a caption or colour change between two paints.
TEST(Instrumente, LauftextSchrittMaltNurDenNeuenStreifen)
{
    QWidget fenster;
    fenster.resize(260, 60);
    Lauftext t(&fenster);
    t.setGeometry(30, 20, 180, 22);
    t.setCaption(QStringLiteral("Testmodus - ohne Hardware"));
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QCoreApplication::processEvents();

    // The widths of what each paint of the banner covers.
    struct Maler : QObject {
        QList<int> breiten;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                breiten << static_cast<QPaintEvent *>(e)->region().boundingRect().width();
            return false;
        }
    } maler;
    t.installEventFilter(&maler);
    auto gezeigt = [&] {
        QCoreApplication::processEvents();
        const QImage fensterBild = fenster.screen()->grabWindow(fenster.winId()).toImage();
        return fensterBild.copy(t.geometry()).convertToFormat(QImage::Format_RGB32);
    };
    const int breite = t.fontMetrics().horizontalAdvance(t.caption());
    const int runde = (t.width() + breite) / 2 + 2; // steps of one pass through the banner
    for (int i = 0; i < 2 * runde; ++i) {
        t.schritt();
        ASSERT_EQ(gezeigt(), lauftextGezeichnet(t)) << "Schritt " << i << ", versatz " << t.versatz();
    }
    // One strip of two pixels per step; whole paints only at the jumps back to the right.
    EXPECT_LE(maler.breiten.count(t.width()), 2);
    EXPECT_GE(maler.breiten.count(2), 2 * runde - 2);
    for (int b : maler.breiten)
        EXPECT_TRUE(b == 2 || b == t.width()) << b;

    // Several steps before the window system shows the next frame.
    for (int i = 0; i < 9; ++i)
        t.schritt();
    EXPECT_EQ(gezeigt(), lauftextGezeichnet(t));
    // A change and a step before the next paint.
    t.setCaption(QStringLiteral("Änderung: längerer Text"));
    t.schritt();
    EXPECT_EQ(gezeigt(), lauftextGezeichnet(t));
    t.schritt();
    t.setTextFarbe(Qt::yellow);
    t.schritt();
    EXPECT_EQ(gezeigt(), lauftextGezeichnet(t));
    for (int i = 0; i < 20; ++i) {
        t.schritt();
        ASSERT_EQ(gezeigt(), lauftextGezeichnet(t)) << "versatz " << t.versatz();
    }
}

TEST(Instrumente, NetztasteRastet)
{
    Netztaste n;
    n.resize(60, 60);
    EXPECT_FALSE(n.isChecked());
    QTest::mouseClick(&n, Qt::LeftButton);
    EXPECT_TRUE(n.isChecked());
    QTest::mouseClick(&n, Qt::LeftButton);
    EXPECT_FALSE(n.isChecked());
}

TEST(Instrumente, DrehschalterSchaltetWeiter)
{
    Drehschalter d;
    d.resize(100, 100);
    d.setItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QSignalSpy spy(&d, &Drehschalter::indexGeaendert);
    QTest::mouseClick(&d, Qt::LeftButton);
    QTest::mouseClick(&d, Qt::LeftButton);
    EXPECT_EQ(d.index(), 2);
    QTest::mouseClick(&d, Qt::LeftButton);
    EXPECT_EQ(d.index(), 0); // wraps round
    EXPECT_EQ(spy.count(), 3);
    d.setIndex(7);
    EXPECT_EQ(d.index(), 2);
    d.setItems({QStringLiteral("a")});
    EXPECT_EQ(d.index(), 0);
}

TEST(Instrumente, PfeilZeigtInSeineRichtung)
{
    const QRectF r(0, 0, 10, 10);
    struct Fall {
        Pfeil::Richtung richtung;
        QPointF spitze;
    } faelle[] = {{Pfeil::Richtung::Hoch, {5, 0}},
                  {Pfeil::Richtung::Rechts, {10, 5}},
                  {Pfeil::Richtung::Runter, {5, 10}},
                  {Pfeil::Richtung::Links, {0, 5}}};
    for (const Fall &f : faelle) {
        const QPointF p = Pfeil::umriss(r, f.richtung).first();
        EXPECT_NEAR(p.x(), f.spitze.x(), 1e-9);
        EXPECT_NEAR(p.y(), f.spitze.y(), 1e-9);
    }
}

// The scale figures of a small instrument (the size the extended display gives them) stay
// inside it and over no other one, whatever the range, with the locale's decimal separator.
TEST(Instrumente, SkalentexteLesbarImInstrument)
{
    const struct {
        double min, max;
        int texte;
    } faelle[] = {{0, 140, 7}, {0, 50000, 3}, {0, 25000, 3}, {-5, 5, 11}, {0, 1.5, 7}};
    const QString dezimal = QLocale::system().decimalPoint();
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.min << ".." << f.max << " " << f.texte);
        ZeigerInstrument z;
        z.setFont(QFont(QStringLiteral("Arial"), 8));
        z.resize(95, 72);
        z.setMinValue(f.min);
        z.setMaxValue(f.max);
        z.setSkalenTexte(f.texte);
        const QList<ZeigerInstrument::Skalentext> texte = z.skalenTexteGesetzt();
        ASSERT_GE(texte.size(), 2);
        EXPECT_EQ(texte.first().text, QString::number(f.min, 'g', 5).replace(QLatin1Char('.'), dezimal));
        EXPECT_EQ(texte.last().text, QString::number(f.max, 'g', 5).replace(QLatin1Char('.'), dezimal));
        const QRectF innen = QRectF(z.rect()).adjusted(1, 1, -1, -1);
        for (int i = 0; i < texte.size(); ++i) {
            EXPECT_TRUE(innen.contains(texte[i].platz)) << texte[i].text.toStdString();
            EXPECT_GE(texte[i].platz.width(), QFontMetricsF(z.font()).horizontalAdvance(texte[i].text) * 0.85)
                << texte[i].text.toStdString();
            for (int j = i + 1; j < texte.size(); ++j)
                EXPECT_FALSE(texte[i].platz.intersects(texte[j].platz)) << texte[i].text.toStdString() << " " << texte[j].text.toStdString();
        }
    }
}

// The instrument keeps its scale as a picture between paints: after every kind of change
// it shows the same pixels as an instrument built with the final settings at once, and a
// needle that moves leaves no trace of where it stood.
TEST(Instrumente, ZeigerinstrumentNachJederAenderungWieNeuGezeichnet)
{
    auto einrichten = [](ZeigerInstrument &z) {
        z.resize(120, 90);
        z.setCaption(QStringLiteral("Ua"));
        z.setMaxValue(300);
        z.setPosition(40);
    };
    // Shown, as in a window: a hidden widget gets a resize at every grab.
    auto zeigen = [](ZeigerInstrument &z) {
        z.show();
        return QTest::qWaitForWindowExposed(&z);
    };
    auto bild = [](ZeigerInstrument &z) { return z.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    const struct {
        const char *was;
        std::function<void(ZeigerInstrument &)> aendern;
    } faelle[] = {
        {"caption", [](ZeigerInstrument &z) { z.setCaption(QStringLiteral("Ig2")); }},
        {"minimum", [](ZeigerInstrument &z) { z.setMinValue(-50); }},
        {"maximum", [](ZeigerInstrument &z) { z.setMaxValue(4000); }},
        {"colour", [](ZeigerInstrument &z) { z.setFarbe(QColor(128, 128, 128)); }},
        {"ticks", [](ZeigerInstrument &z) { z.setTicks(5); }},
        {"figures", [](ZeigerInstrument &z) { z.setSkalenTexte(6); }},
        {"bands", [](ZeigerInstrument &z) { z.setBaender({{30, Qt::red}}, Qt::green); }},
        {"size", [](ZeigerInstrument &z) { z.resize(160, 110); }},
        {"font", [](ZeigerInstrument &z) {
             QFont f = z.font();
             f.setPointSizeF(f.pointSizeF() * 1.5);
             z.setFont(f);
         }},
        {"needle", [](ZeigerInstrument &z) { z.setPosition(250); }},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        ZeigerInstrument vorher;
        einrichten(vorher);
        ASSERT_TRUE(zeigen(vorher));
        bild(vorher);
        fall.aendern(vorher);
        ZeigerInstrument neu;
        einrichten(neu);
        fall.aendern(neu);
        ASSERT_TRUE(zeigen(neu));
        EXPECT_EQ(bild(vorher), bild(neu));
    }
}
