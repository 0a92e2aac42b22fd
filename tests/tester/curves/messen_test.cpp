// Measuring on the evaluation chart with the program around it: markers placed through the
// curve popup on recorded curves (test mode), deleting and the fifteen-marker limit, the
// popup's curve actions, the moving copy and the band, the formatting dialog, the load line
// and the dissipation hyperbola, the track bar, the background colour, the window size
// button, the chart print, and the picker's keys.
#include "tests/tester/curves/auswertefenster.h"

#include "common/drucklayout.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "platform/drucker.h"
#include "platform/tempordner.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienAuswertenPopUp.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/TfrmValdrix_KennlinienFormatierung.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvencsv.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/ueberwachung.h"
#include "tests/tester/curves/kurvenhilfen.h"
#include "tests/support/testhilfen.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QValueAxis>

#include <cmath>

namespace {

// Seventeen significant digits bring a double through the text form unchanged, so the script
// computes with exactly the values of the program. The result can be empty, which callers check
// before they index into it.
std::vector<std::vector<double>> python(const QString &art, const QList<double> &zahlen)
{
    QStringList argumente = {art};
    for (double z : zahlen)
        argumente << QString::number(z, 'g', 17);
    return PythonZeilen(QStringLiteral("tests/tester/curves/auswertung.py"), argumente);
}

// Fixture for tests that work the evaluation window with real mouse events. Series are numbered
// from 1 in the helpers and in the window's calls, but lie from 0 in the model, so series 25 is
// serien[24].
class Messen : public AuswerteFensterTest {
protected:
    void SetUp() override
    {
        AuswerteFensterTest::SetUp();
        popup = qobject_cast<TfrmKennlinienAuswertenPopUp *>(FensterVon(QStringLiteral("TfrmKennlinienAuswertenPopUp")));
        // The popup exists before it is first opened, so its list texts can be read without
        // showing it.
        ASSERT_TRUE(popup);
    }
    // The popup chooses item when it opens (a click on the list item itself).
    void waehlen(int item, const std::function<void()> &danach = {})
    {
        imModalenDialog<TfrmKennlinienAuswertenPopUp>([item, danach](TfrmKennlinienAuswertenPopUp *p) {
            if (danach)
                danach();
            QListWidgetItem *eintrag = p->lstPopUp->item(item);
            QTest::mouseClick(p->lstPopUp->viewport(), Qt::LeftButton, {}, p->lstPopUp->visualItemRect(eintrag).center());
            if (item == 6)
                p->btnKennlinieSteilheit->click();
        });
    }
    // Rounds to a whole pixel, so the axis values at this position can differ slightly from those
    // of the curve point.
    QPoint pixel(int serie, int punkt) const
    {
        return a->pixelVonWert(a->modell.serien[serie - 1].punkte[punkt]).toPoint();
    }
    // Goes to the viewport, which is where a chart view receives its mouse events. A move has no
    // button of its own; held buttons are passed separately in tasten.
    void maus(QPoint p, Qt::MouseButtons tasten = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, p, a->crtKennlinie->viewport()->mapToGlobal(p), Qt::NoButton, tasten,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &e);
    }
    // A full click. In the release event the set of held buttons is already empty, as with a real
    // mouse.
    void druecken(QPoint p)
    {
        QMouseEvent d(QEvent::MouseButtonPress, p, a->crtKennlinie->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &d);
        QMouseEvent l(QEvent::MouseButtonRelease, p, a->crtKennlinie->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &l);
    }
    // A curve of points straight into a series, as the picker leaves it.
    void kurve(int nummer, const QList<QPointF> &punkte, const QString &titel = QStringLiteral("Ia:test"))
    {
        AuswerteSerie &s = a->modell.serien[nummer - 1];
        s.punkte = punkte;
        s.titel = titel;
        s.inLegende = true;
        a->chartAktualisieren(nummer);
        QCoreApplication::processEvents();
    }
    // A rising cubic from -8 V to 0 V in steps of 0.2 V, from about 0.006 mA up to 4.05 mA for 41
    // points. No two neighbours share a voltage or a current, so a slope exists everywhere except
    // at the last point.
    static QList<QPointF> g1Kurve(int n = 41)
    {
        QList<QPointF> p;
        for (int i = 0; i < n; ++i) {
            const double u = -8.0 + i * 0.2;
            p.append(QPointF(u, 0.05 * (u + 9.0) * (u + 9.0) * (u + 9.0) / 9.0));
        }
        return p;
    }
    TfrmKennlinienauswahl *picker() const
    {
        return qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    }
    TfrmKennlinienAuswertenPopUp *popup = nullptr;
};

} // namespace

