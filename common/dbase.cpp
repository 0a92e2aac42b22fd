/*
 * Reads and writes dBase tables through plain file descriptors, with two program-wide instances
 * behind the free functions at the end. open checks the header, derives the field offsets and
 * compares the file length with the record count. A read then brings one record into satz,
 * feldholen decodes a field from there into the shared text buffer, tr encodes the buffer back
 * into satz, and write sends satz to the file. Tables of a level above 0 hold their records, and
 * from level 2 parts of the header, in a transformed form. Appends and reused records go through a
 * table lock shared with other workstations.
 */
#include "common/dbase.h"

#include "common/dbase_intern.h"
#include "common/dbase_memo.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/uhr.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <optional>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 byte to character, as one table for the field reads.
const std::array<char16_t, 256> &ansiTabelle()
{
    // Built once at the first call and shared afterwards, so a field read costs only an index into
    // the table.
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> a{};
        for (int i = 0; i < 256; ++i)
            a[i] = CodePage::ansiNachZeichen(static_cast<unsigned char>(i)).unicode();
        return a;
    }();
    return t;
}

// The field reads handle several bytes at a time: a full scan reads every field of every
// record, and the bytes seldom hold anything but plain text.
constexpr quint64 kJedesByte(unsigned char b)
{
    // The multiplication copies the byte into all eight positions: 0x20 gives 0x2020202020202020.
    // No carry arises, as each product stays within its own byte.
    return 0x0101010101010101ULL * b;
}

quint64 wortBei(const char *p)
{
    quint64 w;
    // Fields start at arbitrary offsets, so the eight bytes are copied rather than read through a
    // cast pointer, which would need alignment. The caller makes sure that eight bytes are there.
    std::memcpy(&w, p, 8);
    return w;
}

// Length of the text without its trailing blanks.
qsizetype ohneEndBlanks(const char *p, qsizetype n)
{
    // Whole words of blanks go first, the byte loop does the rest. For "Roehre" with ten blanks
    // (16 bytes) the last eight go in one step, the next word holds letters, and the byte loop
    // takes two more, leaving 6. An all-blank field gives 0.
    while (n >= 8 && wortBei(p + n - 8) == kJedesByte(' '))
        n -= 8;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return n;
}

// Number of leading blanks.
qsizetype anfangsBlanks(const char *p, qsizetype n)
{
    qsizetype a = 0;
    // The bound a + 8 <= n keeps the word read inside the field. A field of blanks only returns n,
    // so the caller sees an empty rest.
    while (a + 8 <= n && wortBei(p + a) == kJedesByte(' '))
        a += 8;
    while (a < n && p[a] == ' ')
        ++a;
    return a;
}

// What widening met: a 0 byte (the text ends there) or a byte 0x80..0x9F (its Windows-1252
// character is not the Latin-1 one).
struct Befund {
    bool null = false;
    bool sonder = false;
};

bool istSonder(unsigned char b)
{
    // The upper three bits are 100 exactly for 0x80 to 0x9F: 0x9F masked gives 0x80, while 0xA0
    // masked stays 0xA0.
    return (b & 0xE0) == 0x80;
}

// Widens n bytes to characters as Latin-1 and reports what came by.
Befund breiter(char16_t *z, const unsigned char *q, qsizetype n)
{
    Befund befund;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i nullen = _mm_setzero_si128();
    const __m128i maske = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i sonderForm = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i null = nullen, sonder = nullen;
    // Sixteen bytes at a time: interleaving them with zeros makes two registers of eight
    // characters each. The findings are only collected with OR here and looked at once after the
    // loops, which keeps branches out of the loop.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + i));
        null = _mm_or_si128(null, _mm_cmpeq_epi8(v, nullen));
        sonder = _mm_or_si128(sonder, _mm_cmpeq_epi8(_mm_and_si128(v, maske), sonderForm));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(z + i), _mm_unpacklo_epi8(v, nullen));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(z + i + 8), _mm_unpackhi_epi8(v, nullen));
    }
    // Fewer than 16 bytes are left, so this step runs at most once. The load clears the upper half
    // of the register; it is filled with ones for the test, or those eight zeros would be taken
    // for 0 bytes of the text. The other test needs no filling, because zero never matches 0x80.
    if (i + 8 <= n) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(q + i));
        null = _mm_or_si128(null, _mm_cmpeq_epi8(_mm_unpacklo_epi64(v, _mm_set1_epi8(1)), nullen));
        sonder = _mm_or_si128(sonder, _mm_cmpeq_epi8(_mm_and_si128(v, maske), sonderForm));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(z + i), _mm_unpacklo_epi8(v, nullen));
        i += 8;
    }
    befund.null = _mm_movemask_epi8(null) != 0;
    befund.sonder = _mm_movemask_epi8(sonder) != 0;
#endif
    // Handles the last up to seven bytes, or the whole text when built without SSE2. The findings
    // add to those of the steps above.
    for (; i < n; ++i) {
        befund.null |= q[i] == 0;
        befund.sonder |= istSonder(q[i]);
        z[i] = q[i];
    }
    return befund;
}

// The shared text buffer as a text of n characters to be written, reusing its memory when
// nobody else shares it (the caller of the last field read may still hold its text).
char16_t *pufferFuer(QString &s, qsizetype n)
{
    // A shared or too small buffer is replaced, not copied: its old text is about to be
    // overwritten anyway, and another holder keeps its own. Reserving at least kPufferGroesse lets
    // later fields of usual length reuse the memory.
    if (!s.isDetached() || s.capacity() < n) {
        s = QString();
        s.reserve(std::max<qsizetype>(n, kPufferGroesse));
    }
    // The size is set directly, as QString's own assignments do: a resize per field
    // would cost a call for nothing.
    QString::DataPointer &d = s.data_ptr();
    // The capacity does not count the terminator, so writing index n is within the allocation even
    // when n equals the capacity.
    d.size = n;
    d.data()[n] = u'\0';
    return d.data();
}

// The characters 0x80..0x9F of the text mended to Windows-1252.
void sonderNachAnsi(char16_t *z, const unsigned char *q, qsizetype n)
{
    // Only the bytes in question are looked up, and from the source bytes rather than the widened
    // text. The other characters are the same in Latin-1 and Windows-1252, so they may stay as
    // breiter left them.
    const auto &t = ansiTabelle();
    for (qsizetype i = 0; i < n; ++i)
        if (istSonder(q[i]))
            z[i] = t[q[i]];
}

// Decodes Windows-1252 bytes into the shared text buffer; the text ends at a 0 byte.
// false when one ended it (the buffer then holds the text up to it).
bool ansiText(QString &s, const char *p, qsizetype n)
{
    const unsigned char *q = reinterpret_cast<const unsigned char *>(p);
    char16_t *z = pufferFuer(s, n);
    Befund befund = breiter(z, q, n);
    // The text was widened in full before the 0 byte was known. Cutting it means only setting a
    // smaller size: the buffer is now unshared and large enough, so the second pufferFuer keeps
    // the same memory with the characters in it. "AB", 0, "xyz" starts with n = 6 and ends with 2.
    if (befund.null) {
        n = static_cast<const char *>(std::memchr(p, '\0', size_t(n))) - p;
        z = pufferFuer(s, n);
    }
    // Runs after the cut, so that only the characters that remain are mended.
    if (befund.sonder)
        sonderNachAnsi(z, q, n);
    return !befund.null;
}

// Stored paths may come in Windows form; the file is found whatever the case of its name.
QString nativerPfad(const QString &pfad)
{
    // Only a path with a backslash is converted, relative to the current directory; the search by
    // name follows in both cases.
    QString p = pfad;
    if (p.contains(QLatin1Char('\\')))
        p = Pfade::nachNativ(p, QDir::currentPath());
    return Pfade::finden(p);
}

QString nackterName(const QString &pfad)
{
    // Takes what follows the last separator of either kind: "C:\Daten/roehren.dbf" gives
    // "roehren.dbf". A path without one comes back whole.
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('\\')), pfad.lastIndexOf(QLatin1Char('/')));
    return i > 0 ? pfad.mid(i + 1) : pfad;
}

// Puts the usual errno values into words for the message. Any other value gives an empty text, and
// the message then ends after the path.
QString oeffnenGrund(int fehler)
{
    switch (fehler) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QString::fromUtf8("Zugriff nicht gestattet");
    case EINVAL:
        return QString::fromUtf8("Ungültiger Zugriffscode");
    case EMFILE:
    case ENFILE:
        return QString::fromUtf8("Zu viele Dateien offen");
    case ENOENT:
    case ENOTDIR:
        return QString::fromUtf8("Pfad/Datei nicht gefunden");
    default:
        return QString();
    }
}

