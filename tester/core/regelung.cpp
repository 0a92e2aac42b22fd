/*
 * Runs one regulation tick: it decides whether the heater passes from voltage to current
 * regulation, then moves heater, anode and G2 by single converter steps. Flags, timers and last
 * converter values lie in schaltung(), measured values in verbindung() and nominal values in
 * roehre(). The switching actions clear a supply's flag while they set it, which keeps the tick
 * away from it. The order within a tick matters: restart check, switch-over and phase come before
 * the steps that depend on them.
 */
#include "tester/core/protokoll.h"
#include "tester/core/regelung.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/schaltzustand.h"

#include "common/meldungstexte.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

namespace {

RegelZustand &instanz()
{
    static RegelZustand z;
    return z;
}

// Switch-over to current regulation: the current must stay above this share of nominal
// and change by less than the second share between two samples this far apart.
constexpr double kUmschaltAnteil = 0.75;
constexpr double kStabilAnteil = 0.005;
constexpr int kUmschaltMs = 5000;
constexpr int kStabilMs = 5000;
// The 8-bit heater current regulation keeps the heater voltage within this factor.
constexpr double kHeizspannungGrenze = 1.3;

} // namespace

RegelZustand &regelung()
{
    return instanz();
}

void regelungZuruecksetzen()
{
    // Assigns defaults to the existing object, so references handed out by regelung() stay valid.
    instanz() = RegelZustand{};
}

