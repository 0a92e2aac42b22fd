// libFuzzer target: arbitrary bytes as a graphic label file and as the carton sizes table.
#include "tests/fuzz/label_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    LabelFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
