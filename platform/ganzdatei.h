#pragma once
// Files written whole or not at all. Every file the programs save goes through here: the
// bytes go into a temporary file beside the target, which replaces the target only once
// every byte has reached the disk. On a full disk, a file size limit or any other write
// error the temporary file is dropped and the old file stays as it was.
//
// QSaveFile alone is not enough: its commit() reports success when the last flush of its
// buffer failed (for instance with ENOSPC) or when a large write was cut short, and then
// renames the cut-off temporary file over the old one.
#include <QString>

#include <functional>

class QIODevice;

namespace GanzeDatei {

// Writes pfad through schreiber (which returns false when it cannot produce its bytes).
// True when the new file is in place; false with the old file unchanged, fehler (if
// given) the reason.
bool schreiben(const QString &pfad, const std::function<bool(QIODevice &)> &schreiber, QString *fehler = nullptr);

// Copies the file von onto nach the same way: the bytes go into a temporary file beside
// nach (with von's rwx bits, never set-uid, set-gid or sticky), which is renamed over nach
// only once it is complete; an existing nach (or a link of that name, never its target)
// stays as it was until then. With verschieben, von is renamed onto nach when both lie on
// one file system, else copied so and then removed. True when nach is the new file; false
// with the old nach unchanged and fehler (if given) the reason.
bool kopieren(const QString &von, const QString &nach, bool verschieben = false, QString *fehler = nullptr);

} // namespace GanzeDatei
