// Windows whose controls are built at their first show or first use: after the start-up
// every window shows what it showed when all windows were built as they were created
// (captions, places, sizes, every control's state, the language file's texts), the
// settings read at the start-up land in the controls they did, and the windows wait.
#include "common/fensteraufbau.h"
#include "common/fensterposition.h"
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"
#include "common/tagdatei.h"
#include "common/verzeichnisse.h"
#include "platform/pfade.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/gridwidget.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/easymatch.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/fensterliste.h"
#include "tester/core/hauptzustand.h"
#include "tester/main/startende.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QString rechteck(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString modellText(const QAbstractItemModel *m)
{
    if (!m)
        return QString();
    QStringList z;
    z << QStringLiteral("%1x%2").arg(m->rowCount()).arg(m->columnCount());
    for (int c = 0; c < m->columnCount(); ++c)
        z << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m->rowCount(); ++r) {
        z << m->headerData(r, Qt::Vertical).toString();
        for (int c = 0; c < m->columnCount(); ++c)
            z << m->index(r, c).data().toString();
    }
    return z.join(QLatin1Char('|'));
}

// The path of a control inside its window: the names (or classes) of its parents.
QString pfad(const QWidget *w, const QWidget *fenster)
{
    QStringList teile;
    for (const QWidget *p = w; p && p != fenster; p = p->parentWidget())
        teile.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return teile.join(QLatin1Char('/'));
}

