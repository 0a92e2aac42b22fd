// The table of live procedures and endings: each procedure ends every way an operator or the
// tester can end it, three seeded moments each (see laufende.h for what a case checks).
#include "tests/tester/laufende/laufende.h"

#include "platform/gridwidget.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/ueberwachung.h"
#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/device/TfrmPinRelais.h"
#include "tester/device/TfrmI2CSlaves.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "common/zustand.h"
#include "tests/tester/device/fensteramsimulator.h"
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/special/TfrmWarten.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/spannungensenden.h"
#include "platform/netztaste.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/special/TfrmRegenerieren.h"
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/special/TfrmValdrixNixie.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmValdrixZDiode.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/regenerierung.h"
#include "tester/special/TfrmLeistungstester.h"
#include "tester/special/TfrmLeistungstester2.h"
#include "tester/special/TfrmValdrixZaehlroehren.h"
#include "tests/tester/special/thyratronsatz.h"

#include "common/warten.h"
#include "platform/drehschalter.h"
#include "tests/support/testhilfen.h"

#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

template <typename T> T *als(QWidget *w)
{
    return qobject_cast<T *>(w);
}

// A click as the operator gives it: only on an enabled control.
bool klicken(QAbstractButton *b)
{
    if (!b->isEnabled() || !b->isVisible())
        return false;
    b->click();
    return true;
}

// The tube into the simulator's socket and loaded by the program.
void einsetzen(LaufFixtur &f, const char *name)
{
    f.simulator().profilSetzen(name);
    roehre().nameZuLaden = QString::fromLatin1(name);
    f.haupt()->RoehrendatenLadenExecute();
    roehre().aktuellesSystem = 1;
}

template <typename T> Verfahren leistungstester(const char *name, const char *knopf, const char *klasse)
{
    return {
        name,
        [](LaufFixtur &f) { einsetzen(f, "EF80"); },
        knopf,
        klasse,
        [](LaufFixtur &, QWidget *w) {
            auto *t = als<T>(w);
            t->btnSystemA->click();
            t->btnStart->click();
        },
        [](QWidget *w) { return als<T>(w)->laeuft() || als<T>(w)->wache().laeuft(); },
        [](QWidget *w) {
            auto *t = als<T>(w);
            std::vector<ProgrammTakt *> takte{t->Timer1, t->Timer2};
            for (ProgrammTakt *p : t->template findChildren<ProgrammTakt *>())
                if (p != t->Timer1 && p != t->Timer2)
                    takte.push_back(p);
            return takte;
        },
        [](LaufFixtur &, QWidget *w) { return klicken(als<T>(w)->btnStop); },
        40,
        3000,
    };
}

// Manual mode and what runs inside it: the run, then (when it is still on) the test the
// procedure adds.
Verfahren manuell(const char *name, const std::function<void(LaufFixtur &)> &vorbereiten, bool softstart,
                  const std::function<void(TfrmManuell *)> &danach, int befehle, int ms)
{
    return {
        name,
        vorbereiten,
        "btnManuell",
        "TfrmManuell",
        [softstart, danach](LaufFixtur &, QWidget *w) {
            auto *m = als<TfrmManuell>(w);
            m->chkSoftstart->setChecked(softstart);
            m->btnStart->click();
            if (danach && m->laeuft())
                danach(m);
        },
        [](QWidget *w) { return als<TfrmManuell>(w)->laeuft() || als<TfrmManuell>(w)->wache().laeuft(); },
        [](QWidget *w) { return std::vector<ProgrammTakt *>{als<TfrmManuell>(w)->Timer1, als<TfrmManuell>(w)->Timer200}; },
        [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmManuell>(w)->btnStop); },
        befehle,
        ms,
    };
}

// The series-resistor window on a thyratron record (a 12-bit G1 card, as the test needs).
void thyratron(LaufFixtur &f)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionG1 = 9.5;
    g.bereichG1 = {0.025, 0.0, 5.0, 50.0, 200.0, 2000.0};
    g.karteVersionG3 = 6.0;
    thyratronAnlegen();
    f.simulator().anodeZeitkonstanteSetzen(0.0);
    f.simulator().profilSetzen("Thyratron");
    roehre().nameZuLaden = QStringLiteral("TY-Test");
    f.haupt()->RoehrendatenLadenExecute();
}

Verfahren vorwiderstand(const char *name, bool thyratronTest, int befehle, int ms)
{
    return {
        name,
        thyratron,
        "btnManVorwiderstand",
        "TfrmManuellVorwiderstand",
        [thyratronTest](LaufFixtur &, QWidget *w) {
            auto *v = als<TfrmManuellVorwiderstand>(w);
            v->btnStart->click();
            if (thyratronTest && v->laeuft() && v->btnTestThyratron->isEnabled())
                v->btnTestThyratron->click();
        },
        [](QWidget *w) {
            return als<TfrmManuellVorwiderstand>(w)->laeuft() || als<TfrmManuellVorwiderstand>(w)->wache().laeuft();
        },
        [](QWidget *w) {
            auto *v = als<TfrmManuellVorwiderstand>(w);
            return std::vector<ProgrammTakt *>{v->Timer1, v->Timer200};
        },
        [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmManuellVorwiderstand>(w)->btnStop); },
        befehle,
        ms,
    };
}

