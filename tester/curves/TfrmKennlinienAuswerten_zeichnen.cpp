// The evaluation window's annotations (the table grdZeichnen, placing texts, arrow heads and
// lines, their drawing) and the small controls beside the chart: legend click, background
// picture, scale button, cursor readout, measurement number, Esc.
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienauswahlScale.h"
#include "tester/curves/TfrmKennlinienauswertenChangeLegend.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvencsv.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// An event filter that calls a function (the application-wide filters of the window).
class FunktionsFilter : public QObject {
public:
    explicit FunktionsFilter(std::function<bool(QObject *, QEvent *)> f) : m_f(std::move(f)) {}
    // The stored function's result is the filter's answer to Qt: true stops the event before it
    // reaches the watched object, false lets it go on.
    bool eventFilter(QObject *o, QEvent *e) override { return m_f(o, e); }

private:
    std::function<bool(QObject *, QEvent *)> m_f;
};

// Cell editors of the annotation table: numbers in columns 1, 2 and 4, and the key filter
// of column 3 on the editor too.
class ZeichnenDelegat : public QStyledItemDelegate {
public:
    ZeichnenDelegat(TfrmKennlinienAuswerten *fenster, QObject *eltern) : QStyledItemDelegate(eltern), m_fenster(fenster) {}
    // Every editor starts as the base class's editor. A line edit in a number column gets a
    // validator on top, and whatever editor comes back gets the key filter. Without that filter
    // the keys typed into an open editor would bypass the check made on the table itself.
    QWidget *createEditor(QWidget *eltern, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(eltern, option, index);
        auto *edit = qobject_cast<QLineEdit *>(w);
        const int spalte = index.column();
        // Column 3 has no validator because it holds free text for a "T" row and a number for a
        // "-" row. The pattern allows one comma or point and lets every part be missing, so
        // "-12,5", "7." and a lone "-" can be typed, while "1a" is refused.
        if (edit && (spalte == 1 || spalte == 2 || spalte == 4))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*[,.]?[0-9]*")), edit));
        if (w) {
            TfrmKennlinienAuswerten *f = m_fenster;
            auto *filter = new FunktionsFilter([f](QObject *, QEvent *e) {
                if (e->type() != QEvent::KeyPress)
                    return false;
                auto *k = static_cast<QKeyEvent *>(e);
                // The two results have opposite senses: grdZeichnenKeyPress returns true for a key
                // that may pass, while an event filter returns true for one that is swallowed.
                // Hence the negation.
                return !f->grdZeichnenKeyPress(k->key(), k->text());
            });
            // The editor owns its filter, so the filter goes when the view deletes the editor at
            // the end of the edit.
            filter->setParent(w);
            w->installEventFilter(filter);
        }
        return w;
    }

private:
    TfrmKennlinienAuswerten *m_fenster;
};

QString zahl(int n)
{
    return QString::number(n);
}

// The part of a control its window shows: its rectangle, clipped by every parent (a
// scrolling part shows only what its view holds).
QRect sichtbarerTeil(const QWidget *w)
{
    QRect r = w->rect();
    // Each parent's rectangle is mapped into the coordinates of w before it is intersected, so the
    // result is in w's own coordinates too. A control 800 wide that sits at x = -100 in a view 500
    // wide leaves x from 100 to 599. The window itself is not intersected.
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
    return r;
}

} // namespace

