// The tube record editor's pictures, attachments, links and data-book lookup.
#include "editor_umgebung.h"

#include "common/meldungstexte.h"
#include "platform/dateiliste.h"
#include "platform/programmtakt.h"
#include "tester/database/bildersuche.h"
#include "tester/database/roehreneditor.h"
#include "tester/database/webadressen.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace F = RoehrenFeld;

namespace {

class Anlagen : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        QFile::copy(quelle(QStringLiteral("data/programm/UV_PDF.dbf")), ordner.datei("UV_PDF.dbf"));
        ef80 = satzVon(QStringLiteral("EF80"));
    }
    // A picture of one colour, so the picture shown tells which file was taken.
    void bild(const QString &rel, QColor farbe, QSize groesse = QSize(40, 60))
    {
        QImage b(groesse, QImage::Format_RGB32);
        b.fill(farbe);
        QDir().mkpath(QFileInfo(ordner.datei(rel)).absolutePath());
        ASSERT_TRUE(b.save(ordner.datei(rel), "JPG"));
    }
    static bool farbeIst(const QImage &b, QColor farbe)
    {
        if (b.isNull())
            return false;
        const QColor c = b.pixelColor(b.width() / 2, b.height() / 2);
        return std::abs(c.red() - farbe.red()) < 24 && std::abs(c.green() - farbe.green()) < 24
               && std::abs(c.blue() - farbe.blue()) < 24;
    }
    QString statuszeile() const { return maske->StatusBar1->currentMessage(); }

    qint32 ef80 = -1;
    DesktopFaenger desktop;
};

} // namespace

TEST_F(Anlagen, RoehrenbildKandidatenUndSockelbilder)
{
    // The editor's candidates: '/' as '-', as '_', blanks as '_', the part before the blank.
    const QString o = QStringLiteral("/b");
    EXPECT_EQ(RoehrenbildKandidaten(o, {}, QStringLiteral("ECC83/6922"), true),
              (QStringList{"/b/ECC83-6922.jpg", "/b/ECC83_6922.jpg"}));
    EXPECT_EQ(RoehrenbildKandidaten(o, {}, QStringLiteral("EL34 Siemens/x"), true),
              (QStringList{"/b/EL34 Siemens-x.jpg", "/b/EL34 Siemens_x.jpg", "/b/EL34_Siemens-x.jpg", "/b/EL34.jpg"}));

    roehrenDb().roehrenbilderVorhanden = true;
    roehrenDb().fassungsbilderVorhanden = true;
    bild(QStringLiteral("tubepictures/ECC83-6922.jpg"), Qt::red);
    bild(QStringLiteral("tubepictures/ECC83_6922.jpg"), Qt::green);
    bild(QStringLiteral("tubepictures/nopicture.jpg"), Qt::blue);
    bild(QStringLiteral("Sockel_PinNr/B9A.bmp"), Qt::yellow);
    bild(QStringLiteral("Fassungen/B9A.jpg"), Qt::cyan);
    zeigen(ef80, [&] {
        // The record's socket: its drawing and holder picture.
        EXPECT_FALSE(maske->picRSockelBild->pixmap().isNull());
        EXPECT_TRUE(farbeIst(maske->imgFassungBild->pixmap().toImage(), Qt::cyan));
        waehlen(maske->edtValdrix_Sockel, QStringLiteral("Octal"));
        EXPECT_TRUE(maske->imgFassungBild->pixmap().isNull());
        // EF80 has no picture: the placeholder.
        EXPECT_TRUE(farbeIst(maske->roehrenbild(), Qt::blue));
        roehrenDb().datensatz.texte[0] = QStringLiteral("ECC83/6922");
        maske->RoehrenbildLadenExecute();
        EXPECT_TRUE(farbeIst(maske->roehrenbild(), Qt::red));
        QFile::remove(ordner.datei("tubepictures/ECC83-6922.jpg"));
        maske->RoehrenbildLadenExecute();
        EXPECT_TRUE(farbeIst(maske->roehrenbild(), Qt::green));
        EXPECT_EQ(maske->roehrenbildDatei(), ordner.datei("tubepictures/ECC83_6922.jpg"));
    });
}

