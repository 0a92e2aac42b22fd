/*
 * Creates all windows of the program at start and holds the table that maps a class name to the
 * code constructing it. FensterAlleErzeugen() walks the names of FensterReihenfolge(), asks
 * FensterFabrikFuer() for a factory, calls it, and enters the result in the window register under
 * the same name. The table decides only how a window is made; the order comes solely from the
 * list. A name without a table entry still yields a window, an empty one, so the register has an
 * entry for each listed class. Progress goes to the start-up picture along the way, if there is
 * one.
 */
#include "tester/main/fenstererzeugung.h"

#include "common/TfrmDruckerkomponenten.h"
#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrixInfo.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Verzeichnisse.h"

#include "common/TfrmValdrix_Splash.h"
#include "common/fensteraufbau.h"
#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/device/TfrmHardwareTest.h"
#include "tester/device/TfrmI2CSlaves.h"
#include "tester/device/TfrmOptionen.h"
#include "tester/device/TfrmOptionen2.h"
#include "tester/device/TfrmPinRelais.h"
#include "tester/device/TfrmRelaisSenden.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/TfrmTemperaturOptionen.h"
#include "tester/device/TfrmUeberspannungserkennung.h"
#include "tester/device/TfrmValdrixBereiche.h"
#include "tester/device/TfrmValdrixKurzschlussstromOptionen.h"
#include "tester/device/TfrmValdrixRegelung.h"
#include "tester/device/TfrmValdrix_Delay.h"
#include "tester/device/TfrmValdrix_HSoftstart.h"
#include "tester/device/TfrmValdrix_OptionenHeizung.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/printing/TfrmDruckdesigner.h"
#include "tester/printing/TfrmGrafikDruck.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "tester/main/TfrmRS232Ports.h"
#include "tester/main/TfrmValdrixTimeOutDialog.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "tester/main/fensterliste.h"
#include "tester/core/meldungen.h"
#include "tester/curves/TfrmAG2Kennl.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienAuswertenPopUp.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/TfrmKennlinienauswahlScale.h"
#include "tester/curves/TfrmKennlinienauswertenChangeLegend.h"
#include "tester/curves/TfrmValdrix_KennlinienFormatierung.h"
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmLeistungstester.h"
#include "tester/special/TfrmLeistungstester2.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmValdrixNixie.h"
#include "tester/special/TfrmValdrixZDiode.h"
#include "tester/special/TfrmValdrixZaehlroehren.h"
#include "tester/special/TfrmWarten.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/ampel/TfrmOptionen_AuswertenRoehre.h"
#include "tester/pruefverfahren/TfrmSoundtestBemerkungen.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
// Subsystem 7.
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseKurzabfrage.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmIDSucheInTubestock.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/TfrmValdrixDBValdrixMaske.h"
#include "tester/database/TfrmValdrixDBValdrixListe.h"
#include "tester/database/TfrmDbaseIndexPrint.h"
#include "tester/database/TfrmTubestockZusammenstellung.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/TfrmVideoCapture.h"
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"
// Label, roll and label-editor windows of the printing (shared with the database program).
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"

#include <QHash>

