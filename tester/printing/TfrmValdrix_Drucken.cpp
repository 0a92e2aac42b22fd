/*
 * Runs the print dialog for protocols and labels: it keeps the table of print forms, the label
 * settings and the printer choices, and sends the output to the shared printer object XPrint1.
 * FormActivate prepares each opening and swaps the system kind in the tube data for the print;
 * FormClose undoes the swap and stores the settings, so the two must stay paired. btnDruckenClick
 * prints the table rows as pages of one document and then closes the dialog. A batch run shows the
 * same dialog, loads its job and calls the same handler.
 */
#include "tester/printing/TfrmValdrix_Drucken.h"

#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "common/fensterregister.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tester/printing/etikettendruck.h"
#include "tester/printing/formulardrucken.h"
#include "tester/core/meldungen.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The QPointer turns null when the dialog is destroyed, so callers test it instead of holding a
// dangling pointer. The dialog constructed last is the one found here.
QPointer<TfrmValdrix_Drucken> &dialogZeiger()
{
    static QPointer<TfrmValdrix_Drucken> z;
    return z;
}

// Called with the row number before a protocol page and with 0 before a label print. It may be
// empty, so callers test it first.
std::function<void(int)> &formularHaken()
{
    static std::function<void(int)> h;
    return h;
}

void meldung(const QString &zeile)
{
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

QString lokal(const char *datei)
{
    return bibliothek().einstellungenOrdner + QString::fromLatin1(datei);
}

// The current directory belongs to the whole process. After a file or printer dialog it is set
// back, so that relative paths keep resolving against the program folder.
void programmordnerWieder()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

// Accepts the ending all in lower or all in upper case; a mixed form such as ".Lab" does not
// match.
bool endetAuf(const QString &datei, const char *klein, const char *gross)
{
    return datei.endsWith(QLatin1String(klein)) || datei.endsWith(QLatin1String(gross));
}

// The failed save of a printer choice, as the printer buttons report it.
const char *const kAuswahlFehler = "error 'frmValdrix_Drucken::btnDruckereinstellungenClick': Saving printer settings fo file failed";

} // namespace

TfrmValdrix_Drucken *druckdialog()
{
    return dialogZeiger().data();
}

// Replaces the previous hook; an empty function switches it off.
void TfrmValdrix_Drucken::setzeFormularHaken(std::function<void(int)> haken)
{
    formularHaken() = std::move(haken);
}

namespace {

// The job grid's name column fills the grid and widens to its longest file name (the grid
// scrolls then), whenever a name changes or the grid is resized.
class JobSpalte : public QObject {
public:
    // The grid is the parent and deletes this object, so the creator keeps no pointer to it.
    explicit JobSpalte(QTableView *grid) : QObject(grid), m_grid(grid)
    {
        // The filter sits on the viewport because its width, not that of the grid with frame and
        // scroll bar, is what the column has to fill.
        grid->viewport()->installEventFilter(this);
        connect(grid->model(), &QAbstractItemModel::dataChanged, this, &JobSpalte::anpassen);
        anpassen();
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            anpassen();
        return QObject::eventFilter(o, e);
    }

private:
    void anpassen()
    {
        // The largest value wins: with a viewport of 300, a longest name of 420 and a header of
        // 110 the column becomes 420 wide and the grid scrolls. The cast is needed because
        // QTableView declares sizeHintForColumn protected while the base class has it public.
        m_grid->setColumnWidth(0, std::max({20, m_grid->viewport()->width(), static_cast<const QAbstractItemView *>(m_grid)->sizeHintForColumn(0),
                                            m_grid->horizontalHeader()->sectionSizeHint(0)}));
    }
    QTableView *m_grid;
};

} // namespace

