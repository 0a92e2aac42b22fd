#include "dbase_fixtur.h"

#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void sperreSchreiben(const QString &pfad, const QString &bediener, const QDate &tag)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    TextSpeichern(bediener, f);
    TextSpeichern(tag.toString(QStringLiteral("dd.MM.yyyy")), f);
}

QStringList sperreLesen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString a = TextLaden(f);
    return {a, TextLaden(f)};
}

// Runs this test program once more as another workstation: it carries out one action of
// the helper test below and reports the routine's result as its exit code (+10).
int anderePlatz(const QString &aktion, const QString &tabelle, const QString &bediener, int anzahl = 0)
{
    QProcess p;
    TestHilfen::selbstStarten(p, QStringLiteral("Helfer.Platz"),
                              {{QStringLiteral("VALDRIX_HELFER"), aktion},
                               {QStringLiteral("VALDRIX_HELFER_TABELLE"), tabelle},
                               {QStringLiteral("VALDRIX_HELFER_BEDIENER"), bediener},
                               {QStringLiteral("VALDRIX_HELFER_ANZAHL"), QString::number(anzahl)}});
    p.waitForFinished(TestHilfen::kHaengtMs);
    return p.exitCode() - 10;
}

} // namespace

// Not a test of its own: the other workstation of the tests above and below.
TEST(Helfer, Platz)
{
    const QString aktion = qEnvironmentVariable("VALDRIX_HELFER");
    if (aktion.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const QString tabelle = qEnvironmentVariable("VALDRIX_HELFER_TABELLE");
    int ergebnis = 0;
    if (aktion == QLatin1String("sperren")) {
        dbase().multiUser = true;
        ergebnis = MultiUserDatensatzSperren(tabelle, 17, qEnvironmentVariable("VALDRIX_HELFER_BEDIENER"));
        // What the operator was shown, for the test to read.
        const QByteArray gezeigt = still.meldungen().join(QLatin1Char('\n')).toUtf8();
        (void)!::write(1, gezeigt.constData(), size_t(gezeigt.size()));
    } else if (aktion == QLatin1String("nur_lesen")) {
        // Opens the table twice (as windows do), reads record 0, rewrites it and appends
        // one; what the operator was shown and the text read go to standard output.
        ergebnis = dbase_open(tabelle) + dbase_open(tabelle);
        dbase_read(0);
        const QString gelesen = dbase_feldtext(0);
        ergebnis += dbase_write(0);
        ergebnis += dbase_write(dbase().inst1.anzahl);
        dbase_close();
        const QByteArray gezeigt = "\nVALDRIX_ANFANG\n" + (still.meldungen() << gelesen).join(QLatin1Char('\n')).toUtf8() + "\nVALDRIX_ENDE\n";
        (void)!::write(1, gezeigt.constData(), size_t(gezeigt.size()));
    } else if (aktion == QLatin1String("tabelle_halten")) {
        // Holds the table lock (as a workstation in the middle of its write) until it gets a
        // byte on standard input.
        const QByteArray name = QFile::encodeName(tabelle);
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0)
            std::_Exit(3);
        const char bereit[] = "\nVALDRIX_BEREIT\n";
        (void)!::write(1, bereit, sizeof bereit - 1);
        char los;
        (void)!::read(0, &los, 1);
    } else if (aktion == QLatin1String("sperren_im_gleichschritt")) {
        // After its first look at the lock file this workstation says so on standard
        // output and waits until the test lets all of them go on together.
        dbase().multiUser = true;
        bool gewartet = false;
        dbase().sperreNachDemBlick = [&] {
            if (gewartet)
                return;
            gewartet = true;
            const char bereit[] = "\nVALDRIX_BEREIT\n";
            (void)!::write(1, bereit, sizeof bereit - 1);
            char los;
            (void)!::read(0, &los, 1);
        };
        if (qEnvironmentVariableIsSet("VALDRIX_HELFER_OHNE_LINK"))
            dbase().sperreVerweisen = [](const char *, const char *) {
                errno = EPERM; // as on a file system without hard links
                return -1;
            };
        ergebnis = MultiUserDatensatzSperren(tabelle, 17, qEnvironmentVariable("VALDRIX_HELFER_BEDIENER"));
    } else if (aktion == QLatin1String("anhaengen")) {
        const int anzahl = qEnvironmentVariableIntValue("VALDRIX_HELFER_ANZAHL");
        if (dbase_open(tabelle) != 1)
            std::exit(1);
        for (int i = 0; i < anzahl; ++i) {
            dbase().inst1.satz.fill(' ');
            dbase_trText(0, qEnvironmentVariable("VALDRIX_HELFER_BEDIENER") + QString::number(i));
            // The instance's count lags behind the other's appends: the engine re-reads it.
            if (dbase_write(dbase().inst1.anzahl) != 1)
                std::exit(2);
        }
        dbase_close();
    }
    std::fflush(nullptr);
    std::_Exit(ergebnis + 10);
}

