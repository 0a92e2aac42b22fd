#include "common/dbase_memo.h"

#include "common/dbase.h"
#include "common/dbase_intern.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/prompt.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSignatur[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr char kEndmarke = '\x1A';
// The end-mark style looks for its mark in the first 512 bytes of each block.
constexpr qint64 kEndmarkeBereich = 512;
// The first blocks, looked at for the block-header signature when the file is opened.
constexpr quint32 kStilBloecke = 49;

// The block number a memo field holds: leading blanks, a sign and digits; no digits is 0.
qint32 blockAusFeld(DbaseInstanz &t, int feld)
{
    const QString text = t.feldtext(feld);
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negativ = text.at(i++) == QLatin1Char('-');
    qint64 wert = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i)
        wert = std::min<qint64>(wert * 10 + (text.at(i).unicode() - '0'), qint64(1) << 32);
    wert = negativ ? -wert : wert;
    return static_cast<qint32>(std::clamp<qint64>(wert, INT32_MIN, INT32_MAX));
}

qint64 dateiGroesse(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
}

// The soft line break of old memo editors: 8D and the byte after it become two blanks
// (an 8D at the very end becomes two blanks as well).
void weicheUmbrueche(QByteArray &text)
{
    if (!text.contains('\x8D'))
        return;
    QByteArray aus;
    aus.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\x8D') {
            aus.append("  ", 2);
            ++i; // the byte after it is replaced too
        } else {
            aus.append(text.at(i));
        }
    }
    text = aus;
}

QByteArray bisNull(QByteArray b)
{
    const qsizetype n = b.indexOf('\0');
    if (n >= 0)
        b.truncate(n);
    return b;
}

QByteArray blockkopfLesen(int fd, qint64 start, qint64 groesse, bool &abgeschnitten)
{
    abgeschnitten = false;
    char kopf[8];
    if (!preadGanz(fd, start, kopf, 8))
        return {};
    const quint32 l = qFromLittleEndian<quint32>(kopf + 4);
    if (l < 8)
        return {};
    // The stored length is not trusted beyond the end of the file: a damaged length must
    // not size the read.
    const qint64 laenge = std::min<qint64>(qint64(l) - 8, std::max<qint64>(0, groesse - start - 8));
    abgeschnitten = laenge < qint64(l) - 8;
    QByteArray daten(laenge, '\0');
    if (laenge > 0 && !preadGanz(fd, start + 8, daten.data(), laenge)) {
        // The file shrank meanwhile: take what is there.
        const ssize_t r = ::pread(fd, daten.data(), size_t(laenge), start + 8);
        daten.truncate(r > 0 ? r : 0);
    }
    return bisNull(daten);
}

// Reads one block (or what the file holds of it); empty at the end of the file.
QByteArray blockLesen(int fd, qint64 pos, qint64 blockgroesse, qint64 groesse)
{
    const qint64 n = std::min(blockgroesse, groesse - pos);
    if (n <= 0)
        return {};
    QByteArray b(n, '\0');
    const ssize_t r = ::pread(fd, b.data(), size_t(n), pos);
    b.truncate(r > 0 ? r : 0);
    return b;
}

QByteArray endmarkeLesen(int fd, qint64 start, qint64 blockgroesse, qint64 groesse, bool &abgeschnitten)
{
    QByteArray text;
    abgeschnitten = false;
    for (qint64 pos = start;; pos += blockgroesse) {
        QByteArray block = blockLesen(fd, pos, blockgroesse, groesse);
        if (block.isEmpty()) {
            // The file ends before the memo's end mark.
            abgeschnitten = true;
            return text;
        }
        const qsizetype marke = block.left(kEndmarkeBereich).indexOf(kEndmarke);
        if (marke >= 0)
            block.truncate(marke);
        text += bisNull(block);
        if (marke >= 0)
            return text;
    }
}

QByteArray int32Bytes(quint32 wert)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(wert, b.data());
    return b;
}

// The bytes a memo occupies in its first block onwards.
QByteArray memoBytes(const QByteArray &text, int stil)
{
    if (stil == kMemoEndmarke)
        return text + QByteArray(2, kEndmarke);
    return QByteArray(kSignatur, 4) + int32Bytes(quint32(text.size() + 8)) + text;
}

// Blocks the file holds, a last one only partly written included; at least the header.
quint32 bloeckeDerDatei(int fd, qint64 blockgroesse)
{
    const qint64 n = (dateiGroesse(fd) + blockgroesse - 1) / blockgroesse;
    return static_cast<quint32>(std::clamp<qint64>(n, 1, UINT32_MAX));
}

