// The measurement number and the stock link through the main window: the number edit, the
// next ID with and without the stock table, the designation beside the number, the default
// file name, writing the tube into "tubestock.dbf" (read back by dbfread) with the overwrite
// question, foreign locks, failed saves and an ID past the end, and F2.
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/tester/pruefverfahren/umgebung.h"

#include "common/dbase.h"
#include "common/dbase_sperre.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/database/TfrmIDSucheInTubestock.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/main/startende.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
#include "tester/pruefverfahren/bestandsanbindung.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tools/dbftool/dbftool.h"

#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace {

class Bestandsanbindung : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        bestandAnlegen(57);
        if (auto *maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske"))))
            maske->RoehrenartLaden(ordner.pfad());
        laden(QStringLiteral("EF80"));
    }
    void TearDown() override
    {
        Uhr::datumZeitFesthalten(QDateTime());
        ProgrammMitRoehre::TearDown();
    }

    QString tabelle() const { return ordner.datei("tubestock.dbf"); }
    // A stock table of n records "EF80", "NAME1".. made by the table tool.
    void bestandAnlegen(int n)
    {
        QFile::remove(tabelle());
        const QString csv = ordner.datei("bestand.csv");
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < n; ++i)
            f.write(QStringLiteral("%1;%2;01.01.2024;;u;50;0;0;0;0,00;0,00;;;;nein;nein;nein;P;;;;1\n")
                        .arg(i)
                        .arg(i == 0 ? QStringLiteral("EF80") : QStringLiteral("NAME%1").arg(i))
                        .toUtf8());
        f.close();
        QString aus, fehler;
        QTextStream a(&aus), e(&fehler);
        ASSERT_EQ(DbfToolAusfuehren({QStringLiteral("create"), tabelle(),
                                     TestHilfen::quellordner() + QStringLiteral("/data/tabellen/tubestock.felder.csv")},
                                    a, e),
                  0)
            << fehler.toStdString();
        ASSERT_EQ(DbfToolAusfuehren({QStringLiteral("append"), tabelle(), csv}, a, e), 0) << fehler.toStdString();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    }
    // dbfread's view of the table: every live record, its fields by name.
    QJsonArray dbfread() const
    {
        const char *const skript = R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', ignore_missing_memofile=True)
print(json.dumps([{k: (v if not hasattr(v, 'isoformat') else v.isoformat()) for k, v in r.items()} for r in t]))
)";
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(skript), tabelle()});
        p.waitForFinished(TestHilfen::kHaengtMs);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }
    QLineEdit *nummer() const { return h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer")); }
    void klicken(const char *name) { h->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void verlassen()
    {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(nummer(), &e);
    }
    void synchronisieren(bool an) { h->chkSynchronisierenTubestock->setChecked(an); }
    // Answers the overwrite question with the button of the answer (-1: its close box).
    void frageBeantworten(int antwort, QString *id = nullptr, QString *name = nullptr)
    {
        imModalenDialog<TfrmValdrix_FrageUeberschreiben>([=](TfrmValdrix_FrageUeberschreiben *d) {
            if (id)
                *id = d->labID->text();
            if (name)
                *name = d->labDesignation->text();
            QPushButton *knopf[] = {d->btnUeberschreiben, d->btnNaechsteFreieID, d->btnNichtSpeichern,
                                    d->btnStapelverarbeitungAbbrechen};
            if (antwort < 0)
                d->close();
            else
                knopf[antwort]->click();
        });
    }
    void idSetzen(int id)
    {
        nummer()->setText(QString::number(id));
        h->edtID->setText(QString::number(id));
    }
    int zeilenMit(const QString &text) const { return log().count(text); }
};

} // namespace

