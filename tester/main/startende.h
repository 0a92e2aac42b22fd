#pragma once
// The files the tester program reads at start and writes at its end, the command-line
// file to open and the hand-over file of the stock editor: plain logic, no windows.
#include "common/fensterposition.h"
#include "common/uebergabe.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// The 27 windows whose positions "Fensterpos.dat" keeps, in the file's order.
const QStringList &FensterpositionsListe();


// "ID.dat": the measurement ID; false (id unchanged) when the file does not open.
bool MessungIdLesen(const QString &datei, qint32 &id);
bool MessungIdSpeichern(const QString &datei, qint32 id);
// "PicBit.dat": the converter resolution; false (wert unchanged) when it does not open.
bool AufloesungLesen(const QString &datei, double &wert);
bool AufloesungSpeichern(const QString &datei, double wert);

// The tester start argument: all arguments, each after one blank, trimmed (an unquoted
// path the system split at blanks is so joined again).
QString StartargumentBilden(const QStringList &argumente);
enum class StartDatei { Keine, Messdaten, Kurven };
// ".rmd" (any case) opens a measured-data file; a name containing "valdrix.csv" (any
// case) a curve file; anything else nothing.
StartDatei StartDateiArt(const QString &argument);

// Start-up, folders: the start values of the configured folders, the socket-pin folder
// and the database folder, then the folder settings file, a copy of the resulting common
// data folder, and the flags of the three picture folders (found whatever their case).
void StartOrdnerEinrichten(const QString &programmordner);


// The settings files the start-up reads after the first-start dialogs, in this order,
// each with the folder it lies in and its reader. A reader that is not built yet is
// empty: its file is skipped and the built-in defaults stay in force.
enum class StartOrdner { LokaleEinstellungen, GemeinsameDaten };
struct StartLeser {
    const char *datei;
    StartOrdner ordner;
    void (*lesen)(const QString &pfad);
};
QVector<StartLeser> &StartEinstellungsLeser();
// The later readers of the start-up (calibration, options, short circuit), likewise.
QVector<StartLeser> &StartGeraeteLeser();
