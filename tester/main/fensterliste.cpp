/*
 * Supplies the fixed data and small text rules that the program start works from, without creating
 * or touching a window. The creation list and the progress table are keyed by the same class names
 * and belong together: the progress rises only because its entries follow the order of the list.
 * Both are static and built at first use. The remaining functions work on their argument alone or
 * pass on a name from elsewhere.
 */
#include "tester/main/fensterliste.h"

#include "common/uebergabe.h"

#include <QHash>

bool SplashUnterdrueckt(const QStringList &kommandozeile)
{
    // The arguments are joined with a blank, so the switch has to stand within one of them:
    // "/NoSplash" matches after upper-casing, while "/NO" followed by "SPLASH" becomes "/NO
    // SPLASH" and does not.
    return kommandozeile.join(QLatin1Char(' ')).toUpper().contains(QLatin1String("/NOSPLASH"));
}

QString AnwendungstitelStart()
{
    // Passes on the instance name unchanged, so the start title and that name cannot drift apart.
    return TesterInstanzName();
}

const QStringList &FensterReihenfolge()
{
    // The order matters: a window can only find those created before it, and the progress values
    // in SplashFortschritt() rise along this list. When moving a line, check both. A name added
    // here without a factory in fenstererzeugung.cpp gives an empty window.
    static const QStringList liste = {
        QStringLiteral("TfrmHaupt"),
        QStringLiteral("TfrmUebersetzung"),
        QStringLiteral("TfrmSpannungenSenden"),
        QStringLiteral("TfrmValdrixErweiterteAnzeige"),
        QStringLiteral("TfrmHardwareTest"),
        QStringLiteral("TfrmRelaisSenden"),
        QStringLiteral("TfrmPinRelais"),
        QStringLiteral("TfrmWarten"),
        QStringLiteral("TfrmRegenerieren"),
        QStringLiteral("TfrmManuell"),
        QStringLiteral("TfrmValdrixInfo"),
        QStringLiteral("TfrmGemesseneRoehren"),
        QStringLiteral("TfrmKennlinienauswahl"),
        QStringLiteral("TfrmOptionen"),
        QStringLiteral("TfrmValdrixBereiche"),
        QStringLiteral("TfrmValdrixDBValdrixMaske"),
        QStringLiteral("TfrmValdrixRegelung"),
        QStringLiteral("TfrmValdrixTimeOutDialog"),
        QStringLiteral("TfrmGrafikDruck"),
        QStringLiteral("TfrmValdrix_Delay"),
        QStringLiteral("TfrmValdrix_Zudadidavoriz"),
        QStringLiteral("TfrmLeistungstester"),
        QStringLiteral("TfrmLeistungstester2"),
        QStringLiteral("TfrmValdrixKurzschlussstromOptionen"),
        QStringLiteral("TfrmValdrixNixie"),
        QStringLiteral("TfrmAG2Kennl"),
        QStringLiteral("TfrmValdrix_OptionenHeizung"),
        QStringLiteral("TfrmValdrix_HSoftstart"),
        QStringLiteral("TfrmValdrixStabi"),
        QStringLiteral("TfrmValdrix_AlleTest"),
        QStringLiteral("TfrmValdrixZDiode"),
        QStringLiteral("TfrmValdrixBilder"),
        QStringLiteral("TfrmManuellVorwiderstand"),
        QStringLiteral("TfrmDbaseKurzabfrage"),
        QStringLiteral("TfrmRS232Ports"),
        QStringLiteral("TfrmZeitverlauf"),
        QStringLiteral("TfrmUeberspannungserkennung"),
        QStringLiteral("TfrmTemperaturOptionen"),
        QStringLiteral("TfrmUpdate"),
        QStringLiteral("TfrmStapelEndlosschleife"),
        QStringLiteral("TfrmSelbsttest"),
        QStringLiteral("TfrmOptionen2"),
        QStringLiteral("Tfrmtubestock_Maske"),
        QStringLiteral("TfrmTubestockHersteller"),
        QStringLiteral("TfrmVideoCapture"),
        QStringLiteral("TfrmValdrix_FrageUeberschreiben"),
        QStringLiteral("TfrmDbaseAbfrage"),
        QStringLiteral("TfrmTubestock_Liste"),
        QStringLiteral("TfrmTubestockZusammenstellung"),
        QStringLiteral("TfrmValdrixDBRollendruck"),
        QStringLiteral("TfrmIDSucheInTubestock"),
        QStringLiteral("TfrmValdrix_LabelEditor"),
        QStringLiteral("TfrmKyrillisch"),
        QStringLiteral("TfrmValdrixZaehlroehren"),
        QStringLiteral("TfrmKennlinienauswahlScale"),
        QStringLiteral("TfrmAbgleichassistent"),
        QStringLiteral("TfrmValdrix_EinstellungenSichern"),
        QStringLiteral("TfrmKennlinienauswertenChangeLegend"),
        QStringLiteral("TfrmKennlinienKopieAuswahl"),
        QStringLiteral("TfrmKennlinienAuswertenPopUp"),
        QStringLiteral("TfrmKennlinienCsvZurueckladen"),
        QStringLiteral("TfrmDokumente"),
        QStringLiteral("TfrmKennlinienAuswerten"),
        QStringLiteral("TfrmDbaseIndexPrint"),
        QStringLiteral("TfrmValdrix_Drucken"),
        QStringLiteral("TfrmValdrixDBEttikettDrucken"),
        QStringLiteral("TfrmDruckerkomponenten"),
        QStringLiteral("TfrmValdrixDBValdrixListe"),
        QStringLiteral("TfrmValdrix_Verzeichnisse"),
        QStringLiteral("TfrmOptionen_AuswertenRoehre"),
        QStringLiteral("TfrmValdrix_KennlinienFormatierung"),
        QStringLiteral("TfrmDruckdesigner"),
        QStringLiteral("TfrmI2CSlaves"),
        QStringLiteral("TfrmSoundtestBemerkungen"),
    };
    return liste;
}

int SplashFortschritt(const QString &klasse)
{
    // In list order the values run 10, 20, 30 and so on, never backwards; TfrmUpdate and
    // TfrmVideoCapture both give 70, so the second leaves the display as it was. The 100 comes
    // with TfrmValdrix_Drucken, while nine more windows are still to be created.
    static const QHash<QString, int> tabelle = {
        {QStringLiteral("TfrmHaupt"), 10},
        {QStringLiteral("TfrmWarten"), 20},
        {QStringLiteral("TfrmOptionen"), 30},
        {QStringLiteral("TfrmValdrix_Zudadidavoriz"), 40},
        {QStringLiteral("TfrmValdrix_OptionenHeizung"), 50},
        {QStringLiteral("TfrmManuellVorwiderstand"), 60},
        {QStringLiteral("TfrmUpdate"), 70},
        {QStringLiteral("TfrmVideoCapture"), 70},
        {QStringLiteral("TfrmValdrix_LabelEditor"), 80},
        {QStringLiteral("TfrmValdrix_EinstellungenSichern"), 90},
        {QStringLiteral("TfrmValdrix_Drucken"), 100},
    };
    // -1 lies outside the progress range, so callers can tell "no change" from a real value by
    // testing for 0 or more.
    return tabelle.value(klasse, -1);
}

QString FensterName(const QString &klasse)
{
    // "TfrmHaupt" becomes "frmHaupt". Only one leading capital T is removed; a name without it, or
    // an empty one, comes back unchanged. The test is case-sensitive, so a small t stays.
    return klasse.startsWith(QLatin1Char('T')) ? klasse.mid(1) : klasse;
}
