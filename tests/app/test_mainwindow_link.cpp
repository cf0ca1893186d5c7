// The window with its device link on its thread, talking through a
// pseudo-terminal to the controller substitute.
#include "app/commandline.h"
#include "app/linkstate.h"
#include "app/mainwindow.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "controllersubstitute.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "ptypair.h"
#include "resources/scriboresources.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Default wait of 30 s for waitFor. Jobs pass 120000 where a whole program has to run.
constexpr int Wait = 30000;

// Waits in a real event loop: the substitute lives on this thread.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = Wait)
{
    // When the condition already holds, no event loop is spun at all.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    // Each poll checks the condition inside the running loop, so the substitute's reads and
    // replies and queued signals from the link's thread keep being delivered between checks.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Polling every 2 ms keeps the delay after a change short.
    poll.start(2);
    deadline.start(timeoutMs);
    loop.exec();
    // The condition is checked once more at the end, so a timeout yields false while a condition
    // met just as the deadline fired still passes.
    return condition();
}

} // namespace

// Each test slot builds its own pty pair, substitute and window. cleanup destroys them, so no link
// or port survives into the next test.
class TestMainWindowLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<PtyPair> pair;
    // The substitute sits on the pty's far end and records every byte and line the link sends.
    std::unique_ptr<ControllerSubstitute> controller;
    std::unique_ptr<MainWindow> window;
    // Not owned: setDialogs passes ownership to the window, so this pointer dangles once window is
    // reset.
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> dir;

    // A window with a controller on the far end of its (not yet started) link.
    bool createWindow(const ControllerSubstitute::Profile &profile = ControllerSubstitute::Profile())
    {
        // A new pair is made on every call. Failing to open returns false, so the caller's QVERIFY
        // fails instead of the test going on without a port.
        pair = std::make_unique<PtyPair>();
        if (!pair->open())
            return false;
        // The substitute is ready on the port before any window exists, so the link finds a
        // controller from its first scan.
        controller = std::make_unique<ControllerSubstitute>(profile);
        if (!controller->open(*pair))
            return false;
        window = std::make_unique<MainWindow>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before std::move, because afterwards scripted is empty.
        dialogs = scripted.get();
        window->setDialogs(std::move(scripted));
        return true;
    }

    // Starts the link and connects it to the substitute.
    bool connectWindow()
    {
        // Tests that need a particular profile call createWindow first. The others get a default
        // window here.
        if (!window && !createWindow())
            return false;
        const QString host = pair->hostPath();
        // The link is offered only the pty's host side as a port, so it cannot open a real serial
        // device.
        window->deviceLink()->setPortListProvider([host]() { return QStringList{host}; });
        // A scan interval of 5000 ms.
        window->deviceLink()->setScanIntervalForTest(5000);
        window->startDeviceLink();
        // The message goes through the same path a panel message takes.
        window->sendLowerMessage({panelMessageText(LowerAutoConnect, QStringLiteral("0"))});
        // Returns false when the link is not connected within Wait.
        return waitFor([this]() { return window->linkState()->isConnected(); });
    }

    template<typename T>
    T *find(const char *name) const
    {
        // The search is recursive and by object name, so docks and panels are found anywhere under
        // the window.
        T *found = window->findChild<T *>(QLatin1String(name));
        // The missing name is logged so a failure shows which widget it was. Callers dereference
        // the result.
        if (!found)
            qWarning() << "no widget" << name;
        return found;
    }

    // A one-rectangle outline design at full item speed.
    QString outlineDesign()
    {
        // The file goes into the temporary directory that init made, so it is removed with it.
        const QString path = dir->filePath(QStringLiteral("outline.svg"));
        QFile file(path);
        // The path is returned even when the file could not be written.
        if (file.open(QIODevice::WriteOnly))
            file.write("<svg xmlns='http://www.w3.org/2000/svg' xmlns:lumacraft='http://www.lumacraft.net/scribo' "
                       "width='1875' height='1875'><g><rect x='100' y='100' width='200' height='200' "
                       "style='fill:none;stroke:#000000' lumacraft:scanSpeed='100' lumacraft:scanPower='60'/></g></svg>");
        return path;
    }

    static void grab(QWidget *widget, const QString &name)
    {
        // For the record of what the user sees; not compared.
        const QString folder = QStringLiteral("/tmp/shots-i22");
        // Nothing is saved unless SCRIBO_SHOTS is set and the folder can be made.
        if (qEnvironmentVariableIsSet("SCRIBO_SHOTS") && QDir().mkpath(folder))
            widget->grab().save(folder + QLatin1Char('/') + name);
    }

