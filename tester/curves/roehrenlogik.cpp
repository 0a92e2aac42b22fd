/*
 * Looks a tube type up in the tube table, spreads its record over the shared tube data, the grids
 * and the panel texts, derives default settings for the curves and checks the result against the
 * device's limits. RoehrendatenLadenExecute runs these steps in order and ends with the parameter
 * files, so that their values go over the defaults. The steps pass data through roehre():
 * aktuellesSystem, systemart and systemartZeile must fit the system in hand before a default is
 * set or the test table is asked. The grids in t and the callbacks may be unset and are tested
 * before use.
 */
#include "tester/curves/roehrenlogik.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/database/kyrillisch.h"
#include "tester/database/roehreneditor.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/curves/kpadatei.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/roehrenmodell.h"
#include "tester/core/versorgungskarte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <cmath>

namespace {

// Columns of the test table as SystemartTabellenFuellen fills it; testErlaubt takes them as its
// argument.
constexpr int kTestNixie = 11;
constexpr int kTestStabi = 12;
constexpr int kTestKennlG = 7;
constexpr int kTestKennlA = 8;
constexpr int kTestKennlG2 = 9;

// Rows of the tube-data grid and the record fields of system 1 (systems 2 and 3 follow).
struct ZeileFeld {
    int zeile;
    int feld;
};
// The three systems lie side by side in the record, so the field is feld + s - 1: row 16 takes
// field 41 for system 1, 42 for system 2 and 43 for system 3.
constexpr ZeileFeld kWerte[] = {
    {16, 41}, {17, 47}, {18, 44}, {19, 50}, {20, 79}, {23, 53}, {24, 65}, {25, 59}, {26, 68},
    {27, 56}, {28, 62}, {29, 85}, {30, 92}, {31, 82}, {32, 88},
};

// The main state's folder comes first, then the library's. The current directory is only the last
// resort, since other steps may change it.
QString programmOrdner()
{
    const QString p = haupt().programmordner.isEmpty() ? bibliothek().programmordner : haupt().programmordner;
    return p.isEmpty() ? QDir::currentPath() : p;
}

// The comparison is signed: values below -5 go through Runden0, while the rest, large positive
// ones included, go through Runden1.
QString rundenNachGroesse(double x)
{
    return ZahlAllgemein(x < -5 ? Runden0(x) : Runden1(x));
}

double zahl(const QString &t) { return TextNachDouble(t); }

} // namespace

// One object for the whole program, created at the first call. startListenZuruecksetzen assigns
// into the same object, so references to it stay valid and then see empty lists.
StartListen &startListen()
{
    static StartListen l;
    return l;
}

void startListenZuruecksetzen()
{
    startListen() = StartListen();
}

// System 2, art 0 and curve 3 give "LineSeriesBEing3"; an art other than 0 gives "Ausg". The
// system is clamped to 1..3 because it indexes the letters, so 0 yields A and 4 yields C. The
// curve number is not checked.
QString KennlinienSerie(int system, int art, int kurve)
{
    const char buchstabe = "ABC"[std::clamp(system, 1, 3) - 1];
    return QStringLiteral("LineSeries%1%2%3").arg(QLatin1Char(buchstabe))
        .arg(art == 0 ? QStringLiteral("Eing") : QStringLiteral("Ausg")).arg(kurve);
}

// Same scheme as KennlinienSerie with G2 in the name: system 2, art 1 and curve 1 give
// "LineSeriesG2BAusg1".
QString KennlinienSerieG2(int system, int art, int kurve)
{
    const char buchstabe = "ABC"[std::clamp(system, 1, 3) - 1];
    return QStringLiteral("LineSeriesG2%1%2%3").arg(QLatin1Char(buchstabe))
        .arg(art == 0 ? QStringLiteral("Eing") : QStringLiteral("Ausg")).arg(kurve);
}

// First row of a curve's parameter block: art 0 and curve 2 give 42. Arts 1 and 2 share their
// rows, so the grid holds the settings of only one of them at a time. A caller has to test for 0,
// which means an art or curve out of range.
int KennlinienParameterZeile(int art, int kurve)
{
    static const int zeilen[3][3] = {{38, 42, 46}, {52, 56, 60}, {52, 56, 60}};
    if (art < 0 || art > 2 || kurve < 1 || kurve > 3)
        return 0;
    return zeilen[art][kurve - 1];
}

// Only the first word is used, in lower case and without slashes and hyphens, but the blank that
// ends it is kept: "EL84-M neu" becomes "el84m " and the page name tube_el84m%20.html.
QString RoehrenWebLink(const QString &name)
{
    QString t = name.toLower();
    const qsizetype p = t.indexOf(QLatin1Char(' '));
    if (p >= 0)
        t = t.left(p + 1);
    t.remove(QLatin1Char('/'));
    t.remove(QLatin1Char('-'));
    // The name becomes part of an address: every character outside the unreserved set
    // (the kept blank among them) is percent-encoded.
    return RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_") + QString::fromLatin1(QUrl::toPercentEncoding(t))
           + QStringLiteral(".html");
}

// Returns -1, 0 or 1. Parts are compared as numbers, so 9.10 is newer than 9.9, and missing parts
// count as 0, so 9.0 equals 9.0.0.0. A part that is no number also counts as 0. An empty version
// is older than a filled one, and two empty ones are equal.
int VersionVergleichen(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const long long u = i < x.size() ? x.at(i).trimmed().toLongLong() : 0;
        const long long v = i < y.size() ? y.at(i).trimmed().toLongLong() : 0;
        if (u != v)
            return u < v ? -1 : 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------

void RoehrenLogik::log(MeldungStilArt s, const QString &z)
{
    // The style goes out before the text, so the receiver knows it when the line arrives.
    if (stil)
        stil(s);
    log(z);
}

void RoehrenLogik::log(const QString &z)
{
    if (meldung)
        meldung(z);
}

// Without a grid a cell reads as empty, which the checks treat as a missing value.
QString RoehrenLogik::zelle(int c, int r) const
{
    return t.daten ? t.daten->cell(c, r) : QString();
}

void RoehrenLogik::setzen(int c, int r, const QString &text)
{
    if (t.daten)
        t.daten->setCell(c, r, text);
}

// Searches from row 1, below the heading, and returns -1 when the type is not found. The loop does
// not stop at a hit, so among duplicates the last row counts.
int RoehrenLogik::typZeileIn(StringGrid *g, const QString &typ) const
{
    int zeile = -1;
    if (!g)
        return zeile;
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(0, r) == typ)
            zeile = r;
    return zeile;
}

// Answers for the kind in systemartZeile, so RowInGridSuchen has to run first for the system in
// question; otherwise the answer belongs to the previous one. Only the exact text "ja" allows a
// test.
bool RoehrenLogik::testErlaubt(int spalte) const
{
    return t.test && t.test->cell(spalte, roehre().systemartZeile) == QLatin1String("ja");
}

