#include "dbase_fixtur.h"

#include "common/dbase_abfrage.h"
#include "common/tagdatei.h"
#include "platform/stringgrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>

namespace {

class AbfrageTest : public DbaseTest {
protected:
    void SetUp() override
    {
        DbaseTest::SetUp();
        ASSERT_EQ(dbase_open(kleineTabelle()), 1);
        anhaengen({QStringLiteral("ECC83"), QStringLiteral("4,5"), QStringLiteral("31.01.2024"), QStringLiteral("ja")});   // 0
        anhaengen({QStringLiteral("e80cc"), QStringLiteral("5"), QStringLiteral("01.02.2023"), QStringLiteral("nein")});   // 1
        anhaengen({QStringLiteral("EL84"), QStringLiteral("12"), QStringLiteral("15.06.2024"), QStringLiteral("ja")});     // 2
        anhaengen({QStringLiteral("GELOESCHT"), QStringLiteral("1"), QStringLiteral("01.01.2000"), QStringLiteral("ja")}); // 3
        anhaengen({QStringLiteral("EF80"), QStringLiteral("-2"), QStringLiteral("01.01.2000"), QStringLiteral("nein")});   // 4
        dbase_delete(3);
        dbase().ergebnisGrid = &grid;
    }

    void kriterium(int k, const QString &feld, const QString &op, const QString &wert)
    {
        dbase().abfrageTexte[3 * k - 2] = feld;
        dbase().abfrageTexte[3 * k - 1] = op;
        dbase().abfrageTexte[3 * k] = wert;
    }

    // The record numbers of the hits in grid order.
    QList<int> laufen()
    {
        EXPECT_EQ(dbase_kriterienpruefen(), 1);
        EXPECT_EQ(dbase_abfrage(grid), 0);
        QList<int> r;
        for (int i = 0; i < dbase().trefferanzahl; ++i)
            r << dbase_trefferdatensatz(i);
        EXPECT_EQ(grid.rowCount(), dbase().trefferanzahl + 1);
        return r;
    }

    MemoryGrid grid{3, 1, 0, 0};
    TestHilfen::SchnelleUhr uhr;
};

} // namespace

