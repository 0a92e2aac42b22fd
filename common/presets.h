#pragma once
// Settings presets: named copies of the ten device settings files of a workstation in
// program folder + "/backup/<name>/", and "last_preset.dat" with the last name used.
#include <QString>
#include <QStringList>

// "Preset Valdrix V10": pre-selected when no last name is known.
QString PresetStandardname();
// The ten files, in their fixed order.
const QStringList &PresetDateien();
// Program folder + "/backup" (native, no trailing separator).
QString PresetOrdner();
// Creates the preset folder when missing.
bool PresetOrdnerAnlegen();
// The names of the presets (sub-folders of the preset folder), sorted.
QStringList PresetsAuflisten();
// True when a preset of that name exists.
bool PresetVorhanden(const QString &name);

// The name stored in "last_preset.dat" in the local settings folder; empty without file.
QString LetztesPresetLesen();
bool LetztesPresetSpeichern(const QString &name);

// Copies every existing file of the list from the local settings folder into the
// preset folder of that name (created with missing parents), replacing older copies.
// A missing source file is skipped; fehler receives the names that could not be copied.
// True when nothing failed.
bool PresetSpeichern(const QString &name, QStringList *fehler = nullptr);

// Copies every file of the preset into the local settings folder, replacing the current
// files. -1 the preset does not exist (nothing copied); otherwise the number of files
// that could not be copied (their names in fehler), 0 on success.
int PresetZurueckladen(const QString &name, QStringList *fehler = nullptr);
