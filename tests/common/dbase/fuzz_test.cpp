// A bounded fuzz run in every test run: mutated valid tables and random bytes through the
// same input routine as the libFuzzer target (tests/fuzz/dbase_fuzz.cxx).
#include "dbase_fixtur.h"
#include "tests/fuzz/dbase_fuzz_koerper.h"

#include <QFile>
#include <QRandomGenerator>

TEST_F(DbaseTest, BegrenzterFuzzlaufFindetNichts)
{
    TestHilfen::SchnelleUhr uhr(1e6);
    ASSERT_EQ(dbase_open(kleineTabelle(QStringLiteral("saat.dbf"), 0)), 1);
    for (int i = 0; i < 30; ++i)
        anhaengen({QStringLiteral("R%1").arg(i), QString::number(i), QStringLiteral("01.02.2020"), QStringLiteral("ja")});
    dbase_close();
    QFile f(ordner.datei("saat.dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saat = f.readAll();
    TestHilfen::TempOrdner lauf;
    // The seeds of the libFuzzer target first: tables whose length and header disagree.
    for (const QByteArray &k : TestHilfen::korpus(QStringLiteral("korpus_dbase")))
        DbaseFuzzEingabe(lauf.pfad(), k.constData(), size_t(k.size()));
    QRandomGenerator zufall(4711);
    for (int n = 0; n < 1500; ++n) {
        QByteArray b = saat;
        if (n % 10 == 9) {
            b.resize(zufall.bounded(300));
            for (char &c : b)
                c = static_cast<char>(zufall.bounded(256));
        } else {
            const int aenderungen = 1 + zufall.bounded(8);
            for (int k = 0; k < aenderungen; ++k) {
                const int pos = zufall.bounded(n % 2 ? 200 : b.size());
                b[pos] = static_cast<char>(zufall.bounded(256));
            }
            if (n % 7 == 0)
                b.truncate(zufall.bounded(b.size()));
        }
        DbaseFuzzEingabe(lauf.pfad(), b.constData(), size_t(b.size()));
    }
    SUCCEED();
}
