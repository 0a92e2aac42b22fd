/*
 * Fills a grid with the serial ports of the system and searches them for one on which a valid
 * report arrives. ComPortsSuchen builds the rows from the system's list, with flags taken from
 * marker files in the settings folder; RichtigenComPortSuchen then listens on those rows, so the
 * grid must be filled first. The port number and baud rate live in one shared
 * SchnittstellenZustand, and RS232Port.dat carries them to a later search. PortMarkerSchreiben
 * goes the other way and turns the grid's flags back into marker files.
 */
#include "tester/core/portsuche.h"
#include "tester/core/verbindung_intern.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/seriellport.h"
#include "platform/stringgrid.h"
#include "tester/core/verbindung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Together they bound the listening on one port: 19 waits of 100 ms, about 1.9 seconds.
constexpr int kLauschSchritte = 19;
constexpr int kLauschMs = 100;

SchnittstellenZustand &instanz()
{
    static SchnittstellenZustand z;
    return z;
}

const QString kJa = QStringLiteral("Y");
const QString kNein = QStringLiteral("N");

QString einstellungsOrdner()
{
    return bibliothek().einstellungenOrdner;
}

QString gefundenText(int port, int baud)
{
    return Meldungstext(683) + QString::number(port) + QStringLiteral("; ") + QString::number(baud)
           + QStringLiteral(" Baud");
}

// The number in a grid cell as the search reads it; 0 when the cell holds none.
int zellenNummer(const QString &text)
{
    // Blanks around the number are accepted, so " 7 " gives 7, while "-2", "7a" and an empty cell
    // give 0. Callers can therefore treat 0 as a row without a port.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void datenzeilenLeeren(StringGrid &grid)
{
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, QString());
}

void nameEintragen(StringGrid &grid, int zeile, const QString &name)
{
    grid.setCell(PortGrid::kName, zeile, name);
    const int n = PortNummerAusName(name);
    grid.setCell(PortGrid::kNummer, zeile, n > 0 ? QString::number(n) : QString());
    // Only empty flag cells get the preset, so entering a name a second time for the same row
    // keeps what the flags hold.
    if (grid.cell(PortGrid::kDisable, zeile).isEmpty())
        grid.setCell(PortGrid::kDisable, zeile, kNein);
    if (grid.cell(PortGrid::kManuell, zeile).isEmpty())
        grid.setCell(PortGrid::kManuell, zeile, kNein);
}

// Sorts the data rows by the number in column 1; rows without a number go last and
// keep their order.
void nachNummerSortieren(StringGrid &grid)
{
    const int von = grid.fixedRows();
    std::vector<QStringList> zeilen;
    for (int r = von; r < grid.rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < grid.colCount(); ++c)
            z.append(grid.cell(c, r));
        zeilen.push_back(z);
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const QStringList &a, const QStringList &b) {
        const int na = zellenNummer(a.value(PortGrid::kNummer));
        const int nb = zellenNummer(b.value(PortGrid::kNummer));
        // A row without a number never sorts before another, and two such rows count as equal,
        // which keeps the ordering consistent for the stable sort. The numbers 10, none, 3 become
        // 3, 10, none.
        if (na == 0 || nb == 0)
            return na != 0 && nb == 0;
        return na < nb;
    });
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, von + static_cast<int>(i), zeilen[i].value(c));
}

} // namespace

SchnittstellenZustand &schnittstelle()
{
    return instanz();
}

void schnittstelleZuruecksetzen()
{
    instanz() = SchnittstellenZustand{};
}

void PortMeldung(const QString &zeile)
{
    VerbindungsZustand &v = verbindungIntern();
    // Without a hook the line is collected in the connection state instead of being lost.
    if (v.hooks.meldung)
        v.hooks.meldung(zeile);
    else
        v.meldungen.append(zeile);
}

QString PortZugriffMeldung(int nummer, const QString &geraet, const QString &gruppe, const QString &benutzer)
{
    return QStringLiteral("COM") + QString::number(nummer) + QStringLiteral(" (") + geraet + QStringLiteral("): ")
           + Meldungstext(1020) + QStringLiteral(" '") + gruppe + QStringLiteral("' - ") + Meldungstext(1021)
           + QStringLiteral(" 'adduser ") + benutzer + QLatin1Char(' ') + gruppe + QStringLiteral("' ") + Meldungstext(1022);
}

