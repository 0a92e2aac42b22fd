// Constructed curves of the evaluation window: the polynomial fit of the picker's value
// table, the slope curve, the dissipation hyperbola, the load line and the comparison of
// two systems.
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienAuswertenPopUp.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kurvenauswahl.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Finds the picker window by its register name. The cast gives null when no such window is
// registered or another type sits under that name, so callers have to test the result before using
// it.
TfrmKennlinienauswahl *picker()
{
    return qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
}

// Reads one cell of the tube data for a system and row. Without a main environment the result is
// an empty string, which the callers pass on to a label or to TextNachDouble. The environment is
// tested only for its presence; the data come from messmodell().
QString tabellenZelle(int system, int zeile)
{
    PruefUmgebung *u = hauptUmgebung();
    return u ? messmodell().roehrenDaten().cell(system, zeile) : QString();
}
} // namespace

// Builds both group boxes and appends them to the page layout. The widgets are created with a
// parent inside the page, so Qt deletes them with it and the members must not be deleted
// separately. labSystemNr and labWatt are more than display: btnVerlustleistungshyperbelClick
// reads its input from them.
void TfrmKennlinienAuswerten::spezielleKurvenAufbauen(QWidget *seite, QVBoxLayout *l)
{
    grpSpezielleKurven = new QGroupBox(QStringLiteral("spezielle Kurven (nur sinnvoll bei Kennlinie Ua/Ia)"), seite);
    grpSpezielleKurven->setObjectName(QStringLiteral("grpSpezielleKurven"));
    auto *g = new QVBoxLayout(grpSpezielleKurven);
    auto *zeile = new QHBoxLayout;
    auto *systemTitel = new QLabel(QStringLiteral("System Nr. "), grpSpezielleKurven);
    systemTitel->setObjectName(QStringLiteral("labSystemNrTitel"));
    zeile->addWidget(systemTitel);
    labSystemNr = new QLabel(QStringLiteral("1"), grpSpezielleKurven);
    labSystemNr->setObjectName(QStringLiteral("labSystemNr"));
    zeile->addWidget(labSystemNr);
    updSystemNr = new QSpinBox(grpSpezielleKurven);
    updSystemNr->setObjectName(QStringLiteral("updSystemNr"));
    // The value goes into tabellenZelle as the system number, so this range limits which systems
    // can be looked up.
    updSystemNr->setRange(1, 3);
    zeile->addWidget(updSystemNr);
    labWatt = new QLabel(QStringLiteral("0"), grpSpezielleKurven);
    labWatt->setObjectName(QStringLiteral("labWatt"));
    zeile->addWidget(labWatt);
    auto *wattEinheit = new QLabel(QStringLiteral("[W]"), grpSpezielleKurven);
    wattEinheit->setObjectName(QStringLiteral("labWattEinheit"));
    zeile->addWidget(wattEinheit);
    btnVerlustleistungshyperbel = new QPushButton(QStringLiteral("Verlustl.Hyperbel (Pvmax)"), grpSpezielleKurven);
    btnVerlustleistungshyperbel->setObjectName(QStringLiteral("btnVerlustleistungshyperbel"));
    zeile->addWidget(btnVerlustleistungshyperbel);
    g->addLayout(zeile);
    auto *gerade = new QHBoxLayout;
    auto edit = [this, gerade](const char *name, const QString &beschriftung) {
        // The caption is named after its edit, so the language files reach it.
        auto *titel = new QLabel(beschriftung, grpSpezielleKurven);
        // Cuts off the first three characters of the edit's name, so edtRa gives labRa. Names
        // passed to this helper need a prefix of exactly three letters.
        titel->setObjectName(QStringLiteral("lab") + QString::fromLatin1(name).mid(3));
        gerade->addWidget(titel);
        auto *e = new QLineEdit(QStringLiteral("0"), grpSpezielleKurven);
        e->setObjectName(QString::fromLatin1(name));
        gerade->addWidget(e);
        return e;
    };
    edtRa = edit("edtRa", QStringLiteral("Ra [Ohm]:"));
    edtUb = edit("edtUb", QStringLiteral("Ub [V]:"));
    btnWiderstandsgerade = new QPushButton(QStringLiteral("Widerstandsgerade (RA)"), grpSpezielleKurven);
    btnWiderstandsgerade->setObjectName(QStringLiteral("btnWiderstandsgerade"));
    gerade->addWidget(btnWiderstandsgerade);
    g->addLayout(gerade);
    l->addWidget(grpSpezielleKurven);

    grpVergleichZweiSysteme =
        new QGroupBox(QStringLiteral("Vergleich zweier Systeme einer Röhre (z.B. Doppeltrioden):"), seite);
    grpVergleichZweiSysteme->setObjectName(QStringLiteral("grpVergleichZweiSysteme"));
    auto *v = new QHBoxLayout(grpVergleichZweiSysteme);
    Button1 = new QPushButton(QStringLiteral("1-2-System UG1/IA"), grpVergleichZweiSysteme);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("1-2-System UA/IA"), grpVergleichZweiSysteme);
    Button2->setObjectName(QStringLiteral("Button2"));
    v->addWidget(Button1);
    v->addWidget(Button2);
    l->addWidget(grpVergleichZweiSysteme);
    // Push buttons in a dialog are auto-default unless told otherwise. Without this, Enter in the
    // Ra or Ub field could press one of them.
    for (QPushButton *b : {btnVerlustleistungshyperbel, btnWiderstandsgerade, Button1, Button2})
        b->setAutoDefault(false);
}

