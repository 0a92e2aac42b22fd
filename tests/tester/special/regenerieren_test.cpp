// The regeneration window through the main window's "&regenerieren": the stage table from
// "Regeneri.dbf", the CSV file, what the window overrides and puts back, the supply sliders
// with their current limiting, and the run of the stages against the simulated tester.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/dbase.h"
#include "common/fenstermass.h"
#include "common/regeneriertabelle.h"
#include "common/warten.h"
#include "platform/codepage.h"
#include "platform/netztaste.h"
#include "platform/pfeil.h"
#include "platform/programmtakt.h"

#include <QLabel>
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/regenerierung.h"
#include "tests/tester/special/regenerierhilfen.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <QValueAxis>

using namespace Regenerierung;

namespace {

// One mode of a fixture table: number, name, remark and cells by (column, stage).
struct Modus {
    QString nummer;
    QString name;
    QString bemerkung;
    QList<std::tuple<int, int, QString>> zellen;
};

// Writes "Regeneri.dbf" in the folder with the field list of the shipped table.
void tabelleSchreiben(const QString &ordner, const QList<Modus> &modi)
{
    QFile felder(TestHilfen::quellordner() + QStringLiteral("/data/tabellen/Regeneri.felder.csv"));
    ASSERT_TRUE(felder.open(QIODevice::ReadOnly));
    QVector<DbaseFeldDefinition> def;
    for (const QByteArray &zeile : felder.readAll().split('\n')) {
        if (zeile.trimmed().isEmpty() || zeile.startsWith('#'))
            continue;
        const QList<QByteArray> t = zeile.trimmed().split(';');
        def.push_back({QString::fromLatin1(t[0]), t[1].at(0), t[2].toInt(), t[3].toInt()});
    }
    ASSERT_EQ(def.size(), 223);
    const QString pfad = ordner + QStringLiteral("/Regeneri.dbf");
    QString fehler;
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, def, 0, &fehler)) << fehler.toStdString();
    ASSERT_EQ(dbase_open(pfad), 1);
    for (const Modus &m : modi) {
        DbaseInstanz &t = dbase().inst1;
        t.satz.fill(' ');
        dbase_trText(0, m.nummer);
        dbase_trText(1, m.name);
        dbase_trText(2, m.bemerkung);
        for (const auto &[c, s, text] : m.zellen)
            dbase_trText(feldNummer(c, s), text);
        ASSERT_EQ(dbase_write(t.anzahl), 1);
    }
    dbase_close();
}

// Stage rows as (name, time, Uh %, Ua, Ug1, grid, if Ia>, then, target, max Ig).
QList<std::tuple<int, int, QString>> stufen(const QList<QStringList> &zeilen)
{
    QList<std::tuple<int, int, QString>> z;
    for (int s = 0; s < zeilen.size(); ++s)
        for (int c = 0; c < zeilen[s].size(); ++c)
            if (!zeilen[s][c].isEmpty())
                z.push_back({c + 1, s + 1, zeilen[s][c]});
    return z;
}

// Stage 1 warms the tube above nominal, stage 2 overheats with anode current until Ia passes
// 20 mA ("next step"), stage 3 cools.
const QList<QStringList> kLaufStufen = {
    {"Vorheizen", "3", "100", "", "0", "0", "0", "0", "-", "", "0"},
    {"Überheizen", "600", "130", "", "120", "", "0", "20", "next step", "", "0"},
    {"Abkühlen", "3", "100", "", "0", "5", "G", "0", "-", "", "0"},
};

class Regenerieren : public ProgrammMitRoehre {
protected:
    TfrmRegenerieren *fenster() const
    {
        return qobject_cast<TfrmRegenerieren *>(FensterVon(QStringLiteral("TfrmRegenerieren")));
    }
    // Opens the window through the main window's button and runs aktion once its first
    // activation is done; the window is then closed with " be&enden" unless aktion closed it.
    void imFenster(const std::function<void(TfrmRegenerieren *)> &aktion)
    {
        TfrmRegenerieren *f = fenster();
        ASSERT_NE(f, nullptr);
        auto verbindung = std::make_shared<QMetaObject::Connection>();
        *verbindung = QObject::connect(f, &TfrmRegenerieren::aktiviert, f, [f, aktion, verbindung] {
            QObject::disconnect(*verbindung);
            aktion(f);
            if (f->isVisible())
                f->btnOK->click();
        });
        h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
        QObject::disconnect(*verbindung);
    }
    QString zelle(TfrmRegenerieren *f, int c, int s) const { return f->grdRegenerieren->cell(c, s); }
};

} // namespace

