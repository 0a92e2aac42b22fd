#include "common/fensterkonvention.h"
#include "common/fensterteil.h"

#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QTabWidget>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include <functional>

namespace {

int mal(int v, int z, int n)
{
    return static_cast<int>(static_cast<qint64>(v) * z / n);
}

void schriftSkalieren(QWidget *w, int z, int n)
{
    QFont f = w->font();
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, mal(f.pointSize(), z, n)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, mal(f.pixelSize(), z, n)));
    w->setFont(f);
}

// A control whose font size was set on itself; the others inherit the scaled size.
bool eigeneSchriftgroesse(const QWidget *w)
{
    return w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved);
}

const char *const kRollbarerTeil = "layoutRollbarerTeil";

// The inner parts of a scrolling control (viewport, scroll bars, headers) are placed by
// the control itself whenever its size changes. A part of the window put into a scroll
// area so that it scrolls on a small screen holds the window's own controls again.
bool innenteil(const QWidget *w, const QWidget *fenster)
{
    for (const QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget()) {
        if (auto *sa = qobject_cast<const QScrollArea *>(p); sa && sa->property(kRollbarerTeil).toBool()) {
            const QWidget *teil = sa->widget();
            if (teil && teil != w && teil->isAncestorOf(w))
                return innenteil(w, teil);
            return true;
        }
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// A scroll area that holds its part whole, as the part's own layout would, as long as
// the window fits its screen that way; on a smaller screen the window is bounded by the
// screen and the part scrolls within what is left. In a direction it does not scroll it
// takes the part's size and the room of the other direction's scroll bar while that bar
// shows.
class RollFlaeche : public QScrollArea {
public:
    RollFlaeche(QWidget *eltern, Qt::Orientations richtungen) : QScrollArea(eltern), m_richtungen(richtungen)
    {
        setProperty(kRollbarerTeil, true);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // No stop of its own in the window's tab order: the keys reach the controls as before.
        setFocusPolicy(Qt::NoFocus);
        if (!(richtungen & Qt::Horizontal))
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(richtungen & Qt::Vertical))
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A bar that comes or goes changes the room the part needs across it.
        for (QScrollBar *leiste : {horizontalScrollBar(), verticalScrollBar()})
            leiste->parentWidget()->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        return ganz() + zugabe();
    }

    QSize minimumSizeHint() const override
    {
        QSize m = QScrollArea::minimumSizeHint();
        if (!widget())
            return m;
        const QSize teil = widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) + zugabe();
        if (ganzZeigen)
            return teil;
        if (!(m_richtungen & Qt::Horizontal))
            m.setWidth(teil.width());
        if (!(m_richtungen & Qt::Vertical))
            m.setHeight(teil.height());
        return m;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }

private:
    // The part's whole size: what its layout asks for, or (a part without a layout) the
    // size it was given.
    QSize ganz() const
    {
        const QWidget *teil = widget();
        const QSize wunsch = teil->sizeHint().isValid() ? teil->sizeHint() : teil->size();
        return wunsch.expandedTo(teil->minimumSizeHint()).expandedTo(teil->minimumSize());
    }

    QSize zugabe() const
    {
        const int rahmen = 2 * frameWidth();
        QSize z(rahmen, rahmen);
        if (ganzZeigen)
            return z;
        if (horizontalScrollBar()->isVisibleTo(this))
            z.rheight() += horizontalScrollBar()->sizeHint().height();
        if (verticalScrollBar()->isVisibleTo(this))
            z.rwidth() += verticalScrollBar()->sizeHint().width();
        return z;
    }

    Qt::Orientations m_richtungen;

public:
    // While set, the area needs its part whole (nothing scrolls).
    bool ganzZeigen = true;
};

