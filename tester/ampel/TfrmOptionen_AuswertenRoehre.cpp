/*
 * Moves the traffic-light thresholds between the shared AmpelSchwellen object and three rows of
 * controls. Each show copies the object into the controls; OK checks the edits, copies them back
 * through form_global and then saves the shared object, so the file receives the converted numbers
 * and not the raw texts. Until OK the controls are the only working copy, which is why the
 * defaults button and cancelling have nothing to undo.
 */
#include "tester/ampel/TfrmOptionen_AuswertenRoehre.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/ampel/ampel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDatei = QStringLiteral("options_evaluate_tube.dat");

// The swatch takes its colour from AmpelFarbe, the same function that defines the judging colours,
// so a change there shows up in this window as well.
QLabel *farbfeld(QWidget *eltern, Ampel a)
{
    auto *l = new QLabel(eltern);
    l->setFixedSize(24, 16);
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray").arg(AmpelFarbe(a).name()));
    return l;
}

QString ganz(double v)
{
    return ZahlAllgemein(v);
}

QString dreiStellen(double v)
{
    return ZahlGruppiert(v, 3);
}

} // namespace

TfrmOptionen_AuswertenRoehre::TfrmOptionen_AuswertenRoehre(QWidget *parent) : QDialog(parent)
{
    // The control pointers are null until the builder has run, so global_form, form_global and the
    // button slots need a window that is already built.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmOptionen_AuswertenRoehre::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmOptionen_AuswertenRoehre"));
    setWindowTitle(QStringLiteral("Optionen - auswerten Röhre"));
    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QLabel(
        QStringLiteral("Einstellung der Umschaltschwellen für die Hinterlegung der statischen Messergebnisse mit Ampelfarben"), this);
    kopf->setObjectName(QStringLiteral("Label1"));
    kopf->setWordWrap(true);
    haupt->addWidget(kopf);

    auto *g = new QGridLayout;
    const auto box = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto feld = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(70);
        return e;
    };
    const auto zeichen = [this](const QString &t) { return new QLabel(t, this); };
    // The controls have to be created before the table zeilen below, because it copies their
    // pointers.
    chkIaProzentAnzeigen = box("chkIaProzentAnzeigen", QStringLiteral("Ia [%]"));
    chkSProzentAnzeigen = box("chkSProzentAnzeigen", QStringLiteral("S [%]"));
    chkVakuumProzentanzeigen = box("chkVakuumProzentanzeigen", QStringLiteral("Ig [µA]"));
    edtIaProzentBrauchbar = feld("edtIaProzentBrauchbar");
    edtIaProzentGut = feld("edtIaProzentGut");
    edtSProzentBrauchbar = feld("edtSProzentBrauchbar");
    edtSProzentGut = feld("edtSProzentGut");
    edtVakuumFraglich = feld("edtVakuumFraglich");
    edtVakuumSchlecht = feld("edtVakuumSchlecht");
    // Ia and S: red < usable yellow < good green; Ig: green >= doubtful yellow >= bad red.
    const struct {
        QCheckBox *box;
        QLineEdit *a, *b;
        Ampel f1, f2, f3;
        const char *z;
    } zeilen[] = {
        {chkIaProzentAnzeigen, edtIaProzentBrauchbar, edtIaProzentGut, Ampel::Rot, Ampel::Gelb, Ampel::Gruen, "<"},
        {chkSProzentAnzeigen, edtSProzentBrauchbar, edtSProzentGut, Ampel::Rot, Ampel::Gelb, Ampel::Gruen, "<"},
        {chkVakuumProzentanzeigen, edtVakuumFraglich, edtVakuumSchlecht, Ampel::Gruen, Ampel::Gelb, Ampel::Rot, ">="},
    };
    int r = 0;
    // A row reads from left to right. With 40 and 60, "red < 40 yellow < 60 green" means red below
    // 40, yellow below 60, green from there on. For the grid current the sign belongs to the
    // colour on its right: yellow from the first edit, red from the second.
    for (const auto &z : zeilen) {
        g->addWidget(z.box, r, 0);
        g->addWidget(farbfeld(this, z.f1), r, 1);
        g->addWidget(zeichen(QString::fromLatin1(z.z)), r, 2);
        g->addWidget(z.a, r, 3);
        g->addWidget(farbfeld(this, z.f2), r, 4);
        g->addWidget(zeichen(QString::fromLatin1(z.z)), r, 5);
        g->addWidget(z.b, r, 6);
        g->addWidget(farbfeld(this, z.f3), r, 7);
        ++r;
    }
    haupt->addLayout(g);

    auto *knoepfe = new QHBoxLayout;
    const auto knopf = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit
        // would then press one of them.
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
        return b;
    };
    btnStandardwerte = knopf("btnStandardwerte", QStringLiteral("&Standardwerte"));
    knoepfe->addStretch();
    btnAbbrechen = knopf("btnAbbrechen", QStringLiteral("&abbrechen"));
    btnOK = knopf("btnOK", QStringLiteral("&OK"));
    haupt->addLayout(knoepfe);

    connect(btnStandardwerte, &QPushButton::clicked, this, &TfrmOptionen_AuswertenRoehre::btnStandardwerteClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptionen_AuswertenRoehre::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmOptionen_AuswertenRoehre::btnAbbrechenClick);
    FensterKonvention(this, QStringLiteral("Optionen_AuswertenRoehre"), Beschriftung::Unveraendert);
}