// Builds the picture buttons and the drawing panel below them, and connects both. grpMausDaten
// must already have its parent, because the new controls are created on that same parent and are
// laid out in dl.
void TfrmKennlinienAuswerten::zeichnenAufbauen(QVBoxLayout *dl)
{
    QWidget *daten = grpMausDaten->parentWidget();
    auto *grafik = new QHBoxLayout;
    btnGrafikLaden = new QPushButton(QStringLiteral("Grafik laden"), daten);
    btnGrafikLaden->setObjectName(QStringLiteral("btnGrafikLaden"));
    btnGrafikEntfernen = new QPushButton(QStringLiteral("Grafik Entfernen"), daten);
    btnGrafikEntfernen->setObjectName(QStringLiteral("btnGrafikEntfernen"));
    grafik->addWidget(btnGrafikLaden);
    grafik->addWidget(btnGrafikEntfernen);
    dl->addLayout(grafik);

    grpZeichnen = new QGroupBox(QStringLiteral("Zeichnen"), daten);
    grpZeichnen->setObjectName(QStringLiteral("grpZeichnen"));
    auto *zl = new QVBoxLayout(grpZeichnen);
    auto *knoepfe = new QHBoxLayout;
    auto neu = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, grpZeichnen);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, push buttons are otherwise auto-default, and Enter in a table cell could
        // then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnText = neu("btnText", QStringLiteral("Text"));
    btnPfeil = neu("btnPfeil", QStringLiteral("\u25BA"));
    btnLinie = neu("btnLinie", QStringLiteral("-----------"));
    btnZeichnenAufmachen = neu("btnZeichnenAufmachen", QStringLiteral("\u25BC"));
    btnZeichnenFertig = neu("btnZeichnenFertig", QStringLiteral("\u25B2"));
    for (QPushButton *b : {btnText, btnPfeil, btnLinie, btnZeichnenAufmachen, btnZeichnenFertig})
        knoepfe->addWidget(b);
    zl->addLayout(knoepfe);
    labAnweisung = new QLabel(grpZeichnen);
    labAnweisung->setObjectName(QStringLiteral("labAnweisung"));
    // Needed for the yellow that platzierenBeginnen sets as the Window colour: without it the
    // label would not paint its own background.
    labAnweisung->setAutoFillBackground(true);
    zl->addWidget(labAnweisung);
    grdZeichnen = new GridWidget(grpZeichnen, KurvenCsv::kZeichnenSpalten, 2, 0, 1);
    grdZeichnen->setObjectName(QStringLiteral("grdZeichnen"));
    const QStringList kopf = Zeichnen::ueberschriften();
    for (int c = 0; c < kopf.size(); ++c) {
        grdZeichnen->setCell(c, 0, kopf[c]);
        grdZeichnen->setColumnWidth(c, Zeichnen::kSpaltenBreiten[c]);
    }
    grdZeichnen->setItemDelegate(new ZeichnenDelegat(this, grdZeichnen));
    zl->addWidget(grdZeichnen, 1);
    dl->addWidget(grpZeichnen, 1);
    // The panel starts collapsed.
    grdZeichnen->hide();
    labAnweisung->hide();
    btnZeichnenFertig->hide();

    connect(btnText, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnTextClick);
    connect(btnPfeil, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnPfeilClick);
    connect(btnLinie, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnLinieClick);
    connect(btnZeichnenAufmachen, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnZeichnenAufmachenClick);
    connect(btnZeichnenFertig, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnZeichnenFertigClick);
    connect(btnGrafikLaden, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnGrafikLadenClick);
    connect(btnGrafikEntfernen, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnGrafikEntfernenClick);
    // The signal gives the row first, the handler takes the column first, so the lambda swaps
    // them.
    connect(grdZeichnen, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grdZeichnenClickCell(spalte, zeile); });
    // After an edit was taken into the cell (the view's own slot runs first).
    connect(grdZeichnen->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            &TfrmKennlinienAuswerten::grdZeichnenCellsChanged);
    // This filter checks the keys that arrive while no cell editor has the focus, so a refused key
    // cannot open an editor either. The delegate's filter does the same job inside an open editor.
    auto *tastenFilter = new FunktionsFilter([this](QObject *, QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        return !grdZeichnenKeyPress(k->key(), k->text());
    });
    tastenFilter->setParent(grdZeichnen);
    grdZeichnen->installEventFilter(tastenFilter);
}

// ---- Drawing the annotations ---------------------------------------------------------

