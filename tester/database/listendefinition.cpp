#include "tester/database/listendefinition.h"

#include "common/dbase.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/roehrendbzustand.h"

#include <QFile>
#include <QtEndian>

namespace {

// One text record; an empty text is a whole record of length 0.
bool text(QIODevice &d, QString &aus)
{
    char kopf[5];
    if (d.peek(kopf, 5) != 5 || kopf[0] != 'S')
        return false;
    if (qFromLittleEndian<qint32>(kopf + 1) == 0) {
        d.skip(5);
        aus.clear();
        return true;
    }
    aus = TextLaden(d);
    return Lesestatus() == 0;
}

bool ganz(QIODevice &d, int &aus)
{
    aus = IntLaden(d);
    return Lesestatus() == 0;
}

} // namespace

bool ListenDefinitionLesen(QIODevice &d, ListenDefinition &ziel)
{
    ListenDefinition l;
    QString sperrordner, frei;
    int gross = 0, multi = 0, rest = 0;
    if (!text(d, l.maskenname) || !text(d, sperrordner) || !text(d, l.tabellenname) || !text(d, l.standardAbfrage)
        || !text(d, l.fensterTitel) || !ganz(d, l.druckFlag) || !ganz(d, l.doppeltPruefen) || !ganz(d, gross))
        return false;
    l.grossKleinBeachten = gross != 0;
    for (QString &r : l.reiter)
        if (!text(d, r))
            return false;
    for (int t = 0; t < 10; ++t) {
        int c = 0;
        if (!ganz(d, c))
            return false;
        l.spaltenAnzahl[t] = std::clamp(c, 1, kDbmSpaltenGrenze);
        l.spalten[t].resize(kDbmSpaltenGrenze - 1);
        for (ListenSpalte &s : l.spalten[t]) {
            QString zweiter;
            int farbe = 0;
            if (!ganz(d, s.code) || !text(d, s.kopf) || !text(d, zweiter) || !ganz(d, s.breite) || !ganz(d, farbe))
                return false;
            s.breite = std::clamp(s.breite, 0, 10000);
            s.farbe = farbe;
        }
    }
    if (!ganz(d, multi) || !ganz(d, l.codepageModus) || !text(d, frei) || !ganz(d, rest))
        return false;
    l.multiUserAktiv = multi != 0;
    if (l.codepageModus < 0 || l.codepageModus > 2)
        l.codepageModus = 0;
    ziel = l;
    return true;
}

void ListenDefinitionSchreiben(QIODevice &d, const ListenDefinition &l)
{
    TextSpeichern(l.maskenname, d);
    TextSpeichern(QString(), d);
    TextSpeichern(l.tabellenname, d);
    TextSpeichern(l.standardAbfrage, d);
    TextSpeichern(l.fensterTitel, d);
    IntSpeichern(l.druckFlag, d);
    IntSpeichern(l.doppeltPruefen, d);
    IntSpeichern(l.grossKleinBeachten ? 1 : 0, d);
    for (const QString &r : l.reiter)
        TextSpeichern(r, d);
    for (int t = 0; t < 10; ++t) {
        IntSpeichern(l.spaltenAnzahl[t], d);
        for (int i = 0; i < kDbmSpaltenGrenze - 1; ++i) {
            const ListenSpalte s = l.spalten[t].value(i);
            IntSpeichern(s.code, d);
            TextSpeichern(s.kopf, d);
            TextSpeichern(QString(), d);
            IntSpeichern(s.breite, d);
            IntSpeichern(s.farbe, d);
        }
    }
    IntSpeichern(l.multiUserAktiv ? 1 : 0, d);
    IntSpeichern(l.codepageModus, d);
    TextSpeichern(QString(), d);
    IntSpeichern(0, d);
}

bool DatenbankDbmLaden(const QString &name)
{
    RoehrenDbZustand &z = roehrenDb();
    z.tubestock.listenDatei = name;
    ListenDefinition l;
    bool gelesen = false;
    TagDateiLesen(Pfade::finden(name), [&](QIODevice &d) { gelesen = ListenDefinitionLesen(d, l); });
    if (!gelesen) {
        Prompt::zeigen(QStringLiteral("Fehler: DatenbankDbmLaden finde ") + name + QStringLiteral(" nicht!"));
        return false;
    }
    z.tubestock.definition = l;
    z.sperrordner = bibliothek().globaleDatenOrdner;
    z.tabellenname = l.tabellenname;
    z.multiUserAktiv = l.multiUserAktiv;
    dbase().grossKlein = l.grossKleinBeachten ? 1 : 0;
    return true;
}
