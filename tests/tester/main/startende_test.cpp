#include "common/programmaufruf.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "tester/curves/roehrenlogik.h"
#include "common/zustand.h"
#include "platform/einzelinstanz.h"
#include "platform/gridwidget.h"
#include "platform/lauftext.h"
#include "platform/prompt.h"
#include "platform/seriellport.h"
#include "platform/uhr.h"
#include "platform/drucker.h"
#include "platform/ton.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/main/TfrmHaupt.h"
#include "common/fensterregister.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "common/drucklayout.h"
#include "platform/gridwidget.h"
#include <QGroupBox>
#include <QPushButton>
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/portsuche.h"
#include "tester/main/startende.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/main/fensterliste.h"
#include "common/verzeichnisse.h"
#include "platform/ganzdatei.h"
#include "tests/fuzz/uebergabe_fuzz_koerper.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/simulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include "common/warten.h"
#include <qpa/qwindowsysteminterface.h>
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

using TestHilfen::hex;


TEST(StartEndeDateien, FensterpositionAufDemDesktop)
{
    const QRect desktop(0, 0, 1280, 1024);
    const QSize fenster(400, 300);
    struct Fall {
        int oben, links;
        QPoint erwartet;
    } faelle[] = {
        {100, 200, {200, 100}},             // inside: unchanged
        {-50, -10, {1, 1}},                 // above and left of the desktop: one pixel inside
        {1000, 1250, {1280 - 400 - 1, 1024 - 300 - 1}}, // too far down and right: far edge inside
        {954, 1210, {1210, 954}},           // exactly at the 70-pixel limit: unchanged
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(FensterpositionBegrenzen({f.oben, f.links}, desktop, fenster), f.erwartet) << f.oben << "/" << f.links;
    // A desktop that does not start at 0 (monitors left of the primary one).
    EXPECT_EQ(FensterpositionBegrenzen({5, -3000}, QRect(-1920, 0, 3200, 1024), fenster), QPoint(-1919, 5));
}

TEST(StartEndeDateien, ByteLayoutUndLetzteRoehre)
{
    TestHilfen::TempOrdner o;
    ASSERT_TRUE(LetzteRoehreSpeichern(o.datei(QStringLiteral("LetzteRoehre.dat")), QStringLiteral("EF80")));
    EXPECT_EQ(hex(o.lesen(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("53 04 00 00 00 45 46 38 30"));
    ASSERT_TRUE(AufloesungSpeichern(o.datei(QStringLiteral("PicBit.dat")), 1023.0));
    EXPECT_EQ(o.lesen(QStringLiteral("PicBit.dat")).size(), 13);
    ASSERT_TRUE(FensterpositionenSpeichern(o.datei(QStringLiteral("Fensterpos.dat")), QVector<FensterPosition>(27)));
    EXPECT_EQ(o.lesen(QStringLiteral("Fensterpos.dat")).size(), 486);
    EXPECT_EQ(FensterpositionsListe().size(), 27);

    struct Fall {
        QByteArray inhalt;
        const char *name;
    } faelle[] = {
        {QByteArray(), "EF80"},                                          // empty file
        {QByteArray("S\x04\x00\x00\x00" "EL84", 9), "EL84"},
        {QByteArray("S\x1a\x00\x00\x00", 5) + QByteArray(26, 'X'), "EF80"}, // 26 characters
        {QByteArray("S\x19\x00\x00\x00", 5) + QByteArray(25, 'X'), "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    };
    for (const Fall &f : faelle) {
        o.schreiben(QStringLiteral("l.dat"), f.inhalt);
        EXPECT_EQ(LetzteRoehreLesen(o.datei(QStringLiteral("l.dat"))), QString::fromLatin1(f.name));
    }
    EXPECT_EQ(LetzteRoehreLesen(o.datei(QStringLiteral("fehlt.dat"))), QStringLiteral("EF80"));
    // The file is found whatever the case of its name.
    o.schreiben(QStringLiteral("ANDERE.DAT"), QByteArray("S\x04\x00\x00\x00" "EL34", 9));
    EXPECT_EQ(LetzteRoehreLesen(o.datei(QStringLiteral("andere.dat"))), QStringLiteral("EL34"));
}

TEST(StartEndeDateien, SpeichernGanzOderGarNicht)
{
    TestHilfen::TempOrdner o;
    ASSERT_TRUE(MessungIdSpeichern(o.datei(QStringLiteral("ID.dat")), 4711));
    const QByteArray vorher = o.lesen(QStringLiteral("ID.dat"));
    // A disk that takes only 8 kB: a file below that is written, one above it (whether it
    // fits the file buffer or not) fails and leaves the old file as it was.
    for (const int texte : {100, 1000, 1444, 5000}) {
        bool ok;
        {
            TestHilfen::DateigroessenGrenze grenze(8192);
            ok = TagDateiSchreiben(o.datei(QStringLiteral("ID.dat")), [&](QIODevice &d) {
                for (int i = 0; i < texte; ++i)
                    TextSpeichern(QStringLiteral("abc"), d); // 8 bytes each
            });
        }
        if (texte * 8 <= 8192) {
            EXPECT_TRUE(ok) << texte;
            EXPECT_EQ(o.lesen(QStringLiteral("ID.dat")).size(), texte * 8) << texte;
            ASSERT_TRUE(MessungIdSpeichern(o.datei(QStringLiteral("ID.dat")), 4711));
        } else {
            EXPECT_FALSE(ok) << texte;
            EXPECT_EQ(o.lesen(QStringLiteral("ID.dat")), vorher) << texte;
        }
    }
    qint32 id = 0;
    EXPECT_TRUE(MessungIdLesen(o.datei(QStringLiteral("ID.dat")), id));
    EXPECT_EQ(id, 4711);
    // A folder that does not exist: reported, nothing written.
    EXPECT_FALSE(MessungIdSpeichern(o.datei(QStringLiteral("fehlt/ID.dat")), 1));
}

TEST(StartEndeDateien, StartargumentUndUebergabe)
{
    EXPECT_EQ(StartargumentBilden({QStringLiteral("/home/a"), QStringLiteral("b/EF80"), QStringLiteral("1.RMD")}),
              QStringLiteral("/home/a b/EF80 1.RMD"));
    struct Fall {
        const char *argument;
        StartDatei art;
    } faelle[] = {
        {"/home/a b/EF80 1.RMD", StartDatei::Messdaten}, {"x/ecc83_Valdrix.CSV", StartDatei::Kurven},
        {"/NOSPLASH", StartDatei::Keine},                  {"", StartDatei::Keine},
        {"daten.rmd.txt", StartDatei::Keine},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(StartDateiArt(QString::fromLatin1(f.argument)), f.art) << f.argument;

    TestHilfen::TempOrdner o;
    const Uebergabe u{QStringLiteral("Valdrix.csv"), QStringLiteral("/x/EF80_Valdrix.csv"), QStringLiteral("EF80"), 1};
    ASSERT_TRUE(UebergabeSchreiben(o.datei(QStringLiteral("uebergabe.dat")), u));
    Uebergabe g;
    ASSERT_TRUE(UebergabeLesen(o.datei(QStringLiteral("uebergabe.dat")), g));
    EXPECT_EQ(g.art, u.art);
    EXPECT_EQ(g.pfad, u.pfad);
    EXPECT_EQ(g.bezeichnung, u.bezeichnung);
    EXPECT_EQ(g.importFlag, 1);
}

TEST(StartEndeDateien, SchreibtestMeldung)
{
    StandardTexteSetzen();
    const QString m = SchreibtestMeldung(QStringLiteral("/opt/v"), -2);
    EXPECT_EQ(m, Meldungstext(867) + QStringLiteral(" '/opt/v' - ") + Meldungstext(827) + QStringLiteral(" - ") + Meldungstext(868));
    EXPECT_EQ(SchreibtestGrund(-1), Meldungstext(826));
    EXPECT_EQ(SchreibtestGrund(-3), Meldungstext(866));
    EXPECT_EQ(SchreibtestGrund(2), Meldungstext(830));
}

namespace {

// "UpdateOptionen.dat" with a data collector's name: no first-start dialogs.
void benutzeroptionenSchreiben(const TestHilfen::TempOrdner &ordner)
{
    TagDateiSchreiben(ordner.datei(QStringLiteral("UpdateOptionen.dat")), [](QIODevice &f) {
        TextSpeichern(QStringLiteral("Meier"), f);
        IntSpeichern(1, f);
        TextSpeichern(QString(), f);
    });
}

// The tester program in a temporary program folder: every window created in order, as
// the program start does, with the current folder and the program-wide state reset.
class Programm : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};
    Prompt::SkriptPrompter prompter;
    std::unique_ptr<Prompt::Installiert> installiert;
    QString vorher = QDir::currentPath();
    int beendet = 0;

    void SetUp() override
    {
        installiert = std::make_unique<Prompt::Installiert>(prompter);
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        haupt().programmordner = ordner.pfad();
        QDir::setCurrent(ordner.pfad());
        // a language is chosen, so the language dialog stays closed
        ordner.schreiben(QStringLiteral("sprache.spr"), QByteArray("S\x0b\x00\x00\x00" "deutsch.lng", 16));
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        QDir::setCurrent(vorher);
        TesterZustandZuruecksetzen();
    }
    TfrmHaupt *erzeugen()
    {
        FensterAlleErzeugen(nullptr);
        TfrmHaupt *h = frmHaupt();
        h->beenden = [this] { ++beendet; };
        return h;
    }
    // Closes every modal dialog that opens and records its class, in order.
    QStringList modaleSchliessen(QTimer &t)
    {
        QStringList *gezeigt = new QStringList;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [gezeigt] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                gezeigt->append(m->objectName());
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        t.start();
        m_gezeigt.reset(gezeigt);
        return {};
    }
    std::unique_ptr<QStringList> m_gezeigt;
};

} // namespace

TEST_F(Programm, ErststartZeigtBenutzerDannPresetsUndGehtInDenTestmodus)
{
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    t.stop();
    ASSERT_GE(m_gezeigt->size(), 2);
    EXPECT_EQ(m_gezeigt->at(0), QStringLiteral("TfrmUpdate"));
    EXPECT_EQ(m_gezeigt->at(1), QStringLiteral("TfrmValdrix_EinstellungenSichern"));
    // no port: test mode with its banner
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(h->VrScrollText1->isVisibleTo(h));
    EXPECT_EQ(h->labTestModus->text(), Meldungstext(30));
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("EF80"));
    EXPECT_EQ(schnittstelle().portSchritt, 1);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(bibliothek().programmordner, ordner.pfad());

    // A second activation does nothing.
    m_gezeigt->clear();
    t.start();
    h->FormActivate();
    t.stop();
    EXPECT_TRUE(m_gezeigt->isEmpty());
}

TEST_F(Programm, MitBenutzeroptionenKeineErststartDialoge)
{
    // "UpdateOptionen.dat" with a data collector's name.
    benutzeroptionenSchreiben(ordner);
    ordner.schreiben(QStringLiteral("ID.dat"), QByteArray("i\x04\x00\x00\x00\x2a\x00\x00\x00", 9));
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    t.stop();
    EXPECT_TRUE(m_gezeigt->isEmpty());
    EXPECT_EQ(haupt().messungId, 42);
    EXPECT_EQ(h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(), QStringLiteral("42"));
}

// Settings files cut short by a crash: each is named as damaged while it is read (the
// values read stay, the rest keep their start values), and a measurement number lost with
// "ID.dat" never goes below the highest one the measured-data folder already holds.
TEST_F(Programm, AbgeschnitteneEinstellungsdateienWerdenGenannt)
{
    benutzeroptionenSchreiben(ordner);
    auto abgeschnitten = [](int ganze) {
        QByteArray b;
        for (int i = 0; i < ganze; ++i)
            b += QByteArray("i\x04\x00\x00\x00\x05\x00\x00\x00", 9);
        return b + QByteArray("i\x04\x00\x00\x00\x05", 6);
    };
    ordner.schreiben(QStringLiteral("ID.dat"), QByteArray("i\x04\x00\x00\x00", 5)); // 5 of its 9 bytes
    ordner.schreiben(QStringLiteral("Fensterpos.dat"), abgeschnitten(27));
    ordner.schreiben(QStringLiteral("AutoStartOptionen.dat"), abgeschnitten(2));
    QDir().mkpath(ordner.datei(QStringLiteral("Messdaten")));
    for (const char *name : {"EL84_#57_%80.rmd", "ECC83_#9.rmd", "EF80_#99.txt"})
        ordner.schreiben(QStringLiteral("Messdaten/") + QLatin1String(name), "x");
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    t.stop();
    QStringList genannt;
    const QRegularExpression datei(QString::fromUtf8("die Datei (.*) ist beschädigt"));
    for (const QString &m : prompter.meldungen())
        if (const auto treffer = datei.match(m); treffer.hasMatch())
            genannt << QFileInfo(treffer.captured(1)).fileName();
    EXPECT_EQ(genannt, QStringList({QStringLiteral("Fensterpos.dat"), QStringLiteral("AutoStartOptionen.dat"), QStringLiteral("ID.dat")}))
        << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(haupt().messungId, 57);
    EXPECT_EQ(h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(), QStringLiteral("57"));
}

// The start loads the print dialog's "default.pjb" from the common data folder, shows its
// name as the job caption and sets the grid print's font factor to 5.
TEST_F(Programm, StartLaedtStandardDruckjob)
{
    benutzeroptionenSchreiben(ordner);
    QDir().mkpath(ordner.datei(QStringLiteral("common_data_and_settings")));
    ASSERT_TRUE(QFile::copy(TestHilfen::quellordner() + QStringLiteral("/data/programm/common_data_and_settings/default.pjb"),
                            ordner.datei(QStringLiteral("common_data_and_settings/default.pjb"))));
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    t.stop();
    TfrmValdrix_Drucken *d = druckdialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->grpPrintjob->title(), QStringLiteral("default.pjb"));
    EXPECT_EQ(d->grdPrintjob->cell(0, 1), QStringLiteral("Protokoll_A4.pfo"));
    EXPECT_EQ(druckZustand().schriftFaktor, 5.0);
    EXPECT_EQ(d->btnDruckformdesigner->text(), Meldungstext(957));
}

TEST_F(Programm, NichtBeschreibbarerOrdnerEndetOhneSpeichern)
{
    // /proc takes no files, not even from root.
    haupt().programmordner = QStringLiteral("/proc");
    Programmaufruf::zuruecksetzen();
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t); // no language chosen there: the language dialog comes first
    h->FormActivate();
    t.stop();
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(haupt().keinSpeichern, 1);
    // It could not run: its exit status says so.
    EXPECT_EQ(Programmaufruf::endstatus(0), 1);
    Programmaufruf::zuruecksetzen();
    // (the language choice cannot be stored there either and says so first)
    ASSERT_FALSE(prompter.meldungen().isEmpty());
    EXPECT_EQ(prompter.meldungen().last(), SchreibtestMeldung(QStringLiteral("/proc"), -2));
    EXPECT_EQ(prompter.meldungen().filter(Meldungstext(867)).size(), 1);
    EXPECT_TRUE(verbindung().empfangsSperreEnde);
    // nothing after the test ran: no port step, no tube loaded
    EXPECT_EQ(schnittstelle().portSchritt, 0);
    EXPECT_TRUE(roehre().nameZuLaden.isEmpty());
}

TEST_F(Programm, HerunterfahrenSchicktLuefterUndAllesAusUndSpeichert)
{
    TesterSimulation::Simulator sim;
    ASSERT_TRUE(sim.starten());
    TfrmHaupt *h = erzeugen();
    haupt().einmalFlag = 1; // the start-up is not under test here
    bibliothek().programmordner = ordner.pfad();
    bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
    ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    SeriellerPort &p = verbindungsPort();
    schnittstelle().portSchritt = 1;
    roehre().nameZuLaden = QStringLiteral("EF80");
    haupt().messungId = 17;

    h->FormClose();
    ASSERT_TRUE(sim.warteAufBefehle(2, TestHilfen::kHaengtMs));
    const auto log = sim.protokoll();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].befehl, 45);
    EXPECT_EQ(log[log.size() - 2].wert, 0);
    EXPECT_EQ(log.back().befehl, 63);
    EXPECT_EQ(log.back().wert, 0);
    EXPECT_TRUE(verbindung().empfangsSperreEnde);
    EXPECT_FALSE(p.aktiv());
    EXPECT_EQ(hex(ordner.lesen(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("53 04 00 00 00 45 46 38 30"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("PicBit.dat")).size(), 13);
    EXPECT_EQ(ordner.lesen(QStringLiteral("Fensterpos.dat")).size(), 486);
    qint32 id = 0;
    EXPECT_TRUE(MessungIdLesen(ordner.datei(QStringLiteral("ID.dat")), id));
    EXPECT_EQ(id, 17);
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(QStringLiteral("close COM port")));
    verbindungZuruecksetzen();
    sim.stoppen();
}

