// Shortcuts and the file type as Desktop Entries and a shared-mime-info type, checked with
// the tools of the desktop: desktop-file-validate, xdg-mime and an independent Exec parser
// (File::DesktopEntry of libfile-desktopentry-perl). All of it in a temporary HOME and
// temporary XDG folders, in user mode.
#include "platform/verknuepfung.h"
#include "tests/support/testhilfen.h"
#include "tests/support/xdgumgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using TestHilfen::XdgUmgebung;

// Looks for each tool in PATH, then lets perl load the module, since finding perl does not show
// that the module is installed. "-e1" is a program that does nothing, so exit code 0 means the
// load worked. code starts at -1 so that a run which sets no exit code counts as missing.
bool werkzeugeDa()
{
    for (const char *w : {"xdg-mime", "xdg-desktop-menu", "xdg-desktop-icon", "desktop-file-validate", "perl", "mimetype"})
        if (QStandardPaths::findExecutable(QLatin1String(w)).isEmpty())
            return false;
    int code = -1;
    XdgUmgebung::ausfuehren(QStringLiteral("perl"), {QStringLiteral("-MFile::DesktopEntry"), QStringLiteral("-e1")}, &code);
    return code == 0;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper function only
// the helper would end and the test would run on. The semicolon comes from the place of use.
#define WERKZEUGE_NOETIG()                                                                                             \
    if (!werkzeugeDa())                                                                                                \
    GTEST_SKIP() << "xdg-utils, desktop-file-utils and libfile-mimeinfo-perl are needed (scripts/setup.sh)"

// desktop-file-validate's verdict: empty when the entry is valid.
QString pruefen(const QString &datei)
{
    int code = 0;
    const QString aus = XdgUmgebung::ausfuehren(QStringLiteral("desktop-file-validate"), {datei}, &code);
    // Output is handed on with exit code 0 too, so a mere warning also makes the result non-empty
    // and fails a comparison with QString().
    return code == 0 ? aus : QStringLiteral("exit %1: %2").arg(code).arg(aus);
}

// The argument list a desktop would start from the entry's Exec (of its main group, or of
// the action), with files for the field codes.
QStringList execArgumente(const QString &datei, const QStringList &dateien = {}, const QString &aktion = {})
{
    // The script shifts file and action off its arguments and treats the rest as files. For an
    // action it copies that group's Exec line into a throwaway entry, so that parse_Exec reads it
    // like a main one. The result is joined with character 1, which does not occur in the test
    // lists, so blanks and bars inside an argument do not split it.
    const char *const skript = R"(
use File::DesktopEntry;
my $f = shift; my $a = shift;
my $e = File::DesktopEntry->new($f);
if ($a ne '') { $e = File::DesktopEntry->new_from_data("[Desktop Entry]\nType=Application\nName=x\nExec=" . $e->get('Desktop Action ' . $a, 'Exec') . "\n"); }
binmode STDOUT, ':utf8';
print join("\x{1}", $e->parse_Exec(@ARGV));
)";
    // aktion is passed even when empty; left out, the first file would be taken for the action's
    // name.
    QStringList args{QStringLiteral("-e"), QString::fromLatin1(skript), datei, aktion};
    args << dateien;
    // split() keeps empty parts, so an empty argument, as at the end of the fourth list in the
    // Exec test, is not lost.
    return XdgUmgebung::ausfuehren(QStringLiteral("perl"), args).split(QChar(1));
}