// Decides for a window about to show whether its scrolling parts show whole (the window
// fits the room it has that way, and grows with them as a window without scrolling parts
// does) or scroll (it does not fit).
void RollenNachPlatz(QWidget *fenster, const QSize &platz)
{
    QLayout *l = fenster->layout();
    if (!l)
        return;
    QList<RollFlaeche *> flaechen;
    for (QScrollArea *a : fenster->findChildren<QScrollArea *>())
        if (a->property(kRollbarerTeil).toBool())
            flaechen.append(static_cast<RollFlaeche *>(a));
    if (flaechen.isEmpty())
        return;
    const auto setzen = [&](bool ganz) {
        for (RollFlaeche *f : flaechen) {
            f->ganzZeigen = ganz;
            f->updateGeometry();
        }
        l->invalidate();
        l->activate();
    };
    setzen(true);
    const QSize braucht = l->totalMinimumSize();
    if (braucht.width() > platz.width() || braucht.height() > platz.height())
        setzen(false);
}

bool vomLayoutPlatziert(const QWidget *w)
{
    const QWidget *eltern = w->parentWidget();
    if (!eltern)
        return false;
    for (const QLayout *l : eltern->findChildren<QLayout *>())
        if (l->indexOf(const_cast<QWidget *>(w)) >= 0)
            return true;
    return false;
}

void gridSkalieren(QTableView *g, int z, int n)
{
    QHeaderView *h = g->horizontalHeader();
    QHeaderView *v = g->verticalHeader();
    // The sizes are taken before the default sizes change, which resizes the sections
    // that still have the default size.
    QList<int> breiten, hoehen;
    const int spalten = g->model() ? g->model()->columnCount() : 0;
    const int zeilen = g->model() ? g->model()->rowCount() : 0;
    for (int c = 0; c < spalten; ++c)
        breiten.append(g->columnWidth(c));
    for (int r = 0; r < zeilen; ++r)
        hoehen.append(g->rowHeight(r));
    h->setDefaultSectionSize(std::max(1, mal(h->defaultSectionSize(), z, n)));
    v->setDefaultSectionSize(std::max(1, mal(v->defaultSectionSize(), z, n)));
    for (int c = 0; c < spalten; ++c)
        g->setColumnWidth(c, std::max(1, mal(breiten[c], z, n)));
    for (int r = 0; r < zeilen; ++r)
        g->setRowHeight(r, std::max(1, mal(hoehen[r], z, n)));
}

const char *const kEntwurfsgroesse = "layoutEntwurfsgroesse";

void rechteckSkalieren(QWidget *w, int z, int n)
{
    const QRect r = w->geometry();
    if (const QSize e = w->property(kEntwurfsgroesse).toSize(); e.isValid())
        w->setProperty(kEntwurfsgroesse, QSize(mal(e.width(), z, n), mal(e.height(), z, n)));
    w->setMinimumSize(mal(w->minimumWidth(), z, n), mal(w->minimumHeight(), z, n));
    if (w->isWindow()) {
        w->move(mal(w->x(), z, n), mal(w->y(), z, n));
        w->resize(mal(r.width(), z, n), mal(r.height(), z, n));
    } else {
        w->setGeometry(mal(r.x(), z, n), mal(r.y(), z, n), mal(r.width(), z, n), mal(r.height(), z, n));
    }
}

} // namespace

namespace {

void kinderSkalieren(QWidget *fenster, int z, int n)
{
    const QList<QWidget *> kinder = fenster->findChildren<QWidget *>();
    // Decide first which controls carry their own size, before the window's font changes.
    QList<QWidget *> eigeneSchrift;
    for (QWidget *k : kinder)
        if (eigeneSchriftgroesse(k))
            eigeneSchrift.append(k);
    for (QWidget *k : kinder) {
        if (!k->isWindow() && !innenteil(k, fenster) && !vomLayoutPlatziert(k))
            rechteckSkalieren(k, z, n);
        if (auto *g = qobject_cast<QTableView *>(k))
            gridSkalieren(g, z, n);
    }
    for (QWidget *k : eigeneSchrift)
        schriftSkalieren(k, z, n);
}

} // namespace

QScrollArea *Rollbar(QWidget *teil, Qt::Orientations richtungen)
{
    auto *flaeche = new RollFlaeche(teil->parentWidget(), richtungen);
    flaeche->setSizePolicy(teil->sizePolicy());
    flaeche->setWidget(teil);
    return flaeche;
}

