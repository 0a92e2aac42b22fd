/*
 * Edits the device's range settings: 22 plain values and a block of fields per 12-bit supply card.
 * Controls are created from tables and found again by object name, so building, filling and
 * reading all run over the same field lists. Opening takes a snapshot of the settings and fills
 * the edits; typing recalculates the lo ranges and resolutions in the form, whereas leaving a
 * 12-bit edit writes straight into the settings. OK takes everything over and saves it, and any
 * other way of closing restores the snapshot.
 */
#include "tester/device/TfrmValdrixBereiche.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Caption and unit of the 22 plain records, in the order of BereichsFelder().
struct Zeile {
    const char *beschriftung;
    const char *einheit;
};
// The index is the link to BereichsFelder(): caption, edit and value of a record share it, so an
// entry may only be inserted or moved in both lists together. Some captions occur twice, such as
// "Heizspannung hi" at 3 and 14, and only the group box tells them apart.
constexpr Zeile kZeilen[22] = {
    {"Anodenspannung", "V"},  {"Anodenstrom hi", "mA"},  {"Anodenstrom lo", "mA"}, {"Heizspannung hi", "V"},
    {"Heizspannung lo", "V"}, {"Heizstrom hi", "mA"},    {"Heizstrom lo", "mA"},   {"G1-Spannung", "V"},
    {"G2-Spannung", "V"},     {"G2-Strom hi", "mA"},     {"G2-Strom lo", "mA"},    {"G3-Spannung", "V"},
    {"Anodenspannung hi", "V"}, {"Anodenspannung lo", "V"}, {"Heizspannung hi", "V"}, {"Heizspannung lo", "V"},
    {"G1-Spannung hi", "V"},  {"G1-Spannung lo", "V"},   {"G2-Spannung", "V"},     {"G3-Spannung", "V"},
    {"Erhöhung um:", "V"},    {"Erhöhung wenn über:", "V"},
};
constexpr int kMessEnde = 12;  // records 0..11: measuring ranges
constexpr int kAchtEnde = 20;  // 12..19: 8-bit supplies; 20, 21: the raise

// The lo records with their hi record and the factor between them.
struct LoRegel {
    int lo;
    int hi;
    double faktor;
};
// No lo record is the hi record of another rule, so the rules can run in any order. A hi current
// range of 200 in record 1 gives 20 in record 2.
constexpr LoRegel kLoMessung[] = {{2, 1, 0.1}, {4, 3, 0.1}, {6, 5, 0.1}, {10, 9, 0.1}};
// The anode supply differs from the other two: its lo range is a sixth of the hi range, so 300 V
// gives 50 V, while a G1 range of 50 V gives 5 V.
constexpr LoRegel kLoAcht[] = {{15, 14, 0.1}, {17, 16, 0.1}, {13, 12, 1.0 / 6.0}};

// Covers the measuring ranges only. The lo records of kLoAcht are not reported here, so their
// edits stay enabled and connected to the recalculation.
bool istLo(int i)
{
    for (const LoRegel &r : kLoMessung)
        if (r.lo == i)
            return true;
    return false;
}

// Drops the first three characters, so the name must have at least that many. The rest is the
// common stem of a record's caption, unit and resolution labels.
QString ohneEdt(const char *name)
{
    return QString::fromLatin1(name + 3);
}

// The one place where the name of a 12-bit edit is formed. Building, filling, reading and
// recalculating all go through it, which keeps their lookups in step.
QString kartenEdit(const KartenZeile &z, const KartenFeld &f)
{
    return QStringLiteral("edt%1_%2").arg(QString::fromLatin1(z.name), QString::fromLatin1(f.name));
}

} // namespace

