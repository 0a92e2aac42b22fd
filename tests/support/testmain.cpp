// Entry point of every test program: a QApplication on the offscreen platform and a
// scripted prompter, so that no test ever waits for a modal window.
#include "platform/prompt.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    Prompt::SkriptPrompter standard;
    Prompt::setzen(&standard);
    const int ergebnis = RUN_ALL_TESTS();
    Prompt::setzen(nullptr);
    return ergebnis;
}
