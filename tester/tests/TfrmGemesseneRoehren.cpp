/*
 * Keeps the list in one grid, which the loaders, the writers and the clipboard copy all work on.
 * The constructor builds it and then records its headers and column count; after a load or a
 * clear, both go back through GemesseneRoehrenSpaltenSetzen. Rows arrive from a CSV file or
 * through zeileHinzufuegen, which writes the whole grid to the local file at once. The load and
 * clear buttons change only the grid, so the local file keeps its old rows until the next
 * lokaleDateiSpeichern.
 */
#include "tester/tests/TfrmGemesseneRoehren.h"

#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/gridcsv.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/tests/gemesseneroehren.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("tuberesults (*.csv)");
}

TfrmGemesseneRoehren::TfrmGemesseneRoehren(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmGemesseneRoehren"));
    setWindowTitle(QStringLiteral("Liste der gemessenen Röhren"));
    auto *l = new QVBoxLayout(this);
    auto *knoepfe = new QHBoxLayout;
    // The buttons stand in the row in the order of these calls.
    auto knopf = [&](const char *name, const QString &text, void (TfrmGemesseneRoehren::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        knoepfe->addWidget(b);
        return b;
    };
    knopf("btnZwischenablage", QStringLiteral("->Zwischenablage"), &TfrmGemesseneRoehren::btnZwischenablageClick);
    knopf("btnLadenCsv", QStringLiteral("laden (csv)"), &TfrmGemesseneRoehren::btnLadenCsvClick);
    knopf("btnSpeichernCsv", QStringLiteral("speichern unter (csv)"), &TfrmGemesseneRoehren::btnSpeichernCsvClick);
    knopf("btnTabelleLoeschen", QStringLiteral("Tabelle löschen"), &TfrmGemesseneRoehren::btnTabelleLoeschenClick);
    auto box = [&](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        knoepfe->addWidget(c);
        return c;
    };
    chkSystem1 = box("chkSystem1", QStringLiteral("1"));
    chkSystem2 = box("chkSystem2", QStringLiteral("2"));
    chkSystem3 = box("chkSystem3", QStringLiteral("3"));
    // Box "1" runs the handler of box "2", as designed.
    connect(chkSystem1, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem2Click);
    // clicked, unlike toggled, is not emitted by setChecked, so code that sets a box must call the
    // handler itself to get the column widths right.
    connect(chkSystem2, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem2Click);
    connect(chkSystem3, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem3Click);
    knoepfe->addStretch();
    l->addLayout(knoepfe);

    grdGemesseneRoehren = new GridWidget(this, kGemesseneRoehrenSpalten, 2, 0, 1);
    grdGemesseneRoehren->setObjectName(QStringLiteral("grdGemesseneRoehren"));
    grdGemesseneRoehren->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
    grdGemesseneRoehren->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGemesseneRoehren->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList &koepfe = GemesseneRoehrenKoepfe();
    for (int c = 0; c < koepfe.size(); ++c)
        grdGemesseneRoehren->setCell(c, 0, koepfe[c]);
    l->addWidget(grdGemesseneRoehren, 1);
    labDateiGemesseneRoehren = new QLabel(this);
    labDateiGemesseneRoehren->setObjectName(QStringLiteral("labDateiGemesseneRoehren"));
    l->addWidget(labDateiGemesseneRoehren);
    resize(900, 400);

    FensterKonvention(this, QStringLiteral("frmGemesseneRoehren"), Beschriftung::Unveraendert);
    // Beyond the window, the grid's fonts follow the screen height.
    if (SkalierungAktiv())
        GridSchriftenSkalieren(grdGemesseneRoehren, SkalierungZaehler() + 10, SkalierungNenner());
    // The headers and the column count as designed.
    for (int c = 0; c < grdGemesseneRoehren->colCount(); ++c)
        VrStringList1.append(grdGemesseneRoehren->cell(c, 0));
    // Taken once, after the headers, so the count matches the length of VrStringList1 and later
    // restores do not depend on what a load did to the grid.
    m_spaltenAnzahl = grdGemesseneRoehren->colCount();
}

void TfrmGemesseneRoehren::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The path is built anew at each show, so the label follows a changed lokaleDatenOrdner.
    FormActivate();
}

QString TfrmGemesseneRoehren::lokaleDatei()
{
    return Pfade::inOrdner(bibliothek().lokaleDatenOrdner, QStringLiteral("tuberesults.csv"));
}

void TfrmGemesseneRoehren::FormActivate()
{
    labDateiGemesseneRoehren->setText(QDir::toNativeSeparators(lokaleDatei()));
}

void TfrmGemesseneRoehren::GemesseneRoehrenSpaltenSetzen()
{
    ::GemesseneRoehrenSpaltenSetzen(*grdGemesseneRoehren, VrStringList1.mid(0, m_spaltenAnzahl));
}

