#include "common/druckerauswahl.h"

#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/drucker.h"
#include "platform/pfade.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

DruckerauswahlZustand &druckerauswahl()
{
    static DruckerauswahlZustand z;
    return z;
}

void druckerauswahlZuruecksetzen()
{
    druckerauswahl() = DruckerauswahlZustand();
}

namespace {

QString fehlertext(int text)
{
    return Meldungstext(812) + QLatin1Char(' ') + Meldungstext(text);
}

int laden(const QString &pfad)
{
    using namespace Druckerauswahl;
    DruckerauswahlZustand &z = druckerauswahl();
    Drucker &d = XPrint1();

    // The file comes first: without one no printer was ever chosen, which is the silent
    // case of a fresh install whether or not a printer is installed. The print dialog
    // still learns that there is none.
    const bool keiner = Drucker::listenFehler() || Drucker::druckerListe().isEmpty();
    if (keiner)
        z.keinDrucker = -1;
    const QString datei = Pfade::finden(pfad);
    if (!QFileInfo::exists(datei)) {
        z.druckerstatustext = fehlertext(806);
        return kDateiFehlt;
    }
    if (keiner) {
        z.druckerstatustext = fehlertext(805);
        return kKeinDrucker;
    }
    QString name;
    qint32 querformat = 0;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        z.druckerstatustext = Meldungstext(807);
        return kNichtLesbar;
    }
    // A short or damaged file reads as an empty name and zeros.
    name = TextLaden(f);
    IntLaden(f); // index when saved: the name decides
    IntLaden(f); // count when saved
    querformat = IntLaden(f);
    f.close();

    const QStringList liste = Drucker::druckerListe();
    int gefunden = -1;
    for (int i = 0; i < liste.size(); ++i)
        if (liste.at(i) == name)
            gefunden = i;
    if (gefunden < 0) {
        z.druckerstatustext = fehlertext(809);
        QFile::remove(datei);
        return kDruckerFehlt;
    }

    if (!d.setzeDruckerIndex(gefunden)) {
        z.druckerstatustext = fehlertext(810);
        return kSetzenFehler;
    }
    d.orientation = Drucker::Ausrichtung::Hochformat;
    if (querformat == 1)
        d.orientation = Drucker::Ausrichtung::Querformat;
    z.druckerstatustext = Meldungstext(873) + QLatin1Char(' ') + name;
    return kGeladen;
}

} // namespace

int DruckerauswahlLaden(const QString &pfad)
{
    druckerauswahl().druckerstatustext.clear();
    druckerKomponenteSetzen(&XPrint1());
    const int status = laden(pfad);
    QCoreApplication::processEvents();
    return status;
}

int DruckerauswahlSpeichern(const QString &pfad)
{
    Drucker &d = XPrint1();
    const QStringList liste = Drucker::druckerListe();
    const bool ok = TagDateiSchreiben(pfad, [&](QIODevice &f) {
        TextSpeichern(d.druckerName(), f);
        IntSpeichern(d.druckerIndex(), f);
        IntSpeichern(static_cast<qint32>(liste.size()), f);
        IntSpeichern(d.orientation == Drucker::Ausrichtung::Querformat ? 1 : 0, f);
    });
    return ok ? 1 : -1;
}
