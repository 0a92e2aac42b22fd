// The delivery tool: the installer with the zipped program folder and its Setup.opt
// appended, which Info-ZIP reads as it stands.
#include "setuphilfen.h"

#include "common/dbase.h"
#include "platform/ziparchiv.h"
#include "setup/installer/setupopt.h"
#include "tools/lieferung/lieferung.h"
#include "tools/startbench/programmlauf.h"
#include "platform/bereitmeldung.h"

#include <QDirIterator>
#include <QProcessEnvironment>

#include <csignal>

#include <QBuffer>
#include <QImage>

namespace {

class Lieferung : public SetupTest::Grundlage {
protected:
    // A program folder holding one built program (the media module, under the tester
    // program's name: any ELF library will do).
    void programmAnlegen(const QString &ordner)
    {
        ASSERT_TRUE(QDir().mkpath(this->o.datei(ordner)));
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/libValdrixMedien.so"),
                                this->o.datei(ordner + QStringLiteral("/Valdrix"))));
    }
};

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
    // A program folder with one built program, a hidden lock and a file the sample data
    // do not hold; the sample data in a folder of their own.
    programmAnlegen(QStringLiteral("p"));
    this->o.schreiben(QStringLiteral("p/.Valdrix.lock"), "lock");
    this->o.schreiben(QStringLiteral("p/data/Valdrix.dbf"), "eigene");
    this->o.schreiben(QStringLiteral("d/data/Valdrix.dbf"), "tab");
    const QString stub = TestHilfen::programmordner() + QStringLiteral("/Setup");
    QString meldung;
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p"))}, &meldung), 2);
    QStringList schritte;
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p")), this->o.datei(QStringLiteral("Valdrix-Setup")),
                                   QStringLiteral("--setup"), stub, QStringLiteral("--ziel"), QStringLiteral("/srv/valdrix"),
                                   QStringLiteral("--daten"), this->o.datei(QStringLiteral("d"))},
                                  &meldung, [&](const QString &z) { schritte << z; }),
              0)
        << meldung.toStdString();
    // Each step is told as it begins, the packing in tenths up to its end.
    EXPECT_TRUE(schritte.contains(QStringLiteral("stripping Valdrix (1 of 1)"))) << schritte.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(schritte.contains(QStringLiteral("packing: 100 %"))) << schritte.join(QLatin1Char('|')).toStdString();
    const QString setup = this->o.datei(QStringLiteral("Valdrix-Setup"));
    EXPECT_TRUE(QFileInfo(setup).isExecutable());
    // The installer in front is the stripped stub: smaller than the built one, still a program.
    const qint64 anfang = Zip::archivAnfang(setup);
    EXPECT_GT(anfang, 0);
    EXPECT_LT(anfang, QFileInfo(stub).size());
    QFile vorn(setup);
    ASSERT_TRUE(vorn.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vorn.read(4).startsWith("\x7f" "ELF"));

    // Info-ZIP lists and tests it; the option file inside reads back.
    QStringList namen = TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-Z1"), setup}).split(QLatin1Char('\n'));
    namen.sort();
    EXPECT_EQ(namen, QStringList({QStringLiteral("Messdaten/"), QStringLiteral("Setup.opt"), QStringLiteral("Valdrix"),
                                  QStringLiteral("data/"), QStringLiteral("data/Valdrix.dbf")}));
    int code = -1;
    TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-tq"), setup}, &code);
    EXPECT_TRUE(code == 0 || code == 1) << code; // 1: the warning about the program before the archive
    EXPECT_EQ(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-p"), setup, QStringLiteral("data/Valdrix.dbf")}),
              QStringLiteral("tab"));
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
    EXPECT_EQ(LieferungAusfuehren({this->o.datei(QStringLiteral("p")), this->o.datei(QStringLiteral("zwei")), QStringLiteral("--setup"), setup,
                                   QStringLiteral("--daten"), this->o.datei(QStringLiteral("d"))},
                                  &meldung),
              1);
    EXPECT_FALSE(QFileInfo::exists(this->o.datei(QStringLiteral("zwei"))));
    // Without a proposed target the delivery proposes the installing user's own folder.
    EXPECT_EQ(LieferungsOptionen(QStringLiteral("~/valdrix")).zielordner(), QStringLiteral("~/valdrix"));
    EXPECT_EQ(SetupZielordnerZeigen(QStringLiteral("~/valdrix")), QDir::homePath() + QStringLiteral("/valdrix"));
    EXPECT_EQ(SetupZielordnerZeigen(QStringLiteral("/srv/valdrix")), QStringLiteral("/srv/valdrix"));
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

    // The sample stock goes in with its header only.
    programmAnlegen(QStringLiteral("p"));
    const QString p = this->o.datei(QStringLiteral("p"));
    const QString d = this->o.datei(QStringLiteral("d"));
    QDir().mkpath(d);
    ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/tubestock.dbf"), d + QStringLiteral("/tubestock.dbf")));
    this->o.schreiben(QStringLiteral("d/common_data_and_settings/default.pjb"), "job");
    this->o.schreiben(QStringLiteral("d/common_data_and_settings/Protokoll_A4.pfo"), "form");
    this->o.schreiben(QStringLiteral("d/Etikett.lab"), "etikett");
    // A label the operator of the program folder made is not delivered, nor named.
    this->o.schreiben(QStringLiteral("p/Eigenes.lab"), "etikett");
    QString meldung;
    ASSERT_EQ(LieferungAusfuehren({p, this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("--setup"),
                                   TestHilfen::programmordner() + QStringLiteral("/Setup"), QStringLiteral("--daten"), d},
                                  &meldung),
              0)
        << meldung.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("tubestock.dbf")});
    unzip.waitForFinished(TestHilfen::kHaengtMs);
    this->o.schreiben(QStringLiteral("geliefert.dbf"), unzip.readAllStandardOutput());
    const QByteArray vorlage = this->o.lesen(QStringLiteral("d/tubestock.dbf"));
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
    EXPECT_FALSE(schutz.contains(QStringLiteral("Eigenes.lab")));
}


