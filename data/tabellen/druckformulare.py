#!/usr/bin/env python3
"""Writes the two sample print forms (".pfo") of the common data folder and copies them
into the fuzz corpus of the print form reader. A print form is a tagged value file: the
paper index ('i'), three margin texts ('S') and the object table as a grid block without
fixed cells (0, 11, 1, 41, then 440 texts column by column), texts in Windows-1252."""
import os
import struct

HIER = os.path.dirname(os.path.abspath(__file__))
ZIEL = os.path.join(HIER, "..", "programm", "common_data_and_settings")
KORPUS = os.path.join(HIER, "..", "..", "tests", "fuzz", "korpus_druckformular")


def i(wert):
    return b"i" + struct.pack("<i", 4) + struct.pack("<i", wert)


def s(text):
    b = text.encode("cp1252")
    return b"S" + struct.pack("<i", len(b)) + b


def formular(papier, raender, zeilen):
    tabelle = [[""] * 11 for _ in range(40)]
    for n, zeile in enumerate(zeilen):
        for c, wert in enumerate(zeile):
            tabelle[n][c] = wert
    daten = i(papier) + b"".join(s(r) for r in raender)
    daten += i(0) + i(11) + i(1) + i(41)
    for c in range(11):
        for r in range(40):
            daten += s(tabelle[r][c])
    return daten


# kind, X, Y, W, H, col5, col6, col7, weite, höhe, style
# The objects fit their paper without covering one another. A table's height is its
# width times its grid's rows over its columns: the tube data of the main window (67 rows
# of 18 pixels over 381 pixels of columns) 3.17 times its width; the printed results (21
# rows of 24 pixels) 1.32 times with all systems, 2.07 times for one system (243 pixels of
# columns). Rows must stay higher than the tables' 8-point font (3 mm). The results of all
# systems take 80 mm: their longest caption needs 44 mm at 8 points, each value 12 mm.
# Everything ends
# above the footer (267 mm on A4, 128 mm on the half page). The barcode's code runs down
# its box (H): at 0.4 mm a module "EF80#17" takes 49 mm.
PROTOKOLL = [
    ["line", "10", "28", "200", "28", "0", "3"],
    ["text", "10", "32", "Röhrenprüfung nach Datenblatt", "12", "0", "16777215", "Arial", "", "", "B"],
    ["date+time", "150", "32", "01.01.2026  12:00:00", "9", "0", "16777215", "Arial"],
    ["#ID", "150", "37", "#17", "9", "0", "16777215", "Arial"],
    ["heaterdata", "10", "40", "130", "9", "0", "16777215", "Arial"],
    ["tubedata_complete", "10", "48", "66", "0"],
    ["results", "80", "48", "80", "0"],
    ["curve_Ug", "84", "154", "56", "56", "", "", "1"],
    ["curve_Ua_Ug2", "144", "154", "56", "56", "", "", "1"],
    ["remarks_to_tube", "84", "212", "95", "9", "0", "16777215", "Arial"],
    ["barcode", "186", "212", "14", "50"],
]
KURZ = [
    ["text", "10", "22", "Kurzprotokoll", "14", "16711680", "16777215", "Arial", "", "", "BI"],
    ["results_1system", "10", "32", "43", "0"],
    ["heaterdata", "60", "32", "115", "8", "0", "16777215", "Arial"],
    ["remarks_to_tube", "60", "40", "115", "8", "0", "16777215", "Arial"],
    ["curve_Ua_Ug2", "60", "50", "70", "70", "", "", "1"],
    ["barcode", "183", "32", "14", "45", "p"],
    ["line", "10", "124", "200", "124", "255", "2"],
]

if __name__ == "__main__":
    os.makedirs(ZIEL, exist_ok=True)
    os.makedirs(KORPUS, exist_ok=True)
    for name, daten in (("Protokoll_A4.pfo", formular(0, ["10", "10", "0"], PROTOKOLL)),
                        ("Kurzprotokoll_halbA4.pfo", formular(2, ["10", "5", "-2"], KURZ))):
        for ordner in (ZIEL, KORPUS):
            with open(os.path.join(ordner, name), "wb") as f:
                f.write(daten)


def bmp_schreiben(pfad, breite, hoehe, zeilen):
    """A 24-bit BMP of the pixel rows (bottom-up, 3 bytes a pixel), each padded to 4 bytes."""
    bild = b"".join(z + b"\0" * ((4 - len(z) % 4) % 4) for z in zeilen)
    kopf = b"BM" + struct.pack("<IHHI", 54 + len(bild), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, breite, hoehe, 1, 24, 0, len(bild), 2835, 2835, 0, 0)
    with open(pfad, "wb") as f:
        f.write(kopf + info + bild)


