/*
 * Checks how windows are scaled to the screen height, titled and laid out. The first tests set a
 * height with BildschirmHoeheFestlegen and then apply FensterKonvention to a Probefenster; the
 * height is kept in the shared bibliothek(), so this order is required. Real screen heights are
 * tried by starting the test program again as a child with a pinned offscreen screen. The later
 * tests show small windows and look for texts in the findings of LayoutBefunde, which is empty for
 * a window that keeps the rule.
 */
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "hilfen.h"
#include "platform/led.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A window as the programs design them: 12 pt, a label with its own 16 pt font, a grid.
struct Probefenster : QDialog {
    // Has a font size of its own, so it does not follow the window's font and has to be scaled
    // separately.
    QLabel *titel;
    // No layout moves this label, so its position and size must be scaled directly.
    QLabel *frei;
    QTableWidget *grid;
    explicit Probefenster(const QString &beschriftung)
    {
        setWindowTitle(beschriftung);
        QFont f = font();
        // Set on the window before the children are created, which take it over unless they set
        // their own size.
        f.setPointSize(12);
        setFont(f);
        auto *l = new QVBoxLayout(this);
        titel = new QLabel("Titel", this);
        QFont g = titel->font();
        g.setPointSize(16);
        titel->setFont(g);
        l->addWidget(titel);
        grid = new QTableWidget(3, 2, this);
        grid->setColumnWidth(0, 200);
        grid->verticalHeader()->setDefaultSectionSize(24);
        l->addWidget(grid);
        frei = new QLabel("frei"); // placed by hand, outside the layout
        frei->setParent(this);
        // Multiples of 48, so the scaled values are easy to follow: with 890 : 768 the x of 768
        // becomes 890 and the y of 384 becomes 445.
        frei->setGeometry(768, 384, 96, 48);
        resize(960, 700);
    }
};

// Runs in a child process whose offscreen screen is pinned by a configuration file.
bool imKindprozess()
{
    // The mere presence of the variable marks the child; its value is the folder shared with the
    // parent.
    return qEnvironmentVariableIsSet("VALDRIX_KIND_FENSTERTEST");
}
} // namespace

using Fensterkonvention = ProgrammordnerTest;

TEST_F(Fensterkonvention, HoeheAusFensterhoehendatei)
{
    // The number at the start of the text counts: leading blanks and a plus sign are accepted,
    // reading stops at the first other character ("12ab" gives 12), and a minus sign is kept. Text
    // without a number gives 0, just like a missing file.
    const struct {
        QByteArray inhalt;
        int erwartet;
    } faelle[] = {{"900\r\n", 900}, {"  +850", 850}, {"auto", 0}, {"", 0}, {"12ab", 12}, {"-5", -5}, {"900\n", 900}};
    for (const auto &f : faelle) {
        ordner.schreiben("ManualMainWindowHeight.txt", f.inhalt);
        EXPECT_EQ(ManuelleHoeheLesen(ordner.datei("ManualMainWindowHeight.txt")), f.erwartet) << f.inhalt.constData();
    }
    EXPECT_EQ(ManuelleHoeheLesen(ordner.datei("fehlt.txt")), 0);
}

TEST_F(Fensterkonvention, BildschirmhoeheEntscheidet)
{
    // Without a manual height (0), a screen of 768 or more keeps 768 and is not scaled, while a
    // lower one is scaled to its own height. A manual height scales, but is limited to the screen:
    // 2000 on 1080 gives 1080.
    const struct {
        int bildschirm, manuell;
        bool skaliert;
        int h;
    } faelle[] = {{768, 0, false, 768}, {1080, 0, false, 768}, {720, 0, true, 720},
                  {1080, 900, true, 900}, {1080, 2000, true, 1080}};
    for (const auto &f : faelle) {
        EXPECT_EQ(BildschirmHoeheFestlegen(f.bildschirm, f.manuell), f.skaliert);
        EXPECT_EQ(SkalierungAktiv(), f.skaliert);
        EXPECT_EQ(bibliothek().bildschirmHoehe, f.h);
    }
}

