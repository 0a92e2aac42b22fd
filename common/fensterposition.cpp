#include "common/fensterposition.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

FensterPosition FensterpositionLesen(QIODevice &datei)
{
    FensterPosition p;
    p.oben = IntLaden(datei);
    p.links = IntLaden(datei);
    return p;
}

namespace {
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
    const FensterPosition p = FensterpositionLesen(datei);
    if (!fenster)
        return;
    // The clamp needs the window's size: a window whose controls are not built yet is
    // placed when they are.
    NachAufbau(fenster, [fenster, p] {
        const QScreen *schirm = QGuiApplication::primaryScreen();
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
    const QRect s = a.intersected(b);
    return s.isEmpty() ? 0 : qint64(s.width()) * s.height();
}

QPoint hinein(QPoint p, const QSize &f, const QRect &schirm)
{
    p.setX(std::max(schirm.left(), std::min(p.x(), schirm.right() + 1 - f.width())));
    p.setY(std::max(schirm.top(), std::min(p.y(), schirm.bottom() + 1 - f.height())));
    return p;
}

} // namespace

QPoint PlatzNebenHauptfenster(const QRect &fenster, const QRect &haupt, const QRect &schirm, const QVector<QRect> &belegt)
{
    auto bedeckt = [&](const QRect &r) {
        qint64 andere = 0;
        for (const QRect &b : belegt)
            andere += flaeche(r, b);
        return std::pair<qint64, qint64>{flaeche(r, haupt), andere};
    };
    if (bedeckt(fenster) == std::pair<qint64, qint64>{0, 0} && schirm.contains(fenster))
        return fenster.topLeft();
    const QSize f = fenster.size();
    // Right and below come first: the main window's controls start at its top left.
    QVector<QPoint> plaetze{{haupt.right() + 1, haupt.top()}, {haupt.left(), haupt.bottom() + 1},
                            {haupt.left() - f.width(), haupt.top()}, {haupt.left(), haupt.top() - f.height()}};
    // Beside or below what is placed there already.
    for (const QRect &b : belegt)
        plaetze << QPoint(b.left(), b.bottom() + 1) << QPoint(b.right() + 1, b.top());
    for (const QPoint &p : plaetze) {
        const QRect r(p, f);
        if (schirm.contains(r) && bedeckt(r) == std::pair<qint64, qint64>{0, 0})
            return p;
    }
    QPoint best = hinein(plaetze.first(), f, schirm);
    auto bestWert = bedeckt(QRect(best, f));
    for (const QPoint &p : plaetze) {
        const QPoint q = hinein(p, f, schirm);
        const auto wert = bedeckt(QRect(q, f));
        if (wert < bestWert) {
            best = q;
            bestWert = wert;
        }
    }
    return best;
}

void NebenHauptfensterZeigen(QWidget *fenster, const QWidget *haupt, const QVector<const QWidget *> &belegt)
{
    if (!fenster || !haupt)
        return;
    NachAufbau(fenster, [fenster, haupt, belegt] {
        const QScreen *schirm = haupt->screen() ? haupt->screen() : QGuiApplication::primaryScreen();
        const QRect flaeche = schirm ? schirm->availableGeometry() : QRect(0, 0, 1024, 768);
        QVector<QRect> andere;
        for (const QWidget *w : belegt)
            if (w && w != fenster && w->isVisible())
                andere << w->frameGeometry();
        const QPoint ziel = PlatzNebenHauptfenster(fenster->frameGeometry(), haupt->frameGeometry(), flaeche, andere);
        if (ziel != fenster->pos())
            fenster->move(ziel);
    });
}