// Carries the spin box value into the two labels that the hyperbola works from; it never looks at
// the spin box itself. Until this has run, labWatt holds its initial 0, which the hyperbola
// answers with message 800.
void TfrmKennlinienAuswerten::updSystemNrClick()
{
    labSystemNr->setText(QString::number(updSystemNr->value()));
    labWatt->setText(tabellenZelle(updSystemNr->value(), 19));
}

// Builds the heading from the two tube names. With ECC83 to load and 12AX7 requested the result is
// "ECC83 (12AX7)"; equal names appear once, and an empty request leaves only the loaded name.
QString TfrmKennlinienAuswerten::UeberschriftAusRoehre()
{
    const RoehrenDaten &r = roehre();
    if (r.nameAngefragt.isEmpty())
        return r.nameZuLaden;
    return r.nameZuLaden != r.nameAngefragt ? r.nameZuLaden + QStringLiteral(" (") + r.nameAngefragt + QLatin1Char(')')
                                            : r.nameAngefragt;
}

// Returns one entry for each of the kPunkte rows, including rows that hold only filler values, so
// the list length says nothing about the number of real points. Without a picker the list is
// empty. Rows start at 1, matching what pickerTabelleFuellen writes.
QList<Auswerterechnung::Wertepunkt> TfrmKennlinienAuswerten::wertetabelle() const
{
    QList<Auswerterechnung::Wertepunkt> t;
    TfrmKennlinienauswahl *p = picker();
    if (!p)
        return t;
    for (int i = 1; i <= Auswertung::kPunkte; ++i)
        t.append({TextNachDouble(p->grdWertetabelle->cell(i, 1)), TextNachDouble(p->grdWertetabelle->cell(i, 2))});
    return t;
}

// Keeps the fit in the member polynomfit for the slope curve. A message is shown here, but whether
// the fit can be used is a separate question that the caller settles through polynomfit.gueltig.
void TfrmKennlinienAuswerten::FunktionBildenExecute()
{
    polynomfit = Auswerterechnung::FunktionBilden(wertetabelle());
    if (!polynomfit.meldung.isEmpty())
        Prompt::zeigen(polynomfit.meldung);
}

// Fits the picker's table anew and draws its slope into series 23, 24 or 25, chosen by the number
// shown in the popup. A missing popup or any other text leads to series 23, and without a popup
// the factor 10 is off. The old slope curve is cleared only after the fit has proved valid, so a
// failed fit leaves it standing.
void TfrmKennlinienAuswerten::btnKennlinieSteilheitClick()
{
    FunktionBildenExecute();
    auto *popup = qobject_cast<TfrmKennlinienAuswertenPopUp *>(FensterVon(QStringLiteral("TfrmKennlinienAuswertenPopUp")));
    const QString nummer = popup ? popup->labSteilheitskennlinie->text() : QStringLiteral("1");
    const bool mal10 = popup && popup->rbnX10->isChecked();
    steigungsZiel = nummer == QLatin1String("2") ? 24 : nummer == QLatin1String("3") ? 25 : 23;
    // Without a fit there is no slope to draw: the message said why.
    if (!polynomfit.gueltig)
        return;
    AuswerteSerie &ziel = *modell.serie(steigungsZiel);
    ziel.punkte.clear();
    steigungsQuelleTitel = Auswerterechnung::steigungsTitel(steigungsQuelleTitel);
    ziel.titel = steigungsQuelleTitel + QLatin1Char('(') + nummer + QLatin1Char(')');
    if (mal10)
        ziel.titel += QStringLiteral(" x 10");
    ziel.inLegende = true;
    for (const QPointF &p : Auswerterechnung::steigungskurve(wertetabelle(), polynomfit, mal10))
        ziel.punktEinfuegen(p.x(), p.y());
    chartAktualisieren(steigungsZiel);
}

// Succeeds only for text that parses and is not zero; negative numbers pass. Each failure shows
// its own message: unreadable text names the field, zero uses the message number given by the
// caller.
bool TfrmKennlinienAuswerten::zahlUngleichNull(const QString &text, const QString &feld, int nullMeldung,
                                               double &wert) const
{
    if (!EingabeNachDouble(text, wert)) {
        Prompt::zeigen(EingabeFehlerMeldung(feld, text));
        return false;
    }
    if (wert == 0.0) {
        Prompt::zeigen(Meldungstext(nullMeldung));
        return false;
    }
    return true;
}