QString PortZugriffVerweigert(int nummer, const QString &geraet)
{
    const VerbindungsHooks &h = verbindung().hooks;
    // A hook, when set, replaces the real access check. An empty result means that access is not
    // refused.
    const Portzugriff::Befund b = h.zugriffPruefen ? h.zugriffPruefen(geraet) : Portzugriff::pruefen(geraet);
    return b.verweigert ? PortZugriffMeldung(nummer, geraet, b.gruppe, Portzugriff::benutzername()) : QString();
}

QString PortOeffnenFehler(int nummer, const QString &geraet)
{
    const QString verweigert = PortZugriffVerweigert(nummer, geraet);
    return verweigert.isEmpty() ? Meldungstext(684) + QString::number(nummer) : verweigert;
}

QStringList PortZugriffeVerweigert(const StringGrid &grid)
{
    QStringList zeilen;
    const QString ordner = verbindungsPort().programmordner();
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
        const int nummer = zellenNummer(grid.cell(PortGrid::kNummer, r));
        if (nummer == 0)
            continue;
        const QString zeile = PortZugriffVerweigert(nummer, PortTabelle::geraet(nummer, ordner));
        if (!zeile.isEmpty())
            zeilen << zeile;
    }
    return zeilen;
}

QString EinstellungsDatei(const QString &name)
{
    return QDir(einstellungsOrdner()).filePath(name);
}

QString MarkerFinden(const QString &name)
{
    const QString pfad = Pfade::inOrdner(einstellungsOrdner(), name);
    // Unlike EinstellungsDatei this answers only for an existing regular file, so an empty result
    // means that the marker is not set.
    return QFileInfo(pfad).isFile() ? pfad : QString();
}

int RS232PortLaden()
{
    SchnittstellenZustand &z = schnittstelle();
    QString pfad = MarkerFinden(QStringLiteral("RS232Port.dat"));
    QFile datei(pfad);
    // Without a readable file the port number becomes 0 and the baud rate keeps its value.
    if (pfad.isEmpty() || !datei.open(QIODevice::ReadOnly)) {
        z.portNummer = 0;
        return -1;
    }
    // The order, port number before baud rate, must match RS232PortSpeichern.
    z.portNummer = IntLaden(datei);
    z.baudrate = IntLaden(datei);
    return 1;
}

int RS232PortSpeichern()
{
    const SchnittstellenZustand &z = schnittstelle();
    TagDateiSchreiben(EinstellungsDatei(QStringLiteral("RS232Port.dat")), [&](QIODevice &datei) {
        IntSpeichern(z.portNummer, datei);
        IntSpeichern(z.baudrate, datei);
    });
    return 1;
}

int ManuellerPortLaden()
{
    const QDir ordner(einstellungsOrdner());
    // The sort by name decides when several markers exist: takeCOM10.dat comes before
    // takeCOM2.dat, so 10 is the answer.
    const QStringList dateien = ordner.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : dateien) {
        if (!name.startsWith(QLatin1String("takeCOM"), Qt::CaseInsensitive))
            continue;
        QString ziffern;
        // Skips the seven letters of takeCOM and reads digits up to the first other character:
        // takeCOM12.dat gives 12. The first matching file ends the search even when it has no
        // digits.
        for (const QChar c : name.mid(7)) {
            if (!c.isDigit())
                break;
            ziffern.append(c);
        }
        return ziffern.isEmpty() ? 0 : ziffern.toInt();
    }
    return 0;
}

int PortNummerAusName(const QString &name)
{
    // Only a capital COM at the start counts. COM12 gives 12, also with other text after the
    // digits, while com3, a bare COM or a number too large for int gives 0.
    if (!name.startsWith(QLatin1String("COM")))
        return 0;
    QString ziffern;
    for (const QChar c : name.mid(3)) {
        if (!c.isDigit())
            break;
        ziffern.append(c);
    }
    return ziffern.isEmpty() ? 0 : ziffern.toInt();
}

