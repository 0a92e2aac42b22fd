#include "common/kurvenfit.h"

#include <cmath>

namespace {

KurvenfitDaten &instanz()
{
    static KurvenfitDaten d;
    return d;
}

bool endlich(long double v)
{
    return std::isfinite(v);
}

// The scale factor that keeps the sums in range for very small or very large values.
long double skalierung(const double *werte, int n, long double maximum)
{
    long double klein = maximum;
    for (int i = 1; i <= n; ++i)
        if (werte[i] != 0 && werte[i] < klein)
            klein = werte[i];
    if (klein < 0.001L && maximum < 1000)
        return 1.0L / klein;
    if (maximum > 1000 && klein > 0.001L)
        return 1.0L / maximum;
    return 1.0L;
}

} // namespace

KurvenfitDaten &kurvenfit()
{
    return instanz();
}

void kurvenfitZuruecksetzen()
{
    instanz() = KurvenfitDaten();
}

void KurvenpunkteMinMax()
{
    KurvenfitDaten &d = instanz();
    d.xMax = d.x[1];
    d.yMax = d.y[1];
    for (int i = 1; i <= d.n && i <= KurvenfitDaten::kMaxPunkte; ++i) {
        if (d.x[i] > d.xMax)
            d.xMax = d.x[i];
        if (d.y[i] > d.yMax)
            d.yMax = d.y[i];
    }
}

void KurvenpunkteSortieren()
{
    KurvenfitDaten &d = instanz();
    const int n = std::min<int>(d.n, KurvenfitDaten::kMaxPunkte);
    for (int ende = n; ende > 1; --ende) {
        bool getauscht = false;
        for (int i = 1; i < ende; ++i) {
            if (d.x[i] > d.x[i + 1]) {
                std::swap(d.x[i], d.x[i + 1]);
                std::swap(d.y[i], d.y[i + 1]);
                getauscht = true;
            }
        }
        if (!getauscht)
            break;
    }
}

long double Potenz(long double x, int k)
{
    long double p = 1.0L;
    for (int i = 0; i < k; ++i)
        p *= x;
    return p;
}