// On a low screen the stage grid and the chart take the screen height beyond the common
// scaling: the grid's fonts by (H - 10) : 768 and then by H : 768, its row height designed
// x H : 768 - 1, the chart's fonts (which the common scaling does not reach) by H : 768.
TEST_F(Regenerieren, NiedrigerBildschirmSkaliertRasterUndDiagramm)
{
    BildschirmHoeheFestlegen(1024, 0);
    TfrmRegenerieren gross;
    BildschirmHoeheFestlegen(600, 0);
    TfrmRegenerieren klein;
    BildschirmHoeheFestlegen(1024, 0);
    auto punkte = [](const QFont &f) { return double(f.pointSize() > 0 ? f.pointSize() : f.pixelSize()); };
    EXPECT_NEAR(punkte(klein.grdRegenerieren->font()), punkte(gross.grdRegenerieren->font()) * 590 / 768 * 600 / 768, 1.5);
    EXPECT_EQ(klein.grdRegenerieren->verticalHeader()->defaultSectionSize(),
              gross.grdRegenerieren->verticalHeader()->defaultSectionSize() * 600 / 768 - 1);
    QChart *k = klein.chtAnodenstrom->chart(), *g = gross.chtAnodenstrom->chart();
    ASSERT_EQ(k->axes().size(), g->axes().size());
    ASSERT_FALSE(k->axes().isEmpty());
    for (qsizetype i = 0; i < k->axes().size(); ++i)
        EXPECT_NEAR(punkte(k->axes()[i]->labelsFont()), punkte(g->axes()[i]->labelsFont()) * 600 / 768, 1.0);
    EXPECT_NEAR(punkte(k->titleFont()), punkte(g->titleFont()) * 600 / 768, 1.0);
    EXPECT_LT(punkte(k->titleFont()), punkte(g->titleFont()));
}

TEST_F(Regenerieren, GeliefertenModusZelleFuerZelleWieDbfread)
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread is needed";
    testmodus();
    laden(QStringLiteral("EF80"));
    GewaehlterRegeneriermodus() = QStringLiteral("2");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral(R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', raw=True)
for r in t:
    v = list(r.values())
    if int(v[0].decode().strip() or 0) == 2:
        print(json.dumps([x.decode('cp1252').strip() for x in v]))
)"),
              ordner.datei(QStringLiteral("Regeneri.dbf"))});
    ASSERT_TRUE(py.waitForFinished(TestHilfen::kHaengtMs));
    const QJsonArray felder = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(felder.size(), 223);
    imFenster([&](TfrmRegenerieren *f) {
        EXPECT_EQ(f->memRegeneri_Bemerkung->toPlainText(), felder[2].toString());
        for (int c = 1; c <= 11; ++c)
            for (int s = 1; s <= 20; ++s) {
                QString erwartet = felder[feldNummer(c, s)].toString();
                if (c == kUhVolt)
                    erwartet = ZahlAllgemein(6.3 * TextNachDouble(felder[feldNummer(kUhProzent, s)].toString()) * 0.01);
                if (erwartet.isEmpty() && (c == kZeit || c == kUhProzent))
                    erwartet = QStringLiteral("0");
                if (erwartet.isEmpty() && c == kGitter)
                    erwartet = QStringLiteral("K");
                EXPECT_EQ(zelle(f, c, s), erwartet) << c << "," << s;
            }
        // Empty stages: "0" and "K", the voltages carried over stay empty.
        EXPECT_EQ(zelle(f, kZeit, 20), QStringLiteral("0"));
        EXPECT_EQ(zelle(f, kUhVolt, 20), QStringLiteral("0"));
        EXPECT_EQ(zelle(f, kGitter, 20), QStringLiteral("K"));
        EXPECT_EQ(zelle(f, kUa, 20), QString());
        EXPECT_EQ(f->grdRegenerieren->cell(0, 0), QStringLiteral("Stufe"));
        EXPECT_EQ(f->windowTitle().endsWith(QStringLiteral(" - regenerieren")), true);
    });
}