QScrollArea *Rollbar(QLayout *teil, QWidget *fenster, Qt::Orientations richtungen)
{
    // As a row inside the window's layout it had no margins of its own (or those set on
    // it); on a widget of its own it would take the style's.
    const QMargins raender = teil->contentsMargins();
    auto *flaeche = new RollFlaeche(fenster, richtungen);
    auto *inhalt = new QWidget(flaeche);
    inhalt->setLayout(teil);
    teil->setContentsMargins(raender);
    // A row: it takes the window's width, and across it no more room than it asks for.
    flaeche->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    flaeche->setWidget(inhalt);
    return flaeche;
}

void FensterSkalieren(QWidget *fenster, int z, int n)
{
    if (!fenster || n <= 0)
        return;
    kinderSkalieren(fenster, z, n);
    schriftSkalieren(fenster, z, n);
    rechteckSkalieren(fenster, z, n);
}

void TeilSkalieren(QWidget *teil, int z, int n)
{
    if (teil && n > 0)
        kinderSkalieren(teil, z, n);
}

void GridSchriftenSkalieren(QTableView *grid, int z, int n)
{
    if (!grid || n <= 0)
        return;
    schriftSkalieren(grid, z, n);
    schriftSkalieren(grid->horizontalHeader(), z, n);
    schriftSkalieren(grid->verticalHeader(), z, n);
}

namespace {

// The room the window has inside its frame on the available area of its screen.
QSize Platz(const QWidget *fenster)
{
    const QScreen *schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return {};
    const QSize rahmen = fenster->frameGeometry().size() - fenster->size();
    return schirm->availableGeometry().size() - rahmen;
}

// Bounds a window by the available area of its screen whenever it is shown: a window
// that sizes itself to its contents opens no larger than the screen (its layout shrinks
// the controls down to their minimum sizes, its scrolling parts scroll).
class Einpasser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow()) {
                RollenNachPlatz(w, Platz(w));
                FensterInBildschirmHalten(w);
                // The window system may still answer with the size a native window was
                // created with: checked again once it has.
                QPointer<QWidget> fenster(w);
                QTimer::singleShot(0, w, [fenster] {
                    if (fenster && fenster->isVisible())
                        FensterInBildschirmHalten(fenster);
                });
            }
        return false;
    }
};

} // namespace

void FensterInBildschirmHalten(QWidget *fenster)
{
    const QSize hoechstens = Platz(fenster);
    if (!hoechstens.isValid())
        return;
    // Never below the minimum its layout needs, never above the screen.
    const QSize soll = fenster->size().expandedTo(fenster->minimumSize()).boundedTo(hoechstens);
    if (soll != fenster->size())
        fenster->resize(soll);
}

void FensterEinpassen(QWidget *fenster)
{
    if (fenster->property("layoutEingepasst").toBool())
        return;
    fenster->setProperty("layoutEingepasst", true);
    fenster->installEventFilter(new Einpasser(fenster));
}

void ReiterGanzZeigen(QWidget *fenster)
{
    for (QTabWidget *t : fenster->findChildren<QTabWidget *>()) {
        t->setUsesScrollButtons(false);
        t->setElideMode(Qt::ElideNone);
    }
}

void FensterKonvention(QWidget *fenster, const QString &traceName, Beschriftung beschriftung)
{
    OnCreateMeldung(traceName);
    ReiterGanzZeigen(fenster);
    FensterEinpassen(fenster);
    // A window that sizes itself to its contents takes that size now: a native window
    // created later (X) keeps the size it is created with.
    if (!fenster->testAttribute(Qt::WA_Resized))
        fenster->adjustSize();
    if (SkalierungAktiv())
        FensterSkalieren(fenster, SkalierungZaehler(), SkalierungNenner());
    const QString produkt = bibliothek().produktname;
    switch (beschriftung) {
    case Beschriftung::Unveraendert:
        break;
    case Beschriftung::MitTrenner:
        fenster->setWindowTitle(produkt + QStringLiteral(" - ") + fenster->windowTitle());
        break;
    case Beschriftung::Direkt:
        fenster->setWindowTitle(produkt + fenster->windowTitle());
        break;
    }
}

// ---------------------------------------------------------------------------------------
// The layout rule.

