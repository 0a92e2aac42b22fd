/*
 * Lists the chart's series in a three-column table, where row r stands for modell.serien[r], and
 * lets the selected row trade places with a neighbour. Column 0 holds the series number, column 1
 * the legend text and column 2 the colour. FormActivate fills in only the colours, so the texts in
 * column 1 have to be set from outside before an exchange can use them. The button handlers check
 * the row limits, then pass both rows to LegendenEintraegeTauschen, which works on the model and
 * the table together.
 */
#include "tester/curves/TfrmKennlinienauswertenChangeLegend.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "platform/gridwidget.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/zeichenelemente.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmKennlinienauswertenChangeLegend::TfrmKennlinienauswertenChangeLegend(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienauswertenChangeLegend::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienauswertenChangeLegend"));
    setWindowTitle(QStringLiteral("Legende"));
    // Replaces the window flags as a whole. Qt hides a visible widget when its flags change, so
    // this belongs in the building step, before the first show.
    setWindowFlags(Qt::Tool);
    setModal(true);
    auto *l = new QHBoxLayout(this);
    grdLegend = new GridWidget(this, 3, Auswertung::kSerien, 1, 0);
    grdLegend->setObjectName(QStringLiteral("grdLegend"));
    grdLegend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLegend->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLegend->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < Auswertung::kSerien; ++r)
        grdLegend->setCell(0, r, QString::number(r + 1));
    grdLegend->setColumnWidth(0, 24);
    grdLegend->setColumnWidth(1, 200);
    grdLegend->setColumnWidth(2, 24);
    l->addWidget(grdLegend, 1);
    auto *knoepfe = new QVBoxLayout;
    btnAuf = new QPushButton(this);
    btnAuf->setObjectName(QStringLiteral("btnAuf"));
    btnAb = new QPushButton(this);
    btnAb->setObjectName(QStringLiteral("btnAb"));
    for (QPushButton *b : {btnAuf, btnAb}) {
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    knoepfe->addStretch(1);
    l->addLayout(knoepfe);
    resize(300, 480);
    connect(btnAuf, &QPushButton::clicked, this, &TfrmKennlinienauswertenChangeLegend::btnAufClick);
    connect(btnAb, &QPushButton::clicked, this, &TfrmKennlinienauswertenChangeLegend::btnAbClick);
    FensterKonvention(this, QStringLiteral("KennlinienauswertenChangeLegend"), Beschriftung::Unveraendert);
    const QScreen *schirm = QGuiApplication::primaryScreen();
    // Without a primary screen 768 is assumed and the font stays as it is. The available height
    // leaves out task bars: a 768 pixel screen with a 40 pixel bar gives 728 and is scaled.
    const int hoehe = schirm ? schirm->availableGeometry().height() : 768;
    if (hoehe < 768)
        GridSchriftSkalieren(grdLegend, hoehe);
}

void TfrmKennlinienauswertenChangeLegend::setVisible(bool sichtbar)
{
    // The arrows' icons come from the icon theme, whose first look-up reads the theme
    // folders: that waits for the first show (before the layout takes the buttons' size),
    // so the program start does not pay for a window that may never open. A show that
    // finds the window not built yet builds it first: the buttons are its controls.
    if (sichtbar)
        FensterBereit(this);
    // The null icon doubles as the mark for "not set yet", so later shows skip the look-up.
    if (sichtbar && btnAuf->icon().isNull()) {
        btnAuf->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        btnAb->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    }
    QDialog::setVisible(sichtbar);
}

void TfrmKennlinienauswertenChangeLegend::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienauswertenChangeLegend::FormActivate()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!a)
        return;
    // Read again at each show, because a series' colour can change between two shows. An exchange
    // leaves this column alone: the colour belongs to the row.
    for (int r = 0; r < Auswertung::kSerien; ++r)
        grdLegend->setCellColor(2, r, FarbwertNachFarbe(a->modell.serien[r].farbe));
}

void TfrmKennlinienauswertenChangeLegend::btnAufClick()
{
    const int r = grdLegend->currentRow();
    // Covers both the top row (0), which has no row above it, and no current row (-1).
    if (r <= 0)
        return;
    LegendenEintraegeTauschen(r, r - 1);
    // The selection follows the moved entry, so repeated clicks carry it on: from row 4 to 3, then
    // to 2. Note the argument order: setCurrentCell takes the row first, setCell and cell take the
    // column first.
    grdLegend->setCurrentCell(r - 1, 1);
}

void TfrmKennlinienauswertenChangeLegend::btnAbClick()
{
    const int r = grdLegend->currentRow();
    // With 25 rows the last index is 24, so row 23 can still move down and row 24 cannot.
    if (r < 0 || r >= grdLegend->rowCount() - 1)
        return;
    LegendenEintraegeTauschen(r, r + 1);
    grdLegend->setCurrentCell(r + 1, 1);
}

void TfrmKennlinienauswertenChangeLegend::LegendenEintraegeTauschen(int a, int b)
{
    TfrmKennlinienAuswerten *fenster = Auswertefenster();
    if (!fenster)
        return;
    // The list is indexed by row number, so it needs the text of every row, blank ones included,
    // for a and b to address the right entries.
    QStringList texte;
    for (int r = 0; r < grdLegend->rowCount(); ++r)
        texte.append(grdLegend->cell(1, r));
    Zeichnen::legendenEintraegeTauschen(fenster->modell, texte, a, b);
    grdLegend->setCell(1, a, texte[a]);
    grdLegend->setCell(1, b, texte[b]);
}
