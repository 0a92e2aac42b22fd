// Easy-match in the evaluation window: the table of measurements and its reference (tab
// "easy-match"), Auto-Match, the table file, and the loading of many measurements from the
// measured-data folder, from the stock records' attachments and by barcode (tab
// "easy-match II"). The rules without widgets are in easymatch.h.
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "common/dbase.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/easymatch.h"
#include "tester/curves/fensterbau.h"
#include "tester/database/listendefinition.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/meldungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Fensterbau::benannt;

// A button that Enter in an edit of the dialog does not press.
QPushButton *knopf(QWidget *eltern, const char *name, const QString &text)
{
    QPushButton *b = Fensterbau::knopf(eltern, name, text);
    b->setAutoDefault(false);
    return b;
}

// The cells of a grid read from a file over a window grid; only cells that change are
// written, so a long table costs one write per filled cell.
void gridUebernehmen(const StringGrid &quelle, GridWidget &ziel)
{
    // Repainting is held back until the last cell is written, so the resize and the many single
    // writes show up as one change.
    ziel.setUpdatesEnabled(false);
    ziel.setColCount(quelle.colCount());
    ziel.setRowCount(quelle.rowCount());
    // Row 0 is left out: the window grid keeps its own first row whatever the file holds there.
    // The target already has the source's size here, so each index is valid in both grids.
    for (int r = 1; r < quelle.rowCount(); ++r)
        for (int c = 0; c < quelle.colCount(); ++c) {
            const QString t = quelle.cell(c, r);
            if (t != ziel.cell(c, r))
                ziel.setCell(c, r, t);
        }
    ziel.setUpdatesEnabled(true);
}

const QString kDateiFilterSpeichern = QStringLiteral("easy match Tabelle (*.ema)");
const QString kDateiFilterLaden = QStringLiteral("easy-match tabelle (*.ema)");

// The folder the table's file dialogs start in: the measured-data folder, or none.
QString dialogOrdner()
{
    const QString ordner = bibliothek().messdatenOrdner;
    // A setting of fewer than two characters, such as a lone slash, counts as not set and gives an
    // empty start folder.
    return ordner.size() < 2 ? QString() : ordner;
}

} // namespace

