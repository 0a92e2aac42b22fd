#pragma once
// The query form's work on the query definition of the dBASE engine (dbase(),
// common/dbase_abfrage.h) that needs no window: loading a query file for the table that
// is open, and the texts the form copies into the definition.
#include <QString>

enum class AbfrageGeladen {
    Ja,            // the definition holds the file's query
    AndereTabelle, // the file belongs to another table: the definition is unchanged
    NichtLesbar,   // the file cannot be opened: the definition is unchanged
};

// Reads a query file for the table open in engine instance 1.
AbfrageGeladen AbfrageDateiLaden(const QString &pfad);

// The definition's texts as the form gives them: slots 1 to 27 (index 0 unused) cut to
// 19 characters, the two descriptions cut to 80; slot 0 stays as it is.
void AbfrageTexteSetzen(const QString (&texte)[28], const QString &beschreibung1, const QString &beschreibung2);

// The query file name a save dialog gave: at most 254 characters, ".dba" added when the
// name has no extension.
QString AbfrageDateiname(const QString &gewaehlt);
