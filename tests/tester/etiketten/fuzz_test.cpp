// Bounded runs of the fuzz bodies of the label template substitution and of the graphic
// label and carton table readers, from their committed corpora.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "tests/fuzz/etikett_fuzz_koerper.h"
#include "tests/fuzz/label_fuzz_koerper.h"

#include <random>

namespace {

// Runs each seed unchanged, then the given number of altered copies. The fixed start value of the
// generator repeats the same inputs in each run of a build, so a failure can be reproduced. The
// seed list must not be empty, as its size is a divisor.
void Mutationen(const QList<QByteArray> &saaten, unsigned saat, int runden, const std::function<void(const QByteArray &)> &f)
{
    std::mt19937 zufall(saat);
    for (const QByteArray &s : saaten)
        f(s);
    for (int i = 0; i < runden; ++i) {
        QByteArray b = saaten.at(static_cast<int>(zufall() % saaten.size()));
        const int aenderungen = 1 + static_cast<int>(zufall() % 8);
        // Removing or truncating can empty the copy, and the position below is taken modulo its
        // size, so the edits stop there.
        for (int k = 0; k < aenderungen && !b.isEmpty(); ++k) {
            const int pos = static_cast<int>(zufall() % b.size());
            switch (zufall() % 4) {
            case 0: b[pos] = static_cast<char>(zufall()); break;
            case 1: b.remove(pos, 1 + static_cast<int>(zufall() % 16)); break;
            case 2: b.insert(pos, b.mid(static_cast<int>(zufall() % b.size()), 1 + static_cast<int>(zufall() % 16))); break;
            default: b.truncate(pos); break;
            }
        }
        f(b);
    }
}

} // namespace

TEST_F(EtikettTest, BegrenzterFuzzlaufDerVorlagen)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_etikett"));
    // Stops before the run if the corpus is not found; a new seed file needs this count raised.
    ASSERT_EQ(saaten.size(), 2);
    Mutationen(saaten, 4601, 1500, [](const QByteArray &b) { EtikettFuzzEingabe(b.constData(), size_t(b.size())); });
    SUCCEED();
}

TEST_F(EtikettTest, BegrenzterFuzzlaufDerEtikettUndKartondateien)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_label"));
    ASSERT_EQ(saaten.size(), 4);
    Mutationen(saaten, 4602, 800, [](const QByteArray &b) { LabelFuzzEingabe(b.constData(), size_t(b.size())); });
    SUCCEED();
}
