/*
 * Supplies the table lists with the work behind their window: stored column layouts, grid paging,
 * search texts, the comparison query, deletion and the stock summary. Layout reader and writer
 * share one fixed record order, so they must change together. Query, deletion and summary work on
 * the shared engine state of dbase(), with lock settings and current record kept in roehrenDb(). A
 * deletion locks the hit's record, reads it again, lets a callback confirm it, deletes it and
 * releases the lock. Field texts come from the record read last, so an extra dbase_read in between
 * changes what they return.
 */
#include "tester/database/tabellenliste.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/dbase_sperre.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "tester/database/dokumente.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QColor Spaltenlayout::qfarbe() const
{
    // The lowest byte is red: 0x000000FF gives pure red, 0x00FF0000 pure blue. Going through
    // unsigned keeps a negative stored value from shifting in sign bits.
    const quint32 w = static_cast<quint32>(farbe);
    return QColor(static_cast<int>(w & 0xFF), static_cast<int>((w >> 8) & 0xFF), static_cast<int>((w >> 16) & 0xFF));
}

std::optional<Spaltenlayout> SpaltenlayoutLesen(QIODevice &datei)
{
    Spaltenlayout l;
    l.anzahl = IntLaden(datei);
    if (Lesestatus() != 0 || l.anzahl < 1 || l.anzahl > kListenSpaltenGrenze)
        return std::nullopt;
    l.codes.fill(0, l.anzahl);
    l.breiten.fill(0, l.anzahl);
    // Column 0 has no record in the file; the empty entry keeps kopf[i] in step with codes[i] and
    // breiten[i].
    l.kopf.append(QString());
    for (int i = 1; i < l.anzahl; ++i) {
        const QString code = TextLaden(datei);
        if (Lesestatus() != 0)
            return std::nullopt;
        bool ok = false;
        // The code is stored as text, so text that is no whole number rejects the layout here
        // instead of passing as code 0.
        l.codes[i] = code.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        l.kopf.append(TextLaden(datei));
        // An empty header is a zero-length text record: it reads as status -1 but is whole.
        l.breiten[i] = IntLaden(datei);
        if (Lesestatus() != 0 || l.breiten[i] < 0 || l.breiten[i] > 10000)
            return std::nullopt;
    }
    l.farbe = IntLaden(datei);
    if (Lesestatus() != 0)
        return std::nullopt;
    l.ersteFarbige = IntLaden(datei);
    if (Lesestatus() != 0)
        return std::nullopt;
    return l;
}

std::optional<Spaltenlayout> SpaltenlayoutLaden(const QString &pfad)
{
    std::optional<Spaltenlayout> l;
    // If the callback does not run, l stays empty, the same result as for a damaged layout.
    TagDateiLesen(pfad, [&](QIODevice &d) { l = SpaltenlayoutLesen(d); });
    return l;
}

bool SpaltenlayoutSpeichern(const QString &pfad, const Spaltenlayout &l)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &d) {
        IntSpeichern(l.anzahl, d);
        // Starts at 1 like the reader, while the count written includes column 0. Lists shorter
        // than anzahl are filled up with code 0, an empty header or width 0.
        for (int i = 1; i < l.anzahl; ++i) {
            TextSpeichern(QString::number(l.codes.value(i)), d);
            TextSpeichern(l.kopf.value(i), d);
            IntSpeichern(l.breiten.value(i), d);
        }
        IntSpeichern(l.farbe, d);
        IntSpeichern(l.ersteFarbige, d);
    });
}

// The position moves only when the selection stands on the edge row in the key's direction; row 0
// is the header, so the top hit is row 1. With 24 rows, page down on row 23 at position 10 gives
// 10 + 22 = 32, and a maximum of 30 cuts that to 30. A page is 22 of the 23 hits, so one hit stays
// in view.
int ScrollPositionNachTaste(ListenTaste taste, int zeile, int zeilen, int position, int maximum)
{
    const int letzte = zeilen - 1;
    switch (taste) {
    case ListenTaste::Runter:
        if (zeile == letzte)
            ++position;
        break;
    case ListenTaste::Hoch:
        if (zeile == 1)
            --position;
        break;
    case ListenTaste::BildRunter:
        if (zeile == letzte)
            position += zeilen - 2;
        break;
    case ListenTaste::BildHoch:
        if (zeile == 1)
            position -= zeilen - 2;
        break;
    case ListenTaste::Andere:
        break;
    }
    // A negative maximum counts as 0, since std::clamp needs its lower bound not above the upper
    // one.
    return std::clamp(position, 0, std::max(0, maximum));
}

