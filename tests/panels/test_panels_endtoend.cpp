/*
 * End-to-end tests that drive a PanelsWindow the way a user would: they load the design, click
 * Connect, Start, Pause and Stop, and check what a ControllerSubstitute receives through a
 * PtyPair. The first test compares the program the window streams, byte for byte, with the file
 * the command-line binary writes for the same design and a 150x150 area. The second test edits
 * item properties through panel widgets and reads the lumacraft attributes back from the view's
 * DOM, which also checks how much each undo takes back. The serial tests wait for the Idle link
 * state and the controller's answered greeting before clearing its records, so the records hold
 * only the job.
 */
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "controllersubstitute.h"
#include "panels/materialpresets.h"
#include "panels/smallwidgets.h"
#include "panelswindow.h"
#include "ptypair.h"
#include "resources/scriboresources.h"

#include <QDomDocument>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace ON = ObjectNames::Panel;

namespace {

// Generous for a loaded machine: a port scan, a job over a pty.
constexpr int Wait = 60000;

// Design file loaded by every test, resolved through ScriboTest::dataPath.
const char Design[] = "svg2gcode__shapes.svg";

// Runs the command-line binary to write a G-code file into a temporary directory and returns its
// bytes. A timeout, a nonzero exit or an unreadable output file all return an empty array, and the
// caller's endsWith("M2\n") check then fails.
QByteArray commandLineJob(const QString &design)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("job.gc"));
    QProcess process;
    // The child gets the test's environment minus DISPLAY and QT_QPA_PLATFORM, so it does not pick
    // up the platform settings the test itself runs with.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SCRIBO_BINARY),
                  {QStringLiteral("--gcode"), design, QStringLiteral("-o"), out, QStringLiteral("--area"),
                   QStringLiteral("150x150")});
    // Allows up to 300000 ms (five minutes); a run that does not finish in time is treated like a
    // failed one.
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return QByteArray();
    QFile file(out);
    // The file is read while the QTemporaryDir still exists; the directory and the file are
    // removed when the function returns.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPanelsEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Returns null when no QPushButton has that object name; callers dereference the result
    // without a check, so every name used must exist in the window.
    QPushButton *button(PanelsWindow &window, const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    // Runs once, before any test builds a window that needs the resources.
    void initTestCase() { initScriboResources(); }

    void jobFromTheWindowReachesTheController()
    {
        // The reference program; its M2 ending shows that the command-line run produced a whole
        // program and not an empty result.
        const QByteArray expected = commandLineJob(ScriboTest::dataPath(Design));
        QVERIFY(expected.endsWith("M2\n"));

        PtyPair pair;
        QVERIFY(pair.open());
        ControllerSubstitute controller;
        // Axis rates that allow the panel's stored print speed (150 mm/s):
        // the command line job uses it unchanged.
        controller.setSetting(110, "20000.000");
        controller.setSetting(111, "20000.000");
        QVERIFY(controller.open(pair));

        // The window is given the host end of the pty as the only entry in its list, so Connect
        // can reach only the substitute.
        PanelsWindow window({pair.hostPath()});
        QVERIFY(window.loadDesign(ScriboTest::dataPath(Design)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LowerOperatePanel *panel = window.devicePanel;
        // Before Connect the link is NotConnected and Start is disabled, so a job cannot be
        // started without a link.
        QCOMPARE(panel->linkState(), LowerOperatePanel::LinkState::NotConnected);
        QVERIFY(!button(window, ON::StartButton)->isEnabled());

        button(window, ON::ConnectButton)->click();
        // Connecting completes asynchronously; QTRY keeps the event loop running until the state
        // is Idle or Wait ms have passed.
        QTRY_COMPARE_WITH_TIMEOUT(panel->linkState(), LowerOperatePanel::LinkState::Idle, Wait);
        QVERIFY(button(window, ON::StartButton)->isEnabled());
        // The print speed spin box's maximum changes to 250 only after connecting; waiting for it
        // keeps a late change from arriving during the job.
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QDoubleSpinBox *>(QLatin1String(ON::PrintSpeedSpin))->maximum(),
                                  250.0, Wait);
        // The link's greeting traffic is not part of the job.
        QTRY_VERIFY_WITH_TIMEOUT(controller.greetingAnswered(), Wait);
        // From here on the controller's records hold only what Start sends.
        controller.clearRecords();

        button(window, ON::StartButton)->click();
        // Start switches to Printing at once, inside the click, so no wait is needed before these
        // checks.
        QCOMPARE(panel->linkState(), LowerOperatePanel::LinkState::Printing);
        QVERIFY(!button(window, ON::StartButton)->isEnabled());
        QVERIFY(button(window, ON::StopButton)->isEnabled());
        // "Pgm End" gives Start back.
        QTRY_COMPARE_WITH_TIMEOUT(panel->linkState(), LowerOperatePanel::LinkState::Idle, Wait);
        QVERIFY(button(window, ON::StartButton)->isEnabled());
        QCOMPARE(controller.programEnds(), 1);
        // Sizes are compared first, so a mismatch reports two lengths instead of failing only on
        // the full byte comparison below.
        QCOMPARE(controller.programText().size(), expected.size());
        QVERIFY(controller.programText() == expected);
        // No overrun and no controller errors: the window must not send more than the controller
        // can hold.
        QVERIFY(!controller.overrun());
        QVERIFY2(controller.errors().isEmpty(), qPrintable(controller.errors().join('\n')));
    }

    void itemPanelEditsReachTheDesign()
    {
        // The empty list gives the window nothing to connect to; this test uses only the design
        // and its item panel.
        PanelsWindow window({});
        QVERIFY(window.loadDesign(ScriboTest::dataPath(Design)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With every item selected, each edit below applies to all shapes; the width check waits
        // until the panel shows the selection.
        window.view->getScene()->selectAll();
        auto *width = window.findChild<QDoubleSpinBox *>(QLatin1String(ON::ItemWidthSpin));
        QTRY_VERIFY(width->value() > 1);

        // Every value of lumacraft:<attribute> in the document.
        auto valuesOf = [&](const QString &attribute) {
            // Walks the DOM breadth first from the root element and collects each distinct value.
            // An empty set means no element carries the attribute, and a one-value set means every
            // carrier has that value.
            QSet<QString> values;
            const QString qualified = QStringLiteral("lumacraft:") + attribute;
            QList<QDomElement> pending{window.view->model()->domDocument().documentElement()};
            while (!pending.isEmpty()) {
                const QDomElement element = pending.takeFirst();
                if (element.hasAttribute(qualified))
                    values.insert(element.attribute(qualified));
                for (QDomElement child = element.firstChildElement(); !child.isNull();
                     child = child.nextSiblingElement())
                    pending.append(child);
            }
            return values;
        };

        // Changing the spin box must write scanTimes at once, with no apply step.
        window.findChild<QDoubleSpinBox *>(QLatin1String(ON::PassesSpin))->setValue(3);
        QCOMPARE(valuesOf(QStringLiteral("scanTimes")), QSet<QString>{QStringLiteral("3")});

        // A material preset is one edit: one undo takes all of it back.
        const QSet<QString> powerBefore = valuesOf(QStringLiteral("scanPower"));
        // The presets widget is found inside the item panel; savePreset adds the entry that the
        // Apply button then uses.
        auto *presets = window.itemPanel->findChild<MaterialPresets *>();
        // Of the saved values, the checks below read 55 back as scanPower, 2 as scanTimes and 0.05
        // as scanAccuracy.
        presets->savePreset({QStringLiteral("slate"), 55, 25, 2, 0.05});
        window.findChild<QPushButton *>(QLatin1String(ON::PresetApplyButton))->click();
        QCOMPARE(valuesOf(QStringLiteral("scanPower")), QSet<QString>{QStringLiteral("55")});
        QCOMPARE(valuesOf(QStringLiteral("scanTimes")), QSet<QString>{QStringLiteral("2")});
        QCOMPARE(valuesOf(QStringLiteral("scanAccuracy")), QSet<QString>{QStringLiteral("0.05")});
        // A single undo restores scanTimes to the 3 set through the spin box and every scanPower
        // to its earlier value.
        window.view->undo();
        QCOMPARE(valuesOf(QStringLiteral("scanTimes")), QSet<QString>{QStringLiteral("3")});
        QCOMPARE(valuesOf(QStringLiteral("scanPower")), powerBefore);

        // Fill pattern and kerf: written to every shape, shown again on the
        // next selection, one undo each.
        auto *patterns = window.findChild<QComboBox *>(QLatin1String(ON::FillPatternList));
        // Index 2 writes "crosshatch", as the check below shows.
        patterns->setCurrentIndex(2);
        QCOMPARE(valuesOf(QStringLiteral("fillPattern")), QSet<QString>{QStringLiteral("crosshatch")});
        window.findChild<QDoubleSpinBox *>(QLatin1String(ON::KerfWidthSpin))->setValue(0.3);
        QCOMPARE(valuesOf(QStringLiteral("kerfWidth")), QSet<QString>{QStringLiteral("0.3")});
        // Reselecting reloads the panel from the items, so the combo showing 0 means index 0 was
        // stored.
        patterns->setCurrentIndex(0);
        window.view->getScene()->selectAll();
        QCOMPARE(patterns->currentIndex(), 0);
        // The first undo reverts only the change to index 0, so the reselected items show 2 again;
        // the second undo removes kerfWidth from every element.
        window.view->undo();
        window.view->getScene()->selectAll();
        QCOMPARE(patterns->currentIndex(), 2);
        window.view->undo();
        QCOMPARE(valuesOf(QStringLiteral("kerfWidth")), QSet<QString>());
    }

    void stopMidJob()
    {
        PtyPair pair;
        QVERIFY(pair.open());
        // No axis rates are set here; the job is held in the controller, not run to its end.
        ControllerSubstitute controller;
        QVERIFY(controller.open(pair));

        PanelsWindow window({pair.hostPath()});
        QVERIFY(window.loadDesign(ScriboTest::dataPath(Design)));
        window.show();
        LowerOperatePanel *panel = window.devicePanel;
        button(window, ON::ConnectButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel->linkState(), LowerOperatePanel::LinkState::Idle, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(controller.greetingAnswered(), Wait);

        controller.clearRecords();
        controller.holdLines(true); // the job stalls in the controller's buffer
        // The count of this realtime byte is taken before Start, so the check after Stop counts
        // only bytes sent by Stop.
        const int resetsBefore = controller.realtimeCount('\x18');
        button(window, ON::StartButton)->click();
        // Bytes in flight show that the job has begun streaming and is held.
        QTRY_VERIFY_WITH_TIMEOUT(controller.bytesInFlight() > 0, Wait);
        QCOMPARE(panel->linkState(), LowerOperatePanel::LinkState::Printing);
        button(window, ON::PauseButton)->click();
        // Pause must send exactly one '!' realtime byte.
        QTRY_COMPARE_WITH_TIMEOUT(controller.realtimeCount('!'), 1, Wait);

        button(window, ON::StopButton)->click();
        // Stop returns the panel to Idle synchronously: Start is enabled again and Pause is no
        // longer checked.
        QCOMPARE(panel->linkState(), LowerOperatePanel::LinkState::Idle);
        QVERIFY(button(window, ON::StartButton)->isEnabled());
        QVERIFY(!button(window, ON::PauseButton)->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(controller.realtimeCount('\x18') > resetsBefore, Wait);
        controller.holdLines(false);
        // After the held lines are released, no program end is recorded, so the stopped job did
        // not run to completion.
        QCOMPARE(controller.programEnds(), 0);
    }
};

SCRIBO_TEST_MAIN(TestPanelsEndToEnd)
#include "test_panels_endtoend.moc"
