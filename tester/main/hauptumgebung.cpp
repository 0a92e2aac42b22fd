// The main window's side of the environment the test procedures and the subsystems run
// over: its message log, grids, memos, tabs, button lock and supply switching.
#include "tester/main/TfrmHaupt.h"

#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kurvensatz.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmWarten.h"
#include "tester/tests/TfrmSoundtestBemerkungen.h"
#include "tester/tests/pruefumgebung.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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

    // Measured data:
    void roehrendatenLaden() override { h.RoehrendatenLadenExecute(); }
    void neuLoeschen() override { h.NeuLoeschenExecute(); }
    void messdatenDateinameBilden() override { h.MessdatenDateinameBilden(); }
    QString messungIdText() override { return h.edtID ? h.edtID->text() : QString(); }
    void messungIdTextSetzen(const QString &id) override
    {
        if (h.edtID)
            h.edtID->setText(id);
        if (auto *nummer = h.findChild<QLineEdit *>(QStringLiteral("edtMessungNummer")))
            nummer->setText(id);
    }
    void kennlinienAuswahlLeeren() override
    {
        auto *auswahl = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
        if (!auswahl)
            return;
        for (int c = 1; c <= Kurven::kPunkte; ++c) {
            auswahl->grdWertetabelle->setCell(c, 1, QStringLiteral("0"));
            auswahl->grdWertetabelle->setCell(c, 2, QStringLiteral("0"));
        }
    }
    void stabiMessdatenUebernehmen() override
    {
        if (auto *stabi = qobject_cast<TfrmValdrixStabi *>(FensterVon(QStringLiteral("TfrmValdrixStabi"))))
            stabi->MessdatenUebernehmen();
    }

    // Special tests:
    void spezialFensterZeigen(const QString &klasse, bool modal) override
    {
        if (modal || FensterIstLeer(klasse)) {
            h.modalZeigen(klasse);
            return;
        }
        if (QWidget *w = FensterVon(klasse))
            w->show();
    }
    void instrumenteBezeichnen() override { h.InstrumenteBezeichnenExecute(); }
    void meldungenInZwischenablage() override
    {
        QGuiApplication::clipboard()->setText(h.memMeldungen->toPlainText());
    }

private:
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
