#pragma once
// Opening documents, web and mail addresses and starting programs: the Linux forms of
// the shell services. Programs always start with an argument list, never through a shell.
#include <QString>
#include <QStringList>

class QObject;
class QProcess;

namespace Shell {

// Opens an http, https or mailto address, or a document that is not executable, with
// the desktop's default application. Returns false when nothing could be opened.
bool oeffnen(const QString &zielOderDatei);

// True when the file is an executable program (such files are started, not opened).
bool istProgramm(const QString &datei);

// Starts a program with an argument list; the process is owned by the caller's parent
// (or by nobody when parent is null). nullptr when it could not be started.
QProcess *starten(const QString &programm, const QStringList &argumente, QObject *parent = nullptr);

// Starts a program detached from this one (it keeps running after we end).
bool losgeloestStarten(const QString &programm, const QStringList &argumente, const QString &arbeitsordner = {});

} // namespace Shell
