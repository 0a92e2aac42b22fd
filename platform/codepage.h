#pragma once
// Texts in files are Windows-1252 bytes; in memory they are QString.
// Qt 6.4 has no Windows-1252 codec, so the table for 0x80..0x9F lives here.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace CodePage {

// One Windows-1252 byte to its character. The five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value,
// so that every byte survives a round trip.
QChar ansiNachZeichen(unsigned char byte);

// One character to its Windows-1252 byte; '?' for characters the code page lacks.
unsigned char zeichenNachAnsi(QChar zeichen);

QString vonAnsi(const QByteArray &bytes);
QByteArray nachAnsi(const QString &text);

} // namespace CodePage