TEST_F(Bestandsanbindung, NummerFeldUndNaechsteId)
{
    // Digits only, at most seven.
    nummer()->clear();
    nummer()->setFocus();
    QTest::keyClicks(nummer(), QStringLiteral("12a-3,4567890"));
    EXPECT_EQ(nummer()->text(), QStringLiteral("1234567"));
    EXPECT_EQ(haupt().messungId, 1234567);

    // Option on: the next ID is the record count, and the clamp on leaving the edit.
    synchronisieren(true);
    EXPECT_EQ(pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen, 1);
    EXPECT_TRUE(h->findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank"))->isEnabled());
    auto *stapel = qobject_cast<TfrmValdrix_AlleTest *>(FensterVon(QStringLiteral("TfrmValdrix_AlleTest")));
    EXPECT_TRUE(stapel->box("chkStapelBestandsdatenbankHinzufuegen")->isChecked());
    klicken("btnNaechsteID");
    EXPECT_EQ(nummer()->text(), QStringLiteral("57"));
    EXPECT_EQ(haupt().messungId, 57);
    EXPECT_TRUE(log().contains(QStringLiteral("57 = nächste freie ID in Bestandsdatenbank")));
    EXPECT_TRUE(h->labSynchroTubeStockRName->text().isEmpty());

    nummer()->setText(QStringLiteral("80"));
    verlassen();
    EXPECT_EQ(nummer()->text(), QStringLiteral("57"));
    EXPECT_EQ(haupt().messungId, 57);
    const QString klemme = QStringLiteral("ID darf nicht größer als nächster Datensatz in Bestandsdatenbank sein (57)");
    EXPECT_EQ(zeilenMit(klemme), 1);
    verlassen(); // 57, the next free record, is allowed
    EXPECT_EQ(zeilenMit(klemme), 1);

    // The designation of record ID beside the number, here and in the evaluation window.
    nummer()->setText(QStringLiteral("3"));
    EXPECT_EQ(h->labSynchroTubeStockRName->text(), QStringLiteral("NAME3"));
    EXPECT_EQ(Auswertefenster()->labSynchroTubeStockRName->text(), QStringLiteral("NAME3"));
    EXPECT_EQ(Auswertefenster()->edtMessungNummer->text(), QStringLiteral("3"));
    nummer()->setText(QStringLiteral("57"));
    EXPECT_TRUE(h->labSynchroTubeStockRName->text().isEmpty());
    // The evaluation window's number leads the main edit and finds the record too.
    Auswertefenster()->edtMessungNummer->setText(QStringLiteral("4"));
    EXPECT_EQ(nummer()->text(), QStringLiteral("4"));
    EXPECT_EQ(h->labSynchroTubeStockRName->text(), QStringLiteral("NAME4"));

    // Option off: both labels empty, the button off, and "+" counts up without the table.
    synchronisieren(false);
    EXPECT_TRUE(h->labSynchroTubeStockRName->text().isEmpty());
    EXPECT_TRUE(Auswertefenster()->labSynchroTubeStockRName->text().isEmpty());
    EXPECT_FALSE(h->findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank"))->isEnabled());
    EXPECT_FALSE(stapel->box("chkStapelBestandsdatenbankHinzufuegen")->isChecked());
    QFile::remove(tabelle());
    const int vorher = prompter.meldungen().size();
    nummer()->setText(QStringLiteral("9"));
    klicken("btnNaechsteID");
    EXPECT_EQ(nummer()->text(), QStringLiteral("10"));
    EXPECT_TRUE(log().endsWith(QStringLiteral("nächste ID")));
    verlassen();
    EXPECT_EQ(nummer()->text(), QStringLiteral("10"));
    EXPECT_EQ(prompter.meldungen().size(), vorher); // no table was opened

    // Option on without a table: the ID stays, no line.
    synchronisieren(true);
    const QString bisher = log();
    klicken("btnNaechsteID");
    EXPECT_EQ(nummer()->text(), QStringLiteral("10"));
    EXPECT_EQ(log(), bisher);
}

TEST_F(Bestandsanbindung, StartMitUndOhneOption)
{
    ASSERT_TRUE(MessungIdSpeichern(ordner.datei("ID.dat"), 33));
    bibliothek().einstellungenOrdner = ordner.pfad();
    struct Fall {
        unsigned char option;
        QString nummer, knopf;
    };
    for (const Fall &f : {Fall{1, QStringLiteral("57"), QStringLiteral("+(s)")}, Fall{0, QStringLiteral("33"), QStringLiteral("+")}}) {
        pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen = f.option;
        h->messungIdStart();
        EXPECT_EQ(nummer()->text(), f.nummer);
        EXPECT_EQ(h->findChild<QPushButton *>(QStringLiteral("btnNaechsteID"))->text(), f.knopf);
        EXPECT_EQ(h->chkSynchronisierenTubestock->isChecked(), f.option != 0);
        EXPECT_EQ(Auswertefenster()->edtMessungNummer->isEnabled(), f.option != 0);
    }
}

TEST_F(Bestandsanbindung, DateinameDerMessung)
{
    Uhr::datumZeitFesthalten(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 3)));
    GeraeteEinstellungen &g = geraet();
    h->edtRNameGesucht->setText(QStringLiteral("ECC83"));
    h->edtID->setText(QStringLiteral("12"));
    g.dateinameMitID = 1;
    g.dateinameMitDatum = 1;
    DateinameDerMessungBilden(h->pruefUmgebung());
    EXPECT_EQ(pruefung().messdaten.dateiname, QStringLiteral("ECC83_#12_15.12.2026"));
    g.dateinameMitZeit = 1;
    DateinameDerMessungBilden(h->pruefUmgebung());
    EXPECT_TRUE(pruefung().messdaten.dateiname.endsWith(QStringLiteral("_09_05_03")));
    // The percentage of the worst used system.
    g.dateinameMitID = g.dateinameMitDatum = g.dateinameMitZeit = 0;
    g.dateinameMitProzent = 1;
    h->grdEmission->setCell(1, 4, QStringLiteral("87,5"));
    DateinameDerMessungBilden(h->pruefUmgebung());
    EXPECT_EQ(pruefung().messdaten.dateiname, QStringLiteral("ECC83_%87,5"));
}