// The glow-stabiliser and Z-diode testers: one measuring run inside "messen".
template <typename T> Verfahren glimm(const char *name, const std::function<void(LaufFixtur &)> &roehre, const char *knopf,
                                      const char *klasse, int befehle, int ms)
{
    return {
        name,
        [roehre](LaufFixtur &f) {
            ZwoelfBitKartenWieSimulator();
            f.simulator().anodeZeitkonstanteSetzen(0.0);
            roehre(f);
        },
        knopf,
        klasse,
        [](LaufFixtur &, QWidget *w) { als<T>(w)->btnMessen->click(); },
        [](QWidget *w) { return als<T>(w)->laeuft(); },
        [](QWidget *) { return std::vector<ProgrammTakt *>{}; },
        [](LaufFixtur &, QWidget *w) { return klicken(als<T>(w)->btnAbbrechen); },
        befehle,
        ms,
    };
}

// 12-bit cards with the calibration points of the voltage sending dialog (anode and G2
// 0.1 V per step).
void zwoelfBitKarten()
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionA = g.karteVersionG2 = g.karteVersionG1 = 9.0;
    for (KartenBereich *b : {&g.bereichA, &g.bereichG2}) {
        *b = KartenBereich{};
        b->aufl = 0.1;
        b->umaxLo = 30.0;
        b->umaxHi = 300.0;
        b->abLo = 10.0;
        b->abHi = 250.0;
        KartenBereichBerechnen(*b);
    }
    g.bereichG1 = KartenBereich{};
    g.bereichG1.aufl = 0.025;
    g.bereichG1.umaxLo = 5.0;
    g.bereichG1.umaxHi = 50.0;
    KartenBereichBerechnen(g.bereichG1);
}

TfrmSpannungenSenden *spannungsDialog()
{
    return qobject_cast<TfrmSpannungenSenden *>(FensterVon(QStringLiteral("TfrmSpannungenSenden")));
}

// The voltage sending dialog on the G2 rail. Its ticks let events through while they wait
// for the tester's echo: the case begins outside one, as an operator's click comes from
// the dialog's own loop.
Verfahren spannungenSenden()
{
    Verfahren v{
        "SpannungenSenden",
        [](LaufFixtur &) { zwoelfBitKarten(); },
        "btnHardwareTest",
        "TfrmSpannungenSenden",
        [](LaufFixtur &, QWidget *w) {
            // The G2 rail chosen, the slider to 150 V.
            auto *sd = als<TfrmSpannungenSenden>(w);
            sd->rbn[kG2]->click();
            if (sd->wache().laeuft())
                sd->SchiebePoti->setValue(1500);
        },
        [](QWidget *w) { return als<TfrmSpannungenSenden>(w)->wache().laeuft(); },
        [](QWidget *w) { return std::vector<ProgrammTakt *>{als<TfrmSpannungenSenden>(w)->Timer1}; },
        [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmSpannungenSenden>(w)->btnOK); },
        20,
        4000,
        5,
        {{"TfrmHardwareTest", "btnSpannungenSenden"}},
    };
    v.bereit = [](QWidget *w) { return !als<TfrmSpannungenSenden>(w)->wache().imTakt(); };
    return v;
}

