/*
 * Edits the four values that govern how the heater is started: a current threshold with one
 * soft-start time up to it and another above it, and the highest target current for a quick start.
 * The field table goes to the base class, which fills the edits and takes them over, while
 * fensterBauen() arranges the same fields by name in two grids.
 */
#include "tester/device/TfrmValdrix_OptionenHeizung.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// Kept for the life of the program, since the base class receives a reference. Currents are given
// with three decimals and times with one.
const QList<EinstellungsDialog::Feld> &felder()
{
    // In the order of the file.
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtHSoftstartBisSollstrom", &G::hSoftstartBisSollstrom, Art::Zahl, 1.49, 3, "Softstart bis Sollstrom (A)"},
        {"edtHSoftstartBisSekunden", &G::hSoftstartBisSekunden, Art::Zahl, 3, 1, "Softstart bis Sollstrom: Zeit in Sekunden"},
        {"edtHSoftstartDarueberSekunden", &G::hSoftstartDarueberSekunden, Art::Zahl, 6, 1, "Softstart darüber: Zeit in Sekunden"},
        {"edtHSchnellstartBis", &G::hSchnellstartBis, Art::Zahl, 0.46, 3, "Schnellstart max. bis Sollstrom (A)"},
    };
    return f;
}

} // namespace

// The edits are refilled on every activation, so unconfirmed typing is lost when the user switches
// to another window and back.
TfrmValdrix_OptionenHeizung::TfrmValdrix_OptionenHeizung(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::HSoftstart, Fuellen::JedeAktivierung, felder(), parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_OptionenHeizung::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_OptionenHeizung"));
    setWindowTitle(QStringLiteral("Valdrix - Softstart Heizung"));
    auto *spalte = new QVBoxLayout(this);

    // The edits are laid out to read as two cases: row 1 holds the threshold and the time up to
    // it, row 2 the time above it. With a threshold of 1.49 A and times of 3 and 6 seconds, a 1 A
    // heater falls under 3 seconds and a 2 A heater under 6.
    auto *soft = new QGridLayout;
    soft->addWidget(BenanntesLabel(this, "labSoftstartHeizung", "Softstart Heizung:"), 0, 0);
    soft->addWidget(BenanntesLabel(this, "labZeitSoftstart", "Zeit in Sekunden für Softstart:"), 0, 2);
    soft->addWidget(BenanntesLabel(this, "labBisSollstrom", "bis Sollstrom (A):"), 1, 0);
    soft->addWidget(feldEdit("edtHSoftstartBisSollstrom", this), 1, 1);
    soft->addWidget(feldEdit("edtHSoftstartBisSekunden", this), 1, 2);
    soft->addWidget(BenanntesLabel(this, "labDarueber", "darüber:"), 2, 1);
    soft->addWidget(feldEdit("edtHSoftstartDarueberSekunden", this), 2, 2);
    spalte->addLayout(soft);

    // A separate grid, so its long captions do not widen the columns of the soft-start grid.
    auto *schnell = new QGridLayout;
    schnell->addWidget(BenanntesLabel(this, "labSchnellstart", "Schnellstart:"), 0, 0);
    schnell->addWidget(BenanntesLabel(this, "labSchnellstartBis", "max. bis Sollstrom (A):"), 1, 0);
    schnell->addWidget(feldEdit("edtHSchnellstartBis", this), 1, 1);
    schnell->addWidget(BenanntesLabel(this, "labNurSoftstart", "(darüber nur Softstart)"), 1, 2);
    schnell->addWidget(BenanntesLabel(this, "labErhoehteHeizspannung", "(erhöhte Heizspannung für Schnelltest - nur kleiner Bereich)"), 2, 0, 1, 3);
    spalte->addLayout(schnell);

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("OptionenHeizung"), Beschriftung::Unveraendert);
}
