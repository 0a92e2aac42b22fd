#include "tester/main/programmverlassen.h"

#include "platform/prompt.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

void ProgrammVerlassen()
{
    static Prompt::SkriptPrompter ohneFenster;
    Prompt::setzen(&ohneFenster);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal())
            continue;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
    // Ends every event loop running now, the nested ones of waits and boxes included.
    QCoreApplication::quit();
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kNachlaufMs));
            // The tester is off and the files are written; nothing is left to do but end.
            std::_Exit(0);
        }).detach();
    });
}