DbaseZustand &zustandInstanz()
{
    static DbaseZustand z;
    return z;
}

} // namespace

bool preadGanz(int fd, qint64 pos, char *ziel, qint64 laenge)
{
    // pread may deliver less than asked, so the loop goes on from where it stopped and repeats
    // after an interrupting signal. The end of the file (r == 0) counts as a failure, and the
    // target may then be partly filled. As the position is passed each time, the descriptor's own
    // file position is never used.
    while (laenge > 0) {
        const ssize_t r = ::pread(fd, ziel, static_cast<size_t>(laenge), pos);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ziel += r;
        pos += r;
        laenge -= r;
    }
    return true;
}

bool pwriteGanz(int fd, qint64 pos, const char *daten, qint64 laenge)
{
    // Partial writes are continued as in preadGanz. After a failure some of the bytes may already
    // be in the file, so a caller that needs the old state has to restore it.
    while (laenge > 0) {
        const ssize_t r = ::pwrite(fd, daten, static_cast<size_t>(laenge), pos);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        daten += r;
        pos += r;
        laenge -= r;
    }
    // The hook runs only after a complete write, and once per call rather than once per partial
    // write.
    if (zustandInstanz().nachDemSchreiben)
        zustandInstanz().nachDemSchreiben();
    return true;
}

bool aufPlatteWarten(int fd)
{
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    // EINVAL means that the descriptor does not support syncing at all; that is accepted, since
    // waiting longer would gain nothing. Other errors give false.
    return r == 0 || errno == EINVAL;
}

// ---------------------------------------------------------------------------------------

namespace {
// A lock held only for the moment of another workstation's write is waited for quietly;
// a longer one shows the wait window, looked at again at every step.
constexpr int kStillWartenMs = 300;
// Below kStillWartenMs the lock is tried every 2 ms without a window, after that every 100 ms with
// the wait window brought up to date.
constexpr int kStillerSchrittMs = 2;
constexpr int kAnzeigeSchrittMs = 100;
} // namespace

// Borrows the descriptor of an open table, which stays open when the lock object ends.
DbaseTabellensperre::DbaseTabellensperre(int fd, const QString &name) : m_fd(fd), m_name(name)
{
    sperren();
}

// Opens the file itself for the duration of the lock. m_eigen notes that, so that the destructor
// closes the descriptor again; if opening failed it is -1 and sperren does nothing.
DbaseTabellensperre::DbaseTabellensperre(const QString &tabelle)
{
    m_name = nativerPfad(tabelle);
    const QByteArray n = QFile::encodeName(m_name);
    m_fd = n.isEmpty() ? -1 : ::open(n.constData(), O_RDWR | O_CLOEXEC);
    m_eigen = m_fd >= 0;
    sperren();
}

void DbaseTabellensperre::sperren()
{
    if (m_fd < 0)
        return;
    // The zeroed structure leaves start and length at 0, which locks the whole file including
    // whatever is appended later. Locks of this kind also demand a process id of 0. They belong to
    // the open file description, so two separate opens within this program exclude each other too.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // 1 taken, 0 held by another open file description, -1 the file system refuses locks.
    auto versuchen = [&] {
        int r;
        do
            r = ::fcntl(m_fd, F_OFD_SETLK, &fl);
        while (r != 0 && errno == EINTR);
        return r == 0 ? 1 : ((errno == EAGAIN || errno == EACCES) ? 0 : -1);
    };
    int r = versuchen();
    // Only a held lock is waited for. With -1 the code goes straight on without a lock, as waiting
    // would not help on a file system that refuses them.
    if (r == 0) {
        // A holder that hangs (or a workstation stopped in the middle of its write) must
        // not freeze the program: the wait goes through the delay helpers, and after a
        // moment the operator sees it and may stop it.
        if (dbase().tabellensperreWartet)
            dbase().tabellensperreWartet();
        const double beginn = Uhr::jetztMs();
        std::unique_ptr<Prompt::Warteanzeige> anzeige;
        while ((r = versuchen()) == 0) {
            const double gewartet = Uhr::jetztMs() - beginn;
            // WartenMs may let other program events run, so callers must check their state again
            // after taking the lock.
            if (gewartet < kStillWartenMs) {
                WartenMs(kStillerSchrittMs);
                continue;
            }
            const QString text = QString::fromUtf8("Die Datei %1 ist von einer anderen Station gesperrt - warte seit %2 s")
                                     .arg(m_name)
                                     .arg(static_cast<qint64>(gewartet / 1000));
            // The window is created only when the quiet time is over, so a short lock never makes
            // it flash up.
            if (!anzeige)
                anzeige = Prompt::aktuell().warten(QString::fromUtf8("Warten auf eine andere Station"), text);
            // The operator stopped the wait: r is still 0, so the object ends up without a lock
            // and with m_abgebrochen set.
            if (!anzeige->weiter(text)) {
                m_abgebrochen = true;
                break;
            }
            WartenMs(kAnzeigeSchrittMs);
        }
        // The wait window goes before the error message comes up.
        anzeige.reset();
        if (m_abgebrochen)
            Prompt::zeigen(QString::fromUtf8("Fehler: die Datei %1 ist von einer anderen Station gesperrt - es wurde nichts gespeichert")
                               .arg(m_name));
    }
    // Three outcomes are possible: locked; not locked because the file system refuses, with
    // m_abgebrochen unset; or stopped by the operator. Callers here that test only abgebrochen()
    // therefore carry on without a lock in the second case.
    m_gesperrt = r == 1;
}

DbaseTabellensperre::~DbaseTabellensperre()
{
    // Released explicitly, because a borrowed descriptor stays open and would keep the lock with
    // it.
    if (m_gesperrt) {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(m_fd, F_OFD_SETLK, &fl);
    }
    if (m_eigen)
        ::close(m_fd);
}

// ---------------------------------------------------------------------------------------
// The transformed form.
namespace DbaseForm {
namespace {
// First transformation: XOR with a key byte of the position (all keys have bit 7 set, so
// every byte changes). Second: XOR with a key of another period (bit 7 clear), so that the
// two together still change every byte.
constexpr unsigned char kSchluessel1[7] = {0xA7, 0xD3, 0x8E, 0xF5, 0xB9, 0xC2, 0x9C};
constexpr unsigned char kSchluessel2[11] = {0x35, 0x6B, 0x1D, 0x52, 0x7E, 0x09, 0x44, 0x2F, 0x61, 0x13, 0x58};
constexpr unsigned char kLaengenVersatz = 0x2B;   // first field's length, level 2
constexpr quint16 kKopfVersatz = 0x0F31;          // header length, level 4
constexpr quint16 kSatzVersatz = 0x0A17;          // record length, level 4
constexpr unsigned char kBeschreibungMaske = 0xB7; // descriptor bytes, level 4
} // namespace

// The levels build on each other: 1 and 2 use the first key, 3 and above both. With periods of 7
// and 11 the combined pattern repeats after 77 bytes. At index 0 a blank (0x20) becomes 0x87 at
// level 1 and 0xB2 at level 3. Index 0 is the first byte passed in, so both directions must start
// at the same place in the record.
void satzVerwandeln(char *daten, int laenge, int stufe)
{
    if (stufe >= 1)
        for (int i = 0; i < laenge; ++i)
            daten[i] = static_cast<char>(static_cast<unsigned char>(daten[i]) ^ kSchluessel1[i % 7]);
    if (stufe >= 3)
        for (int i = 0; i < laenge; ++i)
            daten[i] = static_cast<char>(static_cast<unsigned char>(daten[i]) ^ kSchluessel2[i % 11]);
}

// XOR with the same key undoes itself, so the same steps run backwards. Level 0 leaves the bytes
// alone.
void satzZurueck(char *daten, int laenge, int stufe)
{
    if (stufe >= 3)
        for (int i = 0; i < laenge; ++i)
            daten[i] = static_cast<char>(static_cast<unsigned char>(daten[i]) ^ kSchluessel2[i % 11]);
    if (stufe >= 1)
        for (int i = 0; i < laenge; ++i)
            daten[i] = static_cast<char>(static_cast<unsigned char>(daten[i]) ^ kSchluessel1[i % 7]);
}

// The sum wraps at 256 and the way back wraps as well, so every length survives: 250 + 43 is
// stored as 37, and 37 - 43 gives 250 again.
quint8 ersteLaengeGespeichert(quint8 laenge, int stufe)
{
    return stufe >= 2 ? static_cast<quint8>(laenge + kLaengenVersatz) : laenge;
}
quint8 ersteLaengeEcht(quint8 gespeichert, int stufe)
{
    return stufe >= 2 ? static_cast<quint8>(gespeichert - kLaengenVersatz) : gespeichert;
}
// Shifted from level 4 on, modulo 65536: a header of 97 bytes is stored as 3986. The lengths must
// be turned back before any position in the file is computed from them.
quint16 kopflaengeGespeichert(quint16 wert, int stufe)
{
    return stufe >= 4 ? static_cast<quint16>(wert + kKopfVersatz) : wert;
}
quint16 kopflaengeEcht(quint16 wert, int stufe)
{
    return stufe >= 4 ? static_cast<quint16>(wert - kKopfVersatz) : wert;
}
quint16 satzlaengeGespeichert(quint16 wert, int stufe)
{
    return stufe >= 4 ? static_cast<quint16>(wert + kSatzVersatz) : wert;
}
quint16 satzlaengeEcht(quint16 wert, int stufe)
{
    return stufe >= 4 ? static_cast<quint16>(wert - kSatzVersatz) : wert;
}
unsigned char beschreibungsbyteGespeichert(unsigned char b, int stufe)
{
    return stufe >= 4 ? static_cast<unsigned char>(b ^ kBeschreibungMaske) : b;
}
unsigned char beschreibungsbyteEcht(unsigned char b, int stufe)
{
    // The mask is its own inverse, so storing and reading share one function.
    return beschreibungsbyteGespeichert(b, stufe);
}
} // namespace DbaseForm

