/*
 * Computes the evaluation window's figures from plain points and numbers. The click helpers work
 * on pixel positions, and a marker's slope or resistance is formed from a point and the one after
 * it. FunktionBilden picks a polynomial and leaves its coefficients in the shared kurvenfit(),
 * where steigungskurve relies on them, so the fit has to run first and no other fit may come
 * between. The remaining functions keep no state: they build lines, interpolate, split a band into
 * ordinates and turn five currents into distortion and amplifier values.
 */
#include "tester/curves/auswertungsrechnung.h"

#include "common/kurvenfit.h"
#include "common/texthilfen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Auswerterechnung {

int naechsterPunkt(const QList<QPointF> &pixel, const QPointF &klick)
{
    int beste = -1;
    double abstand = 0.0;
    for (int i = 0; i < pixel.size(); ++i) {
        const QPointF d = pixel[i] - klick;
        const double a = d.x() * d.x() + d.y() * d.y();
        if (beste < 0 || a < abstand) {
            beste = i;
            abstand = a;
        }
    }
    return beste;
}

double abstandZurLinie(const QList<QPointF> &pixel, const QPointF &klick)
{
    double beste = std::numeric_limits<double>::max();
    for (int i = 0; i < pixel.size(); ++i) {
        const QPointF a = pixel[i];
        // The last point is paired with itself, so t stays 0 and the plain distance to that point
        // is taken; this also serves a list of one point.
        const QPointF b = i + 1 < pixel.size() ? pixel[i + 1] : a;
        const QPointF ab = b - a;
        const double laenge = ab.x() * ab.x() + ab.y() * ab.y();
        double t = 0.0;
        // Clamping keeps the foot of the perpendicular on the segment: from (0,0) to (10,0) a
        // click at (13,4) gives t = 1.3, cut to 1, and so a distance of 5 from the end point.
        if (laenge > 0.0)
            t = std::clamp(((klick.x() - a.x()) * ab.x() + (klick.y() - a.y()) * ab.y()) / laenge, 0.0, 1.0);
        const QPointF p = a + ab * t - klick;
        beste = std::min(beste, std::hypot(p.x(), p.y()));
    }
    return beste;
}

void markierungSteigung(Markierung &m, const QList<QPointF> &punkte, int c, int achsenArt)
{
    m.s = m.ri = 0.0;
    if (c < 0 || c >= Auswertung::kPunkte - 1 || c + 1 >= punkte.size())
        return;
    const QPointF a = punkte[c], b = punkte[c + 1];
    if (achsenArt == -1 && b.x() != a.x()) {
        const double s = (b.y() - a.y()) / (b.x() - a.x());
        m.s = std::isfinite(s) ? s : 0.0;
    } else if (achsenArt == 1 && a.y() != b.y()) {
        const double ri = (a.x() - b.x()) / (a.y() - b.y());
        m.ri = std::isfinite(ri) ? ri : 0.0;
    }
}

bool punktUeberSchwelle(const Wertepunkt &p, double schwelle)
{
    return p.i != -99.0 && p.i > schwelle;
}

