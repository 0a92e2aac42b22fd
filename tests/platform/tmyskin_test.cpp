/*
 * Checks how a picture and a transparent colour become a region, and how a skin object lays that
 * region on a window as its mask, together with an opacity. The window test follows one course:
 * attach, set colour and transparence, set the picture, then switch the region off and on.
 */
#include "platform/TMySkin.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
QImage bild(int b, int h, QColor hintergrund)
{
    QImage i(b, h, QImage::Format_RGB32);
    i.fill(hintergrund);
    return i;
}

// Same area, whatever rectangles make it up.
bool gleich(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty() && a.boundingRect() == b.boundingRect();
}
} // namespace

TEST(TMySkin, ToleranzJeKanal)
{
    QImage i = bild(6, 1, QColor(0, 0, 0));
    i.setPixelColor(0, 0, QColor(240, 240, 240)); // within 10 of 250: cut away
    i.setPixelColor(1, 0, QColor(255, 255, 255)); // cut away
    i.setPixelColor(2, 0, QColor(239, 250, 250)); // red out of range: stays
    i.setPixelColor(3, 0, QColor(250, 250, 250)); // cut away
    i.setPixelColor(4, 0, QColor(250, 250, 250)); // cut away
    const QRegion r = RegionAusBild(i, QColor(250, 250, 250));
    // Pixel 5 was not set and keeps the black fill, so it stays too. Pixel 2 misses by 11 in red
    // alone (250 - 239): one channel out of range is enough.
    EXPECT_TRUE(gleich(r, QRegion(2, 0, 1, 1) + QRegion(5, 0, 1, 1)));
}

TEST(TMySkin, GanzDurchsichtigOderUndurchsichtig)
{
    EXPECT_TRUE(RegionAusBild(bild(50, 40, QColor(255, 0, 255)), QColor(255, 0, 255)).isEmpty());
    EXPECT_TRUE(gleich(RegionAusBild(bild(50, 40, Qt::black), QColor(255, 0, 255)), QRegion(0, 0, 50, 40)));
    // A large picture with a hole in every line (more than 2000 runs) is joined right.
    QImage gross = bild(300, 3000, Qt::black);
    for (int y = 0; y < gross.height(); ++y)
        gross.setPixelColor(150, y, Qt::white);
    // Column 150 is missing: 150 columns remain on its left and 149 on its right (151 to 299). Two
    // runs in each of 3000 lines make 6000.
    EXPECT_TRUE(gleich(RegionAusBild(gross, Qt::white), QRegion(0, 0, 150, 3000) + QRegion(151, 0, 149, 3000)));
}

TEST(TMySkin, FensterBekommtMaskeUndDeckkraft)
{
    QWidget form;
    form.resize(40, 30);
    TMySkin skin;
    EXPECT_EQ(skin.SetParent(&form), QString());
    QImage i = bild(40, 30, Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 25; ++x)
            i.setPixelColor(x, y, Qt::red);
    skin.setTransparentColor(Qt::white);
    skin.SetTransparence(128);
    skin.setBild(i);
    EXPECT_TRUE(gleich(form.mask(), QRegion(5, 10, 20, 10)));
    EXPECT_NEAR(form.windowOpacity(), 128 / 255.0, 0.01);
    EXPECT_TRUE(skin.isVisible() || !form.isVisible());

    skin.DisableRegion();
    EXPECT_TRUE(form.mask().isEmpty());
    EXPECT_FALSE(skin.hatRegion());
    // The same area returns without a new setBild().
    skin.EnableRegion();
    EXPECT_TRUE(gleich(form.mask(), QRegion(5, 10, 20, 10)));

    // A wholly transparent picture leaves no visible pixel.
    skin.setBild(bild(40, 30, Qt::white));
    EXPECT_TRUE(skin.region().isEmpty());
    // Qt takes an empty mask as no mask and would show the whole window, so the mask must be
    // non-empty yet lie outside the form.
    EXPECT_TRUE(form.mask().intersected(form.rect()).isEmpty());
    EXPECT_FALSE(form.mask().isEmpty());
}

TEST(TMySkin, TransparenzWirdBegrenzt)
{
    TMySkin skin;
    // Value given and value read back: 300 is cut to 255 and -5 raised to 0.
    const struct {
        int ein, gespeichert;
    } faelle[] = {{300, 255}, {255, 255}, {254, 254}, {0, 0}, {-5, 0}, {128, 128}};
    for (const auto &f : faelle) {
        skin.SetTransparence(f.ein);
        EXPECT_EQ(skin.Transparence(), f.gespeichert) << f.ein;
    }
}

TEST(TMySkin, NurAufEinFensterUndNurEinmal)
{
    QWidget form;
    QWidget innen(&form);
    TMySkin a;
    // innen is a child, not a window. A refusal leaves the skin without a parent, so it can still
    // be attached elsewhere.
    EXPECT_EQ(a.SetParent(&innen), "Please Drop on a Form");
    EXPECT_EQ(a.parentWidget(), nullptr);
    EXPECT_EQ(a.SetParent(&form), QString());
    TMySkin b;
    EXPECT_EQ(b.SetParent(&form), "Please Drop only one TBMShapedForm per Form");
    EXPECT_EQ(b.parentWidget(), nullptr);
    a.setParent(nullptr);
}
