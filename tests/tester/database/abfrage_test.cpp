// The query form on the shipped tube table: runs, checks, the saved query file and the
// requests a list sends, driven through the form's controls.
#include "umgebung.h"

#include "common/dbase_abfrage.h"
#include "common/fenstermass.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/abfrage.h"
#include "tester/database/roehrendbzustand.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Abfrage : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        dbase().grossKlein = 0;
        ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
        form = std::make_unique<TfrmDbaseAbfrage>();
    }
    void TearDown() override
    {
        form.reset();
        dbase_close();
        Datenbank7Test::TearDown();
    }
    // Shows the form modally as a list does; `tun` runs once it is shown.
    int zeigen(const std::function<void()> &tun = {})
    {
        if (tun)
            beiAktivierung(form.get(), tun);
        return DatenbankAbfrageZeigen();
    }
    void zeile(int r, const QString &feld, const QString &op, const QString &wert)
    {
        form->cboSetzen(3 * r - 2, feld);
        form->cboSetzen(3 * r - 1, op);
        form->cboSetzen(3 * r, wert);
    }
    QStringList treffer() const
    {
        QStringList l;
        for (int i = 0; i < dbase().trefferanzahl; ++i)
            l << form->grdIndex->cell(1, i);
        return l;
    }
    static QString py(const QString &pfad)
    {
        return python(QStringLiteral("import struct,sys\n"
                                     "b=open(sys.argv[1],'rb').read()\n"
                                     "n=len(b)-891\n"
                                     "t=b[880:880+n].decode('latin-1')\n"
                                     "k=struct.unpack_from('<ciI',b,880+n+2)\n"
                                     "print(len(b),n,t,b[880+n:882+n]==b'\\r\\n',k[0].decode(),k[1],k[2],"
                                     "b[20:40].rstrip(b'\\0').decode(),b[500:520].rstrip(b'\\0').decode())\n"),
                      {pfad});
    }
    std::unique_ptr<TfrmDbaseAbfrage> form;
};

} // namespace

