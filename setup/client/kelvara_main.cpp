#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "platform/qtuebersetzung.h"
#include "platform/signalende.h"
#include "setup/client/TfrmValdrix_makeclient.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
    return app.exec();
}
