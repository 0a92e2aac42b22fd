#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/sendehaken.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/seriellport.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/messwertmelder.h"
#include "tester/core/versorgungskarte.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

namespace Abbruch {
int meldungstextNummer(int abbruchcode)
{
    switch (abbruchcode) {
    case kBediener: return 126;            // "Test abgebrochen durch Bediener!"
    case kTemperatur: return 612;          // "Abschaltung wegen zu hoher Kühlkörpertemperatur!"
    case kSchnittstelleInaktiv: return 716; // "Abschaltung Schnittstelle inaktiv"
    case kSchreibfehler: return 715;       // "Abschaltung wegen write error (5)!"
    case kNeustartProzessor: return 714;   // "Abschaltung wegen Neustart Prozessor!"
    case kKeinEcho: return 127;            // "Test abgebrochen wegen Zeitüberschreitung!"
    default: return 0;
    }
}
} // namespace Abbruch

namespace {

// Polls before a frame is written again, and resends before the operator is asked.
constexpr int kPollsBisWiederholung = 50;
constexpr int kWiederholungenBisZeitueberschreitung = 30;
// Real time of one poll of the echo wait.
constexpr int kPollMs = 1;

const QString kSchreibfehler1 = QStringLiteral("RS232 - write error (5.1) - switch off and restart hardware");
const QString kSchreibfehler2 = QStringLiteral("RS232 - write error (5.2)- switch off and restart hardware");

VerbindungsZustand &instanz()
{
    static VerbindungsZustand z;
    return z;
}

void meldungAnhaengen(const QString &text)
{
    VerbindungsZustand &z = verbindungIntern();
    if (z.hooks.meldung)
        z.hooks.meldung(text);
    else
        z.meldungen.append(text);
}

QString letzteMeldung()
{
    VerbindungsZustand &z = verbindungIntern();
    if (z.hooks.letzteMeldung)
        return z.hooks.letzteMeldung();
    return z.meldungen.isEmpty() ? QString() : z.meldungen.last();
}

void anzeigeGeaendert()
{
    if (verbindungIntern().hooks.anzeigeGeaendert)
        verbindungIntern().hooks.anzeigeGeaendert();
}

void zeitueberschreitungZeigen()
{
    VerbindungsZustand &z = verbindungIntern();
    if (z.zeitueberschreitungOffen || !z.hooks.zeitueberschreitung)
        return;
    z.zeitueberschreitungOffen = true;
    try {
        z.hooks.zeitueberschreitung();
    } catch (...) {
        // Whatever goes wrong inside the dialog must not end the send.
    }
    z.zeitueberschreitungOffen = false;
}

void testmodusWegenFehler(int abbruchcode, const QString &logzeile)
{
    VerbindungsZustand &z = verbindungIntern();
    z.testmodus = true;
    ++z.verbindungsAusfaelle;
    if (!logzeile.isEmpty())
        meldungAnhaengen(logzeile);
    TesterMeldungAbbruch(abbruchcode);
    z.bannerSichtbar = true;
    z.ledCOM = false;
    anzeigeGeaendert();
    zeitueberschreitungZeigen();
}

// The all-off command resets the program's picture of the tester before anything else.
void allesAusVorbereiten()
{
    VerbindungsZustand &z = verbindungIntern();
    const GeraeteEinstellungen &g = geraet();
    LaufendeBefehleAbbrechen();
    z.allesAusserHeizungAus = false;
    const QString allesAus = Meldungstext(702);
    const QString letzte = letzteMeldung(); // null while the log is empty
    if (letzte.isNull() || letzte != allesAus)
        meldungAnhaengen(allesAus);
    z.einschwingZaehler = {g.nachladenH, g.nachladenA, g.nachladenG1, g.nachladenG2, g.nachladenG3};
    z.g1Unterspannung = false;
    z.sollUg1 = 0.0;
    z.ueberstrom = false;
}

// Real time for the echo bookkeeping: the line's delays are real, whatever the program clock.
double echtzeitMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::function<void(int, int)> &sendeHaken()
{
    static std::function<void(int, int)> haken;
    return haken;
}

void faelligeEchosVergessen()
{
    std::deque<AusstehendesEcho> &offen = verbindungIntern().ausstehendeEchos;
    const double jetzt = echtzeitMs();
    std::erase_if(offen, [&](const AusstehendesEcho &a) { return a.faelligMs < jetzt; });
}

bool echoAussteht(const Protokoll::Rahmen &echo)
{
    faelligeEchosVergessen();
    const std::deque<AusstehendesEcho> &offen = verbindungIntern().ausstehendeEchos;
    return std::any_of(offen.begin(), offen.end(), [&](const AusstehendesEcho &a) { return a.echo == echo; });
}

bool rahmenSchreiben(const Protokoll::Rahmen &r, LaufendeSendung *sendung)
{
    VerbindungsZustand &z = verbindungIntern();
    if (!z.port)
        return false;
    for (std::uint8_t b : r)
        if (!z.port->schreibeZeichen(static_cast<char>(b)))
            return false;
    z.gesendet = r;
    if (sendung)
        sendung->schreibzeiten.push_back(echtzeitMs());
    return true;
}

// An echo arrived. It confirms the innermost command waiting for exactly this echo;
// otherwise it is a late echo of an earlier write and confirms nothing.
void echoZuordnen(const Protokoll::Rahmen &echo)
{
    VerbindungsZustand &z = verbindungIntern();
    for (auto it = z.laufendeSendungen.rbegin(); it != z.laufendeSendungen.rend(); ++it) {
        LaufendeSendung &s = **it;
        if (s.echo == echo && !s.schreibzeiten.empty()) {
            if (s.echos++ == 0)
                s.erstesEchoMs = echtzeitMs();
            return;
        }
    }
    faelligeEchosVergessen();
    const auto it = std::find_if(z.ausstehendeEchos.begin(), z.ausstehendeEchos.end(),
                                 [&](const AusstehendesEcho &a) { return a.echo == echo; });
    if (it != z.ausstehendeEchos.end())
        z.ausstehendeEchos.erase(it);
}

// A finished command whose writes were not all answered: the echoes still to come are
// owed. The tester answers in order, so the first echo answered the first write, and the
// echo delay it showed tells when the others are due.
void ausstehendeEchosMerken(const LaufendeSendung &s)
{
    VerbindungsZustand &z = verbindungIntern();
    if (s.echos > 0)
        z.echoLaufzeitMs = s.erstesEchoMs - s.schreibzeiten.front();
    const double spielraum = 10.0 + z.echoLaufzeitMs / 2.0;
    for (std::size_t i = static_cast<std::size_t>(s.echos); i < s.schreibzeiten.size(); ++i)
        z.ausstehendeEchos.push_back({s.echo, s.schreibzeiten[i] + z.echoLaufzeitMs + spielraum});
}

bool nachAllesAusGesperrt()
{
    for (const QPointer<QObject> &w : verbindungIntern().nachAllesAus)
        if (w)
            return true;
    return false;
}

// A send that an all-off cancelled: its handler may not go on switching. The latch lives
// until control returns to the event loop that dispatched that handler (a deferred
// deletion fires exactly then, not inside the handler's own waits).
void nachAllesAusSperren()
{
    VerbindungsZustand &z = verbindungIntern();
    z.nachAllesAus.removeAll(QPointer<QObject>());
    if (!QCoreApplication::instance())
        return;
    auto *waechter = new QObject;
    z.nachAllesAus.append(waechter);
    waechter->deleteLater();
}

// One poll of the echo wait: window messages run for about a millisecond of real time,
// less when the awaited echo arrives or the send is cancelled.
void echoPollen(const LaufendeSendung &sendung)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return;
    }
    QEventLoop schleife;
    QTimer wecker;
    wecker.setSingleShot(true);
    wecker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wecker, &QTimer::timeout, &schleife, &QEventLoop::quit);
    QMetaObject::Connection verbindungEmpfang;
    if (SeriellerPort *p = verbindungIntern().port.get())
        verbindungEmpfang = QObject::connect(p, &SeriellerPort::empfangen, &schleife, [&] {
            if (sendung.echos > 0 || sendung.abgebrochen)
                schleife.quit();
        });
    wecker.start(kPollMs);
    schleife.exec();
    QObject::disconnect(verbindungEmpfang);
}

