/*
 * Drives LowerOperatePanel through Qt Test, both as a user would and as the link would, and checks
 * what it sends, shows and stores. Every test builds a fresh panel against a RecordingHost. The
 * host logs outgoing link messages, item-panel messages, paint values, scene sizes, frame requests
 * and G-code requests, and the tests compare those logs with expected text. Widgets are reached
 * only by their object names from ObjectNames::Panel, and incoming traffic is fed to putSetMessage
 * as set/value text lines. The settings store is wiped before and after each test, because the
 * panel reads it in widgetParaConfig and writes it back when destroyed.
 */
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "device/panelmessage.h"
#include "panels/loweroperatepanel.h"
#include "panels/smallwidgets.h"
#include "recordinghost.h"
#include "resources/scriboresources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace ON = ObjectNames::Panel;

using State = LowerOperatePanel::LinkState;

// Test fixture: QtTest runs each private slot as a test, calling init before it and cleanup after
// it, and a slot ending in _data supplies the rows for the slot of the same name.
class TestLowerOperatePanel : public QObject
{
    Q_OBJECT

private:
    // Records every call the panel makes on its host; clear() empties the logs so a check sees
    // only what the step under test produced. It is a member, so it outlives every panel rebuilt
    // during a test.
    RecordingHost host;
    // Held here so a test can destroy the panel at a chosen moment with reset(), which is how
    // values written on destruction are checked.
    std::unique_ptr<LowerOperatePanel> panel;

    template<typename T>
    T *find(const char *name) const
    {
        // Searches all descendants by object name; a missing name stops the whole run with qFatal
        // rather than failing one test, since no check could continue without the widget.
        T *widget = panel->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Typed shortcuts for find, used throughout.
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    QDoubleSpinBox *spin(const char *name) const { return find<QDoubleSpinBox>(name); }
    QComboBox *list(const char *name) const { return find<QComboBox>(name); }

    // Builds the text line for one incoming message with panelMessageText and hands it over as a
    // one-element batch through putSetMessage, the same entry incomingMessage uses for raw text.
    void message(int code, const QString &value) { panel->putSetMessage({panelMessageText(code, value)}); }

    void makePanel(bool configure = true)
    {
        // The old panel goes first, because destroying it writes its settings, and that write must
        // land before the new panel reads them.
        panel.reset();
        host.clear();
        // Lets a Start click find a job, so startJob succeeds unless a test turns this off.
        host.gcodeResult = true;
        panel = std::make_unique<LowerOperatePanel>(&host);
        // Ensures that closing the panel never deletes a widget the unique_ptr still owns, which
        // would leave that pointer dangling.
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // widgetParaConfig applies the stored values and sends them out; storedValuesAppliedOnce
        // and storedValuesRoundTrip pass false here and call it themselves.
        if (configure)
            panel->widgetParaConfig();
        // Drops whatever construction and configuration sent, so every test starts from empty
        // logs.
        host.clear();
    }
    // Puts the panel into the connected Idle state by the link's own message, then forgets what
    // that message caused.
    void connectPanel()
    {
        message(PanelConnected, QStringLiteral("/dev/ttyUSB0"));
        host.clear();
    }
    // Needs Idle first: the Start click asks the host for a job, which gcodeResult grants, and the
    // panel must then report printing.
    void startJob()
    {
        button(ON::StartButton)->click();
        QVERIFY(panel->isPrinting());
        host.clear();
    }
    // Reaches a LinkState by the real path: NotConnected is the fresh panel, Idle needs the
    // connect message, and Printing needs that plus a started job.
    void enterState(State state)
    {
        if (state != State::NotConnected)
            connectPanel();
        if (state == State::Printing)
            startJob();
    }
    // The status line is a ScrollText; its current text is what the user sees.
    QString statusText() const
    {
        return find<ScrollText>(ON::StatusLine)->currentText();
    }
    // Returns null when no notice is open, which the notice probes read as an empty text.
    QMessageBox *noticeBox() const { return panel->findChild<QMessageBox *>(QLatin1String(ON::NoticeBox)); }

    // Wipes the store the panel reads and writes, so values from one test never reach the next.
    void clearSettings()
    {
        QSettings(QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)).clear();
    }

private slots:
    void initTestCase() { initScriboResources(); }

    void init()
    {
        clearSettings();
        // Clearing comes before building, since the panel reads the store when configured.
        makePanel();
    }
    void cleanup()
    {
        // The panel is destroyed before the store is cleared, so the values it writes on
        // destruction are wiped too.
        panel.reset();
        clearSettings();
    }

