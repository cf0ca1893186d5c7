// The window with its device link on its thread, talking through a
// pseudo-terminal to the controller substitute.
#include "app/commandline.h"
#include "app/linkstate.h"
#include "app/mainwindow.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "controllersubstitute.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "ptypair.h"
#include "resources/scriboresources.h"
#include "scripteddialogs.h"

#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int Wait = 30000;

// Waits in a real event loop: the substitute lives on this thread.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = Wait)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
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

} // namespace

class TestMainWindowLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<PtyPair> pair;
    std::unique_ptr<ControllerSubstitute> controller;
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> dir;

    // A window with a controller on the far end of its (not yet started) link.
    bool createWindow()
    {
        pair = std::make_unique<PtyPair>();
        if (!pair->open())
            return false;
        controller = std::make_unique<ControllerSubstitute>();
        if (!controller->open(*pair))
            return false;
        window = std::make_unique<MainWindow>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window->setDialogs(std::move(scripted));
        return true;
    }

    // Starts the link and connects it to the substitute.
    bool connectWindow()
    {
        if (!window && !createWindow())
            return false;
        const QString host = pair->hostPath();
        window->deviceLink()->setPortListProvider([host]() { return QStringList{host}; });
        window->deviceLink()->setScanIntervalForTest(5000);
        window->startDeviceLink();
        window->sendLowerMessage({panelMessageText(LowerAutoConnect, QStringLiteral("0"))});
        return waitFor([this]() { return window->linkState()->isConnected(); });
    }

private slots:
    void initTestCase() { initScriboResources(); }

    void init()
    {
        QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application))
            .clear();
        dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        window.reset();
        controller.reset();
        pair.reset();
        dir.reset();
    }

    void endToEnd()
    {
        QVERIFY(createWindow());
        const QString design = ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"));
        QVERIFY(window->openFiles({design}));

        // Save G-code: the same bytes as the command line makes.
        const QString saved = dir->filePath(QStringLiteral("shapes.gc"));
        dialogs->saveAnswers = QStringList{saved};
        QVERIFY(window->saveGcodeClicked());
        QProcess cli;
        cli.start(QStringLiteral(SCRIBO_BINARY), {QStringLiteral("--gcode"), design});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray expected = cli.readAllStandardOutput();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(!written.isEmpty());
        if (written != expected) {
            QFile dump(QDir::temp().filePath(QStringLiteral("scribo-window.gc")));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(written);
        }
        QVERIFY(written == expected);

        // Connected, the controller's hardware brings its own compensation
        // defaults; the job sent is the one the window makes then.
        QVERIFY(connectWindow());
        controller->clearRecords();
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        QVERIFY(window->sendLowerGcode());
        QCOMPARE(jobs.count(), 1);
        const QByteArray sent = jobText(jobs.first().first().value<QList<GCodeBuffer>>());
        QVERIFY(window->linkState()->isJobRunning());
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }, 120000));
        QCOMPARE(controller->programEnds(), 1);
        QCOMPARE(controller->programText(), sent);
        QVERIFY(controller->errors().isEmpty());
        QVERIFY(!controller->overrun());

        // Frame it: the head goes round the design's bounds.
        controller->clearRecords();
        QVERIFY(window->sendLowerFrame());
        QVERIFY(waitFor([this]() { return controller->countedLines().size() >= 9; }));
        int moves = 0;
        for (const QByteArray &line : controller->countedLines())
            moves += line.startsWith("G1") || line.contains(" G1") ? 1 : 0;
        QVERIFY2(moves >= 4, qPrintable(QString::number(moves)));
        QVERIFY(dialogs->warnings.isEmpty());
    }

    void quitWhileConnectedSwitchesTheLaserOffAndStops()
    {
        QVERIFY(connectWindow());
        window->sendLowerMessage({panelMessageNumber(LowerIdlePower, 2)});
        window->sendLowerMessage({panelMessageNumber(LowerLaserOpen, 1)});
        QVERIFY(waitFor([this]() { return controller->rawReceived().contains("M3"); }));
        controller->clearRecords();
        QVERIFY(window->close());
        window.reset(); // the link's thread has ended: what it wrote is on the wire
        QVERIFY(waitFor([this]() { return controller->realtimeCount('\x18') > 0; }));
        const QByteArray received = controller->rawReceived();
        const int laserOff = received.indexOf("S0 G0 M5\n");
        const int stop = received.lastIndexOf('\x18');
        QVERIFY2(laserOff >= 0, received.constData());
        QVERIFY(received.indexOf("M107\n", laserOff) > laserOff);
        QVERIFY2(stop > laserOff, received.toHex().constData());
    }

    void quitDuringAJobAsksFirst()
    {
        QVERIFY(connectWindow());
        QVERIFY(window->openFiles({ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"))}));
        controller->holdLines(true); // the job cannot finish
        QVERIFY(window->sendLowerGcode());
        QVERIFY(waitFor([this]() { return controller->bytesInFlight() > 0; }));
        const int resetsBefore = controller->realtimeCount('\x18');

        dialogs->confirmAnswers = {false};
        QVERIFY(!window->close());
        QCOMPARE(dialogs->confirmations.size(), 1);
        QVERIFY(window->linkState()->isJobRunning());
        QCOMPARE(controller->realtimeCount('\x18'), resetsBefore);

        dialogs->confirmAnswers = {true};
        QVERIFY(window->close());
        QVERIFY(waitFor([&]() { return controller->realtimeCount('\x18') > resetsBefore; }));
    }
};

SCRIBO_TEST_MAIN(TestMainWindowLink)
#include "test_mainwindow_link.moc"
