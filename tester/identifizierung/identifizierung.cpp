/*
 * Narrows a grid of candidate tubes against the tube table and drives the tester to find joined
 * pins and the heater connections of an unknown tube. Vorselektion fills the grid with names and
 * record numbers; later exclusions go through Ausschliessen, which reads a candidate's record,
 * asks a predicate and blanks the rows that do not fit. Durchgangstest marks conducting pin pairs
 * and builds connection groups; its grid then tells HeizpinsSuchen which pairs to measure, and
 * HeizpinsBenennen turns the measured cells into F1, F2 and FM for PasstZuHeizpins. Field texts
 * come from the record last read in engine instance 1, so a read must come directly before the
 * fields are used. The measuring functions share the connection state, send switching commands,
 * wait, and then read the values found there.
 */
#include "tester/identifizierung/identifizierung.h"
#include "tester/core/laufabbruch.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"


#include <cmath>

namespace Identifizierung {

namespace {

// Works on the record last read. A scan such as satzMitNamen moves that position, so values still
// needed from the earlier record must be fetched before it.
QString feld(int n)
{
    return dbase_feldtext(n).trimmed();
}

// Calling an empty std::function would throw, so this check lets a caller leave status, message
// and error hooks unset.
void rufen(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

// Reads the table scan's record n; false for a record that cannot be read or is deleted.
bool satzLesen(quint32 n)
{
    return dbase_read(n) == 1;
}

// The first live record whose designation equals name exactly; -1 when there is none.
qint64 satzMitNamen(const QString &name, NachrichtenPumpe *pumpe)
{
    // On a hit the engine stays on the found record and the caller goes on reading its fields with
    // feld; after -1 the position has no meaning for the caller.
    const quint32 anzahl = dbase().inst1.anzahl;
    for (quint32 n = 0; n < anzahl; ++n) {
        if (pumpe)
            pumpe->pumpen();
        if (satzLesen(n) && feld(RoehrenFeld::Roehrenname) == name)
            return n;
    }
    return -1;
}

// Appends a row for the record just read (number n): designation, number, dimensions and
// heater data; returns its row.
int zeileAnhaengen(StringGrid &auswahl, quint32 n)
{
    // The last row is reused while it holds neither name nor record number. After
    // AuswahlLeeren(auswahl, 1) the first record therefore lands in row 0, and the second makes
    // the grid two rows long and lands in row 1.
    int zeile = auswahl.rowCount() - 1;
    if (!auswahl.cell(kName, zeile).isEmpty() || !auswahl.cell(kSatz, zeile).isEmpty()) {
        auswahl.setRowCount(auswahl.rowCount() + 1);
        zeile = auswahl.rowCount() - 1;
    }
    auswahl.setCell(kName, zeile, feld(RoehrenFeld::Roehrenname));
    auswahl.setCell(kSatz, zeile, QString::number(n));
    auswahl.setCell(kHoehe, zeile, feld(RoehrenFeld::Hoehe));
    auswahl.setCell(kDurchmesser, zeile, feld(RoehrenFeld::Durchmesser));
    auswahl.setCell(kGewicht, zeile, feld(118));
    auswahl.setCell(kHeizspannung, zeile, feld(RoehrenFeld::Heizung_vo));
    auswahl.setCell(kHeizstrom, zeile, feld(RoehrenFeld::Heizung_a));
    return zeile;
}

// Blanks the row but leaves it in the grid, so loops over row indices stay valid while they
// exclude. RoehrenauswahlAufraeumen removes the gaps afterwards.
void ausschliessen(StringGrid &auswahl, int zeile)
{
    for (int c = kName; c <= kVerweis; ++c)
        auswahl.setCell(c, zeile, QString());
}

bool obenanschlussDesSatzes(const Vorgaben &v)
{
    return ObenanschlussPasst(v.obenanschluss, v.stifte, feld(13), feld(23), feld(33));
}

} // namespace

QString RoehrentabelleDatei()
{
    return QStringLiteral("Valdrix.dbf");
}

// A negative stellen selects the general format, otherwise the text gets that many decimals. The
// library's separator is then turned into a comma, so 3.5 appears in the cells as 3,5 whatever
// that separator is set to.
QString AssistentZahl(double wert, int stellen)
{
    QString t = stellen < 0 ? ZahlAllgemein(wert) : DoubleNachText(wert, stellen);
    const QChar trenner = bibliothek().dezimalTrenner;
    if (trenner != QLatin1Char(','))
        t.replace(trenner, QLatin1Char(','));
    return t;
}

// The entry parser is tried first because it reports failure; text it refuses goes to
// TextNachDouble. A caller that has to tell a wrong entry from a number must use EingabeNachDouble
// itself, as HeizpinsSuchen does.
double AssistentWert(const QString &text)
{
    double wert = 0.0;
    if (EingabeNachDouble(text, wert))
        return wert;
    return TextNachDouble(text);
}

// Sorts by name and cuts the grid behind the last named row. The returned count is that row's
// index plus one, so it relies on the sort leaving blank rows behind the named ones.
int RoehrenauswahlAufraeumen(StringGrid &auswahl)
{
    if (auswahl.rowCount() < 1)
        auswahl.setRowCount(1);
    GridSortieren(auswahl, kName, GridSortArt::Alphabetisch, 0, auswahl.rowCount() - 1);
    int letzte = -1;
    for (int r = 0; r < auswahl.rowCount(); ++r)
        if (!auswahl.cell(kName, r).isEmpty())
            letzte = r;
    // The grid keeps one blank row even without candidates, while the return value is then 0.
    // zeileAnhaengen relies on this row when it looks at the last one.
    auswahl.setRowCount(std::max(1, letzte + 1));
    return letzte + 1;
}

void AuswahlLeeren(StringGrid &auswahl, int zeilen)
{
    for (int r = 0; r < auswahl.rowCount(); ++r)
        for (int c = 0; c < auswahl.colCount(); ++c)
            auswahl.setCell(c, r, QString());
    auswahl.setRowCount(zeilen);
}

// The target is cleared before the copy, so source and target must be different grids. The target
// is widened if needed but not narrowed; its surplus columns end up blank.
void AuswahlKopieren(const StringGrid &quelle, StringGrid &ziel)
{
    AuswahlLeeren(ziel, quelle.rowCount());
    if (ziel.colCount() < quelle.colCount())
        ziel.setColCount(quelle.colCount());
    for (int r = 0; r < quelle.rowCount(); ++r)
        for (int c = 0; c < quelle.colCount(); ++c)
            ziel.setCell(c, r, quelle.cell(c, r));
}

// An entry in one of the three texts is enough to count as a top connection. With "nein/no" and 9
// pins, an entry in sb10 rejects the record; with 10 pins the same record passes, because the
// choice is then not applied. Other choices let every record through.
bool ObenanschlussPasst(const QString &wahl, int stifte, const QString &sa10, const QString &sb10, const QString &sc10)
{
    const bool keiner = sa10.isEmpty() && sb10.isEmpty() && sc10.isEmpty();
    if (wahl == QStringLiteral("ja/yes"))
        return !keiner;
    if (wahl == QStringLiteral("nein/no") && stifte < 10)
        return keiner;
    return true;
}

// Works in two ways: with a label it collects matching names, follows their comparison tubes and
// checks the socket last; without one it tests the socket and top connection of the whole table
// directly. If the table cannot be opened, tabelleOffen keeps its initial value and the grid is
// already cleared.
VorselektionErgebnis Vorselektion(StringGrid &auswahl, const Vorgaben &v, const std::function<void(int)> &zaehler,
                                  const std::function<void(const QString &)> &status,
                                  const std::function<void(bool)> &warten)
{
    VorselektionErgebnis e;
    rufen(status, Meldungstext(385));
    AuswahlLeeren(auswahl, 1);
    if (dbase_open(RoehrentabelleDatei()) != 1)
        return e;
    e.tabelleOffen = true;
    const quint32 anzahl = dbase().inst1.anzahl;
    NachrichtenPumpe pumpe;
    const auto bereitZeigen = [&](bool an) {
        if (warten)
            warten(an);
    };
    if (!v.beschriftung.isEmpty()) {
        // The appended asterisk makes the label a prefix pattern: an entry of EL8 also matches
        // EL84.
        const QString muster = v.beschriftung + QLatin1Char('*');
        for (quint32 n = 0; n < anzahl; ++n) {
            if (zaehler)
                zaehler(int(n));
            if (!satzLesen(n) || PlatzhalterVergleich(muster, feld(RoehrenFeld::Roehrenname), 0) != 0)
                continue;
            const int zeile = zeileAnhaengen(auswahl, n);
            pumpe.pumpen();
            // Follow the comparison tubes: the row shows the last record of the chain.
            int schritte = 0;
            QString vergleich = feld(RoehrenFeld::Siehevergl);
            while (!vergleich.isEmpty()) {
                // The step limit ends chains that refer back to themselves, such as A to B and B
                // to A, which would otherwise loop forever. Reaching it ends the whole
                // preselection: the rows gathered so far are returned before duplicates are
                // removed and sockets are compared.
                if (++schritte > kVergleichsTiefe) {
                    e.zuVerschachtelt = true;
                    dbase_close();
                    e.anzahl = RoehrenauswahlAufraeumen(auswahl);
                    return e;
                }
                // Must be stored before satzMitNamen, whose scan replaces the current record. For
                // a chain A, B, C the row ends with C as name and B in this column.
                auswahl.setCell(kVerweis, zeile, feld(RoehrenFeld::Roehrenname));
                const qint64 gefunden = satzMitNamen(vergleich, &pumpe);
                if (gefunden < 0) {
                    // The chain ends at the last record found; column 2 names the tube
                    // whose comparison tube is missing.
                    e.fehlendeVergleiche.append(auswahl.cell(kVerweis, zeile));
                    break;
                }
                // satzMitNamen has left the engine on the found record, so name and next reference
                // both come from it. The outer loop is not disturbed, since it reads its own
                // record n afresh.
                auswahl.setCell(kName, zeile, feld(RoehrenFeld::Roehrenname));
                auswahl.setCell(kSatz, zeile, QString::number(gefunden));
                vergleich = feld(RoehrenFeld::Siehevergl);
            }
        }
        bereitZeigen(true);
        // Sorting brings equal names together, so comparing with the previous name finds the
        // duplicates that arise when several labels lead to the same comparison tube. The first
        // row of such a run is kept.
        GridSortieren(auswahl, kName, GridSortArt::Alphabetisch, 0, auswahl.rowCount() - 1);
        QString vorige;
        for (int r = 0; r < auswahl.rowCount(); ++r) {
            const QString name = auswahl.cell(kName, r);
            if (name.isEmpty())
                continue;
            if (name == vorige)
                ausschliessen(auswahl, r);
            else
                vorige = name;
        }
        RoehrenauswahlAufraeumen(auswahl);
        bereitZeigen(false);
        rufen(status, Meldungstext(386));
        for (int r = 0; r < auswahl.rowCount(); ++r) {
            bool ok = false;
            // A blank cell does not convert to a number, so a row without a candidate is skipped
            // here and record 0 is not read by mistake.
            const quint32 n = auswahl.cell(kSatz, r).toUInt(&ok);
            if (!ok)
                continue;
            // The check waits until the chains are resolved because the record number now points
            // to the chain's end: that record's socket and top connection decide, not those of the
            // tube whose label matched.
            if (!satzLesen(n) || feld(RoehrenFeld::Sockel) != v.sockel || !obenanschlussDesSatzes(v))
                ausschliessen(auswahl, r);
        }
        e.anzahl = RoehrenauswahlAufraeumen(auswahl);
    } else {
        for (quint32 n = 0; n < anzahl; ++n) {
            if (zaehler)
                zaehler(int(n));
            pumpe.pumpen();
            // Records that refer to a comparison tube are left out, as the tube they refer to is
            // met by this same scan under its own name. No chains have to be followed here.
            if (!satzLesen(n) || !feld(RoehrenFeld::Siehevergl).isEmpty())
                continue;
            if (feld(RoehrenFeld::Sockel) == v.sockel && obenanschlussDesSatzes(v))
                zeileAnhaengen(auswahl, n);
        }
        bereitZeigen(true);
        e.anzahl = RoehrenauswahlAufraeumen(auswahl);
        bereitZeigen(false);
    }
    rufen(status, Meldungstext(389));
    dbase_close();
    return e;
}

// Confirms that a stored record number still leads to the named tube. If not, the tube is searched
// by name and the number corrected; names not found are returned and their rows blanked, without
// closing the gaps. If the table does not open, the grid is untouched and the list is empty.
QStringList AuswahlSaetzePruefen(StringGrid &auswahl)
{
    QStringList fehlend;
    if (dbase_open(RoehrentabelleDatei()) != 1)
        return fehlend;
    for (int r = 0; r < auswahl.rowCount(); ++r) {
        const QString name = auswahl.cell(kName, r);
        if (name.isEmpty())
            continue;
        bool ok = false;
        const quint32 n = auswahl.cell(kSatz, r).toUInt(&ok);
        if (ok && satzLesen(n) && feld(RoehrenFeld::Roehrenname) == name)
            continue;
        const qint64 neu = satzMitNamen(name, nullptr);
        if (neu >= 0) {
            auswahl.setCell(kSatz, r, QString::number(neu));
        } else {
            fehlend.append(name);
            ausschliessen(auswahl, r);
        }
    }
    dbase_close();
    return fehlend;
}

// ---- Tabs 2 and 3 ----

QStringList PinFunktionenDesSatzes()
{
    // Merges the three systems into one list, pin n at index n - 1. The first system has priority,
    // the second fills its gaps and the third what is still empty: with nothing at pin 3 in the
    // first and G1 in the second, the result is G1. A type of "-" leaves the second or third
    // system out. The record must already be read.
    QStringList p;
    for (int i = 0; i < 10; ++i)
        p.append(feld(RoehrenFeld::Sa1 + i));
    const bool b = feld(RoehrenFeld::Sbart) != QStringLiteral("-");
    const bool c = feld(RoehrenFeld::Scart) != QStringLiteral("-");
    for (int i = 0; i < 10; ++i) {
        if (b && p[i].isEmpty())
            p[i] = feld(RoehrenFeld::Sb1 + i);
        if (c && p[i].isEmpty())
            p[i] = feld(RoehrenFeld::Sc1 + i);
    }
    return p;
}

// Compares the names in column 11 and the groups in column 12 with the record's pin functions.
// Contradictions reject the record, missing entries in it mostly do not.
bool PasstZuHeizpins(const QStringList &p, const StringGrid &heiz)
{
    const auto pin = [&](int n) { return n >= 1 && n <= p.size() ? p[n - 1] : QString(); };
    const auto name = [&](int n) { return heiz.cell(11, n); };
    // A pin that is empty or "IV" in the record does not contradict a measured heater name.
    const auto frei = [](const QString &f) { return f.isEmpty() || f == QStringLiteral("IV"); };
    // F1: one pin named F1 has F1 or F2 in the record; it sets the reference.
    QString referenz;
    // Measuring cannot tell the two heater ends apart, so F1 and F2 may be swapped against the
    // record. If pin 1 was named F1 and pin 8 F2 while the record has F2 at 1 and F1 at 8, the
    // reference becomes F2, its counterpart F1, and the record passes.
    for (int n = 1; n <= 10 && referenz.isEmpty(); ++n)
        if (name(n) == QStringLiteral("F1") && (pin(n) == QStringLiteral("F1") || pin(n) == QStringLiteral("F2")))
            referenz = pin(n);
    // At least one pin named F1 must be a heater end in the record; blank entries alone do not
    // confirm it.
    if (referenz.isEmpty())
        return false;
    const QString gegenstueck = referenz == QStringLiteral("F1") ? QStringLiteral("F2") : QStringLiteral("F1");
    for (int n = 1; n <= 10; ++n) {
        const QString f = pin(n);
        if (name(n) == QStringLiteral("F1") && !frei(f) && f != referenz)
            return false;
        if (name(n) == QStringLiteral("F2") && !frei(f) && f != gegenstueck)
            return false;
        if (name(n) == QStringLiteral("FM") && !frei(f) && f != QStringLiteral("FM"))
            return false;
    }
    // Pins joined inside the tube carry one function in the record.
    for (int j = 1; j <= 10; ++j) {
        // Starts from joined pins without a heater name of their own; the comparison still takes
        // in named pins of the group from j on. If pins 2 and 5 are joined, a record with K at 2
        // and G1 at 5 is rejected, while K at 2 and nothing at 5 passes.
        const QString gruppe = heiz.cell(12, j);
        if (gruppe.isEmpty() || !(name(j).isEmpty() || name(j) == QStringLiteral("?")))
            continue;
        QString funktion;
        for (int k = j; k <= 10 && funktion.isEmpty(); ++k)
            if (heiz.cell(12, k) == gruppe)
                funktion = pin(k);
        for (int k = j; k <= 10; ++k)
            if (heiz.cell(12, k) == gruppe && !frei(pin(k)) && pin(k) != funktion)
                return false;
    }
    return true;
}

// The predicate gets the grid row and runs after that row's record was read, so it can use feld
// directly. Records that cannot be read drop out. If the table does not open, nobody is excluded
// and the count comes from tidying alone.
int Ausschliessen(StringGrid &auswahl, const std::function<bool(int)> &passt)
{
    if (dbase_open(RoehrentabelleDatei()) == 1) {
        for (int r = 0; r < auswahl.rowCount(); ++r) {
            bool ok = false;
            const quint32 n = auswahl.cell(kSatz, r).toUInt(&ok);
            if (auswahl.cell(kName, r).isEmpty() || !ok)
                continue;
            if (!satzLesen(n) || !passt(r))
                ausschliessen(auswahl, r);
        }
        dbase_close();
    }
    return RoehrenauswahlAufraeumen(auswahl);
}

int UnpassendeNachHeizpinsAusschliessen(StringGrid &auswahl, const StringGrid &heiz)
{
    return Ausschliessen(auswahl, [&](int) { return PasstZuHeizpins(PinFunktionenDesSatzes(), heiz); });
}

// Gives joined pins a common number in column 12. With X for 2-5, 2-7 and 5-7, row 2 assigns group
// 1 to pins 2, 5 and 7, and row 5 is skipped because it already has a number. This needs the
// lowest pin's row to show all its partners. Pins without a partner stay blank, and column 12 must
// be blank at the start.
void VerbindungsgruppenBilden(StringGrid &d)
{
    int g = 1;
    for (int j = 1; j <= 10; ++j) {
        if (!d.cell(12, j).isEmpty())
            continue;
        int erste = 0;
        for (int k = j + 1; k <= 10 && erste == 0; ++k)
            if (d.cell(k, j) == QStringLiteral("X"))
                erste = k;
        if (erste == 0)
            continue;
        d.setCell(12, j, QString::number(g));
        for (int k = erste; k <= 10; ++k)
            if (d.cell(k, j) == QStringLiteral("X"))
                d.setCell(12, k, QString::number(g));
        ++g;
    }
}

namespace {

// A blank text leaves wert untouched and returns false, which keeps an unmeasured cell apart from
// a measured 0.
bool zahlIn(const QString &text, double &wert)
{
    if (text.trimmed().isEmpty())
        return false;
    wert = AssistentWert(text);
    return true;
}

// A measured cell: empty cells are no values.
bool wert(const StringGrid &g, int c, int r, double &w)
{
    return zahlIn(g.cell(c, r), w);
}

} // namespace

// Understands two kinds of cells. As resistances, 0 means bridged and kOffen no path; as currents,
// 0 means no path and kSchluss bridged. A pin with a value between these extremes lies on the
// heater and is first marked F.
int HeizpinsBenennen(StringGrid &heiz, bool widerstaende)
{
    const double gesperrt = widerstaende ? kOffen : kSchluss;
    QList<int> f;
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) {
            double w = 0;
            if (wert(heiz, i, j, w) && w > 0 && w != gesperrt) {
                heiz.setCell(11, i, QStringLiteral("F"));
                break;
            }
        }
    // A heater pin bridged to another pin.
    const double bruecke = widerstaende ? 0.0 : kSchluss;
    // The small f takes a bridged pin out of the count below; the last loop can still give it the
    // name of the heater pin it is joined to.
    for (int r = 1; r <= 10; ++r) {
        if (heiz.cell(11, r) != QStringLiteral("F"))
            continue;
        for (int i = 1; i <= 10; ++i) {
            double w = -1;
            if (wert(heiz, i, r, w) && w == bruecke) {
                heiz.setCell(11, r, QStringLiteral("f"));
                break;
            }
        }
    }
    for (int r = 1; r <= 10; ++r)
        if (heiz.cell(11, r) == QStringLiteral("F"))
            f.append(r);
    const int anzahl = int(f.size());
    // The lower pin number becomes F1. This order is arbitrary, and PasstZuHeizpins accepts the
    // reverse.
    if (anzahl == 2) {
        heiz.setCell(11, f[0], QStringLiteral("F1"));
        heiz.setCell(11, f[1], QStringLiteral("F2"));
    } else if (anzahl == 3) {
        // Three pins mean a tapped heater. The tap sees two half heaters, an end sees one half and
        // the whole. With halves of 2 Ohm and 4 Ohm in total, the middle is 3: the tap's row has
        // two cells up to 3, an end's row just one.
        double kleinster = 0.0, groesster = 0.0;
        bool klein = false;
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j) {
                double w = 0;
                if (!wert(heiz, i, j, w))
                    continue;
                if (w > 0 && w <= 500 && (!klein || w < kleinster)) {
                    kleinster = w;
                    klein = true;
                }
                if (w < kSchluss && w > groesster)
                    groesster = w;
            }
        const double mitte = (kleinster + groesster) / 2.0;
        bool ersterF1 = true;
        for (int r : f) {
            int zellen = 0;
            for (int i = 1; i <= 10; ++i) {
                double w = 0;
                if (!wert(heiz, i, r, w))
                    continue;
                // Currents run the other way: a half heater draws more than the whole. At 60 mA
                // for a half and 30 mA for the whole the middle is 45, and the tap is the pin with
                // two cells above it.
                if (widerstaende ? (w != 0 && w <= mitte) : (w != kSchluss && w > mitte))
                    ++zellen;
            }
            if (zellen == 2) {
                heiz.setCell(11, r, QStringLiteral("FM"));
            } else {
                heiz.setCell(11, r, ersterF1 ? QStringLiteral("F1") : QStringLiteral("F2"));
                ersterF1 = false;
            }
        }
    }
    // Pins bridged to a named heater pin carry its name.
    for (int r = 1; r <= 10; ++r) {
        const QString n = heiz.cell(11, r);
        if (n != QStringLiteral("F1") && n != QStringLiteral("F2") && n != QStringLiteral("FM"))
            continue;
        for (int i = 1; i <= 10; ++i) {
            double w = -1;
            if (i != r && wert(heiz, i, r, w) && w == bruecke)
                heiz.setCell(11, i, n);
        }
    }
    // The number of F pins before bridged pins took over names. For counts other than 2 and 3 no
    // F1, F2 or FM is assigned, so the caller must check it.
    return anzahl;
}

