// libFuzzer target: arbitrary bytes as the installer's option file "Setup.opt", read the
// way the installer reads it, its two lists split into lines and the values written back.
#include "setup/installer/setupopt.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer datei(&bytes);
    datei.open(QIODevice::ReadOnly);
    SetupOptionen o = SetupOptLesen(datei);
    SetupOptZeilen(o.nichtUeberschreiben());
    SetupOptZeilen(o.sicherungsliste());
    SetupOptBytes(o);
    return 0;
}
