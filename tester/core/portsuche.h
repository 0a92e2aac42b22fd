#pragma once
// Choosing the serial port of the tester: the port that worked last time ("RS232Port.dat"),
// the marker files of the port dialog ("takeCOMn.dat" chooses a port by hand,
// "disableCOMn.dat" keeps the search away from one) and the search that opens one port
// after another and listens for the measured values a switched-on tester sends by itself.
// The port grid (6 columns, one header row) is the dialog's grdRS232 or any string grid.
#include "platform/portliste.h"

#include <QString>
#include <QStringList>

class StringGrid;

struct SchnittstellenZustand {
    int portNummer = 0;       // port in use or found; 0 = none
    int baudrate = 19200;     // stored with the port; the search always sets 19200
    int portAnzahl = 0;       // ports the grid fill found; 0 makes the port dialog warn
    // Set by the start-up just before the port is chosen. While 0, the time-out dialog
    // does not close or reopen the port and the shut-down does not close it.
    int portSchritt = 0;
};

SchnittstellenZustand &schnittstelle();
void schnittstelleZuruecksetzen();

// Columns of the port grid.
namespace PortGrid {
constexpr int kSpalten = 6;
constexpr int kNummer = 1;       // "COM": the port number
constexpr int kName = 2;         // "Bezeichung": COM3
constexpr int kGeraet = 3;       // "Gerätename"
constexpr int kDisable = 4;      // "Y"/"N": skipped by the search
constexpr int kManuell = 5;      // "Y"/"N": chosen by hand, no search
// Port numbers of the markers the dialog deletes before it writes its own.
constexpr int kMarkerBis = 199;
} // namespace PortGrid

// Full name of a file in the local settings folder.
QString EinstellungsDatei(const QString &name);
// The existing file of that name in the local settings folder, whatever its case; empty
// when there is none.
QString MarkerFinden(const QString &name);

// Reads RS232Port.dat: 1 with port number and baud rate set; -1 and port number 0 when it
// does not open (baud rate unchanged).
int RS232PortLaden();
// Writes port number and baud rate to RS232Port.dat; 1 (also when it cannot be written).
int RS232PortSpeichern();
// The port number of the first "takeCOM*.dat" in the local settings folder (the digits
// after "takeCOM"); 0 when there is none or it has no digits.
int ManuellerPortLaden();

// The number a port name carries after "COM" (COM03 gives 3); 0 when it has none.
int PortNummerAusName(const QString &name);

// Grid fill from the serial component's port names and the enumerated records; sets the
// port count and the marker columns from the files in the local settings folder.
void PortGridFuellen(StringGrid &grid, const QStringList &namen, const QList<PortListenEintrag> &eintraege);
// The same from the machine's ports.
void ComPortsSuchen(StringGrid &grid);
// The search over the grid's rows; the result is in schnittstelle().portNummer (0 = not
// found). The port is closed when it returns.
void RichtigenComPortSuchen(const StringGrid &grid);
// A click in column 5: every other row gets "N" there (at most one manual port).
void ManuellExklusiv(StringGrid &grid, int zeile);
// Deletes every marker file of ports 1..199 and writes one for each "Y" in the grid.
void PortMarkerSchreiben(const StringGrid &grid);

// A line for the message log of the main window (the link's log while there is none).
void PortMeldung(const QString &zeile);

// A port that is there but that the user may not open: its name and device, the group
// that owns it and the remedy (join that group, then log in again).
QString PortZugriffMeldung(int nummer, const QString &geraet, const QString &gruppe, const QString &benutzer);
// The refusal of a port's device for lack of rights as that line; empty when the device
// is missing or may be opened.
QString PortZugriffVerweigert(int nummer, const QString &geraet);
// The line for a port that did not open: its refusal when it is one, else text 684.
QString PortOeffnenFehler(int nummer, const QString &geraet);
// The refusals of the grid's ports, one line each.
QStringList PortZugriffeVerweigert(const StringGrid &grid);