TEST_F(Messen, MarkierungenAufAufgenommenenKurvenImTestmodus)
{
    testmodus();
    geraet().delayKennlinie = 20;
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->click();
    // The click returns after the recording has ended, so the curves can be used straight away.
    ASSERT_EQ(ueberwachung().kennlinieLaeuft, 0);

    // G1 curve 1 of system 1 into series 1: the chart shows curves over a negative voltage.
    a->Button1Click();
    // A copy, since series 1 is filled again with the output curve later in this test.
    const QList<QPointF> g1 = a->modell.serien[0].punkte;
    ASSERT_GT(g1.size(), 20);
    maus(a->plotFlaeche().center().toPoint());
    // The axis kind is -1 for curves over a negative grid voltage and 1 for output curves. It
    // decides whether a marker gets a slope S or an internal resistance Ri.
    ASSERT_EQ(a->modell.kurvenAchsenArt, -1);
    int ohneS = 0, mitS = 0;
    const int n = static_cast<int>(g1.size());
    // Positions spread over the curve, with its last point included because that one has no
    // successor. For 41 points these are 2, 10, 13, 20, 27, 30, 39 and 40.
    for (int c : {2, n / 4, n / 3, n / 2, 2 * n / 3, 3 * n / 4, n - 2, n - 1}) {
        const QPoint p = pixel(1, c);
        waehlen(0);
        druecken(p);
        const int zeile = a->modell.aktuelleMarkierung;
        ASSERT_GE(zeile, 0) << c;
        const Markierung &m = a->modell.markierungen[zeile];
        // U and I are the axis values at the click, not the point's.
        const QPointF wert = a->wertBeiPixel(p.x(), p.y());
        EXPECT_EQ(m.u, Runden2(wert.x())) << c;
        EXPECT_EQ(m.i, Runden2(wert.y())) << c;
        // Marker positions are stored as pixels from the left edge of the plot area, not of the
        // view.
        EXPECT_DOUBLE_EQ(m.x, p.x() - a->plotFlaeche().left());
        // The clicked point is the nearest one; identical points give the first of them.
        int index = 0;
        // Needs no bound, since the point at c itself ends the search at the latest.
        while (g1[index] != g1[c])
            ++index;
        // The length test comes first so that the successor is not read behind the end of the
        // list.
        if (index + 1 >= g1.size() || g1[index + 1].x() == g1[index].x()) {
            EXPECT_FALSE(m.hatS()) << c; // last point or equal voltages: no S
            ++ohneS;
            continue;
        }
        // The leading -1 asks for the grid-curve formula. S comes from the clicked point and the
        // one after it, so those four coordinates are all the script needs.
        const auto np = python(QStringLiteral("markierung"),
                               {-1.0, g1[index].x(), g1[index].y(), g1[index + 1].x(), g1[index + 1].y()});
        if (np.empty())
            GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
        ASSERT_TRUE(m.hatS()) << c;
        EXPECT_DOUBLE_EQ(m.s, np[0][0]) << c;
        // The marker keeps S in full precision and the label rounds it to two decimals. The upper
        // text carries the derived value, the lower one voltage and current.
        QString oben, unten;
        a->markierungsTexte(m, oben, unten);
        EXPECT_EQ(oben, ZahlAllgemein(Runden2(np[0][0])) + QStringLiteral("[mA/V], "));
        EXPECT_EQ(unten, ZahlAllgemein(m.u) + QStringLiteral("[V], ") + ZahlAllgemein(m.i) + QStringLiteral("[mA] "));
        ++mitS;
    }
    // Without these counts the loop could pass although one of its two branches never ran.
    EXPECT_GE(ohneS, 1);
    EXPECT_GE(mitS, 3);

    // The output curve: Ri and the dissipation U * I / 1000.
    a->Button2Click();
    const QList<QPointF> aKurve = a->modell.serien[0].punkte;
    ASSERT_GT(aKurve.size(), 20);
    maus(a->plotFlaeche().center().toPoint());
    ASSERT_EQ(a->modell.kurvenAchsenArt, 1);
    int mitRi = 0;
    const int na = static_cast<int>(aKurve.size());
    // For 41 points these are 3, 13, 20 and 27. The lowest ones are taken on the steep start of
    // the curve, where neighbouring currents are likely to differ.
    for (int c : {3, na / 3, na / 2, 2 * na / 3}) {
        waehlen(0);
        druecken(pixel(1, c));
        const Markierung &m = a->modell.markierungen[a->modell.aktuelleMarkierung];
        int index = 0;
        while (aKurve[index] != aKurve[c])
            ++index;
        QString oben, unten;
        a->markierungsTexte(m, oben, unten);
        // Current is in mA, hence the division by 1000: 250 V and 10 mA give 2.5 W. The
        // dissipation is shown even where no Ri can be formed.
        QString soll = ZahlAllgemein(Runden2(m.u * m.i / 1000.0)) + QStringLiteral("[W], ");
        // Ri divides by the current difference, so two equal neighbouring currents leave it unset.
        // Volts over milliamperes give kOhm directly: 10 V over 0.1 mA is 100 kOhm.
        if (index + 1 < aKurve.size() && aKurve[index + 1].y() != aKurve[index].y()) {
            const auto np = python(QStringLiteral("markierung"),
                                   {1.0, aKurve[index].x(), aKurve[index].y(), aKurve[index + 1].x(), aKurve[index + 1].y()});
            ASSERT_FALSE(np.empty());
            ASSERT_TRUE(m.hatRi());
            EXPECT_DOUBLE_EQ(m.ri, np[0][0]) << c;
            soll += ZahlAllgemein(Runden1(np[0][0])) + QStringLiteral("[kOhm] ");
            ++mitRi;
        } else {
            EXPECT_FALSE(m.hatRi());
        }
        // Where Ri is missing, the text is just the wattage with its trailing comma and blank.
        EXPECT_EQ(oben, soll) << c;
        EXPECT_FALSE(m.hatS());
    }
    EXPECT_GE(mitRi, 1);
}

TEST_F(Messen, LoeschenInZehnPixelnUndFuenfzehnMarkierungen)
{
    kurve(1, g1Kurve());
    const QPoint p = pixel(1, 20);
    waehlen(0);
    druecken(p);
    ASSERT_EQ(a->modell.aktuelleMarkierung, 0);
    const Markierung m0 = a->modell.markierungen[0];
    const double mx = m0.x, my = m0.y;
    // The click handler takes pixels of the view while markers count from the corner of the plot
    // area, so this offset has to be added back.
    const QPointF plot = a->plotFlaeche().topLeft();
    // A click at exactly mx + 10 keeps the marker, one at mx - 10 deletes it.
    waehlen(1);
    // The catch range is half open: an offset of -10 lies inside it and +10 outside. Both sides
    // are tested because a symmetric comparison would pass one of them and fail the other.
    a->crtKennlinieClickSeries(1, 20, static_cast<int>(plot.x() + mx + 10), static_cast<int>(plot.y() + my));
    EXPECT_NE(a->modell.markierungen[0].x, 0.0);
    waehlen(1);
    a->crtKennlinieClickSeries(1, 20, static_cast<int>(plot.x() + mx - 10), static_cast<int>(plot.y() + my));
    // A zero position marks the row as free. That is why the loop below starts again at row 0
    // although the old voltage is still in it.
    EXPECT_EQ(a->modell.markierungen[0].x, 0.0);
    EXPECT_EQ(a->modell.markierungen[0].y, 0.0);
    EXPECT_EQ(a->modell.markierungen[0].u, m0.u); // the values stay until the row is filled again

    // New markers take the first free row, so fifteen clicks fill rows 0 to 14 in order.
    for (int i = 0; i < 15; ++i) {
        waehlen(0);
        a->crtKennlinieClickSeries(1, i, pixel(1, i).x(), pixel(1, i).y());
        EXPECT_EQ(a->modell.aktuelleMarkierung, i);
    }
    // Kept to show that the refused sixteenth marker leaves the fifteen rows as they were.
    Markierung vorher[15];
    std::copy(a->modell.markierungen, a->modell.markierungen + 15, vorher);
    prompter.protokoll.clear();
    waehlen(0);
    a->crtKennlinieClickSeries(1, 30, pixel(1, 30).x(), pixel(1, 30).y());
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("max. 15 Markierungen erlaubt!")});
    // After a refusal no row is current. Code that indexes the markers with this value has to
    // check for -1 first.
    EXPECT_EQ(a->modell.aktuelleMarkierung, -1);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(a->modell.markierungen[i].x, vorher[i].x);
        EXPECT_EQ(a->modell.markierungen[i].u, vorher[i].u);
    }
    // The popup's texts come from the message texts; separators keep 54 underscores.
    EXPECT_EQ(popup->lstPopUp->item(11)->text(), QStringLiteral("kopieren der Daten in die Wertetabelle"));
    EXPECT_EQ(popup->lstPopUp->item(3)->text(), QString(54, QLatin1Char('_')));
    // Items 0 to 15. The numbers passed to waehlen() are positions in this list and count the
    // separators too, so an entry added in the middle shifts the ones behind it.
    EXPECT_EQ(popup->lstPopUp->count(), 16);
}

