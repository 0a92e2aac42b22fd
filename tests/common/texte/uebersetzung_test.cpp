// Language files applied to real windows, and the language dialog, on the offscreen platform.
#include "common/TfrmUebersetzung.h"
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"
#include "common/sprachfenster.h"
#include "common/tagdatei.h"
#include "platform/prompt.h"
#include "platform/qtuebersetzung.h"
#include "tests/support/testhilfen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window laid out as later windows are: objectName = class name, controls named.
struct Testfenster : QWidget {
    // The controls are created without a parent; the layout in the constructor takes them over.
    QLabel *labTitel = new QLabel(QStringLiteral("Titel"));
    QLineEdit *edtName = new QLineEdit;
    QListWidget *lstAuswahl = new QListWidget;
    QComboBox *cboArt = new QComboBox;
    // One column more than the records have headings for, and one row more, to see what happens to
    // the rest.
    QTableWidget *grdWerte = new QTableWidget(2, 3);
    QGroupBox *rgModus = new QGroupBox;
    // The buttons take rgModus as parent while the members are initialised, so rgModus must stay
    // declared above them. They have no names of their own: the "RG" records reach them in order
    // through the group.
    QRadioButton *rb1 = new QRadioButton(QStringLiteral("a"), rgModus);
    QRadioButton *rb2 = new QRadioButton(QStringLiteral("b"), rgModus);
    QTabWidget *pgcSeiten = new QTabWidget;
    QWidget *tabEins = new QWidget;
    QTextEdit *memNotiz = new QTextEdit;
    QCheckBox *chkDruck = new QCheckBox;
    QChartView *chtKurve = new QChartView;
    // A series is not a widget and does not go into the layout. The chart takes ownership of it,
    // and records find it by its objectName.
    QLineSeries *serIa = new QLineSeries;

    Testfenster()
    {
        // Records address this window as "frmTest", without the leading T.
        setObjectName(QStringLiteral("TfrmTest"));
        auto *l = new QVBoxLayout(this);
        const QList<QPair<QWidget *, const char *>> namen = {
            {labTitel, "labTitel"}, {edtName, "edtName"},   {lstAuswahl, "lstAuswahl"}, {cboArt, "cboArt"},
            {grdWerte, "grdWerte"}, {rgModus, "rgModus"},   {pgcSeiten, "pgcSeiten"},   {memNotiz, "memNotiz"},
            {chkDruck, "chkDruck"}, {chtKurve, "chtKurve"},
        };
        for (const auto &[w, n] : namen) {
            w->setObjectName(QLatin1String(n));
            l->addWidget(w);
        }
        // A plain QGroupBox does not tell that it stands for a radio group. The property names the
        // class, so that the kind "TRadioGroup" in a record matches.
        rgModus->setProperty(vclKlasseEigenschaft(), QStringLiteral("TRadioGroup"));
        // The page carries the name a "TTabSheet" record uses; its text belongs to the tab of
        // pgcSeiten.
        tabEins->setObjectName(QStringLiteral("tabEins"));
        pgcSeiten->addTab(tabEins, QStringLiteral("Eins"));
        // Three old items against two translated ones, so an item that was not cleared would show
        // in the count.
        lstAuswahl->addItems({QStringLiteral("alt1"), QStringLiteral("alt2"), QStringLiteral("alt3")});
        cboArt->addItems({QStringLiteral("alt")});
        serIa->setObjectName(QStringLiteral("serIa"));
        chtKurve->chart()->addSeries(serIa);
    }
};

// Changes the working folder of the process for as long as the object lives. The tests name
// language files without a path, so they are looked up there.
class ArbeitsordnerWechsel {
public:
    // The initialiser notes the old folder before the body changes to the new one; the destructor
    // returns to it.
    explicit ArbeitsordnerWechsel(const QString &ordner) : m_vorher(QDir::currentPath()) { QDir::setCurrent(ordner); }
    ~ArbeitsordnerWechsel() { QDir::setCurrent(m_vorher); }

private:
    QString m_vorher;
};

