/*
 * Shows the manufacturer table for choosing, sorting, searching and editing. The grid is shared:
 * the constructor publishes it in the database state together with a callback that runs the window
 * modally and returns the chosen row. Each show resets the choice and sorts the grid by the
 * selected radio button; a double click then stores the row number in tag and closes the window.
 * That number is a position in the current sort order, so it has to be used before the grid is
 * sorted again.
 */
#include "tester/database/TfrmTubestockHersteller.h"

#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "tester/database/hersteller.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

TfrmTubestockHersteller::TfrmTubestockHersteller(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTubestockHersteller"));
    setWindowTitle(QStringLiteral("Hersteller"));
    auto *raster = new QGridLayout(this);

    auto *kopf = new QHBoxLayout;
    rbnSortCol0 = new QRadioButton(this);
    rbnSortCol0->setObjectName(QStringLiteral("rbnSortCol0"));
    rbnSortCol1 = new QRadioButton(QStringLiteral("Sortierung"), this);
    rbnSortCol1->setObjectName(QStringLiteral("rbnSortCol1"));
    // The two radio buttons share a parent, so Qt keeps exactly one of them checked. This is why
    // the sort and save calls need to ask only rbnSortCol0.
    rbnSortCol1->setChecked(true);
    auto *labSuche = new QLabel(QStringLiteral("Suche:"), this);
    labSuche->setObjectName(QStringLiteral("labSuche"));
    edtSuche = new QLineEdit(this);
    edtSuche->setObjectName(QStringLiteral("edtSuche"));
    kopf->addWidget(rbnSortCol0);
    kopf->addWidget(rbnSortCol1);
    kopf->addWidget(labSuche);
    kopf->addWidget(edtSuche, 1);
    raster->addLayout(kopf, 0, 0, 1, 2);

    grdHersteller = new GridWidget(this, kHerstellerSpalten, 1, 0, 0);
    grdHersteller->setObjectName(QStringLiteral("grdHersteller"));
    grdHersteller->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into a cell fills it in; a double click chooses the row.
    grdHersteller->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdHersteller->setColumnWidth(0, 64);
    grdHersteller->setColumnWidth(1, 400);
    // Hidden from the operator only; the column's cells stay in the grid and remain available to
    // functions that receive it.
    grdHersteller->setColumnHidden(2, true);
    grdHersteller->verticalHeader()->setDefaultSectionSize(20);
    raster->addWidget(grdHersteller, 1, 0, 1, 2);

    btnNeueZeile = new QPushButton(QString::fromUtf8("neue Zeile anfügen"), this);
    btnNeueZeile->setObjectName(QStringLiteral("btnNeueZeile"));
    btnSpeichern = new QPushButton(QStringLiteral("speichern"), this);
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the search field would
    // press one of them and could append a row.
    btnNeueZeile->setAutoDefault(false);
    btnSpeichern->setAutoDefault(false);
    raster->addWidget(btnNeueZeile, 2, 0);
    raster->addWidget(btnSpeichern, 2, 1);
    resize(520, 500);

    connect(grdHersteller, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) { grdHerstellerDblClick(zeile); });
    // clicked fires only for the button the operator uses, whereas toggled would fire for both and
    // sort twice. A click on the button already checked sorts again, which moves newly typed rows
    // into place.
    connect(rbnSortCol0, &QRadioButton::clicked, this, &TfrmTubestockHersteller::rbnSortClick);
    connect(rbnSortCol1, &QRadioButton::clicked, this, &TfrmTubestockHersteller::rbnSortClick);
    connect(edtSuche, &QLineEdit::textChanged, this, &TfrmTubestockHersteller::edtSucheChange);
    connect(btnNeueZeile, &QPushButton::clicked, this, &TfrmTubestockHersteller::btnNeueZeileClick);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmTubestockHersteller::btnSpeichernClick);

    // This list follows H : 768, its grid's fonts, column widths and row heights too.
    OnCreateMeldung(QStringLiteral("TubestockHersteller"));
    if (SkalierungAktiv()) {
        FensterSkalieren(this, bibliothek().bildschirmHoehe, SkalierungNenner());
        GridSchriftenSkalieren(grdHersteller, bibliothek().bildschirmHoehe, SkalierungNenner());
    }

    // The callback stored in the shared state holds a QPointer, so a call after the window is gone
    // returns kHerstellerKeinerGewaehlt instead of using a dead object.
    QPointer<TfrmTubestockHersteller> ich(this);
    RoehrenDbZustand &z = roehrenDb();
    z.herstellerGrid = grdHersteller;
    z.herstellerFenster = [ich] {
        if (!ich)
            return kHerstellerKeinerGewaehlt;
        // exec blocks until the window closes; tag then holds the row, or the value FormActivate
        // set if nothing was chosen.
        ich->exec();
        return ich->tag;
    };
}

TfrmTubestockHersteller::~TfrmTubestockHersteller()
{
    RoehrenDbZustand &z = roehrenDb();
    // Cleared only while the state still points to this window's grid, so the registration of a
    // window created later survives. The grid is a child widget and still exists here, as Qt
    // deletes children after this body.
    if (z.herstellerGrid == grdHersteller) {
        z.herstellerGrid = nullptr;
        z.herstellerFenster = nullptr;
    }
}

void TfrmTubestockHersteller::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmTubestockHersteller::FormActivate()
{
    // Without this reset, closing the window without a choice would return the row chosen last
    // time.
    tag = kHerstellerKeinerGewaehlt;
    rbnSortClick();
    edtSuche->setFocus();
    emit aktiviert();
}

void TfrmTubestockHersteller::grdHerstellerDblClick(int zeile)
{
    if (zeile < 0)
        return;
    tag = zeile;
    accept();
}

void TfrmTubestockHersteller::rbnSortClick()
{
    HerstellerSortieren(*grdHersteller, rbnSortCol0->isChecked());
}

void TfrmTubestockHersteller::edtSucheChange()
{
    // The radio button state goes along so that the search knows the current sort column. Without
    // a hit the previous selection and scroll position stay.
    const int zeile = HerstellerSuchen(*grdHersteller, edtSuche->text(), rbnSortCol1->isChecked());
    if (zeile < 0)
        return;
    // Shown at the top of the visible rows: first to the end, then back to the row.
    grdHersteller->scrollToBottom();
    grdHersteller->setCurrentCell(zeile, 0);
    // Must come last, because setCurrentCell can itself scroll. Rows close to the end can't reach
    // the top, since the grid scrolls no further than its last row.
    grdHersteller->scrollTo(grdHersteller->model()->index(zeile, 0), QAbstractItemView::PositionAtTop);
}

void TfrmTubestockHersteller::btnNeueZeileClick()
{
    // The old row count is the index of the new row: with 12 rows the new one has index 12 and the
    // count becomes 13. It stays at the end until the next sort. The focus moves to the grid so
    // that typing opens the new row's first cell at once.
    const int zeile = grdHersteller->rowCount();
    grdHersteller->setRowCount(zeile + 1);
    grdHersteller->setCurrentCell(zeile, 0);
    grdHersteller->setFocus();
}

// Cell edits and added rows change only the grid until this runs; neither choosing a row nor
// closing the window calls it.
void TfrmTubestockHersteller::btnSpeichernClick()
{
    // The file the start-up loads (the program keeps the current folder there as well).
    HerstellerSpeichern(*grdHersteller, rbnSortCol0->isChecked(), Pfade::inOrdner(AnbindungProgrammordner(), kHerstellerDatei));
}
