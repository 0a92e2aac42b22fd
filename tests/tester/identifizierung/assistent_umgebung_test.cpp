// The identification wizard over the environment the main window registers, here one in
// memory and no main window: the quick test of a candidate, the reset and manual mode
// without its window.
#include "platform/gridwidget.h"
#include "tester/core/roehrendaten.h"
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/identifizierung/identifizierung.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

using namespace Identifizierung;

namespace {

// Records what the wizard asks of the main window; the quick test leaves its results.
class AssistentUmgebung : public ::Umgebung {
public:
    void gesuchterNameSetzen(const QString &name) override { aufrufe << QStringLiteral("name ") + name; }
    void roehrendatenLaden() override { aufrufe << QStringLiteral("laden ") + roehre().nameZuLaden; }
    void schnelltestStarten() override
    {
        aufrufe << QStringLiteral("schnelltest");
        ergebnis.setCell(1, 4, QStringLiteral("80"));
        ergebnis.setCell(2, 4, QStringLiteral("61"));
    }
    bool modalZeigen(const QString &klasse) override
    {
        aufrufe << QStringLiteral("zeigen ") + klasse;
        return true;
    }
};

class AssistentOhneHauptfenster : public ::testing::Test {
protected:
    AssistentUmgebung u;
    std::unique_ptr<TfrmValdrix_Zudadidavoriz> w;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        HauptUmgebungAnmelden([this]() -> PruefUmgebung * { return &u; });
        w = std::make_unique<TfrmValdrix_Zudadidavoriz>();
    }
    void TearDown() override
    {
        w.reset();
        HauptUmgebungAnmelden({});
        TesterZustandZuruecksetzen();
    }
};

} // namespace

// The candidate of the current row is loaded by name, quick-tested, and its row shows the
// mean of the used systems' results.
TEST_F(AssistentOhneHauptfenster, SchnelltestEinesKandidaten)
{
    u.daten.setCell(1, 1, QStringLiteral("Triode"));
    u.daten.setCell(2, 1, QStringLiteral("Triode"));
    u.daten.setCell(3, 1, QStringLiteral("-"));
    GridWidget *g = w->grdZudadidavoriz;
    g->setRowCount(std::max(g->rowCount(), 3));
    g->setCell(kName, 2, QStringLiteral("ECC83"));
    g->setCurrentCell(2, kName);
    w->Button3Click();
    EXPECT_EQ(u.aufrufe, (QStringList{"name ECC83", "laden ECC83", "schnelltest"}));
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("ECC83"));
    EXPECT_EQ(g->cell(kSchnelltest, 2), AssistentZahl((80.0 + 61.0) / 2) + QStringLiteral(" %"));

    // An empty row, or no environment: nothing is loaded.
    u.aufrufe.clear();
    g->setCurrentCell(1, kName);
    w->Button3Click();
    HauptUmgebungAnmelden({});
    g->setCurrentCell(2, kName);
    w->Button3Click();
    EXPECT_TRUE(u.aufrufe.isEmpty()) << u.aufrufe.join(", ").toStdString();
}

// The reset shows the main window's message page; manual mode, whose window does not
// exist, is asked of the main window by its class.
TEST_F(AssistentOhneHauptfenster, ZuruecksetzenUndHandbetrieb)
{
    w->btnResetClick();
    w->Button1Click();
    EXPECT_EQ(u.aufrufe, (QStringList{"seite tabMeldungen", "zeigen TfrmManuell"}));
}
