#pragma once
// What every benchmark tool reports: each measure is taken in several runs, interleaved
// with its anchor's runs so that both see the same load, and shown as its median with the
// smallest and the largest run; a ratio is the ratio of two medians of the same run.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Messreihe {

// Fewer runs than this give no median worth a ratio: the tools take at least so many.
constexpr int kMindestLaeufe = 5;

inline int laeufe(int gewuenscht)
{
    return std::max(kMindestLaeufe, gewuenscht);
}

class Reihe {
public:
    void add(double wert) { m_werte.push_back(wert); }
    bool leer() const { return m_werte.empty(); }
    int anzahl() const { return static_cast<int>(m_werte.size()); }
    double letzter() const { return m_werte.empty() ? 0.0 : m_werte.back(); }

    double median() const
    {
        if (m_werte.empty())
            return 0.0;
        std::vector<double> w = m_werte;
        std::sort(w.begin(), w.end());
        const size_t n = w.size();
        return n % 2 ? w[n / 2] : (w[n / 2 - 1] + w[n / 2]) / 2;
    }
    double min() const { return m_werte.empty() ? 0.0 : *std::min_element(m_werte.begin(), m_werte.end()); }
    double max() const { return m_werte.empty() ? 0.0 : *std::max_element(m_werte.begin(), m_werte.end()); }

    // "12.3 ms (11.0-14.2)": the median, then the smallest and largest run.
    QByteArray text(int stellen, const char *einheit) const
    {
        const QString e = einheit && *einheit ? QLatin1Char(' ') + QString::fromLatin1(einheit) : QString();
        return QStringLiteral("%1%2 (%3-%4)")
            .arg(median(), 0, 'f', stellen)
            .arg(e)
            .arg(min(), 0, 'f', stellen)
            .arg(max(), 0, 'f', stellen)
            .toLatin1();
    }

private:
    std::vector<double> m_werte;
};

// Median of wert over median of anker (0 when the anchor's median is 0).
inline double verhaeltnis(const Reihe &wert, const Reihe &anker)
{
    const double a = anker.median();
    return a != 0.0 ? wert.median() / a : 0.0;
}

// The load average of the last minute, from /proc/loadavg (-1 when not readable).
inline double last()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readLine().split(' ').value(0).toDouble();
}

} // namespace Messreihe
