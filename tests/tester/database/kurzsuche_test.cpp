// The quick search: pattern, scan and cap, sort, the last tubes and the favourites with
// their files, and the window driven by keys and clicks.
#include "umgebung.h"

#include "common/dbase_abfrage.h"
#include "common/sprachfenster.h"
#include "common/tagdatei.h"
#include "platform/gridansicht.h"
#include "platform/gridwidget.h"
#include "tester/database/TfrmDbaseKurzabfrage.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/kurzsuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

QStringList spalte0(const StringGrid &g, int zeilen = -1)
{
    QStringList l;
    for (int r = 0; r < (zeilen < 0 ? g.rowCount() : zeilen); ++r)
        l << g.cell(0, r);
    return l;
}

// A list of 13 rows whose column 0 holds the given names (the others "n<row>").
void listeFuellen(StringGrid &g, const QStringList &namen)
{
    g.setColCount(kKurzabfrageSpalten);
    g.setRowCount(kKurzabfrageListenZeilen);
    for (int r = 0; r < kKurzabfrageListenZeilen; ++r) {
        g.setCell(0, r, r < namen.size() ? namen[r] : QString());
        g.setCell(1, r, QStringLiteral("z%1").arg(r));
        g.setCell(2, r, QString::number(r));
        g.setCell(3, r, r < namen.size() ? namen[r] : QString());
    }
}

QStringList dreizehn(const QString &vorsilbe)
{
    QStringList l;
    for (int i = 0; i < kKurzabfrageListenZeilen; ++i)
        l << vorsilbe + QString::number(i);
    return l;
}

class Kurzsuche : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        KurzabfrageTexte t = AnbindungKurzabfrageTexte();
        *t.suchfeld = QStringLiteral("NAME");
        *t.zusatzfeld = QStringLiteral("SIEHEVERGL");
        *t.suchtext = QStringLiteral("EF80");
        dbase().grossKlein = 0;
        ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    }
    void TearDown() override
    {
        dbase_close();
        Datenbank7Test::TearDown();
    }
    // A table NAME C10 with the names, written record by record as bytes (fast for big ones).
    QString grosseTabelle(const QString &name, int anzahl, const std::function<QString(int)> &namen)
    {
        const QString pfad = ordner.datei(name);
        EXPECT_TRUE(DbaseTabelleAnlegen(pfad, {{QStringLiteral("NAME"), 'C', 10, 0}}, 0));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray kopf = f.read(32);
        QByteArray saetze;
        for (int i = 0; i < anzahl; ++i)
            saetze += ' ' + namen(i).toLatin1().leftJustified(10, ' ', true);
        f.seek(f.size());
        f.write(saetze);
        qToLittleEndian<quint32>(anzahl, kopf.data() + 4);
        f.seek(0);
        f.write(kopf);
        return pfad;
    }
    KurzabfrageTexte texte() { return AnbindungKurzabfrageTexte(); }
    // Shown as a modeless window, with its pending events (layout, exposure) done.
    static void oeffnen(QWidget &f)
    {
        f.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Kurzsuche, MusterDurchlaufUndSortierung)
{
    struct Fall {
        const char *text, *muster;
    } faelle[] = {{"ecc8", "ecc8*"}, {"E*", "E*"}, {"", ""}, {"*", "*"}, {"6SN7/EC", "6SN7/EC*"}};
    for (const Fall &f : faelle)
        EXPECT_EQ(KurzabfrageMuster(QString::fromLatin1(f.text)), QString::fromLatin1(f.muster));
    EXPECT_EQ(KurzabfrageMuster(QString(300, QLatin1Char('x'))).size(), 254);

    const int name = dbase_feldbyname(QStringLiteral("NAME"));
    const int verweis = dbase_feldbyname(QStringLiteral("SIEHEVERGL"));
    MemoryGrid g(4, kKurzabfrageVorbereitet, 0, 0);
    int n = KurzabfrageDurchsuchen(g, name, verweis, QStringLiteral("ecc8*"), 0, {});
    KurzabfrageSortieren(g, n, true);
    EXPECT_EQ(spalte0(g, n), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
    EXPECT_EQ(n, 4);
    // Case counts only when asked to.
    EXPECT_EQ(KurzabfrageDurchsuchen(g, name, verweis, QStringLiteral("ecc8*"), 1, {}), 0);
    // An empty pattern and "*" list every record with a name.
    const int alle = KurzabfrageDurchsuchen(g, name, verweis, QStringLiteral("*"), 0, {});
    EXPECT_EQ(KurzabfrageDurchsuchen(g, name, verweis, QString(), 0, {}), alle);
    EXPECT_EQ(alle, int(dbase().inst1.anzahl));
    // Row: name, second field, record number, sort key.
    n = KurzabfrageDurchsuchen(g, name, verweis, QStringLiteral("12ax7"), 0, {});
    ASSERT_EQ(n, 1);
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("ECC83"));
    dbase_read(g.cell(2, 0).toUInt());
    EXPECT_EQ(dbase_feldtext(name), QStringLiteral("12AX7"));
}

