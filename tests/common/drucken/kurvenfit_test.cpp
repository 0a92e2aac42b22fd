/*
 * Fits polynomials to points and checks coefficients, values, slopes and rejected input. Data and
 * result live in the one shared record kurvenfit(): anpassen() resets and fills it and runs the
 * fit, after which PolynomWert and PolynomSteigung evaluate the latest result. A new call of
 * anpassen() therefore replaces the curve that earlier checks looked at. The points come from
 * abtasten() or are written out, and the last test compares the fitted values with numpy.
 */
#include "common/kurvenfit.h"
#include "tests/support/testhilfen.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Punkt {
    double x, y;
};

// Returns 1 for a fit and 0 when none is possible. The order matters: reset, store the points with
// their number n and degree m, take the extremes, then fit.
int anpassen(const std::vector<Punkt> &punkte, int grad)
{
    kurvenfitZuruecksetzen();
    KurvenfitDaten &d = kurvenfit();
    // The record counts points from 1: punkte[0] goes to x[1] and y[1], and slot 0 is not filled
    // here.
    for (size_t i = 0; i < punkte.size(); ++i) {
        d.x[i + 1] = punkte[i].x;
        d.y[i + 1] = punkte[i].y;
    }
    d.n = static_cast<int>(punkte.size());
    d.m = grad;
    KurvenpunkteMinMax();
    return KurveAnpassen();
}

// Samples f at even distances with both ends included: 0 to 300 with 41 points gives steps of 7.5.
// anzahl must be at least 2, since with 1 the division is 0.0 / 0 and x becomes NaN.
std::vector<Punkt> abtasten(double von, double bis, int anzahl, const std::function<double(double)> &f)
{
    std::vector<Punkt> p;
    for (int i = 0; i < anzahl; ++i) {
        const double x = von + (bis - von) * i / (anzahl - 1);
        p.push_back({x, f(x)});
    }
    return p;
}

// Anode current of a triode-like curve in mA over 0..300 V (41 points).
double anodenstrom(double ua)
{
    // About 10.9 mA at 300 V. The power 1.5 is not a polynomial, so a fit always leaves a
    // remainder.
    return 0.0021 * std::pow(ua, 1.5);
}

} // namespace

TEST(Kurvenfit, ParabelInJederReihenfolge)
{
    const std::vector<std::vector<Punkt>> reihen = {
        {{1, 1}, {2, 4}, {3, 9}}, {{3, 9}, {1, 1}, {2, 4}}, {{2, 4}, {3, 9}, {1, 1}}};
    for (const auto &r : reihen) {
        ASSERT_EQ(anpassen(r, 2), 1);
        const KurvenfitDaten &d = kurvenfit();
        // Exact comparison: the lower coefficients must be zero itself, and a rounding residue
        // such as 1e-18 would fail.
        EXPECT_EQ(d.a[0], 0.0L);
        EXPECT_EQ(d.a[1], 0.0L);
        EXPECT_NEAR(static_cast<double>(d.a[2]), 1.0, 1e-12);
        EXPECT_EQ(d.x[1], 1);
        EXPECT_EQ(d.x[2], 2);
        EXPECT_EQ(d.y[3], 9); // sorted by x, each y with its x
    }
}

TEST(Kurvenfit, SingulaereFaelleScheitern)
{
    // Three points but a single x, so a parabola is not determined.
    EXPECT_EQ(anpassen({{2, 1}, {2, 4}, {2, 9}}, 2), 0);
    EXPECT_EQ(anpassen({{1, 1}, {1, 2}, {2, 3}, {2, 4}}, 2), 0); // two distinct x for degree 2
    EXPECT_EQ(anpassen({{1, 1}, {2, 2}}, 9), 0);                 // degree beyond the fit data
    EXPECT_EQ(anpassen({{1, 1}, {2, std::nan("")}, {3, 9}}, 2), 0); // invalid value in the sums
}

TEST(Kurvenfit, BekanntePolynomeGrad1Bis8)
{
    // Exact polynomials over the voltage range of the curves: the fit must give them back,
    // including small higher coefficients that matter over hundreds of volts.
    const std::vector<double> koeff = {5, 0.3, -2e-3, 1e-5, 1e-8, -2e-11, 1e-14, 3e-17, -1e-20};
    for (int grad = 1; grad <= 8; ++grad) {
        SCOPED_TRACE(grad);
        const auto f = [&](double x) {
            double s = 0;
            for (int i = 0; i <= grad; ++i)
                s += koeff[i] * std::pow(x, i);
            return s;
        };
        ASSERT_EQ(anpassen(abtasten(0, 300, 41, f), grad), 1);
        double groesste = 0;
        for (const Punkt &p : abtasten(0, 300, 41, f))
            groesste = std::max(groesste, std::fabs(PolynomWert(p.x) - p.y));
        EXPECT_LT(groesste, 1e-6);
    }
}