TEST_F(Messen, ZeileBehaeltKeineSteilheitEinerFrueherenMarkierung)
{
    kurve(1, g1Kurve());
    // Set by hand because this test does not first move the mouse across the chart. With -1 a
    // marker gets a slope S.
    a->modell.kurvenAchsenArt = -1;
    waehlen(0);
    druecken(pixel(1, 10));
    ASSERT_EQ(a->modell.aktuelleMarkierung, 0);
    ASSERT_TRUE(a->modell.markierungen[0].hatS());
    // Frees the rows, so the next marker lands in row 0 again and would show a leftover slope
    // there.
    a->actFadenkreuztabelleLoeschenExecute();
    // The same row again, at the last point: no S of its own, none of the earlier marker.
    waehlen(0);
    // Point 40 is the last of 41 and has no successor to form a slope with.
    druecken(pixel(1, 40));
    ASSERT_EQ(a->modell.aktuelleMarkierung, 0);
    const Markierung &m = a->modell.markierungen[0];
    EXPECT_FALSE(m.hatS());
    QString oben, unten;
    a->markierungsTexte(m, oben, unten);
    // With neither S nor Ri the upper text is empty, while voltage and current in the lower one do
    // not depend on a neighbour.
    EXPECT_EQ(oben, QString());
    EXPECT_FALSE(unten.isEmpty());
}

TEST_F(Messen, PopupKurvenaktionen)
{
    kurve(1, g1Kurve(), QStringLiteral("Ia:eins"));
    // Two points, so a point that arrives here from series 1 is easy to count.
    kurve(3, {{-5, 1}, {-4, 2}}, QStringLiteral("drei"));
    // 12 and 13: the last point removed, and put back into whichever curve is clicked.
    waehlen(12);
    druecken(pixel(1, 10));
    EXPECT_EQ(a->modell.serien[0].punkte.size(), 40);
    // Taken from a freshly built curve, since the point is already gone from series 1.
    const QPointF letzter = g1Kurve().last();
    waehlen(13);
    druecken(pixel(3, 0));
    // The stored point goes to the end of the clicked series, even though it was removed from
    // another one.
    EXPECT_EQ(a->modell.serien[2].punkte.last(), letzter);
    waehlen(13); // nothing stored any more
    druecken(pixel(3, 0));
    // Putting a point back uses it up, so the second attempt leaves the count at 3.
    EXPECT_EQ(a->modell.serien[2].punkte.size(), 3);

    // 15: the dotted copy follows the mouse sideways; a click on the chart ends the move.
    waehlen(15);
    druecken(pixel(1, 20));
    EXPECT_EQ(a->modell.verschiebeModus, 1);
    // Series 25 holds the moving copy. As a reference it shows the new positions after each mouse
    // move.
    const AuswerteSerie &kopie = a->modell.serien[24];
    EXPECT_EQ(kopie.titel, QStringLiteral("moved (Ia:eins)"));
    EXPECT_EQ(kopie.farbe, 4227327);
    EXPECT_EQ(a->serien[24]->pen().style(), Qt::DotLine);
    const QRectF plot = a->plotFlaeche();
    // Each offset counts from the same starting pixel, so the moves do not add up. The 7 pixels
    // downwards prove that vertical movement is ignored.
    for (int dx : {30, -45, 12}) {
        const QPoint ziel = pixel(1, 20) + QPoint(dx, 7);
        maus(ziel);
        // The window works with the whole-pixel cross position and rounds the voltage to two
        // decimals, so the expected value is formed the same way.
        const double u = Runden2(a->wertBeiPixel(plot.left() + a->modell.kreuzX, plot.top()).x());
        // Point 20 is the one that was clicked and it follows the mouse. The heights are compared
        // along the whole copy, because a sideways move must not change a current.
        EXPECT_NEAR(kopie.punkte[20].x(), u, 1e-9);
        for (int i = 0; i < kopie.punkte.size(); ++i)
            EXPECT_EQ(kopie.punkte[i].y(), a->modell.serien[0].punkte[i].y());
    }
    // A spot in the corner of the plot area, away from the curve, so the click reaches the chart
    // and not a series.
    druecken(plot.topLeft().toPoint() + QPoint(3, 3));
    EXPECT_EQ(a->modell.verschiebeModus, 0);

    // Left button held: the band follows; outside the plot area it vanishes.
    QMouseEvent d(QEvent::MouseButtonPress, plot.center(), a->crtKennlinie->viewport()->mapToGlobal(plot.center()),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &d);
    maus((plot.center() + QPointF(40, 0)).toPoint(), Qt::LeftButton);
    // Band limits are pixels in the plot area. The pointer moved 40 pixels from the press, so the
    // limits lie 40 apart.
    EXPECT_EQ(a->modell.bandEnde - a->modell.bandStart, 40);
    maus(QPoint(static_cast<int>(plot.right()) + 5, 100), Qt::LeftButton);
    // Both limits at 0 mean that there is no band. The distortion calculation reads them that way
    // too.
    EXPECT_EQ(a->modell.bandStart, 0);
    EXPECT_EQ(a->modell.bandEnde, 0);

    // 4 on series 1 empties it and its copy; 9 resets every format.
    a->modell.serie1Kopie[3] = QPointF(1, 2);
    a->modell.serien[5].breite = 3;
    waehlen(4);
    druecken(pixel(1, 5));
    EXPECT_TRUE(a->modell.serien[0].punkte.isEmpty());
    // A cleared curve is titled with one space, not with an empty text. Comparisons for an unused
    // series must expect that.
    EXPECT_EQ(a->modell.serien[0].titel, QStringLiteral(" "));
    EXPECT_FALSE(a->modell.serien[0].inLegende);
    EXPECT_EQ(a->modell.serie1Kopie[3], QPointF());
    waehlen(9);
    druecken(pixel(3, 1));
    EXPECT_EQ(a->modell.serien[5].breite, 1);
    EXPECT_EQ(a->modell.serien[24].farbe, 0);
    // Each series has its own default style, so the reset is compared with that table and not with
    // one fixed style.
    EXPECT_EQ(a->modell.serien[24].stil, a->modell.standardStil[24]);
}