// ---------------------------------------------------------------------------------------

DbaseZustand &dbase()
{
    return zustandInstanz();
}

void dbaseZuruecksetzen()
{
    // close resets what belongs to an open table; the settings that outlive a close, such as memo
    // style and block size, are set back here one by one. A new field of the state that must not
    // survive a reset needs a line here as well.
    DbaseZustand &z = zustandInstanz();
    z.inst1.close();
    z.inst2.close();
    z.inst1.codepageModus = 0;
    z.inst1.memoStil = z.inst2.memoStil = 0;
    z.inst1.memoBlockgroesse = z.inst2.memoBlockgroesse = 512;
    z.inst1.memoStatus = z.inst2.memoStatus = -1;
    z.inst1.letzterGeschrieben = 0;
    z.memoUnterdrueckt = false;
    z.freiPosition = 0;
    for (QString &t : z.abfrageTexte)
        t.clear();
    z.beschreibungen[0].clear();
    z.beschreibungen[1].clear();
    z.tabNummer = 0;
    for (int &f : z.feldnummern)
        f = -1;
    z.grossKlein = 1;
    z.trefferanzahl = 0;
    z.fortschritt = 0;
    z.abfrageErgebnis = 0;
    z.abfrageLaeuft = false;
    z.ergebnisGrid = nullptr;
    z.abfrageFenster = nullptr;
    z.kurzabfrageFenster = nullptr;
    z.ersterTreffer = 0;
    for (QString &o : z.bildOrdner)
        o.clear();
    z.multiUser = false;
    z.sperreVerweigert = 0;
    z.sperreVerweisen = nullptr;
    z.sperreNachDemBlick = nullptr;
    z.memoNachDemLesen = nullptr;
    z.tabellensperreWartet = nullptr;
    z.nachDemSchreiben = nullptr;
    z.gemeldet.clear();
    // A newly made state supplies the initial lock texts, so they are defined in one place only.
    const DbaseZustand frisch;
    for (int i = 0; i < 3; ++i)
        z.sperrTexte[i] = frisch.sperrTexte[i];
}

void DbaseEinmalMelden(const QString &text)
{
    DbaseZustand &z = zustandInstanz();
    if (z.gemeldet.contains(text))
        return;
    // Noted before it is shown: if the same text comes up again while the message is open, it
    // returns at once. The whole text is the key, so a message with another file name is shown
    // separately.
    z.gemeldet.insert(text);
    Prompt::zeigen(text);
}

DbaseLaengenbefund DbaseLaengeLesen(int fd, quint16 kopflaenge, quint16 satzlaenge)
{
    DbaseLaengenbefund b;
    char k[4];
    struct stat st {};
    // A record length of 0 is refused here, as the division below needs it. On any failure the
    // result goes back without gelesen set, which callers test first.
    if (fd < 0 || satzlaenge == 0 || !preadGanz(fd, 4, k, 4) || ::fstat(fd, &st) != 0)
        return b;
    b.gelesen = true;
    b.kopfAnzahl = qFromLittleEndian<quint32>(k);
    // Bytes behind the header, taken as 0 for a file shorter than its header. With 1000 bytes, a
    // header of 97 and records of 100 there are 903 bytes: 9 whole records and a rest of 3.
    const qint64 daten = std::max<qint64>(0, qint64(st.st_size) - kopflaenge);
    b.ganze = quint64(daten) / satzlaenge;
    b.rest = daten % satzlaenge;
    // A single extra byte is normal when it is 0x1A, the end mark many dBase programs write. Any
    // other rest means that something incomplete lies at the end.
    if (b.rest == 1) {
        char ende = 0;
        b.restSauber = preadGanz(fd, qint64(st.st_size) - 1, &ende, 1) && ende == '\x1A';
    } else {
        b.restSauber = b.rest == 0;
    }
    return b;
}

// The pointer to the library state is kept, so that a field read need not fetch it each time.
DbaseInstanz::DbaseInstanz(int n) : nummer(n), m_bibliothek(&bibliothek()) {}

DbaseInstanz::~DbaseInstanz()
{
    close();
}

QString DbaseInstanz::vorsilbe() const
{
    return nummer == 2 ? QStringLiteral("dbase2_") : QStringLiteral("dbase_");
}

bool DbaseInstanz::lesenBei(qint64 pos, char *ziel, qint64 laenge)
{
    // A closed instance has fd -1 and fails here instead of reaching the system call.
    return fd >= 0 && preadGanz(fd, pos, ziel, laenge);
}

bool DbaseInstanz::schreibenBei(qint64 pos, const char *daten, qint64 laenge)
{
    return fd >= 0 && pwriteGanz(fd, pos, daten, laenge);
}

// Reads the count afresh, since another workstation may have appended. If that fails the last
// known count is returned, and only ok tells the two cases apart.
quint32 DbaseInstanz::anzahlAusKopf(bool *ok)
{
    char b[4];
    const bool gelesen = lesenBei(4, b, 4);
    if (ok)
        *ok = gelesen;
    return gelesen ? anzahlBegrenzt(qFromLittleEndian<quint32>(b)) : anzahl;
}

quint32 DbaseInstanz::anzahlBegrenzt(quint32 gespeichert) const
{
    // A damaged count must not send a reader past the end of the file (or make a caller
    // reserve room for records that are not there): the file holds at most this many.
    struct stat st {};
    // Without a file size there is nothing to compare with, and the stored count is returned
    // unchanged.
    if (fd < 0 || satzlaenge == 0 || ::fstat(fd, &st) != 0)
        return gespeichert;
    // A count of 5000 in a file with room for 120 records gives 120; a smaller count stays as it
    // is.
    const qint64 daten = qint64(st.st_size) - kopflaenge;
    const quint64 vorhanden = daten > 0 ? quint64(daten) / satzlaenge : 0;
    return static_cast<quint32>(std::min<quint64>(gespeichert, vorhanden));
}

void DbaseInstanz::satzZurueck(char *daten)
{
    // Byte 0, the deletion mark, is never transformed. It can therefore be tested or written on
    // its own without decoding the record.
    if (stufe > 0 && satzlaenge > 1)
        DbaseForm::satzZurueck(daten + 1, satzlaenge - 1, stufe);
}