TEST_F(Kurzsuche, SortschluesselOhneSchraegstrich)
{
    MemoryGrid g(4, 3, 0, 0);
    const char *namen[] = {"6SN7/ECC33", "6SN7", "6SN7 GT"};
    for (int r = 0; r < 3; ++r) {
        g.setCell(0, r, QString::fromLatin1(namen[r]));
        g.setCell(3, r, QString::fromLatin1(namen[r]).replace(QLatin1Char('/'), QLatin1Char(' ')));
    }
    KurzabfrageSortieren(g, 3, true);
    // "/" sorts as a blank: "6SN7/ECC33" before "6SN7 GT".
    EXPECT_EQ(spalte0(g), QStringList({"6SN7", "6SN7/ECC33", "6SN7 GT"}));
}

TEST_F(Kurzsuche, ObergrenzeBeendetDenDurchlauf)
{
    dbase_close();
    // 16998 hits, then records that would not match: the scan ends at the cap all the same.
    ASSERT_EQ(dbase_open(grosseTabelle(QStringLiteral("gross.dbf"), 17005,
                                       [](int i) { return i < 16998 ? QStringLiteral("E%1").arg(i) : QStringLiteral("X"); })),
              1);
    MemoryGrid g(4, kKurzabfrageVorbereitet, 0, 0);
    int meldungen = 0;
    EXPECT_EQ(KurzabfrageDurchsuchen(g, 0, -1, QStringLiteral("E*"), 0, [&] { ++meldungen; }), 16998);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(KurzabfrageDurchsuchen(g, 0, -1, QStringLiteral("X*"), 0, [&] { ++meldungen; }), 7);
    EXPECT_EQ(meldungen, 1);

    // The window shows the message and the hits found so far.
    *texte().suchtext = QStringLiteral("E");
    *texte().zusatzfeld = QString();
    TfrmDbaseKurzabfrage f;
    oeffnen(f);
    EXPECT_EQ(f.grdDbaseKurzabfrage->rowCount(), 16998);
    EXPECT_EQ(f.labAnzahlGefundeneDatensaetze->text(), QStringLiteral("16998"));
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Zuviele Datensätze gefunden. Bitte Auswahl einschränken")));
    EXPECT_EQ(f.grdDbaseKurzabfrage->cell(0, 0), QStringLiteral("E0"));
    EXPECT_EQ(f.grdDbaseKurzabfrage->cell(0, 1), QStringLiteral("E1"));
    EXPECT_EQ(f.grdDbaseKurzabfrage->cell(0, 2), QStringLiteral("E10"));
    EXPECT_EQ(f.grdDbaseKurzabfrage->columnWidth(1), 0); // no second field
    f.btnAbbrechenClick();
}