// Lists compared as readable text.
std::string liste(const QStringList &l)
{
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Returns the raw value of the first line that starts with the key, whatever group it stands in
// and with escapes left as they are. A missing file and a missing key give different marks, so a
// failed check shows which it was, and neither can be mistaken for an empty value.
QString wert(const QString &datei, const QString &schluessel)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    for (const QString &z : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (z.startsWith(schluessel + QLatin1Char('=')))
            return z.mid(schluessel.size() + 1);
    return QStringLiteral("<none>");
}

// Searches subfolders as well. Called before and after a test on the system folders, it shows that
// nothing was added there. The list is in the order of the iterator, not sorted.
QStringList valdrixDateienIn(const QString &ordner)
{
    QStringList r;
    QDirIterator it(ordner, {QStringLiteral("*valdrix*")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

} // namespace

TEST(Verknuepfung, EintragDateiname)
{
    struct Fall {
        const char *name;
        const char *datei;
    };
    // ASCII letters, digits and the hyphen stay; blanks, brackets, underscore, slash and umlauts
    // drop out, so "Röhre_1/2" leaves "Rhre12". If nothing is left, as with " (ü) ", the result is
    // empty and not a bare prefix with its extension.
    const Fall faelle[] = {{"Valdrix - professional tube testing system (n)", "valdrix-Valdrix-professionaltubetestingsystemn.desktop"},
                           {"Valdrix database", "valdrix-Valdrixdatabase.desktop"},
                           {"Röhre_1/2", "valdrix-Rhre12.desktop"},
                           {" (ü) ", ""},
                           {"", ""}};
    for (const Fall &f : faelle)
        EXPECT_EQ(Desktop::eintragDateiname(QString::fromUtf8(f.name)), QString::fromUtf8(f.datei)) << f.name;
    // With or without the dot and in either case, an extension gives one and the same type. A lone
    // dot holds no extension and gives an empty type.
    EXPECT_EQ(Desktop::mimeTypFuer(QStringLiteral(".rmd")), QStringLiteral("application/x-valdrix-rmd"));
    EXPECT_EQ(Desktop::mimeTypFuer(QStringLiteral("RMD")), QStringLiteral("application/x-valdrix-rmd"));
    EXPECT_EQ(Desktop::mimeTypFuer(QStringLiteral(".")), QString());
}

TEST(Verknuepfung, ExecUeberlebtJedesZeichen)
{
    WERKZEUGE_NOETIG();
    XdgUmgebung xdg;
    // Each list is written as an Exec line and must come back from the desktop's parser
    // unchanged, the entry staying valid.
    const QList<QStringList> faelle = {
        {QStringLiteral("/opt/valdrix/Valdrix")},
        {QStringLiteral("/tmp/a b/Valdrix"), QStringLiteral("/NOSPLASH")},
        {QStringLiteral("/tmp/x\"y/Valdrix"), QStringLiteral("it's"), QStringLiteral("a\\b")},
        {QStringLiteral("/tmp/$HOME/`id`/V"), QStringLiteral("50%"), QStringLiteral("%f"), QStringLiteral("")},
        {QString::fromUtf8("/tmp/Röhren (alt)/Valdrix"), QStringLiteral("a;b|c&d<e>f*g?h#i~j")},
    };
    int n = 0;
    for (const QStringList &f : faelle) {
        SCOPED_TRACE(f.join(QLatin1Char('|')).toStdString());
        Desktop::Eintrag e;
        e.name = QStringLiteral("Fall");
        e.exec = Desktop::execZeile(f.first(), f.mid(1));
        const QString datei = xdg.pfad(QStringLiteral("fall%1.desktop").arg(n++));
        QFile d(datei);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(Desktop::eintragText(e).toUtf8());
        // Closed before the checks, because other processes read the file and buffered text would
        // not be on the disk yet.
        d.close();
        EXPECT_EQ(pruefen(datei), QString());
        // No files are handed to the parser, so a "%f" that was not escaped would be taken as a
        // field code instead of coming back as text.
        EXPECT_EQ(liste(execArgumente(datei)), liste(f));
    }
}

TEST(Verknuepfung, ShellLinkInOrdner)
{
    WERKZEUGE_NOETIG();
    TestHilfen::TempOrdner ordner;
    ordner.schreiben(QStringLiteral("icons/v.ico"), "ICO");
    ShellLinkKonfig k;
    k.Name = QStringLiteral("Valdrix - professional tube testing system (n)");
    // The program is not created in this test: a shortcut is written without its target having to
    // exist. The blank in the folder name makes quoting in the Exec line necessary.
    k.Ziel = ordner.datei(QStringLiteral("Pro gramm/Valdrix"));
    // One string in the manner of a command line. The quotes hold the file name together, so it
    // has to come out as two arguments, /NOSPLASH and the name with its blank.
    k.Argumente = QStringLiteral("/NOSPLASH \"eine Datei.rmd\"");
    k.Arbeitsordner = ordner.datei(QStringLiteral("Pro gramm/"));
    k.Beschreibung = QStringLiteral("Röhrenprüfgerät");
    k.Icondatei = ordner.datei(QStringLiteral("icons/fehlt.ico"));
    k.Tastenkuerzel = 0x0356;
    k.Fensterzustand = 3;

    // With -1 the entry goes into k.Ordner. A folder that does not exist is a failure and is not
    // created on the way.
    k.Ordner = ordner.datei(QStringLiteral("fehlt"));
    EXPECT_FALSE(ShellLinkErstellen(k, -1));
    EXPECT_FALSE(QFileInfo::exists(k.Ordner));

    // A folder without the trailing separator; a missing icon still gives the shortcut.
    QDir().mkpath(ordner.datei(QStringLiteral("ziel")));
    k.Ordner = ordner.datei(QStringLiteral("ziel"));
    ASSERT_TRUE(ShellLinkErstellen(k, -1));
    const QString datei = ordner.datei(QStringLiteral("ziel/valdrix-Valdrix-professionaltubetestingsystemn.desktop"));
    ASSERT_TRUE(QFileInfo(datei).isFile());
    // Many file managers start an entry outside the menu folders only if it has the execute bit.
    EXPECT_TRUE(QFileInfo(datei).isExecutable());
    EXPECT_EQ(pruefen(datei), QString());
    EXPECT_EQ(wert(datei, QStringLiteral("Name")), k.Name);
    EXPECT_EQ(wert(datei, QStringLiteral("Comment")), QString::fromUtf8("Röhrenprüfgerät"));
    EXPECT_EQ(wert(datei, QStringLiteral("Path")), k.Arbeitsordner);
    // The key is left out altogether when the icon file is missing, so the entry does not point at
    // nothing.
    EXPECT_EQ(wert(datei, QStringLiteral("Icon")), QStringLiteral("<none>"));
    EXPECT_EQ(liste(execArgumente(datei)), liste(QStringList({k.Ziel, QStringLiteral("/NOSPLASH"), QStringLiteral("eine Datei.rmd")})));

    // With the icon there, replacing the entry.
    k.Icondatei = ordner.datei(QStringLiteral("icons/v.ico"));
    k.Beschreibung.clear();
    // The same name gives the same file name, so this call writes over the first entry. The
    // cleared description must be gone afterwards, which shows that the file is written anew and
    // not merged with the old one.
    ASSERT_TRUE(ShellLinkErstellen(k, -1));
    EXPECT_EQ(wert(datei, QStringLiteral("Icon")), k.Icondatei);
    EXPECT_EQ(wert(datei, QStringLiteral("Comment")), QStringLiteral("<none>"));
    EXPECT_EQ(pruefen(datei), QString());

    // Nothing to start, or no name left for the file: no shortcut.
    ShellLinkKonfig leer = k;
    leer.Ziel.clear();
    EXPECT_FALSE(ShellLinkErstellen(leer, -1));
    // Starts again from the valid k, so that the name is the one thing wrong. "()" holds no
    // character that a file name keeps.
    leer = k;
    leer.Name = QStringLiteral("()");
    EXPECT_FALSE(ShellLinkErstellen(leer, -1));
}

TEST(Verknuepfung, ShellLinkAufDesktopUndInsMenue)
{
    WERKZEUGE_NOETIG();
    XdgUmgebung xdg;
    // Taken before the call and compared at the end: the shortcuts may appear in the temporary
    // folders but not in the system's menu.
    const QStringList systemVorher = valdrixDateienIn(QStringLiteral("/usr/share/applications"));
    ShellLinkKonfig k;
    k.Name = QStringLiteral("Valdrix database (n)");
    k.Ziel = QStringLiteral("/opt/val drix/ValdrixDatenbank");
    k.Arbeitsordner = QStringLiteral("/opt/val drix/");
    ASSERT_TRUE(ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY));
    // One call makes two entries, in the menu and on the desktop, with the same file name. No
    // folder is set in k; the constant alone decides where they go.
    for (const QString &ordner : {xdg.menue(), xdg.desktop()}) {
        const QString datei = ordner + QStringLiteral("/valdrix-Valdrixdatabasen.desktop");
        ASSERT_TRUE(QFileInfo(datei).isFile()) << datei.toStdString();
        EXPECT_EQ(pruefen(datei), QString());
        EXPECT_EQ(liste(execArgumente(datei)), liste(QStringList({k.Ziel})));
    }
    // Any other special folder has no counterpart.
    EXPECT_FALSE(ShellLinkErstellen(k, 16));
    EXPECT_EQ(valdrixDateienIn(QStringLiteral("/usr/share/applications")), systemVorher);
}

TEST(Verknuepfung, DateitypRegistrieren)
{
    WERKZEUGE_NOETIG();
    XdgUmgebung xdg;
    const QStringList systemVorher = valdrixDateienIn(QStringLiteral("/usr/share"));

    // Without an extension there is no type to register, and the refusal has to come before a
    // first file is written.
    EXPECT_FALSE(DateitypRegistrieren(QString(), QStringLiteral("Valdrix Messdaten"), QStringLiteral("/x"), QString(), 0, false));
    EXPECT_TRUE(valdrixDateienIn(xdg.pfad()).isEmpty());

    const QString programm = xdg.pfad(QStringLiteral("Pro gramm/Valdrix"));
    ASSERT_TRUE(DateitypRegistrieren(QStringLiteral("rmd"), QStringLiteral("Valdrix Messdaten"), programm,
                                     xdg.pfad(QStringLiteral("fehlt.ico")), 7, true));

    QDir().mkpath(xdg.pfad(QStringLiteral("mess daten")));
    const QString messung = xdg.pfad(QStringLiteral("mess daten/EF80 #3.rmd"));
    // The file is created empty, so its type has to follow from the extension. Blanks and "#" in
    // the path test the quoting on the way to the tools.
    QFile(messung).open(QIODevice::WriteOnly);
    EXPECT_EQ(XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), messung}),
              QStringLiteral("application/x-valdrix-rmd"));
    const QString standard = XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"),
                                                     {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-valdrix-rmd")});
    // xdg-mime answers with a file name, not a path; the lines below look it up in the menu
    // folder.
    EXPECT_EQ(standard, QStringLiteral("valdrix-ValdrixMessdaten.desktop"));

    const QString eintrag = xdg.menue() + QLatin1Char('/') + standard;
    ASSERT_TRUE(QFileInfo(eintrag).isFile());
    EXPECT_EQ(pruefen(eintrag), QString());
    // MimeType is a list in a Desktop Entry, so even a single type ends with a semicolon.
    EXPECT_EQ(wert(eintrag, QStringLiteral("MimeType")), QStringLiteral("application/x-valdrix-rmd;"));
    EXPECT_EQ(wert(eintrag, QStringLiteral("Icon")), QStringLiteral("<none>"));
    // A path with blanks reaches the program as one argument; so does the print action's.
    EXPECT_EQ(liste(execArgumente(eintrag, {messung})), liste(QStringList({programm, messung})));
    // The print action has an Exec line of its own, with /p in front of the file.
    EXPECT_EQ(liste(execArgumente(eintrag, {messung}, QStringLiteral("print"))), liste(QStringList({programm, QStringLiteral("/p"), messung})));
    EXPECT_EQ(valdrixDateienIn(QStringLiteral("/usr/share")), systemVorher);
}