Polynomfit FunktionBilden(const QList<Wertepunkt> &tabelle)
{
    Polynomfit fit;
    const int punkte = std::min<int>(static_cast<int>(tabelle.size()), Auswertung::kPunkte);
    bool erster = true;
    for (int p = 0; p < punkte; ++p)
        if (erster || tabelle[p].i > fit.maximum) {
            fit.maximum = tabelle[p].i;
            erster = false;
        }
    fit.schwelle = fit.maximum * 0.005;

    // Candidates: points 3 to 39 (1-based) with a current above the threshold that differs
    // from the point before.
    QList<QPointF> kandidaten;
    for (int p = 3; p <= 39 && p <= punkte; ++p) {
        const Wertepunkt &w = tabelle[p - 1];
        if (punktUeberSchwelle(w, fit.schwelle) && w.i != tabelle[p - 2].i)
            kandidaten.append(QPointF(w.u + Polynomfit::kVerschiebung, w.i));
    }
    std::stable_sort(kandidaten.begin(), kandidaten.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });

    // The lowest-voltage candidate sits in the entry that takes no part in the fit.
    KurvenfitDaten &d = kurvenfit();
    const int n = static_cast<int>(kandidaten.size());
    for (int i = 0; i < n && i <= KurvenfitDaten::kMaxPunkte; ++i) {
        d.x[i] = kandidaten[i].x();
        d.y[i] = kandidaten[i].y();
    }
    // Entry 0 holds the lowest voltage and is left out of the count: ten candidates fill entries 0
    // to 9 and d.n becomes 9.
    const int anzahl = std::min(n - 1, static_cast<int>(KurvenfitDaten::kMaxPunkte));

    long double koeffizienten[6][KurvenfitDaten::kMaxGrad + 1] = {};
    int bester = 0;
    for (int g = 3; g <= 5; ++g) {
        d.n = anzahl;
        d.m = g;
        KurvenpunkteMinMax();
        // Degree g needs g + 1 fitted points, hence g + 2 candidates: with six candidates anzahl
        // is 5, degrees 3 and 4 pass this test and degree 5 stops here with the message.
        if (anzahl - 1 < g) {
            fit.meldung = QStringLiteral("ERROR -- Specified polyfit_order > (polyfit_AnzahlWertepaare - 1).");
            break;
        }
        if (!KurveAnpassen()) {
            fit.meldung = QStringLiteral("ERROR in 'polynomfit' --  Data Error or Overflow ?");
            break;
        }
        double summe = 0.0;
        for (int p = 0; p < punkte; ++p)
            if (punktUeberSchwelle(tabelle[p], fit.schwelle)) {
                const double r = tabelle[p].i - PolynomWert(tabelle[p].u + Polynomfit::kVerschiebung);
                summe += r * r;
            }
        fit.quadratsumme[g] = summe;
        std::copy(d.a, d.a + KurvenfitDaten::kMaxGrad + 1, koeffizienten[g]);
        if (std::isfinite(summe) && (bester == 0 || summe < fit.quadratsumme[bester]))
            bester = g;
    }

    // The shared coefficients belong to the last degree tried, which need not be the best one.
    // Clearing them first leaves zeros above the chosen degree; without a fit all of them stay
    // zero.
    std::fill(d.a, d.a + KurvenfitDaten::kMaxGrad + 1, 0.0L);
    if (bester == 0) {
        d.m = 3;
        return fit;
    }
    std::copy(koeffizienten[bester], koeffizienten[bester] + bester + 1, d.a);
    d.m = bester;
    fit.grad = bester;
    fit.gueltig = true;
    return fit;
}

QList<QPointF> steigungskurve(const QList<Wertepunkt> &tabelle, const Polynomfit &fit, bool mal10)
{
    QList<QPointF> kurve;
    if (!fit.gueltig)
        return kurve;
    for (int p = 0; p < tabelle.size() && p < Auswertung::kPunkte; ++p)
        if (punktUeberSchwelle(tabelle[p], fit.schwelle)) {
            // The fit ran on shifted voltages: a point at -2 V is evaluated at 98 but plotted at
            // -2.
            double s = PolynomSteigung(tabelle[p].u + Polynomfit::kVerschiebung);
            if (mal10)
                s *= 10.0;
            kurve.append(QPointF(tabelle[p].u, s));
        }
    return kurve;
}

QString steigungsTitel(QString quelle)
{
    quelle.replace(QStringLiteral("Ia:"), QStringLiteral("S:"));
    quelle.replace(QStringLiteral("Ig2:"), QStringLiteral("S:"));
    return quelle;
}

QList<QPointF> verlustleistungshyperbel(double watt, double imax, double untenMin, double untenMax)
{
    QList<QPointF> kurve;
    // One fortieth of the axis, with both ends left out: from 0 to 400 V the step is 10 V. For 10
    // W and imax 100, 90 V gives 111 mA and is dropped, while 100 V gives 100 mA and is kept.
    const double schritt = (untenMax - untenMin) * 0.025;
    for (int i = 1; i <= 39; ++i) {
        const double u = untenMin + i * schritt;
        if (u == 0.0)
            continue; // no current belongs to 0 V
        const double strom = watt / u * 1000.0;
        if (strom <= imax)
            kurve.append(QPointF(u, strom));
    }
    return kurve;
}

QList<QPointF> widerstandsgerade(qint32 ra, qint32 ub)
{
    if (ra == 0 || ub == 0)
        return {};
    // The product is formed in 64 bits so that a large ub cannot overflow, and the division drops
    // the fraction: 300 V on 7000 ohm gives 42 mA.
    const qint64 imax = static_cast<qint64>(ub) * 1000 / ra;
    return {QPointF(0.0, static_cast<double>(imax)), QPointF(ub, 0.0)};
}

