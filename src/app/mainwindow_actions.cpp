// The window's actions, menus and tool bars.
#include "app/mainwindow.h"

#include "app/userdialogs.h"

#include "canvas/designview.h"
#include "canvas/doodletool.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "common/designunits.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

namespace {

namespace N = ObjectNames::Window;

// One entry per command. createActions turns each entry into a QAction through makeAction. The
// texts are only marked with QT_TRANSLATE_NOOP here; createActions translates them with tr() in
// the window's context when it builds the actions.
struct ActionRow
{
    // Object name of the action. It is also the key that action() looks it up by in the actions
    // hash, so menus, tool bars and shortcuts all refer to the action by this name.
    const char *name;
    const char *text;      // translated in the window's context
    const char *icon;      // under :/image/, or null
    const char *statusTip; // null: the text
};

// Every command of the window; shortcuts are set below.
const ActionRow ActionTable[] = {
    {N::NewAction, QT_TRANSLATE_NOOP("MainWindow", "新建"), "new.png", QT_TRANSLATE_NOOP("MainWindow", "新建一个文件")},
    {N::OpenAction, QT_TRANSLATE_NOOP("MainWindow", "打开"), "folder.png",
     QT_TRANSLATE_NOOP("MainWindow", "打开一个文件")},
    {N::ImageAction, QT_TRANSLATE_NOOP("MainWindow", "添加图像"), "picture.png", nullptr},
    {N::ImportAction, QT_TRANSLATE_NOOP("MainWindow", "导入"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "把图纸、绘图、图片或 SVG 文件加入当前设计")},
    {N::SaveAction, QT_TRANSLATE_NOOP("MainWindow", "保存"), "save.png", QT_TRANSLATE_NOOP("MainWindow", "保存文件")},
    {N::SaveAsAction, QT_TRANSLATE_NOOP("MainWindow", "另存为"), "save_as.png",
     QT_TRANSLATE_NOOP("MainWindow", "文件另存为")},
    {N::SaveGcodeAction, QT_TRANSLATE_NOOP("MainWindow", "保存Gcode"), "save_gcode.png",
     QT_TRANSLATE_NOOP("MainWindow", "保存gcode")},
    {N::CloseAction, QT_TRANSLATE_NOOP("MainWindow", "关闭程序"), nullptr, QT_TRANSLATE_NOOP("MainWindow", "退出程序")},
    {N::UndoAction, QT_TRANSLATE_NOOP("MainWindow", "撤销"), "undo.png", QT_TRANSLATE_NOOP("MainWindow", "撤销一步")},
    {N::RedoAction, QT_TRANSLATE_NOOP("MainWindow", "重做"), "redo.png", QT_TRANSLATE_NOOP("MainWindow", "重做上一步")},
    {N::CutAction, QT_TRANSLATE_NOOP("MainWindow", "剪切"), "cut.png", QT_TRANSLATE_NOOP("MainWindow", "剪切选中的元素")},
    {N::CopyAction, QT_TRANSLATE_NOOP("MainWindow", "复制"), "copy.png",
     QT_TRANSLATE_NOOP("MainWindow", "复制选中的元素")},
    {N::PasteAction, QT_TRANSLATE_NOOP("MainWindow", "粘贴"), "paste.png", QT_TRANSLATE_NOOP("MainWindow", "粘贴元素")},
    {N::DeleteAction, QT_TRANSLATE_NOOP("MainWindow", "删除"), "delete.png",
     QT_TRANSLATE_NOOP("MainWindow", "删除选中的元素")},
    {N::SelectAllAction, QT_TRANSLATE_NOOP("MainWindow", "全选"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "选择全部元素")},
    {N::DuplicateAction, QT_TRANSLATE_NOOP("MainWindow", "复制一份"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "在原处复制选中的元素")},
    {N::MirrorHAction, QT_TRANSLATE_NOOP("MainWindow", "水平镜像"), "mirror_h.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素进行水平镜像")},
    {N::MirrorVAction, QT_TRANSLATE_NOOP("MainWindow", "垂直镜像"), "mirror_v.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素进行垂直镜像")},
    {N::AlignLeftAction, QT_TRANSLATE_NOOP("MainWindow", "向左对齐"), "align_left.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素向左对齐")},
    {N::AlignRightAction, QT_TRANSLATE_NOOP("MainWindow", "向右对齐"), "align_right.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素向右对齐")},
    {N::AlignTopAction, QT_TRANSLATE_NOOP("MainWindow", "向上对齐"), "align_top.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素向上对齐")},
    {N::AlignBottomAction, QT_TRANSLATE_NOOP("MainWindow", "向下对齐"), "align_bottom.png",
     QT_TRANSLATE_NOOP("MainWindow", "选中的元素向下对齐")},
    {N::GroupAction, QT_TRANSLATE_NOOP("MainWindow", "组合"), "group.png",
     QT_TRANSLATE_NOOP("MainWindow", "组合选中的元素为一个元素")},
    {N::UngroupAction, QT_TRANSLATE_NOOP("MainWindow", "分解"), "ungroup.png",
     QT_TRANSLATE_NOOP("MainWindow", "分解选中的元素为单个元素")},
    {N::UnionAction, QT_TRANSLATE_NOOP("MainWindow", "合并"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "把选中的闭合图形合并为一个路径")},
    {N::DifferenceAction, QT_TRANSLATE_NOOP("MainWindow", "相减"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "从第一个选中的图形中减去其余图形")},
    {N::IntersectionAction, QT_TRANSLATE_NOOP("MainWindow", "相交"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "只保留选中图形共同覆盖的区域")},
    {N::ExclusiveOrAction, QT_TRANSLATE_NOOP("MainWindow", "排除重叠"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "保留选中图形不重叠的区域")},
    {N::OffsetAction, QT_TRANSLATE_NOOP("MainWindow", "偏移轮廓..."), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "在选中的闭合图形旁添加向外或向内偏移的轮廓")},
    {N::SelectToolAction, QT_TRANSLATE_NOOP("MainWindow", "选择"), "mouse_arrow.png",
     QT_TRANSLATE_NOOP("MainWindow", "可选择单个或者多个图形元素")},
    {N::PenToolAction, QT_TRANSLATE_NOOP("MainWindow", "画笔"), "pen.png", QT_TRANSLATE_NOOP("MainWindow", "画笔工具")},
    {N::LineToolAction, QT_TRANSLATE_NOOP("MainWindow", "直线"), "pen_line.png",
     QT_TRANSLATE_NOOP("MainWindow", "直线工具")},
    {N::RectangleToolAction, QT_TRANSLATE_NOOP("MainWindow", "矩形"), "rectangle.png",
     QT_TRANSLATE_NOOP("MainWindow", "矩形工具")},
    {N::EllipseToolAction, QT_TRANSLATE_NOOP("MainWindow", "椭圆"), "ellipse.png",
     QT_TRANSLATE_NOOP("MainWindow", "椭圆工具")},
    {N::TextToolAction, QT_TRANSLATE_NOOP("MainWindow", "文字"), "text.png", QT_TRANSLATE_NOOP("MainWindow", "文字工具")},
    {N::TraceAction, QT_TRANSLATE_NOOP("MainWindow", "追踪边缘"), "potrace.png",
     QT_TRANSLATE_NOOP("MainWindow", "提取图像边缘")},
    {N::MaterialTestAction, QT_TRANSLATE_NOOP("MainWindow", "材料测试..."), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "添加一组功率和速度各不相同的小方块，用来找出新材料的参数")},
    {N::EscapeAction, QT_TRANSLATE_NOOP("MainWindow", "取消当前操作"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "回到选择工具")},
    {N::PreviewAction, QT_TRANSLATE_NOOP("MainWindow", "打印预览"), "preview.png", nullptr},
    {N::ZoomInAction, QT_TRANSLATE_NOOP("MainWindow", "放大"), nullptr, nullptr},
    {N::ZoomOutAction, QT_TRANSLATE_NOOP("MainWindow", "缩小"), nullptr, nullptr},
    {N::ZoomFitAction, QT_TRANSLATE_NOOP("MainWindow", "适合窗口"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "显示整个设计，没有设计时显示整个工作区域")},
    {N::FullScreenAction, QT_TRANSLATE_NOOP("MainWindow", "全屏"), nullptr, nullptr},
    {N::UpdateAction, QT_TRANSLATE_NOOP("MainWindow", "检查更新"), nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "检查软件版本")},
    {N::AboutAction, QT_TRANSLATE_NOOP("MainWindow", "关于我们"), nullptr, nullptr},
    {N::LogFolderAction, QT_TRANSLATE_NOOP("MainWindow", "打开日志文件夹"), nullptr, nullptr},
};