// Start-up tables ------------------------------------------------------------------------

void RoehrenLogik::AuswahllistenFuellen()
{
    const Auswahllisten a = AuswahllistenLesen();
    StartListen &l = startListen();
    l.systemarten = a.systemarten;
    l.sockel = a.sockel;
    l.regenerierModi = a.regenerierModi;
}

// Writes the titles of column 0. Those of rows 22 to 32 are only a starting state: ArtTitelSetzen
// writes them again to suit the loaded tube.
void RoehrenLogik::ZeilentitelSchreiben()
{
    if (!t.daten)
        return;
    struct Titel {
        int zeile;
        int text; // message text, 0 = fixed
        const char *fest;
    };
    static const Titel titel[] = {
        {1, 474, ""}, {3, 475, ""}, {15, 486, ""}, {16, 0, "UA [V]"}, {17, 0, "UG2 [V]"}, {18, 0, "IK [mA]"},
        {19, 0, "NA [W]"}, {20, 0, "NG2 [W]"}, {22, 487, ""}, {23, 0, "UA [V]"}, {24, 0, "UG1 [V]"},
        {25, 0, "UG2 [V]"}, {26, 0, "UG3 [V]"}, {27, 0, "IA [mA]"}, {28, 0, "IG2 [mA]"}, {29, 0, "S [mA/V]"},
        {30, 0, "µ"}, {31, 0, "D [%]"}, {32, 0, "Ri [kOhm]"}, {36, 488, ""}, {37, 489, ""}, {38, 0, "1: UA [V]"},
        {39, 490, ""}, {40, 0, "1: UG2 [V]"}, {41, 0, "1: UG3 [V]"}, {42, 0, "2: UA [V]"}, {43, 491, ""},
        {44, 0, "2: UG2 [V]   "}, {45, 0, "2: UG3 [V]   "}, {46, 0, "3: UA [V]"}, {47, 492, ""},
        {48, 0, "3: UG2 [V]   "}, {49, 0, "3: UG3 [V]   "}, {51, 493, ""}, {52, 494, ""}, {53, 0, "1: UG1 [V]"},
        {54, 495, ""}, {55, 0, "1: UG3 [V]"}, {56, 496, ""}, {57, 0, "2: UG1 [V]"}, {58, 497, ""},
        {59, 0, "2: UG3 [V]"}, {60, 498, ""}, {61, 0, "3: UG1 [V]"}, {62, 499, ""}, {63, 0, "3: UG3 [V]"},
        {64, 642, ""}, {65, 500, ""},
    };
    // Rows 4 to 13 are the ten pins, with message texts 476 to 485.
    for (int i = 0; i < 10; ++i)
        t.daten->setCell(0, 4 + i, Meldungstext(476 + i));
    // fromUtf8 is needed for the µ in row 30.
    for (const Titel &x : titel)
        t.daten->setCell(0, x.zeile, x.text ? Meldungstext(x.text) : QString::fromUtf8(x.fest));
}

// Reads the table of system kinds once and deals its fields out to five grids. Record i goes to
// row i + 1 in all of them, so that the one number systemartZeile finds a kind in whichever grid
// is asked. If the table cannot be opened, the grids stay as they are.
void RoehrenLogik::SystemartTabellenFuellen()
{
    StringGrid *grids[] = {t.pinCheck, t.pinSchiene, t.nameSchiene, t.test, t.freiePins};
    if (dbase_open(QStringLiteral("ZelArt.dbf")) != 1)
        return;
    const int n = static_cast<int>(dbase().inst1.anzahl);
    // A heading row, n records and one empty row: 30 records give 32 rows, filled from 1 to 30.
    for (StringGrid *g : grids)
        if (g)
            g->setRowCount(n + 2);
    // The tables keep every text: each is copied at its own length, so a kept cell does not
    // hold on to the field reader's buffer (sized for the longest field) and the reader
    // reuses its buffer for the next field.
    auto feld = [](int f) {
        // A table with fewer fields than asked for gives empty cells instead of a read past its
        // end.
        if (f >= dbase().inst1.anzahlFelder)
            return QString();
        const QString text = dbase_feldtext(f);
        return QString(text.constData(), text.size());
    };
    for (int i = 0; i < n; ++i) {
        dbase_read(static_cast<quint32>(i));
        const int r = i + 1;
        // The record lies in blocks: fields 0 to 17 and 68 to 70 go to pinCheck, 18 to 34 and 71
        // to 73 to pinSchiene, 35 to 40 to nameSchiene, 41 to 50 and 52 to 63 to test, and 65 to
        // 67 to freiePins. The offsets in the loops follow from that; column 18 of pinCheck, for
        // instance, reads field 18 + 50 = 68.
        const QString name = feld(0);
        if (t.pinCheck) {
            for (int c = 0; c <= 17; ++c)
                t.pinCheck->setCell(c, r, feld(c));
            for (int c = 18; c <= 20; ++c)
                t.pinCheck->setCell(c, r, feld(c + 50));
        }
        if (t.pinSchiene) {
            t.pinSchiene->setCell(0, r, name);
            for (int c = 1; c <= 17; ++c)
                t.pinSchiene->setCell(c, r, feld(c + 17));
            for (int c = 18; c <= 20; ++c)
                t.pinSchiene->setCell(c, r, feld(c + 53));
        }
        if (t.nameSchiene) {
            t.nameSchiene->setCell(0, r, name);
            for (int c = 1; c <= 6; ++c)
                t.nameSchiene->setCell(c, r, feld(c + 34));
        }
        if (t.test) {
            t.test->setCell(0, r, name);
            for (int c = 1; c <= 10; ++c)
                t.test->setCell(c, r, feld(c + 40));
            for (int c = 11; c <= 22; ++c)
                t.test->setCell(c, r, feld(c + 41));
        }
        if (t.freiePins) {
            t.freiePins->setCell(0, r, name);
            for (int c = 1; c <= 3; ++c)
                t.freiePins->setCell(c, r, feld(c + 64));
        }
    }
    dbase_close();
}

// Tube data of the current system ---------------------------------------------------------

void RoehrenLogik::GridToGlobalExecute() { GridToGlobal(); }

void RoehrenLogik::RowInGridSuchenExecute() { RowInGridSuchen(); }

// Heading rows are bold in all columns but underlined only in the title column. Rows outside the
// ranges below, such as the curve parameters from 36 to 64, keep the default background.
RoehrenZellenStil RoehrenDatenZellenStil(int zeile, int spalte)
{
    RoehrenZellenStil z;
    if (zeile == 1 || zeile == 3 || zeile == 15 || zeile == 22 || zeile == 36) {
        z.fett = true;
        z.unterstrichen = spalte == 0;
    }
    if (zeile >= 2 && zeile <= 14)
        z.hintergrund = QColor(243, 241, 160); // socket
    else if (zeile >= 15 && zeile <= 21)
        z.hintergrund = QColor(253, 219, 215); // limits
    else if (zeile >= 22 && zeile <= 34)
        z.hintergrund = QColor(174, 247, 153); // typical values
    else if (zeile == 65)
        z.hintergrund = QColor(163, 169, 250); // AC-heating simulation
    return z;
}

