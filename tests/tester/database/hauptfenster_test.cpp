// Subsystem 7 in the tester program: the load button's quick search on the shipped
// sample data, the last tubes file as a reader of the tagged format sees it, and the
// Cyrillic name label of the tube loader.
#include "umgebung.h"

#include "platform/gridansicht.h"
#include "platform/gridwidget.h"
#include "tester/database/TfrmDbaseKurzabfrage.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Hauptfenster7 : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        h = hauptfensterErzeugen();
        ASSERT_TRUE(h);
        suche = qobject_cast<TfrmDbaseKurzabfrage *>(FensterVon(QStringLiteral("TfrmDbaseKurzabfrage")));
        ASSERT_TRUE(suche);
        laden = h->findChild<QPushButton *>(QStringLiteral("btnLaden"));
        ASSERT_TRUE(laden);
        ASSERT_TRUE(laden->isEnabled());
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        Datenbank7Test::TearDown();
    }
    // Clicks the load button; `tun` drives the quick search once it is shown.
    void ladenMit(const std::function<void()> &tun)
    {
        bool gelaufen = false;
        beiAktivierung(suche, [&] {
            gelaufen = true;
            tun();
            if (suche->isVisible()) {
                ADD_FAILURE() << "the quick search stayed open";
                suche->reject();
            }
        });
        QTest::mouseClick(laden, Qt::LeftButton);
        EXPECT_TRUE(gelaufen);
    }
    QStringList treffer() const
    {
        QStringList l;
        for (int r = 0; r < suche->grdDbaseKurzabfrage->rowCount(); ++r)
            l << suche->grdDbaseKurzabfrage->cell(0, r);
        return l;
    }
    TfrmHaupt *h = nullptr;
    TfrmDbaseKurzabfrage *suche = nullptr;
    QPushButton *laden = nullptr;
};

} // namespace

TEST_F(Hauptfenster7, LadeknopfWaehltUndMerktDieRoehre)
{
    EXPECT_EQ(laden->text(), QString::fromUtf8("&laden Röhrendaten"));
    dbase().grossKlein = 0;
    ladenMit([&] {
        EXPECT_EQ(suche->edtDbaseKurzabfrage->text(), QStringLiteral("EF80*")); // the current tube
        suche->edtDbaseKurzabfrage->clear();
        QTest::keyClicks(suche->edtDbaseKurzabfrage, QStringLiteral("ecc8"));
        QTest::keyClick(suche->edtDbaseKurzabfrage, Qt::Key_Return);
        EXPECT_EQ(treffer(), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
        const int zeile = treffer().indexOf(QStringLiteral("ECC83"));
        doppelklick(suche->grdDbaseKurzabfrage, zeile);
    });
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("ECC83"));
    EXPECT_EQ(roehre().ladeStatus, 0);
    EXPECT_EQ(h->labRName->text(), QStringLiteral("ECC83"));
    EXPECT_EQ(roehre().letzteSuche, QStringLiteral("ecc8"));
    EXPECT_FALSE(dbase().inst1.istOffen());
    // The last tubes file as a reader of the tagged format sees it.
    const QString liste = python(QStringLiteral(
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read();p=0\n"
        "def satz():\n"
        "  global p\n"
        "  t,n=struct.unpack_from('<ci',b,p);p+=5;w=b[p:p+n];p+=n;return t,w\n"
        "k=[struct.unpack('<i',satz()[1])[0] for _ in range(4)]\n"
        "z=[satz() for _ in range((k[1]-k[0])*(k[3]-k[2]))]\n"
        "assert all(t==b'S' for t,_ in z) and p==len(b)\n"
        "print(k, z[0][1].decode('cp1252'), z[13][1].decode('cp1252'))\n"),
        {ordner.datei(QStringLiteral("LastTubes.dat"))});
    EXPECT_EQ(liste, QStringLiteral("[0, 4, 0, 13] ECC83")); // the second field of ECC83 is empty

    // The next search starts from the last text typed; "ef80" with the case box off is
    // the only hit and closes the window at once.
    ladenMit([&] {
        EXPECT_EQ(suche->edtDbaseKurzabfrage->text(), QStringLiteral("ecc8*"));
        EXPECT_FALSE(suche->chkGrossKlein->isChecked());
        suche->edtDbaseKurzabfrage->clear();
        QTest::keyClicks(suche->edtDbaseKurzabfrage, QStringLiteral("ef80"));
        QTest::keyClick(suche->edtDbaseKurzabfrage, Qt::Key_Return);
    });
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("EF80"));
    EXPECT_EQ(h->labRName->text(), QStringLiteral("EF80"));
    EXPECT_EQ(suche->grdZuletztGeladeneRoehren->cell(0, 0), QStringLiteral("EF80"));
    EXPECT_EQ(suche->grdZuletztGeladeneRoehren->cell(0, 1), QStringLiteral("ECC83"));

    // Cancelled: nothing is loaded, the tube stays.
    ladenMit([&] { QTest::mouseClick(suche->btnAbbrechen, Qt::LeftButton); });
    EXPECT_EQ(h->labRName->text(), QStringLiteral("EF80"));
}

