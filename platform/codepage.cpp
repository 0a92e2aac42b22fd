/*
 * Converts between Windows-1252 bytes and QString characters, and between OEM and Windows-1252
 * forms of the German letters. Everything rests on two tables: one for bytes 0x80 to 0x9F, one of
 * letter pairs searched from either side. The text versions of the OEM conversion go character to
 * byte, through the pair table, and back to a character.
 */
#include "platform/codepage.h"

#include <array>

namespace CodePage {
namespace {

// Windows-1252, bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kTabelle80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The German letters: OEM byte, Windows-1252 byte.
constexpr unsigned char kOemAnsi[7][2] = {
    {0x84, 0xE4}, {0x8E, 0xC4}, {0x94, 0xF6}, {0x99, 0xD6}, {0x81, 0xFC}, {0x9A, 0xDC}, {0xE1, 0xDF}};

// A character is converted only if it survives the trip to a byte and back; one outside the code
// page would come back as '?' and is left as it was. In the direction to OEM, ä (0xE4) becomes
// byte 0x84, which is stored as its Windows-1252 character U+201E, not as U+0084.
void umsetzen(QString &text, unsigned char (*f)(unsigned char))
{
    for (QChar &c : text) {
        const unsigned char b = zeichenNachAnsi(c);
        if (ansiNachZeichen(b) != c)
            continue; // not a Windows-1252 character: no byte to convert
        const unsigned char neu = f(b);
        if (neu != b)
            c = ansiNachZeichen(neu);
    }
}

} // namespace

unsigned char oemNachAnsi(unsigned char byte)
{
    for (const auto &p : kOemAnsi)
        if (p[0] == byte)
            return p[1];
    return byte;
}

unsigned char ansiNachOem(unsigned char byte)
{
    for (const auto &p : kOemAnsi)
        if (p[1] == byte)
            return p[0];
    return byte;
}

void oemNachAnsi(QString &text)
{
    umsetzen(text, static_cast<unsigned char (*)(unsigned char)>(&oemNachAnsi));
}

void ansiNachOem(QString &text)
{
    umsetzen(text, static_cast<unsigned char (*)(unsigned char)>(&ansiNachOem));
}

QChar ansiNachZeichen(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kTabelle80[byte - 0x80]);
    return QChar(char16_t(byte));
}

unsigned char zeichenNachAnsi(QChar zeichen)
{
    const char16_t u = zeichen.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kTabelle80[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QString vonAnsi(QByteArrayView bytes)
{
    // Only 0x80..0x9F differ from Latin-1; texts without them take Qt's Latin-1 path.
    bool abweichend = false;
    // The subtraction wraps in 8 bits, so one comparison tests both ends: 0x80 gives 0 and 0x9F
    // gives 0x1F, while 0x7F gives 0xFF and 0xA0 gives 0x20.
    for (const char b : bytes)
        abweichend |= static_cast<unsigned char>(b - 0x80) < 0x20;
    if (!abweichend && !bytes.isEmpty())
        return QString::fromLatin1(bytes);
    QString text;
    text.resize(bytes.size()); // an empty text is empty, not null
    QChar *ziel = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ziel[i] = ansiNachZeichen(static_cast<unsigned char>(bytes[i]));
    return text;
}

QByteArray nachAnsi(const QString &text)
{
    // One byte per UTF-16 unit, so a character stored as a surrogate pair becomes two '?'.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(zeichenNachAnsi(text[i]));
    return bytes;
}

} // namespace CodePage