TEST_F(Anlagen, AdressenWebsucheUndNurErlaubteZiele)
{
    ordner.schreiben("blatt.pdf", "%PDF-1.4\n");
    zeigen(ef80, [&] {
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("ECC83/6922"));
        // Address 2 empty: the tube-data site's page; the picture path goes to the clipboard.
        QTest::mouseClick(maske->Button1, Qt::LeftButton);
        ASSERT_EQ(desktop.urls.size(), 1);
        EXPECT_EQ(desktop.urls[0].toString(), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_ecc836922.html"));
        const QString bildpfad = ordner.datei("tubepictures/ECC83_6922.jpg");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), bildpfad);
        EXPECT_EQ(maske->edtBildpfad->text(), bildpfad);
        EXPECT_FALSE(maske->grpBildpfad->isHidden());
        EXPECT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return maske->grpBildpfad->isHidden(); }, 60000)); // after 4 s
        EXPECT_FALSE(maske->tmrZwischenablageanzeigen->isActive());
        // The web search with the name before its first blank.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EL34 Siemens"));
        QTest::mouseClick(maske->btnGoogle, Qt::LeftButton);
        EXPECT_EQ(desktop.urls.value(1).toString(QUrl::FullyEncoded), QUrl(WebsucheAdresse() + QStringLiteral("el34")).toString(QUrl::FullyEncoded));
        EXPECT_EQ(RoehrenSeitenAdresse(QStringLiteral("EL34 Siemens")), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_el34.html"));
        // A picture click copies the path too.
        maske->PageControl1->setCurrentWidget(maske->tabBild);
        QTest::mouseClick(maske->imgRoehrenbild, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), ordner.datei("tubepictures/EL34 Siemens.jpg"));

        // Address 1: web pages and documents open, programs and other schemes do not.
        struct Fall {
            QString adresse;
            bool oeffnet;
        };
        const Fall faelle[] = {{"https://example.org/ef80", true}, {ordner.datei("blatt.pdf"), true},
                               {"/bin/sh", false},                  {"file:///bin/sh", false},
                               {"javascript:alert(1)", false},      {"mailto:x@y.z", false}};
        for (const Fall &f : faelle) {
            desktop.urls.clear();
            maske->StatusBar1->clearMessage();
            edit(F::Interneta)->setText(f.adresse);
            QTest::mouseClick(maske->Button2, Qt::LeftButton);
            EXPECT_EQ(desktop.urls.size(), f.oeffnet ? 1 : 0) << f.adresse.toStdString();
            EXPECT_EQ(statuszeile().isEmpty(), f.oeffnet) << f.adresse.toStdString();
            if (!f.oeffnet)
                EXPECT_TRUE(statuszeile().contains(f.adresse));
        }
        // Two characters or less: nothing, not even a message.
        desktop.urls.clear();
        maske->StatusBar1->clearMessage();
        edit(F::Interneta)->setText(QStringLiteral("ab"));
        QTest::mouseClick(maske->Button2, Qt::LeftButton);
        EXPECT_TRUE(desktop.urls.isEmpty());
        EXPECT_TRUE(statuszeile().isEmpty());
        // A stored address 2 is taken as it stands, through the same check.
        edit(F::Internetb)->setText(QStringLiteral("/usr/bin/env"));
        QTest::mouseClick(maske->Button1, Qt::LeftButton);
        EXPECT_TRUE(desktop.urls.isEmpty());
        EXPECT_FALSE(statuszeile().isEmpty());
    });
}

TEST_F(Anlagen, DatenbuchSucheUndLinkbasis)
{
    EXPECT_EQ(DatenbuchSuchformen(QStringLiteral("ECC83/6922 T")), (QStringList{"ECC83/6922", "ECC83-6922", "ECC83/6922"}));
    EXPECT_EQ(DatenbuchZiel(QStringLiteral("X:\\UV\\"), QStringLiteral("ef80_daten")), QStringLiteral("X:\\UV\\ef80_daten.pdf"));
    EXPECT_EQ(DatenbuchZiel(QStringLiteral("https://uv.example/"), QStringLiteral("ef80_daten")),
              QStringLiteral("https://uv.example/e/ef80_daten.pdf"));
    ordner.schreiben("uv/e/el34_daten.pdf", "%PDF-1.4\n");
    zeigen(ef80, [&] {
        // Without "UVLink.dat" the built-in base.
        EXPECT_EQ(maske->edtValdrix_UniversalVademecum->text(), DatenbuchStandardBasis());
        // Found by the name before the blank; a web base leads to first character / name.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("12AX7 RCA"));
        QTest::mouseClick(maske->btnUniversalVademecum, Qt::LeftButton);
        ASSERT_EQ(desktop.urls.size(), 1);
        EXPECT_EQ(desktop.urls[0].toString(), DatenbuchStandardBasis() + QStringLiteral("e/ecc83_daten.pdf"));
        EXPECT_TRUE(statuszeile().isEmpty());
        // Not in the data book: a line in the status bar, nothing opened.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("XYZ99"));
        QTest::mouseClick(maske->btnUniversalVademecum, Qt::LeftButton);
        EXPECT_EQ(statuszeile(), Meldungstext(471));
        EXPECT_EQ(desktop.urls.size(), 1);
        // A base of our own, kept in "UVLink.dat" when the edit is left; a folder base
        // opens the document there.
        tippen(maske->edtValdrix_UniversalVademecum, ordner.datei("uv") + QLatin1Char('/'));
        maske->edtValdrix_Roehrenname->setFocus();
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EL34"));
        QTest::mouseClick(maske->btnUniversalVademecum, Qt::LeftButton);
        EXPECT_EQ(desktop.urls.value(1), QUrl::fromLocalFile(ordner.datei("uv/e/el34_daten.pdf")));
    });
    QString fehler;
    EXPECT_EQ(DatenbuchBasisLaden(&fehler), ordner.datei("uv") + QLatin1Char('/'));
    EXPECT_TRUE(fehler.isEmpty());
    zeigen(ef80, [&] { EXPECT_EQ(maske->edtValdrix_UniversalVademecum->text(), ordner.datei("uv") + QLatin1Char('/')); });
    // A damaged file: the built-in base and a line saying so.
    ordner.schreiben("UVLink.dat", QByteArray("S\xff\xff\xff\x7f", 5));
    zeigen(ef80, [&] {
        EXPECT_EQ(maske->edtValdrix_UniversalVademecum->text(), DatenbuchStandardBasis());
        EXPECT_TRUE(statuszeile().contains(QStringLiteral("UVLink.dat")));
    });
    // A damaged data-book table is reported in the status bar, nothing opened.
    ordner.schreiben("UV_PDF.dbf", ordner.lesen("UV_PDF.dbf").left(200));
    zeigen(ef80, [&] {
        desktop.urls.clear();
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EL34"));
        QTest::mouseClick(maske->btnUniversalVademecum, Qt::LeftButton);
        EXPECT_TRUE(desktop.urls.isEmpty());
        EXPECT_FALSE(statuszeile().isEmpty());
    });
}

