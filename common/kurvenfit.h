#pragma once
// Least-squares polynomial fit (degree 1 to 8) over a program-wide set of points, the
// polynomial's value and slope, and the two angle conversions of the arrow drawing.
// Sums, normal equations and coefficients are kept in extended precision.
#include <QtGlobal>

struct KurvenfitDaten {
    static constexpr int kMaxPunkte = 50;
    static constexpr int kMaxGrad = 8;
    double x[kMaxPunkte + 1] = {};  // entry 0 takes no part
    double y[kMaxPunkte + 1] = {};
    qint32 n = 0;                   // points 1..n are fitted
    qint32 m = 3;                   // degree
    long double a[kMaxGrad + 1] = {}; // y = a0 + a1 x + ... + am x^m
    long double xMax = 0;
    long double yMax = 0;
};

KurvenfitDaten &kurvenfit();
void kurvenfitZuruecksetzen();

void KurvenpunkteMinMax();
// 1 = coefficients stored, 0 = the fit failed (singular, overflow, degree or point count
// outside the fit data).
int KurveAnpassen();
void KurvenpunkteSortieren();
long double Potenz(long double x, int k);
double PolynomWert(double x);
double PolynomSteigung(double x);
double GradNachRad(double grad);
double RadNachGrad(double rad);
