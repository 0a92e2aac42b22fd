// The evaluation window's tab "CurveTrace": a family of curves of one system with free
// settings per electrode. The tab checks its settings, writes the sweep into the main
// window's tube data grid, runs the main window's recording with the curve-tracer flag
// set (the recording hands each step's curve into the chart) and puts every main-window
// setting it changed back afterwards. Its settings are kept in ".ctp" files.
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Tracer;

namespace {

// Hands the widget back so that creating and naming fit into one expression. The names matter
// later: code in this class finds labels such as "labUg1Bis" by object name only.
template <typename T>
T *benannt(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The floating-point cell editor of the sweep grids.
class ZahlZellenDelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the stock editor and, when it is a line edit, restricts what can be typed. The pattern
    // accepts one comma or point, so "-12,5" and ".5" pass while "1e3" does not. Every part is
    // optional, so an empty text and a lone "-" pass too. The validator belongs to the edit and
    // goes with it.
    QWidget *createEditor(QWidget *eltern, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(eltern, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*[,.]?[0-9]*")), edit));
        return w;
    }
};

// Runs a handler when a widget (and everything inside it) loses the focus to another
// widget, as an OnExit event does; Enter in an edit runs it too when enter is set.
class VerlassenFilter : public QObject {
public:
    // The filter becomes a child of the watched widget, which is why callers can write a bare new
    // and drop the pointer: both are destroyed together.
    VerlassenFilter(QWidget *w, std::function<void()> f, bool enter) : QObject(w), m_w(w), m_f(std::move(f)), m_enter(enter)
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            // Qt has already moved the focus when this event arrives, so the new holder can be
            // asked for here. A null holder (the application itself lost the focus) counts as
            // leaving; a child such as an open cell editor does not, otherwise starting to edit a
            // cell would already run the handler.
            QWidget *neu = QApplication::focusWidget();
            if (!neu || (neu != m_w && !m_w->isAncestorOf(neu)))
                m_f();
        } else if (m_enter && e->type() == QEvent::KeyPress) {
            // Return and the keypad's Enter are two different keys in Qt. The event is not
            // swallowed: the base class returns false, so the widget still gets the key press.
            const int taste = static_cast<QKeyEvent *>(e)->key();
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
                m_f();
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget *m_w;
    std::function<void()> m_f;
    bool m_enter;
};

qint32 ganzzahl(const QString &text)
{
    // The two calls belong together: PufferNachInt takes no argument and works on what
    // TextNachPuffer has just left behind.
    TextNachPuffer(text);
    return PufferNachInt();
}

} // namespace

// ---- Building the tab ------------------------------------------------------------------

GridWidget *TfrmKennlinienAuswerten::sweepGrid(int e) const
{
    // The order of these tables must follow the electrode constants Ug1, Ua, Ug2, Ug3, Uh, because
    // e is used as a plain index without a range check. The table is rebuilt at each call, since
    // the members get their values only in tracerAufbauen.
    GridWidget *g[kElektroden] = {grdUg1, grdUa, grdUg2, grdUg3, grdUh};
    return g[e];
}

QLineEdit *TfrmKennlinienAuswerten::schrittEdit(int e) const
{
    // Same index order as sweepGrid, so that one e addresses the grid, the step edit and the group
    // of the same electrode.
    QLineEdit *l[kElektroden] = {edtUg1Sch, edtUaSch, edtUg2Sch, edtUg3Sch, edtUhSch};
    return l[e];
}

QGroupBox *TfrmKennlinienAuswerten::gruppe(int e) const
{
    QGroupBox *g[kElektroden] = {grpUg1, grpUa, grpUg2, grpUg3, grpUh};
    return g[e];
}

// Changes the column count without losing typed values. The grid carries its own memory in the
// property "zellen": with five filled columns cut to one, all five texts are stored; growing to
// three later refreshes only the first entry and brings back the texts of columns two and three.
void TfrmKennlinienAuswerten::spaltenSetzen(GridWidget *g, int n)
{
    // The cells of columns a smaller count hides come back when the count grows again.
    QStringList gemerkt = g->property("zellen").toStringList();
    // The old count is needed twice: it bounds which cells can be saved now, and it marks where
    // the restored columns begin.
    const int alt = g->colCount();
    while (gemerkt.size() < alt)
        gemerkt.append(QString());
    // Saving has to come before setColCount, which drops the cells of the removed columns. Entries
    // at and beyond the old count are left as they are, because they belong to columns hidden
    // earlier.
    for (int c = 0; c < alt; ++c)
        gemerkt[c] = g->cell(c, 1);
    g->setColCount(n);
    // value() gives an empty text past the end of the list, so a column that was never filled
    // starts empty.
    for (int c = alt; c < n; ++c)
        g->setCell(c, 1, gemerkt.value(c));
    g->setProperty("zellen", gemerkt);
    // The fixed heading row numbers the steps.
    for (int c = 0; c < n; ++c)
        g->setCell(c, 0, c == 0 ? QStringLiteral("    1") : c < 9 ? QStringLiteral("  ") + QString::number(c + 1)
                                                                : QString::number(c + 1));
}

// Builds the tab in a fixed order: the groups with grids first, then the member pointers from the
// local arrays, then the radio buttons and edges that are laid into those groups, and the signal
// wiring last. The handlers touch nearly all of these members, so none may run before the end.
void TfrmKennlinienAuswerten::tracerAufbauen(QWidget *ct)
{
    auto *aussen = new QVBoxLayout(ct);
    auto *scroll = new QScrollArea(ct);
    scroll->setWidgetResizable(true);
    aussen->addWidget(scroll);
    auto *innen = new QWidget;
    scroll->setWidget(innen);
    auto *l = new QVBoxLayout(innen);
    auto *kopf = benannt(new QLabel(QStringLiteral("Kennlinienaufnahme spezial"), innen), "labKennlinienaufnahmeSpezial");
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    l->addWidget(kopf);
    l->addWidget(benannt(new QLabel(QStringLiteral("bitte alle Parameter manuell füllen"), innen), "labAlleParameter"));

    const char *gruppenNamen[kElektroden] = {"grpUg1", "grpUa", "grpUg2", "grpUg3", "grpUh"};
    const QString titel[kElektroden] = {QStringLiteral("Ug1 (-)"), QStringLiteral("Ua (+)"), QStringLiteral("Ug2 (+)"),
                                        QStringLiteral("Ug3 (-)"), QStringLiteral("Uh (+)")};
    const char *gridNamen[kElektroden] = {"grdUg1", "grdUa", "grdUg2", "grdUg3", "grdUh"};
    const char *schrittNamen[kElektroden] = {"edtUg1Sch", "edtUaSch", "edtUg2Sch", "edtUg3Sch", "edtUhSch"};
    const char *knopfNamen[kElektroden] = {"btnUg1", "btnUa", "btnUg2", "btnUg3", "btnUh"};
    const char *runterNamen[kElektroden] = {"btnUg1ColDown", "btnUaColDown", "btnUg2ColDown", "btnUg3ColDown", "btnUhColDown"};
    const char *raufNamen[kElektroden] = {"btnUg1ColUp", "btnUaColUp", "btnUg2ColUp", "btnUg3ColUp", "btnUhColUp"};
    const QString schrittStart[kElektroden] = {QStringLiteral("0,00"), QStringLiteral("0,0"), QStringLiteral("0,0"),
                                               QStringLiteral("0,00"), QStringLiteral("0,00")};
    QGroupBox *gruppen[kElektroden];
    GridWidget *grids[kElektroden];
    QLineEdit *schritte[kElektroden];
    QPushButton *knoepfe[kElektroden];
    for (int e = 0; e < kElektroden; ++e) {
        auto *g = benannt(new QGroupBox(titel[e], innen), gruppenNamen[e]);
        auto *gl = new QGridLayout(g);
        gl->setContentsMargins(4, 2, 4, 2);
        gruppen[e] = g;
        // Two rows: row 0 is the fixed heading with the step numbers, row 1 holds the voltages.
        // The code below reads and writes values in row 1.
        auto *grid = benannt(new GridWidget(g, kMaxSpalten, 2, 0, 1), gridNamen[e]);
        grid->setItemDelegate(new ZahlZellenDelegat(grid));
        grids[e] = grid;
        schritte[e] = benannt(new QLineEdit(schrittStart[e], g), schrittNamen[e]);
        schritte[e]->setMaximumWidth(60);
        knoepfe[e] = benannt(new QPushButton(QStringLiteral("->"), g), knopfNamen[e]);
        // In a dialog an auto-default button is pressed by Enter. Enter in the edits here is meant
        // to run their exit handlers, so the buttons must not take it.
        knoepfe[e]->setAutoDefault(false);
        knoepfe[e]->setMaximumWidth(30);
        auto *runter = benannt(new QPushButton(QStringLiteral("<"), g), runterNamen[e]);
        auto *rauf = benannt(new QPushButton(QStringLiteral(">"), g), raufNamen[e]);
        for (QPushButton *b : {runter, rauf}) {
            b->setAutoDefault(false);
            b->setMaximumWidth(24);
        }
        gl->addWidget(runter, 1, 0);
        gl->addWidget(grid, 1, 1, 1, 6);
        gl->addWidget(rauf, 1, 7);
        gl->addWidget(schritte[e], 2, 4);
        gl->addWidget(knoepfe[e], 2, 5);
        const int e2 = e;
        connect(runter, &QPushButton::clicked, this, [this, e2] { spalteZeigen(e2, false); });
        connect(rauf, &QPushButton::clicked, this, [this, e2] { spalteZeigen(e2, true); });
        l->addWidget(g);
    }
    // From here on the members and sweepGrid, schrittEdit and gruppe can be used; spaltenSetzen
    // and the radio lambda below work on these widgets.
    grpUg1 = gruppen[Ug1];
    grpUa = gruppen[Ua];
    grpUg2 = gruppen[Ug2];
    grpUg3 = gruppen[Ug3];
    grpUh = gruppen[Uh];
    grdUg1 = grids[Ug1];
    grdUa = grids[Ua];
    grdUg2 = grids[Ug2];
    grdUg3 = grids[Ug3];
    grdUh = grids[Uh];
    edtUg1Sch = schritte[Ug1];
    edtUaSch = schritte[Ua];
    edtUg2Sch = schritte[Ug2];
    edtUg3Sch = schritte[Ug3];
    edtUhSch = schritte[Uh];
    btnUg1 = knoepfe[Ug1];
    btnUa = knoepfe[Ua];
    btnUg2 = knoepfe[Ug2];
    btnUg3 = knoepfe[Ug3];
    btnUh = knoepfe[Uh];
    for (GridWidget *g : grids) {
        spaltenSetzen(g, kMaxSpalten);
        // The step row stays above the scroll bar.
        g->hoeheFuerAlleZeilen();
    }

    // The new button is already a child of the group when the children are counted, so the count
    // minus one is its column: 0 for the first, 1 for the second, 2 for the third. The groups with
    // two buttons need no special case.
    auto radio = [](QGroupBox *g, const char *name, const QString &text) {
        auto *r = benannt(new QRadioButton(text, g), name);
        static_cast<QGridLayout *>(g->layout())->addWidget(r, 0, g->findChildren<QRadioButton *>().size() - 1);
        return r;
    };
    rbnUg1Var = radio(grpUg1, "rbnUg1Var", QStringLiteral("variabel ab [V]"));
    rbnUg1Konst = radio(grpUg1, "rbnUg1Konst", QStringLiteral("konstant [V]"));
    rbnUg1Steps = radio(grpUg1, "rbnUg1Steps", QStringLiteral("steps [V]"));
    rbnUaVar = radio(grpUa, "rbnUaVar", QStringLiteral("variabel bis [V]"));
    rbnUaKonst = radio(grpUa, "rbnUaKonst", QStringLiteral("konstant [V]"));
    rbnUaSteps = radio(grpUa, "rbnUaSteps", QStringLiteral("steps [V]"));
    rbnUg2Var = radio(grpUg2, "rbnUg2Var", QStringLiteral("variabel bis [V]"));
    rbnUg2Konst = radio(grpUg2, "rbnUg2Konst", QStringLiteral("konstant [V]"));
    rbnUg2Steps = radio(grpUg2, "rbnUg2Steps", QStringLiteral("steps [V]"));
    rbnUg3Konst = radio(grpUg3, "rbnUg3Konst", QStringLiteral("konstant [V]"));
    rbnUg3Steps = radio(grpUg3, "rbnUg3Steps", QStringLiteral("steps [V]"));
    rbnUhKonst = radio(grpUh, "rbnUhKonst", QStringLiteral("konstant [V]"));
    rbnUhSteps = radio(grpUh, "rbnUhSteps", QStringLiteral("steps [V]"));
    // Ticked before the wiring, so no handler runs. Buttons exclude each other only within their
    // own group box; the rule about which electrodes may vary together is kept by rbnUg1VarClick
    // and rbnUaVarClick.
    rbnUg1Var->setChecked(true);
    rbnUaSteps->setChecked(true);
    rbnUg2Konst->setChecked(true);
    rbnUg3Konst->setChecked(true);
    rbnUhKonst->setChecked(true);

    // Puts an edge voltage and its caption into the row of the step edit. The caption's object
    // name is what actMaxKurvenExecute uses to hide it together with the edit.
    auto kante = [](QGroupBox *g, QLineEdit *e, const char *labName, const QString &text) {
        auto *gl = static_cast<QGridLayout *>(g->layout());
        auto *lab = benannt(new QLabel(text, g), labName);
        gl->addWidget(lab, 2, 1);
        gl->addWidget(e, 2, 2);
    };
    edtUg1Bis = benannt(new QLineEdit(QStringLiteral("0,00"), grpUg1), "edtUg1Bis");
    edtUaAb = benannt(new QLineEdit(QStringLiteral("0,0"), grpUa), "edtUaAb");
    edtUg2Ab = benannt(new QLineEdit(QStringLiteral("0,0"), grpUg2), "edtUg2Ab");
    kante(grpUg1, edtUg1Bis, "labUg1Bis", QStringLiteral("bis [V]"));
    kante(grpUa, edtUaAb, "labUaAb", QStringLiteral("ab[V]"));
    kante(grpUg2, edtUg2Ab, "labUg2Ab", QStringLiteral("ab[V]"));

    auto *zeile = new QHBoxLayout;
    // A whole-number edit with its up-down control.
    const auto zahlMitAufAb = [&](const QString &titel, const char *editName, const char *aufAbName, int bis,
                                  int start, QLineEdit *&edit, QSpinBox *&aufAb) {
        // The caption is named after its edit, so the language files reach it.
        zeile->addWidget(benannt(new QLabel(titel, innen), (QByteArray("lab") + (editName + 3)).constData()));
        // The edit and the spin box are reference parameters, so the class members themselves are
        // filled here. Both start with the same number and are kept equal later by the handlers.
        edit = benannt(new QLineEdit(QString::number(start), innen), editName);
        edit->setMaximumWidth(40);
        aufAb = benannt(new QSpinBox(innen), aufAbName);
        // The lower limit is 1 for both uses. The upper limit given for the number of curves is
        // only the wider one: actMaxKurvenExecute lowers it to 10 for the second current choice.
        aufAb->setRange(1, bis);
        aufAb->setValue(start);
        zeile->addWidget(edit);
        zeile->addWidget(aufAb);
    };
    zahlMitAufAb(QStringLiteral("Anzahl Kurven/Steps:"), "edtAnzahlKurven", "UpDown1Kurven", 20, 5, edtAnzahlKurven,
                 UpDown1Kurven);
    zahlMitAufAb(QStringLiteral("Verzögerung [s]:"), "edtVerzoegerung", "UpDown1", 15, 2, edtVerzoegerung, UpDown1);
    zeile->addStretch(1);
    l->addLayout(zeile);
    RadioGroup1 = radioGruppe(innen, "RadioGroup1", QStringLiteral("welcher Strom ? "),
                              {Meldungstext(815), Meldungstext(816)});
    gruppenIndexSetzen(RadioGroup1, 0);
    l->addWidget(RadioGroup1);

    auto *systeme = new QHBoxLayout;
    // The three system buttons exclude each other because they share the same parent; a further
    // radio button placed directly in this widget would join their group.
    rbnSystem1 = benannt(new QRadioButton(QStringLiteral("System 1"), innen), "rbnSystem1");
    rbnSystem2 = benannt(new QRadioButton(QStringLiteral("System 2"), innen), "rbnSystem2");
    rbnSystem3 = benannt(new QRadioButton(QStringLiteral("System 3"), innen), "rbnSystem3");
    rbnSystem1->setChecked(true);
    // Must always name the accepted choice, since systemKlick goes back to it when a click is
    // refused during a run. It is set here because ticking the button above runs no handler yet.
    m_systemVorher = rbnSystem1;
    for (QRadioButton *r : {rbnSystem1, rbnSystem2, rbnSystem3})
        systeme->addWidget(r);
    chkPentodeMinus = benannt(new QCheckBox(QStringLiteral("Pentode -G3"), innen), "chkPentodeMinus");
    chkSwapG1G3 = benannt(new QCheckBox(QStringLiteral("G1<->G3"), innen), "chkSwapG1G3");
    // Stays hidden until the Pentode box is ticked or spalte0Zeigen gets captions that ask for the
    // exchange.
    chkSwapG1G3->hide();
    systeme->addWidget(chkPentodeMinus);
    systeme->addWidget(chkSwapG1G3);
    systeme->addStretch(1);
    l->addLayout(systeme);

    auto *unten = new QHBoxLayout;
    chkGrafikVorherLoeschen = benannt(new QCheckBox(QStringLiteral("Grafik vorher löschen"), innen), "chkGrafikVorherLoeschen");
    chkGrafikVorherLoeschen->setChecked(true);
    labAktuellerStep = benannt(new QLabel(QStringLiteral("0"), innen), "labAktuellerStep");
    labAktuellerStep->setFont(fett);
    labAktuellerStep->hide();
    btnStart = benannt(new QPushButton(QStringLiteral("Start"), innen), "btnStart");
    btnSpeichereParameter = benannt(new QPushButton(QStringLiteral("speichere\nParameter"), innen), "btnSpeichereParameter");
    btnLadeParameter = benannt(new QPushButton(QStringLiteral("lade\nParameter"), innen), "btnLadeParameter");
    btnResetParameter = benannt(new QPushButton(QStringLiteral("Reset\nParameter"), innen), "btnResetParameter");
    unten->addWidget(chkGrafikVorherLoeschen);
    unten->addWidget(labAktuellerStep);
    for (QPushButton *b : {btnStart, btnSpeichereParameter, btnLadeParameter, btnResetParameter}) {
        b->setAutoDefault(false);
        unten->addWidget(b);
    }
    l->addLayout(unten);
    l->addStretch(1);
    // Only created here. btnStartClick starts it directly before the recording and stops it
    // directly after.
    tmrTracerWache = new ProgrammTakt(50, this);
    tmrTracerWache->setObjectName(QStringLiteral("tmrTracerWache"));
    connect(tmrTracerWache, &ProgrammTakt::timeout, this, &TfrmKennlinienAuswerten::tracerWacheTakt);
    // Last on purpose: the setChecked and setValue calls above would otherwise run handlers that
    // reach for widgets not yet created.
    tracerVerbinden();
}

void TfrmKennlinienAuswerten::tracerVerbinden()
{
    // A state set from code runs the handler as a click would.
    const auto beiHaken = [this](QRadioButton *r, void (TfrmKennlinienAuswerten::*h)()) {
        // A change of choice sends toggled twice, off for the old button and on for the new one;
        // only the second counts. Ticking a button that is already ticked sends nothing, so code
        // that depends on a handler's work has to call it itself.
        connect(r, &QRadioButton::toggled, this, [this, h](bool an) {
            if (an)
                (this->*h)();
        });
    };
    beiHaken(rbnUg1Var, &TfrmKennlinienAuswerten::rbnUg1VarClick);
    beiHaken(rbnUaVar, &TfrmKennlinienAuswerten::rbnUaVarClick);
    beiHaken(rbnUg2Var, &TfrmKennlinienAuswerten::rbnUg2VarClick);
    // Constant and stepped need no handler of their own: actMaxKurvenExecute reads the modes from
    // the buttons and lays out all five electrodes again.
    for (QRadioButton *r : {rbnUg1Konst, rbnUg1Steps, rbnUaKonst, rbnUaSteps, rbnUg2Konst, rbnUg2Steps, rbnUg3Konst,
                            rbnUg3Steps, rbnUhKonst, rbnUhSteps})
        beiHaken(r, &TfrmKennlinienAuswerten::actMaxKurvenExecute);
    beiHaken(rbnSystem1, &TfrmKennlinienAuswerten::rbnSystem1Click);
    beiHaken(rbnSystem2, &TfrmKennlinienAuswerten::rbnSystem2Click);
    beiHaken(rbnSystem3, &TfrmKennlinienAuswerten::rbnSystem3Click);
    for (QRadioButton *r : RadioGroup1->findChildren<QRadioButton *>())
        beiHaken(r, &TfrmKennlinienAuswerten::RadioGroup1Click);
    // The edit's text is the value that counts, so it is written first and then limited by the
    // handler. The handler sets the spin box back with its signals blocked, which keeps this from
    // running in a circle.
    connect(UpDown1Kurven, &QSpinBox::valueChanged, this, [this](int v) {
        edtAnzahlKurven->setText(QString::number(v));
        UpDown1KurvenClick();
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        edtVerzoegerung->setText(QString::number(v));
        UpDown1KurvenClick();
    });
    new VerlassenFilter(edtAnzahlKurven, [this] { edtAnzahlKurvenExit(); }, true);
    new VerlassenFilter(edtVerzoegerung, [this] { edtVerzoegerungExit(); }, true);
    for (QLineEdit *e : {edtUg1Bis, edtUaAb, edtUg2Ab})
        new VerlassenFilter(e, [this] { edtUg1BisExit(); }, true);
    // Both tables of handlers are in electrode order, matching sweepGrid, so that the loop below
    // can wire grid, exit handler, button and fill handler by one index.
    void (TfrmKennlinienAuswerten::*verlassen[kElektroden])() = {
        &TfrmKennlinienAuswerten::grdUg1Exit, &TfrmKennlinienAuswerten::grdUaExit, &TfrmKennlinienAuswerten::grdUg2Exit,
        &TfrmKennlinienAuswerten::grdUg3Exit, &TfrmKennlinienAuswerten::grdUhExit};
    void (TfrmKennlinienAuswerten::*fuellen[kElektroden])() = {
        &TfrmKennlinienAuswerten::btnUg1Click, &TfrmKennlinienAuswerten::btnUaClick, &TfrmKennlinienAuswerten::btnUg2Click,
        &TfrmKennlinienAuswerten::btnUg3Click, &TfrmKennlinienAuswerten::btnUhClick};
    for (int e = 0; e < kElektroden; ++e) {
        const auto h = verlassen[e];
        // For the grids Enter is left out, so values are normalised when the focus leaves the
        // grid. h is copied into the lambda because the loop variable is gone by the time it runs.
        new VerlassenFilter(sweepGrid(e), [this, h] { (this->*h)(); }, false);
        QPushButton *knopf[kElektroden] = {btnUg1, btnUa, btnUg2, btnUg3, btnUh};
        connect(knopf[e], &QPushButton::clicked, this, fuellen[e]);
    }
    connect(chkPentodeMinus, &QCheckBox::toggled, this, &TfrmKennlinienAuswerten::chkPentodeMinusClick);
    connect(chkSwapG1G3, &QCheckBox::toggled, this, &TfrmKennlinienAuswerten::chkSwapG1G3Click);
    connect(btnStart, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnStartClick);
    connect(btnSpeichereParameter, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnSpeichereParameterClick);
    connect(btnLadeParameter, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnLadeParameterClick);
    connect(btnResetParameter, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::CurveTraceParameterZuruecksetzenExecute);
}

// ---- Settings model ----------------------------------------------------------------------

int TfrmKennlinienAuswerten::tracerModus(int e) const
{
    // Ug3 and Uh have no variable mode, hence the null entries, which must be tested before use.
    // Stepped is asked next, and whatever remains counts as constant, even if no button of the
    // group were ticked.
    QRadioButton *var[kElektroden] = {rbnUg1Var, rbnUaVar, rbnUg2Var, nullptr, nullptr};
    QRadioButton *steps[kElektroden] = {rbnUg1Steps, rbnUaSteps, rbnUg2Steps, rbnUg3Steps, rbnUhSteps};
    if (var[e] && var[e]->isChecked())
        return KurvenTracer::Variabel;
    return steps[e]->isChecked() ? KurvenTracer::Schritte : KurvenTracer::Fest;
}

// The recording the tracer runs stops at its next wait on an operator's abort, a processor
// restart and a failed link, but takes the tester's over-current report for current
// limiting that ends one curve, and knows nothing of this window. While the tracer runs,
// its tick applies the shared stop rule: the reasons the recording does not end on by
// itself (the over-current report, the program's end, this window's close) become the
// operator's abort, and the log says why. The codes the recording acts on itself are left
// to it; its tick neither waits nor sends.
void TfrmKennlinienAuswerten::tracerWacheTakt()
{
    // Taken before pruefen, because the log entry further down is meant for the tick on which the
    // watch goes from running to stopped, and pruefen may change that state.
    const bool lief = m_tracerWache.laeuft();
    if (lief && Abbruchcode() < 0)
        return;
    // False means there is no reason to stop, which is the normal case on a tick.
    if (!m_tracerWache.pruefen())
        return;
    // Nothing to abort once the recording is over. A negative code that is already set is left for
    // the recording to act on, with the exception of kVersorgung, which is replaced by the
    // operator's abort below.
    if (ueberwachung().kennlinieLaeuft == 0 || (Abbruchcode() < 0 && Abbruchcode() != Abbruch::kVersorgung))
        return;
    // Three conditions keep the log to one entry: the watch was still running before this check,
    // it stopped through an error, and the reason has not been logged elsewhere.
    if (lief && m_tracerWache.durchFehler() && !m_tracerWache.grundGeloggt())
        if (MeldungsLog *log = meldungsLog()) {
            log->MeldungStilFehler();
            log->Meldung(m_tracerWache.grundText());
        }
    // This only sets the code; the recording sees it at its next wait and ends there, after which
    // btnStartClick restores the settings as after any other run.
    AbbruchSetzen(Abbruch::kBediener);
}

bool TfrmKennlinienAuswerten::tracerSperrt(const QString &aktion)
{
    // Outside a tracer run nothing is barred and nobody is asked. During one the answer of
    // KennlinienlaufSperrt decides, and callers must give up their action when it is true.
    if (!kurvensatz().tracer.laeuft)
        return false;
    return KennlinienlaufSperrt(aktion);
}

void TfrmKennlinienAuswerten::actMaxKurvenExecute()
{
    // The one place that brings the tab in line with the count, the current choice and the modes.
    // All handlers of these controls end here, so it has to be correct from any starting state and
    // may run several times for one click.
    const int wahl = gruppenIndex(RadioGroup1);
    const int n = AnzahlKurven(edtAnzahlKurven->text(), wahl);
    edtAnzahlKurven->setText(QString::number(n));
    kurvensatz().tracer.anzahlKurven = n;
    {
        // Lowering the maximum can itself change the value: a box at 15 drops to 10 when the
        // second current is chosen. Without the blocker that would signal and enter this function
        // again halfway through.
        const QSignalBlocker sperre(UpDown1Kurven);
        UpDown1Kurven->setMaximum(wahl == 1 ? 10 : 20);
        UpDown1Kurven->setValue(n);
    }
    edtUg1Bis->hide();
    QPushButton *knopf[kElektroden] = {btnUg1, btnUa, btnUg2, btnUg3, btnUh};
    // A stepped electrode gets one column per curve, any other a single column for its one value.
    // With five curves, Ua stepped and Ug1 variable, the Ua grid shows five cells and the Ug1 grid
    // one. Values hidden this way are kept by spaltenSetzen.
    for (int e = 0; e < kElektroden; ++e) {
        const bool schritte = tracerModus(e) == KurvenTracer::Schritte;
        spaltenSetzen(sweepGrid(e), schritte ? n : 1);
        schrittEdit(e)->setVisible(schritte);
        knopf[e]->setVisible(schritte);
    }
    // Hiding a start voltage also sets it to zero where nullSetzen is given. btnStartClick looks
    // at both start edits without asking whether they are visible, so a number left in a hidden
    // one would shift the sweep.
    const auto zeigen = [this](QLineEdit *edit, const char *label, bool sichtbar, bool nullSetzen) {
        edit->setVisible(sichtbar);
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(label)))
            l->setVisible(sichtbar);
        if (!sichtbar && nullSetzen)
            edit->setText(QStringLiteral("0"));
    };
    // The Ug1 end keeps its text while hidden: it is written into the tube data only when Ug1 is
    // variable, so an old value does no harm.
    zeigen(edtUg1Bis, "labUg1Bis", rbnUg1Var->isChecked(), false);
    zeigen(edtUaAb, "labUaAb", rbnUaVar->isChecked(), true);
    // When Ua and Ug2 vary together there is one common start voltage, taken from the Ua edit. The
    // Ug2 edit is therefore hidden and zeroed although Ug2 is variable.
    zeigen(edtUg2Ab, "labUg2Ab", rbnUg2Var->isChecked() && !rbnUaVar->isChecked(), true);
}

