#include "tester/special/spezialstart.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "platform/gridwidget.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <functional>

namespace {

QString systemEins()
{
    return QStringLiteral("1") + QStringLiteral(" - ") + roehre().systemart;
}

// "System: 1 - <type>" + the refusal text, once the check has taken the type over.
std::function<QString()> ablehnung(int vorn, int hinten)
{
    return [vorn, hinten] { return Meldungstext(vorn) + systemEins() + Meldungstext(hinten); };
}

// The voltage check before a window opens: false stops the launcher.
bool spannungFrei(PruefUmgebung &u)
{
    return !SpannungVorEinschaltenPruefen(u);
}

// With the buttons locked and system 1 checked, whether the test grid lets the tube
// through; else the refusal line, built from the checked type, is logged.
bool spezialErlaubt(PruefUmgebung &u, int spalte, const std::function<QString()> &ablehnungsZeile)
{
    u.tastenSperren();
    roehre().aktuellesSystem = 1;
    GridToGlobal();
    u.roehrenDatenPruefen();
    RowInGridSuchen();
    if (messmodell().test().cell(spalte, roehre().systemartZeile) != QLatin1String("nein"))
        return true;
    u.stil(MeldungStilArt::Fehler);
    u.meldung(ablehnungsZeile());
    return false;
}

// The launcher's button caption as the log's heading (or a normal line without its
// accelerator mark).
void spezialKopf(PruefUmgebung &u, const char *knopf, bool normal = false)
{
    QString text = u.tastenText(QString::fromLatin1(knopf));
    if (normal) {
        u.stil(MeldungStilArt::Normal);
        u.meldung(text.remove(QLatin1Char('&')));
    } else {
        u.stil(MeldungStilArt::Ueberschrift);
        u.meldung(text);
    }
}

bool nixieRoehre(PruefUmgebung &u)
{
    return messmodell().roehrenDaten().cell(1, RoehrenDatenZeile::kZeileArt) == QLatin1String("Nixie");
}

// Both power testers: refused for a Nixie tube (message text nixieText).
void leistungspruefer(PruefUmgebung &u, const char *knopf, const QString &klasse, int nixieText)
{
    if (!spannungFrei(u))
        return;
    if (nixieRoehre(u)) {
        u.stil(MeldungStilArt::Fehler);
        u.meldung(Meldungstext(nixieText));
        return;
    }
    u.tastenSperren();
    spezialKopf(u, knopf);
    u.spezialFensterZeigen(klasse, true);
    roehre().aktuellesSystem = 1;
    GridToGlobal();
    u.instrumenteBezeichnen();
    u.tastenFreigeben();
}

// The launchers that open their window once the test grid allows it, nothing more.
void einfacherStart(PruefUmgebung &u, int spalte, const std::function<QString()> &zeile, const char *knopf,
                    const QString &klasse)
{
    if (!spannungFrei(u))
        return;
    if (spezialErlaubt(u, spalte, zeile)) {
        spezialKopf(u, knopf);
        u.spezialFensterZeigen(klasse, true);
    }
    u.tastenFreigeben();
}

} // namespace

void RegenerierenStarten(PruefUmgebung &u)
{
    if (!spannungFrei(u))
        return;
    u.tastenSperren();
    spezialKopf(u, "btnRegenerieren");
    RoehrenDaten &r = roehre();
    const double uh = r.uh;
    spezialZustand().regenerierenErstaufruf = 1;
    GlaettungSetzen(0);
    u.spezialFensterZeigen(QStringLiteral("TfrmRegenerieren"), true);
    GlaettungSetzen(1);
    r.uh = uh;
    r.aktuellesSystem = 1;
    GridToGlobal();
    u.instrumenteBezeichnen();
    u.tastenFreigeben();
}

void ManuellStarten(PruefUmgebung &u)
{
    // A batch run opens manual mode also with a voltage measured.
    if (!roehre().stapelLauf && !spannungFrei(u))
        return;
    if (spezialErlaubt(u, Testspalte::kManuell, ablehnung(306, 577))) {
        spezialKopf(u, "btnManuell", true);
        u.spezialFensterZeigen(QStringLiteral("TfrmManuell"), true);
        // The log of the session goes to the clipboard; the window's changes to the tube
        // data do not outlive it.
        u.meldungenInZwischenablage();
        u.roehrendatenLaden();
    }
    u.tastenFreigeben();
}

void LeistungstestStarten(PruefUmgebung &u)
{
    leistungspruefer(u, "btnLeistungsstest", QStringLiteral("TfrmLeistungstester"), 258);
}

void Leistungstest2Starten(PruefUmgebung &u)
{
    leistungspruefer(u, "btnLeistungsstest2", QStringLiteral("TfrmLeistungstester2"), 300);
}

void NixieStarten(PruefUmgebung &u)
{
    einfacherStart(u, Testspalte::kNixie, ablehnung(301, 302), "btnNixie", QStringLiteral("TfrmValdrixNixie"));
}

void StabiStarten(PruefUmgebung &u)
{
    if (!spannungFrei(u))
        return;
    PruefZustand &p = pruefung();
    u.tastenSperren();
    // Everything off first, also when the tube is then refused.
    MidiSenden(Protokoll::kAllesAus, 0);
    AbbruchSetzen(0);
    ErhoehungswertSetzen(0.0);
    schaltung().bereichsWechsel = 0;
    schaltung().erhoehungUmgeschaltet = 0;
    const bool erlaubt = spezialErlaubt(u, Testspalte::kStabi, ablehnung(306, 307));
    p.stabiErlaubt = erlaubt ? 1 : 0;
    if (erlaubt) {
        spezialKopf(u, "btnStabi");
        // A batch run drives the window itself: it stays open and this returns at once.
        u.spezialFensterZeigen(QStringLiteral("TfrmValdrixStabi"), p.stapelStabi == 0);
    }
    p.stapelStabi = 0;
    u.tastenFreigeben();
}

void ZDiodeStarten(PruefUmgebung &u)
{
    einfacherStart(u, Testspalte::kZDiode, ablehnung(306, 576), "btnZenerdiode", QStringLiteral("TfrmValdrixZDiode"));
}

void ManuellVorwiderstandStarten(PruefUmgebung &u)
{
    if (!spannungFrei(u))
        return;
    if (spezialErlaubt(u, Testspalte::kManuellR, ablehnung(306, 578))) {
        spezialKopf(u, "btnManVorwiderstand");
        u.spezialFensterZeigen(QStringLiteral("TfrmManuellVorwiderstand"), true);
        u.roehrendatenLaden();
    }
    u.tastenFreigeben();
}

void ZeitverlaufStarten(PruefUmgebung &u)
{
    const auto zeile = [] {
        return Meldungstext(986) + QStringLiteral(" ") + Meldungstext(97) + QStringLiteral(" ") + systemEins();
    };
    einfacherStart(u, Testspalte::kZeitverlauf, zeile, "btnTestZeitverlauf", QStringLiteral("TfrmZeitverlauf"));
}

void ZaehlroehreStarten(PruefUmgebung &u)
{
    // A tube named "E1T" is let through: the counter-tube window has a page for it.
    einfacherStart(u, Testspalte::kDekatron, ablehnung(301, 708), "btnZaehlroehre",
                   QStringLiteral("TfrmValdrixZaehlroehren"));
}
