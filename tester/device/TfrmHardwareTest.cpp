/*
 * Builds a hub dialog of captioned button groups from two tables and opens other windows by class
 * name. Knoepfe() gives each button's object name, caption and target, while kGruppen cuts that
 * list into boxes by index, so the order of the list decides the layout. fensterBauen() creates
 * the buttons in one pass and connects them in a second. Clicks then reach FensterZeigen()
 * directly or through a handler that hides the hub first or ends the program afterwards.
 */
#include "tester/device/TfrmHardwareTest.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The groups of the hub: first button of each and its caption.
struct Gruppe {
    const char *name;
    const char *titel;
    // Exclusive and counted over the whole button list, not within the group. With 4, 5 and 19 the
    // boxes take indices 0-3, 4 and 5-18. Inserting a button into the list means raising this
    // value for its own group and for each later one.
    int bis; // index after the group's last button
};
constexpr Gruppe kGruppen[] = {
    {"grpHardwareTest", "Hardware-Test:", 4},
    {"grpSchnittstelle", "Schnittstelle:", 5},
    {"grpEinstellungen", "Einstellungen:", 19},
};
} // namespace

const QList<TfrmHardwareTest::Knopf> &TfrmHardwareTest::Knoepfe()
{
    // An empty class name marks the button that accepts the dialog instead of opening a window.
    // Entries past the last group's end, here index 19, land below the boxes.
    static const QList<Knopf> knoepfe = {
        {"btnSpannungenSenden", "Spannungen senden", "TfrmSpannungenSenden"},
        {"btnRelais", "Relais", "TfrmRelaisSenden"},
        {"btnRelaisPlatinen", "Relais-Platinen", "TfrmPinRelais"},
        {"btnI2CSlaves", "I²C Slaves/Bausteine", "TfrmI2CSlaves"},
        {"btnSchnittstelle", "Schnittstellen", "TfrmRS232Ports"},
        {"btnOptionen", "&Optionen", "TfrmOptionen"},
        {"btnBereichseinstellungen", "Bereichseinstellungen", "TfrmValdrixBereiche"},
        {"btnRegelung", "&Regelung", "TfrmValdrixRegelung"},
        {"btnZeitverhalten", "&Zeitverhalten", "TfrmValdrix_Delay"},
        {"btnKurzschlussparameter", "&Kurzschlussparameter", "TfrmValdrixKurzschlussstromOptionen"},
        {"btnSoftstartHeizung", "Softstart Heizung", "TfrmValdrix_OptionenHeizung"},
        {"btnUeberspannung", "Überspannung", "TfrmUeberspannungserkennung"},
        {"btnTemperaturueberwachung", "Temperaturüberwachung", "TfrmTemperaturOptionen"},
        {"btnOptionen2", "Optionen&2", "TfrmOptionen2"},
        {"btnUpdate", "Update", "TfrmUpdate"},
        {"btnPresets", "Presets - Datensicherung", "TfrmValdrix_EinstellungenSichern"},
        {"btnVerzeichnisse", "Verzeichnisse/Ordner", "TfrmValdrix_Verzeichnisse"},
        {"btnAuswertenRoehre", "auswerten Röhre", "TfrmOptionen_AuswertenRoehre"},
        {"btnSprache", "Sprache/language/Lingua/langue", "TfrmUebersetzung"},
        {"btnOK", "&OK", ""},
    };
    return knoepfe;
}

TfrmHardwareTest::TfrmHardwareTest(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmHardwareTest::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmHardwareTest"));
    setWindowTitle(QStringLiteral(" - Hardware-Test und Einstellungen"));
    auto *spalte = new QVBoxLayout(this);
    const QList<Knopf> &knoepfe = Knoepfe();
    // Runs on across the groups and into the loop after them, so each entry gets exactly one
    // button.
    int i = 0;
    for (const Gruppe &g : kGruppen) {
        auto *box = new QGroupBox(QString::fromUtf8(g.titel), this);
        box->setObjectName(QString::fromLatin1(g.name));
        auto *raster = new QGridLayout(box);
        for (int n = 0; i < g.bis; ++i, ++n) {
            auto *b = new QPushButton(QString::fromUtf8(knoepfe[i].beschriftung), box);
            b->setObjectName(QString::fromLatin1(knoepfe[i].name));
            // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could
            // press one of them and open a window unasked.
            b->setAutoDefault(false);
            // Three columns per row: the last settings button has n = 13 and sits in row 4, column
            // 1.
            raster->addWidget(b, n / 3, n % 3);
        }
        spalte->addWidget(box);
    }
    for (; i < knoepfe.size(); ++i) {
        auto *b = new QPushButton(QString::fromUtf8(knoepfe[i].beschriftung), this);
        b->setObjectName(QString::fromLatin1(knoepfe[i].name));
        b->setAutoDefault(false);
        spalte->addWidget(b, 0, Qt::AlignRight);
    }

    for (const Knopf &k : knoepfe) {
        // Found by object name, also inside the group boxes, so names must be unique and the
        // buttons must already exist.
        auto *b = findChild<QPushButton *>(QString::fromLatin1(k.name));
        const QString klasse = QString::fromLatin1(k.klasse);
        if (klasse.isEmpty())
            connect(b, &QPushButton::clicked, this, &QDialog::accept);
        else if (klasse == QLatin1String("TfrmSpannungenSenden"))
            connect(b, &QPushButton::clicked, this, &TfrmHardwareTest::btnSpannungenSendenClick);
        else if (klasse == QLatin1String("TfrmUebersetzung"))
            connect(b, &QPushButton::clicked, this, &TfrmHardwareTest::btnSpracheClick);
        else
            connect(b, &QPushButton::clicked, this, [this, klasse] { FensterZeigen(klasse); });
    }
    FensterKonvention(this, QStringLiteral("HardwareTest"), Beschriftung::MitTrenner);
}

void TfrmHardwareTest::FensterZeigen(const QString &klasse)
{
    // Without a main environment the click does nothing.
    if (PruefUmgebung *h = hauptUmgebung())
        h->modalZeigen(klasse);
}

void TfrmHardwareTest::btnSpannungenSendenClick()
{
    // Out of sight while the voltages are sent. QWidget's own hide keeps the hub's modal
    // loop running, which hiding the dialog as a dialog would end.
    const bool sichtbar = isVisible();
    QWidget::setVisible(false);
    FensterZeigen(QStringLiteral("TfrmSpannungenSenden"));
    // Shown again only if it was visible before, so a call on a hidden hub does not bring it up.
    if (sichtbar)
        QWidget::setVisible(true);
}

void TfrmHardwareTest::btnSpracheClick()
{
    FensterZeigen(QStringLiteral("TfrmUebersetzung"));
    // Handles events still pending from the closed window before reception is locked.
    QCoreApplication::processEvents();
    // The program ends: nothing the tester sends counts any more, and the shut-down saves
    // neither the last tube, the measurement number nor the window positions.
    EmpfangSperren();
    // Set before programmBeenden() so that the shut-down already finds it.
    haupt().keinSpeichern = 1;
    if (PruefUmgebung *h = hauptUmgebung())
        h->programmBeenden();
    // Closes the hub too, even when there is no main environment to end the program.
    reject();
}
