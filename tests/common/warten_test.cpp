#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>

TEST(Warten, TimerLaeuftWaehrendWartenMs)
{
    int ticks = 0;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start();
    WartenMs(100);
    EXPECT_GT(ticks, 0);
}

TEST(Warten, NullUndNegativKehrenSofortZurueck)
{
    bool gelaufen = false;
    QTimer::singleShot(0, [&] { gelaufen = true; });
    WartenMs(0);
    WartenMs(-5);
    EXPECT_FALSE(gelaufen); // no messages were processed
    WartenMs(1);
    EXPECT_TRUE(gelaufen);
}

TEST(Warten, SchnelleUhrVerkuerztLangeWartezeiten)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    QElapsedTimer echt;
    echt.start();
    const double vorher = Uhr::jetztMs();
    WartenMs(60000);
    EXPECT_GE(Uhr::jetztMs() - vorher, 60000.0);
    // A small share of the minute waited (at real speed it takes all of it): however
    // loaded the machine, 60 ms of real time do not stretch that far.
    EXPECT_LT(echt.elapsed() * 10, 60000);
}

TEST(Warten, VerschachtelteWartezeiten)
{
    // A timer handler that waits itself (as the link's handlers do) inside an outer wait.
    TestHilfen::SchnelleUhr uhr(100.0);
    bool innenFertig = false;
    QTimer::singleShot(0, [&] {
        WartenMs(500);
        innenFertig = true;
    });
    const double vorher = Uhr::jetztMs();
    WartenMs(200);
    EXPECT_TRUE(innenFertig);
    EXPECT_GE(Uhr::jetztMs() - vorher, 200.0);
}

TEST(Warten, PraezisesWartenLaesstNichtsLaufen)
{
    bool gelaufen = false;
    QTimer::singleShot(0, [&] { gelaufen = true; });
    const double vorher = Uhr::jetztMs();
    WartenPraezise(2.0);
    EXPECT_GT(Uhr::jetztMs() - vorher, 2.0);
    WartenPraezise(0.0);
    EXPECT_FALSE(gelaufen);
}

// The precise wait (the send delay, switching pauses) on the program clock at several
// speeds: it never ends before its time and lets nothing of the program run meanwhile, not
// a due timer, not a posted call.
TEST(Warten, PraezisesWartenEndetPuenktlichAufDerProgrammuhr)
{
    struct Fall {
        double faktor;
        double ms;
    } const faelle[] = {{1.0, 10.0}, {1.0, 0.3}, {1.0, 3.0}, {10.0, 25.0}, {1000.0, 10.0}, {1000.0, 5000.0}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.faktor << " x, " << f.ms << " ms");
        TestHilfen::SchnelleUhr uhr(f.faktor);
        bool timer = false, aufruf = false;
        QTimer::singleShot(0, [&] { timer = true; });
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { aufruf = true; }, Qt::QueuedConnection);
        const double vorher = Uhr::jetztMs();
        WartenPraezise(f.ms);
        EXPECT_GE(Uhr::jetztMs() - vorher, f.ms);
        EXPECT_FALSE(timer);
        EXPECT_FALSE(aufruf);
        QCoreApplication::processEvents();
        EXPECT_TRUE(timer && aufruf);
    }
}

// A longer precise wait sleeps the most of its time instead of spinning: the thread's CPU
// time stays well below the time waited (a spin takes all of it).
TEST(Warten, PraezisesWartenSchlaeftStattZuKreisen)
{
    auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    double gewartet = 0.0, cpu = 0.0;
    for (int i = 0; i < 10; ++i) {
        const double uhrVorher = Uhr::jetztMs();
        const double cpuVorher = threadCpuMs();
        WartenPraezise(10.0);
        cpu += threadCpuMs() - cpuVorher;
        gewartet += Uhr::jetztMs() - uhrVorher;
    }
    EXPECT_GE(gewartet, 100.0);
    EXPECT_LT(cpu, gewartet / 2) << "CPU " << cpu << " ms over " << gewartet << " ms";
}

TEST(Platzhalter, Vergleiche)
{
    struct Fall {
        const char *muster;
        const char *text;
        int grossKlein;
        bool passt;
    };
    const Fall faelle[] = {
        {"E*C", "ECC", 1, true},    {"E*C", "EC", 1, true},     {"E*C", "ECCD", 1, false},
        {"E?84", "EL84", 1, true},  {"E?84", "EL844", 1, false}, {"*", "x", 1, true},
        {"*", "", 1, false},        {"", "", 1, false},          {"", "abc", 1, true},
        {"EL84", "el84", 0, true},  {"EL84", "el84", 1, false},  {"*84", "EL84", 1, true},
        {"E*8*", "ECC83", 1, true}, {"a*b*c", "aXbYbZc", 1, true}, {"a**", "a", 1, true},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(PlatzhalterVergleich(QString::fromLatin1(f.muster), QString::fromLatin1(f.text), f.grossKlein) == 0, f.passt)
            << f.muster << " ~ " << f.text;
    EXPECT_EQ(PlatzhalterVergleich(QString::fromUtf8("RÖHRE*"), QString::fromUtf8("röhre1"), 0), 0);
}

TEST(Prozesse, StartenUndWarten)
{
    EXPECT_EQ(ProgrammStartenUndWarten(QStringLiteral("/bin/sh -c \"exit 3\"")), 3);
    EXPECT_EQ(ProgrammStartenUndWarten(QStringLiteral("/gibt/es/nicht")), -1);
    // A command line longer than the buffer is refused, not cut.
    EXPECT_EQ(ProgrammStartenUndWarten(QStringLiteral("/bin/true ") + QString(250, QLatin1Char('x'))), -1);
    // Arguments are passed as a list: shell syntax stays literal text.
    EXPECT_EQ(ProgrammStartenUndWarten(QStringLiteral("/bin/test \"a;b\" = \"a;b\"")), 0);
}

TEST(Zeichen, ZellenHoehe)
{
    EXPECT_EQ(ZeichenzellenHoehe(600, 5.0), 119);
    EXPECT_EQ(ZeichenzellenHoehe(254, 1.0), 10);
}

#include "common/fensterhilfen.h"

#include <QHeaderView>
#include <QTableWidget>

TEST(FensterHilfen, GridSchriftSkalieren)
{
    QTableWidget grid(2, 2);
    QFont f = grid.font();
    f.setPointSize(8);
    grid.setFont(f);
    grid.setColumnWidth(0, 100);
    grid.verticalHeader()->setDefaultSectionSize(24);
    GridSchriftSkalieren(&grid, 600);
    EXPECT_EQ(grid.font().pointSize(), 6);
    EXPECT_EQ(grid.columnWidth(0), 78);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 18);
}