TEST_F(Messen, KopierenInDieWertetabelleUndSperreDerAufnahme)
{
    kurve(4, {{-3, 0.5}, {-2, 1.5}, {-1, 4}}, QStringLiteral("vier"));
    auto *p = picker();
    ASSERT_TRUE(p);
    // While a recording runs item 11 only logs.
    ueberwachung().kennlinieLaeuft = 1;
    waehlen(11);
    druecken(pixel(4, 1));
    EXPECT_TRUE(log().contains(QStringLiteral("während der Kennlinienaufnahme nicht möglich")));
    // No dialog handler is armed at this point, so a picker that did open would not be closed by
    // the test.
    for (QPushButton *b : {a->Button1, a->Button2, a->btnInKennlinieKlirr})
        b->click(); // no picker opens, no curve changes
    EXPECT_EQ(a->modell.serien[3].punkte.size(), 3);
    ueberwachung().kennlinieLaeuft = 0;

    QString tabelle;
    // Two dialogs follow each other: the popup closes and the picker opens. The handler for the
    // picker is armed inside the popup's handler, before the item is chosen, because it has to be
    // waiting when the picker appears.
    imModalenDialog<TfrmKennlinienAuswertenPopUp>([this, p, &tabelle](TfrmKennlinienAuswertenPopUp *pop) {
        imModalenDialog<TfrmKennlinienauswahl>([p, &tabelle](TfrmKennlinienauswahl *d) {
            // cell() takes the column first. A column is one point, row 1 holds its voltage and
            // row 2 its current. Three points fill columns 1 to 3, so column 4 still shows -99 for
            // no value.
            tabelle = d->grdWertetabelle->cell(2, 1) + QLatin1Char('/') + d->grdWertetabelle->cell(2, 2) + QLatin1Char('/')
                      + d->grdWertetabelle->cell(4, 2);
            EXPECT_EQ(d, p);
            d->btnOKClick();
        });
        pop->lstPopUpClick(11);
    });
    druecken(pixel(4, 1));
    EXPECT_EQ(tabelle, QStringLiteral("-2/1,5/-99"));
    EXPECT_EQ(p->edtBezeichnungKennlinie->text(), QStringLiteral("vier"));
    // The picker remembers the clicked series, here 4, as the place its curve goes back to.
    EXPECT_EQ(p->zielNummer(), 4);
    EXPECT_EQ(a->property("tag").toInt(), 0);
}

TEST_F(Messen, FormatierungStilBreiteFarbeUndRueckgaengig)
{
    auto *f = qobject_cast<TfrmValdrix_KennlinienFormatierung *>(FensterVon(QStringLiteral("TfrmValdrix_KennlinienFormatierung")));
    ASSERT_TRUE(f);
    // Series 21 starts dash-dot-dotted and series 17 dashed. The two cover a style the dialog
    // cannot offer and one it can.
    kurve(21, {{0, 10}, {100, 5}}, QStringLiteral("Pvmax"));
    kurve(17, {{0, 1}, {100, 8}}, QStringLiteral("siebzehn"));
    // Dash-dot-dot opens as dotted (and is dotted from then on).
    imModalenDialog<TfrmKennlinienAuswertenPopUp>([this, f](TfrmKennlinienAuswertenPopUp *pop) {
        imModalenDialog<TfrmValdrix_KennlinienFormatierung>([f](TfrmValdrix_KennlinienFormatierung *d) {
            // The dialog's style group counts from 0: 1 is dashed and 2 is dotted.
            EXPECT_EQ(TfrmKennlinienAuswerten::gruppenIndex(d->rbnLinienstil), 2);
            d->btnOk->click();
        });
        pop->lstPopUpClick(8);
    });
    druecken(pixel(21, 0));
    EXPECT_EQ(a->modell.serien[20].stil, Auswertung::Gepunktet);
    // The format target counts from 0, so series 21 is stored as 20.
    EXPECT_EQ(a->modell.formatZiel, 20);

    // Series 17 is dashed: width 2 draws solid, back to 1 dashed; a cancelled colour dialog
    // and "rückgängig" leave the original colour.
    const int original = a->modell.serien[16].farbe;
    imModalenDialog<TfrmKennlinienAuswertenPopUp>([this, original](TfrmKennlinienAuswertenPopUp *pop) {
        imModalenDialog<TfrmValdrix_KennlinienFormatierung>([this, original](TfrmValdrix_KennlinienFormatierung *d) {
            EXPECT_EQ(TfrmKennlinienAuswerten::gruppenIndex(d->rbnLinienstil), 1);
            // The radio buttons are reached by position, so index 1 means width 2. Their order in
            // the group is part of what this test relies on.
            d->rbnLinienbreite->findChildren<QRadioButton *>()[1]->click();
            // Just the pen turns solid. The chosen style is kept, which is why going back to width
            // 1 brings the dashes back without choosing them again.
            EXPECT_EQ(a->serien[16]->pen().style(), Qt::SolidLine);
            EXPECT_EQ(a->serien[16]->pen().width(), 2);
            d->rbnLinienbreite->findChildren<QRadioButton *>()[0]->click();
            EXPECT_EQ(a->serien[16]->pen().style(), Qt::DashLine);
            // No colour has been queued for the prompter, so the colour dialog answers as
            // cancelled. The next click finds a queued one and takes it.
            d->btnFarbe->click(); // cancelled
            EXPECT_EQ(a->modell.serien[16].farbe, original);
            EXPECT_EQ(a->serien[16]->pen().color(), FarbwertNachFarbe(original));
            prompter.farben.append(QColor(10, 200, 30));
            d->btnFarbe->click();
            EXPECT_EQ(a->serien[16]->pen().color(), QColor(10, 200, 30));
            d->rbnLinienstil->findChildren<QRadioButton *>()[2]->click();
            EXPECT_EQ(a->serien[16]->pen().style(), Qt::DotLine);
            // One click takes back both changes, colour and style, to what the series had when the
            // dialog opened.
            d->btnRueckgaengig->click();
            EXPECT_EQ(a->modell.serien[16].farbe, original);
            EXPECT_EQ(a->serien[16]->pen().color(), FarbwertNachFarbe(original));
            EXPECT_EQ(a->serien[16]->pen().style(), Qt::DashLine);
            d->btnOk->click();
        });
        pop->lstPopUpClick(8);
    });
    druecken(pixel(17, 0));
    EXPECT_EQ(a->modell.serien[16].stil, Auswertung::Gestrichelt);
}

TEST_F(Messen, WiderstandsgeradeUndVerlustleistungshyperbel)
{
    a->edtRa->setText(QStringLiteral("7000"));
    a->edtUb->setText(QStringLiteral("250"));
    a->btnWiderstandsgerade->click();
    const AuswerteSerie &g = a->modell.serien[21];
    // The line joins the short-circuit current on the left axis and the supply voltage on the
    // bottom axis. 250 V over 7000 Ohm is 35.7 mA, and the end point is cut to whole milliamperes,
    // hence 35.
    EXPECT_EQ(g.punkte, (QList<QPointF>{{0, 35}, {250, 0}}));
    EXPECT_EQ(g.titel, QStringLiteral("RA = 7000 Ohm"));
    EXPECT_TRUE(g.inLegende);
    a->edtRa->setText(QStringLiteral("7k"));
    a->btnWiderstandsgerade->click();
    EXPECT_EQ(prompter.meldungen().size(), 1); // refused, nothing drawn
    // The number is checked before the old line is cleared, so refused input leaves the drawn line
    // standing.
    EXPECT_EQ(g.punkte.size(), 2);

    // The hyperbola of system 1's maximum dissipation (row 19 of the tube data).
    a->updSystemNr->setValue(2);
    a->updSystemNr->setValue(1);
    ASSERT_EQ(a->labWatt->text(), h->grdRoehrenDaten->cell(1, 19));
    const double watt = TextNachDouble(a->labWatt->text());
    ASSERT_GT(watt, 0.0);
    // The curve is drawn across the bottom axis, so the range has to be fixed here for the points
    // to be predictable.
    a->modell.achsen.untenMinAuto = a->modell.achsen.untenMaxAuto = false;
    a->modell.achsen.untenMin = -100.0;
    a->modell.achsen.untenMax = 300.0; // a step lands on 0 V
    a->btnVerlustleistungshyperbel->click();
    const AuswerteSerie &hy = a->modell.serien[20];
    EXPECT_EQ(hy.titel, QStringLiteral("Pvmax: ") + a->labWatt->text() + QStringLiteral(" W"));
    ASSERT_GT(hy.punkte.size(), 10);
    // The current is P * 1000 / U, so 0 V must be left out. Each remaining point has to give back
    // the same product, 1000 times the wattage since the current is in mA.
    for (const QPointF &p : hy.punkte) {
        EXPECT_NE(p.x(), 0.0);
        EXPECT_NEAR(p.x() * p.y(), watt * 1000.0, 1e-9);
    }
    a->labWatt->setText(QStringLiteral("0"));
    // With 0 W the curve would lie on the axis, so the button refuses and shows a message.
    a->btnVerlustleistungshyperbel->click();
    EXPECT_TRUE(prompter.meldungen().contains(QStringLiteral("Pvmax darf nicht 0 sein!")));
}

