#pragma once
// The calibration assistant: the operator chooses one item (a check, the voltage or
// current calibration of a card, the heater compensation, the settings backup) and is led
// step by step - a picture, what the tester does, what to do - while the assistant works
// the voltage sending dialog's run through its functions (Spannungsgeber; manual mode for
// the heater compensation) and stores the
// offsets an entered multimeter value gives in the calibration data. The run lives inside
// the one-shot timer's event; each step waits for the operator's answer
// (geraet().abgleichAktion) in an event loop that keeps the program alive.
#include "tester/device/abgleich.h"

#include <QDialog>

class ProgrammTakt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;
class QTextEdit;
class Spannungsgeber;

class TfrmAbgleichassistent : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmAbgleichassistent(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnStartClick();
    void btnWeiterClick();
    void btnOKClick();
    void chkSoundClick();
    void tmrAbgleichthreadTimer();
    // The offset check; false when the offset was refused (reported, and 0 in
    // geraet().abgleichOffset): a refused offset is not stored.
    bool actCheckOffset();
    void actEinzelwiderstandOderAbgleichbox();
    void actSaveSettings();
    void actLoadSettings();
    // The calibration step wait: 1 go on, 2 "fertig" (or the voltage sending dialog
    // stopped), 3 the window closed.
    int SchrittWarten();

    // The chosen item (the first chosen one in run order).
    AbgleichPunkt gewaehlterPunkt() const;
    QRadioButton *punktKnopf(AbgleichPunkt p) const;
    bool laeuft() const { return m_laeuft; }

    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *rbnEinzelwiderstaende = nullptr;
    QRadioButton *rbnAbgleichbox = nullptr;
    QList<QRadioButton *> punkte; // in the order of AbgleichEintraege()
    QLabel *picToDo = nullptr;
    QTextEdit *rtfValdrix = nullptr;
    QTextEdit *rtfToDo = nullptr;
    QGroupBox *grpInput = nullptr;
    QLineEdit *edtInput = nullptr;
    QLabel *labEinheit = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnWeiter = nullptr;
    QPushButton *btnOK = nullptr;
    QCheckBox *chkSound = nullptr;
    ProgrammTakt *tmrAbgleichthread = nullptr;

signals:
    // A step shows its picture and texts and waits for the operator (tests answer from here).
    void schrittWartet();
    // The wait's result (1 go on, 2 "fertig", 3 closed).
    void schrittBeendet(int ergebnis);
    void laufBeendet();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The voltage sending dialog's run; null when the dialog does not exist.
    Spannungsgeber *spannungen() const;
    // Loads a picture below the program folder into picToDo; an empty name or a missing
    // file leaves it empty.
    void bildSetzen(const QString &gespeichert);
    // One step: picture, texts (a null text leaves the field as it is), then the wait.
    int schritt(const QString &bild, const QString &valdrix, const QString &todo);
    // The entry step; false when the run must end.
    // negativ: a negative rail, whose meter shows the voltage with its minus sign while
    // the reading is its magnitude.
    bool eingabeSchritt(double VerbindungsZustand::*messwert, double Kalibrierdaten::*kalibrierwert, int zeile,
                        bool negativ = false);
    void offsetSpeichern(int zeile);
    // The closing step of a pass (what was stored, "repeat with weiter"): true on "weiter".
    bool wiederholen(int gespeichert);
    void gruppenAktiv(bool aktiv);
    void laufEnde();
    // The procedures.
    void datensicherung();
    void pruefschritte(int ueberschrift, const QList<std::pair<const char *, int>> &schritte);
    void widerstaende();
    void spannungsAbgleich(const SpannungsAbgleich &s);
    void g3Ua();
    void v600();
    void stromAbgleich(const StromAbgleich &s);
    void heizungKompensation();
    void roehreLaden(const QString &name);

    bool m_ersteAktivierung = false; // the first activation ran (cleared on close)
    bool m_soundWahl = false;        // the sound choice may open the file dialog
    bool m_schliesst = false;
    bool m_laeuft = false;
    int m_startEbene = 0;            // event loop level "start" was pressed in
    bool m_nichtsGeschaltet = false; // the procedure ended before it switched anything
};