TEST_F(Programm, HerunterfahrenOhneSpeichernUndMitFehlern)
{
    TfrmHaupt *h = erzeugen();
    haupt().einmalFlag = 1;
    verbindungIntern().testmodus = true;
    bibliothek().programmordner = ordner.pfad();
    // no-save flag: nothing is written
    bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
    haupt().keinSpeichern = 1;
    h->FormClose();
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("LetzteRoehre.dat"))));
    // a settings folder that cannot take files: one error line per file
    haupt().keinSpeichern = 0;
    bibliothek().einstellungenOrdner = ordner.datei(QStringLiteral("fehlt/"));
    h->memMeldungen->clear();
    h->FormClose();
    const QString log = h->memMeldungen->toPlainText();
    for (const char *datei : {"LetzteRoehre.dat", "ID.dat", "Fensterpos.dat", "PicBit.dat"})
        EXPECT_TRUE(log.contains(QStringLiteral("error: cannot save file '%1', write protected?").arg(QLatin1String(datei))))
            << datei;
}

// A full disk at shut-down: each file is the old one or the new one whole, and the log
// names the file that could not be saved.
TEST_F(Programm, HerunterfahrenMitVollerPlatte)
{
    TfrmHaupt *h = erzeugen();
    haupt().einmalFlag = 1;
    verbindungIntern().testmodus = true;
    bibliothek().programmordner = ordner.pfad();
    bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
    roehre().nameZuLaden = QStringLiteral("EL84");
    h->FormClose();
    const QByteArray fensterVorher = ordner.lesen(QStringLiteral("Fensterpos.dat"));
    ASSERT_EQ(fensterVorher.size(), 486);
    // The next shut-down finds room for the small files only.
    roehre().nameZuLaden = QStringLiteral("ECC83");
    haupt().messungId = 99;
    // The list of measured tubes is written only when it differs from its file: the
    // operator cleared it.
    auto *liste = qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")));
    ASSERT_NE(liste, nullptr);
    liste->btnTabelleLoeschenClick();
    h->memMeldungen->clear();
    {
        TestHilfen::DateigroessenGrenze grenze(100);
        h->FormClose();
    }
    EXPECT_EQ(hex(ordner.lesen(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("53 05 00 00 00 45 43 43 38 33"));
    qint32 id = 0;
    EXPECT_TRUE(MessungIdLesen(ordner.datei(QStringLiteral("ID.dat")), id));
    EXPECT_EQ(id, 99);
    EXPECT_EQ(ordner.lesen(QStringLiteral("Fensterpos.dat")), fensterVorher);
    EXPECT_EQ(ordner.lesen(QStringLiteral("PicBit.dat")).size(), 13);
    const QString log = h->memMeldungen->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("error: cannot save file 'Fensterpos.dat', write protected?")));
    // The list of measured tubes (its header row alone is over the limit).
    EXPECT_TRUE(log.contains(QStringLiteral("error: cannot save file 'tuberesults.csv', write protected?")));
    // The easy-match table (its empty form alone is over the limit).
    EXPECT_TRUE(log.contains(QStringLiteral("LastVizeRavorTable.ema', write protected?")));
    EXPECT_EQ(log.count(QStringLiteral("error: cannot save file")), 3) << log.toStdString();
}

