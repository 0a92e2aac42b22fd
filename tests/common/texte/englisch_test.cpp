// The English language file the program folder ships: made from its text form by the
// language tool, complete for the message table and for every window of the programs, and
// switching real windows and Qt's own texts to English.
#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"
#include "common/sprachfenster.h"
#include "common/tagdatei.h"
#include "database/dbfenster.h"
#include "platform/qtuebersetzung.h"
#include "setup/client/TfrmValdrix_makeclient.h"
#include "tester/main/fensterliste.h"
#include "tests/database/umgebung.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QHash>
#include <QTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString englischDatei() { return QStringLiteral("english.lng"); }

// The file as the build put it into the program folder.
QList<SprachEintrag> englischeEintraege()
{
    QFile f(TestHilfen::programmordner() + QLatin1Char('/') + englischDatei());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    return SprachdateiLesen(f);
}

// Edits and combo boxes hold values that the programs store, compare or parse (a heating
// kind, a socket, a window height, a file name): a translation would change data, so they
// are left out, and an English record for one of them is a fault.
bool HaeltWerte(const QString &art)
{
    return art == QLatin1String("TEdit") || art == QLatin1String("TAdvEdit") || art == QLatin1String("TComboBox")
        || art == QLatin1String("CB");
}

bool hatBuchstaben(const QString &text)
{
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// A control record's address: window, control and kind (names without case, as the loader
// compares them).
QString schluessel(const SprachEintrag &e)
{
    return e.form.toLower() + QLatin1Char('\t') + e.komponente.toLower() + QLatin1Char('\t') + e.art;
}

// The texts of each address: the lines of a list run, in order, or the one text.
QHash<QString, QStringList> nachAdresse(const QList<SprachEintrag> &eintraege)
{
    QHash<QString, QStringList> h;
    for (const SprachEintrag &e : eintraege)
        if (e.art != textvariablenArt())
            h[schluessel(e)].append(e.text);
    return h;
}

QList<SprachEintrag> eintraegeDerFenster(const QList<QWidget *> &fenster)
{
    QList<SprachEintrag> l;
    for (QWidget *w : fenster)
        l += SprachEintraegeDesFensters(w);
    return l;
}

// Every text the windows show that a language file can switch has its English record (a
// list the same number of lines), and no English record names a control the windows do
// not have. Missing records are reported in the text form, German text in place of the
// translation.
void vollstaendigPruefen(const QList<SprachEintrag> &deutsch)
{
    const QHash<QString, QStringList> englisch = nachAdresse(englischeEintraege());
    const QHash<QString, QStringList> vorhanden = nachAdresse(deutsch);
    QList<SprachEintrag> fehlend;
    for (const SprachEintrag &e : deutsch) {
        if (HaeltWerte(e.art))
            continue;
        const QStringList zeilen = vorhanden.value(schluessel(e));
        const bool zuUebersetzen = std::any_of(zeilen.begin(), zeilen.end(), hatBuchstaben);
        if (zuUebersetzen && englisch.value(schluessel(e)).size() != zeilen.size())
            fehlend.append(e);
    }
    EXPECT_TRUE(fehlend.isEmpty()) << "without English text:\n" << SprachTextformSchreiben(fehlend).toStdString();

    QSet<QString> formen;
    for (const SprachEintrag &e : deutsch)
        formen.insert(e.form.toLower());
    QStringList fremd;
    for (auto it = englisch.begin(); it != englisch.end(); ++it)
        // A caption record addresses the window itself (whose title starts with the title
        // of the program that runs it, so it is dumped only in the tester program).
        if (formen.contains(it.key().section(QLatin1Char('\t'), 0, 0)) && it.key().section(QLatin1Char('\t'), 2) != QLatin1String("TForm")
            && (!vorhanden.contains(it.key()) || HaeltWerte(it.key().section(QLatin1Char('\t'), 2))))
            fremd.append(it.key());
    fremd.sort();
    EXPECT_TRUE(fremd.isEmpty()) << "English records for no control or for a value:\n" << fremd.join(QLatin1Char('\n')).toStdString();
}

// Every caption of the windows can be reached by a language file; listed otherwise: a
// label, button or group showing letters whose control has no name, or whose name an
// earlier control of its window has already (the loader finds the first of a name only). A radio button of a radio group is an item of
// the group's list; the buttons of a button box carry Qt's own texts; a folder shown as it
// is named (".\\Sockel\\") is no text of a language.
void beschriftungenErreichbar(const QList<QWidget *> &fenster)
{
    QStringList l;
    for (QWidget *w : fenster) {
        FensterBereit(w);
        for (QWidget *k : w->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(k))
                text = label->text();
            else if (auto *knopf = qobject_cast<QAbstractButton *>(k))
                text = knopf->text();
            else if (auto *gruppe = qobject_cast<QGroupBox *>(k))
                text = gruppe->title();
            if (!hatBuchstaben(text) || qobject_cast<QDialogButtonBox *>(k->parentWidget()) || text.startsWith(QLatin1String(".\\")))
                continue;
            if (qobject_cast<QRadioButton *>(k) && k->parentWidget()
                && k->parentWidget()->property(vclKlasseEigenschaft()).toString() == QLatin1String("TRadioGroup"))
                continue;
            if (!k->objectName().isEmpty() && FensterSprachZiel::komponenteSuchen(w, k->objectName()) == k)
                continue;
            l << w->objectName() + QStringLiteral(": ") + QLatin1String(k->metaObject()->className()) + QStringLiteral(" \"")
                     + text + QStringLiteral("\" ") + k->objectName();
        }
    }
    EXPECT_TRUE(l.isEmpty()) << "captions without a name of their own:\n" << l.join(QLatin1Char('\n')).toStdString();
}

