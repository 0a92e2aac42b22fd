// libFuzzer target: arbitrary bytes as the list of measured tubes ("tuberesults.csv"),
// the list kept as its file's bytes against the grid CSV reader and writer.
#include "tests/fuzz/csvliste_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    CsvListeFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
