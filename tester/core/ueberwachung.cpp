/*
 * Judges the measured supply values against set values, tube data and device limits, and stands in
 * for the measurements in test mode. VersorgungUeberwachen runs the four supply checks on the
 * shared link state; a fault ends up as an abort code plus log lines through the caller's
 * callback. Heater, anode and G2 also have latches: the current limiting check sets or clears them
 * first, and the over-voltage check then skips a latched supply. EinschwingZaehlerTakt is stepped
 * separately and opens the voltage checks of a supply once its countdown reaches 0.
 */
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/schaltzustand.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <algorithm>
#include <cmath>

namespace {

UeberwachungsZustand &instanz()
{
    static UeberwachungsZustand z;
    return z;
}

// Multiplies the tube's ikMax: with ikMax 50 mA and kathodenFaktor 1.0 the cathode check trips
// above 110 mA, with 2.0 above 220 mA.
constexpr double kKathodenstromFaktor = 2.2;
// Set G1 voltages of 0.3 V or less are not judged for under-voltage; above that, the reading must
// reach 80 % of the set value plus the display offset.
constexpr double kG1MinBetrag = 0.3;
constexpr double kG1Anteil = 0.8;
// In mA: with an anode current at or below this, a G2 over-current gets extra explanatory lines in
// the log.
constexpr double kIaOhneAnodenstrom = 1.0;

enum class Versorgung { Heizung, Anode, G2 };

unsigned char &latch(Versorgung v)
{
    UeberwachungsZustand &u = ueberwachung();
    switch (v) {
    case Versorgung::Heizung: return u.stoerungH;
    case Versorgung::Anode: return u.stoerungA;
    default: return u.stoerungG2;
    }
}

// Latch and LED on, abort code -3, the line in the error style.
void stoerungMelden(Versorgung v, const QString &zeile, const UeberwachungsAusgabe &aus)
{
    latch(v) = 1;
    AbbruchSetzen(Abbruch::kVersorgung);
    aus(true, zeile);
}

// The separator is a parameter because G1 is measured as a positive amount: passing ": -" puts the
// sign in front of it, while the set value brings its own sign.
QString istSoll(const QString &text, const QString &trenner, double ist, double soll)
{
    return text + QLatin1Char(' ') + Meldungstext(970) + trenner + ZahlAllgemein(ist) + QStringLiteral("V, ")
           + Meldungstext(971) + QStringLiteral(": ") + ZahlAllgemein(soll) + QStringLiteral("V");
}

} // namespace

UeberwachungsZustand &ueberwachung()
{
    return instanz();
}

void ueberwachungZuruecksetzen()
{
    // Assigns into the existing object, so references obtained earlier from ueberwachung() stay
    // valid and see the defaults.
    instanz() = UeberwachungsZustand{};
}

bool HeizungExtern()
{
    const int b = geraet().wechselstromheizung;
    return b == 3 || (b == 2 && roehre().heizart.startsWith(QLatin1Char('~')));
}

