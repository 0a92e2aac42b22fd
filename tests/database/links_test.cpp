// The web links window: what a link opens, loading, and writing only after an edit.
#include "umgebung.h"

#include "database/TfrmValdrixDBInternetLinks.h"
#include "database/internetlinks.h"
#include "tests/support/desktopfaenger.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <qpa/qwindowsysteminterface.h>

using namespace DatenbankTest;

namespace {

class Links : public Umgebung {
protected:
    void SetUp() override
    {
        Umgebung::SetUp();
        bibliothek().einstellungenGlobalOrdner = ordner.pfad() + QStringLiteral("/common_data_and_settings/");
        pfad = bibliothek().einstellungenGlobalOrdner + QStringLiteral("Valdrix_Links.dat");
    }
    QByteArray inhalt() const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString pfad;
};

TEST_F(Links, WasEinLinkOeffnet)
{
    struct Fall {
        const char *text;
        const char *ziel; // empty: nothing opens
    } faelle[] = {
        {"https://tubes.example.org/x?a=1", "https://tubes.example.org/x?a=1"},
        {"http://radio.example.de", "http://radio.example.de"},
        {"www.x.de", "http://www.x.de"},
        {"WWW.Roehren.de/liste", "http://WWW.Roehren.de/liste"},
        {"/usr/bin/xterm", ""},
        {"file:///etc/passwd", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"ab", ""},
        {"", ""},
    };
    TfrmValdrixDBInternetLinks fenster;
    fenster.show();
    TestHilfen::DesktopFaenger faenger;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        faenger.urls.clear();
        EXPECT_EQ(LinkZiel(QString::fromUtf8(f.text)), QString::fromUtf8(f.ziel));
        fenster.edtLink[3]->setText(QString::fromUtf8(f.text));
        QTest::mouseDClick(fenster.edtLink[3], Qt::LeftButton);
        if (*f.ziel)
            EXPECT_EQ(faenger.urls, QList<QUrl>({QUrl(QString::fromUtf8(f.ziel))}));
        else
            EXPECT_TRUE(faenger.urls.isEmpty());
    }
    // The disclaimer opens the tenth link.
    faenger.urls.clear();
    fenster.edtLink[9]->setText(QStringLiteral("https://zehn.example.org"));
    QTest::mouseClick(fenster.Label1, Qt::LeftButton);
    EXPECT_EQ(faenger.urls, QList<QUrl>({QUrl(QStringLiteral("https://zehn.example.org"))}));
    fenster.hide();
}

TEST_F(Links, LadenKurzeUndFehlendeDateien)
{
    // An empty link in the middle, then the file ends after three values.
    ASSERT_TRUE(TagDateiSchreiben(pfad, [](QIODevice &d) {
        TextSpeichern(QStringLiteral("https://a.example"), d);
        TextSpeichern(QString(), d);
        TextSpeichern(QString::fromUtf8("www.röhren.example"), d);
    }));
    QStringList l = LinksLesen(pfad);
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[0], QStringLiteral("https://a.example"));
    EXPECT_EQ(l[1], QString());
    EXPECT_EQ(l[2], QString::fromUtf8("www.röhren.example"));
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(l[i], QString());
    EXPECT_EQ(LinksLesen(ordner.datei(QStringLiteral("fehlt.dat"))), QStringList(10, QString()));

    TfrmValdrixDBInternetLinks fenster;
    fenster.show();
    EXPECT_EQ(fenster.edtLink[2]->text(), QString::fromUtf8("www.röhren.example"));
    EXPECT_EQ(fenster.edtLink[9]->text(), QString());
    fenster.hide();
}

// A window closed without an edit leaves the file as it is: another workstation's later
// edits and a file this one cannot read survive.
TEST_F(Links, UnbearbeitetBleibtDieDateiUnveraendert)
{
    const QByteArray kaputt("S\x05\x00\x00\x00ab", 7);
    ordner.schreiben(QStringLiteral("common_data_and_settings/Valdrix_Links.dat"), kaputt);
    TfrmValdrixDBInternetLinks fenster;
    fenster.show();
    // Meanwhile another workstation writes its links.
    QStringList andere(10);
    andere[0] = QStringLiteral("https://andere.example");
    ASSERT_TRUE(LinksSchreiben(pfad, andere));
    const QByteArray vorher = inhalt();
    fenster.btnOK->click();
    EXPECT_EQ(inhalt(), vorher);
    fenster.show();
    EXPECT_EQ(fenster.edtLink[0]->text(), QStringLiteral("https://andere.example"));
    fenster.hide();
}

TEST_F(Links, BearbeitetUndSchliessfeldSpeichert)
{
    TfrmValdrixDBInternetLinks fenster;
    fenster.show();
    QTest::keyClicks(fenster.edtLink[4], QStringLiteral("www.fuenf.example"));
    // The window system's close box.
    QWindowSystemInterface::handleCloseEvent(fenster.windowHandle());
    ereignisse();
    EXPECT_FALSE(fenster.isVisible());
    const QStringList l = LinksLesen(pfad);
    EXPECT_EQ(l[4], QStringLiteral("www.fuenf.example"));
    fenster.show();
    EXPECT_EQ(fenster.edtLink[4]->text(), QStringLiteral("www.fuenf.example"));
    fenster.hide();
}

} // namespace

namespace {
// Types into a link of the window, as the operator does (the edit marks the window changed).
void tippen(TfrmValdrixDBInternetLinks &f, int i, const QString &text)
{
    f.edtLink[i]->selectAll();
    QTest::keyClicks(f.edtLink[i], text);
}
} // namespace

// Two stations have the links window open on the shared file. A adds a link in row 1 and
// saves, B one in row 2: the file holds both. Both change row 3 to different texts: B is
// asked, and its answer decides; nothing A saved goes without that question.
TEST_F(Links, ZweiStationenVerlierenKeinenLink)
{
    QStringList anfang(10);
    anfang[2] = QStringLiteral("https://alt.example");
    ASSERT_TRUE(LinksSchreiben(pfad, anfang));
    struct Station {
        const char *was;
        Prompt::Antwort antwort;
        const char *zeile3; // row 3 afterwards
    } stationen[] = {{"B behaelt den Eintrag von A", Prompt::Antwort::Nein, "https://a3.example"},
                  {"B speichert seinen", Prompt::Antwort::Ja, "https://b3.example"}};
    for (const Station &f : stationen) {
        SCOPED_TRACE(f.was);
        ASSERT_TRUE(LinksSchreiben(pfad, anfang));
        prompter.protokoll.clear();
        prompter.antworten = {f.antwort};
        TfrmValdrixDBInternetLinks a, b;
        a.show();
        b.show();
        tippen(a, 0, QStringLiteral("https://a.example"));
        tippen(a, 2, QStringLiteral("https://a3.example"));
        a.btnOK->click();
        tippen(b, 1, QStringLiteral("https://b.example"));
        tippen(b, 2, QStringLiteral("https://b3.example"));
        b.btnOK->click();
        const QStringList l = LinksLesen(pfad);
        EXPECT_EQ(l[0], QStringLiteral("https://a.example"));
        EXPECT_EQ(l[1], QStringLiteral("https://b.example"));
        EXPECT_EQ(l[2], QString::fromLatin1(f.zeile3));
        ASSERT_EQ(prompter.protokoll.size(), 1);
        EXPECT_TRUE(prompter.protokoll[0].text.contains(QStringLiteral("Link 3")));
        EXPECT_TRUE(prompter.protokoll[0].text.contains(QStringLiteral("https://a3.example")));
    }
}
