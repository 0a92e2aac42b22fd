#pragma once
// Creation of every window of the tester program, one instance each, in the fixed order
// of the start; the windows stay until the program ends and are reached by their name
// (common/fensterregister.h). A window class whose window is not built yet is created as
// an empty window with its class name, so the order and the language loader hold already.
#include "common/fensterregister.h"

// Makes the window of one class. The built windows register theirs here (see
// fenstererzeugung.cpp); every other class gets a LeeresFenster.
FensterFabrik FensterFabrikFuer(const QString &klasse);

// Creates all windows of FensterReihenfolge() in order; the start-up picture (may be
// null) shows the progress of the windows that set one. Returns the class names in the
// order they were created.
QStringList FensterAlleErzeugen(TfrmValdrix_Splash *splash);
