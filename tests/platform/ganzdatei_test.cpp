// Whole-or-nothing writes against a real write failure: a file size limit makes the write
// fail as a full disk does (EFBIG instead of ENOSPC, through the same paths of the file code);
// the leftovers of a writer killed before its rename, and links and permissions kept.
#include "platform/ganzdatei.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using TestHilfen::DateigroessenGrenze;
using TestHilfen::TempOrdner;

namespace {
constexpr qint64 kGrenze = 8192;
} // namespace

// Payloads below, at and above the limit; above it both one that fits the file buffer (only
// the last flush fails) and one that does not (a write fails on its way).
TEST(GanzeDatei, VollePlatteLaesstDieAlteDatei)
{
    struct Fall {
        qint64 groesse;
        bool geschrieben;
    } faelle[] = {{100, true}, {kGrenze, true}, {kGrenze + 1, false}, {11554, false}, {70000, false}};
    for (const Fall &f : faelle) {
        TempOrdner o;
        const QByteArray alt(300, 'a');
        o.schreiben(QStringLiteral("x.dat"), alt);
        const QByteArray neu(f.groesse, 'n');
        bool ok;
        QString fehler;
        {
            DateigroessenGrenze grenze(kGrenze);
            ok = GanzeDatei::schreiben(o.datei(QStringLiteral("x.dat")), [&](QIODevice &d) {
                d.write(neu);
                return true;
            }, &fehler);
        }
        EXPECT_EQ(ok, f.geschrieben) << f.groesse;
        EXPECT_EQ(o.lesen(QStringLiteral("x.dat")), f.geschrieben ? neu : alt) << f.groesse;
        EXPECT_EQ(f.geschrieben, fehler.isEmpty()) << f.groesse;
        // no temporary file stays behind
        EXPECT_EQ(QDir(o.pfad()).entryList(QDir::Files), QStringList{QStringLiteral("x.dat")}) << f.groesse;
    }
}

TEST(GanzeDatei, OhneAlteDateiEntstehtKeine)
{
    TempOrdner o;
    {
        DateigroessenGrenze grenze(10);
        EXPECT_FALSE(GanzeDatei::schreiben(o.datei(QStringLiteral("neu.dat")), [](QIODevice &d) {
            d.write(QByteArray(20, 'x'));
            return true;
        }));
    }
    EXPECT_TRUE(QDir(o.pfad()).entryList(QDir::Files).isEmpty());
}

