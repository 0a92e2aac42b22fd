/*
 * Builds the editor dialog for one tube record and moves that record between the dialog's controls
 * and the shared state returned by roehrenDb(). aufbauen() creates the controls and enters those
 * that hold record fields in m_feld under their field position; the two copying methods then walk
 * this array in opposite directions. Showing the dialog runs FormActivate(), which loads the
 * choice lists, sets the input limits, reads and locks the record and fills the form. Saving
 * copies the form back and hands the record to RoehrenSatzSpeichern(), whose refusal the buttons
 * read from speichernAbgelehnt. The kind of system 1 decides which labels and columns are shown.
 * However the dialog ends, it passes through done(), which gives the lock back.
 */
#include "tester/database/TfrmValdrixDBValdrixMaske.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/dateiliste.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/database/dokumente.h"
#include "tester/database/feldeingabe.h"
#include "tester/database/hersteller.h"
#include "tester/database/kyrillisch.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/roehreneditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace F = RoehrenFeld;

namespace {

QLabel *beschriftung(QWidget *eltern, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(name);
    return l;
}

// Object names are read as Latin-1 and texts as UTF-8, so umlauts and signs such as "µ" in the
// literals below come out right. Texts with non-ASCII characters must go through this form or
// through QString::fromUtf8.
QLabel *beschriftung(QWidget *eltern, const char *name, const char *text)
{
    return beschriftung(eltern, QString::fromLatin1(name), QString::fromUtf8(text));
}

QPushButton *knopf(QWidget *eltern, const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text), eltern);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter in one of the edits
    // would then press a button, for example the one that saves and closes.
    b->setAutoDefault(false);
    return b;
}

// The labels of the typical values rows and of the limits rows as designed.
const char *const kZeilenTexte[10] = {"UA / L [V]",      "UG1 [V]",    "UG2/An/Stn [V]", "UG3/G4Okt. [V]", "IA/L Soll [mA]",
                                      "IG2/An Soll [mA]", "S [mA/V]:",  "Ri [KOhm]:",     "µ:",             "D:"};
// Runs parallel to kZeilenTexte and kZeilenPos: index z means the same row in the three arrays, so
// a row added or moved in one must be changed in the others and in the loops up to 10.
const char *const kZeilenNamen[10] = {"labUA", "labUG1", "labUG2", "labUG3", "labIA",
                                      "labIG2", "labS",   "labRi",  "labMu",  "labD"};
// The first positions of the typical values rows.
const int kZeilenPos[10] = {F::Aamess, F::Ag1mess, F::Ag2mess, F::Ag3mess, F::Aasoll,
                            F::Ag2soll, F::Asteilheit, F::Ari, F::Av, F::Adurchgrif};
// The source marks of the four voltage rows.
const char *const kQuellen[4] = {"S2 +1", "S3 -1", "S4 +2", "S5 -2"};
// The three limits arrays belong together by index in the same way. kGrenzPos holds the position
// for system 1; systems 2 and 3 follow at +1 and +2.
const char *const kGrenzTexte[5] = {"U A [V]:", "I K [mA]:", "U G2 [V]:", "N A [W]:", "N G2 [W]:"};
const char *const kGrenzNamen[5] = {"labGrenzUA", "labGrenzIK", "labGrenzUG2", "labGrenzNA", "labGrenzNG2"};
const int kGrenzPos[5] = {F::Aanodemaxv, F::Akatodemax, F::Ag2maxv, F::Amaxverl, F::Amaxverlg2};

// QLineEdit hands its validator out as const, but the limits, decimals and capital-letter flag
// change while the window lives, so the const is cast away here. The result is null for an edit
// without a FeldValidator; those made by neuesEdit() have one. The edit itself must not be null.
FeldValidator *validatorVon(QLineEdit *e)
{
    return qobject_cast<FeldValidator *>(const_cast<QValidator *>(e->validator()));
}

// A grid of rows set close, as the window was designed for a screen 768 pixels high.
QGridLayout *kompakt(QGridLayout *g)
{
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(4);
    g->setContentsMargins(4, 4, 4, 4);
    return g;
}

// Positions whose edit takes a minus sign.
bool mitVorzeichen(int pos)
{
    // A row of typical values takes three consecutive positions, one for each system, hence the
    // half-open ranges of width 3. The G1 characteristic has a single position.
    return (pos >= F::Ag1mess && pos < F::Ag1mess + 3) || (pos >= F::Ag3mess && pos < F::Ag3mess + 3) || pos == F::G1kennlini;
}

// Positions whose edit takes whole numbers only (the weight is kept as a number).
bool ganzeEingabe(int pos)
{
    // These fields may still be of the kind Zahl in the record: the rule narrows what can be
    // typed, while FormNachGlobalExecute() goes on storing by the field's own kind.
    return (pos >= F::Ag2maxv && pos < F::Ag2maxv + 3) || pos == 118;
}

// The positions whose change is no change of the data: the designation, the manufacturer
// and Philips codes, the invisible carriers and the change marks themselves.
bool ohneAenderungsmarke(int pos)
{
    // Position 109 is written by DatenGeaendertExecute() itself. Were it connected to that method,
    // a name typed there would at once be replaced by the operator's name. 120 and 121 are the two
    // codes, 72 to 77 and 105 the hidden carriers.
    return pos == F::Roehrenname || pos == 120 || pos == 121 || (pos >= 72 && pos <= 77) || pos == 105
           || pos == F::DatenGeaendert || pos == 109;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Creation

TfrmValdrixDBValdrixMaske::TfrmValdrixDBValdrixMaske(QWidget *parent) : QDialog(parent)
{
    // The tube-data list shows the editor through the subsystem's state.
    QPointer<TfrmValdrixDBValdrixMaske> ich(this);
    // The callback lives in the shared state and may outlast this window. The QPointer turns null
    // when the window is deleted, so a later call then does nothing instead of using a dead
    // pointer. exec() returns to the caller after the dialog has ended.
    roehrenDb().roehrenEditorFenster = [ich] {
        if (ich)
            ich->exec();
    };
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// Keeps a fixed order: the controls are created first, because the window convention and the grid
// scaling after it work on controls that exist, and the timers need their slots connected before
// sperrErgebnis() can start one.
void TfrmValdrixDBValdrixMaske::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixDBValdrixMaske"));
    setWindowTitle(QString::fromUtf8(" - Röhrendaten"));
    aufbauen();

    tmrSchliesseForm = new ProgrammTakt(300, this);
    tmrSchliesseForm->setObjectName(QStringLiteral("tmrSchliesseForm"));
    connect(tmrSchliesseForm, &ProgrammTakt::timeout, this, &TfrmValdrixDBValdrixMaske::tmrSchliesseFormTimer);
    tmrZwischenablageanzeigen = new ProgrammTakt(4000, this);
    tmrZwischenablageanzeigen->setObjectName(QStringLiteral("tmrZwischenablageanzeigen"));
    connect(tmrZwischenablageanzeigen, &ProgrammTakt::timeout, this,
            &TfrmValdrixDBValdrixMaske::tmrZwischenablageanzeigenTimer);
    // Files and pictures that other programs saved meanwhile appear when the program is
    // active again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // The signal also reports the change to inactive or hidden, which is of no interest here.
        // With this as the context object the connection ends together with the window.
        if (s == Qt::ApplicationActive)
            ApplicationEvents1Activate();
    });

    // The window convention (which scales the grids' column widths and row heights too);
    // the help grid's fonts follow by the same factor, its rows one pixel lower.
    FensterKonvention(this, QStringLiteral("DBValdrixMaske"), Beschriftung::Direkt);
    if (SkalierungAktiv()) {
        GridSchriftenSkalieren(grdInfo, SkalierungZaehler(), SkalierungNenner());
        QHeaderView *zeilen = grdInfo->verticalHeader();
        // The lower bound goes down first so that no larger minimum stands against the smaller
        // rows. std::max keeps the height at 1 or more: 20 becomes 19, 1 stays 1.
        zeilen->setMinimumSectionSize(1);
        zeilen->setDefaultSectionSize(std::max(1, zeilen->defaultSectionSize() - 1));
    }
    // Chosen while building and not in FormActivate(), so showing the same window again keeps the
    // tab last used.
    PageControl1->setCurrentWidget(tabSockel);
    setAcceptDrops(true);
}

TfrmValdrixDBValdrixMaske::~TfrmValdrixDBValdrixMaske() = default;

// Gives null when the position holds a list, a check box or a memo. begrenzen(), zahlZeigen() and
// dezimalenSetzen() use this to pass over such positions; callers that use the result at once must
// pass a position created by neuesEdit().
QLineEdit *TfrmValdrixDBValdrixMaske::edit(int pos) const
{
    return qobject_cast<QLineEdit *>(feld(pos));
}

// The counterpart for combo boxes, with null for other controls. The kinds of the three systems
// are reached as F::Saart + 0, 1 and 2.
QComboBox *TfrmValdrixDBValdrixMaske::liste(int pos) const
{
    return qobject_cast<QComboBox *>(feld(pos));
}

