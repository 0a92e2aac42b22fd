// The print dialog in the tester program: protocol print jobs from the main window's print
// button, the job files, the label print and the printer buttons, with test printers.
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/drucker.h"
#include "platform/rohdruck.h"
#include "platform/tempordner.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "tester/printing/druckjob.h"
#include "tester/printing/druckzustand.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

#include <stdexcept>

namespace {

QString ausfuehren(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(programm), argumente);
    if (!p.waitForFinished(TestHilfen::kHaengtMs))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Druckdialog_ : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        druckenZuruecksetzen();
        druckerauswahlZuruecksetzen();
        druckZustandZuruecksetzen();
        PrivaterTempOrdnerSetzen(ordner.datei("privat"));
        QDir().mkpath(ordner.datei("privat"));
        // The sample forms in the common data folder.
        daten = bibliothek().globaleDatenOrdner;
        QDir().mkpath(daten);
        const QDir quelle(TestHilfen::quellordner() + "/data/programm/common_data_and_settings");
        for (const QString &datei : quelle.entryList(QDir::Files))
            QFile::copy(quelle.filePath(datei), daten + datei);
        Drucker::setzeTestdrucker({{"Protokoll", ordner.datei("protokoll.pdf")}, {"Etikett", ordner.datei("etikett.pdf")}});
        druckerKomponenteSetzen(&XPrint1());
        XPrint1().setzeDruckerIndex(0);
        XPrint1().orientation = Drucker::Ausrichtung::Hochformat;
        testmodus();
        laden("EF80");
        d = druckdialog();
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        TfrmValdrix_Drucken::setzeFormularHaken({});
        if (XPrint1().printing())
            XPrint1().abortDoc();
        Drucker::setzeTestdrucker({});
        RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), {});
        PrivaterTempOrdnerSetzen({});
        druckZustandZuruecksetzen();
        druckenZuruecksetzen();
        ProgrammMitRoehre::TearDown();
    }
    void job(const QStringList &namen)
    {
        for (int r = 1; r <= 10; ++r) {
            d->grdPrintjob->setCell(0, r, r <= namen.size() ? namen[r - 1] : QString());
            d->grdPrintjob->setCell(1, r, r <= namen.size() && !namen[r - 1].isEmpty() ? "X:\\woanders\\" + namen[r - 1] : QString());
        }
    }
    // The main window's print button with aktion run in the open dialog.
    void imDialog(const std::function<void()> &aktion)
    {
        // Run once the dialog is shown and its activation has run.
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [t, aktion] {
            auto *dialog = qobject_cast<TfrmValdrix_Drucken *>(QApplication::activeModalWidget());
            if (dialog && dialog->istAktiviert()) {
                t->stop();
                t->deleteLater();
                aktion();
            }
        });
        t->start();
        auto *knopf = h->findChild<QPushButton *>(QStringLiteral("btnDrucken"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
    }
    bool alleFrei() const
    {
        for (QPushButton *b : d->druckKnoepfe())
            if (!b->isEnabled())
                return false;
        return true;
    }
    QString seitenText(const QString &pdf, int seite)
    {
        return ausfuehren("pdftotext", {"-f", QString::number(seite), "-l", QString::number(seite), pdf, "-"});
    }
    int seiten(const QString &pdf)
    {
        const QString info = ausfuehren("pdfinfo", {pdf});
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    void doppeltriode()
    {
        h->grdRoehrenDaten->setCell(1, 1, "Triode(double)");
        h->grdRoehrenDaten->setCell(2, 1, "Triode(double)");
    }

    QString daten;
    TfrmValdrix_Drucken *d = nullptr;
};

} // namespace

