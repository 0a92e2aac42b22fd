#pragma once
// Small fixtures shared by the tests.
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class QProcess;
class QWidget;

namespace TestHilfen {

// Hands every event of the watched object (the application: every event it delivers) to a
// function while it lives, and lets each event through.
class EreignisRueckruf : public QObject {
public:
    EreignisRueckruf(QObject *beobachtet, std::function<void(QObject *, QEvent *)> f)
        : m_beobachtet(beobachtet), m_f(std::move(f))
    {
        m_beobachtet->installEventFilter(this);
    }
    ~EreignisRueckruf() override { m_beobachtet->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        m_f(o, e);
        return false;
    }

private:
    QObject *m_beobachtet;
    std::function<void(QObject *, QEvent *)> m_f;
};

// Runs the program clock faster for the lifetime of the object.
class SchnelleUhr {
public:
    explicit SchnelleUhr(double faktor = 1000.0);
    ~SchnelleUhr();
};

// How long a test waits at most, in real time, for what does not run on the program clock:
// the simulated tester's thread on its pseudo-terminal, a child process, the operating
// system's sockets and signals, the window system. So generous that only a hang runs out;
// a loaded machine (parallel tests on two cores) only makes the wait longer.
inline constexpr int kHaengtMs = 90000;

// Lets events run until bedingung holds; false when it still does not hold after kHaengtMs
// of real time (a hang).
bool warteBis(const std::function<bool()> &bedingung);

// Lets events run, through the program's own delay, until bedingung holds; false when it
// still does not hold after passes of the program clock that add up to programmMs. Each
// pass waits its share on the program clock and lets everything due run, however late a
// loaded machine lets the pass begin: a slow machine gives the program more time, never
// less. For what the program's timers and waits alone bring about.
bool warteBisProgrammzeit(const std::function<bool()> &bedingung, int programmMs);

// A fresh folder that is removed afterwards.
class TempOrdner {
public:
    TempOrdner();
    QString pfad() const;
    QString datei(const QString &name) const;
    void schreiben(const QString &name, const QByteArray &inhalt) const;
    QByteArray lesen(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Writing into a folder fails while the object lives, also for root: the folder is made
// read-only and, since root writes there anyway, no file of the process may grow (a
// write then fails as on a full disk).
class DateigroessenGrenze;
class SchreibSperre {
public:
    explicit SchreibSperre(const QString &ordner);
    ~SchreibSperre();
    SchreibSperre(const SchreibSperre &) = delete;
    SchreibSperre &operator=(const SchreibSperre &) = delete;

private:
    QString m_ordner;
    std::unique_ptr<DateigroessenGrenze> m_grenze;
};

// "69 04 00 00" style hex of bytes, and back.
QString hex(const QByteArray &bytes);
QByteArray bytes(const QString &hex);

// The files of a fuzz corpus below tests/fuzz (the bounded fuzz runs of the tests).
QList<QByteArray> korpus(const QString &name);
// A bounded fuzz run: every file of the corpus, then `runden` mutations of them from a
// seeded source (bytes changed, runs cut out or repeated, cut short), each through eingabe.
void korpusMutationen(const QString &name, unsigned saat, int runden, const std::function<void(const QByteArray &)> &eingabe);

// Drops the URLs on the widget as a mouse drag does (enter, then the drop); true when the
// drop was accepted.
bool ablegen(QWidget *ziel, const QList<QUrl> &urls);

// Starts this test program once more in p (the other workstation or the child process
// of a test), running only the tests of `filter`, disabled ones too, with this process's
// environment plus `umgebung`.
void selbstStarten(QProcess &p, const QString &filter, const QList<QPair<QString, QString>> &umgebung);
// Waits until a started workstation has printed "VALDRIX_BEREIT" (it then waits for a byte
// on its standard input). False when it never got ready.
bool bereit(QProcess &platz);
// Waits until every started workstation has printed "VALDRIX_BEREIT", then lets all of them
// go on at once (one byte on each standard input). False when one never got ready.
bool alleBereitDannWeiter(const std::vector<std::unique_ptr<QProcess>> &plaetze);

// An X server of its own (Xvfb, 1280 x 1024) for a child process that must lose its
// display; it ends with the object at the latest.
class EigenerXServer {
public:
    EigenerXServer();
    ~EigenerXServer();
    EigenerXServer(const EigenerXServer &) = delete;
    EigenerXServer &operator=(const EigenerXServer &) = delete;
    // Whether Xvfb is installed.
    static bool vorhanden();
    // The display (":N") the server chose; empty when it did not start.
    QString anzeige() const { return m_anzeige; }
    // Ends the server as at a log-out: its clients lose their connection.
    void beenden();

private:
    std::unique_ptr<QProcess> m_server;
    QString m_anzeige;
};

// The folder of the source tree and of the built program folder.
QString quellordner();
QString programmordner();

// The windows of the classes a program creates (in that order), built; classes the
// program has no window of are left out.
QList<QWidget *> fensterDerReihe(const QStringList &klassen);

// A file size limit (RLIMIT_FSIZE) for the lifetime of the object, with SIGXFSZ ignored,
// so a write past the limit fails as on a full disk instead of ending the process. The
// old limit and signal handling come back afterwards.
class DateigroessenGrenze {
public:
    explicit DateigroessenGrenze(qint64 bytes);
    ~DateigroessenGrenze();
    DateigroessenGrenze(const DateigroessenGrenze &) = delete;
    DateigroessenGrenze &operator=(const DateigroessenGrenze &) = delete;

private:
    quint64 m_weich = 0;
    quint64 m_hart = 0;
    void (*m_signal)(int) = nullptr;
};

} // namespace TestHilfen
