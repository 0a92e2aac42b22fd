// The picture window: the order of the tube picture candidates, the socket pictures as
// JPEG, the placeholder, the folder flags of the start-up, and the window as the tube
// loader of the main window shows it.
#include "umgebung.h"

#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/bildersuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"

#include <QColor>
#include <QImage>
#include <QLabel>

namespace {

class Bilder : public Datenbank7Test {
protected:
    // A picture of one colour, so the picture shown tells which file was taken.
    void bild(const QString &rel, QColor farbe, QSize groesse = QSize(40, 60))
    {
        QImage b(groesse, QImage::Format_RGB32);
        b.fill(farbe);
        QDir().mkpath(QFileInfo(ordner.datei(rel)).absolutePath());
        ASSERT_TRUE(b.save(ordner.datei(rel), "JPG"));
    }
    static QColor gezeigt(const QLabel *l)
    {
        const QImage b = l->pixmap().toImage();
        return b.isNull() ? QColor() : b.pixelColor(b.width() / 2, b.height() / 2);
    }
    static bool gleich(const QColor &a, const QColor &b)
    {
        return a.isValid() && std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
               && std::abs(a.blue() - b.blue()) < 24;
    }
    QString roehrenbild(const QString &name) const
    {
        return QFileInfo(ordner.datei(QStringLiteral("tubepictures/") + name)).absoluteFilePath();
    }
};

} // namespace

TEST_F(Bilder, KandidatenInIhrerReihenfolge)
{
    const QString o = QStringLiteral("/p");
    EXPECT_EQ(RoehrenbildKandidaten(o, QStringLiteral("6SN7/ECC33"), QStringLiteral("6SN7/ECC33")),
              QStringList({"/p/6SN7-ECC33.jpg", "/p/6SN7_ECC33.jpg", "/p/6SN7-ECC33.jpg", "/p/6SN7_ECC33.jpg"}));
    // The name asked for comes before the record loaded through a comparison link.
    EXPECT_EQ(RoehrenbildKandidaten(o, QStringLiteral("12AX7"), QStringLiteral("ECC83")),
              QStringList({"/p/12AX7.jpg", "/p/12AX7.jpg", "/p/ECC83.jpg", "/p/ECC83.jpg"}));
    // A name with a blank: its first word last.
    EXPECT_EQ(RoehrenbildKandidaten(o, QStringLiteral("EL34 Maker/X"), QString()),
              QStringList({"/p/EL34 Maker-X.jpg", "/p/EL34 Maker_X.jpg", "/p/EL34.jpg"}));
    EXPECT_EQ(SockelbildJpgName(QStringLiteral("B9A.bmp")), QStringLiteral("B9A.jpg"));
}

TEST_F(Bilder, RoehrenbildSockelbilderUndPlatzhalter)
{
    bild(QStringLiteral("tubepictures/nopicture.jpg"), Qt::gray);
    bild(QStringLiteral("tubepictures/6SN7_ECC33.jpg"), Qt::red);
    bild(QStringLiteral("tubepictures/EL34.jpg"), Qt::green, QSize(900, 900));
    bild(QStringLiteral("Sockel/B9A.jpg"), Qt::blue);
    bild(QStringLiteral("Fassungen/B9A.jpg"), Qt::yellow, QSize(400, 200));
    ordner.schreiben(QStringLiteral("tubepictures/6SN7-ECC33.jpg"), "kein Bild"); // does not decode
    BilderOrdnerFeststellen(ordner.pfad());
    GeladeneRoehre r{QStringLiteral("6SN7/ECC33"), QStringLiteral("6SN7/ECC33"), QStringLiteral("B9A.bmp")};
    programmAnbindung().geladeneRoehre = [&] { return r; };

    TfrmValdrixBilder f;
    f.SockelbildLadenExecute();
    f.RoehrenbildLadenExecute();
    EXPECT_TRUE(gleich(gezeigt(f.imgRBild), Qt::red)); // "-" does not decode: counts as missing
    EXPECT_EQ(roehrenDb().roehrenbildDatei, roehrenbild(QStringLiteral("6SN7_ECC33.jpg")));
    EXPECT_EQ(f.imgRBild->pixmap().size(), QSize(40, 60)); // smaller pictures are not enlarged
    EXPECT_TRUE(gleich(gezeigt(f.imgSockelFoto), Qt::blue)); // ".bmp" looked up as ".jpg"
    EXPECT_TRUE(gleich(gezeigt(f.imgFassungBild), Qt::yellow));
    EXPECT_LE(f.imgFassungBild->pixmap().width(), f.imgFassungBild->width()); // larger ones shrink
    EXPECT_EQ(f.imgFassungBild->pixmap().width() * 200 / 400, f.imgFassungBild->pixmap().height());

    r = {QStringLiteral("EL34 Maker"), QStringLiteral("EL34 Maker"), QString()};
    f.SockelbildLadenExecute();
    f.RoehrenbildLadenExecute();
    EXPECT_TRUE(gleich(gezeigt(f.imgRBild), Qt::green));
    EXPECT_LE(f.imgRBild->pixmap().width(), f.imgRBild->width());
    EXPECT_TRUE(f.imgSockelFoto->pixmap().isNull());
    EXPECT_TRUE(f.imgFassungBild->pixmap().isNull());

    // No picture of its own: the placeholder, and no picture file for the print.
    r = {QStringLiteral("EF80"), QStringLiteral("EF80"), QStringLiteral("Octal.bmp")};
    f.RoehrenbildLadenExecute();
    EXPECT_TRUE(gleich(gezeigt(f.imgRBild), Qt::gray));
    EXPECT_TRUE(roehrenDb().roehrenbildDatei.isEmpty());
    // Without a placeholder the control stays empty.
    QFile::remove(roehrenbild(QStringLiteral("nopicture.jpg")));
    f.RoehrenbildLadenExecute();
    EXPECT_TRUE(f.imgRBild->pixmap().isNull());
}

