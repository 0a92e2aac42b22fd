/*
 * Builds the tester's main window and links it to the shared measurement model, the message log
 * and the core. The constructor registers the window, builds the controls, hands the core getters
 * that find the window again at each call, and ends with FormCreate, which sets titles and scales
 * to the screen. Tables and memos show the model's data, and operator input goes back to it
 * through signals. Command buttons follow one pattern: lock the listed controls, run a modal
 * window or program, release them. A stop is passed to running loops as an abort code, not as a
 * direct call.
 */
#include "tester/main/TfrmHaupt.h"
#include "tester/core/laufabbruch.h"

#include "common/fensterposition.h"
#include "common/fensteraufbau.h"

#include "common/TfrmUebersetzung.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/uebergabe.h"
#include "common/warten.h"
#include "platform/einzelinstanz.h"
#include "platform/gridwidget.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/roehrenmodell.h"
#include "platform/pfade.h"
#include "platform/schliessanfrage.h"
#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/shell.h"
#include "platform/ton.h"
#include "tester/core/protokoll.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/curves/chartschriften.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/version.h"
#include "common/zustand.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/fensterliste.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/messmodell.h"
#include "tester/main/roehrendbanbindung.h"
#include "tester/core/schaltzustand.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QHeaderView>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// Handing out a reference lets the constructor set the pointer and the destructor clear it. The
// hooks that outlive the window test it for null before use.
QPointer<TfrmHaupt> &hauptfenster()
{
    static QPointer<TfrmHaupt> f;
    return f;
}

// The eight instruments: name, caption, design maximum.
struct InstrumentEntwurf {
    const char *name;
    const char *caption;
    double maximum;
};
// The order is the layout: entry i goes to row i / 4, column i % 4, so index 5,
// "vrmSchirmgitterstrom", lands in row 1, column 1. The loop in aufbauen runs to a fixed 8, so a
// changed number of entries needs a changed loop. The names are also used for lookups with
// findChild.
constexpr InstrumentEntwurf kInstrumente[] = {
    {"vrmHeizspannung", "Uh", 120},        {"vrmHeizstrom", "Ih", 4000},
    {"vrmAnodenspannung", "Ua", 300},      {"vrmAnodenstrom", "Ia", 250},
    {"vrmSchirmgitterspannung", "Ug2", 300}, {"vrmSchirmgitterstrom", "Ig2", 50},
    {"vrmGitterspannung", "Ug1", 50},      {"vrmGitterspannungG3", "Ug3", 50},
};

// Buttons of the three button tabs (the lock list's controls besides "Ende").
const QStringList kTastenA = {
    QStringLiteral("btnLaden"),           QStringLiteral("btnAktRoehre"),       QStringLiteral("btnEingabe"),
    QStringLiteral("btnFadentest"),       QStringLiteral("btnKurzschlusstest"), QStringLiteral("btnStatischeMessung"),
    QStringLiteral("btnKennlinien"),      QStringLiteral("btnRegenerieren"),    QStringLiteral("btnManuell"),
    QStringLiteral("btnDrucken"),         QStringLiteral("btnHardwareTest"),    QStringLiteral("btnInfo"),
    QStringLiteral("btnNeu"),             QStringLiteral("btnMessdatenSpeichern"), QStringLiteral("btnMessdatenLaden"),
    QStringLiteral("btnKennlinienAuswerten"),
};
const QStringList kTastenB = {
    QStringLiteral("btnLeistungsstest"),  QStringLiteral("btnLeistungsstest2"), QStringLiteral("btnKurzschlussWarm"),
    QStringLiteral("btnSchnelltest"),     QStringLiteral("btnNixie"),           QStringLiteral("btnIdentifizieren"),
    QStringLiteral("btnStabi"),           QStringLiteral("btnZenerdiode"),      QStringLiteral("btnAll"),
    QStringLiteral("btnManVorwiderstand"), QStringLiteral("btnTestZeitverlauf"), QStringLiteral("btnZaehlroehre"),
    QStringLiteral("btnUaUg2Kennlinien"),
};
const QStringList kTastenC = {
    QStringLiteral("btnExe1"),            QStringLiteral("btnExe2"),            QStringLiteral("btnExportieren"),
    QStringLiteral("btnKennlinienParameterSpeichern"), QStringLiteral("btnMessdatenTubestock"),
    QStringLiteral("btnMessdatenTubestockID"), QStringLiteral("btnBestandsdatenbank"),
    QStringLiteral("btnEditAutostartoptionen"), QStringLiteral("btnListeAnzeigen"),
};

// Captions come from the lock list, so a button whose name is not in it appears without text and
// is also left out of locking and releasing.
QString beschriftungVon(const QString &name)
{
    for (const GesperrteTaste &t : TastenSperrListe())
        if (t.name == name)
            return t.beschriftung;
    return {};
}

// A grid of the window that shows a table of the measurement model under the table's name.
GridWidget *modellTabelleZeigen(QWidget *parent, Messmodell::Tabelle t)
{
    // The widget is created with the model table's own size and fixed rows and columns, so the
    // model must already have its shape. The object name is taken from the model too, which lets a
    // table be found by the same name in both places.
    ModellGrid &m = messmodell().tabelle(t);
    auto *g = new GridWidget(parent, m.colCount(), m.rowCount(), m.fixedCols(), m.fixedRows());
    g->setObjectName(Messmodell::tabellenName(t));
    g->modellZeigen(&m);
    return g;
}

// A system-type table: hidden, the start-up fills it from the tube-type table.
GridWidget *systemTabelle(QWidget *parent, Messmodell::Tabelle t)
{
    GridWidget *g = modellTabelleZeigen(parent, t);
    g->hide();
    return g;
}

