/*
 * Builds the three-limit temperature form and runs its closing sequence; filling, reading and
 * storing the edits is left to the base class, driven by the table in felder(). On opening, the
 * supervision flag is saved and set to zero. accept() and reject() both end in done(), which lets
 * the dialog go only after FormClose() has taken the edits over, and the saved flag is put back in
 * Geschlossen().
 */
#include "tester/device/TfrmTemperaturOptionen.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "tester/core/ueberwachung.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// Ties each edit's object name to the settings member it shows and to the name of the limit. The
// object names are used again in fensterBauen(), so a renamed edit has to change in both places.
// The list is static: it is built once and outlives the dialogs that are given it.
const QList<EinstellungsDialog::Feld> &felder()
{
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtLuefterAus", &G::temperaturLuefterAus, Art::Ganzzahl, 40, 0, "Lüfter ausschalten"},
        {"edtLuefterEin", &G::temperaturLuefterEin, Art::Ganzzahl, 50, 0, "Lüfter einschalten"},
        {"edtTemperaturAbbruch", &G::temperaturAbbruch, Art::Ganzzahl, 90, 0, "Abbruch"},
    };
    return f;
}

} // namespace

TfrmTemperaturOptionen::TfrmTemperaturOptionen(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Temperatur, Fuellen::JedeAktivierung, felder(), parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmTemperaturOptionen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmTemperaturOptionen"));
    setWindowTitle(QStringLiteral(" - Temperaturüberwachung"));
    auto *spalte = new QVBoxLayout(this);
    QLabel *kopf = BenanntesLabel(this, "labUeberwachung", "Überwachung der Kühlkörpertemperatur");
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    spalte->addWidget(kopf);
    auto *memo = Benannt(new QPlainTextEdit(this), "memHinweis");
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "Eine Messung der Kühlkörpertemperatur kann erfolgen, ab Firmware 6.0 und wenn ein Sensor (LM75) eingebaut ist.\n"
        "Die Temperatureinstellung für Lüfter ausschalten muss kleiner sein, als die Temperatureinstellung für Lüfter einschalten.\n"
        "Abbruch erfolgt in den meisten automatischen und manuellen Modi (z.B. nicht in den Leistungstestermodi)."));
    spalte->addWidget(memo);

    auto *raster = new QGridLayout;
    // One row per limit: caption, edit, unit. The third string has to be an edit name listed in
    // felder(), because feldEdit() is asked for the edit by that name.
    const struct {
        const char *label;
        const char *text;
        const char *edit;
        const char *einheit;
    } zeilen[] = {
        {"labLuefterAus", "Lüfter ausschalten, wenn  Temperatur kleiner", "edtLuefterAus", "labGradAus"},
        {"labLuefterEin", "Lüfter einschalten, wenn  Temperatur größer", "edtLuefterEin", "labGradEin"},
        {"labTemperaturAbbruch", "Abbruch wenn Temperatur  größer", "edtTemperaturAbbruch", "labGradAbbruch"},
    };
    int z = 0;
    for (const auto &zeile : zeilen) {
        raster->addWidget(BenanntesLabel(this, zeile.label, zeile.text), z, 0);
        raster->addWidget(feldEdit(zeile.edit, this), z, 1);
        raster->addWidget(BenanntesLabel(this, zeile.einheit, "°C"), z, 2);
        ++z;
    }
    spalte->addLayout(raster);

    // The only button closes; closing does the rest.
    btnOK = Benannt(new QPushButton(QStringLiteral("O.K."), this), "btnOK");
    // Qt makes a push button in a dialog an automatic default, so without this line Enter in a
    // limit edit would press it and close the dialog.
    btnOK->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    spalte->addWidget(btnOK, 0, Qt::AlignRight);

    FensterKonvention(this, QStringLiteral("TemperaturOptionen"), Beschriftung::Direkt);
}

// The order matters: the check takes no arguments and works on the stored limits, not on the
// edits, so the take-over comes first, and the file is written last so that it holds the limits as
// the check left them. Each number the check returns is shown as a message of its own; messages do
// not keep the dialog open, only a failed take-over does.
bool TfrmTemperaturOptionen::FormClose()
{
    if (!FormularNachGlobal())
        return false;
    for (int n : TemperaturgrenzenPruefen())
        meldung(Meldungstext(n));
    Speichern();
    return true;
}

void TfrmTemperaturOptionen::done(int r)
{
    // Returning without the base call leaves the dialog open with its edits as typed. When the
    // dialog is not open there is nothing to take over, and the call goes straight through.
    if (offen() && !FormClose())
        return;
    EinstellungsDialog::done(r);
}

// Has to alternate with Geschlossen(): a second opening without a close between them would save
// the zero set here, and the supervision would then stay off after closing.
void TfrmTemperaturOptionen::Geoeffnet()
{
    UeberwachungsZustand &u = ueberwachung();
    m_ueberwachungVorher = u.temperaturUeberwachung;
    u.temperaturUeberwachung = 0;
}

void TfrmTemperaturOptionen::Geschlossen()
{
    ueberwachung().temperaturUeberwachung = m_ueberwachungVorher;
}