TEST_F(AbfrageTest, KriterienPaareUndPlatzhalter)
{
    struct Fall {
        const char *name;
        QList<std::tuple<int, QString, QString, QString>> kriterien;
        int grossKlein;
        QList<int> treffer;
    };
    const QString name = QStringLiteral("name"), wert = QStringLiteral("WERT"), ok = QStringLiteral("OK"), datum = QStringLiteral("DATUM");
    const Fall faelle[] = {
        {"leer: alle lebenden Saetze", {}, 1, {0, 1, 2, 4}},
        {"nur Kriterium 7: keiner", {{7, name, "=", "E*"}}, 1, {}},
        {"E* ohne Gross/Klein", {{1, name, "=", "E*"}}, 0, {0, 1, 2, 4}},
        {"E* mit Gross/Klein", {{1, name, "=", "E*"}}, 1, {0, 2, 4}},
        {"E?8*", {{1, name, "=", "E?8*"}}, 1, {2, 4}},
        {"Zahl < 5", {{1, wert, "<", "5"}}, 1, {0, 4}},
        {"Zahl = 4,5", {{1, wert, "=", "4,5"}}, 1, {0}},
        {"Zahl > 4,5 ungleich 12", {{1, wert, ">", "4,5"}, {2, wert, "!", "12"}}, 1, {1}},
        {"logisch ja", {{1, ok, "=", "ja"}}, 1, {0, 2}},
        {"Datum > 2023", {{1, datum, ">", "31.12.2023"}}, 1, {0, 2}},
        {"A oder B", {{1, name, "=", "EL84"}, {3, name, "=", "EF80"}}, 1, {2, 4}},
        {"(A oder B) und D", {{1, name, "=", "E*"}, {3, wert, ">", "100"}, {7, ok, "=", "nein"}}, 1, {4}},
        {"unbekannter Operator", {{1, name, "~", "E*"}}, 1, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        for (QString &t : dbase().abfrageTexte)
            t.clear();
        for (const auto &[k, feld, op, w] : f.kriterien)
            kriterium(k, feld, op, w);
        dbase().grossKlein = f.grossKlein;
        QList<int> treffer = laufen();
        std::sort(treffer.begin(), treffer.end());
        EXPECT_EQ(treffer, f.treffer);
    }
    EXPECT_EQ(dbase().fortschritt, 100);
    EXPECT_EQ(dbase().abfrageErgebnis, -1); // the last case had no hits
}

// An empty value matches every non-empty text as a pattern, and an empty field orders equal
// to it: "=" "" lists every live record (the stock list's empty search), "!" "" none.
TEST_F(AbfrageTest, LeererTextwertFindetJedenSatz)
{
    anhaengen({QString(), QStringLiteral("1"), QStringLiteral("01.01.2000"), QStringLiteral("nein")}); // 5
    struct Fall {
        const char *op;
        QList<int> treffer;
    } faelle[] = {{"=", {0, 1, 2, 4, 5}}, {"!", {}}, {"<", {}}, {">", {}}};
    for (int grossKlein : {0, 1}) {
        for (const Fall &f : faelle) {
            SCOPED_TRACE(std::string(f.op) + " gross/klein " + std::to_string(grossKlein));
            for (QString &t : dbase().abfrageTexte)
                t.clear();
            kriterium(1, QStringLiteral("NAME"), QString::fromLatin1(f.op), QString());
            dbase().grossKlein = grossKlein;
            QList<int> treffer = laufen();
            std::sort(treffer.begin(), treffer.end());
            EXPECT_EQ(treffer, f.treffer);
        }
    }
}

TEST_F(AbfrageTest, SortierungNachZweiFeldern)
{
    anhaengen({QStringLiteral("EL84"), QStringLiteral("3"), QStringLiteral("01.01.2000"), QStringLiteral("ja")}); // 5
    dbase().abfrageTexte[25] = QStringLiteral("NAME");
    dbase().abfrageTexte[26] = QStringLiteral("WERT");
    EXPECT_EQ(laufen(), QList<int>({1, 0, 4, 5, 2})); // alphabetic ignores case: "e80cc" before "ECC83"
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("e80cc"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("3"));
    // Numbers sort as numbers, dates as dates.
    dbase().abfrageTexte[25] = QStringLiteral("WERT");
    dbase().abfrageTexte[26].clear();
    EXPECT_EQ(laufen(), QList<int>({4, 5, 0, 1, 2}));
    dbase().abfrageTexte[25] = QStringLiteral("DATUM");
    EXPECT_EQ(laufen().first(), 4);
    EXPECT_EQ(laufen().last(), 2);
    // Without sort field 1 column 1 shows criterion 1's field, else field 0.
    dbase().abfrageTexte[25].clear();
    kriterium(1, QStringLiteral("WERT"), QStringLiteral("<"), QStringLiteral("0"));
    laufen();
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("-2"));
    kriterium(1, QString(), QString(), QString());
    laufen();
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("ECC83"));
    EXPECT_TRUE(grid.cell(2, 0).isEmpty());
}