TEST_F(Abfrage, FaelleAufDerMustertabelle)
{
    const int alle = int(dbase().inst1.anzahl);
    struct Fall {
        const char *was;
        QList<std::tuple<int, QString, QString, QString>> zeilen;
        int ergebnis;       // AbfrageErgebnis
        int hits;           // -1: all records
        QString meldung;    // a failed check's message
        bool offen = false; // the form stays open
    };
    const Fall faelle[] = {
        {"no active row: every record", {}, 1, -1, {}},
        {"rows 7 and 8 only: no hits", {{7, "NAME", "=", "E*"}, {8, "NAME", "=", "*"}}, -1, 0, {}},
        {"'<' with E* on EF80 is not fulfilled", {{1, "NAME", "=", "EF80"}, {2, "NAME", "<", "E*"}}, -1, 0, {}},
        {"field names in lower case", {{1, "name", "=", "ef80"}}, 1, 1, {}},
        {"pairs joined by 'oder'", {{1, "NAME", "=", "EF80"}, {3, "NAME", "=", "EL84"}}, 1, 2, {}},
        {"an empty N value fails", {{1, "HEIZUNG_VO", "=", ""}}, -1, 0,
         QString::fromUtf8(" = nicht numerisch und paßt nicht zum Feldtyp - Kriterium: 1"), true},
        {"L 'Ja' fails", {{2, "GETESTET", "=", "Ja"}}, -1, 0,
         QString::fromUtf8("Ja - logisches Feld, nur 'ja' oder 'nein' möglich - Kriterium: 2"), true},
        {"an unknown sort field fails", {{9, "XY", "", ""}}, -1, 0,
         QStringLiteral("XY - Feld existiert nicht - bitte berichtigen - Kriterium: 9"), true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        prompter.protokoll.clear();
        dbase().abfrageErgebnis = 99;
        int ergebnis = zeigen([&] {
            form->btnLoeschenClick();
            for (const auto &[r, feld, op, wert] : f.zeilen) {
                if (r == 9) {
                    form->cboSetzen(25, feld);
                    continue;
                }
                zeile(r, feld, op, wert);
            }
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            EXPECT_EQ(form->isVisible(), f.offen);
            if (form->isVisible())
                QTest::mouseClick(form->btnAbbrechen, Qt::LeftButton);
        });
        if (f.offen) {
            EXPECT_EQ(ergebnis, 0); // cancelled after the failed check
            EXPECT_EQ(prompter.meldungen(), QStringList(f.meldung));
        } else {
            EXPECT_EQ(ergebnis, f.ergebnis);
            EXPECT_EQ(dbase().trefferanzahl, f.hits < 0 ? alle : f.hits);
            EXPECT_TRUE(prompter.meldungen().isEmpty());
        }
    }
    // Without a sort field column 1 shows the first field; sort field 1 sorts.
    zeigen([&] {
        form->btnLoeschenClick();
        zeile(1, QStringLiteral("NAME"), QStringLiteral("="), QStringLiteral("ECC8*"));
        form->cboSetzen(25, QStringLiteral("NAME"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(treffer(), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
    EXPECT_EQ(dbase_trefferdatensatz(0), form->grdIndex->cell(0, 0).toInt());
    EXPECT_EQ(dbase().ersterTreffer, 0);
}

// The form's hit list holds the hits' record numbers, not copies of their texts: a hit's
// text is read from its record when asked, so a record changed after the query shows its
// new text, and the record numbers stay in the query's order.
TEST_F(Abfrage, TrefferlisteZeigtDieSaetzeNichtKopien)
{
    zeigen([&] {
        form->btnLoeschenClick();
        zeile(1, QStringLiteral("NAME"), QStringLiteral("="), QStringLiteral("ECC8*"));
        form->cboSetzen(25, QStringLiteral("NAME"));
        form->cboSetzen(26, QStringLiteral("HEIZUNG_VO"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    ASSERT_EQ(treffer(), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
    EXPECT_EQ(form->grdIndex->cell(2, 0), QStringLiteral("12,6"));
    const int satz = dbase_trefferdatensatz(1);
    ASSERT_EQ(dbase_read(quint32(satz)), 1);
    dbase_trText(0, QStringLiteral("ECC82N"));
    ASSERT_EQ(dbase_write(quint32(satz)), 1);
    ASSERT_EQ(dbase_read(0), 1);
    EXPECT_EQ(treffer(), QStringList({"ECC81", "ECC82N", "ECC83", "ECC88"}));
    EXPECT_EQ(dbase_trefferdatensatz(1), satz);
    EXPECT_EQ(dbase().inst1.gelesenerSatz, 0u); // the reads left the current record
}

TEST_F(Abfrage, DatumsfeldNullDatumGiltUndGroesserWaehltGespeicherte)
{
    form.reset();
    dbase_close();
    const QString pfad = ordner.datei(QStringLiteral("daten.dbf"));
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("AM"), 'D', 8, 0}}, 0));
    ASSERT_EQ(dbase_open(pfad), 1);
    for (const auto &[n, d] : {std::pair{"A", "01.02.2020"}, std::pair{"B", ""}, std::pair{"C", "03.04.1999"}}) {
        dbase().inst1.satz.fill(' ');
        dbase_trText(0, QString::fromLatin1(n));
        dbase_trText(1, QString::fromLatin1(d));
        dbase_write(dbase().inst1.anzahl);
    }
    form = std::make_unique<TfrmDbaseAbfrage>();
    zeigen([&] {
        zeile(1, QStringLiteral("AM"), QStringLiteral(">"), QStringLiteral("00.00.0000"));
        form->cboSetzen(25, QStringLiteral("AM"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    EXPECT_EQ(treffer(), QStringList({"03.04.1999", "01.02.2020"}));
    EXPECT_EQ(form->labDateiName->text(), QStringLiteral("daten.dbf"));
}

TEST_F(Abfrage, LetzteAbfrageDateiUndAndereTabelle)
{
    const QString letzte = ordner.datei(QStringLiteral("LetzteAbfrage.dba"));
    zeigen([&] {
        // At the first use without a last query every row is empty, operators included.
        for (int n = 1; n <= 27; ++n)
            EXPECT_TRUE(form->cboText(n).isEmpty()) << n;
        EXPECT_EQ(static_cast<QComboBox *>(form->cbo[1])->count(), dbase().inst1.anzahlFelder + 1);
        EXPECT_EQ(static_cast<QComboBox *>(form->cbo[2])->count(), 4);
        zeile(1, QStringLiteral("NAME"), QStringLiteral("="), QStringLiteral("EF8*"));
        form->cboSetzen(25, QStringLiteral("SIEHEVERGL"));
        form->edtBeschreibung1->setText(QString(100, QLatin1Char('b')));
        form->edtReiter->setText(QStringLiteral("7"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(py(letzte), QStringLiteral("902 11 Valdrix.dbf True i 4 7 NAME SIEHEVERGL"));
    EXPECT_EQ(dbase().beschreibungen[0].size(), 80);

    // Reloaded at the next activation.
    zeigen([&] {
        EXPECT_EQ(form->cboText(3), QStringLiteral("EF8*"));
        EXPECT_EQ(form->cboText(25), QStringLiteral("SIEHEVERGL"));
        EXPECT_EQ(form->edtReiter->text(), QStringLiteral("7"));
        EXPECT_FALSE(form->edtReiter->isVisible()); // the tester program shows no tab number
        form->btnAbbrechenClick();
    });

    // A file of another table ("valdrix.dbf" is another name): the message, nothing changed.
    QByteArray fremd = ordner.lesen(QStringLiteral("LetzteAbfrage.dba"));
    fremd.replace(880, 1, "v");
    fremd.replace(60, 4, QByteArray("XY\0\0", 4));
    fremd.replace(fremd.size() - 4, 4, QByteArray("\x03\x00\x00\x00", 4));
    ordner.schreiben(QStringLiteral("fremd.dba"), fremd);
    dbase().tabNummer = 7;
    prompter.texte = {ordner.datei(QStringLiteral("fremd.dba"))};
    zeigen([&] {
        QTest::mouseClick(form->btnLaden, Qt::LeftButton);
        EXPECT_EQ(form->cboText(3), QStringLiteral("EF8*"));
        form->btnAbbrechenClick();
    });
    EXPECT_EQ(prompter.meldungen(), QStringList(QString::fromUtf8("Abfrage gehört nicht zu Datenbank")));
    EXPECT_EQ(dbase().abfrageTexte[3], QStringLiteral("EF8*"));
    EXPECT_EQ(dbase().tabNummer, 7);
    EXPECT_EQ(AbfrageDateiLaden(ordner.datei(QStringLiteral("fremd.dba"))), AbfrageGeladen::AndereTabelle);
    EXPECT_EQ(dbase().abfrageTexte[3], QStringLiteral("EF8*"));

    // A tab number above 20 loads as 0.
    QByteArray tab = ordner.lesen(QStringLiteral("LetzteAbfrage.dba"));
    tab.replace(tab.size() - 4, 4, QByteArray("\x19\x00\x00\x00", 4));
    ordner.schreiben(QStringLiteral("tab.dba"), tab);
    prompter.texte = {ordner.datei(QStringLiteral("tab.dba"))};
    zeigen([&] {
        form->edtReiter->setText(QStringLiteral("5"));
        QTest::mouseClick(form->btnLaden, Qt::LeftButton);
        EXPECT_EQ(form->edtReiter->text(), QStringLiteral("0"));
        // A cancelled open dialog does nothing; a file that cannot be opened shows the
        // definition held in memory.
        QTest::mouseClick(form->btnLaden, Qt::LeftButton);
        form->cboSetzen(3, QStringLiteral("geaendert"));
        prompter.texte = {ordner.datei(QStringLiteral("fehlt.dba"))};
        QTest::mouseClick(form->btnLaden, Qt::LeftButton);
        EXPECT_EQ(form->cboText(3), QStringLiteral("EF8*"));
        form->btnAbbrechenClick();
    });
}

TEST_F(Abfrage, SpeichernUnterNamenUndLeeren)
{
    zeigen([&] {
        zeile(1, QStringLiteral("NAME"), QStringLiteral("!"), QStringLiteral("EF80"));
        prompter.texte = {ordner.datei(QStringLiteral("meine"))};
        QTest::mouseClick(form->btnSpeichern, Qt::LeftButton);
        // Cancelled: nothing written, no message.
        QTest::mouseClick(form->btnSpeichern, Qt::LeftButton);
        QTest::mouseClick(form->btnLoeschen, Qt::LeftButton);
        for (int n = 1; n <= 27; ++n)
            EXPECT_EQ(form->cboText(n), n <= 24 && n % 3 == 2 ? QStringLiteral("=") : QString()) << n;
        EXPECT_EQ(form->edtReiter->text(), QStringLiteral("0"));
        form->btnAbbrechenClick();
    });
    const QString gespeichert = ordner.datei(QStringLiteral("meine.dba"));
    EXPECT_EQ(prompter.meldungen(), QStringList(gespeichert + QStringLiteral(" - gespeichert")));
    EXPECT_EQ(roehrenDb().abfragePfad, gespeichert);
    EXPECT_EQ(py(gespeichert), QStringLiteral("902 11 Valdrix.dbf True i 4 0 NAME"));
    // A file that cannot be created: no confirmation; the window's box names the file.
    prompter.protokoll.clear();
    prompter.texte = {ordner.datei(QStringLiteral("fehlt/x.dba"))};
    zeigen([&] {
        QTest::mouseClick(form->btnSpeichern, Qt::LeftButton);
        form->btnAbbrechenClick();
    });
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("error: cannot save file '") + ordner.datei(QStringLiteral("fehlt/x.dba"))
                                                + QStringLiteral("', write protected?")));
}

// A cancel that lands while the form is being shown (its activation lets events through)
// closes it there; the list that asked gets its answer instead of waiting on a hidden form.
TEST_F(Abfrage, AbbruchBeimZeigenBeendetDasZeigen)
{
    bool verborgenGewartet = false;
    // Posted as the form shows, so that the activation's pass over the events runs it.
    TestHilfen::EreignisRueckruf zeigenWache(form.get(), [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::Show)
            QMetaObject::invokeMethod(form.get(), [this] { form->reject(); }, Qt::QueuedConnection);
    });
    // Only without the fix: the form is hidden and the list still waits; shown and closed
    // again so that the test ends.
    QTimer retter;
    retter.setSingleShot(true);
    QObject::connect(&retter, &QTimer::timeout, [&] {
        verborgenGewartet = !form->isVisible();
        form->show();
        form->done(QDialog::Rejected);
    });
    retter.start(3000);
    EXPECT_EQ(zeigen(), 0);
    retter.stop();
    EXPECT_FALSE(verborgenGewartet) << "the list waited on the hidden query form";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Abfrage, AnfragenLaufenUndSchliessen)
{
    // One-criterion search: rows 2 to 8 and sort field 2 empty, whatever the form showed.
    RoehrenDbZustand &z = roehrenDb();
    z.abfrageSuchfeld = QStringLiteral("NAME");
    z.abfrageSuchwert = QStringLiteral("ECC8*");
    z.abfrageAnzeigefeld = QStringLiteral("NAME");
    EXPECT_EQ(zeigen(), 1);
    EXPECT_EQ(treffer(), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
    EXPECT_TRUE(z.abfrageSuchfeld.isEmpty());
    EXPECT_TRUE(z.abfrageSuchwert.isEmpty());
    EXPECT_EQ(z.abfrageAnzeigefeld, QStringLiteral("NAME"));
    EXPECT_TRUE(dbase().abfrageTexte[4].isEmpty());

    // A saved query run by itself.
    QFile::copy(ordner.datei(QStringLiteral("LetzteAbfrage.dba")), ordner.datei(QStringLiteral("ecc.dba")));
    z.abfrageLadenDatei = ordner.datei(QStringLiteral("ecc.dba"));
    z.abfrageSuchwert = QStringLiteral("bleibt nicht");
    EXPECT_EQ(zeigen(), 1);
    EXPECT_EQ(dbase().trefferanzahl, 4);
    EXPECT_TRUE(z.abfrageLadenDatei.isEmpty());
    EXPECT_TRUE(z.abfrageSuchwert.isEmpty());

    // Both at once: the file is loaded, row 1 and sort field 1 replaced.
    z.abfrageLadenDatei = ordner.datei(QStringLiteral("ecc.dba"));
    z.abfrageSuchfeld = QStringLiteral("NAME");
    z.abfrageSuchwert = QStringLiteral("EL*");
    EXPECT_EQ(zeigen(), 1);
    EXPECT_EQ(treffer(), QStringList({"EL34", "EL84"}));

    // A failed check in request mode closes with -1.
    z.abfrageSuchfeld = QStringLiteral("GETESTET");
    z.abfrageSuchwert = QStringLiteral("Ja");
    EXPECT_EQ(zeigen(), -1);
    EXPECT_FALSE(form->isVisible());
    // No hits: -1, and still the last query.
    z.abfrageSuchfeld = QStringLiteral("NAME");
    z.abfrageSuchwert = QStringLiteral("QQ*");
    EXPECT_EQ(zeigen(), -1);
    EXPECT_EQ(dbase().abfrageTexte[3], QStringLiteral("QQ*"));
    dbase().abfrageTexte[3].clear();
    ASSERT_EQ(dbase_abfrageladen(QStringLiteral("LetzteAbfrage.dba")), 0);
    EXPECT_EQ(dbase().abfrageTexte[3], QStringLiteral("QQ*"));
}

TEST_F(Abfrage, FortschrittUndDatenbankprogramm)
{
    form->labMeldung->show();
    dbase().fortschritt = 42;
    form->Timer1Timer();
    EXPECT_EQ(form->labMeldung->text(), QString::fromUtf8("  durchsuche Datensätze   42 %  "));
    EXPECT_EQ(form->ProgressBar1->value(), 42);
    dbase().fortschritt = 100;
    form->Timer1Timer();
    EXPECT_EQ(form->labMeldung->text(), QStringLiteral("  durchsuche Datenbank: "));
    AbfrageTexteUebernehmen();
    form->Timer1Timer();
    EXPECT_EQ(form->labMeldung->text(), QStringLiteral("  sortieren  "));

    // The database program shows the tab number and scales the form once.
    roehrenDb().abfrageReiterAnzeigen = true;
    BildschirmHoeheFestlegen(600, 0);
    const int schrift = form->font().pointSize();
    zeigen([&] {
        EXPECT_TRUE(form->edtReiter->isVisible());
        EXPECT_TRUE(form->labReiter->isVisible());
        form->btnAbbrechenClick();
    });
    EXPECT_EQ(form->font().pointSize(), schrift * 590 / 768);
    zeigen([&] { form->close(); });
    EXPECT_EQ(form->font().pointSize(), schrift * 590 / 768);
    EXPECT_EQ(dbase().abfrageErgebnis, 0);
}
