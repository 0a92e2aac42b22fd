#pragma once
// Whole reads and writes at an absolute offset, shared by the table and the memo half of
// the dBASE engine: false when the file ends early or fails.
#include <QtGlobal>

bool preadGanz(int fd, qint64 pos, char *ziel, qint64 laenge);
bool pwriteGanz(int fd, qint64 pos, const char *daten, qint64 laenge);
