/*
 * Records the characteristic curves of a tube, up to three systems with one or three curves of
 * each kind. Curve parameters come from the tube-data grid, become 41 planned voltages in the
 * shared Kurvensatz, and KennlinienSweep sets them one by one, storing and drawing the measured
 * currents in the same Kurvensatz. In KennlinienAufnahme, starten() prepares the shared state,
 * system() heats one system and records its G1 curves and then its output curves, and ende()
 * switches off and resets the flags. Control runs through the shared abort code: current limiting
 * during a sweep is turned into a code that ends only that curve, and the caller clears it before
 * the next.
 */
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvensatz.h"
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
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <algorithm>
#include <cmath>

namespace {

// Columns of the test grid: G1, A and G2 curves allowed.
constexpr int kTestG1 = 7;
constexpr int kTestA = 8;
constexpr int kTestG2 = 9;

// Rows of the tube-data grid besides those the measuring runs share.
using namespace RoehrenDatenZeile;
// End voltage of the G1 sweep, shared by all three curves, while the start voltage comes from the
// rows of the curve itself.
constexpr int kZeileG1Ende = 50;
constexpr int kZeileAusgangsart = 51;
// Lowest anode voltage at which A curves are measured; the sweep marks planned points below it as
// empty.
constexpr int kZeileUaStart = 64;

QString T(int n)
{
    return Meldungstext(n);
}

QString Z(double x)
{
    return ZahlAllgemein(x);
}

// Upper limit acSimulation() applies to the raised anode voltage: the full scale of the anode
// supply plus the increase the device has available.
double anodenMaximum()
{
    const GeraeteEinstellungen &g = geraet();
    return (Versorgungskarte::Vollausschlag(Versorgungskarte::kAnode, true)) + g.aErhoehungVorhanden;
}

double g2Maximum()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::Vollausschlag(Versorgungskarte::kG2, true);
}

// A positive magnitude; tracerSchritt() negates it to get the most negative grid voltage.
double g1Maximum()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::Vollausschlag(Versorgungskarte::kG1, true);
}

} // namespace

// ---- Plain helpers ------------------------------------------------------------------------

std::array<double, 41> G1SweepPlanen(double start, double ende)
{
    // An end above 0 V or below the start is replaced by 0 V, so a grid sweep starting at a
    // negative voltage always rises and never ends positive.
    if (ende > 0.0 || ende < start)
        ende = 0.0;
    // 41 points have 40 gaps, hence the factor 1/40. From -20 V to 0 V the step is -0.5, and
    // subtracting it gives -20, -19.5 and so on up to 0.
    const double schritt = (start - ende) * 0.025;
    std::array<double, 41> p{};
    double x = start;
    for (double &v : p) {
        // Only the stored value is rounded; x runs on unrounded, so rounding errors do not add up
        // over the 40 steps.
        v = Runden2(x);
        x -= schritt;
    }
    return p;
}

std::array<double, 41> AusgangsSweepPlanen(double start, double ende)
{
    // A negative start, or one above the end, falls back to 0 V. From 0 to 300 V the step is then
    // 7.5 V.
    if (start < 0.0 || start > ende)
        start = 0.0;
    const double schritt = (ende - start) * 0.025;
    std::array<double, 41> p{};
    double x = start;
    for (double &v : p) {
        v = Runden2(x);
        x += schritt;
    }
    // The last point is set from the end voltage itself, because the repeated addition may miss it
    // by a small floating-point error.
    p[40] = Runden2(ende);
    return p;
}

// Flattens the plan into steps of four points that take the voltage of their upper edge: points
// 37-39 get the value of 40, points 1-3 that of 4, and point 0 stays. A plan from 0 to 300 V then
// holds 30 V at points 1-4 and 60 V at 5-8. The sweep measures each voltage four times and keeps
// the last current.
void KurveGlaetten(std::array<double, 41> &punkte)
{
    for (int oben = 40; oben >= 4; oben -= 4)
        for (int i = oben - 3; i < oben; ++i)
            punkte[i] = punkte[oben];
}

// Smooths the plan of the curve kind in ks.art for the current system, in place. Both must be set
// and the plan filled in before the call, and the sweep must come after it.
void KennlinieGlaetten()
{
    Kurvensatz &ks = kurvensatz();
    const int s = std::clamp(roehre().aktuellesSystem, 1, 3);
    std::array<double, 41> p{};
    for (int i = 0; i < 41; ++i)
        p[i] = ks.geplant(ks.art, s, i);
    KurveGlaetten(p);
    for (int i = 0; i < 41; ++i)
        ks.geplant(ks.art, s, i) = p[i];
}

// Waits in slices of 10 ms and returns false as soon as the abort code is negative. A remainder is
// dropped: 25 ms waits two slices, and less than 10 ms returns true without a wait or a look at
// the code.
bool WartenMitAbbruch(int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        WartenMs(10);
        if (Abbruchcode() < 0)
            return false;
    }
    return true;
}

// ---- The sweep of one curve -----------------------------------------------------------------

KennlinienSweep::KennlinienSweep(PruefUmgebung &umgebung, KennlinienUmgebung &kennlinien) : u(umgebung), k(kennlinien) {}

