#pragma once
// The message log as a service: the core and every subsystem write their lines through
// this interface; the main window shows them and registers itself at start. Without a
// registered log (no main window yet, or none in a test) the lines go nowhere.
#include "tester/core/meldungsstil.h"

#include <QString>

#include <functional>

class MeldungsLog {
public:
    virtual ~MeldungsLog() = default;
    // Appends one line in the style in force.
    virtual void Meldung(const QString &zeile) = 0;
    // Sets the style of the lines that follow.
    virtual void MeldungStil(MeldungStilArt art) = 0;

    void MeldungStilUeberschrift() { MeldungStil(MeldungStilArt::Ueberschrift); }
    void MeldungStilNormal() { MeldungStil(MeldungStilArt::Normal); }
    void MeldungStilFehler() { MeldungStil(MeldungStilArt::Fehler); }
    void MeldungStilErfolg() { MeldungStil(MeldungStilArt::Erfolg); }
};

// The log lines go to: asked at every call, so it follows the main window as it comes
// and goes. An empty function removes it.
void MeldungsLogAnmelden(std::function<MeldungsLog *()> quelle);
// The log in force; null when none is registered or the main window does not exist.
MeldungsLog *meldungsLog();