TEST_F(DbaseTest, SperrenAusImEinzelbetrieb)
{
    const QString tab = kleineTabelle();
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Meier")), 1);
    EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 17, QStringLiteral("Meier")), 1);
    EXPECT_FALSE(QFileInfo::exists(SperrdateiName(tab, 17)));
}

TEST_F(DbaseTest, SperrdateiNameNachDemNamenAufDerPlatte)
{
    const QString tab = kleineTabelle(QStringLiteral("TubeStock.DBF"));
    EXPECT_EQ(SperrdateiName(ordner.datei("tubestock.dbf"), 17), ordner.datei("TubeStock_17.dsp"));
    EXPECT_EQ(SperrdateiName(ordner.datei("TubeStock.DBF"), 3), ordner.datei("TubeStock_3.dsp"));
    // Only a trailing ".dbf" goes.
    EXPECT_EQ(SperrdateiName(ordner.datei("a.dbf.alt/x.dbf"), 1), ordner.datei("a.dbf.alt/x_1.dsp"));
}

TEST_F(DbaseTest, SperrfaelleImSelbenProgramm)
{
    dbase().multiUser = true;
    const QString tab = kleineTabelle(QStringLiteral("tubestock.dbf"));
    const QString datei = ordner.datei("tubestock_17.dsp");
    // Yesterday's lock of another operator is taken over.
    sperreSchreiben(datei, QStringLiteral("Meier"), QDate::currentDate().addDays(-1));
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Huber")), 0);
    EXPECT_EQ(sperreLesen(datei), QStringList({QStringLiteral("Huber"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}));
    // Same operator again: double opening.
    prompter.protokoll.clear();
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Huber")), -2);
    EXPECT_EQ(prompter.meldungen(), QStringList(dbase().sperrTexte[2]));
    EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 17, QString()), 2);
    EXPECT_TRUE(QFileInfo::exists(datei));
    // Another operator today, names differing in case only count as others.
    prompter.protokoll.clear();
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("huber")), -1);
    EXPECT_EQ(prompter.meldungen(), QStringList(dbase().sperrTexte[0] + QStringLiteral("Huber") + dbase().sperrTexte[1]));
    EXPECT_EQ(dbase().sperreVerweigert, 1);
    // The holder's own release works once its own attempt succeeded.
    sperreSchreiben(datei, QStringLiteral("Meier"), QDate::currentDate().addDays(-3));
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Huber")), 0);
    EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 17, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 17, QString()), -1);
}

TEST_F(DbaseTest, NichtSchreibbareSperreGiltAlsVerweigert)
{
    dbase().multiUser = true;
    const QString tab = ordner.datei("fehlt/tubestock.dbf"); // a folder that does not exist
    prompter.protokoll.clear();
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 5, QStringLiteral("Meier")), -3);
    EXPECT_EQ(dbase().sperreVerweigert, 1);
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("MultiUserDatensatzSperren: Can't create file '") + ordner.datei("fehlt/tubestock_5.dsp") + QLatin1Char('\'')));
    EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 5, QString()), 2);
}

TEST_F(DbaseTest, SperrTexteAusDenMeldungstexten)
{
    MeldungstextSetzen(924, QStringLiteral("locked by '"));
    MeldungstextSetzen(925, QStringLiteral("'"));
    MeldungstextSetzen(926, QStringLiteral("opened twice"));
    SperrTexteUebernehmen();
    EXPECT_EQ(dbase().sperrTexte[0], Meldungstext(924));
    EXPECT_EQ(dbase().sperrTexte[2], Meldungstext(926));
}

