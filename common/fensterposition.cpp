#include "common/fensterposition.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

