/*
 * Measures a tube's emission and, if enabled, its transconductance, after switching its voltages
 * on step by step under abort and overcurrent checks. ausfuehren hands control to ablauf; starten,
 * system, normalesEnde and ende are the overridden steps of that run. Beside the run,
 * SchnellheizungTakt works from a timer and can raise the heater for a while: heizungEinschalten
 * arms it, schnellheizungBeenden takes the raise back and ende clears it again. Run and timer
 * share the phase, the countdown and the saved nominal voltage in pruefung().schnellheizung as
 * well as r.uh, so starten has to save uh before either of them changes it.
 */
#include "tester/pruefverfahren/schnelltest.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace RoehrenDatenZeile;

// Fast heating: the raise of the heater voltage, the timer ticks it may last (30 s), the
// share of the nominal anode current that ends it (or the current without a nominal
// value), and the voltage of the pre-step before the nominal heater voltage.
constexpr double kSchnellFaktor = 1.6;
constexpr int kSchnellTicks = 60;
constexpr double kWarmAnteil = 0.2;
constexpr double kWarmOhneSollIa = 0.09;
constexpr double kVorstufe = 0.6;

QString T(int n)
{
    return Meldungstext(n);
}

QString Z(double x)
{
    return ZahlAllgemein(x);
}

} // namespace

// Multiplies the nominal voltage by 1.6, then lowers the result in two stages: first to stay in
// the heater range of uh, then to stay under the limits of the supply card. With uh = 6.3 the
// starting value is 10.08 V.
double SchnellheizSpannung(double uh, double ih)
{
    const GeraeteEinstellungen &g = geraet();
    double x = uh * kSchnellFaktor;
    const double lo = HeizungLoGrenze();
    if (g.heizBereichAb == 0.0) {
        // Automatic range: a heater of the low range stays in it.
        if (uh <= lo && x > lo)
            x = lo;
    } else if (g.heizBereichAb > uh && x >= g.heizBereichAb) {
        // With a fixed range threshold the raise stops 0.05 V below it, so the range is not
        // changed while heating. For uh = 6.3 and a threshold of 10, 10.08 becomes 9.95.
        x = g.heizBereichAb - 0.05;
    }
    // ih is in A and the limit in mA, hence the factor: 0.3 A is compared as 300.
    const bool grosserStrom = ih * 1000.0 > g.maxMHeizstromLo;
    // The two card types keep their limits in different settings. A heater current above the limit
    // adds a second cap, and the lower of the two wins.
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionH)) {
        x = std::min(x, g.bereichH.umaxHi);
        if (grosserStrom)
            x = std::min(x, g.bereichH.umaxLo);
    } else {
        x = std::min(x, g.maxSHeizspannung1);
        if (grosserStrom)
            x = std::min(x, g.maxSHeizspannung0);
    }
    return x;
}

// Moves the fast heating from kBereit through kErhoeht to kBeendet. One tick can raise the voltage
// and then go straight on to the check for a warm cathode.
void SchnellheizungTakt(PruefUmgebung &u)
{
    const VerbindungsZustand &v = verbindung();
    // Ticks that leave here or at the next check do not reach the countdown, so the 60 ticks are
    // handled ticks and not strictly elapsed time.
    if (v.empfangsSperreStart || v.empfangsSperreEnde)
        return;
    // A tick inside the echo wait of the test's own command would have its heater
    // commands refused: it waits for the next tick.
    if (v.sperre)
        return;
    Schnellheizung &sh = pruefung().schnellheizung;
    RoehrenDaten &r = roehre();
    try {
        if ((sh.phase != Schnellheizphase::kBereit && sh.phase != Schnellheizphase::kErhoeht) || Abbruchcode() < 0) {
            // Nothing to do outside the fast heating of a running quick test; after a stop
            // or an alarm the heater stays as the switch-off left it.
            u.schnellheizungTimer(false);
            return;
        }
        // Counted before the end check: starting from 60, the sixtieth handled tick brings it to 0
        // and ends the raise.
        if (sh.countdown > 0)
            --sh.countdown;
        if (sh.phase == Schnellheizphase::kBereit) {
            // The switch-on below waits for its echoes: no second raise meanwhile.
            sh.phase = Schnellheizphase::kGestoppt;
            u.normal(T(935));
            r.uh = SchnellheizSpannung(sh.uhGespeichert, r.ih);
            Schalten(Schaltaktion::Heizung);
            sh.phase = Schnellheizphase::kErhoeht;
        }
        // A nominal current of 36 gives a threshold of 7.2; without a nominal value, 20 % of zero
        // would count almost any current as warm, so a fixed value is used.
        const double warm = r.ia != 0.0 ? kWarmAnteil * r.ia : kWarmOhneSollIa;
        if (sh.countdown == 0 || (sh.phase == Schnellheizphase::kErhoeht && v.ia > warm)) {
            // The phase changes before the switching below, which waits for echoes, so a tick
            // arriving meanwhile does not switch the heater back a second time.
            sh.phase = Schnellheizphase::kBeendet;
            u.schnellheizungTimer(false);
            r.uh = sh.uhGespeichert;
            Schalten(Schaltaktion::Heizung);
            // heizungEinschalten leaves the heater regulation off while a raise is planned, as it
            // would work against the raised voltage. It starts here, once the nominal value is
            // back.
            schaltung().regelungH = 1;
        }
    } catch (...) {
        u.fehler(QStringLiteral("Exception TfrmHaupt::tmrSchnelltestHeizungTimer"));
    }
}

