/*
 * Builds the summary dialog, fills it and makes it reachable through a function stored in
 * roehrenDb(). Opening it leads from showEvent to FormActivate, which computes the sums into
 * m_summe and writes them to the grid and the two labels; btnDruckenClick later prints from the
 * same m_summe. The flag m_berechnet joins the steps: FormActivate sets it, done clears it, so a
 * further activation of an open window leaves the figures alone.
 */
#include "tester/database/TfrmTubestockZusammenstellung.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "tester/database/indexdruck.h"
#include "tester/database/roehrendbzustand.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

TfrmTubestockZusammenstellung::TfrmTubestockZusammenstellung(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTubestockZusammenstellung"));
    setWindowTitle(QStringLiteral(" - Zusammenstellung"));
    FensterAufbauen(this, [this] { fensterBauen(); });
    // The stock list shows it through the subsystem's state.
    QPointer<TfrmTubestockZusammenstellung> ich(this);
    // The function holds a guarded pointer, not this: a copy that outlives the dialog finds it
    // null and does nothing. exec returns when the dialog is closed.
    roehrenDb().zusammenstellungFenster = [ich] {
        if (ich)
            ich->exec();
    };
}

void TfrmTubestockZusammenstellung::fensterBauen()
{
    auto *l = new QGridLayout(this);
    grdZusammenstellung = new GridWidget(this, 2, 2, 0, 1);
    grdZusammenstellung->setObjectName(QStringLiteral("grdZusammenstellung"));
    grdZusammenstellung->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZusammenstellung->setColumnWidth(0, 150);
    grdZusammenstellung->setColumnWidth(1, 60);
    // setCell takes the column first, then the row: (1, 0) is the heading of the second column.
    grdZusammenstellung->setCell(0, 0, QString::fromUtf8("Röhrentype"));
    grdZusammenstellung->setCell(1, 0, QStringLiteral("Anzahl"));
    auto *labGesamt = new QLabel(QString::fromUtf8("Gesamtanzahl Röhren:"), this);
    labGesamt->setObjectName(QStringLiteral("labGesamt"));
    labCount = new QLabel(QStringLiteral("0"), this);
    labCount->setObjectName(QStringLiteral("labCount"));
    auto *labTypen = new QLabel(QString::fromUtf8("Anzahl Röhrentypen:"), this);
    labTypen->setObjectName(QStringLiteral("labTypen"));
    labAnzahlRoehrenTypen = new QLabel(QStringLiteral("0"), this);
    labAnzahlRoehrenTypen->setObjectName(QStringLiteral("labAnzahlRoehrenTypen"));
    btnDrucken = new QPushButton(QStringLiteral("drucken"), this);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise start a print.
    btnDrucken->setAutoDefault(false);
    l->addWidget(grdZusammenstellung, 0, 0, 1, 2);
    l->addWidget(labGesamt, 1, 0);
    l->addWidget(labCount, 1, 1);
    l->addWidget(labTypen, 2, 0);
    l->addWidget(labAnzahlRoehrenTypen, 2, 1);
    l->addWidget(btnDrucken, 3, 1);
    resize(280, 520);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmTubestockZusammenstellung::btnDruckenClick);

    // This window follows H : 768, its grid's fonts, column widths and row height too.
    OnCreateMeldung(QStringLiteral("TubestockZusammenstellung"));
    if (SkalierungAktiv()) {
        const int h = bibliothek().bildschirmHoehe;
        FensterSkalieren(this, h, 768);
        GridSchriftenSkalieren(grdZusammenstellung, h, 768);
    }
}

TfrmTubestockZusammenstellung::~TfrmTubestockZusammenstellung()
{
    // btnZusammenstellungClick of the stock list tests this function before it calls it, so an
    // empty one means there is no summary to show.
    roehrenDb().zusammenstellungFenster = nullptr;
}

void TfrmTubestockZusammenstellung::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show event also comes when the system restores a minimised window; m_berechnet keeps that
    // from counting again.
    FormActivate();
}

void TfrmTubestockZusammenstellung::done(int r)
{
    // The next opening computes anew.
    m_berechnet = false;
    QDialog::done(r);
}

void TfrmTubestockZusammenstellung::FormActivate()
{
    if (!m_berechnet) {
        m_berechnet = true;
        m_summe = ZusammenstellungBerechnen();
        const int n = static_cast<int>(m_summe.zeilen.size());
        // A header row, the type rows and one empty row below them.
        grdZusammenstellung->setRowCount(2);
        // The grid is first cut to the header and one row, which drops the rows of an earlier
        // opening; the row that stays is blanked here.
        grdZusammenstellung->setCell(0, 1, QString());
        grdZusammenstellung->setCell(1, 1, QString());
        // With three types the grid gets 5 rows: the header 0, the types in 1 to 3 and the blank
        // row 4. Without a hit it keeps 2.
        grdZusammenstellung->setRowCount(n + 2);
        for (int i = 0; i < n; ++i) {
            grdZusammenstellung->setCell(0, i + 1, m_summe.zeilen.at(i).first);
            grdZusammenstellung->setCell(1, i + 1, QString::number(m_summe.zeilen.at(i).second));
        }
        grdZusammenstellung->setCell(0, n + 1, QString());
        grdZusammenstellung->setCell(1, n + 1, QString());
        labCount->setText(QString::number(m_summe.gesamt));
        // Header and blank row are taken off again: 5 rows give 3 types, 2 rows give 0.
        labAnzahlRoehrenTypen->setText(QString::number(grdZusammenstellung->rowCount() - 2));
    }
    emit aktiviert();
}

void TfrmTubestockZusammenstellung::btnDruckenClick()
{
    // Prints the sums as computed at the opening, without counting again, so paper and window
    // agree.
    ZusammenstellungDrucken(m_summe);
}
