#pragma once
// One fuzz input: the bytes as a graphic label file (".lab") and as the carton sizes table
// ("ValdrixDBKartonGroesse.csv"). The label reader must take any bytes into a bounded grid
// and what it read must survive its own writer; the carton reader must keep the table
// within its bounds. Shared by the libFuzzer target and the bounded run of the tests.
#include "database/kartongroessen.h"
#include "platform/stringgrid.h"
#include "tester/etiketten/etikettdatei.h"

#include <QBuffer>
#include <cstdlib>

inline void LabelFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    {
        MemoryGrid grid(kEtikettSpalten, kEtikettZeilen, 0, 1);
        EtikettWerte w;
        QBuffer d(&bytes);
        d.open(QIODevice::ReadOnly);
        EtikettDateiLesen(d, w, grid);
        if (grid.colCount() > kEtikettGridGrenze || grid.rowCount() > kEtikettGridGrenze
            || grid.colCount() < kEtikettSpalten || grid.rowCount() < kEtikettZeilen)
            std::abort();
        // Every measure the preview and the print compute with stays within a label.
        for (const QString &m : {w.breite, w.hoehe, w.offsetX, w.offsetY, w.barcodeX, w.barcodeY, w.rahmenAbstand})
            if (std::abs(EtikettMass(m)) > kEtikettMassGrenze)
                std::abort();
        for (int z = 1; z < grid.rowCount(); ++z)
            for (int c = 1; c <= 3; ++c)
                if (std::abs(EtikettMass(grid.cell(c, z))) > kEtikettMassGrenze)
                    std::abort();
        // Written and read back, the layout is the same.
        QByteArray geschrieben;
        QBuffer s(&geschrieben);
        s.open(QIODevice::WriteOnly);
        EtikettDateiSchreiben(s, w, grid);
        s.close();
        MemoryGrid zurueck(kEtikettSpalten, kEtikettZeilen, 0, 1);
        EtikettWerte w2;
        QBuffer r(&geschrieben);
        r.open(QIODevice::ReadOnly);
        EtikettDateiLesen(r, w2, zurueck);
        if (w2.breite != w.breite || w2.hintergrund != w.hintergrund || w2.rahmen != w.rahmen
            || zurueck.rowCount() != grid.rowCount() || zurueck.colCount() != grid.colCount())
            std::abort();
        for (int z = 1; z < grid.rowCount(); ++z)
            for (int c = 0; c < grid.colCount(); ++c)
                if (zurueck.cell(c, z) != grid.cell(c, z))
                    std::abort();
    }
    {
        MemoryGrid karton(kKartonSpalten, kKartonZeilen, 0, 1);
        if (KartonTabelleLesen(bytes, karton)) {
            if (karton.rowCount() > kKartonZeilenGrenze + 1 || karton.rowCount() < kKartonZeilen)
                std::abort();
            const int z = KartonGewaehlteZeile(karton);
            if (z >= 0)
                KartonDruckgroesse(karton, z);
        }
    }
}