bool hatEndmarke(const QByteArray &block)
{
    return block.left(kEndmarkeBereich).contains(kEndmarke);
}

// Whether the block is the first block of a memo of this file's style that lies below the
// next free block; how many blocks that memo counts as (the allocation's rule), and how
// many bytes from its start it really covers (a rewrite in place stays within them, so it
// never reaches a block that a later allocation may have taken).
bool memoAnfang(const DbaseInstanz &t, quint32 block, quint32 naechster, quint32 &bloecke, qint64 &platz)
{
    if (block == 0 || block >= naechster)
        return false;
    const int fd = t.memoFd;
    const qint64 bs = t.memoBlockgroesse;
    const qint64 start = qint64(block) * bs;
    const qint64 grenze = std::min(dateiGroesse(fd), qint64(naechster) * bs);
    if (t.memoStil == kMemoEndmarke) {
        // This style has no signature. A memo starts behind the header or behind the last
        // block of the memo before it, which holds that memo's end mark (an allocation may
        // leave one block after it unwritten), and runs to its own end mark.
        auto endeEinesMemos = [&](quint32 b) { return b == 0 || hatEndmarke(blockLesen(fd, qint64(b) * bs, bs, grenze)); };
        if (!endeEinesMemos(block - 1)) {
            const QByteArray davor = blockLesen(fd, start - bs, bs, grenze);
            if (block < 2 || davor.count('\0') != davor.size() || !endeEinesMemos(block - 2))
                return false;
        }
        quint32 n = 0;
        for (qint64 pos = start; pos < grenze; pos += bs) {
            ++n;
            if (hatEndmarke(blockLesen(fd, pos, bs, grenze))) {
                bloecke = n;
                platz = qint64(n) * bs;
                return true;
            }
        }
        return false;
    }
    char kopf[8];
    if (start + 8 > grenze || !preadGanz(fd, start, kopf, 8) || std::memcmp(kopf, kSignatur, 4) != 0)
        return false;
    const quint32 l = qFromLittleEndian<quint32>(kopf + 4);
    if (l < 8 || start + qint64(l) > grenze)
        return false;
    bloecke = static_cast<quint32>(l / quint64(bs) + 1);
    platz = (qint64(l) + bs - 1) / bs * bs;
    return true;
}

// The text as it is stored: without trailing blanks and control characters.
QString ohneEnde(const QString &text)
{
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1).unicode() <= 0x20)
        --ende;
    return text.left(ende);
}

// One message naming the memo file, the record and what is wrong; the text as read is
// kept, so that saving it unchanged does not store it.
void beschaedigtMelden(DbaseInstanz &t, quint32 block, const QString &was, const QString &gelesen)
{
    t.memoBeschaedigt.insert(block, ohneEnde(gelesen));
    const QString satz = t.gelesenerSatz == kDbaseKeinSatz ? QStringLiteral("?") : QString::number(qint64(t.gelesenerSatz) + 1);
    Prompt::zeigen(QString::fromUtf8("Fehler: die Memodatei %1 ist beschädigt: das Memo von Datensatz %2 (Block %3) %4 - "
                                     "es wird nicht gespeichert, solange es nicht geändert wird")
                       .arg(t.memoPfad, satz)
                       .arg(block)
                       .arg(was));
}

} // namespace

quint32 MemoNaechsterBlock(DbaseInstanz &t)
{
    // A damaged header, or one left ahead of its memo by a writer that stopped, must not
    // send a memo far beyond the file (a huge sparse file) or over the header: both count
    // as the end of the file.
    const quint32 ende = bloeckeDerDatei(t.memoFd, t.memoBlockgroesse);
    char k[4];
    quint32 n = preadGanz(t.memoFd, 0, k, 4) ? qFromLittleEndian<quint32>(k) : 0;
    if (n < 1 || n > ende)
        n = ende;
    t.memoNaechsterBlock = n;
    return n;
}

