/*
 * Points the program's global state at a temporary folder for the length of one test and undoes
 * this afterwards. SetUp resets the shared state before it sets texts, number format, folders and
 * prompter, and TearDown detaches them and resets once more. The remaining helpers run command
 * line tools on a printed PDF and return its picture, text or barcodes, so that tests can judge
 * the finished page.
 */
#pragma once
// A program folder for the label, roll and box prints: settings and data folders in a
// temporary folder, state reset before and after, a scripted prompter, test printers.
#include "common/dbase.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "platform/rohdruck.h"
#include "platform/tempordner.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

// A derived fixture calls this SetUp before its own steps and this TearDown after them, since its
// steps rely on the folder and the reset state.
class EtikettTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zuruecksetzen();
        StandardTexteSetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        vorher = QDir::currentPath();
        QDir::setCurrent(ordner.pfad());
        bibliothek().programmordner = ordner.pfad();
        // These two paths end in a slash because file names are appended to them directly;
        // programmordner has none.
        bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
        bibliothek().globaleDatenOrdner = ordner.pfad() + QLatin1Char('/');
        PrivaterTempOrdnerSetzen(ordner.datei(QStringLiteral("tmp")));
        QDir().mkpath(ordner.datei(QStringLiteral("tmp")));
        Prompt::setzen(&prompter);
    }
    void TearDown() override
    {
        // The prompter is a member, so the global pointer to it must go before the test object is
        // destroyed.
        Prompt::setzen(nullptr);
        Drucker::setzeTestdrucker({});
        PrivaterTempOrdnerSetzen({});
        QDir::setCurrent(vorher);
        zuruecksetzen();
    }
    static void zuruecksetzen()
    {
        TesterZustandZuruecksetzen();
        dbaseZuruecksetzen();
        texteZuruecksetzen();
        druckerauswahlZuruecksetzen();
        druckZustandZuruecksetzen();
    }
    static QString quelle(const QString &rel) { return QDir(TestHilfen::quellordner()).filePath(rel); }
    // Gives an empty string when the tool is not on the search path.
    static QString programm(const QString &name)
    {
        return QStandardPaths::findExecutable(name);
    }
    // The first page of a PDF file at 254 pixels per inch (one pixel per 0.1 mm).
    QImage seite(const QString &pdf, int nummer = 1)
    {
        // With -singlefile the tool adds only ".png" and no page number, so the result's name is
        // known. If the tool fails and no earlier picture exists, the returned image is null.
        const QString ziel = ordner.datei(QStringLiteral("seite"));
        QProcess p;
        p.start(programm(QStringLiteral("pdftoppm")),
                {"-r", "254", "-f", QString::number(nummer), "-l", QString::number(nummer), "-png", "-singlefile", pdf, ziel});
        p.waitForFinished(TestHilfen::kHaengtMs);
        return QImage(ziel + QStringLiteral(".png"));
    }
    QString text(const QString &pdf)
    {
        QProcess p;
        p.start(programm(QStringLiteral("pdftotext")), {"-layout", pdf, "-"});
        p.waitForFinished(TestHilfen::kHaengtMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString barcodes(const QImage &bild)
    {
        const QString datei = ordner.datei(QStringLiteral("zbar.png"));
        bild.save(datei);
        QProcess p;
        // --raw leaves out the barcode type before the data; each result ends with a line break,
        // so callers trim.
        p.start(programm(QStringLiteral("zbarimg")), {"--raw", "-q", datei});
        p.waitForFinished(TestHilfen::kHaengtMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr;
    Prompt::SkriptPrompter prompter;
    QString vorher;
};