TfrmValdrix_Drucken::TfrmValdrix_Drucken(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrix_Drucken"));
    setWindowTitle(QStringLiteral(" - Drucken"));
    // A print that is cut or shrunk says so in the main window's message log.
    DruckHinweisZielSetzen([](const QString &zeile) {
        // The lambda captures nothing of the dialog, so it stays usable after the dialog is gone.
        // The error style is switched back at once, otherwise later messages would appear in it
        // too.
        if (MeldungsLog *h = meldungsLog()) {
            h->MeldungStilFehler();
            h->Meldung(zeile);
            h->MeldungStilNormal();
        } else {
            qWarning("%s", qPrintable(zeile));
        }
    });
    auto *haupt = new QVBoxLayout(this);

    // Labels.
    auto *etiketten = Benannt(new QGroupBox(QStringLiteral("Etiketten Drucker ('prn'=ZPL-Drucker oder 'lab'=Windows Grafik Etikettendrucker)"), this), "grpEtiketten");
    auto *eg = new QGridLayout(etiketten);
    labBarcodeDrucker = BenanntesLabel(etiketten, "labBarcodeDrucker", "---");
    btnDruckerauswahl = BenannterKnopf(etiketten, "btnDruckerauswahl", "Drucker auswählen");
    rbnZPL = Benannt(new QRadioButton(QStringLiteral("ZPL(prn)"), etiketten), "rbnZPL");
    rbnWin = Benannt(new QRadioButton(QStringLiteral("graphic (lab)"), etiketten), "rbnWin");
    rbnWin->setChecked(true);
    eg->addWidget(labBarcodeDrucker, 0, 0, 1, 2);
    eg->addWidget(btnDruckerauswahl, 0, 2);
    eg->addWidget(rbnZPL, 0, 3);
    eg->addWidget(rbnWin, 0, 4);
    eg->addWidget(BenanntesLabel(etiketten, "labStandardetikett", "Standardetikett:"), 1, 0);
    labZPLFile = BenanntesLabel(etiketten, "labZPLFile", "---");
    eg->addWidget(labZPLFile, 1, 1, 1, 2);
    btnLadenEttikett = BenannterKnopf(etiketten, "btnLadenEttikett", "ZPL-Etikett (prn)");
    btnLabeleditor = BenannterKnopf(etiketten, "btnLabeleditor", "Etiketteneditor (graphik/lab)");
    eg->addWidget(btnLadenEttikett, 1, 3);
    eg->addWidget(btnLabeleditor, 1, 4);
    eg->addWidget(BenanntesLabel(etiketten, "labEtikettStabi", "Etikett für Stabi:"), 2, 0);
    labZPLFileStabi = BenanntesLabel(etiketten, "labZPLFileStabi", "---");
    eg->addWidget(labZPLFileStabi, 2, 1, 1, 2);
    btnLadenEtikettStabi = BenannterKnopf(etiketten, "btnLadenEtikettStabi", "ZPL-Etikett Stabi (prn)");
    btnLabeleditorStabi = BenannterKnopf(etiketten, "btnLabeleditorStabi", "Etiketteneditor (graphik/lab)");
    eg->addWidget(btnLadenEtikettStabi, 2, 3);
    eg->addWidget(btnLabeleditorStabi, 2, 4);
    eg->addWidget(BenanntesLabel(etiketten, "labEtikettenanzahl", "Etikettenanzahl:"), 3, 0);
    edtEttikettenanzahl = Benannt(new QLineEdit(QStringLiteral("1"), etiketten), "edtEttikettenanzahl");
    edtEttikettenanzahl->setMaxLength(1);
    // The pattern also accepts an empty field, so the field can be cleared while typing;
    // edtEttikettenanzahlExit and btnPrintLabelClick deal with a missing number.
    edtEttikettenanzahl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d?")), edtEttikettenanzahl));
    edtEttikettenanzahl->setMaximumWidth(40);
    eg->addWidget(edtEttikettenanzahl, 3, 1);
    btnPrintLabel = BenannterKnopf(etiketten, "btnPrintLabel", "drucken");
    eg->addWidget(btnPrintLabel, 3, 4);
    memRawText = Benannt(new QPlainTextEdit(etiketten), "memRawText");
    memRawText->setVisible(false);
    haupt->addWidget(etiketten);

    // Protocols.
    auto *protokolle = Benannt(new QGroupBox(QStringLiteral("drucken Protokolle: "), this), "grpProtokolle");
    auto *pg = new QGridLayout(protokolle);
    labDrucker = BenanntesLabel(protokolle, "labDrucker", "---");
    btnDruckereinstellungen = BenannterKnopf(protokolle, "btnDruckereinstellungen", "Drucker&einstellungen");
    btnDrucken = BenannterKnopf(protokolle, "btnDrucken", "&drucken");
    pg->addWidget(labDrucker, 0, 0, 1, 2);
    pg->addWidget(btnDruckereinstellungen, 0, 2);
    pg->addWidget(btnDrucken, 0, 3);
    labPapier = BenanntesLabel(protokolle, "labPapier", "Papier:");
    labPapierWert = BenanntesLabel(protokolle, "labPapierWert", "");
    pg->addWidget(labPapier, 1, 0);
    pg->addWidget(labPapierWert, 1, 1);
    grpPrintjob = Benannt(new QGroupBox(QStringLiteral("---"), protokolle), "grpPrintjob");
    auto *jg = new QVBoxLayout(grpPrintjob);
    // Row 0 is the heading, the job entries are rows 1 to Druckjob::kZeilen. Column 0 shows the
    // file name, column 1 holds the full path and is hidden. Typing is disabled, so both columns
    // change together through the buttons or a loaded job.
    grdPrintjob = new GridWidget(grpPrintjob, 2, Druckjob::kZeilen + 1, 0, 1);
    grdPrintjob->setObjectName(QStringLiteral("grdPrintjob"));
    grdPrintjob->setCell(0, 0, QStringLiteral("Print Form ( .pfo )"));
    grdPrintjob->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrintjob->setColumnHidden(1, true);
    new JobSpalte(grdPrintjob);
    jg->addWidget(grdPrintjob);
    pg->addWidget(grpPrintjob, 2, 0, 6, 2);
    btnZeileLoeschen = BenannterKnopf(protokolle, "btnZeileLoeschen", "Zeile löschen");
    btnDruckformularHinzufuegen = BenannterKnopf(protokolle, "btnDruckformularHinzufuegen", "+Druckformular (pfo)");
    btnDruckjobSpeichern = BenannterKnopf(protokolle, "btnDruckjobSpeichern", "Druckjob speichern (pjb)");
    btnDruckjobLaden = BenannterKnopf(protokolle, "btnDruckjobLaden", "Druckjob laden (pjb)");
    btnDruckformdesigner = BenannterKnopf(protokolle, "btnDruckformdesigner", "Druckformdesigner");
    // The five buttons take the layout rows 2 to 6, beside the job group that spans rows 2 to 7.
    int z = 2;
    for (QPushButton *b : {btnZeileLoeschen, btnDruckformularHinzufuegen, btnDruckjobSpeichern, btnDruckjobLaden, btnDruckformdesigner})
        pg->addWidget(b, z++, 2, 1, 2);
    auto *barcode = Benannt(new QGroupBox(QStringLiteral("Barcode "), protokolle), "grpBarcode");
    auto *bg = new QHBoxLayout(barcode);
    chkBarcodeRNameGesucht = Benannt(new QCheckBox(QString::fromUtf8("Röhrenname"), barcode), "chkBarcodeRNameGesucht");
    chkBarcodeID = Benannt(new QCheckBox(QStringLiteral("#ID"), barcode), "chkBarcodeID");
    chkBarcodeRNameGesucht->setChecked(true);
    chkBarcodeID->setChecked(true);
    bg->addWidget(chkBarcodeRNameGesucht);
    bg->addWidget(chkBarcodeID);
    pg->addWidget(barcode, 8, 0);
    pg->addWidget(BenanntesLabel(protokolle, "labSchriftgroesse", "Schriftgröße Tabellen:"), 8, 1);
    cboSchriftgroesseTabellen = Benannt(new QComboBox(protokolle), "cboSchriftgroesseTabellen");
    cboSchriftgroesseTabellen->setEditable(true);
    cboSchriftgroesseTabellen->addItems({"0", "6", "7", "8", "9", "10", ""});
    cboSchriftgroesseTabellen->setCurrentText(QStringLiteral("8"));
    pg->addWidget(cboSchriftgroesseTabellen, 8, 2);
    pg->addWidget(BenanntesLabel(protokolle, "labPapierformate", "A4 (210 mm x 297 mm) Letter (216 mm x 279 mm,  8,5\" x 11\")"), 9, 0, 1, 4);
    haupt->addWidget(protokolle);

    auto *unten = new QHBoxLayout;
    labStatusBar = BenanntesLabel(this, "labStatusBar", "Drucken läuft ...  bitte warten");
    labStatusBar->setStyleSheet(QStringLiteral("background: yellow"));
    labStatusBar->setVisible(false);
    btnAbbrechen = BenannterKnopf(this, "btnAbbrechen", "&abbrechen/zurück");
    unten->addWidget(labStatusBar, 1);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);
    resize(720, 640);

    auto abgesichertVerbinden = [this](QPushButton *b, void (TfrmValdrix_Drucken::*f)()) {
        // Each handler runs inside abgesichert, because an exception must not escape into the Qt
        // event loop.
        connect(b, &QPushButton::clicked, this, [this, f] { abgesichert([this, f] { (this->*f)(); }); });
    };
    abgesichertVerbinden(btnDrucken, &TfrmValdrix_Drucken::btnDruckenClick);
    abgesichertVerbinden(btnPrintLabel, &TfrmValdrix_Drucken::btnPrintLabelClick);
    abgesichertVerbinden(btnDruckereinstellungen, &TfrmValdrix_Drucken::btnDruckereinstellungenClick);
    abgesichertVerbinden(btnDruckerauswahl, &TfrmValdrix_Drucken::btnDruckerauswahlClick);
    abgesichertVerbinden(btnDruckformularHinzufuegen, &TfrmValdrix_Drucken::btnDruckformularHinzufuegenClick);
    abgesichertVerbinden(btnZeileLoeschen, &TfrmValdrix_Drucken::btnZeileLoeschenClick);
    abgesichertVerbinden(btnDruckjobLaden, &TfrmValdrix_Drucken::btnDruckjobLadenClick);
    abgesichertVerbinden(btnDruckjobSpeichern, &TfrmValdrix_Drucken::btnDruckjobSpeichernClick);
    abgesichertVerbinden(btnDruckformdesigner, &TfrmValdrix_Drucken::btnDruckformdesignerClick);
    connect(btnLadenEttikett, &QPushButton::clicked, this, [this] { abgesichert([this] { btnLadenEttikettClick(false); }); });
    connect(btnLadenEtikettStabi, &QPushButton::clicked, this, [this] { abgesichert([this] { btnLadenEttikettClick(true); }); });
    connect(btnLabeleditor, &QPushButton::clicked, this, [this] { abgesichert([this] { btnLabeleditorClick(false); }); });
    connect(btnLabeleditorStabi, &QPushButton::clicked, this, [this] { abgesichert([this] { btnLabeleditorClick(true); }); });
    connect(rbnZPL, &QRadioButton::clicked, this, &TfrmValdrix_Drucken::rbnZPLClick);
    connect(rbnWin, &QRadioButton::clicked, this, &TfrmValdrix_Drucken::rbnZPLClick);
    connect(edtEttikettenanzahl, &QLineEdit::editingFinished, this, &TfrmValdrix_Drucken::edtEttikettenanzahlExit);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires on setChecked, so a loaded job reaches drucken() through these
    // connections. The initial values set above came before the connection and do not.
    connect(chkBarcodeRNameGesucht, &QCheckBox::toggled, this, [](bool an) { drucken().barcodeRNameGesucht = an; });
    connect(chkBarcodeID, &QCheckBox::toggled, this, [](bool an) { drucken().barcodeID = an; });
    connect(cboSchriftgroesseTabellen, &QComboBox::currentTextChanged, this,
            [](const QString &t) { drucken().schriftgroesseTabellen = t; });
    // Activation comes again whenever the window regains focus; m_aktiv lets FormActivate work
    // just once per opening.
    BeiAktivierung(this, [this] { FormActivate(); });

    FensterKonvention(this, QStringLiteral("Valdrix_Drucken"), Beschriftung::Direkt);
    dialogZeiger() = this;
}