// From the print button: rows 1 and 3 filled, row 2 empty: one document of three pages,
// the empty row's page empty; the double triode reads "Triode" while the dialog is open.
TEST_F(Druckdialog_, DruckjobMitLeererZeile)
{
    doppeltriode();
    QString artenImDialog;
    imDialog([&] {
        artenImDialog = h->grdRoehrenDaten->cell(1, 1) + "|" + h->grdRoehrenDaten->cell(2, 1);
        job({"Protokoll_A4.pfo", "", "Kurzprotokoll_halbA4.pfo"});
        QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
    });
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(artenImDialog, "Triode|Triode");
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 1), "Triode(double)");
    EXPECT_EQ(h->grdRoehrenDaten->cell(2, 1), "Triode(double)");
    const QString pdf = ordner.datei("protokoll.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(seiten(pdf), 3);
    EXPECT_TRUE(seitenText(pdf, 1).contains(QString::fromUtf8("Röhrenprüfung nach Datenblatt")));
    EXPECT_TRUE(seitenText(pdf, 2).trimmed().isEmpty()) << seitenText(pdf, 2).toStdString();
    EXPECT_TRUE(seitenText(pdf, 3).contains("Kurzprotokoll"));
    const QString l = log();
    EXPECT_TRUE(l.contains(Meldungstext(950) + " 'Protokoll_A4.pfo'")) << l.toStdString();
    EXPECT_TRUE(l.contains(Meldungstext(946) + " ''")) << l.toStdString();
    EXPECT_TRUE(l.contains(Meldungstext(950) + " 'Kurzprotokoll_halbA4.pfo'"));
    EXPECT_TRUE(l.contains(Meldungstext(389)));
    EXPECT_FALSE(XPrint1().printing());
    EXPECT_TRUE(alleFrei());
    EXPECT_EQ(druckZustand().spaltenCodes.left(4), "llll");
    EXPECT_EQ(drucken().druckformularPfad, daten + "Kurzprotokoll_halbA4.pfo");
}

// Only empty rows: message 947 and nothing printed, with and without an installed printer.
TEST_F(Druckdialog_, NurLeereZeilen)
{
    for (int kein : {0, -1}) {
        SCOPED_TRACE(kein);
        druckerauswahl().keinDrucker = kein;
        QFile::remove(ordner.datei("protokoll.pdf"));
        h->memMeldungen->clear();
        h->memMeldungen->setProperty("zeilen", 0);
        prompter.protokoll.clear();
        imDialog([&] {
            job({});
            QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
            d->reject();
        });
        EXPECT_TRUE(log().contains(Meldungstext(947))) << log().toStdString();
        EXPECT_FALSE(log().contains(Meldungstext(311)));
        EXPECT_FALSE(QFileInfo::exists(ordner.datei("protokoll.pdf")));
        EXPECT_TRUE(prompter.meldungen().isEmpty());
    }
    // With rows but no printer: message 309, nothing printed.
    imDialog([&] {
        job({"Protokoll_A4.pfo"});
        QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
        d->reject();
    });
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(309)});
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("protokoll.pdf")));
}

// An error while form 1 prints: the document is dropped, the buttons are free, the status
// label hidden, the system kinds restored and the error logged; the next print succeeds.
TEST_F(Druckdialog_, FehlerBeimDruckenGibtAllesFrei)
{
    doppeltriode();
    TfrmValdrix_Drucken::setzeFormularHaken([](int zeile) {
        if (zeile == 1)
            throw std::runtime_error("Druckfehler");
    });
    bool freiNachFehler = false, statusSichtbar = true, druckt = true;
    QString art;
    imDialog([&] {
        job({"Protokoll_A4.pfo", "Kurzprotokoll_halbA4.pfo"});
        QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
        freiNachFehler = alleFrei();
        statusSichtbar = d->labStatusBar->isVisible();
        druckt = XPrint1().printing();
        art = h->grdRoehrenDaten->cell(1, 1);
        // The next print of the same opening succeeds (locked buttons: the dialog is closed).
        TfrmValdrix_Drucken::setzeFormularHaken({});
        QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_TRUE(freiNachFehler);
    EXPECT_FALSE(statusSichtbar);
    EXPECT_FALSE(druckt);
    EXPECT_EQ(art, "Triode(double)");
    EXPECT_TRUE(log().contains(Meldungstext(1007))) << log().toStdString();
    EXPECT_EQ(seiten(ordner.datei("protokoll.pdf")), 2);
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 1), "Triode(double)");

    // The batch run's step passes the error on (the batch logs it) and leaves the same state.
    TfrmValdrix_Drucken::setzeFormularHaken([](int) { throw std::runtime_error("Druckfehler"); });
    EXPECT_THROW(DruckdialogStapelDrucken(daten + "default.pjb"), std::runtime_error);
    EXPECT_FALSE(XPrint1().printing());
    EXPECT_TRUE(alleFrei());
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 1), "Triode(double)");
    EXPECT_EQ(h->grdRoehrenDaten->cell(2, 1), "Triode(double)");
    EXPECT_FALSE(d->isVisible());
}

