#pragma once
// Fixture of the folder, option and preset tests: a fresh program folder in a temporary
// folder with the start values of the folders, a scripted prompter and message texts
// that can be told apart.
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

class ProgrammordnerTest : public ::testing::Test {
protected:
    ProgrammordnerTest() : installiert(prompter)
    {
        bibliothekZuruecksetzen();
        VerzeichnisseStartwerte(ordner.pfad());
        for (int n : {7, 67, 613, 717, 718, 719, 736, 786, 870, 871, 874, 875, 884, 887, 921})
            if (Meldungstext(n).isEmpty())
                MeldungstextSetzen(n, QStringLiteral("<%1>").arg(n));
    }
    ~ProgrammordnerTest() override { bibliothekZuruecksetzen(); }

    TestHilfen::TempOrdner ordner;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert;
};
