#include "tester/database/tubestock.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/speicherfehler.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/rtf.h"
#include "platform/stringgrid.h"
#include "tester/database/dokumente.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUuid>

namespace F = TubestockFeld;

namespace {

TubestockZustand &bestand()
{
    return roehrenDb().tubestock;
}

// A whole number as the programs read one from a field: its leading digits, 0 when none.
qint32 feldGanz(int feld)
{
    dbase_feldholen(feld);
    return PufferNachInt();
}

double feldZahl(int feld)
{
    dbase_feldholen(feld);
    return PufferNachDouble();
}

QString preisText(double preis)
{
    return FestkommaText(preis, 15, 2).trimmed();
}

// The largest remarks file the programs read back (a remarks box, not a book).
constexpr qint64 kBemerkungGrenze = 16 * 1024 * 1024;

} // namespace

QString TubestockLegendeStandard()
{
    return QString::fromUtf8("(n)eu, neu(o)riginalverpackt, gebra(u)cht, (d)efekt\n(s)ammelbestand, (v)erkaufsbestand");
}

QString TubestockAnlagenpfad(qint64 id)
{
    return QDir(AnbindungProgrammordner()).filePath(kTubestockOrdner + QLatin1Char('/') + QString::number(id));
}

QString TubestockNeuerAnlagenpfad()
{
    return QDir(AnbindungProgrammordner())
        .filePath(kTubestockOrdner + QStringLiteral("/neu_") + QUuid::createUuid().toString(QUuid::Id128));
}

namespace {

// The attachments of a record written for the first time come along into its folder.
// Photos taken before it had a number carry the placeholder in their names: they get the
// number, unless a file of that name is there already.
void anlagenMitnehmen(const QString &von, const QString &nach, qint64 position)
{
    if (!QFileInfo(von).isDir())
        return;
    const QString platzhalter = QLatin1Char('#') + kNeuerSatzId + QLatin1Char('_');
    const QString nummer = QLatin1Char('#') + QString::number(position) + QLatin1Char('_');
    QDir ordner(von);
    for (const QString &name : ordner.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        if (!name.contains(platzhalter))
            continue;
        const QString neu = QString(name).replace(platzhalter, nummer);
        if (!QFileInfo::exists(QDir(nach).filePath(neu)) && !QFileInfo::exists(ordner.filePath(neu)))
            ordner.rename(name, neu);
    }
    if (!AnlagenordnerVerschieben(von, nach))
        Prompt::zeigen(QString::fromUtf8("Fehler: Dateianlagen aus '") + QDir::toNativeSeparators(von)
                       + QString::fromUtf8("' konnten nicht nach '") + QDir::toNativeSeparators(nach)
                       + QString::fromUtf8("' verschoben werden"));
}

} // namespace

void TubestockDatensatzLesen(int n)
{
    TubestockSatz &s = bestand().satz;
    dbase_read(static_cast<quint32>(std::max(0, n)));
    s.id = feldGanz(F::Id);
    s.bezeichnung = dbase_feldtext(F::Bezeichnung);
    s.datum = dbase_feldtext(F::Datum);
    s.hersteller = dbase_feldtext(F::Hersteller);
    s.zustand = dbase_feldtext(F::Zustand);
    for (int i = 0; i < 4; ++i)
        s.system[i] = feldGanz(F::System1 + i);
    s.kaufpreis = feldZahl(F::Kaufpreis);
    s.verkaufspreis = feldZahl(F::Verkaufspreis);
    s.erhaltenVon = dbase_feldtext(F::ErhaltenVon);
    s.lagerort = dbase_feldtext(F::Lagerort);
    s.kategorie = dbase_feldtext(F::Kategorie);
    s.markiert = dbase_feldtext(F::Markiert);
    s.hatBild = dbase_feldtext(F::HatBild);
    s.hatMessung = dbase_feldtext(F::HatMessung);
    for (int i = 0; i < 4; ++i)
        s.typ[i] = dbase_feldtext(F::Typ1 + i);
    s.anzahl = feldGanz(F::Anzahl);
}

namespace {

// The remarks box holds a remarks file that could not be read whole: the document's
// revision when it was loaded so (a save leaves the file alone until the box is edited).
const char *const kBemerkungUngelesen = "bemerkungUngelesen";

// An RTF text whose groups all close: a file cut short (a crash, a full disk of another
// program) ends inside one.
bool rtfGanz(const QByteArray &rtf)
{
    int tiefe = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\')
            ++i; // an escaped brace or backslash
        else if (c == '{')
            ++tiefe;
        else if (c == '}' && --tiefe < 0)
            return false;
    }
    return tiefe == 0;
}