// Records the curve chosen by ks.art, ks.kurve and the current system, or draws it again from the
// stored values when ks.neuZeichnen is 1; then nothing is switched or waited for. The caller must
// have filled in the planned voltages and set serieIa and serieIg2, which may be null. The result
// is left in Kurvensatz and the reason for an early end in the abort code.
void KennlinienSweep::ausfuehren()
{
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &sch = schaltung();
    const GeraeteEinstellungen &g = geraet();
    const StringGrid &daten = messmodell().roehrenDaten();
    // The clamps keep kind, curve and system inside the index ranges used for the value tables and
    // grid rows below.
    const int art = std::clamp(ks.art, 0, 2);
    const int c = std::clamp(ks.kurve, 1, 3);
    const int n = std::clamp(r.aktuellesSystem, 1, 3);
    const bool neu = ks.neuZeichnen == 1;
    const bool doppel = r.systemart == kDoppeltriode;
    const auto text = [&](int spalte, int zeile) { return daten.cell(spalte, zeile); };
    const auto zahl = [&](int spalte, int zeile) { return TextNachDouble(daten.cell(spalte, zeile)); };
    KurvenSerie *serieIa = ks.serieIa;
    KurvenSerie *serieIg2 = ks.serieIg2;
    const auto titel = [](KurvenSerie *s, const QString &t) {
        if (s)
            s->titelSetzen(t);
    };

    // Index of the first point to measure; it reaches 41 when every planned voltage lies below the
    // start voltage, and the point loop then does not run.
    int d = 0;
    // The lowest anode voltage of A curves: planned points below it are not measured.
    if (art == Kurven::kA && !neu && ks.tracer.aktiv == 0) {
        double uaStart = zahl(n, kZeileUaStart);
        // A tube with a G2 but no start voltage in its data gets 5 V, so its planned points below
        // 5 V are passed over.
        if (r.hatG2 == 1 && uaStart == 0.0) {
            u.meldung(T(636));
            uaStart = 5.0;
        }
        u.meldung(T(637) + Z(uaStart) + QStringLiteral("V"));
        // With a plan of 0, 7.5, 15 V and a start voltage of 10 V, points 0 and 1 are marked empty
        // and measuring begins at point 2.
        while (d <= 40 && ks.geplant(art, n, d) < uaStart) {
            u.meldung(QStringLiteral("Kennlinienstart, zu sendende Spannung: ") + Z(ks.geplant(art, n, d))
                      + QStringLiteral(" ist kleiner als UaStart: ") + Z(uaStart));
            ks.iaWert(art, n, c, d) = Kurven::kLeer;
            ks.ig2Wert(art, n, c, d) = Kurven::kLeer;
            ++d;
        }
    }
    // Curves 2 and 3 start where the previous curve drew current; the points passed over
    // carry curve 1's voltages and no current.
    if (c > 1 && d <= 40) {
        // e becomes the first point at which the previous curve had a current above 0. If that was
        // point 6, points 0-5 are filled as empty and this curve begins at 6. If there was none, e
        // ends at 41 and d stays as it was, so the whole remaining range is still swept.
        int e = d;
        while (e <= 40 && !(ks.iaWert(art, n, c - 1, e) > 0.0 || ks.ig2Wert(art, n, c - 1, e) > 0.0))
            ++e;
        for (int p = d; p < e && p <= 40; ++p) {
            ks.iaWert(art, n, c, p) = Kurven::kLeer;
            ks.ig2Wert(art, n, c, p) = Kurven::kLeer;
            ks.uWert(art, n, c, p) = ks.uWert(art, n, 1, p);
        }
        if (e <= 40)
            d = e;
    }

    // The x of a point: its voltage, less the AC offset while simulating AC heating;
    // output curves start at 0.
    const auto x = [&](int p) {
        // The offset is taken off for the chart only; the stored voltage keeps it.
        double w = ks.uWert(art, n, c, p);
        if (ks.acSimulation == 1)
            w -= r.wechselHeizungOffset;
        if (art != Kurven::kG1 && w < 0.0)
            w = 0.0;
        return w;
    };
    // The second current of a point: the G2 current, or the second anode of a double triode.
    const auto zweiter = [&](int p) -> double & { return doppel && !neu ? ks.iaWert(art, 2, c, p) : ks.ig2Wert(art, n, c, p); };
    // A double triode drawn again shows only its first current here, because the second one is
    // then not read from system 2. Other tubes show the second current only if they have a G2.
    const bool zweiterGezeichnet = doppel ? !neu : r.hatG2 == 1;
    const auto zeichnen = [&](int p) {
        const double ia = ks.iaWert(art, n, c, p);
        // Currents of 0 or below, including points marked empty, never reach the chart, so a curve
        // begins at its first real current.
        if (ia > 0.0 && serieIa)
            serieIa->punktHinzufuegen(x(p), ia, ks.farbe);
        if (zweiterGezeichnet && zweiter(p) > 0.0 && serieIg2)
            serieIg2->punktHinzufuegen(x(p), zweiter(p), -1);
    };

    // A single over-current report is waited out below (the tester's protection acted);
    // one on the next point as well ends the run.
    UeberstromJePunkt jePunkt;
    for (int p = d; p <= 40; ++p) {
        UeberstromJePunkt::neuerPunkt();
        const double soll = ks.geplant(art, n, p);
        if (art == Kurven::kG1) {
            r.ug1 = soll;
            if (!neu)
                Schalten(Schaltaktion::G1);
            // The parameters of G1 curve c lie four rows apart: 34 + 4c is the anode voltage (rows
            // 38, 42, 46) and 36 + 4c the G2 voltage (rows 40, 44, 48).
            QString t = QStringLiteral("UA=") + Z(zahl(n, 34 + 4 * c)) + QStringLiteral("V");
            if (zahl(n, 36 + 4 * c) != 0.0)
                t += QStringLiteral(", UG2=") + Z(zahl(n, 36 + 4 * c) + r.externG2Spannung) + QStringLiteral("V");
            titel(serieIa, t);
            if (doppel)
                titel(serieIg2, QStringLiteral("UA=") + Z(zahl(2, 34 + 4 * c)) + QStringLiteral("V"));
        } else if (art == Kurven::kA) {
            r.ua = soll;
            // The second anode hangs on the G2 supply, so it is swept through ug2 with the plan of
            // system 2.
            if (doppel)
                r.ug2 = ks.geplant(art, 2, p);
            if (ks.ultralinear == 1) {
                // G2 follows the swept anode in the ratio of the two table values: with UA 300 and
                // UG2 250 in the table, an anode at 150 V gives 125 V. The product test catches a
                // 0 in either cell, which gives 0 V instead of a division by zero.
                const double a = zahl(n, 48 + 4 * c);
                const double b = zahl(n, 50 + 4 * c);
                r.ug2 = Runden1(a * b != 0.0 ? b * r.ua / a : 0.0);
            }
            if (!neu) {
                EinschwingZaehlerSetzen(0, g.nachladenH);
                Schalten(Schaltaktion::Anode);
                Schalten(Schaltaktion::G2);
            }
            const bool mitG2 = (r.systemart.contains(QLatin1String("Pent")) || r.systemart.contains(QLatin1String("Tetr")))
                               && zahl(n, 50 + 4 * c) != 0.0;
            const QString g2Teil = mitG2 ? QStringLiteral(", UG2=") + Z(zahl(n, 50 + 4 * c) + r.externG2Spannung) + QStringLiteral("V")
                                         : QString(8, QLatin1Char(' '));
            // Types whose name begins with "Diode" and stabilisers get no title, since it would
            // name a G1 voltage.
            if (r.systemart.left(5) != QLatin1String("Diode") && r.systemart != kStabi) {
                const QString t = QStringLiteral("UG1=") + text(n, 49 + 4 * c) + QStringLiteral("V") + g2Teil;
                titel(serieIa, t);
                if (doppel)
                    titel(serieIg2, t);
            }
        } else {
            r.ug2 = soll;
            if (!neu) {
                Schalten(Schaltaktion::Anode);
                Schalten(Schaltaktion::G2);
            }
            const QString uaTeil = zahl(n, 48 + 4 * c) != 0.0 ? QStringLiteral(", UA=") + text(n, 48 + 4 * c) + QStringLiteral("V")
                                                               : QString(8, QLatin1Char(' '));
            titel(serieIa, QStringLiteral("UG1=") + text(n, 49 + 4 * c) + QStringLiteral("V") + uaTeil);
        }

        bool uebersprungen = false;
        if (!neu) {
            // Each wait ends early on an abort; an operator's abort skips the point.
            const auto warten = [&](int ms) {
                // Once the operator has aborted, the remaining waits of this point are passed over
                // at once. Any other negative abort code merely shortens the wait; the point is
                // still stored and the code is judged at the end of the loop.
                if (!uebersprungen && !WartenMitAbbruch(ms) && Abbruchcode() == Abbruch::kBediener)
                    uebersprungen = true;
            };
            warten(g.delayKennlinie);
            if (r.systemart == kStabi)
                warten(g.delayKennlinieStabi);
            // A range change, and below it a switched voltage increase, each add a long settling
            // time before the reading is taken. The flags are cleared first, so that one event
            // delays only one point.
            if (sch.bereichsWechsel == 1) {
                sch.bereichsWechsel = 0;
                warten(g.delayLang);
            }
            if (sch.erhoehungUmgeschaltet == 1) {
                sch.erhoehungUmgeschaltet = 0;
                warten(g.delayLang);
            }
            // The over-current report is acknowledged only after the relay delay, and still before
            // the values of this point are read.
            if (v.ueberstrom) {
                warten(g.delayRelaisPic);
                UeberstromQuittieren();
            }
            if (!uebersprungen) {
                ks.iaWert(art, n, c, p) = v.ia;
                if (doppel)
                    ks.iaWert(art, 2, c, p) = v.ig2;
                else
                    ks.ig2Wert(art, n, c, p) = v.ig2;
                // The stored voltage is the set value from the connection state, not the planned
                // one. The comparison of neighbouring points further down relies on it.
                ks.uWert(art, n, c, p) = art == Kurven::kG1 ? v.sollUg1 : art == Kurven::kA ? v.sollUa : v.sollUg2;
                if (doppel && art != Kurven::kG2)
                    ks.uWert(art, 2, c, p) = art == Kurven::kG1 ? v.sollUg1 : v.sollUa;
            }
        }

        // A skipped point is neither drawn nor entered in the table, and it copies no current
        // back, but the abort checks below still run for it.
        if (!uebersprungen) {
            ks.farbe = Kurven::farbe(c);
            zeichnen(p);
            // A run of points at one voltage ends with the current measured last there.
            bool kopiert = false;
            // Going downwards hands the newest current on through a whole run of equal voltages:
            // points 5-8 at 60 V with 1.0, 1.1, 1.2 and 1.3 mA all end at 1.3 mA. Points at 0 V
            // are left out and keep their own currents.
            for (int m = p; m >= 1; --m) {
                const double um = ks.uWert(art, n, c, m);
                if (um != ks.uWert(art, n, c, m - 1) || um == 0.0)
                    continue;
                if (ks.iaWert(art, n, c, m) != ks.iaWert(art, n, c, m - 1)) {
                    ks.iaWert(art, n, c, m - 1) = ks.iaWert(art, n, c, m);
                    kopiert = true;
                }
                if (zweiter(m) != zweiter(m - 1)) {
                    zweiter(m - 1) = zweiter(m);
                    kopiert = true;
                }
            }
            // Points already in the chart still show the old currents after a copy, so both series
            // are rebuilt from points 0 to p.
            if (kopiert && !neu) {
                QList<QPointF> a, b;
                for (int m = 0; m <= p; ++m) {
                    if (ks.iaWert(art, n, c, m) > 0.0)
                        a.append(QPointF(x(m), ks.iaWert(art, n, c, m)));
                    if (zweiterGezeichnet && zweiter(m) > 0.0)
                        b.append(QPointF(x(m), zweiter(m)));
                }
                if (serieIa)
                    serieIa->punkteErsetzen(a);
                if (serieIg2)
                    serieIg2->punkteErsetzen(b);
            }
            // The row shows number, planned, set and measured voltage and the anode current. The
            // measured G1 voltage is negated for display, and the current is read after the
            // copying above.
            k.punktTabelle(p, {QString::number(p), Z(soll), Z(art == Kurven::kG1 ? v.sollUg1 : v.sollUa),
                               Z(art == Kurven::kG1 ? -v.ug1 : v.ua), Z(ks.iaWert(art, n, c, p))});
            // The curve ends above 98 % of the permitted anode current: with a limit of 200 mA, at
            // more than 196 mA. The point that crossed the limit has been stored and drawn by
            // then.
            if (!neu && v.ia > 0.98 * g.maxMAnodenstrom) {
                u.meldung(T(252));
                AbbruchSetzen(Abbruch::kMaxStromKennlinie);
                return;
            }
        }

        // Current limiting reported by the supervision ends the curve, not the run.
        if (Abbruchcode() == Abbruch::kVersorgung) {
            AbbruchSetzen(Abbruch::kMaxStromKennlinie);
            return;
        }
        // Here the abort code is left as it is, so the caller sees the abort and does not take it
        // for the normal end of a curve.
        if (AbbruchStatusPruefen(u) == 1)
            return;
        // A stabiliser that went out ends the curve (when redrawing: where it went out).
        const double ia = neu ? ks.iaWert(art, n, c, p) : v.ia;
        if (r.systemart == kStabi && ia == 0.0)
            return;
    }
}

