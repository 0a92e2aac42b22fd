// The six settings dialogs of the regulation, the delays and the protective limits,
// driven offscreen: the proposals of "&Standardwerte", OK and cancel, the files they
// write (checked by python3's struct reader), refused edits, a write-protected folder,
// filling on every or only on the first activation, and the checks of the temperature
// dialog on closing.
#include "common/meldungstexte.h"
#include "tester/device/TfrmTemperaturOptionen.h"
#include "tester/device/TfrmUeberspannungserkennung.h"
#include "tester/device/TfrmValdrixKurzschlussstromOptionen.h"
#include "tester/device/TfrmValdrixRegelung.h"
#include "tester/device/TfrmValdrix_Delay.h"
#include "tester/device/TfrmValdrix_OptionenHeizung.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/core/ueberwachung.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the dialog tests. It holds one dialog at a time, and the helpers below reach through
// dlg without a check, so a test has to call oeffnen() before it uses e(), text(), eingeben() or
// fensterWechseln().
class Schutzdialoge : public GeraetFixtur {
protected:
    // Owns the current dialog. Pointers handed out by oeffnen() stay valid until a dialog of
    // another class is opened or the fixture is destroyed.
    std::unique_ptr<EinstellungsDialog> dlg;

    // Shows a dialog of class D and hands back a non-owning pointer. Opening the same class twice
    // shows the same object again, so tests that reopen a dialog check that it fills itself on
    // showing and not merely in its constructor.
    template <typename D>
    D *oeffnen()
    {
        // qobject_cast gives null for a dialog of another class, which is then replaced. The new
        // dialog is constructed before the old one is deleted.
        if (!dlg || !qobject_cast<D *>(dlg.get()))
            dlg = std::make_unique<D>();
        dlg->show();
        // Lets the pending show and activation events run, so that the edits can be read as soon
        // as oeffnen() returns.
        QCoreApplication::processEvents();
        return static_cast<D *>(dlg.get());
    }
    QLineEdit *e(const char *name) const { return dlg->edit(QString::fromLatin1(name)); }
    QString text(const char *name) const { return e(name)->text(); }
    // Types a text into an edit as the operator does.
    void eingeben(const char *name, const QString &t)
    {
        QLineEdit *edit = e(name);
        edit->setFocus();
        // With the old text selected the first key replaces it. Key events also pass the edit's
        // validator, which setText() bypasses; tests that need an otherwise impossible text
        // therefore use setText() or clear() instead.
        edit->selectAll();
        QTest::keyClicks(edit, t);
    }
    void klicken(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The operator switches to another window and back to the dialog.
    void fensterWechseln()
    {
        // The dialog has to be active first, or there would be no activation to lose. A failing
        // ASSERT in this helper ends the helper only, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), TestHilfen::kHaengtMs));
        QWidget anderes;
        anderes.setObjectName(QStringLiteral("anderes"));
        anderes.show();
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes, TestHilfen::kHaengtMs));
        // Makes sure the dialog really lost the activation; otherwise activateWindow() below would
        // change nothing and the test would prove nothing about refilling.
        ASSERT_FALSE(dlg->isActiveWindow());
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), TestHilfen::kHaengtMs));
    }
    QString datei(Schutzdatei art) const { return ordner.datei(SchutzdateiName(art)); }
    bool vorhanden(Schutzdatei art) const { return QFile::exists(datei(art)); }
};

} // namespace

// ---- Regulation thresholds ----

