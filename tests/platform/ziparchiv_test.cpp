// The zip layer against Info-ZIP: an archive appended to the installer program unpacks to
// the tree unzip gives; archives whose members would land outside, or that hold links,
// are refused before anything is written.
#include "platform/ziparchiv.h"
#include "tests/support/testhilfen.h"
#include "tests/support/xdgumgebung.h"
#include "tests/support/zipbau.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tuple>

namespace {

using TestHilfen::XdgUmgebung;

// Both are needed: zip builds archives for the tests, and unzip gives the tree or the listing that
// the results are compared with.
bool infoZipDa()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

// A macro because GTEST_SKIP returns from the function it stands in; from a helper function the
// test itself would run on.
#define INFOZIP_NOETIG()                                                                                               \
    if (!infoZipDa())                                                                                                  \
    GTEST_SKIP() << "Info-ZIP zip and unzip are needed (scripts/setup.sh)"

// Runs a command in a folder; its exit code.
int inOrdner(const QString &ordner, const QString &programm, const QStringList &args)
{
    // The folder matters because zip stores names relative to it: packing "." from inside leaves
    // no leading path in the archive. A crash gives -1, which cannot be mistaken for an exit code
    // of 0 to 255.
    QProcess p;
    p.setWorkingDirectory(ordner);
    p.start(programm, args);
    p.waitForFinished(TestHilfen::kHaengtMs);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A copy of stub with the archive appended.
QString anhaengen(const QString &stub, const QString &archiv, const QString &ziel)
{
    // A plain concatenation: the offsets in the archive still count from its own first byte, not
    // from that of the new file. WriteOnly cuts an existing ziel to nothing, so a loop can use one
    // name again. The destructors close the files on return, so the caller finds everything
    // written.
    QFile s(stub), a(archiv), z(ziel);
    EXPECT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_TRUE(z.open(QIODevice::WriteOnly));
    z.write(s.readAll());
    z.write(a.readAll());
    return ziel;
}

// Relative and sorted, so that the lists of two trees can be compared directly. Hidden and System
// bring in dot files and links that lead nowhere, which would otherwise go unnoticed in the checks
// that nothing was written.
QStringList alles(const QString &ordner)
{
    QStringList r;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(ordner).relativeFilePath(it.next());
    r.sort();
    return r;
}

// lstat, so that a link shows its own mode and not its target's. 0 stands for a missing path, as
// an existing one has its file type bits set.
mode_t modus(const QString &pfad)
{
    struct stat st;
    return lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(ZipArchiv, MitgliedPfad)
{
    struct Fall {
        const char *name;
        const char *pfad; // empty: refused
    };
    // Empty parts and "." fall away and a backslash separates like a slash, so "./a//b/" gives
    // "a/b". A part that is exactly ".." is refused even in "a/..", while "a..b" and "..c" are
    // ordinary names. A leading separator or a drive letter is refused, and so are control
    // characters, among them 0x7f and U+0085, which is c2 85 in UTF-8.
    const Fall faelle[] = {{"a/b.txt", "a/b.txt"},        {"./a//b/", "a/b"},          {"a\\b.txt", "a/b.txt"},
                           {"../x", ""},                 {"a/../../x", ""},           {"a/..", ""},
                           {"..\\..\\x", ""},            {"/etc/passwd", ""},         {"\\x", ""},
                           {"C:\\Windows\\x", ""},       {"c:x", ""},                 {"", ""},
                           {"a..b/..c", "a..b/..c"},     {"Röhre 1.rmd", "Röhre 1.rmd"},
                           {"neue\nZeile.txt", ""},       {"\x1b[2Jbild.txt", ""},     {"tab\tname", ""},
                           {"klingel\x07", ""},           {"a/\rb", ""},              {"entf\x7f", ""},
                           {"c1\xc2\x85zeile", ""}};
    for (const Fall &f : faelle) {
        QString grund;
        const QString p = Zip::mitgliedPfad(QString::fromUtf8(f.name), &grund);
        EXPECT_EQ(p, QString::fromUtf8(f.pfad)) << f.name;
        // A reason is given exactly when the name is refused; *f.pfad is 0 for an empty expected
        // path.
        EXPECT_EQ(grund.isEmpty(), *f.pfad != 0) << f.name;
    }
    // In the zip format 3 marks an archive made on Unix, whose mode stands in the upper 16 bits of
    // the attributes. Files and folders pass; links, devices and pipes do not. With 0 (MS-DOS)
    // there is no such mode to judge.
    EXPECT_TRUE(Zip::mitgliedArtZulaessig(3, (S_IFREG | 0755u) << 16));
    EXPECT_TRUE(Zip::mitgliedArtZulaessig(3, (S_IFDIR | 0700u) << 16));
    EXPECT_TRUE(Zip::mitgliedArtZulaessig(0, 0x20));
    EXPECT_FALSE(Zip::mitgliedArtZulaessig(3, (S_IFLNK | 0777u) << 16));
    EXPECT_FALSE(Zip::mitgliedArtZulaessig(3, (S_IFCHR | 0666u) << 16));
    EXPECT_FALSE(Zip::mitgliedArtZulaessig(3, (S_IFIFO | 0666u) << 16));
}

TEST(ZipArchiv, AngehaengtesInfoZipArchivWieUnzip)
{
    INFOZIP_NOETIG();
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("baum/Valdrix"), "#!/bin/sh\necho Valdrix\n");
    // The length 8 is given because the content holds zero bytes, where a C string would end.
    // "abc" is a literal of its own, since the hex escape before it would otherwise take in its
    // letters as digits.
    o.schreiben(QStringLiteral("baum/Setup.opt"), QByteArray("S\x03\x00\x00\x00" "abc", 8));
    o.schreiben(QStringLiteral("baum/Messdaten/EF80 #1.rmd"), QByteArray(5000, 'x'));
    o.schreiben(QStringLiteral("baum/tief/er/geht/es.dat"), "1");
    o.schreiben(QStringLiteral("baum/rechte"), "s");
    QDir().mkpath(o.datei(QStringLiteral("baum/leer")));
    chmod(QFile::encodeName(o.datei(QStringLiteral("baum/Valdrix"))).constData(), 0755);
    // The archive carries the set-user-id bit, so the 0750 expected below shows that unpacking
    // takes it off.
    chmod(QFile::encodeName(o.datei(QStringLiteral("baum/rechte"))).constData(), 04750);
    ASSERT_EQ(inOrdner(o.datei(QStringLiteral("baum")), QStringLiteral("zip"), {QStringLiteral("-qr"), o.datei(QStringLiteral("a.zip")), QStringLiteral(".")}), 0);

    // The installer program itself as the stub, as the delivery carries it.
    const QString stub = TestHilfen::programmordner() + QStringLiteral("/Setup");
    ASSERT_TRUE(QFileInfo(stub).isFile());
    const QString setup = anhaengen(stub, o.datei(QStringLiteral("a.zip")), o.datei(QStringLiteral("Setup")));
    // Behind the program the archive starts at the program's size; a bare archive starts at 0, and
    // a file without one gives -1.
    EXPECT_EQ(Zip::archivAnfang(setup), QFileInfo(stub).size());
    EXPECT_EQ(Zip::archivAnfang(o.datei(QStringLiteral("a.zip"))), 0);
    EXPECT_EQ(Zip::archivAnfang(stub), -1);

    QDir().mkpath(o.datei(QStringLiteral("wir")));
    QStringList gemeldet;
    const Zip::EntpackBericht b = Zip::entpacken(setup, o.datei(QStringLiteral("wir")), [&](const QString &n) { gemeldet << n; });
    ASSERT_EQ(b.ergebnis, Zip::Ergebnis::Ok) << b.grund.toStdString();
    EXPECT_TRUE(gemeldet.contains(QStringLiteral("Messdaten/EF80 #1.rmd")));
    // unzip reads the same file (warning about the bytes before the archive: exit code 1).
    const int u = inOrdner(o.pfad(), QStringLiteral("unzip"), {QStringLiteral("-q"), setup, QStringLiteral("-d"), o.datei(QStringLiteral("unzip"))});
    EXPECT_TRUE(u == 0 || u == 1) << u;
    EXPECT_EQ(inOrdner(o.pfad(), QStringLiteral("diff"), {QStringLiteral("-r"), o.datei(QStringLiteral("wir")), o.datei(QStringLiteral("unzip"))}), 0);
    EXPECT_EQ(alles(o.datei(QStringLiteral("wir"))), alles(o.datei(QStringLiteral("unzip"))));
    EXPECT_TRUE(QFileInfo(o.datei(QStringLiteral("wir/leer"))).isDir());
    // Only the rwx bits: executable stays executable, set-user-id goes.
    EXPECT_EQ(modus(o.datei(QStringLiteral("wir/Valdrix"))) & 07777, 0755u);
    EXPECT_EQ(modus(o.datei(QStringLiteral("wir/rechte"))) & 07777, 0750u);

    // Offsets made absolute by "zip -A" are found as well.
    QFile::copy(setup, o.datei(QStringLiteral("SetupA")));
    ASSERT_EQ(inOrdner(o.pfad(), QStringLiteral("zip"), {QStringLiteral("-qA"), o.datei(QStringLiteral("SetupA"))}), 0);
    // After "zip -A" the offsets count from the first byte of the whole file, so the start is 0
    // although the program still stands in front.
    EXPECT_EQ(Zip::archivAnfang(o.datei(QStringLiteral("SetupA"))), 0);
    QDir().mkpath(o.datei(QStringLiteral("wirA")));
    EXPECT_EQ(Zip::entpacken(o.datei(QStringLiteral("SetupA")), o.datei(QStringLiteral("wirA"))).ergebnis, Zip::Ergebnis::Ok);
    EXPECT_EQ(inOrdner(o.pfad(), QStringLiteral("diff"), {QStringLiteral("-r"), o.datei(QStringLiteral("wirA")), o.datei(QStringLiteral("unzip"))}), 0);
}

TEST(ZipArchiv, GefaehrlicheMitgliederWerdenAbgelehnt)
{
    INFOZIP_NOETIG();
    TestHilfen::TempOrdner o;
    QDir().mkpath(o.datei(QStringLiteral("leer")));
    o.schreiben(QStringLiteral("link/vorher.txt"), "erst");
    QFile::link(QStringLiteral("/etc"), o.datei(QStringLiteral("link/etc")));
    // -y stores the link itself; without it zip would follow the link and the archive would hold
    // none.
    ASSERT_EQ(inOrdner(o.datei(QStringLiteral("link")), QStringLiteral("zip"), {QStringLiteral("-qry"), o.datei(QStringLiteral("link.zip")), QStringLiteral(".")}), 0);

    struct Fall {
        const char *name;
        QString archiv;
    };
    QList<Fall> faelle;
    for (const char *name : {"../x", "ok/../../x", "/tmp/x", "..\\x"}) {
        // ordnerPacken takes the names of the extra members as they are given, which makes it
        // possible to build archives that entpacken has to refuse. The number keeps the files
        // apart.
        const QString archiv = o.datei(QStringLiteral("boese%1.zip").arg(faelle.size()));
        // A harmless member first: a refused archive writes none of it.
        ASSERT_TRUE(Zip::ordnerPacken(o.datei(QStringLiteral("leer")), archiv,
                                      {{QStringLiteral("harmlos.txt"), "h"}, {QString::fromLatin1(name), "boese"}}));
        faelle.append({name, archiv});
    }
    faelle.append({"link", o.datei(QStringLiteral("link.zip"))});

    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString aussen = o.datei(QStringLiteral("aussen"));
        // The target lies three levels down, so a member climbing out with ".." would still land
        // inside aussen and show up in its listing: "../x" would become a/b/x. The listing may
        // hold the three folders and nothing else.
        const QString ziel = aussen + QStringLiteral("/a/b/entpackt");
        QDir().mkpath(ziel);
        const Zip::EntpackBericht b = Zip::entpacken(anhaengen(TestHilfen::programmordner() + QStringLiteral("/Setup"), f.archiv, o.datei(QStringLiteral("Setup"))), ziel);
        EXPECT_EQ(b.ergebnis, Zip::Ergebnis::Unzulaessig);
        EXPECT_FALSE(b.grund.isEmpty());
        EXPECT_EQ(alles(aussen), QStringList({QStringLiteral("a"), QStringLiteral("a/b"), QStringLiteral("a/b/entpackt")}));
        // The absolute name would land outside aussen, where the listing cannot see it. A file of
        // that name may exist for other reasons, so its content is compared and not its presence.
        QFile tmpx(QStringLiteral("/tmp/x"));
        EXPECT_FALSE(tmpx.open(QIODevice::ReadOnly) && tmpx.readAll() == "boese");
        QDir(aussen).removeRecursively();
    }
}

TEST(ZipArchiv, SteuerzeichenImNamenWerdenAbgelehnt)
{
    TestHilfen::TempOrdner o;
    struct Fall {
        const char *name;
        const char *gezeigt;
    };
    // The report shows each control character as \x with two hex digits, so a line break becomes
    // \x0a and cannot start a new line in a message. In the second name the literal is split after
    // \x07, since the "a" would otherwise count as a hex digit.
    const Fall faelle[] = {{"Valdrix\nDatei auspacken - extracting file: x", "Valdrix\\x0aDatei auspacken - extracting file: x"},
                           {"\x1b]0;titel\x07" "a.txt", "\\x1b]0;titel\\x07a.txt"},
                           {"sub/tab\there", "sub/tab\\x09here"}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.gezeigt);
        // libzip writes no such names: the archive is made by hand.
        const QString archiv = o.datei(QStringLiteral("steuer.zip"));
        o.schreiben(QStringLiteral("steuer.zip"), TestHilfen::zipBauen({TestHilfen::datenMitglied("harmlos.txt", "h"),
                                                                        TestHilfen::datenMitglied(f.name, "x")}));
        const QString ziel = o.datei(QStringLiteral("ziel"));
        QDir().mkpath(ziel);
        QStringList gemeldet;
        const Zip::EntpackBericht b = Zip::entpacken(archiv, ziel, [&](const QString &n) { gemeldet << n; });
        EXPECT_EQ(b.ergebnis, Zip::Ergebnis::Unzulaessig) << b.grund.toStdString();
        EXPECT_EQ(b.mitglied, QString::fromLatin1(f.gezeigt));
        // The harmless member in front is neither reported nor written: the names are checked
        // before unpacking starts.
        EXPECT_TRUE(gemeldet.isEmpty());
        EXPECT_TRUE(alles(ziel).isEmpty());
        QDir(ziel).removeRecursively();
    }
}

