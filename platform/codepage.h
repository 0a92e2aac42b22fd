#pragma once
// Texts in files are Windows-1252 bytes; in memory they are QString.
// Qt 6.4 has no Windows-1252 codec, so the table for 0x80..0x9F lives here.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace CodePage {

// One Windows-1252 byte to its character. The five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value,
// so that every byte survives a round trip.
QChar ansiNachZeichen(unsigned char byte);

// One character to its Windows-1252 byte; '?' for characters the code page lacks.
unsigned char zeichenNachAnsi(QChar zeichen);

QString vonAnsi(QByteArrayView bytes);
QByteArray nachAnsi(const QString &text);

// The DOS (OEM) code page of German tables, as far as the programs convert it: the
// seven German letters (ä Ä ö Ö ü Ü ß). Every other byte is the same in both forms.
// One OEM byte to its Windows-1252 byte (unchanged when it is none of the seven).
unsigned char oemNachAnsi(unsigned char byte);
// One Windows-1252 byte to its OEM byte (unchanged when it is none of the seven).
unsigned char ansiNachOem(unsigned char byte);
// The same in place over a text whose characters stand for Windows-1252 bytes.
void oemNachAnsi(QString &text);
void ansiNachOem(QString &text);

} // namespace CodePage
