/*
 * Keeps the fixed tables of a calibration run together with the arithmetic on its points, the
 * settings file and a search of the tube table. A caller looks up the table row for an item, turns
 * the row's voltage into a D/A value with the card's step and offset, and later turns the
 * operator's entry and the reading into a new offset that is checked against a limit. The rows
 * hold member pointers into the connection state, the calibration data and the device settings, so
 * one routine can serve every card. Apart from the tube search, which uses the shared table state
 * and the working directory, nothing is remembered between calls.
 */
#include "tester/device/abgleich.h"

#include "common/dbase.h"
#include "common/roehrendatensatz.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "tester/device/spannungensenden.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using P = AbgleichPunkt;
using G = GeraeteEinstellungen;
using K = Kalibrierdaten;
using V = VerbindungsZustand;

// The list order is independent of the enum order: H_kal stands second in the H column here but is
// the last item of the enum. Moving a row changes only the list, while moving an enumerator
// changes the order of the run.
const QList<AbgleichEintrag> &AbgleichEintraege()
{
    static const QList<AbgleichEintrag> e = {
        {P::FestHilfstrafo, "U_fix_Hilfstrafo", "Festspannungen (versorgt von Hilfstrafo)", "Hauptplatine:"},
        {P::FestHaupttrafo, "U_fix_Haupttrafo", "Spannungsversorgung für Karten (versorgt von Haupttrafo)", "Hauptplatine:"},
        {P::H_U, "H_U", "Spannung", "H"},
        {P::H_kal, "H_kal", "Kompensation", "H"},
        {P::H_Ilo, "H_Ilo", "Strom", "H"},
        {P::H_Ihi, "H_Ihi", "Strom", "H"},
        {P::A_U, "A_U", "Spannung", "A"},
        {P::V600, "V600", "600V Karte", "A"},
        {P::A_Ilo, "A_Ilo", "Strom", "A"},
        {P::A_Ihi, "A_Ihi", "Strom", "A"},
        {P::G2_U, "G2_U", "Spannung", "G2"},
        {P::G2_Ilo, "G2_Ilo", "Strom", "G2"},
        {P::G2_Ihi, "G2_Ihi", "Strom", "G2"},
        {P::G3_U, "G3_U", "Spannung", "G3"},
        {P::G3_Ua, "G3_Ua", "Ua mit G3 Karte messen", "G3"},
        {P::G1_U, "G1_U", "Spannung", "G1"},
        {P::Datensicherung, "rbnDatensicherung", "Einstellungen sichern", "-"},
        {P::Widerstaende, "rbnResistors", "empfohlene Widerstände für Stromabgleich", "-"},
    };
    return e;
}

// The choice of single resistors wins over the item, so with it set the result is the same picture
// for every p.
QString AbgleichUebersichtsbild(bool einzelwiderstaende, AbgleichPunkt p)
{
    if (einzelwiderstaende)
        return QStringLiteral("\\pictures\\abgleichstart.jpg");
    // H_kal shares the voltage picture although it is no entry of SpannungsAbgleiche(), and H_Ihi
    // has a picture of its own. The four items left for the default are Datensicherung,
    // FestHilfstrafo, FestHaupttrafo and Widerstaende.
    switch (p) {
    case P::H_U: case P::A_U: case P::G2_U: case P::G3_U: case P::G1_U: case P::V600: case P::G3_Ua: case P::H_kal:
        return QStringLiteral("\\pictures\\abgleichbox_spannungen.jpg");
    case P::H_Ilo: case P::A_Ilo: case P::A_Ihi: case P::G2_Ilo: case P::G2_Ihi:
        return QStringLiteral("\\pictures\\abgleichbox_strom_mA.jpg");
    case P::H_Ihi:
        return QStringLiteral("\\pictures\\abgleichbox_strom_A.jpg");
    default:
        return QStringLiteral("\\pictures\\abgleichbox_start.jpg");
    }
}

