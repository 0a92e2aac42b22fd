/*
 * Presets, calculation and display for a measurement on a glow tube behind a series resistor; the
 * measuring itself is done by a StabiLauf object. Tube data goes into four fields, VorgabenRechnen
 * turns their text into numbers and a suggested resistor, and messen hands numbers, resistor and
 * point count to the run. The run writes straight into the window's table and reports the ignition
 * voltage and a measured resistor by signal. FormActivate must have cleared the stop flag before a
 * run, and FormClose sets it again before everything is switched off. MessdatenUebernehmen fills
 * the same table from stored curves, without a run.
 */
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/glimmlauf.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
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

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QString T(int n)
{
    return Meldungstext(n);
}
} // namespace

TfrmValdrixStabi::TfrmValdrixStabi(QWidget *parent) : GlimmFenster(parent)
{
    // The lambda is only handed over here. The fields and m_stabiLauf stay null until it has run,
    // so it has to come before FormActivate, FormClose and a measurement.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixStabi::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixStabi"));
    setWindowTitle(QStringLiteral("Stabi/Glimmlampe"));
    kopf(QStringLiteral("Glimmstabi und Glimmlampen - Tester"),
         QStringLiteral("zwischen Stift 9 und 10 ist ein Vorwiderstand zu schalten. Stifte 9 und 10 der \n"
                        "Röhrenfassung dürfen nicht mit dem Valdrix verbunden sein (ext. Fassungsbox oder \n"
                        "eingebaute Fassungen unterbrechen)"),
         64);

    edtBetriebsspannung = vorgabeEdit("edtBetriebsspannung", QStringLiteral("Betriebsspannung: (max.Zündspannung)"),
                                      QStringLiteral("[V]"), 0, QStringLiteral("0,0"));
    edtStabilisierungsspannung = vorgabeEdit("edtStabilisierungsspannung", QStringLiteral("Stabilisierungsspannung: (Mittelwert)"),
                                             QStringLiteral("[V]"), 1, QStringLiteral("0,0"));
    edtSollstrom = vorgabeEdit("edtSollstrom", QStringLiteral("Sollstrom:"), QStringLiteral("[mA]"), 2, QStringLiteral("0,0"));
    edtMaxStrom = vorgabeEdit("edtMaxStrom", QStringLiteral("max. Strom:"), QStringLiteral("[mA]"), 3, QStringLiteral("0,0"));
    vorwiderstandZeilen(4, QStringLiteral("12"));

    auto *zuend = new QHBoxLayout;
    zuend->addWidget(BenanntesLabel(this, "labUzuend", "Zündspannung [V]:"));
    edtUzuend = new QLineEdit(QStringLiteral("0,0"), this);
    edtUzuend->setObjectName(QStringLiteral("edtUzuend"));
    for (QLineEdit *e : {edtBetriebsspannung, edtStabilisierungsspannung, edtSollstrom, edtMaxStrom, edtUzuend})
        FestkommaFeld(e, 1);
    zuend->addWidget(edtUzuend);
    ergebnisse->addLayout(zuend);
    ergebnisse->addWidget(grdMesswerte, 1);
    memMeldung = new QTextEdit(this);
    memMeldung->setObjectName(QStringLiteral("memMeldung"));
    memMeldung->setMaximumHeight(60);
    haupt->addWidget(memMeldung);

    // The run keeps working on this very table, so grdMesswerte must exist by now and has to live
    // as long as the run. The window is its parent and deletes it.
    m_stabiLauf = new StabiLauf("TfrmValdrixStabi", *grdMesswerte, this);
    laufVerbinden(m_stabiLauf);
    // A resistor value measured during the run replaces the operator's entry in the box, so the
    // window shows the value that was found rather than the nominal one.
    connect(m_stabiLauf, &StabiLauf::vorwiderstandGemessen, this,
            [this](double gemessen) { cboVorwiderstand->setEditText(ZahlAllgemein(gemessen)); });
    connect(m_stabiLauf, &StabiLauf::zuendspannung, edtUzuend, &QLineEdit::setText);
    fensterAbschliessen({edtBetriebsspannung, edtStabilisierungsspannung, edtSollstrom, edtMaxStrom}, [this] { VorgabenRechnen(); },
                        [this] { cboVorwiderstandChange(); }, [this] { btnMessenClick(); }, 760, 560, QStringLiteral("Stabi"));
}

