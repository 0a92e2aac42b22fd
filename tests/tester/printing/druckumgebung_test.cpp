// The print code over the environment the main window registers, here one in memory and
// no main window at all: the label source, the form objects that read the window's
// fields, labels, memos and grids, and the graphic print's curve names from the tube data.
#include "common/drucklayout.h"
#include "common/fensterregister.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/printing/TfrmGrafikDruck.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tester/printing/etikettendruck.h"
#include "tester/printing/formulardrucken.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <gtest/gtest.h>

namespace {

// The main window's fields and labels, in memory.
class FensterUmgebung : public Umgebung {
public:
    QString name, id;
    QMap<QString, QString> labels;
    int gridToGlobalAufrufe = 0;
    QMetaObject::Connection uebernahmen = QObject::connect(&messmodell(), &Messmodell::roehreUebernommen,
                                                          [this] { ++gridToGlobalAufrufe; });
    ~FensterUmgebung() override { QObject::disconnect(uebernahmen); }

    QString gesuchterName() override { return name; }
    QString messungsId() override { return id; }
    QString anzeigeText(const QString &n) override { return labels.value(n); }
};

class DruckUmgebung : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
    FensterUmgebung u;
    Drucker drucker;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        StandardTexteSetzen();
        druckenZuruecksetzen();
        druckZustandZuruecksetzen();
        bibliothek().programmordner = ordner.pfad();
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::white);
        ASSERT_TRUE(logo.save(ordner.datei(QStringLiteral("logo.bmp")), "BMP"));
        drucker.setzeZiel(Drucker::Ziel::Aufzeichnung);
        druckerKomponenteSetzen(&drucker);
        HauptUmgebungAnmelden([this]() -> PruefUmgebung * { return &u; });
    }
    void TearDown() override
    {
        HauptUmgebungAnmelden({});
        if (drucker.printing())
            drucker.endDoc();
        druckerKomponenteSetzen(nullptr);
        druckZustandZuruecksetzen();
        druckenZuruecksetzen();
        TesterZustandZuruecksetzen();
    }
    // The texts of one printed form, joined.
    QString drucken(const Druckformular &f)
    {
        drucker.aufzeichnungLeeren();
        EXPECT_TRUE(drucker.beginDoc());
        FormularDruckenExecute(f);
        EXPECT_TRUE(drucker.endDoc());
        QStringList t;
        for (const auto &e : drucker.aufzeichnung())
            if (e.art == DruckCanvas::Eintrag::Text || e.art == DruckCanvas::Eintrag::TextGeschnitten)
                t << e.text;
        return t.join(QLatin1Char('|'));
    }
    static void zeile(Druckformular &f, int r, const QStringList &zellen)
    {
        for (int c = 0; c < zellen.size(); ++c)
            f.objekte.setCell(c, r, zellen[c]);
    }
};

} // namespace

// The label source takes the system types, the searched name, the ID, the results grid and
// the print remarks from the environment; the stabiliser column of the test grid decides
// whether the tube is a stabiliser. Without an environment all of them are empty.
TEST_F(DruckUmgebung, EtikettQuelleUndStabi)
{
    u.daten.setCell(1, 1, QStringLiteral("Triode(double)"));
    u.daten.setCell(2, 1, QStringLiteral("Triode"));
    u.daten.setCell(3, 1, QStringLiteral("-"));
    u.name = QStringLiteral("ECC83 gesucht");
    u.id = QStringLiteral("42");
    messmodell().memoSetzen(QStringLiteral("memDruckbemerkungen"), {QStringLiteral("erste"), QStringLiteral("zweite")});
    u.art(3, QStringLiteral("Stabi"), {QStringLiteral("Stabi")});
    u.art(4, QStringLiteral("Pentode"), {QStringLiteral("Emission")});

    const DruckdialogEtikettQuelle q = DruckdialogEtikettQuelleHolen();
    EXPECT_EQ(q.systemart[0], QStringLiteral("Triode(double)"));
    EXPECT_EQ(q.systemart[1], QStringLiteral("Triode"));
    EXPECT_EQ(q.systemart[2], QStringLiteral("-"));
    EXPECT_EQ(q.gesucht, QStringLiteral("ECC83 gesucht"));
    EXPECT_EQ(q.id, QStringLiteral("42"));
    EXPECT_EQ(q.emission, &u.ergebnis);
    EXPECT_EQ(q.druckbemerkungen, QStringLiteral("erste\nzweite"));
    roehre().systemartZeile = 3;
    EXPECT_TRUE(TesterRoehreIstStabi());
    roehre().systemartZeile = 4;
    EXPECT_FALSE(TesterRoehreIstStabi());

    HauptUmgebungAnmelden({});
    const DruckdialogEtikettQuelle leer = DruckdialogEtikettQuelleHolen();
    EXPECT_TRUE(leer.systemart[0].isEmpty());
    EXPECT_TRUE(leer.gesucht.isEmpty());
    EXPECT_TRUE(leer.id.isEmpty());
    EXPECT_EQ(leer.emission, nullptr);
    EXPECT_TRUE(leer.druckbemerkungen.isEmpty());
    roehre().systemartZeile = 3;
    EXPECT_FALSE(TesterRoehreIstStabi());
}