// ASSERT can be used here because the function returns nothing. On failure it leaves this helper,
// not the calling test. The file is closed by the destructor of f, so it is complete when the
// function returns.
void lngSchreiben(const QString &pfad, const QString &textform)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(SprachdateiSchreiben(SprachTextformLesen(textform), f), 0);
}

// Stores the name of the chosen language file through TextSpeichern(); sprLesen() reads it back
// through TextLaden().
void sprSchreiben(const QString &pfad, const QString &name)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    TextSpeichern(name, f);
}

QString sprLesen(const QString &pfad)
{
    QFile f(pfad);
    // A missing file gives a text of its own, so it cannot be mistaken for a file that holds an
    // empty name.
    return f.open(QIODevice::ReadOnly) ? TextLaden(f) : QStringLiteral("<fehlt>");
}

namespace {

// Notes whether a widget was shown at all while the object lives.
class ZeigtSich : public QObject {
public:
    explicit ZeigtSich(QWidget *w) { w->installEventFilter(this); }
    // Stays true once the widget was shown, even if it has been hidden again since.
    bool gezeigt = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // A show event is merely noted; returning false lets the widget handle its events as
        // usual.
        if (e->type() == QEvent::Show)
            gezeigt = true;
        return false;
    }
};

} // namespace

// Gives each test a folder of its own as working folder, German texts, a fast clock and a prompter
// that records messages. The order of the members matters, as they are destroyed from the bottom
// up.
class Uebersetzung : public ::testing::Test {
protected:
    void SetUp() override
    {
        texteZuruecksetzen();
        StandardTexteSetzen();
    }
    void TearDown() override { texteZuruecksetzen(); }

    TestHilfen::TempOrdner ordner;
    // Needs the folder above it to exist already, and leaves it again before that one is
    // destroyed.
    ArbeitsordnerWechsel wechsel{ordner.pfad()};
    // Speeds up the waits of the program, such as the one before the dialog closes after OK.
    TestHilfen::SchnelleUhr uhr{10000.0};
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
};

// The records for Testfenster, with some that must do nothing: a kind that does not fit the
// control, an empty text, an unknown window and an unknown control. "LABTITEL" checks that case is
// ignored. The tool test compares its output with this text character by character, so keep it
// exactly as the writer produces it, with no comments or blank lines.
const char *const kEnglisch =
    "-\t-\tTextvariable\t4\t not found\n"
    "frmTest\t-\tTForm\t0\t - Test window\n"
    "frmTest\tLABTITEL\tTLabel\t0\tTitle\n"
    "frmTest\tedtName\tTEdit\t0\tname\n"
    "frmTest\tedtName\tTLabel\t0\tkind does not match\n"
    "frmTest\tlstAuswahl\tLB\t0\tfirst\n"
    "frmTest\tlstAuswahl\tLB\t0\tsecond\n"
    "frmTest\tcboArt\tCB\t0\tone\n"
    "frmTest\tcboArt\tCB\t0\ttwo\n"
    "frmTest\tgrdWerte\tCH\t0\tU\n"
    "frmTest\tgrdWerte\tCH\t0\tI\n"
    "frmTest\tgrdWerte\tRH\t0\trow\n"
    "frmTest\trgModus\tTRadioGroup\t0\tMode\n"
    "frmTest\trgModus\tRG\t0\tstatic\n"
    "frmTest\trgModus\tRG\t0\tdynamic\n"
    "frmTest\ttabEins\tTTabSheet\t0\tOne\n"
    "frmTest\tmemNotiz\tTMemo\t0\tline 1\\nline 2\n"
    "frmTest\tchkDruck\tTCheckBox\t0\tprint\n"
    "frmTest\tserIa\tTLineSeries\t0\tanode current\n"
    "frmTest\tlabTitel\tTLabel\t0\t\n"
    "frmFehlt\tlabTitel\tTLabel\t0\tno such window\n"
    "frmTest\tlabFehlt\tTLabel\t0\tno such control\n"
    "TV2\tDoppeltriode\tTextvariable\t10000\tdouble triode\n";