TEST_F(Bestandsanbindung, SchreibenDerFelder)
{
    struct Fall {
        int id, antwort;
        QString s1, s2, s3, art1, art2, art3;
        bool markieren, foto;
        int erwartetSatz;
        int p1, p2, p3;
        QString t1, t2, t3;
    };
    const Fall faelle[] = {
        {5, 0, "87,5", "112,3", "-", "Pentode G2", "Triode", "-", true, false, 5, 87, 112, 0, "G", "T", ""},
        {5, 1, "1234", "", "", "Stabi", "-", "-", false, true, 57, 999, 0, 0, "S", "", ""},
        {80, -2, "49", "", "", "triode", "Diode", "-", false, false, 58, 49, 0, 0, "", "A", ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.id);
        StapelEinstellungen &s = pruefung().stapel;
        s.chkStapelDatensatzMarkieren = f.markieren;
        s.chkStapelCopyFoto = f.foto;
        idSetzen(f.id);
        h->edtRNameGesucht->setText(QStringLiteral("ECC83"));
        const QString zellen[] = {f.s1, f.s2, f.s3};
        const QString arten[] = {f.art1, f.art2, f.art3};
        for (int c = 1; c <= 3; ++c) {
            h->grdEmission->setCell(c, 4, zellen[c - 1]);
            h->grdRoehrenDaten->setCell(c, 1, arten[c - 1]);
        }
        // A stabiliser: its values stand in rows 3, 6 and 9 of system 1.
        h->grdEmission->setCell(1, 3, QStringLiteral("1234"));
        h->grdEmission->setCell(1, 6, QStringLiteral("0"));
        h->grdEmission->setCell(1, 9, QStringLiteral("0"));
        if (f.antwort >= 0)
            frageBeantworten(f.antwort);
        synchronisieren(true);
        klicken("btnBestandsdatenbank");
        EXPECT_EQ(pruefung().bestandAbbruch, 0);
        const QJsonArray saetze = dbfread();
        ASSERT_EQ(saetze.size(), f.erwartetSatz >= 57 ? f.erwartetSatz + 1 : 57);
        const QJsonObject r = saetze.at(f.erwartetSatz).toObject();
        EXPECT_EQ(r.value("ID").toInt(), f.erwartetSatz);
        EXPECT_EQ(r.value("DESIGNATIO").toString(), QStringLiteral("ECC83"));
        EXPECT_EQ(r.value("SYSTEM1").toInt(), f.p1);
        EXPECT_EQ(r.value("SYSTEM2").toInt(), f.p2);
        EXPECT_EQ(r.value("SYSTEM3").toInt(), f.p3);
        EXPECT_EQ(r.value("SYSTEM4").toInt(), 0);
        EXPECT_EQ(r.value("MARK").toBool(), f.markieren);
        EXPECT_EQ(r.value("PICTURE").toBool(), f.foto);
        EXPECT_FALSE(r.value("MEASUREMEN").toBool());
        EXPECT_EQ(r.value("TYPE1").toString(), f.t1);
        EXPECT_EQ(r.value("TYPE2").toString(), f.t2);
        EXPECT_EQ(r.value("TYPE3").toString(), f.t3);
        EXPECT_EQ(nummer()->text(), QString::number(f.erwartetSatz));
        EXPECT_EQ(h->edtID->text(), QString::number(f.erwartetSatz));
        EXPECT_TRUE(log().contains(QStringLiteral("ECC83 - Röhre in Bestandsdatenbank gespeichert (ID =%1)").arg(f.erwartetSatz)));
        EXPECT_FALSE(dbase().multiUser);
        EXPECT_FALSE(QFileInfo::exists(SperrdateiName(tabelle(), f.erwartetSatz)));
    }
    // The ID past the end of the third case went to the next free record.
    EXPECT_TRUE(log().contains(QStringLiteral("ID darf nicht größer als nächster Datensatz in Bestandsdatenbank sein (58)")));
}