void TfrmKennlinienAuswerten::RadioGroup1Click() { actMaxKurvenExecute(); }
void TfrmKennlinienAuswerten::UpDown1KurvenClick() { actMaxKurvenExecute(); }
void TfrmKennlinienAuswerten::edtAnzahlKurvenExit() { actMaxKurvenExecute(); }

void TfrmKennlinienAuswerten::rbnUg1VarClick()
{
    // A sweep of Ug1 rules out one of Ua or Ug2, while those two may vary together. Ticking the
    // constant button runs its own handler; the call at the end is still needed for the case that
    // nothing had to be switched.
    if (rbnUaVar->isChecked())
        rbnUaKonst->setChecked(true);
    if (rbnUg2Var->isChecked())
        rbnUg2Konst->setChecked(true);
    actMaxKurvenExecute();
}

void TfrmKennlinienAuswerten::rbnUaVarClick()
{
    // The other half of the rule in rbnUg1VarClick. It does not touch the other anode-side
    // electrode, because Ua and Ug2 are allowed to be variable at the same time.
    if (rbnUg1Var->isChecked())
        rbnUg1Konst->setChecked(true);
    actMaxKurvenExecute();
}

void TfrmKennlinienAuswerten::rbnUg2VarClick() { rbnUaVarClick(); }

