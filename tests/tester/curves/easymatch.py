#!/usr/bin/env python3
# Auto-Match of an easy-match table computed on its own: the file holds one data row a
# line, "number;current 0;...;current 40" (system 1, cell texts as the table holds them),
# the first line the reference. Prints "989" or "990", or "start end" followed by
# "number sum figure" for every row in the file's order.
import sys


def zahl(t):
    t = t.strip().replace(',', '.')
    return float(t) if t else 0.0


def gueltig(t):
    return t != '-99' and zahl(t) > 0


zeilen = [z.split(';') for z in open(sys.argv[1], encoding='utf-8').read().splitlines() if z]
referenz = zeilen[0][1:]
erster = next((i for i in range(41) if gueltig(referenz[i])), None)
letzter = next((i for i in range(40, 3, -1) if gueltig(referenz[i])), None)
if erster is None or letzter is None:
    print(989)
    sys.exit(0)
start, ende = erster + 3, letzter - 3
if ende < start + 5:
    print(990)
    sys.exit(0)
print(start, ende)
for z in zeilen:
    ströme = z[1:]
    summe = 0.0
    for i in range(start, ende + 1):
        if gueltig(ströme[i]):
            summe += zahl(ströme[i])
    print(z[0], repr(summe * 0.1), repr(zahl(ströme[ende]) * 10 * (summe * 0.1)))
