/*
 * Runs a dialog that shows the hits of a database query one page at a time in a grid. Showing it
 * opens the table and runs the standard query; filters, quick search, barcode and name search put
 * their terms into the shared state from roehrenDb(), run the query again and refill the page. The
 * first hit on the page is dbase().ersterTreffer, which the separate scroll bar, the keys and the
 * wheel move, and column 0 of each row carries the hit number by which editing and deleting find
 * their record. After the editor, the flag neuSortierenNoetig decides between a new query and a
 * mere refill. Closing by any result goes through done(), which closes the table.
 */
#include "tester/database/TabellenListe.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/database/indexdruck.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

ListenGridWidget::ListenGridWidget(QWidget *parent) : GridWidget(parent, 19, kListenZeilen, 1, 1)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid holds just one page of the hits, so its own scroll bar would be of no use;
    // scrAusgabe beside it moves through the whole result.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidth(0, 42);
    setCell(0, 0, QStringLiteral("Index"));
    // Without tracking, mouse moves would be reported only while a button is down, and the event
    // filter could not give the grid the focus on hovering.
    viewport()->setMouseTracking(true);
}

void ListenGridWidget::setzeSpaltenCode(int spalte, int code)
{
    if (spalte < 0)
        return;
    // Columns skipped over get 999, the code range that the quick search refuses. Setting column 3
    // first in an empty list leaves 0 to 2 at 999.
    if (m_codes.size() <= spalte)
        m_codes.resize(spalte + 1, 999);
    m_codes[spalte] = code;
}

void ListenGridWidget::bildSetzen(int spalte, int zeile, const QString &datei)
{
    // QTableWidget takes row before column, while setCell takes column before row. A cell without
    // an item needs one before it can carry an icon, but clearing an icon that was never there
    // creates nothing.
    QTableWidgetItem *it = item(zeile, spalte);
    if (!it) {
        if (datei.isEmpty())
            return;
        setCell(spalte, zeile, QString());
        it = item(zeile, spalte);
    }
    if (it)
        it->setIcon(datei.isEmpty() ? QIcon() : QIcon(datei));
}

TabellenListe::TabellenListe(QWidget *parent) : QDialog(parent)
{
    tmrIdle = new ProgrammTakt(500, this);
    tmrIdle->setObjectName(QStringLiteral("tmrIdle"));
    connect(tmrIdle, &ProgrammTakt::timeout, this, &TabellenListe::tmrIdleTimer);
    FensterAufbauen(this, [this] { grundBauen(); });
}

