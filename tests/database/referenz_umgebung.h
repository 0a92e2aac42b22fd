#pragma once
// The database program's reference tables on copies of the shipped sample tables: the
// three editors and lists, the query form, a common data folder for the record locks, and
// dbfread's view of the tables written.
#include "tests/tester/database/umgebung.h"

#include "common/drucklayout.h"
#include "database/TfrmValdrixDBRegeneriListe.h"
#include "database/TfrmValdrixDBRegeneriMaske.h"
#include "database/TfrmValdrixDBZelArtListe.h"
#include "database/TfrmValdrixDBZelArtMaske.h"
#include "database/TfrmValdrixDBZelSockelListe.h"
#include "database/TfrmValdrixDBZelSockelMaske.h"
#include "database/dbzustand.h"
#include "database/referenztabellen.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseIndexPrint.h"
#include "tester/database/roehrendbzustand.h"
#include "tests/support/testhilfen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <memory>

class ReferenzTest : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        datenbankZuruecksetzen();
        referenzZuruecksetzen();
        druckZustandZuruecksetzen();
        for (const char *n : {"ZelArt alle.dba", "ZelSockel alle.dba", "Regeneri alle.dba"})
            QFile::copy(quelle(QStringLiteral("data/programm/") + QLatin1String(n)), ordner.datei(QLatin1String(n)));
        QDir(ordner.pfad()).mkpath(QStringLiteral("gemeinsam"));
        RoehrenDbZustand &z = roehrenDb();
        z.sperrordner = ordner.datei("gemeinsam");
        z.sperrBediener = QStringLiteral("Meier");
        bibliothek().benutzername = QStringLiteral("Meier");
    }
    void TearDown() override
    {
        dbase_close();
        referenzZuruecksetzen();
        druckZustandZuruecksetzen();
        Datenbank7Test::TearDown();
    }

    // Opens the table for an editor as its list does.
    void tabelleOeffnen(const QString &tabelle)
    {
        ASSERT_EQ(dbase_open(ordner.datei(tabelle)), 1);
        roehrenDb().tabellenname = tabelle.toLower();
        roehrenDb().sperrPfad = QDir(roehrenDb().sperrordner).filePath(tabelle.toLower());
    }

    // Shows the editor modally for the record (or a new one: -1) and runs tun once it is open.
    template <typename Maske>
    void zeigen(Maske &maske, qint32 satz, const std::function<void()> &tun)
    {
        RoehrenDbZustand &z = roehrenDb();
        z.aktuellerDatensatz = satz;
        z.neuerDatensatzAngefordert = satz < 0;
        bool gelaufen = false;
        beiAktivierung(&maske, [&] {
            gelaufen = true;
            tun();
            if (maske.isVisible())
                maske.reject();
        });
        maske.exec();
        EXPECT_TRUE(gelaufen);
    }

    // Types into an edit as the keyboard does (replacing its text).
    static void tippen(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }

    // The system's python (the one with dbfread) runs a script; its standard output.
    static QString python3(const QString &skript, const QStringList &argumente = {})
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), skript} + argumente);
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // dbfread's live records of a table, as JSON.
    QJsonArray lebend(const QString &tabelle)
    {
        const char *skript = R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252')
aus = [{k: (v if isinstance(v, (int, str, bool)) or v is None else str(v)) for k, v in r.items()} for r in t]
print(json.dumps(aus))
)";
        return QJsonDocument::fromJson(python3(QString::fromLatin1(skript), {ordner.datei(tabelle)}).toUtf8()).array();
    }
    // How many records dbfread sees deleted.
    int geloeschte(const QString &tabelle)
    {
        const char *skript = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', load=True, raw=True, ignore_missing_memofile=True)
print(len(t.deleted))
)";
        return python3(QString::fromLatin1(skript), {ordner.datei(tabelle)}).toInt();
    }

    // Appends records to a table (field 0 and, for modes, field 1) through the engine.
    void anhaengen(const QString &tabelle, const QStringList &schluessel)
    {
        DbaseInstanz t(1);
        ASSERT_EQ(t.open(ordner.datei(tabelle)), 1);
        for (const QString &s : schluessel) {
            t.satz.fill(' ');
            t.trText(0, s);
            t.trText(1, QStringLiteral("Satz ") + s);
            ASSERT_EQ(t.write(t.anzahl), 1);
        }
        t.close();
    }
};
