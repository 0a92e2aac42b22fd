// The range settings: the 958-byte file checked by a python3 struct reader, the 12-bit D/A
// values, and the dialog driven offscreen (lo rules, resolution labels, 12-bit edits,
// OK, cancel, bad edits, a write-protected folder, the firmware label).
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "tester/device/TfrmValdrixBereiche.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tests/tester/device/geraetfixtur.h"
#include "tester/core/verbindung_intern.h"

#include <QBuffer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the settings and their dialog through three places that must agree: the values in force
// in geraet(), the texts in the edits, and the settings file in the fixture's folder. What a test
// puts into geraet() or verbindungIntern() before oeffnen() is what the dialog starts from.
class Bereiche : public GeraetFixtur {
protected:
    std::unique_ptr<TfrmValdrixBereiche> dlg;

    void oeffnen()
    {
        // The new dialog is built before the assignment destroys the previous one, so a test may
        // open several times in a row.
        dlg = std::make_unique<TfrmValdrixBereiche>();
        dlg->show();
        QCoreApplication::processEvents();
    }
    QLineEdit *e(const char *name) { return dlg->edit(QString::fromLatin1(name)); }
    // Types a text into an edit and leaves it, as the operator does.
    void eingeben(const char *name, const QString &text)
    {
        // Typing over the selection replaces the old text. An empty text sends no keys and would
        // leave the old one standing, so an empty edit has to be made with setText instead.
        QLineEdit *edit = e(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // The focus only moves to the cancel button, it isn't pressed. The move makes the edit
        // finish its input, which is when dependent edits and labels are recalculated.
        dlg->btnAbbrechen->setFocus(); // leaving the edit
        QCoreApplication::processEvents();
    }
    // The dialog's OK saves to this same path, so a test can read back what it wrote or check that
    // nothing was written.
    QString datei() const { return ordner.datei(QStringLiteral("ValdrixBereichseinstellungen.dat")); }
};

} // namespace

TEST_F(Bereiche, DateiHat74SatzeIn958BytesUndDasSanftSchaltenIstNachDemLesenImmer1)
{
    GeraeteEinstellungen &g = geraet();
    g.bereichA = {0.1, 20, 50, 300, 0, 0, 10, 280, 0, 0};
    g.aErhoehungSanftSchalten = 0;
    ASSERT_TRUE(BereichseinstellungenSpeichern(datei()));
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat")).size(), 958);
    const QStringList saetze = TagDateiPython(datei());
    ASSERT_EQ(saetze.size(), 74);
    // Each record comes back as a type letter, a space and the value, for example "i 0". Record 72
    // is the only integer; mid(2) below cuts off the letter and the space.
    for (int i = 0; i < 74; ++i)
        EXPECT_EQ(saetze[i].at(0), QLatin1Char(i == 72 ? 'i' : 'd')) << i;
    EXPECT_DOUBLE_EQ(saetze[0].mid(2).toDouble(), 306.9);   // "Anodenspannung"
    EXPECT_DOUBLE_EQ(saetze[13].mid(2).toDouble(), 51.0);   // "Anodenspannung lo" (8 bit)
    // The first 22 records are single values, then come the card blocks of ten values each. The
    // anode block is the second one, so it starts at 22 + 10 = 32, and its fourth value, UmaxHi,
    // is record 35.
    EXPECT_DOUBLE_EQ(saetze[32].mid(2).toDouble(), 0.1);    // anode block: Aufl
    EXPECT_DOUBLE_EQ(saetze[35].mid(2).toDouble(), 300.0);  // anode block: UmaxHi
    EXPECT_EQ(saetze[72], QStringLiteral("i 0"));
    EXPECT_DOUBLE_EQ(saetze[73].mid(2).toDouble(), 9.0);

    geraetZuruecksetzen();
    // The 0 here and the 1.0 below differ from what is expected after loading, so the checks can
    // only pass if loading really sets both values.
    geraet().aErhoehungSanftSchalten = 0;
    geraet().maxMAnodenspannung = 1.0;
    ASSERT_TRUE(BereichseinstellungenLaden(datei()));
    EXPECT_EQ(geraet().aErhoehungSanftSchalten, 1);
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenspannung, 306.9);
    EXPECT_DOUBLE_EQ(geraet().bereichA.umaxHi, 300.0);
    EXPECT_DOUBLE_EQ(geraet().bereichA.abLo, 10.0);
}

