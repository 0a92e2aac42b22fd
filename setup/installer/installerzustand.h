#pragma once
// Program-wide state of the installer: the temporary folders, the values of "Setup.opt"
// and the folders and stamp of the installation run.
#include <QString>
#include <QStringList>

#include <sys/types.h>

struct InstallerZustand {
    QString Entpackordner;           // the archive is unpacked here (empty: not unpacked)
    QString Zipordner;               // holds the copy of the installer's own file
    bool SetupOptionenGelesen = false;
    QString Startprogramm;           // value 4, relative to the target folder
    QString DateitypErweiterung;     // value 11; empty: no file type
    QString DateitypName;            // value 12
    QString DateitypIcon;            // value 13, relative to the target folder
    QString ZweitesProgramm;         // value 14; empty: no second shortcut
    QString ZweitesProgrammName;     // value 15

    QString Quellordner;             // source of the installation, ending in "/"
    QString Installationsordner;     // the target, ending in "/"
    QString Sicherungsstempel;       // "18.06.2021, 14_03_22"

    // The private folders this run made: the only ones OrdnerLoeschen removes.
    struct EigenerOrdner {
        QString pfad;
        dev_t geraet = 0;
        ino_t inode = 0;
    };
    QList<EigenerOrdner> eigeneOrdner;
};

InstallerZustand &installer();
// Back to the start values (the folders made so far are forgotten, not removed).
void installerZuruecksetzen();
