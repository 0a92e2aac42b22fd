// The tube record editor's data sheet: captures of the window as it shows the record (also
// unsaved input), the tube picture and the designation as a barcode on one page.
#include "tester/database/TfrmValdrixDBValdrixMaske.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/pfeilbarcode.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/tempordner.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

int DatenblattFusszeile(int seitenhoehe)
{
    return seitenhoehe > 270 && seitenhoehe <= 288 ? 250 : 270;
}

int DatenblattBildbreite(const QImage &bild)
{
    if (bild.width() <= 0)
        return 60;
    const int verhaeltnis = bild.height() / bild.width();
    return verhaeltnis > 2 ? 60 / verhaeltnis * 2 : 60;
}

namespace {

// The rectangle of a widget in window pixels.
QRect imFenster(const QWidget *w, const QWidget *fenster)
{
    return QRect(w->mapTo(fenster, QPoint(0, 0)), w->size());
}

void seiteZeigen(QTabWidget *pc, QWidget *seite)
{
    pc->setCurrentWidget(seite);
    // The page is laid out and painted before it is captured.
    QCoreApplication::processEvents();
}

} // namespace

void TfrmValdrixDBValdrixMaske::btnPrintDatasheetClick()
{
    Drucker &d = druckerKomponente();
    // 1. The printer set-up; cancelled: nothing happens.
    if (!d.einrichten())
        return;
    // 2. Remarks shown, navigation hidden.
    PageControl2->setCurrentWidget(tabBemerkungen);
    const int navigationOben = imFenster(grpNavigation, this).top();
    grpNavigation->hide();
    // 3. Margins and title.
    DruckRaender(15, 10, 5, 0);
    d.title = edtValdrix_Roehrenname->text();
    // 4. A component that prints already prints nothing of this.
    if (!d.printing() && d.beginDoc()) {
        // 5. The page height in layout units.
        const int h = (d.printableHeight() + d.marginTop + d.marginBottom) / 10;
        // 6. Heading with date and time.
        DruckInitialisieren();
        DruckPosition(0, 5);
        DruckSchriftart(QStringLiteral("ARIAL"));
        DruckSchriftgroesse(14);
        DruckSteuercode(QStringLiteral("13"));
        DruckText(Meldungstext(694));
        DruckSteuercode(QStringLiteral("14"));
        DruckZeileAusgeben();
        druckZustand().ausrichtung = 2;
        DatumHeute();
        const QString datum = PufferNachText();
        UhrzeitJetzt();
        DruckSchriftgroesse(10);
        DruckText(datum + QStringLiteral("  ") + PufferNachText());
        DruckZeileAusgeben();
        druckZustand().ausrichtung = 1;
        DruckSchriftgroesse(14);
        DruckNeueZeile();

        const QString bmp = PrivateTempDatei(QStringLiteral("temp.bmp"));
        const QString jpg = PrivateTempDatei(QStringLiteral("temp.jpg"));
        // 7. The data with the socket tab.
        seiteZeigen(PageControl1, tabSockel);
        const QRect sockel = imFenster(tabSockel, this);
        BildschirmbereichSpeichern(*this, 0, 0, sockel.right() + 1, navigationOben, bmp);
        lbild(0, 18, 180, 0, bmp);
        // 8. The tube picture, narrower when it is tall.
        QFile::remove(jpg);
        if (!m_roehrenbild.isNull())
            m_roehrenbild.save(jpg, "JPG");
        lbild2(0, 120, DatenblattBildbreite(m_roehrenbild), 0, jpg);
        // 9. The typical values.
        const int links = imFenster(PageControl1, this).left() + 4;
        seiteZeigen(PageControl1, tabTypisch);
        QRect seite = imFenster(tabTypisch, this);
        BildschirmbereichSpeichern(*this, links, seite.top() + 5, seite.width() - 10, seite.height() - 5, bmp);
        lbild(60, 120, 120, 0, bmp);
        // 10. The limits.
        seiteZeigen(PageControl1, tabGrenzwerte);
        seite = imFenster(tabGrenzwerte, this);
        BildschirmbereichSpeichern(*this, links, seite.top() + 10, seite.width() - 20, seite.height() - 20, bmp);
        lbild(60, 180, 120, 0, bmp);
        // 11. Frames between the pictures.
        DruckMoveTo(0, 120);
        DruckLineTo(180, 120);
        DruckMoveTo(60, 180);
        DruckLineTo(180, 180);
        DruckMoveTo(60, 120);
        DruckLineTo(60, 255);
        seiteZeigen(PageControl1, tabSockel);
        // 12. The designation as a barcode, turned.
        druckZustand().barcodeDrehen = 1;
        BarcodeBitmapErzeugen(edtValdrix_Roehrenname->text(), kBarcodeCode93);
        lbild(180, 10, 15, 0, BarcodeBitmapDatei());
        // 13. Footer.
        druckZustand().linksEinzug = 0;
        DruckPosition(0, DatenblattFusszeile(h));
        DruckSchriftgroesse(10);
        DruckSchriftfarbe(Qt::red);
        DruckSteuercode(QStringLiteral("13"));
        DruckText(Meldungstext(551));
        DruckSchriftgroesse(9);
        DruckText(QStringLiteral(" V") + bibliothek().version);
        DruckSteuercode(QStringLiteral("14"));
        DruckSchriftfarbe(Qt::black);
        DruckSchriftgroesse(8);
        if (!bibliothek().protokollzusatz.isEmpty())
            DruckText(QStringLiteral("  ") + bibliothek().protokollzusatz);
        DruckZeileAusgeben();
        d.endDoc();
    }
    // 14. Back to the normal state.
    grpNavigation->show();
    d.title = QStringLiteral("Valdrix");
}
