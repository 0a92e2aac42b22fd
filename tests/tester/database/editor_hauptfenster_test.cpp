// The tube record editor as the tester program opens it ("&Daten akt. Röhre"), and two
// workstations that save new records into one table at the same time.
#include "editor_umgebung.h"

#include "common/systemhilfen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"

#include <QPushButton>

namespace F = RoehrenFeld;

namespace {

// Runs this test program once more as another workstation: it saves a new record with
// the given designation through its own editor (exit code 10 when it was saved).
int anderePlatz(const QString &ordner, const QString &name)
{
    QProcess p;
    TestHilfen::selbstStarten(p, QStringLiteral("EditorHelfer.Platz"),
                              {{QStringLiteral("VALDRIX_EDITOR_HELFER"), name}, {QStringLiteral("VALDRIX_EDITOR_ORDNER"), ordner}});
    p.waitForFinished(TestHilfen::kHaengtMs);
    return p.exitCode() - 10;
}

} // namespace

// Not a test of its own: the other workstation of the test below.
TEST(EditorHelfer, Platz)
{
    const QString name = qEnvironmentVariable("VALDRIX_EDITOR_HELFER");
    if (name.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const QString ordner = qEnvironmentVariable("VALDRIX_EDITOR_ORDNER");
    QDir::setCurrent(ordner);
    bibliothek().programmordner = ordner;
    bibliothek().einstellungenOrdner = ordner + QLatin1Char('/');
    if (dbase_open(QStringLiteral("Valdrix.dbf")) != 1)
        std::exit(1);
    TfrmValdrixDBValdrixMaske maske;
    roehrenDb().neuerDatensatzAngefordert = true;
    QObject::connect(
        &maske, &TfrmValdrixDBValdrixMaske::aktiviert, &maske,
        [&] {
            maske.edtValdrix_Roehrenname->setText(name);
            QTest::mouseClick(maske.btnOK, Qt::LeftButton);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    maske.exec();
    std::exit(still.meldungen().isEmpty() && roehrenDb().speichernAbgelehnt == 0 ? 10 : 2);
}

TEST_F(EditorTest, ZweiArbeitsplaetzeSpeichernJeEinenNeuenSatz)
{
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    zeigen(-1, [&] {
        EXPECT_EQ(roehrenDb().aktuellerDatensatz, qint32(anzahl));
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("A-NEU"));
        // The other workstation starts and saves its new record meanwhile: it gets the
        // same free number.
        EXPECT_EQ(anderePlatz(ordner.pfad(), QStringLiteral("B-NEU")), 0);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    dbase_anzahlholen();
    EXPECT_EQ(dbase().inst1.anzahl, anzahl + 2);
    EXPECT_EQ(satzVon(QStringLiteral("B-NEU")), qint32(anzahl));
    EXPECT_EQ(satzVon(QStringLiteral("A-NEU")), qint32(anzahl) + 1);
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, qint32(anzahl) + 1);
}

namespace {

class AktuelleRoehre : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dbase_close();
        maske.reset(); // the program's own windows are made below
        hersteller.reset();
        kyrillisch.reset();
        h = hauptfensterErzeugen();
        ASSERT_TRUE(h);
        editor = qobject_cast<TfrmValdrixDBValdrixMaske *>(FensterVon(QStringLiteral("TfrmValdrixDBValdrixMaske")));
        ASSERT_TRUE(editor);
        HerstellerListeLaden(ordner.pfad());
        roehre().nameZuLaden = QStringLiteral("EF80");
        h->RoehrendatenLadenExecute();
        knopf = h->findChild<QPushButton *>(QStringLiteral("btnAktRoehre"));
        ASSERT_TRUE(knopf);
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        EditorTest::TearDown();
    }
    void oeffnen(const std::function<void()> &tun)
    {
        bool gelaufen = false;
        beiAktivierung(editor, [&] {
            gelaufen = true;
            editor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            tun();
            if (editor->isVisible())
                editor->reject();
        });
        QTest::mouseClick(knopf, Qt::LeftButton);
        EXPECT_TRUE(gelaufen);
    }
    TfrmHaupt *h = nullptr;
    TfrmValdrixDBValdrixMaske *editor = nullptr;
    QPushButton *knopf = nullptr;
};

} // namespace

TEST_F(AktuelleRoehre, DatenAktRoehreAendernSpeichernUndUmbenennenAbgewiesen)
{
    RechnerUndBenutzerHolen();
    const QString bediener = bibliothek().benutzername;
    oeffnen([&] {
        RoehrenDbZustand &z = roehrenDb();
        EXPECT_TRUE(z.aktuelleRoehreModus);
        EXPECT_EQ(z.sperrPfad, QStringLiteral("Valdrix.dbf"));
        EXPECT_EQ(z.sperrBediener, bediener);
        EXPECT_TRUE(dbase().multiUser);
        EXPECT_EQ(editor->edtValdrix_Roehrenname->text(), QStringLiteral("EF80"));
        // Only this record: no back, forward, new or duplicate.
        for (QPushButton *b : {editor->btnZurueck, editor->btnVor, editor->btnNeuer, editor->btnDublizieren})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(editor->btnOK->isVisible());
        // Renaming to a designation another record holds is refused.
        tippen(editor->edtValdrix_Roehrenname, QStringLiteral("ef86"));
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: ef86 bereits in Datenbank vorhanden")));
        EXPECT_TRUE(editor->isVisible());
        tippen(editor->edtValdrix_Roehrenname, QStringLiteral("EF80"));
        tippen(editor->edit(F::Heizung_a), QStringLiteral("0,28"));
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
    });
    // The main window loaded the tube again; the table is closed and the lock released.
    EXPECT_FALSE(dbase().inst1.istOffen());
    EXPECT_FALSE(dbase().multiUser);
    EXPECT_TRUE(QDir(ordner.pfad()).entryList({QStringLiteral("*.dsp")}).isEmpty());
    EXPECT_TRUE(knopf->isEnabled());
    // dbfread reads the new value, and position 39 as 0.
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    const qint32 ef80 = satzVon(QStringLiteral("EF80"));
    dbase_close();
    EXPECT_EQ(dbfread(ordner.datei("Valdrix.dbf"), ef80, {QStringLiteral("NAME"), QStringLiteral("HEIZUNG_A"), QStringLiteral("UNBENUTZT")}),
              (QStringList{"EF80", "0.28", "0"}));
}