TEST_F(Fensterkonvention, SkaliertGeometrieSchriftenUndGrids)
{
    BildschirmHoeheFestlegen(1080, 900); // 890 : 768, the window grows
    Probefenster w(" - Temperaturüberwachung");
    // Direkt puts the caption straight behind the product name, so it brings its own separator;
    // MitTrenner in the next test inserts " - " itself.
    FensterKonvention(&w, "Probe", Beschriftung::Direkt);
    EXPECT_EQ(w.windowTitle(), bibliothek().produktname + " - Temperaturüberwachung");
    // The factor uses the height less 10, here 900 - 10. The product is formed before the division
    // and the result is cut: 960 * 890 / 768 is 1112, 12 pt become 13 and a column of 200 becomes
    // 231.
    EXPECT_EQ(w.width(), 960 * 890 / 768);
    EXPECT_EQ(w.height(), 700 * 890 / 768);
    EXPECT_EQ(w.font().pointSize(), 12 * 890 / 768);
    EXPECT_EQ(w.titel->font().pointSize(), 16 * 890 / 768);
    EXPECT_EQ(w.grid->columnWidth(0), 200 * 890 / 768);
    EXPECT_EQ(w.grid->verticalHeader()->defaultSectionSize(), 24 * 890 / 768);
    EXPECT_EQ(w.frei->geometry(), QRect(890, 445, 111, 55));
}

TEST_F(Fensterkonvention, OhneSkalierungNurDieBeschriftung)
{
    // A screen above 768 with no manual height: sizes and fonts must stay as designed, and only
    // the title changes.
    BildschirmHoeheFestlegen(1024, 0);
    Probefenster w("Verzeichnisse/Ordner");
    FensterKonvention(&w, "Probe", Beschriftung::MitTrenner);
    EXPECT_EQ(w.windowTitle(), bibliothek().produktname + " - Verzeichnisse/Ordner");
    EXPECT_EQ(w.width(), 960);
    EXPECT_EQ(w.font().pointSize(), 12);
    EXPECT_EQ(w.grid->columnWidth(0), 200);
}

// On a screen pinned to 720 pixels every window shrinks by 710 : 768. A screen of 1024
// pixels with the window height file holding "auto" does not scale; holding 900 it
// scales by 890 : 768. Each case runs in a child process whose offscreen screen is
// pinned by a configuration file.
TEST_F(Fensterkonvention, GepinnterOffscreenBildschirm)
{
    // Keeps a child from starting children of its own.
    if (imKindprozess())
        GTEST_SKIP();
    // zaehler is the upper part of the factor over 768: 720 - 10 = 710 and 900 - 10 = 890. The
    // text "auto" holds no number and acts like no file.
    const struct {
        int bildschirm;
        QByteArray hoehendatei; // empty: no file
        int zaehler;            // 768: not scaled
    } faelle[] = {{720, "", 710}, {720, "auto", 710}, {1024, "auto", 768}, {1024, "900", 890}};
    for (const auto &f : faelle) {
        const QString konfig = ordner.datei("bildschirm.json");
        // Rewritten for each case, with the height as the only difference; the fixed 96 dpi keep
        // fonts independent of the machine.
        ordner.schreiben("bildschirm.json",
                         QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":1280,"height":%1,"logicalDpi":96}]})")
                             .arg(f.bildschirm)
                             .toLatin1());
        QProcess kind;
        // The child receives its case through environment variables, numbers as text, and reads
        // them back in the test below.
        TestHilfen::selbstStarten(kind, "FensterkonventionKind.*",
                                  {{"QT_QPA_PLATFORM", "offscreen:configfile=" + konfig},
                                   {"VALDRIX_KIND_FENSTERTEST", ordner.pfad()},
                                   {"VALDRIX_KIND_HOEHENDATEI", QString::fromLatin1(f.hoehendatei)},
                                   {"VALDRIX_KIND_BILDSCHIRM", QString::number(f.bildschirm)},
                                   {"VALDRIX_KIND_ZAEHLER", QString::number(f.zaehler)}});
        ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs));
        const QByteArray ausgabe = kind.readAllStandardOutput();
        EXPECT_EQ(kind.exitCode(), 0) << f.bildschirm << " " << ausgabe.toStdString();
        // An exit code of 0 also results when the test was skipped or none matched the filter, so
        // the count of passed tests is checked as well.
        EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
    }
}

