#pragma once
// The windows of the database program: created once each, in the fixed order of the
// program start, through the table of built windows in dbfenster.cpp (a class not in the
// table becomes an empty window). They are reached like the tester program's windows,
// by class name through FensterVon (common/fensterregister.h).
#include <QStringList>

// The 32 window classes in the order they are created (the main window first).
const QStringList &DBFensterReihenfolge();
// Creates them all; returns the class names in the order created.
QStringList DBFensterAlleErzeugen();
// True when the class has a built window in the database program's table.
bool DBFensterGebaut(const QString &klasse);
