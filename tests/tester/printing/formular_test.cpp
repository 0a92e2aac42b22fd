#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "platform/drucker.h"
#include "platform/tempordner.h"
#include "tester/curves/kurvensatz.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/printing/TfrmGrafikDruck.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tester/printing/formulardrucken.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QImage>
#include <QLineEdit>
#include <QValueAxis>
#include <QLineSeries>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString formularAusfuehren(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(TestHilfen::kHaengtMs))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Formular_ : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        druckenZuruecksetzen();
        druckerauswahlZuruecksetzen();
        PrivaterTempOrdnerSetzen(ordner.datei("privat"));
        QDir().mkpath(ordner.datei("privat"));
        Drucker::setzeTestdrucker({{"Protokoll", ordner.datei("protokoll.pdf")}});
        druckZustandZuruecksetzen();
        druckerKomponenteSetzen(&XPrint1());
        XPrint1().setzeDruckerIndex(0);
        testmodus();
        laden("EF80");
        h->edtID->setText("17");
    }
    void TearDown() override
    {
        if (XPrint1().printing())
            XPrint1().abortDoc();
        Drucker::setzeTestdrucker({});
        PrivaterTempOrdnerSetzen({});
        druckZustandZuruecksetzen();
        druckenZuruecksetzen();
        ProgrammMitRoehre::TearDown();
    }
    static void zeile(Druckformular &f, int r, const QStringList &zellen)
    {
        for (int c = 0; c < zellen.size(); ++c)
            f.objekte.setCell(c, r, zellen[c]);
    }
    // The form as one page recorded (and into the test printer's PDF file).
    QVector<DruckCanvas::Eintrag> seite(const Druckformular &f)
    {
        Drucker &d = XPrint1();
        d.setzeAufzeichnen(true);
        d.aufzeichnungLeeren();
        DruckDokumentWaechter waechter(d);
        EXPECT_TRUE(d.beginDoc());
        FormularDruckenExecute(f);
        EXPECT_TRUE(waechter.beenden());
        return d.aufzeichnung();
    }
    static int bilder(const QVector<DruckCanvas::Eintrag> &a)
    {
        int n = 0;
        for (const auto &e : a)
            n += e.art == DruckCanvas::Eintrag::Bild ? 1 : 0;
        return n;
    }
};

} // namespace

// A line, a long text, the heater data in a narrow block and the barcode, printed to PDF
// and read back: texts, the line's place and thickness at 254 dpi, the barcode's content,
// the right edge of the heater block.
TEST_F(Formular_, ProtokollseiteImPdf)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    ASSERT_FALSE(pdftotext.isEmpty() || pdftoppm.isEmpty() || zbarimg.isEmpty()) << "poppler-utils, zbar-tools";
    roehre().nameAngefragt = roehre().nameZuLaden;
    drucken().barcodeRNameGesucht = true;
    drucken().barcodeID = true;
    Druckformular f;
    zeile(f, 1, {"line", "10", "20", "100", "20", "0", "3"});
    zeile(f, 2, {"text", "10", "30", QString("Langer Text ").repeated(30), "10", "0", "16777215", "Arial"});
    zeile(f, 3, {"heaterdata", "5", "80", "79", "12", "0", "16777215", "Arial"});
    zeile(f, 4, {"barcode", "120", "110", "60", "60"});
    seite(f);
    const QString pdf = ordner.datei("protokoll.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString text = formularAusfuehren(pdftotext, {pdf, "-"});
    for (const QString &t : {QString("EF80"), QString("Prüfprotokoll"), QString("erstellt mit"), QString("Heizspannung")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();

    // Words of the heater block end left of X + W = 84 mm (238.1 pt).
    const QString bbox = formularAusfuehren(pdftotext, {"-bbox", pdf, "-"});
    const QRegularExpression wort(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int heizWoerter = 0;
    for (auto it = wort.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        const double yMin = m.captured(2).toDouble();
        if (yMin < 80 * 72 / 25.4 - 2 || yMin > 120 * 72 / 25.4)
            continue;
        ++heizWoerter;
        EXPECT_LE(m.captured(3).toDouble(), 84 * 72 / 25.4 + 0.5) << m.captured(5).toStdString();
    }
    EXPECT_GE(heizWoerter, 5);

    formularAusfuehren(pdftoppm, {"-r", "254", "-gray", "-singlefile", pdf, ordner.datei("seite")});
    QImage bild(ordner.datei("seite.pgm"));
    ASSERT_FALSE(bild.isNull());
    auto dunkel = [&](int x, int y) { return qGray(bild.pixel(x, y)) < 128; };
    // Three rows of pixels, the line's y (200) among them.
    for (int x = 105; x <= 995; x += 10) {
        QList<int> zeilen;
        for (int y = 190; y <= 210; ++y)
            if (dunkel(x, y))
                zeilen << y;
        ASSERT_EQ(zeilen.size(), 3) << "x " << x;
        EXPECT_EQ(zeilen.last() - zeilen.first(), 2) << "x " << x;
        // The rasteriser may round the half pixels of the pen's edges either way.
        EXPECT_TRUE(zeilen.contains(200) && std::abs(zeilen[1] - 200) <= 1) << "x " << x << " y " << zeilen.first();
    }
    for (int x : {90, 1010})
        EXPECT_FALSE(dunkel(x, 200)) << x;

    bild.save(ordner.datei("seite.png"));
    const QString code = formularAusfuehren(zbarimg, {"-q", "--raw", ordner.datei("seite.png")});
    EXPECT_TRUE(code.split('\n').contains("EF80#17")) << code.toStdString();
    // The barcode picture lies in the private folder, none in the program folder.
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("privat/Barcode.bmp")));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("Barcode.bmp")));
}

