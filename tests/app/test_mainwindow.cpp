/*
 * Drives a MainWindow through its actions, dialogs and relay methods, then checks what lands in
 * the design's DOM document, in files on disk, in the settings store and in the signals sent
 * toward the device link. Before each test, init clears the settings, makes a fresh temporary
 * folder and window, and installs a ScriptedDialogs. The test queues answers in that object's
 * lists and afterwards reads back the questions and warnings it recorded. Design content is judged
 * mostly by counting elements by tag with countElements. A device is simulated by feeding panel
 * messages through setLowerOperateWidgetValue, with QSignalSpy watching the lower* signals. After
 * each test, cleanup drops the window and the folder and removes the autosave folder, which lies
 * outside that temporary folder.
 */
#include "app/linkstate.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "canvas/designview.h"
#include "canvas/scene.h"
#include "device/panelmessage.h"
#include "document/svgdocument.h"
#include "canvas/svgview.h"
#include "document/node.h"
#include "document/textoutline.h"
#include "job/joborigin.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "resources/scriboresources.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGraphicsTextItem>
#include <QScreen>
#include <QWheelEvent>
#include <QDomDocument>
#include <QLabel>
#include <QLockFile>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QAbstractButton>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTranslator>

#include <memory>

namespace N = ObjectNames::Window;
using Answer = UserDialogs::UnsavedAnswer;

namespace {

// One unfilled, stroked rectangle of 500 x 250 units at (100,100). At 12.5 units per millimetre
// (relaysPassMessagesOn shows 200 mm becoming 2500 units), that is 40 x 20 mm reaching to x = 48
// mm, which the preview, frame and work area tests rely on.
const char *const OneRect = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:lumacraft='http://www.lumacraft.net/scribo' width='1875' height='1875'>"
                            "<g id='layer'><rect id='a' x='100' y='100' width='500' height='250' "
                            "style='fill:none;stroke:#000000'/></g></svg>";
// Two stroked circles and no rectangle, so a test can tell this design from OneRect by counting
// circle and rect elements.
const char *const TwoCircles = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:lumacraft='http://www.lumacraft.net/scribo' width='1875' height='1875'>"
                               "<g id='layer'><circle cx='300' cy='300' r='100' style='fill:none;stroke:#000'/>"
                               "<circle cx='900' cy='900' r='100' style='fill:none;stroke:#000'/></g></svg>";

// Opens the store under the same organisation and application names the window uses, taken from
// SettingsIndex; init clears it so that no stored choice carries over from one test to the next.
QSettings settingsStore()
{
    return QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application));
}

// Counts elements of one tag in the window's live DOM document, which is how most tests see the
// effect of a command; for example, intersecting the two squares in shapeCommandsFromTheMenu
// leaves 0 rect and 1 path.
int countElements(MainWindow *window, const char *tag)
{
    return window->svgView()->model()->domDocument().elementsByTagName(QString::fromLatin1(tag)).count();
}

// Records the addresses handed to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL received, in arrival order; logFolderIsTheDocumentsFolder expects exactly one.
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler names this slot by the string "open", so it must stay a slot
    // with this name and a single QUrl parameter.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Each member below is rebuilt by init and released by cleanup, so no window, fixture folder or
