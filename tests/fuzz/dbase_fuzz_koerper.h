#pragma once
// One fuzz input: the bytes as a table and as a memo file, opened and read through both
// engine instances. Shared by the libFuzzer target and the bounded run of the tests.
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "platform/stringgrid.h"

#include <QFile>
#include <QString>

inline void DbaseFuzzEingabe(const QString &ordner, const char *daten, size_t groesse)
{
    const QString tabelle = ordner + QStringLiteral("/fuzz.dbf");
    const QString memo = ordner + QStringLiteral("/fuzz.dbt");
    for (const QString &pfad : {tabelle, memo}) {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(daten, static_cast<qint64>(groesse));
    }
    // Every record, as the programs' own scans walk the tables (a damaged record count
    // must not make them run on).
    if (dbase_open(tabelle) == 1) {
        DbaseInstanz &t = dbase().inst1;
        for (int lauf = 0; lauf < 2; ++lauf) {
            for (quint32 r = 0; r < t.anzahl; ++r) {
                t.read(r);
                for (int f = 0; f < t.anzahlFelder; ++f)
                    t.feldtext(f);
                t.readMulti(r);
            }
            t.anzahlholen(); // the second pass with the count read again
        }
        for (int f = 0; f < 11; ++f)
            dbase().feldnummern[f] = -1;
        MemoryGrid g(3, 1, 0, 0);
        dbase_abfrage(g);
        dbase_close();
    }
    if (dbase2_open(tabelle) == 1) {
        DbaseInstanz &t = dbase().inst2;
        for (quint32 r = 0; r < t.anzahl; ++r) {
            t.read(r);
            for (int f = 0; f < t.anzahlFelder; ++f)
                t.feldtext(f);
        }
        dbase2_close();
    }
    dbase_dbtopen(memo);
    dbase_close();
}
