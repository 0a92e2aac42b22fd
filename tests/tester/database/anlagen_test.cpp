// The stock editor's attachments: what a double click does with a file (hand-over to a
// running tester program over its local server, a start of the tester program, the
// desktop), the files it writes, Del, drop, new text documents, the remarks reload, the
// tube picture, the Ctrl-held flag, and the webcam photo on the still source.
#include "bestand_umgebung.h"

#include "common/uebergabe.h"
#include "common/warten.h"
#include "common/tagdatei.h"
#include "platform/dateiliste.h"
#include "platform/einzelinstanz.h"
#include "platform/rtf.h"
#include "platform/uhr.h"
#include "platform/webcam.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/TfrmVideoCapture.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/anlagen.h"
#include "tester/database/bildersuche.h"
#include "tests/support/desktopfaenger.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <memory>

namespace {

// ---- Plain logic ----

TEST(BestandAnlagen, ArtNachNameUndEndung)
{
    // Two rules with different strictness: the ending ".rmd" has to match in small letters, while
    // "valdrix.csv" is found in either case. So "X.RMD" comes out as Andere, but
    // "el34_VALDRIX.CSV" still as Kurven.
    const struct {
        const char *pfad;
        AnlagenArt art;
    } faelle[] = {
        {"/p/tubestock_docs/3/EF80_#3.rmd", AnlagenArt::Messdaten},
        {"/p/tubestock_docs/3/X.RMD", AnlagenArt::Andere},       // capitals: not a stored measurement
        {"/p/tubestock_docs/3/x.rmd.txt", AnlagenArt::Andere},
        {"/p/tubestock_docs/3/EL34_Valdrix.csv", AnlagenArt::Kurven},
        {"/p/tubestock_docs/3/el34_VALDRIX.CSV", AnlagenArt::Kurven},
        {"/p/valdrix.csv/3/notiz.txt", AnlagenArt::Kurven},       // anywhere in the path
        {"/p/valdrix.csv/3/EF80.rmd", AnlagenArt::Messdaten},     // the extension comes first
        {"/p/tubestock_docs/3/foto.jpg", AnlagenArt::Andere},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(AnlagenArtBestimmen(QString::fromUtf8(f.pfad)), f.art) << f.pfad;
}

// A name without an extension gets ".rtf", one with an extension keeps it. Names that could lead
// out of the folder are refused as a whole and not trimmed to their last part. The backslash
// counts as a separator too, although a Unix file system would take it as an ordinary character.
TEST(BestandAnlagen, TextdokumentNamenBleibenImOrdner)
{
    TestHilfen::TempOrdner o;
    const QString ordner = o.pfad();
    const struct {
        const char *eingabe;
        const char *ziel; // empty: refused
    } faelle[] = {
        {"notiz", "notiz.rtf"}, {"liste.txt", "liste.txt"}, {"alt.doc", "alt.doc"}, {"x.odt", "x.odt"},
        {"../x.rtf", ""},       {"..", ""},                 {"a/b.rtf", ""},        {"a\\b.rtf", ""},
        {"..\\x", ""},          {"/etc/x.rtf", ""},         {"", ""},               {".", ""},
    };
    for (const auto &f : faelle) {
        const QString ziel = TextdokumentZiel(ordner, QString::fromUtf8(f.eingabe));
        // The first character of ziel tells the two kinds of case apart. A refused name has to
        // give an empty string; QDir::filePath with an empty name would give the folder itself, so
        // it cannot serve as the expected value there.
        EXPECT_EQ(ziel, *f.ziel ? QDir(ordner).filePath(QString::fromUtf8(f.ziel)) : QString()) << f.eingabe;
    }
}

TEST(BestandAnlagen, VorlageWieImmerIhrNameGeschriebenIst)
{
    TestHilfen::TempOrdner o;
    // The template is stored in capitals while the target below ends in ".rtf", so on a file
    // system that tells case apart the copy succeeds only if the lookup ignores case.
    o.schreiben(QStringLiteral("Text.RTF"), "{\\rtf1 vorlage}");
    QDir(o.pfad()).mkdir(QStringLiteral("3"));
    const QString ziel = o.datei(QStringLiteral("3/notiz.rtf"));
    EXPECT_TRUE(TextdokumentVorlageKopieren(o.pfad(), ziel));
    EXPECT_EQ(o.lesen(QStringLiteral("3/notiz.rtf")), QByteArray("{\\rtf1 vorlage}"));
    // No template of the extension at all: refused.
    EXPECT_FALSE(TextdokumentVorlageKopieren(o.pfad(), o.datei(QStringLiteral("3/liste.txt"))));
}

TEST(BestandAnlagen, FotonamenZaehlenUndBleibenImOrdner)
{
    TestHilfen::TempOrdner o;
    const QString ordner = o.pfad();
    EXPECT_EQ(QFileInfo(WebcamFotoName(ordner, QStringLiteral("EL34"), QStringLiteral("12"))).fileName(), QStringLiteral("EL34#12_1.jpg"));
    o.schreiben(QStringLiteral("EL34#12_1.jpg"), "x");
    o.schreiben(QStringLiteral("EL34#12_2.jpg"), "x");
    // The number is counted up past the files already there: with _1 and _2 in the folder the next
    // name is _3. Nothing is created by asking for a name, so the caller has to save the photo
    // before it asks for the next.
    EXPECT_EQ(QFileInfo(WebcamFotoName(ordner, QStringLiteral("EL34"), QStringLiteral("12"))).fileName(), QStringLiteral("EL34#12_3.jpg"));
    const struct {
        const char *bezeichnung;
        const char *name;
    } faelle[] = {
        {"6SN7/VT231", "6SN7_VT231#12_1.jpg"}, {"..\\x", ".._x#12_1.jpg"},     {"../../x", ".._.._x#12_1.jpg"},
        {"a:b*c?d", "a_b_c_d#12_1.jpg"},      {"\"<q>\"", "__q__#12_1.jpg"},  {"..", "..#12_1.jpg"},
    };
    // Each separator or reserved character becomes one underscore and dots stay, so "../../x"
    // turns into ".._.._x". A bare ".." needs no replacement, as the added "#12_1.jpg" makes it an
    // ordinary file name. The number is 1 throughout because the photos above belong to another
    // designation.
    for (const auto &f : faelle) {
        const QString pfad = WebcamFotoName(ordner, QString::fromUtf8(f.bezeichnung), QStringLiteral("12"));
        EXPECT_EQ(pfad, QDir(ordner).filePath(QString::fromUtf8(f.name))) << f.bezeichnung;
        // Compares the parent folder as well, so a separator that got through into the name would
        // show up as a different folder.
        EXPECT_EQ(QFileInfo(pfad).absolutePath(), QFileInfo(ordner).absoluteFilePath()) << f.bezeichnung;
    }
}

TEST(BestandAnlagen, BackendFehlerNachPluginOrdner)
{
    TestHilfen::TempOrdner o;
    // The results told apart here: 2 when no backend plugin is found, whether the multimedia
    // folder is missing or empty, 0 when one is there, and 3 when the backend asked for by name
    // has no plugin although another one is present.
    EXPECT_EQ(Webcam::BackendPruefen({o.pfad()}, QString()), 2);
    QDir(o.pfad()).mkdir(QStringLiteral("multimedia"));
    EXPECT_EQ(Webcam::BackendPruefen({o.pfad()}, QString()), 2);
    o.schreiben(QStringLiteral("multimedia/libffmpegmediaplugin.so"), "x");
    // One letter of content is enough for a 0, so the check goes by the file name and does not
    // load the plugin.
    EXPECT_EQ(Webcam::BackendPruefen({o.pfad()}, QString()), 0);
    EXPECT_EQ(Webcam::BackendPruefen({o.pfad()}, QStringLiteral("ffmpeg")), 0);
    EXPECT_EQ(Webcam::BackendPruefen({o.pfad()}, QStringLiteral("gstreamer")), 3);
}

// ---- The editor ----

// Messages a stand-in tester instance of the folder receives on its local server.
class TesterInstanz {
public:
    explicit TesterInstanz(const QString &ordner) : m_instanz(TesterInstanzName(), ordner), m_ordner(ordner)
    {
        EXPECT_TRUE(m_instanz.pruefen());
        QObject::connect(&m_instanz, &EinzelInstanz::nachrichtErhalten, [this](const QByteArray &n) { nachrichten << n; });
    }
    // Everything that arrived up to a marker sent after the caller's messages.
    QList<QByteArray> bisJetzt()
    {
        // The marker takes the same way as the real messages, so once it is in, those sent before
        // it are in as well. That needs no guessed delay and also proves that nothing came:
        // "zeigen", "F3", "ende" gives back the first two, "ende" alone gives an empty list.
        EXPECT_TRUE(EinzelInstanz::senden(TesterInstanzName(), m_ordner, QByteArrayLiteral("ende")));
        EXPECT_TRUE(TestHilfen::warteBis([this] { return nachrichten.contains("ende"); }));
        QList<QByteArray> n = nachrichten;
        n.removeAll("ende");
        // Emptied so that the next call reports just the messages of the next action.
        nachrichten.clear();
        return n;
    }
    // Declared before m_instanz and therefore destroyed after it, so the connected lambda has a
    // live list for as long as the instance can emit.
    QList<QByteArray> nachrichten;

private:
    EinzelInstanz m_instanz;
    QString m_ordner;
};

// Gives each test its own open stock table and a fresh editor in the temporary folder. The folder
// and the recorded prompts (ordner, prompter) come from the base fixture. The editor works on
// global state, roehrenDb() and dbase(), so tests change those globals directly to steer it.
class BestandAnlagenTest : public BestandTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the folder that the paths below are built from.
        BestandTest::SetUp();
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, possibly without
        // an editor.
        ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
        ASSERT_EQ(dbase_open(ordner.datei("tubestock.dbf")), 1);
        RoehrenDbZustand &z = roehrenDb();
        z.sperrPfad = TubestockSperrPfad(ordner.datei("tubestock.dbf"));
        z.sperrBediener = QStringLiteral("Ich");
        dbase().multiUser = false;
        // The templates for new text documents have to lie in the program folder, since the
        // editor's button copies from there.
        for (const char *n : {"text.txt", "text.rtf", "text.doc"})
            QFile::copy(quelle(QStringLiteral("data/programm/") + QLatin1String(n)), ordner.datei(QLatin1String(n)));
        maske = std::make_unique<Tfrmtubestock_Maske>();
        maske->RoehrenartLaden(ordner.pfad());
    }
    void TearDown() override
    {
        // maske is null when SetUp stopped early. An editor still open is rejected and destroyed
        // while the table is open; dbase_close() comes after that.
        if (maske && maske->isVisible())
            maske->reject();
        maske.reset();
        dbase_close();
        BestandTest::TearDown();
    }
    // The editor shown (not modal) on record 3 with the designation, its folder holding files.
    void zeigen(const QString &bezeichnung, const QStringList &dateien = {})
    {
        // The record number is set before the window opens. The id and designation are written
        // into the record buffer after it is up, so nothing done while showing can replace them.
        // GlobalNachForm() comes last and carries the buffer into the form, with the files already
        // in the folder.
        roehrenDb().aktuellerDatensatz = 3;
        maske->show();
        // An ASSERT in a helper leaves just the helper, not the calling test; the failure is
        // recorded and the test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(maske.get()));
        roehrenDb().tubestock.satz.id = 3;
        roehrenDb().tubestock.satz.bezeichnung = bezeichnung;
        for (const QString &d : dateien)
            anlage(d, QByteArrayLiteral("x"));
        maske->GlobalNachForm();
    }
    // Fixed to record 3, the one zeigen() selects. Tests that type another number into the form
    // have to build their own path.
    QString anlagenordner() const { return ordner.datei(QStringLiteral("tubestock_docs/3")); }
    // Creates the folder when needed and replaces a file of the same name, which the tests use to
    // change an attachment behind the editor's back. The file is closed on return, so the content
    // is on disk before the caller goes on. The list is not refreshed here.
    QString anlage(const QString &name, const QByteArray &inhalt)
    {
        QDir().mkpath(anlagenordner());
        const QString pfad = QDir(anlagenordner()).filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    // A double click on the row of the file, as the mouse gives it.
    void doppelklickAuf(const QString &name, Qt::KeyboardModifiers tasten = {})
    {
        DateiListe *liste = maske->FileListBoxEx1;
        // Files may have been written since the list was last filled, and without the refresh
        // their rows would be missing.
        liste->aktualisieren();
        const QList<QListWidgetItem *> zeilen = liste->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(zeilen.size(), 1) << name.toStdString();
        const QPoint p = liste->visualItemRect(zeilen.first()).center();
        // Ctrl is sent as a key event of its own besides the modifier on the mouse events, as a
        // real keyboard would do it, and is released after the double click.
        if (tasten & Qt::ControlModifier)
            QTest::keyPress(liste, Qt::Key_Control, Qt::ControlModifier);
        // The plain click selects the row first, so the double click meets a current item.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, tasten, p);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, tasten, p);
        if (tasten & Qt::ControlModifier)
            QTest::keyRelease(liste, Qt::Key_Control, Qt::NoModifier);
    }
    QString uebergabeDatei() const { return ordner.datei(QStringLiteral("uebergabe.dat")); }
    // The exchange file as an outside reader sees it: the kinds and values in order.
    QString uebergabeRoh() const
    {
        // Each value is stored as one kind byte, a four-byte little-endian length and the data:
        // text in Windows-1252 for 'S', otherwise a 32-bit number. The bytes 69 04000000 01000000
        // are read as "i:1". Reading it in Python keeps the check independent of the program's own
        // reader, which could share a mistake with the writer.
        return python(QStringLiteral(R"(
import struct, sys
b = open(sys.argv[1], 'rb').read(); i = 0; out = []
while i < len(b):
    t = chr(b[i]); n = struct.unpack('<i', b[i+1:i+5])[0]; d = b[i+5:i+5+n]; i += 5 + n
    out.append(t + ':' + (d.decode('cp1252') if t == 'S' else str(struct.unpack('<i', d)[0])))
print('|'.join(out))
)"),
                      {uebergabeDatei()});
    }
    std::unique_ptr<Tfrmtubestock_Maske> maske;
};

TEST_F(BestandAnlagenTest, UebergabeAnLaufendenTesterMitKurvenwahl)
{
    TesterInstanz tester(ordner.pfad());
    zeigen(QStringLiteral("EL34"), {QStringLiteral("EL34_Valdrix.csv"), QStringLiteral("EF80_#3.rmd")});
    const QString kurve = QDir(anlagenordner()).filePath(QStringLiteral("EL34_Valdrix.csv"));

    // With Ctrl: four values, flag 1; the tube of the curve file is the last tube.
    doppelklickAuf(QStringLiteral("EL34_Valdrix.csv"), Qt::ControlModifier);
    EXPECT_TRUE(maske->lblMeldungValdrixStart->isVisible());
    EXPECT_EQ(maske->lblMeldungValdrixStart->text(), Meldungstext(740) + QLatin1Char(' ') + TesterProgrammPfad(ordner.pfad())
                                                         + QStringLiteral(" \"") + kurve + QLatin1Char('"'));
    // The order matters: "zeigen" comes first, and "F3" follows when the exchange file is ready to
    // be read.
    EXPECT_EQ(tester.bisJetzt(), (QList<QByteArray>{"zeigen", "F3"}));
    // The values in order are the kind, the full path, the tube and the Ctrl flag.
    EXPECT_EQ(uebergabeRoh(), QStringLiteral("S:Valdrix.csv|S:") + kurve + QStringLiteral("|S:EL34|i:1"));
    EXPECT_EQ(LetzteRoehreLesen(ordner.datei(QStringLiteral("LetzteRoehre.dat"))), QStringLiteral("EL34"));
    // The flag has to fall back after the hand-over, otherwise the next plain double click would
    // be passed on as one with Ctrl.
    EXPECT_FALSE(roehrenDb().anlagen.strgGedrueckt);
    // The label goes after four seconds.
    WartenMs(4100);
    EXPECT_FALSE(maske->lblMeldungValdrixStart->isVisible());

    // The next without Ctrl: 0.
    doppelklickAuf(QStringLiteral("EL34_Valdrix.csv"));
    EXPECT_EQ(tester.bisJetzt(), (QList<QByteArray>{"zeigen", "F3"}));
    EXPECT_EQ(uebergabeRoh(), QStringLiteral("S:Valdrix.csv|S:") + kurve + QStringLiteral("|S:EL34|i:0"));

    // A stored measurement: kind and path only.
    doppelklickAuf(QStringLiteral("EF80_#3.rmd"));
    EXPECT_EQ(tester.bisJetzt(), (QList<QByteArray>{"zeigen", "F3"}));
    EXPECT_EQ(uebergabeRoh(), QStringLiteral("S:rmd|S:") + QDir(anlagenordner()).filePath(QStringLiteral("EF80_#3.rmd")));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BestandAnlagenTest, GesperrterEinstellungsordnerSendetKeinF3)
{
    // The tester listens on the program folder while the settings go to a subfolder. That
    // subfolder can then be locked alone, with the attachments and the server still usable.
    TesterInstanz tester(ordner.pfad());
    const QString lokal = ordner.datei(QStringLiteral("lokal"));
    QDir().mkpath(lokal);
    bibliothek().einstellungenOrdner = lokal + QLatin1Char('/');
    zeigen(QStringLiteral("EL34"), {QStringLiteral("EF80_#3.rmd"), QStringLiteral("EL34_Valdrix.csv")});
    // An exchange file of an earlier hand-over must not be taken instead.
    ASSERT_TRUE(UebergabeSchreiben(QDir(lokal).filePath(QStringLiteral("uebergabe.dat")),
                                   {QStringLiteral("rmd"), QStringLiteral("/alt/EF80.rmd"), QString(), 0}));
    {
        // The block ends the lock before the temporary folder is cleaned up.
        TestHilfen::SchreibSperre sperre(lokal);
        doppelklickAuf(QStringLiteral("EF80_#3.rmd"));
        // The tester is brought up before the exchange file is written, so "zeigen" still arrives.
        // "F3" is held back, because it would make the tester take the old values prepared above.
        EXPECT_EQ(tester.bisJetzt(), QList<QByteArray>{"zeigen"});
        doppelklickAuf(QStringLiteral("EL34_Valdrix.csv"));
        // A curve file saves the last tube first. That already fails here, so the hand-over ends
        // before any message is sent.
        EXPECT_TRUE(tester.bisJetzt().isEmpty());
    }
    // One message for each double click. The second names LetzteRoehre.dat alone, which shows that
    // the exchange file was not tried after that failure.
    EXPECT_EQ(prompter.meldungen(), (QStringList{QStringLiteral("error: cannot save file 'uebergabe.dat', write protected?"),
                                                 QStringLiteral("error: cannot save file 'LetzteRoehre.dat', write protected?")}));
}

TEST_F(BestandAnlagenTest, OhneTesterStartetDasProgrammMitDemPfad)
{
    // A stand-in tester program that writes down its arguments, one a line.
    const QString protokoll = ordner.datei(QStringLiteral("argumente.txt"));
    // The script writes to a ".teil" file and then renames it. The wait below looks for the final
    // name, so it cannot catch a half-written list.
    ordner.schreiben(QStringLiteral("Valdrix"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"%1.teil\"\nmv \"%1.teil\" \"%1\"\n")
                                                    .arg(protokoll)
                                                    .toUtf8());
    QFile::setPermissions(ordner.datei(QStringLiteral("Valdrix")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    zeigen(QStringLiteral("EF80"), {QStringLiteral("EF80 #3 alt.rmd")});
    doppelklickAuf(QStringLiteral("EF80 #3 alt.rmd"));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return QFile::exists(protokoll); }));
    QFile f(protokoll);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The count of 1 shows that a path with spaces and "#" arrives as a single argument, neither
    // split nor cut.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + QDir(anlagenordner()).filePath(QStringLiteral("EF80 #3 alt.rmd"))
                                                  + QLatin1Char('\n'));
    // The path travels on the command line in this case, so no exchange file is left behind.
    EXPECT_FALSE(QFile::exists(uebergabeDatei()));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(BestandAnlagenTest, AndereDateienGehenAnDenDesktopNieAusgefuehrt)
{
    // Catches the addresses meant for the desktop, so no real application opens during the test.
    TestHilfen::DesktopFaenger desktop;
    zeigen(QStringLiteral("EF80"), {QStringLiteral("X.RMD"), QStringLiteral("prog.sh")});
    // With the execute right the refusal below is tested on a file that the system could really
    // run.
    QFile::setPermissions(QDir(anlagenordner()).filePath(QStringLiteral("prog.sh")), QFile::ReadOwner | QFile::ExeOwner);
    doppelklickAuf(QStringLiteral("X.RMD"));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.first().toLocalFile(), QDir(anlagenordner()).filePath(QStringLiteral("X.RMD")));
    // The tester program's path is missing from this text, unlike in the hand-over of a curve
    // file, because the file goes to the desktop.
    EXPECT_EQ(maske->lblMeldungValdrixStart->text(),
              Meldungstext(740) + QStringLiteral(" \"") + QDir(anlagenordner()).filePath(QStringLiteral("X.RMD")) + QLatin1Char('"'));
    // A program among the attachments is not started.
    doppelklickAuf(QStringLiteral("prog.sh"));
    // Still the one address of X.RMD; the script added none.
    EXPECT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("can't start file '") + QDir(anlagenordner()).filePath(QStringLiteral("prog.sh"))});
}

