// The regeneration window running three stages in test mode against the idle main window in
// test mode (its live timers on, nothing else), one after the other in one process on the
// real program clock: CPU seconds per program minute of each, and their ratio.
//   regenerierbench [seconds]      (default 60)
#include "common/meldungstexte.h"
#include "platform/bereitmeldung.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/verbindung.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/regenerierung.h"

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
    const int sekunden = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    StandardTexteSetzen();
    Prompt::SkriptPrompter prompter; // no message box blocks the run
    Prompt::Installiert installiert(prompter);
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1;
    TfrmHaupt h;
    h.show();
    verbindung().testmodus = true;
    verbindung().empfangsSperreStart = false;
    h.TimerEinschalten();
    RoehrenDaten &r = roehre();
    r.uh = 6.3;
    r.aktuellesSystem = 1;

    // The idle main window.
    double leer = 0.0;
    {
        const double a = cpuSekunden();
        WartenMs(sekunden * 1000);
        leer = cpuSekunden() - a;
    }

    // Three stages of a third of the time each, filled in by hand (no table needed).
    TfrmRegenerieren f(&h);
    regenerierung().regenerierenAktiv = 1;
    f.edtValdrix_Regenerier->addItem(QStringLiteral("1   Bench"));
    f.edtValdrix_Regenerier->setCurrentIndex(0);
    const int teil = sekunden / 3;
    const QStringList stufen[3] = {{"Vorheizen", QString::number(teil), "100", "", "0", "0", "0", "0", "-"},
                                   {"Überheizen", QString::number(teil), "130", "", "120", "", "G", "20", "Ua-"},
                                   {"Abkühlen", QString::number(sekunden - 2 * teil), "100", "", "0", "0", "0", "0", "-"}};
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < stufen[s].size(); ++c)
            f.grdRegenerieren->setCell(c + 1, s + 1, stufen[s][c]);
    regenerierung().heizspannungGemerkt = 6.3;
    f.BerechnungenExecute();
    f.show();
    double lauf = 0.0;
    int programmSekunden = 0;
    QTimer::singleShot(0, &f, [&] {
        const double a = cpuSekunden();
        f.btnStartClick();
        lauf = cpuSekunden() - a;
        programmSekunden = regenerierung().gesamtzeit;
        app.quit();
    });
    app.exec();
    h.TimerAusschalten();

    const double proMinuteLeer = leer * 60.0 / sekunden;
    const double proMinuteLauf = programmSekunden > 0 ? lauf * 60.0 / programmSekunden : 0.0;
    std::printf("idle main window: %.3f s CPU per minute (%d s)\n", proMinuteLeer, sekunden);
    std::printf("regeneration, 3 stages: %.3f s CPU per program minute (%d s)\n", proMinuteLauf, programmSekunden);
    std::printf("ratio regeneration / idle: %.2f, target <= 1.5\n", proMinuteLeer > 0 ? proMinuteLauf / proMinuteLeer : 0.0);
    return 0;
}
