/*
 * Narrows a list of candidate tubes by heater data, cathodes, number of systems and electrode
 * positions, and runs the tester measurements that supply the last three. KathodenSuchen takes
 * heater pins and pin groups from one grid and writes cathodes, currents and assignments into
 * another; ElektrodenSuchen copies that second grid and splits each cathode's electrodes into
 * systems, so it has to run afterwards. Both drive the tester through shared state (tube data,
 * switching state, abort code) and the hooks in Umgebung, and stop at a wait that reports an
 * abort. The exclusion functions compare these results with the tube record that is current at
 * that moment.
 */
#include "tester/identifizierung/elektroden.h"
#include "tester/core/laufabbruch.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"

#include <algorithm>
#include <cmath>

namespace Identifizierung {

namespace {

// Reads from the record the database holds at this moment, so it is only meaningful inside an
// Ausschliessen callback or after a successful dbase_read.
QString feld(int n)
{
    return dbase_feldtext(n).trimmed();
}

double zahl(const QString &text)
{
    return TextNachDouble(text);
}

// Hooks are optional: an unset one is skipped, which lets a search run without a window attached.
void rufen(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

// The three heater names, FM included. The searches use this to keep heater pins out of the
// electrode switching, although heizenUndWarten feeds only F1 and F2.
bool heizpin(const QString &n)
{
    return n == QStringLiteral("F1") || n == QStringLiteral("F2") || n == QStringLiteral("FM");
}

// A record entry that contradicts no measurement: a pin without a function, or one marked "IV",
// may turn out to be joined to a measured electrode.
bool frei(const QString &f)
{
    return f.isEmpty() || f == QStringLiteral("IV");
}

// A pin's connection group; pins without one form no group.
QList<int> gruppe(const StringGrid &pins, int pin)
{
    // The result contains the pin itself and is in ascending order. Callers rely on both: they
    // skip the pin with k != r, or take only the partners above it with k > r.
    QList<int> g;
    const QString nr = pins.cell(kGruppe, pin);
    if (nr.isEmpty())
        return g;
    for (int k = 1; k <= 10; ++k)
        if (pins.cell(kGruppe, k) == nr)
            g.append(k);
    return g;
}

// One pin command with its log line (message text, pin, second text).
struct Stifte {
    // Held by reference, so the Umgebung must outlive this object; the searches pass their own
    // local copy.
    Umgebung &u;
    void setzen(int pin, int maske, const QString &vorn, const QString &hinten)
    {
        MidiSenden(pin, maske);
        rufen(u.meldung, vorn + QString::number(pin) + hinten);
    }
    // The masks used throughout the searches: 2 puts a pin on ground, 20 puts it at +, 0
    // disconnects it.
    void an0(int pin) { setzen(pin, 2, Meldungstext(417), Meldungstext(418)); }
    void anPlus(int pin) { setzen(pin, 20, Meldungstext(417), Meldungstext(436)); }
    void aus(int pin) { setzen(pin, 0, Meldungstext(417), QStringLiteral(" off")); }
};

// The tab-4 voltage for the heater; false (with the reason) when there is none.
bool heizspannungLesen(const QString &text, double &uh, QString &grund)
{
    // Zero and negative voltages are refused like unreadable text, because a cold heater would
    // make every later current reading meaningless.
    if (!EingabeNachDouble(text, uh) || uh <= 0.0) {
        grund = QString::fromUtf8("Heizspannung (V) auf Reiter 4 fehlt - bitte erst die Heizspannung eintragen");
        return false;
    }
    return true;
}

// The heater switched on at the pins named "F1" and "F2" in column spalte of namen with
// the tab-4 voltage, then the warm-up window. False when the run must stop there; an
// operator's abort shows abbruchText and clears the measurement flag.
bool heizenUndWarten(const StringGrid &namen, int spalte, double uh, int abbruchText, Umgebung &u)
{
    // Several pins may carry the same heater name; each is connected in turn, with a wait in
    // between that can end the loop early.
    ErhoehungswertSetzen(0.0);
    bool gestoppt = false;
    for (int p = 1; p <= 10 && !gestoppt; ++p) {
        const QString n = namen.cell(spalte, p);
        if (n != QStringLiteral("F1") && n != QStringLiteral("F2"))
            continue;
        MidiSenden(p, n == QStringLiteral("F1") ? 2 : 8);
        gestoppt = MessWarten(50, u);
    }
    // Read before the heater step, so that a stop during the pin loop is judged by the code that
    // caused it. On the normal path the warm-up result replaces it.
    int code = Abbruchcode();
    if (!gestoppt) {
        RoehrenDaten &rd = roehre();
        SchaltZustand &s = schaltung();
        // The switch-on hook takes no arguments, so the voltage has to be in the shared tube data
        // before the call.
        rd.uh = uh;
        rd.heizbereich.clear();
        // Suppressed only for the heating phase. vorbereiten() withdraws it before measuring, and
        // the closing step of each search resets it on an abort as well.
        s.softstartUnterdrueckt = 1;
        if (u.heizungEinschalten)
            u.heizungEinschalten();
        s.regelungH = 1;
        gestoppt = u.abbrechen && u.abbrechen();
        // Without a warm-up hook the run goes on at once, since 1 counts as success; a negative
        // result counts as an abort.
        if (!gestoppt)
            code = u.aufwaermen ? u.aufwaermen() : 1;
    }
    if (code == Abbruch::kBediener) {
        rufen(u.status, Meldungstext(abbruchText));
        ueberwachung().messungLaeuft = 0;
    }
    return !gestoppt && code >= 0;
}

// As before a static measurement: soft start back, regulation off, G2 through its
// resistors, the last G2 and anode values forgotten.
void vorbereiten()
{
    // Has to come after heizenUndWarten, which leaves soft start suppressed and the heater
    // regulation on.
    SchaltZustand &s = schaltung();
    s.softstartUnterdrueckt = 0;
    s.regelungH = 0;
    MagischesAugeSetzen(true);
    s.letzterG2Wert8 = 0;
    s.letzterAnodenwert8 = 0;
}

// Stores the target voltage first and then calls the hook, which takes no value of its own.
// Switching down to 0 V takes the same path, so g2(0.0, u) is how the searches remove the voltage
// before they move pins.
void g2(double volt, Umgebung &u)
{
    roehre().ug2 = volt;
    if (u.g2Einschalten)
        u.g2Einschalten();
}

void anode(double volt, Umgebung &u)
{
    roehre().ua = volt;
    if (u.anodeEinschalten)
        u.anodeEinschalten();
}

// Row 0 and column 0 stay untouched because they lie outside both loops. The colCount check allows
// a bisSpalte larger than the grid.
void zeilenLeeren(StringGrid &g, int bisSpalte)
{
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= bisSpalte && c < g.colCount(); ++c)
            g.setCell(c, r, QString());
}

// The hooks of a search: the tester's own over-current report (it has cut its supplies)
// stops the run like an abort code.
Umgebung mitUeberstrom(const Umgebung &aussen)
{
    // The new abort hook captures the outer Umgebung by value and asks the outer hook in turn.
    // Capturing u instead would make the hook call itself.
    Umgebung u = aussen;
    // An over-current report left from an earlier measurement has to be acknowledged first, or it
    // would end the new run at its first wait.
    UeberstromQuittieren();
    u.abbrechen = [aussen] {
        const VerbindungsZustand &v = verbindung();
        // The check on the abort code makes the report count once: after AbbruchSetzen the code is
        // negative, so later polls neither set it again nor repeat the message.
        if (v.ueberstrom && Abbruchcode() >= 0) {
            AbbruchSetzen(Abbruch::kVersorgung);
            rufen(aussen.meldung, Meldungstext(128));
        }
        if (aussen.abbrechen && aussen.abbrechen())
            return true;
        return Abbruchcode() < 0;
    };
    return u;
}

QString stromText(double ma)
{
    return AssistentZahl(ma, 3);
}

} // namespace

// ---- Tab 4 ----

double WarmwiderstandFaktor(const QString &eintrag)
{
    // Only the text before the first space is converted, so an entry may carry an explanation
    // after its number: "4 xyz" is read as "4".
    return AssistentWert(eintrag.section(QLatin1Char(' '), 0, 0));
}

// A record value of 0 means that nothing is known, so it never excludes a tube. The limits
// themselves still fit: with soll 20 and a tolerance of 10 percent, d is 2 and everything from 18
// to 22 stays.
bool AusserhalbToleranz(double satzwert, double soll, double toleranzProzent)
{
    if (satzwert == 0.0)
        return false;
    const double d = soll * toleranzProzent / 100.0;
    return satzwert < soll - d || satzwert > soll + d;
}

// The callback answers whether the current record stays in the list, hence the negation. Records
// without a cold resistance stay, because AusserhalbToleranz passes a 0.
int NachKaltwiderstandAusschliessen(StringGrid &auswahl, double rk, double toleranz)
{
    return Ausschliessen(auswahl, [&](int) { return !AusserhalbToleranz(zahl(feld(RoehrenFeld::Kaltwiderstand)), rk, toleranz); });
}

int NachWarmwiderstandAusschliessen(StringGrid &auswahl, double rw, double toleranz)
{
    return Ausschliessen(auswahl, [&](int) {
        const double u = zahl(feld(RoehrenFeld::Heizung_vo)), i = zahl(feld(RoehrenFeld::Heizung_a));
        // The hot resistance is derived from the rated heater data: 6.3 V and 0.3 A give 21 ohms.
        // If either value is missing the result is 0, which also avoids the division, and the tube
        // stays in the list.
        const double r = u != 0.0 && i != 0.0 ? u / i : 0.0;
        return !AusserhalbToleranz(r, rw, toleranz);
    });
}

// Voltage and current are independent criteria, each with its own switch and tolerance. A tube has
// to meet those switched on; with both off, every tube passes.
int NachHeizdatenAusschliessen(StringGrid &auswahl, bool mitU, double u, double tu, bool mitI, double i, double ti)
{
    return Ausschliessen(auswahl, [&](int) {
        if (mitU && AusserhalbToleranz(zahl(feld(RoehrenFeld::Heizung_vo)), u, tu))
            return false;
        return !(mitI && AusserhalbToleranz(zahl(feld(RoehrenFeld::Heizung_a)), i, ti));
    });
}

void HeizdatenTabelle(const StringGrid &auswahl, StringGrid &h)
{
    // The old contents are cleared before the grid shrinks to the heading and one empty row;
    // further rows are added only as new pairs turn up.
    for (int r = 1; r < h.rowCount(); ++r)
        for (int c = 0; c < h.colCount(); ++c)
            h.setCell(c, r, QString());
    h.setRowCount(2);
    int zeilen = 1; // rows holding a pair
    for (int r = 0; r < auswahl.rowCount(); ++r) {
        if (auswahl.cell(kName, r).isEmpty())
            continue;
        const QString uh = auswahl.cell(kHeizspannung, r), ih = auswahl.cell(kHeizstrom, r);
        bool gefunden = false;
        // Pairs are compared as text, not as numbers, so "6.3" and "6.30" would get separate rows.
        // Column 2 counts how many candidates share the pair.
        for (int z = 1; z < zeilen && !gefunden; ++z)
            if (h.cell(0, z) == uh && h.cell(1, z) == ih) {
                h.setCell(2, z, QString::number(h.cell(2, z).toInt() + 1));
                gefunden = true;
            }
        // A candidate without a positive heater voltage gets no row. The check comes after the
        // search because such a pair can never have been entered.
        if (gefunden || TextNachDouble(uh) <= 0.0)
            continue;
        // zeilen is also the index of the next free row: the first pair goes into row 1, which
        // already exists, and the second one makes the grid grow to three rows.
        if (zeilen >= h.rowCount())
            h.setRowCount(zeilen + 1);
        h.setCell(0, zeilen, uh);
        h.setCell(1, zeilen, ih);
        h.setCell(2, zeilen, QStringLiteral("1"));
        ++zeilen;
    }
    // Sorted by the lesser key first: current, then voltage. Rows of equal voltage stay ordered by
    // current as long as the second sort keeps the order of equal rows. With a single pair there
    // is nothing to sort.
    if (zeilen > 2) {
        GridSortieren(h, 1, GridSortArt::Zahl, 1, zeilen - 1, TextNachDouble);
        GridSortieren(h, 0, GridSortArt::Zahl, 1, zeilen - 1, TextNachDouble);
    }
}

// ---- Tab 5 ----

KathodenErgebnis KathodenSuchen(const StringGrid &heiz, StringGrid &pins, const QString &heizspannung,
                                const QString &ruhestrom, Umgebung &aussen)
{
    // A plain copy for the input checks, so that errors can be reported. The over-current hook is
    // added only once the inputs are accepted, which leaves the tester state untouched after a
    // refusal.
    Umgebung u = aussen;
    KathodenErgebnis e;
    double uh = 0.0, t = 0.0;
    QList<int> f1, f2;
    // Column 11 of heiz holds the heater names found on tab 3 and column 12 the connection groups;
    // both are carried over into pins further down.
    for (int p = 1; p <= 10; ++p) {
        if (heiz.cell(11, p) == QStringLiteral("F1"))
            f1.append(p);
        else if (heiz.cell(11, p) == QStringLiteral("F2"))
            f2.append(p);
    }
    // Refused before anything is switched: without the heater voltage or its pins every
    // tube would read as directly heated or without cathodes.
    if (!heizspannungLesen(heizspannung, uh, e.grund)) {
    } else if (f1.isEmpty() || f2.isEmpty()) {
        e.grund = QString::fromUtf8("Heizfadenanschlüsse F1 und F2 fehlen (Reiter 3) - bitte erst die Heizfadenanschlüsse bestimmen");
    } else if (!EingabeNachDouble(ruhestrom, t)) {
        e.grund = EingabeFehlerMeldung(QStringLiteral("Strom < (mA)"), ruhestrom);
    }
    if (!e.grund.isEmpty()) {
        e.ende = Ende::FalscheEingabe;
        rufen(u.fehler, e.grund);
        return e;
    }

    // A negative code left from an earlier run would stop this one at its first wait, so it is
    // cleared before anything is switched.
    AbbruchSetzen(0);
    u = mitUeberstrom(aussen);
    rufen(u.status, Meldungstext(394));
    zeilenLeeren(pins, 7);
    for (int p = 1; p <= 10; ++p) {
        pins.setCell(kGruppe, p, heiz.cell(12, p));
        // A "?" is not copied. The cell stays empty, so the pin is treated as an ordinary
        // electrode and takes part in the search.
        if (heiz.cell(11, p) != QStringLiteral("?"))
            pins.setCell(kSys1, p, heiz.cell(11, p));
    }
    Stifte st{u};
    // Highest current seen so far at each pin, indexed 1 to 10 like the grid rows; index 0 is
    // unused.
    double strom[11] = {};
    // Every way out after this point goes through here, finished or aborted, so that the
    // regulation flags are reset and all pins and supplies are commanded off.
    const auto ende = [&](Ende wie) {
        e.ende = wie;
        rufen(u.status, Meldungstext(400));
        schaltung().regelungH = 0;
        schaltung().softstartUnterdrueckt = 0;
        MidiSenden(Protokoll::kAllesAus, 0);
        return e;
    };
    const auto heizer = [&](int p) { return heizpin(pins.cell(kSys1, p)); };
    const auto kathode = [&](int p) { return pins.cell(kSys1, p) == QStringLiteral("K"); };
    // Tells whether a pin is still without an entry in the given columns. Since heater names and
    // cathode marks stand in the system columns, it also keeps those pins from being tested as
    // electrodes.
    const auto leer = [&](int p, std::initializer_list<int> spalten) {
        for (int c : spalten)
            if (!pins.cell(c, p).isEmpty())
                return false;
        return true;
    };

    MidiSenden(Protokoll::kAllesAus, 0);
    if (!heizenUndWarten(heiz, 11, uh, 395, u))
        return ende(Ende::Abgebrochen);
    vorbereiten();
    roehre().ug2 = 150.0;
    // All pins except the heater go to + while no cathode is grounded, so any current now can only
    // come from the filament itself.
    for (int p = 1; p <= 10; ++p)
        if (!heizer(p)) {
            MidiSenden(p, 20);
            if (MessWarten(50, u))
                return ende(Ende::Abgebrochen);
        }
    g2(150.0, u);
    if (MessWarten(geraet().delayLang, u))
        return ende(Ende::Abgebrochen);

    int c = 0;
    // More than 0.1 mA here means that the filament emits, so the tube is directly heated and the
    // cathode search is skipped with c still 0. Otherwise each free pin is grounded in turn to see
    // whether current starts to flow.
    if (verbindung().ig2 <= 0.1) {
        bool mehrGemeldet = false;
        for (int r = 1; r <= 10; ++r) {
            const QString text = Meldungstext(396) + QString::number(r);
            rufen(u.status, text);
            rufen(u.meldung, QString());
            rufen(u.meldung, text);
            // The voltage is taken away and the relays are given time before pins change, so that
            // no pin is switched under load. The pin grounded in the previous round then returns
            // to +.
            g2(0.0, u);
            if (MessWarten(geraet().delayRelais, u))
                return ende(Ende::Abgebrochen);
            for (int p = 1; p <= 10; ++p)
                if (!heizer(p)) {
                    st.anPlus(p);
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
            if (!leer(r, {kSys1, kSys2, kSys3}))
                continue;
            st.an0(r);
            if (MessWarten(20, u))
                return ende(Ende::Abgebrochen);
            for (int k : gruppe(pins, r))
                if (k != r) {
                    st.an0(k);
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
            g2(150.0, u);
            if (MessWarten(geraet().delayLang, u))
                return ende(Ende::Abgebrochen);
            // Current from a grounded pin towards the others at + marks a cathode. Say pins 3 and
            // 8 are joined: pin 3 draws 0.4 mA, c becomes 1, and both get "K" and number 1. Pin 8
            // is then skipped, because its system column is no longer empty.
            if (verbindung().ig2 > 0.15) {
                ++c;
                QList<int> markiert{r};
                for (int k : gruppe(pins, r))
                    if (k > r)
                        markiert.append(k);
                for (int k : markiert) {
                    // The grid has three system columns; a fourth cathode keeps only its number.
                    if (c <= 3)
                        pins.setCell(c, k, QStringLiteral("K"));
                    pins.setCell(kKathodeNr, k, QString::number(c));
                }
                if (c > 3 && !mehrGemeldet) {
                    mehrGemeldet = true;
                    rufen(u.fehler, Meldungstext(410));
                }
            }
        }
    }
    e.anzahl = c;
    // This also covers a tube that failed the filament test but showed no emitting pin: without a
    // cathode it counts as directly heated.
    e.heizart = c > 0 ? QStringLiteral("indirekt") : QStringLiteral("direkt");
    if (u.zeigen) {
        u.zeigen(QStringLiteral("edtAnzahlKathoden"), QString::number(c));
        u.zeigen(QStringLiteral("edtValdrix_Heizart"), e.heizart);
    }

    // Which cathode each electrode draws the most current from.
    rufen(u.status, Meldungstext(397));
    const auto istKathode = [&](int n) { return !pins.cell(kKathodeNr, n).isEmpty(); };
    // A directly heated tube still gets one pass. No pin carries cathode number 1 then, the
    // filament supplies the electrons, and the electrodes are assigned to "1".
    for (int p = 1; p <= std::max(c, 1); ++p) {
        for (int r = 1; r <= 10; ++r) {
            if (!leer(r, {kSys1, kSys2, kSys3, kKathodeNr}))
                continue;
            rufen(u.status, Meldungstext(398) + QString::number(p) + Meldungstext(399) + QString::number(r));
            g2(0.0, u);
            if (MessWarten(geraet().delayRelais, u))
                return ende(Ende::Abgebrochen);
            for (int n = 1; n <= 10; ++n) {
                // Everything except the heater and system-1 cathodes goes to ground first. The
                // branches below then correct the cathodes, so that only cathode p stays connected
                // and the others are disconnected.
                if (!heizer(n) && !kathode(n)) {
                    st.an0(n);
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
                if (pins.cell(kKathodeNr, n) == QString::number(p)) {
                    st.setzen(n, 2, Meldungstext(419), Meldungstext(420));
                } else if (istKathode(n)) {
                    st.setzen(n, 0, Meldungstext(421), Meldungstext(422));
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
            }
            // The electrode goes to + last, after the whole surroundings are set, and G2 voltage
            // follows only when its joined pins are there too.
            st.setzen(r, 20, Meldungstext(423), Meldungstext(424));
            if (MessWarten(50, u))
                return ende(Ende::Abgebrochen);
            for (int k : gruppe(pins, r))
                if (k > r) {
                    st.setzen(k, 20, Meldungstext(425), Meldungstext(426));
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
            g2(150.0, u);
            if (MessWarten(geraet().delayLang, u) || MessWarten(geraet().delayLang, u))
                return ende(Ende::Abgebrochen);
            const double i = verbindung().ig2;
            // Only a higher current replaces the assignment. An electrode that draws 0.8 mA from
            // cathode 1 and 0.05 mA from cathode 2 stays with cathode 1; on a tie the earlier
            // cathode wins.
            if (i > strom[r]) {
                strom[r] = i;
                pins.setCell(kStrom, r, stromText(i));
                pins.setCell(kZuordnung, r, QString::number(p));
                for (int k : gruppe(pins, r))
                    if (k >= r)
                        pins.setCell(kZuordnung, k, QString::number(p));
            }
        }
    }

    // Small currents: an electrode of the cathode draws more when the others of its
    // cathode rise from 0 to 2 V; a current that does not is no emission.
    for (int r = 1; r <= 10; ++r) {
        // Readings above the operator's limit t are accepted as they are. With t at 0 no pin is
        // checked again.
        if (!(strom[r] > 0.0 && strom[r] <= t))
            continue;
        const QString p = pins.cell(kZuordnung, r);
        g2(0.0, u);
        anode(0.0, u);
        if (MessWarten(geraet().delayRelais, u))
            return ende(Ende::Abgebrochen);
        for (int n = 1; n <= 10; ++n) {
            if (!heizer(n) && !kathode(n)) {
                st.setzen(n, 2, Meldungstext(427), Meldungstext(428));
                if (MessWarten(50, u))
                    return ende(Ende::Abgebrochen);
            }
            int maske = -1;
            QString vorn, hinten;
            // The order of these cases matters: cathodes first, then the other electrodes of the
            // same cathode, which follow the anode supply, then the pin under test, which carries
            // the same assignment and is told apart by n != r.
            if (pins.cell(kKathodeNr, n) == p) {
                maske = 2, vorn = Meldungstext(429), hinten = Meldungstext(430);
            } else if (istKathode(n)) {
                maske = 0, vorn = Meldungstext(431), hinten = Meldungstext(432);
            } else if (n != r && pins.cell(kZuordnung, n) == p) {
                maske = 32, vorn = Meldungstext(433), hinten = Meldungstext(434);
            } else if (n == r) {
                maske = 20, vorn = Meldungstext(435), hinten = Meldungstext(436);
            }
            if (maske < 0)
                continue;
            st.setzen(n, maske, vorn, hinten);
            if (maske != 2 && MessWarten(50, u))
                return ende(Ende::Abgebrochen);
        }
        g2(150.0, u);
        anode(2.0, u);
        if (MessWarten(geraet().delayLang, u) || MessWarten(geraet().delayLang, u))
            return ende(Ende::Abgebrochen);
        const double i1 = verbindung().ig2;
        anode(0.0, u);
        if (MessWarten(geraet().delayLang, u) || MessWarten(geraet().delayLang, u))
            return ende(Ende::Abgebrochen);
        const double i2 = verbindung().ig2;
        // Example: 0.030 mA at 2 V and 0.020 mA at 0 V keeps the assignment, while 0.020 mA both
        // times removes it. A pin removed here no longer counts as a neighbour when later pins are
        // checked.
        if (i2 >= i1) {
            pins.setCell(kZuordnung, r, QString());
            pins.setCell(kStrom, r, QString());
            strom[r] = 0.0;
        }
    }
    return ende(Ende::Fertig);
}

// Compares the measured cathodes with the current record, so that record must already be read.
// heizart and n are the values to compare, name is the tube's name for the exceptions at the end.
bool PasstZuKathoden(const StringGrid &pins, const QString &heizart, int n, const QString &name)
{
    const auto absent = [](const QString &art) { return art.isEmpty() || art == QStringLiteral("-"); };
    const bool b = !absent(feld(RoehrenFeld::Sbart)), c = !absent(feld(RoehrenFeld::Scart));
    // A third system in the record implies three, whatever the second one says.
    const int systeme = c ? 3 : b ? 2 : 1;
    QStringList p;
    int k = 0;
    for (int i = 0; i < 10; ++i) {
        p.append(feld(RoehrenFeld::Sa1 + i));
        if (p[i] == QStringLiteral("K"))
            k = 1;
    }
    // Later systems only fill pins that are still empty. k therefore ends as the number of the
    // last system that brought a cathode of its own; a cathode shared on one pin is seen once and
    // leaves k at 1.
    for (int i = 0; i < 10 && systeme > 1; ++i)
        if (p[i].isEmpty()) {
            p[i] = feld(RoehrenFeld::Sb1 + i);
            if (p[i] == QStringLiteral("K"))
                k = 2;
        }
    for (int i = 0; i < 10 && systeme == 3; ++i)
        if (p[i].isEmpty()) {
            p[i] = feld(RoehrenFeld::Sc1 + i);
            if (p[i] == QStringLiteral("K"))
                k = 3;
        }
    const auto pruefen = [&]() -> bool {
        // Pin 10 has to agree in both directions: the record names a function there exactly when
        // the search assigned the pin to a cathode.
        if (!p[9].isEmpty() != !pins.cell(kZuordnung, 10).isEmpty())
            return false;
        if (heizart == QStringLiteral("indirekt")) {
            // Pins measured as K have to be K or free in the record, and at least one has to be K.
            // With pins 3 and 8 measured, a record with K on 3 and "IV" on 8 fits, one with G1 on
            // 8 does not.
            const auto spalte = [&](int s) {
                bool einer = false;
                for (int pin = 1; pin <= 10; ++pin) {
                    if (pins.cell(s, pin) != QStringLiteral("K"))
                        continue;
                    const QString f = p[pin - 1];
                    if (f == QStringLiteral("K"))
                        einer = true;
                    else if (!frei(f))
                        return false;
                }
                return einer;
            };
            if (!spalte(kSys1))
                return false;
            if (n >= 2 && !spalte(kSys2))
                return false;
            return k == n;
        }
        // "~direkt" and "direkt" count as the same. For a tube that is not indirectly heated only
        // the kind of heating is compared, besides pin 10.
        const auto direkt = [](QString a) { return a == QStringLiteral("~direkt") ? QStringLiteral("direkt") : a; };
        return direkt(heizart) == direkt(feld(RoehrenFeld::Heizart));
    };
    if (pruefen())
        return true;
    // Looks through all three system columns, because the two cathodes of such a tube stand in
    // different ones.
    const auto mk = [&](int pin) {
        for (int s = kSys1; s <= kSys3; ++s)
            if (pins.cell(s, pin) == QStringLiteral("K"))
                return true;
        return false;
    };
    // Tubes whose two cathodes the records of this family give otherwise.
    return mk(3) && mk(7) && n == 2
           && (name.mid(1, 3) == QStringLiteral("ABC") || name.startsWith(QStringLiteral("5T8"))
               || name.startsWith(QStringLiteral("19C8")));
}

int NachKathodenAusschliessen(StringGrid &auswahl, const StringGrid &pins, const QString &heizart, int n)
{
    return Ausschliessen(auswahl, [&](int zeile) { return PasstZuKathoden(pins, heizart, n, auswahl.cell(kName, zeile)); });
}

// ---- Tab 6 ----

void Verdichten(const StringGrid &pins2, StringGrid &v)
{
    // Reduces the three system columns to one name per pin. G1 wins wherever it stands, otherwise
    // the first entry counts: "G3", "G1" gives G1, while an empty cell, "A", "G2" gives A.
    for (int p = 1; p <= 10; ++p) {
        QString name;
        for (int s = kSys1; s <= kSys3; ++s) {
            const QString x = pins2.cell(s, p);
            if (x == QStringLiteral("G1")) {
                name = x;
                break;
            }
            if (name.isEmpty())
                name = x;
        }
        v.setCell(1, p, name);
    }
}

ElektrodenErgebnis ElektrodenSuchen(const StringGrid &pins1, StringGrid &pins2, StringGrid &verdichtet,
                                    const QString &heizspannung, const QString &anzahlKathoden, Umgebung &aussen)
{
    Umgebung u = aussen;
    ElektrodenErgebnis e;
    double uh = 0.0;
    if (!heizspannungLesen(heizspannung, uh, e.grund)) {
    } else {
        bool f1 = false, f2 = false;
        for (int p = 1; p <= 10; ++p) {
            f1 |= pins1.cell(kSys1, p) == QStringLiteral("F1");
            f2 |= pins1.cell(kSys1, p) == QStringLiteral("F2");
        }
        if (!f1 || !f2)
            e.grund = QString::fromUtf8(
                "Heizfadenanschlüsse F1 und F2 fehlen (Reiter 5, Spalte System 1) - bitte erst die Kathoden suchen");
    }
    if (!e.grund.isEmpty()) {
        e.ende = Ende::FalscheEingabe;
        rufen(u.fehler, e.grund);
        return e;
    }
    AbbruchSetzen(0);
    u = mitUeberstrom(aussen);
    // Works on a copy, so the result of the cathode search survives and this search can be
    // repeated. The system column starts empty, which marks every electrode as still open.
    for (int p = 1; p <= 10; ++p) {
        for (int c = 1; c <= 7; ++c)
            pins2.setCell(c, p, pins1.cell(c, p));
        pins2.setCell(kSystem, p, QString());
    }
    if (u.zeigen)
        u.zeigen(QStringLiteral("edtAnzahlSysteme"), QStringLiteral("0"));
    rufen(u.status, Meldungstext(401));
    // Text that is no number, or a 0 from a directly heated tube, counts as one cathode; this
    // matches the assignment to "1" made by KathodenSuchen.
    const int kathoden = std::max(1, anzahlKathoden.trimmed().toInt());
    // System numbers already taken. Cathodes 2 and 3 reserve theirs in advance, so an additional
    // system found at cathode 1 of a tube with two cathodes becomes system 3, not 2.
    bool belegt[5] = {false, true, kathoden >= 2, kathoden > 2, false};
    int s = 1;
    Verdichten(pins2, verdichtet);
    Stifte st{u};
    const QString kein;
    const auto strom = [&](int p) { return AssistentWert(pins2.cell(kStrom, p)); };
    const auto heizer = [&](int p) { return heizpin(pins2.cell(kSys1, p)); };
    // s is reported as the number of systems, so the main loop may advance it only when electrodes
    // are really left over.
    const auto ende = [&](Ende wie) {
        e.ende = wie;
        e.systeme = s;
        if (u.zeigen)
            u.zeigen(QStringLiteral("edtAnzahlSysteme"), QString::number(s));
        rufen(u.status, Meldungstext(406));
        schaltung().regelungH = 0;
        schaltung().softstartUnterdrueckt = 0;
        MidiSenden(Protokoll::kAllesAus, 0);
        return e;
    };
    const auto zeigen = [&](const char *name, int wert) {
        if (u.zeigen)
            u.zeigen(QString::fromLatin1(name), QString::number(wert));
    };

    rufen(u.status, Meldungstext(402));
    MidiSenden(Protokoll::kAllesAus, 0);
    if (MessWarten(50, u))
        return ende(Ende::Abgebrochen);
    if (!heizenUndWarten(pins2, kSys1, uh, 403, u))
        return ende(Ende::Abgebrochen);
    vorbereiten();
    // One electrode test: n (with its group) at +, q (with its group) on ground, then q
    // set free. True when n's current depends on q; stopped when the run must end.
    bool stopp = false;
    const auto abhaengig = [&](int q, const QList<int> &qGruppe, int n, const QList<int> &nGruppe) {
        // Once stopp is set, no further wait is started. As abhaengig then returns false, just as
        // for an independent electrode, callers have to check stopp before they use the answer.
        const auto w = [&](int ms) { return stopp || (stopp = MessWarten(ms, u)); };
        for (int x : qGruppe) {
            st.an0(x);
            if (w(50))
                return false;
        }
        // n goes from ground to + by way of the disconnected state, and later returns to ground
        // the same way.
        st.aus(n);
        if (w(100))
            return false;
        for (int x : nGruppe)
            if (x != n) {
                st.aus(x);
                if (w(50))
                    return false;
            }
        for (int x : nGruppe) {
            st.anPlus(x);
            if (w(50))
                return false;
        }
        g2(150.0, u);
        if (w(geraet().delayLang))
            return false;
        const double i1 = verbindung().ig2;
        // A disconnected grid collects electrons and turns negative, which throttles the current
        // to the electrodes behind it. That drop between i1 and i2 is the sign of dependence.
        for (int x : qGruppe) {
            st.aus(x);
            if (w(50))
                return false;
        }
        if (w(geraet().delayLang))
            return false;
        const double i2 = verbindung().ig2;
        g2(0.0, u);
        if (w(geraet().delayRelais))
            return false;
        st.aus(n);
        if (w(100))
            return false;
        st.an0(n);
        if (w(100))
            return false;
        Q_UNUSED(q);
        // The current must fall by more than 0.015 mA. From 0.200 to 0.150 counts as dependent,
        // since 0.165 is below 0.200; from 0.200 to 0.190 does not.
        return i2 + 0.015 < i1;
    };
    // Unlike gruppe(), never empty: a pin without a group stands for itself, so it can be passed
    // on without a special case.
    const auto mitGruppe = [&](int p) {
        QList<int> g = gruppe(pins2, p);
        if (g.isEmpty())
            g.append(p);
        return g;
    };

    for (int k = 1; k <= kathoden; ++k) {
        if (k >= 2)
            s = k;
        const QString kText = QString::number(k);
        // Each pass settles one system of cathode k. It ends because every pass enters at least
        // the chosen q in the system column, so the set of open pins shrinks.
        for (;;) {
            if (s > 3) {
                e.zuViele = true;
                rufen(u.fehler, Meldungstext(410));
                return ende(Ende::Fertig);
            }
            zeigen("labKathode", k);
            zeigen("labSystem", s);
            zeigen("labStift", 0);
            const auto offen = [&](int p) { return pins2.cell(kZuordnung, p) == kText && pins2.cell(kSystem, p).isEmpty(); };
            int q = 0;
            // The open electrode with the highest current is taken as the grid nearest the
            // cathode. On equal currents the lowest pin number comes first.
            for (int p = 1; p <= 10; ++p)
                if (offen(p) && (q == 0 || strom(p) > strom(q)))
                    q = p;
            if (q == 0)
                break; // nothing of this cathode is left
            int hPin = 0;
            const QList<int> qg = gruppe(pins2, q);
            // A second pin with the same current, compared as the stored three-decimal text,
            // leaves it open which of the two is the grid. Pins joined to q are left out, since
            // they are the same electrode.
            for (int p = 1; p <= 10 && hPin == 0; ++p)
                if (p != q && offen(p) && pins2.cell(kStrom, p) == pins2.cell(kStrom, q) && !qg.contains(p))
                    hPin = p;
            for (int p = 1; p <= 10; ++p)
                if (pins2.cell(kZuordnung, p) == kText) {
                    st.an0(p);
                    if (MessWarten(20, u))
                        return ende(Ende::Abgebrochen);
                }
            rufen(u.status, Meldungstext(404));
            // The cathode of this cathode number (its K mark stands in the column of its
            // own system, which an extra system of the same cathode does not share).
            for (int p = 1; p <= 10; ++p)
                if (pins2.cell(kKathodeNr, p) == kText) {
                    st.an0(p);
                    if (MessWarten(20, u))
                        return ende(Ende::Abgebrochen);
                }
            if (hPin != 0) {
                // If q's current depends on hPin, then hPin is the one nearer the cathode and
                // takes over as q. The old q stays open and is tested as a dependent electrode
                // below.
                if (abhaengig(hPin, {hPin}, q, {q}))
                    q = hPin;
                if (stopp)
                    return ende(Ende::Abgebrochen);
                // The test leaves hPin disconnected, so it has to be grounded again before the
                // next measurements.
                MidiSenden(hPin, 2);
                if (MessWarten(100, u))
                    return ende(Ende::Abgebrochen);
            }
            for (int p : mitGruppe(q)) {
                // Working marks in the system column: "1" is the supposed control grid, "X" an
                // electrode that depends on it, "2" the supposed second grid. "1" and "2" are
                // replaced by electrode names before the pass ends.
                pins2.setCell(s, p, QStringLiteral("1"));
                pins2.setCell(kSystem, p, QString::number(s));
            }
            if (MessWarten(20, u))
                return ende(Ende::Abgebrochen);
            rufen(u.status, Meldungstext(405));
            int abhaengige = 0;
            for (int n = 1; n <= 10; ++n) {
                if (!(offen(n) && pins2.cell(s, n).isEmpty()))
                    continue;
                zeigen("labStift", n);
                const bool ja = abhaengig(q, mitGruppe(q), n, mitGruppe(n));
                if (stopp)
                    return ende(Ende::Abgebrochen);
                if (ja) {
                    pins2.setCell(s, n, QStringLiteral("X"));
                    pins2.setCell(kSystem, n, QString::number(s));
                    bool frueher = false;
                    // Joined pins count as one electrode. If pins 2 and 6 are joined and both
                    // depend on q, both get an "X", but only pin 2 raises the count.
                    for (int x : gruppe(pins2, n))
                        frueher |= x < n;
                    if (!frueher)
                        ++abhaengige;
                }
            }
            // Without any dependent electrode q controls nothing and is an anode, as in a diode.
            const QString qName = abhaengige > 0 ? QStringLiteral("G1") : QStringLiteral("A");
            for (int p = 1; p <= 10; ++p)
                if (pins2.cell(s, p) == QStringLiteral("1"))
                    pins2.setCell(s, p, qName);
            // One dependent electrode is the triode case: q is G1 and the other one the anode.
            // From two on, a further test has to show whether there is a second grid.
            if (abhaengige == 1) {
                for (int p = 1; p <= 10; ++p)
                    if (pins2.cell(s, p) == QStringLiteral("X"))
                        pins2.setCell(s, p, QStringLiteral("A"));
            } else if (abhaengige >= 2) {
                // Prepares the second test: the pins of this system go to ground and foreign ones
                // are disconnected, so that only this system contributes current. The cathode
                // keeps its state.
                const QString sText = QString::number(s);
                for (int p = 1; p <= 10; ++p) {
                    if (pins2.cell(kSystem, p) == sText) {
                        st.an0(p);
                    } else if (pins2.cell(kKathodeNr, p) != kText && !heizer(p)) {
                        // The heater pins stay: the filament must keep its current.
                        st.aus(p);
                    } else {
                        continue;
                    }
                    if (MessWarten(50, u))
                        return ende(Ende::Abgebrochen);
                }
                int q2 = 0;
                // As with q, the strongest dependent electrode is the candidate for the next grid.
                // At least one "X" exists here, so q2 is never 0.
                for (int p = 1; p <= 10; ++p)
                    if (pins2.cell(s, p) == QStringLiteral("X") && (q2 == 0 || strom(p) > strom(q2)))
                        q2 = p;
                for (int p : mitGruppe(q2))
                    pins2.setCell(s, p, QStringLiteral("2"));
                MidiSenden(q2, 2);
                if (MessWarten(50, u))
                    return ende(Ende::Abgebrochen);
                bool steuert = false;
                for (int n = 1; n <= 10; ++n) {
                    if (pins2.cell(s, n) != QStringLiteral("X"))
                        continue;
                    if (abhaengig(q2, {q2}, n, {n}))
                        steuert = true;
                    if (stopp)
                        return ende(Ende::Abgebrochen);
                }
                // One electrode that reacts to q2 is enough to make it G2; otherwise it is an
                // anode next to others. Electrodes still marked "X" keep that mark.
                for (int p = 1; p <= 10; ++p)
                    if (pins2.cell(s, p) == QStringLiteral("2"))
                        pins2.setCell(s, p, steuert ? QStringLiteral("G2") : QStringLiteral("A"));
            }
            Verdichten(pins2, verdichtet);
            bool rest = false;
            for (int p = 1; p <= 10; ++p)
                rest |= offen(p);
            // Leaving before s is advanced keeps s on the last system found. With electrodes left
            // over, s moves to the next free number and 4 ends the search as too many.
            if (!rest)
                break;
            belegt[s] = true;
            while (s <= 3 && belegt[s])
                ++s;
        }
    }
    return ende(Ende::Fertig);
}

int NachAnzahlSystemenAusschliessen(StringGrid &auswahl, int systeme)
{
    // If the table cannot be opened nothing is excluded; the list is only tidied and counted.
    if (dbase_open(RoehrentabelleDatei()) != 1)
        return RoehrenauswahlAufraeumen(auswahl);
    for (int r = 0; r < auswahl.rowCount(); ++r) {
        bool ok = false;
        const quint32 n = auswahl.cell(kSatz, r).toUInt(&ok);
        if (!ok) {
            // A row without record number ends the pass; the list stays as it is.
            dbase_close();
            int anzahl = 0;
            for (int z = 0; z < auswahl.rowCount(); ++z)
                anzahl += auswahl.cell(kName, z).isEmpty() ? 0 : 1;
            return anzahl;
        }
        // A record that cannot be read gives no reason to exclude the tube, so its row stays.
        if (dbase_read(n) != 1)
            continue;
        int zahl = 0;
        // A system exists in the record when its kind is neither empty nor "-". A record with two
        // kinds entered and "-" in the third counts 2.
        for (int f : {int(RoehrenFeld::Saart), int(RoehrenFeld::Sbart), int(RoehrenFeld::Scart)}) {
            const QString art = feld(f);
            zahl += !art.isEmpty() && art != QStringLiteral("-") ? 1 : 0;
        }
        // The rows are only blanked here, which keeps the row index valid during the loop;
        // RoehrenauswahlAufraeumen deals with the gaps afterwards.
        if (zahl != systeme)
            for (int c = kName; c <= kVerweis; ++c)
                auswahl.setCell(c, r, QString());
    }
    dbase_close();
    return RoehrenauswahlAufraeumen(auswahl);
}

QStringList ElektrodenFunktionenDesSatzes(const QString &e)
{
    // The preference for G1 has to match Verdichten, which also lets a G1 from a later system win.
    // Otherwise the measured name and the record's name could differ on the same pin.
    QStringList p = PinFunktionenDesSatzes();
    // The G1 check reads a system-2 "G1" over a system-1 "G3" on the same pin.
    if (e == QStringLiteral("G1") && feld(RoehrenFeld::Sbart) != QStringLiteral("-"))
        for (int i = 0; i < 10; ++i)
            if (feld(RoehrenFeld::Sa1 + i) == QStringLiteral("G3") && feld(RoehrenFeld::Sb1 + i) == QStringLiteral("G1"))
                p[i] = QStringLiteral("G1");
    return p;
}

// Checks a single electrode name e. Where the measurement found no pin with that name, the loop
// has nothing to compare and every record fits.
bool PasstZuElektrode(const QStringList &p, const StringGrid &pins2, const StringGrid &v, const QString &e)
{
    // A pin outside the list reads as empty and therefore as free, not as a contradiction.
    const auto f = [&](int pin) { return pin >= 1 && pin <= p.size() ? p[pin - 1] : QString(); };
    for (int i = 1; i <= 10; ++i) {
        if (v.cell(1, i) != e)
            continue;
        bool einer = false;
        for (int j = 1; j <= 10; ++j) {
            if (v.cell(1, j) != e || pins2.cell(kGruppe, j) != pins2.cell(kGruppe, i))
                continue;
            // Joined pins are judged together: if G1 was measured on joined pins 2 and 7, a record
            // with G1 on 2 and nothing on 7 fits, but one with A on 7 does not, and neither does
            // one with both empty.
            if (f(j) == e)
                einer = true;
            else if (!frei(f(j)))
                return false;
        }
        if (!einer)
            return false;
    }
    return true;
}

int NachElektrodeAusschliessen(StringGrid &auswahl, const StringGrid &pins2, const StringGrid &verdichtet,
                               const QString &e, StringGrid *pinsRoehre)
{
    return Ausschliessen(auswahl, [&](int) {
        // The functions are worked out anew for each candidate, because they come from the record
        // current in this callback.
        const QStringList p = ElektrodenFunktionenDesSatzes(e);
        // Optional display: the grid is overwritten for each record tested, so after the pass it
        // shows the last one, whether or not that tube was kept.
        if (pinsRoehre)
            for (int i = 0; i < 10; ++i)
                pinsRoehre->setCell(1, i + 1, p[i]);
        return PasstZuElektrode(p, pins2, verdichtet, e);
    });
}

} // namespace Identifizierung
