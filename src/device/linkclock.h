#pragma once

#include <QObject>
#include <QtGlobal>

#include <vector>

// A timer of the device link. Every time limit of the link runs on one, so
// the clock behind them decides what "later" means: the system's time in the
// program, a clock the tests move by hand.
class LinkTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // (Re)starts the timer: it fires `milliseconds` from now, and then
    // every `milliseconds` unless it is single-shot.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

class LinkClock
{
public:
    virtual ~LinkClock() = default;
    // A stopped timer owned by `parent`.
    virtual LinkTimer *createTimer(QObject *parent) = 0;
};

// Qt's timers on the thread of the timer's owner.
class SystemClock : public LinkClock
{
public:
    LinkTimer *createTimer(QObject *parent) override;
};

// Time that passes only when advance() is called: timers fire in the order
// they fall due, each at its own moment, without waiting and without an
// event loop. Must outlive the timers it made.
class ManualClock : public LinkClock
{
public:
    ~ManualClock() override;
    LinkTimer *createTimer(QObject *parent) override;

    qint64 now() const { return m_now; }
    // Moves the time on by `milliseconds`, firing every timer that falls due
    // on the way (a repeating timer as often as it falls due).
    void advance(qint64 milliseconds);
    // The earliest moment an active timer fires, or -1 when none is active.
    qint64 nextDue() const;

private:
    class Timer;
    friend class Timer;
    Timer *nextTimerDueBy(qint64 moment) const;

    qint64 m_now = 0;
    quint64 m_starts = 0;
    std::vector<Timer *> m_timers;
};