// A hit list of 10,000 rows through the window: the hits in their order and on the screen,
// whole rows chosen by click and keys, the language file's column header kept over a new
// search, and a double click choosing the row that was clicked.
TEST_F(Kurzsuche, GrosseTrefferlisteImFenster)
{
    dbase_close();
    // 12,000 records, every sixth not matching "E*": 10,000 hits, stored in no order.
    ASSERT_EQ(dbase_open(grosseTabelle(QStringLiteral("gross.dbf"), 12000,
                                       [](int i) {
                                           const int n = (i * 7919) % 12000;
                                           return n % 6 ? QStringLiteral("E%1").arg(n, 5, 10, QLatin1Char('0'))
                                                        : QStringLiteral("X%1").arg(n);
                                       })),
              1);
    *texte().suchtext = QStringLiteral("E");
    *texte().zusatzfeld = QString();
    TfrmDbaseKurzabfrage f;
    oeffnen(f);
    GridAnsicht *g = f.grdDbaseKurzabfrage;
    ASSERT_EQ(g->rowCount(), 10000);
    EXPECT_EQ(f.labAnzahlGefundeneDatensaetze->text(), QStringLiteral("10000"));
    EXPECT_EQ(spalte0(*g, 6), QStringList({"E00001", "E00002", "E00003", "E00004", "E00005", "E00007"}));
    EXPECT_EQ(g->cell(0, 9999), QStringLiteral("E11999"));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    // On the screen: the first hit in the top row, row 0 current and selected whole.
    const QModelIndex oben = g->indexAt(QPoint(4, 4));
    EXPECT_EQ(oben.row(), 0);
    EXPECT_EQ(oben.data().toString(), QStringLiteral("E00001"));
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(0, {}));

    // A click selects the whole row; keys move it on.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(3, 0)).center());
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(3, {}));
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->currentRow(), 4);
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->currentRow(), 9999);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(9999, {}));

    // The language file's column header.
    FensterSprachZiel sprache;
    sprache.anwenden(QStringLiteral("frmDbaseKurzabfrage"), QStringLiteral("grdDbaseKurzabfrage"), QStringLiteral("CH"),
                     QString::fromUtf8("Röhre"), true);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Röhre"));

    // A new search: 8 hits, the first current, the header kept.
    f.edtDbaseKurzabfrage->setText(QStringLiteral("E0001"));
    QTest::keyClick(f.edtDbaseKurzabfrage, Qt::Key_Return);
    EXPECT_EQ(spalte0(*g), QStringList({"E00010", "E00011", "E00013", "E00014", "E00015", "E00016", "E00017", "E00019"}));
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Röhre"));
    // The record number of a hit leads to its record.
    dbase_read(g->cell(2, 2).toUInt());
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("E00013"));

    // A double click chooses the row clicked and puts it on top of the last tubes.
    doppelklick(g, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*texte().name, QStringLiteral("E00013"));
    EXPECT_EQ(roehrenDb().kurzabfrageErgebnis, 1);
    EXPECT_EQ(f.grdZuletztGeladeneRoehren->cell(0, 0), QStringLiteral("E00013"));
}

TEST_F(Kurzsuche, LetzteRoehren)
{
    MemoryGrid letzte(4, 13, 0, 0), hits(4, 2, 0, 0);
    hits.setCell(0, 0, QStringLiteral("ECC83"));
    hits.setCell(1, 0, QStringLiteral("x"));
    struct Fall {
        const char *was;
        QStringList vorher;
        int zeile;
        bool aendert;
        QStringList nachher;
    };
    const QStringList l = dreizehn(QStringLiteral("R"));
    QStringList neu = l;
    neu.prepend(QStringLiteral("ECC83"));
    neu.removeLast();
    QStringList mitEcc = l;
    mitEcc[5] = QStringLiteral("ECC83");
    QStringList mitEccNeu = mitEcc;
    mitEccNeu.prepend(QStringLiteral("ECC83"));
    mitEccNeu.removeLast();
    QStringList oben = l;
    oben[0] = QStringLiteral("ECC83");
    const Fall faelle[] = {
        {"rows 0..11 move down, row 12 drops out", l, 0, true, neu},
        {"a name further down comes on top again", mitEcc, 0, true, mitEccNeu},
        {"the name of row 0 changes nothing", oben, 0, false, oben},
        {"an empty name changes nothing", l, 1, false, l},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        listeFuellen(letzte, f.vorher);
        EXPECT_EQ(LetzteRoehrenEintragen(letzte, hits, f.zeile), f.aendert);
        EXPECT_EQ(spalte0(letzte), f.nachher);
        if (f.aendert) {
            EXPECT_EQ(letzte.cell(1, 0), QStringLiteral("x"));
            EXPECT_EQ(letzte.cell(1, 1), QStringLiteral("z0"));
            EXPECT_EQ(letzte.cell(1, 12), QStringLiteral("z11"));
        }
    }
}

