/*
 * Checks the program's version texts and the info window that shows them. TMyVersion takes its
 * texts from a table of entries, VersionstexteUebernehmen copies them into the shared library
 * state, and the window's labels are compared with that state. The firmware number comes from a
 * callback that the window asks for when it is activated.
 */
#include "common/TfrmValdrixInfo.h"
#include "common/texthilfen.h"
#include "common/version.h"
#include "hilfen.h"
#include "tests/support/desktopfaenger.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

using UrlFaenger = TestHilfen::DesktopFaenger;

using Versionsinfo = ProgrammordnerTest;

TEST_F(Versionsinfo, EingebauteWerte)
{
    const TMyVersion v;
    EXPECT_EQ(v.ProductName, "Valdrix - professional tube-testing-system");
    EXPECT_EQ(Version::produktname(), v.ProductName);
    EXPECT_NE(v.FileVersion, "##");
    EXPECT_NE(v.LegalCopyright, "##");
    // The expected name is that of the running executable, here the test program itself.
    EXPECT_EQ(v.OriginalFilename, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(bibliothek().produktname, v.ProductName);
}

TEST_F(Versionsinfo, FehlenderEintragBleibtRauten)
{
    QHash<QString, QString> e = TMyVersion::eingebauteEintraege();
    e.remove("LegalCopyright");
    // An empty entry counts as missing, just like the removed one: both read as "##".
    e["CompanyName"] = "";
    const TMyVersion v(e);
    EXPECT_EQ(v.LegalCopyright, "##");
    EXPECT_EQ(v.CompanyName, "##");
    EXPECT_EQ(v.ProductName, "Valdrix - professional tube-testing-system");
    VersionstexteUebernehmen(v);
    EXPECT_EQ(bibliothek().copyright, "##");
}

TEST_F(Versionsinfo, InfoZeigtWerteUndFirmware)
{
    TfrmValdrixInfo info;
    EXPECT_EQ(info.windowTitle(), "Info");
    // The callback gives the version in tenths: 94 is shown as 9.4. It is set before show() so
    // that the labels are already visible afterwards.
    info.firmwareVersion = [] { return 94; };
    info.show();
    EXPECT_EQ(info.labProduktname->text(), Version::produktname());
    EXPECT_EQ(info.labVersion->text(), bibliothek().version);
    EXPECT_EQ(info.labCopyright->text(), bibliothek().copyright);
    EXPECT_EQ(info.labKommentare->text(), bibliothek().kommentar);
    EXPECT_EQ(info.labProgrammPfad->text(), ordner.pfad());
    EXPECT_TRUE(info.labFirmwareVersion->isVisible());
    // DoubleNachPuffer with its decimals, a point as separator even in a German locale.
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    // Called directly because changes to the callback or the decimals reach the labels only
    // through a new activation.
    info.FormActivate();
    EXPECT_TRUE(info.labFirmwareVersion->text().startsWith("9.4"));
    EXPECT_EQ(info.labFirmwareVersion->text(), DoubleNachText(9.4, bibliothek().nachkommastellen).replace(',', '.'));
    bibliothek().nachkommastellen = 1;
    info.FormActivate();
    EXPECT_EQ(info.labFirmwareVersion->text(), "9.4");

    // Zero means no firmware version is known, and both the caption and the value are hidden.
    info.firmwareVersion = [] { return 0; };
    info.FormActivate();
    EXPECT_FALSE(info.labFW->isVisible());
    EXPECT_FALSE(info.labFirmwareVersion->isVisible());
}

TEST_F(Versionsinfo, LinksOeffnenMailUndWebseite)
{
    // Has to exist before the clicks, since it collects the addresses they open.
    UrlFaenger faenger;
    TfrmValdrixInfo info;
    info.show();
    QTest::mouseClick(info.Label5, Qt::LeftButton);
    QTest::mouseClick(info.Label6, Qt::LeftButton);
    // Stops the test here if a click opened nothing, before the list is indexed.
    ASSERT_EQ(faenger.urls.size(), 2);
    EXPECT_EQ(faenger.urls[0].scheme(), "mailto");
    EXPECT_EQ(faenger.urls[0].path(), Version::mailadresse());
    EXPECT_EQ(faenger.urls[1].scheme(), "http");
    EXPECT_EQ(faenger.urls[1].toString(), Version::webadresse());
}

