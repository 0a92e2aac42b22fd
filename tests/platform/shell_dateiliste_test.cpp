/*
 * Exercises desktop helpers on real files in temporary folders: opening links and folders, a file
 * list that follows a folder, a private temp folder, and printer set-up. Openings are read back
 * from a catcher's URL list and printer answers come from a scripted prompt, so the tests need no
 * user. The link and temp folder tests change the current directory or the environment of the
 * whole process, so change, check and restore have to stay in that order.
 */
#include "platform/dateiliste.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "platform/tempordner.h"
#include "tests/support/desktopfaenger.h"
#include "tests/support/testhilfen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Oeffner = TestHilfen::DesktopFaenger;

TEST(Shell, LinkPruefungNurWebUndDokumente)
{
    TestHilfen::TempOrdner o;
    o.schreiben("blatt.pdf", "%PDF-1.4\n");
    o.schreiben("skript.sh", "#!/bin/sh\necho x\n");
    o.schreiben("start.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
    o.schreiben("ausfuehrbar.txt", "x");
    // Plain text whose one oddity is the owner's execute bit; the table expects it refused as a
    // document.
    QFile::setPermissions(o.datei("ausfuehrbar.txt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(o.pfad()).mkdir(QStringLiteral("ordner"));
    // Relative targets such as "blatt.pdf" resolve against the current directory, so the test
    // moves into the temp folder and goes back at the end.
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(o.pfad());
    struct Fall {
        QString ziel;
        bool web;
        bool dokument;
    };
    const Fall faelle[] = {
        {"https://example.org/ef80", true, true},
        {"  http://example.org  ", true, true},
        {"http://", false, false},
        {"mailto:a@b.c", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///bin/sh", false, false},
        {"file://" + o.datei("blatt.pdf"), false, false},
        {"/bin/sh", false, false},
        {o.datei("blatt.pdf"), false, true},
        {"blatt.pdf", false, true},
        {".\\BLATT.PDF", false, true},
        {o.datei("skript.sh"), false, false},
        {o.datei("start.desktop"), false, false},
        {o.datei("ausfuehrbar.txt"), false, false},
        {o.datei("ordner"), false, false},
        {o.datei("fehlt.pdf"), false, false},
        {"", false, false},
    };
    Oeffner oeffner;
    for (const Fall &f : faelle) {
        EXPECT_EQ(Shell::linkErlaubt(f.ziel, Shell::LinkArt::NurWeb), f.web) << f.ziel.toStdString();
        EXPECT_EQ(Shell::linkErlaubt(f.ziel, Shell::LinkArt::WebUndDokumente), f.dokument) << f.ziel.toStdString();
        // Cleared for each row, so the size below counts this row's opening alone: 1 if allowed, 0
        // if refused.
        oeffner.urls.clear();
        EXPECT_EQ(Shell::linkOeffnen(f.ziel, Shell::LinkArt::WebUndDokumente), f.dokument) << f.ziel.toStdString();
        EXPECT_EQ(oeffner.urls.size(), f.dokument ? 1 : 0) << f.ziel.toStdString();
    }
    // Cleared once more so that the next two openings sit at indexes 0 and 1; value() gives an
    // empty URL if one is missing, which fails the comparison instead of reading past the list.
    oeffner.urls.clear();
    EXPECT_TRUE(Shell::linkOeffnen(QStringLiteral("blatt.pdf"), Shell::LinkArt::WebUndDokumente));
    EXPECT_EQ(oeffner.urls.value(0), QUrl::fromLocalFile(o.datei("blatt.pdf")));
    EXPECT_TRUE(Shell::ordnerZeigen(o.datei("ordner")));
    EXPECT_EQ(oeffner.urls.value(1), QUrl::fromLocalFile(o.datei("ordner")));
    EXPECT_FALSE(Shell::ordnerZeigen(o.datei("blatt.pdf")));
    QDir::setCurrent(vorher);
}

TEST(DateiListe, ZeigtAktualisiertMeldetEntfDoppelklickUndAblage)
{
    TestHilfen::TempOrdner o;
    o.schreiben("b.txt", "b");
    o.schreiben("A.pdf", "a");
    o.schreiben("c.jpg", "c");
    QDir(o.pfad()).mkdir(QStringLiteral("unter"));
    DateiListe liste;
    liste.resize(200, 200);
    liste.show();
    liste.setzeOrdner(o.pfad());
    // ASSERT, because item() returns null for a missing row. The subfolder "unter" does not count.
    ASSERT_EQ(liste.count(), 3);
    EXPECT_EQ(liste.item(0)->text(), QStringLiteral("A.pdf"));
    EXPECT_EQ(liste.item(2)->text(), QStringLiteral("c.jpg"));
    EXPECT_TRUE(liste.ausgewaehlteDatei().isEmpty());
    liste.setCurrentRow(2);
    EXPECT_EQ(liste.ausgewaehlteDatei(), o.datei("c.jpg"));
    // A file added by another program appears; the selection stays while the row exists.
    o.schreiben("d.txt", "d");
    liste.aktualisieren();
    EXPECT_EQ(liste.count(), 4);
    // d.txt sorts last, so row 2 is still c.jpg.
    EXPECT_EQ(liste.currentRow(), 2);
    // Row 3 is d.txt; once its file is gone the selection is dropped, not moved to a neighbour.
    liste.setCurrentRow(3);
    QFile::remove(o.datei("d.txt"));
    liste.aktualisieren();
    EXPECT_EQ(liste.currentRow(), -1);

    int entf = 0, doppel = 0;
    QStringList abgelegt;
    QObject::connect(&liste, &DateiListe::entfGedrueckt, [&] { ++entf; });
    QObject::connect(&liste, &DateiListe::dateiDoppelklick, [&] { ++doppel; });
    QObject::connect(&liste, &DateiListe::dateienAbgelegt, [&](const QStringList &l) { abgelegt = l; });
    liste.setFocus();
    QTest::keyClick(&liste, Qt::Key_Delete);
    EXPECT_EQ(entf, 1);
    // visualItemRect() is in viewport coordinates, so the mouse events go to viewport() and not to
    // the list itself.
    const QPoint p = liste.visualItemRect(liste.item(1)).center();
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(doppel, 1);
    EXPECT_EQ(liste.ausgewaehlteDatei(), o.datei("b.txt"));

    // Dropped as the mouse drops: enter, then the drop; only local files count.
    TestHilfen::ablegen(liste.viewport(), {QUrl::fromLocalFile("/tmp/x.pdf"), QUrl(QStringLiteral("https://example.org/y.pdf")),
                                           QUrl::fromLocalFile("/tmp/z y.txt")});
    // Order is kept and the URLs come out as plain paths, blank included; the web URL in the
    // middle drops out.
    EXPECT_EQ(abgelegt, (QStringList{"/tmp/x.pdf", "/tmp/z y.txt"}));
    EXPECT_EQ(AbgelegteDateien(nullptr), QStringList());

    liste.leeren();
    EXPECT_EQ(liste.count(), 0);
    EXPECT_TRUE(liste.ordner().isEmpty());
    // A refresh without a folder has to stay empty; QDir would take an empty path for the current
    // directory.
    liste.aktualisieren();
    EXPECT_EQ(liste.count(), 0);
}

TEST(TempOrdner, PrivatUndNieEinFremderOrdner)
{
    TestHilfen::TempOrdner basis;
    const QByteArray vorherTmp = qgetenv("TMPDIR");
    const QByteArray vorherLauf = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(basis.pfad()));
    qunsetenv("XDG_RUNTIME_DIR");
    // The user id ends the name, e.g. -1000 for uid 1000, which keeps users of one temp folder
    // apart.
    const QString erwartet = QDir(basis.pfad()).filePath(QStringLiteral("valdrix-%1").arg(::getuid()));
    EXPECT_EQ(PrivaterTempOrdner(), erwartet);
    QFileInfo fi(erwartet);
    EXPECT_TRUE(fi.isDir());
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
    EXPECT_EQ(PrivateTempDatei(QStringLiteral("temp.bmp")), erwartet + QStringLiteral("/temp.bmp"));
    // Opened up to others (or a link put in its place): another private folder is taken.
    ::chmod(QFile::encodeName(erwartet).constData(), 0777);
    // The same folder was accepted a moment ago, so this shows that its mode is looked at again on
    // a later call.
    const QString ersatz = PrivaterTempOrdner();
    EXPECT_NE(ersatz, erwartet);
    EXPECT_FALSE(ersatz.isEmpty());
    EXPECT_EQ(QFileInfo(ersatz).permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
    // The name must be free before the link can take it. The link leads to an existing directory,
    // so a check that follows links would not notice it.
    QDir(erwartet).removeRecursively();
    QFile::link(basis.pfad(), erwartet);
    EXPECT_NE(PrivaterTempOrdner(), erwartet);
    QFile::remove(erwartet);
    // Set from outside (the tests' own folders), and back.
    PrivaterTempOrdnerSetzen(basis.datei("eigen"));
    EXPECT_EQ(PrivaterTempOrdner(), basis.datei("eigen"));
    // An empty string lifts the setting, and the folder follows from the environment again.
    PrivaterTempOrdnerSetzen({});
    EXPECT_EQ(PrivaterTempOrdner(), erwartet);
    qputenv("TMPDIR", vorherTmp);
    if (vorherLauf.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", vorherLauf);
}

TEST(Drucker, EinrichtenUeberDenPrompt)
{
    Prompt::SkriptPrompter p;
    Prompt::Installiert inst(p);
    Drucker d;
    d.setzeZiel(Drucker::Ziel::PdfDatei, QStringLiteral("/tmp/nirgends/x.pdf"));
    // Answers are used in order: the first einrichten() is refused, the second confirmed. The
    // destination stays PdfDatei both times.
    p.druckerOk << false << true;
    EXPECT_FALSE(d.einrichten());
    EXPECT_EQ(d.ziel(), Drucker::Ziel::PdfDatei);
    EXPECT_TRUE(d.einrichten());
    EXPECT_EQ(d.ziel(), Drucker::Ziel::PdfDatei);
    EXPECT_EQ(d.orientation, Drucker::Ausrichtung::Hochformat);
    ASSERT_EQ(p.protokoll.size(), 2);
    EXPECT_EQ(p.protokoll[1].art, QStringLiteral("drucker"));
    // Recording stays recording.
    Drucker r;
    r.setzeZiel(Drucker::Ziel::Aufzeichnung);
    p.druckerOk << true;
    EXPECT_TRUE(r.einrichten());
    EXPECT_EQ(r.ziel(), Drucker::Ziel::Aufzeichnung);
}

