#!/usr/bin/python3
"""The simulated tester's tube law for its EF80 profile, computed independently with
numpy: for each triple of electrode voltages on the command line (Ua Ug2 Ug1, in V, Ug1
negative) it prints the anode and screen-grid current in mA, one line per triple.

The EF80 of the sample table: at Ua = Ug2 = 170 V and Ug1 = -2 V the cathode current is
12.5 mA, of which the anode takes 80 % (Ia 10 mA, Ig2 2.5 mA), and the transconductance
is 7.4 mA/V. With Ik = P * s**1.5 (s the control voltage Ug1 + Ug2/mu_g2 + Ua/mu_a) the
anode share 0.8 * Ik gives S = 1.2 * P * s**0.5, so at the operating point s = 1.5 Ia / S.
"""
import sys

import numpy as np

IA, IG2, S, UA, UG2, UG1 = 10.0, 2.5, 7.4, 170.0, 170.0, -2.0
ANTEIL = IA / (IA + IG2)
MU_A = 1000.0
KNIE = 20.0
s0 = 1.5 * IA / S
P = (IA + IG2) / s0 ** 1.5
MU_G2 = UG2 / (s0 - UG1 - UA / MU_A)


def stroeme(ua, ug2, ug1):
    s = ug1 + ug2 / MU_G2 + ua / MU_A
    ik = np.where(s > 0, P * np.power(np.clip(s, 0, None), 1.5), 0.0)
    ia = ik * ANTEIL * (1.0 - np.exp(-ua / KNIE))
    return ia, ik - ia


def main(argv):
    werte = np.array([float(x) for x in argv[1:]]).reshape(-1, 3)
    ia, ig2 = stroeme(werte[:, 0], werte[:, 1], werte[:, 2])
    for a, g in zip(ia, ig2):
        print(f"{a:.6f} {g:.6f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