void TfrmKennlinienAuswerten::zeichnungenZeichnen(QPainter &p, int links, int oben)
{
    const GridWidget *g = grdZeichnen;
    // A cross coordinate of 0 stands for no mouse position. Rows that still lack a position can
    // then not be drawn, see below.
    const bool maus = modell.kreuzX != 0 && modell.kreuzY != 0;
    p.save();
    for (int r = 1; r < g->rowCount(); ++r) {
        const QString art = g->cell(0, r);
        // An empty column 1 marks an annotation that is still being placed. It is drawn at the
        // mouse with the current defaults, since its size and colour cells are filled only after
        // the click. A placed row is drawn from its own cells, relative to the plot corner given
        // by links and oben.
        const bool offen = g->cell(1, r).isEmpty();
        const int x = offen ? modell.kreuzX : Zeichnen::ganzerTeil(g->cell(1, r));
        const int y = offen ? modell.kreuzY : Zeichnen::ganzerTeil(g->cell(2, r));
        if (offen && !maus)
            continue;
        if (art == QLatin1String(">")) {
            const Zeichnen::Vorgaben &v = zeichenVorgaben;
            const int groesse = offen ? v.pfeilGroesse : Zeichnen::ganzerTeil(g->cell(4, r));
            const int f1 = offen ? v.pfeilFarbe1 : Zeichnen::ganzerTeil(g->cell(5, r));
            const int f2 = offen ? v.pfeilFarbe2 : Zeichnen::ganzerTeil(g->cell(6, r));
            p.setPen(QPen(FarbwertNachFarbe(f2), 1));
            p.setBrush(FarbwertNachFarbe(f1));
            p.drawPolygon(Zeichnen::pfeilDreieck(links + x, oben + y, groesse));
        } else if (art == QLatin1String("T")) {
            const Zeichnen::Vorgaben &v = zeichenVorgaben;
            const int groesse = offen ? v.textGroesse : Zeichnen::ganzerTeil(g->cell(4, r));
            const int f1 = offen ? v.textFarbe1 : Zeichnen::ganzerTeil(g->cell(5, r));
            const int f2 = offen ? v.textFarbe2 : Zeichnen::ganzerTeil(g->cell(6, r));
            QFont schrift(offen ? v.textSchrift : g->cell(7, r));
            // QFont accepts only point sizes above 0, so a smaller number in the cell is raised to
            // 1.
            schrift.setPointSize(std::max(1, groesse));
            p.setFont(schrift);
            const QString text = g->cell(3, r);
            // The huge rectangle keeps the text from being confined. What comes back is the box
            // the text really takes up, and this box is filled with the second colour as
            // background before the text is drawn in the first.
            const QRect rahmen = QFontMetrics(schrift).boundingRect(QRect(links + x, oben + y, 10000, 10000),
                                                                    Qt::AlignLeft | Qt::AlignTop, text);
            p.fillRect(rahmen, FarbwertNachFarbe(f2));
            p.setPen(FarbwertNachFarbe(f1));
            p.drawText(rahmen, Qt::AlignLeft | Qt::AlignTop, text);
        } else if (art == QLatin1String("-")) {
            // A line without a start point has nothing to be drawn from. btnLinieClick enters the
            // "-" together with the start point, so the preview begins after the first click.
            if (offen)
                continue;
            int x2 = 0, y2 = 0;
            // "-99" in column 3 means that the start is set and the end is not yet clicked. Until
            // then the end follows the mouse, and the line is left out when there is no mouse
            // position.
            if (g->cell(3, r) == QLatin1String("-99")) {
                if (!maus)
                    continue;
                x2 = modell.kreuzX;
                y2 = modell.kreuzY;
            } else {
                x2 = Zeichnen::ganzerTeil(g->cell(3, r));
                y2 = Zeichnen::ganzerTeil(g->cell(4, r));
            }
            // In a "-" row column 5 is the colour and column 6 the width, unlike the other kinds,
            // where both are colours. A width of 0 is drawn as 1.
            p.setPen(QPen(FarbwertNachFarbe(Zeichnen::ganzerTeil(g->cell(5, r))),
                          std::max(1, Zeichnen::ganzerTeil(g->cell(6, r)))));
            p.drawLine(links + x, oben + y, links + x2, oben + y2);
        }
    }
    p.restore();
}

// ---- Placing -------------------------------------------------------------------------

