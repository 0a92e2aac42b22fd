#pragma once
// The four styles of the message log and the controls the button lock covers, as data.
#include <QColor>
#include <QList>
#include <QString>

struct MeldungStil {
    int punkt;
    QColor farbe;
    int fett; // 1 = bold; any other value leaves the style as it is
};

enum class MeldungStilArt { Ueberschrift, Normal, Fehler, Erfolg };

// Size, colour and bold flag of a style: heading 11 pt black, normal 9 pt black,
// error 9 pt red, success 9 pt green, all bold.
MeldungStil MeldungStilVon(MeldungStilArt art);

// One control of the button lock and its designed caption ("" where the caption is set
// at run time: the external program buttons).
struct GesperrteTaste {
    QString name;
    QString beschriftung;
};

// The controls the button lock disables and the unlock enables, in their order.
const QList<GesperrteTaste> &TastenSperrListe();

// Whether the unlock enables a control: all of the list, except the stock database
// button, which follows the stock synchronisation check box.
bool FreigabeZustand(const QString &name, bool synchronisierenTubestock);
