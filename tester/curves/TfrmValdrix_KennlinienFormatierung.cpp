/*
 * Edits style, width and colour of the one series that modell.formatZiel points to. Each handler
 * fetches that series anew, writes the value straight into the model and has the chart redrawn
 * through geaendert, so OK has nothing left to apply. FormActivate loads the controls at each show
 * and records the undo values on the way. Selections made by code go through waehlen, which calls
 * the same handlers a click on a radio button reaches, so both ways change the model alike.
 */
#include "tester/curves/TfrmValdrix_KennlinienFormatierung.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kennlinienchart.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Builds a radio group with its first entry selected. The click handlers are connected only later
// in fensterBauen, so this first selection does not reach a series.
QGroupBox *gruppe(QWidget *eltern, const char *name, const QString &titel, const QStringList &eintraege)
{
    QGroupBox *g = TfrmKennlinienAuswerten::radioGruppe(eltern, name, titel, eintraege);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(g, 0);
    return g;
}
} // namespace

TfrmValdrix_KennlinienFormatierung::TfrmValdrix_KennlinienFormatierung(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_KennlinienFormatierung::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_KennlinienFormatierung"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    auto *l = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    rbnLinienstil = gruppe(this, "rbnLinienstil", QStringLiteral("Linienstil: *)"),
                           {QStringLiteral("_____"), QStringLiteral("--  --  --"), QStringLiteral(". . . . . ")});
    rbnLinienbreite = gruppe(this, "rbnLinienbreite", QStringLiteral("Linienbreite: "),
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    oben->addWidget(rbnLinienstil);
    oben->addWidget(rbnLinienbreite);
    l->addLayout(oben);
    Label1 = new QLabel(QStringLiteral("*) nur bei Linienbreite 1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    l->addWidget(Label1);
    auto *knoepfe = new QHBoxLayout;
    auto knopf = [this, knoepfe](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
        return b;
    };
    btnFarbe = knopf("btnFarbe", QStringLiteral("Farbe"));
    btnRueckgaengig = knopf("btnRueckgaengig", QStringLiteral("rückgängig"));
    btnOk = knopf("btnOk", QStringLiteral("ok"));
    l->addLayout(knoepfe);
    for (QGroupBox *g : {rbnLinienstil, rbnLinienbreite}) {
        const bool stil = g == rbnLinienstil;
        // All buttons of a group share one handler. It need not know which button was clicked,
        // because it reads the selected index from the group.
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            connect(r, &QRadioButton::clicked, this, [this, stil] { stil ? rbnLinienstilClick() : rbnLinienbreiteClick(); });
    }
    connect(btnFarbe, &QPushButton::clicked, this, &TfrmValdrix_KennlinienFormatierung::btnFarbeClick);
    connect(btnRueckgaengig, &QPushButton::clicked, this, &TfrmValdrix_KennlinienFormatierung::btnRueckgaengigClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmValdrix_KennlinienFormatierung::btnOkClick);
    // Comes last because adjustSize needs the finished layout to work out the window size.
    FormCreate();
}

void TfrmValdrix_KennlinienFormatierung::FormCreate()
{
    adjustSize();
    FensterKonvention(this, QStringLiteral("Valdrix_KennlinienFormatierung"), Beschriftung::Unveraendert);
}

// formatZiel counts from 0 and serie() from 1, so target 0 is series 1 and target 24 is series 25.
// The result is nullptr without an evaluation window or outside that range, and callers have to
// test it.
AuswerteSerie *TfrmValdrix_KennlinienFormatierung::serie() const
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    return a ? a->modell.serie(a->modell.formatZiel + 1) : nullptr;
}

void TfrmValdrix_KennlinienFormatierung::geaendert() const
{
    if (TfrmKennlinienAuswerten *a = Auswertefenster())
        a->chartAktualisieren(a->modell.formatZiel + 1);
}

void TfrmValdrix_KennlinienFormatierung::knopfFarbe(int farbwert)
{
    // The style sheet gets the colour in the #rrggbb form of name(), while the property keeps the
    // stored number unchanged.
    btnFarbe->setStyleSheet(QStringLiteral("background-color: %1").arg(FarbwertNachFarbe(farbwert).name()));
    btnFarbe->setProperty("farbe", farbwert);
}

void TfrmValdrix_KennlinienFormatierung::waehlen(QGroupBox *g, int index)
{
    // An unchanged index ends here, which spares the model a write and the chart a redraw.
    if (TfrmKennlinienAuswerten::gruppenIndex(g) == index)
        return;
    // The index must be set before the handler runs, since the handler reads its value back from
    // the group.
    TfrmKennlinienAuswerten::gruppenIndexSetzen(g, index);
    g == rbnLinienstil ? rbnLinienstilClick() : rbnLinienbreiteClick();
}

void TfrmValdrix_KennlinienFormatierung::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmValdrix_KennlinienFormatierung::FormActivate()
{
    const AuswerteSerie *s = serie();
    if (!s)
        return;
    knopfFarbe(s->farbe);
    // undoFarbe holds a colour value, whereas undoBreite and undoStil hold group indexes, ready to
    // be passed to waehlen.
    undoFarbe = s->farbe;
    const int breite = s->breite;
    const int stil = s->stil == Auswertung::Durchgezogen ? 0 : s->stil == Auswertung::Gestrichelt ? 1 : 2;
    // Widths count from 1 and entries from 0: width 2 selects index 1. A width above 3 selects the
    // last entry.
    waehlen(rbnLinienbreite, std::clamp(breite - 1, 0, 2));
    undoBreite = TfrmKennlinienAuswerten::gruppenIndex(rbnLinienbreite);
    waehlen(rbnLinienstil, stil);
    undoStil = TfrmKennlinienAuswerten::gruppenIndex(rbnLinienstil);
}

void TfrmValdrix_KennlinienFormatierung::rbnLinienstilClick()
{
    AuswerteSerie *s = serie();
    if (!s)
        return;
    const unsigned char stile[3] = {Auswertung::Durchgezogen, Auswertung::Gestrichelt, Auswertung::Gepunktet};
    // The clamp keeps the table access within its three entries whatever index the group reports;
    // index 1 gives Gestrichelt.
    s->stil = stile[std::clamp(TfrmKennlinienAuswerten::gruppenIndex(rbnLinienstil), 0, 2)];
    geaendert();
}

void TfrmValdrix_KennlinienFormatierung::rbnLinienbreiteClick()
{
    AuswerteSerie *s = serie();
    if (!s)
        return;
    // Turns the index back into a pen width: index 0 is width 1, index 2 is width 3.
    s->breite = std::clamp(TfrmKennlinienAuswerten::gruppenIndex(rbnLinienbreite), 0, 2) + 1;
    geaendert();
}

void TfrmValdrix_KennlinienFormatierung::btnFarbeClick()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    AuswerteSerie *s = serie();
    if (!a || !s)
        return;
    // A cancelled colour dialog changes nothing.
    int farbwert = 0;
    if (!a->farbeWaehlen(farbwert))
        return;
    // The undo colour is left alone here, so after several choices "rückgängig" still goes back to
    // the colour found at activation.
    knopfFarbe(farbwert);
    s->farbe = farbwert;
    geaendert();
}

void TfrmValdrix_KennlinienFormatierung::btnRueckgaengigClick()
{
    AuswerteSerie *s = serie();
    if (!s)
        return;
    knopfFarbe(undoFarbe);
    s->farbe = undoFarbe;
    // The colour has no group handler, so its redraw is requested here. The two selections below
    // redraw by themselves, and only where the index really changes: going from index 2 back to 0
    // sets width 1 again.
    geaendert();
    waehlen(rbnLinienbreite, undoBreite);
    waehlen(rbnLinienstil, undoStil);
    // Lets the pending repaints happen before the handler returns. Any other waiting event is
    // handled as well, user input included, so no code after this should rely on s still being the
    // current target.
    QCoreApplication::processEvents();
}

void TfrmValdrix_KennlinienFormatierung::btnOkClick()
{
    accept();
}
