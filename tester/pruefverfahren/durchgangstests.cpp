#include "tester/pruefverfahren/durchgangstests.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <functional>

namespace {

constexpr int kZeileArt = 1;
// The firmware that needs longer to settle the continuity tester.
constexpr int kFirmwareLangsam = 70;

const QString kMemoFaden = QStringLiteral("memFadentest");
const QString kMemoKurz = QStringLiteral("memKurzschlusstest");

QString T(int n)
{
    return Meldungstext(n);
}

// Function of socket pin p (1..10) in system s.
QString funktion(PruefUmgebung &u, int s, int p)
{
    return messmodell().roehrenDaten().cell(s, p + 3);
}

bool heizfunktion(const QString &f)
{
    return f == QLatin1String("F1") || f == QLatin1String("F2") || f == QLatin1String("FM");
}

// A pin the short tests wire: one with a function, but not one joined inside the tube.
bool beschaltet(const QString &f)
{
    return !f.isEmpty() && f != QLatin1String("IV");
}

QString ohneKuerzel(QString text)
{
    return text.remove(QLatin1Char('&'));
}

void allesAus()
{
    MidiSenden(Protokoll::kAllesAus, 0);
}

// The continuity tester is on: the relays settle (longer with the slow firmware).
void einschwingen()
{
    WartenMs(geraet().delayRelais);
    if (verbindung().firmwareByte == kFirmwareLangsam)
        WartenMs(300);
}

bool durchgang()
{
    return verbindung().durchgangsbyte == 1;
}

// Switches the continuity tester on; false when the tester did not confirm it (a stop, an
// alarm, a lost link): what it would show then means nothing. Test mode confirms nothing.
bool prueferEin()
{
    if (verbindung().testmodus) {
        MidiSenden(Protokoll::kDurchgangspruefer, 1);
        return true;
    }
    return MidiSendenBestaetigt(Protokoll::kDurchgangspruefer, 1) == 0;
}

// A run that was stopped, or whose continuity tester did not switch on, ends without a
// verdict: the reason into the log and all off.
void ohneUrteil(PruefUmgebung &u)
{
    if (AbbruchStatusPruefen(u) == 0)
        allesAus();
}

// The abort code during a cold run: a stop or an alarm during a wait must not end in a
// verdict, so the run starts from 0 and tells its own codes from those of a stop. Without
// a code of its own the run leaves the code it found.
class AbbruchBeobachter {
public:
    AbbruchBeobachter() : m_vorher(Abbruchcode()) { AbbruchSetzen(0); }
    void setzen(int code)
    {
        m_eigener = code;
        m_gesetzt = true;
        AbbruchSetzen(code);
    }
    bool abgebrochen() const
    {
        const int code = Abbruchcode();
        return code < 0 && code != m_eigener;
    }
    void ende() const
    {
        if (!m_gesetzt && !abgebrochen())
            AbbruchSetzen(m_vorher);
    }

private:
    int m_vorher;
    int m_eigener = 0;
    bool m_gesetzt = false;
};

void anLetzteZeileHaengen(PruefUmgebung &u, const QString &memo, const QString &text)
{
    QStringList z = messmodell().memoZeilen(memo);
    if (z.isEmpty())
        z << QString();
    z.last() += text;
    messmodell().memoSetzen(memo, z);
}

} // namespace

const QStringList &KurzschlussElektroden()
{
    static const QStringList namen = {
        QStringLiteral("A"),  QStringLiteral("K"),  QStringLiteral("G1"), QStringLiteral("G2"),  QStringLiteral("G3"),
        QStringLiteral("G4"), QStringLiteral("G5"), QStringLiteral("S"),  QStringLiteral("L"),   QStringLiteral("A1"),
        QStringLiteral("A2"), QStringLiteral("St1"), QStringLiteral("St2"),
    };
    return namen;
}

// ---- Heater continuity ------------------------------------------------------------------

