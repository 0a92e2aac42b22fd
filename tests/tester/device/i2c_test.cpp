// The I2C slave test against the simulated tester: the table of the 16 bus parts, the
// answers "o.k.", "?" and "no answer" by the simulator's answer for each address, and the
// firmware that allows the test.
#include "platform/gridwidget.h"
#include "platform/uhr.h"
#include "tester/device/TfrmI2CSlaves.h"
#include "tests/tester/device/fensteramsimulator.h"
#include "tests/support/testhilfen.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using TesterSimulation::Befehl;

namespace {

class I2C : public FensterAmSimulator {
protected:
    TfrmI2CSlaves *dlg = nullptr;

    void SetUp() override
    {
        FensterAmSimulator::SetUp();
        dlg = fenster<TfrmI2CSlaves>("TfrmI2CSlaves");
        ASSERT_NE(dlg, nullptr);
    }
    void firmware(int code)
    {
        sim.firmwareSetzen(code);
        ASSERT_TRUE(TestHilfen::warteBis([code] { return verbindung().firmwareByte == code; }));
    }
};

} // namespace

TEST_F(I2C, AntwortenJeBaustein)
{
    EXPECT_EQ(dlg->windowTitle(), bibliothek().produktname + QStringLiteral(" - Test I²C Slaves"));
    sim.i2cAntwortSetzen(72, 38);
    sim.i2cAntwortSetzen(114, 0);
    firmware(96);
    dlg->show();
    GridWidget *g = dlg->grdI2CSlaves;
    ASSERT_EQ(g->rowCount(), 17);
    EXPECT_EQ(g->cell(0, 0), QStringLiteral("I²C -adress"));
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("158"));
    EXPECT_EQ(g->cell(1, 1), QStringLiteral("LM75"));
    EXPECT_EQ(g->cell(2, 16), QStringLiteral("port expander relay card 10"));
    ASSERT_TRUE(dlg->btnTest->isEnabled());
    const std::size_t n = sim.protokoll().size();
    const int resendsVorher = verbindung().wiederholungenGesamt;
    // Each query waits 50 ms for its answer: on the real clock, so that a loaded machine
    // does not turn a late answer of the simulator into "no answer".
    Uhr::setzeFaktor(1.0);
    QTest::mouseClick(dlg->btnTest, Qt::LeftButton);
    // The queries as the tester took them, a resend of the link (late echo) folded.
    const std::vector<Befehl> alle = sim.protokoll();
    std::vector<std::pair<int, int>> neu;
    for (std::size_t i = n; i < alle.size(); ++i)
        neu.emplace_back(alle[i].befehl, alle[i].wert);
    const std::vector<std::pair<int, int>> p = OhneWiederholungen(neu, verbindung().wiederholungenGesamt - resendsVorher);
    ASSERT_EQ(p.size(), 16u);
    for (int zeile = 1; zeile <= 16; ++zeile) {
        SCOPED_TRACE(zeile);
        EXPECT_EQ(p[static_cast<std::size_t>(zeile) - 1], (std::pair<int, int>{47, I2CSlaves()[zeile - 1].adresse}));
        const int adresse = I2CSlaves()[zeile - 1].adresse;
        const QString status = adresse == 72 ? QStringLiteral("?") : adresse == 114 ? QStringLiteral("no answer") : QStringLiteral("o.k.");
        EXPECT_EQ(g->cell(3, zeile), status);
        EXPECT_EQ(g->cellColor(3, zeile), status == QLatin1String("o.k.") ? QColor(0, 255, 0) : QColor(Qt::red));
    }
}

TEST_F(I2C, NurMitPassenderFirmware)
{
    for (auto [code, erlaubt] : {std::pair{95, false}, {96, true}, {99, true}, {100, false}, {101, false}, {102, true}}) {
        SCOPED_TRACE(code);
        firmware(code);
        dlg->show();
        EXPECT_EQ(dlg->btnTest->isEnabled(), erlaubt);
        EXPECT_EQ(dlg->labFirmware->isVisible(), !erlaubt);
        dlg->reject();
    }
    EXPECT_EQ(dlg->labFirmware->text(),
              QStringLiteral("Test nicht möglich: Firmware >= 9.6 (für Hardware V9x) oder >=V10.2 (für Hardware V10x) erforderlich"));
}
