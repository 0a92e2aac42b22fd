// The memo half of the engine: both styles, in-place rewrites and moves, the soft line
// break, the error states, reading damaged files, and allocation by two workstations.
#include "dbase_fixtur.h"

#include "common/dbase_memo.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QtEndian>

#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

quint32 le32(const QByteArray &b, qint64 pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

// NAME C10, MEMO M10 with a memo file of that style; n empty records (memo "0").
QString memoTabelle(TestHilfen::TempOrdner &ordner, int stil, int n = 1)
{
    const QString pfad = ordner.datei(QStringLiteral("zelart.dbf"));
    EXPECT_TRUE(DbaseTabelleAnlegen(pfad, {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("MEMO"), 'M', 10, 0}}, 0,
                                    nullptr, true));
    EXPECT_TRUE(DbaseMemoDateiAnlegen(ordner.datei(QStringLiteral("zelart.dbt")), stil));
    EXPECT_EQ(dbase_open(pfad), 1);
    DbaseInstanz &t = dbase().inst1;
    for (int i = 0; i < n; ++i) {
        t.satz.fill(' ');
        dbase_trText(0, QStringLiteral("R%1").arg(i));
        dbase_trText(1, QStringLiteral("0"));
        EXPECT_EQ(dbase_write(t.anzahl), 1);
    }
    return pfad;
}

QString zeichen(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

bool dbfreadDa()
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) == 0;
}

// dbfread's memo texts of the live records of a table, in record order (empty when it is
// not installed).
std::optional<QStringList> dbfreadMemos(const QString &pfad, const QString &feld = QStringLiteral("MEMO"))
{
    if (!dbfreadDa())
        return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, json, dbfread\n"
                            "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
                            "print(json.dumps([r[sys.argv[2]] or '' for r in t]))\n"),
             pfad, feld});
    EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList r;
    for (const QJsonValue &v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        r << v.toString();
    return r;
}

// How python-dbf and GDAL's ogrinfo read the table: the live records each of them reads
// (python-dbf without the memos: it reads neither memo style of a dBASE III table), or an
// error; nullopt when one is missing.
std::optional<QString> fremdeLeser(const QString &pfad)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/ogrinfo"))
        || QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbf")}) != 0)
        return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral("-c"),
             QStringLiteral("import sys, dbf\n"
                            "t = dbf.Table(sys.argv[1], codepage='cp1252')\n"
                            "t.open()\n"
                            "n = sum(1 for r in t if not dbf.is_deleted(r) and r[0] is not None)\n"
                            "print(n)\n"),
             pfad});
    EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    const QString pythonDbf = p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed()
                                                : QStringLiteral("Fehler ") + QString::fromUtf8(p.readAllStandardError()).right(200);
    p.start(QStringLiteral("/usr/bin/ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), pfad});
    EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    const QString fehler = QString::fromUtf8(p.readAllStandardError());
    const QString ogr = p.exitCode() != 0 || fehler.contains(QStringLiteral("ERROR"))
                            ? QStringLiteral("Fehler ") + fehler
                            : QString::number(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("OGRFeature(")));
    return QStringLiteral("python-dbf %1, ogrinfo %2").arg(pythonDbf, ogr);
}

// The engine's memo texts of the live records, read by an instance of its own.
QStringList engineMemos(const QString &pfad, int feld = 1)
{
    DbaseInstanz t(2);
    EXPECT_EQ(t.open(pfad), 1);
    QStringList r;
    for (quint32 n = 0; n < t.anzahl; ++n)
        if (t.read(n) == 1)
            r << MemoLesen(t, feld);
    return r;
}

// Runs the other workstation (the helper test MemoHelfer.Station) to its end; its exit
// code. With warten it is lined up first: it opens the table, says so and waits to be let go.
int station(const QList<QPair<QString, QString>> &umgebung, bool warten = false)
{
    std::vector<std::unique_ptr<QProcess>> plaetze;
    plaetze.push_back(std::make_unique<QProcess>());
    QList<QPair<QString, QString>> u = umgebung;
    if (warten)
        u.append({QStringLiteral("VALDRIX_MEMO_WARTEN"), QStringLiteral("1")});
    TestHilfen::selbstStarten(*plaetze[0], QStringLiteral("MemoHelfer.Station"), u);
    if (warten)
        EXPECT_TRUE(TestHilfen::alleBereitDannWeiter(plaetze));
    EXPECT_TRUE(plaetze[0]->waitForFinished(TestHilfen::kHaengtMs));
    return plaetze[0]->exitCode();
}

