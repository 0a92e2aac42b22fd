/*
 * Keeps the matching table, one row for each measurement, and fills, ranks, saves and reloads it.
 * Row 1 holds the voltages, and the last row stays empty: MessungEintragen fills it and appends a
 * fresh one, which is why the count and the sort leave it out. TabelleLeeren and ReferenzLeeren
 * give the grids the shape the other functions build on. AutoMatch takes its window of points from
 * the first data row and ranks the measurements by it. DateiLesen expects exactly the order that
 * DateiSchreiben wrote.
 */
#include "tester/curves/easymatch.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/codepage.h"

#include <QDir>
#include <QIODevice>
#include <QtEndian>

namespace EasyMatch {

namespace {

const QString kKlickZelle = QStringLiteral("<-");
const QString kLeererPunkt = QStringLiteral("-99");

// A point of a row that counts: not the empty value and a current above 0.
bool gueltig(const QString &strom)
{
    return strom != kLeererPunkt && TextNachDouble(strom) > 0.0;
}

} // namespace

QString Kurvenwahl::zeile() const
{
    return beschriftung[1] + QStringLiteral(" | ") + beschriftung[2] + QStringLiteral(" | ") + beschriftung[3];
}

void TabelleLeeren(StringGrid &tabelle)
{
    tabelle.setColCount(kSpalten);
    tabelle.setRowCount(kLeereTabelleZeilen);
    for (int c = 0; c < kSpalten; ++c) {
        tabelle.setCell(c, 1, QString());
        tabelle.setCell(c, 2, c < 3 ? kKlickZelle : QString());
    }
    tabelle.setCell(4, 1, kLeereBeschriftung);
}

void ReferenzLeeren(StringGrid &referenz)
{
    referenz.setColCount(kReferenzSpalten);
    referenz.setRowCount(kReferenzZeilen);
    for (int c = 0; c < kReferenzSpalten; ++c)
        for (int r = 1; r < kReferenzZeilen; ++r)
            referenz.setCell(c, r, QString());
}

int Messungen(const StringGrid &tabelle)
{
    // The rows of a cleared table are taken off, its empty last row included, so such a table
    // counts 0; the lower bound covers a grid not yet shaped.
    return std::max(0, tabelle.rowCount() - kLeereTabelleZeilen);
}

void ReferenzKopieren(const StringGrid &roehrenDaten, StringGrid &referenz, bool g1Kurven)
{
    const int erste = parameterZeile(g1Kurven);
    for (int i = 0; i < kParameter; ++i)
        for (int c = 0; c < kReferenzSpalten; ++c)
            referenz.setCell(c, 1 + i, roehrenDaten.cell(c, erste + i));
}

bool ReferenzPasst(const StringGrid &roehrenDaten, const StringGrid &referenz, bool g1Kurven)
{
    const int erste = parameterZeile(g1Kurven);
    // Column 0 is copied by ReferenzKopieren but not compared, so only the values of systems 1 to
    // 3 decide.
    for (int s = 1; s <= 3; ++s)
        for (int i = 0; i < kParameter; ++i)
            if (roehrenDaten.cell(s, erste + i) != referenz.cell(s, 1 + i))
                return false;
    return true;
}

Kurvenwahl KurvenWaehlen(const StringGrid &roehrenDaten, bool g1Kurven)
{
    Kurvenwahl w;
    for (int s = 1; s <= 3; ++s) {
        if (g1Kurven) {
            w.art[s] = Kurven::kG1;
            w.beschriftung[s] = QStringLiteral("Ug1");
        } else if (roehrenDaten.cell(s, 51) == QLatin1String("UA/IA")) {
            w.art[s] = Kurven::kA;
            w.beschriftung[s] = QStringLiteral("Ua");
        } else {
            w.art[s] = Kurven::kG2;
            w.beschriftung[s] = QStringLiteral("UG2");
        }
        // A system without a curve of this mode (an unused system) is marked, its kind kept.
        if (roehrenDaten.cell(s, parameterZeile(g1Kurven)).isEmpty())
            w.beschriftung[s] = QStringLiteral("-");
    }
    return w;
}

QString MessungsName(const QString &roehre, const QString &id)
{
    QString name = roehre + QStringLiteral(" #") + id;
    return name.remove(QStringLiteral("Triode(double)"));
}

void MessungEintragen(StringGrid &tabelle, const Kurvensatz &kurven, const Kurvenwahl &wahl, const QString &name)
{
    const int zeilen = tabelle.rowCount();
    const bool leer = zeilen <= kLeereTabelleZeilen;
    // The empty last row becomes the new entry. With five rows it is row 4, numbered 3, and the
    // table grows to six at the end.
    const int z = zeilen - 1;
    tabelle.setCell(4, 1, wahl.zeile());
    for (int c = 0; c < 3; ++c)
        tabelle.setCell(c, z, kKlickZelle);
    tabelle.setCell(3, z, QString::number(zeilen - 2));
    tabelle.setCell(4, z, name);
    for (int s = 1; s <= 3; ++s) {
        const int erste = blockSpalte(s);
        for (int i = 0; i < Kurven::kPunkte; ++i) {
            const int n = Kurven::index(wahl.art[s], s, 1, i);
            tabelle.setCell(erste + i, z, ZahlAllgemein(kurven.ia[n]));
            // The voltages come from the first measurement; later ones only fill a column that
            // still shows 0, so the other columns keep the first set even if a later measurement
            // has different voltages.
            if (leer || tabelle.cell(erste + i, 1) == QLatin1String("0"))
                tabelle.setCell(erste + i, 1, ZahlAllgemein(kurven.u[n]));
        }
    }
    tabelle.setRowCount(zeilen + 1);
}

QList<QPointF> ZeilenKurve(const StringGrid &tabelle, int zeile, int system, QPointF (*kopie)[Kurven::kPunkte])
{
    QList<QPointF> punkte;
    const int erste = blockSpalte(system);
    for (int i = 0; i < Kurven::kPunkte; ++i) {
        const QString strom = tabelle.cell(erste + i, zeile);
        const QPointF p(TextNachDouble(tabelle.cell(erste + i, 1)), TextNachDouble(strom));
        // Points without a current above 0 stay out of the list, while kopie receives every point,
        // so that its index i still matches the table column.
        if (gueltig(strom))
            punkte.append(p);
        if (kopie)
            (*kopie)[i] = p;
    }
    return punkte;
}

AutoMatchErgebnis AutoMatch(StringGrid &tabelle)
{
    AutoMatchErgebnis e;
    // The first data row sets the window for all rows, using system 1 only. The sort below may
    // move another measurement there, so a second call can work with a different window.
    const int referenz = kErsteDatenzeile;
    const int erste = blockSpalte(1);
    int a = -1, b = -1;
    for (int i = 0; i < Kurven::kPunkte && a < 0; ++i)
        if (gueltig(tabelle.cell(erste + i, referenz)))
            a = i;
    for (int i = Kurven::kPunkte - 1; i >= 4 && b < 0; --i)
        if (gueltig(tabelle.cell(erste + i, referenz)))
            b = i;
    if (a < 0 || b < 0) {
        e.meldung = 989;
        return e;
    }
    // Three points are cut at each end and at least six must remain: valid points from 2 to 30
    // give 5 to 27, while a = 0 needs b of 11 or more. Both error returns leave the table
    // unchanged.
    e.start = a + 3;
    e.ende = b - 3;
    if (e.ende < e.start + 5) {
        e.meldung = 990;
        return e;
    }
    // Only the measurements: the empty last row stays where the next one is written.
    const int letzte = tabelle.rowCount() - 2;
    for (int r = kErsteDatenzeile; r <= letzte; ++r) {
        double summe = 0.0;
        for (int i = e.start; i <= e.ende; ++i) {
            const QString strom = tabelle.cell(erste + i, r);
            if (gueltig(strom))
                summe += TextNachDouble(strom);
        }
        const double zehntel = summe * 0.1;
        tabelle.setCell(5, r, ZahlAllgemein(zehntel));
        // Column 6 is the last current of the window times the whole sum, as the factor 10 undoes
        // the tenth: a sum of 200 and a last current of 15 give 20 in column 5 and 3000 in column
        // 6.
        tabelle.setCell(6, r, ZahlAllgemein(TextNachDouble(tabelle.cell(erste + e.ende, r)) * 10.0 * zehntel));
    }
    // Descending: ascending by the negated figure keeps equal figures in their order.
    GridSortieren(tabelle, 6, GridSortArt::Zahl, kErsteDatenzeile, letzte,
                  [](const QString &t) { return -TextNachDouble(t); });
    return e;
}

QStringList MessdateienMitPraefix(const QString &ordner, const QString &bezeichnung)
{
    QStringList treffer;
    // An empty name would leave a pattern that fits any .rmd file, and a name with a separator
    // cannot fit a bare file name, so both return an empty list.
    if (bezeichnung.isEmpty() || bezeichnung.contains(QLatin1Char('/')) || bezeichnung.contains(QLatin1Char('\\')))
        return treffer;
    const QString muster = bezeichnung + QStringLiteral("*.rmd");
    const QDir d(ordner);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (PlatzhalterVergleich(muster, name, 0) == 0)
            treffer.append(name);
    return treffer;
}

void DateiSchreiben(QIODevice &datei, const StringGrid &referenz, const StringGrid &tabelle, bool g1Kurven,
                    bool ausgangsKurven)
{
    // The reference comes first, then the table with its empty last row, each as row count, column
    // count and the cells column by column. The reader repeats these steps, so a change here needs
    // the same change there.
    for (const StringGrid *g : {&referenz, &tabelle}) {
        IntSpeichern(g->rowCount(), datei);
        IntSpeichern(g->colCount(), datei);
        for (int c = 0; c < g->colCount(); ++c)
            for (int r = 1; r < g->rowCount(); ++r)
                TextSpeichern(g->cell(c, r), datei);
    }
    BoolSpeichern(g1Kurven ? 1 : 0, datei);
    BoolSpeichern(ausgangsKurven ? 1 : 0, datei);
}

namespace {

// Smallest record: a type byte and a 4-byte length.
constexpr qint64 kKopf = 5;

class Leser {
public:
    explicit Leser(QIODevice &d) : m_d(d) {}
    QString grund;

