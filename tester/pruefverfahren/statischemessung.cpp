/*
 * Measures a tube's static values one system after the other: socket, heater, grids and anode are
 * switched on in a fixed order, the warm-up is awaited, then the measuring steps run on the hot
 * tube. Set values are put into roehre() and sent with Schalten(), readings come from
 * verbindung(), and results go to the emission table, the memos and pruefung().ergebnisse. Later
 * steps feed on earlier ones: the inner resistance uses the readings of the anode step, and the
 * grid current needs the steepness of the same system. On a fault the voltages go off before
 * stoppen() is called.
 */
#include "tester/pruefverfahren/statischemessung.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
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

using namespace Ergebniszeile;

namespace Test = Testspalte;
using namespace RoehrenDatenZeile;

// Stabiliser current matching: passes before it gives up.
constexpr int kStabiAnpassungMax = 300;

QString T(int n)
{
    return Meldungstext(n);
}

QString Z(double x)
{
    return ZahlAllgemein(x);
}

double zahl(const QString &t)
{
    return TextNachDouble(t);
}

} // namespace

// ---- Plain computations ---------------------------------------------------------------

double GitterstromRunden(double ig)
{
    if (ig > 0.1)
        return Runden3(ig);
    if (ig > 0.01)
        return Runden4(ig);
    if (ig > 0.001)
        return Runden4(ig * 10.0) * 0.1;
    if (ig > 0.0001)
        return Runden4(ig * 100.0) * 0.01;
    if (ig < -0.1)
        return Runden3(ig);
    if (ig < -0.01)
        return Runden4(ig);
    if (ig < -0.001)
        return Runden4(ig * 10.0) * 0.1;
    if (ig < -0.0001)
        return Runden4(ig * 100.0) * 0.01;
    return ig;
}

double GitterstromBerechnen(double i0, double i1, double steilheit)
{
    // Without a steepness there is nothing to divide by, so the grid current is reported as 0;
    // vakuum() passes 0 when this system has no steepness of its own.
    if (steilheit == 0.0)
        return 0.0;
    // The change of anode current, divided by the steepness, is the change of grid voltage that
    // the resistor caused. With i0 = 10, i1 = 10.12 and a steepness of 5 this gives 0.12 / 6 =
    // 0.02.
    return GitterstromRunden((i1 - i0) / (steilheit * 1.2));
}

QString VakuumfaktorText(double faktor)
{
    // The comparison is signed, so a negative factor also gets the o.k. text; exactly 0.0001 gets
    // the question mark.
    return ZahlGruppiert(faktor, 8) + (faktor < 0.0001 ? QStringLiteral("; o.k. (<0,0001)") : QStringLiteral("?"));
}

Kathodenwiderstand KathodenwiderstandBerechnen(const QString &systemart, double ia, double ig2, double rkOhm,
                                               double ua, double ug1, double ug2, double ug1System2)
{
    Kathodenwiderstand k;
    const double ik = ia + ig2;
    // The cathode carries anode and G2 current together; mA times Ohm times 0.001 gives volts.
    // With 5 mA, 1 mA and 500 Ohm the drop is 3.0 - 0.09 = 2.91 V.
    k.uRk = ik * rkOhm * 0.001 - 0.09;
    double y;
    // The system type decides which voltage the cathode resistor shifts: the G2 value, the G1
    // value, or neither, in which case the second system's own Ug1 is taken as it stands.
    if (systemart.contains(QLatin1String("+G1 Rk")))
        y = ug2 - k.uRk;
    else if (systemart.contains(QLatin1String("-G1 Rk")))
        y = ug1 - k.uRk;
    else
        y = ug1System2;
    y -= 0.15;
    // The second system's grid is never set positive. With ug1 = 0 and a drop of 2.91 V the "-G1
    // Rk" case gives -2.91 - 0.15 = -3.06 V; a positive result would be cut to 0. The anode
    // voltage shrinks by the same drop: 250 V becomes 247.1 V.
    k.ug1 = std::min(y, 0.0);
    k.uaSystem2 = Runden1(ua - k.uRk);
    return k;
}

// ---- The run ----------------------------------------------------------------------------

StatischeMessung::StatischeMessung(PruefUmgebung &umgebung) : MessLauf(umgebung) {}

void StatischeMessung::ausfuehren()
{
    // Lives until ablauf() is left, also when it is left by an exception, so the whole run lies
    // within one SchaltLauf.
    SchaltLauf lauf("StatischeMessung");
    ablauf();
}

// Prepares the run and returns false when it must not start. The old results are cleared before
// the two refusals, so they are gone even then; the buttons are locked and the memos changed only
// once both checks have passed.
bool StatischeMessung::starten()
{
    PruefZustand &p = pruefung();
    StatischeErgebnisse &e = p.ergebnisse;
    GlaettungSetzen(1);
    for (int s = 1; s <= 3; ++s)
        e.aufheizText[s].clear();
    std::fill(std::begin(e.gitterstrom), std::end(e.gitterstrom), 0.0);
    e.iaMitWiderstand = e.iaOhneWiderstand = 0.0;
    e.heizspannung = e.heizstrom = e.aufheizzeit = 0.0;
    e.anodenstromAenderung.clear();

    if (SpannungVorEinschaltenPruefen(u))
        return false;
    // System 2 of a cathode-resistor type is measured at a calculated grid voltage, which this
    // code does only with the 12-bit G1 card.
    if (messmodell().roehrenDaten().cell(1, kZeileArt).contains(QLatin1String("Rk")) && !zwoelfBitG1()) {
        u.fehler(T(939));
        return false;
    }

    // When the batch has kept the heater on from an earlier step, this mark must survive, because
    // system() reads it to avoid switching the heater on again.
    if (!p.stapelHeizungBehalten)
        AllesAusserHeizungAusSetzen(false);
    regelung().aufwaermSekunden = 0;
    AbbruchSetzen(0);
    ueberwachung().messungLaeuft = 0;
    p.pruefungLaeuft = 1;
    messmodell().zeileWaehlen(2);
    u.tastenSperren();
    if (!roehre().stapelLauf)
        u.logLeeren();
    schaltung().aufStromGeschaltet = 0;
    schaltung().stromRegelPhase = 0;
    e.anodenstromAenderung.clear();
    e.letzterGitterstrom = 0.0;
    messmodell().memoSetzen(QStringLiteral("memFadentest"), messmodell().memoZeilen(QStringLiteral("memFadentest")).mid(0, 2));
    QStringList kurz = messmodell().memoZeilen(QStringLiteral("memKurzschlusstest"));
    // The reverse-diode step puts text 627 into its result line, so this removes that step's lines
    // from the last run and leaves the other lines of the memo.
    kurz.erase(std::remove_if(kurz.begin(), kurz.end(), [](const QString &z) { return z.contains(T(627)); }), kurz.end());
    messmodell().memoSetzen(QStringLiteral("memKurzschlusstest"), kurz);
    EmissionLoeschen(messmodell().emission());
    u.seiteZeigen(QStringLiteral("tabMeldungen"));
    // Resets what the systems hand to each other within one run, such as the steepness for the
    // grid current, the cathode-resistor mark and the vacuum mark.
    p.lauf = StatischerLauf{};
    return true;
}

