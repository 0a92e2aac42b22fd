/*
 * Moves one tube record between the table open in engine instance 1 and a RoehrenDatensatz. The
 * form lookup by position steers both directions: reading uses it to choose which of the three
 * arrays takes a value, and text() uses it to turn that value back into the string handed to the
 * engine for writing. A table with fewer than 122 fields is accepted both ways.
 */
#include "common/roehrendatensatz.h"

#include "common/dbase.h"
#include "common/texthilfen.h"
#include "common/zustand.h"

#include <QLocale>

namespace {

using A = RoehrenFeldArt;

// The tests run upward and return at once, so an upper bound covers just what the lines before it
// left over: 42 fails the tests up to 39 and lands in pos <= 43, one decimal. Reordering lines
// would change the kind of other positions.
RoehrenFeldForm formBerechnen(int pos)
{
    auto zahl = [](int d) { return RoehrenFeldForm{A::Zahl, d}; };
    const RoehrenFeldForm text{A::Text, 0};
    const RoehrenFeldForm ganz{A::Ganz, 0};
    if (pos == 1) return zahl(2);
    if (pos == 2) return zahl(3);
    if (pos <= 38 || pos == 40) return text;
    if (pos == 39) return ganz;
    if (pos <= 43) return zahl(1);
    if (pos <= 46) return zahl(3);
    if (pos <= 49) return ganz;
    if (pos <= 52) return zahl(3);
    if (pos <= 55) return zahl(1);
    if (pos <= 58) return zahl(3);
    if (pos <= 61) return zahl(1);
    if (pos <= 64) return zahl(3);
    if (pos <= 67) return zahl(2);
    if (pos <= 70) return zahl(1);
    if (pos == 71) return text;
    if (pos <= 77) return zahl(1);
    if (pos == 78) return text;
    if (pos <= 81) return zahl(3);
    if (pos <= 84) return zahl(1);
    if (pos <= 87) return zahl(2);
    if (pos <= 90) return zahl(1);
    if (pos == 91) return ganz;
    if (pos <= 94) return zahl(1);
    if (pos <= 97) return text;
    if (pos == 98) return zahl(3);
    if (pos == 99) return zahl(2);
    if (pos <= 103) return zahl(1);
    if (pos <= 106) return text;
    if (pos == 107) return zahl(1);
    if (pos <= 109) return text;
    if (pos == 110) return zahl(1);
    if (pos <= 112) return text;
    if (pos <= 115) return zahl(-1);
    if (pos <= 119) return zahl(1);
    return text;
}

// QString::number writes a dot in any locale, so it is swapped for the configured separator: with
// a comma, 12.5 becomes 12,5.
QString allgemein(double wert)
{
    QString t = QString::number(wert, 'g', 15);
    t.replace(QLatin1Char('.'), bibliothek().dezimalTrenner);
    return t;
}

} // namespace

RoehrenFeldForm RoehrenFeldFormVon(int pos)
{
    // A position out of range gets the default form, text with 0 decimals, and no error.
    if (pos < 0 || pos >= kRoehrenFelder)
        return {};
    return formBerechnen(pos);
}

QString RoehrenDatensatz::text(int pos) const
{
    const RoehrenFeldForm f = RoehrenFeldFormVon(pos);
    switch (f.art) {
    case A::Text:
        return texte[pos];
    case A::Ganz:
        return QString::number(ganze[pos]);
    case A::Zahl:
        return f.dezimalen < 0 ? allgemein(zahlen[pos]) : DoubleNachText(zahlen[pos], f.dezimalen);
    }
    return {};
}

void DatensatzLeeren(RoehrenDatensatz &d)
{
    d = RoehrenDatensatz{};
    d.texte[RoehrenFeld::Datenerfas] = bibliothek().datenerfasser;
    d.texte[RoehrenFeld::Regelung] = QStringLiteral("Spannung");
    d.texte[RoehrenFeld::DatenGeaendert] = QStringLiteral("ja");
}

int DatensatzLesen(RoehrenDatensatz &d, quint32 n)
{
    const int rc = dbase_read(n);
    // Other codes return before d is touched, so it keeps its old values.
    if (rc != 1 && rc != -3)
        return rc;
    for (int i = 0; i < kRoehrenFelder; ++i) {
        const RoehrenFeldForm f = RoehrenFeldFormVon(i);
        // A deleted record is blank: its fields read as empty texts, so numbers become 0.
        const QString t = i < dbase().inst1.anzahlFelder ? dbase_feldtext(i) : QString();
        // All three arrays are reset first, so a reused d carries nothing over from the previous
        // record.
        d.texte[i].clear();
        d.zahlen[i] = 0.0;
        d.ganze[i] = 0;
        if (i == RoehrenFeld::Unbenutzt)
            continue; // never read
        switch (f.art) {
        case A::Text:
            d.texte[i] = t;
            break;
        case A::Zahl:
            // The conversion takes no argument, so the text must be in the buffer before it is
            // called.
            TextNachPuffer(t);
            d.zahlen[i] = PufferNachDouble();
            break;
        case A::Ganz:
            TextNachPuffer(t);
            d.ganze[i] = PufferNachInt();
            break;
        }
    }
    return rc;
}

int DatensatzSchreiben(const RoehrenDatensatz &d, quint32 n)
{
    const int felder = std::min(kRoehrenFelder, dbase().inst1.anzahlFelder);
    for (int i = 0; i < felder; ++i) {
        if (i == RoehrenFeld::Unbenutzt) {
            // The position skipped on reading is written as a constant, whatever d holds there.
            dbase_trText(i, QStringLiteral("0"));
            continue;
        }
        dbase_trText(i, d.text(i));
    }
    return dbase_write(n);
}
