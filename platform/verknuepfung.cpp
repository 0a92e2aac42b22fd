/*
 * Builds Desktop Entry and MIME description files, hands them to the XDG tools and checks the
 * result. The text functions in Desktop are pure apart from the install mode, which is one
 * process-wide variable read at each tool call. Both public functions at the end follow one path:
 * validate the input, build the text, write it into a temporary folder, run a tool, then look for
 * what it should have installed. Errors travel as text through an optional pointer, and a failing
 * helper's reason is passed on by its caller.
 */
#include "platform/verknuepfung.h"
#include "platform/ganzdatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <memory>
#include <unistd.h>

namespace Desktop {
namespace {

// Shared by the whole process and not guarded by a lock; a change takes effect at the next call of
// systemweit().
Modus g_modus = Modus::Automatisch;

// Keeps only characters that need no escaping in a file name or MIME name: "Röhre 2" becomes
// "Rhre2". Names that differ only in dropped characters give the same result, and a name without
// any kept character gives an empty one, which the callers must handle.
QString reduziert(const QString &text)
{
    QString r;
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            r += c;
    return r;
}

// The escapes of a string value: backslash, line breaks and tabs.
QString wertText(const QString &t)
{
    QString r;
    for (const QChar c : t) {
        // Every character is looked at once and the result goes to a new string, so the
        // backslashes added here are not escaped again.
        if (c == QLatin1Char('\\'))
            r += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            r += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            r += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            r += QLatin1String("\\t");
        else
            r += c;
    }
    return r;
}

} // namespace

void modusSetzen(Modus m)
{
    g_modus = m;
}

Modus modus()
{
    return g_modus;
}

bool systemweit()
{
    // The effective user id decides, so a program started through sudo counts as root.
    if (g_modus == Modus::Automatisch)
        return geteuid() == 0;
    return g_modus == Modus::System;
}

QString eintragDateiname(const QString &name)
{
    const QString r = reduziert(name);
    // The empty result stays empty instead of becoming "valdrix-.desktop"; both installing
    // functions use that to reject the name.
    return r.isEmpty() ? QString() : QStringLiteral("valdrix-") + r + QStringLiteral(".desktop");
}

// First of two escaping layers: this one follows the quoting rules of Exec, and wertText() later
// escapes the whole value as a string. The argument a$b becomes "a\$b" with its quotes here and
// "a\\$b" in the file. Leaving out either layer changes what the launcher reads back.
QString execArgument(const QString &argument)
{
    static const QString reserviert = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument must appear as a pair of quotes, or it would vanish between the blanks and
    // shift the arguments after it.
    bool quoten = argument.isEmpty();
    QString innen;
    for (const QChar c : argument) {
        if (reserviert.contains(c))
            quoten = true;
        // These four need a backslash even inside the quotes. Each of them is also in the reserved
        // list, so a backslash added here always ends up within a quoted argument.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            innen += QLatin1Char('\\');
        innen += c;
        // A single percent sign starts a field code, so a literal one is doubled: 50% becomes
        // 50%%. It does not force quotes.
        if (c == QLatin1Char('%'))
            innen += QLatin1Char('%');
    }
    if (quoten)
        return QLatin1Char('"') + innen + QLatin1Char('"');
    return innen;
}

QString execZeile(const QString &programm, const QStringList &argumente, const QStringList &feldcodes)
{
    QStringList teile{execArgument(programm)};
    for (const QString &a : argumente)
        teile << execArgument(a);
    // Field codes are added raw, because execArgument() would turn %f into %%f and the launcher
    // would pass that on as text instead of the file.
    teile << feldcodes;
    return teile.join(QLatin1Char(' '));
}

// Optional keys are left out when their field is empty; Name and Exec are written in any case, so
// the caller has to fill them. The exec fields must already be complete Exec values from
// execZeile(), as only the string escapes are added here.
QString eintragText(const Eintrag &e)
{
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    t += QStringLiteral("Name=") + wertText(e.name) + QLatin1Char('\n');
    if (!e.kommentar.isEmpty())
        t += QStringLiteral("Comment=") + wertText(e.kommentar) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + wertText(e.exec) + QLatin1Char('\n');
    if (!e.pfad.isEmpty())
        t += QStringLiteral("Path=") + wertText(e.pfad) + QLatin1Char('\n');
    if (!e.icon.isEmpty())
        t += QStringLiteral("Icon=") + wertText(e.icon) + QLatin1Char('\n');
    // The closing semicolon is added here, so the field holds one type without it, while the
    // categories field brings its own semicolons.
    if (!e.mimeType.isEmpty())
        t += QStringLiteral("MimeType=") + e.mimeType + QStringLiteral(";\n");
    if (!e.kategorien.isEmpty())
        t += QStringLiteral("Categories=") + e.kategorien + QLatin1Char('\n');
    if (e.unsichtbar)
        t += QStringLiteral("NoDisplay=true\n");
    t += QStringLiteral("Terminal=false\n");
    // This part must stay last: a key written after the new group header would belong to the print
    // action and no longer to the entry itself.
    if (!e.druckExec.isEmpty()) {
        t += QStringLiteral("Actions=print;\n\n[Desktop Action print]\nName=Drucken\n");
        t += QStringLiteral("Exec=") + wertText(e.druckExec) + QLatin1Char('\n');
    }
    return t;
}

// Case and inner dots do not survive: ".Tar.gz" gives "application/x-valdrix-targz". An extension
// with no ASCII letter, digit or hyphen gives an empty string, which stops the registration.
QString mimeTypFuer(const QString &erweiterung)
{
    QString e = erweiterung;
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    const QString r = reduziert(e).toLower();
    return r.isEmpty() ? QString() : QStringLiteral("application/x-valdrix-") + r;
}

} // namespace Desktop

