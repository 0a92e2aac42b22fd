/*
 * Switches one of eight supply rails on and sends it a D/A value until the dialog closes. A change
 * of value does not go out by itself: positionGeaendert recomputes the voltage and sets
 * wertGeaendert in geraet().spannungSenden, and takt sends the value later and clears the flag.
 * Choosing a rail, G3 measuring and saving a D/A offset lead to schieneNeuSchalten, which switches
 * off before it switches on. Its waits let other events in, so m_aktiv, m_schliesst, m_wahlLauf
 * and m_wache are checked again afterwards. oeffnen comes first, and schliessen follows when
 * schliessenBeginnen returned true.
 */
#include "tester/device/spannungensendenlauf.h"

#include "common/meldungstexte.h"
#include "common/speicherfehler.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/spannungensenden.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The main window's instruments in their order: Uh, Ih, Ua, Ia, Ug2, Ig2, Ug1, Ug3.
enum SendeInstrument { kSInstUh, kSInstIh, kSInstUa, kSInstIa, kSInstUg2, kSInstIg2, kSInstUg1, kSInstUg3 };

// A line in the main window's log.
void sendeLogZeile(const QString &zeile)
{
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

// The card block whose D/A offset the offset saving of a rail choice sets.
KartenBereich *offsetKarte(int wahl)
{
    // karte is a pointer to a member, so the result points into geraet() itself and a change
    // through it is a change of the settings in force. Callers must test for null, which the rails
    // with 8-bit sending alone give.
    KartenBereich GeraeteEinstellungen::*karte = SchienenWahlen()[static_cast<std::size_t>(wahl)].karte;
    return karte ? &(geraet().*karte) : nullptr;
}

// Stores a D/A offset in the range settings with the D/A values recomputed and writes
// their file; a failed write is reported and the values stay in force.
void daOffsetAblegen(KartenBereich &karte, int offset)
{
    // The new offset has to stand in the block before the loop, because the loop derives the D/A
    // values from the blocks as they are then.
    karte.offsetDA = offset;
    for (const KartenZeile &z : KartenZeilen())
        KartenBereichBerechnen(geraet().*z.karte);
    if (!BereichseinstellungenSpeichern(BereichseinstellungenDatei()))
        Prompt::zeigen(SpeicherFehlerText(QStringLiteral("ValdrixBereichseinstellungen.dat")));
}

} // namespace

SpannungenSendenLauf::SpannungenSendenLauf(QObject *parent) : QObject(parent)
{
    m_takt = new ProgrammTakt(300, this);
    connect(m_takt, &ProgrammTakt::timeout, this, &SpannungenSendenLauf::takt);
    m_wache.takteSetzen({m_takt});
    // A run a turned-away tick ended (the supplies are off already): the dialog says why.
    m_wache.endeNachAbweisungSetzen([this] {
        // A run that ended without an error, for example by closing the window, needs no
        // explanation and shows none.
        if (!m_wache.durchFehler())
            return;
        PruefUmgebung *u = hauptUmgebung();
        // grundGeloggt keeps a reason that is already in the log from being written twice; the
        // dialog's message below comes in both cases.
        if (u && !m_wache.grundGeloggt())
            u->fehler(m_wache.grundText());
        emit meldung(m_wache.grundText());
    });
}

SpannungenSendenLauf::~SpannungenSendenLauf() = default;

void SpannungenSendenLauf::allesAus()
{
    // Nothing asked for before the switch-off goes out after it.
    MidiSenden(Protokoll::kAllesAus, 0);
    geraet().spannungSenden.wertGeaendert = false;
}

bool SpannungenSendenLauf::oeffnen()
{
    // Set before the first wait, because schieneNeuSchalten, takt and suchWarten give up while it
    // is false. The run in m_wache likewise begins before the timer starts, since a tick without a
    // running watch does nothing.
    m_aktiv = true;
    GlaettungSetzen(0);
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmSpannungenSenden");
    m_takt->start();
    WartenMs(300);
    if (!m_aktiv)
        return false; // closed meanwhile
    schieneNeuSchalten();
    AbbruchSetzen(0);
    // Here a rail other than the high anode gets range 0, while schieneNeuSchalten leaves the
    // range alone when the choice's anodenbereich is negative.
    AnodenMessbereichSetzen(m_wahl == kAnodeHi ? 1 : 0);
    if (PruefUmgebung *h = hauptUmgebung()) {
        const char *namen[8] = {"UH", "IH", "UA", "IA", "UG2", "IG2", "UG1", "UG3"};
        for (int i = 0; i < 8; ++i)
            h->instrumentBeschriften(i, QString::fromLatin1(namen[i]));
    }
    return true;
}