// Index for a cell's text and the reverse of KennlinienArtText. An empty or unknown text also
// gives 2, so a selection based on it has a valid index.
int KennlinienArtVorwahl(const QString &zelle)
{
    if (zelle == QLatin1String("UA/IA"))
        return 0;
    if (zelle == QLatin1String("UG2/IA"))
        return 1;
    return 2;
}

// An index outside 0 to 2, such as -1, also gives the combined kind.
QString KennlinienArtText(int wahl)
{
    if (wahl == 0)
        return QStringLiteral("UA/IA");
    if (wahl == 1)
        return QStringLiteral("UG2/IA");
    return QStringLiteral("UA+UG2/IA");
}

// Besides returning the offer, this leaves systemart and systemartZeile in roehre() set to the
// given column. Code that goes on with another system has to set them again.
RoehrenLogik::KennlinienArtAngebot RoehrenLogik::KennlinienArtAngebotFuer(int spalte)
{
    RoehrenDaten &d = roehre();
    d.systemart = zelle(spalte, 1);
    RowInGridSuchenExecute();
    KennlinienArtAngebot a;
    if (t.test) {
        a.anode = t.test->cell(8, d.systemartZeile) == QLatin1String("ja");
        a.schirmgitter = t.test->cell(9, d.systemartZeile) == QLatin1String("ja");
    }
    return a;
}

// Plausibility checks ---------------------------------------------------------------------

void RoehrenLogik::RoehrenDatenPruefenExecute()
{
    RoehrenDaten &d = roehre();
    const GeraeteEinstellungen &g = geraet();
    // Ends as 0 when nothing is found, 1 after a fault, 2 for an unused system ("-") and 3 for
    // Nixie and Dekatron, whose electrical values are not checked. The electrode flags are cleared
    // here too, since the pin loop below can only set them.
    d.pruefErgebnis = 0;
    d.hatG1 = d.hatG2 = d.hatG3 = d.hatG4 = d.hatG5 = d.hatK = d.hatL = 0;
    // Loading leaves aktuellesSystem at 4, outside the grid's three systems; here such a value
    // reads column 3.
    const int sp = std::clamp(d.aktuellesSystem, 1, 3);
    d.systemart = zelle(sp, 1);
    if (d.systemart == QLatin1String("-")) {
        d.pruefErgebnis = 2;
        return;
    }
    if (d.systemart.left(5) == QLatin1String("Nixie")) {
        d.pruefErgebnis = 3;
        return;
    }
    // Brings the grid's texts into the numeric values that the limit checks below compare.
    GridToGlobalExecute();
    QStringList pins;
    // The ten pin rows; an unused pin comes along as an empty text.
    for (int r = 4; r <= 13; ++r)
        pins << zelle(sp, r);
    for (const QString &p : pins) {
        if (p == QLatin1String("K")) d.hatK = 1;
        if (p == QLatin1String("G1")) d.hatG1 = 1;
        if (p == QLatin1String("G2")) d.hatG2 = 1;
        if (p == QLatin1String("G3") || p == QLatin1String("X")) d.hatG3 = 1;
        if (p == QLatin1String("G4")) d.hatG4 = 1;
        if (p == QLatin1String("G5")) d.hatG5 = 1;
        if (p == QLatin1String("L")) d.hatL = 1;
    }
    // Further electrodes on the G1 card's rail need the G1 supply (also those on rail 5,
    // the G3 card, as the switching expects).
    if (t.pinSchiene)
        for (int c = 18; c <= 20; ++c) {
            const QString sch = t.pinSchiene->cell(c, d.systemartZeile);
            if (sch == QLatin1String("3") || sch == QLatin1String("5"))
                d.hatG1 = 1;
        }
    // Reports and goes on, so that one run lists all faults instead of stopping at the first.
    const auto fehler = [&](const QString &z) {
        log(MeldungStilArt::Fehler, z);
        d.pruefErgebnis = 1;
    };
    if ((d.heizart == QLatin1String("direkt") || d.heizart == QLatin1String("~direkt")) && d.hatK)
        fehler(Meldungstext(203));
    if (d.heizart == QLatin1String("indirekt") && !d.hatK)
        fehler(Meldungstext(204));
    if (t.pinCheck) {
        const int letzte = t.pinCheck->colCount() - 1;
        for (const QString &e : pins) {
            bool passt = false;
            // Does the table know this electrode name at all? A heading that begins with '*' lets
            // any name pass. An unused pin has an empty name and otherwise passes only if one of
            // the headings is empty as well.
            for (int c = 1; c <= letzte && !passt; ++c) {
                const QString h = t.pinCheck->cell(c, 0);
                const qsizetype p = h.indexOf(QLatin1Char('*'));
                if (e == h)
                    passt = true;
                else if (p == 0)
                    passt = true;
                else if (p > 0) {
                    const qsizetype n = h.size() - (p + 1) + 1;
                    passt = h.left(n) == e.left(n) && e.size() >= n;
                }
            }
            if (!passt)
                fehler(Meldungstext(205) + e + Meldungstext(206));
        }
        // The kind's own row is looked up by name; systemartZeile serves only when the name is not
        // in the table.
        const int typ = typZeileIn(t.pinCheck, d.systemart);
        const int zeile = typ >= 0 ? typ : d.systemartZeile;
        for (int c = 1; c <= letzte; ++c) {
            const QString h = t.pinCheck->cell(c, 0);
            if (h.isEmpty())
                continue;
            const bool aufPin = pins.contains(h);
            const QString bedarf = t.pinCheck->cell(c, zeile);
            // Now the other direction, from the table to the pins. "m" means that the electrode
            // must be on a pin, an empty cell that it must not be, and any other text allows both.
            // A Compactron is excused from having F1 and F2 on its pins, but the ban for an empty
            // cell still holds.
            const bool heizungFest = (h == QLatin1String("F1") || h == QLatin1String("F2")) && d.compactron == 1;
            if (!heizungFest && bedarf == QLatin1String("m") && !aufPin)
                fehler(Meldungstext(207) + d.systemart + QStringLiteral(" - ") + h + Meldungstext(208));
            if (bedarf.isEmpty() && aufPin)
                fehler(Meldungstext(209) + d.systemart + QStringLiteral(" - ") + h + Meldungstext(210));
        }
    }
    // The pins of a Dekatron are checked, its voltages and currents are not.
    if (d.systemart == QLatin1String("Dekatron")) {
        d.pruefErgebnis = 3;
        return;
    }
    if (zelle(sp, 23).isEmpty())
        fehler(Meldungstext(211));
    // With a 12-bit card the magnitudes are compared: a range of 300 V and a raise of 200 V admit
    // 500 V of either sign. With the other card the value is compared with its sign.
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionA)) {
        if (std::fabs(g.aErhoehungVorhanden) + g.bereichA.umaxHi < std::fabs(d.ua))
            fehler(Meldungstext(212));
    } else if (g.maxSAnodenspannung1 + g.aErhoehungVorhanden < d.ua) {
        fehler(Meldungstext(212));
    }
    // hatG1 is also set by an electrode on the G1 rail, so a tube without a pin named G1 may still
    // need a UG1 value.
    if (zelle(sp, 24).isEmpty() && d.hatG1)
        fehler(Meldungstext(213));
    if (std::fabs(d.ug1) > (Versorgungskarte::Vollausschlag(Versorgungskarte::kG1, true)))
        fehler(Meldungstext(214));
    if (zelle(sp, 25).isEmpty() && d.hatG2)
        fehler(Meldungstext(215));
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG2) ? std::fabs(d.ug2) > g.bereichG2.umaxHi : d.ug2 > g.maxSG2Spannung)
        fehler(Meldungstext(216));
    if (std::fabs(d.ug3) > (Versorgungskarte::Vollausschlag(Versorgungskarte::kG3, true)))
        fehler(Meldungstext(218));
    if (d.ia > g.maxMAnodenstrom)
        fehler(Meldungstext(219));
    if (d.ig2 > g.maxMG2Strom)
        fehler(Meldungstext(220));
    if (d.ua > 0) {
        // Voltage in V times current in mA times 0.001 gives watts. At 250 V and 150 mA without a
        // threshold this is (660 - 250) * 150 * 0.001 = 61.5, which is above 50. It brings a
        // message only and leaves pruefErgebnis alone. A threshold of 0 means that the 660 applies
        // at any voltage.
        const double p = (d.ua < g.aErhoehungAb && g.aErhoehungAb != 0) ? (360 - d.ua) * d.ia * 0.001
                                                                          : (660 - d.ua) * d.ia * 0.001;
        if (p > 50)
            log(Meldungstext(658));
    }
}

