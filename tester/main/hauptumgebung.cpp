// The main window's side of the environment the test procedures and the subsystems run
// over: its message log, grids, memos, tabs, button lock and supply switching.
#include "tester/main/TfrmHaupt.h"

#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/special/TfrmWarten.h"
#include "tester/tests/TfrmSoundtestBemerkungen.h"
#include "tester/tests/pruefumgebung.h"

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class HauptPruefUmgebung : public PruefUmgebung {
public:
    explicit HauptPruefUmgebung(TfrmHaupt &h) : h(h) {}

    void stil(MeldungStilArt art) override { h.MeldungStil(art); }
    void meldung(const QString &zeile) override { h.Meldung(zeile); }
    void logLeeren() override { h.memMeldungen->clear(); }

    StringGrid &roehrenDaten() override { return *h.grdRoehrenDaten; }
    StringGrid &emission() override { return *h.grdEmission; }
    StringGrid &testRaster() override
    {
        if (auto *g = h.findChild<GridWidget *>(QStringLiteral("grdTest")))
            return *g;
        return m_leer;
    }
    bool systemAngehakt(int s) override
    {
        const char *namen[] = {"chkSystemA", "chkSystemB", "chkSystemC"};
        if (s < 1 || s > 3)
            return false;
        auto *c = h.findChild<QCheckBox *>(QString::fromLatin1(namen[s - 1]));
        return !c || c->isChecked();
    }

    QStringList memoZeilen(const QString &memo) override
    {
        QPlainTextEdit *m = memoVon(memo);
        if (!m || m->document()->isEmpty())
            return {};
        return m->toPlainText().split(QLatin1Char('\n'));
    }
    void memoSetzen(const QString &memo, const QStringList &zeilen) override
    {
        if (QPlainTextEdit *m = memoVon(memo))
            m->setPlainText(zeilen.join(QLatin1Char('\n')));
    }
    void memoAnhaengen(const QString &memo, const QString &zeile) override
    {
        if (QPlainTextEdit *m = memoVon(memo))
            m->appendPlainText(zeile);
    }

    void seiteZeigen(const QString &tab) override
    {
        if (QWidget *w = h.PageControl1->findChild<QWidget *>(tab))
            h.PageControl1->setCurrentWidget(w);
    }
    void datenZeileWaehlen(int zeile) override
    {
        h.grdRoehrenDaten->setCurrentCell(zeile, std::max(1, h.grdRoehrenDaten->currentColumn()));
    }
    void bemerkungFokussieren() override
    {
        if (QPlainTextEdit *m = memoVon(QStringLiteral("memDruckbemerkungen")))
            m->setFocus();
    }

    void tastenSperren() override { h.TastenSperrenExecute(); }
    void tastenFreigeben() override { h.TastenFreigebenExecute(); }

    void sockelBelegungSchalten() override { h.SockelBelegungSchaltenExecute(); }
    void heizungEinschalten() override { h.HeizungEinschaltenExecute(); }
    void g1Einschalten() override { h.G1SpannungEinschaltenExecute(); }
    void g2Einschalten() override { h.G2SpannungEinschaltenExecute(); }
    void g3Einschalten() override { h.G3SpannungEinschaltenExecute(); }
    void anodeEinschalten() override { h.AnodenspannungEinschaltenExecute(); }
    void geregeltAbschalten() override { h.GeregeltAbschaltenExecute(); }
    void allesAusserHeizungAus() override { h.AllesAusserHeizungAusExecute(); }
    void stabiZuenden() override { h.StabiZuendenExecute(); }
    void wechselspannungsheizungSimulieren() override { h.WechselspannungsheizungSimulierenExecute(); }

    void gridToGlobal() override { h.GridToGlobalExecute(); }
    void rowInGridSuchen() override { h.RowInGridSuchenExecute(); }
    void roehrenDatenPruefen() override { h.RoehrenDatenPruefenExecute(); }

    QString tastenText(const QString &name) override
    {
        if (auto *b = h.findChild<QPushButton *>(name))
            return b->text();
        return PruefUmgebung::tastenText(name);
    }
    void messungIdZeigen() override
    {
        if (h.edtID)
            h.edtID->setText(QString::number(haupt().messungId));
    }
    void schnellheizungTimer(bool an) override
    {
        if (!h.tmrSchnelltestHeizung)
            return;
        if (an)
            h.tmrSchnelltestHeizung->start();
        else
            h.tmrSchnelltestHeizung->stop();
    }

    bool soundtestBemerkungNehmen(QString &zeile, QString &urteil) override
    {
        auto *f = qobject_cast<TfrmSoundtestBemerkungen *>(FensterVon(QStringLiteral("TfrmSoundtestBemerkungen")));
        if (!f)
            return false;
        f->bemerkungNehmen(zeile, urteil);
        return true;
    }

    void aufwaermFensterZeigen() override { aufwaermFenster()->exec(); }
    void erweiterteAnzeigeMaxima(int ik, int pa, int pg2, int ph) override
    {
        TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige();
        if (!e)
            return;
        if (ik >= 0)
            e->vrmIk->setMaxValue(ik);
        e->vrmPa->setMaxValue(pa);
        e->vrmPg2->setMaxValue(pg2);
        e->vrmPh->setMaxValue(ph);
    }

    // Special tests:
    QString instrumentName(int i) override
    {
        return i >= 0 && i < h.instrumente.size() ? h.instrumente[i]->objectName() : QString();
    }
    QString instrumentTitel(const QString &name) override
    {
        ZeigerInstrument *m = instrument(name);
        return m ? m->caption() : QString();
    }
    void instrumentTitelSetzen(const QString &name, const QString &titel) override
    {
        if (ZeigerInstrument *m = instrument(name))
            m->setCaption(titel);
    }
    void instrumentFarbeSetzen(const QString &name, const QColor &farbe) override
    {
        if (ZeigerInstrument *m = instrument(name))
            m->setFarbe(farbe);
    }
    void instrumentMaximumSetzen(const QString &name, double maximum) override
    {
        if (ZeigerInstrument *m = instrument(name))
            m->setMaxValue(maximum);
    }
    void instrumenteBezeichnen() override { h.InstrumenteBezeichnenExecute(); }
    void instrumenteBereiche() override { h.InstrumenteBereicheExecute(); }
    QString g3Anzeige() override { return beschriftung(QStringLiteral("labGitterspannungG3")); }
    void g3EinheitZeigen(const QString &einheit) override
    {
        if (auto *l = h.findChild<QLabel *>(QStringLiteral("StaticText2")))
            l->setText(einheit);
    }
    QString roehrenBemerkung() override { return beschriftung(QStringLiteral("labBemerkungen")); }
    bool stromregelung() override { return h.rbnStromregelung && h.rbnStromregelung->isChecked(); }
    void regelungWaehlen(bool strom) override
    {
        if (QRadioButton *r = strom ? h.rbnStromregelung : h.rbnSpannungsregelung)
            r->setChecked(true);
    }
    QString messungIdText() override { return h.edtID ? h.edtID->text() : QString(); }
    void kennliniendatenLoeschen() override { h.KennliniendatenLoeschenExecute(); }
    void emissionLoeschen() override { h.grdEmissionLoeschenExecute(); }
    QChart *kennlinienChart(int n) override
    {
        if (n < 0 || h.kennlinienCharts.size() < 6 || n >= h.kennlinienCharts.size())
            return nullptr;
        return h.kennlinienCharts[n]->chart();
    }
    void erweiterteAnzeigeZeigen(bool sichtbar) override
    {
        if (TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige())
            e->setVisible(sichtbar);
    }

private:
    ZeigerInstrument *instrument(const QString &name) { return h.findChild<ZeigerInstrument *>(name); }
    QString beschriftung(const QString &label)
    {
        auto *l = h.findChild<QLabel *>(label);
        return l ? l->text() : QString();
    }

    QPlainTextEdit *memoVon(const QString &name) { return h.findChild<QPlainTextEdit *>(name); }

    // The program's warm-up window; one of our own when the window list is not created.
    TfrmWarten *aufwaermFenster()
    {
        if (auto *f = qobject_cast<TfrmWarten *>(FensterVon(QStringLiteral("TfrmWarten"))))
            return f;
        if (!m_eigenesFenster)
            m_eigenesFenster = new TfrmWarten(&h);
        return m_eigenesFenster;
    }

    TfrmHaupt &h;
    MemoryGrid m_leer{1, 1, 0, 0};
    QPointer<TfrmWarten> m_eigenesFenster;
};

} // namespace

PruefUmgebung &TfrmHaupt::pruefUmgebung()
{
    if (!m_pruefUmgebung) {
        m_pruefUmgebung = new HauptPruefUmgebung(*this);
        PruefUmgebung *p = m_pruefUmgebung;
        connect(this, &QObject::destroyed, [p] { delete p; });
    }
    return *m_pruefUmgebung;
}
