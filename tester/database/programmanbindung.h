#pragma once
// What subsystem 7 (tube and stock databases) needs of the program it runs in. The
// library serves the tester program and the database program alike and includes
// neither: each program fills these hooks once at start (the tester program when its
// main window is created, tester/main/roehrendbanbindung.cpp; the database program in
// its main). A hook left empty takes the default noted beside it, which is what the
// database program needs. Later windows of the subsystem add their hooks here in the
// same way; tests reset the whole set with programmAnbindungZuruecksetzen().
#include <QString>

#include <functional>

// The quick search's inputs and outputs, owned by the program: pointers valid until the
// next call of the hook.
struct KurzabfrageTexte {
    QString *suchfeld = nullptr;        // KurzabfrageSuchfeld (in)
    QString *suchtext = nullptr;        // KurzabfrageSuchtext (in and out)
    QString *zusatzfeld = nullptr;      // KurzabfrageZusatzfeld (in)
    QString *name = nullptr;            // KurzabfrageName (out)
    QString *letzterSuchtext = nullptr; // LetzterSuchtext (out)
};

// The names of the tube the program loaded last.
struct GeladeneRoehre {
    QString gesucht;     // RoehrennameGesucht: the name as the operator asked for it
    QString name;        // Roehrenname: the record loaded after following comparison links
    QString sockelbild;  // SockelbildName: the socket's picture file (field 2 of "ZelSockel.dbf")
};

// The two thresholds of the anode-current percentage.
struct IaSchwellen {
    double brauchbar = 40.0;
    double gut = 60.0;
};

struct ProgrammAnbindung {
    // The quick search's texts. Default: texts of subsystem 7's own state.
    std::function<KurzabfrageTexte()> kurzabfrageTexte;
    // The tube loaded last. Default: none (empty names).
    std::function<GeladeneRoehre()> geladeneRoehre;
    // The anode-current percentages "brauchbar" and "gut" of the result judging, the
    // thresholds of the stock percentages' colours; both programs fill it with
    // AmpelSchwellenAnbinden (tester/ampel). Default: 40 and 60.
    std::function<IaSchwellen()> iaSchwellen;
    // The text of a list column with code 999 for the current record of engine instance 1
    // (the database program: its picture marker, bildmarke.h). Default: none, the column
    // is left as it is.
    std::function<QString()> spalte999;
};

ProgrammAnbindung &programmAnbindung();
void programmAnbindungZuruecksetzen();

// The program folder: the common library's (set by the start-up), else the current
// folder, which every program keeps at its program folder.
QString AnbindungProgrammordner();
// The hooks with their defaults in place of empty ones.
KurzabfrageTexte AnbindungKurzabfrageTexte();
GeladeneRoehre AnbindungGeladeneRoehre();
IaSchwellen AnbindungIaSchwellen();
