// A bounded fuzz run in every test run: mutated saved queries, list files, column layouts and random
// bytes through the same input routine as the libFuzzer target (tests/fuzz/abfrage_fuzz.cxx).
#include "umgebung.h"

#include "tests/fuzz/abfrage_fuzz_koerper.h"

#include <QRandomGenerator>

TEST_F(Datenbank7Test, BegrenzterFuzzlaufDerAbfrageUndListendateien)
{
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_abfrage"));
    ASSERT_EQ(saaten.size(), 3);
    TestHilfen::TempOrdner lauf;
    QRandomGenerator zufall(4712);
    for (int n = 0; n < 1000; ++n) {
        QByteArray b = saaten[n % 3];
        if (n % 10 == 9) {
            b.resize(zufall.bounded(1200));
            for (char &c : b)
                c = static_cast<char>(zufall.bounded(256));
        } else {
            for (int k = 1 + zufall.bounded(6); k > 0; --k)
                b[zufall.bounded(b.size())] = static_cast<char>(zufall.bounded(256));
            if (n % 7 == 0)
                b.truncate(zufall.bounded(b.size()));
        }
        AbfrageFuzzEingabe(lauf.pfad(), b.constData(), size_t(b.size()));
    }
    dbase_close();
    SUCCEED();
}
