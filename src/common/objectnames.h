#pragma once

// Object names of the window's panels, their controls and its actions. Code
// sets them and tests find widgets by them, so both read them from here.
namespace ObjectNames {

// Device operation panel and item property panel controls.
namespace Panel {
} // namespace Panel

// Main window actions, menus, tool bars and docks.
namespace Window {
inline constexpr const char MainWindow[] = "mainWindow";
inline constexpr const char DesignView[] = "designView";

// File.
inline constexpr const char NewAction[] = "newAction";
inline constexpr const char OpenAction[] = "openAction";
inline constexpr const char ImageAction[] = "imageAction";
inline constexpr const char SaveAction[] = "saveAction";
inline constexpr const char SaveAsAction[] = "saveAsAction";
inline constexpr const char SaveGcodeAction[] = "saveGcodeAction";
inline constexpr const char CloseAction[] = "closeAction";
inline constexpr const char RecentMenu[] = "recentMenu";

// Edit.
inline constexpr const char UndoAction[] = "undoAction";
inline constexpr const char RedoAction[] = "redoAction";
inline constexpr const char CutAction[] = "cutAction";
inline constexpr const char CopyAction[] = "copyAction";
inline constexpr const char PasteAction[] = "pasteAction";
inline constexpr const char DeleteAction[] = "deleteAction";
inline constexpr const char SelectAllAction[] = "selectAllAction";
inline constexpr const char DuplicateAction[] = "duplicateAction";

// Arrange.
inline constexpr const char MirrorHAction[] = "mirrorHAction";
inline constexpr const char MirrorVAction[] = "mirrorVAction";
inline constexpr const char AlignLeftAction[] = "alignLeftAction";
inline constexpr const char AlignRightAction[] = "alignRightAction";
inline constexpr const char AlignTopAction[] = "alignTopAction";
inline constexpr const char AlignBottomAction[] = "alignBottomAction";
inline constexpr const char GroupAction[] = "groupAction";
inline constexpr const char UngroupAction[] = "ungroupAction";

// Tools.
inline constexpr const char SelectToolAction[] = "selectToolAction";
inline constexpr const char PenToolAction[] = "penToolAction";
inline constexpr const char LineToolAction[] = "lineToolAction";
inline constexpr const char RectangleToolAction[] = "rectangleToolAction";
inline constexpr const char EllipseToolAction[] = "ellipseToolAction";
inline constexpr const char TextToolAction[] = "textToolAction";
inline constexpr const char TraceAction[] = "traceAction";
inline constexpr const char EscapeAction[] = "escapeAction";

// View.
inline constexpr const char PreviewAction[] = "previewAction";
inline constexpr const char ZoomInAction[] = "zoomInAction";
inline constexpr const char ZoomOutAction[] = "zoomOutAction";
inline constexpr const char ZoomFitAction[] = "zoomFitAction";
inline constexpr const char FullScreenAction[] = "fullScreenAction";

// Language and help.
inline constexpr const char ChineseAction[] = "chineseAction";
inline constexpr const char EnglishAction[] = "englishAction";
inline constexpr const char KoreanAction[] = "koreanAction";
inline constexpr const char JapaneseAction[] = "japaneseAction";
inline constexpr const char UpdateAction[] = "updateAction";
inline constexpr const char AboutAction[] = "aboutAction";
inline constexpr const char LogFolderAction[] = "logFolderAction";

// Menus.
inline constexpr const char FileMenu[] = "fileMenu";
inline constexpr const char EditMenu[] = "editMenu";
inline constexpr const char ToolMenu[] = "toolMenu";
inline constexpr const char ArrangeMenu[] = "arrangeMenu";
inline constexpr const char ViewMenu[] = "viewMenu";
inline constexpr const char LanguageMenu[] = "languageMenu";
inline constexpr const char HelpMenu[] = "helpMenu";

// Tool bars and docks.
inline constexpr const char FileToolBar[] = "fileTool";
inline constexpr const char EditToolBar[] = "editTool";
inline constexpr const char ArrangeToolBar[] = "arrangeTool";
inline constexpr const char GraphToolBar[] = "graphTool";
inline constexpr const char ItemDock[] = "itemDock";
inline constexpr const char ControlDock[] = "controlDock";

// Dialogs and the status bar.
inline constexpr const char UpdateDialog[] = "updateDialog";
inline constexpr const char UpdateLabel[] = "updateLabel";
inline constexpr const char UpdateDownloadButton[] = "updateDownloadButton";
inline constexpr const char AboutDialog[] = "aboutDialog";
inline constexpr const char AboutDownloadButton[] = "aboutDownloadButton";
inline constexpr const char PreviewDialog[] = "previewDialog";
inline constexpr const char JobSummaryLabel[] = "jobSummaryLabel";
inline constexpr const char StatusConnection[] = "statusConnection";
inline constexpr const char StatusPosition[] = "statusPosition";
inline constexpr const char StatusJob[] = "statusJob";
} // namespace Window

} // namespace ObjectNames