// The largest value below kOffen is the whole heater, since a tapped one also gives its smaller
// halves: 2, 2 and 4 Ohm yield 4. Without a usable cell the result is 0. It makes sense for
// resistance cells, not for currents.
double Kaltwiderstand(const StringGrid &heiz)
{
    double k = 0.0;
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) {
            double w = 0;
            if (wert(heiz, i, j, w) && w > 0 && w < kOffen && w > k)
                k = w;
        }
    return k;
}

namespace {

bool warten(int ms, Umgebung &u)
{
    return MessWarten(ms, u);
}

void allesAus()
{
    MidiSenden(Protokoll::kAllesAus, 0);
}

QString zahlText(double w)
{
    return AssistentZahl(w);
}

} // namespace

// Tests the 45 pin pairs one after the other and leaves X, "-" and the groups in d. An abort
// switches everything off and keeps the pairs tested so far, but builds no groups.
Ende Durchgangstest(StringGrid &d, Umgebung &u)
{
    const GeraeteEinstellungen &g = geraet();
    AbbruchSetzen(0);
    rufen(u.status, Meldungstext(388));
    for (int c = 1; c < d.colCount(); ++c)
        for (int r = 1; r < d.rowCount(); ++r)
            d.setCell(c, r, QString());
    allesAus();
    for (int r = 1; r <= 10; ++r)
        d.setCell(11, r, QStringLiteral("?"));
    allesAus();
    const auto abbruch = [&] {
        allesAus();
        rufen(u.status, Meldungstext(389));
        return Ende::Abgebrochen;
    };
    if (warten(g.delayRelais, u))
        return abbruch();
    MidiSenden(Protokoll::kDurchgangspruefer, 1);
    for (int j = 1; j <= 9; ++j)
        for (int k = j + 1; k <= 10; ++k) {
            MidiSenden(j, 16);
            MidiSenden(k, 32);
            if (warten(g.delayRelais, u))
                return abbruch();
            // A device reporting this firmware byte gets 400 ms more before its result is read;
            // reading sooner could pick up the answer for the pair before.
            if (verbindung().firmwareByte == 70 && warten(400, u))
                return abbruch();
            if (verbindung().durchgangsbyte == 1) {
                // The X is entered on both sides of the diagonal, so a pin's row lists all its
                // partners and HeizpinsSuchen measures a pair in both directions.
                d.setCell(k, j, QStringLiteral("X"));
                d.setCell(j, k, QStringLiteral("X"));
            } else {
                d.setCell(k, j, QStringLiteral("-"));
            }
            // Both pins are released before the next pair; a pin left connected would take part in
            // the following tests and fake a connection.
            MidiSenden(j, 0);
            MidiSenden(k, 0);
        }
    rufen(u.status, Meldungstext(389));
    allesAus();
    VerbindungsgruppenBilden(d);
    return Ende::Fertig;
}