TEST_F(Programm, TastenUndUebergabe)
{
    StandardTexteSetzen();
    TfrmHaupt *h = erzeugen();
    haupt().einmalFlag = 1;
    bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
    const QString datei = ordner.datei(QStringLiteral("uebergabe.dat"));

    // Esc: only the abort code changes.
    verbindungIntern().abbruchcode = 0;
    QTest::keyClick(h, Qt::Key_Escape);
    EXPECT_EQ(verbindung().abbruchcode, -1);

    // Character 28 steps the number down, but not below 1.
    auto zeichen28 = [h] {
        // Ctrl+\ types the control character 28.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Backslash, Qt::ControlModifier, QString(QChar(28)));
        QApplication::sendEvent(h, &e);
    };
    haupt().messungId = 2;
    zeichen28();
    EXPECT_EQ(haupt().messungId, 1);
    zeichen28();
    EXPECT_EQ(haupt().messungId, 1);
    EXPECT_EQ(h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(), QStringLiteral("1"));

    // F3 while the buttons are locked: text 859, the file stays.
    ASSERT_TRUE(UebergabeSchreiben(datei, {QStringLiteral("rmd"), QStringLiteral("/m/EF80.rmd"), QStringLiteral("EF80"), 0}));
    h->TastenSperrenExecute();
    QTest::keyClick(h, Qt::Key_F3);
    EXPECT_TRUE(h->memMeldungen->toPlainText().endsWith(Meldungstext(859)));
    EXPECT_TRUE(QFile::exists(datei));
    // After the test: taken and deleted.
    h->TastenFreigebenExecute();
    QTest::keyClick(h, Qt::Key_F3);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(haupt().startArgument, QStringLiteral("/m/EF80.rmd"));
    // The measured-data loader took the file (source 1, then back to 0); it is missing here.
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(22) + QStringLiteral(" - /m/EF80.rmd")));
    EXPECT_EQ(roehre().einmalRoehre, QStringLiteral("EF80"));

    // Kind "RMD" (upper case): nothing loaded, the file deleted.
    haupt().startArgument.clear();
    ASSERT_TRUE(UebergabeSchreiben(datei, {QStringLiteral("RMD"), QStringLiteral("/m/x.rmd"), QString(), 0}));
    h->FormKeyDown(Qt::Key_F3);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(haupt().startArgument.isEmpty());
    // No exchange file: nothing happens.
    h->memMeldungen->clear();
    h->FormKeyDown(Qt::Key_F3);
    EXPECT_TRUE(h->memMeldungen->toPlainText().isEmpty());
}

