// libFuzzer target: arbitrary bytes as a curve CSV file (split into cells, verified and
// read as the re-import does) and as a ".rkl" value table.
#include "platform/stringgrid.h"
#include "tester/curves/kurvenauswahl.h"
#include "tester/curves/kurvencsv.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const KurvenCsvErgebnis e = KurvenCsvPruefen(KurvenCsvZellen(bytes));
    KurvenCsvFehlerText(e);
    MemoryGrid tabelle(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    if (KurvenAuswahl::rklLesen(bytes, tabelle))
        KurvenAuswahl::gueltigePunkte(tabelle);
    return 0;
}