// Creates the edit of one record field and derives its behaviour from the field's kind: what the
// validator lets through, whether a minus sign is taken, and the alignment. The caller puts the
// edit into a layout or hides it.
QLineEdit *TfrmValdrixDBValdrixMaske::neuesEdit(int pos, QWidget *eltern)
{
    auto *e = new QLineEdit(eltern);
    e->setObjectName(QStringLiteral("edtValdrix_") + RoehrenFeldName(pos));
    const RoehrenFeldArt art = RoehrenFeldFormVon(pos).art;
    FeldValidator::Art eingabe = FeldValidator::Art::Text;
    // The whole-number rule is asked first because it overrides the kind: a field stored as Zahl
    // but named in ganzeEingabe() gets the Ganz validator, and begrenzen() later gives it no
    // decimals.
    if (art == RoehrenFeldArt::Ganz || ganzeEingabe(pos))
        eingabe = FeldValidator::Art::Ganz;
    else if (art == RoehrenFeldArt::Zahl)
        eingabe = FeldValidator::Art::Zahl;
    auto *v = new FeldValidator(e, eingabe);
    v->vorzeichen = mitVorzeichen(pos);
    e->setValidator(v);
    if (eingabe != FeldValidator::Art::Text) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The event filter sees the loss of focus, at which zahlNeuFormatieren() brings the typed
        // number to its decimals. Text edits that need the filter have it installed by aufbauen().
        e->installEventFilter(this);
    }
    // The entry in m_feld is what makes the control part of the record: filling, saving, limits
    // and change tracking go through this array. A second control for the same position would push
    // the first one out of all of them.
    m_feld[pos] = e;
    return e;
}

// The box is editable even when only listed values may be chosen, because GlobalNachFormExecute()
// shows the stored value with setEditText(), which needs an editable box and also takes a text
// missing from the list. For nurListe the inner edit is read-only, which stops the keyboard but
// not the program.
QComboBox *TfrmValdrixDBValdrixMaske::neueListe(int pos, QWidget *eltern, bool nurListe)
{
    auto *c = new QComboBox(eltern);
    c->setObjectName(QStringLiteral("edtValdrix_") + RoehrenFeldName(pos));
    c->setEditable(true);
    // Without this, Enter in a box with free text would add the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Only listed values can be chosen: typed keys do not reach the text.
    if (nurListe)
        c->lineEdit()->setReadOnly(true);
    m_feld[pos] = c;
    return c;
}

