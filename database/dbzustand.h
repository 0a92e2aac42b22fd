#pragma once
// Program-wide state of the database program that its main window sets at creation and
// start-up. The table folder, table name, lock mode, lock folder and picture-folder flags
// that the lists and editors read are entries of roehrenDb() (tester/database), the
// folders of the common library's bibliothek().
#include <QString>
#include <QStringList>

struct DatenbankZustand {
    // The version information of this program.
    QString produktname;       // Produktname; also the application title after creation
    QString dateiversion;      // Dateiversion
    QString rechtshinweis;     // Rechtshinweis
    QString dateibeschreibung; // Dateibeschreibung
    int fensterhoehe = 768;        // Fensterhoehe: the height the windows scale by (H / 768)
    int manuelleFensterhoehe = 0;  // ManuelleFensterhoehe; 0 = none
    QString pinbilderordner;       // Pinbilderordner: program folder + "/Sockel_PinNr/"
    bool zweiteInstanz = false;    // ZweiteInstanz: another instance ran already at start
};

DatenbankZustand &datenbank();
void datenbankZuruecksetzen();

// The outside addresses of this program (settings of the installation).
QString HerstellerWebadresse();
QString HilfeWebadresse();
QString DatenbankEmpfaenger();
QString SendenInfoWebadresse();
QString SendenInfoWebadresseEnglisch();

// The version entries of this program: the built-in ones with its own product name and
// description.
struct DatenbankVersion {
    QString produktname, dateiversion, rechtshinweis, dateibeschreibung;
};
DatenbankVersion DatenbankVersionLesen();

// The five open-list files in the order the start-up removes them: tube data, tube types,
// sockets, regeneration modes, stock.
const QStringList &OffeneListenDateien();
// Creates (empty) or removes an open-list file in the program folder; the outcome is not
// looked at.
void OffeneListeAnlegen(const QString &programmordner, const QString &name);
void OffeneListeEntfernen(const QString &programmordner, const QString &name);

// The 20 windows whose positions "DBFensterpos.dat" keeps, in the file's order.
const QStringList &DBFensterposListe();

class QWidget;
// Scales a window of this program by Fensterhoehe / 768 when Fensterhoehe is not 768 or a
// manual height is set (its creation calls it with its designed size in place).
void DBFensterSkalieren(QWidget *fenster);
