/*
 * Loads and saves the settings of a batch job as a plain sequence of 90 values. The table in
 * StapelFelder fixes both their order and, through the type of each member pointer, how a value is
 * read or written; StapelJobLesen and StapelJobSchreiben walk it in the same way, so what one
 * writes the other finds in the same place. After loading, StapelJobLesen brings dependent fields
 * into line and adapts some to the hardware versions passed in. StapelRUgUmschalten follows the
 * same rule for the resistor caption as that repair does.
 */
#include "tester/pruefverfahren/stapeljob.h"

#include "common/tagdatei.h"

namespace {

using S = StapelEinstellungen;

// These captions are also the values stored in the job file and are compared letter by letter. If
// one is reworded, files holding the former text fall back to 1200 KOhm on loading.
const QString kRUg1200 = QStringLiteral("1200 KOhm");
const QString kRUg200 = QStringLiteral("200 KOhm");

// Joins several lambdas into one object whose call operators overload each other. std::visit then
// picks the lambda that fits the member pointer type held in the variant, and a type without a
// fitting lambda fails to compile.
template <typename... T> struct Besucher : T... {
    using T::operator()...;
};
// Lets the compiler deduce the lambda types from Besucher{...}; C++17 does not do this for such an
// aggregate without the guide.
template <typename... T> Besucher(T...) -> Besucher<T...>;

} // namespace

