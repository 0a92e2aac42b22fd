// The main window's side of the environment the test procedures and the subsystems run
// over: its message log, the look of its grids, tabs and button lock.
#include "tester/main/TfrmHaupt.h"

#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "tester/core/instrumente.h"
#include "tester/curves/kennlinienchart.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/messmodell.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kurvensatz.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmWarten.h"
#include "tester/pruefverfahren/TfrmSoundtestBemerkungen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/printing/TfrmValdrix_Drucken.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QTextEdit>

namespace {

// Adapter between the PruefUmgebung interface and the main window h. Test procedures call the
// interface, and the methods here forward to the window's own actions or read and set its widgets.
// Many widgets are looked up by object name through findChild(), so a renamed widget still
// compiles but the call then does nothing or returns an empty value.
class HauptPruefUmgebung : public PruefUmgebung {
public:
    explicit HauptPruefUmgebung(TfrmHaupt &h) : h(h) {}

    void stil(MeldungStilArt art) override { h.MeldungStil(art); }
    void meldung(const QString &zeile) override { h.Meldung(zeile); }
    void logLeeren() override { h.memMeldungen->clear(); }

    // Matches by address, not by content. Only the two grids owned by messmodell() are exchanged
    // for the window's grids; a copy of one of them, or any other grid, comes back unchanged.
    const StringGrid &ansicht(const StringGrid &raster) override
    {
        if (&raster == &messmodell().roehrenDaten())
            return *h.grdRoehrenDaten;
        if (&raster == &messmodell().emission())
            return *h.grdEmission;
        return raster;
    }

    // The argument is the object name of the page, not its visible title; seiteMitTitelZeigen() is
    // the one that takes titles. An unknown name leaves the current page in front.
    void seiteZeigen(const QString &tab) override
    {
        if (QWidget *w = h.PageControl1->findChild<QWidget *>(tab))
            h.PageControl1->setCurrentWidget(w);
    }
    void bemerkungFokussieren() override
    {
        if (QPlainTextEdit *m = memoVon(QStringLiteral("memDruckbemerkungen")))
            m->setFocus();
    }

    void tastenSperren() override { h.TastenSperrenExecute(); }
    void tastenFreigeben() override { h.TastenFreigebenExecute(); }

    void roehrenDatenPruefen() override { h.RoehrenDatenPruefenExecute(); }

    // The live caption of the window's button wins. Without a button of that name the base class
    // supplies the text, so a caller gets an answer in both cases.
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

    // Returns false when the remarks window is not registered or has another type. The two
    // references are then left as the caller passed them.
    bool soundtestBemerkungNehmen(QString &zeile, QString &urteil) override
    {
        auto *f = qobject_cast<TfrmSoundtestBemerkungen *>(FensterVon(QStringLiteral("TfrmSoundtestBemerkungen")));
        if (!f)
            return false;
        f->bemerkungNehmen(zeile, urteil);
        return true;
    }

    // exec() runs a nested event loop, so the caller continues only after the warm-up window has
    // closed. Timers and other events are still served meanwhile.
    void aufwaermFensterZeigen() override { aufwaermFenster()->exec(); }
    void erweiterteAnzeigeMaxima(int ik, int pa, int pg2, int ph) override
    {
        TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige();
        if (!e)
            return;
        // A negative ik means that the Ik scale keeps its present maximum. The other three values
        // have no such marker and are applied as they come.
        if (ik >= 0)
            e->vrmIk->setMaxValue(ik);
        e->vrmPa->setMaxValue(pa);
        e->vrmPg2->setMaxValue(pg2);
        e->vrmPh->setMaxValue(ph);
    }

