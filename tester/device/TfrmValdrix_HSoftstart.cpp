/*
 * Shows the progress of a heater soft start and lets the operator break it off. The window runs no
 * timing of its own: its labels and bar are public, for the heater switching to fill.
 */
#include "tester/device/TfrmValdrix_HSoftstart.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "tester/core/verbindung.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

TfrmValdrix_HSoftstart::TfrmValdrix_HSoftstart(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// The public label and bar pointers are null before this has run, so they may be written to only
// afterwards.
void TfrmValdrix_HSoftstart::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_HSoftstart"));
    setWindowTitle(QStringLiteral("Softstart Heizung"));
    auto *l = new QGridLayout(this);
    auto *u = new QLabel(QStringLiteral("Heizspannung [V]:"), this);
    u->setObjectName(QStringLiteral("Label1"));
    labHeizspannung = new QLabel(this);
    labHeizspannung->setObjectName(QStringLiteral("labHeizspannung"));
    auto *z = new QLabel(QStringLiteral("Zeit [s]:"), this);
    z->setObjectName(QStringLiteral("Label2"));
    labZeit = new QLabel(this);
    labZeit->setObjectName(QStringLiteral("labZeit"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    l->addWidget(u, 0, 0);
    l->addWidget(labHeizspannung, 0, 1);
    l->addWidget(z, 1, 0);
    l->addWidget(labZeit, 1, 1);
    l->addWidget(ProgressBar1, 2, 0, 1, 2);
    setMinimumWidth(260);
}

void TfrmValdrix_HSoftstart::keyPressEvent(QKeyEvent *e)
{
    // QDialog would close the window on Esc. Here the key only sets the operator's abort code and
    // the window stays open until the heater switching closes it.
    if (e->key() == Qt::Key_Escape) {
        AbbruchSetzen(Abbruch::kBediener);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