// The sample tubes name their regeneration mode, so regeneration can be tried in test mode
// on a fresh program folder: the window opens with the mode's stages.
TEST_F(Regenerieren, BeispielroehrenHabenIhrenModus)
{
    testmodus();
    const struct {
        const char *roehre, *modus, *bemerkung;
    } faelle[] = {{"EF80", "1", "Leichte Regenerierung bei etwas Überheizung"},
                  {"EL84", "2", "Kräftige Regenerierung, nur bei schwacher Emission"},
                  {"ECC83", "3", "Ströme zwischen Gitter und Kathode"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.roehre);
        laden(QString::fromLatin1(f.roehre));
        EXPECT_EQ(GewaehlterRegeneriermodus(), QLatin1String(f.modus));
        bool geoeffnet = false;
        imFenster([&](TfrmRegenerieren *w) {
            geoeffnet = w->isVisible();
            EXPECT_EQ(w->memRegeneri_Bemerkung->toPlainText(), QString::fromUtf8(f.bemerkung));
            EXPECT_EQ(zelle(w, 1, 1), QStringLiteral("Vorheizen"));
        });
        EXPECT_TRUE(geoeffnet);
        EXPECT_TRUE(prompter.meldungen().filter(QStringLiteral("Regeneriermodus nicht vorhanden")).isEmpty())
            << prompter.meldungen().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Regenerieren, ModusNummernMitLueckenUndWasDasFensterZurueckgibt)
{
    testmodus();
    tabelleSchreiben(ordner.pfad(), {{"1", "eins", "", stufen({{"a", "60", "80"}})},
                                     {"2", "zwei", "", stufen({{"b", "60", "100"}})},
                                     {"5", "fünf", "Bemerkung fünf", stufen({{"c", "60", "80"}, {"d", "60"}, {"e", "60"}})}});
    h->roehrenLogik().AuswahllistenFuellen();
    laden(QStringLiteral("EF80"));
    GewaehlterRegeneriermodus() = QStringLiteral("5");
    GeraeteEinstellungen &g = geraet();
    g.aErhoehungAb = 280.0;
    const double kurzschluss = g.kurzschluss600;
    ASSERT_EQ(kurzschluss, 180.0);
    h->rbnStromregelung->setChecked(true);
    imFenster([&](TfrmRegenerieren *f) {
        EXPECT_EQ(f->edtValdrix_Regenerier->currentText(), QStringLiteral("5   fünf"));
        EXPECT_EQ(f->memRegeneri_Bemerkung->toPlainText(), QStringLiteral("Bemerkung fünf"));
        // "Uh [%]" 80 on 6.3 V.
        EXPECT_EQ(zelle(f, kUhVolt, 1), QStringLiteral("5,04"));
        EXPECT_EQ(g.kurzschluss600, 1000.0);
        EXPECT_EQ(g.aErhoehungAb, 9999.0);
        EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
        EXPECT_FALSE(h->rbnStromregelung->isChecked());
        // A message box (the export) activates the window again: nothing is saved twice.
        f->btnSaveCsv->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompter.meldungen().last().startsWith(Meldungstext(663)));
        // Choosing mode 2 by its item.
        f->edtValdrix_Regenerier->setCurrentIndex(2);
        EXPECT_EQ(GewaehlterRegeneriermodus(), QStringLiteral("2"));
        EXPECT_EQ(zelle(f, kBezeichnung, 1), QStringLiteral("b"));
    });
    EXPECT_EQ(g.kurzschluss600, kurzschluss);
    EXPECT_EQ(g.aErhoehungAb, 280.0);
    EXPECT_EQ(ueberwachung().stromUeberwachung, 1);
    EXPECT_TRUE(h->rbnStromregelung->isChecked());
    EXPECT_NEAR(roehre().uh, 6.3, 1e-9);
    EXPECT_EQ(regenerierung().regenerierenAktiv, 0);

    // A mode no record holds: 368 and the window closes.
    GewaehlterRegeneriermodus() = QStringLiteral("3");
    h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
    ASSERT_FALSE(prompter.meldungen().isEmpty());
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(368));
    EXPECT_FALSE(fenster()->isVisible());
    EXPECT_EQ(g.kurzschluss600, kurzschluss);
    EXPECT_EQ(g.aErhoehungAb, 280.0);
}