TEST_F(Kurzsuche, ListendateienGanzOderGarNicht)
{
    GridWidget g(nullptr, 4, 13, 0, 0);
    listeFuellen(g, dreizehn(QStringLiteral("F")));
    const QString pfad = ordner.datei(QStringLiteral("Favoriten.dat"));
    ASSERT_TRUE(KurzabfrageListeSpeichern(g, pfad));
    const QByteArray b = ordner.lesen(QStringLiteral("Favoriten.dat"));
    EXPECT_EQ(b.left(36), TestHilfen::bytes(QStringLiteral("69 04 00 00 00 00 00 00 00 69 04 00 00 00 04 00 00 00 "
                                                           "69 04 00 00 00 00 00 00 00 69 04 00 00 00 0D 00 00 00")));
    EXPECT_EQ(b.mid(36, 7), QByteArray("S\x02\x00\x00\x00" "F0", 7)); // column 0 first, rows 0..12
    EXPECT_TRUE(GridDateiPruefen(b));

    GridWidget ziel(nullptr, 4, 13, 0, 0);
    listeFuellen(ziel, dreizehn(QStringLiteral("alt")));
    struct Fall {
        const char *was;
        QByteArray inhalt;
        bool laedt;
    };
    QByteArray riesig = b;
    qToLittleEndian<qint32>(1 << 30, riesig.data() + 32);
    QByteArray falscherTyp = b;
    falscherTyp[36] = 'i';
    const Fall faelle[] = {
        {"cut short", b.left(b.size() - 3), false},
        {"absurd row count", riesig, false},
        {"a cell of another type", falscherTyp, false},
        {"header only", b.left(36), false},
        {"whole", b, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        ordner.schreiben(QStringLiteral("t.dat"), f.inhalt);
        EXPECT_EQ(KurzabfrageListeLaden(ziel, ordner.datei(QStringLiteral("t.dat"))), f.laedt);
        EXPECT_EQ(spalte0(ziel), f.laedt ? dreizehn(QStringLiteral("F")) : dreizehn(QStringLiteral("alt")));
    }
    EXPECT_FALSE(KurzabfrageListeLaden(ziel, ordner.datei(QStringLiteral("fehlt.dat"))));

    // A file of 2 x 3 cells fills those and leaves the others; one of 20 rows is cut to 13.
    MemoryGrid klein(2, 3, 0, 0);
    for (int r = 0; r < 3; ++r)
        klein.setCell(0, r, QStringLiteral("k%1").arg(r));
    ASSERT_TRUE(TagDateiSchreiben(ordner.datei(QStringLiteral("k.dat")), [&](QIODevice &d) { GridSpeichern(klein, d, 1); }));
    listeFuellen(ziel, dreizehn(QStringLiteral("alt")));
    ASSERT_TRUE(KurzabfrageListeLaden(ziel, ordner.datei(QStringLiteral("k.dat"))));
    QStringList erwartet = dreizehn(QStringLiteral("alt"));
    erwartet[0] = QStringLiteral("k0");
    erwartet[1] = QStringLiteral("k1");
    erwartet[2] = QStringLiteral("k2");
    EXPECT_EQ(spalte0(ziel), erwartet);
    EXPECT_EQ(ziel.cell(1, 0), QString());
    EXPECT_EQ(ziel.cell(2, 0), QStringLiteral("0"));
    MemoryGrid lang(4, 20, 0, 0);
    ASSERT_TRUE(TagDateiSchreiben(ordner.datei(QStringLiteral("l.dat")), [&](QIODevice &d) { GridSpeichern(lang, d, 1); }));
    ASSERT_TRUE(KurzabfrageListeLaden(ziel, ordner.datei(QStringLiteral("l.dat"))));
    EXPECT_EQ(ziel.rowCount(), 13);
    EXPECT_EQ(ziel.colCount(), 4);
}

TEST_F(Kurzsuche, FensterSuchenUndWaehlen)
{
    TfrmDbaseKurzabfrage f;
    *texte().suchtext = QStringLiteral("ecc8");
    oeffnen(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("suchen"));
    EXPECT_EQ(spalte0(*f.grdDbaseKurzabfrage), QStringList({"ECC81", "ECC82", "ECC83", "ECC88"}));
    EXPECT_EQ(f.labAnzahlGefundeneDatensaetze->text(), QStringLiteral("4"));
    EXPECT_EQ(f.edtDbaseKurzabfrage->text(), QStringLiteral("ecc8*"));
    EXPECT_EQ(f.edtDbaseKurzabfrage->selectedText(), QStringLiteral("ecc8*"));
    EXPECT_EQ(f.grdDbaseKurzabfrage->currentRow(), 0);
    EXPECT_GT(f.grdDbaseKurzabfrage->columnWidth(1), 0);
    EXPECT_FALSE(f.panMeldung->isVisible());

    // Two names that begin with the typed text: the window stays open.
    f.edtDbaseKurzabfrage->setText(QStringLiteral("EF8"));
    QTest::keyClick(f.edtDbaseKurzabfrage, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(spalte0(*f.grdDbaseKurzabfrage), QStringList({"EF80", "EF86"}));
    EXPECT_EQ(*texte().letzterSuchtext, QStringLiteral("EF8"));
    // "alle" lists every record.
    QTest::mouseClick(f.btnAlle, Qt::LeftButton);
    EXPECT_EQ(f.grdDbaseKurzabfrage->rowCount(), int(dbase().inst1.anzahl));
    EXPECT_EQ(*texte().letzterSuchtext, QStringLiteral("*"));

    // The case box is the engine's flag.
    QTest::mouseClick(f.chkGrossKlein, Qt::LeftButton);
    EXPECT_EQ(dbase().grossKlein, 1);
    f.edtDbaseKurzabfrage->setText(QStringLiteral("ef80"));
    QTest::keyClick(f.edtDbaseKurzabfrage, Qt::Key_Return);
    EXPECT_EQ(f.grdDbaseKurzabfrage->rowCount(), 0);
    EXPECT_TRUE(f.isVisible());
    QTest::mouseClick(f.chkGrossKlein, Qt::LeftButton);

    // One hit that is the name typed: chosen at once, as by OK.
    f.edtDbaseKurzabfrage->setText(QStringLiteral("ef80"));
    QTest::keyClick(f.edtDbaseKurzabfrage, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*texte().name, QStringLiteral("EF80"));
    EXPECT_EQ(roehrenDb().kurzabfrageErgebnis, 1);
    EXPECT_EQ(f.grdZuletztGeladeneRoehren->cell(0, 0), QStringLiteral("EF80"));
    EXPECT_TRUE(QFileInfo::exists(ordner.datei(QStringLiteral("LastTubes.dat"))));
    EXPECT_TRUE(QFileInfo::exists(ordner.datei(QStringLiteral("Favoriten.dat"))));
}

// A double click on a hit moves the last tubes down as OK does; Enter leaves them alone.
TEST_F(Kurzsuche, DoppelklickWieOKEnterOhneListe)
{
    {
        GridWidget letzte(nullptr, 4, 13, 0, 0);
        listeFuellen(letzte, dreizehn(QStringLiteral("R")));
        ASSERT_TRUE(KurzabfrageListeSpeichern(letzte, ordner.datei(QStringLiteral("LastTubes.dat"))));
    }
    TfrmDbaseKurzabfrage f;
    const char *wahl[] = {"ECC81", "ECC82", "ECC83"};
    for (const char *w : wahl) {
        *texte().suchtext = QString::fromLatin1(w);
        oeffnen(f);
        ASSERT_EQ(f.grdDbaseKurzabfrage->rowCount(), 1);
        doppelklick(f.grdDbaseKurzabfrage, 0);
        EXPECT_FALSE(f.isVisible()) << w;
    }
    QStringList erwartet = dreizehn(QStringLiteral("R")).mid(0, 10);
    erwartet.prepend(QStringLiteral("ECC81"));
    erwartet.prepend(QStringLiteral("ECC82"));
    erwartet.prepend(QStringLiteral("ECC83"));
    EXPECT_EQ(spalte0(*f.grdZuletztGeladeneRoehren), erwartet); // R10 and nothing stale below
    EXPECT_EQ(f.grdZuletztGeladeneRoehren->cell(1, 12), QStringLiteral("z9"));

    // Enter in the hit grid chooses without touching the list.
    *texte().suchtext = QStringLiteral("EL84");
    oeffnen(f);
    f.grdDbaseKurzabfrage->setFocus();
    QTest::keyClick(f.grdDbaseKurzabfrage, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*texte().name, QStringLiteral("EL84"));
    EXPECT_EQ(spalte0(*f.grdZuletztGeladeneRoehren), erwartet);
    // OK on the tube of row 0 leaves the list as it is.
    *texte().suchtext = QStringLiteral("ECC83");
    oeffnen(f);
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    EXPECT_EQ(spalte0(*f.grdZuletztGeladeneRoehren), erwartet);
}

TEST_F(Kurzsuche, FavoritenUndLetzteRoehrenWaehlen)
{
    TfrmDbaseKurzabfrage f;
    *texte().suchtext = QStringLiteral("EL34");
    oeffnen(f);
    EXPECT_EQ(f.Loeschen->text(), QString::fromUtf8("löschen"));
    EXPECT_EQ(f.Hinzufuegen->text(), QString::fromUtf8("einfügen"));
    EXPECT_EQ(f.grdFavoriten->toolTip(), QStringLiteral("rechte Maustaste = Menü"));
    // Added as favourite, then cancelled: gone at the next activation.
    f.grdFavoriten->setCurrentCell(2, 0);
    f.Hinzufuegen->trigger();
    EXPECT_EQ(f.grdFavoriten->cell(0, 2), QStringLiteral("EL34"));
    QTest::mouseClick(f.btnAbbrechen, Qt::LeftButton);
    EXPECT_TRUE(texte().name->isEmpty());
    EXPECT_EQ(roehrenDb().kurzabfrageErgebnis, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("Favoriten.dat"))));

    // Added and kept by a choice; a double click on it chooses it.
    {
        GridWidget fav(nullptr, 4, 13, 0, 0);
        listeFuellen(fav, {});
        ASSERT_TRUE(KurzabfrageListeSpeichern(fav, ordner.datei(QStringLiteral("Favoriten.dat"))));
    }
    oeffnen(f);
    EXPECT_TRUE(f.grdFavoriten->cell(0, 2).isEmpty());
    f.grdFavoriten->setCurrentCell(2, 0);
    f.Hinzufuegen->trigger();
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    *texte().suchtext = QStringLiteral("EF80");
    oeffnen(f);
    EXPECT_EQ(f.grdFavoriten->cell(0, 2), QStringLiteral("EL34"));
    // An empty row does not close the window.
    f.PageControl1->setCurrentIndex(0);
    doppelklick(f.grdFavoriten, 5);
    EXPECT_TRUE(f.isVisible());
    doppelklick(f.grdFavoriten, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*texte().name, QStringLiteral("EL34"));
    EXPECT_EQ(f.grdZuletztGeladeneRoehren->cell(0, 0), QStringLiteral("EL34")); // from the OK before

    // Deleting a favourite; the last tubes list chooses too.
    oeffnen(f);
    f.grdFavoriten->setCurrentCell(2, 0);
    f.Loeschen->trigger();
    EXPECT_TRUE(f.grdFavoriten->cell(0, 2).isEmpty());
    f.PageControl1->setCurrentIndex(1);
    doppelklick(f.grdZuletztGeladeneRoehren, 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*texte().name, QStringLiteral("EL34"));
}

