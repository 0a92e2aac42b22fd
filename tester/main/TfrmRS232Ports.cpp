/*
 * Shows the serial ports in a grid and keeps the user's choices as "Y"/"N" text in its cells,
 * which are the dialog's working state. Each show event runs a new port search that fills the
 * grid; a click turns a cell's text over, and closing hands the grid to the marker writer. The
 * check boxes are only a picture of that text, so code that changes cells has to redraw them
 * afterwards. The port count and port number come from the shared interface state, not from
 * members here.
 */
#include "tester/main/TfrmRS232Ports.h"

#include "common/fensteraufbau.h"
#include "common/fenstermass.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/portsuche.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRS232Ports::TfrmRS232Ports(QWidget *parent) : QDialog(parent)
{
    // The control pointers stay null until the builder has run, so a method that touches the grid
    // needs the window built first.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmRS232Ports::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmRS232Ports"));
    setWindowTitle(QStringLiteral("RS232"));
    auto *spalte = new QVBoxLayout(this);

    grdRS232 = new GridWidget(this, PortGrid::kSpalten, 1, 0, 1);
    grdRS232->setObjectName(QStringLiteral("grdRS232"));
    // Cell text changes through code alone; typing into a cell could leave something other than
    // "Y" or "N".
    grdRS232->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRS232->setSelectionMode(QAbstractItemView::NoSelection);
    const QStringList koepfe = {QString(), QStringLiteral("COM"), QStringLiteral("Bezeichung"),
                                QStringLiteral("Gerätename"), QStringLiteral("disable"), QStringLiteral("manuell")};
    // Row 0 carries the headings. setCell and cell take the column first, while Qt's own item
    // takes the row first.
    for (int c = 0; c < koepfe.size(); ++c)
        grdRS232->setCell(c, 0, koepfe.at(c));
    // One width per column: a larger kSpalten needs further entries here, or the loop reads past
    // the array.
    const int breiten[] = {16, 40, 90, 320, 60, 60};
    for (int c = 0; c < PortGrid::kSpalten; ++c)
        grdRS232->setColumnWidth(c, breiten[c]);
    spalte->addWidget(grdRS232);

    const char *hinweise[][2] = {
        {"Label1", "disable: Port wird bei der Verbindungssuche übersprungen (Datei 'disableCOMn.dat')"},
        {"Label2", "manuell: Manuelle Portauswahl, Autosuche ist deaktiviert (Datei 'takeCOMn.dat')"},
        {"Label3", "Änderungen werden erst bei Neutstart der Software wirksam"},
    };
    for (const auto &h : hinweise) {
        auto *l = new QLabel(QString::fromUtf8(h[1]), this);
        l->setObjectName(QString::fromLatin1(h[0]));
        spalte->addWidget(l);
    }
    // Ports that are there but refused for lack of rights, with the remedy.
    labZugriff = new QLabel(this);
    labZugriff->setObjectName(QStringLiteral("labZugriff"));
    labZugriff->setWordWrap(true);
    labZugriff->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labZugriff->setStyleSheet(QStringLiteral("color: #b00000"));
    labZugriff->hide();
    spalte->addWidget(labZugriff);
    auto *reihe = new QHBoxLayout;
    labRS232Port = new QLabel(this);
    labRS232Port->setObjectName(QStringLiteral("labRS232Port"));
    btnAbbrechen = new QPushButton(QStringLiteral("&zurück"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    reihe->addWidget(labRS232Port);
    reihe->addStretch();
    reihe->addWidget(btnAbbrechen);
    spalte->addLayout(reihe);
    resize(640, 360);

    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmRS232Ports::btnAbbrechenClick);
    // Qt reports row, then column; the handler expects them the other way round.
    connect(grdRS232, &QTableWidget::cellClicked, this, [this](int zeile, int spalte) { grdRS232Click(spalte, zeile); });
    // Comes last because the scaling in it works on the finished grid.
    FormCreate();
}

void TfrmRS232Ports::FormCreate()
{
    FensterKonvention(this, QStringLiteral("RS232Ports"), Beschriftung::Unveraendert);
    if (!SkalierungAktiv())
        return;
    // The grid follows the screen height H : 768 beyond the window's own scaling.
    const int h = bibliothek().bildschirmHoehe;
    GridSchriftenSkalieren(grdRS232, h, kEntwurfsHoehe);
    QHeaderView *spalten = grdRS232->horizontalHeader();
    QHeaderView *zeilen = grdRS232->verticalHeader();
    // Multiplied before dividing to keep the integer precision: with a design height of 768 and a
    // screen of 1080, a size of 30 becomes 32400 / 768 = 42, and a row one less, 41. The lower
    // bound of 1 keeps sections from vanishing.
    spalten->setDefaultSectionSize(std::max(1, spalten->defaultSectionSize() * h / kEntwurfsHoehe));
    zeilen->setDefaultSectionSize(std::max(1, zeilen->defaultSectionSize() * h / kEntwurfsHoehe - 1));
}

void TfrmRS232Ports::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmRS232Ports::FormActivate()
{
    // Has to run before the count is tested, as it is what sets it.
    ComPortsSuchenExecute();
    if (schnittstelle().portAnzahl == 0)
        Prompt::zeigen(Meldungstext(606));
    labRS232Port->setText(QString::number(schnittstelle().portNummer));
}

// Button, Escape and the title bar's close all end here, so the markers are written whichever way
// the dialog is left.
void TfrmRS232Ports::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfrmRS232Ports::FormClose()
{
    PortMarkerSchreiben(*grdRS232);
}

void TfrmRS232Ports::btnAbbrechenClick()
{
    // Leads through reject to done, so this button keeps the changes too.
    close();
}

void TfrmRS232Ports::grdRS232Click(int spalte, int zeile)
{
    // Headings and the descriptive columns don't react to clicks.
    if (zeile < grdRS232->fixedRows() || (spalte != PortGrid::kDisable && spalte != PortGrid::kManuell))
        return;
    // The check box of the cell turns over.
    const bool an = grdRS232->cell(spalte, zeile) == QLatin1String("Y");
    grdRS232->setCell(spalte, zeile, an ? QStringLiteral("N") : QStringLiteral("Y"));
    if (spalte == PortGrid::kManuell)
        ManuellExklusiv(*grdRS232, zeile);
    // Redraws all rows, since the call for the manual column is given the whole grid and not just
    // the clicked cell.
    kaestchenZeigen();
}

void TfrmRS232Ports::ComPortsSuchenExecute()
{
    ComPortsSuchen(*grdRS232);
    kaestchenZeigen();
    const QStringList verweigert = PortZugriffeVerweigert(*grdRS232);
    labZugriff->setText(verweigert.join(QLatin1Char('\n')));
    // An empty list hides the label again, so a refusal from an earlier search doesn't linger.
    labZugriff->setVisible(!verweigert.isEmpty());
}

// Works on the rows already in the grid, so ComPortsSuchenExecute comes first.
void TfrmRS232Ports::RichtigenComPortSuchenExecute()
{
    RichtigenComPortSuchen(*grdRS232);
}

void TfrmRS232Ports::kaestchenZeigen()
{
    for (int r = grdRS232->fixedRows(); r < grdRS232->rowCount(); ++r) {
        for (int c : {PortGrid::kDisable, PortGrid::kManuell}) {
            const QString wert = grdRS232->cell(c, r);
            // A cell without text gets no box.
            if (wert.isEmpty())
                continue;
            if (QTableWidgetItem *it = grdRS232->item(r, c)) {
                // Clicks go through grdRS232Click, which turns the "Y"/"N" over.
                it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
                // Qt draws the box because a check state is set, even though the user-checkable
                // flag is gone.
                it->setCheckState(wert == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
}
