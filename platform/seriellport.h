#pragma once
// The serial port the tester link talks through, on QSerialPort: 19200 baud, 8N1, no flow
// control, DTR and RTS held off. The user-visible identity of a port is its number
// ("COMn"); PortTabelle maps numbers to devices.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QSerialPort;

namespace PortTabelle {

// /dev/ttyS<k> is k+1, /dev/ttyUSB<k> is 101+k, /dev/ttyACM<k> is 151+k. Entries
// "COMn=/path" in the file "ports.map" of the program folder, then in the environment
// variable VALDRIX_PORTS (';'-separated), add or override numbers.
QString geraet(int nummer, const QString &programmordner);
// The number of a device path (overrides first), 0 when it has none.
int nummer(const QString &geraet, const QString &programmordner);
// The overrides in force: ports.map first, VALDRIX_PORTS on top.
QMap<int, QString> ueberschreibungen(const QString &programmordner);
// Parses "COMn=/path" entries separated by ';' or line breaks; other lines are skipped.
QMap<int, QString> eintraegeLesen(const QString &text);

} // namespace PortTabelle

namespace Portzugriff {

// Whether the user may open a device for reading and writing, judged from its mode and
// owners the way the kernel does: a device that is there but refused names the group that
// owns it, which the user must join.
struct Befund {
    bool verweigert = false;
    QString gruppe; // the owning group's name (its number when it has none)
};
Befund bewerten(uint modus, uint besitzer, uint gruppe, uint benutzer, const QList<uint> &gruppen);
// The same for a device path and the running process; a path that is not there is not
// refused (it is missing).
Befund pruefen(const QString &geraet);
// The login name of the running process.
QString benutzername();

} // namespace Portzugriff

class SeriellerPort : public QObject {
    Q_OBJECT
public:
    static constexpr int kBaudrate = 19200;

    explicit SeriellerPort(QObject *parent = nullptr);
    ~SeriellerPort() override;

    // The folder that holds "ports.map"; the application's folder unless set.
    void setzeProgrammordner(const QString &ordner);
    QString programmordner() const;

    void setzePortNummer(int nummer);
    int portNummer() const;
    // The device the port number maps to.
    QString geraet() const;

    // Opens the port with the line settings; false when it cannot be opened.
    bool oeffnen();
    void schliessen();
    bool aktiv() const;

    // Writes one character directly (no write queue); false when the write fails.
    bool schreibeZeichen(char zeichen);
    // All bytes waiting in the input buffer.
    QByteArray lesen();
    // Bytes waiting in the input buffer.
    qint64 wartend() const;
    // The device went away while open (a read failed: the line hung up, the adapter was
    // unplugged); the port stays open until it is closed. Cleared by the next opening.
    bool verloren() const { return m_verloren; }
    // Blocks up to ms (real time) until bytes can be read, without an event loop (for the
    // end of a process, when none runs any more); true when some arrived.
    bool datenAbwarten(int ms);

signals:
    // Bytes arrived; delivered on the thread that owns the port (the GUI thread).
    void empfangen();
    // The device went away (once per opening, when verloren() becomes true).
    void verlorenGemeldet();

private:
    QSerialPort *m_port;
    QString m_ordner;
    int m_nummer = 1;
    bool m_verloren = false;
};