namespace {

// Writes the content first and sets the permissions afterwards, so a false result can also mean
// that the file is there with other rights. A short write counts as a failure. The path is put in
// front of the reason.
bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt, QFileDevice::Permissions rechte, QString *fehler)
{
    if (!GanzeDatei::schreiben(pfad, [&](QIODevice &d) { return d.write(inhalt) == inhalt.size(); }, fehler)) {
        if (fehler)
            *fehler = pfad + QStringLiteral(": ") + *fehler;
        return false;
    }
    if (QFile::setPermissions(pfad, rechte))
        return true;
    if (fehler)
        *fehler = pfad + QStringLiteral(": Rechte nicht gesetzt - permissions not set");
    return false;
}

// Mode 0755, used for the Desktop Entry files, which carry the execute bit; the data files below
// get 0644.
const QFileDevice::Permissions kStarterRechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther;
const QFileDevice::Permissions kDatenRechte =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Runs one XDG tool with an argument list and waits for it; true when it ended with 0.
// Its standard output goes to *ausgabe; a failure's reason, with the tool's own message,
// to *fehler.
bool werkzeug(const QString &name, const QStringList &argumente, QString *fehler, QString *ausgabe = nullptr)
{
    auto fehlschlag = [&](const QString &grund) {
        if (fehler)
            *fehler = name + QStringLiteral(": ") + grund;
        return false;
    };
    // The tool is looked up in PATH beforehand, so a missing one gives a clear reason instead of a
    // start error.
    const QString programm = QStandardPaths::findExecutable(name);
    if (programm.isEmpty())
        return fehlschlag(QStringLiteral("nicht gefunden - not found"));
    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    p.start();
    if (!p.waitForStarted(10000))
        return fehlschlag(p.errorString());
    if (!p.waitForFinished(120000)) {
        // After the kill the process gets up to 5 seconds to end, so that it is reaped before p is
        // destroyed.
        p.kill();
        p.waitForFinished(5000);
        return fehlschlag(QStringLiteral("keine Antwort - no answer"));
    }
    // Trimming removes the final line break of the tool's answer; the callers compare query
    // results for equality and would fail with it.
    const QString aus = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    const QString fehlerAus = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // Handed over before the exit code is judged, so the caller may have output even when the
    // result is false. After a failed start or a timeout it is left unchanged.
    if (ausgabe)
        *ausgabe = aus;
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    // Standard output stands in when the tool wrote nothing to its error channel, and line breaks
    // become " / " to keep the reason on one line.
    QString meldung = fehlerAus.isEmpty() ? aus : fehlerAus;
    meldung.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    // Both %1 marks take the same number: exit code 3 gives "Fehler 3 - error 3: ". A crashed tool
    // has no usable exit code and is shown as -1.
    return fehlschlag(QStringLiteral("Fehler %1 - error %1: ").arg(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1)
                      + meldung);
}

// The XDG tools are shell scripts that split their file arguments at blanks and expand
// wildcards: a path they get holds none of these.
bool werkzeugtauglich(const QString &pfad)
{
    for (const QChar c : pfad)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
              || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("/._-+").contains(c)))
            return false;
    // An empty path passes the loop without a complaint, so it is turned down here.
    return !pfad.isEmpty();
}

// A private temporary folder for the files handed to the tools (QTemporaryDir's own
// default is named after the application, whose name may hold blanks).
std::unique_ptr<QTemporaryDir> werkzeugOrdner(QString *fehler)
{
    // The system's temporary folder comes first; if its path has, say, a blank in it, or no folder
    // can be made there, /tmp is tried. The folder is deleted together with the returned object,
    // so the caller must hold it until the last tool has finished.
    for (const QString &basis : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (!werkzeugtauglich(basis))
            continue;
        auto ordner = std::make_unique<QTemporaryDir>(basis + QStringLiteral("/valdrix-xdg-XXXXXX"));
        if (ordner->isValid())
            return ordner;
    }
    if (fehler)
        *fehler = QStringLiteral("kein temporärer Ordner - no temporary folder");
    return {};
}

