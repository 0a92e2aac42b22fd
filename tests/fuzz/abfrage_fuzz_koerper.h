#pragma once
// One fuzz input: the bytes as a query definition file (".dba"), as a favourites or
// last-tubes list file and as a list's column layout file (".grd"), read the way the query
// form, the quick search and the table lists read them.
// Shared by the libFuzzer target and the bounded run of the tests.
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "platform/stringgrid.h"
#include "tester/database/abfrage.h"
#include "tester/database/kurzsuche.h"
#include "tester/database/tabellenliste.h"

#include <QFile>
#include <QString>

inline void AbfrageFuzzEingabe(const QString &ordner, const char *daten, size_t groesse)
{
    const QString pfad = ordner + QStringLiteral("/fuzz.dat");
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(daten, static_cast<qint64>(groesse));
    }
    dbase_abfrageladen(pfad);
    AbfrageDateiLaden(pfad);
    MemoryGrid liste(kKurzabfrageSpalten, kKurzabfrageListenZeilen, 0, 0);
    KurzabfrageListeLaden(liste, pfad);
    SpaltenlayoutLaden(pfad);
}
