#include "database/internetlinks.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/shell.h"

#include <QFile>

QStringList LinksLesen(const QString &pfad)
{
    QStringList links;
    TagDateiLesen(pfad, [&](QIODevice &d) {
        // A value that cannot be read (or an empty one) is an empty link; the values
        // after it are still read.
        for (int i = 0; i < kLinkAnzahl; ++i)
            links << TextLaden(d);
    });
    while (links.size() < kLinkAnzahl)
        links << QString();
    return links;
}

bool LinksSchreiben(const QString &pfad, const QStringList &links)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &d) {
        for (int i = 0; i < kLinkAnzahl; ++i)
            TextSpeichern(links.value(i), d);
    });
}

QString LinkZiel(const QString &text)
{
    if (text.size() <= 2)
        return {};
    // The shell took at most 254 characters.
    QString t = text.left(kPufferGroesse - 1).trimmed();
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        t = QStringLiteral("http://") + t;
    return Shell::linkErlaubt(t, Shell::LinkArt::NurWeb) ? t : QString();
}