// Creates the widgets of both tabs and puts the two grids into their empty state. No button does
// anything yet: easyMatchVerbinden attaches the clicks and uses the pointers set here, so it has
// to run afterwards.
void TfrmKennlinienAuswerten::easyMatchAufbauen(QWidget *tabelle, QWidget *laden)
{
    // "easy-match": the buttons over the table.
    auto *tl = new QVBoxLayout(tabelle);
    auto *knoepfe = new QHBoxLayout;
    btnMessdatenNachTabelle = knopf(tabelle, "btnMessdatenNachTabelle", QStringLiteral("Messdaten->Tabelle"));
    btnLoeschenTabelleKennlinien = knopf(tabelle, "btnLoeschenTabelleKennlinien", QStringLiteral("löschen Tabelle"));
    btnTabelleNachZwischenablage = knopf(tabelle, "btnTabelleNachZwischenablage", QStringLiteral("Tabelle->Zwischenabl."));
    btnTabelleSpeichern = knopf(tabelle, "btnTabelleSpeichern", QStringLiteral("Tabelle speichern"));
    btnTabelleLaden = knopf(tabelle, "btnTabelleLaden", QStringLiteral("Tabelle laden"));
    for (QPushButton *b : {btnMessdatenNachTabelle, btnLoeschenTabelleKennlinien, btnTabelleNachZwischenablage,
                           btnTabelleSpeichern, btnTabelleLaden})
        knoepfe->addWidget(b);
    tl->addLayout(knoepfe);
    grdTabelleKennlinien = benannt(new GridWidget(tabelle, EasyMatch::kSpalten, EasyMatch::kLeereTabelleZeilen, 0, 2),
                                   "grdTabelleKennlinien");
    grdTabelleKennlinien->horizontalHeader()->setDefaultSectionSize(40);
    grdTabelleKennlinien->setToolTip(
        QStringLiteral("linke Maustaste auf S1-S3 fügt Kennlinie zu Grafik hinzu, rechte Maustaste löscht letzte Kennlinie"));
    // The cells take no typing, so a click on S1 to S3 can only mean drawing or removing a curve,
    // and the table's text changes through code alone.
    grdTabelleKennlinien->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EasyMatch::TabelleLeeren(*grdTabelleKennlinien);
    tl->addWidget(grdTabelleKennlinien, 1);

    // "easy-match II": the reference, the mode, Auto-Match and the loading of many files.
    auto *ll = new QVBoxLayout(laden);
    ll->addWidget(benannt(new QLabel(QStringLiteral("Messdaten für Kennlinienaufnahme:"), laden), "labMessdaten"));
    grdMessdaten = benannt(new GridWidget(laden, EasyMatch::kReferenzSpalten, EasyMatch::kReferenzZeilen, 1, 1),
                           "grdMessdaten");
    grdMessdaten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EasyMatch::ReferenzLeeren(*grdMessdaten);
    ll->addWidget(grdMessdaten, 1);
    // Qt makes radio buttons exclusive among those with the same parent. This container of their
    // own ties the two modes to each other and to nothing else on the tab.
    auto *modus = new QWidget(laden);
    auto *ml = new QHBoxLayout(modus);
    ml->setContentsMargins(0, 0, 0, 0);
    rbnMatchKennlinien = benannt(new QRadioButton(QStringLiteral("Ug1-Kennlinien"), modus), "rbnMatchKennlinien");
    rbnUg2UaKennlinie = benannt(new QRadioButton(QStringLiteral("Ug2/Ua-Kennlinien"), modus), "rbnUg2UaKennlinie");
    rbnMatchKennlinien->setChecked(true);
    btnAutoMatch = knopf(modus, "btnAutoMatch", QStringLiteral("Auto-Match"));
    ml->addWidget(rbnMatchKennlinien);
    ml->addWidget(rbnUg2UaKennlinie);
    ml->addWidget(btnAutoMatch);
    ll->addWidget(modus);

    auto *gruppe = benannt(new QGroupBox(QStringLiteral("mehrere Messdaten aus Dateien in easy-match-Tabelle laden"), laden),
                           "grpMultiLoad");
    auto *gl = new QGridLayout(gruppe);
    edtMultiLoadName = benannt(new QLineEdit(gruppe), "edtMultiLoadName");
    // With the two defaults, IDs from 0 up to and including 9999999 pass the range check in
    // btnMultiLoadClick, so the limits matter only when somebody narrows them.
    edtMultiLoadAb = benannt(new QLineEdit(QStringLiteral("0"), gruppe), "edtMultiLoadAb");
    edtMultiLoadBis = benannt(new QLineEdit(QStringLiteral("9999999"), gruppe), "edtMultiLoadBis");
    btnMultiLoad = knopf(gruppe, "btnMultiLoad", QStringLiteral("laden"));
    btnVizeRavorVonBDLadenMehrere = knopf(gruppe, "btnVizeRavorVonBDLadenMehrere", QStringLiteral("auswählen und laden"));
    memBarcodereader = benannt(new QPlainTextEdit(gruppe), "memBarcodereader");
    memBarcodereader->setLineWrapMode(QPlainTextEdit::NoWrap);
    // High enough for a single line of text: a font 16 pixels high gives a field of 28. The field
    // is a multi-line edit, but it is meant to hold one code at a time.
    memBarcodereader->setFixedHeight(QFontMetrics(memBarcodereader->font()).height() + 12);
    gl->addWidget(benannt(new QLabel(QStringLiteral("Röhrenbezeichnung (z.B.' EF80'):"), gruppe), "labMultiLoadName"), 0, 0);
    gl->addWidget(edtMultiLoadName, 0, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("ID ab #:"), gruppe), "labMultiLoadAb"), 1, 0);
    gl->addWidget(edtMultiLoadAb, 1, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("ID bis #:"), gruppe), "labMultiLoadBis"), 2, 0);
    gl->addWidget(edtMultiLoadBis, 2, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("aus Messdatenverzeichnis:"), gruppe), "labMultiLoad"), 3, 0);
    gl->addWidget(btnMultiLoad, 3, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("aus Anlagen der Bestandsdatenbank:"), gruppe), "labVizeRavorVonBDLadenMehrere"), 4, 0);
    gl->addWidget(btnVizeRavorVonBDLadenMehrere, 4, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("einzeln über ID aus Bestandsdatenbank:"), gruppe), "labEinzelnUeberID"), 5, 0, 1, 2);
    gl->addWidget(benannt(new QLabel(QStringLiteral("#ID:"), gruppe), "labBarcodereader"), 6, 0);
    gl->addWidget(memBarcodereader, 6, 1);
    gl->addWidget(benannt(new QLabel(QStringLiteral("return"), gruppe), "labBarcodereaderReturn"), 6, 2);
    ll->addWidget(gruppe);

    // Mouse events of an item view arrive at its viewport and not at the grid itself, so the
    // filter sits there and easyMatchEreignis compares against the viewport too.
    grdTabelleKennlinien->viewport()->installEventFilter(this);
    memBarcodereader->installEventFilter(this);
}

