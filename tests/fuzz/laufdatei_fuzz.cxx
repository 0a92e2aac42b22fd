// libFuzzer target: arbitrary bytes as a run file (".idt") of the identification wizard.
#include "tests/fuzz/laufdatei_fuzz_koerper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    LaufdateiFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
