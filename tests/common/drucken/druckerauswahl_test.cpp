/*
 * Restores and saves the printer choice through small binary files, and checks what arrives in
 * druckerauswahl() and on the shared printer XPrint1. The fixture replaces the installed printers
 * with test printers whose output goes to PDF files in a temporary folder. Print state and choice
 * are shared by the whole process, so they are reset before and after a test. The later tests use
 * the same printers for the set-up dialog, a real print into a file, and the guard that closes an
 * interrupted document.
 */
#include "common/TfrmDruckerkomponenten.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Druckerauswahl_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected status texts are looked up by number with Meldungstext, so the texts are
        // set before a test body runs.
        StandardTexteSetzen();
        druckZustandZuruecksetzen();
        druckerauswahlZuruecksetzen();
    }
    void TearDown() override
    {
        // List and failure flag are static in Drucker and would otherwise carry over into the next
        // test.
        Drucker::setzeTestdrucker({});
        Drucker::setzeListenFehler(false);
        druckZustandZuruecksetzen();
        druckerauswahlZuruecksetzen();
    }
    // Replaces the printer list, keeping the order of namen. The position goes into the PDF name
    // so that two printers of the same name still write to different files: {"Laser", "Etiketten"}
    // gives Laser0.pdf and Etiketten1.pdf.
    void drucker(const QStringList &namen)
    {
        QList<Drucker::Testdrucker> l;
        for (const QString &n : namen)
            l.append({n, ordner.datei(n + QString::number(l.size()) + ".pdf")});
        Drucker::setzeTestdrucker(l);
    }
    // Builds the bytes of a choice file: name, index, number of printers, orientation flag, in
    // this order. It does not go through DruckerauswahlSpeichern, so what that function writes can
    // be compared with it.
    static QByteArray auswahlDatei(const QString &name, qint32 index, qint32 anzahl, qint32 quer)
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        TextSpeichern(name, b);
        IntSpeichern(index, b);
        IntSpeichern(anzahl, b);
        IntSpeichern(quer, b);
        return b.data();
    }

    TestHilfen::TempOrdner ordner;
};

} // namespace