void MemoKopfLesen(DbaseInstanz &t)
{
    unsigned char b[24] = {};
    preadGanz(t.memoFd, 0, reinterpret_cast<char *>(b), 24);
    const quint32 gespeichert = qFromLittleEndian<quint32>(b + 20);
    // This file's own block size decides where its blocks lie.
    t.memoBlockgroesse = gespeichert < 32 || gespeichert > 65536 ? 512 : gespeichert;
    // A memo of the block-header style starts with its signature; the newest memo always
    // lies among the blocks looked at while the file has fewer than 50.
    const quint32 letzter = std::min(kStilBloecke, MemoNaechsterBlock(t) - 1);
    bool signatur = false;
    for (quint32 block = 1; block <= letzter && !signatur; ++block) {
        char k[4];
        signatur = preadGanz(t.memoFd, qint64(block) * t.memoBlockgroesse, k, 4) && std::memcmp(k, kSignatur, 4) == 0;
    }
    // Otherwise the end-mark style shows by its mark, or, as dBASE III writes its files,
    // by a header without a block size.
    const bool endmarke = !signatur && (std::memcmp(b + 8, "dbf", 3) == 0 || gespeichert == 0);
    t.memoStil = endmarke ? kMemoEndmarke : kMemoBlockkopf;
    // The end-mark style works in blocks of 512 bytes, whatever the header holds.
    if (endmarke) {
        t.memoBlockgroesse = 512;
        MemoNaechsterBlock(t);
    }
}

QString MemoLesen(DbaseInstanz &t, int feld)
{
    t.memoStatus = 0;
    if (!t.memoGeoeffnet || t.memoFd < 0) {
        Prompt::zeigen(QStringLiteral("dbtfehler - dbase_dbtreadmemo"));
        bibliothek().textPuffer.clear();
        t.memoStatus = -1;
        return {};
    }
    const qint32 block = blockAusFeld(t, feld);
    if (block == 0) {
        t.memoStatus = -2;
        return {};
    }
    // The header as it is now: another workstation may have added memos since the open.
    if (static_cast<quint32>(block) >= MemoNaechsterBlock(t)) {
        beschaedigtMelden(t, static_cast<quint32>(block), QString::fromUtf8("liegt außerhalb der Datei"), QString());
        t.memoStatus = -3;
        return {};
    }
    const qint64 groesse = dateiGroesse(t.memoFd);
    const qint64 start = qint64(static_cast<quint32>(block)) * t.memoBlockgroesse;
    bool abgeschnitten = false;
    QByteArray text = t.memoStil == kMemoEndmarke ? endmarkeLesen(t.memoFd, start, t.memoBlockgroesse, groesse, abgeschnitten)
                                                  : blockkopfLesen(t.memoFd, start, groesse, abgeschnitten);
    weicheUmbrueche(text);
    const QString gelesen = CodePage::vonAnsi(text);
    if (abgeschnitten) {
        beschaedigtMelden(t, static_cast<quint32>(block),
                          QString::fromUtf8("ist abgeschnitten (die Datei endet nach %1 Zeichen)").arg(gelesen.size()), gelesen);
        t.memoStatus = kMemoAbgeschnitten;
    }
    return gelesen;
}

