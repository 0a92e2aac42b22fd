// The print dialog's fill of the label variables and the batch run's label step.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "common/tagdatei.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/printing/etikettendruck.h"
#include "tests/tester/simulator.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QLineEdit>
#include <QTextDocument>

namespace {

// The results grid of a measurement: 4 columns, 21 rows.
void ergebnis(MemoryGrid &g, int zeile, const QStringList &werte)
{
    // Values start at column 1 and column 0 stays empty, so three values fill the rest of a
    // 4-column row.
    for (int i = 0; i < werte.size(); ++i)
        g.setCell(i + 1, zeile, werte.at(i));
}

} // namespace

// The fill takes its inputs from the struct and the program folder and leaves its results in the
// shared state behind etikett(). The inputs are picked so that they need a lookup, a cut or a
// rounding on the way.
TEST_F(EtikettTest, DruckdialogFuellung)
{
    QFile::copy(quelle(QStringLiteral("data/programm/tubestock.dbf")), ordner.datei(QStringLiteral("tubestock.dbf")));
    QDir().mkpath(ordner.datei(QStringLiteral("tubestock_docs/1")));
    // The folder for ID -1 exists and holds remarks, so the later run with "-1" shows that the ID
    // itself is refused. Without the folder the remarks would be empty anyway.
    QDir().mkpath(ordner.datei(QStringLiteral("tubestock_docs/-1")));
    // \'fc is the RTF escape for the byte FC, the letter ü, so "geprüft" comes out only if the
    // remarks are decoded as RTF and not copied raw.
    ordner.schreiben(QStringLiteral("tubestock_docs/1/remarks.rtf"), "{\\rtf1 gepr\\'fcft}");
    ordner.schreiben(QStringLiteral("tubestock_docs/-1/remarks.rtf"), "{\\rtf1 falsch}");
    MemoryGrid art(3, 2, 0, 0);
    art.setCell(0, 0, QStringLiteral("T"));
    art.setCell(1, 0, QStringLiteral("Triode"));
    art.setCell(0, 1, QStringLiteral("P"));
    art.setCell(1, 1, QStringLiteral("Pentode"));
    MemoryGrid em(4, 21, 1, 1);
    ergebnis(em, 1, {"Triode(double)", "Triode(double)", ""});
    ergebnis(em, 3, {"12,5", "1,2", ""});
    // Both sides of the bound at 90: "89,9" gives VB1 "++", "90" gives VB2 "+++", and the empty
    // third value gives VB3 "o".
    ergebnis(em, 4, {"89,9", "90", ""});
    // "0,05" arrives in VIg1n as "50", a factor of 1000; the empty second value stays empty and
    // does not become 0.
    ergebnis(em, 20, {"0,05", "", ""});

    DruckdialogEtikettQuelle q;
    q.systemart[0] = QStringLiteral("Triode(double)");
    q.systemart[1] = QStringLiteral("Triode(double)");
    // No row of the type table matches "X", so VTY3 stays empty, while "Triode(double)" finds
    // "Triode" in spite of its suffix.
    q.systemart[2] = QStringLiteral("X");
    q.roehrenart = &art;
    // The system type is cut out of the name but the space before it stays: VDESIGNATION is "ECC83
    // ", VDESIG without the space is "ECC83".
    q.roehrenname = QStringLiteral("ECC83 Triode(double)");
    q.gesucht = QStringLiteral("ECC83 JAN");
    // Rounded for the label: 6.304 becomes "6,3" and 299.6 becomes "300".
    q.heizspannung = 6.304;
    q.heizstrom = 299.6;
    q.aufheizzeit = 12.5;
    q.aufheizText[0] = QStringLiteral("12");
    q.emission = &em;
    q.programmordner = ordner.pfad();
    QTextDocument feld;
    q.bemerkungsfeld = &feld;

    // An ID of 0 or more reads the stock record and its remarks.
    q.id = QStringLiteral("1");
    BarcodevariablenFuellen(q);
    EtikettZustand &z = etikett();
    EXPECT_EQ(z[EV::VTY1], QStringLiteral("T"));
    EXPECT_EQ(z[EV::VTY3], QString());
    EXPECT_EQ(z[EV::VTYPE1], QStringLiteral("Triode"));
    EXPECT_EQ(z[EV::VDESIGNATION], QStringLiteral("ECC83 "));
    EXPECT_EQ(z[EV::VDESIG], QStringLiteral("ECC83"));
    EXPECT_EQ(z[EV::VDESIGNATIONORIG], QStringLiteral("ECC83 JAN"));
    EXPECT_EQ(z[EV::VUh], QStringLiteral("6,3"));
    EXPECT_EQ(z[EV::VIh], QStringLiteral("300"));
    EXPECT_EQ(z[EV::VTh], QStringLiteral("12,5"));
    EXPECT_EQ(z[EV::VTh1], QStringLiteral("12"));
    EXPECT_EQ(z[EV::VB1], QStringLiteral("++"));
    EXPECT_EQ(z[EV::VB2], QStringLiteral("+++"));
    EXPECT_EQ(z[EV::VB3], QStringLiteral("o"));
    EXPECT_EQ(z[EV::VIg1n], QStringLiteral("50"));
    EXPECT_EQ(z[EV::VIg2n], QString());
    EXPECT_EQ(z[EV::VIS], QStringLiteral("12,5"));
    // The expected manufacturer is read from the same copied file, so the test does not depend on
    // a literal that must follow the data.
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("tubestock.dbf"))), 1);
    ASSERT_EQ(dbase_read(1), 1);
    const QString hersteller = dbase_feldtext(3);
    dbase_close();
    EXPECT_EQ(z[EV::VDB_MANUFACT], hersteller);
    EXPECT_EQ(z[EV::VDB_REMARKS], QString::fromUtf8("geprüft"));
    EXPECT_EQ(feld.toPlainText(), QString::fromUtf8("geprüft"));
    EXPECT_FALSE(dbase().inst1.istOffen());

    // A negative ID names no stock record and no folder: the stock values stay empty.
    for (const char *id : {"-1", "999999", "x"}) {
        // Old values are planted before each fill to tell clearing from leaving alone: the stock
        // variable must become empty, the remarks field must keep its text.
        z[EV::VDB_MANUFACT] = QStringLiteral("alt");
        feld.setPlainText(QStringLiteral("unverändert"));
        q.id = QString::fromLatin1(id);
        BarcodevariablenFuellen(q);
        EXPECT_EQ(z[EV::VDB_MANUFACT], QString()) << id;
        EXPECT_EQ(z[EV::VDB_REMARKS], QString()) << id;
        EXPECT_EQ(feld.toPlainText(), QStringLiteral("unverändert")) << id;
    }
}

