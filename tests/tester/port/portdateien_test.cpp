// Port list records, RS232Port.dat, the marker files and the port grid, without a tester.
#include "platform/stringgrid.h"
#include "portumgebung.h"

#include <QBuffer>

namespace {

class PortDateien : public PortUmgebung {};

// Builds a system record by position. Path and name are read as Latin-1, description and
// manufacturer as UTF-8; left-out texts become empty and the port counts as not USB.
SystemPort sys(const char *pfad, const char *name, const char *beschreibung = "", const char *hersteller = "",
               bool usb = false)
{
    return {QString::fromLatin1(pfad), QString::fromLatin1(name), QString::fromUtf8(beschreibung),
            QString::fromUtf8(hersteller), usb};
}

// Collects one column from below the fixed rows, so the expected lists in the grid tests hold data
// rows without the heading.
QStringList spalte(const StringGrid &g, int c)
{
    QStringList s;
    for (int r = g.fixedRows(); r < g.rowCount(); ++r)
        s.append(g.cell(c, r));
    return s;
}

} // namespace

TEST_F(PortDateien, PortlisteAusSystemUndTabelle)
{
    // An empty ordinary file is enough to stand for a device here: the mapped path has to exist to
    // be listed, which is what separates COM7 from COM8.
    ordner.schreiben(QStringLiteral("pty"), QByteArray());
    const QString vorhanden = ordner.datei(QStringLiteral("pty"));
    const QString lang(200, QLatin1Char('x'));
    // COM2 takes over ttyS1's number; COM7 is a device the system does not list; COM8 is gone.
    portsMap({{2, QStringLiteral("/dev/ttyUSB3")}, {7, vorhanden}, {8, QStringLiteral("/nicht/da")}});
    const QList<SystemPort> system = {
        sys("/dev/ttyS0", "ttyS0"),
        sys("/dev/ttyUSB0", "ttyUSB0", "FT232R USB UART", "FTDI", true),
        sys("/dev/ttyS1", "ttyS1", "16550A"),
        sys("/dev/ttyACM1", "ttyACM1", lang.toLatin1().constData()),
        sys("/dev/ttyUSB3", "ttyUSB3", "CP2102", "Silicon Labs", true),
        sys("/dev/ttyAMA0", "ttyAMA0", "", "ARM"),
    };
    const QList<PortListenEintrag> e = Portliste::eintraege(system, ordner.pfad());
    struct Soll {
        int usb;
        const char *pfad, *name, *anzeige, *beschreibung;
    };
    // ttyS0 becomes COM1, ttyUSB0 COM101 and ttyACM1 COM152, the last digit counting up from those
    // bases. ttyUSB3 would be COM104, but the table gives it COM2; ttyS1 loses that number and
    // keeps its system name. ttyACM1 counts as USB although its record does not say so. The
    // display name is the description or, without one, the port name.
    const Soll soll[] = {
        {0, "/dev/ttyS0", "COM1", "COM1", ""},
        {1, "/dev/ttyUSB0", "COM101", "FT232R USB UART", "FTDI"},
        {0, "/dev/ttyS1", "ttyS1", "16550A", ""},
        {1, "/dev/ttyACM1", "COM152", "", ""},
        {1, "/dev/ttyUSB3", "COM2", "CP2102", "Silicon Labs"},
        {0, "/dev/ttyAMA0", "ttyAMA0", "ttyAMA0", "ARM"},
    };
    // Six system ports plus the mapped COM7. The test stops on a wrong size because the lines
    // below index up to 6.
    ASSERT_EQ(e.size(), 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].istUsb, soll[i].usb);
        EXPECT_EQ(e[i].geraetepfad, QLatin1String(soll[i].pfad));
        EXPECT_EQ(e[i].portname, QLatin1String(soll[i].name));
        // Row 3 has a blank display name in the table, since its expected value is computed from
        // the long text and checked after the loop.
        if (i != 3)
            EXPECT_EQ(e[i].anzeigename, QLatin1String(soll[i].anzeige));
        EXPECT_EQ(e[i].beschreibung, QLatin1String(soll[i].beschreibung));
    }
    // The description of 200 characters is cut to its first 127.
    EXPECT_EQ(e[3].anzeigename, lang.left(127));
    // The mapped pseudo-terminal, known by its number only.
    EXPECT_EQ(e[6].portname, QStringLiteral("COM7"));
    EXPECT_EQ(e[6].anzeigename, QStringLiteral("COM7"));
    EXPECT_EQ(e[6].geraetepfad, vorhanden);
    EXPECT_EQ(e[6].istUsb, 0);
}