// A grid-curve object of system "7" prints system 1 and leaves the current system at 1;
// the hidden chart holds exactly the curve set's points with a current above 0.
TEST_F(Formular_, KurveDesSystemsAusSpalte7)
{
    Kurvensatz &ks = kurvensatz();
    for (int k = 1; k <= 3; ++k)
        for (int p = 0; p < Kurven::kPunkte; ++p) {
            ks.uWert(0, 1, k, p) = -10.0 + p * 0.25;
            ks.iaWert(0, 1, k, p) = p < 5 * k ? -99.0 : (p % 7 == 3 ? 0.0 : 0.3 * k * p);
            ks.ig2Wert(0, 1, k, p) = p > 20 ? 0.05 * p : -99.0;
            ks.iaWert(0, 2, k, p) = 99.0; // system 2 must not be drawn
        }
    roehre().aktuellesSystem = 2;
    Druckformular f;
    zeile(f, 1, {"curve_Ug", "10", "20", "70", "0", "", "", "7"});
    const auto a = seite(f);
    EXPECT_EQ(roehre().aktuellesSystem, 1);
    EXPECT_EQ(kurvensatz().art, Kurven::kG1);
    EXPECT_EQ(bilder(a), 2); // the chart and the logo
    auto *fenster = qobject_cast<TfrmGrafikDruck *>(FensterVon("TfrmGrafikDruck"));
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->chartGroesse(), QSize(450, 716));
    for (int k = 1; k <= 3; ++k) {
        QList<QPointF> erwartet, erwartetG;
        for (int p = 0; p < Kurven::kPunkte; ++p) {
            if (ks.iaWert(0, 1, k, p) > 0)
                erwartet << QPointF(ks.uWert(0, 1, k, p), ks.iaWert(0, 1, k, p));
            if (ks.ig2Wert(0, 1, k, p) > 0)
                erwartetG << QPointF(ks.uWert(0, 1, k, p), ks.ig2Wert(0, 1, k, p));
        }
        EXPECT_EQ(fenster->serieA(k)->points(), erwartet) << k;
        EXPECT_EQ(fenster->serieG(k)->points(), roehre().hatG2 ? erwartetG : QList<QPointF>()) << k;
    }
    EXPECT_EQ(fenster->achseUnten()->max(), 0.0);
}

