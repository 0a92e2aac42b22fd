/*
 * Lets the user set how far a voltage or current may stray from its target before regulation acts,
 * with separate groups for 8-bit cards and the 12-bit heater card. A single field table covers
 * both groups and goes to the base class, which moves the values between edits and settings.
 * fensterBauen() creates both groups once, and FormActivate() refills the edits and shows the
 * group that fits the heater card version. It needs the group pointers, so the controls must be
 * built before the first activation.
 */
#include "tester/device/TfrmValdrixRegelung.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "tester/core/versorgungskarte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// Built once and kept until the program ends, because the base class is given a reference to it.
// No row states bounds and this class does not override grenzen(), so the limits are left to the
// base class. The lower and upper thresholds of a pair are separate fields; nothing in the table
// ties one to the other.
const QList<EinstellungsDialog::Feld> &felder()
{
    // In the order of the file.
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtRegHUloU", &G::regHUloU, Art::Zahl, 0.005, 3, "Heizspannung lo, unterer Wert"},
        {"edtRegHUhiU", &G::regHUhiU, Art::Zahl, 0.300, 3, "Heizspannung hi, unterer Wert"},
        {"edtRegHUloO", &G::regHUloO, Art::Zahl, 0.050, 3, "Heizspannung lo, oberer Wert"},
        {"edtRegHUhiO", &G::regHUhiO, Art::Zahl, 0.400, 3, "Heizspannung hi, oberer Wert"},
        {"edtRegHIloU", &G::regHIloU, Art::Zahl, 0.001, 3, "Heizstrom kleiner Heizspannungsbereich, unterer Wert"},
        {"edtRegHIloO", &G::regHIloO, Art::Zahl, 0.002, 3, "Heizstrom kleiner Heizspannungsbereich, oberer Wert"},
        {"edtRegHIhiU", &G::regHIhiU, Art::Zahl, 0.002, 3, "Heizstrom großer Heizspannungsbereich, unterer Wert"},
        {"edtRegHIhiO", &G::regHIhiO, Art::Zahl, 0.007, 3, "Heizstrom großer Heizspannungsbereich, oberer Wert"},
        {"edtRegAUloU", &G::regAUloU, Art::Zahl, 0.100, 3, "Anodenspannung lo, unterer Wert"},
        {"edtRegAUloO", &G::regAUloO, Art::Zahl, 0.250, 3, "Anodenspannung lo, oberer Wert"},
        {"edtRegAUhiU", &G::regAUhiU, Art::Zahl, 0.700, 3, "Anodenspannung hi, unterer Wert"},
        {"edtRegAUhiO", &G::regAUhiO, Art::Zahl, 1.300, 3, "Anodenspannung hi, oberer Wert"},
        {"edtRegG2U__U", &G::regG2U_U, Art::Zahl, 0.700, 3, "G2-Spannung, unterer Wert"},
        {"edtRegG2U__O", &G::regG2U_O, Art::Zahl, 1.300, 3, "G2-Spannung, oberer Wert"},
        {"edtReg_12BitHU", &G::reg12BitHU, Art::Zahl, 0.050, 3, "12 Bit Heizstrom, unterer Wert"},
        {"edtReg_12BitHO", &G::reg12BitHO, Art::Zahl, 0.050, 3, "12 Bit Heizstrom, oberer Wert"},
        {"edtReg_12BitMaxAbweichung", &G::reg12BitMaxAbweichung, Art::Zahl, 1.500, 3, "maximale Abweichung von Sollspannung"},
    };
    return f;
}

// The heater-current letters of tube series, beside both heater-current areas.
QPlainTextEdit *heizstromNotiz(QWidget *eltern, const char *name)
{
    // The widget belongs to the group passed in and is deleted with it. Each group needs its own
    // note, as a widget can sit in only one parent; the name keeps the two apart.
    auto *m = Benannt(new QPlainTextEdit(eltern), name);
    m->setPlainText(QStringLiteral("V=50mA\nU=100mA\nH=150mA\nB=180mA\nC=200mA\nP=300mA"));
    m->setReadOnly(true);
    m->setMaximumWidth(90);
    return m;
}

