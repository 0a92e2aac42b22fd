#!/usr/bin/python3
"""Independent computations for the curve recording tests, with numpy.

  kennlinien.py g1plan START ENDE          the 41 planned voltages of a G1 sweep
  kennlinien.py ausgangplan START ENDE     the 41 planned voltages of an output sweep
  kennlinien.py glaetten V0 .. V40         the sweep in steps of four
  kennlinien.py testmodus IA IG2 UA0 UG10 UG20 HATG1 HATG2  UA UG1 UG2 ...
                                           the test-mode simulation of the measured Ia and
                                           Ig2 (mA) for each applied triple
  kennlinien.py triode K MU  UA UG1 ...    Ia (mA) = K (Ug1 + Ua/MU)^1.5 for each pair
  kennlinien.py ecc83  UA UG1 ...          the triode law calibrated to the sample table's
                                           ECC83 (Ia 1.2 mA, S 1.6 mA/V at 250 V, -2 V)

One number (or one pair) per line.
"""
import sys

import numpy as np


def runden2(x):
    # Halves upwards to two decimals, as the library rounds: times 0.01 after the floor.
    return np.floor(x * 100.0 + 0.5) * 0.01


def g1plan(start, ende):
    # An end above 0 or below the start counts as 0; the points by repeated subtraction.
    if ende > 0 or ende < start:
        ende = 0.0
    schritt = (start - ende) * 0.025
    punkte, x = [], start
    for _ in range(41):
        punkte.append(runden2(x))
        x -= schritt
    return punkte


def ausgangplan(start, ende):
    if start < 0 or start > ende:
        start = 0.0
    schritt = (ende - start) * 0.025
    punkte, x = [], start
    for _ in range(41):
        punkte.append(runden2(x))
        x += schritt
    punkte[40] = runden2(ende)
    return punkte


def glaetten(punkte):
    p = list(punkte)
    for oben in range(40, 3, -4):
        for i in range(oben - 3, oben):
            p[i] = p[oben]
    return p


def testmodus(ia, ig2, ua0, ug10, ug20, hat_g1, hat_g2, werte):
    eps = 0.0001
    ua, ug1, ug2 = werte[:, 0], werte[:, 1], werte[:, 2]
    g = abs(ug10)
    a = np.abs(ug1)
    strom = ia * (ua / (ua0 + eps))
    if hat_g2 == 1:
        strom = ug2 / (ug20 + eps) * strom
    if g < 1.0:
        g = 5.0
    f = (g + (g - a)) / (g + eps)
    if hat_g1 == 0:
        f = np.ones_like(a)
    strom = np.clip(strom * f, 0.0, None)
    j = np.clip(ig2 * (ua / (ua0 + eps)) * (g + (g - a)) / (g + eps), 0.0, None)
    return runden2(strom), runden2(j)


def triode(k, mu, werte):
    s = werte[:, 1] + werte[:, 0] / mu
    return np.where(s > 0, k * np.power(np.clip(s, 0, None), 1.5), 0.0)


def main(argv):
    art, zahlen = argv[1], [float(x) for x in argv[2:]]
    if art == "g1plan":
        aus = g1plan(zahlen[0], zahlen[1])
    elif art == "ausgangplan":
        aus = ausgangplan(zahlen[0], zahlen[1])
    elif art == "glaetten":
        aus = glaetten(zahlen)
    elif art == "testmodus":
        ia, ig2 = testmodus(*zahlen[:7], np.array(zahlen[7:]).reshape(-1, 3))
        for a, b in zip(ia, ig2):
            print(f"{a!r} {b!r}")
        return 0
    elif art == "triode":
        aus = triode(zahlen[0], zahlen[1], np.array(zahlen[2:]).reshape(-1, 2))
    elif art == "ecc83":
        s0 = 1.5 * 1.2 / 1.6
        k = 1.2 / s0 ** 1.5
        mu = 250.0 / (s0 + 2.0)
        aus = triode(k, mu, np.array(zahlen).reshape(-1, 2))
    else:
        return 2
    for x in aus:
        print(repr(float(x)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
