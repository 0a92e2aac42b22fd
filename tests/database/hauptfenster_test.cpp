// The database program's main window: window table, start-up, open-list files, buttons,
// the start-up's own message boxes, the end with lock clean-up and window positions.
#include "common/programmaufruf.h"
#include "umgebung.h"

#include "common/dbase_sperre.h"
#include "common/fensterposition.h"
#include "platform/einzelinstanz.h"
#include "tester/ampel/ampel.h"
#include "tester/database/tubestock.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tests/support/desktopfaenger.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace DatenbankTest;

namespace {

// Runs the main window of the database program through start-up, button clicks and close, inside
// the temporary folder and with the recorded messages the base fixture supplies. A test first puts
// files into that folder, then calls starten(), clicks a button and compares global state, files
// on disk and messages. A click that opens a modal window does not return until that window
// closes, so modaleSchliessen() has to be armed before it. Its callback is the place to look at
// state that exists only while the window is open; the test copies it into locals and checks them
// after the click.
class Hauptfenster : public Umgebung {
protected:
    // Closes every modal window as soon as the event loop runs it; vorher runs once, while
    // the first of them is open. The names of the windows closed are kept.
    void modaleSchliessen(const std::function<void()> &vorher = {})
    {
        // Kept in a member because the timer fires after this method has returned. Locals that the
        // callback captures by reference must live until the first modal window has been handled.
        m_vorher = vorher;
        schliesser.setInterval(5);
        // Each call adds another connection to the same timer, so a test arms it once. The timer
        // repeats, which also closes modal windows that open one after another.
        QObject::connect(&schliesser, &QTimer::timeout, [this] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                if (m_vorher) {
                    m_vorher();
                    m_vorher = nullptr;
                }
                // Noted before the close, while the window certainly still exists.
                geschlossen << m->objectName();
                // reject() ends a dialog's own event loop with the cancelled result; a modal
                // widget that is no dialog can only be closed.
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        schliesser.start();
    }
    QTimer schliesser;
    QStringList geschlossen;
    std::function<void()> m_vorher;
};

TEST_F(Hauptfenster, FensterInDerReihenfolgeUndGebauteEingetragen)
{
    const QStringList erzeugt = DBFensterAlleErzeugen();
    ASSERT_EQ(erzeugt.size(), 32);
    EXPECT_EQ(erzeugt.first(), QStringLiteral("TfrmDBHaupt"));
    EXPECT_EQ(erzeugt.last(), QStringLiteral("TfrmOptionen_AuswertenRoehre"));
    // These windows must have content of their own; for the rest of the 32 only creation and name
    // are checked.
    for (const char *gebaut : {"TfrmDBHaupt", "TfrmValdrixDBInternetLinks", "TfrmValdrixDBDatenbankUebersenden",
                               "TfrmValdrixDBValdrixListe", "TfrmTubestock_Liste", "TfrmOptionen_AuswertenRoehre",
                               "TfrmDbaseAbfrage", "TfrmKyrillisch", "TfrmVerpackung", "TfrmValdrixDBSchachteldruck",
                               "TfrmValdrixDBRollendruck", "TfrmValdrix_LabelEditor", "TfrmValdrixDBEttikettDrucken"})
        EXPECT_FALSE(FensterIstLeer(QString::fromLatin1(gebaut))) << gebaut;
    // The object name equals the key of the window table. The names collected in geschlossen can
    // be compared with class names because of this.
    for (const QString &k : erzeugt)
        EXPECT_EQ(FensterVon(k)->objectName(), k);
}

TEST_F(Hauptfenster, StartSetztZustandUndRaeumtOffeneListenAuf)
{
    // Has to come before starten(): without leftover files the later count of 0 would prove
    // nothing about the clean-up.
    opDateienAnlegen();
    TfrmDBHaupt *h = starten();
    ASSERT_TRUE(h->startBeendet());
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Valdrix - Datenbank"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Valdrix Datenbank"));
    EXPECT_EQ(bibliothek().produktname, QStringLiteral("Valdrix Datenbank"));
    const BibliothekZustand &b = bibliothek();
    EXPECT_FALSE(b.benutzername.isEmpty());
    EXPECT_EQ(h->StatusBar1->currentMessage(),
              QStringLiteral("Bediener: ") + b.benutzername + QStringLiteral(" | ") + b.rechnername);
    EXPECT_EQ(h->labVersion->text(), datenbank().dateiversion);
    EXPECT_EQ(opDateien(), 0);
    EXPECT_EQ(roehrenDb().tabellenordner, ordner.pfad());
    // The expected value includes the closing slash, as does the pin picture folder below, while
    // the table folder has none.
    EXPECT_EQ(roehrenDb().sperrordner, ordner.pfad() + QStringLiteral("/common_data_and_settings/"));
    EXPECT_EQ(datenbank().pinbilderordner, ordner.pfad() + QStringLiteral("/Sockel_PinNr/"));
    EXPECT_TRUE(roehrenDb().roehrenbilderVorhanden);
    EXPECT_TRUE(roehrenDb().abfrageReiterAnzeigen);
    EXPECT_EQ(dbase().grossKlein, 0);
    EXPECT_EQ(XPrint1().title, QStringLiteral("Valdrix"));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Hauptfenster, ZweiteInstanzLaesstOffeneListenStehen)
{
    // The first instance of this folder holds the guard.
    EinzelInstanz erste(QStringLiteral("ValdrixDatenbank"), ordner.pfad());
    // If the guard were not taken here, the program would start as the first instance. The object
    // stays in scope, so the guard is held through the whole test.
    ASSERT_TRUE(erste.pruefen());
    opDateienAnlegen();
    TfrmDBHaupt *h = starten();
    EXPECT_TRUE(datenbank().zweiteInstanz);
    EXPECT_TRUE(h->startBeendet());
    // All five files are still there: they may belong to lists the first instance has open.
    // Otherwise the second start-up completes normally.
    EXPECT_EQ(opDateien(), 5);
}