TEST_F(Programm, F1InJedemFenster)
{
    StandardTexteSetzen();
    texte().tippsAdresse = QStringLiteral("notascheme:x"); // nothing is opened in the test
    TfrmHaupt *h = erzeugen();
    haupt().einmalFlag = 1;
    QWidget *anderes = FensterVon(QStringLiteral("frmWarten"));
    ASSERT_NE(anderes, nullptr);
    QTest::keyClick(anderes, Qt::Key_F1);
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(Meldungstext(872)));
}

namespace {

// A program folder laid out from the shipped sample data.
void musterdatenKopieren(const TestHilfen::TempOrdner &ordner)
{
    const QDir quelle(TestHilfen::quellordner() + QStringLiteral("/data/programm"));
    for (const QString &datei : quelle.entryList(QDir::Files))
        QFile::copy(quelle.filePath(datei), ordner.datei(datei));
}

} // namespace

TEST_F(Programm, FrischerOrdnerAusDenMusterdatenLaedtEF80ImTestmodus)
{
    musterdatenKopieren(ordner);
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    t.stop();
    ASSERT_GE(m_gezeigt->size(), 2);
    EXPECT_EQ(m_gezeigt->at(0), QStringLiteral("TfrmUpdate"));
    EXPECT_EQ(m_gezeigt->at(1), QStringLiteral("TfrmValdrix_EinstellungenSichern"));
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("EF80"));
    EXPECT_EQ(roehre().ladeStatus, 0);
    EXPECT_EQ(h->labRName->text(), QStringLiteral("EF80"));
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 1), QStringLiteral("Pentode"));
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(h->VrScrollText1->isVisibleTo(h));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('|')).toStdString();
}