// The calibration assistant beside the voltage sending dialog it drives (from the service
// hub), on one of its points; the operator answers each step with "weiter" a while
// (antwortMs) after it began (the entry left at 0 stores nothing) until the ending is given.
// Its stop is "fertig" and then the dialog's OK: after "fertig" the dialog goes on with its
// rail wired at 0 V, as it was before the assistant started. The close box is the dialog's,
// which ends the steps with the dialog's run.
Verfahren abgleichassistent(const char *name, AbgleichPunkt punkt, int befehle, int ms, double antwortMs = 300.0)
{
    Verfahren v{
        name,
        [](LaufFixtur &) {
            zwoelfBitKarten();
            HeizkarteWieSimulator();
        },
        "btnHardwareTest",
        "TfrmAbgleichassistent",
        [punkt, antwortMs](LaufFixtur &, QWidget *w) {
            auto *a = als<TfrmAbgleichassistent>(w);
            a->punktKnopf(punkt)->click();
            // The run lives in the start timer's event at the loop level start was pressed
            // in: the case's own waits come inside the steps' waits, and this returns when
            // the run has ended or its start was dropped.
            QObject kontext;
            QEventLoop lauf;
            bool gedrueckt = false, wartet = false, beendet = false, gemeldet = false;
            double seit = 0.0;
            QElapsedTimer echt;
            echt.start();
            QObject::connect(a, &TfrmAbgleichassistent::schrittWartet, &kontext, [&] {
                wartet = true;
                seit = Uhr::jetztMs();
            });
            QObject::connect(a, &TfrmAbgleichassistent::schrittBeendet, &kontext, [&] { wartet = false; });
            QObject::connect(a->btnOK, &QPushButton::clicked, &kontext, [&] { beendet = true; });
            QTimer bediener;
            bediener.setInterval(1);
            QObject::connect(&bediener, &QTimer::timeout, &kontext, [&] {
                if (!gedrueckt) {
                    gedrueckt = true;
                    QTest::mouseClick(a->btnStart, Qt::LeftButton);
                    return;
                }
                if (wartet && !beendet && Uhr::jetztMs() - seit >= antwortMs) {
                    wartet = false;
                    a->btnWeiter->click();
                }
                if (!a->laeuft() && !a->tmrAbgleichthread->isActive()) {
                    lauf.quit();
                } else if (!gemeldet && echt.elapsed() > TestHilfen::kHaengtMs) {
                    // A step that waits on although the ending was given: the window's close
                    // ends it, so that the case can go on and report. (Bounded in real time:
                    // the steps wait for the simulated tester, which a loaded machine slows.)
                    gemeldet = true;
                    ADD_FAILURE() << "calibration assistant: the run went on after its ending";
                    a->close();
                }
            });
            bediener.start();
            lauf.exec();
        },
        [](QWidget *w) {
            const TfrmSpannungenSenden *sd = spannungsDialog();
            return als<TfrmAbgleichassistent>(w)->laeuft() || (sd && sd->wache().laeuft());
        },
        [](QWidget *w) {
            std::vector<ProgrammTakt *> takte{als<TfrmAbgleichassistent>(w)->tmrAbgleichthread};
            if (TfrmSpannungenSenden *sd = spannungsDialog())
                takte.push_back(sd->Timer1);
            return takte;
        },
        [](LaufFixtur &, QWidget *w) {
            auto *a = als<TfrmAbgleichassistent>(w);
            if (!klicken(a->btnOK))
                return false;
            TfrmSpannungenSenden *sd = spannungsDialog();
            QObject::connect(
                a, &TfrmAbgleichassistent::laufBeendet, sd,
                [sd] { QTimer::singleShot(0, sd, [sd] { klicken(sd->btnOK); }); }, Qt::SingleShotConnection);
            return true;
        },
        befehle,
        ms,
        5,
        {{"TfrmHardwareTest", "btnSpannungenSenden"}, {"TfrmSpannungenSenden", "btnAbgleichassistent"}},
        [](QWidget *) -> QWidget * { return spannungsDialog(); },
    };
    v.nebenher = true;
    // The run never starts inside a tick of the voltage sending dialog (whose sends let
    // events through): the case begins outside one.
    v.bereit = [](QWidget *) {
        const TfrmSpannungenSenden *sd = spannungsDialog();
        return sd && !sd->wache().imTakt();
    };
    return v;
}

// The heater compensation: a tube loaded before (it is loaded again afterwards), the
// compensation record's manual mode in front of the hidden voltage sending dialog, whose
// close box is then the window close.
Verfahren abgleichKompensation()
{
    Verfahren v = abgleichassistent("Abgleich_H_kal", AbgleichPunkt::H_kal, 40, 4000, 3000.0);
    v.vorbereiten = [](LaufFixtur &f) {
        zwoelfBitKarten();
        HeizkarteWieSimulator();
        einsetzen(f, "EF80");
    };
    v.schliessziel = [](QWidget *) -> QWidget * {
        QWidget *manuell = FensterObjekt(QStringLiteral("TfrmManuell"));
        if (manuell && manuell->isVisible())
            return manuell;
        return spannungsDialog();
    };
    return v;
}

// The operator starts the measurement in the warm-up window a while (300 ms of program
// time) after it showed; an ending may come meanwhile, "starten" is pressed all the same.
// `ausloesen` starts the procedure that shows the window.
void MitAufwaermstart(const std::function<void()> &ausloesen)
{
    QObject kontext;
    double gezeigt = -1.0;
    QTimer bediener;
    bediener.setInterval(1);
    QObject::connect(&bediener, &QTimer::timeout, &kontext, [&] {
        auto *f = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget());
        if (!f)
            return;
        if (gezeigt < 0.0)
            gezeigt = Uhr::jetztMs();
        if (Uhr::jetztMs() - gezeigt >= 300.0) {
            bediener.stop();
            klicken(f->btnOK);
        }
    });
    bediener.start();
    ausloesen();
}

