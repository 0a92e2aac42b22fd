// The run's abort state: what holds the running procedure until its outermost run ends,
// whatever a step started inside it writes for its own start.
#include "tester/core/laufabbruch.h"
#include "tester/core/verbindung.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LaufabbruchTest : public ::testing::Test {
protected:
    void SetUp() override { TesterZustandZuruecksetzen(); }
    void TearDown() override { TesterZustandZuruecksetzen(); }
};

// What stops the outer run, and how it reaches the abort state.
struct Halt {
    const char *name;
    std::function<void()> ausloesen;
    int code;
};

// A calibration step starts manual mode inside its own run, and a tube load or a window's
// start writes 0 for itself: none of that may clear the stop of the run around it, or the
// step switches on again after the operator's Esc.
TEST_F(LaufabbruchTest, HaltBleibtBisZumEndeDesAeusserenLaufs)
{
    const Halt faelle[] = {
        {"operator's stop", [] { AbbruchSetzen(Abbruch::kBediener); }, Abbruch::kBediener},
        {"processor restart", [] { TesterMeldungAbbruch(Abbruch::kNeustartProzessor); }, Abbruch::kNeustartProzessor},
        {"over-current", [] { TesterMeldungAbbruch(Abbruch::kVersorgung); }, Abbruch::kVersorgung},
    };
    for (const Halt &fall : faelle) {
        SCOPED_TRACE(fall.name);
        {
            SchaltLauf aussen("TfrmAbgleichassistent");
            AbbruchSetzen(0);
            fall.ausloesen();
            {
                SchaltLauf innen("TfrmManuell");
                AbbruchSetzen(0); // the nested start's reset
                EXPECT_EQ(Abbruchcode(), fall.code);
            }
            AbbruchSetzen(0); // the outer run's next step
            EXPECT_EQ(Abbruchcode(), fall.code);
            if (fall.code == Abbruch::kBediener)
                EXPECT_TRUE(LaufGestoppt());
        }
        // The run has ended: the next run starts from 0.
        EXPECT_FALSE(LaufGestoppt());
        AbbruchSetzen(0);
        EXPECT_EQ(Abbruchcode(), 0);
    }
}

// Outside a run the operator's -1 is only a code: the next start clears it.
TEST_F(LaufabbruchTest, OhneLaufHaeltNichts)
{
    AbbruchSetzen(Abbruch::kBediener);
    EXPECT_FALSE(LaufGestoppt());
    AbbruchSetzen(0);
    EXPECT_EQ(Abbruchcode(), 0);
}

} // namespace