// Takes one system from switch-off to its last measuring step. Current monitoring is turned off
// around switching that draws a surge and on again after the wait. The error branches have no
// return after stoppen(), so the lines below them depend on stoppen() leaving the method.
void StatischeMessung::system(int s)
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &w = ueberwachung();
    const GeraeteEinstellungen &g = geraet();
    const StringGrid &daten = messmodell().roehrenDaten();
    // Kept before systemUebernehmen() brings in the new data: step 4 needs to know whether the
    // system before this one was a double triode.
    const QString artVorher = r.systemart;
    r.aktuellesSystem = s;
    m_system = s;
    m_durchgriffAnode = false;

    // 1. Reset for the system.
    schaltung().g1AnzeigeOffset = 0.0;
    p.lauf.stabiUeberschuss = p.lauf.stabiDefizit = 0.0;
    schaltung().regelungH = 0;
    regelungAus();
    w.stromUeberwachung = 0;
    w.messungLaeuft = 0;
    // Used on the ways out that skip the system, so that neither the current monitoring nor the
    // measuring mark stays on for a system that is not measured.
    const auto ueberspringen = [&] {
        w.stromUeberwachung = 0;
        w.messungLaeuft = 0;
    };

    // 2.-3. Switch-off before the system; the heater stays on for a following system
    // that shares it.
    PruefenObWeiteresSystemZuPruefen(u);
    PruefenObUnterschiedlicherFaden(u);
    const bool folgt = p.weiteresSystem || (r.stapelLauf && p.stapel.chkStapelKennlinienAufnehmen);
    // System 1 has no predecessor and therefore begins with a full switch-off; system 3 accepts
    // either of the two before it.
    const bool vorgaenger = (s == 2 && messmodell().systemGewaehlt(1)) || (s == 3 && (messmodell().systemGewaehlt(1) || messmodell().systemGewaehlt(2)));
    // The reverse-diode test switches the heater off at its end, so the heater can stay on only if
    // this tube type's column says "nein" for that test.
    if (folgt && !p.unterschiedlicherFaden && vorgaenger
        && messmodell().test().cell(Test::kSperrDiode, r.systemartZeile) == QLatin1String("nein"))
        Schalten(Schaltaktion::AllesAusserHeizungAus);
    else
        vollAbschalten();

    // 4. Both triodes of a double triode are measured in the pass of system 1.
    if (artVorher == kDoppeltriode && s > 1)
        return ueberspringen();

    // 5.
    WartenMs(g.delayLang);
    statusPruefen();

    // 6.-15. The system's data.
    if (!systemUebernehmen(s, {95, 96, 97, 98, 99, 108}, false))
        return ueberspringen();
    const bool doppeltriode = r.systemart == kDoppeltriode;
    AbbruchgrenzenSetzen(u);

    // 16.-17. Socket.
    Schalten(Schaltaktion::SockelBelegung);
    // The second triode's pins are connected as well, because both triodes are measured in this
    // pass. aktuellesSystem stands at 2 just for that call and goes back to 1 before the checks
    // and the measuring steps.
    if (doppeltriode) {
        r.aktuellesSystem = 2;
        Schalten(Schaltaktion::SockelBelegung);
        r.aktuellesSystem = 1;
    }
    // The relays get time to settle before the current monitoring is turned on, otherwise their
    // switching could be taken for an overcurrent.
    WartenMs(g.delayRelais);
    w.stromUeberwachung = 1;
    statusPruefen();
    ueberstromPruefen(109, "(h18)");

    // 18. Heater (a stabiliser is ignited instead).
    AbbruchSetzen(0);
    if (r.systemart != kStabi) {
        p.heizungGemeinsam = 0;
        // The heater is shared when the previous system has F1 and F2 on the pins used last. Pin n
        // stands in row n + 3 of the tube data, so with F1 on pin 4 and F2 on pin 5 rows 7 and 8
        // of the previous column are compared.
        if (s > 1 && messmodell().systemGewaehlt(1) && p.lauf.letzterF2Pin > 0 && p.lauf.letzterF1Pin > 0
            && daten.cell(s - 1, p.lauf.letzterF2Pin + 3) == QLatin1String("F2")
            && daten.cell(s - 1, p.lauf.letzterF1Pin + 3) == QLatin1String("F1")) {
            p.heizungGemeinsam = 1;
            w.stromUeberwachung = 0;
            schaltung().regelungH = 0;
            regelungAus();
        }
        // If everything but the heater was switched off, the tube is still heated: the heater is
        // not switched again, and its regulation is requested only together with a new switch-on.
        if (!v.allesAusserHeizungAus) {
            Schalten(Schaltaktion::Heizung);
            schaltung().regelungH = 1;
        }
    } else {
        stabiArbeitspunkt();
    }

    // 19.-24. Grids and anode.
    statusPruefen();
    w.stromUeberwachung = 1;
    ueberstromPruefen(118, "(h19)");
    // G1 gets its bias before the anode is switched on; a tube with anode voltage but no negative
    // grid voltage could draw far too much current.
    Schalten(Schaltaktion::G1);
    ueberstromPruefen(119, "(h20)");
    Schalten(Schaltaktion::G3);
    ueberstromPruefen(120, "(h21)");
    if (r.systemart != kStabi) {
        // The short between anode and G2 is looked for before the anode is switched on, while a
        // fault can still be answered by switching everything off.
        PruefenObKurzschlussA_G2(u);
        if (p.kurzschlussAG2) {
            allesAus();
            w.stromUeberwachung = 0;
            stoppen();
        }
        // The anode's inrush is not to count as an overcurrent, so the monitoring pauses for the
        // switch-on and 200 ms; G2 gets the same treatment below with 500 ms.
        w.stromUeberwachung = 0;
        Schalten(Schaltaktion::Anode);
        WartenMs(200);
        w.stromUeberwachung = 1;
    }
    ueberstromPruefen(121, "(h22)");
    w.stromUeberwachung = 0;
    statusPruefen();
    Schalten(Schaltaktion::G2);
    WartenMs(500);
    w.stromUeberwachung = 1;
    ueberstromPruefen(122, "(h23)");
    // stabiArbeitspunkt() only sets this code and returns normally when the stabiliser does not
    // ignite; the run is ended for it here, after the grid steps.
    if (Abbruchcode() == Abbruch::kStabiNichtGezuendet) {
        u.fehler(T(123));
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }

    // 25.-31. Warm-up.
    if (r.systemart != kStabi) {
        // The anode, and G2 where the tube has one, is regulated during the warm-up. A stabiliser
        // is left out because its anode voltage was matched to the current and must stay there.
        schaltung().regelungA = 1;
        if (r.hatG2 == 1)
            schaltung().regelungG2 = 1;
    }
    u.meldung(QString());
    messmodell().zeileWaehlen(2);
    messmodell().zeileWaehlen(kZeileRi);
    statusPruefen();
    w.messungLaeuft = 1;
    // Cleared first, so that after the warm-up soundtestBeenden() runs only if the relay mark was
    // set during this warm-up.
    p.soundtestRelais = 0;
    if (r.stapelLauf && p.stapel.chkStapel_Stat_Soundtest && g.karteVersionHauptplatine >= 10.0)
        soundtestStarten();
    u.aufwaermFensterZeigen();
    if (p.soundtestRelais)
        soundtestBeenden();
    schaltung().regelungH = 0;
    if (AbbruchStatusPruefen(u) == 1) {
        Schalten(Schaltaktion::GeregeltAus);
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    // With a shared heater the voltage, current and warm-up time were already recorded for the
    // earlier system; writing them again would double the memo lines.
    if (!p.heizungGemeinsam)
        heizungsergebnisse();
    if (Abbruchcode() == -2) {
        u.fehler(T(127));
        Schalten(Schaltaktion::GeregeltAus);
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    ueberstromPruefen(128, "(h24)");

    // 32.-33.
    messschritte();
    p.isolationstest = 0;
    u.meldung(QString());
    w.stromUeberwachung = 0;
    w.messungLaeuft = 0;
}

// Ignites a stabiliser and then moves the anode voltage until the current is near its nominal
// value. The result stays in roehre().ua for the later steps. Anode regulation is off, since it
// would work against these changes, and both ways out turn the current monitoring on again.
void StatischeMessung::stabiArbeitspunkt()
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &w = ueberwachung();
    p.stabiMessung = 1;
    int versuche = 0;
    schaltung().regelungA = 0;
    w.stromUeberwachung = 0;
    WartenMs(geraet().delayKurz);
    for (;;) {
        Schalten(Schaltaktion::StabiZuenden);
        Schalten(Schaltaktion::Anode);
        WartenMs(geraet().delayLang);
        // A current of at least 0.2 mA counts as ignited.
        if (Abbruchcode() == Abbruch::kStabiNichtGezuendet || v.ia >= 0.2)
            break;
        // Five attempts, with 2 V more before each new one: starting at 150 V the last attempt
        // runs at 158 V. After that the abort code is set and system() ends the run.
        if (++versuche >= 5) {
            u.fehler(T(111));
            AbbruchSetzen(Abbruch::kStabiNichtGezuendet);
            w.stromUeberwachung = 1;
            return;
        }
        r.ua += 2.0;
        u.meldung(T(110));
    }
    if (Abbruchcode() != Abbruch::kStabiNichtGezuendet) {
        // Bring the current to its nominal value by the anode voltage, within the
        // anode's range and a bounded number of passes.
        double &e = p.lauf.stabiUeberschuss;
        double &d = p.lauf.stabiDefizit;
        int durchgaenge = 0;
        for (;;) {
            if (++durchgaenge > kStabiAnpassungMax) {
                u.fehler(QStringLiteral("Stabi: Sollstrom nicht erreicht - Anpassung beendet"));
                break;
            }
            Schalten(Schaltaktion::Anode);
            WartenMs(300);
            pruefen();
            const double i = v.ia;
            // No current at all leaves nothing to match, so the loop ends with a message and no
            // further voltage change.
            if (i == 0.0) {
                u.meldung(T(117));
                break;
            }
            u.meldung(T(112) + Z(i));
            if (i > r.ia) {
                e = i - r.ia;
                // Ends when this deviation is no larger than the last one on the other side. For a
                // nominal 5 mA, 4.8 mA gives a deficit of 0.2 and 0.1 V more; 5.1 mA then gives an
                // excess of 0.1 and the search is over. An exact hit ends it in the other branch
                // with a deficit of 0.
                if (e <= d)
                    break;
                u.meldung(T(113) + Z(e) + T(114) + Z(d) + QStringLiteral(", Anodenstrom:") + Z(i));
                r.ua = std::max(r.ua - 0.1, 0.0);
            } else {
                d = r.ia - i;
                if (d <= e)
                    break;
                u.meldung(T(115) + Z(d) + T(116) + Z(e) + QStringLiteral(", Anodenstrom:") + Z(i));
                r.ua += 0.1;
                // A maximum of 0 means that the tube data give none, so no upper limit is applied
                // here.
                if (r.uaMax > 0.0)
                    r.ua = std::min(r.ua, r.uaMax);
            }
        }
    }
    w.stromUeberwachung = 1;
}