// The run lets window messages through after every record. A second query started from
// one of them is refused and changes nothing; a window that closes the table or opens
// another one meanwhile stops the run with no hits.
TEST_F(AbfrageTest, AbfrageWaehrendDerNachrichtenVerarbeitung)
{
    dbase().abfrageTexte[25] = QStringLiteral("NAME");
    dbase().abfrageTexte[26] = QStringLiteral("WERT");
    ASSERT_EQ(dbase_kriterienpruefen(), 1);
    {   // re-entry
        MemoryGrid zweites{3, 1, 0, 0};
        zweites.setCell(0, 0, QStringLiteral("unberuehrt"));
        int innen = 0;
        QTimer::singleShot(0, [&] { innen = dbase_abfrage(zweites); });
        EXPECT_EQ(dbase_abfrage(grid), 0);
        EXPECT_EQ(innen, -1);
        EXPECT_EQ(zweites.cell(0, 0), QStringLiteral("unberuehrt"));
        EXPECT_EQ(dbase().trefferanzahl, 4);
        EXPECT_EQ(dbase_trefferdatensatz(0), 1);
    }
    struct Fall {
        const char *name;
        std::function<void()> aktion;
    } faelle[] = {
        {"geschlossen", [] { dbase_close(); }},
        {"andere Tabelle", [this] { dbase_open(kleineTabelle(QStringLiteral("andere.dbf"))); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        dbase_close();
        ASSERT_EQ(dbase_open(ordner.datei("roehren.dbf")), 1);
        QTimer::singleShot(0, f.aktion);
        EXPECT_EQ(dbase_abfrage(grid), -1);
        EXPECT_EQ(dbase().trefferanzahl, 0);
        EXPECT_EQ(dbase().abfrageErgebnis, -1);
        EXPECT_EQ(grid.rowCount(), 1);
        // the next run works again
        dbase_close();
        ASSERT_EQ(dbase_open(ordner.datei("roehren.dbf")), 1);
        EXPECT_EQ(dbase_abfrage(grid), 0);
        EXPECT_EQ(dbase().trefferanzahl, 4);
    }
}

// On a longer table the run lets messages through at its start and then at most every
// 50 ms of real time, not after every record: a timer that fires at every pass of the
// event loop runs no more often during the scan than 50 ms fit into the run. The hits are
// those of every record.
TEST_F(AbfrageTest, NachrichtenHoechstensAlle50ms)
{
    for (int i = 0; i < 3000; ++i)
        anhaengen({QStringLiteral("EX%1").arg(i), QString::number(i % 50)});
    kriterium(1, QStringLiteral("NAME"), QStringLiteral("="), QStringLiteral("EX*"));
    kriterium(2, QStringLiteral("WERT"), QStringLiteral("<"), QStringLiteral("10"));
    ASSERT_EQ(dbase_kriterienpruefen(), 1);
    int durchlaeufe = 0;
    QTimer jederDurchlauf;
    jederDurchlauf.setInterval(0);
    QObject::connect(&jederDurchlauf, &QTimer::timeout, [&] {
        if (dbase().fortschritt < 100) // the scan, not the pause after it
            ++durchlaeufe;
    });
    jederDurchlauf.start();
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(dbase_abfrage(grid), 0);
    const qint64 dauer = uhr.elapsed();
    jederDurchlauf.stop();
    EXPECT_GE(durchlaeufe, 1);
    EXPECT_LE(durchlaeufe, dauer / 50 + 1) << dauer << " ms";
    EXPECT_EQ(dbase().trefferanzahl, 600);
    EXPECT_EQ(dbase_trefferdatensatz(0), 5); // the first appended record
}

TEST_F(AbfrageTest, PruefungMeldetFehlerhaftesKriterium)
{
    struct Fall {
        int slot;
        QString feld, wert;
        QString meldung;
    };
    const Fall faelle[] = {
        {1, QStringLiteral("gibtsnicht"), QString(), QStringLiteral("GIBTSNICHT - Feld existiert nicht - bitte berichtigen - Kriterium: 1")},
        {26, QStringLiteral("gibtsnicht"), QString(), QStringLiteral("GIBTSNICHT - Feld existiert nicht - bitte berichtigen - Kriterium: 10")},
        {4, QStringLiteral("WERT"), QStringLiteral("abc"), QString::fromUtf8("abc = nicht numerisch und paßt nicht zum Feldtyp - Kriterium: 2")},
        {4, QStringLiteral("WERT"), QString(), QString::fromUtf8(" = nicht numerisch und paßt nicht zum Feldtyp - Kriterium: 2")},
        {1, QStringLiteral("OK"), QStringLiteral("Ja"), QString::fromUtf8("Ja - logisches Feld, nur 'ja' oder 'nein' möglich - Kriterium: 1")},
        {1, QStringLiteral("DATUM"), QStringLiteral("1.1.2020"), QStringLiteral("1.1.2020 - Datumseingabe erforderlich! - Kriterium: 1")},
        {1, QStringLiteral("DATUM"), QStringLiteral("01.01.1700"), QStringLiteral("01.01.1700 - Datumseingabe erforderlich! - Kriterium: 1")},
    };
    for (const Fall &f : faelle) {
        for (QString &t : dbase().abfrageTexte)
            t.clear();
        dbase().abfrageTexte[f.slot] = f.feld;
        if (f.slot % 3 == 1 && f.slot < 25)
            dbase().abfrageTexte[f.slot + 2] = f.wert;
        prompter.protokoll.clear();
        EXPECT_EQ(dbase_kriterienpruefen(), -1);
        EXPECT_EQ(prompter.meldungen(), QStringList(f.meldung));
    }
    for (const QString &datum : {QStringLiteral("31.02.2020"), QStringLiteral("00.00.0000")}) {
        kriterium(1, QStringLiteral("datum"), QStringLiteral("="), datum);
        EXPECT_EQ(dbase_kriterienpruefen(), 1) << datum.toStdString();
    }
}

// Field names are upper-cased character by character: "ß" stays, so a criterion naming
// "maß" finds the field "MAß" and a wrong name is shown with its "ß".
TEST_F(AbfrageTest, GrossschreibungBehaeltScharfesS)
{
    dbase_close();
    const QString pfad = ordner.datei("mass.dbf");
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, {{QString::fromUtf8("MAß"), 'C', 10, 0}, {QStringLiteral("NAME"), 'C', 10, 0}}, 0));
    ASSERT_EQ(dbase_open(pfad), 1);
    anhaengen({QStringLiteral("12"), QStringLiteral("A")});
    for (QString &t : dbase().abfrageTexte)
        t.clear();
    kriterium(1, QString::fromUtf8("maß"), QStringLiteral("="), QStringLiteral("12"));
    EXPECT_EQ(laufen(), QList<int>{0});
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    kriterium(1, QString::fromUtf8("straße"), QStringLiteral("="), QStringLiteral("12"));
    EXPECT_EQ(dbase_kriterienpruefen(), -1);
    EXPECT_EQ(prompter.meldungen(),
              QStringList(QString::fromUtf8("STRAßE - Feld existiert nicht - bitte berichtigen - Kriterium: 1")));
}