    qint64 rest() const { return m_d.size() - m_d.pos(); }

    bool ganzzahl(qint32 &wert, const char *was)
    {
        wert = IntLaden(m_d);
        // A failed read is told from a valid number by Lesestatus, asked right after the load.
        if (Lesestatus() != 0)
            return fehler(QStringLiteral("%1 nicht lesbar").arg(QLatin1String(was)));
        return true;
    }

    bool text(QString &wert)
    {
        char kopf[kKopf];
        if (m_d.read(kopf, kKopf) != kKopf)
            return fehler(QStringLiteral("Datei endet in den Zellen"));
        // A cell is the byte S, a little-endian length and the text: "5.2" takes 5 + 3 = 8 bytes.
        // The length is checked against the limit and the rest of the file before the read, so a
        // damaged one does not request a huge buffer.
        const qint32 laenge = qFromLittleEndian<qint32>(kopf + 1);
        if (kopf[0] != 'S' || laenge < 0 || laenge > kTextLaengeGrenze)
            return fehler(QStringLiteral("Zelle beschädigt"));
        if (laenge > rest())
            return fehler(QStringLiteral("Datei endet in den Zellen"));
        QByteArray bytes = m_d.read(laenge);
        if (bytes.size() != laenge)
            return fehler(QStringLiteral("Datei endet in den Zellen"));
        bytes.replace('\0', QByteArray());
        wert = CodePage::vonAnsi(bytes);
        return true;
    }

