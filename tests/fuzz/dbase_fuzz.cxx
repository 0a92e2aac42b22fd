// libFuzzer target: arbitrary bytes as a dBASE table and as a memo file.
#include "tests/fuzz/dbase_fuzz_koerper.h"
#include "platform/prompt.h"
#include "platform/uhr.h"

#include <QCoreApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    static int argc = 1;
    static char name[] = "dbase_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Prompt::SkriptPrompter still;
    static QTemporaryDir ordner;
    Uhr::setzeFaktor(1e6); // the query's closing wait must not slow the run down
    Prompt::setzen(&still);
    still.protokoll.clear();
    DbaseFuzzEingabe(ordner.path(), reinterpret_cast<const char *>(daten), groesse);
    return 0;
}
