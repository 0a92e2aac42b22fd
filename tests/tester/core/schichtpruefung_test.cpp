// The configure-time check of the include rules between the program folders: run as the
// configure runs it (the same script and table) on a copy of the source tree, once clean
// and once for every kind of forbidden include.
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace {

class SchichtPruefung : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_baum = new TestHilfen::TempOrdner;
        const QString quelle = TestHilfen::quellordner();
        for (const char *ordner : {"tester", "database", "setup", "common", "platform"}) {
            QDirIterator it(quelle + QLatin1Char('/') + QLatin1String(ordner), {"*.h", "*.cpp", "*.cmake"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString datei = it.next();
                const QString ziel = s_baum->datei(QDir(quelle).relativeFilePath(datei));
                QDir().mkpath(QFileInfo(ziel).path());
                ASSERT_TRUE(QFile::copy(datei, ziel)) << ziel.toStdString();
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete s_baum;
        s_baum = nullptr;
    }

    struct Ergebnis {
        int code = -1;
        QString ausgabe;
    };

    // Runs the check on the copy as the configure step does.
    static Ergebnis pruefen()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VALDRIX_CMAKE),
                {QStringLiteral("-DWURZEL=") + s_baum->pfad(),
                 QStringLiteral("-DWIDGET_ORDNER=") + QStringLiteral(VALDRIX_WIDGET_ORDNER).replace(QLatin1Char('|'), QLatin1Char(';')),
                 QStringLiteral("-P"), TestHilfen::quellordner() + QStringLiteral("/cmake/schichtpruefung.cmake")});
        EXPECT_TRUE(p.waitForFinished(-1));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }

    static TestHilfen::TempOrdner *s_baum;
};

TestHilfen::TempOrdner *SchichtPruefung::s_baum = nullptr;

TEST_F(SchichtPruefung, DerQuellbaumHaeltDieRegeln)
{
    const Ergebnis e = pruefen();
    EXPECT_EQ(e.code, 0) << e.ausgabe.toStdString();
}