// The form objects that read the main window: the ID, the heater data and socket labels,
// a memo, the remarks label, the results and the tube-data grid.
TEST_F(DruckUmgebung, FormularobjekteAusDerUmgebung)
{
    u.id = QStringLiteral("4711");
    u.labels = {{QStringLiteral("labHeizungVo"), QStringLiteral("6,3 V")},
                {QStringLiteral("labHeizungA"), QStringLiteral("0,3")},
                {QStringLiteral("labHeizart"), QStringLiteral("indirekt")},
                {QStringLiteral("labSockel"), QStringLiteral("Noval B9A")},
                {QStringLiteral("labBemerkungen"), QStringLiteral("Bemerkung zur Röhre")}};
    messmodell().memoSetzen(QStringLiteral("memKurzschlusstest"), {QStringLiteral("kein Schluss zwischen G1 und K")});
    u.ergebnis.setCell(1, 3, QStringLiteral("97 %"));
    u.daten.setCell(0, 2, QStringLiteral("Zeile zwei"));
    u.daten.setCell(1, 2, QStringLiteral("K99"));
    Druckformular f;
    zeile(f, 1, {"#ID", "10", "20", "40", "10", "0", "16777215", "Arial"});
    zeile(f, 2, {"heaterdata", "10", "30", "150", "10", "0", "16777215", "Arial"});
    zeile(f, 3, {"shorttest", "10", "50", "150", "10", "0", "16777215", "Arial"});
    zeile(f, 4, {"remarks", "10", "70", "150", "10", "0", "16777215", "Arial"});
    zeile(f, 5, {"socket", "10", "90", "150", "10"});
    zeile(f, 6, {"results", "10", "120", "150", "10"});
    zeile(f, 7, {"tubedata", "10", "200", "150", "10"});
    const QString t = drucken(f);
    for (const QString &erwartet :
         {QStringLiteral("#4711"), QStringLiteral("6,3 V"), QStringLiteral("indirekt"), QStringLiteral("Noval B9A"),
          QStringLiteral("kein Schluss zwischen G1 und K"), QStringLiteral("Bemerkung zur Röhre"), QStringLiteral("97 %"),
          QStringLiteral("|K99|")})
        EXPECT_TRUE(t.contains(erwartet)) << erwartet.toStdString() << "\n" << t.toStdString();

    // Without the environment the same form prints none of the window's values.
    HauptUmgebungAnmelden({});
    const QString ohne = drucken(f);
    for (const QString &fehlt : {QStringLiteral("4711"), QStringLiteral("indirekt"), QStringLiteral("97 %")})
        EXPECT_FALSE(ohne.contains(fehlt)) << fehlt.toStdString();
}

// The graphic print names its curves from the tube data of the environment, and applies
// the system's data once per curve.
TEST_F(DruckUmgebung, GrafikdruckBenenntKurvenAusDenRoehrendaten)
{
    auto *fenster = new TfrmGrafikDruck;
    FensterEintragen(QStringLiteral("TfrmGrafikDruck"), fenster);
    struct Bereinigen {
        ~Bereinigen() { FensterAlleFreigeben(); }
    } bereinigen;
    roehre().aktuellesSystem = 2;
    u.daten.setCell(2, 1, QStringLiteral("Pentode"));
    u.daten.setCell(2, 51, QStringLiteral("UA/IA"));
    const int zeilen[3] = {53, 57, 61};
    for (int k = 0; k < 3; ++k)
        u.daten.setCell(1, zeilen[k], QStringLiteral("Ug1 = -%1 V").arg(k + 1));
    kurvensatz().art = Kurven::kA;
    KennlinieUebertragenExecute();
    EXPECT_EQ(fenster->chart()->title(), QStringLiteral("UA/IA - System 2"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(fenster->serieA(k)->name(), QStringLiteral("Ug1 = -%1 V").arg(k)) << k;
    EXPECT_EQ(u.gridToGlobalAufrufe, 3);
    EXPECT_EQ(roehre().systemart, QStringLiteral("Pentode"));

    // No environment: the window is left as it is.
    HauptUmgebungAnmelden({});
    fenster->chart()->setTitle(QStringLiteral("vorher"));
    KennlinieUebertragenExecute();
    EXPECT_EQ(fenster->chart()->title(), QStringLiteral("vorher"));
}