// What an archive unpacks to is weighed before anything is written: against the bound,
// against the free space, and a member never writes more than it declares.
TEST(ZipArchiv, GroesseWirdVorDemAuspackenGeprueft)
{
    TestHilfen::TempOrdner o;
    // Without the checks nothing past this may land on the disk.
    TestHilfen::DateigroessenGrenze grenze(64 << 20);
    // Builds an archive, unpacks it and returns the report, the names reported and the files
    // found. The target is emptied at the start and not at the end, so its files can still be
    // looked at after the call, as two checks below do.
    auto pruefen = [&](const QList<TestHilfen::ZipMitglied> &m, qint64 hoechstens) {
        o.schreiben(QStringLiteral("a.zip"), TestHilfen::zipBauen(m));
        const QString ziel = o.datei(QStringLiteral("ziel"));
        QDir(ziel).removeRecursively();
        QDir().mkpath(ziel);
        QStringList gemeldet;
        const Zip::EntpackBericht b = Zip::entpacken(o.datei(QStringLiteral("a.zip")), ziel,
                                                     [&](const QString &n) { gemeldet << n; }, hoechstens);
        return std::make_tuple(b, gemeldet, alles(ziel));
    };
    // The number counts MiB of zero bytes; the 2 given for zwei.dat further down makes 2 << 20
    // bytes.
    TestHilfen::ZipMitglied klein = TestHilfen::nullenMitglied("klein.dat", 1);

    // 2 MB of archive that inflate to 2 GiB, after a harmless member: refused by the bound.
    const TestHilfen::ZipMitglied bombe = TestHilfen::nullenMitglied("bombe.dat", 2048);
    // The packed data stay below 3 MiB, so the refusal has to come from the unpacked size.
    EXPECT_LT(bombe.daten.size(), 3 << 20);
    auto [b, gemeldet, inhalt] = pruefen({klein, bombe}, Zip::kEntpackGrenze);
    EXPECT_EQ(b.ergebnis, Zip::Ergebnis::ZuGross) << b.grund.toStdString();
    // 2048 + 1 = 2049: the members are added up, not weighed one by one.
    EXPECT_TRUE(b.grund.contains(QStringLiteral("2049 MB"))) << b.grund.toStdString();
    EXPECT_TRUE(gemeldet.isEmpty());
    EXPECT_TRUE(inhalt.isEmpty());

    // More than the disk holds, with no bound: refused by the free space.
    TestHilfen::ZipMitglied riesig = klein;
    riesig.name = "riesig.dat";
    // Only the declared size is raised, to 2^50 bytes; the data are still those of klein. With -1
    // as bound, the free space is the one limit left.
    riesig.groesse = quint64(1) << 50;
    std::tie(b, gemeldet, inhalt) = pruefen({klein, riesig}, -1);
    EXPECT_EQ(b.ergebnis, Zip::Ergebnis::ZuGross) << b.grund.toStdString();
    EXPECT_TRUE(b.grund.contains(QStringLiteral("frei"))) << b.grund.toStdString();
    EXPECT_TRUE(inhalt.isEmpty());

    // A member that declares 10 bytes and inflates to a MiB writes no more than 10.
    TestHilfen::ZipMitglied luege = klein;
    luege.groesse = 10;
    std::tie(b, gemeldet, inhalt) = pruefen({luege}, Zip::kEntpackGrenze);
    // Fehler and not ZuGross: the declared 10 bytes pass the weighing, and the excess shows only
    // while inflating. A file of up to 10 bytes may therefore remain; a missing one has size 0 and
    // passes as well.
    EXPECT_EQ(b.ergebnis, Zip::Ergebnis::Fehler);
    EXPECT_LE(QFileInfo(o.datei(QStringLiteral("ziel/klein.dat"))).size(), 10);

    // The true sizes unpack.
    std::tie(b, gemeldet, inhalt) = pruefen({klein, TestHilfen::nullenMitglied("zwei.dat", 2)}, Zip::kEntpackGrenze);
    ASSERT_EQ(b.ergebnis, Zip::Ergebnis::Ok) << b.grund.toStdString();
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/zwei.dat")), QByteArray(2 << 20, '\0'));
}

