// The engine against other implementations: tables written by python3-dbf are read, and
// tables the engine writes are read by dbfread and by GDAL's ogrinfo.
#include "dbase_fixtur.h"

#include "common/texthilfen.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Copies a fixture into the test's temporary folder and returns the path of the copy, so the
// engine works on a file of its own and the source tree stays as it is.
QString fixtur(const QString &name, const TestHilfen::TempOrdner &o)
{
    const QString quelle = TestHilfen::quellordner() + QStringLiteral("/tests/common/dbase/fixtures/") + name;
    QFile::copy(quelle, o.datei(name));
    // QFile::copy takes over the permissions of its source, so a read-only source tree would give
    // a copy that cannot be opened for writing.
    QFile(o.datei(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return o.datei(name);
}

// One string per record that reads with 1, its fields joined by '|'. Other records are skipped, so
// a position in the list is not a record number.
QStringList zeilen(DbaseInstanz &t)
{
    QStringList r;
    for (quint32 n = 0; n < t.anzahl; ++n) {
        if (t.read(n) != 1)
            continue;
        QStringList w;
        for (int f = 0; f < t.anzahlFelder; ++f)
            w << t.feldtext(f);
        r << w.join(QLatin1Char('|'));
    }
    return r;
}

// Runs a program to its end and returns its standard output. *ok is true only for a normal exit
// with code 0 within the time limit; a program that cannot be started gives false too. Callers
// must check it, because the output is returned either way.
QString ausfuehren(const QString &programm, const QStringList &args, bool *ok)
{
    QProcess p;
    p.start(programm, args);
    *ok = p.waitForFinished(TestHilfen::kHaengtMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // ADD_FAILURE and not ASSERT: the ASSERT macros return without a value, which a function
    // returning QString does not allow.
    if (!*ok)
        ADD_FAILURE() << programm.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// dbfread's view of a table: one JSON array of records, values as the engine shows them.
const char *const kDbfread = R"(
import sys, json, datetime, dbfread
t = dbfread.DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')
def form(v):
    if v is None: return None
    if isinstance(v, bool): return 'ja' if v else 'nein'
    if isinstance(v, datetime.date): return v.strftime('%d.%m.%Y')
    if isinstance(v, (int, float)): return float(v)
    return v
print(json.dumps([[form(v) for v in r.values()] for r in t]))
)";

} // namespace

TEST_F(DbaseTest, FremdeTabellenWerdenGelesen)
{
    struct Fall {
        const char *datei;
        int modus;
    };
    for (const Fall &f : {Fall{"py_cp850.dbf", 2}, Fall{"py_cp1252.dbf", 0}, Fall{"py_memo.dbf", 0}}) {
        SCOPED_TRACE(f.datei);
        const QString pfad = fixtur(QString::fromLatin1(f.datei), ordner);
        // The memo file has to lie beside the table before the open below.
        if (QString::fromLatin1(f.datei).contains(QLatin1String("memo")))
            fixtur(QStringLiteral("py_memo.dbt"), ordner);
        ASSERT_EQ(dbase_open(pfad), 1);
        // Must be set before zeilen() turns the stored bytes into text; with the matching mode
        // both code pages give the same three rows.
        dbase().inst1.codepageModus = f.modus;
        QStringList z = zeilen(dbase().inst1);
        ASSERT_EQ(z.size(), 3);
        for (QString &s : z)
            if (dbase().inst1.anzahlFelder == 5)
                s = s.section(QLatin1Char('|'), 0, 3); // the memo reference is not compared
        // The third row also fixes how a date without digits is shown: blanks around the two dots,
        // ten characters in all.
        EXPECT_EQ(z, QStringList({QString::fromUtf8("Röhre Größe|3,50|31.01.2024|ja"),
                                  QString::fromUtf8("EL84|-12,25|01.12.1999|nein"),
                                  QString::fromUtf8("ECC83|0,00|  .  .    |nein")}));
        // Record 2 answers -3, so zeilen() left it out; the three rows above therefore come from a
        // table of at least four records.
        EXPECT_EQ(dbase_read(2), -3);
        if (dbase().inst1.anzahlFelder == 5) {
            EXPECT_TRUE(dbase().inst1.memoGeoeffnet);
            EXPECT_EQ(dbase().inst1.memoStatus, 0);
            EXPECT_EQ(dbase().inst1.memoBlockgroesse, 512u);
        }
        dbase_close();
    }
}

TEST_F(DbaseTest, GeschriebeneTabellenLesenSichInDbfreadUndOgrinfo)
{
    // execute() returns a negative value when python3 cannot be started, so the comparison with 0
    // covers a missing interpreter as well as a missing module.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/ogrinfo"))
        || QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread and gdal-bin are needed (scripts/setup.sh installs them)";
    struct Fall {
        int modus;
        // The encoding dbfread must use to decode what the engine stored in this mode.
        const char *kodierung;
        // In code page 850 the byte 94 is ö and E1 is ß. The literal for mode 1 is split before
        // its last e, since that letter would otherwise count as a further hex digit of the
        // escape.
        QString name; // as given to the engine
    };
    // Mode 1 takes DOS letters in the program and stores Windows letters.
    const Fall faelle[] = {{0, "cp1252", QString::fromUtf8("Röhre Größe")},
                           {2, "cp850", QString::fromUtf8("Röhre Größe")},
                           {1, "cp1252", CodePage::vonAnsi(QByteArray("R\x94hre Gr\x94\xE1" "e"))}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.modus);
        const QString pfad = ordner.datei(QStringLiteral("peer%1.dbf").arg(f.modus));
        ASSERT_TRUE(DbaseTabelleAnlegen(pfad,
                                        {{QStringLiteral("NAME"), 'C', 12, 0},
                                         {QStringLiteral("WERT"), 'N', 8, 2},
                                         {QStringLiteral("ANZAHL"), 'N', 5, 0},
                                         {QStringLiteral("DATUM"), 'D', 8, 0},
                                         {QStringLiteral("OK"), 'L', 1, 0}},
                                        0));
        ASSERT_EQ(dbase_open(pfad), 1);
        dbase().inst1.codepageModus = f.modus;
        anhaengen({f.name, QStringLiteral("3,5"), QStringLiteral("42"), QStringLiteral("31.01.2024"), QStringLiteral("ja")});
        anhaengen({QStringLiteral("weg"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("01.01.2000"), QStringLiteral("ja")});
        anhaengen({QString::fromUtf8("ÄÖÜ äöü"), QStringLiteral("-12,25"), QStringLiteral("-7"), QStringLiteral("01.12.1999"), QStringLiteral("nein")});
        // Records count from 0, so this is "weg", the middle one. A reader that ignored the
        // deletion would return three records and have "weg" in second place.
        dbase_delete(1);
        // Closed before the other programs open the file.
        dbase_close();

        bool ok;
        // With -c the arguments after the script start at sys.argv[1]: first the path, then the
        // encoding. Decoding is strict, so a byte the encoding does not define ends the script
        // with an error and ok becomes false.
        const QString json = ausfuehren(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kDbfread), pfad, QString::fromLatin1(f.kodierung)}, &ok);
        ASSERT_TRUE(ok);
        const QJsonArray saetze = QJsonDocument::fromJson(json.toUtf8()).array();
        // Output that is not valid JSON gives an empty array and stops here, before any element is
        // used.
        ASSERT_EQ(saetze.size(), 2);
        EXPECT_EQ(saetze[0].toArray()[0].toString(), QString::fromUtf8("Röhre Größe"));
        // form() makes every number a float. 3.5 and -12.25 are exact in binary, so comparing for
        // equality works.
        EXPECT_EQ(saetze[0].toArray()[1].toDouble(), 3.5);
        EXPECT_EQ(saetze[0].toArray()[2].toDouble(), 42.0);
        EXPECT_EQ(saetze[0].toArray()[3].toString(), QStringLiteral("31.01.2024"));
        // form() asks for bool before int; True is an int in Python and would otherwise arrive as
        // 1.0.
        EXPECT_EQ(saetze[0].toArray()[4].toString(), QStringLiteral("ja"));
        EXPECT_EQ(saetze[1].toArray()[0].toString(), QString::fromUtf8("ÄÖÜ äöü"));
        EXPECT_EQ(saetze[1].toArray()[1].toDouble(), -12.25);
        EXPECT_EQ(saetze[1].toArray()[4].toString(), QStringLiteral("nein"));

        const QString info = ausfuehren(QStringLiteral("/usr/bin/ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), pfad}, &ok);
        ASSERT_TRUE(ok);
        QStringList felder;
        // MultilineOption lets ^ and $ match at each line of the output. "WERT: Real (8.2)" is
        // captured as WERT, Real, 8 and 2 and becomes "WERT Real 8.2" below.
        const QRegularExpression re(QStringLiteral("^(\\w+): (\\w+) \\((\\d+)\\.(\\d+)\\)$"), QRegularExpression::MultilineOption);
        for (auto it = re.globalMatch(info); it.hasNext();) {
            const auto m = it.next();
            felder << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3) + QLatin1Char('.') + m.captured(4);
        }
        // GDAL shows a date as ten characters wide.
        EXPECT_EQ(felder, QStringList({QStringLiteral("NAME String 12.0"), QStringLiteral("WERT Real 8.2"),
                                       QStringLiteral("ANZAHL Integer 5.0"), QStringLiteral("DATUM Date 10.0"),
                                       QStringLiteral("OK String 1.0")}));
        // The deleted record is left out, the others carry the values written.
        EXPECT_EQ(info.count(QStringLiteral("OGRFeature(")), 2);
        EXPECT_TRUE(info.contains(QStringLiteral("WERT (Real) = -12.25")));
        // ogrinfo prints the year first, so 31.01.2024 appears as 2024/01/31.
        EXPECT_TRUE(info.contains(QStringLiteral("DATUM (Date) = 2024/01/31")));
    }
}
