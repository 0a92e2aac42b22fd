// The packaging menu and the tube box print: carton table, tick, print size, refusals.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "database/TfrmValdrixDBSchachteldruck.h"
#include "database/TfrmVerpackung.h"
#include "database/kartongroessen.h"
#include "tester/etiketten/etikettdatei.h"
#include "platform/gridwidget.h"
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class SchachtelTest : public EtikettTest {
protected:
    void SetUp() override
    {
        EtikettTest::SetUp();
        kartonbildZuruecksetzen();
        Drucker::setzeTestdrucker({{QStringLiteral("Laser"), pdf()}});
        ordner.schreiben(QStringLiteral("ValdrixDBKartonGroesse.csv"),
                         QByteArray(",lfd.Nr.,L\xE4nge,Breite/Tiefe,Bemerkungen\r\nN,1,45,45,quadratisch\r\n"
                                    "N,2,100,30,\"lang, schmal\"\r\n"));
        fenster = std::make_unique<TfrmValdrixDBSchachteldruck>();
    }
    void TearDown() override
    {
        fenster.reset();
        kartonbildZuruecksetzen();
        EtikettTest::TearDown();
    }
    QString pdf() const { return ordner.datei(QStringLiteral("schachtel.pdf")); }
    void klicken(int zeile, int spalte)
    {
        GridWidget *g = fenster->grdGroesseKarton;
        const QRect r = g->visualItemRect(g->item(zeile, spalte));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    std::unique_ptr<TfrmValdrixDBSchachteldruck> fenster;
};

// Ticking a row unticks the others; the table saved holds "J" there and "N" elsewhere and
// reads back as written, header and all eleven rows.
TEST_F(SchachtelTest, TabelleAnkreuzenSpeichernLaden)
{
    fenster->show();
    GridWidget *g = fenster->grdGroesseKarton;
    EXPECT_EQ(g->cell(2, 0), QString::fromUtf8("Länge"));
    EXPECT_EQ(g->cell(4, 2), QStringLiteral("lang, schmal"));
    EXPECT_EQ(g->rowCount(), 11);
    klicken(1, 0);
    klicken(2, 0);
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("N"));
    EXPECT_EQ(g->cell(0, 2), QStringLiteral("J"));
    EXPECT_EQ(g->cell(0, 10), QStringLiteral("N"));
    klicken(1, 3); // not the tick column: nothing changes
    EXPECT_EQ(g->cell(0, 2), QStringLiteral("J"));
    fenster->btnTabelleSpeichern->click();
    const QByteArray gespeichert = ordner.lesen(QStringLiteral("ValdrixDBKartonGroesse.csv"));
    EXPECT_TRUE(gespeichert.startsWith(",lfd.Nr.,L\xE4nge,Breite/Tiefe,Bemerkungen\r\nN,1,45,45,quadratisch\r\n"
                                       "J,2,100,30,\"lang, schmal\"\r\nN,"))
        << gespeichert.toStdString();
    EXPECT_EQ(gespeichert.count("\r\n"), 11);

    MemoryGrid zurueck(kKartonSpalten, kKartonZeilen, 0, 1);
    ASSERT_TRUE(KartonTabelleLaden(KartonTabellenDatei(), zurueck));
    for (int z = 0; z < 11; ++z)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(zurueck.cell(c, z), g->cell(c, z)) << z << "/" << c;
    fenster->close();
}

// Two stations with the box print open on the shared carton table: A changes row 1 and
// saves, B row 2: the table holds both, and B's window shows A's row after its save.
TEST_F(SchachtelTest, ZweiStationenSpeichernIhreZeilen)
{
    TfrmValdrixDBSchachteldruck b;
    fenster->show();
    b.show();
    fenster->grdGroesseKarton->setCell(2, 1, QStringLiteral("50"));
    fenster->btnTabelleSpeichern->click();
    b.grdGroesseKarton->setCell(4, 2, QStringLiteral("sehr lang"));
    b.btnTabelleSpeichern->click();
    MemoryGrid t(kKartonSpalten, kKartonZeilen, 0, 1);
    ASSERT_TRUE(KartonTabelleLaden(KartonTabellenDatei(), t));
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("50"));
    EXPECT_EQ(t.cell(4, 2), QStringLiteral("sehr lang"));
    EXPECT_EQ(t.cell(4, 1), QStringLiteral("quadratisch"));
    EXPECT_EQ(b.grdGroesseKarton->cell(2, 1), QStringLiteral("50"));
    EXPECT_EQ(prompter.meldungen(), QStringList());
    b.close();
    fenster->close();
}