TEST_F(AbfrageTest, VergleichKuerztLangeWerte)
{
    dbase_read(0);
    QString wert = QStringLiteral("ECC8xxxxxxxxxxxxxxxxxxxxx");
    EXPECT_NE(dbase_vergleich(0, wert), 0);
    EXPECT_EQ(wert, QStringLiteral("ECC8xxxxxxxxxxxxxx*"));
    wert = QStringLiteral("ECC83");
    EXPECT_EQ(dbase_vergleich(0, wert), 0);
    wert = QStringLiteral("ZZZ");
    EXPECT_EQ(dbase_vergleich(0, wert), -1);
    wert = QStringLiteral("nein");
    EXPECT_EQ(dbase_vergleich(3, wert), 1); // logical: the value's letter against the field's
}

TEST_F(AbfrageTest, AbfragedateiLayoutUndAndereTabelle)
{
    kriterium(1, QStringLiteral("NAME"), QStringLiteral("="), QString::fromUtf8("Röhre-mit-sehr-langem-Namen"));
    dbase().abfrageTexte[25] = QStringLiteral("WERT");
    dbase().beschreibungen[0] = QStringLiteral("Beschreibung");
    dbase().tabNummer = 7;
    const QString pfad = ordner.datei("LetzteAbfrage.dba");
    ASSERT_EQ(dbase_abfragespeichern(pfad), 0);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_EQ(b.size(), 880 + int(sizeof("roehren.dbf\r\n")) - 1 + 9);
    EXPECT_EQ(b.mid(20, 20), QByteArray("NAME").append(QByteArray(16, '\0')));
    EXPECT_EQ(b.mid(60, 20), QByteArray("R\xF6hre-mit-sehr-lang").append('\0'));
    EXPECT_EQ(b.mid(25 * 20, 5), QByteArray("WERT\0", 5));
    EXPECT_EQ(b.mid(560, 13), QByteArray("Beschreibung\0", 13));
    EXPECT_EQ(b.mid(880, 13), QByteArray("roehren.dbf\r\n"));
    EXPECT_EQ(b.right(9), QByteArray("i\x04\x00\x00\x00\x07\x00\x00\x00", 9));

    for (QString &t : dbase().abfrageTexte)
        t.clear();
    EXPECT_EQ(dbase_abfrageladen(pfad), 0);
    EXPECT_EQ(dbase().abfrageTexte[3], QString::fromUtf8("Röhre-mit-sehr-lang"));
    EXPECT_EQ(dbase().tabNummer, 7);
    // Another table open: loaded all the same, result -1.
    dbase_close();
    ASSERT_EQ(dbase_open(kleineTabelle(QStringLiteral("andere.dbf"))), 1);
    dbase().abfrageTexte[1].clear();
    EXPECT_EQ(dbase_abfrageladen(pfad), -1);
    EXPECT_EQ(dbase().abfrageTexte[1], QStringLiteral("NAME"));
    EXPECT_EQ(dbase_abfrageladen(ordner.datei("fehlt.dba")), -2);
    // A tab number above 20 becomes 0; texts without terminator are cut.
    QByteArray kaputt = b;
    kaputt.replace(20, 20, QByteArray(20, 'X'));
    kaputt.replace(kaputt.size() - 4, 4, QByteArray("\x19\x00\x00\x00", 4));
    TestHilfen::TempOrdner o;
    o.schreiben("k.dba", kaputt);
    dbase_abfrageladen(o.datei("k.dba"));
    EXPECT_EQ(dbase().abfrageTexte[1], QString(19, QLatin1Char('X')));
    EXPECT_EQ(dbase().tabNummer, 0);
}

