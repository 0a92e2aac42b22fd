/*
 * Keeps the series and axis data of the evaluation chart and works out the axis ends in force from
 * them. The constructor fills the series from a fixed table and saves their formats as standards.
 * The range methods rely on each point list being sorted by x, which is why additions go through
 * punktEinfuegen. AuswerteKurvenSerie reaches one series by its number and reports its changes
 * through melden; code that changes an AuswerteSerie directly has to report that itself.
 */
#include "tester/curves/auswertechart.h"

#include <algorithm>
#include <cmath>

namespace {
// The table has no pen width: each series keeps the default of 1 from AuswerteSerie.
struct Vorgabe {
    const char *name;
    int r, g, b;
    unsigned char stil;
    bool legende;
};
// Series 1..25 as the window is designed.
constexpr Vorgabe kVorgaben[Auswertung::kSerien] = {
    {"LineSeries1", 255, 0, 0, Auswertung::Durchgezogen, false},
    {"LineSeries2", 0, 0, 255, Auswertung::Durchgezogen, false},
    {"LineSeries3", 0, 128, 0, Auswertung::Durchgezogen, false},
    {"LineSeries4", 255, 0, 0, Auswertung::Gepunktet, false},
    {"LineSeries5", 0, 0, 255, Auswertung::Gepunktet, false},
    {"LineSeries6", 0, 128, 0, Auswertung::Gepunktet, false},
    {"LineSeries7", 255, 128, 64, Auswertung::Durchgezogen, false},
    {"LineSeries8", 0, 0, 128, Auswertung::Durchgezogen, false},
    {"LineSeries9", 128, 128, 0, Auswertung::Durchgezogen, false},
    {"LineSeries10", 255, 128, 64, Auswertung::Gepunktet, false},
    {"LineSeries11", 0, 0, 128, Auswertung::Gepunktet, false},
    {"LineSeries12", 128, 128, 0, Auswertung::Gepunktet, false},
    {"LineSeries13", 128, 0, 0, Auswertung::Durchgezogen, false},
    {"LineSeries14", 0, 128, 128, Auswertung::Durchgezogen, false},
    {"LineSeries15", 128, 0, 128, Auswertung::Durchgezogen, false},
    {"LineSeries16", 255, 128, 64, Auswertung::Durchgezogen, false},
    {"LineSeries17", 128, 0, 0, Auswertung::Gestrichelt, false},
    {"LineSeries18", 0, 128, 128, Auswertung::Gestrichelt, false},
    {"LineSeries19", 128, 0, 128, Auswertung::Gestrichelt, false},
    {"LineSeries20", 255, 128, 64, Auswertung::Gestrichelt, false},
    {"SeriesVerlustleistung", 0, 0, 0, Auswertung::StrichPunktPunkt, false},
    {"SeriesWiderstandsgerade", 0, 0, 0, Auswertung::StrichPunktPunkt, false},
    {"SeriesSpezial1", 0, 0, 0, Auswertung::Durchgezogen, true},
    {"SeriesSpezial2", 0, 0, 0, Auswertung::Durchgezogen, true},
    {"SeriesSpezial3", 0, 0, 0, Auswertung::Durchgezogen, true},
};
} // namespace

void AuswerteSerie::punktEinfuegen(double x, double y)
{
    // Finds the first point with a larger x, so equal x values keep their order of arrival: adding
    // 10 to 0, 10, 20 puts the new point at index 2. The binary search needs the list to be sorted
    // already.
    const auto stelle = std::upper_bound(punkte.begin(), punkte.end(), x,
                                         [](double wert, const QPointF &p) { return wert < p.x(); });
    punkte.insert(stelle, QPointF(x, y));
}

bool AuswerteSerie::groessterWert(double &y) const
{
    bool gefunden = false;
    // Infinite and NaN values are passed over so that they cannot become an axis end. When no
    // finite value exists, y stays untouched and only the return value tells.
    for (const QPointF &p : punkte)
        if (std::isfinite(p.y()) && (!gefunden || p.y() > y)) {
            y = p.y();
            gefunden = true;
        }
    return gefunden;
}

AuswerteChart::AuswerteChart()
{
    for (int i = 0; i < Auswertung::kSerien; ++i) {
        const Vorgabe &v = kVorgaben[i];
        AuswerteSerie &s = serien[i];
        s.name = QString::fromLatin1(v.name);
        // Red goes into the lowest byte: 255, 128, 64 becomes 0x4080FF.
        s.farbe = v.r | (v.g << 8) | (v.b << 16);
        s.stil = v.stil;
        s.inLegende = v.legende;
        // The standards are copied after the table values have been assigned, so they hold the
        // designed format and not the member defaults.
        standardFarbe[i] = s.farbe;
        standardBreite[i] = s.breite;
        standardStil[i] = s.stil;
    }
}

