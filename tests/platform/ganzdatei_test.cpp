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

#include <climits>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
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
    while (!aus.contains("VALDRIX_BEREIT") && kind.waitForReadyRead(TestHilfen::kHaengtMs))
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
    kind.waitForFinished(TestHilfen::kHaengtMs);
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

namespace {
// The copy child below stops inside the write that passes its file size limit.
void beiGrenzeAnhalten(int)
{
    static const char bereit[] = "VALDRIX_BEREIT\n";
    (void)!::write(STDOUT_FILENO, bereit, sizeof bereit - 1);
    for (;;)
        ::pause();
}
} // namespace

// The child of the test below: copies the source onto the target and is held midway, in
// the write that passes its file size limit, until it is killed.
TEST(GanzeDatei, DISABLED_KindWirdBeimKopierenGetoetet)
{
    const QString von = qEnvironmentVariable("VALDRIX_GANZDATEI_VON");
    const QString nach = qEnvironmentVariable("VALDRIX_GANZDATEI_ZIEL");
    ASSERT_FALSE(von.isEmpty() || nach.isEmpty());
    std::signal(SIGXFSZ, beiGrenzeAnhalten);
    struct rlimit grenze {};
    ::getrlimit(RLIMIT_FSIZE, &grenze);
    grenze.rlim_cur = 300 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    GanzeDatei::kopieren(von, nach);
}

// A copy (the installer's, the copy of files and folders) killed midway leaves its
// temporary file beside the target in the writer's form: the next start removes it once no
// copy holds it, and the target keeps its old bytes.
TEST(GanzeDatei, ResteEinerGetoetetenKopieEntfernt)
{
    TempOrdner o;
    o.schreiben(QStringLiteral("Valdrix.hlp"), "alt");
    QByteArray neu(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < neu.size(); ++i)
        neu[i] = char(i * 7);
    QDir(o.pfad()).mkdir(QStringLiteral("quelle"));
    o.schreiben(QStringLiteral("quelle/Valdrix.hlp"), neu);
    QProcess kind;
    TestHilfen::selbstStarten(kind, QStringLiteral("GanzeDatei.DISABLED_KindWirdBeimKopierenGetoetet"),
                              {{QStringLiteral("VALDRIX_GANZDATEI_VON"), o.datei(QStringLiteral("quelle/Valdrix.hlp"))},
                               {QStringLiteral("VALDRIX_GANZDATEI_ZIEL"), o.datei(QStringLiteral("Valdrix.hlp"))}});
    ASSERT_TRUE(TestHilfen::bereit(kind));
    const QStringList waehrend = QDir(o.pfad()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(waehrend.size(), 2) << qPrintable(waehrend.join(QLatin1Char(' ')));
    const QString rest = waehrend[0] == QStringLiteral("Valdrix.hlp") ? waehrend[1] : waehrend[0];
    EXPECT_TRUE(GanzeDatei::istZwischenDatei(rest)) << qPrintable(rest);
    EXPECT_TRUE(rest.startsWith(QStringLiteral("Valdrix.hlp") + QLatin1String(GanzeDatei::kZwischenTeil))) << qPrintable(rest);
    EXPECT_GT(QFileInfo(o.datei(rest)).size(), 0);
    // Made for the owner only while the copy is under way.
    EXPECT_EQ(int(QFile::permissions(o.datei(rest))) & 0x0077, 0);
    // A copy under way is no leftover.
    EXPECT_EQ(GanzeDatei::resteEntfernen(o.pfad()), 0);
    EXPECT_TRUE(QFile::exists(o.datei(rest)));
    kind.kill();
    kind.waitForFinished(TestHilfen::kHaengtMs);
    EXPECT_TRUE(QFile::exists(o.datei(rest)));

    EXPECT_EQ(GanzeDatei::resteEntfernen(o.pfad()), 1);
    EXPECT_EQ(QDir(o.pfad()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Valdrix.hlp")});
    EXPECT_EQ(o.lesen(QStringLiteral("Valdrix.hlp")), QByteArray("alt"));
    // The next copy goes through as ever.
    EXPECT_TRUE(GanzeDatei::kopieren(o.datei(QStringLiteral("quelle/Valdrix.hlp")), o.datei(QStringLiteral("Valdrix.hlp"))));
    EXPECT_EQ(o.lesen(QStringLiteral("Valdrix.hlp")), neu);
}

// Names too long to take the ending: the temporary file is named after the cut name, and
// the copy and the write still go through.
TEST(GanzeDatei, LangerNameWirdGekuerzt)
{
    TempOrdner o;
    const QString lang = QString(NAME_MAX - 5, QChar(0x00e4)).left((NAME_MAX - 5) / 2) + QStringLiteral(".dat");
    ASSERT_LE(QFile::encodeName(lang).size(), NAME_MAX);
    const QString zwischen = GanzeDatei::zwischenName(lang);
    EXPECT_LE(QFile::encodeName(zwischen).size(), NAME_MAX);
    EXPECT_TRUE(GanzeDatei::istZwischenDatei(zwischen));
    EXPECT_FALSE(zwischen.startsWith(lang));
    o.schreiben(QStringLiteral("quelle.dat"), "neu");
    EXPECT_TRUE(GanzeDatei::kopieren(o.datei(QStringLiteral("quelle.dat")), o.datei(lang)));
    EXPECT_TRUE(GanzeDatei::schreiben(o.datei(lang), [](QIODevice &d) { return d.write("neuer") == 5; }));
    EXPECT_EQ(o.lesen(lang), QByteArray("neuer"));
    EXPECT_EQ(QDir(o.pfad()).entryList(QDir::Files | QDir::Hidden).size(), 2);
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