// Print jobs through the buttons: saved byte for byte, loaded back with the group caption;
// the start loads "default.pjb" with font factor 5.
TEST_F(Druckdialog_, DruckjobDateienUndStart)
{
    d->startEinrichten();
    EXPECT_EQ(d->grpPrintjob->title(), "default.pjb");
    EXPECT_EQ(d->grdPrintjob->cell(0, 1), "Protokoll_A4.pfo");
    EXPECT_EQ(druckZustand().schriftFaktor, 5.0);
    EXPECT_EQ(d->btnDruckjobLaden->text(), Meldungstext(953));

    imDialog([&] {
        job({"a.pfo", "", QString::fromUtf8("b_ä.pfo")});
        d->chkBarcodeID->setChecked(false);
        d->cboSchriftgroesseTabellen->setCurrentText("10");
        prompter.texte = {ordner.datei("job")};
        QTest::mouseClick(d->btnDruckjobSpeichern, Qt::LeftButton);
        d->reject();
    });
    Druckjob erwartet;
    erwartet.name[0] = "a.pfo";
    erwartet.pfad[0] = "X:\\woanders\\a.pfo";
    erwartet.name[2] = QString::fromUtf8("b_ä.pfo");
    erwartet.pfad[2] = QString::fromUtf8("X:\\woanders\\b_ä.pfo");
    erwartet.barcodeID = false;
    erwartet.schriftgroesse = "10";
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DruckjobSchreiben(erwartet, b);
    QFile f(ordner.datei("job.pjb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), b.data());
    EXPECT_EQ(d->grpPrintjob->title(), "job.pjb");

    // Loaded back into a cleared dialog; a missing file changes nothing and gives 0.
    job({"x.pfo"});
    EXPECT_EQ(d->DruckjobLaden(ordner.datei("fehlt.pjb")), 0);
    EXPECT_EQ(d->grdPrintjob->cell(0, 1), "x.pfo");
    imDialog([&] {
        prompter.texte = {ordner.datei("job.pjb")};
        QTest::mouseClick(d->btnDruckjobLaden, Qt::LeftButton);
        d->reject();
    });
    EXPECT_EQ(d->grdPrintjob->cell(0, 3), QString::fromUtf8("b_ä.pfo"));
    EXPECT_FALSE(d->chkBarcodeID->isChecked());
    EXPECT_FALSE(drucken().barcodeID);
    EXPECT_EQ(d->cboSchriftgroesseTabellen->currentText(), "10");
}

// The job column shows each form's name whole: a name longer than the grid widens the
// column (the grid scrolls), a short one leaves it filling the grid.
TEST_F(Druckdialog_, JobspalteZeigtDieNamenGanz)
{
    imDialog([&] {
        const QString lang = QStringLiteral("Protokoll_A4_mit_Kennlinien_Bild_und_Bemerkungen_zur_Roehre.pfo");
        for (const QStringList &namen : {QStringList{QStringLiteral("Protokoll_A4.pfo"), lang}, QStringList{QStringLiteral("a.pfo")}}) {
            job(namen);
            QCoreApplication::processEvents();
            const QFontMetrics fm(d->grdPrintjob->font());
            for (int r = 1; r <= namen.size(); ++r)
                EXPECT_GE(d->grdPrintjob->visualRect(d->grdPrintjob->model()->index(r, 0)).width(),
                          fm.horizontalAdvance(namen[r - 1]) + 2 * d->grdPrintjob->style()->pixelMetric(QStyle::PM_FocusFrameHMargin))
                    << namen[r - 1].toStdString();
            EXPECT_GE(d->grdPrintjob->columnWidth(0), d->grdPrintjob->viewport()->width());
        }
        d->reject();
    });
}

// A standard label file ending ".PRN" prints raw while the graphic button is selected; the
// count field: 0 left becomes 1, an empty count prints one label and frees the button.
TEST_F(Druckdialog_, EtikettRohUndAnzahl)
{
    const QString senke = ordner.datei("senke.prn");
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), senke);
    ordner.schreiben("vorlage.PRN", "VDESIG\n");
    Druckumfang u;
    u.drucker = "Zebra";
    u.standardDatei = ordner.datei("vorlage.PRN");
    u.anzahl = "2";
    ASSERT_TRUE(DruckumfangDateiSchreiben(u));
    bool zplSichtbar = true;
    imDialog([&] {
        EXPECT_EQ(d->labZPLFile->text(), u.standardDatei);
        EXPECT_TRUE(d->rbnZPL->isChecked());
        zplSichtbar = d->btnLadenEttikett->isVisible();
        QTest::mouseClick(d->rbnWin, Qt::LeftButton);
        EXPECT_FALSE(d->btnLadenEttikett->isVisible());
        EXPECT_TRUE(d->btnLabeleditor->isVisible());
        QTest::mouseClick(d->btnPrintLabel, Qt::LeftButton);
    });
    EXPECT_TRUE(zplSichtbar);
    EXPECT_EQ(ordner.lesen("senke.prn"), QByteArray("EF80\r\nEF80\r\n"));
    // Closing in graphic mode with a ".PRN" file: the extension check.
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(987))) << prompter.meldungen().join("|").toStdString();

    QFile::remove(senke);
    imDialog([&] {
        d->edtEttikettenanzahl->setFocus();
        d->edtEttikettenanzahl->setText("0");
        QTest::keyClick(d->edtEttikettenanzahl, Qt::Key_Return);
        EXPECT_EQ(d->edtEttikettenanzahl->text(), "1");
        d->edtEttikettenanzahl->setText("");
        QTest::mouseClick(d->btnPrintLabel, Qt::LeftButton);
    });
    EXPECT_EQ(ordner.lesen("senke.prn"), QByteArray("EF80\r\n"));
    EXPECT_TRUE(d->btnPrintLabel->isEnabled());
}