// The memo shows the model's memo of its name; what the operator types goes to the model.
void memoModellZeigen(QPlainTextEdit *m)
{
    const QString name = m->objectName();
    Messmodell &modell = messmodell();
    // Held by a shared pointer because both lambdas below outlive this function and must see the
    // same flag.
    auto zeichnet = std::make_shared<bool>(false); // the memo is being drawn from the model
    // Comparing first ends the echo of typing: if the model reports back the text just typed, memo
    // and model already agree and nothing is redrawn. Without this the memo would be set anew
    // while the operator types, and the caret would be lost.
    auto zeigen = [m, name, zeichnet] {
        const QString text = messmodell().memoText(name);
        const QString alt = m->toPlainText();
        if (alt == text)
            return;
        // Setting or appending text fires textChanged at once, and the flag keeps that from being
        // written back as typing. The texts differ here, so a text that starts with alt is longer
        // and text.at(alt.size()) is a valid index. With alt "a", the text "a\nb" appends "b",
        // while "ab" replaces the whole content.
        const QScopedValueRollback<bool> still(*zeichnet, true);
        // An appended line is appended (the memo scrolls to it); anything else is set anew.
        if (!alt.isEmpty() && text.startsWith(alt) && text.at(alt.size()) == QLatin1Char('\n'))
            m->appendPlainText(text.mid(alt.size() + 1));
        else
            m->setPlainText(text);
    };
    // The signal serves all memos and carries the name of the changed one, so each memo picks out
    // its own. Passing m as the context ends the connection when the memo is destroyed.
    QObject::connect(&modell, &Messmodell::memoGeaendert, m, [zeigen, name](const QString &memo) {
        if (memo == name)
            zeigen();
    });
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, name, zeichnet] {
        if (!*zeichnet)
            messmodell().memoTextSetzen(name, m->toPlainText());
    });
    // The first fill is done by hand, since the signal reports later changes and not what the
    // model already holds.
    zeigen();
}

} // namespace

// Scales designed grid sizes to a window height, with 768 as the height that leaves fonts and
// columns unchanged. For h = 1080 a width of 401 becomes about 558 (401 * 1070 / 768), a column of
// 69 about 97 and a font of 8 points about 11. Multiplying before dividing keeps the precision.
GridMasse GridMasseSkalieren(const GridMasse &alt, int h, bool breiteSkalieren)
{
    GridMasse n;
    n.breite = breiteSkalieren ? alt.breite * (h - 10) / 768 : alt.breite;
    n.schriftFix = alt.schriftFix * h / 768;
    n.schriftNormal = alt.schriftNormal * h / 768;
    n.spaltenBreite = alt.spaltenBreite * h / 768;
    // The first column gets what three value columns and 30 pixels leave over: 558 - 3 * 97 - 30 =
    // 237 in the example. If the width is not scaled but the columns are, this can become very
    // small or negative; skalieren then holds the column at 10.
    n.fixSpaltenBreite = n.breite - 3 * n.spaltenBreite - 30;
    // The row height follows h - 10 and loses one more pixel: 18 * 1070 / 768 is about 25, which
    // gives 24.
    n.zeilenHoehe = alt.zeilenHoehe * (h - 10) / 768 - 1;
    return n;
}

// Null before a window has registered itself and after it is gone, so callers have to test the
// result.
TfrmHaupt *frmHaupt()
{
    return hauptfenster();
}

namespace {

// Esc stops the running procedure from whichever of the program's windows is in front (the
// operator watches the run's own window, not always the main window). The window's own
// Esc keeps its meaning: the key goes on to it.
class EscInJedemFenster : public QObject {
public:
    explicit EscInJedemFenster(QWidget *haupt) : QObject(haupt), m_haupt(haupt) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The filter is installed on the application and sees the events of all its objects, so
        // everything but Esc during a run is let through here. The cast to QKeyEvent is valid
        // because the type has been tested before it.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_Escape || !LaufAktiv())
            return false;
        // Qt may offer a key press to the native window object first, for which this cast gives
        // null, and an unhandled press travels on to parent widgets and comes by here again. The
        // Abgebrochen test below keeps such a repeat from replacing an abort code that is already
        // set.
        auto *w = qobject_cast<QWidget *>(o);
        // The main window's own Esc is its key handler's; a modal window of the run (the
        // warm-up window, the pin-relay test, a question) gives Esc its own meaning.
        if (w && w->window() != m_haupt && !w->window()->isModal() && !w->window()->property(kEigenesEsc).toBool()
            && !Abgebrochen())
            AbbruchSetzen(Abbruch::kBediener);
        return false;
    }

private:
    QWidget *m_haupt;
};

} // namespace

