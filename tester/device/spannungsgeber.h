#pragma once
// What the voltage sending run does for a procedure that works with it (the calibration
// assistant): the rail choice, the D/A value it sends every tick, the calibration points,
// the D/A offset and the calibration values, its run and its dialog's showing. The
// dialog's own controls call the same functions, so a step of the procedure and a click of
// the operator do the same thing.
#include <QString>

class Spannungsgeber {
public:
    // Its sending run is on (it ends with the dialog's close or a reason of the shared rule).
    virtual bool sendet() const = 0;
    // Inside one of its ticks (a send waiting for its echo).
    virtual bool imTakt() const = 0;

    // Chooses a rail (SchienenIndex) and switches it as the operator's choice does: all off
    // first, then the rail anew. An unchanged choice is switched again only with `immer`.
    virtual void schieneWaehlen(int wahl, bool immer) = 0;
    // The chosen rail switched anew (all off first).
    virtual void schieneNeuSchalten() = 0;
    // Measures the anode voltage through the G3 card or not; a change switches the rail
    // anew (`umschalten`) or takes effect at the next choice.
    virtual void g3MessenSetzen(bool an, bool umschalten) = 0;
    // The D/A value sent at the next tick.
    virtual void wertSetzen(int wert) = 0;
    // A typed D/A value: the whole part of the text; above the rail's maximum it is
    // refused with a message and the maximum is taken.
    virtual void wertEingeben(const QString &text) = 0;
    // The D/A value of the upper or lower calibration point.
    virtual void abgleichpunktSetzen(bool oben) = 0;
    // Stores the present D/A value as the card's D/A offset (12-bit cards).
    virtual void daOffsetSpeichern() = 0;
    // Stores an offset in a row of the lower calibration grid and writes the calibration
    // values' file.
    virtual void kalibrierOffsetSpeichern(int zeile, double offset) = 0;

    // The voltage the present D/A value gives, as the dialog shows it.
    virtual QString spannungText() const = 0;
    // The voltage of the upper or lower calibration point, as the dialog shows it.
    virtual QString abgleichpunktText(bool oben) const = 0;

    // Its D/A value to 0, sent, then out of sight with its tick stopped; a modal session of
    // it goes on.
    virtual void ausblenden() = 0;
    // In sight again unless it was closed since ausblenden began (then false).
    virtual bool einblenden() = 0;
    // Its tick runs again (after einblenden).
    virtual void taktFortsetzen() = 0;

protected:
    ~Spannungsgeber() = default;
};