void TfrmKennlinienAuswerten::easyMatchVerbinden()
{
    // What loads or draws curves or changes the table waits while curves are recorded.
    auto gesperrt = [this](QPushButton *b, void (TfrmKennlinienAuswerten::*h)()) { gesperrtVerbinden(b, h); };
    gesperrt(btnMessdatenNachTabelle, &TfrmKennlinienAuswerten::btnMessdatenNachTabelleClick);
    gesperrt(btnLoeschenTabelleKennlinien, &TfrmKennlinienAuswerten::btnLoeschenTabelleKennlinienClick);
    gesperrt(btnTabelleLaden, &TfrmKennlinienAuswerten::btnTabelleLadenClick);
    gesperrt(btnAutoMatch, &TfrmKennlinienAuswerten::btnAutoMatchClick);
    gesperrt(btnMultiLoad, &TfrmKennlinienAuswerten::btnMultiLoadClick);
    gesperrt(btnVizeRavorVonBDLadenMehrere, &TfrmKennlinienAuswerten::btnVizeRavorVonBDLadenMehrereClick);
    // This button is not made by easyMatchAufbauen, so whatever creates it must also have run
    // before the connections are made.
    gesperrt(btnLaMessdBestandsDB, &TfrmKennlinienAuswerten::btnLaMessdBestandsDBClick);
    // Copying and saving only read the table, so these two are connected directly and stay usable
    // during a recording.
    connect(btnTabelleNachZwischenablage, &QPushButton::clicked, this,
            &TfrmKennlinienAuswerten::btnTabelleNachZwischenablageClick);
    connect(btnTabelleSpeichern, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnTabelleSpeichernClick);
}

// Takes the events that the two installed filters deliver. Returning true swallows an event. Mouse
// events on the table are always passed on, so the grid still does its own selecting; only Escape
// and Enter in the barcode field are swallowed.
bool TfrmKennlinienAuswerten::easyMatchEreignis(QObject *o, QEvent *e)
{
    if (grdTabelleKennlinien && o == grdTabelleKennlinien->viewport()) {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
            return false;
        auto *m = static_cast<QMouseEvent *>(e);
        const QModelIndex index = grdTabelleKennlinien->indexAt(m->position().toPoint());
        // The x holds the column and the y the row, which is why the click below passes y first. A
        // position beside the cells becomes (-1, -1).
        const QPoint zelle(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1);
        if (e->type() == QEvent::MouseButtonPress) {
            // The right button acts at once on the press and wherever in the viewport it happens,
            // since it removes the last curve and needs no cell. The left button waits for its
            // release.
            grdTabelleKennlinienMouseDown(m->buttons());
            // A press of any other button resets this flag, so a left press followed by a right
            // press and then the left release does not count as a click.
            m_tabelleLinksGedrueckt = m->button() == Qt::LeftButton;
            m_tabelleDruckZelle = zelle;
            return false;
        }
        // A click: pressed and released with the left button on the same cell.
        if (m->button() == Qt::LeftButton && m_tabelleLinksGedrueckt && zelle == m_tabelleDruckZelle && index.isValid()
            && !KennlinienlaufSperrt(QStringLiteral("easy-match Tabelle")))
            grdTabelleKennlinienClickCell(zelle.y(), zelle.x());
        m_tabelleLinksGedrueckt = false;
        return false;
    }
    if (memBarcodereader && o == memBarcodereader && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            // The key goes on as its character code, 27 for Escape here and 13 for Enter below,
            // because memBarcodereaderKeyDown tells keys apart by these numbers.
            memBarcodereaderKeyDown(27);
            return true;
        }
        // A line feed that arrives as text under some other key code also counts as Enter.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->text() == QLatin1String("\n")) {
            // The code stays one line: the Enter of the scanner is taken, not typed.
            if (!KennlinienlaufSperrt(QStringLiteral("#ID")))
                memBarcodereaderKeyDown(13);
            // The Enter is swallowed even while a recording blocks the loading. The code then
            // stays in the field and can be sent with another Enter later.
            return true;
        }
    }
    return false;
}

bool TfrmKennlinienAuswerten::easyMatchG1Kurven() const
{
    return rbnMatchKennlinien->isChecked();
}

void TfrmKennlinienAuswerten::easyMatchNeuBeginnen(bool g1Kurven)
{
    // Clearing also enables both mode buttons again, so the mode ticked next can still be changed
    // by hand until the first measurement is entered.
    btnLoeschenTabelleKennlinienClick();
    (g1Kurven ? rbnMatchKennlinien : rbnUg2UaKennlinie)->setChecked(true);
}

// ---- The table ------------------------------------------------------------------------

void TfrmKennlinienAuswerten::btnLoeschenTabelleKennlinienClick()
{
    tabelleKennlinienLeeren();
}

void TfrmKennlinienAuswerten::seiteZeigen(int seite)
{
    PageControl1->setCurrentIndex(seite);
}