QString BarcodeSuchtext(const QString &zeile)
{
    const qsizetype raute = zeile.indexOf(QLatin1Char('#'));
    // "EL34#12" gives "EL34"; "#12" stays whole, as cutting it would leave an empty search.
    return raute > 0 ? zeile.left(raute) : zeile;
}

QString SchnellsucheWert(const QString &antwort, char feldtyp)
{
    return feldtyp == 'C' ? antwort + QLatin1Char('*') : antwort;
}

void VergleichsabfrageSetzen(const QString &roehre, const QString &vergleich)
{
    DbaseZustand &z = dbase();
    for (int i = 1; i < 28; ++i)
        z.abfrageTexte[i].clear();
    // Row r (1..8) holds slots 3r-2 (field), 3r-1 (operator) and 3r (value).
    auto zeile = [&](int r, const QString &feld, const QString &wert) {
        // Row 5 fills slots 13, 14 and 15. Values are cut to 19 characters, so a longer
        // designation is searched by its beginning part only.
        z.abfrageTexte[3 * r - 2] = feld;
        z.abfrageTexte[3 * r - 1] = QStringLiteral("=");
        z.abfrageTexte[3 * r] = wert.left(19);
    };
    const QString erstes = vergleich.isEmpty() ? roehre : vergleich;
    zeile(1, QStringLiteral("NAME"), erstes);
    zeile(3, QStringLiteral("SIEHEVERGL"), erstes);
    if (!vergleich.isEmpty())
        zeile(5, QStringLiteral("SIEHEVERGL"), roehre);
    z.abfrageTexte[25] = QStringLiteral("NAME");
}

QString AnlagenordnerName(const QString &bezeichnung)
{
    const QString name = DateinameBereinigen(bezeichnung.trimmed());
    // "." and ".." would lead to the base folder itself or its parent, which the emptying must not
    // reach.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

bool AnlagenordnerLeeren(const QString &programmordner, const QString &name, const QString &basis)
{
    // Only a name that cleaning leaves unchanged is taken, so outer blanks refuse it. An empty
    // name passes here, but then the path is the base folder itself and the parent comparison
    // below stops it.
    if (AnlagenordnerName(name) != name || name.contains(QLatin1Char('/')))
        return false;
    const QFileInfo dokumente(QDir(programmordner).filePath(basis));
    const QFileInfo ordner(QDir(dokumente.absoluteFilePath()).filePath(name));
    // The folder itself, no link, and resolved it lies directly below "Dokumente".
    if (!ordner.isDir() || ordner.isSymLink() || !dokumente.isDir())
        return false;
    if (QFileInfo(ordner.canonicalFilePath()).absolutePath() != dokumente.canonicalFilePath())
        return false;
    QDir d(ordner.absoluteFilePath());
    const QFileInfoList eintraege =
        d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : eintraege)
        QFile::remove(f.absoluteFilePath()); // a file that cannot go stays, and the folder with it
    // rmdir takes only an empty folder, so sub-folders or remaining files keep it. The result is
    // true even then: it tells that the folder was worked on, not that it is gone.
    QDir(dokumente.canonicalFilePath()).rmdir(name);
    return true;
}

namespace {

// True when a live record other than satz maps to the same attachment folder.
bool ordnerAndererSatz(const QString &name, quint32 satz)
{
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    for (quint32 r = 0; r < anzahl; ++r) {
        if (r == satz || dbase_read(r) != 1)
            continue;
        // Folder names are compared, not designations, because different designations can map to
        // one folder, for instance when they differ only in outer blanks.
        if (AnlagenordnerName(dbase_feldtext(0)) == name)
            return true;
    }
    return false;
}

} // namespace

