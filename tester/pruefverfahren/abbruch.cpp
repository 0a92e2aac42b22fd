/*
 * Stands between a test and the supplies: checks for voltage before the start, derives current
 * limits from the tube data, and turns an abort code into a switch-off. AbbruchgrenzenSetzen fills
 * the limits in ueberwachung(), the supervision state that AbbruchStatusPruefen ends again. The
 * anode-to-G2 check sets an abort code itself, which AbbruchStatusPruefen passes over and the
 * caller must read. The remaining checks leave flags in pruefung().
 */
#include "tester/pruefverfahren/abbruch.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/stringgrid.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Limits of the current supervision as multiples of the nominal currents.
constexpr double kFaktorHeizstrom = 2.5;
constexpr double kFaktorAnodenstrom = 3.0;
constexpr double kFaktorG2Strom = 3.0;

// Truncates toward zero. NaN and infinity give 0 because converting them to int is undefined; a
// finite value must still fit an int.
int ganz(double x)
{
    return std::isfinite(x) ? static_cast<int>(std::trunc(x)) : 0;
}

} // namespace

bool SpannungVorEinschaltenPruefen(PruefUmgebung &u)
{
    // The comparisons are evaluated once, on building the table, and each rail over its limit gets
    // its own message. The limits are exclusive, so exactly 280 V passes. Ug1 and Ug3 are judged
    // by magnitude, so polarity does not matter.
    const VerbindungsZustand &v = verbindung();
    const struct {
        bool vorhanden;
        int text;
    } pruefungen[] = {
        {v.ua > 280.0, 579}, {v.ug2 > 280.0, 580}, {v.uh > 9.0, 581}, {std::fabs(v.ug1) > 4.0, 584},
        {std::fabs(v.ug3) > 40.0, 582},
    };
    bool gefunden = false;
    for (const auto &p : pruefungen)
        if (p.vorhanden) {
            u.meldung(Meldungstext(p.text));
            gefunden = true;
        }
    if (!gefunden)
        return false;
    Schalten(Schaltaktion::GeregeltAus);
    MidiSenden(Protokoll::kAllesAus, 0);
    u.meldung(Meldungstext(583));
    u.seiteZeigen(QStringLiteral("tabMeldungen"));
    return true;
}

void AbbruchgrenzenSetzen(PruefUmgebung &u)
{
    const RoehrenDaten &r = roehre();
    UeberwachungsZustand &w = ueberwachung();
    PruefZustand &p = pruefung();
    const StringGrid &daten = messmodell().roehrenDaten();
    // Keeps the column and the index s - 1 valid when no system from 1 to 3 is current.
    const int s = std::clamp(r.aktuellesSystem, 1, 3);

    w.grenzeIh = r.ih * kFaktorHeizstrom;
    // A tube's own heater limit replaces the multiple of the nominal current; 0 means none is set.
    // With 0.3 A nominal the default is 0.75 A.
    if (r.heizstromAbbruch != 0.0)
        w.grenzeIh = r.heizstromAbbruch;
    w.grenzeIh *= p.heizgrenzeFaktor;
    // The factor counts for one call only, so whoever changes it must do so before each call.
    p.heizgrenzeFaktor = 1.0;
    u.meldung(Meldungstext(303) + QLatin1Char(' ') + ZahlAllgemein(w.grenzeIh) + QStringLiteral(" A"));

    w.grenzeIa = r.ia * kFaktorAnodenstrom;
    w.kathodenFaktor = 1.0;
    if (r.systemart == QLatin1String("Stabi")) {
        w.grenzeIa *= 2.0;
        w.kathodenFaktor = 2.0;
    }
    // Small diodes get double the usual margin: 5 mA nominal gives 30 mA instead of 15. From 10.1
    // mA on, the plain factor of 3 stays.
    if (r.systemart == QLatin1String("Diode") && r.ia < 10.1) {
        w.grenzeIa = r.ia * kFaktorAnodenstrom * 2.0;
        w.kathodenFaktor = 2.0;
    }
    // A stored value above 0 overrides each limit worked out before, but leaves kathodenFaktor as
    // it was set.
    const double ustop = r.ustop[s - 1];
    if (ustop > 0.0) {
        w.grenzeIa = ustop;
        u.meldung(QStringLiteral("Ustop = ") + ZahlAllgemein(ustop));
    }
    u.meldung(Meldungstext(304) + QLatin1Char(' ') + ZahlAllgemein(w.grenzeIa) + QStringLiteral(" mA"));

    w.grenzeIg2 = r.ig2 * kFaktorG2Strom;
    u.meldung(Meldungstext(305) + ZahlAllgemein(w.grenzeIg2) + QStringLiteral(" mA"));

    // Scales of the extended display; -1 leaves a meter as it is.
    int ik = -1;
    if (r.ikMax > 0.0)
        ik = ganz(r.ikMax * 200.0);
    else if (r.ia + r.ig2 > 0.0)
        ik = ganz((r.ia + r.ig2) * 200.0);
    // Scales count 200 per watt. The maximum from the table comes first, then current times
    // voltage: 10 mA at 250 V is 2.5 W, so 500, with 20 as the floor. Without either value the
    // default ohne applies.
    const auto leistung = [&](int zeileMax, int zeileStrom, double spannung, int ohne) {
        const double nenn = TextNachDouble(daten.cell(s, zeileMax));
        if (nenn > 0.0)
            return ganz(nenn * 200.0);
        const double strom = TextNachDouble(daten.cell(s, zeileStrom));
        if (strom != 0.0)
            return std::max(ganz(strom * spannung * 0.001 * 200.0), 20);
        return ohne;
    };
    const int pa = leistung(19, 27, r.ua, 5000);
    int pg2 = leistung(20, 28, r.ug2, 2000);
    if (daten.cell(1, 1) == QLatin1String("Triode(double)"))
        pg2 = pa;
    // The heater scale is finer, 20 per milliwatt: 0.3 A at 6.3 V is 1890 mW, so about 37800.
    const int ph = ganz(Runden0(r.ih * 1000.0 * r.uh * 20.0 + 0.5));
    u.erweiterteAnzeigeMaxima(ik, pa, pg2, ph);
}