TEST_F(Kurzsuche, ZeigenModalMitKyrillischUndSchliessfeld)
{
    TfrmKyrillisch kyr;
    TfrmDbaseKurzabfrage f;
    // The Cyrillic table's Latin text becomes the search text.
    beiAktivierung(&f, [&] {
        beiAktivierung(&kyr, [&] {
            QTest::keyClicks(kyr.edtLatein, QStringLiteral("ecc8"));
            QTest::keyClick(kyr.edtLatein, Qt::Key_Return);
        });
        QTest::mouseClick(f.btnKyrillisch, Qt::LeftButton);
        EXPECT_EQ(f.grdDbaseKurzabfrage->rowCount(), 4);
        f.close(); // the close box cancels
    });
    *texte().name = QStringLiteral("alt");
    EXPECT_EQ(KurzabfrageZeigen(), 0);
    EXPECT_TRUE(texte().name->isEmpty());
    beiAktivierung(&f, [&] { QTest::mouseClick(f.btnOK, Qt::LeftButton); });
    EXPECT_EQ(KurzabfrageZeigen(), 1);
    EXPECT_EQ(*texte().name, QStringLiteral("ECC81"));
}

// A damaged list file leaves the list as it was and is replaced whole at the next closing.
TEST_F(Kurzsuche, BeschaedigteListeWirdErsetzt)
{
    ordner.schreiben(QStringLiteral("LastTubes.dat"), TestHilfen::bytes(QStringLiteral("69 04 00 00 00 00 00 00 00 53 FF")));
    TfrmDbaseKurzabfrage f;
    listeFuellen(*f.grdZuletztGeladeneRoehren, dreizehn(QStringLiteral("R")));
    *texte().suchtext = QStringLiteral("EL84");
    oeffnen(f);
    EXPECT_EQ(spalte0(*f.grdZuletztGeladeneRoehren), dreizehn(QStringLiteral("R")));
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    const QByteArray neu = ordner.lesen(QStringLiteral("LastTubes.dat"));
    EXPECT_TRUE(GridDateiPruefen(neu));
    MemoryGrid gelesen(4, 13, 0, 0);
    ASSERT_TRUE(KurzabfrageListeLaden(gelesen, ordner.datei(QStringLiteral("LastTubes.dat"))));
    EXPECT_EQ(gelesen.cell(0, 0), QStringLiteral("EL84"));
    EXPECT_EQ(gelesen.cell(0, 12), QStringLiteral("R11"));
}
