#pragma once
// The tester link: sending commands with their echo wait, test mode, the abort code, the
// receive handler and the conversion of measured values. Everything runs on the GUI
// thread; the echo wait pumps events, so the receive handler and timers run inside it.
#include "platform/seriellport.h"
#include "tester/core/protokoll.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class SeriellerPort;

// Abort codes the link and its neighbours set (0 = normal; negative = stop at the next check).
namespace Abbruch {
constexpr int kBediener = -1;
constexpr int kVersorgung = -3;
constexpr int kMaxStromKennlinie = -4;
constexpr int kTemperatur = -5;
constexpr int kSchnittstelleInaktiv = -6;
constexpr int kSchreibfehler = -7;
constexpr int kNeustartProzessor = -8;
constexpr int kStabiNichtGezuendet = -9;
// A command whose echo never came, even after all resends: the tester did not switch.
constexpr int kKeinEcho = -10;

// The message text number the status check logs for an abort code; 0 when it logs none.
int meldungstextNummer(int abbruchcode);
} // namespace Abbruch

// The banner shown while the program runs without hardware.
inline const char *const kTestmodusBanner = "Testmodus - ohne Hardware";

// What the link needs from the main window, which comes later. Unset hooks fall back to
// the link state (the message log list, the banner and LED flags).
struct VerbindungsHooks {
    // The time-out dialog, shown modally; it may reopen the port or enter test mode.
    std::function<void()> zeitueberschreitung;
    // A line for the message log, and the log's last line (a null text while it is empty).
    std::function<void(const QString &)> meldung;
    std::function<QString()> letzteMeldung;
    // The banner, the COM LED or the test-mode flag changed.
    std::function<void()> anzeigeGeaendert;
    // Whether the user may open a device (Portzugriff::pruefen unless set).
    std::function<Portzugriff::Befund(const QString &)> zugriffPruefen;
};

// A command waiting for its echo (MidiSenden keeps one on its stack while it waits).
struct LaufendeSendung {
    Protokoll::Rahmen echo{0, 0, 0};  // the echo that confirms it
    std::vector<double> schreibzeiten; // real time of each write (the first and the resends)
    int echos = 0;                     // its echoes received so far
    double erstesEchoMs = 0.0;         // real time of the first of them
    bool abgebrochen = false;          // an all-off cancelled it: no resend, not confirmed
};

// An echo still owed to a write of a finished command: the tester may answer late, and
// such an echo must not confirm a later identical command. It is due by faelligMs (real
// time); after that it counts as lost.
struct AusstehendesEcho {
    Protokoll::Rahmen echo{0, 0, 0};
    double faelligMs = 0.0;
};

// Link state and measured values.
struct VerbindungsZustand {
    // Sending.
    bool sperre = false;               // re-entry guard while a command waits for its echo
    bool testmodus = false;            // no hardware: nothing is sent
    int abbruchcode = 0;
    Protokoll::Rahmen echo{0, 0, 0};   // last echo frame, status 0 = none
    Protokoll::Rahmen gesendet{0, 0, 0}; // last frame written to the tester (test panels)
    bool sendeAktivitaet = false;      // lights ledMidiOut
    int wiederholungen = 0;            // resends of the current command
    int wiederholungenGesamt = 0;      // resends since program start
    bool letzterBestaetigt = false;    // the last command got its echo
    bool zeitueberschreitungOffen = false;
    std::vector<LaufendeSendung *> laufendeSendungen; // innermost last
    std::deque<AusstehendesEcho> ausstehendeEchos;   // owed by finished commands
    double echoLaufzeitMs = 0.0;                     // echo delay seen last (real ms)
    // While one of these lives, the handler whose send an all-off cancelled is still
    // running: its further commands are refused, switch-offs excepted (see MidiSenden).
    QList<QPointer<QObject>> nachAllesAus;
    // Above 0 while a live run has ended and one of its handlers is still running: only
    // switch-offs and values of 0 are sent (see Laufwache).
    int laufSperre = 0;

    // Shown by the main window.
    bool bannerSichtbar = false;       // "Testmodus - ohne Hardware"
    bool ledCOM = false;
    QStringList meldungen;             // message log while no main window is attached

