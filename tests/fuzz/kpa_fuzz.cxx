// libFuzzer target: arbitrary bytes as a curve parameter file (".KPA").
#include "tests/fuzz/kpa_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    KpaFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
