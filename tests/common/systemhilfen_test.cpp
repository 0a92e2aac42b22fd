/*
 * Exercises the helpers for file names, dates, the folder write test and copying, using real files
 * in temporary folders. Several helpers return their result through shared state: dates are split
 * into fields of bibliothek(), and date and time texts are fetched with PufferNachText(). The copy
 * tests go from single files and patterns to whole folders, links, move mode and failing writes.
 * Tests that switch the move mode or fix the clock must switch it back, because both settings
 * outlast the single call.
 */
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Each forbidden character becomes one underscore, so the length stays the same; the vertical bar
// is not replaced.
TEST(SystemHilfen, DateinameBereinigen)
{
    EXPECT_EQ(DateinameBereinigen(QStringLiteral("EF80/EF81")), QStringLiteral("EF80_EF81"));
    EXPECT_EQ(DateinameBereinigen(QStringLiteral("a:b?c*d\"e<f>g\\h|i")), QStringLiteral("a_b_c_d_e_f_g_h|i"));
}

TEST(SystemHilfen, DatumZerlegenUndText)
{
    struct Fall {
        const char *text;
        int tag, monat, jahr;
    };
    // A day or month without two digits, as in "1.2.2023", or a day of 00 zeroes all three fields.
    // In "07.0x.1999" only the unreadable month becomes 0. Since a valid date comes first, the
    // zeros also show that old values do not survive.
    const Fall faelle[] = {{"24.12.2023", 24, 12, 2023}, {"1.2.2023", 0, 0, 0}, {"00.12.2023", 0, 0, 0}, {"07.0x.1999", 7, 0, 1999}};
    for (const Fall &f : faelle) {
        DatumZerlegen(QString::fromLatin1(f.text));
        EXPECT_EQ(bibliothek().tag, f.tag) << f.text;
        EXPECT_EQ(bibliothek().monat, f.monat) << f.text;
        EXPECT_EQ(bibliothek().jahr, f.jahr) << f.text;
    }
    // The opposite direction: the fields are turned into text with leading zeros, so the year 987
    // becomes "0987".
    bibliothek().tag = 5;
    bibliothek().monat = 7;
    bibliothek().jahr = 987;
    DatumText();
    EXPECT_EQ(PufferNachText(), QStringLiteral("05.07.0987"));
    DatumHeute();
    // The real clock is running here, so only the form can be checked; FesteUhrFuerDatumUndZeit
    // checks exact values.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(PufferNachText()).hasMatch());
    UhrzeitJetzt();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(PufferNachText()).hasMatch());
}

TEST(SystemHilfen, Schreibtest)
{
    TestHilfen::TempOrdner ordner;
    // A writable folder gives 4, and the test file must be gone afterwards. A missing folder gives
    // -1 and one without write permission -2.
    EXPECT_EQ(VerzeichnisSchreibtest(ordner.pfad()), 4);
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("testpruefen.txt"))));
    EXPECT_EQ(VerzeichnisSchreibtest(ordner.datei(QStringLiteral("fehlt"))), -1);
    if (geteuid() != 0) { // root writes everywhere
        QDir().mkdir(ordner.datei(QStringLiteral("nurlesen")));
        // Read and execute without write: the folder can still be entered, so only the writing
        // fails.
        QFile::setPermissions(ordner.datei(QStringLiteral("nurlesen")), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(VerzeichnisSchreibtest(ordner.datei(QStringLiteral("nurlesen"))), -2);
    }
}