// Refilling on each show also discards entries left over from a cancelled visit, since the window
// object and its controls may outlive it.
void TfrmOptionen_AuswertenRoehre::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmOptionen_AuswertenRoehre::FormActivate()
{
    global_form();
}

void TfrmOptionen_AuswertenRoehre::global_form()
{
    felderFuellen(ampelSchwellen());
}

// Shared by loading and by the defaults button; it writes to the controls only. A box is ticked
// for exactly 1, the value form_global stores for a ticked box.
void TfrmOptionen_AuswertenRoehre::felderFuellen(const AmpelSchwellen &s)
{
    chkIaProzentAnzeigen->setChecked(s.iaBewerten == 1);
    chkSProzentAnzeigen->setChecked(s.sBewerten == 1);
    chkVakuumProzentanzeigen->setChecked(s.igBewerten == 1);
    edtIaProzentBrauchbar->setText(ganz(s.iaBrauchbar));
    edtIaProzentGut->setText(ganz(s.iaGut));
    edtSProzentBrauchbar->setText(ganz(s.sBrauchbar));
    edtSProzentGut->setText(ganz(s.sGut));
    edtVakuumFraglich->setText(dreiStellen(s.igFraglich));
    edtVakuumSchlecht->setText(dreiStellen(s.igSchlecht));
}

// Works in two passes so that the takeover is all or nothing: the first only checks the six edits,
// the second assigns. If the fourth edit holds "4x", the three valid ones before it are not taken
// over either.
bool TfrmOptionen_AuswertenRoehre::form_global()
{
    const struct {
        QLineEdit *edt;
        // These labels contain umlauts and the micro sign, so they are decoded as UTF-8 below,
        // unlike the plain ASCII object names.
        const char *feld;
    } felder[] = {
        {edtIaProzentBrauchbar, "Ia [%] gelb ab"}, {edtIaProzentGut, "Ia [%] grün ab"},
        {edtSProzentBrauchbar, "S [%] gelb ab"},   {edtSProzentGut, "S [%] grün ab"},
        {edtVakuumFraglich, "Ig [µA] gelb ab"},    {edtVakuumSchlecht, "Ig [µA] rot ab"},
    };
    // Stops at the first edit that fails, in table order, so the operator gets one message at a
    // time and the focus already sits on the edit it names.
    for (const auto &f : felder)
        if (!TextIstZahl(f.edt->text())) {
            f.edt->setFocus();
            Prompt::zeigen(QStringLiteral("Keine gültige Zahl im Feld '%1': \"%2\" - nichts übernommen")
                               .arg(QString::fromUtf8(f.feld), f.edt->text()));
            return false;
        }
    // The assignments go straight into the shared object and take effect at once for later
    // judging. vierterSchalter has no control here and is left alone, so its value survives a
    // save.
    AmpelSchwellen &s = ampelSchwellen();
    s.iaBewerten = chkIaProzentAnzeigen->isChecked() ? 1 : 0;
    s.sBewerten = chkSProzentAnzeigen->isChecked() ? 1 : 0;
    s.igBewerten = chkVakuumProzentanzeigen->isChecked() ? 1 : 0;
    s.iaBrauchbar = TextNachDouble(edtIaProzentBrauchbar->text());
    s.iaGut = TextNachDouble(edtIaProzentGut->text());
    s.sBrauchbar = TextNachDouble(edtSProzentBrauchbar->text());
    s.sGut = TextNachDouble(edtSProzentGut->text());
    s.igFraglich = TextNachDouble(edtVakuumFraglich->text());
    s.igSchlecht = TextNachDouble(edtVakuumSchlecht->text());
    return true;
}

// Nothing is taken over or saved yet; the operator still has to confirm with OK.
void TfrmOptionen_AuswertenRoehre::btnStandardwerteClick()
{
    // The start values: all three rows judged, 40, 60, 40, 60, 0,2 and 1.
    felderFuellen(AmpelSchwellen{});
}

// When an edit is refused the window stays open with the entries as typed, ready for correction.
void TfrmOptionen_AuswertenRoehre::btnOKClick()
{
    if (!form_global())
        return;
    // A failed save does not keep the window open: the new thresholds already apply to the running
    // program, only storing them did not work. The signal goes out before the box is shown.
    if (!AuswertenRoehreSpeichern(Pfade::inOrdner(bibliothek().globaleDatenOrdner, kDatei))) {
        const QString text = QStringLiteral("error: cannot save file '") + kDatei + QStringLiteral("', write protected?");
        emit Meldung(text);
        Prompt::zeigen(text);
    }
    accept();
}

void TfrmOptionen_AuswertenRoehre::btnAbbrechenClick()
{
    reject();
}
