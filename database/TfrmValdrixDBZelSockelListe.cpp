/*
 * Shows the sockets with their pictures and prints the hit list with pictures. While the list is
 * open, showEvent() keeps picture folders and a memo switch in the shared dbase() state, and
 * done() takes the switch back. The print reads the hits one by one into grdLangListe, a grid in
 * memory that is refilled for each page, places the pictures at fixed positions and then prints
 * heading and grid.
 */
#include "database/TfrmValdrixDBZelSockelListe.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "database/referenztabellen.h"
#include "platform/drucker.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "tester/database/bildersuche.h"
#include "tester/database/roehrendbzustand.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Column widths of the print grid. The picture positions in btnLangListeClick() are not derived
// from them, so a change here does not move the pictures.
constexpr int kBreiten[6] = {128, 53, 140, 209, 220, 220};
}

SockelDruckGrid::SockelDruckGrid() : MemoryGrid(6, 7, 0, 1)
{
    const char *kopf[6] = {"Sockel- /Fassungsname", "LGNr", "Bemerkungen", "Stiftbelegung", "Sockelbild", "Fassungsbild"};
    // The headings go into row 0, which the print never clears, so writing them once serves all
    // pages.
    for (int c = 0; c < 6; ++c)
        setCell(c, 0, QString::fromUtf8(kopf[c]));
}

int SockelDruckGrid::colWidth(int col) const
{
    return col >= 0 && col < 6 ? kBreiten[col] : 64;
}

TfrmValdrixDBZelSockelListe::TfrmValdrixDBZelSockelListe(QWidget *parent) : ReferenzListe(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBZelSockelListe"));
    btnLangListe = new QPushButton(QStringLiteral("&drucken mit Bildern"), this);
    btnLangListe->setObjectName(QStringLiteral("btnLangListe"));
    btnLangListe->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    knopfBereich->addWidget(btnLangListe);
    knopfBereich->addWidget(ProgressBar1);
    knopfBereich->addStretch();
    // Six sockets a page, each row high enough for its pictures.
    grdAusgabe->setRowCount(7);
    grdAusgabe->verticalHeader()->setMinimumSectionSize(1);
    for (int r = 1; r < 7; ++r)
        grdAusgabe->setRowHeight(r, 71);
    // Two pixels less than the row height of 71, so a picture fits inside its row.
    grdAusgabe->setIconSize(QSize(69, 69));
    connect(btnLangListe, &QPushButton::clicked, this, [this] { btnLangListeClick(); });
    OnCreateMeldung(QStringLiteral("ValdrixDBZelSockelListe"));
    DBFensterSkalieren(this);
}

QVector<ReferenzListe::Spalte> TfrmValdrixDBZelSockelListe::spalten() const
{
    // Each entry gives the field code, the message number of the heading and a fixed heading. The
    // entries with message 0 bring their own heading text.
    return {{0, 599, {}},
            {2, 600, {}},
            {4, 601, {}},
            {5, 602, {}},
            {12002, 0, QStringLiteral("Stiftbelegung")},
            {21002, 0, QStringLiteral("Sockelbild")},
            {31002, 0, QStringLiteral("Fassungsbild")},
            {3, 0, QStringLiteral("Bemerkungen")}};
}

std::function<void()> &TfrmValdrixDBZelSockelListe::editor() const
{
    return referenz().zelSockelEditor;
}

void TfrmValdrixDBZelSockelListe::showEvent(QShowEvent *e)
{
    // This setup is skipped when the window is shown again while the editor is open. Otherwise it
    // runs before the base class handles the event, so that the base finds the folders and the
    // switch in place.
    if (!m_editorOffen) {
        // The picture folders of the page fill, and tables opened while the list is open
        // are opened without their memo file.
        const QDir p(programmordner());
        dbase().bildOrdner[0] = PinbilderOrdner() + QLatin1Char('/');
        dbase().bildOrdner[1] = p.filePath(kSockelfotoOrdner) + QLatin1Char('/');
        dbase().bildOrdner[2] = p.filePath(kFassungsbildOrdner) + QLatin1Char('/');
        dbase().memoUnterdrueckt = true;
    }
    ReferenzListe::showEvent(e);
    if (!m_editorOffen)
        tmrIdle->start();
}

// accept() and reject() of QDialog both end here. The memo switch is shared by the whole program,
// so leaving it on would affect tables opened after this list.
void TfrmValdrixDBZelSockelListe::done(int r)
{
    tmrIdle->stop();
    dbase().memoUnterdrueckt = false;
    ReferenzListe::done(r);
}

