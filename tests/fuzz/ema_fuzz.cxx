// libFuzzer target: arbitrary bytes as an easy-match table file (".ema").
#include "tests/fuzz/ema_fuzz_koerper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    EmaFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