// Waits (real time, up to ms) for the echo on the port alone, with no event loop: the
// bytes are read here and nothing else of them is evaluated.
bool echoOhneEreignisschleife(SeriellerPort &port, const Protokoll::Rahmen &echo, int ms)
{
    Protokoll::Rahmenparser parser;
    const double ende = echtzeitMs() + ms;
    for (;;) {
        for (char c : port.lesen())
            if (parser.byteVerarbeiten(static_cast<std::uint8_t>(c)) && parser.rahmen() == echo)
                return true;
        const int rest = static_cast<int>(ende - echtzeitMs());
        if (rest <= 0 || !port.datenAbwarten(rest))
            return false;
    }
}

// The process ends through exit() without the main window's shut-down (Qt ends the
// program so when its display goes away, at a log-out): no event loop runs any more. The
// tester still gets the fan-off and the all-off, each written straight to the port and
// resent while its echo stays away, before the port closes.
void abschaltenBeimProzessende()
{
    VerbindungsZustand &z = instanz();
    if (z.testmodus || !z.port || !z.port->aktiv())
        return;
    constexpr int kVersuche = 3;
    constexpr int kEchoMs = 100;
    for (const int befehl : {int(Protokoll::kLuefter), int(Protokoll::kAllesAus)}) {
        const Protokoll::Rahmen r = Protokoll::befehlsRahmen(befehl, 0);
        for (int versuch = 0; versuch < kVersuche; ++versuch) {
            bool geschrieben = true;
            for (std::uint8_t b : r)
                geschrieben = geschrieben && z.port->schreibeZeichen(static_cast<char>(b));
            if (!geschrieben || echoOhneEreignisschleife(*z.port, Protokoll::echoRahmen(r), kEchoMs))
                break;
        }
    }
    z.port->schliessen();
}

} // namespace

