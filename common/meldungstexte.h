#pragma once
// The numbered message texts every program uses for what it tells the operator.
// Entry n is "message text n"; the language file may replace any entry.
#include <QString>

constexpr int kMeldungstexteAnzahl = 1200;

// The text of entry n (empty for numbers outside the table).
QString Meldungstext(int n);
// Sets entry n (the language loader's write); numbers outside the table are ignored.
void MeldungstextSetzen(int n, const QString &text);
// Fills the built-in German defaults.
void StandardTexteSetzen();
