#pragma once
// The quiet surroundings of a fuzz run that reads files through the program's own code: an
// application object, a prompter that answers every box without showing it (its log emptied
// for each input) and one temporary folder for the whole run, whose path it returns.
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// The name pattern of a fuzz run's temporary folder: on a memory file system where there is
// one, so that the writers' waits for the disk (a memo save waits until its text is on it)
// cost a fuzz run nothing.
inline QString FuzzOrdnerVorlage()
{
    const QFileInfo speicher(QStringLiteral("/dev/shm"));
    const QDir basis = speicher.isDir() && speicher.isWritable() ? QDir(speicher.filePath()) : QDir::temp();
    return basis.filePath(QStringLiteral("valdrix-fuzz-XXXXXX"));
}

inline QString StilleFuzzUmgebung(const char *programm)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(programm), nullptr};
    static QCoreApplication app(argc, argv);
    static Prompt::SkriptPrompter still;
    static QTemporaryDir ordner(FuzzOrdnerVorlage());
    Prompt::setzen(&still);
    still.protokoll.clear();
    return ordner.path();
}