TEST_F(BestandAnlagenTest, BemerkungenNachDoppelklickHoechstensZehnVersuche)
{
    TestHilfen::DesktopFaenger desktop;
    zeigen(QStringLiteral("EF80"));
    maske->rtfBemerkung->setPlainText(QStringLiteral("im Feld"));
    anlage(kBemerkungDatei, QByteArrayLiteral("kein RTF"));
    maske->DateianlagenVerzeichnisAuswaehlen();
    const double vorher = Uhr::jetztMs();
    doppelklickAuf(kBemerkungDatei);
    // Ten tries have nine waits between them, so at least 9 * 200 = 1800 ms must pass. Fewer tries
    // or shorter waits would fall below that.
    const double dauer = Uhr::jetztMs() - vorher;
    // Waits of 200 ms between the tries, then it gives up (it used to try without end).
    EXPECT_GE(dauer, 9 * 200.0);
    // A failed read leaves the field as it was, so text typed by the user is not lost.
    EXPECT_EQ(maske->rtfBemerkung->toPlainText(), QStringLiteral("im Feld"));
    EXPECT_EQ(maske->lblMeldungValdrixStart->text(), QStringLiteral("remarks.rtf konnte nicht gelesen werden"));

    // A readable file is taken at once, also when the program becomes active again.
    QTextDocument d;
    d.setPlainText(QStringLiteral("neu"));
    anlage(kBemerkungDatei, Rtf::schreiben(d));
    doppelklickAuf(kBemerkungDatei);
    EXPECT_EQ(maske->rtfBemerkung->toPlainText(), QStringLiteral("neu"));
    d.setPlainText(QStringLiteral("danach bearbeitet"));
    anlage(kBemerkungDatei, Rtf::schreiben(d));
    // Emitting the signal by hand stands for coming back from the word processor, without
    // depending on a window manager to switch programs.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(maske->rtfBemerkung->toPlainText(), QStringLiteral("danach bearbeitet"));
}

