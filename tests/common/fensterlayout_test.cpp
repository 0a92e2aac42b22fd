// Every window of the four programs keeps the layout rule on a screen of 1280 x 1024 at
// the design resolution (96 dpi): created as its program creates it, opened, and each of
// its tab pages walked. Each program runs in a child process whose offscreen screen is
// pinned by a configuration file.
#include "common/fensterkonvention.h"
#include "tests/database/umgebung.h"
#include "tests/tester/tests/programm.h"

#include "setup/client/TfrmValdrix_makeclient.h"
#include "setup/installer/TForm1.h"
#include "setup/installer/installation.h"
#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "tester/main/fensterliste.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QProcess>
#include <QScreen>

namespace {

bool imKindprozess()
{
    return qEnvironmentVariableIsSet("VALDRIX_KIND_LAYOUT");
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

// Opens the window as a user would see it, checks it page by page and closes it again.
// A window that opens another one modally while it opens (a list its query) gets that
// one closed at once: it is checked on its own.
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
    if (qEnvironmentVariable("VALDRIX_LAYOUT_DUMP") == w->objectName()) {
        for (QWidget *k : w->findChildren<QWidget *>()) {
            if (!k->isVisibleTo(w)) continue;
            int tiefe = 0;
            for (QWidget *p = k->parentWidget(); p && p != w; p = p->parentWidget()) ++tiefe;
            if (tiefe > 4) continue;
            std::printf("DUMP %*s%s %s geo=%d,%d %dx%d min=%dx%d hint=%dx%d\n", tiefe * 2, "", k->metaObject()->className(), qPrintable(k->objectName()),
                        k->x(), k->y(), k->width(), k->height(), k->minimumSizeHint().width(), k->minimumSizeHint().height(), k->sizeHint().width(), k->sizeHint().height());
        }
    }
    if (qEnvironmentVariableIsSet("VALDRIX_LAYOUT_BILDER")) {
        for (QTabWidget *t : w->findChildren<QTabWidget *>()) {
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isVisible()) continue;
                t->setCurrentIndex(i);
                ereignisseLaufen();
                w->grab().save(QStringLiteral("/tmp/i61a_bilder/%1_%2_%3.png").arg(w->objectName(), t->objectName()).arg(i));
            }
        }
        w->grab().save(QStringLiteral("/tmp/i61a_bilder/%1.png").arg(w->objectName()));
    }
    w->hide();
    ereignisseLaufen();
    schliesser.stop();
    return befunde;
}

} // namespace

class FensterlayoutTester : public ProgrammMitRoehre {};

TEST_F(FensterlayoutTester, DISABLED_AlleFenster)
{
    if (!imKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(verfuegbar().size(), QSize(1280, 1024));
    laden(QStringLiteral("EF80"));
    testmodus();
    QStringList alle;
    for (const QString &klasse : FensterReihenfolge()) {
        QWidget *w = FensterVon(klasse);
        if (!w || FensterIstLeer(klasse) || qEnvironmentVariable("VALDRIX_LAYOUT_OHNE").split(',').contains(klasse))
            continue;
        std::printf("%s ...\n", qPrintable(klasse));
        std::fflush(stdout);
        const QStringList b = oeffnenUndPruefen(w);
        std::printf("%s: %lld\n", qPrintable(klasse), static_cast<long long>(b.size()));
        for (const QString &x : b)
            std::printf("  %s\n", qPrintable(x));
        std::fflush(stdout);
        alle += b;
    }
    for (const QString &b : alle)
        std::printf("BEFUND %s\n", qPrintable(b));
    EXPECT_TRUE(alle.isEmpty());
}

class FensterlayoutDatenbank : public DatenbankTest::Umgebung {};

TEST_F(FensterlayoutDatenbank, DISABLED_AlleFenster)
{
    if (!imKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(verfuegbar().size(), QSize(1280, 1024));
    starten();
    QStringList alle;
    for (const QString &klasse : DBFensterReihenfolge()) {
        QWidget *w = FensterVon(klasse);
        if (!w || FensterIstLeer(klasse))
            continue;
        std::printf("%s ...\n", qPrintable(klasse));
        std::fflush(stdout);
        const QStringList b = oeffnenUndPruefen(w);
        std::printf("%s: %lld\n", qPrintable(klasse), static_cast<long long>(b.size()));
        for (const QString &x : b)
            std::printf("  %s\n", qPrintable(x));
        std::fflush(stdout);
        alle += b;
    }
    EXPECT_TRUE(alle.isEmpty());
}

TEST(FensterlayoutEinrichtung, DISABLED_AlleFenster)
{
    if (!imKindprozess())
        GTEST_SKIP();
    TestHilfen::TempOrdner ordner;
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(ordner.pfad());
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    QStringList alle;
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
        for (QWidget *w : std::initializer_list<QWidget *>{&haupt, &sprache, &verzeichnisse, &benutzer, &presets}) {
            const QStringList b = oeffnenUndPruefen(w);
            std::printf("%s: %lld\n", qPrintable(w->objectName()), static_cast<long long>(b.size()));
            for (const QString &x : b)
                std::printf("  %s\n", qPrintable(x));
            alle += b;
        }
    }
    {
        TForm1 setup;
        setup.eigeneDatei = ordner.datei(QStringLiteral("ohne-archiv"));
        ordner.schreiben(QStringLiteral("ohne-archiv"), QByteArray(4096, 'p'));
        setup.laufVorbereiten = [](Installation &l) { l.starter = [](const QString &, const QString &) { return true; }; };
        const QStringList b = oeffnenUndPruefen(&setup);
        std::printf("%s: %lld\n", qPrintable(setup.objectName()), static_cast<long long>(b.size()));
        for (const QString &x : b)
            std::printf("  %s\n", qPrintable(x));
        alle += b;
    }
    QDir::setCurrent(vorher);
    EXPECT_TRUE(alle.isEmpty());
}