VerbindungsZustand &verbindungIntern()
{
    return instanz();
}

const VerbindungsZustand &verbindung()
{
    return instanz();
}

VerbindungsHooks &verbindungsHooks()
{
    return instanz().hooks;
}

void verbindungsHooksZuruecksetzen()
{
    instanz().hooks = {};
}

void SollwertSetzen(int versorgung, double wert)
{
    VerbindungsZustand &z = instanz();
    double *const soll[] = {&z.sollUh, &z.sollUa, &z.sollUg1, &z.sollUg2, &z.sollUg3};
    if (versorgung >= 0 && versorgung < 5)
        *soll[versorgung] = wert;
}

void EinschwingZaehlerSetzen(int versorgung, int ticks)
{
    VerbindungsZustand &z = instanz();
    if (versorgung >= 0 && versorgung < static_cast<int>(z.einschwingZaehler.size()))
        z.einschwingZaehler[static_cast<std::size_t>(versorgung)] = ticks;
}

void ErhoehungswertSetzen(double wert) { instanz().aktiverErhoehungswert = wert; }
void ErhoehungGespeichertSetzen(int stufe) { instanz().erhoehungGespeichert = stufe; }
void AnodenMessbereichSetzen(int hoch) { instanz().anodenMessbereichHi = hoch; }
void G1MessbereichSetzen(int hoch) { instanz().g1MessbereichHi = hoch; }
void AllesAusserHeizungAusSetzen(bool aus) { instanz().allesAusserHeizungAus = aus; }
void GlaettungSetzen(int glaetten) { instanz().glaetten = glaetten; }
void StromregelungSetzen(bool an) { instanz().stromregelung = an; }
void G3PositivSetzen(bool positiv) { instanz().g3Positiv = positiv; }
void MagischesAugeSetzen(bool an) { instanz().magischesAuge = an; }
void ManuellZustandSetzen(int zustand) { instanz().manuellZustand = zustand; }
void UeberstromQuittieren() { instanz().ueberstrom = false; }
void DurchgangsbyteSetzen(int wert) { instanz().durchgangsbyte = wert; }
void I2cAntwortSetzen(int antwort) { instanz().i2cAntwort = antwort; }
void MeldungOhneLogMerken(const QString &zeile) { instanz().meldungen << zeile; }
void AufloesungSetzen(double aufloesung) { instanz().aufloesung = aufloesung; }
void AnodenMesswertNullen() { instanz().ua = 0.0; }
void TestmodusSetzen(bool an) { instanz().testmodus = an; }
void BannerSetzen(bool sichtbar) { instanz().bannerSichtbar = sichtbar; }
void ComLedSetzen(bool an) { instanz().ledCOM = an; }
void EmpfangFreigeben() { instanz().empfangsSperreStart = false; }
void EmpfangSperren() { instanz().empfangsSperreEnde = true; }