// Output curves: the recorded AC shift moves every point, voltages below 0 are drawn at 0;
// a triode gets no screen-grid series.
TEST_F(Formular_, AusgangskennlinienVerschobenUndOhneG2BeiDerTriode)
{
    Kurvensatz &ks = kurvensatz();
    for (int p = 0; p < Kurven::kPunkte; ++p) {
        ks.uWert(1, 1, 1, p) = p * 5.0;
        ks.iaWert(1, 1, 1, p) = 1.0 + p;
        ks.ig2Wert(1, 1, 1, p) = 0.5;
    }
    ks.acSimulation = 1;
    geraet().wechselstromheizung = 1;
    h->grdRoehrenDaten->setCell(1, 65, "12");
    h->grdRoehrenDaten->setCell(1, 51, "UA/IA");
    Druckformular f;
    zeile(f, 1, {"curve_Ua_Ug2", "10", "20", "70", "50", "", "", "1"});
    seite(f);
    auto *fenster = qobject_cast<TfrmGrafikDruck *>(FensterVon("TfrmGrafikDruck"));
    EXPECT_EQ(kurvensatz().art, Kurven::kA);
    EXPECT_EQ(fenster->chartGroesse(), QSize(450, 275));
    const QList<QPointF> pa = fenster->serieA(1)->points();
    ASSERT_EQ(pa.size(), Kurven::kPunkte);
    EXPECT_EQ(pa[0].x(), 0.0);
    EXPECT_EQ(pa[2].x(), 0.0);
    EXPECT_EQ(pa[3].x(), 3.0);
    EXPECT_EQ(pa[40].x(), 188.0);
    EXPECT_EQ(fenster->serieG(1)->points().size(), roehre().hatG2 ? Kurven::kPunkte : 0);

    laden("ECC83");
    ASSERT_EQ(roehre().ladeStatus, 0);
    h->grdRoehrenDaten->setCell(1, 51, "UA/IA");
    seite(f);
    EXPECT_EQ(roehre().hatG2, 0);
    EXPECT_EQ(fenster->serieA(1)->points().size(), Kurven::kPunkte);
    EXPECT_TRUE(fenster->serieG(1)->points().isEmpty());
}

// A form that cannot be loaded whole leaves its page empty: 949 with the path, and the
// form loaded before is not printed again.
TEST_F(Formular_, FehlendesOderAbgeschnittenesFormularLaesstDieSeiteLeer)
{
    Druckformular f;
    zeile(f, 1, {"text", "10", "30", "Erstes", "10", "0", "16777215", "Arial"});
    const QString gut = ordner.datei("gut.pfo");
    ASSERT_TRUE(DruckformularSpeichernExecute(f, gut));
    QFile d(gut);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    ordner.schreiben("kurz.pfo", d.readAll().left(900));

    Drucker &dr = XPrint1();
    dr.setzeZiel(Drucker::Ziel::Aufzeichnung);
    for (const QString &pfad : {ordner.datei("fehlt.pfo"), ordner.datei("kurz.pfo")}) {
        SCOPED_TRACE(pfad.toStdString());
        dr.aufzeichnungLeeren();
        ASSERT_TRUE(dr.beginDoc());
        EXPECT_TRUE(DruckformularSeiteDrucken(gut));
        dr.newPage();
        const int ersteSeite = static_cast<int>(dr.aufzeichnung().size());
        EXPECT_FALSE(DruckformularSeiteDrucken(pfad));
        EXPECT_TRUE(dr.endDoc());
        EXPECT_TRUE(log().contains(Meldungstext(949) + " '" + pfad + "'"));
        int texte = 0;
        for (int i = ersteSeite; i < dr.aufzeichnung().size(); ++i)
            texte += dr.aufzeichnung()[i].art == DruckCanvas::Eintrag::Text ? 1 : 0;
        EXPECT_EQ(texte, 0);
        EXPECT_EQ(drucken().formular.zelle(3, 1), QStringLiteral("Erstes"));
    }
}