void TfrmKennlinienAuswerten::platzierenBeginnen(int meldung)
{
    // Common start of the three placing buttons. Autoscale is switched off first, and its handler
    // is called directly because setChecked does not emit the clicked signal.
    if (chkAutoscale->isChecked()) {
        chkAutoscale->setChecked(false);
        chkAutoscaleClick();
    }
    // The panel must be open, because the label with the instruction is part of it.
    btnZeichnenAufmachenClick();
    QPalette pal = labAnweisung->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    labAnweisung->setPalette(pal);
    labAnweisung->setText(Meldungstext(meldung));
    // From here on 1 means that a placing is running. Whoever sets it back to 0 cancels it, and
    // aufKlickWarten notices that at its next turn. The buttons are locked so that no second
    // placing starts inside the first one's wait.
    modell.zeichnenPlatzieren = 1;
    for (QPushButton *b : {btnText, btnPfeil, btnLinie})
        b->setEnabled(false);
    // Opening the panel can change the layout. The pending events are handled before the plot is
    // measured, so that the reference size belongs to the plot the user then clicks in.
    QCoreApplication::processEvents();
    const QRectF p = plotFlaeche();
    modell.referenzHoehe = p.height();
    modell.referenzBreite = p.width();
}

// Counterpart of platzierenBeginnen, reached after a completed placing as well as after a
// cancelled one. The row must be finished or cleared before this call, since the chart is redrawn
// from the table here.
void TfrmKennlinienAuswerten::platzierenEnden()
{
    for (QPushButton *b : {btnText, btnPfeil, btnLinie})
        b->setEnabled(true);
    labAnweisung->setPalette(QPalette());
    labAnweisung->clear();
    modell.zeichnenPlatzieren = 0;
    chartAktualisieren();
    QCoreApplication::processEvents();
}

// Waits for one click and returns true only if it came and the placing is still running; a cancel
// wins over a click that arrived in the same turn. klickX must be -99 on entry, the mark for no
// click, or the wait ends at once with an old position.
bool TfrmKennlinienAuswerten::aufKlickWarten()
{
    // Short waits keep the window working: the chart's mouse-down stores the click, Esc, a
    // table click or closing the panel or the window cancel.
    while (modell.klickX == -99 && modell.zeichnenPlatzieren == 1) {
        WartenMs(5);
        if (ProgrammEndet())
            modell.zeichnenPlatzieren = 0;
    }
    return modell.klickX != -99 && modell.zeichnenPlatzieren == 1;
}

// The number is written first because grdZeichnenGetCellColor reads it back from the cell. Column
// 0 of the row must be filled by then too, since the kind of annotation decides which columns are
// colour cells.
void TfrmKennlinienAuswerten::farbzelleSetzen(int spalte, int zeile, int farbwert)
{
    grdZeichnen->setCell(spalte, zeile, zahl(farbwert));
    grdZeichnenGetCellColor(spalte, zeile);
}

// Stores the click relative to the plot's corner, so that the annotation moves with the plot. With
// the plot's left edge at 60.7 and a click at 210 the cell gets 150, because the edge is cut to 60
// first.
void TfrmKennlinienAuswerten::klickEintragen(int r, int spalteX, int spalteY, const QRectF &plot)
{
    grdZeichnen->setCell(spalteX, r, zahl(modell.klickX - static_cast<int>(plot.left())));
    grdZeichnen->setCell(spalteY, r, zahl(modell.klickY - static_cast<int>(plot.top())));
}

// Closes a successful placing. The click is reset so that the next wait starts empty, and the
// table grows to one free row after r: for r = 1 it has 3 rows, and the next annotation goes into
// row 2, found as rowCount() - 1.
void TfrmKennlinienAuswerten::platziert(int r)
{
    grdZeichnen->setCurrentCell(r, 0);
    modell.klickX = modell.klickY = -99;
    grdZeichnen->setRowCount(r + 2);
}

void TfrmKennlinienAuswerten::btnTextClick()
{
    platzierenBeginnen(824);
    QString text = QStringLiteral("text");
    // A cancelled prompt only ends the placing. aufKlickWarten then returns false without waiting,
    // and the row is cleared on the same path as after Esc.
    if (!Prompt::aktuell().eingabe(QStringLiteral("Text"), QString(), text))
        modell.zeichnenPlatzieren = 0;
    const int r = grdZeichnen->rowCount() - 1;
    grdZeichnen->setCell(0, r, QStringLiteral("T"));
    // Kind and text are entered before the click while column 1 stays empty, so the text already
    // follows the mouse as a preview.
    grdZeichnen->setCell(3, r, text);
    QCoreApplication::processEvents();
    labAnweisung->setText(Meldungstext(825));
    const QRectF p = plotFlaeche();
    if (!aufKlickWarten()) {
        // Only these two cells were written so far; clearing them makes the row the free one
        // again.
        grdZeichnen->setCell(0, r, QString());
        grdZeichnen->setCell(3, r, QString());
    } else {
        const Zeichnen::Vorgaben &v = zeichenVorgaben;
        klickEintragen(r, 1, 2, p);
        grdZeichnen->setCell(4, r, zahl(v.textGroesse));
        farbzelleSetzen(5, r, v.textFarbe1);
        farbzelleSetzen(6, r, v.textFarbe2);
        grdZeichnen->setCell(7, r, v.textSchrift);
        platziert(r);
    }
    platzierenEnden();
}

