#pragma once
// A counting allocator for the benchmark: while counting, malloc and its relatives of the
// whole process (Qt's texts and containers as well as operator new) add and take away the
// usable size of each block, so that the peak of what a piece of work holds beyond what
// was held before it is known to the byte. Outside a count they cost one flag's look.
#include <cstddef>

namespace ZaehlSpeicher {
// Starts a count at 0.
void beginnen();
// Ends it: the most that was held beyond the start (blocks of before freed meanwhile count
// against it).
long long beenden();
} // namespace ZaehlSpeicher
