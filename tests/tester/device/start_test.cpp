// The start-up of the tester program with the device settings files in the program folder:
// the range settings come before the options, whose load check needs them; options 2
// reach the main window's program buttons; "PicBit.dat" switches the test panels on; the
// regulation, delay and protective-limit files reach the device settings; and against the
// simulated tester the heat-sink supervision runs from the start.
#include "tester/device/bereichseinstellungen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/main/startende.h"
#include "tests/tester/device/geraetfixtur.h"
#include "tests/tester/simulator.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QPushButton>
#include <QTimer>

namespace {

class Start : public GeraetFixtur {
protected:
    void SetUp() override
    {
        GeraetFixtur::SetUp();
        verbindungIntern().testmodus = false;
        haupt().programmordner = ordner.pfad();
        QDir::setCurrent(ordner.pfad());
        // A language and a data collector are chosen: no first-start dialogs.
        ordner.schreiben(QStringLiteral("sprache.spr"), QByteArray("S\x0b\x00\x00\x00" "deutsch.lng", 16));
        ordner.schreiben(QStringLiteral("UpdateOptionen.dat"), QByteArray("S\x05\x00\x00\x00" "Meier" "i\x04\x00\x00\x00\x01\x00\x00\x00" "S\x00\x00\x00\x00", 24));
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        GeraetFixtur::TearDown();
    }
    TfrmHaupt *starten()
    {
        FensterAlleErzeugen(nullptr);
        TfrmHaupt *h = frmHaupt();
        h->beenden = [] {};
        h->FormActivate();
        return h;
    }
};

} // namespace

TEST_F(Start, BereicheVorOptionenUndDieTestpanels)
{
    // Files of another run: a heater lo range of 15 V lets a threshold of 14 V pass.
    GeraeteEinstellungen &g = geraet();
    g.maxSHeizspannung0 = 15.0;
    g.heizBereichAb = 14.0;
    g.karteVersionA = 9.0;
    g.erweiterteAnzeige = 0;
    haupt().exe1Name = QStringLiteral("Oszi");
    ASSERT_TRUE(BereichseinstellungenSpeichern(ordner.datei(QStringLiteral("ValdrixBereichseinstellungen.dat"))));
    ASSERT_TRUE(OptionenSpeichern(ordner.datei(QStringLiteral("Valdrix.opt"))));
    ASSERT_TRUE(Optionen2Speichern(ordner.datei(QStringLiteral("Optionen2.dat"))));
    ASSERT_TRUE(AufloesungSpeichern(ordner.datei(QStringLiteral("PicBit.dat")), 4095.0));
    TesterZustandZuruecksetzen();
    haupt().programmordner = ordner.pfad();

    TfrmHaupt *h = starten();
    // (the tables of a program folder are not here: their messages are not under test)
    EXPECT_TRUE(prompter.meldungen().filter(QStringLiteral("Optionen")).isEmpty());
    EXPECT_DOUBLE_EQ(geraet().maxSHeizspannung0, 15.0);
    EXPECT_DOUBLE_EQ(geraet().heizBereichAb, 14.0);
    EXPECT_DOUBLE_EQ(geraet().karteVersionA, 9.0);
    EXPECT_EQ(geraet().erweiterteAnzeige, 0);
    EXPECT_EQ(haupt().exe1Name, QStringLiteral("Oszi"));
    EXPECT_FALSE(h->btnExe1->isHidden());
    EXPECT_EQ(haupt().testPanels, 1);
}

TEST_F(Start, OhneDateienDieStartwerteUndZweiMeldungen)
{
    TfrmHaupt *h = starten();
    EXPECT_EQ(prompter.meldungen().filter(QStringLiteral("Optionen")), (QStringList{QStringLiteral("Fehler: OptionenLaden 2"), QStringLiteral("Fehler: OptionenLaden")}));
    EXPECT_EQ(haupt().testPanels, 0);
    EXPECT_EQ(geraet().erweiterteAnzeige, 1);
    EXPECT_EQ(geraet().bilderAnzeigen, 1);
    EXPECT_EQ(geraet().spezialMagAuge, 1);
    EXPECT_EQ(geraet().remarksVerzoegerung, 2);
    EXPECT_TRUE(h->btnExe1->isHidden());
}