// Empties what belongs together in one go: the table, its reference and the memo. A reference left
// behind would describe measurements that are no longer in the table.
void TfrmKennlinienAuswerten::tabelleKennlinienLeeren()
{
    EasyMatch::TabelleLeeren(*grdTabelleKennlinien);
    // All rows of one table share one mode. The choice is therefore open only while the table
    // holds no measurement; messdatenNachTabelle closes it after an entry.
    rbnMatchKennlinien->setEnabled(true);
    rbnUg2UaKennlinie->setEnabled(true);
    btnLoeschenClick();
    EasyMatch::ReferenzLeeren(*grdMessdaten);
    memMeldung->clear();
}

void TfrmKennlinienAuswerten::MessdatenFuerKennlinienaufnahmeKopierenExecute()
{
    if (hauptUmgebung())
        EasyMatch::ReferenzKopieren(messmodell().roehrenDaten(), *grdMessdaten, easyMatchG1Kurven());
}

// The answer is left in easyMatchPasst and not returned. It is 0 only if the loaded tube data do
// not fit the reference; without a main environment there is nothing to compare and it stays 1.
void TfrmKennlinienAuswerten::MessDatenFuerKennlinienaufnahmePruefenExecute()
{
    easyMatchPasst = 1;
    if (hauptUmgebung())
        if (!EasyMatch::ReferenzPasst(messmodell().roehrenDaten(), *grdMessdaten, easyMatchG1Kurven()))
            easyMatchPasst = 0;
}

void TfrmKennlinienAuswerten::btnMessdatenNachTabelleClick()
{
    messdatenNachTabelle();
}

// Enters the measurement loaded last. The first one sets the reference, and each later one must
// fit that reference or is refused with a memo line that names its file. The buttons, the multiple
// loading and the barcode field all come through here, so the same test holds for each of them.
void TfrmKennlinienAuswerten::messdatenNachTabelle()
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    // A table that has not grown beyond its empty size holds no measurement yet, so there is
    // nothing to compare with and the reference is taken from the loaded data.
    if (grdTabelleKennlinien->rowCount() <= EasyMatch::kLeereTabelleZeilen) {
        MessdatenFuerKennlinienaufnahmeKopierenExecute();
    } else {
        MessDatenFuerKennlinienaufnahmePruefenExecute();
        if (easyMatchPasst == 0) {
            MemoZeileAnhaengenText(QFileInfo(pruefung().messdaten.geladen).fileName() + QStringLiteral(" - ")
                                   + Meldungstext(651));
            // Leaving here means that nothing has been written: the table, the reference and the
            // mode are as they were before the refused measurement.
            return;
        }
    }
    // The local name hides the function of the same name from its own declaration onwards, so the
    // global one has to be called with the leading colons.
    const QString roehre = ::roehre().nameZuLaden, id = u->messungsId();
    const EasyMatch::Kurvenwahl wahl = EasyMatch::KurvenWaehlen(messmodell().roehrenDaten(), easyMatchG1Kurven());
    EasyMatch::MessungEintragen(*grdTabelleKennlinien, kurvensatz(), wahl, EasyMatch::MessungsName(roehre, id));
    MemoZeileAnhaengenText(roehre + QStringLiteral(" #") + id);
    rbnMatchKennlinien->setEnabled(false);
    rbnUg2UaKennlinie->setEnabled(false);
}