// Runs like btnTextClick without the prompt. Before the click only column 0 is filled, so a cancel
// has just that one cell to undo.
void TfrmKennlinienAuswerten::btnPfeilClick()
{
    platzierenBeginnen(821);
    const int r = grdZeichnen->rowCount() - 1;
    grdZeichnen->setCell(0, r, QStringLiteral(">"));
    QCoreApplication::processEvents();
    const QRectF p = plotFlaeche();
    if (!aufKlickWarten()) {
        grdZeichnen->setCell(0, r, QString());
    } else {
        const Zeichnen::Vorgaben &v = zeichenVorgaben;
        klickEintragen(r, 1, 2, p);
        grdZeichnen->setCell(4, r, zahl(v.pfeilGroesse));
        farbzelleSetzen(5, r, v.pfeilFarbe1);
        farbzelleSetzen(6, r, v.pfeilFarbe2);
        platziert(r);
    }
    platzierenEnden();
}

// A line needs two clicks and so two waits. The row stays empty during the first one; the second
// is entered only if the first was successful, and a cancel in either ends in the same clearing
// branch.
void TfrmKennlinienAuswerten::btnLinieClick()
{
    platzierenBeginnen(822);
    const int r = grdZeichnen->rowCount() - 1;
    const QRectF p = plotFlaeche();
    bool geklickt = aufKlickWarten();
    if (geklickt) {
        grdZeichnen->setCell(0, r, QStringLiteral("-"));
        klickEintragen(r, 1, 2, p);
        // These marks let the drawing run the line from the start point to the mouse until
        // klickEintragen overwrites them with the end point.
        grdZeichnen->setCell(3, r, QStringLiteral("-99"));
        grdZeichnen->setCell(4, r, QStringLiteral("-99"));
        farbzelleSetzen(5, r, zeichenVorgaben.linienFarbe);
        grdZeichnen->setCell(6, r, zahl(zeichenVorgaben.linienBreite));
        labAnweisung->setText(Meldungstext(823));
        // Without this reset the second wait would return at once and the end point would equal
        // the start point.
        modell.klickX = modell.klickY = -99;
        QCoreApplication::processEvents();
        geklickt = aufKlickWarten();
    }
    if (!geklickt) {
        for (int c = 0; c <= 6; ++c)
            grdZeichnen->setCell(c, r, QString());
        // The colour cell was tinted after the first click, and clearing its text does not take
        // the tint away.
        grdZeichnen->setCellColor(5, r, Qt::white);
    } else {
        klickEintragen(r, 3, 4, p);
        platziert(r);
    }
    platzierenEnden();
}

void TfrmKennlinienAuswerten::btnZeichnenAufmachenClick()
{
    grdZeichnen->show();
    labAnweisung->show();
    btnZeichnenAufmachen->hide();
    btnZeichnenFertig->show();
}

// Closing the panel also cancels a running placing, because the instruction and the table
// disappear with it.
void TfrmKennlinienAuswerten::btnZeichnenFertigClick()
{
    grdZeichnen->hide();
    labAnweisung->hide();
    labAnweisung->clear();
    ZeichenmodusBeenden();
    btnZeichnenAufmachen->show();
    btnZeichnenFertig->hide();
}

