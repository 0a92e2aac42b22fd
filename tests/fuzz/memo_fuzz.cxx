// libFuzzer target: arbitrary bytes as the memo file of a table.
#include "tests/fuzz/memo_fuzz_koerper.h"
#include "tests/fuzz/fuzzumgebung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QString ordner = StilleFuzzUmgebung("memo_fuzz");
    MemoFuzzEingabe(ordner, reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
