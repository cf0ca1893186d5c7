#pragma once

#include "controllersubstitute.h"
#include "linkharness.h"

#include "device/linkclock.h"
#include "device/lowergrbl.h"
#include "device/memorytransport.h"

#include <functional>
#include <memory>

// The link on the test's thread over a MemoryTransport, with the controller
// substitute as its far end and both on one hand-moved clock. Nothing happens
// behind the test's back: the two sides talk when the test lets them
// (settle, runUntil), and time passes only while the test waits for
// something that nothing but time can bring.
class MemoryLinkHarness : public PanelDriver
{
    Q_OBJECT
public:
    MemoryLinkHarness(MemoryTransport *transport, LinkClock *clock, const LinkOptions &options,
                      std::function<void()> settle)
        : m_settle(std::move(settle))
    {
        attach(new LowerGrbl(transport, clock), options);
        sendDeviceSettings(options);
    }
    ~MemoryLinkHarness() override { delete link; }

    // Hands a message to the link, and lets it and the controller answer.
    void sendAndWait(SetLower code, const QString &value = QStringLiteral("0"))
    {
        link->getPanelMessage(QStringList{panelMessageText(code, value)});
        m_settle();
    }

private:
    std::function<void()> m_settle;
};

// One substitute behind one memory port ("mem0"), and a link that connects to it.
struct MemoryConnection
{
    ManualClock clock; // outlives every timer of the link and the substitute
    MemoryTransport *transport = new MemoryTransport; // the link takes it over
    std::unique_ptr<ControllerSubstitute> controller;
    std::unique_ptr<MemoryLinkHarness> link;

    MemoryConnection() { transport->setPorts({QStringLiteral("mem0")}, {QStringLiteral("mem0")}); }
    ~MemoryConnection()
    {
        controller.reset();
        if (!link)
            delete transport;
        link.reset();
    }

    bool open(const ControllerSubstitute::Profile &profile, int packageTimeoutMs = 50000,
              int silenceQuietMs = 10000, int silenceAnswerMs = 10000)
    {
        LinkOptions options;
        options.packageTimeoutMs = packageTimeoutMs;
        options.silenceQuietMs = silenceQuietMs;
        options.silenceAnswerMs = silenceAnswerMs;
        return openWith(profile, options);
    }
    bool openWith(const ControllerSubstitute::Profile &profile, const LinkOptions &options)
    {
        makeController(profile);
        connectLink(options);
        return controller->isOpen();
    }
    // The two steps of openWith, for a test that sets the controller up in between.
    void makeController(const ControllerSubstitute::Profile &profile)
    {
        controller.reset(new ControllerSubstitute(profile, &clock));
        controller->attach(transport);
    }
    void connectLink(LinkOptions options)
    {
        options.candidates = QStringList{QStringLiteral("mem0")};
        link.reset(new MemoryLinkHarness(transport, &clock, options, [this]() { settle(); }));
        link->send(LowerAutoConnect);
    }

    // The controller answers what the link wrote, and the link what it
    // answered, until neither has more to say; no time passes.
    void settle()
    {
        while (controller && controller->takeFromLink()) {
        }
    }

    // Lets the two sides talk, and moves the clock on from one timer to the
    // next while `condition` does not hold, for at most `milliseconds`.
    bool runUntil(const std::function<bool()> &condition, int milliseconds)
    {
        const qint64 deadline = clock.now() + milliseconds;
        for (;;) {
            settle();
            if (condition())
                return true;
            const qint64 due = clock.nextDue();
            if (due < 0 || due > deadline) {
                clock.advance(deadline - clock.now());
                settle();
                return condition();
            }
            clock.advance(due - clock.now());
        }
    }
};

#define RUN_VERIFY(connection, condition, timeout)                                                           \
    do {                                                                                                     \
        (connection).runUntil([&]() { return bool(condition); }, timeout);                                   \
        QVERIFY(condition);                                                                                  \
    } while (0)

#define RUN_COMPARE(connection, actual, expected, timeout)                                                   \
    do {                                                                                                     \
        (connection).runUntil([&]() { return (actual) == (expected); }, timeout);                            \
        QCOMPARE(actual, expected);                                                                          \
    } while (0)
