/*
 * Builds a window with two sliders and passes their positions to a run object that does the
 * switching. The constructor creates the run and hands it to the base class. Each slider change
 * goes straight into the run, and the start button sends both positions again before it starts, so
 * a run begins with what the sliders show. The set values are read back from the run, not from the
 * sliders.
 */
#include "tester/special/TfrmLeistungstester.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "platform/programmtakt.h"
#include "tester/special/leistungstesterlauf.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

TfrmLeistungstester::TfrmLeistungstester(QWidget *parent)
    : LeistungstesterFenster(false, "Leistungstester", new Leistungstester1Lauf, parent)
{
    // A second pointer to the run's own timer, not a timer of the window.
    Timer4 = lauf()->Timer4;
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmLeistungstester::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - Leistungsprüfer 1"));
    auto *gruppe = Benannt(new QGroupBox(QStringLiteral("Elektrodenspannung:"), this), "grpElektrodenspannung");
    auto *gl = new QGridLayout(gruppe);
    potA = Benannt(new QSlider(Qt::Horizontal, gruppe), "potA");
    // One slider step is one volt here and on potG1, since the handlers pass the position on
    // unscaled: position 40 sets 40 V.
    potA->setRange(0, 80);
    potA->setValue(40);
    potG1 = Benannt(new QSlider(Qt::Horizontal, gruppe), "potG1");
    potG1->setRange(0, 10);
    potG1->setValue(5);
    gl->addWidget(BenanntesLabel(gruppe, "labSonstige", "sonstige"), 0, 0);
    gl->addWidget(BenanntesLabel(gruppe, "labA0", "0 V"), 0, 1);
    gl->addWidget(potA, 0, 2);
    gl->addWidget(BenanntesLabel(gruppe, "labA80", "80 V"), 0, 3);
    gl->addWidget(BenanntesLabel(gruppe, "labG1", "G1"), 1, 0);
    gl->addWidget(BenanntesLabel(gruppe, "labG10", "0 V"), 1, 1);
    gl->addWidget(potG1, 1, 2);
    gl->addWidget(BenanntesLabel(gruppe, "labG110", "10V"), 1, 3);
    mitte->addWidget(gruppe);
    auto *warnung = BenanntesLabel(this, "labWarnung",
                                   "Achtung: Test nur kurz durchführen, da Gitter 1 stark überlastet werden kann! "
                                   "(Elektrodenspannungen feinfühlig regeln!)");
    warnung->setWordWrap(true);
    warnung->setStyleSheet(QStringLiteral("color: red;"));
    mitte->addWidget(warnung);
    memAnleitung = Benannt(new QPlainTextEdit(this), "memAnleitung");
    memAnleitung->setReadOnly(true);
    memAnleitung->setPlainText(QStringLiteral(
        "Leistungsprüfer:\n"
        "Kathode an Masse, Anode und alle Gitter an die Elektrodenspannung: das Ein- und Ausschalten einzelner "
        "Elektroden zeigt ihre Steuerwirkung oder eine Unterbrechung.\n"
        "Wird bei einer indirekt geheizten Röhre die Kathode von Masse getrennt, muss der Strom verschwinden; "
        "fließt er weiter, hat die Röhre einen Heizfaden-Kathodenschluss.\n"
        "Bei einer Röhre ohne Daten findet man die Kathode, indem man eine Elektrode nach der anderen an Masse legt: "
        "nur dann fließt Strom.\n"
        "Die Elektrode, die der Kathode am nächsten liegt (normalerweise G1), ändert den Strom am stärksten."));
    mitte->addWidget(memAnleitung);
    // Connected after setValue, so the starting positions 40 and 5 do not reach the run while the
    // window is being built.
    connect(potA, &QSlider::valueChanged, this, &TfrmLeistungstester::potAChange);
    connect(potG1, &QSlider::valueChanged, this, &TfrmLeistungstester::potG1Change);
}

void TfrmLeistungstester::aktivieren()
{
    instrumenteBeschriften({{2, 320, 0}, {3, 321, 0}, {4, 322, 1}, {5, 323, 1}, {6, 324, 2}, {7, 325, 2}});
}

Leistungstester1Lauf *TfrmLeistungstester::lauf() const
{
    // The unchecked cast holds because the constructor hands exactly this run type to the base
    // class; change both together.
    return static_cast<Leistungstester1Lauf *>(m_lauf);
}

double TfrmLeistungstester::sonstige() const
{
    return lauf()->sonstige();
}

double TfrmLeistungstester::g1() const
{
    return lauf()->g1();
}

void TfrmLeistungstester::potAChange()
{
    lauf()->sonstigeSetzen(potA->value());
}

void TfrmLeistungstester::potG1Change()
{
    lauf()->g1Setzen(potG1->value());
}

void TfrmLeistungstester::btnStartClick()
{
    // A slider that has not been moved has sent nothing yet, so both values are set here;
    // otherwise the run would start without the positions on show.
    potAChange();
    potG1Change();
    lauf()->starten();
}

void TfrmLeistungstester::Timer4Timer()
{
    lauf()->versorgungsTakt();
}
