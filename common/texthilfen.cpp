/*
 * Converts between text, whole numbers and floating-point numbers and moves lines and CSV fields
 * to and from a device, mostly through one text buffer in the shared library state. A caller fills
 * the buffer, then a search or conversion reads it, so another buffer routine in between replaces
 * the text. The separators and the decimals setting live in the same state, and some routines here
 * change them. ZahlGruppiert, ZahlAllgemein and FestkommaText leave the buffer alone.
 */
#include "common/texthilfen.h"

#include "common/zustand.h"
#include "platform/codepage.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

QString &puffer()
{
    return bibliothek().textPuffer;
}

// Character at a position of a zero-terminated buffer (the terminator past the end).
QChar zeichenAn(const QString &p, int pos)
{
    return pos < p.size() ? p[pos] : QChar(u'\0');
}

// Looks at positions 0 to 79 only. The match is tested before the stop characters, so a blank can
// itself be searched for. In "AB CD" a search for C gives 3, or -1 when it stops at the blank.
int suchen(QChar gesucht, bool bisLeerzeichen)
{
    const QString &p = puffer();
    for (int i = 0; i < 80; ++i) {
        const QChar c = zeichenAn(p, i);
        if (c == gesucht)
            return i;
        if (c == QChar(u'\0') || (bisLeerzeichen && c == QLatin1Char(' ')))
            break;
    }
    return -1;
}

// Created once and kept, so that strtod_l takes "." as the decimal point whatever locale the
// process has set.
locale_t cLocale()
{
    static locale_t l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
}

// The volatile steps store each intermediate as a double, so that extra precision cannot shift a
// value across a rounding border. Halves go up, not away from zero: with factor 10, 1.25 becomes
// 12.5, 13.0 and 1.3, but -1.25 becomes -12.5, -12.0 and about -1.2.
double rundenK(double x, double faktor, double kehrwert)
{
    volatile double produkt = x * faktor;
    volatile double plusHalb = produkt + 0.5;
    volatile double ergebnis = std::floor(plusHalb) * kehrwert;
    return ergebnis;
}

bool schreiben(QIODevice &d, const QByteArray &bytes)
{
    if (!d.isOpen() || !d.isWritable())
        return false;
    return bytes.isEmpty() || d.write(bytes) == bytes.size();
}

} // namespace

void TextNachPuffer(QString &ziel, const QString &text)
{
    ziel = text.left(kPufferGroesse - 1);
}

void TextNachPuffer(const QString &text)
{
    TextNachPuffer(puffer(), text);
}

QString PufferNachText(const QString &p)
{
    const qsizetype ende = p.indexOf(QChar(u'\0'));
    return ende < 0 ? p : p.left(ende);
}

QString PufferNachText()
{
    return PufferNachText(puffer());
}

// Stops at the first character after the digits, so "-12abc" gives -12 and a text without digits
// gives 0. The unsigned sum wraps at 2^32: "4294967297" gives 1.
qint32 PufferNachInt()
{
    const QString t = PufferNachText();
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    bool negativ = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativ = t[i] == QLatin1Char('-');
        ++i;
    }
    quint32 wert = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        wert = wert * 10u + static_cast<quint32>(t[i].unicode() - u'0');
    return static_cast<qint32>(negativ ? 0u - wert : wert);
}

int ZeichenSuchenBisLeerzeichen(QChar zeichen)
{
    return suchen(zeichen, true);
}

int ZeichenSuchen(QChar zeichen)
{
    return suchen(zeichen, false);
}