TEST_F(AbfrageTest, FensterEinstiegeGebenErgebnisZurueck)
{
    dbase().trefferanzahl = 5;
    dbase().abfrageFenster = [] { return dbase().trefferanzahl == 0 ? 1 : 99; };
    dbase().kurzabfrageFenster = [] { return 1; };
    EXPECT_EQ(DatenbankAbfrageZeigen(), 1);
    EXPECT_EQ(KurzabfrageZeigen(), 1);
    EXPECT_EQ(dbase_trefferdatensatz(0), 0); // no hits
}

// The comparison of a record's field with a query value, every field type, with and
// without case, as queries and link lookups see it; the query over the same values keeps
// its hits. Rows: record, field, value, case flag, result.
TEST_F(AbfrageTest, VergleichJederFeldartMitUndOhneGrossKlein)
{
    anhaengen({QString::fromUtf8("Äpfel"), QStringLiteral("0"), QStringLiteral(""), QStringLiteral("nein")}); // 5
    anhaengen({QString::fromUtf8("straße 1"), QStringLiteral("12,5"), QStringLiteral("15.06.2024"), QStringLiteral("ja")}); // 6
    const struct {
        int satz;
        int feld;
        const char *wert;
        int grossKlein;
        int ergebnis;
    } faelle[] = {
        {0, 0, "E*", 0, 0},          {0, 0, "e*", 0, 0},          {0, 0, "e*", 1, -1},
        {1, 0, "E*", 0, 0},          {1, 0, "E*", 1, 1},          {1, 0, "?80cc", 1, 0},
        {2, 0, "?L8?", 0, 0},        {2, 0, "*8", 0, 1},          {2, 0, "*84", 0, 0},
        {2, 0, "EF80", 0, 1},        {4, 0, "EL84", 0, -1},       {4, 0, "", 0, 0},
        {0, 0, "ECC83x", 0, -1},     {0, 0, "ecc83", 0, 0},       {0, 0, "ecc83", 1, -1},
        {5, 0, "ä*", 0, 0},          {5, 0, "ä*", 1, -1},         {5, 0, "ÄPFEL", 0, 0},
        {5, 0, "Apfel", 0, 1},       {6, 0, "STRASSE*", 0, 1},    {6, 0, "STRAßE ?", 0, 0},
        {6, 0, "straße*", 1, 0},     {6, 0, "*ß*", 1, 0},         {3, 0, "E*", 0, -1},
        {3, 0, "", 0, 0},            {0, 1, "4,5", 0, 0},         {0, 1, "5", 0, -1},
        {0, 1, "-3", 0, 1},          {6, 1, "12,49", 0, 1},       {4, 1, "-2,0", 0, 0},
        {0, 2, "31.01.2024", 0, 0},  {0, 2, "01.01.2025", 0, -1}, {0, 2, "00.00.0000", 0, 1},
        {5, 2, "01.01.1900", 0, -1}, {2, 2, "14.06.2024", 0, 1},  {0, 3, "ja", 0, 0},
        {0, 3, "nein", 0, 1},        {1, 3, "ja", 0, -1},         {1, 3, "nein", 0, 0},
    };
    for (const auto &f : faelle) {
        dbase_read(quint32(f.satz));
        dbase().grossKlein = f.grossKlein;
        QString wert = QString::fromUtf8(f.wert);
        EXPECT_EQ(dbase_vergleich(f.feld, wert), f.ergebnis) << f.satz << " " << f.feld << " " << f.wert << " " << f.grossKlein;
        if (f.satz == 3)
            continue; // deleted: never a hit
        // The query with this one criterion finds the record exactly when "=" holds.
        for (QString &t : dbase().abfrageTexte)
            t.clear();
        const char *namen[] = {"NAME", "WERT", "DATUM", "OK"};
        kriterium(1, QString::fromLatin1(namen[f.feld]), QStringLiteral("="), QString::fromUtf8(f.wert));
        EXPECT_EQ(laufen().contains(f.satz), f.ergebnis == 0) << f.satz << " " << f.feld << " " << f.wert << " " << f.grossKlein;
    }
    dbase().grossKlein = 0;
}