TEST_F(DbaseTest, SperrenZwischenZweiProzessen)
{
    const QString tab = kleineTabelle(QStringLiteral("tubestock.dbf"));
    const QString datei = ordner.datei("tubestock_17.dsp");
    EXPECT_EQ(anderePlatz(QStringLiteral("sperren"), tab, QStringLiteral("Meier")), 0);
    EXPECT_EQ(anderePlatz(QStringLiteral("sperren"), tab, QStringLiteral("Huber")), -1);
    EXPECT_EQ(anderePlatz(QStringLiteral("sperren"), tab, QStringLiteral("Meier")), -2);
    dbase().multiUser = true;
    EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Huber")), -1);
    sperreSchreiben(datei, QStringLiteral("Meier"), QDate::currentDate().addDays(-1));
    EXPECT_EQ(anderePlatz(QStringLiteral("sperren"), tab, QStringLiteral("Huber")), 0);
    EXPECT_EQ(sperreLesen(datei).value(0), QStringLiteral("Huber"));
}

// Several workstations look at the same lock at the same moment (all are held after their
// first look until every one has looked) and then all try to take it: exactly one gets the
// record, the others are refused with the winner's name, whether there was no lock yet or
// an old one, and also where the file system has no hard links.
TEST_F(DbaseTest, NurEinArbeitsplatzBekommtDieSperre)
{
    const QString tab = kleineTabelle(QStringLiteral("tubestock.dbf"));
    const QString datei = ordner.datei("tubestock_17.dsp");
    constexpr int kPlaetze = 6;
    struct Runde {
        bool alteSperre;
        bool ohneLink;
    } runden[] = {{false, false}, {true, false}, {false, false}, {true, false}, {false, true}, {true, true}};
    for (const Runde &r : runden) {
        SCOPED_TRACE(QStringLiteral("alte Sperre %1, ohne Link %2").arg(r.alteSperre).arg(r.ohneLink).toStdString());
        QFile::remove(datei);
        if (r.alteSperre)
            sperreSchreiben(datei, QStringLiteral("Gestern"), QDate::currentDate().addDays(-1));
        std::vector<std::unique_ptr<QProcess>> plaetze;
        for (int i = 0; i < kPlaetze; ++i) {
            auto p = std::make_unique<QProcess>();
            QList<QPair<QString, QString>> umgebung{
                {QStringLiteral("VALDRIX_HELFER"), QStringLiteral("sperren_im_gleichschritt")},
                {QStringLiteral("VALDRIX_HELFER_TABELLE"), tab},
                {QStringLiteral("VALDRIX_HELFER_BEDIENER"), QStringLiteral("Platz%1").arg(i)}};
            if (r.ohneLink)
                umgebung.append({QStringLiteral("VALDRIX_HELFER_OHNE_LINK"), QStringLiteral("1")});
            TestHilfen::selbstStarten(*p, QStringLiteral("Helfer.Platz"), umgebung);
            plaetze.push_back(std::move(p));
        }
        // Every workstation has looked before any goes on.
        ASSERT_TRUE(TestHilfen::alleBereitDannWeiter(plaetze));
        QStringList gewinner;
        int verweigert = 0;
        for (int i = 0; i < kPlaetze; ++i) {
            ASSERT_TRUE(plaetze[i]->waitForFinished(TestHilfen::kHaengtMs));
            const int ergebnis = plaetze[i]->exitCode() - 10;
            if (ergebnis == 0)
                gewinner << QStringLiteral("Platz%1").arg(i);
            else if (ergebnis == -1)
                ++verweigert;
        }
        ASSERT_EQ(gewinner.size(), 1) << gewinner.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(verweigert, kPlaetze - 1);
        EXPECT_EQ(sperreLesen(datei),
                  QStringList({gewinner.first(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}));
    }
}

TEST_F(DbaseTest, ZweiProzesseHaengenJe1000SaetzeAn)
{
    const QString tab = kleineTabelle();
    QList<QProcess *> prozesse;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        auto *p = new QProcess;
        TestHilfen::selbstStarten(*p, QStringLiteral("Helfer.Platz"),
                                  {{QStringLiteral("VALDRIX_HELFER"), QStringLiteral("anhaengen")},
                                   {QStringLiteral("VALDRIX_HELFER_TABELLE"), tab},
                                   {QStringLiteral("VALDRIX_HELFER_BEDIENER"), name},
                                   {QStringLiteral("VALDRIX_HELFER_ANZAHL"), QStringLiteral("1000")}});
        prozesse << p;
    }
    for (QProcess *p : prozesse) {
        EXPECT_TRUE(p->waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p->exitCode(), 10);
        delete p;
    }
    ASSERT_EQ(dbase_open(tab), 1);
    ASSERT_EQ(dbase().inst1.anzahl, 2000u);
    QSet<QString> texte;
    for (quint32 r = 0; r < 2000; ++r) {
        ASSERT_EQ(dbase_read(r), 1);
        texte.insert(dbase_feldtext(0));
    }
    EXPECT_EQ(texte.size(), 2000);
    EXPECT_TRUE(texte.contains(QStringLiteral("A999")) && texte.contains(QStringLiteral("B0")));
}