// ---- The run ------------------------------------------------------------------------------

KennlinienAufnahme::KennlinienAufnahme(PruefUmgebung &umgebung, KennlinienUmgebung &kennlinien)
    : MessLauf(umgebung), k(kennlinien)
{
}

void KennlinienAufnahme::ausfuehren()
{
    SchaltLauf lauf("Kennlinien");
    ablauf();
}

// Resets the state shared with supervision and regulation and clears the charts that will be
// recorded. It returns false when the G1 card does not suit the tube or the voltage check objects,
// and takes kennlinieLaeuft back in both cases.
bool KennlinienAufnahme::starten()
{
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    PruefZustand &p = pruefung();
    GeraeteEinstellungen &g = geraet();

    w.kennlinieLaeuft = 1;
    UeberstromQuittieren();
    k.hauptfensterFokussieren();
    regelung().aufwaermSekunden = 0;
    ErhoehungswertSetzen(0.0);
    sch.g1AnzeigeOffset = 0.0;
    GlaettungSetzen(1);
    // Types containing "Rk" are refused unless the G1 card is a 12-bit one.
    if (messmodell().roehrenDaten().cell(1, kZeileArt).contains(QLatin1String("Rk")) && !Versorgungskarte::IstZwoelfBit(g.karteVersionG1)) {
        u.fehler(T(939));
        w.kennlinieLaeuft = 0;
        return false;
    }
    if (!v.allesAusserHeizungAus && SpannungVorEinschaltenPruefen(u)) {
        w.kennlinieLaeuft = 0;
        return false;
    }

    // The output curves overwrite this limit with 9.0, so the saved value is put back at the
    // start, before every system and at the end.
    g.kurzschlussG2A = g.kurzschlussG2AGesichert;
    messmodell().zeileWaehlen(2);
    u.tastenSperren();
    if (k.g1Kennlinien())
        k.eingangLoeschen();
    if (k.ausgangsKennlinien())
        k.ausgangLoeschen();
    ks.neuZeichnen = 0;
    k.legende();
    sch.aufStromGeschaltet = 0;
    sch.stromRegelPhase = 0;
    p.pruefungLaeuft = 1;
    w.messungLaeuft = 0; // the current-limiting supervision
    ks.art = Kurven::kG1;
    ks.testSpalte = kTestG1;
    ks.kurve = 1;
    // First parameter row of the G1 curves. ausgangsKennlinien() reads its first grid voltage
    // relative to ks.zeile, so the field needs a valid row even when no G1 curve is recorded.
    ks.zeile = 38;
    r.aktuellesSystem = 1;
    k.eingangsAchseBeschriften();
    // The heater pins are kept across the systems so that the next one can tell whether it shares
    // the heater; 0 means not found yet.
    m_f1 = m_f2 = 0;
    m_schleifeVerlassen = false;
    return true;
}

