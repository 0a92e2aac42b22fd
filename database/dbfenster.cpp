/*
 * Holds the two tables from which the program's windows are created: a list that fixes the order
 * and a hash that maps each class name to a factory. DBFensterAlleErzeugen() hands both to
 * FensterAlleErzeugen(), so the list decides what is created and when, and the hash decides how.
 * The two are joined only by the spelling of the class names. A new window therefore needs an
 * entry in both, plus the include of its header.
 */
#include "database/dbfenster.h"

#include "common/TfrmDruckerkomponenten.h"
#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrixInfo.h"
#include "common/TfrmValdrix_Splash.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "database/TfrmDBHaupt.h"
#include "database/TfrmValdrixDBDatenbankUebersenden.h"
#include "database/TfrmValdrixDBInternetLinks.h"
#include "database/TfrmValdrixDBRegeneriListe.h"
#include "database/TfrmValdrixDBRegeneriMaske.h"
#include "database/TfrmValdrixDBSchachteldruck.h"
#include "database/TfrmValdrixDBZelArtListe.h"
#include "database/TfrmValdrixDBZelArtMaske.h"
#include "database/TfrmValdrixDBZelSockelListe.h"
#include "database/TfrmValdrixDBZelSockelMaske.h"
#include "database/TfrmVerpackung.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseIndexPrint.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmTubestockZusammenstellung.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/TfrmValdrixDBValdrixListe.h"
#include "tester/database/TfrmValdrixDBValdrixMaske.h"
#include "tester/database/TfrmVideoCapture.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "common/fensterregister.h"
#include "tester/ampel/TfrmOptionen_AuswertenRoehre.h"

namespace {

// The windows that are built. A window is entered here with its class name and a
// factory when it is joined; every other class of the order is an empty window.
const QHash<QString, FensterFabrik> &gebauteDBFenster()
{
    // Filled once, on the first call. The lambdas run new only when they are called, so neither
    // filling the table nor looking something up in it creates a window. The hash has no order of
    // its own; the order of the entries here only follows the list below for easier comparison.
    // Names must match that list exactly, including case: "Tfrmtubestock_Maske" has a small t
    // where "TfrmTubestock_Liste" has a capital one. At present each name in the list has a
    // factory here, so no class falls back to an empty window.
    static const QHash<QString, FensterFabrik> tabelle = {
        {QStringLiteral("TfrmDBHaupt"), [] { return new TfrmDBHaupt; }},
        {QStringLiteral("TfrmValdrix_Splash"), [] { return new TfrmValdrix_Splash; }},
        {QStringLiteral("TfrmValdrixDBZelArtListe"), [] { return new TfrmValdrixDBZelArtListe; }},
        {QStringLiteral("TfrmDbaseAbfrage"), [] { return new TfrmDbaseAbfrage; }},
        {QStringLiteral("TfrmValdrixDBZelArtMaske"), [] { return new TfrmValdrixDBZelArtMaske; }},
        {QStringLiteral("TfrmValdrixDBZelSockelMaske"), [] { return new TfrmValdrixDBZelSockelMaske; }},
        {QStringLiteral("TfrmValdrixDBZelSockelListe"), [] { return new TfrmValdrixDBZelSockelListe; }},
        {QStringLiteral("TfrmValdrixDBRegeneriListe"), [] { return new TfrmValdrixDBRegeneriListe; }},
        {QStringLiteral("TfrmValdrixDBRegeneriMaske"), [] { return new TfrmValdrixDBRegeneriMaske; }},
        {QStringLiteral("TfrmValdrixDBValdrixListe"), [] { return new TfrmValdrixDBValdrixListe; }},
        {QStringLiteral("TfrmValdrixDBValdrixMaske"), [] { return new TfrmValdrixDBValdrixMaske; }},
        {QStringLiteral("TfrmValdrixDBRollendruck"), [] { return new TfrmValdrixDBRollendruck; }},
        {QStringLiteral("TfrmVerpackung"), [] { return new TfrmVerpackung; }},
        {QStringLiteral("TfrmValdrixDBSchachteldruck"), [] { return new TfrmValdrixDBSchachteldruck; }},
        {QStringLiteral("TfrmValdrixDBInternetLinks"), [] { return new TfrmValdrixDBInternetLinks; }},
        {QStringLiteral("TfrmDokumente"), [] { return new TfrmDokumente; }},
        {QStringLiteral("TfrmUebersetzung"), [] { return new TfrmUebersetzung; }},
        {QStringLiteral("TfrmValdrixInfo"), [] { return new TfrmValdrixInfo; }},
        {QStringLiteral("TfrmValdrixDBDatenbankUebersenden"), [] { return new TfrmValdrixDBDatenbankUebersenden; }},
        {QStringLiteral("TfrmUpdate"), [] { return new TfrmUpdate; }},
        {QStringLiteral("Tfrmtubestock_Maske"), [] { return new Tfrmtubestock_Maske; }},
        {QStringLiteral("TfrmTubestock_Liste"), [] { return new TfrmTubestock_Liste; }},
        {QStringLiteral("TfrmTubestockZusammenstellung"), [] { return new TfrmTubestockZusammenstellung; }},
        {QStringLiteral("TfrmTubestockHersteller"), [] { return new TfrmTubestockHersteller; }},
        {QStringLiteral("TfrmVideoCapture"), [] { return new TfrmVideoCapture; }},
        {QStringLiteral("TfrmKyrillisch"), [] { return new TfrmKyrillisch; }},
        {QStringLiteral("TfrmValdrix_LabelEditor"), [] { return new TfrmValdrix_LabelEditor; }},
        {QStringLiteral("TfrmValdrixDBEttikettDrucken"), [] { return new TfrmValdrixDBEttikettDrucken; }},
        {QStringLiteral("TfrmDbaseIndexPrint"), [] { return new TfrmDbaseIndexPrint; }},
        {QStringLiteral("TfrmDruckerkomponenten"), [] { return new TfrmDruckerkomponenten; }},
        {QStringLiteral("TfrmValdrix_Verzeichnisse"), [] { return new TfrmValdrix_Verzeichnisse; }},
        {QStringLiteral("TfrmOptionen_AuswertenRoehre"), [] { return new TfrmOptionen_AuswertenRoehre; }},
    };
    // The table is static, so the returned reference stays valid after the call.
    return tabelle;
}

} // namespace

