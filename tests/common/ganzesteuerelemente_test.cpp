// Controls that stay whole on the screens the windows must fit (1280 x 1024 and the
// smallest, 1024 x 768): the batch settings' groups without a sideways scroll, every tab of
// the tube-data list, every caption of the tube-type editor. Each screen is a child process
// whose offscreen screen is pinned by a configuration file.
#include "common/fensterkonvention.h"
#include "tests/database/umgebung.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

bool imKindGanz()
{
    return qEnvironmentVariableIsSet("VALDRIX_KIND_GANZ");
}

QRect bildschirmGanz()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void ereignisseGanz()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The window opened as the operator opens it (a query it opens modally on the way closed at
// once); the findings of the kinds asked for (cut texts, tabs that do not show) on every tab
// page.
QStringList verdeckteTexte(QWidget *w, const QStringList &arten = {QStringLiteral("gekürzt"), QStringLiteral("abgeschnitten")})
{
    QTimer schliesser;
    schliesser.setInterval(0);
    QObject::connect(&schliesser, &QTimer::timeout, [w] {
        QWidget *m = QApplication::activeModalWidget();
        if (auto *d = qobject_cast<QDialog *>(m); d && m != w)
            d->reject();
    });
    schliesser.start();
    w->show();
    ereignisseGanz();
    QStringList l;
    for (const QString &b : LayoutBefundeAllerSeiten(w, bildschirmGanz()))
        for (const QString &art : arten)
            if (b.contains(art)) {
                l << b;
                break;
            }
    w->hide();
    ereignisseGanz();
    return l;
}

} // namespace

TEST(GanzeSteuerelemente, AufBeidenBildschirmen)
{
    if (imKindGanz())
        GTEST_SKIP();
    for (const QSize groesse : {QSize(1280, 1024), QSize(1024, 768)}) {
        TestHilfen::TempOrdner ordner;
        ordner.schreiben(QStringLiteral("bildschirm.json"),
                         QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                             .arg(groesse.width())
                             .arg(groesse.height())
                             .toUtf8());
        QProcess kind;
        TestHilfen::selbstStarten(kind, QStringLiteral("GanzeSteuerelementeKind*.*"),
                                  {{QStringLiteral("QT_QPA_PLATFORM"),
                                    QStringLiteral("offscreen:configfile=") + ordner.datei(QStringLiteral("bildschirm.json"))},
                                   {QStringLiteral("VALDRIX_KIND_GANZ"), QStringLiteral("1")}});
        ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs)) << groesse.width();
        const QByteArray ausgabe = kind.readAllStandardOutput();
        EXPECT_EQ(kind.exitCode(), 0) << groesse.width() << "\n" << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 2 tests")) << groesse.width() << "\n" << ausgabe.toStdString();
    }
}

class GanzeSteuerelementeKindValdrix : public ProgrammMitRoehre {};

// The batch settings show their groups in the window's width: what does not fit scrolls
// down, never sideways.
TEST_F(GanzeSteuerelementeKindValdrix, DISABLED_StapelgruppenPassenInDieBreite)
{
    if (!imKindGanz())
        GTEST_SKIP();
    QWidget *w = FensterVon(QStringLiteral("TfrmValdrix_AlleTest"));
    ASSERT_NE(w, nullptr);
    w->show();
    ereignisseGanz();
    auto *rollen = w->findChild<QScrollArea *>();
    ASSERT_NE(rollen, nullptr);
    EXPECT_LE(w->frameGeometry().width(), bildschirmGanz().width());
    EXPECT_EQ(rollen->horizontalScrollBar()->maximum(), 0)
        << "content " << rollen->widget()->minimumSizeHint().width() << " px in " << rollen->viewport()->width();
    EXPECT_TRUE(verdeckteTexte(w).isEmpty()) << verdeckteTexte(w).join(QLatin1Char('\n')).toStdString();
}

class GanzeSteuerelementeKindDatenbank : public DatenbankTest::Umgebung {};

// The tube-data list shows all ten tabs, the tube-type editor every caption whole.
TEST_F(GanzeSteuerelementeKindDatenbank, DISABLED_ListeUndTypeditor)
{
    if (!imKindGanz())
        GTEST_SKIP();
    starten();
    // The tabs fit a window no wider than the screen.
    QWidget *liste = FensterVon(QStringLiteral("TfrmValdrixDBValdrixListe"));
    ASSERT_NE(liste, nullptr);
    auto *reiter = liste->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(reiter, nullptr);
    liste->show();
    ereignisseGanz();
    EXPECT_LE(reiter->tabBar()->sizeHint().width() + liste->width() - reiter->width(), bildschirmGanz().width());
    liste->hide();
    const QStringList reiterBefunde = verdeckteTexte(liste, {QStringLiteral("Reiter")});
    EXPECT_TRUE(reiterBefunde.isEmpty()) << reiterBefunde.join(QLatin1Char('\n')).toStdString();
    QWidget *typen = FensterVon(QStringLiteral("TfrmValdrixDBZelArtMaske"));
    ASSERT_NE(typen, nullptr);
    const QStringList textBefunde = verdeckteTexte(typen);
    EXPECT_TRUE(textBefunde.isEmpty()) << textBefunde.join(QLatin1Char('\n')).toStdString();
}