// The child's half of the test above. The DISABLED_ prefix keeps it out of ordinary runs, and
// without the marking variable it skips itself.
TEST(FensterkonventionKind, DISABLED_Skalierung)
{
    if (!imKindprozess())
        GTEST_SKIP();
    const QString ordner = qEnvironmentVariable("VALDRIX_KIND_FENSTERTEST");
    const QByteArray hoehe = qgetenv("VALDRIX_KIND_HOEHENDATEI");
    const int zaehler = qEnvironmentVariableIntValue("VALDRIX_KIND_ZAEHLER");
    const QString datei = ordner + "/ManualMainWindowHeight.txt";
    // The folder is shared by the children, so a height file left by the previous case is removed
    // first; an empty value means that none is written.
    QFile::remove(datei);
    if (!hoehe.isEmpty()) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hoehe + "\r\n");
    }
    const int s = QGuiApplication::primaryScreen()->geometry().height();
    // Makes sure that the pinned screen is in effect, since the sizes below would prove nothing on
    // another one.
    ASSERT_EQ(s, qEnvironmentVariableIntValue("VALDRIX_KIND_BILDSCHIRM"));
    BildschirmHoeheFestlegen(s, ManuelleHoeheLesen(datei));
    Probefenster w("Probe");
    FensterKonvention(&w, "Probe", Beschriftung::Unveraendert);
    // Cut as in the scaling test: with 710 the width becomes 887, the font 11 pt and the column
    // 184.
    EXPECT_EQ(w.width(), 960 * zaehler / 768);
    EXPECT_EQ(w.font().pointSize(), 12 * zaehler / 768);
    EXPECT_EQ(w.grid->columnWidth(0), 200 * zaehler / 768);
    // A plain TEST has no fixture to clean up, so the shared height is reset here.
    bibliothekZuruecksetzen();
}

// The layout rule on small windows placed by hand, one fault each; a window is shown so
// its controls have their real geometry.
namespace {
// An empty dialog of 300 x 200 without a layout, so that controls stay exactly where a case puts
// them. Its object name is what the findings use for the window.
struct Regelfenster : QDialog {
    Regelfenster()
    {
        setObjectName(QStringLiteral("Regelfenster"));
        resize(300, 200);
    }
    // Places a button at r, in coordinates of its parent: the window itself, or eltern when given,
    // such as a tab page. The parent owns the button.
    QPushButton *knopf(const QString &text, const QRect &r, QWidget *eltern = nullptr)
    {
        auto *b = new QPushButton(text, eltern ? eltern : this);
        b->setGeometry(r);
        return b;
    }
};

// Shows the window and lets events run first, because sizes and visibility are settled only then.
// The screen is passed as a fixed 1280 x 1024, so the result does not depend on the real one. With
// alleSeiten, tab pages that are not open are examined too.
QStringList befundeGezeigt(QWidget &w, bool alleSeiten = false)
{
    w.show();
    QCoreApplication::processEvents();
    return alleSeiten ? LayoutBefundeAllerSeiten(&w, QRect(0, 0, 1280, 1024)) : LayoutBefunde(&w, QRect(0, 0, 1280, 1024));
}
} // namespace