// A procedure of the main window, started by its button (through the warm-up window when it
// shows one). Its stop is the warm-up window's "Abbrechen" while that is in front, else the
// main window's STOP; the close box is the warm-up window's while that is in front (the
// main window's is the program close).
Verfahren hauptfenster(const char *name, const char *knopf, bool aufwaermen, const std::function<void(LaufFixtur &)> &vorbereiten,
                       int befehle, int ms)
{
    Verfahren v{
        name,
        vorbereiten,
        knopf,
        "TfrmHaupt",
        [knopf, aufwaermen](LaufFixtur &f, QWidget *) {
            auto *b = f.haupt()->findChild<QPushButton *>(QString::fromLatin1(knopf));
            if (aufwaermen)
                MitAufwaermstart([b] { b->click(); });
            else
                b->click();
        },
        [](QWidget *) { return LaufAktiv(); },
        [](QWidget *) { return std::vector<ProgrammTakt *>{}; },
        [](LaufFixtur &f, QWidget *) {
            if (auto *w = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget()))
                return klicken(w->btnAbbrechen);
            if (!LaufAktiv())
                return true;
            return klicken(f.haupt()->btnStop);
        },
        befehle,
        ms,
        5,
        {},
        [](QWidget *) -> QWidget * { return qobject_cast<TfrmWarten *>(QApplication::activeModalWidget()); },
    };
    v.lauf = name;
    return v;
}

// A test of the service hub (a window opened by its button there, run by its button; its
// stop is Esc in its window).
Verfahren dienstTest(const char *name, const std::function<void(LaufFixtur &)> &vorbereiten, const char *fenster,
                     const char *knopfImHub, const std::function<void(QWidget *)> &starten, int befehle, int ms)
{
    Verfahren v{
        name,
        vorbereiten,
        "btnHardwareTest",
        fenster,
        [starten](LaufFixtur &, QWidget *w) { starten(w); },
        [](QWidget *) { return LaufAktiv(); },
        [](QWidget *) { return std::vector<ProgrammTakt *>{}; },
        [](LaufFixtur &, QWidget *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            return true;
        },
        befehle,
        ms,
        5,
        {{"TfrmHardwareTest", knopfImHub}},
    };
    v.lauf = name;
    return v;
}

// The pin-relay self test, with the socket empty as it asks.
Verfahren pinRelais()
{
    return dienstTest(
        "PinRelais",
        [](LaufFixtur &f) {
            HeizkarteWieSimulator();
            SockelLeeren(f.simulator());
        },
        "TfrmPinRelais", "btnRelaisPlatinen",
        [](QWidget *w) { QTest::mouseClick(als<TfrmPinRelais>(w)->btnSelbsttestRelais, Qt::LeftButton); }, 60, 4000);
}

// The I2C slave test: one query per bus address, on a firmware that has them.
Verfahren i2cTest()
{
    return dienstTest(
        "I2CTest",
        [](LaufFixtur &f) {
            f.simulator().firmwareSetzen(96);
            ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().firmwareByte == 96; }));
        },
        "TfrmI2CSlaves", "btnI2CSlaves", [](QWidget *w) { als<TfrmI2CSlaves>(w)->btnTest->click(); }, 8, 400);
}

// A batch of heater continuity, short test and static measurement on EF80 (with the
// endless loop: the next-tube prompt after each pass).
void stapelEF80(LaufFixtur &f, bool endlos)
{
    einsetzen(f, "EF80");
    bibliothek().einstellungenOrdner = haupt().programmordner;
    StapelEinstellungen s;
    s.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("1");
    s.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("500");
    s.chkStapelFadentest = 1;
    s.chkStapelKurzschlusstest = 1;
    s.chkStapelStatischeMessung = 1;
    s.chkStapelEndlosschleife = endlos ? 1 : 0;
    pruefung().stapel = s;
    ASSERT_TRUE(StapelJobSpeichern(StapelEinstellungsDatei()));
}

void roehreEF80(LaufFixtur &f)
{
    einsetzen(f, "EF80");
}

// The window whose close box the operator uses: the warm-up window while it is in front.
QWidget *aufwaermFensterOder(QWidget *w)
{
    if (auto *f = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget()))
        return f;
    return w;
}

// The identification wizard's searches on EF80 in the order they build on each other:
// continuity (tab 2) and heater pins (tab 3), then the cathode search (tab 5) and the
// systems search (tab 6), both of which wait in the warm-up window first; stufe 1 ends
// after tab 3, 2 after tab 5, 3 after tab 6. A search that ended by an error or an abort
// is not followed by the next. The wizard has no stop of its
// own: its stop is the warm-up window's "Abbrechen" while that is open, else Esc in the
// wizard, which closes it; its close box is the warm-up window's while that is in front.
Verfahren identifizierung(const char *name, int stufe, int befehle, int ms)
{
    return {
        name,
        [](LaufFixtur &f) {
            GeraeteEinstellungen &g = geraet();
            g.karteVersionH = 4.0;
            g.heizkarteAbVersion4 = 1;
            einsetzen(f, "EF80");
            f.simulator().durchgangSetzen(
                TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
        },
        "btnIdentifizieren",
        "TfrmValdrix_Zudadidavoriz",
        [stufe](LaufFixtur &, QWidget *w) {
            auto *z = als<TfrmValdrix_Zudadidavoriz>(w);
            const auto weiter = [z] { return z->isVisible() && !z->wache().durchFehler() && !Abgebrochen(); };
            z->PageControl1->setCurrentIndex(1);
            z->btnDurchgangstest->click();
            if (!weiter())
                return;
            z->PageControl1->setCurrentIndex(2);
            z->btnHeizfadenanschluessePruefen->click();
            if (stufe < 2 || !weiter())
                return;
            z->PageControl1->setCurrentIndex(4);
            z->edtValdrix_Heizung_vo->setText(QStringLiteral("6,3"));
            z->TabSheet5Enter();
            MitAufwaermstart([z] { z->btnPruefen5->click(); });
            if (stufe < 3 || !weiter())
                return;
            z->PageControl1->setCurrentIndex(5);
            MitAufwaermstart([z] { z->btnPruefen6->click(); });
        },
        [](QWidget *w) { return als<TfrmValdrix_Zudadidavoriz>(w)->wache().laeuft(); },
        [](QWidget *) { return std::vector<ProgrammTakt *>{}; },
        [](LaufFixtur &, QWidget *w) {
            if (auto *f = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget()))
                return klicken(f->btnAbbrechen);
            QTest::keyClick(w, Qt::Key_Escape);
            return true;
        },
        befehle,
        ms,
        5,
        {},
        aufwaermFensterOder,
    };
}

