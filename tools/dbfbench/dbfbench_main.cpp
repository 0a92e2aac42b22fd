// Full scan and query over a 20,000-record table with 122 fields like the tube table,
// and the same full scan with shapelib's DBFReadStringAttribute.
//   dbfbench [--benchmark_filter=...]
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "platform/uhr.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <shapefil.h>

namespace {

constexpr int kSaetze = 20000;

// 122 positions: designation, socket and text fields, many numbers with decimals, a few
// logicals and a date, in the proportions of the tube record.
QVector<DbaseFeldDefinition> roehrenFelder()
{
    QVector<DbaseFeldDefinition> f;
    f << DbaseFeldDefinition{QStringLiteral("NAME"), 'C', 20, 0};
    for (int i = 1; i < 122; ++i) {
        const QString name = QStringLiteral("F%1").arg(i);
        if (i % 6 == 3)
            f << DbaseFeldDefinition{name, 'C', i == 40 ? 254 : 30, 0};
        else if (i % 17 == 5)
            f << DbaseFeldDefinition{name, 'L', 1, 0};
        else if (i == 104)
            f << DbaseFeldDefinition{name, 'D', 8, 0};
        else
            f << DbaseFeldDefinition{name, 'N', 10, 3};
    }
    return f;
}

struct Tabelle {
    QTemporaryDir ordner;
    QString pfad;
    Tabelle()
    {
        pfad = ordner.filePath(QStringLiteral("Valdrix.dbf"));
        DbaseTabelleAnlegen(pfad, roehrenFelder(), 0);
        DbaseInstanz t(1);
        t.open(pfad);
        const char *vorsilben[] = {"EF", "ECC", "EL", "6L", "PCL", "0A", "EZ", "UCH"};
        for (int r = 0; r < kSaetze; ++r) {
            t.satz.fill(' ');
            for (int i = 0; i < t.anzahlFelder; ++i) {
                switch (t.felder[i].typ) {
                case 'C':
                    t.trText(i, i == 0 ? QStringLiteral("%1%2").arg(QLatin1String(vorsilben[r % 8])).arg(r)
                                       : QStringLiteral("Text %1 zu Feld %2").arg(r).arg(i));
                    break;
                case 'L':
                    t.trText(i, r % 3 ? QStringLiteral("ja") : QStringLiteral("nein"));
                    break;
                case 'D':
                    t.trText(i, QStringLiteral("15.06.1962"));
                    break;
                default:
                    t.trText(i, QString::number((r * 37 + i) % 1000 / 7.0, 'f', 3));
                }
            }
            t.write(t.anzahl);
        }
    }
};

Tabelle &tabelle()
{
    static Tabelle t;
    return t;
}

void BM_EngineVollerDurchlauf(benchmark::State &state)
{
    const QString pfad = tabelle().pfad;
    for (auto _ : state) {
        dbase_open(pfad);
        const DbaseInstanz &t = dbase().inst1;
        for (quint32 r = 0; r < t.anzahl; ++r) {
            dbase_readMulti(r);
            for (int f = 0; f < t.anzahlFelder; ++f)
                benchmark::DoNotOptimize(dbase_feldtext(f));
        }
        dbase_close();
    }
    state.SetItemsProcessed(state.iterations() * kSaetze);
}

void BM_ShapelibVollerDurchlauf(benchmark::State &state)
{
    const QByteArray pfad = tabelle().pfad.toLocal8Bit();
    for (auto _ : state) {
        DBFHandle h = DBFOpen(pfad.constData(), "rb");
        const int saetze = DBFGetRecordCount(h);
        const int felder = DBFGetFieldCount(h);
        for (int r = 0; r < saetze; ++r)
            for (int f = 0; f < felder; ++f)
                benchmark::DoNotOptimize(DBFReadStringAttribute(h, r, f));
        DBFClose(h);
    }
    state.SetItemsProcessed(state.iterations() * kSaetze);
}

void BM_EngineAbfrage(benchmark::State &state)
{
    const QString pfad = tabelle().pfad;
    DbaseZustand &z = dbase();
    for (QString &t : z.abfrageTexte)
        t.clear();
    z.abfrageTexte[1] = QStringLiteral("NAME");
    z.abfrageTexte[2] = QStringLiteral("=");
    z.abfrageTexte[3] = QStringLiteral("E*");
    z.abfrageTexte[4] = QStringLiteral("F1");
    z.abfrageTexte[5] = QStringLiteral(">");
    z.abfrageTexte[6] = QStringLiteral("50");
    z.abfrageTexte[25] = QStringLiteral("F2");
    z.abfrageTexte[26] = QStringLiteral("NAME");
    z.grossKlein = 0;
    MemoryGrid grid(3, 1, 0, 0);
    for (auto _ : state) {
        dbase_open(pfad);
        dbase_kriterienpruefen();
        dbase_abfrage(grid);
        benchmark::DoNotOptimize(z.trefferanzahl);
        dbase_close();
    }
    state.counters["hits"] = z.trefferanzahl;
    state.SetItemsProcessed(state.iterations() * kSaetze);
}

BENCHMARK(BM_EngineVollerDurchlauf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibVollerDurchlauf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAbfrage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No windows here: messages go nowhere, and the query's closing pause of 150 ms of
    // program time is not part of what is measured.
    Prompt::SkriptPrompter still;
    Prompt::setzen(&still);
    Uhr::setzeFaktor(1e6);
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
