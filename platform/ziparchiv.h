#pragma once
// Zip archives through libzip: the archive appended to a program file (the self-extracting
// installer), its safe unpacking, and packing a folder.
//
// Unpacking never writes outside the destination folder: the whole archive is refused,
// before anything is written, when one member is named with a ".." part, an absolute name
// or a control character, or is a link or another special file, and when what it unpacks
// to is larger than a bound or than the free space of the destination. A member never
// unpacks to more than it declares. Members become plain files and folders that
// keep only their rwx bits; nothing is created through an existing link.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace Zip {

// Where a zip archive at the end of the file begins (a program with an archive appended,
// or a plain archive: 0), found from its end-of-central-directory record; -1 when the file
// ends in no archive.
qint64 archivAnfang(const QString &datei);
// The same on bytes already read (the whole file, or its end with the file's size).
qint64 archivAnfangIn(const QByteArray &ende, qint64 dateigroesse);

// A member name normalised the way it is unpacked ("\" counts as "/", "." parts and empty
// parts dropped), or empty with the reason when it may not be unpacked.
QString mitgliedPfad(const QString &name, QString *grund);
// Whether the member's attributes (made-by system, external attributes) describe a plain
// file or folder.
bool mitgliedArtZulaessig(quint8 system, quint32 attribute);

enum class Ergebnis {
    Ok,
    KeinArchiv,  // the file ends in no zip archive
    Unzulaessig, // a member may not be unpacked: nothing was written
    ZuGross,     // larger than the bound or the free space: nothing was written
    Fehler       // damaged archive or a write failed
};

struct EntpackBericht {
    Ergebnis ergebnis = Ergebnis::Fehler;
    QString mitglied; // the refused or failing member, control characters shown as \xNN
    QString grund;
};

// The most an archive may unpack to unless the caller says otherwise: several times a
// delivery of the programs, far below what a small archive of repeated bytes inflates to.
constexpr qint64 kEntpackGrenze = qint64(1) << 30;

// Unpacks the archive at the end of datei into the existing folder zielordner; jeMitglied
// is called with each member's name before it is written.
EntpackBericht entpacken(const QString &datei, const QString &zielordner,
                         const std::function<void(const QString &)> &jeMitglied = {},
                         qint64 hoechstens = kEntpackGrenze);

// A member name as it may be shown in a message or a log line: control characters as \xNN.
QString anzeigeName(const QString &name);

// Packs the folder's files and sub-folders (hidden entries and links left out) with their
// relative names and rwx bits, plus extra members given as name and content; replaces
// archiv. False with a reason when it cannot. fortschritt, when given, hears the share
// written so far (0 to 1) while the archive is compressed, which is where the time goes.
bool ordnerPacken(const QString &ordner, const QString &archiv, const QList<QPair<QString, QByteArray>> &zusaetzlich,
                  QString *fehler = nullptr, const std::function<void(double)> &fortschritt = {});

// Packs one file as the only member of a new archive (replacing archiv): its name without
// its folder, deflated at the highest level. False with a reason when it cannot.
bool dateiPacken(const QString &datei, const QString &archiv, QString *fehler = nullptr);

} // namespace Zip