int AbbruchStatusPruefen(PruefUmgebung &u)
{
    // Pending events run first, so an abort raised by one of them is seen in this call.
    QCoreApplication::processEvents();
    const int code = Abbruchcode();
    switch (code) {
    case Abbruch::kBediener:
        u.fehler(Meldungstext(126));
        if (pruefung().zeitverlaufFensterOffen) {
            // The time-course window switches off by itself.
            ueberwachung().stromUeberwachung = 0;
            return 1;
        }
        Schalten(Schaltaktion::GeregeltAus);
        break;
    case Abbruch::kTemperatur:
    case Abbruch::kSchnittstelleInaktiv:
    case Abbruch::kSchreibfehler:
    case Abbruch::kNeustartProzessor:
    case Abbruch::kKeinEcho:
        if (!LaufGrundGeloggt())
            u.fehler(Meldungstext(Abbruch::meldungstextNummer(code)));
        break;
    // Returns before the all-off, so the supervision stays active for codes handled elsewhere.
    default:
        return 0;
    }
    MidiSenden(Protokoll::kAllesAus, 0);
    ueberwachung().stromUeberwachung = 0;
    return 1;
}

void PruefenObWeiteresSystemZuPruefen(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    p.weiteresSystem = 0;
    // The scan includes the current system itself. A type of one character, such as "-", marks an
    // unused column.
    for (int a = std::max(1, roehre().aktuellesSystem); a <= 3; ++a)
        if (messmodell().roehrenDaten().cell(a, 1).size() > 1 && messmodell().systemGewaehlt(a))
            p.weiteresSystem = 1;
}

void PruefenObUnterschiedlicherFaden(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    const StringGrid &d = messmodell().roehrenDaten();
    p.unterschiedlicherFaden = 0;
    if (d.cell(2, 1).size() <= 1)
        return;
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = d.cell(1, pin + 3);
        // F1 and F2 swapped between the systems also count as different, since the text at each
        // pin is compared.
        if ((f == QLatin1String("F1") || f == QLatin1String("F2")) && d.cell(2, pin + 3) != f)
            p.unterschiedlicherFaden = 1;
    }
}

void PruefenObKurzschlussA_G2(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    p.kurzschlussAG2 = 0;
    if (verbindung().testmodus || r.hatG2 != 1)
        return;
    // The 12 V test voltage is passed through r.ua, so the real value is kept and restored only
    // after the anode has been switched back to 0.
    const double ua = r.ua;
    r.ua = 12.0;
    Schalten(Schaltaktion::Anode);
    MidiSenden(Protokoll::kRelaisG2, 1);
    WartenMs(350);
    // G2 is given no voltage of its own here, so more than 5 V on it must come from the anode.
    if (verbindung().ug2 > 5.0) {
        for (int n = 1008; n <= 1011; ++n)
            u.fehler(Meldungstext(n));
        p.kurzschlussAG2 = 1;
        // Does not leave the routine: the anode and the G2 relay are still switched back below.
        AbbruchSetzen(Abbruch::kVersorgung);
    }
    r.ua = 0.0;
    Schalten(Schaltaktion::Anode);
    MidiSenden(Protokoll::kRelaisG2, 0);
    r.ua = ua;
    WartenMs(200);
}
