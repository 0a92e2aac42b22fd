// The evaluation window worked with the mouse: the curve popup and its actions, markers,
// the moving copy, the selection band, the readout repaint, the background colour of the
// marker labels, the window size button, the current-axis track bar and the chart print.
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "platform/tempordner.h"
#include "tester/curves/TfrmKennlinienAuswertenPopUp.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/TfrmValdrix_KennlinienFormatierung.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvenauswahl.h"
#include "common/fensterregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QValueAxis>

#include <cmath>

namespace {
constexpr int kKlickToleranz = 4; // pixels between a click and a curve
// Colour value for the moving copy, in the same form as the farbe field of a series.
constexpr int kVerschiebeFarbe = 4227327;
} // namespace

// Finds the curve nearest to the click, with 0 in nummer meaning none. A distance must be below
// 4.5 pixels to count. The search runs from the highest series down and replaces a hit only by a
// strictly smaller distance, so with series 5 and 2 both 3 pixels away, 5 wins. punktIndex is
// written only on a hit.
bool TfrmKennlinienAuswerten::serieBeiKlick(int x, int y, int &nummer, int &punktIndex) const
{
    double bester = kKlickToleranz + 0.5;
    nummer = 0;
    for (int n = Auswertung::kSerien; n >= 1; --n) {
        const AuswerteSerie &s = modell.serien[n - 1];
        if (s.punkte.isEmpty())
            continue;
        // Distances are measured in pixels because the two axes have different units and scales.
        QList<QPointF> pixel;
        pixel.reserve(s.punkte.size());
        for (const QPointF &p : s.punkte)
            pixel.append(pixelVonWert(p));
        const double abstand = Auswerterechnung::abstandZurLinie(pixel, QPointF(x, y));
        if (abstand < bester) {
            bester = abstand;
            nummer = n;
            punktIndex = Auswerterechnung::naechsterPunkt(pixel, QPointF(x, y));
        }
    }
    return nummer != 0;
}

// Opens the dialog with the colour chosen last and remembers the new one for next time. On cancel,
// farbwert and the remembered colour both stay unchanged.
bool TfrmKennlinienAuswerten::farbeWaehlen(int &farbwert)
{
    QColor f = FarbwertNachFarbe(farbdialogFarbe);
    if (!Prompt::aktuell().farbe(f))
        return false;
    farbdialogFarbe = FarbeNachFarbwert(f);
    farbwert = farbdialogFarbe;
    return true;
}

// easyMatchEreignis comes first and can consume an event, in which case no repaint follows. A
// mouse move triggers the repaint but is still handed on to QDialog.
bool TfrmKennlinienAuswerten::eventFilter(QObject *o, QEvent *e)
{
    if (easyMatchEreignis(o, e))
        return true;
    if (e->type() == QEvent::MouseMove)
        chtRepaintExecute();
    return QDialog::eventFilter(o, e);
}

void TfrmKennlinienAuswerten::chtRepaintExecute()
{
    modell.kreuzX = modell.kreuzY = 0;
    chartAktualisieren();
}

// Ends the moving mode that popupAktion starts with item 15. Until then crtKennlinieClickSeries
// ignores clicks on curves.
void TfrmKennlinienAuswerten::crtKennlinieClick()
{
    modell.verschiebeModus = 0;
}

// Opens the popup for a clicked curve and hands its choice to popupAktion. The click position is
// converted to be relative to the plot area: x 250 with the plot starting at 60 gives px 190.
// popupAktion adds the plot origin again when it needs the value under the click.
void TfrmKennlinienAuswerten::crtKennlinieClickSeries(int nummer, int punktIndex, int x, int y)
{
    if (modell.zeichnenPlatzieren == 1 || modell.verschiebeModus)
        return;
    // popupAktion dereferences the series without a test, so an unknown number has to stop here.
    if (!modell.serie(nummer))
        return;
    // Setting the box from code does not emit clicked, so the handler is called directly. This
    // happens before the plot area is measured, so that the size and the relative click position
    // belong to the same state.
    if (chkAutoscale->isChecked()) {
        chkAutoscale->setChecked(false);
        chkAutoscaleClick();
    }
    const QPoint zeiger = QCursor::pos();
    const QRectF p = plotFlaeche();
    modell.referenzHoehe = p.height();
    modell.referenzBreite = p.width();
    const double px = x - p.left(), py = y - p.top();
    auto *popup = qobject_cast<TfrmKennlinienAuswertenPopUp *>(FensterVon(QStringLiteral("TfrmKennlinienAuswertenPopUp")));
    if (!popup)
        return;
    // Resets the choice left from the last use; closing the popup without choosing must not repeat
    // an old action.
    popup->tagSetzen(TfrmKennlinienAuswertenPopUp::kNichtsGewaehlt);
    popup->move(this->x() + width() / 3, this->y() + height() / 2);
    popup->exec();
    // Returns the pointer to where it was before the popup was used, ahead of the action itself.
    QCursor::setPos(zeiger);
    popupAktion(popup->tag(), nummer, punktIndex, px, py);
}

