/*
 * Lets the user pick a label printer, a standard and a Stabi label file and a count, and prints
 * labels for the current tube stock record. The controls themselves hold the settings:
 * FormActivate fills them from a file when the dialog is shown, and done writes them back through
 * FormClose. The extension of the standard file decides between raw and graphic printing, and the
 * radio buttons follow it when the settings are loaded. At printing, the record and the open input
 * mask supply the label's variables through a callback.
 */
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"

#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"
#include "platform/prompt.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "tester/etiketten/etikettfuellung.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace {

// The QPointer turns null by itself when the window is destroyed, so instanz returns null
// afterwards and not a dangling pointer. Being a local static, it exists from the first call on.
QPointer<TfrmValdrixDBEttikettDrucken> &fensterZeiger()
{
    static QPointer<TfrmValdrixDBEttikettDrucken> z;
    return z;
}

const char *const kSpeicherFehler =
    "error 'frmValdrix_Drucken::btnDruckerauswahlClick': Saving printer settings fo file failed";

} // namespace

QString DBEtikettEinstellungenDatei()
{
    // Nothing is put between folder and name, so einstellungenOrdner must end with a separator.
    return bibliothek().einstellungenOrdner + QStringLiteral("DBEtikettDruckeinstellungen.dat");
}

TfrmValdrixDBEttikettDrucken::TfrmValdrixDBEttikettDrucken(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBEttikettDrucken"));
    setWindowTitle(QStringLiteral("Drucken"));
    // The controls are created when this callback runs, which may be later than the constructor;
    // until then the widget members must not be used. instanz makes sure of it for callers from
    // outside.
    FensterAufbauen(this, [this] { fensterBauen(); });
    // A window created later takes the place of an earlier one here.
    fensterZeiger() = this;
}

