/*
 * Two clocks drive the link's timers: one wraps QTimer, the other keeps time that moves only when
 * advance() is called. The manual clock holds a list of the timers it created. Each timer adds
 * itself to that list when built and removes itself when destroyed. The clock's destructor clears
 * each timer's back pointer, so a timer destroyed later leaves the list alone. advance() keeps
 * firing the active timer due earliest, with ties going to the earlier start, until none is due by
 * the target.
 */
#include "device/linkclock.h"

#include <QTimer>

#include <algorithm>

namespace {

class SystemTimer : public LinkTimer
{
public:
    explicit SystemTimer(QObject *parent)
        : LinkTimer(parent)
        , m_timer(new QTimer(this))
    {
        // QTimer's timeout is passed on as the LinkTimer signal that the link connects to.
        connect(m_timer, &QTimer::timeout, this, &LinkTimer::timeout);
    }
    void start(int milliseconds) override { m_timer->start(milliseconds); }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }
    void setSingleShot(bool singleShot) override { m_timer->setSingleShot(singleShot); }

private:
    QTimer *m_timer;
};

} // namespace

LinkTimer *SystemClock::createTimer(QObject *parent)
{
    return new SystemTimer(parent);
}

class ManualClock::Timer : public LinkTimer
{
public:
    Timer(ManualClock *clock, QObject *parent)
        : LinkTimer(parent)
        , m_clock(clock)
    {
        m_clock->m_timers.push_back(this);
    }
    ~Timer() override
    {
        // Null once the clock is gone; see the clock's destructor.
        if (m_clock) {
            auto &timers = m_clock->m_timers;
            timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        }
    }
    void start(int milliseconds) override
    {
        m_interval = std::max(0, milliseconds);
        m_due = m_clock->m_now + m_interval;
        // Timers due at the same moment fire in the order they were started, e.g. two 10 ms timers
        // started at 0 fire at 10 in that order.
        m_order = ++m_clock->m_starts;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }

    void fire()
    {
        if (m_singleShot) {
            m_active = false;
        } else {
            // A zero interval still lets time go on.
            m_due += std::max(1, m_interval);
            // A fresh order puts a repeated timer behind others already due at its next moment.
            m_order = ++m_clock->m_starts;
        }
        emit timeout();
    }

    ManualClock *m_clock;
    qint64 m_due = 0;
    quint64 m_order = 0;
    int m_interval = 0;
    bool m_active = false;
    bool m_singleShot = false;
};

ManualClock::~ManualClock()
{
    for (Timer *timer : m_timers)
        timer->m_clock = nullptr;
}

LinkTimer *ManualClock::createTimer(QObject *parent)
{
    return new Timer(this, parent);
}

ManualClock::Timer *ManualClock::nextTimerDueBy(qint64 moment) const
{
    Timer *next = nullptr;
    for (Timer *timer : m_timers) {
        if (!timer->m_active || timer->m_due > moment)
            continue;
        if (!next || timer->m_due < next->m_due
            || (timer->m_due == next->m_due && timer->m_order < next->m_order))
            next = timer;
    }
    return next;
}

qint64 ManualClock::nextDue() const
{
    qint64 due = -1;
    for (const Timer *timer : m_timers) {
        if (timer->m_active && (due < 0 || timer->m_due < due))
            due = timer->m_due;
    }
    return due;
}

void ManualClock::advance(qint64 milliseconds)
{
    const qint64 target = m_now + std::max<qint64>(0, milliseconds);
    // The search runs again after each firing because a timeout handler may start or stop timers;
    // a repeating 300 ms timer fires at 300, 600 and 900 on advance(1000).
    while (Timer *timer = nextTimerDueBy(target)) {
        m_now = std::max(m_now, timer->m_due);
        timer->fire();
    }
    m_now = target;
}