TEST(SystemHilfen, DateienKopieren)
{
    TestHilfen::TempOrdner ordner;
    ordner.schreiben(QStringLiteral("q/a.dat"), "A");
    ordner.schreiben(QStringLiteral("q/b.dat"), "B");
    ordner.schreiben(QStringLiteral("q/c.txt"), "C");
    // Already exists at the destination and must be replaced by the copy.
    ordner.schreiben(QStringLiteral("z/a.dat"), "alt");
    // The pattern selects by name, so c.txt stays behind; 0 means success.
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/*.dat")), ordner.datei(QStringLiteral("z"))), 0);
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/a.dat")), QByteArray("A"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/b.dat")), QByteArray("B"));
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("z/c.txt"))));
    // single file onto a new name in a folder that does not exist yet
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/c.txt")), ordner.datei(QStringLiteral("neu/d/c2.txt"))), 0);
    EXPECT_EQ(ordner.lesen(QStringLiteral("neu/d/c2.txt")), QByteArray("C"));
    EXPECT_NE(DateienKopieren(ordner.datei(QStringLiteral("q/fehlt.txt")), ordner.datei(QStringLiteral("z"))), 0);
}

TEST(SystemHilfen, RechnerUndBenutzer)
{
    RechnerUndBenutzerHolen();
    // The values depend on the machine, so they only have to be filled in.
    EXPECT_FALSE(bibliothek().rechnername.isEmpty());
    EXPECT_FALSE(bibliothek().benutzername.isEmpty());
}

TEST(SystemHilfen, DateienKopierenOrdnerUndVerschieben)
{
    TestHilfen::TempOrdner ordner;
    ordner.schreiben(QStringLiteral("q/Messdaten/EF80.rmd"), "M");
    ordner.schreiben(QStringLiteral("q/Messdaten/tief/x.dat"), "X");
    // The destination already holds a folder of the same name, with one file the source lacks and
    // one that the source replaces.
    ordner.schreiben(QStringLiteral("z/Messdaten/alt.rmd"), "alt");
    ordner.schreiben(QStringLiteral("z/Messdaten/EF80.rmd"), "vorher");
    ordner.schreiben(QStringLiteral("aussen/bleibt.dat"), "aussen");
    // A folder arrives below the destination folder under its own name, merged.
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/Messdaten")), ordner.datei(QStringLiteral("z"))), 0);
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/Messdaten/EF80.rmd")), QByteArray("M"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/Messdaten/tief/x.dat")), QByteArray("X"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/Messdaten/alt.rmd")), QByteArray("alt"));
    // Into itself: refused, nothing made.
    EXPECT_NE(DateienKopieren(ordner.datei(QStringLiteral("z")), ordner.datei(QStringLiteral("z/Messdaten"))), 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("z/Messdaten/z"))));
    // Outside move mode the source stays where it is.
    EXPECT_TRUE(QFile::exists(ordner.datei(QStringLiteral("q/Messdaten/EF80.rmd"))));
    // Onto a new name.
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/Messdaten")), ordner.datei(QStringLiteral("neu"))), 0);
    // "neu" did not exist, so it takes the place of Messdaten itself: the file is at neu/tief, not
    // at neu/Messdaten/tief.
    EXPECT_EQ(ordner.lesen(QStringLiteral("neu/tief/x.dat")), QByteArray("X"));

    // Links are neither copied nor written through.
    QFile::link(ordner.datei(QStringLiteral("aussen")), ordner.datei(QStringLiteral("q/Messdaten/verweis")));
    QDir().mkpath(ordner.datei(QStringLiteral("z2/Messdaten")));
    // The destination has a link where the source has the folder "tief". Following it would put
    // x.dat into "aussen", outside the destination.
    ASSERT_TRUE(QFile::link(ordner.datei(QStringLiteral("aussen")), ordner.datei(QStringLiteral("z2/Messdaten/tief"))));
    EXPECT_NE(DateienKopieren(ordner.datei(QStringLiteral("q/Messdaten")), ordner.datei(QStringLiteral("z2"))), 0);
    // The call reports a failure, yet the ordinary file beside the links has been copied.
    EXPECT_EQ(ordner.lesen(QStringLiteral("z2/Messdaten/EF80.rmd")), QByteArray("M"));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("aussen/x.dat"))));
    EXPECT_FALSE(QFileInfo(ordner.datei(QStringLiteral("z2/Messdaten/verweis"))).exists());
    // Removes the link itself and not its target, so that the move of this folder further down
    // starts without it.
    QFile::remove(ordner.datei(QStringLiteral("q/Messdaten/verweis")));

    // Onto itself: nothing is lost.
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("z/Messdaten/alt.rmd")), ordner.datei(QStringLiteral("z/Messdaten/"))), 0);
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("z/Messdaten")), ordner.datei(QStringLiteral("z"))), 0);
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/Messdaten/alt.rmd")), QByteArray("alt"));

    // Move mode: files, patterns and folders leave their source.
    bibliothek().verschiebenModus = 1;
    ordner.schreiben(QStringLiteral("v/a.job"), "J1");
    ordner.schreiben(QStringLiteral("v/b.job"), "J2");
    ordner.schreiben(QStringLiteral("v/c.txt"), "C");
    // Moving onto an existing file replaces it, just as copying does.
    ordner.schreiben(QStringLiteral("gemeinsam/a.job"), "alt");
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("v/*.job")), ordner.datei(QStringLiteral("gemeinsam"))), 0);
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("v/c.txt")), ordner.datei(QStringLiteral("gemeinsam/"))), 0);
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/Messdaten")), ordner.datei(QStringLiteral("gemeinsam"))), 0);
    // The mode is shared state; left at 1, later copies would remove their sources.
    bibliothek().verschiebenModus = 0;
    EXPECT_EQ(ordner.lesen(QStringLiteral("gemeinsam/a.job")), QByteArray("J1"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("gemeinsam/b.job")), QByteArray("J2"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("gemeinsam/c.txt")), QByteArray("C"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("gemeinsam/Messdaten/tief/x.dat")), QByteArray("X"));
    // Empty only if both files matched by the pattern and the single file have left.
    EXPECT_TRUE(QDir(ordner.datei(QStringLiteral("v"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("q/Messdaten"))));
}

// A file is replaced only by a complete copy: a write that fails keeps the old file and
// names the file and the reason; what a caller leaves out of a folder copy stays as it is.
TEST(SystemHilfen, DateienKopierenErsetztNurGanz)
{
    TestHilfen::TempOrdner ordner;
    // 1 << 20 bytes are 1 MiB, far above the 64 KiB limit set below, while the other files fit.
    ordner.schreiben(QStringLiteral("q/gross.dat"), QByteArray(1 << 20, 'g'));
    ordner.schreiben(QStringLiteral("q/klein.dat"), "neu");
    ordner.schreiben(QStringLiteral("q/bleibt.dat"), "geliefert");
    ordner.schreiben(QStringLiteral("z/q/gross.dat"), "alt");
    ordner.schreiben(QStringLiteral("z/q/bleibt.dat"), "eigene");
    // Sets the set-user-ID bit in addition to 0755, to show below that a copy does not take it
    // over.
    ASSERT_EQ(chmod(QFile::encodeName(ordner.datei(QStringLiteral("q/klein.dat"))).constData(), 04755), 0);

    QStringList fehler, ausgelassen;
    KopierOptionen o;
    // The options hold only a pointer to the list, so the list must exist as long as they are
    // used.
    o.fehler = &fehler;
    // Called for each file with its path relative to the copied folder; returning false leaves
    // that file out. The list records every file asked about, including those that are copied.
    o.jeDatei = [&](const QString &relativ, const QString &) {
        ausgelassen << relativ;
        return relativ != QLatin1String("bleibt.dat");
    };
    {
        // 64 << 10 = 65536 bytes at most per file, until the block ends; the files written later
        // are not affected.
        TestHilfen::DateigroessenGrenze voll(64 << 10);
        EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q")), ordner.datei(QStringLiteral("z")), o), 5);
    }
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/q/gross.dat")), QByteArray("alt"));
    // Only the failed write is an error, with the destination path and the system's reason; the
    // file left out on request does not appear.
    EXPECT_EQ(fehler, QStringList({ordner.datei(QStringLiteral("z/q/gross.dat")) + QStringLiteral(": File too large")}));
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/q/bleibt.dat")), QByteArray("eigene"));
    // The order in which a folder is walked is not part of the check, so the names are sorted
    // first.
    ausgelassen.sort();
    EXPECT_EQ(ausgelassen, QStringList({QStringLiteral("bleibt.dat"), QStringLiteral("gross.dat"), QStringLiteral("klein.dat")}));
    // The rest arrived, with its rwx bits only; no temporary file is left.
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/q/klein.dat")), QByteArray("neu"));
    EXPECT_EQ(QFileInfo(ordner.datei(QStringLiteral("z/q/klein.dat"))).permissions(),
              QFileInfo(ordner.datei(QStringLiteral("q/klein.dat"))).permissions());
    // The Qt permissions compared above do not show the set-user-ID bit, so the mode is read with
    // stat: from 04755 exactly 0755 must remain.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(ordner.datei(QStringLiteral("z/q/klein.dat"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // gross.dat, klein.dat and bleibt.dat. QDir::Hidden is included so that a leftover temporary
    // file with a leading dot would be counted too.
    EXPECT_EQ(QDir(ordner.datei(QStringLiteral("z/q"))).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // A link where the file goes is replaced, never written through.
    ordner.schreiben(QStringLiteral("aussen.dat"), "aussen");
    ASSERT_TRUE(QFile::link(ordner.datei(QStringLiteral("aussen.dat")), ordner.datei(QStringLiteral("z/verweis.dat"))));
    EXPECT_EQ(DateienKopieren(ordner.datei(QStringLiteral("q/klein.dat")), ordner.datei(QStringLiteral("z/verweis.dat"))), 0);
    // The link has become a regular file with the new content, and the file it pointed to keeps
    // its own.
    EXPECT_FALSE(QFileInfo(ordner.datei(QStringLiteral("z/verweis.dat"))).isSymLink());
    EXPECT_EQ(ordner.lesen(QStringLiteral("z/verweis.dat")), QByteArray("neu"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("aussen.dat")), QByteArray("aussen"));
}

TEST(SystemHilfen, FesteUhrFuerDatumUndZeit)
{
    // Fixes the clock, so that the date and time texts can be compared exactly.
    Uhr::datumZeitFesthalten(QDateTime(QDate(2021, 6, 18), QTime(14, 3, 22)));
    DatumHeute();
    EXPECT_EQ(PufferNachText(), QStringLiteral("18.06.2021"));
    UhrzeitJetzt();
    EXPECT_EQ(PufferNachText(), QStringLiteral("14:03:22"));
    // An empty QDateTime lets the real clock run again; without this, later tests in the same
    // process would still see 2021.
    Uhr::datumZeitFesthalten({});
    DatumHeute();
    EXPECT_EQ(bibliothek().jahr, QDate::currentDate().year());
}
