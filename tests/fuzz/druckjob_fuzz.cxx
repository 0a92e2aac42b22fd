// libFuzzer target: arbitrary bytes as a print job, the print dialog's settings and an
// object table of the print designer's preview.
#include "tests/fuzz/druckjob_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    DruckjobFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