void TfrmValdrixDBEttikettDrucken::fensterBauen()
{
    auto *l = new QGridLayout(this);
    auto *gruppe = Benannt(new QGroupBox(QStringLiteral("Etikettendrucker"), this), "grpEtikettendrucker");
    auto *g = new QGridLayout(gruppe);
    labBarcodeDrucker = BenanntesLabel(gruppe, "labBarcodeDrucker", "---");
    btnDruckerauswahl = BenannterKnopf(gruppe, "btnDruckerauswahl", "Drucker auswählen");
    rbnZPL = Benannt(new QRadioButton(QStringLiteral("ZPL"), gruppe), "rbnZPL");
    rbnWin = Benannt(new QRadioButton(QStringLiteral("graphic/lab"), gruppe), "rbnWin");
    rbnZPL->setChecked(true);
    labZPLFile = BenanntesLabel(gruppe, "labZPLFile", "---");
    labZPLFileStabi = BenanntesLabel(gruppe, "labZPLFileStabi", "---");
    btnLadenEttikett = BenannterKnopf(gruppe, "btnLadenEttikett", "ZPL-Etikett");
    btnLadenEtikettStabi = BenannterKnopf(gruppe, "btnLadenEtikettStabi", "ZPL-Etikett Stabi ");
    btnLabeleditor = BenannterKnopf(gruppe, "btnLabeleditor", "Etiketteneditor (graphik/lab)");
    btnLabeleditorStabi = BenannterKnopf(gruppe, "btnLabeleditorStabi", "Etiketteneditor (graphik/lab)");
    chkAutoanzahl = Benannt(new QCheckBox(QString::fromUtf8("Etikettenanzahl = Anzahl Röhren"), gruppe), "chkAutoanzahl");
    edtEttikettenanzahl = Benannt(new QLineEdit(QStringLiteral("1"), gruppe), "edtEttikettenanzahl");
    // Digits only, one when typed; the automatic count may put more there.
    edtEttikettenanzahl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Routes the field's events through eventFilter, which corrects the count when the focus
    // leaves it.
    edtEttikettenanzahl->installEventFilter(this);
    memRawText = Benannt(new QPlainTextEdit(gruppe), "memRawText");
    memRawText->setVisible(false);
    btnPrintLabel = BenannterKnopf(gruppe, "btnPrintLabel", "drucken");
    btnPrintLabel->setVisible(false);
    g->addWidget(labBarcodeDrucker, 0, 0, 1, 2);
    g->addWidget(btnDruckerauswahl, 0, 2);
    g->addWidget(rbnZPL, 1, 0);
    g->addWidget(rbnWin, 1, 1);
    g->addWidget(BenanntesLabel(gruppe, "labStandardetikett", "Standardetikett:"), 2, 0);
    g->addWidget(labZPLFile, 2, 1);
    g->addWidget(btnLadenEttikett, 2, 2);
    g->addWidget(btnLabeleditor, 2, 3);
    g->addWidget(BenanntesLabel(gruppe, "labEtikettStabi", "Etikett für Stabi:"), 3, 0);
    g->addWidget(labZPLFileStabi, 3, 1);
    g->addWidget(btnLadenEtikettStabi, 3, 2);
    g->addWidget(btnLabeleditorStabi, 3, 3);
    g->addWidget(chkAutoanzahl, 4, 0, 1, 2);
    g->addWidget(BenanntesLabel(gruppe, "labEtikettenanzahl", "Etikettenanzahl:"), 5, 0);
    g->addWidget(edtEttikettenanzahl, 5, 1);
    l->addWidget(gruppe, 0, 0);
    btnAbbrechen = BenannterKnopf(this, "btnAbbrechen", "OK");
    l->addWidget(btnAbbrechen, 1, 0, Qt::AlignRight);
    resize(620, 280);

    connect(btnDruckerauswahl, &QPushButton::clicked, this, &TfrmValdrixDBEttikettDrucken::btnDruckerauswahlClick);
    connect(rbnZPL, &QRadioButton::clicked, this, &TfrmValdrixDBEttikettDrucken::rbnZPLClick);
    // Both buttons share one slot, which reads rbnZPL alone; that is enough because the two
    // exclude each other.
    connect(rbnWin, &QRadioButton::clicked, this, &TfrmValdrixDBEttikettDrucken::rbnZPLClick);
    connect(btnLadenEttikett, &QPushButton::clicked, this, &TfrmValdrixDBEttikettDrucken::btnLadenEttikettClick);
    connect(btnLadenEtikettStabi, &QPushButton::clicked, this, &TfrmValdrixDBEttikettDrucken::btnLadenEtikettStabiClick);
    connect(btnLabeleditor, &QPushButton::clicked, this, &TfrmValdrixDBEttikettDrucken::btnLabeleditorClick);
    connect(btnLabeleditorStabi, &QPushButton::clicked, this, &TfrmValdrixDBEttikettDrucken::btnLabeleditorStabiClick);
    connect(chkAutoanzahl, &QCheckBox::clicked, this, &TfrmValdrixDBEttikettDrucken::chkAutoanzahlClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::accept);
    // Qt sends clicked for a user's click and not for setChecked, so the buttons that fit the
    // preset choice have to be shown by a direct call.
    rbnZPLClick();

    FensterKonvention(this, QStringLiteral("ValdrixDBEttikettDrucken"), Beschriftung::MitTrenner);
}

TfrmValdrixDBEttikettDrucken::~TfrmValdrixDBEttikettDrucken() = default;

TfrmValdrixDBEttikettDrucken *TfrmValdrixDBEttikettDrucken::instanz()
{
    // Whoever reaches the window uses its controls: they are built now if they wait.
    FensterBereit(fensterZeiger().data());
    return fensterZeiger().data();
}

// The settings are loaded before aktiviert is sent, so its receivers find the controls filled.
void TfrmValdrixDBEttikettDrucken::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
    emit aktiviert();
}

// QDialog runs accept and reject through here, so leaving with Escape saves the settings just as
// OK does. The count is corrected first, otherwise a typed 0 would get into the file.
void TfrmValdrixDBEttikettDrucken::done(int r)
{
    edtEttikettenanzahlExit();
    FormClose();
    QDialog::done(r);
}

bool TfrmValdrixDBEttikettDrucken::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtEttikettenanzahl && e->type() == QEvent::FocusOut)
        edtEttikettenanzahlExit();
    // The event is passed on and not swallowed, so the field still handles its loss of focus.
    return QDialog::eventFilter(o, e);
}