bool SendeAktivitaetAbholen() { return std::exchange(instanz().sendeAktivitaet, false); }
bool EmpfangsAktivitaetAbholen() { return std::exchange(instanz().empfangsAktivitaet, false); }
QString GeraetetextAbholen() { return std::exchange(instanz().geraetetext, QString()); }
QString GeraeteMeldungAbholen() { return std::exchange(instanz().geraeteMeldung, QString()); }

void verbindungZuruecksetzen()
{
    VerbindungsZustand &z = instanz();
    std::unique_ptr<SeriellerPort> port = std::move(z.port);
    if (port)
        port->schliessen();
    z = VerbindungsZustand{};
}

SeriellerPort &verbindungsPort()
{
    VerbindungsZustand &z = verbindungIntern();
    if (!z.port) {
        z.port = std::make_unique<SeriellerPort>();
        QObject::connect(z.port.get(), &SeriellerPort::empfangen, z.port.get(), [] { VaComm1RxChar(); });
        // A port that went away ends the running procedure as the tester's reports do.
        QObject::connect(z.port.get(), &SeriellerPort::verlorenGemeldet, z.port.get(), [] {
            if (!verbindungIntern().testmodus && !ProgrammEndet())
                TesterMeldungAbbruch(Abbruch::kSchnittstelleInaktiv);
        });
        // Registered after the link state was made, so it runs before that state (and its
        // port) goes at the end of the process.
        static const bool ausgangsHaken = std::atexit(abschaltenBeimProzessende) == 0;
        (void)ausgangsHaken;
    }
    return *z.port;
}

