/*
 * Lets the user connect source rows to target rows by clicking in two grids, and paints the
 * connections as arrows between them. The lists are built by grundBauen, which FensterAufbauen
 * receives as a callback; there the mapping also gets two functions that tell it where an arrow
 * starts and ends. A click in the source list opens a choice, a click in the target list offers it
 * an end, and in between the mouse handlers keep m_zeiger current. paintEvent draws both the
 * finished arrows and the loose one, so a changed mapping shows only after update().
 */
#include "tester/curves/kurvenzuordnungsdialog.h"

#include "common/fensteraufbau.h"
#include "common/pfeilbarcode.h"
#include "platform/gridwidget.h"
#include "tester/core/verbindung.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

KurvenZuordnungsDialog::KurvenZuordnungsDialog(int quellen, int ziele, QWidget *parent)
    : QDialog(parent), zuordnung(quellen, ziele)
{
    setFont(QFont(QStringLiteral("Arial"), 8));
    setMouseTracking(true);
    // The counts are captured by value because the build may run after the constructor has
    // returned. Until then the grid pointers are null.
    FensterAufbauen(this, [this, quellen, ziele] { grundBauen(quellen, ziele); });
}

void KurvenZuordnungsDialog::grundBauen(int quellen, int ziele)
{
    auto *haupt = new QHBoxLayout(this);
    listen = new QHBoxLayout;
    listen->setSpacing(60); // room for the arrows
    // Row 0 holds the headings, hence one row more than there are sources. Source n sits in row n,
    // so clicks, anchors and the mapping count from 1.
    grdKennlinieKopieAuswahl = new GridWidget(this, 4, quellen + 1, 0, 1);
    grdKennlinieKopieAuswahl->setObjectName(QStringLiteral("grdKennlinieKopieAuswahl"));
    grdKopierenNach = new GridWidget(this, 2, ziele + 1, 0, 1);
    grdKopierenNach->setObjectName(QStringLiteral("grdKopierenNach"));
    const QStringList koepfe = {QStringLiteral("copy"), QString(), QString(), QStringLiteral("click")};
    for (int c = 0; c < 4; ++c)
        grdKennlinieKopieAuswahl->setCell(c, 0, koepfe[c]);
    grdKopierenNach->setCell(0, 0, QStringLiteral("click"));
    grdKopierenNach->setCell(1, 0, QStringLiteral("Legende"));
    for (GridWidget *g : {grdKennlinieKopieAuswahl, grdKopierenNach}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->setDefaultSectionSize(21);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setMouseTracking(true);
        // Moves over a grid arrive at its viewport. Without tracking they would come only with a
        // button held down, and the loose arrow would not follow.
        g->viewport()->setMouseTracking(true);
        g->viewport()->installEventFilter(this);
        // Five sources give 6 rows and 21 * 6 + 4 = 130 pixels. With the scroll bars off the list
        // must show its full length, and the anchors below assume unscrolled rows.
        g->setFixedHeight(21 * (g->rowCount()) + 4);
    }
    grdKennlinieKopieAuswahl->setColumnWidth(0, 35);
    grdKennlinieKopieAuswahl->setColumnWidth(1, 40);
    grdKennlinieKopieAuswahl->setColumnWidth(2, 150);
    grdKennlinieKopieAuswahl->setColumnWidth(3, 40);
    grdKennlinieKopieAuswahl->setFixedWidth(35 + 40 + 150 + 40 + 4);
    grdKopierenNach->setColumnWidth(0, 40);
    grdKopierenNach->setColumnWidth(1, 150);
    grdKopierenNach->setFixedWidth(40 + 150 + 4);
    listen->addWidget(grdKennlinieKopieAuswahl, 0, Qt::AlignTop);
    listen->addWidget(grdKopierenNach, 0, Qt::AlignTop);
    haupt->addLayout(listen);
    seite = new QVBoxLayout;
    haupt->addLayout(seite);

    // cellClicked delivers row then column, the handlers take column then row.
    connect(grdKennlinieKopieAuswahl, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grdKennlinieKopieAuswahlClick(spalte, zeile); });
    connect(grdKopierenNach, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grdKopierenNachClick(spalte, zeile); });

    // Middle of row n at the list's right edge, in dialog coordinates like the painter's. With
    // rows of 21 pixels, row 3 lies at top + 63 + 10.
    zuordnung.quellAnker = [this](int n) {
        const QRect r = grdKennlinieKopieAuswahl->geometry();
        const int h = grdKennlinieKopieAuswahl->verticalHeader()->defaultSectionSize();
        return QPoint(r.left() + r.width(), r.top() + n * h + h / 2);
    };
    zuordnung.zielAnker = [this](int t) {
        const QRect r = grdKopierenNach->geometry();
        const int hQuelle = grdKennlinieKopieAuswahl->verticalHeader()->defaultSectionSize();
        const int h = grdKopierenNach->verticalHeader()->defaultSectionSize();
        return QPoint(r.left(), r.top() + t * h + hQuelle / 2);
    };
    zuordnung.loeschen();
}

QPushButton *KurvenZuordnungsDialog::knopf(const char *name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button in a dialog could be pressed by the Enter key.
    b->setAutoDefault(false);
    seite->addWidget(b);
    return b;
}

