/*
 * Collects the verdict of a sound test, with three fault boxes and a free text, and has
 * SoundtestZeile turn it into a line. The click handlers keep verdict and faults consistent:
 * ticking a fault selects "nicht o.k.", and clicking "o.k." clears the faults and the text.
 * bemerkungNehmen ends a round: it reads the widgets, resets them and closes the window.
 */
#include "tester/pruefverfahren/TfrmSoundtestBemerkungen.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSoundtestBemerkungen::TfrmSoundtestBemerkungen(QWidget *parent) : QDialog(parent)
{
    // The widget pointers are set in fensterBauen, so it has to run before any other method here
    // uses them.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmSoundtestBemerkungen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmSoundtestBemerkungen"));
    setWindowTitle(QStringLiteral("Bemerkungen zu Soundtest"));
    setModal(false);
    auto *l = new QVBoxLayout(this);
    auto radio = [&](const char *name, const QString &text) {
        // Radio buttons with the same parent exclude each other in Qt, so checking one unchecks
        // the other without a button group.
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QString::fromLatin1(name));
        l->addWidget(r);
        return r;
    };
    auto box = [&](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        l->addWidget(c);
        return c;
    };
    rbnSoundtestOK = radio("rbnSoundtestOK", QStringLiteral("Soundtest o.k."));
    rbnSoundtestNotOK = radio("rbnSoundtestNotOK", QStringLiteral("Soundtest nicht o.k."));
    chkSoundtestGeraeusche = box("chkSoundtestGeraeusche", QStringLiteral("Krachgeräusche"));
    chkSoundtestRauschen = box("chkSoundtestRauschen", QStringLiteral("Rauschen"));
    chkSoundtestMikrofonie = box("chkSoundtestMikrofonie", QStringLiteral("Mikrofonie"));
    edtSoundtestSonstiges = new QLineEdit(this);
    edtSoundtestSonstiges->setObjectName(QStringLiteral("edtSoundtestSonstiges"));
    l->addWidget(edtSoundtestSonstiges);
    auto *hinweis = new QLabel(QStringLiteral("bitte ergänzen"), this);
    hinweis->setObjectName(QStringLiteral("Label1"));
    l->addWidget(hinweis);
    rbnSoundtestOK->setChecked(true);

    // clicked, unlike toggled, is not emitted by setChecked, so the handlers and zuruecksetzen can
    // change the widgets without setting each other off.
    connect(chkSoundtestGeraeusche, &QCheckBox::clicked, this, &TfrmSoundtestBemerkungen::chkSoundtestGeraeuscheClick);
    connect(chkSoundtestRauschen, &QCheckBox::clicked, this, &TfrmSoundtestBemerkungen::chkSoundtestRauschenClick);
    connect(chkSoundtestMikrofonie, &QCheckBox::clicked, this, &TfrmSoundtestBemerkungen::chkSoundtestMikrofonieClick);
    connect(rbnSoundtestOK, &QRadioButton::clicked, this, &TfrmSoundtestBemerkungen::rbnSoundtestOKClick);
    FensterKonvention(this, QStringLiteral("frmSoundtestBemerkungen"), Beschriftung::Unveraendert);
}

// Works in one direction only: unticking the last fault leaves the verdict at "nicht o.k." until
// the operator chooses "o.k.".
void TfrmSoundtestBemerkungen::mangelAngehakt(QCheckBox *box)
{
    if (box->isChecked())
        rbnSoundtestNotOK->setChecked(true);
}

void TfrmSoundtestBemerkungen::chkSoundtestGeraeuscheClick() { mangelAngehakt(chkSoundtestGeraeusche); }
void TfrmSoundtestBemerkungen::chkSoundtestRauschenClick() { mangelAngehakt(chkSoundtestRauschen); }
void TfrmSoundtestBemerkungen::chkSoundtestMikrofonieClick() { mangelAngehakt(chkSoundtestMikrofonie); }

void TfrmSoundtestBemerkungen::rbnSoundtestOKClick()
{
    if (!rbnSoundtestOK->isChecked())
        return;
    chkSoundtestGeraeusche->setChecked(false);
    chkSoundtestRauschen->setChecked(false);
    chkSoundtestMikrofonie->setChecked(false);
    // Text typed after this click stays, as the field has no handler, so a good verdict can still
    // carry a remark.
    edtSoundtestSonstiges->clear();
}

// Returns a snapshot of the input that no longer depends on the widgets.
SoundtestUrteil TfrmSoundtestBemerkungen::urteil() const
{
    SoundtestUrteil u;
    u.ok = rbnSoundtestOK->isChecked();
    u.geraeusche = chkSoundtestGeraeusche->isChecked();
    u.rauschen = chkSoundtestRauschen->isChecked();
    u.mikrofonie = chkSoundtestMikrofonie->isChecked();
    u.sonstiges = edtSoundtestSonstiges->text();
    return u;
}

SoundtestBeschriftungen TfrmSoundtestBemerkungen::beschriftungen() const
{
    // Read from the widgets and not repeated as literals, so the line uses the captions they carry
    // at that moment.
    SoundtestBeschriftungen b;
    b.ok = rbnSoundtestOK->text();
    b.nichtOk = rbnSoundtestNotOK->text();
    b.geraeusche = chkSoundtestGeraeusche->text();
    b.rauschen = chkSoundtestRauschen->text();
    b.mikrofonie = chkSoundtestMikrofonie->text();
    return b;
}

// Checking the button from code does not run rbnSoundtestOKClick, so the boxes and the text have
// to be cleared here as well.
void TfrmSoundtestBemerkungen::zuruecksetzen()
{
    rbnSoundtestOK->setChecked(true);
    chkSoundtestGeraeusche->setChecked(false);
    chkSoundtestRauschen->setChecked(false);
    chkSoundtestMikrofonie->setChecked(false);
    edtSoundtestSonstiges->clear();
}

void TfrmSoundtestBemerkungen::bemerkungNehmen(QString &zeile, QString &urteilText)
{
    // Has to come before the reset, which would otherwise turn each result into a plain "o.k."
    // without remarks.
    zeile = SoundtestZeile(urteil(), beschriftungen(), &urteilText);
    zuruecksetzen();
    // Handles pending events, such as repaints of the reset widgets, before the window closes.
    QCoreApplication::processEvents();
    close();
}
