// libFuzzer target: arbitrary bytes as the memo file of a table.
#include "tests/fuzz/memo_fuzz_koerper.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    static int argc = 1;
    static char name[] = "memo_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Prompt::SkriptPrompter still;
    static QTemporaryDir ordner;
    Prompt::setzen(&still);
    still.protokoll.clear();
    MemoFuzzEingabe(ordner.path(), reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
