// A bounded fuzz run of the memo reader and writer in every test run: mutated files of
// both styles (one of them as python-dbf writes dBASE III, one with a header that points
// far beyond the file) and random bytes through the libFuzzer target's input routine.
#include "dbase_fixtur.h"
#include "tests/fuzz/fuzzumgebung.h"
#include "tests/fuzz/memo_fuzz_koerper.h"

#include <QRandomGenerator>

TEST_F(DbaseTest, BegrenzterMemoFuzzlaufFindetNichts)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_memo"));
    ASSERT_GE(saaten.size(), 4);
    // Where the libFuzzer target puts its files as well.
    QTemporaryDir dateien(FuzzOrdnerVorlage());
    ASSERT_TRUE(dateien.isValid());
    QRandomGenerator zufall(4712);
    for (int n = 0; n < 800; ++n) {
        QByteArray b = saaten[n % saaten.size()];
        if (n % 10 == 9) {
            b.resize(zufall.bounded(1200));
            for (char &c : b)
                c = static_cast<char>(zufall.bounded(256));
        } else {
            const int aenderungen = 1 + zufall.bounded(8);
            for (int k = 0; k < aenderungen; ++k) {
                // The header and the starts of the blocks matter most.
                const int pos = n % 3 ? zufall.bounded(24) + 512 * zufall.bounded(5) : zufall.bounded(b.size());
                b[std::min<int>(pos, b.size() - 1)] = static_cast<char>(zufall.bounded(256));
            }
            if (n % 7 == 0)
                b.truncate(zufall.bounded(b.size()));
        }
        MemoFuzzEingabe(dateien.path(), b.constData(), size_t(b.size()));
    }
    SUCCEED();
}