// queued answer survives into the next test.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Non-owning pointer to the scripted dialogs that init hands to the window; it is valid only
    // while that window holds them, and theRealQuestionBox sets it to null once it swaps in real
    // dialogs.
    ScriptedDialogs *dialogs = nullptr;
    // Per-test folder for written fixtures and save targets; resetting it in cleanup removes the
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> dir;

    // Writes the bytes to a file of that name in the test folder and returns the full path. A
    // failure to open ends the whole run through qFatal, because every later check would then look
    // at a file that isn't there.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }
    // Finds an action among the window's children by object name and returns null for an unknown
    // name; most tests use the result without checking it, so a renamed action shows up as a
    // crash.
    QAction *action(const char *name) const { return window->findChild<QAction *>(QString::fromLatin1(name)); }
    // One drawn rectangle: the design now has unsaved changes.
    void drawSomething()
    {
        // Adds the rectangle through the model, as an edit does, so it counts as a change and
        // gives one undo step: Save and Undo become enabled, and New, Open and Close will ask
        // about unsaved changes.
        QVERIFY(window->svgView()->addItem(QStringLiteral("rect"), {"x", "y", "width", "height", "style"},
                                           {"50", "50", "200", "100", "fill:none;stroke:#000000"}));
    }
    // Types a number into a box as a user does: select, type, Enter.
    static void typeInto(QAbstractSpinBox *box, const QString &text)
    {
        // Keys go to the spin box's inner line edit, so the box parses and commits the text just
        // as it does for real typing; selecting everything first makes the new text replace the
        // old value rather than join it.
        QLineEdit *edit = box->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Sends the same panel message a real link sends when it connects, so the send, frame and
    // start paths that require a connection go ahead with no device present.
    void pretendConnected() { window->setLowerOperateWidgetValue({panelMessageText(PanelConnected, "/dev/ttyUSB0")}); }

private slots:
    // Registers the bundled resources once, before any window is built; icons and translation
    // catalogues are loaded from them.
    void initTestCase() { initScriboResources(); }

    void init()
    {
        // Cleared before the window is built, so the new window reads default settings; for
        // example, windowPlacementIsRemembered expects the default size from a cleared store.
        settingsStore().clear();
        dir = std::make_unique<QTemporaryDir>();
        window = std::make_unique<MainWindow>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into the window; after the move
        // `scripted` is empty and must not be used.
        dialogs = scripted.get();
        window->setDialogs(std::move(scripted));
    }

    // The window and `scribo --gcode` make the same text for the same design
    // and settings, text outlines included.
    void windowJobIsTheCommandLineJob_data()
    {
        QTest::addColumn<QString>("design");
        // Each row opens one of the fixture designs under jobs/, covering text outlines, vector
        // paths, groups and a raster design.
        for (const char *name : {"text.svg", "both.svg", "vector.svg", "groups.svg", "raster.svg"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void windowJobIsTheCommandLineJob()
    {
        QFETCH(QString, design);
        const QString path = ScriboTest::dataPath(QStringLiteral("jobs/") + design);
        QVERIFY(window->openFiles({path}));
        QList<GCodeBuffer> windowJob;
        // The window's own generator fills windowJob from the opened design.
        QVERIFY(window->gcodeGenerate(windowJob));
        QList<GCodeBuffer> lineJob;
        QString error;
        int exitCode = -1;
        // The command-line generator gets the window's work area in millimetres so that both sides
        // lay the job out on the same area; only its return value and error text are checked, not
        // exitCode.
        QVERIFY2(generateDesignJob(path, window->workWidthMm(), window->workHeightMm(), lineJob, error, exitCode),
                 qPrintable(error));
        const QByteArray windowText = jobText(windowJob);
        const QByteArray lineText = jobText(lineJob);
        // The texts are compared line by line only when they differ, so a failure names the first
        // differing line with both versions. The size check afterwards catches the case where one
        // text is a prefix of the other.
        if (windowText != lineText) {
            const QList<QByteArray> a = windowText.split('\n'), b = lineText.split('\n');
            for (int k = 0; k < std::min(a.size(), b.size()); ++k)
                QVERIFY2(a[k] == b[k], qPrintable(QStringLiteral("line %1: %2 | %3").arg(k + 1).arg(
                                           QString::fromLatin1(a[k]), QString::fromLatin1(b[k]))));
            QCOMPARE(a.size(), b.size());
        }
    }

    void cleanup()
    {
        // The window is released before the temporary folder.
        window.reset();
        dir.reset();
        // The autosave folder lies in the user's application data, outside the temporary folder,
        // so it is removed explicitly; otherwise leftovers would be offered by the next test's
        // offerAutosave.
        QDir(autosaveFolder()).removeRecursively();
    }

    void structureIsFoundByName()
    {
        // Every menu and tool bar must be findable by its object name, because other tests and the
        // panel code reach widgets that way.
        for (const char *name : {N::FileMenu, N::EditMenu, N::ToolMenu, N::ArrangeMenu, N::ViewMenu, N::LanguageMenu,
                                 N::HelpMenu})
            QVERIFY2(window->findChild<QMenu *>(QString::fromLatin1(name)), name);
        for (const char *name : {N::FileToolBar, N::EditToolBar, N::ArrangeToolBar, N::GraphToolBar})
            QVERIFY2(window->findChild<QToolBar *>(QString::fromLatin1(name)), name);
        // The drawing tools' bar is docked on the left.
        QCOMPARE(window->toolBarArea(window->findChild<QToolBar *>(N::GraphToolBar)), Qt::LeftToolBarArea);
        auto *itemDock = window->findChild<QDockWidget *>(N::ItemDock);
        auto *controlDock = window->findChild<QDockWidget *>(N::ControlDock);
        QVERIFY(itemDock && controlDock);
        // With nothing selected, the item dock is disabled.
        QVERIFY(!itemDock->isEnabled());
        // The item dock shares exactly one tab group, and the only other member is the control
        // dock.
        QCOMPARE(window->tabifiedDockWidgets(itemDock), QList<QDockWidget *>{controlDock});
        // Every icon the tool bars name is carried by the program.
        for (QAction *a : window->findChildren<QAction *>()) {
            // A null icon means the action has none and is skipped. A non-null icon whose 32 x 32
            // pixmap comes out null names an image that failed to load from the resources.
            if (!a->icon().isNull())
                QVERIFY2(!a->icon().pixmap(32, 32).isNull(), qPrintable(a->objectName()));
        }
        QVERIFY(!action(N::NewAction)->icon().isNull());
        // The select tool is the checked tool in a new window.
        QVERIFY(action(N::SelectToolAction)->isChecked());
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        // Sequences are in portable text, with "|" between alternatives in the same order as
        // QAction::shortcuts; an empty string means no shortcut at all.
        QTest::addColumn<QString>("keys"); // portable text, "|" between alternatives
        QTest::newRow("new") << N::NewAction << "Ctrl+N";
        QTest::newRow("open") << N::OpenAction << "Ctrl+O";
        QTest::newRow("save") << N::SaveAction << "Ctrl+S";
        QTest::newRow("save as") << N::SaveAsAction << "Ctrl+Shift+S";
        QTest::newRow("quit") << N::CloseAction << "Ctrl+Q";
        QTest::newRow("undo") << N::UndoAction << "Ctrl+Z";
        QTest::newRow("redo") << N::RedoAction << "Ctrl+Y|Ctrl+Shift+Z";
        QTest::newRow("cut") << N::CutAction << "Ctrl+X";
        QTest::newRow("copy") << N::CopyAction << "Ctrl+C";
        QTest::newRow("paste") << N::PasteAction << "Ctrl+V";
        QTest::newRow("select all") << N::SelectAllAction << "Ctrl+A";
        QTest::newRow("duplicate") << N::DuplicateAction << "Ctrl+D";
        QTest::newRow("mirror h") << N::MirrorHAction << "Ctrl+Shift+H";
        QTest::newRow("mirror v") << N::MirrorVAction << "Ctrl+Shift+V";
        QTest::newRow("group") << N::GroupAction << "Ctrl+G";
        QTest::newRow("ungroup") << N::UngroupAction << "Ctrl+Shift+G";
        QTest::newRow("zoom in") << N::ZoomInAction << "Ctrl++|Ctrl+=";
        QTest::newRow("zoom out") << N::ZoomOutAction << "Ctrl+-";
        QTest::newRow("fit") << N::ZoomFitAction << "Ctrl+0";
        QTest::newRow("full screen") << N::FullScreenAction << "F11";
        QTest::newRow("escape") << N::EscapeAction << "Esc";
        // An empty key string: Save as g-code and Preview must carry no shortcut, so the expected
        // list stays empty.
        QTest::newRow("save gcode") << N::SaveGcodeAction << "";
        QTest::newRow("preview") << N::PreviewAction << "";
    }

    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        // An unknown name gives null, which the next check reports.
        QAction *a = action(name.toLatin1().constData());
        QVERIFY(a);
        QList<QKeySequence> expected;
        if (!keys.isEmpty()) {
            for (const QString &k : keys.split(QLatin1Char('|')))
                expected.append(QKeySequence(k, QKeySequence::PortableText));
        }
        // The whole ordered list is compared, so an extra, missing or reordered alternative fails
        // too.
        QCOMPARE(a->shortcuts(), expected);
    }

    void deleteUsesThePlatformKeyAndNoShortcutIsShared()
    {
        // Delete takes whatever the platform binds to the standard Delete key, which can be more
        // than one sequence; the next line makes sure that list isn't empty.
        QCOMPARE(action(N::DeleteAction)->shortcuts(), QKeySequence::keyBindings(QKeySequence::Delete));
        QVERIFY(!action(N::DeleteAction)->shortcuts().isEmpty());
        // Maps each sequence to the first action that claimed it. A second claim fails with the
        // key and both action names, since Qt treats a shortcut held by two enabled actions as
        // ambiguous and triggers neither.
        QHash<QKeySequence, QString> seen;
        for (QAction *a : window->findChildren<QAction *>()) {
            for (const QKeySequence &key : a->shortcuts()) {
                QVERIFY2(!seen.contains(key), qPrintable(key.toString() + " " + seen.value(key) + " " + a->objectName()));
                seen.insert(key, a->objectName());
            }
        }
    }

    void realKeyPressUndoes()
    {
        // The window is shown and made active so that key clicks pass through Qt's shortcut
        // handling to the actions, instead of stopping at the view widget.
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        drawSomething();
        QCOMPARE(countElements(window.get(), "rect"), 1);
        // Ctrl+Z sent to the canvas must reach the undo action.
        QTest::keyClick(window->designView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(countElements(window.get(), "rect"), 0);
        QVERIFY(action(N::RedoAction)->isEnabled());
        // Ctrl+Shift+Z is the second of redo's two bindings, checked in shortcuts_data.
        QTest::keyClick(window->designView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(countElements(window.get(), "rect"), 1);
    }

    void enabledStatesFollowTheDesign()
    {
        // A new, untitled design has nothing to save, yet Save As is always available.
        QVERIFY(!action(N::SaveAction)->isEnabled());
        QVERIFY(action(N::SaveAsAction)->isEnabled());
        QVERIFY(!action(N::UndoAction)->isEnabled());
        QVERIFY(!action(N::RedoAction)->isEnabled());
        drawSomething();
        QVERIFY(action(N::SaveAction)->isEnabled());
        QVERIFY(action(N::UndoAction)->isEnabled());
        QVERIFY(!action(N::RedoAction)->isEnabled());
        action(N::UndoAction)->trigger();
        QVERIFY(!action(N::UndoAction)->isEnabled());
        QVERIFY(action(N::RedoAction)->isEnabled());
        // Selecting enables the selection commands and the item dock; paste
        // waits for something copied; adding pictures waits for its importer.
        action(N::RedoAction)->trigger();
        // Redo restores the rectangle without selecting it, so Copy stays disabled until something
        // is selected.
        QVERIFY(!action(N::CopyAction)->isEnabled());
        action(N::SelectAllAction)->trigger();
        QVERIFY(window->findChild<QDockWidget *>(N::ItemDock)->isEnabled());
        for (const char *name : {N::CutAction, N::CopyAction, N::DeleteAction, N::DuplicateAction, N::MirrorHAction,
                                 N::AlignLeftAction, N::GroupAction})
            QVERIFY2(action(name)->isEnabled(), name);
        QVERIFY(!action(N::PasteAction)->isEnabled());
        // Copy is what enables Paste; the check just above shows selection alone does not.
        action(N::CopyAction)->trigger();
        QVERIFY(action(N::PasteAction)->isEnabled());
        QVERIFY(action(N::ImageAction)->isEnabled());
        // Clearing the selection disables the item dock again.
        window->selectNoneNode();
        QVERIFY(!window->findChild<QDockWidget *>(N::ItemDock)->isEnabled());
        // A fresh design is not modified and has no history.
        dialogs->unsavedAnswers = {Answer::Discard};
        window->newFileClicked();
        QVERIFY(!action(N::SaveAction)->isEnabled());
        QVERIFY(!action(N::UndoAction)->isEnabled());
        QVERIFY(!action(N::RedoAction)->isEnabled());
    }

    // The shape commands of the arrange menu, on two overlapping squares of
    // 40 x 40 mm (500 units) that share a 20 x 20 mm corner.
    void shapeCommandsFromTheMenu()
    {
        // The two squares overlap by 250 units on each side (x and y from 350 to 600), which is
        // the 20 x 20 mm corner.
        QVERIFY(window->openFiles({writeFile(
            QStringLiteral("two.svg"),
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:lumacraft='http://www.lumacraft.net/scribo' "
            "width='1875' height='1875'><g id='layer'>"
            "<rect x='100' y='100' width='500' height='500' style='fill:#000000'/>"
            "<rect x='350' y='350' width='500' height='500' style='fill:#000000'/></g></svg>")}));
        // The union command is reached from the arrange menu, not only from a tool bar.
        QVERIFY(window->findChild<QMenu *>(QString::fromLatin1(N::ArrangeMenu))->actions().contains(action(N::UnionAction)));
        // The shape commands need a selection; none exists yet.
        QVERIFY(!action(N::UnionAction)->isEnabled());
        action(N::SelectAllAction)->trigger();
        for (const char *name : {N::UnionAction, N::DifferenceAction, N::IntersectionAction, N::ExclusiveOrAction,
                                 N::OffsetAction})
            QVERIFY2(action(name)->isEnabled(), name);

        // Intersection replaces both rectangles with one path and raises no warning.
        action(N::IntersectionAction)->trigger();
        QCOMPARE(countElements(window.get(), "rect"), 0);
        QCOMPARE(countElements(window.get(), "path"), 1);
        QVERIFY(dialogs->warnings.isEmpty());
        // The offset of the 250 x 250 result, 1 mm out with mitred corners:
        // the new path stands beside it.
        dialogs->offsetAnswers = {{1.0, CornerStyle::Miter}};
        action(N::OffsetAction)->trigger();
        // offsetAsked counts the offset questions; the queued answer is used up by this one.
        QCOMPARE(dialogs->offsetAsked, 1);
        QCOMPARE(countElements(window.get(), "path"), 2);
        // Cancelled: nothing happens.
        action(N::OffsetAction)->trigger();
        QCOMPARE(countElements(window.get(), "path"), 2);
        // Each command is one undo step: the first undo removes the offset path, the second brings
        // back both rectangles in place of the intersection.
        action(N::UndoAction)->trigger();
        QCOMPARE(countElements(window.get(), "path"), 1);
        action(N::UndoAction)->trigger();
        QCOMPARE(countElements(window.get(), "rect"), 2);
        QCOMPARE(countElements(window.get(), "path"), 0);

        // One shape cannot be combined: the user is told why.
        action(N::SelectAllAction)->trigger();
        action(N::DeleteAction)->trigger();
        drawSomething();
        action(N::SelectAllAction)->trigger();
        action(N::UnionAction)->trigger();
        // Exactly one warning, and the document is left as it was.
        QCOMPARE(dialogs->warnings.size(), 1);
    }

    void editingCommandsAreOneStepEach()
    {
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        action(N::SelectAllAction)->trigger();
        // Cut removes the rectangle and marks the design modified.
        action(N::CutAction)->trigger();
        QCOMPARE(countElements(window.get(), "rect"), 0);
        QVERIFY(window->isModified());
        action(N::PasteAction)->trigger();
        QCOMPARE(countElements(window.get(), "rect"), 1);
        // Two undos, one for the paste and one for the cut, lead back to the opened state.
        action(N::UndoAction)->trigger();
        action(N::UndoAction)->trigger();
        QCOMPARE(countElements(window.get(), "rect"), 1);
        // Undone back to the opened state: nothing to save.
        QVERIFY(!window->isModified());
        QVERIFY(!action(N::SaveAction)->isEnabled());
    }

    void toolActionsAreExclusive()
    {
        action(N::RectangleToolAction)->trigger();
        QCOMPARE(window->svgView()->doodleTool(), DoodleTool::Rectangle);
        QVERIFY(!action(N::SelectToolAction)->isChecked());
        // Escape returns to the select tool and unchecks the drawing tool, so exactly one tool
        // action is checked.
        action(N::EscapeAction)->trigger();
        QCOMPARE(window->svgView()->doodleTool(), DoodleTool::Select);
        QVERIFY(action(N::SelectToolAction)->isChecked());
        QVERIFY(!action(N::RectangleToolAction)->isChecked());
    }

    void openDispatch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Whether the chosen file takes over the window.
        QTest::addColumn<bool>("replaced");
        // A substring, the file's name, that the single warning must contain.
        QTest::addColumn<QString>("warning"); // part of the one message, empty: none

        QTest::newRow("svg") << "two.svg" << QByteArray(TwoCircles) << true << "";
        // Suffixes are matched regardless of case.
        QTest::newRow("upper case") << "TWO.SVG" << QByteArray(TwoCircles) << true << "";
        QTest::newRow("mixed case") << "Two.SvG" << QByteArray(TwoCircles) << true << "";
        QTest::newRow("unknown kind") << "notes.txt" << QByteArray("hello") << false << "notes.txt";
        // The suffix is right but the content is not a drawing, so the file is refused on its
        // content, not on its name.
        QTest::newRow("not svg inside") << "fake.svg" << QByteArray("this is no svg") << false << "fake.svg";
        QTest::newRow("html inside") << "page.svg" << QByteArray("<html><body>x</body></html>") << false << "page.svg";
    }

    void openDispatch()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, replaced);
        QFETCH(QString, warning);

        // A design is open first, so a refused file can be seen to leave it and its path in place.
        const QString first = writeFile(QStringLiteral("first.svg"), OneRect);
        QVERIFY(window->openFiles({first}));
        QCOMPARE(window->currentFile(), first);
        const QString path = writeFile(name, content);
        // The open dialog's answer is a list of paths; here it holds one.
        dialogs->openAnswers = {{path}};
        action(N::OpenAction)->trigger();
        if (replaced) {
            QCOMPARE(window->currentFile(), path);
            QCOMPARE(countElements(window.get(), "circle"), 2);
            QCOMPARE(countElements(window.get(), "rect"), 0);
            QVERIFY(dialogs->warnings.isEmpty());
        } else {
            // The design and its path stay; one message names the file.
            QCOMPARE(window->currentFile(), first);
            QCOMPARE(countElements(window.get(), "rect"), 1);
            QCOMPARE(dialogs->warnings.size(), 1);
            QVERIFY2(dialogs->warnings.first().contains(warning), qPrintable(dialogs->warnings.first()));
        }
        // Whichever way it went, nothing was edited, so the design is not marked modified.
        QVERIFY(!window->isModified());
    }

    void openingADrawingAsks_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("tag"); // what the addition brings
        // The open mode is stored as an int and cast back in the test.
        QTest::addColumn<int>("answer");
        using Mode = UserDialogs::OpenMode;
        QTest::newRow("DXF, upper-case suffix, added") << "ezdxf__POLI-ALL210_12.DXF" << "path" << int(Mode::AddToDesign);
        QTest::newRow("PLT, new design") << "hp2xx__colour-bands.plt" << "path" << int(Mode::NewDesign);
        QTest::newRow("PNG picture, added") << "x-image__tux.png" << "image" << int(Mode::AddToDesign);
        QTest::newRow("BMP picture, new design") << "x-image__yellow_rose-small.bmp" << "image" << int(Mode::NewDesign);
        QTest::newRow("DXF, cancelled") << "ezdxf__POLI-ALL210_12.DXF" << "path" << int(Mode::Cancel);
    }

    void openingADrawingAsks()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, tag);
        QFETCH(int, answer);
        const auto mode = UserDialogs::OpenMode(answer);
        const QString design = writeFile(QStringLiteral("design.svg"), OneRect);
        QVERIFY(window->openFiles({design}));
        // OneRect holds no path or image, so the count before is 0 and the addition is judged by
        // how much the count grows.
        const int before = countElements(window.get(), tag.toLatin1().constData());
        dialogs->openAnswers = {{ScriboTest::dataPath(fixture)}};
        dialogs->openModeAnswers = {mode};
        action(N::OpenAction)->trigger();
        // The add-or-new question is asked once, and it names the chosen file by its bare name.
        QCOMPARE(dialogs->openModeAsked.size(), 1);
        QCOMPARE(dialogs->openModeAsked.first(), QStringList{fixture});
        QVERIFY2(dialogs->warnings.isEmpty(), qPrintable(dialogs->warnings.join("; ")));
        // The design had just been opened unchanged, so no unsaved-changes question comes up.
        QCOMPARE(dialogs->unsavedAsked, 0);
        switch (mode) {
        case UserDialogs::OpenMode::AddToDesign:
            // Added to the open design: its rectangle stays, and so does its file.
            QCOMPARE(countElements(window.get(), "rect"), 1);
            QVERIFY(countElements(window.get(), tag.toLatin1().constData()) > before);
            QCOMPARE(window->currentFile(), design);
            // Adding a drawing to a design counts as an edit.
            QVERIFY(window->isModified());
            // One undo step takes it out again.
            action(N::UndoAction)->trigger();
            QCOMPARE(countElements(window.get(), tag.toLatin1().constData()), before);
            break;
        case UserDialogs::OpenMode::NewDesign:
            // A new, untitled design: Save cannot write over design.svg.
            QCOMPARE(countElements(window.get(), "rect"), 0);
            QVERIFY(countElements(window.get(), tag.toLatin1().constData()) > 0);
            // A new design has no file, and the title no longer names the old one.
            QVERIFY(window->currentFile().isEmpty());
            QVERIFY2(!window->windowTitle().contains("design.svg"), qPrintable(window->windowTitle()));
            QVERIFY(window->isModified());
            break;
        case UserDialogs::OpenMode::Cancel:
            QCOMPARE(countElements(window.get(), "rect"), 1);
            QCOMPARE(countElements(window.get(), tag.toLatin1().constData()), before);
            QCOMPARE(window->currentFile(), design);
            // Cancel leaves the design, its file and its unmodified state as they were.
            QVERIFY(!window->isModified());
            break;
        }
    }

    void openingADrawingWithUnsavedChangesAsksBoth()
    {
        const QString design = writeFile(QStringLiteral("design.svg"), OneRect);
        QVERIFY(window->openFiles({design}));
        drawSomething();
        // Both answers are queued: New Design is chosen, then the unsaved-changes question it
        // leads to is cancelled.
        dialogs->openModeAnswers = {UserDialogs::OpenMode::NewDesign};
        dialogs->unsavedAnswers = {Answer::Cancel};
        // openFiles returns false because the user cancelled.
        QVERIFY(!window->openFiles({ScriboTest::dataPath(QStringLiteral("x-image__tux.png"))}));
        // Cancelling the unsaved question keeps everything.
        QCOMPARE(dialogs->unsavedAsked, 1);
        // Two rectangles: OneRect's and the drawn one.
        QCOMPARE(countElements(window.get(), "rect"), 2);
        QCOMPARE(countElements(window.get(), "image"), 0);
        QCOMPARE(window->currentFile(), design);
    }

    void openingADrawingIntoAnEmptyDesignAsksNothing()
    {
        // An empty, unmodified window opens the drawing without the add-or-new question.
        QVERIFY(window->openFiles({ScriboTest::dataPath(QStringLiteral("hp2xx__colour-bands.plt"))}));
        QVERIFY(dialogs->openModeAsked.isEmpty());
        QVERIFY(countElements(window.get(), "path") > 0);
        // Opening a drawing that is not a design leaves the window untitled.
        QVERIFY(window->currentFile().isEmpty());
    }

    void importAddsToTheOpenDesign_data()
    {
        // A name ending in ".svg" is written here from TwoCircles; any other name is read from the
        // fixture data.
        QTest::addColumn<QString>("file"); // a fixture, or "circles.svg" written here
        QTest::addColumn<QString>("tag");
        QTest::newRow("DXF") << "ezdxf__POLI-ALL210_12.DXF" << "path";
        QTest::newRow("picture") << "x-image__tux.png" << "image";
        QTest::newRow("SVG") << "circles.svg" << "circle";
    }

    void importAddsToTheOpenDesign()
    {
        QFETCH(QString, file);
        QFETCH(QString, tag);
        const QString design = writeFile(QStringLiteral("design.svg"), OneRect);
        QVERIFY(window->openFiles({design}));
        const QString path = file.endsWith(".svg") ? writeFile(file, TwoCircles) : ScriboTest::dataPath(file);
        const int before = countElements(window.get(), tag.toLatin1().constData());
        dialogs->openAnswers = {{path}};
        QVERIFY(action(N::ImportAction));
        // Import is bound to Ctrl+I.
        QCOMPARE(action(N::ImportAction)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        action(N::ImportAction)->trigger();
        // Import never asks the add-or-new question; it always adds.
        QVERIFY(dialogs->openModeAsked.isEmpty());
        QVERIFY2(dialogs->warnings.isEmpty(), qPrintable(dialogs->warnings.join("; ")));
        QCOMPARE(countElements(window.get(), "rect"), 1);
        QVERIFY(countElements(window.get(), tag.toLatin1().constData()) > before);
        QCOMPARE(window->currentFile(), design);
        QVERIFY(window->isModified());
    }

    void addImageCommand()
    {
        // One answer with two paths, a real picture and a file with a picture's suffix that isn't
        // one.
        dialogs->openAnswers = {{ScriboTest::dataPath(QStringLiteral("pngsuite__s01n3p01.png")),
                                 writeFile(QStringLiteral("broken.png"), "not a picture")}};
        action(N::ImageAction)->trigger();
        // The good picture is still added, and the broken one gives a single warning.
        QCOMPARE(countElements(window.get(), "image"), 1);
        QCOMPARE(dialogs->warnings.size(), 1);
        // Adding pictures leaves the select tool active.
        QCOMPARE(window->svgView()->doodleTool(), DoodleTool::Select);
    }

    void unreadableFilesAreNamedInOneMessage()
    {
        // Two unknown suffixes and one path that does not exist; all three failures are collected
        // into one warning.
        const QStringList paths = {writeFile("a.txt", "x"), writeFile("b.gif2", "y"), dir->filePath("missing.pdf")};
        QVERIFY(!window->openFiles(paths));
        QCOMPARE(dialogs->warnings.size(), 1);
        for (const char *name : {"a.txt", "b.gif2", "missing.pdf"})
            QVERIFY(dialogs->warnings.first().contains(QLatin1String(name)));
    }

    void unsavedChangesMatrix_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        // Four commands times three answers make twelve rows.
        for (const char *command : {"new", "open", "test design", "close"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, save").arg(command))) << command << int(Answer::Save);
            QTest::newRow(qPrintable(QStringLiteral("%1, discard").arg(command))) << command << int(Answer::Discard);
            QTest::newRow(qPrintable(QStringLiteral("%1, cancel").arg(command))) << command << int(Answer::Cancel);
        }
    }

    void unsavedChangesMatrix()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const QString first = writeFile(QStringLiteral("first.svg"), OneRect);
        const QString other = writeFile(QStringLiteral("other.svg"), TwoCircles);
        QVERIFY(window->openFiles({first}));
        // Shown so that close() acts as on a window the user sees, and so that isVisible can be
        // checked after a cancel.
        window->show();
        drawSomething();
        QVERIFY(window->isModified());
        dialogs->unsavedAnswers = {Answer(answer)};

        // Each branch judges whether the command went ahead by its own visible effect: no current
        // file after New, the other file after Open, and the return value of svgClicked or close.
        bool wentOn = false;
        if (command == "new") {
            window->newFileClicked();
            wentOn = window->currentFile().isEmpty();
        } else if (command == "open") {
            dialogs->openAnswers = {{other}};
            action(N::OpenAction)->trigger();
            wentOn = window->currentFile() == other;
        } else if (command == "test design") {
            wentOn = window->svgClicked(other);
        } else {
            wentOn = window->close();
        }
        // Each command asks the unsaved-changes question exactly once.
        QCOMPARE(dialogs->unsavedAsked, 1);
        // Only Cancel stops the command.
        QCOMPARE(wentOn, Answer(answer) != Answer::Cancel);

        // What is on disk: the drawing only when the user chose to save.
        QDomDocument saved;
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(saved.setContent(&file));
        // first.svg holds two rectangles only when the user chose Save; Discard and Cancel leave
        // its original one.
        QCOMPARE(saved.elementsByTagName("rect").count(), Answer(answer) == Answer::Save ? 2 : 1);

        // A cancel leaves the file, the modified design with both rectangles, and the visible
        // window untouched.
        if (Answer(answer) == Answer::Cancel) {
            QCOMPARE(window->currentFile(), first);
            QVERIFY(window->isModified());
            QCOMPARE(countElements(window.get(), "rect"), 2);
            QVERIFY(window->isVisible());
        } else if (command != "close") {
            QVERIFY(!window->isModified());
        }
    }

    void cancelledSaveAsKeepsEverything()
    {
        drawSomething();
        dialogs->unsavedAnswers = {Answer::Save};
        // The save dialog returns an empty name, which counts as cancelled.
        dialogs->saveAnswers = QStringList{QString()};
        // New asks, the user chooses Save, then cancels the name, so New stops: the design and its
        // mark stay, and no warning appears.
        window->newFileClicked();
        QVERIFY(window->isModified());
        QCOMPARE(countElements(window.get(), "rect"), 1);
        QVERIFY(dialogs->warnings.isEmpty());
    }

    void saveRoundTrip()
    {
        drawSomething();
        // The name has no suffix, so ".svg" is added to it.
        const QString chosen = dir->filePath(QStringLiteral("round")); // no suffix
        dialogs->saveAnswers = QStringList{chosen};
        QVERIFY(window->saveFileAsClicked());
        const QString written = chosen + QStringLiteral(".svg");
        QCOMPARE(window->currentFile(), written);
        QVERIFY(!window->isModified());
        QVERIFY(!action(N::SaveAction)->isEnabled());
        QVERIFY(window->windowTitle().contains(QStringLiteral("round.svg")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file on disk matches the model's serialization byte for byte.
        QCOMPARE(file.readAll(), window->svgView()->model()->toBytes());

        // A separate window with no scripted dialogs opens the written file as clean and named.
        MainWindow again;
        QVERIFY(again.openFiles({written}));
        QCOMPARE(countElements(&again, "rect"), 1);
        QCOMPARE(again.currentFile(), written);
        QVERIFY(!again.isModified());
        // The recent files list remembers it.
        QMenu *recent = window->findChild<QMenu *>(N::RecentMenu);
        QVERIFY(recent && !recent->actions().isEmpty());
        // The newest recent entry comes first, and its data holds the absolute path.
        QCOMPARE(recent->actions().first()->data().toString(), QFileInfo(written).absoluteFilePath());
    }

    // A name typed without its suffix may still name a file that exists once
    // the suffix is added: the window asks before writing over it.
    void suffixAddedAfterTheDialogAsksBeforeOverwriting_data()
    {
        QTest::addColumn<bool>("gcode");
        QTest::addColumn<bool>("replace");
        QTest::newRow("design, kept") << false << false;
        QTest::newRow("design, replaced") << false << true;
        QTest::newRow("g-code, kept") << true << false;
        QTest::newRow("g-code, replaced") << true << true;
    }

    void suffixAddedAfterTheDialogAsksBeforeOverwriting()
    {
        QFETCH(bool, gcode);
        QFETCH(bool, replace);
        drawSomething();
        const QString typed = dir->filePath(QStringLiteral("precious"));
        // A file already exists under the typed name plus the suffix the window will add: ".gc"
        // for g-code, ".svg" for a design.
        const QString existing = typed + (gcode ? QStringLiteral(".gc") : QStringLiteral(".svg"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        dialogs->saveAnswers = QStringList{typed};
        // One confirmation answer: replace or keep.
        dialogs->confirmAnswers = {replace};
        const bool saved = gcode ? window->saveGcodeClicked() : window->saveFileAsClicked();
        // The save succeeds only when the user agrees to replace the file.
        QCOMPARE(saved, replace);
        QCOMPARE(dialogs->confirmations.size(), 1);
        // The question names the existing file, using the platform's separators.
        QVERIFY(dialogs->confirmations.first().contains(QDir::toNativeSeparators(existing)));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is overwritten only when replacing was chosen.
        QCOMPARE(file.readAll() == "keep me", !replace);
        if (!gcode)
            QCOMPARE(window->currentFile(), replace ? existing : QString());

        // The name the dialog returned was asked about by the dialog itself.
        dialogs->confirmations.clear();
        // This time the dialog returns the full name with its suffix.
        dialogs->saveAnswers = QStringList{existing};
        QVERIFY(gcode ? window->saveGcodeClicked() : window->saveFileAsClicked());
        // The window asks nothing more.
        QVERIFY(dialogs->confirmations.isEmpty());
    }

    void unwritableTargetKeepsTheOldFile()
    {
        drawSomething();
        const QString good = dir->filePath(QStringLiteral("good.svg"));
        dialogs->saveAnswers = QStringList{good};
        QVERIFY(window->saveFileAsClicked());
        QFile goodFile(good);
        QVERIFY(goodFile.open(QIODevice::ReadOnly));
        const QByteArray before = goodFile.readAll();
        goodFile.close();

        drawSomething();
        // A folder that is a file: no one, not even root, can write there.
        const QString blocker = writeFile(QStringLiteral("blocker"), "plain file");
        // The target's parent folder is a plain file, so it cannot be created.
        dialogs->saveAnswers = QStringList{blocker + QStringLiteral("/design.svg")};
        // A failed save leaves the old path, the title and the modified mark, and a single
        // warning.
        QVERIFY(!window->saveFileAsClicked());
        QCOMPARE(dialogs->warnings.size(), 1);
        QVERIFY(window->isModified());
        QCOMPARE(window->currentFile(), good);
        QVERIFY(goodFile.open(QIODevice::ReadOnly));
        // The earlier file is unchanged byte for byte.
        QCOMPARE(goodFile.readAll(), before);
        QVERIFY(window->windowTitle().contains(QStringLiteral("good.svg")));
        QVERIFY(window->isWindowModified());
    }

    void titleShowsNameAndModifiedMark()
    {
        // isWindowModified drives the title's modified mark, so it follows the design's state.
        QVERIFY(!window->isWindowModified());
        drawSomething();
        QVERIFY(window->isWindowModified());
        const QString path = writeFile(QStringLiteral("named.svg"), OneRect);
        // Discard is queued because the drawing makes the open ask first.
        dialogs->unsavedAnswers = {Answer::Discard};
        QVERIFY(window->openFiles({path}));
        QVERIFY(window->windowTitle().contains(QStringLiteral("named.svg")));
        QVERIFY(!window->isWindowModified());
    }

    void dialogsStartInDocumentsThenTheLastFolder()
    {
        drawSomething();
        // The dialog is cancelled here; only the folder it was opened in matters.
        dialogs->saveAnswers = QStringList{QString()};
        window->saveFileAsClicked();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The first save dialog opens in a subfolder of the user's documents folder, and the
        // window creates that folder if needed.
        QCOMPARE(dialogs->lastSaveFolder, QDir(documents).filePath(QStringLiteral("lumacraft")));
        QVERIFY(QFileInfo(dialogs->lastSaveFolder).isDir());
        const QString elsewhere = dir->filePath(QStringLiteral("x.svg"));
        dialogs->saveAnswers = QStringList{elsewhere};
        QVERIFY(window->saveFileAsClicked());
        dialogs->saveAnswers = QStringList{QString()};
        // After a design is saved elsewhere, the g-code dialog opens in that folder too, so both
        // kinds of save share one last folder.
        window->saveGcodeClicked();
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(dialogs->lastSaveFolder).canonicalPath(), QDir(dir->path()).canonicalPath());
    }

    void saveGcodeOfAnEmptyDesignWritesNothing()
    {
        const QString target = dir->filePath(QStringLiteral("empty"));
        dialogs->saveAnswers = QStringList{target};
        // An empty design gives no job, so nothing is saved.
        QVERIFY(!window->saveGcodeClicked());
        QCOMPARE(dialogs->warnings.size(), 1);
        // The warning is the window's message for an empty design.
        QVERIFY(dialogs->warnings.first().contains(QStringLiteral("请添加内容")));
        // No file exists under the typed name, with or without the ".gc" suffix.
        QVERIFY(!QFile::exists(target) && !QFile::exists(target + ".gc"));
    }

    void generatorRefusalIsShownNotHidden()
    {
        // A filled shape with a raster line spacing of 0 cannot be engraved.
        const QString path = writeFile(QStringLiteral("spacing.svg"),
                                       "<svg xmlns='http://www.w3.org/2000/svg' xmlns:lumacraft='http://www.lumacraft.net/scribo' "
                                       "width='1875' height='1875'><g><rect x='10' y='10' width='100' height='100' "
                                       "style='fill:#000000' lumacraft:scanAccuracy='0'/></g></svg>");
        QVERIFY(window->openFiles({path}));
        dialogs->saveAnswers = QStringList{dir->filePath(QStringLiteral("out.gc"))};
        // The generator refuses the filled shape, so the save fails.
        QVERIFY(!window->saveGcodeClicked());
        QCOMPARE(dialogs->warnings.size(), 1);
        // The generator's own reason reaches the user, and the empty-design message is not shown
        // in its place.
        QVERIFY2(dialogs->warnings.first().contains(QStringLiteral("spacing")), qPrintable(dialogs->warnings.first()));
        QVERIFY(!dialogs->warnings.first().contains(QStringLiteral("请添加内容")));
        // No partial file is left behind.
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.gc"))));
    }

    void saveGcodeToAnUnwritableTargetWarns()
    {
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        const QString blocker = writeFile(QStringLiteral("blocker"), "plain file");
        dialogs->saveAnswers = QStringList{blocker + QStringLiteral("/job.gc")};
        // The first target is unwritable and gives a single warning.
        QVERIFY(!window->saveGcodeClicked());
        QCOMPARE(dialogs->warnings.size(), 1);
        dialogs->saveAnswers = QStringList{dir->filePath(QStringLiteral("job"))};
        // A second try with a writable name succeeds and gets ".gc" added.
        QVERIFY(window->saveGcodeClicked());
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("job.gc"))));
    }

    void previewsOpenSeparateWindowsWithASummary()
    {
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        // Each click opens its own dialog; QPointer becomes null once a dialog is deleted.
        QPointer<QDialog> one = window->previewClicked();
        QPointer<QDialog> two = window->previewClicked();
        QVERIFY(one && two && one != two);
        auto *summary = two->findChild<QLabel *>(N::JobSummaryLabel);
        QVERIFY(summary);
        // 40 x 20 mm outline: 120 mm cut.
        QVERIFY2(summary->text().contains(QStringLiteral("120 mm")), qPrintable(summary->text()));
        one->close();
        // The closed preview goes away only after events are processed, hence the retrying check.
        QTRY_VERIFY(!one);
        // Closing one preview leaves the other open.
        QVERIFY(two && two->isVisible());
        two->close();
        // Nothing to preview: no window, the reason instead.
        dialogs->unsavedAnswers = {Answer::Discard};
        window->newFileClicked();
        // An empty design gives no preview window.
        QVERIFY(!window->previewClicked());
        QCOMPARE(dialogs->warnings.size(), 1);
    }

    void jobRelaysRefuseWhatMustNotBeSent()
    {
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        QSignalSpy frames(window.get(), &MainWindow::lowerSetFrame);
        // Not connected.
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        // Without a connection, neither the job nor the frame is sent.
        QVERIFY(!window->sendLowerGcode());
        QVERIFY(!window->sendLowerFrame());
        // Connected from here on.
        pretendConnected();
        // An empty design: nothing goes out.
        dialogs->unsavedAnswers = {Answer::Discard};
        // Discard is queued because opening d.svg left the design unchanged, yet the new one must
        // still be empty.
        window->newFileClicked();
        QVERIFY(!window->sendLowerGcode());
        QVERIFY(!window->sendLowerFrame());
        // Neither signal has been emitted so far.
        QCOMPARE(jobs.count(), 0);
        QCOMPARE(frames.count(), 0);
        // A design: the job and the frame go out.
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d2.svg"), OneRect)}));
        QVERIFY(window->sendLowerFrame());
        QCOMPARE(frames.count(), 1);
        // The outline's bounds (its pen's half width around it).
        const QRectF framed = frames.first().first().toRectF();
        // The frame is in scene units and holds the rectangle (100,100,500,250).
        QVERIFY(framed.contains(QRectF(100, 100, 500, 250)));
        // It extends at most 2 units beyond the rectangle on each side.
        QVERIFY(QRectF(98, 98, 504, 254).contains(framed));
        QVERIFY(window->sendLowerGcode());
        QCOMPARE(jobs.count(), 1);
        // Sending the job marks it running in the link state.
        QVERIFY(window->linkState()->isJobRunning());
        // While it runs, neither another job nor a frame.
        QVERIFY(!window->sendLowerGcode());
        QVERIFY(!window->sendLowerFrame());
        QCOMPARE(jobs.count(), 1);
        QCOMPARE(frames.count(), 1);
        // The controller reports the end.
        window->setLowerOperateWidgetValue({panelMessageNumber(PanelPrintDone, 1)});
        QVERIFY(!window->linkState()->isJobRunning());
        QVERIFY(window->sendLowerGcode());
        // A stop through the panel ends it as well.
        window->sendLowerMessage({panelMessageNumber(LowerStopPrint, 0)});
        QVERIFY(!window->linkState()->isJobRunning());
    }

    void startOnAnEmptyDesignComesBack()
    {
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        pretendConnected();
        // The panel's Start button, found by name.
        auto *start = window->findChild<QAbstractButton *>(ObjectNames::Panel::StartButton);
        QVERIFY(start);
        QVERIFY(start->isEnabled());
        start->click();
        // On an empty design, Start sends nothing and warns once.
        QCOMPARE(jobs.count(), 0);
        QCOMPARE(dialogs->warnings.size(), 1);
        // Start stays enabled, so the user can press it again.
        QVERIFY(start->isEnabled());
        // With a design the press sends the job and Start waits for its end.
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        start->click();
        QCOMPARE(jobs.count(), 1);
        // While a job runs, Start is disabled until the controller reports the end.
        QVERIFY(!start->isEnabled());
        window->setLowerOperateWidgetValue({panelMessageNumber(PanelPrintDone, 1)});
        QVERIFY(start->isEnabled());
    }

    void aJobBeyondTheWorkAreaAsksFirst_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("continue") << true;
        QTest::newRow("cancel") << false;
    }

    void aJobBeyondTheWorkAreaAsksFirst()
    {
        QFETCH(bool, goOn);
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        QSignalSpy frames(window.get(), &MainWindow::lowerSetFrame);
        pretendConnected();
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        // A 30 x 30 mm work area; the rectangle spans 8 to 48 mm, so it does not fit.
        window->setSceneBound(30, 30); // the rectangle reaches to 48 mm
        // Two answers: the frame and the job each ask once.
        dialogs->confirmAnswers = {goOn, goOn};
        // Each send goes ahead only with the user's yes.
        QCOMPARE(window->sendLowerFrame(), goOn);
        QCOMPARE(window->sendLowerGcode(), goOn);
        QCOMPARE(dialogs->confirmations.size(), 2);
        // Nothing is sent after a no.
        QCOMPARE(jobs.count(), goOn ? 1 : 0);
        QCOMPARE(frames.count(), goOn ? 1 : 0);
    }

    // The start point chosen on the device panel reaches the job, the frame
    // and the settings; the design's own coordinates change nothing.
    void jobOriginMovesJobAndFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("anchor");
        // Modes from the row names: 0 absolute, 1 at the head, 2 user origin. Anchors 0, 4, 6 and
        // 8 are named top left, centre, bottom left and bottom right.
        QTest::addColumn<QPointF>("origin"); // where the anchor must land, mm
        QTest::newRow("absolute") << 0 << 4 << QPointF();
        QTest::newRow("user origin, top left") << 2 << 0 << QPointF(100, 80);
        QTest::newRow("user origin, bottom right") << 2 << 8 << QPointF(100, 80);
        QTest::newRow("head, centre") << 1 << 4 << QPointF(0, 0);
        QTest::newRow("head, bottom left") << 1 << 6 << QPointF(0, 0);
    }

    void jobOriginMovesJobAndFrame()
    {
        QFETCH(int, mode);
        QFETCH(int, anchor);
        QFETCH(QPointF, origin);
        QSignalSpy jobs(window.get(), &MainWindow::lowerSetGcode);
        QSignalSpy frames(window.get(), &MainWindow::lowerSetFrame);
        QSignalSpy headJobs(window.get(), &MainWindow::lowerSetGcodeAtHead);
        QSignalSpy headFrames(window.get(), &MainWindow::lowerSetFrameAtHead);
        QSignalSpy messages(window.get(), &MainWindow::lowerSetMessage);
        pretendConnected();
        // The head stands in the middle of the work area: a job placed
        // around it fits (the work area check counts it in).
        window->setLowerOperateWidgetValue({panelMessageText(PanelLivePosition, QStringLiteral("200,200"))});
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        window->setSceneBound(400, 400);

        // The job and frame at the design's own coordinates first.
        QVERIFY(window->sendLowerFrame());
        QVERIFY(window->sendLowerGcode());
        // The first job is ended so that the second send is not refused as a job still running.
        window->setLowerOperateWidgetValue({panelMessageNumber(PanelPrintDone, 1)});
        QCOMPARE(frames.count(), 1);
        QCOMPARE(jobs.count(), 1);
        // These become the reference frame and job, taken out of the spies so that the counts
        // below start from zero.
        const QRectF ownFrame = frames.takeFirst().first().toRectF();
        const QList<GCodeBuffer> ownJob = jobs.takeFirst().first().value<QList<GCodeBuffer>>();

        // The choice, made on the panel.
        auto *list = window->findChild<QComboBox *>(ObjectNames::Panel::JobOriginList);
        QVERIFY(list);
        list->setCurrentIndex(mode);
        auto *anchorButton = window->findChild<QAbstractButton *>(
            QLatin1String(ObjectNames::Panel::JobAnchorButton) + QString::number(anchor));
        QVERIFY(anchorButton);
        // The anchor buttons work only away from absolute mode.
        QCOMPARE(anchorButton->isEnabled(), mode != 0);
        if (mode != 0)
            anchorButton->click();
        if (mode == 2) {
            // "Set origin" asks the link, whose answer sets the origin.
            auto *take = window->findChild<QAbstractButton *>(ObjectNames::Panel::SetUserOriginButton);
            QVERIFY(take && take->isEnabled());
            take->click();
            // The Set origin button sends a single request message.
            QCOMPARE(messages.last().first().toStringList(),
                     QStringList{panelMessageText(LowerTakeHeadPosition, QStringLiteral("1"))});
            // The link's answer holds the head position, which becomes the user origin.
            window->setLowerOperateWidgetValue(
                {panelMessageText(PanelHeadPosition, QStringLiteral("%1,%2").arg(origin.x()).arg(origin.y()))});
        }
        {
            QSettings stored("lumacraft", "controlApp");
            // The choice is stored at once in the panel's settings group.
            QCOMPARE(stored.value("lowerOperatePanel/jobOrigin").toInt(), mode);
            if (mode == 2)
                QCOMPARE(stored.value("lowerOperatePanel/userOriginX").toDouble(), origin.x());
        }

        QVERIFY(window->sendLowerFrame());
        QVERIFY(window->sendLowerGcode());
        // Head mode goes out through the separate AtHead signals, and the other modes through the
        // plain ones.
        const bool atHead = mode == 1;
        QCOMPARE(frames.count(), atHead ? 0 : 1);
        QCOMPARE(headFrames.count(), atHead ? 1 : 0);
        QCOMPARE(jobs.count(), atHead ? 0 : 1);
        QCOMPARE(headJobs.count(), atHead ? 1 : 0);
        const QRectF frame = (atHead ? headFrames : frames).first().first().toRectF();
        const QList<GCodeBuffer> job = (atHead ? headJobs : jobs).first().first().value<QList<GCodeBuffer>>();

        // The frame keeps its size; its anchor lands on the origin.
        QCOMPARE(frame.size(), ownFrame.size());
        // The shift is in millimetres: scene units divided by 12.5 units per millimetre.
        const QPointF shift = (frame.topLeft() - ownFrame.topLeft()) / 12.5;
        if (mode == 0) {
            // Absolute mode leaves the frame where the design put it.
            QCOMPARE(frame, ownFrame);
        } else {
            // The frame is converted to millimetres, and the chosen anchor of that box must lie on
            // the origin within 1e-6; for user origin top left, for example, the box's top-left
            // corner is (100,80).
            const QRectF box(frame.x() / 12.5, frame.y() / 12.5, frame.width() / 12.5, frame.height() / 12.5);
            const QPointF landed = anchorPoint(box, anchor);
            QVERIFY2(qAbs(landed.x() - origin.x()) < 1e-6 && qAbs(landed.y() - origin.y()) < 1e-6,
                     qPrintable(QStringLiteral("%1,%2").arg(landed.x()).arg(landed.y())));
        }
        // Every move of the job is moved by the frame's shift, but the last,
        // which returns to the origin.
        QCOMPARE(job.size(), ownJob.size());
        // The return move is the last absolute move that carries X.
        int returnMove = -1;
        for (int i = 0; i < job.size(); ++i) {
            if (job.at(i).absolute() && job.at(i).hasX())
                returnMove = i;
        }
        // Index 0 cannot be the return move.
        QVERIFY(returnMove > 0);
        // It goes to the origin itself, written with four decimals, such as G0X100.0000Y80.0000.
        QCOMPARE(gcodeBuffer2Str(job.at(returnMove)).trimmed(),
                 QStringLiteral("G0X%1Y%2").arg(origin.x(), 0, 'f', 4).arg(origin.y(), 0, 'f', 4));
        for (int i = 0; i < returnMove; ++i) {
            const GCodeBuffer &own = ownJob.at(i);
            const GCodeBuffer &moved = job.at(i);
            // Relative moves hold differences, which a shifted origin does not change.
            if (!own.absolute())
                continue;
            // Shifting never adds or removes an axis word.
            QCOMPARE(moved.hasX(), own.hasX());
            QCOMPARE(moved.hasY(), own.hasY());
            if (own.hasX())
                QVERIFY(qAbs(moved.x() - (own.x() + shift.x())) < 1e-9);
            if (own.hasY())
                QVERIFY(qAbs(moved.y() - (own.y() + shift.y())) < 1e-9);
        }
    }

    void dynamicPowerWithLaserModeOffIsTheUsersChoice_data()
    {
        QTest::addColumn<bool>("proceed");
        QTest::newRow("start anyway") << true;
        QTest::newRow("cancel") << false;
    }

    void dynamicPowerWithLaserModeOffIsTheUsersChoice()
    {
        QFETCH(bool, proceed);
        QSignalSpy messages(window.get(), &MainWindow::lowerSetMessage);
        pretendConnected();
        dialogs->confirmAnswers = {proceed};
        // The controller reports laser mode off, and the window asks once, with the question
        // naming the $32 setting.
        window->setLowerOperateWidgetValue({panelMessageNumber(PanelLaserModeOff, 1)});
        QCOMPARE(dialogs->confirmations.size(), 1);
        QVERIFY(dialogs->confirmations.first().contains(QStringLiteral("$32")));
        QCOMPARE(messages.count(), 1);
        // The answer goes back as one message: 1 to go ahead, 0 to cancel.
        QCOMPARE(messages.first().first().toStringList(),
                 QStringList{panelMessageNumber(LowerLaserModeAnswer, proceed ? 1 : 0)});
    }

    void relaysPassMessagesOn()
    {
        QSignalSpy messages(window.get(), &MainWindow::lowerSetMessage);
        // Two commands in one list are passed on as one signal carrying the same list.
        const QStringList message{panelMessageNumber(LowerHome, 0), panelMessageNumber(LowerMove, 2)};
        window->sendLowerMessage(message);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toStringList(), message);

        // Properties are set from parallel lists of names and values.
        window->setSvgPaintProperty({"paintPower", "paintSpeed"}, {550, 8000});
        QCOMPARE(window->svgView()->paintPower, 550.0);
        QCOMPARE(window->svgView()->paintSpeed, 8000.0);

        window->setSceneBound(200, 100);
        // The scene is sized in units: 200 mm × 12.5 = 2500 and 100 mm × 12.5 = 1250.
        QCOMPARE(window->svgView()->getSceneWidth(), 2500.0);
        QCOMPARE(window->svgView()->getSceneHeight(), 1250.0);
        // The work width is kept in millimetres.
        QCOMPARE(window->workWidthMm(), 200.0);
        // Nonsense sizes are ignored.
        window->setSceneBound(-1, qQNaN());
        QCOMPARE(window->svgView()->getSceneWidth(), 2500.0);

        // Several panel messages in one list are applied in order.
        window->setLowerOperateWidgetValue({panelMessageText(PanelConnected, "/dev/ttyACM0"),
                                            panelMessageText(PanelHardwareVersion, "1.1h"),
                                            panelMessageText(PanelLivePosition, "12.5,40")});
        QVERIFY(window->linkState()->isConnected());
        auto *connection = window->findChild<QLabel *>(N::StatusConnection);
        QVERIFY(connection->text().contains(QStringLiteral("/dev/ttyACM0")));
        QVERIFY(connection->text().contains(QStringLiteral("1.1h")));
        // The position is shown with two decimals: 12.5 becomes 12.50.
        QVERIFY(window->findChild<QLabel *>(N::StatusPosition)->text().contains(QStringLiteral("12.50")));
        window->setLowerOperateWidgetValue({panelMessageText(PanelDisconnected, "/dev/ttyACM0")});
        QVERIFY(!window->linkState()->isConnected());
    }

    void languageMenu_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Chinese") << N::ChineseAction << "Chinese";
        QTest::newRow("English") << N::EnglishAction << "English";
        QTest::newRow("Korean") << N::KoreanAction << "Korean";
        QTest::newRow("Japanese") << N::JapaneseAction << "Japanese";
    }

    void languageMenu()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, stored);
        const QString fileTitle = window->findChild<QMenu *>(N::FileMenu)->title();
        action(actionName.toLatin1().constData())->trigger();
        // The stored value is an English language name, whatever language the menu shows.
        QCOMPARE(settingsStore().value("languages/language").toString(), stored);
        QVERIFY(action(actionName.toLatin1().constData())->isChecked());
        // Said, not done: the texts change at the next start.
        QCOMPARE(dialogs->informations.size(), 1);
        QCOMPARE(window->findChild<QMenu *>(N::FileMenu)->title(), fileTitle);
        // The next window shows the stored choice.
        MainWindow next;
        // A new window reads the stored language and checks its action.
        QVERIFY(next.findChild<QAction *>(actionName)->isChecked());
    }

    void aboutShowsVersionLicencesAndTheDownloadButtonOnlyWhenSet()
    {
        window->aboutUsActionClicked();
        auto *about = window->findChild<QDialog *>(N::AboutDialog);
        QVERIFY(about);
        QString all;
        for (QLabel *label : about->findChildren<QLabel *>())
            all += label->text();
        QVERIFY(all.contains(QStringLiteral("0.3.3")));
        QVERIFY(all.contains(QStringLiteral("LGPL")));
        QVERIFY(all.contains(QStringLiteral("Potrace")));
        // init cleared the settings, so no download address is set and no download button appears.
        QVERIFY(!about->findChild<QPushButton *>(N::AboutDownloadButton));
        about->close();
        // The about dialog is deleted only after events run, so the check retries.
        QTRY_VERIFY(!window->findChild<QDialog *>(N::AboutDialog));

        // Once an address is stored, the next about dialog shows the button.
        settingsStore().setValue("update/downloadUrl", "https://example.org/scribo/download");
        window->aboutUsActionClicked();
        about = window->findChild<QDialog *>(N::AboutDialog);
        QVERIFY(about && about->findChild<QPushButton *>(N::AboutDownloadButton));
    }

    void logFolderIsTheDocumentsFolder()
    {
        UrlCatcher catcher;
        // File URLs are routed to the catcher instead of a file manager.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        action(N::LogFolderAction)->trigger();
        // The handler is removed at once, so later code opens URLs normally again.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 1);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(catcher.urls.first().toLocalFile(), QDir(documents).filePath(QStringLiteral("lumacraft")));
        // The folder lies under the HOME environment variable.
        QVERIFY(catcher.urls.first().toLocalFile().startsWith(qEnvironmentVariable("HOME")));
    }

    void updateMenuWithoutAddressSaysSo()
    {
        action(N::UpdateAction)->trigger();
        QPointer<QDialog> dialog = window->currentUpdateDialog();
        QVERIFY(dialog);
        auto *label = dialog->findChild<QLabel *>(N::UpdateLabel);
        // The label may be filled only after events run, hence the retrying compare.
        QTRY_COMPARE(label->text(), QStringLiteral("未配置更新地址"));
    }

    // A design left aside by a window that crashed: written as a window
    // writes it, with no running window holding it.
    QString leaveAside(const QString &name, int rects)
    {
        // The folder may not exist yet.
        QDir().mkpath(autosaveFolder());
        const QString path = QDir(autosaveFolder()).filePath(name);
        QByteArray body;
        for (int i = 0; i < rects; ++i)
            body += "<rect x='" + QByteArray::number(10 * i) + "' width='5' height='5' style='fill:none;stroke:#000'/>";
        QFile file(path);
        // No lock file is written next to it, so no running window claims it.
        if (file.open(QIODevice::WriteOnly))
            file.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g>" + body + "</g></svg>");
        return path;
    }

    static QString autosaveFolder()
    {
        // Static because cleanup and leaveAside use it too; it lies in application data, outside
        // the per-test folder.
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/autosave");
    }

    // A second window, a design opened or a window closed never takes or
    // deletes what another running window set aside.
    void runningWindowsKeepTheirOwnAutosave()
    {
        drawSomething();
        drawSomething();
        // Two edits, then an explicit autosave writes this window's own file.
        window->autosave();
        const QString path = window->autosavePath();
        // The autosave lives under the HOME environment variable.
        QVERIFY(path.startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(QFile::exists(path));

        auto second = std::make_unique<MainWindow>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *answers = scripted.get();
        second->setDialogs(std::move(scripted));
        // The first window is still running, so its file is not offered.
        second->offerAutosave();
        QVERIFY(answers->recoveryQuestions.isEmpty());
        QVERIFY(second->svgView()->addItem(QStringLiteral("rect"), {"width", "height"}, {"5", "5"}));
        second->autosave();
        // The second window autosaves to a path of its own.
        QVERIFY(second->autosavePath() != path);
        QVERIFY(QFile::exists(second->autosavePath()));
        answers->unsavedAnswers = {UserDialogs::UnsavedAnswer::Discard};
        QVERIFY(second->openFiles({ScriboTest::dataPath(QStringLiteral("jobs/vector.svg"))}));
        // Opening a design with Discard removes this window's autosave and no other.
        QVERIFY(!QFile::exists(second->autosavePath()));
        QVERIFY(QFile::exists(path));
        second->close();
        second.reset();
        // Closing and destroying the second window leave the first window's file.
        QVERIFY(QFile::exists(path));
        // The window's own file goes when its design is saved.
        dialogs->saveAnswers = QStringList{dir->filePath(QStringLiteral("kept.svg"))};
        // The design is untitled, so Save asks for a name, which is taken from the queued answers.
        QVERIFY(window->saveFileClicked());
        QVERIFY(!QFile::exists(path));
    }

    void leftoverIsOfferedAtEveryStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("fileKept");
        using R = UserDialogs::RecoveryAnswer;
        // -1 queues no answer, so the question's default button decides.
        QTest::newRow("default button keeps it") << -1 << false << true;
        QTest::newRow("keep") << int(R::Keep) << false << true;
        QTest::newRow("restore") << int(R::Restore) << true << false;
        QTest::newRow("discard") << int(R::Discard) << false << false;
    }

    void leftoverIsOfferedAtEveryStart()
    {
        QFETCH(int, answer);
        QFETCH(bool, restored);
        QFETCH(bool, fileKept);
        const QString leftover = leaveAside(QStringLiteral("autosave-crashed.svg"), 2);
        if (answer >= 0)
            dialogs->recoveryAnswers = {UserDialogs::RecoveryAnswer(answer)};
        window->offerAutosave();
        QCOMPARE(dialogs->recoveryQuestions.size(), 1);
        // Restored, the file's two rectangles come back as an untitled, modified design.
        QCOMPARE(countElements(window.get(), "rect"), restored ? 2 : 0);
        QCOMPARE(window->isModified(), restored);
        QVERIFY(window->currentFile().isEmpty());
        // Keep leaves the file; Restore and Discard remove it.
        QCOMPARE(QFile::exists(leftover), fileKept);
        if (restored) {
            // This window carries it on as its own, until it is saved.
            QVERIFY(QFile::exists(window->autosavePath()));
            dialogs->saveAnswers = QStringList{dir->filePath(QStringLiteral("restored.svg"))};
            QVERIFY(window->saveFileClicked());
            QVERIFY(!QFile::exists(window->autosavePath()));
        }
        // A kept one is offered again by the next start, with a file given too.
        MainWindow next;
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *answers = scripted.get();
        next.setDialogs(std::move(scripted));
        next.offerAutosave();
        QCOMPARE(answers->recoveryQuestions.size(), fileKept ? 1 : 0);
    }

    // One being offered by another window right now is not offered twice.
    void leftoverBeingOfferedElsewhereIsLeftAlone()
    {
        const QString leftover = leaveAside(QStringLiteral("autosave-crashed.svg"), 1);
        // The test takes the leftover's lock itself, as a window offering it would.
        QLockFile offering(leftover + QStringLiteral(".lock"));
        // A stale lock time of 0 means QLockFile never treats this lock as stale, so the window
        // cannot break it.
        offering.setStaleLockTime(0);
        QVERIFY(offering.tryLock(0));
        dialogs->recoveryAnswers = {UserDialogs::RecoveryAnswer::Discard};
        window->offerAutosave();
        // The locked leftover is neither offered nor removed.
        QVERIFY(dialogs->recoveryQuestions.isEmpty());
        QVERIFY(QFile::exists(leftover));
    }

    // The single file of earlier versions is offered too.
    void earlierSingleAutosaveIsOffered()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(data);
        // The leftover is moved to the application data folder under the single-file name.
        QVERIFY(QFile::rename(leaveAside(QStringLiteral("x.svg"), 3), data + QStringLiteral("/autosave.svg")));
        dialogs->recoveryAnswers = {UserDialogs::RecoveryAnswer::Restore};
        window->offerAutosave();
        // Restoring it brings back its three rectangles.
        QCOMPARE(countElements(window.get(), "rect"), 3);
    }

    void windowTextsComeFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("saveGcode");
        // Catalogues are read from the bundled resources.
        QTest::newRow("en") << ":/translations/lc_language_en.qm" << "File(&F)" << "Save as gcode";
        QTest::newRow("korea") << ":/translations/lc_language_korea.qm" << "파일(&F)" << "G코드로 저장";
        QTest::newRow("jp") << ":/translations/lc_language_jp.qm" << "ファイル(&F)" << "Gコードとして保存";
    }

    void windowTextsComeFromTheCatalogue()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, fileMenu);
        QFETCH(QString, saveGcode);
        QTranslator translator;
        QVERIFY(translator.load(catalogue));
        // Texts are translated while the window is built, so the translator is installed only
        // around construction; removing it afterwards leaves them in place.
        QApplication::installTranslator(&translator);
        MainWindow translated;
        QApplication::removeTranslator(&translator);
        QCOMPARE(translated.findChild<QMenu *>(N::FileMenu)->title(), fileMenu);
        QCOMPARE(translated.findChild<QAction *>(N::SaveGcodeAction)->text(), saveGcode);
    }

    void wordsSayWhatTheButtonsDo_data()
    {
        QTest::addColumn<QString>("catalogue");
        // home, frame, aiming laser, pointer, then the answers to the offer of a
        // design left aside by a crash: restore, keep for later, delete
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("en") << ":/translations/lc_language_en.qm"
                            << QStringList{"Home", "Frame", "Aiming laser", "Pointer", "Restore", "Keep for later",
                                           "Delete"};
        QTest::newRow("korea") << ":/translations/lc_language_korea.qm"
                               << QStringList{QString::fromUtf8("원점 복귀"), QString::fromUtf8("프레임"),
                                              QString::fromUtf8("조준 레이저"), QString::fromUtf8("포인터"),
                                              QString::fromUtf8("복구"), QString::fromUtf8("나중에 보관"),
                                              QString::fromUtf8("삭제")};
        QTest::newRow("jp") << ":/translations/lc_language_jp.qm"
                            << QStringList{QString::fromUtf8("原点復帰"), QString::fromUtf8("フレーム"),
                                           QString::fromUtf8("位置合わせレーザー"), QString::fromUtf8("ポインター"),
                                           QString::fromUtf8("復元"), QString::fromUtf8("後で"),
                                           QString::fromUtf8("削除")};
    }

    void wordsSayWhatTheButtonsDo()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, expected);
        QTranslator translator;
        QVERIFY(translator.load(catalogue));
        QApplication::installTranslator(&translator);
        MainWindow translated;
        // Scripted dialogs stop the real recovery question from opening.
        translated.setDialogs(std::make_unique<ScriptedDialogs>());
        QStringList shown;
        // The buttons of the recovery offer, as UserDialogs::askRecovery names them.
        const QStringList answers{QCoreApplication::translate("MainWindow", "恢复"),
                                  QCoreApplication::translate("MainWindow", "以后再说"),
                                  QCoreApplication::translate("MainWindow", "删除")};
        // Removed only after every text has been read.
        QApplication::removeTranslator(&translator);
        namespace P = ObjectNames::Panel;
        for (const char *name : {P::HomeButton, P::FrameButton, P::LaserButton, P::LocToolButton})
            shown << translated.findChild<QPushButton *>(QLatin1String(name))->text();
        shown << answers;
        QCOMPARE(shown, expected);
        // The tooltips are not the button's word again.
        for (const char *name : {P::HomeButton, P::FrameButton}) {
            auto *button = translated.findChild<QPushButton *>(QLatin1String(name));
            // A tooltip must say more than the button's own word.
            QVERIFY(button->toolTip() != button->text());
        }
    }

    void windowPlacementIsRemembered_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }

    void windowPlacementIsRemembered()
    {
        QFETCH(bool, maximised);
        window->restoreWindowPlacement();
        // With cleared settings the window takes its default size.
        QCOMPARE(window->size(), QSize(MainWindow::DefaultWidth, MainWindow::DefaultHeight));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Inside the screen (the offscreen one is small), as large as the window
        // allows, and low enough for a title bar: Qt keeps that room on restoring.
        const QRect screen = window->screen()->availableGeometry();
        // The smallest size the window can take, from its hint or its set minimum.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        // Placed 17 and 31 pixels in from the screen corner, at three quarters of the screen or
        // the least size if that is larger.
        const QRect placed(screen.topLeft() + QPoint(17, 31),
                           QSize(qMax(least.width(), screen.width() * 3 / 4), qMax(least.height(), screen.height() * 3 / 4)));
        QVERIFY2(screen.contains(placed), "the screen is smaller than the window");
        window->setGeometry(placed);
        // Geometry may be applied later by the window system, hence the retry.
        QTRY_COMPARE(window->geometry(), placed);
        if (maximised) {
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
        }
        // Closing stores the placement.
        QVERIFY(window->close());

        MainWindow next;
        next.setDialogs(std::make_unique<ScriptedDialogs>());
        // A new window restores the stored placement before it is shown.
        next.restoreWindowPlacement();
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        if (maximised) {
            QTRY_VERIFY(next.isMaximized());
            // Leaving the maximised state goes back to where it was before.
            next.showNormal();
            // The placement from before maximising is what comes back.
            QTRY_COMPARE(next.geometry(), placed);
        } else {
            QTRY_COMPARE(next.geometry(), placed);
            QVERIFY(!next.isMaximized());
        }
    }

    void rotationBoxHoldsTheAngle()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        QGraphicsItem *rect = nullptr;
        // Scene items are searched for the one whose node is a rectangle.
        for (QGraphicsItem *item : window->svgView()->getScene()->items()) {
            if (itemNode(item) && itemNode(item)->nodeType() == NodeType::Rect)
                rect = item;
        }
        QVERIFY(rect);
        DesignView *canvas = window->designView();
        // A click on its left edge selects it.
        const QRectF bound = rect->sceneBoundingRect();
        // The fill is none, so the click lands one unit inside the left edge at mid-height, on the
        // stroke.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          canvas->mapFromScene(QPointF(bound.left() + 1, bound.center().y())));
        QCOMPARE(window->svgView()->getScene()->selectedItems().size(), 1);
        auto *box = window->findChild<QDoubleSpinBox *>(ObjectNames::Panel::RotationSpin);
        QCOMPARE(box->value(), 0.0);
        // Each angle is typed in full, replacing the one before.
        auto typeAngle = [box](const char *text) { typeInto(box, QLatin1String(text)); };
        typeAngle("30");
        QCOMPARE(itemRotation(rect), 30.0);
        QCOMPARE(box->value(), 30.0);
        // Typing another angle sets it; it does not add to the first.
        typeAngle("45");
        QCOMPARE(itemRotation(rect), 45.0);
        QCOMPARE(box->value(), 45.0);
        typeAngle("-90");
        QCOMPARE(itemRotation(rect), -90.0);
        // Undo brings the angle back, and the box shows it.
        action(N::UndoAction)->trigger();
        QCOMPARE(itemRotation(rect), 45.0);
        QCOMPARE(box->value(), 45.0);
    }

    void textPanelShowsTheFontInUse_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("generic") << "sans-serif";
        QTest::newRow("not installed") << "No Such Face Xq";
        QTest::newRow("a list") << "'No Such Face Xq', serif";
    }

    void textPanelShowsTheFontInUse()
    {
        QFETCH(QString, family);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString style = QStringLiteral("font-size:50px;font-family:%1").arg(family);
        const QByteArray svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='1875' height='1875'>"
                                              "<g id='layer'><text id='t' x='300' y='300' style=\"%1\">Ab</text>"
                                              "</g></svg>").arg(style).toUtf8();
        QVERIFY(window->openFiles({writeFile(QStringLiteral("t.svg"), svg)}));
        action(N::SelectAllAction)->trigger();
        QGraphicsTextItem *text = nullptr;
        for (QGraphicsItem *item : window->svgView()->getScene()->items()) {
            if (item->type() == ItemType::Text)
                text = static_cast<QGraphicsTextItem *>(item);
        }
        QVERIFY(text);
        auto *fonts = window->findChild<QFontComboBox *>(ObjectNames::Panel::FontList);
        QVERIFY(fonts->isVisibleTo(window.get()));
        // getFontFamily resolves a family, a list or a missing face to the face actually used; the
        // text item and the font list must both show that face.
        const QString job = getFontFamily(QMap<QString, QString>{{"font-family", family}});
        QCOMPARE(text->font().family(), job);
        QCOMPARE(fonts->currentFont().family(), job);

        // The size box shows the font size in millimetres and sets it.
        auto *size = window->findChild<QDoubleSpinBox *>(ObjectNames::Panel::FontSizeSpin);
        QVERIFY(size->isVisibleTo(window.get()));
        // 50 px shows as 4 mm: 50 / 12.5.
        QCOMPARE(size->value(), 4.0);
        typeInto(size, QStringLiteral("8"));
        const QDomElement element = window->svgView()->model()->domDocument().elementsByTagName("text").at(0).toElement();
        // 8 mm becomes 100 px in the stored style: 8 × 12.5.
        QVERIFY2(element.attribute("style").contains("font-size:100px"), qPrintable(element.attribute("style")));
        // The item's point size matches the pixel value.
        QCOMPARE(text->font().pointSizeF(), 100.0);
        QCOMPARE(size->value(), 8.0);
    }

    void fitShowsTheDesign()
    {
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        DesignView *canvas = window->designView();
        // One wheel notch down changes the zoom, so the fit below starts from a view that is not
        // fitted.
        QWheelEvent wheel(QPointF(50, 50), QPointF(canvas->viewport()->mapToGlobal(QPoint(50, 50))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas->viewport(), &wheel);
        action(N::ZoomFitAction)->trigger();
        const QRectF design = window->svgView()->getScene()->designBound();
        const QRect shown = canvas->mapFromScene(design).boundingRect();
        const QRect port = canvas->viewport()->rect();
        // The whole design is visible.
        QVERIFY2(port.contains(shown), qPrintable(QString("%1 %2").arg(shown.width()).arg(shown.height())));
        // Tight: the design's width fills the view but for the margins.
        QVERIFY2(shown.width() >= port.width() - 2 * DesignView::fitMarginPixels - 2
                     || shown.height() >= port.height() - 2 * DesignView::fitMarginPixels - 2,
                 qPrintable(QString("%1 x %2 in %3 x %4").arg(shown.width()).arg(shown.height())
                                .arg(port.width()).arg(port.height())));
        // An empty design: the work area.
        action(N::NewAction)->trigger();
        action(N::ZoomFitAction)->trigger();
        // Fitting an empty design shows the whole scene rectangle.
        const QRect area = canvas->mapFromScene(window->svgView()->getScene()->sceneRect()).boundingRect();
        QVERIFY(port.contains(area));
    }

    void typedTextTakesDeleteAndClipboardKeysFirst()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(window->openFiles({writeFile(QStringLiteral("d.svg"), OneRect)}));
        action(N::SelectAllAction)->trigger();
        QVERIFY(action(N::DeleteAction)->isEnabled());
        // A box of the item panel being typed into.
        auto *box = window->findChild<QAbstractSpinBox *>(ObjectNames::Panel::ItemWidthSpin);
        QVERIFY(box);
        // Focus in a panel box: Delete and Ctrl+C must go to its text, not to the canvas actions.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        auto *edit = box->findChild<QLineEdit *>();
        edit->selectAll();
        const QString before = edit->text();
        QVERIFY(!before.isEmpty());
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        // The rectangle survives the Delete key.
        QCOMPARE(countElements(window.get(), "rect"), 1);
        QVERIFY(edit->text() != before);
        QVERIFY(!action(N::PasteAction)->isEnabled()); // nothing was copied on the canvas
        // On the canvas the same key deletes the selection.
        window->designView()->setFocus();
        QTRY_VERIFY(window->designView()->hasFocus());
        // With the focus on the canvas, Delete removes the selected rectangle.
        QTest::keyClick(window->designView(), Qt::Key_Delete);
        QCOMPARE(countElements(window.get(), "rect"), 0);
    }

    void closingTheWindowOrTheDialogMidCheckIsSafe()
    {
        // Listens on the loopback address and never answers, so the check stays pending.
        QTcpServer silent; // accepts and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        settingsStore().setValue("update/manifestUrl",
                                 QStringLiteral("http://127.0.0.1:%1/Updater.xml").arg(silent.serverPort()));
        // Without this permission the checker rejects the loopback address.
        window->updateChecker()->setAllowLocalAddresses(true);
        action(N::UpdateAction)->trigger();
        QVERIFY(window->updateChecker()->isChecking());
        QPointer<QDialog> dialog = window->currentUpdateDialog();
        // The label shows the window's in-progress text.
        QCOMPARE(dialog->findChild<QLabel *>(N::UpdateLabel)->text(), QStringLiteral("更新检测中"));
        // Asking again while it runs starts nothing new.
        action(N::UpdateAction)->trigger();
        // A second trigger returns the same dialog.
        QCOMPARE(window->currentUpdateDialog(), dialog.data());
        dialog->close();
        // Closing the dialog deletes it later and stops the check.
        QTRY_VERIFY(!dialog);
        QVERIFY(!window->updateChecker()->isChecking());
        // Again, and now the window goes while the check runs.
        action(N::UpdateAction)->trigger();
        QVERIFY(window->updateChecker()->isChecking());
        QVERIFY(window->close());
        // Closing and destroying the window while a check runs must end the test without a crash.
        window.reset();
    }

    void updateNoticeAtStartOnlyForANewerVersion_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("notice");
        // "0.10" counts as newer than "0.3.3", so components are compared as numbers; compared as
        // text, "1" before "3" would make it older. The content carries escaped markup.
        QTest::newRow("newer") << QByteArray("<u version='0.10' content='&lt;b&gt;bold&lt;/b&gt; news'/>") << true;
        QTest::newRow("same") << QByteArray("<u version='0.3.3' content='x'/>") << false;
        // A page that is not a manifest gives no notice.
        QTest::newRow("html") << QByteArray("<html><body>oops</body></html>") << false;
    }

    void updateNoticeAtStartOnlyForANewerVersion()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, notice);
        const QString path = writeFile(QStringLiteral("Updater.xml"), manifest);
        settingsStore().setValue("update/manifestUrl", QUrl::fromLocalFile(path).toString());
        window->updateChecker()->setAllowLocalAddresses(true);
        // Waits up to 20 s for the checker to report it is done.
        QSignalSpy finished(window->updateChecker(), &Updater::finished);
        window->startBackgroundUpdateCheck();
        QVERIFY(finished.wait(20000));
        // A notice dialog exists only when the version is newer.
        QCOMPARE(bool(window->currentUpdateDialog()), notice);
        if (notice) {
            auto *label = window->currentUpdateDialog()->findChild<QLabel *>(N::UpdateLabel);
            // The text is shown as it is, never as markup.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // The markup shows literally, tags included.
            QVERIFY(label->text().contains(QStringLiteral("<b>bold</b> news")));
            // No download address is set, so there is no download button.
            QVERIFY(!window->currentUpdateDialog()->findChild<QPushButton *>(N::UpdateDownloadButton));
        }
    }

    void theRealQuestionBox()
    {
        // Through the real message box: "不保存" (discard) lets New go on.
        window->setDialogs(std::make_unique<UserDialogs>());
        // The pointer to the replaced scripted dialogs must not be used again.
        dialogs = nullptr;
        drawSomething();
        bool seen = false;
        // A zero timer fires inside the modal box's event loop; it finds the active modal box and
        // clicks Discard. If no box is up, it does nothing and seen stays false.
        QTimer::singleShot(0, this, [&seen]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The box must carry the window's unsaved-changes text.
            seen = box->text() == QStringLiteral("文件未保存");
            box->button(QMessageBox::Discard)->click();
        });
        // Blocks until the box is answered.
        window->newFileClicked();
        // The box really appeared.
        QVERIFY(seen);
        QVERIFY(!window->isModified());
        // New went ahead with an empty design.
        QCOMPARE(countElements(window.get(), "rect"), 0);
    }
};

SCRIBO_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