// Scales the tube-data currents linearly from the typical to the applied voltages. With ia 10 mA,
// Ua 200 V against a typical 250 V gives about 8 mA; a G2 at half its typical voltage halves that
// again to 4 mA.
void MesswerteSimulieren(double typUa, double typUg1, double typUg2)
{
    VerbindungsZustand &v = verbindungIntern();
    const RoehrenDaten &r = roehre();
    const int b = geraet().wechselstromheizung;
    // Keeps the divisions finite when a typical voltage is 0.
    constexpr double eps = 0.0001;

    // Exempt heaters keep whatever uh and ih held before. Treatment 4 is exempt here too, although
    // HeizungExtern() does not count it as external.
    const bool heizungAusgenommen = b == 3 || b == 4 || (b == 2 && r.heizart.startsWith(QLatin1Char('~')))
                                    || (r.heizart == QStringLiteral("keine") && r.systemart != QStringLiteral("Nixie"));
    if (!heizungAusgenommen) {
        v.uh = r.uh;
        // The tube data hold amperes, the link state milliamperes.
        v.ih = r.ih * 1000.0;
    }
    v.ua = r.ua;

    double g = std::fabs(typUg1);
    const double a = std::fabs(r.ug1);
    double i = r.ia * (r.ua / (typUa + eps));
    if (r.hatG2 == 1)
        i = r.ug2 / (typUg2 + eps) * i;
    // A typical bias under 1 V is too small to divide by sensibly, so 5 V takes its place.
    if (g < 1.0)
        g = 5.0;
    // Roughly 2 - a/g: with g = 2 V, a bias of 2 V gives 1, 1 V gives 1.5 and 4 V gives 0. A
    // stronger bias turns negative and is cut to 0 below.
    double f = (g + (g - a)) / (g + eps);
    if (r.hatG1 == 0)
        f = 1.0;
    i *= f;
    if (i < 0.0)
        i = 0.0;
    v.ia = Runden2(i);
    v.ug1 = a;
    v.ug2 = r.ug2;

    double j = r.ig2 * (r.ua / (typUa + eps)) * (g + (g - a)) / (g + eps);
    if (j < 0.0)
        j = 0.0;
    v.ig2 = Runden2(j);
    v.ug3 = r.ug3;
}

void MesswerteSimuliertNullen()
{
    VerbindungsZustand &v = verbindungIntern();
    v.uh = v.ih = v.ua = v.ia = v.ug2 = v.ig2 = v.ug1 = v.ug3 = 0.0;
}

void TemperaturSimulieren()
{
    // Only for display: TemperaturPruefen returns early in test mode, so this value triggers
    // neither the fan nor an abort.
    verbindungIntern().temperatur = 20.5;
}

int TemperaturPruefen()
{
    UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    const GeraeteEinstellungen &g = geraet();
    // Test mode reports no heat-sink temperature of the tester.
    if (u.temperaturUeberwachung != 1 || v.testmodus)
        return -1;
    const double t = v.temperatur;
    // Stands outside the change test below, so the abort is requested on every call while the
    // limit is reached, even at a steady temperature.
    if (t >= g.temperaturAbbruch)
        AbbruchSetzen(Abbruch::kTemperatur);
    int luefter = -1;
    // A fan command is due only when the reading has changed, which keeps a steady temperature
    // from sending it on every tick. The caller must send the returned value, since it is not
    // offered again for the same reading. Between the two thresholds the fan stays as it is.
    if (t != u.letzteTemperatur) {
        u.letzteTemperatur = t;
        if (t <= g.temperaturLuefterAus)
            luefter = 0;
        if (t >= g.temperaturLuefterEin)
            luefter = 1;
    }
    return luefter;
}

// A supply counts as limiting when its current reaches a share of full scale and its voltage has
// also dropped below a share of the set value. Current below the share clears the latch; high
// current with the voltage still up leaves it alone. The latch keeps a lasting fault to one
// report, except in the 600-V branch, which does not ask it and reports on every call. A
// kurzschluss600 of 0 turns that branch off.
void StrombegrenzungPruefen(const UeberwachungsAusgabe &aus)
{
    UeberwachungsZustand &u = ueberwachung();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const RoehrenDaten &r = roehre();

    // Anode; behind the raise hardware the 600-V range has a limit of its own.
    if (v.aktiverErhoehungswert > 0.0 && v.ia > g.kurzschluss600 && g.kurzschluss600 > 0.0)
        stoerungMelden(Versorgung::Anode, Meldungstext(71) + QStringLiteral(" - 600V"), aus);
    else if (g.maxMAnodenstrom * g.kurzschlussAA > v.ia)
        u.stoerungA = 0;
    else if (r.ua * g.kurzschlussAV > v.ua && u.stoerungA == 0)
        stoerungMelden(Versorgung::Anode, Meldungstext(71), aus);

    if (g.maxMG2Strom * g.kurzschlussG2A > v.ig2)
        u.stoerungG2 = 0;
    else if (r.ug2 * g.kurzschlussG2V > v.ug2 && u.stoerungG2 == 0)
        stoerungMelden(Versorgung::G2, Meldungstext(72), aus);

    // Full scale and both factors must follow the same range, or the measured current would be
    // compared with a threshold of the other one.
    const bool hi = schaltung().heizbereichHi == 1;
    const double vollausschlag = hi ? g.maxMHeizstromLo : g.maxMHeizstrom;
    const double faktorStrom = hi ? g.kurzschlussHAhi : g.kurzschlussHA;
    const double faktorSpannung = hi ? g.kurzschlussHVhi : g.kurzschlussHV;
    if (vollausschlag * faktorStrom > v.ih)
        u.stoerungH = 0;
    else if (v.uh < r.uh * faktorSpannung && u.stoerungH == 0)
        stoerungMelden(Versorgung::Heizung, Meldungstext(hi ? 74 : 73), aus);
}

