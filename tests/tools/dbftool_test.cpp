// The table tool on damaged tables and on a full disk.
#include "common/dbase.h"
#include "tests/support/testhilfen.h"
#include "tools/dbftool/dbftool.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

int ausfuehren(const QStringList &argumente, QString *aus = nullptr, QString *fehler = nullptr)
{
    QString a, f;
    QTextStream sa(&a), sf(&f);
    const int rc = DbfToolAusfuehren(argumente, sa, sf);
    if (aus)
        *aus = a;
    if (fehler)
        *fehler = f;
    return rc;
}

} // namespace

// A record count of 0x7FFFFFFF in the header: the dump shows the records the file holds
// and ends.
TEST(DbfTool, DumpEinerTabelleMitFalscherSatzzahl)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("felder.csv"), "NAME;C;10\nWERT;N;6;1\n");
    o.schreiben(QStringLiteral("zeilen.csv"), "EF80;1.5\nEL84;12\n");
    const QString tab = o.datei(QStringLiteral("t.dbf"));
    ASSERT_EQ(ausfuehren({QStringLiteral("create"), tab, o.datei(QStringLiteral("felder.csv"))}), 0);
    ASSERT_EQ(ausfuehren({QStringLiteral("append"), tab, o.datei(QStringLiteral("zeilen.csv"))}), 0);
    QByteArray b = o.lesen(QStringLiteral("t.dbf"));
    qToLittleEndian<quint32>(0x7FFFFFFFu, b.data() + 4);
    o.schreiben(QStringLiteral("t.dbf"), b);
    QString aus;
    EXPECT_EQ(ausfuehren({QStringLiteral("dump"), tab}, &aus), 0);
    EXPECT_EQ(aus, QStringLiteral("NAME;WERT\nEF80;1,5\nEL84;12\n"));
}

// create on a disk without room: an error and the old file as it was, never an empty table
// reported as made.
TEST(DbfTool, AnlegenAufVollerPlatte)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("felder.csv"), "NAME;C;10\nWERT;N;6;1\n");
    o.schreiben(QStringLiteral("t.dbf"), "alt");
    QString fehler;
    int rc;
    {
        TestHilfen::DateigroessenGrenze grenze(50);
        rc = ausfuehren({QStringLiteral("create"), o.datei(QStringLiteral("t.dbf")), o.datei(QStringLiteral("felder.csv"))},
                        nullptr, &fehler);
    }
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(fehler.trimmed().isEmpty());
    EXPECT_EQ(o.lesen(QStringLiteral("t.dbf")), QByteArray("alt"));
}
