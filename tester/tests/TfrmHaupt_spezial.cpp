// The launchers of the special-test windows: each checks that no voltage is left on the
// tester and that the test grid allows the test for the type of system 1, locks the
// buttons while its window is open and restores the main window's state afterwards.
#include "tester/main/TfrmHaupt.h"

#include "common/meldungstexte.h"
#include "platform/gridwidget.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/special/spezialzustand.h"
#include "tester/tests/abbruch.h"
#include "tester/tests/messlauf.h"
#include "tester/tests/pruefumgebung.h"
#include "tester/tests/pruefzustand.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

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

} // namespace

bool TfrmHaupt::spannungFrei()
{
    return !SpannungVorEinschaltenPruefen(pruefUmgebung());
}

bool TfrmHaupt::spezialErlaubt(int spalte, const std::function<QString()> &ablehnungsZeile)
{
    TastenSperrenExecute();
    roehre().aktuellesSystem = 1;
    GridToGlobalExecute();
    RoehrenDatenPruefenExecute();
    RowInGridSuchenExecute();
    if (pruefUmgebung().testRaster().cell(spalte, roehre().systemartZeile) != QLatin1String("nein"))
        return true;
    MeldungStilFehler();
    Meldung(ablehnungsZeile());
    return false;
}

void TfrmHaupt::spezialKopf(const char *knopf, bool normal)
{
    QString text;
    if (auto *b = findChild<QPushButton *>(QString::fromLatin1(knopf)))
        text = b->text();
    if (normal) {
        MeldungStilNormal();
        Meldung(text.remove(QLatin1Char('&')));
    } else {
        MeldungStilUeberschrift();
        Meldung(text);
    }
}

void TfrmHaupt::spezialZeigen(const QString &klasse, bool modal)
{
    if (modal || FensterIstLeer(klasse)) {
        modalZeigen(klasse);
        return;
    }
    if (QWidget *w = FensterVon(klasse))
        w->show();
}

void TfrmHaupt::btnRegenerierenClick()
{
    if (!spannungFrei())
        return;
    TastenSperrenExecute();
    spezialKopf("btnRegenerieren");
    RoehrenDaten &r = roehre();
    const double uh = r.uh;
    spezialZustand().regenerierenErstaufruf = 1;
    verbindung().glaetten = 0;
    spezialZeigen(QStringLiteral("TfrmRegenerieren"));
    verbindung().glaetten = 1;
    r.uh = uh;
    r.aktuellesSystem = 1;
    GridToGlobalExecute();
    InstrumenteBezeichnenExecute();
    TastenFreigebenExecute();
}

void TfrmHaupt::btnManuellClick()
{
    // A batch run opens manual mode also with a voltage measured.
    if (!roehre().stapelLauf && !spannungFrei())
        return;
    if (spezialErlaubt(Testspalte::kManuell, ablehnung(306, 577))) {
        spezialKopf("btnManuell", true);
        spezialZeigen(QStringLiteral("TfrmManuell"));
        // The log of the session goes to the clipboard; the window's changes to the tube
        // data do not outlive it.
        QGuiApplication::clipboard()->setText(memMeldungen->toPlainText());
        RoehrendatenLadenExecute();
    }
    TastenFreigebenExecute();
}

namespace {
bool nixieRoehre(const TfrmHaupt &h)
{
    return h.grdRoehrenDaten->cell(1, RoehrenDatenZeile::kZeileArt) == QLatin1String("Nixie");
}
} // namespace

void TfrmHaupt::leistungspruefer(const char *knopf, const QString &klasse, int nixieText)
{
    if (!spannungFrei())
        return;
    if (nixieRoehre(*this)) {
        MeldungStilFehler();
        Meldung(Meldungstext(nixieText));
        return;
    }
    TastenSperrenExecute();
    spezialKopf(knopf);
    spezialZeigen(klasse);
    roehre().aktuellesSystem = 1;
    GridToGlobalExecute();
    InstrumenteBezeichnenExecute();
    TastenFreigebenExecute();
}

void TfrmHaupt::btnLeistungsstestClick()
{
    leistungspruefer("btnLeistungsstest", QStringLiteral("TfrmLeistungstester"), 258);
}

void TfrmHaupt::btnLeistungsstest2Click()
{
    leistungspruefer("btnLeistungsstest2", QStringLiteral("TfrmLeistungstester2"), 300);
}

void TfrmHaupt::btnNixieClick()
{
    if (!spannungFrei())
        return;
    if (spezialErlaubt(Testspalte::kNixie, ablehnung(301, 302))) {
        spezialKopf("btnNixie");
        spezialZeigen(QStringLiteral("TfrmValdrixNixie"));
    }
    TastenFreigebenExecute();
}

void TfrmHaupt::btnStabiClick()
{
    if (!spannungFrei())
        return;
    PruefZustand &p = pruefung();
    TastenSperrenExecute();
    // Everything off first, also when the tube is then refused.
    MidiSenden(63, 0);
    verbindung().abbruchcode = 0;
    verbindung().aktiverErhoehungswert = 0.0;
    schaltung().bereichsWechsel = 0;
    schaltung().erhoehungUmgeschaltet = 0;
    const bool erlaubt = spezialErlaubt(Testspalte::kStabi, ablehnung(306, 307));
    p.stabiErlaubt = erlaubt ? 1 : 0;
    if (erlaubt) {
        spezialKopf("btnStabi");
        // A batch run drives the window itself: it stays open and this returns at once.
        spezialZeigen(QStringLiteral("TfrmValdrixStabi"), p.stapelStabi == 0);
    }
    p.stapelStabi = 0;
    TastenFreigebenExecute();
}

void TfrmHaupt::btnZenerdiodeClick()
{
    if (!spannungFrei())
        return;
    if (spezialErlaubt(Testspalte::kZDiode, ablehnung(306, 576))) {
        spezialKopf("btnZenerdiode");
        spezialZeigen(QStringLiteral("TfrmValdrixZDiode"));
    }
    TastenFreigebenExecute();
}

void TfrmHaupt::btnManVorwiderstandClick()
{
    if (!spannungFrei())
        return;
    if (spezialErlaubt(Testspalte::kManuellR, ablehnung(306, 578))) {
        spezialKopf("btnManVorwiderstand");
        spezialZeigen(QStringLiteral("TfrmManuellVorwiderstand"));
        RoehrendatenLadenExecute();
    }
    TastenFreigebenExecute();
}

void TfrmHaupt::btnTestZeitverlaufClick()
{
    if (!spannungFrei())
        return;
    const auto zeile = [] {
        return Meldungstext(986) + QStringLiteral(" ") + Meldungstext(97) + QStringLiteral(" ") + systemEins();
    };
    if (spezialErlaubt(Testspalte::kZeitverlauf, zeile)) {
        spezialKopf("btnTestZeitverlauf");
        spezialZeigen(QStringLiteral("TfrmZeitverlauf"));
    }
    TastenFreigebenExecute();
}

void TfrmHaupt::btnZaehlroehreClick()
{
    // A tube named "E1T" is let through: the counter-tube window has a page for it.
    if (!spannungFrei())
        return;
    if (spezialErlaubt(Testspalte::kDekatron, ablehnung(301, 708))) {
        spezialKopf("btnZaehlroehre");
        spezialZeigen(QStringLiteral("TfrmValdrixZaehlroehren"));
    }
    TastenFreigebenExecute();
}