// Option "e": a picture is never run; only the configured editor starts, with the picture
// as its argument.
TEST_F(Formular_, BildbearbeitungStartetNurDenEditor)
{
    const QString daten = bibliothek().globaleDatenOrdner;
    QDir().mkpath(daten);
    const QString marke = ordner.datei("marke.txt");
    // The "picture" is an executable that would leave a marker if it ran.
    const QString boese = daten + "bild.bmp";
    {
        QFile s(boese);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(("#!/bin/sh\necho lief > '" + marke + "'\n").toUtf8());
    }
    QFile::setPermissions(boese, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString editor = ordner.datei("editor.sh");
    {
        QFile s(editor);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + marke + "'\n").toUtf8());
    }
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Fall {
        QString editor;
        QString meldung;
        QString marke; // what the marker holds afterwards (empty: absent)
    };
    const QList<Fall> faelle = {
        {"", Meldungstext(960) + " " + boese, ""},
        {ordner.datei("gibtsnicht"), Meldungstext(959) + " " + ordner.datei("gibtsnicht"), ""},
        {editor, "", boese},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.editor.toStdString());
        QFile::remove(marke);
        h->memMeldungen->clear();
        geraet().programmBildbearbeitung = fall.editor;
        Druckformular f;
        zeile(f, 1, {"picture_1", "10", "20", "30", "0", "", "e", "bild.bmp"});
        seite(f);
        if (fall.meldung.isEmpty())
            EXPECT_FALSE(log().contains(Meldungstext(959)) || log().contains(Meldungstext(960))) << log().toStdString();
        else
            EXPECT_TRUE(log().contains(fall.meldung)) << log().toStdString();
        QFile m(marke);
        if (fall.marke.isEmpty()) {
            EXPECT_FALSE(m.exists());
        } else {
            ASSERT_TRUE(m.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(m.readAll()), fall.marke);
        }
    }
}

// The stock picture's folder is named only by a whole number >= 0.
TEST_F(Formular_, BestandsbildNurAusEinerGanzenZahl)
{
    QImage b(40, 30, QImage::Format_RGB32);
    b.fill(Qt::red);
    QDir().mkpath(ordner.datei("tubestock_docs/3"));
    ASSERT_TRUE(b.save(ordner.datei("tubestock_docs/3/b.jpg"), "JPG"));
    ASSERT_TRUE(b.save(ordner.datei("tubestock_docs/3/a1.jpg"), "JPG"));
    ASSERT_TRUE(b.save(ordner.datei("tubestock_docs/x.jpg"), "JPG"));
    ASSERT_TRUE(b.save(ordner.datei("x.jpg"), "JPG"));
    const QList<QPair<QString, QString>> faelle = {{"3", ordner.datei("tubestock_docs/3/a1.jpg")},
                                                   {" 3 ", ordner.datei("tubestock_docs/3/a1.jpg")},
                                                   {"-1", ""}, {"..", ""}, {"../..", ""}, {"", ""}, {"3/..", ""}};
    for (const auto &[id, datei] : faelle) {
        SCOPED_TRACE(id.toStdString());
        h->edtID->setText(id);
        Druckformular f;
        zeile(f, 1, {"tubepicture_stock", "10", "20", "30", "0"});
        const int n = bilder(seite(f));
        EXPECT_EQ(QFileInfo(roehrenDb().roehrenbildDatei).canonicalFilePath(), QFileInfo(datei).canonicalFilePath());
        EXPECT_EQ(n, datei.isEmpty() ? 1 : 2); // the logo, and the picture
    }
}

// The logo and the socket picture are found in the program folder whatever the case the
// folder spells their names in.
TEST_F(Formular_, ProgrammordnerBilderWieImmerIhrNameGeschriebenIst)
{
    ASSERT_TRUE(QFile::rename(ordner.datei("logo.bmp"), ordner.datei("LOGO.BMP")));
    QDir().mkpath(ordner.datei("sockel_pinnr"));
    ASSERT_TRUE(QFile::copy(TestHilfen::quellordner() + "/data/programm/Sockel_PinNr/B9A.bmp", ordner.datei("sockel_pinnr/b9a.BMP")));
    roehre().sockelbildName = "B9A.bmp";
    Druckformular f;
    zeile(f, 1, {"socket", "10", "20", "30", "0"});
    EXPECT_EQ(bilder(seite(f)), 2); // the logo, and the socket
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
}