// The easy-match table of one run is there again at the next start; a local data folder
// that takes no file gets the log line with the table's name.
TEST_F(Programm, EasyMatchTabelleUeberstehtDenNeustart)
{
    musterdatenKopieren(ordner);
    TfrmHaupt *h = erzeugen();
    QTimer t;
    modaleSchliessen(t);
    h->FormActivate();
    TfrmKennlinienAuswerten *a = Auswertefenster();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->grdTabelleKennlinien->rowCount(), 3);
    EXPECT_EQ(QFileInfo(a->easyMatchDatei).absoluteFilePath(), QFileInfo(ordner.datei(QStringLiteral("LastVizeRavorTable.ema"))).absoluteFilePath());
    Kurvensatz &k = kurvensatz();
    for (const char *id : {"7", "8"}) {
        for (int i = 0; i <= 40; ++i) {
            k.uWert(Kurven::kG1, 1, 1, i) = -10.0 + 0.25 * i;
            k.iaWert(Kurven::kG1, 1, 1, i) = 0.1 * i + QByteArray(id).toInt();
        }
        h->edtID->setText(QString::fromLatin1(id));
        a->btnMessdatenNachTabelleClick();
    }
    ASSERT_EQ(a->grdTabelleKennlinien->rowCount(), 5);
    QStringList vorher;
    for (int z = 1; z < 5; ++z)
        for (int c = 0; c < 131; ++c)
            vorher << a->grdTabelleKennlinien->cell(c, z);
    const QString referenz = a->grdMessdaten->cell(1, 2);
    h->FormClose();
    t.stop();
    ASSERT_TRUE(QFileInfo::exists(ordner.datei(QStringLiteral("LastVizeRavorTable.ema"))));

    // The next run.
    const auto neustart = [&] {
        FensterAlleFreigeben();
        TesterZustandZuruecksetzen();
        haupt().programmordner = ordner.pfad();
        h = erzeugen();
        t.start();
        h->FormActivate();
        t.stop();
        a = Auswertefenster();
    };
    neustart();
    ASSERT_EQ(a->grdTabelleKennlinien->rowCount(), 5);
    QStringList nachher;
    for (int z = 1; z < 5; ++z)
        for (int c = 0; c < 131; ++c)
            nachher << a->grdTabelleKennlinien->cell(c, z);
    EXPECT_EQ(nachher, vorher);
    EXPECT_EQ(a->grdMessdaten->cell(1, 2), referenz);
    EXPECT_FALSE(a->rbnMatchKennlinien->isEnabled());

    // A read-only local data folder: the line names the table, the old file stays.
    const QByteArray alt = ordner.lesen(QStringLiteral("LastVizeRavorTable.ema"));
    a->btnLoeschenTabelleKennlinienClick();
    h->memMeldungen->clear();
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        h->FormClose();
    }
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(
        QStringLiteral("error: cannot save file '") + a->easyMatchDatei + QStringLiteral("', write protected?")))
        << qPrintable(h->memMeldungen->toPlainText());
    EXPECT_EQ(ordner.lesen(QStringLiteral("LastVizeRavorTable.ema")), alt);

    // A damaged table at the start: both grids empty and the log names the file.
    ordner.schreiben(QStringLiteral("LastVizeRavorTable.ema"), alt.left(alt.size() / 2));
    neustart();
    EXPECT_EQ(a->grdTabelleKennlinien->rowCount(), 3);
    EXPECT_EQ(a->grdMessdaten->cell(1, 2), QString());
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(QStringLiteral("LastVizeRavorTable.ema")));
}

TEST_F(Programm, StartMitDemSimulatorAmPort)
{
    musterdatenKopieren(ordner);
    TesterSimulation::Simulator sim;
    ASSERT_TRUE(sim.starten());
    ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=") + sim.geraetepfad().c_str() + "\n");
    // The port found last time is tried first.
    ordner.schreiben(QStringLiteral("RS232Port.dat"), TestHilfen::bytes(QStringLiteral("69 04 00 00 00 07 00 00 00 69 04 00 00 00 00 4B 00 00")));
    // User options exist: no first-start dialogs.
    benutzeroptionenSchreiben(ordner);
    Uhr::setzeFaktor(2.0); // the search listens in real time

    TfrmHaupt *h = erzeugen();
    h->FormActivate();
    EXPECT_FALSE(verbindung().testmodus);
    EXPECT_EQ(schnittstelle().portNummer, 7);
    ASSERT_TRUE(sim.warteAufBefehle(1, TestHilfen::kHaengtMs));
    // The all-off command went out once, after the settings were read.
    int allesAus = 0;
    for (const auto &b : sim.protokoll())
        if (b.befehl == 63 && b.wert == 0)
            ++allesAus;
    EXPECT_EQ(allesAus, 1);
    EXPECT_EQ(h->labRName->text(), QStringLiteral("EF80"));
    verbindungZuruecksetzen();
    sim.stoppen();
}

TEST_F(Programm, KurvenUebergabeUeberDenSocketDesHauptfensters)
{
    // The program as it runs in test mode, with the sample tables; the stabiliser window
    // opens itself for a stabiliser tube.
    musterdatenKopieren(ordner);
    benutzeroptionenSchreiben(ordner);
    TfrmHaupt *h = erzeugen();
    h->FormActivate();
    ASSERT_EQ(haupt().startSchritt, 47);
    geraet().spezialStabi = 1;
    h->chkSoftstart->setChecked(false);
    h->memMeldungen->clear();
    const QString datei = ordner.datei(QStringLiteral("uebergabe.dat"));
    // The stabiliser window is modal: the operator closes it.
    bool stabiGezeigt = false;
    QTimer schliessen;
    schliessen.setInterval(1);
    QObject::connect(&schliessen, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget(); m && m->objectName() == QLatin1String("TfrmValdrixStabi")) {
            stabiGezeigt = true;
            m->close();
        }
    });
    schliessen.start();
    ASSERT_TRUE(UebergabeSchreiben(datei, {QStringLiteral("Valdrix.csv"), QStringLiteral("/k/0A2_Valdrix.csv"),
                                           QStringLiteral("0A2"), 0}));
    // The database program's side: F3 over the local server the main window opened.
    ASSERT_TRUE(EinzelInstanz::senden(AnwendungstitelStart(), ordner.pfad(), QByteArrayLiteral("F3")));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return !QFile::exists(datei); }));
    // The load button's action ran: the tube, the soft start ticked, its special window.
    EXPECT_EQ(h->labRName->text(), QStringLiteral("0A2"));
    EXPECT_TRUE(h->chkSoftstart->isChecked());
    EXPECT_TRUE(stabiGezeigt);
    schliessen.stop();
    EXPECT_TRUE(roehre().einmalRoehre.isEmpty());
    EXPECT_EQ(haupt().startArgument, QStringLiteral("/k/0A2_Valdrix.csv"));

    // A measured-data hand-over over the same connection.
    ASSERT_TRUE(UebergabeSchreiben(datei, {QStringLiteral("rmd"), QStringLiteral("/m/EL84.rmd"), QStringLiteral("EL84"), 0}));
    ASSERT_TRUE(EinzelInstanz::senden(AnwendungstitelStart(), ordner.pfad(), QByteArrayLiteral("F3")));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return !QFile::exists(datei); }));
    EXPECT_EQ(haupt().startArgument, QStringLiteral("/m/EL84.rmd"));
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(22) + QStringLiteral(" - /m/EL84.rmd")));
}