private slots:
    // Resources are set up once for all slots.
    void initTestCase() { initScriboResources(); }

    void init()
    {
        // The stored settings are wiped before each test, so a saved port, speed or board type
        // from one test cannot leak into the next.
        QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application))
            .clear();
        dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The window, and with it the link's thread, goes first while the substitute and pty still
        // exist. Then the far end closes, then the temporary directory.
        window.reset();
        controller.reset();
        pair.reset();
        dir.reset();
    }

    void endToEnd()
    {
        QVERIFY(createWindow());
        const QString design = ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"));
        // The design opens before any connection, so the G-code saved below depends on no board.
        QVERIFY(window->openFiles({design}));

        // Save G-code: the same bytes as the command line makes.
        const QString saved = dir->filePath(QStringLiteral("shapes.gc"));
        // The scripted save dialog answers with this path.
        dialogs->saveAnswers = QStringList{saved};
        QVERIFY(window->saveGcodeClicked());
        QProcess cli;
        // The command-line tool converts the same design, and its standard output is the
        // reference. It must exit with 0 within 120 s.
        cli.start(QStringLiteral(SCRIBO_BINARY), {QStringLiteral("--gcode"), design});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray expected = cli.readAllStandardOutput();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(!written.isEmpty());
        // On a mismatch the window's bytes go to a temp file named with the process id, for
        // comparing by hand, before the check fails.
        if (written != expected) {
            QFile dump(QDir::temp().filePath(QStringLiteral("scribo-window-%1.gc").arg(QCoreApplication::applicationPid())));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(written);
        }
        QVERIFY(written == expected);

        // Connected, the controller's hardware brings its own compensation
        // defaults; the job sent is the one the window makes then.
        QVERIFY(connectWindow());
        // Records are cleared so the counts below see only this job.
        controller->clearRecords();
        // The spy catches the buffers the window hands to the link, so the test can compare them
        // with what arrived.
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        QVERIFY(window->sendLowerGcode());
        QCOMPARE(jobs.count(), 1);
        const QByteArray sent = jobText(jobs.first().first().value<QList<GCodeBuffer>>());
        // The job must count as running as soon as the call returns.
        QVERIFY(window->linkState()->isJobRunning());
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }, 120000));
        // Exactly one program end arrived, with text identical to what was sent, no error reply
        // and no receive-buffer overrun.
        QCOMPARE(controller->programEnds(), 1);
        QCOMPARE(controller->programText(), sent);
        QVERIFY(controller->errors().isEmpty());
        QVERIFY(!controller->overrun());

        // Frame it: the head goes round the design's bounds.
        controller->clearRecords();
        QVERIFY(window->sendLowerFrame());
        // At least 9 counted lines must arrive before the moves are counted.
        QVERIFY(waitFor([this]() { return controller->countedLines().size() >= 9; }));
        int moves = 0;
        for (const QByteArray &line : controller->countedLines())
            moves += line.startsWith("G1") || line.contains(" G1") ? 1 : 0;
        // A frame around a rectangle of bounds needs at least four moves.
        QVERIFY2(moves >= 4, qPrintable(QString::number(moves)));
        QVERIFY(dialogs->warnings.isEmpty());
    }

    // The F words of a 150 mm/s job: mm/min on a stock GRBL board, the
    // maker's factor of 80 on its own hardware.
    void jobSpeedFollowsTheBoard_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("wrongFeed");
        // 150 mm/s times 60 is F9000. wrongFeed is the other convention's value, which must not
        // appear.
        QTest::newRow("stock GRBL") << true << QByteArray("F9000") << QByteArray("F12000");
        // 150 mm/s times 80 is F12000.
        QTest::newRow("maker hardware") << false << QByteArray("F12000") << QByteArray("F9000");
    }

    void jobSpeedFollowsTheBoard()
    {
        QFETCH(bool, standard);
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, wrongFeed);
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        // Written and synced before the window is created, so the new window starts from these
        // values.
        settings.setValue(QStringLiteral("lowerGrbl/standardGrbl"), standard);
        settings.setValue(QStringLiteral("lowerOperatePanel/printSpeedSave"), 150.0);
        settings.setValue(QStringLiteral("lowerOperatePanel/printLaserPowerSave"), 100.0);
        settings.sync();
        ControllerSubstitute::Profile profile;
        if (standard) {
            // A stock GRBL profile, with a 128-byte receive buffer.
            profile.stockGrbl = true;
            profile.bufferSize = 128;
        }
        QVERIFY(createWindow(profile));
        // Fast enough axes that 150 mm/s is within the panel's range.
        controller->setSetting(110, "24000.000");
        controller->setSetting(111, "24000.000");
        QVERIFY(window->openFiles({outlineDesign()}));
        QVERIFY(connectWindow());
        // The panel says which convention applies.
        const QString convention = find<QLabel>(ObjectNames::Panel::FeedConventionLabel)->text();
        // The label names 60 or 80 to match the board.
        QVERIFY2(convention.contains(standard ? QStringLiteral("60") : QStringLiteral("80")), qPrintable(convention));
        // The job waits until the "$$" settings query has gone out, so the board's settings are
        // read before the job is made.
        QVERIFY(waitFor([this]() { return controller->countedLines().contains("$$"); }));
        controller->clearRecords();
        QVERIFY(window->sendLowerGcode());
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }, 120000));
        const QByteArray program = controller->programText();
        QVERIFY2(program.contains(feed), program.constData());
        QVERIFY2(!program.contains(wrongFeed), program.constData());
        // 60 % of the board's $30 (1000 here).
        QVERIFY2(program.contains("S600"), program.constData());
        QVERIFY(dialogs->warnings.isEmpty());
    }

    // An alarm in the middle of a job reaches a notice with the way out, the
    // status bar shows the alarm, and no job starts until the machine is
    // unlocked.
    void alarmReachesTheNoticeAndBlocksJobs()
    {
        ControllerSubstitute::Profile profile;
        // Replies come after 1 ms.
        profile.replyDelayMs = 1;
        QVERIFY(createWindow(profile));
        QVERIFY(window->openFiles({ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"))}));
        QVERIFY(connectWindow());
        QVERIFY(waitFor([this]() { return controller->countedLines().contains("$$"); }));
        window->resize(1250, 800);
        // The window is shown so the notice and the status label are on screen, and for the
        // screenshots.
        window->show();
        // Alarm 2 is raised 20 lines after the lines counted so far, which is inside the job.
        controller->alarmAtLine(controller->countedLines().size() + 20, 2);
        QVERIFY(window->sendLowerGcode());
        QMessageBox *notice = nullptr;
        QVERIFY(waitFor([&]() {
            // The notice is looked up by name on every poll, since it may only exist once the
            // alarm arrives.
            notice = window->findChild<QMessageBox *>(QLatin1String(ObjectNames::Panel::AlarmNotice));
            return notice && notice->isVisible();
        }));
        QVERIFY2(notice->text().contains(QStringLiteral("2")), qPrintable(notice->text()));
        // The link reports the alarm before the job it ended.
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }));
        QVERIFY(window->linkState()->inAlarm());
        // The status label shows the alarm text.
        QCOMPARE(find<QLabel>(ObjectNames::Window::StatusMachine)->text(), QString::fromUtf8("报警"));
        grab(notice, QStringLiteral("alarm-notice.png"));
        grab(window.get(), QStringLiteral("window-alarm.png"));

        // The reset GRBL asks for; the machine stays in alarm.
        window->sendLowerMessage({panelMessageText(LowerStopPrint, QStringLiteral("0"))});
        // The stop message has to put the reset byte on the wire.
        QVERIFY(waitFor([this]() { return controller->realtimeCount('\x18') > 0; }));
        const int warningsBefore = dialogs->warnings.size();
        // In alarm a job is refused, with exactly one warning.
        QVERIFY(!window->sendLowerGcode());
        QCOMPARE(dialogs->warnings.size(), warningsBefore + 1);

        // Unlock from the notice.
        auto *unlock = notice->findChild<QPushButton *>(QLatin1String(ObjectNames::Panel::AlarmUnlockButton));
        QVERIFY(unlock);
        // Clicking the notice's own unlock button must send $X and take the link out of alarm.
        unlock->click();
        QVERIFY(waitFor([this]() { return !window->linkState()->inAlarm(); }));
        QVERIFY(controller->countedLines().contains("$X"));
        QVERIFY(waitFor([&]() { return !notice->isVisible(); }));
        QVERIFY(window->sendLowerGcode());
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }, 120000));
        // The first job ended in the alarm without a program end, so this single end belongs to
        // the job sent after unlocking.
        QCOMPARE(controller->programEnds(), 1);
    }

    // Changing power and speed during a job sends GRBL's override bytes.
    void panelChangesDuringAJobAreOverrides()
    {
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        // Speed 100 and power 50 are the job's base values. Moving to 120 and 40 later means
        // overrides of 120 % and 80 %.
        settings.setValue(QStringLiteral("lowerOperatePanel/printSpeedSave"), 100.0);
        settings.setValue(QStringLiteral("lowerOperatePanel/printLaserPowerSave"), 50.0);
        settings.sync();
        QVERIFY(createWindow());
        controller->setSetting(110, "24000.000");
        controller->setSetting(111, "24000.000");
        QVERIFY(window->openFiles({ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"))}));
        QVERIFY(connectWindow());
        QVERIFY(waitFor([this]() { return controller->countedLines().contains("$$"); }));
        // Lines are held, so the job stays running while the spin boxes change.
        controller->holdLines(true); // the job stays running
        auto *start = find<QPushButton>(ObjectNames::Panel::StartButton);
        // Clicking the start button, as a user would.
        start->click();
        QVERIFY(window->linkState()->isJobRunning());
        auto *speed = find<QDoubleSpinBox>(ObjectNames::Panel::PrintSpeedSpin);
        auto *power = find<QDoubleSpinBox>(ObjectNames::Panel::PrintPowerSpin);
        // The spin boxes are waited on, because they may only become enabled once the running
        // state reaches the panel.
        QVERIFY(waitFor([&]() { return speed->isEnabled() && power->isEnabled(); }));
        speed->setValue(120);
        power->setValue(40);
        QVERIFY(waitFor([this]() { return controller->feedOverride() == 120 && controller->spindleOverride() == 80; }));
        // The exact override bytes, in order, with nothing else sent for them.
        QCOMPARE(controller->overrideBytes(), QByteArray("\x90\x91\x91\x99\x9b\x9b"));
        auto *shown = find<QLabel>(ObjectNames::Panel::OverrideLabel);
        // The panel also shows both override percentages.
        QVERIFY(waitFor([&]() { return shown->text().contains(QStringLiteral("120")) && shown->text().contains(QStringLiteral("80")); }));
        find<QPushButton>(ObjectNames::Panel::StopButton)->click();
        // The job ends by stop, and waiting for that keeps cleanup from meeting a running job.
        controller->holdLines(false);
        QVERIFY(waitFor([this]() { return !window->linkState()->isJobRunning(); }));
    }

    // The console is visible without opening anything, and any listed port
    // can be chosen or typed.
    void consoleAndPortChoice()
    {
        QVERIFY(connectWindow());
        window->resize(1250, 800);
        window->show();
        auto *consoleDock = find<QDockWidget>(ObjectNames::Window::ConsoleDock);
        QVERIFY(consoleDock);
        auto *log = find<QPlainTextEdit>(ObjectNames::Panel::ConsoleLog);
        // Once connected, the console must show text without any action by the user.
        QVERIFY(waitFor([&]() { return log->isVisible() && !log->toPlainText().isEmpty(); }));
        QVERIFY(consoleDock->isAncestorOf(log));
        auto *ports = find<QComboBox>(ObjectNames::Panel::PortList);
        QVERIFY(ports->isEditable());
        // The combo is editable, and its first entry is the one path the provider returned.
        QCOMPARE(ports->itemText(0), pair->hostPath());
        grab(window.get(), QStringLiteral("window-console.png"));
        grab(ports->parentWidget(), QStringLiteral("port-choice.png"));
        // The port used last is remembered for the next start.
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        // Settings were cleared in init, so this value can only come from this connection.
        QCOMPARE(settings.value(QStringLiteral("lowerGrbl/lastPort")).toString(), pair->hostPath());
    }

    void quitWhileConnectedSwitchesTheLaserOffAndStops()
    {
        QVERIFY(connectWindow());
        // Idle power 2, then the laser switched on, waiting until M3 appears among the raw bytes.
        window->sendLowerMessage({panelMessageNumber(LowerIdlePower, 2)});
        window->sendLowerMessage({panelMessageNumber(LowerLaserOpen, 1)});
        QVERIFY(waitFor([this]() { return controller->rawReceived().contains("M3"); }));
        controller->clearRecords();
        // No job is running, so closing needs no confirmation.
        QVERIFY(window->close());
        // The window is reset so its link's thread finishes before the bytes are read.
        window.reset(); // the link's thread has ended: what it wrote is on the wire
        QVERIFY(waitFor([this]() { return controller->realtimeCount('\x18') > 0; }));
        const QByteArray received = controller->rawReceived();
        const int laserOff = received.indexOf("S0 G0 M5\n");
        const int stop = received.lastIndexOf('\x18');
        QVERIFY2(laserOff >= 0, received.constData());
        // M107 comes after the laser-off line, and the reset byte comes after both.
        QVERIFY(received.indexOf("M107\n", laserOff) > laserOff);
        QVERIFY2(stop > laserOff, received.toHex().constData());
    }

    void quitDuringAJobAsksFirst()
    {
        QVERIFY(connectWindow());
        QVERIFY(window->openFiles({ScriboTest::dataPath(QStringLiteral("svg2gcode__shapes.svg"))}));
        controller->holdLines(true); // the job cannot finish
        QVERIFY(window->sendLowerGcode());
        // Bytes in flight show the job has really reached the substitute.
        QVERIFY(waitFor([this]() { return controller->bytesInFlight() > 0; }));
        // Resets sent so far, so the checks below count only new ones.
        const int resetsBefore = controller->realtimeCount('\x18');

        // Refusing the confirmation keeps the window open with the job running, and no reset byte
        // is sent.
        dialogs->confirmAnswers = {false};
        QVERIFY(!window->close());
        QCOMPARE(dialogs->confirmations.size(), 1);
        QVERIFY(window->linkState()->isJobRunning());
        QCOMPARE(controller->realtimeCount('\x18'), resetsBefore);

        // Accepting it closes the window, and a reset byte follows.
        dialogs->confirmAnswers = {true};
        QVERIFY(window->close());
        QVERIFY(waitFor([&]() { return controller->realtimeCount('\x18') > resetsBefore; }));
    }
};

SCRIBO_TEST_MAIN(TestMainWindowLink)
#include "test_mainwindow_link.moc"
