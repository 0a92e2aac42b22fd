#pragma once
// The Latin-Cyrillic table: a small on-screen keyboard of Cyrillic letters that gives the
// Latin form under which a Russian tube name is stored, with the Cyrillic form shown live.
// Shown modally; the Latin text confirmed with Enter is left in roehrenDb().kyrillischLatein.
#include <QDialog>

class GridWidget;
class QLineEdit;

class TfrmKyrillisch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKyrillisch(QWidget *parent = nullptr);

    void FormActivate();
    void edtLateinChange();
    void grdKyrillischClickCell(int spalte, int zeile);
    void edtLateinEnter();

    QLineEdit *edtLatein;
    QLineEdit *edtKyrillisch;
    GridWidget *grdKyrillisch;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    void fensterBauen();
};