TEST_F(Anlagen, DateianlagenHinzufuegenAblegenLoeschenOeffnen)
{
    ordner.schreiben("quelle/a.pdf", "%PDF-1.4\n");
    ordner.schreiben("quelle/b.txt", "b");
    ordner.schreiben("quelle/c.jpg", "c");
    ordner.schreiben("quelle/start.sh", "#!/bin/sh\n");
    QFile::setPermissions(ordner.datei("quelle/start.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString anlagen = ordner.datei("Dokumente/EF80");
    zeigen(ef80, [&] {
        DateiListe *liste = maske->FileListBoxEx1;
        // No folder yet: the list is off; the folder is shown with its separator.
        EXPECT_FALSE(liste->isEnabled());
        EXPECT_EQ(maske->edtPfadDateianlagen->text(), anlagen + QLatin1Char('/'));
        EXPECT_FALSE(QFileInfo::exists(anlagen));
        // The add button: the folder made, the chosen file copied.
        prompter.texte << ordner.datei("quelle/a.pdf");
        QTest::mouseClick(maske->btnHinzufuegen, Qt::LeftButton);
        EXPECT_TRUE(liste->isEnabled());
        ASSERT_EQ(liste->count(), 1);
        EXPECT_EQ(ordner.lesen("Dokumente/EF80/a.pdf"), QByteArray("%PDF-1.4\n"));
        // Dropped on the window: every file copied.
        EXPECT_TRUE(TestHilfen::ablegen(maske.get(), {QUrl::fromLocalFile(ordner.datei("quelle/b.txt")),
                                                      QUrl::fromLocalFile(ordner.datei("quelle/c.jpg")),
                                                      QUrl::fromLocalFile(ordner.datei("quelle/start.sh"))}));
        EXPECT_EQ(liste->count(), 4);
        // Del removes the selected file without a question.
        liste->setCurrentRow(1); // b.txt
        liste->setFocus();
        QTest::keyClick(liste, Qt::Key_Delete);
        EXPECT_FALSE(QFileInfo::exists(ordner.datei("Dokumente/EF80/b.txt")));
        EXPECT_EQ(liste->count(), 3);
        EXPECT_TRUE(prompter.meldungen().isEmpty());
        // A double click opens a document; a program among the attachments is not started.
        auto doppel = [&](const QString &name) {
            const auto treffer = liste->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(treffer.size(), 1);
            const QPoint p = liste->visualItemRect(treffer[0]).center();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
        };
        maske->PageControl1->setCurrentWidget(maske->tabInfo);
        doppel(QStringLiteral("a.pdf"));
        EXPECT_EQ(desktop.urls.value(0), QUrl::fromLocalFile(ordner.datei("Dokumente/EF80/a.pdf")));
        doppel(QStringLiteral("start.sh"));
        EXPECT_EQ(desktop.urls.size(), 1);
        EXPECT_TRUE(statuszeile().contains(QStringLiteral("start.sh")));
        // The path edit: a click copies the path, a double click shows the folder.
        QTest::mouseClick(maske->edtPfadDateianlagen, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), anlagen + QLatin1Char('/'));
        EXPECT_EQ(statuszeile(), Meldungstext(739));
        QTest::mouseDClick(maske->edtPfadDateianlagen, Qt::LeftButton);
        EXPECT_EQ(desktop.urls.value(1), QUrl::fromLocalFile(anlagen));

        // Files other programs add appear when the program is active again, only while
        // the tube-data list is open.
        ordner.schreiben("Dokumente/EF80/d.txt", "d");
        roehrenDb().offeneListe = QStringLiteral("0");
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(liste->count(), 3);
        roehrenDb().offeneListe = QStringLiteral("1");
        liste->setCurrentRow(2);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(liste->count(), 4);
        EXPECT_EQ(liste->currentRow(), 2);
        EXPECT_EQ(QDir::currentPath(), ordner.pfad());
    });
}
