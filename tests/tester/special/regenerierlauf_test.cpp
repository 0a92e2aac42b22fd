// The regeneration's run without its window: a stage table in memory, the run's signals
// recorded, against the simulated tester.
#include "tests/tester/pruefverfahren/programm.h"

#include "platform/stringgrid.h"
#include "tester/core/laufabbruch.h"
#include "tester/special/regenerierlauf.h"
#include "tester/special/regenerierung.h"
#include "tests/tester/special/regenerierhilfen.h"

using namespace Regenerierung;

namespace {

class RegenerierLaufOhneFenster : public ProgrammAmSimulator {
protected:
    MemoryGrid tabelle{kSpalten, kStufen + 1, 1, 1};
    int wiederholungen = 0;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        // The tube's data as the run reads them (its systems, whether it has a G1).
        h->GridToGlobalExecute();
        h->RoehrenDatenPruefenExecute();
        // A worn cathode that the overheating revives within a few seconds.
        TesterSimulation::Roehrenfehler fehler;
        fehler.emissionProzent = 40;
        fehler.erholungProSekunde = 0.5;
        sim.fehlerSetzen(fehler);
        // Stage 1 warms, stage 2 overheats with anode current until Ia passes 20 mA
        // ("next step"; its "-" carries the grid voltage on), stage 3 cools with the grid
        // on the G2 card. Columns: name, time, Uh %, Uh V, Ua, Ug1, grid, if Ia>, then,
        // target, max Ig.
        const QList<QStringList> stufen = {
            {"Vorheizen", "3", "100", "", "0", "0", "0", "0", "-", "", "0"},
            {"Überheizen", "600", "130", "", "120", "-", "0", "20", "next step", "", "0"},
            {"Abkühlen", "3", "100", "", "0", "5", "G", "0", "-", "", "0"},
        };
        for (int s = 0; s < stufen.size(); ++s)
            for (int c = 0; c < stufen[s].size(); ++c)
                tabelle.setCell(c + 1, s + 1, stufen[s][c]);
        zellenBerechnen(tabelle, roehre().uh);
        sim.protokollLeeren();
        wiederholungen = verbindung().wiederholungenGesamt;
        h->memMeldungen->clear();
    }
    std::vector<std::pair<int, int>> befehle() const
    {
        std::vector<std::pair<int, int>> b;
        for (const TesterSimulation::Befehl &x : sim.protokoll())
            b.push_back({x.befehl, x.wert});
        return OhneWiederholungen(b, verbindung().wiederholungenGesamt - wiederholungen);
    }
};

} // namespace

