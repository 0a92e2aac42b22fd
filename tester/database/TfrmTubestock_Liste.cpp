/*
 * Adapts the general table list to the tube stock: column tabs from a loaded definition, colours
 * by value, marking, barcode search, and the ways to the summary and the roll print. The query,
 * the hit list and the first hit of the page live in dbase(), the search terms and requests to the
 * editor in roehrenDb(). The methods therefore change that shared state first and then redraw
 * through AusgebenExecute or seiteFuellen; ersterTreffer has to be set before the page is filled.
 * Tab changes made by the code itself run with the tab signals blocked and apply the columns by a
 * direct call.
 */
#include "tester/database/TfrmTubestock_Liste.h"

#include "tester/etiketten/TfrmValdrixDBRollendruck.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/prompt.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"
#include "tester/database/tubestock.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Looked up in the shared state at each call and not kept, so a definition loaded later takes
// effect at the next call.
const ListenDefinition &definition()
{
    return roehrenDb().tubestock.definition;
}

QLabel *farbfeld(QWidget *eltern, const QColor &farbe)
{
    auto *l = new QLabel(eltern);
    l->setFixedSize(14, 14);
    // Without this Qt does not paint the label's background, and the Window colour set below would
    // stay invisible.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, farbe);
    l->setPalette(p);
    return l;
}

// Splits a Windows colour number, whose lowest byte is red, then green, then blue. 5330431 gives
// 255, 85, 81, a red; 4849316 gives 164, 254, 73, a green. The highest byte is ignored.
QColor windowsFarbe(qint32 wert)
{
    const quint32 w = static_cast<quint32>(wert);
    return QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}

} // namespace

TfrmTubestock_Liste::TfrmTubestock_Liste(QWidget *parent) : TabellenListe(parent)
{
    // Built after the list's own controls, at the first show or use (the start-up's tester
    // settings wait for it).
    FensterAufbauen(this, [this] {
        setObjectName(QStringLiteral("TfrmTubestock_Liste"));
        setWindowTitle(QString::fromUtf8(" - Röhrenbestand"));
        // The label belongs to the base list and is found by its object name; the new text
        // announces the "#" form that memBarcodereaderEnter understands.
        if (auto *l = findChild<QLabel *>(QStringLiteral("labSucheName")))
            l->setText(QStringLiteral("suche Name od. #ID:"));

        btnMarkieren = new QPushButton(QStringLiteral("alle markieren"), this);
        btnMarkieren->setObjectName(QStringLiteral("btnMarkieren"));
        btnUnmarkieren = new QPushButton(QStringLiteral("alle unmarkieren"), this);
        btnUnmarkieren->setObjectName(QStringLiteral("btnUnmarkieren"));
        btnZusammenstellung = new QPushButton(QStringLiteral("Zusammenstellung"), this);
        btnZusammenstellung->setObjectName(QStringLiteral("btnZusammenstellung"));
        btnSpezial = new QPushButton(QStringLiteral("Papierrolle"), this);
        btnSpezial->setObjectName(QStringLiteral("btnSpezial"));
        chkFarbe = new QCheckBox(this);
        chkFarbe->setObjectName(QStringLiteral("chkFarbe"));
        chkFarbe->setChecked(true);
        for (QPushButton *b : {btnMarkieren, btnUnmarkieren, btnZusammenstellung, btnSpezial}) {
            // Enter in the dialog must not press one of these buttons.
            b->setAutoDefault(false);
            knopfBereich->addWidget(b);
        }
        knopfBereich->addWidget(chkFarbe);
        // A legend beside the checkbox: red, yellow and green.
        for (const QColor &f : {windowsFarbe(5330431), QColor(Qt::yellow), windowsFarbe(4849316)})
            knopfBereich->addWidget(farbfeld(this, f));
        knopfBereich->addStretch();

        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        PageControl1->setDocumentMode(true);
        for (int i = 0; i < 10; ++i) {
            auto *seite = new QWidget(PageControl1);
            seite->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
            // The pages stay empty and without height: the tabs serve as a selector, and the one
            // grid of the base list shows the columns of the tab chosen.
            seite->setFixedHeight(0);
            PageControl1->addTab(seite, QStringLiteral("Liste%1").arg(i + 1));
        }
        PageControl1->setMaximumHeight(PageControl1->tabBar()->sizeHint().height() + 2);
        kopfBereich->addWidget(PageControl1);

        connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
        connect(btnMarkieren, &QPushButton::clicked, this, &TfrmTubestock_Liste::btnMarkierenClick);
        connect(btnUnmarkieren, &QPushButton::clicked, this, &TfrmTubestock_Liste::btnUnmarkierenClick);
        connect(btnZusammenstellung, &QPushButton::clicked, this, &TfrmTubestock_Liste::btnZusammenstellungClick);
        connect(btnSpezial, &QPushButton::clicked, this, &TfrmTubestock_Liste::btnSpezialClick);
        // Switching the colours repaints the cells already filled; the records are not read again
        // for it.
        connect(chkFarbe, &QCheckBox::toggled, this, [this] { nachSeiteFuellen(); });
        // The focus goes to the barcode field at activation, so that a scan lands there without a
        // click.
        connect(this, &TabellenListe::aktiviert, this, [this] { memBarcodereader->setFocus(); });
        FensterKonvention(this, QStringLiteral("Tubestock_Liste"), Beschriftung::Unveraendert);
    });
}

