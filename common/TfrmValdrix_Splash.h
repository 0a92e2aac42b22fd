#pragma once
// The start-up picture: a small frameless window in the middle of the screen with the
// program's picture, "starting ... please wait" and a progress bar from 0 to 100. It
// stays on top and exists only until the main window is first shown.
#include <QWidget>

class QProgressBar;

class TfrmValdrix_Splash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmValdrix_Splash(QWidget *parent = nullptr);

    void fortschrittSetzen(int wert);
    int fortschritt() const;

protected:
    void changeEvent(QEvent *e) override;

private:
    QProgressBar *m_fortschritt;
};
