/*
 * Maps COM numbers to device paths and back, runs the serial port on top of that mapping, and
 * judges whether a device's permissions let the user in. SeriellerPort turns its number into a
 * path at each opening, so a changed number or override takes effect with the next oeffnen().
 * Reading is signal-driven through empfangen() or done by waiting, while writing goes out one
 * character at a time.
 */
#include "platform/seriellport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>

#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PortTabelle {

namespace {

struct Familie {
    const char *praefix;
    int basis;
};
// Prefix and the number of its device 0: /dev/ttyUSB3 is 101 + 3 = 104. PortTabelle::geraet()
// holds the same bases as literals, so both must be changed together.
constexpr Familie kFamilien[] = {{"/dev/ttyS", 1}, {"/dev/ttyUSB", 101}, {"/dev/ttyACM", 151}};

QString ordnerOderAnwendung(const QString &ordner)
{
    if (!ordner.isEmpty())
        return ordner;
    // The application folder can be asked for once an application object exists; before that the
    // current folder serves.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace

QMap<int, QString> eintraegeLesen(const QString &text)
{
    static const QRegularExpression trenner(QStringLiteral("[;\\r\\n]"));
    // Case and blanks round the parts do not matter: " com5 = /dev/ttyUSB0 " gives 5 and
    // "/dev/ttyUSB0".
    static const QRegularExpression eintrag(QStringLiteral("^\\s*COM(\\d+)\\s*=\\s*(.*?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<int, QString> ergebnis;
    for (const QString &teil : text.split(trenner, Qt::SkipEmptyParts)) {
        const auto m = eintrag.match(teil);
        if (!m.hasMatch() || m.captured(2).isEmpty())
            continue;
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        // Number 0 and numbers too large for an int are skipped. Of two entries for the same
        // number the later one wins.
        if (ok && n > 0)
            ergebnis.insert(n, m.captured(2));
    }
    return ergebnis;
}

QMap<int, QString> ueberschreibungen(const QString &programmordner)
{
    // Read afresh at each call, so edits to the file count without a restart. A file that cannot
    // be opened adds no entries.
    QMap<int, QString> ergebnis;
    QFile datei(QDir(ordnerOderAnwendung(programmordner)).filePath(QStringLiteral("ports.map")));
    if (datei.open(QIODevice::ReadOnly))
        ergebnis = eintraegeLesen(QString::fromLocal8Bit(datei.readAll()));
    const QMap<int, QString> umgebung = eintraegeLesen(qEnvironmentVariable("VALDRIX_PORTS"));
    for (auto it = umgebung.cbegin(); it != umgebung.cend(); ++it)
        ergebnis.insert(it.key(), it.value());
    return ergebnis;
}

QString geraet(int n, const QString &programmordner)
{
    const QMap<int, QString> extra = ueberschreibungen(programmordner);
    if (extra.contains(n))
        return extra.value(n);
    // Tested from the highest base down, since a number such as 160 meets all three conditions.
    if (n >= 151)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 151);
    if (n >= 101)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 101);
    if (n >= 1)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return {};
}

int nummer(const QString &pfad, const QString &programmordner)
{
    const QMap<int, QString> extra = ueberschreibungen(programmordner);
    // The map is sorted, so of several numbers for the same device the lowest is returned.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        if (it.value() == pfad)
            return it.key();
    for (const Familie &f : kFamilien) {
        const QString p = QLatin1String(f.praefix);
        if (!pfad.startsWith(p))
            continue;
        bool ok = false;
        // The rest has to be a number as a whole: "/dev/ttySAC0" begins with the first prefix, but
        // "AC0" does not convert.
        const int k = pfad.mid(p.size()).toInt(&ok);
        if (ok && k >= 0) {
            const int n = f.basis + k;
            // A number taken over by an override no longer names this device.
            return extra.contains(n) ? 0 : n;
        }
    }
    return 0;
}

} // namespace PortTabelle

SeriellerPort::SeriellerPort(QObject *parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SeriellerPort::empfangen);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // One unplugged adapter can raise several errors. The flag is set before the signal, so
        // the loss is reported once per opening.
        if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && !m_verloren) {
            m_verloren = true;
            emit verlorenGemeldet();
        }
    });
}

SeriellerPort::~SeriellerPort()
{
    schliessen();
}