// The label printer's own choice (landscape, another printer) is used for its own print
// and dialog only: the protocol printer and its orientation come back.
TEST_F(Druckdialog_, EtikettendruckerLaesstProtokolldruckerStehen)
{
    Drucker &x = XPrint1();
    x.setzeDruckerIndex(1);
    x.orientation = Drucker::Ausrichtung::Querformat;
    ASSERT_EQ(DruckerauswahlSpeichern(bibliothek().einstellungenOrdner + "printer_label.dat"), 1);
    x.setzeDruckerIndex(0);
    x.orientation = Drucker::Ausrichtung::Hochformat;

    // The printer choice button, cancelled and confirmed.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        prompter.druckerOk = {ok};
        imDialog([&] {
            QTest::mouseClick(d->btnDruckerauswahl, Qt::LeftButton);
            d->reject();
        });
        EXPECT_EQ(x.druckerIndex(), 0);
        EXPECT_EQ(x.orientation, Drucker::Ausrichtung::Hochformat);
    }
    EXPECT_EQ(d->labBarcodeDrucker->text(), "Etikett");

    // A graphic label on the landscape label printer.
    ordner.schreiben("leer.lab", "");
    Druckumfang u;
    u.drucker = "Etikett";
    u.standardDatei = ordner.datei("leer.lab");
    ASSERT_TRUE(DruckumfangDateiSchreiben(u));
    imDialog([&] { QTest::mouseClick(d->btnPrintLabel, Qt::LeftButton); });
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("etikett.pdf")));
    EXPECT_EQ(x.druckerIndex(), 0);
    EXPECT_EQ(x.orientation, Drucker::Ausrichtung::Hochformat);
    EXPECT_TRUE(d->btnPrintLabel->isEnabled());
}

