#!/usr/bin/python3
"""Independent computations for the evaluation window's tests, with numpy.

  auswertung.py steilheit MAL U1 I1 .. U41 I41
        the polynomial fit of a value table (candidates: points 3-39 not -99, above
        0.5 % of the largest current, differing from the point before, the lowest-voltage
        one left out; degrees 3-5 with numpy.polyfit on U + 100, the smallest sum of
        squared residuals over the points above the threshold, ties keep the lower degree)
        and its derivative (times MAL): first line the degree, then "U S" per point above
        the threshold
  auswertung.py klirr US UE RA UB HATG2 UEBERTRAGER N U1 I1 .. U41 I41 X1 Y1 .. XN YN
        the five-ordinate analysis on numpy's fit of the table, Ig2 by numpy.interp over
        the N points of series 2 at the middle voltage: one line of the labels (bias,
        swing, Rk, Ia, Ig2, Ik, Ubetrieb, Ua, gain, dynamic slope, output power, anode
        dissipation, total, K2, K3, K4)
  auswertung.py fft C0 C1 C2 C3 US UE
        the cubic C0 + C1 u + C2 u^2 + C3 u^3 driven by a cosine over US..UE: total
        distortion and its split over K2-K4 in percent (harmonic amplitudes 2-4 over the
        fundamental, the total split in proportion to the amplitudes)
  auswertung.py markierung ART U0 I0 U1 I1
        S (ART -1) or Ri (ART 1) of a marker from the clicked point and the next
"""
import sys

import numpy as np


def runden(x, faktor):
    return np.floor(x * faktor + 0.5) / faktor


def fit(tabelle):
    u, i = tabelle[:, 0], tabelle[:, 1]
    maximum = i.max()
    schwelle = maximum * 0.005
    kand = [p for p in range(2, 39) if i[p] != -99 and i[p] > schwelle and i[p] != i[p - 1]]
    kand.sort(key=lambda p: u[p])
    kand = kand[1:]
    nutzen = (i != -99) & (i > schwelle)
    bester, beste_summe, koeff = None, None, None
    for grad in (3, 4, 5):
        if len(kand) - 1 < grad:
            break
        c = np.polyfit(u[kand] + 100.0, i[kand], grad)
        summe = float(np.sum((i[nutzen] - np.polyval(c, u[nutzen] + 100.0)) ** 2))
        if bester is None or summe < beste_summe:
            bester, beste_summe, koeff = grad, summe, c
    return bester, koeff, schwelle, nutzen


def klirr(us, ue, ra, ub, hat_g2, uebertrager, tabelle, serie2):
    _, c, _, _ = fit(tabelle)
    d = (ue - us) * 0.25
    u = us + d * np.arange(5)
    strom = np.polyval(c, u + 100.0)
    ig2 = 0.0
    if hat_g2 and len(serie2) and serie2[0, 0] <= u[2] <= serie2[-1, 0]:
        ig2 = float(np.interp(u[2], serie2[:, 0], serie2[:, 1]))
    dug = (ue - us) * 0.5
    i2 = strom[2]
    di = (strom[4] - i2) * 0.001
    dua = di * ra
    ua0 = runden(ub - i2 * 0.001 * ra, 10)
    a1 = abs((strom[4] - strom[0]) / 3 + (strom[3] - strom[1]) / 3)
    a2 = abs(i2 / 2 - (strom[4] + strom[0]) / 4)
    a3 = abs(-(strom[4] - strom[0]) / 6 + (strom[3] - strom[1]) / 3)
    a4 = abs(i2 / 2 + (strom[4] + strom[0]) / 12 - (strom[3] + strom[1]) / 3)
    gesamt = runden(np.sqrt((a2 ** 2 + a3 ** 2 + a4 ** 2) / a1 ** 2) * 100, 100)
    s = a2 + a3 + a4
    k = [runden(gesamt * a / s, 100) for a in (a2, a3, a4)]
    return [runden(us + ue, 10) * 0.5, runden(ue - us, 10),
            runden((ue + us) * -1000 * 0.5 / (i2 + ig2), 1),
            runden(i2, 100), runden(ig2, 100), runden(i2 + ig2, 100),
            ua0 if uebertrager else ub, ua0,
            runden(dua / dug, 100), runden(di * 1000 / dug, 100), runden(di * dua * 0.5, 100),
            runden(i2 * 0.001 * ua0, 100), gesamt] + k


def fft(c, us, ue):
    n = 4096
    theta = 2 * np.pi * np.arange(n) / n
    u = (us + ue) / 2 + (ue - us) / 2 * np.cos(theta)
    i = c[0] + c[1] * u + c[2] * u ** 2 + c[3] * u ** 3
    a = np.abs(np.fft.rfft(i)) * 2 / n
    h = a[2:5] / a[1]
    gesamt = np.sqrt(np.sum(h ** 2)) * 100
    return [gesamt] + list(gesamt * h / np.sum(h))


def main(argv):
    art, z = argv[1], [float(x) for x in argv[2:]]
    if art == "steilheit":
        tabelle = np.array(z[1:83]).reshape(41, 2)
        grad, c, schwelle, nutzen = fit(tabelle)
        if grad is None:
            print(0)
            return 0
        print(grad)
        abl = np.polyder(c)
        for u, i in tabelle[nutzen]:
            print(f"{u!r} {float(np.polyval(abl, u + 100.0) * z[0])!r}")
    elif art == "klirr":
        us, ue, ra, ub, hat_g2, uebertrager, n = z[:7]
        tabelle = np.array(z[7:89]).reshape(41, 2)
        serie2 = np.array(z[89:89 + 2 * int(n)]).reshape(-1, 2)
        print(" ".join(repr(float(x)) for x in klirr(us, ue, ra, ub, hat_g2, uebertrager, tabelle, serie2)))
    elif art == "fft":
        print(" ".join(repr(float(x)) for x in fft(z[:4], z[4], z[5])))
    elif art == "markierung":
        art_, u0, i0, u1, i1 = z
        print(repr((i1 - i0) / (u1 - u0)) if art_ == -1 else repr((u0 - u1) / (i0 - i1)))
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
