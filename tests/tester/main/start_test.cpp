// Program start: the switch against the start-up picture, the fixed creation order of
// the windows, and the picture's life until the main window shows.
#include "common/TfrmValdrix_Splash.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/verbindung.h"
#include "common/fenstermass.h"
#include "common/zustand.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/fensterliste.h"
#include "tester/core/hauptzustand.h"

#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

// The switch counts wherever its letters occur within one argument, in upper or lower case:
// "x/NoSplashY" matches, and so does a folder in the program path at index 0. Split over two
// arguments, "/NO" and "SPLASH", it does not, so a search over the arguments run together without
// a separator would break that case.
TEST(Programmstart, NosplashInJederSchreibweise)
{
    struct Fall {
        QStringList zeile;
        bool unterdrueckt;
    } faelle[] = {
        {{QStringLiteral("/opt/v/Valdrix"), QStringLiteral("/NOSPLASH")}, true},
        {{QStringLiteral("/opt/v/Valdrix"), QStringLiteral("/nosplash")}, true},
        {{QStringLiteral("/opt/v/Valdrix"), QStringLiteral("x/NoSplashY")}, true},
        {{QStringLiteral("/opt/nosplash/Valdrix")}, true}, // in the program's own path
        {{QStringLiteral("/opt/v/Valdrix"), QStringLiteral("messung.rmd")}, false},
        {{QStringLiteral("/opt/v/Valdrix"), QStringLiteral("/NO"), QStringLiteral("SPLASH")}, false},
        {{QStringLiteral("/opt/v/Valdrix")}, false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(SplashUnterdrueckt(f.zeile), f.unterdrueckt) << qPrintable(f.zeile.join(' '));
}

TEST(Programmstart, FensterListe)
{
    const QStringList &l = FensterReihenfolge();
    // Fatal on a wrong size, because the fixed indexes 10 and 42 below would otherwise reach past
    // the end of a shorter list.
    ASSERT_EQ(l.size(), 74);
    EXPECT_EQ(l.first(), QStringLiteral("TfrmHaupt"));
    EXPECT_EQ(l[10], QStringLiteral("TfrmValdrixInfo"));
    EXPECT_EQ(l[42], QStringLiteral("Tfrmtubestock_Maske"));
    EXPECT_EQ(l.last(), QStringLiteral("TfrmSoundtestBemerkungen"));
    EXPECT_EQ(QSet<QString>(l.begin(), l.end()).size(), 74); // one instance each
    EXPECT_EQ(FensterName(QStringLiteral("TfrmHaupt")), QStringLiteral("frmHaupt"));
    EXPECT_EQ(AnwendungstitelStart(), QStringLiteral("Valdrix - professional tube testing system"));
}

// Windows, start-up picture and program state are reached through free functions and outlive a
// single test, so each test starts from reset state. TearDown also runs after a failed ASSERT, so
// windows left by an aborted test are still released.
class FensterErzeugung : public ::testing::Test {
protected:
    void SetUp() override
    {
        hauptZuruecksetzen();
        verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        StartBildFreigeben();
        hauptZuruecksetzen();
    }
};

TEST_F(FensterErzeugung, OhneStartbildAlleFensterInDerReihenfolge)
{
    const QStringList erzeugt = FensterAlleErzeugen(nullptr);
    // List equality compares length and position, so a skipped, doubled or swapped window fails
    // here.
    EXPECT_EQ(erzeugt, FensterReihenfolge());
    for (const QString &klasse : erzeugt) {
        QWidget *w = FensterVon(klasse);
        ASSERT_NE(w, nullptr) << qPrintable(klasse);
        EXPECT_EQ(w->objectName(), klasse);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(FensterVon(FensterName(klasse)), w); // reachable without the leading T
    }
    ASSERT_NE(frmHaupt(), nullptr);
    EXPECT_EQ(FensterVon(QStringLiteral("frmHaupt")), frmHaupt());
    EXPECT_FALSE(FensterIstLeer(QStringLiteral("TfrmHaupt")));
    EXPECT_TRUE(FensterIstLeer(QStringLiteral("TfrmSelbsttest")));
    EXPECT_EQ(StartBild(), nullptr);
}

TEST_F(FensterErzeugung, StartbildZeigtFortschrittUndVerschwindetMitDemHauptfenster)
{
    // The test never deletes the picture itself. The QPointer turns null when the object is
    // destroyed, whereas the raw pointer would dangle, so splash is not used once the main window
    // has been shown.
    auto *splash = new TfrmValdrix_Splash;
    QPointer<TfrmValdrix_Splash> beobachter(splash);
    StartBildSetzen(splash);
    splash->show();
    FensterAlleErzeugen(splash);
    ASSERT_TRUE(beobachter);
    EXPECT_EQ(splash->fortschritt(), 100); // TfrmValdrix_Drucken sets the last mark
    haupt().einmalFlag = 1;                // no start-up sequence here
    frmHaupt()->show();
    // No event loop is run here between show() and this check, so the picture has to be gone when
    // show() returns; a deletion merely queued for later would not do.
    EXPECT_FALSE(beobachter);
    EXPECT_EQ(StartBild(), nullptr);
    // Hidden first, since show() on a visible window would not trigger a new show event.
    frmHaupt()->hide();
    frmHaupt()->show(); // later shows find it absent
    EXPECT_EQ(StartBild(), nullptr);
}

// Needs no fixture: the marks are looked up by class name without creating a window. A name
// without a mark gives -1, which lies outside the 0 to 100 scale.
TEST(Programmstart, FortschrittDerFenster)
{
    EXPECT_EQ(SplashFortschritt(QStringLiteral("TfrmHaupt")), 10);
    EXPECT_EQ(SplashFortschritt(QStringLiteral("TfrmVideoCapture")), 70);
    EXPECT_EQ(SplashFortschritt(QStringLiteral("TfrmValdrix_Drucken")), 100);
    EXPECT_EQ(SplashFortschritt(QStringLiteral("TfrmManuell")), -1);
}
