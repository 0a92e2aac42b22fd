#pragma once
// The dBASE III table engine. Two instances with separate state: instance 1 (dbase_...)
// for the table being worked on, instance 2 (dbase2_...) for reference tables and link
// lookups while instance 1 holds another table. Field values pass as text through the
// shared text buffer (common/texthilfen.h).
//
// Tables may also be kept in a transformed form of our own, chosen by header byte 15
// (level 0 = plain dBASE III, 1..4 = increasingly transformed); DbaseForm below defines
// the transformations once for every program.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

class StringGrid;
struct BibliothekZustand;

constexpr quint32 kDbaseCacheLeer = 999999999;
constexpr int kDbaseCacheSaetze = 20;
constexpr quint32 kDbaseKeinSatz = 0xFFFFFFFFu;

struct DbaseFeld {
    char name[12] = {};   // terminated
    char typ = 'C';
    quint32 adresse = 0;  // read and kept, not used
    quint8 laenge = 0;
    quint8 dezimal = 0;
    quint16 offset = 0;   // within the record, after the deletion flag
};

// What a table file's length says against its header: the count, the whole records the
// file holds and whether the bytes after them are only the end-of-file mark. Tests and
// the installer's checks use it as the open does.
struct DbaseLaengenbefund {
    bool gelesen = false;
    quint32 kopfAnzahl = 0;
    quint64 ganze = 0;     // whole records after the header
    qint64 rest = 0;       // bytes after the last whole record
    bool restSauber = true; // no rest, or only the end-of-file mark
    bool stimmt() const { return gelesen && restSauber && kopfAnzahl == ganze; }
    // The count is larger than the file, which ends after a whole record: the count alone
    // is wrong (an append stopped between its count and its record, by an older writer).
    bool nurAnzahlZuGross() const { return gelesen && restSauber && kopfAnzahl > ganze; }
};
DbaseLaengenbefund DbaseLaengeLesen(int fd, quint16 kopflaenge, quint16 satzlaenge);

// One engine instance. The free functions below work on the two program-wide instances;
// tools and tests may also keep instances of their own.
class DbaseInstanz {
public:
    explicit DbaseInstanz(int nummer = 1);
    ~DbaseInstanz();
    DbaseInstanz(const DbaseInstanz &) = delete;
    DbaseInstanz &operator=(const DbaseInstanz &) = delete;

    int open(const QString &pfad);
    void close();
    void anzahlholen();
    int read(quint32 n);
    int readMulti(quint32 n);
    // Reads record n as stored, without a range or deletion check, undoing the transformed
    // form of a live record: 1, or -2 when it cannot be read.
    int readOhnePruefung(quint32 n);
    int write(quint32 n);
    // The same, with vorDemSchreiben called with the position the record goes to once it
    // is decided (under the table lock where the place is decided), before the record
    // bytes are taken: a record that names its own position (a stock record's ID) fills
    // that field there, so the field always matches where the record went.
    int write(quint32 n, const std::function<void(quint32)> &vorDemSchreiben);
    // Marks record n deleted ('*'), its data cleared to fuellung (the engine's own
    // deletions clear to zero bytes).
    int loeschen(quint32 n, char fuellung = '\0');
    // Runs f under the table's advisory lock (the one every workstation's engine takes to
    // decide where a record goes): a check of the table and the write it allows happen as
    // one step. Writes of this instance inside f take no lock of their own. Do not take a
    // DbaseTabellensperre of the same table file by its path inside f (a second open file
    // description would wait for this one). false, and f not run, when the operator stopped
    // waiting for a lock another workstation held (or the table was closed meanwhile).
    bool unterTabellensperre(const std::function<void()> &f);
    // The number of a new record: the first deleted record, else the record count. The
    // next write of this instance to that number decides the place again under the table
    // lock: the deleted record while it is still free, else the end of the table as it is
    // then; letzterGeschrieben tells where it went.
    quint32 freiersatz();
    int feldholen(int feld);
    QString feldtext(int feld);
    int tr(int feld);
    int trText(int feld, const QString &text);
    int feldbyname(const QString &name);
    QString feldnameholen(int feld);
    int dbtopen(const QString &pfad);
    bool istOffen() const { return fd >= 0; }
    // Waits until what was written to the table is on the disk: false when it cannot be
    // (a full disk may only show here).
    bool aufPlatte();
    // Counts every open and close, so code that lets window messages run can tell that
    // the table was closed or replaced meanwhile.
    quint64 oeffnungsNummer = 0;
    // This account may only read the file (it was opened read-only, with one notice):
    // every write is refused with a message naming the file.
    bool nurLesen = false;
    // What the open found wrong with the file's length against its header (empty: nothing):
    // more bytes than the count covers, or a record cut in the middle. The records the
    // count covers are read and may be rewritten; nothing is appended, since an append
    // would go over bytes of a record in the file.
    QString schaden;
    quint32 gelesenerSatz = kDbaseKeinSatz; // the record read last (messages name it)
    // Memos read damaged since the open (first block -> the text as it was read): such a
    // text is not written back unless it was changed.
    QHash<quint32, QString> memoBeschaedigt;
    bool memoNurLesen = false; // the memo file was opened read-only

