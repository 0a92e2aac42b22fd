/*
 * Does the work of the tube record editor that needs no window: naming and limiting fields,
 * reading choice lists, saving, and building picture, page and data book paths. Engine instance 1
 * holds the tube table, while instance 2 opens a lookup table for the length of one call and is
 * closed again. Saving draws on roehrenDb(), which has to hold the record, its number and the
 * new-record flag beforehand.
 */
#include "tester/database/roehreneditor.h"

#include "common/dbase.h"
#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/bildersuche.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/webadressen.h"

#include <QDir>
#include <QLocale>
#include <QUrl>

namespace {

// Names of the positions that are not one of three per-system positions.
const char *const kEinzelNamen[kRoehrenFelder] = {
    "Roehrenname", "Heizung_vo", "Heizung_a", "Sockel", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // 0-9
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,               // 10-19
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,               // 20-29
    nullptr, nullptr, nullptr, nullptr, "Saart", "Sbart", "Scart", "Interneta", "Internetb", nullptr,      // 30-39
    "Bemerkunge", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,         // 40-49
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,               // 50-59
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,               // 60-69
    nullptr, "Heizart", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Siehevergl", nullptr,       // 70-79
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,               // 80-89
    nullptr, "Regenerier", nullptr, nullptr, nullptr, "Getestet", "Datenerfas", "Heizspannu", "Heizstroma", "G1kennlini", // 90-99
    "AAnodenstro", nullptr, nullptr, nullptr, "Herstellja", "Cv_nummer", "Regelung", "Ufk", "DatenGeaendert", "DatenGeaendertDurch", // 100-109
    "Grenzfrequenz", "Datenquelle", "BemAenderung", "Kaltwiderstand", "Hoehe", "Durchmesser", "BAnodenstro", "CAnodenstro", "Gewicht", "Ufk2", // 110-119
    "manufact", "philipscode",                                                                              // 120-121
};

// The three positions of one value for systems A, B and C: the first position and the
// name of system A's field.
struct Dreier {
    int erste;
    const char *name;
};
// Only values whose three positions are adjacent can stand here. The anode currents at 100, 116
// and 117 lie apart and are therefore named one by one in kEinzelNamen.
const Dreier kDreier[] = {
    {41, "Aanodemaxv"}, {44, "Akatodemax"}, {47, "Ag2maxv"},    {50, "Amaxverl"},   {53, "Aamess"},
    {56, "Aasoll"},     {59, "Ag2mess"},    {62, "Ag2soll"},    {65, "Ag1mess"},    {68, "Ag3mess"},
    {72, "Ag4mess"},    {75, "Ag5mess"},    {79, "Amaxverlg2"}, {82, "Adurchgrif"}, {85, "Asteilheit"},
    {88, "Ari"},        {92, "Av"},         {101, "Aac"},
};

QString dateiInOrdner(const QString &ordner, const QString &name)
{
    return Pfade::inOrdner(ordner, name);
}

} // namespace

// Tries the system blocks first, then the triples, then the single names. A position outside the
// record, or one without a name such as 39, gives an empty text.
QString RoehrenFeldName(int pos)
{
    if (pos < 0 || pos >= kRoehrenFelder)
        return {};
    // Three blocks of ten, one for each system: position 14 gives "Sb1", position 33 gives "Sc10".
    if (pos >= 4 && pos <= 33) {
        const char system = static_cast<char>('a' + (pos - 4) / 10);
        return QStringLiteral("S%1%2").arg(QLatin1Char(system)).arg((pos - 4) % 10 + 1);
    }
    for (const Dreier &d : kDreier)
        if (pos >= d.erste && pos < d.erste + 3) {
            QString n = QString::fromLatin1(d.name);
            // Only the first letter differs between the systems: position 45 is one past 44, so
            // "Akatodemax" becomes "Bkatodemax".
            n[0] = QLatin1Char(static_cast<char>('A' + pos - d.erste));
            return n;
        }
    return kEinzelNamen[pos] ? QString::fromLatin1(kEinzelNamen[pos]) : QString();
}

// Goes by position alone. Those between the ranges, such as 3, 34 to 36, 40 and 71, give false, so
// the ranges have to follow if positions of the tube record move.
bool EditorFeldBegrenzt(int pos)
{
    return (pos >= 0 && pos <= 2) || (pos >= 4 && pos <= 33) || pos == 37 || pos == 38 || (pos >= 41 && pos <= 70)
           || (pos >= 72 && pos <= 90) || (pos >= 92 && pos <= 94) || pos == 96 || (pos >= 98 && pos <= 105)
           || pos == 107 || (pos >= 113 && pos <= 119);
}