TfrmTubestock_Liste::~TfrmTubestock_Liste() = default;

QString TfrmTubestock_Liste::tabellenDatei() const
{
    return definition().tabellenname;
}

QString TfrmTubestock_Liste::standardAbfrage() const
{
    return definition().standardAbfrage;
}

QString TfrmTubestock_Liste::anzeigefeld() const
{
    return dbase_feldnameholen(1);
}

bool TfrmTubestock_Liste::waehlerModus() const
{
    return roehrenDb().tubestock.bestandsmodus == 3;
}

QString TfrmTubestock_Liste::druckTitel() const
{
    return PageControl1->tabText(PageControl1->currentIndex());
}

void TfrmTubestock_Liste::editorZeigen()
{
    TubestockMaskeZeigen();
}

void TfrmTubestock_Liste::layoutBeiAktivierung()
{
    const ListenDefinition &d = definition();
    RoehrenDbZustand &z = roehrenDb();
    // The record locks of this list are named in the lock folder of its definition.
    z.sperrPfad = TubestockSperrPfad(z.sperrPfad);
    dbase().inst1.codepageModus = d.codepageModus;
    setWindowTitle(d.fensterTitel);
    // The print button shows for a druckFlag of exactly 1; other values hide it.
    btnDrucken->setVisible(d.druckFlag == 1);
    btnNeuerDatensatz->setEnabled(true);
    btnLoeschen->setEnabled(true);
    // Hiding the current tab makes Qt select another one, and so does the reset to the first tab.
    // Unblocked, each such change would run PageControl1Change and fill the page while the tabs
    // are still being set up.
    const QSignalBlocker sperre(PageControl1);
    for (int i = 0; i < 10; ++i) {
        // An empty name in the definition hides the tab below; its old caption is then left as it
        // is.
        if (!d.reiter[i].isEmpty())
            PageControl1->setTabText(i, d.reiter[i]);
        PageControl1->setTabVisible(i, !d.reiter[i].isEmpty());
    }
    PageControl1->setCurrentIndex(0);
    // The blocked signals did not apply the columns of the first tab, so this call does. It sets
    // up the columns and does not fill the page.
    actEinstellungenLadenExecute();
}

void TfrmTubestock_Liste::reiterZeigen(int n)
{
    // n counts from 1, so n = 3 selects index 2. The signal is blocked and the handler called
    // directly: it then runs exactly once, also when the tab is already selected and Qt would
    // report no change.
    const QSignalBlocker sperre(PageControl1);
    PageControl1->setCurrentIndex(n - 1);
    PageControl1Change();
}

void TfrmTubestock_Liste::actEinstellungenLadenExecute()
{
    // currentIndex is -1 when no tab is selected; the clamp keeps the index within the ten entries
    // of the definition's arrays.
    const int t = std::clamp(PageControl1->currentIndex(), 0, 9);
    const ListenDefinition &d = definition();
    // At least 1, because column 0 belongs to the list itself and is not described in the
    // definition.
    const int anzahl = std::clamp(d.spaltenAnzahl[t], 1, kListenSpaltenGrenze);
    ListenGridWidget *g = grdAusgabe;
    g->setColCount(anzahl);
    for (int i = 1; i < anzahl; ++i) {
        // Grid column i takes entry i - 1: with 5 columns, columns 1 to 4 take the entries 0 to 3.
        // value answers a default entry where the definition has fewer entries than its count
        // says.
        const ListenSpalte s = d.spalten[t].value(i - 1);
        g->setzeSpaltenCode(i, s.code);
        g->setCell(i, 0, s.kopf);
        g->setColumnWidth(i, s.breite);
        for (int r = 1; r < g->rowCount(); ++r)
            g->setCellColor(i, r, windowsFarbe(s.farbe));
    }
}