TEST_F(Hauptfenster, NichtBeschreibbarerOrdnerEndetOhneEndeschritte)
{
    // /proc takes no files, not even from root; the language dialog comes first there.
    QDir::setCurrent(QStringLiteral("/proc"));
    // Clears an exit status left by an earlier test; the second reset further down keeps this
    // failure from reaching later ones.
    Programmaufruf::zuruecksetzen();
    // Armed before starten(), because the language dialog opens during the start-up and would
    // block it.
    modaleSchliessen();
    TfrmDBHaupt *h = starten();
    schliesser.stop();
    // Other messages may appear in such a folder, so only those containing this text are counted.
    const QStringList m = prompter.meldungen().filter(Meldungstext(867));
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first(), SchreibtestMeldung(QStringLiteral("/proc"), -2));
    EXPECT_TRUE(m.first().contains(Meldungstext(827)));
    EXPECT_EQ(beendet, 1);
    // It could not run: its exit status says so.
    EXPECT_EQ(Programmaufruf::endstatus(0), 1);
    Programmaufruf::zuruecksetzen();
    EXPECT_FALSE(h->startBeendet());
    // The end steps do not run: nothing is tried and reported at the close.
    const int vorher = prompter.meldungen().size();
    h->close();
    EXPECT_EQ(prompter.meldungen().size(), vorher);
}

