#pragma once
// The heater soft-start window: the heater voltage, the duration and a progress bar of
// 100 steps. The heater switching shows it on top, moves the bar and closes it; Esc in it
// stops the soft start like the STOP button's abort code.
#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmValdrix_HSoftstart : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_HSoftstart(QWidget *parent = nullptr);

    QLabel *labHeizspannung = nullptr;
    QLabel *labZeit = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
