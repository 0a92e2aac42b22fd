#pragma once
// A program folder with the shipped stock table, its list definition, saved query, type
// list and manufacturer list for the tests of the stock record, editor and list.
#include "umgebung.h"

#include "common/dbase_abfrage.h"
#include "common/dbase_sperre.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "tester/database/listendefinition.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tests/support/testhilfen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>

class BestandTest : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        for (const char *n : {"tubestock.dbf", "tubestock.dbm", "tubestock alle.dba", "Roehrenart.csv", "Manufacturer.csv"})
            QFile::copy(quelle(QStringLiteral("data/programm/") + QLatin1String(n)), ordner.datei(QLatin1String(n)));
        bibliothek().einstellungenGlobalOrdner = ordner.pfad() + QLatin1Char('/');
        programmAnbindungZuruecksetzen();
    }
    void TearDown() override
    {
        programmAnbindungZuruecksetzen();
        Datenbank7Test::TearDown();
    }

    // The table as another program reads it: every record (deleted ones too) as its raw
    // field texts, trimmed, with "*" in front of a deleted record's first field.
    QJsonArray roh() const
    {
        const char *const skript = R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', raw=True, ignore_missing_memofile=True)
r = [[v.decode('cp1252').strip() for v in s.values()] for s in t]
d = [['*' + v.decode('cp1252').strip() if i == 0 else v.decode('cp1252').strip() for i, v in enumerate(s.values())] for s in t.deleted]
print(json.dumps({'saetze': r, 'geloescht': d}))
)";
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(skript), ordner.datei("tubestock.dbf")});
        p.waitForFinished(TestHilfen::kHaengtMs);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("saetze")).toArray();
    }

    // Appends records with the given designations through the record writer.
    void anhaengen(const QStringList &namen)
    {
        for (const QString &n : namen) {
            TubestockDatensatzLeeren();
            roehrenDb().tubestock.satz.bezeichnung = n;
            dbase_anzahlholen();
            ASSERT_GE(TubestockDatensatzSchreiben(int(dbase().inst1.anzahl)), 0);
        }
    }

    // Writes a lock file of another operator for today, as that workstation's lock routine does.
    void fremdSperren(const QString &tabelle, int satz, const QString &wer = QStringLiteral("Andere"))
    {
        DatumHeute();
        const QString heute = PufferNachText();
        ASSERT_TRUE(TagDateiSchreiben(SperrdateiName(tabelle, satz), [&](QIODevice &d) {
            TextSpeichern(wer, d);
            TextSpeichern(heute, d);
        }));
    }
};