TEST_F(SchichtPruefung, VerboteneIncludesHaltenDieKonfigurationAn)
{
    struct Fall {
        const char *datei;   // changed file ("" = left as it is)
        const char *zeile;   // appended line
        const char *entfernt; // line taken out of the file
        const char *neu;     // an extra file created for the case ("" = none)
        const char *meldung;
    };
    const Fall faelle[] = {
        // A window header in the core, directly and through a header of the project.
        {"tester/core/protokoll.cpp", "#include <QPushButton>", "", "",
         "tester/core/protokoll.cpp: tester/core needs no window and must not include the window header <QPushButton>"},
        {"tester/core/regelung.h", "#include <QtWidgets/QWidget>", "", "",
         "tester/core/regelung.h: tester/core needs no window and must not include the window header <QtWidgets/QWidget>"},
        {"tester/core/versorgung.h", "#include \"common/zwischenkopf.h\"", "", "common/zwischenkopf.h",
         "tester/core/versorgung.h: tester/core needs no window and must not include the window header <QDialog> "
         "(through common/zwischenkopf.h)"},
        {"tester/core/hauptzustand.cpp", "#include <QChartView>", "", "",
         "tester/core/hauptzustand.cpp: tester/core needs no window and must not include the window header <QChartView>"},
        // The core includes no other tester folder.
        {"tester/core/verbindung.cpp", "#include \"tester/main/TfrmHaupt.h\"", "", "",
         "tester/core/verbindung.cpp: tester/core must not include \"tester/main/TfrmHaupt.h\""},
        {"tester/core/schaltzustand.h", "#include \"tester/pruefverfahren/pruefzustand.h\"", "", "",
         "tester/core/schaltzustand.h: tester/core must not include \"tester/pruefverfahren/pruefzustand.h\""},
        // The core's write access to the link state is the core's alone: a window, a
        // procedure or another program that includes it is refused.
        {"tester/main/TfrmHaupt_live.cpp", "#include \"tester/core/verbindung_intern.h\"", "", "",
         "tester/main/TfrmHaupt_live.cpp: only the core includes its own header \"tester/core/verbindung_intern.h\""},
        {"tester/special/TfrmManuell.cpp", "#include \"tester/core/verbindung_intern.h\"", "", "",
         "tester/special/TfrmManuell.cpp: only the core includes its own header \"tester/core/verbindung_intern.h\""},
        {"database/senden.h", "#include \"tester/core/verbindung_intern.h\"", "", "",
         "database/senden.h: only the core includes its own header \"tester/core/verbindung_intern.h\""},
        // Subsystem 7's library reaches neither into the tester program nor the database program.
        {"tester/database/kyrillisch.cpp", "#include \"tester/main/fenstererzeugung.h\"", "", "",
         "tester/database/kyrillisch.cpp: tester/database must not include \"tester/main/fenstererzeugung.h\""},
        {"tester/etiketten/etikettvariablen.h", "#include \"tester/core/verbindung.h\"", "", "",
         "tester/etiketten/etikettvariablen.h: tester/etiketten must not include \"tester/core/verbindung.h\""},
        {"tester/database/kyrillisch.cpp", "#include \"database/TfrmDBHaupt.h\"", "", "",
         "tester/database/kyrillisch.cpp: tester/database must not include \"database/TfrmDBHaupt.h\""},
        // A subsystem does not include the main window beyond the listed exceptions.
        {"tester/curves/kurvensatz.h", "#include \"tester/main/TfrmHaupt.h\"", "", "",
         "tester/curves/kurvensatz.h: tester/curves must not include \"tester/main/TfrmHaupt.h\""},
        // The subsystems include each other one way only: none includes one above it.
        {"tester/pruefverfahren/pruefzustand.h", "#include \"tester/special/spezialzustand.h\"", "", "",
         "tester/pruefverfahren/pruefzustand.h: tester/pruefverfahren must not include \"tester/special/spezialzustand.h\""},
        {"tester/curves/kurvensatz.h", "#include \"tester/device/optionen.h\"", "", "",
         "tester/curves/kurvensatz.h: tester/curves must not include \"tester/device/optionen.h\""},
        {"tester/printing/etikettendruck.cpp", "#include \"tester/identifizierung/laufdatei.h\"", "", "",
         "tester/printing/etikettendruck.cpp: tester/printing must not include \"tester/identifizierung/laufdatei.h\""},
        // A folder the table does not name.
        {"", "", "", "tester/neu/neu.cpp", "tester/neu/neu.cpp: the folder tester/neu is missing from the table"},
        // The database program includes the libraries it shares with the tester program
        // (subsystem 7, the labels, the thresholds) and nothing else of it.
        {"database/dbfenster.cpp", "#include \"tester/pruefverfahren/TfrmGemesseneRoehren.h\"", "", "",
         "database/dbfenster.cpp: database must not include \"tester/pruefverfahren/TfrmGemesseneRoehren.h\""},
        {"database/senden.h", "#include \"tester/core/verbindung.h\"", "", "",
         "database/senden.h: database must not include \"tester/core/verbindung.h\""},
        {"database/kartongroessen.cpp", "#include \"setup/gemeinsam/sicherung.h\"", "", "",
         "database/kartongroessen.cpp: database must not include \"setup/gemeinsam/sicherung.h\""},
        // The set-up tools share setup/gemeinsam only; neither reaches into a program.
        {"setup/client/TfrmValdrix_makeclient.cpp", "#include \"setup/installer/setupopt.h\"", "", "",
         "setup/client/TfrmValdrix_makeclient.cpp: setup/client must not include \"setup/installer/setupopt.h\""},
        {"setup/gemeinsam/sicherung.h", "#include \"setup/client/TfrmValdrix_makeclient.h\"", "", "",
         "setup/gemeinsam/sicherung.h: setup/gemeinsam must not include \"setup/client/TfrmValdrix_makeclient.h\""},
        {"setup/installer/installation.cpp", "#include \"database/dbzustand.h\"", "", "",
         "setup/installer/installation.cpp: setup/installer must not include \"database/dbzustand.h\""},
        {"", "", "", "setup/neu/neu.cpp", "setup/neu/neu.cpp: the folder setup/neu is missing from the table"},
        // The thresholds library serves both programs: it does not reach into the tester program.
        {"tester/ampel/ampel.cpp", "#include \"tester/pruefverfahren/ergebnisraster.h\"", "", "",
         "tester/ampel/ampel.cpp: tester/ampel must not include \"tester/pruefverfahren/ergebnisraster.h\""},
        // An exception that no longer holds must go from the list.
        {"tester/schichten.cmake",
         "list(APPEND VALDRIX_SCHICHTEN_AUSNAHMEN \"tester/curves/kurvensatz.h|tester/main/TfrmHaupt.h|stale\")", "", "",
         "exception no longer holds, remove it from tester/schichten.cmake: tester/curves/kurvensatz.h "
         "includes tester/main/TfrmHaupt.h"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.meldung);
        const QString datei = QString::fromLatin1(f.datei);
        QByteArray alt;
        if (!datei.isEmpty()) {
            alt = s_baum->lesen(datei);
            ASSERT_FALSE(alt.isEmpty()) << f.datei;
            QByteArray neu = alt;
            if (*f.entfernt) {
                ASSERT_TRUE(neu.contains(f.entfernt));
                neu.replace(QByteArray(f.entfernt), QByteArray());
            }
            if (*f.zeile)
                neu += QByteArray("\n") + f.zeile + "\n";
            s_baum->schreiben(datei, neu);
        }
        const QString extra = QString::fromLatin1(f.neu);
        if (!extra.isEmpty()) {
            QDir().mkpath(QFileInfo(s_baum->datei(extra)).path());
            s_baum->schreiben(extra, "#pragma once\n#include <QDialog>\n");
        }

        const Ergebnis e = pruefen();
        EXPECT_NE(e.code, 0);
        EXPECT_TRUE(e.ausgabe.contains(QString::fromLatin1(f.meldung))) << e.ausgabe.toStdString();

        if (!datei.isEmpty())
            s_baum->schreiben(datei, alt);
        if (!extra.isEmpty())
            ASSERT_TRUE(QFile::remove(s_baum->datei(extra)));
    }
    // Everything restored: the tree passes again.
    EXPECT_EQ(pruefen().code, 0);
}

} // namespace