int KurveAnpassen()
{
    KurvenfitDaten &d = instanz();
    const int n = d.n;
    const int m = d.m;
    if (m < 1 || m > KurvenfitDaten::kMaxGrad || n < 1 || n > KurvenfitDaten::kMaxPunkte)
        return 0;

    const long double sx = skalierung(d.x, n, d.xMax);
    const long double sy = skalierung(d.y, n, d.yMax);

    long double A[KurvenfitDaten::kMaxGrad + 1][KurvenfitDaten::kMaxGrad + 1] = {};
    long double B[KurvenfitDaten::kMaxGrad + 1] = {};
    long double S[KurvenfitDaten::kMaxGrad + 1] = {};
    long double SY = 0;
    for (long double &a : d.a)
        a = 0;

    KurvenpunkteSortieren();

    // The sums are formed over T = (X - mitte) / halb, which lies in -1..1: over X itself the
    // normal equations of a curve far from x = 0 (voltages shifted by 100 V) lose every
    // digit of the higher coefficients. The coefficients are turned back into powers of X
    // below.
    long double xMin = sx * d.x[1], xMaxS = sx * d.x[1];
    for (int i = 2; i <= n; ++i) {
        xMin = std::min<long double>(xMin, sx * d.x[i]);
        xMaxS = std::max<long double>(xMaxS, sx * d.x[i]);
    }
    const long double mitte = (xMin + xMaxS) / 2;
    const long double halb = xMaxS > xMin ? (xMaxS - xMin) / 2 : 1.0L;

    long double xBetragMax = 0; // largest |X| and |Y| of the scaled points
    long double yBetragMax = 0;
    for (int i = 1; i <= n; ++i) {
        const long double Xroh = sx * d.x[i];
        const long double X = (Xroh - mitte) / halb;
        const long double Y = sy * d.y[i];
        xBetragMax = std::max(xBetragMax, std::fabs(Xroh));
        yBetragMax = std::max(yBetragMax, std::fabs(Y));
        for (int j = 1; j <= m; ++j) {
            B[j] += Potenz(X, j) * Y;
            if (!endlich(B[j]))
                return 0;
            for (int k = 1; k <= m; ++k) {
                A[j][k] += Potenz(X, j + k);
                if (!endlich(A[j][k]))
                    return 0;
            }
            S[j] += Potenz(X, j);
            if (!endlich(S[j]))
                return 0;
        }
        SY += Y;
        if (!endlich(SY))
            return 0;
    }

    // Centring eliminates the constant term.
    for (int j = 1; j <= m; ++j) {
        for (int k = 1; k <= m; ++k) {
            A[j][k] -= S[j] * S[k] / n;
            if (!endlich(A[j][k]))
                return 0;
        }
        B[j] -= SY * S[j] / n;
        if (!endlich(B[j]))
            return 0;
    }

    for (int i = 1; i <= m; ++i) {
        int p = i;
        for (int r = i + 1; r <= m; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[p][i]))
                p = r;
        if (std::fabs(A[p][i]) == 0)
            return 0;
        if (p != i) {
            for (int k = i; k <= m; ++k)
                std::swap(A[i][k], A[p][k]);
            std::swap(B[i], B[p]);
        }
        for (int j = i; j <= m; ++j) {
            const long double f = A[j][i];
            if (j == i) {
                for (int k = i; k <= m; ++k)
                    A[i][k] /= f;
                B[i] /= f;
            } else {
                for (int k = i; k <= m; ++k)
                    A[j][k] -= f * A[i][k];
                B[j] -= f * B[i];
            }
        }
    }

    d.a[m] = B[m];
    if (!endlich(d.a[m]))
        return 0;
    for (int r = m - 1; r >= 1; --r) {
        long double summe = B[r];
        for (int j = 1; j <= m; ++j) {
            summe -= A[r][j] * d.a[j];
            if (!endlich(summe))
                return 0;
        }
        d.a[r] = summe;
    }

    long double a0 = SY / n;
    for (int j = 1; j <= m; ++j) {
        a0 -= d.a[j] * S[j] / n;
        if (!endlich(a0))
            return 0;
    }
    d.a[0] = a0;

    // Back from powers of T to powers of X: T^k = sum over i of C(k, i) X^i (-mitte)^(k-i) / halb^k.
    long double b[KurvenfitDaten::kMaxGrad + 1] = {};
    for (int i = 0; i <= m; ++i)
        b[i] = d.a[i];
    for (int i = 0; i <= m; ++i) {
        long double summe = 0;
        for (int k = i; k <= m; ++k) {
            long double binom = 1;
            for (int j = 1; j <= i; ++j)
                binom = binom * (k - i + j) / j;
            summe += b[k] * binom * Potenz(-mitte, k - i) / Potenz(halb, k);
        }
        if (!endlich(summe))
            return 0;
        d.a[i] = summe;
    }

    // A coefficient is cleared only when its term is negligible against the data over the
    // whole range of x; a fixed threshold on the coefficient alone would wipe out the
    // higher terms of curves over hundreds of volts.
    const long double schwelle = 1e-6L * yBetragMax;
    for (int i = 0; i <= m; ++i)
        if (std::fabs(d.a[i]) * Potenz(xBetragMax, i) < schwelle)
            d.a[i] = 0;

    for (int i = 0; i <= m; ++i)
        d.a[i] = Potenz(sx, i) * ((1.0L / sy) * d.a[i]);
    return 1;
}

double PolynomWert(double x)
{
    const KurvenfitDaten &d = instanz();
    double summe = 0;
    for (int i = 0; i <= d.m && i <= KurvenfitDaten::kMaxGrad; ++i)
        summe += static_cast<double>(d.a[i]) * std::pow(x, i);
    return summe;
}

double PolynomSteigung(double x)
{
    const KurvenfitDaten &d = instanz();
    double summe = 0;
    for (int i = 1; i <= d.m && i <= KurvenfitDaten::kMaxGrad; ++i)
        summe += i * static_cast<double>(d.a[i]) * std::pow(x, i - 1);
    return summe;
}

double GradNachRad(double grad)
{
    return grad * 2 * 3.14159265 / 360;
}

double RadNachGrad(double rad)
{
    return rad * 360 * 0.15915494327375637;
}
