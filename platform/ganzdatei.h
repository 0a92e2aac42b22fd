#pragma once
// Files written whole or not at all. Every file the programs save goes through here: the
// bytes go into a temporary file beside the target, which replaces the target only once
// every byte has reached the disk. On a full disk, a file size limit or any other write
// error the temporary file is dropped and the old file stays as it was.
//
// QSaveFile alone is not enough: its commit() reports success when the last flush of its
// buffer failed (for instance with ENOSPC) or when a large write was cut short, and then
// renames the cut-off temporary file over the old one. Its temporary files also carry
// names nothing can tell from other files, so a program killed between writing and
// renaming left them behind for good.
//
// The temporary file is named after the target: its name, kZwischenTeil and 8 characters
// of 0-9 and a-z ("LetzteRoehre.dat.vxneu-k3x9q0ab"); it is locked while it is written.
// The copier names and locks its temporary file the same way, so resteEntfernen removes
// what a killed write or copy left, at the next start of a program.
#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace GanzeDatei {

inline constexpr char kZwischenTeil[] = ".vxneu-";

// Writes pfad through schreiber (which returns false when it cannot produce its bytes).
// True when the new file is in place; false with the old file unchanged, fehler (if
// given) the reason and fehlerNummer (if given) its errno (0 when none is known). A link is
// followed: the file it points to is replaced.
bool schreiben(const QString &pfad, const std::function<bool(QIODevice &)> &schreiber, QString *fehler = nullptr,
               int *fehlerNummer = nullptr);

// Copies the file von onto nach the same way: the bytes go into a temporary file beside
// nach (named and locked as the writer's, made for the owner only, then given von's rwx
// bits, never set-uid, set-gid or sticky), which is renamed over nach only once it is
// complete; an existing nach (or a link of that name, never its target)
// stays as it was until then. With verschieben, von is renamed onto nach when both lie on
// one file system, else copied so and then removed. True when nach is the new file; false
// with the old nach unchanged and fehler (if given) the reason.
bool kopieren(const QString &von, const QString &nach, bool verschieben = false, QString *fehler = nullptr);

// Appends bytes to the end of a file whole or not at all: under a lock on the file, only
// when the file still holds laenge bytes (what the caller last wrote or read; nobody
// changed it since). A write cut short (a full disk, a file size limit) is taken back, so
// the file ends where it ended before. True when every byte is in the file; false with the
// file as it was and fehler (if given) the reason. A row added to a list this way costs
// the row, not the list.
bool anhaengen(const QString &pfad, qint64 laenge, QByteArrayView bytes, QString *fehler = nullptr);

// A fresh name for the temporary file of a target (file name only); a target name too long
// to take the ending is cut first.
QString zwischenName(const QString &zielName);
// The name has the form of a temporary file of this writer.
bool istZwischenDatei(const QString &name);

// Removes the temporary files a killed write left in the folder (not below it): only
// names of this writer's form, only when their target is there (it is only ever replaced
// whole, so the leftover holds nothing that was saved; without the target the leftover
// stays, it may be the only copy of its data), never a file a write under way still holds
// and never a link. Returns how many were removed.
int resteEntfernen(const QString &ordner);

} // namespace GanzeDatei
