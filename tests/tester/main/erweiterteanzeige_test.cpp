// The extended display window among all windows of the program: what a live-value tick
// writes into it, the instrument captions after the rail labels, and a tick that fails.
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "tester/ampel/ampel.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include "tests/tester/zustand.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QColor kBlassgelb(254, 252, 216);
const QColor kGrau(128, 128, 128);

class ErweiterteAnzeige : public ::testing::Test {
protected:
    TfrmHaupt *h = nullptr;
    TfrmValdrixErweiterteAnzeige *e = nullptr;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        haupt().einmalFlag = 1; // no start-up sequence
        FensterAlleErzeugen(nullptr);
        h = frmHaupt();
        e = frmErweiterteAnzeige();
        ASSERT_NE(h, nullptr);
        ASSERT_NE(e, nullptr);
        verbindungIntern().empfangsSperreStart = false;
        // A tube under test with the tester connected: the tick shows what arrived.
        VerbindungsZustand &v = verbindungIntern();
        v.uh = 6.25;
        v.ih = 400.0;
        v.ua = 250.0;
        v.ia = 10.0;
        v.ug2 = 200.0;
        v.ig2 = 2.5;
        roehre().ia = 8.0;
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        TesterZustandZuruecksetzen();
    }
    QString label(const char *name) const { return h->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
};

} // namespace

TEST_F(ErweiterteAnzeige, FensterZeigtDieAbgeleitetenWerteNachEinemTakt)
{
    EXPECT_EQ(e->objectName(), QStringLiteral("TfrmValdrixErweiterteAnzeige"));
    EXPECT_TRUE(e->windowTitle().isEmpty());
    const std::pair<ZeigerInstrument *, const char *> captions[] = {
        {e->vrmIk, "Ik"}, {e->vrmPa, "Pa"}, {e->vrmPg2, "Pg2"}, {e->vrmPh, "Ph"}, {e->vrIaProzent, "Ia %"}};
    for (const auto &[z, caption] : captions)
        EXPECT_EQ(z->caption(), QString::fromLatin1(caption));
    for (QLabel *l : {e->labIk, e->labPa, e->labPg2, e->labPh, e->labIaProzent})
        EXPECT_EQ(l->text(), QStringLiteral("0"));
    geraet().erweiterteAnzeige = 1;
    e->show();
    h->Timer1Timer();

    // Ik = Ia + Ig2, Pa = Ua * Ia, Pg2 = Ug2 * Ig2, Ph = Uh * Ih (mA and V into W).
    EXPECT_EQ(e->labIk->text(), QStringLiteral("12,50"));
    EXPECT_EQ(e->labPa->text(), QStringLiteral("2,50"));
    EXPECT_EQ(e->labPg2->text(), QStringLiteral("0,50"));
    EXPECT_EQ(e->labPh->text(), QStringLiteral("2,50"));
    EXPECT_EQ(e->labIaProzent->text(), QStringLiteral("125"));
    EXPECT_EQ(e->vrmIk->position(), 1250.0);
    EXPECT_EQ(e->vrmPa->position(), 250.0);
    EXPECT_EQ(e->vrmPg2->position(), 50.0);
    EXPECT_EQ(e->vrmPh->position(), 25000.0);
    EXPECT_EQ(e->vrIaProzent->position(), 125.0);
    EXPECT_EQ(e->vrIaProzent->farbe(), kBlassgelb);
    // The main window's own labels from the same tick.
    EXPECT_EQ(label("labHeizspannung"), QStringLiteral("6,25"));
    EXPECT_EQ(label("labSchirmgitterstrom"), QStringLiteral("2,500"));
    EXPECT_TRUE(h->memMeldungen->toPlainText().isEmpty());

    // New values arrive: the next tick follows them.
    verbindungIntern().ia = 4.0;
    h->Timer1Timer();
    EXPECT_EQ(e->labIk->text(), QStringLiteral("6,50"));
    EXPECT_EQ(e->labIaProzent->text(), QStringLiteral("50"));
    EXPECT_EQ(e->vrIaProzent->position(), 50.0);
}