// Draws the curve behind one cell of S1 to S3 into the next of 20 chart series, which are used in
// rotation. modell.easyMatchZaehler holds the number of the series to fill next, counted from 1.
void TfrmKennlinienAuswerten::grdTabelleKennlinienClickCell(int zeile, int spalte)
{
    if (ProgrammEndet())
        return;
    // The last row cannot be clicked: with 10 rows the indexes run from 0 to 9 and the highest one
    // accepted is 8.
    const int letzte = grdTabelleKennlinien->rowCount() - 2;
    if (zeile < EasyMatch::kErsteDatenzeile || zeile > letzte || spalte < 0 || spalte > 2)
        return;
    int &p = modell.easyMatchZaehler;
    // The counter is used as p - 1 to index the series, so a value outside 1 to 20, such as 0, is
    // brought into range first.
    p = std::clamp(p, 1, 20);
    // The series becomes the picker's target, emptied and titled.
    kurvensatz().serieIa = kurvenSerie(p);
    AuswerteSerie &s = modell.serien[p - 1];
    s.punkte.clear();
    // The name in the chart is made from the texts in columns 3 and 4 and the number of the
    // clicked column: texts A and B with a click in column 1 give A/B/2.
    s.titel = grdTabelleKennlinien->cell(3, zeile) + QLatin1Char('/') + grdTabelleKennlinien->cell(4, zeile)
              + QLatin1Char('/') + QString::number(spalte + 1);
    s.inLegende = true;
    // The line width comes from the picker only if that window exists; otherwise the series keeps
    // the width it had.
    if (auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
        s.breite = picker->UpDownLinienbreite->value();
    // Only series 1 has a second copy of its points in the model. For p = 1 ZeilenKurve is handed
    // this buffer, for any other p a null pointer, and then modell.serie1Kopie is left alone.
    QPointF kopie[Kurven::kPunkte];
    for (const QPointF &punkt : EasyMatch::ZeilenKurve(*grdTabelleKennlinien, zeile, spalte + 1, p == 1 ? &kopie : nullptr))
        s.punktEinfuegen(punkt.x(), punkt.y());
    if (p == 1)
        std::copy(std::begin(kopie), std::end(kopie), std::begin(modell.serie1Kopie));
    chartAktualisieren(p);
    QCoreApplication::processEvents();
    // After 20 comes 1 again, so with no removals in between the 21st curve replaces the first
    // one.
    p = p >= 20 ? 1 : p + 1;
    if (chkAutoscale->isChecked()) {
        // The current axis ends at the largest current drawn; moving the bar turns auto
        // scale off, which is turned on again.
        double groesster = 0.0;
        for (const AuswerteSerie &serie : modell.serien) {
            double y = 0.0;
            if (serie.groessterWert(y))
                groesster = std::max(groesster, y);
        }
        // The bar counts backwards from its maximum. With a maximum of 200 and a largest current
        // of 45.5 the value is 201 - 45.5 = 155.5, cut to 155; counted back from 201 that is 46,
        // just above the current.
        trkMaximum->setValue(static_cast<int>(std::trunc(trkMaximum->maximum() + 1 - groesster)));
        chkAutoscale->setChecked(true);
        chkAutoscaleClick();
    }
}

// Takes back the curve drawn last. The counter steps back first because it names the next free
// series: at 5 it goes to 4 and that series is emptied, at 1 it goes to 20. The next click on a
// cell then fills the same series again.
void TfrmKennlinienAuswerten::grdTabelleKennlinienMouseDown(Qt::MouseButtons tasten)
{
    if (!(tasten & Qt::RightButton) || ProgrammEndet())
        return;
    int &p = modell.easyMatchZaehler;
    p = p <= 1 ? 20 : p - 1;
    AuswerteSerie &s = modell.serien[p - 1];
    s.punkte.clear();
    s.titel = QStringLiteral(" ");
    s.inLegende = false;
    chartAktualisieren(p);
}

void TfrmKennlinienAuswerten::btnTabelleNachZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdTabelleKennlinien));
}

void TfrmKennlinienAuswerten::btnAutoMatchClick()
{
    // The button sits on the other tab, while the matching works on the table, so the table is
    // brought to the front first. The tab is found by its object name; if the name changes, the
    // matching still runs but the tab stays where it is.
    if (QWidget *tab = PageControl1->findChild<QWidget *>(QStringLiteral("tabEasyMatch")))
        PageControl1->setCurrentWidget(tab);
    const EasyMatch::AutoMatchErgebnis e = EasyMatch::AutoMatch(*grdTabelleKennlinien);
    // A result with message number 0 needs no box; any other number is looked up and shown.
    if (e.meldung != 0)
        Prompt::zeigen(Meldungstext(e.meldung));
}

// ---- The table file -------------------------------------------------------------------

// The table read while the window waited for its build: its two grids as the file gave
// them, the mode the build then ticks (0 the built one, 1 G1 curves, 2 output curves) and
// the memo lines of a refused file.
struct TfrmKennlinienAuswerten::EasyMatchStand {
    // Both grids have the same sizes and the same last two arguments as the window's own, so a
    // table that waits is laid out like one that is shown at once.
    MemoryGrid referenz{EasyMatch::kReferenzSpalten, EasyMatch::kReferenzZeilen, 1, 1};
    MemoryGrid tabelle{EasyMatch::kSpalten, EasyMatch::kLeereTabelleZeilen, 0, 2};
    // True only if DateiLesen accepted the file; a file that could not be opened leaves it false.
    bool ok = false;
    int modus = 0;
    QStringList memo;
};

void TfrmKennlinienAuswerten::easyMatchZeigen(const EasyMatchStand &stand)
{
    gridUebernehmen(stand.referenz, *grdMessdaten);
    gridUebernehmen(stand.tabelle, *grdTabelleKennlinien);
    // Mode 0 means that the file set neither mode, and the buttons then stay as they are.
    if (stand.modus == 1)
        rbnMatchKennlinien->setChecked(true);
    else if (stand.modus == 2)
        rbnUg2UaKennlinie->setChecked(true);
    for (const QString &zeile : stand.memo)
        MemoZeileAnhaengenText(zeile);
    // Fewer than four rows means no measurement in the table, and only then may the mode still be
    // changed.
    const bool leer = grdTabelleKennlinien->rowCount() < 4;
    rbnMatchKennlinien->setEnabled(leer);
    rbnUg2UaKennlinie->setEnabled(leer);
}