bool SpannungenSendenLauf::schliessenBeginnen()
{
    // The operator may close the dialog while it is out of sight (its close box is reached
    // through the window list).
    if (m_ausgeblendet)
        m_ausgeblendetGeschlossen = true;
    // Worked out before m_aktiv is cleared, so a second close request gets false and the close
    // sequence does not run twice.
    const bool schliessen = m_aktiv && !m_schliesst;
    m_aktiv = false;
    m_wache.beenden(Laufwache::Grund::Fenster);
    return schliessen;
}

void SpannungenSendenLauf::schliessen()
{
    // Held until the end because the wait below lets events in; a rail switch or tick that comes
    // back meanwhile sees it and stops.
    m_schliesst = true;
    geraet().kalibrierSchalter = 1;
    m_takt->stop();
    // The pause is as long as one tick interval and lies between stopping the timer and allesAus,
    // so the switch-off follows the last value sent.
    WartenMs(300);
    allesAus();
    if (PruefUmgebung *h = hauptUmgebung()) {
        h->instrumentBeschriften(kSInstUg3, QStringLiteral("U"));
        h->instrumentVollausschlagNachBereich(kSInstUg3);
        h->g3EinheitZeigen(QStringLiteral("-V"));
    }
    G3PositivSetzen(false);
    emit geschlossen();
    m_schliesst = false;
}

void SpannungenSendenLauf::schieneWaehlen(int wahl, bool immer)
{
    // Without this test a click on the rail already chosen would cut its supply for the second
    // that schieneNeuSchalten waits.
    if (m_wahl == wahl && !immer)
        return;
    if (m_wahl != wahl) {
        m_wahl = wahl;
        // Sent before the switching, so the view shows the new choice at once; the new range
        // follows about a second later with bereichGeaendert.
        emit schieneGeaendert(wahl);
    }
    schieneNeuSchalten();
}

void SpannungenSendenLauf::g3MessenSetzen(bool an, bool umschalten)
{
    const bool geaendert = m_g3Messen != an;
    if (geaendert) {
        m_g3Messen = an;
        emit g3MessenGeaendert(an);
    }
    if (umschalten && geaendert)
        schieneNeuSchalten();
}