TfrmValdrix_Drucken::~TfrmValdrix_Drucken() = default;

// Reports a std::exception as message 1007 in the log and ends it here; other exception types pass
// through. The guards inside the action have already run when the message is written.
void TfrmValdrix_Drucken::abgesichert(const std::function<void()> &aktion)
{
    try {
        aktion();
    } catch (const std::exception &) {
        if (MeldungsLog *h = meldungsLog()) {
            h->MeldungStilFehler();
            h->Meldung(Meldungstext(1007));
            h->MeldungStilNormal();
        }
    }
}

QList<QPushButton *> TfrmValdrix_Drucken::etikettKnoepfe() const
{
    return {btnDruckereinstellungen, btnAbbrechen,     btnDruckerauswahl,    btnDrucken, btnPrintLabel,
            btnLabeleditor,          btnLabeleditorStabi, btnLadenEttikett, btnLadenEtikettStabi};
}

// The list includes btnAbbrechen from etikettKnoepfe, so the dialog cannot be left through that
// button while a protocol is printing.
QList<QPushButton *> TfrmValdrix_Drucken::druckKnoepfe() const
{
    QList<QPushButton *> l = etikettKnoepfe();
    l << btnDruckformularHinzufuegen << btnDruckjobLaden << btnZeileLoeschen << btnDruckjobSpeichern
      << btnDruckformdesigner;
    return l;
}

