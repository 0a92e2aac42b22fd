/*
 * Finds records by one search text and hands the chosen name to the caller. The texts behind
 * AnbindungKurzabfrageTexte() are shared: search text and field names come in through them, the
 * name goes out, and roehrenDb().kurzabfrageErgebnis tells whether there is one. An activation
 * loads the two side lists and searches at once. A new search first writes its text into the
 * shared texts, because the search reads it from there. Choices from the three lists meet in
 * waehlen, which sets name and result before done(); there FormClose decides by the name whether
 * the side lists are saved.
 */
#include "tester/database/TfrmDbaseKurzabfrage.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridansicht.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/kurzsuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The three lists: four columns (name, second field, and two hidden), whole rows chosen.
template <typename Grid>
Grid *liste(QWidget *eltern, const char *name, int zeilen)
{
    auto *g = new Grid(eltern, kKurzabfrageSpalten, zeilen, 0, 0);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setColumnWidth(0, 150);
    g->setColumnWidth(1, 150);
    // Width 0 takes these columns out of sight while their cells still hold data.
    g->setColumnWidth(2, 0);
    g->setColumnWidth(3, 0);
    return g;
}

// Multiplies in 64 bits before dividing, so neither precision nor range is lost on the way; the
// result is cut off, not rounded. A width of 150 at height 1080 over 768 gives 162000 / 768 = 210.
int mal(int wert, int zaehler, int nenner)
{
    return static_cast<int>(static_cast<qint64>(wert) * zaehler / nenner);
}

bool istEnter(QEvent *e)
{
    // The type is tested first because the cast is valid for key events alone. Key_Return is the
    // main key, Key_Enter the one on the number pad.
    if (e->type() != QEvent::KeyPress)
        return false;
    const int taste = static_cast<QKeyEvent *>(e)->key();
    return taste == Qt::Key_Return || taste == Qt::Key_Enter;
}

// Ties the wait cursor to a scope: the destructor takes it back on any way out of the block. Qt
// stacks override cursors, so code inside the scope must keep its own calls in balance.
class WarteCursor {
public:
    WarteCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WarteCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmDbaseKurzabfrage::TfrmDbaseKurzabfrage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDbaseKurzabfrage"));
    setWindowTitle(roehrenDb().kurzabfrageTitel);
    FensterAufbauen(this, [this] { fensterBauen(); });
    // A call after the window is gone skips exec() and returns the stored result. That result
    // counts, not the dialog code: OK without a hit closes as Accepted with result 0.
    QPointer<TfrmDbaseKurzabfrage> ich(this);
    dbase().kurzabfrageFenster = [ich] {
        if (ich)
            ich->exec();
        return roehrenDb().kurzabfrageErgebnis;
    };
}

