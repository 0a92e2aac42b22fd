/*
 * Reads and writes language records, in the shifted binary form and in a tab-separated text form,
 * and applies them to the running program. SprachEintragLesen decodes one record for both the
 * plain list and SprachdateiAnwenden, which sends message texts and word pairs to their tables and
 * hands control records to a SprachZiel. Applying depends on file order, because consecutive list
 * records build up one list. The text form holds the same five values unshifted, with escapes that
 * keep its separators unambiguous.
 */
#include "common/sprachdatei.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/codepage.h"

#include <array>

namespace {
// Works on the single-byte form, since the shift is defined on bytes. The cast back to char wraps
// within 8 bits, so shifting by 23 and then by -23 restores the byte: 250 becomes 273 - 256 = 17,
// and 17 - 23 = -6 becomes 250 again.
QString verschieben(const QString &text, int betrag)
{
    QByteArray b = CodePage::nachAnsi(text);
    for (char &c : b)
        c = static_cast<char>(static_cast<unsigned char>(c) + betrag);
    return CodePage::vonAnsi(b);
}

// SprachdateiAnwenden keeps one run counter per entry, at the same array index.
const std::array<const char *, 5> kListenArten = {"CH", "RH", "LB", "RG", "CB"};
} // namespace

QString SonderzeichenVerschieben(const QString &text)
{
    // The unsigned constant is promoted to int before the minus, so the amount passed is -23.
    return verschieben(text, -kSprachVerschiebung);
}

QString SonderzeichenVorschieben(const QString &text)
{
    return verschieben(text, kSprachVerschiebung);
}

SprachEintrag SprachEintragLesen(QIODevice &datei)
{
    SprachEintrag e;
    e.form = SonderzeichenVerschieben(TextLaden(datei));
    const QString komponente = TextLaden(datei);
    // The form has to be decoded first, because it decides whether the component name was stored
    // shifted. Word pair records keep theirs plain.
    e.komponente = e.form == wortpaarForm() ? komponente : SonderzeichenVerschieben(komponente);
    e.art = SonderzeichenVerschieben(TextLaden(datei));
    e.index = IntLaden(datei);
    // The status is taken after the index and again after the text, so a failure of either marks
    // the record incomplete.
    e.vollstaendig = Lesestatus() == 0;
    e.text = TextLaden(datei);
    e.vollstaendig = e.vollstaendig && Lesestatus() == 0;
    return e;
}

QList<SprachEintrag> SprachdateiLesen(QIODevice &datei)
{
    QList<SprachEintrag> liste;
    // Incomplete records are kept in the list too, marked by vollstaendig.
    while (!datei.atEnd())
        liste.append(SprachEintragLesen(datei));
    return liste;
}

int SprachdateiSchreiben(const QList<SprachEintrag> &eintraege, QIODevice &datei)
{
    if (!datei.isOpen() || !datei.isWritable())
        return -1;
    for (const SprachEintrag &e : eintraege) {
        TextSpeichern(SonderzeichenVorschieben(e.form), datei);
        // Mirrors the exception in SprachEintragLesen; both must change together or word pairs no
        // longer survive a round trip.
        TextSpeichern(e.form == wortpaarForm() ? e.komponente : SonderzeichenVorschieben(e.komponente), datei);
        TextSpeichern(SonderzeichenVorschieben(e.art), datei);
        IntSpeichern(e.index, datei);
        TextSpeichern(e.text, datei);
    }
    return 0;
}

bool IstListenArt(const QString &art)
{
    for (const char *k : kListenArten)
        if (art == QLatin1String(k))
            return true;
    return false;
}

// The order matters to the export in sprachfenster.cpp: where several words reach the same
// caption, the first one stands for it, so TLabel has to stay before TStaticText. The list is
// built once, on the first call.
const QStringList &SprachArtWoerter()
{
    static const QStringList woerter = {
        QStringLiteral("TForm"),        QStringLiteral("TLabel"),        QStringLiteral("TVrLed"),
        QStringLiteral("TVrScrollText"), QStringLiteral("TTabSheet"),    QStringLiteral("TButton"),
        QStringLiteral("TVrPowerButton"), QStringLiteral("TVrDemoButton"), QStringLiteral("TCheckBox"),
        QStringLiteral("TGroupBox"),    QStringLiteral("TVrMeter"),      QStringLiteral("TStaticText"),
        QStringLiteral("TRadioButton"), QStringLiteral("TBitBtn"),       QStringLiteral("TEdit"),
        QStringLiteral("TAdvEdit"),     QStringLiteral("TMemo"),         QStringLiteral("TRichEdit"),
        QStringLiteral("TLineSeries"),  QStringLiteral("TSaveDialog"),   QStringLiteral("TOpenDialog"),
        QStringLiteral("CH"),           QStringLiteral("RH"),            QStringLiteral("LB"),
        QStringLiteral("TRadioGroup"),  QStringLiteral("RG"),            QStringLiteral("TComboBox"),
        QStringLiteral("CB"),
    };
    return woerter;
}

