#include "common/tagdatei.h"

#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr char kTagInt = 'i';
constexpr char kTagDouble = 'd';
constexpr char kTagChar = 'c';
constexpr char kTagText = 'S';

bool schreibbar(const QIODevice &d)
{
    return d.isOpen() && d.isWritable();
}

// Reads that failed since TagDateiLesen began (a tagged file cut short shows here).
int lesefehler = 0;

bool lesbar(const QIODevice &d)
{
    return d.isOpen() && d.isReadable();
}

void kopfSchreiben(QIODevice &d, char tag, qint32 laenge)
{
    d.write(&tag, 1);
    char len[4];
    qToLittleEndian<qint32>(laenge, len);
    d.write(len, 4);
}

// Reads the tag and the length of a record; the length is `ersatz` when it cannot be read.
// Returns false when not even the tag could be read.
bool kopfLesen(QIODevice &d, char &tag, qint32 &laenge, qint32 ersatz)
{
    const bool tagGelesen = d.read(&tag, 1) == 1;
    char len[4];
    laenge = d.read(len, 4) == 4 ? qFromLittleEndian<qint32>(len) : ersatz;
    return tagGelesen;
}

} // namespace

int IntSpeichern(qint32 wert, QIODevice &datei)
{
    if (!schreibbar(datei))
        return -1;
    kopfSchreiben(datei, kTagInt, 4);
    char daten[4];
    qToLittleEndian<qint32>(wert, daten);
    datei.write(daten, 4);
    return 0;
}

int BoolSpeichern(unsigned char wert, QIODevice &datei)
{
    return IntSpeichern(static_cast<qint32>(wert), datei);
}

int DoubleSpeichern(double wert, QIODevice &datei)
{
    if (!schreibbar(datei))
        return -1;
    kopfSchreiben(datei, kTagDouble, 8);
    char daten[8];
    qToLittleEndian<double>(wert, daten);
    datei.write(daten, 8);
    return 0;
}

int CharSpeichern(QChar zeichen, QIODevice &datei)
{
    if (!schreibbar(datei))
        return -1;
    kopfSchreiben(datei, kTagChar, 1);
    const char b = static_cast<char>(CodePage::zeichenNachAnsi(zeichen));
    datei.write(&b, 1);
    return 0;
}

int TextSpeichern(const QString &text, QIODevice &datei)
{
    if (!schreibbar(datei)) {
        Prompt::zeigen(QStringLiteral("Fehler beim Speichern AnsiString: ") + text);
        return -1;
    }
    const QByteArray bytes = CodePage::nachAnsi(text);
    kopfSchreiben(datei, kTagText, static_cast<qint32>(bytes.size()));
    datei.write(bytes);
    return 0;
}

qint32 IntLaden(QIODevice &datei)
{
    int &status = bibliothek().lesestatus;
    status = 0;
    if (!lesbar(datei))
        return -1;
    // A record of another kind (a text, a double) is refused like a bad length, and its
    // data are left unread: a settings file of the wrong layout gives the defaults
    // instead of values read out of other records' bytes.
    char tag = kTagInt;
    qint32 laenge;
    const bool tagGelesen = kopfLesen(datei, tag, laenge, 4);
    if ((tagGelesen && tag != kTagInt && tag != kTagChar) || laenge < 1 || laenge > 4) {
        status = -1;
        ++lesefehler;
        return 0;
    }
    unsigned char daten[4] = {0, 0, 0, 0};
    if (datei.read(reinterpret_cast<char *>(daten), laenge) != laenge) {
        status = -1;
        ++lesefehler;
        return 0;
    }
    return qFromLittleEndian<qint32>(daten);
}

double DoubleLaden(QIODevice &datei)
{
    int &status = bibliothek().lesestatus;
    status = 0;
    if (!lesbar(datei))
        return -1.0;
    char tag = kTagDouble;
    qint32 laenge;
    const bool tagGelesen = kopfLesen(datei, tag, laenge, 8);
    // The value holds 8 bytes: a record of another kind or length is refused and left
    // unread, as IntLaden treats a bad length.
    if ((tagGelesen && tag != kTagDouble) || laenge != 8) {
        status = -1;
        ++lesefehler;
        return 0.0;
    }
    char daten[8];
    if (datei.read(daten, 8) != 8) {
        status = -1;
        ++lesefehler;
        return 0.0;
    }
    return qFromLittleEndian<double>(daten);
}

QString TextLaden(QIODevice &datei)
{
    int &status = bibliothek().lesestatus;
    status = 0;
    if (!lesbar(datei)) {
        status = -1;
        ++lesefehler;
        return {};
    }
    char tag;
    qint32 laenge;
    if (!kopfLesen(datei, tag, laenge, -1))
        return {};
    // Only a text record is read as characters: an integer record read as a path once
    // made a folder of its value bytes.
    if (tag != kTagText || laenge <= 0 || laenge > kTextLaengeGrenze) {
        status = -1;
        ++lesefehler;
        return {};
    }
    QByteArray bytes = datei.read(laenge);
    if (bytes.size() != laenge)
        status = -1;
        ++lesefehler;
    bytes.replace('\0', QByteArray());
    return CodePage::vonAnsi(bytes);
}

