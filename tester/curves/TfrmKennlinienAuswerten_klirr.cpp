// The "Klirrfaktor" tab of the evaluation window: the working curve loaded into the chart,
// the five-ordinate distortion analysis over the selection band and the amplifier
// simulation, with the harmonics as a bar chart.
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/chartachsen.h"

#include "common/kurvenfit.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QString kNichtMoeglich = QStringLiteral("Berechnung nicht möglich: Nur eine Kennlinie laden und Arbeitsbereich festlegen");
}

void TfrmKennlinienAuswerten::klirrAufbauen(QWidget *seite)
{
    auto *l = new QVBoxLayout(seite);
    auto *gruppe = new QGroupBox(QStringLiteral("Klirrfaktor und Schaltungssimulation"), seite);
    gruppe->setObjectName(QStringLiteral("grpKlirrfaktor"));
    // Without tracking, Qt reports mouse moves only while a button is held, and the filter
    // installed next would miss a pointer that merely passes over.
    gruppe->setMouseTracking(true);
    gruppe->installEventFilter(this);
    l->addWidget(gruppe);
    auto *g = new QGridLayout(gruppe);
    auto label = [gruppe](const char *name, const QString &text) {
        auto *lb = new QLabel(text, gruppe);
        lb->setObjectName(QString::fromLatin1(name));
        return lb;
    };
    auto updown = [gruppe](const char *name) {
        auto *u = new QSpinBox(gruppe);
        u->setObjectName(QString::fromLatin1(name));
        // System and curve numbers both run from 1 to 3; the lower end agrees with the 1 that
        // their labels start with.
        u->setRange(1, 3);
        u->setWrapping(false);
        return u;
    };
    // Counts the rows of the grid. It goes up with the last widget of each row, so a new row put
    // in between needs no renumbering.
    int z = 0;
    g->addWidget(label("labSystemNrKlirrTitel", QStringLiteral("System Nr. ")), z, 0);
    labSystemNrKlirr = label("labSystemNrKlirr", QStringLiteral("1"));
    updSystemNrKlirr = updown("updSystemNrKlirr");
    g->addWidget(labSystemNrKlirr, z, 1);
    g->addWidget(updSystemNrKlirr, z++, 2);
    g->addWidget(label("labKennlinieNrTitel", QStringLiteral("Kennlinie Nr:")), z, 0);
    labKennlinieNr = label("labKennlinieNr", QStringLiteral("1"));
    UpDownKennlinieNrKlirr = updown("UpDownKennlinieNrKlirr");
    g->addWidget(labKennlinieNr, z, 1);
    g->addWidget(UpDownKennlinieNrKlirr, z++, 2);
    auto *schaltung = new QGroupBox(QStringLiteral("zu simulierende Schaltung"), gruppe);
    schaltung->setObjectName(QStringLiteral("grpSchaltung"));
    auto *sl = new QGridLayout(schaltung);
    auto *ra = new QLabel(QStringLiteral("Ra [Ohm]:"), schaltung);
    ra->setObjectName(QStringLiteral("labRA2"));
    sl->addWidget(ra, 0, 0);
    edtRA2 = new QLineEdit(QStringLiteral("0"), schaltung);
    edtRA2->setObjectName(QStringLiteral("edtRA2"));
    sl->addWidget(edtRA2, 0, 1);
    chkUebertrager = new QCheckBox(QStringLiteral("Übertrager"), schaltung);
    chkUebertrager->setObjectName(QStringLiteral("chkUebertrager"));
    chkUebertrager->setChecked(true);
    chkWiderstand = new QCheckBox(QStringLiteral("Widerstand"), schaltung);
    chkWiderstand->setObjectName(QStringLiteral("chkWiderstand"));
    // The group makes the two check boxes behave like radio buttons. The calculation can therefore
    // look at chkUebertrager alone and take an empty tick as the resistor.
    auto *last = new QButtonGroup(schaltung);
    last->addButton(chkUebertrager);
    last->addButton(chkWiderstand);
    last->setExclusive(true);
    sl->addWidget(chkUebertrager, 1, 0);
    sl->addWidget(chkWiderstand, 1, 1);
    g->addWidget(schaltung, z++, 0, 1, 3);
    btnInKennlinieKlirr = new QPushButton(QStringLiteral("Kennlinie in Grafik einfügen"), gruppe);
    btnInKennlinieKlirr->setObjectName(QStringLiteral("btnInKennlinieKlirr"));
    btnKlirrfaktorRechnen = new QPushButton(QStringLiteral("Klirrfaktor rechnen"), gruppe);
    btnKlirrfaktorRechnen->setObjectName(QStringLiteral("btnKlirrfaktorRechnen"));
    for (QPushButton *b : {btnInKennlinieKlirr, btnKlirrfaktorRechnen})
        b->setAutoDefault(false);
    g->addWidget(btnInKennlinieKlirr, z, 0, 1, 2);
    g->addWidget(btnKlirrfaktorRechnen, z++, 2);
    const struct {
        // The address of the member pointer, so that the loop below can create each value label
        // and store it in the class.
        QLabel **ziel;
        const char *name;
        const char *text;
    } ergebnisse[] = {
        {&labGesamtklirrfaktor, "labGesamtklirrfaktor", "Gesamtklirrfaktor (%):"},
        {&labG1Gleichspannung, "labG1Gleichspannung", "Ug1 = [V]:"},
        {&labG1Wechselspannung, "labG1Wechselspannung", "Ug1 ~ [V]:"},
        {&labKathodenwiderstand, "labKathodenwiderstand", "Rkathode [Ohm]:"},
        {&labIaRuhe, "labIaRuhe", "Ia ruhe [mA]:"},
        {&labIg2Ruhe, "labIg2Ruhe", "Ig2 ruhe [mA]:"},
        {&labIkRuhe, "labIkRuhe", "Ik ruhe [mA]:"},
        {&labUbetrieb, "labUbetrieb", "Uversorgung [V]:"},
        {&labUa, "labUa", "Ua ruhe [V]:"},
        {&labVerstaerkung, "labVerstaerkung", "Verstärkung [µ]:"},
        {&labDynamischeSteilheit, "labDynamischeSteilheit", "dynamische Steilheit [mA/V]:"},
        {&labWechselstromleistung, "labWechselstromleistung", "Wechselstromleistung [W]:"},
        {&labAnodenverlustleistung, "labAnodenverlustleistung", "Anodenverlustleistung [W]:"},
    };
    for (const auto &e : ergebnisse) {
        // The caption is named after its value's label, so the language files reach it.
        g->addWidget(label((QByteArray(e.name) + "Titel").constData(), QString::fromUtf8(e.text)), z, 0, 1, 2);
        *e.ziel = label(e.name, QStringLiteral("0"));
        g->addWidget(*e.ziel, z++, 2);
    }
    crtKlirrfaktor = new QChart;
    crtKlirrfaktor->setTitle(QStringLiteral("Klirrfaktor nach Oberwellen"));
    crtKlirrfaktor->legend()->hide();
    SeriesKlirrfaktor = new QBarSeries;
    SeriesKlirrfaktor->setObjectName(QStringLiteral("SeriesKlirrfaktor"));
    crtKlirrfaktor->addSeries(SeriesKlirrfaktor);
    auto *kategorien = new QBarCategoryAxis;
    // The order must stay that of the values put into the bar set by btnKlirrfaktorRechnenClick,
    // because bars and categories are matched by position.
    kategorien->append({QStringLiteral("K2"), QStringLiteral("K3"), QStringLiteral("K4")});
    crtKlirrfaktor->addAxis(kategorien, Qt::AlignBottom);
    auto *prozent = new QValueAxis;
    prozent->setRange(0.0, 1.0);
    crtKlirrfaktor->addAxis(prozent, Qt::AlignLeft);
    // Steps of 1 % at least, wider where the chart's height has no room for them.
    ChartAchsen::rundTeilen(crtKlirrfaktor, prozent, 1.0);
    // Qt attaches an axis only if the series and the axis already belong to the same chart, so
    // these calls come after addSeries and addAxis.
    SeriesKlirrfaktor->attachAxis(kategorien);
    SeriesKlirrfaktor->attachAxis(prozent);
    auto *ansicht = new QChartView(crtKlirrfaktor, gruppe);
    ansicht->setObjectName(QStringLiteral("crtKlirrfaktor"));
    ansicht->setMinimumHeight(160);
    g->addWidget(ansicht, z++, 0, 1, 3);
    l->addStretch();
}

