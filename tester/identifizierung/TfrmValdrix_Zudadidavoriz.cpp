/*
 * Builds and runs a wizard dialog that narrows a list of candidate tubes step by step. The tube
 * grid beside the eight tabs is the shared state: the filter buttons pass it to functions of the
 * Identifizierung namespace, which strike out what does not fit, and show the count that remains.
 * Results travel from tab to tab through grids: the continuity grid feeds the heater pin search,
 * its grid the cathode search, and that one the electrode search. Measurements run under
 * LaufSperre and reach the device and the window through the callbacks of umgebungFuer.
 */
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/core/laufabbruch.h"

#include "common/dbase.h"
#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/bildersuche.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/roehreneditor.h"
#include "tester/database/webadressen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/identifizierung/elektroden.h"
#include "tester/identifizierung/identifizierung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/meldungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "common/fensterregister.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/manuell.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/abbruch.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

using namespace Identifizierung;

namespace {

QLineEdit *edit(QWidget *eltern, const char *name, const char *text)
{
    auto *e = Benannt(new QLineEdit(QString::fromUtf8(text), eltern), name);
    return e;
}

// Columns come before rows here and in cell and setCell, the reverse of QTableWidget's own order.
// fixSpalten and fixZeilen are the heading part that zellenLeeren leaves alone.
GridWidget *raster(QWidget *eltern, const char *name, int spalten, int zeilen, int fixSpalten, int fixZeilen)
{
    return Benannt(new GridWidget(eltern, spalten, zeilen, fixSpalten, fixZeilen), name);
}

// The pin grids are as wide as their texts: every result column stays in view beside the
// ten pin columns, and a column grows with the values a test writes into it.
void spaltenNachInhalt(GridWidget *g)
{
    g->horizontalHeader()->setMinimumSectionSize(g->fontMetrics().horizontalAdvance(QStringLiteral("99999,99")));
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
}

// Row 0 takes the headings and column 0 the numbers from 1, so in an 11-row grid the row index is
// the pin number. The loops from 1 to 10 that copy values between the tabs depend on that.
void kopfZeile(GridWidget *g, const QStringList &koepfe)
{
    for (int c = 0; c < koepfe.size(); ++c)
        g->setCell(c, 0, koepfe[c]);
    for (int r = 1; r < g->rowCount(); ++r)
        g->setCell(0, r, QString::number(r));
    spaltenNachInhalt(g);
}

void zellenLeeren(GridWidget *g)
{
    for (int c = g->fixedCols(); c < g->colCount(); ++c)
        for (int r = g->fixedRows(); r < g->rowCount(); ++r)
            g->setCell(c, r, QString());
}

// Gives 13 headings: column 0, the ten pins in columns 1 to 10, F in column 11 and the caller's
// own in column 12. Button1Click and TabSheet5Enter read these last columns of the heater grid by
// number, so a heading inserted before them would shift what they read.
QStringList pinKoepfe(const QString &letzte)
{
    QStringList k{QStringLiteral("pins")};
    for (int i = 1; i <= 10; ++i)
        k.append(QString::number(i));
    k << QStringLiteral("F") << letzte;
    return k;
}

} // namespace

// While a measurement runs, the other buttons wait. The measurement is a run under the
// shared stop rule: every wait of it ends on the tester's reports, a lost port, an abort
// code or the program's end; a run ended so says why in the status bar, and the corner of
// its result grid marks what it filled as incomplete.
struct TfrmValdrix_Zudadidavoriz::LaufSperre {
    TfrmValdrix_Zudadidavoriz *f;
    GridWidget *ergebnis;
    QString ecke; // the result grid's corner as it reads for a whole result
    // Optional, so the section can open after the watch has begun and close before m_laeuft is
    // cleared, instead of at the end of the object's life.
    std::optional<Laufwache::Abschnitt> abschnitt;
    LaufSperre(TfrmValdrix_Zudadidavoriz *fenster, GridWidget *raster, const QString &normaleEcke)
        : f(fenster), ergebnis(raster), ecke(normaleEcke)
    {
        // While this is set the four test buttons return at once, which keeps a second run from
        // clearing the first one's abort code and result mark.
        f->m_laeuft = true;
        // Set by done() when the dialog closes; left standing it would end the first run after the
        // dialog is opened again.
        f->m_geschlossen = false;
        // A run that ended early leaves its mark in the corner, so the normal text comes back
        // before new results are written.
        ergebnis->setCell(0, 0, ecke);
        // A negative code left over from an earlier run would make abbrechen stop this one at its
        // first check.
        AbbruchSetzen(0);
        f->m_wache.beginnen("TfrmValdrix_Zudadidavoriz");
        abschnitt.emplace(f->m_wache);
    }
    // Runs at the end of the button handler, after it has taken over the results. The watch is
    // closed before m_laeuft is cleared; only a run that ended through an error gets the reason in
    // the status bar and the mark in the grid corner.
    ~LaufSperre()
    {
        // A report of the tester or the link that no step looked at any more (it came while
        // the warm-up window was open, and "starten" was pressed after it) ends the run as
        // what it is, not as finished. The operator's own cancel keeps the search's "fertig".
        if (f->m_wache.laeuft() && Abbruchcode() != Abbruch::kBediener)
            f->m_wache.pruefen();
        f->m_wache.beenden(Laufwache::Grund::Fertig);
        abschnitt.reset();
        f->m_laeuft = false;
        if (!f->m_wache.durchFehler())
            return;
        f->labStatusBar->setText(f->m_wache.grundText() + QStringLiteral(" - ") + kUnvollstaendig);
        ergebnis->setCell(0, 0, kUnvollstaendig);
    }
    static inline const QString kUnvollstaendig = QString::fromUtf8("Ergebnis unvollständig");
};

TfrmValdrix_Zudadidavoriz::TfrmValdrix_Zudadidavoriz(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_Zudadidavoriz::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_Zudadidavoriz"));
    setWindowTitle(QString::fromUtf8(" - Röhrenidentifizierung"));
    // A value of 1 makes the next FormActivate start on the first tab and then fall back to 0.
    setProperty("tag", 0);
    aufbauen();
    FensterKonvention(this, QStringLiteral("Zudadidavoriz"), Beschriftung::Direkt);
    BeiAktivierung(this, [this] { FormActivate(); });
}

