// The calibration assistant waiting in a step for the operator, against the idle main
// window in test mode (its live timers on), in turn in one process on the real program
// clock, each the same number of seconds, in several rounds (at least 5): the CPU seconds
// of each as the median with the smallest and largest round, and their ratio. The step
// wait sleeps in its event loop; the goal is at most 1.2 times the idle window.
//   abgleichbench [seconds] [rounds]      (default 20 and 5)
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/bereitmeldung.h"
#include "platform/prompt.h"
#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

double cpuSekunden()
{
    return BereitMeldung::cpuNs() * 1e-9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int sekunden = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    const int runden = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    // The windows read and write their settings files in the working folder: a
    // temporary one, so a run leaves nothing behind where it was started.
    QTemporaryDir arbeitsordner;
    if (!arbeitsordner.isValid() || !QDir::setCurrent(arbeitsordner.path())) {
        std::fprintf(stderr, "abgleichbench: no temporary working folder\n");
        return 1;
    }
    StandardTexteSetzen();
    Prompt::SkriptPrompter prompter; // no message box blocks the run
    Prompt::Installiert installiert(prompter);
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1;
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    h->beenden = [] {};
    h->show();
    TestmodusSetzen(true);
    EmpfangFreigeben();
    h->TimerEinschalten();

    // The voltage sending dialog and the assistant in the first step of the fixed-voltage
    // check, waiting for the operator; before each run the main window idles alone.
    auto *sd = qobject_cast<TfrmSpannungenSenden *>(FensterVon(QStringLiteral("TfrmSpannungenSenden")));
    auto *a = qobject_cast<TfrmAbgleichassistent *>(FensterVon(QStringLiteral("TfrmAbgleichassistent")));
    Messreihe::Reihe leer, wartend;
    int runde = 0;
    double start = 0.0;
    QObject::connect(a, &TfrmAbgleichassistent::schrittWartet, a, [&] {
        start = cpuSekunden();
        QTimer::singleShot(sekunden * 1000, a, [&] {
            wartend.add(cpuSekunden() - start);
            a->btnOK->click();
        });
    });
    std::function<void()> naechsteRunde = [&] {
        if (runde++ == runden) {
            app.quit();
            return;
        }
        a->hide();
        sd->hide();
        const double c = cpuSekunden();
        WartenMs(sekunden * 1000);
        leer.add(cpuSekunden() - c);
        sd->show();
        WartenMs(2000);
        a->show();
        a->punktKnopf(AbgleichPunkt::FestHilfstrafo)->click();
        // Pressed from the running event loop, as the operator does.
        a->btnStartClick();
    };
    QObject::connect(a, &TfrmAbgleichassistent::laufBeendet, &app, [&] {
        std::printf("round %d: idle %.3f s, waiting step %.3f s CPU over %d s, load %.1f\n", runde, leer.letzter(),
                    wartend.letzter(), sekunden, Messreihe::last());
        std::fflush(stdout);
        QTimer::singleShot(0, &app, naechsteRunde);
    });
    QTimer::singleShot(0, &app, naechsteRunde);
    app.exec();
    h->TimerAusschalten();

    std::printf("idle main window: %s CPU over %d s\n", leer.text(3, "s").constData(), sekunden);
    std::printf("assistant step waiting: %s CPU over %d s\n", wartend.text(3, "s").constData(), sekunden);
    std::printf("ratio waiting step / idle: %.2f, target <= 1.2; %d rounds, load %.1f\n",
                Messreihe::verhaeltnis(wartend, leer), runden, Messreihe::last());
    std::fflush(stdout);
    FensterAlleFreigeben();
    return 0;
}