void UeberspannungPruefen(const UeberwachungsAusgabe &aus)
{
    UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    const GeraeteEinstellungen &g = geraet();
    const RegelZustand &rz = regelung();
    if (u.ueberspannungAktiv != 1)
        return;
    const QString trenner = QStringLiteral(": ");

    // Counter indices are 0 heater, 1 anode, 2 G1, 3 G2. A supply still settling is not judged,
    // because its reading may lag behind a newly set value.
    if (v.einschwingZaehler[0] == 0 && u.stoerungH == 0) {
        double e = 0.0, grenze = 0.0;
        if (Versorgungskarte::IstZwoelfBit(g.karteVersionH)) {
            e = schaltung().letzterHeizwert16 * g.bereichH.aufl;
            grenze = e + g.ueberspannungUhHi;
        } else if (schaltung().heizbereichHi == 0) {
            // 8-bit cards: the last value sent is a share of 255 of full scale. A value of 51 at
            // 20 V full scale means 4 V expected.
            e = schaltung().letzterHeizwert8 * g.maxSHeizspannung0 / 255.0;
            grenze = e + g.ueberspannungUhLo;
        } else {
            e = schaltung().letzterHeizwert8 * g.maxSHeizspannung1 / 255.0;
            grenze = e + g.ueberspannungUhHi;
        }
        if (v.uh > grenze)
            stoerungMelden(Versorgung::Heizung, istSoll(Meldungstext(608), trenner, v.uh, e), aus);
    }

    if (v.einschwingZaehler[1] == 0 && u.stoerungA == 0) {
        double e = 0.0, grenze = 0.0;
        if (Versorgungskarte::IstZwoelfBit(g.karteVersionA)) {
            e = v.sollUa;
            grenze = e + g.ueberspannungUaHi;
        } else if (v.anodenMessbereichHi == 0) {
            e = schaltung().letzterAnodenwert8 * g.maxSAnodenspannung0 / 255.0;
            grenze = e + g.ueberspannungUaLo;
        } else {
            e = schaltung().letzterAnodenwert8 * g.maxSAnodenspannung1 / 255.0;
            // MesswertUmrechnen adds the raise value to the measured anode voltage, so the limit
            // must rise by the same amount or every raised anode would trip.
            grenze = e + v.aktiverErhoehungswert + g.ueberspannungUaHi;
        }
        if (v.ua > grenze)
            stoerungMelden(Versorgung::Anode, istSoll(Meldungstext(609), trenner, v.ua, e), aus);
    }

    if (v.einschwingZaehler[3] == 0 && u.stoerungG2 == 0) {
        const double e = Versorgungskarte::IstZwoelfBit(g.karteVersionG2) ? v.sollUg2 : schaltung().letzterG2Wert8 * g.maxSG2Spannung / 255.0;
        if (v.ug2 > e + g.ueberspannungUg2)
            stoerungMelden(Versorgung::G2, istSoll(Meldungstext(610), trenner, v.ug2, e), aus);
    }

    if (v.einschwingZaehler[2] == 0) {
        const double e = v.sollUg1;
        // sollUg1 is negative and ug1 a positive amount, hence -e. Set to -10 V with a tolerance
        // of 2 V and no offset, a reading above 12 V trips.
        const double grenze = Versorgungskarte::IstZwoelfBit(g.karteVersionG1) ? -e + schaltung().g1AnzeigeOffset + g.ueberspannungUg1
                                                          : -e + g.ueberspannungUg1;
        if (v.ug1 > grenze) {
            // No latch: the line comes again on every tick while the fault holds.
            AbbruchSetzen(Abbruch::kVersorgung);
            aus(true, istSoll(Meldungstext(611), QStringLiteral(": -"), v.ug1, e));
        }
    }
}