void TfrmValdrix_Drucken::knoepfeFreigeben(const QList<QPushButton *> &knoepfe, bool frei)
{
    for (QPushButton *b : knoepfe)
        b->setEnabled(frei);
}

// ---- Print job files ----

Druckjob TfrmValdrix_Drucken::druckjob() const
{
    Druckjob j;
    // Entry i lives in grid row i + 1, since row 0 is the heading; druckjobSetzen uses the same
    // shift.
    for (int i = 0; i < Druckjob::kZeilen; ++i) {
        j.name[i] = grdPrintjob->cell(0, i + 1);
        j.pfad[i] = grdPrintjob->cell(1, i + 1);
    }
    j.barcodeRNameGesucht = chkBarcodeRNameGesucht->isChecked();
    j.barcodeID = chkBarcodeID->isChecked();
    j.schriftgroesse = cboSchriftgroesseTabellen->currentText();
    return j;
}

// Empty entries clear their rows, so nothing of the previous job stays behind. Changed check boxes
// and font size pass on to drucken() through their signals.
void TfrmValdrix_Drucken::druckjobSetzen(const Druckjob &j)
{
    for (int i = 0; i < Druckjob::kZeilen; ++i) {
        grdPrintjob->setCell(0, i + 1, j.name[i]);
        grdPrintjob->setCell(1, i + 1, j.pfad[i]);
    }
    chkBarcodeRNameGesucht->setChecked(j.barcodeRNameGesucht);
    chkBarcodeID->setChecked(j.barcodeID);
    cboSchriftgroesseTabellen->setCurrentText(j.schriftgroesse);
}

// Reading starts from the current controls, so a value that the file does not set keeps its
// present state. If reading fails, the result is 0 and the controls stay unchanged, because they
// are written only afterwards.
int TfrmValdrix_Drucken::DruckjobLaden(const QString &pfad)
{
    Druckjob j = druckjob();
    if (!TagDateiLesen(pfad, [&](QIODevice &d) { DruckjobLesen(d, j); }))
        return 0;
    druckjobSetzen(j);
    return 1;
}

int TfrmValdrix_Drucken::DruckjobSpeichern(const QString &pfad)
{
    const Druckjob j = druckjob();
    return TagDateiSchreiben(pfad, [&](QIODevice &d) { DruckjobSchreiben(j, d); }) ? 1 : 0;
}