// One pass of the run: switch off what the previous system left on, check that system n can be
// measured, connect the socket, bring up the supplies one after another, warm up and record. An
// early return skips just this system, while m_schleifeVerlassen turns the passes that follow into
// no-ops.
void KennlinienAufnahme::system(int n)
{
    if (m_schleifeVerlassen)
        return;
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    PruefZustand &p = pruefung();
    GeraeteEinstellungen &g = geraet();
    const StringGrid &daten = messmodell().roehrenDaten();
    // Has to be read here, because systemart still holds the type of the previous pass and is
    // overwritten further down.
    const QString artVorher = r.systemart;
    r.aktuellesSystem = n;

    ks.testSpalte = kTestG1;
    g.kurzschlussG2A = g.kurzschlussG2AGesichert;
    sch.regelungH = 0;
    sch.regelungA = 0;
    sch.regelungG2 = 0;
    w.messungLaeuft = 0;

    // Both triodes of a double triode were recorded in the pass of system 1.
    if (artVorher == kDoppeltriode && n > 1) {
        m_schleifeVerlassen = true;
        return;
    }

    PruefenObWeiteresSystemZuPruefen(u);
    PruefenObUnterschiedlicherFaden(u);
    const bool vorgaenger = (n == 2 && messmodell().systemGewaehlt(1)) || (n == 3 && (messmodell().systemGewaehlt(1) || messmodell().systemGewaehlt(2)));
    // The heater stays on only if an earlier chosen system was measured and the further one needs
    // no different heater, or if a batch run asks for it. Otherwise everything is switched off.
    if ((p.weiteresSystem == 1 && p.unterschiedlicherFaden == 0 && vorgaenger) || (r.stapelLauf && p.stapelHeizungBehalten)) {
        Schalten(Schaltaktion::AllesAusserHeizungAus);
    } else {
        vollAbschalten();
    }
    w.stromUeberwachung = 0;
    WartenMs(g.delayMittel);
    statusPruefen();

    r.systemart = daten.cell(n, kZeileArt);
    AbbruchSetzen(0);
    // An empty system is skipped without a message, and the next pass still takes place.
    if (r.systemart == QLatin1String("-"))
        return;
    GridToGlobal();
    u.roehrenDatenPruefen();
    if (r.pruefErgebnis == 1) {
        u.fehler(T(657));
        return;
    }
    RowInGridSuchen();
    const QString art = r.systemart;
    // If the type allows no curve kind and systems 2 and 3 are empty, the whole run ends with an
    // error. With other systems present the pass goes on, and the curve methods check their own
    // permission.
    if (!erlaubt(kTestG1) && !erlaubt(kTestA) && !erlaubt(kTestG2) && daten.cell(2, kZeileArt) == QLatin1String("-")
        && daten.cell(3, kZeileArt) == QLatin1String("-")) {
        u.fehler(T(146) + QString::number(n) + QStringLiteral(" - ") + art + T(147));
        m_schleifeVerlassen = true;
        return;
    }
    // A diode has no G1 curves, so without output curves there is nothing to record for it.
    if ((art == QLatin1String("Diode") || art == QLatin1String("~Diode")) && !k.ausgangsKennlinien()) {
        u.meldung(T(148) + QString::number(n) + QStringLiteral(" - ") + art + T(695));
        return;
    }
    if (!r.systemGewaehlt[n - 1]) {
        u.meldung(T(148) + QString::number(n) + T(149));
        return;
    }

    u.meldung(QString(51, QLatin1Char('_')));
    u.meldung(T(150) + QStringLiteral("  ") + QString::number(n) + QStringLiteral(" - ") + art);
    u.meldung(QString());
    u.stil(MeldungStilArt::Ueberschrift);
    u.meldung(T(151));

    // The pins are listed from row 4 on, so pin 4 is found in row 7. Both heater pins are
    // remembered for the comparison with the previous system.
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = daten.cell(n, pin + 3);
        if (f == QLatin1String("F1"))
            m_f1 = pin;
        if (f == QLatin1String("F2"))
            m_f2 = pin;
    }
    const bool doppel = art == kDoppeltriode;
    if (doppel) {
        // The G2 supply feeds the second triode's anode.
        r.ug2 = zahl(2, kZeileUa);
        r.ig2 = zahl(2, kZeileIa);
    }

    AbbruchgrenzenSetzen(u);
    Schalten(Schaltaktion::SockelBelegung);
    // Both triodes are measured in one pass, so the socket is connected for system 2 as well. The
    // current system must then go back to 1, since the sweep uses it as its index.
    if (doppel) {
        r.aktuellesSystem = 2;
        Schalten(Schaltaktion::SockelBelegung);
        r.aktuellesSystem = 1;
    }
    statusPruefen();
    WartenMs(g.delayRelais);
    // The current supervision is switched on only after the relays have had time to settle.
    w.stromUeberwachung = 1;
    statusPruefen();
    ueberstromPruefen(152, "(h1)");

    AbbruchSetzen(0);
    // The test for a short between anode and G2 is left out when a batch run keeps the heater on.
    if (!(r.stapelLauf && p.stapelHeizungBehalten)) {
        PruefenObKurzschlussA_G2(u);
        if (p.kurzschlussAG2) {
            allesAus();
            w.stromUeberwachung = 0;
            stoppen();
        }
    }

    if (art != kStabi) {
        sch.softstartUnterdrueckt = 0;
        // If F1 and F2 sit on the same pins in the neighbouring column, the heater is already
        // warm, and a soft start would only cool it and heat it again.
        if (n > 1 && messmodell().systemGewaehlt(1) && daten.cell(n - 1, m_f2 + 3) == QLatin1String("F2")
            && daten.cell(n - 1, m_f1 + 3) == QLatin1String("F1")) {
            // The previous system shares the heater.
            sch.softstartUnterdrueckt = 1;
            w.stromUeberwachung = 0;
            sch.regelungH = 0;
        }
        if (p.stapelFolgemessung == 1)
            sch.softstartUnterdrueckt = 1;
        if (n == 1 && p.stapelHeizungBehalten == 1) {
            sch.softstartUnterdrueckt = 1;
            w.stromUeberwachung = 0;
            sch.regelungH = 0;
        }
        // If everything but the heater was off before, the heater is still running and is not
        // switched again.
        if (!v.allesAusserHeizungAus) {
            Schalten(Schaltaktion::Heizung);
            sch.regelungH = 1;
        }
    } else {
        // A stabiliser needs the result of an earlier static measurement; without an entry in the
        // emission table the run stops with a prompt.
        if (messmodell().emission().cell(n, 6).isEmpty()) {
            Prompt::zeigen(T(16));
            stoppen();
        }
        // The burning voltage the static measurement found.
        r.ua = TextNachDouble(messmodell().emission().cell(n, 4).mid(4, 5));
        // Stays set for the rest of the run and is cleared in ende().
        p.stabiMessung = 1;
        sch.regelungA = 0;
        w.stromUeberwachung = 0;
        WartenMs(g.delayKurz);
        statusPruefen();
        Schalten(Schaltaktion::StabiZuenden);
        WartenMs(g.delayLang);
    }

    w.stromUeberwachung = 1;
    statusPruefen();
    ueberstromGeregelt(153, "(h2)");
    if (Abbruchcode() == Abbruch::kStabiNichtGezuendet) {
        u.fehler(T(154) + QStringLiteral("(h3)"));
        Schalten(Schaltaktion::GeregeltAus);
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    // The supplies come up in a fixed order: G1, G3, anode, G2. The control grid thus has its bias
    // before anode and G2 can draw current, and each step is checked before the next.
    Schalten(Schaltaktion::G1);
    statusPruefen();
    ueberstromGeregelt(155, "(h4)");
    Schalten(Schaltaktion::G3);
    statusPruefen();
    ueberstromPruefen(156, "(h5)");
    // The current supervision pauses while the anode is switched and for 200 ms afterwards, then
    // the state is checked. G2 is handled the same way with 500 ms.
    w.stromUeberwachung = 0;
    Schalten(Schaltaktion::Anode);
    statusPruefen();
    WartenMs(200);
    w.stromUeberwachung = 1;
    statusPruefen();
    ueberstromPruefen(157, "(h6)");
    w.stromUeberwachung = 0;
    Schalten(Schaltaktion::G2);
    statusPruefen();
    WartenMs(500);
    w.stromUeberwachung = 1;
    statusPruefen();
    if (Abbruchcode() == Abbruch::kVersorgung) {
        Schalten(Schaltaktion::GeregeltAus);
        ueberstromPruefen(158, "(h7)");
    }

    // Warm-up.
    u.meldung(QString());
    messmodell().zeileWaehlen(2);
    messmodell().zeileWaehlen(32);
    if (art != kStabi)
        sch.regelungA = 1;
    if (r.hatG2 == 1)
        sch.regelungG2 = 1;
    UeberstromQuittieren();
    // The warm-up window may change which window is in front. If the main window was not active
    // before, it is sent to the back again afterwards.
    const bool aktiv = k.hauptfensterAktiv();
    w.messungLaeuft = 1;
    // Released only while the warm-up window is shown, and again in ende().
    w.iaProzentFreigabe = 1;
    u.aufwaermFensterZeigen();
    w.iaProzentFreigabe = 0;
    sch.regelungH = 0;
    k.stopZeigen(true);
    k.kennlinienZeigen(n);
    if (!aktiv)
        k.hauptfensterNachHinten();

    // The warm-up may have been aborted, so the result is judged before any curve is started: a
    // general abort first, then the operator's abort and code -2 with their own messages.
    if (AbbruchStatusPruefen(u) == 1) {
        w.stromUeberwachung = 0;
        stoppen();
    }
    if (Abbruchcode() == Abbruch::kBediener || Abbruchcode() == -2) {
        u.fehler(T(Abbruchcode() == Abbruch::kBediener ? 159 : 160));
        Schalten(Schaltaktion::GeregeltAus);
        allesAus();
        w.stromUeberwachung = 0;
        stoppen();
    }
    ueberstromPruefen(161, "(h8)");

    messmodell().zeileWaehlen(2);
    messmodell().zeileWaehlen(47);
    if (k.g1Kennlinien())
        g1Kennlinien(n);
    if (k.ausgangsKennlinien())
        ausgangsKennlinien(n);
    return;
}

