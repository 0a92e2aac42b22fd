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

// What a link taken from stored data (shared tables, settings files) may open.
enum class LinkArt {
    NurWeb,          // http and https addresses only (web links of the lists and the main window)
    WebUndDokumente, // also existing files that are no programs (the record editors' links)
};
// True when the target may be opened as a link of that kind: an http or https address
// with a host, or (WebUndDokumente) an existing regular file, named by a plain path (the
// stored Windows form with "\" is converted), that is not executable and not of a program,
// script or launcher type. Every other scheme ("file:", "javascript:", ...) is refused.
bool linkErlaubt(const QString &ziel, LinkArt art);
// Opens the target through the desktop when linkErlaubt allows it; false otherwise or
// when the desktop could not open it.
bool linkOeffnen(const QString &ziel, LinkArt art);
// Shows an existing folder in the desktop's file manager.
bool ordnerZeigen(const QString &ordner);

// Starts a program with an argument list; the process is owned by the caller's parent
// (or by nobody when parent is null). nullptr when it could not be started.
QProcess *starten(const QString &programm, const QStringList &argumente, QObject *parent = nullptr);

// Starts a program detached from this one (it keeps running after we end).
bool losgeloestStarten(const QString &programm, const QStringList &argumente, const QString &arbeitsordner = {});

} // namespace Shell