TEST_F(Schutzdialoge, RegelungStandardwerteUndOkSchreiben221Bytes)
{
    auto *d = oeffnen<TfrmValdrixRegelung>();
    EXPECT_EQ(d->windowTitle(), bibliothek().produktname + QStringLiteral(" - Regelung"));
    EXPECT_EQ(text("edtRegHUloU"), QStringLiteral("0"));
    klicken(d->btnStandardwerte);
    EXPECT_EQ(text("edtRegHUhiU"), QStringLiteral("0,300"));
    EXPECT_EQ(text("edtReg_12BitMaxAbweichung"), QStringLiteral("1,500"));
    // The button fills the edits only; the settings change with OK.
    EXPECT_EQ(geraet().regHUhiU, 0.0); // nothing taken over yet
    klicken(d->btnOK);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Daten gespeichert")});
    // Each double takes 13 bytes in the file, 5 bytes ahead of the value and 8 for the value
    // itself: 17 x 13 = 221.
    EXPECT_EQ(ordner.lesen(SchutzdateiName(Schutzdatei::Regelung)).size(), 221);
    const QStringList erwartet = {"d 0.005", "d 0.3", "d 0.05", "d 0.4", "d 0.001", "d 0.002", "d 0.002", "d 0.007", "d 0.1",
                                  "d 0.25",  "d 0.7", "d 1.3",  "d 0.7", "d 1.3",   "d 0.05",  "d 0.05",  "d 1.5"};
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Regelung)), erwartet);
    EXPECT_EQ(geraet().regAUhiO, 1.3);
    EXPECT_EQ(geraet().reg12BitMaxAbweichung, 1.5);

    // Opened again it shows the thresholds in force.
    oeffnen<TfrmValdrixRegelung>();
    EXPECT_EQ(text("edtRegHUloU"), QStringLiteral("0,005"));
    // The proposal read "0,300" and the same number filled from the settings reads "0,3", so this
    // text also shows that the edit was filled anew and did not just keep its old content.
    EXPECT_EQ(text("edtRegHUhiU"), QStringLiteral("0,3"));
}

TEST_F(Schutzdialoge, RegelungStandardwerteUndAbbrechenAendernNichts)
{
    // 2.0 is neither the start value 0 nor the proposal 1.3, so both a takeover of the proposal
    // and a reset would be noticed below.
    geraet().regG2U_O = 2.0;
    auto *d = oeffnen<TfrmValdrixRegelung>();
    klicken(d->btnStandardwerte);
    EXPECT_EQ(text("edtRegG2U__O"), QStringLiteral("1,300"));
    klicken(d->btnAbbrechen);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(geraet().regG2U_O, 2.0);
    EXPECT_EQ(geraet().regHUloU, 0.0);
    EXPECT_FALSE(vorhanden(Schutzdatei::Regelung));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Schutzdialoge, RegelungZeigtDieGruppeDerHeizkarte)
{
    // 8.5 and 9.0 lie on either side of the switch, with 9.0 already belonging to the 12-bit
    // group. The second pass reuses the dialog of the first, so the choice of group has to be made
    // again on opening.
    for (double version : {8.5, 9.0}) {
        SCOPED_TRACE(version);
        geraet().karteVersionH = version;
        auto *d = oeffnen<TfrmValdrixRegelung>();
        EXPECT_EQ(d->grp8BitDAC->isVisible(), version < 9.0);
        EXPECT_EQ(d->grp12BitDAC->isVisible(), version >= 9.0);
        // Either way OK writes all seventeen values, from both groups.
        d->edit(QStringLiteral("edtRegAUloU"))->setText(QStringLiteral("0,2"));
        // setText() also reaches an edit whose group is hidden, where keyboard input would not
        // arrive. 0.0625 is 1/16 and therefore exact as a double.
        d->edit(QStringLiteral("edtReg_12BitHO"))->setText(QStringLiteral("0,0625"));
        klicken(d->btnOK);
        EXPECT_EQ(geraet().regAUloU, 0.2);
        EXPECT_EQ(geraet().reg12BitHO, 0.0625);
        EXPECT_EQ(ordner.lesen(SchutzdateiName(Schutzdatei::Regelung)).size(), 221);
    }
}

TEST_F(Schutzdialoge, RegelungMitFalscherEingabeUebernimmtNichts)
{
    auto *d = oeffnen<TfrmValdrixRegelung>();
    klicken(d->btnStandardwerte);
    // One bad row among sixteen valid proposals. OK has to read all rows before it stores the
    // first, or edtRegHUloU would already have changed the settings when this one fails.
    d->edit(QStringLiteral("edtRegAUhiU"))->setText(QStringLiteral("0,7x"));
    klicken(d->btnOK);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("Anodenspannung hi, unterer Wert: '0,7x' ist kein gültiger Gleitkommawert")});
    // The rows above the bad one are not taken over either, and nothing is written.
    EXPECT_EQ(geraet().regHUloU, 0.0);
    EXPECT_FALSE(vorhanden(Schutzdatei::Regelung));
    // The refused edit gets the focus, so the operator can correct it at once.
    EXPECT_EQ(QApplication::focusWidget(), e("edtRegAUhiU"));
    EXPECT_EQ(text("edtRegHUloU"), QStringLiteral("0,005")); // the typing stays
}

