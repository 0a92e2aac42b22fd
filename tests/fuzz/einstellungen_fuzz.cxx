// Feeds arbitrary bytes to the tagged value readers the way a settings file is read:
// integers, doubles, texts and a grid with a bound, until the data is used up; then to the
// readers of the range settings, the calibration data, the options, options 2, the
// thresholds, the autostart file, the batch job, the regulation, delay and
// protective-limit files, the exchange file of the tester hand-over and the calibration
// assistant's choices, each from the start.
#include "common/tagdatei.h"
#include "common/uebergabe.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/device/abgleich.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/special/autostartdatei.h"
#include "tester/ampel/ampel.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/device/schutzeinstellungen.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer datei(&bytes);
    datei.open(QIODevice::ReadOnly);
    // The settings readers of the program as they read a file from its start.
    AmpelSchwellen schwellen;
    AuswertenRoehreLesen(datei, schwellen);
    datei.seek(0);
    AutostartWerte autostart;
    AutostartLesen(datei, autostart);
    datei.seek(0);
    StapelEinstellungen stapel;
    StapelJobLesen(datei, stapel, 10.0, 11.0);
    datei.seek(0);
    MemoryGrid grid(3, 3, 1, 1);
    for (int runde = 0; runde < 64 && !datei.atEnd(); ++runde) {
        IntLaden(datei);
        DoubleLaden(datei);
        TextLaden(datei);
        GridLaden(grid, datei, 64);
        IntLaden(datei);
    }
    datei.seek(0);
    Uebergabe uebergabe;
    UebergabeLesen(datei, uebergabe);
    for (void (*leser)(QIODevice &) : {BereichseinstellungenLesen, KalibrierdatenLesen, OptionenLesen, Optionen2Lesen}) {
        datei.seek(0);
        leser(datei);
    }
    for (Schutzdatei art : {Schutzdatei::Regelung, Schutzdatei::Delay, Schutzdatei::Kurzschluss, Schutzdatei::HSoftstart,
                            Schutzdatei::Ueberspannung, Schutzdatei::Temperatur}) {
        datei.seek(0);
        SchutzdateiLesen(art, datei);
    }
    datei.seek(0);
    AbgleichEinstellungen abgleich;
    AbgleichEinstellungenLesen(datei, abgleich);
    return 0;
}