    // Receiving.
    Protokoll::Rahmenparser parser;
    double aufloesung = 4095.0;
    int statusLowByte = 0;
    bool empfangsSperreStart = true;   // cleared once by the start-up
    bool empfangsSperreEnde = false;   // set once the program ends; never cleared
    bool empfangsAktivitaet = false;   // lights ledMidiIn
    bool gueltigeMeldung = false;      // the port search waits for it
    int durchgangsbyte = 0;
    bool ueberstrom = false;
    int i2cAntwort = 99;
    // What ends every live run, counted since the program started: an all-off clears the
    // over-current flag, these never go back, so a run that looks later still sees them.
    int ueberstromMeldungen = 0;       // the tester's own over-current reports
    int neustartMeldungen = 0;         // processor restarts
    int verbindungsAusfaelle = 0;      // the link failed (test mode entered)
    QString geraeteMeldung;            // pending device message
    int firmwareByte = 0;
    double temperatur = 0.0;
    QString geraetetext;
    int rohIa = 0;
    int rohIg2 = 0;
    double iaBereichsfaktor = 10.0;
    int heizspannungKanal = 0;

    // Measured values (V, mA; Ug1 and Ug3 as positive magnitudes).
    double uh = 0.0, ih = 0.0, ua = 0.0, ia = 0.0, ug1 = 0.0, ug2 = 0.0, ig2 = 0.0, ug3 = 0.0;

    // Set values the switching actions leave (G1 and G3 stored negative) and their flags.
    double sollUh = 0.0, sollUa = 0.0, sollUg1 = 0.0, sollUg2 = 0.0, sollUg3 = 0.0;
    int anodenMessbereichHi = 0;
    int g1MessbereichHi = 0;
    double aktiverErhoehungswert = 0.0;
    int erhoehungGespeichert = 0;      // the raise relay as last switched
    bool allesAusserHeizungAus = false;
    bool g1Unterspannung = false;      // latch of the supply supervision
    std::array<int, 5> einschwingZaehler{0, 0, 0, 0, 0}; // heater, anode, G1, G2, G3

    // Read by the conversion, written by other windows.
    int glaetten = 1;                  // smoothing switch
    int manuellZustand = 0;            // 0 none, 1 window open, 3 supplies applied
    bool magischesAuge = false;
    bool g3Positiv = false;
    bool stromregelung = false;        // rbnStromregelung chosen

    VerbindungsHooks hooks;
    std::unique_ptr<SeriellerPort> port;
};

// The link state, read-only: it changes only through the link itself and the functions
// below (the core's own parts reach it through tester/core/verbindung_intern.h).
const VerbindungsZustand &verbindung();
// The interface the main window registers at start (the tests register their own).
VerbindungsHooks &verbindungsHooks();

// What the program changes in the link state from outside the link. The supplies count as
// Versorgungskarte::Karte does (heater, anode, G1, G2, G3).
// The set value of a supply the switching left (G1 and G3 negative).
void SollwertSetzen(int versorgung, double wert);
// The settle countdown of a supply: measured values are held from the checks meanwhile.
void EinschwingZaehlerSetzen(int versorgung, int ticks);
// The voltage the raise relay adds to the measured anode voltage (0: none).
void ErhoehungswertSetzen(double wert);
// The raise relay as last switched.
void ErhoehungGespeichertSetzen(int stufe);
// The measuring ranges of the anode and G1 (1 = high).
void AnodenMessbereichSetzen(int hoch);
void G1MessbereichSetzen(int hoch);
// Everything but the heater has been switched off.
void AllesAusserHeizungAusSetzen(bool aus);
// The smoothing switch of the conversion (1 = measured values snap to their set values).
void GlaettungSetzen(int glaetten);
// The regulation choice of the main window (true: current regulation).
void StromregelungSetzen(bool an);
// What the conversion needs to know of the window that runs: G3 measured positive, a
// magic eye (no G3 voltage), the manual mode's state (0 none, 1 window open, 3 supplies on).
void G3PositivSetzen(bool positiv);
void MagischesAugeSetzen(bool an);
void ManuellZustandSetzen(int zustand);
// The over-current flag of the last report is taken note of (the count of reports stays).
void UeberstromQuittieren();
// The continuity byte until the tester sends its next one.
void DurchgangsbyteSetzen(int wert);
// The answer to an I2C request until the tester sends one (99: none yet).
void I2cAntwortSetzen(int antwort);
// Test mode (nothing is sent), its banner and the COM LED, as the main window shows them.
void TestmodusSetzen(bool an);
void BannerSetzen(bool sichtbar);
void ComLedSetzen(bool an);
// The start-up opens the receive path once; the program's end closes it for good.
void EmpfangFreigeben();
void EmpfangSperren();
// The converter's full scale of a 12-bit value (from the resolution file, 4095 unless set).
void AufloesungSetzen(double aufloesung);
// The measured anode voltage is forgotten until the tester sends the next one.
void AnodenMesswertNullen();
// A line kept in the link's own message list, for a log that is not there yet.
void MeldungOhneLogMerken(const QString &zeile);
// What the live display takes over at its tick; each is cleared by taking it.
bool SendeAktivitaetAbholen();
bool EmpfangsAktivitaetAbholen();
QString GeraetetextAbholen();
QString GeraeteMeldungAbholen();