TEST_F(Schutzdialoge, EineMeldungsboxDesDialogsNimmtDieEingabenNichtWeg)
{
    // A message box that takes the activation away, as a real one does; when the dialog is
    // active again its edits keep what the operator typed.
    struct FensterPrompter : Prompt::SkriptPrompter {
        // Opens a real window in place of the message box, then leaves the recording and the
        // answer to the scripted prompter. The window is a local object and is gone when the call
        // returns, so the dialog can become active again.
        Prompt::Antwort meldung(const QString &text, const QString &titel, Prompt::Knoepfe k, Prompt::Symbol s) override
        {
            QWidget box;
            box.show();
            box.activateWindow();
            // Remembered for the test, because without a real change of activation the edits would
            // be kept for a trivial reason.
            aktiviert = QTest::qWaitForWindowActive(&box, TestHilfen::kHaengtMs);
            return SkriptPrompter::meldung(text, titel, k, s);
        }
        bool aktiviert = false;
    } fensterPrompter;
    // Declared after fensterPrompter and so destroyed before it; the prompter outlives its
    // installation.
    Prompt::Installiert installiert(fensterPrompter);
    auto *d = oeffnen<TfrmValdrixRegelung>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d, TestHilfen::kHaengtMs));
    klicken(d->btnStandardwerte);
    d->edit(QStringLiteral("edtRegG2U__U"))->setText(QStringLiteral("x"));
    klicken(d->btnOK);
    ASSERT_TRUE(fensterPrompter.aktiviert);
    EXPECT_EQ(fensterPrompter.meldungen().size(), 1);
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d, TestHilfen::kHaengtMs));
    QCoreApplication::processEvents();
    // The threshold in force is still 0 because OK was refused. Reading 0,005 here means that the
    // return from the message box did not refill the edits.
    EXPECT_EQ(text("edtRegHUloU"), QStringLiteral("0,005"));
    EXPECT_EQ(text("edtRegG2U__U"), QStringLiteral("x"));
    // A later switch to another window fills the edits again.
    fensterWechseln();
    EXPECT_EQ(text("edtRegHUloU"), QStringLiteral("0"));
}

TEST_F(Schutzdialoge, RegelungSchreibgeschuetztMeldetDenFehlerUndKeinGespeichert)
{
    auto *d = oeffnen<TfrmValdrixRegelung>();
    klicken(d->btnStandardwerte);
    {
        // The lock covers just the click on OK and is released at the end of the block, before the
        // folder is looked at.
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        klicken(d->btnOK);
    }
    // The whole list is compared, so "Daten gespeichert" must not appear next to the error.
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("error: cannot save file 'ValdrixRegelung.dat', write protected?")});
    EXPECT_FALSE(vorhanden(Schutzdatei::Regelung));
    // Unlike a wrong entry, a failed write does not keep the dialog open.
    EXPECT_FALSE(d->isVisible());
    // The new thresholds are in force for this run.
    EXPECT_EQ(geraet().regHUloU, 0.005);
}