namespace {

// One command with its echo wait and resends. hochByte >= 0: the command is the low byte of
// a 16-bit value whose high byte went just before; the tester takes the high byte for the
// next command only, so every resend writes the pair again (the low byte alone would set
// the converter without its high byte).
int senden(int befehl, int wert, int hochByte)
{
    VerbindungsZustand &z = verbindungIntern();
    const bool allesAus = befehl == Protokoll::kAllesAus;
    if (allesAus)
        allesAusVorbereiten();
    else
        WarteRegelFragen(); // a report not yet acted on: the tester goes off first
    // The program is ending: nothing more goes to the tester.
    if (z.empfangsSperreEnde)
        return -1;
    if (z.sperre)
        return -1;
    if (nachAllesAusGesperrt() && !Protokoll::istAbschaltung(befehl, wert))
        return -1;
    // An ended live run: its handlers still on the stack switch nothing on.
    if ((z.laufSperre > 0 || LaufGestoppt()) && wert != 0 && !Protokoll::istAbschaltung(befehl, wert))
        return -1;
    z.sperre = true;
    const Protokoll::Rahmen rahmen = Protokoll::befehlsRahmen(befehl, wert);
    LaufendeSendung sendung;
    sendung.echo = Protokoll::echoRahmen(rahmen);
    // The high byte written again with each resend: its echoes are counted, the missing
    // ones stay owed like any other write's.
    const Protokoll::Rahmen hochRahmen = Protokoll::befehlsRahmen(Protokoll::kHighByte, std::max(hochByte, 0));
    LaufendeSendung hoch;
    hoch.echo = Protokoll::echoRahmen(hochRahmen);
    z.laufendeSendungen.push_back(&hoch);
    z.laufendeSendungen.push_back(&sendung);
    // On every way out: the guard is released (a failed send does not silently swallow
    // every later command), unanswered writes leave their echoes owed, and a cancelled
    // send latches its handler.
    struct Ende {
        LaufendeSendung &s;
        LaufendeSendung &hoch;
        bool bestaetigt = false;
        ~Ende()
        {
            VerbindungsZustand &v = verbindungIntern();
            std::erase(v.laufendeSendungen, &s);
            std::erase(v.laufendeSendungen, &hoch);
            v.sperre = false;
            // (a command sent from inside the wait may have set it meanwhile)
            v.letzterBestaetigt = bestaetigt;
            ausstehendeEchosMerken(s);
            if (!hoch.schreibzeiten.empty())
                ausstehendeEchosMerken(hoch);
            if (s.abgebrochen)
                nachAllesAusSperren();
        }
    } ende{sendung, hoch};
    if (z.testmodus)
        return -1;
    if (allesAus)
        z.erhoehungGespeichert = 0;

    if (!z.port || !z.port->aktiv()) {
        testmodusWegenFehler(Abbruch::kSchnittstelleInaktiv, {});
        return sendung.abgebrochen ? -1 : 0;
    }
    // Late echoes of the same frame written before must not confirm this one: let those
    // still due arrive first (they are dropped on arrival).
    while (echoAussteht(sendung.echo) && !sendung.abgebrochen)
        echoPollen(sendung);
    if (sendung.abgebrochen)
        return -1;
    // An echo still standing from before belongs to an earlier command.
    z.echo[0] = 0;
    if (!rahmenSchreiben(rahmen, &sendung)) {
        testmodusWegenFehler(Abbruch::kSchreibfehler, kSchreibfehler1);
        return sendung.abgebrochen ? -1 : 0;
    }
    if (sendeHaken())
        sendeHaken()(befehl, wert);
    z.sendeAktivitaet = true;
    WartenPraezise(geraet().delayMidi);

    z.wiederholungen = 0;
    int polls = 0;
    for (;;) {
        if (sendung.abgebrochen || sendung.echos > 0)
            break;
        if (++polls > kPollsBisWiederholung) {
            polls = 0;
            ++z.wiederholungenGesamt;
            if ((hochByte >= 0 && !rahmenSchreiben(hochRahmen, &hoch)) || !rahmenSchreiben(rahmen, &sendung)) {
                testmodusWegenFehler(Abbruch::kSchreibfehler, kSchreibfehler2);
                return sendung.abgebrochen ? -1 : 0;
            }
            ++z.wiederholungen;
            z.sendeAktivitaet = true;
            WartenPraezise(3);
        }
        echoPollen(sendung);
        // A report in the wait: its all-off cancels this send.
        WarteRegelFragen();
        if (sendung.abgebrochen || sendung.echos > 0)
            break;
        if (z.wiederholungen > kWiederholungenBisZeitueberschreitung) {
            zeitueberschreitungZeigen();
            z.wiederholungen = 0;
            break;
        }
    }
    z.echo[0] = 0;
    if (sendung.abgebrochen)
        return -1; // the all-off's reason stands; the tester is all off
    if (sendung.echos == 0) {
        // The tester did not take the command: a running test must stop rather than judge
        // a tube that was never switched. An abort already pending keeps its reason.
        if (z.abbruchcode >= 0)
            z.abbruchcode = Abbruch::kKeinEcho;
        return -1;
    }
    ende.bestaetigt = true;
    return 0;
}

} // namespace

int MidiSenden(int befehl, int wert)
{
    return senden(befehl, wert, -1);
}

void SendeHakenSetzen(std::function<void(int befehl, int wert)> haken)
{
    sendeHaken() = std::move(haken);
}

int MidiSendenBestaetigt(int befehl, int wert)
{
    return MidiSenden(befehl, wert) == 0 && verbindungIntern().letzterBestaetigt ? 0 : -1;
}

int MidiSenden16Bit(int befehl, int wert)
{
    if (verbindungIntern().firmwareByte < 90)
        return -1;
    // A negative value would reach the tester as a near-maximum output.
    wert = std::clamp(wert, 0, 4095);
    if (MidiSendenBestaetigt(Protokoll::kHighByte, wert / 256) != 0)
        return -1; // the low byte alone would combine with a stale high byte
    return senden(befehl, wert % 256, wert / 256) == 0 && verbindungIntern().letzterBestaetigt ? 0 : -1;
}

