// A bounded fuzz run in every test run: mutated saved queries, list files, column layouts, the
// stock files and random bytes through the same input routines as the libFuzzer targets
// (tests/fuzz/abfrage_fuzz.cxx, tests/fuzz/bestand_fuzz.cxx).
#include "umgebung.h"

#include "tests/fuzz/abfrage_fuzz_koerper.h"
#include "tests/fuzz/bestand_fuzz_koerper.h"
#include "tests/fuzz/webcam_fuzz_koerper.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <functional>

namespace {

// Runs eingabe over n mutations of the seeds: a few bytes changed (and now and then cut
// short), every tenth input random bytes.
void Mutationen(const QList<QByteArray> &saaten, quint32 saat, int n, int zufallsLaenge,
                const std::function<void(const QByteArray &)> &eingabe)
{
    QRandomGenerator zufall(saat);
    for (int i = 0; i < n; ++i) {
        QByteArray b = saaten[i % saaten.size()];
        if (i % 10 == 9) {
            b.resize(zufall.bounded(zufallsLaenge));
            for (char &c : b)
                c = static_cast<char>(zufall.bounded(256));
        } else {
            for (int k = 1 + zufall.bounded(6); k > 0; --k)
                b[zufall.bounded(b.size())] = static_cast<char>(zufall.bounded(256));
            if (i % 7 == 0)
                b.truncate(zufall.bounded(b.size()));
        }
        eingabe(b);
    }
}

} // namespace

TEST_F(Datenbank7Test, BegrenzterFuzzlaufDerAbfrageUndListendateien)
{
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_abfrage"));
    ASSERT_EQ(saaten.size(), 3);
    TestHilfen::TempOrdner lauf;
    Mutationen(saaten, 4712, 1000, 1200,
               [&](const QByteArray &b) { AbfrageFuzzEingabe(lauf.pfad(), b.constData(), size_t(b.size())); });
    dbase_close();
    SUCCEED();
}

// The stock list's definition, the type list and remarks files (tests/fuzz/bestand_fuzz.cxx).
TEST_F(Datenbank7Test, BegrenzterFuzzlaufDerBestandsdateien)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_bestand"));
    ASSERT_EQ(saaten.size(), 3);
    Mutationen(saaten, 3301, 600, 1500, [](const QByteArray &b) { BestandFuzzEingabe(b.constData(), size_t(b.size())); });
    SUCCEED();
}

// The webcam window's settings file: what it wrote reads back, a short or damaged file is
// refused; then a bounded fuzz run.
TEST(WebcamEinstellung, LesenSchreibenUndBegrenzterFuzzlauf)
{
    for (const bool drehen : {false, true}) {
        QByteArray b;
        QBuffer aus(&b);
        aus.open(QIODevice::WriteOnly);
        WebcamEinstellungSchreiben(aus, drehen);
        aus.close();
        EXPECT_EQ(b.size(), 9);
        for (qsizetype laenge : {b.size(), b.size() - 1, qsizetype(0)}) {
            QByteArray teil = b.left(laenge);
            QBuffer ein(&teil);
            ein.open(QIODevice::ReadOnly);
            bool gelesen = !drehen;
            EXPECT_EQ(WebcamEinstellungLesen(ein, gelesen), laenge == b.size());
            EXPECT_EQ(gelesen, laenge == b.size() ? drehen : !drehen);
        }
    }
    TestHilfen::korpusMutationen(QStringLiteral("korpus_webcam"), 6003, 500, [](const QByteArray &b) {
        WebcamFuzzEingabe(b.constData(), size_t(b.size()));
    });
}