TEST_F(Uebersetzung, SprachdateiSetztTexteAufDenFenstern)
{
    // The window must exist before the file is loaded, because records go to windows that are
    // there at that moment. It need not be shown.
    Testfenster f;
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    texte().sprachdatei = QStringLiteral("english.lng");
    TfrmUebersetzung dlg;
    dlg.actFremdspracheLadenExecute();

    EXPECT_EQ(Meldungstext(4), QStringLiteral(" not found"));
    // The text of a "TForm" record is appended to the program title and does not replace it.
    EXPECT_EQ(f.windowTitle(), texte().programmtitel + QStringLiteral(" - Test window"));
    // Holds even though a later record for this label has an empty text.
    EXPECT_EQ(f.labTitel->text(), QStringLiteral("Title"));
    // The second record for this field has the kind "TLabel", which does not fit a line edit, and
    // must not overwrite the first.
    EXPECT_EQ(f.edtName->text(), QStringLiteral("name"));
    ASSERT_EQ(f.lstAuswahl->count(), 2);
    EXPECT_EQ(f.lstAuswahl->item(0)->text(), QStringLiteral("first"));
    EXPECT_EQ(f.lstAuswahl->item(1)->text(), QStringLiteral("second"));
    ASSERT_EQ(f.cboArt->count(), 2);
    EXPECT_EQ(f.cboArt->itemText(1), QStringLiteral("two"));
    EXPECT_EQ(f.grdWerte->horizontalHeaderItem(0)->text(), QStringLiteral("U"));
    EXPECT_EQ(f.grdWerte->horizontalHeaderItem(1)->text(), QStringLiteral("I"));
    // Without a heading of its own QTableWidget numbers a column, so this one would read "3". The
    // empty text shows that the run of headings clears the old ones first. It is read from the
    // model because a column without a heading item has none to ask.
    EXPECT_EQ(f.grdWerte->model()->headerData(2, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(f.grdWerte->verticalHeaderItem(0)->text(), QStringLiteral("row"));
    EXPECT_EQ(f.rgModus->title(), QStringLiteral("Mode"));
    EXPECT_EQ(f.rb1->text(), QStringLiteral("static"));
    EXPECT_EQ(f.rb2->text(), QStringLiteral("dynamic"));
    EXPECT_EQ(f.pgcSeiten->tabText(0), QStringLiteral("One"));
    // The \n of the text form has become a real line break.
    EXPECT_EQ(f.memNotiz->toPlainText(), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(f.chkDruck->text(), QStringLiteral("print"));
    EXPECT_EQ(f.serIa->name(), QStringLiteral("anode current"));
    EXPECT_EQ(TexteUebersetzen(QStringLiteral("Doppeltriode")), QStringLiteral("double triode"));
    EXPECT_TRUE(prompter.protokoll.isEmpty());
}

// A "TComboBox" record sets the text the combo box shows: the current item of one that
// takes no typing (whose text is not among its items), the edit line of one that does.
TEST_F(Uebersetzung, ComboboxTextWirdUebersetzt)
{
    QWidget f;
    f.setObjectName(QStringLiteral("TfrmTest"));
    auto *l = new QVBoxLayout(&f);
    auto *fest = new QComboBox;
    fest->setObjectName(QStringLiteral("cboFest"));
    fest->addItems({QStringLiteral("Triode"), QStringLiteral("Pentode")});
    // Selects the second item, so that a change to the first instead of the current one would be
    // noticed.
    fest->setCurrentIndex(1);
    auto *frei = new QComboBox;
    frei->setObjectName(QStringLiteral("cboFrei"));
    frei->setEditable(true);
    frei->addItems({QStringLiteral("deutsch")});
    // Has no items and thus no current one; its record must not add any.
    auto *leer = new QComboBox;
    leer->setObjectName(QStringLiteral("cboLeer"));
    for (QComboBox *c : {fest, frei, leer})
        l->addWidget(c);
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")),
                 QStringLiteral("frmTest\tcboFest\tTComboBox\t0\tpentode (en)\n"
                                "frmTest\tcboFrei\tTComboBox\t0\tenglish\n"
                                "frmTest\tcboLeer\tTComboBox\t0\tnothing to show\n"));
    texte().sprachdatei = QStringLiteral("english.lng");
    TfrmUebersetzung dlg;
    dlg.actFremdspracheLadenExecute();
    EXPECT_EQ(fest->currentText(), QStringLiteral("pentode (en)"));
    // The translated text is what the box shows; the number of items and the other item stay as
    // they were.
    EXPECT_EQ(fest->count(), 2);
    EXPECT_EQ(fest->itemText(0), QStringLiteral("Triode"));
    EXPECT_EQ(frei->currentText(), QStringLiteral("english"));
    // For the editable box the edit line changes and the list keeps its German item.
    EXPECT_EQ(frei->itemText(0), QStringLiteral("deutsch"));
    EXPECT_EQ(leer->count(), 0);
    EXPECT_TRUE(prompter.protokoll.isEmpty());
}

TEST_F(Uebersetzung, FehlendeSprachdateiMeldetUndLaesstDeutsch)
{
    // A name without a file and no name at all must end in the same message.
    for (const QString &name : {QStringLiteral("fehlt.lng"), QString()}) {
        // The prompter lives through both rounds, so the message of the first must go before the
        // second is checked.
        prompter.protokoll.clear();
        texte().sprachdatei = name;
        TfrmUebersetzung dlg;
        dlg.actFremdspracheLadenExecute();
        EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("language-file not found")});
        EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
    }
}