// The headings of a group: its first column, then lower and upper value with the
// direction each regulates in.
void spaltenkoepfe(QGridLayout *raster, QWidget *gruppe, std::pair<const char *, const char *> erste, const char *unten,
                   const char *zusatz)
{
    // Both groups use the same base names, and the suffix keeps the object names distinct:
    // "labUntererWert" with an empty suffix, "labUntererWert12Bit" with "12Bit". The captions are
    // read as UTF-8 because they may hold umlauts, while the names are plain ASCII.
    auto label = [&](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), gruppe);
        l->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(zusatz));
        return l;
    };
    // The headings fill rows 0 and 1, so callers must start their own content at row 2.
    raster->addWidget(label(erste.first, erste.second), 0, 0);
    raster->addWidget(label("labUntererWert", unten), 0, 1);
    raster->addWidget(label("labOberRegeln", "(nach oben regeln)"), 1, 1);
    raster->addWidget(label("labObererWert", "oberer Wert:"), 0, 2);
    raster->addWidget(label("labUntenRegeln", "(nach unten regeln)"), 1, 2);
}

} // namespace

// Filling on every activation means that typed values not yet confirmed with "&OK" are replaced
// when the user leaves the window and comes back.
TfrmValdrixRegelung::TfrmValdrixRegelung(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Regelung, Fuellen::JedeAktivierung, felder(), parent)
{
    // The group pointers stay null until this build step has run.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixRegelung::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixRegelung"));
    setWindowTitle(QStringLiteral("Regelung"));
    auto *spalte = new QVBoxLayout(this);
    spalte->addWidget(BenanntesLabel(this, "labEinstellungen", "Einstellungen ab welchen Abweichungen vom Sollwert die Spannungs-/Stromnachregelung wirken soll:"));
    spalte->addWidget(BenanntesLabel(this, "labEmpfindlich", "Kleine Werte = empfindlicher, große Werte = unempfindlicher (große Hysterese)"));
    spalte->addWidget(BenanntesLabel(this, "labHinweis", "Es gilt Werte einzustellen, bei denen die Spannungen/Ströme gut, aber nicht ständig nachgeregelt werden."));

    // 8-bit cards: one sub-group per supply, rows by range, lower and upper value.
    grp8BitDAC = Benannt(new QGroupBox(QStringLiteral("8 Bit"), this), "grp8BitDAC");
    auto *acht = new QGridLayout(grp8BitDAC);
    spaltenkoepfe(acht, grp8BitDAC, {"labBereich", "Bereich"}, "unterer Wert (-):", "");
    struct Zeile {
        const char *label;
        const char *text;
        const char *unten;
        const char *oben;
    };
    // The flag notiz asks for the heater-current note beside the rows of a sub-group.
    struct Untergruppe {
        const char *name;
        const char *titel;
        QList<Zeile> zeilen;
        bool notiz;
    };
    // The edit names must match the field table. The G2 supply has a single range, so its one row
    // has an empty caption.
    const Untergruppe gruppen[] = {
        {"grpHeizspannung", "Heizspannung (V):", {{"labHUlo", "lo", "edtRegHUloU", "edtRegHUloO"}, {"labHUhi", "hi", "edtRegHUhiU", "edtRegHUhiO"}}, false},
        {"grpHeizstrom", "Heizstrom (A):",
         {{"labHIlo", "kleiner Heizspannungsbereich (hohe Auflösung)", "edtRegHIloU", "edtRegHIloO"},
          {"labHIhi", "großer Heizspannungsbereich (niedrige Auflösung)", "edtRegHIhiU", "edtRegHIhiO"}},
         true},
        {"grpAnodenspannung", "Anodenspannung (V):", {{"labAUlo", "lo", "edtRegAUloU", "edtRegAUloO"}, {"labAUhi", "hi", "edtRegAUhiU", "edtRegAUhiO"}}, false},
        {"grpG2Spannung", "G2-Spannung (V):", {{"labG2U", "", "edtRegG2U__U", "edtRegG2U__O"}}, false},
    };
    // Starts below the two heading rows; the four sub-groups take rows 2 to 5.
    int reihe = 2;
    for (const Untergruppe &u : gruppen) {
        auto *g = Benannt(new QGroupBox(QString::fromUtf8(u.titel), grp8BitDAC), u.name);
        auto *r = new QGridLayout(g);
        // Each sub-group has its own grid, so its row count starts again at 0.
        int z = 0;
        for (const Zeile &zeile : u.zeilen) {
            r->addWidget(BenanntesLabel(g, zeile.label, zeile.text), z, 0);
            r->addWidget(feldEdit(zeile.unten, g), z, 1);
            r->addWidget(feldEdit(zeile.oben, g), z, 2);
            ++z;
        }
        // Must come after the row loop, because z is then the number of rows and the note spans
        // them all. For the heater current z is 2, so it covers rows 0 and 1 in column 3.
        if (u.notiz)
            r->addWidget(heizstromNotiz(g, "memHeizstrom8Bit"), 0, 3, z, 1);
        // Spare width goes to the caption column, which keeps the edits at the right in each
        // sub-group despite captions of different length.
        r->setColumnStretch(0, 1);
        // Spans the three heading columns, so the sub-group's captions and edits lie beneath the
        // headings.
        acht->addWidget(g, reihe++, 0, 1, 3);
    }
    spalte->addWidget(grp8BitDAC);

    // 12-bit heater card: the heater current only.
    grp12BitDAC = Benannt(new QGroupBox(QStringLiteral("12 Bit"), this), "grp12BitDAC");
    auto *zwoelf = new QGridLayout(grp12BitDAC);
    // The suffix is needed here because the 8-bit group already uses the plain label names.
    spaltenkoepfe(zwoelf, grp12BitDAC, {"labHeizstrom", "Heizstrom"}, "unterer Wert:", "12Bit");
    zwoelf->addWidget(BenanntesLabel(grp12BitDAC, "labRegelnAb", "Regeln ab Abweichung vom Sollstrom [A]:"), 2, 0);
    zwoelf->addWidget(feldEdit("edtReg_12BitHU", grp12BitDAC), 2, 1);
    zwoelf->addWidget(feldEdit("edtReg_12BitHO", grp12BitDAC), 2, 2);
    // This limit is one voltage, not a lower and upper pair, so only column 1 gets an edit.
    zwoelf->addWidget(BenanntesLabel(grp12BitDAC, "labMaxAbweichung", "maximale Abweichung von Sollspannung [V]:"), 3, 0);
    zwoelf->addWidget(feldEdit("edtReg_12BitMaxAbweichung", grp12BitDAC), 3, 1);
    // Covers rows 0 to 3, the two heading rows and both value rows.
    zwoelf->addWidget(heizstromNotiz(grp12BitDAC, "memHeizstrom12Bit"), 0, 3, 4, 1);
    spalte->addWidget(grp12BitDAC);

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("Regelung"), Beschriftung::MitTrenner);
}

// Replaces the base class's activation step, so it has to fill the edits itself before choosing
// the group. Hiding a group leaves its edits in place; only what the user sees changes.
void TfrmValdrixRegelung::FormActivate()
{
    GlobalRegelung();
    // The card version is read at each activation, so a change made while the dialog was in the
    // background shows on return. Exactly one of the two groups is visible afterwards.
    const bool zwoelf = Versorgungskarte::IstZwoelfBit(geraet().karteVersionH);
    grp12BitDAC->setVisible(zwoelf);
    grp8BitDAC->setVisible(!zwoelf);
}

// The message is fetched by its number in the shared message texts, so renumbering those would
// change what appears here.
void TfrmValdrixRegelung::Gespeichert()
{
    meldung(Meldungstext(366));
}