// Returns 1 for an opened table and 0 otherwise, in which case the instance is closed. A table
// still open is closed first, so one instance serves one table at a time.
int DbaseInstanz::open(const QString &pfad)
{
    if (istOffen())
        close();
    // close counts up as well. Code that waits for a lock compares this number before and after,
    // to notice that its table was closed or replaced meanwhile.
    ++oeffnungsNummer;
    if (pfad.isEmpty() && nummer == 1)
        Prompt::zeigen(QStringLiteral("Fehler: dbase_open: Dateiname fehlt"));
    const QString nativ = pfad.isEmpty() ? QString() : nativerPfad(pfad);
    const QByteArray n = QFile::encodeName(nativ);
    fd = n.isEmpty() ? -1 : ::open(n.constData(), O_RDWR | O_CLOEXEC);
    nurLesen = false;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A table this account may only read (a shared folder of another account, a
        // medium) is read; the notice comes once, and every write is refused by name.
        fd = ::open(n.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            nurLesen = true;
            DbaseEinmalMelden(QString::fromUtf8("Hinweis: die Datei %1 kann von diesem Benutzer nur gelesen werden "
                                                "(kein Schreibrecht) - Änderungen an ihr werden nicht gespeichert")
                                  .arg(nativ));
        } else {
            // The missing right is reported as the reason, whatever error the second attempt ended
            // with.
            errno = EACCES;
        }
    }
    if (fd < 0) {
        // errno is saved before the first message, as the calls behind it may change it. An empty
        // name never reached the system call and counts as not found.
        const int fehler = n.isEmpty() ? ENOENT : errno;
        Prompt::zeigen(QString::fromUtf8("Fehler: öffnen handle: ") + pfad + QStringLiteral(": ") + oeffnenGrund(fehler));
        Prompt::zeigen(QString::fromUtf8("Fehler: öffnen Datei ") + pfad);
        dateiname.clear();
        return 0;
    }
    pfadAufPlatte = nativ;
    dateiname = nackterName(pfad);
    if (!kopfLesen(pfad)) {
        close();
        return 0;
    }
    // Needs the header and record lengths that kopfLesen has just set.
    laengePruefen();
    // Bit 7 of the version byte announces a memo file, which lies beside the table: "roehren.dbf"
    // leads to "roehren.dbt". Its result is not looked at, so a table without its memo file still
    // opens.
    if ((version & 0x80) && !dbase().memoUnterdrueckt && pfad.size() > 4)
        dbtopen(pfad.left(pfad.size() - 4) + QStringLiteral(".dbt"));
    return 1;
}

// Sets the members while it reads, so after false some of them hold half a header; open then calls
// close to clear them.
bool DbaseInstanz::kopfLesen(const QString &pfad)
{
    // A header that does not describe a usable table is refused rather than trusted.
    auto verweigern = [&] {
        Prompt::zeigen(QString::fromUtf8("Fehler: öffnen Datei ") + pfad);
        return false;
    };
    unsigned char k[32];
    if (!lesenBei(0, reinterpret_cast<char *>(k), 32))
        return verweigern();
    // Version, count and level are stored plainly in all levels. The level has to be known before
    // the two lengths can be turned back.
    version = k[0];
    anzahl = qFromLittleEndian<quint32>(k + 4);
    stufe = k[15];
    kopflaenge = DbaseForm::kopflaengeEcht(qFromLittleEndian<quint16>(k + 8), stufe);
    satzlaenge = DbaseForm::satzlaengeEcht(qFromLittleEndian<quint16>(k + 10), stufe);
    // 33 bytes are the least possible: 32 for the fixed part and one for the closing mark.
    if (kopflaenge < 33 || satzlaenge == 0)
        return verweigern();
    // Each descriptor takes 32 bytes, so a header of 161 bytes holds (161 - 33) / 32 = 4 fields.
    // Left-over bytes do not count as a field.
    const int n = (kopflaenge - 33) / 32;
    if (n > 255)
        return verweigern();
    QByteArray beschreibungen(32 * n, '\0');
    if (n > 0 && !lesenBei(32, beschreibungen.data(), beschreibungen.size()))
        return verweigern();
    QVector<DbaseFeld> neu(n);
    // Starts at 1, because byte 0 of a record is the deletion mark.
    int summe = 1;
    for (int i = 0; i < n; ++i) {
        const unsigned char *d = reinterpret_cast<const unsigned char *>(beschreibungen.constData()) + 32 * i;
        DbaseFeld &f = neu[i];
        for (int j = 0; j < 11; ++j)
            f.name[j] = static_cast<char>(DbaseForm::beschreibungsbyteEcht(d[j], stufe));
        f.name[11] = '\0';
        f.typ = static_cast<char>(DbaseForm::beschreibungsbyteEcht(d[11], stufe));
        f.adresse = qFromLittleEndian<quint32>(d + 12);
        // The first field's length has its own shift from level 2 on and is not masked at level 4;
        // the other lengths are masked from level 4 on. DbaseTabelleAnlegen writes them by the
        // same rule.
        f.laenge = i == 0 ? DbaseForm::ersteLaengeEcht(d[16], stufe) : DbaseForm::beschreibungsbyteEcht(d[16], stufe);
        f.dezimal = d[17];
        // The offset comes from the lengths before it, not from the stored address: lengths 10 and
        // 5 give offsets 1 and 11 and a sum of 16.
        f.offset = static_cast<quint16>(summe);
        summe += f.laenge;
    }
    // This check is what keeps later field reads and writes inside satz, which has satzlaenge
    // bytes. A record longer than its fields is accepted.
    if (summe > satzlaenge)
        return verweigern();
    try {
        satz = QByteArray(satzlaenge, ' ');
    } catch (const std::bad_alloc &) {
        Prompt::zeigen(QStringLiteral("%1open: %1record = calloc, %1lengthofrecord:%2").arg(vorsilbe()).arg(satzlaenge));
        return false;
    }
    try {
        satzTemp = QByteArray(satzlaenge, ' ');
    } catch (const std::bad_alloc &) {
        Prompt::zeigen(QStringLiteral("%1open: %1record_temp = calloc, %1lengthofrecord:%2").arg(vorsilbe()).arg(satzlaenge));
        return false;
    }
    // Only the first instance reads in blocks, so only it gets the large buffer; readMulti relies
    // on that.
    if (nummer == 1) {
        try {
            multi = QByteArray(kDbaseCacheSaetze * satzlaenge, ' ');
        } catch (const std::bad_alloc &) {
            Prompt::zeigen(QStringLiteral("dbase_open: dbase_recordMulti = calloc, dbase_lengthofrecord:%1")
                               .arg(kDbaseCacheSaetze * satzlaenge));
            return false;
        }
    }
    // A new table must not be served from records cached for the one before.
    multiStart = kDbaseCacheLeer;
    felder = neu;
    anzahlFelder = n;
    // Possible only now, as the limit is computed from both lengths.
    anzahl = anzahlBegrenzt(anzahl);
    return true;
}

// Recognises an append that stopped before its count was written: the file ends cleanly and each
// record behind the count is marked deleted. With a count of 10 and 12 whole records, 10 and 11
// are examined. One live or unreadable record is enough for false, so data is never taken for a
// remnant.
bool DbaseInstanz::angehaengtOhneZahl(const DbaseLaengenbefund &b)
{
    if (!b.gelesen || !b.restSauber || b.kopfAnzahl >= b.ganze)
        return false;
    for (quint64 r = b.kopfAnzahl; r < b.ganze; ++r) {
        char flag = ' ';
        if (!lesenBei(qint64(kopflaenge) + qint64(r) * satzlaenge, &flag, 1) || flag != '*')
            return false;
    }
    return true;
}

// Changes the file, so callers take the table lock beforehand. If a repair fails, or the state is
// neither of the two handled ones, the finding goes back as it came and the caller decides.
DbaseLaengenbefund DbaseInstanz::anhaengeBereinigen(DbaseLaengenbefund b)
{
    if (b.nurAnzahlZuGross()) {
        // The records the file holds are whole: the count is set to them.
        char k[4];
        qToLittleEndian<quint32>(static_cast<quint32>(std::min<quint64>(b.ganze, UINT32_MAX)), k);
        if (!schreibenBei(4, k, 4))
            return b;
    } else if (angehaengtOhneZahl(b)) {
        // What an append left when it stopped before its count: records still marked
        // deleted behind the count, which no reader shows.
        if (::ftruncate(fd, qint64(kopflaenge) + qint64(b.kopfAnzahl) * satzlaenge) != 0)
            return b;
    } else {
        return b;
    }
    // Measured again, so that the caller judges the file as it is after the repair.
    return DbaseLaengeLesen(fd, kopflaenge, satzlaenge);
}

