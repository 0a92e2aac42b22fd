/*
 * Loads the shared link list into the edits at each show and writes it back on closing if
 * something was typed, merged with what other stations saved meanwhile. m_gelesen is the list as
 * last read or saved and forms the base of that merge; m_geaendert decides whether a save is
 * needed at all. OK, Escape and the close button of the title bar all end in done(), which saves
 * first.
 */
#include "database/TfrmValdrixDBInternetLinks.h"

#include "common/geteiltedatei.h"
#include "common/zustand.h"
#include "database/dbzustand.h"
#include "database/internetlinks.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QEvent>
#include <QShowEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValdrixDBInternetLinks::TfrmValdrixDBInternetLinks(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBInternetLinks"));
    setWindowTitle(QStringLiteral("Internet-Links"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (int i = 0; i < kLinkAnzahl; ++i) {
        edtLink[i] = new QLineEdit(this);
        edtLink[i]->setObjectName(QStringLiteral("edtLink%1").arg(i + 1));
        edtLink[i]->setMinimumWidth(480);
        edtLink[i]->installEventFilter(this);
        // textEdited fires for input by the user but not for setText, so loading the links does
        // not count as an edit.
        connect(edtLink[i], &QLineEdit::textEdited, this, [this] { m_geaendert = true; });
        form->addRow(QStringLiteral("%1.").arg(i + 1), edtLink[i]);
    }
    layout->addLayout(form);
    Label1 = new QLabel(QString::fromUtf8("Eine Haftung  für die Inhalte der Internetlinks ist ausgeschlossen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->installEventFilter(this);
    layout->addWidget(Label1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Otherwise Enter in one of the edits would press this button and close the dialog.
    btnOK->setAutoDefault(false);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrixDBInternetLinks::btnOKClick);
    DBFensterSkalieren(this);
}

QString TfrmValdrixDBInternetLinks::datei() const
{
    // The name is appended without a separator, so the folder string must already end in one.
    return bibliothek().einstellungenGlobalOrdner + QStringLiteral("Valdrix_Links.dat");
}

void TfrmValdrixDBInternetLinks::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each show of the window, not the window system's own show events (an expose).
    if (!e->spontaneous())
        FormActivate();
}

void TfrmValdrixDBInternetLinks::FormActivate()
{
    LinksLadenExecute();
}

void TfrmValdrixDBInternetLinks::LinksLadenExecute()
{
    m_gelesen = LinksLesen(datei());
    // value(i) gives an empty string past the end: a list of three links fills the first three
    // edits and clears the others.
    for (int i = 0; i < kLinkAnzahl; ++i)
        edtLink[i]->setText(m_gelesen.value(i));
    m_geaendert = false;
}

void TfrmValdrixDBInternetLinks::LinksSpeichernExecute()
{
    QStringList links;
    for (QLineEdit *e : edtLink)
        links << e->text();
    // Another station may have saved the file since this window read it: its links stay,
    // merged link by link with the ones edited here.
    bool versucht = false;
    QStringList gespeichert;
    // The file is read again inside the save, so the merge sees its latest state. versucht tells a
    // write that failed from a save that never got that far; only the first is reported here.
    const bool ok = GeteiltSpeichern(datei(), [&] {
        versucht = true;
        gespeichert = ZeilenZusammenfuehren(m_gelesen, LinksLesen(datei()), links, [&](int i, const QString &ihre, const QString &meine) {
            // The index counts from 0 and the labels from 1, so i = 0 asks about "Link 1".
            return GeteilteZeileFragen(datei(), QStringLiteral("Link %1").arg(i + 1), ihre, meine);
        });
        return LinksSchreiben(datei(), gespeichert);
    });
    if (ok) {
        // The merged list becomes the new base; with the old one, links taken over from another
        // station would look like edits made here.
        m_gelesen = gespeichert;
        for (int i = 0; i < kLinkAnzahl; ++i)
            edtLink[i]->setText(gespeichert.value(i));
        m_geaendert = false;
    } else if (versucht) {
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + datei() + QStringLiteral("', write protected?"));
    }
}

void TfrmValdrixDBInternetLinks::FormClose()
{
    // Only edits are written back: an unedited window keeps the file as it is.
    if (m_geaendert)
        LinksSpeichernExecute();
}

void TfrmValdrixDBInternetLinks::done(int r)
{
    // Saving comes before QDialog::done, so a merge question or an error box appears while this
    // window is still open.
    FormClose();
    QDialog::done(r);
}

void TfrmValdrixDBInternetLinks::btnOKClick()
{
    accept();
}

void TfrmValdrixDBInternetLinks::edtLinkDblClick(int n)
{
    // n counts from 1 like the row labels; edit n sits at index n - 1.
    if (n < 1 || n > kLinkAnzahl)
        return;
    // Links come from a shared file: only web addresses open, through the desktop.
    const QString ziel = LinkZiel(edtLink[n - 1]->text());
    if (!ziel.isEmpty())
        Shell::linkOeffnen(ziel, Shell::LinkArt::NurWeb);
}

bool TfrmValdrixDBInternetLinks::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < kLinkAnzahl; ++i)
            if (o == edtLink[i]) {
                edtLinkDblClick(i + 1);
                // Keeps the event from the edit, which would otherwise select the word under the
                // mouse.
                return true;
            }
    if (o == Label1 && e->type() == QEvent::MouseButtonRelease) {
        // A single click on this label does the same as a double click on the tenth edit.
        edtLinkDblClick(10);
        return true;
    }
    return QDialog::eventFilter(o, e);
}
