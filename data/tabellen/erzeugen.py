#!/usr/bin/env python3
"""Makes the sample tables of data/programm from the sources in this folder with the table
tool (tools/dbftool): Valdrix.dbf from roehren.txt, ZelArt.dbf (+ .dbt) from roehrenarten.txt,
ZelSockel.dbf from ZelSockel.csv, Regeneri.dbf from Regeneri.csv and the data-book table
UV_PDF.dbf from UV_PDF.csv and the stock table tubestock.dbf from tubestock.csv; the field
lists are the *.felder.csv files. It also writes the tube-data list's column layouts
"Valdrix0.grd" .. "Valdrix9.grd" and its default saved query "Valdrix alle.dba", the stock
list's definition "tubestock.dbm" and saved query "tubestock alle.dba" (tagged value files
and the query file form), the reference lists' default saved queries "ZelArt alle.dba",
"ZelSockel alle.dba" and "Regeneri alle.dba", and the stock editor's type list "Roehrenart.csv".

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


# The tube-data list's tabs: per tab the fields of columns 1.. with header and width.
# Column 1 is NAME in every layout, column 3 SIEHEVERGL in "Vergleichsliste".
LAYOUTS = [
    [("NAME", "Röhre", 110), ("SAART", "System", 90), ("SIEHEVERGL", "Vergleich", 110),
     ("SOCKEL", "Sockel", 80), ("HEIZUNG_VO", "Uf [V]", 50), ("HEIZUNG_A", "If [A]", 50),
     ("BEMERKUNGE", "Bemerkung", 300)],
    [("NAME", "Röhre", 110), ("HEIZUNG_VO", "Uf [V]", 60), ("HEIZUNG_A", "If [A]", 60),
     ("HEIZART", "Heizart", 70), ("HEIZSPANNU", "Uf-Art", 50), ("HEIZSTROMA", "If Anlauf", 70),
     ("KALTWIDERS", "R kalt", 70)],
    [("NAME", "Röhre", 110), ("SOCKEL", "Sockel", 90), ("SAART", "System 1", 110),
     ("SBART", "System 2", 110), ("SCART", "System 3", 110)],
] + [
    [("NAME", "Röhre", 110), (s + "AMESS", "Ua [V]", 60), (s + "ASOLL", "Ia [mA]", 60),
     (s + "G2MESS", "Ug2 [V]", 60), (s + "G2SOLL", "Ig2 [mA]", 60), (s + "G1MESS", "Ug1 [V]", 60),
     (s + "STEILHEIT", "S [mA/V]", 60), (s + "RI", "Ri [kOhm]", 60), (s + "V", "µ", 50),
     (s + "DURCHGRIF", "D [%]", 50)]
    for s in "ABC"
] + [
    [("NAME", "Röhre", 110), (s + "ANODEMAXV", "Ua max [V]", 70), (s + "KATODEMAX", "Ik max [mA]", 70),
     (s + "G2MAXV", "Ug2 max [V]", 70), (s + "MAXVERL", "Na max [W]", 70),
     (s + "MAXVERLG2", "Ng2 max [W]", 70)]
    for s in "ABC"
] + [
    [("NAME", "Röhre", 110), ("DATENERFAS", "Erfasser", 110), ("GETESTET", "getestet", 60),
     ("DATENGEAEN", "geändert", 60), ("DATENGDURC", "geändert durch", 110),
     ("DATENQUELL", "Datenquelle", 110), ("BEMAENDERU", "Bemerkung Änderung", 200)],
]
# Colour of the coloured columns (Windows value 0x00BBGGRR, a light yellow) and the first
# coloured column.
LAYOUT_FARBE = 0x00E0FFFF
LAYOUT_ERSTE_FARBIGE = 2


def tag_int(w):
    return b"i" + struct.pack("<i", 4) + struct.pack("<i", w)


def tag_text(t):
    b = t.encode("cp1252")
    return b"S" + struct.pack("<i", len(b)) + b


def layouts(ziel):
    namen = felder("Valdrix")
    for i, spalten in enumerate(LAYOUTS):
        daten = tag_int(len(spalten) + 1)
        for feld, kopf, breite in spalten:
            daten += tag_text(str(namen.index(feld))) + tag_text(kopf) + tag_int(breite)
        daten += tag_int(LAYOUT_FARBE) + tag_int(LAYOUT_ERSTE_FARBIGE)
        with open(os.path.join(ziel, f"Valdrix{i}.grd"), "wb") as f:
            f.write(daten)


def abfrage_alle(ziel, datei="Valdrix alle.dba", tabelle="Valdrix.dbf", sortfeld="NAME", text="alle Röhren"):
    """A saved query without criterion, sort field 1 given, for one table."""
    texte = [""] * 28
    texte[25] = sortfeld
    daten = b"".join(t.encode("cp1252").ljust(20, b"\0") for t in texte)
    daten += text.encode("cp1252").ljust(160, b"\0") + b"\0" * 160
    daten += tabelle.encode("cp1252") + b"\r\n" + tag_int(0)
    with open(os.path.join(ziel, datei), "wb") as f:
        f.write(daten)


def memokopf():
    """The header block of an empty memo file of the end-mark style."""
    return (struct.pack("<I", 1) + bytes(4) + b"dbf" + bytes(9) + struct.pack("<I", 512)).ljust(512, b"\0")


def referenz_abfragen(ziel):
    """The default saved queries of the database program's three reference lists."""
    abfrage_alle(ziel, "ZelArt alle.dba", "ZelArt.dbf", "NAME", "alle Röhrenarten")
    abfrage_alle(ziel, "ZelSockel alle.dba", "ZelSockel.dbf", "SOCKEL", "alle Sockel")
    abfrage_alle(ziel, "Regeneri alle.dba", "Regeneri.dbf", "NRVERFAHRE", "alle Regenerierverfahren")