void StatischeMessung::heizungsergebnisse()
{
    const RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    StatischeErgebnisse &e = pruefung().ergebnisse;
    if (r.heizart == QLatin1String("keine"))
        return;
    const QString memo = QStringLiteral("memFadentest");
    e.heizspannung = v.uh;
    messmodell().memoAnhaengen(memo, T(124) + Z(v.uh) + QStringLiteral(" V"));
    e.heizstrom = v.ih;
    // Volts times mA times 0.001 gives watts: 6.3 V and 300 mA are 1.89 W.
    const double ph = Runden3(v.uh * v.ih * 0.001);
    messmodell().memoAnhaengen(memo, T(125) + Z(v.ih) + QStringLiteral(" mA") + QStringLiteral(" (Ph=") + Z(ph) + QStringLiteral(" W)"));
    e.aufheizzeit = regelung().aufwaermSekunden;
    messmodell().memoAnhaengen(memo, T(662) + QLatin1Char(' ') + QString::number(regelung().aufwaermSekunden) + QStringLiteral(" s"));
}

// Runs the steps in an order that matters: the Ug1 search may move the working point before the
// steepness is taken, the steepness comes before the grid current that divides by it, and the
// reverse-diode test comes last because it cools the tube. The repeated pruefen() calls check the
// state between the steps.
void StatischeMessung::messschritte()
{
    const PruefZustand &p = pruefung();
    const RoehrenDaten &r = roehre();
    emission(true);
    pruefen("(h24)");
    kathodenwiderstandOderUg1Suche();
    ueberstromPruefen(128, "()");
    // With the batch's new working point the steepness goes into column 2, so that the values of
    // system 1 stay visible beside it.
    m_spalteS = p.lauf.stapelUg1 && p.stapel.chkStapelStatischSAusNeuemArbeitspunkt ? 2 : m_system;
    if (testErlaubt(Test::kSteilheit))
        steilheit(geraet().g1BereichAb);
    pruefen();
    if (testErlaubt(Test::kSposG1))
        steilheitPositivesGitter();
    pruefen();
    if (testErlaubt(Test::kDurchgriffA) && stapelErlaubt(p.stapel.chkStapel_Stat_DAnode))
        durchgriffAnode();
    pruefen();
    if (testErlaubt(Test::kRInnen) && stapelErlaubt(p.stapel.chkStapel_Stat_Ri))
        innenwiderstand();
    pruefen();
    if (testErlaubt(Test::kDurchgriffG2) && stapelErlaubt(p.stapel.chkStapel_Stat_DG2))
        durchgriffG2();
    pruefen();
    if (testErlaubt(Test::kVakuum) && stapelErlaubt(p.stapel.chkStapel_Stat_Ig))
        vakuum();
    // Only an indirectly heated tube has a cathode separate from its heater, so only there is an
    // insulation to test.
    if (testErlaubt(Test::kKathIso) && stapelErlaubt(p.stapel.chkStapel_Stat_K) && r.heizart == QLatin1String("indirekt"))
        kathodenisolation();
    if (testErlaubt(Test::kSperrDiode) && stapelErlaubt(p.stapel.chkStapel_Stat_ReverseD))
        sperrdiode();
}

