#pragma once
#include <QMainWindow>

// The main window of the tester program.
class TfrmHaupt : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmHaupt(QWidget *parent = nullptr);
};