TEST_F(Bereiche, KurzeOderFehlendeDatei)
{
    // A file that ends after two records gives 0 for everything behind them.
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    DoubleSpeichern(300.0, b);
    DoubleSpeichern(200.0, b);
    b.close();
    ordner.schreiben(QStringLiteral("ValdrixBereichseinstellungen.dat"), bytes);
    // Loading a truncated file still counts as success. The two records present fill the first two
    // values in file order, and the missing ones don't keep what was in force.
    ASSERT_TRUE(BereichseinstellungenLaden(datei()));
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenspannung, 300.0);
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenstrom, 200.0);
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenstromLo, 0.0);
    EXPECT_DOUBLE_EQ(geraet().bereichG3.abHiDA, 0.0);
    EXPECT_EQ(geraet().aErhoehungSanftSchalten, 1);

    // No file: the values in force stay.
    geraetZuruecksetzen();
    EXPECT_FALSE(BereichseinstellungenLaden(ordner.datei(QStringLiteral("fehlt.dat"))));
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenspannung, 306.9);
}

TEST_F(Bereiche, ZwoelfBitWerte)
{
    // A D/A value is the voltage divided by the resolution plus the offset: in the first row 50 /
    // 0.1 + 20 = 520 and 300 / 0.1 + 20 = 3020. The third row starts with 7 in its D/A values to
    // show that old results are overwritten with 0, not just left alone. A negative resolution
    // counts as none.
    const struct {
        KartenBereich k;
        double umaxLoDA, umaxHiDA, abLoDA, abHiDA;
    } faelle[] = {
        {{0.1, 20, 50, 300, 0, 0, 10, 280, 0, 0}, 520, 3020, 120, 2820},
        {{0.025, 0, 5, 100, 0, 0, 0, 0, 0, 0}, 200, 4000, 0, 0},
        // Without a resolution the D/A values stay 0, never inf or NaN.
        {{0.0, 20, 50, 300, 7, 7, 10, 280, 7, 7}, 0, 0, 0, 0},
        {{-0.1, 20, 50, 300, 0, 0, 10, 280, 0, 0}, 0, 0, 0, 0},
    };
    for (const auto &f : faelle) {
        // The calculation writes its results into the block it is given, so it works on a copy of
        // the constant row.
        KartenBereich k = f.k;
        KartenBereichBerechnen(k);
        EXPECT_DOUBLE_EQ(k.umaxLoDA, f.umaxLoDA) << f.k.aufl;
        EXPECT_DOUBLE_EQ(k.umaxHiDA, f.umaxHiDA) << f.k.aufl;
        EXPECT_DOUBLE_EQ(k.abLoDA, f.abLoDA) << f.k.aufl;
        EXPECT_DOUBLE_EQ(k.abHiDA, f.abHiDA) << f.k.aufl;
    }
}

TEST_F(Bereiche, AnodenspannungHi300GibtLo50UndAufloesung50Durch255)
{
    oeffnen();
    EXPECT_EQ(dlg->windowTitle(), bibliothek().produktname + QStringLiteral(" - Bereichseinstellungen"));
    // 8-bit cards: the 8-bit group with its remarks, not the 12-bit one.
    EXPECT_TRUE(dlg->grp8Bit->isVisible());
    EXPECT_TRUE(dlg->grpAnmerkungen->isVisible());
    EXPECT_FALSE(dlg->grp12Bit->isVisible());
    EXPECT_EQ(e("edtmaxSAnodenspannung1")->text(), QStringLiteral("306"));
    EXPECT_EQ(e("edtmaxMHeizspannung")->text(), QStringLiteral("127,875"));

    // The lo edit follows the hi edit at a sixth here, 300 / 6 = 50. The two labels show volts per
    // step of an 8-bit converter, so each range is divided by 255.
    eingeben("edtmaxSAnodenspannung1", QStringLiteral("300"));
    EXPECT_EQ(e("edtmaxSAnodenspannung0")->text(), QStringLiteral("50"));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("labAuflmaxSAnodenspannung0"))->text(), ZahlAllgemein(50.0 / 255.0));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("labAuflmaxSAnodenspannung1"))->text(), ZahlAllgemein(300.0 / 255.0));
    // The measuring lo edits follow their hi edit by 1/10 and cannot be edited.
    eingeben("edtmaxMAnodenstrom", QStringLiteral("200"));
    EXPECT_EQ(e("edtmaxMAnodenstromlo")->text(), QStringLiteral("20"));
    EXPECT_FALSE(e("edtmaxMAnodenstromlo")->isEnabled());
    // Measuring ranges are divided by the steps of the measuring converter, 4095 at 12 bits, not
    // by the 255 of the 8-bit cards.
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("labAuflmaxMAnodenstromlo"))->text(), ZahlAllgemein(20.0 / 4095.0));
    EXPECT_EQ(dlg->labMessbereicheBit->text(), QStringLiteral("12 Bit"));

    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_DOUBLE_EQ(geraet().maxSAnodenspannung1, 300.0);
    EXPECT_DOUBLE_EQ(geraet().maxSAnodenspannung0, 50.0);
    EXPECT_DOUBLE_EQ(geraet().maxMAnodenstromLo, 20.0);
}