// Converts 0.7 V into the converter value of the fitted card, rounded down. On an 8-bit card with
// a maximum of 20 V, 255 / 20 * 0.7 = 8.925 gives 8. Resolution and maximum must not be 0.
// zwoelfBit may be null.
int HeizspannungWiderstandsmessung(bool *zwoelfBit)
{
    const GeraeteEinstellungen &g = geraet();
    const bool zwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionH);
    if (zwoelfBit)
        *zwoelfBit = zwoelf;
    if (zwoelf)
        return int(std::trunc(0.7 / g.bereichH.aufl + g.bereichH.offsetDA));
    return int(std::trunc(255.0 / g.maxSHeizspannung0 * 0.7));
}

namespace {

void heizspannungSetzen(bool an)
{
    bool zwoelf = false;
    const int wert = an ? HeizspannungWiderstandsmessung(&zwoelf) : 0;
    // Switching off skips the calculation that otherwise reports the card type, so it is
    // determined here; the 0 must go out on the same channel as the voltage before it.
    if (!an)
        zwoelf = Versorgungskarte::IstZwoelfBit(geraet().karteVersionH);
    if (zwoelf)
        MidiSenden16Bit(Protokoll::kHeizung16, wert);
    else
        MidiSenden(Protokoll::kHeizung8, wert);
    SollwertSetzen(Versorgungskarte::kHeizung, an ? 0.7 : 0.0);
}

// Resistance of the path just wired (Ohm) from the measured heater current and voltage;
// kOffen when no current flows.
double widerstand(double abzug)
{
    // The current is in mA, hence the factor 1000, and 0 must be caught before the division. With
    // 0.7 V and 50 mA the path has 14 Ohm; less 6.8 and a deduction of 0.2, 7.0 remain.
    const VerbindungsZustand &v = verbindung();
    if (v.ih == 0.0)
        return kOffen;
    return v.uh * 1000.0 / v.ih - 6.8 - abzug;
}

void zellenLeeren(StringGrid &g)
{
    for (int c = 1; c < g.colCount(); ++c)
        for (int r = 1; r < g.rowCount(); ++r)
            g.setCell(c, r, QString());
}

} // namespace