// Overwrites all kPunkte rows with filler before writing the curve, so a shorter curve leaves no
// remains of a longer one. A curve of 3 points fills rows 1 to 3, and the rest hold leereSpannung
// and -99. Points beyond kPunkte are dropped. Without a picker nothing happens.
void TfrmKennlinienAuswerten::pickerTabelleFuellen(const AuswerteSerie &s, const QString &leereSpannung)
{
    auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    if (!picker)
        return;
    GridWidget *t = picker->grdWertetabelle;
    for (int i = 0; i < Auswertung::kPunkte; ++i) {
        t->setCell(i + 1, 1, leereSpannung);
        t->setCell(i + 1, 2, QStringLiteral("-99"));
    }
    for (int i = 0; i < s.punkte.size() && i < Auswertung::kPunkte; ++i) {
        t->setCell(i + 1, 1, ZahlAllgemein(s.punkte[i].x()));
        t->setCell(i + 1, 2, ZahlAllgemein(s.punkte[i].y()));
    }
}

// Carries out the popup item. nummer counts from 1 and must name an existing series, while px and
// py are relative to the plot area. Unlisted item numbers do nothing.
void TfrmKennlinienAuswerten::popupAktion(int item, int nummer, int punktIndex, double px, double py)
{
    AuswerteSerie &s = *modell.serie(nummer);
    switch (item) {
    case 0: { // a marker at the click
        // A position of 0/0 marks a free slot. If none is free, the index stays at -1 and message
        // 655 is shown.
        modell.aktuelleMarkierung = -1;
        for (int i = 0; i < Auswertung::kMarkierungen; ++i)
            if (modell.markierungen[i].x == 0.0 && modell.markierungen[i].y == 0.0) {
                modell.aktuelleMarkierung = i;
                break;
            }
        if (modell.aktuelleMarkierung < 0) {
            Prompt::zeigen(Meldungstext(655));
            break;
        }
        const QRectF p = plotFlaeche();
        const QPointF wert = wertBeiPixel(p.left() + px, p.top() + py);
        Markierung &m = modell.markierungen[modell.aktuelleMarkierung];
        m.u = Runden2(wert.x());
        m.i = Runden2(wert.y());
        m.x = px;
        m.y = py;
        Auswerterechnung::markierungSteigung(m, s.punkte, punktIndex, modell.kurvenAchsenArt);
        chartAktualisieren();
        break;
    }
    case 1: // the first marker within 10 pixels
        for (int i = 0; i < Auswertung::kMarkierungen; ++i) {
            Markierung &m = modell.markierungen[i];
            // The window is half open: a marker at 100 is hit from 90 up to but not including 110.
            // The first match in slot order is taken, not the nearest, and zeroing its position
            // frees the slot for item 0.
            if (m.x - 10 <= px && px < m.x + 10 && m.y - 10 <= py && py < m.y + 10) {
                m.x = m.y = 0.0;
                break;
            }
        }
        chartAktualisieren();
        break;
    case 2:
        actFadenkreuztabelleLoeschenExecute();
        break;
    case 4:
        s.punkte.clear();
        // Series 1 also has its points in serie1Kopie, which must be zeroed along with the series.
        if (nummer == 1)
            for (QPointF &k : modell.serie1Kopie)
                k = QPointF();
        s.titel = QStringLiteral(" ");
        s.inLegende = false;
        chartAktualisieren(nummer);
        break;
    case 6:
        // The slope calculation reads the picker's table and builds its title from
        // steigungsQuelleTitel, so both must be set before the call.
        pickerTabelleFuellen(s, QStringLiteral("0"));
        steigungsQuelleTitel = s.titel;
        btnKennlinieSteilheitClick();
        break;
    case 8:
        // formatZiel is an index from 0, while nummer counts from 1. It has to be set before the
        // dialog opens.
        modell.formatZiel = nummer - 1;
        if (auto *f = qobject_cast<QDialog *>(FensterVon(QStringLiteral("TfrmValdrix_KennlinienFormatierung"))))
            f->exec();
        chtRepaintExecute();
        break;
    case 9:
        // Restores colour, width and line style of every series; points and titles stay. The chart
        // is rebuilt once after all series have been transferred.
        for (int i = 0; i < Auswertung::kSerien; ++i) {
            modell.serien[i].farbe = modell.standardFarbe[i];
            modell.serien[i].breite = modell.standardBreite[i];
            modell.serien[i].stil = modell.standardStil[i];
            serieUebertragen(i + 1);
        }
        crtKennlinie->serienNeu();
        chtRepaintExecute();
        break;
    case 11: {
        if (KennlinienlaufSperrt(Meldungstext(817)))
            break;
        auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
        if (!picker)
            break;
        // Hands the curve back to the picker: values, name and target are in place before the
        // target is confirmed. Here -99 fills both columns, unlike the slope, which uses 0 for the
        // voltage.
        pickerTabelleFuellen(s, QStringLiteral("-99"));
        picker->edtBezeichnungKennlinie->setText(s.titel);
        picker->cboWohin->setCurrentText(QString::number(nummer));
        // The window's tag is 1 only during the following two calls. An early exit added between
        // them would have to reset it.
        setProperty("tag", 1);
        picker->cboWohinChange();
        btnHinzufuegenClick();
        setProperty("tag", 0);
        break;
    }
    case 12:
        if (!s.punkte.isEmpty()) {
            // Only one point is kept, so a second removal replaces the first and item 13 can bring
            // back just the latest.
            entfernterPunktFlag = 1;
            entfernterPunkt = s.punkte.takeLast();
            chartAktualisieren(nummer);
        }
        break;
    case 13:
        if (entfernterPunktFlag > 0) {
            s.punktEinfuegen(entfernterPunkt.x(), entfernterPunkt.y());
            // Clearing the flag keeps the same point from being inserted twice.
            entfernterPunktFlag = 0;
            chartAktualisieren(nummer);
        }
        break;
    case 15: {
        // The copy lives in series 25 and receives its own list of points, so the source curve
        // stays as it is. The index of the clicked point is kept, and the moving mode is switched
        // on last, when the copy is complete.
        AuswerteSerie &kopie = modell.serien[24];
        kopie.punkte = s.punkte;
        kopie.farbe = kVerschiebeFarbe;
        kopie.titel = QStringLiteral("moved (") + s.titel + QLatin1Char(')');
        kopie.inLegende = true;
        kopie.stil = Auswertung::Gepunktet;
        chartAktualisieren(25);
        gegriffenerPunkt = punktIndex;
        modell.verschiebeModus = 1;
        break;
    }
    default:
        break;
    }
}