// An error while the label print reads its label file: the button is free again and the
// error is logged; the dialog stays open for another try.
TEST_F(Druckdialog_, FehlerBeimEtikettGibtKnopfFrei)
{
    TfrmValdrix_Drucken::setzeFormularHaken([](int zeile) {
        if (zeile == 0)
            throw std::runtime_error("Etikettfehler");
    });
    bool frei = false, offen = false;
    imDialog([&] {
        QTest::mouseClick(d->btnPrintLabel, Qt::LeftButton);
        frei = d->btnPrintLabel->isEnabled();
        offen = d->isVisible();
        d->reject();
    });
    EXPECT_TRUE(frei);
    EXPECT_TRUE(offen);
    EXPECT_TRUE(log().contains(Meldungstext(1007))) << log().toStdString();
}

namespace {

struct Wortkasten {
    QRectF r; // points
    QString text;
};

// The words of a page as pdftotext places them, and the page's size in points.
QList<Wortkasten> woerter(const QString &pdf, int seite, QSizeF &groesse)
{
    const QString bbox = ausfuehren("pdftotext", {"-bbox", "-f", QString::number(seite), "-l", QString::number(seite), pdf, "-"});
    const QRegularExpressionMatch m = QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)">)re").match(bbox);
    groesse = m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    const QRegularExpression w(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Wortkasten> liste;
    for (auto it = w.globalMatch(bbox); it.hasNext();) {
        const auto t = it.next();
        liste.append({QRectF(QPointF(t.captured(1).toDouble(), t.captured(2).toDouble()),
                             QPointF(t.captured(3).toDouble(), t.captured(4).toDouble())),
                      t.captured(5)});
    }
    return liste;
}

} // namespace

