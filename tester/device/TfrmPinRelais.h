#pragma once
// The pin-relay board test: a manual matrix that puts each socket pin on one rail, and a
// self test that checks with the tester's continuity tester that every pin relay closes
// and opens (the heater relays with the heater switched on at 5 V). Esc stops the self
// test before the next pin; Ctrl+S shows a hidden group that sends a value to one card.
#include <QDialog>

class GridWidget;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmPinRelais : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmPinRelais(QWidget *parent = nullptr);

    // A rail cell of the manual matrix was ticked or unticked (column 1..6, row = pin).
    void grdRelaisCheckBoxClick(int spalte, int zeile, bool an);
    void btnSelbsttestRelaisClick();
    // One relay check: 1 when the continuity reading was right with the rail switched and
    // the opposite once it was released, else 0.
    int PinRelaisPruefen(int pin, int schiene, int andere, int erwartet);
    void FormKeyDown(int taste);
    void FormKeyPress(QChar zeichen);
    void btnWertSendenClick();
    void btnNullClick();
    void btnDurchschaltenClick();
    void FormActivate();
    void FormClose();

    // Whether a rail cell of the manual matrix is ticked.
    bool relaisAn(int spalte, int zeile) const;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabManuell = nullptr;
    QWidget *tabAutomatisch = nullptr;
    GridWidget *grdRelais = nullptr;
    GridWidget *grdRelaisAutotest = nullptr;
    QPlainTextEdit *memSelbsttest = nullptr;
    QPushButton *btnSelbsttestRelais = nullptr;
    QGroupBox *grpTestkarte = nullptr;
    QLineEdit *edtKarte = nullptr;
    QLineEdit *edtWert = nullptr;
    QPushButton *btnOK = nullptr;
    bool SelbsttestAbbruch = false;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    // Waits; afterwards the abort code, the window and the program end are checked: false
    // (and the self test stops at once) when one of them says stop.
    bool warten(int ms);
    bool gestoppt() const { return m_gestoppt; }
    void zeile(const QString &text);
    void zelleSetzen(int schiene, int pin, bool ok);
    void heizungEin();
    void rasterFuellen();

    bool m_aktiviert = false;
    bool m_laeuft = false;      // the self test runs
    bool m_gestoppt = false;    // an abort or the window's close stopped it
};