void RegelungTakt(const UeberwachungsAusgabe &aus, const RegelBefehle &befehle)
{
    RegelZustand &z = regelung();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const RoehrenDaten &r = roehre();
    const BestaetigtSenden senden = befehle.senden ? befehle.senden : BestaetigtSenden(MidiSendenBestaetigt);
    const BestaetigtSenden senden16 = befehle.senden16 ? befehle.senden16 : BestaetigtSenden(MidiSenden16Bit);
    SchaltZustand &sz = schaltung();
    const bool h12 = Versorgungskarte::IstZwoelfBit(g.karteVersionH);
    const bool lo = schaltung().heizbereichHi == 0;
    const QString regeln = Meldungstext(707);

    // A tester that has just restarted holds nothing and reports 0: a step on those values
    // would drive its outputs up to the top. Its regulation ends with the run.
    if (Abbruchcode() == Abbruch::kNeustartProzessor) {
        sz.regelungH = sz.regelungA = sz.regelungG2 = 0;
        return;
    }

    // Switch-over voltage: two (8-bit) or four (12-bit) converter steps below nominal.
    double us = 0.0;
    // With an 8-bit full scale of 12.75 V one step is 0.05 V, so a 6.3 V heater may switch over
    // from 6.2 V on.
    if (h12)
        us = r.uh - 4.0 * g.bereichH.aufl;
    else
        us = r.uh - 2.0 * (lo ? g.maxSHeizspannung0 : g.maxSHeizspannung1) / 255.0;

    if (schaltung().aufStromGeschaltet == 0 && v.stromregelung && v.uh >= us) {
        if (h12) {
            // v.ih is in mA and r.ih in A, hence the factor 1000. The timer passes 5000 ms at the
            // 17th tick of 300 ms.
            if (r.ih > 0.0 && v.ih > r.ih * 1000.0 * kUmschaltAnteil) {
                schaltung().umschaltTimer += kRegelIntervallMs;
                if (schaltung().umschaltTimer > kUmschaltMs) {
                    schaltung().umschaltTimer = 0;
                    // Compares with the sample of the previous round: for a 0.3 A heater the
                    // current may have fallen by less than 1.5 mA. The start value 100000 set by
                    // HeizungEinschalten makes the first round fail, so that it merely stores a
                    // sample.
                    if (r.ih * 1000.0 * kStabilAnteil > schaltung().vorherigerHeizstrom - v.ih) {
                        aus(false, Meldungstext(251));
                        schaltung().aufStromGeschaltet = 1;
                    } else {
                        schaltung().vorherigerHeizstrom = v.ih;
                        schaltung().heizungStabil = 0;
                        schaltung().zeitSeit12BitSchritt = 0;
                    }
                }
            }
        } else if (z.aufwaermSekunden >= 15 && (v.ih < r.ih * 1000.0 * 1.1 || z.aufwaermSekunden > 45)) {
            // The 8-bit card goes by warm-up time: from 15 s on once the current is below 110 % of
            // nominal, after 45 s whatever the current is.
            aus(false, Meldungstext(251));
            schaltung().aufStromGeschaltet = 1;
        }
    }
    // The phase picks the heater block below, so voltage and current regulation cannot both step
    // in one tick.
    schaltung().stromRegelPhase = schaltung().aufStromGeschaltet == 1 ? 1 : 0;

    // External AC heating: nothing to regulate.
    if (r.heizart.startsWith(QLatin1Char('~')) && g.wechselstromheizung == 2)
        schaltung().regelungH = 0;

    // Heater voltage, 8-bit card.
    if (!h12 && schaltung().regelungH == 1 && schaltung().stromRegelPhase == 0) {
        const double unten = lo ? g.regHUloU : g.regHUhiU;
        const double oben = lo ? g.regHUloO : g.regHUhiO;
        // The lower and upper tolerances form a dead band around nominal; without it the converter
        // would step back and forth between two neighbouring values.
        if (r.uh - unten > v.uh && sz.letzterHeizwert8 < 255) {
            aus(false, regeln + QStringLiteral("++"));
            DacWertSenden8(Protokoll::kHeizung8, sz.letzterHeizwert8 + 1, sz.letzterHeizwert8, senden);
        }
        if (r.uh + oben < v.uh && sz.letzterHeizwert8 > 0) {
            aus(false, regeln + QStringLiteral("--"));
            DacWertSenden8(Protokoll::kHeizung8, sz.letzterHeizwert8 - 1, sz.letzterHeizwert8, senden);
        }
    }

    // Heater current, 12-bit card.
    if (h12 && schaltung().regelungH == 1 && schaltung().stromRegelPhase == 1) {
        const double s = g.bereichH.aufl;
        const double o = g.bereichH.offsetDA;
        const double d = g.reg12BitMaxAbweichung;
        // The current asks for the step, but the voltage limits it: the next converter value must
        // stay below nominal plus the permitted deviation. With 6.3 V and 0.5 V the heater is not
        // driven beyond about 6.8 V, even when the current stays too low.
        if ((r.ih - g.reg12BitHU) * 1000.0 > v.ih && r.uh + d > (sz.letzterHeizwert16 + 1) * s) {
            aus(false, regeln + QStringLiteral("++"));
            int n = sz.letzterHeizwert16 + 1;
            if (lo && n > g.bereichH.umaxLoDA) {
                aus(false, Meldungstext(789));
                n = static_cast<int>(g.bereichH.umaxLoDA);
            } else if (!lo && n > g.bereichH.umaxHiDA) {
                n = static_cast<int>(g.bereichH.umaxHiDA);
            }
            // The offset goes into the sent value only. The stored value stays free of it, because
            // the limits above multiply it by the resolution to get a voltage.
            DacWertSenden16(Protokoll::kHeizung16, static_cast<int>(n + o), n, sz.letzterHeizwert16, senden16);
            sz.zeitSeit12BitSchritt = 0;
        }
        if ((r.ih + g.reg12BitHO) * 1000.0 < v.ih && r.uh - d < (sz.letzterHeizwert16 - 1) * s) {
            aus(false, regeln + QStringLiteral(" --"));
            const int n = sz.letzterHeizwert16 > 0 ? sz.letzterHeizwert16 - 1 : 0;
            DacWertSenden16(Protokoll::kHeizung16, static_cast<int>(n + o), n, sz.letzterHeizwert16, senden16);
            sz.zeitSeit12BitSchritt = 0;
        }
        // Each step sets the time back to 0, so the heater counts as stable after more than 5 s
        // without one.
        if (schaltung().zeitSeit12BitSchritt > kStabilMs)
            schaltung().heizungStabil = 1;
        else
            schaltung().zeitSeit12BitSchritt += kRegelIntervallMs;
    }

    // Heater current, 8-bit card.
    if (!h12 && schaltung().regelungH == 1 && schaltung().stromRegelPhase == 1) {
        const double m = lo ? g.maxSHeizspannung0 : g.maxSHeizspannung1;
        const double unten = lo ? g.regHIloU : g.regHIhiU;
        const double oben = lo ? g.regHIloO : g.regHIhiO;
        // A 6.3 V heater gets further steps up only while its set voltage is at most 8.19 V.
        const bool zuWenig = (r.ih - unten) * 1000.0 > v.ih && r.uh * kHeizspannungGrenze >= sz.letzterHeizwert8 * m / 255.0;
        if (zuWenig && sz.letzterHeizwert8 < 255) {
            aus(false, regeln + QStringLiteral("++"));
            DacWertSenden8(Protokoll::kHeizung8, sz.letzterHeizwert8 + 1, sz.letzterHeizwert8, senden);
        } else if (zuWenig && lo) {
            // Reached at converter value 255: the low range has no step left for the missing
            // current.
            aus(false, Meldungstext(789));
        }
        if ((r.ih + oben) * 1000.0 < v.ih && sz.letzterHeizwert8 > 0) {
            aus(false, regeln + QStringLiteral("--"));
            DacWertSenden8(Protokoll::kHeizung8, sz.letzterHeizwert8 - 1, sz.letzterHeizwert8, senden);
        }
    }

    // A 12-bit heater card is regulated by current alone, so its LED also needs the current
    // regulation to be chosen.
    z.ledHeizung = schaltung().regelungH == 1 && (!h12 || v.stromregelung);

    // Anode and G2 on 8-bit cards: one step towards the applied voltage.
    auto nachregeln = [&](int freigabe, unsigned char &wert, double soll, double ist, double unten, double oben, int befehl,
                          bool &led) {
        // The LED shows that the regulation is enabled, not that this tick made a step.
        if (freigabe != 1) {
            led = false;
            return;
        }
        if (soll - unten > ist && wert < 255)
            DacWertSenden8(befehl, wert + 1, wert, senden);
        if (soll + oben < ist && wert > 0)
            DacWertSenden8(befehl, wert - 1, wert, senden);
        led = true;
    };
    // 12-bit anode and G2 cards are not stepped here; they keep the value the switching sent.
    if (!Versorgungskarte::IstZwoelfBit(g.karteVersionA)) {
        const bool hi = v.anodenMessbereichHi == 1;
        nachregeln(schaltung().regelungA, schaltung().letzterAnodenwert8, r.ua, v.ua, hi ? g.regAUhiU : g.regAUloU, hi ? g.regAUhiO : g.regAUloO, 12,
                   z.ledAnode);
    }
    if (!Versorgungskarte::IstZwoelfBit(g.karteVersionG2))
        nachregeln(schaltung().regelungG2, schaltung().letzterG2Wert8, r.ug2, v.ug2, g.regG2U_U, g.regG2U_O, 14, z.ledG2);
}