// zeile is a grid row and not the position in this list: G2 is third here but uses row 3, G1 is
// last and uses row 2. The two negative rails differ from the others in three places that belong
// together: the " -" prefix, the extra picture and the closing true. Rows that leave out the last
// value get false from the struct's default.
const QList<SpannungsAbgleich> &SpannungsAbgleiche()
{
    static const QList<SpannungsAbgleich> f = {
        {P::H_U, kHeizungHi, "H-", "\\pictures\\H_TP.jpg", "\\pictures\\H_Uhsend.jpg", "\\pictures\\H_Uhmess.jpg", " ",
         nullptr, "Uhsend: ", "Uhmess: ", &V::uh, &K::offsetUh, 0},
        {P::A_U, kAnodeHi, "A-", "\\pictures\\A_TP.jpg", "\\pictures\\A_Uasend.jpg", "\\pictures\\A_Uamess.jpg", " ",
         nullptr, "Uasend: ", "Uamess: ", &V::ua, &K::offsetUa, 1},
        {P::G2_U, kG2, "G2-", "\\pictures\\G2_TP.jpg", "\\pictures\\G2_Ug2send.jpg", "\\pictures\\G2_Ug2mess.jpg", " ",
         nullptr, "Ug2send: ", "Ug2mess: ", &V::ug2, &K::offsetUg2, 3},
        {P::G3_U, kG3, "G3-", "\\pictures\\G3_TP.jpg", "\\pictures\\G3_Ug3sendo.jpg", "\\pictures\\G3_Ug3mess.jpg", " -",
         "\\pictures\\G3_Ug3sendu.jpg", "Ug3send: ", "Ug3mess: ", &V::ug3, &K::offsetUg3, 4, true},
        {P::G1_U, kG1Hi, "G1-", "\\pictures\\G1_TP.jpg", "\\pictures\\G1_Ug1sendo.jpg", "\\pictures\\G1_Ug1mess.jpg", " -",
         "\\pictures\\G1_Ug1sendu.jpg", "Ug1send: ", "Ug1mess: ", &V::ug1, &K::offsetUg1, 2, true},
    };
    return f;
}

// Items without a voltage row, such as V600, G3_Ua and H_kal, give nullptr, so the result must be
// tested before use. The pointer leads into the static list and stays valid until the program
// ends.
const SpannungsAbgleich *SpannungsAbgleichVon(AbgleichPunkt p)
{
    for (const SpannungsAbgleich &s : SpannungsAbgleiche())
        if (s.punkt == p)
            return &s;
    return nullptr;
}

// The voltage and the resistor of a row set the current together: 250 V across 10 KOhm gives 25 mA
// for A_Ilo, and 6.6 V across 22 Ohm gives 300 mA for H_Ilo. obenVolt and obenText state the same
// voltage twice and must be changed together. H_Ihi has no lower point, so its two member pointers
// are null and its row is -1; test for that before reading through them.
const QList<StromAbgleich> &StromAbgleiche()
{
    static const QList<StromAbgleich> f = {
        {P::G2_Ilo, 8, 16, kG2, "G2-", &G::bereichG2, &G::maxMG2StromLo, " 47KOhm/5W", 250.0, "250V",
         "\\pictures\\G2_Ig2Lo.jpg", -1.0, &V::ig2, &K::offsetIg2Lo, 7},
        {P::G2_Ihi, 7, 16, kG2, "G2-", &G::bereichG2, &G::maxMG2Strom, " 5,6 KOhm/9W", 270.0, "270V",
         "\\pictures\\G2_Ig2Hi.jpg", 35.0, &V::ig2, &K::offsetIg2Hi, 9},
        {P::A_Ilo, 6, 32, kAnodeHi, "A-", &G::bereichA, &G::maxMAnodenstromLo, " 10 KOhm/9W", 250.0, "250V",
         "\\pictures\\A_IaLo.jpg", -1.0, &V::ia, &K::offsetIaLo, 6},
        {P::A_Ihi, 5, 32, kAnodeHi, "A-", &G::bereichA, &G::maxMAnodenstrom, " 1 KOhm/25W", 150.0, "150V",
         "\\pictures\\A_IaHi.jpg", 35.0, &V::ia, &K::offsetIaHi, 8},
        {P::H_Ilo, 4, 8, kHeizungLo, "H-", &G::bereichH, &G::maxMHeizstromLo, " 22 Ohm/5W", 6.6, "6,6V",
         "\\pictures\\H_IhLo.jpg", 1.0, &V::ih, &K::offsetIhLo, 5},
        {P::H_Ihi, 3, 8, kHeizungLo, "H-", &G::bereichH, &G::maxMHeizstrom, " 3,3 Ohm/25W", 6.6, "6,6V",
         "\\pictures\\H_IhHi.jpg", 0.0, nullptr, nullptr, -1},
    };
    return f;
}

const StromAbgleich *StromAbgleichVon(AbgleichPunkt p)
{
    for (const StromAbgleich &s : StromAbgleiche())
        if (s.punkt == p)
            return &s;
    return nullptr;
}