void TabellenListe::grundBauen()
{
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    labDatenbank = new QLabel(this);
    labDatenbank->setObjectName(QStringLiteral("labDatenbank"));
    btnSelektieren = new QPushButton(QStringLiteral("Abfrage (selektieren/sortieren)"), this);
    btnSelektieren->setObjectName(QStringLiteral("btnSelektieren"));
    auto *labAusgabe = new QLabel(QStringLiteral("gespeicherte Abfrage:"), this);
    labAusgabe->setObjectName(QStringLiteral("labAusgabe"));
    cboAusgabe = new QComboBox(this);
    cboAusgabe->setObjectName(QStringLiteral("cboAusgabe"));
    // Editable so that names which are not in the list can stand here too, such as the one of the
    // last search.
    cboAusgabe->setEditable(true);
    cboAusgabe->setMinimumWidth(160);
    oben->addWidget(labDatenbank);
    oben->addWidget(btnSelektieren);
    oben->addWidget(labAusgabe);
    oben->addWidget(cboAusgabe);
    oben->addStretch();
    haupt->addLayout(oben);

    auto *suche = new QHBoxLayout;
    auto *labSuche = new QLabel(QStringLiteral("suche Name:"), this);
    labSuche->setObjectName(QStringLiteral("labSucheName"));
    memBarcodereader = new QPlainTextEdit(this);
    memBarcodereader->setObjectName(QStringLiteral("memBarcodereader"));
    memBarcodereader->setFixedHeight(26);
    memBarcodereader->setMaximumWidth(200);
    memBarcodereader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btnKyrillisch = new QPushButton(QStringLiteral("K"), this);
    btnKyrillisch->setObjectName(QStringLiteral("btnKyrillisch"));
    btnKyrillisch->setMaximumWidth(30);
    suche->addWidget(labSuche);
    suche->addWidget(memBarcodereader);
    suche->addWidget(btnKyrillisch);
    knopfBereich = suche;
    haupt->addLayout(suche);
    kopfBereich = new QVBoxLayout;
    haupt->addLayout(kopfBereich);

    auto *mitte = new QHBoxLayout;
    grdAusgabe = new ListenGridWidget(this);
    grdAusgabe->setObjectName(QStringLiteral("grdAusgabe"));
    grdAusgabe->setFont(QFont(QStringLiteral("Tahoma"), 8));
    scrAusgabe = new QScrollBar(Qt::Vertical, this);
    scrAusgabe->setObjectName(QStringLiteral("scrAusgabe"));
    scrAusgabe->setRange(0, 0);
    mitte->addWidget(grdAusgabe, 1);
    mitte->addWidget(scrAusgabe);
    haupt->addLayout(mitte, 1);

    auto *unten = new QHBoxLayout;
    auto *labDatensatz = new QLabel(QStringLiteral("Datensatz:"), this);
    labDatensatz->setObjectName(QStringLiteral("labDatensatz"));
    labDsNr = new QLabel(this);
    labDsNr->setObjectName(QStringLiteral("labDsNr"));
    labnumberofindex = new QLabel(this);
    labnumberofindex->setObjectName(QStringLiteral("labnumberofindex"));
    auto *labVon = new QLabel(QStringLiteral("von"), this);
    labVon->setObjectName(QStringLiteral("labVon"));
    labNumberofrecords = new QLabel(this);
    labNumberofrecords->setObjectName(QStringLiteral("labNumberofrecords"));
    btnDrucken = new QPushButton(QStringLiteral("&drucken"), this);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    btnNeuerDatensatz = new QPushButton(QStringLiteral("&neu"), this);
    btnNeuerDatensatz->setObjectName(QStringLiteral("btnNeuerDatensatz"));
    btnLoeschen = new QPushButton(QString::fromUtf8("löschen"), this);
    btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    btnBearbeiten = new QPushButton(QStringLiteral("&bearbeiten"), this);
    btnBearbeiten->setObjectName(QStringLiteral("btnBearbeiten"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    for (QWidget *w : std::initializer_list<QWidget *>{labDatensatz, labDsNr, labnumberofindex, labVon, labNumberofrecords})
        unten->addWidget(w);
    unten->addStretch();
    for (QPushButton *b : {btnDrucken, btnNeuerDatensatz, btnLoeschen, btnBearbeiten, btnOK}) {
        // In a QDialog push buttons are auto-default, so Enter could otherwise trigger one of
        // them.
        b->setAutoDefault(false);
        unten->addWidget(b);
    }
    haupt->addLayout(unten);

    connect(btnSelektieren, &QPushButton::clicked, this, &TabellenListe::btnSelektierenClick);
    // activated comes from a choice by the user only, so the setEditText calls elsewhere do not
    // start a query. valueChanged of the scroll bar, in contrast, also fires on setValue and on
    // range changes that shift the value, hence the signal blockers in the handlers that fill the
    // page themselves.
    connect(cboAusgabe, &QComboBox::activated, this, [this] { cboAusgabeChange(); });
    connect(scrAusgabe, &QScrollBar::valueChanged, this, [this] { scrAusgabeChange(); });
    connect(grdAusgabe, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int spalte) {
        actMaskeAufrufenExecute(zeile, spalte);
        // The grid's current column goes to 2 and back to 1.
        const int r = std::max(1, ausgewaehlteZeile());
        grdAusgabe->setCurrentCell(r, 2);
        grdAusgabe->setCurrentCell(r, 1);
    });
    // -1 stands for the selected row. If no data row is selected this becomes row 0, and the
    // button opens the quick search for column 1 instead of the editor.
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { actMaskeAufrufenExecute(-1, 1); });
    connect(btnNeuerDatensatz, &QPushButton::clicked, this, &TabellenListe::btnNeuerDatensatzClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TabellenListe::btnLoeschenClick);
    connect(btnDrucken, &QPushButton::clicked, this, &TabellenListe::btnDruckenClick);
    connect(btnKyrillisch, &QPushButton::clicked, this, &TabellenListe::btnKyrillischClick);
    connect(btnOK, &QPushButton::clicked, this, &TabellenListe::btnOKClick);
    // Installed once the widgets exist, because eventFilter dereferences grdAusgabe for whatever
    // object it is called with. Keys arrive at the grid itself, wheel and mouse moves at its
    // viewport.
    grdAusgabe->installEventFilter(this);
    grdAusgabe->viewport()->installEventFilter(this);
    memBarcodereader->installEventFilter(this);
    resize(980, 640);
}