TEST_F(BestandAnlagenTest, NeuesTextdokumentAusVorlage)
{
    TestHilfen::DesktopFaenger desktop;
    zeigen(QStringLiteral("EF80"));
    // This file lies two levels above the attachments of record 3, exactly where the second
    // refused name would lead if its backslashes were taken as separators.
    ordner.schreiben(QStringLiteral("x.rtf"), "nicht ueberschreiben");
    // Refused names: nothing written outside or inside the folder.
    prompter.texte = {QStringLiteral("../x.rtf"), QStringLiteral("..\\..\\x.rtf")};
    maske->btnTextdokument->click();
    maske->btnTextdokument->click();
    EXPECT_EQ(ordner.lesen(QStringLiteral("x.rtf")), QByteArray("nicht ueberschreiben"));
    EXPECT_TRUE(QDir(anlagenordner()).entryList(QDir::Files).isEmpty());
    // One message for each refused name.
    ASSERT_EQ(prompter.meldungen().size(), 2);
    EXPECT_TRUE(desktop.urls.isEmpty());
    ASSERT_FALSE(prompter.protokoll.isEmpty());
    EXPECT_EQ(prompter.protokoll.first().titel, Meldungstext(672));
    EXPECT_EQ(prompter.protokoll.first().text, Meldungstext(673));

    // "notiz" becomes "notiz.rtf", a copy of the template, opened as a document.
    prompter.texte = {QStringLiteral("notiz")};
    maske->btnTextdokument->click();
    const QString notiz = QDir(anlagenordner()).filePath(QStringLiteral("notiz.rtf"));
    // Compared byte by byte with the template in the program folder, so the copy is neither parsed
    // nor written anew.
    EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_docs/3/notiz.rtf")), ordner.lesen(QStringLiteral("text.rtf")));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.first().toLocalFile(), notiz);
    EXPECT_FALSE(maske->FileListBoxEx1->findItems(QStringLiteral("notiz.rtf"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(maske->isEnabled());
    // Cancel: nothing more.
    prompter.texte = {QString()};
    maske->btnTextdokument->click();
    // An empty answer counts as cancel: no further document is opened.
    EXPECT_EQ(desktop.urls.size(), 1);
}

TEST_F(BestandAnlagenTest, VorlagenSindVonUnseremCodec)
{
    QTextDocument leer;
    leer.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    // The shipped template has to equal, byte for byte, what our writer makes of an empty document
    // in Arial 10. A change to the writer's output therefore needs a new text.rtf as well.
    EXPECT_EQ(ordner.lesen(QStringLiteral("text.rtf")), Rtf::schreiben(leer));
    // The word-processor template is a document too (rich text under ".doc").
    EXPECT_TRUE(Rtf::istRtf(ordner.lesen(QStringLiteral("text.doc"))));
    EXPECT_TRUE(QFileInfo(ordner.datei(QStringLiteral("text.txt"))).isFile());
}

TEST_F(BestandAnlagenTest, EntfAblegenUndHinzufuegen)
{
    zeigen(QStringLiteral("EF80"), {QStringLiteral("a.txt")});
    TestHilfen::TempOrdner aussen;
    for (const char *n : {"1.txt", "2.txt", "3.txt"})
        aussen.schreiben(QLatin1String(n), n);
    // Three dropped files: all three copied.
    ASSERT_TRUE(TestHilfen::ablegen(maske->FileListBoxEx1, {QUrl::fromLocalFile(aussen.datei("1.txt")), QUrl::fromLocalFile(aussen.datei("2.txt")),
                                                            QUrl::fromLocalFile(aussen.datei("3.txt"))}));
    // entryList sorts by name, so the expected order does not depend on the order of the drop.
    EXPECT_EQ(QDir(anlagenordner()).entryList(QDir::Files), (QStringList{"1.txt", "2.txt", "3.txt", "a.txt"}));
    EXPECT_EQ(maske->FileListBoxEx1->count(), 4);
    // The button copies the first file chosen.
    aussen.schreiben(QStringLiteral("b.bmp"), "x");
    prompter.texte = {aussen.datei("b.bmp")};
    maske->btnHinzufuegen->click();
    EXPECT_TRUE(QFile::exists(QDir(anlagenordner()).filePath(QStringLiteral("b.bmp"))));
    EXPECT_EQ(maske->FileListBoxEx1->count(), 5);

    // Del removes the selected file at once; the remarks file empties the box.
    anlage(kBemerkungDatei, "{\\rtf1 x}");
    maske->FileListBoxEx1->aktualisieren();
    // The box is filled first; otherwise the check that deleting empties it would pass without any
    // effect.
    maske->rtfBemerkung->setPlainText(QStringLiteral("x"));
    maske->FileListBoxEx1->setCurrentItem(maske->FileListBoxEx1->findItems(kBemerkungDatei, Qt::MatchExactly).first());
    QTest::keyClick(maske->FileListBoxEx1, Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(QDir(anlagenordner()).filePath(kBemerkungDatei)));
    EXPECT_TRUE(maske->rtfBemerkung->toPlainText().isEmpty());
    // Four files after the drop, five with b.bmp, six with the remarks file, and five again after
    // Del.
    EXPECT_EQ(maske->FileListBoxEx1->count(), 5);
}

TEST_F(BestandAnlagenTest, VorschauUndRoehrenbild)
{
    roehrenDb().roehrenbilderVorhanden = true;
    QDir().mkpath(ordner.datei(QStringLiteral("tubepictures")));
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::red);
    for (const char *n : {"6SN7-VT231.jpg", "EL34.jpg", "nopicture.jpg"})
        ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("tubepictures/") + QLatin1String(n))));
    const struct {
        const char *bezeichnung;
        const char *bild; // empty: nopicture.jpg with an empty name
    } faelle[] = {{"6SN7/VT231", "6SN7-VT231.jpg"}, {"EL34 Mullard", "EL34.jpg"}, {"ECC83", ""}};
    // The designation is turned into a picture name: a slash becomes a dash, as in "6SN7/VT231" to
    // "6SN7-VT231.jpg", and "EL34 Mullard" finds "EL34.jpg" without the maker. A tube without a
    // picture shows the substitute, but the name label stays empty.
    for (const auto &f : faelle) {
        zeigen(QString::fromUtf8(f.bezeichnung));
        EXPECT_EQ(maske->labBildname->text(), *f.bild ? ordner.datei(QStringLiteral("tubepictures/") + QLatin1String(f.bild)) : QString())
            << f.bezeichnung;
        EXPECT_FALSE(maske->imgBild->pixmap().isNull()) << f.bezeichnung;
    }
    // A photo of the record comes before the tube picture; text files preview as text.
    ASSERT_TRUE(bild.save(anlage(QStringLiteral("foto.jpg"), {}), "JPG"));
    QTextDocument d;
    d.setPlainText(QStringLiteral("Text"));
    anlage(QStringLiteral("info.rtf"), Rtf::schreiben(d));
    anlage(QStringLiteral("kaputt.jpg"), "kein Bild");
    // EL34 has a tube picture of its own, so this shows that the record's photo wins over it.
    zeigen(QStringLiteral("EL34"));
    EXPECT_EQ(maske->labBildname->text(), QDir(anlagenordner()).filePath(QStringLiteral("foto.jpg")));
    auto klick = [&](const char *name) {
        QListWidgetItem *z = maske->FileListBoxEx1->findItems(QLatin1String(name), Qt::MatchExactly).first();
        QTest::mouseClick(maske->FileListBoxEx1->viewport(), Qt::LeftButton, {}, maske->FileListBoxEx1->visualItemRect(z).center());
    };
    klick("info.rtf");
    EXPECT_EQ(maske->PageControl1->currentIndex(), 1);
    EXPECT_EQ(maske->memTexte->toPlainText(), QStringLiteral("Text"));
    klick("kaputt.jpg");
    // A picture that cannot be decoded clears the preview, so the one shown before does not pass
    // for this file.
    EXPECT_TRUE(maske->imgBild->pixmap().isNull());
}