void TfrmDbaseKurzabfrage::fensterBauen()
{
    auto *haupt = new QVBoxLayout(this);

    auto *suche = new QGridLayout;
    haupt->addLayout(suche);
    // Captions are named so that a language file reaches them.
    auto beschriftung = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    suche->addWidget(beschriftung("labSuchenNach", QString::fromUtf8("Suchen nach folgender Röhre:")), 0, 0, 1, 3);
    edtDbaseKurzabfrage = new QLineEdit(this);
    edtDbaseKurzabfrage->setObjectName(QStringLiteral("edtDbaseKurzabfrage"));
    // Sends the key presses of the edit through eventFilter, where Enter starts the search; the
    // hit grid gets the same filter so that Enter chooses a row.
    edtDbaseKurzabfrage->installEventFilter(this);
    suche->addWidget(edtDbaseKurzabfrage, 1, 0);
    btnKyrillisch = new QPushButton(QStringLiteral("K"), this);
    btnKyrillisch->setObjectName(QStringLiteral("btnKyrillisch"));
    btnKyrillisch->setFixedWidth(28);
    suche->addWidget(btnKyrillisch, 1, 1);
    btnSuchen = new QPushButton(QStringLiteral("&suchen"), this);
    btnSuchen->setObjectName(QStringLiteral("btnSuchen"));
    suche->addWidget(btnSuchen, 1, 2);
    btnAlle = new QPushButton(QStringLiteral("&alle"), this);
    btnAlle->setObjectName(QStringLiteral("btnAlle"));
    suche->addWidget(btnAlle, 1, 3);
    suche->addWidget(beschriftung("labWildcards", QStringLiteral("Wildcards * ? sind erlaubt.")), 2, 0, 1, 4);
    chkGrossKlein = new QCheckBox(QString::fromUtf8("Groß-Kleinschreibung bei der Suche berücksichtigen:"), this);
    chkGrossKlein->setObjectName(QStringLiteral("chkGrossKlein"));
    // Right-to-left layout puts the box behind its text.
    chkGrossKlein->setLayoutDirection(Qt::RightToLeft);
    suche->addWidget(chkGrossKlein, 3, 0, 1, 4, Qt::AlignLeft);

    auto *anzahl = new QHBoxLayout;
    haupt->addLayout(anzahl);
    anzahl->addWidget(beschriftung("labGefunden", QString::fromUtf8("Anzahl gefundene Datensätze: ")));
    labAnzahlGefundeneDatensaetze = new QLabel(QStringLiteral("0"), this);
    labAnzahlGefundeneDatensaetze->setObjectName(QStringLiteral("labAnzahlGefundeneDatensaetze"));
    anzahl->addWidget(labAnzahlGefundeneDatensaetze);
    anzahl->addStretch();
    panMeldung = new QWidget(this);
    panMeldung->setObjectName(QStringLiteral("panMeldung"));
    auto *meldungLayout = new QHBoxLayout(panMeldung);
    meldungLayout->setContentsMargins(2, 2, 2, 2);
    labMeldung = new QLabel(panMeldung);
    labMeldung->setObjectName(QStringLiteral("labMeldung"));
    meldungLayout->addWidget(labMeldung);
    panMeldung->hide();
    anzahl->addWidget(panMeldung);

    auto *listen = new QHBoxLayout;
    haupt->addLayout(listen, 1);
    // Starts without rows; each search replaces the content. The two side lists below have a fixed
    // number of rows instead, which are filled from their files.
    grdDbaseKurzabfrage = liste<GridAnsicht>(this, "grdDbaseKurzabfrage", 0);
    grdDbaseKurzabfrage->installEventFilter(this);
    grdDbaseKurzabfrage->setMinimumSize(320, 300);
    listen->addWidget(grdDbaseKurzabfrage, 3);
    auto *rechts = new QVBoxLayout;
    listen->addLayout(rechts, 2);
    rechts->addWidget(beschriftung("labDoppelklick", QStringLiteral("(laden mit Doppelklick):")));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    rechts->addWidget(PageControl1);
    grdFavoriten = liste<GridWidget>(PageControl1, "grdFavoriten", kKurzabfrageListenZeilen);
    PageControl1->addTab(grdFavoriten, QStringLiteral("Favoriten"));
    grdZuletztGeladeneRoehren = liste<GridWidget>(PageControl1, "grdZuletztGeladeneRoehren", kKurzabfrageListenZeilen);
    PageControl1->addTab(grdZuletztGeladeneRoehren, QString::fromUtf8("letzte Röhren"));

    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAbbrechen = new QPushButton(QStringLiteral("&abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    // Enter belongs to the edit and the grids, never to a default button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Hinzufuegen = PopupMenu1->addAction(Meldungstext(712));
    Hinzufuegen->setObjectName(QStringLiteral("Hinzufuegen"));
    Loeschen = PopupMenu1->addAction(Meldungstext(711));
    Loeschen->setObjectName(QStringLiteral("Loeschen"));
    // Without this policy the grid does not emit customContextMenuRequested and the menu would not
    // open.
    grdFavoriten->setContextMenuPolicy(Qt::CustomContextMenu);
    // Item views report the position relative to their viewport, so it is mapped from there;
    // mapping from the grid would be off by any frame or headers around the viewport.
    connect(grdFavoriten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grdFavoriten->viewport()->mapToGlobal(p)); });
    connect(Hinzufuegen, &QAction::triggered, this, &TfrmDbaseKurzabfrage::HinzufuegenClick);
    connect(Loeschen, &QAction::triggered, this, &TfrmDbaseKurzabfrage::LoeschenClick);

    connect(btnSuchen, &QPushButton::clicked, this, &TfrmDbaseKurzabfrage::btnSuchenClick);
    connect(btnAlle, &QPushButton::clicked, this, &TfrmDbaseKurzabfrage::btnAlleClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDbaseKurzabfrage::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmDbaseKurzabfrage::btnAbbrechenClick);
    connect(btnKyrillisch, &QPushButton::clicked, this, &TfrmDbaseKurzabfrage::btnKyrillischClick);
    connect(chkGrossKlein, &QCheckBox::clicked, this, &TfrmDbaseKurzabfrage::chkGrossKleinClick);
    connect(grdDbaseKurzabfrage, &GridAnsicht::cellDoubleClicked, this, [this] { grdDbaseKurzabfrageDblClick(); });
    connect(grdFavoriten, &QTableWidget::cellDoubleClicked, this, [this] { grdFavoritenDblClick(); });
    connect(grdZuletztGeladeneRoehren, &QTableWidget::cellDoubleClicked, this,
            [this] { grdZuletztGeladeneRoehrenDblClick(); });

    resize(640, 480);
    FensterKonvention(this, QStringLiteral("DbaseKurzabfrage"), Beschriftung::Unveraendert);
    // Beyond the general scaling, the grids' fonts and columns follow H : 768.
    if (SkalierungAktiv()) {
        const int h = bibliothek().bildschirmHoehe;
        for (QTableView *g : {static_cast<QTableView *>(grdDbaseKurzabfrage), static_cast<QTableView *>(grdFavoriten),
                              static_cast<QTableView *>(grdZuletztGeladeneRoehren)}) {
            GridSchriftenSkalieren(g, h, kEntwurfsHoehe);
            // The hidden columns stay hidden, as 0 times any factor is 0.
            for (int c = 0; c < g->model()->columnCount(); ++c)
                g->setColumnWidth(c, mal(g->columnWidth(c), h, kEntwurfsHoehe));
        }
    }
    // Taken after the scaling, since FormActivate sets this column to 0 when there is no second
    // field and needs the scaled width to bring it back.
    m_zusatzBreite = grdDbaseKurzabfrage->columnWidth(1);
}

