// libFuzzer target: arbitrary bytes as the port table's "ports.map" and VALDRIX_PORTS.
#include "tests/fuzz/ports_fuzz_koerper.h"
#include "tests/fuzz/fuzzumgebung.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    static const QString ordner = StilleFuzzUmgebung("fuzz_ports");
    PortsFuzzEingabe(reinterpret_cast<const char *>(daten), groesse, ordner);
    return 0;
}
