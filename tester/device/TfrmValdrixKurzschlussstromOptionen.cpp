/*
 * Puts the nine short-circuit cut-off parameters on screen and takes them back into the device
 * settings. One field table ties each edit name to its settings member and its bounds; the base
 * class receives that table, and fensterBauen() asks feldEdit() for the edits by the same names.
 * On "&OK" the values pass through Uebernehmen() to FormularGlobal(), which also renews the copy
 * of the G2 current factor. The bounds of the 600-V limit depend on a device setting, so grenzen()
 * works them out when asked.
 */
#include "tester/device/TfrmValdrixKurzschlussstromOptionen.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// Each check must stay able to fire. A current factor is a share of the range's full
// scale, where the reading ends: at 1 or above the current could never reach it. A
// voltage factor is a share of the nominal voltage: at 0 no voltage could fall below it.
constexpr double kStromfaktorMin = 0.01, kStromfaktorMax = 0.99;
// Unlike the current factor, 1.0 is allowed here: a voltage can still drop below its full nominal
// value, so the check can fire.
constexpr double kSpannungsfaktorMin = 0.01, kSpannungsfaktorMax = 1.0;
// The field table and grenzen() share this name to single out the 600-V field. The layout spells
// it out once more, so both texts must stay equal.
constexpr const char *kGrenze600 = "edtKurzschluss600";

// The list is built at the first call and lives until the program ends, so the reference given to
// the base class stays valid.
const QList<EinstellungsDialog::Feld> &felder()
{
    // In the order of the file.
    constexpr double iMin = kStromfaktorMin, iMax = kStromfaktorMax;
    constexpr double uMin = kSpannungsfaktorMin, uMax = kSpannungsfaktorMax;
    // The 600-V row gives no bounds because its upper one is not a constant; grenzen() supplies
    // both.
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtKurzschlussAA", &G::kurzschlussAA, Art::Zahl, 0.95, 2, "Anodenspannung: Strom", iMin, iMax},
        {"edtKurzschlussAV", &G::kurzschlussAV, Art::Zahl, 0.8, 2, "Anodenspannung: Spannung", uMin, uMax},
        {"edtKurzschlussG2A", &G::kurzschlussG2A, Art::Zahl, 0.95, 2, "G2-Spannung: Strom", iMin, iMax},
        {"edtKurzschlussG2V", &G::kurzschlussG2V, Art::Zahl, 0.8, 2, "G2-Spannung: Spannung", uMin, uMax},
        {"edtKurzschlussHA", &G::kurzschlussHA, Art::Zahl, 0.8, 2, "Heizung (kleiner Spannungsbereich): Strom", iMin, iMax},
        {"edtKurzschlussHV", &G::kurzschlussHV, Art::Zahl, 0.3, 2, "Heizung (kleiner Spannungsbereich): Spannung", uMin,
         uMax},
        {"edtKurzschlussHAhi", &G::kurzschlussHAhi, Art::Zahl, 0.95, 2, "Heizung (großer Spannungsbereich): Strom", iMin,
         iMax},
        {"edtKurzschlussHVhi", &G::kurzschlussHVhi, Art::Zahl, 0.2, 2, "Heizung (großer Spannungsbereich): Spannung", uMin,
         uMax},
        {kGrenze600, &G::kurzschluss600, Art::Ganzzahl, 180, 0, "600-V-Bereich"},
    };
    return f;
}

} // namespace