// An EF80 protocol after a static measurement and its curves, printed from the print
// dialog with both sample forms: every word inside the page, no two words over each other,
// the footer below everything else; the barcode reads "EF80#17" at 300 dpi.
TEST_F(Druckdialog_, EF80ProtokollPasstAufSeineSeiten)
{
    for (const char *programm : {"pdftotext", "pdftoppm", "zbarimg"})
        ASSERT_FALSE(QStandardPaths::findExecutable(programm).isEmpty()) << programm << ": poppler-utils, zbar-tools";
    statischeMessungKlicken();
    geraet().delayKennlinie = 20;
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->click();
    h->edtID->setText("17");
    roehre().nameAngefragt = roehre().nameZuLaden;
    h->findChild<QPlainTextEdit *>("memDruckbemerkungen")->setPlainText("Bemerkung zur Röhre");
    XPrint1().setzeAufzeichnen(true);
    imDialog([&] {
        d->chkBarcodeRNameGesucht->setChecked(true);
        d->chkBarcodeID->setChecked(true);
        job({"Protokoll_A4.pfo", "Kurzprotokoll_halbA4.pfo"});
        QTest::mouseClick(d->btnDrucken, Qt::LeftButton);
    });
    const QString pdf = ordner.datei("protokoll.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_EQ(seiten(pdf), 2);
    // The results' captions whole on the protocol page.
    const QString seite1 = seitenText(pdf, 1);
    for (const char *beschriftung : {"Messwert IA[mA] bei +1/2 dUG1", "Messwert IA[mA] bei -1/2 dUG1"})
        EXPECT_TRUE(seite1.contains(QString::fromUtf8(beschriftung))) << beschriftung << "\n" << seite1.toStdString();
    EXPECT_FALSE(log().contains("Druck gekürzt") || log().contains("Druck verkleinert") || log().contains("abgeschnitten"))
        << log().toStdString();

    // What the pages drew (device units of 0.1 mm from the page's corner): pictures inside
    // the paper and over nothing else, the footer below everything, the barcode's modules
    // at least 0.25 mm.
    const QVector<DruckCanvas::Eintrag> a = XPrint1().aufzeichnung();
    XPrint1().setzeAufzeichnen(false);
    const int fuss[2] = {2670, 1280};   // A4; half A4 with its bottom margin of -2 mm
    const int papier[2] = {2970, 1480}; // the form's paper
    int barcodes = 0;
    for (int seite = 1; seite <= 2; ++seite) {
        QList<QRect> bilder;
        QList<QPoint> texte;
        int inhaltUnten = 0;
        for (const auto &e : a) {
            if (e.seite != seite)
                continue;
            if (e.art == DruckCanvas::Eintrag::Bild) {
                EXPECT_TRUE(QRect(0, 0, 2100, papier[seite - 1]).contains(e.rechteck)) << seite;
                bilder << e.rechteck;
                inhaltUnten = std::max(inhaltUnten, e.rechteck.bottom());
                if (e.bildGroesse.width() == 80) {
                    ++barcodes;
                    EXPECT_GE(static_cast<double>(e.rechteck.height()) / e.bildGroesse.height(), 2.5) << seite;
                }
            } else if ((e.art == DruckCanvas::Eintrag::Text || e.art == DruckCanvas::Eintrag::TextGeschnitten)
                       && !e.text.trimmed().isEmpty()) {
                texte << e.p1;
                if (e.p1.y() < fuss[seite - 1])
                    inhaltUnten = std::max(inhaltUnten, e.p1.y() + std::abs(e.schrift.hoehe));
                else
                    EXPECT_LE(e.p1.y() + std::abs(e.schrift.hoehe), papier[seite - 1]) << qPrintable(e.text);
            }
        }
        EXPECT_LE(inhaltUnten, fuss[seite - 1]) << seite;
        for (int i = 0; i < bilder.size(); ++i) {
            for (int j = i + 1; j < bilder.size(); ++j)
                EXPECT_FALSE(bilder[i].intersects(bilder[j])) << seite << ": pictures " << i << ", " << j;
            for (const QPoint &t : texte)
                EXPECT_FALSE(bilder[i].contains(t)) << seite << ": text at " << t.x() << ", " << t.y();
        }
    }
    EXPECT_EQ(barcodes, 2);
    for (int seite = 1; seite <= 2; ++seite) {
        QSizeF blatt;
        const QList<Wortkasten> w = woerter(pdf, seite, blatt);
        ASSERT_GT(w.size(), 30) << seite;
        const QRectF innen(QPointF(0, 0), blatt);
        for (int i = 0; i < w.size(); ++i) {
            EXPECT_TRUE(innen.contains(w[i].r)) << seite << " " << qPrintable(w[i].text);
            for (int j = i + 1; j < w.size(); ++j) {
                // Two words of one line may touch; overlapping boxes mean two elements meet.
                const QRectF schnitt = w[i].r.intersected(w[j].r);
                EXPECT_FALSE(schnitt.width() > 0.5 && schnitt.height() > 0.5)
                    << seite << ": '" << qPrintable(w[i].text) << "' over '" << qPrintable(w[j].text) << "'";
            }
        }
        EXPECT_TRUE(seitenText(pdf, seite).contains("erstellt mit")) << seite;
    }
    // The barcode at the resolution of a common printer.
    ausfuehren("pdftoppm", {"-r", "300", "-gray", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, ordner.datei("seite1")});
    const QString code = ausfuehren("zbarimg", {"-q", "--raw", ordner.datei("seite1.png")});
    EXPECT_TRUE(code.split('\n').contains("EF80#17")) << code.toStdString();
}