TEST_F(Schutzdialoge, JedeAktivierungZeigtWiederDieGeltendenWerte)
{
    // Regulation, soft start, overvoltage: typed but unconfirmed values go when the
    // dialog becomes active again.
    oeffnen<TfrmValdrixRegelung>();
    // The typed 0,5 is never confirmed, so the refill has to bring back the 0 still in force. The
    // two dialogs further down work the same way, each going back to its start value of 5.
    eingeben("edtRegHIhiO", QStringLiteral("0,5"));
    fensterWechseln();
    EXPECT_EQ(text("edtRegHIhiO"), QStringLiteral("0"));
    // Closes the dialog by the cancel path before the next oeffnen() replaces the object.
    dlg->reject();

    oeffnen<TfrmValdrix_OptionenHeizung>();
    eingeben("edtHSoftstartDarueberSekunden", QStringLiteral("9"));
    fensterWechseln();
    EXPECT_EQ(text("edtHSoftstartDarueberSekunden"), QStringLiteral("5"));
    dlg->reject();

    oeffnen<TfrmUeberspannungserkennung>();
    eingeben("edtZG2Spannung", QStringLiteral("7"));
    fensterWechseln();
    EXPECT_EQ(text("edtZG2Spannung"), QStringLiteral("5"));
}

// ---- Timing delays ----

TEST_F(Schutzdialoge, DelayStandardwerteUndOk)
{
    auto *d = oeffnen<TfrmValdrix_Delay>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Valdrix - Zeitverhalten"));
    EXPECT_EQ(text("edtdelayrelais"), QStringLiteral("300"));
    EXPECT_EQ(text("edtdelaymidi"), QStringLiteral("10"));
    klicken(d->btnStandardwerte);
    // The proposal for this delay is 100, so 300 shows that the button alone has not touched the
    // settings.
    EXPECT_EQ(geraet().delayRelais, 300);
    klicken(d->btnOK);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(prompter.meldungen().isEmpty()); // no message on success
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Delay)),
              (QStringList{"i 100", "i 200", "i 3", "i 100", "i 500", "i 1000", "i 250", "i 1000"}));
    EXPECT_EQ(geraet().delayMidi, 3);
    EXPECT_EQ(geraet().delayKennlinie, 250);
}

// The opposite of the regulation dialog: this one fills its edits when it is opened and leaves
// them alone when it merely becomes active again. The stored delay is 100, so the typed 150 would
// be lost if a refill took place.
TEST_F(Schutzdialoge, DelayBehaeltGetippteWerteBeimFensterwechsel)
{
    auto *d = oeffnen<TfrmValdrix_Delay>();
    eingeben("edtdelaykurz", QStringLiteral("150"));
    fensterWechseln();
    EXPECT_EQ(text("edtdelaykurz"), QStringLiteral("150"));
    // Closing and opening again shows the stored delays.
    klicken(d->btnAbbrechen);
    EXPECT_EQ(geraet().delayKurz, 100);
    oeffnen<TfrmValdrix_Delay>();
    EXPECT_EQ(text("edtdelaykurz"), QStringLiteral("100"));
}

TEST_F(Schutzdialoge, DelayNimmtNurGanzeZahlen)
{
    auto *d = oeffnen<TfrmValdrix_Delay>();
    // The edits take digits only ...
    eingeben("edtdelaylang", QStringLiteral("-2,5x7"));
    // The minus sign, the comma and the x are dropped key by key, and the digits 2, 5 and 7
    // remain.
    EXPECT_EQ(text("edtdelaylang"), QStringLiteral("257"));
    // ... and an empty one is refused by name; nothing is taken over or written.
    eingeben("edtdelaymidi", QStringLiteral("5"));
    // An empty text is the one wrong entry tried here, since the keyboard cannot put a letter into
    // the edit.
    d->edit(QStringLiteral("edtdelaykennlinie"))->clear();
    klicken(d->btnOK);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("Verzögerung Kennlinienaufnahme (zwischen Messungen): '' ist kein gültiger Integerwert")});
    // The 5 typed for this delay was valid, yet it is not taken over while another row is refused.
    EXPECT_EQ(geraet().delayMidi, 10);
    EXPECT_FALSE(vorhanden(Schutzdatei::Delay));
}

// ---- Short-circuit parameters ----