// The order matters because constructors use shared state. The main window sets the state in
// datenbank() that DBFensterSkalieren() reads while other windows are being built; a window
// created before it would see the default height of 768 and stay unscaled. The socket editor
// likewise enters itself in referenz().zelSockelEditor before the socket list is created. Check
// what a constructor reads and sets before moving its name.
const QStringList &DBFensterReihenfolge()
{
    static const QStringList l = {
        QStringLiteral("TfrmDBHaupt"),
        QStringLiteral("TfrmValdrix_Splash"),
        QStringLiteral("TfrmValdrixDBZelArtListe"),
        QStringLiteral("TfrmDbaseAbfrage"),
        QStringLiteral("TfrmValdrixDBZelArtMaske"),
        QStringLiteral("TfrmValdrixDBZelSockelMaske"),
        QStringLiteral("TfrmValdrixDBZelSockelListe"),
        QStringLiteral("TfrmValdrixDBRegeneriListe"),
        QStringLiteral("TfrmValdrixDBRegeneriMaske"),
        QStringLiteral("TfrmValdrixDBValdrixListe"),
        QStringLiteral("TfrmValdrixDBValdrixMaske"),
        QStringLiteral("TfrmValdrixDBRollendruck"),
        QStringLiteral("TfrmVerpackung"),
        QStringLiteral("TfrmValdrixDBSchachteldruck"),
        QStringLiteral("TfrmValdrixDBInternetLinks"),
        QStringLiteral("TfrmDokumente"),
        QStringLiteral("TfrmUebersetzung"),
        QStringLiteral("TfrmValdrixInfo"),
        QStringLiteral("TfrmValdrixDBDatenbankUebersenden"),
        QStringLiteral("TfrmUpdate"),
        QStringLiteral("Tfrmtubestock_Maske"),
        QStringLiteral("TfrmTubestock_Liste"),
        QStringLiteral("TfrmTubestockZusammenstellung"),
        QStringLiteral("TfrmTubestockHersteller"),
        QStringLiteral("TfrmVideoCapture"),
        QStringLiteral("TfrmKyrillisch"),
        QStringLiteral("TfrmValdrix_LabelEditor"),
        QStringLiteral("TfrmValdrixDBEttikettDrucken"),
        QStringLiteral("TfrmDbaseIndexPrint"),
        QStringLiteral("TfrmDruckerkomponenten"),
        QStringLiteral("TfrmValdrix_Verzeichnisse"),
        QStringLiteral("TfrmOptionen_AuswertenRoehre"),
    };
    return l;
}

// Needs an existing QApplication, since the factories create widgets; main() sets that up first
// and also makes the program folder the current one before calling this.
QStringList DBFensterAlleErzeugen()
{
    return FensterAlleErzeugen(DBFensterReihenfolge(), gebauteDBFenster());
}

// Looks only at the factory table. It creates nothing and does not tell whether the window exists
// already or stands in the creation order. The comparison is case-sensitive: "TfrmVerpackung"
// gives true, "tfrmverpackung" gives false.
bool DBFensterGebaut(const QString &klasse)
{
    return gebauteDBFenster().contains(klasse);
}