// The end of the database program removes every lock not from today, whoever wrote it.
TEST_F(DbaseTest, AufraeumenLaesstNurHeutigeSperren)
{
    const QDate heute = QDate::currentDate();
    sperreSchreiben(ordner.datei(QStringLiteral("zelart_3.dsp")), QStringLiteral("Anna"), heute);
    sperreSchreiben(ordner.datei(QStringLiteral("valdrix_7.dsp")), QStringLiteral("Bernd"), heute.addDays(-1));
    sperreSchreiben(ordner.datei(QStringLiteral("REGENERI_1.DSP")), QStringLiteral("Anna"), heute.addDays(-30));
    ordner.schreiben(QStringLiteral("kaputt_2.dsp"), "kein Wert");
    ordner.schreiben(QStringLiteral("leer_4.dsp"), QByteArray());
    ordner.schreiben(QStringLiteral("andere.dat"), "bleibt");
    MultiUserSperrenAufraeumen(ordner.pfad() + QLatin1Char('/'));
    QStringList da = QDir(ordner.pfad()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(da, QStringList({QStringLiteral("andere.dat"), QStringLiteral("zelart_3.dsp")}));
}

// ---- Locks on a folder several accounts share ----

// A new lock file takes its folder's read and write permissions, whatever the umask of the
// account that takes it: every account that may write the folder reads who holds the
// record. The same where the file system has no hard links.
TEST_F(DbaseTest, SperrdateiNimmtDieRechteDesOrdners)
{
    dbase().multiUser = true;
    struct Fall {
        mode_t ordner;
        mode_t datei;
    } faelle[] = {{0700, 0600}, {0750, 0640}, {0770, 0660}, {0775, 0664}, {0777, 0666}, {02770, 0660}};
    for (bool ohneLink : {false, true}) {
        for (const Fall &f : faelle) {
            SCOPED_TRACE(QStringLiteral("Ordner %1, ohne Link %2").arg(f.ordner, 0, 8).arg(ohneLink).toStdString());
            TestHilfen::TempOrdner o;
            const QString geteilt = o.datei(QStringLiteral("geteilt"));
            ASSERT_TRUE(QDir().mkpath(geteilt));
            const QString tab = geteilt + QStringLiteral("/tubestock.dbf");
            ASSERT_TRUE(DbaseTabelleAnlegen(tab, {{QStringLiteral("NAME"), 'C', 10, 0}}, 0));
            ASSERT_EQ(::chmod(QFile::encodeName(geteilt).constData(), f.ordner), 0);
            if (ohneLink)
                dbase().sperreVerweisen = [](const char *, const char *) {
                    errno = EPERM;
                    return -1;
                };
            const mode_t vorher = ::umask(077);
            const int ergebnis = MultiUserDatensatzSperren(tab, 3, QStringLiteral("Meier"));
            ::umask(vorher);
            dbase().sperreVerweisen = nullptr;
            ASSERT_EQ(ergebnis, 0);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(SperrdateiName(tab, 3)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, f.datei);
            EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 3, QString()), 0);
        }
    }
}

