#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "hilfen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A window as the programs design them: 12 pt, a label with its own 16 pt font, a grid.
struct Probefenster : QDialog {
    QLabel *titel;
    QLabel *frei;
    QTableWidget *grid;
    explicit Probefenster(const QString &beschriftung)
    {
        setWindowTitle(beschriftung);
        QFont f = font();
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
        frei->setGeometry(768, 384, 96, 48);
        resize(960, 700);
    }
};

// Runs in a child process whose offscreen screen is pinned by a configuration file.
bool imKindprozess()
{
    return qEnvironmentVariableIsSet("VALDRIX_KIND_FENSTERTEST");
}
} // namespace

using Fensterkonvention = ProgrammordnerTest;

TEST_F(Fensterkonvention, HoeheAusFensterhoehendatei)
{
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
    FensterKonvention(&w, "Probe", Beschriftung::Direkt);
    EXPECT_EQ(w.windowTitle(), bibliothek().produktname + " - Temperaturüberwachung");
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
    if (imKindprozess())
        GTEST_SKIP();
    const struct {
        int bildschirm;
        QByteArray hoehendatei; // empty: no file
        int zaehler;            // 768: not scaled
    } faelle[] = {{720, "", 710}, {720, "auto", 710}, {1024, "auto", 768}, {1024, "900", 890}};
    for (const auto &f : faelle) {
        const QString konfig = ordner.datei("bildschirm.json");
        ordner.schreiben("bildschirm.json",
                         QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":1280,"height":%1,"logicalDpi":96}]})")
                             .arg(f.bildschirm)
                             .toLatin1());
        QProcess kind;
        TestHilfen::selbstStarten(kind, "FensterkonventionKind.*",
                                  {{"QT_QPA_PLATFORM", "offscreen:configfile=" + konfig},
                                   {"VALDRIX_KIND_FENSTERTEST", ordner.pfad()},
                                   {"VALDRIX_KIND_HOEHENDATEI", QString::fromLatin1(f.hoehendatei)},
                                   {"VALDRIX_KIND_BILDSCHIRM", QString::number(f.bildschirm)},
                                   {"VALDRIX_KIND_ZAEHLER", QString::number(f.zaehler)}});
        ASSERT_TRUE(kind.waitForFinished(60000));
        const QByteArray ausgabe = kind.readAllStandardOutput();
        EXPECT_EQ(kind.exitCode(), 0) << f.bildschirm << " " << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
    }
}

TEST(FensterkonventionKind, DISABLED_Skalierung)
{
    if (!imKindprozess())
        GTEST_SKIP();
    const QString ordner = qEnvironmentVariable("VALDRIX_KIND_FENSTERTEST");
    const QByteArray hoehe = qgetenv("VALDRIX_KIND_HOEHENDATEI");
    const int zaehler = qEnvironmentVariableIntValue("VALDRIX_KIND_ZAEHLER");
    const QString datei = ordner + "/ManualMainWindowHeight.txt";
    QFile::remove(datei);
    if (!hoehe.isEmpty()) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hoehe + "\r\n");
    }
    const int s = QGuiApplication::primaryScreen()->geometry().height();
    ASSERT_EQ(s, qEnvironmentVariableIntValue("VALDRIX_KIND_BILDSCHIRM"));
    BildschirmHoeheFestlegen(s, ManuelleHoeheLesen(datei));
    Probefenster w("Probe");
    FensterKonvention(&w, "Probe", Beschriftung::Unveraendert);
    EXPECT_EQ(w.width(), 960 * zaehler / 768);
    EXPECT_EQ(w.font().pointSize(), 12 * zaehler / 768);
    EXPECT_EQ(w.grid->columnWidth(0), 200 * zaehler / 768);
    bibliothekZuruecksetzen();
}
