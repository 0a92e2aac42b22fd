// The hand-over from the stock editor to the tester program it runs in: a double click on
// a stored measurement reaches the program's own F3 reader over its local server, which
// loads the file and deletes the exchange file, and leaves it while a test runs.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/dbase.h"
#include "platform/dateiliste.h"
#include "platform/webcam.h"
#include "tester/database/TfrmVideoCapture.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/roehrendbzustand.h"
#include "tests/support/testhilfen.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace {

class BestandUebergabe : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        laden(QStringLiteral("EF80"));
        h->KennliniendatenLoeschenExecute();
        testmodus();
        maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")));
        ASSERT_NE(maske, nullptr);
    }
    void TearDown() override
    {
        if (maske && maske->isVisible())
            maske->reject();
        ProgrammMitRoehre::TearDown();
    }
    void doppelklick(const QString &name)
    {
        DateiListe *liste = maske->FileListBoxEx1;
        const QList<QListWidgetItem *> zeilen = liste->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(zeilen.size(), 1);
        const QPoint p = liste->visualItemRect(zeilen.first()).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
    }
    QString grid(int spalte, int zeile) const { return h->grdEmission->cell(spalte, zeile); }
    Tfrmtubestock_Maske *maske = nullptr;
};

TEST_F(BestandUebergabe, DoppelklickLaedtDieMessungImLaufendenTester)
{
    // A stored measurement of record 3.
    statischeMessungKlicken();
    const QString messung = ordner.datei(QStringLiteral("Messdaten/EF80.rmd"));
    prompter.texte.append(messung);
    h->findChild<QPushButton *>(QStringLiteral("btnMessdatenSpeichern"))->click();
    const QString anlagen = ordner.datei(QStringLiteral("tubestock_docs/3"));
    QDir().mkpath(anlagen);
    const QString datei = QDir(anlagen).filePath(QStringLiteral("EF80_#3.rmd"));
    ASSERT_TRUE(QFile::copy(messung, datei));
    const QString emission = grid(1, 4);
    ASSERT_FALSE(emission.isEmpty());
    h->btnNeuClick();
    ASSERT_TRUE(grid(1, 4).isEmpty());

    // The editor as the stock list shows it: on its table.
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("tubestock.dbf"))), 1);
    roehrenDb().aktuellerDatensatz = 3;
    maske->show();
    roehrenDb().tubestock.satz.id = 3;
    roehrenDb().tubestock.satz.bezeichnung = QStringLiteral("EF80");
    maske->GlobalNachForm();
    dbase_close();
    const QString uebergabe = ordner.datei(QStringLiteral("uebergabe.dat"));

    // While a test runs the tester leaves the file.
    h->TastenSperrenExecute();
    doppelklick(QStringLiteral("EF80_#3.rmd"));
    ASSERT_TRUE(QFile::exists(uebergabe));
    // The bytes as an outside reader sees them: kind and path, nothing more.
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import struct, sys
b = open(sys.argv[1], 'rb').read(); i = 0; out = []
while i < len(b):
    t = chr(b[i]); n = struct.unpack('<i', b[i+1:i+5])[0]; out.append(t + ':' + b[i+5:i+5+n].decode('cp1252')); i += 5 + n
print('|'.join(out))
)"),
                                        uebergabe});
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("S:rmd|S:") + datei);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return log().endsWith(Meldungstext(859)); })) << log().toStdString();
    EXPECT_TRUE(QFile::exists(uebergabe));
    EXPECT_TRUE(grid(1, 4).isEmpty());
    h->TastenFreigebenExecute();

    // Then F3 arrives, the tester loads the file and deletes the exchange file.
    doppelklick(QStringLiteral("EF80_#3.rmd"));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return !QFile::exists(uebergabe); }));
    EXPECT_EQ(grid(1, 4), emission);
    EXPECT_EQ(haupt().startArgument, datei);
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BestandUebergabe, HauptfensterSchliesstDieWebcam)
{
    QImage bild(64, 48, QImage::Format_RGB32);
    bild.fill(Qt::gray);
    ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("standbild.png"))));
    Webcam::StandbildSetzen(ordner.datei(QStringLiteral("standbild.png")));
    auto *webcam = qobject_cast<TfrmVideoCapture *>(FensterVon(QStringLiteral("TfrmVideoCapture")));
    ASSERT_NE(webcam, nullptr);
    roehrenDb().webcam.zeigen(nullptr);
    EXPECT_TRUE(webcam->laeuft());
    h->FormClose();
    Webcam::StandbildSetzen(QString());
    EXPECT_FALSE(webcam->isVisible());
    EXPECT_FALSE(webcam->laeuft());
}

} // namespace