// The curve tracer in the evaluation window's tab "CurveTrace", a window beside the main
// window: a family on EF80 (Ug1 swept from -10 V, Ua in five steps of 50 V from 100 V),
// the main window's recording with its warm-up window, whose "starten" the operator presses
// a while after it showed. Its stop is the warm-up window's "Abbrechen" while that is in
// front, else the main window's STOP; its close box is the warm-up window's while that is
// in front, else the evaluation window's.
Verfahren kurventracer()
{
    Verfahren v{
        "Kurventracer",
        [](LaufFixtur &f) {
            ZwoelfBitKartenWieSimulator();
            f.simulator().anodeZeitkonstanteSetzen(0.0);
            geraet().delayKennlinie = 20;
            einsetzen(f, "EF80");
        },
        "btnKennlinienAuswerten",
        "TfrmKennlinienAuswerten",
        [](LaufFixtur &, QWidget *w) {
            auto *a = als<TfrmKennlinienAuswerten>(w);
            a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabCurveTrace")));
            a->edtVerzoegerung->setText(QStringLiteral("1"));
            a->rbnUg1Var->setChecked(true);
            a->rbnUaSteps->setChecked(true);
            a->grdUg1->setCell(0, 1, QStringLiteral("-10"));
            a->edtUg1Bis->setText(QStringLiteral("0"));
            a->grdUa->setCell(0, 1, QStringLiteral("100"));
            a->edtUaSch->setText(QStringLiteral("50"));
            a->btnUa->click();
            MitAufwaermstart([a] { a->btnStart->click(); });
        },
        [](QWidget *) { return kurvensatz().tracer.laeuft || ueberwachung().kennlinieLaeuft != 0; },
        [](QWidget *w) { return std::vector<ProgrammTakt *>{als<TfrmKennlinienAuswerten>(w)->tmrTracerWache}; },
        [](LaufFixtur &f, QWidget *) {
            if (auto *w = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget()))
                return klicken(w->btnAbbrechen);
            // A run the recording has ended by itself (its checks read a value the tester
            // has not confirmed yet while echoes drop): nothing is left to stop.
            if (!kurvensatz().tracer.laeuft && ueberwachung().kennlinieLaeuft == 0)
                return true;
            return klicken(f.haupt()->btnStop);
        },
        150,
        8000,
        5,
        {},
        aufwaermFensterOder,
    };
    v.nebenher = true;
    return v;
}