bool bemerkungUngelesen(const QTextDocument &doc)
{
    const QVariant v = doc.property(kBemerkungUngelesen);
    return v.isValid() && v.toInt() == doc.revision();
}

} // namespace

int TubestockDatensatzSchreiben(int n, const QString &mitnehmen)
{
    const TubestockSatz &s = bestand().satz;
    DbaseInstanz &t = dbase().inst1;
    if (!t.istOffen() || t.anzahlFelder < F::kAnzahl)
        return -1;
    const quint32 nummer = static_cast<quint32>(std::max(0, n));
    // Fields of the table beyond the 22 keep their values; a new record starts blank.
    const bool vorhanden = dbase_read(nummer) == 1;
    if (!vorhanden)
        t.satz.fill(' ');
    // The remarks go first, so that record and remarks are stored as a whole: a remarks
    // file that cannot be written leaves the record as it was (the editor keeps both). A
    // new record's remarks go into the folder that comes along with it.
    const QTextDocument *bemerkung = bestand().bemerkung;
    // A remarks file read damaged and not edited since is neither rewritten nor removed.
    const bool bemerkungLassen = bemerkung && vorhanden && bemerkungUngelesen(*bemerkung);
    const bool mitBemerkung = bemerkung && !bemerkung->isEmpty() && !bemerkungLassen;
    QString vorOrdner = mitnehmen;
    if (mitBemerkung && vorOrdner.isEmpty())
        vorOrdner = vorhanden ? TubestockAnlagenpfad(nummer) : TubestockNeuerAnlagenpfad();
    if (mitBemerkung) {
        const QString datei = QDir(vorOrdner).filePath(kBemerkungDatei);
        const QByteArray rtf = Rtf::schreiben(*bemerkung);
        QString fehler;
        int nummerFehler = EACCES;
        if (!QDir().mkpath(vorOrdner)
            || !GanzeDatei::schreiben(datei, [&](QIODevice &d) { return d.write(rtf) == rtf.size(); }, &fehler, &nummerFehler)) {
            Prompt::zeigen(QString::fromUtf8("Fehler: die Bemerkung '%1' konnte nicht gespeichert werden: %2 - "
                                             "der Datensatz wurde nicht gespeichert")
                               .arg(QDir::toNativeSeparators(datei), SpeicherFehlerGrund(nummerFehler)));
            QDir::setCurrent(AnbindungProgrammordner());
            return kTubestockBemerkungNichtGespeichert;
        }
    }
    dbase_trText(F::Bezeichnung, s.bezeichnung);
    dbase_trText(F::Datum, s.datum);
    dbase_trText(F::Hersteller, s.hersteller);
    dbase_trText(F::Zustand, s.zustand);
    for (int i = 0; i < 4; ++i)
        dbase_trText(F::System1 + i, QString::number(s.system[i]));
    dbase_trText(F::Kaufpreis, preisText(s.kaufpreis));
    dbase_trText(F::Verkaufspreis, preisText(s.verkaufspreis));
    dbase_trText(F::ErhaltenVon, s.erhaltenVon);
    dbase_trText(F::Lagerort, s.lagerort);
    dbase_trText(F::Kategorie, s.kategorie);
    dbase_trText(F::Markiert, s.markiert);
    dbase_trText(F::HatBild, s.hatBild);
    dbase_trText(F::HatMessung, s.hatMessung);
    for (int i = 0; i < 4; ++i)
        dbase_trText(F::Typ1 + i, s.typ[i]);
    dbase_trText(F::Anzahl, QString::number(s.anzahl));
    // Field 0 is the position itself, decided by the engine when it writes.
    if (dbase_write(nummer, [](quint32 position) { dbase_trText(F::Id, QString::number(position)); }) != 1) {
        if (mitnehmen.isEmpty() && !vorhanden && !vorOrdner.isEmpty())
            QDir(vorOrdner).removeRecursively(); // the folder made for this write only
        QDir::setCurrent(AnbindungProgrammordner());
        return -1;
    }
    const qint64 position = t.letzterGeschrieben;
    const QString ordner = TubestockAnlagenpfad(position);
    roehrenDb().dateianlagenpfad = ordner;
    if (!vorOrdner.isEmpty() && QDir::cleanPath(vorOrdner) != QDir::cleanPath(ordner))
        anlagenMitnehmen(vorOrdner, ordner, position);
    const QString datei = QDir(ordner).filePath(kBemerkungDatei);
    if (!mitBemerkung && !bemerkungLassen && QFileInfo::exists(datei))
        QFile::remove(datei); // a failed delete is ignored
    QDir::setCurrent(AnbindungProgrammordner());
    return static_cast<int>(position);
}

