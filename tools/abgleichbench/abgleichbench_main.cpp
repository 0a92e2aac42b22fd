// The calibration assistant waiting in a step for the operator, against the idle main
// window in test mode (its live timers on), one after the other in one process on the
// real program clock: the CPU seconds of each over the same time and their ratio. The
// step wait sleeps in its event loop; the goal is at most 1.2 times the idle window.
//   abgleichbench [seconds]      (default 30)
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/bereitmeldung.h"
#include "platform/prompt.h"
#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/verbindung.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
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
    StandardTexteSetzen();
    Prompt::SkriptPrompter prompter; // no message box blocks the run
    Prompt::Installiert installiert(prompter);
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1;
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    h->beenden = [] {};
    h->show();
    verbindung().testmodus = true;
    verbindung().empfangsSperreStart = false;
    h->TimerEinschalten();

    // The idle main window.
    double leer = 0.0;
    {
        const double a = cpuSekunden();
        WartenMs(sekunden * 1000);
        leer = cpuSekunden() - a;
    }

    // The voltage sending dialog and the assistant in the first step of the fixed-voltage
    // check, waiting for the operator.
    auto *sd = qobject_cast<TfrmSpannungenSenden *>(FensterVon(QStringLiteral("TfrmSpannungenSenden")));
    auto *a = qobject_cast<TfrmAbgleichassistent *>(FensterVon(QStringLiteral("TfrmAbgleichassistent")));
    sd->show();
    WartenMs(2000);
    a->show();
    double wartend = 0.0;
    double start = 0.0;
    QObject::connect(a, &TfrmAbgleichassistent::schrittWartet, a, [&] {
        start = cpuSekunden();
        QTimer::singleShot(sekunden * 1000, a, [&] {
            wartend = cpuSekunden() - start;
            a->btnOK->click();
        });
    });
    QObject::connect(a, &TfrmAbgleichassistent::laufBeendet, &app, &QApplication::quit);
    a->punktKnopf(AbgleichPunkt::FestHilfstrafo)->click();
    // Pressed from the running event loop, as the operator does.
    QTimer::singleShot(0, a, [a] { a->btnStartClick(); });
    app.exec();
    h->TimerAusschalten();

    std::printf("idle main window: %.3f s CPU over %d s\n", leer, sekunden);
    std::printf("assistant step waiting: %.3f s CPU over %d s\n", wartend, sekunden);
    std::printf("ratio waiting step / idle: %.2f, target <= 1.2\n", leer > 0 ? wartend / leer : 0.0);
    std::fflush(stdout);
    FensterAlleFreigeben();
    return 0;
}
