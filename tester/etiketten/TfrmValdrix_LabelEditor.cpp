/*
 * Edits a graphic label made of measures, a text grid, a barcode and a background picture, and
 * prints it. The controls themselves hold the label: werte collects them into an EtikettWerte,
 * which preview, print and save use together with the grid, and loading goes the opposite way
 * through werteSetzen. ausgebenExecute redraws while the window is open (m_offen) and no file is
 * being loaded (m_laedt). The free functions at the end serve other windows: they load and print
 * without showing the editor, or show it modally and hand back the label file chosen in
 * etikett().etikettDatei.
 */
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"

#include "common/druckerauswahl.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fensterhilfen.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/programmanbindung.h"
#include "tester/etiketten/etikettdatei.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the editor is destroyed; the free functions below test for that
// before they use it.
QPointer<TfrmValdrix_LabelEditor> &editorZeiger()
{
    static QPointer<TfrmValdrix_LabelEditor> z;
    return z;
}

// The field has no validator and accepts any text while typing. Limits are applied when the field
// is left and where the values are used.
QLineEdit *zahlFeld(QWidget *eltern, const char *name, const char *wert)
{
    auto *e = Benannt(new QLineEdit(QString::fromLatin1(wert), eltern), name);
    e->setMaximumWidth(60);
    return e;
}

// Returns the part from the last dot on, dot included: "a.b.lab" gives ".lab", a name without a
// dot gives an empty string.
QString endung(const QString &datei)
{
    const qsizetype p = datei.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? QString() : datei.mid(p);
}

} // namespace

// Two spellings count, all lower and all upper case. A mixed one such as ".Lab" is not taken for a
// label file.
bool IstLabDatei(const QString &datei)
{
    const QString e = endung(datei);
    return e == QLatin1String(".lab") || e == QLatin1String(".LAB");
}

bool IstPrnDatei(const QString &datei)
{
    const QString e = endung(datei);
    return e == QLatin1String(".prn") || e == QLatin1String(".PRN");
}

TfrmValdrix_LabelEditor::TfrmValdrix_LabelEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrix_LabelEditor"));
    setWindowTitle(QString::fromUtf8(" - Etiketteneditor (für Windows-Grafikdrucker - nicht ZPL-Drucker)"));
    // The controls may be built later than the constructor runs. Their pointers have no value
    // until then, which is why instanz finishes the build before it returns the window.
    FensterAufbauen(this, [this] { fensterBauen(); });
    editorZeiger() = this;
}

