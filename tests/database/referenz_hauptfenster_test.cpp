// The reference lists as the database program shows them from its main window: the
// open-list file while the list is open, the record lock in the common data folder while a
// record is edited, and deleting with Ja, after which the query form waits for the operator.
#include "umgebung.h"

#include "common/dbase_abfrage.h"
#include "database/TfrmValdrixDBZelArtListe.h"
#include "database/TfrmValdrixDBZelArtMaske.h"
#include "database/referenztabellen.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tests/support/testhilfen.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Runs tun once the window's next activation is done, from its own event loop.
template <typename Fenster>
void beiAktivierung(Fenster *f, const std::function<void()> &tun)
{
    QObject::connect(f, &Fenster::aktiviert, f, tun,
                     static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void doppelklick(QTableWidget *grid, int zeile)
{
    const QPoint p = grid->visualRect(grid->model()->index(zeile, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

int geloeschte(const QString &tabelle)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, dbfread\nt = dbfread.DBF(sys.argv[1], raw=True, load=True, "
                            "ignore_missing_memofile=True)\nprint(len(t.deleted))"),
             tabelle});
    EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toInt();
}

} // namespace

class ReferenzHauptfenster : public DatenbankTest::Umgebung {};

TEST_F(ReferenzHauptfenster, RoehrenartListeVomHauptfenster)
{
    TfrmDBHaupt *h = starten();
    auto *liste = qobject_cast<TfrmValdrixDBZelArtListe *>(FensterVon(QStringLiteral("TfrmValdrixDBZelArtListe")));
    auto *maske = qobject_cast<TfrmValdrixDBZelArtMaske *>(FensterVon(QStringLiteral("TfrmValdrixDBZelArtMaske")));
    auto *abfrage = qobject_cast<TfrmDbaseAbfrage *>(FensterVon(QStringLiteral("TfrmDbaseAbfrage")));
    ASSERT_TRUE(liste && maske && abfrage);
    const QString gemeinsam = roehrenDb().sperrordner;
    ASSERT_FALSE(gemeinsam.isEmpty());
    bool gelaufen = false;
    int formular = 0;
    QString geloeschterName;
    beiAktivierung(liste, [&] {
        gelaufen = true;
        EXPECT_TRUE(da(QStringLiteral("ValdrixDBZelArtListe.op")));
        EXPECT_TRUE(roehrenDb().multiUserAktiv);
        const int satz = dbase_trefferdatensatz(liste->grdAusgabe->cell(0, 2).toInt());
        const QString lock = QDir(gemeinsam).filePath(QStringLiteral("zelart_%1.dsp").arg(satz));
        // Editing a record: its lock lies in the common data folder until the save ...
        beiAktivierung(maske, [&] {
            EXPECT_TRUE(QFile::exists(lock)) << lock.toStdString();
            QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            EXPECT_FALSE(QFile::exists(lock));
        });
        liste->grdAusgabe->setCurrentCell(2, 1);
        doppelklick(liste->grdAusgabe, 2);
        // ... or the close.
        beiAktivierung(maske, [&] {
            EXPECT_TRUE(QFile::exists(lock));
            QTest::mouseClick(maske->btnAbbrechen, Qt::LeftButton);
            EXPECT_FALSE(QFile::exists(lock));
        });
        liste->grdAusgabe->setCurrentCell(2, 1);
        QTest::mouseClick(liste->btnBearbeiten, Qt::LeftButton);
        // Deleting with Ja: the box is empty, so the query form opens for the operator.
        geloeschterName = liste->grdAusgabe->cell(1, 2);
        beiAktivierung(abfrage, [&] {
            ++formular;
            abfrage->reject();
        });
        prompter.antworten << Prompt::Antwort::Ja;
        liste->grdAusgabe->setCurrentCell(2, 1);
        QTest::mouseClick(liste->btnLoeschen, Qt::LeftButton);
        QTest::mouseClick(liste->btnOK, Qt::LeftButton);
    });
    h->btnZelArt->click();
    DatenbankTest::ereignisse();
    EXPECT_TRUE(gelaufen);
    EXPECT_EQ(formular, 1);
    EXPECT_FALSE(da(QStringLiteral("ValdrixDBZelArtListe.op")));
    EXPECT_EQ(geloeschte(datei(QStringLiteral("ZelArt.dbf"))), 1) << geloeschterName.toStdString();
}