void TfrmTubestock_Liste::PageControl1Change()
{
    // The columns come first, because the page is filled into them. The headings come last,
    // because the first step has just written them afresh from the definition.
    actEinstellungenLadenExecute();
    seiteFuellen();
    kopfUebersetzen();
}

void TfrmTubestock_Liste::nachSeiteFuellen()
{
    // The percentage columns by their values, every other data cell white.
    ListenGridWidget *g = grdAusgabe;
    // Reads the values back from the cell texts, so the cells have to be filled before. Row 0 is
    // the header and keeps its colour. With the checkbox off the percentage columns turn white
    // too.
    for (int c = 0; c < g->colCount(); ++c)
        for (int r = 1; r < g->rowCount(); ++r) {
            QColor f(Qt::white);
            if (chkFarbe->isChecked() && (c == 6 || c == 8 || c == 10 || c == 12))
                f = TubestockListenFarbe(TextNachDouble(g->cell(c, r)));
            g->setCellColor(c, r, f);
        }
}

void TfrmTubestock_Liste::btnNeuerDatensatzClick()
{
    RoehrenDbZustand &z = roehrenDb();
    // Set before the editor opens, which finds the request for a new record in the shared state.
    z.neuerDatensatzAngefordert = true;
    editorAufrufen();
    if (!z.neuSortierenNoetig) {
        AusgebenExecute();
        return;
    }
    // Remembered before the new sorting, which may move the page.
    const int p = scrAusgabe->value();
    NeuSortierenExecute();
    // The hit of the new record: the page stays where it was when it shows it, else the
    // page begins with it.
    const int neu = static_cast<int>(dbase().inst1.letzterGeschrieben);
    // Looks for the position of the record written last in the hit list. It stays -1 when the new
    // record does not match the current query; the list is then left as sorted.
    int v = -1;
    for (int i = 0; i < dbase().trefferanzahl && v < 0; ++i)
        if (dbase_trefferdatensatz(i) == neu)
            v = i;
    if (v < 0)
        return;
    {
        // Blocked, because the page is filled once by the explicit call below and not by the
        // scroll bar as well.
        const QSignalBlocker sperre(scrAusgabe);
        scrAusgabe->setValue(p);
    }
    // Read back from the scroll bar and not taken from p, since the bar limits the value to its
    // range when the list has become shorter.
    dbase().ersterTreffer = scrAusgabe->value();
    seiteFuellen();
    // Column 0 is compared with the hit's position as text. If the page from the old place shows
    // hit v, that row is chosen and the page stays.
    for (int r = 1; r < grdAusgabe->rowCount(); ++r)
        if (grdAusgabe->cell(0, r) == QString::number(v)) {
            zeileAuswaehlen(r);
            return;
        }
    {
        // Otherwise the page starts with the hit: with 20 rows from hit 40 and the new record at
        // 200, it begins at 200 and row 1 is chosen.
        const QSignalBlocker sperre(scrAusgabe);
        scrAusgabe->setValue(v);
    }
    dbase().ersterTreffer = v;
    seiteFuellen();
    zeileAuswaehlen(1);
}

