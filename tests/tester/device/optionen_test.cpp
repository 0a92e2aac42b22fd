// The program and hardware options: "Valdrix.opt" as 23 typed records, the load check of
// the switch-over thresholds, and the options window driven offscreen (proposals, the
// threshold check, the main-board rule, every close writes).
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "tester/device/TfrmOptionen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/optionen.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Holds one options window at a time. Tests fill geraet() before calling oeffnen(), since the
// window shows the settings in force when it opens, and then compare widgets, geraet() and the
// file.
class Optionen : public GeraetFixtur {
protected:
    std::unique_ptr<TfrmOptionen> dlg;

    // Builds a fresh window on each call and destroys the one from an earlier call, so widget
    // pointers must not be kept across calls. Processing the events lets the showing settle before
    // a test reads isVisible().
    void oeffnen()
    {
        dlg = std::make_unique<TfrmOptionen>();
        dlg->show();
        QCoreApplication::processEvents();
    }
    QString datei() const { return ordner.datei(QStringLiteral("Valdrix.opt")); }
    // Types into an edit key by key.
    void tippen(QLineEdit *e, const QString &text)
    {
        // The keys pass the edit's filter and handlers one by one, which setText() would not do.
        // Having the focus here also makes a later focus change count as leaving the edit.
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
    }
};

// The record types of "Valdrix.opt" in order.
const char kOptionenTypen[] = "idSdiSidddddddiiiSiiiid";

} // namespace