// Chooses English as the language dialog does and runs the start-up's language step.
void englischWaehlen(const QString &programmordner)
{
    ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QLatin1Char('/') + englischDatei(),
                            programmordner + QLatin1Char('/') + englischDatei()));
    QFile spr(programmordner + QLatin1Char('/') + spracheSprDatei());
    ASSERT_TRUE(spr.open(QIODevice::WriteOnly));
    TextSpeichern(englischDatei(), spr);
    spr.close();
    // The program's own language dialog, as at its start (a second one would stand in the way
    // of the records for the dialog itself).
    if (auto *dlg = qobject_cast<TfrmUebersetzung *>(FensterVon(QStringLiteral("TfrmUebersetzung")))) {
        dlg->actSpracheLadenExecute();
    } else {
        TfrmUebersetzung eigener;
        eigener.actSpracheLadenExecute();
    }
}

// After the switch every window shows the English text of each of its records.
void englischAngezeigt(const QList<QWidget *> &fenster)
{
    const QHash<QString, QStringList> englisch = nachAdresse(englischeEintraege());
    const QHash<QString, QStringList> angezeigt = nachAdresse(eintraegeDerFenster(fenster));
    QStringList falsch;
    for (auto it = angezeigt.begin(); it != angezeigt.end(); ++it)
        if (englisch.contains(it.key()) && englisch.value(it.key()) != it.value())
            falsch.append(it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char('|')));
    falsch.sort();
    EXPECT_TRUE(falsch.isEmpty()) << "not English after the switch:\n" << falsch.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QtUebersetzung::sprache(), QString());
}