QString fixturKopieren(const QString &name, const TestHilfen::TempOrdner &o)
{
    const QString quelle = TestHilfen::quellordner() + QStringLiteral("/tests/common/dbase/fixtures/") + name;
    QFile::copy(quelle, o.datei(name));
    QFile(o.datei(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return o.datei(name);
}

// The address space of the process held to 1 GB above what it uses now, for the
// lifetime of the object.
class AdressraumGrenze {
public:
    AdressraumGrenze()
    {
        getrlimit(RLIMIT_AS, &m_alt);
        QFile statm(QStringLiteral("/proc/self/statm"));
        qint64 seiten = 0;
        if (statm.open(QIODevice::ReadOnly))
            seiten = statm.readAll().split(' ').value(0).toLongLong();
        rlimit neu = m_alt;
        neu.rlim_cur = rlim_t(seiten * sysconf(_SC_PAGESIZE) + (qint64(1) << 30));
        if (m_alt.rlim_max == RLIM_INFINITY || neu.rlim_cur < m_alt.rlim_max)
            setrlimit(RLIMIT_AS, &neu);
    }
    ~AdressraumGrenze() { setrlimit(RLIMIT_AS, &m_alt); }

private:
    rlimit m_alt{};
};

} // namespace

class MemoTest : public DbaseTest {
protected:
    QByteArray dbt() { return ordner.lesen(QStringLiteral("zelart.dbt")); }
    // Writes the memo of record n and reads it back from a freshly read record.
    QString schreibenUndLesen(quint32 n, const QString &text)
    {
        EXPECT_EQ(dbase_read(n), 1);
        EXPECT_EQ(dbase_dbtwritememo(n, 1, text), 0);
        EXPECT_EQ(dbase_read(n), 1);
        return dbase_dbtreadmemo(1);
    }
};

TEST_F(MemoTest, BlockkopfNeuUmziehenUndAnOrt)
{
    memoTabelle(ordner, kMemoBlockkopf);
    ASSERT_EQ(dbase().inst1.memoStil, kMemoBlockkopf);

    // 100 characters: one block FF FF 08 00, 108, the text; the next free block grows by 1.
    EXPECT_EQ(schreibenUndLesen(0, zeichen(100)), zeichen(100));
    QByteArray d = dbt();
    EXPECT_EQ(le32(d, 0), 2u);
    EXPECT_EQ(TestHilfen::hex(d.mid(512, 8)), QStringLiteral("FF FF 08 00 6C 00 00 00"));
    EXPECT_EQ(d.mid(520, 100), zeichen(100).toLatin1());
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("1"));

    // 600 characters need two blocks: the memo moves to block 2, block 1 points there.
    EXPECT_EQ(schreibenUndLesen(0, zeichen(600)), zeichen(600));
    d = dbt();
    EXPECT_EQ(le32(d, 0), 4u);
    EXPECT_EQ(le32(d, 512), 2u);
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(le32(d, 1024 + 4), 608u);
}

TEST_F(MemoTest, GrenzeDerBloeckeBeimUeberschreiben)
{
    memoTabelle(ordner, kMemoBlockkopf, 2);
    struct Fall {
        int laenge;
        bool bleibt;
    } faelle[] = {{503, true}, {504, false}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.laenge);
        const quint32 satz = f.bleibt ? 0 : 1;
        schreibenUndLesen(satz, QStringLiteral("kurz"));
        const QString vorher = dbase_feldtext(1).trimmed();
        EXPECT_EQ(schreibenUndLesen(satz, zeichen(f.laenge)), zeichen(f.laenge));
        EXPECT_EQ(dbase_feldtext(1).trimmed() == vorher, f.bleibt);
    }
}

TEST_F(MemoTest, LeererTextBelegtEinenBlock)
{
    memoTabelle(ordner, kMemoBlockkopf);
    EXPECT_EQ(schreibenUndLesen(0, QStringLiteral("   \r\n")), QString());
    const QByteArray d = dbt();
    EXPECT_EQ(le32(d, 0), 2u);
    EXPECT_EQ(TestHilfen::hex(d.mid(512, 8)), QStringLiteral("FF FF 08 00 08 00 00 00"));
}