// Ends the voltages of a run that reached its end. The tube stays heated for the batch's curve
// recording only if the heater is common and the reverse-diode test, which would have cooled it,
// is not planned; the early return then leaves the heating marks as they are.
void StatischeMessung::normalesEnde()
{
    PruefZustand &p = pruefung();
    const RoehrenDaten &r = roehre();
    if (r.stapelLauf && p.stapel.chkStapelKennlinienAufnehmen && !p.unterschiedlicherFaden
        && messmodell().test().cell(Test::kSperrDiode, r.systemartZeile) == QLatin1String("nein")) {
        // The curve recording of the batch follows with the tube still heated.
        Schalten(Schaltaktion::AllesAusserHeizungAus);
        return;
    }
    vollAbschalten();
    p.stapelHeizungBehalten = 0;
    AllesAusserHeizungAusSetzen(false);
}

void StatischeMessung::ende()
{
    PruefZustand &p = pruefung();
    // Written here and not in vakuum(), because one line holds the grid currents of all three
    // systems.
    if (p.lauf.vakuumGemessen)
        vakuumZeilen();
    p.messdatenVorhanden = 1;
    p.stabiMessung = 0;
    // Negative codes are aborts; after one the user stays on the page shown, otherwise the remark
    // and the emission page are brought forward.
    if (Abbruchcode() >= 0) {
        u.seiteZeigen(QStringLiteral("tabLinks"));
        u.bemerkungFokussieren();
        u.seiteZeigen(QStringLiteral("tabEmission"));
    }
    messmodell().zeileWaehlen(2);
    SchaltZustand &sch = schaltung();
    sch.regelungH = 0;
    sch.aufStromGeschaltet = 0;
    sch.stromRegelPhase = 0;
    regelungAus();
    sch.g1AnzeigeOffset = 0.0;
    // The anode is off now: no raise voltage is in use any more.
    ErhoehungswertSetzen(0.0);
    p.pruefungLaeuft = 0;
    ueberwachung().messungLaeuft = 0;
    p.soundtestRelais = 0;
    u.tastenFreigeben();
    WartenMs(100);
}

// ---- Measuring steps ---------------------------------------------------------------------

void StatischeMessung::kathodenwiderstandOderUg1Suche()
{
    PruefZustand &p = pruefung();
    const RoehrenDaten &r = roehre();
    const StringGrid &daten = messmodell().roehrenDaten();
    const bool zwoelf = zwoelfBitG1();
    const bool stapelSuche = r.stapelLauf && p.stapel.chkStapelStatischUg1Suchen;
    if (r.systemart.contains(QLatin1String("G1 Rk")) && zwoelf && m_system == 1) {
        if (stapelSuche) {
            u.fehler(T(979));
            u.meldung(QString());
        } else {
            kathodenwiderstandMessen();
        }
    } else if (p.lauf.kathodenwiderstand && zwoelf && m_system == 2) {
        p.lauf.kathodenwiderstand = 0;
        // The target current in column 2 is the anode current measured in system 1, put there by
        // kathodenwiderstandMessen(). The mark is cleared first, so the search runs once.
        ug1Suchen(zahl(daten.cell(2, kZeileIa)), false, false);
        u.meldung(QString());
    }
    if (stapelSuche && zwoelf && testErlaubt(Test::kSteilheit)) {
        // A type text of at most one character counts as an unused system. The batch search is
        // refused with a second or third system, since its results may go into column 2.
        if (daten.cell(2, kZeileArt).size() > 1 || daten.cell(3, kZeileArt).size() > 1) {
            u.fehler(T(980));
            u.meldung(QString());
        } else {
            ug1Suchen(zahl(daten.cell(1, kZeileIa)), true, p.stapel.chkStapelStatischSAusNeuemArbeitspunkt);
        }
    }
}