// Records one or three G1 curves of system n: the fixed voltages are set, the plan is made and the
// sweep runs. If current limiting ends a curve, the next one is still recorded.
void KennlinienAufnahme::g1Kennlinien(int n)
{
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    const UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    const GeraeteEinstellungen &g = geraet();
    const bool doppel = r.systemart == kDoppeltriode;

    // The warm-up had switched regulation on; during the curves anode and G2 stay at the voltages
    // set here.
    sch.regelungA = 0;
    sch.regelungG2 = 0;
    ks.zeile = 38;
    ks.art = Kurven::kG1;
    if (!erlaubt(kTestG1))
        return;
    const int anzahl = k.nurEineKennlinie() ? 1 : 3;
    for (int c = 1; c <= anzahl; ++c) {
        ks.kurve = c;
        // The table holds four entries per curve kind, indexed by curve number from 1. From the
        // row found, UA, UG1, UG2 and UG3 follow one another.
        const int z = ks.parameterZeile[Kurven::kG1 * 4 + c];
        ks.zeile = z;
        r.ua = zahl(n, z);
        r.ug1 = zahl(n, z + 1);
        r.ug2 = doppel ? zahl(2, z) : zahl(n, z + 2);
        r.ug3 = zahl(n, z + 3);
        // Must come after the voltages are loaded and before they are switched, because it changes
        // the values in r.
        acSimulation(Kurven::kG1);
        Schalten(Schaltaktion::G1);
        Schalten(Schaltaktion::G3);
        Schalten(Schaltaktion::Anode);
        Schalten(Schaltaktion::G2);
        wartenUndPruefen(g.delayLang);
        wartenUndPruefen(g.delayMittel);
        AbbruchSetzen(0);

        const std::array<double, 41> plan = G1SweepPlanen(zahl(n, z + 1), zahl(n, kZeileG1Ende));
        for (int p = 0; p < 41; ++p)
            ks.geplant(Kurven::kG1, n, p) = plan[p];
        const double iaTyp = zahl(n, kZeileIa);
        // Tubes with a small typical anode current get the stepped plan. A typical current of 0
        // counts as unknown and leaves the plan alone.
        if (iaTyp < g.kennlinieGlaettenUnter && iaTyp != 0.0) {
            u.meldung(T(170));
            KennlinieGlaetten();
        }
        ks.serieIa = ks.serienIa[n][Kurven::kG1][c];
        ks.serieIg2 = doppel ? ks.serienIa[2][Kurven::kG1][c] : ks.serienIg2[n][Kurven::kG1][c];
        UeberstromQuittieren();

        KennlinienSweep(u, k).ausfuehren();

        // Going back to the start voltage of the curve lowers the current. Only after a wait is
        // the abort code cleared, so that it does not end the next curve.
        if (Abbruchcode() == Abbruch::kMaxStromKennlinie) {
            u.meldung(T(171));
            r.ug1 = zahl(n, z + 1);
            Schalten(Schaltaktion::G1);
            wartenUndPruefen(g.delayMittel);
            AbbruchSetzen(0);
        }
        statusPruefen();
        if (w.stoerungH || w.stoerungA || w.stoerungG2)
            stoppen();
        if (ks.tracer.aktiv == 1 && tracerSchritt(true))
            --c; // the same curve number again with the tracer's next step
    }
}