void TfrmValdrixDBEttikettDrucken::FormActivate()
{
    bool gelesen = false;
    QString drucker, datei, anzahl, stabi;
    int auto_ = 0;
    // The fields must be read in the order FormClose writes them: printer, standard file, count,
    // automatic flag, Stabi file. They go into local variables first, so a failed read leaves the
    // controls as they were.
    gelesen = TagDateiLesen(DBEtikettEinstellungenDatei(), [&](QIODevice &d) {
        drucker = TextLaden(d);
        datei = TextLaden(d);
        anzahl = TextLaden(d);
        auto_ = IntLaden(d);
        stabi = TextLaden(d);
    });
    if (!gelesen)
        return;
    labBarcodeDrucker->setText(drucker);
    labZPLFile->setText(datei);
    edtEttikettenanzahl->setText(anzahl);
    chkAutoanzahl->setChecked(auto_ != 0);
    labZPLFileStabi->setText(stabi);
    // The kind of label is not stored but derived from the standard file; the Stabi file has no
    // say in it.
    const bool grafik = IstLabDatei(datei);
    rbnWin->setChecked(grafik);
    rbnZPL->setChecked(!grafik);
    rbnZPLClick();
    // With the automatic count on, the stored number is replaced by that of the current record.
    if (chkAutoanzahl->isChecked())
        chkAutoanzahlClick();
}

void TfrmValdrixDBEttikettDrucken::FormClose()
{
    const QString drucker = labBarcodeDrucker->text();
    const QString datei = labZPLFile->text();
    const QString anzahl = edtEttikettenanzahl->text();
    const bool auto_ = chkAutoanzahl->isChecked();
    const QString stabi = labZPLFileStabi->text();
    // A failed write is reported, and the dialog closes all the same.
    if (!TagDateiSchreiben(DBEtikettEinstellungenDatei(), [&](QIODevice &d) {
            TextSpeichern(drucker, d);
            TextSpeichern(datei, d);
            TextSpeichern(anzahl, d);
            IntSpeichern(auto_ ? 1 : 0, d);
            TextSpeichern(stabi, d);
        }))
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + DBEtikettEinstellungenDatei() + QStringLiteral("', write protected?"));
    QDir::setCurrent(AnbindungProgrammordner());
}

void TfrmValdrixDBEttikettDrucken::rbnZPLClick()
{
    // Changes which buttons are visible and nothing else; the chosen file names stay, and printing
    // goes by them.
    const bool zpl = rbnZPL->isChecked();
    btnLadenEttikett->setVisible(zpl);
    btnLadenEtikettStabi->setVisible(zpl);
    btnLabeleditor->setVisible(!zpl);
    btnLabeleditorStabi->setVisible(!zpl);
}

void TfrmValdrixDBEttikettDrucken::chkAutoanzahlClick()
{
    // Switching the box off leaves the last automatic number in the field as a starting value.
    if (chkAutoanzahl->isChecked())
        edtEttikettenanzahl->setText(QString::number(roehrenDb().tubestock.satz.anzahl));
}

void TfrmValdrixDBEttikettDrucken::edtEttikettenanzahlExit()
{
    // Reacts to the exact text 0; an empty field stays empty and counts as 0 in
    // btnPrintLabelClick.
    if (edtEttikettenanzahl->text() == QLatin1String("0"))
        edtEttikettenanzahl->setText(QStringLiteral("1"));
}

void TfrmValdrixDBEttikettDrucken::BarcodevariablenAusTubestockFuellenExecute()
{
    const TubestockSatz &s = roehrenDb().tubestock.satz;
    QString felder[3];
    // With a mask attached, the three system fields come from its edits, so text typed there
    // reaches the label before the record has it. The remaining values come from the record.
    for (int i = 0; i < 3; ++i)
        felder[i] = m_maske ? m_maske->edttubestock_System[i]->text() : QString::number(s.system[i]);
    TubestockEtikettVariablenFuellen(s, felder[0], felder[1], felder[2]);
}

