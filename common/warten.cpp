#include "common/warten.h"
#include "common/programmstart.h"

#include "common/texthilfen.h"
#include "platform/shell.h"
#include "platform/uhr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

bool (*g_regel)() = nullptr;
bool g_regelLaeuft = false;
// The event loops of the WartenMs calls now waiting, innermost last.
std::vector<QEventLoop *> &wartende()
{
    static std::vector<QEventLoop *> w;
    return w;
}

} // namespace

void WarteRegelSetzen(bool (*regel)())
{
    g_regel = regel;
}

bool WarteRegelFragen()
{
    // The rule's own switch-off waits for its echo: those waits ask it no second time.
    if (!g_regel || g_regelLaeuft)
        return false;
    g_regelLaeuft = true;
    const bool ende = g_regel();
    g_regelLaeuft = false;
    return ende;
}

void WartenWecken()
{
    for (QEventLoop *s : wartende())
        s->quit();
}

void WartenMs(int ms)
{
    if (ms <= 0)
        return;
    if (WarteRegelFragen()) {
        // The wait ends at once, but what is already waiting still goes through (the tick
        // that ends a live run, the operator's stop or close): a loop of such waits never
        // starves the handlers that end it.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    const double ende = Uhr::jetztMs() + ms;
    if (!QCoreApplication::instance()) {
        while (Uhr::jetztMs() < ende)
            QThread::usleep(200);
        return;
    }
    // Whatever is already waiting (posted events, due timers) goes through in every wait,
    // however short the wait is: a wait that only ran its own wake-up timer would pass
    // over messages that were there before it began.
    QCoreApplication::processEvents();
    if (WarteRegelFragen())
        return;
    QEventLoop schleife;
    QTimer wecker;
    wecker.setSingleShot(true);
    wecker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wecker, &QTimer::timeout, &schleife, &QEventLoop::quit);
    wartende().push_back(&schleife);
    struct Austragen {
        QEventLoop *s;
        ~Austragen() { std::erase(wartende(), s); }
    } austragen{&schleife};
    for (;;) {
        const double rest = ende - Uhr::jetztMs();
        if (rest <= 0)
            break;
        wecker.start(static_cast<int>(std::ceil(Uhr::echteMs(rest))));
        schleife.exec();
        if (WarteRegelFragen())
            break;
    }
}

void WartenPraezise(double ms)
{
    // The thread sleeps until shortly before the end and spins the rest: the end stays as
    // precise as a spin, the CPU is free meanwhile, and no event of the program runs (the
    // thread does not enter its event loop).
    constexpr double kSpinEchtMs = 0.5;
    if (WarteRegelFragen())
        return;
    const double start = Uhr::jetztMs();
    for (;;) {
        const double rest = ms - (Uhr::jetztMs() - start);
        if (rest < 0)
            return;
        const double schlaf = Uhr::echteMs(rest) - kSpinEchtMs;
        if (schlaf <= 0)
            break;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(schlaf));
    }
    while (Uhr::jetztMs() - start <= ms) {
    }
}

bool NachrichtenPumpe::pumpen()
{
    if (m_seit.isValid() && m_seit.elapsed() < m_intervallMs)
        return false;
    m_seit.start();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return true;
}

namespace {

int aufProzessWarten(QProcess &p)
{
    while (p.state() != QProcess::NotRunning) {
        p.waitForFinished(0);
        WartenMs(100);
    }
    return p.exitCode();
}

} // namespace

int ProgrammStartenUndWarten(const QString &kommandozeile)
{
    // A command line the buffer cannot hold is refused rather than cut, so a shortened
    // line never starts something else.
    if (kommandozeile.size() > kPufferGroesse - 1)
        return -1;
    TextNachPuffer(kommandozeile);
    const QStringList teile = QProcess::splitCommand(kommandozeile);
    if (teile.isEmpty())
        return -1;
    std::unique_ptr<QProcess> p(Shell::starten(teile.first(), teile.mid(1)));
    if (!p)
        return -1;
    return aufProzessWarten(*p);
}

int ProgrammStartenUndWarten(const QString &programm, const QStringList &argumente)
{
    if (programm.isEmpty())
        return -1;
    std::unique_ptr<QProcess> p(Shell::starten(programm, argumente));
    if (!p)
        return -1;
    return aufProzessWarten(*p);
}

int ShellAusfuehrenUndWarten(const QString &datei, const QString &verb)
{
    if (Shell::istProgramm(datei)) {
        std::unique_ptr<QProcess> p(Shell::starten(datei, {}));
        if (p)
            aufProzessWarten(*p);
        return 0;
    }
    // Documents and addresses go to the desktop's application, which may already be
    // running: there is no process to wait for.
    if (verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0)
        Shell::oeffnen(datei);
    QCoreApplication::processEvents();
    return 0;
}

bool PlatzhalterPasst(QStringView muster, QStringView text, bool klein)
{
    auto zeichen = [&](qsizetype i) { return klein ? text[i].toLower() : text[i]; };
    const qsizetype pn = muster.size();
    const qsizetype tn = text.size();
    qsizetype p = 0, t = 0, sternP = -1, sternT = -1;
    while (t < tn) {
        if (p < pn && muster[p] == QLatin1Char('*')) {
            if (p == pn - 1)
                return true;
            sternP = p++;
            sternT = t;
            continue;
        }
        if (p < pn && (muster[p] == QLatin1Char('?') || muster[p] == zeichen(t))) {
            ++p;
            ++t;
            continue;
        }
        if (sternP >= 0) {
            p = sternP + 1;
            t = ++sternT;
            continue;
        }
        return false;
    }
    while (p < pn && muster[p] == QLatin1Char('*'))
        ++p;
    return p == pn;
}

int PlatzhalterVergleich(const QString &musterIn, const QString &textIn, int grossKlein)
{
    if (textIn.isEmpty())
        return 1;
    if (musterIn.isEmpty())
        return 0;
    const bool klein = grossKlein == 0;
    return PlatzhalterPasst(klein ? musterIn.toLower() : musterIn, textIn, klein) ? 0 : 1;
}

int ZeichenzellenHoehe(int dpi, double hoeheMm)
{
    return static_cast<int>(std::ceil(dpi * hoeheMm / 25.4));
}

void TextGedrehtAusgeben(const QString &text, QPainter &canvas, int x, int y, double hoeheMm, double winkelGrad)
{
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : 96;
    QFont schrift = canvas.font();
    schrift.setPixelSize(std::max(1, ZeichenzellenHoehe(dpi, hoeheMm)));
    schrift.setBold(true);
    schrift.setItalic(false);
    schrift.setUnderline(false);
    schrift.setStrikeOut(false);
    canvas.save();
    canvas.setFont(schrift);
    canvas.translate(x, y);
    // Tenths of a degree, fraction cut off; Qt turns clockwise, the text turns the other way.
    canvas.rotate(-std::trunc(winkelGrad * 10.0) / 10.0);
    canvas.drawText(QPointF(0, QFontMetrics(schrift, canvas.device()).ascent()), text);
    canvas.restore();
}
