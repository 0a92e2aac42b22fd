// The hardware-test hub among all windows of the program: every button shows its window
// modally, the hub stays open (out of sight) while voltages are sent, the language button
// ends the program without saving, and the way from the main window's "&Optionen/Test"
// to the range settings.
#include "common/texthilfen.h"
#include "tester/device/TfrmHardwareTest.h"
#include "tester/device/TfrmValdrixBereiche.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {

// Acts on the modal windows as they come up: each step waits until its window is the
// active modal window, then runs. Steps post their clicks, so that a window opened by a
// click runs its own loop outside the timer.
class ModalSkript {
public:
    using Schritt = std::pair<QString, std::function<void(QWidget *)>>;
    // The clock starts with the object, so a script has to stand before the click that opens its
    // first window, as that click returns only when the modal window has closed. The timer's slot
    // holds this, so the object must outlive the click.
    explicit ModalSkript(QList<Schritt> schritte) : m_schritte(std::move(schritte))
    {
        m_takt.setInterval(5);
        QObject::connect(&m_takt, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            // Steps run strictly in order: a modal window with another object name leaves the
            // script waiting at the same step, and ticks after the last step do nothing.
            if (!m || m_i >= m_schritte.size() || m->objectName() != m_schritte[m_i].first)
                return;
            const auto schritt = m_schritte[m_i++].second;
            schritt(m);
        });
        m_takt.start();
    }
    // True once the last step has been started; the click it posted may still be pending then.
    bool fertig() const { return m_i == m_schritte.size(); }

private:
    QList<Schritt> m_schritte;
    int m_i = 0;
    // Declared last and so destroyed first: no tick can reach the steps after they are gone.
    QTimer m_takt;
};

void spaeterKlicken(QWidget *fenster, const char *knopf)
{
    QPushButton *b = fenster->findChild<QPushButton *>(QString::fromLatin1(knopf));
    ASSERT_NE(b, nullptr) << knopf;
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
}

class Hub : public GeraetFixtur {
protected:
    TfrmHaupt *h = nullptr;
    TfrmHardwareTest *hub = nullptr;
    int beendet = 0;

    void SetUp() override
    {
        // The base has to go first: it resets the program state and sets the temporary program
        // folder, and the windows are then created over both.
        GeraetFixtur::SetUp();
        QDir::setCurrent(ordner.pfad());
        haupt().einmalFlag = 1; // the start-up is not under test
        FensterAlleErzeugen(nullptr);
        h = frmHaupt();
        // Ending the program is replaced by a counter, so the test process goes on and a test can
        // check how often the end was asked for.
        h->beenden = [this] { ++beendet; };
        hub = qobject_cast<TfrmHardwareTest *>(FensterVon(QStringLiteral("TfrmHardwareTest")));
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override
    {
        // Frees the windows h and hub point to while the state they were created over is still in
        // place; the base resets it afterwards.
        FensterAlleFreigeben();
        GeraetFixtur::TearDown();
    }
    QString log() const { return h->memMeldungen->toPlainText(); }
};

} // namespace

TEST_F(Hub, JederKnopfZeigtSeinFensterModal)
{
    EXPECT_EQ(hub->windowTitle(), bibliothek().produktname + QStringLiteral(" -  - Hardware-Test und Einstellungen"));
    hub->show();
    QStringList gezeigt;
    QTimer schliesser;
    schliesser.setInterval(5);
    // A click on a button blocks until its window closes, so this timer has to close it from
    // within. It notes the name and posts the reject, which then runs after the slot. The cast
    // relies on the modal windows here being QDialogs.
    QObject::connect(&schliesser, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m != hub) {
            gezeigt.append(m->objectName());
            QTimer::singleShot(0, m, [m] { static_cast<QDialog *>(m)->reject(); });
        }
    });
    schliesser.start();
    for (const TfrmHardwareTest::Knopf &k : TfrmHardwareTest::Knoepfe()) {
        const QString klasse = QString::fromLatin1(k.klasse);
        // A button without a class has no window to check, and the language button would end the
        // program; it has its own test below.
        if (klasse.isEmpty() || klasse == QLatin1String("TfrmUebersetzung"))
            continue;
        gezeigt.clear();
        h->memMeldungen->clear();
        QPushButton *b = hub->findChild<QPushButton *>(QString::fromLatin1(k.name));
        ASSERT_NE(b, nullptr) << k.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(k.beschriftung));
        QTest::mouseClick(b, Qt::LeftButton);
        // An empty window is not shown: the click leaves a line in the main window's log instead.
        // For the others the list must hold exactly one name, so a second window would fail too.
        if (FensterIstLeer(klasse))
            EXPECT_EQ(log(), QStringLiteral("'%1' ist in dieser Version noch nicht verfügbar").arg(klasse)) << k.name;
        else
            EXPECT_EQ(gezeigt, QStringList{klasse}) << k.name;
        EXPECT_TRUE(hub->isVisible()) << k.name;
    }
    schliesser.stop();
    EXPECT_EQ(beendet, 0);
    QTest::mouseClick(hub->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_FALSE(hub->isVisible());
}

