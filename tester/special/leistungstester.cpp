/*
 * Turns a pin's role into a radio item and the item into a switching command, and holds the
 * test-voltage table and the limit checks. PunktAusRolle() yields the item number,
 * PinSchaltungFuer() takes it to a mask and two message numbers, and PinZeile() joins those to the
 * log line. The same item number means different things for the two testers, so both calls need
 * the same zweiterTester.
 */
#include "tester/special/leistungstester.h"

#include "common/meldungstexte.h"

#include <QStringList>

namespace Leistungstester {

int PunktAusRolle(const QString &rolle, bool zweiterTester)
{
    static const QStringList positiv = {QStringLiteral("A"),   QStringLiteral("G2"),  QStringLiteral("G3"), QStringLiteral("G4"),
                                        QStringLiteral("G5"),  QStringLiteral("L"),   QStringLiteral("ST1"), QStringLiteral("ST2"),
                                        QStringLiteral("A1"),  QStringLiteral("A2")};
    // Items of tester 2 sit one lower from "aus" on: it has no "+G1".
    const int verschiebung = zweiterTester ? 1 : 0;
    if (rolle == QLatin1String("F2"))
        return 4 - verschiebung;
    if (rolle == QLatin1String("F1") || rolle == QLatin1String("K") || rolle == QLatin1String("S"))
        return 3 - verschiebung;
    if (rolle == QLatin1String("G1"))
        return zweiterTester ? 0 : 1;
    if (positiv.contains(rolle))
        return 0;
    // Unknown and empty roles end at "aus": "IV" gives 2 for tester 1 and 1 for tester 2.
    return 2 - verschiebung;
}

PinSchaltung PinSchaltungFuer(int punkt, bool zweiterTester)
{
    if (zweiterTester) {
        switch (punkt) {
        case 0: return {20, 345, 346};
        case 2: return {2, 349, 350};
        case 3: return {8, 351, 352};
        // Item 1 ("aus") and -1 (nothing chosen) both land here.
        default: return {-1, 347, 348};
        }
    }
    switch (punkt) {
    case 0: return {32, 326, 327};
    case 1: return {16, 328, 329};
    case 3: return {2, 332, 333};
    case 4: return {8, 334, 335};
    default: return {0, 330, 331};
    }
}

QString PinZeile(const PinSchaltung &s, int pin)
{
    return Meldungstext(s.textVorn) + QString::number(pin) + Meldungstext(s.textHinten);
}

Pruefspannung PruefspannungFuer(int punkt)
{
    // Each maximum lies just above the largest current 235 kOhm lets through: 300 V gives about
    // 1277 µA, 150 V about 638 and 50 V about 213.
    switch (punkt) {
    case 0: return {300.0, 1300};
    case 2: return {50.0, 220};
    default: return {150.0, 650};
    }
}

int GrenzenPruefen(double ia, double ig2, double iaVoll, double ig2Voll, bool ueberstrom)
{
    // The two margins treat their edge differently: with iaVoll 200 an ia of exactly 190 still
    // passes, with ig2Voll 50 an ig2 of exactly 45 already stops.
    if (ia > iaVoll - 10.0)
        return 315;
    if (ig2 >= ig2Voll - 5.0)
        return 316;
    if (ueberstrom)
        return 317;
    return 0;
}

} // namespace Leistungstester
