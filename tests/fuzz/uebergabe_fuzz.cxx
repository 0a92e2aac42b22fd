// libFuzzer target: arbitrary bytes as a message to the tester program's local server.
#include "tests/fuzz/uebergabe_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    UebergabeFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
