#pragma once
// Whole reads and writes at an absolute offset, shared by the table and the memo half of
// the dBASE engine: false when the file ends early or fails.
#include <QtGlobal>

bool preadGanz(int fd, qint64 pos, char *ziel, qint64 laenge);
bool pwriteGanz(int fd, qint64 pos, const char *daten, qint64 laenge);
// Waits until what was written to the file is on the disk; false when it cannot be (a full
// disk may only show here). A file that cannot be synchronised at all counts as done.
bool aufPlatteWarten(int fd);
