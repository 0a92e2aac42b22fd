/*
 * Turns the tracer's text inputs into bounded numbers and normalised cells, decides whether a run
 * may start, and moves the settings to and from a stream. The input helpers convert text, limit it
 * and, where the field shows it again, format it back. StartPruefen works on data collected
 * beforehand and reports just the first failure. CtpSchreiben and CtpLesen must walk the values in
 * the same order, because a value is recognised by its position; CtpLeser tells a file that simply
 * ends early from a damaged one.
 */
#include "tester/curves/kurventracer.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/core/versorgungskarte.h"

#include <QtEndian>

#include <algorithm>

namespace Tracer {

QString ZelleNormalisieren(int elektrode, const QString &text)
{
    // Left empty rather than turned into a number, so that StartPruefen can still find the gap and
    // refuse the run.
    if (text.isEmpty())
        return text;
    double v = TextNachDouble(text);
    switch (elektrode) {
    case Ug1:
        // A grid voltage typed without its sign is taken as negative: 5 becomes -5 with two
        // decimals.
        if (v > 0.0)
            v = -v;
        return v != 0.0 ? FestkommaText(v, 8, 2) : text;
    case Ua:
        return FestkommaText(v, 8, 1);
    case Ug2:
        return v != 0.0 ? FestkommaText(v, 8, 1) : text;
    case Ug3:
        if (v > 0.0)
            v = -v;
        return FestkommaText(v, 8, 2);
    default:
        return v != 0.0 ? FestkommaText(v, 8, 2) : text;
    }
}

namespace {
qint32 ganzzahl(const QString &text)
{
    // The edits go through the shared text buffer and a C integer conversion.
    TextNachPuffer(text);
    return PufferNachInt();
}
} // namespace

int AnzahlKurven(const QString &text, int stromWahl)
{
    int n = ganzzahl(text);
    n = std::clamp(n, 1, kMaxSpalten);
    // Applied after the general clamp: with stromWahl 1 the text "15" gives 10, while "0" has
    // already become 1.
    if (stromWahl == 1 && n > 10)
        n = 10;
    return n;
}

int Verzoegerung(const QString &text)
{
    // Taken as a byte, as the setting is one.
    const int v = static_cast<int>(static_cast<quint32>(ganzzahl(text)) % 256u);
    // The unsigned remainder makes negative input large: -1 wraps to 255 and ends at 15, while 256
    // leaves 0 and ends at 1.
    return std::clamp(v, 1, 15);
}

QString Ug1Ende(const QString &ende, double start)
{
    QString text = ende;
    double e = TextNachDouble(ende);
    if (e > 0.0) {
        text = FestkommaText(0.0, 8, 2);
        e = 0.0;
    }
    // Keeps the sweep at least 1 V long: start -10 with end -12 gives -9. The ceiling of 0 wins
    // over that distance, so start -0.5 with end -0.2 gives 0, not 0.5.
    if (e <= start + 1.0) {
        e = start + 1.0;
        if (e > 0.0)
            e = 0.0;
        text = ZahlAllgemein(e);
    }
    return text;
}

Beschriftungen BeschriftungenAusSchienen(const StringGrid &pinSchiene, int zeile)
{
    Beschriftungen b;
    QString *titel[4] = {&b.ug1, &b.ua, &b.ug2, &b.ug3};
    for (QString *t : titel)
        *t = QStringLiteral("U");
    // Row 0 supplies the pin names and column 0 is no pin, so the search starts at column 1.
    for (int i = 1; i < pinSchiene.colCount(); ++i) {
        const QString schiene = pinSchiene.cell(i, zeile).trimmed();
        QString *t = schiene == QLatin1String("3")   ? &b.ug1
                     : schiene == QLatin1String("2") ? &b.ua
                     : schiene == QLatin1String("4") ? &b.ug2
                     : schiene == QLatin1String("5") ? &b.ug3
                                                     : nullptr;
        if (!t)
            continue;
        // More than the initial "U" means a pin is already there. Columns headed G1 and G2 on the
        // same rail "2" give "Ug1+g2", later closed with "(+)".
        if (t->size() > 1)
            *t += QLatin1Char('+');
        *t += pinSchiene.cell(i, 0).toLower();
    }
    b.ug1 += QStringLiteral("(-)");
    b.ug3 += QStringLiteral("(-)");
    b.ug2 += QStringLiteral("(+)");
    b.ua += QStringLiteral("(+)");
    // Runs after the suffixes are added: a bare "U(-)" has four characters, so a longer caption
    // proves that a pin was found for Ug3. The swap is offered when Ug1 is the single pin G1, for
    // example as "Ug1<->Ug3".
    if (b.ug1.toUpper() == QLatin1String("UG1(-)") && b.ug3.size() > 4) {
        b.tauschZeigen = true;
        b.tauschText = b.ug1 + QStringLiteral("<->") + b.ug3;
        b.tauschText.remove(QStringLiteral("(-)"));
    }
    return b;
}

QString StartPruefen(const Pruefdaten &d)
{
    if (d.systemart == QLatin1String("Triode(double)"))
        return Meldungstext(727);
    if (!d.variabel[0] && !d.variabel[1] && !d.variabel[2])
        return Meldungstext(728);
    const auto zahl = [](const QString &z) { return TextNachDouble(z); };
    for (const QString &z : d.zellen[Ug1]) {
        if (zahl(z) > 0.0)
            return QStringLiteral("Ug1 ") + Meldungstext(731);
        // The offset raises the grid voltage: a cell of -1 V with an offset of 1.5 V reaches +0.5
        // V and is refused, while a sum of exactly 0 passes.
        if (d.acSimulation && zahl(z) + d.acOffset > 0.0)
            return Meldungstext(737) + ZahlAllgemein(d.acOffset) + QStringLiteral("V");
    }
    for (const QString &z : d.zellen[Ua])
        if (zahl(z) < 0.0)
            return QStringLiteral("Ua ") + Meldungstext(732);
    for (const QString &z : d.zellen[Ug2])
        if (zahl(z) < 0.0)
            return QStringLiteral("Ug2 ") + Meldungstext(732);
    for (const QString &z : d.zellen[Ug3])
        if (zahl(z) > 0.0)
            return QStringLiteral("Ug3 ") + Meldungstext(731);
    for (const QString &z : d.zellen[Uh]) {
        // With a nominal 6.3 V, cells up to 9.45 V pass.
        if (zahl(z) > 1.5 * d.uhNenn)
            return Meldungstext(730);
        if (zahl(z) < 0.0)
            return QStringLiteral("Uh ") + Meldungstext(732);
    }
    for (const QStringList &zellen : d.zellen)
        for (const QString &z : zellen)
            if (z.isEmpty())
                return Meldungstext(729);
    // Card maxima are compared for twelve-bit cards alone; with other versions the run passes once
    // the checks above have succeeded.
    if (Versorgungskarte::IstZwoelfBit(d.anodenkarteVersion)) {
        const double grenze[kElektroden] = {d.maxG1, d.maxA, d.maxG2, d.maxG3, d.maxH};
        for (int e = 0; e < kElektroden; ++e)
            for (const QString &z : d.zellen[e]) {
                // The sign checks above leave Ug1 and Ug3 at 0 or below, so they are negated to
                // compare magnitudes: -60 V against a maximum of 50 is refused, and a value equal
                // to the maximum passes.
                const double v = (e == Ug1 || e == Ug3) ? -zahl(z) : zahl(z);
                if (v > grenze[e])
                    return d.titel[e] + QStringLiteral(": ") + z + QStringLiteral("V ") + Meldungstext(210);
            }
    }
    return QString();
}

// ---- The parameter file ----------------------------------------------------------------

namespace {
// Modes stored per electrode: Ug1, Ua and Ug2 three, Ug3 and Uh two (constant, steps).
int modusAnzahl(int e)
{
    return e <= Ug2 ? 3 : 2;
}
// First used slot of modus. Together with modusAnzahl it comes to 3 for each electrode, which is
// why the writer can simply loop up to 3.
int ersterModus(int e)
{
    return e <= Ug2 ? 0 : 1;
}
} // namespace

// The count of 43 is 6 leading values, 7 for each of the first three electrodes, 6 for each of the
// last two, and 4 at the end; a whole grid record counts as one value.
void CtpSchreiben(const CtpParameter &p, QIODevice &d)
{
    for (qint32 s : p.system)
        IntSpeichern(s, d);
    IntSpeichern(p.stromWahl, d);
    TextSpeichern(p.anzahl, d);
    TextSpeichern(p.verzoegerung, d);
    for (int e = 0; e < kElektroden; ++e) {
        const CtpElektrode &el = p.e[e];
        TextSpeichern(el.titel, d);
        for (int m = ersterModus(e); m < 3; ++m)
            IntSpeichern(el.modus[m], d);
        TextSpeichern(el.schritt, d);
        IntSpeichern(el.spalten, d);
        // The grid record without the heading row: first column, count, first row, row
        // count, then row 1 of each column.
        IntSpeichern(0, d);
        // The count follows werte, not spalten. CtpLesen accepts 1 to 20 here, so each electrode
        // needs at least one value for the file to be readable again.
        IntSpeichern(static_cast<qint32>(el.werte.size()), d);
        IntSpeichern(1, d);
        IntSpeichern(2, d);
        for (const QString &w : el.werte)
            TextSpeichern(w, d);
    }
    IntSpeichern(p.pentodeMinus, d);
    IntSpeichern(p.tausch, d);
    TextSpeichern(p.uaAb, d);
    TextSpeichern(p.ug2Ab, d);
}

namespace {
// Reads value after value; a file that ends between two values is short, any other
// failed read is damage.
class CtpLeser {
public:
    CtpLeser(QIODevice &d, QString &fehler) : d(d), fehler(fehler) {}
    // False at the end of the file (short) or on damage (fehler set).
    bool ganz(qint32 &wert)
    {
        if (!beginnen())
            return false;
        wert = IntLaden(d);
        return gelesen();
    }
    bool text(QString &wert)
    {
        if (!beginnen())
            return false;
        // An empty text is a record of length 0, which TextLaden takes for a bad one.
        const QByteArray kopf = d.peek(5);
        // Peeking leaves the stream untouched, so any other record still reaches TextLaden from
        // its first byte. The header is the tag and a four-byte length.
        if (kopf.size() == 5 && kopf.at(0) == 'S' && qFromLittleEndian<qint32>(kopf.constData() + 1) == 0) {
            d.skip(5);
            wert.clear();
            ++m_nummer;
            return true;
        }
        wert = TextLaden(d);
        return gelesen();
    }
    // A value that must follow (inside a grid record): its absence is damage.
    bool weiter(qint32 &wert)
    {
        if (d.atEnd())
            return kaputt(QStringLiteral("Gitterdatensatz unvollständig"));
        return ganz(wert);
    }
    bool weiter(QString &wert)
    {
        if (d.atEnd())
            return kaputt(QStringLiteral("Gitterdatensatz unvollständig"));
        return text(wert);
    }
    bool kaputt(const QString &grund)
    {
        // The first reason is kept. The result is false in either case, so callers can return this
        // call directly.
        if (fehler.isEmpty())
            fehler = grund;
        return false;
    }
    // Asked after a read has failed: true means the file merely ended, false means damage was
    // recorded.
    bool ende() const { return fehler.isEmpty(); }

private:
    bool beginnen() { return !d.atEnd(); }
    bool gelesen()
    {
        // The status belongs to the load just made, so no other load may come between. The number
        // in the message counts single records, including those inside a grid, and therefore runs
        // ahead of CtpParameter::werte.
        if (Lesestatus() == -1)
            return kaputt(QStringLiteral("Datensatz ") + QString::number(m_nummer + 1) + QStringLiteral(" nicht lesbar"));
        ++m_nummer;
        return true;
    }
    QIODevice &d;
    QString &fehler;
    int m_nummer = 0;
};
} // namespace

// Fills p as it goes, so after a false result p holds a partial mixture and must not be applied.
bool CtpLesen(QIODevice &d, CtpParameter &p, QString &fehler)
{
    fehler.clear();
    // What the readers give for values the file does not hold.
    p = CtpParameter{};
    p.system[0] = 0;
    p.anzahl.clear();
    p.verzoegerung.clear();
    p.werte = 0;
    CtpLeser l(d, fehler);
    const auto fertig = [&] { return l.ende(); };
    for (qint32 &s : p.system) {
        if (!l.ganz(s))
            return fertig();
        ++p.werte;
    }
    if (!l.ganz(p.stromWahl))
        return fertig();
    ++p.werte;
    if (!l.text(p.anzahl))
        return fertig();
    ++p.werte;
    if (!l.text(p.verzoegerung))
        return fertig();
    ++p.werte;
    for (int e = 0; e < kElektroden; ++e) {
        CtpElektrode &el = p.e[e];
        if (!l.text(el.titel))
            return fertig();
        ++p.werte;
        for (int m = ersterModus(e); m < ersterModus(e) + modusAnzahl(e); ++m) {
            if (!l.ganz(el.modus[m]))
                return fertig();
            ++p.werte;
        }
        if (!l.text(el.schritt))
            return fertig();
        ++p.werte;
        qint32 spalten = 0;
        if (!l.ganz(spalten))
            return fertig();
        if (spalten < 1 || spalten > kMaxSpalten)
            return l.kaputt(QStringLiteral("Spaltenzahl ") + QString::number(spalten));
        el.spalten = spalten;
        ++p.werte;
        qint32 kopf[4] = {};
        // The file may still end properly before a grid record; once its first number is read, the
        // rest must follow, hence weiter from here on.
        if (!l.ganz(kopf[0]))
            return fertig();
        for (int k = 1; k < 4; ++k)
            if (!l.weiter(kopf[k]))
                return false;
        if (kopf[0] != 0 || kopf[2] != 1 || kopf[3] != 2)
            return l.kaputt(QStringLiteral("Gitterdatensatz mit erster Spalte ") + QString::number(kopf[0])
                            + QStringLiteral(", erster Zeile ") + QString::number(kopf[2]) + QStringLiteral(", Zeilen ")
                            + QString::number(kopf[3]));
        // Bounds the loop below. This count is not compared with spalten, so the two may differ.
        if (kopf[1] < 1 || kopf[1] > kMaxSpalten)
            return l.kaputt(QStringLiteral("Spaltenzahl ") + QString::number(kopf[1]));
        for (int c = 0; c < kopf[1]; ++c) {
            QString w;
            if (!l.weiter(w))
                return false;
            el.werte.append(w);
        }
        // Set only after the last cell, so a file ending before the grid leaves it false even
        // though spalten is already filled.
        el.gelesen = true;
        ++p.werte;
    }
    for (qint32 *v : {&p.pentodeMinus, &p.tausch}) {
        if (!l.ganz(*v))
            return fertig();
        ++p.werte;
    }
    for (QString *t : {&p.uaAb, &p.ug2Ab}) {
        // Read into a local first, so an unreadable record does not overwrite the default "0".
        QString w;
        if (!l.text(w))
            return fertig();
        *t = w;
        ++p.werte;
    }
    return true;
}

} // namespace Tracer
