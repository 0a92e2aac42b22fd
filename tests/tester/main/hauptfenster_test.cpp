// The main window: message log styles, button lock, command buttons, the second-start
// countdown and the scaling rules.
#include "common/meldungstexte.h"
#include "platform/einzelinstanz.h"
#include "platform/gridwidget.h"
#include "platform/ton.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "common/fenstermass.h"
#include "common/zustand.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/fensterliste.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/core/portsuche.h"
#include "tests/support/testhilfen.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the main window through its public methods, its child controls and the global program
// state, then checks the message log, the button lock and the grids. The fixture resets that
// state, builds one window on it and replaces the window's way of ending the program with a
// counter. The tests outside the fixture build their own windows, because the constructor already
// evaluates the folder, the running instance and the manual height, so these must be set up before
// it runs. State outlives a window, so tests reset it and put back the working directory where
// they change it.
class Hauptfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        hauptZuruecksetzen();
        verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
        haupt().einmalFlag = 1; // the start-up sequence stays out of these tests
        fenster = std::make_unique<TfrmHaupt>();
        // Stands in for ending the program, so a countdown that runs out raises a count and the
        // test process lives on.
        fenster->beenden = [this] { ++beendet; };
    }
    void TearDown() override
    {
        // The window goes before the state is reset, so nothing it does while being destroyed
        // lands in the fresh state. The sound listener must go too: a test may have set one that
        // writes into its own local list, which is gone by now.
        fenster.reset();
        hauptZuruecksetzen();
        Ton::lauscherSetzen({});
    }

    // Gives nullptr for an unknown name, and most callers use the result unchecked, so a renamed
    // button crashes those tests instead of failing them.
    QPushButton *knopf(const QString &name) { return fenster->findChild<QPushButton *>(name); }
    QStringList zeilen() const
    {
        // One entry per text block of the log. A Qt document without text still has one block, so
        // an empty log gives a list with one empty string, not an empty list.
        QStringList z;
        for (QTextBlock b = fenster->memMeldungen->document()->begin(); b.isValid(); b = b.next())
            z.append(b.text());
        return z;
    }
    // The character format of the line's text.
    QTextCharFormat format(int zeile) const
    {
        QTextBlock b = fenster->memMeldungen->document()->findBlockByNumber(zeile);
        // The cursor goes to the end of the line because charFormat() then tells the format of the
        // character before it, which is the last one of the message.
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock);
        return c.charFormat();
    }

    std::unique_ptr<TfrmHaupt> fenster;
    int beendet = 0;
};

} // namespace

