#pragma once
// One fuzz input: the bytes as the memo file of a small table whose records point at the
// first blocks; every memo is read, rewritten short and long and read again (a header whose
// next free block lies beyond the file counts as the file's end, so no write goes far past
// it). Shared by the libFuzzer target and the bounded run of the tests.
#include "common/dbase.h"
#include "common/dbase_memo.h"

#include <QFile>
#include <QString>

inline void MemoFuzzEingabe(const QString &ordner, const char *daten, size_t groesse)
{
    const QString tabelle = ordner + QStringLiteral("/memo.dbf");
    const QString memo = ordner + QStringLiteral("/memo.dbt");
    const char *const bloecke[] = {"1", "2", "3", "7", "0", " 12", "-1", "40"};
    constexpr int kSaetze = sizeof bloecke / sizeof *bloecke;
    // The table is made once and its bytes put back for every input (the writes below
    // change its fields).
    static QByteArray tabellenBytes;
    if (tabellenBytes.isEmpty()) {
        if (!DbaseTabelleAnlegen(tabelle, {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("MEMO"), 'M', 10, 0}}, 0,
                                 nullptr, true))
            return;
        dbase().memoUnterdrueckt = true;
        if (dbase_open(tabelle) != 1)
            return;
        for (int i = 0; i < kSaetze; ++i) {
            dbase().inst1.satz.fill(' ');
            dbase_trText(1, QString::fromLatin1(bloecke[i]));
            dbase_write(dbase().inst1.anzahl);
        }
        dbase_close();
        dbase().memoUnterdrueckt = false;
        QFile t(tabelle);
        if (!t.open(QIODevice::ReadOnly))
            return;
        tabellenBytes = t.readAll();
    } else {
        QFile t(tabelle);
        if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        t.write(tabellenBytes);
    }
    {
        QFile f(memo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(daten, static_cast<qint64>(groesse));
    }
    if (dbase_open(tabelle) != 1)
        return;
    for (int i = 0; i < kSaetze; ++i) {
        dbase_read(i);
        dbase_dbtreadmemo(1);
    }
    for (int i = 0; i < kSaetze; ++i) {
        dbase_read(i);
        dbase_dbtwritememo(i, 1, i % 2 ? QStringLiteral("kurz") : QString(700, QLatin1Char('m')));
        dbase_read(i);
        dbase_dbtreadmemo(1);
    }
    dbase_close();
}
