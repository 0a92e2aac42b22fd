// The evaluation window's computations without the window: marker slopes, the polynomial
// fit of a value table and its degree choice, the slope curve, the dissipation hyperbola,
// the load line and the five-ordinate distortion analysis against numpy.
#include "common/kurvenfit.h"
#include "common/texthilfen.h"
#include "tester/curves/auswertungsrechnung.h"
#include "tests/tester/curves/kurvenhilfen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Auswerterechnung;

namespace {

// A value table of 41 points: voltage u0 + p * schritt, current f(u) where f(u) > 0, else -99.
QList<Wertepunkt> tabelle(double u0, double schritt, const std::function<double(double)> &f)
{
    QList<Wertepunkt> t;
    for (int p = 0; p < 41; ++p) {
        const double u = u0 + p * schritt;
        const double i = f(u);
        t.append({u, i > 0.0 ? i : -99.0});
    }
    return t;
}

std::vector<std::vector<double>> python(const QString &art, const QList<double> &zahlen)
{
    QStringList argumente = {art};
    for (double z : zahlen)
        argumente << QString::number(z, 'g', 17);
    return PythonZeilen(QStringLiteral("tests/tester/curves/auswertung.py"), argumente);
}

QList<double> flach(const QList<Wertepunkt> &t)
{
    QList<double> z;
    for (const Wertepunkt &w : t)
        z << w.u << w.i;
    return z;
}

} // namespace

TEST(Auswerterechnung, MarkierungSteigungNurWoSieGebildetWerdenKann)
{
    const QList<QPointF> punkte = {{-4, 1}, {-3, 3}, {-3, 4}, {-2, 4}, {-1, 7}};
    struct Fall {
        int c, art;
        bool s, ri;
        double wert;
    } faelle[] = {
        {0, -1, true, false, 2.0},    // S = (3 - 1) / (-3 + 4)
        {1, -1, false, false, 0.0},   // equal voltages: no S
        {2, 1, false, false, 0.0},    // equal currents: no Ri
        {3, 1, true, true, 1.0 / 3},  // Ri = (-2 + 1) / (4 - 7)
        {4, -1, false, false, 0.0},   // last point
        {0, 0, false, false, 0.0},    // no axis kind yet
    };
    for (const Fall &f : faelle) {
        Markierung m;
        m.s = m.ri = 99.0; // an earlier marker's values in the same row
        markierungSteigung(m, punkte, f.c, f.art);
        EXPECT_EQ(m.hatS(), f.s && f.art == -1) << f.c;
        EXPECT_EQ(m.hatRi(), f.ri && f.art == 1) << f.c;
        EXPECT_DOUBLE_EQ(m.hatS() ? m.s : m.ri, m.hatS() || m.hatRi() ? f.wert : 0.0) << f.c;
        // Unset is 0, as the curve CSV file stores it.
        if (!m.hatS())
            EXPECT_EQ(m.s, 0.0);
        if (!m.hatRi())
            EXPECT_EQ(m.ri, 0.0);
    }
}

TEST(Auswerterechnung, KlickTrifftDenNaechstenPunktUndDieLinie)
{
    const QList<QPointF> pixel = {{10, 100}, {50, 60}, {90, 20}};
    EXPECT_EQ(naechsterPunkt(pixel, QPointF(45, 66)), 1);
    EXPECT_EQ(naechsterPunkt(pixel, QPointF(88, 30)), 2);
    EXPECT_EQ(naechsterPunkt({}, QPointF(0, 0)), -1);
    EXPECT_NEAR(abstandZurLinie(pixel, QPointF(30, 80)), 0.0, 1e-9);
    EXPECT_NEAR(abstandZurLinie(pixel, QPointF(30, 84)), 4.0 / std::sqrt(2.0), 1e-9);
    EXPECT_GT(abstandZurLinie(pixel, QPointF(10, 10)), 40.0);
}

TEST(Auswerterechnung, KubischeTabellePasstGenauUndSteigungWieNumpy)
{
    kurvenfitZuruecksetzen();
    auto f = [](double u) { return 12.0 + 3.0 * u + 0.4 * u * u + 0.01 * u * u * u; };
    const QList<Wertepunkt> t = tabelle(-6.0, 0.15, f);
    const Polynomfit fit = FunktionBilden(t);
    ASSERT_TRUE(fit.gueltig);
    EXPECT_TRUE(fit.meldung.isEmpty());
    EXPECT_GE(fit.grad, 3);
    for (const Wertepunkt &w : t)
        EXPECT_NEAR(PolynomWert(w.u + 100.0), f(w.u), 1e-6) << w.u;
    const QList<QPointF> s = steigungskurve(t, fit, true);
    ASSERT_EQ(s.size(), 41);
    for (const QPointF &p : s)
        EXPECT_NEAR(p.y(), 10.0 * (3.0 + 0.8 * p.x() + 0.03 * p.x() * p.x()), 1e-4) << p.x();
}

