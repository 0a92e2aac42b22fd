// The list of measured tubes: rows from "Messdaten->Liste" after a test-mode run, the
// remark of a large anode-current change, remarks with ';' and line breaks through the
// local file, "Liste anzeigen" after the window was closed, and the refused root folder.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/speicherfehler.h"
#include "platform/gridansicht.h"
#include "platform/gridcsv.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/pruefverfahren/gemesseneroehren.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <sys/stat.h>

namespace {

class ListeTestmodus : public ProgrammMitRoehre {
protected:
    TfrmGemesseneRoehren *liste() const
    {
        return qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")));
    }
    void klicken(const char *name) { h->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }

    static QString datei() { return TfrmGemesseneRoehren::lokaleDatei(); }
    static QByteArray lesen()
    {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
    }
    static void schreiben(const QByteArray &b)
    {
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(b), b.size());
    }
    // The file's identity: a file replaced by a new one has another.
    static quint64 inode()
    {
        struct stat st {};
        return ::stat(QFile::encodeName(datei()).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    }
    // A list of three tubes as the program writes it.
    static QByteArray dreiZeilen()
    {
        QByteArray b = GridCsvZeile(GemesseneRoehrenKoepfe(), QLatin1Char(';')) + "\r\n";
        for (int i = 1; i <= 3; ++i) {
            QStringList z(32);
            z[0] = QString::number(i);
            z[1] = QStringLiteral("EL84");
            z[29] = i == 2 ? QStringLiteral("Bemerkung; \"zwei\"\r\nZeilen") : QString();
            b += GridCsvZeile(z, QLatin1Char(';')) + "\r\n";
        }
        return b;
    }
    // The bytes the program writes for the list as the window shows it.
    QByteArray gezeigt() const { return GridCsv::text(*liste()->grdGemesseneRoehren); }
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
    GridAnsicht *g = liste()->grdGemesseneRoehren;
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

// "Messdaten->Liste" adds one line to the file that holds the list: the file is the same
// file, its bytes before stay as they were, and the shut-down finds nothing to write.
TEST_F(ListeTestmodus, NeueZeileWirdAngehaengtUndDieDateiNichtNeuGeschrieben)
{
    schreiben(dreiZeilen());
    QString fehler;
    ASSERT_TRUE(liste()->lokaleDateiLaden(&fehler));
    EXPECT_TRUE(fehler.isEmpty());
    ASSERT_EQ(liste()->grdGemesseneRoehren->rowCount(), 4);
    EXPECT_EQ(liste()->grdGemesseneRoehren->cell(29, 2), QStringLiteral("Bemerkung; \"zwei\"\r\nZeilen"));
    const quint64 vorher = inode();
    ASSERT_NE(vorher, 0u);
    haupt().messungId = 4711;
    klicken("btnExportieren");
    klicken("btnExportieren");
    ASSERT_EQ(liste()->grdGemesseneRoehren->rowCount(), 6);
    EXPECT_EQ(liste()->grdGemesseneRoehren->cell(0, 5), QStringLiteral("4711"));
    const QByteArray jetzt = lesen();
    EXPECT_TRUE(jetzt.startsWith(dreiZeilen()));
    EXPECT_EQ(jetzt, gezeigt());
    EXPECT_EQ(inode(), vorher);
    EXPECT_TRUE(liste()->lokaleDateiSpeichern());
    EXPECT_EQ(inode(), vorher);
    EXPECT_EQ(lesen(), jetzt);
}

// A full disk while a row is added: the file keeps its rows whole (nothing of the cut-off
// line stays), the log names the file, and the next row that finds room writes the list.
TEST_F(ListeTestmodus, VollePlatteBeimAnhaengenLaesstDieDateiGanz)
{
    schreiben(dreiZeilen());
    ASSERT_TRUE(liste()->lokaleDateiLaden());
    {
        TestHilfen::DateigroessenGrenze grenze(dreiZeilen().size() + 20);
        klicken("btnExportieren");
    }
    EXPECT_EQ(lesen(), dreiZeilen());
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(SpeicherFehlerText(QStringLiteral("tuberesults.csv"))));
    EXPECT_EQ(liste()->grdGemesseneRoehren->rowCount(), 5);
    klicken("btnExportieren");
    EXPECT_EQ(liste()->grdGemesseneRoehren->rowCount(), 6);
    EXPECT_EQ(lesen(), gezeigt());
}

// A list file cut in half: the rows read are shown, the load names the file as damaged,
// and neither an added row nor the shut-down writes over it; once the operator clears the
// list, the file is written from it.
TEST_F(ListeTestmodus, HalbeDateiWirdGemeldetUndNichtUeberschrieben)
{
    const QByteArray halb = dreiZeilen().left(dreiZeilen().size() / 2 + 7);
    ASSERT_FALSE(halb.endsWith('\n'));
    schreiben(halb);
    QString fehler;
    EXPECT_FALSE(liste()->lokaleDateiLaden(&fehler));
    EXPECT_TRUE(fehler.contains(QDir::toNativeSeparators(datei()))) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QString::fromUtf8("beschädigt"))) << fehler.toStdString();
    EXPECT_GE(liste()->grdGemesseneRoehren->rowCount(), 2);
    EXPECT_EQ(liste()->grdGemesseneRoehren->cell(1, 1), QStringLiteral("EL84"));
    klicken("btnExportieren");
    EXPECT_EQ(lesen(), halb);
    EXPECT_TRUE(h->memMeldungen->toPlainText().contains(QString::fromUtf8("beschädigt")));
    EXPECT_TRUE(liste()->lokaleDateiSpeichern());
    EXPECT_EQ(lesen(), halb);

    liste()->btnTabelleLoeschenClick();
    EXPECT_TRUE(liste()->lokaleDateiSpeichern());
    EXPECT_EQ(lesen(), GridCsvZeile(GemesseneRoehrenKoepfe(), QLatin1Char(';')) + "\r\n" + QByteArray(31, ';') + "\r\n");
}
