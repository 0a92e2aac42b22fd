/*
 * Runs one installation of a delivery into a target folder and converts an existing stock table to
 * the 22-field layout on the way. ausfuehren() calls the steps in a fixed order: check the target,
 * back up, copy, create links, convert, move shared settings, remove the unpacked delivery, start
 * the program. The steps share the InstallerZustand from installer(), which carries source folder,
 * target folder and backup stamp from one to the next. Names that failed collect in m_fehler, and
 * a non-empty list turns the run into misslungen() even when later steps went through.
 * TubestockMigrieren() and StartprogrammPfad() take their folders as arguments instead.
 */
#include "setup/installer/installation.h"

#include "common/dbase.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "platform/verknuepfung.h"
#include "platform/ziparchiv.h"
#include "setup/gemeinsam/sicherung.h"
#include "setup/installer/installerzustand.h"
#include "setup/installer/ordnerloeschen.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The icon file of the second program the deliveries name, the database program.
const QString kDatenbankIcon = QStringLiteral("ValdrixDBV1.ico");

// Field counts of "tubestock.dbf": a table with fewer than 22 fields counts as old. At most fields
// 0 to 20 are taken over from it, and index 21 is the added one, so kAlteFelder serves both as a
// count and as the index of the new field.
constexpr int kBestandFelder = 22;
constexpr int kAlteFelder = 21;

// Target and source folder are joined with file names by plain concatenation throughout, so both
// must end in a slash: "/opt/valdrix" becomes "/opt/valdrix/", and a path that has one already
// stays as it is.
QString mitSchraegstrich(const QString &ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

// Follows links, so a link to a file counts as a file here. Callers that must refuse links test
// isSymLink() as well.
bool istDatei(const QString &pfad)
{
    return QFileInfo(pfad).isFile();
}

void meldung(const QString &text)
{
    Prompt::zeigen(text);
}

QString bestandText(const QString &grund)
{
    return QStringLiteral("Bestand nicht umgewandelt, alte 'tubestock.dbf' bleibt - stock not converted, old "
                          "'tubestock.dbf' kept: ")
           + grund;
}

// Shared by sichern() and gemeinsameEinstellungen(), so a failed backup reads the same in the log
// whichever step hit it.
QString sicherungFehlerText(const QString &datei)
{
    return QStringLiteral("Sicherung fehlgeschlagen, Datei wird nicht überschrieben - backup failed, file is not "
                          "overwritten: ")
           + datei;
}

} // namespace

QString SetupOptFehltText()
{
    return QString::fromUtf8("Fehler: Datei 'Setup.opt' nicht gefunden - wurden zíp-Dateien vorher entpackt? ")
           + QLatin1Char('\n') + QStringLiteral("Error: file 'setup.opt' not found - are files unziped before installation?");
}

// Both functions set here can be replaced by the caller. An empty starter means nothing is
// launched, and an empty freierPlatz means the space check is skipped.
Installation::Installation(InstallationsFenster fenster) : m_f(std::move(fenster))
{
    starter = [](const QString &programm, const QString &ordner) { return Shell::losgeloestStarten(programm, {}, ordner); };
    freierPlatz = [](const QString &ordner) -> qint64 {
        struct statvfs st {};
        // f_bavail counts the blocks an ordinary account may use, not the ones reserved for root.
        // A result of -1 stands for "unknown", which platzReicht() treats as enough, so a file
        // system that gives no figures does not block the installation.
        if (::statvfs(QFile::encodeName(ordner).constData(), &st) != 0)
            return -1;
        // Both factors are widened before the multiplication, so large disks do not overflow where
        // the struct's fields are narrower than 64 bits.
        return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
    };
}

void Installation::log(const QString &zeile) const
{
    // The log callback may be left out; the other callbacks of m_f are called without such a test
    // and must be set.
    if (m_f.log)
        m_f.log(zeile);
}