TEST_F(MemoTest, EndmarkeSchreibenUndWeicheUmbrueche)
{
    memoTabelle(ordner, kMemoEndmarke, 2);
    ASSERT_EQ(dbase().inst1.memoStil, kMemoEndmarke);
    EXPECT_EQ(schreibenUndLesen(0, QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TestHilfen::hex(dbt().mid(512, 5)), QStringLiteral("61 62 63 1A 1A"));

    // A stored 8D 0A reads as two blanks; an 8D at the end as two blanks as well.
    struct Fall {
        QByteArray gespeichert;
        QString gelesen;
    } faelle[] = {{QByteArray("ab\x8D\ncd", 6), QStringLiteral("ab  cd")},
                  {QByteArray("ab\x8D", 3), QStringLiteral("ab  ")},
                  {CodePage::nachAnsi(QString::fromUtf8("Röhre")), QString::fromUtf8("Röhre")}};
    for (const Fall &f : faelle) {
        ASSERT_EQ(dbase_read(1), 1);
        ASSERT_EQ(dbase_dbtwritememo(1, 1, QStringLiteral("x")), 0);
        const quint32 block = dbase_feldtext(1).trimmed().toUInt();
        QFile datei(ordner.datei(QStringLiteral("zelart.dbt")));
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        datei.seek(qint64(block) * 512);
        datei.write(f.gespeichert + "\x1A\x1A");
        datei.close();
        ASSERT_EQ(dbase_read(1), 1);
        EXPECT_EQ(dbase_dbtreadmemo(1), f.gelesen);
    }
}

TEST_F(MemoTest, EndmarkeUeberMehrereBloeckeUndUmzug)
{
    memoTabelle(ordner, kMemoEndmarke);
    EXPECT_EQ(schreibenUndLesen(0, zeichen(509)), zeichen(509)); // 509 + 2 fits one block
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(schreibenUndLesen(0, zeichen(1200)), zeichen(1200)); // three blocks: moves
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(le32(dbt(), 512), 2u);
    EXPECT_EQ(le32(dbt(), 0), 5u);
    EXPECT_EQ(schreibenUndLesen(0, zeichen(1000)), zeichen(1000)); // fits its three blocks
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("2"));
}

TEST_F(MemoTest, FehlerzustaendeUndBeschaedigteDateien)
{
    memoTabelle(ordner, kMemoBlockkopf);
    struct Fall {
        QString feld;
        int status;
        bool meldung;
    } faelle[] = {{QStringLiteral("0"), -2, false},
                  {QString(), -2, false},
                  {QStringLiteral("abc"), -2, false},
                  {QStringLiteral("99999"), -3, true},
                  {QStringLiteral("-1"), -3, true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.feld.toStdString());
        prompter.protokoll.clear();
        dbase_trText(1, f.feld);
        EXPECT_EQ(dbase_dbtreadmemo(1), QString());
        EXPECT_EQ(dbase().inst1.memoStatus, f.status);
        EXPECT_EQ(prompter.meldungen().size(), f.meldung ? 1 : 0);
    }
    EXPECT_TRUE(prompter.meldungen().value(0).contains(QString::fromUtf8("liegt außerhalb der Datei")));

    // A length of 4 GB in a damaged block is read only up to the end of the file (the
    // address space is held to 1 GB more than in use, so a read sized by the length fails).
    AdressraumGrenze grenze;
    QByteArray kaputt(1024, 'x');
    qToLittleEndian<quint32>(40, kaputt.data());
    std::memcpy(kaputt.data() + 512, "\xFF\xFF\x08\x00\xFF\xFF\xFF\xFF", 8);
    ordner.schreiben(QStringLiteral("zelart.dbt"), kaputt);
    dbase_close();
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("zelart.dbf"))), 1);
    ASSERT_EQ(dbase_read(0), 1);
    dbase_trText(1, QStringLiteral("1"));
    EXPECT_EQ(dbase_dbtreadmemo(1), QString(504, QLatin1Char('x')));
    EXPECT_EQ(dbase().inst1.memoStatus, kMemoAbgeschnitten);
}