void TfrmValdrix_Zudadidavoriz::aufbauen()
{
    auto *haupt = new QHBoxLayout(this);
    PageControl1 = Benannt(new QTabWidget(this), "PageControl1");
    // The position in this list is the tab index, counted from 0, that other methods compare with:
    // 3 and 4 for the tabs that take over earlier results, 6 for the picture and 7 for measuring.
    // Moving a tab means changing those numbers too. The braces run tab1 to tab8 in order, and
    // these create the widgets the connections below need.
    const QList<QPair<QWidget *, const char *>> seiten = {
        {tab1(), "1. Vorselektion"},       {tab2(), "2. int.Verbindungen"}, {tab3(), "3. Heizfadenanschlüsse"},
        {tab4(), "4. Heizung"},            {tab5(), "5. Kathoden"},         {tab6(), "6. weitere Elektroden"},
        {tab7(), "7. optischer Vergleich"}, {tab8(), "8. messen"},
    };
    int n = 1;
    for (const auto &[seite, titel] : seiten) {
        seite->setObjectName(QStringLiteral("TabSheet%1").arg(n++));
        PageControl1->addTab(seite, QString::fromUtf8(titel));
    }
    // Chosen before currentChanged is connected: PageControl1Change works on the two tube grids,
    // which do not exist yet at this point.
    PageControl1->setCurrentIndex(2);
    // The steps scroll where the screen is smaller than they are: the tube list beside
    // them stays in view.
    haupt->addWidget(Rollbar(PageControl1), 3);

    auto *rechts = new QVBoxLayout;
    rechts->addWidget(BenanntesLabel(this, "labRoehrenauswahl", "Röhrenauswahl:"));
    grdZudadidavoriz = raster(this, "grdZudadidavoriz", kAuswahlSpalten, kAuswahlStartZeilen, 0, 0);
    grdZudadidavoriz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZudadidavoriz->setColumnWidth(kName, 110);
    grdZudadidavoriz->setColumnWidth(kVerweis, 110);
    // Hidden, but still the store for later steps: height, diameter and weight appear on the
    // picture tab, the record number goes when a tube is removed, and the quick test column is
    // shown on the last tab.
    for (int c : {kSatz, kSchnelltest, kHoehe, kDurchmesser, kGewicht, kHeizspannung, kHeizstrom})
        grdZudadidavoriz->setColumnHidden(c, true);
    // Wide enough for its two shown columns beside a vertical scroll bar.
    grdZudadidavoriz->setMinimumWidth(2 * 110 + grdZudadidavoriz->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                      + 2 * grdZudadidavoriz->frameWidth() + 2);
    rechts->addWidget(grdZudadidavoriz, 1);
    // The snapshot behind the undo button, with the same shape as the tube list so that
    // AuswahlKopieren can work in both directions. It stays hidden, but is saved and loaded with a
    // run.
    grdUndo = raster(this, "grdUndo", kAuswahlSpalten, kAuswahlStartZeilen, 0, 0);
    grdUndo->hide();
    auto *anzahl = new QHBoxLayout;
    anzahl->addWidget(BenanntesLabel(this, "labAnzahlText", "Anzahl:"));
    labAnzahl = BenanntesLabel(this, "labAnzahl", "0");
    anzahl->addWidget(labAnzahl);
    rechts->addLayout(anzahl);
    btnUndo = BenannterKnopf(this, "btnUndo", "undo");
    btnUndo->setToolTip(QStringLiteral("undo nur innerhalb eines Reiters"));
    btnSpeichernAuswahl = BenannterKnopf(this, "btnSpeichernAuswahl", "speichern");
    btnLadenAuswahl = BenannterKnopf(this, "btnLadenAuswahl", "laden");
    for (QPushButton *b : {btnUndo, btnSpeichernAuswahl, btnLadenAuswahl})
        rechts->addWidget(b);
    auto *panel = Benannt(new QFrame(this), "panStatus");
    panel->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QHBoxLayout(panel);
    labStatusBar = BenanntesLabel(panel, "labStatusBar", "");
    // A long status (a run ended early says why) wraps within the column: on one line it
    // would widen the window past the screen.
    labStatusBar->setWordWrap(true);
    labWarten = BenanntesLabel(panel, "labWarten", " . . .  bitte warten   . . . ");
    labWarten->hide();
    pl->addWidget(labStatusBar, 1);
    pl->addWidget(labWarten);
    rechts->addWidget(panel);
    haupt->addLayout(rechts, 1);
    resize(1000, 640);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Both signals are needed: the keyboard moves the current cell without a click, and a click on
    // the cell that is already current changes nothing there. Qt passes the row first, the handler
    // takes the column first.
    connect(grdZudadidavoriz, &QTableWidget::currentCellChanged, this,
            [this](int zeile, int spalte) { grdZudadidavorizClickCell(spalte, zeile); });
    connect(grdZudadidavoriz, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grdZudadidavorizClickCell(spalte, zeile); });
    connect(btnUndo, &QPushButton::clicked, this, [this] { btnUndoClick(); });
    connect(btnSpeichernAuswahl, &QPushButton::clicked, this, [this] { btnSpeichernAuswahlClick(); });
    connect(btnLadenAuswahl, &QPushButton::clicked, this, [this] { btnLadenAuswahlClick(); });
    connect(btnAuswahl1, &QPushButton::clicked, this, [this] { btnAuswahl1Click(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    // This also fires when code sets another text, as reset and loading do, so the pin count
    // follows the socket there too.
    connect(edtValdrix_Sockel, &QComboBox::currentTextChanged, this, [this] { edtValdrix_SockelChange(); });
    connect(btnDurchgangstest, &QPushButton::clicked, this, [this] { btnDurchgangstestClick(); });
    connect(btnHeizfadenanschluessePruefen, &QPushButton::clicked, this, [this] { btnHeizfadenanschluessePruefenClick(); });
    connect(btnAuswahl2, &QPushButton::clicked, this, [this] { btnAuswahl2Click(); });
    connect(btnRoehrenseite, &QPushButton::clicked, this, [this] { btnRoehrenseiteClick(); });
    connect(btnAuswahlLoeschen, &QPushButton::clicked, this, [this] { btnAuswahlLoeschClick(); });
    connect(btnAusschliessen2, &QPushButton::clicked, this, [this] { btnAuswahlLoeschClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Second receiver of this signal; Qt calls it after PageControl1Change because it was
    // connected later. It copies results of earlier tabs into the tab being entered.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int seite) {
        if (seite == 3)
            TabSheet4Enter();
        else if (seite == 4)
            TabSheet5Enter();
    });
    // textChanged also reports changes made by code, so a cold resistance taken over from tab 3 or
    // loaded from a file updates the estimated warm resistance.
    connect(edtKaltwiderstand4, &QLineEdit::textChanged, this, [this] { WarmwiderstandRechnen(); });
    connect(cboFaktorWarmwiderstand, &QComboBox::currentTextChanged, this, [this] { WarmwiderstandRechnen(); });
    connect(btnKaltwiderstand, &QPushButton::clicked, this, [this] { btnKaltwiderstandClick(); });
    connect(btnWarmwiderstand, &QPushButton::clicked, this, [this] { btnWarmwiderstandClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btnPruefen5, &QPushButton::clicked, this, [this] { btnPruefen5Click(); });
    connect(btnAuswaehlen5, &QPushButton::clicked, this, [this] { btnAuswaehlen5Click(); });
    connect(btnPruefen6, &QPushButton::clicked, this, [this] { btnPruefen6Click(); });
    connect(btnAuswaehlenAnzahlSysteme, &QPushButton::clicked, this, [this] { btnAuswaehlenAnzahlSystemeClick(); });
    connect(btnAuswaehlenG1, &QPushButton::clicked, this, [this] { btnAuswaehlenG1Click(); });
    connect(btnAuswaehlenG2, &QPushButton::clicked, this, [this] { btnAuswaehlenG2Click(); });
    connect(btnAuswaehlenA, &QPushButton::clicked, this, [this] { btnAuswaehlenAClick(); });
}

QWidget *TfrmValdrix_Zudadidavoriz::tab1()
{
    auto *s = new QWidget;
    auto *l = new QGridLayout(s);
    auto *frage = BenanntesLabel(s, "labBeschriftung", "Sind Teile der Beschriftung lesbar (Röhrenname)?");
    frage->setToolTip(QString::fromUtf8("(einzelne fehlende Buchstaben mit ?, mehrere oder unbekannte Anzahl mit * ergänzen)"));
    l->addWidget(frage, 0, 0, 1, 2);
    edtBeschriftung = edit(s, "edtBeschriftung", "");
    edtBeschriftung->setToolTip(frage->toolTip());
    l->addWidget(edtBeschriftung, 1, 0, 1, 2);
    l->addWidget(BenanntesLabel(s, "labSockel", "Sockel:"), 2, 0);
    edtValdrix_Sockel = Benannt(new QComboBox(s), "edtValdrix_Sockel");
    edtValdrix_Sockel->addItem(QStringLiteral("Noval B9A"));
    edtValdrix_Sockel->installEventFilter(this);
    l->addWidget(edtValdrix_Sockel, 2, 1);
    l->addWidget(BenanntesLabel(s, "labTopCap", "Obenanschluss vorhanden?"), 3, 0);
    cboTopCap = Benannt(new QComboBox(s), "cboTopCap");
    cboTopCap->addItems({QString(), QStringLiteral("ja/yes"), QStringLiteral("nein/no")});
    l->addWidget(cboTopCap, 3, 1);
    l->addWidget(BenanntesLabel(s, "labAnzPinsText", "Anzahl Stifte:"), 4, 0);
    // This label is more than a display: btnAuswahl1Click reads the pin count for the search back
    // from its text. 9 fits the socket preset above.
    labAnzPins = BenanntesLabel(s, "labAnzPins", "9");
    l->addWidget(labAnzPins, 4, 1);
    labZaehler = BenanntesLabel(s, "labZaehler", "0");
    l->addWidget(labZaehler, 5, 1);
    btnAuswahl1 = BenannterKnopf(s, "btnAuswahl1", "auswählen");
    btnReset = BenannterKnopf(s, "btnReset", "neu (alle Felder zurücksetzen)");
    l->addWidget(btnAuswahl1, 6, 0);
    l->addWidget(btnReset, 6, 1);
    l->setRowStretch(7, 1);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab2()
{
    auto *s = new QWidget;
    auto *l = new QVBoxLayout(s);
    l->addWidget(BenanntesLabel(s, "labKalt", "Röhre muss kalt sein !"));
    grdDurchgang = raster(s, "grdDurchgang", 13, 11, 1, 1);
    kopfZeile(grdDurchgang, pinKoepfe(QStringLiteral("Verbindung")));
    l->addWidget(grdDurchgang, 1);
    l->addWidget(BenanntesLabel(s, "labErgebnisse2", "Ergebnisse: - = keine Verbindung, X=Verbindung"));
    btnDurchgangstest = BenannterKnopf(s, "btnDurchgangstest", "prüfen");
    l->addWidget(btnDurchgangstest);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab3()
{
    auto *s = new QWidget;
    auto *l = new QVBoxLayout(s);
    grdHeizfadenPruefen = raster(s, "grdHeizfadenPruefen", 13, 11, 1, 1);
    kopfZeile(grdHeizfadenPruefen, pinKoepfe(QStringLiteral("Verb.")));
    l->addWidget(grdHeizfadenPruefen, 1);
    l->addWidget(BenanntesLabel(s, "labKorrigieren",
                                "Heizspannungsanschlüsse ggf. manuell korrigieren (F1, F2,  FM) - Automatik ist nur bei "
                                "einem Heizfaden möglich!"));
    l->addWidget(BenanntesLabel(s, "labSauber", "Stifte müssen sauber sein und guten Kontakt haben!"));

    // Of this panel and the next only one is visible: FormActivate picks it by the version of the
    // heater card. Both are built in either case, so the code that reads or loads their fields
    // needs no test for the card.
    panHeizkarteBisValdrix3 = Benannt(new QFrame(s), "panHeizkarteBisValdrix3");
    auto *alt = new QGridLayout(panHeizkarteBisValdrix3);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labTestparameter",
                                  "Testparameter: Kurzschlußstrom bei bestimmter Heizspannung:"), 0, 0, 1, 2);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labHeizspannungText", "Heizspannung (V):"), 1, 0);
    labHeizspannung = edit(panHeizkarteBisValdrix3, "labHeizspannung", "0,80");
    alt->addWidget(labHeizspannung, 1, 1);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labFaktorText", "Faktor Kurzschlußstrom:"), 2, 0);
    edtFaktorKurzschlussstrom = edit(panHeizkarteBisValdrix3, "edtFaktorKurzschlussstrom", "0,95");
    alt->addWidget(edtFaktorKurzschlussstrom, 2, 1);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labMessungText", "Kurzschlußstrom (mA):"), 3, 0);
    labMessungKurzschlusssstrom = BenanntesLabel(panHeizkarteBisValdrix3, "labMessungKurzschlusssstrom", "");
    alt->addWidget(labMessungKurzschlusssstrom, 3, 1);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labKurzschlussText", "Kurzschluß > (mA):"), 4, 0);
    labKurzschlussstrom = BenanntesLabel(panHeizkarteBisValdrix3, "labKurzschlussstrom", "");
    alt->addWidget(labKurzschlussstrom, 4, 1);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labSchluss", "99999 = Schluss"), 5, 0);
    alt->addWidget(BenanntesLabel(panHeizkarteBisValdrix3, "labErgebnisStrom", "Ergebnisse: Gemessener Strom in mA"), 5, 1);
    l->addWidget(panHeizkarteBisValdrix3);

    panHeizkarteAbValdrix4 = Benannt(new QFrame(s), "panHeizkarteAbValdrix4");
    auto *neu = new QGridLayout(panHeizkarteAbValdrix4);
    neu->addWidget(BenanntesLabel(panHeizkarteAbValdrix4, "labWiderstandsmessung",
                                  "Widerstandsmessung mit 1 V und Vorwiderstand 6,8 Ohm"), 0, 0, 1, 2);
    neu->addWidget(BenanntesLabel(panHeizkarteAbValdrix4, "labSchlusswiderstandText", "Schlusswiderstand:"), 1, 0);
    labSchlusswiderstand = BenanntesLabel(panHeizkarteAbValdrix4, "labSchlusswiderstand", "---");
    neu->addWidget(labSchlusswiderstand, 1, 1);
    neu->addWidget(BenanntesLabel(panHeizkarteAbValdrix4, "labToleranzText", "Toleranz (Ohm):"), 2, 0);
    edtToleranzwiderstand = edit(panHeizkarteAbValdrix4, "edtToleranzwiderstand", "0,50");
    neu->addWidget(edtToleranzwiderstand, 2, 1);
    neu->addWidget(BenanntesLabel(panHeizkarteAbValdrix4, "labKaltwiderstand3Text", "Kaltwiderstand (Ohm):"), 3, 0);
    edtKaltwiderstand3 = edit(panHeizkarteAbValdrix4, "edtKaltwiderstand3", "0,00");
    neu->addWidget(edtKaltwiderstand3, 3, 1);
    l->addWidget(panHeizkarteAbValdrix4);

    auto *knoepfe = new QHBoxLayout;
    btnHeizfadenanschluessePruefen = BenannterKnopf(s, "btnHeizfadenanschluessePruefen", "prüfen");
    btnAuswahl2 = BenannterKnopf(s, "btnAuswahl2", "unpassende ausschließen");
    knoepfe->addWidget(btnHeizfadenanschluessePruefen);
    knoepfe->addWidget(btnAuswahl2);
    l->addLayout(knoepfe);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab4()
{
    auto *s = new QWidget;
    auto *l = new QVBoxLayout(s);
    auto hinweis = [](QWidget *eltern, const char *name, const char *text) {
        QLabel *h = BenanntesLabel(eltern, name, text);
        h->setWordWrap(true);
        return h;
    };

    auto *kalt = Benannt(new QGroupBox(QStringLiteral("Kaltwiderstand"), s), "grpKaltwiderstand");
    auto *kl = new QGridLayout(kalt);
    kl->addWidget(BenanntesLabel(kalt, "labKaltwiderstand4Text", "Kaltwiderstand (Ohm):"), 0, 0);
    edtKaltwiderstand4 = edit(kalt, "edtKaltwiderstand4", "0,0");
    kl->addWidget(edtKaltwiderstand4, 0, 1);
    kl->addWidget(BenanntesLabel(kalt, "labToleranzKaltText", "Toleranz (%):"), 0, 2);
    edtToleranzKaltwiderstand = edit(kalt, "edtToleranzKaltwiderstand", "20");
    kl->addWidget(edtToleranzKaltwiderstand, 0, 3);
    btnKaltwiderstand = BenannterKnopf(kalt, "btnKaltwiderstand", "Unpassende nach Kaltwiderstand ausschließen");
    kl->addWidget(btnKaltwiderstand, 1, 0, 1, 4);
    kl->addWidget(hinweis(kalt, "labKaltHinweis",
                          "(schließt nur unpassende Röhren aus, bei denen in der Datenbank ein  Kaltwiderstand erfasst ist)"),
                  2, 0, 1, 4);
    l->addWidget(kalt);

    auto *warm = Benannt(new QGroupBox(QStringLiteral("Warmwiderstand"), s), "grpWarmwiderstand");
    auto *wl = new QGridLayout(warm);
    cboFaktorWarmwiderstand = Benannt(new QComboBox(warm), "cboFaktorWarmwiderstand");
    // The entry text is itself the data: WarmwiderstandFaktor derives the multiplier from it, and
    // a saved run stores it and selects it again by text. Rewording an entry therefore touches the
    // calculation and existing run files.
    cboFaktorWarmwiderstand->addItems({QStringLiteral("7 - fach (indirekt beheizte 6-8 fach)"),
                                       QStringLiteral("3,5 fach (direkt beheizte 3-4 fach)")});
    wl->addWidget(cboFaktorWarmwiderstand, 0, 0, 1, 2);
    wl->addWidget(BenanntesLabel(warm, "labToleranzWarmText", "Toleranz (%):"), 0, 2);
    edtToleranzWarmwiderstand = edit(warm, "edtToleranzWarmwiderstand", "30");
    wl->addWidget(edtToleranzWarmwiderstand, 0, 3);
    wl->addWidget(BenanntesLabel(warm, "labWarmwiderstandText", "= Warmwiderstand:"), 1, 0);
    labWarmwiderstand = BenanntesLabel(warm, "labWarmwiderstand", "0");
    wl->addWidget(labWarmwiderstand, 1, 1);
    wl->addWidget(BenanntesLabel(warm, "labWarmGeschaetzt", "(geschätzt - Ohm)"), 1, 2, 1, 2);
    btnWarmwiderstand = BenannterKnopf(warm, "btnWarmwiderstand", "Unpassende nach Warmwiderstand ausschließen");
    wl->addWidget(btnWarmwiderstand, 2, 0, 1, 4);
    wl->addWidget(hinweis(warm, "labWarmHinweis", "(Warmwiderstand wird aus Kaltwiderstand überschlägig ermittelt)"), 3, 0, 1, 4);
    l->addWidget(warm);

    auto *daten = Benannt(new QGroupBox(QStringLiteral("Heizdaten"), s), "grpHeizdaten");
    auto *dl = new QGridLayout(daten);
    dl->addWidget(BenanntesLabel(daten, "labHeizVText", "Heizspannung (V):"), 0, 0);
    edtValdrix_Heizung_vo = edit(daten, "edtValdrix_Heizung_vo", "0,00");
    dl->addWidget(edtValdrix_Heizung_vo, 0, 1);
    dl->addWidget(BenanntesLabel(daten, "labToleranzHeizVText", "Toleranz (%):"), 0, 2);
    edtValdrix_Heizung_VT = edit(daten, "edtValdrix_Heizung_VT", "0");
    dl->addWidget(edtValdrix_Heizung_VT, 0, 3);
    dl->addWidget(BenanntesLabel(daten, "labHeizAText", "Heizstrom (A):"), 1, 0);
    edtValdrix_Heizung_a = edit(daten, "edtValdrix_Heizung_a", "0,000");
    dl->addWidget(edtValdrix_Heizung_a, 1, 1);
    dl->addWidget(BenanntesLabel(daten, "labToleranzHeizAText", "Toleranz (%):"), 1, 2);
    edtValdrix_Heizung_AT = edit(daten, "edtValdrix_Heizung_AT", "20");
    dl->addWidget(edtValdrix_Heizung_AT, 1, 3);
    Button1 = BenannterKnopf(daten, "Button1", "Heizspannung im manuellen Modus ermitteln");
    dl->addWidget(Button1, 2, 0, 1, 4);
    Button2 = BenannterKnopf(daten, "Button2", "Röhren mit unpassenden Heizdaten ausschließen");
    dl->addWidget(Button2, 3, 0, 1, 4);
    dl->addWidget(hinweis(daten, "labHeizdatenHinweis",
                          "Heizspannung im manuellen Modus ermitteln und in obige Felder eintragen. Bei bekannter "
                          "Heizspannung  (E-Röhren) Toleranz 0% bei Spannung und Toleranzwert bei Strom einstellen. Bei "
                          "bekanntem Strom (U/P-Röhren) umgekehrt."),
                  4, 0, 1, 4);
    l->addWidget(daten);
    l->addStretch(1);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab5()
{
    auto *s = new QWidget;
    auto *l = new QGridLayout(s);
    grdPins1 = raster(s, "grdPins1", 8, 11, 1, 1);
    kopfZeile(grdPins1, {QStringLiteral("Stift"), QStringLiteral("System 1"), QStringLiteral("System 2"),
                         QStringLiteral("System 3"), QStringLiteral("Verbindungen"), QStringLiteral("KathodeNr"),
                         QStringLiteral("Zuord.Kath."), QStringLiteral("Strom mA")});
    l->addWidget(grdPins1, 0, 0, 1, 5);
    l->addWidget(BenanntesLabel(s, "labHeizartText", "ermittelte Heizart:"), 1, 0);
    edtValdrix_Heizart = Benannt(new QComboBox(s), "edtValdrix_Heizart");
    // Editable, so that a heating type from a test or a saved run is shown even when the list
    // lacks it; in a fixed list setCurrentText would ignore it.
    edtValdrix_Heizart->setEditable(true);
    edtValdrix_Heizart->addItems({QString(), QStringLiteral("indirekt"), QStringLiteral("direkt"),
                                  QStringLiteral("~direkt"), QStringLiteral("keine")});
    l->addWidget(edtValdrix_Heizart, 1, 1);
    l->addWidget(BenanntesLabel(s, "labAnzahlKathodenText", "Anzahl Kathoden:"), 2, 0);
    edtAnzahlKathoden = edit(s, "edtAnzahlKathoden", "0");
    l->addWidget(edtAnzahlKathoden, 2, 1);
    l->addWidget(BenanntesLabel(s, "labVoreinstellungen", "Voreinstellungen:"), 3, 0);
    l->addWidget(BenanntesLabel(s, "labStromKleiner", "Strom <"), 3, 1);
    edtRuhestrom = edit(s, "edtRuhestrom", "0,050");
    l->addWidget(edtRuhestrom, 3, 2);
    l->addWidget(BenanntesLabel(s, "labmA", "mA"), 3, 3);
    QLabel *ruhe = BenanntesLabel(s, "labRuhestromHinweis",
                                  "(Einstellung ist von Hardware abhängig - die Hardware sollte so kalibriert sein, daß im "
                                  "Ruhezustand 0  mA angezeigt wird)");
    ruhe->setWordWrap(true);
    l->addWidget(ruhe, 4, 0, 1, 5);
    QLabel *klein = BenanntesLabel(s, "labKleineStroeme", "Elektroden mit sehr kleinen Strömen sind gesondert zu testen");
    klein->setWordWrap(true);
    l->addWidget(klein, 5, 0, 1, 5);
    btnPruefen5 = BenannterKnopf(s, "btnPruefen5", "prüfen");
    l->addWidget(btnPruefen5, 6, 0);
    btnAuswaehlen5 = BenannterKnopf(s, "btnAuswaehlen5", "unpassende ausschließen");
    l->addWidget(btnAuswaehlen5, 6, 1, 1, 2);
    l->setColumnStretch(4, 1);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab6()
{
    auto *s = new QWidget;
    auto *l = new QGridLayout(s);
    grdPins2 = raster(s, "grdPins2", 9, 11, 1, 1);
    kopfZeile(grdPins2, {QStringLiteral("Stift"), QStringLiteral("System 1"), QStringLiteral("System 2"),
                         QStringLiteral("System 3"), QStringLiteral("Verbindungen"), QStringLiteral("KathodeNr"),
                         QStringLiteral("Zuord.Kath."), QStringLiteral("Strom mA"), QStringLiteral("Zuord.Syst.")});
    l->addWidget(grdPins2, 0, 0, 1, 4);
    // Hidden work grid: actVerdichtenExecute refills it from grdPins2 before tubes are excluded by
    // electrode, and it is saved with a run.
    grdPinVerdichtet = raster(s, "grdPinVerdichtet", 2, 11, 1, 1);
    kopfZeile(grdPinVerdichtet, {QStringLiteral("Stift"), QStringLiteral("Verdichtet")});
    grdPinVerdichtet->hide();
    // A second hidden grid, handed over only by the G1 filter. It gets no headings here.
    grdPinsRoehre = raster(s, "grdPinsRoehre", 2, 11, 1, 1);
    grdPinsRoehre->hide();
    l->addWidget(BenanntesLabel(s, "labAnzahlSystemeText", "Anzahl gefundene Systeme:"), 1, 0);
    edtAnzahlSysteme = edit(s, "edtAnzahlSysteme", "0");
    l->addWidget(edtAnzahlSysteme, 1, 1);
    l->addWidget(BenanntesLabel(s, "labKathodeText", "Kathode:"), 2, 0);
    labKathode = BenanntesLabel(s, "labKathode", "");
    l->addWidget(labKathode, 2, 1);
    l->addWidget(BenanntesLabel(s, "labSystemText", "System:"), 3, 0);
    labSystem = BenanntesLabel(s, "labSystem", "");
    l->addWidget(labSystem, 3, 1);
    l->addWidget(BenanntesLabel(s, "labStiftText", "Stift:"), 4, 0);
    labStift = BenanntesLabel(s, "labStift", "");
    l->addWidget(labStift, 4, 1);
    btnPruefen6 = BenannterKnopf(s, "btnPruefen6", "prüfen");
    l->addWidget(btnPruefen6, 5, 0);
    l->addWidget(BenanntesLabel(s, "labAuswaehlenNach", "auswählen nach (von links nach rechts!):"), 6, 0, 1, 4);
    btnAuswaehlenAnzahlSysteme = BenannterKnopf(s, "btnAuswaehlenAnzahlSysteme", "Anzahl Systeme");
    l->addWidget(btnAuswaehlenAnzahlSysteme, 7, 0);
    btnAuswaehlenG1 = BenannterKnopf(s, "btnAuswaehlenG1", "G1");
    l->addWidget(btnAuswaehlenG1, 7, 1);
    btnAuswaehlenG2 = BenannterKnopf(s, "btnAuswaehlenG2", "G2");
    l->addWidget(btnAuswaehlenG2, 7, 2);
    btnAuswaehlenA = BenannterKnopf(s, "btnAuswaehlenA", "A");
    l->addWidget(btnAuswaehlenA, 7, 3);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab7()
{
    auto *s = new QWidget;
    auto *l = new QGridLayout(s);
    imgRoehrenbild = Benannt(new QLabel(s), "imgRoehrenbild");
    imgRoehrenbild->setFixedSize(260, 260);
    imgRoehrenbild->setAlignment(Qt::AlignCenter);
    l->addWidget(imgRoehrenbild, 0, 0, 1, 2);
    l->addWidget(BenanntesLabel(s, "labKolbenhoeheText", "Kolbenhöhe [mm]:"), 1, 0);
    labKolbenhoehe = BenanntesLabel(s, "labKolbenhoehe", "---");
    l->addWidget(labKolbenhoehe, 1, 1);
    l->addWidget(BenanntesLabel(s, "labKolbendurchmesserText", "Kolbendurchmesser [mm]:"), 2, 0);
    labKolbendurchmesser = BenanntesLabel(s, "labKolbendurchmesser", "---");
    l->addWidget(labKolbendurchmesser, 2, 1);
    l->addWidget(BenanntesLabel(s, "labGewichtText", "Gewicht [g]"), 3, 0);
    labGewicht = BenanntesLabel(s, "labGewicht", "---");
    l->addWidget(labGewicht, 3, 1);
    btnRoehrenseite = Benannt(new QPushButton(RoehrenWebseiteBasis(), s), "btnRoehrenseite");
    // Qt makes buttons in a dialog auto-default; without this, pressing Enter could open the web
    // page.
    btnRoehrenseite->setAutoDefault(false);
    l->addWidget(btnRoehrenseite, 4, 0, 1, 2);
    btnAuswahlLoeschen = BenannterKnopf(s, "btnAuswahlLoeschen", "aus Röhrenauswahl  auschließen");
    l->addWidget(btnAuswahlLoeschen, 5, 0, 1, 2);
    return s;
}

QWidget *TfrmValdrix_Zudadidavoriz::tab8()
{
    auto *s = new QWidget;
    auto *l = new QVBoxLayout(s);
    Button3 = BenannterKnopf(s, "Button3", "Daten laden und Schnelltest");
    btnAusschliessen2 = BenannterKnopf(s, "btnAusschliessen2", "aus Röhrenauswahl  auschließen");
    memErklaerung = Benannt(new QPlainTextEdit(s), "memErklaerung");
    memErklaerung->setReadOnly(true);
    memErklaerung->setPlainText(QString::fromUtf8(
        "Der Schnelltest zeigt die mittlere Übereinstimmung mit dem Nenn-Anodenstrom in Prozent, gemittelt über die "
        "Systeme. Der Zustand der zu identifizierenden Röhre ist dabei offen."));
    l->addWidget(Button3);
    l->addWidget(btnAusschliessen2);
    l->addWidget(memErklaerung, 1);
    return s;
}

// ---- Activation and closing ----

void TfrmValdrix_Zudadidavoriz::FormActivate()
{
    // The socket list of the record editor (the reference table), keeping the choice.
    const QString sockel = edtValdrix_Sockel->currentText();
    const QStringList liste = AuswahllistenLesen().sockel;
    if (!liste.isEmpty()) {
        // Clearing and refilling would send currentTextChanged and make edtValdrix_SockelChange
        // search the socket table and overwrite the pin count at each activation of the window.
        const QSignalBlocker sperre(edtValdrix_Sockel);
        edtValdrix_Sockel->clear();
        edtValdrix_Sockel->addItems(liste);
        const int i = edtValdrix_Sockel->findText(sockel);
        if (i >= 0)
            edtValdrix_Sockel->setCurrentIndex(i);
        else
            edtValdrix_Sockel->setCurrentText(sockel);
    }
    if (property("tag").toInt() == 1) {
        PageControl1->setCurrentIndex(0);
        setProperty("tag", 0);
    }
    // The present texts go in as starting values and reach the fields again only when loading
    // succeeds, so a failed load leaves the fields as they are.
    QString heiz = labHeizspannung->text(), faktor = edtFaktorKurzschlussstrom->text(), ruhe = edtRuhestrom->text();
    if (OptionenLaden(heiz, faktor, ruhe)) {
        labHeizspannung->setText(heiz);
        edtFaktorKurzschlussstrom->setText(faktor);
        edtRuhestrom->setText(ruhe);
    }
    const bool neu = geraet().heizkarteAbVersion4 != 0;
    panHeizkarteAbValdrix4->setVisible(neu);
    panHeizkarteBisValdrix3->setVisible(!neu);
}

void TfrmValdrix_Zudadidavoriz::FormClose()
{
    if (!OptionenSpeichern(labHeizspannung->text(), edtFaktorKurzschlussstrom->text(), edtRuhestrom->text()))
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + OptionenDatei() + QStringLiteral("', write protected?"));
}

void TfrmValdrix_Zudadidavoriz::done(int r)
{
    // QDialog leads accept, reject and the close button through here. The flag is set first, so a
    // measurement still running sees it in abbrechen and stops at its next check.
    m_geschlossen = true;
    FormClose();
    QDialog::done(r);
}

bool TfrmValdrix_Zudadidavoriz::eventFilter(QObject *o, QEvent *e)
{
    // The socket is chosen from its list, never typed.
    if (o == edtValdrix_Sockel && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Swallows keys that carry a printable character; arrows, Tab and function keys carry none
        // and still work the box. This also turns off Qt's jump to an entry by typing its first
        // letters.
        if (!k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

// ---- Selection ----

void TfrmValdrix_Zudadidavoriz::status(const QString &text)
{
    labStatusBar->setText(text);
}

void TfrmValdrix_Zudadidavoriz::wartenZeigen(bool an)
{
    labWarten->setVisible(an);
}

void TfrmValdrix_Zudadidavoriz::anzahlZeigen(int n)
{
    labAnzahl->setText(QString::number(n));
}

void TfrmValdrix_Zudadidavoriz::RoehrenauswahlAufraeumen()
{
    // The qualifier picks the function of the namespace; without it the call would find this
    // method itself.
    anzahlZeigen(Identifizierung::RoehrenauswahlAufraeumen(*grdZudadidavoriz));
}

void TfrmValdrix_Zudadidavoriz::btnAuswahl1Click()
{
    // The resistances belong to the tube measured before. The text 0,0 is the value TabSheet4Enter
    // reads as not measured.
    edtKaltwiderstand3->setText(QStringLiteral("0,0"));
    edtKaltwiderstand4->setText(QStringLiteral("0,0"));
    Vorgaben v;
    v.beschriftung = edtBeschriftung->text();
    v.sockel = edtValdrix_Sockel->currentText();
    v.obenanschluss = cboTopCap->currentText();
    v.stifte = labAnzPins->text().toInt();
    const VorselektionErgebnis e = Vorselektion(
        *grdZudadidavoriz, v, [this](int n) { labZaehler->setText(QString::number(n)); },
        [this](const QString &t) { status(t); }, [this](bool an) { wartenZeigen(an); });
    anzahlZeigen(e.anzahl);
    wartenZeigen(false);
    // Nesting beyond the limit takes precedence; missing reference tubes are only appended to the
    // status text the search has left, so its own message stays readable.
    if (e.zuVerschachtelt)
        Prompt::zeigen(Meldungstext(407) + QStringLiteral(" ") + QString::number(kVergleichsTiefe + 1));
    else if (!e.fehlendeVergleiche.isEmpty())
        status(labStatusBar->text() + QStringLiteral(" - Vergleichsröhre fehlt in der Tabelle für: ")
               + e.fehlendeVergleiche.join(QStringLiteral(", ")));
}

// Looks up the pin count of the chosen socket by reading the socket table from the start until
// field 0 matches, then takes field 8. Records that cannot be read are skipped. If the table does
// not open or has no such socket, the old pin count stays. The lookup works in the second dBASE
// instance, not the first.
void TfrmValdrix_Zudadidavoriz::edtValdrix_SockelChange()
{
    const QString sockel = edtValdrix_Sockel->currentText();
    if (dbase2_open(QStringLiteral("ZelSockel.dbf")) != 1)
        return;
    const quint32 anzahl = dbase().inst2.anzahl;
    for (quint32 n = 0; n < anzahl; ++n) {
        if (dbase2_read(n) != 1)
            continue;
        if (dbase2_feldtext(0).trimmed() == sockel) {
            labAnzPins->setText(dbase2_feldtext(8).trimmed());
            break;
        }
    }
    dbase2_close();
}

void TfrmValdrix_Zudadidavoriz::PageControl1Change()
{
    // Shows the picture of the current row on entering the picture tab; on the other tabs the
    // handler returns at once.
    grdZudadidavorizClickCell(grdZudadidavoriz->currentColumn(), grdZudadidavoriz->currentRow());
    const bool messen = PageControl1->currentIndex() == 7;
    // The last tab shows the quick test column in place of the reference column, so two columns
    // stay visible and the list's minimum width still fits.
    grdZudadidavoriz->setColumnHidden(kVerweis, messen);
    grdZudadidavoriz->setColumnHidden(kSchnelltest, !messen);
    grdZudadidavoriz->setColumnWidth(messen ? kSchnelltest : kVerweis, 110);
    // Taken on each change of tab, so undo returns to the state in which the present tab was
    // entered; going back over several tabs is not possible.
    AuswahlKopieren(*grdZudadidavoriz, *grdUndo);
}

// Copies the snapshot back without using it up, so pressing twice gives the same list. The list
// can contain empty rows, so the count comes from the names and not from the row count.
void TfrmValdrix_Zudadidavoriz::btnUndoClick()
{
    AuswahlKopieren(*grdUndo, *grdZudadidavoriz);
    int n = 0;
    for (int r = 0; r < grdZudadidavoriz->rowCount(); ++r)
        if (!grdZudadidavoriz->cell(kName, r).isEmpty())
            ++n;
    anzahlZeigen(n);
}

// Serves the exclude buttons of tabs 7 and 8. Blanking name and record number marks the row as
// gone; the cleanup then settles the list and shows the new count.
void TfrmValdrix_Zudadidavoriz::btnAuswahlLoeschClick()
{
    const int zeile = grdZudadidavoriz->currentRow();
    if (zeile < 0)
        return;
    grdZudadidavoriz->setCell(kName, zeile, QString());
    grdZudadidavoriz->setCell(kSatz, zeile, QString());
    RoehrenauswahlAufraeumen();
    // Another tube may now stand in the current row. The current cell itself need not have
    // changed, so Qt may send no signal, and the picture is refreshed by hand.
    grdZudadidavorizClickCell(grdZudadidavoriz->currentColumn(), grdZudadidavoriz->currentRow());
}

void TfrmValdrix_Zudadidavoriz::bildLeeren()
{
    imgRoehrenbild->clear();
}

// Shows picture and dimensions for one cell of the tube list, on the picture tab only. The text of
// the cell itself is looked up, so a click in the reference column looks for the picture of the
// reference tube, while the dimensions come from the hidden columns of the row.
void TfrmValdrix_Zudadidavoriz::grdZudadidavorizClickCell(int spalte, int zeile)
{
    if (PageControl1->currentIndex() != 6)
        return;
    const QString text = grdZudadidavoriz->cell(spalte < 0 ? 0 : spalte, zeile);
    if (text.isEmpty()) {
        bildLeeren();
        return;
    }
    labKolbenhoehe->setText(grdZudadidavoriz->cell(kHoehe, zeile));
    labKolbendurchmesser->setText(grdZudadidavoriz->cell(kDurchmesser, zeile));
    labGewicht->setText(grdZudadidavoriz->cell(kGewicht, zeile));
    bildLeeren();
    if (!roehrenDb().roehrenbilderVorhanden)
        return;
    const QDir ordner(QDir::current().filePath(kRoehrenbildOrdner));
    // A slash cannot be part of a file name and becomes a hyphen. For the text E88CC/01 rot the
    // candidates are E88CC-01 rot.jpg and then, cut at the blank, E88CC-01.jpg; the first one that
    // exists is shown.
    QStringList kandidaten{ordner.filePath(QString(text).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".jpg"))};
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        kandidaten.append(ordner.filePath(text.left(blank).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".jpg")));
    for (const QString &k : kandidaten)
        if (const QString pfad = Pfade::finden(k); QFile::exists(pfad)) {
            BildInLabelZeigen(imgRoehrenbild, QImageReader(pfad).read());
            return;
        }
}

// Opens the web page for the text of the current cell, in lower case and cut at the first blank:
// EL84 neu becomes tube_el84.html. An empty cell opens nothing.
void TfrmValdrix_Zudadidavoriz::btnRoehrenseiteClick()
{
    const int r = grdZudadidavoriz->currentRow(), c = grdZudadidavoriz->currentColumn();
    QString text = grdZudadidavoriz->cell(c < 0 ? 0 : c, r).toLower();
    if (text.isEmpty())
        return;
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.left(blank);
    Shell::linkOeffnen(RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_") + text + QStringLiteral(".html"),
                       Shell::LinkArt::NurWeb);
}

// Loads the selected tube as the main window's current one, runs the quick test and writes the
// mean result into its row. The calls must keep this order: the name is set before the data are
// loaded, and the test measures with the loaded data. The row is noted at the start, so the result
// goes there even if the selection moves meanwhile.
void TfrmValdrix_Zudadidavoriz::Button3Click()
{
    const int zeile = grdZudadidavoriz->currentRow();
    const QString name = grdZudadidavoriz->cell(kName, zeile);
    PruefUmgebung *h = hauptUmgebung();
    if (name.isEmpty() || !h)
        return;
    roehre().nameZuLaden = name;
    h->gesuchterNameSetzen(name);
    h->roehrendatenLaden();
    h->schnelltestStarten();
    double summe = 0.0;
    int anzahl = 0;
    // The sum runs over three systems, but the divisor counts only those whose data cell is not a
    // dash. Two systems with 90 and 80 and a third with a dash that adds 0 give 170 / 2 = 85. If
    // all three have a dash, max keeps the divisor at 1.
    for (int s = 1; s <= 3; ++s) {
        summe += TextNachDouble(messmodell().emission().cell(s, 4));
        if (messmodell().roehrenDaten().cell(s, 1) != QStringLiteral("-"))
            ++anzahl;
    }
    const double mittel = summe / std::max(1, anzahl);
    grdZudadidavoriz->setCell(kSchnelltest, zeile, AssistentZahl(mittel) + QStringLiteral(" %"));
}

// Prepares the tabs for another tube. The snapshot is emptied with the list, so undo cannot bring
// back tubes from before the reset.
void TfrmValdrix_Zudadidavoriz::btnResetClick()
{
    if (PruefUmgebung *h = hauptUmgebung())
        h->seiteZeigen(QStringLiteral("tabMeldungen"));
    labZaehler->setText(QStringLiteral("0"));
    edtBeschriftung->clear();
    edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
    // Set directly as well, because currentTextChanged does not fire when the socket already had
    // this text, and the table lookup can fail.
    labAnzPins->setText(QStringLiteral("9"));
    cboTopCap->setCurrentIndex(0);
    zellenLeeren(grdDurchgang);
    zellenLeeren(grdHeizfadenPruefen);
    edtToleranzwiderstand->setText(QStringLiteral("0,2"));
    edtKaltwiderstand3->setText(QStringLiteral("0,0"));
    edtKaltwiderstand4->setText(QStringLiteral("0,0"));
    edtToleranzKaltwiderstand->setText(QStringLiteral("20"));
    cboFaktorWarmwiderstand->setCurrentIndex(0);
    edtToleranzWarmwiderstand->setText(QStringLiteral("30"));
    edtValdrix_Heizung_vo->setText(QStringLiteral("0,00"));
    edtValdrix_Heizung_VT->setText(QStringLiteral("0"));
    edtValdrix_Heizung_a->setText(QStringLiteral("0,000"));
    edtValdrix_Heizung_AT->setText(QStringLiteral("20"));
    zellenLeeren(grdPins1);
    edtValdrix_Heizart->setCurrentText(QString());
    edtAnzahlKathoden->setText(QStringLiteral("0"));
    edtRuhestrom->setText(QStringLiteral("0,050"));
    zellenLeeren(grdPins2);
    zellenLeeren(grdPinVerdichtet);
    edtAnzahlSysteme->setText(QStringLiteral("0"));
    bildLeeren();
    AuswahlLeeren(*grdZudadidavoriz, kAuswahlStartZeilen);
    AuswahlLeeren(*grdUndo, kAuswahlStartZeilen);
    labAnzahl->setText(QStringLiteral("0"));
}

// ---- Run files ----

namespace {

// The data folder is used only when it has at least two characters, which rules out an empty
// entry; otherwise the pattern stands alone. Loading takes just the folder part of this result.
QString vorschlag()
{
    const QString messdaten = Verzeichnisse().value(0);
    if (messdaten.size() >= 2)
        return QDir(messdaten).filePath(QStringLiteral("*.idt"));
    return QStringLiteral("*.idt");
}

const QString kFilter = QStringLiteral("Indentifizierung (*.idt)");

// Adds the suffix only where there is none: run1 becomes run1.idt, run1.txt stays. An empty path
// means the dialog was cancelled and stays empty, so the caller can tell.
QString mitEndung(QString pfad)
{
    if (!pfad.isEmpty() && QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".idt");
    return pfad;
}

} // namespace

void TfrmValdrix_Zudadidavoriz::btnSpeichernAuswahlClick()
{
    if (roehre().nameZuLaden.isEmpty())
        return;
    const QString pfad = mitEndung(Prompt::aktuell().dateiSpeichern(QString(), vorschlag(), kFilter));
    if (!pfad.isEmpty()) {
        // Texts go in as copies, grids as pointers. Loading fills the same structure the other way
        // round, so a field added here also has to be taken back in btnLadenAuswahlClick.
        Lauf l;
        l.beschriftung = edtBeschriftung->text();
        l.sockel = edtValdrix_Sockel->currentText();
        l.durchgang = grdDurchgang;
        l.heizfaden = grdHeizfadenPruefen;
        l.toleranzwiderstand = edtToleranzwiderstand->text();
        l.kaltwiderstand3 = edtKaltwiderstand3->text();
        l.kaltwiderstand4 = edtKaltwiderstand4->text();
        l.toleranzKaltwiderstand = edtToleranzKaltwiderstand->text();
        l.faktorWarmwiderstand = cboFaktorWarmwiderstand->currentText();
        l.toleranzWarmwiderstand = edtToleranzWarmwiderstand->text();
        l.heizungVo = edtValdrix_Heizung_vo->text();
        l.heizungVT = edtValdrix_Heizung_VT->text();
        l.heizungA = edtValdrix_Heizung_a->text();
        l.heizungAT = edtValdrix_Heizung_AT->text();
        l.pins1 = grdPins1;
        l.heizart = edtValdrix_Heizart->currentText();
        l.anzahlKathoden = edtAnzahlKathoden->text();
        l.ruhestrom = edtRuhestrom->text();
        l.pins2 = grdPins2;
        l.pinVerdichtet = grdPinVerdichtet;
        l.auswahl = grdZudadidavoriz;
        l.undo = grdUndo;
        l.anzahlSysteme = edtAnzahlSysteme->text();
        l.anzahl = labAnzahl->text();
        if (!LaufSpeichern(pfad, l))
            Prompt::zeigen(QStringLiteral("error: cannot save file '") + pfad + QStringLiteral("', write protected?"));
    }
    // A file dialog can change the current directory, and the picture folder is looked up relative
    // to it, so it goes back to the program folder. If no program folder is known it stays as it
    // is.
    QDir::setCurrent(haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner);
}

void TfrmValdrix_Zudadidavoriz::btnLadenAuswahlClick()
{
    AuswahlLeeren(*grdZudadidavoriz, kAuswahlStartZeilen);
    AuswahlLeeren(*grdUndo, kAuswahlStartZeilen);
    if (roehre().nameZuLaden.isEmpty())
        return;
    const QString start = QFileInfo(vorschlag()).path();
    const QString pfad = Prompt::aktuell().dateiOeffnen(QString(), start, kFilter);
    if (!pfad.isEmpty()) {
        // Only the grid pointers are filled in: LaufLaden writes the grids in place and returns
        // the other values as texts, which are copied into the fields only after a successful
        // load.
        Lauf l;
        l.durchgang = grdDurchgang;
        l.heizfaden = grdHeizfadenPruefen;
        l.pins1 = grdPins1;
        l.pins2 = grdPins2;
        l.pinVerdichtet = grdPinVerdichtet;
        l.auswahl = grdZudadidavoriz;
        l.undo = grdUndo;
        if (LaufLaden(pfad, l, [this](const QString &a) { status(a); })) {
            edtBeschriftung->setText(l.beschriftung);
            edtValdrix_Sockel->setCurrentText(l.sockel);
            edtToleranzwiderstand->setText(l.toleranzwiderstand);
            edtKaltwiderstand3->setText(l.kaltwiderstand3);
            edtKaltwiderstand4->setText(l.kaltwiderstand4);
            edtToleranzKaltwiderstand->setText(l.toleranzKaltwiderstand);
            cboFaktorWarmwiderstand->setCurrentText(l.faktorWarmwiderstand);
            edtToleranzWarmwiderstand->setText(l.toleranzWarmwiderstand);
            edtValdrix_Heizung_vo->setText(l.heizungVo);
            edtValdrix_Heizung_VT->setText(l.heizungVT);
            edtValdrix_Heizung_a->setText(l.heizungA);
            edtValdrix_Heizung_AT->setText(l.heizungAT);
            edtValdrix_Heizart->setCurrentText(l.heizart);
            edtAnzahlKathoden->setText(l.anzahlKathoden);
            edtRuhestrom->setText(l.ruhestrom);
            edtAnzahlSysteme->setText(l.anzahlSysteme);
            labAnzahl->setText(l.anzahl);
            // The table may have changed since the run was saved: rows follow their names.
            QStringList fehlend = AuswahlSaetzePruefen(*grdZudadidavoriz);
            for (const QString &n : AuswahlSaetzePruefen(*grdUndo))
                if (!fehlend.contains(n))
                    fehlend.append(n);
            if (!fehlend.isEmpty()) {
                RoehrenauswahlAufraeumen();
                // The method of the same name cleans only the visible list and shows its count, so
                // the undo list goes through the free function and its count is dropped.
                Identifizierung::RoehrenauswahlAufraeumen(*grdUndo);
                status(QString::fromUtf8("Nicht mehr in der Röhrentabelle, aus der Auswahl entfernt: ")
                       + fehlend.join(QStringLiteral(", ")));
            }
        }
    }
    QDir::setCurrent(haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner);
}

// ---- Tabs 2 and 3 ----

namespace {

// Bundles what the measuring functions need from outside, so they can work without knowing this
// dialog: output, switching, warm-up and the question whether to stop. The callbacks hold the bare
// pointer f and must not outlive the dialog; the button handlers keep the bundle as a local
// variable for one run. Without a switching environment the switching callbacks do nothing.
Umgebung umgebungFuer(TfrmValdrix_Zudadidavoriz *f)
{
    Umgebung u;
    u.status = [f](const QString &t) { f->labStatusBar->setText(t); };
    u.meldung = [](const QString &t) {
        if (MeldungsLog *h = meldungsLog()) {
            h->MeldungStilNormal();
            h->Meldung(t);
        }
    };
    // Finds the target by its object name, first among labels, then among input fields;
    // labHeizspannung is such a field. An unknown name is passed over without a message, so
    // renaming a widget in the tab builders can silently stop a display.
    u.zeigen = [f](const QString &name, const QString &text) {
        if (auto *l = f->findChild<QLabel *>(name))
            l->setText(text);
        else if (auto *e = f->findChild<QLineEdit *>(name))
            e->setText(text);
    };
    u.heizungEinschalten = [] {
        if (SchaltUmgebung *su = schaltUmgebung())
            HeizungEinschalten(*su);
    };
    // One of three sources is enough for a yes, tried in this order: the closed dialog or the
    // run's watch, the abort status of the main window's environment, and a negative abort code.
    // The last one still works without a main environment.
    u.abbrechen = [f] {
        if (f->geschlossen() || f->wache().pruefen(HauptUmgebung()))
            return true;
        if (PruefUmgebung *h = hauptUmgebung(); h && AbbruchStatusPruefen(*h) != 0)
            return true;
        return Abbruchcode() < 0;
    };
    u.fehler = [](const QString &t) { Prompt::zeigen(t); };
    u.g2Einschalten = [] {
        if (SchaltUmgebung *su = schaltUmgebung())
            G2SpannungEinschalten(*su);
    };
    u.anodeEinschalten = [] {
        if (SchaltUmgebung *su = schaltUmgebung())
            AnodenspannungEinschalten(*su);
    };
    u.aufwaermen = [] {
        if (PruefUmgebung *h = hauptUmgebung())
            h->aufwaermFensterZeigen();
        return Abbruchcode();
    };
    return u;
}

} // namespace

// Tests the connections between the pins and leaves them in grdDurchgang, which the heater pin
// search on tab 3 reads. The check of m_laeuft has to come before LaufSperre: its constructor
// would reset the abort code and the watch of a run in progress.
void TfrmValdrix_Zudadidavoriz::btnDurchgangstestClick()
{
    if (m_laeuft)
        return;
    LaufSperre sperre(this, grdDurchgang, QStringLiteral("pins"));
    Umgebung u = umgebungFuer(this);
    Durchgangstest(*grdDurchgang, u);
}

void TfrmValdrix_Zudadidavoriz::btnHeizfadenanschluessePruefenClick()
{
    if (m_laeuft)
        return;
    LaufSperre sperre(this, grdHeizfadenPruefen, QStringLiteral("pins"));
    Umgebung u = umgebungFuer(this);
    HeizpinParameter p;
    p.toleranz = edtToleranzwiderstand->text();
    p.heizspannung = labHeizspannung->text();
    p.faktor = edtFaktorKurzschlussstrom->text();
    const HeizpinErgebnis e = HeizpinsSuchen(*grdDurchgang, *grdHeizfadenPruefen, p, u);
    // Only a complete run on a card from version 4.0 on delivers a cold resistance. After an
    // aborted run the earlier value stays. Entering tab 4 copies the field into that tab's own.
    if (e.ende == Ende::Fertig && geraet().karteVersionH >= 4.0)
        edtKaltwiderstand3->setText(AssistentZahl(e.kaltwiderstand, 2));
}

void TfrmValdrix_Zudadidavoriz::btnAuswahl2Click()
{
    wartenZeigen(true);
    // Compares with the grid as it stands now, so heater pins corrected by hand count like
    // measured ones.
    anzahlZeigen(UnpassendeNachHeizpinsAusschliessen(*grdZudadidavoriz, *grdHeizfadenPruefen));
    wartenZeigen(false);
}

// ---- Tab 4 ----

bool TfrmValdrix_Zudadidavoriz::zahlAus(QLineEdit *edit, const QString &feld, double &wert)
{
    if (EingabeNachDouble(edit->text(), wert))
        return true;
    Prompt::zeigen(EingabeFehlerMeldung(feld, edit->text()));
    return false;
}

void TfrmValdrix_Zudadidavoriz::TabSheet4Enter()
{
    // 0,0 stands for no measurement; in that case a cold resistance typed in on tab 4 is kept. Any
    // other text replaces it each time the tab is entered.
    if (edtKaltwiderstand3->text() != QStringLiteral("0,0"))
        edtKaltwiderstand4->setText(edtKaltwiderstand3->text());
}

void TfrmValdrix_Zudadidavoriz::WarmwiderstandRechnen()
{
    // A cold resistance of 5,0 Ohm with factor 7 gives 35 Ohm. The rounded label is for display
    // only: btnWarmwiderstandClick multiplies the two inputs again.
    const double rw = AssistentWert(edtKaltwiderstand4->text()) * WarmwiderstandFaktor(cboFaktorWarmwiderstand->currentText());
    labWarmwiderstand->setText(AssistentZahl(Runden2(rw)));
}

// Shared precondition of both resistance filters. A resistance of 0 means none was measured or
// entered, and the caller picks the message for that case by number. rk and t are meaningful only
// when the result is true.
bool TfrmValdrix_Zudadidavoriz::widerstandPruefbar(int meldung, QLineEdit *toleranz, double &rk, double &t)
{
    rk = AssistentWert(edtKaltwiderstand4->text());
    if (rk == 0.0) {
        Prompt::zeigen(Meldungstext(meldung));
        return false;
    }
    return zahlAus(toleranz, QStringLiteral("Toleranz (%)"), t);
}

void TfrmValdrix_Zudadidavoriz::btnKaltwiderstandClick()
{
    double rk = 0, t = 0;
    if (widerstandPruefbar(411, edtToleranzKaltwiderstand, rk, t))
        anzahlZeigen(NachKaltwiderstandAusschliessen(*grdZudadidavoriz, rk, t));
}

void TfrmValdrix_Zudadidavoriz::btnWarmwiderstandClick()
{
    double rk = 0, t = 0;
    if (!widerstandPruefbar(412, edtToleranzWarmwiderstand, rk, t))
        return;
    const double faktor = WarmwiderstandFaktor(cboFaktorWarmwiderstand->currentText());
    if (faktor <= 0.0) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Faktor"), cboFaktorWarmwiderstand->currentText()));
        return;
    }
    anzahlZeigen(NachWarmwiderstandAusschliessen(*grdZudadidavoriz, rk * faktor, t));
}

void TfrmValdrix_Zudadidavoriz::Button2Click()
{
    double u = 0, tu = 0, i = 0, ti = 0;
    // An empty or 0 entry leaves its quantity out instead of excluding every record with it.
    const bool mitU = EingabeNachDouble(edtValdrix_Heizung_vo->text(), u) && u != 0.0;
    const bool mitI = EingabeNachDouble(edtValdrix_Heizung_a->text(), i) && i != 0.0;
    if (!mitU && !mitI) {
        Prompt::zeigen(QString::fromUtf8("bitte erst Heizspannung und/oder Heizstrom eintragen"));
        return;
    }
    // A tolerance is checked only for a quantity in use, so an unreadable one beside an empty
    // field does not block the filter. With 6,3 V at 0 % and a current of 0,000 only the voltage
    // is compared, and ti stays 0.
    if ((mitU && !zahlAus(edtValdrix_Heizung_VT, QStringLiteral("Toleranz Heizspannung (%)"), tu))
        || (mitI && !zahlAus(edtValdrix_Heizung_AT, QStringLiteral("Toleranz Heizstrom (%)"), ti)))
        return;
    wartenZeigen(true);
    anzahlZeigen(NachHeizdatenAusschliessen(*grdZudadidavoriz, mitU, u, tu, mitI, i, ti));
    wartenZeigen(false);
    QCoreApplication::processEvents();
}

void TfrmValdrix_Zudadidavoriz::Button1Click()
{
    PruefUmgebung *h = hauptUmgebung();
    auto *m = qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
    if (!h)
        return;
    // If the manual window does not exist or is only an empty shell, it is shown as it is, without
    // search data, and no heater values are taken back.
    if (!m || FensterIstLeer(QStringLiteral("TfrmManuell"))) {
        h->modalZeigen(QStringLiteral("TfrmManuell"));
        return;
    }
    // Manual mode for the wizard: the heater only, with the candidates' heater data.
    MemoryGrid heizdaten(3, 2, 0, 1);
    wartenZeigen(true);
    HeizdatenTabelle(*grdZudadidavoriz, heizdaten);
    wartenZeigen(false);
    QStringList pinRollen;
    for (int r = 1; r <= 10; ++r)
        pinRollen.append(grdHeizfadenPruefen->cell(11, r));
    roehre().aktuellesSystem = 9;
    m->heizungsSucheEinrichten(heizdaten, pinRollen);
    // The manual window has to be set up before it is shown, and the lines after this call rely on
    // the operator having finished with it, since they read its last heater values.
    h->modalZeigen(QStringLiteral("TfrmManuell"));
    const Manuell::Heizwerte hw = Manuell::LetzteHeizwerte();
    edtValdrix_Heizung_vo->setText(AssistentZahl(hw.spannung, 2));
    // The manual window works in mA, this field in A: 300 becomes 0.3 before formatting.
    edtValdrix_Heizung_a->setText(AssistentZahl(hw.strom * 0.001, 3));
    m->heizungsSucheBeenden();
}

// ---- Tab 5 ----

void TfrmValdrix_Zudadidavoriz::TabSheet5Enter()
{
    // Prepares the cathode grid from tab 3: column 12 gives the pin's connections, and column 11
    // gives its role if that starts with F. A pin without a heater role keeps what its System 1
    // cell held.
    for (int p = 1; p <= 10; ++p) {
        grdPins1->setCell(kGruppe, p, grdHeizfadenPruefen->cell(12, p));
        const QString name = grdHeizfadenPruefen->cell(11, p);
        if (name.startsWith(QLatin1Char('F')))
            grdPins1->setCell(kSys1, p, name);
    }
}

// Searches the cathodes with the heater pins of tab 3 and the heater voltage of tab 4, so both
// tabs come first. A run that does not finish leaves number and heating type as they were, though
// grdPins1 may already be partly filled.
void TfrmValdrix_Zudadidavoriz::btnPruefen5Click()
{
    if (m_laeuft)
        return;
    LaufSperre sperre(this, grdPins1, QStringLiteral("Stift"));
    Umgebung u = umgebungFuer(this);
    const KathodenErgebnis e = KathodenSuchen(*grdHeizfadenPruefen, *grdPins1, edtValdrix_Heizung_vo->text(),
                                              edtRuhestrom->text(), u);
    if (e.ende == Ende::Fertig) {
        edtAnzahlKathoden->setText(QString::number(e.anzahl));
        edtValdrix_Heizart->setCurrentText(e.heizart);
    }
}

void TfrmValdrix_Zudadidavoriz::btnAuswaehlen5Click()
{
    bool ok = false;
    // Only a whole number passes: 2 is accepted, 2,5 or an empty field brings the message and
    // leaves the list unchanged. The field can be corrected by hand before filtering.
    const int n = edtAnzahlKathoden->text().trimmed().toInt(&ok);
    if (!ok) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Anzahl Kathoden"), edtAnzahlKathoden->text(), true));
        return;
    }
    wartenZeigen(true);
    anzahlZeigen(NachKathodenAusschliessen(*grdZudadidavoriz, *grdPins1, edtValdrix_Heizart->currentText(), n));
    wartenZeigen(false);
}

// ---- Tab 6 ----

void TfrmValdrix_Zudadidavoriz::actVerdichtenExecute()
{
    // Run before each electrode filter, so that the filter works on the present content of
    // grdPins2, whether measured, loaded or changed by hand.
    Verdichten(*grdPins2, *grdPinVerdichtet);
}

// Searches the remaining electrodes, starting from the cathode grid of tab 5 and handing over
// grdPins2 and the condensed grid for the results.
void TfrmValdrix_Zudadidavoriz::btnPruefen6Click()
{
    if (m_laeuft)
        return;
    LaufSperre sperre(this, grdPins2, QStringLiteral("Stift"));
    Umgebung u = umgebungFuer(this);
    const ElektrodenErgebnis e = ElektrodenSuchen(*grdPins1, *grdPins2, *grdPinVerdichtet, edtValdrix_Heizung_vo->text(),
                                                  edtAnzahlKathoden->text(), u);
    // Unlike the cathode search, an aborted run still shows the number of systems it returned;
    // only unusable input leaves the field as it was.
    if (e.ende != Ende::FalscheEingabe)
        edtAnzahlSysteme->setText(QString::number(e.systeme));
}

void TfrmValdrix_Zudadidavoriz::btnAuswaehlenAnzahlSystemeClick()
{
    bool ok = false;
    const int n = edtAnzahlSysteme->text().trimmed().toInt(&ok);
    if (!ok) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Anzahl gefundene Systeme"), edtAnzahlSysteme->text(), true));
        return;
    }
    anzahlZeigen(NachAnzahlSystemenAusschliessen(*grdZudadidavoriz, n));
}

// The three electrode filters share one pattern: condense the pin grid, then strike from the
// current list the tubes whose pins for this electrode do not fit. They work on what the filters
// before them have left, so the exclusions add up until undo. This one also passes grdPinsRoehre
// along.
void TfrmValdrix_Zudadidavoriz::btnAuswaehlenG1Click()
{
    actVerdichtenExecute();
    anzahlZeigen(NachElektrodeAusschliessen(*grdZudadidavoriz, *grdPins2, *grdPinVerdichtet, QStringLiteral("G1"),
                                            grdPinsRoehre));
    QCoreApplication::processEvents();
}

// Same path as G1 but without the extra grid, so the call falls back on the parameter's default.
void TfrmValdrix_Zudadidavoriz::btnAuswaehlenG2Click()
{
    actVerdichtenExecute();
    anzahlZeigen(NachElektrodeAusschliessen(*grdZudadidavoriz, *grdPins2, *grdPinVerdichtet, QStringLiteral("G2")));
}

void TfrmValdrix_Zudadidavoriz::btnAuswaehlenAClick()
{
    // Without this the filter would compare against the condensed grid of an earlier search or
    // filter.
    actVerdichtenExecute();
    anzahlZeigen(NachElektrodeAusschliessen(*grdZudadidavoriz, *grdPins2, *grdPinVerdichtet, QStringLiteral("A")));
}