// Pairs an action name with every key sequence it answers to, so one command can have several
// keys. Redo, for example, answers to both Ctrl+Y and Ctrl+Shift+Z.
struct ShortcutRow
{
    const char *name;
    // Passed whole to QAction::setShortcuts, which treats the first sequence as the primary one
    // shown in menus.
    QList<QKeySequence> keys;
};

// The language names are shown in their own language, untranslated.
struct LanguageRow
{
    // Object name that makeAction files the language action under; createMenus puts it in the
    // language menu by this name.
    const char *name;
    const char *label;
    const char *stored; // the value of languages/language
};

// The stored values must match the strings languageInEffect returns, character for character.
// createActions checks only the entry whose stored value equals the language in effect.
const LanguageRow LanguageTable[] = {
    {N::ChineseAction, "中文简体", "Chinese"},
    {N::EnglishAction, "English", "English"},
    {N::KoreanAction, "한국어", "Korean"},
    {N::JapaneseAction, "日本語", "Japanese"},
};

// The language in effect: the stored choice or, without one, the system's.
QString languageInEffect()
{
    // Opens the settings store under the organisation and application names from SettingsIndex.
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    const QString key = QStringLiteral("languages/language");
    // A stored value wins even when it names none of the table's languages; in that case no
    // language action ends up checked.
    if (settings.contains(key))
        return settings.value(key).toString();
    // Any language other than the three listed, German for example, falls through to English.
    switch (QLocale().language()) {
    case QLocale::Chinese:
        return QStringLiteral("Chinese");
    case QLocale::Korean:
        return QStringLiteral("Korean");
    case QLocale::Japanese:
        return QStringLiteral("Japanese");
    default:
        return QStringLiteral("English");
    }
}

} // namespace