Schnelltest::Schnelltest(PruefUmgebung &umgebung) : MessLauf(umgebung) {}

void Schnelltest::ausfuehren()
{
    SchaltLauf lauf("Schnelltest");
    ablauf();
}

// Returns false to refuse the run. Both refusals come before pruefungLaeuft is set and the keys
// are locked, so a refused start has neither of them to undo.
bool Schnelltest::starten()
{
    PruefZustand &p = pruefung();
    StatischeErgebnisse &e = p.ergebnisse;
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &sch = schaltung();
    GlaettungSetzen(1);
    for (int s = 1; s <= 3; ++s)
        e.aufheizText[s].clear();
    // A heater deliberately left on from before would show up in the voltage check, so the check
    // is skipped when the rest is off and a last heater value, 8 or 16 bit, is not zero.
    const bool heizungBehalten = v.allesAusserHeizungAus && (sch.letzterHeizwert8 != 0 || sch.letzterHeizwert16 != 0);
    if (!heizungBehalten && SpannungVorEinschaltenPruefen(u))
        return false;
    if (messmodell().roehrenDaten().cell(1, kZeileArt).contains(QLatin1String("Rk"))) {
        u.fehler(T(938));
        return false;
    }
    // As long as this state is set, heizungEinschalten does not send the heater command again. It
    // therefore survives only when the batch carries the hot heater over, and heizungBehalten
    // above has to be worked out first.
    if (!p.stapelHeizungBehalten)
        AllesAusserHeizungAusSetzen(false);
    regelung().aufwaermSekunden = 0;
    AbbruchSetzen(0);
    sch.aufStromGeschaltet = 0;
    sch.stromRegelPhase = 0;
    p.pruefungLaeuft = 1;
    ueberwachung().messungLaeuft = 0;
    messmodell().zeileWaehlen(2);
    u.tastenSperren();
    if (!roehre().stapelLauf)
        u.logLeeren();
    const QString faden = QStringLiteral("memFadentest");
    // The first two memo lines stay; the results of an earlier run below them go.
    messmodell().memoSetzen(faden, messmodell().memoZeilen(faden).mid(0, 2));
    EmissionLoeschen(messmodell().emission());
    u.seiteZeigen(QStringLiteral("tabMeldungen"));
    p.schnellheizung.uhGespeichert = roehre().uh;
    sch.softstartUnterdrueckt = 0;
    p.lauf = StatischerLauf{};
    // heizungEinschalten adds 3 to these pins to find a table row, so the start value 1 points to
    // row 4.
    p.lauf.letzterF1Pin = p.lauf.letzterF2Pin = 1;
    return true;
}

void Schnelltest::statusPruefenVoll()
{
    if (AbbruchStatusPruefen(u) == 1) {
        vollAbschalten();
        stoppen();
    }
}

