#pragma once
// The delivery: the installer program with a zip archive appended that holds the program
// folder and the delivery's "Setup.opt".
#include "setup/installer/setupopt.h"

#include <QString>

// The delivery's option file: program name, proposed target, start program, the operator's
// tables and settings as the do-not-overwrite list, the delivered tables as the backup
// list, the file type of measured data and the database program as second shortcut.
SetupOptionen LieferungsOptionen(const QString &zielordner);

// Packs programmordner (hidden entries and links left out) with the options as
// "Setup.opt", appends the archive to a copy of setup and writes it as ausgabe
// (executable). False with a reason when it cannot.
bool LieferungBauen(const QString &programmordner, const QString &setup, const QString &ausgabe,
                    const SetupOptionen &optionen, QString *fehler);

// The command line: lieferung <program folder> <output> [--setup FILE] [--ziel FOLDER].
// 0 done, 1 failed, 2 usage.
int LieferungAusfuehren(const QStringList &argumente, QString *meldung);