TEST_F(Programm, OrdnerUndOrdnerFlagsDesStarts)
{
    benutzeroptionenSchreiben(ordner);
    QDir(ordner.pfad()).mkdir(QStringLiteral("tubepictures"));
    QDir(ordner.pfad()).mkdir(QStringLiteral("FASSUNGEN")); // found whatever its case
    // The folder settings file moves the common data folder.
    ASSERT_EQ(QDir(ordner.pfad()).mkdir(QStringLiteral("gemeinsam")), true);
    bibliothek().programmordner = ordner.pfad();
    ASSERT_EQ(VerzeichnissePfadeSpeichern({QString(), QString(), QString(), QString(), QStringLiteral(".\\gemeinsam\\")}), 1);
    TfrmHaupt *h = erzeugen();
    h->FormActivate();
    const HauptZustand &z = haupt();
    EXPECT_EQ(z.sockelPinOrdner, ordner.pfad() + QStringLiteral("/Sockel_PinNr/"));
    EXPECT_EQ(z.datenbankOrdner, ordner.pfad());
    EXPECT_EQ(z.globaleDatenKopie, ordner.pfad() + QStringLiteral("/gemeinsam/"));
    EXPECT_EQ(z.globaleDatenKopie, bibliothek().globaleDatenOrdner);
    EXPECT_TRUE(z.bilderOrdnerDa);
    EXPECT_TRUE(z.fassungenOrdnerDa);
    EXPECT_FALSE(z.sockelOrdnerDa);
}

// Saves cut off by a kill left their temporary files in the program folder and in the
// settings folder: the start removes those whose target is there, and nothing else.
TEST_F(Programm, StartEntferntResteAbgebrochenerSpeicherungen)
{
    benutzeroptionenSchreiben(ordner);
    QDir(ordner.pfad()).mkdir(QStringLiteral("gemeinsam"));
    bibliothek().programmordner = ordner.pfad();
    ASSERT_EQ(VerzeichnissePfadeSpeichern({QString(), QString(), QString(), QString(), QStringLiteral(".\\gemeinsam\\")}), 1);
    const QString teil = QLatin1String(GanzeDatei::kZwischenTeil);
    const QStringList reste = {QStringLiteral("LetzteRoehre.dat") + teil + QStringLiteral("0a1b2c3d"),
                               QStringLiteral("tuberesults.csv") + teil + QStringLiteral("q9w8e7r6"),
                               QStringLiteral("gemeinsam/LastVizeRavorTable.ema") + teil + QStringLiteral("zz00zz00")};
    const QStringList bleiben = {QStringLiteral("Fensterpos.dat") + teil + QStringLiteral("0a1b2c3d"), // no target
                                 QStringLiteral("tuberesults.csv.XYZ123")};
    ordner.schreiben(QStringLiteral("LetzteRoehre.dat"), QByteArray("S\x04\x00\x00\x00EF80", 9));
    ordner.schreiben(QStringLiteral("tuberesults.csv"), "alt");
    ordner.schreiben(QStringLiteral("gemeinsam/LastVizeRavorTable.ema"), "alt");
    for (const QString &n : reste + bleiben)
        ordner.schreiben(n, "halb");
    TfrmHaupt *h = erzeugen();
    h->FormActivate();
    for (const QString &n : reste)
        EXPECT_FALSE(QFile::exists(ordner.datei(n))) << qPrintable(n);
    for (const QString &n : bleiben)
        EXPECT_TRUE(QFile::exists(ordner.datei(n))) << qPrintable(n);
    EXPECT_EQ(ordner.lesen(QStringLiteral("tuberesults.csv")), QByteArray("alt"));
}

namespace {

// The program started against the simulated tester on port 7 as the program start does:
// every window created, the main window shown, the start-up run at its activation.
class ProgrammAmTester : public Programm {
protected:
    TesterSimulation::Simulator sim{TesterSimulation::Optionen{.firmware = 85}};

    void SetUp() override
    {
        Programm::SetUp();
        musterdatenKopieren(ordner);
        benutzeroptionenSchreiben(ordner);
        // What the last run left: tube EL84, measurement 42.
        ASSERT_TRUE(LetzteRoehreSpeichern(ordner.datei(QStringLiteral("LetzteRoehre.dat")), QStringLiteral("EL84")));
        ASSERT_TRUE(MessungIdSpeichern(ordner.datei(QStringLiteral("ID.dat")), 42));
        ASSERT_TRUE(sim.starten());
        ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=") + sim.geraetepfad().c_str() + "\n");
        ordner.schreiben(QStringLiteral("RS232Port.dat"),
                         TestHilfen::bytes(QStringLiteral("69 04 00 00 00 07 00 00 00 69 04 00 00 00 00 4B 00 00")));
        Uhr::setzeFaktor(2.0); // the search listens in real time
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        sim.stoppen();
        Programm::TearDown();
    }
    // The window system's close request, as the title bar's close box sends it; it is
    // delivered from the event loop.
    static void schliessAnfrage(TfrmHaupt *h) { QWindowSystemInterface::handleCloseEvent(h->windowHandle()); }
    // A modal dialog open at a close request stays until the request was handled (or
    // clearly dropped), then the operator closes it.
    bool dialogSchliessen(QDialog *d, int &ticksSeitAnfrage)
    {
        if (beendet == 0 && ++ticksSeitAnfrage < 500)
            return false;
        d->reject();
        return true;
    }
    bool gestartet() const { return haupt().startSchritt == 47; }
};

// The last n commands the tester got.
std::vector<TesterSimulation::Befehl> zuletzt(const std::vector<TesterSimulation::Befehl> &log, std::size_t n)
{
    return {log.end() - static_cast<long>(std::min(n, log.size())), log.end()};
}

const std::vector<TesterSimulation::Befehl> kLuefterUndAllesAus{{45, 0, 0}, {63, 0, 0}};

} // namespace

