/*
 * Combines a hand-set height, parsed from the first line of a file, with the real screen height
 * into one effective height in the shared library state; the scaling queries read that state, so
 * BildschirmHoeheFestlegen must run before them.
 */
#include "common/fenstermass.h"

#include "common/zustand.h"

#include <QFile>

// Reads a leading number and ignores what follows: " -12abc" gives -12, while text without digits
// gives 0, which callers treat as no manual height.
int ManuelleHoeheAusText(const QByteArray &zeile)
{
    qsizetype i = 0;
    while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t'))
        ++i;
    bool negativ = false;
    if (i < zeile.size() && (zeile[i] == '+' || zeile[i] == '-')) {
        negativ = zeile[i] == '-';
        ++i;
    }
    qint64 wert = 0;
    while (i < zeile.size() && zeile[i] >= '0' && zeile[i] <= '9') {
        wert = wert * 10 + (zeile[i] - '0');
        if (wert > 1000000) // no screen is that high; stops an overflow on garbage
            return 0;
        ++i;
    }
    return static_cast<int>(negativ ? -wert : wert);
}

int ManuelleHoeheLesen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QByteArray zeile = f.read(80);
    const qsizetype cr = zeile.indexOf('\r');
    if (cr >= 0)
        zeile.truncate(cr);
    const qsizetype lf = zeile.indexOf('\n');
    if (lf >= 0)
        zeile.truncate(lf);
    return ManuelleHoeheAusText(zeile);
}

// A manual height can lower the screen height but not raise it: on 1080, 900 gives 900 and 1200
// gives 1080.
bool BildschirmHoeheFestlegen(int bildschirm, int manuell)
{
    BibliothekZustand &z = bibliothek();
    z.manuelleHoehe = manuell;
    int h = bildschirm;
    if (manuell != 0 && manuell < bildschirm)
        h = manuell;
    if (h < kEntwurfsHoehe || manuell != 0) {
        z.bildschirmHoehe = h;
        return true;
    }
    // Larger screens are held at the design height, so SkalierungAktiv stays false.
    z.bildschirmHoehe = kEntwurfsHoehe;
    return false;
}

bool SkalierungAktiv()
{
    const BibliothekZustand &z = bibliothek();
    return z.bildschirmHoehe < kEntwurfsHoehe || z.manuelleHoehe != 0;
}

int SkalierungZaehler()
{
    return bibliothek().bildschirmHoehe - 10;
}