// The endless batch: the batch above with its endless loop, in one run with the batch. The
// operator answers the warm-up window of each pass with "starten" and the next-tube prompt
// with "weiter" a while (5 s) after each showed; a pass takes about 24 s, so the seeded
// moment (by time only) lands in the first pass, in the prompt or in the second pass. The
// third prompt ends the batch ("Abbrechen"), as does the prompt after the operator's own
// stop. Its stop and close box are the prompt's while that is in front.
Verfahren stapelEndlos()
{
    Verfahren v = hauptfenster(
        "StapelEndlos", "btnAll", false, [](LaufFixtur &f) { stapelEF80(f, true); }, 100000, 55000);
    v.lauf = "Stapel";
    const auto starten = v.starten;
    v.starten = [starten](LaufFixtur &f, QWidget *w) {
        QObject kontext;
        QPointer<QWidget> vorne;
        double gezeigt = 0.0;
        int weiter = 0;
        QTimer bediener;
        bediener.setInterval(1);
        QObject::connect(&bediener, &QTimer::timeout, &kontext, [&] {
            QWidget *m = QApplication::activeModalWidget();
            auto *aufwaermen = qobject_cast<TfrmWarten *>(m);
            auto *prompt = qobject_cast<TfrmStapelEndlosschleife *>(m);
            if (!aufwaermen && !prompt) {
                vorne = nullptr;
                return;
            }
            if (vorne != m) {
                vorne = m;
                gezeigt = Uhr::jetztMs();
            }
            if (prompt && LaufGestoppt()) {
                klicken(prompt->btnAbbrechen);
                return;
            }
            if (Uhr::jetztMs() - gezeigt < (prompt ? 5000.0 : 300.0))
                return;
            vorne = nullptr;
            if (aufwaermen)
                klicken(aufwaermen->btnOK);
            else if (++weiter <= 2)
                klicken(prompt->btnWeiter);
            else
                klicken(prompt->btnAbbrechen);
        });
        bediener.start();
        // A batch that has been stopped or ended asks for no next tube. Checked as the prompt
        // shows: an Esc that reaches the program once the prompt is up is the operator's
        // answer to the prompt, even when this operator's timer sees the prompt only after it.
        TestHilfen::EreignisRueckruf promptWache(qApp, [](QObject *o, QEvent *e) {
            if (e->type() == QEvent::Show && qobject_cast<TfrmStapelEndlosschleife *>(o)
                && (Abgebrochen() || LaufBeendet()))
                ADD_FAILURE() << "the endless batch asks for the next tube after its ending (abort code "
                              << Abbruchcode() << ")";
        });
        starten(f, w);
    };
    const auto stoppen = v.stoppen;
    v.stoppen = [stoppen](LaufFixtur &f, QWidget *w) {
        if (auto *prompt = qobject_cast<TfrmStapelEndlosschleife *>(QApplication::activeModalWidget()))
            return klicken(prompt->btnAbbrechen);
        return stoppen(f, w);
    };
    v.schliessziel = [](QWidget *) -> QWidget * {
        QWidget *m = QApplication::activeModalWidget();
        return qobject_cast<TfrmWarten *>(m) || qobject_cast<TfrmStapelEndlosschleife *>(m) ? m : nullptr;
    };
    return v;
}