// The button itself shows the chosen colour. On cancel neither colour nor button changes, but the
// chart is still refreshed.
void TfrmKennlinienAuswerten::btnHintergrundfarbeClick()
{
    int farbe = 0;
    if (farbeWaehlen(farbe)) {
        modell.markierungsFarbe = farbe;
        btnHintergrundfarbe->setStyleSheet(QStringLiteral("background-color: %1").arg(FarbwertNachFarbe(farbe).name()));
    }
    chartAktualisieren();
}

// Switches between normal and enlarged size, with the button's tag holding the state: 0 normal, 1
// enlarged.
void TfrmKennlinienAuswerten::btnMaximizeClick()
{
    const QScreen *bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const int schirm = bildschirm ? bildschirm->availableGeometry().height() : 768;
    QWidget *chartPlatz = crtKennlinie->parentWidget();
    // Container, Image1 and chart must keep the same size, since the last two lie on top of each
    // other in the container.
    auto chartGroesse = [&](const QSize &c) {
        chartPlatz->setFixedSize(c);
        Image1->setGeometry(0, 0, c.width(), c.height());
        crtKennlinie->setGeometry(0, 0, c.width(), c.height());
    };
    const QList<GridWidget *> sweepGrids = {grdUg1, grdUa, grdUg2, grdUg3, grdUh};
    if (btnMaximize->property("tag").toInt() == 0) {
        btnMaximize->setText(QStringLiteral("><"));
        btnMaximize->setProperty("tag", 1);
        move(x(), 0);
        // The sizes are saved before anything is resized, because the way back uses them directly.
        gespeicherteHoehe = height();
        m_gespeicherteGroesse = size();
        m_gespeicherteChartGroesse = chartPlatz->size();
        // With 1040 pixels of screen height and a window of 700, the factor is 1010 / 700, about
        // 1.44, and a chart of 600 by 400 becomes 866 by 577. Both directions use this factor, so
        // the proportions hold, but the width is not checked against the screen.
        const double faktor = static_cast<double>(schirm - 30) / std::max(1, gespeicherteHoehe);
        chartGroesse(m_gespeicherteChartGroesse * faktor);
        resize(m_gespeicherteGroesse * faktor);
        actSkalierenExecute();
        for (GridWidget *g : sweepGrids) {
            // The row takes what the header leaves: a grid 60 high with a header of 24 gets a row
            // of 35. The column width follows the window height actually reached; multiplying
            // before the integer division keeps precision, so 50 * 1010 / 700 gives 72.
            const int knopf = g->horizontalHeader()->height();
            g->verticalHeader()->setDefaultSectionSize(std::max(1, g->height() - knopf - 1));
            g->horizontalHeader()->setDefaultSectionSize(g->horizontalHeader()->defaultSectionSize() * height()
                                                         / std::max(1, gespeicherteHoehe));
            g->hoeheFuerAlleZeilen();
        }
    } else {
        btnMaximize->setText(QStringLiteral("<>"));
        btnMaximize->setProperty("tag", 0);
        // Back to the sizes the window had (a second scaling would add up the rounding).
        chartGroesse(m_gespeicherteChartGroesse);
        resize(m_gespeicherteGroesse);
        actSkalierenExecute();
        for (GridWidget *g : sweepGrids) {
            g->verticalHeader()->setDefaultSectionSize(m_sweepZeilenhoehe);
            g->horizontalHeader()->setDefaultSectionSize(m_sweepSpaltenbreite);
            g->hoeheFuerAlleZeilen();
        }
    }
    // Equal ends collapse the selection band, so none spanned at the old size remains.
    modell.bandStart = modell.bandEnde;
    chartAktualisieren();
}

