// Entry point of every test program: a QApplication on the offscreen platform and a
// scripted prompter, so that no test ever waits for a modal window. The media module is
// taken from the build's program folder.
#include "platform/medien.h"
#include "platform/prompt.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Medien::ordnerSetzen(QStringLiteral(VALDRIX_PROGRAMMORDNER_PFAD));
    ::testing::InitGoogleTest(&argc, argv);
    Prompt::SkriptPrompter standard;
    Prompt::setzen(&standard);
    const int ergebnis = RUN_ALL_TESTS();
    Prompt::setzen(nullptr);
    return ergebnis;
}