void LaufendeBefehleAbbrechen()
{
    VerbindungsZustand &z = verbindungIntern();
    for (LaufendeSendung *s : z.laufendeSendungen)
        s->abgebrochen = true;
    z.sperre = false;
}

int DacWertAufrunden(int step)
{
    if (step == 0)
        return 0;
    return step < 254 ? step + 1 : step;
}

void VerbindungWiederhergestellt()
{
    VerbindungsZustand &z = verbindungIntern();
    if (!z.port || !z.port->aktiv())
        return;
    z.ledCOM = true;
    if (z.abbruchcode == Abbruch::kSchnittstelleInaktiv || z.abbruchcode == Abbruch::kSchreibfehler) {
        z.testmodus = false;
        z.bannerSichtbar = false;
        anzeigeGeaendert();
        // The tester may have kept whatever it was switched to: start from all off.
        MidiSenden(Protokoll::kAllesAus, 0);
    } else {
        anzeigeGeaendert();
    }
}

void VaComm1RxChar()
{
    VerbindungsZustand &z = verbindungIntern();
    if (z.empfangsSperreStart || z.empfangsSperreEnde || !z.port)
        return;
    EmpfangeneBytesVerarbeiten(z.port->lesen());
}

namespace {

// The channels that carry a value the program shows or checks (not the status channels).
bool traegtMesswert(int kanal)
{
    return kanal >= Protokoll::kUh && kanal <= Protokoll::kUhHi && kanal != Protokoll::kStatuscode
           && kanal != Protokoll::kStatusbyte;
}

} // namespace

void EmpfangeneBytesVerarbeiten(const QByteArray &bytes)
{
    VerbindungsZustand &z = verbindungIntern();
    bool gespeichert = false;
    // Each value is announced once it is stored, so its receivers read it from the state.
    const auto umrechnen = [&gespeichert](int kanal, int wert) {
        MesswertUmrechnen(kanal, wert);
        if (traegtMesswert(kanal)) {
            gespeichert = true;
            emit messwertmelder().messwertEingegangen(kanal);
        }
    };
    for (char c : bytes) {
        if (!z.parser.byteVerarbeiten(static_cast<std::uint8_t>(c)))
            continue;
        const Protokoll::Rahmen r = z.parser.rahmen();
        const std::uint8_t s = r[0];
        if (s == Protokoll::kEcho) {
            z.echo = r;
            echoZuordnen(r);
        } else if (s == Protokoll::kKanal10Bit) {
            const int kanal = Protokoll::kanal10BitVon(r[2]);
            if (kanal != Protokoll::kDurchgang && kanal != Protokoll::kStatuscode && kanal != Protokoll::kStatusbyte)
                z.aufloesung = 1023.0;
            const int wert = Protokoll::wert10Bit(r[1], r[2]);
            z.empfangsAktivitaet = true;
            z.gueltigeMeldung = true;
            z.statusLowByte = wert & 0xFF;
            umrechnen(kanal, wert);
        } else if ((s >= 0x91 && s <= 0x9D) || s == 0x9F) {
            z.aufloesung = 4095.0;
            umrechnen(s - 0x90, Protokoll::wert12Bit(r[1], r[2]));
        } else if (s == Protokoll::kTemperatur) {
            z.temperatur = Protokoll::temperaturWert(r[1], r[2]);
            gespeichert = true;
        } else if (s == Protokoll::kGeraetetext) {
            z.geraetetext.append(QChar(r[1] & 0x7F));
        }
    }
    if (gespeichert)
        emit messwertmelder().messwerteGeaendert();
}

namespace {

bool glaettbar(double version) { return version >= 5.0; }

// v - I0 * U / Umax, never negative; no correction without a maximum to relate to.
double ruhestromKorrektur(double v, double i0, double u, double umax)
{
    if (umax > 0.0)
        v -= i0 * u / umax;
    return v < 0.0 ? 0.0 : v;
}

double runden(double v, int stellen)
{
    switch (stellen) {
    case 1: return Runden1(v);
    case 2: return Runden2(v);
    default: return Runden3(v);
    }
}

double einrasten(double v, double soll, double toleranz)
{
    return std::fabs(v - soll) <= toleranz ? soll : v;
}

} // namespace