// Measures one system. The voltages go on in the order heater, G1, G3, anode, G2: the control grid
// has its bias before the anode can draw current, and the screen grid comes after the anode, since
// otherwise it would take the cathode current alone. An abort check and an overcurrent check
// follow each stage, with a message number of its own that tells where it failed.
void Schnelltest::system(int s)
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    const GeraeteEinstellungen &g = geraet();
    const StringGrid &daten = messmodell().roehrenDaten();
    // Taken before systemUebernehmen, because the double triode check for s > 1 concerns the type
    // left by the previous pass.
    const QString artVorher = r.systemart;
    r.aktuellesSystem = s;
    m_system = s;
    const auto ueberspringen = [&] { w.stromUeberwachung = 0; };

    // 1.-3. The heater stays on for a following system that shares it.
    statusPruefenVoll();
    p.schnellheizung.phase = Schnellheizphase::kKeine;
    w.messungLaeuft = 0;
    sch.regelungH = 0;
    regelungAus();
    PruefenObWeiteresSystemZuPruefen(u);
    PruefenObUnterschiedlicherFaden(u);
    const bool folgt = p.weiteresSystem || (r.stapelLauf && p.stapel.chkStapelKennlinienAufnehmen);
    // False for s = 1, so system 1 starts from the full switch-off. System 3 counts as having a
    // predecessor if either 1 or 2 is selected.
    const bool vorgaenger = (s == 2 && messmodell().systemGewaehlt(1)) || (s == 3 && (messmodell().systemGewaehlt(1) || messmodell().systemGewaehlt(2)));
    if (folgt && !p.unterschiedlicherFaden && vorgaenger)
        Schalten(Schaltaktion::AllesAusserHeizungAus);
    else
        vollAbschalten();

    // 4. Both triodes of a double triode are measured in the pass of system 1.
    if (artVorher == kDoppeltriode && s > 1)
        return ueberspringen();

    // 5.-13. The system's data.
    w.stromUeberwachung = 0;
    WartenMs(g.delayMittel);
    statusPruefen();
    if (!systemUebernehmen(s, {272, 273, 274, 275, 276, 285}, true))
        return ueberspringen();
    const bool doppeltriode = r.systemart == kDoppeltriode;
    const bool hochbereich = HeizbereichWaehlen(p.schnellheizung.uhGespeichert, r.heizbereich) == 1;
    // This permits the pre-step for system 1. For the raise itself heizungEinschalten also asks
    // for indirect heating without current control.
    const bool schnell = r.systemart != kStabi && s == 1 && r.ih <= g.hSchnellstartBis && !hochbereich;
    if (schnell)
        p.heizgrenzeFaktor = 1.5;

    // 16. Socket.
    AbbruchgrenzenSetzen(u);
    Schalten(Schaltaktion::SockelBelegung);
    // Both triodes are measured in this pass, so the socket is assigned once for each system.
    // aktuellesSystem must be back at 1 afterwards, as the following steps work on system 1.
    if (doppeltriode) {
        r.aktuellesSystem = 2;
        Schalten(Schaltaktion::SockelBelegung);
        r.aktuellesSystem = 1;
    }
    WartenMs(g.delayRelais);
    statusPruefen();
    w.stromUeberwachung = 1;
    ueberstromPruefen(286, "(h11)");
    // Cleared before the voltages go on, so a code found later was set during this pass.
    AbbruchSetzen(0);

    // 17.-18. Heater, or a stabiliser is ignited instead.
    if (r.systemart != kStabi) {
        heizungEinschalten(s, schnell);
    } else {
        sch.regelungA = 0;
        // Igniting a gas discharge makes the current jump. Monitoring pauses until delayLang has
        // passed, or the ignition could count as an overcurrent.
        w.stromUeberwachung = 0;
        WartenMs(g.delayKurz);
        statusPruefen();
        Schalten(Schaltaktion::StabiZuenden);
        Schalten(Schaltaktion::Anode);
        WartenMs(g.delayLang);
        statusPruefen();
        w.stromUeberwachung = 1;
    }

    // 19.-20. Grids and anode.
    w.stromUeberwachung = 1;
    statusPruefen();
    ueberstromPruefen(287, "(h12)");
    Schalten(Schaltaktion::G1);
    statusPruefen();
    ueberstromPruefen(288, "(h13)");
    Schalten(Schaltaktion::G3);
    statusPruefen();
    ueberstromPruefen(289, "(h14)");
    PruefenObKurzschlussA_G2(u);
    // Tested before the anode and G2 are switched on, so a short between them ends the run without
    // voltage on either.
    if (p.kurzschlussAG2) {
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    Schalten(Schaltaktion::Anode);
    statusPruefen();
    ueberstromPruefen(290, "(h15)");
    Schalten(Schaltaktion::G2);
    statusPruefen();
    ueberstromPruefen(291, "(h16)");
    if (Abbruchcode() == Abbruch::kStabiNichtGezuendet) {
        u.fehler(T(292));
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }

    // 21.-24. Warm-up.
    sch.regelungA = 1;
    if (r.hatG2 == 1)
        sch.regelungG2 = 1;
    u.meldung(QString());
    messmodell().zeileWaehlen(2);
    messmodell().zeileWaehlen(kZeileRi);
    w.messungLaeuft = 1;
    u.aufwaermFensterZeigen();
    // Has to run before heizergebnisse, so that the heater voltage and current noted there belong
    // to the nominal voltage and not to the raised one.
    schnellheizungBeenden();
    sch.regelungH = 0;
    heizergebnisse(s);
    // These two codes get their own message and switch-off; other alarms are left to the checks
    // below.
    if (Abbruchcode() == Abbruch::kBediener || Abbruchcode() == -2) {
        u.fehler(T(Abbruchcode() == Abbruch::kBediener ? 295 : 296));
        Schalten(Schaltaktion::GeregeltAus);
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    ueberstromPruefen(297, "(h17)");
    // The other alarms that closed the window.
    statusPruefen();

    // 25. Emission.
    emission(false);
    u.meldung(QString());

    // 26. Ug1 for the nominal anode current (batch, single-system tubes).
    if (r.stapelLauf && p.stapel.chkStapelUg1Suchen && zwoelfBitG1() && daten.cell(2, kZeileArt).size() < 2
        && daten.cell(3, kZeileArt).size() < 2 && testErlaubt(Testspalte::kSteilheit))
        ug1Suchen(TextNachDouble(daten.cell(1, kZeileIa)), true, p.stapel.chkStapelSAusNeuemArbeitspunkt);

    // 27. Transconductance; below G1 card version 9 its small range ends at the tube's
    // G1 curve start.
    if (testErlaubt(Testspalte::kSteilheit) && g.schnelltestMitSteilheit) {
        ueberstromPruefen(128, "()");
        // A transconductance taken at the newly found Ug1 goes into column 2. That column is free,
        // because the search requires a type text of less than two characters for system 2.
        m_spalteS = p.lauf.stapelUg1 && p.stapel.chkStapelSAusNeuemArbeitspunkt ? 2 : s;
        // The curve start is passed as a magnitude: -10 becomes 10.
        steilheit(std::fabs(r.g1KennlinieAb));
    }

    // 28.
    ueberstromPruefen(286, "()");
    statusPruefen();
    w.stromUeberwachung = 0;
    w.messungLaeuft = 0;
}

void Schnelltest::heizungEinschalten(int s, bool schnell)
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &sch = schaltung();
    const StringGrid &daten = messmodell().roehrenDaten();
    const double nenn = p.schnellheizung.uhGespeichert;
    // Looks in the previous system's column, at row pin + 3, for the heater pins noted last: pin 4
    // is row 7. If F1 and F2 both stand there, the two systems share one heater.
    if (s > 1 && daten.cell(s - 1, p.lauf.letzterF2Pin + 3) == QLatin1String("F2")
        && daten.cell(s - 1, p.lauf.letzterF1Pin + 3) == QLatin1String("F1")) {
        // The heater is the previous system's and already hot.
        sch.softstartUnterdrueckt = 1;
        ueberwachung().stromUeberwachung = 0;
        sch.regelungH = 0;
        regelungAus();
    }
    if (s == 1) {
        if (schnell) {
            // A pre-step at 60 % instead of the soft start.
            sch.softstartUnterdrueckt = 1;
            // For 6.3 V this is 3.78 V for half a second. A cold heater has a low resistance, so
            // the smaller voltage limits the inrush current.
            r.uh = kVorstufe * nenn;
            Schalten(Schaltaktion::Heizung);
            statusPruefen();
            WartenMs(500);
            statusPruefen();
        } else {
            sch.softstartUnterdrueckt = 0;
        }
    }
    r.uh = nenn;
    // A heater kept on from before already has its voltage, so no command is sent.
    if (!v.allesAusserHeizungAus)
        Schalten(Schaltaktion::Heizung);
    statusPruefen();
    if (schnell && r.heizart == QLatin1String("indirekt") && !v.stromregelung) {
        Schnellheizung &sh = p.schnellheizung;
        // Phase and countdown are set before the timer starts, since a tick that finds neither
        // kBereit nor kErhoeht stops the timer.
        sh.phase = Schnellheizphase::kBereit;
        sh.countdown = kSchnellTicks;
        u.schnellheizungTimer(true);
    } else if (!v.allesAusserHeizungAus) {
        sch.regelungH = 1;
    }
}