// A memo file cut short under a memo, and a record naming a block past the memo file's
// end: the read says so once, naming the memo file and the record; saving the text read
// unchanged (as an editor's plain save does) stores nothing, so what is left of the memo
// and the record's reference stay; a changed text is stored as usual.
TEST_F(MemoTest, BeschaedigtesMemoWirdGemeldetUndNichtZurueckgeschrieben)
{
    const QString lang = zeichen(730);
    struct Fall {
        const char *was;
        int status;
        const char *meldung;
    } faelle[] = {{"Memodatei 600 Bytes zu kurz", kMemoAbgeschnitten, "ist abgeschnitten"},
                  {"Block hinter dem Dateiende", -3, "liegt außerhalb der Datei"}};
    for (int stil : {kMemoEndmarke, kMemoBlockkopf}) {
        for (const Fall &f : faelle) {
            SCOPED_TRACE(QStringLiteral("Stil %1, %2").arg(stil).arg(QLatin1String(f.was)).toStdString());
            TestHilfen::TempOrdner o;
            const QString pfad = memoTabelle(o, stil, 2);
            ASSERT_EQ(dbase_read(0), 1);
            ASSERT_EQ(dbase_dbtwritememo(0, 1, QStringLiteral("bleibt")), 0);
            ASSERT_EQ(dbase_read(1), 1);
            ASSERT_EQ(dbase_dbtwritememo(1, 1, lang), 0);
            dbase_close();
            QByteArray d = o.lesen(QStringLiteral("zelart.dbt"));
            if (f.status == kMemoAbgeschnitten) {
                o.schreiben(QStringLiteral("zelart.dbt"), d.left(d.size() - 600));
            } else {
                ASSERT_EQ(dbase_open(pfad), 1);
                ASSERT_EQ(dbase_read(1), 1);
                dbase_trText(1, QStringLiteral("999"));
                ASSERT_EQ(dbase_write(1), 1);
                dbase_close();
            }
            const QByteArray tabelleVorher = o.lesen(QStringLiteral("zelart.dbf"));
            const QByteArray memoVorher = o.lesen(QStringLiteral("zelart.dbt"));
            ASSERT_EQ(dbase_open(pfad), 1);
            prompter.protokoll.clear();
            ASSERT_EQ(dbase_read(1), 1);
            const QString gelesen = dbase_dbtreadmemo(1);
            EXPECT_EQ(dbase().inst1.memoStatus, f.status);
            if (f.status == kMemoAbgeschnitten) {
                EXPECT_GT(gelesen.size(), 0);
                EXPECT_LT(gelesen.size(), lang.size());
                EXPECT_TRUE(lang.startsWith(gelesen));
            } else {
                EXPECT_TRUE(gelesen.isEmpty());
            }
            ASSERT_EQ(prompter.meldungen().size(), 1);
            const QString meldung = prompter.meldungen().constFirst();
            EXPECT_TRUE(meldung.contains(o.datei(QStringLiteral("zelart.dbt")))) << meldung.toStdString();
            EXPECT_TRUE(meldung.contains(QStringLiteral("Datensatz 2"))) << meldung.toStdString();
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();

            // The editor's plain save: the memo as read, then the record.
            EXPECT_EQ(dbase_dbtwritememo(1, 1, gelesen), 0);
            EXPECT_EQ(dbase_write(1), 1);
            EXPECT_EQ(o.lesen(QStringLiteral("zelart.dbt")), memoVorher);
            EXPECT_EQ(o.lesen(QStringLiteral("zelart.dbf")), tabelleVorher);
            EXPECT_EQ(prompter.meldungen().size(), 1);

            // Changed, it is stored.
            const QString neu = gelesen + QStringLiteral(" ergänzt");
            EXPECT_EQ(schreibenUndLesen(1, neu), neu);
            EXPECT_EQ(dbase().inst1.memoStatus, 0);
            dbase_close();
            EXPECT_EQ(engineMemos(pfad), QStringList({QStringLiteral("bleibt"), neu}));
        }
    }
}

TEST_F(MemoTest, FreierBlockNullLaesstDenKopfStehen)
{
    // A header whose next free block reads 0 (damaged): the new memo goes behind the
    // file's blocks, the header keeps its place and names the block after the memo.
    for (int stil : {kMemoBlockkopf, kMemoEndmarke}) {
        SCOPED_TRACE(stil);
        memoTabelle(ordner, stil);
        QByteArray d = dbt();
        d.append(QByteArray(512, ' '));
        qToLittleEndian<quint32>(0, d.data());
        ordner.schreiben(QStringLiteral("zelart.dbt"), d);
        dbase_close();
        ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("zelart.dbf"))), 1);
        EXPECT_EQ(schreibenUndLesen(0, zeichen(40)), zeichen(40));
        EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("2"));
        d = dbt();
        EXPECT_EQ(le32(d, 0), 3u);
        EXPECT_EQ(d.size(), 1024 + (stil == kMemoEndmarke ? 42 : 48));
        dbase_close();
    }
}

TEST_F(MemoTest, OhneMemodatei)
{
    memoTabelle(ordner, kMemoBlockkopf);
    dbase_close();
    QFile::remove(ordner.datei(QStringLiteral("zelart.dbt")));
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("zelart.dbf"))), 1);
    ASSERT_EQ(dbase_read(0), 1);
    prompter.protokoll.clear();
    EXPECT_EQ(dbase_dbtreadmemo(1), QString());
    EXPECT_EQ(dbase().inst1.memoStatus, -1);
    EXPECT_EQ(dbase_dbtwritememo(0, 1, QStringLiteral("x")), -1);
    EXPECT_EQ(prompter.meldungen(), QStringList({QStringLiteral("dbtfehler - dbase_dbtreadmemo"),
                                             QString::fromUtf8("Fehler bei dbase_dbtwritememo, dbt-Datei nicht geöffnet")}));
}

// A table opened after one of the other style takes its own file's style.
TEST_F(MemoTest, StilGehoertZurDatei)
{
    TestHilfen::TempOrdner zweiter;
    memoTabelle(zweiter, kMemoEndmarke);
    ASSERT_EQ(dbase().inst1.memoStil, kMemoEndmarke);
    memoTabelle(ordner, kMemoBlockkopf);
    EXPECT_EQ(dbase().inst1.memoStil, kMemoBlockkopf);
}

