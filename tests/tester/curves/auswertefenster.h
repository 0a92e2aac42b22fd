#pragma once
// The evaluation window shown, with the program around it and the EF80 loaded (test mode
// off): the fixture of the window's tests.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/curves/TfrmKennlinienAuswerten.h"

class AuswerteFensterTest : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        laden(QStringLiteral("EF80"));
        a = Auswertefenster();
        ASSERT_TRUE(a);
        a->show();
        QCoreApplication::processEvents();
    }
    TfrmKennlinienAuswerten *a = nullptr;
};