void RoehrenLogik::RoehrenDatenPruefenAlleSystemeExecute()
{
    RoehrenDaten &d = roehre();
    const GeraeteEinstellungen &g = geraet();
    // Collects over all systems, while pruefErgebnis is set anew for each one. Whoever wants the
    // overall outcome has to read ladeStatus.
    d.ladeStatus = 0;
    log(Meldungstext(221));
    for (int s = 1; s <= 3; ++s) {
        d.aktuellesSystem = s;
        RoehrenDatenPruefenExecute();
        const QString kopf = t.daten ? t.daten->cell(s, 0) : QString::number(s);
        // Results 2 and 3, unused or not checkable systems, get no line of their own.
        if (d.pruefErgebnis == 0)
            log(kopf + QStringLiteral(": o.k."));
        else if (d.pruefErgebnis == 1) {
            log(MeldungStilArt::Fehler, kopf + Meldungstext(222));
            d.ladeStatus = 1;
        }
    }
    // 4 lies beyond the three systems and marks that none is being worked on.
    d.aktuellesSystem = 4;
    const bool keine = d.heizart == QLatin1String("keine");
    // Heater voltage and heating kind must agree: 0 V is valid only with "keine", and "keine" only
    // with 0 V.
    if (d.uh == 0 && !keine) {
        log(MeldungStilArt::Fehler, Meldungstext(223));
        d.pruefErgebnis = 1;
        d.ladeStatus = 1;
    } else if (d.uh != 0 && keine) {
        log(MeldungStilArt::Fehler, Meldungstext(224));
        d.pruefErgebnis = 1;
        d.ladeStatus = 1;
    }
    d.heizungMoeglich = 1;
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionH)) {
        if (std::fabs(d.uh) > g.bereichH.umaxHi) {
            log(MeldungStilArt::Fehler, Meldungstext(225));
            d.pruefErgebnis = 1;
        }
    } else if (d.uh > g.maxSHeizspannung1) {
        log(MeldungStilArt::Fehler, Meldungstext(225));
        d.pruefErgebnis = 1;
        d.ladeStatus = 1;
        d.heizungMoeglich = 0;
    }
    const double loMax = Versorgungskarte::Vollausschlag(Versorgungskarte::kHeizung, false);
    // The factor 1000 brings ih to the unit of the limits, so 0.3 is compared as 300. The two
    // ranges have separate current limits; a voltage of exactly loMax still belongs to the low
    // one.
    if (d.ih * 1000 > g.heizstromMaxLo && d.uh <= loMax) {
        log(MeldungStilArt::Fehler, Meldungstext(226));
        d.pruefErgebnis = 1;
        d.ladeStatus = 1;
    }
    if (d.ih * 1000 > g.heizstromMaxHi && d.uh > loMax) {
        log(MeldungStilArt::Fehler, Meldungstext(227));
        d.pruefErgebnis = 1;
        d.ladeStatus = 1;
    }
    if (d.getestetText == QLatin1String("nein"))
        log(MeldungStilArt::Normal, Meldungstext(228));
}

// Loading a tube type ---------------------------------------------------------------------

