#include "common/TfrmUebersetzung.h"
#include "common/programmaufruf.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "platform/qtuebersetzung.h"
#include "platform/signalende.h"
#include "setup/client/TfrmValdrix_makeclient.h"

#include <QApplication>

namespace {
const Programmaufruf::Angaben kAufruf{"Kelvara", "sets up a workstation of a network installation", "",
                                      "Start it from the shared program folder of the network installation; it sets up the\n"
                                      "workstation's own folders below ~/.local/share, its menu entries and the file type."};
} // namespace

int main(int argc, char *argv[])
{
    if (const int beantwortet = Programmaufruf::beantworten(argc, argv, kAufruf); beantwortet >= 0)
        return beantwortet;
    Programmaufruf::anzeigeErwarten(kAufruf.programm);
    QApplication app(argc, argv);
    Programmaufruf::anzeigeGefunden();
    // Qt's own texts in German until the language step of the start-up chooses.
    QtUebersetzung::laden(QStringLiteral("de"));
    QApplication::setApplicationName(QStringLiteral("setup client - Valdrix"));
    // The windows in their fixed order; the start-up picture is never shown here.
    TfrmValdrix_makeclient haupt;
    TfrmValdrix_Splash splash;
    TfrmUebersetzung sprache(nullptr, true);
    TfrmValdrix_Verzeichnisse verzeichnisse;
    TfrmUpdate benutzer;
    TfrmValdrix_EinstellungenSichern presets;
    haupt.dialogeSetzen({&sprache, &verzeichnisse, &benutzer, &presets});
    // SIGTERM, SIGINT and SIGHUP close the window as its close box does.
    SignalEnde::Waechter signale(&haupt);
    haupt.show();
    return Programmaufruf::endstatus(app.exec());
}
