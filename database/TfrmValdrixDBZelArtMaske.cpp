/*
 * Edits one tube type record by tying each input widget to a field number. The constructor enters
 * the edits and tick boxes in m_edits and m_boxen, and loading, storing, clearing and the key
 * filter then run over these arrays instead of naming widgets. Values pass between the form and
 * the shared array referenz().zelArt through FormNachGlobal() and GlobalNachForm(). The remarks
 * are in neither array and are handled separately each time. Starting a new or duplicated record
 * saves the current one first, except when neuBeiAktivierung() begins it.
 */
#include "database/TfrmValdrixDBZelArtMaske.h"

#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "tester/database/roehrendbzustand.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The order fixes the field numbers: the name at index i belongs to must/may field 1 + i and rail
// field kErsteSchiene + i. "G1" at index 2 is therefore field 3, with the edits "edtg1" and
// "edtg1ans". Moving a name would attach it to another electrode's data.
const char *const kElektroden[ZelArt::kElektroden] = {"A",  "K",  "G1", "G2", "G3", "G4",  "G5",  "F1", "F2",
                                                      "FM", "IV", "S",  "L",  "A1", "A2", "ST1", "ST2"};
struct Box {
    int feld;
    const char *name;
    const char *text;
};
// The order here is the order on the screen; the stored position comes from feld alone. Number 51
// is left out because that field is the remarks memo and has no box.
const Box kBoxen[] = {{41, "chktestfaden", "Fadentest:"},
                      {42, "chktestemissi", "statische Tests:"},
                      {43, "chkteststeilh", "Steilheit:"},
                      {44, "chktestdurchg", "Durchgriff Anode:"},
                      {45, "chktestri", "Innenwiderstand:"},
                      {46, "chktestvakum", "Vakuumtest:"},
                      {47, "chktestkennlg", "Kennlinien G1:"},
                      {48, "chktestkennla", "Kennlinien Anode:"},
                      {49, "chktestkennig", "Kennlinie G2:"},
                      {50, "chktestdurch2", "Durchgriff Schirmgitter:"},
                      {52, "chktestNixie", "Nixie"},
                      {53, "chktestStabi", "Stabi/Glimmlampe"},
                      {54, "chkTestZDiode", "Zenerdiode"},
                      {55, "chkTestManuell", "manueller Modus"},
                      {56, "chkTestManuellVorwiderstand", "manueller Modus mit Vorwiderstand"},
                      {57, "chkTestKathodenschluss", "Kathodenschlußprüfung"},
                      {58, "chkUeberschlag", "Überschlag in Sperrrichtung (Dioden)"},
                      {59, "chkDekatron", "Dekatron / E1T"},
                      {60, "chkThyratron", "Thyratron"},
                      {61, "chkTestSteilhPositive", "Steilheit positive G1:"},
                      {62, "chkT_Schluss", "Kurzschlusstest:"},
                      {63, "chkTestKennTime", "Kennlinie im Zeitverlauf:"},
                      {64, "chkTest10", ""}};
const char *const kSchienenHinweise[6] = {"Masse", "+ Heizkarte", "+ A-Karte", "- G1-Karte", "+ G2-Karte", "- G3-Karte"};

// True for the must/may fields: 1 to 17 for the named electrodes, 68 to 70 for X1 to X3. The
// result decides both the edit's width and the character rule in eventFilter().
bool mussKannFeld(int f)
{
    return (f >= 1 && f <= 17) || (f >= 68 && f <= 70);
}

// True for the one-character rail numbers, with 71 to 73 for X1 to X3. The names of the rails are
// separate fields and do not count here.
bool schienenFeld(int f)
{
    return (f >= ZelArt::kErsteSchiene && f < ZelArt::kErsteSchiene + ZelArt::kElektroden) || (f >= 71 && f <= 73);
}
} // namespace