// The order and the texts of the hit list sorted by two fields, with ties on the first
// field (texts alike but for case, equal texts), empty texts last, numbers, dates and
// logicals; the same in a grid of texts and in the query window's list of record numbers.
// Rows: sort fields, record order, texts of the first three hits (columns 1 and 2).
TEST_F(AbfrageTest, ZweiSortierfelderReihenfolgeUndTexte)
{
    anhaengen({QStringLiteral("ecc83"), QStringLiteral("4,5"), QStringLiteral("01.01.2020"), QStringLiteral("ja")});     // 5
    anhaengen({QString(), QStringLiteral("3"), QStringLiteral("15.06.2024"), QStringLiteral("nein")});                   // 6
    anhaengen({QString::fromUtf8("Äpfel"), QStringLiteral("7,5"), QString(), QStringLiteral("ja")});                     // 7
    anhaengen({QString::fromUtf8("straße"), QString(), QStringLiteral("02.02.2002"), QStringLiteral("nein")});           // 8
    anhaengen({QStringLiteral("EF80"), QStringLiteral("-5"), QStringLiteral("01.01.2000"), QStringLiteral("ja")});       // 9
    struct Fall {
        const char *sortierung1, *sortierung2;
        QList<int> saetze;
        QStringList texte; // hit 0, 1, 2: column 1 | column 2
    };
    const Fall faelle[] = {
        {"NAME", "WERT", {1, 0, 5, 9, 4, 2, 8, 7, 6}, {"e80cc|5", "ECC83|4,5", "ecc83|4,5"}},
        {"WERT", "DATUM", {9, 4, 6, 5, 0, 1, 7, 2, 8}, {"-5|01.01.2000", "-2|01.01.2000", "3|15.06.2024"}},
        {"DATUM", "", {7, 4, 9, 8, 5, 1, 0, 2, 6}, {"  .  .|", "01.01.2000|", "01.01.2000|"}},
        {"OK", "NAME", {0, 5, 9, 2, 7, 1, 4, 8, 6}, {"ja|ECC83", "ja|ecc83", "ja|EF80"}},
        {"", "NAME", {1, 0, 5, 4, 9, 2, 8, 7, 6}, {"e80cc|e80cc", "ECC83|ECC83", "ecc83|ecc83"}},
    };
    TrefferListe liste;
    for (const Fall &f : faelle) {
        for (StringGrid *g : {static_cast<StringGrid *>(&grid), static_cast<StringGrid *>(&liste)}) {
            SCOPED_TRACE(std::string(f.sortierung1) + "/" + f.sortierung2 + (g == &grid ? " texts" : " record numbers"));
            dbase().ergebnisGrid = g;
            for (QString &t : dbase().abfrageTexte)
                t.clear();
            dbase().abfrageTexte[25] = QString::fromLatin1(f.sortierung1);
            dbase().abfrageTexte[26] = QString::fromLatin1(f.sortierung2);
            ASSERT_EQ(dbase_kriterienpruefen(), 1);
            ASSERT_EQ(dbase_abfrage(*g), 0);
            QList<int> saetze;
            for (int i = 0; i < dbase().trefferanzahl; ++i)
                saetze << dbase_trefferdatensatz(i);
            EXPECT_EQ(saetze, f.saetze);
            EXPECT_EQ(g->rowCount(), dbase().trefferanzahl + 1);
            QStringList texte;
            for (int i = 0; i < 3; ++i)
                texte << g->cell(1, i) + QLatin1Char('|') + g->cell(2, i);
            EXPECT_EQ(texte, f.texte);
            EXPECT_EQ(g->cell(0, 0), QString::number(f.saetze.first()));
            EXPECT_TRUE(g->cell(0, dbase().trefferanzahl).isEmpty());
        }
    }
}

