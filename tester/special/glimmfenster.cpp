/*
 * Builds the common part of a measuring dialog and shows what its run reports. The constructor
 * hands grundBauen to FensterAufbauen; the layouts and controls made there are what kopf,
 * konvention, vorgabeEdit and vorwiderstandZeilen work on, so they must come later. laufVerbinden
 * then stores the run and routes its signals to the status line, buttons, table colours and curve.
 * Stopping, clearing the table and wache need that stored run, while laeuft and done also accept
 * none. The G3 meter and the chart belong to the main window and are reached through
 * HauptUmgebung, which may yield null.
 */
#include "tester/special/glimmfenster.h"
#include "tester/special/glimmlauf.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/zeigerinstrument.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/verbindung.h"
#include "tester/special/glimmpruefung.h"
#include "tester/special/fensterteile.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The result table shows its numbers with two decimals.
class ZweiStellen : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the displayed text is rounded; the cell keeps its value. Blank cells stay blank, so
    // unfilled rows show no number.
    QString displayText(const QVariant &wert, const QLocale &) const override
    {
        const QString t = wert.toString();
        if (t.trimmed().isEmpty())
            return t;
        return FestkommaText(TextNachDouble(t), 15, 2);
    }
};

// The main window's G3 meter.
const QString kG3Messgeraet = QStringLiteral("vrmGitterspannungG3");

void einheitG3(const QString &text)
{
    if (PruefUmgebung *u = HauptUmgebung())
        u->g3EinheitZeigen(text);
}

} // namespace

GlimmFenster::GlimmFenster(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { grundBauen(); });
}

void GlimmFenster::grundBauen()
{
    haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    auto *grpVorgaben = new QGroupBox(QStringLiteral("Vorgaben:"), this);
    grpVorgaben->setObjectName(QStringLiteral("grpVorgaben"));
    vorgaben = new QGridLayout(grpVorgaben);
    auto *grpErgebnisse = new QGroupBox(QStringLiteral("Ergebnisse:"), this);
    grpErgebnisse->setObjectName(QStringLiteral("grpErgebnisse"));
    ergebnisse = new QVBoxLayout(grpErgebnisse);
    oben->addWidget(grpVorgaben);
    oben->addWidget(grpErgebnisse, 1);
    haupt->addLayout(oben, 1);

    cboVorwiderstand = new QComboBox(this);
    cboVorwiderstand->setObjectName(QStringLiteral("cboVorwiderstand"));
    cboVorwiderstand->setEditable(true);
    for (double w : Glimm::kWiderstaende)
        cboVorwiderstand->addItem(QString::number(w, 'f', 0));
    // Set after the loop, because the first item added becomes the current one and puts its own
    // text into the edit. The box must already be editable for this call to have an effect.
    cboVorwiderstand->setEditText(QStringLiteral("0"));
    edtMaxAnzahlMessungen = new QLineEdit(this);
    edtMaxAnzahlMessungen->setObjectName(QStringLiteral("edtMaxAnzahlMessungen"));

    // One row more than kMaxPunkte, since row 0 holds the headings and the measured points start
    // at row 1.
    grdMesswerte = new GridWidget(this, 3, Glimm::kMaxPunkte + 1, 0, 1);
    grdMesswerte->setObjectName(QStringLiteral("grdMesswerte"));
    // A view does not take ownership of its delegate, so the grid is also given as its parent and
    // deletes it.
    grdMesswerte->setItemDelegate(new ZweiStellen(grdMesswerte));
    grdMesswerte->setCell(Glimm::kSpalteUBetrieb, 0, QStringLiteral("UBetrieb [V]"));
    grdMesswerte->setCell(Glimm::kSpalteUstab, 0, QStringLiteral("Ustab [V]"));
    grdMesswerte->setCell(Glimm::kSpalteIstab, 0, QStringLiteral("Istab (mA)"));
    grdMesswerte->setMinimumHeight(200);

    auto *knoepfe = new QHBoxLayout;
    btnMessen = KnopfInReihe(this, knoepfe, "btnMessen", QStringLiteral("Messung &starten"));
    btnAbbrechen = KnopfInReihe(this, knoepfe, "btnAbbrechen", QStringLiteral("&abbrechen"));
    btnZwischenablage = KnopfInReihe(this, knoepfe, "btnZwischenablage", QStringLiteral("Tabelle -> Zwischenablage"));
    // Nothing runs yet; from here on laeuftGeaendert switches this button and btnMessen in
    // opposite directions.
    btnAbbrechen->setEnabled(false);
    haupt->addLayout(knoepfe);
    labStatusBar = new QLabel(this);
    labStatusBar->setObjectName(QStringLiteral("labStatusBar"));
    labStatusBar->setFrameShape(QFrame::StyledPanel);
    haupt->addWidget(labStatusBar);

    connect(btnAbbrechen, &QPushButton::clicked, this, &GlimmFenster::btnAbbrechenClick);
    connect(btnZwischenablage, &QPushButton::clicked, this, &GlimmFenster::btnZwischenablageClick);
}