// Whether a file of that name with exactly that content is in one of the folders.
bool liegtIn(const QStringList &ordner, const QString &name, const QByteArray &inhalt)
{
    for (const QString &o : ordner) {
        QFile f(QDir(o).filePath(name));
        // The whole content is compared, so an older entry of the same name does not pass as the
        // new one. A file that cannot be opened just moves the search on.
        if (f.open(QIODevice::ReadOnly) && f.readAll() == inhalt)
            return true;
    }
    return false;
}

QStringList menueOrdner()
{
    // Holds the user's folder as well as the system-wide ones, so the check after an install works
    // for both modes.
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString modusArgument()
{
    return Desktop::systemweit() ? QStringLiteral("system") : QStringLiteral("user");
}

QString iconWennVorhanden(const QString &datei)
{
    const QFileInfo fi(datei);
    // The path is made absolute because the entry is read later by other programs with another
    // working folder. An empty result leaves out the Icon line.
    return !datei.isEmpty() && fi.isFile() ? fi.absoluteFilePath() : QString();
}

} // namespace

// Either writes the entry straight into k.Ordner without any tool, or installs it through two
// tools from a temporary copy. All input is checked before anything is written.
bool ShellLinkErstellen(const ShellLinkKonfig &k, int sonderordner, QString *fehler)
{
    auto fehlschlag = [fehler](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    const QString dateiname = Desktop::eintragDateiname(k.Name);
    if (dateiname.isEmpty() || k.Ziel.isEmpty())
        return fehlschlag(QStringLiteral("kein Name oder Ziel - no name or target"));
    if (sonderordner >= 0 && sonderordner != CSIDL_COMMON_DESKTOPDIRECTORY)
        return fehlschlag(QStringLiteral("unbekannter Sonderordner - unknown special folder"));
    if (sonderordner < 0 && !QFileInfo(k.Ordner).isDir())
        return fehlschlag(QStringLiteral("Ordner fehlt - folder missing: ") + k.Ordner);

    Desktop::Eintrag e;
    e.name = k.Name;
    e.kommentar = k.Beschreibung;
    // The argument text is split with double quotes respected and each part is then quoted anew:
    // -a "b c" gives the two arguments -a and b c.
    e.exec = Desktop::execZeile(k.Ziel, QProcess::splitCommand(k.Argumente));
    e.pfad = k.Arbeitsordner;
    e.icon = iconWennVorhanden(k.Icondatei);
    // The shortcuts start the tube tester's programs: menus file them with the
    // electronics tools (without a category they land under "Other").
    e.kategorien = QStringLiteral("Science;Electronics;");
    // The same bytes are written and later searched for, so they are built only once.
    const QByteArray text = Desktop::eintragText(e).toUtf8();

    if (sonderordner < 0) {
        QString grund;
        if (!dateiSchreiben(QDir(k.Ordner).filePath(dateiname), text, kStarterRechte, &grund))
            return fehlschlag(grund);
        return true;
    }

    // The tools copy the entry from a file of its final name.
    QString grund;
    const auto tmp = werkzeugOrdner(&grund);
    if (!tmp)
        return fehlschlag(grund);
    const QString datei = tmp->filePath(dateiname);
    if (!dateiSchreiben(datei, text, kStarterRechte, &grund))
        return fehlschlag(grund);
    // The menu and the desktop are tried independently: a failure of the first does not stop the
    // second, and the reasons of both are joined. The lookup runs only when the tool itself
    // reported success.
    QStringList gruende;
    if (!werkzeug(QStringLiteral("xdg-desktop-menu"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), datei}, &grund))
        gruende << grund;
    else if (!liegtIn(menueOrdner(), dateiname, text))
        gruende << QStringLiteral("xdg-desktop-menu: Eintrag nicht im Menü - entry not in the menu: ") + dateiname;
    if (!werkzeug(QStringLiteral("xdg-desktop-icon"), {QStringLiteral("install"), datei}, &grund))
        gruende << grund;
    else if (!liegtIn({QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)}, dateiname, text))
        gruende << QStringLiteral("xdg-desktop-icon: Eintrag nicht auf dem Desktop - entry not on the desktop: ") + dateiname;
    if (!gruende.isEmpty())
        return fehlschlag(gruende.join(QStringLiteral("; ")));
    return true;
}