TfrmHaupt::TfrmHaupt(QWidget *parent) : QMainWindow(parent)
{
    // The filter is a child of the window and is deleted with it, and Qt drops a deleted filter
    // from the application by itself.
    qApp->installEventFilter(new EscInJedemFenster(this));
    setObjectName(QStringLiteral("TfrmHaupt"));
    // Set before anything is built, so that code reached during the building already finds the
    // window through frmHaupt().
    hauptfenster() = this;
    beenden = [] { QCoreApplication::quit(); };
    // btnEingabeClick calls this without testing it, so it must stay filled; beenden, in contrast,
    // is tested before its call.
    programmStarten = [](const QString &p, const QStringList &a, const QString &o) {
        return Shell::losgeloestStarten(p, a, o);
    };
    setFont(QFont(QStringLiteral("Arial"), 8));
    aufbauen();
    schaltenAufbauen();
    liveAnzeigeAufbauen();
    bestandAufbauen();
    // The fitting steps come after the four building steps, so that they work on the complete set
    // of controls.
    ReiterGanzZeigen(this);
    FensterEinpassen(this);
    EntwurfsgroesseSetzen(this, 1034, 752);

    // Subsystem 7 reaches the tester program through its program interface.
    RoehrenDbAnbindungFuellen();

    // The core and the subsystems log and switch through the program's main window.
    MeldungsLogAnmelden([]() -> MeldungsLog * { return frmHaupt(); });
    // A getter is registered instead of a pointer. It asks frmHaupt() at each call, so once the
    // window is destroyed the caller receives null and not a dangling address.
    SchaltUmgebungAnmelden([]() -> SchaltUmgebung * { return frmHaupt(); });
    // pruefUmgebung() is a member of the window, so the null case has to be handled before the
    // call.
    HauptUmgebungAnmelden([]() -> PruefUmgebung * {
        TfrmHaupt *h = frmHaupt();
        return h ? &h->pruefUmgebung() : nullptr;
    });

    // The tester link writes its lines into this window's message log.
    verbindungsHooks().meldung = [](const QString &zeile) {
        if (TfrmHaupt *h = hauptfenster())
            h->Meldung(zeile);
    };
    verbindungsHooks().letzteMeldung = []() -> QString {
        TfrmHaupt *h = hauptfenster();
        if (!h || h->memMeldungen->document()->isEmpty())
            return QString();
        return h->memMeldungen->document()->lastBlock().text();
    };

    // The guard runs before the creation handler, keyed by the title given at start.
    // Only a program start names the program folder; windows made without one (tests)
    // take no part in it.
    if (!haupt().programmordner.isEmpty()) {
        VrRunOnce1 = new EinzelInstanz(AnwendungstitelStart(), haupt().programmordner, this);
        // A failed check does not end the constructor. It marks the second start and messages the
        // running instance, then the rest including FormCreate still runs; ending the program is
        // left to ZweitstartCountdown. Incoming messages are connected in the other branch, so a
        // second instance does not react to them.
        if (!VrRunOnce1->pruefen()) {
            VrRunOnce1Exists();
            // Bring the running instance to the front, as the original guard does.
            EinzelInstanz::senden(AnwendungstitelStart(), haupt().programmordner, QByteArrayLiteral("zeigen"), 200);
        } else {
            connect(VrRunOnce1, &EinzelInstanz::nachrichtErhalten, this, [this](const QByteArray &n) {
                // The database program hands a stored measurement over with "F3".
                switch (UebergabeNachrichtDeuten(n)) {
                case UebergabeNachricht::F3:
                    FormKeyDown(Qt::Key_F3);
                    break;
                case UebergabeNachricht::Zeigen:
                    // A minimised window has to be restored first, because raise() and
                    // activateWindow() do not bring it back to its normal size.
                    if (isMinimized())
                        showNormal();
                    raise();
                    activateWindow();
                    break;
                case UebergabeNachricht::Keine:
                    break;
                }
            });
        }
    }
    hilfeTasteEinrichten(this);
    // The title bar's close ends the program also while a message box is showing.
    SchliessAnfrage::immerZustellen(this);
    // Has to come last: it writes to btnStop and labVersion and may scale the grids, all of which
    // exist only after aufbauen.
    FormCreate();
}

TfrmHaupt::~TfrmHaupt()
{
    // QPointer would become null by itself only in the QObject destructor, when this class's part
    // is already gone; clearing it here keeps the hooks away from a half-destroyed window. The
    // comparison leaves the pointer alone if a later window has registered itself.
    if (hauptfenster() == this)
        hauptfenster() = nullptr;
}

void TfrmHaupt::VrRunOnce1Exists()
{
    haupt().zweitstart = 1;
}

