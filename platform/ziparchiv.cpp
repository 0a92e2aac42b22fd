/*
 * Unpacks zip archives, including those with other data in front, and packs a folder or a single
 * file into a new one. entpacken finds the start through archivAnfang, checks name, kind and
 * declared size of the members, and begins to write only when they all pass. Paths on disk come
 * from the parts mitgliedPfad lets through and are opened folder by folder in ordnerOeffnen. Both
 * packing functions queue their sources on an archive from neuesArchiv; the data is read and
 * written in zip_close, so files and buffers must last until then.
 */
#include "platform/ziparchiv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace Zip {
namespace {

// End-of-central-directory record (22 bytes + comment), zip64 locator (20) and zip64
// record without extensible data (56): the most a search from the end has to read.
constexpr qint64 kEndeLesen = 22 + 65535 + 20 + 56;

// The casts to quint8 matter where char is signed: a byte of 0xFF would otherwise extend its sign
// over the upper bits. Reading byte by byte also needs no alignment.
quint16 le16(const char *p)
{
    return static_cast<quint16>(static_cast<quint8>(p[0]) | (static_cast<quint8>(p[1]) << 8));
}

quint32 le32(const char *p)
{
    return static_cast<quint32>(le16(p)) | (static_cast<quint32>(le16(p + 2)) << 16);
}

quint64 le64(const char *p)
{
    return static_cast<quint64>(le32(p)) | (static_cast<quint64>(le32(p + 4)) << 32);
}

// Opens (and with anlegen first creates) the folder below basis named by teile, one part
// at a time and never through a link. -1 when a part is missing, a link or no folder.
int ordnerOeffnen(int basis, const QStringList &teile, bool anlegen)
{
    // Works on a copy, so the loop can close each level while the caller's basis stays open. With
    // no parts the copy itself is returned; the caller must close the result in either case.
    int fd = fcntl(basis, F_DUPFD_CLOEXEC, 0);
    for (const QString &t : teile) {
        if (fd < 0)
            return -1;
        const QByteArray n = QFile::encodeName(t);
        // An existing entry is accepted here, and the openat below decides whether it is a real
        // folder. Rights of 0700 let the owner fill it until entpacken sets the final ones.
        if (anlegen && mkdirat(fd, n.constData(), 0700) != 0 && errno != EEXIST) {
            close(fd);
            return -1;
        }
        // O_NOFOLLOW guards only the last part of a path, which is why each part gets its own
        // call.
        const int naechster = openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = naechster;
    }
    return fd;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped and repeats a
// call interrupted by a signal. After false, errno tells the caller why.
bool allesSchreiben(int fd, const char *daten, qint64 laenge)
{
    while (laenge > 0) {
        const ssize_t n = write(fd, daten, static_cast<size_t>(laenge));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        daten += n;
        laenge -= n;
    }
    return true;
}

// One checked member of the archive. teile holds the path parts used on disk, name serves for
// messages, and groesse is the declared unpacked size that the writing loop enforces.
struct Mitglied {
    zip_uint64_t index = 0;
    QString name;
    QStringList teile;
    bool ordner = false;
    mode_t rechte = 0644;
    zip_uint64_t groesse = 0;
};

QString zipFehler(zip_error_t *e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// Reads the last error kept in the archive handle, so it has to run before zip_discard frees that
// handle.
QString zipFehler(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

} // namespace

// ende must be the last bytes of the file. The directory's real start less its recorded offset is
// the length of the data in front: in a file of 1100 bytes with the end record at 1078, a
// directory of 100 bytes starts at 978; a recorded offset of 778 puts the archive's start at 200.
// Returns -1 when the records are missing or do not fit together.
qint64 archivAnfangIn(const QByteArray &ende, qint64 dateigroesse)
{
    const qint64 basis = dateigroesse - ende.size();
    if (basis < 0)
        return -1;
    const char *d = ende.constData();
    // Searches backwards; with fewer than 22 bytes the loop does not run and the result is -1.
    for (qint64 i = ende.size() - 22; i >= 0; --i) {
        const char *p = d + i;
        // The record's comment must end exactly at the end of the file, which rules out signature
        // bytes that merely occur in other data.
        if (std::memcmp(p, "PK\x05\x06", 4) != 0 || i + 22 + le16(p + 20) != ende.size())
            continue;
        quint64 cdGroesse = le32(p + 12);
        quint64 cdOffset = le32(p + 16);
        qint64 cdEnde = basis + i;
        // A zip64 locator directly before the end record means that size and offset come from the
        // zip64 record. That record must sit directly before the locator, with a length field of
        // 44: its 56 bytes less the 12 of signature and length field.
        if (i >= 20 && std::memcmp(p - 20, "PK\x06\x07", 4) == 0) {
            const qint64 r = i - 20 - 56;
            if (r < 0 || std::memcmp(d + r, "PK\x06\x06", 4) != 0 || le64(d + r + 4) != 44)
                return -1;
            cdGroesse = le64(d + r + 40);
            cdOffset = le64(d + r + 48);
            cdEnde = basis + r;
        }
        // This check and the one on cdOffset keep the subtractions from going below zero on
        // damaged values.
        if (cdGroesse > static_cast<quint64>(cdEnde))
            return -1;
        const qint64 cdAnfang = cdEnde - static_cast<qint64>(cdGroesse);
        if (cdOffset > static_cast<quint64>(cdAnfang))
            return -1;
        return cdAnfang - static_cast<qint64>(cdOffset);
    }
    return -1;
}

qint64 archivAnfang(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qint64 groesse = f.size();
    const qint64 lesen = std::min(groesse, kEndeLesen);
    if (!f.seek(groesse - lesen))
        return -1;
    const QByteArray ende = f.read(lesen);
    // A short read would shift the positions that archivAnfangIn counts from the end of the file.
    if (ende.size() != lesen)
        return -1;
    return archivAnfangIn(ende, groesse);
}

namespace {
bool istSteuerzeichen(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString megabyte(quint64 bytes)
{
    // Rounds up to whole units of 2^20 bytes, so 1 byte shows as 1 MB and not as 0.
    return QString::number((bytes + (1 << 20) - 1) >> 20) + QStringLiteral(" MB");
}
} // namespace

// Makes a name fit for one line of a message: a line break turns into \x0a. The result is for
// display and is not used as a path.
QString anzeigeName(const QString &name)
{
    QString r;
    for (const QChar c : name) {
        if (istSteuerzeichen(c))
            r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

// Gives the cleaned relative path, or an empty string with the reason in grund. An empty result
// alone is no refusal: "./" yields no path and no reason, so callers have to look at grund.
QString mitgliedPfad(const QString &name, QString *grund)
{
    QString g;
    QString n = name;
    // Turning backslashes round first lets the checks below catch "..\x" and "\x" as well.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList teile;
    if (n.isEmpty()) {
        g = QStringLiteral("leerer Name - empty name");
    } else if (std::any_of(n.cbegin(), n.cend(), istSteuerzeichen)) {
        // A line break or an escape in a name would forge lines of the log and the messages.
        g = QStringLiteral("Steuerzeichen im Namen - control character in name");
    } else if (n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n[1] == QLatin1Char(':'))) {
        // The colon test covers drive names with and without a slash, such as "C:/x" and "C:x".
        g = QStringLiteral("absoluter Name - absolute name");
    } else {
        // "a//./b" becomes "a/b", while a single ".." refuses the whole name, even "a/../b", which
        // would stay inside.
        for (const QString &t : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (t == QLatin1String(".."))
                g = QStringLiteral("'..' im Namen - '..' in name");
            else if (t != QLatin1String("."))
                teile << t;
        }
    }
    if (grund)
        *grund = g;
    return g.isEmpty() ? teile.join(QLatin1Char('/')) : QString();
}

bool mitgliedArtZulaessig(quint8 system, quint32 attribute)
{
    if (system != ZIP_OPSYS_UNIX)
        return true; // other systems record no links or devices
    // Unix archivers store the file mode in the upper 16 bits. 0xA1FF0000 carries the kind of a
    // symbolic link and is refused; a kind of 0 means none was recorded and passes.
    const mode_t art = static_cast<mode_t>(attribute >> 16) & S_IFMT;
    return art == 0 || art == S_IFREG || art == S_IFDIR;
}

// Stops at the first failure and reports it; members written before that stay on disk. A negative
// hoechstens sets no bound, and jeMitglied is called before each member is unpacked.
EntpackBericht entpacken(const QString &datei, const QString &zielordner,
                         const std::function<void(const QString &)> &jeMitglied, qint64 hoechstens)
{
    EntpackBericht b;
    const qint64 anfang = archivAnfang(datei);
    if (anfang < 0) {
        b.ergebnis = Ergebnis::KeinArchiv;
        return b;
    }
    const qint64 groesse = QFileInfo(datei).size();

    zip_error_t fehler;
    zip_error_init(&fehler);
    // The source begins at the archive's own start, so the offsets recorded inside it fit again.
    zip_source_t *quelle = zip_source_file_create(QFile::encodeName(datei).constData(), static_cast<zip_uint64_t>(anfang),
                                                  groesse - anfang, &fehler);
    zip_t *za = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler) : nullptr;
    if (!za) {
        // zip_open_from_source takes over the source only when it succeeds; after a failure it
        // still has to be freed here.
        if (quelle)
            zip_source_free(quelle);
        b.grund = zipFehler(&fehler);
        zip_error_fini(&fehler);
        return b;
    }
    zip_error_fini(&fehler);
    // Closes the archive on each return below. Error texts are copied into b before that happens.
    struct Schliessen {
        zip_t *za;
        ~Schliessen() { zip_discard(za); }
    } schliessen{za};

    // Every member is checked before anything is written.
    QList<Mitglied> mitglieder;
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        Mitglied m;
        m.index = static_cast<zip_uint64_t>(i);
        const char *roh = zip_get_name(za, m.index, ZIP_FL_ENC_GUESS);
        if (!roh) {
            b.grund = zipFehler(za);
            return b;
        }
        m.name = QString::fromUtf8(roh);
        QString grund;
        const QString pfad = mitgliedPfad(m.name, &grund);
        // A name in the old code page decodes its control bytes to pictures: the stored
        // bytes count.
        const QByteArray gespeichert(zip_get_name(za, m.index, ZIP_FL_ENC_RAW));
        if (grund.isEmpty() && std::any_of(gespeichert.cbegin(), gespeichert.cend(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
            })) {
            grund = QStringLiteral("Steuerzeichen im Namen - control character in name");
            // The stored bytes replace the decoded name, so that anzeigeName sees the control
            // characters and escapes them.
            m.name = QString::fromUtf8(gespeichert);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attribute = 0;
        zip_file_get_external_attributes(za, m.index, 0, &system, &attribute);
        if (grund.isEmpty() && !mitgliedArtZulaessig(system, attribute))
            grund = QStringLiteral("Verknüpfung oder Sonderdatei - link or special file");
        if (!grund.isEmpty()) {
            b.ergebnis = Ergebnis::Unzulaessig;
            b.mitglied = anzeigeName(m.name);
            b.grund = grund;
            return b;
        }
        const mode_t unixModus = static_cast<mode_t>(attribute >> 16);
        // Either sign is enough: archives without Unix modes mark a folder only by the trailing
        // separator.
        m.ordner = m.name.endsWith(QLatin1Char('/')) || m.name.endsWith(QLatin1Char('\\'))
                   || (system == ZIP_OPSYS_UNIX && (unixModus & S_IFMT) == S_IFDIR);
        m.teile = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // The mask drops the setuid, setgid and sticky bits: 0104755 becomes 0755. Recorded rights
        // of 0 fall back to the defaults.
        if (system == ZIP_OPSYS_UNIX && (unixModus & 0777) != 0)
            m.rechte = unixModus & 0777;
        else
            m.rechte = m.ordner ? 0755 : 0644;
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is required, since the sum below and the writing loop both rely on it.
        if (zip_stat_index(za, m.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            b.mitglied = anzeigeName(m.name);
            b.grund = zipFehler(za);
            return b;
        }
        m.groesse = st.size;
        // A name like "./" leaves no parts and is passed over, so teile.last() below has an
        // element to return.
        if (!m.teile.isEmpty())
            mitglieder << m;
    }

    // What the members unpack to, against the bound and the free space, before anything
    // is written (a member never writes more than it declares).
    quint64 summe = 0;
    // The sum stops at the largest value; if it wrapped round, huge declared sizes could pass as a
    // small total.
    for (const Mitglied &m : mitglieder)
        summe = m.groesse > std::numeric_limits<quint64>::max() - summe ? std::numeric_limits<quint64>::max()
                                                                         : summe + m.groesse;
    if (hoechstens >= 0 && summe > static_cast<quint64>(hoechstens)) {
        b.ergebnis = Ergebnis::ZuGross;
        b.grund = QStringLiteral("ausgepackt %1, erlaubt %2 - unpacked %1, allowed %2")
                      .arg(megabyte(summe), megabyte(static_cast<quint64>(hoechstens)));
        return b;
    }
    struct statvfs platz {};
    // If the free space cannot be read, this check is skipped; a missing target folder then shows
    // up in the open below.
    if (statvfs(QFile::encodeName(zielordner).constData(), &platz) == 0) {
        const quint64 frei = static_cast<quint64>(platz.f_bavail) * platz.f_frsize;
        if (summe > frei) {
            b.ergebnis = Ergebnis::ZuGross;
            b.grund = QStringLiteral("ausgepackt %1, frei %2 - unpacked %1, free %2").arg(megabyte(summe), megabyte(frei));
            return b;
        }
    }

    // The target folder must already exist and may itself be reached through a link; links are
    // refused only below it.
    const int basis = open(QFile::encodeName(zielordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (basis < 0) {
        b.grund = QString::fromLocal8Bit(std::strerror(errno));
        return b;
    }
    struct FdSchliessen {
        int fd;
        ~FdSchliessen() { close(fd); }
    } basisSchliessen{basis};

    QList<Mitglied> ordner;
    QByteArray puffer(64 * 1024, Qt::Uninitialized);
    for (const Mitglied &m : mitglieder) {
        // Set before the work starts, so each failure return in the loop names its member. It is
        // cleared again on success.
        b.mitglied = anzeigeName(m.name);
        if (jeMitglied)
            jeMitglied(m.name);
        if (m.ordner) {
            const int fd = ordnerOeffnen(basis, m.teile, true);
            if (fd < 0) {
                b.grund = QString::fromLocal8Bit(std::strerror(errno));
                return b;
            }
            close(fd);
            ordner << m;
            continue;
        }
        // Parents are created here because an archive need not list its folders, or may list them
        // after their files.
        const int eltern = ordnerOeffnen(basis, m.teile.mid(0, m.teile.size() - 1), true);
        if (eltern < 0) {
            b.grund = QString::fromLocal8Bit(std::strerror(errno));
            return b;
        }
        // O_EXCL refuses a file that already exists, including one written by an earlier member of
        // the same name. Rights stay at 0600 until the content is complete.
        const int aus = openat(eltern, QFile::encodeName(m.teile.last()).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        close(eltern);
        if (aus < 0) {
            b.grund = QString::fromLocal8Bit(std::strerror(errno));
            return b;
        }
        FdSchliessen ausSchliessen{aus};
        zip_file_t *ein = zip_fopen_index(za, m.index, 0);
        if (!ein) {
            b.grund = zipFehler(za);
            return b;
        }
        zip_uint64_t gelesen = 0;
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(ein, puffer.data(), static_cast<zip_uint64_t>(puffer.size()));
            if (n < 0) {
                b.grund = QString::fromLocal8Bit(zip_file_strerror(ein));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // Checked before writing, so that no byte beyond the declared size reaches the disk:
            // with 10 declared and 8 read, a block of 3 ends the loop. gelesen cannot exceed
            // groesse, so the subtraction does not wrap.
            if (static_cast<zip_uint64_t>(n) > m.groesse - gelesen) {
                b.grund = QStringLiteral("Länge falsch - wrong length");
                ok = false;
                break;
            }
            if (!allesSchreiben(aus, puffer.constData(), n)) {
                b.grund = QString::fromLocal8Bit(std::strerror(errno));
                ok = false;
                break;
            }
            gelesen += static_cast<zip_uint64_t>(n);
        }
        zip_fclose(ein);
        // The loop catches only too much data; this catches a member that ends early.
        if (ok && gelesen != m.groesse) {
            b.grund = QStringLiteral("Länge falsch - wrong length");
            ok = false;
        }
        // fchmod acts on the open file and, unlike the mode given at creation, is not reduced by
        // the umask.
        if (!ok || fchmod(aus, m.rechte) != 0) {
            if (b.grund.isEmpty())
                b.grund = QString::fromLocal8Bit(std::strerror(errno));
            return b;
        }
    }
    // Folder rights last, deepest first, so that a folder without write access still got
    // its files.
    std::stable_sort(ordner.begin(), ordner.end(),
                     [](const Mitglied &a, const Mitglied &c) { return a.teile.size() > c.teile.size(); });
    for (const Mitglied &m : ordner) {
        // Reopening "a/b" leads through "a", which would fail once "a" had lost its search right;
        // the sorting prevents that. A folder that cannot be opened keeps its rights as they are
        // and does not fail the unpacking.
        const int fd = ordnerOeffnen(basis, m.teile, false);
        if (fd >= 0) {
            fchmod(fd, m.rechte);
            close(fd);
        }
    }
    b.ergebnis = Ergebnis::Ok;
    b.mitglied.clear();
    return b;
}

namespace {
// A new archive replacing archiv once it is closed; null with the reason when it cannot.
zip_t *neuesArchiv(const QString &archiv, QString &fehler)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        // zip_open hands back only a number on failure, which has to be wrapped in an error object
        // to get a text.
        zip_error_init_with_code(&e, code);
        fehler = zipFehler(&e);
        zip_error_fini(&e);
    }
    return za;
}
} // namespace

// Lists the folder, queues its entries under relative names, adds the extra ones and lets
// zip_close do the writing. On failure it returns false and puts the reason into fehler if that is
// given.
bool ordnerPacken(const QString &ordner, const QString &archiv, const QList<QPair<QString, QByteArray>> &zusaetzlich,
                  QString *fehler, const std::function<void(double)> &fortschritt)
{
    auto melden = [fehler](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    const QDir basis(ordner);
    if (!basis.exists())
        return melden(QStringLiteral("folder missing: ") + ordner);
    const QString archivAbsolut = QFileInfo(archiv).absoluteFilePath();

    QStringList eintraege;
    QDirIterator it(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        // The archive may lie inside the folder being packed and must not take itself in.
        if (fi.isSymLink() || fi.absoluteFilePath() == archivAbsolut)
            continue;
        eintraege << basis.relativeFilePath(fi.absoluteFilePath());
    }
    // Sorting makes the order independent of the file system and puts a folder before its
    // contents, "a" before "a/b".
    eintraege.sort();

    QString oeffnenFehler;
    zip_t *za = neuesArchiv(archiv, oeffnenFehler);
    if (!za)
        return melden(oeffnenFehler);
    // An empty t stands for libzip's own message, which must be fetched before zip_discard frees
    // the archive.
    auto abbrechen = [&](const QString &t) {
        const QString text = t.isEmpty() ? zipFehler(za) : t;
        zip_discard(za);
        return melden(text);
    };
    for (const QString &rel : eintraege) {
        const QString pfad = basis.filePath(rel);
        struct stat st;
        // lstat does not follow links, so an entry that has become one since the listing falls to
        // the branch that skips it.
        if (lstat(QFile::encodeName(pfad).constData(), &st) != 0)
            return abbrechen(QStringLiteral("cannot read: ") + pfad);
        const QByteArray name = rel.toUtf8();
        zip_int64_t index = -1;
        if (S_ISDIR(st.st_mode)) {
            index = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
        } else if (S_ISREG(st.st_mode)) {
            zip_source_t *q = zip_source_file(za, QFile::encodeName(pfad).constData(), 0, -1);
            if (!q)
                return abbrechen({});
            index = zip_file_add(za, name.constData(), q, ZIP_FL_ENC_UTF_8);
            // zip_file_add owns the source only on success; abbrechen would not free one that was
            // never added.
            if (index < 0)
                zip_source_free(q);
        } else {
            continue; // devices, sockets and pipes are no part of a program folder
        }
        // The index is tested first, because -1 must not reach the unsigned cast. The mode goes
        // into the upper 16 bits, where entpacken reads it back.
        if (index < 0
            || zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                static_cast<zip_uint32_t>(st.st_mode & (S_IFMT | 0777)) << 16)
                   != 0)
            return abbrechen({});
    }
    for (const auto &z : zusaetzlich) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close.
        // Walking zusaetzlich by reference keeps the bytes alive until then.
        zip_source_t *q = zip_source_buffer(za, z.second.constData(), static_cast<zip_uint64_t>(z.second.size()), 0);
        if (!q)
            return abbrechen({});
        // The overwrite flag lets an extra entry replace a file of the same name from the folder.
        const zip_int64_t index = zip_file_add(za, z.first.toUtf8().constData(), q, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(q);
            return abbrechen({});
        }
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFREG | 0644) << 16);
    }
    // A C callback cannot capture, so the address of fortschritt travels as its state. It stays
    // valid because zip_close runs before this function returns.
    if (fortschritt) {
        // libzip calls back with the share done at each step of at least 1 %.
        zip_register_progress_callback_with_state(
            za, 0.01,
            [](zip_t *, double anteil, void *f) { (*static_cast<const std::function<void(double)> *>(f))(anteil); },
            nullptr, const_cast<std::function<void(double)> *>(&fortschritt));
    }
    // A failed zip_close leaves the handle open, so abbrechen still has to discard it.
    if (zip_close(za) != 0)
        return abbrechen({});
    return true;
}

// Packs one file under its bare name, without its folder, and records rights of 0644 whatever the
// file itself has.
bool dateiPacken(const QString &datei, const QString &archiv, QString *fehler)
{
    auto melden = [fehler](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    const QFileInfo fi(datei);
    if (!fi.isFile())
        return melden(QStringLiteral("file missing: ") + datei);
    QString oeffnenFehler;
    zip_t *za = neuesArchiv(archiv, oeffnenFehler);
    if (!za)
        return melden(oeffnenFehler);
    auto abbrechen = [&] {
        const QString text = zipFehler(za);
        zip_discard(za);
        return melden(text);
    };
    zip_source_t *q = zip_source_file(za, QFile::encodeName(fi.absoluteFilePath()).constData(), 0, -1);
    if (!q)
        return abbrechen();
    const zip_int64_t index = zip_file_add(za, fi.fileName().toUtf8().constData(), q, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(q);
        return abbrechen();
    }
    // Asks for deflate at level 9, the strongest, trading time for size.
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0
        || zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                            static_cast<zip_uint32_t>(S_IFREG | 0644) << 16)
               != 0)
        return abbrechen();
    // libzip writes a temporary file and renames it at the close: the archive is whole
    // or the old one stays.
    if (zip_close(za) != 0)
        return abbrechen();
    return true;
}

} // namespace Zip