void DbaseInstanz::laengePruefen()
{
    schaden.clear();
    // A first look without a lock, so opening a sound table never waits for another workstation.
    DbaseLaengenbefund b = DbaseLaengeLesen(fd, kopflaenge, satzlaenge);
    if (!b.gelesen || b.stimmt())
        return;
    if (!nurLesen) {
        // Decided again under the lock every workstation takes before it appends: one
        // may be in the middle of its append now, and what it has written so far is no
        // damage.
        DbaseTabellensperre sperre(fd, pfadAufPlatte);
        if (sperre.gesperrt())
            b = anhaengeBereinigen(DbaseLaengeLesen(fd, kopflaenge, satzlaenge));
        // Without the lock b is still the first finding; the count is limited by the file size
        // either way.
        anzahl = anzahlBegrenzt(b.kopfAnzahl);
    }
    // These states harm no reader: the count is cut to what is there, or deleted records lie
    // behind it. What gets past this line is marked as damage, and that blocks appends.
    if (!b.gelesen || b.stimmt() || b.nurAnzahlZuGross() || angehaengtOhneZahl(b))
        return;
    // With records of 100 bytes, a count of 10, 9 whole records and 30 bytes, record 10 is
    // reported as cut, 30 of 100 bytes. With a count of 10, 12 whole records and 5 bytes, the
    // second text reports 2 * 100 + 5 = 205 bytes more.
    if (!b.restSauber && b.kopfAnzahl > b.ganze)
        schaden = QString::fromUtf8("Datensatz %1 ist abgeschnitten (%2 von %3 Bytes)").arg(b.ganze + 1).arg(b.rest).arg(satzlaenge);
    else
        schaden = QString::fromUtf8("die Datei ist länger, als ihr Kopf zählt (%1 Datensätze gezählt, %2 Bytes mehr in der Datei)")
                      .arg(b.kopfAnzahl)
                      .arg(qint64(b.ganze - std::min<quint64>(b.ganze, b.kopfAnzahl)) * satzlaenge + b.rest);
    DbaseEinmalMelden(QString::fromUtf8("Fehler: die Datei %1 ist beschädigt: %2 - sie wird gelesen, soweit sie ganz ist; "
                                        "neue Datensätze werden nicht gespeichert")
                          .arg(pfadAufPlatte, schaden));
}

bool DbaseInstanz::schreibenVerweigert(bool anhaengen)
{
    if (nurLesen) {
        Prompt::zeigen(QString::fromUtf8("Fehler: die Datei %1 kann nicht gespeichert werden: kein Schreibrecht").arg(pfadAufPlatte));
        return true;
    }
    // Damage stops new records only; existing ones may still be changed, since their places are
    // known.
    if (anhaengen && !schaden.isEmpty()) {
        Prompt::zeigen(QString::fromUtf8("Fehler: die Datei %1 ist beschädigt (%2) - der neue Datensatz wurde nicht gespeichert")
                           .arg(pfadAufPlatte, schaden));
        return true;
    }
    return false;
}

// May be called repeatedly: the descriptors are set to -1, so they are not closed twice. Clearing
// satz and the field count makes later reads and field calls fail their checks instead of using
// old data. Code page mode and memo style are settings and stay.
void DbaseInstanz::close()
{
    ++oeffnungsNummer;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (memoFd >= 0)
        ::close(memoFd);
    memoFd = -1;
    memoPfad.clear();
    memoGeoeffnet = false;
    satz.clear();
    satzTemp.clear();
    multi.clear();
    multiStart = kDbaseCacheLeer;
    felder.clear();
    version = 0;
    kopflaenge = 0;
    satzlaenge = 0;
    stufe = 0;
    anzahlFelder = 0;
    anzahl = 0;
    dateiname.clear();
    pfadAufPlatte.clear();
    freiReserviert = kDbaseKeinSatz;
    nurLesen = false;
    memoNurLesen = false;
    schaden.clear();
    gelesenerSatz = kDbaseKeinSatz;
    memoBeschaedigt.clear();
}

void DbaseInstanz::anzahlholen()
{
    // If the header cannot be read, the old count stays.
    anzahl = anzahlAusKopf();
}

// Returns 1 for a record read, -1 for a number past the count (satz is then blank), -2 for a
// failed read and -3 for a deleted record. The deleted one stays in satz undecoded, and its mark
// makes feldholen answer with an empty text.
int DbaseInstanz::read(quint32 n)
{
    gelesenerSatz = n;
    if (n >= anzahl || satz.isEmpty()) {
        satz.fill(' ');
        return -1;
    }
    if (!lesenBei(qint64(kopflaenge) + qint64(n) * satzlaenge, satz.data(), satzlaenge))
        return -2;
    if (satz.at(0) == '*')
        return -3;
    satzZurueck(satz.data());
    return 1;
}

// For callers that want deleted records or numbers past the known count as well: only a failed
// read gives -2. The mark in satz tells whether the record is deleted, and only a live one is
// decoded.
int DbaseInstanz::readOhnePruefung(quint32 n)
{
    gelesenerSatz = n;
    if (satz.isEmpty() || !lesenBei(qint64(kopflaenge) + qint64(n) * satzlaenge, satz.data(), satzlaenge))
        return -2;
    if (satz.at(0) != '*')
        satzZurueck(satz.data());
    return 1;
}

// Gives the same answers as read but fetches kDbaseCacheSaetze records at a time, which saves
// system calls in a scan from front to back.
int DbaseInstanz::readMulti(quint32 n)
{
    if (nummer != 1)
        return read(n);
    gelesenerSatz = n;
    if (n >= anzahl || satz.isEmpty()) {
        satz.fill(' ');
        return -1;
    }
    // Near the end of the table a full block would reach past the last record, and the read would
    // fail as a whole. These last records are read singly.
    if (quint64(n) + kDbaseCacheSaetze > anzahl)
        return read(n);
    // The block starts at the wanted record and not at a fixed boundary, so a forward scan reads
    // once per block, while a backward one would read a block for each step below it.
    if (multiStart == kDbaseCacheLeer || n < multiStart || n >= multiStart + kDbaseCacheSaetze) {
        if (!lesenBei(qint64(kopflaenge) + qint64(n) * satzlaenge, multi.data(), multi.size())) {
            // The failed read may have overwritten part of the block, so its content no longer
            // counts.
            multiStart = kDbaseCacheLeer;
            return -2;
        }
        multiStart = n;
    }
    // The cache keeps the bytes as the file has them; decoding happens in the copy. Decoding in
    // the cache would transform a record again at its second use.
    std::memcpy(satz.data(), multi.constData() + qsizetype(n - multiStart) * satzlaenge, satzlaenge);
    if (satz.at(0) == '*')
        return -3;
    satzZurueck(satz.data());
    return 1;
}

int DbaseInstanz::write(quint32 n)
{
    return write(n, {});
}