// Creates the controls area by area and connects the signals at the end. That order matters:
// addItems() on an empty box already changes its text, and a handler such as
// edtValdrix_SaartChange() reaches for labels, edits and the help grid, which must exist by then.
void TfrmValdrixDBValdrixMaske::aufbauen()
{
    auto *haupt = new QGridLayout(this);
    haupt->setSpacing(4);
    haupt->setContentsMargins(6, 6, 6, 6);

    // ---- Left column ----
    auto *links = new QVBoxLayout;
    auto *kopf = kompakt(new QGridLayout);
    kopf->addWidget(beschriftung(this, "labRoehrenname", "Röhrenname:"), 0, 0);
    edtValdrix_Roehrenname = neuesEdit(F::Roehrenname, this);
    edtValdrix_Roehrenname->setToolTip(QString::fromUtf8("der Röhrenname darf nur einmal vergeben werden (Primärschlüssel)"));
    // The designation is a text field, so neuesEdit() installs no filter for it. The filter is
    // needed for the width check while typing and for the check on leaving the field.
    edtValdrix_Roehrenname->installEventFilter(this);
    kopf->addWidget(edtValdrix_Roehrenname, 0, 1);
    btnKyrillisch = knopf(this, "btnKyrillisch", "K");
    btnKyrillisch->setFixedWidth(24);
    kopf->addWidget(btnKyrillisch, 0, 2);
    labKyrillisch = beschriftung(this, "labKyrillisch", "");
    labKyrillisch->setFont(QFont(QStringLiteral("DejaVu Sans")));
    kopf->addWidget(labKyrillisch, 1, 1, 1, 2);
    kopf->addWidget(beschriftung(this, "labManufact", "Hersteller:"), 2, 0);
    edtValdrix_manufact = neuesEdit(120, this);
    edtValdrix_manufact->setToolTip(QString::fromUtf8("Liste Hersteller - Doubleclick"));
    // The filter catches the double-click that opens the manufacturer list; QLineEdit has no
    // signal for it.
    edtValdrix_manufact->installEventFilter(this);
    kopf->addWidget(edtValdrix_manufact, 2, 1);
    labHersteller = beschriftung(this, "labHersteller", "---");
    kopf->addWidget(labHersteller, 3, 1, 1, 2);
    kopf->addWidget(beschriftung(this, "labSiehevergl", "s. Vergleichsröhre:"), 4, 0);
    kopf->addWidget(neuesEdit(F::Siehevergl, this), 4, 1, 1, 2);
    kopf->addWidget(beschriftung(this, "labPhilipscode", "Philips code:"), 5, 0);
    kopf->addWidget(neuesEdit(121, this), 5, 1, 1, 2);
    kopf->addWidget(beschriftung(this, "labHerstellja", "Herstelljahr:"), 6, 0);
    kopf->addWidget(neuesEdit(104, this), 6, 1, 1, 2);
    links->addLayout(kopf);

    auto *grpHeizung = new QGroupBox(QStringLiteral("Heizung:"), this);
    grpHeizung->setObjectName(QStringLiteral("grpHeizung"));
    auto *h = kompakt(new QGridLayout(grpHeizung));
    h->addWidget(beschriftung(grpHeizung, "labHeizung_vo", "Heizspannung [V]:"), 0, 0);
    h->addWidget(neuesEdit(F::Heizung_vo, grpHeizung), 0, 1);
    h->addWidget(beschriftung(grpHeizung, "labHeizung_a", "Heizstrom [A]:"), 1, 0);
    h->addWidget(neuesEdit(F::Heizung_a, grpHeizung), 1, 1);
    h->addWidget(beschriftung(grpHeizung, "labHeizart", "Heizart"), 2, 0);
    // Free text is allowed here, so the four entries are suggestions and a value outside them can
    // be typed and stored.
    QComboBox *heizart = neueListe(F::Heizart, grpHeizung, false);
    heizart->addItems({QStringLiteral("indirekt"), QStringLiteral("direkt"), QStringLiteral("~direkt"), QStringLiteral("keine")});
    h->addWidget(heizart, 2, 1);
    h->addWidget(beschriftung(grpHeizung, "labRegelung", "Regelung:"), 3, 0);
    auto *regelung = new QHBoxLayout;
    // The two buttons exclude each other because they share a parent. They are not in m_feld; both
    // copying methods carry them to and from F::Regelung on their own.
    rbnSpannungsregelung = new QRadioButton(QStringLiteral("Spannung"), grpHeizung);
    rbnSpannungsregelung->setObjectName(QStringLiteral("rbnSpannungsregelung"));
    rbnSpannungsregelung->setChecked(true);
    rbnStromregelung = new QRadioButton(QStringLiteral("Strom"), grpHeizung);
    rbnStromregelung->setObjectName(QStringLiteral("rbnStromregelung"));
    regelung->addWidget(rbnSpannungsregelung);
    regelung->addWidget(rbnStromregelung);
    h->addLayout(regelung, 3, 1);
    h->addWidget(beschriftung(grpHeizung, "labKaltwiderstand", "Kaltwiderstand Heizfaden [Ohm]:"), 4, 0);
    h->addWidget(neuesEdit(F::Kaltwiderstand, grpHeizung), 4, 1);
    links->addWidget(grpHeizung);

    auto *grpAllgemein = new QGroupBox(QStringLiteral("Allgem.Daten"), this);
    grpAllgemein->setObjectName(QStringLiteral("grpAllgemein"));
    auto *a = kompakt(new QGridLayout(grpAllgemein));
    chkValdrix_Getestet = new QCheckBox(QStringLiteral("Daten getestet/ verifiziert:"), grpAllgemein);
    chkValdrix_Getestet->setObjectName(QStringLiteral("chkValdrix_Getestet"));
    chkValdrix_Getestet->setLayoutDirection(Qt::RightToLeft);
    // Check boxes and memos are not made by neuesEdit(), so they are entered in m_feld by hand. A
    // new one without this line would be neither filled nor saved.
    m_feld[F::Getestet] = chkValdrix_Getestet;
    a->addWidget(chkValdrix_Getestet, 0, 0, 1, 2);
    a->addWidget(beschriftung(grpAllgemein, "labDatenquelle", "Datenherkunft:"), 1, 0);
    QLineEdit *quelle = neuesEdit(111, grpAllgemein);
    quelle->setMaxLength(30);
    a->addWidget(quelle, 1, 1);
    a->addWidget(beschriftung(grpAllgemein, "labDatenerfas", "Daten erfaßt durch:"), 2, 0);
    a->addWidget(neuesEdit(F::Datenerfas, grpAllgemein), 2, 1);
    chkValdrix_DatenGeaendert = new QCheckBox(QString::fromUtf8("Daten geändert (oder neu) :"), grpAllgemein);
    chkValdrix_DatenGeaendert->setObjectName(QStringLiteral("chkValdrix_DatenGeaendert"));
    chkValdrix_DatenGeaendert->setLayoutDirection(Qt::RightToLeft);
    m_feld[F::DatenGeaendert] = chkValdrix_DatenGeaendert;
    a->addWidget(chkValdrix_DatenGeaendert, 3, 0, 1, 2);
    auto *notiz = beschriftung(grpAllgemein, "labDatenGeaendertNotiz",
                               "(hier markieren, falls Daten zur Zusammenführung übersandt werden)");
    notiz->setWordWrap(true);
    a->addWidget(notiz, 4, 0, 1, 2);
    a->addWidget(beschriftung(grpAllgemein, "labDatenGeaendertDurch", "Daten geändert durch:"), 5, 0);
    edtValdrix_DatenGeaendertDurch = neuesEdit(109, grpAllgemein);
    a->addWidget(edtValdrix_DatenGeaendertDurch, 5, 1);
    a->addWidget(beschriftung(grpAllgemein, "labBemAenderung", "Bemerkungen zu Änderungen:"), 6, 0, 1, 2);
    auto *bemAenderung = new QPlainTextEdit(grpAllgemein);
    bemAenderung->setObjectName(QStringLiteral("memValdrix_BemAenderung"));
    bemAenderung->setFixedHeight(48);
    m_feld[112] = bemAenderung;
    a->addWidget(bemAenderung, 7, 0, 1, 2);
    links->addWidget(grpAllgemein);
    links->addStretch(1);
    // The left column spans the three rows that hold the kinds, the pages and the remarks on the
    // right; the navigation takes row 3 across both columns.
    haupt->addLayout(links, 0, 0, 3, 1);

    // ---- Top right: the kinds of the three systems ----
    auto *arten = new QGridLayout;
    for (int s = 0; s < 3; ++s) {
        arten->addWidget(beschriftung(this, QStringLiteral("labSystem%1").arg(s + 1), QStringLiteral("System %1").arg(s + 1)),
                         0, s + 1);
        QComboBox *art = neueListe(F::Saart + s, this, true);
        art->setMaxVisibleItems(20);
        arten->addWidget(art, 1, s + 1);
    }
    arten->addWidget(beschriftung(this, "labSystemart", "Röhren-(System)art:"), 1, 0);
    // System 1 gets a member of its own because its kind governs the presentation of the whole
    // form. The lists of systems 2 and 3 are connected to the change tracking alone.
    edtValdrix_Saart = liste(F::Saart);
    haupt->addLayout(arten, 0, 1);

    // ---- Right: the page control ----
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto seite = [this](QTabWidget *pc, const char *name, const char *text) {
        auto *w = new QWidget(pc);
        w->setObjectName(QString::fromLatin1(name));
        pc->addTab(w, QString::fromUtf8(text));
        return w;
    };

    // Socket tab.
    tabSockel = seite(PageControl1, "tabSockel", "Sockelbeleg.");
    auto *sg = kompakt(new QGridLayout(tabSockel));
    sg->addWidget(beschriftung(tabSockel, "labSockel", "Sockel/Fassung:"), 0, 0);
    edtValdrix_Sockel = neueListe(F::Sockel, tabSockel, true);
    edtValdrix_Sockel->setMaxVisibleItems(15);
    sg->addWidget(edtValdrix_Sockel, 0, 1, 1, 3);
    // Pins 1 to 10 stand in rows 1 to 10 with one edit per system. The positions run through
    // system by system: pin 5 of system 3 (s = 2, p = 4) is F::Sa1 + 24. The 30 positions are
    // consecutive, which the two methods that switch the capital letters rely on.
    for (int p = 0; p < 10; ++p) {
        m_stiftLabel[p] = beschriftung(tabSockel, QStringLiteral("labStift%1").arg(p + 1), QStringLiteral("Stift %1:").arg(p + 1));
        sg->addWidget(m_stiftLabel[p], p + 1, 0);
        for (int s = 0; s < 3; ++s)
            sg->addWidget(neuesEdit(F::Sa1 + 10 * s + p, tabSockel), p + 1, s + 1);
    }
    // Pins 11 to 17 have labels but no edits of their own. The labels lie in column 2, where
    // system 2 has its edits, at row p - 9: pin 11 in row 1, pin 17 in row 7.
    // edtValdrix_SaartChange() shows them when it hides the edits of system 2, so the edits in
    // column 3 serve these pins.
    for (int p = 10; p < 17; ++p) {
        m_stiftLabel[p] = beschriftung(tabSockel, QStringLiteral("labStift%1").arg(p + 1), QStringLiteral("Stift %1:").arg(p + 1));
        m_stiftLabel[p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_stiftLabel[p]->hide();
        sg->addWidget(m_stiftLabel[p], p - 9, 2);
    }
    m_stiftNotiz[0] = beschriftung(tabSockel, "labExtSeite", "(ext. Seite)");
    m_stiftNotiz[1] = beschriftung(tabSockel, "labExtOben", "(ext. oben)");
    // Rows 9 and 10 are those of pins 9 and 10, as pin p + 1 lies in row p + 1.
    sg->addWidget(m_stiftNotiz[0], 9, 4);
    sg->addWidget(m_stiftNotiz[1], 10, 4);
    m_legende = new QPlainTextEdit(tabSockel);
    m_legende->setObjectName(QStringLiteral("memLegende"));
    m_legende->setReadOnly(true);
    m_legende->setPlainText(QString::fromUtf8("A = Anode\nG1-5 = Gitter\nK = Kathode\nF1,F2,FM = Heizfaden\nS = Schirmung\n"
                                              "IV = nicht verbinden\nL= Leuchtschirm,\nA1,A2,St1,St2"));
    sg->addWidget(m_legende, 1, 5, 6, 1);
    m_nixieLegende[0] = beschriftung(tabSockel, "labLegendeNixie1", "A1, A2 = Anoden");
    m_nixieLegende[1] = beschriftung(tabSockel, "labLegendeNixie2", "Symbole der Nixieröhren eintragen (= Kathoden)");
    m_nixieLegende[1]->setWordWrap(true);
    // Hidden until edtValdrix_SaartChange() meets one of the Nixie kinds.
    for (QLabel *l : m_nixieLegende) l->hide();
    sg->addWidget(m_nixieLegende[0], 7, 5);
    sg->addWidget(m_nixieLegende[1], 8, 5);
    sg->addWidget(beschriftung(tabSockel, "labHoehe", "Kolbenhöhe [mm]:"), 11, 0, 1, 2);
    sg->addWidget(neuesEdit(F::Hoehe, tabSockel), 11, 2);
    sg->addWidget(beschriftung(tabSockel, "labDurchmesser", "Kolbendurchmesser [mm]:"), 12, 0, 1, 2);
    sg->addWidget(neuesEdit(F::Durchmesser, tabSockel), 12, 2);
    sg->addWidget(beschriftung(tabSockel, "labGewicht", "Gewicht [g]"), 13, 0, 1, 2);
    sg->addWidget(neuesEdit(118, tabSockel), 13, 2);
    picRSockelBild = beschriftung(tabSockel, "picRSockelBild", "");
    picRSockelBild->setFixedSize(120, 120);
    picRSockelBild->setAlignment(Qt::AlignCenter);
    imgFassungBild = beschriftung(tabSockel, "imgFassungBild", "");
    imgFassungBild->setFixedSize(120, 120);
    imgFassungBild->setAlignment(Qt::AlignCenter);
    sg->addWidget(picRSockelBild, 9, 5, 3, 1);
    sg->addWidget(imgFassungBild, 12, 5, 3, 1);

    // Typical values tab.
    tabTypisch = seite(PageControl1, "tabTypisch", "typische Werte");
    auto *tg = kompakt(new QGridLayout(tabTypisch));
    // Column 0 holds the label and column 1 the source mark of the first four rows, so system s
    // stands in column s + 2. Row 1, system 3 is position F::Ag1mess + 2 in column 4.
    for (int z = 0; z < 10; ++z) {
        m_zeilenLabel[z] = beschriftung(tabTypisch, kZeilenNamen[z], kZeilenTexte[z]);
        tg->addWidget(m_zeilenLabel[z], z, 0);
        if (z < 4)
            tg->addWidget(beschriftung(tabTypisch, QStringLiteral("labQuelle%1").arg(z + 2), QString::fromLatin1(kQuellen[z])), z, 1);
        for (int s = 0; s < 3; ++s)
            tg->addWidget(neuesEdit(kZeilenPos[z] + s, tabTypisch), z, s + 2);
    }
    const char *const dekatronNamen[3] = {"labUguidesPlus", "labUguidesMinus", "labSteps"};
    const char *const dekatronTexte[3] = {"Uguides+ [V]:", "Uguides- [V]:", "steps:"};
    // The Dekatron labels go into the same cells as the labels of rows 0, 1 and 3. One of the two
    // in a cell must be hidden at a time, which edtValdrix_SaartChange() sees to.
    const int dekatronZeile[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        m_dekatronLabel[i] = beschriftung(tabTypisch, dekatronNamen[i], dekatronTexte[i]);
        m_dekatronLabel[i]->hide();
        tg->addWidget(m_dekatronLabel[i], dekatronZeile[i], 0);
    }
    m_labStiftzuordnung = beschriftung(tabTypisch, "labStiftzuordnung", "= Stiftzuordnung gemäß Röhrenart");
    tg->addWidget(m_labStiftzuordnung, 10, 0, 1, 5);
    auto *hinweis = beschriftung(tabTypisch, "labHinweisQuellen",
                                 "Bei Hexoden, Heptoden, Oktoden und Nonoden können die Quellen gemäß Röhrenart auch an "
                                 "anderen Elektroden liegen (z.B. G3, G4, G5)");
    hinweis->setWordWrap(true);
    tg->addWidget(hinweis, 11, 0, 1, 5);

    // Limits tab.
    tabGrenzwerte = seite(PageControl1, "tabGrenzwerte", "Grenzwerte");
    auto *gg = kompakt(new QGridLayout(tabGrenzwerte));
    // Same scheme as the typical values but without source marks, so system s stands in column s +
    // 1.
    for (int z = 0; z < 5; ++z) {
        m_grenzLabel[z] = beschriftung(tabGrenzwerte, kGrenzNamen[z], kGrenzTexte[z]);
        gg->addWidget(m_grenzLabel[z], z, 0);
        for (int s = 0; s < 3; ++s)
            gg->addWidget(neuesEdit(kGrenzPos[z] + s, tabGrenzwerte), z, s + 1);
    }
    gg->addWidget(beschriftung(tabGrenzwerte, "labUfk", "Ufk-/+ [V]:"), 5, 0);
    gg->addWidget(neuesEdit(F::Ufk, tabGrenzwerte), 5, 1);
    gg->addWidget(neuesEdit(F::Ufk2, tabGrenzwerte), 5, 2);
    gg->addWidget(beschriftung(tabGrenzwerte, "labGrenzfrequenz", "Grenzfrequenz [MHz]:"), 6, 0);
    QLineEdit *grenzfrequenz = neuesEdit(110, tabGrenzwerte);
    grenzfrequenz->setMaxLength(5);
    gg->addWidget(grenzfrequenz, 6, 1);
    gg->setRowStretch(7, 1);

    // Other settings tab.
    tabSonst = seite(PageControl1, "tabSonst", "sonst.");
    auto *og = kompakt(new QGridLayout(tabSonst));
    og->addWidget(beschriftung(tabSonst, "labAusnahmen", "Ausnahmen:"), 0, 0);
    for (int s = 0; s < 3; ++s)
        og->addWidget(neuesEdit(F::Aac + s, tabSonst), 0, s + 1);
    og->addWidget(beschriftung(tabSonst, "labHeizspannu", "Heizspannungsbereich (lo/hi):"), 1, 0);
    QComboBox *bereich = neueListe(F::Heizspannu, tabSonst, true);
    bereich->addItems({QString(), QStringLiteral("lo"), QStringLiteral("hi")});
    og->addWidget(bereich, 1, 1);
    og->addWidget(beschriftung(tabSonst, "labLeerAutomatisch", "(leer=automatisch)"), 1, 2, 1, 2);
    og->addWidget(beschriftung(tabSonst, "labHeizstroma", "Heizstrom Abbruch ab [A]:"), 2, 0);
    og->addWidget(neuesEdit(F::Heizstroma, tabSonst), 2, 1);
    og->addWidget(beschriftung(tabSonst, "labAnodenstro", "Anodenstrom Abbruch ab [mA]:"), 3, 0);
    og->addWidget(neuesEdit(F::AAnodenstro, tabSonst), 3, 1);
    og->addWidget(neuesEdit(116, tabSonst), 3, 2);
    og->addWidget(neuesEdit(117, tabSonst), 3, 3);
    og->addWidget(beschriftung(tabSonst, "labG1kennlini", "G1-Kennlinie ab [V-]:"), 4, 0);
    QLineEdit *g1 = neuesEdit(F::G1kennlini, tabSonst);
    og->addWidget(g1, 4, 1);
    og->addWidget(beschriftung(tabSonst, "labRegenerier", "Regeneriermodus:"), 5, 0);
    og->addWidget(neueListe(F::Regenerier, tabSonst, true), 5, 1, 1, 3);
    og->setRowStretch(6, 1);

    // Info tab.
    tabInfo = seite(PageControl1, "tabInfo", "Info");
    auto *ig = kompakt(new QGridLayout(tabInfo));
    ig->addWidget(beschriftung(tabInfo, "labInternetadressen", "Internetadressen:"), 0, 0, 1, 3);
    ig->addWidget(beschriftung(tabInfo, "labAdresse1", "1:"), 1, 0);
    ig->addWidget(neuesEdit(F::Interneta, tabInfo), 1, 1);
    Button2 = knopf(tabInfo, "Button2", "->Internet");
    ig->addWidget(Button2, 1, 2);
    ig->addWidget(beschriftung(tabInfo, "labAdresse2", "2:"), 2, 0);
    ig->addWidget(neuesEdit(F::Internetb, tabInfo), 2, 1);
    Button1 = knopf(tabInfo, "Button1", "->Internet");
    ig->addWidget(Button1, 2, 2);
    ig->addWidget(beschriftung(tabInfo, "labAdresse2Leer", "(leer: Seite der Röhrendaten-Website)"), 3, 1);
    btnGoogle = knopf(tabInfo, "btnGoogle", "->google");
    ig->addWidget(btnGoogle, 3, 2);
    ig->addWidget(beschriftung(tabInfo, "labUniversalVademecum", "Link zu Universal Vademecum:"), 4, 0, 1, 3);
    // Made without neuesEdit() on purpose of its content: the text is the base address from
    // DatenbuchBasisLaden(), not a field of the record, and stays out of m_feld. Its loss of focus
    // reaches the window through the event filter.
    edtValdrix_UniversalVademecum = new QLineEdit(tabInfo);
    edtValdrix_UniversalVademecum->setObjectName(QStringLiteral("edtValdrix_UniversalVademecum"));
    edtValdrix_UniversalVademecum->installEventFilter(this);
    ig->addWidget(edtValdrix_UniversalVademecum, 5, 0, 1, 2);
    btnUniversalVademecum = knopf(tabInfo, "btnUniversalVademecum", "->Internet");
    ig->addWidget(btnUniversalVademecum, 5, 2);
    auto *anlagen = beschriftung(tabInfo, "labDateianlagen",
                                 "Dateianlagen (zu jedem Datensatz können beliebige Dateien hinzugefügt werden):");
    anlagen->setWordWrap(true);
    ig->addWidget(anlagen, 6, 0, 1, 3);
    FileListBoxEx1 = new DateiListe(tabInfo);
    FileListBoxEx1->setObjectName(QStringLiteral("FileListBoxEx1"));
    ig->addWidget(FileListBoxEx1, 7, 0, 3, 2);
    ig->addWidget(beschriftung(tabInfo, "labAnlagenBeispiel", "(z.B. weitere Bilder, Datenblätter)"), 7, 2);
    ig->addWidget(beschriftung(tabInfo, "labDragDrop", "hinzufügen auch mit drag+drop möglich"), 8, 2);
    btnHinzufuegen = knopf(tabInfo, "btnHinzufuegen", "Dateien hinzufügen");
    ig->addWidget(btnHinzufuegen, 9, 2);
    edtPfadDateianlagen = new QLineEdit(tabInfo);
    edtPfadDateianlagen->setObjectName(QStringLiteral("edtPfadDateianlagen"));
    edtPfadDateianlagen->setReadOnly(true);
    // The path is read-only but reacts to click and double-click, both taken from the event
    // filter.
    edtPfadDateianlagen->installEventFilter(this);
    ig->addWidget(edtPfadDateianlagen, 10, 0, 1, 3);
    StatusBar1 = new QStatusBar(tabInfo);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    ig->addWidget(StatusBar1, 11, 0, 1, 3);

    // Picture tab.
    tabBild = seite(PageControl1, "tabBild", "Bild");
    auto *bg = kompakt(new QGridLayout(tabBild));
    imgRoehrenbild = beschriftung(tabBild, "imgRoehrenbild", "");
    // The size equals the recommended picture size named in the text below, and being fixed it
    // keeps the page steady for pictures of other sizes.
    imgRoehrenbild->setFixedSize(481, 353);
    imgRoehrenbild->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so click and double-click come through the event filter.
    imgRoehrenbild->installEventFilter(this);
    bg->addWidget(imgRoehrenbild, 0, 0, 1, 2);
    btnRoehrenseite = knopf(tabBild, "btnRoehrenseite", "->Internet");
    bg->addWidget(btnRoehrenseite, 1, 0);
    bg->addWidget(beschriftung(tabBild, "labBildgroesse",
                               "optimale Bildgröße = 481 x 353 Pixel, Bildname = Röhrenname.jpg ('/' ist '-')"),
                  1, 1);
    grpBildpfad = new QGroupBox(QString::fromUtf8("click auf Bild - kopiert Pfad in Zwischenablage (für Bild  speichern aus anderen Anwendungen):"),
                                tabBild);
    grpBildpfad->setObjectName(QStringLiteral("grpBildpfad"));
    auto *bp = new QHBoxLayout(grpBildpfad);
    edtBildpfad = new QLineEdit(grpBildpfad);
    edtBildpfad->setObjectName(QStringLiteral("edtBildpfad"));
    bp->addWidget(edtBildpfad);
    // Starts hidden, and done() hides it again, so a new show of the window begins without it.
    grpBildpfad->hide();
    bg->addWidget(grpBildpfad, 2, 0, 1, 2);
    bg->setRowStretch(3, 1);

    haupt->addWidget(PageControl1, 1, 1);

    // ---- Below: remarks and the help grid ----
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    tabBemerkungen = seite(PageControl2, "tabBemerkungen", "Bemerkungen zur Röhre:");
    auto *bemLayout = new QVBoxLayout(tabBemerkungen);
    auto *bemerkungen = new QPlainTextEdit(tabBemerkungen);
    bemerkungen->setObjectName(QStringLiteral("edtValdrix_Bemerkunge"));
    m_feld[F::Bemerkunge] = bemerkungen;
    bemLayout->addWidget(bemerkungen);
    tabHilfe = seite(PageControl2, "tabHilfe", "Hilfe zu Röhrenart:");
    auto *hilfeLayout = new QVBoxLayout(tabHilfe);
    grdInfo = new GridWidget(tabHilfe, 5, 1, 1, 1);
    grdInfo->setObjectName(QStringLiteral("grdInfo"));
    grdInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // Grid cells are addressed column first, then row. Row 0 holds these headings and the kinds
    // start at row 1, which filling, sorting and searching take into account.
    const char *const hilfeKopf[5] = {"Röhrenart", "S2  +1", "S3  -1", "S4  +2", "S5  -2"};
    for (int c = 0; c < 5; ++c)
        grdInfo->setCell(c, 0, QString::fromUtf8(hilfeKopf[c]));
    grdInfo->setColumnWidth(0, 120);
    hilfeLayout->addWidget(grdInfo);
    PageControl2->setFixedHeight(110);
    haupt->addWidget(PageControl2, 2, 1);

    // ---- Bottom: navigation ----
    grpNavigation = new QGroupBox(QStringLiteral("Navigation Datensatz:"), this);
    grpNavigation->setObjectName(QStringLiteral("grpNavigation"));
    // Hidden while the data sheet is captured, without the window moving meanwhile.
    QSizePolicy halten = grpNavigation->sizePolicy();
    halten.setRetainSizeWhenHidden(true);
    grpNavigation->setSizePolicy(halten);
    auto *nav = new QHBoxLayout(grpNavigation);
    btnZurueck = knopf(grpNavigation, "btnZurueck", "<");
    btnVor = knopf(grpNavigation, "btnVor", ">");
    btnOK = knopf(grpNavigation, "btnOK", "speichern");
    btnAbbrechen = knopf(grpNavigation, "btnAbbrechen", "abbrechen");
    btnPrintDatasheet = knopf(grpNavigation, "btnPrintDatasheet", "drucke Datenblatt");
    btnNeuer = knopf(grpNavigation, "btnNeuer", "&neu");
    btnDublizieren = knopf(grpNavigation, "btnDublizieren", "&duplizieren");
    for (QPushButton *b : {btnZurueck, btnVor, btnOK, btnAbbrechen, btnPrintDatasheet, btnNeuer, btnDublizieren})
        nav->addWidget(b);
    haupt->addWidget(grpNavigation, 3, 0, 1, 2);

    // ---- The carriers of values without a visible edit ----
    for (int pos : {72, 73, 74, 75, 76, 77, 105}) {
        // As ordinary edits in m_feld these values pass through both copying loops without a
        // special case. They belong to no layout and would otherwise appear at the window's
        // corner.
        QLineEdit *e = neuesEdit(pos, this);
        e->hide();
    }

    // ---- Connections ----
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnOKaClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnAbbrechenaClick);
    connect(btnVor, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnVoraClick);
    connect(btnZurueck, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnZurueckaClick);
    connect(btnNeuer, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnNeuerClick);
    connect(btnDublizieren, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnDublizierenClick);
    connect(btnPrintDatasheet, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnPrintDatasheetClick);
    connect(btnKyrillisch, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnKyrillischClick);
    // textChanged also fires when the program sets a text, unlike textEdited. The handlers
    // therefore depend on m_fuellen, nameGeaendert and signal blockers to tell filling from
    // typing.
    connect(edtValdrix_Roehrenname, &QLineEdit::textChanged, this, &TfrmValdrixDBValdrixMaske::edtValdrix_RoehrennameChange);
    connect(edtValdrix_manufact, &QLineEdit::textChanged, this, &TfrmValdrixDBValdrixMaske::edtValdrix_manufactChange);
    connect(edtValdrix_Saart, &QComboBox::currentTextChanged, this, &TfrmValdrixDBValdrixMaske::edtValdrix_SaartChange);
    connect(edtValdrix_Sockel, &QComboBox::currentTextChanged, this, &TfrmValdrixDBValdrixMaske::edtValdrix_SockelChange);
    // clicked reports the user's click and not setChecked(), so filling the form or duplicating a
    // record does not reach the change tracking through this box.
    connect(chkValdrix_Getestet, &QCheckBox::clicked, this, &TfrmValdrixDBValdrixMaske::DatenGeaendertExecute);
    for (int pos = 0; pos < kFelder; ++pos) {
        QWidget *w = m_feld[pos];
        // The three named positions are left out because they are connected above: the handlers of
        // kind and socket end by calling DatenGeaendertExecute() themselves, and the check box has
        // its click.
        if (!w || ohneAenderungsmarke(pos) || pos == F::Saart || pos == F::Sockel || pos == F::Getestet)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            connect(e, &QLineEdit::textChanged, this, &TfrmValdrixDBValdrixMaske::DatenGeaendertExecute);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            connect(c, &QComboBox::currentTextChanged, this, &TfrmValdrixDBValdrixMaske::DatenGeaendertExecute);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            connect(m, &QPlainTextEdit::textChanged, this, &TfrmValdrixDBValdrixMaske::DatenGeaendertExecute);
    }
    // The memos hold at most 254 (remarks) and 50 (change remarks) characters.
    for (const auto &[pos, grenze] : {std::pair{int(F::Bemerkunge), 254}, std::pair{112, 50}}) {
        // The cast is unchecked, so a position in this list must hold a QPlainTextEdit. The limit
        // is enforced here because that class has no maximum length of its own.
        auto *m = static_cast<QPlainTextEdit *>(m_feld[pos]);
        // The limit is captured as a copy under its own name because a structured binding cannot
        // be captured directly before C++20.
        connect(m, &QPlainTextEdit::textChanged, this, [m, grenze = grenze] {
            const QString t = m->toPlainText();
            if (t.size() <= grenze)
                return;
            // Setting the shortened text would fire textChanged again; the blocker prevents the
            // handler from calling itself. Of 300 characters pasted into the remarks the first 254
            // stay, and the cursor goes to the end because setPlainText() resets it.
            const QSignalBlocker sperre(m);
            m->setPlainText(t.left(grenze));
            m->moveCursor(QTextCursor::End);
        });
    }

    // The button on the picture page and Button1 on the info page share one handler, so a change
    // to it acts on both.
    connect(btnRoehrenseite, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::Button2Click);
    connect(btnGoogle, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnGoogleClick);
    connect(btnUniversalVademecum, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnUniversalVademecumClick);
    connect(btnHinzufuegen, &QPushButton::clicked, this, &TfrmValdrixDBValdrixMaske::btnHinzufuegenClick);
    connect(FileListBoxEx1, &DateiListe::entfGedrueckt, this, &TfrmValdrixDBValdrixMaske::FileListBoxEx1KeyDown);
    connect(FileListBoxEx1, &DateiListe::dateiDoppelklick, this, &TfrmValdrixDBValdrixMaske::FileListBoxEx1DblClick);
    connect(FileListBoxEx1, &DateiListe::dateienAbgelegt, this, &TfrmValdrixDBValdrixMaske::DateienAblegen);
    resize(1000, 620);
}

