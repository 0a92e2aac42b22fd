/*
 * Runs a measurement over the three tube systems and provides the steps derived runs build on. The
 * frame calls the derived class for start, systems and end, while the steps here switch the
 * supplies, wait, check and write readings into the result grid. A run is abandoned by throwing
 * Stopp from deep inside a step, after the all-off has been sent, and the frame catches it. The
 * steps share the tube data's Ug1 and a snapshot of the operating point, so the emission step has
 * to run before the transconductance step, which returns to that snapshot.
 */
#include "tester/pruefverfahren/messlauf.h"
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
#include "tester/core/roehrenmodell.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Ergebniszeile;
using namespace RoehrenDatenZeile;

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

SteilheitsSchritt SteilheitsSchrittBerechnen(double ug1, double kleinbereichAb)
{
    const GeraeteEinstellungen &g = geraet();
    const double version = g.karteVersionG1;
    SteilheitsSchritt e;
    double a = std::fabs(ug1);
    // Step size and the limit of the small range by the G1 card. A version between 8 and
    // 9 is driven like version 8.
    double k = version < 8.0 ? 0.02 : 0.025;
    double grenze;
    if (Versorgungskarte::IstZwoelfBit(version)) {
        grenze = g.bereichG1.umaxHi;
        k = g.bereichG1.aufl;
    } else {
        // The 0.3 V margin leaves room for the upper point at a + 0.3: if the large range began at
        // 5 V, 4.7 V would be the last value handled in the small one.
        grenze = (kleinbereichAb != 0.0 ? kleinbereichAb : g.maxSG1Spannung0) - 0.3;
    }
    const auto quantisieren = [](double x, double schritt) {
        // Cuts down to a whole number of steps. The small addition catches floating-point results
        // just under a whole number: 0.3 / 0.1 gives 2.9999999999999996, which would otherwise
        // lose a step. A step of 0 leaves the value alone and avoids the division.
        return schritt > 0.0 ? std::trunc(x / schritt + 0.000001) * schritt : x;
    };
    if (a > grenze) {
        if (!Versorgungskarte::IstZwoelfBit(version))
            k = version < 8.0 ? 0.2 : 0.25;
        a = quantisieren(a, k);
        // Compared with -ug1, not with the magnitude, so a positive Ug1 produces the hint too,
        // even when it lies exactly on a step.
        if (Runden3(a) != Runden3(-ug1))
            e.hinweis = QStringLiteral("G1: ") + Z(ug1) + T(131) + Z(Runden3(a)) + QStringLiteral(" V");
        e.niedrig = a - 0.6;
        e.hoch = a + 0.6;
        const double f = g.maxSG1Spannung1;
        // The upper point is cut to the last step within full scale and the lower one follows.
        // With a step of 0.2 and a full scale of 12.5, an operating point of 12.2 would reach 12.8
        // and becomes 11.2 and 12.4 instead.
        if (e.hoch > f) {
            e.hoch = quantisieren(f, k);
            e.niedrig = e.hoch - 1.2;
        }
    } else {
        a = quantisieren(a, k);
        if (Runden3(-ug1) != Runden3(a))
            e.hinweis = QStringLiteral("G1: ") + Z(ug1) + T(130) + Z(Runden3(a)) + QStringLiteral(" V");
        // Near zero the lower point stops at 0 and the upper one moves to 0.6: an operating point
        // of 0.1 is measured between 0 and 0.6 instead of -0.2 and 0.4.
        e.niedrig = std::max(a - 0.3, 0.0);
        e.hoch = e.niedrig + 0.6;
    }
    e.deltaUg1 = Runden2(e.hoch - e.niedrig);
    return e;
}

MessLauf::MessLauf(PruefUmgebung &umgebung) : u(umgebung) {}

void MessLauf::ablauf()
{
    // starten() runs outside the try block, so it has to refuse by returning false; a Stopp thrown
    // there would leave ablauf() without ende().
    if (!starten())
        return;
    try {
        // A Stopp in one system skips the remaining systems and normalesEnde(), and ende() still
        // runs. A system that is merely passed over returns normally and the next one follows.
        for (int s = 1; s <= 3; ++s)
            system(s);
        normalesEnde();
    } catch (const Stopp &) {
        // Every stop has sent the all-off command before it came here.
    }
    ende();
}