QString TabellenListe::programmordner() const
{
    return AnbindungProgrammordner();
}

QString TabellenListe::tabellenordner() const
{
    const QString t = roehrenDb().tabellenordner;
    return t.isEmpty() ? programmordner() : t;
}

void TabellenListe::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Coming back from the record editor is no new opening.
    if (!m_editorOffen)
        FormActivate();
}

void TabellenListe::done(int r)
{
    // accept() and reject() both end in done(), so the table is closed on either way out. A chosen
    // record outlives this because its numbers are already in the shared state.
    FormClose();
    QDialog::done(r);
}

void TabellenListe::FormActivate()
{
    RoehrenDbZustand &z = roehrenDb();
    if (!offeneListeKennung().isEmpty())
        z.offeneListe = offeneListeKennung();
    const QString tabelle = QDir(tabellenordner()).filePath(tabellenDatei());
    if (dbase_open(tabelle) != 1) {
        // The engine has named the file and the cause. A list over no table would only
        // query it again at every step, each with a message of its own: it closes.
        labDatenbank->clear();
        emit aktiviert();
        // Queued because showEvent is still running here; the dialog can only be rejected sensibly
        // once it has been shown. m_offen stays false, so FormClose does not close a table that
        // was never opened.
        QMetaObject::invokeMethod(
            this, [this] {
                if (isVisible())
                    reject();
            },
            Qt::QueuedConnection);
        return;
    }
    m_offen = true;
    labDatenbank->setText(dbase().inst1.dateiname);
    // The record locks of the editor and of deleting: this table, this operator.
    z.sperrPfad = tabelle;
    RechnerUndBenutzerHolen();
    z.sperrBediener = bibliothek().benutzername;
    dbase().multiUser = z.multiUserAktiv;
    layoutBeiAktivierung();
    // The saved queries of this table, in the folder's order.
    {
        const QSignalBlocker sperre(cboAusgabe);
        cboAusgabe->clear();
        const QStringList dateien = QDir(tabellenordner()).entryList({QStringLiteral("*.dba")}, QDir::Files, QDir::Unsorted);
        // Each file is loaded as a test, and only those that load with result 0 are offered.
        for (const QString &d : dateien)
            if (dbase_abfrageladen(QDir(tabellenordner()).filePath(d)) == 0)
                cboAusgabe->addItem(d);
    }
    grdAusgabe->setToolTip(gridHinweis());
    cboAusgabe->setEditText(standardAbfrage());
    // The query's file name travels through the shared state, so it must be set before
    // btnSelektierenClick runs the query.
    z.abfrageLadenDatei = standardAbfrage();
    btnSelektierenClick();
    emit aktiviert();
}

QString TabellenListe::gridHinweis() const
{
    return Meldungstext(605);
}

QString TabellenListe::loeschFrage() const
{
    return Meldungstext(681);
}

void TabellenListe::FormClose()
{
    if (!offeneListeKennung().isEmpty())
        roehrenDb().offeneListe = QStringLiteral("0");
    // Clearing m_offen below keeps a second call from closing the table twice.
    if (m_offen)
        dbase_close();
    m_offen = false;
}

void TabellenListe::ersteZeileWaehlen()
{
    zeileWaehlen(1);
}

void TabellenListe::zeileWaehlen(int zeile)
{
    // Keeps the current column but avoids column 0, which holds the hit number. The upper bound
    // covers a grid with a single column, where column 0 is all there is.
    const int spalte = std::max(1, grdAusgabe->currentColumn());
    grdAusgabe->setCurrentCell(zeile, std::min(spalte, std::max(0, grdAusgabe->columnCount() - 1)));
}

int TabellenListe::ausgewaehlteZeile() const
{
    // Qt reports -1 without a current cell and 0 for the heading row; both become 0, so callers
    // test for one value only.
    const int r = grdAusgabe->currentRow();
    return r >= 1 ? r : 0;
}