TEST(ZipArchiv, KeinOderBeschaedigtesArchiv)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("kein"), QByteArray(100000, 'k'));
    QDir().mkpath(o.datei(QStringLiteral("z")));
    EXPECT_EQ(Zip::entpacken(o.datei(QStringLiteral("kein")), o.datei(QStringLiteral("z"))).ergebnis, Zip::Ergebnis::KeinArchiv);

    o.schreiben(QStringLiteral("q/a.txt"), QByteArray(20000, 'a'));
    ASSERT_TRUE(Zip::ordnerPacken(o.datei(QStringLiteral("q")), o.datei(QStringLiteral("a.zip")), {}));
    QByteArray bytes = o.lesen(QStringLiteral("a.zip"));
    // A damaged member: the end record is intact, the data is not.
    bytes[40] = static_cast<char>(bytes[40] ^ 0x55);
    // The local header takes 30 bytes and the name "a.txt" five, so bytes 40 and 41 lie behind
    // both. XOR with a value other than 0 is certain to change them, and as the directory stays
    // readable the result is Fehler, not KeinArchiv.
    bytes[41] = static_cast<char>(bytes[41] ^ 0x55);
    o.schreiben(QStringLiteral("kaputt.zip"), bytes);
    const Zip::EntpackBericht b = Zip::entpacken(o.datei(QStringLiteral("kaputt.zip")), o.datei(QStringLiteral("z")));
    EXPECT_EQ(b.ergebnis, Zip::Ergebnis::Fehler);
    EXPECT_FALSE(b.grund.isEmpty());
    // Cut off in the middle: no end record any more.
    o.schreiben(QStringLiteral("kurz.zip"), bytes.left(bytes.size() / 2));
    EXPECT_EQ(Zip::entpacken(o.datei(QStringLiteral("kurz.zip")), o.datei(QStringLiteral("z"))).ergebnis, Zip::Ergebnis::KeinArchiv);

    // The end record found from the end: comments and stray signatures before it.
    struct Fall {
        QByteArray ende;
        qint64 groesse;
        qint64 anfang;
    };
    // An end record of 22 bytes: one member, a central directory of 0x10 = 16 bytes at offset 0x20
    // = 32, and a comment length of 0 in the last two bytes.
    QByteArray eocd("PK\x05\x06\0\0\0\0\x01\0\x01\0\x10\0\0\0\x20\0\0\0\0\0", 22);
    QByteArray mitKommentar = eocd;
    // Byte 20 is the low byte of the comment length, and 3 matches the bytes added next. They
    // begin like a signature, which must not mislead the search from the end.
    mitKommentar[20] = 3;
    mitKommentar += "PK\x05";
    // The start is the size less end record, directory and directory offset: 70 - 22 - 16 - 32 =
    // 0, and with the comment 73 - 25 - 16 - 32 = 0. 21 bytes are too few for a record. The last
    // case gives 42 - 22 - 16 - 32 = -28, which no file can have, so -1.
    const Fall faelle[] = {{QByteArray(48, 'x') + eocd, 70, 70 - 22 - 16 - 32},
                           {QByteArray(48, 'x') + mitKommentar, 73, 73 - 25 - 16 - 32},
                           {eocd.left(21), 21, -1},
                           {QByteArray(20, 'x') + eocd, 42, -1}}; // central directory before the file start
    for (const Fall &f : faelle)
        EXPECT_EQ(Zip::archivAnfangIn(f.ende, f.groesse), f.anfang) << TestHilfen::hex(f.ende).toStdString();
}