void TfrmValdrixDBEttikettDrucken::btnPrintLabelClick()
{
    // The label print leaves the printer, its orientation and the margins as it found them.
    DruckerEinstellungWaechter einstellung(XPrint1());
    DruckRaender(0, 0, 0, 0);
    const QString standard = labZPLFile->text();
    etikett().etikettDatei = standard;
    bool ok = false;
    const double zahl = edtEttikettenanzahl->text().toDouble(&ok);
    // The number is limited before the cast, because converting a double outside the range of int
    // is undefined, and isfinite keeps infinity and NaN out. So 250 stays 250, 99999999 becomes
    // 1000000 and an empty field becomes 0.
    const int anzahl = ok && std::isfinite(zahl) ? static_cast<int>(std::clamp(zahl, 0.0, 1e6)) : 0;
    const QString typ1 = m_maske ? m_maske->edttubestock_type[0]->text() : roehrenDb().tubestock.satz.typ[0];
    // A record whose first type field is exactly S gets the Stabi label, others the standard one.
    const QString datei = typ1 == QLatin1String("S") ? labZPLFileStabi->text() : standard;
    // Handed to the print functions, which call it for the variables, so both ways of printing
    // fill them from the same source.
    auto fuellen = [this] { BarcodevariablenAusTubestockFuellenExecute(); };
    // The standard file decides the way of printing for both labels, so the Stabi file has to be
    // of the same kind.
    if (IstPrnDatei(standard)) {
        QStringList zeilen;
        // An unreadable template leaves the raw text as it was; the print call below is made
        // either way.
        if (EtikettVorlageLesen(datei, zeilen))
            memRawText->setPlainText(zeilen.join(QLatin1Char('\n')));
        RohEtikettDrucken(datei, labBarcodeDrucker->text(), anzahl, fuellen);
    } else {
        GrafikEtikettDrucken(datei, anzahl, fuellen);
    }
}

void TfrmValdrixDBEttikettDrucken::btnDruckerauswahlClick()
{
    Drucker &d = XPrint1();
    // The printer object is shared, so its selection is remembered here and put back at the end.
    // Other printing keeps its printer, and the label printer lives on in the settings file and
    // the shown name.
    const int index = d.druckerIndex();
    const QString datei = bibliothek().einstellungenOrdner + QStringLiteral("printer_label.dat");
    DruckerauswahlLaden(datei);
    if (d.einrichten()) {
        // Read while the new printer is still selected; after setzeDruckerIndex the name would be
        // that of the earlier one. A cancelled setup leaves the shown name unchanged.
        labBarcodeDrucker->setText(d.druckerName());
        if (DruckerauswahlSpeichern(datei) == -1)
            Prompt::zeigen(QString::fromLatin1(kSpeicherFehler));
    }
    d.setzeDruckerIndex(index);
    QDir::setCurrent(AnbindungProgrammordner());
}

QString TfrmValdrixDBEttikettDrucken::etikettWaehlen()
{
    const QString programm = AnbindungProgrammordner();
    // Set before the file choice and again after it, because a file dialog can change the working
    // directory.
    QDir::setCurrent(programm);
    const QString datei = Prompt::aktuell().dateiOeffnen(
        QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.prn"), QStringLiteral("Etikett ZPL/EPL (*.prn)"));
    QDir::setCurrent(programm);
    return datei;
}

void TfrmValdrixDBEttikettDrucken::btnLadenEttikettClick()
{
    const QString datei = etikettWaehlen();
    // An empty name means nothing was chosen, and the earlier label stays.
    if (!datei.isEmpty())
        labZPLFile->setText(datei);
}

void TfrmValdrixDBEttikettDrucken::btnLadenEtikettStabiClick()
{
    const QString datei = etikettWaehlen();
    if (!datei.isEmpty())
        labZPLFileStabi->setText(datei);
}

void TfrmValdrixDBEttikettDrucken::btnLabeleditorClick()
{
    // The editor starts with the current file and its result replaces the name. The new name
    // reaches the settings file when the dialog closes.
    labZPLFile->setText(LabelEditorZeigen(labZPLFile->text()));
}

void TfrmValdrixDBEttikettDrucken::btnLabeleditorStabiClick()
{
    labZPLFileStabi->setText(LabelEditorZeigen(labZPLFileStabi->text()));
}