void TabellenListe::seiteFuellen()
{
    // One repaint for the whole page, not one per cell.
    const bool sichtbar = grdAusgabe->updatesEnabled();
    grdAusgabe->setUpdatesEnabled(false);
    dbase_gridseitefuellen(*grdAusgabe, programmAnbindung().spalte999);
    nachSeiteFuellen();
    grdAusgabe->setUpdatesEnabled(sichtbar);
}

void TabellenListe::scrollbarSetzen()
{
    dbase_scrollbarsetzen(*scrAusgabe, *grdAusgabe);
}

void TabellenListe::zaehlerZeigen()
{
    labnumberofindex->setText(QString::number(dbase().trefferanzahl));
    labNumberofrecords->setText(QString::number(dbase().inst1.anzahl));
}

void TabellenListe::btnSelektierenClick()
{
    QDir::setCurrent(programmordner());
    // The old page is emptied, and the pending events are handled, before the query starts, so
    // that no stale rows stay on screen while it runs.
    for (int r = 1; r < grdAusgabe->rowCount(); ++r)
        for (int c = 0; c < grdAusgabe->colCount(); ++c)
            grdAusgabe->setCell(c, r, QString());
    QCoreApplication::processEvents();
    DatenbankAbfrageZeigen();
    if (!einfacheAuswahl())
        ersteZeileWaehlen();
    // A new result starts at its first hit. This has to precede seiteFuellen, which fills the page
    // from that position.
    dbase().ersterTreffer = 0;
    seiteFuellen();
    scrollbarSetzen();
    zaehlerZeigen();
    roehrenDb().neuSortierenNoetig = 0;
    if (einfacheAuswahl()) {
        nachAuswahl();
        return;
    }
    const int n = dbase().tabNummer;
    // Only tab numbers 1 to 10 are passed on, and only if the tabs are switched on in the shared
    // state.
    if (roehrenDb().abfrageReiterAnzeigen && n >= 1 && n <= 10)
        reiterZeigen(n);
    kopfUebersetzen();
}

void TabellenListe::kopfUebersetzen()
{
    if (!FremdspracheGewaehlt())
        return;
    for (int c = 0; c < grdAusgabe->colCount(); ++c)
        grdAusgabe->setCell(c, 0, TexteUebersetzen(grdAusgabe->cell(c, 0)));
}

bool TabellenListe::actEinstellungenLadenExecute(const QString &datei)
{
    const std::optional<Spaltenlayout> l = SpaltenlayoutLaden(datei);
    // If the file gives no layout, the columns stay as they are and the caller learns it from the
    // result.
    if (!l)
        return false;
    layoutAnwenden(*l);
    return true;
}

void TabellenListe::layoutAnwenden(const Spaltenlayout &l)
{
    ListenGridWidget *g = grdAusgabe;
    g->setColCount(l.anzahl);
    // Starts at 1 because column 0 keeps the heading and width set in the grid's constructor.
    // value(i) yields a default for a missing entry, so lists shorter than anzahl do not read out
    // of bounds.
    for (int i = 1; i < l.anzahl; ++i) {
        g->setzeSpaltenCode(i, l.codes.value(i));
        g->setCell(i, 0, l.kopf.value(i));
        g->setColumnWidth(i, l.breiten.value(i));
    }
    // With ersteFarbige = 3, columns 0 to 2 are white and those from 3 on take the layout's
    // colour. The heading row is left out.
    for (int c = 0; c < l.anzahl; ++c)
        for (int r = 1; r < g->rowCount(); ++r)
            g->setCellColor(c, r, c < l.ersteFarbige ? QColor(Qt::white) : l.qfarbe());
}

void TabellenListe::cboAusgabeChange()
{
    if (cboAusgabe->currentText().isEmpty())
        return;
    ersteZeileWaehlen();
    roehrenDb().abfrageLadenDatei = cboAusgabe->currentText();
    btnSelektierenClick();
}

void TabellenListe::scrAusgabeChange()
{
    // The bar's value is the number of the first hit on the page, counted from 0.
    dbase().ersterTreffer = scrAusgabe->value();
    seiteFuellen();
}

