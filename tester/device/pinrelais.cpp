/*
 * Holds the rail table and the check sequence for the pin-relay boards, and builds the texts for
 * the self test and the test card. The rail mask links the parts: PinMaske composes one from a
 * matrix row, while the column and log-line functions look a single rail up by it.
 */
#include "tester/device/pinrelais.h"

#include "common/meldungstexte.h"
#include "common/zahleingabe.h"

const std::array<PinSchiene, 6> &PinSchienen()
{
    // Column n carries the bit 1 << (n - 1), so column 5 has mask 16. PinMaske counts on this
    // without reading the table, so the two must change together.
    static const std::array<PinSchiene, 6> schienen = {{
        {1, "G1  - S3", 1, "G1(1)"},
        {2, "0     - S0", 2, "Ground(2)"},
        {3, "G3  - S5 ", 4, "G3(3)"},
        {4, "Heiz- S1", 8, "H(4)"},
        {5, "G2  - S4", 16, "G2(5)"},
        {6, "A    - S2", 32, "A(6)"},
    }};
    return schienen;
}

int PinSchienenSpalte(int maske)
{
    // The masks are compared whole, so a combination such as 48 matches no rail and gives 0.
    for (const PinSchiene &s : PinSchienen())
        if (s.maske == maske)
            return s.spalte;
    return 0;
}

int PinMaske(const std::array<bool, 6> &eingeschaltet)
{
    int maske = 0;
    for (std::size_t i = 0; i < eingeschaltet.size(); ++i)
        if (eingeschaltet[i])
            maske += 1 << i;
    // Cells 0 and 5 switched on give 1 + 32 = 33.
    return maske;
}

// The mask 48 in the entries is 32 + 16, the anode and G2 rails together.
const QList<RelaisPruefung> &PinRelaisPruefungen()
{
    // Anode and G2 each joined to the other, then G1, G3 (output relay on) and ground each
    // on the joined pair, which must take the connection away.
    static const QList<RelaisPruefung> pruefungen = {
        {32, 16, 1, false}, {16, 32, 1, false}, {1, 48, 0, false}, {4, 48, 0, true}, {2, 48, 0, false},
    };
    return pruefungen;
}

QString PinRelaisZeile(int pin, int schiene, const QString &zustand)
{
    // Stays empty when schiene is not the mask of exactly one rail.
    QString name;
    for (const PinSchiene &s : PinSchienen())
        if (s.maske == schiene)
            name = QString::fromLatin1(s.name);
    return Meldungstext(838) + QStringLiteral(" ") + QString::number(pin) + QStringLiteral(", ") + Meldungstext(837)
           + QStringLiteral(" ") + name + QStringLiteral(",") + zustand;
}

QString ZustandEin(bool ok)
{
    return Meldungstext(833) + QStringLiteral(" = ") + Meldungstext(ok ? 835 : 836);
}

QString ZustandAus(bool ok)
{
    return Meldungstext(837) + QStringLiteral(" ") + Meldungstext(834) + QStringLiteral(" = ") + Meldungstext(ok ? 835 : 836);
}

QString TestkarteFehler(const QString &karte, const QString &wert, int &kartenNummer, int &wertZahl)
{
    qint32 k = 0, w = 0;
    if (!EingabeNachInt(karte, k))
        return EingabeFehlerMeldung(QStringLiteral("Karte"), karte, true);
    if (k < 1 || k > 10)
        return QStringLiteral("Karte: '%1' - nur Karten 1 bis 10").arg(karte.trimmed());
    if (!EingabeNachInt(wert, w))
        return EingabeFehlerMeldung(QStringLiteral("Wert"), wert, true);
    if (w < 0 || w > 255)
        return QStringLiteral("Wert: '%1' - nur Werte 0 bis 255").arg(wert.trimmed());
    // The outputs are written only after both fields have passed, so on an error the caller's
    // numbers are unchanged. The card is checked first, so with two bad fields only the card is
    // reported.
    kartenNummer = k;
    wertZahl = w;
    return {};
}