void Schnelltest::schnellheizungBeenden()
{
    // The fast heating belongs to the warm-up window: the tube is measured at its nominal
    // heater voltage.
    Schnellheizung &sh = pruefung().schnellheizung;
    // Both flags are read before the phase is overwritten. geheizt also covers kBeendet, where the
    // timer has already switched back but the wait at the end is still needed.
    const bool geheizt = sh.phase != Schnellheizphase::kKeine;
    const bool erhoeht = sh.phase == Schnellheizphase::kErhoeht;
    if (sh.phase == Schnellheizphase::kBereit || erhoeht) {
        u.schnellheizungTimer(false);
        sh.phase = Schnellheizphase::kGestoppt;
        sh.countdown = 0;
    }
    roehre().uh = sh.uhGespeichert;
    // After a stop the nominal value is restored in the data, but no command is sent, as that
    // would put the heater on again.
    if (!geheizt || Abbruchcode() < 0)
        return;
    // Only a raised heater needs the command: in kBereit it is still at nominal voltage, in
    // kBeendet the timer has sent it.
    if (erhoeht)
        Schalten(Schaltaktion::Heizung);
    // The timer may have switched the heater back just before the window closed.
    WartenMs(geraet().delayRelais);
    statusPruefen();
}

// Systems 2 and 3 return early, which leaves the values noted for system 1 in place.
void Schnelltest::heizergebnisse(int s)
{
    const RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    StatischeErgebnisse &e = pruefung().ergebnisse;
    if (s != 1 || r.heizart == QLatin1String("keine"))
        return;
    const QString memo = QStringLiteral("memFadentest");
    e.heizspannung = v.uh;
    messmodell().memoAnhaengen(memo, T(293) + Z(v.uh) + QStringLiteral(" V"));
    e.heizstrom = v.ih;
    messmodell().memoAnhaengen(memo, T(294) + Z(v.ih) + QStringLiteral(" mA"));
    e.aufheizzeit = regelung().aufwaermSekunden;
    messmodell().memoAnhaengen(memo, T(662) + QLatin1Char(' ') + QString::number(regelung().aufwaermSekunden) + QStringLiteral(" s"));
}

