/*
 * Copies device settings between the local settings folder and named folders under the preset
 * folder. Both directions use ersetzen for each file, and a file that fails does not stop the
 * rest, so a failed run can leave a mix of old and new files. Neither direction calls
 * LetztesPresetSpeichern; the caller records the name.
 */
#include "common/presets.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString einstellungen()
{
    return bibliothek().einstellungenOrdner;
}

QString letztesPresetDatei()
{
    return Pfade::inOrdner(einstellungen(), QStringLiteral("last_preset.dat"));
}

// Copies von onto nach, replacing nach; nach stays as it was when the copy fails.
bool ersetzen(const QString &von, const QString &nach)
{
    QFile quelle(von);
    if (!quelle.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = quelle.readAll();
    // readAll returns what it got before an error, so without this check a cut-off file could
    // replace a complete one.
    if (quelle.error() != QFileDevice::NoError)
        return false;
    return GanzeDatei::schreiben(nach, [&](QIODevice &ziel) { return ziel.write(inhalt) == inhalt.size(); });
}
} // namespace

QString PresetStandardname()
{
    return QStringLiteral("Preset Valdrix V10");
}

const QStringList &PresetDateien()
{
    static const QStringList dateien = {
        QStringLiteral("Kalibrierdaten.dat"),      QStringLiteral("ValdrixBereichseinstellungen.dat"),
        QStringLiteral("Kurzschluss.dat"),         QStringLiteral("ValdrixDelay.dat"),
        QStringLiteral("ValdrixHSoftstartOptionen.dat"), QStringLiteral("ValdrixRegelung.dat"),
        QStringLiteral("TemperaturOptionen.dat"),  QStringLiteral("Ueberspannung.dat"),
        QStringLiteral("Valdrix.opt"),             QStringLiteral("Optionen2.dat"),
    };
    return dateien;
}

QString PresetOrdner()
{
    return Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("backup"));
}

bool PresetOrdnerAnlegen()
{
    return QDir().mkpath(PresetOrdner());
}

QStringList PresetsAuflisten()
{
    return QDir(PresetOrdner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

bool PresetVorhanden(const QString &name)
{
    // An empty name would lead to the preset folder itself and pass as a preset.
    return !name.isEmpty() && QFileInfo(QDir(PresetOrdner()).filePath(name)).isDir();
}

QString LetztesPresetLesen()
{
    QFile datei(letztesPresetDatei());
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return TextLaden(datei);
}

bool LetztesPresetSpeichern(const QString &name)
{
    return GanzeDatei::schreiben(letztesPresetDatei(), [&](QIODevice &datei) { return TextSpeichern(name, datei) == 0; });
}

bool PresetSpeichern(const QString &name, QStringList *fehler)
{
    const QString ziel = QDir(PresetOrdner()).filePath(name);
    QStringList fehlgeschlagen;
    // The result is used only in the loop: without the folder every existing settings file is
    // reported as failed, so 7 files present give 7 names.
    const bool angelegt = QDir().mkpath(ziel);
    for (const QString &d : PresetDateien()) {
        const QString quelle = Pfade::inOrdner(einstellungen(), d);
        if (!QFileInfo(quelle).isFile())
            continue; // a settings file the workstation has not written yet
        if (!angelegt || !ersetzen(quelle, QDir(ziel).filePath(d)))
            fehlgeschlagen.append(d);
    }
    if (fehler)
        *fehler = fehlgeschlagen;
    return fehlgeschlagen.isEmpty();
}

int PresetZurueckladen(const QString &name, QStringList *fehler)
{
    // Cleared before the first return, so a result of -1 does not leave names from an earlier
    // call.
    if (fehler)
        fehler->clear();
    if (!PresetVorhanden(name))
        return -1;
    const QDir quelle(QDir(PresetOrdner()).filePath(name));
    QStringList fehlgeschlagen;
    QDir().mkpath(einstellungen());
    // The folder's own content decides, not PresetDateien: additional files are copied too, and
    // settings files the preset lacks stay as they are.
    for (const QString &d : quelle.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // An existing file of another case is the one replaced.
        if (!ersetzen(quelle.filePath(d), Pfade::inOrdner(einstellungen(), d)))
            fehlgeschlagen.append(d);
    }
    if (fehler)
        *fehler = fehlgeschlagen;
    return static_cast<int>(fehlgeschlagen.size());
}
