#pragma once
// One fuzz input: the bytes as the webcam window's settings file "webcam.dat"; a value the
// reader took is written and reads back the same, a refused file leaves the value alone.
// Shared by the libFuzzer target and the bounded run of the tests.
#include "tester/database/anlagen.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>

inline void WebcamFuzzEingabe(const char *daten, size_t groesse)
{
    for (const bool vorher : {false, true}) {
        QByteArray bytes(daten, static_cast<qsizetype>(groesse));
        QBuffer ein(&bytes);
        ein.open(QIODevice::ReadOnly);
        bool drehen = vorher;
        if (!WebcamEinstellungLesen(ein, drehen)) {
            if (drehen != vorher)
                std::abort();
            continue;
        }
        QByteArray neu;
        QBuffer aus(&neu);
        aus.open(QIODevice::WriteOnly);
        WebcamEinstellungSchreiben(aus, drehen);
        aus.close();
        aus.open(QIODevice::ReadOnly);
        bool zurueck = !drehen;
        if (!WebcamEinstellungLesen(aus, zurueck) || zurueck != drehen)
            std::abort();
    }
}