void SpannungenSendenLauf::schieneNeuSchalten()
{
    SpannungSendenZustand &z = geraet().spannungSenden;
    // A copy, because m_wahl can change during the wait below. z is a reference, so what
    // SendezustandEinrichten fills in is visible through it further down.
    const int wahl = m_wahl;
    const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(wahl)];

    // 1. Everything off first. A choice made during the wait takes over the rail.
    const int lauf = ++m_wahlLauf;
    GlaettungSetzen(0);
    allesAus();
    WartenMs(1000);
    // Example: this call took number 5 and waits, and a click starts a second call with number 6
    // that runs to its end inside the wait. Back here 5 no longer equals 6, so this call stops and
    // leaves the second one's rail standing.
    if (!m_aktiv || m_schliesst || lauf != m_wahlLauf || !m_wache.laeuft())
        return; // closed, chosen anew or ended meanwhile: nothing more is switched on here
    // A choice made inside a tick's wait waited while the ticks were held back: what the
    // tester reported meanwhile (a restart, an over-current, a lost port) ends the run here.
    if (m_wache.pruefen(hauptUmgebung()))
        return sendenBeendet();
    // 2. Pin 1 to ground, and the calibration assistant's extra pin.
    MidiSenden(Protokoll::kPinRelais1, Protokoll::kSchieneMasse);
    const ZusatzPinBelegung &zusatz = geraet().zusatzPinBelegung;
    if (zusatz.pin > 0)
        MidiSenden(zusatz.pin, zusatz.maske);
    // 3.-4. 8- or 12-bit sending, the rail's commands. A value above the new range is
    // taken down to its maximum at once (the next tick may send it).
    SendezustandEinrichten(wahl);
    // Must be set before wertSetzen is called below, which clamps to it. A position of 3000 left
    // from a 12-bit rail becomes 255 on an 8-bit one.
    m_daMaximum = z.daMaximum;
    if (m_wert > m_daMaximum) {
        m_wert = m_daMaximum;
        positionGeaendert();
    }
    for (const auto &[befehl, wert] : SchienenBefehle(wahl, m_g3Messen))
        MidiSenden(befehl, wert);
    if (w.anodenbereich >= 0)
        AnodenMessbereichSetzen(w.anodenbereich);
    if (wahl == kAnodeHi || wahl == kG3)
        g3InstrumentSetzen();
    // 5.-6. The D/A value and the calibration points.
    if (z.daMaximum == 4095) {
        // A 12-bit rail starts at its D/A offset instead of 0. A position handed over by
        // daOffsetSpeichern replaces it once and is then cleared, so the following switch starts
        // at the offset again.
        wertSetzen(static_cast<int>(std::trunc(z.daOffset)));
        if (z.uebergabePosition > 0.0) {
            wertSetzen(static_cast<int>(z.uebergabePosition));
            z.uebergabePosition = 0.0;
        }
        m_abHiDA = QString::number(z.abHiDA);
        m_abLoDA = QString::number(z.abLoDA);
        m_abHi = QString::number(z.abHi);
        m_abLo = QString::number(z.abLo);
    } else {
        wertSetzen(0);
        m_abHiDA = QStringLiteral("230");
        m_abLoDA = QStringLiteral("20");
        // The 8-bit points are fixed positions on a scale of 255. With a maximum of 50 V and sign
        // -1 the upper one is 50 * 230 / 255 = 45.1, shown as -45.1, and the lower one 50 * 20 /
        // 255 = 3.9, shown as -3.9.
        m_abHi = FestkommaText(z.maximum * 230.0 / 255.0 * z.vorzeichen, 3, 1);
        m_abLo = FestkommaText(z.maximum * 20.0 / 255.0 * z.vorzeichen, 3, 1);
    }
    emit bereichGeaendert();
    // Needed although wertSetzen ran before: it does nothing when the position is unchanged, yet
    // the same position gives another voltage on the new rail, and allesAus has cleared the send
    // flag.
    positionGeaendert();
    // 7.
    instrumenteAktivieren();
}

void SpannungenSendenLauf::g3InstrumentSetzen()
{
    PruefUmgebung *h = hauptUmgebung();
    const bool g3 = m_wahl == kAnodeHi && m_g3Messen;
    // Set before the test for the main window, so the sign of the G3 measurement is right without
    // one too.
    G3PositivSetzen(g3);
    if (!h)
        return;
    if (g3) {
        h->instrumentBeschriften(kSInstUg3, QStringLiteral("Umess(G3 card)"));
        h->instrumentVollausschlag(kSInstUg3, 600);
    } else {
        h->instrumentBeschriften(kSInstUg3, QStringLiteral("UG3"));
        if (m_wahl == kAnodeHi)
            h->instrumenteBereiche();
        else
            h->instrumentVollausschlagNachBereich(kSInstUg3);
    }
    h->g3EinheitZeigen(g3 ? QStringLiteral("V") : QStringLiteral("-V"));
}

void SpannungenSendenLauf::instrumenteAktivieren()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    // Starts dark and is written to the eight instruments at the end, so those of the previous
    // rail go dark as well. The indexes must keep the order of the names in oeffnen.
    bool hell[8] = {};
    switch (m_wahl) {
    case kAnodeHi:
        hell[kSInstUa] = true;
        if (m_g3Messen)
            hell[kSInstUg3] = true;
        else
            hell[kSInstIa] = true;
        break;
    case kAnodeLo: hell[kSInstUa] = hell[kSInstIa] = true; break;
    case kG1Hi:
    case kG1Lo: hell[kSInstUg1] = true; break;
    case kG2: hell[kSInstUg2] = hell[kSInstIg2] = true; break;
    case kG3: hell[kSInstUg3] = true; break;
    default: hell[kSInstUh] = hell[kSInstIh] = true; break;
    }
    for (int i = 0; i < 8; ++i)
        h->instrumentInGebrauch(i, hell[i]);
}