// ---- Webcam on the still source ----

class WebcamTest : public BestandAnlagenTest {
protected:
    // The still source is set before the window is built, so the window finds it from the start.
    void SetUp() override
    {
        BestandAnlagenTest::SetUp();
        QImage bild(640, 480, QImage::Format_RGB32);
        bild.fill(Qt::darkGreen);
        ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("standbild.png"))));
        Webcam::StandbildSetzen(ordner.datei(QStringLiteral("standbild.png")));
        webcam = std::make_unique<TfrmVideoCapture>();
    }
    void TearDown() override
    {
        webcam.reset();
        // The source is global to the process; without this reset it would carry over into later
        // tests. The window is destroyed before its source goes.
        Webcam::StandbildSetzen(QString());
        BestandAnlagenTest::TearDown();
    }
    // Width and height of a picture file by an outside reader.
    static QString groesse(const QString &datei)
    {
        // Needs ImageMagick's identify on the path. It reports the stored pixel size, so a turned
        // photo has to be turned in its pixels.
        QProcess p;
        p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w x %h"), datei});
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Not handed to the editor anywhere: its photo button reaches this window by itself, so the
    // window has to exist before the click.
    std::unique_ptr<TfrmVideoCapture> webcam;
};

TEST_F(WebcamTest, DreiFotosUndGedrehtesFormat)
{
    zeigen(QStringLiteral("EL34"));
    // The record buffer still says 3. The photos follow the number in the form, so they go to
    // folder 12.
    maske->edttubestock_Id->setText(QStringLiteral("12"));
    for (int i = 0; i < 3; ++i)
        maske->btnWebcamFoto->click();
    const QString ordner12 = ordner.datei(QStringLiteral("tubestock_docs/12"));
    EXPECT_EQ(QDir(ordner12).entryList(QDir::Files), (QStringList{"EL34#12_1.jpg", "EL34#12_2.jpg", "EL34#12_3.jpg"}));
    // Turned by 90 degrees (ticked by design): portrait, thumbnail 120 x 160.
    EXPECT_EQ(groesse(QDir(ordner12).filePath(QStringLiteral("EL34#12_3.jpg"))), QStringLiteral("480 x 640"));
    // The thumbnail is the photo at a quarter of its size: 480 x 640 becomes 120 x 160.
    EXPECT_EQ(webcam->Image2->size(), QSize(120, 160));
    EXPECT_EQ(webcam->edtDateiname->text(), QDir(ordner12).filePath(QStringLiteral("EL34#12_3.jpg")));
    EXPECT_EQ(maske->FileListBoxEx1->count(), 3);
    // After three photos the first one is shown, not the latest.
    EXPECT_EQ(maske->labBildname->text(), QDir(ordner12).filePath(QStringLiteral("EL34#12_1.jpg")));
    // Not turned: landscape.
    webcam->chkDrehen->setChecked(false);
    maske->edttubestock_Designatio->setText(QStringLiteral("6SN7/VT231"));
    maske->btnWebcamFoto->click();
    // The counter runs per designation, so the new name starts at _1 although three photos are
    // already in the folder.
    EXPECT_EQ(groesse(QDir(ordner12).filePath(QStringLiteral("6SN7_VT231#12_1.jpg"))), QStringLiteral("640 x 480"));
    EXPECT_EQ(webcam->Image2->size(), QSize(160, 120));
    // A designation that names a folder above stays in the record's folder.
    maske->edttubestock_Designatio->setText(QStringLiteral("..\\x"));
    maske->btnWebcamFoto->click();
    EXPECT_TRUE(QFile::exists(QDir(ordner12).filePath(QStringLiteral(".._x#12_1.jpg"))));
    // Looks in the program folder as well, where a photo that had climbed out of the record's
    // folder could have landed.
    EXPECT_EQ(QDir(ordner.pfad()).entryList({QStringLiteral("*.jpg")}, QDir::Files), QStringList());
    // The still source offers no source or format dialog.
    EXPECT_FALSE(webcam->btnVideoquelle->isEnabled());
    EXPECT_TRUE(webcam->btnZwischenablage->isEnabled());
}