bool TfrmGemesseneRoehren::lokaleDateiLaden()
{
    const QString pfad = Pfade::finden(lokaleDatei());
    if (!QFileInfo::exists(pfad))
        return false;
    const bool ok = GridCsv::laden(pfad, *grdGemesseneRoehren);
    // Runs after a failed load too; the result is held back for the caller until the columns are
    // set.
    GemesseneRoehrenSpaltenSetzen();
    return ok;
}

bool TfrmGemesseneRoehren::lokaleDateiSpeichern()
{
    return GridCsv::speichern(Pfade::finden(lokaleDatei()), *grdGemesseneRoehren);
}

// A false return does not take the row back: it stays in the grid and goes out with the next
// write.
bool TfrmGemesseneRoehren::zeileHinzufuegen(const QStringList &zeile)
{
    const int r = GemesseneRoehreAnhaengen(*grdGemesseneRoehren, zeile);
    grdGemesseneRoehren->selectRow(r);
    // item takes the row first, the reverse of setCell and cell.
    grdGemesseneRoehren->scrollToItem(grdGemesseneRoehren->item(r, 0));
    return lokaleDateiSpeichern();
}

void TfrmGemesseneRoehren::btnZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdGemesseneRoehren));
}

void TfrmGemesseneRoehren::btnLadenCsvClick()
{
    // A cancelled dialog gives an empty path: load and message are skipped, but the steps below
    // still run.
    const QString pfad = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().lokaleDatenOrdner, kFilter);
    if (!pfad.isEmpty() && !GridCsv::laden(pfad, *grdGemesseneRoehren))
        Prompt::zeigen(Meldungstext(22) + QStringLiteral(" - ") + pfad);
    GemesseneRoehrenSpaltenSetzen();
    QDir::setCurrent(bibliothek().programmordner);
}

void TfrmGemesseneRoehren::btnSpeichernCsvClick()
{
    QString pfad = Prompt::aktuell().dateiSpeichern(QString(), lokaleDatei(), kFilter);
    // A file dialog can move the working directory, so it is reset before the early return and a
    // cancel is covered as well.
    QDir::setCurrent(bibliothek().programmordner);
    if (pfad.isEmpty())
        return;
    // "liste" becomes "liste.csv", while "liste.txt" keeps its own suffix.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".csv");
    if (OrdnerIstWurzel(pfad)) {
        Prompt::zeigen(Meldungstext(845));
        return;
    }
    if (GridCsv::speichern(pfad, *grdGemesseneRoehren))
        Prompt::zeigen(Meldungstext(843) + QLatin1Char(' ') + pfad);
    else
        Prompt::zeigen(Meldungstext(844));
}

// Both ends are included, and columns past the grid's end are skipped: with 25 columns, 20 to 26
// stops after 24. A width of 0 collapses a column but keeps its cells.
void TfrmGemesseneRoehren::spaltenBreiten(int von, int bis, int breite)
{
    for (int c = von; c <= bis && c < grdGemesseneRoehren->colCount(); ++c)
        grdGemesseneRoehren->setColumnWidth(c, breite);
}

void TfrmGemesseneRoehren::btnTabelleLoeschenClick()
{
    // Blanked before the row count shrinks, because the row that survives would otherwise keep its
    // text. Starting at fixedRows spares the headers.
    for (int r = grdGemesseneRoehren->fixedRows(); r < grdGemesseneRoehren->rowCount(); ++r)
        for (int c = 0; c < grdGemesseneRoehren->colCount(); ++c)
            grdGemesseneRoehren->setCell(c, r, QString());
    GemesseneRoehrenSpaltenSetzen();
    grdGemesseneRoehren->setRowCount(2);
    // Columns come in blocks of nine, seven at 38 and two at 45, starting at 2, 11 and 20.
    spaltenBreiten(2, 8, 38);
    spaltenBreiten(9, 10, 45);
    // Reapplies the widths from the current boxes, so a hidden system stays hidden after the
    // clear.
    chkSystem2Click();
    chkSystem3Click();
}

// Sets widths from the box's state instead of toggling them, so repeated calls do no harm.
void TfrmGemesseneRoehren::chkSystem2Click()
{
    if (chkSystem2->isChecked()) {
        spaltenBreiten(11, 17, 38);
        spaltenBreiten(18, 19, 45);
    } else {
        spaltenBreiten(11, 19, 0);
    }
}

// The column numbers here are fixed and must move with the order of GemesseneRoehrenKoepfe.
void TfrmGemesseneRoehren::chkSystem3Click()
{
    if (chkSystem3->isChecked()) {
        spaltenBreiten(20, 26, 38);
        spaltenBreiten(27, 28, 45);
    } else {
        spaltenBreiten(20, 28, 0);
    }
}