void G1UnterspannungPruefen(const UeberwachungsAusgabe &aus)
{
    VerbindungsZustand &v = verbindungIntern();
    const double offset = schaltung().g1AnzeigeOffset;
    if (!Versorgungskarte::IstZwoelfBit(geraet().karteVersionH) || v.einschwingZaehler[2] != 0)
        return;
    const double soll = std::fabs(v.sollUg1);
    // Set to -10 V with offset 0, a reading below 8 V trips: too little bias lets the tube draw
    // more current.
    if (!(soll > kG1MinBetrag && soll * kG1Anteil + offset > std::fabs(v.ug1)))
        return;
    AbbruchSetzen(Abbruch::kVersorgung);
    // The abort is requested on every tick, but the lines appear once. The all-off command clears
    // the flag, so a later fault is logged again.
    if (v.g1Unterspannung)
        return;
    aus(true, Meldungstext(969) + QLatin1Char(' ') + Meldungstext(970) + QStringLiteral(": -") + ZahlAllgemein(v.ug1)
                  + QStringLiteral("V, ") + Meldungstext(971) + QStringLiteral(": ") + ZahlAllgemein(v.sollUg1)
                  + QStringLiteral("V"));
    for (int n : {1013, 1009, 1010, 1011, 1012})
        aus(true, Meldungstext(n));
    v.g1Unterspannung = true;
}

// A range change of the anode takes its voltage through 0 while G2 stays on: for that
// moment the cathode current goes to G2. The G2 current check waits until the G2 current is
// within its limit again (the moment is over), at most until the anode's settle countdown
// has run out; a G2 current that stays (no anode connected) is judged then.
bool AnodenumschaltungHaeltG2()
{
    SchaltZustand &s = schaltung();
    const VerbindungsZustand &v = verbindung();
    if (s.anodeUmgeschaltet == 0)
        return false;
    // The countdown bounds the wait; without it a lasting G2 over-current would be held back for
    // good.
    if (v.einschwingZaehler[1] > 0 && v.ig2 > ueberwachung().grenzeIg2)
        return true;
    // Asking has a side effect: once the answer is false the flag is gone, and later G2 excess is
    // judged at once until another range change sets it.
    s.anodeUmgeschaltet = 0;
    return false;
}

