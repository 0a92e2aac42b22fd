#pragma once
// The delivery: the installer program with a zip archive appended that holds the program
// folder and the delivery's "Setup.opt".
#include "setup/installer/setupopt.h"

#include <QString>

// The delivery's option file: program name, proposed target, start program, the operator's
// tables and settings as the do-not-overwrite list, the delivered tables as the backup
// list, the file type of measured data and the database program as second shortcut. The
// settings the programs keep under a wildcard name (print forms, print jobs, labels) are
// listed by the names the program folder delivers of them, wherever they lie in it.
SetupOptionen LieferungsOptionen(const QString &zielordner, const QString &programmordner = {});

// Packs programmordner (hidden entries and links left out) with the options as
// "Setup.opt", appends the archive to a copy of setup and writes it as ausgabe
// (executable). The stock table goes in empty, with its header: the operator's stock is
// never mixed with sample records. False with a reason when it cannot.
bool LieferungBauen(const QString &programmordner, const QString &setup, const QString &ausgabe,
                    const SetupOptionen &optionen, QString *fehler);

// The command line: lieferung <program folder> <output> [--setup FILE] [--ziel FOLDER].
// 0 done, 1 failed, 2 usage.
int LieferungAusfuehren(const QStringList &argumente, QString *meldung);