void TfrmValdrix_Drucken::startEinrichten()
{
    DruckjobLaden(bibliothek().globaleDatenOrdner + QStringLiteral("default.pjb"));
    grpPrintjob->setTitle(QStringLiteral("default.pjb"));
    druckZustand().schriftFaktor = 5.0;
    const struct {
        QPushButton *knopf;
        int text;
    } knoepfe[] = {{btnDruckformularHinzufuegen, 951}, {btnDruckjobLaden, 953}, {btnDruckjobSpeichern, 955}, {btnDruckformdesigner, 957}};
    // Each button has two consecutive texts: 951 is followed by 952 on a second line, unless 952
    // is empty.
    for (const auto &k : knoepfe) {
        QString t = Meldungstext(k.text);
        if (!Meldungstext(k.text + 1).isEmpty())
            t += QLatin1Char('\n') + Meldungstext(k.text + 1);
        k.knopf->setText(t);
        ButtonMehrzeilig(k.knopf);
    }
}

// ---- Opening and closing ----

void TfrmValdrix_Drucken::systemartenErsetzen()
{
    PruefUmgebung *h = hauptUmgebung();
    // Both FormActivate and btnDruckenClick call this. Without the flag the second call would
    // remember the replaced "Triode" as the original, and "Triode(double)" would be lost.
    if (m_artenErsetzt || !h)
        return;
    StringGrid &daten = messmodell().roehrenDaten();
    for (int n = 0; n < 3; ++n) {
        // All three kinds are remembered, replaced or not, because systemartenZurueck writes all
        // three back.
        m_systemarten[n] = daten.cell(n + 1, 1);
        if (m_systemarten[n] == QLatin1String("Triode(double)"))
            daten.setCell(n + 1, 1, QStringLiteral("Triode"));
    }
    m_artenErsetzt = true;
}

// Does nothing unless a replacement is pending, so the error path of the print and FormClose can
// both call it. A kind edited in the meantime is overwritten with the remembered one.
void TfrmValdrix_Drucken::systemartenZurueck()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!m_artenErsetzt || !h)
        return;
    for (int n = 0; n < 3; ++n)
        messmodell().roehrenDaten().setCell(n + 1, 1, m_systemarten[n]);
    m_artenErsetzt = false;
}

void TfrmValdrix_Drucken::FormActivate()
{
    if (m_aktiv || !isVisible())
        return;
    m_aktiv = true;
    PruefUmgebung *h = hauptUmgebung();
    // 1. The main window's pages to the front, ending on the message log.
    if (h)
        for (const char *seite : {"Kurzschlusstest", "Heizung", "Vakuum", "Bemerkung", "Meldungen"})
            h->seiteMitTitelZeigen(QString::fromUtf8(seite));
    // 2. Status label and paper labels hidden.
    labStatusBar->setText(QStringLiteral("   ") + Meldungstext(311) + QStringLiteral("   "));
    labStatusBar->setVisible(false);
    labPapier->setVisible(false);
    labPapierWert->setVisible(false);
    // 3.-4. Protocol printer and the document title.
    const bool keinDrucker = druckerauswahl().keinDrucker == -1;
    if (!keinDrucker)
        labDrucker->setText(XPrint1().druckerName());
    if (h) {
        // The file name has to be built first, since the document title is taken from it. A
        // percent sign becomes an underscore: "A%B" is printed under "A_B".
        h->messdatenDateinameBilden();
        QString titel = pruefung().messdaten.dateiname;
        titel.replace(QLatin1Char('%'), QLatin1Char('_'));
        if (!keinDrucker)
            XPrint1().title = titel;
    }
    // 5. A double triode is printed as "Triode".
    systemartenErsetzen();
    // 6.-7. The label settings and the label mode.
    Druckumfang u;
    u.drucker = labBarcodeDrucker->text();
    u.standardDatei = labZPLFile->text();
    u.anzahl = edtEttikettenanzahl->text();
    u.stabiDatei = labZPLFileStabi->text();
    // Without readable settings the controls stay as they are, but the signal is still emitted for
    // those waiting on the activation. m_aktiv remains true, so closing writes the settings
    // nevertheless.
    if (!DruckumfangDateiLesen(u)) {
        emit aktiviert();
        return;
    }
    labBarcodeDrucker->setText(u.drucker);
    labZPLFile->setText(u.standardDatei);
    edtEttikettenanzahl->setText(u.anzahl.left(1));
    labZPLFileStabi->setText(u.stabiDatei);
    // The standard label file alone decides the mode; the Stabi file has no say.
    const bool grafik = IstLabDatei(u.standardDatei);
    rbnWin->setChecked(grafik);
    rbnZPL->setChecked(!grafik);
    // setChecked does not emit clicked, so the buttons have to be switched by hand here.
    rbnZPLClick();
    QCoreApplication::processEvents();
    emit aktiviert();
}

void TfrmValdrix_Drucken::rbnZPLClick()
{
    // Keeps exactly one pair of buttons in view: the file choosers for ZPL, the editors for
    // graphic labels.
    const bool zpl = rbnZPL->isChecked();
    btnLadenEttikett->setVisible(zpl);
    btnLadenEtikettStabi->setVisible(zpl);
    btnLabeleditor->setVisible(!zpl);
    btnLabeleditorStabi->setVisible(!zpl);
}