TEST_F(Bereiche, ZwoelfBitEditsRechnenBeimVerlassenUndOkSchreibtWasDieEditsZeigen)
{
    // Version 9.0 on this one card is enough to bring up the 12-bit group. It is set before
    // opening because the checks on the visible groups follow at once.
    geraet().karteVersionG1 = 9.0;
    oeffnen();
    EXPECT_TRUE(dlg->grp12Bit->isVisible());
    EXPECT_FALSE(dlg->grp8Bit->isVisible());
    EXPECT_FALSE(dlg->grpAnmerkungen->isVisible());
    // The built-in blocks hold 0: no inf or NaN anywhere.
    for (QLineEdit *edit : dlg->findChildren<QLineEdit *>()) {
        EXPECT_FALSE(edit->text().contains(QLatin1String("inf"), Qt::CaseInsensitive)) << edit->objectName().toStdString();
        EXPECT_FALSE(edit->text().contains(QLatin1String("nan"), Qt::CaseInsensitive)) << edit->objectName().toStdString();
    }
    // Resolution and offset go in before the voltage, so leaving the last edit has all it needs:
    // 300 / 0.1 + 20 = 3020.
    eingeben("edtUa_Aufl", QStringLiteral("0,1"));
    eingeben("edtUa_OffsetDA", QStringLiteral("20"));
    eingeben("edtUa_UmaxHi", QStringLiteral("300"));
    EXPECT_EQ(e("edtUa_UmaxHiDA")->text(), QStringLiteral("3020"));
    EXPECT_TRUE(e("edtUa_UmaxHiDA")->isReadOnly());
    // A card with resolution 0 keeps its D/A values at 0.
    eingeben("edtUg2_UmaxHi", QStringLiteral("300"));
    EXPECT_EQ(e("edtUg2_UmaxHiDA")->text(), QStringLiteral("0"));

    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    const QStringList saetze = TagDateiPython(datei());
    ASSERT_EQ(saetze.size(), 74);
    const auto &felder = BereichsFelder();
    // The order of BereichsFelder() is also the order of the first 22 records, so one index serves
    // both the file and the edits.
    for (int i = 0; i < 22; ++i)
        EXPECT_DOUBLE_EQ(saetze[i].mid(2).toDouble(), TextNachDouble(e(felder[i].edit)->text())) << felder[i].edit;
    // The card blocks follow from record 22, card by card with all fields of a card together.
    // Swapping the two loops would compare records with the wrong edits. The edit name is built
    // from both tables, as in edtUa_UmaxHi.
    int satz = 22;
    for (const KartenZeile &z : KartenZeilen())
        for (const KartenFeld &f : KartenFelder()) {
            const QString name = QStringLiteral("edt%1_%2").arg(QLatin1String(z.name), QLatin1String(f.name));
            EXPECT_DOUBLE_EQ(saetze[satz].mid(2).toDouble(), TextNachDouble(dlg->edit(name)->text())) << name.toStdString();
            ++satz;
        }
    EXPECT_EQ(saetze[72], QStringLiteral("i 1"));
    EXPECT_DOUBLE_EQ(geraet().bereichA.umaxHiDA, 3020.0);
}