// Checks the raw records first and the round trip second, so a mistake made alike in writing and
// reading still shows up in the first half.
TEST_F(Optionen, DateiHat23TypisierteSaetze)
{
    GeraeteEinstellungen &g = geraet();
    g.wechselstromheizung = 2;
    g.kennlinieGlaettenUnter = 1.5;
    g.heizBereichAb = 12.45;
    g.programmBildbearbeitung = QStringLiteral("/usr/bin/gimp");
    g.karteVersionH = 3;
    g.karteVersionA = 5;
    g.anodenBereichAb = 48;
    g.dateinameText = QStringLiteral("Prüfung");
    g.karteVersionHauptplatine = 7;
    ASSERT_TRUE(OptionenSpeichern(datei()));
    const QStringList saetze = TagDateiPython(datei());
    ASSERT_EQ(saetze.size(), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(saetze[i].at(0), QLatin1Char(kOptionenTypen[i])) << i;
    EXPECT_EQ(saetze[0], QStringLiteral("i 2"));
    EXPECT_EQ(saetze[2], QStringLiteral("S dummy"));
    EXPECT_DOUBLE_EQ(saetze[3].mid(2).toDouble(), 12.45);
    EXPECT_EQ(saetze[4], QStringLiteral("i 0")); // heater card below 4
    EXPECT_EQ(saetze[5], QStringLiteral("S /usr/bin/gimp"));
    EXPECT_DOUBLE_EQ(saetze[12].mid(2).toDouble(), 48.0);
    EXPECT_EQ(saetze[14], QStringLiteral("i 1")); // pictures shown
    EXPECT_EQ(saetze[15], QStringLiteral("i 1")); // "ID#_"
    EXPECT_EQ(saetze[17], QStringLiteral("S Prüfung"));
    EXPECT_EQ(saetze[20], QStringLiteral("i 1")); // extended display
    EXPECT_EQ(saetze[21], QStringLiteral("i 1")); // quick test with transconductance
    EXPECT_DOUBLE_EQ(saetze[22].mid(2).toDouble(), 7.0);

    // Without the reset the expected values would still stand in geraet() from above, and a load
    // that reads nothing would pass.
    geraetZuruecksetzen();
    ASSERT_TRUE(OptionenLaden(datei()));
    EXPECT_EQ(geraet().wechselstromheizung, 2);
    EXPECT_DOUBLE_EQ(geraet().heizBereichAb, 12.45);
    EXPECT_DOUBLE_EQ(geraet().anodenBereichAb, 48.0);
    EXPECT_EQ(geraet().programmBildbearbeitung, QStringLiteral("/usr/bin/gimp"));
    EXPECT_EQ(geraet().dateinameText, QStringLiteral("Prüfung"));
    EXPECT_DOUBLE_EQ(geraet().karteVersionHauptplatine, 7.0);
}

// A threshold survives the load if it is 0 or lies between 0.9 M and M, where M is the top of the
// lo range; other values turn into 0. For the heater that means 0.9 * 12.75 = 11.475 up to 12.75,
// for the anode 45.9 to 51 and for G1 4.59 to 5.1.
TEST_F(Optionen, LadeproefungDerSchwellen)
{
    // Built-in ranges: heater lo 12.75 V, anode lo 51 V, G1 lo 5.1 V.
    const struct {
        // Volts set before the save, then what the load has to leave. The fourth row has the lower
        // bound for heater and G1 and the upper one for the anode.
        double heizung, anode, g1;
        double heizungDanach, anodeDanach, g1Danach;
    } faelle[] = {
        {12.45, 48.0, 4.8, 12.45, 48.0, 4.8},
        {11.0, 45.0, 4.5, 0.0, 0.0, 0.0},   // below 0.9 M
        {13.0, 52.0, 5.2, 0.0, 0.0, 0.0},   // above M
        {11.475, 51.0, 4.59, 11.475, 51.0, 4.59}, // the bounds themselves
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto &f : faelle) {
        geraet().heizBereichAb = f.heizung;
        geraet().anodenBereichAb = f.anode;
        geraet().g1BereichAb = f.g1;
        ASSERT_TRUE(OptionenSpeichern(datei()));
        geraetZuruecksetzen();
        ASSERT_TRUE(OptionenLaden(datei()));
        EXPECT_DOUBLE_EQ(geraet().heizBereichAb, f.heizungDanach) << f.heizung;
        EXPECT_DOUBLE_EQ(geraet().anodenBereichAb, f.anodeDanach) << f.anode;
        EXPECT_DOUBLE_EQ(geraet().g1BereichAb, f.g1Danach) << f.g1;
    }
    // The check reads the ranges in force: a heater lo range of 15 V lets 14 pass.
    geraet().heizBereichAb = 14.0;
    // Saved while the heater range still ends at 12.75 V: the save lets 14 through, and the load
    // judges it against the 15 V set afterwards, where the lower bound is 0.9 * 15 = 13.5.
    ASSERT_TRUE(OptionenSpeichern(datei()));
    geraet().maxSHeizspannung0 = 15.0;
    ASSERT_TRUE(OptionenLaden(datei()));
    EXPECT_DOUBLE_EQ(geraet().heizBereichAb, 14.0);
}

// The flag in the file does not count: the load works it out again from the heater card version,
// and 4.0 itself already gives 1. For 2.0 the file holds 1 and the load gives 0.
TEST_F(Optionen, HeizkarteAbVersion4FolgtDerHeizkarte)
{
    for (const double version : {2.0, 4.0, 9.0}) {
        // The file says the opposite of what the heater card version means.
        const bool ab4 = version >= 4.0;
        geraet().karteVersionH = version;
        geraet().heizkarteAbVersion4 = ab4 ? 0 : 1;
        ASSERT_TRUE(OptionenSpeichern(datei()));
        geraetZuruecksetzen();
        ASSERT_TRUE(OptionenLaden(datei()));
        EXPECT_EQ(geraet().heizkarteAbVersion4, ab4 ? 1 : 0) << version;
    }
}

// A missing file fails with a message and leaves the settings alone, while a file that ends early
// loads successfully and overwrites the remaining settings with 0 or empty text.
TEST_F(Optionen, FehlendeOderKurzeDatei)
{
    geraet().karteVersionA = 9.0;
    EXPECT_FALSE(OptionenLaden(datei()));
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Fehler: OptionenLaden")});
    EXPECT_DOUBLE_EQ(geraet().karteVersionA, 9.0);

    // Three records only: the rest comes back as 0 or empty.
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    IntSpeichern(3, b);
    DoubleSpeichern(2.5, b);
    TextSpeichern(QStringLiteral("dummy"), b);
    b.close();
    ordner.schreiben(QStringLiteral("Valdrix.opt"), bytes);
    ASSERT_TRUE(OptionenLaden(datei()));
    EXPECT_EQ(geraet().wechselstromheizung, 3);
    EXPECT_DOUBLE_EQ(geraet().kennlinieGlaettenUnter, 2.5);
    EXPECT_DOUBLE_EQ(geraet().karteVersionA, 0.0);
    // Both flags are 1 in a file saved from the built-in settings, so 0 here shows that a short
    // file does not bring those back.
    EXPECT_EQ(geraet().bilderAnzeigen, 0);
    EXPECT_EQ(geraet().schnelltestMitSteilheit, 0);
    EXPECT_TRUE(geraet().programmBildbearbeitung.isEmpty());
}

// Typing a card version makes the window propose a threshold. The heater runs opposite to the
// other two: card 3 gets 12,45 and card 4 gets 0, whereas anode and G1 get a threshold at 5 and 0
// at 4.
TEST_F(Optionen, VorschlaegeBeimTippenDerKartenversion)
{
    oeffnen();
    EXPECT_EQ(dlg->windowTitle(), bibliothek().produktname + QStringLiteral(" - Optionen"));
    const struct {
        QLineEdit *TfrmOptionen::*karte;
        QLineEdit *TfrmOptionen::*schwelle;
        const char *version;
        const char *vorschlag;
    } faelle[] = {
        {&TfrmOptionen::edtHKarte, &TfrmOptionen::edtGrosserHeizspannungsbereichGenerelleAbV, "3", "12,45"},
        {&TfrmOptionen::edtHKarte, &TfrmOptionen::edtGrosserHeizspannungsbereichGenerelleAbV, "4", "0"},
        {&TfrmOptionen::edtAKarte, &TfrmOptionen::edtGrosserAnodenspannungsbereichGenerellAbV, "5", "48"},
        {&TfrmOptionen::edtAKarte, &TfrmOptionen::edtGrosserAnodenspannungsbereichGenerellAbV, "4", "0"},
        {&TfrmOptionen::edtG1Karte, &TfrmOptionen::edtGrosserG1SpannungsbereichGenerellAbV, "5", "4,8"},
        {&TfrmOptionen::edtG1Karte, &TfrmOptionen::edtGrosserG1SpannungsbereichGenerellAbV, "4", "0"},
    };
    for (const auto &f : faelle) {
        (dlg.get()->*f.schwelle)->setText(QStringLiteral("x"));
        // The threshold edit was filled with x beforehand, so a proposed 0 can be told from a
        // proposal that never came.
        tippen(dlg.get()->*f.karte, QString::fromLatin1(f.version));
        EXPECT_EQ((dlg.get()->*f.schwelle)->text(), QString::fromLatin1(f.vorschlag)) << f.version;
    }
    // Versions are whole numbers.
    tippen(dlg->edtG2Karte, QStringLiteral("1x,5"));
    EXPECT_EQ(dlg->edtG2Karte->text(), QStringLiteral("15"));
}

// The window applies the bounds of the load check as soon as an edit loses the focus: a bad entry
// turns into 0 and a message names the valid range. 12,75 passes as the upper bound, 12,8 does
// not.
TEST_F(Optionen, SchwellenPruefungBeimVerlassen)
{
    oeffnen();
    const struct {
        const char *eingabe;
        const char *danach;
        bool meldung;
    } faelle[] = {{"5", "0", true}, {"0", "0", false}, {"12", "12", false}, {"12,75", "12,75", false}, {"12,8", "0", true}};
    for (const auto &f : faelle) {
        prompter.protokoll.clear();
        tippen(dlg->edtGrosserHeizspannungsbereichGenerelleAbV, QString::fromLatin1(f.eingabe));
        dlg->edtKennlinieGlaettenUnter->setFocus(); // leaving the edit
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg->edtGrosserHeizspannungsbereichGenerelleAbV->text(), QString::fromLatin1(f.danach)) << f.eingabe;
        if (f.meldung)
            EXPECT_EQ(prompter.meldungen(),
                      QStringList{QStringLiteral("Falsche Eingabe Bereichsumschaltung Heizspannung, möglich sind: 0 oder Werte von 11,475 - 12,75V")})
                << f.eingabe;
        else
            EXPECT_TRUE(prompter.meldungen().isEmpty()) << f.eingabe;
    }
    prompter.protokoll.clear();
    tippen(dlg->edtGrosserAnodenspannungsbereichGenerellAbV, QStringLiteral("30"));
    dlg->edtKennlinieGlaettenUnter->setFocus();
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("Falsche Eingabe Bereichsumschaltung Anodenspannung, möglich sind: 0 oder Werte von 45,9 - 51V")});
    // Closing while the edit holds a bad value checks it too.
    prompter.protokoll.clear();
    // The focus stays in the edit, so the close itself has to trigger the check. 9 lies above 5,1
    // and becomes 0 before the settings are taken over.
    tippen(dlg->edtGrosserG1SpannungsbereichGenerellAbV, QStringLiteral("9"));
    dlg->close();
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("Falsche Eingabe Bereichsumschaltung G1-Spannung, möglich sind: 0 oder Werte von 4,59 - 5,1V")});
    EXPECT_DOUBLE_EQ(geraet().g1BereichAb, 0.0);
}

