// libFuzzer target: arbitrary bytes as a dBASE table and as a memo file.
#include "tests/fuzz/dbase_fuzz_koerper.h"
#include "tests/fuzz/fuzzumgebung.h"
#include "platform/uhr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QString ordner = StilleFuzzUmgebung("dbase_fuzz");
    Uhr::setzeFaktor(1e6); // the query's closing wait must not slow the run down
    DbaseFuzzEingabe(ordner, reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