// The program is about to end or restart (the end receive block is set): nothing more is
// sent, and a start-up or search under way stops at its next step.
inline bool ProgrammEndet()
{
    return verbindung().empfangsSperreEnde;
}
// Back to the start values; closes and drops the port.
void verbindungZuruecksetzen();
// The port of the link (created on first use, its receive event wired to VaComm1RxChar).
SeriellerPort &verbindungsPort();

// Sends one command (1..63, value 0..255) and waits for its echo. 0 when the echo came
// or the link failed and test mode was entered; -1 when refused (another send under way,
// test mode, the program ending), when an all-off cancelled it, or when the echo never
// came after all resends (abort code kKeinEcho).
//
// STOP and every switch-off win: the all-off (63) cancels every send still waiting for
// its echo; a cancelled send is not written again, and until the event handler that
// issued it has returned to its event loop, MidiSenden refuses every further command of
// it (and of anything else) that is not a switch-off. So nothing asked before an all-off
// reaches the tester after it.
int MidiSenden(int befehl, int wert);
// Sends one command; 0 only when the tester confirmed it by its echo, else -1.
int MidiSendenBestaetigt(int befehl, int wert);
// A 16-bit converter value as command 50 with the high byte and the target command
// (51..55) with the low byte; the value is held to 0..4095. 0 when both commands were
// confirmed; -1 when nothing or not all was sent (firmware below 9.0, refusal, failure).
int MidiSenden16Bit(int befehl, int wert);
// Cancels every send that waits for its echo and frees the link for a switch-off sent
// from inside that wait (the all-off does this first; the regulated switch-off and the
// shut-down too, so that their own commands go out).
void LaufendeBefehleAbbrechen();
// Rounding of 8-bit steps for old supply cards: 0 stays 0, below 254 one up.
int DacWertAufrunden(int step);

// A converter value is what the tester holds only once the tester confirmed it: these
// send it and store it in gespeichert only then (0), else leave gespeichert alone (-1).
// senden replaces the confirmed send (0 = confirmed); tests and the regulation pass theirs.
using BestaetigtSenden = std::function<int(int befehl, int wert)>;
template <typename T>
int DacWertSenden8(int befehl, int wert, T &gespeichert, const BestaetigtSenden &senden = {})
{
    wert = std::clamp(wert, 0, 255);
    if ((senden ? senden(befehl, wert) : MidiSendenBestaetigt(befehl, wert)) != 0)
        return -1;
    gespeichert = static_cast<T>(wert);
    return 0;
}
// 16-bit: sends wert (the step with the card's offset) and stores schritt.
template <typename T>
int DacWertSenden16(int befehl, int wert, int schritt, T &gespeichert, const BestaetigtSenden &senden = {})
{
    if ((senden ? senden(befehl, wert) : MidiSenden16Bit(befehl, wert)) != 0)
        return -1;
    gespeichert = static_cast<T>(schritt);
    return 0;
}

// After the port came back (time-out dialog): leaves test mode when the link had failed
// (abort code -6/-7) and sends the all-off command once.
void VerbindungWiederhergestellt();

// The receive handler: reads all waiting bytes and handles every complete frame.
void VaComm1RxChar();
// The frame machine on bytes already read (the handler and the fuzz target use it).
void EmpfangeneBytesVerarbeiten(const QByteArray &bytes);
// Converts or evaluates one channel value.
void MesswertUmrechnen(int kanal, int roh);