// Records the curves over the anode or the G2 voltage, depending on the mode text of the system.
// All positive voltages are brought to 0 first, and the supply limits are set before the curves
// begin.
void KennlinienAufnahme::ausgangsKennlinien(int n)
{
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    GeraeteEinstellungen &g = geraet();
    const StringGrid &daten = messmodell().roehrenDaten();
    const bool doppel = r.systemart == kDoppeltriode;
    KurvenTracer &t = ks.tracer;

    // Without an active tracer a start voltage left from before must not take effect, and a
    // negative one is never used.
    if (t.aktiv == 0 || t.startspannung < 0.0)
        t.startspannung = 0.0;
    messmodell().zeileWaehlen(2);
    messmodell().zeileWaehlen(61);

    // ks.zeile still points to the parameters of the curve recorded last, or to 38 if there was
    // none, so the next row holds a G1 voltage.
    r.ug1 = zahl(n, ks.zeile + 1);
    Schalten(Schaltaktion::G1);
    r.ug2 = 0.0;
    Schalten(Schaltaktion::G2);
    r.ua = 0.0;
    Schalten(Schaltaktion::Anode);
    // Anode cards below version 5 are sent the anode relay message explicitly, and the anode is
    // set once more after the long wait. Stabilisers are left out of this.
    if (g.karteVersionA < 5.0 && r.systemart != kStabi) {
        r.ua = 0.0;
        Schalten(Schaltaktion::Anode);
        MidiSenden(Protokoll::kRelaisAnode, 0);
        wartenUndPruefen(g.delayLang);
        Schalten(Schaltaktion::Anode);
        wartenUndPruefen(g.delayMittel);
    }
    wartenUndPruefen(g.delayMittel);
    AbbruchSetzen(0);

    // Just these two texts select anode curves, the second with G2 following the anode; every
    // other text leads to G2 curves.
    const QString modus = daten.cell(n, kZeileAusgangsart);
    int art;
    if (modus == QLatin1String("UA/IA") || modus == QLatin1String("UA+UG2/IA")) {
        art = Kurven::kA;
        ks.ultralinear = modus == QLatin1String("UA+UG2/IA") ? 1 : 0;
        ks.testSpalte = kTestA;
        w.grenzeIg2 = 0.0;
        u.meldung(T(305) + Z(w.grenzeIg2) + QStringLiteral(" mA"));
        // Keeps the supervision from reporting G2 current limiting while the anode is low.
        g.kurzschlussG2A = 9.0;
        if (!erlaubt(kTestA))
            return;
    } else {
        art = Kurven::kG2;
        ks.testSpalte = kTestG2;
        if (!erlaubt(kTestG2))
            return;
    }
    ks.art = art;

    ks.zeile = 52;
    const QString typ = r.systemart;
    // Diodes and stabilisers have no G1 voltage that could tell three curves apart, so they get a
    // single one.
    const bool einzeln = k.nurEineKennlinie() || typ.left(5) == QLatin1String("Diode") || typ == QLatin1String("~Diode")
                         || typ == kStabi;
    const int anzahl = einzeln ? 1 : 3;
    for (int c = 1; c <= anzahl; ++c) {
        ks.kurve = c;
        if (art == Kurven::kG2) {
            r.ug2 = t.aktiv == 1 ? t.startspannung : 0.0;
            Schalten(Schaltaktion::G2);
        }
        const int z = ks.parameterZeile[art * 4 + c];
        ks.zeile = z;
        // The swept electrode starts at 0 here and gets its voltages point by point in the sweep;
        // the others take their table values.
        r.ua = art == Kurven::kA ? 0.0 : zahl(n, z);
        r.ug1 = zahl(n, z + 1);
        r.ug2 = art == Kurven::kG2 ? 0.0 : zahl(n, z + 2);
        r.ug3 = zahl(n, z + 3);
        acSimulation(art);
        Schalten(Schaltaktion::G1);
        Schalten(Schaltaktion::G3);
        wartenUndPruefen(g.delayMittel);
        AbbruchSetzen(0);
        k.ausgangsAchseMinimum(1, 0.0);
        const double e = art == Kurven::kA ? zahl(n, z) : zahl(n, z + 2);
        // The axis is scaled to the end voltage of curve 1 for all curves of the system, row 52
        // for UA and 54 for UG2.
        k.ausgangsAchseMaximum(n, zahl(n, art == Kurven::kA ? 52 : 54));
        if (doppel && art == Kurven::kA)
            k.ausgangsAchseMaximum(2, zahl(2, 52));
        sch.regelungA = 0;
        sch.regelungG2 = 0;

        const std::array<double, 41> plan = AusgangsSweepPlanen(t.aktiv == 1 ? t.startspannung : 0.0, e);
        for (int p = 0; p < 41; ++p) {
            // The second triode gets the plan of the first, so both anodes run through the same
            // range.
            ks.geplant(art, n, p) = plan[p];
            if (doppel)
                ks.geplant(art, 2, p) = plan[p];
        }
        const double iaTyp = zahl(n, kZeileIa);
        if (iaTyp < g.kennlinieGlaettenUnter && iaTyp != 0.0) {
            u.meldung(T(180));
            KennlinieGlaetten();
        }
        ks.serieIa = ks.serienIa[n][art][c];
        ks.serieIg2 = doppel ? ks.serienIa[2][art][c] : ks.serienIg2[n][art][c];
        AbbruchSetzen(0);
        UeberstromQuittieren();

        KennlinienSweep(u, k).ausfuehren();

        // Both positive supplies go to 0 V before the abort code is cleared, so the next curve
        // does not begin under current limiting.
        if (Abbruchcode() == Abbruch::kMaxStromKennlinie) {
            u.meldung(T(171));
            r.ug2 = 0.0;
            Schalten(Schaltaktion::G2);
            r.ua = 0.0;
            Schalten(Schaltaktion::Anode);
            wartenUndPruefen(g.delayMittel);
            AbbruchSetzen(0);
        }
        statusPruefen();
        if (w.stoerungH || w.stoerungA || w.stoerungG2)
            stoppen();
        if (t.aktiv == 1 && tracerSchritt(false))
            --c;
    }
}