// Cancels by changing the shared state only. The button handler that is still waiting finds
// zeichnenPlatzieren at 0, clears its own row and calls platzierenEnden. Without a running placing
// the call does no more than reset the values and enable the buttons.
void TfrmKennlinienAuswerten::ZeichenmodusBeenden()
{
    modell.zeichnenPlatzieren = 0;
    modell.klickX = modell.klickY = -99;
    for (QPushButton *b : {btnText, btnPfeil, btnLinie})
        b->setEnabled(true);
    QCoreApplication::processEvents();
}

// ---- Editing the table ---------------------------------------------------------------

void TfrmKennlinienAuswerten::grdZeichnenClickCell(int spalte, int zeile)
{
    if (ProgrammEndet())
        return;
    // A click into the table, even into the heading or an empty row, ends a running placing.
    ZeichenmodusBeenden();
    WartenMs(100);
    GridWidget *g = grdZeichnen;
    const QString art = g->cell(0, zeile);
    // Only rows that hold an annotation react; the heading and the free row at the end are left
    // out.
    if (zeile < 1 || zeile >= g->rowCount() || art.isEmpty())
        return;
    Zeichnen::Vorgaben &v = zeichenVorgaben;
    // A click on the kind in column 0 deletes the annotation.
    if (spalte == 0) {
        for (int c = 0; c < g->colCount(); ++c)
            g->setCellColor(c, zeile, Qt::white);
        // The table must keep its heading and one free row. With 2 rows it first grows to 3, so
        // that 2 remain after the removal.
        if (g->rowCount() <= 2)
            g->setRowCount(g->rowCount() + 1);
        QCoreApplication::processEvents();
        for (int c = 0; c < g->colCount(); ++c)
            g->setCell(c, zeile, QString());
        g->removeRow(zeile);
        QCoreApplication::processEvents();
    } else if (spalte == 4) {
        // A click on the size makes it the default for the next annotation of that kind. In a "-"
        // row column 4 is the y of the end point, so nothing is taken over there.
        if (art == QLatin1String(">"))
            v.pfeilGroesse = Zeichnen::ganzerTeil(g->cell(4, zeile));
        else if (art == QLatin1String("T"))
            v.textGroesse = Zeichnen::ganzerTeil(g->cell(4, zeile));
    } else if (spalte == 5 || spalte == 6) {
        // In a "-" row this column is the line width, which is typed in and not chosen as a
        // colour.
        if (spalte == 6 && art == QLatin1String("-"))
            return;
        int farbe = 0;
        // A cancelled dialog changes nothing.
        if (!farbeWaehlen(farbe))
            return;
        farbzelleSetzen(spalte, zeile, farbe);
        // The chosen colour also becomes the default for the next annotation of the same kind.
        if (art == QLatin1String(">"))
            (spalte == 5 ? v.pfeilFarbe1 : v.pfeilFarbe2) = farbe;
        else if (art == QLatin1String("T"))
            (spalte == 5 ? v.textFarbe1 : v.textFarbe2) = farbe;
        else if (art == QLatin1String("-"))
            v.linienFarbe = farbe;
    } else if (spalte == 7) {
        if (art != QLatin1String("T"))
            return;
        QFont schrift(g->cell(7, zeile));
        // The table keeps the font in two cells, the size in column 4 and the family in column 7.
        // The dialog's font is put together from both, and its result is split up again.
        schrift.setPointSize(std::max(1, Zeichnen::ganzerTeil(g->cell(4, zeile))));
        if (!Prompt::aktuell().schrift(schrift))
            return;
        g->setCell(4, zeile, zahl(schrift.pointSize()));
        g->setCell(7, zeile, schrift.family());
    }
    chartAktualisieren();
}

void TfrmKennlinienAuswerten::grdZeichnenCellsChanged()
{
    if (ProgrammEndet())
        return;
    // The signal's editor is not used: the edited cell is taken to be the current one. Sizes and
    // line widths become defaults for later annotations, other columns only cause the redraw.
    const int zeile = grdZeichnen->currentRow(), spalte = grdZeichnen->currentColumn();
    const QString art = grdZeichnen->cell(0, zeile);
    if (zeile >= 1 && spalte == 4) {
        if (art == QLatin1String(">"))
            zeichenVorgaben.pfeilGroesse = Zeichnen::ganzerTeil(grdZeichnen->cell(4, zeile));
        else if (art == QLatin1String("T"))
            zeichenVorgaben.textGroesse = Zeichnen::ganzerTeil(grdZeichnen->cell(4, zeile));
    } else if (zeile >= 1 && spalte == 6 && art == QLatin1String("-")) {
        zeichenVorgaben.linienBreite = Zeichnen::ganzerTeil(grdZeichnen->cell(6, zeile));
    }
    chartAktualisieren();
}