// accept, reject and the window's close button all end in done for a visible dialog, so FormClose
// runs before the dialog disappears whichever way is taken.
void TfrmValdrix_Drucken::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// A dialog that is not visible has nothing to close, but the system kinds and settings still need
// the work of FormClose.
void TfrmValdrix_Drucken::schliessen()
{
    if (isVisible())
        done(QDialog::Accepted);
    else
        FormClose();
}

void TfrmValdrix_Drucken::FormClose()
{
    // 1. The system kinds back.
    systemartenZurueck();
    QCoreApplication::processEvents();
    // Without a preceding activation the labels may still hold their "---" from the constructor.
    // Returning here keeps such values from overwriting the stored settings.
    if (!m_aktiv) {
        programmordnerWieder();
        return;
    }
    // 2. The settings (nothing written when the file cannot be created).
    Druckumfang u;
    u.drucker = labBarcodeDrucker->text();
    u.standardDatei = labZPLFile->text();
    u.anzahl = edtEttikettenanzahl->text();
    u.stabiDatei = labZPLFileStabi->text();
    if (!DruckumfangDateiSchreiben(u))
        Prompt::zeigen(SpeicherFehlerText(QStringLiteral("Druckumfang.dat")));
    // 3. The label files must fit the label mode.
    if (u.drucker.size() > 3) {
        // An empty file name is not checked, while "---" never fits. In graphic mode "a.prn"
        // therefore brings message 987, in ZPL mode "a.lab" brings 988. It is only a notice: the
        // settings are already written and the dialog closes anyway.
        auto passt = [](const QString &datei, bool lab) {
            if (datei == QLatin1String("---"))
                return false;
            return lab ? endetAuf(datei, ".lab", ".LAB") : endetAuf(datei, ".prn", ".PRN");
        };
        const bool lab = rbnWin->isChecked();
        const bool falsch = (!u.standardDatei.isEmpty() && !passt(u.standardDatei, lab))
                            || (!u.stabiDatei.isEmpty() && !passt(u.stabiDatei, lab));
        if (falsch)
            Prompt::zeigen(Meldungstext(lab ? 987 : 988));
    }
    // 4. The next opening activates again.
    programmordnerWieder();
    m_aktiv = false;
}

// ---- Protocol print ----

void TfrmValdrix_Drucken::btnDruckenClick()
{
    // 1. Table font size (0: the printed grid's own).
    druckZustand().schriftgroesseFest = Formular::zahl(cboSchriftgroesseTabellen->currentText());
    // 2. The last filled row.
    int letzte = 0;
    // Gaps count as pages: with rows 1 and 3 filled, letzte is 3, and row 2 gives message 946 and
    // a page without a form.
    for (int r = 1; r <= Druckjob::kZeilen; ++r)
        if (!grdPrintjob->cell(0, r).isEmpty())
            letzte = r;
    // This check and the printer check come before the lock, so an early return leaves the buttons
    // untouched and the dialog open.
    if (letzte == 0) {
        meldung(Meldungstext(947));
        return;
    }
    // 3. No printer installed.
    if (druckerauswahl().keinDrucker == -1) {
        Prompt::zeigen(Meldungstext(309));
        return;
    }
    // 4. Buttons locked until the print ends, however it ends.
    const QList<QPushButton *> knoepfe = druckKnoepfe();
    // The destructor runs on every way out from here on, including an exception, so the dialog
    // cannot stay locked. On an error the dialog remains open, which is why the system kinds are
    // not left to FormClose.
    struct Sperre {
        TfrmValdrix_Drucken *d;
        QList<QPushButton *> knoepfe;
        ~Sperre()
        {
            d->knoepfeFreigeben(knoepfe, true);
            d->labStatusBar->setVisible(false);
            // An error leaves the protocol unfinished: the system kinds go back now.
            if (std::uncaught_exceptions() > 0)
                d->systemartenZurueck();
        }
    } sperre{this, knoepfe};
    labStatusBar->setVisible(true);
    knoepfeFreigeben(knoepfe, false);
    // Needed again although FormActivate did it: a print that failed earlier in the same opening
    // has already put the kinds back.
    systemartenErsetzen();
    // Lets the waiting notice paint before the print blocks the event loop. The buttons are locked
    // first, so a click still in the queue finds them disabled.
    QCoreApplication::processEvents();
    meldung(Meldungstext(311));
    // 5. The layout prints on XPrint1 without margins.
    Drucker &d = XPrint1();
    druckerKomponenteSetzen(&d);
    DruckRaender(0, 0, 0, 0);
    druckZustand().schriftFaktor = 5.0;
    QCoreApplication::processEvents();
    // 6. One document, one page per row.
    if (d.printing()) {
        // A busy printer or a failed beginDoc is only logged; the steps after this block still run
        // and the dialog closes.
        meldung(Meldungstext(948));
    } else {
        DruckDokumentWaechter dokument(d);
        if (!d.beginDoc()) {
            meldung(Meldungstext(1007));
        } else {
            for (int r = 1; r <= letzte; ++r) {
                const QString name = grdPrintjob->cell(0, r);
                const QString pfad = bibliothek().globaleDatenOrdner + name;
                // isFile also rejects a folder of that name. A missing form does not end the job:
                // its row is logged and the next one follows.
                const bool da = !name.isEmpty() && QFileInfo(Pfade::finden(pfad)).isFile();
                if (da) {
                    meldung(Meldungstext(950) + QStringLiteral(" '") + name + QLatin1Char('\''));
                    // The hook gets its row before the page is drawn, so it can still prepare what
                    // the form prints.
                    if (formularHaken())
                        formularHaken()(r);
                    DruckformularSeiteDrucken(pfad);
                } else {
                    drucken().druckformularPfad = pfad.isEmpty() ? QStringLiteral("---") : pfad;
                    meldung(Meldungstext(946) + QStringLiteral(" '") + name + QLatin1Char('\''));
                }
                // The break stands between rows, not after the last one: three rows need two
                // breaks, and no blank sheet follows.
                if (r < letzte)
                    d.newPage();
            }
            // Ended explicitly, because the result is needed here: a document that cannot be
            // finished is logged with message 1007.
            if (!dokument.beenden())
                meldung(Meldungstext(1007));
        }
    }
    // 7. Done.
    WartenMs(200);
    meldung(Meldungstext(389));
    // The guard would free the buttons only after schliessen has returned; doing it here means
    // that the dialog closes with usable buttons.
    knoepfeFreigeben(knoepfe, true);
    // Puts the four column codes back to 'l', so codes left by a printed form do not carry over
    // into the next print.
    for (int c = 0; c < 4; ++c)
        druckZustand().spaltenCodes[c] = QLatin1Char('l');
    labStatusBar->setVisible(false);
    schliessen();
}