// With aufl 0.1 and offsetDA 10, 250 V gives 250 / 0.1 + 10 = 2510. The zero test comes first
// because the division would otherwise put inf or NaN into the text.
QString DaWertText(const KartenBereich &karte, double volt)
{
    if (karte.aufl == 0.0)
        return QString();
    return ZahlAllgemein(volt / karte.aufl + karte.offsetDA);
}

// Counts in D/A steps and not in volts, so it needs no aufl: offsetDA 10 and 20 steps give 30.
QString DaWertUeberOffset(const KartenBereich &karte, int schritte)
{
    return ZahlAllgemein(karte.offsetDA + schritte);
}

// The card names in the tables end in a hyphen, so "G2-" becomes "G2-Karte" without a separator
// being added here.
QString AbgleichBereichFehlt(const char *karte)
{
    return QString::fromLatin1(karte)
           + QStringLiteral("Karte: keine Auflösung (V pro DA-Stufe) in den Bereichseinstellungen - "
                            "bitte zuerst die Bereichseinstellungen vervollständigen");
}

double AbgleichEingabeWert(double eingabe, bool negativ)
{
    return negativ ? -eingabe : eingabe;
}

// Taking kalibrierOffset out of the reading first makes the result replace the stored offset
// instead of adding to it. With an entry of 250.0, a reading of 251.2 and a stored offset of 0.5,
// the raw reading is 250.7 and the new offset -0.7.
double AbgleichOffsetBerechnen(double eingabe, double messwert, double kalibrierOffset)
{
    return Runden2(eingabe - (messwert - kalibrierOffset));
}

// The limit itself still passes: with a limit of 2.5, an offset of 2.5 gives 0 and 2.51 gives 791.
int AbgleichOffsetPruefen(double offset, double grenze)
{
    if (offset > grenze)
        return 791;
    if (offset < -grenze)
        return 792;
    return 0;
}

double AbgleichOffsetGrenze(AbgleichPunkt p)
{
    return p == P::H_Ilo ? 25.0 : 2.5;
}

void AbgleichEinstellungenLesen(QIODevice &datei, AbgleichEinstellungen &e)
{
    // Each choice is set from its own value.
    e.einzelwiderstaende = IntLaden(datei) != 0;
    e.abgleichbox = IntLaden(datei) != 0;
    e.sound = IntLaden(datei) != 0;
    e.soundDatei = TextLaden(datei);
}

// The order of these four records is the file format and must match AbgleichEinstellungenLesen.
void AbgleichEinstellungenSchreiben(QIODevice &datei, const AbgleichEinstellungen &e)
{
    BoolSpeichern(e.einzelwiderstaende ? 1 : 0, datei);
    BoolSpeichern(e.abgleichbox ? 1 : 0, datei);
    BoolSpeichern(e.sound ? 1 : 0, datei);
    TextSpeichern(e.soundDatei, datei);
}

// When the file is missing, e keeps what the caller put into it, so defaults set beforehand remain
// in force.
bool AbgleichEinstellungenLaden(const QString &pfad, AbgleichEinstellungen &e)
{
    if (!QFileInfo::exists(Pfade::finden(pfad)))
        return false;
    return TagDateiLesen(pfad, [&e](QIODevice &d) { AbgleichEinstellungenLesen(d, e); });
}

bool AbgleichEinstellungenSpeichern(const QString &pfad, const AbgleichEinstellungen &e)
{
    return TagDateiSchreiben(pfad, [&e](QIODevice &d) { AbgleichEinstellungenSchreiben(d, e); });
}

QString AbgleichDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("abgleich.dat"));
}

bool RoehrenDatensatzVorhanden(const QString &programmordner, const QString &name)
{
    const QString vorher = QDir::currentPath();
    // The table is opened by its bare name, so the working directory has to be the program folder.
    // That directory belongs to the whole process, which is why it is put back before returning,
    // whether or not the table opened.
    QDir::setCurrent(programmordner);
    bool gefunden = false;
    if (dbase_open(QStringLiteral("Valdrix.dbf")) == 1) {
        const QString gesucht = name.toLower();
        for (quint32 i = 0; i < dbase().inst1.anzahl && !gefunden; ++i) {
            // The field text is taken from the record read last, so the read has to come first.
            // The loop stops at the first hit.
            dbase_read(i);
            gefunden = dbase_feldtext(RoehrenFeld::Roehrenname).toLower() == gesucht;
        }
    }
    dbase_close();
    QDir::setCurrent(vorher);
    return gefunden;
}
