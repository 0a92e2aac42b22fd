/*
 * Stores and reads the tube name and the hand-over record as plain sequences of values. Reading
 * and writing must keep the same order: kind, path, designation, flag. A received message is
 * mapped to an action separately from the file.
 */
#include "common/uebergabe.h"

#include "common/tagdatei.h"

#include <QIODevice>

QString TesterInstanzName()
{
    return QStringLiteral("Valdrix - professional tube testing system");
}

QString LetzteRoehreLesen(const QString &datei)
{
    QString name;
    // The result can be ignored: if the reader is not run, name stays empty and the default below
    // applies.
    TagDateiLesen(datei, [&](QIODevice &d) { name = TextLaden(d); });
    if (name.isEmpty() || name.size() > 25)
        name = QStringLiteral("EF80");
    return name;
}

bool LetzteRoehreSpeichern(const QString &datei, const QString &name)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) { TextSpeichern(name, d); });
}

void UebergabeLesen(QIODevice &d, Uebergabe &u)
{
    u.art = TextLaden(d);
    u.pfad = TextLaden(d);
    u.bezeichnung = TextLaden(d);
    u.importFlag = IntLaden(d);
}

bool UebergabeLesen(const QString &datei, Uebergabe &u)
{
    return TagDateiLesen(datei, [&](QIODevice &d) { UebergabeLesen(d, u); });
}

bool UebergabeSchreiben(const QString &datei, const Uebergabe &u, bool nurArtUndPfad)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) {
        TextSpeichern(u.art, d);
        TextSpeichern(u.pfad, d);
        if (nurArtUndPfad)
            return;
        TextSpeichern(u.bezeichnung, d);
        IntSpeichern(u.importFlag, d);
    });
}

UebergabeNachricht UebergabeNachrichtDeuten(const QByteArray &nachricht)
{
    // The whole message must match byte for byte, so "f3" gives Keine.
    if (nachricht == "F3")
        return UebergabeNachricht::F3;
    if (nachricht == "zeigen")
        return UebergabeNachricht::Zeigen;
    return UebergabeNachricht::Keine;
}