// A message box of the start-up activates the main window again when it closes: that
// activation must not run the start-up (and show the message) once more.
TEST_F(Hauptfenster, MeldungDerStartfolgeStartetSieNichtErneut)
{
    // Each case spoils one thing in the folder so that the start-up shows exactly one message,
    // which should contain the given text.
    struct Fall {
        const char *name;
        std::function<void(TestHilfen::TempOrdner &)> vorbereiten;
        const char *meldung;
    } faelle[] = {
        {"Hersteller fehlt", [](TestHilfen::TempOrdner &o) { QFile::remove(o.datei(QStringLiteral("Manufacturer.csv"))); },
         "Cannot open file"},
        {"Roehrenart fehlt", [](TestHilfen::TempOrdner &o) { QFile::remove(o.datei(QStringLiteral("Roehrenart.csv"))); },
         "Cannot open file"},
        {"Drucker fehlt",
         [](TestHilfen::TempOrdner &o) {
             // Here the file is not removed but replaced by one naming a printer that is not
             // installed.
             TagDateiSchreiben(o.datei(QStringLiteral("printer_database.dat")), [](QIODevice &d) {
                 TextSpeichern(QStringLiteral("nicht installiert"), d);
                 IntSpeichern(0, d);
                 IntSpeichern(1, d);
                 IntSpeichern(0, d);
             });
         },
         ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The framework has already called SetUp() once and will call TearDown() once more after
        // the body. The extra pair per case gives each a fresh folder, so both must tolerate
        // repeated calls.
        SetUp();
        f.vorbereiten(ordner);
        TfrmDBHaupt *h = starten();
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen().first().contains(QString::fromLatin1(f.meldung)));
        // The window system activates the main window again when the box has closed.
        for (int i = 0; i < 3; ++i) {
            QEvent aktiv(QEvent::WindowActivate);
            // sendEvent() delivers at once; ereignisse() then runs whatever the activation has
            // queued, so a delayed second start-up would be noticed too.
            QCoreApplication::sendEvent(h, &aktiv);
            ereignisse();
        }
        EXPECT_EQ(h->startLaeufe(), 1);
        EXPECT_EQ(prompter.meldungen().size(), 1);
        prompter.protokoll.clear();
        TearDown();
    }
}

TEST_F(Hauptfenster, NachEinemFensterLaeuftDerStartErneut)
{
    TfrmDBHaupt *h = starten();
    ASSERT_EQ(h->startLaeufe(), 1);
    // Positions stored meanwhile are applied again when the window shows again.
    ASSERT_TRUE(FensterpositionenSpeichern(datei(QStringLiteral("DBFensterpos.dat")), {{120, 130}}));
    bool versteckt = false;
    // The main window is hidden only while the other one is open, so this has to be read from the
    // callback.
    modaleSchliessen([&] { versteckt = !h->isVisible(); });
    h->btnInternetLinks->click();
    ereignisse();
    EXPECT_TRUE(versteckt);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->startLaeufe(), 2);
    EXPECT_EQ(h->y(), 120);
    EXPECT_EQ(h->x(), 130);
}

TEST_F(Hauptfenster, TabellenknopfMitOffenerListeUndSperren)
{
    TfrmDBHaupt *h = starten();
    bool opDa = false;
    QString tabelle;
    bool sperren = false;
    modaleSchliessen([&] {
        opDa = da(QStringLiteral("ValdrixDBValdrixListe.op"));
        tabelle = roehrenDb().tabellenname;
        sperren = roehrenDb().multiUserAktiv;
    });
    // Set by hand so that the later false shows that the button resets it.
    roehrenDb().listenGeladen = true;
    h->btnValdrix->click();
    ereignisse();
    EXPECT_TRUE(opDa);
    EXPECT_EQ(tabelle, QStringLiteral("valdrix.dbf"));
    EXPECT_TRUE(sperren);
    EXPECT_FALSE(roehrenDb().listenGeladen);
    EXPECT_FALSE(da(QStringLiteral("ValdrixDBValdrixListe.op")));
    EXPECT_FALSE(roehrenDb().multiUserAktiv);
}