void TabellenListe::grdAusgabeKeyDown(int taste)
{
    ListenTaste t = ListenTaste::Andere;
    switch (taste) {
    case Qt::Key_Up: t = ListenTaste::Hoch; break;
    case Qt::Key_Down: t = ListenTaste::Runter; break;
    case Qt::Key_PageUp: t = ListenTaste::BildHoch; break;
    case Qt::Key_PageDown: t = ListenTaste::BildRunter; break;
    default: break;
    }
    const int zeilen = grdAusgabe->rowCount();
    const int zeile = ausgewaehlteZeile();
    // Blocked so that the page is filled once, by the call below, and not a second time through
    // scrAusgabeChange. The position is read back from the bar because setValue limits it to the
    // range.
    const QSignalBlocker sperre(scrAusgabe);
    scrAusgabe->setValue(ScrollPositionNachTaste(t, zeile, zeilen, scrAusgabe->value(), scrAusgabe->maximum()));
    dbase().ersterTreffer = scrAusgabe->value();
    seiteFuellen();
    // The key's own effect in the grid: one row, or to the first or last row of the page.
    const int letzte = zeilen - 1;
    switch (t) {
    // The event filter swallows these keys, so the grid does not move by itself. With no row
    // selected (0), both Up and Down land on row 1.
    case ListenTaste::Hoch: zeileWaehlen(std::max(1, zeile - 1)); break;
    case ListenTaste::Runter: zeileWaehlen(std::min(letzte, std::max(1, zeile + 1))); break;
    case ListenTaste::BildHoch: zeileWaehlen(1); break;
    case ListenTaste::BildRunter: zeileWaehlen(letzte); break;
    case ListenTaste::Andere: break;
    }
}

void TabellenListe::grdAusgabeMouseWheel(bool hoch, bool rechts)
{
    const int zeilen = grdAusgabe->rowCount();
    const int letzte = zeilen - 1;
    const int zeile = std::max(1, ausgewaehlteZeile());
    int position = scrAusgabe->value();
    if (rechts) {
        // One row is the heading and one stays as overlap: a grid of 20 rows shows 19 hits and
        // moves by 18. The selected row stays where it is.
        position += hoch ? -(zeilen - 2) : zeilen - 2;
    } else if (hoch) {
        // Without the right button the wheel moves the selection first, and the list scrolls by
        // one hit only when the selection is at the edge of the page.
        if (zeile == 1)
            --position;
        else
            zeileWaehlen(zeile - 1);
    } else {
        if (zeile == letzte)
            ++position;
        else
            zeileWaehlen(zeile + 1);
    }
    // Limited before the comparison, so turning the wheel at either end of the list does not
    // refill the page.
    position = std::clamp(position, 0, scrAusgabe->maximum());
    if (position != scrAusgabe->value())
        scrAusgabe->setValue(position); // fills the page through scrAusgabeChange
}

void TabellenListe::tmrIdleTimer()
{
    const int r = ausgewaehlteZeile();
    // Polled on the timer instead of being tied to each place that changes the selection or the
    // page, so the label may lag by a tick.
    labDsNr->setText(r > 0 ? grdAusgabe->cell(0, r) : QString());
}

void TabellenListe::editorAufrufen()
{
    dbase().multiUser = roehrenDb().multiUserAktiv;
    // Hidden without ending the caller's modal loop, shown again after the editor.
    m_editorOffen = true;
    const bool sichtbar = isVisible();
    if (sichtbar)
        QWidget::setVisible(false);
    editorZeigen();
    if (sichtbar)
        QWidget::setVisible(true);
    m_editorOffen = false;
}