// Writes satz as record n, or appends it when n is at or past the count; the place may then differ
// from n. Returns 1 when written, else 0. The callback receives the final place before the bytes
// are fixed.
int DbaseInstanz::write(quint32 n, const std::function<void(quint32)> &vorDemSchreiben)
{
    if (!istOffen() || satz.isEmpty())
        return 0;
    if (schreibenVerweigert(n >= anzahl))
        return 0;
    // The record bytes as they go to the file, once the position is known.
    auto vorbereiten = [&](quint32 position) {
        // The callback may still change satz, for instance to store the place in a field, so it
        // runs before the copy is taken.
        if (vorDemSchreiben)
            vorDemSchreiben(position);
        satz[0] = ' ';
        // The transformation works on the copy, so satz stays readable for the caller after the
        // write.
        satzTemp = satz;
        if (stufe > 0)
            DbaseForm::satzVerwandeln(satzTemp.data() + 1, satzlaenge - 1, stufe);
    };

    quint32 position = n;
    bool anhaengen = n >= anzahl;
    // The number freiersatz handed out is a new record: its place is decided again under
    // the table lock, however the count of this instance moved meanwhile.
    const bool reserviert = n == freiReserviert;
    const bool freierSatz = !anhaengen && reserviert;
    // The reservation is used up by this call. The ways out below that wrote nothing set it again,
    // so a retry with the same number is still treated as a new record.
    freiReserviert = kDbaseKeinSatz;
    bool ok;
    if (anhaengen || freierSatz) {
        // Another workstation may append or take the same free record meanwhile: decide
        // the position and write under the table lock.
        std::optional<DbaseTabellensperre> sperre;
        // Inside unterTabellensperre the lock is already held. A second lock object on the same
        // descriptor would be granted at once, but its end would release the lock the caller still
        // counts on.
        if (!tabelleGesperrt) {
            // Window messages run while another workstation's lock is waited for: the
            // record to write is kept aside, and a table closed meanwhile is not written.
            const QByteArray eigener = satz;
            const quint64 offen = oeffnungsNummer;
            sperre.emplace(fd, pfadAufPlatte);
            // After a stop or a reopened table nothing is written. The reservation returns only if
            // the same table is still open, as the number means nothing in another one.
            if (sperre->abgebrochen() || oeffnungsNummer != offen) {
                freiReserviert = reserviert && oeffnungsNummer == offen ? n : kDbaseKeinSatz;
                return 0;
            }
            satz = eigener;
        }
        if (freierSatz) {
            // Read from the file again, because the mark may have changed between freiersatz and
            // the lock.
            char flag = ' ';
            if (!lesenBei(qint64(kopflaenge) + qint64(n) * satzlaenge, &flag, 1) || flag != '*')
                anhaengen = true; // taken by someone else: append instead
        }
        if (anhaengen) {
            // Clears away the remnant of a stopped append first, so the new record goes directly
            // behind the counted ones.
            const DbaseLaengenbefund befund = anhaengeBereinigen(DbaseLaengeLesen(fd, kopflaenge, satzlaenge));
            if (!befund.gelesen) {
                freiReserviert = reserviert ? n : kDbaseKeinSatz;
                return 0;
            }
            if (!befund.stimmt() && !befund.nurAnzahlZuGross()) {
                // Bytes of a record lie where the new one would go (written by a writer
                // that stopped before its count, or cut): they are not written over.
                if (schaden.isEmpty())
                    schaden = QString::fromUtf8("die Datei ist länger, als ihr Kopf zählt");
                schreibenVerweigert(true);
                freiReserviert = reserviert ? n : kDbaseKeinSatz;
                return 0;
            }
            // Taken from the file under the lock and not from this instance: if n was 10 but
            // another workstation has appended two records, the new one becomes record 12.
            const quint32 c = static_cast<quint32>(std::min<quint64>(befund.kopfAnzahl, befund.ganze));
            position = c;
            vorbereiten(position);
            // The record marked deleted first, then the count, then the mark taken off.
            // Stopped after any of them, every reader (ours and those of other programs,
            // some going by the count, some by the file's end) reads the table as it was;
            // the next open or append takes away a deleted record left behind the count.
            // A count written first would leave one that other programs refuse.
            const qint64 ort = qint64(kopflaenge) + qint64(position) * satzlaenge;
            struct stat st {};
            // -1 stands for an unknown length, and then the file is not cut after a failure.
            const qint64 laengeVorher = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
            char b[4];
            qToLittleEndian<quint32>(c + 1, b);
            // The mark can be set in the prepared bytes because byte 0 is outside the
            // transformation. The last step therefore has to write only this one byte.
            satzTemp[0] = '*';
            ok = schreibenBei(ort, satzTemp.constData(), satzlaenge) && schreibenBei(4, b, 4);
            satzTemp[0] = ' ';
            ok = ok && schreibenBei(ort, satzTemp.constData(), 1);
            if (!ok) {
                // A full disk: the count goes back, and what the record began to add.
                qToLittleEndian<quint32>(c, b);
                schreibenBei(4, b, 4);
                // Cut only if the file really grew, back to the length it had before.
                if (laengeVorher >= 0 && ::fstat(fd, &st) == 0 && qint64(st.st_size) > laengeVorher)
                    (void)!::ftruncate(fd, laengeVorher);
            }
            if (ok)
                anzahl = c + 1;
        } else {
            vorbereiten(position);
            ok = schreibenBei(qint64(kopflaenge) + qint64(position) * satzlaenge, satzTemp.constData(), satzlaenge);
        }
    } else {
        // An existing record has a fixed place, so no position has to be agreed with other
        // workstations and no lock is taken.
        vorbereiten(position);
        ok = schreibenBei(qint64(kopflaenge) + qint64(position) * satzlaenge, satzTemp.constData(), satzlaenge);
    }
    if (!ok && reserviert)
        freiReserviert = n; // not written: the number still stands for a new record
    if (nummer == 1)
        letzterGeschrieben = position;
    return ok ? 1 : 0;
}

// Overwrites the whole record with the filling and the mark '*', so its old content is gone, in
// satz too. The count does not change; the place becomes free for freiersatz.
int DbaseInstanz::loeschen(quint32 n, char fuellung)
{
    if (!istOffen() || satz.isEmpty() || schreibenVerweigert(false))
        return 0;
    // Only records that exist: a number past the end would write a stray record.
    bool gelesen;
    const quint32 c = anzahlAusKopf(&gelesen);
    // A count just read from the file decides: if this instance still counts 10 but the file holds
    // 8, record 9 is refused. If the file has grown to 12, record 11 is accepted.
    if (n >= std::max(c, anzahl) || (gelesen && n >= c))
        return 0;
    satz.fill(fuellung);
    satz[0] = '*';
    return schreibenBei(qint64(kopflaenge) + qint64(n) * satzlaenge, satz.constData(), satzlaenge) ? 1 : 0;
}

// Runs f while the table lock is held, so that several reads and writes count as one step to other
// workstations. Returns false when f did not run. A nested call, or one on a closed table, runs f
// at once without a new lock.
bool DbaseInstanz::unterTabellensperre(const std::function<void()> &f)
{
    if (tabelleGesperrt || !istOffen()) {
        f();
        return true;
    }
    const quint64 offen = oeffnungsNummer;
    DbaseTabellensperre sperre(fd, pfadAufPlatte);
    if (sperre.abgebrochen() || oeffnungsNummer != offen)
        return false;
    // Resets the flag even if f throws. Being declared after sperre it is destroyed first, so the
    // flag is never set without the lock.
    struct Zuruecksetzen {
        bool &flag;
        ~Zuruecksetzen() { flag = false; }
    } zurueck{tabelleGesperrt};
    // If the file system refuses locks the flag stays false; f runs all the same, and write then
    // tries for its own lock.
    tabelleGesperrt = sperre.gesperrt();
    f();
    return true;
}

bool DbaseInstanz::aufPlatte()
{
    return fd >= 0 && aufPlatteWarten(fd);
}

// Finds the place for a new record: a deleted one if there is any from freiPosition on, else the
// end of the table. The number is only reserved in this instance; write checks it again under the
// lock.
quint32 DbaseInstanz::freiersatz()
{
    DbaseZustand &z = dbase();
    if (istOffen()) {
        // The 64-bit counter ends the loop even at the highest possible count. The search resumes
        // at freiPosition, so records before it are not examined again.
        for (quint64 r = z.freiPosition; r <= anzahl; ++r) {
            char flag = ' ';
            if (lesenBei(qint64(kopflaenge) + qint64(r) * satzlaenge, &flag, 1) && flag == '*') {
                // Stays on the record found rather than the next one, so the number is handed out
                // again as long as that record is still marked deleted.
                z.freiPosition = static_cast<quint32>(r);
                freiReserviert = static_cast<quint32>(r);
                return static_cast<quint32>(r);
            }
        }
    }
    anzahlholen();
    z.freiPosition = anzahl;
    // The end of the table is reserved as well: another workstation may append there first.
    freiReserviert = istOffen() ? anzahl : kDbaseKeinSatz;
    return anzahl;
}

int DbaseInstanz::feldholen(int feld)
{
    return feldholenIn(feld, *m_bibliothek);
}