// 100 x 30 mm prints the picture 218 x 165 mm at the 5 mm margins; 45 x 45 gives 98 x 247.
TEST_F(SchachtelTest, DruckgroesseUndPdf)
{
    MemoryGrid g(kKartonSpalten, kKartonZeilen, 0, 1);
    g.setCell(2, 1, QStringLiteral("45"));
    g.setCell(3, 1, QStringLiteral("45"));
    EXPECT_EQ(KartonDruckgroesse(g, 1), QSize(98, 247));
    g.setCell(2, 1, QStringLiteral("abc"));
    EXPECT_EQ(KartonDruckgroesse(g, 1), QSize(0, 247));
    // A damaged table's absurd size is held to the largest label measure, not wrapped.
    g.setCell(2, 1, QStringLiteral("2000000000"));
    g.setCell(3, 1, QStringLiteral("-2000000000"));
    EXPECT_EQ(KartonDruckgroesse(g, 1), QSize(int(kEtikettMassGrenze * 2.18), int(-kEtikettMassGrenze * 5.5)));
    g.setCell(2, 1, QStringLiteral("45"));
    g.setCell(3, 1, QStringLiteral("45"));

    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::black);
    ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("RSkarton.jpg")), "JPG"));
    prompter.texte << ordner.datei(QStringLiteral("RSkarton.jpg"));
    fenster->show();
    fenster->btnBild->click();
    EXPECT_FALSE(kartonbild().bild.isNull());
    klicken(2, 0);
    // The operator's printer set-up chose landscape; it and the margins stay afterwards.
    XPrint1().orientation = Drucker::Ausrichtung::Querformat;
    XPrint1().marginLeft = 0;
    fenster->btnDrucken->click();
    ASSERT_TRUE(QFile::exists(pdf()));
    EXPECT_EQ(XPrint1().orientation, Drucker::Ausrichtung::Querformat);
    EXPECT_EQ(XPrint1().marginLeft, 0);
    const QImage s = seite(pdf());
    ASSERT_FALSE(s.isNull());
    int links = s.width(), rechts = -1, oben = s.height(), unten = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (qGray(s.pixel(x, y)) < 128) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
                oben = std::min(oben, y);
                unten = std::max(unten, y);
            }
    EXPECT_NEAR(links, 50, 1);
    EXPECT_NEAR(oben, 50, 1);
    EXPECT_NEAR(rechts - links + 1, 2180, 1);
    EXPECT_NEAR(unten - oben + 1, 1650, 1);
    fenster->close();
}

// Without a picture: message 457. Without a ticked row: a notice, nothing printed.
TEST_F(SchachtelTest, OhneBildOderHaekchen)
{
    fenster->show();
    fenster->btnDrucken->click();
    EXPECT_EQ(prompter.meldungen().value(0), Meldungstext(457));
    EXPECT_FALSE(QFile::exists(pdf()));

    kartonbild().datei = ordner.datei(QStringLiteral("RSkarton.jpg"));
    fenster->btnDrucken->click();
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_FALSE(fenster->labStatus->text().isEmpty());
    EXPECT_EQ(prompter.meldungen().size(), 1);
    fenster->close();
}

// The packaging menu opens the roll print and the box print modally.
TEST_F(SchachtelTest, VerpackungsmenueOeffnetBeide)
{
    TfrmValdrixDBRollendruck rolle;
    TfrmVerpackung menue;
    QStringList gesehen;
    auto schliessen = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                gesehen << w->objectName();
                w->close();
            }
        });
    };
    schliessen();
    menue.btnRollenDruck->click();
    schliessen();
    menue.btnDruckSchachtel->click();
    EXPECT_EQ(gesehen, (QStringList{"TfrmValdrixDBRollendruck", "TfrmValdrixDBSchachteldruck"}));
}

namespace {
QStringList *gWarnungen = nullptr;
void warnungMerken(QtMsgType art, const QMessageLogContext &, const QString &text)
{
    if (art == QtWarningMsg && gWarnungen)
        gWarnungen->append(text);
}
} // namespace

// 100 x 30 mm is 218 mm wide: on portrait A4 (200 mm between the margins) the printer
// cuts it, and the program's log (its standard error output) says so; landscape holds it
// without a word.
TEST_F(SchachtelTest, AbgeschnittenerDruckStehtImLog)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::black);
    ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("RSkarton.jpg")), "JPG"));
    prompter.texte << ordner.datei(QStringLiteral("RSkarton.jpg"));
    fenster->show();
    fenster->btnBild->click();
    klicken(2, 0);
    QStringList warnungen;
    gWarnungen = &warnungen;
    const QtMessageHandler vorher = qInstallMessageHandler(warnungMerken);
    for (const auto lage : {Drucker::Ausrichtung::Hochformat, Drucker::Ausrichtung::Querformat}) {
        warnungen.clear();
        XPrint1().orientation = lage;
        fenster->btnDrucken->click();
        ASSERT_TRUE(QFile::exists(pdf()));
        if (lage == Drucker::Ausrichtung::Hochformat) {
            ASSERT_EQ(warnungen.size(), 1);
            EXPECT_TRUE(warnungen[0].startsWith(QStringLiteral("Druck abgeschnitten: Bild RSkarton.jpg (218.0 × 165.0 mm")))
                << qPrintable(warnungen[0]);
            EXPECT_TRUE(warnungen[0].contains(QStringLiteral("200.0 × 287.0 mm"))) << qPrintable(warnungen[0]);
        } else {
            EXPECT_TRUE(warnungen.isEmpty()) << qPrintable(warnungen.join(QLatin1Char('\n')));
        }
    }
    qInstallMessageHandler(vorher);
    gWarnungen = nullptr;
    fenster->close();
}