namespace {

const char *const kUeberdeckt = "layoutUeberdeckt";
const char *const kGekuerzt = "layoutGekuerzt";

// Qt's own parts of a compound control carry names beginning with "qt_" (viewport,
// stack and bar of a tab widget, the edit of a spin box, scroll-bar containers).
bool qtTeil(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// True for a widget that Qt places itself inside a compound control of the window,
// and for the content widget of a scroll area (which may be larger than its view).
bool innererTeil(const QWidget *w, const QWidget *fenster)
{
    if (qtTeil(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget()) {
        if (auto *sa = qobject_cast<const QScrollArea *>(p)) {
            // Inside the content widget its controls are the window's again.
            const QWidget *inhalt = sa->widget();
            if (!inhalt)
                return true;
            if (w == inhalt)
                return true;
            if (!inhalt->isAncestorOf(w))
                return true;
            return innererTeil(w, inhalt);
        }
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabBar *>(p)
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QLineEdit *>(p) || qobject_cast<const QScrollBar *>(p)
            || qobject_cast<const QCalendarWidget *>(p) || qobject_cast<const QSplitterHandle *>(p))
            return true;
    }
    return false;
}

bool sichtbar(const QWidget *w, const QWidget *fenster)
{
    return w->isVisibleTo(fenster) && !w->isWindow();
}

QString pfadVon(const QWidget *w, const QWidget *fenster)
{
    QStringList teile;
    for (const QWidget *p = w; p && p != fenster; p = p->parentWidget()) {
        if (qtTeil(p))
            continue;
        QString n = p->objectName();
        if (n.isEmpty()) {
            n = QString::fromLatin1(p->metaObject()->className());
            QString text;
            if (auto *l = qobject_cast<const QLabel *>(p))
                text = l->text();
            else if (auto *b = qobject_cast<const QAbstractButton *>(p))
                text = b->text();
            else if (auto *g = qobject_cast<const QGroupBox *>(p))
                text = g->title();
            if (!text.isEmpty())
                n += QStringLiteral("(\"%1\")").arg(text.left(40));
        }
        teile.prepend(n);
    }
    teile.prepend(fenster->objectName());
    return teile.join(QLatin1Char('/'));
}

QString rechteck(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The size a text takes with its mnemonic ampersands and line breaks as drawn.
QSize textGroesse(const QFontMetrics &fm, QString text)
{
    text.remove(QLatin1Char('\r'));
    return fm.size(Qt::TextShowMnemonic, text);
}

// What a control's text needs and what it has; an empty string when it fits.
QString textBefund(const QWidget *w)
{
    if (w->property(kGekuerzt).toBool())
        return {};
    auto zuSchmal = [](const char *art, const QString &text, int braucht, int hat) {
        return QStringLiteral("%1 \"%2\" gekürzt: braucht %3 px, hat %4").arg(QLatin1String(art), text).arg(braucht).arg(hat);
    };
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || l->hasScaledContents() || !l->pixmap().isNull() || l->movie())
            return {};
        if (l->wordWrap()) {
            const int braucht = l->heightForWidth(l->width());
            if (braucht > l->height() + 1)
                return QStringLiteral("Text \"%1\" abgeschnitten: braucht %2 px Höhe, hat %3")
                    .arg(l->text().left(60))
                    .arg(braucht)
                    .arg(l->height());
            // A word longer than the line still runs out of the label.
            const int wort = l->minimumSizeHint().width();
            if (wort > l->width() + 1)
                return zuSchmal("Text", l->text().left(60), wort, l->width());
            return {};
        }
        const QSize braucht = l->minimumSizeHint();
        if (braucht.width() > l->width() + 1)
            return zuSchmal("Text", l->text().left(60), braucht.width(), l->width());
        if (braucht.height() > l->height() + 2)
            return QStringLiteral("Text \"%1\" abgeschnitten: braucht %2 px Höhe, hat %3")
                .arg(l->text().left(60))
                .arg(braucht.height())
                .arg(l->height());
        return {};
    }
    if (auto *g = qobject_cast<const QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QFontMetrics fm = g->fontMetrics();
        int breite = textGroesse(fm, g->title()).width() + fm.horizontalAdvance(QLatin1Char(' '));
        if (g->isCheckable())
            breite += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, g)
                      + g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, g);
        const QSize braucht = g->style()->sizeFromContents(QStyle::CT_GroupBox, &opt, QSize(breite, fm.height()), g);
        if (braucht.width() > g->width() + 1)
            return zuSchmal("Gruppe", g->title(), braucht.width(), g->width());
        return {};
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        const QFontMetrics fm = b->fontMetrics();
        const QSize text = textGroesse(fm, b->text());
        int breite = text.width();
        int hoehe = text.height();
        if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
            // Their size hint is the indicator, the spacing and the text exactly.
            breite = b->sizeHint().width() - 2;
            hoehe = text.height();
        } else {
            if (!b->icon().isNull())
                breite += b->iconSize().width() + 4;
            // The frame the style draws around the text, at least a pixel each side.
            breite += 2 * qMax(1, b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b)) + 2;
            hoehe += 2;
        }
        if (breite > b->width())
            return zuSchmal("Knopf", b->text(), breite, b->width());
        if (hoehe > b->height() + 2)
            return QStringLiteral("Knopf \"%1\" abgeschnitten: braucht %2 px Höhe, hat %3").arg(b->text()).arg(hoehe).arg(b->height());
        return {};
    }
    if (auto *t = qobject_cast<const QTabWidget *>(w)) {
        const QTabBar *bar = t->tabBar();
        if (!bar->isVisibleTo(t) || bar->count() == 0)
            return {};
        const bool waagerecht = t->tabPosition() == QTabWidget::North || t->tabPosition() == QTabWidget::South;
        int platz = waagerecht ? t->width() : t->height();
        for (Qt::Corner ecke : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (const QWidget *c = t->cornerWidget(ecke); c && c->isVisibleTo(t))
                platz -= waagerecht ? c->width() : c->height();
        const QSize voll = bar->sizeHint();
        const int braucht = waagerecht ? voll.width() : voll.height();
        if (braucht > platz) {
            QStringList texte;
            for (int i = 0; i < bar->count(); ++i)
                texte << bar->tabText(i);
            return QStringLiteral("Reiter passen nicht (%1 px für %2 px: gekürzt oder hinter Pfeilen): %3")
                .arg(platz)
                .arg(braucht)
                .arg(texte.join(QStringLiteral(", ")));
        }
        return {};
    }
    // Our own controls that draw a caption beside a lamp or key say what they need
    // through their minimum size hint, or else through their size hint.
    if (w->metaObject()->indexOfProperty("caption") >= 0) {
        const QSize braucht = w->minimumSizeHint().isValid() ? w->minimumSizeHint() : w->sizeHint();
        if (braucht.isValid() && braucht.width() > w->width() + 1)
            return zuSchmal("Beschriftung", w->property("caption").toString(), braucht.width(), w->width());
    }
    return {};
}

} // namespace