TEST_F(Regenerieren, CsvExportUndImport)
{
    testmodus();
    tabelleSchreiben(ordner.pfad(), {{"1", "eins", "", stufen({{"a,b", "60", "80", "", "250", "", "G", "20", "Ua-"}})}});
    h->roehrenLogik().AuswahllistenFuellen();
    laden(QStringLiteral("EF80"));
    GewaehlterRegeneriermodus() = QStringLiteral("1");
    const QString pfad = ordner.datei(QStringLiteral("Regeneriertabelle.csv"));
    imFenster([&](TfrmRegenerieren *f) {
        // No file: nothing happens.
        f->Button1->click();
        EXPECT_TRUE(prompter.meldungen().isEmpty());
        f->btnSaveCsv->click();
        ASSERT_FALSE(prompter.meldungen().isEmpty());
        EXPECT_TRUE(prompter.meldungen().last().startsWith(Meldungstext(663) + QStringLiteral(" ")));
        EXPECT_TRUE(prompter.meldungen().last().endsWith(QStringLiteral("Regeneriertabelle.csv")));
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QByteArray bytes = datei.readAll();
        datei.close();
        EXPECT_TRUE(bytes.startsWith("Stufe,Bezeichnung Stufe,Zeit [s],Uh [%],Uh [V],\"Ua,Ug2 [V]\",Ug1 [V],"));
        EXPECT_EQ(bytes.count("\r\n"), 21);
        EXPECT_TRUE(bytes.contains("1,\"a,b\",60,80,\"5,04\",250,,G,20,Ua-,,\r\n")) << bytes.toStdString();

        QList<QStringList> vorher;
        for (int r = 0; r < 21; ++r) {
            QStringList z;
            for (int c = 0; c < 12; ++c)
                z << f->grdRegenerieren->cell(c, r);
            vorher << z;
        }
        f->grdRegenerieren->setCell(kBezeichnung, 1, QStringLiteral("geändert"));
        f->grdRegenerieren->setCell(kWennIa, 3, QStringLiteral("77"));
        f->Button1->click();
        for (int r = 0; r < 21; ++r)
            for (int c = 0; c < 12; ++c)
                EXPECT_EQ(f->grdRegenerieren->cell(c, r), vorher[r][c]) << r << "," << c;

        // A damaged file: a clear message, the grid as it was.
        f->grdRegenerieren->setCell(kBezeichnung, 1, QStringLiteral("bleibt"));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Append));
        datei.write("1,\"offen\r\n");
        datei.close();
        const qsizetype bisher = prompter.meldungen().size();
        f->Button1->click();
        ASSERT_EQ(prompter.meldungen().size(), bisher + 1);
        EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("Anführungszeichen")));
        EXPECT_EQ(f->grdRegenerieren->cell(kBezeichnung, 1), QStringLiteral("bleibt"));
    });
}

TEST_F(Regenerieren, SchiebereglerUndStrombegrenzung)
{
    testmodus();
    tabelleSchreiben(ordner.pfad(), {{"1", "eins", "", stufen({{"a", "60", "100", "", "250", "", "K", "5", "Ua-"},
                                                              {"b", "60", "100", "", "250", "", "K", "5", "Uh-"}})}});
    h->roehrenLogik().AuswahllistenFuellen();
    laden(QStringLiteral("EF80"));
    GewaehlterRegeneriermodus() = QStringLiteral("1");
    imFenster([&](TfrmRegenerieren *f) {
        EXPECT_EQ(f->rbnHhi->text(), QStringLiteral("127,5 V"));
        EXPECT_EQ(f->rbnHlo->text(), QStringLiteral("12,75 V"));
        EXPECT_EQ(f->rbnAhi->text(), QStringLiteral("306 V"));
        // Heater, 8-bit card, low range: slider 100 gives 5 V in the tube data.
        f->potH->setValue(100);
        EXPECT_EQ(f->edtmanH->text(), QStringLiteral("5"));
        EXPECT_NEAR(roehre().uh, 5.0, 1e-9);
        EXPECT_FALSE(f->btnHeizspannungNachregeln->isChecked());
        EXPECT_EQ(regenerierung().heizungSenden, 1);
        // Stage voltages to slider positions.
        RegenerierZustand &z = regenerierung();
        z.stufeUa = 250;
        z.stufeUh = 6.3;
        z.stufeUg1 = 0;
        f->PotisAnSpannungenAnpassenExecute();
        EXPECT_EQ(f->potA->value(), 208);
        EXPECT_TRUE(f->rbnHlo->isChecked());
        EXPECT_EQ(f->potH->value(), 126);
        // The keys: A raises the anode, Y lowers it; "+" stops at 255.
        QTest::keyClick(f, Qt::Key_A);
        EXPECT_EQ(f->potA->value(), 209);
        QTest::keyClick(f->btnStart, Qt::Key_Y);
        EXPECT_EQ(f->potA->value(), 208);
        f->potA->setValue(255);
        z.anodeSenden = 0;
        f->btnAAuf->click();
        EXPECT_EQ(f->potA->value(), 255);
        EXPECT_EQ(z.anodeSenden, 0);

        // "Ua-" above the limit: 3 steps per tick.
        f->potA->setValue(208);
        z.regenerierstufe = 1;
        z.stufeUaGesetzt = 1;
        z.maxRegenerierstromA = 5;
        verbindung().ia = 9;
        f->tmrStrombegrenzungTimer();
        EXPECT_EQ(f->potA->value(), 205);
        verbindung().ia = 4;
        f->tmrStrombegrenzungTimer();
        EXPECT_EQ(f->potA->value(), 205);
        // "Uh-": 0.5 V down, then 25 ticks wait; "H nachr." off.
        z.regenerierstufe = 2;
        f->potH->setValue(126); // 6.3 V
        f->btnHeizspannungNachregeln->click();
        EXPECT_TRUE(f->btnHeizspannungNachregeln->isChecked());
        verbindung().ia = 9;
        f->tmrStrombegrenzungTimer();
        EXPECT_NEAR(roehre().uh, 116 * 12.75 / 255.0, 1e-9); // 5.8 V truncated to the slider
        EXPECT_FALSE(f->btnHeizspannungNachregeln->isChecked());
        int ticks = 0;
        const int vorher = f->potH->value();
        while (f->potH->value() == vorher && ticks < 100) {
            f->tmrStrombegrenzungTimer();
            ++ticks;
        }
        EXPECT_EQ(ticks, 25);
        z.regenerierstufe = 0;
    });
}