// Row 0 means a quick search in the clicked column; other rows open their record, or choose it in
// selection mode. A negative row is replaced by the selected one.
void TabellenListe::actMaskeAufrufenExecute(int zeile, int spalte)
{
    RoehrenDbZustand &z = roehrenDb();
    if (zeile < 0)
        zeile = ausgewaehlteZeile();
    if (zeile != 0) {
        bool ok = false;
        const int r = ausgewaehlteZeile();
        const int h = r > 0 ? grdAusgabe->cell(0, r).toInt(&ok) : -1;
        // Empty rows fail the number conversion, and -1 marks a row whose record was just deleted.
        // The comparison with the hit count rejects numbers left over from a longer result.
        if (ok && h != -1 && h < dbase().trefferanzahl) {
            z.aktuellerTreffer = h;
            z.aktuellerDatensatz = dbase_trefferdatensatz(h);
            if (waehlerModus()) {
                accept();
                return;
            }
            editorAufrufen();
            // The editor may have moved on to another hit. If that hit is on the page its row is
            // selected; otherwise the page starts at it: on a page with hits 40 to 58, ending at
            // 45 selects row 6, while ending at 100 shows 100 in row 1.
            if (z.aktuellerTreffer != h && trefferNachEditorWaehlen()) {
                // 0 can mean not found because row 0 is the heading.
                int gefunden = 0;
                for (int i = 1; i < grdAusgabe->rowCount() && !gefunden; ++i)
                    if (grdAusgabe->cell(0, i) == QString::number(z.aktuellerTreffer))
                        gefunden = i;
                if (gefunden) {
                    zeileWaehlen(gefunden);
                } else if (z.aktuellerTreffer < dbase().trefferanzahl) {
                    dbase().ersterTreffer = z.aktuellerTreffer;
                    seiteFuellen();
                    ersteZeileWaehlen();
                }
            }
        }
    } else {
        const int code = grdAusgabe->spaltenCode(spalte);
        // Codes from 999 on do not belong to a field of this table, so there is nothing to search
        // by.
        if (code > 998) {
            Prompt::zeigen(QStringLiteral("suchen in Feldern verknüpfter Datenbanken ist nicht möglich"));
            return;
        }
        QString wert;
        const QString feld = dbase_feldnameholen(code);
        // Cancelling or an empty value changes no search terms, and the present result is merely
        // shown again below.
        if (Prompt::aktuell().eingabe(QStringLiteral("Schnellsuche"), feld + QStringLiteral(" = "), wert)
            && !wert.isEmpty()) {
            const DbaseInstanz &t = dbase().inst1;
            // The field type decides how the typed value is put into the query; a code outside the
            // field list counts as character type 'C'.
            const char typ = code >= 0 && code < t.felder.size() ? t.felder.at(code).typ : 'C';
            z.abfrageSuchfeld = feld;
            z.abfrageSuchwert = SchnellsucheWert(wert, typ);
            z.abfrageAnzeigefeld = anzeigefeld();
            DatenbankAbfrageZeigen();
            dbase().ersterTreffer = 0;
            ersteZeileWaehlen();
            // The query form saved the search under this name, so a re-sort repeats it.
            cboAusgabe->setEditText(textNachSchnellsuche());
        }
    }
    if (z.neuSortierenNoetig)
        NeuSortierenExecute();
    else
        AusgebenExecute();
}

void TabellenListe::NeuSortierenExecute()
{
    // Repeats whatever query is named in the box, which is why the searches write their own query
    // name there. Afterwards the first row is selected, so a caller that wants to keep its place
    // must restore it.
    roehrenDb().abfrageLadenDatei = cboAusgabe->currentText();
    DatenbankAbfrageZeigen();
    ersteZeileWaehlen();
    seiteFuellen();
    scrollbarSetzen();
    zaehlerZeigen();
    roehrenDb().neuSortierenNoetig = 0;
}

void TabellenListe::AusgebenExecute()
{
    // The lighter refresh: the result stays and only counters, page and, if there are hits, the
    // scroll bar are renewed.
    if (dbase().trefferanzahl != 0)
        scrollbarSetzen();
    zaehlerZeigen();
    seiteFuellen();
    roehrenDb().neuSortierenNoetig = 0;
}

void TabellenListe::btnNeuerDatensatzClick()
{
    // The flag goes through the shared state, as editorAufrufen takes no arguments; it must be set
    // before that call.
    roehrenDb().neuerDatensatzAngefordert = true;
    editorAufrufen();
    if (roehrenDb().neuSortierenNoetig)
        NeuSortierenExecute();
    else
        AusgebenExecute();
}

void TabellenListe::btnLoeschenClick()
{
    if (Prompt::frage(loeschFrage(), windowTitle(), Prompt::Knoepfe::JaAbbrechen) != Prompt::Antwort::Ja)
        return;
    // Remembered before deleting, so that the list can return to the same place after the query
    // has been repeated.
    const int merk = dbase().ersterTreffer;
    const int zeile = ausgewaehlteZeile();
    bool ok = false;
    const int h = zeile > 0 ? grdAusgabe->cell(0, zeile).toInt(&ok) : -1;
    if (ok && h != -1) {
        // The text in column 1 goes along with the hit number as the label of the record the user
        // saw in this row.
        const ListenLoeschung l = satzLoeschen(h, grdAusgabe->cell(1, zeile));
        if (l == ListenLoeschung::Veraltet)
            Prompt::zeigen(QString::fromUtf8("Der Datensatz wurde inzwischen geändert - nicht gelöscht: ")
                           + grdAusgabe->cell(1, zeile));
        if (l == ListenLoeschung::Geloescht) {
            // The -1 keeps the row from being opened or deleted again as long as it is still on
            // the page.
            grdAusgabe->setCell(0, zeile, QStringLiteral("-1"));
            for (int c = 1; c < grdAusgabe->colCount(); ++c)
                grdAusgabe->setCell(c, zeile, QString());
            NeuSortierenExecute();
            dbase().ersterTreffer = merk;
            seiteFuellen();
            const QSignalBlocker sperre(scrAusgabe);
            scrollbarSetzen();
            // The list has become shorter, so the remembered position may lie past the end. The
            // bar limits it to its range, and the page is filled again from the value it settled
            // on.
            dbase().ersterTreffer = scrAusgabe->value();
            seiteFuellen();
        }
    }
    QDir::setCurrent(programmordner());
}