void TfrmValdrix_LabelEditor::fensterBauen()
{
    auto *haupt = new QVBoxLayout(this);

    auto *mass = new QGridLayout;
    mass->addWidget(BenanntesLabel(this, "labMm", "mm"), 0, 1);
    mass->addWidget(BenanntesLabel(this, "labPixel", "pixel"), 0, 2);
    mass->addWidget(BenanntesLabel(this, "labBreite", "Breite:"), 1, 0);
    edtBreite = zahlFeld(this, "edtBreite", "40");
    mass->addWidget(edtBreite, 1, 1);
    labBreitePixel = BenanntesLabel(this, "labBreitePixel", "0");
    mass->addWidget(labBreitePixel, 1, 2);
    mass->addWidget(BenanntesLabel(this, "labHoehe", "Höhe:"), 2, 0);
    edtHoehe = zahlFeld(this, "edtHoehe", "21");
    mass->addWidget(edtHoehe, 2, 1);
    labHoehePixel = BenanntesLabel(this, "labHoehePixel", "0");
    mass->addWidget(labHoehePixel, 2, 2);
    mass->addWidget(BenanntesLabel(this, "labOffsetX", "Offset x:"), 1, 3);
    edtOffsetX = zahlFeld(this, "edtOffsetX", "0");
    mass->addWidget(edtOffsetX, 1, 4);
    mass->addWidget(BenanntesLabel(this, "labOffsetY", "Offset y:"), 2, 3);
    edtOffsetY = zahlFeld(this, "edtOffsetY", "0");
    mass->addWidget(edtOffsetY, 2, 4);
    haupt->addLayout(mass);

    imgEtikett = Benannt(new QLabel(this), "imgEtikett");
    imgEtikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgEtikett->setMinimumHeight(100);
    haupt->addWidget(imgEtikett);

    // Row 0 is the fixed heading row, so text fields start at row 1. cell and setCell take the
    // column first, then the row.
    grdTextfelder = new GridWidget(this, kEtikettSpalten, kEtikettZeilen, 0, 1);
    grdTextfelder->setObjectName(QStringLiteral("grdTextfelder"));
    // Eight headings fix the meaning of the column numbers used elsewhere: 1 to 3 are checked as
    // measures, 3 to 7 are written by btnSchriftartClick. With fewer columns than headings this
    // does not compile; with more, the extra headings would be null pointers.
    const char *koepfe[kEtikettSpalten] = {"Text", "pos x", "pos y", "Fontsize", "Schriftart", "F", "I", "U"};
    for (int c = 0; c < kEtikettSpalten; ++c)
        grdTextfelder->setCell(c, 0, QString::fromUtf8(koepfe[c]));
    grdTextfelder->setColumnWidth(0, 200);
    for (int c = 5; c < kEtikettSpalten; ++c)
        grdTextfelder->setColumnWidth(c, 24);
    haupt->addWidget(grdTextfelder, 1);

    auto *barcode = new QGridLayout;
    chkBarcodeProtokoll = Benannt(new QCheckBox(QStringLiteral("Barcode (code 93)"), this), "chkBarcodeProtokoll");
    chkBarcodeRNameGesucht = Benannt(new QCheckBox(QString::fromUtf8("Röhrenname"), this), "chkBarcodeRNameGesucht");
    chkBarcodeRNameGesucht->setChecked(true);
    chkBarcodeID = Benannt(new QCheckBox(QStringLiteral("#ID"), this), "chkBarcodeID");
    chkBarcodeID->setChecked(true);
    chkDrehen = Benannt(new QCheckBox(QStringLiteral("drehen"), this), "chkDrehen");
    barcode->addWidget(chkBarcodeProtokoll, 0, 0);
    barcode->addWidget(chkBarcodeRNameGesucht, 0, 1);
    barcode->addWidget(chkBarcodeID, 0, 2);
    barcode->addWidget(chkDrehen, 0, 3);
    barcode->addWidget(BenanntesLabel(this, "labBarcodeX", "x:"), 1, 0);
    edtBarcodeX = zahlFeld(this, "edtBarcodeX", "1");
    barcode->addWidget(edtBarcodeX, 1, 1);
    barcode->addWidget(BenanntesLabel(this, "labBarcodeY", "y:"), 1, 2);
    edtBarcodeY = zahlFeld(this, "edtBarcodeY", "10");
    barcode->addWidget(edtBarcodeY, 1, 3);
    chkRahmen = Benannt(new QCheckBox(QStringLiteral("Rahmen"), this), "chkRahmen");
    edtRe = zahlFeld(this, "edtRe", "0");
    barcode->addWidget(chkRahmen, 2, 0);
    barcode->addWidget(edtRe, 2, 1);
    haupt->addLayout(barcode);

    auto *bild = new QHBoxLayout;
    bild->addWidget(BenanntesLabel(this, "labHintergrundgrafik", "Hintergrundgrafik:"));
    edtHintergrundgrafik = Benannt(new QLineEdit(this), "edtHintergrundgrafik");
    bild->addWidget(edtHintergrundgrafik, 1);
    btnHintergrundgrafik = BenannterKnopf(this, "btnHintergrundgrafik", "...");
    bild->addWidget(btnHintergrundgrafik);
    haupt->addLayout(bild);

    auto *knoepfe = new QHBoxLayout;
    btnSchriftart = BenannterKnopf(this, "btnSchriftart", "<- Schriftart");
    btnLaden = BenannterKnopf(this, "btnLaden", "laden");
    btnSpeichern = BenannterKnopf(this, "btnSpeichern", "speichern");
    btnOK = BenannterKnopf(this, "btnOK", "zurück");
    for (QPushButton *b : {btnSchriftart, btnLaden, btnSpeichern, btnOK})
        knoepfe->addWidget(b);
    haupt->addLayout(knoepfe);
    resize(640, 700);

    // textChanged also fires for setText, so filling these fields from a file would redraw once
    // per field if m_laedt did not hold it back.
    for (QLineEdit *e : {edtBreite, edtHoehe, edtOffsetX, edtOffsetY, edtBarcodeX, edtBarcodeY, edtRe})
        connect(e, &QLineEdit::textChanged, this, &TfrmValdrix_LabelEditor::ausgebenExecute);
    // A number no label can hold is named once when the field is left and set to the
    // largest one (the preview and the print hold it there meanwhile).
    const std::pair<QLineEdit *, const char *> massfelder[] = {
        {edtBreite, "Breite"},       {edtHoehe, "Höhe"},          {edtOffsetX, "Offset x"}, {edtOffsetY, "Offset y"},
        {edtBarcodeX, "Barcode x"}, {edtBarcodeY, "Barcode y"}, {edtRe, "Rahmen"}};
    for (const auto &[e, name] : massfelder)
        connect(e, &QLineEdit::editingFinished, this, [e, feld = QString::fromUtf8(name)] {
            if (EtikettMassGueltig(e->text()))
                return;
            // The text is corrected before the message appears. The message box takes the focus
            // and can make the field finish editing again; by then the value is valid and no
            // second message follows.
            e->setText(QString::number(EtikettMass(e->text())));
            Prompt::zeigen(EtikettMassMeldung(feld));
        });
    for (QCheckBox *c : {chkBarcodeProtokoll, chkDrehen, chkRahmen})
        connect(c, &QCheckBox::clicked, this, &TfrmValdrix_LabelEditor::ausgebenExecute);
    // The preview is given the current row, so choosing another row needs a redraw as well as
    // changing a text.
    connect(grdTextfelder, &QTableWidget::cellClicked, this, &TfrmValdrix_LabelEditor::ausgebenExecute);
    // The signal passes row then column, the grid's cell methods want column then row. While a
    // file is loading nothing is checked here, so a file with an oversized value opens without a
    // message for each cell.
    connect(grdTextfelder, &QTableWidget::cellChanged, this, [this](int zeile, int spalte) {
        if (m_laedt)
            return;
        // Position and size of a text field: bounded as the other measures.
        if (zeile > 0 && spalte >= 1 && spalte <= 3 && !EtikettMassGueltig(grdTextfelder->cell(spalte, zeile))) {
            const QString feld = QStringLiteral("%1 (Zeile %2)").arg(grdTextfelder->cell(spalte, 0)).arg(zeile);
            // Setting the cell fires this handler again, now with a valid value, and that inner
            // call redraws the preview. The outer call therefore just reports and returns. The
            // name reads for example "pos x (Zeile 3)".
            grdTextfelder->setCell(spalte, zeile, QString::number(EtikettMass(grdTextfelder->cell(spalte, zeile))));
            Prompt::zeigen(EtikettMassMeldung(feld));
            return;
        }
        ausgebenExecute();
    });
    connect(grdTextfelder, &QTableWidget::currentCellChanged, this, &TfrmValdrix_LabelEditor::ausgebenExecute);
    connect(btnSchriftart, &QPushButton::clicked, this, &TfrmValdrix_LabelEditor::btnSchriftartClick);
    connect(btnLaden, &QPushButton::clicked, this, &TfrmValdrix_LabelEditor::btnLadenClick);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmValdrix_LabelEditor::btnSpeichernClick);
    connect(btnHintergrundgrafik, &QPushButton::clicked, this, &TfrmValdrix_LabelEditor::btnHintergrundgrafikClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Called last, when the controls it has to deal with exist.
    FensterKonvention(this, QStringLiteral("Valdrix_LabelEditor"), Beschriftung::Direkt);
}

