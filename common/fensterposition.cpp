/*
 * Puts stored window positions back on the desktop, words the write test message, and finds a
 * place beside the main window. A stored pair runs from the file through the clamp to a move. For
 * the placement, NebenHauptfensterZeigen measures the frames, shrinks the window where it can, and
 * hands plain rectangles to PlatzNebenHauptfenster, which works on geometry alone. These
 * rectangles are all in global screen coordinates. Both moves go through NachAufbau, since a
 * window's size counts only once its controls exist.
 */
#include "common/fensterposition.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"

#include <QGuiApplication>
#include <QScreen>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <array>

#include <algorithm>
#include <utility>

FensterPosition FensterpositionLesen(QIODevice &datei)
{
    FensterPosition p;
    // Separate statements fix the order of the two reads, which must match the order
    // FensterpositionenSpeichern writes.
    p.oben = IntLaden(datei);
    p.links = IntLaden(datei);
    return p;
}

namespace {
// Clamps one axis. With a desktop from 0 to 1920 and a window 400 wide, -5 becomes 1, 1850 stays,
// and 1900 becomes 1920 - 400 - 1 = 1519.
int begrenzen(int wert, int anfang, int groesse, int fenster)
{
    if (wert < anfang)
        wert = anfang + 1;
    if (wert > anfang + groesse - 70)
        wert = anfang + groesse - fenster - 1;
    return wert;
}
} // namespace

QPoint FensterpositionBegrenzen(const FensterPosition &p, const QRect &d, const QSize &f)
{
    return QPoint(begrenzen(p.links, d.left(), d.width(), f.width()), begrenzen(p.oben, d.top(), d.height(), f.height()));
}

void FensterpositionAnwenden(QWidget *fenster, QIODevice &datei)
{
    // Read before the null check and outside the lambda: a missing window still uses up its pair,
    // so the next window gets its own, and a delayed placement no longer needs the file.
    const FensterPosition p = FensterpositionLesen(datei);
    if (!fenster)
        return;
    // The clamp needs the window's size: a window whose controls are not built yet is
    // placed when they are.
    NachAufbau(fenster, [fenster, p] {
        const QScreen *schirm = QGuiApplication::primaryScreen();
        // The virtual geometry spans all screens of the desktop, so a window stored on a second
        // screen stays there.
        const QRect desktop = schirm ? schirm->virtualGeometry() : QRect(0, 0, 1024, 768);
        fenster->move(FensterpositionBegrenzen(p, desktop, fenster->frameGeometry().size()));
    });
}

bool FensterpositionenSpeichern(const QString &datei, const QVector<FensterPosition> &positionen)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) {
        for (const FensterPosition &p : positionen) {
            IntSpeichern(p.oben, d);
            IntSpeichern(p.links, d);
        }
    });
}

QString SchreibtestGrund(int ergebnis)
{
    // The message numbers do not follow the result codes in one run (-3 has 866), so each code is
    // mapped singly; an unknown code gives an empty reason.
    switch (ergebnis) {
    case -1: return Meldungstext(826);
    case -2: return Meldungstext(827);
    case -3: return Meldungstext(866);
    case 0: return Meldungstext(828);
    case 1: return Meldungstext(829);
    case 2: return Meldungstext(830);
    case 3: return Meldungstext(831);
    default: return QString();
    }
}

QString SchreibtestMeldung(const QString &ordner, int ergebnis)
{
    return Meldungstext(867) + QStringLiteral(" '") + ordner + QStringLiteral("' - ") + SchreibtestGrund(ergebnis)
           + QStringLiteral(" - ") + Meldungstext(868);
}


