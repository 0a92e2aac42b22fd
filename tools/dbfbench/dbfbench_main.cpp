// dBASE benchmark (not a test) over a generated 20,000-record table with 122 fields like
// the tube table, every field filled. Each measure runs once per round (at least 5), the
// measures in turn, so that all of them see the same load; the medians of the process CPU
// time (shown with the smallest and largest round) give the ratios against their anchors,
// measured in the same run:
//   scan         the engine's full scan, every field read as text (dbase_feldtext)
//                against shapelib's DBFReadStringAttribute loop over the same file, each
//                field fetched and nothing more done with it; target at most 1.0
//   query        2 criteria and 2 sort fields as the program runs it (QApplication, the
//                query's own event pumping) against the engine's full scan; target at
//                most 1.0
//   query form   the query window's OK with the same query against the query; goal at
//                most 1.3
//   quick search "E*" in its window (about 10,000 hits, scan, sort, the hit list filled
//                and the window repainted) against the engine's full scan; target at
//                most 0.8 on a display (the tool uses the display when DISPLAY is set,
//                else the offscreen platform)
//   list paging  Page Down through the whole hit list of a query over all records in the
//                tube-data list's window, per page against the engine reading the same 23
//                records (dbase_readMulti) and their shown fields (dbase_feldtext); goal at
//                most 3
// The fixed pauses of the query and the quick search (100, 100 and 150 ms of program time)
// are not part of what is measured: the program clock runs fast.
//   changed count the send window's count of records marked as changed (field 108 "ja",
//                at every activation) against the engine's full scan; target at most 1.2
// Then at 2,000, 20,000 and 200,000 records (the tube table as above, and a stock table of
// 22 fields, 144 bytes a record), each against the engine's full scan of the same table:
//   query        the query above (2 criteria, 2 sort fields) into the query window's hit
//                list; target at most 0.6
//   stock query  2 criteria and 2 sort fields that no record fulfils; target at most 0.5
//   list         the tube-data list opened on that table (its activation runs its saved
//                query, every record sorted by two fields, through the query window, and
//                shows the first page); target at most 0.6
// and the memory of the query and of the list's opening per hit: the peak of the bytes held
// (a counting allocator under malloc and its relatives, zaehlspeicher.h) during the run less
// what was held before it, divided by the hits; target at most 150 bytes for the query.
//   dbfbench [rounds] [--ohne-groessen]      (default 15)
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/zustand.h"
#include "database/senden.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "platform/uhr.h"
#include "platform/gridansicht.h"
#include "platform/gridwidget.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseKurzabfrage.h"
#include "tester/database/TfrmValdrixDBValdrixListe.h"
#include "tester/database/tabellenliste.h"
#include "tester/database/programmanbindung.h"

#include "tools/dbfbench/zaehlspeicher.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <shapefil.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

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
        else if (i == 108) // the changed mark, "ja" or "nein"
            f << DbaseFeldDefinition{name, 'C', 4, 0};
        else
            f << DbaseFeldDefinition{name, 'N', 10, 3};
    }
    return f;
}

// 22 fields of 144 bytes as the stock table: name, maker, place and remark texts, counts,
// prices, a date and two logicals.
QVector<DbaseFeldDefinition> bestandFelder()
{
    QVector<DbaseFeldDefinition> f;
    f << DbaseFeldDefinition{QStringLiteral("NAME"), 'C', 20, 0} << DbaseFeldDefinition{QStringLiteral("HERSTELLER"), 'C', 15, 0}
      << DbaseFeldDefinition{QStringLiteral("LAGERORT"), 'C', 10, 0} << DbaseFeldDefinition{QStringLiteral("DATUM"), 'D', 8, 0};
    for (int i = 4; i < 22; ++i) {
        const QString name = QStringLiteral("B%1").arg(i);
        if (i % 7 == 0)
            f << DbaseFeldDefinition{name, 'L', 1, 0};
        else if (i % 5 == 0)
            f << DbaseFeldDefinition{name, 'C', 4, 0};
        else
            f << DbaseFeldDefinition{name, 'N', 5, 1};
    }
    return f;
}

