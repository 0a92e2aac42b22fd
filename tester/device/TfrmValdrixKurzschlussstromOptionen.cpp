#include "tester/device/TfrmValdrixKurzschlussstromOptionen.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

const QList<EinstellungsDialog::Feld> &felder()
{
    // In the order of the file.
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtKurzschlussAA", &G::kurzschlussAA, Art::Zahl, 0.95, 2, "Anodenspannung: Strom"},
        {"edtKurzschlussAV", &G::kurzschlussAV, Art::Zahl, 0.8, 2, "Anodenspannung: Spannung"},
        {"edtKurzschlussG2A", &G::kurzschlussG2A, Art::Zahl, 0.95, 2, "G2-Spannung: Strom"},
        {"edtKurzschlussG2V", &G::kurzschlussG2V, Art::Zahl, 0.8, 2, "G2-Spannung: Spannung"},
        {"edtKurzschlussHA", &G::kurzschlussHA, Art::Zahl, 0.8, 2, "Heizung (kleiner Spannungsbereich): Strom"},
        {"edtKurzschlussHV", &G::kurzschlussHV, Art::Zahl, 0.3, 2, "Heizung (kleiner Spannungsbereich): Spannung"},
        {"edtKurzschlussHAhi", &G::kurzschlussHAhi, Art::Zahl, 0.95, 2, "Heizung (großer Spannungsbereich): Strom"},
        {"edtKurzschlussHVhi", &G::kurzschlussHVhi, Art::Zahl, 0.2, 2, "Heizung (großer Spannungsbereich): Spannung"},
        {"edtKurzschluss600", &G::kurzschluss600, Art::Ganzzahl, 180, 0, "600-V-Bereich"},
    };
    return f;
}

} // namespace

TfrmValdrixKurzschlussstromOptionen::TfrmValdrixKurzschlussstromOptionen(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Kurzschluss, Fuellen::ErsteAktivierung, felder(), parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixKurzschlussstromOptionen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixKurzschlussstromOptionen"));
    setWindowTitle(QStringLiteral("Valdrix - Parameter für Kurzschlussstromabschaltung"));
    auto *spalte = new QVBoxLayout(this);

    auto *raster = new QGridLayout;
    raster->addWidget(BenanntesLabel(this, "labStrom", "Strom"), 0, 2);
    raster->addWidget(BenanntesLabel(this, "labSpannung", "Spannung"), 0, 3);
    const struct {
        const char *label;
        const char *text;
        const char *strom;
        const char *spannung;
    } zeilen[] = {
        {"labAnode", "Anodenspannung:", "edtKurzschlussAA", "edtKurzschlussAV"},
        {"labG2", "G2-Spannung:", "edtKurzschlussG2A", "edtKurzschlussG2V"},
        {"labHeizungLo", "Heizung (kleiner  Spannungsbereich):", "edtKurzschlussHA", "edtKurzschlussHV"},
        {"labHeizungHi", "Heizung (großer Spannungsbereich):", "edtKurzschlussHAhi", "edtKurzschlussHVhi"},
    };
    int z = 1;
    for (const auto &zeile : zeilen) {
        raster->addWidget(BenanntesLabel(this, zeile.label, zeile.text), z, 0);
        auto *faktor = new QLabel(QStringLiteral("Faktor:"), this);
        faktor->setObjectName(QStringLiteral("labFaktor%1").arg(z));
        raster->addWidget(faktor, z, 1);
        raster->addWidget(feldEdit(zeile.strom, this), z, 2);
        raster->addWidget(feldEdit(zeile.spannung, this), z, 3);
        ++z;
    }
    raster->addWidget(BenanntesLabel(this, "lab600", "600-V-Bereich - Abbruch, wenn Strom  >  [mA] "), z, 0, 1, 2);
    raster->addWidget(feldEdit("edtKurzschluss600", this), z, 2);
    spalte->addLayout(raster);

    auto *memo = Benannt(new QPlainTextEdit(this), "memKurzschluss");
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "Kurzschlussstromerkennung per Software:\n"
        "Bei Überstrom begrenzt die Hardware den Strom, gleichzeitig bricht die Spannung zusammen. "
        "Beispiel Anodenspannung: erreicht der Strom das 0,95-fache des höchsten Stromes (Messbereich), "
        "prüft das Programm, ob die Spannung um den Faktor 0,8 zusammengebrochen ist, und schaltet dann ab.\n"
        "Die Heizungsbereiche müssen unempfindlich eingestellt werden, da Heizfäden im kalten Zustand einen "
        "sehr kleinen Widerstand haben."));
    spalte->addWidget(memo);

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("KurzschlussstromOptionen"), Beschriftung::Unveraendert);
}

bool TfrmValdrixKurzschlussstromOptionen::FormularGlobal()
{
    if (!WerteUebernehmen())
        return false;
    geraet().kurzschlussG2AGesichert = geraet().kurzschlussG2A;
    return true;
}