QString TfrmDbaseKurzabfrage::listenDatei(const QString &name) const
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, name);
}

void TfrmDbaseKurzabfrage::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs at each show: refreshes the texts, reloads both side lists from their files and repeats the
// search with the shared search text, so the hits fit the table and fields now set.
void TfrmDbaseKurzabfrage::FormActivate()
{
    const KurzabfrageTexte t = AnbindungKurzabfrageTexte();
    setWindowTitle(roehrenDb().kurzabfrageTitel);
    Loeschen->setText(Meldungstext(711));
    Hinzufuegen->setText(Meldungstext(712));
    grdFavoriten->setToolTip(Meldungstext(713));
    KurzabfrageListeLaden(*grdZuletztGeladeneRoehren, listenDatei(QStringLiteral("LastTubes.dat")));
    KurzabfrageListeLaden(*grdFavoriten, listenDatei(QStringLiteral("Favoriten.dat")));
    edtDbaseKurzabfrage->setText(*t.suchtext);
    chkGrossKlein->setChecked(dbase().grossKlein != 0);
    // Without a second field its column would be empty, so it is folded away until a later
    // activation has one.
    grdDbaseKurzabfrage->setColumnWidth(1, t.zusatzfeld->isEmpty() ? 0 : m_zusatzBreite);
    DBaseKurzabfrageListeLadenExecute();
    edtDbaseKurzabfrage->setFocus();
    // With the whole text selected, typing replaces the old search text at once.
    edtDbaseKurzabfrage->selectAll();
    emit aktiviert();
}