TEST(Layoutregel, JederFehlerWirdGefunden)
{
    // bauen puts one fault into a fresh window, and befund is a part of the text that must be
    // reported for it. Some faults have a counterpart with an empty befund that shows where the
    // rule ends.
    const struct {
        const char *fall;
        std::function<void(Regelfenster &)> bauen;
        const char *befund; // empty: the window keeps the rule
    } faelle[] = {
        {"zwei Knöpfe übereinander",
         [](Regelfenster &f) {
             f.knopf("a", {10, 10, 60, 24});
             // The first button covers x from 10 to 69 and this one starts at 50, so they share 20
             // pixels.
             f.knopf("b", {50, 10, 60, 24});
         },
         "überdeckt"},
        {"gewollt überdeckend",
         [](Regelfenster &f) {
             f.knopf("a", {10, 10, 60, 24});
             // The same geometry as before; only the mark on the upper button makes the overlap
             // acceptable.
             UeberdecktGeschwister(f.knopf("b", {50, 10, 60, 24}));
         },
         ""},
        {"außerhalb des Fensters", [](Regelfenster &f) { f.knopf("a", {250, 10, 80, 24}); }, "außerhalb von Regelfenster"},
        {"abgeschnittener Knopftext", [](Regelfenster &f) { f.knopf("Leistungsprüfer1", {10, 10, 40, 24}); }, "gekürzt"},
        {"abgeschnittenes Label",
         [](Regelfenster &f) {
             auto *l = new QLabel(QStringLiteral("Durchgangsprüfer"), &f);
             l->setGeometry(10, 10, 30, 20);
         },
         "Text \"Durchgangsprüfer\" gekürzt"},
        {"gewollt gekürztes Label",
         [](Regelfenster &f) {
             auto *l = new QLabel(QStringLiteral("Durchgangsprüfer"), &f);
             l->setGeometry(10, 10, 30, 20);
             // The label is as narrow as in the previous case, so the mark alone has to suppress
             // the finding.
             TextDarfGekuerztWerden(l);
         },
         ""},
        {"Lampe ohne Platz für ihre Beschriftung",
         [](Regelfenster &f) {
             auto *l = new LedAnzeige(&f);
             l->setCaption(QStringLiteral("Stromüberwachung"));
             l->setGeometry(10, 10, 27, 20);
         },
         "Beschriftung \"Stromüberwachung\" gekürzt"},
        {"Lampe mit ganzer Beschriftung",
         [](Regelfenster &f) {
             auto *l = new LedAnzeige(&f);
             l->setCaption(QStringLiteral("Stromüberwachung"));
             // Takes the size the lamp asks for itself, which must be enough for its caption.
             l->setGeometry(QRect(QPoint(10, 10), l->sizeHint()));
         },
         ""},
        {"Reiter hinter Pfeilen",
         [](Regelfenster &f) {
             auto *t = new QTabWidget(&f);
             for (const char *s : {"1. Vorselektion", "2. int.Verbindungen", "3. Heizfadenanschlüsse", "4. Heizung"})
                 t->addTab(new QWidget, QString::fromUtf8(s));
             // The four captions need more than 300 pixels, so the tab bar cannot show them
             // together.
             t->setGeometry(0, 0, 300, 200);
         },
         "Reiter passen nicht"},
        {"zu groß für den Bildschirm", [](Regelfenster &f) { f.resize(1400, 200); }, "größer als der Bildschirm"},
        {"Entwurfsgröße nicht gehalten",
         [](Regelfenster &f) {
             EntwurfsgroesseSetzen(&f, 300, 200);
             // The minimum width of 400 forces the window beyond the design size of 300 x 200
             // recorded just before.
             f.setMinimumWidth(400);
         },
         "statt der Entwurfsgröße 300x200"},
    };
    for (const auto &f : faelle) {
        Regelfenster w;
        f.bauen(w);
        const QString befunde = befundeGezeigt(w).join(QLatin1Char('\n'));
        // A case without a fault must have no finding at all; a faulty one needs the expected text
        // but may have others besides.
        if (QByteArray(f.befund).isEmpty())
            EXPECT_TRUE(befunde.isEmpty()) << f.fall << ": " << befunde.toStdString();
        else
            EXPECT_TRUE(befunde.contains(QString::fromUtf8(f.befund))) << f.fall << ": " << befunde.toStdString();
    }
}

// A fault on a tab page that is not current is found only by walking the pages; the walk
// puts the current page back.
TEST(Layoutregel, SeitenDieNichtOffenSindWerdenDurchgegangen)
{
    Regelfenster w;
    auto *t = new QTabWidget(&w);
    t->setGeometry(0, 0, 300, 200);
    t->addTab(new QWidget, QStringLiteral("A"));
    auto *b = new QWidget;
    t->addTab(b, QStringLiteral("B"));
    // The button belongs to page B, which is not the current one, and 40 pixels are too narrow for
    // its text.
    w.knopf(QStringLiteral("Kennlinie Zeitverlauf"), {5, 5, 40, 24}, b);
    // Only the open page A is looked at, so the fault on B stays unnoticed.
    EXPECT_TRUE(befundeGezeigt(w).isEmpty());
    const QStringList alle = befundeGezeigt(w, true);
    ASSERT_EQ(alle.size(), 1) << alle.join('\n').toStdString();
    EXPECT_TRUE(alle[0].contains(QStringLiteral("Kennlinie Zeitverlauf"))) << alle[0].toStdString();
    // Page A must be open again after the walk.
    EXPECT_EQ(t->currentIndex(), 0);
}

