#pragma once
// What the glow-stabiliser and the Z-diode tester share: their presets group with the
// series-resistor choice, the result table (UBetrieb, Ustab, Istab; 200 points), the
// buttons and status line, and the main-window steps both runs take: the G3 meter as a
// 0-600 V voltmeter, the clearing before a run, the wiring of the tube's pins by the
// pin-rail table, the abort check after every wait, and the drawing of the recorded
// curve into the main window's first output chart.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

#include <functional>

class GridWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class GlimmFenster : public QDialog {
    Q_OBJECT
public:
    explicit GlimmFenster(QWidget *parent = nullptr);

    // Every showing runs the activation; every close (close box, Esc, close()) the close.
    virtual void FormActivate() = 0;
    virtual void FormClose() = 0;
    void done(int ergebnis) override;

    void btnAbbrechenClick();
    void btnZwischenablageClick();
    // Point of the row counter: UBetrieb = measured Ua, Istab, and Ustab as the run measures it.
    void MesswerteInTabelle(double ustab);

    QComboBox *cboVorwiderstand = nullptr;
    QLineEdit *edterrechneterVorwiderstand = nullptr;
    QLineEdit *edtWattVorwiderstand = nullptr;
    QLineEdit *edtMaxAnzahlMessungen = nullptr;
    GridWidget *grdMesswerte = nullptr;
    QPushButton *btnMessen = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnZwischenablage = nullptr;
    QLabel *labStatusBar = nullptr;

    // Values of the run that outlive it.
    double r = 0.0;        // series resistor in use (Ohm)
    double rBerechnet = 0.0;
    double leistung = 0.0; // W
    double istab = 0.0;    // mA, the last point
    int zeile = 0;         // row counter of the table
    bool stopp = false;    // stop request
    bool stoppMelden = false; // a stop seen in a wait is logged

    // The measuring run under the shared rule.
    const Laufwache &wache() const { return m_wache; }
    bool laeuft() const { return m_wache.laeuft(); }

    // The resistors of the choice; its text as a number.
    double vorwiderstandText() const;

    // Main window: G3 meter as "Ustab" 0..600 V (card version 6 and more) and back.
    static void g3MessgeraetStab(const QString &titel = QStringLiteral("Ustab"));
    static void g3MessgeraetZurueck();
    // The steps before a run: log page, curves, log, memos, result grid, remarks cleared.
    static void hauptfensterLeeren();
    // True when the run must end by the shared rule (abort code, the tester's reports, the
    // link, the program's end); the reason is logged.
    bool abbruch();
    // Waits ms, then true when the run must end: the stop request (closing the window, the
    // dialog's abort; logged as "abort manual" where stopMelden is set) or the abort code.
    bool warten(int ms);
    // The pins 1..8 of system 1 by the pin-rail table; wert maps a rail to its relay value;
    // the texts are the message numbers of the log line (pin, on rail, laid); schienenZahl
    // maps the rail to the number the log shows (its name is that of the rail itself).
    static void pinsVerdrahten(const std::function<int(int)> &wert, int tPin, int tSchiene, int tGelegt,
                               const std::function<int(int)> &schienenZahl);
    // The A curve of system 1, curve 1 into the main window's first output chart (title
    // "UA-Kennlinie", axis 0 .. 1.1 x uMax; currents cut to whole numbers when ganzzahlig);
    // the curve selection becomes kind 1, system 1, curve 1.
    static void kurveZeichnen(double uMax, bool ganzzahlig);

protected:
    void showEvent(QShowEvent *e) override;
    // The controls, built at the first show (the derived window's own follow).
    void grundBauen();
    // The creation convention with the table's fonts following the screen height H : 768.
    void konvention(const QString &traceName);
    bool offen = false; // shown and not closed since
    // The dialog's layout: a presets group to fill (its grid layout), the results group.
    QGridLayout *vorgaben = nullptr;
    QVBoxLayout *ergebnisse = nullptr;
    QVBoxLayout *haupt = nullptr;
    // The heading and the read-only hint memo above the groups.
    void kopf(const QString &titel, const QString &hinweis, int hoehe);
    void tabelleLeeren();
    // The run begins (abort code 0) and ends; an end by an error shows its reason.
    void laufBeginnen();
    void laufBeenden();
    Laufwache m_wache;
    // An edit of the presets group with its label in row zeile.
    QLineEdit *vorgabeEdit(const char *name, const QString &label, const QString &einheit, int zeile,
                           const QString &start, bool nurLesen = false);
    // The rows from zeile on that both presets groups share: series resistor with its
    // computed value and power, the most measurements and the red warning.
    void vorwiderstandZeilen(int zeile, const QString &maxAnzahl);
    // The presets' edits recompute on every change, the resistor's text its power, and
    // "Messung starten" runs the measurement; then the window's size and convention.
    void fensterAbschliessen(std::initializer_list<QLineEdit *> vorgaben, const std::function<void()> &vorgabenRechnen,
                             const std::function<void()> &vorwiderstandGeaendert, const std::function<void()> &messen,
                             int breite, int hoehe, const QString &traceName);
    // The computed resistor, the resistor in use (its text in the choice) and its power.
    void vorwiderstandZeigen(double berechnet, double gewaehlt, double watt);
    void leistungZeigen(double watt);
    // A 16-bit anode card steps by its resolution: without one the run cannot start (the
    // log and the status line say so). True then.
    bool anodenAufloesungFehlt();
    // The wiring starts from nothing: abort code 0, the log line, all pins off; true when
    // the run must end in the wait after it.
    bool verdrahtungBeginnen(int meldung);
    // The end of a run, whichever way it ended: measured data present, the run's end, the
    // anode and its raise released, all off and the relays' wait.
    void messungAbschliessen();
};