void Fadentest(PruefUmgebung &u)
{
    SchaltLauf lauf("Heizfadendurchgang");
    RoehrenDaten &r = roehre();
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    u.tastenSperren();
    if (!r.stapelLauf)
        messmodell().memoSetzen(kMemoFaden, {});
    // The last heater pins found; a system without its own keeps those of an earlier one.
    int f1Pin = 1, f2Pin = 1;
    bool unterbrochen = false;
    AbbruchBeobachter abbruch;
    const auto ende = [&] {
        if (v.testmodus)
            DurchgangsbyteSetzen(0);
        abbruch.ende();
        u.messungIdZeigen();
        u.tastenFreigeben();
    };
    const auto gestoppt = [&] {
        if (!abbruch.abgebrochen())
            return false;
        ohneUrteil(u);
        return true;
    };
    for (int s = 1; s <= 3; ++s) {
        r.aktuellesSystem = s;
        const QString art = messmodell().roehrenDaten().cell(s, kZeileArt);
        if (art != QLatin1String("-")) {
            GridToGlobal();
            RowInGridSuchen();
        }
        allesAus();
        if (art.size() < 2)
            return ende();
        if (messmodell().test().cell(Testspalte::kFaden, r.systemartZeile) == QLatin1String("nein") || r.compactron) {
            u.fehler(T(79) + QString::number(s) + QStringLiteral(" - ") + art + T(80));
            continue;
        }
        u.normal(ohneKuerzel(u.tastenText(QStringLiteral("btnFadentest"))));
        bool f1 = false, f2 = false;
        for (int p = 1; p <= 10; ++p) {
            const QString f = funktion(u, s, p);
            if (f == QLatin1String("F1")) {
                MidiSenden(p, Schiene::kG2);
                f1Pin = p;
                f1 = true;
                WartenMs(g.delayRelais);
            }
            if (f == QLatin1String("F2")) {
                MidiSenden(p, Schiene::kAnode);
                f2Pin = p;
                f2 = true;
                WartenMs(g.delayRelais);
            }
            if (gestoppt())
                return ende();
        }
        // The heater of the previous system on the same pins was measured already.
        if (s > 1 && funktion(u, s - 1, f2Pin) == QLatin1String("F2") && funktion(u, s - 1, f1Pin) == QLatin1String("F1"))
            continue;
        if (!f1 || !f2) {
            // The heater pins that were found stay switched otherwise.
            allesAus();
            Prompt::zeigen(T(f1 ? 15 : 14));
            return ende();
        }
        if (!prueferEin()) {
            ohneUrteil(u);
            return ende();
        }
        WartenMs(g.delayMittel);
        if (v.firmwareByte == kFirmwareLangsam)
            WartenMs(400);
        if (gestoppt())
            return ende();
        messmodell().memoAnhaengen(kMemoFaden, T(81) + QString::number(s));
        if (v.testmodus)
            DurchgangsbyteSetzen(1);
        if (v.durchgangsbyte == 0) {
            messmodell().memoAnhaengen(kMemoFaden, T(82));
            unterbrochen = true;
        } else {
            messmodell().memoAnhaengen(kMemoFaden, T(83));
        }
        // A broken heater of an earlier system is not forgiven by an intact later one.
        abbruch.setzen(unterbrochen ? Abbruch::kKeinDurchgang : 0);
        u.seiteZeigen(QStringLiteral("tabFadentest"));
    }
    allesAus();
    WartenMs(g.delayRelais);
    ende();
}

// ---- Cold short test --------------------------------------------------------------------

namespace {

// Two systems against each other: every wired pin of system a on the G2 rail, the pins of
// system b (and those free in both) on the anode rail. False when the continuity tester
// did not switch on.
bool systemePruefen(PruefUmgebung &u, int a, int b, AbbruchBeobachter &abbruch)
{
    allesAus();
    for (int p = 1; p <= 10; ++p) {
        if (beschaltet(funktion(u, a, p)))
            MidiSenden(p, Schiene::kG2);
        else if (funktion(u, b, p) != QLatin1String("IV"))
            MidiSenden(p, Schiene::kAnode);
    }
    if (!prueferEin())
        return false;
    einschwingen();
    if (abbruch.abgebrochen())
        return false;
    if (!durchgang())
        return true;
    if (a == 1 && b == 2) {
        anLetzteZeileHaengen(u, kMemoKurz, T(92));
        abbruch.setzen(Abbruch::kSchlussSystem12);
    } else if (a == 1 && b == 3) {
        anLetzteZeileHaengen(u, kMemoKurz, T(93));
        abbruch.setzen(Abbruch::kSchlussSystem13);
    } else {
        messmodell().memoAnhaengen(kMemoKurz, T(94));
        abbruch.setzen(Abbruch::kSchlussSystem23);
    }
    return true;
}

} // namespace