// The track bar runs in reverse: with a maximum of 100, position 100 sets the left axis to 1 and
// position 1 sets it to 100. The added 1 keeps the axis maximum above zero.
void TfrmKennlinienAuswerten::trkMaximumChange()
{
    AuswerteAchsen &a = modell.achsen;
    a.linksMaxAuto = false;
    a.linksMax = trkMaximum->maximum() - trkMaximum->value() + 1;
    // The effective horizontal range is stored before its automatic flags are cleared, so the
    // bottom axis stays put while the left one changes.
    a.untenMin = modell.untenMinWirksam();
    a.untenMax = modell.untenMaxWirksam();
    a.untenMinAuto = a.untenMaxAuto = false;
    actFadenkreuztabelleLoeschenExecute();
    modell.bandStart = modell.bandEnde;
    if (chkAutoscale->isChecked()) {
        chkAutoscale->setChecked(false);
        chkAutoscaleClick();
    }
    chartAktualisieren();
}

// Prints heading, date and time, chart picture, remarks and a footer on one page. A job already
// running, or one that fails to start, ends the method before any output.
void TfrmKennlinienAuswerten::btnDruckenClick()
{
    Drucker &d = druckerKomponente();
    DruckRaender(15, 10, 10, 0);
    if (d.printing())
        return;
    d.title = QStringLiteral("Valdrix - Auswertung");
    if (!d.beginDoc())
        return;
    DruckInitialisieren();
    DruckPosition(0, 0);
    DruckSchriftart(QStringLiteral("ARIAL"));
    DruckSchriftgroesse(14);
    DruckSteuercode(QStringLiteral("13"));
    DruckText(edtUeberschrift->text());
    DruckSteuercode(QStringLiteral("14"));
    DruckZeileAusgeben();
    druckZustand().ausrichtung = 2;
    DruckSchriftgroesse(10);
    DatumHeute();
    // Date and time pass through the same text buffer, so the date must be copied out before
    // UhrzeitJetzt overwrites it.
    const QString datum = PufferNachText();
    UhrzeitJetzt();
    DruckText(datum + QStringLiteral("  ") + PufferNachText());
    DruckZeileAusgeben();
    // Alignment is shared print state and stays in force until changed, so it is set back after
    // the date line.
    druckZustand().ausrichtung = 1;
    DruckSchriftgroesse(14);
    DruckNeueZeile();
    DruckSchriftgroesse(10);
    DruckNeueZeile();
    // The chart as a picture, through a file of the private temporary folder.
    const QString bild = PrivateTempDatei(QStringLiteral("temp.bmp"));
    crtKennlinie->serienNeu();
    crtKennlinie->grab().toImage().save(bild, "BMP");
    lbild(0, 50, 150, 0, bild);
    DruckNeueZeile();
    MemoDrucken(bemerkungsZeilen());
    DruckNeueZeile();
    druckZustand().linksEinzug = 0;
    DruckPosition(0, 255);
    DruckSchriftgroesse(10);
    DruckSchriftfarbe(Qt::blue);
    DruckSteuercode(QStringLiteral("13"));
    DruckText(Meldungstext(551));
    DruckSteuercode(QStringLiteral("14"));
    DruckSchriftfarbe(Qt::black);
    DruckZeileAusgeben();
    d.endDoc();
    // The printer object is shared, so the title is set back for later print jobs.
    d.title = QStringLiteral("Valdrix");
}
