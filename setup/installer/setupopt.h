#pragma once
// "Setup.opt": the installer's option file, 16 tagged texts in a fixed order.
#include <QIODevice>
#include <QString>
#include <QStringList>

constexpr int kSetupOptWerte = 16;

struct SetupOptionen {
    QString werte[kSetupOptWerte]; // value n of the file is werte[n - 1]

    QString &programmname() { return werte[0]; }
    QString &zielordner() { return werte[1]; }
    QString &startprogramm() { return werte[3]; }
    QString &nichtUeberschreiben() { return werte[9]; } // lines separated by CR LF
    QString &dateitypErweiterung() { return werte[10]; }
    QString &dateitypName() { return werte[11]; }
    QString &dateitypIcon() { return werte[12]; }
    QString &zweitesProgramm() { return werte[13]; }
    QString &zweitesProgrammName() { return werte[14]; }
    QString &sicherungsliste() { return werte[15]; } // lines separated by CR LF
};

// Reads the 16 values; a missing or damaged value reads as an empty text and the reading
// goes on.
SetupOptionen SetupOptLesen(QIODevice &datei);
// Writes the file whole or not at all.
bool SetupOptSchreiben(const QString &pfad, const SetupOptionen &o);
QByteArray SetupOptBytes(const SetupOptionen &o);

// A list value as lines (split at CR LF) and back.
QStringList SetupOptZeilen(const QString &wert);
// The proposed target folder as the installer shows it: a leading "~/" stands for the home
// folder of the installing user, so one delivery proposes a folder every operator owns.
QString SetupZielordnerZeigen(const QString &zielordner);
QString SetupOptListe(const QStringList &zeilen);
