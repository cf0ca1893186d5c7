/*
 * Holds the object names given to the main window, its menus, actions, tool bars, docks and
 * dialogs, and to the controls of the device and item panels, with one C++17 inline constexpr char
 * array for each. Because each is inline, every translation unit shares a single definition. The
 * code that calls setObjectName and the tests that call findChild both use the same arrays, so a
 * value can be changed here without breaking either side, as long as it stays unique among widgets
 * searched together. The tool bar and dock names also key the layout that QMainWindow::saveState
 * stores, so changing them affects stored layouts.
 */
#pragma once

// Object names of the window's panels, their controls and its actions. Code
// sets them and tests find widgets by them, so both read them from here.
namespace ObjectNames {

// Device operation panel and item property panel controls.
namespace Panel {
// Each value is a distinct string, and findChild returns only one match. Two widgets that a test
// searches in the same tree must never share a value, or the lookup may reach the wrong one.
inline constexpr const char DevicePanel[] = "devicePanel";
inline constexpr const char ItemPanel[] = "itemPanel";
inline constexpr const char StatusLine[] = "statusLine";
inline constexpr const char ConnectButton[] = "connectButton";
inline constexpr const char PortList[] = "portList";
inline constexpr const char StartButton[] = "startButton";
inline constexpr const char StopButton[] = "stopButton";
inline constexpr const char PauseButton[] = "pauseButton";
// This is an action kept beside the panel's buttons. Its value differs from StopButton's, so a
// lookup of either one reaches only its own object.
inline constexpr const char StopAction[] = "stopAction";
// The spin box and the slider of each power or speed pair are separate widgets with separate
// names, so a test can drive either one independently.
inline constexpr const char PrintPowerSpin[] = "printPowerSpin";
inline constexpr const char PrintPowerSlider[] = "printPowerSlider";
inline constexpr const char PrintSpeedSpin[] = "printSpeedSpin";
inline constexpr const char PrintSpeedSlider[] = "printSpeedSlider";
inline constexpr const char TransferProgress[] = "transferProgress";
inline constexpr const char FrameButton[] = "frameButton";
inline constexpr const char HomeButton[] = "homeButton";
inline constexpr const char LaserButton[] = "laserButton";
inline constexpr const char PointerPowerSpin[] = "pointerPowerSpin";
inline constexpr const char LocToolButton[] = "locToolButton";
inline constexpr const char RollerButton[] = "rollerButton";
inline constexpr const char RollerAxisList[] = "rollerAxisList";
inline constexpr const char JogSpeedSpin[] = "jogSpeedSpin";
inline constexpr const char JogStepSpin[] = "jogStepSpin";
inline constexpr const char MoveUpButton[] = "moveUpButton";
inline constexpr const char MoveDownButton[] = "moveDownButton";
inline constexpr const char MoveLeftButton[] = "moveLeftButton";
inline constexpr const char MoveRightButton[] = "moveRightButton";
// These names sit next to the live position shown further down but are separate entries. Giving a
// new control a value already used here would make findChild ambiguous.
inline constexpr const char ReadPositionButton[] = "readPositionButton";
inline constexpr const char SetPositionButton[] = "setPositionButton";
inline constexpr const char PositionXSpin[] = "positionXSpin";
inline constexpr const char PositionYSpin[] = "positionYSpin";
inline constexpr const char WorkWidthSpin[] = "workWidthSpin";
inline constexpr const char WorkHeightSpin[] = "workHeightSpin";
// The buttons named here and in PrintAdvancedButton both end in "AdvancedButton" but keep
// different prefixes. A test that matched on a suffix alone would reach both.
inline constexpr const char MachineAdvancedButton[] = "machineAdvancedButton";
inline constexpr const char MaxSpeedXSpin[] = "maxSpeedXSpin";
inline constexpr const char MaxSpeedYSpin[] = "maxSpeedYSpin";
inline constexpr const char AccXSpin[] = "accXSpin";
inline constexpr const char AccYSpin[] = "accYSpin";
inline constexpr const char DirectionXList[] = "directionXList";
inline constexpr const char DirectionYList[] = "directionYList";
// Object names are independent of SettingsIndex keys such as "standardGrbl" and
// "continueOnLineError". Renaming one of these three leaves the stored preferences readable under
// their own keys.
inline constexpr const char StandardGrblCheck[] = "standardGrblCheck";
inline constexpr const char ContinueOnLineErrorCheck[] = "continueOnLineErrorCheck";
inline constexpr const char AirAssistFittedCheck[] = "airAssistFittedCheck";
// Where jobs start: the choice, the nine anchor buttons ("jobAnchorButton0"
// top left to "jobAnchorButton8" bottom right), the button that takes the
// head's position as the user origin, and the origin shown.
inline constexpr const char JobOriginList[] = "jobOriginList";
// This value is a prefix rather than a full name. Each of the nine anchor buttons carries it
// followed by its index, from "jobAnchorButton0" to "jobAnchorButton8". A lookup must append the
// digit, because the bare value alone names no anchor button.
inline constexpr const char JobAnchorButton[] = "jobAnchorButton";
inline constexpr const char SetUserOriginButton[] = "setUserOriginButton";
inline constexpr const char UserOriginLabel[] = "userOriginLabel";
inline constexpr const char RestoreButton[] = "restoreButton";
inline constexpr const char FirmwareButton[] = "firmwareButton";
inline constexpr const char FirmwareProgress[] = "firmwareProgress";
// The alarm notice and its two buttons have names of their own. A test can then find the unlock
// and home buttons without confusing them with HomeButton in the device panel.
inline constexpr const char NoticeBox[] = "noticeBox";
inline constexpr const char AlarmNotice[] = "alarmNotice";
inline constexpr const char AlarmUnlockButton[] = "alarmUnlockButton";
inline constexpr const char AlarmHomeButton[] = "alarmHomeButton";
inline constexpr const char HomeOnConnectCheck[] = "homeOnConnectCheck";
inline constexpr const char FeedConventionLabel[] = "feedConventionLabel";
inline constexpr const char OverrideLabel[] = "overrideLabel";
// The console's log, input and send button share the "console" prefix, which also starts the
// window's ConsoleDock name. Both sets are exact names, so the dock and its contents do not clash.
inline constexpr const char ConsoleLog[] = "consoleLog";
inline constexpr const char ConsoleInput[] = "consoleInput";
inline constexpr const char ConsoleSendButton[] = "consoleSendButton";
inline constexpr const char MachineStateLabel[] = "machineStateLabel";
inline constexpr const char AlarmLabel[] = "alarmLabel";
inline constexpr const char LivePositionLabel[] = "livePositionLabel";
inline constexpr const char ReferencePointGroup[] = "referencePointGroup";
// The item panel's geometry spins share the "Item" prefix with ItemPowerSpin and ItemSpeedSpin
// further down. That prefix keeps them apart from the device panel's PositionXSpin, PositionYSpin,
// PrintPowerSpin and PrintSpeedSpin.
inline constexpr const char ItemXSpin[] = "itemXSpin";
inline constexpr const char ItemYSpin[] = "itemYSpin";
inline constexpr const char AspectLockButton[] = "aspectLockButton";
inline constexpr const char ItemWidthSpin[] = "itemWidthSpin";
inline constexpr const char ItemHeightSpin[] = "itemHeightSpin";
inline constexpr const char RotationSpin[] = "rotationSpin";
inline constexpr const char CharacterGroup[] = "characterGroup";
inline constexpr const char FontList[] = "fontList";
inline constexpr const char TextDirectionList[] = "textDirectionList";
inline constexpr const char FontStyleList[] = "fontStyleList";
inline constexpr const char TextAlignmentList[] = "textAlignmentList";
inline constexpr const char WordSpacingSpin[] = "wordSpacingSpin";
inline constexpr const char LineSpacingSpin[] = "lineSpacingSpin";
inline constexpr const char FontSizeSpin[] = "fontSizeSpin";
inline constexpr const char ImageGroup[] = "imageGroup";
inline constexpr const char ImageModeList[] = "imageModeList";
inline constexpr const char ImageBrightnessSpin[] = "imageBrightnessSpin";
inline constexpr const char ImageContrastSpin[] = "imageContrastSpin";
inline constexpr const char ImageGammaSpin[] = "imageGammaSpin";
inline constexpr const char ImageNegativeBox[] = "imageNegativeBox";
inline constexpr const char ImageMinPowerSpin[] = "imageMinPowerSpin";
inline constexpr const char ImageMaxPowerSpin[] = "imageMaxPowerSpin";
inline constexpr const char ImageOriginalBox[] = "imageOriginalBox";
inline constexpr const char AirAssistBox[] = "airAssistBox";
inline constexpr const char LaserModeList[] = "laserModeList";
inline constexpr const char FillPatternList[] = "fillPatternList";
inline constexpr const char KerfWidthSpin[] = "kerfWidthSpin";
inline constexpr const char PrintGroup[] = "printGroup";
inline constexpr const char EngraveModeList[] = "engraveModeList";
inline constexpr const char PassesSpin[] = "passesSpin";
inline constexpr const char PrintAdvancedButton[] = "printAdvancedButton";
inline constexpr const char PrintAdvancedPart[] = "printAdvancedPart";
// The power and speed spins each come with a label of their own name. A test can read the label's
// text separately from the value in the spin box.
inline constexpr const char ItemPowerSpin[] = "itemPowerSpin";
inline constexpr const char ItemPowerLabel[] = "itemPowerLabel";
inline constexpr const char ItemSpeedSpin[] = "itemSpeedSpin";
inline constexpr const char ItemSpeedLabel[] = "itemSpeedLabel";
inline constexpr const char LineGapSpin[] = "lineGapSpin";
inline constexpr const char ScanAngleSpin[] = "scanAngleSpin";
inline constexpr const char ScanErrorSpin[] = "scanErrorSpin";
inline constexpr const char OverScanSpin[] = "overScanSpin";
inline constexpr const char XErrorSpin[] = "xErrorSpin";
inline constexpr const char YErrorSpin[] = "yErrorSpin";
inline constexpr const char TestDesignButton[] = "testDesignButton";
inline constexpr const char ParameterHelpButton[] = "parameterHelpButton";
inline constexpr const char FactoryDefaultsButton[] = "factoryDefaultsButton";
inline constexpr const char SaveDefaultsButton[] = "saveDefaultsButton";
// The preset controls act on the "materialPresets" settings group, which SettingsIndex leaves
// unindexed. Their names here are unrelated to the keys stored in that array.
inline constexpr const char PresetList[] = "presetList";
inline constexpr const char PresetApplyButton[] = "presetApplyButton";
inline constexpr const char PresetSaveButton[] = "presetSaveButton";
inline constexpr const char PresetDeleteButton[] = "presetDeleteButton";
} // namespace Panel

// Main window actions, menus, tool bars and docks.
namespace Window {
// The values of MainWindow and DesignView are ordinary object names. The window's stored size and
// position come from saveGeometry, which does not depend on any name here.
inline constexpr const char MainWindow[] = "mainWindow";
inline constexpr const char DesignView[] = "designView";

// File.
inline constexpr const char NewAction[] = "newAction";
// The File actions follow one pattern: a lower-case first word followed by "Action". A new action
// added to any menu should keep that pattern so tests can predict its name.
inline constexpr const char OpenAction[] = "openAction";
inline constexpr const char ImageAction[] = "imageAction";
inline constexpr const char ImportAction[] = "importAction";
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
// The align and boolean actions are one entry each. A mirrored or aligned selection is reached by
// its action's name, not by the tool bar button that shows it.
inline constexpr const char AlignLeftAction[] = "alignLeftAction";
inline constexpr const char AlignRightAction[] = "alignRightAction";
inline constexpr const char AlignTopAction[] = "alignTopAction";
inline constexpr const char AlignBottomAction[] = "alignBottomAction";
inline constexpr const char GroupAction[] = "groupAction";
inline constexpr const char UngroupAction[] = "ungroupAction";
inline constexpr const char UnionAction[] = "unionAction";
inline constexpr const char DifferenceAction[] = "differenceAction";
inline constexpr const char IntersectionAction[] = "intersectionAction";
inline constexpr const char ExclusiveOrAction[] = "exclusiveOrAction";
inline constexpr const char OffsetAction[] = "offsetAction";

// Tools.
inline constexpr const char SelectToolAction[] = "selectToolAction";
inline constexpr const char PenToolAction[] = "penToolAction";
inline constexpr const char LineToolAction[] = "lineToolAction";
inline constexpr const char RectangleToolAction[] = "rectangleToolAction";
inline constexpr const char EllipseToolAction[] = "ellipseToolAction";
inline constexpr const char TextToolAction[] = "textToolAction";
inline constexpr const char TraceAction[] = "traceAction";
inline constexpr const char MaterialTestAction[] = "materialTestAction";
inline constexpr const char EscapeAction[] = "escapeAction";

// View.
inline constexpr const char PreviewAction[] = "previewAction";
// The three zoom actions differ only in their middle word, so each must be looked up by its full
// value.
inline constexpr const char ZoomInAction[] = "zoomInAction";
inline constexpr const char ZoomOutAction[] = "zoomOutAction";
inline constexpr const char ZoomFitAction[] = "zoomFitAction";
inline constexpr const char FullScreenAction[] = "fullScreenAction";

// Language and help.
inline constexpr const char ChineseAction[] = "chineseAction";
// The language actions are named by language. The stored "language" setting holds its own text and
// is not read from these names.
inline constexpr const char EnglishAction[] = "englishAction";
inline constexpr const char KoreanAction[] = "koreanAction";
inline constexpr const char JapaneseAction[] = "japaneseAction";
inline constexpr const char UpdateAction[] = "updateAction";
inline constexpr const char AboutAction[] = "aboutAction";
inline constexpr const char LogFolderAction[] = "logFolderAction";

// Menus.
inline constexpr const char FileMenu[] = "fileMenu";
// Menus are named separately from their actions, so a test can open a menu by name and then find
// an action inside it.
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
inline constexpr const char ConsoleDock[] = "consoleDock";
inline constexpr const char StatusMachine[] = "statusMachine";

// Dialogs and the status bar.
inline constexpr const char UpdateDialog[] = "updateDialog";
// The update and about dialogs each have their own download button name, so a test can press the
// one in the dialog it opened.
inline constexpr const char UpdateLabel[] = "updateLabel";
inline constexpr const char UpdateDownloadButton[] = "updateDownloadButton";
inline constexpr const char AboutDialog[] = "aboutDialog";
inline constexpr const char AboutDownloadButton[] = "aboutDownloadButton";
inline constexpr const char PreviewDialog[] = "previewDialog";
inline constexpr const char JobSummaryLabel[] = "jobSummaryLabel";
// The status bar's parts share the "status" prefix with StatusMachine above. Each is still looked
// up by its full value.
inline constexpr const char StatusConnection[] = "statusConnection";
inline constexpr const char StatusPosition[] = "statusPosition";
inline constexpr const char StatusJob[] = "statusJob";
} // namespace Window

} // namespace ObjectNames