void TfrmKennlinienAuswerten::sweepNormalisieren(int e)
{
    // Focus also leaves the grids while the program is ending; the cells are left alone then.
    if (ProgrammEndet())
        return;
    GridWidget *g = sweepGrid(e);
    for (int c = 0; c < g->colCount(); ++c) {
        const QString alt = g->cell(c, 1);
        // The electrode is passed along, so the form of a value can depend on it. Only changed
        // texts are written back. btnStartClick repeats this for all electrodes, because cells
        // filled by code or by the "->" buttons have not passed through an exit handler.
        const QString neu = ZelleNormalisieren(e, alt);
        if (neu != alt)
            g->setCell(c, 1, neu);
    }
}

void TfrmKennlinienAuswerten::grdUg1Exit() { sweepNormalisieren(Ug1); }
void TfrmKennlinienAuswerten::grdUaExit() { sweepNormalisieren(Ua); }
void TfrmKennlinienAuswerten::grdUg2Exit() { sweepNormalisieren(Ug2); }
void TfrmKennlinienAuswerten::grdUg3Exit() { sweepNormalisieren(Ug3); }
void TfrmKennlinienAuswerten::grdUhExit() { sweepNormalisieren(Uh); }

// ---- Editing aids ------------------------------------------------------------------------

void TfrmKennlinienAuswerten::schrittFuellen(int e)
{
    qint32 n = 0;
    // A count that cannot be read is reported and nothing is filled.
    if (!EingabeNachInt(edtAnzahlKurven->text(), n)) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Anzahl Kurven/Steps"), edtAnzahlKurven->text(), true));
        return;
    }
    GridWidget *g = sweepGrid(e);
    const double d = TextNachDouble(schrittEdit(e)->text());
    // The first cell is the starting point and stays. Each further cell is the text of its left
    // neighbour plus the step: with 100 in the first cell, a step of 50 and five curves the others
    // become 150, 200, 250 and 300. The loop is bounded by both numbers, as the edit's text may
    // differ from the grid until its exit handler has run.
    for (int i = 1; i < n && i < g->colCount(); ++i)
        g->setCell(i, 1, ZahlAllgemein(TextNachDouble(g->cell(i - 1, 1)) + d));
}