TEST_F(ProgrammAmTester, TemperaturUeberwachungLaeuftNachDemStart)
{
    sim.temperaturSetzen(95.0); // above the abort limit of 90 °C
    TfrmHaupt *h = erzeugen();
    h->FormActivate();
    ASSERT_TRUE(gestartet());
    EXPECT_FALSE(verbindung().testmodus);
    // Bounded by the live-value timer's own ticks, not by the wall clock: a loaded machine
    // only makes the ticks come later.
    long takte = 0;
    QObject::connect(h->Timer1, &QTimer::timeout, h, [&] { ++takte; });
    const auto innerhalbTakte = [&](long anzahl, const std::function<bool()> &erreicht) {
        const long bis = takte + anzahl;
        while (!erreicht()) {
            if (takte >= bis || !h->Timer1->isActive())
                return erreicht();
            WartenMs(10);
        }
        return true;
    };
    // The live-value timer sees the heat sink: the fan goes on, the running test must stop.
    ASSERT_TRUE(innerhalbTakte(500, [&] {
        const auto log = sim.protokoll();
        return std::find(log.begin(), log.end(), TesterSimulation::Befehl{45, 1, 0}) != log.end();
    })) << takte;
    // The start-up's tube load writes the chart titles, which set the abort code back to 0;
    // the supervision reports the hot heat sink again on its next tick.
    EXPECT_TRUE(innerhalbTakte(500, [&] { return verbindung().abbruchcode == Abbruch::kTemperatur; })) << takte;
    h->TimerAusschalten();
}

