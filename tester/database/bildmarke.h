#pragma once
// The database program's picture marker in its lists: a column with code 999 shows a
// bullet when the tube of the row's record has a photo in "tubepictures" below the
// program folder, and nothing otherwise.
#include <QString>

class ListenGrid;

// The bullet, character 0x95 of Windows-1252.
QString Roehrenbildmarke();

// True when a photo of the tube in field 0 of the current record of engine instance 1
// exists: the name with every "/" as "-", as "_", the first form with every blank as "_",
// and (when it holds a blank) its part before the first blank, each with ".jpg". Always
// false while the program found no "tubepictures" folder at start.
bool RoehrenbildVorhanden();

// The page fill and the column text of the database program's lists: as the shared
// editions, with the picture marker in columns with code 999.
int dbase_gridseitefuellenDB(ListenGrid &grid);
QString dbase_verknuepfungholenDB(int spalte, ListenGrid &grid);
// The text of a code-999 column for the current record (the marker or nothing).
QString RoehrenbildSpalte();