void Schnelltest::normalesEnde()
{
    const PruefZustand &p = pruefung();
    if (roehre().stapelLauf && p.stapel.chkStapelKennlinienAufnehmen && !p.unterschiedlicherFaden)
        Schalten(Schaltaktion::AllesAusserHeizungAus); // the curve recording of the batch follows with the tube heated
    else
        vollAbschalten();
}

void Schnelltest::ende()
{
    PruefZustand &p = pruefung();
    SchaltZustand &sch = schaltung();
    p.messdatenVorhanden = 1;
    // A run cut short in the pre-step or during the raise can leave r.uh at another value, such as
    // 3.78 instead of 6.3.
    roehre().uh = p.schnellheizung.uhGespeichert;
    u.schnellheizungTimer(false);
    p.schnellheizung.phase = Schnellheizphase::kGestoppt;
    p.schnellheizung.countdown = 0;
    messmodell().zeileWaehlen(2);
    // After an abort the page stays where it is, so the messages remain in view.
    if (Abbruchcode() >= 0) {
        u.seiteZeigen(QStringLiteral("tabLinks"));
        u.bemerkungFokussieren();
        u.seiteZeigen(QStringLiteral("tabEmission"));
    }
    sch.regelungH = 0;
    sch.aufStromGeschaltet = 0;
    sch.stromRegelPhase = 0;
    sch.softstartUnterdrueckt = 0;
    regelungAus();
    p.pruefungLaeuft = 0;
    ErhoehungswertSetzen(0.0);
    sch.g1AnzeigeOffset = 0.0;
    ueberwachung().messungLaeuft = 0;
    u.messungIdZeigen();
    // The keys come back last, when the run's state is cleared, so a new start does not meet
    // half-reset values.
    u.tastenFreigeben();
}