void TfrmTubestock_Liste::memBarcodereaderEnter()
{
    // The waiting and processEvents below let events through, so the field can be entered again
    // before this call ends; the flag turns such a second call away.
    if (m_barcodeBeschaeftigt)
        return;
    m_barcodeBeschaeftigt = true;
    // The reader's characters still on their way arrive meanwhile.
    WartenMs(350);
    // Keeps the first line, which drops the line end a reader sends after the code.
    QString s = memBarcodereader->toPlainText().section(QLatin1Char('\n'), 0, 0);
    memBarcodereader->setPlainText(s);
    QCoreApplication::processEvents();
    RoehrenDbZustand &z = roehrenDb();
    // "#123" searches ID for 123, since the text up to and including the "#" is cut off. A text
    // without "#", such as "ECC83", searches DESIGNATIO as it stands.
    const qsizetype raute = s.indexOf(QLatin1Char('#'));
    if (raute < 0) {
        z.abfrageSuchfeld = QStringLiteral("DESIGNATIO");
        z.abfrageAnzeigefeld = dbase_feldnameholen(1);
    } else {
        s = s.mid(raute + 1);
        z.abfrageSuchfeld = QStringLiteral("ID");
        z.abfrageAnzeigefeld = dbase_feldnameholen(0);
    }
    z.abfrageSuchwert = s;
    DatenbankAbfrageZeigen();
    // The query has produced a new hit list, so an old page position no longer fits; the page
    // starts at its first hit.
    dbase().ersterTreffer = 0;
    zeileAuswaehlen(1);
    cboAusgabe->setEditText(QStringLiteral("LetzteAbfrage.dba"));
    AusgebenExecute();
    memBarcodereader->clear();
    m_barcodeBeschaeftigt = false;
    // A "#" search opens its hit at once; in the chooser that chooses it.
    if (raute >= 0 && dbase().trefferanzahl > 0)
        actMaskeAufrufenExecute(-1, 1);
}

void TfrmTubestock_Liste::btnZusammenstellungClick()
{
    DbaseZustand &db = dbase();
    // The summary counts over a hit list sorted by designation. Unless that field is already set
    // here, the query runs again with it before the summary opens.
    if (db.abfrageTexte[25] != QLatin1String("DESIGNATIO")) {
        db.abfrageTexte[25] = QStringLiteral("DESIGNATIO");
        // Stays at -1 unless the criteria pass; the query runs after that check and needs a result
        // grid.
        db.abfrageErgebnis = -1;
        if (dbase_kriterienpruefen() == 1) {
            db.abfrageErgebnis = 1;
            if (db.ergebnisGrid)
                dbase_abfrage(*db.ergebnisGrid);
        }
        db.ersterTreffer = 0;
        zeileAuswaehlen(1);
        AusgebenExecute();
    }
    RoehrenDbZustand &z = roehrenDb();
    z.neuSortierenNoetig = 0;
    if (!z.zusammenstellungFenster)
        return;
    const bool sichtbar = isVisible();
    // Marks the list as busy with another window for as long as it is hidden.
    m_editorOffen = true;
    if (sichtbar)
        QWidget::setVisible(false);
    // Returns when the summary is closed. The list was hidden through QWidget::setVisible and not
    // through QDialog's own, which would end the event loop of a modally shown list. It reappears
    // below if it was visible before.
    z.zusammenstellungFenster();
    if (sichtbar)
        QWidget::setVisible(true);
    m_editorOffen = false;
}

void TfrmTubestock_Liste::btnSpezialClick()
{
    // The roll print prints the hit list of this list; the list hides itself meanwhile.
    const bool sichtbar = isVisible();
    m_editorOffen = true;
    if (sichtbar)
        QWidget::setVisible(false);
    RollendruckZeigen();
    if (sichtbar)
        QWidget::setVisible(true);
    m_editorOffen = false;
}

void TfrmTubestock_Liste::markieren(bool ja)
{
    // The result counts the records that were locked and left unchanged. The list is drawn again
    // in either case, because the others may have changed.
    const int gesperrt = TubestockAlleMarkieren(ja);
    if (gesperrt > 0)
        Prompt::zeigen(QString::fromUtf8("%1 Datensätze nicht geändert - von einem anderen Bediener gesperrt").arg(gesperrt));
    AusgebenExecute();
}

void TfrmTubestock_Liste::btnMarkierenClick()
{
    markieren(true);
}

void TfrmTubestock_Liste::btnUnmarkierenClick()
{
    markieren(false);
}

ListenLoeschung TfrmTubestock_Liste::satzLoeschen(int treffer, const QString &)
{
    return TubestockSatzLoeschen(treffer);
}

void TfrmTubestock_Liste::TesterModusSetzen()
{
    // layoutBeiAktivierung enables the new and delete buttons again but does not touch their
    // visibility, so hiding them lasts. It does set the visibility of the print button, which is
    // therefore disabled here.
    for (QPushButton *b : {btnSpezial, btnNeuerDatensatz, btnLoeschen, btnOK, btnZusammenstellung})
        b->setVisible(false);
    btnDrucken->setEnabled(false);
}

void TfrmTubestock_Liste::done(int r)
{
    // The webcam window photographs into this list's records: it closes with the list.
    if (roehrenDb().webcam.schliessen)
        roehrenDb().webcam.schliessen();
    TabellenListe::done(r);
}