void TubestockDatensatzLeeren()
{
    TubestockZustand &b = bestand();
    TubestockSatz &s = b.satz;
    s = TubestockSatz();
    DatumHeute();
    s.datum = PufferNachText();
    s.hatBild = QStringLiteral("nein");
    s.hatMessung = QStringLiteral("nein");
    const TubestockHaltewerte &h = b.gehalten;
    if (b.halten[kHaltRoehrenname])
        s.bezeichnung = h.bezeichnung;
    if (b.halten[kHaltDatum])
        s.datum = h.datum;
    if (b.halten[kHaltHersteller])
        s.hersteller = h.hersteller;
    if (b.halten[kHaltSystem])
        for (int i = 0; i < 4; ++i)
            s.typ[i] = h.typ[i];
    if (b.halten[kHaltZustand])
        s.zustand = h.zustand;
    if (b.halten[kHaltKategorie])
        s.kategorie = h.kategorie;
    if (b.halten[kHaltKaufpreis])
        s.kaufpreis = TextNachDouble(h.kaufpreis);
    if (b.halten[kHaltVerkaufspreis])
        s.verkaufspreis = TextNachDouble(h.verkaufspreis);
    if (b.halten[kHaltErhaltenVon])
        s.erhaltenVon = h.erhaltenVon;
    if (b.halten[kHaltLagerort])
        s.lagerort = h.lagerort;
    if (b.bemerkung) {
        b.bemerkung->clear();
        b.bemerkung->setProperty(kBemerkungUngelesen, QVariant());
    }
}


void BemerkungsfeldLaden(const QString &ordner)
{
    QTextDocument *doc = bestand().bemerkung;
    if (!doc)
        return;
    doc->clear();
    doc->setProperty(kBemerkungUngelesen, QVariant());
    const QString datei = Pfade::finden(QDir(ordner).filePath(kBemerkungDatei));
    QFile f(datei);
    if (QFileInfo(ordner).isDir() && f.exists()) {
        bool gelesen = false;
        if (f.size() <= kBemerkungGrenze && f.open(QIODevice::ReadOnly)) {
            const QByteArray rtf = f.readAll();
            gelesen = Rtf::lesen(rtf, *doc) && rtfGanz(rtf);
        }
        if (!gelesen) {
            // What could be read is shown; the file stays as it is until the box is edited.
            doc->setProperty(kBemerkungUngelesen, doc->revision());
            Prompt::zeigen(QString::fromUtf8("Fehler: die Bemerkung '%1' ist beschädigt - sie wird nur gespeichert, "
                                             "wenn sie bearbeitet wird")
                               .arg(QDir::toNativeSeparators(datei)));
        }
    }
    QDir::setCurrent(AnbindungProgrammordner());
}

qint64 TubestockDoppelteIdSuchen(qint32 id, qint64 ausser)
{
    dbase_anzahlholen();
    const QString gesucht = QString::number(id);
    const quint32 anzahl = dbase().inst1.anzahl;
    for (quint32 r = 0; r < anzahl; ++r) {
        if (qint64(r) == ausser || dbase_read(r) != 1)
            continue;
        if (dbase_feldtext(F::Id).trimmed().toLower() == gesucht)
            return r;
    }
    return -1;
}

QString TubestockSperrPfad(const QString &tabellenpfad)
{
    const QString ordner = roehrenDb().sperrordner;
    if (ordner.isEmpty())
        return tabellenpfad;
    return QDir(ordner).filePath(QFileInfo(tabellenpfad).fileName());
}