TEST_F(Hauptfenster, AufbauUndBeschriftung)
{
    EXPECT_EQ(fenster->objectName(), QStringLiteral("TfrmHaupt"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Valdrix - professional tube-testing-system"));
    QTabWidget *p1 = fenster->PageControl1;
    const QStringList tabs = {QStringLiteral("tabMeldungen"), QStringLiteral("tabFadentest"),
                              QStringLiteral("tabKurzschlusstest"), QStringLiteral("tabEmission"),
                              QStringLiteral("tabVakuum"), QStringLiteral("tabKennlinien"), QStringLiteral("tabLinks")};
    const QStringList titel = {QStringLiteral("Meldungen"), QStringLiteral("Heizung"), QStringLiteral("Kurzschlusstest"),
                               QStringLiteral("statische Daten"), QStringLiteral("Vakuum"), QStringLiteral("Kennlinien"),
                               QStringLiteral("Bemerkung")};
    // An assertion that stops the test, since the loop below dereferences each page by its index.
    ASSERT_EQ(p1->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p1->widget(i)->objectName(), tabs[i]);
        EXPECT_EQ(p1->tabText(i), titel[i]);
    }
    EXPECT_EQ(fenster->PageControl2->tabText(0), QStringLiteral("&A"));
    EXPECT_EQ(fenster->kennlinienCharts().size(), 6);
    for (const char *n : {"crtEingangskennlinieA", "crtEingangskennlinieB", "crtEingangskennlinieC",
                          "crtAusgangskennlinieA", "crtAusgangskennlinieB", "crtAusgangskennlinieC", "grdEmission",
                          "grdRoehrenDaten", "memMeldungen", "ledCOM", "VrScrollText1", "labVersion", "btnStop",
                          "btnEnde", "vrmHeizspannung", "vrmGitterspannungG3", "grdPinCheck", "grdTest",
                          "chkSystemA", "chkSystemC"})
        EXPECT_NE(fenster->findChild<QObject *>(QString::fromLatin1(n)), nullptr) << n;
    // Tube data grid: 4 columns, 67 rows, two fixed rows and the title column.
    EXPECT_EQ(fenster->grdRoehrenDaten->colCount(), 4);
    EXPECT_EQ(fenster->grdRoehrenDaten->rowCount(), 67);
    EXPECT_EQ(fenster->grdRoehrenDaten->fixedRows(), 2);
    // GridWidget's cell() takes the column first: (0, 0) is the title column and (3, 0) the
    // heading of the third system in the same row.
    EXPECT_EQ(fenster->grdRoehrenDaten->cell(0, 0), QStringLiteral("System"));
    EXPECT_EQ(fenster->grdRoehrenDaten->cell(3, 0), QStringLiteral("3"));
    // The stop button: two lines, bold red 16 px, hidden until a test shows it.
    EXPECT_TRUE(fenster->btnStop->isHidden());
    EXPECT_TRUE(fenster->btnStop->text().startsWith(QStringLiteral("STOP")));
    EXPECT_TRUE(fenster->btnStop->text().endsWith(QStringLiteral("<esc>")));
    EXPECT_EQ(fenster->btnStop->font().pixelSize(), 16);
    EXPECT_TRUE(fenster->btnStop->font().bold());
    // Every control of the lock list exists with its caption.
    for (const GesperrteTaste &t : TastenSperrListe()) {
        QPushButton *b = knopf(t.name);
        ASSERT_NE(b, nullptr) << qPrintable(t.name);
        // An entry of the lock list may leave its caption empty; for such a button just its
        // existence is checked.
        if (!t.beschriftung.isEmpty())
            EXPECT_EQ(b->text(), t.beschriftung);
    }
    for (const char *m : {"memKurzschlusstest", "memVakum", "memDruckbemerkungen"})
        EXPECT_EQ(fenster->findChild<QPlainTextEdit *>(QString::fromLatin1(m))->contextMenuPolicy(),
                  Qt::PreventContextMenu);
}

TEST_F(Hauptfenster, FehlerstilGiltFuerDieFolgendenZeilen)
{
    fenster->MeldungStilUeberschrift();
    fenster->Meldung(QStringLiteral("Kopf"));
    fenster->MeldungStilFehler();
    fenster->Meldung(QStringLiteral("erste"));
    fenster->Meldung(QStringLiteral("zweite"));
    fenster->MeldungStilErfolg();
    fenster->Meldung(QStringLiteral("gut"));
    fenster->MeldungStilNormal();
    fenster->Meldung(QStringLiteral("normal"));
    EXPECT_EQ(zeilen(), (QStringList{"Kopf", "erste", "zweite", "gut", "normal"}));
    struct Erwartet {
        int zeile;
        double punkt;
        QColor farbe;
    } faelle[] = {{0, 11, Qt::black}, {1, 9, Qt::red}, {2, 9, Qt::red}, {3, 9, Qt::green}, {4, 9, Qt::black}};
    for (const Erwartet &e : faelle) {
        const QTextCharFormat f = format(e.zeile);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), e.punkt) << e.zeile;
        EXPECT_EQ(f.foreground().color(), e.farbe) << e.zeile;
        EXPECT_EQ(f.fontWeight(), QFont::Bold) << e.zeile;
    }
}