TEST_F(Bereiche, AbbrechenStelltDieWerteDerOeffnungWiederHer)
{
    geraet().karteVersionG1 = 9.0;
    // Without a file (a fresh install) and with one that holds other values: cancel, Esc
    // and the close box all put back what was in force when the dialog opened.
    for (int art = 0; art < 3; ++art) {
        SCOPED_TRACE(art);
        // The D/A values are 0 on purpose although 300 / 0.1 + 15 would give 3015. The check for 0
        // at the end shows that cancel puts back the stored values and doesn't recalculate them.
        geraet().bereichA = {0.1, 15, 50, 300, 0, 0, 10, 280, 0, 0};
        if (art == 1) {
            // Puts an offset of 99 into the file only, then returns the memory to 15. A cancel
            // that reloaded the file would end at 99 and fail. The file stays in place for the
            // following round.
            GeraeteEinstellungen alt = geraet();
            geraet().bereichA.offsetDA = 99;
            ASSERT_TRUE(BereichseinstellungenSpeichern(datei()));
            geraet() = alt;
        }
        oeffnen();
        eingeben("edtUa_OffsetDA", QStringLiteral("33"));
        EXPECT_DOUBLE_EQ(geraet().bereichA.offsetDA, 33.0); // leaving the edit took it over
        if (art == 2)
            dlg->close();
        else if (art == 1)
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(dlg->btnAbbrechen, Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_DOUBLE_EQ(geraet().bereichA.offsetDA, 15.0);
        EXPECT_DOUBLE_EQ(geraet().bereichA.umaxHiDA, 0.0);
    }
}

TEST_F(Bereiche, FalscheEingabeWirdGenanntUndNichtsUebernommen)
{
    for (const QString &text : {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("1,2,3")}) {
        oeffnen();
        // A valid change made next to the bad one. It must not be taken over either, since OK
        // accepts all edits or none; unlike the 12-bit edits, this value doesn't reach geraet() on
        // leaving the edit.
        eingeben("edtmaxSHeizspannung1", QStringLiteral("100"));
        e("edtmaxMG3Spannung")->setText(text);
        // Drops earlier messages, so that the count below covers this click on OK alone.
        prompter.protokoll.clear();
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen().at(0).contains(QStringLiteral("G3-Spannung"))) << prompter.meldungen().at(0).toStdString();
        EXPECT_TRUE(prompter.meldungen().at(0).contains(QStringLiteral("'") + text + QStringLiteral("'")));
        EXPECT_DOUBLE_EQ(geraet().maxSHeizspannung1, 127.5);
        EXPECT_FALSE(QFile::exists(datei()));
        QTest::mouseClick(dlg->btnAbbrechen, Qt::LeftButton);
    }
}

TEST_F(Bereiche, SchreibgeschuetzterOrdnerMeldetUndLaesstDieAlteDatei)
{
    ASSERT_TRUE(BereichseinstellungenSpeichern(datei()));
    const QByteArray alt = ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat"));
    oeffnen();
    eingeben("edtmaxMG1Spannung", QStringLiteral("60"));
    {
        // The lock lasts for the click only and ends with the block, before the file is read
        // again.
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("error: cannot save file 'ValdrixBereichseinstellungen.dat', write protected?")});
    // The old file must survive byte for byte. A failed save, unlike a bad edit, still closes the
    // dialog and keeps the new value.
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat")), alt);
    EXPECT_DOUBLE_EQ(geraet().maxMG1Spannung, 60.0); // in force for this run
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Bereiche, FirmwareUndWandlerbreite)
{
    // The firmware byte is ten times the version, shown with two decimals: 102 gives "10.20". A
    // byte of 0 hides both labels. The bit count comes from the highest converter value, 1023
    // being 2^10 - 1 and 8191 being 2^13 - 1.
    const struct {
        int firmware;
        double aufloesung;
        const char *version; // null: hidden
        const char *bits;
    } faelle[] = {{102, 1023.0, "10.20", "10 Bit"}, {95, 8191.0, "9.50", "13 Bit"}, {0, 4095.0, nullptr, "12 Bit"}};
    for (const auto &f : faelle) {
        verbindungIntern().firmwareByte = f.firmware;
        verbindungIntern().aufloesung = f.aufloesung;
        oeffnen();
        EXPECT_EQ(dlg->labFirmware->isVisible(), f.version != nullptr);
        EXPECT_EQ(dlg->labFirmwareVersion->isVisible(), f.version != nullptr);
        if (f.version)
            EXPECT_EQ(dlg->labFirmwareVersion->text(), QString::fromLatin1(f.version));
        EXPECT_EQ(dlg->labMessbereicheBit->text(), QString::fromLatin1(f.bits));
        // The resolution label must use the converter of the connected device: 306.9 / 1023 = 0.3
        // in the first row.
        EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("labAuflmaxMAnodenspannung"))->text(), ZahlAllgemein(306.9 / f.aufloesung));
        dlg->close();
    }
}