void TfrmKennlinienAuswerten::btnUg1Click() { schrittFuellen(Ug1); }
void TfrmKennlinienAuswerten::btnUaClick() { schrittFuellen(Ua); }
void TfrmKennlinienAuswerten::btnUg2Click() { schrittFuellen(Ug2); }
void TfrmKennlinienAuswerten::btnUg3Click() { schrittFuellen(Ug3); }
void TfrmKennlinienAuswerten::btnUhClick() { schrittFuellen(Uh); }

void TfrmKennlinienAuswerten::spalteZeigen(int e, bool letzte)
{
    GridWidget *g = sweepGrid(e);
    // The last step is the count minus one, limited to the columns the grid has, so a grid with a
    // single constant value stays on column 0. The clamp needs a grid with at least one column.
    const int spalte = letzte ? std::clamp(kurvensatz().tracer.anzahlKurven - 1, 0, g->colCount() - 1) : 0;
    g->setCurrentCell(1, spalte);
    // A cell that was never written has no item to scroll to. The heading cell of the same column
    // is used then, which spaltenSetzen fills for each column.
    g->scrollToItem(g->item(1, spalte) ? g->item(1, spalte) : g->item(0, spalte));
}

void TfrmKennlinienAuswerten::btnUg1ColDownClick() { spalteZeigen(Ug1, false); }
void TfrmKennlinienAuswerten::btnUg1ColUpClick() { spalteZeigen(Ug1, true); }