void TausenderTrennzeichenSetzen()
{
    BibliothekZustand &z = bibliothek();
    z.tausenderTrenner = z.dezimalTrenner == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

// Derives the grouping separator anew, drops it from the text and turns the decimal separator into
// ".". With a decimal comma "1.234,5" is parsed as "1234.5", and "1.5" as 15. A text that starts
// with no number gives 0.
double PufferNachDouble()
{
    TausenderTrennzeichenSetzen();
    const BibliothekZustand &z = bibliothek();
    const QString t = PufferNachText();
    QByteArray kopie;
    kopie.reserve(t.size());
    for (const QChar c : t) {
        if (c == z.tausenderTrenner)
            continue;
        if (c == z.dezimalTrenner)
            kopie += '.';
        else
            kopie += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    }
    return strtod_l(kopie.constData(), nullptr, cLocale());
}

double TextNachDouble(const QString &text)
{
    TextNachPuffer(text);
    return PufferNachDouble();
}

// Rounds on decimal digits, not on the binary value: 1.005 with 2 decimals keeps 100, and the 5
// that follows makes it 101, shown as 1,01 with a decimal comma. The decimals come from the shared
// setting; negative ones count as 0.
int DoubleNachPuffer(double wert)
{
    const BibliothekZustand &z = bibliothek();
    const int stellen = std::max(0, z.nachkommastellen);
    QString text;
    if (!std::isfinite(wert)) {
        text = std::isnan(wert) ? QStringLiteral("NAN") : (wert > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    } else {
        // 15 significant digits first, then exactly `stellen` decimals.
        char mantisse[64];
        std::snprintf(mantisse, sizeof mantisse, "%.14e", wert);
        const bool negativ = mantisse[0] == '-';
        const char *m = negativ ? mantisse + 1 : mantisse;
        QByteArray ziffern;
        ziffern += m[0];
        ziffern += QByteArray(m + 2, 14);
        const int exponent = std::atoi(std::strchr(m, 'e') + 1);
        if (exponent >= 15) {
            // More than 15 digits before the point: exponent notation.
            QByteArray mant = ziffern;
            while (mant.size() > 1 && mant.endsWith('0'))
                mant.chop(1);
            text = QString::fromLatin1(mant.left(1));
            if (mant.size() > 1)
                text += z.dezimalTrenner + QString::fromLatin1(mant.mid(1));
            text += QStringLiteral("E") + QString::number(exponent);
            if (negativ)
                text.prepend(QLatin1Char('-'));
        } else {
            // Digits as an integer scaled by 10^stellen, rounded half away from zero.
            const int punkt = exponent + 1;         // digits before the point (may be <= 0)
            const int behalten = punkt + stellen;   // digits of ziffern that stay
            QByteArray ganz;                        // all digits of the result, no point
            // No digit stays, but the first one can still round up when it is the very next. 0.006
            // with 2 decimals has behalten 0 and becomes "001", so 0,01; 0.0004 has -1 and gives
            // 0,00.
            if (behalten <= 0) {
                const bool aufrunden = behalten == 0 && ziffern[0] >= '5';
                ganz = QByteArray(std::max(1, stellen + 1) - 1, '0') + (aufrunden ? "1" : "0");
            } else {
                QByteArray basis = behalten <= ziffern.size() ? ziffern.left(behalten)
                                                              : ziffern + QByteArray(behalten - ziffern.size(), '0');
                if (behalten < ziffern.size() && ziffern[behalten] >= '5') {
                    // The carry runs left through nines: 9.996 with 2 decimals keeps "999", which
                    // turns into "000" and gains a leading 1, so 10,00.
                    int i = basis.size() - 1;
                    while (i >= 0 && basis[i] == '9') {
                        basis[i] = '0';
                        --i;
                    }
                    if (i >= 0)
                        basis[i] = basis[i] + 1;
                    else
                        basis.prepend('1');
                }
                ganz = basis;
            }
            // One digit must stand before the decimals: 0.05 with 2 decimals leaves "5", padded to
            // "005".
            if (ganz.size() < stellen + 1)
                ganz.prepend(QByteArray(stellen + 1 - ganz.size(), '0'));
            QByteArray vor = ganz.left(ganz.size() - stellen);
            const QByteArray nach = ganz.right(stellen);
            while (vor.size() > 1 && vor.startsWith('0'))
                vor.remove(0, 1);
            text = QString::fromLatin1(vor);
            if (stellen > 0)
                text += z.dezimalTrenner + QString::fromLatin1(nach);
            // A value such as -0.004 with 2 decimals shows no sign.
            const bool null = ganz.count('0') == ganz.size();
            if (negativ && !null)
                text.prepend(QLatin1Char('-'));
        }
    }
    TextNachPuffer(text.trimmed());
    return 0;
}

// The decimals setting stays changed afterwards and applies to later direct calls of
// DoubleNachPuffer.
QString DoubleNachText(double wert, int nachkommastellen)
{
    bibliothek().nachkommastellen = nachkommastellen;
    DoubleNachPuffer(wert);
    return PufferNachText();
}

QString ZahlGruppiert(double wert, int nachkommastellen)
{
    QString s = QString::number(std::fabs(wert), 'f', nachkommastellen);
    // A value that rounds to zero shows no sign.
    const bool negativ = wert < 0.0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) {
                             return c >= QLatin1Char('1') && c <= QLatin1Char('9');
                         });
    const int punkt = s.indexOf(QLatin1Char('.'));
    QString ganz = punkt < 0 ? s : s.left(punkt);
    const QString rest = punkt < 0 ? QString() : s.mid(punkt + 1);
    // Going from the right keeps the places still to come unshifted: 1234567 gets a separator at
    // 4, then at 1. The separator is used as last set, not derived here.
    for (int i = ganz.size() - 3; i > 0; i -= 3)
        ganz.insert(i, bibliothek().tausenderTrenner);
    QString ergebnis = negativ ? QStringLiteral("-") + ganz : ganz;
    if (!rest.isEmpty())
        ergebnis += bibliothek().dezimalTrenner + rest;
    return ergebnis;
}