// Returns true only when m_fehler is empty after the last file step. Failures up to and including
// the copy end the run at once; a failed backup, conversion or move is only noted, the remaining
// steps still run, and the result is decided before the program would be started.
bool Installation::ausfuehren()
{
    InstallerZustand &z = installer();
    // 1.-3.
    m_f.knoepfe(false, false);
    m_fehler.clear();
    // The source is the current directory at this moment, so the caller must have changed into the
    // delivery's folder before the run. tempOrdnerEntfernen() and starten() change the directory
    // later, hence it is recorded here first.
    z.Quellordner = mitSchraegstrich(QDir::currentPath());
    if (!z.SetupOptionenGelesen) {
        meldung(SetupOptFehltText());
        return false;
    }
    // 4.-5.
    if (!zielPruefen())
        return false;
    const QString &ziel = z.Installationsordner;
    log(QString::fromUtf8("Prüfe ob Verzeichnis bereits existiert. "));
    if (QFileInfo(ziel).isDir()) {
        log(QStringLiteral("Verzeichnis ist bereits vorhanden. "));
    } else if (!QDir().mkpath(ziel)) {
        log(QStringLiteral("Kann Verzeichnis nicht erstellen: ") + ziel);
        meldung(QStringLiteral("Fehler: Verzeichnis kann nicht erstellt werden, Abbruch - error: cannot create "
                               "folder, abort: ")
                + ziel);
        return false;
    }
    // A target nothing can be written to ends the run before anything is touched.
    if (!schreibbar())
        return misslungen();
    // 6.-9. An incomplete copy of the program tree ends the run: nothing is registered,
    // converted or started on top of it.
    schreibschutzEntfernen();
    // Must come before kopieren(): it saves the files the copy is about to replace and fills
    // m_nichtGesichert, which the copy needs to leave unsaved files alone. It also sets the stamp
    // that gemeinsameEinstellungen() uses again.
    sichern();
    if (!kopieren())
        return misslungen();
    // 10.-12.
    verknuepfungen();
    // 13.
    if (TubestockMigrieren(ziel, z.Quellordner, [this](const QString &t) { log(t); }) < 0)
        m_fehler << QStringLiteral("tubestock.dbf");
    // 14.-16.
    bilderLoeschen();
    // Runs after the copy so that settings files which have just been delivered are moved as well,
    // not only those an earlier installation left in the target.
    gemeinsameEinstellungen();
    // Needed a second time because the copy may have brought new read-only files into the target
    // since the first pass.
    schreibschutzEntfernen();
    // 17.-18.
    tempOrdnerEntfernen();
    // Catches what did not stop the run earlier: failed backups, a failed stock conversion and
    // settings files that could not be saved or moved. The links are not among them;
    // verknuepfungen() only logs its failures.
    if (!m_fehler.isEmpty())
        return misslungen();
    log(QString());
    log(QStringLiteral("Installation ist beendet - installation finished"));
    log(QString());
    // 19.-21.
    if (m_f.starten())
        starten();
    m_f.knoepfe(false, true);
    if (m_f.setupBeenden())
        m_f.schliessen();
    return true;
}

// Common end of a failed run once the target has been checked. It may be reached after
// ausfuehren() has already removed the temporary folders, which is harmless because
// tempOrdnerEntfernen() does its work once only.
bool Installation::misslungen()
{
    tempOrdnerEntfernen();
    log(QString());
    log(QStringLiteral("Installation fehlgeschlagen - installation failed"));
    if (!m_fehler.isEmpty())
        log(QStringLiteral("nicht installiert - not installed: ") + m_fehler.join(QStringLiteral(", ")));
    log(QString());
    meldung(QStringLiteral("Installation fehlgeschlagen, die Meldungen nennen die Gründe - installation failed, the "
                           "messages give the reasons"));
    // The window stays open with its log; only the close button works.
    m_f.knoepfe(false, true);
    return false;
}

// Accepts an absolute path whose first folder exists and stores it, with a closing slash, in
// Installationsordner. The later steps read the target from there and not from the window.
bool Installation::zielPruefen()
{
    const QString text = m_f.ziel();
    const QString ungueltig = QString::fromUtf8("Zielverzeichnisname nicht gültig, Abbruch - destinantion directory not valid, abort");
    // The target is absolute; its first folder stands where a drive would.
    const QString erster = text.startsWith(QLatin1Char('/')) ? text.section(QLatin1Char('/'), 1, 1) : QString();
    // For "/opt/valdrix" the first folder is "opt". A relative path, an empty field, "/" and a
    // path starting with "//" all give an empty name and are refused.
    if (erster.isEmpty()) {
        meldung(ungueltig);
        return false;
    }
    const QString laufwerk = QLatin1Char('/') + erster;
    if (!QFileInfo(laufwerk).isDir()) {
        meldung(QStringLiteral("Ziellaufwerk '") + laufwerk
                + QStringLiteral("' existiert nicht, Abbruch - destination drive not available, abort"));
        return false;
    }
    const QString ziel = mitSchraegstrich(text);
    // The corrected path is written back to the window so that the user sees the folder really
    // used; the event loop then runs once to let the field repaint.
    if (ziel != text) {
        m_f.zielSetzen(ziel);
        QCoreApplication::processEvents();
    }
    // Measured with the closing slash: "/opt" becomes "/opt/" with 5 characters and passes, while
    // "/a" becomes "/a/" with 3 and is refused.
    if (ziel.size() < 5) {
        meldung(ungueltig);
        return false;
    }
    installer().Installationsordner = ziel;
    return true;
}

