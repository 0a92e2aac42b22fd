#pragma once
// Creation of every window of the tester program, one instance each, in the fixed order
// of the start; the windows stay until the program ends and are reached by their name.
// A window class whose window is not built yet is created as an empty window with its
// class name, so the order and the language loader hold already.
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

// Makes the window of one class. The built windows register theirs here (see
// fenstererzeugung.cpp); every other class gets a LeeresFenster.
using FensterFabrik = std::function<QWidget *()>;
FensterFabrik FensterFabrikFuer(const QString &klasse);

// Creates all windows of FensterReihenfolge() in order; the start-up picture (may be
// null) shows the progress of the windows that set one. Returns the class names in the
// order they were created.
QStringList FensterAlleErzeugen(TfrmValdrix_Splash *splash);
// The same for another program (the database program): its own order and its own table
// of built windows; every other class becomes an empty window. FensterVon and
// FensterIstLeer then answer for these windows.
QStringList FensterAlleErzeugen(const QStringList &reihenfolge, const QHash<QString, FensterFabrik> &gebaut);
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
