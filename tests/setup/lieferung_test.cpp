// The delivery tool: the installer with the zipped program folder and its Setup.opt
// appended, which Info-ZIP reads as it stands.
#include "setuphilfen.h"

#include "common/dbase.h"
#include "platform/ziparchiv.h"
#include "setup/installer/setupopt.h"
#include "tools/lieferung/lieferung.h"

#include <QBuffer>
#include <QImage>

namespace {

class Lieferung : public SetupTest::Grundlage {};

TEST_F(Lieferung, OptionenSchuetzenDieDatenDesBedieners)
{
    SetupOptionen o = LieferungsOptionen(QStringLiteral("/opt/valdrix"));
    EXPECT_EQ(o.zielordner(), QStringLiteral("/opt/valdrix"));
    EXPECT_EQ(o.startprogramm(), QStringLiteral("Valdrix"));
    EXPECT_EQ(o.zweitesProgramm(), QStringLiteral("ValdrixDatenbank"));
    EXPECT_EQ(o.dateitypErweiterung(), QStringLiteral(".rmd"));
    const QStringList schutz = SetupOptZeilen(o.nichtUeberschreiben());
    for (const char *d : {"tubestock.dbf", "Valdrix.opt", "Verzeichnisse_paths.dat", "sprache.spr", "Kalibrierdaten.dat",
                          "UpdateOptionen.dat", "Zudadidavoriz.dat", "options_evaluate_tube.dat"})
        EXPECT_TRUE(schutz.contains(QLatin1String(d))) << d;
    for (const QString &s : schutz)
        EXPECT_FALSE(s.contains(QLatin1Char('*')) || s.contains(QStringLiteral("COMn"), Qt::CaseInsensitive)) << s.toStdString();
    EXPECT_TRUE(SetupOptZeilen(o.sicherungsliste()).contains(QStringLiteral("Valdrix.dbf")));
}

TEST_F(Lieferung, BautDasSelbstentpackendeSetup)
{
    SETUP_WERKZEUGE_NOETIG();
    this->o.schreiben(QStringLiteral("p/Valdrix"), "prog");
    this->o.schreiben(QStringLiteral("p/data/Valdrix.dbf"), "tab");
    this->o.schreiben(QStringLiteral("p/.Valdrix.lock"), "lock");
    const QString stub = TestHilfen::programmordner() + QStringLiteral("/Setup");
    QString meldung;
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p"))}, &meldung), 2);
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p")), this->o.datei(QStringLiteral("Valdrix-Setup")),
                                   QStringLiteral("--setup"), stub, QStringLiteral("--ziel"), QStringLiteral("/srv/valdrix")},
                                  &meldung),
              0)
        << meldung.toStdString();
    const QString setup = this->o.datei(QStringLiteral("Valdrix-Setup"));
    EXPECT_TRUE(QFileInfo(setup).isExecutable());
    QFile stubDatei(stub);
    ASSERT_TRUE(stubDatei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(this->o.lesen(QStringLiteral("Valdrix-Setup")).startsWith(stubDatei.readAll()));
    EXPECT_EQ(Zip::archivAnfang(setup), QFileInfo(stub).size());

    // Info-ZIP lists and tests it; the option file inside reads back.
    QStringList namen = TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-Z1"), setup}).split(QLatin1Char('\n'));
    namen.sort();
    EXPECT_EQ(namen, QStringList({QStringLiteral("Setup.opt"), QStringLiteral("Valdrix"), QStringLiteral("data/"), QStringLiteral("data/Valdrix.dbf")}));
    int code = -1;
    TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-tq"), setup}, &code);
    EXPECT_TRUE(code == 0 || code == 1) << code; // 1: the warning about the program before the archive
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), setup, QStringLiteral("Setup.opt")});
    p.waitForFinished(TestHilfen::kHaengtMs);
    QByteArray bytes = p.readAllStandardOutput();
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    SetupOptionen gelesen = SetupOptLesen(b);
    EXPECT_EQ(gelesen.zielordner(), QStringLiteral("/srv/valdrix"));
    EXPECT_EQ(gelesen.programmname(), QStringLiteral("Valdrix - professional tube testing system"));

    // An installer that carries an archive already is no stub.
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p")), this->o.datei(QStringLiteral("zwei")), QStringLiteral("--setup"), setup}, &meldung), 1);
    EXPECT_FALSE(QFileInfo::exists(this->o.datei(QStringLiteral("zwei"))));
}

// The program folder as the build lays it out carries the program icons; a delivery made
// from a folder carries its stock table empty and protects the delivered settings files.
TEST_F(Lieferung, IconsLeererBestandUndGeschuetzteEinstellungen)
{
    SETUP_WERKZEUGE_NOETIG();
    for (const char *name : {"ValdrixTV1.ico", "ValdrixDBV1.ico"}) {
        const QImage bild(TestHilfen::programmordner() + QLatin1Char('/') + QLatin1String(name), "ICO");
        ASSERT_FALSE(bild.isNull()) << name;
        EXPECT_EQ(bild.size(), QSize(48, 48)) << name;
        int sichtbar = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                sichtbar += qAlpha(bild.pixel(x, y)) > 0;
        EXPECT_GT(sichtbar, 48 * 48 / 4) << name;
    }

    // The program folder's sample stock goes in with its header only.
    const QString p = this->o.datei(QStringLiteral("p"));
    QDir().mkpath(p);
    ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/tubestock.dbf"), p + QStringLiteral("/tubestock.dbf")));
    this->o.schreiben(QStringLiteral("p/common_data_and_settings/default.pjb"), "job");
    this->o.schreiben(QStringLiteral("p/common_data_and_settings/Protokoll_A4.pfo"), "form");
    this->o.schreiben(QStringLiteral("p/Etikett.lab"), "etikett");
    QString meldung;
    ASSERT_EQ(LieferungAusfuehren({p, this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("--setup"),
                                   TestHilfen::programmordner() + QStringLiteral("/Setup")},
                                  &meldung),
              0)
        << meldung.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("tubestock.dbf")});
    unzip.waitForFinished(TestHilfen::kHaengtMs);
    this->o.schreiben(QStringLiteral("geliefert.dbf"), unzip.readAllStandardOutput());
    const QByteArray vorlage = this->o.lesen(QStringLiteral("p/tubestock.dbf"));
    DbaseInstanz t(2);
    ASSERT_EQ(t.open(this->o.datei(QStringLiteral("geliefert.dbf"))), 1);
    EXPECT_EQ(t.anzahlFelder, 22);
    EXPECT_EQ(t.anzahl, 0u);
    const int kopf = t.kopflaenge;
    t.close();
    const QByteArray geliefert = this->o.lesen(QStringLiteral("geliefert.dbf"));
    EXPECT_EQ(geliefert.size(), kopf);
    EXPECT_EQ(geliefert.left(4), vorlage.left(4));
    EXPECT_EQ(geliefert.mid(8), vorlage.mid(8, kopf - 8));

    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("Setup.opt")});
    unzip.waitForFinished(TestHilfen::kHaengtMs);
    QByteArray bytes = unzip.readAllStandardOutput();
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    const QStringList schutz = SetupOptZeilen(SetupOptLesen(b).nichtUeberschreiben());
    for (const char *d : {"default.pjb", "Protokoll_A4.pfo", "Etikett.lab", "ValdrixDBKartonGroesse.csv", "tubestock.dbf"})
        EXPECT_TRUE(schutz.contains(QLatin1String(d))) << d;
    for (const QString &z : schutz)
        EXPECT_FALSE(z.contains(QLatin1Char('*'))) << z.toStdString();
}

} // namespace