// Needs the finished grid of Durchgangstest, since pairs without X are not measured. Heater cards
// from version 4.0 measure resistances; for older ones the current of a pair is compared with a
// short-circuit current. Both ways fill heiz for HeizpinsBenennen.
HeizpinErgebnis HeizpinsSuchen(const StringGrid &d, StringGrid &heiz, const HeizpinParameter &p, Umgebung &u)
{
    const GeraeteEinstellungen &g = geraet();
    HeizpinErgebnis e;
    const bool widerstaende = g.karteVersionH >= 4.0;
    // Parameters first: an edit without a number measures nothing.
    double toleranz = 0, ut = 0, faktor = 0;
    // Checked before anything is cleared or switched, so a wrong entry leaves the previous result
    // and the tester as they were. Which entries count depends on the card.
    if (widerstaende ? !EingabeNachDouble(p.toleranz, toleranz)
                     : (!EingabeNachDouble(p.heizspannung, ut) || !EingabeNachDouble(p.faktor, faktor))) {
        e.ende = Ende::FalscheEingabe;
        const QString falsch = widerstaende ? p.toleranz
                                            : (EingabeNachDouble(p.heizspannung, ut) ? p.faktor : p.heizspannung);
        const QString name = widerstaende ? QStringLiteral("Toleranz (Ohm)")
                                          : (EingabeNachDouble(p.heizspannung, ut) ? QStringLiteral("Faktor Kurzschlußstrom")
                                                                                   : QStringLiteral("Heizspannung (V)"));
        rufen(u.fehler, EingabeFehlerMeldung(name, falsch));
        return e;
    }
    AbbruchSetzen(0);
    rufen(u.status, Meldungstext(390));
    zellenLeeren(heiz);
    for (int r = 1; r <= 10; ++r) {
        heiz.setCell(11, r, d.cell(11, r));
        heiz.setCell(12, r, d.cell(12, r));
    }
    // Stops at the first measurement that returns false; the caller then has to switch off and
    // return.
    const auto paare = [&](const std::function<bool(int, int)> &messen) {
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j)
                if (d.cell(i, j) == QStringLiteral("X") && !messen(i, j))
                    return false;
        return true;
    };
    // Switches off and records the reason, but does not leave the function. Callers must return e
    // themselves and first undo what their branch has set: the heater voltage, or the soft-start
    // suppression.
    const auto abbrechen = [&](const QString &grund) {
        allesAus();
        e.ende = Ende::Abgebrochen;
        e.grund = grund;
        rufen(u.meldung, grund);
        rufen(u.status, Meldungstext(392));
    };
    const QString abbruchText = QStringLiteral("Heizfadenanschlüsse: Suche abgebrochen");

    if (widerstaende) {
        allesAus();
        // Measures the test circuit alone: 10 gives pin 1 both connections that 2 and 8 give to
        // the two pins of a pair. The result is deducted from the later measurements.
        MidiSenden(Protokoll::kPinRelais1, 10);
        MidiSenden(Protokoll::kBereichHeizung, 0);
        heizspannungSetzen(true);
        for (int n = 0; n < 3; ++n)
            if (warten(g.delayLang, u)) {
                heizspannungSetzen(false);
                abbrechen(abbruchText);
                return e;
            }
        // Both values are copied before switching off, as the connection state may change with the
        // next readings.
        const double i = verbindung().ih, uh = verbindung().uh;
        allesAus();
        heizspannungSetzen(false);
        if (i == 0.0) {
            // Without a current in the test circuit every pair would come out as bridged.
            e.ende = Ende::KeinStrom;
            e.grund = QStringLiteral("Kein Strom im Prüfkreis (Stift 1 an Masse und Heizkarte) - Heizkarte prüfen, "
                                     "keine Heizfadenanschlüsse bestimmt");
            if (u.zeigen)
                u.zeigen(QStringLiteral("labSchlusswiderstand"), QStringLiteral("---"));
            rufen(u.meldung, e.grund);
            rufen(u.fehler, e.grund);
            rufen(u.status, Meldungstext(392));
            return e;
        }
        // The same formula as widerstand without a deduction: 0.7 V and 100 mA give 7 - 6.8 = 0.2
        // Ohm.
        e.kreiswiderstand = uh * 1000.0 / i - 6.8;
        if (u.zeigen)
            u.zeigen(QStringLiteral("labSchlusswiderstand"), zahlText(Runden3(e.kreiswiderstand)));
        if (warten(g.delayRelais, u)) {
            abbrechen(abbruchText);
            return e;
        }
        const bool ganz = paare([&](int pi, int pj) {
            // Voltage and relays go off before the next pair is wired, so that the pins of the
            // previous pair take no part.
            allesAus();
            heizspannungSetzen(false);
            if (warten(100, u))
                return false;
            MidiSenden(pi, 2);
            MidiSenden(pj, 8);
            MidiSenden(Protokoll::kBereichHeizung, 0);
            heizspannungSetzen(true);
            if (warten(g.delayLang, u) || warten(g.delayLang, u))
                return false;
            // The deductions can exceed a very small reading, so negative results become 0. rMin
            // and rMax are taken before the tolerance is applied and thus show the real extremes
            // in the messages. Below the tolerance the value becomes exactly 0, the mark for a
            // bridge: with 0.5 Ohm, 0.3 becomes 0 and 0.6 stays.
            double r = widerstand(e.kreiswiderstand);
            if (r < 0)
                r = 0;
            e.rMin = std::min(e.rMin, r);
            e.rMax = std::max(e.rMax, r);
            if (r < toleranz)
                r = 0;
            heiz.setCell(pi, pj, zahlText(Runden3(r)));
            return true;
        });
        if (!ganz) {
            heizspannungSetzen(false);
            abbrechen(abbruchText);
            return e;
        }
        allesAus();
        heizspannungSetzen(false);
        rufen(u.status, Meldungstext(392));
    } else {
        RoehrenDaten &rd = roehre();
        SchaltZustand &s = schaltung();
        rd.uh = ut;
        // Stays set during calibration and measurement; each way out of this branch has to call
        // ende, or the suppression would outlast the search.
        s.softstartUnterdrueckt = 1;
        s.regelungH = 0;
        const auto ende = [&] { s.softstartUnterdrueckt = 0; };
        allesAus();
        MidiSenden(Protokoll::kPinRelais10, 10);
        // The test voltage is raised or lowered until the short current lies between 30
        // and 100 mA; a current that jumps across that band turns the direction, which
        // ends the calibration, as do 15 steps.
        int richtung = 0;
        for (;;) {
            ++e.kalibrierSchritte;
            rufen(u.meldung, Meldungstext(414) + DoubleNachText(ut, 2) + QStringLiteral(" V"));
            if (u.heizungEinschalten)
                u.heizungEinschalten();
            bool halt = false;
            for (int n = 0; n < 3 && !halt; ++n)
                halt = warten(g.delayLang, u);
            if (halt) {
                ende();
                abbrechen(abbruchText);
                return e;
            }
            const double is = verbindung().ih;
            const double ik = is * faktor;
            if (u.zeigen) {
                u.zeigen(QStringLiteral("labMessungKurzschlusssstrom"), AssistentZahl(is, 2));
                u.zeigen(QStringLiteral("labKurzschlussstrom"), AssistentZahl(ik, 2));
            }
            // Below 30 mA the voltage goes up, above 100 mA down, within 0.1 to 1.5 V. At these
            // limits neu stays 0 and the voltage is accepted even if the current is outside the
            // band. The 1e-9 keeps rounding errors from allowing one more step.
            int neu = 0;
            if (ik < 30.0 && ut < 1.5 - 1e-9)
                neu = 1;
            else if (ik > 100.0 && ut > 0.1 + 1e-9)
                neu = -1;
            if (neu == 0)
                break;
            // A current that jumps across the band, or one that never settles in it,
            // leaves no test voltage to measure with: the search ends here.
            QString grund;
            // Example: 25 mA at 0.5 V asks for more, 110 mA at 0.6 V for less; the direction
            // turns, and the search would swing between the two voltages.
            if (richtung != 0 && neu != richtung)
                grund = QStringLiteral("Kurzschlußstrom springt über 30-100 mA bei ") + DoubleNachText(ut, 2)
                        + QStringLiteral(" V - Suche abgebrochen");
            else if (e.kalibrierSchritte >= kKalibrierSchritteMax)
                grund = QStringLiteral("Kurzschlußstrom nach %1 Messungen nicht zwischen 30 und 100 mA - Suche abgebrochen")
                            .arg(kKalibrierSchritteMax);
            if (!grund.isEmpty()) {
                ende();
                abbrechen(grund);
                return e;
            }
            richtung = neu;
            rufen(u.meldung, Meldungstext(neu > 0 ? 415 : 416));
            // Rounding keeps the repeated 0.1 steps from adding up binary errors; rd.uh must
            // follow, as it carries the test voltage set for the heater supply.
            ut = Runden2(ut + 0.1 * neu);
            rd.uh = ut;
            if (u.zeigen)
                u.zeigen(QStringLiteral("labHeizspannung"), AssistentZahl(ut, 2));
        }
        e.pruefspannung = ut;
        const bool ganz = paare([&](int pi, int pj) {
            allesAus();
            if (warten(100, u))
                return false;
            MidiSenden(pi, 2);
            MidiSenden(pj, 8);
            if (u.heizungEinschalten)
                u.heizungEinschalten();
            if (warten(g.delayLang, u) || warten(g.delayLang, u))
                return false;
            const double i1 = verbindung().ih;
            // Gives pin pi both connections, which shorts the path and yields the comparison
            // current i2 for this very wiring.
            MidiSenden(pi, 10);
            if (warten(g.delayMittel, u))
                return false;
            const double i2 = verbindung().ih;
            // With a factor of 0.9 and i2 = 100 mA, the limit is 90: i1 = 60 is a heater path and
            // is stored, i1 = 95 is as good as a short and becomes 99999. If no current flows at
            // all, the cell gets 0.
            if (i2 * faktor > i1)
                heiz.setCell(pi, pj, zahlText(Runden2(i1)));
            else
                heiz.setCell(pi, pj, i1 != 0.0 ? QStringLiteral("99999") : QStringLiteral("0"));
            return true;
        });
        if (!ganz) {
            ende();
            abbrechen(abbruchText);
            return e;
        }
        allesAus();
        rufen(u.status, Meldungstext(391));
        ende();
    }
    // Another count than 2 or 3 is reported but does not change e.ende, so the caller has to look
    // at anzahlF before using the names.
    e.anzahlF = HeizpinsBenennen(heiz, widerstaende);
    if (e.anzahlF != 2 && e.anzahlF != 3) {
        if (widerstaende) {
            rufen(u.fehler, Meldungstext(409) + QString::number(e.anzahlF) + Meldungstext(790));
            rufen(u.meldung, QStringLiteral("Rmin[Ohm]: ") + zahlText(e.rMin));
            rufen(u.meldung, QStringLiteral("Rmax[Ohm]: ") + zahlText(e.rMax));
        } else {
            rufen(u.fehler, Meldungstext(408));
        }
    }
    // The cells of the other branch hold currents, from which no resistance can be taken.
    if (widerstaende)
        e.kaltwiderstand = Kaltwiderstand(heiz);
    rufen(u.status, Meldungstext(393));
    return e;
}

// Waits the full time first and then tells whether to stop, so an abort takes effect after the
// current delay. On true the caller must switch the tester off itself.
bool MessWarten(int ms, Umgebung &u)
{
    WartenMs(ms);
    return ProgrammEndet() || (u.abbrechen && u.abbrechen());
}

} // namespace Identifizierung