// Raises the fixed electrode voltages when AC heating is to be simulated and the heater type
// begins with "~", and sets ks.acSimulation so that the sweep takes the offset off again on the
// chart. With an offset of 5 V, UA goes from 250 to 255 V, while a grid at -2 V would reach +3 V
// and is held at 0.
void KennlinienAufnahme::acSimulation(int art)
{
    // The swept electrode keeps its sweep; the others are raised by the AC offset. The
    // G1 curves log with texts 162.., the output curves with the same texts at 172...
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    ks.acSimulation = 0;
    if (geraet().wechselstromheizung != 1 || !r.heizart.startsWith(QLatin1Char('~')))
        return;
    ks.acSimulation = 1;
    const double d = r.wechselHeizungOffset;
    const QString dText = Z(d) + QStringLiteral(" V");
    // Each electrode has two texts, one for the raising and the next number for a value held at
    // its limit: UA uses 172 and 173 for the output curves, UG2 174 and 175.
    const int t = art == Kurven::kG1 ? 162 : 172;
    u.stil(MeldungStilArt::Normal);
    if (art != Kurven::kA) {
        r.ua += d;
        u.meldung(T(t) + dText);
        if (r.ua > anodenMaximum()) {
            r.ua = anodenMaximum();
            u.meldung(T(t + 1));
        }
    }
    if (art != Kurven::kG2 && r.hatG2 == 1) {
        r.ug2 += d;
        u.meldung(T(t + 2) + dText);
        if (r.ug2 > g2Maximum()) {
            r.ug2 = g2Maximum();
            u.meldung(T(t + 3));
        }
    }
    // A grid is raised towards 0 V, never past it.
    const auto gitter = [&](double &ug, int text) {
        ug += d;
        u.meldung(T(text) + dText);
        if (ug > 0.0) {
            ug = 0.0;
            u.meldung(T(text + 1));
        }
    };
    if (art != Kurven::kG1 && r.hatG1 == 1)
        gitter(r.ug1, t + 4);
    if (r.hatG3 == 1)
        gitter(r.ug3, t + 6);
}