// The layout findings of every window the operator can open (shown, each tab page walked,
// a modal one it opens on the way closed at once), on the smallest screen the windows must
// fit. Numbers and quoted texts are left out: a finding counts by the control and the kind.
QSet<QString> layoutBefunde(const QList<QWidget *> &fenster)
{
    static const QStringList nieGezeigt = {QStringLiteral("TfrmGrafikDruck"), QStringLiteral("TfrmDruckerkomponenten")};
    QSet<QString> befunde;
    for (QWidget *w : fenster) {
        if (nieGezeigt.contains(w->objectName()) || w->property("leeresFenster").toBool())
            continue;
        QTimer schliesser;
        schliesser.setInterval(0);
        QObject::connect(&schliesser, &QTimer::timeout, [w] {
            QWidget *m = QApplication::activeModalWidget();
            if (auto *d = qobject_cast<QDialog *>(m); d && m != w)
                d->reject();
        });
        schliesser.start();
        w->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        for (QString b : LayoutBefundeAllerSeiten(w, QRect(0, 0, 1024, 768))) {
            b.replace(QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("\"\""));
            b.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("#"));
            befunde.insert(b);
        }
        w->hide();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    return befunde;
}

// The English texts, mostly longer than the German ones, cut, cover or widen nothing that
// the German texts leave whole.
void englischeLayoutBefunde(const QSet<QString> &deutsch, const QSet<QString> &englisch)
{
    QStringList neu = (englisch - deutsch).values();
    neu.sort();
    EXPECT_TRUE(neu.isEmpty()) << "only with the English texts:\n" << neu.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The file in the program folder is the one its text form in the sources makes.
TEST(EnglischeSprachdatei, AusDerTextformGebaut)
{
    QFile quelle(TestHilfen::quellordner() + QStringLiteral("/data/sprachen/english.txt"));
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    QString fehler;
    const QList<SprachEintrag> textform = SprachTextformLesen(QString::fromUtf8(quelle.readAll()), &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(englischeEintraege(), textform);
}

// Every message text of the table has an English text that keeps what the code joins it
// with: the spaces at either end, the line breaks and the placeholders.
TEST(EnglischeSprachdatei, JederMeldungstext)
{
    texteZuruecksetzen();
    StandardTexteSetzen();
    QHash<int, QString> englisch;
    for (const SprachEintrag &e : englischeEintraege())
        if (e.art == textvariablenArt() && e.form != wortpaarForm())
            englisch[e.index] = e.text;
    const QRegularExpression platzhalter(QStringLiteral("%[0-9a-zA-Z]"));
    auto platzhalterVon = [&](const QString &t) {
        QStringList l;
        for (auto it = platzhalter.globalMatch(t); it.hasNext();)
            l.append(it.next().captured());
        l.sort();
        return l;
    };
    auto rand = [](const QString &t, bool vorne) {
        QString r;
        for (int i = 0; i < t.size() && t.at(vorne ? i : t.size() - 1 - i).isSpace(); ++i)
            r += t.at(vorne ? i : t.size() - 1 - i);
        return r;
    };
    QList<SprachEintrag> fehlend;
    QStringList abweichend;
    for (int n = 0; n < kMeldungstexteAnzahl; ++n) {
        const QString de = Meldungstext(n);
        if (!hatBuchstaben(de)) {
            EXPECT_FALSE(englisch.contains(n) && de.isEmpty()) << "English text for no message text: " << n;
            continue;
        }
        if (!englisch.contains(n)) {
            fehlend.append({QStringLiteral("-"), QStringLiteral("-"), textvariablenArt(), n, de});
            continue;
        }
        const QString en = englisch.value(n);
        if (rand(de, true) != rand(en, true) || rand(de, false) != rand(en, false) || de.count(QLatin1Char('\n')) != en.count(QLatin1Char('\n'))
            || platzhalterVon(de) != platzhalterVon(en))
            abweichend.append(QString::number(n) + QStringLiteral(": ") + de + QStringLiteral(" | ") + en);
    }
    EXPECT_TRUE(fehlend.isEmpty()) << "without English text:\n" << SprachTextformSchreiben(fehlend).toStdString();
    EXPECT_TRUE(abweichend.isEmpty()) << "spaces, line breaks or placeholders differ:\n"
                                      << abweichend.join(QLatin1Char('\n')).toStdString();
}

// Every window record names a window of one of the programs.
TEST(EnglischeSprachdatei, NurFensterDerProgramme)
{
    QSet<QString> formen = {QStringLiteral("frmvaldrix_makeclient")};
    for (const QStringList *reihe : {&FensterReihenfolge(), &DBFensterReihenfolge()})
        for (const QString &k : *reihe)
            formen.insert(k.mid(1).toLower());
    QStringList fremd;
    for (const SprachEintrag &e : englischeEintraege())
        if (e.art != textvariablenArt() && !formen.contains(e.form.toLower()))
            fremd.append(e.form);
    fremd.removeDuplicates();
    EXPECT_TRUE(fremd.isEmpty()) << fremd.join(QLatin1Char(' ')).toStdString();
}

class EnglischValdrix : public ProgrammMitRoehre {};

// The tester program: every window complete, and English on screen once English is chosen,
// Qt's own texts included.
TEST_F(EnglischValdrix, JedesFensterVollstaendigUndUmgeschaltet)
{
    const QList<QWidget *> fenster = TestHilfen::fensterDerReihe(FensterReihenfolge());
    beschriftungenErreichbar(fenster);
    vollstaendigPruefen(eintraegeDerFenster(fenster));
    ASSERT_EQ(QtUebersetzung::laden(QStringLiteral("de")), true);
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    englischWaehlen(ordner.pfad());
    englischAngezeigt(fenster);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QtUebersetzung::laden(QString());
}

// Every window with a tube loaded, German and then English (the tube loaded again, as the
// program loads it after the language at its start).
TEST_F(EnglischValdrix, TexteFindenPlatz)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    const QList<QWidget *> fenster = TestHilfen::fensterDerReihe(FensterReihenfolge());
    const QSet<QString> deutsch = layoutBefunde(fenster);
    englischWaehlen(ordner.pfad());
    laden(QStringLiteral("EF80"));
    englischeLayoutBefunde(deutsch, layoutBefunde(fenster));
    QtUebersetzung::laden(QString());
}

// The client set-up tool's main window (its dialogs are those of the tester program).
TEST(EnglischKelvara, HauptfensterVollstaendigUndUmgeschaltet)
{
    TestHilfen::TempOrdner ordner;
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(ordner.pfad());
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    texteZuruecksetzen();
    texteFuerClientEinrichten();
    {
        TfrmValdrix_makeclient haupt;
        haupt.programmdatei = ordner.datei(QStringLiteral("Kelvara"));
        haupt.beenden = [] {};
        beschriftungenErreichbar({&haupt});
        vollstaendigPruefen(SprachEintraegeDesFensters(&haupt));
        englischWaehlen(ordner.pfad());
        englischAngezeigt({&haupt});
    }
    QtUebersetzung::laden(QString());
    QDir::setCurrent(vorher);
}

class EnglischDatenbank : public DatenbankTest::Umgebung {};

TEST_F(EnglischDatenbank, JedesFensterVollstaendigUndUmgeschaltet)
{
    starten();
    const QList<QWidget *> fenster = TestHilfen::fensterDerReihe(DBFensterReihenfolge());
    beschriftungenErreichbar(fenster);
    vollstaendigPruefen(eintraegeDerFenster(fenster));
    englischWaehlen(ordner.pfad());
    englischAngezeigt(fenster);
    QtUebersetzung::laden(QString());
}

TEST_F(EnglischDatenbank, TexteFindenPlatz)
{
    starten();
    const QList<QWidget *> fenster = TestHilfen::fensterDerReihe(DBFensterReihenfolge());
    const QSet<QString> deutsch = layoutBefunde(fenster);
    englischWaehlen(ordner.pfad());
    englischeLayoutBefunde(deutsch, layoutBefunde(fenster));
    QtUebersetzung::laden(QString());
}