    // The cells of one grid (row 0 is not stored) after its counts were checked.
    bool zellen(StringGrid &g, qint32 zeilen, qint32 spalten)
    {
        // Every cell is at least a record head: counts the rest of the file cannot hold are
        // refused before anything is made of them.
        if (qint64(spalten) * (zeilen - 1) * kKopf > rest())
            return fehler(QStringLiteral("mehr Zellen angegeben als die Datei enthält"));
        g.setColCount(spalten);
        g.setRowCount(zeilen);
        QString t;
        for (int c = 0; c < spalten; ++c)
            for (int r = 1; r < zeilen; ++r) {
                if (!text(t))
                    return false;
                g.setCell(c, r, t);
            }
        return true;
    }

    bool fehler(const QString &text)
    {
        grund = text;
        return false;
    }

private:
    QIODevice &m_d;
};

bool lesen(Leser &l, StringGrid &referenz, StringGrid &tabelle, bool &g1Kurven, bool &ausgangsKurven)
{
    qint32 zeilen = 0, spalten = 0;
    if (!l.ganzzahl(zeilen, "Zeilenzahl der Referenz") || !l.ganzzahl(spalten, "Spaltenzahl der Referenz"))
        return false;
    if (zeilen != kReferenzZeilen || spalten != kReferenzSpalten)
        return l.fehler(QStringLiteral("Referenz hat %1 x %2 statt 4 x 16 Zellen").arg(spalten).arg(zeilen));
    if (!l.zellen(referenz, zeilen, spalten))
        return false;
    if (!l.ganzzahl(zeilen, "Zeilenzahl der Tabelle") || !l.ganzzahl(spalten, "Spaltenzahl der Tabelle"))
        return false;
    // The column count is fixed, but the rows vary with the measurements; fewer than a cleared
    // table has would leave no empty last row to write into.
    if (spalten != kSpalten || zeilen < kLeereTabelleZeilen)
        return l.fehler(QStringLiteral("Tabelle hat %1 Spalten und %2 Zeilen").arg(spalten).arg(zeilen));
    if (!l.zellen(tabelle, zeilen, spalten))
        return false;
    qint32 g1 = 0, ausgang = 0;
    if (!l.ganzzahl(g1, "Kennlinienart") || !l.ganzzahl(ausgang, "Kennlinienart"))
        return false;
    g1Kurven = g1 != 0;
    ausgangsKurven = ausgang != 0;
    return true;
}

} // namespace

bool DateiLesen(QIODevice &datei, StringGrid &referenz, StringGrid &tabelle, bool &g1Kurven, bool &ausgangsKurven,
                QString *grund)
{
    Leser l(datei);
    bool g1 = true, ausgang = false;
    if (lesen(l, referenz, tabelle, g1, ausgang)) {
        g1Kurven = g1;
        ausgangsKurven = ausgang;
        return true;
    }
    // The caller's grids are filled directly while reading, so a file that breaks off midway
    // leaves them half filled; both are reset to empty. The two flags went through locals and keep
    // the caller's values.
    ReferenzLeeren(referenz);
    TabelleLeeren(tabelle);
    if (grund)
        *grund = l.grund;
    return false;
}

} // namespace EasyMatch