# The stock list's tabs: per tab its caption and the fields of columns 1.. with header and
# width. The percentages stand in columns 6, 8, 10 and 12 of the first tab, which the list
# colours by the traffic-light thresholds; the other tabs keep those columns free.
STOCK_REITER = [
    ("Bestand", [("ID", "#ID", 45), ("DESIGNATIO", "Röhre", 110), ("DATUM", "Datum", 75),
                 ("MANUFACTUR", "Herst.", 45), ("TYPE1", "T1", 25), ("SYSTEM1", "Sys.1 %", 55),
                 ("TYPE2", "T2", 25), ("SYSTEM2", "Sys.2 %", 55), ("TYPE3", "T3", 25),
                 ("SYSTEM3", "Sys.3 %", 55), ("TYPE4", "T4", 25), ("SYSTEM4", "Sys.4 %", 55),
                 ("QUANTITIES", "Anzahl", 50), ("CONDITION", "Zust.", 40), ("CATEGORY", "Kat.", 35),
                 ("MYCOSTS", "Kaufpreis", 65), ("SALESPRICE", "Verkaufspreis", 75),
                 ("REPOSITORY", "Lagerort", 80), ("MARK", "markiert", 55), ("RECEIVEDFR", "erhalten von", 120)]),
    ("Lager", [("ID", "#ID", 45), ("DESIGNATIO", "Röhre", 110), ("REPOSITORY", "Lagerort", 90),
               ("QUANTITIES", "Anzahl", 50), ("CONDITION", "Zustand", 55)]),
    ("Preise", [("ID", "#ID", 45), ("DESIGNATIO", "Röhre", 110), ("MYCOSTS", "Kaufpreis", 70),
                ("SALESPRICE", "Verkaufspreis", 80), ("QUANTITIES", "Anzahl", 50)]),
]
WEISS = 0x00FFFFFF


def stock_dbm(ziel):
    """ "tubestock.dbm": the stock list's definition in the order its reader takes."""
    namen = felder("tubestock")
    daten = tag_text("tubestock.dbm") + tag_text("") + tag_text("tubestock.dbf")
    daten += tag_text("tubestock alle.dba") + tag_text("Valdrix - Röhrenbestand")
    daten += tag_int(1) + tag_int(1) + tag_int(0)  # print button, duplicate check, case
    for i in range(10):
        daten += tag_text(STOCK_REITER[i][0] if i < len(STOCK_REITER) else "")
    for i in range(10):
        spalten = STOCK_REITER[i][1] if i < len(STOCK_REITER) else []
        daten += tag_int(len(spalten) + 1)
        for j in range(20):
            if j < len(spalten):
                feld, kopf, breite = spalten[j]
                daten += tag_int(namen.index(feld)) + tag_text(kopf) + tag_text("") + tag_int(breite) + tag_int(WEISS)
            else:
                daten += tag_int(0) + tag_text("") + tag_text("") + tag_int(64) + tag_int(WEISS)
    daten += tag_int(1) + tag_int(0) + tag_text("") + tag_int(0)  # record locks on, no code-page change
    with open(os.path.join(ziel, "tubestock.dbm"), "wb") as f:
        f.write(daten)