TEST_F(Messen, SchiebereglerHintergrundfarbeUndFenstergroesse)
{
    kurve(1, g1Kurve());
    waehlen(0);
    druecken(pixel(1, 10));
    ASSERT_NE(a->modell.markierungen[0].x, 0.0);
    a->chkAutoscale->setChecked(true);
    a->chkAutoscaleClick();
    // Moves the slider away first so that the next setValue is certain to be a change and to reach
    // its handler.
    a->trkMaximum->setValue(1);
    a->trkMaximum->setValue(a->trkMaximum->maximum() - 9);
    // The slider runs backwards: the axis end is maximum + 1 - value. Nine below the maximum gives
    // 10, and value 1 gives the full maximum.
    EXPECT_EQ(a->achseLinks->max(), 10.0);
    // Moving the slider is a manual choice of scale and switches the automatic one off, for the
    // bottom axis as well as the left one.
    EXPECT_FALSE(a->modell.achsen.linksMaxAuto);
    EXPECT_FALSE(a->modell.achsen.untenMinAuto);
    EXPECT_FALSE(a->chkAutoscale->isChecked());
    // Markers are stored as pixels, so after a change of scale they would point at other values.
    // The window drops them.
    EXPECT_EQ(a->modell.markierungen[0].x, 0.0);
    a->trkMaximum->setValue(1);
    EXPECT_EQ(a->achseLinks->max(), a->trkMaximum->maximum());

    // Moving from the chart onto a tab page takes the cross away.
    maus(a->plotFlaeche().center().toPoint());
    ASSERT_GT(a->modell.kreuzX, 0);
    QWidget *seite = a->findChild<QWidget *>(QStringLiteral("tabExport"));
    // The event goes straight to the tab page, because it is the page that has to notice the
    // pointer and take the cross away.
    QMouseEvent ueberSeite(QEvent::MouseMove, QPointF(5, 5), seite->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(seite, &ueberSeite);
    EXPECT_EQ(a->modell.kreuzX, 0);
    EXPECT_EQ(a->modell.kreuzY, 0);

    const int farbe = a->modell.markierungsFarbe;
    a->btnHintergrundfarbe->click(); // cancelled
    EXPECT_EQ(a->modell.markierungsFarbe, farbe);
    prompter.farben.append(QColor(255, 255, 0));
    a->btnHintergrundfarbe->click();
    EXPECT_EQ(a->modell.markierungsFarbe, FarbeNachFarbwert(QColor(255, 255, 0)));

    const int hoehe = a->height();
    // A planted band. Its limits are pixels of the old window size, so resizing has to empty it,
    // which shows as equal start and end.
    a->modell.bandStart = 10;
    a->modell.bandEnde = 60;
    a->btnMaximize->click();
    EXPECT_EQ(a->btnMaximize->text(), QStringLiteral("><"));
    EXPECT_EQ(a->modell.bandStart, a->modell.bandEnde);
    a->btnMaximize->click();
    EXPECT_EQ(a->btnMaximize->text(), QStringLiteral("<>"));
    // Two pixels of tolerance are left for layout and rounding when the window returns to its
    // former height.
    EXPECT_NEAR(a->height(), hoehe, 2);
}

TEST_F(Messen, GrafikDruckenAlsPdf)
{
    kurve(1, g1Kurve());
    a->edtUeberschrift->setText(QStringLiteral("EF80 Auswertung"));
    a->memBemerkungAuswertung->setPlainText(QStringLiteral("Bemerkung eins"));
    // The folder is created before it is set as the place for temporary files.
    QDir().mkpath(ordner.datei(QStringLiteral("tmp")));
    PrivaterTempOrdnerSetzen(ordner.datei(QStringLiteral("tmp")));
    const QString pdf = ordner.datei(QStringLiteral("auswertung.pdf"));
    // Has to come before the click, since printing starts at once and uses the target set at that
    // moment.
    druckerKomponente().setzeZiel(Drucker::Ziel::PdfDatei, pdf);
    a->btnDrucken->click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(druckerKomponente().title, QStringLiteral("Valdrix"));
    // DatumHeute leaves the date in a shared text buffer, so it must be fetched right behind the
    // call, before anything else writes there.
    DatumHeute();
    const QString datum = PufferNachText();
    // Done before the check for the tools below, so a skipped run leaves no print settings behind
    // for later tests either.
    druckZustandZuruecksetzen();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // That the PDF is written has been checked by now; the tools are needed just to look at its
    // text and picture.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QProcess t;
    t.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(TestHilfen::kHaengtMs));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    for (const QString &s : {QStringLiteral("EF80 Auswertung"), datum, QStringLiteral("Bemerkung eins"),
                             QStringLiteral("erstellt mit 'Valdrix - professional tube-testing-system'")})
        EXPECT_TRUE(text.contains(s)) << qPrintable(s) << "\n" << qPrintable(text);
    // At 254 dpi one pixel is 0.1 mm: the chart picture starts 50 mm below the top margin
    // (10 mm) and 15 mm from the left edge, 150 mm wide; the red curve lies inside it.
    QProcess b;
    // With -singlefile the picture is named seite.png, without a page number, which is the name
    // loaded below.
    b.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                       pdf, ordner.datei(QStringLiteral("seite"))});
    ASSERT_TRUE(b.waitForFinished(TestHilfen::kHaengtMs));
    QImage seite(ordner.datei(QStringLiteral("seite.png")));
    ASSERT_FALSE(seite.isNull());
    int rot = 0, rotAusserhalb = 0;
    // Looking at every second pixel in both directions is a quarter of the work, and a curve
    // across the picture is still hit often enough.
    for (int y = 0; y < seite.height(); y += 2)
        for (int x = 0; x < seite.width(); x += 2) {
            const QColor c = seite.pixelColor(x, y);
            // Reddish: the thin curve is scaled into the page and smoothed.
            if (c.red() > 120 && c.red() > c.green() + 50 && c.red() > c.blue() + 50) {
                // In tenths of a millimetre: 600 is the 10 mm margin plus 50 mm, and 150 to 1650
                // is the picture's width of 150 mm from 15 mm on.
                const bool innen = y >= 600 && x >= 150 && x <= 1650;
                (innen ? rot : rotAusserhalb) += 1;
            }
        }
    EXPECT_GT(rot, 10);
    // Red outside the frame would mean that the chart was placed or scaled wrongly, even if enough
    // of the curve lies inside.
    EXPECT_EQ(rotAusserhalb, 0);
}

