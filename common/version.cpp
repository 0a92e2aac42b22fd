/*
 * Gathers the version texts compiled into the program into a keyed table, fills an object's
 * properties from it and copies four of them into the shared library state. The same filling step
 * serves a table passed in by the caller.
 */
#include "common/version.h"

#include "common/versionswerte.h"
#include "common/zustand.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Version {
QString produktname()
{
    const QString p = QStringLiteral(VALDRIX_PRODUKTNAME);
    // Falls back to the same "##" that an unfilled ProductName property shows.
    return p.isEmpty() ? QStringLiteral("##") : p;
}
QString mailadresse() { return QStringLiteral(VALDRIX_MAILADRESSE); }
QString webadresse() { return QStringLiteral(VALDRIX_WEBADRESSE); }
} // namespace Version

TMyVersion::TMyVersion()
{
    lesen(eingebauteEintraege());
}

TMyVersion::TMyVersion(const QHash<QString, QString> &eintraege)
{
    lesen(eintraege);
}

QHash<QString, QString> TMyVersion::eingebauteEintraege()
{
    QHash<QString, QString> e;
    e.insert(QStringLiteral("FileVersion"), QStringLiteral(VALDRIX_DATEIVERSION));
    e.insert(QStringLiteral("CompanyName"), QStringLiteral(VALDRIX_FIRMENNAME));
    e.insert(QStringLiteral("FileDescription"), QStringLiteral(VALDRIX_KOMMENTAR));
    e.insert(QStringLiteral("LegalCopyright"), QStringLiteral(VALDRIX_COPYRIGHT));
    e.insert(QStringLiteral("ProductName"), QStringLiteral(VALDRIX_PRODUKTNAME));
    e.insert(QStringLiteral("ProductVersion"), QStringLiteral(VALDRIX_PRODUKTVERSION));
    // The internal and the original file name are those of the running executable.
    if (QCoreApplication::instance()) {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        e.insert(QStringLiteral("InternalName"), exe.completeBaseName());
        e.insert(QStringLiteral("OriginalFilename"), exe.fileName());
    }
    return e;
}

void TMyVersion::lesen(const QHash<QString, QString> &e)
{
    // A missing key yields an empty text, and an empty text leaves the target alone, which
    // preserves the "##" set by the member initialisers.
    const auto setzen = [&e](const char *schluessel, QString &ziel) {
        const QString wert = e.value(QLatin1String(schluessel));
        if (!wert.isEmpty())
            ziel = wert;
    };
    setzen("FileVersion", FileVersion);
    setzen("CompanyName", CompanyName);
    setzen("FileDescription", FileDescription);
    setzen("InternalName", InternalName);
    setzen("LegalCopyright", LegalCopyright);
    setzen("OriginalFilename", OriginalFilename);
    setzen("ProductName", ProductName);
    setzen("ProductVersion", ProductVersion);
}

// The version shown is the file version, not the product version, and the comment comes from the
// file description.
void VersionstexteUebernehmen(const TMyVersion &v)
{
    BibliothekZustand &z = bibliothek();
    z.produktname = v.ProductName;
    z.version = v.FileVersion;
    z.copyright = v.LegalCopyright;
    z.kommentar = v.FileDescription;
}
