#pragma once
// Prints a print form as one page of a tube protocol on the program-wide printer
// component: every object row with the current tube's data, then the page header (tube
// name and protocol title), the logo and the footer. The caller begins and ends the
// document and its pages.
#include <QString>

class Druckformular;

// The page of the form; the program-wide current system and curve kind keep what the
// curve objects set.
void FormularDruckenExecute(const Druckformular &formular);
// One page of a print job: the form file is loaded and printed; a file that cannot be
// loaded whole leaves the page empty (and is reported by the load). False then.
bool DruckformularSeiteDrucken(const QString &pfad);