// ---------------------------------------------------------------------------------------
// Opening

QString TfrmValdrixDBValdrixMaske::programmordner() const
{
    return AnbindungProgrammordner();
}

void TfrmValdrixDBValdrixMaske::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormActivate() then would read the record again and overwrite what has
    // been typed.
    if (e->spontaneous())
        return;
    FormActivate();
}

void TfrmValdrixDBValdrixMaske::FormActivate()
{
    RoehrenDbZustand &z = roehrenDb();
    // 1. The data book's base.
    QString fehler;
    // The text is set before the bar is cleared and the error shown afterwards, so the message of
    // this load is the one left standing.
    edtValdrix_UniversalVademecum->setText(DatenbuchBasisLaden(&fehler));
    StatusBar1->clearMessage();
    if (!fehler.isEmpty())
        status(fehler);
    // 2. The choice lists, once until the opener asks again.
    if (!z.listenGeladen) {
        // Must happen before the form is filled: the regeneration mode is stored as a number and
        // turned into its entry with the help of the list's items. The flag lies in the shared
        // state, so code elsewhere can ask for a reload by resetting it.
        auswahllistenFuellen();
        z.listenGeladen = true;
    }
    // 3. The edits' limits from the table header.
    begrenzen();
    // 4. A new record, or the current one read and locked.
    if (z.neuerDatensatzAngefordert) {
        // The request is used up here; otherwise the next show would again begin a new record
        // instead of opening the current one.
        z.neuerDatensatzAngefordert = false;
        // The refused lock of an earlier record does not stop a new one.
        dbase().sperreVerweigert = 0;
        DatensatzLeeren(z.datensatz);
        GlobalNachFormExecute();
        z.neuSortierenNoetig = 1;
        z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
        z.neuerSatz = true;
        edtValdrix_Roehrenname->setFocus();
    } else {
        z.neuerSatz = false;
        // A negative record number is raised to 0 before the cast, as -1 would become 4294967295
        // as an unsigned number.
        DatensatzLesen(z.datensatz, static_cast<quint32>(std::max(0, z.aktuellerDatensatz)));
        // A refused lock does not end the method. The form is still filled below, and the timer
        // closes the window afterwards.
        sperrErgebnis(RoehrenSatzSperren());
    }
    // 5. The form from the record.
    GlobalNachFormExecute();
    // 6. Only this record in current-tube mode.
    for (QPushButton *b : {btnZurueck, btnVor, btnNeuer, btnDublizieren})
        b->setVisible(!z.aktuelleRoehreModus);
    emit aktiviert();
}

