/*
 * Turns one measurement into a sequence of tagged records and back again. Writing sends the fields
 * straight to the device in the fixed record order. Reading first loads the bytes under a size
 * limit, then a Leser walks through them with a single position that each record moves forward, so
 * reader and writer must keep exactly the same order. The first record that does not fit stops the
 * parse and leaves its reason in the Leser; the caller's Messdaten is assigned only on success.
 * Small helpers for version texts, decimal separators and old curve names stand at the end.
 */
#include "tester/pruefverfahren/messdatendatei.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/codepage.h"

#include <QIODevice>
#include <QStringList>
#include <QtEndian>

namespace {

constexpr int kZeilenErste = 2;
constexpr int kSpalteErste = 1;
constexpr int kSpalten = 4;

// Existing CR LF pairs are folded to LF first; without that step the second replacement would turn
// them into CR CR LF. So "a\r\nb\nc" becomes "a\r\nb\r\nc".
QString nachCrLf(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// Reads records from a byte array, checking each one's kind and length.
class Leser {
public:
    explicit Leser(const QByteArray &d) : m_d(d) {}

    bool amEnde() const { return m_pos >= m_d.size(); }
    const QString &grund() const { return m_grund; }

    bool text(QString &ziel, const char *was)
    {
        qint32 laenge;
        if (!kopf('S', was, laenge))
            return false;
        // The negative test must come before daVorhanden(): a negative length is smaller than any
        // remainder and would pass there.
        if (laenge < 0 || laenge > kTextLaengeGrenze)
            return fehler(was, "Textlänge");
        if (!daVorhanden(laenge, was))
            return false;
        QByteArray b = m_d.mid(m_pos, laenge);
        m_pos += laenge;
        // Zero bytes inside the stored text are dropped before the conversion, while the position
        // has already moved by the full stored length.
        b.replace('\0', QByteArray());
        ziel = CodePage::vonAnsi(b);
        return true;
    }
    bool zahl(double &ziel, const char *was)
    {
        qint32 laenge;
        if (!kopf('d', was, laenge))
            return false;
        if (laenge != 8)
            return fehler(was, "Länge");
        if (!daVorhanden(8, was))
            return false;
        ziel = qFromLittleEndian<double>(m_d.constData() + m_pos);
        m_pos += 8;
        return true;
    }
    bool ganz(qint32 &ziel, const char *was)
    {
        qint32 laenge;
        if (!kopf('i', was, laenge))
            return false;
        if (laenge != 4)
            return fehler(was, "Länge");
        if (!daVorhanden(4, was))
            return false;
        ziel = qFromLittleEndian<qint32>(m_d.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool zeichen(unsigned char &ziel, const char *was)
    {
        qint32 laenge;
        if (!kopf('c', was, laenge))
            return false;
        if (laenge != 1)
            return fehler(was, "Länge");
        if (!daVorhanden(1, was))
            return false;
        ziel = static_cast<unsigned char>(m_d.at(m_pos));
        m_pos += 1;
        return true;
    }
    // A grid as GridSpeichern writes the data cells of a grid with one fixed column and
    // two fixed rows: (1, 4, 2, rows) and then every cell, column by column.
    bool grid(MemoryGrid &ziel, int zeilenMax, const char *was)
    {
        // The four values arrive as first column, column count, first row, row count. For the
        // tube-data grid (1, 4, 2, 67) this means 3 columns of 65 rows, so 195 text records
        // follow.
        qint32 k[4];
        for (qint32 &v : k)
            if (!ganz(v, was))
                return false;
        // The shape is checked before the grid is created, so a damaged row count cannot ask for a
        // huge one. A count equal to the first row is allowed and means no data cells.
        if (k[0] != kSpalteErste || k[1] != kSpalten || k[2] != kZeilenErste || k[3] < kZeilenErste || k[3] > zeilenMax)
            return fehler(was, "Tabellenform");
        MemoryGrid g(k[1], k[3], k[0], k[2]);
        for (int c = k[0]; c < k[1]; ++c)
            for (int r = k[2]; r < k[3]; ++r) {
                QString t;
                if (!text(t, was))
                    return false;
                g.setCell(c, r, t);
            }
        // The cells were collected in a local grid, so a failure halfway leaves ziel as it was.
        ziel = g;
        return true;
    }

private:
    // A record head is five bytes: one for the kind and four for the little-endian length. The
    // position moves past it only when the kind fits. For a head at byte 100, a wrong kind is
    // therefore reported at byte 100 and a wrong length at byte 105.
    bool kopf(char typ, const char *was, qint32 &laenge)
    {
        if (m_d.size() - m_pos < 5)
            return fehler(was, "Datei zu kurz");
        if (m_d.at(m_pos) != typ)
            return fehler(was, "Satzart");
        laenge = qFromLittleEndian<qint32>(m_d.constData() + m_pos + 1);
        m_pos += 5;
        return true;
    }
    bool daVorhanden(qint64 n, const char *was)
    {
        if (m_d.size() - m_pos < n)
            return fehler(was, "Datei zu kurz");
        return true;
    }
    // Keeps the first reason, and returns false in every case so that a check can fail and return
    // in one statement.
    bool fehler(const char *was, const char *warum)
    {
        if (m_grund.isEmpty())
            m_grund = QString::fromUtf8(was) + QStringLiteral(": ") + QString::fromUtf8(warum)
                      + QStringLiteral(" (Byte ") + QString::number(m_pos) + QLatin1Char(')');
        return false;
    }

    // Only a reference: the byte array must outlive the reader.
    const QByteArray &m_d;
    qint64 m_pos = 0;
    QString m_grund;
};

} // namespace

bool MessdatenSchreiben(QIODevice &d, const Messdaten &m)
{
    if (!d.isOpen() || !d.isWritable())
        return false;
    TextSpeichern(m.roehreAngefragt, d);
    GridSpeichern(m.roehrenDaten, d, 0);
    GridSpeichern(m.emission, d, 0);
    TextSpeichern(nachCrLf(m.fadentest), d);
    TextSpeichern(nachCrLf(m.kurzschlusstest), d);
    TextSpeichern(nachCrLf(m.vakuum), d);
    // The three curves are stored interleaved, as ia, ig2 and u of one point and then of the next,
    // not as three blocks. The reader takes them in the same triples and counts them all as record
    // 7.
    for (int i = 0; i < Kurven::kWerte; ++i) {
        DoubleSpeichern(m.ia[i], d);
        DoubleSpeichern(m.ig2[i], d);
        DoubleSpeichern(m.u[i], d);
    }
    CharSpeichern(QChar(static_cast<char16_t>(m.wechselspannungsSimulation)), d);
    TextSpeichern(nachCrLf(m.bemerkungen), d);
    TextSpeichern(m.id, d);
    TextSpeichern(m.roehreDaten, d);
    TextSpeichern(m.version, d);
    DoubleSpeichern(m.letzterGitterstrom, d);
    for (double g : m.gitterstrom)
        DoubleSpeichern(g, d);
    DoubleSpeichern(m.heizspannung, d);
    DoubleSpeichern(m.heizstrom, d);
    DoubleSpeichern(m.aufheizzeit, d);
    for (const QString &t : m.aufheizText)
        TextSpeichern(t, d);
    // Records 23 and 24 carry no data of Messdaten; a blank holds each place, and the reader
    // discards what it finds there.
    TextSpeichern(QStringLiteral(" "), d);
    TextSpeichern(QStringLiteral(" "), d);
    return true;
}

bool MessdatenLesen(const QByteArray &daten, Messdaten &ziel, QString *grund)
{
    Leser l(daten);
    Messdaten m;
    // Every way out after parsing has begun goes through here: success copies the complete local
    // result to ziel, failure hands over the reader's reason if the caller wants it. On success
    // grund stays untouched.
    auto ende = [&](bool ok) {
        if (ok)
            ziel = m;
        else if (grund)
            *grund = l.grund();
        return ok;
    };
    // The && chain stops at the first bad record, so nothing is read from a position that no
    // longer matches the record order.
    bool ok = l.text(m.roehreAngefragt, "Satz 1") && l.grid(m.roehrenDaten, kMessdatenDatenZeilenMax, "Satz 2")
              && l.grid(m.emission, kMessdatenErgebnisZeilenMax, "Satz 3") && l.text(m.fadentest, "Satz 4")
              && l.text(m.kurzschlusstest, "Satz 5") && l.text(m.vakuum, "Satz 6");
    for (int i = 0; ok && i < Kurven::kWerte; ++i)
        ok = l.zahl(m.ia[i], "Satz 7") && l.zahl(m.ig2[i], "Satz 7") && l.zahl(m.u[i], "Satz 7");
    ok = ok && l.zeichen(m.wechselspannungsSimulation, "Satz 8") && l.text(m.bemerkungen, "Satz 9")
         && l.text(m.id, "Satz 10") && l.text(m.roehreDaten, "Satz 11") && l.text(m.version, "Satz 12");
    if (!ok)
        return ende(false);
    // Records 13 to 24 came later; an older file ends before them.
    double *zahlen[] = {&m.letzterGitterstrom, &m.gitterstrom[0], &m.gitterstrom[1], &m.gitterstrom[2],
                        &m.heizspannung,       &m.heizstrom,      &m.aufheizzeit};
    // Counts along for the error text: seven numbers take 13 to 19, the three heating texts 20 to
    // 22, and the loop below starts at 23.
    int satz = 13;
    for (double *z : zahlen) {
        // Ending exactly between two records is valid, and the remaining fields keep their
        // defaults. A file cut inside a record still has bytes left here and fails in the record
        // check instead.
        if (l.amEnde())
            return ende(true);
        // The text behind qPrintable lives only until this statement ends, so Leser must copy it
        // into the reason and not keep the pointer.
        if (!l.zahl(*z, qPrintable(QStringLiteral("Satz %1").arg(satz))))
            return ende(false);
        ++satz;
    }
    for (QString &t : m.aufheizText) {
        if (l.amEnde())
            return ende(true);
        if (!l.text(t, qPrintable(QStringLiteral("Satz %1").arg(satz))))
            return ende(false);
        ++satz;
    }
    QString leer;
    // These records are checked like the others although their text is dropped. Bytes after record
    // 24 are not looked at.
    for (; satz <= 24; ++satz) {
        if (l.amEnde())
            return ende(true);
        if (!l.text(leer, qPrintable(QStringLiteral("Satz %1").arg(satz))))
            return ende(false);
    }
    return ende(true);
}

bool MessdatenLesen(QIODevice &datei, Messdaten &m, QString *grund)
{
    if (!datei.isOpen() || !datei.isReadable()) {
        if (grund)
            *grund = QStringLiteral("nicht lesbar");
        return false;
    }
    // One byte more than the limit is requested, which shows an oversized file without loading all
    // of it: 67108864 bytes pass, 67108865 are refused.
    const QByteArray daten = datei.read(kMessdatenGroesseMax + 1);
    if (daten.size() > kMessdatenGroesseMax) {
        if (grund)
            *grund = QStringLiteral("Datei zu groß");
        return false;
    }
    return MessdatenLesen(daten, m, grund);
}

std::array<int, 4> VersionZahlen(const QString &version)
{
    std::array<int, 4> z{};
    const QStringList teile = version.trimmed().split(QLatin1Char('.'));
    // Parts beyond the fourth are ignored and negative ones count 0, so "10.2.x" gives 10, 2, 0,
    // 0.
    for (int i = 0; i < 4 && i < teile.size(); ++i) {
        bool ok = false;
        const int n = teile[i].trimmed().toInt(&ok);
        z[i] = ok && n >= 0 ? n : 0;
    }
    return z;
}

bool VersionMitStatischenErgebnissen(const QString &version)
{
    return VersionZahlen(version) >= std::array<int, 4>{10, 2, 8, 0};
}

QString DezimaltrennzeichenAnpassen(const QString &text)
{
    QString t = text;
    if (bibliothek().dezimalTrenner == QLatin1Char(','))
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QString KurvenartAltNachNeu(int zeile, const QString &text)
{
    // Row and text must both match exactly. The new names match none of the old ones, so
    // converting a text twice does no harm.
    if (zeile == 37 && text == QLatin1String("UG1-Kennl."))
        return QStringLiteral("UG1/IA");
    if (zeile == 51 && text == QLatin1String("UA-Kennl."))
        return QStringLiteral("UA/IA");
    if (zeile == 51 && text == QLatin1String("UG2-Kennl."))
        return QStringLiteral("UG2/IA");
    return text;
}