TEST_F(Schutzdialoge, KurzschlussStandardwerteUndDieKopieDesG2Faktors)
{
    auto *d = oeffnen<TfrmValdrixKurzschlussstromOptionen>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Valdrix - Parameter für Kurzschlussstromabschaltung"));
    EXPECT_EQ(text("edtKurzschlussAA"), QStringLiteral("0,95"));
    EXPECT_EQ(text("edtKurzschluss600"), QStringLiteral("180"));
    // The proposals equal the start values as numbers. Setting all nine edits to 1 first makes
    // sure that the button has written each text itself.
    for (const char *n : {"edtKurzschlussAA", "edtKurzschlussAV", "edtKurzschlussG2A", "edtKurzschlussG2V", "edtKurzschlussHA",
                          "edtKurzschlussHV", "edtKurzschlussHAhi", "edtKurzschlussHVhi", "edtKurzschluss600"})
        e(n)->setText(QStringLiteral("1"));
    klicken(d->btnStandardwerte);
    QStringList texte;
    for (const char *n : {"edtKurzschlussAA", "edtKurzschlussAV", "edtKurzschlussG2A", "edtKurzschlussG2V", "edtKurzschlussHA",
                          "edtKurzschlussHV", "edtKurzschlussHAhi", "edtKurzschlussHVhi", "edtKurzschluss600"})
        texte.append(text(n));
    EXPECT_EQ(texte, (QStringList{"0,95", "0,80", "0,95", "0,80", "0,80", "0,30", "0,95", "0,20", "180"}));
    // Typing survives a switch to another window.
    eingeben("edtKurzschlussG2A", QStringLiteral("0,9"));
    fensterWechseln();
    EXPECT_EQ(text("edtKurzschlussG2A"), QStringLiteral("0,9"));
    klicken(d->btnOK);
    EXPECT_EQ(geraet().kurzschlussG2A, 0.9);
    // The copy of the G2 factor has to follow on OK as it does when the file is read; otherwise
    // the two would differ until the next load.
    EXPECT_EQ(geraet().kurzschlussG2AGesichert, 0.9);
    // The G2 current factor is the third record of the file, hence index 2.
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Kurzschluss)).value(2), QStringLiteral("d 0.9"));

    // Proposals and cancel change nothing.
    oeffnen<TfrmValdrixKurzschlussstromOptionen>();
    // The proposal for the G2 factor is 0.95, so the 0.9 below would change if cancel took
    // anything over.
    klicken(d->btnStandardwerte);
    klicken(d->btnAbbrechen);
    EXPECT_EQ(geraet().kurzschlussG2A, 0.9);
}

// A factor or limit with which its check could never fire is refused with a message that
// names the field; nothing is taken over or written. A current factor stays below 1 (the
// reading ends at the full scale), a voltage factor above 0, the 600-V limit between 1 mA
// and the anode current's full scale.
TEST_F(Schutzdialoge, KurzschlussWerteOhneWirkungWerdenAbgelehnt)
{
    // Sets the upper end of the 600-V limit. The message and the check use whole milliamperes:
    // 255.75 becomes 255, so 255 is accepted and 256 refused.
    geraet().maxMAnodenstrom = 255.75;
    const struct {
        const char *edit;
        const char *text;
        const char *meldung; // empty: taken over
    } faelle[] = {
        {"edtKurzschlussAA", "50", "Anodenspannung: Strom: '50' liegt nicht zwischen 0,01 und 0,99"},
        {"edtKurzschlussAA", "1", "Anodenspannung: Strom: '1' liegt nicht zwischen 0,01 und 0,99"},
        {"edtKurzschlussAA", "0", "Anodenspannung: Strom: '0' liegt nicht zwischen 0,01 und 0,99"},
        {"edtKurzschlussAA", "0,99", ""},
        {"edtKurzschlussG2V", "0", "G2-Spannung: Spannung: '0' liegt nicht zwischen 0,01 und 1"},
        {"edtKurzschlussG2V", "1", ""},
        {"edtKurzschlussHAhi", "1,5", "Heizung (großer Spannungsbereich): Strom: '1,5' liegt nicht zwischen 0,01 und 0,99"},
        {"edtKurzschlussHV", "-0,3", "Heizung (kleiner Spannungsbereich): Spannung: '-0,3' liegt nicht zwischen 0,01 und 1"},
        {"edtKurzschluss600", "0", "600-V-Bereich: '0' liegt nicht zwischen 1 und 255"},
        {"edtKurzschluss600", "256", "600-V-Bereich: '256' liegt nicht zwischen 1 und 255"},
        {"edtKurzschluss600", "255", ""},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(std::string(f.edit) + " " + f.text);
        // An accepted case leaves a file behind; without removing it the check for "nothing
        // written" would fail in the next refused case.
        QFile::remove(datei(Schutzdatei::Kurzschluss));
        prompter.protokoll.clear();
        // Taken anew in each pass, because the accepted cases change the settings that the later
        // ones start from.
        const GeraeteEinstellungen vorher = geraet();
        auto *d = oeffnen<TfrmValdrixKurzschlussstromOptionen>();
        // Puts valid texts into the other eight edits, so that the result depends on the one field
        // under test.
        klicken(d->btnStandardwerte);
        eingeben(f.edit, QString::fromUtf8(f.text));
        klicken(d->btnOK);
        if (*f.meldung) {
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(prompter.meldungen(), QStringList{QString::fromUtf8(f.meldung)});
            EXPECT_EQ(QApplication::focusWidget(), e(f.edit));
            // Shows that the valid rows are held back too. After the accepted 0,99 the next case
            // proposes 0,95 for this factor but is refused because of G2V = 0; the setting has to
            // stay at 0.99.
            EXPECT_EQ(geraet().kurzschlussAA, vorher.kurzschlussAA);
            EXPECT_EQ(geraet().kurzschluss600, vorher.kurzschluss600);
            EXPECT_FALSE(vorhanden(Schutzdatei::Kurzschluss));
            // A refused dialog is still open. Closing it makes the next pass a real opening.
            klicken(d->btnAbbrechen);
        } else {
            EXPECT_FALSE(d->isVisible());
            EXPECT_TRUE(prompter.meldungen().isEmpty());
            EXPECT_TRUE(vorhanden(Schutzdatei::Kurzschluss));
        }
    }
    // The last case was accepted, so its 255 has to be in force after the loop.
    EXPECT_EQ(geraet().kurzschluss600, 255);
}