TEST_F(MemoTest, DbfreadLiestEndmarkenMemos)
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread is needed (scripts/setup.sh installs it)";
    const QString pfad = memoTabelle(ordner, kMemoEndmarke, 3);
    const QStringList texte{QStringLiteral("abc"), zeichen(1500), QString::fromUtf8("Röhre mit Sockel")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dbase_read(i), 1);
        ASSERT_EQ(dbase_dbtwritememo(i, 1, texte[i]), 0);
    }
    ASSERT_EQ(dbase_read(0), 1);
    ASSERT_EQ(dbase_dbtwritememo(0, 1, zeichen(700)), 0); // moved
    dbase_close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, dbfread\n"
                            "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
                            "    sys.stdout.buffer.write((r['MEMO'] + '|').encode('utf-8'))\n"),
             pfad});
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              zeichen(700) + QLatin1Char('|') + texte[1] + QLatin1Char('|') + texte[2] + QLatin1Char('|'))
        << p.readAllStandardError().toStdString();
}

// Another workstation allocates while this one has read the next free block and not yet
// written it back: it must wait, and no two memos share a block.
TEST_F(MemoTest, ZuteilungWartetAufDieAndereStation)
{
    const QString pfad = memoTabelle(ordner, kMemoBlockkopf, 2);
    const QByteArray dbtName = QFile::encodeName(ordner.datei(QStringLiteral("zelart.dbt")));
    bool andereGewartet = false;
    bool erstesMal = true;
    dbase().memoNachDemLesen = [&] {
        if (!erstesMal)
            return;
        erstesMal = false;
        // The other workstation tries to allocate now: it may only when nobody holds the
        // memo file's lock, else it waits until this allocation is done.
        const int fd = ::open(dbtName.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool frei = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
        ::close(fd);
        if (!frei) {
            andereGewartet = true;
            return;
        }
        DbaseInstanz andere(2);
        ASSERT_EQ(andere.open(pfad), 1);
        ASSERT_EQ(andere.read(1), 1);
        ASSERT_EQ(MemoSchreiben(andere, 1, 1, QStringLiteral("von der anderen Station")), 0);
    };
    ASSERT_EQ(dbase_read(0), 1);
    ASSERT_EQ(dbase_dbtwritememo(0, 1, QStringLiteral("von dieser Station")), 0);
    if (andereGewartet) {
        DbaseInstanz andere(2);
        ASSERT_EQ(andere.open(pfad), 1);
        ASSERT_EQ(andere.read(1), 1);
        ASSERT_EQ(MemoSchreiben(andere, 1, 1, QStringLiteral("von der anderen Station")), 0);
    }
    dbase_close();
    ASSERT_EQ(dbase_open(pfad), 1);
    ASSERT_EQ(dbase_read(0), 1);
    EXPECT_EQ(dbase_dbtreadmemo(1), QStringLiteral("von dieser Station"));
    const QString a = dbase_feldtext(1).trimmed();
    ASSERT_EQ(dbase_read(1), 1);
    EXPECT_EQ(dbase_dbtreadmemo(1), QStringLiteral("von der anderen Station"));
    EXPECT_NE(dbase_feldtext(1).trimmed(), a);
    EXPECT_EQ(le32(dbt(), 0), 3u);
}

// Not a test of its own: one workstation of the test below. It writes the memos of its
// records once the test lets all of them go.
TEST(MemoHelfer, Platz)
{
    const QString tabelle = qEnvironmentVariable("VALDRIX_MEMO_TABELLE");
    if (tabelle.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const int erster = qEnvironmentVariableIntValue("VALDRIX_MEMO_ERSTER");
    ASSERT_EQ(dbase_open(tabelle), 1);
    const char bereit[] = "\nVALDRIX_BEREIT\n";
    (void)!::write(1, bereit, sizeof bereit - 1);
    char los;
    (void)!::read(0, &los, 1);
    for (int i = erster; i < erster + 200; ++i) {
        ASSERT_EQ(dbase_read(i), 1);
        // Lengths from one to three blocks.
        ASSERT_EQ(dbase_dbtwritememo(i, 1, QStringLiteral("Memo %1 ").arg(i) + zeichen(i * 7 % 1300)), 0);
    }
    dbase_close();
}

TEST_F(MemoTest, ZweiProzesseSchreibenJe200Memos)
{
    const QString pfad = memoTabelle(ordner, kMemoBlockkopf, 400);
    dbase_close();
    std::vector<std::unique_ptr<QProcess>> plaetze;
    for (int erster : {0, 200}) {
        auto p = std::make_unique<QProcess>();
        TestHilfen::selbstStarten(*p, QStringLiteral("MemoHelfer.Platz"),
                                  {{QStringLiteral("VALDRIX_MEMO_TABELLE"), pfad},
                                   {QStringLiteral("VALDRIX_MEMO_ERSTER"), QString::number(erster)}});
        plaetze.push_back(std::move(p));
    }
    ASSERT_TRUE(TestHilfen::alleBereitDannWeiter(plaetze));
    for (auto &p : plaetze) {
        ASSERT_TRUE(p->waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    ASSERT_EQ(dbase_open(pfad), 1);
    QSet<quint32> belegt;
    for (quint32 i = 0; i < 400; ++i) {
        ASSERT_EQ(dbase_read(i), 1);
        const QString erwartet = QStringLiteral("Memo %1 ").arg(i) + zeichen(int(i) * 7 % 1300);
        ASSERT_EQ(dbase_dbtreadmemo(1), erwartet.trimmed()) << i;
        const quint32 block = dbase_feldtext(1).trimmed().toUInt();
        const quint32 bloecke = quint32((erwartet.trimmed().size() + 8) / 512 + 1);
        for (quint32 b = block; b < block + bloecke; ++b)
            EXPECT_FALSE(belegt.contains(b)) << "block " << b << " shared, record " << i;
        for (quint32 b = block; b < block + bloecke; ++b)
            belegt.insert(b);
    }
}

// ---- The memo file shared between workstations, foreign and damaged files, interruptions ----

// Not a test of its own: the other workstation of the tests below. VALDRIX_MEMO_AKTION
// "memo" writes VALDRIX_MEMO_TEXT as the memo of record VALDRIX_MEMO_SATZ (then the record
// again, as the tube-type editor's writer does); "anhaengen" appends a new record as the
// editors make one (memo field "0"), with VALDRIX_MEMO_TEXT as its memo when that is set.
// With VALDRIX_MEMO_HALT=k the process ends itself right after its k-th write to the files,
// as a kill would end it there. Exit code 10 done, 11 refused.
TEST(MemoHelfer, Station)
{
    const QString aktion = qEnvironmentVariable("VALDRIX_MEMO_AKTION");
    if (aktion.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    if (dbase_open(qEnvironmentVariable("VALDRIX_MEMO_TABELLE")) != 1)
        std::_Exit(1);
    if (qEnvironmentVariableIsSet("VALDRIX_MEMO_WARTEN")) {
        const char bereit[] = "\nVALDRIX_BEREIT\n";
        (void)!::write(1, bereit, sizeof bereit - 1);
        char los;
        (void)!::read(0, &los, 1);
    }
    const int halt = qEnvironmentVariableIntValue("VALDRIX_MEMO_HALT");
    int geschrieben = 0;
    if (halt > 0)
        dbase().nachDemSchreiben = [&] {
            if (++geschrieben == halt)
                std::_Exit(20);
        };
    const QString text = qEnvironmentVariable("VALDRIX_MEMO_TEXT");
    DbaseInstanz &t = dbase().inst1;
    bool ok;
    if (aktion == QLatin1String("memo")) {
        const quint32 satz = quint32(qEnvironmentVariableIntValue("VALDRIX_MEMO_SATZ"));
        if (dbase_read(satz) != 1)
            std::_Exit(2);
        ok = dbase_dbtwritememo(satz, 1, text) == 0 && dbase_write(t.letzterGeschrieben) == 1;
    } else {
        const quint32 neu = dbase_freiersatz();
        t.satz.fill(' ');
        dbase_trText(0, QStringLiteral("NEU"));
        dbase_trText(1, QStringLiteral("0"));
        ok = text.isEmpty() ? dbase_write(neu) == 1 : dbase_dbtwritememo(neu, 1, text) == 0;
    }
    dbase_close();
    std::fflush(nullptr);
    std::_Exit(ok ? 10 : 11);
}

// Station A has the table open; station B adds a memo; A reads it (the header is read
// again, not the next free block A saw at its open) and saves it back unchanged, as its
// editor does: B's text stays, and A's next memo goes behind it.
TEST_F(MemoTest, MemoEinerAnderenStationWirdGelesenUndBleibt)
{
    const QString vonB = QStringLiteral("von Station B ") + zeichen(700);
    for (int stil : {kMemoBlockkopf, kMemoEndmarke}) {
        SCOPED_TRACE(stil);
        TestHilfen::TempOrdner o;
        const QString pfad = memoTabelle(o, stil, 2);
        ASSERT_EQ(schreibenUndLesen(0, QStringLiteral("vorher")), QStringLiteral("vorher"));
        EXPECT_EQ(station({{QStringLiteral("VALDRIX_MEMO_AKTION"), QStringLiteral("memo")},
                           {QStringLiteral("VALDRIX_MEMO_TABELLE"), pfad},
                           {QStringLiteral("VALDRIX_MEMO_SATZ"), QStringLiteral("1")},
                           {QStringLiteral("VALDRIX_MEMO_TEXT"), vonB}},
                          true),
                  10);
        prompter.protokoll.clear();
        ASSERT_EQ(dbase_read(1), 1);
        const QString gelesen = dbase_dbtreadmemo(1);
        EXPECT_EQ(gelesen, vonB);
        EXPECT_EQ(dbase().inst1.memoStatus, 0);
        EXPECT_EQ(prompter.meldungen(), QStringList());
        ASSERT_EQ(dbase_dbtwritememo(1, 1, gelesen), 0);
        EXPECT_EQ(schreibenUndLesen(0, zeichen(600)), zeichen(600));
        dbase_close();
        EXPECT_EQ(engineMemos(pfad), QStringList({zeichen(600), vonB}));
        if (stil == kMemoEndmarke) {
            if (const auto d = dbfreadMemos(pfad))
                EXPECT_EQ(*d, QStringList({zeichen(600), vonB}));
        }
    }
}

// Memo files that python-dbf writes in the dBASE III form (no "dbf" mark, no block size in
// the header, texts ended by 1A 1A) are read as such, and rewriting one memo leaves the
// others whole: a memo that no longer fits moves, one that fits stays, and a record naming
// a block in the middle of another memo gets a new block instead of writing into it.
TEST_F(MemoTest, DbaseIIIMemodateiVonPythonDbf)
{
    const QString pfad = fixturKopieren(QStringLiteral("py_memos.dbf"), ordner);
    fixturKopieren(QStringLiteral("py_memos.dbt"), ordner);
    const QString b = QString(600, QLatin1Char('x')) + QStringLiteral(" Ende B");
    const QString d = zeichen(1100);
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(dbase().inst1.memoStil, kMemoEndmarke);
    EXPECT_EQ(dbase().inst1.memoBlockgroesse, 512u);
    EXPECT_EQ(engineMemos(pfad), QStringList({QStringLiteral("abc"), b, QString::fromUtf8("Röhre mit Sockel"), d}));
    const QByteArray vorher = ordner.lesen(QStringLiteral("py_memos.dbt"));

    EXPECT_EQ(schreibenUndLesen(0, zeichen(700)), zeichen(700)); // two blocks: moves to the end
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("8"));
    EXPECT_EQ(schreibenUndLesen(2, QStringLiteral("kurz")), QStringLiteral("kurz")); // stays in block 4
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("4"));
    // Record 1 damaged to name block 3, the second block of its own memo.
    ASSERT_EQ(dbase_read(1), 1);
    dbase_trText(1, QStringLiteral("3"));
    ASSERT_EQ(dbase_write(1), 1);
    EXPECT_EQ(schreibenUndLesen(1, QStringLiteral("neu")), QStringLiteral("neu"));
    EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("10"));
    const QByteArray nachher = ordner.lesen(QStringLiteral("py_memos.dbt"));
    EXPECT_EQ(nachher.mid(1024, 1024), vorher.mid(1024, 1024)) << "blocks 2 and 3 untouched";
    EXPECT_EQ(nachher.mid(5 * 512, 1102), vorher.mid(5 * 512, 1102)) << "record 3's memo untouched";
    dbase_close();

    const QStringList erwartet{zeichen(700), QStringLiteral("neu"), QStringLiteral("kurz"), d};
    EXPECT_EQ(engineMemos(pfad), erwartet);
    if (const auto gelesen = dbfreadMemos(pfad))
        EXPECT_EQ(*gelesen, erwartet);
}

// A next free block in the header beyond the end of the file or below the first memo
// block counts as the end: the memo goes behind the file's last block, not gigabytes
// further (a huge sparse file) or over the header.
TEST_F(MemoTest, KopfJenseitsDesDateiendesZaehltAlsEnde)
{
    for (int stil : {kMemoBlockkopf, kMemoEndmarke}) {
        for (quint32 kopf : {0u, 1000000u, 0xFFFFFFF0u, 3u}) {
            SCOPED_TRACE(QStringLiteral("Stil %1, Kopf %2").arg(stil).arg(kopf).toStdString());
            TestHilfen::TempOrdner o;
            const QString pfad = memoTabelle(o, stil, 2);
            ASSERT_EQ(schreibenUndLesen(0, QStringLiteral("erster")), QStringLiteral("erster"));
            dbase_close();
            QByteArray d = o.lesen(QStringLiteral("zelart.dbt"));
            qToLittleEndian<quint32>(kopf, d.data());
            o.schreiben(QStringLiteral("zelart.dbt"), d);
            ASSERT_EQ(dbase_open(pfad), 1);
            prompter.protokoll.clear();
            ASSERT_EQ(dbase_read(0), 1);
            EXPECT_EQ(dbase_dbtreadmemo(1), QStringLiteral("erster"));
            EXPECT_EQ(schreibenUndLesen(1, zeichen(700)), zeichen(700));
            EXPECT_EQ(dbase_feldtext(1).trimmed(), QStringLiteral("2"));
            EXPECT_EQ(prompter.meldungen(), QStringList());
            dbase_close();
            d = o.lesen(QStringLiteral("zelart.dbt"));
            EXPECT_EQ(d.size(), 1024 + 700 + (stil == kMemoEndmarke ? 2 : 8));
            EXPECT_EQ(le32(d, 0), 4u);
            EXPECT_EQ(engineMemos(pfad), QStringList({QStringLiteral("erster"), zeichen(700)}));
        }
    }
}

// A record naming a block in the middle of another memo (damaged, or left from before a
// move) is not rewritten in place: the block does not start with the signature, so the
// memo gets a block of its own and the other memo stays whole.
TEST_F(MemoTest, InPlatzNurAufEinemMemoanfang)
{
    memoTabelle(ordner, kMemoBlockkopf, 2);
    ASSERT_EQ(schreibenUndLesen(0, zeichen(1100)), zeichen(1100)); // blocks 1 to 3
    for (const char *block : {"2", "3"}) {
        SCOPED_TRACE(block);
        ASSERT_EQ(dbase_read(1), 1);
        dbase_trText(1, QString::fromLatin1(block));
        ASSERT_EQ(dbase_write(1), 1);
        const quint32 frei = le32(dbt(), 0);
        EXPECT_EQ(schreibenUndLesen(1, QStringLiteral("kurz")), QStringLiteral("kurz"));
        EXPECT_EQ(dbase_feldtext(1).trimmed(), QString::number(frei));
        ASSERT_EQ(dbase_read(0), 1);
        EXPECT_EQ(dbase_dbtreadmemo(1), zeichen(1100));
    }
}

// An interruption after any write of a save (a memo that moves, one rewritten in place, a
// new record with and without a memo) leaves a table that the engine and dbfread read
// alike, every record naming a whole memo: the old or the new one, never one whose first
// block already points elsewhere.
TEST_F(MemoTest, UnterbrechungNachJedemSchreiben)
{
    const QString alt = QStringLiteral("alte Bemerkung");
    const QString neu = QStringLiteral("neue Bemerkung ") + zeichen(740);
    struct Fall {
        const char *name;
        const char *aktion;
        QString text;
    } faelle[] = {{"Memo zieht um", "memo", neu},
                  {"Memo an seinem Platz", "memo", QStringLiteral("kurz")},
                  {"neuer Satz mit Memo", "anhaengen", neu},
                  {"neuer Satz ohne Memo", "anhaengen", QString()}};
    for (int stil : {kMemoEndmarke, kMemoBlockkopf}) {
        for (const Fall &f : faelle) {
            bool fertig = false;
            for (int halt = 1; !fertig; ++halt) {
                SCOPED_TRACE(QStringLiteral("Stil %1, %2, nach Schreiben %3").arg(stil).arg(QLatin1String(f.name)).arg(halt).toStdString());
                ASSERT_LT(halt, 20);
                TestHilfen::TempOrdner o;
                const QString pfad = memoTabelle(o, stil, 2);
                for (int i = 0; i < 2; ++i) {
                    ASSERT_EQ(dbase_read(i), 1);
                    ASSERT_EQ(dbase_dbtwritememo(i, 1, i == 0 ? QStringLiteral("bleibt") : alt), 0);
                }
                dbase_close();
                const int ende = station({{QStringLiteral("VALDRIX_MEMO_AKTION"), QLatin1String(f.aktion)},
                                          {QStringLiteral("VALDRIX_MEMO_TABELLE"), pfad},
                                          {QStringLiteral("VALDRIX_MEMO_SATZ"), QStringLiteral("1")},
                                          {QStringLiteral("VALDRIX_MEMO_TEXT"), f.text},
                                          {QStringLiteral("VALDRIX_MEMO_HALT"), QString::number(halt)}});
                ASSERT_TRUE(ende == 10 || ende == 20) << ende;
                fertig = ende == 10;
                // Before the engine opens it again (the open tidies what it may). The count
                // changes only with an append, and the table the same in both memo styles.
                const bool fremdLesen = stil == kMemoEndmarke && QLatin1String(f.aktion) == QLatin1String("anhaengen");
                const auto fremd = fremdLesen ? fremdeLeser(pfad) : std::nullopt;
                const QStringList m = engineMemos(pfad);
                ASSERT_GE(m.size(), 2);
                EXPECT_EQ(m[0], QStringLiteral("bleibt"));
                if (QLatin1String(f.aktion) == QLatin1String("memo")) {
                    EXPECT_EQ(m.size(), 2);
                    EXPECT_TRUE(m[1] == alt || m[1] == f.text) << m[1].left(40).toStdString();
                    if (fertig)
                        EXPECT_EQ(m[1], f.text);
                } else {
                    EXPECT_EQ(m[1], alt);
                    EXPECT_LE(m.size(), 3);
                    if (m.size() == 3)
                        EXPECT_EQ(m[2], f.text);
                    if (fertig)
                        EXPECT_EQ(m.size(), 3);
                }
                // dbfread reads the dBASE III form (the version byte of these tables).
                if (stil == kMemoEndmarke) {
                    if (const auto d = dbfreadMemos(pfad))
                        EXPECT_EQ(*d, m);
                }
                // Readers that go by the header's count read it too, the same records.
                if (fremd)
                    EXPECT_EQ(fremd->toStdString(), QStringLiteral("python-dbf %1, ogrinfo %1").arg(m.size()).toStdString());
            }
        }
    }
}