void RoehrenLogik::RoehrendatenLadenExecute()
{
    RoehrenDaten &d = roehre();
    const GeraeteEinstellungen &g = geraet();
    panel.geladen = false;
    // Keeps the name the user asked for, because nameZuLaden changes when a record refers to
    // another one.
    d.nameAngefragt = d.nameZuLaden;
    // A record whose Siehevergl field is filled only points to another name, and the search starts
    // again with that name. Five such links are followed; the sixth ends the load, which also
    // stops records that point to each other in a circle.
    int verweise = 0;
    bool gefunden = false;
    qint64 satz = -1;
    for (;;) {
        // The tables are opened by bare file name, so the program folder has to be the current
        // directory.
        QDir::setCurrent(programmOrdner());
        if (dbase_open(QStringLiteral("Valdrix.dbf")) != 1)
            Prompt::zeigen(Meldungstext(3));
        d.ladeStatus = 0;
        const QString gesucht = d.nameZuLaden.toLower();
        satz = -1;
        // Compares without regard to case from the first record on and stops at the first hit.
        for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
            dbase_read(i);
            if (dbase_feldtext(RoehrenFeld::Roehrenname).toLower() == gesucht) {
                satz = i;
                break;
            }
        }
        if (satz < 0) {
            Prompt::zeigen(d.nameZuLaden + Meldungstext(4));
            d.nameAngefragt.clear();
            // 3 means that no record was found. The fill and the checks are then skipped, but the
            // parameter files at the end are still looked for.
            d.ladeStatus = 3;
            dbase_close();
            break;
        }
        dbase_read(static_cast<quint32>(satz));
        const QString verweis = dbase_feldtext(RoehrenFeld::Siehevergl);
        if (verweis.isEmpty()) {
            gefunden = true;
            break;
        }
        const QString angefragt = d.nameAngefragt;
        d.nameZuLaden = verweis;
        // Closed before the next round, which opens the table again from the top.
        dbase_close();
        ++verweise;
        if (verweise > 5) {
            Prompt::zeigen(Meldungstext(5));
            // The load failed: nothing of the link chain may stay behind as the name to
            // load, which the editor and the shut-down use.
            d.nameZuLaden = angefragt;
            d.nameAngefragt.clear();
            d.ladeStatus = 3;
            return;
        }
    }

    if (gefunden) {
        RoehrenDatensatz rec;
        // The table stays open until the grid is filled, because the kWerte cells further down are
        // read from the current record and not from rec.
        DatensatzLesen(rec, static_cast<quint32>(satz));
        const auto feld = [&](int f) { return rec.texte[f]; };
        if (!d.stapelLauf && logLeeren)
            logLeeren();
        if (d.nameAngefragt != d.nameZuLaden)
            log(Meldungstext(63) + d.nameAngefragt + QStringLiteral(" = ") + d.nameZuLaden);
        panel.rNameGesucht = d.nameAngefragt;
        // From here on the record's own spelling counts: "el84" typed by the user becomes "EL84"
        // if the table has it so.
        d.nameZuLaden = feld(RoehrenFeld::Roehrenname);
        panel.rName = d.nameZuLaden;
        panel.kyrillisch = KyrillischenNamenErmitteln(d.nameZuLaden);
        d.uh = rec.zahlen[RoehrenFeld::Heizung_vo];
        panel.heizungVo = ZahlAllgemein(d.uh);
        d.ih = rec.zahlen[RoehrenFeld::Heizung_a];
        panel.heizungA = ZahlAllgemein(d.ih);
        d.sockelname = feld(RoehrenFeld::Sockel);
        panel.sockel = d.sockelname;
        d.compactron = 0;
        if (d.sockelname == QLatin1String("Compactron")) {
            d.compactron = 1;
            log(Meldungstext(64));
        }
        d.internetA = feld(RoehrenFeld::Interneta);
        panel.internetA = d.internetA;
        d.internetB = feld(RoehrenFeld::Internetb);
        panel.internetB = d.internetB.isEmpty() ? RoehrenWebLink(d.nameZuLaden) : d.internetB;
        d.bemerkungen = feld(RoehrenFeld::Bemerkunge);
        // "I:" divides the remark. In "alt I: neu" the part "alt " is logged plainly and "I: neu"
        // in the success style. With nothing behind the mark no line is logged, though the panel
        // still gets the full text.
        const qsizetype p = d.bemerkungen.indexOf(QStringLiteral("I:"));
        if (p >= 0) {
            if (p + 2 < d.bemerkungen.size()) {
                log(d.bemerkungen.left(p));
                log(MeldungStilArt::Erfolg, d.bemerkungen.mid(p));
            }
        } else {
            log(d.bemerkungen);
        }
        panel.bemerkungen = d.bemerkungen;
        log(QString());
        d.heizart = feld(RoehrenFeld::Heizart);
        // The heating check accepts a voltage of 0 only with this text, so an empty field must not
        // stay empty.
        if (d.heizart.isEmpty())
            d.heizart = QStringLiteral("keine");
        panel.heizart = d.heizart;
        const int behandlung = g.wechselstromheizung;
        const bool wechsel = d.heizart.startsWith(QLatin1Char('~'));
        // Internal DC holds unless a case below applies. Setting 1 simulates AC for kinds that
        // start with '~', setting 2 expects an external AC source for them, and setting 3 uses an
        // external source for both sorts.
        panel.heizQuelle = QStringLiteral("intern DC");
        if (wechsel && behandlung == 2)
            panel.heizQuelle = QStringLiteral("extern AC");
        else if (wechsel && behandlung == 1)
            panel.heizQuelle = QStringLiteral("int.AC Simulation");
        else if (wechsel && behandlung == 3)
            panel.heizQuelle = QStringLiteral("extern AC");
        else if (!wechsel && behandlung == 3)
            panel.heizQuelle = QStringLiteral("extern DC");

        // Clears the three system columns but not the titles in column 0, so that rows this record
        // does not fill show nothing of the previous tube.
        if (t.daten)
            for (int r = 1; r < t.daten->rowCount(); ++r)
                for (int c = 1; c <= 3; ++c)
                    t.daten->setCell(c, r, QString());
        for (int s = 1; s <= 3; ++s) {
            const QString art = feld(RoehrenFeld::Saart + s - 1);
            QString zelleText = art;
            // With an external source "Triode" becomes "~Triode", a kind of its own in the lookups
            // by kind. Empty and unused entries get no mark, since they would no longer be
            // recognised as unused.
            if (wechsel && behandlung >= 2 && !art.isEmpty() && art.at(0) != QLatin1Char('-')
                && art.at(0) != QLatin1Char(' '))
                zelleText = QLatin1Char('~') + art;
            // "-" is the one sign for an unused system that the loops and checks test for.
            if (zelleText.isEmpty() || zelleText == QLatin1String(" "))
                zelleText = QStringLiteral("-");
            setzen(s, 1, zelleText);
            // Ten pin fields per system in a row: pin index 3 of system 2 is field Sa1 + 13 and
            // goes to row 7.
            for (int pin = 0; pin < 10; ++pin)
                setzen(s, 4 + pin, feld(RoehrenFeld::Sa1 + 10 * (s - 1) + pin));
            // The cells show the fields as stored, in the locale's form.
            for (const ZeileFeld &zf : kWerte)
                setzen(s, zf.zeile, dbase_feldtext(zf.feld + s - 1));
        }
        d.regenerierStromText = QString::number(rec.ganze[RoehrenFeld::Regenerier]);
        d.getestetText = feld(RoehrenFeld::Getestet);
        d.heizbereich = feld(RoehrenFeld::Heizspannu);
        // Fills the range only where the record leaves it open; a threshold of 0 switches this
        // off.
        if (d.uh > g.heizBereichAb && g.heizBereichAb != 0 && d.heizbereich.isEmpty())
            d.heizbereich = QStringLiteral("hi");
        panel.heizbereich = d.heizbereich;
        d.heizstromAbbruch = rec.zahlen[RoehrenFeld::Heizstroma];
        // The anode-current abort values: system 1 at its own position, 2 and 3 further on.
        d.ustop[0] = rec.zahlen[RoehrenFeld::AAnodenstro];
        d.ustop[1] = rec.zahlen[RoehrenFeld::AAnodenstro + 16];
        d.ustop[2] = rec.zahlen[RoehrenFeld::AAnodenstro + 17];
        d.g1KennlinieAb = rec.zahlen[RoehrenFeld::G1kennlini];
        // The start of the G1 curve is kept as a negative voltage, so a stored 12 becomes -12. A 0
        // stays and tells KurvenDefaultsSetzen that the record gives no start.
        if (d.g1KennlinieAb > 0)
            d.g1KennlinieAb *= -1;
        for (int s = 1; s <= 3; ++s) {
            double v = rec.zahlen[RoehrenFeld::Aac + s - 1];
            // Without a stored value half the heater voltage is assumed for AC heating: 6.3 V
            // gives 3.15. Unused systems get "0" just below.
            if (v == 0 && wechsel)
                v = d.uh * 0.5;
            setzen(s, 65, ZahlAllgemein(v));
            if (zelle(s, 1) == QLatin1String("-"))
                setzen(s, 65, QStringLiteral("0"));
        }
        if (behandlung == 1 && wechsel)
            log(Meldungstext(65));
        panel.fadentest = Meldungstext(66) + panel.heizQuelle;
        panel.stromregelung = feld(RoehrenFeld::Regelung) == QLatin1String("Strom");
        d.ufk = rec.zahlen[RoehrenFeld::Ufk];
        d.ufk2 = rec.zahlen[RoehrenFeld::Ufk2];
        dbase_close();

        // Socket picture and batch autostart from the socket table.
        dbase().memoUnterdrueckt = true;
        d.sockelbildName.clear();
        if (dbase_open(QStringLiteral("ZelSockel.dbf")) == 1) {
            for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
                dbase_read(i);
                if (dbase_feldtext(0) == d.sockelname) {
                    d.sockelbildName = dbase_feldtext(2);
                    d.sockelBatchAutostart = dbase_feldtext(7) == QLatin1String("ja") ? 1 : 0;
                }
            }
            dbase_close();
        }
        dbase().memoUnterdrueckt = false;
        if (!d.sockelbildName.isEmpty()) {
            if (sockelbildLaden)
                sockelbildLaden(Pfade::inOrdner(programmOrdner(), QStringLiteral("Sockel_PinNr/") + d.sockelbildName));
        } else {
            Prompt::zeigen(Meldungstext(6) + d.sockelname + Meldungstext(7));
        }
        if (g.bilderAnzeigen && bilderZeigen)
            bilderZeigen();
        const double g1Bereich = Versorgungskarte::Vollausschlag(Versorgungskarte::kG1, true);
        // Cut down to a multiple of 10: a range of 57.3 gives trunc(5.73) * 10 = 50. The curve
        // defaults use it as the largest negative grid voltage.
        d.trackMaximum = static_cast<int>(std::trunc(g1Bereich * 0.1)) * 10;

        for (int s = 1; s <= 3; ++s) {
            if (zelle(s, 1) == QLatin1String("-"))
                continue;
            // KurvenDefaultsSetzen reads the voltages and the test row from roehre(), so both
            // lookups have to run for this system first.
            d.aktuellesSystem = s;
            GridToGlobalExecute();
            RowInGridSuchenExecute();
            KurvenDefaultsSetzen(s);
        }
        ArtTitelSetzen();

        // System 2 is no system here but an extra voltage for G2. With 150 V in system 1 and 100 V
        // in system 2, column 3 shows "=Ug2: 250" and column 2 "+100 extern". The number has to be
        // read before its cell is overwritten, and the "-" makes the checks below pass over the
        // system.
        if (zelle(2, 1) == QLatin1String("+extern g2 supply")) {
            setzen(2, 1, QStringLiteral("-"));
            d.externG2Spannung = zahl(zelle(2, 25));
            setzen(3, 25, QStringLiteral("=Ug2: ") + ZahlAllgemein(zahl(zelle(1, 25)) + d.externG2Spannung));
            setzen(2, 25, QStringLiteral("+") + ZahlAllgemein(d.externG2Spannung) + QStringLiteral(" extern"));
            setzen(2, 26, QString());
            setzen(3, 26, QString());
            panel.extG2 = QStringLiteral("+extern [V]: ") + ZahlAllgemein(d.externG2Spannung) + QLatin1Char(' ');
            panel.extG2Sichtbar = true;
        } else {
            d.externG2Spannung = 0.0;
            panel.extG2Sichtbar = false;
        }
        panel.geladen = true;
    }

    if (d.ladeStatus == 0)
        RoehrenDatenPruefenAlleSystemeExecute();
    else
        log(Meldungstext(67) + d.nameZuLaden + Meldungstext(68));
    log(QString());
    // Runs after the defaults so that values saved for this tube replace them; the other way round
    // they would be lost.
    KpaLesen();
    if (kennlinienLegende)
        kennlinienLegende();
    CtpLesen();
    d.aktuellesSystem = 4;
}

