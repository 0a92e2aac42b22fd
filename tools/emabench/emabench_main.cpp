// emabench: the easy-match table the start-up reads, 500 measurements long, loaded into the
// evaluation window's two grids (VizeRavorTableLadenExecute, from the empty table as at
// start-up) against reading the same file into two MemoryGrids (the reader alone). Both run
// in turn in the same process; the medians with the smallest and largest round and their
// ratio are printed.
//   emabench [rounds]      (default 15, at least 5; run with QT_QPA_PLATFORM=offscreen)
// Goal: the window's load at most 3 times the reader alone.
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/easymatch.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kMessungen = 500;

// A table as the window fills it: every point of the three systems written.
void tabelleFuellen(MemoryGrid &referenz, MemoryGrid &t)
{
    EasyMatch::ReferenzLeeren(referenz);
    for (int z = 1; z <= 14; ++z)
        for (int c = 0; c < 4; ++c)
            referenz.setCell(c, z, c == 0 ? QStringLiteral("1: UA [V]") : QString::number(250 - z));
    EasyMatch::TabelleLeeren(t);
    t.setRowCount(EasyMatch::kLeereTabelleZeilen + kMessungen);
    t.setCell(4, 1, QStringLiteral("Ug1 | Ug1 | -"));
    for (int i = 0; i <= 40; ++i)
        for (int s = 1; s <= 3; ++s)
            t.setCell(EasyMatch::blockSpalte(s) + i, 1, ZahlAllgemein(-20.0 + 0.5 * i));
    for (int m = 0; m < kMessungen; ++m) {
        const int z = 2 + m;
        for (int c = 0; c < 3; ++c)
            t.setCell(c, z, QStringLiteral("<-"));
        t.setCell(3, z, QString::number(m + 1));
        t.setCell(4, z, QStringLiteral("ECC83 #%1").arg(1000 + m));
        for (int s = 1; s <= 3; ++s)
            for (int i = 0; i <= 40; ++i)
                t.setCell(EasyMatch::blockSpalte(s) + i, z,
                          s == 3 || i < 3 ? QStringLiteral("-99") : ZahlAllgemein(0.013 * (m % 17 + 1) * (i - 2)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runden = Messreihe::laeufe(argc > 1 ? atoi(argv[1]) : 15);
    StandardTexteSetzen();

    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("LastVizeRavorTable.ema"));
    {
        MemoryGrid referenz(4, 16, 1, 1), t(EasyMatch::kSpalten, 3, 0, 2);
        tabelleFuellen(referenz, t);
        if (!TagDateiSchreiben(datei, [&](QIODevice &d) { EasyMatch::DateiSchreiben(d, referenz, t, true, false); })) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(datei));
            return 1;
        }
    }

    TfrmKennlinienAuswerten fenster;
    fenster.show();
    QCoreApplication::processEvents();
    fenster.easyMatchDatei = datei;

    Messreihe::Reihe speicher, gridsFenster;
    for (int r = 0; r < runden; ++r) {
        {
            QElapsedTimer t;
            t.start();
            QFile f(datei);
            f.open(QIODevice::ReadOnly);
            MemoryGrid referenz(4, 16, 1, 1), tabelle(EasyMatch::kSpalten, 3, 0, 2);
            bool g1 = true, ausgang = false;
            if (!EasyMatch::DateiLesen(f, referenz, tabelle, g1, ausgang) || tabelle.rowCount() != kMessungen + 3)
                return 1;
            speicher.add(t.nsecsElapsed() / 1e6);
        }
        // From the empty table, as the start-up finds it.
        EasyMatch::TabelleLeeren(*fenster.grdTabelleKennlinien);
        EasyMatch::ReferenzLeeren(*fenster.grdMessdaten);
        QCoreApplication::processEvents();
        {
            QElapsedTimer t;
            t.start();
            if (!fenster.VizeRavorTableLadenExecute() || fenster.grdTabelleKennlinien->rowCount() != kMessungen + 3)
                return 1;
            gridsFenster.add(t.nsecsElapsed() / 1e6);
        }
        QCoreApplication::processEvents();
    }
    std::printf("easy-match table, %d measurements (%lld bytes), %d rounds, load %.1f:\n", kMessungen,
                static_cast<long long>(QFile(datei).size()), runden, Messreihe::last());
    std::printf("  read into MemoryGrid %s, into the window's grids %s, ratio %.2f (goal <= 3)\n",
                speicher.text(2, "ms").constData(), gridsFenster.text(2, "ms").constData(),
                Messreihe::verhaeltnis(gridsFenster, speicher));
    return 0;
}
