#pragma once
// Zip archives written byte by byte, for what no packer writes on request: a member that
// declares more (or less) than its data holds, zip64 sizes, names with control characters,
// and a small member of zero bytes that inflates to gigabytes.
#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <algorithm>

#include <zlib.h>

namespace TestHilfen {

struct ZipMitglied {
    QByteArray name;
    QByteArray daten;     // raw deflate stream
    quint64 groesse = 0;  // declared unpacked size
    quint32 crc = 0;
};

namespace ZipBauIntern {
inline void le16(QByteArray &b, quint16 v)
{
    char t[2];
    qToLittleEndian(v, t);
    b.append(t, 2);
}
inline void le32(QByteArray &b, quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    b.append(t, 4);
}
inline void le64(QByteArray &b, quint64 v)
{
    char t[8];
    qToLittleEndian(v, t);
    b.append(t, 8);
}
} // namespace ZipBauIntern

// The archive of the members, deflated, from a Unix system; sizes beyond 32 bits in zip64
// extra fields.
inline QByteArray zipBauen(const QList<ZipMitglied> &mitglieder)
{
    using namespace ZipBauIntern;
    QByteArray archiv, verzeichnis;
    for (const ZipMitglied &m : mitglieder) {
        const bool gross = m.groesse >= 0xFFFFFFFFull || quint64(m.daten.size()) >= 0xFFFFFFFFull;
        QByteArray extra;
        if (gross) {
            le16(extra, 1);
            le16(extra, 16);
            le64(extra, m.groesse);
            le64(extra, quint64(m.daten.size()));
        }
        const quint32 versatz = quint32(archiv.size());
        auto kopf = [&](QByteArray &b, bool zentral) {
            if (zentral)
                le16(b, (3 << 8) | 45);
            le16(b, gross ? 45 : 20);
            // UTF-8 flag for names beyond ASCII, as packers set it.
            le16(b, std::any_of(m.name.cbegin(), m.name.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ? 0x0800 : 0);
            le16(b, 8);
            le16(b, 0);
            le16(b, 0x21);
            le32(b, m.crc);
            le32(b, gross ? 0xFFFFFFFFu : quint32(m.daten.size()));
            le32(b, gross ? 0xFFFFFFFFu : quint32(m.groesse));
            le16(b, quint16(m.name.size()));
            le16(b, quint16(extra.size()));
        };
        le32(archiv, 0x04034b50);
        kopf(archiv, false);
        archiv += m.name + extra + m.daten;

        le32(verzeichnis, 0x02014b50);
        kopf(verzeichnis, true);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le32(verzeichnis, quint32(0100644) << 16);
        le32(verzeichnis, versatz);
        verzeichnis += m.name + extra;
    }
    const quint32 anfang = quint32(archiv.size());
    archiv += verzeichnis;
    le32(archiv, 0x06054b50);
    le16(archiv, 0);
    le16(archiv, 0);
    le16(archiv, quint16(mitglieder.size()));
    le16(archiv, quint16(mitglieder.size()));
    le32(archiv, quint32(verzeichnis.size()));
    le32(archiv, anfang);
    le16(archiv, 0);
    return archiv;
}

// A member holding the bytes.
inline ZipMitglied datenMitglied(const QByteArray &name, const QByteArray &bytes)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray aus(qsizetype(deflateBound(&z, uLong(bytes.size()))) + 16, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(aus.data());
    z.avail_out = uInt(aus.size());
    deflate(&z, Z_FINISH);
    aus.resize(aus.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    ZipMitglied m;
    m.name = name;
    m.daten = aus;
    m.groesse = quint64(bytes.size());
    m.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    return m;
}

// A member of `mebibyte` MiB of zero bytes, with its true size and checksum: one MiB
// deflated with a full flush gives the same bytes each time, so the data is that block
// repeated (about 1 KB per MiB).
inline ZipMitglied nullenMitglied(const QByteArray &name, quint64 mebibyte)
{
    const QByteArray mib(1 << 20, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(1 << 16, Qt::Uninitialized), ende(64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(mib.constData()));
    z.avail_in = uInt(mib.size());
    z.next_out = reinterpret_cast<Bytef *>(block.data());
    z.avail_out = uInt(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - qsizetype(z.avail_out));
    z.next_out = reinterpret_cast<Bytef *>(ende.data());
    z.avail_out = uInt(ende.size());
    deflate(&z, Z_FINISH);
    ende.resize(ende.size() - qsizetype(z.avail_out));
    deflateEnd(&z);

    ZipMitglied m;
    m.name = name;
    m.daten = block.repeated(qsizetype(mebibyte)) + ende;
    m.groesse = mebibyte << 20;
    const uLong crcMib = crc32(0, reinterpret_cast<const Bytef *>(mib.constData()), uInt(mib.size()));
    uLong crc = 0;
    for (quint64 i = 0; i < mebibyte; ++i)
        crc = crc32_combine(crc, crcMib, z_off_t(mib.size()));
    m.crc = quint32(crc);
    return m;
}

} // namespace TestHilfen