TEST(GanzeDatei, SchreiberVerweigertOderOrdnerFehlt)
{
    TempOrdner o;
    o.schreiben(QStringLiteral("x.dat"), "alt");
    EXPECT_FALSE(GanzeDatei::schreiben(o.datei(QStringLiteral("x.dat")), [](QIODevice &d) {
        d.write("neu");
        return false;
    }));
    EXPECT_EQ(o.lesen(QStringLiteral("x.dat")), QByteArray("alt"));
    QString fehler;
    EXPECT_FALSE(GanzeDatei::schreiben(o.datei(QStringLiteral("fehlt/x.dat")), [](QIODevice &) { return true; }, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(GanzeDatei::schreiben(o.datei(QStringLiteral("x.dat")), [](QIODevice &d) { return d.write("neu") == 3; }));
    EXPECT_EQ(o.lesen(QStringLiteral("x.dat")), QByteArray("neu"));
}

// The child of the test below: writes the target and is killed inside its writer, after
// its temporary file was made and before the rename.
TEST(GanzeDatei, DISABLED_KindWirdBeimSchreibenGetoetet)
{
    const QString ziel = qEnvironmentVariable("VALDRIX_GANZDATEI_ZIEL");
    ASSERT_FALSE(ziel.isEmpty());
    GanzeDatei::schreiben(ziel, [](QIODevice &d) {
        d.write("neu");
        std::fputs("VALDRIX_BEREIT\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
        return true;
    });
}

// A program killed between writing and renaming leaves its temporary file; the next start
// removes it, as long as the target is there and no running write holds it. A leftover
// without its target stays (it may be the only copy), and so does every other file.
TEST(GanzeDatei, ResteEinesGetoetetenSchreibersEntfernt)
{
    TempOrdner o;
    o.schreiben(QStringLiteral("LetzteRoehre.dat"), "alt");
    QProcess kind;
    TestHilfen::selbstStarten(kind, QStringLiteral("GanzeDatei.DISABLED_KindWirdBeimSchreibenGetoetet"),
                              {{QStringLiteral("VALDRIX_GANZDATEI_ZIEL"), o.datei(QStringLiteral("LetzteRoehre.dat"))}});
    QByteArray aus;
    while (!aus.contains("VALDRIX_BEREIT") && kind.waitForReadyRead(60000))
        aus += kind.readAllStandardOutput();
    ASSERT_TRUE(aus.contains("VALDRIX_BEREIT")) << aus.toStdString();
    auto reste = [&] {
        QStringList l;
        for (const QString &n : QDir(o.pfad()).entryList(QDir::Files))
            if (GanzeDatei::istZwischenDatei(n))
                l << n;
        return l;
    };
    const QStringList waehrend = reste();
    ASSERT_EQ(waehrend.size(), 1);
    EXPECT_TRUE(waehrend[0].startsWith(QStringLiteral("LetzteRoehre.dat") + QLatin1String(GanzeDatei::kZwischenTeil)));
    // A write under way is no leftover.
    EXPECT_EQ(GanzeDatei::resteEntfernen(o.pfad()), 0);
    EXPECT_EQ(reste(), waehrend);
    kind.kill();
    kind.waitForFinished(60000);
    EXPECT_EQ(reste(), waehrend);
    EXPECT_EQ(o.lesen(QStringLiteral("LetzteRoehre.dat")), QByteArray("alt"));

    // Files beside it that are not leftovers of a write with its target there.
    const QString ohneZiel = QStringLiteral("Fensterpos.dat") + QLatin1String(GanzeDatei::kZwischenTeil) + QStringLiteral("abcd1234");
    const QStringList fremde = {ohneZiel, QStringLiteral("LetzteRoehre.dat.vxneu-ABCD1234"), QStringLiteral("LetzteRoehre.dat.vxneu-abc"),
                                QStringLiteral("LetzteRoehre.dat.k3x9q0"), QStringLiteral("notiz.txt")};
    for (const QString &n : fremde)
        o.schreiben(n, "x");
    const QString verweis = o.datei(QStringLiteral("LetzteRoehre.dat") + QLatin1String(GanzeDatei::kZwischenTeil) + QStringLiteral("zzzz0000"));
    ASSERT_TRUE(QFile::link(o.datei(QStringLiteral("notiz.txt")), verweis));

    EXPECT_EQ(GanzeDatei::resteEntfernen(o.pfad()), 1);
    EXPECT_TRUE(reste().contains(ohneZiel));
    EXPECT_FALSE(reste().contains(waehrend[0]));
    for (const QString &n : fremde)
        EXPECT_TRUE(QFile::exists(o.datei(n))) << qPrintable(n);
    EXPECT_TRUE(QFileInfo(verweis).isSymLink());
    EXPECT_EQ(o.lesen(QStringLiteral("LetzteRoehre.dat")), QByteArray("alt"));
    // The next write goes through as ever.
    EXPECT_TRUE(GanzeDatei::schreiben(o.datei(QStringLiteral("LetzteRoehre.dat")), [](QIODevice &d) { return d.write("neu") == 3; }));
    EXPECT_EQ(o.lesen(QStringLiteral("LetzteRoehre.dat")), QByteArray("neu"));
}

TEST(GanzeDatei, RechteUndVerweisBleiben)
{
    TempOrdner o;
    o.schreiben(QStringLiteral("echt.dat"), "alt");
    QFile::setPermissions(o.datei(QStringLiteral("echt.dat")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(o.datei(QStringLiteral("echt.dat")), o.datei(QStringLiteral("verweis.dat"))));
    EXPECT_TRUE(GanzeDatei::schreiben(o.datei(QStringLiteral("verweis.dat")), [](QIODevice &d) { return d.write("neu") == 3; }));
    EXPECT_TRUE(QFileInfo(o.datei(QStringLiteral("verweis.dat"))).isSymLink());
    EXPECT_EQ(o.lesen(QStringLiteral("echt.dat")), QByteArray("neu"));
    // Owner, group and others (the user bits repeat the owner's).
    constexpr int kMaske = 0x7077;
    EXPECT_EQ(int(QFile::permissions(o.datei(QStringLiteral("echt.dat")))) & kMaske,
              int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & kMaske);
}