void GlimmFenster::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Set before FormActivate, so that a done() during the activation still runs FormClose.
    offen = true;
    FormActivate();
}

void GlimmFenster::done(int ergebnis)
{
    // The run is told to end before FormClose starts. Without a connected run there is nothing to
    // end.
    if (m_lauf)
        m_lauf->wache().beenden(Laufwache::Grund::Fenster);
    if (offen) {
        // Cleared before the call, so a done() from within FormClose does not run it again. A
        // dialog that was not shown since its last close skips FormClose altogether.
        offen = false;
        FormClose();
    }
    QDialog::done(ergebnis);
}

void GlimmFenster::kopf(const QString &titel, const QString &hinweis, int hoehe)
{
    auto *label = new QLabel(titel, this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    // Positions 0 and 1 put heading and memo above the groups, although grundBauen has already
    // filled the layout.
    haupt->insertWidget(0, label);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setPlainText(hinweis);
    memo->setMaximumHeight(hoehe);
    haupt->insertWidget(1, memo);
}

void GlimmFenster::konvention(const QString &traceName)
{
    FensterKonvention(this, traceName, Beschriftung::MitTrenner);
    // The table's fonts are touched only while scaling is active; the 10 added to the numerator
    // raises the ratio above the plain one.
    if (SkalierungAktiv())
        GridSchriftenSkalieren(grdMesswerte, SkalierungZaehler() + 10, SkalierungNenner());
}

// name must begin with a three-letter prefix, which mid(3) cuts off: edtWattVorwiderstand gets the
// label labWattVorwiderstand and, if einheit is not empty, labWattVorwiderstandEinheit.
QLineEdit *GlimmFenster::vorgabeEdit(const char *name, const QString &label, const QString &einheit, int z,
                                     const QString &start, bool nurLesen)
{
    auto *e = new QLineEdit(start, this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(nurLesen);
    // The captions are named after their edit, so the language files reach them.
    const QString labelName = QStringLiteral("lab") + QString::fromLatin1(name).mid(3);
    auto *l = new QLabel(label, this);
    l->setObjectName(labelName);
    vorgaben->addWidget(l, z, 0);
    vorgaben->addWidget(e, z, 1);
    if (!einheit.isEmpty()) {
        auto *u = new QLabel(einheit, this);
        u->setObjectName(labelName + QStringLiteral("Einheit"));
        vorgaben->addWidget(u, z, 2);
    }
    return e;
}

// Takes the five grid rows z to z + 4, so further rows must start at z + 5. The choice and the
// count edit already exist from grundBauen and are only placed here; the two read-only edits are
// created here.
void GlimmFenster::vorwiderstandZeilen(int z, const QString &maxAnzahl)
{
    vorgaben->addWidget(BenanntesLabel(this, "labVorwiderstand", "Vorwiderstand "), z, 0);
    vorgaben->addWidget(cboVorwiderstand, z, 1);
    vorgaben->addWidget(BenanntesLabel(this, "labVorwiderstandEinheit", "[Ohm]"), z, 2);
    edterrechneterVorwiderstand = vorgabeEdit("edterrechneterVorwiderstand", QStringLiteral("errechneter Vorwiderstand:"),
                                              QStringLiteral("[Ohm]"), z + 1, QStringLiteral("0"), true);
    edtWattVorwiderstand = vorgabeEdit("edtWattVorwiderstand", QStringLiteral("Leistung Vorwiderstand:"), QStringLiteral("[W]"),
                                       z + 2, QStringLiteral("0"), true);
    vorgaben->addWidget(BenanntesLabel(this, "labMaxAnzahlMessungen", "max.AnzahlMessungen:"), z + 3, 0);
    vorgaben->addWidget(edtMaxAnzahlMessungen, z + 3, 1);
    edtMaxAnzahlMessungen->setText(maxAnzahl);
    auto *warnung = BenanntesLabel(this, "labWiderstandAnschliessen", "Widerstand vor Messung  anschließen!");
    warnung->setStyleSheet(QStringLiteral("color: red"));
    vorgaben->addWidget(warnung, z + 4, 0, 1, 3);
}

double GlimmFenster::vorwiderstandText() const
{
    // For an editable box currentText is the text in the edit, so a typed value outside the list
    // counts too.
    return TextNachDouble(cboVorwiderstand->currentText());
}

void GlimmFenster::btnAbbrechenClick()
{
    // Only passes the wish on; the buttons follow the run's laeuftGeaendert, not this click.
    m_lauf->stoppen();
}

void GlimmFenster::btnZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdMesswerte));
}