TfrmValdrixBereiche::TfrmValdrixBereiche(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixBereiche::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixBereiche"));
    setWindowTitle(QStringLiteral("Bereichseinstellungen"));
    auto *spalte = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    spalte->addLayout(oben);

    auto gruppe = [this](const char *name, const char *titel) {
        auto *g = new QGroupBox(QString::fromUtf8(titel), this);
        g->setObjectName(QString::fromLatin1(name));
        return g;
    };
    auto *grpMess = gruppe("grpMessbereiche", "Messbereiche");
    grp8Bit = gruppe("grp8Bit", "Spannungsbereiche - 8Bit");
    auto *grpErh = gruppe("grpErhoehung", "Hardwarezusatz für Anodenspannungserhöhung:");
    auto *rasterMess = new QGridLayout(grpMess);
    auto *raster8 = new QGridLayout(grp8Bit);
    auto *rasterErh = new QGridLayout(grpErh);

    auto *kopfMess = new QLabel(QStringLiteral("5 V am A/D-Wandler ergeben:"), grpMess);
    kopfMess->setObjectName(QStringLiteral("labKopfMessbereiche"));
    labMessbereicheBit = new QLabel(QStringLiteral("12 Bit"), grpMess);
    labMessbereicheBit->setObjectName(QStringLiteral("labMessbereicheBit"));
    rasterMess->addWidget(kopfMess, 0, 0, 1, 2);
    rasterMess->addWidget(labMessbereicheBit, 0, 3);
    auto *kopf8 = new QLabel(QStringLiteral("max.Wert am D/A-Wandler ergeben:"), grp8Bit);
    kopf8->setObjectName(QStringLiteral("labKopf8Bit"));
    raster8->addWidget(kopf8, 0, 0, 1, 3);

    const auto &felder = BereichsFelder();
    for (int i = 0; i < 22; ++i) {
        QGroupBox *g = i < kMessEnde ? grpMess : i < kAchtEnde ? grp8Bit : grpErh;
        QGridLayout *r = i < kMessEnde ? rasterMess : i < kAchtEnde ? raster8 : rasterErh;
        // Rows 0 of the first two grids hold their headings, so record 0 goes to row 1 and record
        // 12 to row 1 of the 8-bit grid. The raise group has no heading: records 20 and 21 take
        // rows 0 and 1, and the hidden radio buttons follow in 2 and 3.
        const int zeile = i < kMessEnde ? i + 1 : i < kAchtEnde ? i - kMessEnde + 1 : i - kAchtEnde;
        const QString rest = ohneEdt(felder[i].edit);
        auto *l = new QLabel(QString::fromUtf8(kZeilen[i].beschriftung), g);
        l->setObjectName(QStringLiteral("lab") + rest);
        auto *e = new QLineEdit(g);
        e->setObjectName(QString::fromLatin1(felder[i].edit));
        e->setMaximumWidth(90);
        auto *u = new QLabel(QString::fromLatin1(kZeilen[i].einheit), g);
        u->setObjectName(QStringLiteral("labEinheit") + rest);
        r->addWidget(l, zeile, 0);
        r->addWidget(e, zeile, 1);
        r->addWidget(u, zeile, 2);
        // The two raise values belong to no converter range and get no resolution label;
        // AufloesungBerechnenExecute() likewise stops at record 19.
        if (i < kAchtEnde) {
            auto *a = new QLabel(g);
            a->setObjectName(QStringLiteral("labAufl") + rest);
            r->addWidget(a, zeile, 3);
        }
        // A measuring lo range is derived from its hi range, so it cannot be typed. Leaving it
        // unconnected also means that writing the derived value does not start another
        // recalculation.
        if (istLo(i))
            e->setEnabled(false);
        else
            connect(e, &QLineEdit::textChanged, this, &TfrmValdrixBereiche::AufloesungBerechnenExecute);
    }
    // The soft switching of the raise relay is fixed; its choice stays hidden.
    auto *sanft = new QRadioButton(QStringLiteral("kein USB ESD-Schutz (soft schalten)"), grpErh);
    sanft->setObjectName(QStringLiteral("rbnSoftSchalten"));
    auto *schnell = new QRadioButton(QStringLiteral("USB ESD-Schutz vorhanden (schnell schalten)"), grpErh);
    schnell->setObjectName(QStringLiteral("rbnSchnellSchalten"));
    sanft->setVisible(false);
    schnell->setVisible(false);
    rasterErh->addWidget(sanft, 2, 0, 1, 3);
    rasterErh->addWidget(schnell, 3, 0, 1, 3);

    oben->addWidget(grpMess);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(grp8Bit);
    rechts->addWidget(grpErh);
    oben->addLayout(rechts);

    // The 12-bit card blocks: one row per card, one column per field.
    grp12Bit = gruppe("grp12Bit", "Spannungsbereiche - 12Bit");
    auto *raster12 = new QGridLayout(grp12Bit);
    const char *kopf1[10] = {"Auflösung", "Offset", "Umax", "", "DA-Value", "DA-Value", "Abgleichpunkte", "", "DA-Value", "DA-Value"};
    const char *kopf2[10] = {"", "", "klein", "groß", "", "", "unten", "oben", "", ""};
    // The headings are matched to KartenFelder() by position, so that list must have at least
    // these ten entries in this order. Column 0 is kept for the card name, hence the shift by one.
    for (int f = 0; f < 10; ++f) {
        auto *k1 = new QLabel(QString::fromUtf8(kopf1[f]), grp12Bit);
        k1->setObjectName(QStringLiteral("labKopf1_%1").arg(QString::fromLatin1(KartenFelder()[f].name)));
        auto *k2 = new QLabel(QString::fromUtf8(kopf2[f]), grp12Bit);
        k2->setObjectName(QStringLiteral("labKopf2_%1").arg(QString::fromLatin1(KartenFelder()[f].name)));
        raster12->addWidget(k1, 0, f + 1);
        raster12->addWidget(k2, 1, f + 1);
    }
    int zeile = 2;
    for (const KartenZeile &z : KartenZeilen()) {
        auto *l = new QLabel(QString::fromLatin1(z.name), grp12Bit);
        l->setObjectName(QStringLiteral("lab12Bit_%1").arg(QString::fromLatin1(z.name)));
        raster12->addWidget(l, zeile, 0);
        int spalte12 = 1;
        for (const KartenFeld &f : KartenFelder()) {
            auto *e = new QLineEdit(grp12Bit);
            e->setObjectName(kartenEdit(z, f));
            e->setMaximumWidth(70);
            // Calculated fields only display results. The filter on the others reports when the
            // focus leaves them, which starts the calculation once per finished entry and not at
            // each keystroke.
            if (f.berechnet)
                e->setReadOnly(true);
            else
                e->installEventFilter(this);
            raster12->addWidget(e, zeile, spalte12++);
        }
        ++zeile;
    }
    spalte->addWidget(grp12Bit);

    grpAnmerkungen = gruppe("grpAnmerkungen", "Anmerkungen");
    auto *anm = new QVBoxLayout(grpAnmerkungen);
    const char *anmerkungen[] = {"1. 1/10: Die lo-Bereiche müssen genau 1/10 des hi-Bereiches sein",
                                 "2. Heizspannungs-Messbereiche werden zusammen mit Heizspannungsbereich umgeschaltet",
                                 "3. Die Mess-/Spannungsbereiche sind so zu wählen, daß sich gerade Auflösungen ergeben",
                                 "4. Die Hardware muß auf  obige Werte abgeglichen sein"};
    int n = 1;
    for (const char *a : anmerkungen) {
        auto *l = new QLabel(QString::fromUtf8(a), grpAnmerkungen);
        l->setObjectName(QStringLiteral("labAnmerkung%1").arg(n++));
        anm->addWidget(l);
    }
    spalte->addWidget(grpAnmerkungen);

    auto *vorsicht = new QLabel(QStringLiteral("Vorsicht:"), this);
    vorsicht->setObjectName(QStringLiteral("labVorsicht"));
    auto *vorsichtText = new QLabel(QStringLiteral("Bei Änderung der Bereiche muss auch die Hardware angepasst werden!"), this);
    vorsichtText->setObjectName(QStringLiteral("labVorsichtText"));
    auto *hinweis = new QLabel(QStringLiteral("Hinweis: Die Messbereiche können auch von den maximal zulässigen Dauerströmen abweichen."), this);
    hinweis->setObjectName(QStringLiteral("labHinweis"));
    spalte->addWidget(hinweis);
    auto *unten = new QHBoxLayout;
    unten->addWidget(vorsicht);
    unten->addWidget(vorsichtText);
    unten->addStretch();
    labFirmware = new QLabel(QStringLiteral("Firmware:"), this);
    labFirmware->setObjectName(QStringLiteral("labFirmware"));
    labFirmwareVersion = new QLabel(this);
    labFirmwareVersion->setObjectName(QStringLiteral("labFirmwareVersion"));
    unten->addWidget(labFirmware);
    unten->addWidget(labFirmwareVersion);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnAbbrechen = new QPushButton(QStringLiteral("&abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnAbbrechen->setAutoDefault(false);
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    spalte->addLayout(unten);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrixBereiche::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmValdrixBereiche::btnAbbrechenClick);

    FensterKonvention(this, QStringLiteral("Bereiche"), Beschriftung::MitTrenner);
}

// Searches the group boxes too and returns null for an unknown name. The callers use the result
// directly, so names must come from the same tables the controls were built from.
QLineEdit *TfrmValdrixBereiche::edit(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

// Setting a text that differs from the old one fires textChanged, so the connected edits
// recalculate lo ranges and resolutions while the form is still being filled.
void TfrmValdrixBereiche::GlobalBereicheExecute()
{
    const GeraeteEinstellungen &g = geraet();
    for (const BereichsFeld &f : BereichsFelder())
        edit(QString::fromLatin1(f.edit))->setText(ZahlAllgemein(g.*f.wert));
    for (const KartenZeile &z : KartenZeilen())
        for (const KartenFeld &f : KartenFelder())
            edit(kartenEdit(z, f))->setText(ZahlAllgemein((g.*z.karte).*f.wert));
}

// Works in two passes so that a bad entry changes nothing: the 22 values are first read into a
// local array, and the settings are written only when all of them have been accepted. On the first
// bad one the message is shown, the edit gets the focus and false is returned.
bool TfrmValdrixBereiche::BereicheGlobalExecute()
{
    const auto &felder = BereichsFelder();
    double werte[22];
    for (int i = 0; i < 22; ++i) {
        QLineEdit *e = edit(QString::fromLatin1(felder[i].edit));
        if (!EingabeNachDouble(e->text(), werte[i])) {
            const auto *box = qobject_cast<QGroupBox *>(e->parentWidget());
            // The group title goes in front because the caption alone can be ambiguous, as in
            // "Messbereiche Heizspannung hi".
            const QString feld = (box ? box->title() + QStringLiteral(" ") : QString()) + QString::fromUtf8(kZeilen[i].beschriftung);
            Prompt::zeigen(EingabeFehlerMeldung(feld, e->text()));
            e->setFocus();
            return false;
        }
    }
    GeraeteEinstellungen &g = geraet();
    for (int i = 0; i < 22; ++i)
        g.*felder[i].wert = werte[i];
    // The card fields are read without an error message and cannot make the take-over fail.
    for (const KartenZeile &z : KartenZeilen())
        for (const KartenFeld &f : KartenFelder())
            (g.*z.karte).*f.wert = TextNachDouble(edit(kartenEdit(z, f))->text());
    return true;
}

// Runs on each change of a connected edit and once on opening. It changes texts in the form only;
// the settings stay as they are until OK.
void TfrmValdrixBereiche::AufloesungBerechnenExecute()
{
    // The converter's full-scale count, used both for the bit label and as the divisor of the
    // measuring ranges. A count other than the three below leaves the label as it was.
    const double voll = verbindung().aufloesung;
    if (voll == 1023.0)
        labMessbereicheBit->setText(QStringLiteral("10 Bit"));
    else if (voll == 4095.0)
        labMessbereicheBit->setText(QStringLiteral("12 Bit"));
    else if (voll == 8191.0)
        labMessbereicheBit->setText(QStringLiteral("13 Bit"));

    const auto &felder = BereichsFelder();
    auto wert = [&](int i) { return TextNachDouble(edit(QString::fromLatin1(felder[i].edit))->text()); };
    // Writing a lo edit of the 8-bit group fires textChanged and enters this method again. That
    // ends by itself, because the nested call derives the same text and Qt sends no signal for an
    // unchanged one.
    auto loSetzen = [&](const LoRegel &r) { edit(QString::fromLatin1(felder[r.lo].edit))->setText(ZahlAllgemein(wert(r.hi) * r.faktor)); };
    auto aufloesung = [&](int i, double teiler) {
        if (auto *l = findChild<QLabel *>(QStringLiteral("labAufl") + ohneEdt(felder[i].edit)))
            l->setText(teiler > 0.0 ? ZahlAllgemein(wert(i) / teiler) : QString());
    };
    // The lo ranges come before the resolutions, which are read back from the edits. With a hi
    // range of 200 and a count of 4095, the lo edit first becomes 20 and its resolution is then
    // about 0.0049; the other way round it would still show the value for the old lo range.
    for (const LoRegel &r : kLoMessung)
        loSetzen(r);
    for (int i = 0; i < kMessEnde; ++i)
        aufloesung(i, voll);
    for (const LoRegel &r : kLoAcht)
        loSetzen(r);
    // The D/A side has 255 as its highest 8-bit value whatever the measuring converter is: a range
    // of 51 V gives steps of 0.2 V.
    for (int i = kMessEnde; i < kAchtEnde; ++i)
        aufloesung(i, 255.0);
}

// Takes every card's fields into the settings, lets KartenBereichBerechnen() work on the block and
// writes all fields back, the read-only ones included. All cards are processed, not just the one
// whose edit was left. The settings change at once, before any OK, which is why done() needs the
// snapshot.
void TfrmValdrixBereiche::BerechnenSpannungsbereiche12BitExecute()
{
    GeraeteEinstellungen &g = geraet();
    for (const KartenZeile &z : KartenZeilen()) {
        KartenBereich &k = g.*z.karte;
        for (const KartenFeld &f : KartenFelder())
            k.*f.wert = TextNachDouble(edit(kartenEdit(z, f))->text());
        KartenBereichBerechnen(k);
        for (const KartenFeld &f : KartenFelder())
            edit(kartenEdit(z, f))->setText(ZahlAllgemein(k.*f.wert));
    }
}

// The G1 card's version alone decides for all supplies. The group not shown keeps its edits, and
// BereicheGlobalExecute() still reads them, so they have to be filled as well.
void TfrmValdrixBereiche::Spannungsbereiche8od12BitExecute()
{
    const bool zwoelf = Versorgungskarte::IstZwoelfBit(geraet().karteVersionG1);
    grp12Bit->setVisible(zwoelf);
    grp8Bit->setVisible(!zwoelf);
    grpAnmerkungen->setVisible(!zwoelf);
}

void TfrmValdrixBereiche::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown again without having been closed, for instance after being minimised.
    // Without the flag, that would overwrite typed values and replace the snapshot by a later
    // state.
    if (!m_aktiviert) {
        m_aktiviert = true;
        FormActivate();
    }
}

void TfrmValdrixBereiche::FormActivate()
{
    // Taken before anything else, while the settings are still untouched by the 12-bit
    // calculation.
    m_beimOeffnen = BereicheMerken();
    // Called explicitly because the converter's full scale may differ from the last opening while
    // the texts are the same, and unchanged texts send no signal.
    AufloesungBerechnenExecute();
    const int firmware = verbindung().firmwareByte;
    if (firmware > 0) {
        // The byte holds the version in tenths, so 62 stands for 6.2. The text helper may use the
        // decimal separator of the settings, which is turned into a point for the version number.
        // A byte of zero hides both labels.
        DoubleNachPuffer(firmware / 10.0);
        QString text = PufferNachText();
        text.replace(bibliothek().dezimalTrenner, QLatin1Char('.'));
        labFirmwareVersion->setText(text);
    }
    labFirmware->setVisible(firmware > 0);
    labFirmwareVersion->setVisible(firmware > 0);
    Spannungsbereiche8od12BitExecute();
    GlobalBereicheExecute();
}

// A refused entry leaves the dialog open with nothing saved. After a successful take-over the
// dialog closes about a second later, also when the write failed and was reported.
void TfrmValdrixBereiche::btnOKClick()
{
    if (!BereicheGlobalExecute())
        return;
    // A failed write keeps the values in force for this run; the old file stays whole.
    if (!BereichseinstellungenSpeichern(BereichseinstellungenDatei()))
        Prompt::zeigen(SpeicherFehlerText(QStringLiteral("ValdrixBereichseinstellungen.dat")));
    WartenMs(1000);
    accept();
}

void TfrmValdrixBereiche::btnAbbrechenClick()
{
    reject();
}

void TfrmValdrixBereiche::done(int r)
{
    // Leaving a 12-bit edit has already taken the blocks over; closing without OK puts
    // back what was in force when the dialog opened.
    if (r != QDialog::Accepted && m_aktiviert)
        BereicheZurueck(m_beimOeffnen);
    // Cleared before the base call, because hiding the dialog can take the focus from a 12-bit
    // edit. With the flag still set, the event filter would write the edits into the settings
    // again, right after the snapshot was restored.
    m_aktiviert = false;
    QDialog::done(r);
}

bool TfrmValdrixBereiche::eventFilter(QObject *o, QEvent *e)
{
    // Only while the dialog is open: closing takes the focus too.
    if (m_aktiviert && e->type() == QEvent::FocusOut && qobject_cast<QLineEdit *>(o))
        BerechnenSpannungsbereiche12BitExecute();
    // The event is passed on and not swallowed, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(o, e);
}
