/*
 * Builds the window around the print grid and publishes the grid through
 * roehrenDb().indexDruckGrid for the lifetime of the window, so the printing code needs no access
 * to the window itself.
 */
#include "tester/database/TfrmDbaseIndexPrint.h"

#include "common/fensterkonvention.h"
#include "tester/database/roehrendbzustand.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmDbaseIndexPrint::TfrmDbaseIndexPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDbaseIndexPrint"));
    setWindowTitle(QStringLiteral("frmDbaseIndexPrint"));
    auto *l = new QVBoxLayout(this);
    auto *Label1 = new QLabel(QString::fromUtf8("Listendruck über Index"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    l->addWidget(Label1);
    grdDbaseIndexPrint = new DruckGridWidget(this);
    grdDbaseIndexPrint->setObjectName(QStringLiteral("grdDbaseIndexPrint"));
    l->addWidget(grdDbaseIndexPrint);
    FensterKonvention(this, QStringLiteral("DbaseIndexPrint"), Beschriftung::Unveraendert);
    roehrenDb().indexDruckGrid = grdDbaseIndexPrint;
}

TfrmDbaseIndexPrint::~TfrmDbaseIndexPrint()
{
    // Clears the entry if it still points to this grid; one entered later by another window stays.
    if (roehrenDb().indexDruckGrid == grdDbaseIndexPrint)
        roehrenDb().indexDruckGrid = nullptr;
}
