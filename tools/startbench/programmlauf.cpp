/*
 * Copies a built tester program into a folder made to look like a workstation in use, then runs it
 * there as a child process and measures its start. ordnerAnlegen has to come first, then starten,
 * then warten once for each word expected on the program's standard output. The warten calls share
 * one buffer and drop the lines they pass over, so words must be awaited in the order in which the
 * program prints them. Results stay in the Lauf's members, and a failed start or wait leaves its
 * reason in fehler.
 */
#include "tools/startbench/programmlauf.h"

#include "common/TfrmUebersetzung.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/updateoptionen.h"
#include "common/zustand.h"
#include "platform/bereitmeldung.h"
#include "platform/portliste.h"
#include "platform/seriellport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>

namespace Programmlauf {

namespace {

constexpr const char *kTestdrucker = "Protokolldrucker";

// The other programs of the folder are not needed to start the tester program.
bool andererProgramm(const QFileInfo &f, const QString &valdrix)
{
    // The empty suffix limits this to bare program names: an executable file such as libx.so is
    // still copied.
    return f.isFile() && f.isExecutable() && f.absoluteFilePath() != valdrix && f.suffix().isEmpty();
}

} // namespace

// The target must exist and be fresh, because QFile::copy refuses to overwrite and the first
// failed copy ends the set-up, leaving the files copied so far. The name put into bibliothek()
// also stays set in the calling process.
bool ordnerAnlegen(const QString &valdrix, const QString &ziel)
{
    const QFileInfo programm(valdrix);
    if (!programm.isExecutable()) {
        std::fprintf(stderr, "no tester program at %s (build first)\n", qPrintable(valdrix));
        return false;
    }
    const QDir quelle = programm.absoluteDir();
    QDirIterator it(quelle.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        // Keeps the layout of subfolders: a/b.csv beside the program becomes a/b.csv in the
        // target.
        const QString pfad = QDir(ziel).filePath(quelle.relativeFilePath(f.absoluteFilePath()));
        if (f.isDir()) {
            QDir().mkpath(pfad);
            continue;
        }
        if (andererProgramm(f, programm.absoluteFilePath()) || f.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (!QFile::copy(f.absoluteFilePath(), pfad)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(f.absoluteFilePath()));
            return false;
        }
    }
    // A workstation that has been set up: the language chosen (German), the user options
    // holding a name,
    bibliothek().datenerfasser = QStringLiteral("Messplatz");
    const bool sprache = TagDateiSchreiben(QDir(ziel).filePath(spracheSprDatei()),
                                           [](QIODevice &d) { TextSpeichern(deutschSprachdatei(), d); });
    // and a protocol printer chosen (a test printer writing a PDF file), so that the start-up
    // restores a printer as on a workstation in use.
    const bool drucker = TagDateiSchreiben(QDir(ziel).filePath(QStringLiteral("printer_protocol.dat")), [](QIODevice &d) {
        TextSpeichern(QString::fromLatin1(kTestdrucker), d);
        IntSpeichern(0, d);
        IntSpeichern(1, d);
        IntSpeichern(0, d);
    });
    if (!sprache || !drucker || !UpdateOptionenSpeichern(QDir(ziel).filePath(QStringLiteral("UpdateOptionen.dat")))) {
        std::fprintf(stderr, "cannot write the settings of a set-up workstation into %s\n", qPrintable(ziel));
        return false;
    }
    // No port to search: the search skips every port the machine lists.
    for (const PortListenEintrag &e : Portliste::eintraege(Portliste::systemPorts(), ziel)) {
        const int n = PortTabelle::nummer(e.geraetepfad, ziel);
        // The file's existence is the mark, so it stays empty: port number 3 gives
        // disableCOM3.dat. Entries without a positive number get none.
        if (n > 0) {
            QFile marker(QDir(ziel).filePath(QStringLiteral("disableCOM%1.dat").arg(n)));
            if (!marker.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

Lauf::Lauf(QString programm, QStringList argumente, QString ordner, int sekunden)
    : m_programm(std::move(programm)), m_argumente(std::move(argumente)), m_ordner(std::move(ordner)),
      m_sekunden(sekunden)
{
}

Lauf::~Lauf()
{
    // Ends a program still running before the caller removes its folder or starts the next run.
    if (m_prozess.state() != QProcess::NotRunning) {
        m_prozess.kill();
        m_prozess.waitForFinished(5000);
    }
}

bool Lauf::starten()
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(BereitMeldung::variable()), QString::number(m_sekunden));
    umgebung.insert(QStringLiteral("VALDRIX_TESTDRUCKER"),
                    QString::fromLatin1(kTestdrucker) + QLatin1Char('=') + QDir(m_ordner).filePath(QStringLiteral("protokoll.pdf")));
    m_prozess.setProcessEnvironment(umgebung);
    m_prozess.setWorkingDirectory(m_ordner);
    m_prozess.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output is parsed; unread error text would otherwise pile up in the QProcess
    // buffer.
    m_prozess.setStandardErrorFile(QProcess::nullDevice());
    // Started before the process, so that the wall time includes creating it.
    m_uhr.start();
    m_prozess.start(m_programm, m_argumente);
    if (!m_prozess.waitForStarted(10000)) {
        fehler = QStringLiteral("cannot start %1").arg(m_programm);
        return false;
    }
    return true;
}

bool Lauf::warten(const char *wort, int zeitlimitMs)
{
    QElapsedTimer grenze;
    grenze.start();
    for (;;) {
        qsizetype ende;
        // Complete lines are used up before the time limit and the process state are looked at, so
        // a line printed just before the exit still counts.
        while ((ende = m_puffer.indexOf('\n')) >= 0) {
            const QByteArray zeile = m_puffer.left(ende).trimmed();
            m_puffer.remove(0, ende + 1);
            const QList<QByteArray> teile = zeile.split(' ');
            if (teile.size() < 2 || teile.at(0) != wort)
                continue;
            // Nanoseconds become ms and KB become MB: "bereit 250000000 51200" gives 250 ms and 50
            // MB. A missing third field gives 0.
            const double cpuMs = teile.at(1).toDouble() / 1e6;
            const double speicherMb = teile.value(2).toDouble() / 1024.0;
            if (teile.at(0) == "bereit") {
                // Taken when the line is read, not when it was printed, so a late call of warten
                // lengthens the result.
                wandBereitMs = m_uhr.nsecsElapsed() / 1e6;
                cpuBereitMs = cpuMs;
                spitzeBereitMb = speicherMb;
            } else {
                cpuEndeMs = cpuMs;
            }
            return true;
        }
        const qint64 rest = zeitlimitMs - grenze.elapsed();
        if (rest <= 0) {
            fehler = QStringLiteral("%1: no '%2' line within %3 ms").arg(m_programm, QLatin1String(wort)).arg(zeitlimitMs);
            return false;
        }
        // An ended process counts as failed only once its remaining output has been fetched.
        if (m_prozess.state() == QProcess::NotRunning && m_prozess.bytesAvailable() == 0) {
            fehler = QStringLiteral("%1 ended before '%2'").arg(m_programm, QLatin1String(wort));
            return false;
        }
        // Waits one second at most, so the process state and the limit are checked again even when
        // no output comes.
        if (m_prozess.bytesAvailable() == 0)
            m_prozess.waitForReadyRead(static_cast<int>(std::min<qint64>(rest, 1000)));
        m_puffer += m_prozess.readAllStandardOutput();
    }
}

// Judges by environment variables alone, which starten also hands on to the program. An empty
// QT_QPA_PLATFORM counts as not set.
QString anzeige()
{
    const QString plattform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!plattform.isEmpty())
        return plattform;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return QStringLiteral("wayland");
    return QStringLiteral("xcb (DISPLAY %1)").arg(qEnvironmentVariable("DISPLAY"));
}

} // namespace Programmlauf