void KurvenZuordnungsDialog::pfeilKnoepfe()
{
    connect(knopf("btnPfeileAufwaerts", QStringLiteral("^")), &QPushButton::clicked, this,
            &KurvenZuordnungsDialog::btnPfeileAufwaertsClick);
    connect(knopf("btnPfeileAbwaerts", QStringLiteral("v")), &QPushButton::clicked, this,
            &KurvenZuordnungsDialog::btnPfeileAbwaertsClick);
    connect(knopf("btnNextFreePosition", QStringLiteral("nächste freie Position")), &QPushButton::clicked, this,
            &KurvenZuordnungsDialog::btnNextFreePositionClick);
}

void KurvenZuordnungsDialog::actLoeschegrdKoordinatenExecute()
{
    zuordnung.loeschen();
}

void KurvenZuordnungsDialog::actStandardcopyExecute()
{
    zuordnung.standard();
    update();
}

void KurvenZuordnungsDialog::actPfeileVerschiebenExecute(int start)
{
    zuordnung.verschieben(start);
    update();
}

void KurvenZuordnungsDialog::btnPfeileAbwaertsClick()
{
    zuordnung.abwaerts();
    update();
}

void KurvenZuordnungsDialog::btnPfeileAufwaertsClick()
{
    zuordnung.aufwaerts();
    update();
}

void KurvenZuordnungsDialog::btnNextFreePositionClick()
{
    // The list index equals the target row; entry 0 is the heading, not a target.
    QStringList legenden;
    for (int t = 0; t < grdKopierenNach->rowCount(); ++t)
        legenden.append(grdKopierenNach->cell(1, t));
    zuordnung.naechsteFreiePosition(legenden);
    update();
}

void KurvenZuordnungsDialog::grdKennlinieKopieAuswahlClick(int spalte, int zeile)
{
    if (spalte == 3 && zeile >= 1 && zeile <= zuordnung.quellen()) {
        zuordnung.quelleWaehlen(zeile);
        // paintEvent draws a source's arrow only with this mark in column 0.
        grdKennlinieKopieAuswahl->setCell(0, zeile, QStringLiteral("Y"));
        cursorSetzen(true);
    }
    update();
}

void KurvenZuordnungsDialog::grdKopierenNachClick(int spalte, int zeile)
{
    // zielWaehlen is reached only for the click column below the heading; when it returns false,
    // the cursor stays as it is.
    if (spalte == 0 && zeile >= 1 && zuordnung.zielWaehlen(zeile))
        cursorSetzen(false);
    update();
}

// A viewport with a cursor of its own no longer follows the dialog's, so both are set together.
void KurvenZuordnungsDialog::cursorSetzen(bool hand)
{
    const QCursor c(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setCursor(c);
    grdKopierenNach->viewport()->setCursor(c);
}

void KurvenZuordnungsDialog::mouseMoveEvent(QMouseEvent *e)
{
    m_zeiger = e->position().toPoint();
    const QRect q = grdKennlinieKopieAuswahl->geometry();
    if (zuordnung.auswahlOffen() && m_zeiger.x() >= q.right() - 10)
        update();
    QDialog::mouseMoveEvent(e);
}

bool KurvenZuordnungsDialog::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdKopierenNach->viewport() && e->type() == QEvent::MouseMove) {
        const auto *m = static_cast<QMouseEvent *>(e);
        const QPoint imDialog = grdKopierenNach->viewport()->mapTo(this, m->position().toPoint());
        // x is pinned to the target list's left edge: the arrow ends where it can be seen, since
        // the grid covers the dialog's painting, and paintEvent does not take the pointer for one
        // that has moved past the list.
        m_zeiger = QPoint(grdKopierenNach->geometry().left(), imDialog.y());
        if (zuordnung.auswahlOffen())
            update();
    }
    return QDialog::eventFilter(o, e);
}

void KurvenZuordnungsDialog::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    if (verbindung().empfangsSperreStart || verbindung().empfangsSperreEnde || !isVisible())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 1; n <= zuordnung.quellen(); ++n) {
        const KurvenZuordnung::Zeile &z = zuordnung.zeile(n);
        // A 0 in either target coordinate counts as no target.
        if (grdKennlinieKopieAuswahl->cell(0, n) == QLatin1String("Y") && z.nachX != 0 && z.nachY != 0)
            PfeilZeichnen(p, Qt::black, 2, 10, 60, false, z.vonX, z.vonY, z.nachX, z.nachY);
    }
    const QRect ziel = grdKopierenNach->geometry();
    // Below the target list, or more than 10 pixels past its first column, the open choice is
    // dropped. With the list at x = 300 and a column of 40 that is beyond x = 350.
    if (m_zeiger.y() > ziel.bottom() || m_zeiger.x() > ziel.left() + grdKopierenNach->columnWidth(0) + 10) {
        zuordnung.auswahlBeenden();
        setCursor(Qt::ArrowCursor);
        grdKopierenNach->viewport()->setCursor(Qt::ArrowCursor);
    }
    const QRect q = grdKennlinieKopieAuswahl->geometry();
    if (zuordnung.auswahlOffen() && m_zeiger.x() > q.right() - 10) {
        const QPoint von = zuordnung.quellAnker(zuordnung.gewaehlteQuelle());
        PfeilZeichnen(p, Qt::black, 3, 10, 60, false, von.x(), von.y(), m_zeiger.x(), m_zeiger.y());
    }
}

void KurvenZuordnungsDialog::done(int r)
{
    // accept() and reject() both come through here, so no half-made choice or hand cursor is left
    // for the next showing.
    zuordnung.auswahlBeenden();
    setCursor(Qt::ArrowCursor);
    if (grdKopierenNach) // built (a window closed before its first show has no lists)
        grdKopierenNach->viewport()->setCursor(Qt::ArrowCursor);
    QDialog::done(r);
}
