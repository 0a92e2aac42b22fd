// libFuzzer target: arbitrary bytes as a saved query and as a quick search list file.
#include "tests/fuzz/abfrage_fuzz_koerper.h"
#include "tests/fuzz/fuzzumgebung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QString ordner = StilleFuzzUmgebung("abfrage_fuzz");
    AbfrageFuzzEingabe(ordner, reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