TEST_F(Regenerieren, PlusDreissigSekundenVerschiebenDieMarken)
{
    testmodus(50.0);
    tabelleSchreiben(ordner.pfad(), {{"1", "eins", "", stufen({{"a", "60", "0"}, {"b", "60", "0"}, {"c", "60", "0"}})}});
    h->roehrenLogik().AuswahllistenFuellen();
    laden(QStringLiteral("EF80"));
    GewaehlterRegeneriermodus() = QStringLiteral("1");
    // The distinct marks (stages past the table's end repeat the last one).
    const auto marken = [](TfrmRegenerieren *f) {
        QList<int> m = f->stufenmarken();
        m.erase(std::unique(m.begin(), m.end()), m.end());
        return m;
    };
    bool geklickt = false;
    imFenster([&](TfrmRegenerieren *f) {
        QObject::connect(f, &TfrmRegenerieren::stufeBegonnen, f, [&, f](int s) {
            if (s != 2)
                return;
            // Stage 2 begins at the second the run has counted (60, or just after it).
            const int b = regenerierung().stufenbeginn[2];
            EXPECT_GE(b, 60);
            EXPECT_LE(b, 62);
            EXPECT_EQ(marken(f), (QList<int>{b, b + 60, b + 120}));
            const double achse = f->achseZeit->max();
            f->btnStufeNochmal->click();
            EXPECT_EQ(marken(f), (QList<int>{b, b + 90, b + 150}));
            EXPECT_EQ(f->achseZeit->max(), achse + 30);
            EXPECT_EQ(f->grdRegenerieren->cell(kZeit, 2), QStringLiteral("90"));
            geklickt = true;
            f->btnStop->click();
        });
        f->btnStart->click();
    });
    EXPECT_TRUE(geklickt);
}

