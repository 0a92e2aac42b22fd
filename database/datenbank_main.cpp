#include "database/TfrmDBHaupt.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmTubestockZusammenstellung.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/TfrmValdrixDBValdrixMaske.h"
#include "tester/database/TfrmVideoCapture.h"
#include "tester/database/hersteller.h"
#include "tester/database/roehrendbzustand.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valdrix Datenbank"));
    TfrmDBHaupt haupt;
    // The windows this program shares with the tester program (subsystem 7). Its program
    // interface keeps the defaults: the quick search texts of subsystem 7's own state, no
    // tube loaded. Its query form shows the tab number.
    TfrmDbaseAbfrage abfrage;
    TfrmKyrillisch kyrillisch;
    TfrmTubestockHersteller hersteller;
    TfrmDokumente dokumente;
    TfrmValdrixDBValdrixMaske roehrendaten;
    Tfrmtubestock_Maske bestandMaske;
    TfrmTubestock_Liste bestandListe;
    TfrmTubestockZusammenstellung zusammenstellung;
    TfrmVideoCapture webcam;
    HerstellerListeLaden(QCoreApplication::applicationDirPath());
    bestandMaske.TubestockMaskeLaden();
    bestandMaske.RoehrenartLaden(QCoreApplication::applicationDirPath());
    roehrenDb().abfrageReiterAnzeigen = true;
    haupt.show();
    return app.exec();
}