// A "results_1system" table after a "results" table prints the labels and system 1 only,
// with the column count the first one set; the hidden columns get their widths back.
TEST_F(Formular_, ErgebnisseEinesSystemsNachAllenSystemen)
{
    h->grdEmission->setCell(1, 4, "WertS1");
    h->grdEmission->setCell(2, 4, "WertS2");
    h->grdEmission->setCell(3, 4, "WertS3");
    Druckformular f;
    zeile(f, 1, {"results", "10", "20", "150", "0"});
    zeile(f, 2, {"results_1system", "10", "150", "150", "0"});
    const auto a = seite(f);
    auto anzahl = [&](const QString &t) {
        int n = 0;
        for (const auto &e : a)
            n += e.text == t ? 1 : 0;
        return n;
    };
    EXPECT_EQ(anzahl("WertS1"), 2);
    EXPECT_EQ(anzahl("WertS2"), 1);
    EXPECT_EQ(anzahl("WertS3"), h->grdEmission->colCount() > 3 ? 1 : 0);
    EXPECT_EQ(drucken().grdDruckEmission.colCount(), h->grdEmission->colCount());
    EXPECT_EQ(drucken().grdDruckEmission.colWidth(2), h->grdEmission->colWidth(2));
}

// The results' captions print whole in the sample protocol's box (80 mm wide, the print
// dialog's table font of 8 points), and the values beside them as well.
TEST_F(Formular_, ErgebnisbeschriftungenGanzGedruckt)
{
    druckZustand().schriftgroesseFest = 8;
    for (int r = 1; r < h->grdEmission->rowCount(); ++r)
        for (int c = 1; c < h->grdEmission->colCount(); ++c)
            h->grdEmission->setCell(c, r, QStringLiteral("-123,45"));
    Druckformular f;
    zeile(f, 1, {"results", "80", "48", "80", "0"});
    QStringList gedruckt;
    for (const auto &e : seite(f))
        if (e.art == DruckCanvas::Eintrag::Text || e.art == DruckCanvas::Eintrag::TextGeschnitten)
            gedruckt << e.text;
    EXPECT_TRUE(gedruckt.contains(QStringLiteral("Messwert IA[mA] bei +1/2 dUG1"))) << gedruckt.join('|').toStdString();
    for (int r = 0; r < h->grdEmission->rowCount(); ++r)
        if (const QString t = h->grdEmission->cell(0, r); !t.trimmed().isEmpty())
            EXPECT_TRUE(gedruckt.contains(t)) << t.toStdString();
    EXPECT_GE(gedruckt.count(QStringLiteral("-123,45")), h->grdEmission->rowCount() - 1);
}

// What does not fit above the footer: the full tube-data table (67 rows at 150 mm wide)
// is cut at a row with a mark below it, a chart reaching into the footer shrinks, a text
// below the content is left out; each says so in the message log, and nothing recorded
// reaches the footer's line.
TEST_F(Formular_, WasNichtPasstWirdGekuerztUndGemeldet)
{
    Druckformular f;
    zeile(f, 1, {"tubedata_complete", "10", "30", "150", "0"});
    zeile(f, 2, {"curve_Ua_Ug2", "170", "200", "30", "90", "", "", "1"});
    zeile(f, 3, {"text", "10", "280", "zu tief", "10", "0", "16777215", "Arial"});
    const auto a = seite(f);
    const int fuss = 2670; // A4, bottom margin 0: 267 mm
    QString marke;
    int textUnten = 0;
    for (const auto &e : a) {
        if (e.art == DruckCanvas::Eintrag::Text || e.art == DruckCanvas::Eintrag::TextGeschnitten) {
            EXPECT_NE(e.text.trimmed(), QStringLiteral("zu tief"));
            if (e.text.contains(QStringLiteral("Zeilen gedruckt")))
                marke = e.text;
            // The footer's lines start at its line; everything else ends above it.
            if (e.p1.y() < fuss)
                textUnten = std::max(textUnten, e.p1.y() + std::abs(e.schrift.hoehe));
        }
        if (e.art == DruckCanvas::Eintrag::Bild)
            EXPECT_LE(e.rechteck.bottom(), fuss) << e.rechteck.y() << "+" << e.rechteck.height();
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("… (\\d+) von 67 Zeilen gedruckt")).match(marke);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(marke);
    const int gedruckt = m.captured(1).toInt();
    EXPECT_GT(gedruckt, 20);
    EXPECT_LT(gedruckt, 67);
    EXPECT_LE(textUnten, fuss);
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("Druck gekürzt: Tabelle nach Zeile %1 von 67 abgeschnitten").arg(gedruckt)))
        << qPrintable(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Druck verkleinert: Bild temp.bmp auf"))) << qPrintable(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Druck gekürzt: Text unter dem Inhaltsbereich nicht gedruckt: \"zu tief\"")))
        << qPrintable(l);
}