// A change of the controls' size shrinks and grows the pictures shown from what was read:
// no file is read again (the files are gone here), and a picture never grows beyond its
// own size.
TEST_F(Bilder, GroessenwechselOhneNeuesLesen)
{
    bild(QStringLiteral("tubepictures/EL34.jpg"), Qt::green, QSize(600, 600));
    bild(QStringLiteral("Sockel/B9A.jpg"), Qt::blue, QSize(40, 40));
    bild(QStringLiteral("Fassungen/B9A.jpg"), Qt::yellow, QSize(400, 200));
    BilderOrdnerFeststellen(ordner.pfad());
    programmAnbindung().geladeneRoehre = [] {
        return GeladeneRoehre{QStringLiteral("EL34"), QStringLiteral("EL34"), QStringLiteral("B9A.bmp")};
    };
    TfrmValdrixBilder f;
    f.SockelbildLadenExecute();
    f.RoehrenbildLadenExecute();
    ASSERT_EQ(f.imgRBild->pixmap().size(), QSize(300, 300));
    for (const char *datei : {"tubepictures/EL34.jpg", "Sockel/B9A.jpg", "Fassungen/B9A.jpg"})
        ASSERT_TRUE(QFile::remove(ordner.datei(QString::fromLatin1(datei))));

    const struct {
        double faktor;
        QSize roehre, sockel, fassung;
    } faelle[] = {{0.5, {150, 150}, {40, 40}, {75, 37}}, {1.0, {300, 300}, {40, 40}, {150, 75}}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.faktor);
        f.bildgroesseSetzen(fall.faktor);
        EXPECT_EQ(f.imgRBild->pixmap().size(), fall.roehre);
        EXPECT_EQ(f.imgSockelFoto->pixmap().size(), fall.sockel);
        EXPECT_EQ(f.imgFassungBild->pixmap().size(), fall.fassung);
        EXPECT_TRUE(gleich(gezeigt(f.imgRBild), Qt::green));
        EXPECT_TRUE(gleich(gezeigt(f.imgFassungBild), Qt::yellow));
    }
    // A new tube reads its files: the pictures gone leave their controls empty.
    f.SockelbildLadenExecute();
    EXPECT_TRUE(f.imgSockelFoto->pixmap().isNull());
    EXPECT_TRUE(f.imgFassungBild->pixmap().isNull());
    f.bildgroesseSetzen(0.5);
    EXPECT_TRUE(f.imgFassungBild->pixmap().isNull());
}