void TfrmKennlinienAuswerten::updSystemNrKlirrClick()
{
    // The two Klirr methods read the numbers from the labels and not from the spin boxes, so a
    // label that did not follow would make them work on the wrong system or curve.
    labSystemNrKlirr->setText(QString::number(updSystemNrKlirr->value()));
    QCoreApplication::processEvents();
}

void TfrmKennlinienAuswerten::UpDownKennlinieNrKlirrClick()
{
    labKennlinieNr->setText(QString::number(UpDownKennlinieNrKlirr->value()));
    QCoreApplication::processEvents();
}

// Puts the chosen working curve into an emptied chart: the screen current if the tube has a G2,
// then the anode current. If one of them cannot be added the method stops there, and the heading
// and the remarks keep their old text.
void TfrmKennlinienAuswerten::btnInKennlinieKlirrClick()
{
    const int system = labSystemNrKlirr->text().toInt();
    const int kurve = labKennlinieNr->text().toInt();
    // The system is set before the check, so that roehrenDatenPruefen already runs with the chosen
    // one.
    roehre().aktuellesSystem = system;
    if (PruefUmgebung *u = hauptUmgebung())
        u->roehrenDatenPruefen();
    btnLoeschenClick();
    if (auto *p = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
        p->FormActivate();
    const QString art = QStringLiteral("G1-Kennlinie");
    // The number 2 goes with Ig2 and 1 with Ia, in line with the calculation, which takes the
    // screen current from series 2.
    if (roehre().hatG2 && !ueberPickerHinzufuegen(art, system, kurve, QStringLiteral("G2-Strom"), 2, QStringLiteral("Ig2")))
        return;
    if (!ueberPickerHinzufuegen(art, system, kurve, QStringLiteral("Anodenstrom"), 1, QStringLiteral("Ia")))
        return;
    edtUeberschrift->setText(UeberschriftAusRoehre());
    memBemerkungAuswertung->setPlainText(Meldungstext(641));
    modell.kurvenAchsenArtBerechnen();
}

// Works through its conditions one by one, each with its own way out: the kind of chart, the load
// Ra, the fit and the selected band. Only then are the five ordinates read from the fitted curve
// and handed to klirrfaktorRechnen.
void TfrmKennlinienAuswerten::btnKlirrfaktorRechnenClick()
{
    // Worked out afresh, as the chart may have changed since the curve was loaded.
    modell.kurvenAchsenArtBerechnen();
    if (modell.kurvenAchsenArt != -1) {
        Prompt::zeigen(Meldungstext(638));
        return;
    }
    double ra = 0.0;
    if (!zahlUngleichNull(edtRA2->text(), QStringLiteral("Ra [Ohm]:"), 650, ra))
        return;
    const int system = labSystemNrKlirr->text().toInt();
    roehre().aktuellesSystem = system;
    if (PruefUmgebung *u = hauptUmgebung())
        u->roehrenDatenPruefen();
    FunktionBildenExecute();
    if (!polynomfit.gueltig)
        return; // the fit's message said why
    // The chart's picture reaches Image1 by way of the clipboard, so whatever the user had there
    // is replaced.
    btnZwischenablageClick();
    Image1->setPixmap(QApplication::clipboard()->pixmap());
    if (modell.bandStart == modell.bandEnde) {
        Prompt::zeigen(Meldungstext(649));
        return;
    }

    // Every result is computed before any label changes.
    const Auswerterechnung::KlirrBereich b = Auswerterechnung::klirrBereich(modell.bandStart, modell.bandEnde);
    const QRectF plot = plotFlaeche();
    Auswerterechnung::KlirrEingabe e;
    // The band limits are pixels counted from the left edge of the plot, so that edge is added
    // before the conversion. Only the x value is used, and any height in the plot would do.
    e.us = wertBeiPixel(plot.left() + b.start, plot.top()).x();
    e.ue = wertBeiPixel(plot.left() + b.ende, plot.top()).x();
    // Four equal steps give five ordinates: from -8 to 0 the step is 2 and the points are -8, -6,
    // -4, -2 and 0. The working point is the middle one, us + 2 * d = -4.
    const double d = (e.ue - e.us) * 0.25;
    // The polynomial expects its x with kVerschiebung added. The interpolation of the G2 current
    // below works on the points themselves and takes the plain x.
    for (int k = 0; k < 5; ++k)
        e.i[k] = PolynomWert(e.us + k * d + Auswerterechnung::Polynomfit::kVerschiebung);
    // The G2 current at the working point, from series 2's own points.
    if (roehre().hatG2)
        e.ig2 = Auswerterechnung::interpoliert(modell.serien[1].punkte, e.us + 2 * d).value_or(0.0);
    e.ra = ra;
    const int kurve = labKennlinieNr->text().toInt();
    // The column depends on the curve number: curve 1 reads column 38, curve 2 column 42 and curve
    // 3 column 46, in the row or column set of the chosen system.
    if (hauptUmgebung())
        e.ub = TextNachDouble(messmodell().roehrenDaten().cell(system, 34 + 4 * kurve));
    e.uebertrager = chkUebertrager->isChecked();
    const std::optional<Auswerterechnung::KlirrErgebnis> r = Auswerterechnung::klirrfaktorRechnen(e);
    // Without a result the labels and bars keep the values of the calculation before.
    if (!r) {
        Prompt::zeigen(kNichtMoeglich);
        return;
    }
    const std::pair<QLabel *, double> anzeigen[] = {
        {labG1Gleichspannung, r->ug1Gleich},    {labG1Wechselspannung, r->ug1Wechsel},
        {labKathodenwiderstand, r->rk},         {labIaRuhe, r->iaRuhe},
        {labIg2Ruhe, r->ig2Ruhe},               {labIkRuhe, r->ikRuhe},
        {labUbetrieb, r->ubetrieb},             {labUa, r->ua},
        {labVerstaerkung, r->verstaerkung},     {labDynamischeSteilheit, r->dynamischeSteilheit},
        {labWechselstromleistung, r->wechselstromleistung}, {labAnodenverlustleistung, r->anodenverlustleistung},
        {labGesamtklirrfaktor, r->gesamt},
    };
    for (const auto &[label, wert] : anzeigen)
        label->setText(ZahlAllgemein(wert));
    // The old bar set goes first, otherwise each calculation would add another group of bars
    // beside the earlier ones.
    SeriesKlirrfaktor->clear();
    auto *balken = new QBarSet(QStringLiteral("Klirrfaktor"));
    *balken << r->k2 << r->k3 << r->k4;
    SeriesKlirrfaktor->append(balken);
    // The axis ends at the next whole percent above the largest harmonic, but never below 1: for
    // 3.2, 0.7 and 0.1 it ends at 4, and if all three are under 1 it ends at 1.
    if (auto *prozent = qobject_cast<QValueAxis *>(crtKlirrfaktor->axes(Qt::Vertical).value(0)))
        prozent->setRange(0.0, std::max({1.0, std::ceil(r->k2), std::ceil(r->k3), std::ceil(r->k4)}));
}
