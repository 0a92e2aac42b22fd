#pragma once
// The user's private temporary folder for the pictures the programs write only to read
// them back at once (window captures, pictures shown, barcode bitmaps): "valdrix-<uid>" in
// the runtime folder ($XDG_RUNTIME_DIR) or else the system's temporary folder, made with
// mode 0700. A folder of that name that is not safely ours (another owner, a link, open to
// others) is never used: a fresh private folder is made for the run instead.
#include <QString>

// The folder (native, no trailing separator); empty only when none can be made.
QString PrivaterTempOrdner();
// A file of that folder.
QString PrivateTempDatei(const QString &name);
// Puts the folder elsewhere (tests use their own temporary folder); an empty path returns
// to the default.
void PrivaterTempOrdnerSetzen(const QString &ordner);