    // Device, printing and identification windows:
    bool modalZeigen(const QString &klasse) override { return h.modalZeigen(klasse); }
    void programmBeenden() override
    {
        if (h.beenden)
            h.beenden();
    }
    void programmKnoepfeEinrichten() override { h.ExeButtonTestenExecute(); }
    void roehreLaden() override { h.roehrenDatenLaden(); }
    QString geladeneRoehre() override
    {
        auto *name = h.findChild<QLabel *>(QStringLiteral("labRName"));
        return name ? name->text() : QString();
    }
    QString gesuchterName() override { return h.edtRNameGesucht ? h.edtRNameGesucht->text() : QString(); }
    void gesuchterNameSetzen(const QString &name) override
    {
        if (h.edtRNameGesucht)
            h.edtRNameGesucht->setText(name);
    }
    QString messungsId() override { return h.edtID ? h.edtID->text() : QString(); }
    void roehrendatenLaden() override { h.RoehrendatenLadenExecute(); }
    void schnelltestStarten() override { h.btnSchnelltestClick(); }
    void messdatenDateinameBilden() override { h.MessdatenDateinameBilden(); }
    // Compares the visible titles exactly, in every tab widget of the window, and does not stop at
    // the first hit. If two tab widgets carry the same title, both switch; within one widget the
    // last matching page stays in front.
    void seiteMitTitelZeigen(const QString &titel) override
    {
        for (QTabWidget *t : h.findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i) == titel)
                    t->setCurrentIndex(i);
    }
    QString anzeigeText(const QString &name) override
    {
        const QLabel *l = h.findChild<QLabel *>(name);
        return l ? l->text() : QString();
    }
    // Takes a snapshot of one chart for a caller that has no access to the widgets. The field da
    // stays unset when the system is outside 1..3 or the chart does not exist, so check it before
    // using the rest. For eingang = true and system = 2 the chart name is "crtEingangskennlinieB",
    // and its third curve is "LineSeriesBEing3".
    KurvenAnsicht kurvenAnsicht(bool eingang, int system) override
    {
        KurvenAnsicht a;
        if (system < 1 || system > 3)
            return a;
        // The range check above must come first, because system - 1 indexes the literal directly:
        // 1 gives A, 3 gives C.
        const QChar buchstabe = QLatin1Char("ABC"[system - 1]);
        const QString name = (eingang ? QStringLiteral("crtEingangskennlinie") : QStringLiteral("crtAusgangskennlinie")) + buchstabe;
        auto *v = h.pagKennlinien()->findChild<QChartView *>(name);
        const QChart *chart = v ? v->chart() : nullptr;
        if (!chart)
            return a;
        a.da = true;
        a.titel = chart->title();
        // mitX and mitY tell the caller whether the axis values were filled. For the Y axis only
        // the maximum is handed over.
        if (const QValueAxis *x = ChartAchseX(chart)) {
            a.mitX = true;
            a.xMin = x->min();
            a.xMax = x->max();
            a.xTitel = x->titleText();
        }
        if (const QValueAxis *y = ChartAchseY(chart)) {
            a.mitY = true;
            a.yMax = y->max();
        }
        // The curves by their object names ("LineSeriesAEing1" ... "LineSeriesCAusg3").
        for (int k = 1; k <= 3; ++k) {
            const QString serie = QStringLiteral("LineSeries") + buchstabe + (eingang ? QStringLiteral("Eing") : QStringLiteral("Ausg"))
                                  + QString::number(k);
            for (QAbstractSeries *s : chart->series())
                if (s->objectName() == serie) {
                    // The series is found by its object name, but the name stored is its display
                    // name. A curve that is not in the chart leaves its entry at the default.
                    a.kurve[k - 1] = s->name();
                    break;
                }
        }
        return a;
    }
    void instrumentBeschriften(int nr, const QString &text) override
    {
        if (ZeigerInstrument *i = instrument(nr))
            i->setCaption(text);
    }
    void instrumentInGebrauch(int nr, bool aktiv) override
    {
        const int *f = aktiv ? kInstrumentAktiv : kInstrumentGrau;
        if (ZeigerInstrument *i = instrument(nr))
            i->setFarbe(QColor(f[0], f[1], f[2]));
    }
    void instrumentVollausschlag(int nr, double wert) override
    {
        if (ZeigerInstrument *i = instrument(nr))
            i->setMaxValue(wert);
    }
    void instrumentVollausschlagNachBereich(int nr) override
    {
        // The ranges are calculated anew at each call, so the scale follows the present settings.
        // Indexing with nr needs no check of its own, since instrument() has already returned null
        // for numbers outside 0..7.
        if (ZeigerInstrument *i = instrument(nr))
            i->setMaxValue(InstrumenteBereicheBerechnen().maximum[nr]);
    }
    void instrumenteBereiche() override { h.InstrumenteBereicheExecute(); }
    // Special tests:
    QString instrumentName(int i) override
    {
        // The limit here is the length of the list. The empty string for an index past the end
        // lets a caller walk the instruments without knowing their number.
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
    QString g3Anzeige() override { return beschriftung(QStringLiteral("labGitterspannungG3")); }
    void g3EinheitZeigen(const QString &einheit) override
    {
        if (auto *l = h.findChild<QLabel *>(QStringLiteral("StaticText2")))
            l->setText(einheit);
    }
    // One of the eight instruments; null outside 0..7.
    ZeigerInstrument *instrument(int nr)
    {
        // The size check covers the time when the list holds fewer than eight entries. The
        // numbered setters above depend on the null result to skip such an instrument.
        return nr >= 0 && nr < 8 && nr < h.instrumente.size() ? h.instrumente[nr] : nullptr;
    }
    // Stock and batch:
    void messdatenAlsAnlageSetzen(bool an) override
    {
        if (!h.chkInclMessdaten)
            return;
        h.chkInclMessdaten->setChecked(an);
        // setChecked() emits toggled() but not clicked(), so the click handler has to be called by
        // hand for the change to take effect as if the user had made it.
        h.chkInclMessdatenClick();
    }
    void bestandSynchronisierenSetzen(bool an) override
    {
        if (h.chkSynchronisierenTubestock)
            h.chkSynchronisierenTubestock->setChecked(an);
    }
    void naechsteIdBeschriften(bool synchron) override
    {
        if (auto *naechste = h.findChild<QPushButton *>(QStringLiteral("btnNaechsteID")))
            naechste->setText(synchron ? QStringLiteral("+(s)") : QStringLiteral("+"));
    }
    void gemesseneRoehrenZeigen() override { h.btnListeAnzeigenClick(); }
    void messungNummerZeigen(qint64 id) override
    {
        if (auto *nummer = h.findChild<QLineEdit *>(QStringLiteral("edtMessungNummer")))
            nummer->setText(QString::number(id));
    }
    void bestandsBezeichnungZeigen() override { h.SynchroExecute(); }
    void messdatenSpeichern() override { h.btnMessdatenSpeichernClick(); }
    QString meldungenText() override { return h.memMeldungen ? h.memMeldungen->toPlainText() : QString(); }
    void naechsteIdFreigeben(bool an) override
    {
        if (auto *naechste = h.findChild<QPushButton *>(QStringLiteral("btnNaechsteID")))
            naechste->setEnabled(an);
    }
    void hauptfensterNachVorn() override
    {
        // raise() only changes the stacking order and activateWindow() only asks for the keyboard
        // focus, so both calls are needed.
        h.raise();
        h.activateWindow();
    }
    // Measured data:
    void neuLoeschen() override { h.NeuLoeschenExecute(); }
    // Puts the same text into both ID fields. It changes the display only; haupt().messungId, from
    // which messungIdZeigen() fills edtID, is not touched.
    void messungsIdSetzen(const QString &id) override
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
        // Counting starts at 1, so the cells with first index 0 keep their text. Columns or rows
        // beyond 1 and 2 in the second index are not cleared either.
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
    QString roehrenBemerkung() override { return beschriftung(QStringLiteral("labBemerkungen")); }
    bool stromregelung() override { return h.rbnStromregelung && h.rbnStromregelung->isChecked(); }
    // Only the wanted button is switched on. Clearing the other one is left to the exclusive
    // behaviour of radio buttons, because the checked button of such a group cannot be switched
    // off directly.
    void regelungWaehlen(bool strom) override
    {
        if (QRadioButton *r = strom ? h.rbnStromregelung : h.rbnSpannungsregelung)
            r->setChecked(true);
    }
    void kennliniendatenLoeschen() override { h.KennliniendatenLoeschenExecute(); }
    void emissionLoeschen() override { h.grdEmissionLoeschenExecute(); }
    QChart *kennlinienChart(int n) override
    {
        const QList<QChartView *> &charts = h.kennlinienCharts();
        // No chart is handed out before all six exist, even if n itself would be in range: with
        // four charts in the list, n = 2 still gives null.
        if (n < 0 || charts.size() < 6 || n >= charts.size())
            return nullptr;
        return charts[n]->chart();
    }
    void erweiterteAnzeigeZeigen(bool sichtbar) override
    {
        if (TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige())
            e->setVisible(sichtbar);
    }

    // Curve evaluation:
    void messungAusAuswertung(const QString &nummer) override { h.messungAusAuswertung(nummer); }

    // ---- Curve evaluation window:
    void messdatenLaden() override { h.btnMessdatenLadenClick(); }
    void messdatenAusBestandLaden() override { h.btnMessdatenTubestockClick(); }
    void kennlinienAufnehmen() override { h.btnKennlinienClick(); }
    KennlinienWahl kennlinienWahl() override
    {
        KennlinienWahl w;
        w.eingang = h.chkG1 && h.chkG1->isChecked();
        w.ausgang = h.chkAG2 && h.chkAG2->isChecked();
        w.nurEine = h.chkNurEineKennlinie && h.chkNurEineKennlinie->isChecked();
        return w;
    }
    void kennlinienWahlSetzen(const KennlinienWahl &w) override
    {
        // This box is set first, so slots connected directly to its toggled() signal have run
        // before the two curve boxes get their values. The requested input and output choice is
        // therefore written last.
        if (h.chkNurEineKennlinie)
            h.chkNurEineKennlinie->setChecked(w.nurEine);
        if (h.chkG1)
            h.chkG1->setChecked(w.eingang);
        if (h.chkAG2)
            h.chkAG2->setChecked(w.ausgang);
    }
    // Systems count from 1, so 1 is chkSystemA and 3 is chkSystemC. Other numbers are ignored,
    // which also keeps the array index in range.
    void systemAnhaken(int s, bool an) override
    {
        const char *namen[] = {"chkSystemA", "chkSystemB", "chkSystemC"};
        if (s < 1 || s > 3)
            return;
        if (auto *c = h.findChild<QCheckBox *>(QString::fromLatin1(namen[s - 1])))
            c->setChecked(an);
    }
    RoehrenLogik *roehrenLogik() override { return &h.roehrenLogik(); }

private:
    ZeigerInstrument *instrument(const QString &name) { return h.findChild<ZeigerInstrument *>(name); }
    // A missing label and an empty one both give an empty string, so callers cannot tell them
    // apart.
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
        // Created at the first need and then reused. The main window is the parent and deletes it;
        // the QPointer becomes null if the window goes earlier, so the next call builds a new one.
        // A registered warm-up window takes precedence at each call.
        if (!m_eigenesFenster)
            m_eigenesFenster = new TfrmWarten(&h);
        return m_eigenesFenster;
    }

