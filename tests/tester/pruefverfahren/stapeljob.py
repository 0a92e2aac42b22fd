#!/usr/bin/env python3
# Reads a batch job file as a tagged value file, independently of the program: one line
# per record, "<kind> <length> <value>" (integers little-endian, texts Windows-1252).
import struct
import sys

daten = open(sys.argv[1], "rb").read()
i = 0
while i < len(daten):
    art = chr(daten[i])
    (laenge,) = struct.unpack_from("<i", daten, i + 1)
    nutz = daten[i + 5:i + 5 + laenge]
    i += 5 + laenge
    if art == "i":
        wert = str(struct.unpack("<i", nutz)[0])
    else:
        wert = nutz.decode("cp1252")
    print(art, laenge, wert)