void StatischeMessung::kathodenwiderstandMessen()
{
    const RoehrenDaten &r = roehre();
    StringGrid &daten = messmodell().roehrenDaten();
    StringGrid &em = messmodell().emission();
    // For these types the resistor value in Ohm stands in the Ri row of column 3; 0 means none was
    // entered, and the tables stay untouched.
    const double rk = zahl(daten.cell(3, kZeileRi));
    if (rk == 0.0)
        return;
    const Kathodenwiderstand k = KathodenwiderstandBerechnen(r.systemart, zahl(em.cell(1, kIa)), verbindung().ig2, rk, r.ua,
                                                            r.ug1, r.ug2, zahl(daten.cell(2, kZeileUg1)));
    // Column 0 holds the row captions: rows that otherwise show G2 values are relabelled here for
    // the cathode-resistor results.
    em.setCell(0, kSollIg2, QStringLiteral(" "));
    em.setCell(0, kIg2, QStringLiteral("Ig [mA]"));
    em.setCell(0, kIg2Prozent, QStringLiteral("Rk [Ohm]"));
    zelle(1, kIg2Prozent, Runden3(rk));
    em.setCell(0, kDG2, QStringLiteral("URk [V]"));
    zelle(1, kDG2, Runden3(k.uRk));
    em.setCell(0, kIaG2, QStringLiteral("Ug1-URk [V]"));
    zelle(1, kIaG2, Runden3(k.ug1));
    em.setCell(0, kUg2G2, QStringLiteral("Ua-URk [V]"));
    zelle(1, kUg2G2, k.uaSystem2);
    // Overwrites the tube data of system 2, so that its own pass is measured at the calculated
    // anode voltage and grid voltage and searches for the current of system 1.
    daten.setCell(2, kZeileUa, Z(k.uaSystem2));
    daten.setCell(2, kZeileUg1, Z(Runden3(k.ug1)));
    daten.setCell(2, kZeileIa, em.cell(1, kIa));
    pruefung().lauf.kathodenwiderstand = 1;
}

// Finds the steepness by moving Ug2 a little up and down and comparing the anode currents, with
// Ug2 in the role of the control voltage. Regulation is off so that it does not correct the change
// away, and the working point is restored at the end.
void StatischeMessung::steilheitPositivesGitter()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    const int sp = m_spalteS;
    if (!Versorgungskarte::IstZwoelfBit(g.karteVersionG2)) {
        // The step needs the 12-bit G2 card: say why the run ends here.
        u.fehler(QStringLiteral("Hardware < V9: Steilheit 'SposG1' nicht möglich"));
        allesAus();
        stoppen();
    }
    regelungAus();
    u.normal(T(129));
    double hoch = r.ug2 + 0.1;
    double niedrig = r.ug2 - 0.1;
    // The span stays 0.2 V even near zero: 5 V gives 5.1 and 4.9, while 0.05 V would give a
    // negative lower value and is measured between 0 and 0.2 instead. The divisor is therefore
    // never 0.
    if (niedrig < 0.0) {
        niedrig = 0.0;
        hoch = 0.2;
    }
    const double du = Runden2(hoch - niedrig);
    zelle(sp, kDeltaUg1, du);
    r.ug2 = hoch;
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    zelle(sp, kIaPlus, v.ia);
    r.ug2 = niedrig;
    Schalten(Schaltaktion::G2);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    zelle(sp, kIaMinus, v.ia);
    const StringGrid &em = messmodell().emission();
    // Calculated from the table cells, so it agrees with the currents shown: 10.5 and 9.5 mA over
    // 0.2 V give 5.
    const double s = (zahl(em.cell(sp, kIaPlus)) - zahl(em.cell(sp, kIaMinus))) / du;
    // vakuum() needs the unrounded value, and the system number beside it keeps it from being used
    // for another system.
    p.lauf.steilheitUngerundet = s;
    p.lauf.steilheitSystem = m_system;
    zelle(sp, kS, Runden2(s));
    r.ug2 = m_ug2Arbeitspunkt;
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayMittel);
    u.meldung(QString());
    pruefen();
}

// Lowers the anode voltage, then makes Ug1 less negative until the old current flows again; the
// ratio of the two voltage changes is the anode's penetration factor. Both pairs of readings stay
// in members for innenwiderstand().
void StatischeMessung::durchgriffAnode()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const int s = m_system;
    regelungAus();
    u.normal(T(132));
    const double ua = r.ua;
    Schalten(Schaltaktion::Anode);
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    m_ia1 = v.ia;
    m_ua1 = v.ua;
    const bool g2 = r.hatG2 == 1;
    // A tube with G2 reacts only weakly to its anode voltage, so it gets a larger drop of 30
    // percent; without G2, 10 percent are enough.
    r.ua = ua * (g2 ? 0.7 : 0.9);
    Schalten(Schaltaktion::Anode);
    statusPruefen();
    WartenMs(g.delayLang);
    m_ua2 = v.ua;
    // Less anode voltage cannot raise the current; the limit keeps a fluctuating reading from
    // turning the difference negative.
    m_ia2 = std::min(v.ia, m_ia1);
    zelle(s, kIaAnode, m_ia2);
    zelle(s, kUaAnode, m_ua2);
    const double ug1r = ug1Nachstellen(m_ia1, m_ia2, g2);
    // For 250 V down to 225 V and Ug1 from -2.0 to -1.5 V this is -0.5 * 100 / 25 = -2, shown as 2
    // percent, and the amplification below becomes 100 / 2 = 50. Equal anode readings give 0 and
    // leave the amplification cell alone.
    double d = m_ua1 != m_ua2 ? (m_ug1Gesendet0 - ug1r) * 100.0 / (m_ua1 - m_ua2) : 0.0;
    d = std::fabs(d);
    zelle(s, kDAnode, Runden1(d));
    if (d != 0.0)
        zelle(s, kMu, Runden1(100.0 / d));
    m_durchgriffAnode = true;
    // Ug1 goes back before the anode voltage does; the raised grid together with the full anode
    // voltage would drive the current above the working point.
    g1Setzen(m_ug1Arbeitspunkt);
    r.ua = ua;
    Schalten(Schaltaktion::Anode);
    u.meldung(QString());
    WartenMs(g.delayMittel);
    pruefen();
}

