#!/usr/bin/env python3
"""Makes the sample tables of data/programm from the sources in this folder with the table
tool (tools/dbftool): Valdrix.dbf from roehren.txt, ZelArt.dbf (+ .dbt) from roehrenarten.txt,
ZelSockel.dbf from ZelSockel.csv, Regeneri.dbf from Regeneri.csv and the data-book table
UV_PDF.dbf from UV_PDF.csv; the field lists are the *.felder.csv files.

usage: erzeugen.py <path of dbftool> [<target folder>]   (default target: ../programm)
"""
import os
import struct
import subprocess
import sys
import tempfile

HIER = os.path.dirname(os.path.abspath(__file__))
ELEKTRODEN = ["A", "K", "G1", "G2", "G3", "G4", "G5", "F1", "F2", "FM", "IV", "S", "L", "A1", "A2", "ST1", "ST2"]
TESTS1 = ["Faden", "Emission", "Steilheit", "Durchgr.A", "RInnen", "Vakuum", "Kennl.G", "Kennl.A", "Kennl.G2", "Durchgr.G2"]
TESTS2 = ["Nixie", "Stabi", "ZDiode", "Manuell", "ManuellR", "KathIso", "SperrDiode", "Dekatron", "Thyratron",
          "SposG1", "T_Schluss", "T_Zeitverl", "Test10"]


def felder(name):
    namen = []
    with open(os.path.join(HIER, name + ".felder.csv"), encoding="utf-8") as f:
        for z in f:
            z = z.strip()
            if z and not z.startswith("#"):
                namen.append(z.split(";")[0])
    return namen


def bloecke(name):
    bl, akt = [], {}
    with open(os.path.join(HIER, name), encoding="utf-8") as f:
        for z in f:
            z = z.rstrip("\n")
            if z.startswith("#"):
                continue
            if not z.strip():
                if akt:
                    bl.append(akt)
                akt = {}
                continue
            k, _, v = z.partition("=")
            if k in akt:
                sys.exit(f"{name}: {k} twice in one block")
            akt[k] = v
    if akt:
        bl.append(akt)
    return bl


def csvfeld(t):
    if any(c in t for c in ';"\n'):
        return '"' + t.replace('"', '""') + '"'
    return t


def roehren():
    namen = felder("Valdrix")
    zeilen = []
    for b in bloecke("roehren.txt"):
        werte = {n: "" for n in namen}
        for k, v in b.items():
            if k in ("SA", "SB", "SC"):
                pins = v.split("|")
                if len(pins) > 10:
                    sys.exit(f"{b['NAME']}: more than 10 pins")
                for i, p in enumerate(pins):
                    werte[f"S{k[1]}{i + 1}"] = p
            elif k in werte:
                werte[k] = v
            else:
                sys.exit(f"{b.get('NAME')}: unknown field {k}")
        zeilen.append(";".join(csvfeld(werte[n]) for n in namen))
    return zeilen


def arten():
    zeilen = []
    for b in bloecke("roehrenarten.txt"):
        flag = {e: "" for e in ELEKTRODEN}
        schiene = {e: "" for e in ELEKTRODEN}
        for p in b.get("PINS", "").split():
            e, f, r = p.split(":")
            if e not in flag:
                sys.exit(f"{b['NAME']}: unknown electrode {e}")
            flag[e], schiene[e] = f, r
        namen = (b.get("SCHIENEN", "") + "|" * 5).split("|")[:6]
        tests = set(b.get("TESTS", "").split())
        unbekannt = tests - set(TESTS1) - set(TESTS2)
        if unbekannt:
            sys.exit(f"{b['NAME']}: unknown tests {unbekannt}")
        x = [t.split(":") for t in b.get("X", "").split()]
        x += [["", "", ""]] * (3 - len(x))
        werte = [b["NAME"]] + [flag[e] for e in ELEKTRODEN] + [schiene[e] for e in ELEKTRODEN] + namen
        werte += ["ja" if t in tests else "nein" for t in TESTS1]
        werte += [""]  # the memo field: no memo
        werte += ["ja" if t in tests else "nein" for t in TESTS2]
        werte += [t[0] for t in x] + [t[1] for t in x] + [t[2] for t in x]
        assert len(werte) == 74
        zeilen.append(";".join(csvfeld(w) for w in werte))
    return zeilen


def quelle(name):
    with open(os.path.join(HIER, name), encoding="utf-8") as f:
        return [z.rstrip("\n") for z in f if z.strip() and not z.startswith("#")]


def tabelle(werkzeug, ziel, name, zeilen):
    dbf = os.path.join(ziel, name + ".dbf")
    subprocess.run([werkzeug, "create", dbf, os.path.join(HIER, name + ".felder.csv")], check=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".csv", delete=False) as t:
        t.write("\n".join(zeilen) + "\n")
    try:
        subprocess.run([werkzeug, "append", dbf, t.name], check=True)
    finally:
        os.unlink(t.name)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    werkzeug = os.path.abspath(sys.argv[1])
    ziel = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HIER, "..", "programm")
    tabelle(werkzeug, ziel, "Valdrix", roehren())
    tabelle(werkzeug, ziel, "ZelArt", arten())
    # The tube-type table has a memo field: mark it in the version byte and give it an empty
    # memo file (next free block 1).
    with open(os.path.join(ziel, "ZelArt.dbf"), "r+b") as f:
        v = f.read(1)[0]
        f.seek(0)
        f.write(bytes([v | 0x80]))
    with open(os.path.join(ziel, "ZelArt.dbt"), "wb") as f:
        f.write(struct.pack("<I", 1) + bytes(508))
    tabelle(werkzeug, ziel, "ZelSockel", quelle("ZelSockel.csv"))
    tabelle(werkzeug, ziel, "Regeneri", quelle("Regeneri.csv"))
    tabelle(werkzeug, ziel, "UV_PDF", quelle("UV_PDF.csv"))


if __name__ == "__main__":
    main()
