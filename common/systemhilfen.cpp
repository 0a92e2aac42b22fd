/*
 * Small helpers for file names, dates, copying and moving, host data and trace prompts, most of
 * which take input from or leave results in the shared state of bibliothek(). The date routines
 * pass day, month and year through that state and hand their text to TextNachPuffer, so a later
 * call replaces an earlier text. Copies and moves run through one Uebertragung object per call:
 * ordner() recurses and calls datei() for files, while fehler() collects reasons. The public
 * functions turn its true or false into their result.
 */
#include "common/systemhilfen.h"

#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/prompt.h"
#include "platform/uhr.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTime>

#include <pwd.h>
#include <unistd.h>

// Expects a bare name, not a path: "/" and "\" are replaced too, so "a/b:c?.txt" becomes
// "a_b_c_.txt". The length stays the same, and different inputs can end up as one name.
QString DateinameBereinigen(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (QStringLiteral("/:\\*?\"<>").contains(c))
            c = QLatin1Char('_');
    return t;
}

void DatumText()
{
    const BibliothekZustand &z = bibliothek();
    // Padding to four digits keeps the text at ten characters, the length DatumZerlegen requires:
    // 5, 3, 800 gives "05.03.0800".
    const QString jahr = QString::number(z.jahr).rightJustified(4, QLatin1Char('0'));
    TextNachPuffer(QStringLiteral("%1.%2.%3")
                       .arg(z.tag, 2, 10, QLatin1Char('0'))
                       .arg(z.monat, 2, 10, QLatin1Char('0'))
                       .arg(jahr));
}

void DatumHeute()
{
    // The clock is read once, so day, month and year belong to the same date even around midnight.
    const QDate heute = Uhr::datumZeit().date();
    BibliothekZustand &z = bibliothek();
    z.tag = heute.day();
    z.monat = heute.month();
    z.jahr = heute.year();
    DatumText();
}

void UhrzeitJetzt()
{
    TextNachPuffer(Uhr::datumZeit().time().toString(QStringLiteral("HH:mm:ss")));
}

void DatumZerlegen(const QString &puffer)
{
    // The text is taken out first because each zahl() call below goes through TextNachPuffer
    // again.
    const QString text = PufferNachText(puffer);
    auto zahl = [](const QString &t) {
        TextNachPuffer(t);
        return PufferNachInt();
    };
    BibliothekZustand &z = bibliothek();
    // The parts are picked by position alone: "05.03.2024" gives 05 from 0, 03 from 3 and 2024
    // from 6. A text of another length, or one that does not convert to a number above 0, sets all
    // three fields to 0.
    if (text.size() == 10 && zahl(text) > 0) {
        z.tag = zahl(text.mid(0, 2));
        z.monat = zahl(text.mid(3, 2));
        z.jahr = zahl(text.mid(6, 4));
    } else {
        z.tag = z.monat = z.jahr = 0;
    }
}

namespace {
bool istLink(const QString &pfad)
{
    return QFileInfo(pfad).isSymLink();
}

bool dasselbe(const QString &a, const QString &b)
{
    // The canonical path resolves links and is empty for a path that does not exist, so a
    // destination still to be created never counts as the same.
    const QString ka = QFileInfo(a).canonicalFilePath();
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

class Uebertragung {
public:
    Uebertragung(bool verschieben, const KopierOptionen &o) : m_verschieben(verschieben), m_o(o) {}

    // One file onto a file name; an existing file (or a link of that name, never its
    // target) is replaced by a complete copy. In move mode the source goes: renamed when
    // it can be, else copied and removed.
    bool datei(const QString &von, const QString &nach)
    {
        // A file onto itself: nothing to do (replacing the destination would lose it).
        if (dasselbe(von, nach))
            return true;
        QString grund;
        if (GanzeDatei::kopieren(von, nach, m_verschieben, &grund))
            return true;
        return fehler(nach, grund);
    }

    // A folder with everything in it onto a folder name, merged into an existing folder.
    // Links are neither copied nor followed, and nothing is written through a link that
    // stands where a file or folder of the copy would go: such entries count as failures.
    bool ordner(const QString &von, const QString &nach, const QString &relativ = {})
    {
        if (dasselbe(von, nach))
            return true;
        // Never into itself: the copy would copy itself again and again.
        const QString quelle = QFileInfo(von).canonicalFilePath() + QLatin1Char('/');
        // The closing "/" keeps siblings apart: with source "/a/b/", "/a/b/c" is refused but
        // "/a/bc" is not. The second test resolves the parent of the destination, which catches a
        // way into the source through a link.
        if (QDir::cleanPath(QFileInfo(nach).absoluteFilePath()).startsWith(quelle)
            || QFileInfo(QFileInfo(nach).absolutePath()).canonicalFilePath().append(QLatin1Char('/')).startsWith(quelle))
            return fehler(nach, QStringLiteral("Ziel im kopierten Ordner - destination inside the copied folder"));
        // The link test comes first because exists() follows links and reports false for a
        // dangling one.
        if (istLink(nach) || (QFileInfo::exists(nach) && !QFileInfo(nach).isDir()))
            return fehler(nach, QStringLiteral("kein Ordner - not a folder"));
        if (!QDir().mkpath(nach))
            return fehler(nach, QStringLiteral("Ordner nicht angelegt - folder not created"));
        // Below, the call stands left of "&& ok", so the remaining entries are still processed
        // after a failure.
        bool ok = true;
        const QFileInfoList eintraege =
            QDir(von).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : eintraege) {
            const QString ziel = QDir(nach).filePath(e.fileName());
            const QString rel = relativ.isEmpty() ? e.fileName() : relativ + QLatin1Char('/') + e.fileName();
            // Links are sorted out before isDir(), which would follow them. jeDatei is asked
            // before the destination is checked, so a file it leaves out cannot count as a
            // failure.
            if (e.isSymLink())
                ok = fehler(e.filePath(), QStringLiteral("Verknüpfung - link")) && ok;
            else if (e.isDir())
                ok = ordner(e.filePath(), ziel, rel) && ok;
            else if (m_o.jeDatei && !m_o.jeDatei(rel, ziel))
                m_ausgelassen = true;
            else if (istLink(ziel))
                ok = fehler(ziel, QStringLiteral("Verknüpfung am Ziel - link at the destination")) && ok;
            else
                ok = datei(e.filePath(), ziel) && ok;
        }
        // A folder whose files were left out stays where it is.
        if (ok && m_verschieben && !QDir().rmdir(von) && !m_ausgelassen)
            return fehler(von, QStringLiteral("Ordner nicht entfernt - folder not removed"));
        return ok;
    }

    // Returns false in every case so that callers can report and fail in one statement; without a
    // list the reason is dropped.
    bool fehler(const QString &pfad, const QString &grund)
    {
        if (m_o.fehler)
            m_o.fehler->append(pfad + QStringLiteral(": ") + grund);
        return false;
    }

private:
    bool m_verschieben;
    // Held by reference: the options must outlive this object.
    const KopierOptionen &m_o;
    // Set at any depth and never reset, so the parent folders of a left-out file may also stay
    // behind without a failure.
    bool m_ausgelassen = false;
};
} // namespace