void SeriellerPort::setzeProgrammordner(const QString &ordner) { m_ordner = ordner; }

QString SeriellerPort::programmordner() const { return m_ordner; }

void SeriellerPort::setzePortNummer(int nummer) { m_nummer = nummer; }

int SeriellerPort::portNummer() const { return m_nummer; }

QString SeriellerPort::geraet() const { return PortTabelle::geraet(m_nummer, m_ordner); }

bool SeriellerPort::oeffnen()
{
    if (m_port->isOpen())
        m_port->close();
    const QString pfad = geraet();
    if (pfad.isEmpty())
        return false;
    m_port->setPortName(pfad);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    m_port->setBaudRate(kBaudrate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // A pseudo-terminal has no modem lines; the calls fail there without harm.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    // A freshly opened port starts empty, as a COM port does: bytes the device sent while
    // the port was closed (the line's queue of a pseudo-terminal keeps them) are stale.
    m_port->clear(QSerialPort::Input);
    // Drops the error that the modem line calls may have left behind.
    m_port->clearError();
    m_verloren = false;
    return true;
}

void SeriellerPort::schliessen()
{
    if (m_port->isOpen())
        m_port->close();
}

bool SeriellerPort::aktiv() const { return m_port->isOpen(); }

bool SeriellerPort::schreibeZeichen(char zeichen)
{
    if (!m_port->isOpen())
        return false;
    // An older error would otherwise be taken for a failure of this write in the check at the end.
    m_port->clearError();
    if (m_port->write(&zeichen, 1) != 1)
        return false;
    // Written straight away: the tester's echo is awaited right after the frame.
    m_port->flush();
    // Waits up to two seconds if flush() could not pass the byte on at once.
    if (m_port->bytesToWrite() > 0 && !m_port->waitForBytesWritten(2000))
        return false;
    const QSerialPort::SerialPortError e = m_port->error();
    return e == QSerialPort::NoError || e == QSerialPort::UnsupportedOperationError;
}

QByteArray SeriellerPort::lesen()
{
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

qint64 SeriellerPort::wartend() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

bool SeriellerPort::datenAbwarten(int ms)
{
    // Returns at once when bytes are already buffered; the wait covers just the case of an empty
    // buffer.
    return m_port->isOpen() && (m_port->bytesAvailable() > 0 || m_port->waitForReadyRead(ms));
}

namespace Portzugriff {

// Exactly one class of permission bits counts: the owner's, else the group's, else the others'.
// With mode 0660, a user who is neither owner nor in the group gets 0 and is refused. An owner
// without rights is refused even if the group has them.
Befund bewerten(uint modus, uint besitzer, uint gruppe, uint benutzer, const QList<uint> &gruppen)
{
    Befund b;
    const uint rw = 06;
    uint erlaubt;
    if (benutzer == 0)
        return b; // root opens every device
    if (benutzer == besitzer)
        erlaubt = (modus >> 6) & 07;
    else if (gruppen.contains(gruppe))
        erlaubt = (modus >> 3) & 07;
    else
        erlaubt = modus & 07;
    // Both bits are needed, read (4) and write (2); mode 0620 gives the group just 2, which is a
    // refusal.
    if ((erlaubt & rw) == rw)
        return b;
    b.verweigert = true;
    const struct group *g = ::getgrgid(static_cast<gid_t>(gruppe));
    b.gruppe = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gruppe);
    return b;
}

Befund pruefen(const QString &geraet)
{
    struct stat st;
    if (geraet.isEmpty() || ::stat(QFile::encodeName(geraet).constData(), &st) != 0)
        return {};
    // The effective group is added by hand because getgroups() need not list it.
    QList<uint> gruppen{static_cast<uint>(::getegid())};
    // The first call asks for the count, the second fills the list. If the second fails it returns
    // -1 and the loop does not run.
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> liste(static_cast<size_t>(n));
        const int m = ::getgroups(n, liste.data());
        for (int i = 0; i < m; ++i)
            gruppen << static_cast<uint>(liste[static_cast<size_t>(i)]);
    }
    return bewerten(st.st_mode, st.st_uid, st.st_gid, static_cast<uint>(::geteuid()), gruppen);
}

QString benutzername()
{
    const struct passwd *p = ::getpwuid(::geteuid());
    if (p)
        return QString::fromLocal8Bit(p->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace Portzugriff