bool TfrmKennlinienAuswerten::VizeRavorTableSpeichernExecute(bool warten)
{
    // Never built: the table as the start-up loaded it, in the mode the build would tick.
    // Built, or nothing loaded: the window's own grids.
    const std::shared_ptr<EasyMatchStand> wartet = m_easyMatchWartet;
    if (!wartet)
        FensterBereit(this);
    const bool ok = TagDateiSchreiben(easyMatchDatei, [this, &wartet](QIODevice &d) {
        // A waiting table of mode 0 is written as G1 curves, because that is the button
        // easyMatchAufbauen ticks.
        if (wartet)
            EasyMatch::DateiSchreiben(d, wartet->referenz, wartet->tabelle, wartet->modus != 2, wartet->modus == 2);
        else
            EasyMatch::DateiSchreiben(d, *grdMessdaten, *grdTabelleKennlinien, rbnMatchKennlinien->isChecked(),
                                      rbnUg2UaKennlinie->isChecked());
    });
    if (!ok) {
        if (MeldungsLog *log = meldungsLog())
            log->Meldung(SpeicherFehlerText(easyMatchDatei));
        if (warten)
            WartenMs(2000);
    }
    return ok;
}

// Reads the file into memory first and only then decides where it goes: straight into a built
// window, or into m_easyMatchWartet until the build. Returns true only for a file that was read
// completely enough for DateiLesen to accept it.
bool TfrmKennlinienAuswerten::VizeRavorTableLadenExecute(QString *fehler)
{
    auto stand = std::make_shared<EasyMatchStand>();
    // Both grids are put into the empty state before any reading, so a file that cannot be opened
    // leaves the window with an empty table.
    EasyMatch::ReferenzLeeren(stand->referenz);
    EasyMatch::TabelleLeeren(stand->tabelle);
    bool g1 = true, ausgang = false;
    QString grund;
    QFile datei(Pfade::finden(easyMatchDatei));
    // An empty name or a file that does not open gives no message at all; only a file that opened
    // and was then refused is reported below.
    const bool offen = !easyMatchDatei.isEmpty() && datei.open(QIODevice::ReadOnly);
    if (offen)
        stand->ok = EasyMatch::DateiLesen(datei, stand->referenz, stand->tabelle, g1, ausgang, &grund);
    if (stand->ok) {
        // If the file sets both modes, G1 wins; if it sets neither, the result is 0.
        stand->modus = g1 ? 1 : ausgang ? 2 : 0;
    } else if (offen) {
        const QString zeile = QStringLiteral("easy-match-Tabelle nicht geladen, Datei beschädigt: ") + easyMatchDatei
                              + QStringLiteral(" (") + grund + QLatin1Char(')');
        // A caller that passes fehler gets the line itself, and the memo then stays without it, so
        // the message does not appear twice.
        if (fehler)
            *fehler = zeile;
        else
            stand->memo.append(zeile);
    }
    if (FensterAufgebaut(this)) {
        easyMatchZeigen(*stand);
        return stand->ok;
    }
    // The start-up loads the table before the window is built: it waits for the build as
    // one more load would have left the window (the mode of an earlier load stays unless
    // this one sets its own, the memo keeps every line).
    const std::shared_ptr<EasyMatchStand> vorher = m_easyMatchWartet;
    if (vorher) {
        if (stand->modus == 0)
            stand->modus = vorher->modus;
        stand->memo = vorher->memo + stand->memo;
    }
    m_easyMatchWartet = stand;
    // Only the first waiting load registers the callback. A later one just replaces the table the
    // callback will pick up; a second registration would have nothing left to show.
    if (!vorher)
        NachAufbau(this, [this] {
            // The table is taken out of the member before it is shown. From then on
            // VizeRavorTableSpeichernExecute finds nothing waiting and saves the window's grids,
            // with all later changes.
            const std::shared_ptr<EasyMatchStand> s = std::move(m_easyMatchWartet);
            m_easyMatchWartet.reset();
            if (s)
                easyMatchZeigen(*s);
        });
    return stand->ok;
}

void TfrmKennlinienAuswerten::btnTabelleSpeichernClick()
{
    const QString datei = Prompt::aktuell().dateiSpeichern(QString(), dialogOrdner(), kDateiFilterSpeichern);
    if (!datei.isEmpty()) {
        // Only a table that reached its file becomes the one in use; the curve window's own
        // box says what failed.
        const QString vorher = easyMatchDatei;
        // The name has to be set before the save, since VizeRavorTableSpeichernExecute takes its
        // target from this member.
        easyMatchDatei = datei;
        if (!VizeRavorTableSpeichernExecute(false)) {
            easyMatchDatei = vorher;
            Prompt::zeigen(SpeicherFehlerText(datei));
        }
    }
    programmordnerZurueck();
}

