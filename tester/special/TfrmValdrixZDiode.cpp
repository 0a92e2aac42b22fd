/*
 * Works out the currents and the series resistor for a Z diode and starts a ZDiodeLauf with them.
 * FormActivate derives Imax and Imin from power and voltage, VorgabenRechnen adds the mean current
 * and a suggested resistor after that, and btnMessenClick passes the results to the run, which
 * fills the window's table. The fields are the input, the members hold the last calculated state,
 * and the run uses mostly the members. A tube data value that is no number locks the measuring
 * button until a later activation succeeds.
 */
#include "tester/special/TfrmValdrixZDiode.h"
#include "tester/special/glimmlauf.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/messmodell.h"
#include "tester/special/fensterteile.h"
#include "tester/special/glimmpruefung.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValdrixZDiode::TfrmValdrixZDiode(QWidget *parent) : GlimmFenster(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixZDiode::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixZDiode"));
    setWindowTitle(QStringLiteral("Z-Diode-Test"));
    kopf(QStringLiteral("Zenerdioden - Tester"),
         QStringLiteral("zwischen Stift 9 und 10 ist ein Vorwiderstand zu schalten. Die Zenerdiode ist an Stift 1 \n"
                        "und 2 anzuschließen (siehe Sockelanschlussbild).\n\n"
                        "Für diese Messung benötigen Sie eine G3-Karte ab Version 6"),
         80);

    edtZ_Pmax = vorgabeEdit("edtZ_Pmax", QStringLiteral("Pmax"), QStringLiteral("[W]"), 0, QStringLiteral("0,0"));
    edtZ_Ustab = vorgabeEdit("edtZ_Ustab", QStringLiteral("Ustab"), QStringLiteral("[V]"), 1, QStringLiteral("0,0"));
    edtZ_Imax = vorgabeEdit("edtZ_Imax", QStringLiteral("Imax"), QStringLiteral("[mA]"), 2, QStringLiteral("0,0"));
    edtZ_Imin = vorgabeEdit("edtZ_Imin", QStringLiteral("Imin ( = Imax : 10)"), QStringLiteral("[mA]"), 3, QStringLiteral("0,0"));
    edtZ_Imittel = vorgabeEdit("edtZ_Imittel", QStringLiteral("Imittel"), QStringLiteral("[mA]"), 4, QStringLiteral("0,0"));
    for (QLineEdit *e : {edtZ_Pmax, edtZ_Ustab, edtZ_Imax, edtZ_Imin, edtZ_Imittel})
        FestkommaFeld(e, 1);
    vorwiderstandZeilen(5, QStringLiteral("10"));
    ergebnisse->addWidget(grdMesswerte, 1);

    // The run gets the table by reference and writes into it directly, so grdMesswerte must exist
    // before this line and outlive the run.
    m_zLauf = new ZDiodeLauf("TfrmValdrixZDiode", *grdMesswerte, this);
    laufVerbinden(m_zLauf);
    fensterAbschliessen({edtZ_Pmax, edtZ_Ustab, edtZ_Imax, edtZ_Imin, edtZ_Imittel}, [this] { VorgabenRechnen(); },
                        [this] { cboVorwiderstandChange(); }, [this] { btnMessenClick(); }, 720, 560, QStringLiteral("ZDiode"));
}

void TfrmValdrixZDiode::FormActivate()
{
    labStatusBar->clear();
    PruefUmgebung *h = hauptUmgebung();
    // Without the main environment neither the presets nor the stop flag are touched, and the G3
    // card is not set up for measuring.
    if (!h)
        return;
    const StringGrid &d = messmodell().roehrenDaten();
    FeldTextSetzen(edtZ_Pmax, d.cell(1, 19));
    FeldTextSetzen(edtZ_Ustab, d.cell(1, 23));
    // A preset that is no number stops the activation with the conversion error; the run
    // cannot start on it.
    for (QLineEdit *e : {edtZ_Pmax, edtZ_Ustab}) {
        // The two texts are checked in order and stored one at a time. If Pmax is valid and Ustab
        // is not, pmax is already the new value while uz, the currents and their fields keep the
        // old ones.
        double w = 0.0;
        if (!EingabeNachDouble(e->text(), w)) {
            btnMessen->setEnabled(false);
            Prompt::zeigen(QStringLiteral("'") + e->text() + QStringLiteral("' ist kein gültiger Gleitkommawert"));
            return;
        }
        (e == edtZ_Pmax ? pmax : uz) = w;
    }
    btnMessen->setEnabled(true);
    // A nominal voltage of 0 gives no currents (and no division by it): a run ends at once.
    imaxZ = uz != 0.0 ? pmax / uz * 1000.0 : 0.0;
    // Watts divided by volts give amperes, and the factor 1000 makes them mA: 1.3 W at 10 V gives
    // an Imax of 130 mA, and the tenth taken below gives an Imin of 13 mA.
    FeldZahlSetzen(edtZ_Imax, imaxZ);
    imin = imaxZ * 0.1;
    FeldZahlSetzen(edtZ_Imin, imin);
    m_zLauf->stopp = false;
    g3MessgeraetStab();
}

void TfrmValdrixZDiode::FormClose()
{
    // The stop request goes out before the G3 card is taken from its voltmeter role, so that the
    // run is told to end before it loses its measuring instrument.
    m_zLauf->stopp = true;
    g3MessgeraetZurueck();
    G3PositivSetzen(false);
}

void TfrmValdrixZDiode::VorgabenRechnen()
{
    // Pmax is not read here; only FormActivate derives Imax from it. Imin is likewise taken as
    // entered and not recalculated as a tenth of Imax, so the operator can choose both currents
    // freely.
    uz = TextNachDouble(edtZ_Ustab->text());
    imin = TextNachDouble(edtZ_Imin->text());
    imaxZ = TextNachDouble(edtZ_Imax->text());
    // rBerechnet goes in as well as coming back in v, so the calculation also sees the resistance
    // the window held before.
    const Glimm::ZDiodeVorgaben v = Glimm::ZDiodeVorgabenRechnen(uz, imin, imaxZ, rBerechnet);
    imittel = v.imittel;
    // Imittel is one of the fields whose changes lead to this method. Without the block, writing
    // the result would count as an entry and start the calculation again.
    edtZ_Imittel->blockSignals(true);
    FeldZahlSetzen(edtZ_Imittel, imittel);
    edtZ_Imittel->blockSignals(false);
    vorwiderstandZeigen(v.rBerechnet, v.r, v.leistung);
}

void TfrmValdrixZDiode::cboVorwiderstandChange()
{
    r = vorwiderstandText();
    // The power is worked out for the largest current, not the mean one, so the rating shown
    // covers the upper end of the measurement. imaxZ is the value of the last calculation.
    leistungZeigen(Glimm::ZDiodeLeistung(imaxZ, r));
}

void TfrmValdrixZDiode::btnMessenClick()
{
    // The currents come from the members, but the nominal voltage and the point count go over as
    // the text in their fields, so the run does the conversion of those two.
    ZDiodeLauf::Vorgaben v;
    v.imaxZ = imaxZ;
    v.imittel = imittel;
    v.ustab = edtZ_Ustab->text();
    v.vorwiderstand = vorwiderstandText();
    v.anzahl = edtMaxAnzahlMessungen->text();
    // r is lent to the run and taken back when messen returns, so a resistor value changed by the
    // run remains in the window.
    m_zLauf->r = r;
    m_zLauf->messen(v);
    r = m_zLauf->r;
}