// ---- Label print ----

void TfrmValdrix_Drucken::btnPrintLabelClick()
{
    // Frees the button even when the label print throws; the explicit call further down frees it
    // before the dialog closes.
    struct Freigabe {
        QPushButton *knopf;
        ~Freigabe() { knopf->setEnabled(true); }
    } freigabe{btnPrintLabel};
    btnPrintLabel->setEnabled(false);
    EtikettAuftrag a;
    a.drucker = labBarcodeDrucker->text();
    a.standardDatei = labZPLFile->text();
    a.stabiDatei = labZPLFileStabi->text();
    // An empty count is no number: one label.
    bool zahl = false;
    // "3" gives three labels; an empty field fails to convert and gives one.
    const int n = edtEttikettenanzahl->text().toInt(&zahl);
    a.anzahl = zahl ? n : 1;
    a.stabi = TesterRoehreIstStabi();
    // Row 0 tells the hook that labels are printed, since job rows start at 1.
    if (formularHaken())
        formularHaken()(0);
    // The printer, orientation and margins come back afterwards (the label print's guard).
    DruckdialogEtikettenDrucken(a);
    btnPrintLabel->setEnabled(true);
    schliessen();
}

// Runs when editing ends, not on each key, so the digit can be deleted and retyped without a 1
// jumping in.
void TfrmValdrix_Drucken::edtEttikettenanzahlExit()
{
    if (TextNachDouble(edtEttikettenanzahl->text()) == 0.0)
        edtEttikettenanzahl->setText(QStringLiteral("1"));
}

// ---- Printer buttons ----

void TfrmValdrix_Drucken::btnDruckereinstellungenClick()
{
    if (druckerauswahl().keinDrucker == -1)
        return;
    labPapier->setVisible(false);
    labPapierWert->setVisible(false);
    Drucker &d = XPrint1();
    // Only a confirmed dialog is stored. If the file cannot be written, the user is told, but the
    // new printer stays selected in XPrint1 and is shown.
    if (d.einrichten()) {
        QCoreApplication::processEvents();
        if (DruckerauswahlSpeichern(lokal("printer_protocol.dat")) == -1)
            Prompt::zeigen(QString::fromLatin1(kAuswahlFehler));
        labDrucker->setText(d.druckerName());
    }
    programmordnerWieder();
}

void TfrmValdrix_Drucken::btnDruckerauswahlClick()
{
    if (druckerauswahl().keinDrucker == -1)
        return;
    Drucker &d = XPrint1();
    // The protocol printer's choice (index and orientation) comes back afterwards.
    DruckerEinstellungWaechter einstellung(d);
    // Must follow the guard: loading changes the shared XPrint1, and a guard made afterwards would
    // record the label printer as the one to bring back.
    DruckerauswahlLaden(lokal("printer_label.dat"));
    if (d.einrichten()) {
        QCoreApplication::processEvents();
        if (DruckerauswahlSpeichern(lokal("printer_label.dat")) == -1)
            Prompt::zeigen(QString::fromLatin1(kAuswahlFehler));
        // Read while the label printer is still selected; the guard switches back when the method
        // ends.
        labBarcodeDrucker->setText(d.druckerName());
    }
    programmordnerWieder();
}

// ---- File buttons ----