    // State read by the record editors, list windows and queries.
    int nummer;
    QString dateiname;        // bare file name of the open table
    QString pfadAufPlatte;    // the native path as found on disk
    quint8 version = 0;
    quint32 anzahl = 0;       // record count (never more than the file holds)
    quint16 kopflaenge = 0;
    quint16 satzlaenge = 0;
    quint8 stufe = 0;         // transformed form level (header byte 15)
    int anzahlFelder = 0;
    QVector<DbaseFeld> felder;
    QByteArray satz;          // the current record
    QByteArray satzTemp;      // the bytes being written
    QByteArray multi;         // read-ahead cache (instance 1)
    quint32 multiStart = kDbaseCacheLeer;
    quint32 letzterGeschrieben = 0; // instance 1: the position the last write went to
    int codepageModus = 0;    // 0 none; 1 and 2 see OemNachAnsi/AnsiNachOem

    // Memo file state.
    int memoFd = -1;
    QString memoPfad;         // the native path as found on disk
    quint32 memoNaechsterBlock = 0;
    quint32 memoBlockgroesse = 512;
    int memoStil = 0;
    int memoStatus = -1;
    bool memoGeoeffnet = false;

private:
    QString vorsilbe() const; // "dbase_" or "dbase2_"
    int feldholenIn(int feld, BibliothekZustand &b);
    bool kopfLesen(const QString &pfad);
    // Checks the file's length against the header's count and record length; repairs a
    // count larger than the file under the table lock, reports every other fault once.
    void laengePruefen();
    // Whole records marked deleted behind the count (an append stopped before its count).
    bool angehaengtOhneZahl(const DbaseLaengenbefund &b);
    // Under the table lock: sets a count larger than a file of whole records to them and
    // takes away what an append stopped before its count left; the file's state after.
    DbaseLaengenbefund anhaengeBereinigen(DbaseLaengenbefund b);
    // Refuses a write to this table with one message naming the file and the cause.
    bool schreibenVerweigert(bool anhaengen);
    bool lesenBei(qint64 pos, char *ziel, qint64 laenge);
    bool schreibenBei(qint64 pos, const char *daten, qint64 laenge);
    // The header's record count, held to what the file holds.
    quint32 anzahlAusKopf(bool *ok = nullptr);
    quint32 anzahlBegrenzt(quint32 gespeichert) const;
    void satzZurueck(char *daten);

    int fd = -1;
    quint32 freiReserviert = kDbaseKeinSatz; // the number freiersatz handed out last
    bool tabelleGesperrt = false;            // unterTabellensperre holds the table lock
    BibliothekZustand *m_bibliothek;         // the shared text buffer's owner, looked up once
};

// Advisory write lock on a whole table file, held for the time a record position is
// decided and written or a record lock is taken over; the engines of the other
// workstations take the same lock and wait for it. It is an open-file-description lock,
// so it also holds between two engine instances of one program.
//
// While another workstation holds it, the wait goes through the delay helpers: after a
// moment a wait window (Prompt::warten) names the file and lets the operator stop; then
// an error naming the file is shown and nothing may be written (abgebrochen()).
class DbaseTabellensperre {
public:
    // name: the file as the wait window and the error name it.
    DbaseTabellensperre(int fd, const QString &name);
    // Opens the table file itself (read and write); no lock when that fails.
    explicit DbaseTabellensperre(const QString &tabelle);
    ~DbaseTabellensperre();
    DbaseTabellensperre(const DbaseTabellensperre &) = delete;
    DbaseTabellensperre &operator=(const DbaseTabellensperre &) = delete;
    bool gesperrt() const { return m_gesperrt; }
    // The operator stopped waiting for another workstation's lock.
    bool abgebrochen() const { return m_abgebrochen; }

private:
    void sperren();
    int m_fd = -1;
    QString m_name;
    bool m_eigen = false;
    bool m_gesperrt = false;
    bool m_abgebrochen = false;
};

// Program-wide state of the engine, its queries, result pages and record locks.
struct DbaseZustand {
    DbaseInstanz inst1{1};
    DbaseInstanz inst2{2};
    bool memoUnterdrueckt = false;   // open no memo file while set
    quint32 freiPosition = 0;        // where dbase_freiersatz starts its search