TEST_F(Uebersetzung, GespeicherteWahlWirdBeimStartAngewendet)
{
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    sprSchreiben(ordner.datei(spracheSprDatei()), QStringLiteral("english.lng"));
    TfrmUebersetzung dlg;
    // With a stored choice the call reads the name, keeps it in sprachdatei and loads that file
    // without opening the dialog.
    dlg.actSpracheLadenExecute();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(texte().sprachdatei, QStringLiteral("english.lng"));
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" not found"));
}

TEST_F(Uebersetzung, DeutschLiestKeineDatei)
{
    // Even a file of that name is not read.
    lngSchreiben(ordner.datei(QStringLiteral("deutsch.lng")), QString::fromUtf8(kEnglisch));
    // The file named here holds the English texts on purpose: if it were read, entry 4 would say "
    // not found".
    sprSchreiben(ordner.datei(spracheSprDatei()), QStringLiteral("deutsch.lng"));
    TfrmUebersetzung dlg;
    dlg.actSpracheLadenExecute();
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
    EXPECT_FALSE(FremdspracheGewaehlt());
    EXPECT_TRUE(prompter.protokoll.isEmpty());
}

TEST_F(Uebersetzung, LeereSpracheSprGibtDieMeldung)
{
    // The file exists but is empty. That is not a first start, so no dialog opens; the empty name
    // is reported like a missing file.
    ordner.schreiben(spracheSprDatei(), QByteArray());
    TfrmUebersetzung dlg;
    dlg.actSpracheLadenExecute();
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("language-file not found")});
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
}

