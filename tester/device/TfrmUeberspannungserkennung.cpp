/*
 * Builds the overvoltage form from two tables and adapts it to the supply cards in use. felder()
 * links edit names to settings members for the base class, while the group table in fensterBauen()
 * decides where those same edits appear. FormActivate() then fills them and hides the lo rows that
 * do not apply. Taking over and storing are left to the base class, whose button row is placed at
 * the bottom.
 */
#include "tester/device/TfrmUeberspannungserkennung.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "tester/core/versorgungskarte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// Each entry joins an edit's object name to a settings member. The voltage margins are handled as
// Zahl and the settle times as Zehntel. The edit names appear again in the group table of
// fensterBauen() and, for the lo rows, in FormActivate(), so they must be changed together.
const QList<EinstellungsDialog::Feld> &felder()
{
    // The G3 settle time (the file's last value) has no edit and keeps what the file holds;
    // the edit in the G2 group sets the G2 settle time, which the G2 check waits for.
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtZHeizspannung0", &G::ueberspannungUhLo, Art::Zahl, 0.5, 1, "Heizung Uh lo"},
        {"edtZHeizspannung1", &G::ueberspannungUhHi, Art::Zahl, 5, 1, "Heizung Uh hi"},
        {"edtZAnodenspannung0", &G::ueberspannungUaLo, Art::Zahl, 3, 1, "Anodenspannung Ua lo"},
        {"edtZAnodenspannung1", &G::ueberspannungUaHi, Art::Zahl, 10, 1, "Anodenspannung Ua hi"},
        {"edtZG2Spannung", &G::ueberspannungUg2, Art::Zahl, 5, 1, "G2-Spannung Ug2"},
        {"edtZG1Spannung", &G::ueberspannungUg1, Art::Zahl, 0.5, 1, "G1-Spannung Ug1"},
        {"edtHgeaendertSetzen", &G::nachladenH, Art::Zehntel, 3, 1, "Heizung Zeit"},
        {"edtAgeaendertSetzen", &G::nachladenA, Art::Zehntel, 2, 1, "Anodenspannung Zeit"},
        {"edtG1geaendertSetzen", &G::nachladenG1, Art::Zehntel, 0.6, 1, "G1-Spannung Zeit"},
        {"edtG3geaendertSetzen", &G::nachladenG2, Art::Zehntel, 2, 1, "G2-Spannung Zeit"},
    };
    return f;
}

} // namespace

TfrmUeberspannungserkennung::TfrmUeberspannungserkennung(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Ueberspannung, Fuellen::JedeAktivierung, felder(), parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmUeberspannungserkennung::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmUeberspannungserkennung"));
    setWindowTitle(QStringLiteral("- Überspannungserkennung"));
    auto *spalte = new QVBoxLayout(this);
    spalte->addWidget(BenanntesLabel(this, "labHinweis1", "Hier werden die Abbruchbedingungen festgelegt, falls die gemessenen Spannungen höher als die gesendeten Spannungen sind. "));
    spalte->addWidget(BenanntesLabel(this, "labHinweis2", "Dies dient zur Erkennung von Hardware- und Bedienungsfehlern, oder auch um erwünschte Schwingungen (zumindest teilweise)  erkennen zu können."));

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(BenanntesLabel(this, "labSpannungsquelle", "Spannungsquelle"));
    auto *grenze = BenanntesLabel(this, "labAbschalten", "abschalten, wenn  gemessene Spannung > gesendete Spannung +  [V]");
    grenze->setWordWrap(true);
    kopf->addWidget(grenze);
    auto *zeit = BenanntesLabel(this, "labZeitSeitAenderung", "Zeit seit letzter Spannungsänderung, nach der die erste Überprüfung erfolgen soll [s]");
    zeit->setWordWrap(true);
    kopf->addWidget(zeit);
    spalte->addLayout(kopf);

    struct Zeile {
        const char *label;
        const char *text;
        const char *edit;
    };
    // A group has a varying number of voltage rows but exactly one settle time, which is why the
    // rows are a list and the time edit is a single name.
    struct Gruppe {
        const char *name;
        const char *titel;
        QList<Zeile> zeilen;
        const char *zeitEdit;
    };
    // Heating and anode have a lo and a hi row, the two grids one row each. The label names
    // labUhLo and labUaLo are looked up again below.
    const Gruppe gruppen[] = {
        {"grpHeizung", "Heizung", {{"labUhLo", "Uh lo", "edtZHeizspannung0"}, {"labUhHi", "Uh hi", "edtZHeizspannung1"}}, "edtHgeaendertSetzen"},
        {"grpAnodenspannung", "Anodenspannung", {{"labUaLo", "Ua lo", "edtZAnodenspannung0"}, {"labUaHi", "Ua hi", "edtZAnodenspannung1"}}, "edtAgeaendertSetzen"},
        {"grpG2Spannung", "G2-Spannung", {{"labUg2", "Ug2", "edtZG2Spannung"}}, "edtG3geaendertSetzen"},
        {"grpG1Spannung", "G1-Spannung", {{"labUg1", "Ug1", "edtZG1Spannung"}}, "edtG1geaendertSetzen"},
    };
    for (const Gruppe &gr : gruppen) {
        auto *g = Benannt(new QGroupBox(QString::fromUtf8(gr.titel), this), gr.name);
        auto *r = new QGridLayout(g);
        // The row counter starts anew in each group because every group box has its own grid.
        int z = 0;
        for (const Zeile &zeile : gr.zeilen) {
            r->addWidget(BenanntesLabel(g, zeile.label, zeile.text), z, 0);
            r->addWidget(feldEdit(zeile.edit, g), z, 1);
            ++z;
        }
        // The settle time sits in the first row beside the voltage edit and counts for the whole
        // group: Uh lo and Uh hi share edtHgeaendertSetzen.
        r->addWidget(feldEdit(gr.zeitEdit, g), 0, 2);
        r->setColumnStretch(0, 1);
        spalte->addWidget(g);
    }
    // The loop keeps no pointers, so the two labels are fetched by object name; findChild() also
    // searches inside the group boxes. A name missing from the table would give null here, and
    // FormActivate() uses both pointers without a check.
    labUhLo = findChild<QLabel *>(QStringLiteral("labUhLo"));
    labUaLo = findChild<QLabel *>(QStringLiteral("labUaLo"));

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("Ueberspannungserkennung"), Beschriftung::Direkt);
}

// Needs the controls to be built already. All edits are filled before some are hidden, so a hidden
// lo edit still carries its stored value and not an empty text. Visibility is set both ways on
// each call, so a row comes back when the card version has changed since the last activation.
void TfrmUeberspannungserkennung::FormActivate()
{
    GlobalNachForm();
    // The lo ranges exist only on 8-bit cards; their values stay stored either way.
    const GeraeteEinstellungen &g = geraet();
    // The two supplies are judged separately: with a 12-bit heating card and an 8-bit anode card,
    // Uh lo disappears while Ua lo stays.
    const bool uhLo = !Versorgungskarte::IstZwoelfBit(g.karteVersionH);
    const bool uaLo = !Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    labUhLo->setVisible(uhLo);
    edit(QStringLiteral("edtZHeizspannung0"))->setVisible(uhLo);
    labUaLo->setVisible(uaLo);
    edit(QStringLiteral("edtZAnodenspannung0"))->setVisible(uaLo);
}
