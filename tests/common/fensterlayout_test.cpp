// Every window of the four programs keeps the layout rule of the window conventions on
// screens of 1280 x 1024 and 1024 x 768 at the design resolution (96 dpi): created as its
// program creates it, opened, and each of its tab pages walked; the buttons that close
// a window or stop a run are in view without scrolling. Each program runs in a child
// process whose offscreen screen is pinned by a configuration file.
#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "common/fensterkonvention.h"
#include "setup/client/TfrmValdrix_makeclient.h"
#include "setup/installer/TForm1.h"
#include "setup/installer/installation.h"
#include "tester/main/fensterliste.h"
#include "tests/database/umgebung.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Windows that cannot be checked by opening them, with the reason.
const QHash<QString, QString> &nichtPruefbar()
{
    static const QHash<QString, QString> liste = {
        {QStringLiteral("TfrmGrafikDruck"),
         QStringLiteral("never shown: holds the chart the prints draw, 1082 x 1500 pixels in a window of 457 x 516")},
        {QStringLiteral("TfrmDruckerkomponenten"), QStringLiteral("never shown: holds the printer components")},
    };
    return liste;
}

// The child process runs with the screen size its parent pinned, "breite x hoehe".
// The buttons that close or confirm a window and those that stop a run: they stay in view
// without scrolling, within the part of the window the screen can show.
const QHash<QString, QStringList> &immerImBlick()
{
    static const QHash<QString, QStringList> liste = {
        {QStringLiteral("TfrmKennlinienAuswerten"), {QStringLiteral("btnOK")}},
        {QStringLiteral("TfrmSpannungenSenden"), {QStringLiteral("btnOK")}},
        {QStringLiteral("TfrmManuell"), {QStringLiteral("btnOK"), QStringLiteral("btnStart"), QStringLiteral("btnStop")}},
        {QStringLiteral("TfrmLeistungstester"), {QStringLiteral("btnOK"), QStringLiteral("btnStart"), QStringLiteral("btnStop")}},
        {QStringLiteral("TfrmLeistungstester2"), {QStringLiteral("btnOK"), QStringLiteral("btnStart"), QStringLiteral("btnStop")}},
        {QStringLiteral("TfrmZeitverlauf"), {QStringLiteral("btnZurueck"), QStringLiteral("btnStart"), QStringLiteral("btnStop")}},
        {QStringLiteral("TfrmValdrixDBValdrixListe"), {QStringLiteral("btnOK")}},
    };
    return liste;
}

bool imLayoutKindprozess()
{
    return qEnvironmentVariableIsSet("VALDRIX_KIND_LAYOUT");
}

QSize gepinnteGroesse()
{
    const QStringList teile = qEnvironmentVariable("VALDRIX_KIND_LAYOUT").split(QLatin1Char('x'));
    return teile.size() == 2 ? QSize(teile[0].toInt(), teile[1].toInt()) : QSize();
}

QRect verfuegbar()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void ereignisseLaufen()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The named buttons of a shown window that are not in view without scrolling: hidden,
// inside a scrolling part, or outside what the screen can show of the window.
QStringList nichtImBlick(const QWidget *w, const QStringList &knoepfe)
{
    QStringList befunde;
    const QRect gezeigt(0, 0, std::min(w->width(), verfuegbar().width()), std::min(w->height(), verfuegbar().height()));
    for (const QString &name : knoepfe) {
        const auto *k = w->findChild<QAbstractButton *>(name);
        if (!k) {
            befunde << QStringLiteral("%1/%2: fehlt").arg(w->objectName(), name);
            continue;
        }
        bool gerollt = false;
        for (const QWidget *p = k->parentWidget(); p && p != w; p = p->parentWidget())
            gerollt |= qobject_cast<const QAbstractScrollArea *>(p) != nullptr;
        const QRect lage(k->mapTo(w, QPoint(0, 0)), k->size());
        if (gerollt || !k->isVisibleTo(w) || !gezeigt.contains(lage))
            befunde << QStringLiteral("%1/%2: nicht ohne Rollen im Blick (%3,%4 %5x%6%7)")
                           .arg(w->objectName(), name)
                           .arg(lage.x())
                           .arg(lage.y())
                           .arg(lage.width())
                           .arg(lage.height())
                           .arg(gerollt ? QStringLiteral(", in einem rollenden Teil") : QString());
    }
    return befunde;
}

// Opens the window as the operator sees it, checks it page by page and closes it again.
// A window that opens another one modally while it opens (a list its query) gets that one
// closed at once: it is checked on its own.
QStringList oeffnenUndPruefen(QWidget *w)
{
    QTimer schliesser;
    schliesser.setInterval(0);
    QObject::connect(&schliesser, &QTimer::timeout, [w] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m == w)
            return;
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    });
    schliesser.start();
    w->show();
    ereignisseLaufen();
    QStringList befunde = LayoutBefundeAllerSeiten(w, verfuegbar());
    befunde += nichtImBlick(w, immerImBlick().value(w->objectName()));
    w->hide();
    ereignisseLaufen();
    schliesser.stop();
    return befunde;
}