ListenLoeschung TrefferGesperrtLoeschen(int treffer, const std::function<bool()> &nochDerSatz, int *satzAus)
{
    DbaseZustand &db = dbase();
    RoehrenDbZustand &z = roehrenDb();
    if (treffer < 0 || treffer >= db.trefferanzahl)
        return ListenLoeschung::KeinTreffer;
    const int satz = dbase_trefferdatensatz(treffer);
    // Set before the lock is tried, so the caller has the record number for a refused or outdated
    // deletion too.
    if (satzAus)
        *satzAus = satz;
    // Another workstation may edit the record: its lock first.
    const int sperre = MultiUserDatensatzSperren(z.sperrPfad, satz, z.sperrBediener);
    // 0 is a lock taken and 1 means locking is off; other results end here without a release, as
    // this call holds no lock.
    if (sperre != 0 && sperre != 1)
        return ListenLoeschung::Gesperrt;
    auto freigeben = [&] { MultiUserDatensatzFreigeben(z.sperrPfad, satz, z.sperrBediener); };
    // The hit list may be older than the table: the record must still be the row's.
    if (dbase_read(static_cast<quint32>(satz)) != 1 || !nochDerSatz()) {
        freigeben();
        return ListenLoeschung::Veraltet;
    }
    z.aktuellerDatensatz = satz;
    z.aktuellerTreffer = 0;
    dbase_delete(static_cast<quint32>(satz));
    freigeben();
    return ListenLoeschung::Geloescht;
}

ListenLoeschung TabellenSatzLoeschen(int treffer, const QString &zeilenBezeichnung, const QString &programmordner)
{
    QString name;
    int satz = -1;
    const ListenLoeschung l = TrefferGesperrtLoeschen(
        treffer,
        [&] {
            if (dbase_feldtext(0).trimmed() != zeilenBezeichnung.trimmed())
                return false;
            // Taken while the record is still in the buffer, because the search for other users of
            // the folder reads over it.
            name = AnlagenordnerName(dbase_feldtext(0));
            return true;
        },
        &satz);
    if (l == ListenLoeschung::Geloescht && !name.isEmpty() && !ordnerAndererSatz(name, static_cast<quint32>(satz)))
        AnlagenordnerLeeren(programmordner, name);
    return l;
}

// Sums runs, not designations: hits A 3, A 2, B 4, A 1 give rows A 5, B 4, A 1 and a total of 10.
// One row per designation therefore needs a hit list sorted by it.
Zusammenstellung ZusammenstellungBerechnen(int bezeichnungFeld, int anzahlFeld)
{
    Zusammenstellung s;
    const int n = dbase().trefferanzahl;
    QString typ;
    int anzahl = 0;
    for (int h = 0; h < n; ++h) {
        dbase_read(static_cast<quint32>(dbase_trefferdatensatz(h)));
        const QString bezeichnung = dbase_feldtext(bezeichnungFeld).trimmed();
        // A whole number as atol reads it: an empty field or no number counts 0.
        dbase_feldholen(anzahlFeld);
        const int menge = PufferNachInt();
        s.gesamt += menge;
        if (h > 0 && bezeichnung == typ) {
            anzahl += menge;
            continue;
        }
        if (h > 0)
            s.zeilen.append({typ, anzahl});
        typ = bezeichnung;
        anzahl = menge;
    }
    // The loop stores a run only when the next one begins, so the last is added here; without hits
    // there is no row.
    if (n > 0)
        s.zeilen.append({typ, anzahl});
    return s;
}

QStringList SperrdateiOrdner()
{
    const RoehrenDbZustand &z = roehrenDb();
    const QString programm = AnbindungProgrammordner();
    const QStringList kandidaten = {z.sperrordner.isEmpty() ? bibliothek().globaleDatenOrdner : z.sperrordner,
                                    z.tabellenordner.isEmpty() ? programm : z.tabellenordner, programm};
    QStringList ordner, gesehen;
    for (const QString &o : kandidaten) {
        if (o.isEmpty())
            continue;
        const QFileInfo fi(o);
        // The resolved path makes two spellings of one folder, or a link to it, count once. It is
        // empty for a folder that does not exist, hence the cleaned absolute path there.
        const QString schluessel = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
        if (gesehen.contains(schluessel))
            continue;
        gesehen << schluessel;
        ordner << o;
    }
    return ordner;
}