TEST_F(Uebersetzung, ErststartZeigtDialogUndSpeichertDieWahl)
{
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    // A file of this name adds a second "deutsch" beside the built-in entry, which is why the
    // expected list has it twice.
    lngSchreiben(ordner.datei(QStringLiteral("deutsch.lng")), QString::fromUtf8(kEnglisch));
    // A file without the .lng ending must not appear among the choices.
    ordner.schreiben(QStringLiteral("liesmich.txt"), "x");
    TfrmUebersetzung dlg;
    QStringList eintraege;
    // Set up before the dialog opens, so that even a brief appearance of the notice is caught.
    ZeigtSich hinweis(dlg.rtfMitteilung);
    // actSpracheLadenExecute() returns only after the dialog has closed, so the clicks are queued
    // beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(texte().sprachwahlErststart);
        for (int i = 0; i < dlg.cboSprache->count(); ++i)
            eintraege.append(dlg.cboSprache->itemText(i));
        dlg.cboSprache->setCurrentIndex(eintraege.indexOf(QStringLiteral("english")));
        dlg.btnOK->click();
    });
    dlg.actSpracheLadenExecute();
    // Sorted so that the order of the entries plays no part in the comparison.
    eintraege.sort();
    EXPECT_EQ(eintraege, (QStringList{"deutsch", "deutsch", "english"}));
    EXPECT_FALSE(hinweis.gezeigt); // no restart notice at the first start
    EXPECT_FALSE(texte().sprachwahlErststart);
    // The box shows "english"; the ending is added again when the choice is saved.
    EXPECT_EQ(sprLesen(ordner.datei(spracheSprDatei())), QStringLiteral("english.lng"));
    // At the first start the chosen file is loaded as soon as the dialog has closed.
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" not found"));
}

TEST_F(Uebersetzung, ErststartMitDeutsch)
{
    lngSchreiben(ordner.datei(QStringLiteral("deutsch.lng")), QString::fromUtf8(kEnglisch));
    TfrmUebersetzung dlg;
    QTimer::singleShot(0, &dlg, [&] {
        // Whichever of the two "deutsch" entries comes first, the name saved is the same.
        dlg.cboSprache->setCurrentIndex(0);
        dlg.close(); // the close box saves as well
    });
    dlg.actSpracheLadenExecute();
    EXPECT_EQ(sprLesen(ordner.datei(spracheSprDatei())), QStringLiteral("deutsch.lng"));
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
}

TEST_F(Uebersetzung, AusDemServicefensterMitNeustartHinweisUndVorauswahl)
{
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    lngSchreiben(ordner.datei(QStringLiteral("francais.lng")), QString::fromUtf8(kEnglisch));
    // The current language file decides which entry is selected when the dialog opens.
    texte().sprachdatei = QStringLiteral("english.lng");
    TfrmUebersetzung dlg;
    QString vorausgewaehlt;
    // The notice shows while OK waits before the window closes (seen as its show event: a
    // look from a timer could miss the short wait of the fast clock).
    ZeigtSich hinweis(dlg.rtfMitteilung);
    QTimer::singleShot(0, &dlg, [&] {
        vorausgewaehlt = dlg.cboSprache->currentText();
        dlg.cboSprache->setCurrentText(QStringLiteral("francais"));
        dlg.btnOK->click();
    });
    // Opened directly, not through actSpracheLadenExecute(), so the flag for the first start is
    // not set and the notice is due.
    dlg.exec();
    EXPECT_EQ(vorausgewaehlt, QStringLiteral("english"));
    EXPECT_TRUE(hinweis.gezeigt);
    EXPECT_EQ(sprLesen(ordner.datei(spracheSprDatei())), QStringLiteral("francais.lng"));
    // Nothing is translated before the next start.
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
}

TEST_F(Uebersetzung, EnterImEingabefeldSchliesstMitGetipptemNamen)
{
    TfrmUebersetzung dlg;
    QTimer::singleShot(0, &dlg, [&] {
        dlg.cboSprache->hidePopup();
        // A typed name is taken as it is: it gets the .lng ending and is stored although no such
        // file exists.
        dlg.cboSprache->lineEdit()->setText(QStringLiteral("klingonisch"));
        QTest::keyClick(dlg.cboSprache->lineEdit(), Qt::Key_Return);
    });
    // Marks a first start. The queued function cannot run before exec(), so setting the flag here
    // is early enough.
    texte().sprachwahlErststart = true;
    dlg.exec();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(sprLesen(ordner.datei(spracheSprDatei())), QStringLiteral("klingonisch.lng"));
}

TEST_F(Uebersetzung, ClientFormOhneVorauswahl)
{
    texte().sprachdatei = QStringLiteral("english.lng");
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    // The second argument selects the client form. It starts with "deutsch" although english.lng
    // is both set and present, whereas the ordinary form would select it.
    TfrmUebersetzung dlg(nullptr, true);
    QString text;
    QTimer::singleShot(0, &dlg, [&] {
        text = dlg.cboSprache->currentText();
        dlg.close();
    });
    dlg.exec();
    EXPECT_EQ(text, QStringLiteral("deutsch"));
}