// The stock write takes what it files from the environment it is handed and the model, not
// from the main window's controls: the name, the grids, the number it shows and the lines
// it logs.
TEST_F(Bestandsanbindung, SchreibenUeberDieUmgebung)
{
    struct Aufzeichnung : Umgebung {
        QString name;
        QList<qint64> gezeigt;
        int bezeichnungGezeigt = 0;
        QString gesuchterName() override { return name; }
        void messungNummerZeigen(qint64 id) override { gezeigt << id; }
        void bestandsBezeichnungZeigen() override { ++bezeichnungGezeigt; }
    } u;
    // The main window shows another tube: the write must not take its name. Its grids
    // are views over the measurement model, which the run fills after them.
    h->edtRNameGesucht->setText(QStringLiteral("FALSCH"));
    h->grdEmission->setCell(1, 4, QStringLiteral("12"));
    u.name = QStringLiteral("EL34");
    u.daten.setCell(1, 1, QStringLiteral("Pentode G2"));
    u.daten.setCell(2, 1, QStringLiteral("-"));
    u.daten.setCell(3, 1, QStringLiteral("-"));
    u.ergebnis.setCell(1, 4, QStringLiteral("76,4"));
    pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen = 1;
    haupt().messungId = 80; // past the next free record (57)

    BestandsdatenbankSchreiben(u);

    EXPECT_EQ(pruefung().bestandAbbruch, 0);
    EXPECT_EQ(haupt().messungId, 57);
    EXPECT_EQ(u.gezeigt, QList<qint64>{57});
    EXPECT_EQ(u.bezeichnungGezeigt, 1);
    EXPECT_TRUE(u.enthaelt(QStringLiteral("ID darf nicht größer als nächster Datensatz in Bestandsdatenbank sein (57)")));
    EXPECT_TRUE(u.enthaelt(QStringLiteral("EL34 - Röhre in Bestandsdatenbank gespeichert (ID =57)")));
    const QJsonArray saetze = dbfread();
    ASSERT_EQ(saetze.size(), 58);
    const QJsonObject r = saetze.at(57).toObject();
    EXPECT_EQ(r.value("DESIGNATIO").toString(), QStringLiteral("EL34"));
    EXPECT_EQ(r.value("SYSTEM1").toInt(), 76);
    EXPECT_EQ(r.value("TYPE1").toString(), QStringLiteral("G"));
    EXPECT_FALSE(dbase().multiUser);

    // The designation and the stored percentages of the new record read back.
    const std::optional<BestandsSatzKopf> satz = BestandsSatzLesen(57);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->bezeichnung, QStringLiteral("EL34"));
    EXPECT_EQ(satz->system[0], QStringLiteral("76"));
    EXPECT_EQ(BestandBezeichnung(57), QStringLiteral("EL34"));
    EXPECT_FALSE(BestandsSatzLesen(58));
    EXPECT_TRUE(BestandBezeichnung(58).isEmpty());
    EXPECT_EQ(BestandAnzahl(), 58);
    QFile::remove(tabelle());
    EXPECT_EQ(BestandAnzahl(), -1);
}

