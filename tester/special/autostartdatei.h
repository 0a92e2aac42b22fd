#pragma once
// The autostart file of the warm-up wait ("AutoStartOptionen.dat" and every "*.apf"
// preset): ten tagged values, the three autostart choices, four texts as typed and the
// three choices of the longest waiting time.
#include <QString>

class QIODevice;

struct AutostartWerte {
    bool keinAutostart = false;       // chkKeinAutostart
    bool autostart = true;            // chkAutostart: steady anode current
    bool nachZeit = false;            // chkAutoNachZeit: fixed time
    QString hysterese = QStringLiteral("900000,0000"); // edtKarrenz (mA)
    QString konstantZeit = QStringLiteral("5");        // edtKarrenzZeit (s)
    QString autoZeit = QStringLiteral("60");           // edtAutoZeit: first measurement (s)
    QString autoZeit23 = QStringLiteral("60");         // edtAutoZeit23: following measurements (s)
    bool max300 = true;               // rbnMaxWarteS300
    bool max900 = false;
    bool max3600 = false;
};

// Reads the ten values in file order. What the file does not hold reads as off or empty;
// without the three maximum-time values (an older or shorter file) 300 s is chosen.
void AutostartLesen(QIODevice &datei, AutostartWerte &w);
void AutostartSchreiben(QIODevice &datei, const AutostartWerte &w);