// ---- Heater soft start ----

TEST_F(Schutzdialoge, SoftstartStandardwerte)
{
    auto *d = oeffnen<TfrmValdrix_OptionenHeizung>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Valdrix - Softstart Heizung"));
    EXPECT_EQ(text("edtHSchnellstartBis"), QStringLiteral("1,5"));
    klicken(d->btnStandardwerte);
    EXPECT_EQ(text("edtHSoftstartBisSollstrom"), QStringLiteral("1,490"));
    EXPECT_EQ(text("edtHSoftstartBisSekunden"), QStringLiteral("3,0"));
    EXPECT_EQ(text("edtHSoftstartDarueberSekunden"), QStringLiteral("6,0"));
    EXPECT_EQ(text("edtHSchnellstartBis"), QStringLiteral("0,460"));
    klicken(d->btnOK);
    // The records follow the order of the edits read above, with the fast-start limit last: 1,490
    // is stored as 1.49 and 0,460 as 0.46.
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::HSoftstart)), (QStringList{"d 1.49", "d 3.0", "d 6.0", "d 0.46"}));
    EXPECT_EQ(geraet().hSchnellstartBis, 0.46);
}

// ---- Overvoltage detection ----

TEST_F(Schutzdialoge, UeberspannungBeruhigungszeitInZehntelsekunden)
{
    // The settle times are whole tenths of a second in the settings and the file, but seconds with
    // one decimal in the dialog: 30 shows as 3,0, and a typed 2,5 is stored as 25.
    auto *d = oeffnen<TfrmUeberspannungserkennung>();
    EXPECT_EQ(d->windowTitle(), bibliothek().produktname + QStringLiteral("- Überspannungserkennung"));
    EXPECT_EQ(text("edtHgeaendertSetzen"), QStringLiteral("3,0"));
    EXPECT_EQ(text("edtG1geaendertSetzen"), QStringLiteral("0,6"));
    eingeben("edtAgeaendertSetzen", QStringLiteral("2,5"));
    klicken(d->btnOK);
    const QStringList saetze = TagDateiPython(datei(Schutzdatei::Ueberspannung));
    // Has to be an ASSERT, because indexing a shorter list below would be out of range. The eleven
    // records are six margins and five times; index 7 is the anode time.
    ASSERT_EQ(saetze.size(), 11);
    EXPECT_EQ(saetze[7], QStringLiteral("i 25"));
    EXPECT_EQ(geraet().nachladenA, 25);
    oeffnen<TfrmUeberspannungserkennung>();
    EXPECT_EQ(text("edtAgeaendertSetzen"), QStringLiteral("2,5"));
}