void EntwurfsgroesseSetzen(QWidget *fenster, int breite, int hoehe)
{
    fenster->resize(breite, hoehe);
    fenster->setProperty(kEntwurfsgroesse, QSize(breite, hoehe));
}

void UeberdecktGeschwister(QWidget *steuerelement)
{
    steuerelement->setProperty(kUeberdeckt, true);
}

void TextDarfGekuerztWerden(QWidget *steuerelement)
{
    steuerelement->setProperty(kGekuerzt, true);
}

QStringList LayoutBefunde(const QWidget *fenster, const QRect &verfuegbar)
{
    // A text changed by a timer a moment ago has its new layout still queued: what counts
    // is what the window shows once that has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList befunde;
    const QString name = fenster->objectName();
    if (fenster->width() > verfuegbar.width() || fenster->height() > verfuegbar.height())
        befunde << QStringLiteral("%1: Fenster %2x%3 größer als der Bildschirm %4x%5")
                       .arg(name)
                       .arg(fenster->width())
                       .arg(fenster->height())
                       .arg(verfuegbar.width())
                       .arg(verfuegbar.height());
    if (fenster->width() < fenster->minimumWidth() || fenster->height() < fenster->minimumHeight())
        befunde << QStringLiteral("%1: Fenster %2x%3 kleiner als sein Layout braucht (%4x%5)")
                       .arg(name)
                       .arg(fenster->width())
                       .arg(fenster->height())
                       .arg(fenster->minimumWidth())
                       .arg(fenster->minimumHeight());
    // A design size larger than the screen gives way to the screen (less the frame).
    const QSize rahmen = fenster->frameGeometry().size() - fenster->size();
    if (const QSize e = fenster->property(kEntwurfsgroesse).toSize().boundedTo(verfuegbar.size() - rahmen);
        e.isValid() && fenster->size() != e)
        befunde << QStringLiteral("%1: öffnet mit %2x%3 statt der Entwurfsgröße %4x%5")
                       .arg(name)
                       .arg(fenster->width())
                       .arg(fenster->height())
                       .arg(e.width())
                       .arg(e.height());

    // The controls of the window, grouped by parent.
    QHash<const QWidget *, QList<const QWidget *>> nachEltern;
    for (const QWidget *w : fenster->findChildren<QWidget *>()) {
        if (!sichtbar(w, fenster) || innererTeil(w, fenster))
            continue;
        // A control under a hidden window part (a window of its own) is not shown here.
        bool imFenster = true;
        for (const QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
            if (p->isWindow())
                imFenster = false;
        if (!imFenster)
            continue;
        nachEltern[w->parentWidget()].append(w);
    }
    for (auto it = nachEltern.cbegin(); it != nachEltern.cend(); ++it) {
        const QWidget *eltern = it.key();
        const QList<const QWidget *> &kinder = it.value();
        const QRect innen = eltern->rect();
        for (int i = 0; i < kinder.size(); ++i) {
            const QWidget *k = kinder[i];
            const QRect g = k->geometry();
            if (g.isEmpty())
                continue;
            if (!innen.contains(g))
                befunde << QStringLiteral("%1: liegt bei %2 außerhalb von %3 (%4)")
                               .arg(pfadVon(k, fenster), rechteck(g), pfadVon(eltern, fenster), rechteck(innen));
            if (const QString t = textBefund(k); !t.isEmpty())
                befunde << QStringLiteral("%1: %2").arg(pfadVon(k, fenster), t);
            if (k->property(kUeberdeckt).toBool())
                continue;
            for (int j = i + 1; j < kinder.size(); ++j) {
                const QWidget *n = kinder[j];
                if (n->property(kUeberdeckt).toBool() || n->geometry().isEmpty())
                    continue;
                if (g.intersects(n->geometry()))
                    befunde << QStringLiteral("%1 (%2) überdeckt %3 (%4)")
                                   .arg(pfadVon(k, fenster), rechteck(g), pfadVon(n, fenster), rechteck(n->geometry()));
            }
        }
    }
    befunde.sort();
    return befunde;
}

QStringList LayoutBefundeAllerSeiten(QWidget *fenster, const QRect &verfuegbar)
{
    QStringList befunde = LayoutBefunde(fenster, verfuegbar);
    // Each page of each tab widget in turn; nested tab widgets are walked for every page
    // of the outer one they sit on, since their pages only lay out while shown.
    std::function<void(QTabWidget *)> seitenDurchgehen = [&](QTabWidget *t) {
        const int vorher = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QCoreApplication::processEvents();
            befunde += LayoutBefunde(fenster, verfuegbar);
            for (QTabWidget *innen : t->widget(i)->findChildren<QTabWidget *>())
                if (innen->isVisibleTo(fenster) && innen->parentWidget() && t->widget(i)->isAncestorOf(innen)) {
                    // Only the tab widgets directly on this page; deeper ones come with theirs.
                    const QWidget *p = innen->parentWidget();
                    while (p && !qobject_cast<const QTabWidget *>(p))
                        p = p->parentWidget();
                    if (p == t)
                        seitenDurchgehen(innen);
                }
        }
        t->setCurrentIndex(vorher);
        QCoreApplication::processEvents();
    };
    for (QTabWidget *t : fenster->findChildren<QTabWidget *>()) {
        const QWidget *p = t->parentWidget();
        while (p && p != fenster && !qobject_cast<const QTabWidget *>(p))
            p = p->parentWidget();
        if (p == fenster && t->isVisibleTo(fenster))
            seitenDurchgehen(t);
    }
    befunde.removeDuplicates();
    befunde.sort();
    return befunde;
}