TfrmValdrixKurzschlussstromOptionen::TfrmValdrixKurzschlussstromOptionen(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Kurzschluss, Fuellen::ErsteAktivierung, felder(), parent)
{
    // Only the build step is handed over here; no edit exists yet while the constructor runs.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixKurzschlussstromOptionen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixKurzschlussstromOptionen"));
    setWindowTitle(QStringLiteral("Valdrix - Parameter für Kurzschlussstromabschaltung"));
    auto *spalte = new QVBoxLayout(this);

    auto *raster = new QGridLayout;
    raster->addWidget(BenanntesLabel(this, "labStrom", "Strom"), 0, 2);
    raster->addWidget(BenanntesLabel(this, "labSpannung", "Spannung"), 0, 3);
    // Each row pairs the current and voltage edits of one supply. The names must match the field
    // table, since feldEdit() is asked for them by name.
    const struct {
        const char *label;
        const char *text;
        const char *strom;
        const char *spannung;
    } zeilen[] = {
        {"labAnode", "Anodenspannung:", "edtKurzschlussAA", "edtKurzschlussAV"},
        {"labG2", "G2-Spannung:", "edtKurzschlussG2A", "edtKurzschlussG2V"},
        {"labHeizungLo", "Heizung (kleiner  Spannungsbereich):", "edtKurzschlussHA", "edtKurzschlussHV"},
        {"labHeizungHi", "Heizung (großer Spannungsbereich):", "edtKurzschlussHAhi", "edtKurzschlussHVhi"},
    };
    // Row 0 holds the headings, so the supplies take rows 1 to 4 and their factor labels become
    // labFaktor1 to labFaktor4.
    int z = 1;
    for (const auto &zeile : zeilen) {
        raster->addWidget(BenanntesLabel(this, zeile.label, zeile.text), z, 0);
        auto *faktor = new QLabel(QStringLiteral("Faktor:"), this);
        faktor->setObjectName(QStringLiteral("labFaktor%1").arg(z));
        raster->addWidget(faktor, z, 1);
        raster->addWidget(feldEdit(zeile.strom, this), z, 2);
        raster->addWidget(feldEdit(zeile.spannung, this), z, 3);
        ++z;
    }
    // After the loop z is 5. The caption spans columns 0 and 1, which puts the limit's edit in the
    // current column.
    raster->addWidget(BenanntesLabel(this, "lab600", "600-V-Bereich - Abbruch, wenn Strom  >  [mA] "), z, 0, 1, 2);
    raster->addWidget(feldEdit("edtKurzschluss600", this), z, 2);
    spalte->addLayout(raster);

    // The figures 0,95 and 0,8 in this text are fixed and do not follow the edits.
    auto *memo = Benannt(new QPlainTextEdit(this), "memKurzschluss");
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "Kurzschlussstromerkennung per Software:\n"
        "Bei Überstrom begrenzt die Hardware den Strom, gleichzeitig bricht die Spannung zusammen. "
        "Beispiel Anodenspannung: erreicht der Strom das 0,95-fache des höchsten Stromes (Messbereich), "
        "prüft das Programm, ob die Spannung um den Faktor 0,8 zusammengebrochen ist, und schaltet dann ab.\n"
        "Die Heizungsbereiche müssen unempfindlich eingestellt werden, da Heizfäden im kalten Zustand einen "
        "sehr kleinen Widerstand haben."));
    spalte->addWidget(memo);

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("KurzschlussstromOptionen"), Beschriftung::Unveraendert);
}

EinstellungsDialog::Grenzen TfrmValdrixKurzschlussstromOptionen::grenzen(const Feld &f) const
{
    // Compares the text, not the pointer, so any field carrying this name is found; the others
    // keep the bounds of their table row. For the limit, rounding up and subtracting 1 gives the
    // largest whole number strictly below the full scale: 200 gives 199, and 187.5 gives 188 - 1 =
    // 187. The full scale must exceed 1, or the upper bound would drop below the lower bound of 1.
    if (qstrcmp(f.edit, kGrenze600) != 0)
        return EinstellungsDialog::grenzen(f);
    // The anode current is read up to the full scale of its range: the limit lies below
    // it, and 0 would switch the check off.
    return {1.0, std::ceil(geraet().maxMAnodenstrom) - 1.0};
}

// When the values are refused, the method returns false before the copy is touched, so the copy
// keeps its earlier value.
bool TfrmValdrixKurzschlussstromOptionen::FormularGlobal()
{
    if (!WerteUebernehmen())
        return false;
    // Must follow the takeover; before it, the copy would receive the old factor.
    geraet().kurzschlussG2AGesichert = geraet().kurzschlussG2A;
    return true;
}
