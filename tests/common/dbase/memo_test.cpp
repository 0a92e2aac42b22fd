// The memo half of the engine: both styles, in-place rewrites and moves, the soft line
// break, the error states, reading damaged files, and allocation by two workstations.
#include "dbase_fixtur.h"

#include "common/dbase_memo.h"
#include "platform/codepage.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtEndian>

#include <fcntl.h>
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
    EXPECT_TRUE(prompter.meldungen().value(0).contains(QString::fromUtf8("Block außerhalb Größe der dbt-Datei")));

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
    EXPECT_EQ(dbase().inst1.memoStatus, 0);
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
    ASSERT_TRUE(p.waitForFinished(60000));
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
        ASSERT_TRUE(p->waitForFinished(120000));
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