# The stock editor's system type list: letter, system kind of "ZelArt.dbf", description. The
# main window's stock function takes the first row whose kind text the tube's system kind
# contains, so the more specific kinds stand above those they contain ("Z-Diode" above
# "Diode", "Triode(double)" and "Triode G1 Rk" above "Triode"). The kind "-" (no system)
# has no letter.
ROEHRENARTEN = [
    ("S", "Stabi", "Glimmstabilisator"),
    ("Z", "Z-Diode", "Z-Diode"),
    ("B", "Nixie bi", "Ziffernanzeigeröhre, zweiseitig"),
    ("N", "Nixie", "Ziffernanzeigeröhre"),
    ("K", "Dekatron", "Zählröhre"),
    ("Y", "Thyratron", "Thyratron"),
    ("M", "Mag.Auge", "Abstimmanzeige"),
    ("O", "Oktode", "Oktode"),
    ("H", "Heptode", "Heptode"),
    ("X", "Hexode", "Hexode"),
    ("G", "Pentode G2", "Pentode, G2 getrennt"),
    ("P", "Pentode", "Pentode"),
    ("Q", "Tetrode", "Tetrode"),
    ("D", "Triode(double)", "Doppeltriode, gemeinsames Gitter"),
    ("R", "Triode G1 Rk", "Triode mit Katodenwiderstand"),
    ("T", "Triode", "Triode"),
    ("A", "Diode", "Diode, Gleichrichter"),
    ("E", "+extern g2 supply", "externe G2-Versorgung"),
]


def roehrenart(ziel):
    arten = {b["NAME"] for b in bloecke("roehrenarten.txt") if not b["NAME"].startswith("~") and b["NAME"] != "-"}
    assert arten == {a for _, a, _ in ROEHRENARTEN}, arten ^ {a for _, a, _ in ROEHRENARTEN}
    for i, (_, a, _) in enumerate(ROEHRENARTEN):
        for _, b, _ in ROEHRENARTEN[:i]:
            assert b.lower() not in a.lower(), (a, b)  # no earlier row would shadow a later one

    def zelle(t):
        return '"' + t.replace('"', '""') + '"' if any(c in t for c in ',"\r\n') else t
    text = "".join(",".join(zelle(t) for t in z) + "\r\n" for z in ROEHRENARTEN)
    with open(os.path.join(ziel, "Roehrenart.csv"), "wb") as f:
        f.write(text.encode("cp1252"))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    werkzeug = os.path.abspath(sys.argv[1])
    ziel = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HIER, "..", "programm")
    tabelle(werkzeug, ziel, "Valdrix", roehren())
    tabelle(werkzeug, ziel, "ZelArt", arten())
    # The tube-type table has a memo field: mark it in the version byte and give it an empty
    # memo file (next free block 1) of the end-mark style ("dbf" at offset 8, block size 512
    # at offset 20), the memo form of a table with that version byte.
    with open(os.path.join(ziel, "ZelArt.dbf"), "r+b") as f:
        v = f.read(1)[0]
        f.seek(0)
        f.write(bytes([v | 0x80]))
    with open(os.path.join(ziel, "ZelArt.dbt"), "wb") as f:
        f.write(memokopf())
    tabelle(werkzeug, ziel, "ZelSockel", quelle("ZelSockel.csv"))
    tabelle(werkzeug, ziel, "Regeneri", quelle("Regeneri.csv"))
    tabelle(werkzeug, ziel, "UV_PDF", quelle("UV_PDF.csv"))
    tabelle(werkzeug, ziel, "tubestock", quelle("tubestock.csv"))
    layouts(ziel)
    abfrage_alle(ziel)
    abfrage_alle(ziel, "tubestock alle.dba", "tubestock.dbf", "DESIGNATIO", "alle Röhren im Bestand")
    referenz_abfragen(ziel)
    stock_dbm(ziel)
    roehrenart(ziel)


if __name__ == "__main__":
    main()
