#pragma once
// Benchmark switch of the programs' start and idle time. With the environment variable
// VALDRIX_BEREIT set to a number of seconds, a program writes "bereit <cpu-ns> <peak-kB>"
// to its standard output once its window has been painted after the start-up finished, and
// "ende <cpu-ns> <peak-kB>" that many seconds later, then leaves its message loop (no
// shut-down runs, nothing is saved). <cpu-ns> is the process's CPU time so far, <peak-kB>
// its peak resident memory so far. tools/startbench and tools/livebench start the programs
// with it; without the variable nothing is installed.
#include <functional>

class QWidget;

namespace BereitMeldung {

// The process's CPU time so far (ns); the benchmark tools read it too.
long long cpuNs();
// The process's peak resident memory so far (kB); 0 when it cannot be read.
long long spitzenspeicherKb();

// The variable's name and whether it is set.
const char *variable();
bool aktiv();

// Watches fenster when the variable is set: "ready" is the first paint of fenster (or one
// of its controls) after startFertig() has become true.
void einrichten(QWidget *fenster, std::function<bool()> startFertig);

} // namespace BereitMeldung
