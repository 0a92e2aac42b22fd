/*
 * Compares measured heater, anode and G2 values with the tube's nominal ones and corrects the
 * converter values in single steps. Nominal values come from roehre(), measured ones from
 * verbindung() and tolerances from geraet(); a single RegelZustand carries the latch, counters and
 * last converter values from tick to tick. The switch-over decision must run first, because its
 * result picks the voltage or current branch of the same tick. Times are counted in calls, so they
 * hold only if RegelungTakt() is called every kRegelIntervallMs.
 */
#include "tester/main/regelung.h"

#include "common/meldungstexte.h"
#include "tester/device/geraeteeinstellungen.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/verbindung.h"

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

// Overwrites the one state object in place, so references obtained from regelung() stay valid. The
// switch-over latch is cleared with it.
void regelungZuruecksetzen()
{
    instanz() = RegelZustand{};
}

void RegelungTakt(const UeberwachungsAusgabe &aus, const RegelBefehle &befehle)
{
    RegelZustand &z = regelung();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const RoehrenDaten &r = roehre();
    // An empty function in befehle falls back to the real MIDI output.
    const auto senden = befehle.senden ? befehle.senden : std::function<int(int, int)>(MidiSenden);
    const auto senden16 = befehle.senden16 ? befehle.senden16 : std::function<int(int, int)>(MidiSenden16Bit);
    const double schwelle = g.kartenSchwelle12Bit;
    const bool h12 = g.karteVersionH >= schwelle;
    const bool lo = z.heizBereichHi == 0;
    const QString regeln = Meldungstext(707);

    // Switch-over voltage: two (8-bit) or four (12-bit) converter steps below nominal.
    double us = 0.0;
    // Example for 8 bits: with a range of 12.75 V one step is 0.05 V, so a 6.3 V heater may switch
    // over from 6.2 V.
    if (h12)
        us = r.uh - 4.0 * g.bereichH.aufl;
    else
        us = r.uh - 2.0 * (lo ? g.maxSHeizspannung0 : g.maxSHeizspannung1) / 255.0;

    if (z.umgeschaltetStrom == 0 && v.stromregelung && v.uh >= us) {
        if (h12) {
            if (r.ih > 0.0 && v.ih > r.ih * 1000.0 * kUmschaltAnteil) {
                z.umschaltTimer += kRegelIntervallMs;
                if (z.umschaltTimer > kUmschaltMs) {
                    z.umschaltTimer = 0;
                    // The start value of 100000 mA makes the first comparison fail, which stores a
                    // real sample; the latch can close one period later at the earliest. A period
                    // is 17 ticks, as 5100 ms is the first sum above 5000. For 0.3 A the tolerance
                    // is 1.5 mA.
                    if (r.ih * 1000.0 * kStabilAnteil > z.vorherigerHeizstrom - v.ih) {
                        aus(false, Meldungstext(251));
                        z.umgeschaltetStrom = 1;
                    } else {
                        z.vorherigerHeizstrom = v.ih;
                        z.heizungStabil = 0;
                        z.zeitSeitSchritt = 0;
                    }
                }
            }
        } else if (z.aufwaermSekunden >= 15 && (v.ih < r.ih * 1000.0 * 1.1 || z.aufwaermSekunden > 45)) {
            // From 15 s on the current must be below 110 % of nominal, 330 mA for a 0.3 A heater.
            // After 45 s the switch-over happens regardless.
            aus(false, Meldungstext(251));
            z.umgeschaltetStrom = 1;
        }
    }
    z.stromPhase = z.umgeschaltetStrom == 1 ? 1 : 0;

    // External AC heating: nothing to regulate.
    if (r.heizart.startsWith(QLatin1Char('~')) && g.behandlungDirektgeheizt == 2)
        z.regelungH = 0;

    // Heater voltage, 8-bit card.
    if (!h12 && z.regelungH == 1 && z.stromPhase == 0) {
        // The two tolerances form a dead band around nominal in which no step is sent, so the
        // value does not hunt.
        const double unten = lo ? g.regHUloU : g.regHUhiU;
        const double oben = lo ? g.regHUloO : g.regHUhiO;
        if (r.uh - unten > v.uh && z.letzterH8 < 255) {
            aus(false, regeln + QStringLiteral("++"));
            ++z.letzterH8;
            senden(11, z.letzterH8);
        }
        if (r.uh + oben < v.uh && z.letzterH8 > 0) {
            aus(false, regeln + QStringLiteral("--"));
            --z.letzterH8;
            senden(11, z.letzterH8);
        }
    }

    // Heater current, 12-bit card.
    if (h12 && z.regelungH == 1 && z.stromPhase == 1) {
        const double s = g.bereichH.aufl;
        const double o = g.bereichH.offsetDA;
        const double d = g.reg12BitMaxAbweichung;
        // The second condition keeps the next step's voltage below nominal plus d. With 6.3 V, d =
        // 0.5 and 0.02 V steps, going from 300 to 301 (6.02 V) is allowed, from 345 to 346 (6.92
        // V) is not.
        if ((r.ih - g.reg12BitHU) * 1000.0 > v.ih && r.uh + d > (z.letzterH16 + 1) * s) {
            aus(false, regeln + QStringLiteral("++"));
            ++z.letzterH16;
            if (lo && z.letzterH16 > g.bereichH.umaxLoDA) {
                aus(false, Meldungstext(789));
                z.letzterH16 = static_cast<int>(g.bereichH.umaxLoDA);
            } else if (!lo && z.letzterH16 > g.bereichH.umaxHiDA) {
                z.letzterH16 = static_cast<int>(g.bereichH.umaxHiDA);
            }
            // The offset is added only to the value sent; letzterH16 stays without it, so the
            // voltage comparisons remain correct.
            senden16(55, static_cast<int>(z.letzterH16 + o));
            z.zeitSeitSchritt = 0;
        }
        if ((r.ih + g.reg12BitHO) * 1000.0 < v.ih && r.uh - d < (z.letzterH16 - 1) * s) {
            aus(false, regeln + QStringLiteral(" --"));
            if (z.letzterH16 > 0)
                --z.letzterH16;
            senden16(55, static_cast<int>(z.letzterH16 + o));
            z.zeitSeitSchritt = 0;
        }
        if (z.zeitSeitSchritt > kStabilMs)
            z.heizungStabil = 1;
        else
            z.zeitSeitSchritt += kRegelIntervallMs;
    }

    // Heater current, 8-bit card.
    if (!h12 && z.regelungH == 1 && z.stromPhase == 1) {
        const double m = lo ? g.maxSHeizspannung0 : g.maxSHeizspannung1;
        const double unten = lo ? g.regHIloU : g.regHIhiU;
        const double oben = lo ? g.regHIloO : g.regHIhiO;
        // At 6.3 V the limit is 8.19 V. With 0.05 V steps, 163 (8.15 V) may still rise, 164 (8.2
        // V) may not.
        const bool zuWenig = (r.ih - unten) * 1000.0 > v.ih && r.uh * kHeizspannungGrenze >= z.letzterH8 * m / 255.0;
        if (zuWenig && z.letzterH8 < 255) {
            aus(false, regeln + QStringLiteral("++"));
            ++z.letzterH8;
            senden(11, z.letzterH8);
        } else if (zuWenig && lo) {
            // Reached only with the converter at 255, the end of the Lo range.
            aus(false, Meldungstext(789));
        }
        if ((r.ih + oben) * 1000.0 < v.ih && z.letzterH8 > 0) {
            aus(false, regeln + QStringLiteral("--"));
            --z.letzterH8;
            senden(11, z.letzterH8);
        }
    }

    // A 12-bit card has no voltage branch here, so its LED needs current regulation selected.
    z.ledHeizung = z.regelungH == 1 && (!h12 || v.stromregelung);

    // Anode and G2 on 8-bit cards: one step towards the applied voltage.
    auto nachregeln = [&](int freigabe, int &wert, double soll, double ist, double unten, double oben, int befehl,
                          bool &led) {
        if (freigabe != 1) {
            led = false;
            return;
        }
        if (soll - unten > ist && wert < 255) {
            ++wert;
            senden(befehl, wert);
        }
        if (soll + oben < ist && wert > 0) {
            --wert;
            senden(befehl, wert);
        }
        led = true;
    };
    if (g.karteVersionA < schwelle) {
        const bool hi = v.anodenMessbereichHi == 1;
        nachregeln(z.regelungA, z.letzterA8, r.ua, v.ua, hi ? g.regAUhiU : g.regAUloU, hi ? g.regAUhiO : g.regAUloO, 12,
                   z.ledAnode);
    }
    if (g.karteVersionG2 < schwelle)
        nachregeln(z.regelungG2, z.letzterG28, r.ug2, v.ug2, g.regG2U_U, g.regG2U_O, 14, z.ledG2);
}