std::optional<double> interpoliert(const QList<QPointF> &punkte, double u)
{
    if (punkte.isEmpty() || u < punkte.first().x() || u > punkte.last().x())
        return std::nullopt;
    for (int i = 0; i + 1 < punkte.size(); ++i) {
        const QPointF a = punkte[i], b = punkte[i + 1];
        if (u >= a.x() && u <= b.x()) {
            if (b.x() == a.x())
                return a.y();
            return a.y() + (b.y() - a.y()) * (u - a.x()) / (b.x() - a.x());
        }
    }
    return punkte.last().y();
}

KlirrBereich klirrBereich(int bandStart, int bandEnde)
{
    const int a = std::min(bandStart, bandEnde), b = std::max(bandStart, bandEnde);
    // The quarter is cut to whole pixels, so up to three pixels at the upper end are lost: 113 and
    // 10 give q = 25 and the range 10, 60, 110.
    const int q = (b - a) / 4;
    return {a, a + 2 * q, a + 4 * q};
}

std::optional<KlirrErgebnis> klirrfaktorRechnen(const KlirrEingabe &e)
{
    KlirrErgebnis r;
    const double *I = e.i;
    const double dUg = (e.ue - e.us) * 0.5;
    const double ik = I[2] + e.ig2;
    if (dUg == 0.0 || ik == 0.0)
        return std::nullopt;
    r.ug1Gleich = Runden1(e.us + e.ue) * 0.5;
    r.ug1Wechsel = Runden1(e.ue - e.us);
    // The negated mean grid voltage over the resting current in mA: -4 V and 0 V with ik = 40 give
    // 2 V / 40 mA = 50 ohm.
    r.rk = Runden0((e.ue + e.us) * (-1000.0) * 0.5 / ik);
    r.iaRuhe = Runden2(I[2]);
    r.ig2Ruhe = Runden2(e.ig2);
    r.ikRuhe = Runden2(ik);
    const double dI = (I[4] - I[2]) * 0.001;
    const double dUa = dI * e.ra;
    const double ua0 = Runden1(e.ub - I[2] * 0.001 * e.ra);
    r.verstaerkung = Runden2(dUa / dUg);
    r.dynamischeSteilheit = Runden2(dI * 1000.0 / dUg);
    r.wechselstromleistung = Runden2(dI * dUa * 0.5);
    r.anodenverlustleistung = Runden2(I[2] * 0.001 * ua0);
    r.ua = ua0;
    r.ubetrieb = e.uebertrager ? ua0 : e.ub;

    // Evenly spaced currents such as 0, 10, 20, 30, 40 give a1 = 20 and zero for a2, a3 and a4,
    // hence no distortion.
    const double a1 = std::fabs((I[4] - I[0]) / 3.0 + (I[3] - I[1]) / 3.0);
    const double a2 = std::fabs(I[2] / 2.0 - (I[4] + I[0]) / 4.0);
    const double a3 = std::fabs(-(I[4] - I[0]) / 6.0 + (I[3] - I[1]) / 3.0);
    const double a4 = std::fabs(I[2] / 2.0 + (I[4] + I[0]) / 12.0 - (I[3] + I[1]) / 3.0);
    if (a1 == 0.0)
        return std::nullopt;
    r.gesamt = Runden2(std::sqrt((a2 * a2 + a3 * a3 + a4 * a4) / (a1 * a1)) * 100.0);
    const double summe = a2 + a3 + a4;
    if (summe != 0.0) {
        r.k2 = Runden2(r.gesamt * a2 / summe);
        r.k3 = Runden2(r.gesamt * a3 / summe);
        r.k4 = Runden2(r.gesamt * a4 / summe);
    }
    // The tests against zero let NaN and infinity through, since neither equals 0, so the results
    // are checked before they are returned.
    for (double w : {r.ug1Gleich, r.ug1Wechsel, r.rk, r.iaRuhe, r.ig2Ruhe, r.ikRuhe, r.ubetrieb, r.ua, r.verstaerkung,
                     r.dynamischeSteilheit, r.wechselstromleistung, r.anodenverlustleistung, r.gesamt, r.k2, r.k3, r.k4})
        if (!std::isfinite(w))
            return std::nullopt;
    return r;
}

} // namespace Auswerterechnung