TEST_F(Uebersetzung, DialogGrundform)
{
    TfrmUebersetzung dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("TfrmUebersetzung"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Spracheinstellung"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Bitte wählen Sie die Sprache aus."));
    EXPECT_EQ(dlg.cboSprache->currentText(), QStringLiteral("deutsch"));
    EXPECT_FALSE(dlg.rtfMitteilung->isVisible());
    EXPECT_TRUE(dlg.rtfMitteilung->isReadOnly());
}

// The tool writes a language file from the text form and dumps it back.
TEST_F(Uebersetzung, WerkzeugHinUndZurueck)
{
    const QString werkzeug = QStringLiteral(QT_TESTCASE_BUILDDIR "/../werkzeuge/lngwerkzeug");
    // The tool is a separate program, so the test is skipped where it has not been built.
    if (!QFile::exists(werkzeug))
        GTEST_SKIP() << "lngwerkzeug not built";
    // The comment line in front is dropped on reading, so the text that comes back equals
    // kEnglisch without it.
    ordner.schreiben(QStringLiteral("english.txt"), QByteArray("# Kommentar\n") + kEnglisch);
    // execute() waits for the tool to end and returns its exit code, so the file can be used right
    // after.
    ASSERT_EQ(QProcess::execute(werkzeug, {QStringLiteral("schreiben"), ordner.datei(QStringLiteral("english.txt")),
                                           ordner.datei(QStringLiteral("english.lng"))}),
              0);
    ASSERT_EQ(QProcess::execute(werkzeug, {QStringLiteral("lesen"), ordner.datei(QStringLiteral("english.lng")),
                                           ordner.datei(QStringLiteral("zurueck.txt"))}),
              0);
    EXPECT_EQ(QString::fromUtf8(ordner.lesen(QStringLiteral("zurueck.txt"))), QString::fromUtf8(kEnglisch));
    // Three fields instead of five: the tool must report failure and leave no output file behind.
    ordner.schreiben(QStringLiteral("kaputt.txt"), "nur\tdrei\tfelder\n");
    EXPECT_NE(QProcess::execute(werkzeug, {QStringLiteral("schreiben"), ordner.datei(QStringLiteral("kaputt.txt")),
                                           ordner.datei(QStringLiteral("kaputt.lng"))}),
              0);
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("kaputt.lng"))));

    // The file written by the tool must also work in the program itself.
    Testfenster f;
    texte().sprachdatei = QStringLiteral("english.lng");
    TfrmUebersetzung dlg;
    dlg.actFremdspracheLadenExecute();
    EXPECT_EQ(f.labTitel->text(), QStringLiteral("Title"));
}

} // namespace

namespace {

// The button texts of the message box the widget prompter shows for a question with
// Yes and Cancel, read while it is open; the box is answered with its Cancel button.
QStringList knoepfeDerFrage(Prompt::Antwort &antwort)
{
    // Inside this helper the name hides the function texte().
    QStringList texte;
    QTimer warter;
    warter.setInterval(1);
    // Prompt::frage() blocks until the box is answered, so the timer looks for the box from within
    // the box's own event loop and returns at once while none is open.
    QObject::connect(&warter, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so the box is read and answered once.
        warter.stop();
        // Button texts mark their shortcut key with an ampersand, which is removed for the
        // comparison.
        for (QAbstractButton *b : box->buttons())
            texte << b->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::Cancel)->click();
    });
    warter.start();
    // The scripted prompter stays switched off when this function returns; the caller has to
    // install it again.
    Prompt::setzen(nullptr); // the program's own widget prompter
    antwort = Prompt::frage(QStringLiteral("Weiter?"), QStringLiteral("Test"), Prompt::Knoepfe::JaAbbrechen);
    return texte;
}

} // namespace

