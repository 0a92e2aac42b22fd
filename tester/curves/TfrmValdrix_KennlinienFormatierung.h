#pragma once
// The formatting dialog of one evaluation series (the window's formatting target): line
// style, line width and colour, applied at once; "rückgängig" restores the format the
// series had when the dialog was activated.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class TfrmKennlinienAuswerten;
struct AuswerteSerie;

class TfrmValdrix_KennlinienFormatierung : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_KennlinienFormatierung(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    void rbnLinienstilClick();
    void rbnLinienbreiteClick();
    void btnFarbeClick();
    void btnRueckgaengigClick();
    void btnOkClick();

    QGroupBox *rbnLinienstil = nullptr;
    QGroupBox *rbnLinienbreite = nullptr;
    QPushButton *btnFarbe = nullptr;
    QPushButton *btnRueckgaengig = nullptr;
    QPushButton *btnOk = nullptr;
    QLabel *Label1 = nullptr;

    // The state "rückgängig" returns to.
    int undoFarbe = 0, undoBreite = 0, undoStil = 0;

protected:
    void showEvent(QShowEvent *e) override;

private:
    AuswerteSerie *serie() const;
    void geaendert() const;
    void knopfFarbe(int farbwert);
    // Selects index in the group; runs the group's handler when the index changes.
    void waehlen(QGroupBox *gruppe, int index);
};