TEST_F(Schutzdialoge, UeberspannungDasZeiteditDerG2GruppeSetztDieG2Zeit)
{
    // Two different times, so that the text 1,5 can come only from the G2 time and not from the G3
    // time, which would read 4,2.
    geraet().nachladenG2 = 15;
    geraet().nachladenG3 = 42;
    auto *d = oeffnen<TfrmUeberspannungserkennung>();
    // The object name says G3, but the edit sits in the G2 group and is bound to nachladenG2.
    // Connecting it by its name would change the wrong time.
    QLineEdit *g2Zeit = e("edtG3geaendertSetzen");
    EXPECT_EQ(g2Zeit->parentWidget()->objectName(), QStringLiteral("grpG2Spannung"));
    EXPECT_EQ(g2Zeit->text(), QStringLiteral("1,5"));
    klicken(d->btnStandardwerte);
    const QStringList erwartet = {"0,5", "5,0", "3,0", "10,0", "5,0", "0,5", "3,0", "2,0", "0,6", "2,0"};
    QStringList texte;
    // Ten edits for eleven stored values: the G3 time is not among them, so the dialog has to
    // carry it through unchanged.
    for (const char *n : {"edtZHeizspannung0", "edtZHeizspannung1", "edtZAnodenspannung0", "edtZAnodenspannung1", "edtZG2Spannung",
                          "edtZG1Spannung", "edtHgeaendertSetzen", "edtAgeaendertSetzen", "edtG1geaendertSetzen", "edtG3geaendertSetzen"})
        texte.append(text(n));
    EXPECT_EQ(texte, erwartet);
    klicken(d->btnOK);
    // The G2 check waits 2 s now; the G3 time keeps what it held.
    EXPECT_EQ(geraet().nachladenG2, 20);
    EXPECT_EQ(geraet().nachladenG3, 42);
    const QStringList saetze = TagDateiPython(datei(Schutzdatei::Ueberspannung));
    // mid(6) skips the six margins. The times follow in the order heater, anode, G1, G2, G3, so
    // the new 20 comes before the untouched 42.
    EXPECT_EQ(saetze.mid(6), (QStringList{"i 30", "i 20", "i 6", "i 20", "i 42"}));
    EXPECT_EQ(saetze[5], QStringLiteral("d 0.5"));
}

TEST_F(Schutzdialoge, UeberspannungLoZeilenNurFuer8BitKarten)
{
    geraet().karteVersionA = 9.0;
    // Differs from the start value 3.0 and the proposal 3,0, so finding 2.5 in the file shows that
    // this very value went through the hidden row.
    geraet().ueberspannungUaLo = 2.5;
    auto *d = oeffnen<TfrmUeberspannungserkennung>();
    EXPECT_FALSE(d->labUaLo->isVisible());
    EXPECT_FALSE(e("edtZAnodenspannung0")->isVisible());
    EXPECT_TRUE(d->labUhLo->isVisible());
    EXPECT_TRUE(e("edtZHeizspannung0")->isVisible());
    klicken(d->btnOK);
    // The hidden value is still stored.
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Ueberspannung)).value(2), QStringLiteral("d 2.5"));

    geraet().karteVersionH = 10.0;
    geraet().karteVersionA = 5.0;
    // Reopens the same object, so d remains valid and both rows have to change their visibility on
    // opening.
    oeffnen<TfrmUeberspannungserkennung>();
    EXPECT_FALSE(d->labUhLo->isVisible());
    EXPECT_TRUE(d->labUaLo->isVisible());
}

// ---- Temperature limits ----