// A lock that cannot be read (being written, damaged) counts as held by someone unknown:
// refused with "?" as the holder and left as it is, never taken over as free.
TEST_F(DbaseTest, UnlesbareSperreGiltAlsGehalten)
{
    dbase().multiUser = true;
    const QString tab = kleineTabelle(QStringLiteral("tubestock.dbf"));
    const QString datei = ordner.datei("tubestock_17.dsp");
    QBuffer nurBediener;
    nurBediener.open(QIODevice::WriteOnly);
    TextSpeichern(QStringLiteral("Meier"), nurBediener);
    const QByteArray inhalte[] = {QByteArray(), QByteArray("kein Wert"), nurBediener.data()};
    for (const QByteArray &inhalt : inhalte) {
        SCOPED_TRACE(inhalt.toStdString());
        ordner.schreiben(QStringLiteral("tubestock_17.dsp"), inhalt);
        prompter.protokoll.clear();
        EXPECT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Huber")), -1);
        EXPECT_EQ(dbase().sperreVerweigert, 1);
        EXPECT_EQ(prompter.meldungen(), QStringList(dbase().sperrTexte[0] + QLatin1Char('?') + dbase().sperrTexte[1]));
        EXPECT_EQ(ordner.lesen(QStringLiteral("tubestock_17.dsp")), inhalt);
        EXPECT_TRUE(DatensatzFremdGesperrt(tab, 17, QStringLiteral("Huber")));
        EXPECT_EQ(MultiUserDatensatzFreigeben(tab, 17, QString()), 2);
        EXPECT_TRUE(QFileInfo::exists(datei));
    }
}

namespace {
// Runs the helper workstation as the account 'nobody' (setpriv), for the test below.
int alsNobody(const QString &tabelle, const QString &bediener, QString *gezeigt,
              const QString &aktion = QStringLiteral("sperren"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALDRIX_HELFER"), aktion);
    env.insert(QStringLiteral("VALDRIX_HELFER_TABELLE"), tabelle);
    env.insert(QStringLiteral("VALDRIX_HELFER_BEDIENER"), bediener);
    env.insert(QStringLiteral("HOME"), QFileInfo(tabelle).absolutePath());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                        QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                        QStringLiteral("--gtest_filter=Helfer.Platz")});
    if (!p.waitForFinished(TestHilfen::kHaengtMs))
        return -100;
    *gezeigt = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode() - 10;
}
} // namespace

// Two accounts on one folder: the lock 'root' takes is read by 'nobody', who is refused
// with the holder's name; a lock 'nobody' may not read counts as held, never as free.
TEST_F(DbaseTest, ZweitesKontoAufDemselbenOrdner)
{
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_list_tests")}) != 0)
        GTEST_SKIP() << "needs root and setpriv to run this test program as 'nobody'";
    // The test's own folder is opened for passing through, the shared folder below it for
    // everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.pfad()).constData(), 0711), 0);
    const QString geteilt = ordner.datei(QStringLiteral("geteilt"));
    ASSERT_TRUE(QDir().mkpath(geteilt));
    ASSERT_EQ(::chmod(QFile::encodeName(geteilt).constData(), 0777), 0);
    const QString tab = geteilt + QStringLiteral("/tubestock.dbf");
    ASSERT_TRUE(DbaseTabelleAnlegen(tab, {{QStringLiteral("NAME"), 'C', 10, 0}}, 0));
    const QString datei = SperrdateiName(tab, 17);

    dbase().multiUser = true;
    const mode_t vorher = ::umask(077);
    ASSERT_EQ(MultiUserDatensatzSperren(tab, 17, QStringLiteral("Meier")), 0);
    ::umask(vorher);
    QString gezeigt;
    EXPECT_EQ(alsNobody(tab, QStringLiteral("Huber"), &gezeigt), -1);
    EXPECT_TRUE(gezeigt.contains(dbase().sperrTexte[0] + QStringLiteral("Meier") + dbase().sperrTexte[1])) << gezeigt.toStdString();
    EXPECT_EQ(sperreLesen(datei).value(0), QStringLiteral("Meier"));

    // Today's lock that only its owner may read.
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0600), 0);
    EXPECT_EQ(alsNobody(tab, QStringLiteral("Huber"), &gezeigt), -1);
    EXPECT_TRUE(gezeigt.contains(dbase().sperrTexte[0] + QLatin1Char('?') + dbase().sperrTexte[1])) << gezeigt.toStdString();
    EXPECT_EQ(sperreLesen(datei).value(0), QStringLiteral("Meier"));
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.pfad()).constData(), 0700), 0);
}