int MemoSchreiben(DbaseInstanz &t, quint32 satz, int feld, const QString &text)
{
    if (!t.memoGeoeffnet || t.memoFd < 0) {
        Prompt::zeigen(QString::fromUtf8("Fehler bei dbase_dbtwritememo, dbt-Datei nicht geöffnet"));
        bibliothek().textPuffer.clear();
        return -1;
    }
    const int fd = t.memoFd;
    const quint32 alt = static_cast<quint32>(blockAusFeld(t, feld));
    const QString gespeichert = ohneEnde(text);
    // A memo read damaged and handed back unchanged is not stored: what is left of it in
    // the file stays, and the record keeps naming it.
    const auto beschaedigt = t.memoBeschaedigt.constFind(alt);
    if (alt != 0 && beschaedigt != t.memoBeschaedigt.constEnd() && beschaedigt.value() == gespeichert) {
        if (t.nummer == 1)
            t.letzterGeschrieben = satz; // the caller writes the record there, as after a rewrite in place
        return 0;
    }
    if (t.nurLesen || t.memoNurLesen) {
        Prompt::zeigen(QString::fromUtf8("Fehler: die Datei %1 kann nicht gespeichert werden: kein Schreibrecht").arg(t.memoPfad));
        return kMemoSchreibfehler;
    }
    const QByteArray inhalt = CodePage::nachAnsi(gespeichert);
    const qint64 l = inhalt.size();
    const qint64 bs = t.memoBlockgroesse;
    const int stil = t.memoStil == kMemoEndmarke ? kMemoEndmarke : kMemoBlockkopf;
    const quint64 benoetigt = quint64((l + (stil == kMemoEndmarke ? 2 : 8)) / bs + 1);
    const QByteArray bytes = memoBytes(inhalt, stil);

    // Only a block that proves to be the start of a memo of this file is written to: a
    // record may name a block of a memo that moved, or one in the middle of another memo.
    quint32 altBloecke = 0;
    qint64 altPlatz = 0;
    const bool altIstMemo = memoAnfang(t, alt, MemoNaechsterBlock(t), altBloecke, altPlatz);
    if (altIstMemo && benoetigt <= altBloecke && bytes.size() <= altPlatz) {
        // Fits into its old blocks: rewritten in place, the record keeps its field. Room
        // the file does not have yet is taken first, so a full disk fails before the old
        // text is touched.
        const qint64 start = qint64(alt) * bs;
        const qint64 vorhanden = std::clamp<qint64>(dateiGroesse(fd) - start, 0, bytes.size());
        if (vorhanden < bytes.size()
            && (!pwriteGanz(fd, start + vorhanden, bytes.constData() + vorhanden, bytes.size() - vorhanden)
                || !aufPlatteWarten(fd)))
            return kMemoSchreibfehler;
        if (vorhanden > 0 && !pwriteGanz(fd, start, bytes.constData(), vorhanden))
            return kMemoSchreibfehler;
        if (t.nummer == 1)
            t.letzterGeschrieben = satz;
        return 0;
    }

    quint32 frei;
    {
        // Another workstation may allocate at the same moment: the next free block is read
        // and the blocks taken under the memo file's lock, so no two memos get the same
        // blocks. The text goes first and the header that hands its blocks out after it:
        // stopped or refused in between, the header still names these blocks as free.
        const quint64 offen = t.oeffnungsNummer;
        DbaseTabellensperre sperre(fd, t.memoPfad);
        if (sperre.abgebrochen() || t.oeffnungsNummer != offen)
            return kMemoSchreibfehler;
        frei = MemoNaechsterBlock(t);
        if (dbase().memoNachDemLesen)
            dbase().memoNachDemLesen();
        if (frei + benoetigt > UINT32_MAX)
            return kMemoSchreibfehler;
        const qint64 laengeVorher = dateiGroesse(fd);
        const QByteArray neu = int32Bytes(static_cast<quint32>(frei + benoetigt));
        if (!pwriteGanz(fd, qint64(frei) * bs, bytes.constData(), bytes.size()) || !aufPlatteWarten(fd)
            || !pwriteGanz(fd, 0, neu.constData(), 4)) {
            if (dateiGroesse(fd) > laengeVorher)
                (void)!::ftruncate(fd, laengeVorher);
            return kMemoSchreibfehler;
        }
        t.memoNaechsterBlock = static_cast<quint32>(frei + benoetigt);
    }

    // The record names the new memo. Until it is on the disk the old memo stays as it was:
    // a record that was not written still names it whole.
    QByteArray altesFeld;
    if (feld >= 0 && feld < t.anzahlFelder)
        altesFeld = t.satz.mid(t.felder[feld].offset, t.felder[feld].laenge);
    t.trText(feld, QString::number(frei));
    if (t.write(satz) != 1 || !t.aufPlatte()) {
        if (!altesFeld.isEmpty())
            t.satz.replace(t.felder[feld].offset, altesFeld.size(), altesFeld);
        return kMemoSchreibfehler;
    }
    // Only now the old first block: it points to where the memo went.
    if (altIstMemo && alt < frei) {
        const QByteArray zeiger = int32Bytes(frei);
        pwriteGanz(fd, qint64(alt) * bs, zeiger.constData(), 4);
    }
    return 0;
}

QString dbase_dbtreadmemo(int feld)
{
    return MemoLesen(dbase().inst1, feld);
}

int dbase_dbtwritememo(quint32 satz, int feld, const QString &text)
{
    return MemoSchreiben(dbase().inst1, satz, feld, text);
}

bool DbaseMemoDateiAnlegen(const QString &pfad, int stil, quint32 blockgroesse)
{
    const quint32 bs = stil == kMemoEndmarke ? 512 : blockgroesse;
    QByteArray kopf(bs, '\0');
    qToLittleEndian<quint32>(1, kopf.data());
    if (stil == kMemoEndmarke) {
        std::memcpy(kopf.data() + 8, "dbf", 3);
        kopf[16] = '\x03';
    } else {
        qToLittleEndian<quint32>(bs, kopf.data() + 20);
    }
    return GanzeDatei::schreiben(pfad, [&](QIODevice &d) { return d.write(kopf) == kopf.size(); });
}
