#pragma once
// Raw printing: printer-language data (label templates) handed to a printer untouched,
// as a CUPS job of the format "application/vnd.cups-raw". A printer name can instead be
// bound to a file (the file sink), for tests and for machines without CUPS: the job's
// bytes are appended to that file. Bindings come from setzeDateiSenke() and from the
// environment variable VALDRIX_ROHDRUCKER ("name=path", several separated by ';').
#include <QByteArray>
#include <QString>

namespace RohDruck {

// Sends the bytes as one raw job to the printer. Returns the number of bytes the printer
// (or the sink) took, or -1 when the printer is unknown or the job failed.
qint64 senden(const QString &drucker, const QByteArray &daten, const QString &dokumentname);

// Binds a printer name to a file; an empty path removes the binding.
void setzeDateiSenke(const QString &drucker, const QString &datei);
// The file bound to the printer name, empty when there is none.
QString dateiSenke(const QString &drucker);

} // namespace RohDruck