TEST_F(PortDateien, AuflistenZaehltUndFuelltHoechstensDieKapazitaet)
{
    ordner.schreiben(QStringLiteral("a"), QByteArray());
    ordner.schreiben(QStringLiteral("b"), QByteArray());
    // Two existing files guarantee at least two entries on any machine, even one without serial
    // ports.
    portsMap({{198, ordner.datei(QStringLiteral("a"))}, {199, ordner.datei(QStringLiteral("b"))}});
    QList<PortListenEintrag> liste;
    const int anzahl = SchnittstellenAuflisten(nullptr, 0, ordner.pfad());
    ASSERT_GE(anzahl, 2); // the machine's own ports come on top
    // A negative capacity answers 0 and adds nothing, whereas the null list above returned the
    // full count.
    EXPECT_EQ(SchnittstellenAuflisten(&liste, -1, ordner.pfad()), 0);
    EXPECT_TRUE(liste.isEmpty());
    EXPECT_EQ(SchnittstellenAuflisten(&liste, 1, ordner.pfad()), 1);
    EXPECT_EQ(liste.size(), 1);
    // With more room than ports, both the result and the list size are the real total, not the
    // capacity.
    EXPECT_EQ(SchnittstellenAuflisten(&liste, anzahl + 1, ordner.pfad()), anzahl);
    EXPECT_EQ(liste.size(), anzahl);
    EXPECT_TRUE(SchnittstellenNamen(ordner.pfad()).contains(QStringLiteral("COM199")));
}

TEST_F(PortDateien, RS232PortDatZweiIntDatensaetze)
{
    schnittstelle().portNummer = 7;
    schnittstelle().baudrate = 19200;
    EXPECT_EQ(RS232PortSpeichern(), 1);
    // Each value is stored low byte first: 7 as 07 00 00 00, and 19200, which is 4B00 in hex, as
    // 00 4B 00 00. The port comes before the baud rate.
    EXPECT_EQ(TestHilfen::hex(ordner.lesen(QStringLiteral("RS232Port.dat"))),
              QStringLiteral("69 04 00 00 00 07 00 00 00 69 04 00 00 00 00 4B 00 00"));
    schnittstelle() = {};
    // A wrong baud rate is put in first, so the 19200 checked below can only come from the file.
    schnittstelle().baudrate = 1;
    EXPECT_EQ(RS232PortLaden(), 1);
    EXPECT_EQ(schnittstelle().portNummer, 7);
    EXPECT_EQ(schnittstelle().baudrate, 19200);

    // Missing: port 0, baud rate untouched.
    QFile::remove(ordner.datei(QStringLiteral("RS232Port.dat")));
    schnittstelle().baudrate = 9600;
    EXPECT_EQ(RS232PortLaden(), -1);
    EXPECT_EQ(schnittstelle().portNummer, 0);
    EXPECT_EQ(schnittstelle().baudrate, 9600);

    // A folder that cannot be written still answers 1.
    bibliothek().einstellungenOrdner = ordner.datei(QStringLiteral("fehlt/ganz/"));
    EXPECT_EQ(RS232PortSpeichern(), 1);
}