TEST_F(WebcamTest, FotoEinesNeuenSatzesBekommtBeimSpeichernSeineNummer)
{
    // Has to be set before the editor is shown, so that it opens with a new record.
    roehrenDb().neuerDatensatzAngefordert = true;
    maske->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(maske.get()));
    maske->edttubestock_Designatio->setText(QStringLiteral("EL34"));
    maske->btnWebcamFoto->click();
    ASSERT_EQ(maske->FileListBoxEx1->count(), 1);
    // A new record has no number yet, so "(neu)" holds its place in the file name.
    EXPECT_EQ(maske->FileListBoxEx1->item(0)->text(), QStringLiteral("EL34#(neu)_1.jpg"));
    QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    EXPECT_FALSE(maske->isVisible());
    // Saving gives the record the number 12. The photo is then found in that folder, with "(neu)"
    // in its name replaced by 12.
    EXPECT_EQ(QDir(ordner.datei(QStringLiteral("tubestock_docs/12"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("EL34#12_1.jpg")}));
    // Read back from the table, so the picture mark is checked as stored and not as shown in the
    // form.
    dbase_read(12);
    EXPECT_EQ(dbase_feldtext(TubestockFeld::HatBild), QStringLiteral("ja"));
}

TEST_F(WebcamTest, RotationsflagInWebcamDat)
{
    const QString datei = ordner.datei(QStringLiteral("webcam.dat"));
    // Closing writes the box.
    webcam->show();
    webcam->chkDrehen->setChecked(false);
    webcam->close();
    QByteArray b = ordner.lesen(QStringLiteral("webcam.dat"));
    // The same layout as the exchange file: kind 69 ('i'), length 4 in little-endian order, then
    // the value, 0 for a box that is not ticked.
    EXPECT_EQ(b, QByteArray::fromHex("6904000000") + QByteArray::fromHex("00000000"));
    const struct {
        QByteArray inhalt;
        bool vorher, nachher;
    } faelle[] = {
        {QByteArray::fromHex("690400000001000000"), false, true},
        {QByteArray::fromHex("690400000000000000"), true, false},
        {QByteArray::fromHex("6904000000"), true, true},  // short: as designed
        {QByteArray::fromHex("6904"), false, false},
        {QByteArray(), true, true},
    };
    // In the complete files the box starts in the opposite state, so a read without effect would
    // be noticed. With short or empty content the box has to keep the state it had.
    for (const auto &f : faelle) {
        ordner.schreiben(QStringLiteral("webcam.dat"), f.inhalt);
        webcam->chkDrehen->setChecked(f.vorher);
        webcam->webcamDatLesen();
        EXPECT_EQ(webcam->chkDrehen->isChecked(), f.nachher) << f.inhalt.toHex().toStdString();
    }
}