void TfrmKennlinienAuswerten::edtVerzoegerungExit()
{
    // The limited value goes back into the edit and the spin box. With the box's signals blocked
    // it does not write the text a second time.
    const int v = Verzoegerung(edtVerzoegerung->text());
    edtVerzoegerung->setText(QString::number(v));
    const QSignalBlocker sperre(UpDown1);
    UpDown1->setValue(v);
}

void TfrmKennlinienAuswerten::edtUg1BisExit()
{
    // The end voltage is judged against the start voltage, which is the first cell of the Ug1
    // grid, so that cell has to be filled in before the end.
    edtUg1Bis->setText(Ug1Ende(edtUg1Bis->text(), TextNachDouble(grdUg1->cell(0, 1))));
}

void TfrmKennlinienAuswerten::tracerHauptfensterZeigen()
{
    // Without a main window there is nothing to relabel, and ticking the boxes still works.
    if (PruefUmgebung *u = hauptUmgebung())
        u->instrumenteBezeichnen();
}

// The flag in the switching state is what the rest of the program reads; the box, captions and
// cells here only follow it. The meters are relabelled after the flag has changed.
void TfrmKennlinienAuswerten::chkPentodeMinusClick()
{
    if (chkPentodeMinus->isChecked()) {
        grpUg3->setTitle(QStringLiteral("Ug3(-)"));
        schaltung().pentodeMinus = 1;
        chkSwapG1G3->show();
    } else {
        schaltung().pentodeMinus = 0;
        chkSwapG1G3->hide();
        // Unticking the exchange runs its handler, which puts the saved captions back. It
        // therefore has to come before the captions are set below, or it would overwrite them.
        chkSwapG1G3->setChecked(false);
        grpUg1->setTitle(QStringLiteral("Ug1(-)"));
        grpUg3->setTitle(QStringLiteral("U(-)"));
        grdUg3->setCell(0, 1, QStringLiteral("0"));
        // If constant was already ticked this sends no signal, so the layout is brought up to date
        // by the direct call that follows.
        rbnUg3Konst->setChecked(true);
        actMaxKurvenExecute();
    }
    tracerHauptfensterZeigen();
}

// The captions are saved and then crossed: "Ug1(-)" ends up over the Ug3 grid and the other way
// round, while the grids and their values stay in place. Ticking must come before unticking, as
// the second branch relies on the saved captions. btnStartClick reads the flag to exchange the
// tube's typical values too.
void TfrmKennlinienAuswerten::chkSwapG1G3Click()
{
    if (chkSwapG1G3->isChecked()) {
        gespeicherterTitelUg1 = grpUg1->title();
        gespeicherterTitelUg3 = grpUg3->title();
        grpUg1->setTitle(gespeicherterTitelUg3);
        grpUg3->setTitle(gespeicherterTitelUg1);
        schaltung().tauscheG1G3 = 1;
    } else {
        grpUg1->setTitle(gespeicherterTitelUg1);
        grpUg3->setTitle(gespeicherterTitelUg3);
        schaltung().tauscheG1G3 = 0;
    }
    tracerHauptfensterZeigen();
}

// ---- Column-0 fill, system buttons, reset ------------------------------------------------

void TfrmKennlinienAuswerten::actSpalte0FuellenExecute()
{
    PruefUmgebung *u = hauptUmgebung();
    // Values that were read ahead can be shown without a main window; otherwise it is needed as
    // their source.
    if (!u && !m_spalte0Wartet)
        return;
    // Both boxes are cleared before anything is shown. Their handlers write captions, and the
    // Pentode one also the first Ug3 cell, which would spoil the values filled in afterwards.
    chkSwapG1G3->setChecked(false);
    chkPentodeMinus->setChecked(false);
    if (m_spalte0Wartet)
        spalte0Zeigen(*m_spalte0Wartet);
    else
        spalte0Zeigen(spalte0Lesen(*u, rbnSystem3->isChecked() ? 3 : rbnSystem2->isChecked() ? 2 : 1));
}

TfrmKennlinienAuswerten::Spalte0 TfrmKennlinienAuswerten::spalte0Lesen(PruefUmgebung &u, int s)
{
    // More than a read: it also changes the loaded tube's state, namely the current system, its
    // kind and the row found for it. tracerZuruecksetzen calls it for exactly that. In the tube
    // data the system is the column and the second index the row.
    RoehrenDaten &r = roehre();
    r.aktuellesSystem = s;
    const StringGrid &d = messmodell().roehrenDaten();
    Spalte0 w;
    w.ug1 = d.cell(s, 24);
    w.ua = d.cell(s, 23);
    w.ug2 = d.cell(s, 25);
    w.ug3 = d.cell(s, 26);
    // The nominal heater voltage as labHeizungVo shows it; while a tube loads, the label
    // takes the loader's text only after this fill, so that text is read.
    const RoehrenLogik *logik = u.roehrenLogik();
    const QString nenn = logik && logik->panel.geladen ? logik->panel.heizungVo : u.anzeigeText(QStringLiteral("labHeizungVo"));
    // Reading the text as a number and writing it again leaves the plain number without the rest
    // of the label.
    w.uh = ZahlAllgemein(TextNachDouble(nenn));
    r.systemart = d.cell(s, 1);
    // The order counts: the kind is stored in the tube state before the search, and the kind and
    // the row are picked up from there only after it.
    RowInGridSuchen();
    w.systemart = r.systemart;
    // Without pin rail data the captions keep the default values of the structure.
    if (logik && logik->t.pinSchiene)
        w.b = BeschriftungenAusSchienen(*logik->t.pinSchiene, r.systemartZeile);
    return w;
}

void TfrmKennlinienAuswerten::spalte0Zeigen(const Spalte0 &w)
{
    // Only the first column comes from the tube. Further steps stay as the user typed them, even
    // after a change of system.
    grdUg1->setCell(0, 1, w.ug1);
    grdUa->setCell(0, 1, w.ua);
    grdUg2->setCell(0, 1, w.ug2);
    grdUg3->setCell(0, 1, w.ug3);
    grdUh->setCell(0, 1, w.uh);
    grpUg1->setTitle(w.b.ug1);
    grpUa->setTitle(w.b.ua);
    grpUg2->setTitle(w.b.ug2);
    grpUg3->setTitle(w.b.ug3);
    // The box's text is replaced only when the box is going to be shown.
    if (w.b.tauschZeigen)
        chkSwapG1G3->setText(w.b.tauschText);
    chkSwapG1G3->setVisible(w.b.tauschZeigen);
    chkPentodeMinus->setVisible(w.systemart == QLatin1String("Pentode"));
}

// Reached through toggled, so the button is already ticked when the run's lock is asked. A refusal
// has to take the tick back, an acceptance records it as the new choice.
void TfrmKennlinienAuswerten::systemKlick(int system)
{
    QRadioButton *knopf[3] = {rbnSystem1, rbnSystem2, rbnSystem3};
    if (tracerSperrt(QStringLiteral("System ") + QString::number(system))) {
        // The run has written this system's column: the choice stays.
        for (QRadioButton *k : knopf) {
            // Ticking the earlier button would run systemKlick again and ask the lock once more,
            // so its signal is blocked. The button it replaces goes off by itself, and going off
            // runs no handler.
            const QSignalBlocker sperre(k);
            k->setChecked(k == m_systemVorher);
        }
        return;
    }
    // Stored before the fill, so from now on this is the choice a refused click returns to.
    m_systemVorher = knopf[system - 1];
    actSpalte0FuellenExecute();
}

void TfrmKennlinienAuswerten::rbnSystem1Click() { systemKlick(1); }
void TfrmKennlinienAuswerten::rbnSystem2Click() { systemKlick(2); }
void TfrmKennlinienAuswerten::rbnSystem3Click() { systemKlick(3); }