void StromUeberwachen(const UeberwachungsAusgabe &aus)
{
    UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    const RoehrenDaten &r = roehre();
    if (u.stromUeberwachung != 1) {
        u.ledStromueberwachung = 0;
        return;
    }
    // Suspends the three single limits during a curve recording with a reported over-current and
    // in any manual state. The LED then keeps its last state, and the cathode check further down
    // still runs.
    const bool ausgesetzt = (v.ueberstrom && u.kennlinieLaeuft == 1) || v.manuellZustand != 0;
    if (!ausgesetzt) {
        u.ledStromueberwachung = 1;
        // grenzeIh is in amperes, ih in milliamperes; a limit of 0 switches the check off, as for
        // the other two. Testing the abort code keeps a pending supply abort from being logged
        // again as an over-current.
        if (u.grenzeIh > 0.0 && v.ih > u.grenzeIh * 1000.0 && Abbruchcode() != Abbruch::kVersorgung) {
            aus(true, Meldungstext(75) + ZahlAllgemein(v.ih) + QStringLiteral(" mA)(k30)"));
            AbbruchSetzen(Abbruch::kVersorgung);
        }
        if (u.grenzeIa > 0.0 && v.ia > u.grenzeIa && schaltung().bereichsWechsel != 1 && Abbruchcode() != Abbruch::kVersorgung
            && Abbruchcode() != Abbruch::kMaxStromKennlinie) {
            aus(true, Meldungstext(76) + ZahlAllgemein(v.ia) + QStringLiteral(" mA)(k31)"));
            AbbruchSetzen(Abbruch::kVersorgung);
        }
        // AnodenumschaltungHaeltG2() must stay last in the condition, since it may clear the
        // range-change flag and should only be asked when the G2 limit is really exceeded.
        if (u.grenzeIg2 > 0.0 && v.ig2 > u.grenzeIg2 && Abbruchcode() != Abbruch::kVersorgung
            && !AnodenumschaltungHaeltG2()) {
            aus(true, Meldungstext(77) + ZahlAllgemein(v.ig2) + QStringLiteral(" mA)(k32)"));
            if (v.ia <= kIaOhneAnodenstrom)
                for (int n : {991, 992, 993, 994, 995, 996})
                    aus(true, Meldungstext(n));
            AbbruchSetzen(Abbruch::kVersorgung);
        }
    }
    // Fallback for runs without an anode limit: the sum of anode and G2 current is held against
    // the tube's cathode rating. An ikMax of 0 leaves it off.
    if (r.ikMax > 0.0 && u.grenzeIa == 0.0 && Abbruchcode() != Abbruch::kVersorgung
        && v.ia + v.ig2 > r.ikMax * kKathodenstromFaktor * u.kathodenFaktor) {
        aus(true, Meldungstext(78) + ZahlAllgemein(v.ia + v.ig2) + QStringLiteral(" mA)(k33)"));
        AbbruchSetzen(Abbruch::kVersorgung);
    }
}

// StromUeberwachen comes last because it holds back while a supply abort is pending, leaving the
// more specific line of an earlier check to name the cause.
void VersorgungUeberwachen(const UeberwachungsAusgabe &aus)
{
    StrombegrenzungPruefen(aus);
    UeberspannungPruefen(aus);
    G1UnterspannungPruefen(aus);
    StromUeberwachen(aus);
}

void EinschwingZaehlerTakt()
{
    VerbindungsZustand &v = verbindungIntern();
    // With reception blocked no fresh readings arrive, so the settle time stands still too.
    if (v.empfangsSperreEnde || v.empfangsSperreStart)
        return;
    // While a command waits for its echo the tester may hold the new value already, but
    // the set value it is judged against follows only the confirmation: no settle time
    // runs out before that.
    if (!v.laufendeSendungen.empty())
        return;
    // Heater, anode, G2, G1, G3 (the array holds heater, anode, G1, G2, G3).
    for (int i : {0, 1, 3, 2, 4})
        if (v.einschwingZaehler[i] > 0)
            --v.einschwingZaehler[i];
}

ErweiterteWerte ErweiterteWerteBerechnen()
{
    const VerbindungsZustand &v = verbindung();
    const RoehrenDaten &r = roehre();
    ErweiterteWerte w;
    // The test for 0 also guards the division; when inactive, the percentage stays 0.
    w.iaProzentAktiv = r.ia != 0.0 && ueberwachung().iaProzentFreigabe == 1;
    if (w.iaProzentAktiv)
        w.iaProzent = v.ia * 100.0 / r.ia;
    w.ik = v.ia + v.ig2;
    // Volts times milliamperes times 0.001 gives watts: 250 V at 40 mA is 10 W.
    w.pa = v.ua * v.ia * 0.001;
    w.pg2 = v.ug2 * v.ig2 * 0.001;
    w.ph = v.uh * v.ih * 0.001;
    return w;
}