// Runs three steps that build on each other: the MIME type, the entry that names this type, and
// the default that names this entry. The first failure ends the function, and what earlier steps
// installed stays in place.
bool DateitypRegistrieren(const QString &erweiterung, const QString &typname, const QString &programm,
                          const QString &icondatei, int iconindex, bool drucken, QString *fehler)
{
    Q_UNUSED(iconindex); // an icon file holds one picture
    auto fehlschlag = [fehler](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    if (erweiterung.isEmpty())
        return fehlschlag(QStringLiteral("keine Erweiterung - no extension"));
    const QString ext = erweiterung.startsWith(QLatin1Char('.')) ? erweiterung : QLatin1Char('.') + erweiterung;
    const QString prog = programm.isEmpty() ? QCoreApplication::applicationFilePath() : programm;
    const QString icon = icondatei.isEmpty() ? QCoreApplication::applicationFilePath() : icondatei;
    // Both names are derived and checked before the first tool runs, so an unusable extension or
    // type name changes nothing on the system.
    const QString mime = Desktop::mimeTypFuer(ext);
    const QString eintragName = Desktop::eintragDateiname(typname);
    if (mime.isEmpty() || eintragName.isEmpty())
        return fehlschlag(QStringLiteral("ungültige Erweiterung oder Typname - invalid extension or type name"));

    QString grund;
    const auto tmp = werkzeugOrdner(&grund);
    if (!tmp)
        return fehlschlag(grund);

    // 1. The MIME type.
    QByteArray xml;
    {
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        w.writeStartElement(QStringLiteral("mime-info"));
        w.writeStartElement(QStringLiteral("mime-type"));
        w.writeAttribute(QStringLiteral("type"), mime);
        w.writeTextElement(QStringLiteral("comment"), typname);
        // An empty element still takes the attribute that follows and needs no end call; the two
        // end calls below close mime-type and mime-info.
        w.writeEmptyElement(QStringLiteral("glob"));
        w.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + ext);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    // Takes all that follows the second hyphen: "application/x-valdrix-rmd" gives "rmd" and the
    // file "valdrix-rmd.xml". Hyphens within the extension are kept.
    const QString xmlDatei = tmp->filePath(QStringLiteral("valdrix-") + mime.section(QLatin1Char('-'), 2, -1) + QStringLiteral(".xml"));
    if (!dateiSchreiben(xmlDatei, xml, kDatenRechte, &grund))
        return fehlschlag(grund);
    if (!werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), xmlDatei}, &grund))
        return fehlschlag(grund);
    // xdg-mime ends with 0 also when its copy failed: a file of the extension must now be
    // of the new type.
    const QString probe = tmp->filePath(QStringLiteral("probe") + ext);
    // The new type is recognised by its glob alone, so the probe's name matters and its content
    // does not.
    if (!dateiSchreiben(probe, QByteArrayLiteral("Valdrix\n"), kDatenRechte, &grund))
        return fehlschlag(grund);
    QString typ;
    if (!werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), probe}, &grund, &typ))
        return fehlschlag(grund);
    if (typ != mime)
        return fehlschlag(QStringLiteral("xdg-mime query filetype *%1: '%2' statt - instead of '%3'").arg(ext, typ, mime));

    // 2. The program's entry that opens such files.
    Desktop::Eintrag e;
    e.name = QFileInfo(prog).completeBaseName();
    e.kommentar = typname;
    e.exec = Desktop::execZeile(prog, {}, {QStringLiteral("%f")});
    e.icon = iconWennVorhanden(icon);
    e.mimeType = mime;
    // The entry only has to open files of the type, so it is kept out of the menus.
    e.unsichtbar = true;
    if (drucken)
        e.druckExec = Desktop::execZeile(prog, {QStringLiteral("/p")}, {QStringLiteral("%f")});
    // The temporary file already has the final name, since the lookup in the menu folders and the
    // default setting below both refer to it.
    const QString eintragDatei = tmp->filePath(eintragName);
    const QByteArray eintrag = Desktop::eintragText(e).toUtf8();
    if (!dateiSchreiben(eintragDatei, eintrag, kStarterRechte, &grund))
        return fehlschlag(grund);
    if (!werkzeug(QStringLiteral("xdg-desktop-menu"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), eintragDatei}, &grund))
        return fehlschlag(grund);
    if (!liegtIn(menueOrdner(), eintragName, eintrag))
        return fehlschlag(QStringLiteral("xdg-desktop-menu: Eintrag nicht im Menü - entry not in the menu: ") + eintragName);

    // 3. The program as the type's default application.
    if (!werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("default"), eintragName, mime}, &grund))
        return fehlschlag(grund);
    QString standard;
    if (!werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime}, &grund, &standard))
        return fehlschlag(grund);
    // The tool's success is not enough: another entry may still win as the default, so its answer
    // must be exactly this entry's name.
    if (standard != eintragName)
        return fehlschlag(QStringLiteral("xdg-mime query default %1: '%2' statt - instead of '%3'").arg(mime, standard, eintragName));
    return true;
}