TfrmValdrixDBZelArtMaske::TfrmValdrixDBZelArtMaske(QWidget *parent) : ReferenzMaske(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBZelArtMaske"));
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    auto *haupt = new QVBoxLayout(this);
    // Creates an edit and enters it under its field number; an edit missing from m_edits would be
    // neither loaded, stored nor cleared.
    auto neuesEdit = [this](int feld, const QString &name, int laenge) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(laenge);
        m_edits[feld] = e;
        // Only must/may and rail edits get the filter. eventFilter() applies the rail rule to
        // whatever is not a must/may field, so a free text edit with the filter would accept rail
        // characters only.
        if (mussKannFeld(feld) || schienenFeld(feld)) {
            e->setMaximumWidth(36);
            e->installEventFilter(this);
        }
        return e;
    };
    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(label(QStringLiteral("labRoehrenart"), QString::fromUtf8("Röhrenart")));
    edtroehrenart = neuesEdit(0, QStringLiteral("edtroehrenart"), 20);
    kopf->addWidget(edtroehrenart);
    labRoehrenartTranslation = label(QStringLiteral("labRoehrenartTranslation"), {});
    kopf->addWidget(labRoehrenartTranslation);
    kopf->addStretch();
    haupt->addLayout(kopf);

    // The electrodes: must/may and rail rows, then the free electrodes X1 to X3.
    auto *el = new QGridLayout;
    el->addWidget(label(QStringLiteral("labMussKann"), QString::fromUtf8("m/k (muß/kann)")), 1, 0);
    el->addWidget(label(QStringLiteral("labAnSchiene"), QStringLiteral("an Schiene Nr.")), 2, 0);
    // Column 0 holds the row captions, so electrode i stands in column i + 1: the name in row 0,
    // must/may in row 1, the rail in row 2.
    for (int i = 0; i < ZelArt::kElektroden; ++i) {
        const QString n = QString::fromLatin1(kElektroden[i]);
        el->addWidget(label(QStringLiteral("labElektrode") + n, n), 0, i + 1);
        el->addWidget(neuesEdit(1 + i, QStringLiteral("edt") + n.toLower(), 1), 1, i + 1);
        el->addWidget(neuesEdit(ZelArt::kErsteSchiene + i, QStringLiteral("edt") + n.toLower() + QStringLiteral("ans"), 1), 2,
                      i + 1);
    }
    // The free electrodes have an edit in place of the heading label because their names belong to
    // the record. For X2 (x = 1) the must/may field is 69 and the rail field 72.
    for (int x = 0; x < 3; ++x) {
        const QString n = QStringLiteral("X%1").arg(x + 1);
        el->addWidget(neuesEdit(ZelArt::kX1Name + x, QStringLiteral("edt") + n + QStringLiteral("header"), 3), 0,
                      ZelArt::kElektroden + 1 + x);
        el->addWidget(neuesEdit(68 + x, QStringLiteral("edt") + n, 1), 1, ZelArt::kElektroden + 1 + x);
        el->addWidget(neuesEdit(71 + x, QStringLiteral("edt") + n + QStringLiteral("anS"), 1), 2,
                      ZelArt::kElektroden + 1 + x);
    }
    haupt->addLayout(el);

    auto *mitte = new QHBoxLayout;
    auto *schienen = new QGridLayout;
    for (int s = 0; s < 6; ++s) {
        schienen->addWidget(label(QStringLiteral("labSchiene%1").arg(s), QStringLiteral("Schiene %1:").arg(s)), s, 0);
        schienen->addWidget(neuesEdit(ZelArt::kSchienenNamen + s, QStringLiteral("edtnames%1").arg(s), 20), s, 1);
        schienen->addWidget(label(QStringLiteral("labSchienenHinweis%1").arg(s), QString::fromUtf8(kSchienenHinweise[s])),
                            s, 2);
    }
    mitte->addLayout(schienen);
    auto *boxen = new QGridLayout;
    int i = 0;
    for (const Box &b : kBoxen) {
        auto *c = new QCheckBox(QString::fromUtf8(b.text), this);
        c->setObjectName(QLatin1String(b.name));
        m_boxen[b.feld] = c;
        // The box without a caption stays out of sight but remains in m_boxen, so its flag is
        // still loaded and written back with the record.
        if (b.feld == 64)
            c->hide();
        // Twelve boxes fill a column: the box with i = 11 ends the first one, and i = 12, the
        // Zener diode, starts the second at row 0.
        boxen->addWidget(c, i % 12, i / 12);
        ++i;
    }
    mitte->addLayout(boxen);
    auto *memos = new QVBoxLayout;
    memos->addWidget(label(QStringLiteral("labElektrodenbezeichnungen"), QStringLiteral("Elektrodenbezeichnungen:")));
    // A fixed legend of the electrode names, not part of the record, so no field number refers to
    // it.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QString::fromUtf8("A = Anode\nG1-5 = Gitter\nK = Kathode\nF1,F2,FM = Heizfaden\nS = Schirmung\n"
                                          "IV = nicht verbinden\nL = Leuchtschirm\nA1,A2 = Anode Mag.Auge\n"
                                          "St1,St2 = Steuergitter"));
    memos->addWidget(Memo1);
    memos->addWidget(label(QStringLiteral("labBemerkungen"), QStringLiteral("Bemerkungen:")));
    membemerkung = new QPlainTextEdit(this);
    membemerkung->setObjectName(QStringLiteral("membemerkung"));
    memos->addWidget(membemerkung);
    mitte->addLayout(memos);
    haupt->addLayout(mitte);
    haupt->addWidget(knopfLeiste());
    grpNavigation->setTitle(QStringLiteral("Navigation Datensatz:"));

    connect(btnNeuer, &QPushButton::clicked, this, &TfrmValdrixDBZelArtMaske::btnNeuerClick);
    connect(btnDublizieren, &QPushButton::clicked, this, &TfrmValdrixDBZelArtMaske::btnDublizierenClick);
    // textChanged also fires when setText() changes the name, so the translation follows a loaded
    // or duplicated record as well as typing.
    connect(edtroehrenart, &QLineEdit::textChanged, this, &TfrmValdrixDBZelArtMaske::edtroehrenartChange);
    OnCreateMeldung(QStringLiteral("ValdrixDBZelArtMaske"));
    DBFensterSkalieren(this);
    // The list shows the editor through the program-wide entry.
    QPointer<TfrmValdrixDBZelArtMaske> ich(this);
    // The entry can outlive this form. The guarded pointer becomes null when the form is
    // destroyed, and a later call then does nothing instead of reaching a deleted object.
    referenz().zelArtEditor = [ich] {
        if (ich)
            ich->exec();
    };
}