// Gives the owner write permission on the files directly in the target so that they can be
// replaced and changed. Subfolders are not entered.
void Installation::schreibschutzEntfernen() const
{
    const QString &ziel = installer().Installationsordner;
    const QFileInfoList dateien = QDir(ziel).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &f : dateien) {
        const QByteArray n = QFile::encodeName(f.absoluteFilePath());
        struct stat st;
        // chmod() follows links, so lstat() makes sure that the entry itself is a regular file;
        // otherwise the mode of a file outside the target could change. Files that are already
        // writable are passed over without a log line.
        if (lstat(n.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR))
            continue;
        // The mask drops the file type bits and keeps the permissions: 0444 becomes 0644.
        chmod(n.constData(), (st.st_mode & 07777) | S_IWUSR);
        log(QStringLiteral("entferne readonly/remove readonly: ") + ziel + f.fileName());
    }
}

bool Installation::schreibbar() const
{
    const QString &ziel = installer().Installationsordner;
    // A byte written and synced: a read-only folder, a read-only file system and a full
    // disk all show here.
    QTemporaryFile probe(ziel + QStringLiteral(".valdrix-schreibtest-XXXXXX"));
    QString grund;
    if (!probe.open())
        grund = probe.errorString();
    else if (probe.write("x", 1) != 1 || !probe.flush() || (::fsync(probe.handle()) != 0 && errno != EINVAL))
        grund = probe.error() != QFileDevice::NoError ? probe.errorString() : QString::fromLocal8Bit(std::strerror(errno));
    if (grund.isEmpty())
        return true;
    log(QStringLiteral("Zielverzeichnis nicht beschreibbar - destination folder not writable: ") + ziel
        + QStringLiteral(" (") + grund + QLatin1Char(')'));
    return false;
}

// Copies each listed file that exists in the target to "backup/<name><stamp>". A failure does not
// stop the loop: the name goes into m_nichtGesichert, so the copy spares the file, and into
// m_fehler, so the run ends as failed.
void Installation::sichern()
{
    InstallerZustand &z = installer();
    z.Sicherungsstempel = SicherungsstempelBilden();
    const QString backup = z.Installationsordner + QStringLiteral("backup");
    m_nichtGesichert.clear();
    bool ordnerGemeldet = false;
    for (const QString &zeile : m_f.sicherungsliste()) {
        // mkpath() also succeeds when the folder exists, so calling it for each line does no harm;
        // the flag keeps the message from repeating.
        if (!QDir().mkpath(backup) && !ordnerGemeldet) {
            log(QStringLiteral("Backup-Verzeichnis kann nicht erstellt werden - cannot create backup folder: ") + backup);
            ordnerGemeldet = true;
        }
        const QString datei = Pfade::inOrdner(z.Installationsordner, zeile);
        if (zeile.isEmpty() || !istDatei(datei))
            continue;
        const QString ziel = backup + QLatin1Char('/') + zeile + z.Sicherungsstempel;
        log(QStringLiteral("Backup '") + zeile + QStringLiteral("' nach ") + ziel);
        if (!DateiSichern(datei, backup, zeile, z.Sicherungsstempel)) {
            log(sicherungFehlerText(zeile));
            // Stores the name as it stands in the path found, not as typed in the list, since
            // kopieren() compares it with names of the delivery.
            m_nichtGesichert << QFileInfo(datei).fileName();
            m_fehler << QFileInfo(datei).fileName();
        }
    }
}