// Sets the tab to its basic state: Ug1 variable, Ua stepped, the rest constant. It must not run
// during a recording, since btnStartClick still reads the modes and cells when the recording is
// over.
void TfrmKennlinienAuswerten::CurveTraceParameterZuruecksetzenExecute()
{
    if (tracerSperrt(QStringLiteral("Reset Parameter")))
        return;
    rbnSystem1->setChecked(true);
    gruppenIndexSetzen(RadioGroup1, 0);
    edtAnzahlKurven->setText(QStringLiteral("5"));
    edtVerzoegerung->setText(QStringLiteral("2"));
    rbnUg1Var->setChecked(true);
    rbnUaSteps->setChecked(true);
    rbnUg2Konst->setChecked(true);
    rbnUg3Konst->setChecked(true);
    rbnUhKonst->setChecked(true);
    // The column counts fit the modes ticked above: Ua is the stepped electrode and gets as many
    // columns as there are curves, the others one.
    const int spalten[kElektroden] = {1, 5, 1, 1, 1};
    for (int e = 0; e < kElektroden; ++e) {
        schrittEdit(e)->setText(QStringLiteral("0"));
        sweepGrid(e)->setProperty("zellen", QStringList());
        spaltenSetzen(sweepGrid(e), spalten[e]);
        for (int c = 0; c < spalten[e]; ++c)
            sweepGrid(e)->setCell(c, 1, QString());
    }
    edtUg1Bis->setText(QStringLiteral("0"));
    edtUaAb->setText(QStringLiteral("0"));
    edtUg2Ab->setText(QStringLiteral("0"));
    chkPentodeMinus->setChecked(false);
    chkSwapG1G3->setChecked(false);
    // Called directly because System 1 may have been ticked already, in which case no handler has
    // filled the first column. It comes last, after the cells were emptied.
    actSpalte0FuellenExecute();
}

// ---- Parameter file ----------------------------------------------------------------------

CtpParameter TfrmKennlinienAuswerten::ctpAusFenster() const
{
    // Takes the settings as shown, without checking them. Captions are included, so a file saved
    // with the exchange on holds them crossed; ctpAnwenden allows for that.
    CtpParameter p;
    QRadioButton *system[3] = {rbnSystem1, rbnSystem2, rbnSystem3};
    for (int i = 0; i < 3; ++i)
        p.system[i] = system[i]->isChecked() ? 1 : 0;
    p.stromWahl = gruppenIndex(RadioGroup1);
    p.anzahl = edtAnzahlKurven->text();
    p.verzoegerung = edtVerzoegerung->text();
    QRadioButton *modi[kElektroden][3] = {{rbnUg1Var, rbnUg1Konst, rbnUg1Steps},
                                          {rbnUaVar, rbnUaKonst, rbnUaSteps},
                                          {rbnUg2Var, rbnUg2Konst, rbnUg2Steps},
                                          {nullptr, rbnUg3Konst, rbnUg3Steps},
                                          {nullptr, rbnUhKonst, rbnUhSteps}};
    for (int e = 0; e < kElektroden; ++e) {
        CtpElektrode &el = p.e[e];
        el.titel = gruppe(e)->title();
        // Modes an electrode does not have are stored as 0, so all five share the same three
        // fields.
        for (int m = 0; m < 3; ++m)
            el.modus[m] = modi[e][m] && modi[e][m]->isChecked() ? 1 : 0;
        el.schritt = schrittEdit(e)->text();
        const GridWidget *g = sweepGrid(e);
        el.spalten = g->colCount();
        for (int c = 0; c < g->colCount(); ++c)
            el.werte.append(g->cell(c, 1));
        // Marks the cells as present. ctpAnwenden leaves a grid alone when this is not set.
        el.gelesen = true;
    }
    p.pentodeMinus = chkPentodeMinus->isChecked() ? 1 : 0;
    p.tausch = chkSwapG1G3->isChecked() ? 1 : 0;
    p.uaAb = edtUaAb->text();
    p.ug2Ab = edtUg2Ab->text();
    return p;
}

void TfrmKennlinienAuswerten::ctpAnwenden(const CtpParameter &p)
{
    // The controls in file order; a newly ticked button runs its handler as a click would,
    // so the later values overwrite what those handlers filled in.
    QRadioButton *system[3] = {rbnSystem1, rbnSystem2, rbnSystem3};
    // The system goes first because its handler fills the first column, sets the captions and
    // clears both boxes. Done later, it would wipe out what the file supplies.
    for (int i = 0; i < 3; ++i)
        if (p.system[i] != 0)
            system[i]->setChecked(true);
    // Any other number leaves the present choice as it is.
    if (p.stromWahl == 0 || p.stromWahl == 1)
        gruppenIndexSetzen(RadioGroup1, p.stromWahl);
    // Set before the modes, because their handlers size the grids by this text.
    edtAnzahlKurven->setText(p.anzahl);
    edtVerzoegerung->setText(p.verzoegerung);
    QRadioButton *modi[kElektroden][3] = {{rbnUg1Var, rbnUg1Konst, rbnUg1Steps},
                                          {rbnUaVar, rbnUaKonst, rbnUaSteps},
                                          {rbnUg2Var, rbnUg2Konst, rbnUg2Steps},
                                          {nullptr, rbnUg3Konst, rbnUg3Steps},
                                          {nullptr, rbnUhKonst, rbnUhSteps}};
    // Within an electrode the mode comes before the cells, since its handler resizes the grid. The
    // handlers also resize the grids of electrodes already done; cells hidden by that are kept by
    // spaltenSetzen.
    for (int e = 0; e < kElektroden; ++e) {
        const CtpElektrode &el = p.e[e];
        gruppe(e)->setTitle(el.titel);
        for (int m = 0; m < 3; ++m)
            if (modi[e][m] && el.modus[m] != 0)
                modi[e][m]->setChecked(true);
        schrittEdit(e)->setText(el.schritt);
        if (!el.gelesen)
            continue;
        GridWidget *g = sweepGrid(e);
        // Exactly the stored column count; the grid record may only add columns.
        g->setProperty("zellen", QStringList());
        spaltenSetzen(g, el.spalten);
        // More values than the stored count widen the grid: a count of 3 with 5 values gives 5
        // columns. With fewer values than columns the remaining cells are not written.
        if (el.werte.size() > el.spalten)
            spaltenSetzen(g, static_cast<int>(el.werte.size()));
        for (int c = 0; c < el.werte.size(); ++c)
            g->setCell(c, 1, el.werte.at(c));
    }
    chkPentodeMinus->setChecked(p.pentodeMinus != 0);
    // Remembers whether the next line really changes the box, because only then does its handler
    // exchange the captions.
    const bool tauschVorher = chkSwapG1G3->isChecked();
    chkSwapG1G3->setChecked(p.tausch != 0);
    if (p.tausch != 0 && !tauschVorher && p.werte >= 41) {
        // The file holds the captions as the exchange shows them: exchanging them once
        // more would label each grid with the other's electrode.
        grpUg1->setTitle(p.e[Ug1].titel);
        grpUg3->setTitle(p.e[Ug3].titel);
        // The saved captions are filled crosswise, so that unticking shows the plain ones. If the
        // file has "Ug3(-)" over the Ug1 grid and "Ug1(-)" over the Ug3 grid, "Ug1(-)" is saved
        // for the Ug1 group.
        gespeicherterTitelUg1 = p.e[Ug3].titel;
        gespeicherterTitelUg3 = p.e[Ug1].titel;
    }
    // The start voltages come last, since actMaxKurvenExecute, run by the handlers above, sets
    // hidden ones to zero.
    edtUaAb->setText(p.uaAb);
    edtUg2Ab->setText(p.ug2Ab);
}

void TfrmKennlinienAuswerten::CurveTraceParameterSpeichernExecute()
{
    const CtpParameter p = ctpAusFenster();
    // Success ends the function here. On failure the text is logged and the program holds for two
    // seconds; the caller gets no result in either case.
    if (TagDateiSchreiben(tracerDatei, [&p](QIODevice &d) { CtpSchreiben(p, d); }))
        return;
    if (MeldungsLog *log = meldungsLog()) {
        log->MeldungStilFehler();
        log->Meldung(SpeicherFehlerText(tracerDatei));
    }
    WartenMs(2000);
}

bool TfrmKennlinienAuswerten::CurveTraceParameterLadenExecute()
{
    QFile f(tracerDatei);
    // A file that cannot be opened gives false without a log entry, whereas one that cannot be
    // read properly is logged below.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    CtpParameter p;
    QString fehler;
    // The whole file is read into p before any control is touched, so a file with an error leaves
    // the tab as it was.
    const bool ok = CtpLesen(f, p, fehler);
    f.close();
    if (!ok) {
        if (MeldungsLog *log = meldungsLog()) {
            log->MeldungStilFehler();
            log->Meldung(QStringLiteral("Datei '") + tracerDatei + QStringLiteral("' nicht geladen: ") + fehler);
        }
        return false;
    }
    ctpAnwenden(p);
    return true;
}

