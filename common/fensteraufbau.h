#pragma once
// A window's widget tree built at its first show instead of in its constructor.
//
// Every window object exists from the start, in the start-up's order and under its class
// name; only the building of its controls may wait. A window hands its build step (what
// its constructor did after its base classes) to FensterAufbauen. While the program's
// start-up creates its windows (a FensterAufbauVerschieben object lives), the step waits:
// it runs at the window's first show (its polish, before Qt sizes the window) or at the
// first access through FensterBereit, whichever comes first. At any other time (a test
// that creates a window, the database program, the creation trace switched on) the step
// runs at once, inside the constructor, as before. A base class and its derived class may
// each hand over a step: they run in the order they were handed over.
//
// Whatever the start-up applies to a window that is not built yet (the language file's
// records, the placement) is handed to NachAufbau: it runs right after the build step, in
// the order it was handed over, or at once when the window is built already.
#include <functional>

class QWidget;

void FensterAufbauen(QWidget *fenster, std::function<void()> aufbau);

// Builds the window when its build step still waits; returns the window. Every access to
// a window's controls from outside the window goes through this (FensterVon does).
QWidget *FensterBereit(QWidget *fenster);

// False while the window's build step waits.
bool FensterAufgebaut(const QWidget *fenster);

void NachAufbau(QWidget *fenster, std::function<void()> schritt);

// While one lives, windows created keep their build step for later.
class FensterAufbauVerschieben {
public:
    FensterAufbauVerschieben();
    ~FensterAufbauVerschieben();
    FensterAufbauVerschieben(const FensterAufbauVerschieben &) = delete;
    FensterAufbauVerschieben &operator=(const FensterAufbauVerschieben &) = delete;
};
