// Roll printing: the strips of a list printing page by page, the page on paper, the
// settings and the refusal without a stock table.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "common/dbase_abfrage.h"
#include "common/tagdatei.h"
#include "platform/gridwidget.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"
#include "tests/support/testhilfen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

RollenDatensatz satz(const QString &name, qint64 menge)
{
    return RollenDatensatz{{name, QStringLiteral("TFK"), QStringLiteral("80%| ")}, menge};
}

QStringList namen(const QVector<RollenStreifen> &seite)
{
    QStringList n;
    for (const RollenStreifen &s : seite)
        n << s.name;
    return n;
}

QList<QStringList> planen(const QVector<RollenDatensatz> &saetze, int n, bool proTyp, qint64 anzahl)
{
    RollenPlaner p(saetze, n, proTyp, anzahl);
    QList<QStringList> seiten;
    QVector<RollenStreifen> seite;
    while (p.naechsteSeite(seite) && seiten.size() < 100)
        seiten << namen(seite);
    return seiten;
}

} // namespace

TEST(RollenPlaner, SeitenUndStreifen)
{
    using L = QList<QStringList>;
    // N = 2, count 1, three records: two pages, the last strip empty.
    EXPECT_EQ(planen({satz("A", 9), satz("B", 9), satz("C", 9)}, 2, false, 1), (L{{"A", "B"}, {"C", ""}}));
    // N = 4, quantity 6: strips 4 + 2.
    EXPECT_EQ(planen({satz("Q", 6)}, 4, true, 1), (L{{"Q", "Q", "Q", "Q"}, {"Q", "Q", "", ""}}));
    // Copies run over onto the next page and the next record follows them.
    EXPECT_EQ(planen({satz("A", 3), satz("B", 2)}, 2, true, 0), (L{{"A", "A"}, {"A", "B"}, {"B", ""}}));
    // A count of 0 or less takes no strip, and the run ends.
    EXPECT_EQ(planen({satz("A", 0)}, 4, true, 1), L{});
    EXPECT_EQ(planen({satz("A", -3), satz("B", 1), satz("C", 0)}, 2, true, 1), (L{{"B", ""}}));
    EXPECT_EQ(planen({satz("A", 5)}, 2, false, 0), L{});
    EXPECT_EQ(planen({satz("A", 5)}, 2, false, -1), L{});
    // An empty hit list prints nothing.
    EXPECT_EQ(planen({}, 2, false, 1), L{});
}

