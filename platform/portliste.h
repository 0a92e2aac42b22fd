#pragma once
// The serial ports of the machine with their device details, for the port dialog: one
// record per port (USB flag, device path, port name "COMn", friendly name, description).
// The ports come from the system's serial device list (QSerialPortInfo) and from the
// entries of the port table's overrides ("ports.map", VALDRIX_PORTS), which are how
// pseudo-terminals are reached; the system list does not show those.
#include <QList>
#include <QString>

struct PortListenEintrag {
    qint32 istUsb = 0;       // 1 when the port belongs to a USB device
    QString geraetepfad;     // the path that opens the device
    QString portname;        // "COM" + number; the system's own name when it has no number
    QString anzeigename;     // friendly name; the port name when the device has none
    QString beschreibung;    // device description; may be empty
};

// What the system says about one serial device.
struct SystemPort {
    QString pfad;            // /dev/ttyUSB0
    QString name;            // ttyUSB0
    QString beschreibung;    // "FT232R USB UART"
    QString hersteller;      // "FTDI"
    bool usbKennung = false; // the device has USB vendor and product ids
};

namespace Portliste {

// The serial devices the system lists now.
QList<SystemPort> systemPorts();

// Asking the system walks its whole device tree (tens of milliseconds): the program's
// start asks in the background while it builds its windows, and its port search takes
// that list (once; every later search asks the system again).
void vorausLesen();
// The list read ahead when there is one (waited for), else systemPorts().
QList<SystemPort> systemPortsVorausgelesen();

// The records for the given system devices and port-table overrides (number -> path), in
// the order of the system list, then the overrides by number. An override whose path the
// system lists already only renames that record. Texts are cut to 127 characters.
QList<PortListenEintrag> eintraege(const QList<SystemPort> &system, const QString &programmordner);

} // namespace Portliste

// Counts (kapazitaet 0) or fills at most kapazitaet records into liste (which is cleared
// first) and returns their number; a negative capacity gives 0. The port names follow the
// port table of programmordner (empty: the application's folder).
int SchnittstellenAuflisten(QList<PortListenEintrag> *liste, int kapazitaet, const QString &programmordner = {});
// The same over the system's devices as listed once by the caller: asking the system
// walks its whole device tree, and a fill of the port list needs the list three times.
int SchnittstellenAuflisten(const QList<SystemPort> &system, QList<PortListenEintrag> *liste, int kapazitaet,
                            const QString &programmordner);

// The port names alone, as the serial component lists them.
QStringList SchnittstellenNamen(const QString &programmordner = {});
QStringList SchnittstellenNamen(const QList<SystemPort> &system, const QString &programmordner);
