#pragma once
// What the regeneration tests check alike of the commands a run sent.
#include "platform/stringgrid.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The commands of a whole run (resends folded): the all-off first, then the pins of system 1
// by the regeneration's rail table, and at least three all-offs at the end.
inline void RegenerierBefehlePruefen(const std::vector<std::pair<int, int>> &b, const StringGrid &roehrenDaten)
{
    ASSERT_GE(b.size(), 5u);
    EXPECT_EQ(b.front(), std::make_pair(63, 0));
    std::vector<std::pair<int, int>> verdrahtung;
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = roehrenDaten.cell(1, 3 + pin);
        if (QStringList{"F1", "K", "S", "G5", "G3"}.contains(f))
            verdrahtung.push_back({pin, 2});
        else if (f == QLatin1String("F2"))
            verdrahtung.push_back({pin, 8});
        else if (QStringList{"A", "G2", "G4"}.contains(f))
            verdrahtung.push_back({pin, 32});
    }
    ASSERT_GE(verdrahtung.size(), 4u);
    const std::vector<std::pair<int, int>> anfang(b.begin() + 1, b.begin() + 1 + long(verdrahtung.size()));
    EXPECT_EQ(anfang, verdrahtung);
    int nullenAmEnde = 0;
    for (auto it = b.rbegin(); it != b.rend() && it->first == 63; ++it)
        ++nullenAmEnde;
    EXPECT_GE(nullenAmEnde, 3);
}