void TfrmValdrix_Drucken::btnDruckformularHinzufuegenClick()
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.pfo"),
                                                         QStringLiteral("print form (pfo) (*.pfo)"));
    // Done before the check for an empty name, because a cancelled dialog may have changed the
    // directory as well.
    programmordnerWieder();
    if (datei.isEmpty())
        return;
    // Without a selection currentRow is -1 and on the heading it is 0; both lead to row 1. The
    // form replaces whatever the target row held.
    const int r = std::max(1, grdPrintjob->currentRow());
    grdPrintjob->setCell(0, r, QFileInfo(datei).fileName());
    grdPrintjob->setCell(1, r, datei);
}

void TfrmValdrix_Drucken::btnZeileLoeschenClick()
{
    // The row is emptied, not removed, so later forms keep their place. An empty row before the
    // last filled one counts as a page in btnDruckenClick. The heading and a missing selection are
    // ignored.
    const int r = grdPrintjob->currentRow();
    if (r < 1)
        return;
    grdPrintjob->setCell(0, r, QString());
    grdPrintjob->setCell(1, r, QString());
}

void TfrmValdrix_Drucken::btnDruckjobLadenClick()
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.pjb"),
                                                         QStringLiteral("print job (*.pjb)"));
    programmordnerWieder();
    if (datei.isEmpty())
        return;
    DruckjobLaden(datei);
    grpPrintjob->setTitle(QFileInfo(datei).fileName());
}

void TfrmValdrix_Drucken::btnDruckjobSpeichernClick()
{
    QString datei = Prompt::aktuell().dateiSpeichern(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.pjb"),
                                                     QStringLiteral("print job (*.pjb)"));
    programmordnerWieder();
    if (datei.isEmpty())
        return;
    // "job" becomes "job.pjb", while a name with an ending of its own, such as "job.txt", is kept
    // as typed.
    if (QFileInfo(datei).suffix().isEmpty())
        datei += QStringLiteral(".pjb");
    // A job that cannot be written is reported, never shown as saved.
    if (DruckjobSpeichern(datei) != 1) {
        Prompt::zeigen(SpeicherFehlerText(datei));
        return;
    }
    grpPrintjob->setTitle(QFileInfo(datei).fileName());
}

void TfrmValdrix_Drucken::btnLadenEttikettClick(bool stabi)
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.prn"),
                                                         QStringLiteral("Etikett ZPL/EPL (*.prn)"));
    programmordnerWieder();
    // The same handler serves both label files; stabi picks the target, and a cancelled dialog
    // keeps the old name.
    if (!datei.isEmpty())
        (stabi ? labZPLFileStabi : labZPLFile)->setText(datei);
}

void TfrmValdrix_Drucken::btnLabeleditorClick(bool stabi)
{
    QLabel *label = stabi ? labZPLFileStabi : labZPLFile;
    // The editor starts with the current file, and the text it returns replaces the label
    // directly, so the editor decides what remains after a cancel.
    label->setText(LabelEditorZeigen(label->text()));
    programmordnerWieder();
}

void TfrmValdrix_Drucken::btnDruckformdesignerClick()
{
    // exec blocks until the designer is closed, so the directory is set back only after its own
    // file dialogs are done.
    if (auto *d = qobject_cast<QDialog *>(FensterVon(QStringLiteral("TfrmDruckdesigner"))))
        d->exec();
    programmordnerWieder();
}

// ---- Batch run ----

bool DruckdialogStapelDrucken(const QString &druckjob)
{
    // False means only that no dialog exists. True says that the run took place, not that pages
    // were printed; failures in between appear in the message log.
    TfrmValdrix_Drucken *d = druckdialog();
    if (!d)
        return false;
    // "default.pjb" comes back whichever way the print ends.
    struct Zurueck {
        // Set up before the dialog is shown, so it also covers an exception from the print. After
        // a normal print the dialog is already closed; reject is for the early returns of
        // btnDruckenClick, which leave it open.
        TfrmValdrix_Drucken *d;
        ~Zurueck()
        {
            d->DruckjobLaden(bibliothek().globaleDatenOrdner + QStringLiteral("default.pjb"));
            if (d->isVisible())
                d->reject();
        }
    } zurueck{d};
    // Showing the dialog and handling the pending events lets the activation run before the job is
    // loaded and printed, as it does when a user opens the dialog.
    d->show();
    QCoreApplication::processEvents();
    // An empty name prints the job that is already in the table.
    if (!druckjob.isEmpty()) {
        d->DruckjobLaden(druckjob);
        d->grpPrintjob->setTitle(QFileInfo(druckjob).fileName());
    }
    // Called directly and not through abgesichert, so an exception reaches the caller of the batch
    // run after the guards have cleaned up.
    d->btnDruckenClick();
    return true;
}

void DruckdialogJobAnzeigen(const QString &name)
{
    // Changes the title of the job group only; the rows of the table stay as they are. Without a
    // dialog nothing happens.
    if (TfrmValdrix_Drucken *d = druckdialog())
        d->grpPrintjob->setTitle(name);
}
