/*
 * Turns stored tube names that carry the "russ" mark into Cyrillic for display. The mark is cut
 * off first, then the Latin rest is converted letter by letter through a fixed table. On the way
 * the Latin text also goes to the Cyrillic table's edit, provided its hook has been entered.
 */
#include "tester/database/kyrillisch.h"

#include "tester/database/roehrendbzustand.h"

namespace {

// The "ee" row has to stay last: the letter loop stops short of it and the final replacement takes
// it by index.
constexpr KyrillischZeile kTabelle[kKyrillischZeilen] = {
    {0xC0, "a"}, {0xC2, "v"}, {0xC1, "b"}, {0xC3, "g"}, {0xC4, "d"}, {0xC5, "e"}, {0xC6, "j"}, {0xC8, "i"},
    {0xCA, "k"}, {0xCB, "l"}, {0xCC, "m"}, {0xCD, "n"}, {0xCE, "o"}, {0xCF, "p"}, {0xD0, "r"}, {0xD1, "s"},
    {0xD2, "t"}, {0xD3, "u"}, {0xD4, "f"}, {0xD5, "h"}, {0xD6, "z"}, {0xDD, "ee"},
};

// Stands for "ee" while the single letters are converted; no Latin name holds it.
constexpr QChar kPlatzhalter(0xE000);

} // namespace

const KyrillischZeile *KyrillischTabelle()
{
    return kTabelle;
}

QString KyrillischAusLatein(const QString &latein)
{
    QString text = latein;
    // Has to run before the loop, which would otherwise turn "ee" into two single letters.
    text.replace(QStringLiteral("ee"), QString(kPlatzhalter));
    for (QChar &c : text) {
        for (int r = 0; r < kKyrillischZeilen - 1; ++r)
            if (c == QLatin1Char(kTabelle[r].latein[0])) {
                c = kTabelle[r].buchstabe();
                break;
            }
    }
    text.replace(kPlatzhalter, kTabelle[kKyrillischZeilen - 1].buchstabe());
    return text;
}

QString KyrillischNameOhneMarke(const QString &name, bool *markiert)
{
    const bool russ = name.contains(QLatin1String("russ"));
    if (markiert)
        *markiert = russ;
    if (!russ)
        return {};
    QString kurz = name;
    // A name such as "russ6n2p" holds neither form and comes back whole, though marked.
    for (const QLatin1String marke : {QLatin1String(" russ"), QLatin1String("_russ")}) {
        const qsizetype i = kurz.indexOf(marke);
        if (i >= 0)
            kurz.truncate(i);
    }
    return kurz;
}

QString KyrillischenNamenErmitteln(const QString &name)
{
    bool markiert = false;
    const QString latein = KyrillischNameOhneMarke(name, &markiert);
    if (!markiert)
        return {};
    if (roehrenDb().kyrillischEintragen)
        roehrenDb().kyrillischEintragen(latein);
    return KyrillischAusLatein(latein);
}
