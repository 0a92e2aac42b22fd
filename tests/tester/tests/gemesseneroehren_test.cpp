// The list of measured tubes: rows from "Messdaten->Liste" after a test-mode run, the
// remark of a large anode-current change, remarks with ';' and line breaks through the
// local file, "Liste anzeigen" after the window was closed, and the refused root folder.
#include "tests/tester/tests/programm.h"

#include "platform/gridcsv.h"
#include "tester/tests/TfrmGemesseneRoehren.h"
#include "tester/tests/gemesseneroehren.h"
#include "tester/tests/pruefzustand.h"

namespace {

class ListeTestmodus : public ProgrammMitRoehre {
protected:
    TfrmGemesseneRoehren *liste() const
    {
        return qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")));
    }
    void klicken(const char *name) { h->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
};

} // namespace

TEST_F(ListeTestmodus, ZweiZeilenNachEinerMessungUndDieLokaleDatei)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    statischeMessungKlicken();
    haupt().messungId = 100;
    ASSERT_NE(liste(), nullptr);
    EXPECT_EQ(GemesseneRoehrenKoepfe().size(), 32);
    EXPECT_EQ(liste()->grdGemesseneRoehren->cell(1, 0), QStringLiteral("tube "));
    pruefung().ergebnisse.soundtestBemerkungen = QStringLiteral("a;\"b\"\nzweite; ");
    klicken("btnExportieren");
    pruefung().ergebnisse.anodenstromAenderung = QStringLiteral("15,1");
    klicken("btnExportieren");
    GridWidget *g = liste()->grdGemesseneRoehren;
    EXPECT_TRUE(liste()->isVisible());
    ASSERT_EQ(g->rowCount(), 3);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(g->cell(0, r), QStringLiteral("100"));
        EXPECT_EQ(g->cell(1, r), QStringLiteral("EF80"));
        EXPECT_EQ(g->cell(2, r), QStringLiteral("100"));
        EXPECT_EQ(g->cell(3, r), QStringLiteral("12,5"));
        EXPECT_EQ(g->cell(4, r), zelle(1, 3));
        EXPECT_TRUE(g->cell(12, r).isEmpty()); // system 2 of the EF80 has no currents
    }
    EXPECT_EQ(g->cell(29, 1), QStringLiteral("a;\"b\"\nzweite; "));
    EXPECT_EQ(g->cell(29, 2), QStringLiteral("Ig? (IaDelta=15,1%)"));
    EXPECT_TRUE(pruefung().ergebnisse.soundtestBemerkungen.isEmpty());

    // The local file holds both rows after each addition, and loads back unchanged.
    MemoryGrid datei(1, 1, 0, 1);
    ASSERT_TRUE(GridCsv::laden(TfrmGemesseneRoehren::lokaleDatei(), datei));
    ASSERT_EQ(datei.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 32; ++c)
            EXPECT_EQ(datei.cell(c, r), g->cell(c, r)) << r << "," << c;

    // Closed and shown again: the rows of the session are still there.
    liste()->close();
    klicken("btnListeAnzeigen");
    EXPECT_TRUE(liste()->isVisible());
    EXPECT_EQ(liste()->grdGemesseneRoehren->rowCount(), 3);
    EXPECT_EQ(liste()->grdGemesseneRoehren->cell(29, 2), QStringLiteral("Ig? (IaDelta=15,1%)"));

    // The next start reads them with the designed headers.
    g->setCell(1, 0, QStringLiteral("anders"));
    g->setRowCount(2);
    ASSERT_TRUE(liste()->lokaleDateiLaden());
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cell(1, 0), QStringLiteral("tube "));
    EXPECT_EQ(g->cell(29, 1), QStringLiteral("a;\"b\"\nzweite; "));
}

TEST_F(ListeTestmodus, BemerkungNurUeberFuenfzehnProzent)
{
    MemoryGrid em(4, 21, 1, 2);
    const std::pair<const char *, const char *> faelle[] = {{"15", ""}, {"15,1", "Ig? (IaDelta=15,1%)"}, {"", ""}};
    for (const auto &[aenderung, bemerkung] : faelle) {
        StatischeErgebnisse e;
        e.anodenstromAenderung = QString::fromUtf8(aenderung);
        const QStringList z = GemesseneRoehreZeile(em, e, 1, QStringLiteral("X"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        EXPECT_EQ(z[29], QString::fromUtf8(bemerkung)) << aenderung;
        EXPECT_EQ(z[30], QStringLiteral("06.05.2024"));
        EXPECT_EQ(z[31], QStringLiteral("07:08:09"));
        EXPECT_TRUE(z[3].isEmpty());
    }
    // The quick test's Ug1 search in system 2's emission row leaves its Ik empty.
    em.setCell(2, 3, QStringLiteral("5"));
    em.setCell(2, 4, QStringLiteral("Ia/Ug1="));
    StatischeErgebnisse e;
    EXPECT_TRUE(GemesseneRoehreZeile(em, e, 1, QString(), QDateTime::currentDateTime())[12].isEmpty());
}

TEST_F(ListeTestmodus, SpeichernUnterWurzelVerweigertTabelleLoeschen)
{
    TfrmGemesseneRoehren *l = liste();
    prompter.texte.append(QStringLiteral("/liste.csv"));
    l->btnSpeichernCsvClick();
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(845)});
    prompter.protokoll.clear();
    const QString ziel = ordner.datei(QStringLiteral("liste.csv"));
    prompter.texte.append(ziel);
    l->btnSpeichernCsvClick();
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(843) + QLatin1Char(' ') + ziel});
    EXPECT_TRUE(OrdnerIstWurzel(QStringLiteral("C:\\list.csv")));
    EXPECT_FALSE(OrdnerIstWurzel(QStringLiteral("C:\\data\\list.csv")));

    GemesseneRoehreAnhaengen(*l->grdGemesseneRoehren, QStringList(32, QStringLiteral("x")));
    GemesseneRoehreAnhaengen(*l->grdGemesseneRoehren, QStringList(32, QStringLiteral("y")));
    l->chkSystem2->click();
    EXPECT_EQ(l->grdGemesseneRoehren->columnWidth(11), 0);
    EXPECT_EQ(l->grdGemesseneRoehren->cell(11, 1), QStringLiteral("x"));
    l->btnTabelleLoeschenClick();
    EXPECT_EQ(l->grdGemesseneRoehren->rowCount(), 2);
    EXPECT_TRUE(l->grdGemesseneRoehren->cell(0, 1).isEmpty());
    EXPECT_EQ(l->grdGemesseneRoehren->cell(0, 0), QStringLiteral("#ID"));
}