// The barcode in boxes of different heights (the code runs down the box): its modules are
// whole printer dots of 0.25 mm at least, so a page rendered at 300 dpi still decodes, also
// from a box too short for the code at that width.
TEST_F(Formular_, BarcodeLesbarBei300Dpi)
{
    for (const char *programm : {"pdftoppm", "zbarimg"})
        ASSERT_FALSE(QStandardPaths::findExecutable(programm).isEmpty()) << programm << ": poppler-utils, zbar-tools";
    roehre().nameAngefragt = roehre().nameZuLaden;
    drucken().barcodeRNameGesucht = true;
    drucken().barcodeID = true;
    for (const char *hoehe : {"10", "12", "50"}) {
        Druckformular f;
        zeile(f, 1, {"barcode", "120", "40", "30", hoehe});
        int gefunden = 0;
        for (const auto &e : seite(f)) {
            if (e.art != DruckCanvas::Eintrag::Bild || e.rechteck.x() != 1200)
                continue;
            ++gefunden;
            EXPECT_EQ(e.rechteck.width(), 300) << hoehe;
            // Device units of 0.1 mm over the picture's pixels, one pixel a module.
            EXPECT_GE(static_cast<double>(e.rechteck.height()) / e.bildGroesse.height(), 2.5) << hoehe;
        }
        EXPECT_EQ(gefunden, 1) << hoehe;
        const QString pdf = ordner.datei("protokoll.pdf");
        formularAusfuehren("pdftoppm", {"-r", "300", "-gray", "-singlefile", "-png", pdf, ordner.datei("seite300")});
        const QString code = formularAusfuehren("zbarimg", {"-q", "--raw", ordner.datei("seite300.png")});
        EXPECT_TRUE(code.split('\n').contains("EF80#17")) << hoehe << ": " << code.toStdString();
    }
}

// A footer longer than its line (a long protocol addition from the options) goes on at the
// form's left margin and ends as far from the paper's right edge, below the content.
TEST_F(Formular_, LangeFusszeileBleibtZwischenDenRaendern)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils";
    bibliothek().protokollzusatz = QStringLiteral("Prüflabor Süd, Werkstatt für Röhrenmessungen ").repeated(4);
    Druckformular f;
    zeile(f, 1, {"text", "10", "40", "Inhalt", "10", "0", "16777215", "Arial"});
    seite(f);
    bibliothek().protokollzusatz.clear();
    const double pt = 72.0 / 25.4;
    const QString bbox = formularAusfuehren(QStandardPaths::findExecutable("pdftotext"), {"-bbox", ordner.datei("protokoll.pdf"), "-"});
    const QRegularExpression wort(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QSet<int> zeilen;
    int woerter = 0;
    for (auto it = wort.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).toDouble() < 266 * pt)
            continue;
        ++woerter;
        EXPECT_GE(m.captured(1).toDouble(), 10 * pt - 0.5) << qPrintable(m.captured(5));
        EXPECT_LE(m.captured(3).toDouble(), 200 * pt + 0.5) << qPrintable(m.captured(5));
        zeilen.insert(qRound(m.captured(2).toDouble()));
    }
    // The footer with its addition takes more than one line.
    EXPECT_GT(woerter, 20);
    EXPECT_GE(zeilen.size(), 2);
}