// Checks the windows of one program; every window that cannot be checked is named with
// its reason, and so is every class the program still creates as an empty window.
QStringList fensterPruefen(const QList<QWidget *> &fenster)
{
    QStringList alle;
    for (QWidget *w : fenster) {
        const QString klasse = w->objectName();
        if (nichtPruefbar().contains(klasse)) {
            std::printf("not checked: %s (%s)\n", qPrintable(klasse), qPrintable(nichtPruefbar().value(klasse)));
            continue;
        }
        if (w->property("leeresFenster").toBool()) {
            std::printf("not checked: %s (not built: an empty window)\n", qPrintable(klasse));
            continue;
        }
        alle += oeffnenUndPruefen(w);
    }
    for (const QString &b : alle)
        std::printf("%s\n", qPrintable(b));
    std::fflush(stdout);
    return alle;
}

} // namespace

// The parent: each program in a child on a pinned screen at 96 dpi, once at 1280 x 1024
// and once at 1024 x 768 (where the common scaling no longer shrinks the windows to fit).
class Fensterlayout : public ::testing::TestWithParam<QSize> {};

TEST_P(Fensterlayout, JedesFensterDerVierProgrammeHaeltDieRegel)
{
    if (imLayoutKindprozess())
        GTEST_SKIP();
    const QSize groesse = GetParam();
    TestHilfen::TempOrdner ordner;
    const QString konfig = ordner.datei(QStringLiteral("bildschirm.json"));
    ordner.schreiben(QStringLiteral("bildschirm.json"),
                     QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                         .arg(groesse.width())
                         .arg(groesse.height())
                         .toUtf8());
    const QString pin = QStringLiteral("%1x%2").arg(groesse.width()).arg(groesse.height());
    for (const char *programm : {"FensterlayoutValdrix", "FensterlayoutDatenbank", "FensterlayoutEinrichtung"}) {
        QProcess kind;
        TestHilfen::selbstStarten(kind, QString::fromLatin1(programm) + QStringLiteral(".*"),
                                  {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + konfig},
                                   {QStringLiteral("VALDRIX_KIND_LAYOUT"), pin}});
        ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs)) << programm << " " << qPrintable(pin);
        const QByteArray ausgabe = kind.readAllStandardOutput();
        EXPECT_EQ(kind.exitCode(), 0) << programm << " " << qPrintable(pin) << "\n" << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << programm << " " << qPrintable(pin) << "\n" << ausgabe.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Bildschirme, Fensterlayout, ::testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &i) {
                             return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

class FensterlayoutValdrix : public ProgrammMitRoehre {};

TEST_F(FensterlayoutValdrix, DISABLED_AlleFenster)
{
    if (!imLayoutKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(verfuegbar().size(), gepinnteGroesse());
    laden(QStringLiteral("EF80"));
    testmodus();
    EXPECT_TRUE(fensterPruefen(TestHilfen::fensterDerReihe(FensterReihenfolge())).isEmpty());
}

class FensterlayoutDatenbank : public DatenbankTest::Umgebung {};

TEST_F(FensterlayoutDatenbank, DISABLED_AlleFenster)
{
    if (!imLayoutKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(verfuegbar().size(), gepinnteGroesse());
    starten();
    EXPECT_TRUE(fensterPruefen(TestHilfen::fensterDerReihe(DBFensterReihenfolge())).isEmpty());
}

// Kelvara with its dialogs in the order of its entry, and Setup.
TEST(FensterlayoutEinrichtung, DISABLED_AlleFenster)
{
    if (!imLayoutKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(verfuegbar().size(), gepinnteGroesse());
    TestHilfen::TempOrdner ordner;
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(ordner.pfad());
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    {
        TfrmValdrix_makeclient haupt;
        TfrmValdrix_Splash splash;
        TfrmUebersetzung sprache(nullptr, true);
        TfrmValdrix_Verzeichnisse verzeichnisse;
        TfrmUpdate benutzer;
        TfrmValdrix_EinstellungenSichern presets;
        haupt.dialogeSetzen({&sprache, &verzeichnisse, &benutzer, &presets});
        haupt.programmdatei = ordner.datei(QStringLiteral("Kelvara"));
        haupt.beenden = [] {};
        EXPECT_TRUE(fensterPruefen({&haupt, &splash, &sprache, &verzeichnisse, &benutzer, &presets}).isEmpty());
    }
    {
        TForm1 setup;
        ordner.schreiben(QStringLiteral("ohne-archiv"), QByteArray(4096, 'p'));
        setup.eigeneDatei = ordner.datei(QStringLiteral("ohne-archiv"));
        setup.laufVorbereiten = [](Installation &l) { l.starter = [](const QString &, const QString &) { return true; }; };
        EXPECT_TRUE(fensterPruefen({&setup}).isEmpty());
        // Once its archive is unpacked the installer shows its two buttons: the window still
        // fits the screen and both are in view.
        setup.show();
        setup.btnInstallieren->show();
        setup.btnAbbrechen->show();
        ereignisseLaufen();
        const QStringList befunde = LayoutBefunde(&setup, verfuegbar())
                                    + nichtImBlick(&setup, {QStringLiteral("btnInstallieren"), QStringLiteral("btnAbbrechen")});
        EXPECT_TRUE(befunde.isEmpty()) << befunde.join(QLatin1Char('\n')).toStdString();
        setup.hide();
    }
    QDir::setCurrent(vorher);
}
