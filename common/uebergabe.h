#pragma once
// The files that hand a stored measurement or curve file to the tester program: the
// exchange file "uebergabe.dat" that its F3 reader takes, and "LetzteRoehre.dat" (the
// tube it loads at start). Both programs write them, the tester program reads them.
#include <QByteArray>
#include <QString>

class QIODevice;

// The name the running tester program is found by: its single-instance guard and local
// server are keyed by it.
QString TesterInstanzName();

// "LetzteRoehre.dat": the name to load; "EF80" when the file is missing, unreadable,
// empty or holds a name of more than 25 characters.
QString LetzteRoehreLesen(const QString &datei);
bool LetzteRoehreSpeichern(const QString &datei, const QString &name);

// The exchange file "uebergabe.dat" of the tester hand-over: kind, path and, for a curve
// file, the designation and the curve-choice flag.
struct Uebergabe {
    QString art;          // "rmd" or "Valdrix.csv" (compared exactly)
    QString pfad;
    QString bezeichnung;  // the tube name belonging to the file
    qint32 importFlag = 0;
};
// A short file (a stored measurement's two values) leaves designation and flag empty.
bool UebergabeLesen(const QString &datei, Uebergabe &u);
void UebergabeLesen(QIODevice &datei, Uebergabe &u);
// Written whole or not at all; nurArtUndPfad writes the first two values only (the form a
// stored measurement is handed over in).
bool UebergabeSchreiben(const QString &datei, const Uebergabe &u, bool nurArtUndPfad = false);

// The messages the tester program takes over its local server (platform/einzelinstanz.h):
// "F3" hands the exchange file over, "zeigen" brings its window to the front; every other
// message means nothing.
enum class UebergabeNachricht { Keine, F3, Zeigen };
UebergabeNachricht UebergabeNachrichtDeuten(const QByteArray &nachricht);
