/*
 * Moves the range settings between geraet() and a flat sequence of records, with tables of member
 * pointers fixing which value comes where. Reader and writer walk the same tables, so the file and
 * the in-memory copy used for a cancel share one format. KartenBereichBerechnen stands apart from
 * that path: neither reading nor writing calls it, so the derived D/A values are stored and loaded
 * as they stand.
 */
#include "tester/device/bereichseinstellungen.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"

#include <QBuffer>

using G = GeraeteEinstellungen;

// The order of the rows is the order of the records in the file. Swapping two of them would load
// existing files into the wrong fields without any error.
const std::array<BereichsFeld, 22> &BereichsFelder()
{
    static const std::array<BereichsFeld, 22> felder = {{
        {"edtmaxMAnodenspannung", &G::maxMAnodenspannung},
        {"edtmaxMAnodenstrom", &G::maxMAnodenstrom},
        {"edtmaxMAnodenstromlo", &G::maxMAnodenstromLo},
        {"edtmaxMHeizspannung", &G::maxMHeizspannung},
        {"edtmaxMHeizspannunglo", &G::maxMHeizspannungLo},
        {"edtmaxMHeizstrom", &G::maxMHeizstrom},
        {"edtmaxMHeizstromlo", &G::maxMHeizstromLo},
        {"edtmaxMG1Spannung", &G::maxMG1Spannung},
        {"edtmaxMG2Spannung", &G::maxMG2Spannung},
        {"edtmaxMG2Strom", &G::maxMG2Strom},
        {"edtmaxMG2Stromlo", &G::maxMG2StromLo},
        {"edtmaxMG3Spannung", &G::maxMG3Spannung},
        {"edtmaxSAnodenspannung1", &G::maxSAnodenspannung1},
        {"edtmaxSAnodenspannung0", &G::maxSAnodenspannung0},
        {"edtmaxSHeizspannung1", &G::maxSHeizspannung1},
        {"edtmaxSHeizspannung0", &G::maxSHeizspannung0},
        {"edtmaxSG1Spannung1", &G::maxSG1Spannung1},
        {"edtmaxSG1Spannung0", &G::maxSG1Spannung0},
        {"edtmaxSG2Spannung", &G::maxSG2Spannung},
        {"edtmaxSG3Spannung", &G::maxSG3Spannung},
        {"edtAErhoehungVorhanden", &G::aErhoehungVorhanden},
        {"edtAErhoehungAb", &G::aErhoehungAb},
    }};
    return felder;
}

// The four fields marked true are the ones KartenBereichBerechnen sets. They are still records of
// the file, so a block takes ten values and not six.
const std::array<KartenFeld, 10> &KartenFelder()
{
    static const std::array<KartenFeld, 10> felder = {{
        {"Aufl", &KartenBereich::aufl, false},
        {"OffsetDA", &KartenBereich::offsetDA, false},
        {"UmaxLo", &KartenBereich::umaxLo, false},
        {"UmaxHi", &KartenBereich::umaxHi, false},
        {"UmaxLoDA", &KartenBereich::umaxLoDA, true},
        {"UmaxHiDA", &KartenBereich::umaxHiDA, true},
        {"AbLo", &KartenBereich::abLo, false},
        {"AbHi", &KartenBereich::abHi, false},
        {"AbLoDA", &KartenBereich::abLoDA, true},
        {"AbHiDA", &KartenBereich::abHiDA, true},
    }};
    return felder;
}

const std::array<KartenZeile, 5> &KartenZeilen()
{
    static const std::array<KartenZeile, 5> zeilen = {{
        {"Uh", &G::bereichH},
        {"Ua", &G::bereichA},
        {"Ug1", &G::bereichG1},
        {"Ug2", &G::bereichG2},
        {"Ug3", &G::bereichG3},
    }};
    return zeilen;
}

// Needs aufl, offsetDA and the four voltages to be set beforehand. With aufl 0.1, offsetDA 10 and
// umaxLo 50, umaxLoDA becomes 10 + 50 / 0.1 = 510.
void KartenBereichBerechnen(KartenBereich &k)
{
    // A card without a step setting has no D/A values; dividing by it would put inf or
    // NaN into the dialog and the file.
    auto da = [&k](double u) { return k.aufl > 0.0 ? k.offsetDA + u / k.aufl : 0.0; };
    k.umaxLoDA = da(k.umaxLo);
    k.umaxHiDA = da(k.umaxHi);
    k.abLoDA = da(k.abLo);
    k.abHiDA = da(k.abHi);
}

// The records are 22 plain values, then 5 cards of 10 fields each, then the switching choice and
// the card version: 22 + 50 + 2 = 74. The values go straight into geraet(), so they are in force
// as soon as they are read.
void BereichseinstellungenLesen(QIODevice &datei)
{
    G &g = geraet();
    for (const BereichsFeld &f : BereichsFelder())
        g.*f.wert = DoubleLaden(datei);
    // One card is read completely before the next begins; exchanging the two loops would change
    // the format.
    for (const KartenZeile &z : KartenZeilen())
        for (const KartenFeld &f : KartenFelder())
            (g.*z.karte).*f.wert = DoubleLaden(datei);
    IntLaden(datei); // the stored soft-switching choice is not used
    g.aErhoehungSanftSchalten = 1;
    g.bereichKartenVersion = DoubleLaden(datei);
}

void BereichseinstellungenSchreiben(QIODevice &datei)
{
    const G &g = geraet();
    for (const BereichsFeld &f : BereichsFelder())
        DoubleSpeichern(g.*f.wert, datei);
    for (const KartenZeile &z : KartenZeilen())
        for (const KartenFeld &f : KartenFelder())
            DoubleSpeichern((g.*z.karte).*f.wert, datei);
    // Written although the reader drops the value: the record holds the place, so that
    // bereichKartenVersion is found behind it.
    IntSpeichern(g.aErhoehungSanftSchalten, datei);
    DoubleSpeichern(g.bereichKartenVersion, datei);
}

bool BereichseinstellungenLaden(const QString &pfad)
{
    return TagDateiLesen(pfad, BereichseinstellungenLesen);
}

bool BereichseinstellungenSpeichern(const QString &pfad)
{
    return TagDateiSchreiben(pfad, BereichseinstellungenSchreiben);
}

QString BereichseinstellungenDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("ValdrixBereichseinstellungen.dat"));
}

// Uses the file writer, so the copy covers exactly the values the file holds; other fields of
// geraet() are not part of it.
QByteArray BereicheMerken()
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    BereichseinstellungenSchreiben(puffer);
    return bytes;
}

void BereicheZurueck(const QByteArray &gemerkt)
{
    // The reader always sets the soft switching; what was in force stays.
    const int sanft = geraet().aErhoehungSanftSchalten;
    // QBuffer needs an array it may modify, and gemerkt is const, so it works on a copy.
    QByteArray bytes = gemerkt;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    BereichseinstellungenLesen(puffer);
    geraet().aErhoehungSanftSchalten = sanft;
}
