/*
 * Checks the mapping between COM numbers and device paths in both directions, and that a port
 * whose device is missing refuses to open. Each test first clears VALDRIX_PORTS and uses its own
 * temporary folder, since entries in either place would change the results. A ports.map in that
 * folder overrides the built-in names, and the variable overrides both.
 */
#include "platform/seriellport.h"
#include "tests/fuzz/ports_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

namespace {
struct UmgebungOhnePorts {
    QByteArray alt = qgetenv("VALDRIX_PORTS");
    UmgebungOhnePorts() { qunsetenv("VALDRIX_PORTS"); }
    // A null array means the variable was unset, an empty one that it was set to nothing, so the
    // state found is put back.
    ~UmgebungOhnePorts() { alt.isNull() ? qunsetenv("VALDRIX_PORTS") : qputenv("VALDRIX_PORTS", alt); }
};
} // namespace

TEST(PortTabelle, NummernUndGeraete)
{
    UmgebungOhnePorts u;
    TestHilfen::TempOrdner o;
    // Each range counts from its own base: 4 - 1 gives ttyS3, 103 - 101 gives ttyUSB2, 152 - 151
    // gives ttyACM1.
    const struct {
        int nummer;
        const char *geraet;
    } faelle[] = {{1, "/dev/ttyS0"}, {4, "/dev/ttyS3"}, {101, "/dev/ttyUSB0"}, {103, "/dev/ttyUSB2"},
                  {151, "/dev/ttyACM0"}, {152, "/dev/ttyACM1"}};
    for (const auto &f : faelle) {
        EXPECT_EQ(PortTabelle::geraet(f.nummer, o.pfad()), QString::fromLatin1(f.geraet));
        EXPECT_EQ(PortTabelle::nummer(QString::fromLatin1(f.geraet), o.pfad()), f.nummer);
    }
    EXPECT_TRUE(PortTabelle::geraet(0, o.pfad()).isEmpty());
    EXPECT_EQ(PortTabelle::nummer(QStringLiteral("/dev/pts/3"), o.pfad()), 0);
}

TEST(PortTabelle, PortsMapUndUmgebungUeberschreiben)
{
    UmgebungOhnePorts u;
    TestHilfen::TempOrdner o;
    // Covers a comment line, CRLF ends, a lower-case key, blanks around the equals sign and a line
    // without an assignment.
    o.schreiben(QStringLiteral("ports.map"), "# pseudo terminals\r\nCOM7=/dev/pts/5\r\ncom3 = /dev/ttyUSB4\r\nunsinn\r\n");
    EXPECT_EQ(PortTabelle::geraet(7, o.pfad()), QStringLiteral("/dev/pts/5"));
    EXPECT_EQ(PortTabelle::geraet(3, o.pfad()), QStringLiteral("/dev/ttyUSB4"));
    EXPECT_EQ(PortTabelle::nummer(QStringLiteral("/dev/ttyUSB4"), o.pfad()), 3);
    EXPECT_EQ(PortTabelle::nummer(QStringLiteral("/dev/ttyS2"), o.pfad()), 0); // COM3 is taken over
    // The override works per entry: COM7 is replaced, COM8 is added and COM3 still comes from the
    // file.
    qputenv("VALDRIX_PORTS", "COM7=/dev/pts/9;COM8=/tmp/x");
    EXPECT_EQ(PortTabelle::geraet(7, o.pfad()), QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(PortTabelle::geraet(8, o.pfad()), QStringLiteral("/tmp/x"));
    EXPECT_EQ(PortTabelle::geraet(3, o.pfad()), QStringLiteral("/dev/ttyUSB4"));
}

TEST(PortTabelle, NichtVorhandenesGeraetOeffnetNicht)
{
    UmgebungOhnePorts u;
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("ports.map"), "COM9=" + o.datei(QStringLiteral("fehlt")).toUtf8());
    SeriellerPort p;
    p.setzeProgrammordner(o.pfad());
    p.setzePortNummer(9);
    EXPECT_FALSE(p.oeffnen());
    EXPECT_FALSE(p.aktiv());
    EXPECT_FALSE(p.schreibeZeichen('x'));
}

TEST(PortTabelle, BegrenzterFuzzlauf)
{
    UmgebungOhnePorts sauber;
    TestHilfen::TempOrdner ordner;
    TestHilfen::korpusMutationen(QStringLiteral("korpus_ports"), 6001, 600, [&](const QByteArray &b) {
        PortsFuzzEingabe(b.constData(), size_t(b.size()), ordner.pfad());
    });
    EXPECT_TRUE(qgetenv("VALDRIX_PORTS").isNull());
}
