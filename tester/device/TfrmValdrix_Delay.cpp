/*
 * Offers the eight waiting times in milliseconds for editing, each as a whole number. The field
 * table links an edit, a settings member and a caption, and fensterBauen() walks through the same
 * table to create the rows, so the table alone decides which delays appear and in which order.
 * Filling, takeover and the buttons come from the base class. Two read-only texts beside the grid
 * explain the effect of the times.
 */
#include "tester/device/TfrmValdrix_Delay.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using G = GeraeteEinstellungen;
using Art = EinstellungsDialog::Art;

// The row captions, in the order of the file.
constexpr const char *kZeilen[] = {
    "Schalten  Relais durch PC:",
    "Schalten Relais durch Valdrix (Strommessbereiche):",
    "Verzögerung Daten senden (Schnittstelle):",
    "Verzögerung kurz:",
    "Verzögerung mittel:",
    "Verzögerung lang:",
    "Verzögerung Kennlinienaufnahme (zwischen Messungen):",
    "Verzögerung Kennlinienaufnahme Stabi (zwischen Messungen):",
};

// The captions are picked by index, so a new or moved entry in kZeilen shifts the captions of the
// fields after it unless the indices here change too. The list keeps only pointers to them, which
// stay valid because string literals last as long as the program.
const QList<EinstellungsDialog::Feld> &felder()
{
    static const QList<EinstellungsDialog::Feld> f = {
        {"edtdelayrelais", &G::delayRelais, Art::Ganzzahl, 100, 0, kZeilen[0]},
        {"edtdelayrelaispic", &G::delayRelaisPic, Art::Ganzzahl, 200, 0, kZeilen[1]},
        {"edtdelaymidi", &G::delayMidi, Art::Ganzzahl, 3, 0, kZeilen[2]},
        {"edtdelaykurz", &G::delayKurz, Art::Ganzzahl, 100, 0, kZeilen[3]},
        {"edtdelaymittel", &G::delayMittel, Art::Ganzzahl, 500, 0, kZeilen[4]},
        {"edtdelaylang", &G::delayLang, Art::Ganzzahl, 1000, 0, kZeilen[5]},
        {"edtdelaykennlinie", &G::delayKennlinie, Art::Ganzzahl, 250, 0, kZeilen[6]},
        {"edtdelaykennliniestabi", &G::delayKennlinieStabi, Art::Ganzzahl, 1000, 0, kZeilen[7]},
    };
    return f;
}

// A fixed explanation in the colour of the buttons; the program reads none of it.
QPlainTextEdit *erklaerung(QWidget *eltern, const char *name, const QString &text)
{
    auto *m = Benannt(new QPlainTextEdit(eltern), name);
    m->setPlainText(text);
    m->setReadOnly(true);
    QPalette p = m->palette();
    // A text edit paints its background with the Base colour. Giving it the Button colour makes
    // the text look like part of the dialog instead of an input field.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    m->setPalette(p);
    return m;
}

} // namespace

// Filling only on the first activation after opening keeps half-typed values when the user looks
// something up in another window.
TfrmValdrix_Delay::TfrmValdrix_Delay(QWidget *parent)
    : EinstellungsDialog(Schutzdatei::Delay, Fuellen::ErsteAktivierung, felder(), parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_Delay::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_Delay"));
    setWindowTitle(QStringLiteral("Valdrix - Zeitverhalten"));
    auto *spalte = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    spalte->addLayout(oben);

    auto *raster = new QGridLayout;
    // A copy of the dialog's font is made bold, so only the two headings change and the other
    // controls keep the normal weight.
    QFont fett = font();
    fett.setBold(true);
    QLabel *aktion = BenanntesLabel(this, "labAktion", "Aktion:");
    aktion->setFont(fett);
    QLabel *zeit = BenanntesLabel(this, "labVerzoegerungszeit", "Verzögerungszeit in mS");
    zeit->setFont(fett);
    raster->addWidget(aktion, 0, 0);
    raster->addWidget(zeit, 0, 1);
    int z = 1;
    // A field added to the table gets its row here without further work. Row 0 is taken by the
    // headings, so the eight delays fill rows 1 to 8.
    for (const Feld &f : felder()) {
        auto *l = new QLabel(QString::fromUtf8(f.name), this);
        // Skips the three letters "edt" to derive the label's name: "edtdelaykurz" gives
        // "labdelaykurz". Every edit name in the table must therefore start with a three-letter
        // prefix.
        l->setObjectName(QStringLiteral("lab") + QString::fromLatin1(f.edit + 3));
        raster->addWidget(l, z, 0);
        raster->addWidget(feldEdit(f.edit, this), z, 1);
        ++z;
    }
    // The grid was created without a parent; adding it here hands its ownership to the row layout.
    oben->addLayout(raster);
    oben->addWidget(erklaerung(this, "memZeitverhalten",
                               QStringLiteral("Zeitverhalten:\n"
                                              "Kurze Verzögerungszeiten machen das Programm schneller, wenn schnelle Relais "
                                              "eingebaut sind.\n"
                                              "Relais müssen nicht nur schalten, sondern auch ausprellen.\n"
                                              "Spannungen und Ströme brauchen unter Umständen Zeit, um sich einzuschwingen.\n"
                                              "Zu schnell gesendete Daten werden eventuell nicht verarbeitet und können die "
                                              "Schnittstelle zum Hängen bringen.")));
    // The line breaks are set by hand to suit the narrow width given below.
    auto *verwendung = erklaerung(this, "memVerwendung", QStringLiteral("Verwendung an \nverschiedenen Stellen im \nProgramm."));
    verwendung->setMaximumWidth(160);
    oben->addWidget(verwendung);

    spalte->addLayout(knopfzeile());

    FensterKonvention(this, QStringLiteral("Delay"), Beschriftung::Unveraendert);
}