// Against the simulated tester.
class RegenerierenAmSimulator : public ProgrammAmSimulator {
protected:
    TfrmRegenerieren *fenster() const
    {
        return qobject_cast<TfrmRegenerieren *>(FensterVon(QStringLiteral("TfrmRegenerieren")));
    }
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        QList<QStringList> stopStufen = kLaufStufen;
        stopStufen[1][8] = QStringLiteral("stop");
        // Stage 1 lowers the anode while Ia is above 5 mA.
        const QList<QStringList> begrenzt = {{"Begrenzen", "600", "100", "", "200", "0", "0", "5", "Ua-", "", "0"}};
        // The grid voltage of stage 1 carried through every later stage.
        const QList<QStringList> getragen = {{"Gitter", "2", "100", "", "0", "5", "G", "0", "-", "", "0"},
                                             {"weiter", "2", "100", "", "", "", "G", "0", "-", "", "0"}};
        tabelleSchreiben(ordner.pfad(), {{"4", "Prüfmodus", "", stufen(kLaufStufen)},
                                         {"6", "Stopmodus", "", stufen(stopStufen)},
                                         {"7", "Begrenzung", "", stufen(begrenzt)},
                                         {"8", "Getragen", "", stufen(getragen)}});
        h->roehrenLogik().AuswahllistenFuellen();
        einsetzen(QStringLiteral("EF80"));
        GewaehlterRegeneriermodus() = QStringLiteral("4");
        // A worn cathode that the overheating revives within a few seconds.
        TesterSimulation::Roehrenfehler fehler;
        fehler.emissionProzent = 40;
        fehler.erholungProSekunde = 0.5;
        sim.fehlerSetzen(fehler);
    }
    // Opens the window, starts the run and calls waehrend at the beginning of each stage.
    void lauf(const std::function<void(TfrmRegenerieren *, int)> &waehrend)
    {
        TfrmRegenerieren *f = fenster();
        ASSERT_NE(f, nullptr);
        auto v = std::make_shared<QMetaObject::Connection>();
        *v = QObject::connect(f, &TfrmRegenerieren::aktiviert, f, [f, v, waehrend] {
            QObject::disconnect(*v);
            QObject::connect(f, &TfrmRegenerieren::stufeBegonnen, f, [f, waehrend](int s) { waehrend(f, s); });
            f->btnStart->click();
            QObject::disconnect(f, &TfrmRegenerieren::stufeBegonnen, nullptr, nullptr);
            f->btnOK->click();
        });
        h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
    }
    int wiederholungen = 0;
    void protokollNeu()
    {
        sim.protokollLeeren();
        wiederholungen = verbindung().wiederholungenGesamt;
    }
    std::vector<std::pair<int, int>> befehle() const
    {
        std::vector<std::pair<int, int>> b;
        for (const TesterSimulation::Befehl &x : sim.protokoll())
            b.push_back({x.befehl, x.wert});
        return OhneWiederholungen(b, verbindung().wiederholungenGesamt - wiederholungen);
    }
    // Supply and relay commands (everything but 63 and the fan).
    static bool versorgung(const std::pair<int, int> &b) { return b.first != 63 && b.first != 45; }
};

TEST_F(RegenerierenAmSimulator, StufenBisBeendetMitBedingungUndAllesAus)
{
    const double uh = roehre().uh, ua = roehre().ua;
    protokollNeu();
    h->memMeldungen->clear();
    int stufe2Beginn = -1, stufe3Beginn = -1;
    lauf([&](TfrmRegenerieren *, int s) {
        if (s == 2)
            stufe2Beginn = regenerierung().gesamtzeit;
        if (s == 3)
            stufe3Beginn = regenerierung().gesamtzeit;
    });
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("Regenerierstufe 1")));
    EXPECT_TRUE(l.contains(QStringLiteral("Regenerierstufe 2")));
    EXPECT_TRUE(l.contains(Meldungstext(378)));
    EXPECT_TRUE(l.contains(Meldungstext(383)));
    EXPECT_TRUE(l.contains(Meldungstext(373)) || fenster()->labMeldung->text() == Meldungstext(373));
    EXPECT_FALSE(l.contains(Meldungstext(367)));
    ASSERT_GE(stufe3Beginn, 0);
    // Stage 2 ended once Ia passed 20 mA, long before its 600 s.
    EXPECT_LT(stufe3Beginn - stufe2Beginn, 600);
    EXPECT_EQ(fenster()->labMeldung->text(), Meldungstext(373));
    RegenerierBefehlePruefen(befehle(), *h->grdRoehrenDaten);
    EXPECT_NEAR(roehre().uh, uh, 1e-9);
    EXPECT_NEAR(roehre().ua, ua, 1e-9);
}