// Returns a reference to the whole array and not a pointer, so a range-based for knows its length
// of 90. The array is static, so the reference stays valid after the call.
const StapelFeld (&StapelFelder())[90]
{
    // The order of the entries is the file format: the names are not passed to the load and save
    // calls, so swapping or inserting entries shifts the values of existing files into the wrong
    // fields. The bound has to grow with the list. An entry too many fails to compile, but one too
    // few leaves an empty entry at the end.
    static const StapelFeld felder[90] = {
        {"chkStapelFadentest", &S::chkStapelFadentest},
        {"chkStapelKurzschlusstest", &S::chkStapelKurzschlusstest},
        {"chkStapelStatischeMessung", &S::chkStapelStatischeMessung},
        {"chkStapelKennlinienAufnehmen", &S::chkStapelKennlinienAufnehmen},
        {"chkStapelDrucken", &S::chkStapelDrucken},
        {"chkStapelSpeichernMessdaten", &S::chkStapelSpeichernMessdaten},
        {"chkStapelMatchen", &S::chkStapelMatchen},
        {"chkStapelMatchKennlinie", &S::chkStapelMatchKennlinie},
        {"chkStapelDatensatzMarkieren", &S::chkStapelDatensatzMarkieren},
        {"chkStapelLadenRoehrendaten", &S::chkStapelLadenRoehrendaten},
        {"chkStapelLadenMessdaten", &S::chkStapelLadenMessdaten},
        {"chkStapelSchnelltest", &S::chkStapelSchnelltest},
        {"chkStapelAuswertefensterAnzeigen", &S::chkStapelAuswertefensterAnzeigen},
        {"chkStapelVizeRavor", &S::chkStapelVizeRavor},
        {"chkStapelG1aufnehmen", &S::chkStapelG1aufnehmen},
        {"chkStapelAG2aufnehmen", &S::chkStapelAG2aufnehmen},
        {"chkStapelNurEineKennlinie", &S::chkStapelNurEineKennlinie},
        {"chkStapelNeu", &S::chkStapelNeu},
        {"chkStapelFensterSpeichernBestaetigen", &S::chkStapelFensterSpeichernBestaetigen},
        {"chkStapelEndlosschleife", &S::chkStapelEndlosschleife},
        {"chkStapelBeep", &S::chkStapelBeep},
        {"chkStapelAutoErkennung", &S::chkStapelAutoErkennung},
        {"edtStapel_SoundFile", &S::edtStapel_SoundFile},
        {"edtStapel_SoundFile2", &S::edtStapel_SoundFile2},
        {"chkStapelAbbrechenWennNichtProzentErreicht", &S::chkStapelAbbrechenWennNichtProzentErreicht},
        {"edtStapelAbbrechenProzent", &S::edtStapelAbbrechenProzent},
        {"chkStapelExportCsv", &S::chkStapelExportCsv},
        {"chkStapelExe1", &S::chkStapelExe1},
        {"chkStapelExe2", &S::chkStapelExe2},
        {"chkStapelBestandsdatenbankHinzufuegen", &S::chkStapelBestandsdatenbankHinzufuegen},
        {"chkStapelSpMessdatenAnlage", &S::chkStapelSpMessdatenAnlage},
        {"chkStapelDruckenEtikett", &S::chkStapelDruckenEtikett},
        {"chkStapelFoto", &S::chkStapelFoto},
        {"chkStapelMaskeBVAnzeigen", &S::chkStapelMaskeBVAnzeigen},
        {"chkStapelCopyFoto", &S::chkStapelCopyFoto},
        {"memStapelBemerkungen", &S::memStapelBemerkungen},
        {"chkStapelStabiFenster", &S::chkStapelStabiFenster},
        {"chkStapelNixieFenster", &S::chkStapelNixieFenster},
        {"chkStapelStabiMessungStarten", &S::chkStapelStabiMessungStarten},
        {"chkStapelManuellerModus", &S::chkStapelManuellerModus},
        {"chkStapelManuellerModusSofortStarten", &S::chkStapelManuellerModusSofortStarten},
        {"chkStapelManuellerModusSoftstart", &S::chkStapelManuellerModusSoftstart},
        {"chkStapelManuellerModusSucheG1", &S::chkStapelManuellerModusSucheG1},
        {"edtStapelIaKonst", &S::edtStapelIaKonst},
        {"edtStapel_SoundFileManuellerModus", &S::edtStapel_SoundFileManuellerModus},
        {"edtStapelMeldungText", &S::edtStapelMeldungText},
        {"chkStapelUg1Suchen", &S::chkStapelUg1Suchen},
        {"chkStapelSAusNeuemArbeitspunkt", &S::chkStapelSAusNeuemArbeitspunkt},
        {"chkStapel_Stat_DAnode", &S::chkStapel_Stat_DAnode},
        {"chkStapel_Stat_DG2", &S::chkStapel_Stat_DG2},
        {"chkStapel_Stat_Ri", &S::chkStapel_Stat_Ri},
        {"chkStapel_Stat_Ig", &S::chkStapel_Stat_Ig},
        {"chkStapel_Stat_K", &S::chkStapel_Stat_K},
        {"chkStapel_Stat_ReverseD", &S::chkStapel_Stat_ReverseD},
        {"chkFensterManuellInVordergrund", &S::chkFensterManuellInVordergrund},
        {"chkFensterAuswertenInVordergrund", &S::chkFensterAuswertenInVordergrund},
        {"chkFensterEndlosschleifeInVordergrund", &S::chkFensterEndlosschleifeInVordergrund},
        {"edtEtikettenanzahl", &S::edtEtikettenanzahl},
        {"edtStapel_StarteJob", &S::edtStapel_StarteJob},
        {"edtStapel_NextTubeData", &S::edtStapel_NextTubeData},
        {"chkStapel_AutostartPresetCHK", &S::chkStapel_AutostartPresetCHK},
        {"labStapel_AutostartPreset", &S::labStapel_AutostartPreset},
        {"chkStapel_AutostartPresetCHK2", &S::chkStapel_AutostartPresetCHK2},
        {"labStapel_AutostartPreset2", &S::labStapel_AutostartPreset2},
        {"edtSoundFileAbbruch", &S::edtSoundFileAbbruch},
        {"edtStapel_LadeDruckjob", &S::edtStapel_LadeDruckjob},
        {"chkStapel_VergleichDoppeltriode", &S::chkStapel_VergleichDoppeltriode},
        {"rbnStapel_VergleichUg1", &S::rbnStapel_VergleichUg1},
        {"rbnStapel_VergleichUaUg2", &S::rbnStapel_VergleichUaUg2},
        {"chkStapel_Stat_Soundtest", &S::chkStapel_Stat_Soundtest},
        {"edtStapel_Stat_SoundtestDelay", &S::edtStapel_Stat_SoundtestDelay},
        {"chkStapelStatischUg1Suchen", &S::chkStapelStatischUg1Suchen},
        {"chkStapelStatischSAusNeuemArbeitspunkt", &S::chkStapelStatischSAusNeuemArbeitspunkt},
        {"chkStapel_StatischSoundtestBemerkung", &S::chkStapel_StatischSoundtestBemerkung},
        {"chkStapelBemerkungenZurRoehre", &S::chkStapelBemerkungenZurRoehre},
        {"chkStapelSoftstartstatusBeibehalten", &S::chkStapelSoftstartstatusBeibehalten},
        {"edtStapel_BeiAbbruchDiesenJob", &S::edtStapel_BeiAbbruchDiesenJob},
        {"chkStapelKennlinieZeitverlauf", &S::chkStapelKennlinieZeitverlauf},
        {"chkStapelKennlinieZeitverlaufSofortStarten", &S::chkStapelKennlinieZeitverlaufSofortStarten},
        {"chkStapelKennlinieZeitverlaufSoftstart", &S::chkStapelKennlinieZeitverlaufSoftstart},
        {"chkStapelKennlinieZeitverlaufZurueckschreiben", &S::chkStapelKennlinieZeitverlaufZurueckschreiben},
        {"rbnStapelKennlinieZeitverlaufSystemA", &S::rbnStapelKennlinieZeitverlaufSystemA},
        {"rbnStapelKennlinieZeitverlaufSystemB", &S::rbnStapelKennlinieZeitverlaufSystemB},
        {"rbnStapelKennlinieZeitverlaufSystemC", &S::rbnStapelKennlinieZeitverlaufSystemC},
        {"grpStapelKennlinieZeitverlaufModus", &S::grpStapelKennlinieZeitverlaufModus},
        {"edtStapelKennlinieZeitverlaufIntervall", &S::edtStapelKennlinieZeitverlaufIntervall},
        {"edtStapelKennlinieZeitverlaufAnzahlMessungen", &S::edtStapelKennlinieZeitverlaufAnzahlMessungen},
        {"chkStapelSoundtestZeitverlauf", &S::chkStapelSoundtestZeitverlauf},
        {"btnStapelKennlinieZeitverlaufRUg", &S::btnStapelKennlinieZeitverlaufRUg},
        {"chkStapelManuellMagAugeSofortBeenden", &S::chkStapelManuellMagAugeSofortBeenden},
    };
    return felder;
}