QString ZahlAllgemein(double wert)
{
    if (wert == 0.0)
        wert = 0.0; // no "-0"
    QString t = QString::number(wert, 'g', 15);
    t.replace(QLatin1Char('.'), bibliothek().dezimalTrenner);
    return t;
}

// With praezision 4 and stellen 2, 123.456 is first rounded to 123.5 and shown as 123,50, while
// 12346 has five whole digits and becomes 1,235E+04.
QString FestkommaText(double wert, int praezision, int stellen)
{
    if (!std::isfinite(wert))
        return ZahlAllgemein(wert);
    praezision = std::clamp(praezision, 1, 18);
    QString t;
    if (wert != 0.0 && std::floor(std::log10(std::fabs(wert))) + 1 > praezision) {
        t = QString::number(wert, 'E', praezision - 1);
    } else {
        stellen = std::clamp(stellen, 0, 18);
        double r = QString::number(wert, 'g', praezision).toDouble();
        if (std::round(r * std::pow(10.0, stellen)) == 0.0)
            r = 0.0; // no "-0,000"
        t = QString::number(r, 'f', stellen);
    }
    t.replace(QLatin1Char('.'), bibliothek().dezimalTrenner);
    return t;
}

double Runden4(double x) { return rundenK(x, 10000.0, 1.0 / 10000.0); }
double Runden3(double x) { return rundenK(x, 1000.0, 1.0 / 1000.0); }
double Runden2(double x) { return rundenK(x, 100.0, 1.0 / 100.0); }
double Runden1(double x) { return rundenK(x, 10.0, 1.0 / 10.0); }
double Runden0(double x) { return std::floor(x + 0.5); }

// Takes at most 80 bytes, so a longer line arrives in pieces over several calls. An empty line
// gives 0 with an empty buffer, which tells it from the end of the data.
int ZeileLesen(QIODevice &datei)
{
    QByteArray zeile;
    char c;
    while (zeile.size() < 80) {
        if (!datei.isOpen() || datei.read(&c, 1) != 1) {
            // A last line without CR is still delivered; the end comes on the next call.
            if (zeile.isEmpty())
                return -1;
            break;
        }
        if (c == '\r') {
            char lf;
            datei.read(&lf, 1);
            break;
        }
        zeile += c;
    }
    TextNachPuffer(CodePage::vonAnsi(zeile));
    return 0;
}

int ZeileSchreiben(QIODevice &datei)
{
    const QByteArray bytes = CodePage::nachAnsi(PufferNachText()) + "\r\n";
    return schreiben(datei, bytes) ? 0 : -1;
}

// Adds the bytes as unsigned values, since a plain char above 127 may be negative; "AB" adds 131.
// The sum wraps at 2^32 and is not reset here.
void PruefsummeAddieren(const QString &text)
{
    quint32 summe = static_cast<quint32>(bibliothek().csvPruefsumme);
    for (const char b : CodePage::nachAnsi(text))
        summe += static_cast<unsigned char>(b);
    bibliothek().csvPruefsumme = static_cast<qint32>(summe);
}

// A semicolon or line break inside the text would split the record, hence the replacements. The
// checksum leaves out the separator and rises even when the write then fails.
int CsvFeldSchreiben(const QString &text, QIODevice &datei, QChar trenner)
{
    QString feld = text;
    feld.replace(QLatin1Char(';'), QLatin1Char('.'));
    feld.replace(QLatin1Char('\r'), QLatin1Char(' '));
    feld.replace(QLatin1Char('\n'), QLatin1Char(' '));
    TextNachPuffer(feld);
    // The checksum covers the field as it is written, so that a reader that sums the
    // fields of the file finds the same value.
    const QString geschrieben = PufferNachText();
    PruefsummeAddieren(geschrieben);
    QByteArray bytes = CodePage::nachAnsi(geschrieben);
    if (trenner == QLatin1Char('\r'))
        bytes += "\r\n";
    else if (trenner == QLatin1Char(';'))
        bytes += ';';
    return schreiben(datei, bytes) ? 0 : -1;
}

QString AnsiGross(const QString &text)
{
    QString gross = text;
    for (QChar &c : gross) {
        const QChar g = c.toUpper();
        // A "?" is taken to mean that the code page lacks the capital.
        if (g != c && CodePage::zeichenNachAnsi(g) != '?')
            c = g;
    }
    return gross;
}
