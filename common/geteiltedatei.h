#pragma once
// Files in the shared settings folder that several stations save (the web links, the
// carton table): a save never drops silently what another station saved since this one
// read the file. It runs under the lock every station takes for that file (an advisory
// lock on "<file>.lck" beside it, taken as the tables' lock is, with the same wait window),
// reads the file again and merges row by row against what this station read.
#include <QString>
#include <QStringList>

#include <functional>

// The merge of one file's rows: gelesen as this station read them, jetzt as the file holds
// them now, meine as this station would save them. A row only this station changed takes
// its value, a row only the other station changed keeps that one; a row both changed to
// different texts is asked about (meineNehmen: true keeps this station's text). Rows
// missing in one list count as empty.
QStringList ZeilenZusammenfuehren(const QStringList &gelesen, const QStringList &jetzt, const QStringList &meine,
                                  const std::function<bool(int zeile, const QString &ihre, const QString &meine)> &meineNehmen);

// The question for a row both stations changed, as the operator sees it (Ja keeps this
// station's text).
bool GeteilteZeileFragen(const QString &datei, const QString &zeile, const QString &ihre, const QString &meine);

// Runs speichern under the file's lock; false (speichern not run) when the operator stopped
// waiting for another station's lock or the lock file cannot be made.
bool GeteiltSpeichern(const QString &pfad, const std::function<bool()> &speichern);