TEST_F(WebcamTest, OhneKameraKeinFotoUndNichtsBlockiert)
{
    // A source that does not decode: no webcam.
    ordner.schreiben(QStringLiteral("standbild.png"), "kein Bild");
    zeigen(QStringLiteral("EL34"));
    maske->btnWebcamFoto->click();
    EXPECT_EQ(webcam->labStatusBar->text(), QStringLiteral("Fehler: Webcam nicht gefunden "));
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("keine Webcam gefunden")});
    EXPECT_FALSE(webcam->isVisible());
    EXPECT_FALSE(webcam->btnZwischenablage->isEnabled());
    // The check for a camera comes before any writing, so a failed photo does not even leave an
    // empty folder.
    EXPECT_FALSE(QFileInfo::exists(anlagenordner()));
}

TEST_F(WebcamTest, VorschauNurImAktivenFenster)
{
    webcam->show();
    ASSERT_TRUE(webcam->laeuft());
    webcam->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(webcam.get()));
    // Called directly instead of waiting for the timer, so the result depends just on which window
    // is active at this moment.
    webcam->tmrFormAktivTimer();
    EXPECT_EQ(webcam->labPreview->text(), Meldungstext(676));
    maske->show();
    maske->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(maske.get()));
    webcam->tmrFormAktivTimer();
    EXPECT_EQ(webcam->labPreview->text(), Meldungstext(675));
}