// Object names do real work here: signal connections, the lock list and the instrument lookups
// find controls through findChild. A renamed control is in most of these places skipped silently,
// not reported. The model is reset before the widgets are made because the grids take their sizes
// from it.
void TfrmHaupt::aufbauen()
{
    // The window shows a measurement model as a fresh program has it.
    messmodellZuruecksetzen();
    auto *zentral = new QWidget(this);
    setCentralWidget(zentral);
    auto *gitter = new QGridLayout(zentral);
    gitter->setContentsMargins(4, 4, 4, 4);
    gitter->setSpacing(4);

    // Left: the pages.
    PageControl1 = new QTabWidget(zentral);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Pages appear in the order of these calls, and addTab makes the tab widget the owner of the
    // page.
    auto seite = [this](const char *name, const QString &titel, QWidget *inhalt) {
        inhalt->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(inhalt, titel);
    };
    seite("tabMeldungen", QStringLiteral("Meldungen"), meldungsSeite());
    auto memoSeite = [&](const char *tab, const QString &titel, const char *memo) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        auto *m = new QPlainTextEdit(w);
        // The name must be set before memoModellZeigen, which reads it as the key of the model's
        // memo.
        m->setObjectName(QString::fromLatin1(memo));
        memoModellZeigen(m);
        l->addWidget(m);
        seite(tab, titel, w);
        return m;
    };
    memoSeite("tabFadentest", QStringLiteral("Heizung"), "memFadentest");
    QPlainTextEdit *kurz = memoSeite("tabKurzschlusstest", QStringLiteral("Kurzschlusstest"), "memKurzschlusstest");
    {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        grdEmission = modellTabelleZeigen(w, Messmodell::Emission);
        grdEmission->setColumnWidth(0, 174);
        for (int c = 1; c < 4; ++c)
            grdEmission->setColumnWidth(c, 69);
        // The header's minimum height is lowered first, so that neither 18 pixels nor a smaller
        // height after scaling is held up by the style's own minimum.
        grdEmission->verticalHeader()->setMinimumSectionSize(1);
        grdEmission->verticalHeader()->setDefaultSectionSize(18);
        l->addWidget(grdEmission);
        seite("tabEmission", QStringLiteral("statische Daten"), w);
    }
    QPlainTextEdit *vakuum = memoSeite("tabVakuum", QStringLiteral("Vakuum"), "memVakum");
    seite("tabKennlinien", QStringLiteral("Kennlinien"), kennlinienSeite());
    // This page has to be the last one added at this point, because the block for the batch panel
    // fetches its page as count() - 1. Another page added in between would receive the panel.
    QPlainTextEdit *druck = memoSeite("tabLinks", QStringLiteral("Bemerkung"), "memDruckbemerkungen");
    // No context menu opens on these memos.
    for (QPlainTextEdit *m : {kurz, vakuum, druck})
        m->setContextMenuPolicy(Qt::PreventContextMenu);
    {
        // The batch run's remark panel, shown by the batch run on the remark page.
        QWidget *links = PageControl1->widget(PageControl1->count() - 1);
        grpStapelBemerkungenZurRoehre = new QGroupBox(QStringLiteral("bitte Bemerkung zur Röhre bearbeiten"), links);
        grpStapelBemerkungenZurRoehre->setObjectName(QStringLiteral("grpStapelBemerkungenZurRoehre"));
        auto *l = new QHBoxLayout(grpStapelBemerkungenZurRoehre);
        auto *weiter = new QPushButton(QStringLiteral("weiter mit Stapelverarbeitung"), grpStapelBemerkungenZurRoehre);
        weiter->setObjectName(QStringLiteral("btnStapelBemerkungZurRoehreWeiter"));
        auto *abbrechen = new QPushButton(QStringLiteral("Stapelverarbeitung abbrechen"), grpStapelBemerkungenZurRoehre);
        abbrechen->setObjectName(QStringLiteral("btnStapelBemerkungZurRoehreAbbrechen"));
        l->addWidget(weiter);
        l->addWidget(abbrechen);
        links->layout()->addWidget(grpStapelBemerkungenZurRoehre);
        grpStapelBemerkungenZurRoehre->hide();
        connect(weiter, &QPushButton::clicked, this, &TfrmHaupt::btnStapelBemerkungZurRoehreWeiterClick);
        connect(abbrechen, &QPushButton::clicked, this, &TfrmHaupt::btnStapelBemerkungZurRoehreAbbrechenClick);
    }
    gitter->addWidget(PageControl1, 0, 0);

    // Right: instruments over the tube data.
    auto *rechts = new QVBoxLayout;
    auto *messwerte = new QGroupBox(QStringLiteral("Meßwerte:"), zentral);
    messwerte->setObjectName(QStringLiteral("grpMesswerte"));
    auto *mg = new QGridLayout(messwerte);
    mg->setContentsMargins(3, 3, 3, 3);
    mg->setSpacing(2);
    for (int i = 0; i < 8; ++i) {
        auto *z = new ZeigerInstrument(messwerte);
        z->setObjectName(QString::fromLatin1(kInstrumente[i].name));
        z->setCaption(QString::fromLatin1(kInstrumente[i].caption));
        z->setMaxValue(kInstrumente[i].maximum);
        z->setFarbe(QColor(254, 252, 216));
        mg->addWidget(z, i / 4, i % 4);
        instrumente.append(z);
    }
    rechts->addWidget(messwerte, 2);
    auto *daten = new QGroupBox(QStringLiteral("Röhrendaten:"), zentral);
    daten->setObjectName(QStringLiteral("grpRoehrendaten"));
    auto *dl = new QVBoxLayout(daten);
    dl->setContentsMargins(3, 3, 3, 3);
    grdRoehrenDaten = modellTabelleZeigen(daten, Messmodell::RoehrenDaten);
    grdRoehrenDaten->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
    grdRoehrenDaten->setColumnWidth(0, 174);
    for (int c = 1; c < 4; ++c)
        grdRoehrenDaten->setColumnWidth(c, 69);
    grdRoehrenDaten->verticalHeader()->setMinimumSectionSize(1);
    grdRoehrenDaten->verticalHeader()->setDefaultSectionSize(18);
    // The sum is 174 + 207 + 20 = 401. Fixing the width also sets the widget's maximum width, and
    // skalieren takes the designed width from there.
    grdRoehrenDaten->setFixedWidth(174 + 3 * 69 + 20);
    // The system check boxes sit in the heading cells of the three system columns, at the
    // left; the column numbers stand at the right of the same cells.
    const char *systemBox[] = {"chkSystemA", "chkSystemB", "chkSystemC"};
    // Box s belongs to system s + 1 and sits in column s + 1, since column 0 holds the row labels.
    // The lambdas copy s, because the loop variable is gone when they run.
    for (int s = 0; s < 3; ++s) {
        auto *chk = new QCheckBox(grdRoehrenDaten);
        chk->setObjectName(QString::fromLatin1(systemBox[s]));
        chk->setChecked(messmodell().systemGewaehlt(s + 1));
        grdRoehrenDaten->setCellWidget(0, s + 1, chk);
        connect(chk, &QCheckBox::toggled, chk, [s](bool an) { messmodell().systemWaehlen(s + 1, an); });
        // Box and model update each other without a loop: setChecked with the state the box
        // already has emits no toggled, so the round trip ends after one pass.
        connect(&messmodell(), &Messmodell::auswahlGeaendert, chk, [chk, s] { chk->setChecked(messmodell().systemGewaehlt(s + 1)); });
    }
    // The chosen row of the tube data: the model's, shown as the current cell.
    connect(grdRoehrenDaten, &QTableWidget::currentCellChanged, this, [](int zeile) { messmodell().zeileWaehlen(zeile); });
    connect(&messmodell(), &Messmodell::auswahlGeaendert, grdRoehrenDaten, [g = grdRoehrenDaten] {
        const int zeile = messmodell().gewaehlteZeile();
        // The row is compared first, so a change that began in the grid is not sent round again.
        // The column is at least 1, which keeps the current cell out of the label column and also
        // covers currentColumn() being -1 when no cell is current.
        if (zeile != g->currentRow())
            g->setCurrentCell(zeile, std::max(1, g->currentColumn()));
    });
    // Tube data taken over: the instruments follow the system type, the anode meter its range.
    connect(&messmodell(), &Messmodell::roehreUebernommen, this, [this] {
        // The captions are renewed before the range is set. The anode instrument is looked up by
        // its name in kInstrumente, where 300 is merely its starting maximum.
        InstrumenteBezeichnenExecute();
        if (auto *z = findChild<ZeigerInstrument *>(QStringLiteral("vrmAnodenspannung")))
            z->setMaxValue(AnodenMeterMaximum());
    });
    roehrenPanelAufbauen(daten, dl);
    dl->addWidget(grdRoehrenDaten, 1);
    rechts->addWidget(daten, 3);

    // Bottom: the button tabs and the status row.
    PageControl2 = new QTabWidget(zentral);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto *a = tastenSeite(kTastenA);
    a->setObjectName(QStringLiteral("tabMenueA"));
    PageControl2->addTab(a, QStringLiteral("&A"));
    auto *b = tastenSeite(kTastenB);
    b->setObjectName(QStringLiteral("tabMenueB"));
    PageControl2->addTab(b, QStringLiteral("&B"));
    auto *c = tastenSeite(kTastenC);
    c->setObjectName(QStringLiteral("tabMenueC"));
    {
        // Measurement number and stock synchronisation on the third tab.
        auto *zeile = new QHBoxLayout;
        auto *nummer = new QLineEdit(c);
        nummer->setObjectName(QStringLiteral("edtMessungNummer"));
        nummer->setMaximumWidth(80);
        auto *naechste = new QPushButton(QStringLiteral("+"), c);
        naechste->setObjectName(QStringLiteral("btnNaechsteID"));
        naechste->setMaximumWidth(40);
        chkSynchronisierenTubestock = new QCheckBox(QStringLiteral("sync."), c);
        chkSynchronisierenTubestock->setObjectName(QStringLiteral("chkSynchronisierenTubestock"));
        auto *idTitel = new QLabel(QStringLiteral("ID:"), c);
        idTitel->setObjectName(QStringLiteral("labMessungNummer"));
        zeile->addWidget(idTitel);
        zeile->addWidget(nummer);
        zeile->addWidget(naechste);
        zeile->addWidget(chkSynchronisierenTubestock);
        zeile->addStretch();
        // The cast relies on tastenSeite giving its page a QGridLayout. The nine buttons of this
        // page take row 0 and one cell of row 1, so row 2 is free; a list of more than 16 names
        // would run into this line. The span of -1 stretches it to the last column.
        static_cast<QGridLayout *>(c->layout())->addLayout(zeile, 2, 0, 1, -1);
    }
    PageControl2->addTab(c, QStringLiteral("&C"));
    gitter->addWidget(PageControl2, 1, 0, 1, 2);

    auto *status = new QGridLayout;
    ledCOM = new LedAnzeige(zentral);
    ledCOM->setObjectName(QStringLiteral("ledCOM"));
    ledCOM->setCaption(QStringLiteral("COM"));
    status->addWidget(ledCOM, 0, 0);
    labVersion = new QLabel(zentral);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    status->addWidget(labVersion, 0, 1, Qt::AlignRight);
    VrScrollText1 = new Lauftext(zentral);
    VrScrollText1->setObjectName(QStringLiteral("VrScrollText1"));
    VrScrollText1->setCaption(QStringLiteral("Testmodus - ohne Hardware"));
    VrScrollText1->hide();
    status->addWidget(VrScrollText1, 1, 0, 1, 2);
    labTestModus = new QLabel(zentral);
    labTestModus->setObjectName(QStringLiteral("labTestModus"));
    labTestModus->setStyleSheet(QStringLiteral("color: red"));
    status->addWidget(labTestModus, 2, 0, 1, 2);
    btnStop = new QPushButton(QStringLiteral("STOP"), zentral);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    QFont stopSchrift(QStringLiteral("Arial"));
    stopSchrift.setPixelSize(16);
    stopSchrift.setBold(true);
    btnStop->setFont(stopSchrift);
    btnStop->setStyleSheet(QStringLiteral("color: red"));
    btnStop->hide();
    status->addWidget(btnStop, 3, 0);
    btnEnde = new QPushButton(beschriftungVon(QStringLiteral("btnEnde")), zentral);
    btnEnde->setObjectName(QStringLiteral("btnEnde"));
    status->addWidget(btnEnde, 3, 1);
    rechts->addLayout(status);
    gitter->addLayout(rechts, 0, 1);
    gitter->setColumnStretch(0, 1);
    gitter->setRowStretch(0, 1);

    // Both buttons were made by tastenSeite from kTastenC. Their names must stay in that list,
    // because the pointers are used right away without a null test. They stay hidden until
    // ExeButtonTestenExecute finds a program name for them.
    btnExe1 = findChild<QPushButton *>(QStringLiteral("btnExe1"));
    btnExe2 = findChild<QPushButton *>(QStringLiteral("btnExe2"));
    btnExe1->hide();
    btnExe2->hide();

    // A name without a matching button is passed over silently. Each button may be listed once, as
    // a second connection would run its handler twice per click.
    auto verbinden = [this](const char *name, void (TfrmHaupt::*slot)()) {
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, slot);
    };
    verbinden("btnEingabe", &TfrmHaupt::btnEingabeClick);
    verbinden("btnHardwareTest", &TfrmHaupt::btnHardwareTestClick);
    verbinden("btnStop", &TfrmHaupt::btnStopClick);
    verbinden("btnDrucken", &TfrmHaupt::btnDruckenClick);
    verbinden("btnInfo", &TfrmHaupt::btnInfoClick);
    verbinden("btnExe1", &TfrmHaupt::btnExe1Click);
    verbinden("btnExe2", &TfrmHaupt::btnExe2Click);
    verbinden("btnEditAutostartoptionen", &TfrmHaupt::btnEditAutostartoptionenClick);
    pruefenAufbauen();
    verbinden("btnKennlinien", &TfrmHaupt::btnKennlinienClick);
    verbinden("btnKennlinienAuswerten", &TfrmHaupt::btnKennlinienAuswertenClick);
    verbinden("btnKennlinienParameterSpeichern", &TfrmHaupt::btnKennlinienParameterSpeichernClick);
    verbinden("btnUaUg2Kennlinien", &TfrmHaupt::btnUaUg2KennlinienClick);
    connect(btnEnde, &QPushButton::clicked, this, &TfrmHaupt::btnEndeClick);
    // Connected at the end, when the building is done; the handler scrolls the log and is
    // described by its own condition on the start-up flag.
    connect(memMeldungen, &QTextEdit::textChanged, this, &TfrmHaupt::memMeldungenChange);
}