// Fills s from the file field by field and then repairs combinations that do not fit together.
// hauptplatine and g1Karte are version numbers that decide which options this tester can offer, so
// the same file may load differently on another device.
void StapelJobLesen(QIODevice &datei, StapelEinstellungen &s, double hauptplatine, double g1Karte)
{
    // Reads strictly in table order, as each load call continues where the last one stopped. Flags
    // are reduced to 0 or 1, so a stored 5 becomes 1, while qint32 fields keep their number.
    for (const StapelFeld &f : StapelFelder())
        std::visit(Besucher{[&](unsigned char S::*m) { s.*m = IntLaden(datei) != 0 ? 1 : 0; },
                            [&](QString S::*m) { s.*m = TextLaden(datei); },
                            [&](qint32 S::*m) { s.*m = IntLaden(datei); }},
                   f.wert);

    // What an older, shorter or damaged file leaves is repaired here.
    if (s.chkStapel_AutostartPresetCHK == 0)
        s.labStapel_AutostartPreset.clear();
    // Together with the check before it, this ties box and label to each other: a set box with an
    // empty label is switched off, and a cleared box loses its label. The second preset below is
    // handled the same way.
    if (s.labStapel_AutostartPreset.isEmpty())
        s.chkStapel_AutostartPresetCHK = 0;
    if (s.chkStapel_AutostartPresetCHK2 == 0)
        s.labStapel_AutostartPreset2.clear();
    if (s.labStapel_AutostartPreset2.isEmpty())
        s.chkStapel_AutostartPresetCHK2 = 0;
    // Ri is not kept without DAnode: a file with DAnode 0 and Ri 1 ends with both at 0.
    if (s.chkStapel_Stat_DAnode == 0)
        s.chkStapel_Stat_Ri = 0;
    // The three fields are one choice, so system A is taken if none is set.
    if (!s.rbnStapelKennlinieZeitverlaufSystemA && !s.rbnStapelKennlinieZeitverlaufSystemB
        && !s.rbnStapelKennlinieZeitverlaufSystemC)
        s.rbnStapelKennlinieZeitverlaufSystemA = 1;
    // Only an empty text gets the default, here and for the number of measurements below; other
    // texts stay as they were read.
    if (s.edtStapelKennlinieZeitverlaufIntervall.isEmpty())
        s.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("1");
    if (s.edtStapelKennlinieZeitverlaufAnzahlMessungen.isEmpty())
        s.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("500");
    // Version 10.0 itself keeps the setting; 9.9 clears it.
    if (hauptplatine < 10.0)
        s.chkStapelSoundtestZeitverlauf = 0;
    // The 200 KOhm choice needs a G1 card from version 11 on. With 10.9 a stored 200 KOhm turns
    // into 1200 KOhm.
    if (g1Karte < 11.0)
        s.btnStapelKennlinieZeitverlaufRUg = kRUg1200;
    // Catches an empty or unknown text on newer cards too, so after loading the field holds one of
    // the two captions.
    if (s.btnStapelKennlinieZeitverlaufRUg != kRUg1200 && s.btnStapelKennlinieZeitverlaufRUg != kRUg200)
        s.btnStapelKennlinieZeitverlaufRUg = kRUg1200;
}

// Writes the values as they stand, without the repairs done on loading. Flags go out through
// BoolSpeichern but come back through IntLaden, so the two formats must stay compatible; the
// reader relies only on zero or not zero.
void StapelJobSchreiben(QIODevice &datei, const StapelEinstellungen &s)
{
    for (const StapelFeld &f : StapelFelder())
        std::visit(Besucher{[&](unsigned char S::*m) { BoolSpeichern(s.*m, datei); },
                            [&](QString S::*m) { TextSpeichern(s.*m, datei); },
                            [&](qint32 S::*m) { IntSpeichern(s.*m, datei); }},
                   f.wert);
}

// Gives the caption that follows on a click. With card version 11 or higher, 1200 changes to 200
// and 200 back to 1200; on an older card, or with an unknown caption, the result is 1200 KOhm.
QString StapelRUgUmschalten(const QString &caption, double g1Karte)
{
    return caption == kRUg1200 && g1Karte >= 11.0 ? kRUg200 : kRUg1200;
}