TEST_F(ErweiterteAnzeige, IaProzentGrauOhneNennstromOderWennGesperrt)
{
    geraet().erweiterteAnzeige = 1;
    e->show();
    struct Fall {
        double nennIa;
        unsigned char freigabe;
    } faelle[] = {{0.0, 1}, {8.0, 0}};
    for (const Fall &f : faelle) {
        roehre().ia = 8.0;
        ueberwachung().iaProzentFreigabe = 1;
        h->Timer1Timer();
        ASSERT_EQ(e->labIaProzent->text(), QStringLiteral("125"));
        roehre().ia = f.nennIa;
        ueberwachung().iaProzentFreigabe = f.freigabe;
        h->Timer1Timer();
        EXPECT_EQ(e->vrIaProzent->farbe(), kGrau) << f.nennIa;
        EXPECT_EQ(e->vrIaProzent->position(), 0.0) << f.nennIa;
        EXPECT_EQ(e->labIaProzent->text(), QStringLiteral("0")) << f.nennIa;
        EXPECT_EQ(e->labIk->text(), QStringLiteral("12,50")) << f.nennIa; // the others go on
    }
}

TEST_F(ErweiterteAnzeige, BleibtStehenWennVerborgenOderAbgewaehlt)
{
    // Option on, window hidden; then window shown, option off.
    geraet().erweiterteAnzeige = 1;
    h->Timer1Timer();
    EXPECT_EQ(e->labIk->text(), QStringLiteral("0"));
    geraet().erweiterteAnzeige = 0;
    e->show();
    h->Timer1Timer();
    EXPECT_EQ(e->labIk->text(), QStringLiteral("0"));
    EXPECT_EQ(e->vrmIk->position(), 0.0);
    EXPECT_EQ(label("labAnodenstrom"), QStringLiteral("10,000")); // the main window is live
}

TEST_F(ErweiterteAnzeige, BeschriftungenFolgenDenSchienennamen)
{
    auto *schienen = h->findChild<GridWidget *>(QStringLiteral("grdNameSchiene"));
    ASSERT_NE(schienen, nullptr);
    // One system type: heater rail "F", anode "A", G1 "G1", no G2, the filament centre
    // tap on the G3 card.
    const char *namen[] = {"Pentode", nullptr, "F", "A", "G1", "", "FM"};
    for (int c = 0; c < 7; ++c)
        if (namen[c])
            schienen->setCell(c, 1, QString::fromLatin1(namen[c]));
    roehre().systemartZeile = 1;
    roehre().heizart = QStringLiteral("indirekt");
    geraet().karteVersionG3 = 6.0;
    ampelSchwellen().iaBrauchbar = 50.0;
    ampelSchwellen().iaGut = 80.0;
    h->InstrumenteBezeichnenExecute();

    struct Erwartet {
        QString caption;
        QColor farbe;
    } erwartet[8] = {{"UF", kBlassgelb}, {"IF", kBlassgelb}, {"UA", kBlassgelb}, {"IA", kBlassgelb},
                     {"U", kGrau},       {"I", kGrau},       {"UG1", kBlassgelb}, {"UFM", kBlassgelb}};
    ASSERT_EQ(h->instrumente.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(h->instrumente[i]->caption(), erwartet[i].caption) << i;
        EXPECT_EQ(h->instrumente[i]->farbe(), erwartet[i].farbe) << i;
    }
    // The Ia-percent bands of the extended display follow the traffic-light thresholds:
    // red to 50 %, yellow to 80 % of the 140 % scale.
    const QList<ZeigerInstrument::Band> b = e->vrIaProzent->baender();
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].prozent, 35);
    EXPECT_EQ(b[1].prozent, 21);
    // "FM" on a G3 card of version 6.0: the tick shows Ug3 without the minus sign.
    EXPECT_TRUE(verbindung().g3Positiv);
    verbindungIntern().ug3 = 5.0;
    h->Timer1Timer();
    EXPECT_EQ(label("labGitterspannungG3"), QStringLiteral("5,0"));

    // External heating: the heater instruments and the G3 instrument go grey.
    geraet().wechselstromheizung = 3;
    h->InstrumenteBezeichnenExecute();
    EXPECT_EQ(h->instrumente[0]->caption(), QStringLiteral("U"));
    EXPECT_EQ(h->instrumente[1]->farbe(), kGrau);
    EXPECT_EQ(h->instrumente[7]->caption(), QStringLiteral("U"));
    EXPECT_EQ(h->instrumente[2]->caption(), QStringLiteral("UA"));
    EXPECT_FALSE(verbindung().g3Positiv);
    h->Timer1Timer();
    EXPECT_EQ(label("labGitterspannungG3"), QStringLiteral("-5,0"));
}