void TfrmKennlinienAuswerten::btnTabelleLadenClick()
{
    btnLoeschenTabelleKennlinienClick();
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), dialogOrdner(), kDateiFilterLaden);
    if (!datei.isEmpty()) {
        easyMatchDatei = datei;
        VizeRavorTableLadenExecute();
    }
    programmordnerZurueck();
}

// ---- Loading many measurements --------------------------------------------------------

bool TfrmKennlinienAuswerten::messdatenGeladen(const QString &datei)
{
    // The load itself hands back no result here, so success is read from the name of the loaded
    // file: empty means that no measurement is there to enter.
    if (!pruefung().messdaten.geladen.isEmpty())
        return true;
    MemoZeileAnhaengenText(datei + QStringLiteral(" - Messdaten-Datei nicht lesbar oder beschädigt"));
    return false;
}

// Opens a run of several loads. It sets two flags that only mehrfachEnden sets back, so any path
// that comes through here has to reach that call as well.
void TfrmKennlinienAuswerten::mehrfachBeginnen()
{
    memMeldung->clear();
    MemoZeileAnhaengenText(Meldungstext(654));
    if (QWidget *tab = PageControl1->findChild<QWidget *>(QStringLiteral("tabEasyMatch")))
        PageControl1->setCurrentWidget(tab);
    modell.messdatenLaden = 1;
    pruefung().messdaten.mehrfachLaden = 1;
}

// Loads one file of a run and enters it into the table. An unreadable file or an unwanted ID only
// skips this one file, and the caller's loop goes on with the next.
void TfrmKennlinienAuswerten::mehrfachDatei(const QString &pfad, const std::function<bool(const QString &)> &idPasst)
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    haupt().ladeModus = 2;
    pruefung().messdaten.pfad = pfad;
    u->messdatenLaden();
    const QString datei = QFileInfo(pfad).fileName();
    if (!messdatenGeladen(datei))
        return;
    // The ID can be tested only after the load, because it comes from the loaded measurement.
    // Without a test function every readable file goes on to the table.
    if (idPasst && !idPasst(datei))
        return;
    btnMessdatenNachTabelleClick();
    // Moving the current cell to the last row lets the view follow the growing table while the run
    // is still going.
    grdTabelleKennlinien->setCurrentCell(grdTabelleKennlinien->rowCount() - 1, 0);
    QCoreApplication::processEvents();
}

void TfrmKennlinienAuswerten::mehrfachEnden()
{
    pruefung().messdaten.mehrfachLaden = 0;
    modell.messdatenLaden = 0;
    pruefung().messdaten.pfad.clear();
}

void TfrmKennlinienAuswerten::btnMultiLoadClick()
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    const QString name = edtMultiLoadName->text();
    if (name.isEmpty()) {
        MemoZeileAnhaengenText(Meldungstext(656));
        return;
    }
    // Comes after the test for an empty name, so that early return leaves no loading flag set.
    mehrfachBeginnen();
    const qint32 von = FuehrendeZahlMitVorzeichen(edtMultiLoadAb->text());
    const qint32 bis = FuehrendeZahlMitVorzeichen(edtMultiLoadBis->text());
    // Both limits belong to the range: from 100 to 200 the IDs 100 and 200 pass, while 201 is left
    // out with a memo line.
    const auto imBereich = [this, u, von, bis](const QString &datei) {
        const qint32 id = FuehrendeZahlMitVorzeichen(u->messungsId());
        if (id >= von && id <= bis)
            return true;
        MemoZeileAnhaengenText(datei + QStringLiteral(" - ") + Meldungstext(653));
        return false;
    };
    const QString ordner = bibliothek().messdatenOrdner;
    for (const QString &datei : EasyMatch::MessdateienMitPraefix(ordner, name))
        mehrfachDatei(Pfade::inOrdner(ordner, datei), imBereich);
    MemoZeileAnhaengenText(Meldungstext(652));
    // Equal limits mean that no band is selected, which is how btnKlirrfaktorRechnenClick tests
    // for it.
    modell.bandStart = modell.bandEnde = 0;
    chartAktualisieren();
    mehrfachEnden();
}