TEST_F(Messen, EinfuegenUndEntfernenErreichenDenPickerAuchAusDemGrid)
{
    auto *p = picker();
    ASSERT_TRUE(p);
    p->show();
    QCoreApplication::processEvents();
    // Each cell holds its own column number, so a shift shows at once which column moved where.
    for (int c = 1; c <= 41; ++c)
        p->grdWertetabelle->setCell(c, 1, QString::number(c));
    // The arguments are row 1 and column 3, the other way round from cell(3, 1) below, which means
    // the same cell.
    p->grdWertetabelle->setCurrentCell(1, 3);
    p->grdWertetabelle->setFocus();
    // The keys as a keyboard gives them (Delete carries the text DEL, which a grid takes as
    // the start of an edit), to the widget that has the focus.
    auto taste = [](int key, const QString &text) {
        QWidget *fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(fokus, &druck);
        QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(fokus, &los);
    };
    p->activateWindow();
    // Keyboard focus is counted for the active window, so the picker is made active before the
    // focus is set again and checked.
    QApplication::setActiveWindow(p);
    p->grdWertetabelle->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), p->grdWertetabelle);
    taste(Qt::Key_Insert, QString());
    // Insert puts a 0 into column 3 and pushes the rest to the right, so the old 3 is now in
    // column 4 and the 41 drops off the end.
    EXPECT_EQ(p->grdWertetabelle->cell(3, 1), QStringLiteral("0"));
    EXPECT_EQ(p->grdWertetabelle->cell(4, 1), QStringLiteral("3"));
    taste(Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(p->grdWertetabelle->cell(3, 1), QStringLiteral("3"));
    // With a cell open for editing the keys act on the table too.
    p->grdWertetabelle->editItem(p->grdWertetabelle->item(1, 3));
    QCoreApplication::processEvents();
    // The focus now sits in the cell editor, a child of the grid, which would take Delete for its
    // own text. The key has to be caught before it gets there.
    ASSERT_NE(QApplication::focusWidget(), p->grdWertetabelle);
    ASSERT_TRUE(p->grdWertetabelle->isAncestorOf(QApplication::focusWidget()));
    taste(Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(p->grdWertetabelle->cell(3, 1), QStringLiteral("4"));
    // The 41 was lost on inserting, and the two deletions each moved a 0 in from the right.
    EXPECT_EQ(p->grdWertetabelle->cell(41, 1), QStringLiteral("0"));
    p->reject();
    // Closed, the window previews no key any more.
    EXPECT_FALSE(p->isVisible());
}

TEST_F(Messen, ReimportZeigtPVmaxUndRaNebenIhrenZeilen)
{
    auto *d = qobject_cast<TfrmKennlinienCsvZurueckladen *>(FensterVon(QStringLiteral("TfrmKennlinienCsvZurueckladen")));
    ASSERT_TRUE(d);
    // The window has to be shown and laid out first, otherwise rows and labels have no final
    // positions to compare.
    d->show();
    QCoreApplication::processEvents();
    const std::pair<const char *, int> labels[] = {{"labPVmax", 21}, {"labRA", 22}};
    for (const auto &[name, zeile] : labels) {
        auto *l = d->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_TRUE(l) << name;
        EXPECT_TRUE(l->isVisible());
        // The rectangle is in coordinates of the grid's viewport and the label's in those of its
        // parent. Both are mapped to the window before they are compared.
        const QRect r = d->grdKopierenNach->visualRect(d->grdKopierenNach->model()->index(zeile, 0));
        const int zeileMitte = d->grdKopierenNach->viewport()->mapTo(d, r.center()).y();
        const QRect lr(l->mapTo(d, QPoint(0, 0)), l->size());
        EXPECT_GE(zeileMitte, lr.top()) << name;
        EXPECT_LE(zeileMitte, lr.bottom()) << name;
        // The label must start to the right of the grid; two pixels are allowed for the frame.
        EXPECT_GT(lr.left(), d->grdKopierenNach->mapTo(d, QPoint(0, 0)).x() + d->grdKopierenNach->width() - 2);
    }
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("labPVmax"))->text(), QStringLiteral("PVmax"));
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("labRA"))->text(), QStringLiteral("RA"));
    d->hide();
}

namespace {

// The EF80's G1 curves recorded against the simulated tester, then measured in the window.
class MessenAmSimulator : public ProgrammAmSimulator {
protected:
    // The recording runs to its end before the window opens, so the tests start with a filled
    // curve set. The tube has to be in place first, because its data decide the voltages.
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        // With a time constant of 0 the simulated anode voltage follows without lag, so the short
        // delay per point does not distort the curves.
        sim.anodeZeitkonstanteSetzen(0.0);
        geraet().delayKennlinie = 20;
        einsetzen(QStringLiteral("EF80"));
        h->chkG1->setChecked(true);
        h->chkAG2->setChecked(false);
        KennlinienAufnahme(h->pruefUmgebung(), h->kennlinienUmgebung()).ausfuehren();
        // Cleared entries hold -99, so a positive current well along the second curve shows that
        // it was really recorded. The log is printed if it was not.
        ASSERT_GT(kurvensatz().iaWert(0, 1, 1, 30), 0.0) << qPrintable(log());
        a = Auswertefenster();
        ASSERT_TRUE(a);
        a->show();
        QCoreApplication::processEvents();
    }
    // Voltage and current of each pair in turn, the flat form the script takes. The table holds
    // the curve last evaluated, so it is read after the calculation it belongs to.
    QList<double> tabelle() const
    {
        QList<double> z;
        for (const Auswerterechnung::Wertepunkt &w : a->wertetabelle())
            z << w.u << w.i;
        return z;
    }
    QStringList labels() const
    {
        QStringList t;
        for (QLabel *l : ergebnisLabels())
            t << l->text();
        return t;
    }
    // The order is fixed: it matches the script's first thirteen results and the list of
    // tolerances. Index 6 is the supply voltage.
    QList<QLabel *> ergebnisLabels() const
    {
        return {a->labG1Gleichspannung, a->labG1Wechselspannung, a->labKathodenwiderstand, a->labIaRuhe,
                a->labIg2Ruhe, a->labIkRuhe, a->labUbetrieb, a->labUa, a->labVerstaerkung, a->labDynamischeSteilheit,
                a->labWechselstromleistung, a->labAnodenverlustleistung, a->labGesamtklirrfaktor};
    }
    // Press and drag without a release, so the band is left standing. von and bis count from the
    // left edge of the plot area.
    void band(int von, int bis)
    {
        const QRectF p = a->plotFlaeche();
        const QPointF start(p.left() + von, p.center().y());
        QMouseEvent d(QEvent::MouseButtonPress, start, a->crtKennlinie->viewport()->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &d);
        const QPointF ende(p.left() + bis, p.center().y() + 5);
        QMouseEvent m(QEvent::MouseMove, ende, a->crtKennlinie->viewport()->mapToGlobal(ende), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &m);
    }
    TfrmKennlinienAuswerten *a = nullptr;
};

} // namespace