void StatischeMessung::innenwiderstand()
{
    // Needs the readings of durchgriffAnode() from this same system; system() clears the mark at
    // each start, so old readings are not used.
    if (!m_durchgriffAnode)
        return;
    // Volts by mA gives kOhm: 25 V and 2.5 mA are 10. Without a change of current the result is 0.
    const double ri = m_ia1 != m_ia2 ? (m_ua1 - m_ua2) / (m_ia1 - m_ia2) : 0.0;
    zelle(m_system, kRi, Runden1(ri));
    pruefen();
}

// The same method as for the anode, with G2 lowered by 10 percent and the anode voltage unchanged.
// The divisor is the measured G2 change, not the requested one.
void StatischeMessung::durchgriffG2()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const int s = m_system;
    regelungAus();
    u.normal(T(133));
    Schalten(Schaltaktion::Anode);
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    const double ia1 = v.ia;
    const double ug2 = r.ug2;
    r.ug2 = ug2 * 0.9;
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayLang);
    // The limited value serves only the adjustment of Ug1 below; the table gets the current as it
    // was read.
    const double ia2 = std::min(v.ia, ia1);
    if (!zwoelfBitG1())
        WartenMs(g.delayLang);
    const double ug2b = v.ug2;
    zelle(s, kIaG2, v.ia);
    zelle(s, kUg2G2, ug2b);
    const double ug1r = ug1Nachstellen(ia1, ia2, false);
    double d = m_ug2Gemessen0 != ug2b ? (m_ug1Gesendet0 - ug1r) * 100.0 / (m_ug2Gemessen0 - ug2b) : 0.0;
    d = std::fabs(d);
    zelle(s, kDG2, Runden2(d));
    // As in the anode step, the bias is back before G2 rises to its full value.
    g1Setzen(m_ug1Arbeitspunkt);
    r.ug2 = ug2;
    Schalten(Schaltaktion::G2);
    pruefen();
}

// Moves Ug1 until the anode current is back at ia1 after another voltage was lowered, and returns
// the Ug1 then set. ia2 is the lowered current and only controls the pace of the search. The
// 12-bit card is searched coarse and then fine, another card in one upward pass.
double StatischeMessung::ug1Nachstellen(double ia1, double ia2, bool anodeMitG2)
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    r.ug1 = v.sollUg1;
    const auto schalten = [&](double ug1) {
        g1Setzen(ug1);
        pruefen();
    };
    if (zwoelfBitG1()) {
        const double aufl = g.bereichG1.aufl;
        const double m = g.bereichG1.umaxHi;
        const QString pruefenText = T(710);
        const auto nachOben = [&](double schritt) {
            double neu = r.ug1 + schritt;
            // The search never takes the grid above 0 V; a step that would is shortened to 0 and
            // reported, and the loops stop there.
            if (neu > 0.0) {
                neu = 0.0;
                u.meldung(QStringLiteral("G1>0 ") + pruefenText);
            }
            schalten(neu);
        };
        // Coarse: four steps at a time, slower once the current is close.
        int warte = anodeMitG2 ? 200 : 25;
        while (ia1 > v.ia) {
            if (r.ug1 >= 0.0)
                break;
            nachOben(4.0 * aufl);
            WartenMs(warte);
            // Less than 90 percent of the drop is left to recover: from 7 back to 10 mA the longer
            // wait begins above 7.3 mA, so that the current settles before each further step and
            // is not overshot by far.
            if (ia1 - v.ia < 0.9 * (ia1 - ia2))
                warte = 200;
        }
        double unten = v.sollUg1, oben = v.sollUg1;
        double o = v.ia, t = v.ia;
        // Fine: down until the current is no longer above, then up until it is reached.
        while (o > ia1) {
            if (r.ug1 <= -m)
                break;
            double neu = r.ug1 - aufl;
            if (neu < -m) {
                neu = -m;
                u.meldung(QStringLiteral("G1<-") + Z(m) + QStringLiteral(" - ") + pruefenText);
            }
            schalten(neu);
            unten = oben = v.sollUg1;
            WartenMs(200);
            o = t = v.ia;
        }
        while (t < ia1) {
            if (r.ug1 >= 0.0)
                break;
            nachOben(aufl);
            oben = v.sollUg1;
            WartenMs(200);
            t = v.ia;
        }
        return ia1 - t > ia1 - o ? unten : oben;
    }
    // Ug1 from this value upwards moves in steps of 0.02 V, below it in steps of 0.2 V. With a
    // range limit of 5, -6 V is raised coarsely and -4 V finely.
    const double fein = -(g.g1BereichAb != 0.0 ? g.g1BereichAb : g.maxSG1Spannung0);
    while (ia1 > v.ia) {
        if (r.ug1 > 0.0)
            break;
        schalten(r.ug1 + (r.ug1 >= fein ? 0.02 : 0.2));
        WartenMs(200);
    }
    return v.sollUg1;
}