// Curve defaults, titles, parameter files --------------------------------------------------

void RoehrenLogik::KurvenDefaultsSetzen(int s)
{
    const RoehrenDaten &d = roehre();
    // Expects the shared values to be those of system s. The blocks below depend on which tests
    // the kind allows.
    const double T = d.trackMaximum;
    const double G = d.g1KennlinieAb;
    const QString art = zelle(s, 1);
    if (testErlaubt(kTestKennlG)) {
        setzen(s, 37, QStringLiteral("UG1/IA"));
        // Three times UG1, kept between -T and -3. With T = 50, a UG1 of -8 gives -24, -20 gives
        // -50 instead of -60, and -0.5 gives -3. A start value from the record replaces the result
        // without these limits.
        double g = Runden1(3 * d.ug1);
        if (g < -T)
            g = -T;
        if (g > -3)
            g = -3;
        if (G != 0)
            g = G;
        const QString gt = ZahlAllgemein(g);
        setzen(s, 38, ZahlAllgemein(d.ua));
        setzen(s, 39, gt);
        setzen(s, 40, ZahlAllgemein(d.ug2));
        setzen(s, 41, ZahlAllgemein(d.ug3));
        // The second and third curve take 75 and 50 percent of UA and UG2: 200 V becomes 150 V and
        // 100 V. UG3 and the G1 start stay the same for all three.
        setzen(s, 42, ZahlAllgemein(Runden0(d.ua * 0.75)));
        setzen(s, 43, gt);
        setzen(s, 44, ZahlAllgemein(Runden0(d.ug2 * 0.75)));
        setzen(s, 45, ZahlAllgemein(d.ug3));
        setzen(s, 46, ZahlAllgemein(Runden0(d.ua * 0.5)));
        setzen(s, 47, gt);
        setzen(s, 48, ZahlAllgemein(Runden0(d.ug2 * 0.5)));
        setzen(s, 49, ZahlAllgemein(d.ug3));
    }
    const bool stabi = art == QLatin1String("Stabi");
    if (testErlaubt(kTestKennlA) && !stabi) {
        setzen(s, 51, QStringLiteral("UA/IA"));
        setzen(s, 52, ZahlAllgemein(d.ua));
        double u = d.ug1 * 0.5;
        // The simulation's offset from row 65 must not bring the grid above 0. With UG1 = -4, u is
        // -2; an offset of 3.15 would make 1.15, so u becomes -3.15.
        if (d.heizart.startsWith(QLatin1Char('~')) && geraet().wechselstromheizung == 1) {
            const double off = zahl(zelle(s, 65));
            if (u + off >= 0)
                u = -off;
        }
        setzen(s, 53, rundenNachGroesse(u));
        setzen(s, 54, ZahlAllgemein(d.ug2));
        setzen(s, 55, ZahlAllgemein(d.ug3));
        // A diode has no control grid to step, so it gets only the first curve.
        if (art != QLatin1String("Diode") && art != QLatin1String("~Diode")) {
            setzen(s, 56, ZahlAllgemein(d.ua));
            QString v = rundenNachGroesse(d.ug1);
            // A UG1 of 0 would make all three curves equal; -1 here and -2 for the third keep them
            // apart.
            if (zahl(v) == 0)
                v = QStringLiteral("-1");
            setzen(s, 57, v);
            setzen(s, 58, ZahlAllgemein(d.ug2));
            setzen(s, 59, ZahlAllgemein(d.ug3));
            setzen(s, 60, ZahlAllgemein(d.ua));
            // Twice UG1, but no further than the device reaches: with T = 50, a UG1 of -30 would
            // ask for -60 and gets -50.
            double w = d.ug1 * 2;
            if (std::fabs(std::trunc(d.ug1 * 2)) > std::fabs(T))
                w = -T;
            QString wt = rundenNachGroesse(w);
            if (zahl(wt) == 0)
                wt = QStringLiteral("-2");
            setzen(s, 61, wt);
            setzen(s, 62, ZahlAllgemein(d.ug2));
            setzen(s, 63, ZahlAllgemein(d.ug3));
        }
    }
    // A stabiliser gets one curve up to its highest UA, with UG2 and UG3 at 0.
    if (testErlaubt(kTestKennlA) && stabi) {
        setzen(s, 52, ZahlAllgemein(d.uaMax));
        setzen(s, 53, ZahlAllgemein(Runden0(d.ug1 * 0.5)));
        setzen(s, 54, QStringLiteral("0"));
        setzen(s, 55, QStringLiteral("0"));
        setzen(s, 51, QStringLiteral("UA/IA"));
    }
    // Comes last and writes the same rows 51 to 63, so a kind that allows both tests ends up with
    // the UG2/IA settings.
    if (testErlaubt(kTestKennlG2)) {
        setzen(s, 52, ZahlAllgemein(d.ua));
        setzen(s, 53, rundenNachGroesse(d.ug1 * 0.5));
        setzen(s, 54, ZahlAllgemein(d.ug2));
        setzen(s, 55, ZahlAllgemein(d.ug3));
        setzen(s, 51, QStringLiteral("UG2/IA"));
        setzen(s, 56, ZahlAllgemein(d.ua));
        QString v = rundenNachGroesse(d.ug1);
        if (zahl(v) == 0)
            v = QStringLiteral("-1");
        setzen(s, 57, v);
        setzen(s, 58, ZahlAllgemein(d.ug2));
        setzen(s, 59, ZahlAllgemein(d.ug3));
        setzen(s, 60, ZahlAllgemein(d.ua));
        QString w = rundenNachGroesse(d.ug1 * 2);
        if (zahl(w) == 0)
            w = QStringLiteral("-2");
        setzen(s, 61, w);
        setzen(s, 62, ZahlAllgemein(d.ug2));
        setzen(s, 63, ZahlAllgemein(d.ug3));
    }
}

