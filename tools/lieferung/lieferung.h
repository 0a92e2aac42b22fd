#pragma once
// The delivery: the installer program with a zip archive appended that holds the program
// folder and the delivery's "Setup.opt".
#include "setup/installer/setupopt.h"

#include <QString>

#include <functional>

// The delivery's option file: program name, proposed target, start program, the operator's
// tables and settings as the do-not-overwrite list, the delivered tables as the backup
// list, the file type of measured data and the database program as second shortcut. The
// settings the programs keep under a wildcard name (print forms, print jobs, labels) are
// listed by the names the delivered folder holds of them, wherever they lie in it.
SetupOptionen LieferungsOptionen(const QString &zielordner, const QString &geliefert = {});

// What a delivery is made from: the program folder the build laid out (its built
// programs are taken), the folder of the sample data the project ships (its files are
// taken, never the program folder's copies, which a run may have changed), the installer
// to put in front, and optionally a folder that receives the programs' debug info.
struct LieferQuellen {
    QString programmordner;
    QString datenordner;
    QString setup;
    QString debugordner;
};

// The folder of the sample data the project ships, as the build lays it out.
QString LieferDatenordner();

// A built program: an ELF executable or shared library (not a core file, not a script).
bool IstProgrammdatei(const QString &pfad);

// Lays out the delivered program folder in ziel: the built programs of the program folder
// (its top level), stripped, with their debug info in the debug folder when one is given;
// every file of the data folder (hidden entries and links left out); the empty
// measured-data folder. Nothing else of the program folder goes in: measurements,
// settings, logs and markers a run leaves there are its run-time state. The stock table
// goes in empty, with its header: the operator's stock is never mixed with sample records.
// melden hears each step. False with a reason when it cannot.
bool LieferumfangAnlegen(const LieferQuellen &q, const QString &ziel, const std::function<void(const QString &)> &melden,
                         QString *fehler);

// Lays out the delivered folder, packs it with the options as "Setup.opt", appends the
// archive to a stripped copy of the installer and writes it as ausgabe (executable).
// melden hears the progress. False with a reason when it cannot.
bool LieferungBauen(const LieferQuellen &q, const QString &ausgabe, const SetupOptionen &optionen,
                    const std::function<void(const QString &)> &melden, QString *fehler);

// The command line: lieferung <program folder> <output> [--setup FILE] [--ziel FOLDER]
// [--daten FOLDER] [--debug FOLDER]. Progress lines go to melden. 0 done, 1 failed, 2 usage.
int LieferungAusfuehren(const QStringList &argumente, QString *meldung,
                        const std::function<void(const QString &)> &melden = {});