void TfrmValdrixStabi::FormActivate()
{
    labStatusBar->clear();
    // Without the main environment there is no tube data; the fields then keep what they show,
    // while the stop flag and the G3 setup below are still handled.
    if (hauptUmgebung()) {
        const StringGrid &d = messmodell().roehrenDaten();
        FeldTextSetzen(edtBetriebsspannung, d.cell(1, 16));
        FeldTextSetzen(edtStabilisierungsspannung, d.cell(1, 23));
        FeldTextSetzen(edtSollstrom, d.cell(1, 27));
        FeldTextSetzen(edtMaxStrom, d.cell(1, 18));
    }
    // FormClose leaves the flag set, so it has to be cleared at each activation, or the next run
    // would find a stop request waiting.
    m_stabiLauf->stopp = false;
    g3MessgeraetStab();
    memMeldung->clear();
    if (PruefUmgebung *h = hauptUmgebung()) {
        const QString t = h->roehrenBemerkung();
        // The search result is raised by one, so 0 means not found and p is also the index of the
        // colon. For "I: 5 mA" p is 1 and the text from index 2 on is shown. At least two
        // characters must follow the colon, otherwise the box stays empty.
        const int p = static_cast<int>(t.indexOf(QLatin1String("I:"))) + 1;
        if (p > 0 && p + 2 < t.size())
            memMeldung->setPlainText(t.mid(p + 1));
    }
}

void TfrmValdrixStabi::FormClose()
{
    // The stop request comes first and gets 200 ms before the all-off command. The retained anode
    // state, abort code and increase values are reset only after that, so that the next window
    // starts without them.
    m_stabiLauf->stopp = true;
    WartenMs(200);
    MidiSenden(Protokoll::kAllesAus, 0);
    schaltung().anodeBehalten = 0;
    AbbruchSetzen(0);
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    g3MessgeraetZurueck();
}

void TfrmValdrixStabi::VorgabenRechnen()
{
    // All four values are read anew at each call, whichever field was changed. The numbers are
    // kept in the members because cboVorwiderstandChange and messen use those and do not read the
    // fields again.
    const Glimm::StabiVorgaben v =
        Glimm::StabiVorgabenRechnen(TextNachDouble(edtBetriebsspannung->text()), TextNachDouble(edtStabilisierungsspannung->text()),
                                    TextNachDouble(edtSollstrom->text()), TextNachDouble(edtMaxStrom->text()));
    ub = v.ub;
    ustab = v.ustab;
    isoll = v.isoll;
    imax = v.imax;
    vorwiderstandZeigen(v.rBerechnet, v.r, v.leistung);
}

void TfrmValdrixStabi::cboVorwiderstandChange()
{
    // Only the resistor is read here; ub and ustab are those of the last VorgabenRechnen, which
    // must therefore have run before the power shown can fit the fields.
    r = vorwiderstandText();
    // A resistor of 0 has no power to show (and nothing to divide by).
    leistungZeigen(Glimm::StabiLeistung(ub, ustab, r));
}

void TfrmValdrixStabi::btnMessenClick()
{
    messen();
}

void TfrmValdrixStabi::messen()
{
    // The resistor is passed both as a number and as the text in the box, and the point count as
    // plain text, so interpreting that count is left to the run.
    StabiLauf::Vorgaben v;
    v.ub = ub;
    v.ustab = ustab;
    v.isoll = isoll;
    v.imax = imax;
    v.vorwiderstand = vorwiderstandText();
    v.vorwiderstandText = cboVorwiderstand->currentText();
    v.anzahl = edtMaxAnzahlMessungen->text();
    m_stabiLauf->r = r;
    m_stabiLauf->messen(v);
    // The run works on its own copies of r and imax. Both are fetched back afterwards so that the
    // window goes on with the values the run ended with.
    r = m_stabiLauf->r;
    imax = m_stabiLauf->vorgaben().imax;
}

void TfrmValdrixStabi::MessdatenUebernehmen()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    // The ignition voltage is not part of the curve set; it is taken from the result grid, which
    // must be loaded before this call.
    FeldTextSetzen(edtUzuend, messmodell().emission().cell(1, 9));
    tabelleLeeren();
    Kurvensatz &ks = kurvensatz();
    double groesste = 0.0;
    // Point k belongs in table row k + 1, because row 0 holds the headings. An empty point is
    // skipped without closing the gap, so if point 2 is empty, row 3 stays blank and point 3 still
    // goes to row 4.
    for (int k = 0; k < Kurven::kPunkte; ++k) {
        const double ia = ks.iaWert(Kurven::kA, 1, 1, k);
        if (ia == Kurven::kLeer)
            continue;
        // The two voltages of a point differ only in the third index: 1 is the voltage across the
        // tube, 2 the supply voltage.
        const double ustabK = ks.uWert(Kurven::kA, 1, 1, k);
        grdMesswerte->setCell(Glimm::kSpalteIstab, k + 1, ZahlAllgemein(ia));
        grdMesswerte->setCell(Glimm::kSpalteUstab, k + 1, ZahlAllgemein(ustabK));
        grdMesswerte->setCell(Glimm::kSpalteUBetrieb, k + 1, ZahlAllgemein(ks.uWert(Kurven::kA, 1, 2, k)));
        groesste = std::max(groesste, ustabK);
    }
    // The largest tube voltage found goes to the drawing. It starts at 0, so with no filled point
    // the call receives 0.
    kurveZeichnen(groesste, true);
}
