#pragma once
// Starting a program from data safely: one program and its arguments as they are (no
// splitting, no quoting), waited for while window messages keep running, so a path read
// from a file is only ever an argument, never the program.
#include <QString>
#include <QStringList>

// The program's exit code, or -1 when it cannot be started.
int ProgrammStartenUndWarten(const QString &programm, const QStringList &argumente);