TEST_F(Hub, BeimSpannungenSendenBleibtDerHubOffen)
{
    bool sichtbarDanach = false;
    bool hubVerborgen = false;
    // The hub stands in the script twice: it must be the active modal window again once the
    // voltages window has closed, otherwise the third step never runs and fertig() stays false.
    ModalSkript skript({
        {QStringLiteral("TfrmHardwareTest"), [](QWidget *w) { spaeterKlicken(w, "btnSpannungenSenden"); }},
        {QStringLiteral("TfrmSpannungenSenden"),
         [&](QWidget *w) {
             hubVerborgen = !hub->isVisible();
             spaeterKlicken(w, "btnOK");
         }},
        {QStringLiteral("TfrmHardwareTest"),
         [&](QWidget *w) {
             sichtbarDanach = w->isVisible();
             spaeterKlicken(w, "btnOK");
         }},
    });
    QTest::mouseClick(h->findChild<QPushButton *>(QStringLiteral("btnHardwareTest")), Qt::LeftButton);
    EXPECT_TRUE(skript.fertig());
    EXPECT_TRUE(hubVerborgen);
    EXPECT_TRUE(sichtbarDanach);
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(Hub, SpracheBeendetDasProgrammOhneZuSpeichern)
{
    const struct {
        const char *name;
        QByteArray inhalt;
    } dateien[] = {{"LetzteRoehre.dat", "S\x05\x00\x00\x00" "ECC83"},
                   {"ID.dat", QByteArray("i\x04\x00\x00\x00\x2a\x00\x00\x00", 9)},
                   {"Fensterpos.dat", QByteArray("i\x04\x00\x00\x00\x10\x00\x00\x00", 9)}};
    for (const auto &d : dateien)
        ordner.schreiben(QString::fromLatin1(d.name), d.inhalt);
    // Values that differ from the files above, such as 7 against the 42 (0x2a) in ID.dat, so that
    // a save at shut-down would show as changed bytes.
    roehre().nameZuLaden = QStringLiteral("EF80");
    haupt().messungId = 7;

    // No step closes the hub: it has to close by itself after the language window, or the click
    // below would not return.
    ModalSkript skript({
        {QStringLiteral("TfrmHardwareTest"), [](QWidget *w) { spaeterKlicken(w, "btnSprache"); }},
        {QStringLiteral("TfrmUebersetzung"), [](QWidget *w) { spaeterKlicken(w, "btnOK"); }},
    });
    QTest::mouseClick(h->findChild<QPushButton *>(QStringLiteral("btnHardwareTest")), Qt::LeftButton);
    EXPECT_TRUE(skript.fertig());
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(haupt().keinSpeichern, 1);
    EXPECT_TRUE(verbindung().empfangsSperreEnde);
    EXPECT_FALSE(hub->isVisible());
    // The shut-down that follows saves nothing.
    h->close();
    for (const auto &d : dateien)
        EXPECT_EQ(ordner.lesen(QString::fromLatin1(d.name)), d.inhalt) << d.name;
}

TEST_F(Hub, VomHauptfensterZuDenBereichseinstellungen)
{
    QString lo, aufloesung;
    ModalSkript skript({
        {QStringLiteral("TfrmHardwareTest"), [](QWidget *w) { spaeterKlicken(w, "btnBereichseinstellungen"); }},
        {QStringLiteral("TfrmValdrixBereiche"),
         [&](QWidget *w) {
             auto *b = static_cast<TfrmValdrixBereiche *>(w);
             QLineEdit *hi = b->edit(QStringLiteral("edtmaxSAnodenspannung1"));
             // Typed rather than set, so the field's handlers run as for a user; the selection
             // makes 300 replace the old text.
             hi->setFocus();
             hi->selectAll();
             QTest::keyClicks(hi, QStringLiteral("300"));
             // Only the field ending in 1 was typed into. The one ending in 0 keeps 50, and its
             // resolution is one of 255 steps, 50 / 255 or about 0.196.
             lo = b->edit(QStringLiteral("edtmaxSAnodenspannung0"))->text();
             aufloesung = b->findChild<QLabel *>(QStringLiteral("labAuflmaxSAnodenspannung0"))->text();
             spaeterKlicken(w, "btnOK");
         }},
        {QStringLiteral("TfrmHardwareTest"), [](QWidget *w) { spaeterKlicken(w, "btnOK"); }},
    });
    QTest::mouseClick(h->findChild<QPushButton *>(QStringLiteral("btnHardwareTest")), Qt::LeftButton);
    EXPECT_TRUE(skript.fertig());
    EXPECT_EQ(lo, QStringLiteral("50"));
    EXPECT_EQ(aufloesung, ZahlAllgemein(50.0 / 255.0));
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat")).size(), 958);
    EXPECT_DOUBLE_EQ(geraet().maxSAnodenspannung0, 50.0);
}