// Type, length and decimals come from the table that is open, not from constants. A position the
// table does not have gives a default FeldGrenze.
FeldGrenze FeldGrenzeAusKopf(int pos)
{
    const DbaseInstanz &t = dbase().inst1;
    if (pos < 0 || pos >= t.anzahlFelder)
        return {};
    const DbaseFeld &f = t.felder[pos];
    return {f.typ, f.laenge, f.dezimal};
}

// ---- Choice lists ----

Auswahllisten AuswahllistenLesen()
{
    // The three tables go through engine instance 2 one after another, so each is closed before
    // the next is opened. A table that does not open leaves its list without entries and raises no
    // message here.
    Auswahllisten l;
    if (dbase2_open(QStringLiteral("ZelArt.dbf")) == 1) {
        for (quint32 i = 0; i < dbase().inst2.anzahl; ++i) {
            if (dbase2_read(i) == -2)
                break;
            const QString n = dbase2_feldtext(0);
            // Entries without a name or starting with "~" are left out of both lists, which
            // therefore stay in step: the same index means the same kind.
            if (n.isEmpty() || n.startsWith(QLatin1Char('~')))
                continue;
            l.systemarten << n;
            QStringList hilfe{n};
            // Adds a fixed four texts, empty where the table has fewer fields, so a help row has
            // five entries with the name first.
            for (int f = 37; f <= 40; ++f)
                hilfe << (f < dbase().inst2.anzahlFelder ? dbase2_feldtext(f) : QString());
            l.artenHilfe << hilfe;
        }
        dbase2_close();
    }
    if (dbase2_open(QStringLiteral("ZelSockel.dbf")) == 1) {
        for (quint32 i = 0; i < dbase().inst2.anzahl; ++i) {
            if (dbase2_read(i) == -2)
                break;
            const QString n = dbase2_feldtext(0);
            if (!n.isEmpty())
                l.sockel << n;
        }
        dbase2_close();
    }
    // The list starts with a blank entry, present even when the table is missing.
    l.regenerierModi = QStringList{QString()};
    if (dbase2_open(QStringLiteral("Regeneri.dbf")) == 1) {
        for (quint32 i = 0; i < dbase().inst2.anzahl; ++i) {
            if (dbase2_read(i) == -2)
                break;
            const QString n = dbase2_feldtext(0);
            const QString name = dbase().inst2.anzahlFelder > 1 ? dbase2_feldtext(1) : QString();
            if (!n.isEmpty())
                l.regenerierModi << n + QStringLiteral("   ") + name;
        }
        dbase2_close();
    }
    return l;
}

int RegenerierNummer(const QString &eintrag)
{
    // The two calls belong together: the second takes no argument and works on what the first left
    // in the buffer.
    TextNachPuffer(eintrag);
    return PufferNachInt();
}

// Compares by number, not by text, and the first match wins. No match gives an empty text, the
// same as the blank entry at the head of the list.
QString RegenerierEintrag(const QStringList &modi, int n)
{
    for (const QString &m : modi)
        if (!m.isEmpty() && RegenerierNummer(m) == n)
            return m;
    return {};
}

// ---- Presentation ----

ArtForm ArtFormVon(const QString &art)
{
    // Comparison is case-sensitive. "Stabi" needs to match only the start and "VFD" may stand
    // anywhere, while the others must match whole; that is why "Nixie bi" gets past the "Nixie"
    // test and reaches its own.
    if (art.left(5) == QLatin1String("Stabi"))
        return ArtForm::Stabi;
    if (art == QLatin1String("Nixie") || art.contains(QLatin1String("VFD")))
        return ArtForm::Nixie;
    if (art == QLatin1String("Dekatron"))
        return ArtForm::Dekatron;
    if (art == QLatin1String("Nixie bi"))
        return ArtForm::NixieBi;
    return ArtForm::Normal;
}

bool ArtGrossbuchstaben(ArtForm f)
{
    return f != ArtForm::Nixie && f != ArtForm::NixieBi;
}

// ---- Saving, locks ----