TEST_F(Hauptfenster, StilOhneFettLaesstDenSchnitt)
{
    fenster->MeldungStilSetzen(9, Qt::black, 0);
    fenster->Meldung(QStringLiteral("a"));
    EXPECT_NE(format(0).fontWeight(), QFont::Bold);
    // Writes no line of its own. It turns bold on so that the following call, with 2 as its third
    // argument, has something to keep while size and colour change.
    fenster->MeldungStilSetzen(9, Qt::black, 1);
    fenster->MeldungStilSetzen(12, Qt::blue, 2); // any other value keeps bold
    fenster->Meldung(QStringLiteral("b"));
    EXPECT_EQ(format(1).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(format(1).fontPointSize(), 12);
}

TEST_F(Hauptfenster, ProtokollRolltErstNachDerErstenAktivierung)
{
    // The log needs a real size and a shown window, otherwise its scroll bar has no meaningful
    // range.
    fenster->resize(1034, 752);
    fenster->show();
    QScrollBar *s = fenster->memMeldungen->verticalScrollBar();
    // Undoes the value from SetUp, so that the window logs as it does before its first activation.
    haupt().einmalFlag = 0;
    for (int i = 0; i < 200; ++i)
        fenster->Meldung(QString::number(i));
    // Without this check a log that fits its view would pass the next line too, as its scroll bar
    // stays at 0 anyway.
    ASSERT_GT(s->maximum(), 0);
    EXPECT_EQ(s->value(), 0);
    haupt().einmalFlag = 1;
    fenster->Meldung(QStringLiteral("neu"));
    EXPECT_EQ(s->value(), s->maximum());
}

TEST_F(Hauptfenster, TastensperreUndFreigabe)
{
    fenster->TastenSperrenExecute();
    EXPECT_EQ(haupt().tastenGesperrt, 1);
    for (const GesperrteTaste &t : TastenSperrListe())
        EXPECT_FALSE(knopf(t.name)->isEnabled()) << qPrintable(t.name);
    // Exactly the list: STOP and the other controls stay usable.
    for (const char *frei : {"btnStop", "btnNaechsteID", "btnStapelBemerkungZurRoehreWeiter"})
        EXPECT_TRUE(knopf(QString::fromLatin1(frei))->isEnabled()) << frei;
    EXPECT_TRUE(fenster->chkSynchronisierenTubestock->isEnabled());

    // Unlocking does not simply enable the whole list: with this box cleared, btnBestandsdatenbank
    // stays disabled while the other buttons come back.
    fenster->chkSynchronisierenTubestock->setChecked(false);
    fenster->TastenFreigebenExecute();
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    for (const GesperrteTaste &t : TastenSperrListe())
        EXPECT_EQ(knopf(t.name)->isEnabled(), t.name != QLatin1String("btnBestandsdatenbank")) << qPrintable(t.name);

    // Lock twice, unlock once: the first unlock enables everything.
    fenster->chkSynchronisierenTubestock->setChecked(true);
    // The lock is a state and not a counter, so tastenGesperrt does not have to be released as
    // often as it was set.
    fenster->TastenSperrenExecute();
    fenster->TastenSperrenExecute();
    fenster->TastenFreigebenExecute();
    for (const GesperrteTaste &t : TastenSperrListe())
        EXPECT_TRUE(knopf(t.name)->isEnabled()) << qPrintable(t.name);
}

TEST_F(Hauptfenster, StopSetztDenAbbruchcode)
{
    // Starts from 0, so the -1 below can come from the click alone. The buttons are locked first
    // to show that STOP still works during a test run.
    verbindungIntern().abbruchcode = 0;
    fenster->btnStop->show();
    fenster->TastenSperrenExecute();
    QTest::mouseClick(fenster->btnStop, Qt::LeftButton);
    EXPECT_EQ(verbindung().abbruchcode, -1);
}

TEST_F(Hauptfenster, FensterDieNochFehlenMeldenSichUndEntsperren)
{
    // No other window exists here: the handlers log a line and unlock again.
    fenster->btnInfoClick();
    fenster->btnDruckenClick();
    fenster->btnHardwareTestClick();
    // The hardware test reloads the tube afterwards, which logs its own lines (no tube
    // table here).
    const QStringList z = zeilen();
    // The entries are read by index below, so a shorter log must stop the test here. More than
    // three lines are allowed.
    ASSERT_GE(z.size(), 3);
    EXPECT_TRUE(z[0].contains(QStringLiteral("TfrmValdrixInfo")));
    EXPECT_TRUE(z[1].contains(QStringLiteral("TfrmValdrix_Drucken")));
    EXPECT_TRUE(z[2].contains(QStringLiteral("TfrmHardwareTest")));
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_TRUE(knopf(QStringLiteral("btnInfo"))->isEnabled());
}

TEST_F(Hauptfenster, DatenbankprogrammAusDemProgrammordner)
{
    TestHilfen::TempOrdner ordner;
    // Set after the window was built, so the click handler has to read the folder when it runs.
    haupt().programmordner = ordner.pfad();
    QString gestartet, arbeitsordner;
    // Takes the place of the real program start and records what would be started and where.
    // Returning true reports success, in which case the log stays empty.
    fenster->programmStarten = [&](const QString &p, const QStringList &, const QString &o) {
        gestartet = p;
        arbeitsordner = o;
        return true;
    };
    // The click moves the working directory into the temporary folder, so the old one is kept here
    // and restored before that folder goes away.
    const QString vorher = QDir::currentPath();
    QTest::mouseClick(knopf(QStringLiteral("btnEingabe")), Qt::LeftButton);
    EXPECT_EQ(gestartet, QDir(ordner.pfad()).filePath(QStringLiteral("ValdrixDatenbank")));
    EXPECT_EQ(arbeitsordner, ordner.pfad());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and then the plain strings differ.
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(ordner.pfad()).canonicalPath());
    EXPECT_TRUE(zeilen().join(QString()).isEmpty()); // nothing logged
    QDir::setCurrent(vorher);
}

