#pragma once
// A program folder with the shipped sample tables for the tests of subsystem 7, the
// program-wide state reset before and after, a scripted prompter and a fast clock.
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

class Datenbank7Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        zuruecksetzen();
        StandardTexteSetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        vorher = QDir::currentPath();
        for (const char *n : {"Valdrix.dbf", "ZelArt.dbf", "ZelArt.dbt", "ZelSockel.dbf", "Regeneri.dbf"})
            QFile::copy(quelle(QStringLiteral("data/programm/") + QLatin1String(n)), ordner.datei(QLatin1String(n)));
        QDir::setCurrent(ordner.pfad());
        bibliothek().programmordner = ordner.pfad();
        bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
        bibliothek().globaleDatenOrdner = ordner.pfad() + QLatin1Char('/');
        prompter.protokoll.clear();
    }
    void TearDown() override
    {
        QDir::setCurrent(vorher);
        zuruecksetzen();
    }
    static void zuruecksetzen()
    {
        TesterZustandZuruecksetzen();
        dbaseZuruecksetzen();
        texteZuruecksetzen();
    }
    static QString quelle(const QString &rel) { return QDir(TestHilfen::quellordner()).filePath(rel); }

    // Every window of the tester program made on the test folder as the program makes
    // them; its main window, with the start tables filled and its buttons joined.
    TfrmHaupt *hauptfensterErzeugen()
    {
        haupt().programmordner = ordner.pfad();
        haupt().einmalFlag = 1;
        FensterAlleErzeugen(nullptr);
        TfrmHaupt *h = frmHaupt();
        if (!h)
            return nullptr;
        h->StarttabellenFuellen();
        QCoreApplication::processEvents(); // the main window joins its buttons
        return h;
    }

    // Runs a small python script with the given arguments; its standard output.
    static QString python(const QString &skript, const QStringList &argumente = {})
    {
        QProcess p;
        p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), skript} + argumente);
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Runs tun once the dialog's next activation is done, from the dialog's own event loop.
    template <typename Dialog>
    static void beiAktivierung(Dialog *dialog, const std::function<void()> &tun)
    {
        QObject::connect(dialog, &Dialog::aktiviert, dialog, tun,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }

    // A double click on a cell as the mouse gives it: press, release, double click.
    static void doppelklick(QTableView *grid, int zeile)
    {
        const QPoint p = grid->visualRect(grid->model()->index(zeile, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    }

    TestHilfen::TempOrdner ordner;
    QString vorher;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
    TestHilfen::SchnelleUhr uhr{1000.0};
};