void RoehrenLogik::ArtTitelSetzen()
{
    // Chooses the titles in column 0 by the kinds of the three systems. The first loop finds out
    // whether there are multi-grid kinds, others or both; the plain titles are then written and
    // replaced where needed. On return system 1 is the current one.
    RoehrenDaten &d = roehre();
    QString a, b, c, dd;
    bool multi = false, andere = false;
    for (int s = 1; s <= 3; ++s) {
        d.systemart = zelle(s, 1);
        RowInGridSuchenExecute();
        if (d.systemart == QLatin1String("-"))
            continue;
        // Three letters are enough to tell these kinds; the rest of the word does not matter.
        QString q = d.systemart.left(3);
        if (q == QLatin1String("Okt") || q == QLatin1String("Hex") || q == QLatin1String("Hep") || q == QLatin1String("Non")) {
            if (q == QLatin1String("Hep"))
                q = QStringLiteral("Hept");
            multi = true;
            const int r = d.systemartZeile;
            // Electrode name from the kind's row plus the short kind, for example "A(Okt)". If
            // several systems are multi-grid kinds, the last one supplies the names.
            const auto n = [&](int col) {
                return (t.nameSchiene ? t.nameSchiene->cell(col, r) : QString()) + QLatin1Char('(') + q + QLatin1Char(')');
            };
            a = n(3);
            b = n(5);
            c = n(4);
            dd = n(6);
        } else {
            andere = true;
        }
    }
    // Written for each tube, because a Nixie tube loaded before has put its own titles into rows
    // 22 to 32.
    if (t.daten) {
        const QStringList typisch = {Meldungstext(501), QStringLiteral("UA [V]"), QStringLiteral("UG1 [V]"),
                                     QStringLiteral("UG2 [V]"), QStringLiteral("UG3 [V]"), QStringLiteral("IA [mA]"),
                                     QStringLiteral("IG2 [mA]"), QStringLiteral("S [mA/V]"), QStringLiteral("µ"),
                                     QStringLiteral("D [%]"), QStringLiteral("Ri [kOhm]")};
        for (int i = 0; i < typisch.size(); ++i)
            t.daten->setCell(0, 22 + i, typisch.at(i));
    }
    if (emissionBezeichnen)
        emissionBezeichnen();
    auto em = [&](int r, const QString &text) {
        if (t.emission)
            t.emission->setCell(0, r, text);
    };
    QStringList zeilen;
    // With both sorts present a title has to serve both, as in "UA|A(Okt) [V]". With multi-grid
    // systems alone it becomes "UA(Okt) [V]", and otherwise it stays "UA [V]".
    if (multi && andere) {
        em(2, Meldungstext(506) + a + QStringLiteral(" [mA]"));
        em(3, Meldungstext(507) + a + QStringLiteral(" [mA]"));
        em(5, Meldungstext(508) + b + QStringLiteral(" [mA]"));
        em(6, Meldungstext(509) + b + QStringLiteral(" [mA]"));
        zeilen = {QStringLiteral("UA|") + a + QStringLiteral(" [V]"), QStringLiteral("UG1|") + c + QStringLiteral(" [V]"),
                  QStringLiteral("UG2|") + b + QStringLiteral(" [V]"), QStringLiteral("UG3|") + dd + QStringLiteral(" [V]"),
                  QStringLiteral("IA|") + a + QStringLiteral(" [mA]"), QStringLiteral("IG2|") + b + QStringLiteral(" [mA]")};
    } else if (multi) {
        em(2, Meldungstext(510) + a + QStringLiteral(" [mA]"));
        em(3, Meldungstext(511) + a + QStringLiteral(" [mA]"));
        em(5, Meldungstext(512) + b + QStringLiteral(" [mA]"));
        em(6, Meldungstext(513) + b + QStringLiteral(" [mA]"));
        zeilen = {QStringLiteral("U") + a + QStringLiteral(" [V]"), QStringLiteral("U") + c + QStringLiteral(" [V]"),
                  QStringLiteral("U") + b + QStringLiteral(" [V]"), QStringLiteral("U") + dd + QStringLiteral(" [V]"),
                  QStringLiteral("I") + a + QStringLiteral(" [mA]"), QStringLiteral("I") + b + QStringLiteral(" [mA]")};
    } else {
        em(2, Meldungstext(502));
        em(3, Meldungstext(503));
        em(5, Meldungstext(504));
        em(6, Meldungstext(505));
        zeilen = {QStringLiteral("UA [V]"), QStringLiteral("UG1 [V]"), QStringLiteral("UG2 [V]"),
                  QStringLiteral("UG3 [V]"), QStringLiteral("IA [mA]"), QStringLiteral("IG2 [mA]")};
    }
    // Six titles for rows 23 to 28; the rows from 29 on keep those set above.
    for (int i = 0; i < zeilen.size(); ++i)
        setzen(0, 23 + i, zeilen.at(i));

    // Magic eyes: the result titles come from the manual window's glow-picture table.
    const QString s1 = zelle(1, 1), s2 = zelle(2, 1);
    if (s1 == QLatin1String("Mag.Auge") && magAugeTitel && t.emission) {
        if (s2 == QLatin1String("Mag.Auge") || s2 == QLatin1String("-")) {
            // The two arrays are read in pairs: title 0 goes to row 2, title 2 to row 3, title 1
            // to row 5 and title 3 to row 6. Rows without a glow title are blanked.
            const int quelle[] = {0, 2, 1, 3};
            const int ziel[] = {2, 3, 5, 6};
            for (int i = 0; i < 4; ++i)
                em(ziel[i], magAugeTitel(quelle[i]));
            em(8, QString());
            for (int i = 0; i < 3; ++i)
                em(9 + i, magAugeTitel(4 + i));
            em(12, QString());
            em(13, QString());
            em(14, leuchtbildTitel ? leuchtbildTitel() : QString());
            for (int r = 15; r <= 20; ++r)
                em(r, QString());
        } else if (s2 == QLatin1String("Triode") || s2 == QLatin1String("Pentode") || s2 == QLatin1String("Diode")) {
            const int quelle[] = {0, 2, 1, 3, 4, 5, 6};
            const int ziel[] = {2, 3, 5, 6, 9, 10, 11};
            // A second system of another kind shares the rows, so the title found there is kept
            // behind a bar. It is read before em writes the joined text back.
            for (int i = 0; i < 7; ++i)
                em(ziel[i], magAugeTitel(quelle[i]) + QStringLiteral(" | ") + t.emission->cell(0, ziel[i]));
            em(14, (leuchtbildTitel ? leuchtbildTitel() : QString()) + QStringLiteral(" | ") + t.emission->cell(0, 14));
        }
    }

    // The loop above left systemart at system 3. The two tests below ask about system 1, so kind,
    // check and row lookup are brought back to it.
    d.systemart = zelle(1, 1);
    d.aktuellesSystem = 1;
    RoehrenDatenPruefenExecute();
    RowInGridSuchenExecute();
    if (testErlaubt(kTestNixie)) {
        const QStringList n = {Meldungstext(514), QString(), QString(), Meldungstext(515), QString(),
                               QStringLiteral("min.IK [mA]"), QStringLiteral("max.IK [mA]"), QStringLiteral("Izünd [V]"),
                               QStringLiteral("Ubrenn [V]"), Meldungstext(516), Meldungstext(517)};
        // The index gives the row, so the empty entries are needed: they blank rows and keep the
        // later titles in place.
        for (int i = 0; i < n.size(); ++i)
            setzen(0, 22 + i, n.at(i));
    }
    if (testErlaubt(kTestStabi)) {
        const QStringList n = {Meldungstext(518), Meldungstext(519), Meldungstext(520), QString(), Meldungstext(521),
                               Meldungstext(522), QString(), Meldungstext(523), Meldungstext(524), QString(),
                               QStringLiteral("max. IA [mA]"), QString(), Meldungstext(698)};
        // Thirteen entries for rows 1 to 13; the loop after it empties the rest up to 20.
        for (int i = 0; i < n.size(); ++i)
            em(1 + i, n.at(i));
        for (int r = 14; r <= 20; ++r)
            em(r, QString());
    }
}