qint64 DoppelteBezeichnungSuchen(const QString &bezeichnung, qint64 ausser)
{
    // Scans the whole table without regard to case, so "el34" finds "EL34". The scan moves the
    // record buffer of instance 1 to other records, so a caller that needs its own record there
    // has to read it again.
    const QString gesucht = QLocale().toLower(bezeichnung);
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    for (quint32 r = 0; r < anzahl; ++r) {
        const int rc = dbase_read(r);
        if (rc == -2)
            break;
        const QString name = rc == 1 ? dbase_feldtext(0) : QString();
        // The record being edited is passed over, or it would be its own duplicate. With -1 none
        // is passed over, as r starts at 0.
        if (qint64(r) != ausser && QLocale().toLower(name) == gesucht)
            return r;
    }
    return -1;
}

// Checks the lock, then the designation, then writes; each failure shows a message and returns
// before anything later runs. The state moves on to the written record only after success, so a
// failed save can be repeated.
SpeicherErgebnis RoehrenSatzSpeichern()
{
    RoehrenDbZustand &z = roehrenDb();
    if (dbase().sperreVerweigert == 1) {
        Prompt::zeigen(Meldungstext(923));
        return SpeicherErgebnis::Gesperrt;
    }
    const QString name = z.datensatz.texte[RoehrenFeld::Roehrenname];
    // An unedited designation skips the scan, so a record whose name was already in the table
    // twice can still be saved.
    if (z.nameGeaendert == 1 && DoppelteBezeichnungSuchen(name, z.neuerSatz ? -1 : z.aktuellerDatensatz) >= 0) {
        Prompt::zeigen(Meldungstext(467) + name + Meldungstext(468));
        z.speichernAbgelehnt = 1;
        return SpeicherErgebnis::Doppelt;
    }
    // The engine's record buffer starts from the record itself, so fields of the table
    // beyond the tube record keep their values (a new record starts blank).
    DbaseInstanz &t = dbase().inst1;
    // Without the lower bound, -1 would turn into 4294967295 in the cast.
    const quint32 nummer = static_cast<quint32>(std::max(0, z.aktuellerDatensatz));
    // This read comes after the duplicate scan, which leaves a different record in the buffer.
    if (z.neuerSatz || dbase_read(nummer) != 1)
        t.satz.fill(' ');
    if (!t.istOffen() || DatensatzSchreiben(z.datensatz, nummer) != 1) {
        Prompt::zeigen(QStringLiteral("Fehler: Datensatz %1 (%2) wurde nicht gespeichert").arg(nummer).arg(name));
        z.speichernAbgelehnt = 1;
        return SpeicherErgebnis::Schreibfehler;
    }
    // Has to come before the two assignments below: the release uses the old record number and the
    // new-record flag. With the flag already cleared, a new record would release a lock it never
    // took.
    RoehrenSatzFreigeben();
    // The number is taken from the engine, since a new record need not land at the number asked
    // for.
    z.aktuellerDatensatz = static_cast<qint32>(t.letzterGeschrieben);
    z.neuerSatz = false;
    z.speichernAbgelehnt = 0;
    return SpeicherErgebnis::Gespeichert;
}

// Path, number and operator come from the shared state. RoehrenSatzFreigeben reads the same three,
// so they must not change while the lock is held.
int RoehrenSatzSperren()
{
    const RoehrenDbZustand &z = roehrenDb();
    return MultiUserDatensatzSperren(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
}

void RoehrenSatzFreigeben()
{
    const RoehrenDbZustand &z = roehrenDb();
    // A new record holds no lock; a lock file of its number would be another operator's.
    if (!z.neuerSatz)
        MultiUserDatensatzFreigeben(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
}

// ---- Pictures, links, data book ----

QString RoehrenSeitenName(const QString &bezeichnung)
{
    // Keeps the part before the first blank, in lower case and without slashes and hyphens:
    // "ECC83/12AX7 russ" becomes "ecc8312ax7".
    QString t = bezeichnung.toLower();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        t.truncate(blank);
    t.remove(QLatin1Char('/'));
    t.remove(QLatin1Char('-'));
    return t;
}

namespace {
// The name part of an address: every character outside the unreserved set is encoded, so
// the designation cannot change the address around it.
QString adressTeil(const QString &t)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(t));
}
} // namespace

QString RoehrenSeitenAdresse(const QString &bezeichnung)
{
    return RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_") + adressTeil(RoehrenSeitenName(bezeichnung))
           + QStringLiteral(".html");
}

QString RoehrenWebsuche(const QString &bezeichnung)
{
    return WebsucheAdresse() + adressTeil(RoehrenSeitenName(bezeichnung));
}