bool MessLauf::zwoelfBitG1()
{
    return Versorgungskarte::IstZwoelfBit(geraet().karteVersionG1);
}

bool MessLauf::systemUebernehmen(int s, const SystemTexte &t, bool relaisWarten)
{
    RoehrenDaten &r = roehre();
    PruefZustand &p = pruefung();
    const StringGrid &daten = messmodell().roehrenDaten();
    const QString nummer = QString::number(s);
    r.systemart = daten.cell(s, kZeileArt);
    // Cleared before the first way out, so an unused column ("-") resets the code as well.
    AbbruchSetzen(0);
    if (r.systemart == QLatin1String("-"))
        return false;
    GridToGlobal();
    if (!r.systemGewaehlt[s - 1]) {
        u.meldung(T(t.nichtMarkiert) + nummer + T(t.nichtMarkiert2));
        return false;
    }
    if (relaisWarten) {
        WartenMs(geraet().delayRelais);
        // The wait can end with an abort pending, so the status is checked before the data are
        // looked at.
        statusPruefen();
    }
    u.roehrenDatenPruefen();
    // Bad data pass over this system only, whereas the refusal below ends the whole run.
    if (r.pruefErgebnis == 1) {
        u.fehler(T(657));
        return false;
    }
    RowInGridSuchen();
    // Only the exact text "nein" refuses here; testErlaubt() is stricter and demands "ja".
    if (messmodell().test().cell(Testspalte::kEmission, r.systemartZeile) == QLatin1String("nein")) {
        u.fehler(T(t.nichtErlaubt) + nummer + QStringLiteral(" - ") + r.systemart + T(t.nichtErlaubt2));
        allesAus();
        stoppen();
    }
    u.meldung(QString(51, QLatin1Char('_')));
    u.meldung(T(t.kopf) + QStringLiteral("  ") + nummer + QStringLiteral(" - ") + r.systemart);
    u.meldung(QString());
    if (r.systemart == kDoppeltriode) {
        // The second triode's anode hangs on the G2 supply; its current is the G2 current.
        r.ug2 = zahl(daten.cell(2, kZeileUa));
        r.ig2 = zahl(daten.cell(2, kZeileIa));
    }
    Schalten(Schaltaktion::WechselspannungsheizungSimulieren);
    u.stil(MeldungStilArt::Ueberschrift);
    u.meldung(T(t.titel));
    // Pins 1 to 10 stand in rows 4 to 13 of the system's column. A later match overwrites an
    // earlier one, and a heater end that is not found keeps the pin stored before.
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = daten.cell(s, pin + 3);
        if (f == QLatin1String("F1"))
            p.lauf.letzterF1Pin = pin;
        if (f == QLatin1String("F2"))
            p.lauf.letzterF2Pin = pin;
    }
    return true;
}

// ---- Measuring steps ---------------------------------------------------------------------

void MessLauf::emission(bool stabiZeilen)
{
    const RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    StatischeErgebnisse &e = pruefung().ergebnisse;
    const StringGrid &daten = messmodell().roehrenDaten();
    const int s = m_system;
    e.aufheizText[s] = QString::number(regelung().aufwaermSekunden);
    const bool doppeltriode = r.systemart == kDoppeltriode;
    zelle(s, kArt, doppeltriode ? QStringLiteral("Triode") : r.systemart);
    // Snapshot for the later steps: readings as measured, operating point as demanded. steilheit()
    // changes r.ug1 and needs m_ug1Arbeitspunkt to find its way back.
    m_ia0 = v.ia;
    m_ug2Gemessen0 = v.ug2;
    m_ug1Arbeitspunkt = r.ug1;
    m_ug2Arbeitspunkt = r.ug2;
    m_ug1Gesendet0 = v.sollUg1;
    zelle(s, kIa, m_ia0);
    // A nominal value of 0 means there is nothing to compare with and would divide by zero, so the
    // percentage is left out. Otherwise 8.5 mA against 10 mA shows 85.
    if (r.ia != 0.0) {
        zelle(s, kSollIa, r.ia);
        if (!stabiZeilen || r.systemart != kStabi) {
            zelle(s, kIaProzent, Runden0(m_ia0 * 100.0 / r.ia));
        } else {
            // The stabiliser has no G2 values, so its anode voltage and the voltage limits from
            // the tube data take those rows.
            zelle(s, kIg2, v.ua);
            zelle(s, kSollIg2, daten.cell(s, kZeileUa));
            zelle(s, kS, daten.cell(s, kZeileUaMax));
            if (daten.cell(s, kZeileIkMax) != QLatin1String("0,0"))
                zelle(s, kIaMinus, daten.cell(s, kZeileIkMax));
        }
    }
    // The second triode has its own column 2, filled from the G2 readings because its anode is fed
    // from that supply.
    if (doppeltriode) {
        zelle(2, kArt, QStringLiteral("Triode"));
        zelle(2, kIa, v.ig2);
        zelle(2, kSollIa, r.ig2);
        if (r.ig2 != 0.0)
            zelle(2, kIaProzent, Runden0(v.ig2 * 100.0 / r.ig2));
    }
    if (r.hatG2 == 1) {
        zelle(s, kIg2, v.ig2);
        if (r.ig2 != 0.0) {
            zelle(s, kSollIg2, r.ig2);
            zelle(s, kIg2Prozent, Runden0(v.ig2 * 100.0 / r.ig2));
        }
    }
}