// Hands the finished curve to the tracer and prepares the next step. True means that another curve
// is to be recorded; the callers then step their counter back, so the same curve number runs
// again. False means that the last step is done.
bool KennlinienAufnahme::tracerSchritt(bool g1Teil)
{
    Kurvensatz &ks = kurvensatz();
    KurvenTracer &t = ks.tracer;
    RoehrenDaten &r = roehre();
    UeberwachungsZustand &w = ueberwachung();
    StringGrid &daten = messmodell().roehrenDaten();
    using E = KurvenTracer::Elektrode;
    const auto wert = [&](int e) { return t.schrittWerte[e].value(t.schritt); };

    if (t.fokussieren)
        t.fokussieren();
    // The order follows the electrode index used for modus and schrittWerte and must change
    // together with it.
    const char *const namen[5] = {"Ug1=", "Ua=", "Ug2=", "Ug3=", "Uh="};
    QString schrittTitel;
    // The title is built before the step is counted up, because it describes the curve just
    // recorded.
    for (int e = 0; e < 5; ++e)
        if (t.modus[e] == KurvenTracer::Schritte) {
            if (!schrittTitel.isEmpty())
                schrittTitel += QStringLiteral(", ");
            schrittTitel += QLatin1String(namen[e]) + wert(e);
        }
    const QString art = g1Teil ? QStringLiteral("G1-Kennlinie")
                               : (t.modus[E::Ua] == KurvenTracer::Variabel ? QStringLiteral("A-Kennlinie")
                                                                         : QStringLiteral("G2-Kennlinie"));
    if (t.uebergeben) {
        // Anode curves are numbered from 1 and G2 curves from 11, so step 0 gives numbers 1 and
        // 11.
        t.uebergeben(art, t.system, QStringLiteral("Anodenstrom"), t.schritt + 1, QStringLiteral("Ia:") + schrittTitel);
        if (t.stromWahl == 1 && r.hatG2 == 1)
            t.uebergeben(art, t.system, QStringLiteral("G2-Strom"), t.schritt + 11, QStringLiteral("Ig2:") + schrittTitel);
    }

    ++t.schritt;
    t.schrittAnzeige = QString::number(t.schritt);
    if (t.schrittZeigen)
        t.schrittZeigen(t.schrittAnzeige);
    // Steps count from 0: with three curves the counter reaches 3 after the last one and the
    // tracer ends.
    if (t.schritt >= t.anzahlKurven)
        return false;
    const int s = std::clamp(t.system, 1, 3);
    // The step values go into the tube-data grid itself, because the curve methods read their
    // parameters from it again on the repeat. The rows below are those of curve 1.
    const auto uebernehmen = [&](int e, int zeile) {
        if (t.modus[e] == KurvenTracer::Schritte)
            daten.setCell(s, zeile, wert(e));
    };
    if (g1Teil) {
        uebernehmen(E::Ua, 38);
        uebernehmen(E::Ug2, 40);
        uebernehmen(E::Ug3, 41);
    } else {
        uebernehmen(E::Ug1, 53);
        uebernehmen(E::Ua, 52);
        uebernehmen(E::Ug2, 54);
        uebernehmen(E::Ug3, 55);
    }
    if (t.modus[E::Uh] == KurvenTracer::Schritte) {
        r.uh = TextNachDouble(wert(E::Uh));
        SchaltZustand &sch = schaltung();
        // The heater is already warm, so its new voltage is set without a soft start. The previous
        // flag is restored, since later switching depends on it.
        const unsigned char vorher = sch.softstartUnterdrueckt;
        sch.softstartUnterdrueckt = 1;
        Schalten(Schaltaktion::Heizung);
        sch.softstartUnterdrueckt = vorher;
    }

    // The delay is given in seconds: 3 means 30 rounds of 100 ms. Abort and over-current are
    // checked in each round, so a long pause can still be ended at once.
    for (int i = 0; i < t.verzoegerung * 10; ++i) {
        WartenMs(100);
        if (AbbruchStatusPruefen(u) == 1) {
            w.stromUeberwachung = 0;
            stoppen();
        }
        if (Abbruchcode() == Abbruch::kVersorgung) {
            u.fehler(T(152) + QStringLiteral(" - CurveTrace"));
            allesAus();
            w.stromUeberwachung = 0;
            stoppen();
        }
    }

    if (g1Teil) {
        // The variable electrode goes back to the beginning of its range before the next sweep: G1
        // to its most negative voltage, anode or G2 to the start voltage.
        if (t.modus[E::Ug1] == KurvenTracer::Variabel) {
            r.ug1 = -g1Maximum();
            Schalten(Schaltaktion::G1);
        }
        k.eingangLoeschen();
        k.eingangsAchseBeschriften();
    } else {
        if (t.modus[E::Ua] == KurvenTracer::Variabel) {
            r.ua = t.startspannung;
            Schalten(Schaltaktion::Anode);
        }
        if (t.modus[E::Ug2] == KurvenTracer::Variabel) {
            r.ug2 = t.startspannung;
            Schalten(Schaltaktion::G2);
        }
        k.ausgangLoeschen();
    }
    k.hauptfensterFokussieren();
    return true;
}

// Ends the run: regulation and supervision are switched off before the supplies, so that neither
// reacts to the falling voltages. The keys are released and kennlinieLaeuft is cleared only when
// everything is off.
void KennlinienAufnahme::ende()
{
    PruefZustand &p = pruefung();
    UeberwachungsZustand &w = ueberwachung();
    SchaltZustand &sch = schaltung();
    GeraeteEinstellungen &g = geraet();
    p.messdatenVorhanden = 1;
    p.stabiMessung = 0;
    messmodell().zeileWaehlen(2);
    sch.regelungH = 0;
    sch.aufStromGeschaltet = 0;
    sch.stromRegelPhase = 0;
    sch.regelungA = 0;
    sch.regelungG2 = 0;
    ErhoehungswertSetzen(0.0);
    w.stromUeberwachung = 0;
    k.stopZeigen(false);
    p.pruefungLaeuft = 0;
    w.messungLaeuft = 0;
    Schalten(Schaltaktion::GeregeltAus);
    allesAus();
    g.kurzschlussG2A = g.kurzschlussG2AGesichert;
    u.messungIdZeigen();
    w.iaProzentFreigabe = 1;
    u.tastenFreigeben();
    w.kennlinieLaeuft = 0;
}

// ---- Checks --------------------------------------------------------------------------------

void KennlinienAufnahme::wartenUndPruefen(int ms)
{
    WartenMs(ms);
    statusPruefen();
}

// Reacts only to current limiting reported by the supervision and returns at once for any other
// code. The regulated supplies are switched off before everything else, and the marker in the
// message tells which step of system() failed.
void KennlinienAufnahme::ueberstromGeregelt(int text, const char *marke)
{
    if (Abbruchcode() != Abbruch::kVersorgung)
        return;
    u.fehler(T(text) + QLatin1String(marke));
    Schalten(Schaltaktion::GeregeltAus);
    allesAus();
    ueberwachung().stromUeberwachung = 0;
    stoppen();
}

// Looks up the current tube type in the test grid; only the exact text "nein" forbids a curve
// kind.
bool KennlinienAufnahme::erlaubt(int spalte) const
{
    // A type missing from the test grid reads as allowed.
    return messmodell().test().cell(spalte, roehre().systemartZeile) != QLatin1String("nein");
}

// Reads the grid on every call, so values the tracer has written take effect with the next curve.
double KennlinienAufnahme::zahl(int spalte, int zeile) const
{
    return TextNachDouble(messmodell().roehrenDaten().cell(spalte, zeile));
}