const std::vector<Verfahren> &verfahren()
{
    static const std::vector<Verfahren> liste = {
        manuell(
            "Manuell", [](LaufFixtur &f) { einsetzen(f, "EF80"); }, true, {}, 40, 6000),
        manuell(
            "MagischesAuge",
            [](LaufFixtur &f) {
                TesterSimulation::Roehre r;
                r.magischesAuge = true;
                r.perveanz = 0.045;
                r.durchgriffTriode = 1.0 / 50.0;
                f.simulator().roehreSetzen(r);
                roehre().nameZuLaden = QStringLiteral("EM84");
                f.haupt()->RoehrendatenLadenExecute();
                f.haupt()->grdRoehrenDaten->setCell(1, 4 + 6, QStringLiteral("A1"));
            },
            false, [](TfrmManuell *m) { m->btnTestMagAuge->click(); }, 40, 4000),
        manuell(
            "Soundtest",
            [](LaufFixtur &f) {
                geraet().karteVersionHauptplatine = 10.0;
                einsetzen(f, "ECC83");
            },
            false,
            [](TfrmManuell *m) {
                m->btnRelSoundtest->click();
                if (m->laeuft())
                    m->btnSystemB->click();
                if (m->laeuft())
                    m->btnSystemA->click();
                if (m->laeuft())
                    m->btnRelSoundtest->click();
            },
            50, 4000),
        glimm<TfrmValdrixStabi>(
            "Stabi", [](LaufFixtur &f) { einsetzen(f, "0A2"); }, "btnStabi", "TfrmValdrixStabi", 60, 8000),
        glimm<TfrmValdrixZDiode>(
            "ZDiode",
            [](LaufFixtur &f) {
                einsetzen(f, "1N4740A");
                f.simulator().roehreSetzen(TesterSimulation::ZDiodeModell(10.0, 2.0, 470.0));
            },
            "btnZenerdiode", "TfrmValdrixZDiode", 15, 2000),
        {
            "Nixie",
            [](LaufFixtur &f) {
                ZwoelfBitKartenWieSimulator();
                f.simulator().anodeZeitkonstanteSetzen(0.0);
                einsetzen(f, "ZM1020");
            },
            "btnNixie",
            "TfrmValdrixNixie",
            [](LaufFixtur &, QWidget *w) {
                auto *n = als<TfrmValdrixNixie>(w);
                n->swiDelay->setIndex(0);
                n->btnAlleTesten->click();
            },
            [](QWidget *w) { return als<TfrmValdrixNixie>(w)->wache().laeuft(); },
            [](QWidget *) { return std::vector<ProgrammTakt *>{}; },
            [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmValdrixNixie>(w)->btnStop); },
            40,
            6000,
        },
        {
            "Regenerieren",
            [](LaufFixtur &f) {
                einsetzen(f, "EF80");
                GewaehlterRegeneriermodus() = QStringLiteral("2");
            },
            "btnRegenerieren",
            "TfrmRegenerieren",
            [](LaufFixtur &, QWidget *w) {
                auto *r = als<TfrmRegenerieren>(w);
                // The activation fills the mode list first.
                for (int i = 0; i < 100 && r->edtValdrix_Regenerier->currentText().isEmpty(); ++i)
                    WartenMs(10);
                r->btnStart->click();
            },
            [](QWidget *w) { return als<TfrmRegenerieren>(w)->laeuft() || als<TfrmRegenerieren>(w)->wache().laeuft(); },
            [](QWidget *w) {
                auto *r = als<TfrmRegenerieren>(w);
                return std::vector<ProgrammTakt *>{r->tmrRegenerierSekunden, r->tmrRegenerierAnzeige, r->tmrSenden,
                                                   r->tmrStrombegrenzung};
            },
            [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmRegenerieren>(w)->btnStop); },
            30,
            6000,
        },
        {
            "Zeitverlauf",
            [](LaufFixtur &f) { einsetzen(f, "EF80"); },
            "btnTestZeitverlauf",
            "TfrmZeitverlauf",
            [](LaufFixtur &, QWidget *w) { als<TfrmZeitverlauf>(w)->btnStart->click(); },
            [](QWidget *w) { return als<TfrmZeitverlauf>(w)->laeuft() || als<TfrmZeitverlauf>(w)->wache().laeuft(); },
            [](QWidget *w) {
                auto *z = als<TfrmZeitverlauf>(w);
                return std::vector<ProgrammTakt *>{z->tmrZeitverlauf, z->tmrStroemeUeberwachen};
            },
            [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmZeitverlauf>(w)->btnStop); },
            40,
            6000,
        },
        spannungenSenden(),
        vorwiderstand("Vorwiderstand", false, 30, 3000),
        vorwiderstand("Thyratron", true, 60, 6000),
        leistungstester<TfrmLeistungstester>("Leistungstester1", "btnLeistungsstest", "TfrmLeistungstester"),
        leistungstester<TfrmLeistungstester2>("Leistungstester2", "btnLeistungsstest2", "TfrmLeistungstester2"),
        {
            "Dekatron",
            [](LaufFixtur &f) {
                ZwoelfBitKartenWieSimulator();
                f.simulator().anodeZeitkonstanteSetzen(0.0);
                f.simulator().profilSetzen("Dekatron");
                roehre().nameZuLaden = QStringLiteral("GC10B");
                f.haupt()->RoehrendatenLadenExecute();
            },
            "btnZaehlroehre",
            "TfrmValdrixZaehlroehren",
            [](LaufFixtur &, QWidget *w) { als<TfrmValdrixZaehlroehren>(w)->btnSpinner->click(); },
            [](QWidget *w) {
                auto *d = als<TfrmValdrixZaehlroehren>(w);
                return d->spinnerLaeuft || d->wache().laeuft();
            },
            [](QWidget *w) { return std::vector<ProgrammTakt *>{als<TfrmValdrixZaehlroehren>(w)->tmrSpinner}; },
            [](LaufFixtur &, QWidget *w) { return klicken(als<TfrmValdrixZaehlroehren>(w)->btnSpinner); },
            30,
            3000,
        },
        // Every point of the calibration assistant that switches a supply on.
        abgleichassistent("Abgleich_H_U", AbgleichPunkt::H_U, 40, 4000),
        abgleichassistent("Abgleich_A_U", AbgleichPunkt::A_U, 40, 4000),
        abgleichassistent("Abgleich_G2_U", AbgleichPunkt::G2_U, 40, 4000),
        abgleichassistent("Abgleich_G3_U", AbgleichPunkt::G3_U, 40, 4000),
        abgleichassistent("Abgleich_G1_U", AbgleichPunkt::G1_U, 40, 4000),
        abgleichassistent("Abgleich_G3_Ua", AbgleichPunkt::G3_Ua, 40, 4000),
        abgleichassistent("Abgleich_V600", AbgleichPunkt::V600, 20, 3000),
        abgleichassistent("Abgleich_G2_Ilo", AbgleichPunkt::G2_Ilo, 40, 4000),
        abgleichassistent("Abgleich_G2_Ihi", AbgleichPunkt::G2_Ihi, 40, 4000),
        abgleichassistent("Abgleich_A_Ilo", AbgleichPunkt::A_Ilo, 40, 4000),
        abgleichassistent("Abgleich_A_Ihi", AbgleichPunkt::A_Ihi, 40, 4000),
        abgleichassistent("Abgleich_H_Ilo", AbgleichPunkt::H_Ilo, 40, 4000),
        // The high heater range has its upper point only, a run of one step: the operator
        // answers it late enough for every seeded moment to land inside it.
        abgleichassistent("Abgleich_H_Ihi", AbgleichPunkt::H_Ihi, 10, 1000, 3000.0),
        abgleichKompensation(),
        identifizierung("Heizpins", 1, 120, 6000),
        identifizierung("Kathoden", 2, 250, 12000),
        identifizierung("Systeme", 3, 400, 20000),
        kurventracer(),
        hauptfenster("StatischeMessung", "btnStatischeMessung", true, roehreEF80, 80, 8000),
        hauptfenster("Schnelltest", "btnSchnelltest", false, roehreEF80, 40, 4000),
        hauptfenster("Heizfadendurchgang", "btnFadentest", false, roehreEF80, 3, 400),
        hauptfenster("KurzschlussKalt", "btnKurzschlusstest", false, roehreEF80, 30, 2000),
        hauptfenster("KurzschlussWarm", "btnKurzschlussWarm", true, roehreEF80, 60, 4000),
        hauptfenster(
            "Kennlinien", "btnKennlinien", true,
            [](LaufFixtur &f) {
                ZwoelfBitKartenWieSimulator();
                f.simulator().anodeZeitkonstanteSetzen(0.0);
                geraet().delayKennlinie = 20;
                einsetzen(f, "EF80");
            },
            150, 8000),
        pinRelais(),
        i2cTest(),
        hauptfenster(
            "Stapel", "btnAll", true, [](LaufFixtur &f) { stapelEF80(f, false); }, 120, 10000),
        stapelEndlos(),
    };
    return liste;
}

