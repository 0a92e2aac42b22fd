// The launchers of the special-test windows through the main window's buttons: the
// refusal lines of the test grid, the voltage check, the order of the stabiliser
// launcher's all-off against the simulated tester, and the steps after a window.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/core/verbindung_intern.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void klicken(TfrmHaupt *h, const char *name)
{
    auto *b = h->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Counts how often a watched button changed its enabled state.
class SperrZaehler : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::EnabledChange)
            ++n;
        return false;
    }
};

const char *const kStarter[] = {"btnRegenerieren",  "btnManuell",          "btnLeistungsstest",  "btnLeistungsstest2",
                                "btnNixie",         "btnStabi",            "btnZenerdiode",      "btnManVorwiderstand",
                                "btnTestZeitverlauf", "btnZaehlroehre"};

// In test mode: the switch-offs of the voltage check need no tester.
class Starter : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        testmodus();
    }
};
class StarterAmSimulator : public ProgrammAmSimulator {};

} // namespace

TEST_F(Starter, NixieUndLeistungspruefer)
{
    laden(QStringLiteral("ZM1020"));
    SperrZaehler zaehler;
    h->findChild<QPushButton *>(QStringLiteral("btnFadentest"))->installEventFilter(&zaehler);
    for (auto [knopf, text] : {std::pair{"btnLeistungsstest", 258}, std::pair{"btnLeistungsstest2", 300}}) {
        h->memMeldungen->clear();
        klicken(h, knopf);
        EXPECT_EQ(log(), Meldungstext(text)) << knopf;
        EXPECT_EQ(logFarbe(Meldungstext(text)), QColor(Qt::red)) << knopf;
    }
    EXPECT_EQ(zaehler.n, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    // The Nixie tester lets it through: its window opens.
    h->memMeldungen->clear();
    bool gezeigt = false;
    imModalenDialog<QDialog>([&gezeigt](QDialog *d) {
        gezeigt = d->objectName() == QLatin1String("TfrmValdrixNixie");
        d->close();
    });
    klicken(h, "btnNixie");
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(log().contains(QStringLiteral("Test nicht erlaubt")));
}

TEST_F(Starter, AblehnungenDesTestrasters)
{
    laden(QStringLiteral("EF80"));
    struct Fall {
        const char *knopf;
        QString zeile;
    } faelle[] = {
        {"btnNixie", QStringLiteral("System: 1 - Pentode - keine Nixieröhre - Test nicht erlaubt")},
        {"btnZenerdiode", QStringLiteral("System: 1 - Pentode - keine ZDiode - Test nicht erlaubt: ")},
        {"btnZaehlroehre", QStringLiteral("System: 1 - Pentode - kein Dekatron - Test nicht erlaubt")},
    };
    for (const Fall &f : faelle) {
        h->memMeldungen->clear();
        klicken(h, f.knopf);
        EXPECT_EQ(log(), f.zeile) << f.knopf;
        EXPECT_EQ(logFarbe(f.zeile), QColor(Qt::red)) << f.knopf;
        EXPECT_EQ(haupt().tastenGesperrt, 0) << f.knopf;
        EXPECT_TRUE(h->findChild<QPushButton *>(QStringLiteral("btnFadentest"))->isEnabled()) << f.knopf;
    }
    // EF80 may have the time course: its window opens.
    h->memMeldungen->clear();
    bool gezeigt = false;
    imModalenDialog<TfrmZeitverlauf>([&gezeigt](TfrmZeitverlauf *z) {
        gezeigt = true;
        z->btnZurueckClick();
    });
    klicken(h, "btnTestZeitverlauf");
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(log().startsWith(QStringLiteral("Kennlinie Zeitverlauf"))) << qPrintable(log());
    // The time course's refusal reads "Kennlinie im Zeitverlauf nicht erlaubt, System: 1 - ...".
    laden(QStringLiteral("ZM1020"));
    h->memMeldungen->clear();
    klicken(h, "btnTestZeitverlauf");
    EXPECT_EQ(log(), QStringLiteral("Kennlinie im Zeitverlauf nicht erlaubt, System: 1 - Nixie"));
}

TEST_F(Starter, SpannungVorhanden)
{
    laden(QStringLiteral("EF80"));
    for (const char *knopf : kStarter) {
        verbindungIntern().uh = 12.0; // a heater voltage left on
        h->memMeldungen->clear();
        klicken(h, knopf);
        EXPECT_TRUE(log().contains(Meldungstext(583))) << knopf;
        EXPECT_FALSE(log().contains(QStringLiteral("noch nicht verfügbar"))) << knopf;
        EXPECT_FALSE(log().contains(QStringLiteral("Test nicht erlaubt"))) << knopf;
        EXPECT_EQ(haupt().tastenGesperrt, 0) << knopf;
    }
    // A batch run opens manual mode all the same.
    roehre().stapelLauf = 1;
    verbindungIntern().uh = 12.0;
    h->memMeldungen->clear();
    bool gezeigt = false;
    imModalenDialog<TfrmManuell>([&](TfrmManuell *m) {
        gezeigt = true;
        m->btnOKClick();
    });
    klicken(h, "btnManuell");
    EXPECT_FALSE(log().contains(Meldungstext(583)));
    EXPECT_TRUE(gezeigt);
}

TEST_F(Starter, ManuellKopiertLogUndLaedtNeu)
{
    for (const char *knopf : {"btnManuell", "btnManVorwiderstand"}) {
        laden(QStringLiteral("EF80"));
        h->memMeldungen->clear();
        QGuiApplication::clipboard()->clear();
        h->grdRoehrenDaten->setCell(1, 23, QStringLiteral("123"));
        if (QByteArray(knopf) == "btnManuell")
            imModalenDialog<TfrmManuell>([](TfrmManuell *m) { m->btnOKClick(); });
        else
            imModalenDialog<TfrmManuellVorwiderstand>([](TfrmManuellVorwiderstand *m) { m->btnOKClick(); });
        klicken(h, knopf);
        // The tube data are read again from the table (which clears the log).
        EXPECT_NE(h->grdRoehrenDaten->cell(1, 23), QStringLiteral("123")) << knopf;
        EXPECT_EQ(haupt().tastenGesperrt, 0) << knopf;
    }
    // Manual mode: its caption in the normal style without "&", and the log of the
    // session on the clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    laden(QStringLiteral("EF80"));
    h->memMeldungen->clear();
    imModalenDialog<TfrmManuell>([this](TfrmManuell *m) {
        h->Meldung(QStringLiteral("im Fenster"));
        m->btnOKClick();
    });
    klicken(h, "btnManuell");
    const QStringList zeilen = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(zeilen.value(0), QStringLiteral("manuell"));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("im Fenster")));
}

TEST_F(Starter, StabiAusDemStapelNichtModal)
{
    laden(QStringLiteral("0A2"));
    pruefung().stapelStabi = 1;
    klicken(h, "btnStabi");
    EXPECT_EQ(pruefung().stabiErlaubt, 1);
    EXPECT_EQ(pruefung().stapelStabi, 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Stabi/Glimmlampe")));
    laden(QStringLiteral("EF80"));
    klicken(h, "btnStabi");
    EXPECT_EQ(pruefung().stabiErlaubt, 0);
}

TEST_F(StarterAmSimulator, StabiSchaltetVorDerAblehnungAus)
{
    einsetzen(QStringLiteral("EF80"));
    sim.protokollLeeren();
    h->memMeldungen->clear();
    verbindungIntern().abbruchcode = -1;
    klicken(h, "btnStabi");
    EXPECT_EQ(sim.protokoll(), (std::vector<TesterSimulation::Befehl>{{63, 0}}));
    EXPECT_TRUE(log().endsWith(QStringLiteral("\nSystem: 1 - Pentode - keine Stabiröhre/Glimmlampe - Test nicht erlaubt")))
        << qPrintable(log());
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_EQ(pruefung().stabiErlaubt, 0);
}