// Creates an action parented to the window, so the window deletes it. It files the action in the
// actions hash under its object name, and a second action with the same name replaces the first in
// the hash. The icon is a resource path: "new.png" becomes ":/image/new.png".
QAction *MainWindow::makeAction(const char *objectName, const QString &text, const char *icon,
                                const QString &statusTip)
{
    auto *created = new QAction(text, this);
    created->setObjectName(QString::fromLatin1(objectName));
    if (icon)
        created->setIcon(QIcon(QStringLiteral(":/image/") + QString::fromLatin1(icon)));
    // The status tip is set exactly as given; createActions passes the text itself when a row has
    // no tip of its own.
    created->setStatusTip(statusTip);
    actions.insert(created->objectName(), created);
    return created;
}

// Returns null for a name that makeAction never registered (QHash::value). Every caller
// dereferences the result, so createActions must run before createMenus, createToolBars and
// selectSetEnableAction.
QAction *MainWindow::action(const char *objectName) const
{
    return actions.value(QString::fromLatin1(objectName));
}

void MainWindow::createActions()
{
    for (const ActionRow &row : ActionTable) {
        // Each text is translated once, when the action is created.
        const QString text = tr(row.text);
        // A row without a status tip gets its translated text as the tip; the image and preview
        // actions are examples.
        makeAction(row.name, text, row.icon, row.statusTip ? tr(row.statusTip) : text);
    }

    // The actions must exist before this table is applied, since each shortcut is attached through
    // action().
    const ShortcutRow shortcuts[] = {
        {N::NewAction, {QKeySequence(QKeySequence::New)}},
        {N::OpenAction, {QKeySequence(QKeySequence::Open)}},
        {N::ImportAction, {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {N::SaveAction, {QKeySequence(QKeySequence::Save)}},
        {N::SaveAsAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {N::CloseAction, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {N::UndoAction, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {N::RedoAction, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {N::CutAction, {QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {N::CopyAction, {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {N::PasteAction, {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        // The platform's own key, never a translated word.
        {N::DeleteAction, QKeySequence::keyBindings(QKeySequence::Delete)},
        {N::SelectAllAction, {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {N::DuplicateAction, {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {N::MirrorHAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}},
        {N::MirrorVAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}},
        {N::GroupAction, {QKeySequence(Qt::CTRL | Qt::Key_G)}},
        {N::UngroupAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}},
        {N::EscapeAction, {QKeySequence(Qt::Key_Escape)}},
        {N::ZoomInAction, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {N::ZoomOutAction, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {N::ZoomFitAction, {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {N::FullScreenAction, {QKeySequence(Qt::Key_F11)}},
    };
    // Each name here must be in ActionTable, or action() returns null and this line dereferences
    // it.
    for (const ShortcutRow &row : shortcuts)
        action(row.name)->setShortcuts(row.keys);

    connect(action(N::NewAction), &QAction::triggered, this, &MainWindow::newFileClicked);
    connect(action(N::OpenAction), &QAction::triggered, this, &MainWindow::showOpenFile);
    connect(action(N::ImageAction), &QAction::triggered, this, &MainWindow::showImageFile);
    connect(action(N::ImportAction), &QAction::triggered, this, &MainWindow::showImportFile);
    // The lambdas drop the bool results of the save commands, because a triggered connection has
    // nowhere to return them.
    connect(action(N::SaveAction), &QAction::triggered, this, [this]() { saveFileClicked(); });
    connect(action(N::SaveAsAction), &QAction::triggered, this, [this]() { saveFileAsClicked(); });
    connect(action(N::SaveGcodeAction), &QAction::triggered, this, [this]() { saveGcodeClicked(); });
    // Going through QWidget::close sends a close event, so the window's closeEvent override runs
    // as it does for the title-bar button.
    connect(action(N::CloseAction), &QAction::triggered, this, &QWidget::close);
    connect(action(N::UndoAction), &QAction::triggered, this, &MainWindow::undoClicked);
    connect(action(N::RedoAction), &QAction::triggered, this, &MainWindow::redoClicked);
    connect(action(N::PreviewAction), &QAction::triggered, this, [this]() { previewClicked(); });
    connect(action(N::ZoomInAction), &QAction::triggered, this, &MainWindow::zoomIn);
    connect(action(N::ZoomOutAction), &QAction::triggered, this, &MainWindow::zoomOut);
    connect(action(N::ZoomFitAction), &QAction::triggered, this, &MainWindow::zoomFit);
    connect(action(N::EscapeAction), &QAction::triggered, this, &MainWindow::escapeClicked);
    // Made checkable before connecting toggled, because only a checkable action changes its
    // checked state and emits toggled.
    action(N::FullScreenAction)->setCheckable(true);
    // Connected to toggled rather than triggered, so changing the checked state from code also
    // switches full screen.
    connect(action(N::FullScreenAction), &QAction::toggled, this, &MainWindow::toggleFullScreen);
    connect(action(N::UpdateAction), &QAction::triggered, this, &MainWindow::updateClicked);
    connect(action(N::AboutAction), &QAction::triggered, this, &MainWindow::aboutUsActionClicked);
    connect(action(N::LogFolderAction), &QAction::triggered, this, &MainWindow::openLogFolderActionClicked);

    // Drawing tools: exactly one is checked.
    struct ToolRow
    {
        // Object name of the tool's action in ActionTable.
        const char *name;
        DoodleTool tool;
        // When true, the scene's endLine runs after the tool switch, closing any line left in
        // progress.
        bool endsLine;
    };
    const ToolRow tools[] = {
        {N::SelectToolAction, DoodleTool::Select, true},
        {N::PenToolAction, DoodleTool::Path, true},
        // The line tool's own button leaves a line in progress open.
        {N::LineToolAction, DoodleTool::Line, false},
        {N::RectangleToolAction, DoodleTool::Rectangle, true},
        {N::EllipseToolAction, DoodleTool::Ellipse, true},
        {N::TextToolAction, DoodleTool::Text, true},
    };
    // In an exclusive group, checking one tool unchecks the others.
    toolGroup = new QActionGroup(this);
    toolGroup->setExclusive(true);
    for (const ToolRow &row : tools) {
        QAction *tool = action(row.name);
        tool->setCheckable(true);
        toolGroup->addAction(tool);
        // Copied into locals so the lambda captures plain values rather than a reference into the
        // local tools array, which is gone once createActions returns.
        const DoodleTool value = row.tool;
        const bool endsLine = row.endsLine;
        connect(tool, &QAction::triggered, this, [this, value, endsLine]() {
            // The tool is switched first and the line ended second; the scene is looked up at
            // trigger time, not at connect time.
            view->setDoodleTool(value);
            if (endsLine)
                view->getScene()->endLine();
        });
    }

    // Languages: the choice in effect is checked; a change applies at the next start.
    auto *languages = new QActionGroup(this);
    // Exclusive as well, so checking one language unchecks the previous one.
    languages->setExclusive(true);
    // Read once; the settings store is not read again while the actions are built.
    const QString current = languageInEffect();
    for (const LanguageRow &row : LanguageTable) {
        // The label serves as both text and status tip and is never passed through tr(), so each
        // language keeps its own name in every translation.
        QAction *language = makeAction(row.name, QString::fromUtf8(row.label), nullptr, QString::fromUtf8(row.label));
        language->setCheckable(true);
        // Exact, case-sensitive comparison with the stored value; for example, "Korean" checks
        // only the Korean action.
        language->setChecked(current == QLatin1String(row.stored));
        languages->addAction(language);
        // Captured by value for the same reason as the tool values: the table row is not kept.
        const QString stored = QString::fromLatin1(row.stored);
        connect(language, &QAction::triggered, this, [this, stored]() { languageChosen(stored); });
    }

    // Editing operations of the canvas: each is one step of undo.
    struct EditRow
    {
        const char *name;
        // Pointer to a Scene member function that takes no arguments. It is called on whatever
        // scene the view holds when the action fires.
        void (Scene::*operation)();
    };
    const EditRow edits[] = {
        {N::CutAction, &Scene::cut},
        {N::CopyAction, &Scene::copy},
        {N::PasteAction, &Scene::paste},
        {N::DeleteAction, &Scene::deleteNode},
        {N::SelectAllAction, &Scene::selectAll},
        {N::DuplicateAction, &Scene::duplicate},
        {N::MirrorHAction, &Scene::mirrorH},
        {N::MirrorVAction, &Scene::mirrorV},
        {N::AlignLeftAction, &Scene::alignLeft},
        {N::AlignRightAction, &Scene::alignRight},
        {N::AlignTopAction, &Scene::alignTop},
        {N::AlignBottomAction, &Scene::alignBottom},
        {N::GroupAction, &Scene::addGroup},
        {N::UngroupAction, &Scene::removeGroup},
    };
    for (const EditRow &row : edits) {
        const auto operation = row.operation;
        connect(action(row.name), &QAction::triggered, this, [this, operation]() {
            (view->getScene()->*operation)();
            // The modified flag is refreshed from the undo history after each operation.
            // updateEditActions then refreshes undo, redo and paste; for instance, paste can
            // become available after a copy.
            refreshModified();
            updateEditActions();
        });
    }
    // Maps each combining command to the BooleanOperation that combineSelection applies to the
    // selection.
    struct CombineRow
    {
        const char *name;
        BooleanOperation operation;
    };
    const CombineRow combinations[] = {
        {N::UnionAction, BooleanOperation::Union},
        {N::DifferenceAction, BooleanOperation::Difference},
        {N::IntersectionAction, BooleanOperation::Intersection},
        {N::ExclusiveOrAction, BooleanOperation::ExclusiveOr},
    };
    for (const CombineRow &row : combinations) {
        // Copied out of the row so the lambda owns the value, as in the edit loop above.
        const BooleanOperation operation = row.operation;
        connect(action(row.name), &QAction::triggered, this, [this, operation]() {
            view->getScene()->combineSelection(operation);
            refreshModified();
            updateEditActions();
        });
    }
    connect(action(N::OffsetAction), &QAction::triggered, this, [this]() {
        // The last choice is offered again within a run.
        static double distance = 1.0;
        static CornerStyle corners = CornerStyle::Round;
        // When the dialog reports false, the design is left untouched and neither the modified
        // state nor the actions change.
        if (!dialogs()->askOffset(this, &distance, &corners))
            return;
        // The distance is asked for in millimetres and scaled to design units here. The 1.0 mm
        // default becomes DesignUnitsPerMillimetre units.
        view->getScene()->offsetSelection(distance * DesignUnitsPerMillimetre, corners);
        refreshModified();
        updateEditActions();
    });
    connect(action(N::MaterialTestAction), &QAction::triggered, this, [this]() { materialTestClicked(); });
    connect(action(N::TraceAction), &QAction::triggered, this, [this]() {
        // Converts the selected picture content into paths, then refreshes state like the other
        // editing operations.
        view->getScene()->imageToPath();
        refreshModified();
        updateEditActions();
    });

    // Operations the program does not offer yet keep their place, their
    // shortcut and stay disabled.
    for (const char *name : std::initializer_list<const char *>{}) {
        unavailable.append(action(name));
        action(name)->setEnabled(false);
    }
    // Nothing is selected at start, so every selection-dependent command begins disabled.
    selectSetEnableAction(false);
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();
    // Style sheet applied to the whole menu bar and inherited by its menus.
    bar->setStyleSheet(QStringLiteral("QMenuItem{margin:20px;}"));
    // Each menu gets an object name, like the actions, so it can be identified by name.
    auto addMenu = [this, bar](const char *name, const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // A null entry in the list becomes a separator rather than an action.
    auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (name)
                menu->addAction(action(name));
            else
                menu->addSeparator();
        }
    };

    QMenu *file = addMenu(N::FileMenu, tr("文件(&F)"));
    add(file, {N::NewAction, N::OpenAction, N::ImportAction, N::ImageAction});
    // The recent-files submenu sits between the open and import entries and the save entries.
    // recentMenu must be set before rebuildRecentMenu fills it.
    recentMenu = file->addMenu(tr("最近打开的文件"));
    recentMenu->setObjectName(QString::fromLatin1(N::RecentMenu));
    add(file, {nullptr, N::SaveAction, N::SaveAsAction, N::SaveGcodeAction, nullptr, N::CloseAction});
    // Fills the submenu right away, so the remembered files are listed from the first time the
    // menu is opened.
    rebuildRecentMenu();

    add(addMenu(N::EditMenu, tr("编辑(&E)")),
        {N::UndoAction, N::RedoAction, nullptr, N::CutAction, N::CopyAction, N::PasteAction, N::DuplicateAction,
         nullptr, N::DeleteAction, N::SelectAllAction});
    // The order of the tools in the menu differs from their order in the tool group; only the
    // group decides which tool is checked.
    add(addMenu(N::ToolMenu, tr("工具(&T)")),
        {N::SelectToolAction, nullptr, N::PenToolAction, N::LineToolAction, N::TextToolAction,
         N::RectangleToolAction, N::EllipseToolAction, nullptr, N::TraceAction, N::MaterialTestAction, nullptr, N::EscapeAction});
    add(addMenu(N::ArrangeMenu, tr("排列(&A)")),
        {N::MirrorHAction, N::MirrorVAction, nullptr, N::AlignLeftAction, N::AlignTopAction, N::AlignRightAction,
         N::AlignBottomAction, nullptr, N::GroupAction, N::UngroupAction, nullptr, N::UnionAction,
         N::DifferenceAction, N::IntersectionAction, N::ExclusiveOrAction, nullptr, N::OffsetAction});
    add(addMenu(N::ViewMenu, tr("视图(&V)")),
        {N::ZoomInAction, N::ZoomOutAction, N::ZoomFitAction, nullptr, N::PreviewAction, nullptr,
         N::FullScreenAction});
    // The four language actions that createActions built from LanguageTable, grouped so that only
    // one is checked.
    add(addMenu(N::LanguageMenu, tr("语言(&L)")), {N::ChineseAction, N::EnglishAction, N::KoreanAction, N::JapaneseAction});
    add(addMenu(N::HelpMenu, tr("帮助(&H)")), {N::LogFolderAction, N::UpdateAction, N::AboutAction});
}

void MainWindow::createToolBars()
{
    const QString topStyle = QStringLiteral("QToolBar { border-top-style: none; border-bottom-style: none; }");
    // Every bar gets the same name as its object name and cannot be moved. QMainWindow's saveState
    // and restoreState identify tool bars by object name, so the name keeps the layout restorable.
    auto addBar = [this](const char *name, Qt::ToolBarArea area, const QString &style,
                         std::initializer_list<const char *> names) {
        auto *bar = new QToolBar(QString::fromLatin1(name), this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        bar->setStyleSheet(style);
        for (const char *entry : names) {
            if (entry)
                bar->addAction(action(entry));
            else
                bar->addSeparator();
        }
        // The bar is added to the given area in call order, so the three top bars line up left to
        // right as listed.
        addToolBar(area, bar);
    };
    // The trailing null leaves a separator at the end of the bar.
    addBar(N::FileToolBar, Qt::TopToolBarArea, topStyle,
           {N::NewAction, N::OpenAction, N::ImageAction, nullptr, N::SaveAction, N::SaveGcodeAction, nullptr});
    addBar(N::EditToolBar, Qt::TopToolBarArea, topStyle,
           {N::UndoAction, N::RedoAction, nullptr, N::CutAction, N::CopyAction, N::PasteAction, N::DeleteAction,
            nullptr, N::PreviewAction, nullptr});
    addBar(N::ArrangeToolBar, Qt::TopToolBarArea, topStyle,
           {N::MirrorHAction, N::MirrorVAction, nullptr, N::AlignLeftAction, N::AlignTopAction, N::AlignRightAction,
            N::AlignBottomAction, nullptr, N::GroupAction, N::UngroupAction});
    // The drawing tools run down the left edge, with separators that frame the selection tool.
    addBar(N::GraphToolBar, Qt::LeftToolBarArea,
           QStringLiteral("QToolBar { border-left-style: none; border-right-style: none; }"),
           {nullptr, N::SelectToolAction, nullptr, N::PenToolAction, N::LineToolAction, N::RectangleToolAction,
            N::EllipseToolAction, N::TextToolAction, nullptr, N::TraceAction});
}

// Commands that need a selection. Each one is enabled only when `enabled` is true and it is not
// listed in `unavailable`. Paste, select all, undo and redo are not here; updateEditActions
// handles them.
void MainWindow::selectSetEnableAction(bool enabled)
{
    for (const char *name : {N::CutAction, N::CopyAction, N::DeleteAction, N::DuplicateAction, N::MirrorHAction,
                             N::MirrorVAction, N::AlignLeftAction, N::AlignRightAction, N::AlignTopAction,
                             N::AlignBottomAction, N::GroupAction, N::UngroupAction, N::TraceAction,
                             N::UnionAction, N::DifferenceAction, N::IntersectionAction, N::ExclusiveOrAction,
                             N::OffsetAction}) {
        QAction *command = action(name);
        command->setEnabled(enabled && !unavailable.contains(command));
    }
}

void MainWindow::updateEditActions()
{
    // The panels speak while the window is still being built.
    if (actions.isEmpty())
        return;
    // The view may have no command history; undo and redo are then both disabled.
    CommandList *history = view->commands();
    action(N::UndoAction)->setEnabled(history && history->canUndo());
    action(N::RedoAction)->setEnabled(history && history->canRedo());
    // What undo and redo would do, in the status tip.
    action(N::UndoAction)->setStatusTip(view->undoText().isEmpty() ? tr("撤销一步") : tr("撤销：%1").arg(view->undoText()));
    action(N::RedoAction)->setStatusTip(view->redoText().isEmpty() ? tr("重做上一步") : tr("重做：%1").arg(view->redoText()));
    // Paste follows the scene's own judgement, for example after a cut or a copy.
    action(N::PasteAction)->setEnabled(view->getScene()->canPaste());
    // Select all is always enabled, even on an empty design.
    action(N::SelectAllAction)->setEnabled(true);
}

void MainWindow::undoClicked()
{
    // Checked again here because the slot is public and can be called directly, not only through
    // an action that is disabled when there is nothing to undo.
    if (!view->commands() || !view->commands()->canUndo())
        return;
    // After the undo, the modified flag and the edit actions are refreshed, as after any editing
    // operation.
    view->undo();
    refreshModified();
    updateEditActions();
}

void MainWindow::redoClicked()
{
    // Same guard as undo: a call with nothing to redo does nothing.
    if (!view->commands() || !view->commands()->canRedo())
        return;
    view->redo();
    refreshModified();
    updateEditActions();
}

void MainWindow::zoomIn()
{
    // Scrolling is allowed before scaling. Each call multiplies the current transform by zoomStep,
    // so three presses give zoomStep cubed, and the ruler is redrawn to match.
    canvasView->setScrollAllowed(true);
    canvasView->scale(DesignView::zoomStep, DesignView::zoomStep);
    canvasView->updateRuler();
}

void MainWindow::zoomOut()
{
    canvasView->setScrollAllowed(true);
    // The reciprocal step means one zoom out undoes one zoom in, up to floating-point rounding.
    canvasView->scale(1 / DesignView::zoomStep, 1 / DesignView::zoomStep);
    canvasView->updateRuler();
}

void MainWindow::zoomFit()
{
    // Fitting is left entirely to the SVG view.
    view->setSvgViewScale();
}

void MainWindow::escapeClicked()
{
    // The canvas first: Escape cancels a drag or a handle drag in progress.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A QKeyEvent starts out accepted, so it must be ignored before sending. Otherwise isAccepted
    // would be true even when the scene did nothing with it.
    key.ignore();
    QApplication::sendEvent(view->getScene(), &key);
    // The scene used the key, so the current tool stays as it is.
    if (key.isAccepted())
        return;
    // trigger() checks the selection tool in the group and runs its lambda, which also ends any
    // line in progress.
    action(N::SelectToolAction)->trigger();
}

void MainWindow::toggleFullScreen(bool on)
{
    // Called through the toggled connection as the action's checked state changes.
    if (on)
        showFullScreen();
    else
        showNormal();
}

bool MainWindow::materialTestClicked()
{
    // The dialog works on a copy, so a cancel leaves the remembered ranges as they were.
    MaterialTestSettings settings = materialTestSettings;
    while (userDialogs->askMaterialTest(this, settings)) {
        // The ranges are remembered as soon as the user confirms them, before the grid is checked.
        // A refused grid therefore still becomes the starting point next time.
        materialTestSettings = settings;
        // The grid is placed in the canvas's work area, whatever the panel last said.
        const QSizeF area(view->getSceneWidth() / DesignUnitsPerMillimetre,
                          view->getSceneHeight() / DesignUnitsPerMillimetre);
        const MaterialTestGrid grid = planMaterialTest(settings, area);
        // A grid that does not fit shows its message, and the loop asks for the ranges again.
        if (!grid.ok) {
            userDialogs->warning(this, tr("材料测试"), grid.message);
            continue;
        }
        // A scene that cannot take the grid ends the command at once, without asking again.
        if (!view->getScene()->addMaterialTest(grid)) {
            userDialogs->warning(this, tr("材料测试"), tr("设计中没有可以加入图形的组"));
            return false;
        }
        // True only once the grid is in the design; the modified state and edit actions are
        // refreshed first.
        refreshModified();
        updateEditActions();
        return true;
    }
    // Reached only when the user cancels the dialog.
    return false;
}
