/*
 * Calculates the presets for both testers and works on their result table. The preset functions
 * suggest a resistor, pick one from the fixed list and derive its power. For a run,
 * Schrittanzahl() and Schrittweite() set the ramp and PinsNachSchienen() lists the pins to wire.
 * Afterwards the points are sorted, pruned in stabiliser mode 2, searched for the best point and
 * copied into the curve set; the row numbers returned hold only until the table is sorted again.
 */
#include "tester/special/glimmpruefung.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/curves/kurvensatz.h"

#include <algorithm>
#include <cmath>

namespace Glimm {

double VorwiderstandWaehlen(double r)
{
    double gewaehlt = kWiderstaende[0];
    // Relies on the ascending list: the last value not above r wins, so 3333 Ohm gives 1500.
    for (double w : kWiderstaende)
        if (w <= r)
            gewaehlt = w;
    return gewaehlt;
}

double StabiLeistung(double ub, double ustab, double r)
{
    if (r == 0.0)
        return 0.0;
    return Runden2((ub - ustab) * (ub - ustab) / r);
}

StabiVorgaben StabiVorgabenRechnen(double ub, double ustab, double isoll, double imax)
{
    StabiVorgaben v;
    v.ub = ub;
    v.ustab = ustab;
    v.isoll = isoll == 0.0 ? 5.0 : isoll;
    // Uses the already defaulted isoll. With both currents 0 this is 5 mA, which suggests 20000
    // Ohm and selects 15000.
    v.imax = imax == 0.0 ? v.isoll : imax;
    v.rBerechnet = 100.0 / v.imax * 1000.0;
    v.r = VorwiderstandWaehlen(v.rBerechnet);
    v.leistung = StabiLeistung(ub, ustab, v.r);
    return v;
}

double ZDiodeLeistung(double imax, double r)
{
    return Runden1(0.001 * imax * (imax * r * 0.001));
}

ZDiodeVorgaben ZDiodeVorgabenRechnen(double uz, double imin, double imax, double rVorher)
{
    ZDiodeVorgaben v;
    v.imittel = (imin + imax) * 0.5;
    // At most 100 V is planned across the resistor: a 200 V diode at 20 mA gives 5000 Ohm, and
    // 4700 is chosen.
    const double ur = std::min(uz, 100.0);
    v.rBerechnet = imax > 0.0 ? ur / imax * 1000.0 : rVorher;
    v.r = VorwiderstandWaehlen(v.rBerechnet);
    v.leistung = ZDiodeLeistung(imax, v.r);
    return v;
}

int Schrittanzahl(const QString &text)
{
    const double n = std::trunc(TextNachDouble(text));
    // Capped before the cast, since converting a double beyond the range of int is undefined.
    return n < 3.0 ? 3 : static_cast<int>(std::min(n, 1.0e6));
}

double Schrittweite(double du0, double aufl)
{
    if (!(aufl > 0.0))
        return 0.0;
    // An exact multiple also moves up one step, 2.0 V at 0.5 V giving 2.5 V, so the result is
    // never 0 and a ramp always advances.
    return (std::trunc(du0 / aufl) + 1.0) * aufl;
}

QList<PinSchiene> PinsNachSchienen(const StringGrid &daten, int system, const StringGrid &pinSchiene,
                                   const StringGrid &nameSchiene, int artZeile, const std::function<int(int)> &wert)
{
    QList<PinSchiene> liste;
    for (int p = 1; p <= 8; ++p) {
        const QString name = daten.cell(system, p + 3);
        int spalte = -1;
        for (int c = 1; c < pinSchiene.colCount() && spalte < 0; ++c)
            if (pinSchiene.cell(c, 0) == name)
                spalte = c;
        // An electrode the table does not know stays free (not on the previous pin's rail).
        if (spalte < 0)
            continue;
        const QString zelle = pinSchiene.cell(spalte, artZeile);
        if (zelle.isEmpty() || zelle == QLatin1String(" "))
            continue;
        PinSchiene ps;
        ps.pin = p;
        ps.name = name;
        ps.schiene = static_cast<int>(TextNachDouble(zelle));
        ps.wert = wert(ps.schiene);
        // Rails count from 0 but their names begin in column 1.
        ps.schienenName = nameSchiene.cell(ps.schiene + 1, artZeile);
        liste.append(ps);
    }
    return liste;
}

void TabelleSortieren(StringGrid &t, int spalte)
{
    GridSortieren(t, spalte, GridSortArt::Zahl, 1, std::min(kMaxPunkte, t.rowCount() - 1), TextNachDouble);
}

namespace {
double wert(const StringGrid &t, int spalte, int zeile)
{
    return TextNachDouble(t.cell(spalte, zeile));
}
bool gefuellt(const StringGrid &t, int zeile)
{
    return !t.cell(kSpalteUBetrieb, zeile).trimmed().isEmpty();
}
} // namespace

void TabelleBereinigen(StringGrid &t)
{
    const int letzte = std::min(kMaxPunkte, t.rowCount() - 1);
    for (int i = 1; i < letzte; ++i) {
        // The rows behind the points are empty; the last point stays.
        if (!gefuellt(t, i) || !gefuellt(t, i + 1))
            break;
        // The lower row goes, not the higher: for 150, 151, 150.5 the 151 is dropped. Sorting
        // closes the gap at once, since an empty row would end the loop.
        if (wert(t, kSpalteUstab, i + 1) <= wert(t, kSpalteUstab, i)) {
            for (int c = 0; c < 3; ++c)
                t.setCell(c, i, QString());
            TabelleSortieren(t, kSpalteUstab);
        }
    }
}

int LetzteZeile(const StringGrid &t, int spalte)
{
    int letzte = 0;
    for (int i = 1; i <= std::min(kMaxPunkte, t.rowCount() - 1); ++i)
        if (wert(t, spalte, i) > 0.0)
            letzte = i;
    return letzte;
}

int BesterPunkt(const StringGrid &t, double ziel)
{
    double abstand = 9999.0;
    int beste = 1;
    for (int i = 1; i <= std::min(kMaxPunkte, t.rowCount() - 1); ++i) {
        const double istab = wert(t, kSpalteIstab, i);
        if (istab == 0.0)
            continue;
        const double d = std::abs(ziel - istab);
        // Strictly smaller, so of two equally near points the upper row stays: for a target of 30
        // mA, 28.5 wins over a later 31.5.
        if (d < abstand) {
            abstand = d;
            beste = i;
        }
    }
    return beste;
}

void KurveUebertragen(const StringGrid &t, int zeilen, Uebertragung art)
{
    Kurvensatz &ks = kurvensatz();
    // The row spacing that lets the curve's points span the table: 100 rows give every third row,
    // 200 rows every fifth.
    const int k = zeilen / 41 + 1;
    for (int j = 0; j < Kurven::kPunkte; ++j) {
        int z = std::min(k * j + 1, kMaxPunkte);
        // With 100 rows the sequence 1, 4, 7 reaches 100 and the next would be 103. In mode 2 a
        // full table of 200 rows never gets here, because z is capped at 200.
        if (zeilen < z)
            z = art == Uebertragung::StabiModus2 ? zeilen + 1 : zeilen;
        const double istab = wert(t, kSpalteIstab, z);
        if (istab != 0.0) {
            ks.uWert(Kurven::kA, 1, 1, j) = wert(t, kSpalteUstab, z);
            ks.iaWert(Kurven::kA, 1, 1, j) = istab;
            if (art == Uebertragung::StabiModus2) {
                ks.uWert(Kurven::kA, 1, 2, j) = wert(t, kSpalteUBetrieb, z);
                ks.iaWert(Kurven::kA, 1, 2, j) = Kurven::kLeer;
            }
        } else if (art == Uebertragung::StabiModus2) {
            for (int c = 1; c <= 2; ++c) {
                ks.uWert(Kurven::kA, 1, c, j) = 0.0;
                ks.iaWert(Kurven::kA, 1, c, j) = Kurven::kLeer;
            }
        }
    }
}

} // namespace Glimm
