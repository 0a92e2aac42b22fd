/*
 * Counts the tube records marked as changed whenever the window is shown, and on request packs the
 * tube table into an archive and hands it to the mail program. The button and a click on Label3
 * both lead to btnAusfuehrenClick, which works in a fixed order: archive, short wait, attachment
 * list, mail. A failed archive ends the run before a mail is prepared. Progress and a failed send
 * are logged in memMeldung.
 */
#include "database/TfrmValdrixDBDatenbankUebersenden.h"

#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "database/dbzustand.h"
#include "database/senden.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QDir>
#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// With no program folder set, the current directory of the process stands in, so callers still get
// a folder to build their paths on.
QString programmordner()
{
    const QString p = bibliothek().programmordner;
    return p.isEmpty() ? QDir::currentPath() : p;
}
// The tube table of the program folder, whatever the case of its name there
// ("Valdrix.dbf" as shipped).
QString tubeTabelle(const QString &ordner)
{
    return Pfade::inOrdner(ordner, QStringLiteral("valdrix.dbf"));
}
} // namespace

TfrmValdrixDBDatenbankUebersenden::TfrmValdrixDBDatenbankUebersenden(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBDatenbankUebersenden"));
    setWindowTitle(QString::fromUtf8("Valdrix  Datenbank Übersenden"));
    auto *layout = new QVBoxLayout(this);
    Label1 = BenanntesLabel(this, "Label1",
                            "Die Röhrendatenbank 'valdrix.dbf' wird als zip-Datei gepackt und mit Ihrem "
                            "Standard-E-Mail-Programm an die Röhrendaten-Sammlung gesendet.");
    Label2 = BenanntesLabel(this, "Label2",
                            "Falls auf diesem PC kein Email-Programm installiert ist oder kein Internetanschluß "
                            "vorhanden ist, müssen Sie die Datei 'ValdrixSend.zip' per hand versenden.");
    for (QLabel *l : {Label1, Label2}) {
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto *zeile = new QHBoxLayout;
    Label3 = BenanntesLabel(this, "Label3", "Anzahl der in der Datenbank als geändert markierten Datensätze:");
    // A QLabel has no clicked signal, so the window watches the label's events and takes a
    // released mouse button as the click (see eventFilter).
    Label3->installEventFilter(this);
    labAnzahlMarkierteDatensaetze = BenanntesLabel(this, "labAnzahlMarkierteDatensaetze", "0");
    zeile->addWidget(Label3);
    zeile->addWidget(labAnzahlMarkierteDatensaetze);
    zeile->addStretch();
    layout->addLayout(zeile);
    auto *knoepfe = new QHBoxLayout;
    btnAusfuehren = BenannterKnopf(this, "btnAusfuehren", "ausführen");
    btnInformation = BenannterKnopf(this, "btnInformation", "Info");
    knoepfe->addWidget(btnAusfuehren);
    knoepfe->addWidget(btnInformation);
    knoepfe->addStretch();
    layout->addLayout(knoepfe);
    memMeldung = new QPlainTextEdit(this);
    memMeldung->setObjectName(QStringLiteral("memMeldung"));
    memMeldung->setReadOnly(true);
    layout->addWidget(memMeldung);
    // Hidden and in no layout: the list only holds the attachment paths that btnAusfuehrenClick
    // fills in and reads back.
    lstAnlagen = new QListWidget(this);
    lstAnlagen->setObjectName(QStringLiteral("lstAnlagen"));
    lstAnlagen->setVisible(false);
    connect(btnAusfuehren, &QPushButton::clicked, this, &TfrmValdrixDBDatenbankUebersenden::btnAusfuehrenClick);
    connect(btnInformation, &QPushButton::clicked, this, &TfrmValdrixDBDatenbankUebersenden::btnInformationClick);
    resize(560, 360);
    DBFensterSkalieren(this);
}

void TfrmValdrixDBDatenbankUebersenden::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each show of the window, not the window system's own show events (an expose).
    if (!e->spontaneous())
        FormActivate();
}

void TfrmValdrixDBDatenbankUebersenden::FormActivate()
{
    // Counted from the table file at each show; a send does not refresh the number.
    const int n = GeaenderteSaetzeZaehlen(tubeTabelle(programmordner()));
    labAnzahlMarkierteDatensaetze->setText(QString::number(n));
}

void TfrmValdrixDBDatenbankUebersenden::btnAusfuehrenClick()
{
    const QString ordner = programmordner();
    // Text 629 is logged before packing and text 630 only after it succeeded, so the log shows how
    // far a run came.
    MemoZeileAnhaengen(memMeldung, Meldungstext(629));
    QString fehler;
    const QString archiv = QDir(ordner).filePath(QStringLiteral("ValdrixSend.zip"));
    if (!TabelleZippen(tubeTabelle(ordner), archiv, &fehler)) {
        // Nothing is sent without the archive.
        Prompt::zeigen(fehler);
        return;
    }
    MemoZeileAnhaengen(memMeldung, Meldungstext(630) + QStringLiteral(" (") + QDir::toNativeSeparators(ordner)
                                       + QStringLiteral(")"));
    WartenMs(1000);
    // Without the clearing, a second run in the same window would attach the archive twice.
    lstAnlagen->clear();
    lstAnlagen->addItem(archiv);
    QStringList anlagen;
    for (int i = 0; i < lstAnlagen->count(); ++i)
        anlagen << lstAnlagen->item(i)->text();
    const QStringList an{DatenbankEmpfaenger()};
    // A false result only adds text 631 to the log. The archive stays in the program folder, so it
    // can still be sent by hand as Label2 describes.
    if (!SendEmail(&an, nullptr, nullptr, QStringLiteral("Betreff: Valdrix - Datenbank"), Meldungstext(632), &anlagen, 1))
        MemoZeileAnhaengen(memMeldung, Meldungstext(631));
}

void TfrmValdrixDBDatenbankUebersenden::btnInformationClick()
{
    Shell::linkOeffnen(FremdspracheGewaehlt() ? SendenInfoWebadresseEnglisch() : SendenInfoWebadresse(),
                       Shell::LinkArt::NurWeb);
}

bool TfrmValdrixDBDatenbankUebersenden::eventFilter(QObject *o, QEvent *e)
{
    // Any mouse button counts. Returning true ends the handling of this event here; other events
    // go on to QDialog.
    if (o == Label3 && e->type() == QEvent::MouseButtonRelease) {
        btnAusfuehrenClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
