// The sort of a string grid by one column: kinds, empty cells last, equal rows kept in
// their order, every column moving with its row, on the memory grid and the grid widget.
#include "platform/gridwidget.h"
#include "platform/stringgrid.h"

#include <gtest/gtest.h>

namespace {

// A reader of numbers with a decimal comma and '.' as thousands separator.
double zahl(const QString &t)
{
    QString s = t;
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

QStringList spalte(const StringGrid &g, int c)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r)
        l << g.cell(c, r);
    return l;
}

} // namespace

TEST(GridSortieren, ArtenLeereZuletztUndStabil)
{
    struct Fall {
        const char *was;
        QStringList werte;
        GridSortArt art;
        QStringList sortiert;
    };
    const Fall faelle[] = {
        {"alphabetic ignores case, ties by case", {"b", "B", "a", "", "A"}, GridSortArt::Alphabetisch, {"A", "a", "B", "b", ""}},
        {"numbers as numbers", {"12", "4,5", " ", "-2", "1.000"}, GridSortArt::Zahl, {"-2", "4,5", "12", "1.000", " "}},
        {"dates as dates", {"01.02.2020", "", "31.12.1999", "15.01.2020"}, GridSortArt::Datum,
         {"31.12.1999", "15.01.2020", "01.02.2020", ""}},
        {"automatic: all numbers", {"10", "9", "", "100"}, GridSortArt::Automatisch, {"9", "10", "100", ""}},
        {"automatic: all dates", {"02.01.2021", "01.02.2020"}, GridSortArt::Automatisch, {"01.02.2020", "02.01.2021"}},
        {"automatic: mixed is alphabetic", {"10", "9", "EF80"}, GridSortArt::Automatisch, {"10", "9", "EF80"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        MemoryGrid g(2, f.werte.size(), 0, 0);
        for (int r = 0; r < f.werte.size(); ++r) {
            g.setCell(0, r, QString::number(r));
            g.setCell(1, r, f.werte[r]);
        }
        GridSortieren(g, 1, f.art, 0, g.rowCount() - 1, zahl);
        EXPECT_EQ(spalte(g, 1), f.sortiert);
        // Column 0 moved with its row.
        for (int r = 0; r < g.rowCount(); ++r)
            EXPECT_EQ(g.cell(1, r), f.werte[g.cell(0, r).toInt()]);
    }
}

TEST(GridSortieren, NurDerBereichUndDasWidget)
{
    GridWidget g(nullptr, 2, 5, 0, 1); // a heading row stays where it is
    const char *werte[] = {"Kopf", "c", "a", "b", "x"};
    for (int r = 0; r < 5; ++r) {
        g.setCell(0, r, QString::fromLatin1(werte[r]));
        g.setCell(1, r, QString::number(r));
    }
    GridSortieren(g, 0, GridSortArt::Alphabetisch, 1, 3);
    EXPECT_EQ(spalte(g, 0), QStringList({"Kopf", "a", "b", "c", "x"}));
    EXPECT_EQ(spalte(g, 1), QStringList({"0", "2", "3", "1", "4"}));
    // Without a number reader a number sort falls back to the alphabet; bad ranges do nothing.
    GridSortieren(g, 1, GridSortArt::Zahl, 0, 4);
    EXPECT_EQ(spalte(g, 1), QStringList({"0", "1", "2", "3", "4"}));
    GridSortieren(g, 7, GridSortArt::Zahl, 0, 4, zahl);
    GridSortieren(g, 0, GridSortArt::Zahl, 3, 1, zahl);
    EXPECT_EQ(spalte(g, 1), QStringList({"0", "1", "2", "3", "4"}));
}

// Case folding as the alphabetic sort does it, code point by code point: "ß" and final
// sigma fold as single letters, a letter outside the basic plane (Deseret) folds and orders
// by its UTF-16 units; texts that fold alike go by their characters.
TEST(GridSortieren, FaltungJedesZeichens)
{
    const QStringList werte = {QStringLiteral("b"),
                               QStringLiteral("B"),
                               QString::fromUtf8("straße"),
                               QStringLiteral("STRASSE"),
                               QString::fromUtf8("Äpfel"),
                               QStringLiteral("apfel"),
                               QString::fromUtf8("\xF0\x90\x90\xA8"), // Deseret small long I
                               QString::fromUtf8("\xF0\x90\x90\x80"), // its capital
                               QString::fromUtf8("Ａ"),               // fullwidth A
                               QString(),
                               QString::fromUtf8("ς"),
                               QString::fromUtf8("Σ")};
    const QStringList sortiert = {QStringLiteral("apfel"),
                                  QStringLiteral("B"),
                                  QStringLiteral("b"),
                                  QStringLiteral("STRASSE"),
                                  QString::fromUtf8("straße"),
                                  QString::fromUtf8("Äpfel"),
                                  QString::fromUtf8("Σ"),
                                  QString::fromUtf8("ς"),
                                  QString::fromUtf8("\xF0\x90\x90\x80"),
                                  QString::fromUtf8("\xF0\x90\x90\xA8"),
                                  QString::fromUtf8("Ａ"),
                                  QString()};
    MemoryGrid g(1, werte.size(), 0, 0);
    for (int r = 0; r < werte.size(); ++r)
        g.setCell(0, r, werte[r]);
    GridSortieren(g, 0, GridSortArt::Alphabetisch, 0, g.rowCount() - 1);
    EXPECT_EQ(spalte(g, 0), sortiert);
}

// Keys of two columns kept apart from the rows sort as the grid sorted by the second column
// and then by the first: the first decides, the second breaks its ties, equal rows keep
// their order. An automatic column decides its kind once every key is in.
TEST(GridSortieren, SchluesselZweierSpalten)
{
    struct Fall {
        const char *was;
        GridSortArt art1, art2;
        QStringList spalte1, spalte2;
        std::vector<int> reihenfolge;
    };
    const Fall faelle[] = {
        {"text then number", GridSortArt::Alphabetisch, GridSortArt::Zahl, {"b", "A", "a", "B", "", "a"}, {"3", "1", "2", "1", "0", "-1"},
         {1, 5, 2, 3, 0, 4}},
        {"date then text", GridSortArt::Datum, GridSortArt::Alphabetisch, {"01.02.2020", "31.12.1999", "01.02.2020", ""},
         {"y", "x", "X", "a"}, {1, 2, 0, 3}},
        {"automatic numbers then empty texts", GridSortArt::Automatisch, GridSortArt::Alphabetisch, {"10", "9", "", "100"},
         {"", "", "", ""}, {1, 0, 3, 2}},
        {"automatic mixed then number", GridSortArt::Automatisch, GridSortArt::Zahl, {"10", "9", "10", "EF80"},
         {"2", "1", "1", "0"}, {2, 0, 1, 3}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        GridSortSchluessel erste(f.art1, zahl), zweite(f.art2, zahl);
        MemoryGrid g(3, f.spalte1.size(), 0, 0);
        for (int r = 0; r < f.spalte1.size(); ++r) {
            erste.anhaengen(f.spalte1[r]);
            zweite.anhaengen(f.spalte2[r]);
            g.setCell(0, r, QString::number(r));
            g.setCell(1, r, f.spalte1[r]);
            g.setCell(2, r, f.spalte2[r]);
        }
        erste.festlegen();
        zweite.festlegen();
        std::vector<int> reihenfolge(size_t(f.spalte1.size()));
        for (size_t i = 0; i < reihenfolge.size(); ++i)
            reihenfolge[i] = int(i);
        GridSortReihenfolge(reihenfolge, {&erste, &zweite});
        EXPECT_EQ(reihenfolge, f.reihenfolge);
        // The grid sorted twice gives the same.
        GridSortieren(g, 2, f.art2, 0, g.rowCount() - 1, zahl);
        GridSortieren(g, 1, f.art1, 0, g.rowCount() - 1, zahl);
        std::vector<int> grid;
        for (int r = 0; r < g.rowCount(); ++r)
            grid.push_back(g.cell(0, r).toInt());
        EXPECT_EQ(grid, f.reihenfolge);
    }
}