TEST_F(WebcamTest, SchliesstMitDerBestandsliste)
{
    TfrmTubestock_Liste liste;
    webcam->show();
    ASSERT_TRUE(webcam->laeuft());
    // The list was not shown at all, yet its reject() still has to stop the camera and close the
    // window.
    liste.reject();
    EXPECT_FALSE(webcam->isVisible());
    EXPECT_FALSE(webcam->laeuft());
    // The settings file shows that the window went through its normal closing, which saves the
    // box.
    EXPECT_TRUE(QFile::exists(ordner.datei(QStringLiteral("webcam.dat"))));
}

TEST_F(WebcamTest, TagZweiFotografiertUndSchliesst)
{
    roehrenDb().aktuellerDatensatz = 3;
    // The tag has to be in place before show(): with 2 the editor takes one photo and closes
    // without a click.
    maske->setProperty("tag", 2);
    bool zu = false;
    QObject::connect(maske.get(), &QDialog::finished, [&] { zu = true; });
    maske->show();
    EXPECT_TRUE(TestHilfen::warteBis([&] { return zu; }));
    // The editor is closed but not destroyed, so its number field can still be read to find the
    // folder.
    EXPECT_EQ(QDir(ordner.datei(QStringLiteral("tubestock_docs/") + maske->edttubestock_Id->text())).entryList({"*.jpg"}, QDir::Files).size(), 1);
}

} // namespace