namespace {

qint64 flaeche(const QRect &a, const QRect &b)
{
    // Rectangles that do not meet intersect to an empty one and count 0. The cast comes before the
    // multiplication so that the product is formed in 64 bits.
    const QRect s = a.intersected(b);
    return s.isEmpty() ? 0 : qint64(s.width()) * s.height();
}

qint64 flaeche(const QRect &a, const QVector<QRect> &liste)
{
    // Where rectangles of the list overlap each other, the shared area counts once for each of
    // them.
    qint64 summe = 0;
    for (const QRect &b : liste)
        summe += flaeche(a, b);
    return summe;
}

// The margin a window the program places over the main window keeps off its controls.
constexpr int kAbstand = 16;

// The places beside the main window, in the order they are preferred: right and below come
// first, since the main window's controls start at its top left.
QVector<QPoint> seitenplaetze(const QSize &f, const QRect &haupt)
{
    // QRect::right() is left + width - 1, so a main window at 0 with width 800 gives 799 and the
    // place starts at 800, touching without overlap. The left and upper places subtract the
    // window's own size instead.
    return {{haupt.right() + 1, haupt.top()}, {haupt.left(), haupt.bottom() + 1},
            {haupt.left() - f.width(), haupt.top()}, {haupt.left(), haupt.top() - f.height()}};
}

} // namespace

QPoint PlatzNebenHauptfenster(const QRect &fenster, const QRect &haupt, const QRect &schirm, const QVector<QRect> &belegt,
                              const QVector<QRect> &bedienelemente)
{
    auto frei = [&](const QRect &r) { return schirm.contains(r) && flaeche(r, haupt) == 0 && flaeche(r, belegt) == 0; };
    if (frei(fenster))
        return fenster.topLeft();
    const QSize f = fenster.size();
    QVector<QPoint> plaetze = seitenplaetze(f, haupt);
    // Beside or below what is placed there already.
    for (const QRect &b : belegt)
        plaetze << QPoint(b.left(), b.bottom() + 1) << QPoint(b.right() + 1, b.top());
    for (const QPoint &p : plaetze)
        if (frei(QRect(p, f)))
            return p;

    // No free place: every place on the screen, in steps of a few pixels and at its edges,
    // keeping a margin off the controls (they shift a little when the main window fills
    // its grids),
    // nearest to the side where most of it would fit (right, else below).
    const bool rechtsBreitGenug = schirm.right() - haupt.right() >= f.width() / 2;
    const QPoint bevorzugt = rechtsBreitGenug ? QPoint(schirm.right() + 1 - f.width(), haupt.top())
                                              : QPoint(haupt.left(), schirm.bottom() + 1 - f.height());
    // The end value is appended after the steps so that the far edge is tried too: 0 to 20 gives
    // 0, 8, 16, 20. With both ends equal it yields that one value.
    auto stufen = [](int von, int bis) {
        QVector<int> werte;
        for (int v = von; v < bis; v += 8)
            werte << v;
        werte << bis;
        return werte;
    };
    // For a window larger than the screen the upper bound would fall before the lower one;
    // std::max then leaves just the left or top edge.
    const QVector<int> xs = stufen(schirm.left(), std::max(schirm.left(), schirm.right() + 1 - f.width()));
    const QVector<int> ys = stufen(schirm.top(), std::max(schirm.top(), schirm.bottom() + 1 - f.height()));
    QPoint best = bevorzugt;
    // Areas are never negative, so -1 in the first slot marks that nothing has been rated yet.
    std::array<qint64, 4> bestWert{-1, 0, 0, 0};
    for (int y : ys)
        for (int x : xs) {
            const QRect r(QPoint(x, y), f);
            // The array compares slot by slot, so the order here is the ranking: one pixel over a
            // control outweighs any overlap with other windows, and distance decides only between
            // equal areas.
            const std::array<qint64, 4> wert{flaeche(r.adjusted(-kAbstand, -kAbstand, kAbstand, kAbstand), bedienelemente),
                                             flaeche(r, belegt), flaeche(r, haupt),
                                             qint64((QPoint(x, y) - bevorzugt).manhattanLength())};
            if (bestWert[0] < 0 || wert < bestWert) {
                best = QPoint(x, y);
                bestWert = wert;
            }
        }
    return best;
}

