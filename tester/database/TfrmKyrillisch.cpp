/*
 * Converts Latin text to Cyrillic while it is typed and hands the Latin text back through the
 * shared database state. The constructor registers two callbacks there, one that runs the window
 * modally and one that puts text into its Latin field. Keys and clicks in the letter table both
 * change that field, and its change signal refreshes the Cyrillic one. Showing the window clears
 * the field and the stored answer, and only Enter fills the answer again, so closing in another
 * way leaves it empty.
 */
#include "tester/database/TfrmKyrillisch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "tester/database/kyrillisch.h"
#include "tester/database/roehrendbzustand.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// A font that holds the Cyrillic letters.
QFont russischeSchrift(const QFont &basis)
{
    QFont f = basis;
    // Qt tries the families in this order; size and style stay those of basis.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    return f;
}

// Scales wert by zaehler / nenner and drops the fraction: 18 * 900 / 768 gives 21. The product is
// formed in 64 bits so that it can't overflow an int; nenner must not be 0.
int mal(int wert, int zaehler, int nenner)
{
    return static_cast<int>(static_cast<qint64>(wert) * zaehler / nenner);
}

} // namespace

TfrmKyrillisch::TfrmKyrillisch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmKyrillisch"));
    setWindowTitle(QString::fromUtf8("Kyrillisch - Übersetzungstabelle"));
    FensterAufbauen(this, [this] { fensterBauen(); });
    // The callbacks can outlive the window. The QPointer turns null when the window is destroyed,
    // and both then do nothing.
    QPointer<TfrmKyrillisch> ich(this);
    roehrenDb().kyrillischFenster = [ich] {
        if (ich)
            ich->exec();
    };
    // edtLatein exists only once fensterBauen has run, hence the FensterBereit test beside the
    // null test. Text entered before the window is shown is lost, because FormActivate clears the
    // field.
    roehrenDb().kyrillischEintragen = [ich](const QString &latein) {
        if (ich && FensterBereit(ich))
            ich->edtLatein->setText(latein);
    };
}

void TfrmKyrillisch::fensterBauen()
{
    auto *raster = new QGridLayout(this);
    auto *labLatein = new QLabel(QStringLiteral("Latein"), this);
    labLatein->setObjectName(QStringLiteral("labLatein"));
    auto *labKyrillisch = new QLabel(QStringLiteral("Kyrillisch"), this);
    labKyrillisch->setObjectName(QStringLiteral("labKyrillisch"));
    edtLatein = new QLineEdit(this);
    edtLatein->setObjectName(QStringLiteral("edtLatein"));
    edtKyrillisch = new QLineEdit(this);
    edtKyrillisch->setObjectName(QStringLiteral("edtKyrillisch"));
    edtKyrillisch->setReadOnly(true);
    edtKyrillisch->setFont(russischeSchrift(edtKyrillisch->font()));
    raster->addWidget(labLatein, 0, 0);
    raster->addWidget(labKyrillisch, 0, 1);
    raster->addWidget(edtLatein, 1, 0);
    raster->addWidget(edtKyrillisch, 1, 1);

    // The letter table, filled once.
    grdKyrillisch = new GridWidget(this, 2, kKyrillischZeilen, 0, 0);
    grdKyrillisch->setObjectName(QStringLiteral("grdKyrillisch"));
    grdKyrillisch->setFont(russischeSchrift(grdKyrillisch->font()));
    grdKyrillisch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKyrillisch->setSelectionMode(QAbstractItemView::SingleSelection);
    grdKyrillisch->horizontalHeader()->setDefaultSectionSize(48);
    grdKyrillisch->verticalHeader()->setDefaultSectionSize(18);
    const KyrillischZeile *tabelle = KyrillischTabelle();
    // Column 0 shows the Cyrillic letter, column 1 its Latin form. grdKyrillischClickCell reads
    // column 1, so the two must not change places.
    for (int r = 0; r < kKyrillischZeilen; ++r) {
        grdKyrillisch->setCell(0, r, QString(tabelle[r].buchstabe()));
        grdKyrillisch->setCell(1, r, QString::fromLatin1(tabelle[r].latein));
    }
    raster->addWidget(grdKyrillisch, 2, 0, 1, 2);
    resize(220, 520);

    connect(edtLatein, &QLineEdit::textChanged, this, &TfrmKyrillisch::edtLateinChange);
    // The signal delivers row before column while the handler expects column before row, so the
    // lambda swaps them.
    connect(grdKyrillisch, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grdKyrillischClickCell(spalte, zeile); });
    edtLatein->installEventFilter(this);

    // This window follows H : 768 rather than the general (H - 10) : 768; the rows of
    // its table (H - 10) : 768, less one pixel.
    OnCreateMeldung(QStringLiteral("Kyrillisch"));
    if (SkalierungAktiv()) {
        const int h = bibliothek().bildschirmHoehe;
        // Read before FensterSkalieren, so that a change it makes to the row height can't be
        // counted twice.
        const int zeilenhoehe = grdKyrillisch->verticalHeader()->defaultSectionSize();
        FensterSkalieren(this, h, SkalierungNenner());
        // With H = 1034 and a height of 18 this gives 18 * 1024 / 768 = 24, less one 23. The lower
        // bound of 1 keeps rows from vanishing on very small screens.
        const int neu = std::max(1, mal(zeilenhoehe, SkalierungZaehler(), SkalierungNenner()) - 1);
        // Lowered first because Qt does not let sections get smaller than the header's minimum
        // size.
        grdKyrillisch->verticalHeader()->setMinimumSectionSize(1);
        grdKyrillisch->verticalHeader()->setDefaultSectionSize(neu);
        for (int r = 0; r < kKyrillischZeilen; ++r)
            grdKyrillisch->setRowHeight(r, neu);
    }
}

void TfrmKyrillisch::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmKyrillisch::FormActivate()
{
    edtLatein->clear();
    roehrenDb().kyrillischLatein.clear();
    edtLatein->setFocus();
    emit aktiviert();
}

// Runs for typing, table clicks and text set by the program alike, since textChanged reports them
// all.
void TfrmKyrillisch::edtLateinChange()
{
    edtKyrillisch->setText(KyrillischAusLatein(edtLatein->text()));
}

void TfrmKyrillisch::grdKyrillischClickCell(int spalte, int zeile)
{
    Q_UNUSED(spalte);
    if (zeile < 0 || zeile >= kKyrillischZeilen)
        return;
    // The selection is dropped before the insert because QLineEdit::insert replaces selected text.
    // The Latin form goes in at the cursor: "ja" inserted after the "a" of "abc" gives "ajabc".
    edtLatein->setFocus();
    edtLatein->deselect();
    edtLatein->insert(grdKyrillisch->cell(1, zeile));
    edtLatein->deselect();
}

void TfrmKyrillisch::edtLateinEnter()
{
    // Stored before accept, which ends the modal run and lets the caller read the answer.
    roehrenDb().kyrillischLatein = edtLatein->text();
    accept();
}

bool TfrmKyrillisch::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtLatein && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            edtLateinEnter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