TEST(Auswerterechnung, FuenfKandidatenGrad3VierKeiner)
{
    // Points 3..3+n-1 (1-based) carry rising currents, the rest -99.
    auto mit = [](int n) {
        QList<Wertepunkt> t;
        for (int p = 1; p <= 41; ++p) {
            const double u = -5.0 + p * 0.1;
            t.append({u, p >= 3 && p < 3 + n ? 1.0 + (p - 3) + 0.1 * (p - 3) * (p - 3) : -99.0});
        }
        return t;
    };
    kurvenfitZuruecksetzen();
    Polynomfit fuenf = FunktionBilden(mit(5));
    EXPECT_TRUE(fuenf.gueltig);
    EXPECT_EQ(fuenf.grad, 3);
    EXPECT_EQ(fuenf.meldung, QStringLiteral("ERROR -- Specified polyfit_order > (polyfit_AnzahlWertepaare - 1)."));
    EXPECT_EQ(kurvenfit().m, 3);
    Polynomfit vier = FunktionBilden(mit(4));
    EXPECT_FALSE(vier.gueltig);
    EXPECT_EQ(vier.meldung, fuenf.meldung);
    EXPECT_TRUE(steigungskurve(mit(4), vier, false).isEmpty());
    // The failed fit leaves no polynomial of an earlier one behind.
    EXPECT_EQ(PolynomWert(100.0), 0.0);
}

TEST(Auswerterechnung, GradNachQuadratsummeGleichstandBehaeltDenNiedrigeren)
{
    // An exact straight line: every degree fits it, the sums are equal (0): degree 3 stays.
    kurvenfitZuruecksetzen();
    const QList<Wertepunkt> gerade = tabelle(0.0, 5.0, [](double u) { return 1.0 + 0.5 * u; });
    Polynomfit fit = FunktionBilden(gerade);
    ASSERT_TRUE(fit.gueltig);
    EXPECT_LE(fit.quadratsumme[3], 1e-18);
    if (fit.quadratsumme[4] >= fit.quadratsumme[3] && fit.quadratsumme[5] >= fit.quadratsumme[3])
        EXPECT_EQ(fit.grad, 3);

    // A curve with a knee: the degree with the smallest sum of squares wins, as numpy's.
    const QList<Wertepunkt> knie = tabelle(-8.0, 0.2, [](double u) { return u > -6.0 ? std::pow(u + 6.0, 1.5) : 0.0; });
    fit = FunktionBilden(knie);
    ASSERT_TRUE(fit.gueltig);
    const int kleinste = fit.quadratsumme[4] < fit.quadratsumme[3]
                             ? (fit.quadratsumme[5] < fit.quadratsumme[4] ? 5 : 4)
                             : (fit.quadratsumme[5] < fit.quadratsumme[3] ? 5 : 3);
    EXPECT_EQ(fit.grad, kleinste);
    const auto np = python(QStringLiteral("steilheit"), QList<double>{1.0} + flach(knie));
    if (np.empty())
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    EXPECT_EQ(fit.grad, static_cast<int>(np[0][0]));
    const QList<QPointF> s = steigungskurve(knie, fit, false);
    ASSERT_EQ(s.size() + 1, static_cast<qsizetype>(np.size()));
    double groesste = 0.0;
    for (const QPointF &p : s)
        groesste = std::max(groesste, std::fabs(p.y()));
    for (int i = 0; i < s.size(); ++i) {
        EXPECT_DOUBLE_EQ(s[i].x(), np[i + 1][0]);
        EXPECT_NEAR(s[i].y(), np[i + 1][1], 1e-4 * groesste) << s[i].x();
    }
}

