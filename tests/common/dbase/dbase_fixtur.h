#pragma once
// Small tables for the engine tests, made with the engine's own table creation.
#include "common/dbase.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

// Every test starts with both instances closed, the start values and a prompter of its own.
class DbaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bibliothekZuruecksetzen();
        dbaseZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    }
    void TearDown() override { dbaseZuruecksetzen(); }

    // NAME C10, WERT N6.1, DATUM D8, OK L1.
    QString kleineTabelle(const QString &name = QStringLiteral("roehren.dbf"), int stufe = 0)
    {
        const QString pfad = ordner.datei(name);
        QString fehler;
        EXPECT_TRUE(DbaseTabelleAnlegen(pfad,
                                        {{QStringLiteral("NAME"), 'C', 10, 0},
                                         {QStringLiteral("WERT"), 'N', 6, 1},
                                         {QStringLiteral("DATUM"), 'D', 8, 0},
                                         {QStringLiteral("OK"), 'L', 1, 0}},
                                        stufe, &fehler))
            << fehler.toStdString();
        return pfad;
    }

    // Appends a record through instance 1 (the table must be open there).
    void anhaengen(const QStringList &werte)
    {
        DbaseInstanz &t = dbase().inst1;
        t.satz.fill(' ');
        for (int i = 0; i < werte.size(); ++i)
            dbase_trText(i, werte[i]);
        ASSERT_EQ(dbase_write(t.anzahl), 1);
    }

    TestHilfen::TempOrdner ordner;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
};
