// Raw jobs: a printer bound to a file takes the bytes there; a printer the spooler does not
// know refuses the job, the spooler's library loaded at that first job.
#include "platform/rohdruck.h"

#include "tests/support/testhilfen.h"

#include <QFile>
#include <QLibrary>

#include <gtest/gtest.h>

namespace {

bool spoolerGeladen()
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains("libcups.so");
}

} // namespace

TEST(RohDruck, DateiSenkeNimmtDieBytesUnveraendert)
{
    TestHilfen::TempOrdner ordner;
    const QString datei = ordner.datei(QStringLiteral("etikett.prn"));
    RohDruck::setzeDateiSenke(QStringLiteral("Etiketten"), datei);
    const QByteArray daten("^XA\x00\xff^XZ", 8);
    EXPECT_EQ(RohDruck::senden(QStringLiteral("Etiketten"), daten, QStringLiteral("Etikett")), 8);
    EXPECT_EQ(RohDruck::senden(QStringLiteral("Etiketten"), "x", QStringLiteral("Etikett")), 1);
    RohDruck::setzeDateiSenke(QStringLiteral("Etiketten"), {});
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), daten + "x");
    EXPECT_TRUE(RohDruck::dateiSenke(QStringLiteral("Etiketten")).isEmpty());
}

TEST(RohDruck, UnbekannterDruckerLehntAbUndLaedtDenSpoolerErstDann)
{
    EXPECT_EQ(RohDruck::senden(QString(), "x", QStringLiteral("Etikett")), -1);
    EXPECT_EQ(RohDruck::senden(QStringLiteral("Kein Drucker dieses Namens 7f3a"), "x", QStringLiteral("Etikett")), -1);
    if (spoolerGeladen())
        return; // the job went to the spooler's library (and found no such printer)
    // Only a machine without the library may leave it unloaded.
    QLibrary bibliothek(QStringLiteral("cups"), 2);
    EXPECT_FALSE(bibliothek.load()) << "the job did not load the spooler's library";
}
