#include "database/referenztabellen.h"

#include "common/dbase.h"
#include "common/dbase_memo.h"
#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "database/dbzustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/bildersuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>

namespace ZelArt {
bool NeuLeert(int feld)
{
    return (feld >= 41 && feld <= 50) || (feld >= 52 && feld <= 54) || feld == 59 || feld == 60 || feld == 62
           || feld == 63;
}

bool IstFlag(int feld)
{
    return (feld >= 41 && feld <= 50) || (feld >= 52 && feld <= 64);
}
} // namespace ZelArt

ReferenzZustand &referenz()
{
    static ReferenzZustand z;
    return z;
}

void referenzZuruecksetzen()
{
    referenz() = ReferenzZustand{};
}

qint32 AtolWert(const QString &text)
{
    TextNachPuffer(text);
    return PufferNachInt();
}

qint64 SchluesselSatzSuchen(const QString &schluessel, qint64 ausser)
{
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    for (quint32 r = 0; r < anzahl; ++r) {
        const int rc = dbase_read(r);
        if (rc == -2)
            break;
        if (rc == 1 && qint64(r) != ausser && dbase_feldtext(0).trimmed() == schluessel)
            return r;
    }
    return -1;
}

qint32 HoechsteRegeneriNummer()
{
    dbase_anzahlholen();
    qint32 hoechste = 0;
    for (quint32 r = 0; r < dbase().inst1.anzahl; ++r) {
        const int rc = dbase_read(r);
        if (rc == -2)
            break;
        if (rc == 1)
            hoechste = std::max(hoechste, AtolWert(dbase_feldtext(0)));
    }
    return hoechste;
}

namespace {
void feldSetzen(int feld, const QString &text)
{
    dbase_trText(feld, text);
}

QString janein(bool an)
{
    return an ? QStringLiteral("ja") : QStringLiteral("nein");
}

// The record buffer of a record not in the table yet: blanks, and "0" in every memo field
// (a memo of its own is made when the memo is written).
void neuerPufferSetzen()
{
    DbaseInstanz &t = dbase().inst1;
    t.satz.fill(' ');
    for (int f = 0; f < t.anzahlFelder; ++f)
        if (t.felder.at(f).typ == 'M')
            dbase_trText(f, QStringLiteral("0"));
}

bool sperreVerweigert()
{
    if (dbase().sperreVerweigert == 1) {
        Prompt::zeigen(Meldungstext(923));
        return true;
    }
    return false;
}

quint32 aktuellerSatz()
{
    return static_cast<quint32>(std::max(0, roehrenDb().aktuellerDatensatz));
}

// Checks the key and writes under the table lock. belegt runs when another record holds the
// key: false refuses the save (message text1 + key + text2), true goes on with the key it
// changed. A record not in the table yet starts from an empty buffer (or always with
// neuerPuffer).
ReferenzSpeichern geprueftSchreiben(const std::function<QString()> &schluessel, const std::function<bool()> &belegt,
                                    bool neuerPuffer, const std::function<int(quint32)> &schreiben, int text1,
                                    int text2)
{
    RoehrenDbZustand &z = roehrenDb();
    ReferenzZustand &r = referenz();
    if (sperreVerweigert())
        return ReferenzSpeichern::Gesperrt;
    const quint32 n = aktuellerSatz();
    bool doppelt = false;
    int ok = 0;
    // Stopped while waiting for another workstation's table lock, nothing is written (ok
    // stays 0) after the lock's own error named the table.
    dbase_unterTabellensperre([&] {
        // A new record's number may meanwhile be another record's: it excepts none.
        if (SchluesselSatzSuchen(schluessel(), r.ungespeichert ? -1 : qint64(n)) >= 0 && !belegt()) {
            doppelt = true;
            return;
        }
        if (r.nachDerPruefung)
            r.nachDerPruefung();
        if (neuerPuffer || n >= dbase().inst1.anzahl || r.ungespeichert || dbase_read(n) != 1)
            neuerPufferSetzen();
        ok = schreiben(n);
    });
    if (doppelt) {
        Prompt::zeigen(Meldungstext(text1) + schluessel() + Meldungstext(text2));
        z.speichernAbgelehnt = 1;
        return ReferenzSpeichern::Doppelt;
    }
    if (ok != 1) {
        Prompt::zeigen(QStringLiteral("Fehler: Datensatz %1 (%2) wurde nicht gespeichert").arg(n).arg(schluessel()));
        z.speichernAbgelehnt = 1;
        return ReferenzSpeichern::Schreibfehler;
    }
    ReferenzSatzFreigeben();
    z.aktuellerDatensatz = static_cast<qint32>(dbase().inst1.letzterGeschrieben);
    r.ungespeichert = false;
    z.speichernAbgelehnt = 0;
    return ReferenzSpeichern::Gespeichert;
}

ReferenzSpeichern nameGeprueftSchreiben(const QString &name, int text1, int text2, bool neuerPuffer,
                                        const std::function<int(quint32)> &schreiben)
{
    return geprueftSchreiben([&] { return name; }, [] { return false; }, neuerPuffer, schreiben, text1, text2);
}
} // namespace

