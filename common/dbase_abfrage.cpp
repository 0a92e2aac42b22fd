#include "common/dbase_abfrage.h"

#include "common/dbase.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kTextSatz = 20;
constexpr int kBeschreibungSatz = 160;
constexpr int kTextLaenge = 19;
constexpr int kBeschreibungLaenge = 80;

void nachrichtenVerarbeiten()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

int vorzeichen(int x)
{
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

// The stored name of a field up to its terminator.
QString gespeicherterName(const DbaseFeld &f)
{
    return CodePage::vonAnsi(QByteArray(f.name));
}

QString namensSlot(int i)
{
    return dbase().abfrageTexte[i < 8 ? 3 * i + 1 : 25 + (i - 8)];
}

// yyyymmdd of a dd.mm.yyyy text, for comparing and sorting dates.
QByteArray datumSchluessel(const QString &text)
{
    const QByteArray b = CodePage::nachAnsi(text);
    auto at = [&](int i) { return i < b.size() ? b.at(i) : ' '; };
    const char d[8] = {at(6), at(7), at(8), at(9), at(3), at(4), at(0), at(1)};
    return QByteArray(d, 8);
}

// strcmp of two byte runs, each ending at its length or at a 0 byte before it.
int bytesVergleichen(const char *a, qsizetype na, const char *b, qsizetype nb)
{
    for (qsizetype i = 0;; ++i) {
        const unsigned char x = i < na ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < nb ? static_cast<unsigned char>(b[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// One criterion of a query, made ready once for the whole run: the value's pattern
// lowered, its bytes, number or date key taken once, so that a record costs the reading of
// its field and the comparison, not a text made, lowered and converted again per record.
// The result is DbaseVergleichen's for the same field and value.
class Kriterium {
public:
    // wert: already cut as DbaseVergleichen cuts it.
    Kriterium(const DbaseInstanz &t, int feld, const QString &wert, int grossKlein)
        : m_feld(feld), m_typ(feld >= 0 && feld < t.anzahlFelder ? t.felder[feld].typ : 0), m_klein(grossKlein == 0)
    {
        switch (m_typ) {
        case 'C': {
            m_muster = m_klein ? wert.toLower() : wert;
            m_wertBytes = CodePage::nachAnsi(wert);
            break;
        }
        case 'D':
            m_wertBytes = datumSchluessel(wert);
            break;
        case 'L':
            m_buchstabe = wert.isEmpty() ? 0 : wert.at(0).unicode();
            break;
        case 'N':
            m_zahl = TextNachDouble(wert);
            break;
        default:
            break;
        }
    }

    int vergleich(DbaseInstanz &t) const
    {
        if (m_typ == 'D') {
            const DbaseFeld &f = t.felder[m_feld];
            const qsizetype n = std::clamp<qsizetype>(t.satz.size() - f.offset, 0, 8);
            const int c = bytesVergleichen(t.satz.constData() + f.offset, n, m_wertBytes.constData(), m_wertBytes.size());
            return vorzeichen(c);
        }
        if (m_typ != 'C' && m_typ != 'N' && m_typ != 'L')
            return 0;
        t.feldholen(m_feld);
        // The field's text as the buffer holds it, up to a 0 byte, at most 19 characters.
        QString &p = bibliothek().textPuffer;
        qsizetype n = std::min<qsizetype>(p.size(), kTextLaenge);
        if (const qsizetype null = QStringView(p).first(n).indexOf(QChar(u'\0')); null >= 0)
            n = null;
        const QStringView text = QStringView(p).first(n);
        switch (m_typ) {
        case 'C': {
            if (passt(text))
                return 0;
            // An empty pattern matches every non-empty text; an empty field text orders
            // equal to the empty value, so "=" "" finds every record and "!" "" none.
            char bytes[kTextLaenge];
            for (qsizetype i = 0; i < n; ++i)
                bytes[i] = static_cast<char>(CodePage::zeichenNachAnsi(text[i]));
            return bytesVergleichen(bytes, n, m_wertBytes.constData(), m_wertBytes.size());
        }
        case 'L': {
            const int a = n == 0 ? 0 : text[0].unicode();
            return vorzeichen(m_buchstabe - a);
        }
        default: { // 'N'
            p.truncate(n);
            const double a = PufferNachDouble();
            return a > m_zahl ? 1 : (a < m_zahl ? -1 : 0);
        }
        }
    }

private:
    // PlatzhalterVergleich's match of the pattern on the text ("*" any run, "?" any one
    // character, the text lowered character by character when case does not count).
    bool passt(QStringView text) const
    {
        if (text.isEmpty())
            return false;
        if (m_muster.isEmpty())
            return true;
        return PlatzhalterPasst(m_muster, text, m_klein);
    }

    int m_feld;
    char m_typ;
    bool m_klein;
    QString m_muster;
    QByteArray m_wertBytes;
    int m_buchstabe = 0;
    double m_zahl = 0.0;
};

// The grid sort of a field's type: numbers, dates, or alphabetic for texts and logicals.
GridSortArt sortArt(char typ)
{
    switch (typ) {
    case 'N':
        return GridSortArt::Zahl;
    case 'D':
        return GridSortArt::Datum;
    case 'C':
    case 'L':
        return GridSortArt::Alphabetisch;
    default:
        return GridSortArt::Automatisch;
    }
}

// The display text of a field of the record in t's buffer: the field's text with trailing
// blanks removed, left in the shared text buffer.
QString &anzeigetext(DbaseInstanz &t, int feld)
{
    t.feldholen(feld);
    QString &p = bibliothek().textPuffer;
    qsizetype n = p.size();
    while (n > 0 && p.at(n - 1) == QLatin1Char(' '))
        --n;
    p.truncate(n);
    return p;
}

} // namespace

void TrefferListe::setRowCount(int n)
{
    m_zeilen = std::max(n, 0);
    if (size_t(m_zeilen) <= m_saetze.size()) {
        m_saetze.resize(size_t(std::max(m_zeilen - 1, 0)));
        m_saetze.shrink_to_fit();
    }
}

qint64 TrefferListe::satz(int zeile) const
{
    return zeile >= 0 && size_t(zeile) < m_saetze.size() && zeile < m_zeilen ? qint64(m_saetze[size_t(zeile)]) : -1;
}

void TrefferListe::setzen(std::vector<quint32> saetze, int feld1, int feld2, const QString &tabelle)
{
    m_saetze = std::move(saetze);
    m_saetze.shrink_to_fit();
    m_zeilen = int(m_saetze.size()) + 1;
    m_feld[0] = feld1;
    m_feld[1] = feld2;
    m_tabelle = tabelle;
}

QString TrefferListe::cell(int col, int row) const
{
    const qint64 n = satz(row);
    if (n < 0 || col < 0 || col > 2)
        return {};
    if (col == 0)
        return QString::number(n);
    const int feld = m_feld[col - 1];
    DbaseInstanz &t = dbase().inst1;
    if (feld < 0 || !t.istOffen() || t.pfadAufPlatte != m_tabelle || feld >= t.anzahlFelder)
        return {};
    // The record is read into the instance's buffer and the buffer given back: a list that
    // asks for a text keeps its current record.
    QString &puffer = bibliothek().textPuffer;
    const QByteArray satzVorher = t.satz;
    const quint32 gelesenVorher = t.gelesenerSatz;
    const QString pufferVorher = puffer;
    QString text;
    if (t.read(quint32(n)) == 1)
        text = anzeigetext(t, feld);
    t.satz = satzVorher;
    t.gelesenerSatz = gelesenVorher;
    puffer = pufferVorher;
    return text;
}

int DatenbankAbfrageZeigen()
{
    DbaseZustand &z = dbase();
    z.trefferanzahl = 0;
    dbase_anzahlholen();
    return z.abfrageFenster ? z.abfrageFenster() : z.abfrageErgebnis;
}

int KurzabfrageZeigen()
{
    DbaseZustand &z = dbase();
    return z.kurzabfrageFenster ? z.kurzabfrageFenster() : 0;
}

int dbase_kriterienpruefen()
{
    DbaseZustand &z = dbase();
    DbaseInstanz &t = z.inst1;
    for (int i = 0; i < 11; ++i) {
        z.feldnummern[i] = -1;
        const QString name = AnsiGross(namensSlot(i));
        if (name.isEmpty())
            continue;
        for (int j = 0; j < t.anzahlFelder; ++j)
            if (gespeicherterName(t.felder[j]) == name) {
                z.feldnummern[i] = j;
                break;
            }
        if (z.feldnummern[i] < 0) {
            Prompt::zeigen(name + QStringLiteral(" - Feld existiert nicht - bitte berichtigen - Kriterium: ")
                           + QString::number(i + 1));
            return -1;
        }
    }
    for (int k = 0; k < 8; ++k) {
        const int f = z.feldnummern[k];
        if (f < 0)
            continue;
        const QString wert = z.abfrageTexte[3 * k + 3];
        const QString nummer = QStringLiteral(" - Kriterium: ") + QString::number(k + 1);
        switch (t.felder[f].typ) {
        case 'N': {
            const bool ok = std::any_of(wert.begin(), wert.end(), [&](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == bibliothek().dezimalTrenner
                       || c == QLatin1Char('-');
            });
            if (!ok) {
                Prompt::zeigen(wert + QString::fromUtf8(" = nicht numerisch und paßt nicht zum Feldtyp") + nummer);
                return -1;
            }
            break;
        }
        case 'L':
            if (wert != QLatin1String("ja") && wert != QLatin1String("nein")) {
                Prompt::zeigen(wert + QString::fromUtf8(" - logisches Feld, nur 'ja' oder 'nein' möglich") + nummer);
                return -1;
            }
            break;
        case 'D': {
            DatumZerlegen(wert);
            const BibliothekZustand &b = bibliothek();
            const bool ok = (b.tag >= 0 && b.tag <= 31 && b.monat >= 0 && b.monat <= 12 && b.jahr >= 1850 && b.jahr <= 2100)
                            || wert == QLatin1String("00.00.0000");
            if (!ok) {
                Prompt::zeigen(wert + QStringLiteral(" - Datumseingabe erforderlich!") + nummer);
                return -1;
            }
            break;
        }
        default:
            break;
        }
    }
    return 1;
}

bool DbaseOperatorHaelt(QChar op, int v)
{
    switch (op.unicode()) {
    case '=':
        return v == 0;
    case '!':
        return v != 0;
    case '<':
        return v < 0;
    case '>':
        return v > 0;
    default:
        return false;
    }
}

int DbaseVergleichen(DbaseInstanz &t, int feld, QString &wert, int grossKlein)
{
    if (wert.size() >= 20) {
        wert.truncate(19);
        wert[18] = QLatin1Char('*');
    }
    if (feld < 0 || feld >= t.anzahlFelder) {
        t.feldholen(feld); // shows the message
        return 0;
    }
    return Kriterium(t, feld, wert, grossKlein).vergleich(t);
}

int dbase_vergleich(int feld, QString &wert)
{
    return DbaseVergleichen(dbase().inst1, feld, wert, dbase().grossKlein);
}

int dbase_abfrage(StringGrid &grid)
{
    DbaseZustand &z = dbase();
    DbaseInstanz &t = z.inst1;
    // The run lets window messages through while it reads: a second query started
    // from one of them would work on the same state and grid.
    if (z.abfrageLaeuft)
        return -1;
    z.abfrageLaeuft = true;
    struct Ende {
        ~Ende() { dbase().abfrageLaeuft = false; }
    } ende;
    // A window may also close the table or open another one meanwhile; the run then stops
    // instead of reading fields of a table that is gone.
    const quint64 tabelle = t.oeffnungsNummer;
    auto tabelleGeblieben = [&] { return t.istOffen() && t.oeffnungsNummer == tabelle; };
    auto abgebrochen = [&] {
        grid.setRowCount(1);
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, 0, QString());
        z.trefferanzahl = 0;
        z.fortschritt = 100;
        z.abfrageErgebnis = -1;
        return -1;
    };
    if (grid.colCount() < 3)
        grid.setColCount(3);
    grid.setRowCount(1);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, 0, QString());
    z.trefferanzahl = 0;
    t.multiStart = kDbaseCacheLeer;

    const int *fn = z.feldnummern;
    bool irgendeinFeld = false;
    for (int k = 0; k < 8; ++k)
        irgendeinFeld = irgendeinFeld || fn[k] >= 0;
    const int feldSpalte1 = fn[8] >= 0 ? fn[8] : (!z.abfrageTexte[1].isEmpty() && fn[0] >= 0 ? fn[0] : 0);
    const int feldSpalte2 = fn[9];
    std::vector<Kriterium> kriterien;
    kriterien.reserve(8);
    QChar ops[8];
    for (int k = 0; k < 8; ++k) {
        QString wert = z.abfrageTexte[3 * k + 3].left(kTextLaenge);
        kriterien.emplace_back(t, fn[k], wert, z.grossKlein);
        ops[k] = z.abfrageTexte[3 * k + 2].isEmpty() ? QChar() : z.abfrageTexte[3 * k + 2].at(0);
    }

    // A hit is its record number; the sort fields' keys are taken while the record is in
    // the buffer, so that nothing is read twice and no text is kept.
    std::vector<quint32> treffer;
    const bool sortiert1 = fn[8] >= 0, sortiert2 = fn[9] >= 0;
    GridSortSchluessel schluessel1(sortiert1 ? sortArt(t.felder[fn[8]].typ) : GridSortArt::Alphabetisch, TextNachDouble);
    GridSortSchluessel schluessel2(sortiert2 ? sortArt(t.felder[fn[9]].typ) : GridSortArt::Alphabetisch, TextNachDouble);
    const quint32 anzahl = t.anzahl;
    // Window messages (the query window's progress) pass at most every 50 ms: a pass after
    // every record would cost as much as the run itself.
    NachrichtenPumpe pumpe;
    for (quint32 r = 0; r < anzahl; ++r) {
        if (pumpe.pumpen() && !tabelleGeblieben())
            return abgebrochen();
        z.fortschritt = static_cast<int>(quint64(r) * 100 / anzahl);
        if (t.readMulti(r) != 1)
            continue; // deleted or unreadable
        // A row is compared only when its pair still may hold: the second row of a pair
        // whose first fails (or the pairs after one that holds) read no field.
        auto gilt = [&](int k) { return fn[k] < 0 || DbaseOperatorHaelt(ops[k], kriterien[size_t(k)].vergleich(t)); };
        auto gruppe = [&](int a, bool ohneFelder) {
            if (fn[a] < 0 && fn[a + 1] < 0)
                return ohneFelder;
            return gilt(a) && gilt(a + 1);
        };
        const bool treffer1 = !irgendeinFeld
                              || ((gruppe(0, false) || gruppe(2, false) || gruppe(4, false)) && gruppe(6, true));
        if (!treffer1)
            continue;
        treffer.push_back(r);
        if (sortiert1)
            schluessel1.anhaengen(anzeigetext(t, fn[8]));
        if (sortiert2)
            schluessel2.anhaengen(anzeigetext(t, fn[9]));
        if (pumpe.pumpen() && !tabelleGeblieben())
            return abgebrochen();
    }
    z.fortschritt = 100;
    WartenMs(150);
    nachrichtenVerarbeiten();
    if (!tabelleGeblieben())
        return abgebrochen();

    // Sorted by the first sort field, ties by the second (the grid sort's rules, as if the
    // grid were sorted by the second and then stably by the first).
    const int anzahlTreffer = static_cast<int>(treffer.size());
    if (sortiert1 || sortiert2) {
        schluessel1.festlegen();
        schluessel2.festlegen();
        std::vector<int> reihenfolge(treffer.size());
        for (int i = 0; i < anzahlTreffer; ++i)
            reihenfolge[size_t(i)] = i;
        if (sortiert1 && sortiert2)
            GridSortReihenfolge(reihenfolge, {&schluessel1, &schluessel2});
        else
            GridSortReihenfolge(reihenfolge, {sortiert1 ? &schluessel1 : &schluessel2});
        schluessel1 = GridSortSchluessel(GridSortArt::Alphabetisch);
        schluessel2 = GridSortSchluessel(GridSortArt::Alphabetisch);
        std::vector<quint32> geordnet(treffer.size());
        for (int i = 0; i < anzahlTreffer; ++i)
            geordnet[size_t(i)] = treffer[size_t(reihenfolge[size_t(i)])];
        treffer = std::move(geordnet);
    }
    if (auto *eigene = dynamic_cast<TrefferListe *>(&grid)) {
        eigene->setzen(std::move(treffer), feldSpalte1, feldSpalte2, t.pfadAufPlatte);
    } else {
        TrefferListe liste;
        liste.setzen(std::move(treffer), feldSpalte1, feldSpalte2, t.pfadAufPlatte);
        grid.setRowCount(anzahlTreffer + 1);
        for (int i = 0; i < anzahlTreffer; ++i) {
            const QString zellen[3] = {liste.cell(0, i), liste.cell(1, i), liste.cell(2, i)};
            grid.setRowCells(i, 0, zellen, 3);
        }
    }
    z.trefferanzahl = anzahlTreffer;
    if (anzahlTreffer == 0)
        z.abfrageErgebnis = -1;
    return 0;
}

int dbase_trefferdatensatz(int zeile)
{
    const DbaseZustand &z = dbase();
    if (z.trefferanzahl == 0 || !z.ergebnisGrid)
        return 0;
    if (const auto *liste = dynamic_cast<const TrefferListe *>(z.ergebnisGrid))
        return static_cast<int>(std::max<qint64>(liste->satz(zeile), 0));
    return static_cast<int>(TextNachDouble(z.ergebnisGrid->cell(0, zeile)));
}

int dbase_abfragespeichern(const QString &pfad)
{
    const DbaseZustand &z = dbase();
    const bool ok = GanzeDatei::schreiben(pfad, [&](QIODevice &datei) {
        auto satz = [&](const QString &text, int groesse, int laenge) {
            TextNachPuffer(text.left(laenge));
            QByteArray b = CodePage::nachAnsi(PufferNachText());
            b.append(QByteArray(groesse - b.size(), '\0'));
            datei.write(b);
        };
        for (const QString &t : z.abfrageTexte)
            satz(t, kTextSatz, kTextLaenge);
        for (const QString &t : z.beschreibungen)
            satz(t, kBeschreibungSatz, kBeschreibungLaenge);
        TextNachPuffer(z.inst1.dateiname);
        ZeileSchreiben(datei);
        IntSpeichern(z.tabNummer, datei);
        return true;
    });
    return ok ? 0 : -1;
}

int dbase_abfrageladen(const QString &pfad)
{
    DbaseZustand &z = dbase();
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return -2;
    auto satz = [&](int groesse, int laenge) {
        const QByteArray b = datei.read(groesse);
        qsizetype ende = b.indexOf('\0');
        if (ende < 0)
            ende = b.size();
        return CodePage::vonAnsi(b.left(std::min<qsizetype>(ende, laenge)));
    };
    for (QString &t : z.abfrageTexte)
        t = satz(kTextSatz, kTextLaenge);
    for (QString &t : z.beschreibungen)
        t = satz(kBeschreibungSatz, kBeschreibungLaenge);
    QString tabelle;
    if (ZeileLesen(datei) == 0)
        tabelle = PufferNachText();
    const qint32 tab = IntLaden(datei);
    z.tabNummer = tab > 20 || tab < 0 ? 0 : tab;
    return tabelle == z.inst1.dateiname ? 0 : -1;
}
