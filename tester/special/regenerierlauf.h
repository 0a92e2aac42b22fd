#pragma once
// The run of a regeneration, without widgets: the stages of a stage table one after the
// other on the tester (socket wiring, the stage voltages, the "wenn Ia>" actions, the
// current limiting of the anode, heater and grid), the three supplies the window shows as
// sliders (heater, anode, G1 on the G2 card) with their ranges, and the end with
// everything off. Every check goes through the shared rule (Laufwache, which names the run
// "TfrmRegenerieren" in the core's list of switching procedures); it switches through the
// core's actions. What the operator sees comes out as signals, in the order the run
// reaches it: the window connects them to its labels, chart, grid and sliders, and starts,
// stops and steps the run through its buttons and keys.
#include "tester/pruefverfahren/laufwache.h"

#include <QObject>
#include <QString>

class ProgrammTakt;
class StringGrid;

class RegenerierLauf : public QObject {
    Q_OBJECT
public:
    // The three supplies, as the window's sliders H, A and G1.
    enum Kanal { kSchieberH = 0, kSchieberA = 1, kSchieberG1 = 2 };
    // Where the cathode current went since its last shown value.
    enum class Tendenz { Gleich, Steigt, Faellt };

    // tabelle is the stage table (rows 1..20, the columns of Regenerierung::Spalte); the
    // run reads each stage's cells when the stage begins, so edits before that count.
    explicit RegenerierLauf(StringGrid &tabelle, QObject *parent = nullptr);
    ~RegenerierLauf() override;

    // A line in the main window's log (red for an error).
    static void logZeile(const QString &zeile, bool fehler = false);

    // ---- Run ----------------------------------------------------------------------------
    // The whole run: vorbereiten(), then laufen().
    void starten();
    // Before a run: the display timer and the stage marks from the table.
    void vorbereiten();
    // The run itself; returns when it has ended (the tester switched off, 63 sent).
    void laufen();
    // The operator's stop (also every end): timers off, all off twice, the stage ends.
    void stoppen();
    // "+30 s": the current stage runs 30 s longer (its "Zeit [s]" cell and the later
    // stage marks follow). False when no stage runs.
    bool stufeVerlaengern();
    // "nächste Stufe": the current stage ends at the next pass.
    void stufeVor();
    // The timers' ticks.
    void sekundenTakt();
    void anzeigeTakt();
    void sendeTakt();
    void strombegrenzungsTakt();

    // The run loop ends after a pass in which this is cleared.
    bool laeuft() const { return m_laeuft; }
    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }
    // The cell of the current stage (empty when no stage runs).
    QString stufenzelle(int spalte) const;
    // True while the run writes a cell of the table (the window does not recompute then).
    bool schreibtTabelle() const { return m_schreibt; }

    ProgrammTakt *tmrRegenerierSekunden = nullptr;
    ProgrammTakt *tmrRegenerierAnzeige = nullptr;
    ProgrammTakt *tmrSenden = nullptr;
    ProgrammTakt *tmrStrombegrenzung = nullptr;

    // ---- Supplies -------------------------------------------------------------------------
    // Slider position 0..255 and the voltage text shown beside it.
    int position(Kanal k) const { return m_position[k]; }
    QString text(Kanal k) const { return m_text[k]; }
    // A slider moved to position (clamped to 0..255): the voltage goes into the tube data
    // and waits for the sending tick. Nothing happens when it stands there already.
    void schieben(Kanal k, int position);
    // One step up (richtung > 0) or down, within 0..255.
    void schritt(Kanal k, int richtung);
    // The value of the slider goes out again at the next sending tick, also unchanged.
    void erneutSenden(Kanal k);
    // Heater range (high or low) and anode range (raised or not): the slider goes to 0.
    bool heizungHoch() const { return m_heizungHoch; }
    bool anodeErhoeht() const { return m_anodeErhoeht; }
    void heizbereichWaehlen(bool hoch);
    void anodenbereichWaehlen(bool erhoeht);
    // "H nachr.": the heater voltage is regulated while the stage runs.
    bool nachregeln() const { return m_nachregeln; }
    void nachregelnSetzen(bool an);
    // The sliders to the voltages of the current stage (ranges included).
    void spannungenUebernehmen();
    // The sliders at 0 with "0" beside them, heater regulation offered but off (the
    // window's first activation).
    void grundstellung();

signals:
    // The status line under the chart.
    void meldung(const QString &text);
    // The seconds since the start.
    void gesamtzeit(int sekunden);
    // The stage table's row of the stage that begins.
    void stufeGewaehlt(int stufe);
    // The stage's values are taken over and its timers run.
    void stufeBegonnen(int stufe);
    // The chart is cleared for a run.
    void chartVorbereiten();
    // The limits of stage 1 as the hidden limit fields hold them (anode, grid; mA).
    void grenzenGesetzt(const QString &anode, const QString &gitter);
    // A point of the anode-current chart (s, mA).
    void chartPunkt(double sekunde, double ia);
    // A slider's position or text changed.
    void schieberGeaendert(int kanal);
    // A range changed.
    void bereichGeaendert();
    // "H nachr." shows on or off.
    void nachregelnGeaendert(bool an);
    // The cathode current display: a new value and its direction, or (Gleich) the arrow
    // back to rest with the value as it was.
    void kathodenstrom(double ik, RegenerierLauf::Tendenz tendenz);
    // The run was stopped: start and range buttons free again, the arrow hidden.
    void gestoppt();

private:
    // The change of a slider: tube data, shown text, what the sending tick sends.
    void aenderung(Kanal k);
    void g1Beschalten(int pin, const QString &gitter, int text0, int textG, int textOffen, bool offenSenden);
    void zelleLeeren(int spalte, int stufe);
    // Takes over stage s (s > 1) when its time is up.
    void stufeBeginnen(int s);

    StringGrid &m_tabelle;
    Laufwache m_wache;
    bool m_laeuft = false;
    bool m_schreibt = false;
    int m_system = 1;                // the tube system the socket is wired for
    int m_g1Pin = 0;                 // socket pin of the control grid found at the start
    double m_bedingungIa = 0.0;
    QString m_bedingungDann;

    int m_position[3] = {0, 0, 0};
    QString m_text[3] = {QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")};
    bool m_heizungHoch = false;
    bool m_anodeErhoeht = false;
    bool m_nachregeln = true;
};
