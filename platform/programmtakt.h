#pragma once
// A timer on the program clock: timeout() comes once per interval of program time, so a
// window's 100-ms or 1-s timer keeps its meaning when tests speed the clock up. The real
// timer behind it wakes at the real length of the interval (at least 1 ms) and catches up
// with the intervals that passed meanwhile.
#include <QObject>
#include <QTimer>

class ProgrammTakt : public QObject {
    Q_OBJECT
public:
    explicit ProgrammTakt(int intervallMs, QObject *parent = nullptr);

    int intervall() const { return m_intervall; }
    // A new interval (at least 1 ms of program time); a running timer keeps its next due
    // time and wakes at the new length from then on.
    void setIntervall(int intervallMs);
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

signals:
    void timeout();

private:
    void wecken();
    int echtesIntervall() const;

    QTimer m_timer;
    int m_intervall;
    double m_faellig = 0.0;
};
