// The table of live procedures and endings: each procedure ends every way an operator or the
// tester can end it, three seeded moments each (see laufende.h for what a case checks).
#include "tests/tester/laufende/laufende.h"

#include "platform/gridwidget.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/spannungensenden.h"
#include "platform/netztaste.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/special/TfrmRegenerieren.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>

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
        {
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
        },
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
    };
    return liste;
}

constexpr LaufEnde kEnden[] = {LaufEnde::Stopp,      LaufEnde::Esc,      LaufEnde::Fenster, LaufEnde::Programm,
                               LaufEnde::Ueberstrom, LaufEnde::Neustart, LaufEnde::Port,    LaufEnde::Echoverlust};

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
    static const char *const enden[] = {"Stopp", "Esc", "Fenster", "Programm", "Ueberstrom", "Neustart", "Port", "Echoverlust"};
    return std::string(verfahren()[static_cast<std::size_t>(std::get<0>(info.param))].name) + "_" + enden[std::get<1>(info.param)];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Alle, Laufende,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(verfahren().size())),
                                            ::testing::Range(0, static_cast<int>(std::size(kEnden)))),
                         fallName);