void KurzschlusstestKalt(PruefUmgebung &u)
{
    SchaltLauf lauf("KurzschlussKalt");
    RoehrenDaten &r = roehre();
    const StringGrid &daten = messmodell().roehrenDaten();
    if (daten.cell(1, kZeileArt) == QLatin1String("Nixie")) {
        u.fehler(T(84));
        return;
    }
    u.tastenSperren();
    if (!r.stapelLauf)
        messmodell().memoSetzen(kMemoKurz, {});
    AbbruchBeobachter abbruch;
    allesAus();
    WartenMs(100);
    allesAus();
    u.seiteZeigen(QStringLiteral("tabKurzschlusstest"));
    bool schluss = false;
    int getestet = 0;
    bool erlaubt = true;
    bool abgebrochen = false; // the continuity tester did not switch on: no verdict
    for (int s = 1; s <= 3 && erlaubt; ++s) {
        r.aktuellesSystem = s;
        allesAus();
        const QString art = daten.cell(s, kZeileArt);
        if (art.size() < 2)
            break;
        if (s == 1 && art.contains(QLatin1String("Rk"))) {
            u.normal(T(937));
            continue;
        }
        ++getestet;
        GridToGlobal();
        RowInGridSuchen();
        if (messmodell().test().cell(Testspalte::kKurzschluss, r.systemartZeile) == QLatin1String("nein")) {
            u.fehler(T(86) + QString::number(s) + QStringLiteral(" - ") + art + T(87));
            u.seiteZeigen(QStringLiteral("tabMeldungen"));
            erlaubt = false;
            break;
        }
        messmodell().memoAnhaengen(kMemoKurz, T(85) + QLatin1Char(' ') + QString::number(s) + QStringLiteral(": "));
        u.normal(ohneKuerzel(u.tastenText(QStringLiteral("btnKurzschlusstest"))));

        // One group of pins (on the G2 rail) against every other wired pin (anode rail).
        const auto gegenDenRest = [&](const std::function<bool(const QString &)> &gruppe, const QString &fehler) {
            for (int p = 1; p <= 10; ++p) {
                const QString f = funktion(u, s, p);
                if (gruppe(f))
                    MidiSenden(p, Schiene::kG2);
                else if (beschaltet(f))
                    MidiSenden(p, Schiene::kAnode);
            }
            if (!prueferEin()) {
                ohneUrteil(u);
                abgebrochen = true;
                return;
            }
            einschwingen();
            if (abbruch.abgebrochen()) {
                ohneUrteil(u);
                abgebrochen = true;
                return;
            }
            if (durchgang()) {
                messmodell().memoAnhaengen(kMemoKurz, fehler);
                schluss = true;
            }
        };
        gegenDenRest(heizfunktion, T(88));
        // Each electrode against the rest, heater included.
        for (const QString &name : KurzschlussElektroden()) {
            if (abgebrochen)
                break;
            allesAus();
            bool vorhanden = false;
            for (int p = 1; p <= 10 && !vorhanden; ++p)
                vorhanden = funktion(u, s, p) == name;
            if (vorhanden)
                gegenDenRest([&name](const QString &f) { return f == name; }, T(89) + name + T(90));
        }
        if (abgebrochen)
            break;
        if (schluss) {
            abbruch.setzen(Abbruch::kSchlussImSystem);
        } else {
            anLetzteZeileHaengen(u, kMemoKurz, T(91));
            abbruch.setzen(0);
        }
    }
    if (erlaubt && !abgebrochen) {
        if (getestet == 2) {
            abgebrochen = !systemePruefen(u, 1, 2, abbruch);
        } else if (getestet == 3) {
            abgebrochen = !systemePruefen(u, 1, 3, abbruch) || !systemePruefen(u, 2, 3, abbruch);
        }
        if (abgebrochen)
            ohneUrteil(u);
    }
    allesAus();
    abbruch.ende();
    u.messungIdZeigen();
    u.tastenFreigeben();
}

// ---- Warm short test --------------------------------------------------------------------

namespace {

enum class Ausgang { Bestanden, Fehler, Abgebrochen };

class WarmTest {
public:
    explicit WarmTest(PruefUmgebung &u) : u(u) {}