void TfrmKennlinienAuswerten::btnVerlustleistungshyperbelClick()
{
    double watt = 0.0;
    if (!zahlUngleichNull(labWatt->text(), QStringLiteral("[W]"), 800, watt))
        return;
    // Index 20 is series 21 in the numbering from 1 that chartAktualisieren expects.
    AuswerteSerie &s = modell.serien[20];
    s.punkte.clear();
    s.titel = QStringLiteral("Pvmax: ") + labWatt->text() + QStringLiteral(" W");
    s.inLegende = true;
    const int system = labSystemNr->text().toInt();
    // The current limit comes from row 18, or from three times row 27 if that is zero, and is then
    // raised to at least the top of the left axis. With row 18 at 0, row 27 at 10 and an axis up
    // to 50, the fallback gives 30 and the final limit is 50.
    double imax = TextNachDouble(tabellenZelle(system, 18));
    if (imax == 0.0)
        imax = 3.0 * TextNachDouble(tabellenZelle(system, 27));
    imax = std::max(imax, modell.linksMaxWirksam());
    const double min = modell.untenMinWirksam(), max = modell.untenMaxWirksam();
    // A horizontal axis whose ends coincide leaves no width to compute points over. The series is
    // already emptied at this point, so the chart is refreshed first and shows no outdated
    // hyperbola behind the message.
    if ((max - min) * 0.025 == 0.0) {
        chartAktualisieren(21);
        Prompt::zeigen(QStringLiteral("Fehler: (maxV-minV) = 0"));
        return;
    }
    for (const QPointF &p : Auswerterechnung::verlustleistungshyperbel(watt, imax, min, max))
        s.punktEinfuegen(p.x(), p.y());
    chartAktualisieren(21);
}

// Takes whole numbers only. Both fields are parsed before the series is touched, so bad input
// leaves the previous line in place.
void TfrmKennlinienAuswerten::btnWiderstandsgeradeClick()
{
    qint32 ra = 0, ub = 0;
    if (!EingabeNachInt(edtRa->text(), ra)) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Ra [Ohm]:"), edtRa->text(), true));
        return;
    }
    if (!EingabeNachInt(edtUb->text(), ub)) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Ub [V]:"), edtUb->text(), true));
        return;
    }
    // Zero, the initial content of both fields, ends the action without a message.
    if (ra == 0 || ub == 0)
        return;
    AuswerteSerie &s = modell.serien[21];
    s.punkte.clear();
    s.titel = QStringLiteral("RA = ") + edtRa->text() + QStringLiteral(" Ohm");
    s.inLegende = true;
    for (const QPointF &p : Auswerterechnung::widerstandsgerade(ra, ub))
        s.punktEinfuegen(p.x(), p.y());
    chartAktualisieren(22);
}

// Operates the picker as a user would: set the choices, confirm the target, press add. The target
// is confirmed after the other fields are filled, and a refusal there stops before anything is
// added. If a combo box is not editable, setCurrentText selects only an entry with exactly this
// text and otherwise keeps the old selection.
bool TfrmKennlinienAuswerten::ueberPickerHinzufuegen(const QString &art, int system, int kurve, const QString &strom,
                                                     int ziel, const QString &name)
{
    TfrmKennlinienauswahl *p = picker();
    if (!p)
        return false;
    p->cboEinAus->setCurrentText(art);
    p->cboSystem->setCurrentText(QString::number(system));
    p->cboKennlinie->setCurrentText(QString::number(kurve));
    p->cboAnodenG2Strom->setCurrentText(strom);
    p->cboWohin->setCurrentText(QString::number(ziel));
    p->edtBezeichnungKennlinie->setText(name);
    if (!p->cboWohinChange())
        return false;
    // Lets pending events run before the curve is added, and again afterwards before the next
    // curve is prepared. Other handlers may therefore run in the middle of this method.
    QCoreApplication::processEvents();
    const bool ok = p->btnKennlinieHinzufuegenClick();
    QCoreApplication::processEvents();
    return ok;
}

// Clears the window, then puts curve 1 of system 1 into series 1 and curve 1 of system 2 into
// series 2. The second is not attempted if the first fails, and heading and remark are set only
// after both succeed. The parameter bemerkung is a message number, not text.
void TfrmKennlinienAuswerten::zweiSystemeVergleichen(const QString &art, int bemerkung)
{
    btnLoeschenClick();
    if (TfrmKennlinienauswahl *p = picker())
        p->FormActivate();
    const QString strom = QStringLiteral("Anodenstrom");
    if (!ueberPickerHinzufuegen(art, 1, 1, strom, 1, QStringLiteral("System 1"))
        || !ueberPickerHinzufuegen(art, 2, 1, strom, 2, QStringLiteral("System 2")))
        return;
    edtUeberschrift->setText(UeberschriftAusRoehre());
    memBemerkungAuswertung->setPlainText(Meldungstext(bemerkung));
}

void TfrmKennlinienAuswerten::Button1Click()
{
    systemeNachG1Vergleichen();
}

void TfrmKennlinienAuswerten::Button2Click()
{
    systemeNachAnodeVergleichen();
}

void TfrmKennlinienAuswerten::systemeNachG1Vergleichen()
{
    zweiSystemeVergleichen(QStringLiteral("G1-Kennlinie"), 639);
}

void TfrmKennlinienAuswerten::systemeNachAnodeVergleichen()
{
    zweiSystemeVergleichen(QStringLiteral("A-Kennlinie"), 640);
}
