#pragma once
// A thyratron record for the tests of the series-resistor window.
#include "common/dbase.h"

#include <gtest/gtest.h>

#include <QString>

// A thyratron record in the program folder's tube table: the EF80's record with the type
// "Thyratron", K on pin 1, G1 on 2, the heater on 4 and 5 and the anode at the top cap
// (jack 10), Ua 200 V, Ug1 -10 V.
inline void thyratronAnlegen()
{
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    const quint32 n = dbase().inst1.anzahl;
    bool gefunden = false;
    for (quint32 i = 0; i < n && !gefunden; ++i) {
        dbase_read(i);
        gefunden = dbase_feldtext(0).trimmed() == QLatin1String("EF80");
    }
    ASSERT_TRUE(gefunden);
    const auto setzen = [](const char *feld, const QString &text) {
        const int f = dbase_feldbyname(QString::fromLatin1(feld));
        ASSERT_GE(f, 0) << feld;
        dbase_trText(f, text);
    };
    setzen("NAME", QStringLiteral("TY-Test"));
    setzen("SAART", QStringLiteral("Thyratron"));
    const char *pins[10] = {"K", "G1", "", "F1", "F2", "", "", "", "", "A"};
    for (int p = 0; p < 10; ++p)
        setzen(QByteArray("SA" + QByteArray::number(p + 1)).constData(), QString::fromLatin1(pins[p]));
    setzen("AAMESS", QStringLiteral("200"));
    setzen("AG1MESS", QStringLiteral("-10"));
    ASSERT_EQ(dbase_write(n), 1);
    dbase_close();
}

