#pragma once
// The quiet surroundings of a fuzz run that reads files through the program's own code: an
// application object, a prompter that answers every box without showing it (its log emptied
// for each input) and one temporary folder for the whole run, whose path it returns.
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

inline QString StilleFuzzUmgebung(const char *programm)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(programm), nullptr};
    static QCoreApplication app(argc, argv);
    static Prompt::SkriptPrompter still;
    static QTemporaryDir ordner;
    Prompt::setzen(&still);
    still.protokoll.clear();
    return ordner.path();
}
