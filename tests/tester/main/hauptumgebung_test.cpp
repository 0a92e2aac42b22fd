// The main window's side of the environment as the device, printing and identification
// windows use it: its instruments, name and ID fields, labels, pages by caption, the look
// of its curve charts, the load button, showing a window and ending the program.
#include "common/fensterregister.h"
#include "common/tagdatei.h"
#include "platform/gridwidget.h"
#include "platform/zeigerinstrument.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/core/instrumente.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "tester/special/TfrmWarten.h"
#include "tester/special/autostartdatei.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QTabWidget>
#include <QValueAxis>

namespace {

class HauptUmgebung_Fenster : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        laden(QStringLiteral("EF80"));
        u = hauptUmgebung();
        ASSERT_NE(u, nullptr);
        ASSERT_EQ(u, &h->pruefUmgebung());
    }
    PruefUmgebung *u = nullptr;
};

const QColor kGelb(kInstrumentAktiv[0], kInstrumentAktiv[1], kInstrumentAktiv[2]);
const QColor kUmgebungGrau(kInstrumentGrau[0], kInstrumentGrau[1], kInstrumentGrau[2]);

} // namespace

// Caption, in-use colour and full scale reach the instrument of that number and no other;
// numbers outside 0..7 change nothing.
TEST_F(HauptUmgebung_Fenster, InstrumenteNachNummer)
{
    ASSERT_EQ(h->instrumente.size(), 8);
    QStringList vorher;
    for (ZeigerInstrument *i : h->instrumente)
        vorher << i->caption();
    u->instrumentBeschriften(7, QStringLiteral("Umess(G3 card)"));
    u->instrumentVollausschlag(7, 600);
    u->instrumentInGebrauch(7, true);
    u->instrumentInGebrauch(3, false);
    EXPECT_EQ(h->instrumente[7]->caption(), QStringLiteral("Umess(G3 card)"));
    EXPECT_EQ(h->instrumente[7]->maxValue(), 600.0);
    EXPECT_EQ(h->instrumente[7]->farbe(), kGelb);
    EXPECT_EQ(h->instrumente[3]->farbe(), kUmgebungGrau);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(h->instrumente[i]->caption(), vorher[i]) << i;

    // The full scale the measuring ranges give, for one instrument and for all.
    u->instrumentVollausschlagNachBereich(7);
    EXPECT_EQ(h->instrumente[7]->maxValue(), InstrumenteBereicheBerechnen().maximum[7]);
    h->instrumente[2]->setMaxValue(1);
    u->instrumenteBereiche();
    EXPECT_EQ(h->instrumente[2]->maxValue(), InstrumenteBereicheBerechnen().maximum[2]);

    for (int nr : {-1, 8, 100}) {
        u->instrumentBeschriften(nr, QStringLiteral("X"));
        u->instrumentVollausschlag(nr, 1);
        u->instrumentInGebrauch(nr, true);
        u->instrumentVollausschlagNachBereich(nr);
    }
    for (ZeigerInstrument *i : h->instrumente)
        EXPECT_NE(i->caption(), QStringLiteral("X"));
}

// The searched name and the ID as their fields hold them, labels by name, the loaded
// tube's name; the page of a caption comes to the front.
TEST_F(HauptUmgebung_Fenster, FelderBeschriftungenUndSeiten)
{
    u->gesuchterNameSetzen(QStringLiteral("EL84 gesucht"));
    EXPECT_EQ(h->edtRNameGesucht->text(), QStringLiteral("EL84 gesucht"));
    EXPECT_EQ(u->gesuchterName(), QStringLiteral("EL84 gesucht"));
    h->edtID->setText(QStringLiteral("4711"));
    EXPECT_EQ(u->messungsId(), QStringLiteral("4711"));

    EXPECT_EQ(u->geladeneRoehre(), h->labRName->text());
    EXPECT_TRUE(u->geladeneRoehre().contains(QStringLiteral("EF80"))) << u->geladeneRoehre().toStdString();
    EXPECT_EQ(u->anzeigeText(QStringLiteral("labRName")), h->labRName->text());
    EXPECT_EQ(u->anzeigeText(QStringLiteral("gibtEsNicht")), QString());

    for (const QString &titel : {QStringLiteral("Heizung"), QStringLiteral("Meldungen")}) {
        u->seiteMitTitelZeigen(titel);
        EXPECT_EQ(h->PageControl1->tabText(h->PageControl1->currentIndex()), titel);
    }
}

