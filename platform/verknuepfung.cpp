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

#include <unistd.h>

namespace Desktop {
namespace {

Modus g_modus = Modus::Automatisch;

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
    if (g_modus == Modus::Automatisch)
        return geteuid() == 0;
    return g_modus == Modus::System;
}

QString eintragDateiname(const QString &name)
{
    const QString r = reduziert(name);
    return r.isEmpty() ? QString() : QStringLiteral("valdrix-") + r + QStringLiteral(".desktop");
}

QString execArgument(const QString &argument)
{
    static const QString reserviert = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quoten = argument.isEmpty();
    QString innen;
    for (const QChar c : argument) {
        if (reserviert.contains(c))
            quoten = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            innen += QLatin1Char('\\');
        innen += c;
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
    teile << feldcodes;
    return teile.join(QLatin1Char(' '));
}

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
    if (!e.mimeType.isEmpty())
        t += QStringLiteral("MimeType=") + e.mimeType + QStringLiteral(";\n");
    if (e.unsichtbar)
        t += QStringLiteral("NoDisplay=true\n");
    t += QStringLiteral("Terminal=false\n");
    if (!e.druckExec.isEmpty()) {
        t += QStringLiteral("Actions=print;\n\n[Desktop Action print]\nName=Drucken\n");
        t += QStringLiteral("Exec=") + wertText(e.druckExec) + QLatin1Char('\n');
    }
    return t;
}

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

bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt, QFileDevice::Permissions rechte)
{
    if (!GanzeDatei::schreiben(pfad, [&](QIODevice &d) { return d.write(inhalt) == inhalt.size(); }))
        return false;
    return QFile::setPermissions(pfad, rechte);
}

const QFileDevice::Permissions kStarterRechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther;
const QFileDevice::Permissions kDatenRechte =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Runs one XDG tool with an argument list and waits for it; true when it ended with 0.
bool werkzeug(const QString &name, const QStringList &argumente)
{
    const QString programm = QStandardPaths::findExecutable(name);
    if (programm.isEmpty())
        return false;
    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(10000))
        return false;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString modusArgument()
{
    return Desktop::systemweit() ? QStringLiteral("system") : QStringLiteral("user");
}

QString iconWennVorhanden(const QString &datei)
{
    const QFileInfo fi(datei);
    return !datei.isEmpty() && fi.isFile() ? fi.absoluteFilePath() : QString();
}

} // namespace

bool ShellLinkErstellen(const ShellLinkKonfig &k, int sonderordner)
{
    const QString dateiname = Desktop::eintragDateiname(k.Name);
    if (dateiname.isEmpty() || k.Ziel.isEmpty())
        return false;
    if (sonderordner >= 0 && sonderordner != CSIDL_COMMON_DESKTOPDIRECTORY)
        return false;
    if (sonderordner < 0 && !QFileInfo(k.Ordner).isDir())
        return false;

    Desktop::Eintrag e;
    e.name = k.Name;
    e.kommentar = k.Beschreibung;
    e.exec = Desktop::execZeile(k.Ziel, QProcess::splitCommand(k.Argumente));
    e.pfad = k.Arbeitsordner;
    e.icon = iconWennVorhanden(k.Icondatei);
    const QByteArray text = Desktop::eintragText(e).toUtf8();

    if (sonderordner < 0)
        return dateiSchreiben(QDir(k.Ordner).filePath(dateiname), text, kStarterRechte);

    // The tools copy the entry from a file of its final name: a private folder of our own.
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return false;
    const QString datei = tmp.filePath(dateiname);
    if (!dateiSchreiben(datei, text, kStarterRechte))
        return false;
    const bool menue = werkzeug(QStringLiteral("xdg-desktop-menu"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), datei});
    const bool desktop = werkzeug(QStringLiteral("xdg-desktop-icon"), {QStringLiteral("install"), datei});
    return menue && desktop;
}

bool DateitypRegistrieren(const QString &erweiterung, const QString &typname, const QString &programm,
                          const QString &icondatei, int iconindex, bool drucken)
{
    Q_UNUSED(iconindex); // an icon file holds one picture
    if (erweiterung.isEmpty())
        return false;
    const QString ext = erweiterung.startsWith(QLatin1Char('.')) ? erweiterung : QLatin1Char('.') + erweiterung;
    const QString prog = programm.isEmpty() ? QCoreApplication::applicationFilePath() : programm;
    const QString icon = icondatei.isEmpty() ? QCoreApplication::applicationFilePath() : icondatei;
    const QString mime = Desktop::mimeTypFuer(ext);
    const QString eintragName = Desktop::eintragDateiname(typname);
    if (mime.isEmpty() || eintragName.isEmpty())
        return false;

    QTemporaryDir tmp;
    if (!tmp.isValid())
        return false;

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
        w.writeEmptyElement(QStringLiteral("glob"));
        w.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + ext);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    const QString xmlDatei = tmp.filePath(QStringLiteral("valdrix-") + mime.section(QLatin1Char('-'), 2, -1) + QStringLiteral(".xml"));
    if (!dateiSchreiben(xmlDatei, xml, kDatenRechte))
        return false;
    if (!werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), xmlDatei}))
        return false;

    // 2. The program's entry that opens such files.
    Desktop::Eintrag e;
    e.name = QFileInfo(prog).completeBaseName();
    e.kommentar = typname;
    e.exec = Desktop::execZeile(prog, {}, {QStringLiteral("%f")});
    e.icon = iconWennVorhanden(icon);
    e.mimeType = mime;
    e.unsichtbar = true;
    if (drucken)
        e.druckExec = Desktop::execZeile(prog, {QStringLiteral("/p")}, {QStringLiteral("%f")});
    const QString eintragDatei = tmp.filePath(eintragName);
    if (!dateiSchreiben(eintragDatei, Desktop::eintragText(e).toUtf8(), kStarterRechte))
        return false;
    if (!werkzeug(QStringLiteral("xdg-desktop-menu"), {QStringLiteral("install"), QStringLiteral("--mode"), modusArgument(), eintragDatei}))
        return false;

    // 3. The program as the type's default application.
    return werkzeug(QStringLiteral("xdg-mime"), {QStringLiteral("default"), eintragName, mime});
}