QString TabellenListe::anzeigefeld() const
{
    // Field 0 of the table goes into the query as the display field, both in the quick search and
    // in suchen().
    return dbase_feldnameholen(0);
}

ListenLoeschung TabellenListe::satzLoeschen(int treffer, const QString &zeilenBezeichnung)
{
    return TabellenSatzLoeschen(treffer, zeilenBezeichnung, programmordner());
}

void TabellenListe::btnDruckenClick()
{
    IndexListeDrucken(*grdAusgabe, druckTitel());
}

void TabellenListe::suchen(const QString &feld, const QString &wert)
{
    // The three search terms must be in the shared state before DatenbankAbfrageZeigen runs. The
    // name put into the box lets a later re-sort repeat this search instead of the query chosen
    // before.
    RoehrenDbZustand &z = roehrenDb();
    z.abfrageSuchfeld = feld;
    z.abfrageAnzeigefeld = anzeigefeld();
    z.abfrageSuchwert = wert;
    DatenbankAbfrageZeigen();
    dbase().ersterTreffer = 0;
    ersteZeileWaehlen();
    cboAusgabe->setEditText(QStringLiteral("LetzteAbfrage.dba"));
    AusgebenExecute();
}

void TabellenListe::memBarcodereaderEnter()
{
    // While the wait below is running, another Enter can come in; without the flag it would start
    // a second search inside the first.
    if (m_barcodeBeschaeftigt)
        return;
    m_barcodeBeschaeftigt = true;
    // The reader's characters still on their way arrive meanwhile.
    WartenMs(250);
    // Only the first line counts: of "ABC" followed by a line break and "123", "ABC" is searched.
    // The box is emptied at once for the next scan.
    const QString s = memBarcodereader->toPlainText().section(QLatin1Char('\n'), 0, 0);
    memBarcodereader->clear();
    suchen(namensFeld(), BarcodeSuchtext(s));
    m_barcodeBeschaeftigt = false;
}

void TabellenListe::btnKyrillischClick()
{
    RoehrenDbZustand &z = roehrenDb();
    // The window is optional. Its result is read from kyrillischLatein, and an empty one leaves
    // the list unchanged.
    if (z.kyrillischFenster)
        z.kyrillischFenster();
    if (z.kyrillischLatein.isEmpty())
        return;
    memBarcodereader->setPlainText(z.kyrillischLatein);
    // The star belongs to the search value only; the box shows the text without it.
    suchen(namensFeld(), z.kyrillischLatein + QLatin1Char('*'));
}

void TabellenListe::btnOKClick()
{
    accept();
}

bool TabellenListe::eventFilter(QObject *o, QEvent *e)
{
    if (o == memBarcodereader && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Consumed here, as the text box would otherwise insert a line break.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            memBarcodereaderEnter();
            return true;
        }
    }
    if (o == grdAusgabe && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
            grdAusgabeKeyDown(k);
            return true;
        }
    }
    if (o == grdAusgabe->viewport()) {
        if (e->type() == QEvent::Wheel) {
            auto *w = static_cast<QWheelEvent *>(e);
            if (w->angleDelta().y() != 0)
                grdAusgabeMouseWheel(w->angleDelta().y() > 0, w->buttons() & Qt::RightButton);
            // Wheel events are consumed even without vertical movement, so the grid never scrolls
            // its own view.
            return true;
        }
        if (e->type() == QEvent::MouseMove)
            grdAusgabe->setFocus();
    }
    return QDialog::eventFilter(o, e);
}
