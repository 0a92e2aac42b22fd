// Whole-or-nothing writes against a real write failure: a file size limit makes the write
// fail as a full disk does (EFBIG instead of ENOSPC, through the same paths of the file code).
#include "platform/ganzdatei.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QIODevice>
#include <gtest/gtest.h>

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
