#pragma once
// Qt's own texts (the buttons of message boxes, the file, colour, font and printer dialogs)
// in the program's language: Qt's translation catalogue of that language, from Qt's
// translations folder, installed on the application.
#include <QString>

namespace QtUebersetzung {

// Installs the catalogue of the language ("de", "fr", "it"; in place of one installed
// before). An empty code, or "en", leaves Qt's own English texts. False when the language
// has no catalogue in the folder (Qt's English texts stay).
bool laden(const QString &sprache);
// The language installed now ("" for Qt's English).
QString sprache();
// Where the catalogues are looked for (Qt's translations folder unless a test set one).
QString ordner();
void ordnerSetzen(const QString &ordner);

} // namespace QtUebersetzung