// A tool that ends with 0 without doing its work, or that fails: the routine reports
// false with the reason, the tool's own message where it gave one.
TEST(Verknuepfung, WerkzeugeWerdenNachgeprueft)
{
    WERKZEUGE_NOETIG();
    XdgUmgebung xdg;
    const QByteArray pfadVorher = qgetenv("PATH");
    // Puts PATH back in its destructor, because a failed ASSERT leaves the test early and later
    // tests would then still find the scripts in bin.
    struct PfadZurueck {
        QByteArray alt;
        ~PfadZurueck() { qputenv("PATH", alt); }
    } zurueck{pfadVorher};
    // Stand-ins in front of the real tools: install does nothing, or fails with a message.
    const QString bin = xdg.pfad(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // Writes a script that catches "install" as first argument and passes other calls on to the
    // real tool, so queries still give true answers. The real path is looked up while PATH is
    // unchanged; otherwise the script could end up calling itself. ASSERT_TRUE needs a function
    // that returns nothing, which this lambda is.
    auto ersetzen = [&](const QString &name, const QByteArray &install) {
        const QString echt = QStandardPaths::findExecutable(name);
        QFile f(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nif [ \"$1\" = install ]; then\n" + install + "\nfi\nexec " + QFile::encodeName(echt) + " \"$@\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Two tools claim success without doing anything and the third fails with a message on stderr,
    // so both kinds of failure occur below.
    ersetzen(QStringLiteral("xdg-mime"), "exit 0");
    ersetzen(QStringLiteral("xdg-desktop-icon"), "exit 0");
    ersetzen(QStringLiteral("xdg-desktop-menu"),
             "echo \"xdg-desktop-menu: filename 'up' does not have a proper vendor prefix\" >&2\nexit 1");
    // bin goes in front and the old PATH stays behind it, so tools that were not replaced are
    // still found.
    qputenv("PATH", QFile::encodeName(bin) + ':' + pfadVorher);
    // A MIME database without the type, as on a desktop where nothing was registered yet.
    QDir().mkpath(xdg.daten() + QStringLiteral("/mime/packages"));
    XdgUmgebung::ausfuehren(QStringLiteral("update-mime-database"), {xdg.daten() + QStringLiteral("/mime")});

    QString grund;
    EXPECT_FALSE(DateitypRegistrieren(QStringLiteral(".rmd"), QStringLiteral("Valdrix Messdaten"), QStringLiteral("/opt/v/Valdrix"),
                                      QString(), 0, false, &grund));
    // The installation ended with 0, so the failure is noticed by the query after it. The type
    // that the query finds depends on the system, so only the start of the text and the expected
    // type at its end are compared.
    EXPECT_TRUE(grund.startsWith(QStringLiteral("xdg-mime query filetype *.rmd: '"))) << grund.toStdString();
    EXPECT_TRUE(grund.endsWith(QStringLiteral("'application/x-valdrix-rmd'"))) << grund.toStdString();

    ShellLinkKonfig k;
    k.Name = QStringLiteral("Valdrix database");
    k.Ziel = QStringLiteral("/opt/v/ValdrixDatenbank");
    EXPECT_FALSE(ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY, &grund));
    // Both tools are tried and their reasons joined with "; ", so a failure in the menu does not
    // stop the desktop part. The exact comparison also shows that the text left in grund by the
    // call before is replaced and not added to.
    EXPECT_EQ(grund, QStringLiteral("xdg-desktop-menu: Fehler 1 - error 1: xdg-desktop-menu: filename 'up' does not have a "
                                    "proper vendor prefix; xdg-desktop-icon: Eintrag nicht auf dem Desktop - entry not on "
                                    "the desktop: valdrix-Valdrixdatabase.desktop"));
}
