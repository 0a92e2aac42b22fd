// The measured-data loader's steps for the curves, through the main window's load button:
// a stabiliser measurement refills the stabiliser window, and stored curves are drawn
// into the main-window charts again.
#include "common/tagdatei.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/curves/kurvensatz.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QLineEdit>

namespace {

class MessdatenKurven : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        testmodus();
    }
    // The window's measurement with the curve set as it stands, written and loaded back.
    void speichernUndLaden(const QString &roehre)
    {
        Messdaten m = MessdatenErfassen(h->pruefUmgebung());
        m.roehreAngefragt = roehre;
        const QString pfad = ordner.datei(QStringLiteral("kurven.rmd"));
        ASSERT_TRUE(TagDateiSchreiben(pfad, [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
        kurvensatzZuruecksetzen();
        h->KennlinienTabellenFuellen();
        prompter.texte.append(pfad);
        h->findChild<QPushButton *>(QStringLiteral("btnMessdatenLaden"))->click();
    }
    static QList<QPointF> punkte(KurvenSerie *s)
    {
        QList<QPointF> p;
        for (int i = 0; s && i < s->anzahl(); ++i)
            p.append(s->punkt(i));
        return p;
    }
};

} // namespace

TEST_F(MessdatenKurven, StabiliserFileRefillsItsWindow)
{
    laden(QStringLiteral("0A2"));
    Kurvensatz &ks = kurvensatz();
    KurvenartLoeschen(Kurven::kA);
    for (int j = 0; j < 10; ++j) {
        ks.uWert(Kurven::kA, 1, 1, j) = 150.0 + 0.25 * j;
        ks.iaWert(Kurven::kA, 1, 1, j) = 2.5 + 1.5 * j;
        ks.uWert(Kurven::kA, 1, 2, j) = 160.0 + 5.0 * j;
    }
    h->grdEmission->setCell(1, 9, QStringLiteral("170,1"));
    speichernUndLaden(QStringLiteral("0A2"));

    auto *s = qobject_cast<TfrmValdrixStabi *>(FensterVon(QStringLiteral("TfrmValdrixStabi")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->edtUzuend->text(), QStringLiteral("170,1"));
    EXPECT_EQ(s->grdMesswerte->cell(2, 1), QStringLiteral("2,5"));
    EXPECT_EQ(s->grdMesswerte->cell(1, 1), QStringLiteral("150"));
    EXPECT_EQ(s->grdMesswerte->cell(0, 1), QStringLiteral("160"));
    EXPECT_EQ(s->grdMesswerte->cell(0, 10), QStringLiteral("205"));
    EXPECT_TRUE(s->grdMesswerte->cell(0, 11).isEmpty());
    // The chart first gets the points with whole-number currents, then the redraw of the
    // stored curve.
    const QList<QPointF> p = punkte(kurvensatz().serienIa[1][Kurven::kA][1]);
    ASSERT_GE(p.size(), 10);
    EXPECT_EQ(p[0], QPointF(150.0, 2.0));
    EXPECT_EQ(p[9], QPointF(152.25, 16.0));
}

TEST_F(MessdatenKurven, StoredCurvesAreDrawnAgain)
{
    laden(QStringLiteral("EF80"));
    Kurvensatz &ks = kurvensatz();
    for (int art : {Kurven::kG1, Kurven::kA})
        KurvenartLoeschen(art);
    for (int j = 0; j < Kurven::kPunkte; ++j) {
        ks.uWert(Kurven::kA, 1, 1, j) = 5.0 * j;
        ks.iaWert(Kurven::kA, 1, 1, j) = 0.25 * j + 0.1;
        ks.uWert(Kurven::kG1, 1, 1, j) = -0.1 * j;
        ks.iaWert(Kurven::kG1, 1, 1, j) = j < 30 ? 12.0 - 0.4 * j : 0.0;
    }
    speichernUndLaden(QStringLiteral("EF80"));
    const QList<QPointF> a = punkte(kurvensatz().serienIa[1][Kurven::kA][1]);
    ASSERT_EQ(a.size(), Kurven::kPunkte) << qPrintable(log());
    EXPECT_EQ(a[40], QPointF(200.0, 10.1));
    // G1 curve: the points with current.
    const QList<QPointF> g = punkte(kurvensatz().serienIa[1][Kurven::kG1][1]);
    ASSERT_EQ(g.size(), 30);
    EXPECT_EQ(g[0], QPointF(0.0, 12.0));
    // Nothing was switched while drawing.
    EXPECT_EQ(kurvensatz().neuZeichnen, 0);
}

TEST_F(MessdatenKurven, StabiliserInTestModeIgnitesAtTheFirstStep)
{
    // Without hardware the first step of the search counts as ignition (50 mA).
    geraet().karteVersionG3 = 9.5;
    geraet().karteVersionA = 9.5;
    geraet().bereichA = {0.1, 0, 0, 400.0};
    laden(QStringLiteral("0A2"));
    pruefung().stapelStabi = 1;
    h->btnStabiClick();
    auto *s = qobject_cast<TfrmValdrixStabi *>(FensterVon(QStringLiteral("TfrmValdrixStabi")));
    ASSERT_TRUE(s && s->isVisible());
    s->btnMessenClick();
    EXPECT_EQ(s->edtUzuend->text(), QStringLiteral("165,0")) << qPrintable(log());
    EXPECT_TRUE(log().contains(Meldungstext(444)));
    s->close();
}