// A delivery made from a program folder the tester program has run in: the run's state
// (user options, language choice, last tube, measurement number, window places, printer
// choice, measured data, logs, a crash's core file) stays behind; the programs go in
// stripped, their debug info in the folder asked for; the sample data go in as the project
// ships them, also where the run wrote over its copy.
TEST_F(Lieferung, AusBenutztemOrdnerNurProgrammeUndBeispieldaten)
{
    SETUP_WERKZEUGE_NOETIG();
    const QString p = this->o.datei(QStringLiteral("p"));
    {
        const QString erfasser = bibliothek().datenerfasser;
        ASSERT_TRUE(QDir().mkpath(p));
        ASSERT_TRUE(Programmlauf::ordnerAnlegen(TestHilfen::programmordner() + QStringLiteral("/Valdrix"), p));
        bibliothek().datenerfasser = erfasser;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(BereitMeldung::variable()), QStringLiteral("600"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess lauf;
        lauf.setProcessEnvironment(env);
        lauf.setWorkingDirectory(p);
        lauf.start(p + QStringLiteral("/Valdrix"), {});
        QByteArray aus;
        while (!aus.contains("bereit") && lauf.waitForReadyRead(TestHilfen::kHaengtMs))
            aus += lauf.readAllStandardOutput();
        ASSERT_TRUE(aus.contains("bereit")) << aus.toStdString() << lauf.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(lauf.processId()), SIGTERM);
        ASSERT_TRUE(lauf.waitForFinished(TestHilfen::kHaengtMs));
    }
    // What an hour of use adds besides.
    this->o.schreiben(QStringLiteral("p/Messdaten/EF80_17.rmd"), "messung");
    this->o.schreiben(QStringLiteral("p/Valdrix.opt"), "vom Lauf geaendert");
    QByteArray kern("\x7f" "ELF\x02\x01\x01", 7);
    kern.append(9, '\0');
    kern.append("\x04\x00\x3e\x00", 4);
    this->o.schreiben(QStringLiteral("p/core"), kern);
    const QStringList laufzustand{QStringLiteral("UpdateOptionen.dat"), QStringLiteral("sprache.spr"),
                                  QStringLiteral("LetzteRoehre.dat"),   QStringLiteral("ID.dat"),
                                  QStringLiteral("Fensterpos.dat"),     QStringLiteral("printer_protocol.dat"),
                                  QStringLiteral("Messdaten/EF80_17.rmd"), QStringLiteral("core")};
    for (const QString &n : laufzustand.mid(0, 5))
        ASSERT_TRUE(QFileInfo::exists(p + QLatin1Char('/') + n)) << n.toStdString() << " was not written by the run";

    const QString debug = this->o.datei(QStringLiteral("debug"));
    QString meldung;
    ASSERT_EQ(LieferungAusfuehren({p, this->o.datei(QStringLiteral("Valdrix-Setup")), QStringLiteral("--debug"), debug,
                                   QStringLiteral("--setup"), TestHilfen::programmordner() + QStringLiteral("/Setup")},
                                  &meldung),
              0)
        << meldung.toStdString();
    const QString setup = this->o.datei(QStringLiteral("Valdrix-Setup"));
    const QStringList namen = TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-Z1"), setup})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // Exactly the built programs, the language files the build makes, the shipped files, the
    // empty measured-data folder and the option file.
    QStringList erwartet{QStringLiteral("Setup.opt"), QStringLiteral("Messdaten/"), QStringLiteral("Valdrix"),
                         QStringLiteral("libValdrixMedien.so"), QStringLiteral("english.lng")};
    ASSERT_TRUE(QFileInfo::exists(p + QStringLiteral("/english.lng"))) << "the build makes english.lng";
    const QDir daten(LieferDatenordner());
    QDirIterator it(daten.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = daten.relativeFilePath(it.next());
        erwartet << rel;
        for (QString ordner = QFileInfo(rel).path(); ordner != QLatin1String("."); ordner = QFileInfo(ordner).path())
            erwartet << ordner + QLatin1Char('/');
    }
    erwartet.removeDuplicates();
    erwartet.sort();
    QStringList geliefert = namen;
    geliefert.sort();
    EXPECT_EQ(geliefert, erwartet);
    for (const QString &n : laufzustand)
        EXPECT_FALSE(namen.contains(n)) << n.toStdString();

    // The shipped settings as the project ships them, not as the run left them.
    QFile quelle(daten.filePath(QStringLiteral("Valdrix.opt")));
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), setup, QStringLiteral("Valdrix.opt")});
    unzip.waitForFinished(TestHilfen::kHaengtMs);
    EXPECT_EQ(unzip.readAllStandardOutput(), quelle.readAll());

    // The program stripped: no symbol table, no debug info; both kept beside.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), setup, QStringLiteral("Valdrix")});
    unzip.waitForFinished(TestHilfen::kHaengtMs);
    this->o.schreiben(QStringLiteral("Valdrix.geliefert"), unzip.readAllStandardOutput());
    const QString abschnitte = TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("readelf"), {QStringLiteral("-S"), this->o.datei(QStringLiteral("Valdrix.geliefert"))});
    EXPECT_TRUE(abschnitte.contains(QLatin1String(".text"))) << abschnitte.toStdString();
    EXPECT_FALSE(abschnitte.contains(QLatin1String(".symtab")));
    EXPECT_FALSE(abschnitte.contains(QLatin1String(".debug_info")));
    EXPECT_TRUE(abschnitte.contains(QLatin1String(".gnu_debuglink")));
    EXPECT_LT(QFileInfo(this->o.datei(QStringLiteral("Valdrix.geliefert"))).size(), QFileInfo(p + QStringLiteral("/Valdrix")).size());
    EXPECT_TRUE(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("readelf"), {QStringLiteral("-S"), debug + QStringLiteral("/Valdrix.debug")})
                    .contains(QLatin1String(".symtab")));
}

} // namespace
