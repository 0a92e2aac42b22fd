#pragma once
// Announces measured values as the receive handler stores them, so that a display or a
// procedure need not poll the link state for them.
#include <QObject>

class Messwertmelder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A channel's value (Protokoll::Kanal) has been converted and stored in the link state;
    // verbindung() holds it when this arrives. The receiver runs inside the receive
    // handler, which may run inside an echo wait: it must not send and must not wait.
    void messwertEingegangen(int kanal);
    // The values of one read of the port are stored (sent once per read that held any).
    void messwerteGeaendert();
};

// The one announcer of the program.
Messwertmelder &messwertmelder();