TEST_F(Hauptfenster7, RussischeRoehreZeigtKyrillischenNamen)
{
    // A copy of the EF80 record under a Russian name.
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        dbase_read(i);
        if (dbase_feldtext(0) == QLatin1String("EF80"))
            break;
    }
    dbase_trText(0, QStringLiteral("6n2p russ"));
    ASSERT_EQ(dbase_write(dbase().inst1.anzahl), 1);
    dbase_close();
    auto *kyr = h->findChild<QLabel *>(QStringLiteral("labKyrillisch"));
    ASSERT_TRUE(kyr);
    roehre().nameZuLaden = QStringLiteral("6n2p russ");
    h->RoehrendatenLadenExecute();
    EXPECT_EQ(kyr->text(), QString::fromUtf8("6Н2П"));
    roehre().nameZuLaden = QStringLiteral("EF80");
    h->RoehrendatenLadenExecute();
    EXPECT_TRUE(kyr->text().isEmpty());
}

// The start-up of the tester program notes which picture folders exist and takes the
// query form's progress texts from the message texts.
TEST(Hauptfenster7Start, BilderordnerUndFortschrittstexte)
{
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr(1000.0);
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    const QString vorher = QDir::currentPath();
    TesterZustandZuruecksetzen();
    texteZuruecksetzen();
    const QDir muster(TestHilfen::quellordner() + QStringLiteral("/data/programm"));
    for (const QString &datei : muster.entryList(QDir::Files))
        QFile::copy(muster.filePath(datei), ordner.datei(datei));
    QDir(ordner.pfad()).mkpath(QStringLiteral("tubepictures"));
    QDir(ordner.pfad()).mkpath(QStringLiteral("Sockel"));
    ordner.schreiben(QStringLiteral("sprache.spr"), QByteArray("S\x0b\x00\x00\x00" "deutsch.lng", 16));
    haupt().programmordner = ordner.pfad();
    QDir::setCurrent(ordner.pfad());
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    h->beenden = [] {};
    // The first-start dialogs are closed as they open.
    QTimer schliessen;
    schliessen.setInterval(5);
    QObject::connect(&schliessen, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    schliessen.start();
    h->FormActivate();
    schliessen.stop();
    EXPECT_TRUE(roehrenDb().roehrenbilderVorhanden);
    EXPECT_TRUE(roehrenDb().sockelfotosVorhanden);
    EXPECT_FALSE(roehrenDb().fassungsbilderVorhanden);
    EXPECT_EQ(roehrenDb().abfrageFortschrittTexte[0], Meldungstext(734));
    EXPECT_EQ(roehrenDb().abfrageFortschrittTexte[1], Meldungstext(735));
    FensterAlleFreigeben();
    QDir::setCurrent(vorher);
    TesterZustandZuruecksetzen();
    texteZuruecksetzen();
}