// For a screen of 1920 x 1080, a main window of 1400 x 700 at its top left and a window of 650 x
// 400, the right strip allows min(0.8, 2.7) and the lower one min(2.95, 0.95), so the result is
// 0.95. It is 0 when neither strip has room.
double PlatzFaktorNebenHauptfenster(const QSize &fenster, const QRect &haupt, const QRect &schirm)
{
    // Guards the divisions below against a zero width or height.
    if (fenster.isEmpty())
        return 1.0;
    const QRect rechts(QPoint(haupt.right() + 1, schirm.top()), schirm.bottomRight());
    const QRect unten(QPoint(schirm.left(), haupt.bottom() + 1), schirm.bottomRight());
    double best = 0.0;
    for (const QRect &streifen : {rechts, unten}) {
        if (streifen.width() <= 0 || streifen.height() <= 0)
            continue;
        best = std::max(best, std::min(double(streifen.width()) / fenster.width(), double(streifen.height()) / fenster.height()));
    }
    return std::min(1.0, best);
}

QVector<QRect> Bedienelemente(const QWidget *fenster)
{
    QVector<QRect> rechtecke;
    if (!fenster)
        return rechtecke;
    for (const QWidget *w : fenster->findChildren<QWidget *>()) {
        // A control locked while a procedure or the start-up runs is clicked afterwards.
        if (!w->isVisible() || w->property(kNurAnzeige).toBool())
            continue;
        const bool bedienbar = qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
                               || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
                               || qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
                               || qobject_cast<const QAbstractSlider *>(w)
                               || (qobject_cast<const QTextEdit *>(w) && !static_cast<const QTextEdit *>(w)->isReadOnly());
        if (bedienbar)
            rechtecke << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return rechtecke;
}

// The lambda may run later, so haupt and the windows in belegt, held as bare pointers, must live
// until the window is built.
void NebenHauptfensterZeigen(QWidget *fenster, const QWidget *haupt, const QVector<const QWidget *> &belegt,
                             const std::function<void(double)> &verkleinern)
{
    if (!fenster || !haupt)
        return;
    NachAufbau(fenster, [fenster, haupt, belegt, verkleinern] {
        const QScreen *schirm = haupt->screen() ? haupt->screen() : QGuiApplication::primaryScreen();
        const QRect verfuegbar = schirm ? schirm->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect hauptRahmen = haupt->frameGeometry();
        QVector<QRect> andere;
        for (const QWidget *w : belegt)
            if (w && w != fenster && w->isVisible())
                andere << w->frameGeometry();
        // Taken once before any resizing: the title bar and borders keep their size, so rahmen()
        // adds them to each new inner size.
        const QSize rahmenZugabe = fenster->frameGeometry().size() - fenster->size();
        auto rahmen = [&] {
            if (fenster->layout())
                fenster->layout()->activate();
            fenster->adjustSize();
            return QRect(fenster->pos(), fenster->size() + rahmenZugabe);
        };
        QRect r = fenster->frameGeometry();
        if (verkleinern) {
            // Factors refer to the designed size, so measuring has to start from it, whatever size
            // an earlier call left.
            verkleinern(1.0);
            r = rahmen();
            // A window that fits at full size on any of the four sides is not shrunk, even if the
            // strips right and below are too narrow.
            const bool ganzFrei = [&] {
                for (const QPoint &p : seitenplaetze(r.size(), hauptRahmen)) {
                    const QRect k(p, r.size());
                    if (verfuegbar.contains(k) && flaeche(k, andere) == 0)
                        return true;
                }
                return false;
            }();
            double faktor = PlatzFaktorNebenHauptfenster(r.size(), hauptRahmen, verfuegbar);
            // The frame's fixed parts do not shrink: a few rounds bring it inside.
            for (int runde = 0; !ganzFrei && faktor >= 2.0 / 3.0 && runde < 4; ++runde) {
                verkleinern(faktor);
                r = rahmen();
                const double noetig = PlatzFaktorNebenHauptfenster(r.size(), hauptRahmen, verfuegbar);
                if (noetig >= 1.0)
                    break;
                // The correction multiplies up: 0.75 applied, then still 0.98 needed, gives 0.735
                // for the next round. Falling under two thirds ends the loop, and the full size is
                // restored below.
                faktor *= noetig;
            }
            if (faktor < 2.0 / 3.0) {
                verkleinern(1.0);
                r = rahmen();
            }
        }
        const QPoint ziel = PlatzNebenHauptfenster(r, hauptRahmen, verfuegbar, andere, Bedienelemente(haupt));
        if (ziel != fenster->pos())
            fenster->move(ziel);
    });
}
