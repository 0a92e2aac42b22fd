#pragma once
// The chart model of the evaluation window: its 25 series (points kept sorted by x), the
// axes, the marker table, the selection band, the mouse cross, the reference plot size,
// the series-1 copy and the window's flags. The window draws from it; the curve picker,
// the curve CSV file and the later analyses read and write it. No widgets here.
#include "tester/curves/kurvensatz.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

namespace Auswertung {
constexpr int kSerien = 25;
constexpr int kMarkierungen = 15;  // marker rows 0..14 (the table has a 16th row)
constexpr int kPunkte = Kurven::kPunkte;
// The pen styles of the series (as the stored series default formats keep them).
enum Stil : unsigned char { Durchgezogen = 0, Gestrichelt = 1, Gepunktet = 2, StrichPunkt = 3, StrichPunktPunkt = 4 };
} // namespace Auswertung

struct AuswerteSerie {
    QString name;                // LineSeries1 .. SeriesSpezial3
    QString titel = QStringLiteral(" ");
    QList<QPointF> punkte;       // sorted ascending by x
    bool inLegende = false;
    int farbe = 0;               // colour value (blue-green-red bytes)
    int breite = 1;              // pen width
    unsigned char stil = Auswertung::Durchgezogen;

    // Adds a point behind every point of the same or a smaller x.
    void punktEinfuegen(double x, double y);
    // The largest y of the points; nothing when there are none.
    bool groessterWert(double &y) const;
};

struct Markierung {
    double u = 0.0, i = 0.0, s = 0.0, ri = 0.0; // readouts: V, mA, mA/V, kOhm
    double x = 0.0, y = 0.0;                    // pixels from the plot area's top-left corner
    // S and Ri exist only where the click could form them; 0 marks one that is unset (also
    // in the curve CSV file).
    bool hatS() const { return s != 0.0; }
    bool hatRi() const { return ri != 0.0; }
};

struct AuswerteAchsen {
    double linksMin = 0.0;
    double linksMax = 10.0;
    bool linksMaxAuto = false;
    double untenMin = 0.0;
    double untenMax = 100.0;
    bool untenMinAuto = true;
    bool untenMaxAuto = true;
    bool gitter = true;
};

class AuswerteChart {
public:
    AuswerteChart();

    AuswerteSerie serien[Auswertung::kSerien];
    // The formats each series had when the window was created.
    int standardFarbe[Auswertung::kSerien] = {};
    int standardBreite[Auswertung::kSerien] = {};
    unsigned char standardStil[Auswertung::kSerien] = {};

    AuswerteAchsen achsen;
    Markierung markierungen[Auswertung::kMarkierungen + 1];
    int aktuelleMarkierung = -1;
    int markierungsFarbe = 0xF0F0F0;
    int kurvenAchsenArt = 0;          // 1 curves over Ua/Ug2, -1 over Ug1
    int bandStart = 0, bandEnde = 0;  // pixels from the plot's left edge
    int kreuzX = 0, kreuzY = 0;       // mouse cross, pixels from the plot's top-left corner
    double referenzHoehe = 0.0, referenzBreite = 0.0;
    QPointF serie1Kopie[Auswertung::kPunkte];
    unsigned char messdatenLaden = 0;
    unsigned char ersteAktivierung = 0;
    unsigned char verschiebeModus = 0;
    unsigned char zeichnenPlatzieren = 0;
    int klickX = -99, klickY = -99;
    int formatZiel = 0;
    int easyMatchZaehler = 1;
    // Set by the hand-over: the picker labels the curves it loads by itself.
    int automatischeBeschriftung = 0;

    // The series of number 1..25; nullptr outside.
    AuswerteSerie *serie(int nummer);
    const AuswerteSerie *serie(int nummer) const;

    // The axis ranges in force: automatic limits follow the points of all series.
    double linksMaxWirksam() const;
    double untenMinWirksam() const;
    double untenMaxWirksam() const;
    // 1 when the bottom axis minimum in force is 0 or more, else -1.
    void kurvenAchsenArtBerechnen();

    // Called after a series (number 1..25) changed its points or title, and after the
    // axes or the overlay changed (0); the window redraws from it.
    std::function<void(int)> geaendert;
    void melden(int nummer) const
    {
        if (geaendert)
            geaendert(nummer);
    }
};

// A series of the evaluation chart as the curve set's series interface: the curve picker
// and the recording's drivers put points into it like into a main-window chart series.
class AuswerteKurvenSerie : public KurvenSerie {
public:
    AuswerteKurvenSerie(AuswerteChart &chart, int nummer) : m_chart(chart), m_nummer(nummer) {}
    void titelSetzen(const QString &titel) override;
    QString titel() const override;
    void punktHinzufuegen(double x, double y, int farbe) override;
    void punkteErsetzen(const QList<QPointF> &punkte) override;
    void leeren() override;
    int anzahl() const override;
    QPointF punkt(int i) const override;
    int nummer() const { return m_nummer; }

private:
    AuswerteChart &m_chart;
    int m_nummer;
};