// ---- Tube types ----

void ZelArtDatensatzLesen(quint32 n)
{
    ReferenzZustand &r = referenz();
    dbase_read(n);
    for (int f = 0; f < ZelArt::kFelder; ++f)
        if (f != ZelArt::kMemo)
            r.zelArt[f] = f < dbase().inst1.anzahlFelder ? dbase_feldtext(f) : QString();
    r.zelArt[ZelArt::kMemo] = dbase_dbtreadmemo(ZelArt::kMemo);
}

int ZelArtDatensatzSchreiben(quint32 n)
{
    const ReferenzZustand &r = referenz();
    for (int f = 0; f < ZelArt::kFelder && f < dbase().inst1.anzahlFelder; ++f)
        if (f != ZelArt::kMemo)
            feldSetzen(f, r.zelArt[f]);
    // The memo last, so a record the memo write stores (a memo that moved) is whole. A memo
    // that could not be written fails the save: the record keeps its old memo. Without a
    // memo file the other fields are still stored.
    const int memo = dbase_dbtwritememo(n, ZelArt::kMemo, r.zelArt[ZelArt::kMemo]);
    if (memo == kMemoSchreibfehler)
        return 0;
    // A record the memo write appended went where the engine decided under the table lock,
    // not necessarily to n.
    return dbase_write(memo == 0 ? dbase().inst1.letzterGeschrieben : n);
}

ReferenzSpeichern ZelArtSpeichern()
{
    ReferenzZustand &r = referenz();
    const bool neu = quint32(std::max(0, roehrenDb().aktuellerDatensatz)) >= dbase().inst1.anzahl
                     || r.neuerDatensatzOffen;
    if (neu)
        r.neuerDatensatzOffen = 0;
    const ReferenzSpeichern e = nameGeprueftSchreiben(r.zelArt[0], 460, 461, neu, ZelArtDatensatzSchreiben);
    // Not stored: the next save is still that of a new record.
    if (neu && e != ReferenzSpeichern::Gespeichert)
        r.neuerDatensatzOffen = 1;
    return e;
}

// ---- Sockets ----

void ZelSockelDatensatzLesen(quint32 n)
{
    SockelWerte &s = referenz().sockel;
    dbase_read(n);
    s.sockel = dbase_feldtext(0);
    s.bild = dbase_feldtext(2);
    s.bemerkung = dbase_feldtext(3);
    s.code = dbase_feldtext(4);
    s.lgNummer = AtolWert(dbase_feldtext(5));
    s.selektieren = dbase_feldtext(6) == QLatin1String("ja");
    s.batchAutostart = dbase_feldtext(7) == QLatin1String("ja");
    s.stifte = AtolWert(dbase_feldtext(8));
}

int ZelSockelDatensatzSchreiben(quint32 n)
{
    const SockelWerte &s = referenz().sockel;
    feldSetzen(0, s.sockel);
    feldSetzen(2, s.bild);
    feldSetzen(3, s.bemerkung);
    feldSetzen(4, s.code);
    feldSetzen(5, QString::number(s.lgNummer));
    feldSetzen(6, janein(s.selektieren));
    feldSetzen(7, janein(s.batchAutostart));
    feldSetzen(8, QString::number(s.stifte));
    return dbase_write(n);
}