QString RoehrenbildSpeicherPfad(const QString &programmordner, const QString &bezeichnung)
{
    QString name = bezeichnung;
    // A slash would be taken as a folder, so "ECC83/12AX7" is stored as "ECC83_12AX7.jpg".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(QDir(programmordner).filePath(kRoehrenbildOrdner)).filePath(name + QStringLiteral(".jpg"));
}

QString SockelbildNameSuchen(const QString &sockel)
{
    QString bild;
    if (dbase2_open(QStringLiteral("ZelSockel.dbf")) != 1)
        return bild;
    for (quint32 i = 0; i < dbase().inst2.anzahl; ++i) {
        const int rc = dbase2_read(i);
        if (rc == -2)
            break;
        // The search runs on after a match, so of several records with the same socket the last
        // one counts.
        if (rc == 1 && dbase2_feldtext(0) == sockel && dbase().inst2.anzahlFelder > 2)
            bild = dbase2_feldtext(2);
    }
    dbase2_close();
    return bild;
}

// Gives the first word in three spellings: as it stands, with hyphens and with slashes.
// "5670/2C51" gives itself, "5670-2C51" and "5670/2C51" again; repeats do no harm, since the list
// is only searched for membership.
QStringList DatenbuchSuchformen(const QString &bezeichnung)
{
    QString erste = bezeichnung;
    const qsizetype blank = erste.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        erste.truncate(blank);
    QString strich = erste;
    strich.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString schraeg = erste;
    schraeg.replace(QLatin1Char('-'), QLatin1Char('/'));
    return {erste, strich, schraeg};
}

// Returns the document of the first record whose name is among the spellings, compared with case.
// An empty result can mean a missing table, no match or an unreadable record; only the last of
// these fills meldung.
QString DatenbuchDokumentSuchen(const QStringList &formen, QString *meldung)
{
    QString dokument;
    if (dbase2_open(QStringLiteral("UV_PDF.dbf")) != 1)
        return dokument;
    const DbaseInstanz &t = dbase().inst2;
    for (quint32 i = 0; i < t.anzahl && t.anzahlFelder >= 2; ++i) {
        const int rc = dbase2_read(i);
        if (rc == -2) {
            if (meldung)
                *meldung = QStringLiteral("UV_PDF.dbf: Datensatz %1 nicht lesbar").arg(i);
            break;
        }
        if (rc != 1)
            continue;
        if (formen.contains(dbase2_feldtext(0))) {
            dokument = dbase2_feldtext(1);
            break;
        }
    }
    dbase2_close();
    return dokument;
}

QString DatenbuchZiel(const QString &basis, const QString &dokument)
{
    // A colon in second place marks a drive letter, and there the documents lie directly in the
    // folder: "D:/pdf/" and "EL34" give "D:/pdf/EL34.pdf". No separator is added, so the base has
    // to end with one.
    if (basis.size() > 1 && basis.at(1) == QLatin1Char(':'))
        return basis + dokument + QStringLiteral(".pdf");
    // Elsewhere, a web address included, they are sorted into subfolders by first letter: "EL34"
    // becomes "E/EL34.pdf" after the base.
    return basis + dokument.left(1) + QLatin1Char('/') + dokument + QStringLiteral(".pdf");
}

namespace {
QString uvLinkDatei()
{
    return dateiInOrdner(bibliothek().einstellungenOrdner, QStringLiteral("UVLink.dat"));
}
} // namespace

QString DatenbuchBasisLaden(QString *fehler)
{
    QString basis;
    bool gelesen = false;
    // Opening and reading are judged separately: a file that does not open gives the standard base
    // silently, while one that opens but does not read also fills fehler.
    const bool offen = TagDateiLesen(uvLinkDatei(), [&](QIODevice &d) {
        basis = TextLaden(d);
        gelesen = Lesestatus() == 0;
    });
    if (offen && gelesen)
        return basis;
    if (offen && fehler)
        *fehler = QStringLiteral("UVLink.dat beschädigt - Standardadresse");
    return DatenbuchStandardBasis();
}

bool DatenbuchBasisSpeichern(const QString &basis)
{
    // Writes the single text that DatenbuchBasisLaden expects, under the same path from
    // uvLinkDatei.
    return TagDateiSchreiben(uvLinkDatei(), [&](QIODevice &d) { TextSpeichern(basis, d); });
}