void TfrmKennlinienAuswerten::btnVizeRavorVonBDLadenMehrereClick()
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    RoehrenDbZustand &z = roehrenDb();
    HauptZustand &hz = haupt();
    DatenbankDbmLaden(kTubestockDbm);
    // With load source 3 the list's open action closes the list instead of the editor.
    hz.ladeModus = 3;
    // The stock list's mode is changed only while the list is open and gets its former value back
    // afterwards, so other users of the list are not affected.
    const int modus = z.tubestock.bestandsmodus;
    z.tubestock.bestandsmodus = 3;
    u->modalZeigen(QStringLiteral("TfrmTubestock_Liste"));
    z.tubestock.bestandsmodus = modus;
    hz.ladeModus = 0;

    mehrfachBeginnen();
    // The hits of the list's last query, the stock ID in the first column.
    QStringList ids;
    if (const StringGrid *treffer = dbase().ergebnisGrid)
        for (int r = 0; r < dbase().trefferanzahl; ++r)
            ids.append(treffer->cell(0, r).trimmed());
    // The loop runs over the copied IDs and not over the result grid, because each load also lets
    // other events run and the grid could change meanwhile.
    for (const QString &id : ids) {
        const QString ordnerName = MessnummerOrdnerName(id);
        if (ordnerName.isEmpty())
            continue;
        const QString ordner = TubestockAnlagenpfad(ordnerName.toLongLong());
        // Only the first measurement file of a record's attachments is used; a record without one
        // is passed over without a message.
        const QString datei = ErsteMessdatei(ordner);
        if (!datei.isEmpty())
            mehrfachDatei(QDir(ordner).filePath(datei));
    }
    mehrfachEnden();
    // mehrfachDatei has set the load source to 2 for its files, so the reset made after the list
    // is needed a second time.
    hz.ladeModus = 0;
    programmordnerZurueck();
}

void TfrmKennlinienAuswerten::memBarcodereaderKeyDown(int taste)
{
    if (taste == 27) {
        close();
        return;
    }
    // The flag keeps out a second Enter while the first is still in work, since further keys can
    // arrive during the wait and the load.
    if ((taste != 13 && taste != 10) || m_barcodeBeschaeftigt)
        return;
    m_barcodeBeschaeftigt = true;
    // A scanner may still be sending the rest of its code.
    WartenMs(350);
    // Only the first line counts, and the field is emptied right after it is read, so the next
    // scan does not get appended to this one.
    QString text = memBarcodereader->toPlainText().section(QLatin1Char('\n'), 0, 0);
    memBarcodereader->clear();
    // What stands before the hash sign is dropped: EF80 #123 leaves 123. Without a hash sign the
    // number is read from the start of the text.
    const qsizetype raute = text.indexOf(QLatin1Char('#'));
    if (raute >= 0)
        text = text.mid(raute + 1);
    const qint32 id = FuehrendeZahlMitVorzeichen(text);
    RoehrenDbZustand &z = roehrenDb();
    z.tubestockId = id;
    PruefUmgebung *u = hauptUmgebung();
    if (id >= 0 && u) {
        // With load source 4 the file is handed over in dialogDatei, whereas mehrfachDatei uses
        // source 2 and hands it over in pfad.
        haupt().ladeModus = 4;
        const QString ordner = TubestockAnlagenpfad(id);
        const QString datei = ErsteMessdatei(ordner);
        if (datei.isEmpty()) {
            const QString zeile = Meldungstext(687) + QStringLiteral(" (#") + QString::number(id) + QLatin1Char(')');
            u->meldung(zeile);
            MemoZeileAnhaengenText(zeile);
        } else {
            pruefung().messdaten.dialogDatei = QDir(ordner).filePath(datei);
            u->messdatenLaden();
            if (messdatenGeladen(datei)) {
                u->meldung(Meldungstext(686));
                btnMessdatenNachTabelleClick();
            }
        }
        // Reset on both ways, with or without a file found, so the next load does not start with
        // this source.
        haupt().ladeModus = 0;
        programmordnerZurueck();
    }
    m_barcodeBeschaeftigt = false;
    // The focus returns to the field, so the next tube can be scanned without touching the mouse.
    memBarcodereader->setFocus();
}

void TfrmKennlinienAuswerten::btnLaMessdBestandsDBClick()
{
    modell.messdatenLaden = 1;
    if (PruefUmgebung *u = hauptUmgebung())
        u->messdatenAusBestandLaden();
    // The band is dropped and the chart redrawn even if there was no environment to load with.
    modell.bandStart = modell.bandEnde = 0;
    chartAktualisieren();
    modell.messdatenLaden = 0;
}

// ---- Closing ------------------------------------------------------------------------------

void TfrmKennlinienAuswerten::FormClose()
{
    programmordnerZurueck();
    // The next activation runs the window's set-up again.
    modell.ersteAktivierung = 0;
    ZeichenmodusBeenden();
    // The tracer's electrode swaps end with the window (their handlers run on the change).
    chkSwapG1G3->setChecked(false);
    chkPentodeMinus->setChecked(false);
}
