#include "platform/programmtakt.h"

#include "platform/uhr.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {
// Intervals handled in one wake-up at most: a bound against a runaway, far above what a
// sped-up clock brings between two wake-ups.
constexpr int kHoechstensJeWecken = 100000;
} // namespace

ProgrammTakt::ProgrammTakt(int intervallMs, QObject *parent) : QObject(parent), m_intervall(std::max(1, intervallMs))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ProgrammTakt::wecken);
}

int ProgrammTakt::echtesIntervall() const
{
    return std::max(1, static_cast<int>(std::lround(Uhr::echteMs(m_intervall))));
}

void ProgrammTakt::setIntervall(int intervallMs)
{
    m_intervall = std::max(1, intervallMs);
    if (m_timer.isActive())
        m_timer.setInterval(echtesIntervall());
}

void ProgrammTakt::start()
{
    m_faellig = Uhr::jetztMs() + m_intervall;
    m_timer.start(echtesIntervall());
}

void ProgrammTakt::stop()
{
    m_timer.stop();
}

void ProgrammTakt::wecken()
{
    m_timer.setInterval(echtesIntervall());
    QPointer<ProgrammTakt> selbst(this);
    for (int n = 0; n < kHoechstensJeWecken && Uhr::jetztMs() >= m_faellig; ++n) {
        m_faellig += m_intervall;
        emit timeout();
        // A receiver may have stopped or deleted the timer.
        if (!selbst || !m_timer.isActive())
            return;
    }
}
