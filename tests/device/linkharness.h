#pragma once

#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "gcode/gcodebuffer.h"

#include <QEventLoop>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>

// Waits in a real event loop until `condition` holds (or `timeoutMs` passed):
// the controller substitute lives on this thread and must answer at once,
// which a sleeping poll would slow down a hundredfold.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(2);
    deadline.start(timeoutMs);
    loop.exec();
    return condition();
}

// The values of every panel message with `code` among `messages`, in order.
inline QStringList panelValues(const QStringList &messages, SetPanel code)
{
    QStringList found;
    const QString prefix = QStringLiteral("set:%1 value:").arg(int(code));
    for (const QString &message : messages) {
        if (message.startsWith(prefix))
            found.append(message.mid(prefix.size()));
    }
    return found;
}

#define WAIT_VERIFY(condition, timeout)                                                                      \
    do {                                                                                                     \
        waitFor([&]() { return bool(condition); }, timeout);                                                 \
        QVERIFY(condition);                                                                                  \
    } while (0)

#define WAIT_COMPARE(actual, expected, timeout)                                                              \
    do {                                                                                                     \
        waitFor([&]() { return (actual) == (expected); }, timeout);                                          \
        QCOMPARE(actual, expected);                                                                          \
    } while (0)

// How a test sets the link up.
struct LinkOptions
{
    QStringList candidates;     // the scan's port list
    int scanIntervalMs = 2000;  // each candidate's time to answer (generous on a loaded machine)
    int packageTimeoutMs = 50000;
    int silenceQuietMs = 10000;  // a line-mode job's silence before the status query
    int silenceAnswerMs = 10000; // and the wait for an answer after it
    int homingLimitMs = 240000;
    int statusPollMs = 3600000;  // the idle status poll; off unless a test wants it
    bool standardGrbl = false;
    bool continueOnLineError = false;
    int homeOnConnect = -1;      // -1: as the board's kind says
};

// Talks to a LowerGrbl as the panels do, and records the panel messages it
// sends back.
class PanelDriver : public QObject
{
    Q_OBJECT
public:
    void send(SetLower code, const QString &value = QStringLiteral("0"))
    {
        emit lowerSetMessage(QStringList{panelMessageText(code, value)});
    }
    void sendNumber(SetLower code, double value) { emit lowerSetMessage(QStringList{panelMessageNumber(code, value)}); }

    // Values of every message with `code`, in arrival order.
    QStringList values(SetPanel code) const { return panelValues(messages, code); }
    int count(SetPanel code) const { return values(code).size(); }
    QString last(SetPanel code) const
    {
        const QStringList found = values(code);
        return found.isEmpty() ? QString() : found.last();
    }

    LowerGrbl *link = nullptr;
    QStringList messages;

signals:
    void lowerSetMessage(QStringList message);
    void lowerSetGcode(QList<GCodeBuffer> job);
    void lowerSetLines(QList<QByteArray> lines, QList<int> sourceLines);
    void lowerSetFrame(QRectF bound);

protected:
    // Before the link runs: its test settings, and the wiring to this driver.
    void attach(LowerGrbl *lowerGrbl, const LinkOptions &options)
    {
        registerGCodeBufferMetaTypes();
        link = lowerGrbl;
        const QStringList candidates = options.candidates;
        link->setPortListProvider([candidates]() { return candidates; });
        link->setScanIntervalForTest(options.scanIntervalMs);
        link->setPackageTimeoutForTest(options.packageTimeoutMs);
        link->setSilenceTimeoutsForTest(options.silenceQuietMs, options.silenceAnswerMs);
        link->setHomingLimitForTest(options.homingLimitMs);
        link->setStatusPollForTest(options.statusPollMs);
        connect(this, &PanelDriver::lowerSetMessage, link, &LowerGrbl::getPanelMessage);
        connect(this, &PanelDriver::lowerSetGcode, link, &LowerGrbl::grblGcodePrint);
        connect(this, &PanelDriver::lowerSetFrame, link, &LowerGrbl::grblFrameLoc);
        connect(this, &PanelDriver::lowerSetLines, link, &LowerGrbl::grblSendLines);
        connect(link, &LowerGrbl::sendPanelMessage, this, [this](const QStringList &message) {
            messages += message;
        });
    }
    // The device settings of the run, whatever the stored ones say.
    void sendDeviceSettings(const LinkOptions &options)
    {
        sendNumber(LowerStandardGrbl, options.standardGrbl ? 1 : 0);
        sendNumber(LowerContinueOnLineError, options.continueOnLineError ? 1 : 0);
        sendNumber(LowerHomeOnConnect, options.homeOnConnect);
    }
};

// Runs a LowerGrbl on its own thread as the application does.
class LinkHarness : public PanelDriver
{
    Q_OBJECT
public:
    using Options = LinkOptions;

    explicit LinkHarness(const Options &options)
    {
        attach(new LowerGrbl(nullptr), options);
        link->moveToThread(&thread);
        connect(&thread, &QThread::finished, link, &QObject::deleteLater);
        thread.start();
        sendDeviceSettings(options);
    }

    ~LinkHarness() override
    {
        thread.quit();
        thread.wait();
    }

    // Hands a message to the link and returns once the link has handled it.
    void sendAndWait(SetLower code, const QString &value = QStringLiteral("0"))
    {
        QMetaObject::invokeMethod(link, "getPanelMessage", Qt::BlockingQueuedConnection,
                                  Q_ARG(QStringList, QStringList{panelMessageText(code, value)}));
    }

    QThread thread;
};
