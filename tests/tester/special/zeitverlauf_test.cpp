// The time course of the anode current: the plain rules (edits, axis, typical value) and
// the window against the simulated tester, opened from the main window's button: readings,
// the stop sequence, the write-back, the "RUg" and "alternierend" modes, Esc and current
// limiting during a run, the clipboard copies and the print.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/drucklayout.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/drucker.h"
#include "platform/programmtakt.h"
#include "platform/tempordner.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/zeitverlauf.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

using namespace Zeitverlauf;
using TesterSimulation::Befehl;

namespace {

class TestRaster : public StringGrid {
public:
    QList<QStringList> z;
    TestRaster(int spalten, int zeilen) { z = QList<QStringList>(zeilen, QStringList(spalten)); }
    int colCount() const override { return z.isEmpty() ? 0 : z[0].size(); }
    int rowCount() const override { return z.size(); }
    void setColCount(int) override {}
    void setRowCount(int n) override { z.resize(n, QStringList(colCount())); }
    int fixedCols() const override { return 0; }
    int fixedRows() const override { return 1; }
    void setFixedCols(int) override {}
    void setFixedRows(int) override {}
    QString cell(int c, int r) const override { return z[r][c]; }
    void setCell(int c, int r, const QString &t) override { z[r][c] = t; }
};

// The position of each (command, value) in the log in order, from ab on.
::testing::AssertionResult InReihenfolge(const std::vector<Befehl> &log, const std::vector<std::pair<int, int>> &folge,
                                         std::size_t ab = 0)
{
    std::size_t i = ab;
    for (auto [b, w] : folge) {
        while (i < log.size() && !(log[i].befehl == b && log[i].wert == w))
            ++i;
        if (i == log.size())
            return ::testing::AssertionFailure() << "(" << b << ", " << w << ") missing in order";
        ++i;
    }
    return ::testing::AssertionSuccess();
}

class ZeitverlaufAmSimulator : public ProgrammAmSimulator {
protected:
    TfrmZeitverlauf *z = nullptr;
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
        z = qobject_cast<TfrmZeitverlauf *>(FensterVon(QStringLiteral("TfrmZeitverlauf")));
        ASSERT_NE(z, nullptr);
    }
    // Start, and wait (program time) until the run is over.
    void laufen()
    {
        z->btnStart->click();
        for (int i = 0; i < 2000 && z->laeuft(); ++i)
            WartenMs(20);
        ASSERT_FALSE(z->laeuft());
    }
    void vorgaben(int intervall, int anzahl, int modus)
    {
        z->edtIntervall->setText(QString::number(intervall));
        z->edtAnzahlMessungen->setText(QString::number(anzahl));
        z->modusSetzen(modus);
    }
};

} // namespace

TEST(Zeitverlauf, ZahlenAchseUndTypwert)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    struct Fall {
        const char *text;
        int zahl;
    } faelle[] = {{"1", 1}, {"500", 500}, {"", 0}, {"12abc", 12}, {"abc", 0}, {" 5", 0}, {"3,5", 3}, {"99999999999", 2147483647}};
    for (const Fall &f : faelle)
        EXPECT_EQ(GanzzahlAusText(QString::fromLatin1(f.text)), f.zahl) << f.text;
    EXPECT_EQ(AchsenGrenze(255.75), 255);
    EXPECT_DOUBLE_EQ(AchsenMaximum(10.0, 10.0, 255), 11.0);
    EXPECT_DOUBLE_EQ(AchsenMaximum(300.0, 10.0, 255), 255.0);
    EXPECT_DOUBLE_EQ(AchsenMaximum(100.0, 0.0, 255), 5.0);
    EXPECT_DOUBLE_EQ(AchsenMaximum(1.0, 0.0, 3), 5.0);
    EXPECT_EQ(ReglerStellung(255, 11.0), 245);

    TestRaster t(3, 5);
    t.setCell(1, 1, QStringLiteral("9,5"));
    t.setCell(1, 2, QStringLiteral("9,75"));
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 2), 9.75);
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 3), 9.75);  // one row above
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 4), 9.75);  // two rows above, from the third row on
    t.setCell(1, 2, QString());
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 3), 9.5);
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 2), 9.5);
    EXPECT_DOUBLE_EQ(TypWert(t, 2, 2), 0.0);
    EXPECT_DOUBLE_EQ(TypWert(t, 1, 1), 9.5);
    TestRaster leer(3, 2);
    leer.setCell(1, 0, QStringLiteral("Ia [mA]"));
    EXPECT_DOUBLE_EQ(TypWert(leer, 1, 1), 0.0); // the header is never read

    TestRaster e(4, 6);
    EXPECT_DOUBLE_EQ(TypWertZurueckschreiben(e, 1, QStringLiteral("Pentode"), 9.0, 10.0), 90.0);
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("Pentode"));
    EXPECT_EQ(e.cell(1, 2), QStringLiteral("10"));
    EXPECT_EQ(e.cell(1, 3), QStringLiteral("9"));
    EXPECT_EQ(e.cell(1, 4), QStringLiteral("90"));
    TestRaster ohne(4, 6);
    EXPECT_DOUBLE_EQ(TypWertZurueckschreiben(ohne, 2, QStringLiteral("Triode"), 3.0, 0.0), 0.0);
    EXPECT_EQ(ohne.cell(2, 3), QStringLiteral("3"));
    EXPECT_TRUE(ohne.cell(2, 2).isEmpty());
    EXPECT_TRUE(ohne.cell(2, 4).isEmpty());
}