// Every outcome of a restore: status, text, printer and orientation chosen, file kept.
TEST_F(Druckerauswahl_, LadenFaelle)
{
    // The failure texts start with message 812 and a blank, except for the unreadable file, which
    // expects message 807 alone.
    const QString pre = Meldungstext(812) + " ";
    struct Fall {
        const char *name;
        QStringList drucker;
        // How the path is prepared: Datei and Leer write inhalt (nothing for Leer), Fehlt leaves
        // the path free, Ordner creates a directory of that name, which cannot be opened as a
        // file.
        enum { Datei, Leer, Fehlt, Ordner } art;
        QByteArray inhalt;
        bool listenFehler;
        int status;
        QString text;
        int index;          // -2: not checked
        bool quer;
        // Status 7 (name unknown or no content) removes the file; status 2 and 5 leave it in
        // place. For Fehlt the value is false because there was no file to begin with.
        bool dateiBleibt;
    };
    // The stored name decides, not the stored numbers. In the first case the file says index 0,
    // yet the result is 2, the last of the two printers called "Laser"; in the second it says 7 of
    // 9 and the result is 1.
    const QList<Fall> faelle = {
        {"zwei gleichen Namens", {"Laser", "Etiketten", "Laser"}, Fall::Datei, auswahlDatei("Laser", 0, 3, 0), false, 0,
         Meldungstext(873) + " Laser", 2, false, true},
        {"Querformat", {"Laser", "Etiketten"}, Fall::Datei, auswahlDatei("Etiketten", 7, 9, 1), false, 0,
         Meldungstext(873) + " Etiketten", 1, true, true},
        {"Flag 7 ist Hochformat", {"Laser", "Etiketten"}, Fall::Datei, auswahlDatei("Etiketten", 1, 2, 7), false, 0,
         Meldungstext(873) + " Etiketten", 1, false, true},
        {"Gross/klein zaehlt", {"Laser"}, Fall::Datei, auswahlDatei("laser", 0, 1, 0), false, 7, pre + Meldungstext(809),
         -2, false, false},
        {"null Bytes", {"Laser"}, Fall::Leer, {}, false, 7, pre + Meldungstext(809), -2, false, false},
        {"fehlt", {"Laser"}, Fall::Fehlt, {}, false, 4, pre + Meldungstext(806), -2, false, false},
        {"nicht lesbar", {"Laser"}, Fall::Ordner, {}, false, 5, Meldungstext(807), -2, false, true},
        {"kein Drucker", {}, Fall::Datei, auswahlDatei("Laser", 0, 1, 0), false, 2, pre + Meldungstext(805), -2, false,
         true},
        {"Abfrage scheitert", {"Laser"}, Fall::Datei, auswahlDatei("Laser", 0, 1, 0), true, 2, pre + Meldungstext(805),
         -2, false, true},
        // No file is the silent case whether or not a printer is there; the print dialog
        // still learns that there is none.
        {"fehlt, kein Drucker", {}, Fall::Fehlt, {}, false, 4, pre + Meldungstext(806), -2, false, false},
        {"fehlt, Abfrage scheitert", {"Laser"}, Fall::Fehlt, {}, true, 4, pre + Meldungstext(806), -2, false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        druckZustandZuruecksetzen();
        druckerauswahlZuruecksetzen();
        drucker(f.drucker);
        Drucker::setzeListenFehler(f.listenFehler);
        if (f.drucker.isEmpty() && !Drucker::druckerListe().isEmpty())
            continue; // a machine with real printers cannot show "none installed"
        const QString pfad = ordner.datei("printer_protocol.dat");
        // The path is shared by the cases and may hold a file or a directory. Each of the two
        // calls fails harmlessly on the other kind, so both are needed.
        QFile::remove(pfad);
        QDir().rmdir(pfad);
        if (f.art == Fall::Datei || f.art == Fall::Leer)
            ordner.schreiben("printer_protocol.dat", f.inhalt);
        if (f.art == Fall::Ordner)
            ASSERT_TRUE(QDir().mkdir(pfad));
        // Starts from landscape, so a case that expects portrait passes only if loading has really
        // set the orientation.
        XPrint1().orientation = Drucker::Ausrichtung::Querformat;
        // Cleared so that the comparison with XPrint1 below does not rest on a component set by an
        // earlier case.
        druckerKomponenteSetzen(nullptr);

        EXPECT_EQ(DruckerauswahlLaden(pfad), f.status);
        EXPECT_EQ(druckerauswahl().druckerstatustext, f.text);
        // The condition reads as (empty list or failed query) ? -1 : 0. It holds for a missing
        // file too: the status stays 4 while keinDrucker still reports -1.
        EXPECT_EQ(druckerauswahl().keinDrucker, f.drucker.isEmpty() || f.listenFehler ? -1 : 0);
        EXPECT_EQ(&druckerKomponente(), &XPrint1());
        if (f.index != -2) {
            EXPECT_EQ(XPrint1().druckerIndex(), f.index);
            EXPECT_EQ(XPrint1().orientation == Drucker::Ausrichtung::Querformat, f.quer);
        }
        EXPECT_EQ(QFileInfo::exists(pfad), f.dateiBleibt);
        QDir().rmdir(pfad);
    }
}

// Saving writes the four values of the current choice; a missing folder gives -1.
TEST_F(Druckerauswahl_, SpeichernUndWiederLaden)
{
    drucker({"Laser", "Etiketten", "PDF"});
    Drucker &d = XPrint1();
    ASSERT_TRUE(d.setzeDruckerIndex(1));
    d.orientation = Drucker::Ausrichtung::Querformat;
    const QString pfad = ordner.datei("printer_label.dat");
    EXPECT_EQ(DruckerauswahlSpeichern(pfad), 1);
    // Compared byte for byte: the name, index 1, three printers, and 1 for landscape. Hex keeps a
    // mismatch readable.
    EXPECT_EQ(TestHilfen::hex(ordner.lesen("printer_label.dat")),
              TestHilfen::hex(auswahlDatei("Etiketten", 1, 3, 1)));

    // Moves printer and orientation away from the saved values, so that loading has to bring both
    // back.
    d.setzeDruckerIndex(0);
    d.orientation = Drucker::Ausrichtung::Hochformat;
    EXPECT_EQ(DruckerauswahlLaden(pfad), 0);
    EXPECT_EQ(d.druckerIndex(), 1);
    EXPECT_EQ(d.orientation, Drucker::Ausrichtung::Querformat);

    const QString fehlt = ordner.datei("gibtsnicht/printer_label.dat");
    EXPECT_EQ(DruckerauswahlSpeichern(fehlt), -1);
    EXPECT_FALSE(QFileInfo::exists(fehlt));
}

// The invisible window: its caption, and the set-up dialog through the prompt on XPrint1;
// a test printer prints into its own PDF file.
TEST_F(Druckerauswahl_, FensterEinrichtenUndTestdrucker)
{
    drucker({"Laser", "Etiketten"});
    TfrmDruckerkomponenten fenster;
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Druckerkomponenten -  nicht sichtbares Formular"));
    EXPECT_EQ(&fenster.drucker(), &XPrint1());
    EXPECT_EQ(XPrint1().title, QStringLiteral("Valdrix"));
    EXPECT_EQ(XPrint1().canvas().font.name, QStringLiteral("Courier New"));

    Prompt::SkriptPrompter prompt;
    Prompt::Installiert installiert(prompt);
    // Answers in the order of the calls: the first dialog is cancelled, the second confirmed.
    // Neither may change the chosen printer.
    prompt.druckerOk = {false, true};
    ASSERT_TRUE(XPrint1().setzeDruckerIndex(1));
    EXPECT_FALSE(fenster.PrinterSetupDialog1Execute());
    EXPECT_TRUE(fenster.PrinterSetupDialog1Execute());
    EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Etiketten"));

    ASSERT_TRUE(XPrint1().beginDoc());
    XPrint1().canvas().textOut(100, 100, "Hallo");
    ASSERT_TRUE(XPrint1().endDoc());
    // Position 1 in the list gives the name Etiketten1.pdf; the absent Laser0.pdf shows that the
    // other printer was not used.
    EXPECT_EQ(XPrint1().letztePdfDatei(), ordner.datei("Etiketten1.pdf"));
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("Etiketten1.pdf")));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("Laser0.pdf")));
}

// A document left open by an error is aborted at the end of its scope, its PDF removed,
// and the next print begins; a document ended normally stays.
TEST_F(Druckerauswahl_, WaechterBrichtOffenesDokumentAb)
{
    drucker({"Laser"});
    Drucker &d = XPrint1();
    d.setzeDruckerIndex(0);
    // The guard is created before beginDoc, so it covers the exits by exception as well as the
    // normal one through beenden(). A failed start throws logic_error, which is no runtime_error,
    // so it cannot pass for the expected printing error.
    auto drucken = [&](bool fehler) {
        DruckDokumentWaechter waechter(d);
        if (!d.beginDoc())
            throw std::logic_error("begin");
        d.canvas().textOut(0, 0, "Seite");
        if (fehler)
            throw std::runtime_error("Fehler beim Drucken");
        return waechter.beenden();
    };
    EXPECT_THROW(drucken(true), std::runtime_error);
    EXPECT_FALSE(d.printing());
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("Laser0.pdf")));
    // Succeeds only if the aborted document is really closed, because a refused beginDoc would
    // throw here.
    EXPECT_TRUE(drucken(false));
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("Laser0.pdf")));
}