// With main board 10 external heating is locked. A stored 3 or 2 opens as direct current with
// conversion, and OK then saves it as 1.
TEST_F(Optionen, HauptplatineAb10SperrtExterneHeizung)
{
    geraet().karteVersionHauptplatine = 10.0;
    geraet().wechselstromheizung = 3;
    oeffnen();
    EXPECT_TRUE(dlg->btnGleichstromMitUmrechung->isChecked());
    EXPECT_FALSE(dlg->rbnExterneHeizung->isChecked());
    EXPECT_FALSE(dlg->rbnWechselstromheizungExtern->isEnabled());
    EXPECT_FALSE(dlg->rbnExterneHeizung->isEnabled());
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_EQ(TagDateiPython(datei()).value(0), QStringLiteral("i 1"));
    EXPECT_EQ(geraet().wechselstromheizung, 1);

    // A second showing with the same main board, and typing a smaller one.
    geraet().wechselstromheizung = 2;
    oeffnen();
    EXPECT_TRUE(dlg->btnGleichstromMitUmrechung->isChecked());
    // The lock follows the typed version at once, without saving; the click below needs the radio
    // button enabled to select it.
    tippen(dlg->edtHauptplatine, QStringLiteral("9"));
    EXPECT_TRUE(dlg->rbnWechselstromheizungExtern->isEnabled());
    EXPECT_TRUE(dlg->rbnExterneHeizung->isEnabled());
    QTest::mouseClick(dlg->rbnExterneHeizung, Qt::LeftButton);
    dlg->close(); // the close box writes as well
    EXPECT_EQ(TagDateiPython(datei()).value(0), QStringLiteral("i 3"));
    EXPECT_DOUBLE_EQ(geraet().karteVersionHauptplatine, 9.0);
}

