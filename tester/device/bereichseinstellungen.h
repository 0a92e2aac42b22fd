#pragma once
// The range settings of the tester's analogue front end: the full scales of the measuring
// channels, the maxima of the 8-bit supplies, the anode-voltage raise and the 12-bit card
// blocks, kept in "ValdrixBereichseinstellungen.dat" in the local settings folder. Plain
// logic on geraet(); the dialog TfrmValdrixBereiche edits the values.
#include "tester/core/geraeteeinstellungen.h"

#include <QByteArray>
#include <QString>
#include <array>

class QIODevice;

// One of the 22 plain records at the head of the file, in file order, with the name of
// the edit that shows it.
struct BereichsFeld {
    const char *edit;
    double GeraeteEinstellungen::*wert;
};
const std::array<BereichsFeld, 22> &BereichsFelder();

// The ten fields of a 12-bit card block in file order; the edit of field f of card k is
// "edt" + k + "_" + f ("edtUa_Aufl").
struct KartenFeld {
    const char *name;
    double KartenBereich::*wert;
    bool berechnet; // a D/A value derived from the others
};
const std::array<KartenFeld, 10> &KartenFelder();
// The five cards in file order: "Uh", "Ua", "Ug1", "Ug2", "Ug3".
struct KartenZeile {
    const char *name;
    KartenBereich GeraeteEinstellungen::*karte;
};
const std::array<KartenZeile, 5> &KartenZeilen();

// The D/A values of a block: offset plus voltage per step for the two maxima and the two
// calibration points, unrounded. Without a resolution (0 or less) they are 0.
void KartenBereichBerechnen(KartenBereich &k);

// Reads the 74 records in order; values the file lacks come back as 0. The soft switching
// of the raise relay is 1 afterwards, whatever the file holds.
void BereichseinstellungenLesen(QIODevice &datei);
void BereichseinstellungenSchreiben(QIODevice &datei);
// The file forms: false when the file does not open (the values stay) or was not written
// whole (the old file stays).
bool BereichseinstellungenLaden(const QString &pfad);
bool BereichseinstellungenSpeichern(const QString &pfad);
// "ValdrixBereichseinstellungen.dat" in the local settings folder.
QString BereichseinstellungenDatei();

// The range settings as they stand, and back (the dialog's cancel); the soft switching,
// which the dialog does not change, stays as it is.
QByteArray BereicheMerken();
void BereicheZurueck(const QByteArray &gemerkt);
