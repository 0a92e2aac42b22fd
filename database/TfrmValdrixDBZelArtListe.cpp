/*
 * Fits the shared reference list to the tube types. The constructor hangs a warning and a status
 * label into the base's layouts, spalten() supplies the columns, and editor() gives access to the
 * program-wide entry that the editing form fills. The takt timer keeps the label current, while
 * nachSeiteFuellen() turns the results of grdAusgabeGridHint() into tooltips.
 */
#include "database/TfrmValdrixDBZelArtListe.h"

#include "common/dbase.h"
#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "common/meldungstexte.h"
#include "database/referenztabellen.h"
#include "platform/programmtakt.h"

#include <QBoxLayout>
#include <QLabel>

TfrmValdrixDBZelArtListe::TfrmValdrixDBZelArtListe(QWidget *parent) : ReferenzListe(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBZelArtListe"));
    labWarnung = new QLabel(QString::fromUtf8(
                                "Vorsicht: Keine Datensätze löschen oder die Bezeichnung der Röhrenart ändern, solange "
                                "diese Röhrenart in der Röhrendatenbank Valdrix.dbf  verwendet wird (fehlende oder falsche "
                                "Röhrenarten produzieren Fehlerhinweise im Hauptprogramm Valdrix.exe)"),
                            this);
    labWarnung->setObjectName(QStringLiteral("labWarnung"));
    labWarnung->setWordWrap(true);
    labWarnung->setStyleSheet(QStringLiteral("color: red"));
    labC = new QLabel(this);
    labC->setObjectName(QStringLiteral("labC"));
    kopfBereich->addWidget(labWarnung);
    knopfBereich->addWidget(labC);
    connect(tmrIdle, &ProgrammTakt::timeout, this, &TfrmValdrixDBZelArtListe::tmrIdleTimerArt);
    OnCreateMeldung(QStringLiteral("ValdrixDBZelArtListe"));
    DBFensterSkalieren(this);
}

QVector<ReferenzListe::Spalte> TfrmValdrixDBZelArtListe::spalten() const
{
    QVector<Spalte> s;
    // Grid columns count from 1 and fields from 0, so i = 18 appends field 17. Message number 0
    // leaves the field name as the heading.
    for (int i = 1; i <= 18; ++i)
        s.append({i - 1, i == 1 ? 598 : 0, dbase_feldnameholen(i - 1)});
    // Column 1 shows the field name unless message text 598 says otherwise.
    if (Meldungstext(598).isEmpty())
        s[0].meldung = 0;
    return s;
}

std::function<void()> &TfrmValdrixDBZelArtListe::editor() const
{
    return referenz().zelArtEditor;
}

void TfrmValdrixDBZelArtListe::tmrIdleTimerArt()
{
    // The form the table is stored in.
    labC->setText(QString::number(dbase().inst1.stufe));
}

QString TfrmValdrixDBZelArtListe::grdAusgabeGridHint(int spalte, int zeile) const
{
    if (spalte != 1 || zeile < 1 || !FremdspracheGewaehlt())
        return {};
    return TexteUebersetzen(grdAusgabe->cell(1, zeile));
}

void TfrmValdrixDBZelArtListe::nachSeiteFuellen()
{
    // Row 0 holds the headings, and a cell without an item is skipped. An empty hint is set too,
    // which removes a tooltip left from an earlier fill.
    for (int r = 1; r < grdAusgabe->rowCount(); ++r)
        if (QTableWidgetItem *it = grdAusgabe->item(r, 1))
            it->setToolTip(grdAusgabeGridHint(1, r));
}