TEST(ZipArchiv, OrdnerPacken)
{
    INFOZIP_NOETIG();
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("p/Valdrix"), "prog");
    chmod(QFile::encodeName(o.datei(QStringLiteral("p/Valdrix"))).constData(), 0755);
    o.schreiben(QStringLiteral("p/sub/a.dat"), "A");
    o.schreiben(QStringLiteral("p/.lock"), "L");
    o.schreiben(QStringLiteral("p/Setup.opt"), "alt");
    QFile::link(QStringLiteral("/etc/passwd"), o.datei(QStringLiteral("p/link")));
    // Setup.opt exists in the folder and is also given as an extra member. The extra one wins, and
    // the name must appear only once in the archive.
    ASSERT_TRUE(Zip::ordnerPacken(o.datei(QStringLiteral("p")), o.datei(QStringLiteral("p.zip")), {{QStringLiteral("Setup.opt"), "neu"}}));
    const QString liste = XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-Z1"), o.datei(QStringLiteral("p.zip"))});
    QStringList namen = liste.split(QLatin1Char('\n'));
    namen.sort();
    // The hidden .lock and the link are left out, while the subfolder has an entry of its own,
    // "sub/". Sorting makes the comparison independent of the order in the archive.
    EXPECT_EQ(namen, QStringList({QStringLiteral("Setup.opt"), QStringLiteral("Valdrix"), QStringLiteral("sub/"), QStringLiteral("sub/a.dat")}));
    QDir().mkpath(o.datei(QStringLiteral("aus")));
    ASSERT_EQ(Zip::entpacken(o.datei(QStringLiteral("p.zip")), o.datei(QStringLiteral("aus"))).ergebnis, Zip::Ergebnis::Ok);
    EXPECT_EQ(o.lesen(QStringLiteral("aus/Setup.opt")), QByteArray("neu"));
    EXPECT_EQ(o.lesen(QStringLiteral("aus/sub/a.dat")), QByteArray("A"));
    // The execute bits survive packing and unpacking, so a packed program can still be started.
    EXPECT_EQ(modus(o.datei(QStringLiteral("aus/Valdrix"))) & 0777, 0755u);
}