// Compares the anode current without and with the vacuum resistor switched in and derives the grid
// current from the difference. Ug1 is remembered first, because a cathode-resistor type is tested
// at another value, and it is set again at the end.
void StatischeMessung::vakuum()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    StatischeErgebnisse &e = p.ergebnisse;
    const int s = m_system;
    const double ug1 = r.ug1;
    u.normal(T(934));
    if (s == 2 && messmodell().roehrenDaten().cell(1, kZeileArt).contains(QLatin1String("Rk")) && zwoelfBitG1()) {
        double ug1Rk = zahl(messmodell().roehrenDaten().cell(3, kZeileUg1));
        // Column 3 can hold a Ug1 for this test; 0 or no value leads to -1.5 V. The value used is
        // noted in the table beside the result.
        if (ug1Rk == 0.0)
            ug1Rk = -1.5;
        g1Setzen(ug1Rk);
        zelle(3, kIg, QStringLiteral("Ug1=") + Z(ug1Rk) + QStringLiteral("V"));
        WartenMs(2000);
    }
    // Regulation has to rest: it would change the supply during the two readings and so hide or
    // imitate the small difference.
    schaltung().regelungA = 0;
    if (r.hatG2 == 1)
        schaltung().regelungG2 = 0;
    WartenMs(g.delayLang);
    const double i0 = v.ia;
    MidiSenden(Protokoll::kVakuumWiderstand, 1);
    u.meldung(T(134));
    WartenMs(g.delayLang);
    const double i1 = v.ia;
    e.iaMitWiderstand = i1;
    e.iaOhneWiderstand = i0;
    e.anodenstromAenderung = Z(Runden1(i0 > 0.0 ? (i1 - i0) * 100.0 / i0 : 0.0));
    const double grenze = r.heizart == QLatin1String("indirekt") ? -1.3 : -0.2;
    // Only a hint in the messages, the test goes on: an indirectly heated tube at -1.0 V gets it,
    // one at -2.0 V does not.
    if (r.ug1 >= grenze)
        u.meldung(QStringLiteral("Ug1: ") + Z(r.ug1) + QStringLiteral("V; ") + T(723) + QLatin1Char(' ') + Z(grenze) + T(724));
    // A steepness from another system would give a wrong grid current, so 0 is passed instead and
    // the result is 0.
    const double steilheit = p.lauf.steilheitSystem == s ? p.lauf.steilheitUngerundet : 0.0;
    const double ig = GitterstromBerechnen(i0, i1, steilheit);
    zelle(s, kIg, ig);
    e.gitterstrom[s] = ig;
    e.letzterGitterstrom = ig;
    // The factor comes from the first system tested in a run, and the memo is emptied then as
    // well; later systems add only their grid current. A current of 0.02 at 10 mA gives 0.02 *
    // 0.001 / 10 = 0.000002.
    if (!p.lauf.vakuumGemessen) {
        p.lauf.vakuumFaktor = i0 != 0.0 ? ig * 0.001 / i0 : 0.0;
        messmodell().memoSetzen(QStringLiteral("memVakum"), {});
    }
    MidiSenden(Protokoll::kVakuumWiderstand, 0);
    u.meldung(T(138));
    p.lauf.vakuumGemessen = 1;
    g1Setzen(ug1);
}

void StatischeMessung::vakuumZeilen()
{
    const PruefZustand &p = pruefung();
    const StatischeErgebnisse &e = p.ergebnisse;
    // Systems that were not tested appear with 0, because starten() clears the three grid
    // currents.
    const QString memo = QStringLiteral("memVakum");
    messmodell().memoAnhaengen(memo, QStringLiteral("Ig (") + T(79) + QStringLiteral("1/2/3)[µA]:") + Z(e.gitterstrom[1])
                              + QStringLiteral(" / ") + Z(e.gitterstrom[2]) + QStringLiteral(" / ") + Z(e.gitterstrom[3])
                              + QStringLiteral(" "));
    messmodell().memoAnhaengen(memo, T(721) + QLatin1Char(' ') + VakuumfaktorText(p.lauf.vakuumFaktor));
    messmodell().memoAnhaengen(memo, T(137) + e.anodenstromAenderung + QStringLiteral(" [%], IgR: ") + Z(e.iaMitWiderstand)
                              + QStringLiteral(" mA, Ig|R: ") + Z(e.iaOhneWiderstand) + QStringLiteral(" mA"));
}

// Tests the insulation between heater and cathode. An older G2 card can only show whether anode
// current still flows with the cathode disconnected; a newer one puts a test voltage on the
// cathode and measures the leakage current while the heater pins keep their connection.
void StatischeMessung::kathodenisolation()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    const StringGrid &daten = messmodell().roehrenDaten();
    const int s = m_system;
    // Collects the pins that have a given function in one system; pin 1 stands in row 4, pin 10 in
    // row 13.
    const auto pinsMit = [&](int spalte, const QString &f) {
        QList<int> pins;
        for (int pin = 1; pin <= 10; ++pin)
            if (daten.cell(spalte, pin + 3) == f)
                pins << pin;
        return pins;
    };
    const QString k = QStringLiteral("K");
    if (s > 1)
        for (int pin : pinsMit(s, k))
            if (daten.cell(s - 1, pin + 3) == k)
                return; // the cathode belongs to the previous system as well
    const QString memo = QStringLiteral("memKurzschlusstest");
    u.meldung(QString());
    u.normal(T(617));
    if (g.karteVersionG2 < 5.0) {
        for (int pin : pinsMit(s, k))
            MidiSenden(pin, 0);
        WartenMs(g.delayMittel);
        WartenMs(g.delayMittel);
        // With the cathode pins off, a current above 0.08 mA must find another way, which points
        // to the heater.
        if (v.ia > 0.08)
            messmodell().memoAnhaengen(memo, T(619) + QLatin1Char(' ') + Z(v.ia));
        else
            messmodell().memoAnhaengen(memo, T(618));
        return;
    }
    // All voltages go to 0 before the relays open and the pins are changed over, so that they do
    // not switch under voltage; anode and G2 go first, while G1 still holds its bias.
    r.ug2 = 0.0;
    Schalten(Schaltaktion::G2);
    r.ua = 0.0;
    Schalten(Schaltaktion::Anode);
    r.ug1 = 0.0;
    Schalten(Schaltaktion::G1);
    r.ug3 = 0.0;
    Schalten(Schaltaktion::G3);
    WartenMs(g.delayKurz);
    MidiSenden(Protokoll::kRelaisAnode, 0);
    MidiSenden(Protokoll::kAnodenErhoehung, 0);
    MidiSenden(Protokoll::kRelaisG3, 0);
    WartenMs(g.delayKurz);
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = daten.cell(s, pin + 3);
        // The heater pins stay connected, since the heater is the other side of the insulation
        // under test.
        if (f != QLatin1String("F1") && f != QLatin1String("F2"))
            MidiSenden(pin, 0);
    }
    for (int pin : pinsMit(s, k))
        MidiSenden(pin, 20);
    WartenMs(g.delayMittel);
    double pruefspannung = 100.0;
    QString a;
    // The second heater-cathode limit has priority, then the first; without either the test uses
    // 100 V.
    if (r.ufk2 != 0.0) {
        a = QStringLiteral("Ufk: -") + Z(r.ufk) + QStringLiteral("V/+") + Z(r.ufk2) + QStringLiteral("V");
        pruefspannung = r.ufk2;
    } else if (r.ufk != 0.0) {
        a = QStringLiteral("Ufk: ") + Z(r.ufk) + QStringLiteral("V");
        pruefspannung = r.ufk;
    } else {
        a = QStringLiteral("Ufk: ?");
    }
    // The note keeps the limit from the tube data, but the test stays at 300 V at most: with 350 V
    // given, 300 V are used and named as the test voltage.
    pruefspannung = std::min(pruefspannung, 300.0);
    const QString b = a + QStringLiteral(", ") + T(978) + QLatin1Char(' ') + Z(pruefspannung) + QStringLiteral("V (")
                      + QString::number(s) + QStringLiteral("):");
    p.isolationstest = 1;
    r.ug2 = pruefspannung;
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayLang);
    p.ergebnisse.kathodenIsolation[s] = QStringLiteral(" ");
    const double i = v.ig2;
    QString c;
    // Smaller readings count as no leakage and are recorded as "0".
    if (i >= 0.009) {
        p.ergebnisse.kathodenIsolation[s] = Z(Runden3(i));
        c = Z(i) + QStringLiteral("mA, ");
        // Volts by mA gives kOhm, from which 235 are taken off: 100 V and 0.2 mA are 500 - 235 =
        // 265 KOhm. Results up to 1 and from 3000 on are given only as limits.
        const double rfk = pruefspannung / i - 235.0;
        if (rfk <= 1.0)
            c += QStringLiteral("Rfk<=1 KOhm");
        else if (rfk >= 3000.0)
            c += QStringLiteral("Rfk>3 MOhm");
        else
            c += QStringLiteral("Rfk: ") + Z(Runden0(rfk)) + QStringLiteral(" KOhm");
    } else {
        c = QStringLiteral("0 mA, ") + T(972);
        p.ergebnisse.kathodenIsolation[s] = QStringLiteral("0");
    }
    p.isolationstest = 0;
    messmodell().memoAnhaengen(memo, b + QStringLiteral(", ") + c);
}

