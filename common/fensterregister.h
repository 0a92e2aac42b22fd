#pragma once
// The windows of a program, one instance of each class, reached by their name. A program
// creates them in its fixed order at start (FensterAlleErzeugen) and frees them before its
// application object goes; every part of the program looks its windows up here.
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class TfrmValdrix_Splash;

// A window that is not built yet: its class name and objectName, nothing else.
class LeeresFenster : public QDialog {
    Q_OBJECT
public:
    explicit LeeresFenster(const QString &klasse, QWidget *parent = nullptr);
};

// Makes the window of one class.
using FensterFabrik = std::function<QWidget *()>;

// Creates the windows of `reihenfolge` in order from the table of built windows; every
// other class becomes an empty window. Returns the class names in the order they were
// created.
QStringList FensterAlleErzeugen(const QStringList &reihenfolge, const QHash<QString, FensterFabrik> &gebaut);
// Enters one window, created by the program's own start, under its class name (it sets the
// window's objectName to it); the registry owns it from then on.
void FensterEintragen(const QString &klasse, QWidget *fenster);
// Frees all windows, the last created first (end of the program, tests). The programs
// call it before their application object goes; nothing frees the windows at the end of
// the process otherwise.
void FensterAlleFreigeben();

// The window of a class ("TfrmHaupt") or of a program-wide name ("frmHaupt"); null when
// it does not exist. Its controls are built (common/fensteraufbau.h).
QWidget *FensterVon(const QString &name);
// The same window object without building it: for what waits for the build itself
// (the placement) or needs no control.
QWidget *FensterObjekt(const QString &name);
// True when the window of the class is still an empty window.
bool FensterIstLeer(const QString &klasse);

// The start-up picture while it exists (null before, after and with "/NOSPLASH").
TfrmValdrix_Splash *StartBild();
void StartBildSetzen(TfrmValdrix_Splash *splash);
// Frees the start-up picture (first show of the main window).
void StartBildFreigeben();
