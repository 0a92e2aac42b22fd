#pragma once
// The installer's temporary folders: private folders (rights 0700) of this run, and their
// removal, which deletes nothing but a folder this run made and never follows a link.
#include <QString>

// Makes a new private folder in the system's temporary folder whose name begins with
// vorsilbe and records it as this run's own; empty when it cannot.
QString PrivatenOrdnerAnlegen(const QString &vorsilbe);

// Removes a folder of this run with everything in it. Links inside are removed as links;
// a path that is no folder of this run (or was replaced by a link or another folder
// meanwhile) is refused: nothing is deleted and the result is false. Without the
// permanent flag the folder goes to the trash.
bool OrdnerLoeschen(const QString &pfad, bool endgueltig);
