// libFuzzer target: arbitrary bytes as the regeneration table "Regeneriertabelle.csv".
#include "tests/fuzz/regeneriertabelle_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    RegeneriertabelleFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