TubestockSpeichern TubestockSatzSpeichern()
{
    RoehrenDbZustand &z = roehrenDb();
    TubestockZustand &b = z.tubestock;
    if (dbase().sperreVerweigert == 1) {
        Prompt::zeigen(Meldungstext(923));
        return TubestockSpeichern::Gesperrt;
    }
    const bool neu = b.neuerSatz;
    // A new record is checked under the number it goes to as things stand; the engine
    // decides it again when it writes.
    if (neu) {
        z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
        b.satz.id = z.aktuellerDatensatz;
    }
    if (b.definition.doppeltPruefen == 1 && TubestockDoppelteIdSuchen(b.satz.id, z.aktuellerDatensatz) >= 0) {
        Prompt::zeigen(QStringLiteral("Fehler: ") + QString::number(b.satz.id) + QStringLiteral(" bereits in Datenbank vorhanden"));
        z.speichernAbgelehnt = 1;
        return TubestockSpeichern::Doppelt;
    }
    b.neuerSatz = false;
    b.satz.id = z.aktuellerDatensatz;
    const int position = TubestockDatensatzSchreiben(z.aktuellerDatensatz, neu ? b.neuerAnlagenordner : QString());
    if (position < 0) {
        if (position != kTubestockBemerkungNichtGespeichert) // that one said so itself
            Prompt::zeigen(QStringLiteral("Fehler: Datensatz %1 (%2) wurde nicht gespeichert").arg(z.aktuellerDatensatz).arg(b.satz.bezeichnung));
        b.neuerSatz = neu;
        z.speichernAbgelehnt = 1;
        return TubestockSpeichern::Schreibfehler;
    }
    // A new record holds no lock: a lock file of its number would be another operator's.
    if (!neu)
        MultiUserDatensatzFreigeben(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
    else
        b.neuerAnlagenordner.clear();
    z.aktuellerDatensatz = position;
    b.satz.id = position;
    z.speichernAbgelehnt = 0;
    return TubestockSpeichern::Gespeichert;
}

int TubestockAlleMarkieren(bool markieren)
{
    const RoehrenDbZustand &z = roehrenDb();
    int uebersprungen = 0;
    const int n = dbase().trefferanzahl;
    for (int i = 0; i < n; ++i) {
        const int satz = dbase_trefferdatensatz(i);
        if (satz < 0)
            continue;
        if (DatensatzFremdGesperrt(z.sperrPfad, satz, z.sperrBediener)) {
            ++uebersprungen;
            continue;
        }
        // A record another workstation deleted reads as blanks: writing it back would
        // bring it back to life empty.
        if (dbase_read(static_cast<quint32>(satz)) != 1)
            continue;
        dbase_trText(F::Markiert, markieren ? QStringLiteral("ja") : QStringLiteral("nein"));
        dbase_write(static_cast<quint32>(satz));
    }
    return uebersprungen;
}

ListenLoeschung TubestockSatzLoeschen(int treffer)
{
    int satz = -1;
    const ListenLoeschung l = TrefferGesperrtLoeschen(treffer, [] { return true; }, &satz);
    if (l == ListenLoeschung::Geloescht)
        AnlagenordnerLeeren(AnbindungProgrammordner(), QString::number(satz), kTubestockOrdner);
    return l;
}

QColor TubestockProzentFarbe(double v)
{
    const IaSchwellen s = AnbindungIaSchwellen();
    if (v < 0)
        return QColor();
    if (v == 0)
        return QColor(Qt::white);
    if (v < s.brauchbar)
        return QColor(255, 85, 81);
    return v < s.gut ? QColor(Qt::yellow) : QColor(164, 254, 73);
}

QColor TubestockListenFarbe(double v)
{
    const QColor f = TubestockProzentFarbe(v);
    return f.isValid() ? f : QColor(Qt::white);
}

GridCsvOptionen RoehrenartCsvOptionen()
{
    GridCsvOptionen o;
    o.trenner = QLatin1Char(',');
    o.zeilen = 1000;
    o.spalten = 3;
    o.zeilenlaenge = 64 * 1024;
    return o;
}

bool RoehrenartLaden(StringGrid &grid, const QString &datei)
{
    QFile f(Pfade::finden(datei));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (grid.colCount() < 3)
        grid.setColCount(3);
    const GridCsvErgebnis e = GridCsvLesen(grid, f, RoehrenartCsvOptionen());
    if (!e.meldungen.isEmpty())
        Prompt::zeigen(datei + QLatin1Char('\n') + e.meldungen.join(QLatin1Char('\n')));
    return true;
}

QString RoehrenartBuchstabe(const StringGrid &grid, const QString &systemart)
{
    const QString art = systemart.trimmed();
    if (art.isEmpty())
        return QString();
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
        const QString text = grid.cell(1, r).trimmed();
        if (!text.isEmpty() && art.contains(text, Qt::CaseInsensitive))
            return grid.cell(0, r).trimmed();
    }
    return QString();
}

bool TubestockMaskeLaden(QString &text)
{
    const QString pfad = bibliothek().einstellungenGlobalOrdner + kTubestockMaskeDatei;
    if (!QFileInfo::exists(Pfade::finden(pfad)))
        return false;
    bool gelesen = false;
    TagDateiLesen(pfad, [&](QIODevice &d) {
        const QString t = TextLaden(d);
        if (Lesestatus() == 0) {
            text = t;
            gelesen = true;
        }
    });
    return gelesen;
}

bool TubestockMaskeSpeichern(const QString &text)
{
    return TagDateiSchreiben(bibliothek().einstellungenGlobalOrdner + kTubestockMaskeDatei,
                             [&](QIODevice &d) { TextSpeichern(text, d); });
}

void TubestockMaskeZeigen()
{
    RoehrenDbZustand &z = roehrenDb();
    if (z.tubestock.definition.maskenname != kTubestockDbm)
        return;
    if (z.tubestockEditorFenster)
        z.tubestockEditorFenster();
}
