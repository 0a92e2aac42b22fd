// Where a window the program opens by itself goes: off the main window and off the
// windows placed beside it already, whole on the screen where the screen allows.
#include "common/fensterposition.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Fall {
    const char *name;
    QRect fenster, haupt, schirm;
    QVector<QRect> belegt;
    QPoint erwartet;
    QVector<QRect> bedienelemente = {};
};

TEST(FensterPlatz, NebenOderUnterDemHauptfenster)
{
    const QRect schirm1280(0, 0, 1280, 1024), schirm1024(0, 0, 1024, 768);
    const QRect haupt(0, 0, 900, 700);
    const Fall faelle[] = {
        // Already off the main window: stays.
        {"bleibt", QRect(950, 10, 300, 500), haupt, schirm1280, {}, QPoint(950, 10)},
        // Over the main window: to its right, aligned with its top.
        {"rechts", QRect(100, 100, 300, 500), haupt, schirm1280, {}, QPoint(900, 0)},
        // Too wide for the right: below, aligned with its left.
        {"unten", QRect(100, 100, 530, 116), haupt, schirm1280, {}, QPoint(0, 700)},
        // Right is taken by the picture window: below the main window.
        {"rechts belegt", QRect(100, 100, 300, 116), haupt, schirm1280, {QRect(900, 0, 300, 500)}, QPoint(0, 700)},
        // Right taken, below too narrow: under the window on the right.
        {"unter dem anderen", QRect(100, 100, 300, 116), QRect(0, 0, 900, 950), schirm1280, {QRect(900, 0, 300, 500)},
         QPoint(900, 500)},
        // Off the main window but partly off the screen: placed whole.
        {"halb draussen", QRect(1200, 10, 300, 500), haupt, schirm1280, {}, QPoint(900, 0)},
        // A centred main window: the left is free.
        {"links", QRect(500, 100, 200, 500), QRect(250, 0, 900, 700), schirm1280, {}, QPoint(50, 0)},
        // No room anywhere: where it covers least of the main window, nearest to below it.
        {"kein Platz", QRect(100, 100, 328, 518), QRect(0, 0, 1024, 740), schirm1024, {}, QPoint(0, 250)},
        // No room anywhere, the main window's controls known: over none of them, a margin off.
        {"ueber keinem Bedienelement", QRect(100, 100, 328, 518), QRect(0, 0, 1024, 740), schirm1024, {},
         QPoint(0, 64), {QRect(0, 600, 1024, 100), QRect(600, 0, 424, 500)}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = PlatzNebenHauptfenster(f.fenster, f.haupt, f.schirm, f.belegt, f.bedienelemente);
        EXPECT_EQ(p, f.erwartet) << p.x() << "," << p.y();
        EXPECT_TRUE(f.schirm.contains(QRect(p, f.fenster.size())));
    }
}

// How much a window must shrink to fit beside the main window: the picture window beside a
// main window of 1034 x 752 on a screen of 1280 x 1024 keeps three quarters of its size.
TEST(FensterPlatz, FaktorZumEinpassen)
{
    const QRect schirm(0, 0, 1280, 1024), haupt(0, 0, 1034, 752);
    EXPECT_DOUBLE_EQ(PlatzFaktorNebenHauptfenster(QSize(328, 518), haupt, schirm), 0.75);
    EXPECT_DOUBLE_EQ(PlatzFaktorNebenHauptfenster(QSize(530, 116), haupt, schirm), 1.0);
    EXPECT_DOUBLE_EQ(PlatzFaktorNebenHauptfenster(QSize(200, 100), QRect(0, 0, 1280, 1024), schirm), 0.0);
}

} // namespace

// The tester program on a pinned screen: the extended display as the start-up shows it and
// the picture window as a tube load shows it cover none of the main window's controls; on a
// screen of 1280 x 1024 neither covers any of the main window. Each size runs in a child.
namespace {

bool imKind()
{
    return qEnvironmentVariableIsSet("VALDRIX_KIND_FENSTERPLATZ");
}

class FensterPlatzBildschirm : public ::testing::TestWithParam<QSize> {};

class FensterPlatzValdrix : public ProgrammMitRoehre {};

} // namespace

TEST_P(FensterPlatzBildschirm, BilderUndErweiterteAnzeigeLassenDieBedienelementeFrei)
{
    if (imKind())
        GTEST_SKIP();
    const QSize g = GetParam();
    TestHilfen::TempOrdner ordner;
    const QString konfig = ordner.datei(QStringLiteral("bildschirm.json"));
    ordner.schreiben(QStringLiteral("bildschirm.json"),
                     QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                         .arg(g.width())
                         .arg(g.height())
                         .toUtf8());
    QProcess kind;
    TestHilfen::selbstStarten(kind, QStringLiteral("FensterPlatzValdrix.*"),
                              {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + konfig},
                               {QStringLiteral("VALDRIX_KIND_FENSTERPLATZ"), QStringLiteral("%1x%2").arg(g.width()).arg(g.height())}});
    ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs));
    const QByteArray ausgabe = kind.readAllStandardOutput();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bildschirme, FensterPlatzBildschirm, ::testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &i) {
                             return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

TEST_F(FensterPlatzValdrix, DISABLED_NachStartUndRoehrenladen)
{
    if (!imKind())
        GTEST_SKIP();
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    const QStringList teile = qEnvironmentVariable("VALDRIX_KIND_FENSTERPLATZ").split(QLatin1Char('x'));
    ASSERT_EQ(schirm.size(), QSize(teile.value(0).toInt(), teile.value(1).toInt()));
    h->move(0, 0);
    h->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h));
    testmodus();
    // The start-up's step that shows the extended display, then a tube load with pictures.
    geraet().erweiterteAnzeige = 1;
    geraet().bilderAnzeigen = 1;
    QWidget *anzeige = FensterVon(QStringLiteral("frmValdrixErweiterteAnzeige"));
    ASSERT_NE(anzeige, nullptr);
    anzeige->show();
    NebenHauptfensterZeigen(anzeige, h, {FensterVon(QStringLiteral("TfrmValdrixBilder"))});
    laden(QStringLiteral("EF80"));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QWidget *bilder = FensterVon(QStringLiteral("TfrmValdrixBilder"));
    ASSERT_NE(bilder, nullptr);
    ASSERT_TRUE(bilder->isVisible());
    const QVector<QRect> bedien = Bedienelemente(h);
    ASSERT_GT(bedien.size(), 20);
    for (QWidget *w : {anzeige, bilder}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QRect r = w->frameGeometry();
        EXPECT_TRUE(schirm.contains(r));
        for (const QRect &b : bedien)
            EXPECT_FALSE(r.intersects(b)) << b.x() << "," << b.y() << " " << b.width() << "x" << b.height() << " under " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (schirm.width() >= 1280)
            EXPECT_FALSE(r.intersects(h->frameGeometry()));
    }
}