constexpr LaufEnde kEnden[] = {LaufEnde::Stopp,      LaufEnde::Esc,      LaufEnde::Fenster, LaufEnde::Programm,
                               LaufEnde::Ueberstrom, LaufEnde::Neustart, LaufEnde::Port,    LaufEnde::Echoverlust,
                               LaufEnde::StartUeberstrom};

class Laufende : public LaufFixtur, public ::testing::WithParamInterface<std::tuple<int, int>> {};

} // namespace

TEST_P(Laufende, EndetMitAllesAus)
{
    const Verfahren &v = verfahren()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const LaufEnde ende = kEnden[std::get<1>(GetParam())];
    for (unsigned seed = 1; seed <= 3; ++seed) {
        if (seed > 1) {
            // A fresh program for every seed: the program-close case ends it for good.
            TearDown();
            SetUp();
            if (HasFatalFailure())
                return;
        }
        fall(v, ende, seed);
        if (HasFatalFailure())
            return;
    }
}

namespace {

std::string fallName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    static const char *const enden[] = {"Stopp",    "Esc",  "Fenster",     "Programm",       "Ueberstrom",
                                        "Neustart", "Port", "Echoverlust", "StartUeberstrom"};
    return std::string(verfahren()[static_cast<std::size_t>(std::get<0>(info.param))].name) + "_" + enden[std::get<1>(info.param)];
}

} // namespace

// The sweep's table and the core's registry name the same procedures: one added to the
// registry without a row here, or a row whose procedure the registry does not know, fails.
TEST(SchaltendeVerfahrenImDurchlauf, RegisterUndTabelleDeckenSich)
{
    const auto laufName = [](const Verfahren &v) { return v.lauf ? v.lauf : v.fenster; };
    for (const char *name : SchaltendeVerfahren())
        EXPECT_TRUE(std::any_of(verfahren().begin(), verfahren().end(),
                                [&](const Verfahren &v) { return std::strcmp(laufName(v), name) == 0; }))
            << name << " has no row in the sweep";
    for (const Verfahren &v : verfahren()) {
        const auto &namen = SchaltendeVerfahren();
        EXPECT_TRUE(std::any_of(namen.begin(), namen.end(), [&](const char *n) { return std::strcmp(laufName(v), n) == 0; }))
            << v.name << " (" << laufName(v) << ") is not in the registry";
    }
}

namespace {

// The manual windows' start sends a burst of commands (wiring, ranges, output relays, G1,
// G3) before its first wait, while the window's STOP is still disabled: Esc and the STOP
// given inside its sends win.
class StoppImStart : public LaufFixtur, public ::testing::WithParamInterface<std::tuple<const char *, LaufEnde>> {};

const Verfahren &verfahrenNamens(const char *name)
{
    for (const Verfahren &v : verfahren())
        if (std::strcmp(v.name, name) == 0)
            return v;
    throw std::invalid_argument(name);
}

} // namespace

TEST_P(StoppImStart, NichtsWirdDanachEingeschaltet)
{
    const Verfahren &v = verfahrenNamens(std::get<0>(GetParam()));
    for (unsigned seed = 1; seed <= 3; ++seed) {
        if (seed > 1) {
            TearDown();
            SetUp();
            if (HasFatalFailure())
                return;
        }
        fall(v, std::get<1>(GetParam()), seed);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Manuell, StoppImStart,
                         ::testing::Combine(::testing::Values("Manuell", "Vorwiderstand"),
                                            ::testing::Values(LaufEnde::StartEsc, LaufEnde::StartStopp)),
                         [](const ::testing::TestParamInfo<std::tuple<const char *, LaufEnde>> &info) {
                             return std::string(std::get<0>(info.param))
                                    + (std::get<1>(info.param) == LaufEnde::StartEsc ? "_Esc" : "_Stopp");
                         });

INSTANTIATE_TEST_SUITE_P(Alle, Laufende,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(verfahren().size())),
                                            ::testing::Range(0, static_cast<int>(std::size(kEnden)))),
                         fallName);