// Returns true if the key may go on to the table or editor. The heading and the state without a
// current row (-1) let everything pass. Otherwise kind and column decide together, since column 3
// is text in one kind of row and a coordinate in another.
bool TfrmKennlinienAuswerten::grdZeichnenKeyPress(int taste, const QString &text)
{
    if (ProgrammEndet())
        return true;
    const int zeile = grdZeichnen->currentRow();
    if (zeile < 1)
        return true;
    return Zeichnen::tasteDurchlassen(grdZeichnen->cell(0, zeile), grdZeichnen->currentColumn(), taste, text);
}

void TfrmKennlinienAuswerten::grdZeichnenGetCellColor(int spalte, int zeile)
{
    const QString art = grdZeichnen->cell(0, zeile);
    if (zeile < 1 || !Zeichnen::istFarbzelle(art, spalte))
        return;
    const QColor farbe = FarbwertNachFarbe(Zeichnen::ganzerTeil(grdZeichnen->cell(spalte, zeile)));
    grdZeichnen->setCellColor(spalte, zeile, farbe);
    // The number gets the same colour as its background, so the cell looks like a plain colour
    // field while its value stays readable for the code.
    if (QTableWidgetItem *it = grdZeichnen->item(zeile, spalte))
        it->setForeground(farbe);
}

// ---- Chart-side controls -------------------------------------------------------------

void TfrmKennlinienAuswerten::crtKennlinieClickLegend()
{
    auto *dialog = qobject_cast<TfrmKennlinienauswertenChangeLegend *>(
        FensterVon(QStringLiteral("TfrmKennlinienauswertenChangeLegend")));
    if (!dialog)
        return;
    // The titles go into the dialog's table and come back after it closes. The result of exec is
    // not looked at, so they are taken over however the dialog was closed.
    for (int k = 0; k < Auswertung::kSerien; ++k)
        dialog->grdLegend->setCell(1, k, modell.serien[k].titel);
    dialog->move(x() + width() / 3, y() + height() / 5);
    dialog->exec();
    for (int k = 0; k < Auswertung::kSerien; ++k) {
        modell.serien[k].titel = dialog->grdLegend->cell(1, k);
        // The model and the table count the series from 0, serieUebertragen from 1.
        serieUebertragen(k + 1);
    }
    crtKennlinie->serienNeu();
    actSkalierenExecute();
}

void TfrmKennlinienAuswerten::btnGrafikLadenClick()
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), QString(), QStringLiteral("Bild/Picture *.bmp; *.jpg (*.bmp *.jpg)"));
    if (!datei.isEmpty()) {
        // The file is read into a local image first, so a failed load leaves the previous picture
        // and its file name in place.
        QImage bild;
        if (!bild.load(datei)) {
            Prompt::zeigen(QStringLiteral("Bild '") + datei + QStringLiteral("' kann nicht gelesen werden"));
        } else {
            labHintergrundgrafikFile->setText(datei);
            hintergrundBild = bild;
            hintergrundGanz = false;
        }
    }
    QCoreApplication::processEvents();
    // Start and end of the band are made equal before the redraw. This and the scale dialog below
    // also follow when the file choice was cancelled or the picture could not be read.
    modell.bandStart = modell.bandEnde;
    chartAktualisieren();
    btnScaleClick();
}

void TfrmKennlinienAuswerten::btnGrafikEntfernenClick()
{
    // A null image stands for no background picture.
    hintergrundBild = QImage();
    labHintergrundgrafikFile->setText(QStringLiteral("---"));
    chartAktualisieren();
}

void TfrmKennlinienAuswerten::btnScaleClick()
{
    if (auto *d = qobject_cast<QDialog *>(FensterVon(QStringLiteral("TfrmKennlinienauswahlScale"))))
        d->exec();
}