    Ausgang lauf()
    {
        RoehrenDaten &r = roehre();
        UeberwachungsZustand &w = ueberwachung();
        const GeraeteEinstellungen &g = geraet();
        for (int p = 1; p <= 10; ++p)
            for (int s = 1; s <= 3 && !m_elektrode[p]; ++s)
                m_elektrode[p] = KurzschlussElektroden().contains(funktion(u, s, p));

        r.aktuellesSystem = 1;
        heizungVerdrahten(false);
        GridToGlobal();
        w.grenzeIh = r.heizstromAbbruch != 0.0 ? r.heizstromAbbruch : 2.5 * r.ih;
        WartenMs(g.delayRelais);
        w.stromUeberwachung = 1;
        if (Abbruchcode() == Abbruch::kVersorgung) {
            u.fehler(T(261) + QStringLiteral("(h9)"));
            return Ausgang::Abgebrochen;
        }
        AbbruchSetzen(0);
        Schalten(Schaltaktion::Heizung);
        schaltung().regelungH = 1;
        WartenMs(g.delayRelais);
        w.stromUeberwachung = 1;
        UeberstromQuittieren();
        u.aufwaermFensterZeigen();
        if (abgebrochen())
            return Ausgang::Abgebrochen;

        if (!prueferEin()) {
            abgebrochen();
            return Ausgang::Abgebrochen;
        }
        WartenMs(g.delayRelais);
        u.meldung(T(265));
        Ausgang a = stiftDurchgang();
        if (a != Ausgang::Bestanden || r.compactron)
            return a;
        u.meldung(T(269));
        for (int p = 1; p <= 10; ++p)
            MidiSenden(p, Schiene::kFrei);
        WartenMs(g.delayRelais);
        heizungVerdrahten(true);
        WartenMs(g.delayRelais);
        return stiftDurchgang();
    }

private:
    // F1 to ground and F2 to the heater rail, or the other way round.
    void heizungVerdrahten(bool getauscht)
    {
        for (int p = 1; p <= 10; ++p) {
            const QString f = funktion(u, 1, p);
            if (f == QLatin1String("F1"))
                MidiSenden(p, getauscht ? Schiene::kHeizung : Schiene::kMasse);
            else if (f == QLatin1String("F2"))
                MidiSenden(p, getauscht ? Schiene::kMasse : Schiene::kHeizung);
        }
    }

    // How the warm-up or a later wait ended; true when the test must not go on.
    bool abgebrochen()
    {
        switch (Abbruchcode()) {
        case Abbruch::kBediener:
            u.fehler(T(262));
            return true;
        case -2:
            u.fehler(T(263));
            return true;
        case Abbruch::kVersorgung:
            u.fehler(T(264) + QStringLiteral("(h10)"));
            return true;
        default:
            return AbbruchStatusPruefen(u) == 1;
        }
    }

    // Every electrode pin in turn on the anode rail against the heated filament.
    Ausgang stiftDurchgang()
    {
        for (int p = 1; p <= 10; ++p) {
            if (!m_elektrode[p])
                continue;
            MidiSenden(p, Schiene::kAnode);
            WartenMs(geraet().delayRelais);
            // The heater is hot: a stop or an alarm during the pass ends it.
            if (Abbruchcode() < 0 && abgebrochen())
                return Ausgang::Abgebrochen;
            if (durchgang()) {
                u.fehler(T(266) + QString::number(p) + T(267));
                return Ausgang::Fehler;
            }
            u.normal(T(268) + QString::number(p) + QStringLiteral(" o.k."));
            MidiSenden(p, Schiene::kFrei);
        }
        return Ausgang::Bestanden;
    }

    PruefUmgebung &u;
    bool m_elektrode[11] = {};
};

} // namespace

void KurzschlusstestWarm(PruefUmgebung &u)
{
    SchaltLauf lauf("KurzschlussWarm");
    const RoehrenDaten &r = roehre();
    UeberwachungsZustand &w = ueberwachung();
    PruefZustand &p = pruefung();
    if (SpannungVorEinschaltenPruefen(u))
        return;
    if (messmodell().roehrenDaten().cell(1, kZeileArt) == QLatin1String("Nixie")) {
        u.fehler(T(259));
        return;
    }
    if (r.uh > 50.0) {
        Prompt::zeigen(T(23));
        return;
    }
    if (r.uh < 3.0) {
        Prompt::zeigen(T(24));
        return;
    }
    u.tastenSperren();
    p.pruefungLaeuft = 1;
    // An abort code left by an earlier test would end this one before the heater is on.
    AbbruchSetzen(0);
    u.normal(T(260));
    allesAus();
    u.seiteZeigen(QStringLiteral("tabMeldungen"));

    const Ausgang a = WarmTest(u).lauf();
    if (a != Ausgang::Bestanden) {
        allesAus();
        w.stromUeberwachung = 0;
    }
    if (a == Ausgang::Bestanden)
        messmodell().memoAnhaengen(kMemoKurz, T(270));
    else if (a == Ausgang::Fehler)
        messmodell().memoAnhaengen(kMemoKurz, T(271));
    if (a != Ausgang::Abgebrochen)
        u.seiteZeigen(QStringLiteral("tabKurzschlusstest"));
    schaltung().regelungH = 0;
    w.stromUeberwachung = 0;
    allesAus();
    p.pruefungLaeuft = 0;
    u.tastenFreigeben();
}