ReferenzSpeichern ZelSockelSpeichern()
{
    return nameGeprueftSchreiben(referenz().sockel.sockel, 464, 465, false, ZelSockelDatensatzSchreiben);
}

// ---- Regeneration modes ----

void RegeneriDatensatzLesen(quint32 n)
{
    RegeneriWerte &w = referenz().regeneri;
    dbase_read(n);
    w.nummer = AtolWert(dbase_feldtext(0));
    w.name = dbase_feldtext(1);
    w.bemerkung = dbase_feldtext(2);
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s)
            w.zellen[c][s] = dbase_feldtext(RegeneriZellenFeld(c, s));
}

int RegeneriDatensatzSchreiben(quint32 n)
{
    const RegeneriWerte &w = referenz().regeneri;
    TextNachPuffer(QString::number(w.nummer));
    dbase_tr(0);
    feldSetzen(1, w.name);
    feldSetzen(2, w.bemerkung);
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s)
            feldSetzen(RegeneriZellenFeld(c, s), w.zellen[c][s]);
    return dbase_write(n);
}

void RegeneriLeeren()
{
    referenz().regeneri = RegeneriWerte{};
}

ReferenzSpeichern RegeneriSpeichern()
{
    ReferenzZustand &r = referenz();
    return geprueftSchreiben([&] { return QString::number(r.regeneri.nummer); },
                             [&] {
                                 // The number proposed for a new mode is taken (another
                                 // workstation saved first, or the proposal came from a
                                 // deleted record's place): the next free one. An existing
                                 // mode keeps its number and is refused.
                                 if (!r.ungespeichert)
                                     return false;
                                 r.regeneri.nummer = HoechsteRegeneriNummer() + 1;
                                 return true;
                             },
                             r.regeneriNeuFlag, RegeneriDatensatzSchreiben, 458, 459);
}

// ---- Key filters, names, pictures ----

bool MussKannZeichenErlaubt(QChar c)
{
    return c == QLatin1Char('m') || c == QLatin1Char('k') || c == QLatin1Char('\b');
}

bool SchienenZeichenErlaubt(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('5')) || c == QLatin1Char('\b');
}

QString DuplikatName(const QString &name)
{
    return (name + QStringLiteral("_dup")).left(20);
}

QString PinbilderOrdner()
{
    const QString ordner = datenbank().pinbilderordner;
    return ordner.isEmpty() ? QDir(AnbindungProgrammordner()).filePath(QStringLiteral("Sockel_PinNr")) : ordner;
}

QString PinbildPfad(const QString &name)
{
    return Pfade::inOrdner(PinbilderOrdner(), name);
}

QString SockelJpgName(const QString &name)
{
    QString n = name;
    n.replace(QStringLiteral(".bmp"), QStringLiteral(".jpg"), Qt::CaseSensitive);
    return n;
}

QString FassungsbildPfad(const QString &programmordner, const QString &name)
{
    return Pfade::inOrdner(programmordner, kFassungsbildOrdner + QLatin1Char('/') + SockelJpgName(name));
}

QString SockelfotoPfad(const QString &programmordner, const QString &name)
{
    return Pfade::inOrdner(programmordner, kSockelfotoOrdner + QLatin1Char('/') + SockelJpgName(name));
}

QString NurDateiname(const QString &pfad)
{
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('\\')), pfad.lastIndexOf(QLatin1Char('/')));
    return pfad.mid(i + 1);
}

// ---- Record locks ----

int ReferenzSatzSperren()
{
    const RoehrenDbZustand &z = roehrenDb();
    return MultiUserDatensatzSperren(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
}

void ReferenzSatzFreigeben()
{
    const RoehrenDbZustand &z = roehrenDb();
    // A record not written yet holds no lock; a lock file of its number is someone else's.
    if (!referenz().ungespeichert)
        MultiUserDatensatzFreigeben(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
}