// The window's hit list reads a hit's texts from its record when asked: the engine's
// current record and the shared text buffer stay as they were; with the table closed or
// another one open the texts are empty and the record numbers stay.
TEST_F(AbfrageTest, TrefferlisteLiestTexteOhneDenSatzZuWechseln)
{
    TrefferListe liste;
    dbase().ergebnisGrid = &liste;
    dbase().abfrageTexte[25] = QStringLiteral("NAME");
    dbase().abfrageTexte[26] = QStringLiteral("WERT");
    ASSERT_EQ(dbase_kriterienpruefen(), 1);
    ASSERT_EQ(dbase_abfrage(liste), 0);
    ASSERT_EQ(dbase_trefferdatensatz(0), 1);
    ASSERT_EQ(dbase_read(2), 1);
    bibliothek().textPuffer = QStringLiteral("Puffer");
    EXPECT_EQ(liste.cell(1, 0), QStringLiteral("e80cc"));
    EXPECT_EQ(liste.cell(2, 3), QStringLiteral("12"));
    EXPECT_EQ(bibliothek().textPuffer, QStringLiteral("Puffer"));
    EXPECT_EQ(dbase().inst1.gelesenerSatz, 2u);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("EL84"));

    const QString pfad = dbase().inst1.pfadAufPlatte;
    dbase_close();
    EXPECT_TRUE(liste.cell(1, 0).isEmpty());
    EXPECT_EQ(liste.cell(0, 0), QStringLiteral("1"));
    ASSERT_EQ(dbase_open(kleineTabelle(QStringLiteral("andere.dbf"))), 1);
    anhaengen({QStringLiteral("ANDERE")});
    EXPECT_TRUE(liste.cell(1, 0).isEmpty());
    dbase_close();
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(liste.cell(1, 0), QStringLiteral("e80cc"));
    // Fewer rows keep the first hits.
    liste.setRowCount(2);
    EXPECT_EQ(liste.cell(0, 0), QStringLiteral("1"));
    EXPECT_TRUE(liste.cell(0, 1).isEmpty());
    EXPECT_EQ(liste.rowCount(), 2);
}
