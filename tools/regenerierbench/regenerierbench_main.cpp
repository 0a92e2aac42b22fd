// The regeneration window running three stages in test mode against the idle main window in
// test mode (its live timers on, nothing else), in turn in one process on the real program
// clock, each the same number of seconds, in several rounds (at least 5): CPU seconds per
// program minute of each as the median with the smallest and largest round, and their ratio.
//   regenerierbench [seconds] [rounds]      (default 30 and 5)
#include "common/meldungstexte.h"
#include "platform/bereitmeldung.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/regenerierung.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

double cpuSekunden()
{
    return BereitMeldung::cpuNs() * 1e-9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int sekunden = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    const int runden = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    StandardTexteSetzen();
    Prompt::SkriptPrompter prompter; // no message box blocks the run
    Prompt::Installiert installiert(prompter);
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1;
    TfrmHaupt h;
    h.show();
    TestmodusSetzen(true);
    EmpfangFreigeben();
    h.TimerEinschalten();
    RoehrenDaten &r = roehre();
    r.uh = 6.3;
    r.aktuellesSystem = 1;

    // Three stages of a third of the time each, filled in by hand (no table needed).
    TfrmRegenerieren f(&h);
    f.edtValdrix_Regenerier->addItem(QStringLiteral("1   Bench"));
    f.edtValdrix_Regenerier->setCurrentIndex(0);
    const int teil = sekunden / 3;
    const QStringList stufen[3] = {{"Vorheizen", QString::number(teil), "100", "", "0", "0", "0", "0", "-"},
                                   {"Überheizen", QString::number(teil), "130", "", "120", "", "G", "20", "Ua-"},
                                   {"Abkühlen", QString::number(sekunden - 2 * teil), "100", "", "0", "0", "0", "0", "-"}};
    Messreihe::Reihe leer, lauf;
    int programmSekunden = 0;
    QTimer::singleShot(0, &f, [&] {
        for (int runde = 0; runde < runden; ++runde) {
            // The idle main window.
            f.hide();
            double a = cpuSekunden();
            WartenMs(sekunden * 1000);
            const double leerProMinute = (cpuSekunden() - a) * 60.0 / sekunden;
            leer.add(leerProMinute);
            // The regeneration, from the same table each round.
            regenerierung().regenerierenAktiv = 1;
            for (int s = 0; s < 3; ++s)
                for (int c = 0; c < stufen[s].size(); ++c)
                    f.grdRegenerieren->setCell(c + 1, s + 1, stufen[s][c]);
            regenerierung().heizspannungGemerkt = 6.3;
            f.BerechnungenExecute();
            f.show();
            a = cpuSekunden();
            f.btnStartClick();
            const double cpu = cpuSekunden() - a;
            programmSekunden = regenerierung().gesamtzeit;
            const double laufProMinute = programmSekunden > 0 ? cpu * 60.0 / programmSekunden : 0.0;
            lauf.add(laufProMinute);
            std::printf("round %d: idle %.3f s, regeneration %.3f s CPU per program minute (%d s), load %.1f\n",
                        runde + 1, leerProMinute, laufProMinute, programmSekunden, Messreihe::last());
            std::fflush(stdout);
        }
        app.quit();
    });
    app.exec();
    h.TimerAusschalten();

    std::printf("idle main window: %s CPU per minute (%d s)\n", leer.text(3, "s").constData(), sekunden);
    std::printf("regeneration, 3 stages: %s CPU per program minute (%d s)\n", lauf.text(3, "s").constData(),
                programmSekunden);
    std::printf("ratio regeneration / idle: %.2f, target <= 1.5; %d rounds, load %.1f\n",
                Messreihe::verhaeltnis(lauf, leer), runden, Messreihe::last());
    return 0;
}