void MessLauf::ug1Suchen(double soll, bool stapel, bool beiNeuemUg1)
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    const double aufl = g.bereichG1.aufl;
    const double m = g.bereichG1.umaxHi;
    u.normal(T(725));
    const double behalten = r.ug1;
    regelungAus();
    // Coarse, then fine, each first up to the current and then down to it.
    const struct {
        bool aufwaerts;
        double schritt;
    } phasen[] = {{true, 0.25}, {false, 0.25}, {true, aufl}, {false, aufl}};
    for (const auto &ph : phasen) {
        // A more positive Ug1 raises the current. The coarse pair of phases brackets soll in steps
        // of 0.25 V and the fine pair repeats this with the card's resolution. Because the last
        // phase goes downwards, the search ends with the current at or just below soll unless a
        // limit was met. v is a reference, so the condition sees the reading that arrived during
        // the wait.
        while (ph.aufwaerts ? soll > v.ia : soll < v.ia) {
            double neu = r.ug1 + (ph.aufwaerts ? ph.schritt : -ph.schritt);
            // Ug1 is held between -m and 0. Reaching a limit ends the current phase but not the
            // search; the next phase goes on from there.
            if (ph.aufwaerts && neu > 0.0) {
                r.ug1 = 0.0;
                break;
            }
            if (!ph.aufwaerts && neu < -m) {
                r.ug1 = -m;
                break;
            }
            r.ug1 = neu;
            Schalten(Schaltaktion::G1);
            statusPruefen();
            ueberstromPruefen(297, "(h17)");
            WartenMs(500);
        }
    }
    StringGrid &em = messmodell().emission();
    if (!stapel) {
        em.setCell(2, kSollIa, QString());
        em.setCell(2, kIaProzent, QString());
        em.setCell(2, kIg2, QString());
        zelle(2, kIa, v.ia);
        em.setCell(0, kSollIg2, QStringLiteral("Ug1(Ia)[V]"));
        // The voltage the link holds as its set value is shown, not the stepped r.ug1, and the
        // same text goes into the tube data.
        const QString gefunden = Z(Runden3(v.sollUg1));
        em.setCell(2, kSollIg2, gefunden);
        messmodell().roehrenDaten().setCell(2, kZeileUg1, gefunden);
        // The found Ug1 is the operating point for the rest of the system.
        m_ug1Arbeitspunkt = r.ug1;
        m_ug1Gesendet0 = v.sollUg1;
        return;
    }
    zelle(2, kIa, v.ia);
    em.setCell(2, kIaProzent, QStringLiteral("Ug1(Ia)="));
    zelle(2, kIg2, r.ug1);
    // Without this the tube would stay at the searched voltage, and the steps after it would
    // measure at a different operating point.
    if (!beiNeuemUg1) {
        r.ug1 = behalten;
        Schalten(Schaltaktion::G1);
    }
    p.lauf.stapelUg1 = 1;
    u.meldung(QString());
}

