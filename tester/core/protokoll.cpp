/*
 * Packs and unpacks the tester's three-byte frames in both directions, commands as well as channel
 * messages. The encoders and decoders keep no state and mirror one another, so a change of bit
 * layout has to be made on both sides of a pair. Rahmenparser is the stateful part: it collects
 * single bytes until a frame is complete, and the value functions then work on its two data bytes.
 */
#include "tester/core/protokoll.h"

#include <algorithm>
#include <cmath>

namespace Protokoll {

Rahmen befehlsRahmen(int befehl, int wert)
{
    wert &= 0xFF;
    int d1 = befehl & 0x3F;
    // Data bytes must keep bit 7 clear, so the value's top bit travels as bit 6 of the command
    // byte: command 11 with value 200 becomes 0x90, 75, 72.
    if (wert >= 128) {
        d1 += 64;
        wert -= 128;
    }
    return {kBefehl, static_cast<std::uint8_t>(d1), static_cast<std::uint8_t>(wert)};
}

bool istAbschaltung(int befehl, int wert)
{
    switch (befehl) {
    case kAllesAus:
    case kAllePinsAus:
    case kLuefter:
        return true;
    case kVakuumWiderstand:
    case kG2WiderstaendeA1A2:
    case kExterneHeizung:
    case kAnodenErhoehung:
        return wert == 0;
    default:
        // Pins, 8-bit supplies, output relays, the continuity tester and the 16-bit
        // supplies with their high byte.
        return wert == 0 && ((befehl >= kPinRelais1 && befehl <= kDurchgangspruefer) || (befehl >= kHighByte && befehl <= kHeizung16));
    }
}

Rahmen echoRahmen(const Rahmen &gesendet)
{
    return {kEcho, gesendet[1], gesendet[2]};
}

QByteArray alsBytes(const Rahmen &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.data()), 3);
}

void befehlDekodieren(std::uint8_t d1, std::uint8_t d2, int &befehl, int &wert)
{
    befehl = d1 & 0x3F;
    wert = (d2 & 0x7F) + ((d1 & 0x40) ? 128 : 0);
}

Rahmen kanal10Bit(int kanal, int wert)
{
    wert = std::clamp(wert, 0, 1023);
    // Bit 7 of the value moves to bit 2 and bits 8 and 9 to bits 0 and 1: channel 5 with 1000
    // gives data bytes 104 and 47, read back as 104 + 128 + 768.
    const int d2 = ((kanal & 0x0F) << 3) | (((wert >> 7) & 1) << 2) | ((wert >> 8) & 3);
    return {kKanal10Bit, static_cast<std::uint8_t>(wert & 0x7F), static_cast<std::uint8_t>(d2)};
}

Rahmen kanal12Bit(int kanal, int wert)
{
    wert = std::clamp(wert, 0, 16383);
    const int d1 = (((wert >> 7) & 1) << 6) | ((wert >> 8) & 0x3F);
    return {static_cast<std::uint8_t>(0x90 + (kanal & 0x0F)), static_cast<std::uint8_t>(d1),
            static_cast<std::uint8_t>(wert & 0x7F)};
}

Rahmen temperaturRahmen(double grad)
{
    const int halbe = std::clamp(static_cast<int>(std::floor(grad * 2.0 + 0.5)), 0, 255);
    return {kTemperatur, static_cast<std::uint8_t>(halbe / 2), static_cast<std::uint8_t>(halbe % 2)};
}

int wert10Bit(std::uint8_t d1, std::uint8_t d2)
{
    return (d1 & 0x7F) + 128 * ((d2 >> 2) & 1) + 256 * (d2 & 3);
}

int kanal10BitVon(std::uint8_t d2)
{
    return (d2 >> 3) & 0x0F;
}

int wert12Bit(std::uint8_t d1, std::uint8_t d2)
{
    return (d2 & 0x7F) + 128 * ((d1 >> 6) & 1) + 256 * (d1 & 0x3F);
}

double temperaturWert(std::uint8_t d1, std::uint8_t d2)
{
    const double t = (d1 & 0x7F) + ((d2 & 1) ? 0.5 : 0.0);
    // The largest value the two bytes can carry, 127.5, is returned as 0.
    return t == 127.5 ? 0.0 : t;
}

bool Rahmenparser::byteVerarbeiten(std::uint8_t b)
{
    // A status byte in the middle of a frame drops the part collected so far, which brings the
    // parser back into step after a lost byte.
    if (b & 0x80) {
        m_rahmen = {b, 0, 0};
        m_zustand = 1;
        return false;
    }
    if (m_zustand == 1) {
        m_rahmen[1] = b;
        m_zustand = 2;
        return false;
    }
    if (m_zustand == 2) {
        m_rahmen[2] = b;
        m_zustand = 0; // handled once; stray data bytes after it are ignored
        return true;
    }
    return false;
}

void Rahmenparser::zuruecksetzen()
{
    m_rahmen = {0, 0, 0};
    m_zustand = 0;
}

} // namespace Protokoll
