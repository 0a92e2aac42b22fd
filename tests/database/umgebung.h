#pragma once
// A program folder of the database program laid out from the sample data (the language
// chosen, a test printer), the program-wide state reset, and the windows of the program
// created and shown as its entry does, offscreen.
#include "common/TfrmUebersetzung.h"
#include "common/dbase.h"
#include "common/druckerauswahl.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "database/TfrmDBHaupt.h"
#include "database/dbfenster.h"
#include "database/dbzustand.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/main/fenstererzeugung.h"
#include "tests/support/testhilfen.h"
#include "tests/support/zustaende.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace DatenbankTest {

// Copies the sample program folder into ziel and chooses the German texts.
inline void ordnerAnlegen(const QString &ziel)
{
    const QString quelle = TestHilfen::quellordner() + QStringLiteral("/data/programm");
    QDirIterator it(quelle, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString pfad = QDir(ziel).filePath(QDir(quelle).relativeFilePath(it.filePath()));
        if (it.fileInfo().isDir())
            QDir().mkpath(pfad);
        else
            QFile::copy(it.filePath(), pfad);
    }
    QDir().mkpath(QDir(ziel).filePath(QStringLiteral("common_data_and_settings")));
    TagDateiSchreiben(QDir(ziel).filePath(spracheSprDatei()), [](QIODevice &d) { TextSpeichern(deutschSprachdatei(), d); });
}

// Lets the queued activation work run.
inline void ereignisse()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

class Umgebung : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestHilfen::AlleZustaendeZuruecksetzen();
        ordnerAnlegen(ordner.pfad());
        vorher = QDir::currentPath();
        QDir::setCurrent(ordner.pfad());
        Drucker::setzeTestdrucker({{QStringLiteral("Testdrucker"), ordner.datei(QStringLiteral("test.pdf"))}});
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        QDir::setCurrent(vorher);
        Drucker::setzeTestdrucker({});
        dbaseZuruecksetzen();
    }

    // Creates every window and shows the main window; its first activation runs.
    TfrmDBHaupt *starten()
    {
        DBFensterAlleErzeugen();
        auto *h = qobject_cast<TfrmDBHaupt *>(FensterVon(QStringLiteral("TfrmDBHaupt")));
        EXPECT_NE(h, nullptr);
        h->beenden = [this] { ++beendet; };
        h->show();
        ereignisse();
        return h;
    }
    QString datei(const QString &name) const { return ordner.datei(name); }
    // The five open-list files: created, and how many exist.
    void opDateienAnlegen()
    {
        for (const QString &n : OffeneListenDateien())
            ordner.schreiben(n, QByteArray());
    }
    int opDateien() const
    {
        int n = 0;
        for (const QString &d : OffeneListenDateien())
            n += da(d) ? 1 : 0;
        return n;
    }
    bool da(const QString &name) const { return QFileInfo::exists(datei(name)); }

    TestHilfen::TempOrdner ordner;
    QString vorher;
    int beendet = 0;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
};

} // namespace DatenbankTest