void MessLauf::steilheit(double kleinbereichAb)
{
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    PruefZustand &p = pruefung();
    const int sp = m_spalteS;
    const bool doppeltriode = r.systemart == kDoppeltriode;
    regelungAus();
    u.normal(T(129));
    // Has to be calculated before the first g1Setzen(), which overwrites r.ug1.
    const SteilheitsSchritt schritt = SteilheitsSchrittBerechnen(r.ug1, kleinbereichAb);
    if (!schritt.hinweis.isEmpty())
        u.meldung(schritt.hinweis);
    zelle(sp, kDeltaUg1, schritt.deltaUg1);

// ---- Switching and checks ----------------------------------------------------------------

    g1Setzen(-schritt.niedrig);
    ueberstromPruefen(128, "()");
    // The settling time is split in two with a check after each half, so an abort or over-current
    // is acted on without waiting for the full time.
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    zelle(sp, kIaPlus, v.ia);
    if (doppeltriode) {
        zelle(2, kIaPlus, v.ig2);
        zelle(2, kDeltaUg1, schritt.deltaUg1);
    }

    g1Setzen(-schritt.hoch);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    WartenMs(g.delayLang);
    pruefen();
    zelle(sp, kIaMinus, v.ia);
    if (doppeltriode)
        zelle(2, kIaMinus, v.ig2);

    const StringGrid &em = messmodell().emission();
    // Change of current per volt, calculated from the grid cells so that it agrees with the
    // figures shown: 12.4 and 9.4 mA over 0.6 V give 5 mA/V.
    const double s = (zahl(em.cell(sp, kIaPlus)) - zahl(em.cell(sp, kIaMinus))) / schritt.deltaUg1;
    // The unrounded value is kept together with its system number, so that a later user can tell
    // which system it belongs to.
    p.lauf.steilheitUngerundet = s;
    p.lauf.steilheitSystem = m_system;
    zelle(sp, kS, Runden2(s));
    if (doppeltriode)
        zelle(2, kS, Runden2((zahl(em.cell(2, kIaPlus)) - zahl(em.cell(2, kIaMinus))) / schritt.deltaUg1));

    // Ends at the operating point, so that what follows does not measure at the more negative
    // point.
    g1Setzen(m_ug1Arbeitspunkt);
    WartenMs(g.delayMittel);
    pruefen();
    u.meldung(QString());
}

void MessLauf::vollAbschalten()
{
    Schalten(Schaltaktion::GeregeltAus);
    MidiSenden(Protokoll::kBereichHeizung, 0);
    MidiSenden(Protokoll::kHeizung8, 0);
    // The remembered heater values must follow the 0 just sent, or they would still claim the old
    // heating.
    schaltung().letzterHeizwert8 = 0;
    schaltung().letzterHeizwert16 = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
}

void MessLauf::allesAus()
{
    MidiSenden(Protokoll::kAllesAus, 0);
}

void MessLauf::stoppen()
{
    // Sends nothing itself: whoever calls it must have sent the all-off first.
    throw Stopp{};
}

void MessLauf::ueberstromPruefen(int text, const char *marke)
{
    // Reacts to the supply's abort code alone; other codes are left to statusPruefen().
    if (Abbruchcode() != Abbruch::kVersorgung)
        return;
    u.fehler(T(text) + QLatin1String(marke));
    allesAus();
    ueberwachung().stromUeberwachung = 0;
    stoppen();
}

void MessLauf::statusPruefen()
{
    if (AbbruchStatusPruefen(u) == 1) {
        allesAus();
        stoppen();
    }
}

void MessLauf::pruefen(const char *marke)
{
    // Over-current comes first so that it gets its own error line and resets the current
    // supervision before the general check can end the run.
    ueberstromPruefen(128, marke);
    statusPruefen();
}

void MessLauf::g1Setzen(double ug1)
{
    // Schalten() is given no voltage, so the value has to be stored first. It stays there as the
    // current Ug1 for later steps.
    roehre().ug1 = ug1;
    Schalten(Schaltaktion::G1);
}

void MessLauf::regelungAus()
{
    // Only clears the two flags; no command goes to the tester here.
    schaltung().regelungA = 0;
    schaltung().regelungG2 = 0;
}

bool MessLauf::testErlaubt(int spalte) const
{
    return messmodell().test().cell(spalte, roehre().systemartZeile) == QLatin1String("ja");
}

void MessLauf::zelle(int spalte, int zeile, double wert)
{
    messmodell().emission().setCell(spalte, zeile, Z(wert));
}

void MessLauf::zelle(int spalte, int zeile, const QString &text)
{
    messmodell().emission().setCell(spalte, zeile, text);
}