void SpannungenSendenLauf::positionGeaendert()
{
    // Uses the range of the rail in force, so after a rail change it must run after
    // SendezustandEinrichten. Several moves between two ticks go out as one value, the last.
    m_angezeigt = SpannungBeiPosition(m_wert);
    geraet().spannungSenden.wertGeaendert = true;
    emit wertGeaendert(m_wert);
}

void SpannungenSendenLauf::wertNeuSenden()
{
    positionGeaendert();
}

void SpannungenSendenLauf::wertSetzen(int wert)
{
    wert = std::clamp(wert, 0, m_daMaximum);
    // An unchanged value is not marked for sending. Callers that want it sent again, such as
    // wertEingeben, call positionGeaendert themselves.
    if (wert == m_wert)
        return;
    m_wert = wert;
    positionGeaendert();
}

void SpannungenSendenLauf::wertEingeben(const QString &text)
{
    TextNachPuffer(text);
    // A number below 0 gets no message; wertSetzen raises it to 0.
    int wert = PufferNachInt();
    if (wert > m_daMaximum) {
        Prompt::zeigen(Meldungstext(437));
        wert = m_daMaximum;
    }
    wertSetzen(wert);
    positionGeaendert();
}

void SpannungenSendenLauf::abgleichpunktSetzen(bool oben)
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    const bool zwoelf = z.daMaximum == 4095;
    // The positions 230 and 20 must agree with the texts schieneNeuSchalten stores for 8-bit
    // rails, otherwise the dialog shows another point than the one sent.
    wertSetzen(oben ? (zwoelf ? z.abHiDA : 230) : (zwoelf ? z.abLoDA : 20));
}

QString SpannungenSendenLauf::spannungText() const
{
    return FestkommaText(m_angezeigt, 15, 3);
}

QString SpannungenSendenLauf::abgleichpunktText(bool oben) const
{
    return oben ? m_abHi : m_abLo;
}

void SpannungenSendenLauf::takt()
{
    const VerbindungsZustand &v = verbindung();
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || v.empfangsSperreStart || !m_wache.laeuft())
        return;
    if (m_wache.pruefen(hauptUmgebung()))
        return sendenBeendet();
    SpannungSendenZustand &z = geraet().spannungSenden;
    if (z.wertGeaendert) {
        // Kept because the slider can move while the send waits. If 1200 is going out and m_wert
        // becomes 1300, the comparison below leaves the flag set and 1300 follows at the next
        // tick. In test mode the value counts as sent whatever the result.
        const int position = m_wert;
        // The value counts as sent once the tester confirmed it; a refused one goes out again.
        const int r = z.daMaximum == 4095 ? DacWertSenden16(z.befehl16, position, position, z.letzterWert)
                                           : DacWertSenden8(z.befehl8, position, z.letzterWert);
        if ((r == 0 || verbindung().testmodus) && m_wert == position)
            z.wertGeaendert = false;
        emit gesendet();
    }
    if (!m_aktiv || m_schliesst)
        return;

    const std::optional<UeberstromBefund> b = UeberstromPruefen(m_wahl, m_angezeigt, m_ueberstromAus);
    if (!b)
        return;
    // The supplies go off before the signals, the event processing and the log, which may take
    // time.
    allesAus();
    emit fensterSchliessen();
    geraet().abgleichAktion = 2;
    QCoreApplication::processEvents();
    emit abgleichassistentSchliessen();
    if (MeldungsLog *h = meldungsLog())
        h->MeldungStilFehler();
    sendeLogZeile(Meldungstext(317) + QStringLiteral(" ") + b->kennung);
    // The 600 V limit gets just the line above; measured voltage and current are logged for the
    // current limit with a voltage collapse.
    if (b->strombegrenzung) {
        sendeLogZeile(Meldungstext(966));
        sendeLogZeile(Meldungstext(967) + ZahlAllgemein(b->u) + Meldungstext(968) + ZahlAllgemein(m_angezeigt)
                      + QStringLiteral("V"));
        sendeLogZeile(QStringLiteral("I=") + ZahlAllgemein(b->i) + QStringLiteral("mA"));
    }
}