QWidget *TfrmHaupt::meldungsSeite()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    memMeldungen = new QTextEdit(w);
    memMeldungen->setObjectName(QStringLiteral("memMeldungen"));
    // The log is read, not operated: on a small screen a window the program opens by
    // itself may lie over it rather than over a button.
    memMeldungen->setProperty(kNurAnzeige, true);
    memMeldungen->setProperty("vclKlasse", QStringLiteral("TRichEdit"));
    memMeldungen->setAcceptRichText(true);
    l->addWidget(memMeldungen);
    // The system-type tables: hidden grids the start-up fills from the tube-type table.
    for (Messmodell::Tabelle t : {Messmodell::PinCheck, Messmodell::PinSchiene, Messmodell::NameSchiene,
                                  Messmodell::Test, Messmodell::FreiePins})
        l->addWidget(systemTabelle(w, t));
    return w;
}

QWidget *TfrmHaupt::tastenSeite(const QStringList &namen)
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setContentsMargins(3, 3, 3, 3);
    g->setSpacing(3);
    const int spalten = 8;
    // Eight buttons to a row in columns of equal width; each button is as wide as its
    // column and never narrower than its caption.
    for (int i = 0; i < namen.size(); ++i) {
        // Button i goes to row i / 8, column i % 8: index 9 is the second button of the second
        // row. The object name set next is what connects the button to its handler and to the lock
        // list.
        auto *b = new QPushButton(beschriftungVon(namen[i]), w);
        b->setObjectName(namen[i]);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        g->addWidget(b, i / spalten, i % spalten);
    }
    // All eight columns get the same stretch even when a row is not full, so the buttons of the
    // three pages line up. The stretching row 9 lies below the used rows, which holds for up to 72
    // names.
    for (int c = 0; c < spalten; ++c)
        g->setColumnStretch(c, 1);
    // The rows stay at the top of a page that another page makes taller.
    g->setRowStretch(9, 1);
    return w;
}