// GoogleTest names the suite after this class, so the empty subclass gives the test its own suite
// name and keeps the fixture unchanged.
class DruckdialogAmSimulator : public ProgrammAmSimulator {};

// The batch run's label step against the simulated tester (firmware 95): the print
// dialog's label settings, the batch count, VFIRMWARE "9.50".
TEST_F(DruckdialogAmSimulator, StapelEtikettMitFirmware)
{
    einsetzen(QStringLiteral("EF80"));
    const QString senke = ordner.datei(QStringLiteral("senke.prn"));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), senke);
    ordner.schreiben(QStringLiteral("vorlage.prn"), "VFIRMWARE VDESIG\n");
    // The entries carry no field names, so their order and number decide what each one means to
    // the reader: the ten texts and four ints must come before the printer name and the template
    // path.
    ASSERT_TRUE(TagDateiSchreiben(bibliothek().einstellungenOrdner + QStringLiteral("Druckumfang.dat"), [&](QIODevice &d) {
        for (int i = 0; i < 10; ++i)
            TextSpeichern(QString(), d);
        for (int i = 0; i < 4; ++i)
            IntSpeichern(0, d);
        TextSpeichern(QStringLiteral("Zebra"), d);
        TextSpeichern(ordner.datei(QStringLiteral("vorlage.prn")), d);
        TextSpeichern(QStringLiteral("1"), d);
        TextSpeichern(QString(), d);
        TextSpeichern(QStringLiteral("---"), d);
    }));
    // The argument sets the count: "2" sends the one-line template twice, and its line feed leaves
    // as CR LF.
    EXPECT_TRUE(EtikettenDruckenAusStapel(QStringLiteral("2")));
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), QByteArray("9.50 EF80\r\n9.50 EF80\r\n"));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), {});
}