void RoehrenLogik::KpaLesen()
{
    const RoehrenDaten &d = roehre();
    QString name = d.nameZuLaden;
    // A slash in the tube name would be taken for a folder: "ECC83/S" is looked for as
    // ECC83-S.KPA.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString pfad = bibliothek().globaleDatenOrdner + name + QStringLiteral(".KPA");
    QFile f(pfad);
    // Most lookups may end here without a message: a tube without a file of its own simply keeps
    // the defaults.
    if (!QFileInfo::exists(pfad) || !f.open(QIODevice::ReadOnly))
        return;
    KpaDatei k;
    KpaDateiLesen(f, k);
    f.close();
    const QChar dez = bibliothek().dezimalTrenner;
    for (int c = 0; c <= 3; ++c)
        for (int r = KpaDatei::kErsteZeile; r <= KpaDatei::kLetzteZeile; ++r) {
            QString text = k.zellen[c][r - KpaDatei::kErsteZeile];
            // The file may hold either decimal sign, so the value columns are brought to the
            // program's own: with a comma set, "1.5" becomes "1,5". Column 0 holds titles and is
            // taken as stored.
            if (c >= 1) {
                if (dez == QLatin1Char('.'))
                    text.replace(QLatin1Char(','), QLatin1Char('.'));
                else
                    text.replace(QLatin1Char('.'), QLatin1Char(','));
            }
            // Empty cells are written too, so a blank in the file clears the default that stood
            // there.
            setzen(c, r, text);
        }
    if (VersionVergleichen(k.version, QStringLiteral("9.0.0.0")) >= 0)
        for (int c = 1; c <= 3; ++c)
            setzen(c, 64, k.zeile64[c - 1]);
    log(Meldungstext(69) + pfad + Meldungstext(70));
}

void RoehrenLogik::CtpLesen()
{
    QString name = roehre().nameZuLaden;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name += QStringLiteral(".ctp");
    const QString pfad = bibliothek().globaleDatenOrdner + name;
    if (QFileInfo::exists(pfad)) {
        // Without a loader nothing counts as loaded and no line is logged.
        const bool geladen = ctpLaden && ctpLaden(pfad);
        // The program folder is set again whatever the loader did with the current directory.
        QDir::setCurrent(programmOrdner());
        if (geladen)
            log(QLatin1Char('\'') + name + Meldungstext(70));
    } else if (ctpZuruecksetzen) {
        // Runs only when the tube has no file; a file that is there but fails to load does not
        // lead here.
        ctpZuruecksetzen();
    }
}