TEST_F(MessenAmSimulator, SteilheitskurveWieNumpy)
{
    a->Button1Click();
    AuswerteSerie &ia = a->modell.serien[0];
    ASSERT_GT(ia.punkte.size(), 20);
    // The slope curve takes its title from this one: "Ia" turns into "S", followed by the number
    // of the slope curve and, if chosen, the factor.
    ia.titel = QStringLiteral("Ia:170V");
    auto *popup = qobject_cast<TfrmKennlinienAuswertenPopUp *>(FensterVon(QStringLiteral("TfrmKennlinienAuswertenPopUp")));
    const QPoint stelle = a->pixelVonWert(ia.punkte[ia.punkte.size() / 2]).toPoint();
    for (int nr : {1, 2}) {
        imModalenDialog<TfrmKennlinienAuswertenPopUp>([nr](TfrmKennlinienAuswertenPopUp *p) {
            // Choosing the slope entry does not close the popup. It swaps the list for the
            // settings, and the button below closes it.
            p->lstPopUpClick(6);
            EXPECT_TRUE(p->grpSteilheit->isVisible());
            EXPECT_FALSE(p->lstPopUp->isVisible());
            p->UpDSteilheitskennlinie->setValue(nr);
            (nr == 2 ? p->rbnX10 : p->rbnX1)->setChecked(true);
            p->btnKennlinieSteilheit->click();
        });
        // Returns after the popup has closed and the slope curve has been computed, so its series
        // can be read at once.
        a->crtKennlinieClickSeries(1, ia.punkte.size() / 2, stelle.x(), stelle.y());
        // The list is back for the next opening.
        EXPECT_FALSE(popup->lstPopUp->isHidden());
        EXPECT_TRUE(popup->grpSteilheit->isHidden());
        // Slope curve 1 is series 23 and slope curve 2 is series 24, at index 22 and 23.
        const AuswerteSerie &s = a->modell.serien[21 + nr];
        EXPECT_EQ(s.titel, nr == 1 ? QStringLiteral("S:170V(1)") : QStringLiteral("S:170V(2) x 10"));
        EXPECT_TRUE(s.inLegende);
        // The scale factor comes first and the table behind it. The table is what the window
        // itself fitted, so both sides use the same points.
        const auto np = python(QStringLiteral("steilheit"), QList<double>{nr == 2 ? 10.0 : 1.0} + tabelle());
        if (np.empty())
            GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
        // The script's first row holds the degree of the polynomial and each further row one
        // point, which is why it has one row more than the series.
        EXPECT_EQ(a->polynomfit.grad, static_cast<int>(np[0][0]));
        ASSERT_EQ(s.punkte.size() + 1, static_cast<qsizetype>(np.size()));
        // The tolerance is taken from the steepest value, so points near zero slope are not held
        // to an impossible relative error. With 7 mA/V at most, 0.0007 is allowed.
        double groesste = 0.0;
        for (std::size_t i = 1; i < np.size(); ++i)
            groesste = std::max(groesste, std::fabs(np[i][1]));
        for (int i = 0; i < s.punkte.size(); ++i) {
            EXPECT_DOUBLE_EQ(s.punkte[i].x(), np[i + 1][0]);
            EXPECT_NEAR(s.punkte[i].y(), np[i + 1][1], 1e-4 * groesste) << i;
        }
    }
    EXPECT_TRUE(prompter.meldungen().isEmpty());

    // Five candidates fit degree 3 and report degree 4; four report it and draw nothing.
    for (int kandidaten : {5, 4}) {
        QList<QPointF> wenige;
        // Two points more than candidates are needed, so 7 points give five and 6 points give
        // four. The values lie on a parabola with a small bend.
        for (int i = 0; i < kandidaten + 2; ++i)
            wenige.append(QPointF(-5.0 + i, 1.0 + i + 0.3 * i * i));
        a->modell.serien[5].punkte = wenige;
        a->modell.serien[5].titel = QStringLiteral("Ia:wenig");
        a->chartAktualisieren(6);
        // Removes the slope curve drawn earlier, so an empty series below really means that
        // nothing was drawn.
        a->modell.serien[22].punkte.clear();
        prompter.protokoll.clear();
        imModalenDialog<TfrmKennlinienAuswertenPopUp>([](TfrmKennlinienAuswertenPopUp *p) {
            p->lstPopUpClick(6);
            p->UpDSteilheitskennlinie->setValue(1);
            p->reject(); // any way of closing runs the slope curve
        });
        a->crtKennlinieClickSeries(6, 2, 0, 0);
        EXPECT_EQ(prompter.meldungen(),
                  QStringList{QStringLiteral("ERROR -- Specified polyfit_order > (polyfit_AnzahlWertepaare - 1).")})
            << kandidaten;
        // With five candidates the curve appears at all 7 points despite the message, while with
        // four the series stays empty.
        EXPECT_EQ(a->modell.serien[22].punkte.size(), kandidaten == 5 ? kandidaten + 2 : 0) << kandidaten;
    }
}