void GlimmFenster::tabelleLeeren()
{
    m_lauf->tabelleLeeren();
}

const Laufwache &GlimmFenster::wache() const
{
    return m_lauf->wache();
}

bool GlimmFenster::laeuft() const
{
    // Answers false as long as no run is connected, so it may be asked at any time.
    return m_lauf && m_lauf->laeuft();
}

// To be called once per run: every call adds a full set of connections and removes none, so a
// second call with the same run would handle each signal twice. The buttons, table and status line
// must exist by then.
void GlimmFenster::laufVerbinden(GlimmLauf *lauf)
{
    m_lauf = lauf;
    connect(lauf, &GlimmLauf::status, labStatusBar, &QLabel::setText);
    connect(lauf, &GlimmLauf::laeuftGeaendert, this, [this](bool laeuft) {
        btnMessen->setEnabled(!laeuft);
        btnAbbrechen->setEnabled(laeuft);
    });
    connect(lauf, &GlimmLauf::farbenLoeschen, this, [this] {
        for (int z = 1; z < grdMesswerte->rowCount(); ++z)
            for (int c = 0; c < 3; ++c)
                grdMesswerte->setCellColor(c, z, QColor());
    });
    // zeile is used directly as the grid row, with no offset added for the heading row.
    connect(lauf, &GlimmLauf::besterPunkt, this,
            [this](int zeile) { grdMesswerte->setCellColor(Glimm::kSpalteIstab, zeile, Qt::green); });
    connect(lauf, &GlimmLauf::kurveZeichnen, this, &GlimmFenster::kurveZeichnen);
}

void GlimmFenster::g3MessgeraetStab(const QString &titel)
{
    // Below card version 6 the meter keeps its title, colour, range and unit.
    if (geraet().karteVersionG3 < 6.0)
        return;
    if (PruefUmgebung *u = HauptUmgebung()) {
        u->instrumentTitelSetzen(kG3Messgeraet, titel);
        u->instrumentFarbeSetzen(kG3Messgeraet, FarbwertNachFarbe(14220542));
        u->instrumentMaximumSetzen(kG3Messgeraet, 600.0);
    }
    // einheitG3 looks up the main window itself, so it can stand outside the block.
    einheitG3(QStringLiteral("V"));
}

// Does not ask for the card version, so title, colour and unit are written even where
// g3MessgeraetStab returned early. The maximum is not set here but left to instrumenteBereiche.
void GlimmFenster::g3MessgeraetZurueck()
{
    if (PruefUmgebung *u = HauptUmgebung()) {
        u->instrumentTitelSetzen(kG3Messgeraet, Meldungstext(51));
        u->instrumentFarbeSetzen(kG3Messgeraet, QColor(128, 128, 128));
        u->instrumenteBereiche();
    }
    einheitG3(QStringLiteral("-V"));
}

void GlimmFenster::kurveZeichnen(double uMax, bool ganzzahlig)
{
    PruefUmgebung *u = HauptUmgebung();
    // Without a main window or chart the function leaves before it changes the axis or the curve
    // selection.
    QChart *chart = u ? u->kennlinienChart(3) : nullptr;
    if (!chart)
        return;
    ChartTitelZeileSetzen(chart, 1, QStringLiteral("UA-Kennlinie"));
    if (QValueAxis *x = ChartAchseX(chart)) {
        x->setTitleText(QStringLiteral("UA"));
        x->setMin(0.0);
        x->setMax(600.0);
        // This last maximum is the one that stays: uMax = 200 ends the axis at 220.
        x->setMax(uMax * 1.1);
    }
    Kurvensatz &ks = kurvensatz();
    // The selection lives in the shared curve set and tube data. It remains after the drawing, and
    // also when no series is found below.
    ks.art = Kurven::kA;
    ks.kurve = 1;
    roehre().aktuellesSystem = 1;
    KurvenSerie *serie = ks.serienIa[1][Kurven::kA][1];
    if (!serie)
        return;
    // Goes through all kPunkte slots and only adds points; whatever the series already holds stays
    // in it.
    for (int j = 0; j < Kurven::kPunkte; ++j) {
        double ia = ks.iaWert(Kurven::kA, 1, 1, j);
        // Cut before the test below, so 12.7 is drawn as 12, while 0.8 becomes 0 and is left out.
        if (ganzzahlig)
            ia = std::trunc(ia);
        if (ia > 0.0)
            serie->punktHinzufuegen(ks.uWert(Kurven::kA, 1, 1, j), ia, Kurven::kFarbeRot);
    }
}