TEST_F(Schutzdialoge, TemperaturSchliessenPrueftUndSpeichert)
{
    // Entries and what is left after closing. An abort limit above 120 is cut to 120; a switch-off
    // temperature that is not below the switch-on one becomes one degree less than it, so 55 with
    // 50 gives 49. Each correction brings a message, but the dialog still closes and saves.
    const struct {
        const char *aus, *ein, *abbruch;
        QStringList meldungen;
        QStringList datei;
    } faelle[] = {
        {"40", "50", "130", {"Abbruchtemperatur muss <= 120 °C sein!"}, {"d 40.0", "d 50.0", "d 120.0"}},
        {"55", "50", "90", {"Temperatur Lüfter ausschalten muss kleiner als Lüfter einschalten sein!"}, {"d 49.0", "d 50.0", "d 90.0"}},
        {"45", "60", "95", {}, {"d 45.0", "d 60.0", "d 95.0"}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.abbruch);
        // The prompter collects messages across the passes, and the list below is to hold those of
        // this pass alone.
        prompter.protokoll.clear();
        auto *d = oeffnen<TfrmTemperaturOptionen>();
        eingeben("edtLuefterAus", QString::fromLatin1(f.aus));
        eingeben("edtLuefterEin", QString::fromLatin1(f.ein));
        eingeben("edtTemperaturAbbruch", QString::fromLatin1(f.abbruch));
        klicken(d->btnOK);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(prompter.meldungen(), f.meldungen);
        EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Temperatur)), f.datei);
    }
    EXPECT_EQ(geraet().temperaturAbbruch, 95.0);
}

TEST_F(Schutzdialoge, TemperaturDerSchliessknopfSchreibtAuchUndEineFalscheZahlHaeltOffen)
{
    auto *d = oeffnen<TfrmTemperaturOptionen>();
    EXPECT_EQ(d->windowTitle(), bibliothek().produktname + QStringLiteral(" - Temperaturüberwachung"));
    EXPECT_EQ(d->btnOK->text(), QStringLiteral("O.K."));
    // This dialog has neither of the two buttons and the pointers stay null, so they must not be
    // passed to klicken() here.
    EXPECT_EQ(d->btnStandardwerte, nullptr);
    EXPECT_EQ(d->btnAbbrechen, nullptr);
    EXPECT_EQ(text("edtLuefterAus"), QStringLiteral("40"));
    d->edit(QStringLiteral("edtTemperaturAbbruch"))->clear();
    // Closing the window takes the same path as OK: the entries are checked and stored, and an
    // unreadable number stops the closing. There is no way here to leave without saving.
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Abbruch: '' ist kein gültiger Gleitkommawert")});
    EXPECT_FALSE(vorhanden(Schutzdatei::Temperatur));
    eingeben("edtTemperaturAbbruch", QStringLiteral("85"));
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(TagDateiPython(datei(Schutzdatei::Temperatur)).value(2), QStringLiteral("d 85.0"));
}

TEST_F(Schutzdialoge, TemperaturDieUeberwachungRuhtWaehrendDerDialogOffenIst)
{
    ueberwachung().temperaturUeberwachung = 1;
    auto *d = oeffnen<TfrmTemperaturOptionen>();
    // Opening switches the monitoring off, and closing puts back the state found on opening rather
    // than simply switching it on.
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 0);
    klicken(d->btnOK);
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 1);
    // Switched off before (the relay test): it stays off.
    ueberwachung().temperaturUeberwachung = 0;
    // The same object as before, which found a 1 the first time. It has to note the state again on
    // each opening, or the old 1 would come back here.
    oeffnen<TfrmTemperaturOptionen>();
    d->close();
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 0);
}

TEST_F(Schutzdialoge, TemperaturSchreibgeschuetzt)
{
    auto *d = oeffnen<TfrmTemperaturOptionen>();
    eingeben("edtTemperaturAbbruch", QStringLiteral("80"));
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        klicken(d->btnOK);
    }
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("error: cannot save file 'TemperaturOptionen.dat', write protected?")});
    // As with the regulation thresholds, the new limit applies although the file could not be
    // written.
    EXPECT_EQ(geraet().temperaturAbbruch, 80.0);
    EXPECT_FALSE(vorhanden(Schutzdatei::Temperatur));
}