AuswerteSerie *AuswerteChart::serie(int nummer)
{
    return nummer >= 1 && nummer <= Auswertung::kSerien ? &serien[nummer - 1] : nullptr;
}

const AuswerteSerie *AuswerteChart::serie(int nummer) const
{
    return nummer >= 1 && nummer <= Auswertung::kSerien ? &serien[nummer - 1] : nullptr;
}

namespace {
// Smallest and largest x of all points; false when there are none.
bool xBereich(const AuswerteChart &c, double &min, double &max)
{
    bool gefunden = false;
    for (const AuswerteSerie &s : c.serien)
        if (!s.punkte.isEmpty()) {
            // The list is sorted, so its first and last points are its extremes and no scan is
            // needed. Series from 0 to 100 and from -20 to 50 together give -20 to 100.
            const double a = s.punkte.first().x(), b = s.punkte.last().x();
            min = gefunden ? std::min(min, a) : a;
            max = gefunden ? std::max(max, b) : b;
            gefunden = true;
        }
    return gefunden;
}
} // namespace

double AuswerteChart::linksMaxWirksam() const
{
    if (!achsen.linksMaxAuto)
        return achsen.linksMax;
    bool gefunden = false;
    double max = 0.0;
    for (const AuswerteSerie &s : serien) {
        double y;
        if (s.groessterWert(y)) {
            max = gefunden ? std::max(max, y) : y;
            gefunden = true;
        }
    }
    // A largest value that is not above linksMin would leave the axis without height. If all
    // points lie at 0 and linksMin is 0, the set linksMax is used instead.
    return gefunden && max > achsen.linksMin ? max : achsen.linksMax;
}

double AuswerteChart::untenMinWirksam() const
{
    double min, max;
    // The range must be found before min and max are read, as xBereich leaves them unset without
    // points. Points that all share one x, say 5, give no usable range, so the set limit applies.
    if (achsen.untenMinAuto && xBereich(*this, min, max) && min < max)
        return min;
    return achsen.untenMin;
}

double AuswerteChart::untenMaxWirksam() const
{
    double min, max;
    // Uses the same test as the minimum, so with both ends automatic they follow the points
    // together or fall back together.
    if (achsen.untenMaxAuto && xBereich(*this, min, max) && min < max)
        return max;
    return achsen.untenMax;
}

void AuswerteChart::kurvenAchsenArtBerechnen()
{
    // This is a snapshot: neither new points nor changed limits update it by themselves, so it has
    // to be computed again after them.
    kurvenAchsenArt = untenMinWirksam() >= 0.0 ? 1 : -1;
}

// ---- The series interface ------------------------------------------------------------

void AuswerteKurvenSerie::titelSetzen(const QString &titel)
{
    // serie() returns nullptr outside 1..25 and the result is used directly here and in the
    // methods below, so the object must be created with a number in that range.
    m_chart.serie(m_nummer)->titel = titel;
    m_chart.melden(m_nummer);
}

QString AuswerteKurvenSerie::titel() const
{
    return m_chart.serie(m_nummer)->titel;
}

void AuswerteKurvenSerie::punktHinzufuegen(double x, double y, int farbe)
{
    AuswerteSerie *s = m_chart.serie(m_nummer);
    // A negative colour means "keep the present one"; 0 is a real colour, black. The colour
    // applies to the whole series, not just to the new point.
    if (farbe >= 0)
        s->farbe = farbe;
    s->punktEinfuegen(x, y);
    m_chart.melden(m_nummer);
}

void AuswerteKurvenSerie::punkteErsetzen(const QList<QPointF> &punkte)
{
    AuswerteSerie *s = m_chart.serie(m_nummer);
    s->punkte.clear();
    // Inserting one by one sorts the input: x values 30, 10 end up as 10, 30. The change is
    // reported once at the end, not for each point.
    for (const QPointF &p : punkte)
        s->punktEinfuegen(p.x(), p.y());
    m_chart.melden(m_nummer);
}

void AuswerteKurvenSerie::leeren()
{
    // Only the points go; title, colour and line format stay.
    m_chart.serie(m_nummer)->punkte.clear();
    m_chart.melden(m_nummer);
}

int AuswerteKurvenSerie::anzahl() const
{
    return static_cast<int>(m_chart.serie(m_nummer)->punkte.size());
}

QPointF AuswerteKurvenSerie::punkt(int i) const
{
    const AuswerteSerie *s = m_chart.serie(m_nummer);
    // An index out of range gives (0, 0), which looks just like a real point at the origin, so
    // callers should limit the index with anzahl().
    return i >= 0 && i < s->punkte.size() ? s->punkte[i] : QPointF();
}
