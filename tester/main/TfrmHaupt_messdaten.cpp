// The main window's side of the measured-data file and the list of measured tubes: the
// buttons "speichern Messdaten", "laden Messdaten", "Messdaten->Liste" and "Liste anzeigen".
// Saving and loading run over the window's environments (tester/curves/messdatenablauf.h).
#include "tester/main/TfrmHaupt.h"

#include "common/fensterregister.h"
#include "platform/gridwidget.h"
#include "platform/uhr.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/pruefverfahren/gemesseneroehren.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QCheckBox>

namespace {

TfrmGemesseneRoehren *listenFenster()
{
    return qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")));
}

} // namespace

Messdaten TfrmHaupt::messdatenErfassen() const
{
    return MessdatenErfassen(const_cast<TfrmHaupt *>(this)->pruefUmgebung());
}

void TfrmHaupt::messdatenAnwenden(const Messdaten &m)
{
    MessdatenAnwenden(pruefUmgebung(), kennlinienUmgebung(), m);
}

void TfrmHaupt::btnMessdatenSpeichernClick()
{
    MessdatenSpeichern(pruefUmgebung());
}

void TfrmHaupt::btnMessdatenLadenClick()
{
    MessdatenLaden(pruefUmgebung(), kennlinienUmgebung());
}

void TfrmHaupt::chkInclMessdatenClick()
{
    pruefung().messdaten.anlageEinschliessen = chkInclMessdaten && chkInclMessdaten->isChecked() ? 1 : 0;
}

namespace {

// The list window shown (it keeps its rows while hidden); nullptr while not built.
TfrmGemesseneRoehren *listeZeigen(TfrmHaupt &h)
{
    TfrmGemesseneRoehren *liste = listenFenster();
    if (!liste) {
        h.modalZeigen(QStringLiteral("TfrmGemesseneRoehren"));
        return nullptr;
    }
    if (!liste->isVisible())
        liste->show();
    return liste;
}

} // namespace

void TfrmHaupt::btnExportierenClick()
{
    gemesseneRoehreEintragen();
}

void TfrmHaupt::gemesseneRoehreEintragen()
{
    TfrmGemesseneRoehren *liste = listeZeigen(*this);
    if (!liste)
        return;
    const QStringList zeile = GemesseneRoehreZeile(*grdEmission, pruefung().ergebnisse, haupt().messungId,
                                                   roehre().nameZuLaden, Uhr::datumZeit());
    QString fehler;
    if (!liste->zeileHinzufuegen(zeile, &fehler))
        Meldung(fehler);
    liste->raise();
    liste->activateWindow();
}

void TfrmHaupt::btnListeAnzeigenClick()
{
    // The rows in memory are the list; the local file holds the same rows.
    if (TfrmGemesseneRoehren *liste = listeZeigen(*this)) {
        liste->raise();
        liste->activateWindow();
    }
}