TEST_F(Bestandsanbindung, AntwortenDerFrage)
{
    struct Fall {
        int antwort; // -1 the close box
        int anzahl;
        QString satz3, satz57;
        unsigned char abbruch;
    };
    const Fall faelle[] = {
        {0, 57, "NEU", "", 0},
        {1, 58, "NAME3", "NEU", 0},
        {2, 57, "NAME3", "", 0},
        {3, 57, "NAME3", "", 1},
        {-1, 57, "NAME3", "", 0}, // closing the question does not overwrite
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.antwort);
        bestandAnlegen(57);
        idSetzen(3);
        h->edtRNameGesucht->setText(QStringLiteral("NEU"));
        QString id, name;
        frageBeantworten(f.antwort, &id, &name);
        synchronisieren(true);
        klicken("btnBestandsdatenbank");
        EXPECT_EQ(id, QStringLiteral("3"));
        EXPECT_EQ(name, QStringLiteral("NAME3"));
        EXPECT_EQ(pruefung().bestandAbbruch, f.abbruch);
        const QJsonArray saetze = dbfread();
        ASSERT_EQ(saetze.size(), f.anzahl);
        EXPECT_EQ(saetze.at(3).toObject().value("DESIGNATIO").toString(), f.satz3);
        if (f.anzahl > 57)
            EXPECT_EQ(saetze.at(57).toObject().value("DESIGNATIO").toString(), f.satz57);
        EXPECT_EQ(nummer()->text(), f.antwort == 1 ? QStringLiteral("57") : QStringLiteral("3"));
        EXPECT_FALSE(dbase().inst1.istOffen());
    }
}

TEST_F(Bestandsanbindung, GeloeschterSatzOhneFrage)
{
    ASSERT_EQ(dbase_open(tabelle()), 1);
    ASSERT_EQ(dbase_delete(3), 1);
    dbase_close();
    idSetzen(3);
    h->edtRNameGesucht->setText(QStringLiteral("NEU"));
    synchronisieren(true);
    klicken("btnBestandsdatenbank"); // a question would block here without an answer
    EXPECT_EQ(dbfread().at(3).toObject().value("DESIGNATIO").toString(), QStringLiteral("NEU"));
}

TEST_F(Bestandsanbindung, FremdeSperreUndFehlendeTabelle)
{
    // Another operator holds record 57: nothing is written and the write counts as broken off.
    DatumHeute();
    const QString heute = PufferNachText();
    ASSERT_TRUE(TagDateiSchreiben(SperrdateiName(tabelle(), 57), [&](QIODevice &d) {
        TextSpeichern(QStringLiteral("Andere"), d);
        TextSpeichern(heute, d);
    }));
    idSetzen(57);
    h->edtRNameGesucht->setText(QStringLiteral("NEU"));
    synchronisieren(true);
    klicken("btnBestandsdatenbank");
    EXPECT_EQ(pruefung().bestandAbbruch, 1);
    EXPECT_EQ(dbfread().size(), 57);
    EXPECT_TRUE(QFileInfo::exists(SperrdateiName(tabelle(), 57))); // the other operator's lock stays
    EXPECT_FALSE(dbase().multiUser);

    // A table that does not open: the write stops there.
    QFile::remove(SperrdateiName(tabelle(), 57));
    QFile::remove(tabelle());
    klicken("btnBestandsdatenbank");
    EXPECT_EQ(pruefung().bestandAbbruch, 1);
    EXPECT_FALSE(QFileInfo::exists(tabelle()));
    EXPECT_FALSE(QFileInfo::exists(SperrdateiName(tabelle(), 57)));
    EXPECT_FALSE(log().contains(QStringLiteral("NEU - Röhre")));
    EXPECT_FALSE(log().contains(QStringLiteral("tubestock.dbf"))); // no write was tried
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/57")));
}

