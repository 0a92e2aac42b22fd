// The presets of the glow-stabiliser and the Z-diode tester: the edits that recompute, the
// series resistor with its power, the start button.
#include "tester/special/glimmfenster.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Texts set before this call start no recomputation; later ones do, even when set by code, because
// textChanged also fires for setText. The controls must exist already, and a second call would
// connect every callback twice.
void GlimmFenster::fensterAbschliessen(std::initializer_list<QLineEdit *> vorgaben, const std::function<void()> &vorgabenRechnen,
                                       const std::function<void()> &vorwiderstandGeaendert, const std::function<void()> &messen,
                                       int breite, int hoehe, const QString &traceName)
{
    for (QLineEdit *e : vorgaben)
        connect(e, &QLineEdit::textChanged, this, vorgabenRechnen);
    connect(cboVorwiderstand, &QComboBox::editTextChanged, this, vorwiderstandGeaendert);
    connect(btnMessen, &QPushButton::clicked, this, messen);
    resize(breite, hoehe);
    konvention(traceName);
}

void GlimmFenster::vorwiderstandZeigen(double berechnet, double gewaehlt, double watt)
{
    rBerechnet = berechnet;
    edterrechneterVorwiderstand->setText(ZahlAllgemein(rBerechnet));
    r = gewaehlt;
    // Shown in whole ohms, so 470.6 reads 471. A changed text fires editTextChanged, so the
    // connected callback runs inside this line; r is therefore set before it, and the power is
    // written after it so that watt has the last word.
    cboVorwiderstand->setEditText(QString::number(r, 'f', 0));
    leistungZeigen(watt);
}

// Leaves the resistor's text alone, so a call from the editTextChanged callback does not fire that
// signal again.
void GlimmFenster::leistungZeigen(double watt)
{
    leistung = watt;
    edtWattVorwiderstand->setText(ZahlAllgemein(leistung));
}
