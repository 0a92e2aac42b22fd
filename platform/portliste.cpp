/*
 * Builds the list of serial ports from two sources, the system's device list and the port table's
 * overrides, and hands it out as records or as bare names. The listing functions come in two
 * forms, one that asks the system and one that works on a device list the caller already has; both
 * end in eintraege(). Separately, a device list can be read ahead on a background thread, and one
 * caller then takes it.
 */
#include "platform/portliste.h"

#include "platform/seriellport.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSet>

#include <future>
#include <mutex>

namespace {

constexpr int kTextGrenze = 127;

QString gekuerzt(const QString &text)
{
    return text.left(kTextGrenze);
}

bool usbPfad(const QString &pfad)
{
    return pfad.contains(QLatin1String("ttyUSB")) || pfad.contains(QLatin1String("ttyACM"));
}

} // namespace

namespace Portliste {

QList<SystemPort> systemPorts()
{
    QList<SystemPort> ergebnis;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SystemPort p;
        p.pfad = info.systemLocation();
        p.name = info.portName();
        p.beschreibung = info.description();
        p.hersteller = info.manufacturer();
        p.usbKennung = info.hasVendorIdentifier() && info.hasProductIdentifier();
        ergebnis.append(p);
    }
    return ergebnis;
}

namespace {
// Guards voraus, which is valid from vorausLesen() until a caller takes the result.
std::mutex vorausSperre;
std::future<QList<SystemPort>> voraus;
} // namespace

// Does nothing while an earlier result is still waiting to be taken. launch::async forces a thread
// of its own; a deferred start would do the work only in get().
void vorausLesen()
{
    const std::lock_guard<std::mutex> sperre(vorausSperre);
    if (!voraus.valid())
        voraus = std::async(std::launch::async, systemPorts);
}

QList<SystemPort> systemPortsVorausgelesen()
{
    std::future<QList<SystemPort>> f;
    {
        const std::lock_guard<std::mutex> sperre(vorausSperre);
        // Moving leaves voraus invalid, so the result is used once and vorausLesen() can start
        // anew. The wait in get() comes after the lock is released and so holds up no other
        // caller.
        f = std::move(voraus);
    }
    return f.valid() ? f.get() : systemPorts();
}

QList<PortListenEintrag> eintraege(const QList<SystemPort> &system, const QString &programmordner)
{
    QList<PortListenEintrag> ergebnis;
    QSet<QString> bekannt;
    for (const SystemPort &s : system) {
        PortListenEintrag e;
        const int n = PortTabelle::nummer(s.pfad, programmordner);
        e.istUsb = (s.usbKennung || usbPfad(s.pfad)) ? 1 : 0;
        e.geraetepfad = gekuerzt(s.pfad);
        // A number above 0 gives the COM name, so 3 becomes "COM3"; otherwise the system's name
        // stays, such as "ttyUSB0".
        e.portname = gekuerzt(n > 0 ? QStringLiteral("COM%1").arg(n) : s.name);
        e.anzeigename = gekuerzt(s.beschreibung);
        e.beschreibung = gekuerzt(s.hersteller);
        if (e.anzeigename.isEmpty())
            e.anzeigename = e.portname;
        ergebnis.append(e);
        // The uncut path is remembered, since the overrides below are compared by their full path.
        bekannt.insert(s.pfad);
    }
    // Mapped devices the system does not list (pseudo-terminals), when they exist.
    const QMap<int, QString> extra = PortTabelle::ueberschreibungen(programmordner);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (bekannt.contains(it.value()) || !QFileInfo::exists(it.value()))
            continue;
        PortListenEintrag e;
        e.istUsb = usbPfad(it.value()) ? 1 : 0;
        e.geraetepfad = gekuerzt(it.value());
        e.portname = QStringLiteral("COM%1").arg(it.key());
        e.anzeigename = e.portname;
        e.beschreibung = gekuerzt(it.value());
        ergebnis.append(e);
        bekannt.insert(it.value());
    }
    return ergebnis;
}

} // namespace Portliste

int SchnittstellenAuflisten(QList<PortListenEintrag> *liste, int kapazitaet, const QString &programmordner)
{
    return SchnittstellenAuflisten(Portliste::systemPorts(), liste, kapazitaet, programmordner);
}

// With 5 records, capacity 3 fills and returns 3, capacity 0 or a null list returns 5 and fills
// nothing, and capacity -1 returns 0. A given list is cleared even in the cases that fill nothing.
int SchnittstellenAuflisten(const QList<SystemPort> &system, QList<PortListenEintrag> *liste, int kapazitaet,
                            const QString &programmordner)
{
    if (liste)
        liste->clear();
    if (kapazitaet < 0)
        return 0;
    const QList<PortListenEintrag> alle = Portliste::eintraege(system, programmordner);
    if (kapazitaet == 0 || !liste)
        return static_cast<int>(alle.size());
    const int n = std::min(kapazitaet, static_cast<int>(alle.size()));
    for (int i = 0; i < n; ++i)
        liste->append(alle.at(i));
    return n;
}

QStringList SchnittstellenNamen(const QString &programmordner)
{
    return SchnittstellenNamen(Portliste::systemPorts(), programmordner);
}

QStringList SchnittstellenNamen(const QList<SystemPort> &system, const QString &programmordner)
{
    QStringList namen;
    for (const PortListenEintrag &e : Portliste::eintraege(system, programmordner))
        namen.append(e.portname);
    return namen;
}