void MesswertUmrechnen(int kanal, int roh)
{
    VerbindungsZustand &z = verbindungIntern();
    const GeraeteEinstellungen &g = geraet();
    const Kalibrierdaten &k = g.kalibrierung;
    const bool kal = g.kalibrierSchalter == 1;
    const bool schnittAn = g.schnittUnterdrueckung == 0;
    const double aufl = z.aufloesung > 0.0 ? z.aufloesung : 4095.0;
    auto schnitt = [&](double v, double grenze) { return (schnittAn && v <= grenze) ? 0.0 : v; };

    // Heater voltage snap: skipped while the 12-bit heater is current-regulated outside
    // a manual run.
    auto heizungEinrasten = [&](double v) {
        if (z.glaetten != 1 || !glaettbar(g.karteVersionH))
            return v;
        if (z.manuellZustand != 3 && z.stromregelung && Versorgungskarte::IstZwoelfBit(g.karteVersionH))
            return v;
        return einrasten(v, z.sollUh, 0.11);
    };

    // Quiescent correction of the anode current (channels 4 and 10).
    auto anodenRuhestrom = [&](double v) {
        if (Versorgungskarte::IstZwoelfBit(g.karteVersionA))
            return ruhestromKorrektur(v, k.ruhestromIaHi, z.ua, g.bereichA.umaxHi);
        if (z.anodenMessbereichHi == 1)
            return ruhestromKorrektur(v, k.ruhestromIaHi, z.ua, g.maxSAnodenspannung1);
        return ruhestromKorrektur(v, k.ruhestromIaLo, z.ua, g.maxSAnodenspannung0);
    };

    double v = 0.0;
    switch (kanal) {
    case Protokoll::kUh: {
        v = (Versorgungskarte::IstZwoelfBit(g.karteVersionH) ? g.maxMHeizspannung : g.maxMHeizspannungLo) * roh / aufl;
        if (kal)
            v = schnitt(v + k.offsetUh, k.schnittUhKanal1);
        v = std::max(v, 0.0);
        v = heizungEinrasten(Runden2(v));
        z.uh = v;
        z.heizspannungKanal = 0;
        return;
    }
    case Protokoll::kUhHi: {
        v = g.maxMHeizspannung * roh / aufl;
        if (kal) {
            v += k.offsetUh;
            if (v < k.schnittUhKanal15) // below, not at; whatever the cut suppression
                v = 0.0;
        }
        v = std::max(v, 0.0);
        v = heizungEinrasten(Runden1(v));
        z.uh = v;
        z.heizspannungKanal = 1;
        return;
    }
    case Protokoll::kIhHi:
        z.ih = Runden1(std::max(g.maxMHeizstrom * roh / aufl, 0.0));
        return;
    case Protokoll::kUa: {
        v = g.maxMAnodenspannung * roh / aufl;
        if (kal)
            v = schnitt(v + k.offsetUa, z.anodenMessbereichHi == 1 ? k.schnittUaHi : k.schnittUaLo);
        v = Runden2(std::max(v, 0.0)) + z.aktiverErhoehungswert;
        if (z.glaetten == 1 && glaettbar(g.karteVersionA))
            v = einrasten(v, z.sollUa, 0.4);
        if (z.manuellZustand == 1 && z.aktiverErhoehungswert > 0.0)
            v = 0.0;
        z.ua = v;
        return;
    }
    case Protokoll::kIaHi:
    case Protokoll::kIaLo: {
        const bool hi = kanal == Protokoll::kIaHi;
        v = (hi ? g.maxMAnodenstrom : g.maxMAnodenstromLo) * roh / aufl;
        if (kal) {
            v = anodenRuhestrom(v) + (hi ? k.offsetIaHi : k.offsetIaLo);
            if (!hi)
                v = schnitt(v, k.schnittIaLo);
        }
        z.ia = runden(std::max(v, 0.0), hi ? 2 : 3);
        z.rohIa = roh;
        z.iaBereichsfaktor = hi ? 10.0 : 1.0;
        return;
    }
    case Protokoll::kUg1: {
        v = g.maxMG1Spannung * roh / aufl;
        if (kal)
            v = schnitt(v + k.offsetUg1, z.g1MessbereichHi == 1 ? k.schnittUg1Hi : k.schnittUg1Lo);
        v = Runden3(std::max(v, 0.0));
        if (z.glaetten == 1 && glaettbar(g.karteVersionG1)) {
            const double soll = -z.sollUg1;
            if (soll <= k.offsetUg1 + 0.025)
                v = soll; // a set voltage of about 0 V
            else
                v = einrasten(v, soll, 0.057);
        }
        z.ug1 = v;
        return;
    }
    case Protokoll::kUg2: {
        v = g.maxMG2Spannung * roh / aufl;
        if (kal)
            v = schnitt(v + k.offsetUg2, k.schnittUg2);
        v = Runden1(std::max(v, 0.0));
        if (z.glaetten == 1 && glaettbar(g.karteVersionG2))
            v = einrasten(v, z.sollUg2, 0.36);
        z.ug2 = v;
        return;
    }
    case Protokoll::kIg2Hi:
    case Protokoll::kIg2Lo: {
        const bool hi = kanal == Protokoll::kIg2Hi;
        v = (hi ? g.maxMG2Strom : g.maxMG2StromLo) * roh / aufl;
        if (kal) {
            double umax = g.maxMG2Spannung;
            if (!hi)
                umax = Versorgungskarte::Vollausschlag(Versorgungskarte::kG2, true);
            v = ruhestromKorrektur(v, k.ruhestromIg2, z.ug2, umax) + (hi ? k.offsetIg2Hi : k.offsetIg2Lo);
            if (!hi)
                v = schnitt(v, k.schnittIg2Lo);
        }
        z.ig2 = Runden3(std::max(v, 0.0));
        z.rohIg2 = roh;
        return;
    }
    case Protokoll::kUg3: {
        if (z.g3Positiv) {
            v = 600.0 * roh / aufl + k.offsetG3Positiv;
            if (v < 3.0)
                v = 0.0;
            v = std::max(v, 0.0);
            if (z.magischesAuge)
                v = 0.0;
            z.ug3 = Runden2(v);
            return;
        }
        v = g.maxMG3Spannung * roh / aufl;
        if (kal)
            v = schnitt(v + k.offsetUg3, k.schnittUg3);
        v = std::max(v, 0.0);
        if (z.magischesAuge)
            v = 0.0;
        v = Runden1(v);
        if (z.glaetten == 1 && glaettbar(g.karteVersionG3))
            v = einrasten(v, -z.sollUg3, 0.051);
        z.ug3 = v;
        return;
    }
    case Protokoll::kIhLo: {
        v = g.maxMHeizstromLo * roh / aufl;
        if (kal) {
            const double umax = Versorgungskarte::Vollausschlag(Versorgungskarte::kHeizung, true);
            v = schnitt(ruhestromKorrektur(v, k.ruhestromIh, z.uh, umax) + k.offsetIhLo, k.schnittIhLo);
        }
        z.ih = Runden2(std::max(v, 0.0));
        return;
    }
    // Status channels: the low byte of the frame that carries them, never that of an
    // earlier frame (a 12-bit frame on channel 13 must not re-read a measured value).
    case Protokoll::kDurchgang:
        z.durchgangsbyte = roh & 0xFF;
        return;
    case Protokoll::kStatuscode: {
        const int code = roh & 0xFF;
        if (code == Protokoll::kUeberstromAnode || code == Protokoll::kUeberstromHeizung
            || code == Protokoll::kUeberstromG2) {
            z.ueberstrom = true;
            ++z.ueberstromMeldungen;
            TesterMeldungAbbruch(Abbruch::kVersorgung);
        } else if (code == Protokoll::kI2CAntwort) {
            z.i2cAntwort = 0;
        } else if (code == Protokoll::kI2CNegativ) {
            z.i2cAntwort = 1;
        } else if (code == Protokoll::kNeustart) {
            ++z.neustartMeldungen;
            TesterMeldungAbbruch(Abbruch::kNeustartProzessor);
            z.geraeteMeldung = Meldungstext(997);
        } else if (code >= Protokoll::kFirmwareAb) {
            z.firmwareByte = code;
        }
        return;
    }
    default:
        return; // channel 0, 14 and anything else: no effect
    }
}