def logo(pfad, breite=240, hoehe=120):
    """The page header's logo "logo.bmp": a dark blue tube outline on white, 24-bit BMP."""
    zeilen = []
    for y in range(hoehe - 1, -1, -1):  # bottom-up
        zeile = bytearray()
        for x in range(breite):
            dx, dy = (x - breite / 2) / (breite * 0.22), (y - hoehe * 0.42) / (hoehe * 0.36)
            rand = abs(dx * dx + dy * dy - 1.0) < 0.12 or (y > hoehe * 0.78 and abs(x - breite / 2) < breite * 0.2)
            pin = y > hoehe * 0.86 and int(x - breite * 0.3) % int(breite * 0.1) < 3 and breite * 0.3 <= x <= breite * 0.7
            zeile += bytes((120, 40, 20)) if (rand or pin) else bytes((255, 255, 255))
        zeilen.append(bytes(zeile))
    bmp_schreiben(pfad, breite, hoehe, zeilen)


if __name__ == "__main__":
    logo(os.path.join(HIER, "..", "programm", "logo.bmp"))


def platzhalter(pfad, breite, hoehe, art):
    """A placeholder picture of the print designer's preview: a white page (its corner
    colour is drawn transparent) with a grey frame and a pattern by kind: curves, a table
    grid, a socket circle or a tube outline. 24-bit BMP."""
    zeilen = []
    for y in range(hoehe - 1, -1, -1):  # bottom-up
        zeile = bytearray()
        for x in range(breite):
            rand = 2 <= x < breite - 2 and 2 <= y < hoehe - 2 and (x < 4 or x >= breite - 4 or y < 4 or y >= hoehe - 4)
            muster = False
            if art.startswith("curve"):
                for k in range(1, 5):
                    kurve = hoehe - 8 - (x * x * k) // (breite * 3)
                    muster = muster or abs(y - kurve) < 2
            elif art.startswith("results") or art.startswith("tubedata"):
                muster = (y % 20 == 10) or (x % (breite // 4) == breite // 8)
            elif art == "socket":
                dx, dy = x - breite / 2, y - hoehe / 2
                muster = abs((dx * dx + dy * dy) ** 0.5 - breite * 0.35) < 2
            else:
                dx, dy = (x - breite / 2) / (breite * 0.35), (y - hoehe * 0.4) / (hoehe * 0.3)
                muster = abs(dx * dx + dy * dy - 1.0) < 0.08
            if rand:
                zeile += bytes((128, 128, 128))
            elif muster:
                zeile += bytes((160, 80, 20))
            else:
                zeile += bytes((255, 255, 255))
        zeilen.append(bytes(zeile))
    bmp_schreiben(pfad, breite, hoehe, zeilen)


# Placeholder sizes in pixels (their proportions give the preview heights).
PLATZHALTER = {
    "curve_evaluation": (160, 120), "curve_time": (160, 100), "curve_Ua_Ug2": (64, 120), "curve_Ug": (64, 120),
    "results": (150, 90), "results_1system": (106, 90), "results_2systems": (128, 90), "socket": (80, 80),
    "tubedata": (128, 100), "tubedata_1system": (82, 100), "tubedata_2systems": (102, 100),
    "tubedata_complete": (128, 150), "tubepicture": (50, 100), "tubepicture_stock": (50, 100),
}


def druckjob(zeilen, name_gesucht=1, id_box=1, schrift="8"):
    """A print job (".pjb"): ten rows of file name and full path, the two barcode boxes,
    the table font size."""
    daten = b""
    for n in range(10):
        name, pfad = zeilen[n] if n < len(zeilen) else ("", "")
        daten += s(name) + s(pfad)
    return daten + i(name_gesucht) + i(id_box) + s(schrift)


KORPUS_DRUCKJOB = os.path.join(HIER, "..", "..", "tests", "fuzz", "korpus_druckjob")

if __name__ == "__main__":
    bilder = os.path.join(HIER, "..", "programm", "pictures")
    for art, (b, h) in PLATZHALTER.items():
        platzhalter(os.path.join(bilder, art + ".bmp"), b, h, art)
    standard = druckjob([("Protokoll_A4.pfo", ".\\common_data_and_settings\\Protokoll_A4.pfo")])
    with open(os.path.join(ZIEL, "default.pjb"), "wb") as f:
        f.write(standard)
    os.makedirs(KORPUS_DRUCKJOB, exist_ok=True)
    umfang = b"".join(s("") for _ in range(10)) + b"".join(i(0) for _ in range(4))
    umfang += s("Zebra") + s("C:\\etiketten\\roehre.prn") + s("2") + s("") + s("---")
    for name, daten in (("default.pjb", standard),
                        ("zwei.pjb", druckjob([("a.pfo", "a.pfo"), ("", ""), ("b.pfo", "b.pfo")], 0, 1, "10")),
                        ("Druckumfang.dat", umfang)):
        with open(os.path.join(KORPUS_DRUCKJOB, name), "wb") as f:
            f.write(daten)
