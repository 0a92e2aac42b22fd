// libFuzzer target: arbitrary bytes as a print form file (".pfo").
#include "tests/fuzz/druckformular_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    DruckformularFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
