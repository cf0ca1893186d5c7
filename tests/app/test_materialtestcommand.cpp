/*
 * Tests the material-test command from the Tools menu. Triggering the action asks the scripted
 * dialogs for MaterialTestSettings and adds a grid of rect and text elements to the window's SVG
 * document as one undo step. Each test gets a freshly cleared QSettings and a new MainWindow whose
 * ScriptedDialogs answers stand in for the user. The grid test checks the document's elements,
 * then generates the job and traces it into burn segments, matching each segment to the square it
 * lies in. The last test drives MaterialTestDialog directly and reads its settings back.
 */
#include "app/mainwindow.h"
#include "app/materialtestdialog.h"
#include "canvas/designview.h"
#include "canvas/scene.h"
#include "panels/itemproperty.h"
#include "common/burntrace.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "document/svgdocument.h"
#include "canvas/svgview.h"
#include "resources/scriboresources.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QDomDocument>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace N = ObjectNames::Window;

namespace {

// Power runs 20 to 80 over powerSteps and speed runs 90 to 30 over 2 steps, in 8 mm squares with 3
// mm gaps. With powerSteps 3 that gives powers 20, 50 and 80 times speeds 90 and 30, which makes
// six squares.
MaterialTestSettings answer(int powerSteps, bool cut)
{
    MaterialTestSettings s;
    s.powerFrom = 20;
    s.powerTo = 80;
    s.powerSteps = powerSteps;
    s.speedFrom = 90;
    s.speedTo = 30;
    s.speedSteps = 2;
    s.squareMm = 8;
    s.gapMm = 3;
    s.cut = cut;
    return s;
}

// Walks the whole document model, not just the selection, so the counts include every element with
// that tag.
QList<QDomElement> elements(MainWindow *window, const QString &tag)
{
    QList<QDomElement> out;
    const QDomNodeList found = window->svgView()->model()->domDocument().elementsByTagName(tag);
    for (int i = 0; i < found.size(); ++i)
        out.append(found.at(i).toElement());
    return out;
}

} // namespace

class TestMaterialTestCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Not owned: it points into the ScriptedDialogs that setDialogs hands to the window, so it is
    // only valid until cleanup resets the window.
    ScriptedDialogs *dialogs = nullptr;

    // With SCRIBO_SHOT_DIR set, the widget is kept as a PNG there for a person to look at.
    static void keepShot(QWidget *widget, const QString &name)
    {
        const QString shots = qEnvironmentVariable("SCRIBO_SHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        // Pending paint events are delivered first, so the grab shows the widget's current state.
        QCoreApplication::processEvents();
        widget->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { initScriboResources(); }

    void init()
    {
        // The stored settings are wiped before each test, so values saved by one test cannot
        // change the next one's defaults.
        QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application))
            .clear();
        window = std::make_unique<MainWindow>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window->setDialogs(std::move(scripted));
    }

    void cleanup() { window.reset(); }

    void commandIsInTheToolsMenu()
    {
        auto *tools = window->findChild<QMenu *>(QLatin1String(N::ToolMenu));
        QVERIFY(tools);
        QAction *command = window->findChild<QAction *>(QLatin1String(N::MaterialTestAction));
        QVERIFY(command);
        QVERIFY(tools->actions().contains(command));
        // The command has to be usable on an empty document, with nothing selected.
        QVERIFY(command->isEnabled());
        // Cancelled: nothing is added and nothing can be undone.
        command->trigger();
        // No answer is scripted, so the single recorded ask comes back empty.
        QCOMPARE(dialogs->materialTestAsked.size(), 1);
        QVERIFY(elements(window.get(), QStringLiteral("rect")).isEmpty());
        QVERIFY(!window->isModified());
    }

    // The command adds the squares and labels as one step; the job burns each
    // square with its own power and speed, and the labels gently.
    void gridBurnsEachSquareWithItsOwnParameters_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("fill") << false;
        QTest::newRow("cut") << true;
    }

    void gridBurnsEachSquareWithItsOwnParameters()
    {
        QFETCH(bool, cut);
        // A 60 x 40 bound gives the grid room. The paint power of 1000 and speed of 6000 are the
        // bases behind the label values checked below.
        window->setSceneBound(60, 40);
        window->setSvgPaintProperty({"paintPower", "paintSpeed"}, {1000, 6000});
        // A coarse raster keeps the engraved groups small.
        window->setSceneItemProperty({QStringLiteral("DefaultParameters:scanAccuracy")}, {QStringLiteral("0.2")});

        // Refused first (more steps than a range may have):
        // the dialog comes back with what was entered.
        dialogs->materialTestAnswers = {answer(70, cut), answer(3, cut)};
        // The first answer asks for 70 power steps, which is refused with a warning. The dialog
        // then opens again, prefilled with the refused entry, and the second answer of 3 steps is
        // accepted.
        window->findChild<QAction *>(QLatin1String(N::MaterialTestAction))->trigger();
        QCOMPARE(dialogs->warnings.size(), 1);
        QCOMPARE(dialogs->materialTestAsked.size(), 2);
        // The second ask starts from what the user entered, 70, and not from a default.
        QCOMPARE(dialogs->materialTestAsked.at(1).powerSteps, 70);

        const QList<QDomElement> rects = elements(window.get(), QStringLiteral("rect"));
        // 3 power steps times 2 speed steps gives 6 squares.
        QCOMPARE(rects.size(), 6);
        // One extra text, plus one label per power (3) and one per speed (2).
        QCOMPARE(elements(window.get(), QStringLiteral("text")).size(), 1 + 3 + 2);
        QVERIFY(window->isModified());

        // Every power of the range with every speed, one square each.
        QSet<QPair<double, double>> pairs;
        for (const QDomElement &rect : rects)
            pairs.insert({rect.attribute(QStringLiteral("lumacraft:scanPower")).toDouble(),
                          rect.attribute(QStringLiteral("lumacraft:scanSpeed")).toDouble()});
        // Each pair appears once, so no square is duplicated or missing.
        QCOMPARE(pairs, (QSet<QPair<double, double>>{{20, 90}, {50, 90}, {80, 90}, {20, 30}, {50, 30}, {80, 30}}));

        QList<GCodeBuffer> job;
        QVERIFY(window->gcodeGenerate(job));
        const ScriboTest::BurnTrace trace = ScriboTest::traceJob(job);
        QVERIFY(!trace.burned.isEmpty());
        QList<int> burnsPerSquare;
        // This starts as every burn. Each segment matched to a square is removed, so what remains
        // must belong to the labels.
        QList<ScriboTest::BurnSegment> outside = trace.burned;
        for (const QDomElement &rect : rects) {
            const double power = rect.attribute(QStringLiteral("lumacraft:scanPower")).toDouble();
            const double speed = rect.attribute(QStringLiteral("lumacraft:scanSpeed")).toDouble();
            // Millimetres, with room for the raster's line spacing.
            const QRectF area = QRectF(rect.attribute(QStringLiteral("x")).toDouble() * 0.08,
                                       rect.attribute(QStringLiteral("y")).toDouble() * 0.08,
                                       rect.attribute(QStringLiteral("width")).toDouble() * 0.08,
                                       rect.attribute(QStringLiteral("height")).toDouble() * 0.08)
                                    .adjusted(-0.3, -0.3, 0.3, 0.3);
            int inside = 0;
            // The loop walks backwards so that removeAt(i) does not shift entries that have not
            // been visited yet.
            for (int i = outside.size() - 1; i >= 0; --i) {
                const ScriboTest::BurnSegment &segment = outside.at(i);
                // A segment counts for a square only when both of its ends lie inside that
                // square's area.
                if (!area.contains(segment.line.p1()) || !area.contains(segment.line.p2()))
                    continue;
                // Power in the job is the square's percentage times 10, so 50 % becomes 500. Feed
                // is the speed times 60, so 90 becomes 5400.
                QCOMPARE(segment.power, power * 10);
                QCOMPARE(segment.feed, speed * 60);
                ++inside;
                outside.removeAt(i);
            }
            QVERIFY2(inside > 0, qPrintable(QStringLiteral("nothing burned at power %1, speed %2").arg(power).arg(speed)));
            burnsPerSquare.append(inside);
        }
        // What is left are the labels, engraved at 20 % power and full speed.
        QVERIFY(!outside.isEmpty());
        for (const ScriboTest::BurnSegment &segment : outside) {
            // 20 % of the paint power of 1000 is 200, and full speed is the 6000 set above.
            QCOMPARE(segment.power, 200.0);
            QCOMPARE(segment.feed, 6000.0);
            QVERIFY(segment.relative);
        }

        // Screenshots are taken only for the fill row and only when a shot directory is given.
        if (!cut && !qEnvironmentVariable("SCRIBO_SHOT_DIR").isEmpty()) {
            window->resize(1250, 800);
            window->show();
            // Without the console below, the view shows the grid large.
            window->findChild<QWidget *>(QLatin1String(N::ConsoleDock))->hide();
            QCoreApplication::processEvents();
            window->zoomFit();
            keepShot(window->designView(), QStringLiteral("material-test-canvas"));
            // The item panel of one square, its advanced rows open.
            Scene *scene = qobject_cast<Scene *>(window->designView()->scene());
            scene->selectAll();
            window->findChild<QAbstractButton *>(QLatin1String(ObjectNames::Panel::PrintAdvancedButton))->click();
            window->itemPanel()->adjustSize();
            keepShot(window->itemPanel(), QStringLiteral("item-panel-material-test"));
        }

        // One step to undo, one to redo.
        window->undoClicked();
        QVERIFY(elements(window.get(), QStringLiteral("rect")).isEmpty());
        QVERIFY(elements(window.get(), QStringLiteral("text")).isEmpty());
        window->redoClicked();
        QCOMPARE(elements(window.get(), QStringLiteral("rect")).size(), 6);
        QCOMPARE(elements(window.get(), QStringLiteral("text")).size(), 6);
    }

    // The dialog shows the values it starts from and gives back what is set.
    void dialogGivesBackItsValues()
    {
        MaterialTestSettings start = answer(4, true);
        MaterialTestDialog dialog(start);
        QCOMPARE(dialog.settings().powerFrom, 20.0);
        QCOMPARE(dialog.settings().speedTo, 30.0);
        QCOMPARE(dialog.settings().powerSteps, 4);
        QVERIFY(dialog.settings().cut);
        auto *steps = dialog.findChild<QSpinBox *>(QStringLiteral("materialPowerSteps"));
        QVERIFY(steps);
        // The spin box's limit is the same constant that made the 70-step answer above fail.
        QCOMPARE(steps->maximum(), MaterialTestLimits::MaxSteps);
        steps->setValue(7);
        // Index 0 of the mode combo is the non-cut mode, which the check below relies on.
        dialog.findChild<QComboBox *>(QStringLiteral("materialMode"))->setCurrentIndex(0);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("materialSquare"))->setValue(6.5);
        QCOMPARE(dialog.settings().powerSteps, 7);
        QVERIFY(!dialog.settings().cut);
        QCOMPARE(dialog.settings().squareMm, 6.5);
        dialog.show();
        keepShot(&dialog, QStringLiteral("material-test-dialog"));
    }
};

SCRIBO_TEST_MAIN(TestMaterialTestCommand)
#include "test_materialtestcommand.moc"
