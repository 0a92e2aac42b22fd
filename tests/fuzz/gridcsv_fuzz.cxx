// libFuzzer target: arbitrary bytes as a grid CSV list ("Manufacturer.csv" and the other
// grid lists).
#include "tests/fuzz/gridcsv_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    GridCsvFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
