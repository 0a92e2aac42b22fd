/*
 * Stores the option values as tagged texts and converts list values and the proposed folder for
 * the window. A value is known only by its position, so the reader and both writers walk werte in
 * the same order.
 */
#include "setup/installer/setupopt.h"

#include "common/tagdatei.h"

#include <QBuffer>
#include <QDir>

SetupOptionen SetupOptLesen(QIODevice &datei)
{
    SetupOptionen o;
    for (QString &w : o.werte)
        w = TextLaden(datei);
    return o;
}

bool SetupOptSchreiben(const QString &pfad, const SetupOptionen &o)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &d) {
        for (const QString &w : o.werte)
            TextSpeichern(w, d);
    });
}

QByteArray SetupOptBytes(const SetupOptionen &o)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    for (const QString &w : o.werte)
        TextSpeichern(w, b);
    return bytes;
}

QStringList SetupOptZeilen(const QString &wert)
{
    // Splitting an empty text would give one empty line instead of no lines.
    if (wert.isEmpty())
        return {};
    return wert.split(QStringLiteral("\r\n"));
}

QString SetupOptListe(const QStringList &zeilen)
{
    return zeilen.join(QStringLiteral("\r\n"));
}

QString SetupZielordnerZeigen(const QString &zielordner)
{
    // mid(1) keeps the slash: with the home /home/a, "~/x" becomes "/home/a/x". A text like "~b"
    // passes unchanged.
    if (zielordner == QLatin1String("~") || zielordner.startsWith(QLatin1String("~/")))
        return QDir::homePath() + zielordner.mid(1);
    return zielordner;
}
