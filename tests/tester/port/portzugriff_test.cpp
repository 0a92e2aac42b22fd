// A serial port that is there but that the user may not open: the rights check, and the
// line naming the port, its group and the remedy in the search's log, the start-up's log
// and the port dialog.
#include "platform/gridwidget.h"
#include "platform/stringgrid.h"
#include "portumgebung.h"
#include "tester/main/TfrmRS232Ports.h"
#include "tester/core/hauptzustand.h"

#include <QLabel>
#include <QTest>

#include <grp.h>

namespace {

// The rights as the kernel judges them: owner, group member, others; root passes.
TEST(Portzugriff, BewertetBesitzerGruppeUndAndere)
{
    const struct group *g = ::getgrnam("dialout");
    const uint dialout = g ? g->gr_gid : 20;
    const QString name = g ? QStringLiteral("dialout") : QString::number(dialout);
    const struct {
        uint modus, besitzer, gruppe, benutzer;
        QList<uint> gruppen;
        bool verweigert;
    } faelle[] = {
        {0660, 0, dialout, 1000, {1000}, true},          // not in the group
        {0660, 0, dialout, 1000, {1000, dialout}, false}, // in the group
        {0600, 1000, dialout, 1000, {1000}, false},       // the owner
        {0640, 0, dialout, 1000, {dialout}, true},        // the group may only read
        {0666, 0, dialout, 1000, {1000}, false},          // everybody
        {0600, 0, dialout, 0, {0}, false},                // root
        {0606, 0, dialout, 1000, {dialout}, true},        // the group's bits count for members
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << std::oct << f.modus << std::dec << " user " << f.benutzer);
        const Portzugriff::Befund b = Portzugriff::bewerten(f.modus, f.besitzer, f.gruppe, f.benutzer, f.gruppen);
        EXPECT_EQ(b.verweigert, f.verweigert);
        EXPECT_EQ(b.gruppe, f.verweigert ? name : QString());
    }
    // A device that is not there is missing, not refused.
    EXPECT_FALSE(Portzugriff::pruefen(QStringLiteral("/nicht/vorhanden/tty")).verweigert);
    EXPECT_FALSE(Portzugriff::benutzername().isEmpty());
}

class PortZugriff : public PortUmgebung {
protected:
    // A device file that is there (the port list shows only those).
    QString geraet;
    QString zeile;

    void SetUp() override
    {
        PortUmgebung::SetUp();
        geraet = ordner.datei(QStringLiteral("ttyUSB-verweigert"));
        ordner.schreiben(QStringLiteral("ttyUSB-verweigert"), QByteArray());
        // The machine's rights are those of the test's user (root passes everywhere): the
        // check answers for this one device as for a user outside its group.
        verbindungsHooks().zugriffPruefen = [this](const QString &pfad) {
            Portzugriff::Befund b;
            b.verweigert = pfad == geraet;
            b.gruppe = b.verweigert ? QStringLiteral("dialout") : QString();
            return b;
        };
        zeile = QStringLiteral("COM3 (") + geraet
                + QStringLiteral("): Schnittstelle vorhanden, aber kein Zugriffsrecht; sie gehört der Gruppe 'dialout' - "
                                 "Abhilfe: als root 'adduser ")
                + Portzugriff::benutzername() + QStringLiteral(" dialout' ausführen, dann neu anmelden");
    }
};

TEST_F(PortZugriff, SucheNenntPortGruppeUndAbhilfe)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    portsMap({{3, geraet}, {4, QStringLiteral("/nicht/vorhanden/tty")}});
    MemoryGrid g(PortGrid::kSpalten, 1, 0, 1);
    PortGridFuellen(g, {QStringLiteral("COM3"), QStringLiteral("COM4")}, {});
    RichtigenComPortSuchen(g);
    EXPECT_EQ(schnittstelle().portNummer, 0);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("suche Valdrix an RS232-Port Nr.: 3; 19200 Baud"), zeile,
                                  QStringLiteral("suche Valdrix an RS232-Port Nr.: 4; 19200 Baud"),
                                  QStringLiteral("öffnen der Schnittstelle nicht möglich, COM4")}));
}

TEST_F(PortZugriff, FestgelegterPortNenntGruppeUndAbhilfeImLog)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    hauptZuruecksetzen();
    haupt().einmalFlag = 1;
    auto h = std::make_unique<TfrmHaupt>();
    portsMap({{3, geraet}});
    marker(QStringLiteral("takeCOM3.dat"));
    h->PortSchrittExecute();
    EXPECT_TRUE(verbindung().testmodus);
    const QStringList z = logZeilen(*h);
    EXPECT_TRUE(z.contains(zeile)) << z.join(QLatin1Char('|')).toStdString();
    h.reset();
    hauptZuruecksetzen();
}

TEST_F(PortZugriff, PortDialogZeigtDieVerweigerung)
{
    portsMap({{3, geraet}});
    TfrmRS232Ports dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_NE(dlg.labZugriff, nullptr);
    EXPECT_TRUE(dlg.labZugriff->isVisible());
    EXPECT_EQ(dlg.labZugriff->text(), zeile);
    dlg.close();

    // Without a refused port the line is not there.
    portsMap({{3, QStringLiteral("/nicht/vorhanden/tty")}});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.labZugriff->isVisible());
    dlg.close();
}

} // namespace