TEST(Kurvenfit, AnodenkurveBehaeltIhreKoeffizienten)
{
    const auto punkte = abtasten(0, 300, 41, anodenstrom);
    ASSERT_EQ(anpassen(punkte, 4), 1);
    // Sum of the absolute deviations over 41 points, so the limit of 1.0 means about 0.024 mA per
    // point.
    double summe = 0;
    for (const Punkt &p : punkte)
        summe += std::fabs(PolynomWert(p.x) - p.y);
    // The highest coefficient is tiny but carries part of the curve; it must not be cut to zero.
    EXPECT_NE(kurvenfit().a[4], 0.0L);
    EXPECT_LT(summe, 1.0); // the least-squares optimum is about 0.3 mA in all
}

TEST(Kurvenfit, Skalierung)
{
    // Around 1e-5: scaled by 1 / smallest x; up to 5000: by 1 / 5000. Coefficients come out unscaled.
    ASSERT_EQ(anpassen(abtasten(1e-5, 5e-5, 5, [](double x) { return 3e-6 + 2 * x; }), 1), 1);
    // With x multiplied by 1e5, a slope left in scaled units would read 2e-5 instead of 2.
    EXPECT_NEAR(static_cast<double>(kurvenfit().a[1]), 2.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(kurvenfit().a[0]), 3e-6, 1e-15);
    ASSERT_EQ(anpassen(abtasten(100, 5000, 9, [](double x) { return 7 + 0.5 * x - 1e-4 * x * x; }), 2), 1);
    EXPECT_NEAR(static_cast<double>(kurvenfit().a[0]), 7, 1e-6);
    EXPECT_NEAR(static_cast<double>(kurvenfit().a[1]), 0.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(kurvenfit().a[2]), -1e-4, 1e-12);
    // The derivative at 1000 is 0.5 - 0.2 = 0.3.
    EXPECT_NEAR(PolynomSteigung(1000), 0.5 - 2e-4 * 1000, 1e-9);
}

TEST(Kurvenfit, HilfsfunktionenUndWinkel)
{
    ASSERT_EQ(anpassen({{0, 1}, {1, 3}, {2, 5}}, 1), 1);
    for (double x : {-5.0, 0.0, 17.5})
        EXPECT_DOUBLE_EQ(PolynomSteigung(x), 2.0);
    EXPECT_EQ(Potenz(123.4L, 0), 1.0L);
    EXPECT_EQ(Potenz(0.0L, 0), 1.0L);
    EXPECT_EQ(Potenz(-2.0L, 3), -8.0L);
    // The conversion uses pi with eight decimals. The full value differs by about 3.6e-9, which
    // this comparison would reject.
    EXPECT_DOUBLE_EQ(GradNachRad(180), 3.14159265);
    EXPECT_NEAR(RadNachGrad(3.14159265), 180, 1e-6);
}

// The fitted values agree with numpy.polyfit on the same points (skipped where numpy is
// not installed).
TEST(Kurvenfit, StimmtMitNumpyUeberein)
{
    // With a path list given, only /usr/bin is searched, not the PATH of the user.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import numpy"}) != 0)
        GTEST_SKIP() << "python3-numpy not installed";
    const std::vector<std::pair<const char *, std::vector<Punkt>>> kurven = {
        {"anode", abtasten(0, 300, 41, anodenstrom)},
        {"gitter", abtasten(-12, 0, 25, [](double ug) { return 12.0 * std::pow(1 + ug / 12.5, 2.2); })},
    };
    for (const auto &[name, punkte] : kurven) {
        for (int grad = 1; grad <= 5; ++grad) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(grad));
            // One pass over the points fills both arrays: x goes straight into the script, y is
            // collected in ys. Seventeen significant digits bring a double back unchanged from its
            // text.
            QString skript = "import numpy as np\nx=np.array([";
            QString ys;
            for (const Punkt &p : punkte) {
                skript += QString::number(p.x, 'g', 17) + ",";
                ys += QString::number(p.y, 'g', 17) + ",";
            }
            skript += "])\ny=np.array([" + ys + "])\n";
            // Prints one fitted value per line in the order of x, so line i belongs to punkte[i].
            // Values are compared, not coefficients.
            skript += QString("for v in np.polyval(np.polyfit(x,y,%1),x): print(repr(float(v)))\n").arg(grad);
            QProcess p;
            p.start(python, {"-c", skript});
            ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
            const QStringList werte = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            ASSERT_EQ(werte.size(), static_cast<int>(punkte.size()));
            ASSERT_EQ(anpassen(punkte, grad), 1);
            for (size_t i = 0; i < punkte.size(); ++i)
                EXPECT_NEAR(PolynomWert(punkte[i].x), werte[static_cast<int>(i)].toDouble(), 1e-6)
                    << "x = " << punkte[i].x;
        }
    }
}
