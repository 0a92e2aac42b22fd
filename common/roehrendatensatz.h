#pragma once
// The tube record: one row of the tube table "Valdrix.dbf", 122 positions addressed by
// number. Both programs read and write it through engine instance 1 with the conversions
// fixed per position here (text, number with its decimals, integer).
#include <QString>

constexpr int kRoehrenFelder = 122;

// Positions with a name of their own (the others are reached by number).
namespace RoehrenFeld {
enum : int {
    Roehrenname = 0,
    Heizung_vo = 1,
    Heizung_a = 2,
    Sockel = 3,
    Sa1 = 4,   // 4..13 system 1 pins 1..10
    Sb1 = 14,  // 14..23 system 2
    Sc1 = 24,  // 24..33 system 3
    Saart = 34,
    Sbart = 35,
    Scart = 36,
    Interneta = 37,
    Internetb = 38,
    Unbenutzt = 39,
    Bemerkunge = 40,
    Aanodemaxv = 41,
    Akatodemax = 44,
    Ag2maxv = 47,
    Amaxverl = 50,
    Aamess = 53,
    Aasoll = 56,
    Ag2mess = 59,
    Ag2soll = 62,
    Ag1mess = 65,
    Ag3mess = 68,
    Heizart = 71,
    Siehevergl = 78,
    Amaxverlg2 = 79,
    Adurchgrif = 82,
    Asteilheit = 85,
    Ari = 88,
    Regenerier = 91,
    Av = 92,
    Getestet = 95,
    Datenerfas = 96,
    Heizspannu = 97,
    Heizstroma = 98,
    G1kennlini = 99,
    AAnodenstro = 100,
    Aac = 101,
    Regelung = 106,
    Ufk = 107,
    DatenGeaendert = 108,
    Kaltwiderstand = 113,
    Hoehe = 114,
    Durchmesser = 115,
    Ufk2 = 119,
};
}

enum class RoehrenFeldArt { Text, Zahl, Ganz };

struct RoehrenFeldForm {
    RoehrenFeldArt art = RoehrenFeldArt::Text;
    int dezimalen = 0; // numbers: decimals written; -1 shortest general form
};

// How position pos is held and written.
RoehrenFeldForm RoehrenFeldFormVon(int pos);

// The tube record buffer: one value per position, of the position's kind.
struct RoehrenDatensatz {
    QString texte[kRoehrenFelder];
    double zahlen[kRoehrenFelder] = {};
    qint32 ganze[kRoehrenFelder] = {};

    // The value of position pos as text (numbers in the form they are written).
    QString text(int pos) const;
};

// Defaults of a new record: texts empty except the data collector (user options),
// "Spannung" regulation and "ja" for changed data; numbers and integers 0.
void DatensatzLeeren(RoehrenDatensatz &d);
// Reads record n of the table open in engine instance 1 into d. The engine's read result
// (1 read, -3 deleted record read as blank, other values: not read).
int DatensatzLesen(RoehrenDatensatz &d, quint32 n);
// Fills the record buffer of instance 1 from d and writes it as record n; 1 on success.
// Every position is converted; a value the field cannot take is reported by the engine.
int DatensatzSchreiben(const RoehrenDatensatz &d, quint32 n);