TEST_F(Hauptfenster, DruckSchachtelZeigtDasVerpackungsmenue)
{
    TfrmDBHaupt *h = starten();
    EXPECT_TRUE(etikett().datenbankEdition);
    modaleSchliessen();
    h->btnDruckSchachtel->click();
    ereignisse();
    // value(0) yields an empty name if no window was closed, so the test fails here instead of
    // reading past the end.
    EXPECT_EQ(geschlossen.value(0), QStringLiteral("TfrmVerpackung"));
    EXPECT_TRUE(h->isVisible());
}

TEST_F(Hauptfenster, BestandsknopfLiestDieListendefinition)
{
    TfrmDBHaupt *h = starten();
    bool opDa = false;
    QString tabelle;
    modaleSchliessen([&] {
        opDa = da(QStringLiteral("Tubestock_Liste.op"));
        tabelle = roehrenDb().tubestock.definition.tabellenname;
    });
    h->btnTubestock->click();
    ereignisse();
    EXPECT_TRUE(opDa);
    // Compared in lower case, so the spelling in the list definition does not matter.
    EXPECT_EQ(tabelle.toLower(), QStringLiteral("tubestock.dbf"));
    EXPECT_FALSE(da(QStringLiteral("Tubestock_Liste.op")));
}

TEST_F(Hauptfenster, EndeRaeumtSperrenAufUndSchreibtPositionen)
{
    TfrmDBHaupt *h = starten();
    // Moved after the start-up, which applies stored positions itself and would overwrite this
    // one.
    h->move(40, 50);
    const QString gemeinsam = ordner.pfad() + QStringLiteral("/common_data_and_settings/");
    auto sperre = [&](const QString &name, const QDate &tag) {
        TagDateiSchreiben(gemeinsam + name, [&](QIODevice &d) {
            TextSpeichern(QStringLiteral("Jemand"), d);
            TextSpeichern(tag.toString(QStringLiteral("dd.MM.yyyy")), d);
        });
    };
    // A lock dated today may still be in use and must survive the end; the one dated yesterday is
    // stale and must go.
    sperre(QStringLiteral("valdrix_1.dsp"), QDate::currentDate());
    sperre(QStringLiteral("valdrix_2.dsp"), QDate::currentDate().addDays(-1));
    // The tube-data list and the tester program's tube editor lock beside "Valdrix.dbf":
    // in the folder of the tables (here one of its own) and in the program folder.
    ASSERT_TRUE(QDir(ordner.pfad()).mkdir(QStringLiteral("tabellen")));
    roehrenDb().tabellenordner = ordner.datei(QStringLiteral("tabellen"));
    const QString beiDerTabelle = SperrdateiName(QDir(roehrenDb().tabellenordner).filePath(QStringLiteral("valdrix.dbf")), 3);
    const QString imProgrammordner = SperrdateiName(ordner.datei(QStringLiteral("Valdrix.dbf")), 4);
    for (const QString &datei : {beiDerTabelle, imProgrammordner})
        TagDateiSchreiben(datei, [&](QIODevice &d) {
            TextSpeichern(QStringLiteral("Jemand"), d);
            TextSpeichern(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")), d);
        });
    // Proves that the lock files were written, so that their absence after the end is the work of
    // the clean-up.
    ASSERT_TRUE(QFileInfo::exists(beiDerTabelle));
    ASSERT_TRUE(QFileInfo::exists(imProgrammordner));
    h->btnProgrammende->click();
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(QFileInfo::exists(gemeinsam + QStringLiteral("valdrix_1.dsp")));
    EXPECT_FALSE(QFileInfo::exists(gemeinsam + QStringLiteral("valdrix_2.dsp")));
    EXPECT_FALSE(QFileInfo::exists(beiDerTabelle));
    EXPECT_FALSE(QFileInfo::exists(imProgrammordner));
    QFile f(datei(QStringLiteral("DBFensterpos.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QVector<int> werte;
    while (!f.atEnd()) {
        werte << IntLaden(f);
        // Asked after each read, so a truncated value stops the test instead of being counted.
        ASSERT_EQ(Lesestatus(), 0);
    }
    ASSERT_EQ(werte.size(), 40);
    EXPECT_EQ(werte[0], h->y());
    EXPECT_EQ(werte[1], h->x());
}

TEST_F(Hauptfenster, KurzePositionsdateiGibtNullen)
{
    // One value only: it becomes the main window's y = 200, while its x and the list window's
    // position fall back to 0.
    ASSERT_TRUE(TagDateiSchreiben(datei(QStringLiteral("DBFensterpos.dat")), [](QIODevice &d) { IntSpeichern(200, d); }));
    DBFensterAlleErzeugen();
    QWidget *liste = FensterVon(QStringLiteral("TfrmValdrixDBValdrixListe"));
    // Moved away first, so that (0, 0) afterwards shows a position was applied.
    liste->move(300, 300);
    TfrmDBHaupt *h = qobject_cast<TfrmDBHaupt *>(FensterVon(QStringLiteral("TfrmDBHaupt")));
    // This test shows the window without starten(), so it sets the end callback itself, before
    // show().
    h->beenden = [] {};
    h->show();
    ereignisse();
    EXPECT_EQ(h->y(), 200);
    EXPECT_EQ(h->x(), 0);
    EXPECT_EQ(liste->pos(), QPoint(0, 0));
}

TEST_F(Hauptfenster, F1UndHerstellerLinkOeffnenWebseiten)
{
    TestHilfen::DesktopFaenger faenger;
    TfrmDBHaupt *h = starten();
    QTest::keyClick(h, Qt::Key_F1);
    QTest::keyClick(h, Qt::Key_F2);
    QTest::mouseDClick(h->labLink, Qt::LeftButton);
    // At least two, since what F2 opens is left open; only the first and last addresses are
    // compared.
    ASSERT_GE(faenger.urls.size(), 2);
    EXPECT_EQ(faenger.urls.first(), QUrl(HilfeWebadresse()));
    EXPECT_EQ(faenger.urls.last(), QUrl(HerstellerWebadresse()));
    faenger.urls.clear();
    // F1 in another window of the program as well.
    QWidget *links = FensterVon(QStringLiteral("TfrmValdrixDBInternetLinks"));
    links->show();
    QTest::keyClick(links, Qt::Key_F1);
    // The whole list is compared, so one key press must open the page exactly once.
    EXPECT_EQ(faenger.urls, QList<QUrl>({QUrl(HilfeWebadresse())}));
    links->hide();
}

} // namespace

// The start-up reads the thresholds file of the common data folder; the stock editor's and
// the stock list's percentages are coloured by its anode-current thresholds.
TEST_F(Hauptfenster, BestandsfarbenFolgenDenGelesenenSchwellen)
{
    AmpelSchwellen s;
    // With 20 and 30 as limits, 10 is below both and red, 25 lies between them and is yellow, 35
    // is above both and green.
    s.iaBrauchbar = 20;
    s.iaGut = 30;
    const QString datei = ordner.datei(QStringLiteral("common_data_and_settings/options_evaluate_tube.dat"));
    ASSERT_TRUE(TagDateiSchreiben(datei, [&s](QIODevice &d) { AuswertenRoehreSchreiben(d, s); }));
    TfrmDBHaupt *h = starten();
    ASSERT_TRUE(h->startBeendet());
    // Compares the files rather than the path texts, which may be spelled differently. It ensures
    // that the start-up looks in the folder where the thresholds were written.
    ASSERT_TRUE(QFileInfo(bibliothek().globaleDatenOrdner + QStringLiteral("options_evaluate_tube.dat")) == QFileInfo(datei));
    const struct {
        double prozent;
        QColor farbe;
    } faelle[] = {{10, QColor(255, 85, 81)}, {25, QColor(Qt::yellow)}, {35, QColor(164, 254, 73)}};
    for (const auto &f : faelle)
        EXPECT_EQ(TubestockListenFarbe(f.prozent), f.farbe) << f.prozent;
}