// The stages come from the table and the run shows itself only through its signals: the
// status texts in their order, each stage once, the log lines, the socket wiring first and
// everything off at the end; the regeneration window never opens.
TEST_F(RegenerierLaufOhneFenster, StufenAusDerTabelleMitSignalenUndAllesAus)
{
    const double uh = roehre().uh, ua = roehre().ua;
    RegenerierLauf lauf(tabelle);
    QStringList status;
    QList<int> begonnen;
    int stufe2Beginn = -1, stufe3Beginn = -1, punkte = 0;
    QObject::connect(&lauf, &RegenerierLauf::meldung, [&](const QString &t) { status << t; });
    QObject::connect(&lauf, &RegenerierLauf::chartPunkt, [&](double, double) { ++punkte; });
    QObject::connect(&lauf, &RegenerierLauf::stufeBegonnen, [&](int s) {
        begonnen << s;
        if (s == 2)
            stufe2Beginn = regenerierung().gesamtzeit;
        if (s == 3)
            stufe3Beginn = regenerierung().gesamtzeit;
    });
    lauf.starten();

    EXPECT_FALSE(lauf.laeuft());
    // Stages 4 to 20 have no time: each passes at once.
    QList<int> alle;
    QStringList erwartet = {Meldungstext(369), Meldungstext(370), Meldungstext(371)};
    for (int s = 1; s <= kStufen; ++s) {
        alle << s;
        erwartet << Meldungstext(372) + QString::number(s);
    }
    erwartet << Meldungstext(373);
    EXPECT_EQ(begonnen, alle);
    EXPECT_EQ(status, erwartet);
    ASSERT_GE(stufe3Beginn, 0);
    // Stage 2 ended once Ia passed 20 mA, long before its 600 s.
    EXPECT_LT(stufe3Beginn - stufe2Beginn, 600);
    EXPECT_GT(punkte, 0);
    // The "-" of stage 2 was cleared in the table.
    EXPECT_EQ(tabelle.cell(kUg1, 2), QString());
    const QString l = log();
    const qsizetype s1 = l.indexOf(Meldungstext(381) + QStringLiteral("1"));
    const qsizetype s2 = l.indexOf(Meldungstext(381) + QStringLiteral("2"));
    const qsizetype s3 = l.indexOf(Meldungstext(381) + QStringLiteral("3"));
    EXPECT_TRUE(s1 >= 0 && s1 < s2 && s2 < s3) << l.toStdString();
    EXPECT_TRUE(l.contains(Meldungstext(378)));
    EXPECT_TRUE(l.contains(Meldungstext(383)));
    EXPECT_FALSE(l.contains(Meldungstext(367)));

    RegenerierBefehlePruefen(befehle(), *h->grdRoehrenDaten);
    EXPECT_NEAR(roehre().uh, uh, 1e-9);
    EXPECT_NEAR(roehre().ua, ua, 1e-9);
    QWidget *fenster = FensterVon(QStringLiteral("TfrmRegenerieren"));
    ASSERT_NE(fenster, nullptr);
    EXPECT_FALSE(fenster->isVisible());
}

// Every way the run ends in stage 2 stops it there: no stage 3, nothing switched on after
// the last all-off, the reason the run's guard gives and the status line shows.
TEST_F(RegenerierLaufOhneFenster, JedesEndeInStufeZwei)
{
    struct Fall {
        const char *name;
        std::function<void(RegenerierLauf &)> beenden;
        Laufwache::Grund grund;
    };
    const std::vector<Fall> faelle = {
        {"stop", [](RegenerierLauf &l) { l.stoppen(); }, Laufwache::Grund::Stopp},
        {"Esc", [](RegenerierLauf &) { AbbruchSetzen(Abbruch::kBediener); }, Laufwache::Grund::Abbruch},
        {"over-current", [this](RegenerierLauf &) { sim.statuscode(5); }, Laufwache::Grund::Ueberstrom},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        sim.protokollLeeren();
        wiederholungen = verbindung().wiederholungenGesamt;
        h->memMeldungen->clear();
        RegenerierLauf lauf(tabelle);
        QList<int> begonnen;
        QString letzterStatus;
        QObject::connect(&lauf, &RegenerierLauf::meldung, [&](const QString &t) { letzterStatus = t; });
        QObject::connect(&lauf, &RegenerierLauf::stufeBegonnen, [&](int s) {
            begonnen << s;
            if (s == 2)
                fall.beenden(lauf);
        });
        lauf.starten();
        EXPECT_FALSE(lauf.laeuft());
        EXPECT_EQ(begonnen, (QList<int>{1, 2}));
        EXPECT_EQ(lauf.wache().grund(), fall.grund);
        EXPECT_EQ(letzterStatus, lauf.wache().durchFehler() ? lauf.wache().grundText() : Meldungstext(373));
        EXPECT_EQ(log().contains(Meldungstext(367)), fall.grund == Laufwache::Grund::Ueberstrom) << log().toStdString();
        const auto b = befehle();
        const auto letzteNull = std::find_if(b.rbegin(), b.rend(), [](const auto &x) { return x.first == 63; });
        ASSERT_NE(letzteNull, b.rend());
        EXPECT_TRUE(std::all_of(b.rbegin(), letzteNull, [](const auto &x) { return x.first == 45; }));
        AbbruchSetzen(0);
    }
}
