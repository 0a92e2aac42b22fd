// libFuzzer target: arbitrary bytes as a label template with the values of the label
// variables, substituted as the label prints do.
#include "tests/fuzz/etikett_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    EtikettFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