TEST_F(Bestandsanbindung, MessdatenAlsAnlage)
{
    testmodus();
    statischeMessungKlicken();
    ASSERT_EQ(pruefung().messdatenVorhanden, 1);
    QFile(ordner.datei("savelog.dat")).open(QIODevice::WriteOnly);
    bibliothek().einstellungenOrdner = ordner.pfad();
    geraet().dateinameMitID = 1;
    synchronisieren(true);
    h->chkInclMessdaten->setChecked(true);
    h->chkInclMessdatenClick();
    ASSERT_EQ(pruefung().messdaten.anlageEinschliessen, 1);

    // Saved into the record's folder without a dialog, with the log beside it.
    idSetzen(57);
    h->edtRNameGesucht->setText(QStringLiteral("EF80"));
    const QString messordner = bibliothek().messdatenOrdner;
    klicken("btnBestandsdatenbank");
    const QString anlage = ordner.datei("tubestock_docs/57/EF80_#57.rmd");
    EXPECT_TRUE(QFileInfo::exists(anlage)) << qPrintable(log());
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("tubestock_docs/57/EF80_#57_log.txt")));
    EXPECT_TRUE(dbfread().at(57).toObject().value("MEASUREMEN").toBool());
    EXPECT_EQ(pruefung().bestandAbbruch, 0);
    EXPECT_EQ(bibliothek().messdatenOrdner, messordner);
    EXPECT_TRUE(prompter.protokoll.isEmpty() || prompter.protokoll.last().art != QLatin1String("speichern"));

    // The file is there already: the dialog, cancelled. The record says "nein", the log is
    // written under the empty name, and a batch run would stop.
    idSetzen(57);
    frageBeantworten(0);
    klicken("btnBestandsdatenbank");
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("speichern"));
    EXPECT_EQ(pruefung().bestandAbbruch, 1);
    EXPECT_FALSE(dbfread().at(57).toObject().value("MEASUREMEN").toBool());
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("tubestock_docs/57/_log.txt")));

    // Nothing measured to save: the record says "nein", the write itself went through.
    h->NeuLoeschenExecute();
    idSetzen(57);
    frageBeantworten(0);
    klicken("btnBestandsdatenbank");
    EXPECT_EQ(pruefung().bestandAbbruch, 0);
    EXPECT_FALSE(dbfread().at(57).toObject().value("MEASUREMEN").toBool());
}