    // ---- what every control sends ----
    void controlSendsMessage_data()
    {
        // Each row names one user action and the exact link messages it must produce, in order; an
        // empty list means the action sends nothing to the link.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char *name, QStringList expected) {
            QTest::newRow(name) << QString::fromLatin1(name) << expected;
        };
        row("connect", {"set:9 value:0"});
        row("port", {"set:10 value:ttyB"});
        row("stop", {"set:13 value:0"});
        row("power", {"set:0 value:42.5"});
        row("speed", {"set:1 value:120"});
        // The power box is set to 95 first and the log cleared, so only the slider's page step
        // counts; power must end at 100.
        row("powerSliderKey", {"set:0 value:100"});
        row("home", {"set:4 value:0"});
        row("laserOn", {"set:2 value:1"});
        // Two clicks: the laser goes on, then off, each with its own message.
        row("laserOff", {"set:2 value:1", "set:2 value:0"});
        row("pointerPower", {"set:3 value:7.5"});
        row("locTool", {"set:24 value:1"});
        row("rollerOnAxisY", {"set:25 value:1"});
        row("rollerOff", {"set:25 value:0", "set:25 value:10"});
        row("up", {"set:5 value:1"});
        row("down", {"set:5 value:2"});
        row("left", {"set:5 value:3"});
        row("right", {"set:5 value:4"});
        row("jogSpeed", {"set:6 value:123"});
        row("jogStep", {"set:7 value:2.5"});
        row("readPosition", {"set:20 value:0"});
        // The position message carries both axes in one text, X first.
        row("setPosition", {"set:21 value:value:x12.5,y-3"});
        // Width and height share one message code; only the text inside the value tells them
        // apart.
        row("workWidth", {"set:22 value:value:workWidth200"});
        row("workHeight", {"set:22 value:value:workHeight80.5"});
        row("maxSpeedX", {"set:22 value:value:speedX300"});
        row("maxSpeedY", {"set:22 value:value:speedY250"});
        row("accX", {"set:22 value:value:accX1500"});
        row("accY", {"set:22 value:value:accY1600"});
        // Each list change sends its own message, and the two values differ although both lists
        // move to index 1.
        row("directions", {"set:22 value:value:direction1", "set:22 value:value:direction3"});
        // The console text is sent trimmed, while the input holds spaces around it.
        row("console", {"set:26 value:$$"});
        row("standardGrbl", {"set:27 value:1"});
        row("continueOnLineError", {"set:28 value:1"});
        // The reset goes out only after the confirmation is answered Yes; No sends nothing.
        row("restoreConfirmed", {"set:23 value:0"});
        row("restoreDeclined", {});
        // Frame goes to the host as a frame request, not as a link message.
        row("frame", {});
    }

    void controlSendsMessage()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, expected);
        // Fills the port list with two entries before connecting, so for the port row index 1 is
        // ttyB and moving to it is a real change.
        message(PanelPortList, QStringLiteral("ttyA ttyB "));
        connectPanel();

        if (control == "connect") {
            button(ON::ConnectButton)->click();
        } else if (control == "port") {
            list(ON::PortList)->setCurrentIndex(1);
        } else if (control == "stop") {
            button(ON::StopButton)->click();
        } else if (control == "power") {
            spin(ON::PrintPowerSpin)->setValue(42.5);
        } else if (control == "speed") {
            spin(ON::PrintSpeedSpin)->setValue(120);
        } else if (control == "powerSliderKey") {
            // Set just below the top and the log cleared, so the only message left is the one
            // caused by the slider step.
            spin(ON::PrintPowerSpin)->setValue(95);
            host.clear();
            find<QSlider>(ON::PrintPowerSlider)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        } else if (control == "home") {
            button(ON::HomeButton)->click();
        } else if (control == "laserOn") {
            button(ON::LaserButton)->click();
        } else if (control == "laserOff") {
            button(ON::LaserButton)->click();
            button(ON::LaserButton)->click();
        } else if (control == "pointerPower") {
            spin(ON::PointerPowerSpin)->setValue(7.5);
        } else if (control == "locTool") {
            button(ON::LocToolButton)->click();
        } else if (control == "rollerOnAxisY") {
            list(ON::RollerAxisList)->setCurrentIndex(1);
            button(ON::RollerButton)->click();
        } else if (control == "rollerOff") {
            button(ON::RollerButton)->click();
            button(ON::RollerButton)->click();
        } else if (control == "up") {
            button(ON::MoveUpButton)->click();
        } else if (control == "down") {
            button(ON::MoveDownButton)->click();
        } else if (control == "left") {
            button(ON::MoveLeftButton)->click();
        } else if (control == "right") {
            button(ON::MoveRightButton)->click();
        } else if (control == "jogSpeed") {
            spin(ON::JogSpeedSpin)->setValue(123);
        } else if (control == "jogStep") {
            spin(ON::JogStepSpin)->setValue(2.5);
        } else if (control == "readPosition") {
            button(ON::ReadPositionButton)->click();
        } else if (control == "setPosition") {
            spin(ON::PositionXSpin)->setValue(12.5);
            spin(ON::PositionYSpin)->setValue(-3);
            button(ON::SetPositionButton)->click();
        } else if (control == "workWidth") {
            spin(ON::WorkWidthSpin)->setValue(200);
            // The scene follows the work area: the width changes while the height keeps its
            // default of 150.
            QCOMPARE(host.sceneBounds.last(), qMakePair(200.0, 150.0));
        } else if (control == "workHeight") {
            spin(ON::WorkHeightSpin)->setValue(80.5);
            QCOMPARE(host.sceneBounds.last(), qMakePair(150.0, 80.5));
        } else if (control == "maxSpeedX") {
            spin(ON::MaxSpeedXSpin)->setValue(300);
        } else if (control == "maxSpeedY") {
            spin(ON::MaxSpeedYSpin)->setValue(250);
        } else if (control == "accX") {
            spin(ON::AccXSpin)->setValue(1500);
        } else if (control == "accY") {
            spin(ON::AccYSpin)->setValue(1600);
        } else if (control == "directions") {
            list(ON::DirectionXList)->setCurrentIndex(1);
            list(ON::DirectionYList)->setCurrentIndex(1);
        } else if (control == "standardGrbl") {
            find<QCheckBox>(ON::StandardGrblCheck)->click();
        } else if (control == "continueOnLineError") {
            find<QCheckBox>(ON::ContinueOnLineErrorCheck)->click();
        } else if (control == "console") {
            find<QLineEdit>(ON::ConsoleInput)->setText(QStringLiteral("  $$ "));
            button(ON::ConsoleSendButton)->click();
        } else if (control == "restoreConfirmed" || control == "restoreDeclined") {
            button(ON::RestoreButton)->click();
            QVERIFY(host.lowerMessages.isEmpty()); // nothing before the answer
            // The box is found by its object name and must be non-modal, so the rest of the panel
            // stays usable while it is open.
            auto *box = panel->findChild<QMessageBox *>(QStringLiteral("confirmationBox"));
            QVERIFY(box);
            QVERIFY(box->isVisible());
            QVERIFY(!box->isModal());
            // Answers the box the way the row asks; only Yes may produce a message.
            box->button(control == "restoreConfirmed" ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (control == "frame") {
            button(ON::FrameButton)->click();
            QCOMPARE(host.frameRequests, 1);
        } else {
            QFAIL("unknown control");
        }
        // Compared as a whole list, so any extra, missing or reordered message fails the row.
        QCOMPARE(host.lowerMessages, expected);
    }

    // During a job Pause flips its label on each click and sends its own message each time, first
    // 1 then 0.
    void pauseTogglesDuringJob()
    {
        connectPanel();
        startJob();
        QPushButton *pause = button(ON::PauseButton);
        pause->click();
        QCOMPARE(pause->text(), QString::fromUtf8("继续"));
        pause->click();
        QCOMPARE(pause->text(), QString::fromUtf8("暂停"));
        QCOMPARE(host.lowerMessages, QStringList({"set:14 value:1", "set:14 value:0"}));
    }

    // Power and speed also go to the item panel and to painting, each in its own scale. Worked:
    // power 42.5 goes out as set:1 value:42.5, paints as 425 and moves the slider to 4250. Speed
    // 120 goes out as set:0 value:120 and paints as 9600. The item panel uses the reverse of the
    // link's codes for these two.
    void powerAndSpeedReachItemPanelAndPaint()
    {
        spin(ON::PrintPowerSpin)->setValue(42.5);
        spin(ON::PrintSpeedSpin)->setValue(120);
        QCOMPARE(host.itemMessages, QStringList({"set:1 value:42.5", "set:0 value:120"}));
        QCOMPARE(host.paintValues("paintPower"), QList<double>{425});
        QCOMPARE(host.paintValues("paintSpeed"), QList<double>{9600});
        QCOMPARE(find<QSlider>(ON::PrintPowerSlider)->value(), 4250);
    }

    // While the slider is held, each move updates the spin box, so 3500 shows as 35.0, but nothing
    // reaches the link. The release then sends the final value exactly once, so a drag does not
    // flood the controller.
    void sliderDragAppliesOnceOnRelease()
    {
        QSlider *slider = find<QSlider>(ON::PrintPowerSlider);
        slider->setSliderDown(true);
        slider->setValue(3000);
        slider->setValue(3500);
        QCOMPARE(spin(ON::PrintPowerSpin)->value(), 35.0);
        QVERIFY(host.lowerMessages.isEmpty());
        slider->setSliderDown(false); // emits sliderReleased
        QCOMPARE(host.lowerValues(LowerPrintPower), QStringList{"35"});
    }

    // A lower speed limit pulls the current speed down, and that clamped value is sent and
    // painted. Worked: with speed 200, limits of 100 for X and 120 for Y give a range of 120. The
    // speed becomes 120, goes out once, and paints as 9600.
    void clampedSpeedIsApplied()
    {
        spin(ON::PrintSpeedSpin)->setValue(200);
        host.clear();
        message(PanelMaxSpeedX, QStringLiteral("100"));
        message(PanelMaxSpeedY, QStringLiteral("120"));
        QCOMPARE(spin(ON::PrintSpeedSpin)->maximum(), 120.0);
        QCOMPARE(spin(ON::PrintSpeedSpin)->value(), 120.0);
        QCOMPARE(host.lowerValues(LowerPrintSpeed), QStringList{"120"});
        QCOMPARE(host.paintValues("paintSpeed"), QList<double>{9600});
    }

    // The speed range follows the larger of the two axis limits: 300 against 250 gives 300, and
    // the slider, scaled by 100, ends at 30000.
    void speedRangeKeepsLargerLimit()
    {
        message(PanelMaxSpeedX, QStringLiteral("300"));
        message(PanelMaxSpeedY, QStringLiteral("250"));
        QCOMPARE(spin(ON::PrintSpeedSpin)->maximum(), 300.0);
        QCOMPARE(find<QSlider>(ON::PrintSpeedSlider)->maximum(), 30000);
    }

    // ---- what every incoming message does ----
    void incomingMessage_data()
    {
        // Each row feeds one raw text line, names what to read back and gives the expected
        // reading; rows named "too few" leave the value out and expect the default or an untouched
        // widget.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const QString &text, const char *probe, const QString &expected) {
            QTest::newRow(name) << text << QString::fromLatin1(probe) << expected;
        };
        // Incoming codes have their own numbering, separate from the codes the panel sends.
        row("ports", "set:0 value:ttyA ttyB ", "ports", "ttyA,ttyB");
        // With none, the status line reports that no port was found instead of listing entries.
        row("ports none", "set:0 value:none", "status", QString::fromUtf8("未找到串口"));
        row("connected", "set:1 value:ttyA", "status", QString::fromUtf8("已连接到ttyA"));
        row("disconnected", "set:2 value:ttyA", "status", QString::fromUtf8("已断开链接：ttyA"));
        // The bar takes the integer part: 37.5 shows as 37.
        row("progress", "set:5 value:37.5", "progress", "37");
        row("progress too few", "set:5", "progress", "0");
        // Extreme values stay inside the bar: 1e308 reads as 1, and -20 is held at 0.
        row("progress huge", "set:5 value:1e308", "progress", "1");
        row("progress negative", "set:5 value:-20", "progress", "0");
        row("width", "set:11 value:300", "workWidth", "300");
        row("width too few", "set:11", "workWidth", "150");
        // Negative widths are not taken: the box keeps its default of 150.
        row("width negative", "set:11 value:-5", "workWidth", "150");
        row("width minus huge", "set:11 value:-1e+308", "workWidth", "150");
        row("width huge", "set:11 value:1e+308", "workWidth", "10"); // %g splits into 1 and +308
        row("height", "set:12 value:250", "workHeight", "250");
        row("height too few", "set:12", "workHeight", "150");
        row("max speed X", "set:13 value:250", "maxSpeedX", "250");
        row("max speed X too few", "set:13", "maxSpeedX", "100");
        row("max speed Y", "set:14 value:400", "speedRange", "400");
        // Without a usable Y limit the print speed maximum is 245; nan counts as unusable.
        row("max speed Y too few", "set:14", "speedRange", "245");
        row("max speed Y nan", "set:14 value:nan", "speedRange", "245");
        row("acc X", "set:15 value:2000", "accX", "2000");
        row("acc X too few", "set:15", "accX", "100");
        row("acc Y", "set:16 value:2100", "accY", "2100");
        row("acc Y too few", "set:16", "accY", "100");
        // Value 2 moves only the Y direction list, to index 1.
        row("direction", "set:17 value:2", "directions", "0,1");
        row("direction too few", "set:17", "directions", "0,0");
        row("position", "set:19 value:value:x10,y-20", "position", "10,-20");
        // A position lacking either axis is ignored whole, and both boxes stay at 0.
        row("position too few", "set:19 value:value:x10", "position", "0,0");
        // Firmware progress arrives as a fraction: 0.425 shows as 42.
        row("ota progress", "set:20 value:0.425", "otaProgress", "42");
        row("ota progress too few", "set:20", "otaProgress", "0");
        row("up to date", "set:21 value:1", "notice", QString::fromUtf8("已是最新版本，无需升级"));
        // A notice message without its value opens no box, so the reading is empty.
        row("up to date too few", "set:21", "notice", "");
        row("ota error", "set:22 value:1", "notice", QString::fromUtf8("未知硬件，无法升级"));
        row("ota error too few", "set:22", "notice", "");
        row("ota started", "set:23 value:1", "notice", QString::fromUtf8("正在升级，请等待..."));
        row("ota started too few", "set:23", "notice", "");
        row("ota done", "set:24 value:1", "notice", QString::fromUtf8("已完成升级，请重新连接"));
        row("ota done too few", "set:24", "notice", "");
        // No notice appears because no hardware version was reported, so no image matches the
        // device.
        row("ota available without image", "set:25 value:1", "notice", "");
        // The hardware version is passed on to the item panel; an empty value sends nothing there.
        row("hardware", "set:26 value:3.0.0", "itemMessages", "set:2 value:3.0.0");
        row("hardware too few", "set:26 value:", "itemMessages", "");
        // These rows must leave the status line exactly as the connection set it.
        row("transfer start", "set:29 value:1", "status", QString::fromUtf8("已连接到ttyQ"));
        row("unknown code", "set:99 value:1", "status", QString::fromUtf8("已连接到ttyQ"));
        row("no code", "value:", "status", QString::fromUtf8("已连接到ttyQ"));
        row("empty", "", "status", QString::fromUtf8("已连接到ttyQ"));
        // A known link error is translated; an unknown one is shown as it came, markup included,
        // as plain text.
        row("link error known", "set:31 value:link lost during the job", "status",
            QString::fromUtf8("任务中连接中断，任务已结束"));
        row("link error unknown", "set:31 value:<b>homing failed</b>", "status", "<b>homing failed</b>");
        row("console line", "set:32 value:< ok", "console", "< ok");
        row("machine state", "set:33 value:Hold", "machineState", "Hold");
        row("alarm", "set:34 value:1 Hard limit", "alarm", QString::fromUtf8("报警：1 Hard limit"));
        // Live position shows three decimals per axis; a part that is not a number turns the whole
        // reading into a dash.
        row("live position", "set:35 value:12.5,-3", "livePosition", "X 12.500  Y -3.000 mm");
        row("live position bad", "set:35 value:nan,3", "livePosition", "-");
    }

    void incomingMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        // Connecting to ttyQ first gives a known status text, which rows that must not touch the
        // status line compare against.
        message(PanelConnected, QStringLiteral("ttyQ"));
        host.clear();
        panel->putSetMessage({text});

        QString actual;
        // Reads all entries of the port list, in order.
        if (probe == "ports") {
            QStringList items;
            for (int i = 0; i < list(ON::PortList)->count(); ++i)
                items << list(ON::PortList)->itemText(i);
            actual = items.join(',');
            QVERIFY(host.lowerMessages.isEmpty()); // the refill sends no port choice
        } else if (probe == "status") {
            actual = statusText();
        } else if (probe == "progress") {
            actual = QString::number(find<QProgressBar>(ON::TransferProgress)->value());
        } else if (probe == "workWidth") {
            actual = QString::number(spin(ON::WorkWidthSpin)->value());
        } else if (probe == "workHeight") {
            actual = QString::number(spin(ON::WorkHeightSpin)->value());
            QVERIFY(!host.sceneBounds.isEmpty()); // the scene follows in every case
        } else if (probe == "maxSpeedX") {
            actual = QString::number(spin(ON::MaxSpeedXSpin)->value());
        } else if (probe == "speedRange") {
            actual = QString::number(spin(ON::PrintSpeedSpin)->maximum());
        } else if (probe == "accX") {
            actual = QString::number(spin(ON::AccXSpin)->value());
        } else if (probe == "accY") {
            actual = QString::number(spin(ON::AccYSpin)->value());
        } else if (probe == "directions") {
            actual = QStringLiteral("%1,%2").arg(list(ON::DirectionXList)->currentIndex())
                         .arg(list(ON::DirectionYList)->currentIndex());
        } else if (probe == "position") {
            actual = QStringLiteral("%1,%2").arg(spin(ON::PositionXSpin)->value())
                         .arg(spin(ON::PositionYSpin)->value());
        } else if (probe == "otaProgress") {
            actual = QString::number(find<QProgressBar>(ON::FirmwareProgress)->value());
        } else if (probe == "notice") {
            // No open notice reads as empty text; an open one must not be modal.
            actual = noticeBox() ? noticeBox()->text() : QString();
            if (noticeBox())
                QVERIFY(!noticeBox()->isModal());
        } else if (probe == "itemMessages") {
            actual = host.itemMessages.join('|');
        } else if (probe == "console") {
            // Only the last line of the log is compared, since earlier lines may hold other
            // output.
            actual = find<QPlainTextEdit>(ON::ConsoleLog)->toPlainText().split('\n').last();
        } else if (probe == "machineState") {
            actual = find<QLabel>(ON::MachineStateLabel)->text();
        } else if (probe == "alarm") {
            actual = find<QLabel>(ON::AlarmLabel)->text();
        } else if (probe == "livePosition") {
            actual = find<QLabel>(ON::LivePositionLabel)->text();
        }
        QCOMPARE(actual, expected);
        // Incoming messages never send anything back to the link, except the
        // stop that a disconnection implies.
        if (!text.startsWith("set:2 "))
            QVERIFY2(host.lowerMessages.isEmpty(), qPrintable(host.lowerMessages.join('|')));
    }

    // Both messages in one batch are applied in order, so the later progress wins.
    void messagesAreHandledInOrder()
    {
        panel->putSetMessage({"set:5 value:10", "set:5 value:60"});
        QCOMPARE(find<QProgressBar>(ON::TransferProgress)->value(), 60);
    }

    // Text from the controller or the port name is shown literally. Markup in it stays visible as
    // characters instead of being rendered, in every label of the status line and in the machine
    // state label.
    void controllerTextIsPlain()
    {
        message(PanelConnected, QStringLiteral("<i>port</i>"));
        QCOMPARE(statusText(), QString::fromUtf8("已连接到<i>port</i>"));
        for (QLabel *label : find<ScrollText>(ON::StatusLine)->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(find<QLabel>(ON::MachineStateLabel)->textFormat(), Qt::PlainText);
    }

    // ---- which controls work in which state ----
    void enabledState_data()
    {
        // Each row lists exactly the controls that must be enabled in one state; every other
        // control in the checked list must be disabled.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("overrides");
        QTest::addColumn<QStringList>("enabled");
        // Settings that act on the panel alone; they stay usable in every state except a job
        // without overrides.
        const QStringList local{ON::PrintPowerSpin, ON::PrintPowerSlider, ON::PrintSpeedSpin, ON::PrintSpeedSlider};
        // Local settings that stay usable whenever no job runs, connected or not.
        const QStringList localNotPrinting{ON::ConnectButton, ON::PortList,    ON::PointerPowerSpin,
                                           ON::JogSpeedSpin,  ON::JogStepSpin, ON::WorkWidthSpin,
                                           ON::WorkHeightSpin, ON::StandardGrblCheck, ON::ContinueOnLineErrorCheck,
                                           ON::HomeOnConnectCheck};
        // Controls that need an idle machine; only the Idle row enables them.
        const QStringList machine{ON::StartButton, ON::StopButton, ON::FrameButton, ON::HomeButton,
                                  ON::LaserButton, ON::LocToolButton, ON::RollerButton, ON::RollerAxisList,
                                  ON::MoveUpButton, ON::MoveDownButton, ON::MoveLeftButton, ON::MoveRightButton,
                                  ON::ReadPositionButton, ON::SetPositionButton, ON::PositionXSpin,
                                  ON::PositionYSpin, ON::MaxSpeedXSpin, ON::MaxSpeedYSpin, ON::AccXSpin,
                                  ON::AccYSpin, ON::DirectionXList, ON::DirectionYList, ON::RestoreButton,
                                  ON::ConsoleInput, ON::ConsoleSendButton};
        QTest::newRow("not connected") << int(State::NotConnected) << false << (local + localNotPrinting);
        QTest::newRow("idle") << int(State::Idle) << false << (local + localNotPrinting + machine);
        // Power and speed change a running job only as overrides; where
        // those cannot reach the job the controls are off.
        QTest::newRow("printing, overrides reach the job")
            << int(State::Printing) << true << (local + QStringList{ON::StopButton, ON::PauseButton});
        QTest::newRow("printing, no overrides") << int(State::Printing) << false
                                                << QStringList{ON::StopButton, ON::PauseButton};
    }

    void enabledState()
    {
        QFETCH(int, state);
        QFETCH(bool, overrides);
        QFETCH(QStringList, enabled);
        // The state is reached by the real path, and the overrides message is applied on top only
        // when the row asks for it.
        enterState(State(state));
        if (overrides)
            message(PanelOverridesAvailable, QStringLiteral("1"));
        // Guards the row: the panel must really be in the state the row names.
        QCOMPARE(int(panel->linkState()), state);
        // The full list is checked in every row; the firmware button is in no row's enabled list,
        // since no hardware version is reported here.
        const QStringList controls{
            ON::ConnectButton, ON::PortList, ON::StartButton, ON::StopButton, ON::PauseButton,
            ON::PrintPowerSpin, ON::PrintPowerSlider, ON::PrintSpeedSpin, ON::PrintSpeedSlider,
            ON::FrameButton, ON::HomeButton, ON::LaserButton, ON::PointerPowerSpin, ON::LocToolButton,
            ON::RollerButton, ON::RollerAxisList, ON::JogSpeedSpin, ON::JogStepSpin, ON::MoveUpButton,
            ON::MoveDownButton, ON::MoveLeftButton, ON::MoveRightButton, ON::ReadPositionButton,
            ON::SetPositionButton, ON::PositionXSpin, ON::PositionYSpin, ON::WorkWidthSpin, ON::WorkHeightSpin,
            ON::MaxSpeedXSpin, ON::MaxSpeedYSpin, ON::AccXSpin, ON::AccYSpin, ON::DirectionXList,
            ON::DirectionYList, ON::RestoreButton, ON::FirmwareButton, ON::ConsoleInput, ON::ConsoleSendButton,
            ON::StandardGrblCheck, ON::ContinueOnLineErrorCheck, ON::HomeOnConnectCheck};
        for (const QString &name : controls) {
            QWidget *widget = panel->findChild<QWidget *>(name);
            QVERIFY2(widget, qPrintable(name));
            QVERIFY2(widget->isEnabled() == enabled.contains(name), qPrintable(name));
        }
        // The stop action must match the Stop button, so a shortcut cannot stop what the button
        // could not.
        QCOMPARE(panel->stopAction()->isEnabled(), enabled.contains(ON::StopButton));
    }

    void nothingSlipsIntoRunningJob()
    {
        connectPanel();
        startJob();
        // Even called directly (a shortcut, a stale signal), machine actions
        // are refused while the job runs.
        panel->moveFrame(false);
        panel->moveHome(false);
        panel->openLaser(true);
        panel->openLocTool(true);
        panel->setRoller(true);
        panel->moveUp(false);
        panel->getLowerCoord(false);
        panel->setLowerCoord(false);
        panel->maxSpeedXSpinChanged(300);
        panel->directionXChanged(1);
        panel->restoreDefaultPara(false);
        panel->otaButtonClicked(false);
        panel->setIdleLaser(9);
        panel->setMoveDistance(9);
        panel->workWidthSpinChanged(400);
        // Checked after all the calls: none may send, request a frame or check the laser.
        QVERIFY2(host.lowerMessages.isEmpty(), qPrintable(host.lowerMessages.join('|')));
        QCOMPARE(host.frameRequests, 0);
        QVERIFY(!button(ON::LaserButton)->isChecked());
    }

    // ---- the job on the panel ----
    void startAndDone()
    {
        connectPanel();
        // A full bar from an earlier transfer must be reset to 0 by Start.
        find<QProgressBar>(ON::TransferProgress)->setValue(100);
        button(ON::StartButton)->click();
        QCOMPARE(host.gcodeRequests, 1);
        QCOMPARE(find<QProgressBar>(ON::TransferProgress)->value(), 0);
        QVERIFY(!button(ON::StartButton)->isEnabled());
        panel->startPrint(false); // a second start while printing does nothing
        QCOMPARE(host.gcodeRequests, 1);
        // Pause is checked before Done to show that the end of the job releases it and restores
        // its label.
        button(ON::PauseButton)->click();
        message(PanelPrintDone, QStringLiteral("1"));
        QVERIFY(!panel->isPrinting());
        QVERIFY(button(ON::StartButton)->isEnabled());
        QVERIFY(!button(ON::PauseButton)->isChecked());
        QCOMPARE(button(ON::PauseButton)->text(), QString::fromUtf8("暂停"));
    }

    // When the host finds no job, the panel stays Idle, gives Start back and says so on the status
    // line.
    void startWithoutJobGivesStartBack()
    {
        connectPanel();
        host.gcodeResult = false;
        button(ON::StartButton)->click();
        QCOMPARE(host.gcodeRequests, 1);
        QVERIFY(!panel->isPrinting());
        QVERIFY(button(ON::StartButton)->isEnabled());
        QCOMPARE(statusText(), QString::fromUtf8("没有发送任务"));
    }

    // Stop ends the job on the panel at once, without waiting for a done message, and unchecks
    // Pause.
    void stopGivesStartBack()
    {
        connectPanel();
        startJob();
        button(ON::PauseButton)->click();
        button(ON::StopButton)->click();
        QVERIFY(!panel->isPrinting());
        QVERIFY(button(ON::StartButton)->isEnabled());
        QVERIFY(!button(ON::PauseButton)->isChecked());
    }

    // Each row pairs a link error reason with whether it must end the running job; reasons with
    // details append the controller's text to the known constant.
    void linkErrorEndsJob_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("ends");
        QTest::newRow("package timeout") << QString(DeviceLinkError::PackageTimeout) << true;
        QTest::newRow("reset") << QString(DeviceLinkError::ControllerReset) << true;
        QTest::newRow("link lost") << QString(DeviceLinkError::LinkLost) << true;
        QTest::newRow("silent") << QString(DeviceLinkError::StoppedAnswering) << true;
        // Rows marked false must leave the job running and Start disabled.
        QTest::newRow("line rejected") << QString(DeviceLinkError::ControllerError) + "error:20" << false;
        QTest::newRow("long reply") << QString(DeviceLinkError::ReplyTooLong) << false;
        QTest::newRow("stopped at rejected line")
            << QString(DeviceLinkError::JobLineRejected) + "line 12: G1X5: error:20 Unsupported command" << true;
        QTest::newRow("alarm") << QString(DeviceLinkError::JobAlarm) + "ALARM:1 Hard limit" << true;
        QTest::newRow("homing timeout") << QString(DeviceLinkError::HomingTimeout) << true;
        QTest::newRow("empty job") << QString(DeviceLinkError::EmptyJob) << true;
        QTest::newRow("rescan") << QString(DeviceLinkError::JobEndedByRescan) << true;
        QTest::newRow("line too long") << QString(DeviceLinkError::LineTooLong) + "line 3" << true;
        QTest::newRow("lines rejected") << QString(DeviceLinkError::LinesRejected) + "2" << false;
        QTest::newRow("another job running") << QString(DeviceLinkError::JobRunning) << false;
        QTest::newRow("blocked") << QString(DeviceLinkError::ControllerBlocked) + "[MSG:Check Door]" << false;
        QTest::newRow("console refused") << QString(DeviceLinkError::ConsoleRefused) + "a job runs" << false;
        // A reason the panel does not know never ends the job.
        QTest::newRow("unknown") << QStringLiteral("something new") << false;
    }

    void linkErrorEndsJob()
    {
        QFETCH(QString, reason);
        QFETCH(bool, ends);
        connectPanel();
        startJob();
        // Pause is checked first so that an ending error can be seen to release it.
        button(ON::PauseButton)->click();
        message(PanelLinkError, reason);
        QCOMPARE(panel->isPrinting(), !ends);
        QCOMPARE(button(ON::StartButton)->isEnabled(), ends);
        if (ends)
            QVERIFY(!button(ON::PauseButton)->isChecked());
        // Every reason is on the status line, translated when known.
        bool endsJob = false;
        // The status line must equal the panel's own translation of the reason, and that same call
        // must agree with the row about ending the job.
        QCOMPARE(statusText(), LowerOperatePanel::linkErrorText(reason, &endsJob));
        QCOMPARE(endsJob, ends);
        QVERIFY(!statusText().isEmpty());
        // Details from the controller survive translation.
        const int colon = reason.lastIndexOf(' ');
        // Only reasons that carry details are checked: those with a colon, the line number or the
        // count.
        if (reason.contains(':') || reason.endsWith("line 3") || reason.endsWith(" 2"))
            QVERIFY2(statusText().contains(reason.mid(colon + 1)), qPrintable(statusText()));
    }

    // A disconnection during a job with the pointer laser on sends stop and then laser off, in
    // that order. It unchecks the laser and leaves Start disabled, since the panel is no longer
    // connected.
    void disconnectStopsAndSwitchesLaserOff()
    {
        connectPanel();
        button(ON::LaserButton)->click();
        startJob();
        message(PanelDisconnected, QStringLiteral("ttyA"));
        QCOMPARE(host.lowerMessages, QStringList({"set:13 value:0", "set:2 value:0"}));
        QVERIFY(!button(ON::LaserButton)->isChecked());
        QCOMPARE(panel->linkState(), State::NotConnected);
        QVERIFY(!button(ON::StartButton)->isEnabled());
    }

    // ---- stored values ----
    void storedValuesAppliedOnce()
    {
        panel.reset(); // it would write its own values on the way out
        {
            // Written in its own scope so the settings object is destroyed and its values reach
            // the store before the panel reads them.
            QSettings settings(QLatin1String(SettingsIndex::Organisation),
                               QLatin1String(SettingsIndex::Application));
            settings.setValue("lowerOperatePanel/printLaserPowerSave", 0.0);
            settings.setValue("lowerOperatePanel/printSpeedSave", 1.0);
            settings.setValue("lowerOperatePanel/idleLaserPowerSave", 0.0);
            settings.setValue("lowerOperatePanel/idleLaserButtonCheckedSave", true);
            settings.setValue("lowerOperatePanel/moveSpeedSave", 1.0);
            settings.setValue("lowerOperatePanel/moveRangeSave", 0.0);
            settings.setValue("lowerOperatePanel/workWidthSave", 10.0);
            settings.setValue("lowerOperatePanel/workHeightSave", 400.0);
        }
        // Built without configuration so the logs are cleared first; widgetParaConfig is then
        // called here, so its messages stay in the logs.
        makePanel(false);
        panel->widgetParaConfig();
        // Values equal to a box's minimum are used too.
        QCOMPARE(host.lowerValues(LowerPrintPower), QStringList{"0"});
        QCOMPARE(host.lowerValues(LowerPrintSpeed), QStringList{"1"});
        QCOMPARE(host.lowerValues(LowerIdlePower), QStringList{"0"});
        QCOMPARE(host.lowerValues(LowerMoveSpeed), QStringList{"1"});
        QCOMPARE(host.lowerValues(LowerMoveDistance), QStringList{"0"});
        // Width and height each go out once, in the shared run parameter message.
        QCOMPARE(host.lowerValues(LowerRunPara), QStringList({"value:workWidth10", "value:workHeight400"}));
        QCOMPARE(host.paintValues("paintPower"), QList<double>{0});
        QCOMPARE(host.itemMessages, QStringList({"set:1 value:0", "set:0 value:1"}));
        // The scene takes the stored work area, 10 by 400.
        QCOMPARE(host.sceneBounds.last(), qMakePair(10.0, 400.0));
        // The pointer laser is never switched on by itself.
        QVERIFY(host.lowerValues(LowerLaserOpen).isEmpty());
        QVERIFY(!button(ON::LaserButton)->isChecked());
    }

    // Values set on one panel are written when makePanel destroys it, and are read back only once
    // the next panel is configured.
    void storedValuesRoundTrip()
    {
        spin(ON::PrintPowerSpin)->setValue(33.3);
        spin(ON::JogStepSpin)->setValue(12.25);
        makePanel(false);
        QCOMPARE(spin(ON::PrintPowerSpin)->value(), 0.0); // not shown before configuration
        panel->widgetParaConfig();
        QCOMPARE(spin(ON::PrintPowerSpin)->value(), 33.3);
        QCOMPARE(spin(ON::JogStepSpin)->value(), 12.25);
    }

    // Each row stores the same bad value under every key; huge and hugely negative numbers count
    // as damaged too.
    void damagedSettingsFallBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("garbage"));
        QTest::newRow("nan") << QVariant(qQNaN());
        QTest::newRow("huge") << QVariant(1e308);
        QTest::newRow("negative") << QVariant(-1e308);
        QTest::newRow("list") << QVariant(QStringList{"1", "2"});
    }

    void damagedSettingsFallBack()
    {
        QFETCH(QVariant, stored);
        panel.reset();
        {
            QSettings settings(QLatin1String(SettingsIndex::Organisation),
                               QLatin1String(SettingsIndex::Application));
            for (const char *key : {"printLaserPowerSave", "printSpeedSave", "idleLaserPowerSave",
                                    "idleLaserButtonCheckedSave", "moveSpeedSave", "moveRangeSave",
                                    "workWidthSave", "workHeightSave"})
                settings.setValue(QStringLiteral("lowerOperatePanel/") + key, stored);
        }
        makePanel();
        // The expected defaults are the same for every row: 100, 150, 5, 200, 5, 150 and 150, with
        // the laser unchecked.
        QCOMPARE(spin(ON::PrintPowerSpin)->value(), 100.0);
        QCOMPARE(spin(ON::PrintSpeedSpin)->value(), 150.0);
        QCOMPARE(spin(ON::PointerPowerSpin)->value(), 5.0);
        QCOMPARE(spin(ON::JogSpeedSpin)->value(), 200.0);
        QCOMPARE(spin(ON::JogStepSpin)->value(), 5.0);
        QCOMPARE(spin(ON::WorkWidthSpin)->value(), 150.0);
        QCOMPARE(spin(ON::WorkHeightSpin)->value(), 150.0);
        QVERIFY(!button(ON::LaserButton)->isChecked());
    }

    // ---- notices, firmware, wheel, keys ----
    void noticesAreNonModalOneAtATime()
    {
        // Two notices in a row leave a single box showing the later text, and it stays non-modal.
        message(PanelOtaStarted, QStringLiteral("1"));
        message(PanelOtaDone, QStringLiteral("1"));
        QCOMPARE(panel->findChildren<QMessageBox *>().size(), 1);
        QVERIFY(noticeBox()->isVisible());
        QCOMPARE(noticeBox()->windowModality(), Qt::NonModal);
        QCOMPARE(noticeBox()->text(), QString::fromUtf8("已完成升级，请重新连接"));
        noticeBox()->close();
    }

    // The hardware version decides whether a firmware image exists for the device; only 1.0.0 has
    // one in these rows.
    void firmwareButtonFollowsImages_data()
    {
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<bool>("available");
        QTest::newRow("image carried") << QStringLiteral("1.0.0") << true;
        QTest::newRow("image missing") << QStringLiteral("2.0.0") << false;
        QTest::newRow("unknown line") << QStringLiteral("9.0.0") << false;
    }

    void firmwareButtonFollowsImages()
    {
        QFETCH(QString, hardware);
        QFETCH(bool, available);
        // Guards the data: the image must be in the resources for the carried row to mean
        // anything.
        QVERIFY(QFile::exists(":/ota/kx2020_v0.1.5encode.bin"));
        connectPanel();
        message(PanelHardwareVersion, hardware);
        QCOMPARE(button(ON::FirmwareButton)->isEnabled(), available);
        QCOMPARE(button(ON::FirmwareButton)->text(),
                 available ? QString::fromUtf8("固件升级") : QString::fromUtf8("无此设备的固件"));
        // The availability notice opens only when an image exists.
        message(PanelOtaAvailable, QStringLiteral("1"));
        QCOMPARE(noticeBox() != nullptr, available);
        host.clear();
        // Called directly, so the slot itself must refuse when there is no image, not just the
        // disabled button.
        panel->otaButtonClicked(false);
        auto *box = panel->findChild<QMessageBox *>(QStringLiteral("confirmationBox"));
        QCOMPARE(box != nullptr, available);
        if (box) {
            box->button(QMessageBox::Yes)->click();
            // Yes sends exactly one message to the link.
            QCOMPARE(host.lowerMessages, QStringList{"set:19 value:0"});
        } else {
            QVERIFY(host.lowerMessages.isEmpty());
        }
        if (noticeBox())
            noticeBox()->close();
    }

    // An open confirmation is hidden when a job starts, and no reset goes out.
    void confirmationLapsesWhenJobStarts()
    {
        connectPanel();
        button(ON::RestoreButton)->click();
        auto *box = panel->findChild<QMessageBox *>(QStringLiteral("confirmationBox"));
        QVERIFY(box && box->isVisible());
        startJob();
        QVERIFY(!box->isVisible());
        QVERIFY(host.lowerValues(LowerRestoreDefault).isEmpty());
    }

    // A wheel turn over an unfocused box changes nothing, so scrolling past it does not alter
    // values. Once the box has focus, one notch of 120 raises the width from 150 to 151.
    void wheelNeedsFocus()
    {
        connectPanel();
        panel->show();
        panel->activateWindow();
        // The focus check below needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        QDoubleSpinBox *width = spin(ON::WorkWidthSpin);
        const QPoint centre = width->rect().center();
        QWheelEvent wheel(centre, width->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(width, &wheel);
        QCOMPARE(width->value(), 150.0);
        QVERIFY(host.lowerMessages.isEmpty());
        width->setFocus();
        QVERIFY(width->hasFocus());
        QWheelEvent focusedWheel(centre, width->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(width, &focusedWheel);
        QCOMPARE(width->value(), 151.0);
    }

    // Arrow keys jog when a button has focus. Shift makes a larger jog by setting the step to 50,
    // moving, then putting the step back to 5. Ctrl sends nothing.
    void keyboardJog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << QStringList{"set:5 value:1"};
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QStringList{"set:5 value:3"};
        QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier)
                                     << QStringList{"set:7 value:50", "set:5 value:4", "set:7 value:5"};
        QTest::newRow("ctrl down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QStringList{};
    }

    void keyboardJog()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, expected);
        connectPanel();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QPushButton *home = button(ON::HomeButton);
        home->setFocus();
        // Sent to the focused Home button, the way a user's key press would reach it.
        QTest::keyClick(home, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(host.lowerMessages, expected);
        // In a spin box the arrows step the value instead.
        host.clear();
        QDoubleSpinBox *step = spin(ON::JogStepSpin);
        step->setFocus();
        QTest::keyClick(step, Qt::Key_Up);
        QVERIFY(host.lowerValues(LowerMove).isEmpty());
    }

    // Without a connection the arrow keys send nothing.
    void keyboardJogNeedsIdleMachine()
    {
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel->setFocus();
        QTest::keyClick(panel.get(), Qt::Key_Up);
        QVERIFY(host.lowerMessages.isEmpty());
    }

    // The log keeps only the newest lines: 50 lines past the limit leave exactly the limit, ending
    // with the last line sent.
    void consoleIsBounded()
    {
        for (int i = 0; i < ControllerConsoleLines + 50; ++i)
            message(PanelConsoleLine, QStringLiteral("< line %1").arg(i));
        auto *log = find<QPlainTextEdit>(ON::ConsoleLog);
        QCOMPARE(log->blockCount(), ControllerConsoleLines);
        QCOMPARE(log->toPlainText().split('\n').last(), QStringLiteral("< line %1").arg(ControllerConsoleLines + 49));
    }

    void panelIconsAreCarried_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"link", "start", "stop", "pause", "frame", "home", "laser_beam", "loc_tool", "roller",
                                 "move_up", "move_down", "move_left", "move_right", "locker_locked",
                                 "locker_opened"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Each icon the panel uses must be a 64 by 64 PNG in the resources.
    void panelIconsAreCarried()
    {
        QFETCH(QString, name);
        const QImage image(QStringLiteral(":/image/%1.png").arg(name));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(64, 64));
        // A pictogram, not an empty square: some pixels are drawn.
        int drawn = 0;
        // Counts pixels more than half opaque; over 200 of the 4096 separates a drawn pictogram
        // from a blank image.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY(drawn > 200);
    }

    // Destruction writes every stored value, changed or not: the edited speed of 99 and also the
    // untouched default width of 150.
    void settingsWrittenOnDestruction()
    {
        spin(ON::PrintSpeedSpin)->setValue(99);
        panel.reset();
        QSettings settings(QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application));
        QCOMPARE(settings.value("lowerOperatePanel/printSpeedSave").toDouble(), 99.0);
        QCOMPARE(settings.value("lowerOperatePanel/workWidthSave").toDouble(), 150.0);
    }

private:
    // Must match the panel's console limit, since consoleIsBounded compares the block count with
    // it.
    static constexpr int ControllerConsoleLines = 500;
};

SCRIBO_TEST_MAIN(TestLowerOperatePanel)
#include "test_loweroperatepanel.moc"
