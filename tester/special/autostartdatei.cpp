/*
 * Reads and writes the ten autostart values in one fixed order, so both functions must keep the
 * same sequence and the same kind of value at each position.
 */
#include "tester/special/autostartdatei.h"

#include "common/tagdatei.h"

void AutostartLesen(QIODevice &datei, AutostartWerte &w)
{
    w.keinAutostart = IntLaden(datei) != 0;
    w.autostart = IntLaden(datei) != 0;
    w.nachZeit = IntLaden(datei) != 0;
    w.hysterese = TextLaden(datei);
    w.konstantZeit = TextLaden(datei);
    w.autoZeit = TextLaden(datei);
    w.autoZeit23 = TextLaden(datei);
    w.max300 = IntLaden(datei) != 0;
    w.max900 = IntLaden(datei) != 0;
    w.max3600 = IntLaden(datei) != 0;
    // Checked once after the last read: a non-zero status replaces all three choices, whatever was
    // read for them, so that exactly one is on.
    if (Lesestatus() != 0) {
        w.max300 = true;
        w.max900 = false;
        w.max3600 = false;
    }
}

void AutostartSchreiben(QIODevice &datei, const AutostartWerte &w)
{
    BoolSpeichern(w.keinAutostart ? 1 : 0, datei);
    BoolSpeichern(w.autostart ? 1 : 0, datei);
    BoolSpeichern(w.nachZeit ? 1 : 0, datei);
    TextSpeichern(w.hysterese, datei);
    TextSpeichern(w.konstantZeit, datei);
    TextSpeichern(w.autoZeit, datei);
    TextSpeichern(w.autoZeit23, datei);
    BoolSpeichern(w.max300 ? 1 : 0, datei);
    BoolSpeichern(w.max900 ? 1 : 0, datei);
    BoolSpeichern(w.max3600 ? 1 : 0, datei);
}