// What a control shows and how it can be used.
QString steuerelement(const QWidget *w, const QWidget *fenster)
{
    QString s = pfad(w, fenster) + QStringLiteral(" ") + QString::fromLatin1(w->metaObject()->className())
                + (w->isEnabled() ? QStringLiteral(" an") : QStringLiteral(" aus"))
                + (w->isVisibleTo(fenster) ? QStringLiteral(" sichtbar ") : QStringLiteral(" verborgen "))
                + rechteck(w->geometry()) + QStringLiteral(" ") + w->font().toString() + QStringLiteral(" ")
                + w->toolTip();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        s += QStringLiteral(" text=") + e->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        s += QStringLiteral(" text=") + b->text() + (b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    else if (auto *c = qobject_cast<const QComboBox *>(w))
        s += QStringLiteral(" index=%1 text=").arg(c->currentIndex()) + c->currentText() + QStringLiteral(" liste=")
             + modellText(c->model());
    else if (auto *l = qobject_cast<const QLabel *>(w))
        s += QStringLiteral(" text=") + l->text();
    else if (auto *sp = qobject_cast<const QAbstractSpinBox *>(w))
        s += QStringLiteral(" text=") + sp->text();
    else if (auto *t = qobject_cast<const QTextEdit *>(w))
        s += QStringLiteral(" text=") + t->toPlainText();
    else if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        s += QStringLiteral(" text=") + p->toPlainText();
    else if (auto *g = qobject_cast<const QGroupBox *>(w))
        s += QStringLiteral(" titel=") + g->title() + (g->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    else if (auto *r = qobject_cast<const QTabWidget *>(w)) {
        s += QStringLiteral(" seite=%1").arg(r->currentIndex());
        for (int i = 0; i < r->count(); ++i)
            s += QStringLiteral(" ") + r->tabText(i);
    } else if (auto *v = qobject_cast<const QAbstractItemView *>(w))
        s += QStringLiteral(" inhalt=") + modellText(v->model());
    return s;
}

// The inner parts of a scrolling control (viewport, scroll bars, headers): Qt places them
// when it polishes or shows the control; what they show is the control's model.
bool innenteil(const QWidget *w, const QWidget *fenster)
{
    for (const QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

QStringList fensterInhalt(QWidget *fenster)
{
    QStringList z;
    z << fenster->objectName() + QStringLiteral(" titel=") + fenster->windowTitle() + QStringLiteral(" ")
             + rechteck(fenster->geometry()) + QStringLiteral(" ") + fenster->font().toString();
    for (const QWidget *w : fenster->findChildren<QWidget *>())
        if (!w->isWindow() && !innenteil(w, fenster))
            z << QStringLiteral("  ") + steuerelement(w, fenster);
    return z;
}

// The sample language file's records for windows the start-up leaves waiting, and for
// one it builds (the main window).
const char *const kSprache = "frmValdrix_Delay\t-\tTForm\t0\t - Delays (en)\n"
                             "frmValdrix_Delay\tlabAktion\tTLabel\t0\tAction:\n"
                             "frmOptionen\t-\tTForm\t0\t - Options (en)\n"
                             "frmValdrixRegelung\t-\tTForm\t0\t - Regulation (en)\n"
                             "frmManuell\t-\tTForm\t0\t - Manual (en)\n";

class FensterAufbau : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
    QString vorher = QDir::currentPath();

    void SetUp() override
    {
        // A workstation that has been set up (no first-start dialogs), English chosen.
        TagDateiSchreiben(ordner.datei(QStringLiteral("UpdateOptionen.dat")), [](QIODevice &f) {
            TextSpeichern(QStringLiteral("Meier"), f);
            IntSpeichern(1, f);
            TextSpeichern(QString(), f);
        });
        QFile l(ordner.datei(QStringLiteral("english.lng")));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        ASSERT_EQ(SprachdateiSchreiben(SprachTextformLesen(QString::fromUtf8(kSprache)), l), 0);
        l.close();
        TagDateiSchreiben(ordner.datei(QStringLiteral("sprache.spr")),
                          [](QIODevice &f) { TextSpeichern(QStringLiteral("english.lng"), f); });
        // The settings folder the start-up reads from.
        TesterZustandZuruecksetzen();
        bibliothek().programmordner = ordner.pfad();
        VerzeichnisseStartwerte(ordner.pfad());
        VerzeichnissePfadeLaden();
        QDir().mkpath(bibliothek().einstellungenOrdner);
        const auto einstellung = [](const char *name) {
            return Pfade::inOrdner(bibliothek().einstellungenOrdner, QString::fromLatin1(name));
        };
        // Stored places of every window of the list, each a little apart.
        QVector<FensterPosition> plaetze;
        for (int i = 0; i < FensterpositionsListe().size(); ++i)
            plaetze.append({40 + 7 * i, 60 + 11 * i});
        ASSERT_TRUE(FensterpositionenSpeichern(einstellung("Fensterpos.dat"), plaetze));
        // Settings other than the start values.
        GeraeteEinstellungen &g = geraet();
        g.delayMidi = 7;
        g.delayLang = 1234;
        g.temperaturLuefterAus = 31;
        g.regHUloU = 2.5;
        g.kurzschlussAA = 17;
        ASSERT_TRUE(SchutzdateiSpeichern(Schutzdatei::Delay, einstellung("ValdrixDelay.dat")));
        ASSERT_TRUE(
            SchutzdateiSpeichern(Schutzdatei::Temperatur, einstellung("TemperaturOptionen.dat")));
        ASSERT_TRUE(SchutzdateiSpeichern(Schutzdatei::Regelung, einstellung("ValdrixRegelung.dat")));
        ASSERT_TRUE(SchutzdateiSpeichern(Schutzdatei::Kurzschluss, einstellung("Kurzschluss.dat")));
        // The easy-match table of the last run: two measurements, output curves.
        MemoryGrid referenz(EasyMatch::kReferenzSpalten, EasyMatch::kReferenzZeilen, 1, 1);
        MemoryGrid tabelle(EasyMatch::kSpalten, EasyMatch::kLeereTabelleZeilen, 0, 2);
        EasyMatch::ReferenzLeeren(referenz);
        EasyMatch::TabelleLeeren(tabelle);
        referenz.setCell(1, 2, QStringLiteral("250"));
        tabelle.setRowCount(5);
        for (int r = 3; r < 5; ++r)
            for (int c = 0; c < EasyMatch::kSpalten; ++c)
                tabelle.setCell(c, r, QString::number(r * 1000 + c));
        easyMatchDatei = Pfade::inOrdner(bibliothek().lokaleDatenOrdner, QStringLiteral("LastVizeRavorTable.ema"));
        ASSERT_TRUE(TagDateiSchreiben(easyMatchDatei, [&](QIODevice &d) {
            EasyMatch::DateiSchreiben(d, referenz, tabelle, false, true);
        }));
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        QDir::setCurrent(vorher);
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
    }

    // The program's start-up up to ready; with alleSofort every window is built as it is
    // created (the creation as the database program does it, with the tester's windows).
    TfrmHaupt *starten(bool alleSofort)
    {
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        haupt().programmordner = ordner.pfad();
        QDir::setCurrent(ordner.pfad());
        if (alleSofort) {
            QHash<QString, FensterFabrik> fabriken;
            for (const QString &klasse : FensterReihenfolge())
                fabriken.insert(klasse, FensterFabrikFuer(klasse));
            FensterAlleErzeugen(FensterReihenfolge(), fabriken);
        } else {
            FensterAlleErzeugen(nullptr);
        }
        TfrmHaupt *h = frmHaupt();
        h->beenden = [] {};
        h->FormActivate();
        return h;
    }

    QString easyMatchDatei;

    static QByteArray inhalt(const QString &datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList allesGezeigte()
    {
        QStringList z;
        // The main window's curve page as it shows once the user opens it.
        frmHaupt()->pagKennlinien();
        for (const QString &klasse : FensterReihenfolge())
            z += fensterInhalt(FensterVon(klasse));
        return z;
    }
};

} // namespace

TEST_F(FensterAufbau, SpaeterGebauteFensterZeigenWasSofortGebauteZeigten)
{
    starten(true);
    const QStringList sofort = allesGezeigte();
    FensterAlleFreigeben();

    starten(false);
    // The start-up left windows waiting (a settings dialog, a special test, windows whose
    // base class builds controls, the quick query, the label windows, the stock list whose
    // tester settings wait for its build), without a control.
    for (const char *klasse :
         {"TfrmValdrix_Delay", "TfrmOptionen", "TfrmManuell", "TfrmValdrixRegelung", "TfrmLeistungstester",
          "TfrmLeistungstester2", "TfrmValdrixStabi", "TfrmValdrixZDiode", "TfrmKennlinienKopieAuswahl",
          "TfrmKennlinienCsvZurueckladen", "TfrmDbaseKurzabfrage", "TfrmValdrix_Verzeichnisse",
          "TfrmValdrix_LabelEditor", "TfrmValdrixDBRollendruck", "TfrmValdrixDBValdrixListe", "TfrmKyrillisch",
          "TfrmTubestockZusammenstellung", "TfrmValdrixDBEttikettDrucken", "TfrmKennlinienAuswerten",
          "TfrmTubestock_Liste"}) {
        const QWidget *w = FensterObjekt(QString::fromLatin1(klasse));
        EXPECT_FALSE(FensterAufgebaut(w)) << klasse;
        EXPECT_TRUE(w->findChildren<QWidget *>().isEmpty()) << klasse;
    }
    const QStringList spaeter = allesGezeigte();

    ASSERT_GT(sofort.size(), 1000);
    EXPECT_EQ(sofort.size(), spaeter.size());
    int abweichungen = 0;
    for (int i = 0; i < std::min(sofort.size(), spaeter.size()) && abweichungen < 20; ++i)
        if (sofort[i] != spaeter[i]) {
            ++abweichungen;
            ADD_FAILURE() << "sofort:  " << sofort[i].toStdString() << "\nspaeter: " << spaeter[i].toStdString();
        }
    // The easy-match table the start-up loaded reached the evaluation window built after it.
    const auto *auswertung = qobject_cast<TfrmKennlinienAuswerten *>(FensterObjekt(QStringLiteral("TfrmKennlinienAuswerten")));
    ASSERT_TRUE(auswertung);
    EXPECT_EQ(auswertung->grdTabelleKennlinien->rowCount(), 5);
    EXPECT_EQ(auswertung->grdTabelleKennlinien->cell(7, 4), QStringLiteral("4007"));
    EXPECT_TRUE(auswertung->rbnUg2UaKennlinie->isChecked());
    // The language file and the stored places reached the waiting windows.
    EXPECT_TRUE(sofort.join(QLatin1Char('\n')).contains(QStringLiteral(" - Delays (en)")));
    EXPECT_TRUE(sofort.join(QLatin1Char('\n')).contains(QStringLiteral("labAktion QLabel")));
}

// Window / setting / the control that shows it once the window opens.
TEST_F(FensterAufbau, EinstellungenLandenInIhrenSteuerelementen)
{
    struct Fall {
        const char *fenster;
        const char *steuerelement;
        const char *erwartet;
    } faelle[] = {
        {"TfrmValdrix_Delay", "edtdelaymidi", "7"},
        {"TfrmValdrix_Delay", "edtdelaylang", "1234"},
        {"TfrmTemperaturOptionen", "edtLuefterAus", "31"},
        {"TfrmValdrixRegelung", "edtRegHUloU", "2.5"},
        {"TfrmValdrixKurzschlussstromOptionen", "edtKurzschlussAA", "17"},
    };
    starten(false);
    for (const Fall &f : faelle) {
        QWidget *w = FensterObjekt(QString::fromLatin1(f.fenster));
        ASSERT_TRUE(w) << f.fenster;
        w->show();
        auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(f.steuerelement));
        ASSERT_TRUE(e) << f.fenster << " " << f.steuerelement;
        EXPECT_EQ(e->text(), QString::fromLatin1(f.erwartet)) << f.fenster << " " << f.steuerelement;
        w->hide();
    }
}

// Every waiting window shown through its object (not through FensterVon) is built at the
// polish of that show: what the window does on its way to the screen finds its controls,
// and its native window, made by the show before the build, opens at the size the build
// gave the window, never below the minimum its layout needs.
TEST_F(FensterAufbau, BeimZeigenGebautesFensterOeffnetGanz)
{
    starten(false);
    int geprueft = 0;
    for (const QString &klasse : FensterReihenfolge()) {
        QWidget *w = FensterObjekt(klasse);
        if (!w || FensterAufgebaut(w))
            continue;
        w->show();
        ASSERT_TRUE(FensterAufgebaut(w)) << qPrintable(klasse);
        ASSERT_TRUE(w->windowHandle()) << qPrintable(klasse);
        EXPECT_EQ(w->windowHandle()->size(), w->size()) << qPrintable(klasse);
        EXPECT_GE(w->windowHandle()->width(), w->minimumWidth()) << qPrintable(klasse);
        EXPECT_GE(w->windowHandle()->height(), w->minimumHeight()) << qPrintable(klasse);
        w->hide();
        ++geprueft;
    }
    EXPECT_GT(geprueft, 10);
}

// A run that never opens the evaluation window ends by writing back the easy-match table
// its start-up loaded, byte for byte (the end builds the window only to read its place).
TEST_F(FensterAufbau, NieGebautesAuswertefensterSchreibtSeineTabelleZurueck)
{
    const QByteArray vorher = inhalt(easyMatchDatei);
    ASSERT_FALSE(vorher.isEmpty());
    TfrmHaupt *h = starten(false);
    const QWidget *a = FensterObjekt(QStringLiteral("TfrmKennlinienAuswerten"));
    ASSERT_TRUE(a);
    ASSERT_FALSE(FensterAufgebaut(a));
    ASSERT_TRUE(QFile::remove(easyMatchDatei));
    h->FormClose();
    EXPECT_EQ(inhalt(easyMatchDatei), vorher);
}