void TfrmHaupt::FormCreate()
{
    if (TfrmValdrix_Splash *s = StartBild())
        s->fortschrittSetzen(10);
    OnCreateMeldung(QStringLiteral("frmHaupt"));
    DebugMeldung(QStringLiteral("1"));
    TausenderTrennzeichenSetzen();
    // Multi-line caption of the stop button.
    btnStop->setText(QStringLiteral("STOP\r\n<esc>"));
    BitBtnMehrzeilig(btnStop);
    DebugMeldung(QStringLiteral("2"));
    const TMyVersion version;
    // Comes before the application name and the window title, which both read
    // bibliothek().produktname.
    VersionstexteUebernehmen(version);
    QApplication::setApplicationName(bibliothek().produktname);
    setWindowTitle(bibliothek().produktname);
    labVersion->setText(version.FileVersion);
    DebugMeldung(QStringLiteral("3"));

    // Screen height and manual window height. The window-height file is looked up in
    // the program folder, which is the local settings folder of a standard install and
    // the current folder at start.
    const QScreen *schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen the height is taken as 768, the reference height of GridMasseSkalieren.
    const int s = schirm ? schirm->geometry().height() : 768;
    const QString ordner = haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner;
    const QString datei = Pfade::inOrdner(ordner, QStringLiteral("ManualMainWindowHeight.txt"));
    const int m = ManuelleHoeheLesen(datei);
    // The function decides from the screen height and the manual height whether to scale. The
    // scaling then uses the height held in bibliothek(), not the measured s.
    if (BildschirmHoeheFestlegen(s, m))
        skalieren(bibliothek().bildschirmHoehe);
    DebugMeldung(QStringLiteral("4"));
}

void TfrmHaupt::skalieren(int h)
{
    const int w = grdRoehrenDaten->width() > 100 ? grdRoehrenDaten->maximumWidth() : grdRoehrenDaten->width();

    // Takes a grid's present sizes as the starting point. QWIDGETSIZE_MAX is Qt's mark for "no
    // maximum set", so in that case the actual width counts. Column 1 stands for all columns after
    // the first. pointSize() is -1 for a font given in pixels; the scaled value then stays below 1
    // and anwenden leaves the font size as it is.
    auto gridMasse = [](GridWidget *g) {
        GridMasse m;
        m.breite = g->maximumWidth() < QWIDGETSIZE_MAX ? g->maximumWidth() : g->width();
        m.schriftNormal = g->font().pointSize();
        m.schriftFix = m.schriftNormal;
        m.spaltenBreite = g->columnWidth(1);
        m.zeilenHoehe = g->verticalHeader()->defaultSectionSize();
        return m;
    };
    auto anwenden = [](GridWidget *g, const GridMasse &n, bool breite) {
        if (breite)
            g->setFixedWidth(n.breite);
        QFont f = g->font();
        if (n.schriftNormal > 0)
            f.setPointSize(qMax(1, n.schriftNormal));
        g->setFont(f);
        QFont fix = f;
        if (n.schriftFix > 0)
            fix.setPointSize(qMax(1, n.schriftFix));
        // An item can carry a font of its own that a new widget font does not reach, so the font
        // is set cell by cell. Cells in a fixed row or column get the heading font, and cells
        // without an item are skipped.
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->colCount(); ++c)
                if (QTableWidgetItem *it = g->item(r, c))
                    it->setFont(c < g->fixedCols() || r < g->fixedRows() ? fix : f);
        for (int c = 1; c < g->colCount(); ++c)
            g->setColumnWidth(c, n.spaltenBreite);
        g->setColumnWidth(0, qMax(10, n.fixSpaltenBreite));
        g->verticalHeader()->setMinimumSectionSize(1);
        // The lower bounds here and above (4 for the row height, 10 for the first column, 1 for
        // fonts) keep the grid usable when a small h drives the calculated sizes towards zero or
        // below.
        g->verticalHeader()->setDefaultSectionSize(qMax(4, n.zeilenHoehe));
    };
    // The two grids follow rules of their own: take their designed sizes before the
    // window's proportional scaling touches them, and set them from these afterwards.
    GridMasse roehre = gridMasse(grdRoehrenDaten);
    roehre.breite = w;
    GridMasse emission = gridMasse(grdEmission);
    emission.breite = grdEmission->width();
    FensterSkalieren(this, h - 10, kEntwurfsHoehe);
    anwenden(grdRoehrenDaten, GridMasseSkalieren(roehre, h, true), true);
    anwenden(grdEmission, GridMasseSkalieren(emission, h, false), false);
    kennlinienSkalieren(h - 10, kEntwurfsHoehe, h);
}

