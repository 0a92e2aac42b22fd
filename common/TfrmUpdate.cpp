/*
 * Edits three values of the shared state behind bibliothek(): the data collector, the update check
 * and the protocol suffix. Each show copies them into the controls; done copies them back and then
 * writes the options file. Escape therefore stores changes just as the button does, and there is
 * no way to discard them. During the first installation the same dialog runs with an extra panel
 * whose text comes from the caller.
 */
#include "common/fensterhilfen.h"
#include "common/TfrmUpdate.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "platform/prompt.h"
#include "common/meldungstexte.h"
#include "common/updateoptionen.h"
#include "common/zustand.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUpdate::TfrmUpdate(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmUpdate::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmUpdate"));
    setWindowTitle(QStringLiteral(" - Optionen - update"));

    auto *haupt = new QVBoxLayout(this);
    // The call returns the frame and hands back the label inside it through its second argument.
    panErstinstallation = ErstinstallationsPanel(this, labErstinstallation);
    haupt->addWidget(panErstinstallation);

    // The captions are named so that a language file reaches them.
    auto beschriftung = [this, haupt](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        haupt->addWidget(l);
    };
    beschriftung("labErfasser", QStringLiteral("Datenerfasser (Name oder Kürzel):"));
    edtErfasser = new QLineEdit(this);
    edtErfasser->setObjectName(QStringLiteral("edtErfasser"));
    edtErfasser->installEventFilter(this);
    haupt->addWidget(edtErfasser);
    chkUpdateCheck = new QCheckBox(
        QStringLiteral("beim Verlassen des Programmes auf Updates und neue Nachrichten prüfen"), this);
    chkUpdateCheck->setObjectName(QStringLiteral("chkUpdateCheck"));
    haupt->addWidget(chkUpdateCheck);
    beschriftung("labProtokollzusatz", QStringLiteral("Protokollzusatz:"));
    edtProtokollzusatz = new QLineEdit(this);
    edtProtokollzusatz->setObjectName(QStringLiteral("edtProtokollzusatz"));
    haupt->addWidget(edtProtokollzusatz);
    beschriftung("labProtokollzusatzHinweis", QStringLiteral("(wird auf Messprotokolle nach copyright gedruckt)"));
    btnOK = new QPushButton(QStringLiteral("O.K."), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // An auto-default button would react to Enter in the other fields too. Here Enter gets to the
    // button through the event filter on edtErfasser.
    btnOK->setAutoDefault(false);
    haupt->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    resize(520, 300);
    FensterKonvention(this, QStringLiteral("Update"), Beschriftung::Direkt);
}

void TfrmUpdate::globalNachFormExecute()
{
    const BibliothekZustand &z = bibliothek();
    edtErfasser->setText(z.datenerfasser);
    // Any value but 0 ticks the box, while FormNachglobalExecute writes back 1 or 0, so a stored 2
    // becomes 1 once the dialog has been closed.
    chkUpdateCheck->setChecked(z.updatePruefen != 0);
    edtProtokollzusatz->setText(z.protokollzusatz);
}

void TfrmUpdate::FormNachglobalExecute()
{
    BibliothekZustand &z = bibliothek();
    z.datenerfasser = edtErfasser->text();
    z.updatePruefen = chkUpdateCheck->isChecked() ? 1 : 0;
    z.protokollzusatz = edtProtokollzusatz->text();
}

void TfrmUpdate::FormActivate()
{
    globalNachFormExecute();
    labErstinstallation->setText(Meldungstext(871));
}

// FormActivate puts standard text 871 into the label, so the caller's text must be set after it.
// exec() blocks until the dialog closes; then the flag and the panel go back to their state for
// ordinary shows.
void TfrmUpdate::erstinstallationZeigen(const QString &text)
{
    panErstinstallation->show();
    FormActivate();
    labErstinstallation->setText(text);
    // The show event must not overwrite the caller's text.
    m_textFest = true;
    exec();
    m_textFest = false;
    panErstinstallation->hide();
}

void TfrmUpdate::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_textFest)
        FormActivate();
    else
        globalNachFormExecute();
}

void TfrmUpdate::done(int r)
{
    // The values must be in the shared state before saving, because UpdateOptionenSpeichern is
    // given nothing but the path. A failed save is reported, yet the dialog still closes and the
    // running program keeps the new values.
    FormNachglobalExecute();
    if (!UpdateOptionenSpeichern(UpdateOptionenDatei()))
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + UpdateOptionenDatei() + QStringLiteral("', write protected?"));
    QDialog::done(r);
}

bool TfrmUpdate::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtErfasser && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            btnOK->click();
            // Returning true ends the handling of the key here, so the line edit and the dialog do
            // not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