void SpannungenSendenLauf::ueberstromAbschaltungAusSetzen(bool aus)
{
    m_ueberstromAus = aus;
    MeldungsLog *h = meldungsLog();
    if (!h)
        return;
    if (aus) {
        h->MeldungStilFehler();
        h->Meldung(Meldungstext(964));
    } else {
        h->MeldungStilNormal();
        h->Meldung(Meldungstext(965));
    }
}

// zeile must be a valid row of KalibrierZeilenUnten, as it is used directly as an index. The value
// is in force and signalled before the file is written, so a failed write loses the saving but not
// the value.
void SpannungenSendenLauf::kalibrierOffsetSpeichern(int zeile, double offset)
{
    // Stored as the grid shows it.
    geraet().kalibrierung.*KalibrierZeilenUnten()[zeile].wert = TextNachDouble(ZahlAllgemein(offset));
    emit kalibrierwerteGeaendert();
    if (!KalibrierdatenSpeichern(KalibrierdatenDatei()))
        Prompt::zeigen(SpeicherFehlerText(QStringLiteral("Kalibrierdaten.dat")));
}

void SpannungenSendenLauf::daOffsetSpeichern()
{
    SpannungSendenZustand &z = geraet().spannungSenden;
    KartenBereich *karte = offsetKarte(m_wahl);
    if (!karte || z.daMaximum != 4095)
        return;
    const int position = m_wert;
    const int neu = NeuerDaOffset(position);
    // An offset of 95 is still stored and 96 is refused, before anything has been changed.
    if (neu > kDaOffsetGrenze) {
        Prompt::zeigen(Meldungstext(703));
        return;
    }
    daOffsetAblegen(*karte, neu);
    z.abLoDA = position;
    // Carries the present position across the switch, which would otherwise set the value to the
    // new offset.
    z.uebergabePosition = position;
    schieneNeuSchalten();
    abgleichpunktSetzen(false);
    offsetGespeichert();
}

void SpannungenSendenLauf::daOffsetEingeben(const QString &text)
{
    KartenBereich *karte = offsetKarte(m_wahl);
    if (!karte || geraet().spannungSenden.daMaximum != 4095)
        return;
    qint32 neu = 0;
    if (!EingabeNachInt(text, neu)) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Offset DA"), text, true));
        return;
    }
    if (neu > kDaOffsetGrenze) {
        Prompt::zeigen(Meldungstext(703));
        return;
    }
    daOffsetAblegen(*karte, neu);
    // No position is handed over here, unlike in daOffsetSpeichern, so the rail comes back at the
    // typed offset.
    schieneNeuSchalten();
    offsetGespeichert();
}

void SpannungenSendenLauf::offsetGespeichert()
{
    positionGeaendert();
    emit meldung(Meldungstext(308));
    WartenMs(1000);
    emit meldung(QString());
}

bool SpannungenSendenLauf::suchWarten(int ms)
{
    WartenMs(ms);
    QCoreApplication::processEvents();
    // A closed dialog ends the search quietly, since the close sequence does the switching off.
    // When the check below finds a reason, sendenBeendet has to do it.
    if (!m_aktiv || m_schliesst || !m_wache.laeuft())
        return false;
    if (m_wache.pruefen(hauptUmgebung())) {
        sendenBeendet();
        return false;
    }
    return true;
}

void SpannungenSendenLauf::sendenBeendet()
{
    allesAus();
    if (m_wache.durchFehler())
        emit meldung(m_wache.grundText());
}

void SpannungenSendenLauf::ausblenden()
{
    // Set before the wait, so that a close during that second is noticed by schliessenBeginnen and
    // einblenden later returns false.
    m_ausgeblendet = true;
    m_ausgeblendetGeschlossen = false;
    wertSetzen(0);
    QCoreApplication::processEvents();
    // The second covers three ticks of 300 ms, in which the 0 goes out. Stopping the timer first
    // would leave the last voltage on the rail.
    WartenMs(1000);
    m_takt->stop();
    emit sichtbarGeaendert(false);
}

bool SpannungenSendenLauf::einblenden()
{
    // The timer stays stopped and the value stays at 0; the caller starts the ticks again with
    // taktFortsetzen.
    m_ausgeblendet = false;
    if (m_ausgeblendetGeschlossen)
        return false;
    emit sichtbarGeaendert(true);
    return true;
}

void SpannungenSendenLauf::taktFortsetzen()
{
    m_takt->start();
}