void TfrmHaupt::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The first show frees the start-up picture.
    if (StartBild()) {
        StartBildFreigeben();
        // Lets waiting events, such as the first painting, be handled before the start-up work
        // goes on.
        QCoreApplication::processEvents();
    }
    // Platforms without window activation still get the first activation.
    QTimer::singleShot(0, this, [this] {
        // The zero timer moves FormActivate out of the show handling into the event loop. The flag
        // is tested when the timer fires, so an activation completed in the meantime is not
        // repeated from here.
        if (haupt().einmalFlag == 0)
            FormActivate();
    });
}

bool TfrmHaupt::event(QEvent *e)
{
    // Deferred for the same reason as in showEvent: FormActivate should not run in the middle of
    // delivering an event.
    if (e->type() == QEvent::WindowActivate && haupt().einmalFlag == 0)
        QTimer::singleShot(0, this, &TfrmHaupt::FormActivate);
    return QMainWindow::event(e);
}

// Warns of a second start and counts down from 5 to 0, waiting a second before each number, so it
// takes about six seconds. An abort code of -1, which btnStopClick sets, ends the count and
// returns false, and the program carries on. Otherwise the program is told to quit and the result
// is true.
bool TfrmHaupt::ZweitstartCountdown()
{
    Ton::piepen(200, 500);
    memMeldungen->clear();
    // The counter has to follow the cleared log, so that the first line goes into the empty block
    // and not below it.
    m_zeilen = 0;
    const QString strich(84, QLatin1Char('-'));
    Meldung(strich);
    Meldung(QStringLiteral(" +++ ") + Meldungstext(733) + QStringLiteral(" +++ "));
    Meldung(QStringLiteral(" +++ ") + Meldungstext(794) + QStringLiteral(" +++ "));
    Meldung(strich);
    QCoreApplication::processEvents();
    // A code left over from earlier would otherwise end the countdown in its first round.
    AbbruchSetzen(0);
    for (int n = 5; n >= 0; --n) {
        WartenMs(1000);
        Meldung(QString::number(n) + QStringLiteral(" s"));
        if (Abbruchcode() == -1)
            break;
    }
    if (Abbruchcode() == -1)
        return false;
    // Reception is locked before waiting events are handled, and keinSpeichern is set before
    // beenden, so that both are in force for whatever runs while the program closes.
    EmpfangSperren();
    QCoreApplication::processEvents();
    haupt().keinSpeichern = 1;
    if (beenden)
        beenden();
    return true;
}

// ---- Message log ----

void TfrmHaupt::MeldungStilSetzen(int groesse, const QColor &farbe, int fett)
{
    // The style is kept in m_stil and applies to the lines Meldung writes from now on, until the
    // next call changes it. Text already in the log keeps its look.
    m_stil.setFontPointSize(groesse);
    m_stil.setForeground(farbe);
    if (fett == 1)
        m_stil.setFontWeight(QFont::Bold);
    // The caret goes to the end with these attributes; the view stays where it is.
    const int wert = memMeldungen->verticalScrollBar()->value();
    // Setting the cursor makes the view scroll to the caret, which is why the scroll position is
    // saved before and put back after.
    QTextCursor c = memMeldungen->textCursor();
    c.movePosition(QTextCursor::End);
    memMeldungen->setTextCursor(c);
    memMeldungen->setCurrentCharFormat(m_stil);
    memMeldungen->verticalScrollBar()->setValue(wert);
}

void TfrmHaupt::MeldungStil(MeldungStilArt art)
{
    // The leading :: is needed because inside the class the plain name means this method and hides
    // the type.
    const ::MeldungStil s = MeldungStilVon(art);
    MeldungStilSetzen(s.punkt, s.farbe, s.fett);
}

void TfrmHaupt::MeldungStilUeberschrift() { MeldungStil(MeldungStilArt::Ueberschrift); }
void TfrmHaupt::MeldungStilNormal() { MeldungStil(MeldungStilArt::Normal); }
void TfrmHaupt::MeldungStilFehler() { MeldungStil(MeldungStilArt::Fehler); }
void TfrmHaupt::MeldungStilErfolg() { MeldungStil(MeldungStilArt::Erfolg); }

void TfrmHaupt::Meldung(const QString &zeile)
{
    // The log may have been emptied elsewhere, which leaves m_zeilen too high. An empty document
    // with a single block counts as a fresh log.
    if (memMeldungen->document()->isEmpty() && memMeldungen->document()->blockCount() <= 1)
        m_zeilen = 0;
    // A separate cursor on the document does the writing, so the operator's caret and selection
    // are not used for it. The first line fills the block an empty document already has; later
    // lines open a new block, which avoids a blank line at the top.
    QTextCursor c(memMeldungen->document());
    c.movePosition(QTextCursor::End);
    if (m_zeilen > 0)
        c.insertBlock(QTextBlockFormat(), m_stil);
    else
        c.setBlockCharFormat(m_stil);
    c.insertText(zeile, m_stil);
    ++m_zeilen;
}

void TfrmHaupt::memMeldungenChange()
{
    // Scrolling to the end starts when the flag is 1; before that, changes to the log leave the
    // view where it is.
    if (haupt().einmalFlag == 1) {
        QScrollBar *s = memMeldungen->verticalScrollBar();
        s->setValue(s->maximum());
    }
}

// ---- Button lock ----

void TfrmHaupt::TastenSperrenExecute()
{
    // Looked up as QWidget, not as a button, so the list may name other kinds of controls. Names
    // without a control are passed over.
    for (const GesperrteTaste &t : TastenSperrListe())
        if (QWidget *w = findChild<QWidget *>(t.name))
            w->setEnabled(false);
    // This is a flag and not a counter: with nested locks, the first release frees the controls
    // for all callers.
    haupt().tastenGesperrt = 1;
}

void TfrmHaupt::TastenFreigebenExecute()
{
    // Releasing is not simply enabling everything. FreigabeZustand decides for each name, with the
    // state of the synchronisation box as its second input.
    const bool sync = chkSynchronisierenTubestock->isChecked();
    for (const GesperrteTaste &t : TastenSperrListe())
        if (QWidget *w = findChild<QWidget *>(t.name))
            w->setEnabled(FreigabeZustand(t.name, sync));
    haupt().tastenGesperrt = 0;
}

// ---- Command buttons ----