TEST_F(RegenerierenAmSimulator, EscStopLeertasteUndStopBedingung)
{
    struct Fall {
        const char *name;
        std::function<void(TfrmRegenerieren *)> beenden;
        // The line that names the reason in the main log (0: none; the over-current line
        // 367 only for an over-current).
        int grund;
        const char *modus = "4";
    };
    const QList<Fall> faelle = {
        {"Esc", [](TfrmRegenerieren *f) { QTest::keyClick(f->grdRegenerieren, Qt::Key_Escape); }, 126},
        {"Stop", [](TfrmRegenerieren *f) { f->btnStop->click(); }, 0},
        {"Leertaste", [](TfrmRegenerieren *f) { QTest::keyClick(f, Qt::Key_Space); }, 0},
        // Stage 2 stops the run itself once Ia passes 20 mA.
        {"stop", [](TfrmRegenerieren *) {}, 0, "6"},
        {"restart", [this](TfrmRegenerieren *) { sim.neustart(); }, 714},
        {"over-current", [this](TfrmRegenerieren *) { sim.statuscode(5); }, 367},
    };
    for (const Fall &fall : faelle) {
        GewaehlterRegeneriermodus() = QString::fromLatin1(fall.modus);
        protokollNeu();
        h->memMeldungen->clear();
        lauf([&](TfrmRegenerieren *f, int s) {
            if (s == 2) {
                const int stufe = regenerierung().regenerierstufe;
                fall.beenden(f);
                EXPECT_EQ(stufe, 2);
            }
        });
        const QString l = log();
        EXPECT_FALSE(l.contains(QStringLiteral("Regenerierstufe 3"))) << fall.name;
        EXPECT_EQ(l.contains(Meldungstext(367)), fall.grund == 367) << fall.name << ": " << l.toStdString();
        if (fall.grund != 0) {
            EXPECT_TRUE(l.contains(Meldungstext(fall.grund))) << fall.name;
            EXPECT_EQ(logFarbe(Meldungstext(fall.grund)), QColor(Qt::red)) << fall.name;
            // The reason once, however the link's wait and the window's check share it.
            EXPECT_EQ(l.count(Meldungstext(fall.grund)), 1) << fall.name << ": " << l.toStdString();
        }
        const auto b = befehle();
        auto letzteNull = std::find_if(b.rbegin(), b.rend(), [](const auto &x) { return x.first == 63; });
        ASSERT_NE(letzteNull, b.rend()) << fall.name;
        EXPECT_TRUE(std::none_of(b.rbegin(), letzteNull, versorgung)) << fall.name;
        verbindung().abbruchcode = 0;
    }
}

TEST_F(RegenerierenAmSimulator, UaMinusSenktDieAnodeHoechstensDreiSchritteJeTakt)
{
    GewaehlterRegeneriermodus() = QStringLiteral("7");
    h->memMeldungen->clear();
    // What the program sent, each command with the count of limiting ticks done by then.
    Sendeprotokoll gesendet;
    ASSERT_NE(fenster(), nullptr);
    QObject zaehler; // ends the counting with the test
    QObject::connect(fenster()->tmrStrombegrenzung, &ProgrammTakt::timeout, &zaehler, [&gesendet] { ++gesendet.takte; });
    // The anode values as sent so far, and how often they fell from the highest on.
    const auto anodeWerte = [&gesendet] {
        std::vector<GesendeterBefehl> a;
        for (const GesendeterBefehl &x : gesendet.befehle())
            if (x.befehl == 12 && x.wert > 0)
                a.push_back(x);
        return a;
    };
    const auto gefallenBisher = [&anodeWerte] {
        const auto a = anodeWerte();
        const auto h = std::max_element(a.begin(), a.end(), [](const auto &x, const auto &y) { return x.wert < y.wert; });
        int n = 0;
        for (auto it = h; it != a.end() && it + 1 != a.end(); ++it)
            n += it->wert > (it + 1)->wert;
        return n;
    };
    lauf([&](TfrmRegenerieren *f, int s) {
        if (s != 1)
            return;
        // The stage runs until the limiting has lowered the anode a few times, bounded by
        // its ticks (a loaded machine gives fewer of them per second, and the simulated
        // cathode recovers in its own real time), then Stop.
        const long bis = gesendet.takte + 400;
        while (gefallenBisher() < 3 && gesendet.takte < bis && f->tmrStrombegrenzung->isActive())
            WartenMs(10);
        f->btnStop->click();
    });
    // The anode values as sent: from the highest on they fall, by at most 3 steps per
    // limiting tick. A sending tick takes the slider's value before the range and relay
    // commands that go ahead of it, but after the previous anode value went out: the
    // ticks that may have moved the slider between two values lie between the sends of
    // the value before the first and of the second. The rule per tick is tested above.
    std::vector<GesendeterBefehl> anode;
    for (const GesendeterBefehl &x : gesendet.befehle())
        if (x.befehl == 12 && x.wert > 0)
            anode.push_back(x);
    ASSERT_GE(anode.size(), 3u) << "the limiting never acted";
    const auto vorherTakte = [&](std::size_t i) { return i == 0 ? 0L : anode[i - 1].takte; };
    const auto hoechster = static_cast<std::size_t>(
        std::max_element(anode.begin(), anode.end(), [](const auto &x, const auto &y) { return x.wert < y.wert; }) - anode.begin());
    int gefallen = 0;
    for (std::size_t i = hoechster; i + 1 < anode.size(); ++i) {
        EXPECT_LE(anode[i + 1].wert, anode[i].wert) << i;
        EXPECT_LE(anode[i].wert - anode[i + 1].wert, 3 * (anode[i + 1].takte - vorherTakte(i))) << i;
        gefallen += anode[i].wert > anode[i + 1].wert;
    }
    EXPECT_LE(anode[hoechster].wert - anode.back().wert, 3 * (anode.back().takte - vorherTakte(hoechster)));
    EXPECT_GT(gefallen, 2);
    EXPECT_LT(anode.back().wert, anode[hoechster].wert);
}

