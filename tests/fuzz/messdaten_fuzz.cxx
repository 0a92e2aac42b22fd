// libFuzzer target: arbitrary bytes as a measured-data file and as a measured-tubes list.
#include "tests/fuzz/messdaten_fuzz_koerper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    MessdatenFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