TEST_F(ProgrammAmTester, TitelleisteSchliesstInJedemZustand)
{
    struct Fall {
        const char *name;
        int firmware;   // 95: the default card settings give the firmware warning
        bool tester;    // false: no port, test mode
    };
    const Fall faelle[] = {{"Testmodus", 85, false}, {"Tester", 85, true}, {"Firmwarewarnung offen", 95, true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        TesterZustandZuruecksetzen();
        haupt().programmordner = ordner.pfad();
        ASSERT_TRUE(LetzteRoehreSpeichern(ordner.datei(QStringLiteral("LetzteRoehre.dat")), QStringLiteral("EL84")));
        ASSERT_TRUE(MessungIdSpeichern(ordner.datei(QStringLiteral("ID.dat")), 42));
        sim.firmwareSetzen(f.firmware);
        if (!f.tester)
            ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=/nicht/da\n"));
        sim.protokollLeeren();
        // The warning is a real message box: the close comes while it shows.
        Prompt::setzen(nullptr);
        TfrmHaupt *h = erzeugen();
        int geschlossen = 0, ticks = 0;
        bool warnungGesehen = false;
        QTimer beobachter;
        beobachter.setInterval(1);
        QObject::connect(&beobachter, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            const bool bereit = box || (gestartet() && h->isVisible());
            if (!bereit)
                return;
            if (geschlossen == 0) {
                warnungGesehen = box != nullptr;
                ++geschlossen;
                schliessAnfrage(h);
                return;
            }
            if (box)
                dialogSchliessen(box, ticks);
        });
        beobachter.start();
        h->show();
        ASSERT_TRUE(TestHilfen::warteBis([&] { return beendet > 0 && !QApplication::activeModalWidget(); }));
        beobachter.stop();
        Prompt::setzen(&prompter);
        EXPECT_EQ(warnungGesehen, f.firmware == 95);
        EXPECT_EQ(beendet, 1);
        EXPECT_FALSE(h->isVisible());
        if (f.tester)
            EXPECT_EQ(zuletzt(sim.protokoll(), 2), kLuefterUndAllesAus);
        else
            EXPECT_TRUE(sim.protokoll().empty());
        // The files hold what the start-up read.
        EXPECT_EQ(LetzteRoehreLesen(ordner.datei(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("EL84"));
        qint32 id = 0;
        EXPECT_TRUE(MessungIdLesen(ordner.datei(QStringLiteral("ID.dat")), id));
        EXPECT_EQ(id, 42);
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        beendet = 0;
        ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=") + sim.geraetepfad().c_str() + "\n");
    }
}

TEST_F(ProgrammAmTester, SchliessenWaehrendDesStartsEndetIhnAnSeinemNaechstenSchritt)
{
    // A port fixed by its marker: the start-up names it and waits two seconds.
    ordner.schreiben(QStringLiteral("takeCOM7.dat"), QByteArray());
    TfrmHaupt *h = erzeugen();
    bool angefragt = false;
    QTimer beobachter;
    beobachter.setInterval(0);
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (!angefragt && h->memMeldungen->toPlainText().contains(QStringLiteral("'takeCOM7.dat'"))) {
            angefragt = true;
            schliessAnfrage(h);
        }
    });
    beobachter.start();
    Uhr::setzeFaktor(10.0);
    h->show();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return beendet > 0; }));
    // The start-up ends at its next step: the port stays shut, no tube is loaded.
    QTest::qWait(50);
    beobachter.stop();
    EXPECT_LT(haupt().startSchritt, 40);
    EXPECT_FALSE(verbindungsPort().aktiv());
    EXPECT_TRUE(roehre().nameZuLaden.isEmpty());
    EXPECT_TRUE(sim.protokoll().empty()); // the port never opened: nothing to switch off
    // What the start-up had not read yet stays as the last run left it.
    EXPECT_EQ(LetzteRoehreLesen(ordner.datei(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("EL84"));
    qint32 id = 0;
    EXPECT_TRUE(MessungIdLesen(ordner.datei(QStringLiteral("ID.dat")), id));
    EXPECT_EQ(id, 42);
}

TEST_F(ProgrammAmTester, SchliessenImErststartDialogBehaeltDieGespeichertenWerte)
{
    QFile::remove(ordner.datei(QStringLiteral("UpdateOptionen.dat")));
    TfrmHaupt *h = erzeugen();
    QStringList offen;
    int ticks = 0;
    QTimer beobachter;
    beobachter.setInterval(1);
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (offen.isEmpty() || offen.last() != d->objectName()) {
            offen.append(d->objectName());
            if (offen.size() == 1) {
                schliessAnfrage(h); // the title bar's close while the user dialog shows
                return;
            }
        }
        if (dialogSchliessen(d, ticks))
            offen.append(QString()); // the next dialog counts anew
    });
    beobachter.start();
    h->show();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return beendet > 0 && !QApplication::activeModalWidget(); }));
    QTest::qWait(50);
    beobachter.stop();
    // The close ended the start-up in the first-start dialog: no second dialog, no port.
    EXPECT_EQ(offen, (QStringList{QStringLiteral("TfrmUpdate"), QString()}));
    EXPECT_LT(haupt().startSchritt, 29);
    EXPECT_TRUE(sim.protokoll().empty());
    EXPECT_EQ(LetzteRoehreLesen(ordner.datei(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("EL84"));
    qint32 id = 0;
    EXPECT_TRUE(MessungIdLesen(ordner.datei(QStringLiteral("ID.dat")), id));
    EXPECT_EQ(id, 42);
}

// The protocol printer of the last run comes back at start: the status text and an empty
// line in the log; a choice that cannot be restored beeps three times (and pauses), a
// missing file is silent, also on a workstation without any printer (a fresh install).
TEST_F(Programm, ProtokolldruckerKommtBeimStartWieder)
{
    enum Drucker_ { Zwei, Keiner, AbfrageScheitert };
    struct Fall {
        const char *name;
        QByteArray datei; // empty: no file
        Drucker_ drucker;
        QString zeile;
        int pieps;
    };
    auto auswahl = [](const QByteArray &name) {
        QByteArray b("S", 1);
        const qint32 n = static_cast<qint32>(name.size());
        b.append(reinterpret_cast<const char *>(&n), 4);
        b += name;
        for (qint32 w : {1, 2, 0}) {
            b.append("i\x04\0\0\0", 5);
            b.append(reinterpret_cast<const char *>(&w), 4);
        }
        return b;
    };
    const QString keineDatei = QStringLiteral("Laden Druckeinstellungen Protokolldrucker: Datei existiert nicht");
    const QString keinDrucker = QStringLiteral("Laden Druckeinstellungen Protokolldrucker: kein Drucker installiert");
    const QList<Fall> faelle = {
        {"geladen", auswahl("Etiketten"), Zwei, QStringLiteral("letzten Drucker geladen: Etiketten"), 0},
        {"Drucker fehlt", auswahl("Weg"), Zwei,
         QStringLiteral("Laden Druckeinstellungen Protokolldrucker: Der Drucker existiert nicht"), 3},
        {"keine Datei", {}, Zwei, keineDatei, 0},
        {"keine Datei, kein Drucker installiert", {}, Keiner, keineDatei, 0},
        {"keine Datei, Druckerabfrage scheitert", {}, AbfrageScheitert, keineDatei, 0},
        {"Datei, aber kein Drucker", auswahl("Etiketten"), AbfrageScheitert, keinDrucker, 3},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        TesterZustandZuruecksetzen();
        druckerauswahlZuruecksetzen();
        druckZustandZuruecksetzen();
        texteZuruecksetzen();
        haupt().programmordner = ordner.pfad();
        if (f.drucker == Zwei)
            Drucker::setzeTestdrucker({{"Laser", ordner.datei("l.pdf")}, {"Etiketten", ordner.datei("e.pdf")}});
        else
            Drucker::setzeTestdrucker({});
        if (f.drucker == Keiner && !Drucker::druckerListe().isEmpty())
            continue; // a machine with real printers cannot show "none installed"
        Drucker::setzeListenFehler(f.drucker == AbfrageScheitert);
        benutzeroptionenSchreiben(ordner);
        QFile::remove(ordner.datei("printer_protocol.dat"));
        if (!f.datei.isEmpty())
            ordner.schreiben(QStringLiteral("printer_protocol.dat"), f.datei);
        QList<QPair<int, int>> pieps;
        Ton::lauscherSetzen([&pieps](int hz, int ms) { pieps.append({hz, ms}); });
        TfrmHaupt *h = erzeugen();
        QTimer t;
        modaleSchliessen(t);
        h->FormActivate();
        t.stop();
        Ton::lauscherSetzen({});
        const QStringList zeilen = h->memMeldungen->toPlainText().split(QLatin1Char('\n'));
        const qsizetype i = zeilen.indexOf(f.zeile);
        ASSERT_GE(i, 0) << h->memMeldungen->toPlainText().toStdString();
        EXPECT_EQ(zeilen.value(i + 1), QString());
        EXPECT_EQ(pieps.count({200, 500}), f.pieps);
        EXPECT_EQ(&druckerKomponente(), &XPrint1());
        if (f.pieps == 0 && !f.datei.isEmpty())
            EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Etiketten"));
        // Without a printer the print dialog still refuses to print.
        EXPECT_EQ(druckerauswahl().keinDrucker, f.drucker == Zwei ? 0 : -1);
        Drucker::setzeTestdrucker({});
        Drucker::setzeListenFehler(false);
        FensterAlleFreigeben();
    }
    druckZustandZuruecksetzen();
    druckerauswahlZuruecksetzen();
}

// The messages of the local server as the main window reads them, and a bounded fuzz run
// of their gathering from pieces.
TEST(UebergabeNachricht, NurF3UndZeigenBedeutenEtwas)
{
    EXPECT_EQ(UebergabeNachrichtDeuten("F3"), UebergabeNachricht::F3);
    EXPECT_EQ(UebergabeNachrichtDeuten("zeigen"), UebergabeNachricht::Zeigen);
    for (const QByteArray &n : {QByteArray(), QByteArray("f3"), QByteArray("F3\n"), QByteArray("zeigen "), QByteArray("F", 1)})
        EXPECT_EQ(UebergabeNachrichtDeuten(n), UebergabeNachricht::Keine) << n.toStdString();
    TestHilfen::korpusMutationen(QStringLiteral("korpus_uebergabe"), 6004, 2000, [](const QByteArray &b) {
        UebergabeFuzzEingabe(b.constData(), size_t(b.size()));
    });
}