// A slider value that waits for the sending timer reaches the tester, also when the window
// is activated again during the run (the user switched windows) or when the timer fires
// while another command still waits for its echo.
TEST_F(RegenerierenAmSimulator, WartenderSchieberwertGehtNichtVerloren)
{
    struct Fall {
        const char *name;
        std::function<void(TfrmRegenerieren *)> zwischenfall;
    };
    const std::vector<Fall> faelle = {
        {"activation",
         [](TfrmRegenerieren *f) {
             QEvent aktivierung(QEvent::WindowActivate);
             QCoreApplication::sendEvent(f, &aktivierung);
             QCoreApplication::processEvents();
         }},
        {"link busy",
         [](TfrmRegenerieren *f) {
             verbindung().sperre = true;
             f->tmrSendenTimer();
             verbindung().sperre = false;
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        GewaehlterRegeneriermodus() = QStringLiteral("8");
        int gesendet = -1;
        int gewollt = -1;
        TfrmRegenerieren *f = fenster();
        auto v = std::make_shared<QMetaObject::Connection>();
        *v = QObject::connect(f, &TfrmRegenerieren::aktiviert, f, [&, f, v] {
            QObject::disconnect(*v);
            QObject::connect(f, &TfrmRegenerieren::stufeBegonnen, f, [&, f](int s) {
                if (s != 1)
                    return;
                f->tmrSenden->stop();
                gewollt = f->potG2->value() + 20;
                f->potG2->setValue(gewollt);
                fall.zwischenfall(f);
                f->tmrSenden->start();
                QDeadlineTimer frist(TestHilfen::kHaengtMs);
                while (!frist.hasExpired() && sim.modell().dac8[3] != gewollt)
                    WartenMs(100);
                gesendet = static_cast<int>(sim.modell().dac8[3]);
                f->btnStop->click();
            });
            f->btnStart->click();
            QObject::disconnect(f, &TfrmRegenerieren::stufeBegonnen, nullptr, nullptr);
            f->btnOK->click();
        });
        h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
        ASSERT_GT(gewollt, 0);
        EXPECT_EQ(gesendet, gewollt);
    }
}

// A second run in the same window whose stage 1 asks for the grid voltage the first run
// ended with: its slider stands there already (it has no range choice that zeroes it), but
// the start's all-off left the tester at 0, so the value goes out again.
TEST_F(RegenerierenAmSimulator, ZweiterLaufSendetAuchUnveraenderteSchieber)
{
    GewaehlterRegeneriermodus() = QStringLiteral("8");
    QList<int> gitterInStufe1;
    TfrmRegenerieren *f = fenster();
    auto v = std::make_shared<QMetaObject::Connection>();
    *v = QObject::connect(f, &TfrmRegenerieren::aktiviert, f, [&, f, v] {
        QObject::disconnect(*v);
        QObject::connect(f, &TfrmRegenerieren::stufeBegonnen, f, [&](int s) {
            if (s != 1)
                return;
            // The sending timer puts the stage's values on the tester soon; on a loaded machine
            // the link takes its real time, so the wait is bounded in real time, not by the
            // fast program clock.
            QDeadlineTimer frist(TestHilfen::kHaengtMs);
            while (!frist.hasExpired() && sim.modell().dac8[3] == 0)
                WartenMs(100);
            gitterInStufe1 << static_cast<int>(sim.modell().dac8[3]);
        });
        f->btnStart->click();
        f->btnStart->click();
        QObject::disconnect(f, &TfrmRegenerieren::stufeBegonnen, nullptr, nullptr);
        f->btnOK->click();
    });
    h->findChild<QPushButton *>(QStringLiteral("btnRegenerieren"))->click();
    ASSERT_EQ(gitterInStufe1.size(), 2);
    for (int g : gitterInStufe1)
        EXPECT_NEAR(g, 5.0 * 255.0 / 306.0, 1.5);
}