// What a curve chart shows: title, the voltage axis' range and caption, the current axis'
// top and the names of its three curves; no chart for a system outside 1..3.
TEST_F(HauptUmgebung_Fenster, KurvenAnsichtEinesCharts)
{
    auto *v = h->pagKennlinien()->findChild<QChartView *>(QStringLiteral("crtAusgangskennlinieB"));
    ASSERT_NE(v, nullptr);
    QChart *c = v->chart();
    c->setTitle(QStringLiteral("UA/IA - System 2"));
    auto *x = qobject_cast<QValueAxis *>(c->axes(Qt::Horizontal).value(0));
    auto *y = qobject_cast<QValueAxis *>(c->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    x->setRange(20, 250);
    x->setTitleText(QStringLiteral("Ua [V]"));
    y->setRange(0, 40);
    for (QAbstractSeries *s : c->series())
        if (s->objectName() == QStringLiteral("LineSeriesBAusg2"))
            s->setName(QStringLiteral("Ug1 = -2 V"));

    const PruefUmgebung::KurvenAnsicht a = u->kurvenAnsicht(false, 2);
    ASSERT_TRUE(a.da);
    EXPECT_TRUE(a.mitX && a.mitY);
    EXPECT_EQ(a.titel, QStringLiteral("UA/IA - System 2"));
    EXPECT_EQ(a.xMin, 20.0);
    EXPECT_EQ(a.xMax, 250.0);
    EXPECT_EQ(a.xTitel, QStringLiteral("Ua [V]"));
    EXPECT_EQ(a.yMax, 40.0);
    EXPECT_EQ(a.kurve[1], QStringLiteral("Ug1 = -2 V"));
    // The curve names are those of the input chart's series for an input chart.
    const PruefUmgebung::KurvenAnsicht e = u->kurvenAnsicht(true, 2);
    ASSERT_TRUE(e.da);
    EXPECT_NE(e.kurve[1], QStringLiteral("Ug1 = -2 V"));
    EXPECT_FALSE(e.kurve[0].isEmpty());
    for (int s : {0, 4})
        EXPECT_FALSE(u->kurvenAnsicht(false, s).da) << s;
}

// The load button in a batch run loads the batch's next tube; a window that is not built
// is named in the log; the program ends through the main window's end.
TEST_F(HauptUmgebung_Fenster, LadenZeigenUndBeenden)
{
    RoehrenDaten &r = roehre();
    r.stapelLauf = 1;
    pruefung().stapel.edtStapel_NextTubeData = QStringLiteral("EL84");
    u->roehreLaden();
    r.stapelLauf = 0;
    EXPECT_TRUE(u->geladeneRoehre().contains(QStringLiteral("EL84"))) << u->geladeneRoehre().toStdString();

    EXPECT_FALSE(u->modalZeigen(QStringLiteral("TfrmGibtEsNicht")));
    EXPECT_TRUE(log().contains(QStringLiteral("'TfrmGibtEsNicht' ist in dieser Version noch nicht verfügbar")))
        << log().toStdString();

    int beendet = 0;
    h->beenden = [&beendet] { ++beendet; };
    u->programmBeenden();
    EXPECT_EQ(beendet, 1);
    h->beenden = nullptr;
    u->programmBeenden(); // no end registered: nothing happens
    EXPECT_EQ(beendet, 1);
}

// The curve evaluation window reaches the main window only through the environment: a
// measurement number typed there lands in the main window's number field, and the program
// version it writes into its CSV files is the main window's.
TEST_F(HauptUmgebung_Fenster, KurvenauswertungUeberDieUmgebung)
{
    auto *a = qobject_cast<TfrmKennlinienAuswerten *>(FensterVon(QStringLiteral("TfrmKennlinienAuswerten")));
    ASSERT_NE(a, nullptr);
    auto *nummer = h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"));
    ASSERT_NE(nummer, nullptr);
    a->edtMessungNummer->setText(QStringLiteral("4711"));
    EXPECT_EQ(nummer->text(), QStringLiteral("4711"));
    ASSERT_NE(h->labVersion, nullptr);
    EXPECT_FALSE(h->labVersion->text().isEmpty());
    EXPECT_EQ(u->anzeigeText(QStringLiteral("labVersion")), h->labVersion->text());
}

// The batch page and the batch run reach the curve evaluation, the print dialog and the
// warm-up window only through the environment: the easy-match kind and a new table of the
// other kind, the caption of a chosen print job, an autostart preset.
TEST_F(HauptUmgebung_Fenster, StapelUeberDieUmgebung)
{
    auto *a = qobject_cast<TfrmKennlinienAuswerten *>(FensterVon(QStringLiteral("TfrmKennlinienAuswerten")));
    ASSERT_NE(a, nullptr);
    a->grdTabelleKennlinien->setRowCount(5);
    a->grdTabelleKennlinien->setCell(4, 2, QStringLiteral("EF80 #1"));
    ASSERT_TRUE(u->easyMatchG1Kurven());
    u->easyMatchNeuBeginnen(false);
    EXPECT_TRUE(a->rbnUg2UaKennlinie->isChecked());
    EXPECT_FALSE(u->easyMatchG1Kurven());
    EXPECT_EQ(a->grdTabelleKennlinien->cell(4, 2), QString());
    u->easyMatchNeuBeginnen(true);
    EXPECT_TRUE(u->easyMatchG1Kurven());

    TfrmValdrix_Drucken *d = druckdialog();
    ASSERT_NE(d, nullptr);
    u->druckjobAnzeigen(QStringLiteral("stapel.pjb"));
    EXPECT_EQ(d->grpPrintjob->title(), QStringLiteral("stapel.pjb"));

    TfrmWarten *w = warten();
    ASSERT_NE(w, nullptr);
    AutostartWerte v;
    v.autoZeit = QStringLiteral("45");
    v.max300 = false;
    v.max3600 = true;
    const QString preset = ordner.datei(QStringLiteral("preset.apf"));
    ASSERT_TRUE(TagDateiSchreiben(preset, [&v](QIODevice &d) { AutostartSchreiben(d, v); }));
    u->autostartDateiLaden(preset);
    EXPECT_EQ(w->edtAutoZeit->text(), QStringLiteral("45"));
    EXPECT_TRUE(w->rbnMaxWarteS3600->isChecked());
}