// Moves whatever verschiebenModus says, unlike DateienKopieren.
bool OrdnerVerschieben(const QString &von, const QString &nach)
{
    const KopierOptionen optionen;
    return Uebertragung(true, optionen).ordner(von, nach);
}

int DateienKopieren(const QString &quelle, const QString &ziel)
{
    return DateienKopieren(quelle, ziel, KopierOptionen{});
}

int DateienKopieren(const QString &quelle, const QString &ziel, const KopierOptionen &optionen)
{
    const bool verschieben = bibliothek().verschiebenModus == 1;
    Uebertragung u(verschieben, optionen);
    const QFileInfo q(quelle);
    const QString name = q.fileName();
    const bool platzhalter = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    // A closing "/" marks a folder even when it does not exist yet.
    const bool zielIstOrdner = QFileInfo(ziel).isDir() || ziel.endsWith(QLatin1Char('/'));
    // A link to a folder fails this test and then isFile() as well, so it ends as 2.
    if (!platzhalter && q.isDir() && !q.isSymLink()) {
        // A folder arrives below a destination folder under its own name, else as the
        // destination itself.
        const QString zielOrdner = zielIstOrdner ? QDir(ziel).filePath(name) : ziel;
        return u.ordner(quelle, zielOrdner) ? 0 : 5;
    }
    if (!platzhalter) {
        if (!q.isFile())
            return 2; // file not found
        const QString zielDatei = zielIstOrdner ? QDir(ziel).filePath(name) : ziel;
        QDir().mkpath(QFileInfo(zielDatei).absolutePath());
        return u.datei(quelle, zielDatei) ? 0 : 5;
    }
    const QDir ordner = q.absoluteDir();
    // Only the last path part may hold wildcards. QDir matches names without regard to case, so
    // "*.txt" also finds "A.TXT".
    const QStringList dateien = ordner.entryList({name}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    if (dateien.isEmpty())
        return 2;
    if (!QDir().mkpath(ziel)) {
        u.fehler(ziel, QStringLiteral("Ordner nicht angelegt - folder not created"));
        return 5;
    }
    // Stops at the first failure, unlike a folder copy; files already done stay copied or moved.
    for (const QString &d : dateien)
        if (!u.datei(ordner.filePath(d), QDir(ziel).filePath(d)))
            return 5;
    return 0;
}

int VerzeichnisSchreibtest(const QString &ordner)
{
    if (!QFileInfo(ordner).isDir())
        return -1;
    // A file of this name already in the folder is emptied and then deleted by the test.
    const QString pfad = QDir(ordner).filePath(QStringLiteral("testpruefen.txt"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -2;
    if (!QFileInfo::exists(pfad)) {
        datei.close();
        return -2;
    }
    datei.close();
    return QFile::remove(pfad) ? 4 : -3;
}

void RechnerUndBenutzerHolen()
{
    BibliothekZustand &z = bibliothek();
    const QString host = QHostInfo::localHostName();
    // Set before the user name, which falls back to it when neither USER nor the password database
    // gives one.
    z.rechnername = host.isEmpty() ? QStringLiteral("Fehler") : host;

    QString benutzer = qEnvironmentVariable("USER");
    if (benutzer.isEmpty()) {
        if (const passwd *pw = getpwuid(getuid()))
            benutzer = QString::fromLocal8Bit(pw->pw_name);
    }
    z.benutzername = benutzer.isEmpty() ? z.rechnername : benutzer;

    // The last IPv4 address that is not loopback wins; with none, netzadresse keeps its previous
    // value.
    QString letzte;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            letzte = a.toString();
    if (!letzte.isEmpty())
        z.netzadresse = letzte;
}

void DebugMeldung(const QString &text)
{
    if (bibliothek().debugTrace != 1)
        return;
    Prompt::zeigen(text);
    // Pending events run here, so other handlers may execute before the caller continues.
    QCoreApplication::processEvents();
}

void OnCreateMeldung(const QString &fenstername)
{
    if (bibliothek().createTrace != 1)
        return;
    Prompt::zeigen(QStringLiteral("oncreate: ") + fenstername);
    QCoreApplication::processEvents();
}