// Swallows a key press whose character the field's rule refuses, by returning true before the edit
// sees it. Anything else goes on to the base class. Text set by the program does not pass through
// here.
bool TfrmValdrixDBZelArtMaske::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(e)->text();
        for (int f = 0; f < ZelArt::kFelder; ++f) {
            if (o != m_edits[f] || t.isEmpty())
                continue;
            const QChar c = t.at(0);
            // Keys without a character (arrows, Tab, Delete) are no input.
            if (!c.isPrint() && c != QLatin1Char('\b'))
                break;
            // Backspace is the one unprintable character that gets this far, so both rules are
            // asked about it too.
            const bool erlaubt = mussKannFeld(f) ? MussKannZeichenErlaubt(c) : SchienenZeichenErlaubt(c);
            if (!erlaubt)
                return true;
            break;
        }
    }
    return ReferenzMaske::eventFilter(o, e);
}

void TfrmValdrixDBZelArtMaske::edtroehrenartChange()
{
    labRoehrenartTranslation->setText(FremdspracheGewaehlt() ? TexteUebersetzen(edtroehrenart->text()) : QString());
}

// Copies the form into the shared record. A field with neither edit nor box keeps the value it
// already has there, and a box is stored as the word "ja" or "nein".
void TfrmValdrixDBZelArtMaske::FormNachGlobal()
{
    ReferenzZustand &r = referenz();
    for (int f = 0; f < ZelArt::kFelder; ++f) {
        if (m_edits[f])
            r.zelArt[f] = m_edits[f]->text();
        else if (m_boxen[f])
            r.zelArt[f] = m_boxen[f]->isChecked() ? QStringLiteral("ja") : QStringLiteral("nein");
    }
    r.zelArt[ZelArt::kMemo] = membemerkung->toPlainText();
}

// The reverse of FormNachGlobal(). Only the exact text "ja" ticks a box; an empty flag shows as
// unticked and becomes "nein" when the form is next copied back.
void TfrmValdrixDBZelArtMaske::GlobalNachForm()
{
    const ReferenzZustand &r = referenz();
    for (int f = 0; f < ZelArt::kFelder; ++f) {
        if (m_edits[f])
            m_edits[f]->setText(r.zelArt[f]);
        else if (m_boxen[f])
            m_boxen[f]->setChecked(r.zelArt[f] == QLatin1String("ja"));
    }
    membemerkung->setPlainText(r.zelArt[ZelArt::kMemo]);
}

// With alleBoxen false, a box that ZelArt::NeuLeert() does not name keeps its tick, which then
// carries over into the new record.
void TfrmValdrixDBZelArtMaske::leeren(bool alleBoxen)
{
    for (int f = 0; f < ZelArt::kFelder; ++f) {
        if (m_edits[f])
            m_edits[f]->clear();
        else if (m_boxen[f] && (alleBoxen || ZelArt::NeuLeert(f)))
            m_boxen[f]->setChecked(false);
    }
    membemerkung->clear();
}

// Begins a new record like btnNeuerClick(), but without saving first and with only part of the
// boxes cleared.
void TfrmValdrixDBZelArtMaske::neuBeiAktivierung()
{
    leeren(false);
    referenz().neuerDatensatzOffen = 1;
    neuerSatzBeginnen();
    edtroehrenart->setFocus();
}

void TfrmValdrixDBZelArtMaske::btnNeuerClick()
{
    // A save the file refused keeps what was typed on the screen, to be saved again.
    if (actSpeichern() == ReferenzSpeichern::Schreibfehler)
        return;
    // Reached after every save result except Schreibfehler, so after a write error this flag and
    // the form both stay as they were.
    dbase().sperreVerweigert = 0;
    leeren(true);
    referenz().neuerDatensatzOffen = 1;
    neuerSatzBeginnen();
    edtroehrenart->setFocus();
}

// The form is not cleared: after the save its contents serve as the copy, and only the type name
// is replaced by the one from DuplikatName(). The new record starts after that change.
void TfrmValdrixDBZelArtMaske::btnDublizierenClick()
{
    if (actSpeichern() == ReferenzSpeichern::Schreibfehler)
        return;
    dbase().sperreVerweigert = 0;
    edtroehrenart->setText(DuplikatName(edtroehrenart->text()));
    referenz().neuerDatensatzOffen = 1;
    neuerSatzBeginnen();
    edtroehrenart->setFocus();
}
