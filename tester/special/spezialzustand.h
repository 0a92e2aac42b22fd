#pragma once
// Program-wide state of the special windows: the warm-up wait's times and counters. One
// instance per run; tests reset it. The seconds of the current wait are the regulation's
// warm-up counter (regelung().aufwaermSekunden), which the heater regulation reads.
struct SpezialZustand {
    int maxWartezeit = 300;            // s: 300, 900 or 3600
    int warteTicks = 0;                // 100-ms ticks within the current second, 0..9
    int autostartFesteZeit = 0;        // s, at least 5 once in force
    int autostartKonstantZeit = 0;     // s, at least 3 once in force
    unsigned char regenerierenErstaufruf = 0;  // the regeneration window was just opened by its launcher
    // Manual mode: the batch run's request to apply its manual-step options, and the heater
    // voltage (V, the edit's value) and measured heater current (mA) when the last run stopped,
    // which the identification wizard reads after its heater search.
    unsigned char manuellAnforderung = 0;
    // The batch run's request to bring the time course to the front (and start it when its
    // job says so).
    unsigned char zeitverlaufAnforderung = 0;
    double manuellHeizspannung = 0.0;
    double manuellHeizstrom = 0.0;
    // The endless-batch prompt: automatic detection in force, and its ticks (0..16).
    unsigned char stapelAutoErkennung = 0;
    int erkennungsZaehler = 0;
};

SpezialZustand &spezialZustand();
void spezialZustandZuruecksetzen();
