/*
 * Reads and writes a tube's parameter texts as one run of records in a fixed order, so both
 * functions must walk the cells alike.
 */
#include "tester/curves/kpadatei.h"

#include "common/tagdatei.h"

#include <QIODevice>

void KpaDateiLesen(QIODevice &f, KpaDatei &k)
{
    k = KpaDatei{};
    // Any other first text is already a cell, so the device is rewound and must be able to seek.
    if (TextLaden(f) == QLatin1String("Version"))
        k.version = TextLaden(f);
    else
        f.seek(0);
    for (auto &spalte : k.zellen)
        for (QString &zelle : spalte)
            zelle = TextLaden(f);
    for (QString &zelle : k.zeile64)
        zelle = TextLaden(f);
}

void KpaDateiSchreiben(QIODevice &d, const KpaDatei &k)
{
    TextSpeichern(QStringLiteral("Version"), d);
    TextSpeichern(k.version, d);
    for (const auto &spalte : k.zellen)
        for (const QString &zelle : spalte)
            TextSpeichern(zelle, d);
    for (const QString &zelle : k.zeile64)
        TextSpeichern(zelle, d);
}