namespace {
const QString kCtpFilter = QStringLiteral("curve trace parameter  .ctp (*.ctp)");
} // namespace

void TfrmKennlinienAuswerten::btnSpeichereParameterClick()
{
    const QString name = Prompt::aktuell().dateiSpeichern(QStringLiteral("speichere Parameter"),
                                                          bibliothek().globaleDatenOrdner + QStringLiteral("*.ctp"), kCtpFilter);
    // An empty name means the dialog was cancelled; the file name used so far then stays. The call
    // at the end runs in both cases.
    if (!name.isEmpty()) {
        tracerDatei = name;
        CurveTraceParameterSpeichernExecute();
    }
    programmordnerZurueck();
}

void TfrmKennlinienAuswerten::btnLadeParameterClick()
{
    // Loading is barred during a run because it would change the modes and cells that
    // btnStartClick reads again after the recording. Saving only reads them and needs no such
    // check.
    if (tracerSperrt(QStringLiteral("lade Parameter")))
        return;
    const QString name = Prompt::aktuell().dateiOeffnen(QStringLiteral("lade Parameter"),
                                                        bibliothek().globaleDatenOrdner + QStringLiteral("*.ctp"), kCtpFilter);
    if (!name.isEmpty()) {
        tracerDatei = name;
        CurveTraceParameterLadenExecute();
    }
    programmordnerZurueck();
}

bool TfrmKennlinienAuswerten::tracerDateiLaden(const QString &pfad)
{
    // The controls have to exist before the page is looked up and the settings are applied.
    FensterBereit(this);
    QWidget *seite = findChild<QWidget *>(QStringLiteral("tabCurveTrace"));
    const bool warSichtbar = isVisible();
    // A hidden window is shown on the tab for the time of loading, and its pending events are
    // handled first. Afterwards it goes back to its first page and is closed; a window that was
    // open before stays open and keeps its page.
    if (!warSichtbar) {
        show();
        if (seite)
            PageControl1->setCurrentWidget(seite);
        QCoreApplication::processEvents();
    }
    tracerDatei = pfad;
    const bool ok = CurveTraceParameterLadenExecute();
    if (!warSichtbar) {
        PageControl1->setCurrentIndex(0);
        close();
    }
    return ok;
}

void TfrmKennlinienAuswerten::tracerZuruecksetzen()
{
    if (!FensterAufgebaut(this)) {
        // A tube loaded before the window was built (the start-up's last tube): the reset
        // and its two fills of system 1 wait for the build, but what the fills change of
        // the loaded tube's state changes now, and they show the values read now.
        PruefUmgebung *u = hauptUmgebung();
        // With no main window there are no tube values to read, and no reset is left waiting
        // either.
        if (!u)
            return;
        // The result is dropped; this call is made for what it changes in the tube's state. The
        // second one supplies the values to show.
        spalte0Lesen(*u, 1);
        m_spalte0Wartet = spalte0Lesen(*u, 1);
        // Several tubes may be loaded before the window is built. Each renews the waiting values,
        // but only one reset is queued, and it shows the latest of them.
        if (!m_tracerResetWartet) {
            m_tracerResetWartet = true;
            NachAufbau(this, [this] {
                CurveTraceParameterZuruecksetzenExecute();
                actSpalte0FuellenExecute();
                // The waiting values may be dropped only after both fills, because
                // actSpalte0FuellenExecute prefers them to reading the tube again, and the reset
                // calls it too.
                m_spalte0Wartet.reset();
                m_tracerResetWartet = false;
            });
        }
        return;
    }
    CurveTraceParameterZuruecksetzenExecute();
    actSpalte0FuellenExecute();
}

// ---- The run -----------------------------------------------------------------------------

