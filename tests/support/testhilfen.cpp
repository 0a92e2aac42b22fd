/*
 * Gives the test programs their common tools: waiting for conditions, temporary files, write
 * failures on demand, child processes, a display of their own, drops onto widgets and mutated
 * corpus files. The clock factor, the file size limit and the signal handling belong to the whole
 * process, so small objects set them in the constructor and put them back in the destructor. Child
 * tests run in two steps: selbstStarten launches this same program with a filter, then bereit or
 * alleBereitDannWeiter reads its output until the ready mark appears.
 */
#include "tests/support/testhilfen.h"

#include "common/fensterregister.h"
#include "common/warten.h"
#include "platform/uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <random>
#include <sys/resource.h>

namespace TestHilfen {

// The factor is program-wide and the destructor sets 1.0, not the earlier factor, so nested
// objects do not restore one another.
SchnelleUhr::SchnelleUhr(double faktor) { Uhr::setzeFaktor(faktor); }
SchnelleUhr::~SchnelleUhr() { Uhr::setzeFaktor(1.0); }

bool warteBis(const std::function<bool()> &bedingung)
{
    return QTest::qWaitFor(bedingung, kHaengtMs);
}

// Counts the waits it asks for instead of reading a clock. The condition is tested before the
// limit, so 0 still tests once, and 25 tests at 0, 10, 20 and 30 ms before giving up.
bool warteBisProgrammzeit(const std::function<bool()> &bedingung, int programmMs)
{
    constexpr int kSchrittMs = 10;
    for (int gewartet = 0;; gewartet += kSchrittMs) {
        if (bedingung())
            return true;
        if (gewartet >= programmMs)
            return false;
        WartenMs(kSchrittMs);
        // Objects a handler released with deleteLater() go as in QTest's waits.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TempOrdner::TempOrdner() = default;

QString TempOrdner::pfad() const { return m_dir.path(); }

QString TempOrdner::datei(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

void TempOrdner::schreiben(const QString &name, const QByteArray &inhalt) const
{
    QFile f(datei(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray TempOrdner::lesen(const QString &name) const
{
    QFile f(datei(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Permissions alone do not stop root, so a file size limit of 0 makes writing fail there too. That
// limit holds for files anywhere in the process, not just in this folder.
SchreibSperre::SchreibSperre(const QString &ordner)
    : m_ordner(ordner)
{
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
    m_grenze = std::make_unique<DateigroessenGrenze>(0);
}

SchreibSperre::~SchreibSperre()
{
    m_grenze.reset();
    QFile::setPermissions(m_ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

QByteArray bytes(const QString &h)
{
    return QByteArray::fromHex(h.toLatin1());
}

void selbstStarten(QProcess &p, const QString &filter, const QList<QPair<QString, QString>> &umgebung)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, wert] : umgebung)
        env.insert(name, wert);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
}

// The mark may arrive in pieces, so the output is collected before searching. The time limit
// applies to each wait for output, and what is read here is gone for later readers.
bool bereit(QProcess &platz)
{
    QByteArray aus;
    while (!aus.contains("VALDRIX_BEREIT") && platz.waitForReadyRead(kHaengtMs))
        aus += platz.readAllStandardOutput();
    return aus.contains("VALDRIX_BEREIT");
}

// No process gets its byte until all have reported, so they go on together; if one fails to
// report, none is released.
bool alleBereitDannWeiter(const std::vector<std::unique_ptr<QProcess>> &plaetze)
{
    for (const auto &p : plaetze)
        if (!bereit(*p))
            return false;
    for (const auto &p : plaetze)
        p->write("x");
    return true;
}

EigenerXServer::EigenerXServer() : m_server(std::make_unique<QProcess>())
{
    // The server writes the number of a free display to its standard output.
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
    if (!m_server->waitForStarted(kHaengtMs))
        return;
    QByteArray aus;
    // The number is complete only with its line end: display 12 could first arrive as 1.
    while (!aus.contains('\n') && m_server->waitForReadyRead(kHaengtMs))
        aus += m_server->readAllStandardOutput();
    bool ok = false;
    const int n = aus.trimmed().toInt(&ok);
    if (ok)
        m_anzeige = QStringLiteral(":%1").arg(n);
}

EigenerXServer::~EigenerXServer()
{
    beenden();
}

bool EigenerXServer::vorhanden()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

void EigenerXServer::beenden()
{
    if (m_server->state() == QProcess::NotRunning)
        return;
    m_server->terminate();
    // A server that ignores the polite request for 30 seconds is killed; the wait after that
    // collects the ended process.
    if (!m_server->waitForFinished(30000))
        m_server->kill();
    m_server->waitForFinished(30000);
}

QString quellordner() { return QStringLiteral(VALDRIX_QUELLEN_PFAD); }
QString programmordner() { return QStringLiteral(VALDRIX_PROGRAMMORDNER_PFAD); }

QList<QWidget *> fensterDerReihe(const QStringList &klassen)
{
    QList<QWidget *> l;
    for (const QString &k : klassen)
        if (QWidget *w = FensterVon(k))
            l.append(w);
    return l;
}

DateigroessenGrenze::DateigroessenGrenze(qint64 bytes)
{
    struct rlimit alt {};
    ::getrlimit(RLIMIT_FSIZE, &alt);
    m_weich = alt.rlim_cur;
    m_hart = alt.rlim_max;
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // test program.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit neu = alt;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    neu.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &neu);
}

DateigroessenGrenze::~DateigroessenGrenze()
{
    struct rlimit alt {};
    alt.rlim_cur = static_cast<rlim_t>(m_weich);
    alt.rlim_max = static_cast<rlim_t>(m_hart);
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, m_signal);
}

} // namespace TestHilfen

bool TestHilfen::ablegen(QWidget *ziel, const QList<QUrl> &urls)
{
    QMimeData daten;
    daten.setUrls(urls);
    const QPoint p = ziel->rect().center();
    // Qt passes a drop to the widget that accepted the drag, so the enter event has to come first.
    QDragEnterEvent eintritt(p, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &eintritt);
    QDropEvent ablage(QPointF(p), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &ablage);
    return ablage.isAccepted();
}

QList<QByteArray> TestHilfen::korpus(const QString &name)
{
    const QDir ordner(QDir(quellordner()).filePath(QStringLiteral("tests/fuzz/") + name));
    QList<QByteArray> saaten;
    for (const QString &n : ordner.entryList(QDir::Files)) {
        QFile f(ordner.filePath(n));
        if (f.open(QIODevice::ReadOnly))
            saaten << f.readAll();
    }
    return saaten;
}

void TestHilfen::korpusMutationen(const QString &name, unsigned saat, int runden,
                                  const std::function<void(const QByteArray &)> &eingabe)
{
    const QList<QByteArray> saaten = korpus(name);
    for (const QByteArray &s : saaten)
        eingabe(s);
    // The seed choice below divides by the number of seeds.
    if (saaten.isEmpty())
        return;
    std::mt19937 zufall(saat);
    for (int i = 0; i < runden; ++i) {
        QByteArray b = saaten.at(static_cast<qsizetype>(zufall() % saaten.size()));
        // One to eight changes per round, fewer once the bytes are used up, because a position is
        // drawn modulo the size. Truncating at position 0 empties the input, and it is still
        // handed over.
        for (int k = 1 + static_cast<int>(zufall() % 8); k > 0 && !b.isEmpty(); --k) {
            const qsizetype pos = static_cast<qsizetype>(zufall() % b.size());
            switch (zufall() % 4) {
            case 0: b[pos] = static_cast<char>(zufall()); break;
            // A length past the end removes just the rest: position 5 of 8 bytes with length 16
            // takes 3.
            case 1: b.remove(pos, 1 + static_cast<qsizetype>(zufall() % 16)); break;
            case 2: b.insert(pos, b.mid(static_cast<qsizetype>(zufall() % b.size()), 1 + static_cast<qsizetype>(zufall() % 16))); break;
            default: b.truncate(pos); break;
            }
        }
        eingabe(b);
    }
}
