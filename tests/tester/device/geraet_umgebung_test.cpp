// The hardware-test hub over the environment the main window registers, here one in memory
// and no main window: its buttons ask the main window to show their windows, and the
// language button ends the program through it.
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung.h"
#include "tester/device/TfrmHardwareTest.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class HubUmgebung : public Umgebung {
public:
    bool modalZeigen(const QString &klasse) override
    {
        aufrufe << QStringLiteral("zeigen ") + klasse;
        return true;
    }
    void programmBeenden() override { aufrufe << QStringLiteral("beenden"); }
};

class HubOhneHauptfenster : public ::testing::Test {
protected:
    HubUmgebung u;
    std::unique_ptr<TfrmHardwareTest> hub;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        HauptUmgebungAnmelden([this]() -> PruefUmgebung * { return &u; });
        hub = std::make_unique<TfrmHardwareTest>();
    }
    void TearDown() override
    {
        hub.reset();
        HauptUmgebungAnmelden({});
        TesterZustandZuruecksetzen();
    }
};

} // namespace

// A button's window and the language window are asked of the main window by class; the
// language change ends the program without saving.
TEST_F(HubOhneHauptfenster, FensterUndProgrammendeUeberDieUmgebung)
{
    auto *bereiche = hub->findChild<QPushButton *>(QStringLiteral("btnBereichseinstellungen"));
    ASSERT_NE(bereiche, nullptr);
    bereiche->click();
    hub->btnSpracheClick();
    EXPECT_EQ(u.aufrufe, (QStringList{"zeigen TfrmValdrixBereiche", "zeigen TfrmUebersetzung", "beenden"}));
    EXPECT_EQ(haupt().keinSpeichern, 1);
    EXPECT_TRUE(verbindung().empfangsSperreEnde);

    // Without the environment nothing is shown and nothing ends.
    HauptUmgebungAnmelden({});
    u.aufrufe.clear();
    bereiche->click();
    hub->btnSpracheClick();
    EXPECT_TRUE(u.aufrufe.isEmpty()) << u.aufrufe.join(", ").toStdString();
}