namespace {

// The windows that are built. A window of another subsystem is entered here with its
// class name when it is joined.
const QHash<QString, FensterFabrik> &gebauteFenster()
{
    // Filled once, at the first call, and kept until the program ends. The key must equal the name
    // in FensterReihenfolge() letter for letter, upper and lower case included:
    // "Tfrmtubestock_Maske" has a small t where "TfrmTubestock_Liste" has a capital. A key that
    // does not match raises no error; the class silently gets an empty window instead. The order
    // of the lines has no effect on the order of creation, and if a key were entered twice the
    // later line would win. Each factory makes a new object on every call, so keeping to one
    // instance per class is up to the caller.
    static const QHash<QString, FensterFabrik> tabelle = {
        {QStringLiteral("TfrmHaupt"), [] { return new TfrmHaupt; }},
        {QStringLiteral("TfrmUebersetzung"), [] { return new TfrmUebersetzung; }},
        {QStringLiteral("TfrmValdrixInfo"), [] { return new TfrmValdrixInfo; }},
        {QStringLiteral("TfrmUpdate"), [] { return new TfrmUpdate; }},
        {QStringLiteral("TfrmValdrix_Verzeichnisse"), [] { return new TfrmValdrix_Verzeichnisse; }},
        {QStringLiteral("TfrmValdrix_EinstellungenSichern"), [] { return new TfrmValdrix_EinstellungenSichern; }},
        {QStringLiteral("TfrmDruckerkomponenten"), [] { return new TfrmDruckerkomponenten; }},
        {QStringLiteral("TfrmGrafikDruck"), [] { return new TfrmGrafikDruck; }},
        {QStringLiteral("TfrmValdrix_Drucken"), [] { return new TfrmValdrix_Drucken; }},
        {QStringLiteral("TfrmDruckdesigner"), [] { return new TfrmDruckdesigner; }},
        {QStringLiteral("TfrmRS232Ports"), [] { return new TfrmRS232Ports; }},
        {QStringLiteral("TfrmDbaseAbfrage"), [] { return new TfrmDbaseAbfrage; }},
        {QStringLiteral("TfrmDbaseKurzabfrage"), [] { return new TfrmDbaseKurzabfrage; }},
        {QStringLiteral("TfrmValdrixBilder"), [] { return new TfrmValdrixBilder; }},
        {QStringLiteral("TfrmKyrillisch"), [] { return new TfrmKyrillisch; }},
        {QStringLiteral("TfrmTubestockHersteller"), [] { return new TfrmTubestockHersteller; }},
        {QStringLiteral("TfrmValdrix_FrageUeberschreiben"), [] { return new TfrmValdrix_FrageUeberschreiben; }},
        {QStringLiteral("TfrmIDSucheInTubestock"), [] { return new TfrmIDSucheInTubestock; }},
        {QStringLiteral("TfrmDokumente"), [] { return new TfrmDokumente; }},
        {QStringLiteral("TfrmValdrixDBValdrixMaske"), [] { return new TfrmValdrixDBValdrixMaske; }},
        {QStringLiteral("TfrmValdrixDBValdrixListe"), [] { return new TfrmValdrixDBValdrixListe; }},
        {QStringLiteral("TfrmDbaseIndexPrint"), [] { return new TfrmDbaseIndexPrint; }},
        {QStringLiteral("TfrmTubestockZusammenstellung"), [] { return new TfrmTubestockZusammenstellung; }},
        {QStringLiteral("Tfrmtubestock_Maske"), [] { return new Tfrmtubestock_Maske; }},
        {QStringLiteral("TfrmTubestock_Liste"), [] { return new TfrmTubestock_Liste; }},
        {QStringLiteral("TfrmVideoCapture"), [] { return new TfrmVideoCapture; }},
        {QStringLiteral("TfrmValdrixTimeOutDialog"), [] { return new TfrmValdrixTimeOutDialog; }},
        {QStringLiteral("TfrmValdrix_HSoftstart"), [] { return new TfrmValdrix_HSoftstart; }},
        {QStringLiteral("TfrmValdrixErweiterteAnzeige"), [] { return new TfrmValdrixErweiterteAnzeige; }},
        {QStringLiteral("TfrmHardwareTest"), [] { return new TfrmHardwareTest; }},
        {QStringLiteral("TfrmRelaisSenden"), [] { return new TfrmRelaisSenden; }},
        {QStringLiteral("TfrmValdrixBereiche"), [] { return new TfrmValdrixBereiche; }},
        {QStringLiteral("TfrmOptionen"), [] { return new TfrmOptionen; }},
        {QStringLiteral("TfrmOptionen2"), [] { return new TfrmOptionen2; }},
        {QStringLiteral("TfrmWarten"), [] { return new TfrmWarten; }},
        {QStringLiteral("TfrmRegenerieren"), [] { return new TfrmRegenerieren; }},
        {QStringLiteral("TfrmManuell"), [] { return new TfrmManuell; }},
        {QStringLiteral("TfrmLeistungstester"), [] { return new TfrmLeistungstester; }},
        {QStringLiteral("TfrmLeistungstester2"), [] { return new TfrmLeistungstester2; }},
        {QStringLiteral("TfrmZeitverlauf"), [] { return new TfrmZeitverlauf; }},
        {QStringLiteral("TfrmManuellVorwiderstand"), [] { return new TfrmManuellVorwiderstand; }},
        {QStringLiteral("TfrmValdrixStabi"), [] { return new TfrmValdrixStabi; }},
        {QStringLiteral("TfrmValdrixZDiode"), [] { return new TfrmValdrixZDiode; }},
        {QStringLiteral("TfrmValdrixNixie"), [] { return new TfrmValdrixNixie; }},
        {QStringLiteral("TfrmValdrixZaehlroehren"), [] { return new TfrmValdrixZaehlroehren; }},
        {QStringLiteral("TfrmOptionen_AuswertenRoehre"),
         [] {
             // The thresholds window serves the database program too: its lines reach
             // this program's message log through its signal.
             auto *f = new TfrmOptionen_AuswertenRoehre;
             // The window is sender and context at once, so the connection ends with it. The log
             // is looked up for each line rather than when connecting; a line that arrives while
             // there is no log is dropped.
             QObject::connect(f, &TfrmOptionen_AuswertenRoehre::Meldung, f, [](const QString &zeile) {
                 if (MeldungsLog *h = meldungsLog())
                     h->Meldung(zeile);
             });
             // The connection is in place before the window leaves the factory, so no line sent
             // after construction is missed.
             return f;
         }},
        {QStringLiteral("TfrmValdrixRegelung"), [] { return new TfrmValdrixRegelung; }},
        {QStringLiteral("TfrmValdrix_Delay"), [] { return new TfrmValdrix_Delay; }},
        {QStringLiteral("TfrmValdrixKurzschlussstromOptionen"), [] { return new TfrmValdrixKurzschlussstromOptionen; }},
        {QStringLiteral("TfrmValdrix_OptionenHeizung"), [] { return new TfrmValdrix_OptionenHeizung; }},
        {QStringLiteral("TfrmUeberspannungserkennung"), [] { return new TfrmUeberspannungserkennung; }},
        {QStringLiteral("TfrmTemperaturOptionen"), [] { return new TfrmTemperaturOptionen; }},
        {QStringLiteral("TfrmSpannungenSenden"), [] { return new TfrmSpannungenSenden; }},
        {QStringLiteral("TfrmAbgleichassistent"), [] { return new TfrmAbgleichassistent; }},
        {QStringLiteral("TfrmPinRelais"), [] { return new TfrmPinRelais; }},
        {QStringLiteral("TfrmI2CSlaves"), [] { return new TfrmI2CSlaves; }},
        {QStringLiteral("TfrmGemesseneRoehren"), [] { return new TfrmGemesseneRoehren; }},
        {QStringLiteral("TfrmSoundtestBemerkungen"), [] { return new TfrmSoundtestBemerkungen; }},
        {QStringLiteral("TfrmAG2Kennl"), [] { return new TfrmAG2Kennl; }},
        {QStringLiteral("TfrmValdrix_AlleTest"), [] { return new TfrmValdrix_AlleTest; }},
        {QStringLiteral("TfrmStapelEndlosschleife"), [] { return new TfrmStapelEndlosschleife; }},
        {QStringLiteral("TfrmKennlinienAuswerten"), [] { return new TfrmKennlinienAuswerten; }},
        {QStringLiteral("TfrmKennlinienauswahl"), [] { return new TfrmKennlinienauswahl; }},
        {QStringLiteral("TfrmKennlinienKopieAuswahl"), [] { return new TfrmKennlinienKopieAuswahl; }},
        {QStringLiteral("TfrmKennlinienCsvZurueckladen"), [] { return new TfrmKennlinienCsvZurueckladen; }},
        {QStringLiteral("TfrmKennlinienAuswertenPopUp"), [] { return new TfrmKennlinienAuswertenPopUp; }},
        {QStringLiteral("TfrmValdrix_KennlinienFormatierung"), [] { return new TfrmValdrix_KennlinienFormatierung; }},
        {QStringLiteral("TfrmKennlinienauswahlScale"), [] { return new TfrmKennlinienauswahlScale; }},
        {QStringLiteral("TfrmKennlinienauswertenChangeLegend"), [] { return new TfrmKennlinienauswertenChangeLegend; }},
        {QStringLiteral("TfrmValdrix_Zudadidavoriz"), [] { return new TfrmValdrix_Zudadidavoriz; }},
        {QStringLiteral("TfrmValdrix_LabelEditor"), [] { return new TfrmValdrix_LabelEditor; }},
        {QStringLiteral("TfrmValdrixDBEttikettDrucken"), [] { return new TfrmValdrixDBEttikettDrucken; }},
        {QStringLiteral("TfrmValdrixDBRollendruck"), [] { return new TfrmValdrixDBRollendruck; }},
    };
    // Handing out a reference is fine because the table is static and outlives every caller.
    return tabelle;
}

} // namespace