// A listed name protects only a file that is already there. On a first installation nothing is
// protected and the listed files are delivered normally; a folder of that name in the target does
// not count.
bool Installation::geschuetzt(const QString &name, const QString &zielDatei) const
{
    if (!istDatei(zielDatei))
        return false;
    for (const QString &zeile : m_f.nichtUeberschreiben())
        if (zeile.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Works in two passes over the same entries: the first collects the files to be written for the
// space check, the second copies. Both must apply the same protection rules, or the estimate no
// longer fits what is written.
bool Installation::kopieren()
{
    const InstallerZustand &z = installer();
    const QString &quelle = z.Quellordner;
    const QString &ziel = z.Installationsordner;
    log(QString());
    log(QStringLiteral("Dateien kopieren - copy files"));
    log(QStringLiteral("Quellverzeichnis - source folder: ") + quelle);
    log(QStringLiteral("Zielverzeichnis - destination folder: ") + ziel);

    // Protected: a listed name (any case) that the target holds as a file, at the top or
    // in a folder copied whole, or a file whose backup failed.
    auto obenGeschuetzt = [&](const QString &n) {
        if (geschuetzt(n, Pfade::inOrdner(ziel, n)))
            return true;
        // An unsaved file is spared even if it is not on the protected list, because replacing it
        // would lose its only copy.
        for (const QString &g : m_nichtGesichert)
            if (g.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Inside folders only the bare file name is compared, so a listed "a.dat" also protects
    // "sub/a.dat" if the target has it.
    auto innenGeschuetzt = [&](const QString &zielDatei) {
        const QFileInfo fi(zielDatei);
        return geschuetzt(fi.fileName(), Pfade::inOrdner(fi.path(), fi.fileName()));
    };

    // QDir::System makes broken links show up, so they are reported below instead of being passed
    // over. Hidden entries at the top level are not listed and therefore not installed.
    const QFileInfoList eintraege = QDir(quelle).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // What the copy needs, before anything is written.
    QList<QPair<QString, QString>> kopien;
    for (const QFileInfo &e : eintraege) {
        if (e.isSymLink() || obenGeschuetzt(e.fileName()))
            continue;
        if (!e.isDir()) {
            kopien.append({e.absoluteFilePath(), ziel + e.fileName()});
            continue;
        }
        // Without FollowSymlinks the iterator does not descend into linked folders.
        QDirIterator it(e.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            const QString zielDatei = ziel + e.fileName() + QLatin1Char('/') + QDir(e.absoluteFilePath()).relativeFilePath(datei);
            if (!it.fileInfo().isSymLink() && !innenGeschuetzt(zielDatei))
                kopien.append({datei, zielDatei});
        }
    }
    // The target folder itself is entered as the failed item, since no single file is to blame.
    if (!platzReicht(kopien)) {
        m_fehler << ziel;
        return false;
    }

    bool ok = true;
    for (const QFileInfo &e : eintraege) {
        const QString n = e.fileName();
        if (obenGeschuetzt(n)) {
            log(QString::fromUtf8("  + + + + + überspringe Datei - skip file: ") + n);
            continue;
        }
        QStringList gruende;
        KopierOptionen o;
        o.fehler = &gruende;
        int r;
        if (e.isSymLink()) {
            log(QStringLiteral("kopiere Datei - copy file: ") + n);
            // No copy is tried. The nonzero result sends the link into the error branch below, so
            // a link in the delivery makes the copy fail.
            gruende << n + QStringLiteral(": Verknüpfung - link");
            r = 5; // a link is never installed
        } else if (e.isDir()) {
            log(QStringLiteral("kopiere Verzeichnis - copy folder: ") + n);
            // Asked for each file inside the folder; false skips that file and is not an error.
            o.jeDatei = [&](const QString &relativ, const QString &zielDatei) {
                if (!innenGeschuetzt(zielDatei))
                    return true;
                log(QString::fromUtf8("  + + + + + überspringe Datei - skip file: ") + n + QLatin1Char('/') + relativ);
                return false;
            };
            // A folder is given the target's parent folder, a single file its full target name.
            r = DateienKopieren(e.absoluteFilePath(), ziel, o);
        } else {
            log(QStringLiteral("kopiere Datei - copy file: ") + n);
            r = DateienKopieren(e.absoluteFilePath(), ziel + n, o);
        }
        // The loop goes on after an error, so one run names every entry that failed; the result is
        // still false and ausfuehren() stops after the copy.
        if (r != 0) {
            log(QStringLiteral("Fehler - error +++++++++++++ : ") + n);
            for (const QString &g : gruende)
                log(QStringLiteral("    ") + g);
            m_fehler << n;
            ok = false;
        }
    }
    return ok;
}

bool Installation::platzReicht(const QList<QPair<QString, QString>> &kopien) const
{
    const QString &ziel = installer().Installationsordner;
    const qint64 frei = freierPlatz ? freierPlatz(ziel) : -1;
    if (frei < 0)
        return true;
    // Each file is written beside the one it replaces and then takes its place: the new
    // bytes beyond the old ones, plus room for the largest file while both exist.
    qint64 noetig = 0, groesste = 0;
    for (const auto &k : kopien) {
        const qint64 neu = QFileInfo(k.first).size();
        const QFileInfo alt(k.second);
        const qint64 bisher = alt.isFile() && !alt.isSymLink() ? alt.size() : 0;
        // Example: a 10 MB file replacing one of 8 MB adds 2, a new 3 MB file adds 3, and the
        // largest file adds 10, so 15 MB are needed. A file that shrinks counts as 0 and does not
        // offset others.
        noetig += std::max<qint64>(0, neu - bisher);
        groesste = std::max(groesste, neu);
    }
    noetig += groesste;
    if (noetig <= frei)
        return true;
    // Rounds up to whole megabytes for the message only: 1048577 bytes show as 2 MB. The
    // comparison above uses exact bytes.
    auto mb = [](qint64 b) { return QString::number((b + (1 << 20) - 1) >> 20) + QStringLiteral(" MB"); };
    log(QString::fromUtf8("Nicht genug freier Speicher im Zielverzeichnis: %1 benötigt, %2 frei - not enough free "
                          "space in the destination folder: %1 needed, %2 free")
            .arg(mb(noetig), mb(frei)));
    return false;
}

// Failures here are logged but do not enter m_fehler: the program is installed and usable without
// its desktop entry or file type.
void Installation::verknuepfungen() const
{
    const InstallerZustand &z = installer();
    const QString &ziel = z.Installationsordner;
    ShellLinkKonfig k;
    k.Ziel = ziel + z.Startprogramm;
    k.Arbeitsordner = ziel;
    k.Name = m_f.programmname();
    // A program file carries no icon on Linux: the entries name the icon files the
    // delivery holds (the tester program's is the one of its measured data).
    k.Icondatei = ziel + z.DateitypIcon;
    QString grund;
    if (ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY, &grund)) {
        log(QStringLiteral("Icon auf Desktop erstellt"));
    } else {
        log(QString::fromUtf8("Fehler beim Erstellen einer Verknüpfung auf dem Desktop"));
        log(QStringLiteral("    ") + grund);
    }

    if (!z.ZweitesProgramm.isEmpty()) {
        // k is reused, so the second entry keeps the target as its working folder and changes only
        // program, name and icon.
        k.Ziel = ziel + z.ZweitesProgramm;
        k.Name = z.ZweitesProgrammName;
        k.Icondatei = ziel + kDatenbankIcon;
        if (!ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY, &grund))
            log(QStringLiteral("    ") + grund);
    }

    if (!z.DateitypErweiterung.isEmpty()) {
        if (DateitypRegistrieren(z.DateitypErweiterung, z.DateitypName, ziel + z.Startprogramm, ziel + z.DateitypIcon, 0,
                                 false, &grund)) {
            log(QStringLiteral("Dateierweiterung ") + z.DateitypErweiterung + QString::fromUtf8(" verknüpft mit ") + ziel
                + z.Startprogramm + QStringLiteral(" : ") + z.DateitypName + QStringLiteral(" : ") + ziel + z.DateitypIcon);
        } else {
            log(QStringLiteral("Dateityp konnte nicht registriert werden !"));
            log(QStringLiteral("    ") + grund);
        }
    }
}

void Installation::bilderLoeschen() const
{
    // Only the working pictures the programs leave behind; delivered pictures stay.
    const QString &ziel = installer().Installationsordner;
    const QFileInfoList dateien = QDir(ziel).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : dateien) {
        // Compared in lower case because Linux file names are case-sensitive: "TEMP.BMP" is
        // removed too, while "temp1.bmp" stays.
        const QString n = f.fileName().toLower();
        if (n != QLatin1String("temp.bmp") && n != QLatin1String("barcode.bmp"))
            continue;
        QFile::remove(f.absoluteFilePath());
        log(QString::fromUtf8("lösche Datei/delete file: ") + ziel + f.fileName());
    }
}

// Moves the settings files from the target to the shared folder named in
// "Verzeichnisse_paths.dat". Without that file, or without a folder in it, they stay in the
// target. It relies on sichern() having set the backup stamp of this run.
void Installation::gemeinsameEinstellungen()
{
    const InstallerZustand &z = installer();
    const QString &ziel = z.Installationsordner;
    const QString datei = Pfade::inOrdner(ziel, QStringLiteral("Verzeichnisse_paths.dat"));
    if (!istDatei(datei))
        return;
    QString c;
    TagDateiLesen(datei, [&](QIODevice &d) {
        // The texts can only be read in sequence, so the first two are read and dropped to reach
        // the third, which holds the folder.
        TextLaden(d);
        TextLaden(d);
        c = TextLaden(d);
    });
    // An empty text or a single character counts as no shared folder.
    if (c.size() <= 1)
        return;
    // Resolved the way the programs resolve it, with the target as their program folder.
    BibliothekZustand &b = bibliothek();
    const QString programmordner = b.programmordner;
    // The program folder is global state, replaced just for the call of PfadAufloesen() and put
    // back right after. It is set without the closing slash: "/opt/valdrix/" becomes
    // "/opt/valdrix".
    b.programmordner = ziel.left(ziel.size() - 1);
    QString ordner = PfadAufloesen(c);
    b.programmordner = programmordner;
    if (QDir::isRelativePath(ordner))
        ordner = ziel + ordner;

    const QString backup = ziel + QStringLiteral("backup");
    SicherVerschiebenMeldungen m;
    m.gesichert = [this](const QString &name, const QString &sicherung) {
        log(QStringLiteral("Backup '") + name + QStringLiteral("' nach ") + sicherung);
    };
    m.nichtGesichert = [this](const QString &d) {
        log(sicherungFehlerText(d));
        m_fehler << d;
    };
    m.nichtVerschoben = [this](const QString &d, const QString &grund) {
        log(QStringLiteral("Fehler - error +++++++++++++ : ") + d);
        log(QStringLiteral("    ") + grund);
        m_fehler << d;
    };
    const char *const dateien[] = {"Zudadidavoriz.dat", "Valdrix_Links.dat", "TubestockMaske.dat", "*.apf", "*.ctp",
                                   "*.kpa", "*.job", "ValdrixDBKartonGroesse.csv"};
    for (const char *d : dateien) {
        const QString name = QString::fromLatin1(d);
        // Entries starting with "*" are patterns and are joined to the target unchanged; fixed
        // names are looked up through Pfade::inOrdner().
        const QString quelle = name.startsWith(QLatin1Char('*')) ? ziel + name : Pfade::inOrdner(ziel, name);
        SicherVerschieben(quelle, ordner, backup, z.Sicherungsstempel, m);
    }
}

// Does nothing if no archive was unpacked, since then the source is not a temporary folder and
// must not be deleted. m_tempEntfernt guards the second call that comes when a run fails after its
// last file step.
void Installation::tempOrdnerEntfernen() const
{
    const InstallerZustand &z = installer();
    if (z.Entpackordner.isEmpty() || m_tempEntfernt)
        return;
    m_tempEntfernt = true;
    log(QString::fromUtf8("lösche TempPfad/remove temp path: ") + z.Entpackordner);
    // Out of the folder before it goes.
    QDir::setCurrent(z.Installationsordner);
    OrdnerLoeschen(z.Entpackordner, true);
    OrdnerLoeschen(z.Zipordner, true);
}

void Installation::starten() const
{
    const InstallerZustand &z = installer();
    log(QStringLiteral("starte Anwendung - launching software"));
    QDir::setCurrent(z.Installationsordner);
    const QString programm = StartprogrammPfad(z.Installationsordner, z.Startprogramm);
    // If StartprogrammPfad() rejects the program, nothing is started and the installation still
    // counts as finished.
    if (!programm.isEmpty() && starter)
        starter(programm, z.Installationsordner);
    QCoreApplication::processEvents();
}

// Returns the full path of the program to start, or an empty string if the name is not a usable
// relative path, or the file is missing, is a link, is not executable or really lies outside the
// target.
QString StartprogrammPfad(const QString &installationsordner, const QString &startprogramm)
{
    QString grund;
    const QString relativ = Zip::mitgliedPfad(startprogramm, &grund);
    if (relativ.isEmpty())
        return {};
    const QString pfad = mitSchraegstrich(installationsordner) + relativ;
    const QFileInfo fi(pfad);
    if (fi.isSymLink() || !fi.isFile() || !fi.isExecutable())
        return {};
    // No folder on the way may lead out of the target either.
    const QString ordner = QFileInfo(installationsordner).canonicalFilePath();
    // Both paths are compared with their links resolved. The slash added to the folder matters:
    // without it "/opt/valdrix" would also match "/opt/valdrix2/prog".
    if (ordner.isEmpty() || !fi.canonicalFilePath().startsWith(mitSchraegstrich(ordner)))
        return {};
    return pfad;
}

namespace {

// Fields and live/deleted records of a table of the target, read through an instance of
// its own; fields 0 when it does not open.
struct TabellenBlick {
    int felder = 0;
    quint32 anzahl = 0;
};
TabellenBlick blick(const QString &pfad)
{
    DbaseInstanz t(2);
    TabellenBlick b;
    // Leaving felder at 0 has two effects in TubestockMigrieren(): an unreadable "tubestock.dbf"
    // ends in an error, and an unreadable "tubestockalt.dbf" is not used to resume.
    if (t.open(pfad) == 1) {
        b.felder = t.anzahlFelder;
        b.anzahl = t.anzahl;
    }
    return b;
}

} // namespace

// Returns 1 after a conversion, 0 if there is nothing to convert and -1 on failure. Records keep
// their positions, and "tubestock.dbf" is replaced only in the last step.
int TubestockMigrieren(const QString &installationsordner, const QString &quellordner,
                       const std::function<void(const QString &)> &log)
{
    const QString ziel = mitSchraegstrich(installationsordner);
    const QString tabelle = ziel + QStringLiteral("tubestock.dbf");
    const QString alt = ziel + QStringLiteral("tubestockalt.dbf");
    // exists() follows links and is false for a broken one, so the link test is needed to notice
    // it. Links and folders of that name are then refused.
    const bool tabelleDa = QFileInfo::exists(tabelle) || QFileInfo(tabelle).isSymLink();
    if (tabelleDa && (QFileInfo(tabelle).isSymLink() || !istDatei(tabelle))) {
        log(bestandText(QStringLiteral("keine Datei - no file")));
        return -1;
    }
    // What a stopped run left: the new table is built under a temporary name, which the
    // next start of a program removes as well.
    GanzeDatei::resteEntfernen(ziel);
    const TabellenBlick jetzt = tabelleDa ? blick(tabelle) : TabellenBlick{};
    // A conversion an earlier run began and did not finish: the old records are in
    // "tubestockalt.dbf" (old layout) and "tubestock.dbf" is missing or a new-layout table
    // with fewer records (a finished conversion leaves as many, and records are only ever
    // added). It is done again from "tubestockalt.dbf".
    const TabellenBlick vorher = istDatei(alt) && !QFileInfo(alt).isSymLink() ? blick(alt) : TabellenBlick{};
    // Example: 500 records in a 21-field "tubestockalt.dbf" and 320 in a 22-field "tubestock.dbf"
    // mean an unfinished conversion; with 500 in both it is complete and 0 is returned below.
    const bool halbfertig = vorher.felder > 0 && vorher.felder < kBestandFelder
                            && (!tabelleDa || (jetzt.felder >= kBestandFelder && jetzt.anzahl < vorher.anzahl));
    if (!halbfertig) {
        if (!tabelleDa || jetzt.felder >= kBestandFelder)
            return 0; // no stock yet, or already in the new layout
        log(QStringLiteral("importiere Daten in neue 'tubestock.dbf'  /  import data to new 'tubestock.dbf'"));
        if (jetzt.felder == 0) {
            log(bestandText(QStringLiteral("Tabelle nicht lesbar - table cannot be read")));
            return -1;
        }
    } else {
        log(QStringLiteral("setze unterbrochene Umwandlung fort, aus 'tubestockalt.dbf'  /  resuming an interrupted "
                           "conversion from 'tubestockalt.dbf'"));
    }
    const QString quelle = halbfertig ? alt : tabelle;

    // The delivery's table gives the new header; it is only read (the delivery may lie on a
    // medium or a share this account may only read).
    const QString neu = mitSchraegstrich(quellordner) + QStringLiteral("tubestock.dbf");
    if (!istDatei(neu)) {
        log(bestandText(QStringLiteral("neue Tabelle fehlt - new table missing")));
        return -1;
    }
    // The new table starts empty, whatever the delivery's table holds: it receives exactly
    // the old records.
    const QByteArray leer = DbaseLeererKopf(neu);
    // A dBase header has 32 bytes, 32 more per field and one end byte. For 22 fields that is 737
    // bytes, and (737 - 33) / 32 gives 22 again.
    if (leer.isEmpty() || (leer.size() - 33) / 32 < kBestandFelder) {
        log(bestandText(leer.isEmpty() ? QStringLiteral("neue Tabelle nicht lesbar - new table cannot be read: ") + neu
                                       : QStringLiteral("neue Tabelle nicht im neuen Format - new table not in the new layout")));
        return -1;
    }

    // Built whole under a temporary name beside it; "tubestock.dbf" is replaced by one
    // rename only when every record is in. Stopped anywhere before, the old table is as it
    // was (or, resuming, "tubestockalt.dbf" still holds every old record).
    const QString zwischen = ziel + GanzeDatei::zwischenName(QStringLiteral("tubestock.dbf"));
    // Every failure from here on must leave through this function, so that both tables are closed
    // and the temporary file is gone. It returns -1 for the caller to pass on.
    auto aufgeben = [&](const QString &grund) {
        dbase_close();
        dbase2_close();
        QFile::remove(zwischen);
        log(bestandText(grund));
        return -1;
    };
    QString grund;
    if (!GanzeDatei::schreiben(zwischen, [&](QIODevice &d) { return d.write(leer) == leer.size(); }, &grund))
        return aufgeben(QStringLiteral("neue Tabelle nicht geschrieben - new table not written: ") + grund);
    if (dbase_open(quelle) != 1 || dbase2_open(zwischen) != 1)
        return aufgeben(QStringLiteral("Tabelle nicht lesbar - table cannot be read"));
    // q and n are the instances behind the dbase_ and dbase2_ calls: source and new table.
    DbaseInstanz &q = dbase().inst1;
    DbaseInstanz &n = dbase().inst2;
    // A source with 19 fields fills fields 0 to 18; 19 and 20 stay blank.
    const int kopieren = std::min(kAlteFelder, q.anzahlFelder);
    for (quint32 k = 0; k < q.anzahl; ++k) {
        const int r = dbase_read(k);
        // -2 gives up the whole conversion, because skipping a record would shift the later ones.
        // -3 marks a deleted record.
        if (r == -2)
            return aufgeben(QStringLiteral("Datensatz nicht lesbar - record cannot be read"));
        // The record buffer is reused, so it is blanked first; otherwise fields not written below
        // would keep the previous record's text.
        n.satz.fill(' ');
        if (r == -3) {
            // Deleted stays deleted, at its position, with blank fields.
            if (dbase2_write(k) != 1 || n.loeschen(k, ' ') != 1)
                return aufgeben(QStringLiteral("Datensatz nicht geschrieben - record not written"));
            continue;
        }
        for (int f = 0; f < kopieren; ++f) {
            // The pair belongs together: the first call fetches field f of the source record, the
            // second puts it into field f of the new one.
            dbase_feldholen(f);
            dbase2_tr(f);
        }
        // The added 22nd field has no counterpart in the old table and is set to "1" in each live
        // record.
        dbase2_trText(kAlteFelder, QStringLiteral("1"));
        if (dbase2_write(k) != 1)
            return aufgeben(QStringLiteral("Datensatz nicht geschrieben - record not written"));
    }
    // The count is fetched again after writing and must match the source, and the data must be on
    // disk, before the old table may be replaced.
    n.anzahlholen();
    if (n.anzahl != q.anzahl || !n.aufPlatte())
        return aufgeben(QStringLiteral("Datensatz nicht geschrieben - record not written"));
    dbase_close();
    dbase2_close();
    // When resuming, "tubestockalt.dbf" is the source and holds the full old stock, so it must not
    // be removed or overwritten.
    if (!halbfertig) {
        // The old table stays as "tubestockalt.dbf": a second name of the same file, so
        // "tubestock.dbf" is there at every moment.
        if ((QFileInfo::exists(alt) || QFileInfo(alt).isSymLink()) && !QFile::remove(alt))
            return aufgeben(QStringLiteral("'tubestockalt.dbf' kann nicht entfernt werden - cannot remove 'tubestockalt.dbf'"));
        // A hard link needs no copying; the copy is the fallback for file systems without them. If
        // the run stops between this step and the rename, both names hold the old layout and the
        // next run converts normally.
        if (::link(QFile::encodeName(tabelle).constData(), QFile::encodeName(alt).constData()) != 0
            && !GanzeDatei::kopieren(tabelle, alt, false, &grund))
            return aufgeben(QStringLiteral("Umbenennen fehlgeschlagen - rename failed"));
    }
    // rename() replaces the name in one step: the old data lives on under "tubestockalt.dbf", and
    // no moment exists without a "tubestock.dbf" that was there before.
    if (::rename(QFile::encodeName(zwischen).constData(), QFile::encodeName(tabelle).constData()) != 0)
        return aufgeben(QStringLiteral("Umbenennen fehlgeschlagen - rename failed: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return 1;
}