TEST_F(PortDateien, ManuellerPortAusTakeComMarker)
{
    struct Fall {
        QStringList dateien;
        int port;
    };
    // 0 means no manual port. Case is ignored, and the digits are read up to the first other
    // character, so "takecom3x.dat" gives 3 and "takeCOM.dat" gives 0. With markers for 4 and 9
    // the answer is 4.
    const Fall faelle[] = {
        {{}, 0},
        {{"TAKECOM7.DAT"}, 7},
        {{"takeCOM12.dat"}, 12},
        {{"takecom3x.dat"}, 3},
        {{"takeCOM.dat"}, 0},
        {{"takeCOM4.dat", "takeCOM9.dat"}, 4},
        {{"disableCOM5.dat", "RS232Port.dat"}, 0},
    };
    for (const Fall &f : faelle) {
        // A new folder for each case keeps the markers of one row from being found by the next.
        TestHilfen::TempOrdner o;
        bibliothek().einstellungenOrdner = o.pfad() + QLatin1Char('/');
        for (const QString &d : f.dateien)
            o.schreiben(d, QByteArray());
        EXPECT_EQ(ManuellerPortLaden(), f.port) << f.dateien.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PortDateien, PortNummerAusName)
{
    // Unlike the marker search, the prefix must be in capitals: "com5" gives 0. A leading zero is
    // dropped, and reading stops at the first non-digit, so "COM7x" gives 7.
    const QList<QPair<QString, int>> faelle = {{"COM3", 3}, {"COM03", 3}, {"COM152", 152}, {"COM", 0},
                                               {"com5", 0}, {"ttyS0", 0}, {"COM7x", 7}};
    for (const auto &[name, n] : faelle)
        EXPECT_EQ(PortNummerAusName(name), n) << name.toStdString();
}

TEST_F(PortDateien, GridFuellenSortiertUndSetztMarker)
{
    marker(QStringLiteral("DISABLECOM10.DAT"));
    marker(QStringLiteral("takecom7.dat"));
    // One row that is also the fixed heading row, so the grid starts without data.
    MemoryGrid g(PortGrid::kSpalten, 1, 0, 1);
    g.setCell(2, 0, QStringLiteral("Bezeichung"));
    // Leftovers of an earlier fill disappear.
    g.setRowCount(5);
    g.setCell(2, 4, QStringLiteral("COM99"));
    PortListenEintrag com10{1, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("COM10"), QStringLiteral("USB Serial"),
                            QStringLiteral("FTDI")};
    PortListenEintrag com7{0, QStringLiteral("/dev/pts/4"), QStringLiteral("COM7"), QStringLiteral("COM7"), QString()};
    // COM7 stands only in the records and COM03 only in the names, while COM10 is in both. The
    // fill has to merge them into four rows with COM10 appearing once.
    PortGridFuellen(g, {QStringLiteral("COM10"), QStringLiteral("ttyAMA0"), QStringLiteral("COM03")}, {com10, com7});

    EXPECT_EQ(g.cell(2, 0), QStringLiteral("Bezeichung"));
    // The order is by number, not by text, which would put 10 before 7. A port without a number
    // goes last.
    EXPECT_EQ(spalte(g, PortGrid::kNummer), (QStringList{"3", "7", "10", ""}));
    EXPECT_EQ(spalte(g, PortGrid::kName), (QStringList{"COM03", "COM7", "COM10", "ttyAMA0"}));
    // Display name and description are joined with a space that stays when the description is
    // empty, hence "COM7 ". Names without a record leave the cell blank.
    EXPECT_EQ(spalte(g, PortGrid::kGeraet), (QStringList{"", "COM7 ", "USB Serial FTDI", ""}));
    EXPECT_EQ(spalte(g, PortGrid::kDisable), (QStringList{"N", "N", "Y", "N"}));
    EXPECT_EQ(spalte(g, PortGrid::kManuell), (QStringList{"N", "Y", "N", "N"}));
    EXPECT_EQ(schnittstelle().portAnzahl, 2);

    // No port names: an empty grid and a port count of 0, whatever the records say.
    PortGridFuellen(g, {}, {com10});
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(schnittstelle().portAnzahl, 0);
}

TEST_F(PortDateien, MarkerSchreibenErsetztDieAltenMarker)
{
    // A mix of markers to be removed in various spellings and files that must survive: 200 lies
    // beyond the marker range, "x" is no number, and RS232Port.dat is no marker.
    for (const char *n : {"disableCOM1.dat", "DisableCOM5.dat", "TAKECOM7.DAT", "takeCOM199.dat", "takeCOM200.dat",
                          "disableCOMx.dat", "RS232Port.dat"})
        marker(QString::fromLatin1(n));
    MemoryGrid g(PortGrid::kSpalten, 4, 0, 1);
    // The cells follow the grid columns, with the number second and the two Y/N marks last. The
    // ttyAMA0 row has both marks but no number, so it must produce no file.
    const QStringList zeilen[] = {{"", "3", "COM3", "", "Y", "N"}, {"", "8", "COM8", "", "Y", "Y"}, {"", "", "ttyAMA0", "", "Y", "Y"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < PortGrid::kSpalten; ++c)
            g.setCell(c, r + 1, zeilen[r].value(c));
    PortMarkerSchreiben(g);
    // Old markers for 1, 5, 7 and 199 are gone; COM3 and COM8 have written new ones from their Y
    // cells.
    EXPECT_EQ(dateien(), (QStringList{"RS232Port.dat", "disableCOM3.dat", "disableCOM8.dat", "disableCOMx.dat",
                                      "takeCOM200.dat", "takeCOM8.dat"}));

    // No "Y" anywhere: every marker of ports 1..199 goes.
    MemoryGrid leer(PortGrid::kSpalten, 1, 0, 1);
    PortMarkerSchreiben(leer);
    EXPECT_EQ(dateien(), (QStringList{"RS232Port.dat", "disableCOMx.dat", "takeCOM200.dat"}));
}

TEST_F(PortDateien, HoechstensEinManuellerPort)
{
    MemoryGrid g(PortGrid::kSpalten, 4, 0, 1);
    for (int r = 1; r < 4; ++r)
        g.setCell(PortGrid::kManuell, r, QStringLiteral("Y"));
    // The row counts from the heading, so 2 is the second data row. It keeps its "Y" and the other
    // two are set to "N".
    ManuellExklusiv(g, 2);
    EXPECT_EQ(spalte(g, PortGrid::kManuell), (QStringList{"N", "Y", "N"}));
}
