#pragma once

// Object names of the window's panels, their controls and its actions. Code
// sets them and tests find widgets by them, so both read them from here.
namespace ObjectNames {

// Device operation panel and item property panel controls.
namespace Panel {
inline constexpr const char DevicePanel[] = "devicePanel";
inline constexpr const char ItemPanel[] = "itemPanel";
inline constexpr const char StatusLine[] = "statusLine";
inline constexpr const char ConnectButton[] = "connectButton";
inline constexpr const char PortList[] = "portList";
inline constexpr const char StartButton[] = "startButton";
inline constexpr const char StopButton[] = "stopButton";
inline constexpr const char PauseButton[] = "pauseButton";
inline constexpr const char StopAction[] = "stopAction";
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
inline constexpr const char ReadPositionButton[] = "readPositionButton";
inline constexpr const char SetPositionButton[] = "setPositionButton";
inline constexpr const char PositionXSpin[] = "positionXSpin";
inline constexpr const char PositionYSpin[] = "positionYSpin";
inline constexpr const char WorkWidthSpin[] = "workWidthSpin";
inline constexpr const char WorkHeightSpin[] = "workHeightSpin";
inline constexpr const char MachineAdvancedButton[] = "machineAdvancedButton";
inline constexpr const char MaxSpeedXSpin[] = "maxSpeedXSpin";
inline constexpr const char MaxSpeedYSpin[] = "maxSpeedYSpin";
inline constexpr const char AccXSpin[] = "accXSpin";
inline constexpr const char AccYSpin[] = "accYSpin";
inline constexpr const char DirectionXList[] = "directionXList";
inline constexpr const char DirectionYList[] = "directionYList";
inline constexpr const char RestoreButton[] = "restoreButton";
inline constexpr const char FirmwareButton[] = "firmwareButton";
inline constexpr const char FirmwareProgress[] = "firmwareProgress";
inline constexpr const char NoticeBox[] = "noticeBox";
inline constexpr const char ConsoleLog[] = "consoleLog";
inline constexpr const char ConsoleInput[] = "consoleInput";
inline constexpr const char ConsoleSendButton[] = "consoleSendButton";
inline constexpr const char MachineStateLabel[] = "machineStateLabel";
inline constexpr const char AlarmLabel[] = "alarmLabel";
inline constexpr const char LivePositionLabel[] = "livePositionLabel";
inline constexpr const char ReferencePointGroup[] = "referencePointGroup";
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
inline constexpr const char ImageGroup[] = "imageGroup";
inline constexpr const char ImageModeList[] = "imageModeList";
inline constexpr const char PrintGroup[] = "printGroup";
inline constexpr const char EngraveModeList[] = "engraveModeList";
inline constexpr const char PassesSpin[] = "passesSpin";
inline constexpr const char PrintAdvancedButton[] = "printAdvancedButton";
inline constexpr const char PrintAdvancedPart[] = "printAdvancedPart";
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
inline constexpr const char PresetList[] = "presetList";
inline constexpr const char PresetApplyButton[] = "presetApplyButton";
inline constexpr const char PresetSaveButton[] = "presetSaveButton";
inline constexpr const char PresetDeleteButton[] = "presetDeleteButton";
} // namespace Panel

// Main window actions, menus, tool bars and docks.
namespace Window {
} // namespace Window

} // namespace ObjectNames