// Tests whether current flows backwards: the heater is turned off, anode and cathode are connected
// anew, and the G2 supply delivers the test voltage, so the reverse current is read as ig2.
// Everything is off afterwards, hence its place as the last step.
void StatischeMessung::sperrdiode()
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    const StringGrid &daten = messmodell().roehrenDaten();
    const int s = m_system;
    u.meldung(QString());
    u.normal(T(620));
    r.ua = 0.0;
    Schalten(Schaltaktion::Anode);
    MidiSenden(Protokoll::kRelaisAnode, 0);
    MidiSenden(Protokoll::kAnodenErhoehung, 0);
    MidiSenden(Protokoll::kRelaisG3, 0);
    // The heater goes off: its switch-on with 0 V, without a soft start.
    const double uh = r.uh;
    r.uh = 0.0;
    p.heizungGemeinsam = 1;
    const unsigned char ohneSoftstart = schaltung().softstartUnterdrueckt;
    schaltung().softstartUnterdrueckt = 1;
    Schalten(Schaltaktion::Heizung);
    schaltung().softstartUnterdrueckt = ohneSoftstart;
    // Only the switching needed 0 V; the tube's heater voltage is put back so that the next
    // heating finds it.
    r.uh = uh;
    AllesAusserHeizungAusSetzen(false);
    const auto funktion = [&](int pin) { return daten.cell(s, pin + 3); };
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = funktion(pin);
        if (f == QLatin1String("K") || f == QLatin1String("A") || f == QLatin1String("F1") || f == QLatin1String("F2")
            || f == QLatin1String("FM"))
            MidiSenden(pin, 0);
    }
    WartenMs(g.delayRelais);
    const bool indirekt = r.heizart == QLatin1String("indirekt");
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = funktion(pin);
        // The anode and the cathode get their test connections only after all electrode pins were
        // released and the relays have settled. In a directly heated tube the filament is the
        // cathode, so F1 takes its place.
        if (f == QLatin1String("A"))
            MidiSenden(pin, 2);
        else if (f == QLatin1String("K") || (!indirekt && f == QLatin1String("F1")))
            MidiSenden(pin, 20);
    }
    WartenMs(g.delayMittel);
    p.isolationstest = 1;
    double pruefspannung = 300.0;
    // 300 V, or the tube's maximum if that is lower: 250 gives 250 V, while 400 or an unknown
    // maximum of 0 gives 300 V.
    if (r.uaMax != 0.0 && r.uaMax < 300.0)
        pruefspannung = r.uaMax;
    r.ug2 = pruefspannung;
    Schalten(Schaltaktion::G2);
    WartenMs(g.delayMittel);
    // Text 627 in this line is what starten() looks for when it removes the results of an earlier
    // run.
    const QString anfang = T(621) + QLatin1Char(' ') + Z(pruefspannung) + T(627) + QLatin1Char(' ') + QString::number(s);
    messmodell().memoAnhaengen(QStringLiteral("memKurzschlusstest"),
                    v.ig2 != 0.0 ? anfang + T(622) + QLatin1Char(' ') + Z(v.ig2) : anfang + T(623));
    p.isolationstest = 0;
    r.ug2 = 0.0;
    Schalten(Schaltaktion::G2);
    WartenMs(200);
    MidiSenden(Protokoll::kAllesAus, 0);
    // The tube has no heating any more, so both marks that promise a heated tube are withdrawn;
    // the next system must switch its heater on again.
    p.stapelHeizungBehalten = 0;
    AllesAusserHeizungAusSetzen(false);
}

// ---- Switching and checks ----------------------------------------------------------------

bool StatischeMessung::stapelErlaubt(unsigned char option) const
{
    // Outside a batch the job's boxes have no say and each step is allowed.
    return !roehre().stapelLauf || option;
}
