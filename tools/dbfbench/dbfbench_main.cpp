// Full scan and query over a 20,000-record table with 122 fields like the tube table,
// and the same full scan with shapelib's DBFReadStringAttribute; the query form's OK run
// with the query of BM_EngineAbfrage (goal: at most 1.3 times BM_EngineAbfrage) and the
// quick search for "E*", about 10,000 hits with the grid fill and sort (goal: at most
// BM_EngineVollerDurchlauf).
//   dbfbench [--benchmark_filter=...]
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "platform/uhr.h"
#include "platform/gridwidget.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseKurzabfrage.h"
#include "tester/database/programmanbindung.h"

#include <QApplication>
#include <QDir>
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

// The query both query benchmarks run: slot and text.
const std::pair<int, const char *> kAbfrage[] = {{1, "NAME"}, {2, "="},  {3, "E*"},     {4, "F1"},
                                                 {5, ">"},    {6, "50"}, {25, "F2"}, {26, "NAME"}};

void BM_EngineAbfrage(benchmark::State &state)
{
    const QString pfad = tabelle().pfad;
    DbaseZustand &z = dbase();
    for (QString &t : z.abfrageTexte)
        t.clear();
    for (const auto &[slot, text] : kAbfrage)
        z.abfrageTexte[slot] = QString::fromLatin1(text);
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

// The query form's OK: the form's texts into the definition, the check, the run into the
// hidden hit grid and the saved last query, with the progress timer running.
void BM_FormularAbfrage(benchmark::State &state)
{
    const QString pfad = tabelle().pfad;
    QDir::setCurrent(tabelle().ordner.path());
    dbase().grossKlein = 0;
    TfrmDbaseAbfrage form;
    for (auto _ : state) {
        dbase_open(pfad);
        for (int n = 1; n <= 27; ++n)
            form.cboSetzen(n, QString());
        for (const auto &[slot, text] : kAbfrage)
            form.cboSetzen(slot, QString::fromLatin1(text));
        form.btnOKClick();
        benchmark::DoNotOptimize(dbase().trefferanzahl);
        dbase_close();
    }
    state.counters["hits"] = dbase().trefferanzahl;
    state.SetItemsProcessed(state.iterations() * kSaetze);
}

// The quick search for "E*" in its window: scan, sort and the fill of the visible hit grid.
void BM_KurzsucheE(benchmark::State &state)
{
    const QString pfad = tabelle().pfad;
    const KurzabfrageTexte t = AnbindungKurzabfrageTexte();
    *t.suchfeld = QStringLiteral("NAME");
    *t.zusatzfeld = QStringLiteral("F3");
    *t.suchtext = QStringLiteral("E");
    dbase().grossKlein = 0;
    dbase_open(pfad);
    TfrmDbaseKurzabfrage fenster;
    fenster.show();
    QCoreApplication::processEvents();
    dbase_close();
    for (auto _ : state) {
        dbase_open(pfad);
        *t.suchtext = QStringLiteral("E");
        fenster.DBaseKurzabfrageListeLadenExecute();
        benchmark::DoNotOptimize(fenster.grdDbaseKurzabfrage->rowCount());
        dbase_close();
    }
    state.counters["hits"] = fenster.grdDbaseKurzabfrage->rowCount();
    fenster.hide();
    state.SetItemsProcessed(state.iterations() * kSaetze);
}

BENCHMARK(BM_EngineVollerDurchlauf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibVollerDurchlauf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAbfrage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormularAbfrage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KurzsucheE)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Windows on the offscreen platform; messages go nowhere, and the fixed pauses of the
    // query (100, 100 and 150 ms of program time) are not part of what is measured.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prompt::SkriptPrompter still;
    Prompt::setzen(&still);
    Uhr::setzeFaktor(1e6);
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