    // A reference, so this object must not be used once the window is gone.
    // TfrmHaupt::pruefUmgebung() ties the two lifetimes together.
    TfrmHaupt &h;
    MemoryGrid m_leer{1, 1, 0, 0};
    QPointer<TfrmWarten> m_eigenesFenster;

public:
    // Batch page and batch run: the evaluation window's easy match, the print dialog's job,
    // the warm-up window's autostart preset.
    bool easyMatchG1Kurven() override
    {
        const TfrmKennlinienAuswerten *a = Auswertefenster();
        // Without an evaluation window the answer is true, so G1 curves are the default choice.
        return a ? a->easyMatchG1Kurven() : true;
    }
    void easyMatchNeuBeginnen(bool g1Kurven) override
    {
        if (TfrmKennlinienAuswerten *a = Auswertefenster())
            a->easyMatchNeuBeginnen(g1Kurven);
    }
    void druckjobAnzeigen(const QString &name) override { DruckdialogJobAnzeigen(name); }
    void autostartDateiLaden(const QString &pfad) override { AutoStartDateiLaden(pfad); }
};

} // namespace

// Builds the adapter at the first call and returns the same object afterwards. The reference is
// valid as long as the window lives; callers must not delete it.
PruefUmgebung &TfrmHaupt::pruefUmgebung()
{
    if (!m_pruefUmgebung) {
        m_pruefUmgebung = new HauptPruefUmgebung(*this);
        PruefUmgebung *p = m_pruefUmgebung;
        // destroyed() is emitted by the base class destructor, when the TfrmHaupt part no longer
        // exists. The lambda therefore captures the plain pointer instead of reading the member,
        // and the adapter's destructor must not reach into h.
        connect(this, &QObject::destroyed, [p] { delete p; });
    }
    return *m_pruefUmgebung;
}
