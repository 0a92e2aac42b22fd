// The start-up of the tester program with the device settings files in the program folder:
// the range settings come before the options, whose load check needs them; options 2
// reach the main window's program buttons; "PicBit.dat" switches the test panels on.
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/geraeteeinstellungen.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/startende.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QPushButton>
#include <QTimer>

namespace {

class Start : public GeraetFixtur {
protected:
    void SetUp() override
    {
        GeraetFixtur::SetUp();
        verbindung().testmodus = false;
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
