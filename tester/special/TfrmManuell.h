#pragma once
// Manual mode: the operator drives heater, anode, G1, G2 and G3 of one system by hand.
// "Start" wires the socket and switches the supplies on in a fixed order after a short
// test between anode and G2; while the voltages are on, the 300-ms timer drives the run
// (ManuellLauf: it sends every changed value, sends a value again when the tester does not
// seem to hold it, stops on an abort or over-current and runs the G1 search). "Stop" writes
// the result lines and the run switches everything off. The magic-eye test and the sound test run inside a run. The
// identification wizard uses the window in tube-finder mode (current system 9).
#include "tester/special/manuell.h"
#include "tester/special/manuellfenster.h"

class QCheckBox;
class QTabWidget;
struct InstrumentenNamen;
class StringGrid;

class TfrmManuell : public ManuellFensterBasis<5> {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmManuell(QWidget *parent = nullptr);

    // Handlers (the window's signals reach them; the calibration assistant and tests call
    // them directly).
    void FormActivate() override;
    void FormClose() override;
    void btnStartClick() override;
    void btnStopClick() override;
    void btnSystemAClick() override;
    void btnSystemBClick() override;
    void btnSystemCClick() override;
    void edtChange(int kanal);
    void btnHeizPresetClick(double volt);
    void rbnG2hiClick();
    void rbnG2loClick();
    void rbnG3hiClick();
    void rbnG3loClick();
    void btnVakumWiderstandClick();
    void btnTestClick();
    void chkUeberspannungerkennenClick();
    void chkPentodeMinusClick();
    void btnInfoClick();
    void Timer1Timer() override;
    void Timer200Timer() override;
    void DatenUebernehmenExecute() override;
    void btnTestMagAugeClick();
    void btnRelSoundtestClick();

    // The run's start: the socket wired, the supplies on in their order (what "Start" does).
    void starten();
    // The run's start options (the boxes show them): the heater's soft start and the
    // over-voltage detection with its switch-off.
    void softstartSetzen(bool an);
    void ueberspannungErkennenSetzen(bool an);

    // Manual mode for the identification wizard's heater search: the heater alone, with the
    // candidates' heater data (from row 1: voltage, current, count) and the pins' roles
    // (pins 1 to 10), captioned as the search; heizungsSucheBeenden shows the rest again.
    void heizungsSucheEinrichten(const StringGrid &heizdaten, const QStringList &pinRollen);
    void heizungsSucheBeenden();

    // The supplies' captions from the rail names of the loaded tube (shown once the
    // controls are built).
    void elektrodenBeschriften(const InstrumentenNamen &namen);

    // Controls, named as the language files address them (the shared ones in the base).
    QLabel *labMan[5] = {};        // labManH, labManA, labManG1, labManG2, labManG3
    QRadioButton *rbnG2hi = nullptr, *rbnG2lo = nullptr;
    QRadioButton *rbnG3hi = nullptr, *rbnG3lo = nullptr;
    QCheckBox *chkSoftstart = nullptr;
    QPushButton *btnH6_3 = nullptr, *btnH12_6 = nullptr, *btnH4 = nullptr, *btnH2 = nullptr;
    QWidget *Panel5 = nullptr;
    QWidget *panel[5] = {};        // the five supply panels (G3: Panel5)
    QCheckBox *chkUeberspannungerkennen = nullptr;
    QCheckBox *chkPentodeMinus = nullptr;
    QGroupBox *grpEinstellungen = nullptr;
    QLabel *labWarteS = nullptr;
    Netztaste *btnVakumWiderstand = nullptr;
    Netztaste *btnRelSoundtest = nullptr;
    Netztaste *btnTest = nullptr;
    Netztaste *btnSearchG1 = nullptr;
    QLineEdit *edtIaKonst = nullptr, *edtHysterese = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabRoehrendaten = nullptr, *tabMagAuge = nullptr;
    QLabel *labTypischeDaten = nullptr;
    QGroupBox *grpHeizdaten = nullptr;
    GridWidget *grdHeizdaten = nullptr;
    QPushButton *btnTestMagAuge = nullptr;
    GridWidget *grdMagAuge = nullptr;
    QRadioButton *rbnLeuchtbildGut = nullptr, *rbnLeuchtbildBrauchbar = nullptr, *rbnLeuchtbildSchlecht = nullptr,
                 *rbnLeuchtbildUnbewertet = nullptr;
    QPlainTextEdit *memAnweisung = nullptr;

protected:
    void bereich(int kanal, int art) override; // 0 lo, 1 hi, 2 hi with raise
    // The lines of a run without the magic-eye test, or its magic-eye form.
    void stopZeilen() override;
    // The run's questions: G3 is left alone for "Triode FM"; the G1 search's button and
    // edits; its steps are the G1 "+" and "-" keys.
    bool g3Senden() const override;
    G1Suche g1Suche() const override;
    void g1Schritt(int richtung) override;

private:
    bool sucher() const;             // tube-finder mode (current system 9)
    bool triodeFM() const;           // G3 is left alone
    void bedienelementeSperren(bool gesperrt);
    void softstartAbbruch();
    void fehlerZeile(const QString &zeile);
    void anodeG2Aus();
    void pinsSchalten(const QString &rolle, int system, int maske);
    QString rolle(int system, int pin) const;
    bool doppeltriode() const;

    double m_uhGemerkt = 0.0;
    int m_sekunden = 0;
    QList<QWidget *> m_heizungsSucheVerborgen; // hidden for the heater search
};
