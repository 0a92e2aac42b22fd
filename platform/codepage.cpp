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

} // namespace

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

QString vonAnsi(const QByteArray &bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar *ziel = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ziel[i] = ansiNachZeichen(static_cast<unsigned char>(bytes[i]));
    return text;
}

QByteArray nachAnsi(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(zeichenNachAnsi(text[i]));
    return bytes;
}

} // namespace CodePage
