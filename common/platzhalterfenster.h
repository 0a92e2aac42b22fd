#pragma once
// A main window that only shows its caption: the programs whose windows are not built yet
// start with one, so each program opens and closes cleanly from the start.
#include <QMainWindow>

class PlatzhalterFenster : public QMainWindow {
    Q_OBJECT
public:
    PlatzhalterFenster(const QString &klassenname, const QString &titel, QWidget *parent = nullptr);
};