// Fills a table of the given fields with saetze records, every field filled; the first
// 1,000 records are made field by field, later ones repeat them under their own names.
QString tabelleAnlegen(const QString &ordner, const QString &name = QStringLiteral("Valdrix.dbf"),
                       const QVector<DbaseFeldDefinition> &felder = roehrenFelder(), int saetze = kSaetze)
{
    const QString pfad = QDir(ordner).filePath(name);
    DbaseTabelleAnlegen(pfad, felder, 0);
    DbaseInstanz t(1);
    t.open(pfad);
    const char *vorsilben[] = {"EF", "ECC", "EL", "6L", "PCL", "0A", "EZ", "UCH"};
    std::vector<QByteArray> vorlagen;
    for (int r = 0; r < saetze; ++r) {
        if (r >= 1000) {
            t.satz = vorlagen[size_t(r % 1000)];
            t.trText(0, QStringLiteral("%1%2").arg(QLatin1String(vorsilben[r % 8])).arg(r));
            t.write(t.anzahl);
            continue;
        }
        t.satz.fill(' ');
        for (int i = 0; i < t.anzahlFelder; ++i) {
            switch (t.felder[i].typ) {
            case 'C':
                if (i == 108)
                    t.trText(i, r % 4 ? QStringLiteral("nein") : QStringLiteral("ja"));
                else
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
                t.trText(i, QString::number((r * 37 + i) % 1000 / 7.0, 'f', t.felder[i].laenge > 6 ? 3 : 1));
            }
        }
        vorlagen.push_back(t.satz);
        t.write(t.anzahl);
    }
    return pfad;
}

// The engine's full scan of the open table, every field as text.
qsizetype scan()
{
    const DbaseInstanz &t = dbase().inst1;
    qsizetype zeichen = 0;
    for (quint32 r = 0; r < t.anzahl; ++r) {
        dbase_readMulti(r);
        for (int f = 0; f < t.anzahlFelder; ++f)
            zeichen += dbase_feldtext(f).size();
    }
    return zeichen;
}

// A query of slot texts over the open table into grid.
int abfrage(std::initializer_list<std::pair<int, const char *>> texte, StringGrid &grid)
{
    DbaseZustand &z = dbase();
    for (QString &t : z.abfrageTexte)
        t.clear();
    for (const auto &[slot, text] : texte)
        z.abfrageTexte[slot] = QString::fromLatin1(text);
    dbase_kriterienpruefen();
    dbase_abfrage(grid);
    return z.trefferanzahl;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The query of the query measures: slot and text.
const std::pair<int, const char *> kAbfrage[] = {{1, "NAME"}, {2, "="},  {3, "E*"},     {4, "F1"},
                                                 {5, ">"},    {6, "50"}, {25, "F2"}, {26, "NAME"}};

struct Messung {
    Messung(const char *n, std::function<void()> l) : name(n), lauf(std::move(l)) {}
    const char *name;
    std::function<void()> lauf;
    Messreihe::Reihe cpu, wand;
    double ergebnis = 0; // characters read or hits, to show what ran
};

} // namespace