// The convention itself: tabs shown whole make the window as wide as its tabs need, and a
// window opens no larger than the screen's available area.
TEST(Layoutregel, KonventionHaeltReiterGanzUndDasFensterImBildschirm)
{
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    Regelfenster w;
    auto *l = new QVBoxLayout(&w);
    auto *t = new QTabWidget(&w);
    for (const char *s : {"1. Vorselektion", "2. int.Verbindungen", "3. Heizfadenanschlüsse", "4. Heizung"})
        t->addTab(new QWidget, QString::fromUtf8(s));
    l->addWidget(t);
    // Narrower than the tabs need, so the convention has to widen the window.
    w.resize(200, 150);
    FensterKonvention(&w, QStringLiteral("Regel"), Beschriftung::Unveraendert);
    QStringList befunde = befundeGezeigt(w);
    EXPECT_TRUE(befunde.isEmpty()) << befunde.join('\n').toStdString();
    EXPECT_GE(t->width(), t->tabBar()->sizeHint().width());

    Regelfenster gross;
    // Starts 200 pixels wider than the available area, which the convention has to take back.
    gross.resize(schirm.width() + 200, 300);
    FensterKonvention(&gross, QStringLiteral("Regel"), Beschriftung::Unveraendert);
    befunde = befundeGezeigt(gross);
    EXPECT_LE(gross.width(), schirm.width());
}

// A part put into a scroll area shows whole, as its own layout would, where the screen
// holds the window; where it does not, the window keeps to the screen, only the part
// scrolls and the button below it stays inside the window.
TEST(Layoutregel, RollbarerTeilZeigtSichGanzOderRollt)
{
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    // The second case is computed from the screen so that it never fits: at a width of 1280 it has
    // 12 + 4 = 16 buttons, at least 1600 pixels.
    const struct {
        const char *fall;
        int knoepfe; // each 100 px wide
        bool rollt;
    } faelle[] = {
        {"passt", 4, false},
        {"breiter als der Bildschirm", schirm.width() / 100 + 4, true},
    };
    for (const auto &f : faelle) {
        Regelfenster w;
        auto *haupt = new QVBoxLayout(&w);
        auto *reihe = new QHBoxLayout;
        // Rollbar moves the still empty row into a scroll area; buttons added to the row
        // afterwards end up in the area's inner widget, although they are created with the window
        // as parent.
        QScrollArea *flaeche = Rollbar(reihe, &w, Qt::Horizontal);
        haupt->addWidget(flaeche);
        for (int i = 0; i < f.knoepfe; ++i) {
            auto *k = new QPushButton(QStringLiteral("K%1").arg(i), &w);
            k->setMinimumWidth(100);
            reihe->addWidget(k);
        }
        auto *ok = new QPushButton(QStringLiteral("OK"), &w);
        haupt->addWidget(ok);
        // Applied after the last control is in place, because the window size depends on what the
        // layouts need.
        FensterKonvention(&w, QStringLiteral("Regel"), Beschriftung::Unveraendert);
        w.show();
        // A resize can post further layout events, so several rounds run before sizes are read.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        SCOPED_TRACE(f.fall);
        EXPECT_LE(w.frameGeometry().width(), schirm.width());
        EXPECT_EQ(flaeche->horizontalScrollBar()->isVisibleTo(&w), f.rollt);
        // The row scrolls sideways only: the height taken by the horizontal bar must not bring up
        // a vertical one.
        EXPECT_FALSE(flaeche->verticalScrollBar()->isVisibleTo(&w));
        // Whole: the row has at least the room its layout needs, the window did not shrink it.
        if (!f.rollt)
            EXPECT_GE(flaeche->viewport()->width(), reihe->minimumSize().width());
        // The part keeps its controls below the window, in the part's own widget.
        EXPECT_TRUE(w.isAncestorOf(reihe->itemAt(0)->widget()));
        EXPECT_EQ(reihe->itemAt(0)->widget()->parentWidget(), flaeche->widget());
        // The OK button sits outside the scroll area, directly in the window, so both rectangles
        // use the same coordinates and it must stay reachable while the row scrolls.
        EXPECT_TRUE(w.rect().contains(ok->geometry()));
        EXPECT_TRUE(ok->isVisibleTo(&w));
        // Measured against the real available area, since the window was fitted to that and not to
        // the fixed size used by befundeGezeigt.
        const QStringList befunde = LayoutBefunde(&w, schirm);
        EXPECT_TRUE(befunde.isEmpty()) << befunde.join('\n').toStdString();
    }
}