TEST_F(MessenAmSimulator, KlirrfaktorUndSchaltungWieNumpy)
{
    auto *klirr = a->findChild<QWidget *>(QStringLiteral("tabKlirrfaktor"));
    a->PageControl1->setCurrentWidget(klirr);
    // Loads anode current into series 1 and screen current into series 2, and fills in the remark.
    // The calculation below needs both.
    a->btnInKennlinieKlirr->click();
    EXPECT_EQ(a->modell.serien[0].titel, QStringLiteral("Ia"));
    EXPECT_EQ(a->modell.serien[1].titel, QStringLiteral("Ig2"));
    EXPECT_EQ(a->memBemerkungAuswertung->toPlainText(), QStringLiteral("Arbeitskennlinien"));
    ASSERT_EQ(a->modell.kurvenAchsenArt, -1);
    ASSERT_GT(a->modell.serien[1].punkte.size(), 10);

    // Refusals: no Ra, no band.
    a->edtRA2->setText(QStringLiteral("0"));
    a->btnKlirrfaktorRechnen->click();
    // A valid load resistance, so that the second attempt gets past that check and fails on the
    // missing band.
    a->edtRA2->setText(QStringLiteral("10000"));
    a->modell.bandStart = a->modell.bandEnde = 0;
    a->btnKlirrfaktorRechnen->click();
    EXPECT_EQ(prompter.meldungen(),
              (QStringList{QStringLiteral("Ra[Ohm] fehlt - mit welchem Arbeitswiderstand wurde die Kennlinie aufgenommen?"),
                           QStringLiteral("bitte erst Bereich mit Maus auswählen")}));
    // A refused calculation writes no label, so each one still shows its initial 0.
    for (const QString &t : labels())
        EXPECT_EQ(t, QStringLiteral("0"));

    const QRectF plot = a->plotFlaeche();
    // A stretch of the plot where the tube conducts. For a plot 600 pixels wide it runs from 270
    // to 482.
    const int von = static_cast<int>(plot.width() * 0.45), bis = static_cast<int>(plot.width() * 0.8) + 2;
    band(von, bis);
    ASSERT_EQ(a->modell.bandStart, von);
    ASSERT_EQ(a->modell.bandEnde, bis);
    prompter.protokoll.clear();
    a->btnKlirrfaktorRechnen->click();
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << qPrintable(prompter.meldungen().join(QLatin1Char('\n')));
    const QStringList ergebnis = labels();
    // The calculation does not use the raw band limits but those returned here, so the voltages
    // for the script are read at the adjusted pixels.
    const Auswerterechnung::KlirrBereich b = Auswerterechnung::klirrBereich(von, bis);
    const double us = a->wertBeiPixel(plot.left() + b.start, plot.top()).x();
    const double ue = a->wertBeiPixel(plot.left() + b.ende, plot.top()).x();
    // The number of screen-current points is sent ahead of the two tables, since without it the
    // script could not tell where one ends and the other begins.
    QList<double> zahlen = {us, ue, 10000.0, TextNachDouble(h->grdRoehrenDaten->cell(1, 38)), 1.0, 1.0,
                            static_cast<double>(a->modell.serien[1].punkte.size())};
    zahlen += tabelle();
    for (const QPointF &p : a->modell.serien[1].punkte)
        zahlen << p.x() << p.y();
    const auto np = python(QStringLiteral("klirr"), zahlen);
    if (np.empty())
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    // Thirteen label values and the three bars of the chart.
    ASSERT_EQ(np[0].size(), 16u);
    // Each label within its last rounding step: 0.1 V, 1 ohm, 0.01 elsewhere.
    const double schritte[13] = {0.05, 0.1, 1, 0.01, 0.01, 0.01, 0.1, 0.1, 0.01, 0.01, 0.01, 0.01, 0.01};
    // Labels are rounded text while the script gives full numbers, so one rounding step is
    // allowed, plus a trace for the binary form of the decimals.
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(TextNachDouble(ergebnis[i]), np[0][i], schritte[i] + 1e-9) << i << " " << qPrintable(ergebnis[i]);
    EXPECT_GT(TextNachDouble(a->labIg2Ruhe->text()), 0.0);
    // Without the resistor option the supply voltage equals the anode voltage. The option is
    // switched on further down, and then the two can differ.
    EXPECT_EQ(a->labUbetrieb->text(), a->labUa->text());
    const QList<QBarSet *> balken = a->SeriesKlirrfaktor->barSets();
    ASSERT_EQ(balken.size(), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(balken[0]->at(k), np[0][13 + k], 0.01 + 1e-9) << k;

    // Right to left: the same; with "Widerstand" the supply is the recording voltage.
    a->modell.bandStart = bis;
    a->modell.bandEnde = von;
    a->chkWiderstand->setChecked(true);
    a->btnKlirrfaktorRechnen->click();
    QStringList rueckwaerts = labels();
    EXPECT_EQ(a->labUbetrieb->text(), ZahlAllgemein(TextNachDouble(h->grdRoehrenDaten->cell(1, 38))));
    // The supply voltage is the one label meant to differ and has just been checked, so it is
    // evened out before the lists are compared.
    rueckwaerts[6] = ergebnis[6];
    EXPECT_EQ(rueckwaerts, ergebnis);

    // A band of 1 to 3 pixels cannot be computed: every label stays.
    a->modell.bandStart = von;
    // Three pixels leave too little range for the calculation. It has to notice this before
    // writing, so that the old results remain complete.
    a->modell.bandEnde = von + 3;
    const QStringList vorher = labels();
    prompter.protokoll.clear();
    a->btnKlirrfaktorRechnen->click();
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("Berechnung nicht möglich: Nur eine Kennlinie laden und Arbeitsbereich festlegen")});
    EXPECT_EQ(labels(), vorher);

    // An output-curve chart is refused.
    a->btnLoeschenClick();
    // Voltages from 0 to 200 V make this an output curve. The distortion calculation needs a grid
    // curve and refuses with its own message.
    a->modell.serien[0].punkte = {{0, 0.5}, {100, 8}, {200, 9}};
    a->chartAktualisieren(1);
    prompter.protokoll.clear();
    a->btnKlirrfaktorRechnen->click();
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Klirrfaktorberechnung ist nur aus G1-Kennlinie möglich")});
}

TEST_F(MessenAmSimulator, MarkierungenAufDerAufgenommenenKurve)
{
    a->Button1Click();
    const QList<QPointF> g1 = a->modell.serien[0].punkte;
    ASSERT_GT(g1.size(), 20);
    a->modell.kurvenAchsenArt = -1;
    int mitS = 0;
    // Every fifth point from the fourth on; the short test-mode path is not used here, so the
    // currents come from the simulated tester.
    for (int c = 3; c < g1.size(); c += 5) {
        const QPoint p = a->pixelVonWert(g1[c]).toPoint();
        imModalenDialog<TfrmKennlinienAuswertenPopUp>([](TfrmKennlinienAuswertenPopUp *pop) { pop->lstPopUpClick(0); });
        // The point's index is handed over directly, so no nearest point is searched, and g1[c]
        // with its successor is the right pair even where points repeat.
        a->crtKennlinieClickSeries(1, c, p.x(), p.y());
        const Markierung &m = a->modell.markierungen[a->modell.aktuelleMarkierung];
        const QPointF wert = a->wertBeiPixel(p.x(), p.y());
        EXPECT_EQ(m.u, Runden2(wert.x()));
        EXPECT_EQ(m.i, Runden2(wert.y()));
        if (c + 1 >= g1.size() || g1[c + 1].x() == g1[c].x()) {
            EXPECT_FALSE(m.hatS()) << c;
            continue;
        }
        const auto np = python(QStringLiteral("markierung"), {-1.0, g1[c].x(), g1[c].y(), g1[c + 1].x(), g1[c + 1].y()});
        if (np.empty())
            GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
        EXPECT_DOUBLE_EQ(m.s, np[0][0]) << c;
        ++mitS;
    }
    // At least two points must have reached the comparison with the script, otherwise the loop has
    // tested just the missing slopes.
    EXPECT_GE(mitS, 2);
}
