// libFuzzer target: arbitrary bytes as a curve-tracer parameter file (".ctp").
#include "tests/fuzz/ctp_fuzz_koerper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    CtpFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
