#pragma once
// Version information of the running program. The values are built in at compile time
// (common/versionswerte.h.in, filled by CMake); a value that is missing reads "##".
#include <QHash>
#include <QString>

namespace Version {
// The product name of the program's version information; the other programs find the
// running tester program by a main-window caption equal to it.
QString produktname();
// The maker's mail and web addresses the about box links to.
QString mailadresse();
QString webadresse();
} // namespace Version

// The version texts of the running program, one property per entry of its version
// information. Every property is "##" until a value is found.
class TMyVersion {
public:
    // Reads the version information built into the program.
    TMyVersion();
    // Reads the given entries ("FileVersion", "CompanyName", ...); an entry that is
    // missing or empty keeps "##".
    explicit TMyVersion(const QHash<QString, QString> &eintraege);

    // The built-in entries, keyed like the version information.
    static QHash<QString, QString> eingebauteEintraege();

    QString FileVersion = QStringLiteral("##");
    QString CompanyName = QStringLiteral("##");
    QString FileDescription = QStringLiteral("##");
    QString InternalName = QStringLiteral("##");
    QString LegalCopyright = QStringLiteral("##");
    QString OriginalFilename = QStringLiteral("##");
    QString ProductName = QStringLiteral("##");
    QString ProductVersion = QStringLiteral("##");

private:
    void lesen(const QHash<QString, QString> &eintraege);
};

// Copies product name, version, copyright and comment into the program-wide version
// texts (the main window does this at start).
void VersionstexteUebernehmen(const TMyVersion &v);