TEST(Auswerterechnung, HyperbelUndWiderstandsgerade)
{
    const QList<QPointF> h = verlustleistungshyperbel(2.5, 100.0, -50.0, 350.0);
    ASSERT_FALSE(h.isEmpty());
    for (const QPointF &p : h) {
        EXPECT_NE(p.x(), 0.0); // the step at exactly 0 V is left out
        EXPECT_NEAR(p.x() * p.y(), 2500.0, 1e-9);
        EXPECT_LE(p.y(), 100.0);
    }
    // 39 steps of 10 V from -40 V: 0 V left out, the four negative ones below the limit,
    // from 30 V on below 100 mA.
    EXPECT_EQ(h.size(), 4 + 32);
    EXPECT_TRUE(verlustleistungshyperbel(2.5, 1.0, 0.0, 10.0).isEmpty());

    const QList<QPointF> g = widerstandsgerade(7000, 250);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0], QPointF(0.0, 35.0));
    EXPECT_EQ(g[1], QPointF(250.0, 0.0));
    EXPECT_TRUE(widerstandsgerade(0, 250).isEmpty());
}

TEST(Auswerterechnung, InterpolationNurInnerhalbDerSerie)
{
    const QList<QPointF> s = {{-4, 1}, {-2, 3}, {0, 7}};
    EXPECT_DOUBLE_EQ(*interpoliert(s, -3.0), 2.0);
    EXPECT_DOUBLE_EQ(*interpoliert(s, -1.0), 5.0);
    EXPECT_DOUBLE_EQ(*interpoliert(s, 0.0), 7.0);
    EXPECT_FALSE(interpoliert(s, 0.5).has_value());
    EXPECT_FALSE(interpoliert({}, 0.0).has_value());
}

TEST(Auswerterechnung, KlirrfaktorEinerKubikWieDieFft)
{
    const double c[4] = {20.0, 6.0, 0.6, 0.02};
    auto f = [&c](double u) { return c[0] + c[1] * u + c[2] * u * u + c[3] * u * u * u; };
    kurvenfitZuruecksetzen();
    const QList<Wertepunkt> t = tabelle(-6.0, 0.15, f);
    ASSERT_TRUE(FunktionBilden(t).gueltig);
    struct Band {
        double us, ue;
    } baender[] = {{-4.0, -1.0}, {-5.5, -0.5}, {-3.0, -2.0}};
    for (const Band &b : baender) {
        KlirrEingabe e;
        e.us = b.us;
        e.ue = b.ue;
        const double d = (b.ue - b.us) * 0.25;
        for (int k = 0; k < 5; ++k)
            e.i[k] = PolynomWert(b.us + k * d + 100.0);
        e.ra = 5000.0;
        e.ub = 250.0;
        const auto r = klirrfaktorRechnen(e);
        ASSERT_TRUE(r.has_value());
        const auto np = python(QStringLiteral("fft"), {c[0], c[1], c[2], c[3], b.us, b.ue});
        if (np.empty())
            GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
        EXPECT_NEAR(r->gesamt, np[0][0], 0.01) << b.us;
        EXPECT_NEAR(r->k2, np[0][1], 0.01) << b.us;
        EXPECT_NEAR(r->k3, np[0][2], 0.01) << b.us;
        EXPECT_NEAR(r->k4, np[0][3], 0.01) << b.us;
        EXPECT_NEAR(r->k2 + r->k3 + r->k4, r->gesamt, 0.015);
    }
}

TEST(Auswerterechnung, KlirrfaktorAllesOderNichts)
{
    KlirrEingabe e;
    e.us = e.ue = -2.0; // a band of 1-3 pixels: all five voltages equal
    for (double &i : e.i)
        i = 5.0;
    e.ra = 5000.0;
    EXPECT_FALSE(klirrfaktorRechnen(e).has_value());
    e.ue = -1.0; // a flat curve: no fundamental
    EXPECT_FALSE(klirrfaktorRechnen(e).has_value());
    for (int k = 0; k < 5; ++k)
        e.i[k] = -1.0 + k * 0.25;
    e.ig2 = 0.5; // Ia + Ig2 = 0 at the working point
    EXPECT_FALSE(klirrfaktorRechnen(e).has_value());
    e.ig2 = 1.5;
    e.ub = 250.0;
    const auto r = klirrfaktorRechnen(e);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->gesamt, 0.0); // a straight line has no harmonics
    EXPECT_EQ(r->ikRuhe, 1.0);
    EXPECT_EQ(r->ubetrieb, r->ua);
    e.uebertrager = false;
    EXPECT_EQ(klirrfaktorRechnen(e)->ubetrieb, 250.0);

    const KlirrBereich b = klirrBereich(90, 13);
    EXPECT_EQ(b.start, 13);
    EXPECT_EQ(b.mitte, 13 + 2 * 19);
    EXPECT_EQ(b.ende, 13 + 4 * 19);
    const KlirrBereich schmal = klirrBereich(40, 43);
    EXPECT_EQ(schmal.start, schmal.ende);
}
