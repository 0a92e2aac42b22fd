#pragma once
// The tube record editor on a copy of the sample tables, with the manufacturer list and the
// Cyrillic table it calls, a private temporary folder inside the test folder and the
// desktop's openings caught.
#include "umgebung.h"

#include "common/drucklayout.h"
#include "common/roehrendatensatz.h"
#include "platform/tempordner.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmValdrixDBValdrixMaske.h"
#include "tester/database/hersteller.h"
#include "tester/database/roehrendbzustand.h"
#include "tests/support/desktopfaenger.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>
#include <memory>

using DesktopFaenger = TestHilfen::DesktopFaenger;

class EditorTest : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        QFile::copy(quelle(QStringLiteral("data/programm/Manufacturer.csv")), ordner.datei("Manufacturer.csv"));
        QDir(ordner.pfad()).mkpath(QStringLiteral("tmp"));
        PrivaterTempOrdnerSetzen(ordner.datei("tmp"));
        druckZustandZuruecksetzen();
        bibliothek().datenerfasser = QStringLiteral("Erfasser");
        hersteller = std::make_unique<TfrmTubestockHersteller>();
        kyrillisch = std::make_unique<TfrmKyrillisch>();
        HerstellerListeLaden(ordner.pfad());
        maske = std::make_unique<TfrmValdrixDBValdrixMaske>();
        ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
        RoehrenDbZustand &z = roehrenDb();
        z.sperrPfad = QStringLiteral("Valdrix.dbf");
        z.sperrBediener = QStringLiteral("Meier");
    }
    void TearDown() override
    {
        maske.reset();
        kyrillisch.reset();
        hersteller.reset();
        dbase_close();
        PrivaterTempOrdnerSetzen({});
        druckZustandZuruecksetzen();
        Datenbank7Test::TearDown();
    }

    // The record number of a designation in the open table; -1 when none has it.
    static qint32 satzVon(const QString &name)
    {
        dbase_anzahlholen();
        for (quint32 r = 0; r < dbase().inst1.anzahl; ++r)
            if (dbase_read(r) == 1 && dbase_feldtext(0) == name)
                return static_cast<qint32>(r);
        return -1;
    }
    static QString feldText(qint32 satz, int feld)
    {
        return dbase_read(static_cast<quint32>(satz)) == 1 ? dbase_feldtext(feld) : QString();
    }

    // Shows the editor modally for the record (or a new one) and runs tun once it is open.
    void zeigen(qint32 satz, const std::function<void()> &tun, bool aktuelleRoehre = false, bool aktivieren = true)
    {
        RoehrenDbZustand &z = roehrenDb();
        z.aktuellerDatensatz = satz;
        z.neuerDatensatzAngefordert = satz < 0;
        z.aktuelleRoehreModus = aktuelleRoehre;
        bool gelaufen = false;
        beiAktivierung(maske.get(), [&] {
            gelaufen = true;
            // Active, so that leaving an edit reaches it as the keyboard focus moving on.
            if (aktivieren) {
                maske->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(maske.get()));
            }
            tun();
            if (maske->isVisible())
                maske->reject();
        });
        maske->exec();
        EXPECT_TRUE(gelaufen);
    }
    QLineEdit *edit(int pos) const { return maske->edit(pos); }
    // Types into an edit as the keyboard does (replacing its text).
    static void tippen(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    static void waehlen(QComboBox *c, const QString &text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }

    // dbfread's view of one record: the values of the fields named.
    static QStringList dbfread(const QString &tabelle, int satz, const QStringList &felder)
    {
        const char *skript = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', load=True, ignore_missing_memofile=True)
r = t.records[int(sys.argv[2])]
print('|'.join(str(r[f]) for f in sys.argv[3:]))
)";
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(skript), tabelle,
                                                                 QString::number(satz)} + felder);
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('|'));
    }

    std::unique_ptr<TfrmTubestockHersteller> hersteller;
    std::unique_ptr<TfrmKyrillisch> kyrillisch;
    std::unique_ptr<TfrmValdrixDBValdrixMaske> maske;
};