// The chosen language file brings Qt's translation of its language: a message box of the
// real prompter says "Ja" / "Abbrechen" with the German language, Qt's English with an
// English file; a file that cannot be read leaves the German texts, Qt's too.
TEST_F(Uebersetzung, QtTexteInDerGewaehltenSprache)
{
    // Without Qt's German translation the buttons would appear in English and the cases below
    // would say nothing.
    ASSERT_TRUE(QFileInfo::exists(QtUebersetzung::ordner() + QStringLiteral("/qtbase_de.qm")))
        << "qt6-translations-l10n (scripts/setup.sh installs it)";
    lngSchreiben(ordner.datei(QStringLiteral("english.lng")), QString::fromUtf8(kEnglisch));
    // One record is enough, because Qt's language follows from the name of the file and not from
    // its contents.
    lngSchreiben(ordner.datei(QStringLiteral("francais.lng")), QStringLiteral("-\t-\tTextvariable\t4\t introuvable\n"));
    lngSchreiben(ordner.datei(QStringLiteral("italiano.lng")), QStringLiteral("-\t-\tTextvariable\t4\t non trovato\n"));
    struct Fall {
        const char *sprachdatei;
        QStringList knoepfe;
    };
    // "fehlt.lng" comes last on purpose: after the Italian round it shows that a failed load goes
    // back to German and does not keep the language before it.
    const Fall faelle[] = {
        {"deutsch.lng", {QStringLiteral("Ja"), QStringLiteral("Abbrechen")}},
        {"english.lng", {QStringLiteral("Yes"), QStringLiteral("Cancel")}},
        {"francais.lng", {QStringLiteral("Oui"), QStringLiteral("Annuler")}},
        {"italiano.lng", {QStringLiteral("Sì"), QStringLiteral("Annulla")}},
        {"fehlt.lng", {QStringLiteral("Ja"), QStringLiteral("Abbrechen")}},
    };
    for (const Fall &f : faelle) {
        sprSchreiben(ordner.datei(spracheSprDatei()), QString::fromLatin1(f.sprachdatei));
        TfrmUebersetzung dlg;
        dlg.actSpracheLadenExecute();
        // Starts with an answer the click cannot give, so Abbrechen must come from the box.
        Prompt::Antwort antwort = Prompt::Antwort::Ok;
        QStringList knoepfe = knoepfeDerFrage(antwort);
        // Must happen before the next round: the missing file there raises a message, which would
        // otherwise open a real box and wait for an answer.
        Prompt::setzen(&prompter);
        // The order of the buttons depends on the platform's style, so both lists are sorted.
        knoepfe.sort();
        QStringList erwartet = f.knoepfe;
        erwartet.sort();
        EXPECT_EQ(knoepfe.join(QLatin1Char('/')).toStdString(), erwartet.join(QLatin1Char('/')).toStdString())
            << f.sprachdatei;
        EXPECT_EQ(antwort, Prompt::Antwort::Abbrechen) << f.sprachdatei;
    }
    // Still the state after the last case, the file that could not be read.
    EXPECT_EQ(QtUebersetzung::sprache(), QStringLiteral("de"));
    // The translation applies to the whole application, so the test does not leave German loaded
    // for those after it.
    QtUebersetzung::laden(QString());
}

TEST(QtSprache, VonDerSprachdatei)
{
    // Case is ignored, the French name is known with and without the cedilla, and no name counts
    // as German. English and a name without an assigned language, such as espanol, give an empty
    // text, which leaves Qt's own English.
    const std::pair<const char *, const char *> faelle[] = {
        {"deutsch.lng", "de"},  {"", "de"},          {"Deutsch.LNG", "de"},  {"english.lng", ""},
        {"francais.lng", "fr"}, {"français.lng", "fr"}, {"italiano.lng", "it"}, {"espanol.lng", ""},
    };
    for (const auto &[datei, sprache] : faelle)
        EXPECT_EQ(QtSpracheVonSprachdatei(QString::fromUtf8(datei)), QString::fromLatin1(sprache)) << datei;
}