    // Queries.
    QString abfrageTexte[28];        // 0 unused; 3r+1 field, 3r+2 operator, 3r+3 value; 25..27 sort fields
    QString beschreibungen[2];
    int tabNummer = 0;
    int feldnummern[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int grossKlein = 1;              // 1 text criteria respect case
    int trefferanzahl = 0;
    int fortschritt = 0;             // percent while a query runs
    int abfrageErgebnis = 0;
    bool abfrageLaeuft = false;      // a run is under way (it lets window messages through)
    StringGrid *ergebnisGrid = nullptr; // registered by the query window
    std::function<int()> abfrageFenster;    // shows the query window modally
    std::function<int()> kurzabfrageFenster;

    // Result pages.
    int ersterTreffer = 0;           // hit shown in the first data row
    QString bildOrdner[3];           // picture folders 1..3

    // Record locks.
    bool multiUser = false;
    int sperreVerweigert = 0;
    // Test seams of the lock routines: the hard link that publishes a new lock file
    // (::link when empty), and a call after the first look at an existing lock, before
    // anything is taken (tests line several workstations up there).
    std::function<int(const char *, const char *)> sperreVerweisen;
    std::function<void()> sperreNachDemBlick;
    // Test seam of the table lock: called when another open file description holds it,
    // just before this one waits for it.
    std::function<void()> tabellensperreWartet;
    // Test seam of the memo allocation: called after the next free block was read, before
    // the memo and the advanced value are written (tests let another workstation allocate
    // there).
    std::function<void()> memoNachDemLesen;
    // Test seam of every write of the engine (table and memo file): called after each one
    // has gone to the file (tests end a process there to see what an interruption leaves).
    std::function<void()> nachDemSchreiben;
    // Notices of the opens (read-only files, damaged files) already shown: each is shown
    // once, however often windows open the same file again.
    QSet<QString> gemeldet;
    QString sperrTexte[3] = {QString::fromUtf8("Der aufgerufene Datensatz ist gesperrt durch Bediener '"),
                             QString::fromUtf8("' - Änderung derzeit nicht möglich"),
                             QString::fromUtf8("Der Datensatz wurde doppelt geöffnet - abbrechen")};
};

DbaseZustand &dbase();
// Shows a notice of the engine once per text (see DbaseZustand::gemeldet).
void DbaseEinmalMelden(const QString &text);
// Closes both instances and returns every value to its start value.
void dbaseZuruecksetzen();

// The transformed form. Every program reads and writes it through these routines only.
namespace DbaseForm {
constexpr int kHoechsteStufe = 4;
// Record bytes after the deletion flag: level 1 and above the first transformation,
// level 3 and above the second on top.
void satzVerwandeln(char *daten, int laenge, int stufe);
void satzZurueck(char *daten, int laenge, int stufe);
// Level 2 and above: the first field's stored length.
quint8 ersteLaengeGespeichert(quint8 laenge, int stufe);
quint8 ersteLaengeEcht(quint8 gespeichert, int stufe);
// Level 4 and above: header and record length, descriptor name, type and length bytes.
quint16 kopflaengeGespeichert(quint16 wert, int stufe);
quint16 kopflaengeEcht(quint16 wert, int stufe);
quint16 satzlaengeGespeichert(quint16 wert, int stufe);
quint16 satzlaengeEcht(quint16 wert, int stufe);
unsigned char beschreibungsbyteGespeichert(unsigned char b, int stufe);
unsigned char beschreibungsbyteEcht(unsigned char b, int stufe);
} // namespace DbaseForm

// A field of a table to be created.
struct DbaseFeldDefinition {
    QString name; // at most 10 characters
    char typ = 'C';
    int laenge = 10;
    int dezimal = 0;
};

// Creates an empty table (no records) at the given level; overwrites an existing file.
// The memo flag sets bit 7 of the version byte. false with a reason when it cannot.
bool DbaseTabelleAnlegen(const QString &pfad, const QVector<DbaseFeldDefinition> &felder, int stufe,
                         QString *fehler = nullptr, bool memo = false);

// The bytes of an empty table (no records) with the header of the table at pfad: its
// fields, level and version as they are stored there. Empty when that table cannot be read.
QByteArray DbaseLeererKopf(const QString &pfad);

// Instance 1.
int dbase_open(const QString &pfad);
void dbase_close();
void dbase_anzahlholen();
int dbase_read(quint32 n);
int dbase_readMulti(quint32 n);
int dbase_write(quint32 n);
int dbase_write(quint32 n, const std::function<void(quint32)> &vorDemSchreiben);
int dbase_delete(quint32 n);
bool dbase_unterTabellensperre(const std::function<void()> &f);
quint32 dbase_freiersatz();
int dbase_feldholen(int feld);
QString dbase_feldtext(int feld);
int dbase_tr(int feld);
int dbase_trText(int feld, const QString &text);
int dbase_feldbyname(const QString &name);
QString dbase_feldnameholen(int feld);
int dbase_dbtopen(const QString &pfad);
// Convert the German letters of the shared text buffer in place.
void OemNachAnsi();
void AnsiNachOem();

// Instance 2.
int dbase2_open(const QString &pfad);
void dbase2_close();
int dbase2_read(quint32 n);
int dbase2_feldholen(int feld);
QString dbase2_feldtext(int feld);
int dbase2_dbtopen(const QString &pfad);
int dbase2_write(quint32 n);
int dbase2_tr(int feld);
int dbase2_trText(int feld, const QString &text);