TfrmValdrix_LabelEditor::~TfrmValdrix_LabelEditor() = default;

TfrmValdrix_LabelEditor *TfrmValdrix_LabelEditor::instanz()
{
    // Whoever reaches the window uses its controls: they are built now if they wait.
    FensterBereit(editorZeiger().data());
    return editorZeiger().data();
}

// Number fields are passed on as raw text, which may be empty or out of range in the middle of
// typing. Whoever turns them into numbers has to limit them.
EtikettWerte TfrmValdrix_LabelEditor::werte() const
{
    EtikettWerte w;
    w.breite = edtBreite->text();
    w.hoehe = edtHoehe->text();
    w.barcode = chkBarcodeProtokoll->isChecked();
    w.barcodeName = chkBarcodeRNameGesucht->isChecked();
    w.barcodeId = chkBarcodeID->isChecked();
    w.barcodeX = edtBarcodeX->text();
    w.barcodeY = edtBarcodeY->text();
    w.drehen = chkDrehen->isChecked();
    w.offsetX = edtOffsetX->text();
    w.offsetY = edtOffsetY->text();
    w.rahmen = chkRahmen->isChecked();
    w.hintergrund = edtHintergrundgrafik->text();
    w.rahmenAbstand = edtRe->text();
    return w;
}

