/*
 * Merges rows by position and runs a save under a lock. GeteiltSpeichern only brackets the
 * callback with the lock, so reading the file again and merging belong inside that callback.
 * ZeilenZusammenfuehren leaves conflicts to the function it is given, which can put them to the
 * operator through GeteilteZeileFragen.
 */
#include "common/geteiltedatei.h"

#include "common/dbase.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

QStringList ZeilenZusammenfuehren(const QStringList &gelesen, const QStringList &jetzt, const QStringList &meine,
                                  const std::function<bool(int zeile, const QString &ihre, const QString &meine)> &meineNehmen)
{
    // The longest list sets the length, so a row dropped at the end by one station stays as an
    // empty row.
    const qsizetype n = std::max({gelesen.size(), jetzt.size(), meine.size()});
    QStringList aus;
    aus.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString basis = gelesen.value(i);
        const QString ihre = jetzt.value(i);
        const QString eigene = meine.value(i);
        // Read "a", now "b", mine "a" gives "b"; now "a", mine "c" gives "c"; "b" against "c"
        // asks. The same change on both sides needs no question.
        if (eigene == basis || eigene == ihre)
            aus << ihre;
        else if (ihre == basis)
            aus << eigene;
        else
            aus << (meineNehmen(int(i), ihre, eigene) ? eigene : ihre);
    }
    return aus;
}

bool GeteilteZeileFragen(const QString &datei, const QString &zeile, const QString &ihre, const QString &meine)
{
    // The four texts go into one arg() call, so a "%1" inside a row's text is not replaced in
    // turn.
    return Prompt::frage(QString::fromUtf8("%1 wurde von einer anderen Station gespeichert, seit sie hier geöffnet wurde.\n"
                                           "%2 dort: '%3'\n%2 hier: '%4'\n\nDen Eintrag von hier speichern? "
                                           "(Nein behält den der anderen Station)")
                             .arg(QDir::toNativeSeparators(datei), zeile, ihre, meine),
                         QString::fromUtf8("Von einer anderen Station geändert"))
           == Prompt::Antwort::Ja;
}

bool GeteiltSpeichern(const QString &pfad, const std::function<bool()> &speichern)
{
    // The file itself is replaced whole at each save (a new file under its name), so the
    // lock lies on a file of its own that stays.
    const QString sperrdatei = pfad + QStringLiteral(".lck");
    const int fd = ::open(QFile::encodeName(sperrdatei).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        Prompt::zeigen(QString::fromUtf8("Fehler: die Sperrdatei %1 kann nicht angelegt werden - es wurde nichts gespeichert")
                           .arg(QDir::toNativeSeparators(sperrdatei)));
        return false;
    }
    bool ok = false;
    {
        // The inner block ends the lock object's life before the descriptor it was given is
        // closed.
        DbaseTabellensperre sperre(fd, pfad);
        if (!sperre.abgebrochen())
            ok = speichern();
    }
    ::close(fd);
    return ok;
}