void PortGridFuellen(StringGrid &grid, const QStringList &namen, const QList<PortListenEintrag> &eintraege)
{
    SchnittstellenZustand &z = schnittstelle();
    const int kopf = grid.fixedRows();
    // Emptied on both sides of the resize, so that no data row keeps old text whatever the grid
    // does with dropped or added rows. An old flag would otherwise survive, since nameEintragen
    // fills only empty flag cells.
    datenzeilenLeeren(grid);
    grid.setRowCount(kopf + static_cast<int>(namen.size()));
    datenzeilenLeeren(grid);
    z.portAnzahl = static_cast<int>(namen.size());
    if (namen.isEmpty())
        return;
    for (int i = 0; i < namen.size(); ++i)
        nameEintragen(grid, kopf + i, namen.at(i));

    // From here the count is that of the detailed records; with no names at all the records are
    // not looked at and it stays 0.
    z.portAnzahl = static_cast<int>(eintraege.size());
    for (const PortListenEintrag &e : eintraege) {
        int zeile = -1;
        for (int r = kopf; r < grid.rowCount(); ++r)
            if (grid.cell(PortGrid::kName, r) == e.portname)
                zeile = r; // the last such row
        if (zeile < 0) {
            zeile = grid.rowCount();
            grid.setRowCount(zeile + 1);
        }
        nameEintragen(grid, zeile, e.portname);
        grid.setCell(PortGrid::kGeraet, zeile, e.anzeigename + QLatin1Char(' ') + e.beschreibung);
    }
    nachNummerSortieren(grid);

    const int manuell = ManuellerPortLaden();
    // The marker files are applied once all rows exist and carry their numbers. A disable marker
    // concerns its own number only, and manuell is 0 when no port was picked by hand.
    for (int r = kopf; r < grid.rowCount(); ++r) {
        const QString nummer = grid.cell(PortGrid::kNummer, r);
        if (manuell != 0 && nummer == QString::number(manuell))
            grid.setCell(PortGrid::kManuell, r, kJa);
        if (!nummer.isEmpty() && !MarkerFinden(QStringLiteral("disableCOM") + nummer + QStringLiteral(".dat")).isEmpty())
            grid.setCell(PortGrid::kDisable, r, kJa);
    }
}

void ComPortsSuchen(StringGrid &grid)
{
    const QString ordner = verbindungsPort().programmordner();
    // The system is asked once for its devices; the count, the records and the names
    // come from that one list.
    const QList<SystemPort> system = Portliste::systemPorts();
    QList<PortListenEintrag> eintraege;
    const int anzahl = SchnittstellenAuflisten(system, nullptr, 0, ordner);
    SchnittstellenAuflisten(system, &eintraege, anzahl + 1, ordner);
    PortGridFuellen(grid, SchnittstellenNamen(system, ordner), eintraege);
}