// The counterpart of werte: a field added to one has to be added to the other, or it is lost
// between loading and saving. The caller sets m_laedt to avoid a redraw for each text field.
void TfrmValdrix_LabelEditor::werteSetzen(const EtikettWerte &w)
{
    edtBreite->setText(w.breite);
    edtHoehe->setText(w.hoehe);
    chkBarcodeProtokoll->setChecked(w.barcode);
    chkBarcodeRNameGesucht->setChecked(w.barcodeName);
    chkBarcodeID->setChecked(w.barcodeId);
    edtBarcodeX->setText(w.barcodeX);
    edtBarcodeY->setText(w.barcodeY);
    chkDrehen->setChecked(w.drehen);
    edtOffsetX->setText(w.offsetX);
    edtOffsetY->setText(w.offsetY);
    chkRahmen->setChecked(w.rahmen);
    edtHintergrundgrafik->setText(w.hintergrund);
    edtRe->setText(w.rahmenAbstand);
}

// If the file cannot be opened the method returns without a message and the label in the editor
// stays as it was. The caller learns nothing of it from the return type.
void TfrmValdrix_LabelEditor::EtikettDateiLaden(const QString &pfad)
{
    QFile datei(Pfade::finden(pfad));
    if (!datei.open(QIODevice::ReadOnly))
        return;
    // Starts from the current control values, so that anything the reader does not set keeps its
    // present value instead of becoming empty.
    EtikettWerte w = werte();
    // Held over both steps, since the reader fills the grid and werteSetzen the fields. The redraw
    // after it shows the label once, complete.
    m_laedt = true;
    EtikettDateiLesen(datei, w, *grdTextfelder);
    werteSetzen(w);
    m_laedt = false;
    ausgebenExecute();
}

// Saves what the controls show now. The result tells whether the file was written; the message to
// the operator is left to the caller.
bool TfrmValdrix_LabelEditor::EtikettDateiSpeichern(const QString &pfad)
{
    const EtikettWerte w = werte();
    return TagDateiSchreiben(pfad, [&](QIODevice &d) { EtikettDateiSchreiben(d, w, *grdTextfelder); });
}

// Prints one label from the current controls; for several copies it is called several times.
void TfrmValdrix_LabelEditor::DruckenEtikettExecute()
{
    Drucker &d = XPrint1();
    // Has to stand before the load: it keeps the printer settings found here, and
    // printer_label.dat replaces them for this label until the method ends.
    DruckerEinstellungWaechter einstellung(d);
    DruckerauswahlLaden(bibliothek().einstellungenOrdner + QStringLiteral("printer_label.dat"));
    // If the printer already has a job running, nothing is printed and the caller is not told. The
    // printer settings are put back on this way out too.
    if (d.printing())
        return;
    EtikettAufDrucker(d, werte(), *grdTextfelder);
}

// The two pixel labels take their numbers from the finished picture, so they show the size
// actually drawn, not the text typed.
void TfrmValdrix_LabelEditor::ausgebenExecute()
{
    if (!m_offen || m_laedt)
        return;
    const int dpi = logicalDpiY();
    const QImage bild = EtikettVorschau(werte(), *grdTextfelder, dpi, grdTextfelder->currentRow(),
                                        AnbindungProgrammordner());
    imgEtikett->setPixmap(QPixmap::fromImage(bild));
    labBreitePixel->setText(QString::number(bild.width()));
    labHoehePixel->setText(QString::number(bild.height()));
}

void TfrmValdrix_LabelEditor::btnSchriftartClick()
{
    const int z = grdTextfelder->currentRow();
    // The current row is -1 when no cell is chosen and 0 for the headings; neither is a text
    // field.
    if (z < 1)
        return;
    // The font dialog starts from what the row holds. Without a font name it offers Arial, and a
    // size of 0 or less keeps the default size of QFont, because setPointSize needs a positive
    // number.
    QFont schrift(grdTextfelder->cell(4, z).isEmpty() ? QStringLiteral("Arial") : grdTextfelder->cell(4, z));
    const int groesse = EtikettMass(grdTextfelder->cell(3, z));
    if (groesse > 0)
        schrift.setPointSize(groesse);
    // On cancel the row is left untouched.
    if (!Prompt::aktuell().schrift(schrift))
        return;
    // The grid keeps bold, italic and underline as "Y" or "N" in columns 5, 6 and 7.
    auto jn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    grdTextfelder->setCell(3, z, QString::number(schrift.pointSize()));
    grdTextfelder->setCell(4, z, schrift.family());
    grdTextfelder->setCell(5, z, jn(schrift.bold()));
    grdTextfelder->setCell(6, z, jn(schrift.italic()));
    grdTextfelder->setCell(7, z, jn(schrift.underline()));
    ausgebenExecute();
}