TEST_F(ZeitverlaufAmSimulator, LaufVomHauptfensterMitAbschaltfolgeUndRueckschreiben)
{
    bool gezeigt = false;
    imModalenDialog<TfrmZeitverlauf>([&](TfrmZeitverlauf *f) {
        gezeigt = true;
        EXPECT_EQ(pruefung().zeitverlaufFensterOffen, 1);
        // The left axis at activation: 1.1 x the nominal 10 mA, the track bar to match.
        EXPECT_EQ(f->grenze(), 255);
        EXPECT_DOUBLE_EQ(f->linkeAchseMaximum(), 11.0);
        EXPECT_EQ(f->trkMaximum->value(), 245);
        f->trkMaximum->setValue(200);
        EXPECT_DOUBLE_EQ(f->linkeAchseMaximum(), 56.0);
        vorgaben(1, 5, 0);
        EXPECT_EQ(f->labGesamtzeit->text(), QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(f->untereAchseMaximum(), 5.0);
        f->chkTypWertZurueckschreiben->setChecked(true);
        sim.protokollLeeren();
        laufen();
        // Five readings, then the switch-off sequence.
        EXPECT_EQ(f->naechsteZeile(), 6);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(TextNachDouble(f->grdMesswerte->cell(0, r)), r) << r;
            EXPECT_NEAR(TextNachDouble(f->grdMesswerte->cell(1, r)), 10.0, 1.5) << r;
        }
        EXPECT_EQ(f->serie(1)->count(), 5);
        const QString l = log();
        const int ende = l.indexOf(Meldungstext(1006));
        EXPECT_GE(ende, 0) << qPrintable(l);
        EXPECT_TRUE(l.contains(QStringLiteral("RUg= 0 Ohm")));
        const auto befehle = sim.protokoll();
        std::size_t ab = 0;
        while (ab < befehle.size() && !(befehle[ab] == Befehl{17, 1}))
            ++ab;
        EXPECT_TRUE(InReihenfolge(befehle, {{11, 0}, {14, 0}, {12, 0}, {36, 0}, {24, 0}, {17, 0}, {63, 0}}, ab));
        EXPECT_EQ(befehle.back(), (Befehl{63, 0}));
        // The typical value back into the result grid: kind, nominal current, value, per cent.
        EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
        EXPECT_EQ(zelle(1, 2), QStringLiteral("10"));
        EXPECT_EQ(TextNachDouble(zelle(1, 3)), TextNachDouble(f->grdMesswerte->cell(1, 5)));
        EXPECT_FALSE(zelle(1, 4).isEmpty());
        EXPECT_TRUE(f->btnStart->isEnabled());

        // A "RUg" run keeps column 1 and fills column 2 with the resistor in.
        vorgaben(1, 3, 1);
        sim.protokollLeeren();
        laufen();
        for (int r = 1; r <= 3; ++r) {
            EXPECT_FALSE(f->grdMesswerte->cell(1, r).isEmpty()) << r;
            EXPECT_FALSE(f->grdMesswerte->cell(2, r).isEmpty()) << r;
        }
        EXPECT_FALSE(f->grdMesswerte->cell(1, 5).isEmpty());
        EXPECT_EQ(f->serie(1)->count(), 5);
        EXPECT_EQ(f->serie(2)->count(), 3);
        EXPECT_TRUE(InReihenfolge(sim.protokoll(), {{36, 1}, {36, 0}}));
        EXPECT_TRUE(log().contains(QStringLiteral("RUg=1200 KOhm")));

        // "alternierend" empties the table and switches the resistor every reading.
        vorgaben(1, 4, 2);
        sim.protokollLeeren();
        laufen();
        EXPECT_EQ(f->serie(1)->count(), 2);
        EXPECT_EQ(f->serie(2)->count(), 2);
        EXPECT_FALSE(f->grdMesswerte->cell(1, 1).isEmpty());
        EXPECT_TRUE(f->grdMesswerte->cell(2, 1).isEmpty());
        EXPECT_FALSE(f->grdMesswerte->cell(2, 2).isEmpty());
        EXPECT_TRUE(f->grdMesswerte->cell(1, 5).isEmpty());
        EXPECT_TRUE(InReihenfolge(sim.protokoll(), {{36, 1}, {36, 0}, {36, 1}, {36, 0}}));

        // The copies.
        f->btnTabelleZwischenablage->click();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("time [s]\tIa [mA]")));
        f->btnGrafikZwischenablage->click();
        EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
        f->btnAllesLoeschenClick();
        EXPECT_EQ(f->serie(1)->count(), 0);
        EXPECT_EQ(f->grdMesswerte->rowCount(), 2);
        EXPECT_EQ(f->modus(), 0);
        f->btnZurueck->click();
    });
    h->findChild<QPushButton *>(QStringLiteral("btnTestZeitverlauf"))->click();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(pruefung().zeitverlaufFensterOffen, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(ZeitverlaufAmSimulator, EscUndStrombegrenzungImLauf)
{
    z->show();
    vorgaben(1, 100, 0);
    z->btnStart->click();
    ASSERT_TRUE(z->laeuft());
    // The waits end on the events they wait for; their bounds only guard against a hang.
    for (int i = 0; i < 100000 && z->naechsteZeile() < 3; ++i)
        WartenMs(20);
    ASSERT_GE(z->naechsteZeile(), 3);
    // The ticks of both timers after the key, counted by their events: a loaded machine
    // delays them and lets them catch up in a row, so their program time says nothing.
    // Whichever tick comes first after the key ends the run; no reading is taken after it.
    bool nachEsc = false;
    int takte = 0;
    bool laeuftNachErstemTakt = true;
    const auto zaehlen = [&] {
        if (nachEsc && ++takte == 1)
            laeuftNachErstemTakt = z->laeuft();
    };
    const QMetaObject::Connection c1 =
        QObject::connect(z->findChild<ProgrammTakt *>(QStringLiteral("tmrZeitverlauf")), &ProgrammTakt::timeout, z, zaehlen);
    const QMetaObject::Connection c2 =
        QObject::connect(z->findChild<ProgrammTakt *>(QStringLiteral("tmrStroemeUeberwachen")), &ProgrammTakt::timeout, z, zaehlen);
    const int zeile = z->naechsteZeile();
    h->memMeldungen->clear();
    sim.protokollLeeren();
    nachEsc = true;
    QTest::keyClick(z, Qt::Key_Escape);
    for (int i = 0; i < 100000 && z->laeuft(); ++i)
        WartenMs(20);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    EXPECT_FALSE(z->laeuft());
    EXPECT_GE(takte, 1);
    EXPECT_FALSE(laeuftNachErstemTakt);
    EXPECT_EQ(z->naechsteZeile(), zeile);
    const QString l = log();
    const int bediener = l.indexOf(Meldungstext(126));
    const int abschalten = l.indexOf(Meldungstext(1006));
    EXPECT_GE(bediener, 0) << qPrintable(l);
    EXPECT_GT(abschalten, bediener) << qPrintable(l);
    EXPECT_TRUE(InReihenfolge(sim.protokoll(), {{11, 0}, {14, 0}, {12, 0}, {36, 0}, {24, 0}, {17, 0}, {63, 0}}));

    // Current limiting: the line once, the all-off, no stop sequence of its own.
    z->btnStart->click();
    ASSERT_TRUE(z->laeuft());
    h->memMeldungen->clear();
    sim.protokollLeeren();
    verbindungIntern().abbruchcode = Abbruch::kVersorgung;
    for (int i = 0; i < 100000 && z->laeuft(); ++i)
        WartenMs(20);
    EXPECT_FALSE(z->laeuft());
    const QString zeile1 = QStringLiteral("Test abgebrochen wegen Stromüberschreitung! (z1)");
    EXPECT_EQ(log().count(zeile1), 1) << qPrintable(log());
    EXPECT_FALSE(log().contains(Meldungstext(1006)));
    EXPECT_EQ(sim.protokoll().front(), (Befehl{63, 0}));
    EXPECT_TRUE(z->btnStart->isEnabled());
    z->close();
    EXPECT_EQ(pruefung().zeitverlaufFensterOffen, 0);
}

TEST_F(ZeitverlaufAmSimulator, EscWaehrendDasErsteAllesAusAufSeinEchoWartet)
{
    // The operator's Esc on the main window the moment the start's first all-off is written
    // (its echo still awaited): the run ends at its first check and switches nothing on.
    z->show();
    vorgaben(1, 100, 0);
    Sendeprotokoll gesendet;
    bool gedrueckt = false;
    gesendet.dabei = [&](int befehl, int) {
        if (!gedrueckt && befehl == 63) {
            gedrueckt = true;
            QTest::keyClick(h, Qt::Key_Escape);
        }
    };
    z->btnStart->click();
    gesendet.dabei = {};
    ASSERT_TRUE(gedrueckt);
    EXPECT_FALSE(z->laeuft());
    EXPECT_FALSE(z->tmrZeitverlauf->isActive());
    EXPECT_FALSE(z->tmrStroemeUeberwachen->isActive());
    EXPECT_EQ(z->naechsteZeile(), 1);
    // No supply got a value or its relay: the converters (8 and 12 bit) and the supply
    // relays were only ever sent 0.
    for (const GesendeterBefehl &b : gesendet.befehle()) {
        const bool versorgung = (b.befehl >= 11 && b.befehl <= 20) || (b.befehl >= 51 && b.befehl <= 55);
        EXPECT_FALSE(versorgung && b.wert != 0) << b.befehl << "/" << b.wert;
    }
    ASSERT_FALSE(gesendet.befehle().empty());
    EXPECT_EQ(gesendet.befehle().back().befehl, 63);
    EXPECT_TRUE(z->btnStart->isEnabled());
}

TEST_F(ZeitverlaufAmSimulator, StopWaehrendEinBefehlAufSeinEchoWartet)
{
    // STOP pressed while a command of the running course still waits for its echo: the
    // stop cancels that send, and its whole switch-off reaches the tester, not only the
    // all-off at its end.
    z->show();
    vorgaben(1, 100, 2);
    Sendeprotokoll gesendet;
    bool gedrueckt = false;
    std::size_t ab = 0;
    gesendet.dabei = [&](int befehl, int) {
        if (!gedrueckt && befehl == 36 && z->laeuft() && z->naechsteZeile() >= 2) {
            gedrueckt = true;
            ab = sim.protokoll().size();
            z->btnStop->click();
        }
    };
    z->btnStart->click();
    for (int i = 0; i < 100000 && !gedrueckt; ++i)
        WartenMs(20);
    gesendet.dabei = {};
    ASSERT_TRUE(gedrueckt);
    EXPECT_FALSE(z->laeuft());
    EXPECT_TRUE(InReihenfolge(sim.protokoll(), {{11, 0}, {14, 0}, {12, 0}, {36, 0}, {24, 0}, {17, 0}, {63, 0}}, ab))
        << "from " << ab << " of " << sim.protokoll().size();
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_TRUE(z->btnStart->isEnabled());
}

// The batch hands the window its job's settings; the controls show them (the mode by its
// index, the grid resistor by its caption).
TEST_F(ZeitverlaufAmSimulator, StapelVorgabenUebernehmen)
{
    StapelEinstellungen s;
    s.rbnStapelKennlinieZeitverlaufSystemA = 0;
    s.rbnStapelKennlinieZeitverlaufSystemB = 1;
    s.rbnStapelKennlinieZeitverlaufSystemC = 0;
    s.chkStapelKennlinieZeitverlaufSoftstart = 1;
    s.grpStapelKennlinieZeitverlaufModus = 2;
    s.chkStapelKennlinieZeitverlaufZurueckschreiben = 1;
    s.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("7");
    s.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("33");
    s.chkStapelSoundtestZeitverlauf = 1;
    s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("200 KOhm");
    z->stapelVorgabenUebernehmen(s);
    EXPECT_FALSE(z->rbnSystemA->isChecked());
    EXPECT_TRUE(z->rbnSystemB->isChecked());
    EXPECT_TRUE(z->chkSoftstartHeizung->isChecked());
    EXPECT_EQ(z->modus(), 2);
    EXPECT_TRUE(z->chkTypWertZurueckschreiben->isChecked());
    EXPECT_EQ(z->edtIntervall->text(), QStringLiteral("7"));
    EXPECT_EQ(z->edtAnzahlMessungen->text(), QStringLiteral("33"));
    EXPECT_TRUE(z->chkSoundtest->isChecked());
    EXPECT_EQ(z->btnRug->text(), QStringLiteral("200 KOhm"));
    // A mode outside the three leaves the chosen one.
    s.grpStapelKennlinieZeitverlaufModus = 5;
    s.chkStapelKennlinieZeitverlaufSoftstart = 0;
    z->stapelVorgabenUebernehmen(s);
    EXPECT_EQ(z->modus(), 2);
    EXPECT_FALSE(z->chkSoftstartHeizung->isChecked());
}

TEST_F(ZeitverlaufAmSimulator, IntervallNullLaeuftBisStop)
{
    h->findChild<QLabel *>(QStringLiteral("labBemerkungen"))->setText(QStringLiteral("I:Heizung prüfen"));
    z->show();
    EXPECT_EQ(z->labInfo->text(), QStringLiteral("I:Heizung prüfen"));
    vorgaben(0, 5, 0);
    EXPECT_EQ(z->labGesamtzeit->text(), QStringLiteral("0"));
    z->btnStart->click();
    ASSERT_TRUE(z->laeuft());
    EXPECT_FALSE(z->tmrZeitverlauf->isActive());
    WartenMs(3000);
    EXPECT_TRUE(z->laeuft());
    EXPECT_EQ(z->naechsteZeile(), 1);
    z->btnStop->click();
    EXPECT_FALSE(z->laeuft());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    z->close();
}

TEST_F(ZeitverlaufAmSimulator, DruckenQuerformatAlsPdf)
{
    z->show();
    z->memBemerkungAuswertung->setPlainText(QStringLiteral("Bemerkung zum Verlauf"));
    h->edtID->setText(QStringLiteral("4711"));
    QDir().mkpath(ordner.datei(QStringLiteral("tmp")));
    PrivaterTempOrdnerSetzen(ordner.datei(QStringLiteral("tmp")));
    const QString pdf = ordner.datei(QStringLiteral("zeitverlauf.pdf"));
    druckerKomponente().setzeZiel(Drucker::Ziel::PdfDatei, pdf);
    z->btnDrucken->click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(druckerKomponente().orientation, Drucker::Ausrichtung::Hochformat);
    druckZustandZuruecksetzen();
    z->close();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QProcess t;
    t.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(TestHilfen::kHaengtMs));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    for (const QString &s : {QStringLiteral("EF80"), QStringLiteral("#4711"), QStringLiteral("Bemerkung zum Verlauf"),
                             QStringLiteral("erstellt mit 'Valdrix - professional tube-testing-system'")})
        EXPECT_TRUE(text.contains(s)) << qPrintable(s) << "\n" << qPrintable(text);
    QProcess i;
    i.start(pdfinfo, {pdf});
    ASSERT_TRUE(i.waitForFinished(TestHilfen::kHaengtMs));
    const QString info = QString::fromUtf8(i.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(info);
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << qPrintable(info);
}