// On success the number and rate stay in schnittstelle() and gueltigeMeldung stays true; otherwise
// the number ends as 0. A port that was listened to is closed again, so the caller has to open the
// one found for use. The remembered port is tried before the others, and only if the grid lists
// it.
void RichtigenComPortSuchen(const StringGrid &grid)
{
    SchnittstellenZustand &z = schnittstelle();
    VerbindungsZustand &v = verbindungIntern();
    SeriellerPort &port = verbindungsPort();

    // The last port first.
    v.gueltigeMeldung = false;
    const bool gelesen = RS232PortLaden() == 1;
    // The rate just read from the file is replaced by the fixed one.
    z.baudrate = SeriellerPort::kBaudrate;
    bool gelistet = false;
    for (int r = grid.fixedRows(); r < grid.rowCount() && gelesen; ++r)
        if (z.portNummer > 0 && zellenNummer(grid.cell(PortGrid::kNummer, r)) == z.portNummer)
            gelistet = true;
    if (gelesen && gelistet) {
        port.setzePortNummer(z.portNummer);
        if (port.oeffnen() && port.aktiv()) {
            for (int i = 0; i < kLauschSchritte; ++i) {
                if (v.gueltigeMeldung) {
                    PortMeldung(gefundenText(z.portNummer, z.baudrate));
                    port.schliessen();
                    return;
                }
                WartenMs(kLauschMs);
                if (ProgrammEndet())
                    break;
            }
            port.schliessen();
        }
    }

    // Every port of the grid.
    z.portNummer = 0;
    // Cleared again so that a report from the attempt above cannot be credited to the first port
    // of the loop.
    v.gueltigeMeldung = false;
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
        // The program ends during the search (its window was closed): no further port.
        if (ProgrammEndet())
            break;
        const int nummer = zellenNummer(grid.cell(PortGrid::kNummer, r));
        if (nummer == 0)
            continue;
        // Set before the port is tried because RS232PortSpeichern stores this field on success;
        // each way on to the next row puts it back to 0.
        z.portNummer = nummer;
        const QString sperre = MarkerFinden(QStringLiteral("DisableCOM") + QString::number(nummer) + QStringLiteral(".dat"));
        if (!sperre.isEmpty()) {
            PortMeldung(QStringLiteral("COM") + QString::number(nummer) + Meldungstext(685) + QDir::toNativeSeparators(sperre));
            z.portNummer = 0;
            continue;
        }
        QCoreApplication::processEvents();
        port.setzePortNummer(nummer);
        z.baudrate = SeriellerPort::kBaudrate;
        PortMeldung(Meldungstext(607) + QString::number(nummer) + QStringLiteral("; ") + QString::number(z.baudrate)
                    + QStringLiteral(" Baud"));
        if (!port.oeffnen()) {
            PortMeldung(PortOeffnenFehler(nummer, port.geraet()));
            z.portNummer = 0;
            continue;
        }
        if (!port.aktiv()) {
            z.portNummer = 0;
            continue;
        }
        for (int i = 0; i < kLauschSchritte && !ProgrammEndet(); ++i) {
            // Waits before it looks, so the flag is still checked after the last wait; a hit ends
            // the listening early.
            WartenMs(kLauschMs);
            if (v.gueltigeMeldung) {
                PortMeldung(gefundenText(nummer, z.baudrate));
                RS232PortSpeichern();
                break;
            }
        }
        port.schliessen();
        if (v.gueltigeMeldung)
            return;
        z.portNummer = 0;
    }
    z.portNummer = 0;
}

void ManuellExklusiv(StringGrid &grid, int zeile)
{
    // The given row itself is not changed, and an index that matches no data row clears the flag
    // everywhere. At most one flag is useful, because ManuellerPortLaden returns a single port.
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
        if (r != zeile)
            grid.setCell(PortGrid::kManuell, r, kNein);
}

void PortMarkerSchreiben(const StringGrid &grid)
{
    QDir ordner(einstellungsOrdner());
    // Every spelling of the markers goes, since they are found whatever their case.
    const QStringList dateien = ordner.entryList({QStringLiteral("*.dat")}, QDir::Files);
    for (const QString &name : dateien) {
        for (const QLatin1String praefix : {QLatin1String("disableCOM"), QLatin1String("takeCOM")}) {
            if (!name.startsWith(praefix, Qt::CaseInsensitive) || !name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            // The number stands between the prefix and the four characters of .dat: for
            // disableCOM12.dat 16 - 10 - 4 leaves the 2 characters "12".
            const int n = name.mid(praefix.size(), name.size() - praefix.size() - 4).toInt(&ok);
            // Comparing with the number written out spares names of another form: takeCOM007.dat
            // parses as 7 but is not removed, nor is a number beyond kMarkerBis.
            if (ok && n >= 1 && n <= PortGrid::kMarkerBis
                && name.mid(praefix.size(), name.size() - praefix.size() - 4) == QString::number(n))
                ordner.remove(name);
        }
    }
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
        const QString nummer = grid.cell(PortGrid::kNummer, r);
        if (nummer.isEmpty())
            continue;
        auto anlegen = [&](const QString &praefix) {
            // Opening for writing is enough to create the file; it stays empty, since the lookups
            // of the markers go by name and not by content.
            QFile f(ordner.filePath(praefix + nummer + QStringLiteral(".dat")));
            if (f.open(QIODevice::WriteOnly))
                f.close();
        };
        // The comparison is exact, so only a capital Y in the cell produces a marker.
        if (grid.cell(PortGrid::kDisable, r) == kJa)
            anlegen(QStringLiteral("disableCOM"));
        if (grid.cell(PortGrid::kManuell, r) == kJa)
            anlegen(QStringLiteral("takeCOM"));
    }
}
