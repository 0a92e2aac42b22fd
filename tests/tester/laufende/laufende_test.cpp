// The table of live procedures and endings: each procedure ends every way an operator or the
// tester can end it, three seeded moments each (see laufende.h for what a case checks).
#include "tests/tester/laufende/laufende.h"

#include "platform/netztaste.h"
#include "tester/special/TfrmLeistungstester.h"
#include "tester/special/TfrmLeistungstester2.h"
#include "tester/special/TfrmValdrixZaehlroehren.h"

namespace {

template <typename T> T *als(QWidget *w)
{
    return qobject_cast<T *>(w);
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
        [](LaufFixtur &, QWidget *w) { als<T>(w)->btnStop->click(); },
        40,
        3000,
    };
}

const std::vector<Verfahren> &verfahren()
{
    static const std::vector<Verfahren> liste = {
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
            [](LaufFixtur &, QWidget *w) { als<TfrmValdrixZaehlroehren>(w)->btnSpinner->click(); },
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