void TfrmKennlinienAuswerten::edtMessungNummerChange()
{
    const QString text = edtMessungNummer->text();
    if (text.isEmpty())
        return;
    // Text that counts as zero but is not exactly "0" is replaced: "00" becomes "0". The
    // comparison with "0" also ends the recursion, because the second run passes this test.
    if (TextNachDouble(text) == 0.0 && text != QLatin1String("0")) {
        edtMessungNummer->setText(QStringLiteral("0"));
        return; // the change of the text ran this handler for "0"
    }
    // atoi stops at the first character that is no digit, so "12,7" gives number 12, while the
    // environment below receives the text as typed.
    haupt().messungId = std::atoi(text.toLatin1().constData());
    if (PruefUmgebung *u = hauptUmgebung())
        u->messungAusAuswertung(text);
}

// May be called repeatedly with the same value: a second switch-on keeps the filter that is
// installed, a second switch-off finds none. The filter only listens and returns false for every
// event, so mouse and keys still reach their targets.
void TfrmKennlinienAuswerten::anwendungsfilterSetzen(bool an)
{
    if (!an) {
        if (m_anwendungsfilter)
            qApp->removeEventFilter(m_anwendungsfilter.get());
        m_anwendungsfilter.reset();
        return;
    }
    if (m_anwendungsfilter)
        return;
    m_anwendungsfilter = std::make_unique<FunktionsFilter>([this](QObject *o, QEvent *e) {
        if (e->type() == QEvent::MouseMove) {
            ApplicationEvents1Message(e);
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            // The window sees every key first.
            auto *w = qobject_cast<QWidget *>(o);
            // The filter sees the keys of the whole application. Esc counts only for widgets of
            // this window, so closing another dialog with it does not cancel a placing. The same
            // key press may be seen at several widgets, which does no harm because cancelling
            // twice changes nothing more.
            if (w && w->window() == this)
                FormKeyDown(27);
        }
        return false;
    });
    qApp->installEventFilter(m_anwendungsfilter.get());
}

// Must be given mouse events only, because the event is cast without a check. The position is
// taken globally and mapped to the chart, since the event may belong to any widget.
void TfrmKennlinienAuswerten::ApplicationEvents1Message(QEvent *e)
{
    if (!isActiveWindow() && !isVisible())
        return;
    const QPoint global = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
    const QPoint imChart = crtKennlinie->mapFromGlobal(global);
    const QRectF p = plotFlaeche();
    int kx = 0, ky = 0;
    // Only the part of the chart that can be seen counts, enlarged by one pixel to the right and
    // below. Elsewhere kx and ky stay 0, which means no position.
    if (sichtbarerTeil(crtKennlinie).adjusted(0, 0, 1, 1).contains(imChart)) {
        kx = imChart.x() - static_cast<int>(p.left());
        ky = imChart.y() - static_cast<int>(p.top());
    }
    // A step from a position to 0 means that the pointer has left the chart, so it is repainted
    // once. The remembered value keeps further moves outside from repainting it again.
    if (kx == 0 && m_vorigesKreuzX != 0)
        chtRepaintExecute();
    m_vorigesKreuzX = kx;
    cursorAnzeigen(kx, ky);
}

void TfrmKennlinienAuswerten::cursorAnzeigen(int kx, int ky)
{
    if (kx != 0 && ky != 0) {
        const QRectF p = plotFlaeche();
        // kx and ky count from the plot's corner, while wertBeiPixel is given chart pixels, so the
        // corner is added back.
        const QPointF wert = wertBeiPixel(kx + p.left(), ky + p.top());
        modell.kurvenAchsenArtBerechnen();
        labSpannungAnCursor->setText(ZahlAllgemein(Runden2(wert.x())));
        labStromAnCursor->setText(ZahlAllgemein(Runden2(wert.y())));
    } else {
        labSpannungAnCursor->setText(QStringLiteral("0"));
        labStromAnCursor->setText(QStringLiteral("0"));
    }
}

void TfrmKennlinienAuswerten::FormKeyDown(int taste)
{
    // 27 is the key code of Esc, passed in by the application filter.
    if (taste == 27)
        ZeichenmodusBeenden();
}

void TfrmKennlinienAuswerten::keyPressEvent(QKeyEvent *e)
{
    // Esc ends a placing (through the window's key preview), it does not close the window.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
