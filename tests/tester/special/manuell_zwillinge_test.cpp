// Manual mode and manual mode with series resistor run on one body of code; where their
// modes differ each window keeps its own way. These tests drive both windows through the
// same steps against the simulated tester and check that a difference stays: which old
// 8-bit cards get their hi-range value raised by one step.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/warten.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmManuellVorwiderstand.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

using namespace Manuell;

namespace {

class ManuellZwillingeAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
    }

    // The heater value a running window's tick sends after "+" in the "127,5 V" range:
    // the 8-bit step of the new slider position, or one step more where the window raises it.
    template <class Fenster>
    int heizwertNachPlus(Fenster *f)
    {
        f->show();
        f->rbnHhi->setChecked(true);
        f->btnStartClick();
        EXPECT_TRUE(f->laeuft());
        sim.protokollLeeren();
        f->btnAufClick(kH);
        const int schritt = f->pot[kH]->value() - 1;
        int gesendet = -1;
        for (int i = 0; i < 8 && gesendet < 0; ++i) {
            WartenMs(100);
            for (const TesterSimulation::Befehl &b : sim.protokoll())
                if (b.befehl == 11) {
                    gesendet = b.wert;
                    break;
                }
        }
        f->btnStopClick();
        f->close();
        return gesendet < 0 ? -1 : gesendet - schritt;
    }
};

} // namespace

// A heater card of version 4.5: the series-resistor window raises the value of every card
// below 5.0, manual mode only that of a card up to 4.0.
TEST_F(ManuellZwillingeAmSimulator, HiBereichAufrundenNachKartenversion)
{
    geraet().karteVersionH = 4.5;
    auto *m = qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
    m->chkSoftstart->setChecked(false);
    EXPECT_EQ(heizwertNachPlus(m), 0);
    auto *v = qobject_cast<TfrmManuellVorwiderstand *>(FensterVon(QStringLiteral("TfrmManuellVorwiderstand")));
    EXPECT_EQ(heizwertNachPlus(v), 1);
}