class RollendruckTest : public EtikettTest {
protected:
    void SetUp() override
    {
        EtikettTest::SetUp();
        Drucker::setzeTestdrucker({{QStringLiteral("Laser"), pdf()}});
        QFile::copy(quelle(QStringLiteral("data/programm/tubestock.dbf")), ordner.datei(QStringLiteral("tubestock.dbf")));
        fenster = std::make_unique<TfrmValdrixDBRollendruck>();
    }
    void TearDown() override
    {
        fenster.reset();
        dbase().ergebnisGrid = nullptr;
        dbase_close();
        EtikettTest::TearDown();
    }
    QString pdf() const { return ordner.datei(QStringLiteral("rolle.pdf")); }
    // The stock table in instance 1 with the records written over its first ones, and a
    // hit list of them in this order.
    void bestand(const QList<QPair<QString, int>> &saetze)
    {
        ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("tubestock.dbf"))), 1);
        treffer = std::make_unique<MemoryGrid>(3, std::max(1, int(saetze.size())), 0, 0);
        for (int i = 0; i < saetze.size(); ++i) {
            TubestockDatensatzLeeren();
            TubestockSatz &s = roehrenDb().tubestock.satz;
            s.bezeichnung = saetze.at(i).first;
            s.hersteller = QStringLiteral("TFK");
            s.system[0] = 80 + i;
            s.anzahl = saetze.at(i).second;
            ASSERT_EQ(TubestockDatensatzSchreiben(i), i);
            treffer->setCell(0, i, QString::number(i));
        }
        dbase().ergebnisGrid = treffer.get();
        dbase().trefferanzahl = saetze.size();
    }
    int seiten()
    {
        QProcess p;
        p.start(programm(QStringLiteral("pdfinfo")), {pdf()});
        p.waitForFinished(TestHilfen::kHaengtMs);
        for (const QString &z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (z.startsWith(QLatin1String("Pages:")))
                return z.mid(6).trimmed().toInt();
        return 0;
    }
    QString seitenText(int nummer)
    {
        QProcess p;
        p.start(programm(QStringLiteral("pdftotext")), {"-f", QString::number(nummer), "-l", QString::number(nummer), pdf(), "-"});
        p.waitForFinished(TestHilfen::kHaengtMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    std::unique_ptr<TfrmValdrixDBRollendruck> fenster;
    std::unique_ptr<MemoryGrid> treffer;
};

// N = 2, count 1, three hits: two pages, records 1 and 2, then 3; the printer component's
// orientation and margins afterwards as before.
TEST_F(RollendruckTest, ListeZweiSeiten)
{
    bestand({{"EF80", 1}, {"ECC83", 1}, {"EL84", 1}});
    XPrint1().orientation = Drucker::Ausrichtung::Querformat;
    XPrint1().marginLeft = 33;
    fenster->show();
    fenster->UpDown1->setValue(2);
    fenster->chkBarcode->setChecked(false);
    fenster->rbnEinmal->setChecked(true);
    fenster->edtAnzahl->setText(QStringLiteral("1"));
    QTest::mouseClick(fenster->btnDruckenListe, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf()));
    EXPECT_EQ(seiten(), 2);
    const QString eins = seitenText(1);
    const QString zwei = seitenText(2);
    EXPECT_TRUE(eins.contains(QStringLiteral("EF80#0")));
    EXPECT_TRUE(eins.contains(QStringLiteral("ECC83#1")));
    EXPECT_FALSE(eins.contains(QStringLiteral("EL84#2")));
    EXPECT_TRUE(zwei.contains(QStringLiteral("EL84#2")));
    EXPECT_TRUE(eins.contains(QStringLiteral("TFK")));
    EXPECT_EQ(XPrint1().orientation, Drucker::Ausrichtung::Querformat);
    EXPECT_EQ(XPrint1().marginLeft, 33);
    EXPECT_EQ(fenster->labStatusBar->text(), QString());
    fenster->close();
}

// Quantity per type: 6 gives two pages (4 + 2 strips); quantity 0 ends with nothing printed.
TEST_F(RollendruckTest, MengeProTyp)
{
    bestand({{"EL34", 6}, {"EZ80", 0}});
    fenster->show();
    fenster->UpDown1->setValue(4);
    fenster->chkBarcode->setChecked(false);
    fenster->rbnMehrere->setChecked(true);
    fenster->btnDruckenListeClick();
    EXPECT_EQ(seiten(), 2);
    // The grid shows the last page: two strips of the record, two empty.
    EXPECT_EQ(fenster->grdSpalten->cell(1, 2), QStringLiteral("EL34#0"));
    EXPECT_EQ(fenster->grdSpalten->cell(1, 3), QString());

    QFile::remove(pdf());
    bestand({{"EZ80", 0}});
    fenster->btnDruckenListeClick();
    EXPECT_FALSE(QFile::exists(pdf()));
    fenster->close();
}

// The barcode of a strip carries the designation, "#" and the ID.
TEST_F(RollendruckTest, BarcodeLesbar)
{
    bestand({{"EF80", 1}});
    fenster->show();
    fenster->UpDown1->setValue(2);
    fenster->chkBarcode->setChecked(true);
    fenster->btnDruckenListeClick();
    const QImage b = seite(pdf());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(barcodes(b.copy(0, 0, b.width(), b.height() / 2)).trimmed(), QStringLiteral("EF80#0"));
    fenster->close();
}

// Without the stock table in instance 1 (another table, or none) nothing is printed and
// the status line says why.
TEST_F(RollendruckTest, NurMitBestandstabelle)
{
    QFile::copy(quelle(QStringLiteral("data/programm/ZelSockel.dbf")), ordner.datei(QStringLiteral("ZelSockel.dbf")));
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("ZelSockel.dbf"))), 1);
    MemoryGrid t(3, 1, 0, 0);
    t.setCell(0, 0, QStringLiteral("0"));
    dbase().ergebnisGrid = &t;
    dbase().trefferanzahl = 1;
    fenster->show();
    fenster->btnDruckenListeClick();
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_FALSE(fenster->labStatusBar->text().isEmpty());
    dbase_close();
    fenster->btnDruckenListeClick();
    EXPECT_FALSE(QFile::exists(pdf()));
    dbase().ergebnisGrid = nullptr;
    fenster->close();
}