void TfrmValdrix_LabelEditor::btnLadenClick()
{
    const QString programm = AnbindungProgrammordner();
    // The working directory is set before the file dialog and again after it, because such a
    // dialog can change it and relative paths would then point elsewhere.
    QDir::setCurrent(programm);
    const QString datei = Prompt::aktuell().dateiOeffnen(
        QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.lab"), QStringLiteral("Label (*lab)"));
    // An empty name means that the dialog was cancelled; label and remembered file stay as they
    // are.
    if (!datei.isEmpty()) {
        EtikettDateiLaden(datei);
        etikett().etikettDatei = datei;
    }
    QDir::setCurrent(programm);
    ausgebenExecute();
}

// etikettDatei changes after a successful write alone, so after a failed one LabelEditorZeigen
// still returns the earlier file.
void TfrmValdrix_LabelEditor::btnSpeichernClick()
{
    const QString programm = AnbindungProgrammordner();
    QDir::setCurrent(programm);
    QString datei = Prompt::aktuell().dateiSpeichern(
        QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.lab"), QStringLiteral("Label (*.lab)"));
    if (!datei.isEmpty()) {
        // The second test catches a dot that belongs to a folder: "a.b/label" contains one, but
        // its file name has no suffix, so it becomes "a.b/label.lab". A name with another suffix,
        // such as "label.txt", is kept.
        if (!datei.contains(QLatin1Char('.')) || QFileInfo(datei).suffix().isEmpty())
            datei += QStringLiteral(".lab");
        // A file that cannot be written is left as it was, and the operator is told.
        if (EtikettDateiSpeichern(datei))
            etikett().etikettDatei = datei;
        else
            Prompt::zeigen(QStringLiteral("error: cannot save file '%1', write protected?").arg(datei));
    }
    QDir::setCurrent(programm);
}

void TfrmValdrix_LabelEditor::btnHintergrundgrafikClick()
{
    const QString programm = AnbindungProgrammordner();
    QDir::setCurrent(programm);
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), programm, QStringLiteral("Bitmap (*.bmp)"));
    if (!datei.isEmpty())
        edtHintergrundgrafik->setText(datei);
    QDir::setCurrent(programm);
    // The background field is not connected to the preview, so the new picture needs this call to
    // appear.
    ausgebenExecute();
}

void TfrmValdrix_LabelEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// m_offen has to be set first, or ausgebenExecute would return without drawing. The signal comes
// last, when the preview is up to date.
void TfrmValdrix_LabelEditor::FormActivate()
{
    m_offen = true;
    ausgebenExecute();
    emit aktiviert();
}

// Closing stops the preview but writes no file; changes not saved by then exist in the controls
// alone.
void TfrmValdrix_LabelEditor::done(int r)
{
    m_offen = false;
    QDialog::done(r);
}

// Inside the class the same name means the member function, so this one is for callers that do not
// hold the editor. Without an editor it does nothing.
void EtikettDateiLaden(const QString &pfad)
{
    if (TfrmValdrix_LabelEditor *e = TfrmValdrix_LabelEditor::instanz())
        e->EtikettDateiLaden(pfad);
}

// Prints without showing the editor; the preview stays idle because m_offen is false then. False
// means that no editor exists. True does not prove that paper came out: a count of 0 or less
// prints nothing, and so does a busy printer.
bool GrafikEtikettDrucken(const QString &labDatei, int anzahl, const std::function<void()> &fuellen)
{
    TfrmValdrix_LabelEditor *e = TfrmValdrix_LabelEditor::instanz();
    if (!e)
        return false;
    e->EtikettDateiLaden(labDatei);
    // Runs once, after loading and before the first copy, so all copies of a call print from the
    // same filling. An empty function is skipped, since calling it would throw.
    if (fuellen)
        fuellen();
    for (int i = 0; i < anzahl; ++i)
        e->DruckenEtikettExecute();
    return true;
}

QString LabelEditorZeigen(const QString &labDatei)
{
    TfrmValdrix_LabelEditor *e = TfrmValdrix_LabelEditor::instanz();
    if (!e)
        return labDatei;
    // Another kind of file, for example a ".prn" template, is not loaded; the editor then opens
    // with the label it already holds.
    if (IstLabDatei(labDatei))
        e->EtikettDateiLaden(labDatei);
    // Has to come before exec: loading or saving in the dialog replaces this path, and if neither
    // happens the caller gets back the file it passed in.
    etikett().etikettDatei = labDatei;
    e->exec();
    QDir::setCurrent(AnbindungProgrammordner());
    return etikett().etikettDatei;
}