void TfrmKennlinienAuswerten::btnStartClick()
{
    // One run at a time: a second "Start" while the tracer runs (its recording waits keep
    // the window alive) would record inside the first.
    if (tracerSperrt(QStringLiteral("Start")))
        return;
    // Without a main window the function leaves before the running flag is set, so nothing has to
    // be undone.
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    Kurvensatz &ks = kurvensatz();
    KurvenTracer &t = ks.tracer;
    RoehrenDaten &r = roehre();
    StringGrid &daten = messmodell().roehrenDaten();
    // From here tracerSperrt refuses system changes, loading, reset and another start. Only
    // leerlauf clears the flag, so every way out below has to call it.
    t.laeuft = true;
    // The system of the tab's buttons (the tube loader leaves the current system past 3).
    const int s = rbnSystem3->isChecked() ? 3 : rbnSystem2->isChecked() ? 2 : 1;
    r.aktuellesSystem = s;

    // 1.-3.
    for (int e = 0; e < kElektroden; ++e)
        sweepNormalisieren(e);
    // The typical Ug1 and Ug3 values are read before the exchange. leerlauf writes these originals
    // back in any case; without an exchange that changes nothing.
    const QString typUg1 = daten.cell(s, 24), typUg3 = daten.cell(s, 26);
    const bool tausch = schaltung().tauscheG1G3 == 1;
    if (tausch) {
        daten.setCell(s, 24, typUg3);
        daten.setCell(s, 26, typUg1);
    }
    // Unticking this box would change the switching flag and the Ug3 cell in the middle of a run.
    chkPentodeMinus->setEnabled(false);
    labAktuellerStep->setText(QStringLiteral("0"));
    labAktuellerStep->show();
    // The common end of a refused start and a finished run. It undoes only what was changed up to
    // here; settings changed later are put back at the end of the function.
    const auto leerlauf = [&] {
        daten.setCell(s, 24, typUg1);
        daten.setCell(s, 26, typUg3);
        labAktuellerStep->hide();
        chkPentodeMinus->setEnabled(true);
        t.laeuft = false;
    };

    // 4.-5.
    if (chkGrafikVorherLoeschen->isChecked())
        btnLoeschenClick();
    // The recorded data is cleared regardless of the box above, which concerns only the chart.
    u->kennliniendatenLoeschen();
    // The nominal heater voltage must be taken now, because the sweep writes its own value into
    // the same field further down.
    const double uhNenn = r.uh;
    // The main window's curve choice, systems and regulation, put back after the run.
    const PruefUmgebung::KennlinienWahl wahlVorher = u->kennlinienWahl();
    bool systemVorher[3] = {};
    for (int i = 0; i < 3; ++i)
        systemVorher[i] = messmodell().systemGewaehlt(i + 1);
    const bool stromregelung = u->stromregelung();
    // The tube data rows of this system that the two kinds of sweep write: the first four and 50
    // for a Ug1 sweep, the others for a Ua or Ug2 sweep. All are saved together, so the restore
    // need not know which kind ran. A further row written below has to be added here.
    const int zeilen[] = {39, 38, 40, 41, 50, 51, 53, 52, 54, 55};
    QStringList zeilenVorher;
    for (int z : zeilen)
        zeilenVorher.append(daten.cell(s, z));

    // 6.-12.
    Pruefdaten p;
    p.systemart = daten.cell(s, 1);
    // Three entries are enough, as Ug3 and Uh cannot be variable.
    for (int e = 0; e < 3; ++e)
        p.variabel[e] = tracerModus(e) == KurvenTracer::Variabel;
    for (int e = 0; e < kElektroden; ++e) {
        // The cells are copied, and the same copies go to the recording later on, so it works with
        // the values that were checked.
        for (int c = 0; c < sweepGrid(e)->colCount(); ++c)
            p.zellen[e].append(sweepGrid(e)->cell(c, 1));
        p.titel[e] = gruppe(e)->title();
    }
    const GeraeteEinstellungen &g = geraet();
    p.uhNenn = uhNenn;
    // Both must hold: the device is set to AC heating, and the tube's kind of heating starts with
    // "~".
    p.acSimulation = g.wechselstromheizung == 1 && r.heizart.startsWith(QLatin1Char('~'));
    p.acOffset = TextNachDouble(daten.cell(s, 65));
    p.anodenkarteVersion = g.karteVersionA;
    p.maxG1 = g.bereichG1.umaxHi;
    // The anode limit is the upper range's maximum plus the increase present on the device.
    p.maxA = g.bereichA.umaxHi + g.aErhoehungVorhanden;
    p.maxG2 = g.bereichG2.umaxHi;
    p.maxG3 = g.bereichG3.umaxHi;
    p.maxH = g.bereichH.umaxHi;
    // An empty text means the start is accepted; anything else is the message for the user. The
    // main window's choices, regulation and systems are still unchanged here, which is why
    // leerlauf is enough on refusal.
    const QString abgelehnt = StartPruefen(p);
    if (!abgelehnt.isEmpty()) {
        Prompt::zeigen(abgelehnt);
        leerlauf();
        return;
    }

    // 13.
    PruefUmgebung::KennlinienWahl wahl = wahlVorher;
    // The choice starts as a copy of the user's and only the fields needed are changed. The same
    // variable is used again below, so this setting stays in force when the kind of sweep is
    // added.
    wahl.nurEine = true;
    u->kennlinienWahlSetzen(wahl);
    u->regelungWaehlen(false);
    // Leaves only the tab's system ticked, so the recording covers no other.
    for (int i = 1; i <= 3; ++i)
        u->systemAnhaken(i, i == s);

    // 14.-16.
    const auto c0 = [this](int e) { return sweepGrid(e)->cell(0, 1); };
    QString art;
    // Ug1 sweep: the first cell of each grid goes into the row of its electrode, and the end
    // voltage into row 50. With the grids exchanged, the heading names Ug3 as the swept one.
    if (tracerModus(Ug1) == KurvenTracer::Variabel) {
        art = chkSwapG1G3->isChecked() ? QStringLiteral("f(Ug3)") : QStringLiteral("f(Ug1)");
        wahl.eingang = true;
        wahl.ausgang = false;
        u->kennlinienWahlSetzen(wahl);
        daten.setCell(s, 39, c0(Ug1));
        daten.setCell(s, 38, c0(Ua));
        daten.setCell(s, 40, c0(Ug2));
        daten.setCell(s, 41, c0(Ug3));
        daten.setCell(s, 50, edtUg1Bis->text());
        r.uh = TextNachDouble(c0(Uh));
    }
    const bool uaVar = tracerModus(Ua) == KurvenTracer::Variabel, ug2Var = tracerModus(Ug2) == KurvenTracer::Variabel;
    // Ua or Ug2 sweep, alone or together. Both variable gives "f(Ua & Ug2)" for the heading and
    // "UA+UG2/IA" in the tube data. The modes cannot lead into this block and the one above in the
    // same run, because the mode handlers exclude that.
    if (uaVar || ug2Var) {
        wahl.eingang = false;
        wahl.ausgang = true;
        u->kennlinienWahlSetzen(wahl);
        art = uaVar && ug2Var ? QStringLiteral("f(Ua & Ug2)") : uaVar ? QStringLiteral("f(Ua)") : QStringLiteral("f(Ug2)");
        daten.setCell(s, 51, uaVar && ug2Var ? QStringLiteral("UA+UG2/IA") : uaVar ? QStringLiteral("UA/IA") : QStringLiteral("UG2/IA"));
        daten.setCell(s, 53, c0(Ug1));
        daten.setCell(s, 52, c0(Ua));
        daten.setCell(s, 54, c0(Ug2));
        daten.setCell(s, 55, c0(Ug3));
        // Zero unless an edge is given. If both edits held a positive number, the one for Ug2
        // would count; actMaxKurvenExecute avoids this by zeroing hidden edits. A Ua sweep from 20
        // thus finds 20 and 0 and starts at 20.
        t.startspannung = 0.0;
        if (TextNachDouble(edtUaAb->text()) > 0.0)
            t.startspannung = TextNachDouble(edtUaAb->text());
        if (TextNachDouble(edtUg2Ab->text()) > 0.0)
            t.startspannung = TextNachDouble(edtUg2Ab->text());
        r.uh = TextNachDouble(c0(Uh));
    }
    t.verzoegerung = ganzzahl(edtVerzoegerung->text());

    // 17. What the recording reads of the tab, then the recording itself.
    t.system = s;
    t.stromWahl = gruppenIndex(RadioGroup1);
    // Modes and values are handed over as copies, so the recording need not reach into the tab's
    // controls.
    for (int e = 0; e < kElektroden; ++e) {
        t.modus[e] = static_cast<KurvenTracer::Modus>(tracerModus(e));
        t.schrittWerte[e] = p.zellen[e];
    }
    t.fokussieren = [this] {
        raise();
        activateWindow();
    };
    // Called by the recording for each finished step. Automatic captions are off while the curve
    // is added and on again afterwards, also when adding fails. An existing picker window is
    // refreshed first, because the curve is added through it.
    t.uebergeben = [this](const QString &kurvenArt, int system, const QString &strom, int ziel, const QString &name) {
        modell.automatischeBeschriftung = 0;
        if (TfrmKennlinienauswahl *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
            picker->FormActivate();
        // The tracer records curve number 1 of each step.
        const bool ok = ueberPickerHinzufuegen(kurvenArt, system, 1, strom, ziel, name);
        modell.automatischeBeschriftung = 1;
        return ok;
    };
    t.schrittZeigen = [this](const QString &text) { labAktuellerStep->setText(text); };
    // The step counter and the flag are set last, when everything the recording reads is in place.
    t.schritt = 0;
    t.aktiv = 1;
    // The watch begins before its tick is started, and the tick is stopped before the watch ends,
    // so no tick finds a watch that is not set up.
    m_tracerWache.beginnen("TfrmKennlinienAuswerten");
    tmrTracerWache->start();
    // Returns only when the recording has ended, normally or by an abort. The watch's ticks arrive
    // meanwhile because the recording handles events while it waits.
    u->kennlinienAufnehmen();
    tmrTracerWache->stop();
    m_tracerWache.beenden(Laufwache::Grund::Fertig);
    t.aktiv = 0;

    // 18.-19.
    raise();
    activateWindow();
    // The heading is made of the tube's text and the kind of sweep, for example with " f(Ug1)" at
    // its end.
    edtUeberschrift->setText(UeberschriftAusRoehre() + QLatin1Char(' ') + art);
    const bool tauschAn = chkSwapG1G3->isChecked();
    const auto zeile = [this](const QString &text) { memBemerkungAuswertung->appendPlainText(text); };
    // The notes for constant voltages use fixed names, so the exchange has to be considered here:
    // the Ug1 grid then holds the voltage noted as Ug3. The lines for variable and stepped
    // electrodes use the group's caption, which is already exchanged.
    if (tracerModus(Ug1) == KurvenTracer::Fest)
        zeile((tauschAn ? QStringLiteral("Ug3(-)=const[V]: ") : QStringLiteral("Ug1(-)=const[V]: ")) + c0(Ug1));
    if (tracerModus(Ua) == KurvenTracer::Fest)
        zeile(QStringLiteral("Ua(+)=const[V]: ") + c0(Ua));
    if (tracerModus(Ug2) == KurvenTracer::Fest)
        zeile(QStringLiteral("Ug2(+)=const[V]: ") + c0(Ug2));
    if (tracerModus(Ug3) == KurvenTracer::Fest)
        zeile((tauschAn ? QStringLiteral("Ug1(-)=const[V]: ") : QStringLiteral("Ug3(-)=const[V]: ")) + c0(Ug3));
    if (tracerModus(Uh) == KurvenTracer::Fest)
        zeile(QStringLiteral("Uh(+)=const[V]: ") + c0(Uh));
    if (tracerModus(Ug1) == KurvenTracer::Variabel)
        zeile(grpUg1->title() + QStringLiteral("=var[V]: ") + c0(Ug1) + QStringLiteral("...0"));
    if (uaVar)
        zeile(grpUa->title() + QStringLiteral("=var[V]: 0...") + c0(Ua));
    if (ug2Var)
        zeile(grpUg2->title() + QStringLiteral("=var[V]: 0...") + c0(Ug2));
    for (int e = 0; e < kElektroden; ++e)
        if (tracerModus(e) == KurvenTracer::Schritte)
            zeile(gruppe(e)->title() + QLatin1Char('=') + Meldungstext(814));

    // 20.-21. Everything the run changed in the main window back.
    r.uh = uhNenn;
    // Restores the choice saved before the run, not the changed copy in wahl.
    u->kennlinienWahlSetzen(wahlVorher);
    for (int i = 0; i < 3; ++i)
        u->systemAnhaken(i + 1, systemVorher[i]);
    u->regelungWaehlen(stromregelung);
    // Row numbers and saved texts belong together by index, so both lists must keep the same
    // order. Rows 24 and 26 are not among them; leerlauf puts those back.
    for (int i = 0; i < zeilenVorher.size(); ++i)
        daten.setCell(s, zeilen[i], zeilenVorher.at(i));
    // The callbacks refer to this window, while the structure holding them outlives the run, so
    // they are removed before anything could call them later.
    t.fokussieren = nullptr;
    t.uebergeben = nullptr;
    t.schrittZeigen = nullptr;
    // Called only after all settings are back, because it clears the running flag and with it
    // allows the next start. The meters are relabelled after that, from the restored state.
    leerlauf();
    u->instrumenteBezeichnen();
}
