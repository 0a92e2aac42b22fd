// scripts/setup.sh names the Debian package that a failed configure step lacks. The logs
// in konfiguration/ are CMake's own messages of such failures (the Qt one from a fresh
// Debian 12 system set up without recommended packages).
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The script's report for a log, with the given packages counted as installed.
QString bericht(const QString &log, const QStringList &installiert)
{
    const QString quelle = TestHilfen::quellordner();
    const QString skript = QStringLiteral(
        "LOG=\"$2\"; INSTALLIERT=\"$3\"; VALDRIX_SETUP_NUR_FUNKTIONEN=1; source \"$1/scripts/setup.sh\"; "
        "paket_installiert() { local q; for q in $INSTALLIERT; do [ \"$q\" = \"$1\" ] && return 0; done; return 1; }; "
        "fehlende_pakete_nennen \"$LOG\"");
    QProcess p;
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"), skript, QStringLiteral("bash"), quelle,
             QDir(quelle).filePath(QStringLiteral("tests/tools/konfiguration/") + log), installiert.join(QLatin1Char(' '))});
    p.waitForFinished(TestHilfen::kHaengtMs);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

TEST(Einrichtung, FehlgeschlagenesKonfigurierenNenntDasPaket)
{
    struct Fall {
        const char *log;
        const char *genannt;
    } faelle[] = {
        {"qt6charts.log", "'Qt6OpenGL' is missing: it comes with the Debian package libqt6opengl6-dev"},
        {"libzip.log", "'libzip' is missing: it comes with the Debian package libzip-dev"},
        {"barcode.log", "'BARCODE_INCLUDE_DIR' is missing: it comes with the Debian package barcode"},
        {"zlib.log", "'ZLIB' is missing: it comes with the Debian package zlib1g-dev"},
    };
    for (const Fall &f : faelle) {
        const QString aus = bericht(QString::fromLatin1(f.log), {QStringLiteral("qt6-charts-dev")});
        EXPECT_TRUE(aus.contains(QString::fromLatin1(f.genannt))) << f.log << ":\n" << aus.toStdString();
        EXPECT_EQ(aus.count(QStringLiteral(" is missing")), 1) << f.log << ":\n" << aus.toStdString();
    }
    // Qt6Charts itself is named when its package is not installed either; an optional
    // package that was not found (XKB) is not.
    const QString aus = bericht(QStringLiteral("qt6charts.log"), {});
    EXPECT_TRUE(aus.contains(QStringLiteral("apt-get install --no-install-recommends libqt6opengl6-dev qt6-charts-dev")))
        << aus.toStdString();
    EXPECT_FALSE(aus.contains(QStringLiteral("XKB")));
}
