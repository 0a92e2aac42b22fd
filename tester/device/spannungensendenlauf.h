#pragma once
// The run of the voltage sending dialog, without widgets: the chosen rail with its
// commands, whether the anode is measured through the G3 card, the D/A value sent every
// 300 ms and the voltage it gives, the calibration points, the D/A offset of 12-bit cards,
// the calibration offsets the calibration assistant stores, and the tick with the dialog's
// over-current supervision. Its run is "TfrmSpannungenSenden" in the core's list of
// switching procedures; every check goes through the shared rule (Laufwache).
//
// The dialog is a view of it: the operator's clicks call its functions, and what changed
// comes back as signals, in the order the run reaches it. The calibration assistant works
// it through Spannungsgeber, the same functions the dialog's controls call.
#include "tester/device/spannungsgeber.h"
#include "tester/pruefverfahren/laufwache.h"

#include <QObject>
#include <QString>

class ProgrammTakt;

class SpannungenSendenLauf : public QObject, public Spannungsgeber {
    Q_OBJECT
public:
    explicit SpannungenSendenLauf(QObject *parent = nullptr);
    ~SpannungenSendenLauf() override;

    // ---- The run ------------------------------------------------------------------------
    // The dialog opens: the run begins (abort code 0), its tick starts, and after 300 ms
    // the chosen rail is switched. False when it was closed meanwhile.
    bool oeffnen();
    // The dialog closes: the run ends at once (its tick stops). True when the close
    // sequence (schliessen()) must follow.
    bool schliessenBeginnen();
    // The close sequence: calibration on, all off after the last tick, the G3 instrument
    // back to the G3 grid. The signal geschlossen() comes at its end, still inside it.
    void schliessen();
    // The tick: the changed D/A value sent, then the over-current supervision.
    void takt();
    // All off (63, 0); a value moved before it is not sent after it.
    void allesAus();
    // Waits ms for a step of an automatic search; false when the search must stop (closed,
    // or ended by the shared rule, then with everything off and the reason shown).
    bool suchWarten(int ms);

    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }
    // The 300 ms tick.
    ProgrammTakt *zeitgeber() const { return m_takt; }
    // Between oeffnen() and the close.
    bool aktiv() const { return m_aktiv; }

    // ---- State --------------------------------------------------------------------------
    int schiene() const { return m_wahl; }
    bool g3Messen() const { return m_g3Messen; }
    int wert() const { return m_wert; }
    // The largest D/A value of the chosen rail (255 or 4095).
    int daMaximum() const { return m_daMaximum; }
    // The voltage the present D/A value gives (V, with the rail's sign).
    double angezeigt() const { return m_angezeigt; }
    bool ueberstromAbschaltungAus() const { return m_ueberstromAus; }
    // The calibration points as the dialog shows them: D/A value and voltage.
    QString abgleichpunktDa(bool oben) const { return oben ? m_abHiDA : m_abLoDA; }

    // The operator's "Überstromabschaltung aus": logged in red when on.
    void ueberstromAbschaltungAusSetzen(bool aus);
    // The D/A value in force again (its voltage recomputed) and sent at the next tick,
    // also when it did not change.
    void wertNeuSenden();
    // "Offset speichern": the typed D/A offset of a 12-bit card stored and the rail
    // switched anew; a bad entry or one above the limit is refused with a message.
    void daOffsetEingeben(const QString &text);

    // ---- Spannungsgeber -----------------------------------------------------------------
    bool sendet() const override { return m_wache.laeuft(); }
    bool imTakt() const override { return m_wache.imTakt(); }
    void schieneWaehlen(int wahl, bool immer) override;
    void schieneNeuSchalten() override;
    void g3MessenSetzen(bool an, bool umschalten) override;
    // Clamped to 0..daMaximum(); nothing happens when the value stands there already.
    void wertSetzen(int wert) override;
    void wertEingeben(const QString &text) override;
    void abgleichpunktSetzen(bool oben) override;
    void daOffsetSpeichern() override;
    void kalibrierOffsetSpeichern(int zeile, double offset) override;
    QString spannungText() const override;
    QString abgleichpunktText(bool oben) const override;
    void ausblenden() override;
    bool einblenden() override;
    void taktFortsetzen() override;

signals:
    // The rail choice and the G3 measuring (the radio buttons and the tick box).
    void schieneGeaendert(int wahl);
    void g3MessenGeaendert(bool an);
    // The rail was switched: its maximum, sign, D/A range, offset and calibration points.
    void bereichGeaendert();
    // The D/A value or the voltage it gives changed.
    void wertGeaendert(int wert);
    // A line for the dialog's message field (empty: cleared).
    void meldung(const QString &text);
    // A value went out to the tester (the sent bytes).
    void gesendet();
    // A calibration offset was stored (the grids show the values anew).
    void kalibrierwerteGeaendert();
    // Out of sight for a procedure, or in sight again.
    void sichtbarGeaendert(bool sichtbar);
    // The supervision switched off: the dialog closes, then the calibration assistant.
    void fensterSchliessen();
    void abgleichassistentSchliessen();
    // The close sequence's switch-off is done (schliessen()).
    void geschlossen();

private:
    // The D/A value's voltage recomputed, marked for the next tick.
    void positionGeaendert();
    void g3InstrumentSetzen();
    void instrumenteAktivieren();
    // The sending has ended by a reason of the shared rule: all off, the reason shown.
    void sendenBeendet();
    // The saved offset in force: the rail anew at the position, the message for a second.
    void offsetGespeichert();

    Laufwache m_wache;
    ProgrammTakt *m_takt = nullptr;
    int m_wahl = 0; // kAnodeHi
    bool m_g3Messen = false;
    int m_wert = 0;
    int m_daMaximum = 255;
    double m_angezeigt = 0.0;
    bool m_ueberstromAus = false;
    QString m_abHiDA, m_abLoDA, m_abHi, m_abLo;
    bool m_aktiv = false;     // opened and not closed
    bool m_schliesst = false; // inside the close sequence
    int m_wahlLauf = 0;       // counts the rail choices, so a later one takes over
    bool m_ausgeblendet = false;            // out of sight for a procedure (ausblenden)
    bool m_ausgeblendetGeschlossen = false; // closed meanwhile: einblenden leaves it closed
};