int GridSpeichern(const StringGrid &grid, QIODevice &datei, int modus)
{
    const int ersteSpalte = modus == 1 ? 0 : grid.fixedCols();
    const int ersteZeile = modus == 1 ? 0 : grid.fixedRows();
    IntSpeichern(ersteSpalte, datei);
    IntSpeichern(grid.colCount(), datei);
    IntSpeichern(ersteZeile, datei);
    IntSpeichern(grid.rowCount(), datei);
    for (int c = ersteSpalte; c < grid.colCount(); ++c)
        for (int r = ersteZeile; r < grid.rowCount(); ++r)
            TextSpeichern(grid.cell(c, r), datei);
    return 0;
}

int GridLaden(StringGrid &grid, QIODevice &datei, int grenze)
{
    const qint32 ersteSpalte = IntLaden(datei);
    const qint32 spalten = IntLaden(datei);
    const qint32 ersteZeile = IntLaden(datei);
    const qint32 zeilen = IntLaden(datei);
    // A damaged file must not make the grid grow without end nor loop for ever.
    if (ersteSpalte < 0 || spalten < 0 || ersteZeile < 0 || zeilen < 0 || spalten > grenze || zeilen > grenze) {
        bibliothek().lesestatus = -1;
        ++lesefehler;
        return 0;
    }
    if (grid.colCount() < spalten)
        grid.setColCount(spalten);
    if (grid.rowCount() < zeilen)
        grid.setRowCount(zeilen);
    for (int c = ersteSpalte; c < spalten; ++c)
        for (int r = ersteZeile; r < zeilen; ++r)
            grid.setCell(c, r, TextLaden(datei));
    return 0;
}

bool GridDateiPruefen(const QByteArray &daten, int grenze)
{
    qsizetype pos = 0;
    // One record of the expected type; its length within [min, max]; its payload present.
    auto satz = [&](char typ, qint32 min, qint32 max, qint32 *wert) {
        if (daten.size() - pos < 5 || daten.at(pos) != typ)
            return false;
        const qint32 laenge = qFromLittleEndian<qint32>(daten.constData() + pos + 1);
        pos += 5;
        if (laenge < min || laenge > max || daten.size() - pos < laenge)
            return false;
        if (wert)
            *wert = qFromLittleEndian<qint32>(daten.constData() + pos);
        pos += laenge;
        return true;
    };
    qint32 kopf[4];
    for (qint32 &k : kopf)
        if (!satz(kTagInt, 4, 4, &k))
            return false;
    const qint32 ersteSpalte = kopf[0], spalten = kopf[1], ersteZeile = kopf[2], zeilen = kopf[3];
    if (ersteSpalte < 0 || spalten < 0 || ersteZeile < 0 || zeilen < 0 || spalten > grenze || zeilen > grenze)
        return false;
    const qint64 zellen = qint64(std::max(0, spalten - ersteSpalte)) * std::max(0, zeilen - ersteZeile);
    for (qint64 i = 0; i < zellen; ++i)
        if (!satz(kTagText, 0, kTextLaengeGrenze, nullptr))
            return false;
    return true;
}

int Lesestatus()
{
    return bibliothek().lesestatus;
}

#include "platform/ganzdatei.h"
#include "platform/pfade.h"

#include <QDir>
#include <QFile>

bool TagDateiSchreiben(const QString &pfad, const std::function<void(QIODevice &)> &schreiber)
{
    return GanzeDatei::schreiben(Pfade::finden(pfad), [&](QIODevice &d) {
        schreiber(d);
        return true;
    });
}

namespace {
// The bytes are whole tagged records from the first to the last byte.
bool ganzeSaetze(const QByteArray &b)
{
    qint64 pos = 0;
    while (pos < b.size()) {
        if (b.size() - pos < 5)
            return false;
        const qint32 laenge = qFromLittleEndian<qint32>(b.constData() + pos + 1);
        if (laenge < 0 || b.size() - pos - 5 < laenge)
            return false;
        pos += 5 + laenge;
    }
    return true;
}
} // namespace

bool TagDateiLesen(const QString &pfad, const std::function<void(QIODevice &)> &leser)
{
    QFile datei(Pfade::finden(pfad));
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    leser(datei);
    return true;
}

// Declared in common/einstellungsdatei.h; here, beside the readers whose failures it counts.
bool EinstellungsdateiLesen(const QString &pfad, const std::function<void(QIODevice &)> &leser)
{
    QFile datei(Pfade::finden(pfad));
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    const int vorher = lesefehler;
    leser(datei);
    // A reader that ran out of bytes in a file that ends inside a record: the file was
    // cut (a crash, a full disk of another program). What was read stays, the rest keeps
    // its start values; the operator learns which file it is. A file that is whole but
    // shorter (an older layout) is no damage.
    if (lesefehler != vorher && datei.seek(0) && !ganzeSaetze(datei.readAll()))
        Prompt::zeigen(QString::fromUtf8("Fehler: die Datei %1 ist beschädigt (abgeschnitten) - "
                                         "was nicht gelesen werden konnte, hat seinen Startwert")
                           .arg(QDir::toNativeSeparators(datei.fileName())));
    return true;
}