// Decodes one field of satz into the shared text buffer. Returns 1 for a text, -1 with an empty
// buffer for a deleted record, and 0 with the buffer untouched for a wrong number. A closed table
// has no fields, so any number is refused before satz is used.
inline int DbaseInstanz::feldholenIn(int feld, BibliothekZustand &b)
{
    if (feld < 0 || feld >= anzahlFelder) {
        Prompt::zeigen(QStringLiteral("%1tr: Feldnummer>=%1anzahldatenfelder: %2").arg(vorsilbe()).arg(feld));
        return 0;
    }
    QString &puffer = b.textPuffer;
    const char *satzDaten = satz.constData();
    if (satzDaten[0] == '*') {
        puffer.resize(0);
        return -1;
    }
    const DbaseFeld &f = felder.constData()[feld];
    const char *p = satzDaten + f.offset;
    const qsizetype laenge = f.laenge;
    // The text ends at a 0 byte; the buffer holds at most kPufferGroesse - 1 characters.
    // Blanks are no 0 bytes: trimming may come first, and only what is left can end early.
    constexpr qsizetype kHoechstens = kPufferGroesse - 1;
    // Evaluated only where it is needed, since searching each field for a 0 byte would slow down
    // the usual case.
    auto bisNull = [&] { return std::min<qsizetype>(qstrnlen(p, size_t(laenge)), laenge); };
    switch (f.typ) {
    case 'C': {
        // Mode 1 turns ANSI bytes into OEM on reading, mode 2 the reverse; tr converts the
        // opposite way. The conversion works on a copy, so satz keeps the stored bytes.
        if (codepageModus == 1 || codepageModus == 2) {
            QByteArray umgesetzt(p, std::min(ohneEndBlanks(p, bisNull()), kHoechstens));
            for (char &c : umgesetzt)
                c = static_cast<char>(codepageModus == 1 ? CodePage::ansiNachOem(static_cast<unsigned char>(c))
                                                         : CodePage::oemNachAnsi(static_cast<unsigned char>(c)));
            ansiText(puffer, umgesetzt.constData(), umgesetzt.size());
        } else {
            // The quick way assumes no 0 byte. For "AB", two blanks, 0, "zz" the first try stops
            // at the 0 byte with the blanks still attached; the second looks for the end first,
            // trims again and gives "AB".
            const qsizetype n = ohneEndBlanks(p, laenge);
            if (n > kHoechstens || !ansiText(puffer, p, n))
                ansiText(puffer, p, std::min(ohneEndBlanks(p, bisNull()), kHoechstens));
        }
        break;
    }
    case 'D': {
        const qsizetype n = bisNull();
        char d[8];
        for (int i = 0; i < 8; ++i)
            d[i] = i < n ? p[i] : ' ';
        // Stored as YYYYMMDD and shown as DD.MM.YYYY. Missing characters count as blanks, so an
        // empty date gives the two points with blanks around them.
        const char t[10] = {d[6], d[7], '.', d[4], d[5], '.', d[0], d[1], d[2], d[3]};
        ansiText(puffer, t, 10);
        break;
    }
    case 'L': {
        const char c = laenge > 0 ? p[0] : ' ';
        // Anything else, including a blank or a question mark, reads as "nein".
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            ansiText(puffer, "ja", 2);
        else
            ansiText(puffer, "nein", 4);
        break;
    }
    case 'N': {
        // The leading blanks stop at the first other byte, so a 0 byte lies after them.
        const qsizetype a = anfangsBlanks(p, laenge);
        // "  3.50" has two leading blanks and gives "3.50". On the second way bisNull() is never
        // below a, because the blanks skipped are not 0 bytes.
        if (laenge - a > kHoechstens || !ansiText(puffer, p + a, laenge - a))
            ansiText(puffer, p + a, std::min(bisNull() - a, kHoechstens));
        // Only the first point becomes a comma: "3.50" is shown as "3,50". The direct write is
        // possible because ansiText has just left the buffer unshared.
        if (b.dezimalTrenner == QLatin1Char(',')) {
            char16_t *z = reinterpret_cast<char16_t *>(puffer.data());
            for (qsizetype i = 0, n = puffer.size(); i < n; ++i)
                if (z[i] == u'.') {
                    z[i] = u',';
                    break;
                }
        }
        break;
    }
    default:
        // Other types come as stored up to a 0 byte, blanks included.
        ansiText(puffer, p, std::min(bisNull(), kHoechstens));
        break;
    }
    return 1;
}

QString DbaseInstanz::feldtext(int feld)
{
    // A field read leaves no terminator in the buffer: its text is the buffer itself.
    BibliothekZustand &b = *m_bibliothek;
    // Also true for a deleted record, whose text is empty. The returned text shares the buffer's
    // memory; the next field read notices that and takes new memory, so the caller's text stays as
    // it is.
    if (feldholenIn(feld, b) != 0)
        return b.textPuffer;
    return PufferNachText();
}

// The way back from feldholen: encodes the shared text buffer into field feld of satz. Only the
// record in memory changes; write brings it to the file. Returns 0 if the number is wrong or a
// numeric text does not fit, and satz is then unchanged.
int DbaseInstanz::tr(int feld)
{
    const QString text = PufferNachText();
    if (feld < 0 || feld >= anzahlFelder) {
        Prompt::zeigen(QStringLiteral("%1tr: Feldnummer>=%1anzahldatenfelder: %2").arg(vorsilbe()).arg(feld));
        return 0;
    }
    const DbaseFeld &f = felder[feld];
    // Blanks fill up whatever the text leaves free, so nothing of the old field content remains.
    QByteArray aus(f.laenge, ' ');
    switch (f.typ) {
    case 'C': {
        QByteArray b = CodePage::nachAnsi(text);
        for (char &c : b)
            if (codepageModus == 1)
                c = static_cast<char>(CodePage::oemNachAnsi(static_cast<unsigned char>(c)));
            else if (codepageModus == 2)
                c = static_cast<char>(CodePage::ansiNachOem(static_cast<unsigned char>(c)));
        // A text longer than the field is cut at the field length.
        std::memcpy(aus.data(), b.constData(), std::min<qsizetype>(b.size(), f.laenge));
        break;
    }
    case 'L':
        if (f.laenge > 0)
            aus[0] = (text.startsWith(QLatin1Char('j')) || text.startsWith(QLatin1Char('J'))) ? 'T' : 'F';
        break;
    case 'D': {
        const QByteArray b = CodePage::nachAnsi(text);
        auto at = [&](int i) { return i < b.size() ? b.at(i) : ' '; };
        // Picks the digits out of DD.MM.YYYY by position: year from 6 to 9, month from 3 and 4,
        // day from 0 and 1. Positions past the end of the text give blanks, so an empty text
        // stores an empty date.
        const char d[8] = {at(6), at(7), at(8), at(9), at(3), at(4), at(0), at(1)};
        std::memcpy(aus.data(), d, std::min<int>(8, f.laenge));
        break;
    }
    case 'N': {
        QString zahl = text;
        // The file holds a decimal point whatever the display uses, so the first comma is turned
        // back.
        if (bibliothek().dezimalTrenner == QLatin1Char(',')) {
            const qsizetype komma = zahl.indexOf(QLatin1Char(','));
            if (komma >= 0)
                zahl[komma] = QLatin1Char('.');
        }
        if (zahl.size() > f.laenge) {
            // Cutting the digits would store another number: the field keeps its value.
            Prompt::zeigen(QStringLiteral("%1tr: Zahl (%2) > %1feldlength(%3),  Feld: %4")
                               .arg(vorsilbe(), zahl)
                               .arg(f.laenge)
                               .arg(feld));
            return 0;
        }
        const QByteArray b = CodePage::nachAnsi(zahl);
        // Numbers are stored right-aligned: "3.50" in a field of 6 starts at position 2.
        std::memcpy(aus.data() + (f.laenge - b.size()), b.constData(), b.size());
        break;
    }
    default: {
        const QByteArray b = CodePage::nachAnsi(text);
        std::memcpy(aus.data(), b.constData(), std::min<qsizetype>(b.size(), f.laenge));
        break;
    }
    }
    std::memcpy(satz.data() + f.offset, aus.constData(), f.laenge);
    return 1;
}

int DbaseInstanz::trText(int feld, const QString &text)
{
    // Goes through the shared buffer, so a text fetched into it earlier is overwritten.
    TextNachPuffer(text);
    return tr(feld);
}

QString DbaseInstanz::feldnameholen(int feld)
{
    if (feld < 0 || feld >= anzahlFelder) {
        Prompt::zeigen(QStringLiteral("Fehler: %1feldnameholen - Feldnummer>anzahldatenfelder oder <0 ").arg(vorsilbe()));
        return QString();
    }
    // kopfLesen closes each name with a 0 byte, so the conversion to a byte array ends within the
    // name.
    return CodePage::vonAnsi(QByteArray(felder[feld].name)).trimmed();
}

// Compares exactly, upper and lower case included. If a name occurs twice the later field wins.
// Without a match the result is -1, which feldholen and tr refuse as a field number.
int DbaseInstanz::feldbyname(const QString &name)
{
    int gefunden = -1;
    for (int i = 0; i < anzahlFelder; ++i)
        if (CodePage::vonAnsi(QByteArray(felder[i].name)).trimmed() == name)
            gefunden = i;
    if (gefunden < 0)
        Prompt::zeigen(QStringLiteral("Fehler: %1feldbyname - %2 nicht gefunden").arg(vorsilbe(), name));
    return gefunden;
}