TEST_F(Bestandsanbindung, F2LaedtDieErsteMessung)
{
    // Record 3 holds two measurements, their remarks tell them apart.
    const QString anlagen = ordner.datei("tubestock_docs/3");
    QDir().mkpath(anlagen);
    auto *bemerkung = h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"));
    for (const char *n : {"a", "b"}) {
        bemerkung->setPlainText(QString::fromLatin1(n));
        const Messdaten m = h->messdatenErfassen();
        ASSERT_TRUE(TagDateiSchreiben(anlagen + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".rmd"),
                                      [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    }
    bemerkung->setPlainText(QStringLiteral("vorher"));
    nummer()->setText(QStringLiteral("9"));

    // Cancelled: nothing changes.
    const QString bisher = log();
    imModalenDialog<TfrmIDSucheInTubestock>([](TfrmIDSucheInTubestock *d) { d->reject(); });
    QTest::keyClick(h, Qt::Key_F2);
    EXPECT_EQ(log(), bisher);
    EXPECT_EQ(nummer()->text(), QStringLiteral("9"));
    EXPECT_EQ(bemerkung->toPlainText(), QStringLiteral("vorher"));
    EXPECT_EQ(haupt().ladeModus, 0);

    // "#3": one of the two is loaded.
    imModalenDialog<TfrmIDSucheInTubestock>([](TfrmIDSucheInTubestock *d) {
        d->memBarcodereader->setPlainText(QStringLiteral("#3"));
        d->memBarcodereaderEnter();
    });
    QTest::keyClick(h, Qt::Key_F2);
    EXPECT_TRUE(log().contains(Meldungstext(686)));
    EXPECT_TRUE(bemerkung->toPlainText() == QLatin1String("a") || bemerkung->toPlainText() == QLatin1String("b"));
    EXPECT_EQ(nummer()->text(), QStringLiteral("3"));
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_TRUE(prompter.protokoll.isEmpty() || prompter.protokoll.last().art != QLatin1String("oeffnen"));

    // A record without attachments: its tube and percentages; a number past the end: the line.
    imModalenDialog<TfrmIDSucheInTubestock>([](TfrmIDSucheInTubestock *d) {
        d->memBarcodereader->setPlainText(QStringLiteral("#4"));
        d->memBarcodereaderEnter();
    });
    h->btnMessdatenTubestockIDClick();
    EXPECT_EQ(zelle(1, 4), QStringLiteral("50"));
    EXPECT_EQ(nummer()->text(), QStringLiteral("4"));
    imModalenDialog<TfrmIDSucheInTubestock>([](TfrmIDSucheInTubestock *d) {
        d->memBarcodereader->setPlainText(QStringLiteral("#99"));
        d->memBarcodereaderEnter();
    });
    h->btnMessdatenTubestockIDClick();
    EXPECT_TRUE(log().contains(Meldungstext(687) + QStringLiteral(" (#99)")));
}

TEST_F(Bestandsanbindung, MessdatenAusDerBestandsliste)
{
    // Record 0 (EF80) holds a measurement; the list chooses it by its "#ID".
    const QString anlagen = ordner.datei("tubestock_docs/0");
    QDir().mkpath(anlagen);
    const QString datei = anlagen + QStringLiteral("/EF80_#0.rmd");
    h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"))->setPlainText(QStringLiteral("gespeichert"));
    const Messdaten m = h->messdatenErfassen();
    ASSERT_TRUE(TagDateiSchreiben(datei, [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"))->clear();
    const auto waehlen = [this](const char *id) {
        imModalenDialog<TfrmTubestock_Liste>([id](TfrmTubestock_Liste *l) {
            QTest::keyClicks(l->memBarcodereader, QString::fromLatin1(id));
            QTest::keyClick(l->memBarcodereader, Qt::Key_Return);
        });
    };
    waehlen("#0");
    prompter.texte.append(datei);
    h->findChild<QPushButton *>(QStringLiteral("btnMessdatenTubestock"))->click();
    const Prompt::SkriptPrompter::Eintrag oeffnen = prompter.protokoll.last();
    EXPECT_EQ(oeffnen.art, QStringLiteral("oeffnen"));
    EXPECT_TRUE(oeffnen.text.contains(QStringLiteral("tubestock_docs/0"))) << qPrintable(oeffnen.text);
    EXPECT_EQ(h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"))->toPlainText(), QStringLiteral("gespeichert"));
    EXPECT_EQ(zelle(1, 4), QString()); // the file's results replace the record's percentages
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_EQ(roehrenDb().tubestock.bestandsmodus, 0);

    // A record without attachments: its tube and percentages, and the message box.
    waehlen("#5");
    h->findChild<QPushButton *>(QStringLiteral("btnMessdatenTubestock"))->click();
    EXPECT_EQ(nummer()->text(), QStringLiteral("5"));
    EXPECT_EQ(zelle(1, 4), QStringLiteral("50"));
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(674));
    EXPECT_EQ(haupt().ladeModus, 0);
}