// Manual printing: one page with the cut lines of all strips; the settings file on close.
TEST_F(RollendruckTest, ManuellUndEinstellungen)
{
    fenster->show();
    fenster->UpDown1->setValue(3);
    fenster->chkBarcode->setChecked(false);
    fenster->grdSpalten->setCell(1, 1, QStringLiteral("6L6GC"));
    fenster->btnDruckenManuellClick();
    EXPECT_EQ(seiten(), 1);
    const QImage b = seite(pdf());
    ASSERT_FALSE(b.isNull());
    // Cut lines at i x h below the 5 mm margin (dash-dot: many pixels of the row are dark),
    // none between them.
    XPrint1().marginTop = XPrint1().marginBottom = XPrint1().marginLeft = XPrint1().marginRight = 50;
    const int h = XPrint1().printableHeight() / 3;
    XPrint1().marginTop = XPrint1().marginBottom = XPrint1().marginLeft = XPrint1().marginRight = 0;
    // A line of one unit may fall on two pixel rows half each: look at the row and its neighbours.
    auto dunkleInZeile = [&](int y) {
        int n = 0;
        for (int x = 100; x < 1900; ++x)
            n += std::min({qGray(b.pixel(x, y - 1)), qGray(b.pixel(x, y)), qGray(b.pixel(x, y + 1))}) < 235;
        return n;
    };
    EXPECT_GT(dunkleInZeile(50 + h), 600);
    EXPECT_GT(dunkleInZeile(50 + 2 * h), 600);
    EXPECT_LT(dunkleInZeile(50 + h + 40), 100);
    EXPECT_TRUE(seitenText(1).contains(QStringLiteral("6L6GC")));
    fenster->edtAnzahl->setText(QStringLiteral("3"));
    fenster->rbnMehrere->setChecked(true);
    fenster->close();
    int barcode = -1, einmal = -1, mehrere = -1;
    QString spalten, anzahl;
    ASSERT_TRUE(TagDateiLesen(RollendruckEinstellungenDatei(), [&](QIODevice &d) {
        barcode = IntLaden(d);
        spalten = TextLaden(d);
        einmal = IntLaden(d);
        mehrere = IntLaden(d);
        anzahl = TextLaden(d);
    }));
    EXPECT_EQ(barcode, 0);
    EXPECT_EQ(spalten, QStringLiteral("3"));
    EXPECT_EQ(einmal, 0);
    EXPECT_EQ(mehrere, 1);
    EXPECT_EQ(anzahl, QStringLiteral("3"));
    // The next activation takes them back.
    fenster.reset();
    fenster = std::make_unique<TfrmValdrixDBRollendruck>();
    fenster->show();
    EXPECT_EQ(fenster->UpDown1->value(), 3);
    EXPECT_EQ(fenster->edtSpalten->text(), QStringLiteral("3"));
    EXPECT_TRUE(fenster->rbnMehrere->isChecked());
    fenster->close();
}

// The printer button keeps the choice for this run and writes it to "printer_database.dat".
TEST_F(RollendruckTest, DruckerknopfSchreibtDatenbankdrucker)
{
    Drucker::setzeTestdrucker({{QStringLiteral("Laser"), pdf()}, {QStringLiteral("Rollen"), ordner.datei("r.pdf")}});
    struct Waehlen : Prompt::SkriptPrompter {
        bool drucker(QPrinter &) override
        {
            XPrint1().setzeDruckerIndex(1);
            return true;
        }
    } waehlen;
    fenster->show();
    Prompt::setzen(&waehlen);
    QTest::mouseClick(fenster->btnDruckereinstellungen, Qt::LeftButton);
    Prompt::setzen(&prompter);
    EXPECT_EQ(fenster->labDrucker->text(), QStringLiteral("Rollen"));
    EXPECT_TRUE(fenster->btnDruckenListe->isEnabled());
    XPrint1().setzeDruckerIndex(0);
    EXPECT_EQ(DruckerauswahlLaden(ordner.datei(QStringLiteral("printer_database.dat"))), 0);
    EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Rollen"));
    XPrint1().setzeDruckerIndex(-1);
    fenster->close();
}