// Closes through a timer and not directly: the call can come from showEvent(), before the event
// loop of exec() runs, where ending the dialog would be too early. Results other than -2 leave the
// window open.
void TfrmValdrixDBValdrixMaske::sperrErgebnis(int ergebnis)
{
    // The same operator holds a lock of today: the record is open elsewhere.
    if (ergebnis == -2)
        tmrSchliesseForm->start();
}

void TfrmValdrixDBValdrixMaske::tmrSchliesseFormTimer()
{
    // The timer would go on firing by itself, so it is stopped before the window closes.
    tmrSchliesseForm->stop();
    reject();
}

// accept(), reject(), Escape and the title bar's close button end here, which makes it the one
// place for releasing things. A new way of closing must keep to done() or the record stays locked.
void TfrmValdrixDBValdrixMaske::done(int r)
{
    // Closing in any way releases the record's lock.
    tmrSchliesseForm->stop();
    tmrZwischenablageanzeigen->stop();
    grpBildpfad->hide();
    // The lock goes back before the base class reports the end, so code reacting to the dialog's
    // finished signal finds the record released.
    RoehrenSatzFreigeben();
    QDialog::done(r);
}

// Replaces the contents of the choice lists and the help grid. The texts that the boxes show
// afterwards are provisional; GlobalNachFormExecute() sets those of the record.
void TfrmValdrixDBValdrixMaske::auswahllistenFuellen()
{
    const Auswahllisten l = AuswahllistenLesen();
    QStringList arten = l.systemarten;
    arten.sort(Qt::CaseInsensitive);
    for (int s = 0; s < 3; ++s) {
        QComboBox *c = liste(F::Saart + s);
        // clear() and addItems() change the shown text and would run the handler for the kind or
        // the change tracking for each box, marking the data as changed although nobody typed.
        const QSignalBlocker sperre(c);
        c->clear();
        c->addItems(arten);
    }
    QStringList sockel = l.sockel;
    sockel.sort(Qt::CaseInsensitive);
    {
        const QSignalBlocker sperre(edtValdrix_Sockel);
        edtValdrix_Sockel->clear();
        edtValdrix_Sockel->addItems(sockel);
    }
    QComboBox *regenerier = liste(F::Regenerier);
    {
        const QSignalBlocker sperre(regenerier);
        regenerier->clear();
        // The modes keep the order in which they were read, unlike the kinds and the sockets,
        // which are sorted without regard to case.
        regenerier->addItems(l.regenerierModi);
    }
    // One row for the headings plus one per entry. value(c) gives an empty text where an entry has
    // fewer than five parts, so short entries leave cells blank.
    grdInfo->setRowCount(1 + static_cast<int>(l.artenHilfe.size()));
    for (int r = 0; r < l.artenHilfe.size(); ++r)
        for (int c = 0; c < 5; ++c)
            grdInfo->setCell(c, r + 1, l.artenHilfe[r].value(c));
    // Sorting needs two data rows, that is a row count of 3 or more. The range starts at 1 to keep
    // the headings on top.
    if (grdInfo->rowCount() > 2)
        GridSortieren(*grdInfo, 0, GridSortArt::Alphabetisch, 1, grdInfo->rowCount() - 1);
}