// ---- A tick that fails ----

namespace {

// The main window with a tick that throws after its work while werfen is set.
class WerfendesHauptfenster : public TfrmHaupt {
public:
    bool werfen = false;

protected:
    void Timer1Takt() override
    {
        TfrmHaupt::Timer1Takt();
        if (werfen)
            throw std::runtime_error("Takt");
    }
};

class FehlerImTakt : public ::testing::Test {
protected:
    std::unique_ptr<WerfendesHauptfenster> h;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        haupt().einmalFlag = 1;
        h = std::make_unique<WerfendesHauptfenster>();
        verbindungIntern().empfangsSperreStart = false;
    }
    void TearDown() override
    {
        h.reset();
        TesterZustandZuruecksetzen();
    }
    QStringList zeilen() const { return h->memMeldungen->toPlainText().split(QLatin1Char('\n')); }
    QColor farbeDerLetztenZeile() const
    {
        const QTextBlock b = h->memMeldungen->document()->lastBlock();
        return b.begin().fragment().charFormat().foreground().color();
    }
};

} // namespace

TEST_F(FehlerImTakt, WirdGefangenUndGemeldet)
{
    h->MeldungStilNormal();
    h->Meldung(QStringLiteral("Start"));
    h->werfen = true;
    verbindungIntern().ua = 100.0;
    h->Timer1Timer(); // must not leave the tick
    EXPECT_EQ(zeilen(), (QStringList{"Start", "Exception TfrmHaupt::Timer1Timer"}));
    EXPECT_EQ(farbeDerLetztenZeile(), QColor(Qt::red));
    // What the tick did before it failed stays.
    EXPECT_EQ(h->findChild<QLabel *>(QStringLiteral("labAnodenspannung"))->text(), QStringLiteral("100,00"));

    // The next tick starts afresh.
    h->werfen = false;
    verbindungIntern().ua = 200.0;
    h->Timer1Timer();
    EXPECT_EQ(zeilen().size(), 2);
    EXPECT_EQ(h->findChild<QLabel *>(QStringLiteral("labAnodenspannung"))->text(), QStringLiteral("200,00"));

    // The receive blocks still stop the tick before its work.
    h->werfen = true;
    verbindungIntern().empfangsSperreEnde = true;
    h->Timer1Timer();
    EXPECT_EQ(zeilen().size(), 2);
}

TEST_F(FehlerImTakt, DerZeitgeberLaeuftWeiter)
{
    h->werfen = true;
    h->Timer1->start();
    const auto ausnahmen = [this] { return zeilen().count(QStringLiteral("Exception TfrmHaupt::Timer1Timer")); };
    ASSERT_TRUE(TestHilfen::warteBis([&] { return ausnahmen() >= 2; }));
    EXPECT_TRUE(h->Timer1->isActive());
    h->werfen = false;
    verbindungIntern().ua = 42.0;
    auto *ua = h->findChild<QLabel *>(QStringLiteral("labAnodenspannung"));
    EXPECT_TRUE(TestHilfen::warteBis([&] { return ua->text() == QStringLiteral("42,00"); }));
    h->Timer1->stop();
}
