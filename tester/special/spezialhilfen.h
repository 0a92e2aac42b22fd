#pragma once
// Small steps the special-test windows share.
#include <QString>

class PruefUmgebung;
class QLabel;

// One step of a status line's blink between red and maroon; true when it shows maroon now.
bool StatusBlinken(QLabel *status);

// The operator's note in the main window's tube remark: the text after "I:" (empty when
// the remark holds none or nothing follows it).
QString InfoAusBemerkung();

// The main window's side of the procedures (its log, grids and switching); null while
// there is no main window.
PruefUmgebung *HauptUmgebung();