void SprachdateiAnwenden(QIODevice &datei, SprachZiel &ziel)
{
    // State of the current run of one list kind: the component it belongs to and how many of its
    // records have been seen.
    struct Lauf {
        QString name;
        int zaehler = 0;
    };
    std::array<Lauf, kListenArten.size()> laeufe;

    while (!datei.atEnd()) {
        const SprachEintrag e = SprachEintragLesen(datei);
        // A text cut short by the end of the file, or a record whose index is no number,
        // is no translation: it is passed over like a record with an empty text.
        if (e.text.isEmpty() || !e.vollstaendig)
            continue;
        // Handled before the window test, because these records address tables and not a window.
        if (e.art == textvariablenArt()) {
            if (e.form == wortpaarForm()) {
                // Widened to 64 bits so that a very negative index cannot overflow in the
                // subtraction. Index 10003 gives pair 3; a result outside 0 to kWortpaare - 1 is
                // dropped.
                const qint64 paar = qint64(e.index) - kWortpaarIndexBasis;
                if (paar >= 0 && paar < kWortpaare)
                    WortpaarSetzen(int(paar), e.komponente, e.text);
            } else {
                MeldungstextSetzen(e.index, e.text);
            }
            continue;
        }
        if (!ziel.fensterVorhanden(e.form))
            continue;

        bool leeren = false;
        // Decides whether this record starts a new list. Two CH records in a row for one grid give
        // leeren true, then false, so the second is appended. A TLabel record for an existing
        // window sets all five counters to 0, and the next CH record empties the list again.
        // Records skipped further up leave the counters as they are.
        for (size_t k = 0; k < kListenArten.size(); ++k) {
            Lauf &lauf = laeufe[k];
            if (e.art != QLatin1String(kListenArten[k])) {
                lauf.zaehler = 0;
                continue;
            }
            if (e.komponente != lauf.name) {
                lauf.zaehler = 0;
                lauf.name = e.komponente;
            }
            leeren = lauf.zaehler == 0;
            ++lauf.zaehler;
        }
        // Kind words outside the list are dropped here, after they have ended any run.
        if (SprachArtWoerter().contains(e.art))
            ziel.anwenden(e.form, e.komponente, e.art, e.text, leeren);
    }
}

namespace {
// Tab and newline separate fields and records, and the reader strips a carriage return at the line
// end, so all three are escaped. The backslash is escaped as well, which keeps a literal backslash
// followed by t distinct from a tab.
QString maskieren(const QString &s)
{
    QString r;
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            r += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            r += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            r += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            r += QStringLiteral("\\r");
        else
            r += c;
    }
    return r;
}

// Consumes an escape as a pair, so a doubled backslash followed by n yields a backslash and the
// letter n, not a newline. A lone backslash at the end or an unknown letter returns false, with r
// holding the part decoded so far.
bool entmaskieren(const QString &s, QString &r)
{
    r.clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\\')) {
            r += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        const QChar c = s[i];
        if (c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        else if (c == QLatin1Char('t'))
            r += QLatin1Char('\t');
        else if (c == QLatin1Char('n'))
            r += QLatin1Char('\n');
        else if (c == QLatin1Char('r'))
            r += QLatin1Char('\r');
        else
            return false;
    }
    return true;
}
} // namespace

QList<SprachEintrag> SprachTextformLesen(const QString &text, QString *fehler)
{
    QList<SprachEintrag> liste;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (qsizetype nr = 0; nr < zeilen.size(); ++nr) {
        QString zeile = zeilen[nr];
        // Accepts files with CRLF line ends.
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        // Stores the reason with a line number counted from 1 and returns the records collected so
        // far. On success fehler is left untouched.
        auto melden = [&](const QString &grund) {
            if (fehler)
                *fehler = QStringLiteral("Zeile %1: %2").arg(nr + 1).arg(grund);
            return liste;
        };
        // Splitting comes before unescaping, so an escaped tab inside a text does not count as a
        // separator. Empty parts are kept, so a record with an empty text still has five.
        const QStringList teile = zeile.split(QLatin1Char('\t'));
        if (teile.size() != 5)
            return melden(QStringLiteral("fünf durch Tabulatoren getrennte Felder erwartet"));
        SprachEintrag e;
        bool ok = entmaskieren(teile[0], e.form) && entmaskieren(teile[1], e.komponente)
                  && entmaskieren(teile[2], e.art) && entmaskieren(teile[4], e.text);
        if (!ok)
            return melden(QStringLiteral("unbekannte Maskierung"));
        // Blanks around the index are tolerated, but an empty or out-of-range number fails.
        e.index = teile[3].trimmed().toInt(&ok);
        if (!ok)
            return melden(QStringLiteral("Index ist keine Zahl"));
        liste.append(e);
    }
    return liste;
}

// The field order must match the positions SprachTextformLesen picks from the split line. The last
// record ends in a newline too; the empty line this leaves is passed over on reading.
QString SprachTextformSchreiben(const QList<SprachEintrag> &eintraege)
{
    QString aus;
    for (const SprachEintrag &e : eintraege)
        aus += maskieren(e.form) + QLatin1Char('\t') + maskieren(e.komponente) + QLatin1Char('\t')
               + maskieren(e.art) + QLatin1Char('\t') + QString::number(e.index) + QLatin1Char('\t')
               + maskieren(e.text) + QLatin1Char('\n');
    return aus;
}