// Never returns an empty factory, so the result can be called at once, as FensterAlleErzeugen()
// does. Asking for a factory creates nothing; the window comes into being only when the factory is
// called.
FensterFabrik FensterFabrikFuer(const QString &klasse)
{
    // For an unknown key QHash::value() returns a default-constructed factory, which is empty and
    // tests false in the next step. The lookup does not add the key to the table.
    const FensterFabrik f = gebauteFenster().value(klasse);
    if (f)
        return f;
    // The name is captured by value, since the factory may be called after the caller's string is
    // gone. TfrmSelbsttest takes this path: it is in FensterReihenfolge() but has no entry in the
    // table, so it becomes a LeeresFenster carrying that name.
    return [klasse] { return new LeeresFenster(klasse); };
}

// Meant to run once at program start: a second call would construct every window again and enter
// it under a name already in use. The factories pass no parent to the constructors.
QStringList FensterAlleErzeugen(TfrmValdrix_Splash *splash)
{
    // Set before the loop, because the loop asks StartBild() for the picture and no longer uses
    // the parameter.
    StartBildSetzen(splash);
    // The windows' controls are built at their first show or first use (FensterVon).
    const FensterAufbauVerschieben spaeter;
    // Collects the names in the order of creation; empty windows are included, so the result has
    // the same entries as FensterReihenfolge().
    QStringList erzeugt;
    // The deferral object above is a named local and therefore covers the whole loop until the
    // function returns. An unnamed temporary would already be gone before the first window was
    // made.
    for (const QString &klasse : FensterReihenfolge()) {
        // The second pair of brackets calls the factory. The constructor has finished before
        // FensterEintragen() runs, so this loop registers a window only once it is fully
        // constructed, and before the next class is begun. A constructor that needs another window
        // can therefore rely only on those earlier in the list; the main window comes first.
        FensterEintragen(klasse, FensterFabrikFuer(klasse)());
        erzeugt.append(klasse);
        // Most classes give -1, and the picture then keeps its last value. After TfrmHaupt it
        // shows 10; the six windows from TfrmUebersetzung to TfrmPinRelais change nothing, and
        // TfrmWarten moves it to 20.
        const int fortschritt = SplashFortschritt(klasse);
        // The picture is asked for anew on each pass, and the call is skipped when there is none,
        // so starting without a picture needs no separate path.
        if (StartBild() && fortschritt >= 0)
            StartBild()->fortschrittSetzen(fortschritt);
    }
    return erzeugt;
}