int main(int argc, char **argv)
{
    // Windows on the display when there is one, else offscreen, unless a platform is
    // chosen; messages go nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runden = Messreihe::laeufe(argc > 1 ? std::atoi(argv[1]) : 15);
    Prompt::SkriptPrompter still;
    Prompt::setzen(&still);
    Uhr::setzeFaktor(1e6);
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    QTemporaryDir ordner;
    const QString pfad = tabelleAnlegen(ordner.path());
    const QByteArray pfadLokal = QFile::encodeName(pfad);
    QDir::setCurrent(ordner.path());
    DbaseZustand &z = dbase();
    z.grossKlein = 0;

    TfrmDbaseAbfrage form;
    const KurzabfrageTexte kurz = AnbindungKurzabfrageTexte();
    *kurz.suchfeld = QStringLiteral("NAME");
    *kurz.zusatzfeld = QStringLiteral("F3");
    *kurz.suchtext = QStringLiteral("E");
    dbase_open(pfad);
    TfrmDbaseKurzabfrage kurzsuche;
    kurzsuche.show();
    QCoreApplication::processEvents();
    dbase_close();
    TrefferListe grid; // the query window's kind of hit list

    // The list: a hit list of every record sorted by NAME, a layout of eight columns.
    TfrmValdrixDBValdrixListe liste;
    Spaltenlayout layout;
    layout.anzahl = 9;
    layout.codes = {0, 0, 3, 1, 2, 5, 40, 104, 9};
    layout.breiten = QVector<int>(9, 60);
    for (int i = 0; i < 9; ++i)
        layout.kopf << QStringLiteral("K%1").arg(i);
    liste.layoutAnwenden(layout);
    dbase_open(pfad);
    for (int n = 1; n <= 27; ++n)
        form.cboSetzen(n, QString());
    form.cboSetzen(25, QStringLiteral("NAME"));
    form.btnOKClick();
    dbase_close();
    // The query form's later runs refill its hit grid: the list measures keep this one.
    const int alleTreffer = z.trefferanzahl;
    MemoryGrid alle(1, alleTreffer, 0, 0);
    for (int r = 0; r < alleTreffer; ++r)
        alle.setCell(0, r, form.grdIndex->cell(0, r));
    auto mitAllenTreffern = [&](const std::function<void()> &f) {
        StringGrid *vorher = z.ergebnisGrid;
        z.ergebnisGrid = &alle;
        z.trefferanzahl = alleTreffer;
        f();
        z.ergebnisGrid = vorher;
    };
    int seiten = 0;

    std::vector<Messung> messungen;
    messungen.reserve(8);
    messungen.emplace_back("engine full scan", [&] {
                             dbase_open(pfad);
                             const DbaseInstanz &t = z.inst1;
                             qsizetype zeichen = 0;
                             for (quint32 r = 0; r < t.anzahl; ++r) {
                                 dbase_readMulti(r);
                                 for (int f = 0; f < t.anzahlFelder; ++f)
                                     zeichen += dbase_feldtext(f).size();
                             }
                             messungen[0].ergebnis = double(zeichen);
                             dbase_close();
                         });
    messungen.emplace_back("shapelib full scan", [&] {
                             DBFHandle h = DBFOpen(pfadLokal.constData(), "rb");
                             const int saetze = DBFGetRecordCount(h);
                             const int felder = DBFGetFieldCount(h);
                             // Each field fetched as the engine's loop fetches it; only
                             // whether it is filled is kept, to show that it ran.
                             size_t belegt = 0;
                             for (int r = 0; r < saetze; ++r)
                                 for (int f = 0; f < felder; ++f)
                                     belegt += *DBFReadStringAttribute(h, r, f) != 0;
                             messungen[1].ergebnis = double(belegt);
                             DBFClose(h);
                         });
    messungen.emplace_back("query", [&] {
                             for (QString &t : z.abfrageTexte)
                                 t.clear();
                             for (const auto &[slot, text] : kAbfrage)
                                 z.abfrageTexte[slot] = QString::fromLatin1(text);
                             dbase_open(pfad);
                             dbase_kriterienpruefen();
                             dbase_abfrage(grid);
                             messungen[2].ergebnis = z.trefferanzahl;
                             dbase_close();
                         });
    messungen.emplace_back("query form", [&] {
                             dbase_open(pfad);
                             for (int n = 1; n <= 27; ++n)
                                 form.cboSetzen(n, QString());
                             for (const auto &[slot, text] : kAbfrage)
                                 form.cboSetzen(slot, QString::fromLatin1(text));
                             form.btnOKClick();
                             messungen[3].ergebnis = z.trefferanzahl;
                             dbase_close();
                         });
    messungen.emplace_back("quick search", [&] {
                             dbase_open(pfad);
                             *kurz.suchtext = QStringLiteral("E");
                             kurzsuche.DBaseKurzabfrageListeLadenExecute();
                             // The list as the operator sees it: repainted and on the screen.
                             kurzsuche.repaint();
                             QCoreApplication::processEvents();
                             messungen[4].ergebnis = kurzsuche.grdDbaseKurzabfrage->rowCount();
                             dbase_close();
                         });

    messungen.emplace_back("list page down", [&] { mitAllenTreffern([&] {
                             dbase_open(pfad);
                             z.ersterTreffer = 0;
                             liste.AusgebenExecute();
                             liste.grdAusgabe->setCurrentCell(kListenZeilen - 1, 1);
                             seiten = 1;
                             while (liste.scrAusgabe->value() < liste.scrAusgabe->maximum()) {
                                 liste.grdAusgabeKeyDown(Qt::Key_PageDown);
                                 ++seiten;
                             }
                             messungen[5].ergebnis = seiten;
                             dbase_close();
                         }); });
    messungen.emplace_back("engine page reads", [&] { mitAllenTreffern([&] {
                             dbase_open(pfad);
                             qsizetype zeichen = 0;
                             for (int s = 0; s < seiten; ++s) {
                                 const int erster = std::min(s * (kListenZeilen - 2), alleTreffer - 1);
                                 for (int r = 0; r < kListenZeilen - 1 && erster + r < alleTreffer; ++r) {
                                     dbase_readMulti(quint32(dbase_trefferdatensatz(erster + r)));
                                     for (int c = 1; c < layout.anzahl; ++c)
                                         zeichen += dbase_feldtext(layout.codes[c]).size();
                                 }
                             }
                             messungen[6].ergebnis = double(zeichen);
                             dbase_close();
                         }); });

    messungen.emplace_back("changed count", [&] {
                             messungen[7].ergebnis = GeaenderteSaetzeZaehlen(pfad);
                         });

    std::printf("dbfbench: %d records of %d fields, every field filled; %d rounds, process CPU time; %s, load %.1f\n",
                kSaetze, int(roehrenFelder().size()), runden, qPrintable(QGuiApplication::platformName()),
                Messreihe::last());
    for (int runde = -1; runde < runden; ++runde)
        for (Messung &m : messungen) {
            QElapsedTimer wand;
            wand.start();
            const double vorher = cpuMs();
            m.lauf();
            if (runde < 0)
                continue; // warm-up
            m.cpu.add(cpuMs() - vorher);
            m.wand.add(wand.nsecsElapsed() / 1e6);
        }
    for (const Messung &m : messungen)
        std::printf("%-20s CPU %-26s wall %-26s (%.0f)\n", m.name, m.cpu.text(1, "ms").constData(),
                    m.wand.text(1, "ms").constData(), m.ergebnis);
    auto verhaeltnis = [&](int a, int b, const char *was, const char *ziel) {
        std::printf("ratio %-40s %.2f  (%s)\n", was, Messreihe::verhaeltnis(messungen[a].cpu, messungen[b].cpu), ziel);
    };
    verhaeltnis(0, 1, "engine scan / shapelib scan:", "target <= 1.0");
    verhaeltnis(2, 0, "query / engine scan:", "target <= 1.0");
    verhaeltnis(3, 2, "query form / query:", "goal <= 1.3");
    verhaeltnis(4, 0, "quick search / engine scan:", "target <= 0.8 on a display");
    verhaeltnis(5, 6, "list page down / engine page reads:", "goal <= 3");
    verhaeltnis(7, 0, "changed count / engine scan:", "target <= 1.2");
    std::printf("load %.1f\n", Messreihe::last());
    if (argc > 2 && QByteArray(argv[2]) == "--ohne-groessen")
        return 0;

    // The query, the stock query and the list at three sizes, each in turn with its table's
    // scan.
    for (const int saetze : {2000, 20000, 200000}) {
        QTemporaryDir groesse;
        const QString roehren = tabelleAnlegen(groesse.path(), QStringLiteral("Valdrix.dbf"), roehrenFelder(), saetze);
        const QString bestand = tabelleAnlegen(groesse.path(), QStringLiteral("tubestock.dbf"), bestandFelder(), saetze);
        // The list's saved query: every record, sorted by two fields.
        QDir::setCurrent(groesse.path());
        dbase_open(roehren);
        for (QString &t : z.abfrageTexte)
            t.clear();
        z.abfrageTexte[25] = QStringLiteral("F2");
        z.abfrageTexte[26] = QStringLiteral("NAME");
        dbase_abfragespeichern(QDir(groesse.path()).filePath(QStringLiteral("Valdrix alle.dba")));
        dbase_close();
        TfrmValdrixDBValdrixListe groesseListe;
        groesseListe.layoutAnwenden(layout);
        Messreihe::Reihe scanR, abfrageR, scanB, abfrageB, listeR, bytesAbfrage, bytesListe;
        int treffer = 0, trefferB = 0, trefferListe = 0;
        auto cpu = [](Messreihe::Reihe &reihe, const std::function<void()> &f) {
            const double vorher = cpuMs();
            f();
            reihe.add(cpuMs() - vorher);
        };
        // The peak of the bytes held while f runs, beyond what was held before, per hit.
        auto speicher = [](Messreihe::Reihe &reihe, const std::function<int()> &f) {
            ZaehlSpeicher::beginnen();
            const int n = f();
            const long long spitze = ZaehlSpeicher::beenden();
            reihe.add(n > 0 ? double(spitze) / n : 0.0);
        };
        for (int runde = 0; runde < runden; ++runde) {
            dbase_open(roehren);
            cpu(scanR, [] { scan(); });
            {
                TrefferListe g;
                cpu(abfrageR, [&] {
                    treffer = abfrage({{1, "NAME"}, {2, "="}, {3, "E*"}, {4, "F1"}, {5, ">"}, {6, "50"}, {25, "F2"}, {26, "NAME"}}, g);
                });
            }
            {
                TrefferListe g;
                speicher(bytesAbfrage, [&] {
                    return abfrage({{1, "NAME"}, {2, "="}, {3, "E*"}, {4, "F1"}, {5, ">"}, {6, "50"}, {25, "F2"}, {26, "NAME"}}, g);
                });
            }
            dbase_close();
            TrefferListe h;
            dbase_open(bestand);
            cpu(scanB, [] { scan(); });
            cpu(abfrageB, [&] {
                trefferB = abfrage({{1, "NAME"}, {2, "="}, {3, "X*"}, {4, "B4"}, {5, ">"}, {6, "9000"}, {25, "LAGERORT"}, {26, "NAME"}}, h);
            });
            dbase_close();
            // The list as the operator opens it, on the screen; closed outside the measure.
            // The query window's hit list of the run before is emptied first, so that the
            // memory measure sees this opening's hits only.
            auto oeffnen = [&] {
                groesseListe.show();
                QCoreApplication::processEvents();
                trefferListe = z.trefferanzahl;
                return trefferListe;
            };
            auto schliessen = [&] {
                groesseListe.reject();
                QCoreApplication::processEvents();
                form.grdIndex->setRowCount(1);
            };
            cpu(listeR, [&] { oeffnen(); });
            schliessen();
            speicher(bytesListe, oeffnen);
            schliessen();
        }
        std::printf("%6d tubes: query %s (%d hits) / scan %s: %.2f (target <= 0.6); stock query %s (%d hits) / scan "
                    "%s: %.2f (target <= 0.5)\n",
                    saetze, abfrageR.text(1, "ms").constData(), treffer, scanR.text(1, "ms").constData(),
                    Messreihe::verhaeltnis(abfrageR, scanR), abfrageB.text(1, "ms").constData(), trefferB,
                    scanB.text(1, "ms").constData(), Messreihe::verhaeltnis(abfrageB, scanB));
        std::printf("%6d tubes: list opened, sorted by 2 fields %s (%d hits) / scan: %.2f (target <= 0.6); bytes per "
                    "hit: query %s (target <= 150), list opening %s\n",
                    saetze, listeR.text(1, "ms").constData(), trefferListe, Messreihe::verhaeltnis(listeR, scanR),
                    bytesAbfrage.text(0, "B").constData(), bytesListe.text(0, "B").constData());
    }
    std::printf("load %.1f\n", Messreihe::last());
    return 0;
}