TEST_F(Hauptfenster, ExterneProgramme)
{
    TestHilfen::SchnelleUhr uhr;
    haupt().exe1Name = QStringLiteral("Editor");
    haupt().exe1Befehl = QStringLiteral("true");
    haupt().exe2Name.clear();
    haupt().exe2Befehl = QStringLiteral("true"); // a command line without a name stays hidden
    fenster->ExeButtonTestenExecute();
    // isHidden() is asked, not isVisible(), because the window itself is not shown here and
    // isVisible() would be false for both buttons.
    EXPECT_FALSE(fenster->btnExe1->isHidden());
    EXPECT_EQ(fenster->btnExe1->text(), QStringLiteral("Editor"));
    EXPECT_TRUE(fenster->btnExe2->isHidden());

    // The program runs until the test lets it end, which it does from inside the wait,
    // after looking at the buttons: it reads a named pipe that the test opens and closes.
    TestHilfen::TempOrdner ordner;
    const QByteArray rohr = QFile::encodeName(ordner.datei(QStringLiteral("ende")));
    ASSERT_EQ(::mkfifo(rohr.constData(), 0600), 0);
    // The quotes keep a path with spaces together as one argument. cat blocks while opening the
    // pipe until a writer appears, and ends when that writer closes it.
    haupt().exe1Befehl = QStringLiteral("cat \"%1\"").arg(QFile::decodeName(rohr));
    // -1 means not looked at yet; the first timer tick replaces it with the lock state found
    // during the wait.
    int gesehen = -1;
    QTimer beenden;
    beenden.setInterval(1);
    // These ticks arrive while btnExe1Click() is still waiting, so that wait has to process
    // events. If it blocked the event loop, the pipe would not be opened and the test would hang.
    QObject::connect(&beenden, &QTimer::timeout, [&] {
        if (gesehen < 0)
            gesehen = haupt().tastenGesperrt;
        // succeeds once the program has the pipe open for reading
        const int fd = ::open(rohr.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // With O_NONBLOCK, opening a pipe for writing fails at once while nobody reads it, so a
        // negative value just means trying again at the next tick. Opening and closing it gives
        // cat its end of file.
        if (fd >= 0) {
            ::close(fd);
            beenden.stop();
        }
    });
    beenden.start();
    fenster->btnExe1Click();
    EXPECT_FALSE(beenden.isActive()); // the program ended because the test let it
    EXPECT_EQ(gesehen, 1);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    // A program that cannot start is ignored.
    haupt().exe1Befehl = QStringLiteral("/gibt/es/nicht");
    fenster->btnExe1Click();
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(Hauptfenster, StapelBemerkungAntworten)
{
    // The two buttons leave their answer in the same field: 1 for going on, then -1 for breaking
    // off, which overwrites the first.
    fenster->findChild<QPushButton *>(QStringLiteral("btnStapelBemerkungZurRoehreWeiter"))->click();
    EXPECT_EQ(haupt().stapelBemerkungAntwort, 1);
    fenster->findChild<QPushButton *>(QStringLiteral("btnStapelBemerkungZurRoehreAbbrechen"))->click();
    EXPECT_EQ(haupt().stapelBemerkungAntwort, -1);
}

TEST_F(Hauptfenster, ZweitstartOhneTasteEndet)
{
    TestHilfen::SchnelleUhr uhr;
    QList<QPair<int, int>> toene;
    Ton::lauscherSetzen([&](int hz, int ms) { toene.append({hz, ms}); });
    // True means that the time ran out without a key and the window has asked for the end.
    EXPECT_TRUE(fenster->ZweitstartCountdown());
    EXPECT_EQ(toene, (QList<QPair<int, int>>{{200, 500}}));
    const QString strich(84, QLatin1Char('-'));
    // The first message fills the log's initial empty block, so the list begins with the dashes.
    // The count includes both ends, 5 and 0, which makes six lines of seconds.
    EXPECT_EQ(zeilen(), (QStringList{strich, " +++ " + Meldungstext(733) + " +++ ", " +++ " + Meldungstext(794) + " +++ ",
                                     strich, "5 s", "4 s", "3 s", "2 s", "1 s", "0 s"}));
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(haupt().keinSpeichern, 1);
}

TEST_F(Hauptfenster, ZweitstartMitEscLaeuftWeiter)
{
    TestHilfen::SchnelleUhr uhr;
    Ton::lauscherSetzen([](int, int) {});
    fenster->show();
    // Esc arrives during the first second, once the countdown has reset the abort code;
    // it reaches the window from the log, where the focus is.
    verbindungIntern().abbruchcode = -3;
    QTimer taste;
    // The abort code was set to -3 beforehand, so reading 0 proves that the countdown has done its
    // reset. An Esc sent earlier would be wiped out by that reset.
    QObject::connect(&taste, &QTimer::timeout, [&] {
        if (verbindung().abbruchcode == 0) {
            QTest::keyClick(fenster->memMeldungen, Qt::Key_Escape);
            taste.stop();
        }
    });
    taste.start(0);
    EXPECT_FALSE(fenster->ZweitstartCountdown());
    const QStringList z = zeilen();
    // Four heading lines and "5 s": the key ended the countdown before "4 s" was written.
    ASSERT_EQ(z.size(), 5);
    EXPECT_EQ(z.last(), QStringLiteral("5 s"));
    EXPECT_EQ(beendet, 0);
    EXPECT_EQ(haupt().keinSpeichern, 0);
    EXPECT_EQ(verbindung().abbruchcode, -1);
}

TEST(Zweitstart, ImSelbenOrdnerEndetOhneDateienZuAendern)
{
    TestHilfen::SchnelleUhr uhr;
    TestHilfen::TempOrdner ordner;
    // Start files with arbitrary contents. Saving at the end of the second start would replace or
    // add files and so change the checksums.
    ordner.schreiben(QStringLiteral("Valdrix.opt"), QByteArray("\x01\x02\x03", 3));
    ordner.schreiben(QStringLiteral("LetzteRoehre.dat"), QByteArray("EL84"));
    ordner.schreiben(QStringLiteral("Fensterpos.dat"), QByteArray(40, '\x07'));
    // One "name=hash" entry per file, in the sorted order of entryList(), so added, removed and
    // altered files all make the lists differ.
    auto pruefsummen = [&] {
        QStringList s;
        for (const QString &n : QDir(ordner.pfad()).entryList(QDir::Files))
            s.append(n + QLatin1Char('=') +
                     QString::fromLatin1(QCryptographicHash::hash(ordner.lesen(n), QCryptographicHash::Sha256).toHex()));
        return s;
    };
    const QString vorherOrdner = QDir::currentPath();

    hauptZuruecksetzen();
    verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
    Ton::lauscherSetzen([](int, int) {});
    // The running instance of the folder.
    EinzelInstanz laufende(AnwendungstitelStart(), ordner.pfad());
    // True means that this object is the first to claim the title and folder. It must stay alive
    // while the second window is built, or that window would count as the first.
    ASSERT_TRUE(laufende.pruefen());
    // Taken after the claim, so anything the claim itself may leave in the folder belongs to the
    // state compared against.
    const QStringList vorher = pruefsummen();

    haupt().programmordner = ordner.pfad();
    TfrmHaupt zweite;
    int beendet = 0;
    zweite.beenden = [&] { ++beendet; };
    // Already decided by the constructor, before FormActivate() runs, which is why the folder is
    // set before the window is built.
    EXPECT_EQ(haupt().zweitstart, 1);
    zweite.FormActivate();
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(haupt().keinSpeichern, 1);
    EXPECT_TRUE(zweite.memMeldungen->toPlainText().endsWith(QStringLiteral("0 s")));
    EXPECT_EQ(pruefsummen(), vorher);

    QDir::setCurrent(vorherOrdner);
    Ton::lauscherSetzen({});
    hauptZuruecksetzen();
}

TEST(Zweitstart, ErsteInstanzStartetNormal)
{
    TestHilfen::TempOrdner ordner;
    hauptZuruecksetzen();
    verbindungZuruecksetzen();
    const QString vorherOrdner = QDir::currentPath();
    haupt().programmordner = ordner.pfad();
    {
        // The inner block destroys the window before the working directory and the global state
        // are put back.
        TfrmHaupt erste;
        EXPECT_EQ(haupt().zweitstart, 0);
        erste.FormActivate();
        // The first activation raises this flag. The fixture sets it by hand to keep the same
        // sequence from running in its tests.
        EXPECT_EQ(haupt().einmalFlag, 1);
        EXPECT_EQ(haupt().keinSpeichern, 0);
        // no countdown: the start-up goes on
        EXPECT_FALSE(erste.memMeldungen->toPlainText().contains(QStringLiteral("5 s")));
        EXPECT_EQ(schnittstelle().portSchritt, 1);
    }
    QDir::setCurrent(vorherOrdner);
    hauptZuruecksetzen();
}

TEST(Skalierung, GridMasse)
{
    const GridMasse alt{400, 8, 8, 69, 174, 18};
    // Screen 600: width by 590:768, fonts and columns by 600:768.
    GridMasse n = GridMasseSkalieren(alt, 600, true);
    // Integer division cuts off the fraction: 400 * 590 / 768 gives 307. The 590 is the screen
    // height less 10.
    EXPECT_EQ(n.breite, 400 * 590 / 768);
    EXPECT_EQ(n.schriftNormal, 6);
    EXPECT_EQ(n.spaltenBreite, 69 * 600 / 768);
    // The title column takes what the three system columns leave, less 30: 307 - 3 * 53 - 30 =
    // 118.
    EXPECT_EQ(n.fixSpaltenBreite, n.breite - 3 * n.spaltenBreite - 30);
    // 18 * 590 / 768 gives 13, less 1 makes 12.
    EXPECT_EQ(n.zeilenHoehe, 18 * 590 / 768 - 1);
    // The result grid keeps its width.
    EXPECT_EQ(GridMasseSkalieren(alt, 600, false).breite, 400);
    // A manual height above 768 enlarges.
    n = GridMasseSkalieren(alt, 1080, true);
    // 8 * 1080 / 768 = 11.25, cut to 11.
    EXPECT_EQ(n.schriftNormal, 11);
    EXPECT_EQ(n.zeilenHoehe, 18 * 1070 / 768 - 1);
}

TEST(Skalierung, BildschirmhoeheUndManuelleHoehe)
{
    // Each row holds screen height, manual height (0 for none), whether scaling applies, and the
    // height used. A manual 2000 on a screen of 1080 is capped at 1080, while a screen of 1024
    // without a manual height stays at 768: a larger screen alone does not enlarge.
    struct Fall {
        int schirm;
        int manuell;
        bool skaliert;
        int h;
    } faelle[] = {{768, 0, false, 768}, {720, 0, true, 720}, {1080, 900, true, 900}, {1080, 2000, true, 1080},
                  {1024, 0, false, 768}};
    for (const Fall &f : faelle) {
        // Reset for each row, so that a height left by the row before cannot pass for this one's
        // result.
        verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
        EXPECT_EQ(BildschirmHoeheFestlegen(f.schirm, f.manuell), f.skaliert) << f.schirm << " " << f.manuell;
        EXPECT_EQ(bibliothek().bildschirmHoehe, f.h) << f.schirm << " " << f.manuell;
    }
    TestHilfen::TempOrdner ordner;
    // Reading skips leading blanks, accepts a sign and stops at the first character that is no
    // digit, so "+850x" gives 850. Text without a leading number gives 0, the same as no manual
    // height.
    struct Text {
        QByteArray inhalt;
        int wert;
    } texte[] = {{"900\r\n", 900}, {"  900", 900}, {"auto\r\n", 0}, {"", 0}, {"+850x", 850}, {"abc", 0}};
    for (const Text &t : texte) {
        ordner.schreiben(QStringLiteral("ManualMainWindowHeight.txt"), t.inhalt);
        EXPECT_EQ(ManuelleHoeheLesen(ordner.datei(QStringLiteral("ManualMainWindowHeight.txt"))), t.wert)
            << t.inhalt.constData();
    }
    EXPECT_EQ(ManuelleHoeheLesen(ordner.datei(QStringLiteral("fehlt.txt"))), 0);
    verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
}

TEST(Skalierung, HauptfensterMitManuellerHoehe)
{
    TestHilfen::TempOrdner ordner;
    const QString vorher = QDir::currentPath();
    // The constructor finds ManualMainWindowHeight.txt through the working directory, so this
    // comes before both windows. The first is built while the folder has no such file.
    QDir::setCurrent(ordner.pfad());
    hauptZuruecksetzen();
    verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
    TfrmHaupt ohne;
    const int zeileOhne = ohne.grdRoehrenDaten->verticalHeader()->defaultSectionSize();
    // A manual height of 500 below the screen shrinks the window and its grids.
    ordner.schreiben(QStringLiteral("ManualMainWindowHeight.txt"), "500\r\n");
    // The first window left its heights in the global state; they are cleared so that the second
    // constructor works them out afresh from the file.
    verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
    TfrmHaupt mit;
    EXPECT_EQ(bibliothek().manuelleHoehe, 500);
    // The manual height is capped by the screen, so this holds on a test screen at least 500 high.
    EXPECT_EQ(bibliothek().bildschirmHoehe, 500);
    EXPECT_LT(mit.width(), ohne.width());
    // 18 * 490 / 768 gives 11, less 1 makes 10, which is above the lower limit of 4.
    EXPECT_EQ(mit.grdRoehrenDaten->verticalHeader()->defaultSectionSize(), qMax(4, 18 * 490 / 768 - 1));
    // Not strictly less, because the first window's row height depends on the screen the test runs
    // on.
    EXPECT_LE(mit.grdRoehrenDaten->verticalHeader()->defaultSectionSize(), zeileOhne);
    // 69 * 500 / 768 = 44.9, cut to 44.
    EXPECT_EQ(mit.grdRoehrenDaten->columnWidth(1), 69 * 500 / 768);
    QDir::setCurrent(vorher);
    verbindungZuruecksetzen();
        bibliothekZuruecksetzen();
}

TEST_F(Hauptfenster, SystemkaestchenInDenKopfzellenLassenDieRoehrenartFrei)
{
    GridWidget *g = fenster->grdRoehrenDaten;
    g->setCell(1, 1, QStringLiteral("Pentode"));
    const char *namen[] = {"chkSystemA", "chkSystemB", "chkSystemC"};
    for (int s = 1; s <= 3; ++s) {
        auto *chk = fenster->findChild<QCheckBox *>(QString::fromLatin1(namen[s - 1]));
        ASSERT_NE(chk, nullptr) << s;
        // In the heading cell of its column (QTableWidget addresses row first).
        QWidget *zelle = g->cellWidget(0, s);
        ASSERT_NE(zelle, nullptr) << s;
        // isAncestorOf() is false for a widget itself, so the cell holds a container with the box
        // inside it, not the bare box.
        EXPECT_TRUE(zelle->isAncestorOf(chk)) << s;
        // The row below must stay without a cell widget, since one there would cover the tube type
        // written as text.
        EXPECT_EQ(g->cellWidget(1, s), nullptr) << s;
        EXPECT_TRUE(chk->isChecked());
    }
    EXPECT_EQ(g->cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g->cell(1, 1), QStringLiteral("Pentode"));
}

// The window shows the measurement model under its controls' names: what the model holds
// is drawn, what the operator edits, types or ticks lands in the model, and what the
// procedures write into the model's memos, systems and row is shown.
TEST_F(Hauptfenster, ZeigtDasMessmodell)
{
    Messmodell &m = messmodell();
    struct Fall {
        const char *grid;
        Messmodell::Tabelle tabelle;
    };
    for (const Fall &f : {Fall{"grdRoehrenDaten", Messmodell::RoehrenDaten}, Fall{"grdEmission", Messmodell::Emission},
                          Fall{"grdPinCheck", Messmodell::PinCheck}, Fall{"grdPinSchiene", Messmodell::PinSchiene},
                          Fall{"grdNameSchiene", Messmodell::NameSchiene}, Fall{"grdTest", Messmodell::Test},
                          Fall{"grdFreiePins", Messmodell::FreiePins}}) {
        SCOPED_TRACE(f.grid);
        auto *g = fenster->findChild<GridWidget *>(QString::fromLatin1(f.grid));
        ASSERT_NE(g, nullptr);
        // The addresses are compared: the grid works on the model's own table, not on a copy that
        // could drift away from it.
        EXPECT_EQ(g->modell(), &m.tabelle(f.tabelle));
        m.tabelle(f.tabelle).setCell(1, 1, QStringLiteral("EF80"));
        // QTableWidget has no item for a cell that was not filled, so this shows that the model's
        // change arrived and guards the accesses below.
        ASSERT_NE(g->item(1, 1), nullptr);
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("EF80"));
        g->item(1, 1)->setText(QStringLiteral("EL84")); // as the cell editor commits
        EXPECT_EQ(m.tabelle(f.tabelle).cell(1, 1), QStringLiteral("EL84"));
    }
    // The traffic-light colour of a result is the model's.
    m.emission().setCellColor(1, 4, QColor(164, 254, 73));
    EXPECT_EQ(fenster->grdEmission->cellColor(1, 4), QColor(164, 254, 73));

    // Memos both ways.
    auto *faden = fenster->findChild<QPlainTextEdit *>(QStringLiteral("memFadentest"));
    ASSERT_NE(faden, nullptr);
    // The model addresses a memo by the object name of its control, so renaming the control breaks
    // the link in both directions.
    m.memoAnhaengen(QStringLiteral("memFadentest"), QStringLiteral("Heizung 6.3 V"));
    m.memoAnhaengen(QStringLiteral("memFadentest"), QStringLiteral("Heizstrom 300 mA"));
    EXPECT_EQ(faden->toPlainText(), QStringLiteral("Heizung 6.3 V\nHeizstrom 300 mA"));
    auto *bemerkung = fenster->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"));
    ASSERT_NE(bemerkung, nullptr);
    bemerkung->setFocus();
    QTest::keyClicks(bemerkung, QStringLiteral("gut"));
    EXPECT_EQ(m.memoZeilen(QStringLiteral("memDruckbemerkungen")), QStringList{QStringLiteral("gut")});

    // The systems' boxes and the chosen row.
    auto *b = fenster->findChild<QCheckBox *>(QStringLiteral("chkSystemB"));
    ASSERT_NE(b, nullptr);
    // Systems count from 1 in the model, so box B is system 2. The box is changed first and the
    // model second, to test both directions.
    b->setChecked(false);
    EXPECT_FALSE(m.systemGewaehlt(2));
    m.systemWaehlen(2, true);
    EXPECT_TRUE(b->isChecked());
    m.zeileWaehlen(9);
    EXPECT_EQ(m.gewaehlteZeile(), 9);
    EXPECT_EQ(fenster->grdRoehrenDaten->currentRow(), 9);
    // setCurrentCell() takes the row first, so this picks row 12, column 1, and the model must
    // follow the grid's selection.
    fenster->grdRoehrenDaten->setCurrentCell(12, 1);
    EXPECT_EQ(m.gewaehlteZeile(), 12);
}