// Opens the memo file and falls back to reading only when writing is not permitted. Returns 0 for
// success and -1 for failure, unlike open. A memo file already open is closed first.
int DbaseInstanz::dbtopen(const QString &pfad)
{
    if (memoFd >= 0)
        ::close(memoFd);
    memoGeoeffnet = false;
    memoPfad = nativerPfad(pfad);
    const QByteArray n = QFile::encodeName(memoPfad);
    memoFd = n.isEmpty() ? -1 : ::open(n.constData(), O_RDWR | O_CLOEXEC);
    memoNurLesen = false;
    memoBeschaedigt.clear();
    if (memoFd < 0 && !n.isEmpty() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        memoFd = ::open(n.constData(), O_RDONLY | O_CLOEXEC);
        memoNurLesen = memoFd >= 0;
    }
    if (memoFd < 0) {
        memoStatus = -1;
        memoPfad.clear();
        Prompt::zeigen(QStringLiteral("Fehler: %1dbtopen: %2").arg(vorsilbe(), pfad));
        return -1;
    }
    // Reads through memoFd, so it comes after the open; the status is set once the header has been
    // read.
    MemoKopfLesen(*this);
    memoStatus = 0;
    memoGeoeffnet = true;
    return 0;
}

// ---------------------------------------------------------------------------------------

bool DbaseTabelleAnlegen(const QString &pfad, const QVector<DbaseFeldDefinition> &felder, int stufe, QString *fehler,
                         bool memo)
{
    // Passes the reason on if the caller wants it, and gives the false to return.
    auto fehlschlag = [&](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    if (felder.isEmpty() || felder.size() > 255)
        return fehlschlag(QStringLiteral("1 to 255 fields are needed"));
    if (stufe < 0 || stufe > DbaseForm::kHoechsteStufe)
        return fehlschlag(QStringLiteral("level must be 0 to %1").arg(DbaseForm::kHoechsteStufe));
    // One byte for the deletion mark comes before the fields, as in kopfLesen.
    int satzlaenge = 1;
    for (const DbaseFeldDefinition &f : felder) {
        if (f.name.isEmpty() || f.name.size() > 10)
            return fehlschlag(QStringLiteral("field name '%1' must have 1 to 10 characters").arg(f.name));
        if (f.laenge < 1 || f.laenge > 255 || f.dezimal < 0 || f.dezimal > 255)
            return fehlschlag(QStringLiteral("field '%1' has a length outside 1..255").arg(f.name));
        satzlaenge += f.laenge;
    }
    if (satzlaenge > 65535)
        return fehlschlag(QStringLiteral("record longer than 65535 bytes"));
    const int n = felder.size();
    // Even 255 fields give only 32 + 8160 + 1 = 8193 bytes, which fits into 16 bits.
    const quint16 kopflaenge = static_cast<quint16>(32 + 32 * n + 1);
    QByteArray kopf(kopflaenge, '\0');
    unsigned char *k = reinterpret_cast<unsigned char *>(kopf.data());
    const QDate heute = QDate::currentDate();
    // The bytes not set below stay 0, among them the record count at 4 to 7: the new table is
    // empty.
    k[0] = memo ? 0x83 : 0x03;
    k[1] = static_cast<unsigned char>(heute.year() - 1900);
    k[2] = static_cast<unsigned char>(heute.month());
    k[3] = static_cast<unsigned char>(heute.day());
    qToLittleEndian<quint16>(DbaseForm::kopflaengeGespeichert(kopflaenge, stufe), k + 8);
    qToLittleEndian<quint16>(DbaseForm::satzlaengeGespeichert(static_cast<quint16>(satzlaenge), stufe), k + 10);
    k[15] = static_cast<unsigned char>(stufe);
    int adresse = 1;
    for (int i = 0; i < n; ++i) {
        unsigned char *d = k + 32 + 32 * i;
        const QByteArray name = CodePage::nachAnsi(felder[i].name);
        // The name is filled up with zeros to 11 bytes, and these are masked too, because
        // kopfLesen unmasks all 11.
        for (int j = 0; j < 11; ++j)
            d[j] = DbaseForm::beschreibungsbyteGespeichert(j < name.size() ? static_cast<unsigned char>(name[j]) : 0, stufe);
        d[11] = DbaseForm::beschreibungsbyteGespeichert(static_cast<unsigned char>(felder[i].typ), stufe);
        qToLittleEndian<quint32>(static_cast<quint32>(adresse), d + 12);
        const quint8 laenge = static_cast<quint8>(felder[i].laenge);
        d[16] = i == 0 ? DbaseForm::ersteLaengeGespeichert(laenge, stufe) : DbaseForm::beschreibungsbyteGespeichert(laenge, stufe);
        d[17] = static_cast<unsigned char>(felder[i].dezimal);
        adresse += felder[i].laenge;
    }
    // The closing mark of the field list, stored plainly in all levels.
    k[kopflaenge - 1] = 0x0D;
    QString grund;
    if (!GanzeDatei::schreiben(pfad, [&](QIODevice &datei) { return datei.write(kopf) == kopf.size(); }, &grund))
        return fehlschlag(grund);
    return true;
}

// Gives the header of an existing table as that of an empty one, for making a table with the same
// fields. An empty result means that the file cannot be read or has no usable header.
QByteArray DbaseLeererKopf(const QString &pfad)
{
    // Read only, never opened for writing: the table may lie in a delivery on a medium or
    // a share this account may only read.
    QFile f(nativerPfad(pfad));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray anfang = f.read(32);
    if (anfang.size() < 32)
        return {};
    const unsigned char *k = reinterpret_cast<const unsigned char *>(anfang.constData());
    const int stufe = k[15];
    const quint16 laenge = DbaseForm::kopflaengeEcht(qFromLittleEndian<quint16>(k + 8), stufe);
    const quint16 satzlaenge = DbaseForm::satzlaengeEcht(qFromLittleEndian<quint16>(k + 10), stufe);
    // The same limits as in kopfLesen, so a header refused there is not passed on here.
    if (laenge < 33 || satzlaenge == 0 || (laenge - 33) / 32 > 255)
        return {};
    QByteArray kopf = anfang + f.read(laenge - 32);
    // A file that ends within its header gives fewer bytes than it claims.
    if (kopf.size() != laenge)
        return {};
    // Only the count is changed. The other bytes stay in their stored form, so level and shifted
    // lengths still match.
    qToLittleEndian<quint32>(0, kopf.data() + 4);
    return kopf;
}

// ---------------------------------------------------------------------------------------
// The program-wide instances.

int dbase_open(const QString &pfad) { return dbase().inst1.open(pfad); }
void dbase_close() { dbase().inst1.close(); }
void dbase_anzahlholen() { dbase().inst1.anzahlholen(); }
int dbase_read(quint32 n) { return dbase().inst1.read(n); }
int dbase_readMulti(quint32 n) { return dbase().inst1.readMulti(n); }
int dbase_write(quint32 n) { return dbase().inst1.write(n); }
int dbase_write(quint32 n, const std::function<void(quint32)> &vorDemSchreiben) { return dbase().inst1.write(n, vorDemSchreiben); }
int dbase_delete(quint32 n) { return dbase().inst1.loeschen(n); }
bool dbase_unterTabellensperre(const std::function<void()> &f) { return dbase().inst1.unterTabellensperre(f); }
quint32 dbase_freiersatz() { return dbase().inst1.freiersatz(); }
int dbase_feldholen(int feld) { return dbase().inst1.feldholen(feld); }
QString dbase_feldtext(int feld) { return dbase().inst1.feldtext(feld); }
int dbase_tr(int feld) { return dbase().inst1.tr(feld); }
int dbase_trText(int feld, const QString &text) { return dbase().inst1.trText(feld, text); }
int dbase_feldbyname(const QString &name) { return dbase().inst1.feldbyname(name); }
QString dbase_feldnameholen(int feld) { return dbase().inst1.feldnameholen(feld); }
int dbase_dbtopen(const QString &pfad) { return dbase().inst1.dbtopen(pfad); }

// This and the next function convert the shared text buffer in place, whichever instance filled
// it.
void OemNachAnsi() { CodePage::oemNachAnsi(bibliothek().textPuffer); }
void AnsiNachOem() { CodePage::ansiNachOem(bibliothek().textPuffer); }

// The second instance lets another table be open at the same time. Both decode into the same text
// buffer, so a field read through one replaces the text left there by the other.
int dbase2_open(const QString &pfad) { return dbase().inst2.open(pfad); }
void dbase2_close() { dbase().inst2.close(); }
int dbase2_read(quint32 n) { return dbase().inst2.read(n); }
int dbase2_feldholen(int feld) { return dbase().inst2.feldholen(feld); }
QString dbase2_feldtext(int feld) { return dbase().inst2.feldtext(feld); }
int dbase2_dbtopen(const QString &pfad) { return dbase().inst2.dbtopen(pfad); }
int dbase2_write(quint32 n) { return dbase().inst2.write(n); }
int dbase2_tr(int feld) { return dbase().inst2.tr(feld); }
int dbase2_trText(int feld, const QString &text) { return dbase().inst2.trText(feld, text); }