TEST_F(Start, RegelungVerzoegerungenUndSchutzgrenzenAusIhrenDateien)
{
    GeraeteEinstellungen &g = geraet();
    g.regG2U_O = 1.3;
    g.delayMidi = 3;
    g.kurzschlussG2A = 0.9;
    g.hSchnellstartBis = 0.46;
    g.nachladenG2 = 20;
    g.temperaturAbbruch = 80.0;
    for (Schutzdatei art : {Schutzdatei::Regelung, Schutzdatei::Delay, Schutzdatei::Kurzschluss, Schutzdatei::HSoftstart,
                            Schutzdatei::Ueberspannung, Schutzdatei::Temperatur})
        ASSERT_TRUE(SchutzdateiSpeichern(art, ordner.datei(SchutzdateiName(art))));
    TesterZustandZuruecksetzen();
    haupt().programmordner = ordner.pfad();

    starten();
    EXPECT_EQ(geraet().regG2U_O, 1.3);
    EXPECT_EQ(geraet().delayMidi, 3);
    EXPECT_EQ(geraet().kurzschlussG2A, 0.9);
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, 0.9);
    EXPECT_EQ(geraet().hSchnellstartBis, 0.46);
    EXPECT_EQ(geraet().nachladenG2, 20);
    EXPECT_EQ(geraet().temperaturAbbruch, 80.0);
}

TEST_F(Start, OhneDateienDieStartwerteDerSchutzgrenzen)
{
    starten();
    EXPECT_EQ(geraet().delayRelais, 300);
    EXPECT_EQ(geraet().delayMidi, 10);
    EXPECT_EQ(geraet().regHUloU, 0.0);
    EXPECT_EQ(geraet().kurzschlussAA, 0.95);
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, 0.95);
    EXPECT_EQ(geraet().hSchnellstartBis, 1.5);
    EXPECT_EQ(geraet().nachladenA, 30);
    EXPECT_EQ(geraet().temperaturAbbruch, 90.0);
    // None of these files is missed with a message.
    for (const QString &m : prompter.meldungen())
        EXPECT_FALSE(m.contains(QLatin1String("Regelung")) || m.contains(QLatin1String("Delay"))) << m.toStdString();
}

TEST_F(Start, TemperaturrampeAmSimulatorLuefterBei50AbbruchBei90)
{
    // The program starts against the simulated tester on COM7.
    TesterSimulation::Simulator sim;
    ASSERT_TRUE(sim.starten());
    ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=") + sim.geraetepfad().c_str() + "\n");
    ordner.schreiben(QStringLiteral("takeCOM7.dat"), QByteArray());
    sim.temperaturRampe(45.0, 0.0);
    starten();
    ASSERT_FALSE(verbindung().testmodus);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().temperatur == 45.0; }));
    verbindungIntern().abbruchcode = 0;
    sim.protokollLeeren();

    // The ramp from 45 to 95 °C. Sampled while the timers run: the fan goes on only once the
    // program has seen 50 °C, the abort comes only once it has seen 90 °C.
    sim.temperaturRampe(45.0, 10.0);
    double beiLuefter = -1.0, beiAbbruch = -1.0;
    std::vector<TesterSimulation::Befehl> luefter;
    ASSERT_TRUE(TestHilfen::warteBis(
        [&] {
            const double t = verbindung().temperatur;
            luefter.clear();
            for (const auto &b : sim.protokoll())
                if (b.befehl == 45)
                    luefter.push_back(b);
            if (beiLuefter < 0.0 && !luefter.empty())
                beiLuefter = t;
            if (beiAbbruch < 0.0 && verbindung().abbruchcode == Abbruch::kTemperatur)
                beiAbbruch = t;
            return beiAbbruch >= 0.0;
        }));
    sim.stoppen();
    ASSERT_FALSE(luefter.empty());
    EXPECT_EQ(luefter.front().wert, 1);
    EXPECT_GE(beiLuefter, 50.0);
    EXPECT_LT(beiLuefter, 60.0);
    EXPECT_GE(beiAbbruch, 90.0);
    EXPECT_LT(beiAbbruch, 95.0);
    frmHaupt()->TimerAusschalten();
    verbindungZuruecksetzen();
}