// An anode card of version 9 hides the anode threshold, yet the stored 48 has to pass through the
// window into record 12 unchanged.
TEST_F(Optionen, VerborgeneSchwellenWerdenTrotzdemGeschrieben)
{
    geraet().karteVersionA = 9.0;
    geraet().anodenBereichAb = 48.0;
    oeffnen();
    EXPECT_FALSE(dlg->edtGrosserAnodenspannungsbereichGenerellAbV->isVisible());
    EXPECT_TRUE(dlg->edtGrosserG1SpannungsbereichGenerellAbV->isVisible());
    EXPECT_TRUE(dlg->edtGrosserHeizspannungsbereichGenerelleAbV->isVisible());
    dlg->chkVorgabeSpeichernDatum->setChecked(true);
    dlg->edtVorgabeSpeichernText->setText(QStringLiteral("Lager"));
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    const QStringList saetze = TagDateiPython(datei());
    ASSERT_EQ(saetze.size(), 23);
    EXPECT_DOUBLE_EQ(saetze[12].mid(2).toDouble(), 48.0);
    EXPECT_DOUBLE_EQ(saetze[8].mid(2).toDouble(), 9.0);
    EXPECT_EQ(saetze[17], QStringLiteral("S Lager"));
    EXPECT_EQ(saetze[18], QStringLiteral("i 1"));
    geraetZuruecksetzen();
    ASSERT_TRUE(OptionenLaden(datei()));
    EXPECT_DOUBLE_EQ(geraet().anodenBereichAb, 48.0);
    EXPECT_EQ(geraet().dateinameMitDatum, 1);
}

// One number that can't be read keeps the window open, and then neither the file is written nor
// the pictures flag taken over.
TEST_F(Optionen, FalscheZahlHaeltDasFensterOffenUndSchreibtNichts)
{
    oeffnen();
    // Changed as a probe: a partial take-over would show as bilderAnzeigen turning 0 before the
    // number is corrected.
    dlg->chkBilderanzeigen->setChecked(false);
    dlg->edtKennlinieGlaettenUnter->setText(QStringLiteral("viel"));
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen().at(0).contains(QStringLiteral("'viel'")));
    EXPECT_FALSE(QFile::exists(datei()));
    EXPECT_EQ(geraet().bilderAnzeigen, 1);
    dlg->edtKennlinieGlaettenUnter->setText(QStringLiteral("2,5"));
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_DOUBLE_EQ(geraet().kennlinieGlaettenUnter, 2.5);
    EXPECT_EQ(geraet().bilderAnzeigen, 0);
}

// A failed write is reported but does not undo the take-over: geraet() holds the new card version,
// and the flag derived from it is 1 because 5 is at least 4.
TEST_F(Optionen, SchreibfehlerWirdGemeldet)
{
    oeffnen();
    dlg->edtHKarte->setText(QStringLiteral("5"));
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Fehler: OptionenSpeichern")});
    EXPECT_FALSE(QFile::exists(datei()));
    EXPECT_DOUBLE_EQ(geraet().karteVersionH, 5.0);
    EXPECT_EQ(geraet().heizkarteAbVersion4, 1);
}

// The prompter answers the file dialog with the path queued in texte. The choice goes into the
// edit, and closing the window carries it over into geraet().
TEST_F(Optionen, BildbearbeitungsprogrammWaehlen)
{
    oeffnen();
    prompter.texte = {QStringLiteral("/opt/bild/bearbeiten")};
    dlg->edtProgrammBildbearbeitungDblClick();
    EXPECT_EQ(dlg->edtProgrammBildbearbeitung->text(), QStringLiteral("/opt/bild/bearbeiten"));
    ASSERT_FALSE(prompter.protokoll.isEmpty());
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("oeffnen"));
    dlg->close();
    EXPECT_EQ(geraet().programmBildbearbeitung, QStringLiteral("/opt/bild/bearbeiten"));
}
