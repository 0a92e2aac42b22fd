// The standard conversion of an edit's text: numbers in either decimal form, everything
// else refused.
#include "common/zahleingabe.h"

#include <gtest/gtest.h>

// Each text goes through EingabeNachDouble, and both the returned verdict and the number left in
// the output argument are checked. Comma and point serve alike as decimal sign, but two in one
// text are refused, so "1.000,5" does not become a thousand.
TEST(Zahleingabe, ZahlenUndAbgelehnteTexte)
{
    const struct {
        const char *text;
        bool ok;
        double wert;
    } faelle[] = {
        {"12,45", true, 12.45}, {"12.45", true, 12.45}, {" -3 ", true, -3.0}, {"+0,5", true, 0.5},
        {",5", true, 0.5},      {"7,", true, 7.0},      {"1e3", true, 1000.0}, {"2,5E-1", true, 0.25},
        {"", false, 0},         {"  ", false, 0},       {"abc", false, 0},     {"1,2,3", false, 0},
        {"1.000,5", false, 0},  {"12V", false, 0},      {"-", false, 0},       {"1e999", false, 0},
        {"nan", false, 0},      {"inf", false, 0},
    };
    for (const auto &f : faelle) {
        // The target starts at -99.0, a value no case expects, so a refused text that still wrote
        // its 0 would be noticed.
        double w = -99.0;
        EXPECT_EQ(EingabeNachDouble(QString::fromLatin1(f.text), w), f.ok) << f.text;
        EXPECT_DOUBLE_EQ(w, f.ok ? f.wert : -99.0) << f.text;
    }
    EXPECT_EQ(EingabeFehlerMeldung(QStringLiteral("G3-Spannung"), QStringLiteral("x")),
              QStringLiteral("G3-Spannung: 'x' ist kein gültiger Gleitkommawert"));
}

TEST(Zahleingabe, GanzeZahlen)
{
    // 2147483647 is the largest qint32 and is accepted; one more is refused instead of wrapping to
    // a negative number. An exponent is refused here, although "1e3" is a valid double.
    const struct {
        const char *text;
        bool ok;
        qint32 wert;
    } faelle[] = {
        {"100", true, 100},         {" -3 ", true, -3},       {"+7", true, 7},          {"0", true, 0},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"2,5", false, 0},   {"1e3", false, 0},
        {"", false, 0},             {"12 3", false, 0},       {"x", false, 0},
    };
    for (const auto &f : faelle) {
        qint32 w = -99;
        EXPECT_EQ(EingabeNachInt(QString::fromLatin1(f.text), w), f.ok) << f.text;
        EXPECT_EQ(w, f.ok ? f.wert : -99) << f.text;
    }
    EXPECT_EQ(EingabeFehlerMeldung(QStringLiteral("Verzögerung kurz"), QStringLiteral("2,5"), true),
              QStringLiteral("Verzögerung kurz: '2,5' ist kein gültiger Integerwert"));
}

TEST(Zahleingabe, GanzzahlBegrenzt)
{
    // Fractions are cut towards zero, so -2.9 gives -2; values beyond the int range stop at its
    // ends and NaN gives 0.
    struct Fall {
        double wert;
        int ganz;
    } faelle[] = {{2.9, 2},          {-2.9, -2},          {0.0, 0},
                  {3e9, 2147483647}, {-3e9, -2147483647 - 1}, {std::numeric_limits<double>::infinity(), 2147483647},
                  {std::nan(""), 0}};
    for (const Fall &f : faelle)
        EXPECT_EQ(GanzzahlBegrenzt(f.wert), f.ganz) << f.wert;
}