TEST_F(Bilder, OhneOrdnerBeimStartWirdNichtGesucht)
{
    BilderOrdnerFeststellen(ordner.pfad());
    EXPECT_FALSE(roehrenDb().roehrenbilderVorhanden);
    EXPECT_FALSE(roehrenDb().sockelfotosVorhanden);
    EXPECT_FALSE(roehrenDb().fassungsbilderVorhanden);
    // Made after the start: still not searched.
    bild(QStringLiteral("tubepictures/EF80.jpg"), Qt::red);
    bild(QStringLiteral("Sockel/B9A.jpg"), Qt::blue);
    programmAnbindung().geladeneRoehre = [] {
        return GeladeneRoehre{QStringLiteral("EF80"), QStringLiteral("EF80"), QStringLiteral("B9A.bmp")};
    };
    roehrenDb().roehrenbildDatei = QStringLiteral("alt");
    TfrmValdrixBilder f;
    f.SockelbildLadenExecute();
    f.RoehrenbildLadenExecute();
    EXPECT_TRUE(roehrenDb().roehrenbildDatei.isEmpty());
    EXPECT_TRUE(f.imgRBild->pixmap().isNull());
    EXPECT_TRUE(f.imgSockelFoto->pixmap().isNull());
    BilderOrdnerFeststellen(ordner.pfad());
    EXPECT_TRUE(roehrenDb().roehrenbilderVorhanden);
    EXPECT_TRUE(roehrenDb().sockelfotosVorhanden);
    EXPECT_FALSE(roehrenDb().fassungsbilderVorhanden);
}

// The tube loader of the main window shows the window after every tube, the socket
// pictures first; a tube loaded through a comparison link shows the picture of the name
// asked for before that of the record loaded.
TEST_F(Bilder, TubeLoaderZeigtDasFenster)
{
    bild(QStringLiteral("tubepictures/nopicture.jpg"), Qt::gray);
    bild(QStringLiteral("tubepictures/12AX7.jpg"), Qt::red);
    bild(QStringLiteral("tubepictures/ECC83.jpg"), Qt::green);
    bild(QStringLiteral("Fassungen/B9A.jpg"), Qt::yellow);
    haupt().programmordner = ordner.pfad();
    haupt().einmalFlag = 1;
    BilderOrdnerFeststellen(ordner.pfad());
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    ASSERT_TRUE(h);
    h->StarttabellenFuellen();
    auto *f = qobject_cast<TfrmValdrixBilder *>(FensterVon(QStringLiteral("TfrmValdrixBilder")));
    ASSERT_TRUE(f);
    geraet().bilderAnzeigen = 1;

    roehre().nameZuLaden = QStringLiteral("12AX7");
    h->RoehrendatenLadenExecute();
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("ECC83"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(roehrenDb().roehrenbildDatei, roehrenbild(QStringLiteral("12AX7.jpg")));
    EXPECT_TRUE(gleich(gezeigt(f->imgFassungBild), Qt::yellow));
    EXPECT_TRUE(f->imgSockelFoto->pixmap().isNull()); // no "Sockel" folder

    QFile::remove(roehrenbild(QStringLiteral("12AX7.jpg")));
    roehre().nameZuLaden = QStringLiteral("12AX7");
    h->RoehrendatenLadenExecute();
    EXPECT_EQ(roehrenDb().roehrenbildDatei, roehrenbild(QStringLiteral("ECC83.jpg")));
    EXPECT_TRUE(gleich(gezeigt(f->imgRBild), Qt::green));

    // Option off: the window is neither shown nor loaded again.
    f->hide();
    geraet().bilderAnzeigen = 0;
    roehre().nameZuLaden = QStringLiteral("EF80");
    h->RoehrendatenLadenExecute();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(roehrenDb().roehrenbildDatei, roehrenbild(QStringLiteral("ECC83.jpg")));
    FensterAlleFreigeben();
}

// Every socket of the shipped socket table has its drawings, and the placeholder is there.
TEST_F(Bilder, MusterbilderZuJedemSockel)
{
    const QDir muster(quelle(QStringLiteral("data/programm")));
    ASSERT_EQ(dbase_open(muster.filePath(QStringLiteral("ZelSockel.dbf"))), 1);
    int sockel = 0;
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        if (dbase_read(i) != 1)
            continue;
        const QString name = dbase_feldtext(2);
        ++sockel;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(BildLesbar(muster.filePath(QStringLiteral("Sockel_PinNr/") + name)));
        EXPECT_TRUE(BildLesbar(muster.filePath(QStringLiteral("Sockel/") + SockelbildJpgName(name))));
        EXPECT_TRUE(BildLesbar(muster.filePath(QStringLiteral("Fassungen/") + SockelbildJpgName(name))));
    }
    dbase_close();
    EXPECT_GT(sockel, 0);
    EXPECT_TRUE(BildLesbar(muster.filePath(QStringLiteral("tubepictures/nopicture.jpg"))));
}
