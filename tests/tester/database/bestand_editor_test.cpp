// The stock editor: a new record and its save (also with another workstation saving a new
// record at the same time), the duplicate-ID check and what stops after it, a record held
// by another operator, the hold boxes, the manufacturer code, the percentage colours, the
// legend, and the tester program's form of the window.
#include "bestand_umgebung.h"

#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/hersteller.h"
#include "platform/dateiliste.h"
#include "platform/rtf.h"
#include "tests/support/desktopfaenger.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <unistd.h>

namespace {

class BestandEditorTest : public BestandTest {
protected:
    void SetUp() override
    {
        BestandTest::SetUp();
        ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
        ASSERT_EQ(dbase_open(ordner.datei("tubestock.dbf")), 1);
        RoehrenDbZustand &z = roehrenDb();
        z.sperrPfad = TubestockSperrPfad(ordner.datei("tubestock.dbf"));
        z.sperrBediener = QStringLiteral("Ich");
        dbase().multiUser = false;
        hersteller = std::make_unique<TfrmTubestockHersteller>();
        HerstellerListeLaden(ordner.pfad());
        maske = std::make_unique<Tfrmtubestock_Maske>();
        maske->RoehrenartLaden(ordner.pfad());
    }
    void TearDown() override
    {
        maske.reset();
        hersteller.reset();
        dbase_close();
        BestandTest::TearDown();
    }
    // Shows the editor on record satz (-1: a new record) and runs tun once it is active.
    void zeigen(int satz, const std::function<void()> &tun)
    {
        RoehrenDbZustand &z = roehrenDb();
        if (satz < 0)
            z.neuerDatensatzAngefordert = true;
        else
            z.aktuellerDatensatz = satz;
        bool gelaufen = false;
        beiAktivierung(maske.get(), [&] {
            gelaufen = true;
            tun();
            if (maske->isVisible())
                maske->reject();
        });
        maske->exec();
        EXPECT_TRUE(gelaufen);
    }
    static void tippen(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QString feld0(int satz)
    {
        dbase_read(quint32(satz));
        return dbase_feldtext(0).trimmed();
    }
    std::unique_ptr<TfrmTubestockHersteller> hersteller;
    std::unique_ptr<Tfrmtubestock_Maske> maske;
};

} // namespace

TEST_F(BestandEditorTest, NeuerSatzWirdUnterSeinerNummerGespeichert)
{
    zeigen(-1, [&] {
        EXPECT_EQ(maske->edttubestock_Id->text(), QStringLiteral("(neu)"));
        EXPECT_EQ(maske->edttubestock_quantities->text(), QStringLiteral("1"));
        tippen(maske->edttubestock_Designatio, QStringLiteral("EL95"));
        tippen(maske->edttubestock_Mycosts, QStringLiteral("3,25"));
        maske->rtfBemerkung->setPlainText(QStringLiteral("neu im Bestand"));
        // An emptied date mask saves no date.
        maske->edttubestock_Datum->clear();
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    const QJsonArray t = roh();
    ASSERT_EQ(t.size(), 13);
    EXPECT_EQ(t.at(12).toArray().at(0).toString(), QStringLiteral("12"));
    EXPECT_EQ(t.at(12).toArray().at(1).toString(), QStringLiteral("EL95"));
    EXPECT_EQ(t.at(12).toArray().at(9).toString(), QStringLiteral("3.25"));
    EXPECT_TRUE(t.at(12).toArray().at(2).toString().isEmpty());
    EXPECT_TRUE(QFile::exists(ordner.datei("tubestock_docs/12/remarks.rtf")));
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, 12);
    EXPECT_EQ(roehrenDb().neuSortierenNoetig, 1);
}

// Not a test of its own: the other workstation of the test below.
TEST(BestandHelfer, Platz)
{
    const QString name = qEnvironmentVariable("VALDRIX_BESTAND_HELFER");
    if (name.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const QString ordner = qEnvironmentVariable("VALDRIX_BESTAND_ORDNER");
    QDir::setCurrent(ordner);
    bibliothek().programmordner = ordner;
    if (dbase_open(QStringLiteral("tubestock.dbf")) != 1)
        std::exit(1);
    Tfrmtubestock_Maske maske;
    QString gezeigt;
    roehrenDb().neuerDatensatzAngefordert = true;
    QObject::connect(
        &maske, &Tfrmtubestock_Maske::aktiviert, &maske,
        [&] {
            // What this workstation shows for its new record, then, lined up with the
            // other one, on to the save.
            gezeigt = maske.edttubestock_Id->text();
            const char bereit[] = "\nVALDRIX_BEREIT\n";
            (void)!::write(1, bereit, sizeof bereit - 1);
            char los;
            (void)!::read(0, &los, 1);
            maske.edttubestock_Designatio->setText(name);
            QTest::mouseClick(maske.btnOK, Qt::LeftButton);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    maske.exec();
    if (gezeigt != QStringLiteral("(neu)"))
        std::exit(3);
    std::exit(still.meldungen().isEmpty() && roehrenDb().speichernAbgelehnt == 0 ? 10 : 2);
}

TEST_F(BestandEditorTest, ZweiArbeitsplaetzeSpeichernJeEinenNeuenSatzMitSeinenAnlagen)
{
    zeigen(-1, [&] {
        // No number is shown before the record is written: another workstation may take
        // any number the table holds free now.
        EXPECT_EQ(maske->edttubestock_Id->text(), QStringLiteral("(neu)"));
        tippen(maske->edttubestock_Designatio, QStringLiteral("A-NEU"));
        maske->rtfBemerkung->setPlainText(QStringLiteral("von A"));
        // The other workstation presses "neu" too; once both have their new record open,
        // it saves first.
        std::vector<std::unique_ptr<QProcess>> plaetze;
        plaetze.push_back(std::make_unique<QProcess>());
        TestHilfen::selbstStarten(*plaetze[0], QStringLiteral("BestandHelfer.Platz"),
                                  {{QStringLiteral("VALDRIX_BESTAND_HELFER"), QStringLiteral("B-NEU")},
                                   {QStringLiteral("VALDRIX_BESTAND_ORDNER"), ordner.pfad()}});
        ASSERT_TRUE(TestHilfen::alleBereitDannWeiter(plaetze));
        QProcess &b = *plaetze[0];
        ASSERT_TRUE(b.waitForFinished(TestHilfen::kHaengtMs));
        // 10: it showed "(neu)" too and saved without a message.
        ASSERT_EQ(b.exitCode(), 10) << b.readAllStandardError().toStdString();
        // Then this workstation adds a text document to its record and saves it.
        QFile::copy(quelle(QStringLiteral("data/programm/text.rtf")), ordner.datei("text.rtf"));
        TestHilfen::DesktopFaenger desktop;
        prompter.texte = {QStringLiteral("notiz")};
        maske->btnTextdokument->click();
        EXPECT_EQ(maske->FileListBoxEx1->count(), 1);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
        // The window followed the record to where it went.
        EXPECT_EQ(maske->edttubestock_Id->text(), QStringLiteral("13"));
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    const QJsonArray t = roh();
    ASSERT_EQ(t.size(), 14);
    EXPECT_EQ(t.at(12).toArray().at(1).toString(), QStringLiteral("B-NEU"));
    EXPECT_EQ(t.at(13).toArray().at(1).toString(), QStringLiteral("A-NEU"));
    for (int r = 0; r < t.size(); ++r)
        EXPECT_EQ(t.at(r).toArray().at(0).toString(), QString::number(r)) << r;
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, 13);
    EXPECT_TRUE(roehrenDb().dateianlagenpfad.endsWith(QStringLiteral("tubestock_docs/13")));
    // The document and the remarks went with the record, none to the other one's.
    EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_docs/13/notiz.rtf")), ordner.lesen(QStringLiteral("text.rtf")));
    EXPECT_TRUE(QFile::exists(ordner.datei("tubestock_docs/13/remarks.rtf")));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/12")));
    EXPECT_EQ(QDir(ordner.datei("tubestock_docs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("13")));
}

TEST_F(BestandEditorTest, NeuerSatzNimmtSeineAnlagenMitOderVerwirftSie)
{
    TestHilfen::TempOrdner aussen;
    aussen.schreiben(QStringLiteral("foto.jpg"), "jpg");
    const QString docs = ordner.datei("tubestock_docs");
    zeigen(-1, [&] {
        // Dropped on a new record, then "abbrechen": neither record nor files remain.
        maske->FormDrop({aussen.datei(QStringLiteral("foto.jpg"))});
        EXPECT_EQ(maske->FileListBoxEx1->count(), 1);
        EXPECT_TRUE(QDir(roehrenDb().dateianlagenpfad).exists(QStringLiteral("foto.jpg")));
        QTest::mouseClick(maske->btnAbbrechen, Qt::LeftButton);
    });
    EXPECT_TRUE(QDir(docs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(roh().size(), 12);
    // "&duplizieren" makes a new record of its own: what is added then goes with the copy,
    // not with the record it was copied from; into a folder its number has already (left
    // by a record deleted before) it is merged.
    QDir().mkpath(ordner.datei("tubestock_docs/12"));
    ordner.schreiben(QStringLiteral("tubestock_docs/12/alt.txt"), "alt");
    ordner.schreiben(QStringLiteral("tubestock_docs/12/foto.jpg"), "alt");
    zeigen(3, [&] {
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        EXPECT_EQ(maske->edttubestock_Id->text(), QStringLiteral("(neu)"));
        EXPECT_EQ(maske->FileListBoxEx1->count(), 0);
        maske->FormDrop({aussen.datei(QStringLiteral("foto.jpg"))});
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(roh().size(), 13);
    EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_docs/12/foto.jpg")), QByteArray("jpg"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_docs/12/alt.txt")), QByteArray("alt"));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/3/foto.jpg")));
    EXPECT_EQ(QDir(docs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList(QStringLiteral("12")));
}

TEST_F(BestandEditorTest, DoppelteIdHaeltSpeichernNeuUndDuplizierenAuf)
{
    // A record of an older table that holds 12 in field 0.
    ASSERT_EQ(dbase_read(4), 1);
    dbase_trText(0, QStringLiteral("12"));
    ASSERT_EQ(dbase_write(4), 1);
    zeigen(-1, [&] {
        tippen(maske->edttubestock_Designatio, QStringLiteral("EL95"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: 12 bereits in Datenbank vorhanden")));
        EXPECT_EQ(roehrenDb().speichernAbgelehnt, 1);
        // "&neu" and "&duplizieren" keep the input after a refused save.
        for (QPushButton *b : {maske->btnNeuer, maske->btnDublizieren, maske->btnVor, maske->btnZurueck}) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(maske->edttubestock_Designatio->text(), QStringLiteral("EL95")) << b->objectName().toStdString();
            EXPECT_EQ(maske->edttubestock_Id->text(), QStringLiteral("(neu)"));
        }
        dbase_anzahlholen();
        EXPECT_EQ(dbase().inst1.anzahl, 12u);
        // Mended, the save goes through.
        ASSERT_EQ(dbase_read(4), 1);
        dbase_trText(0, QStringLiteral("4"));
        ASSERT_EQ(dbase_write(4), 1);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_EQ(roh().at(12).toArray().at(1).toString(), QStringLiteral("EL95"));
}

// A disk that has no room for the remarks (a file size limit makes the writes fail as a
// full disk does): "speichern" saves neither the record nor the remarks, says once that the
// disk is full and names the remarks file; the editor stays open with the typed remarks
// and the changed storage place, and the next save with room stores both.
TEST_F(BestandEditorTest, VolleDisketteSpeichertSatzUndBemerkungNurGanz)
{
    const QString lang = QString(6000, QLatin1Char('x'));
    struct Fall {
        const char *was;
        int satz;    // -1 a new record
        int position; // where it goes with room
    } faelle[] = {{"vorhandener Satz", 3, 3}, {"neuer Satz", -1, 12}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        prompter.protokoll.clear();
        const QByteArray tabelleVorher = ordner.lesen(QStringLiteral("tubestock.dbf"));
        zeigen(f.satz, [&] {
            tippen(maske->edttubestock_Designatio, QStringLiteral("EL95"));
            tippen(maske->edttubestock_Repository, QStringLiteral("Regal 7"));
            maske->rtfBemerkung->setPlainText(lang);
            {
                TestHilfen::DateigroessenGrenze grenze(5000);
                QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            }
            EXPECT_TRUE(maske->isVisible());
            ASSERT_EQ(prompter.meldungen().size(), 1) << prompter.meldungen().join('\n').toStdString();
            EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8("Datenträger voll"))) << prompter.meldungen()[0].toStdString();
            EXPECT_TRUE(prompter.meldungen()[0].contains(QStringLiteral("remarks.rtf")));
            EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock.dbf")), tabelleVorher);
            EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("tubestock_docs/%1/remarks.rtf").arg(f.position))));
            EXPECT_EQ(maske->rtfBemerkung->toPlainText(), lang);
            EXPECT_EQ(maske->edttubestock_Repository->text(), QStringLiteral("Regal 7"));
            // With room again.
            QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            EXPECT_FALSE(maske->isVisible());
        });
        EXPECT_EQ(prompter.meldungen().size(), 1);
        const QJsonArray t = roh();
        EXPECT_EQ(t.at(f.position).toArray().at(1).toString(), QStringLiteral("EL95"));
        EXPECT_EQ(t.at(f.position).toArray().at(12).toString(), QStringLiteral("Regal 7"));
        QTextDocument gelesen;
        QFile datei(ordner.datei(QStringLiteral("tubestock_docs/%1/remarks.rtf").arg(f.position)));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        Rtf::lesen(datei.readAll(), gelesen);
        EXPECT_EQ(gelesen.toPlainText(), lang);
    }
}

// A remarks file cut short: showing the record names it once; a save that did not touch
// the remarks box stores the record and leaves the file as it is (neither rewritten from
// what was read nor removed); once the box is edited, the save stores it.
TEST_F(BestandEditorTest, BeschaedigteBemerkungBleibtBisSieBearbeitetWird)
{
    QTextDocument d;
    d.setPlainText(QString(300, QLatin1Char('b')) + QStringLiteral(" Ende"));
    const QByteArray ganz = Rtf::schreiben(d);
    const QByteArray kaputt = ganz.left(ganz.size() / 2);
    const QString datei = ordner.datei(QStringLiteral("tubestock_docs/3/remarks.rtf"));
    QDir().mkpath(ordner.datei(QStringLiteral("tubestock_docs/3")));
    ordner.schreiben(QStringLiteral("tubestock_docs/3/remarks.rtf"), kaputt);
    zeigen(3, [&] {
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen()[0].contains(QStringLiteral("remarks.rtf")));
        tippen(maske->edttubestock_Repository, QStringLiteral("Regal 9"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_EQ(roh().at(3).toArray().at(12).toString(), QStringLiteral("Regal 9"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_docs/3/remarks.rtf")), kaputt);
    zeigen(3, [&] {
        maske->rtfBemerkung->setPlainText(QStringLiteral("neu geschrieben"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument gelesen;
    Rtf::lesen(f.readAll(), gelesen);
    EXPECT_EQ(gelesen.toPlainText(), QStringLiteral("neu geschrieben"));
}

TEST_F(BestandEditorTest, SatzEinesAnderenBedienersWirdNichtGeschrieben)
{
    dbase().multiUser = true;
    roehrenDb().multiUserAktiv = true;
    QProcess p;
    TestHilfen::selbstStarten(p, QStringLiteral("ListeHelfer.SperreHalten"),
                              {{QStringLiteral("VALDRIX_LISTE_TABELLE"), roehrenDb().sperrPfad},
                               {QStringLiteral("VALDRIX_LISTE_SATZ"), QStringLiteral("5")}});
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    ASSERT_EQ(p.exitCode(), 10) << p.readAllStandardError().toStdString();
    zeigen(5, [&] {
        EXPECT_EQ(maske->edttubestock_Designatio->text(), QStringLiteral("ECC88"));
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen().first().contains(QStringLiteral("'Andere'")));
        tippen(maske->edttubestock_Designatio, QStringLiteral("GEAENDERT"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen().last(), Meldungstext(923));
    });
    EXPECT_EQ(roh().at(5).toArray().at(1).toString(), QStringLiteral("ECC88"));
    // The other operator's lock stays.
    EXPECT_TRUE(QFile::exists(SperrdateiName(roehrenDb().sperrPfad, 5)));
}

TEST_F(BestandEditorTest, MerkenHerstellerUndProzentfarben)
{
    zeigen(0, [&] {
        for (QCheckBox *c : maske->chkHold)
            EXPECT_FALSE(c->isChecked());
        maske->chkHold[kHaltLagerort]->setChecked(true);
        QTest::mouseClick(maske->labHold, Qt::LeftButton);
        int an = 0;
        for (QCheckBox *c : maske->chkHold)
            an += c->isChecked() ? 1 : 0;
        EXPECT_EQ(an, 4); // designation, manufacturer, system, and the storage place ticked before
        EXPECT_TRUE(maske->chkHold[kHaltRoehrenname]->isChecked());
        EXPECT_TRUE(maske->chkHold[kHaltHersteller]->isChecked());
        EXPECT_TRUE(maske->chkHold[kHaltSystem]->isChecked());
        EXPECT_TRUE(roehrenDb().tubestock.halten[kHaltSystem]);
        QTest::mouseClick(maske->labHold, Qt::LeftButton);
        for (QCheckBox *c : maske->chkHold)
            EXPECT_FALSE(c->isChecked());

        tippen(maske->edttubestock_Manufactur, QStringLiteral("tfk"));
        EXPECT_EQ(maske->edttubestock_Manufactur->text(), QStringLiteral("TFK"));
        EXPECT_EQ(maske->labHersteller->text(), QStringLiteral("Telefunken"));
        maske->edttubestock_Manufactur->setText(QStringLiteral("ABCDEF"));
        EXPECT_EQ(maske->edttubestock_Manufactur->text(), QStringLiteral("ABCD"));
        EXPECT_TRUE(maske->labHersteller->text().isEmpty());

        auto farbe = [&] { return maske->edttubestock_System[0]->palette().color(QPalette::Base); };
        const struct {
            const char *wert;
            QColor farbe;
        } faelle[] = {{"50", QColor(Qt::yellow)}, {"75", QColor(164, 254, 73)}, {"12", QColor(255, 85, 81)}, {"0", QColor(Qt::white)}};
        for (const auto &f : faelle) {
            tippen(maske->edttubestock_System[0], QLatin1String(f.wert));
            EXPECT_EQ(farbe(), f.farbe) << f.wert;
        }
        tippen(maske->edttubestock_System[0], QStringLiteral("12"));
        tippen(maske->edttubestock_type[0], QStringLiteral("s"));
        EXPECT_EQ(maske->edttubestock_type[0]->text(), QStringLiteral("S"));
        EXPECT_EQ(farbe(), QColor(Qt::white));
        // The stabiliser captions come with the next record shown.
        EXPECT_FALSE(maske->panStabi->isVisible());
    });
    zeigen(7, [&] { EXPECT_TRUE(maske->panStabi->isVisible()); });
}

TEST_F(BestandEditorTest, LegendeWirdGespeichertUndGeladen)
{
    EXPECT_EQ(maske->memErklaerung->toPlainText(), TubestockLegendeStandard());
    EXPECT_FALSE(maske->memErklaerung->isEnabled());
    zeigen(0, [&] {
        QTest::mouseClick(maske->btnEdit, Qt::LeftButton);
        EXPECT_TRUE(maske->memErklaerung->isEnabled());
        EXPECT_FALSE(maske->btnEdit->isVisible());
        maske->memErklaerung->setPlainText(QString::fromUtf8("(n)eu, (x) eigene Klasse"));
        QTest::mouseClick(maske->btnSpeichernE, Qt::LeftButton);
        EXPECT_FALSE(maske->memErklaerung->isEnabled());
        EXPECT_TRUE(maske->btnEdit->isVisible());
    });
    ASSERT_TRUE(QFile::exists(ordner.datei("TubestockMaske.dat")));
    Tfrmtubestock_Maske zweite;
    zweite.TubestockMaskeLaden();
    EXPECT_EQ(zweite.memErklaerung->toPlainText(), QString::fromUtf8("(n)eu, (x) eigene Klasse"));
}

TEST_F(BestandEditorTest, ImPruefprogrammNurSpeichern)
{
    maske->TesterModusSetzen();
    zeigen(0, [&] {
        for (QWidget *w : std::initializer_list<QWidget *>{maske->btnZurueck, maske->btnVor, maske->btnNeuer,
                                                           maske->btnDublizieren, maske->btnAbbrechen, maske->grpEtikett})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(maske->btnOK->isVisible());
        EXPECT_TRUE(roehrenDb().tubestock.editorOffen);
    });
    EXPECT_FALSE(roehrenDb().tubestock.editorOffen);
}
