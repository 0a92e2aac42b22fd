#pragma once
// A temporary desktop for the tests of shortcuts and file types: HOME and the XDG data and
// config folders point into a temporary folder, no desktop environment is detected, and the
// XDG tools work in user mode also when the tests run as root, so nothing lands in
// /usr/share or /etc. The application is named with blanks, as the set-up tools name
// themselves. Everything is restored afterwards.
#include "platform/verknuepfung.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace TestHilfen {

class XdgUmgebung {
public:
    XdgUmgebung()
    {
        const QString b = m_dir.path();
        setzen("HOME", b + QStringLiteral("/home"));
        setzen("XDG_DATA_HOME", b + QStringLiteral("/data"));
        setzen("XDG_DATA_DIRS", b + QStringLiteral("/sys"));
        setzen("XDG_CONFIG_HOME", b + QStringLiteral("/config"));
        setzen("XDG_CONFIG_DIRS", b + QStringLiteral("/sysconfig"));
        for (const char *n : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                              "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                              "DBUS_SESSION_BUS_ADDRESS", "XDG_UTILS_DEBUG_LEVEL"})
            setzen(n, QString(), true);
        for (const char *o : {"home", "data", "sys", "config", "sysconfig"})
            QDir().mkpath(b + QLatin1Char('/') + QLatin1String(o));
        m_modus = Desktop::modus();
        Desktop::modusSetzen(Desktop::Modus::Benutzer);
        m_name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    }
    ~XdgUmgebung()
    {
        QCoreApplication::setApplicationName(m_name);
        Desktop::modusSetzen(m_modus);
        for (auto it = m_alt.crbegin(); it != m_alt.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    XdgUmgebung(const XdgUmgebung &) = delete;
    XdgUmgebung &operator=(const XdgUmgebung &) = delete;

    QString pfad(const QString &relativ = {}) const { return relativ.isEmpty() ? m_dir.path() : m_dir.filePath(relativ); }
    QString home() const { return pfad(QStringLiteral("home")); }
    QString daten() const { return pfad(QStringLiteral("data")); }
    QString desktop() const { return pfad(QStringLiteral("home/Desktop")); }
    QString menue() const { return pfad(QStringLiteral("data/applications")); }

    // Runs a tool with arguments in this environment; its standard output, trimmed.
    static QString ausfuehren(const QString &programm, const QStringList &argumente, int *code = nullptr)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(TestHilfen::kHaengtMs);
        if (code)
            *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private:
    void setzen(const char *name, const QString &wert, bool entfernen = false)
    {
        m_alt.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        if (entfernen)
            qunsetenv(name);
        else
            qputenv(name, wert.toUtf8());
    }

    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_alt; // null: was not set
    Desktop::Modus m_modus;
    QString m_name;
};

} // namespace TestHilfen
