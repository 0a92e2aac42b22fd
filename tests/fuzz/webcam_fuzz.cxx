// libFuzzer target: arbitrary bytes as the webcam settings file "webcam.dat".
#include "tests/fuzz/webcam_fuzz_koerper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    WebcamFuzzEingabe(reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