// A table of another account that this one may only read (mode 0644): it opens with one
// notice naming the file, however often it is opened; its records are read; each write is
// refused with one message naming the file and the cause, and the file stays as it was.
TEST_F(DbaseTest, TabelleNurMitLeserechtOeffnetNurLesend)
{
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_list_tests")}) != 0)
        GTEST_SKIP() << "needs root and setpriv to run this test program as 'nobody'";
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.pfad()).constData(), 0755), 0);
    const QString tab = kleineTabelle(QStringLiteral("zelart.dbf"));
    ASSERT_EQ(dbase_open(tab), 1);
    anhaengen({QStringLiteral("EL84")});
    dbase_close();
    ASSERT_EQ(::chmod(QFile::encodeName(tab).constData(), 0644), 0);
    const QByteArray vorher = ordner.lesen(QStringLiteral("zelart.dbf"));
    QString gezeigt;
    EXPECT_EQ(alsNobody(tab, QString(), &gezeigt, QStringLiteral("nur_lesen")), 2);
    const QStringList z = gezeigt.section(QStringLiteral("VALDRIX_ANFANG\n"), 1).section(QStringLiteral("\nVALDRIX_ENDE"), 0, 0).split(QLatin1Char('\n'));
    ASSERT_EQ(z.size(), 4) << gezeigt.toStdString();
    EXPECT_TRUE(z[0].startsWith(QStringLiteral("Hinweis")) && z[0].contains(tab) && z[0].contains(QStringLiteral("kein Schreibrecht")))
        << z[0].toStdString();
    for (int i : {1, 2})
        EXPECT_EQ(z[i], QString::fromUtf8("Fehler: die Datei %1 kann nicht gespeichert werden: kein Schreibrecht").arg(tab));
    EXPECT_EQ(z[3], QStringLiteral("EL84"));
    EXPECT_EQ(ordner.lesen(QStringLiteral("zelart.dbf")), vorher);
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.pfad()).constData(), 0700), 0);
}

// ---- The table lock of another workstation ----

// Another workstation holds the table lock while this one appends: after a moment the wait
// window names the table; the operator may stop (an error naming the table, nothing
// written), or the append goes on once the other lets go.
TEST_F(DbaseTest, FremdeTabellensperreWartetSichtbarUndLaesstSichAbbrechen)
{
    TestHilfen::SchnelleUhr uhr;
    const QString tab = kleineTabelle();
    ASSERT_EQ(dbase_open(tab), 1);
    anhaengen({QStringLiteral("erster")});
    for (bool abbrechen : {true, false}) {
        SCOPED_TRACE(abbrechen);
        QProcess andere;
        TestHilfen::selbstStarten(andere, QStringLiteral("Helfer.Platz"),
                                  {{QStringLiteral("VALDRIX_HELFER"), QStringLiteral("tabelle_halten")},
                                   {QStringLiteral("VALDRIX_HELFER_TABELLE"), tab}});
        ASSERT_TRUE(TestHilfen::bereit(andere));
        const QByteArray vorher = ordner.lesen(QStringLiteral("roehren.dbf"));
        prompter.protokoll.clear();
        prompter.warteSchritt = [&](int schritt, const QString &text) {
            EXPECT_TRUE(text.contains(tab)) << text.toStdString();
            if (abbrechen)
                return schritt < 3;
            if (schritt == 3)
                andere.write("x"); // the other workstation lets go
            return schritt < 1000000;
        };
        DbaseInstanz &t = dbase().inst1;
        t.satz.fill(' ');
        dbase_trText(0, QStringLiteral("zweiter"));
        const int ergebnis = dbase_write(t.anzahl);
        prompter.warteSchritt = nullptr;
        int fenster = 0;
        for (const auto &e : prompter.protokoll)
            fenster += e.art == QLatin1String("warten") && e.text.contains(tab);
        EXPECT_EQ(fenster, 1);
        if (abbrechen) {
            EXPECT_EQ(ergebnis, 0);
            EXPECT_EQ(prompter.meldungen(), QStringList(QString::fromUtf8("Fehler: die Datei ") + tab
                                                        + QString::fromUtf8(" ist von einer anderen Station gesperrt - es wurde nichts gespeichert")));
            EXPECT_EQ(ordner.lesen(QStringLiteral("roehren.dbf")), vorher);
            andere.write("x");
        } else {
            EXPECT_EQ(ergebnis, 1);
            EXPECT_EQ(prompter.meldungen(), QStringList());
            dbase_anzahlholen();
            EXPECT_EQ(t.anzahl, 2u);
        }
        // It may have ended while this one's wait let events through.
        ASSERT_TRUE(andere.state() == QProcess::NotRunning || andere.waitForFinished(TestHilfen::kHaengtMs));
    }
}