// Takes the input limits from the table header so that what can be typed fits the field. It must
// run before the form is filled, because zahlZeigen() formats by the "dezimalen" property set
// here.
void TfrmValdrixDBValdrixMaske::begrenzen()
{
    for (int pos = 0; pos < kFelder; ++pos) {
        QLineEdit *e = edit(pos);
        if (!e || !EditorFeldBegrenzt(pos))
            continue;
        FeldValidator *v = validatorVon(e);
        const FeldGrenze g = FeldGrenzeAusKopf(pos);
        // Other field types leave the edit with the limits it was created with.
        if (g.typ != 'C' && g.typ != 'N')
            continue;
        // The designation may hold a longer text the program puts there (the Cyrillic
        // table, a duplicate); its typing is held to the width by the key filter.
        if (pos != F::Roehrenname)
            e->setMaxLength(g.breite);
        if (g.typ == 'N' && g.dezimalen > 0 && v->art == FeldValidator::Art::Zahl) {
            // The width counts the decimals and the decimal sign. Width 6 with 2 decimals leaves 6
            // - 2 - 1 = 3 digits before the sign; width 2 with 1 decimal would leave 0 and is
            // raised to 1.
            v->maxVorkomma = std::max(1, g.breite - g.dezimalen - 1);
            v->dezimalen = g.dezimalen;
            e->setProperty("dezimalen", g.dezimalen);
        } else if (v->art == FeldValidator::Art::Ganz) {
            // Whole numbers may use the full width. Property 0 also makes a value stored as Zahl,
            // such as the weight, appear without decimals.
            v->maxVorkomma = g.breite;
            e->setProperty("dezimalen", 0);
        } else if (v->art == FeldValidator::Art::Zahl) {
            // Without decimals in the header the edit shows what the record writes.
            const int d = RoehrenFeldFormVon(pos).dezimalen;
            v->dezimalen = d;
            e->setProperty("dezimalen", d);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Form and record

void TfrmValdrixDBValdrixMaske::zahlZeigen(int pos, double wert)
{
    QLineEdit *e = edit(pos);
    if (!e)
        return;
    // The property wins over the field's form because the header or the Dekatron presentation may
    // have changed the decimals. A negative count means no set number of decimals and leads to the
    // general number format.
    const QVariant d = e->property("dezimalen");
    const int dezimalen = d.isValid() ? d.toInt() : RoehrenFeldFormVon(pos).dezimalen;
    e->setText(dezimalen >= 0 ? DoubleNachText(wert, dezimalen) : ZahlAllgemein(wert));
}

void TfrmValdrixDBValdrixMaske::zahlNeuFormatieren(QLineEdit *e)
{
    const QVariant d = e->property("dezimalen");
    // An edit without the property is a text edit and stays as typed. An empty field is not turned
    // into a zero, and a lone minus sign is an entry still under way.
    if (!d.isValid() || d.toInt() < 0 || e->text().isEmpty() || e->text() == QLatin1String("-"))
        return;
    const QString neu = DoubleNachText(TextNachDouble(e->text()), d.toInt());
    if (neu != e->text()) {
        // Bringing a number to its decimals is no change of the data, so the signal is held back;
        // otherwise leaving a field could mark the record as changed.
        const QSignalBlocker sperre(e);
        e->setText(neu);
    }
}

// Changes the property and the validator together, so display and typing follow the same count,
// and then reformats the text already there. It acts on the single position given, not on the
// other systems of the row.
void TfrmValdrixDBValdrixMaske::dezimalenSetzen(int pos, int dezimalen)
{
    QLineEdit *e = edit(pos);
    if (!e)
        return;
    e->setProperty("dezimalen", dezimalen);
    if (FeldValidator *v = validatorVon(e))
        v->dezimalen = dezimalen;
    zahlNeuFormatieren(e);
}

void TfrmValdrixDBValdrixMaske::GlobalNachFormExecute()
{
    RoehrenDbZustand &z = roehrenDb();
    const RoehrenDatensatz &d = z.datensatz;
    // Stays set to the end of the method. The texts set below fire textChanged, and without the
    // flag DatenGeaendertExecute() would mark each record as changed just by showing it.
    m_fuellen = true;
    // 1. The decimals the Dekatron presentation changes.
    dezimalenSetzen(F::Ag3mess, 1);
    // Both counts are reset before the values are shown, as the previous record may have been a
    // Dekatron with 1 and 0 decimals; the new values would then be rounded to those.
    dezimalenSetzen(F::Ag1mess, 2);
    // 2. Every value into its control.
    for (int pos = 0; pos < kFelder; ++pos) {
        QWidget *w = m_feld[pos];
        // The kind waits until the other values stand, because its handler reformats them. The
        // change marks come after it, as the record's own state must have the last word.
        if (!w || pos == F::Saart || pos == F::DatenGeaendert || pos == 109)
            continue;
        const RoehrenFeldForm form = RoehrenFeldFormVon(pos);
        if (pos == F::Regenerier) {
            // The record holds the mode as a number; the entry to show is looked up among the
            // items now in the list.
            QStringList modi;
            for (int i = 0; i < liste(pos)->count(); ++i)
                modi << liste(pos)->itemText(i);
            liste(pos)->setEditText(RegenerierEintrag(modi, d.ganze[pos]));
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            // Exactly "ja" ticks the box. Another text, including an empty one, leaves it
            // unticked.
            c->setChecked(d.texte[pos] == QLatin1String("ja"));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Shows the stored text even if it is not among the entries, so an unknown value
            // survives opening and saving the record.
            c->setEditText(d.texte[pos]);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->setPlainText(d.texte[pos]);
        } else if (form.art == RoehrenFeldArt::Zahl) {
            zahlZeigen(pos, d.zahlen[pos]);
        } else if (form.art == RoehrenFeldArt::Ganz) {
            edit(pos)->setText(QString::number(d.ganze[pos]));
        } else {
            edit(pos)->setText(d.texte[pos]);
        }
    }
    if (d.texte[F::Regelung] == QLatin1String("Strom"))
        rbnStromregelung->setChecked(true);
    else
        rbnSpannungsregelung->setChecked(true);
    // 3. The kind of system 1 and its presentation.
    {
        // The signal is blocked and the handler called by hand below. It thus runs once, and also
        // when two records have the same kind, where the box would send no signal.
        const QSignalBlocker sperre(edtValdrix_Saart);
        edtValdrix_Saart->setEditText(d.texte[F::Saart]);
    }
    edtValdrix_SaartChange();
    // 4. The change marks as the record holds them.
    chkValdrix_DatenGeaendert->setChecked(d.texte[F::DatenGeaendert] == QLatin1String("ja"));
    edtValdrix_DatenGeaendertDurch->setText(d.texte[109]);
    // 5. Pictures and attachments of the record.
    SockelbildLadenExecute();
    RoehrenbildLadenExecute();
    // The folder depends on the designation, so the path must be renewed before the directory of
    // the attachments is chosen.
    z.dateianlagenpfad = RoehrenDateianlagenpfad(programmordner(), d.texte[F::Roehrenname]);
    DateianlagenVerzeichnisAuswaehlenExecute();
    // The current directory applies to the whole process. Setting it here makes relative file
    // names start from the program folder again, whatever the steps above left.
    QDir::setCurrent(programmordner());
    // 6. Filling is no change of the designation.
    z.nameGeaendert = 0;
    m_fuellen = false;
}

// The reverse of GlobalNachFormExecute(): reads the controls into the shared record without
// checking or writing the file. Hidden edits are read like visible ones.
void TfrmValdrixDBValdrixMaske::FormNachGlobalExecute()
{
    RoehrenDatensatz &d = roehrenDb().datensatz;
    for (int pos = 0; pos < kFelder; ++pos) {
        QWidget *w = m_feld[pos];
        // A position without a control keeps the value the record already has.
        if (!w)
            continue;
        QString text;
        if (auto *c = qobject_cast<QCheckBox *>(w))
            text = c->isChecked() ? QStringLiteral("ja") : QStringLiteral("nein");
        else if (auto *c = qobject_cast<QComboBox *>(w))
            text = c->currentText();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            text = m->toPlainText();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text();
        // The field's kind decides which array takes the text, not the type of the control. A
        // combo box can therefore feed a number, as the regeneration mode does.
        switch (RoehrenFeldFormVon(pos).art) {
        case RoehrenFeldArt::Text:
            d.texte[pos] = text;
            break;
        case RoehrenFeldArt::Zahl:
            d.zahlen[pos] = TextNachDouble(text);
            break;
        case RoehrenFeldArt::Ganz:
            // The comma operator fixes the order: the text goes into the buffer first, then the
            // number is taken from it. The two calls must stay together, since nothing else links
            // the number to this text.
            d.ganze[pos] = pos == F::Regenerier ? RegenerierNummer(text) : (TextNachPuffer(text), PufferNachInt());
            break;
        }
    }
    d.ganze[F::Unbenutzt] = 0;
    d.texte[F::Regelung] = rbnStromregelung->isChecked() ? QStringLiteral("Strom") : QStringLiteral("Spannung");
}

// ---------------------------------------------------------------------------------------
// Change tracking and input aids

void TfrmValdrixDBValdrixMaske::DatenGeaendertExecute()
{
    // The slot for most edits, also called by the handlers of kind and socket. It has two
    // independent jobs: the mark depends on the flags, while the tooltips are renewed even during
    // filling.
    RoehrenDbZustand &z = roehrenDb();
    // 1. The first change of the data marks the record, unless the designation was edited
    // before (and never while the form is filled).
    if (!m_fuellen && z.nameGeaendert == 0) {
        chkValdrix_DatenGeaendert->setChecked(true);
        edtValdrix_DatenGeaendertDurch->setText(bibliothek().datenerfasser);
    }
    // 2. The kind lists explain their kind in the chosen language.
    for (int s = 0; s < 3; ++s) {
        // The tooltip pairs the kind with its translation when a foreign language is chosen.
        // Otherwise the empty text removes a tooltip left from before.
        QComboBox *c = liste(F::Saart + s);
        const QString art = c->currentText();
        c->setToolTip(FremdspracheGewaehlt() ? art + QStringLiteral(" - ") + TexteUebersetzen(art) : QString());
    }
}

void TfrmValdrixDBValdrixMaske::edtValdrix_RoehrennameChange()
{
    // Set by each change of the text, also by one from the program, so methods that set the
    // designation must put the flag right afterwards if they need another value.
    roehrenDb().nameGeaendert = 1;
    labKyrillisch->setText(KyrillischenNamenErmitteln(edtValdrix_Roehrenname->text()));
}

void TfrmValdrixDBValdrixMaske::edtValdrix_RoehrennameExit()
{
    // Texts from the Cyrillic table are set without a length limit, as begrenzen() leaves this
    // edit open. On leaving the field the message appears and the text is cut to the width. A
    // width of 0 means there is no limit to apply.
    const int breite = FeldGrenzeAusKopf(F::Roehrenname).breite;
    if (breite > 0 && edtValdrix_Roehrenname->text().size() > breite) {
        Prompt::zeigen(Meldungstext(983));
        edtValdrix_Roehrenname->setText(edtValdrix_Roehrenname->text().left(breite));
    }
}

void TfrmValdrixDBValdrixMaske::edtValdrix_G1kennliniExit()
{
    // A value above zero brings up the message; 0 and -5 pass silently. The entry itself is left
    // as it is.
    if (TextNachDouble(edit(F::G1kennlini)->text()) > 0.0)
        Prompt::zeigen(Meldungstext(469));
}

void TfrmValdrixDBValdrixMaske::edtValdrix_SaartChange()
{
    // Adapts the form to the kind of system 1. It first restores the designed labels and then
    // applies those of the kind, so switching from one special kind to another leaves nothing
    // behind from the first. Called by the list's signal and by GlobalNachFormExecute().
    const QString art = edtValdrix_Saart->currentText();
    const ArtForm form = ArtFormVon(art);
    // The three Nixie kinds share their row labels and legend but differ in the columns they use,
    // which is why the single forms are asked again further down.
    const bool nixieArt = form == ArtForm::Nixie || form == ArtForm::Dekatron || form == ArtForm::NixieBi;
    const bool besonders = form != ArtForm::Normal;
    // Row labels as designed, then those of the kind.
    for (int z = 0; z < 10; ++z) {
        m_zeilenLabel[z]->setText(QString::fromUtf8(kZeilenTexte[z]));
        m_zeilenLabel[z]->show();
    }
    for (int z = 0; z < 5; ++z)
        m_grenzLabel[z]->setText(QString::fromUtf8(kGrenzTexte[z]));
    for (QLabel *l : m_dekatronLabel)
        l->hide();
    m_labStiftzuordnung->setVisible(!besonders);
    if (form == ArtForm::Stabi) {
        m_zeilenLabel[0]->setText(QStringLiteral("Ustab [V]:"));
        m_zeilenLabel[2]->setText(QStringLiteral("Uhelp [V]:"));
        m_zeilenLabel[4]->setText(QStringLiteral("Ik [mA]:"));
        m_grenzLabel[0]->setText(QStringLiteral("Uignition [V]:"));
        m_grenzLabel[1]->setText(QStringLiteral("I K [mA]:"));
    }
    if (nixieArt) {
        m_zeilenLabel[2]->setText(QStringLiteral("Betriebsspannung [V]:"));
        m_zeilenLabel[4]->setText(QStringLiteral("min.IK [mA]:"));
        m_zeilenLabel[5]->setText(QStringLiteral("max.IK [mA]:"));
        m_zeilenLabel[6]->setText(QString::fromUtf8("Uzünd [V]:"));
        m_zeilenLabel[7]->setText(QStringLiteral("Vorwiderstand [KOhm]:"));
        m_zeilenLabel[8]->setText(QStringLiteral("Ubrenn [V]:"));
        m_zeilenLabel[9]->setText(QString::fromUtf8("Ulösch [V]:"));
    }
    if (form == ArtForm::Dekatron) {
        // "Uguides+", "Uguides-" and "steps" stand in the UA, UG1 and UG3 rows.
        const int zeilen[3] = {0, 1, 3};
        // For these three rows the two labels in a cell change places. This must come after the
        // loop above that shows the row labels again.
        for (int i = 0; i < 3; ++i) {
            m_zeilenLabel[zeilen[i]]->hide();
            m_dekatronLabel[i]->show();
        }
        // Guide voltages take one decimal and the steps are whole numbers. Only the positions of
        // system 1 change; GlobalNachFormExecute() puts back 2 and 1 before it fills in the next
        // record.
        dezimalenSetzen(F::Ag1mess, 1);
        dezimalenSetzen(F::Ag3mess, 0);
    }
    // Columns of the typical values: the Nixie kinds use system 1 (Nixie bi also 2).
    const bool system2 = !(form == ArtForm::Nixie || form == ArtForm::Dekatron);
    // Nixie bi is the case between: system 2 stays visible and system 3 goes. Nixie and Dekatron
    // lose both.
    const bool system3 = !nixieArt;
    for (int z = 0; z < 10; ++z) {
        // Hiding does not clear an edit. Its value is still read when saving, so a kind chosen by
        // mistake and changed back costs no data.
        edit(kZeilenPos[z] + 1)->setVisible(system2);
        edit(kZeilenPos[z] + 2)->setVisible(system3);
    }
    // Socket tab: pins 11 to 17 of the Nixie kinds go into the third column.
    const bool stifte17 = form == ArtForm::Nixie || form == ArtForm::Dekatron;
    // For Nixie and Dekatron the middle column makes room for the labels of pins 11 to 17 and the
    // third stays visible for their edits. For Nixie bi it is the third column that disappears.
    for (int p = 0; p < 10; ++p) {
        edit(F::Sb1 + p)->setVisible(!stifte17);
        edit(F::Sc1 + p)->setVisible(form != ArtForm::NixieBi);
    }
    for (int p = 10; p < 17; ++p)
        m_stiftLabel[p]->setVisible(stifte17);
    for (QLabel *l : m_nixieLegende)
        l->setVisible(nixieArt);
    if (ArtGrossbuchstaben(form))
        UppercaseStifteExecute();
    else
        NocaseStifteExecute();
    // The help grid shows the kind.
    if (!art.isEmpty())
        for (int r = 1; r < grdInfo->rowCount(); ++r)
            if (grdInfo->cell(0, r) == art) {
                // The first row with exactly this text is selected. If none matches, the earlier
                // selection stays.
                grdInfo->selectRow(r);
                break;
            }
    // The list of system 1 is not connected to the change tracking, so the call here does it.
    // While the form is filled it just renews the tooltips.
    DatenGeaendertExecute();
}

void TfrmValdrixDBValdrixMaske::UppercaseStifteExecute()
{
    // Covers the 10 pins of the three systems. Each of these positions must have an edit from
    // neuesEdit(), as the validator is used without a null check. The loop sets the flag and does
    // not touch texts already entered.
    for (int pos = F::Sa1; pos < F::Sa1 + 30; ++pos)
        validatorVon(edit(pos))->grossbuchstaben = true;
}

void TfrmValdrixDBValdrixMaske::NocaseStifteExecute()
{
    for (int pos = F::Sa1; pos < F::Sa1 + 30; ++pos)
        validatorVon(edit(pos))->grossbuchstaben = false;
}

void TfrmValdrixDBValdrixMaske::edtValdrix_SockelChange()
{
    // The picture is loaded here directly because the form filling loads it on its own as well, as
    // step 5 of that method.
    SockelbildLadenExecute();
    DatenGeaendertExecute();
}

void TfrmValdrixDBValdrixMaske::btnKyrillischClick()
{
    RoehrenDbZustand &z = roehrenDb();
    // The function is set from outside and may be empty. The result is then taken from the shared
    // state: "6N2P" gives the designation "6N2P russ", and an empty result leaves the designation
    // as it was.
    if (z.kyrillischFenster)
        z.kyrillischFenster();
    if (!z.kyrillischLatein.isEmpty())
        edtValdrix_Roehrenname->setText(z.kyrillischLatein + QStringLiteral(" russ"));
}

void TfrmValdrixDBValdrixMaske::edtValdrix_manufactChange()
{
    // The method sets the text of the edit whose signal called it. The flag lets the nested call
    // return at once and must be cleared at the end, or later typing would have no effect.
    if (m_herstellerSetzen)
        return;
    m_herstellerSetzen = true;
    QString code = edtValdrix_manufact->text();
    // Codes have at most four characters; a fifth one is cut off before the search.
    if (code.size() > 4) {
        code.truncate(4);
        edtValdrix_manufact->setText(code);
    }
    labHersteller->clear();
    if (const StringGrid *g = roehrenDb().herstellerGrid) {
        // A negative row means the code is not in the list. The typed text then stays and the name
        // beside it stays empty.
        const int zeile = HerstellerCodeSuchen(*g, code);
        if (zeile >= 0) {
            if (edtValdrix_manufact->text() != g->cell(0, zeile)) {
                // The code takes the list's way of writing it. setText() moves the cursor to the
                // end, so its place is kept and restored to let typing go on where it was.
                const int cursor = edtValdrix_manufact->cursorPosition();
                edtValdrix_manufact->setText(g->cell(0, zeile));
                edtValdrix_manufact->setCursorPosition(cursor);
            }
            labHersteller->setText(g->cell(1, zeile));
        }
    }
    m_herstellerSetzen = false;
}

void TfrmValdrixDBValdrixMaske::edtValdrix_manufactDblClick()
{
    RoehrenDbZustand &z = roehrenDb();
    // Without a window function the result is the same as for closing the list with no choice:
    // code and name are emptied, also when a code was there before.
    const int zeile = z.herstellerFenster ? z.herstellerFenster() : kHerstellerKeinerGewaehlt;
    if (zeile == kHerstellerKeinerGewaehlt || !z.herstellerGrid) {
        edtValdrix_manufact->clear();
        labHersteller->clear();
        return;
    }
    edtValdrix_manufact->setText(z.herstellerGrid->cell(0, zeile));
    // Set after the code, because the change handler of the edit clears this label before it
    // searches.
    labHersteller->setText(z.herstellerGrid->cell(1, zeile));
}

// ---------------------------------------------------------------------------------------
// Saving, navigation, new and duplicate

void TfrmValdrixDBValdrixMaske::Speichern()
{
    // The form must be copied first, as the save works on the shared record. Callers have to look
    // at speichernAbgelehnt afterwards: 1 means the save was refused.
    FormNachGlobalExecute();
    RoehrenSatzSpeichern();
}

void TfrmValdrixDBValdrixMaske::btnOKaClick()
{
    // After a refusal the window stays open with the input in place, so it can be corrected or
    // abandoned.
    Speichern();
    if (roehrenDb().speichernAbgelehnt != 1)
        accept();
}

void TfrmValdrixDBValdrixMaske::btnAbbrechenaClick()
{
    reject();
}

void TfrmValdrixDBValdrixMaske::satzAnzeigen()
{
    RoehrenDbZustand &z = roehrenDb();
    // Navigation counts in hits of the current search, while reading and locking need the record
    // number; here the one is turned into the other. aktuellerTreffer must be set before the call.
    z.aktuellerDatensatz = dbase_trefferdatensatz(z.aktuellerTreffer);
    z.neuerSatz = false;
    DatensatzLesen(z.datensatz, static_cast<quint32>(std::max(0, z.aktuellerDatensatz)));
    GlobalNachFormExecute();
    sperrErgebnis(RoehrenSatzSperren());
}

void TfrmValdrixDBValdrixMaske::btnVoraClick()
{
    // Moving on saves first. After a refusal the index is not moved and the form is not refilled,
    // so the input is kept.
    Speichern();
    RoehrenDbZustand &z = roehrenDb();
    if (z.speichernAbgelehnt == 1)
        return;
    // The index stops at the last hit: with 5 hits, index 4 stays 4. The same record is then read
    // again and shown as the file now holds it.
    if (z.aktuellerTreffer < dbase().trefferanzahl - 1)
        ++z.aktuellerTreffer;
    satzAnzeigen();
}

void TfrmValdrixDBValdrixMaske::btnZurueckaClick()
{
    Speichern();
    RoehrenDbZustand &z = roehrenDb();
    if (z.speichernAbgelehnt == 1)
        return;
    // At the first hit the index stays 0, and the record is read again in the same way.
    if (z.aktuellerTreffer > 0)
        --z.aktuellerTreffer;
    satzAnzeigen();
}

void TfrmValdrixDBValdrixMaske::anlagenLeeren()
{
    // The list still shows the files of the record being left. The attachment path hangs on the
    // designation, which a new or copied record does not have in its final form yet.
    FileListBoxEx1->setEnabled(false);
    FileListBoxEx1->leeren();
}

void TfrmValdrixDBValdrixMaske::btnNeuerClick()
{
    Speichern();
    RoehrenDbZustand &z = roehrenDb();
    if (z.speichernAbgelehnt == 1)
        return;
    // A refusal recorded for the earlier record must not carry over to the new one.
    dbase().sperreVerweigert = 0;
    DatensatzLeeren(z.datensatz);
    anlagenLeeren();
    GlobalNachFormExecute();
    z.neuSortierenNoetig = 1;
    // The record gets its number here, while aktuellerTreffer is left alone, so the arrow buttons
    // go on from the hit that was shown before.
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    z.neuerSatz = true;
    edtValdrix_Roehrenname->setFocus();
}

void TfrmValdrixDBValdrixMaske::btnDublizierenClick()
{
    // Unlike the other buttons this one goes on after a refused save. The copy is made from the
    // controls, which keep their contents, so just the fields that must differ are changed below.
    Speichern();
    RoehrenDbZustand &z = roehrenDb();
    // A record the save left unwritten keeps no lock behind once the form shows the copy.
    if (z.speichernAbgelehnt == 1)
        RoehrenSatzFreigeben();
    dbase().sperreVerweigert = 0;
    // The addition has 6 characters. With a width of 20 an 18-character name grows to 24 and is
    // cut back to 20, so part of the addition is lost; a name that fills the width comes out
    // unchanged.
    QString name = edtValdrix_Roehrenname->text() + QStringLiteral("  _dup");
    const int breite = FeldGrenzeAusKopf(F::Roehrenname).breite;
    if (breite > 0 && name.size() > breite)
        name.truncate(breite);
    edtValdrix_Roehrenname->setText(name);
    // The copy's designation is checked at its save even when the cut left it unchanged.
    z.nameGeaendert = 1;
    chkValdrix_Getestet->setChecked(false);
    // Set directly because DatenGeaendertExecute() does nothing to the mark while nameGeaendert is
    // 1.
    chkValdrix_DatenGeaendert->setChecked(true);
    edtValdrix_DatenGeaendertDurch->clear();
    // The operator counts as the one who entered the copy, not as the one who changed it. Setting
    // this text calls the change tracking; with nameGeaendert already 1 the field emptied above
    // stays empty.
    edit(F::Datenerfas)->setText(bibliothek().datenerfasser);
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    z.neuerSatz = true;
    z.neuSortierenNoetig = 1;
    anlagenLeeren();
    edtValdrix_Roehrenname->setFocus();
}

// ---------------------------------------------------------------------------------------
// Events

bool TfrmValdrixDBValdrixMaske::eventFilter(QObject *o, QEvent *e)
{
    // Collects the events for which the watched controls have no signal. Returning true keeps an
    // event from the control; the other events go on to the base class and then to the control as
    // usual.
    const QEvent::Type t = e->type();
    if (t == QEvent::KeyPress && o == edtValdrix_Roehrenname) {
        // Typing stops at the field's width.
        const auto *k = static_cast<QKeyEvent *>(e);
        const int breite = FeldGrenzeAusKopf(F::Roehrenname).breite;
        const QString &text = edtValdrix_Roehrenname->text();
        // The selected part is subtracted because typing replaces it. At width 10 with 10
        // characters, 3 of them selected, one more key gives 10 - 3 + 1 = 8 and passes; with
        // nothing selected it gives 11 and is swallowed. Keys without a printable character, such
        // as Backspace and the arrows, pass. Text that gets in another way is cut on leaving the
        // field.
        if (breite > 0 && !k->text().isEmpty() && k->text().at(0).isPrint()
            && text.size() - edtValdrix_Roehrenname->selectedText().size() + k->text().size() > breite)
            return true;
    }
    if (t == QEvent::FocusOut) {
        if (o == edtValdrix_Roehrenname)
            edtValdrix_RoehrennameExit();
        else if (o == edtValdrix_UniversalVademecum)
            edtValdrix_UniversalVademecumExit();
        else if (auto *le = qobject_cast<QLineEdit *>(o)) {
            // The number is reformatted before the check of the G1 value, so the check sees what
            // the field shows. The event is not consumed: the edit needs its own FocusOut.
            zahlNeuFormatieren(le);
            if (le == edit(F::G1kennlini))
                edtValdrix_G1kennliniExit();
        }
    } else if (t == QEvent::MouseButtonDblClick) {
        if (o == edtValdrix_manufact) {
            edtValdrix_manufactDblClick();
            // Consumed, since the edit would otherwise also select a word in the code that was
            // just set.
            return true;
        }
        if (o == imgRoehrenbild) {
            imgRoehrenbildDblClick();
            return true;
        }
        if (o == edtPfadDateianlagen) {
            edtPfadDateianlagenDblClick();
            return true;
        }
    } else if (t == QEvent::MouseButtonRelease) {
        // The button is not asked for, so a release of the right one counts too. A double-click
        // includes releases of its own, so the click handlers can run beside the double-click
        // handlers and have to bear that.
        if (o == imgRoehrenbild)
            imgRoehrenbildClick();
        else if (o == edtPfadDateianlagen)
            edtPfadDateianlagenClick();
    }
    return QDialog::eventFilter(o, e);
}
