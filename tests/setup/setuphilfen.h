#pragma once
// Fixtures of the set-up tool tests: a temporary desktop, a scripted prompter, a fixed
// clock, a program folder to deliver, and stock tables made with dbftool.
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/uhr.h"
#include "setup/installer/installerzustand.h"
#include "setup/installer/ordnerloeschen.h"
#include "tests/support/testhilfen.h"
#include "tests/support/xdgumgebung.h"
#include "tools/dbftool/dbftool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace SetupTest {

inline bool werkzeugeDa()
{
    for (const char *w : {"xdg-mime", "xdg-desktop-menu", "xdg-desktop-icon", "mimetype", "zip", "unzip"})
        if (QStandardPaths::findExecutable(QLatin1String(w)).isEmpty())
            return false;
    return true;
}

#define SETUP_WERKZEUGE_NOETIG()                                                                                       \
    if (!SetupTest::werkzeugeDa())                                                                                     \
    GTEST_SKIP() << "xdg-utils, libfile-mimeinfo-perl, zip and unzip are needed (scripts/setup.sh)"

// The fixtures' source folder.
inline QString fixtur(const QString &name)
{
    return TestHilfen::quellordner() + QStringLiteral("/tests/setup/fixtures/") + name;
}

// A table made by dbftool from a field list and optional rows (fixture files).
inline void tabelleAnlegen(const QString &pfad, const QString &felder, const QString &zeilen = {})
{
    QString aus, fehler;
    QTextStream a(&aus), f(&fehler);
    ASSERT_EQ(DbfToolAusfuehren({QStringLiteral("create"), pfad, fixtur(felder)}, a, f), 0) << fehler.toStdString();
    if (!zeilen.isEmpty())
        ASSERT_EQ(DbfToolAusfuehren({QStringLiteral("append"), pfad, fixtur(zeilen)}, a, f), 0) << fehler.toStdString();
}

inline mode_t modus(const QString &pfad)
{
    struct stat st;
    return lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_mode : 0;
}

// The common state of every set-up test: program-wide state reset, the desktop and the
// clock of 18 June 2021, 14:03:22, a scripted prompter, and the current folder restored.
class Grundlage : public ::testing::Test {
protected:
    Grundlage() : installiert(prompter)
    {
        bibliothekZuruecksetzen();
        dbaseZuruecksetzen();
        installerZuruecksetzen();
        StandardTexteSetzen();
        Uhr::datumZeitFesthalten(QDateTime(QDate(2021, 6, 18), QTime(14, 3, 22)));
        m_ordner = QDir::currentPath();
    }
    ~Grundlage() override
    {
        QDir::setCurrent(m_ordner);
        for (const InstallerZustand::EigenerOrdner &e : QList(installer().eigeneOrdner))
            OrdnerLoeschen(e.pfad, true);
        Uhr::datumZeitFesthalten({});
        dbaseZuruecksetzen();
        installerZuruecksetzen();
        bibliothekZuruecksetzen();
    }

    TestHilfen::XdgUmgebung xdg;
    TestHilfen::TempOrdner o;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert;

private:
    QString m_ordner;
};

} // namespace SetupTest