bool TfrmHaupt::modalZeigen(const QString &klasse)
{
    // Shows the window modally and returns after it has been closed, so a caller's next lines run
    // after the operator is done. A missing window, one that is not a dialog, or one still empty
    // gives a log line and false, without an exception.
    QWidget *w = FensterVon(klasse);
    auto *d = qobject_cast<QDialog *>(w);
    if (!d || FensterIstLeer(klasse)) {
        MeldungStilNormal();
        Meldung(QStringLiteral("'") + klasse + QStringLiteral("' ist in dieser Version noch nicht verfügbar"));
        return false;
    }
    d->exec();
    return true;
}

void TfrmHaupt::btnEingabeClick()
{
    // Without a known program folder the current one is used. It becomes the current folder of
    // this process as well as the start folder of the database program.
    const QString ordner = haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner;
    QDir::setCurrent(ordner);
    // A missing database program is not reported, like a failing shell call.
    programmStarten(QDir(ordner).filePath(QStringLiteral("ValdrixDatenbank")), {}, ordner);
}

void TfrmHaupt::btnHardwareTestClick()
{
    TastenSperrenExecute();
    modalZeigen(QStringLiteral("TfrmHardwareTest"));
    // The result of modalZeigen is not used, so the instrument ranges and the tube data are
    // renewed even if no window was shown. Both happen while the buttons are still locked.
    InstrumenteBereicheExecute();
    RoehrendatenLadenExecute();
    TastenFreigebenExecute();
}

void TfrmHaupt::btnStopClick()
{
    // The order matters: the regulation flag is cleared before the regulated shutdown, the all-off
    // command follows it, and the abort code comes last. A loop that sees -1 therefore finds the
    // switching-off already requested.
    schaltung().regelungH = 0;
    GeregeltAbschaltenExecute();
    MidiSenden(Protokoll::kAllesAus, 0);
    ueberwachung().stromUeberwachung = 0;
    AbbruchSetzen(-1);
}

void TfrmHaupt::btnDruckenClick()
{
    TastenSperrenExecute();
    try {
        modalZeigen(QStringLiteral("TfrmValdrix_Drucken"));
    } catch (const std::exception &) {
        MeldungStilFehler();
        Meldung(Meldungstext(1007));
        TastenFreigebenExecute();
    }
    TastenFreigebenExecute();
}

void TfrmHaupt::btnInfoClick()
{
    TastenSperrenExecute();
    modalZeigen(QStringLiteral("TfrmValdrixInfo"));
    TastenFreigebenExecute();
}

void TfrmHaupt::programmStartenUndWarten(const QString &befehl)
{
    // The controls stay locked for as long as the external program runs. Afterwards the current
    // folder is set back to the program folder, if one is known, because relative paths depend on
    // it.
    TastenSperrenExecute();
    ProgrammStartenUndWarten(befehl); // a program that cannot start returns -1: ignored
    TastenFreigebenExecute();
    if (!haupt().programmordner.isEmpty())
        QDir::setCurrent(haupt().programmordner);
}

void TfrmHaupt::btnExe1Click() { programmStartenUndWarten(haupt().exe1Befehl); }
void TfrmHaupt::btnExe2Click() { programmStartenUndWarten(haupt().exe2Befehl); }

void TfrmHaupt::btnEditAutostartoptionenClick()
{
    QWidget *warten = FensterVon(QStringLiteral("TfrmWarten"));
    // For a missing or empty window modalZeigen merely writes its log line; leaving here keeps the
    // edit flag at 0.
    if (!warten || FensterIstLeer(QStringLiteral("TfrmWarten"))) {
        modalZeigen(QStringLiteral("TfrmWarten"));
        return;
    }
    auto zeigen = [warten](const char *name, bool sichtbar) {
        if (QWidget *w = warten->findChild<QWidget *>(QString::fromLatin1(name)))
            w->setVisible(sichtbar);
    };
    // The flag is 1 just while the window is open: modalZeigen below returns when it has been
    // closed. The same window serves other purposes too, so the OK and cancel buttons hidden for
    // editing are shown again afterwards.
    haupt().autostartBearbeiten = 1;
    zeigen("GroupBox1", true);
    zeigen("Panel1", false);
    zeigen("btnOK", false);
    zeigen("btnAbbrechen", false);
    zeigen("labBearbeitungsmodus", true);
    modalZeigen(QStringLiteral("TfrmWarten"));
    haupt().autostartBearbeiten = 0;
    zeigen("btnOK", true);
    zeigen("btnAbbrechen", true);
    zeigen("labBearbeitungsmodus", false);
}

// The two buttons of the remark panel do nothing but leave an answer, 1 to go on with the batch
// run and -1 to abort it.
void TfrmHaupt::btnStapelBemerkungZurRoehreWeiterClick() { haupt().stapelBemerkungAntwort = 1; }
void TfrmHaupt::btnStapelBemerkungZurRoehreAbbrechenClick() { haupt().stapelBemerkungAntwort = -1; }

void TfrmHaupt::ExeButtonTestenExecute()
{
    // The batch window's boxes follow when its controls are built.
    QWidget *stapel = FensterObjekt(QStringLiteral("TfrmValdrix_AlleTest"));
    // Handles one external program: with a name, the main button and the batch window's check box
    // show it; with an empty name, both are hidden. Without a batch window the main button is
    // still set.
    auto einrichten = [stapel](QPushButton *knopf, const char *box, const QString &name) {
        const bool da = !name.isEmpty();
        if (da)
            knopf->setText(name);
        knopf->setVisible(da);
        if (!stapel)
            return;
        // This part may run later, once the batch window has its controls, so it holds copies of
        // name and da. The pointer box is copied as a mere address, which works because the
        // callers pass string literals that last as long as the program.
        NachAufbau(stapel, [stapel, box, name, da] {
            if (QCheckBox *chk = stapel->findChild<QCheckBox *>(QString::fromLatin1(box))) {
                if (da)
                    chk->setText(name);
                chk->setVisible(da);
            }
        });
    };
    einrichten(btnExe1, "chkStapelExe1", haupt().exe1Name);
    einrichten(btnExe2, "chkStapelExe2", haupt().exe2Name);
}