int TfrmValdrixDBZelSockelListe::btnLangListeClick()
{
    Drucker &d = druckerKomponente();
    if (!d.einrichten())
        return -1;
    DruckZustand &dz = druckZustand();
    // Sets the first 20 entries, appending where the list is shorter: with 3 present, 0 to 2 are
    // overwritten and 3 to 19 added.
    for (int i = 0; i < 20; ++i) {
        if (dz.spaltenCodes.size() <= i)
            dz.spaltenCodes.append(QLatin1Char('l'));
        else
            dz.spaltenCodes[i] = QLatin1Char('l');
    }
    DruckRaender(10, 0, 0, 0);
    if (d.printing() || !d.beginDoc())
        return 0;
    DruckDokumentWaechter waechter(d);
    // A total of 2970 gives 297 and so 7 rows, six sockets a page; 2794 gives 279 and 6 rows, five
    // sockets.
    const int papierHoehe = (d.printableHeight() + d.marginTop + d.marginBottom) / 10;
    grdLangListe.setRowCount(papierHoehe <= 288 ? 6 : 7);
    const QDir p(programmordner());
    const int treffer = dbase().trefferanzahl;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    int i = 0;
    int seite = 1;
    for (;;) {
        // A last page that is only partly filled would otherwise repeat rows of the page before.
        for (int c = 0; c < grdLangListe.colCount(); ++c)
            for (int r = 1; r < grdLangListe.rowCount(); ++r)
                grdLangListe.setCell(c, r, QString());
        // i runs on across the pages while r restarts below the heading: 12 hits at five a page
        // give pages of 5, 5 and 2.
        for (int r = 1; r < grdLangListe.rowCount() && i < treffer; ++r, ++i) {
            ProgressBar1->setValue(treffer > 0 ? i * 100 / treffer : 0);
            // Lets the bar repaint, but runs other waiting events too. The record is therefore
            // read afterwards, and its fields are fetched with no event handling in between.
            QCoreApplication::processEvents();
            dbase_read(static_cast<quint32>(dbase_trefferdatensatz(i)));
            grdLangListe.setCell(0, r, dbase_feldtext(0));
            grdLangListe.setCell(1, r, dbase_feldtext(5));
            grdLangListe.setCell(2, r, dbase_feldtext(3));
            const QString f = dbase_feldtext(2);
            // Without a file name in field 2 there are no pictures, as the JPG name is derived
            // from it too. The row keeps its three texts.
            if (f.isEmpty())
                continue;
            // Row 1 gives 20, row 2 gives 63 and row 6 gives 235.
            const int y = r * 43 - 23;
            const QString jpg = SockelJpgName(f);
            const struct {
                int x;
                QString datei;
            } bilder[] = {{65, Pfade::inOrdner(p.path(), QStringLiteral("Sockel_PinNr/") + f)},
                          {104, Pfade::inOrdner(p.path(), kSockelfotoOrdner + QLatin1Char('/') + jpg)},
                          {147, Pfade::inOrdner(p.path(), kFassungsbildOrdner + QLatin1Char('/') + jpg)}};
            // A picture whose file does not exist is left out and its cell stays empty.
            for (const auto &b : bilder)
                if (QFileInfo(b.datei).isFile())
                    lbild(b.x, y, 38, -38, b.datei);
        }
        DruckInitialisieren();
        DruckPosition(0, 8);
        DruckSchriftart(QStringLiteral("ARIAL"));
        DruckSchriftgroesse(10);
        DruckSteuercode(QStringLiteral("13"));
        DruckText(QString::fromUtf8("Valdrix - Röhrensockel/Röhrenfassungen"));
        DruckSteuercode(QStringLiteral("14"));
        DruckZeileAusgeben();
        DruckSchriftgroesse(10);
        DruckPosition(140, 8);
        DatumHeute();
        DruckText(PufferNachText() + QStringLiteral(", Seite: ") + QString::number(seite));
        DruckNeueZeile();
        DruckNeueZeile();
        GridDrucken(0, 12, 187, grdLangListe);
        // Tested after the page is printed, so an empty hit list still gives one page with
        // headings, and a full last page is not followed by a blank one.
        if (i >= treffer)
            break;
        d.newPage();
        ++seite;
    }
    // The loop stops short of 100 because i stays below the hit count, so the full bar is set here
    // and left visible for a moment.
    ProgressBar1->setValue(100);
    WartenMs(200);
    waechter.beenden();
    ProgressBar1->hide();
    return 1;
}
