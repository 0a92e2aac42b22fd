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

namespace {

constexpr char kSignatur[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr char kEndmarke = '\x1A';
// The end-mark style looks for its mark in the first 512 bytes of each block.
constexpr qint64 kEndmarkeBereich = 512;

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

QByteArray blockkopfLesen(int fd, qint64 start, qint64 groesse)
{
    char kopf[8];
    if (!preadGanz(fd, start, kopf, 8))
        return {};
    const quint32 l = qFromLittleEndian<quint32>(kopf + 4);
    if (l < 8)
        return {};
    // The stored length is not trusted beyond the end of the file: a damaged length must
    // not size the read.
    const qint64 laenge = std::min<qint64>(qint64(l) - 8, std::max<qint64>(0, groesse - start - 8));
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

QByteArray endmarkeLesen(int fd, qint64 start, qint64 blockgroesse, qint64 groesse)
{
    QByteArray text;
    for (qint64 pos = start;; pos += blockgroesse) {
        QByteArray block = blockLesen(fd, pos, blockgroesse, groesse);
        if (block.isEmpty())
            return text;
        const qsizetype marke = block.left(kEndmarkeBereich).indexOf(kEndmarke);
        if (marke >= 0)
            block.truncate(marke);
        text += bisNull(block);
        if (marke >= 0)
            return text;
    }
}

// Blocks of an end-mark memo from its first block up to the block holding its mark (or
// the end of the file), that block included.
quint32 endmarkeBloecke(int fd, qint64 start, qint64 blockgroesse, qint64 groesse)
{
    quint32 n = 0;
    for (qint64 pos = start;; pos += blockgroesse) {
        const QByteArray block = blockLesen(fd, pos, blockgroesse, groesse);
        if (block.isEmpty())
            return n;
        ++n;
        if (block.left(kEndmarkeBereich).contains(kEndmarke))
            return n;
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

} // namespace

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
    if (static_cast<quint32>(block) >= t.memoNaechsterBlock) {
        Prompt::zeigen(QString::fromUtf8("Fehler: dbase_dbtreadmemo - Block außerhalb Größe der dbt-Datei"));
        t.memoStatus = -3;
        return {};
    }
    const qint64 groesse = dateiGroesse(t.memoFd);
    const qint64 start = qint64(static_cast<quint32>(block)) * t.memoBlockgroesse;
    QByteArray text = t.memoStil == kMemoEndmarke ? endmarkeLesen(t.memoFd, start, t.memoBlockgroesse, groesse)
                                                  : blockkopfLesen(t.memoFd, start, groesse);
    weicheUmbrueche(text);
    return CodePage::vonAnsi(text);
}

int MemoSchreiben(DbaseInstanz &t, quint32 satz, int feld, const QString &text)
{
    if (!t.memoGeoeffnet || t.memoFd < 0) {
        Prompt::zeigen(QString::fromUtf8("Fehler bei dbase_dbtwritememo, dbt-Datei nicht geöffnet"));
        bibliothek().textPuffer.clear();
        return -1;
    }
    const quint32 alt = static_cast<quint32>(blockAusFeld(t, feld));
    // The text without trailing blanks and control characters.
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1).unicode() <= 0x20)
        --ende;
    const QByteArray inhalt = CodePage::nachAnsi(text.left(ende));
    const qint64 l = inhalt.size();
    const qint64 bs = t.memoBlockgroesse;
    const int stil = t.memoStil == kMemoEndmarke ? kMemoEndmarke : kMemoBlockkopf;
    const quint32 benoetigt = quint32((l + (stil == kMemoEndmarke ? 2 : 8)) / bs + 1);
    const QByteArray bytes = memoBytes(inhalt, stil);

    if (alt != 0 && alt < t.memoNaechsterBlock) {
        const qint64 start = qint64(alt) * bs;
        quint32 vorhanden = 0;
        if (stil == kMemoEndmarke) {
            vorhanden = endmarkeBloecke(t.memoFd, start, bs, dateiGroesse(t.memoFd));
        } else {
            char l0[4] = {};
            preadGanz(t.memoFd, start + 4, l0, 4);
            vorhanden = quint32(qFromLittleEndian<quint32>(l0) / quint64(bs) + 1);
        }
        if (benoetigt <= vorhanden) {
            // Fits into its old blocks: rewritten in place, the record keeps its field.
            pwriteGanz(t.memoFd, start, bytes.constData(), bytes.size());
            if (t.nummer == 1)
                t.letzterGeschrieben = satz;
            return 0;
        }
    }

    quint32 frei;
    {
        // Another workstation may allocate at the same moment: the next free block is read,
        // advanced and written back under the memo file's lock, so no two memos get the
        // same blocks.
        DbaseTabellensperre sperre(t.memoFd);
        char kopf[4] = {};
        preadGanz(t.memoFd, 0, kopf, 4);
        frei = qFromLittleEndian<quint32>(kopf);
        // Block 0 is the header: a damaged next-free entry of 0 would have the memo written
        // over it (and the header then read from the memo's text). The memo goes behind
        // the file's last block instead.
        if (frei == 0)
            frei = quint32(std::max<qint64>(1, (dateiGroesse(t.memoFd) + bs - 1) / bs));
        if (dbase().memoNachDemLesen)
            dbase().memoNachDemLesen();
        const QByteArray neu = int32Bytes(frei + benoetigt);
        pwriteGanz(t.memoFd, 0, neu.constData(), 4);
        t.memoNaechsterBlock = frei + benoetigt;
        // The old first block points to where the memo went; a block number beyond the
        // allocated blocks names no memo and is left alone.
        if (alt != 0 && alt < frei) {
            const QByteArray zeiger = int32Bytes(frei);
            pwriteGanz(t.memoFd, qint64(alt) * bs, zeiger.constData(), 4);
        }
        pwriteGanz(t.memoFd, qint64(frei) * bs, bytes.constData(), bytes.size());
    }
    t.trText(feld, QString::number(frei));
    t.write(satz);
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