// Searches with the shared search text, not with the content of the edit, so a caller must store
// the text first. The text is turned into a pattern, which replaces it both in the shared texts
// and in the edit.
void TfrmDbaseKurzabfrage::DBaseKurzabfrageListeLadenExecute()
{
    const KurzabfrageTexte t = AnbindungKurzabfrageTexte();
    const int suchfeld = dbase_feldbyname(*t.suchfeld);
    // -1 tells the scan that there is no second field to read.
    const int zusatzfeld = t.zusatzfeld->isEmpty() ? -1 : dbase_feldbyname(*t.zusatzfeld);
    const QString muster = KurzabfrageMuster(*t.suchtext);
    *t.suchtext = muster;
    labMeldung->setText(QStringLiteral("     suche ...     "));
    panMeldung->show();
    int treffer = 0;
    {
        WarteCursor warten;
        WartenMs(100);
        // The old hits go before the scan, so they do not stand beside the message of a running
        // search.
        grdDbaseKurzabfrage->setRowCount(0);
        // The scan and the sort run on a grid in memory; the window's grid takes the result.
        MemoryGrid hits(kKurzabfrageSpalten, kKurzabfrageVorbereitet, 0, 0);
        // The callback lifts the wait cursor while its message is open and sets it again
        // afterwards. Leaving out the second call would unbalance the restore in the destructor of
        // WarteCursor.
        treffer = KurzabfrageDurchsuchen(hits, suchfeld, zusatzfeld, muster, dbase().grossKlein, [] {
            QApplication::restoreOverrideCursor();
            Prompt::zeigen(QStringLiteral("Zuviele Datensätze gefunden. Bitte Auswahl einschränken"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        // The grid was prepared with kKurzabfrageVorbereitet rows; cutting it to the hits keeps
        // unused rows out of the sort and the display. 3 hits leave 3 rows.
        hits.setRowCount(treffer);
        labAnzahlGefundeneDatensaetze->setText(QString::number(treffer));
        labMeldung->setText(QStringLiteral("  sortieren ... "));
        // Lets the window paint the new count and message before the sort takes over.
        QCoreApplication::processEvents();
        // The index is tested first, as a field that was not found has no type. 'C' is the dBASE
        // type of a character field, and the sort is told whether it deals with text.
        const bool textfeld = suchfeld >= 0 && dbase().inst1.felder.value(suchfeld).typ == 'C';
        KurzabfrageSortieren(hits, treffer, textfeld);
        // The rows are moved into the window's grid; hits must not be used after this.
        grdDbaseKurzabfrage->uebernehmen(std::move(hits));
        // Selects the first hit so that OK or Enter has a row to take without a click.
        if (treffer > 0)
            grdDbaseKurzabfrage->setCurrentCell(0, 0);
        edtDbaseKurzabfrage->setText(muster);
        panMeldung->hide();
    }
}

// Searches for the text in the edit and, if the single hit is just the name typed, chooses it
// without a further click.
void TfrmDbaseKurzabfrage::btnSuchenClick()
{
    const KurzabfrageTexte t = AnbindungKurzabfrageTexte();
    const QString text = edtDbaseKurzabfrage->text();
    *t.suchtext = text;
    *t.letzterSuchtext = text;
    DBaseKurzabfrageListeLadenExecute();
    // Asterisks are dropped and case is ignored for the comparison: *el34* becomes el34 and
    // matches a single hit EL34, which is taken as if by OK. EL3* leaves el3, which differs, so
    // the window stays open. A question mark is not removed.
    if (grdDbaseKurzabfrage->rowCount() == 1) {
        QString ohneSterne = edtDbaseKurzabfrage->text();
        ohneSterne.remove(QLatin1Char('*'));
        if (grdDbaseKurzabfrage->cell(0, 0).toLower() == ohneSterne.toLower()) {
            grdDbaseKurzabfrage->setCurrentCell(0, 0);
            btnOKClick();
        }
    }
}

void TfrmDbaseKurzabfrage::btnAlleClick()
{
    // An asterisk alone matches any text; it goes through the normal search and so becomes the
    // last search text too.
    edtDbaseKurzabfrage->setText(QStringLiteral("*"));
    btnSuchenClick();
}

// The common end of a choice. OK and double click on a hit enter it in the last tubes, Enter in
// the hit grid does not. The side lists set nurMitName, so a double click on an empty row stores
// an empty name and result 0 but leaves the window open.
void TfrmDbaseKurzabfrage::waehlen(const StringGrid &grid, int zeile, bool letzteEintragen, bool nurMitName)
{
    const KurzabfrageTexte t = AnbindungKurzabfrageTexte();
    // No selected row (-1) counts as an empty name and gives result 0.
    const QString name = zeile >= 0 ? grid.cell(0, zeile) : QString();
    *t.name = name;
    roehrenDb().kurzabfrageErgebnis = name.isEmpty() ? 0 : 1;
    if (nurMitName && name.isEmpty())
        return;
    // Has to come before done(), which saves the list.
    if (letzteEintragen && zeile >= 0)
        LetzteRoehrenEintragen(*grdZuletztGeladeneRoehren, grid, zeile);
    done(QDialog::Accepted);
}

void TfrmDbaseKurzabfrage::btnOKClick()
{
    waehlen(*grdDbaseKurzabfrage, grdDbaseKurzabfrage->currentRow(), true, false);
}

// The same choice as OK: the last tubes move down by one and the chosen tube comes on
// top, so no row of the list is overwritten or left stale.
void TfrmDbaseKurzabfrage::grdDbaseKurzabfrageDblClick()
{
    waehlen(*grdDbaseKurzabfrage, grdDbaseKurzabfrage->currentRow(), true, false);
}

void TfrmDbaseKurzabfrage::grdDbaseKurzabfrageEnter()
{
    // Closes with the selected hit like OK, but without moving it into the last tubes.
    waehlen(*grdDbaseKurzabfrage, grdDbaseKurzabfrage->currentRow(), false, false);
}

void TfrmDbaseKurzabfrage::grdFavoritenDblClick()
{
    waehlen(*grdFavoriten, grdFavoriten->currentRow(), false, true);
}

void TfrmDbaseKurzabfrage::grdZuletztGeladeneRoehrenDblClick()
{
    waehlen(*grdZuletztGeladeneRoehren, grdZuletztGeladeneRoehren->currentRow(), false, true);
}

// The name is emptied before done(), since FormClose takes an empty name as the sign to leave both
// list files untouched.
void TfrmDbaseKurzabfrage::btnAbbrechenClick()
{
    *AnbindungKurzabfrageTexte().name = QString();
    roehrenDb().kurzabfrageErgebnis = 0;
    done(QDialog::Rejected);
}

// Esc and the close box cancel, as the cancel button does.
void TfrmDbaseKurzabfrage::reject()
{
    // Without this detour a name from an earlier choice would stay in the shared texts and look
    // like a result.
    btnAbbrechenClick();
}

void TfrmDbaseKurzabfrage::btnKyrillischClick()
{
    // The function may not be set, hence the test. Its window leaves the text in kyrillischLatein;
    // if that is empty, edit and hits stay as they are.
    if (roehrenDb().kyrillischFenster)
        roehrenDb().kyrillischFenster();
    const QString latein = roehrenDb().kyrillischLatein;
    if (latein.isEmpty())
        return;
    edtDbaseKurzabfrage->setText(latein);
    btnSuchenClick();
}

void TfrmDbaseKurzabfrage::chkGrossKleinClick()
{
    // Shared with the query form through dbase(). It takes effect at the next search; the hits on
    // display are not searched again.
    dbase().grossKlein = chkGrossKlein->isChecked() ? 1 : 0;
}

// Copies the selected hit over the selected favourites row, so the user first picks the row to be
// replaced. Without a selection in both grids nothing happens. The file is written when the window
// closes with a name.
void TfrmDbaseKurzabfrage::HinzufuegenClick()
{
    const int hit = grdDbaseKurzabfrage->currentRow();
    const int fav = grdFavoriten->currentRow();
    if (hit < 0 || fav < 0)
        return;
    KurzabfrageZeileKopieren(*grdDbaseKurzabfrage, hit, *grdFavoriten, fav);
}

void TfrmDbaseKurzabfrage::LoeschenClick()
{
    const int fav = grdFavoriten->currentRow();
    // Works on the row in the grid; Favoriten.dat follows in FormClose.
    if (fav >= 0)
        KurzabfrageZeileLeeren(*grdFavoriten, fav);
}

// Runs at each close, before the dialog is hidden. An empty name means that nothing was chosen:
// the result is set to 0 and changes to the side lists are not written.
void TfrmDbaseKurzabfrage::FormClose()
{
    if (AnbindungKurzabfrageTexte().name->isEmpty()) {
        roehrenDb().kurzabfrageErgebnis = 0;
        return;
    }
    // Each list is tried for itself, so a failure of the first brings its message and the second
    // is still saved.
    for (const auto &[grid, name] : {std::pair{grdZuletztGeladeneRoehren, QStringLiteral("LastTubes.dat")},
                                     std::pair{grdFavoriten, QStringLiteral("Favoriten.dat")}})
        if (!KurzabfrageListeSpeichern(*grid, listenDatei(name)))
            Prompt::zeigen(QStringLiteral("error: cannot save file '") + listenDatei(name) + QStringLiteral("', write protected?"));
}

void TfrmDbaseKurzabfrage::done(int r)
{
    // Choice and cancel both pass through here, which makes it the one place for the closing work.
    // Name and result must be set by then.
    FormClose();
    QDialog::done(r);
}

bool TfrmDbaseKurzabfrage::eventFilter(QObject *o, QEvent *e)
{
    // Returning true consumes the key, so neither the control nor the dialog handles Enter a
    // second time. Other keys, and Enter in other controls, go on to the base class.
    if (istEnter(e)) {
        if (o == edtDbaseKurzabfrage) {
            btnSuchenClick();
            return true;
        }
        if (o == grdDbaseKurzabfrage) {
            grdDbaseKurzabfrageEnter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
