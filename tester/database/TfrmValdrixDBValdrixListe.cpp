/*
 * Adapts the general table list to the Valdrix database with ten fixed tabs, a column layout file
 * for each and a search for comparison tubes. The index of the tab names the layout file; a tab
 * change loads it, fills the page and then redoes the headings. Activation and a query that asks
 * for a tab select it with the signals blocked and load the layout themselves. Button1Click builds
 * a new query from the chosen row, runs it on the shared state in dbase() and redraws the list.
 */
#include "tester/database/TfrmValdrixDBValdrixListe.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "platform/pfade.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"

#include <QBoxLayout>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

// Counts from 0 like the tabs: the first uses "Valdrix0.grd", the tenth "Valdrix9.grd".
QString ValdrixListenLayoutDatei(int reiter)
{
    return QStringLiteral("Valdrix") + QString::number(reiter) + QStringLiteral(".grd");
}

TfrmValdrixDBValdrixListe::TfrmValdrixDBValdrixListe(QWidget *parent) : TabellenListe(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixDBValdrixListe::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixDBValdrixListe"));
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    Button1 = new QPushButton(QString::fromUtf8("suche Vergleichsröhren"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    knopfBereich->addWidget(Button1);
    knopfBereich->addStretch();

    // Ten button-style tabs; the grid below shows the columns of the tab chosen.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The position of a text decides which layout file its tab loads, so moving a text here means
    // renaming the files to match. The loop below reads ten entries.
    const char *reiter[] = {"Vergleichsliste",  "Heizung",             "Systeme",
                            "typ.Werte Syst.1", "typ.Werte Syst.2",    "typ.Werte Syst.3",
                            "Grenzwerte System 1", "Grenzwerte System 2", "Grenzwerte System 3",
                            "Erfasser"};
    for (int i = 0; i < 10; ++i) {
        auto *seite = new QWidget(PageControl1);
        seite->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        // The pages have no height; the tabs just select the columns of the grid they share.
        seite->setFixedHeight(0);
        PageControl1->addTab(seite, QString::fromUtf8(reiter[i]));
    }
    // Close tabs, as button-style tabs are: all ten show whole on a screen 1024 pixels wide.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 3px; }"));
    PageControl1->setMaximumHeight(PageControl1->tabBar()->sizeHint().height() + 2);
    // The tabs scroll sideways where the screen is narrower than their row.
    kopfBereich->addWidget(Rollbar(PageControl1, Qt::Horizontal));

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(Button1, &QPushButton::clicked, this, &TfrmValdrixDBValdrixListe::Button1Click);
    FensterKonvention(this, QStringLiteral("ValdrixDBValdrixListe"), Beschriftung::Unveraendert);
}

QString TfrmValdrixDBValdrixListe::druckTitel() const
{
    return Meldungstext(466) + PageControl1->tabText(PageControl1->currentIndex());
}

void TfrmValdrixDBValdrixListe::editorZeigen()
{
    // The editor is reached through a function in the shared state; while none is set there,
    // nothing opens.
    if (roehrenDb().roehrenEditorFenster)
        roehrenDb().roehrenEditorFenster();
}

void TfrmValdrixDBValdrixListe::layoutBeiAktivierung()
{
    {
        // Selecting the first tab would otherwise run PageControl1Change and fill the page as
        // well; at this point just the layout is wanted. The braces end the block before it is
        // loaded.
        const QSignalBlocker sperre(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    actEinstellungenLadenExecute(Pfade::finden(QDir(programmordner()).filePath(ValdrixListenLayoutDatei(0))));
}

void TfrmValdrixDBValdrixListe::reiterZeigen(int n)
{
    // The query's tab number counts from 1; the tab change applies its layout.
    const QSignalBlocker sperre(PageControl1);
    PageControl1->setCurrentIndex(n - 1);
    // Called directly, so the layout is applied also when tab n is already selected and Qt would
    // report no change.
    PageControl1Change();
}

void TfrmValdrixDBValdrixListe::PageControl1Change()
{
    const int i = PageControl1->currentIndex();
    // The layout has to stand before the page is filled into it; the headings follow last, since
    // loading a layout can replace them.
    actEinstellungenLadenExecute(Pfade::finden(QDir(programmordner()).filePath(ValdrixListenLayoutDatei(i))));
    seiteFuellen();
    kopfUebersetzen();
}

void TfrmValdrixDBValdrixListe::Button1Click()
{
    const int zeile = ausgewaehlteZeile();
    // Row 0 is the header, so a row counts from 1. Without a selected row, or with an empty column
    // 1, the click does nothing; column 3 may be empty.
    const QString t = zeile > 0 ? grdAusgabe->cell(1, zeile) : QString();
    const QString v = zeile > 0 ? grdAusgabe->cell(3, zeile) : QString();
    if (t.isEmpty())
        return;
    VergleichsabfrageSetzen(t, v);
    DbaseZustand &db = dbase();
    // Becomes 1 when the new criteria pass. If they do not, it stays at -1, and neither the search
    // terms nor the page shown are touched.
    db.abfrageErgebnis = -1;
    if (dbase_kriterienpruefen() == 1) {
        db.abfrageErgebnis = 1;
        if (db.ergebnisGrid)
            dbase_abfrage(*db.ergebnisGrid);
        RoehrenDbZustand &z = roehrenDb();
        // The hits now come from the comparison query, so the remembered query file and search
        // terms no longer describe them.
        z.abfrageLadenDatei.clear();
        z.abfrageSuchfeld.clear();
        z.abfrageSuchwert.clear();
        // The new hit list is shown from its start; this has to be set before AusgebenExecute
        // draws the page.
        db.ersterTreffer = 0;
        ersteZeileWaehlen();
        AusgebenExecute();
    }
}
