#pragma once
// The tester protocol: three-byte frames, a status byte with bit 7 set followed by two
// data bytes with bit 7 clear. No checksum; the echo of each command frame is the only
// confirmation.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace Protokoll {

// Status bytes.
constexpr std::uint8_t kEcho = 0x80;
constexpr std::uint8_t kBefehl = 0x90;         // program to tester
constexpr std::uint8_t kKanal10Bit = 0x90;     // tester to program
constexpr std::uint8_t kTemperatur = 0x9E;
constexpr std::uint8_t kIdent = 0xA0;
constexpr std::uint8_t kGeraetetext = 0xA1;

// Commands.
enum Befehl : int {
    kPinRelais1 = 1,   // 1..10: pin relays, value = rail mask
    kPinRelais10 = 10,
    kHeizung8 = 11,
    kAnode8 = 12,
    kG1_8 = 13,
    kG2_8 = 14,
    kG3_8 = 15,
    kRelaisHeizung = 16,
    kRelaisAnode = 17,
    kRelaisG1 = 18,
    kRelaisG2 = 19,
    kRelaisG3 = 20,
    kDurchgangspruefer = 21,
    kBereichHeizung = 22,
    kBereichG1 = 23,
    kBereichAnode = 24,
    // Sent only with the value 0, when manual operation (29, 25, 27) or the series-resistor
    // test (29, 25) starts, before the supplies are set.
    kManuellNull25 = 25,
    kManuellNull27 = 27,
    kManuellNull29 = 29,
    kVakuumWiderstand = 36,
    kG2WiderstaendeA1A2 = 37,
    kExterneHeizung = 38,
    kAnodenErhoehung = 40,
    kLuefter = 45,
    kI2CAbfrage = 47,
    kHighByte = 50,
    kG1_16 = 51,
    kG3_16 = 52,
    kAnode16 = 53,
    kG2_16 = 54,
    kHeizung16 = 55,
    kAllePinsAus = 62,
    kAllesAus = 63,
};

// The pin relay command of a pin (1..10).
constexpr int pinRelais(int pin)
{
    return kPinRelais1 + pin - 1;
}

// Rail bits of the pin relay mask.
constexpr int kSchieneG1 = 1;      // rail 3
constexpr int kSchieneMasse = 2;   // rail 0
constexpr int kSchieneG3 = 4;      // rail 5
constexpr int kSchieneHeizung = 8; // rail 1
constexpr int kSchieneG2 = 16;     // rail 4
constexpr int kSchieneAnode = 32;  // rail 2

// Channels.
enum Kanal : int {
    kUh = 1, kIhHi = 2, kUa = 3, kIaHi = 4, kUg1 = 5, kUg2 = 6, kIg2Hi = 7, kUg3 = 8,
    kIhLo = 9, kIaLo = 10, kDurchgang = 11, kIg2Lo = 12, kStatuscode = 13, kStatusbyte = 14,
    kUhHi = 15,
};

// Device status codes on channel 13.
constexpr int kUeberstromAnode = 4;
constexpr int kUeberstromHeizung = 5;
constexpr int kUeberstromG2 = 6;
constexpr int kI2CAntwort = 37;
constexpr int kI2CNegativ = 38;
constexpr int kNeustart = 39;
constexpr int kFirmwareAb = 40;

using Rahmen = std::array<std::uint8_t, 3>;

// A command that switches something off or only protects (all off, all pins off, the
// fan, or a relay, supply or pin set to 0). It never energises the tube.
bool istAbschaltung(int befehl, int wert);

// Command frame: 0x90, command (+64 when value >= 128), value with bit 7 removed.
Rahmen befehlsRahmen(int befehl, int wert);
// The echo the tester returns for a frame as written.
Rahmen echoRahmen(const Rahmen &gesendet);
QByteArray alsBytes(const Rahmen &r);
// Command and value of a command frame's data bytes (the tester's view).
void befehlDekodieren(std::uint8_t d1, std::uint8_t d2, int &befehl, int &wert);

// Channel messages as the tester builds them.
Rahmen kanal10Bit(int kanal, int wert);        // status 0x90, value 0..1023
Rahmen kanal12Bit(int kanal, int wert);        // status 0x90 + channel, value 0..16383
Rahmen temperaturRahmen(double grad);          // whole degrees and a half
// Values of received channel messages.
int wert10Bit(std::uint8_t d1, std::uint8_t d2);
int kanal10BitVon(std::uint8_t d2);
int wert12Bit(std::uint8_t d1, std::uint8_t d2);
double temperaturWert(std::uint8_t d1, std::uint8_t d2);

// Cuts frames from a byte stream. A byte with bit 7 set always starts a new frame; data
// bytes outside a frame are ignored.
class Rahmenparser {
public:
    // Feeds one byte; true when it completed a frame (then rahmen() holds it).
    bool byteVerarbeiten(std::uint8_t b);
    const Rahmen &rahmen() const { return m_rahmen; }
    int zustand() const { return m_zustand; }
    void zuruecksetzen();

private:
    Rahmen m_rahmen{0, 0, 0};
    int m_zustand = 0; // 0 idle, 1 status seen, 2 data 1 seen, 3 complete
};

} // namespace Protokoll
