// libFuzzer target: arbitrary bytes as the stock list's definition file, the stock editor's
// type list and a remarks file (RTF).
#include "tests/fuzz/bestand_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    BestandFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
