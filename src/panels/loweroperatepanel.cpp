/*
 * Drives the machine through a host: each button, box and slider becomes a coded message handed to
 * PanelHost, and each message the device link sends back is parsed in messageAnalysis and changes
 * what the panel shows. Two flags, connected and printing, give the link state, and updateControls
 * uses it to enable widgets; connect, disconnect, job end and link errors change these flags and
 * are each followed by updateControls. Stored values are read before the widgets are built, shown
 * and pushed by widgetParaConfig, and written back when the panel is destroyed. During a job,
 * power and speed reach the controller as overrides of the job's own values.
 */
#include "panels/loweroperatepanel.h"

#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "device/grblreply.h"
#include "common/machineconvention.h"
#include "panels/controllerconsole.h"
#include "panels/panelhost.h"
#include "panels/panelsettings.h"
#include "panels/smallwidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <QtDebug>

#include <cmath>

namespace ON = ObjectNames::Panel;

namespace {

// Settings group for the values this panel writes itself; the lowerGrbl group is only read here
// and is kept by the device link.
const QString Group = QStringLiteral("lowerOperatePanel");

// These numbers are sent with LowerMove; the arrow buttons and the arrow keys both go through jog
// with these values.
enum MoveDirection { MoveUp = 1, MoveDown = 2, MoveLeft = 3, MoveRight = 4 };

// The number fields of a message, and its code (-1 when there is none).
int messageCode(const QStringList &fields)
{
    // An empty field list gives -1, the same as an unreadable first field, so -1 marks a message
    // without a readable code.
    if (fields.isEmpty())
        return -1;
    bool ok = false;
    // The first field is the code; text that fails toInt also gives -1.
    const int code = fields.first().toInt(&ok);
    return ok ? code : -1;
}

// The second field as a finite number; false when missing or unreadable.
bool fieldValue(const QStringList &fields, int index, double *value)
{
    // index counts from zero, so index 1 needs at least two fields.
    if (fields.size() <= index)
        return false;
    bool ok = false;
    const double v = fields.at(index).toDouble(&ok);
    // NaN and infinities are refused along with unreadable text, so no spin box, range or progress
    // bar is ever given them.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// These helpers set a widget without emitting its change signal, so a value coming from the
// machine or from the paired control is shown without being sent back out; the blocker restores
// the signals when it leaves scope.
void setBlocked(QDoubleSpinBox *spin, double value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

void setBlocked(QSlider *slider, int value)
{
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

void setBlocked(QComboBox *list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

// Used to undo or reset a checkable button; setChecked would emit toggled, and with the blocker no
// handler runs.
void setCheckedBlocked(QPushButton *button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

// Lays the given widgets side by side in a margin-free holder parented to parent; with
// stretchAtEnd they are pushed to the left.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, bool stretchAtEnd = false)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    if (stretchAtEnd)
        layout->addStretch(1);
    return holder;
}

} // namespace

// Settings are read before any group is built because the builders use stored state (job origin,
// board kind, air assist, error policy); the number boxes get their stored values only later, in
// widgetParaConfig.
LowerOperatePanel::LowerOperatePanel(PanelHost *host, QWidget *parent)
    : QWidget(parent)
    , host(host)
{
    // The panel is deleted when closed, so the destructor, and with it writeSettings, runs on
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(ON::DevicePanel));
    setFocusPolicy(Qt::ClickFocus);
    readSettings();

    stopJobAction = new QAction(QIcon(QStringLiteral(":/image/stop.png")), tr("停止"), this);
    stopJobAction->setObjectName(QLatin1String(ON::StopAction));
    stopJobAction->setToolTip(tr("停止打印"));
    // The action stops like the Stop button, passing false as checked.
    connect(stopJobAction, &QAction::triggered, this, [this]() { stopPrint(false); });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(3, 3, 10, 3);
    layout->addWidget(buildConnectGroup());
    layout->addWidget(buildPrintGroup());
    layout->addWidget(buildMoveGroup());
    layout->addWidget(buildSettingsGroup());
    console = new ControllerConsole(this);
    // Console commands go out only while connected and not printing; input at other times is
    // dropped without notice.
    connect(console, &ControllerConsole::commandEntered, this, [this](const QString &command) {
        if (linkState() == LinkState::Idle)
            sendLowerString(LowerConsoleCommand, command);
    });
    layout->addWidget(console);

    // Must come after every group and the console exist: the filter is installed only on the
    // children present at this moment.
    installKeyboardJog();
    // Both run once here to set the starting enabled state, which is NotConnected since neither
    // flag is set yet.
    updateFirmwareButton();
    updateControls();
}

LowerOperatePanel::~LowerOperatePanel()
{
    writeSettings();
}

void LowerOperatePanel::readSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    // Each number is read with its own bounds; printSpeedSave allows up to 10000, wider than the
    // print speed box's starting 1 to 245, and the box clamps the value when widgetParaConfig
    // applies it.
    printPowerValue = PanelSettings::real(settings, Group, QStringLiteral("printLaserPowerSave"), 0, 100);
    printSpeedValue = PanelSettings::real(settings, Group, QStringLiteral("printSpeedSave"), 1, 10000);
    idlePowerValue = PanelSettings::real(settings, Group, QStringLiteral("idleLaserPowerSave"), 0, 20);
    laserChecked = PanelSettings::flag(settings, Group, QStringLiteral("idleLaserButtonCheckedSave"));
    moveSpeedValue = PanelSettings::real(settings, Group, QStringLiteral("moveSpeedSave"), 1, 350);
    moveRangeValue = PanelSettings::real(settings, Group, QStringLiteral("moveRangeSave"), 0, 1000);
    workWidthValue = PanelSettings::real(settings, Group, QStringLiteral("workWidthSave"), 10, 10000);
    workHeightValue = PanelSettings::real(settings, Group, QStringLiteral("workHeightSave"), 10, 10000);
    // Kept by the device link in its group; read here only to show them.
    standardGrbl = PanelSettings::flag(settings, QStringLiteral("lowerGrbl"), QStringLiteral("standardGrbl"));
    continueOnLineError
        = PanelSettings::flag(settings, QStringLiteral("lowerGrbl"), QStringLiteral("continueOnLineError"));
    // -1 means the user never chose; updateConventionText then checks the box by the board kind's
    // default. Stored values outside -1..1 are clamped, so 5 reads as 1.
    homeOnConnect = qBound(-1, settings.value(QStringLiteral("lowerGrbl/homeOnConnect"), -1).toInt(), 1);
    airAssistFitted = PanelSettings::flag(settings, QStringLiteral("lowerGrbl"), QStringLiteral("airAssist"));
    // jobOrigin must be loaded here, since buildOriginRows selects the list entry and the anchor
    // button from it.
    jobOrigin = readJobOrigin(&settings);
}

void LowerOperatePanel::storeJobOrigin()
{
    // Written at once on every origin change rather than in writeSettings, so mode, anchor and
    // user origin are saved without waiting for the panel to close.
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    writeJobOrigin(settings, jobOrigin);
}

QWidget *LowerOperatePanel::buildOriginRows(QWidget *parent)
{
    auto *box = new QWidget(parent);
    // The three entries are in JobOriginMode order: the list index is cast straight to the mode in
    // the handler, and the mode's int selects the entry.
    originList = new QComboBox(box);
    originList->setObjectName(QLatin1String(ON::JobOriginList));
    originList->addItems({tr("绝对坐标"), tr("当前位置"), tr("用户原点")});
    originList->setToolTip(tr("任务从哪里开始：设计自身的坐标，任务开始时激光头的位置，或设定的用户原点"));
    originList->setMinimumHeight(30);
    guardWheel(originList);
    originList->setCurrentIndex(int(jobOrigin.mode));
    connect(originList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // currentIndexChanged gives -1 when the list is emptied; only 0 to 2 are valid modes.
        if (index < 0 || index > 2)
            return;
        jobOrigin.mode = static_cast<JobOriginMode>(index);
        storeJobOrigin();
        updateOriginControls();
    });

    // The point of the design's box that lands on the origin.
    auto *anchors = new QGridLayout;
    anchors->setSpacing(1);
    // Exclusive group: one anchor at a time, and each button's id is the anchor index stored in
    // jobOrigin.anchor.
    auto *group = new QButtonGroup(box);
    group->setExclusive(true);
    static const char *const arrows[] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u25cf",
                                         "\u2192", "\u2199", "\u2193", "\u2198"};
    static const char *const names[] = {
        QT_TR_NOOP("左上角"), QT_TR_NOOP("上边中点"), QT_TR_NOOP("右上角"), QT_TR_NOOP("左边中点"), QT_TR_NOOP("中心"),
        QT_TR_NOOP("右边中点"), QT_TR_NOOP("左下角"), QT_TR_NOOP("下边中点"), QT_TR_NOOP("右下角")};
    // Button i lands at row i/3, column i%3, so 0 is top left, 4 the middle of the grid and 8
    // bottom right; for example 5 sits at row 1, column 2.
    for (int i = 0; i < 9; ++i) {
        auto *button = new QToolButton(box);
        button->setObjectName(QLatin1String(ON::JobAnchorButton) + QString::number(i));
        button->setText(QString::fromUtf8(arrows[i]));
        button->setToolTip(tr("设计外框的%1对准原点").arg(tr(names[i])));
        button->setCheckable(true);
        button->setFixedSize(22, 22);
        // A stored anchor outside 0 to 8 leaves no button checked.
        button->setChecked(i == jobOrigin.anchor);
        group->addButton(button, i);
        anchors->addWidget(button, i / 3, i % 3);
        anchorButtons.append(button);
    }
    // buttonClicked(int) passes the id given to addButton, so the anchor is 0 to 8.
    connect(group, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this](int anchor) {
        jobOrigin.anchor = anchor;
        storeJobOrigin();
    });

    setOriginButton = makeButton(ON::SetUserOriginButton, tr("设为原点"), QString(),
                                 tr("把激光头当前的位置设为用户原点"));
    // The head position comes back later as a PanelHeadPosition message, which stores it as the
    // user origin; nothing changes here until then.
    connect(setOriginButton, &QPushButton::clicked, this,
            [this]() { sendLower(LowerTakeHeadPosition, QStringLiteral("1")); });
    userOriginLabel = new QLabel(box);
    userOriginLabel->setObjectName(QLatin1String(ON::UserOriginLabel));
    userOriginLabel->setTextFormat(Qt::PlainText);

    auto *left = new QVBoxLayout;
    left->addWidget(row(box, {new QLabel(tr("起始位置:"), box), originList}));
    left->addWidget(row(box, {setOriginButton, userOriginLabel}));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(anchors);
    // Sets the starting enabled state of the anchors and the label for the stored mode.
    updateOriginControls();
    return box;
}

void LowerOperatePanel::updateOriginControls()
{
    // Returns while the origin rows are not built yet.
    if (!originList)
        return;
    // Anchors matter only when the job is placed at a point; in Absolute mode the design keeps its
    // own coordinates.
    const bool placed = jobOrigin.mode != JobOriginMode::Absolute;
    for (QAbstractButton *button : qAsConst(anchorButtons))
        button->setEnabled(placed);
    // Two decimals: a user origin of (12.3456, 7) shows as 12.35 and 7.00.
    userOriginLabel->setText(tr("原点 X %1 Y %2 mm")
                                 .arg(jobOrigin.userOrigin.x(), 0, 'f', 2)
                                 .arg(jobOrigin.userOrigin.y(), 0, 'f', 2));
    // The label is active only in UserOrigin mode, the one mode that uses the stored point.
    userOriginLabel->setEnabled(jobOrigin.mode == JobOriginMode::UserOrigin);
}

void LowerOperatePanel::writeSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    settings.beginGroup(Group);
    // Only this panel's values are written; the board settings in lowerGrbl and the job origin are
    // stored elsewhere.
    settings.setValue(QStringLiteral("printLaserPowerSave"), printPowerValue);
    settings.setValue(QStringLiteral("printSpeedSave"), printSpeedValue);
    settings.setValue(QStringLiteral("idleLaserPowerSave"), idlePowerValue);
    settings.setValue(QStringLiteral("idleLaserButtonCheckedSave"), laserChecked);
    settings.setValue(QStringLiteral("moveSpeedSave"), moveSpeedValue);
    settings.setValue(QStringLiteral("moveRangeSave"), moveRangeValue);
    settings.setValue(QStringLiteral("workWidthSave"), workWidthValue);
    settings.setValue(QStringLiteral("workHeightSave"), workHeightValue);
    settings.endGroup();
}

QPushButton *LowerOperatePanel::makeButton(const char *objectName, const QString &text, const QString &icon,
                                           const QString &toolTip, bool checkable)
{
    // Parented to the panel; the layout the button is later added to reparents it to its holder
    // widget.
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedHeight(30);
    // An empty icon path gives a text-only button.
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(16, 16));
    }
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    return button;
}

QDoubleSpinBox *LowerOperatePanel::makeSpin(const char *objectName, int decimals, double min, double max,
                                            const QString &suffix, const QString &toolTip)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(QLatin1String(objectName));
    spin->setDecimals(decimals);
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setToolTip(toolTip);
    // No keyboard tracking: typing 150 emits one valueChanged when editing ends, not 1, 15 and
    // 150, so the machine is not sent partial values.
    spin->setKeyboardTracking(false);
    spin->setMinimumHeight(30);
    guardWheel(spin);
    return spin;
}

QGroupBox *LowerOperatePanel::buildConnectGroup()
{
    auto *group = new QGroupBox(tr("连接"), this);
    // The status line holds one text at a time; setStatus clears it before each new one.
    statusLine = new ScrollText(group);
    statusLine->setObjectName(QLatin1String(ON::StatusLine));
    statusLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    statusLine->setFixedHeight(30);
    connectButton = makeButton(ON::ConnectButton, tr("连接"), QStringLiteral(":/image/link.png"),
                               tr("自动查找和连接设备"));
    connect(connectButton, &QPushButton::clicked, this, &LowerOperatePanel::setAutoConnect);
    portList = new QComboBox(group);
    portList->setObjectName(QLatin1String(ON::PortList));
    portList->setMinimumHeight(30);
    // Any port the system lists can be chosen, and a device path typed in.
    portList->setEditable(true);
    // NoInsert keeps typed paths out of the item list, which holds only the ports the link
    // reported.
    portList->setInsertPolicy(QComboBox::NoInsert);
    portList->lineEdit()->setPlaceholderText(tr("选择或输入串口，例如 /dev/ttyUSB0"));
    portList->setToolTip(tr("选择串口，或输入设备路径后按回车连接"));
    guardWheel(portList);
    // Choosing a listed port connects to it at once; the PanelPortList refill blocks this signal
    // so refilling does not connect.
    connect(portList, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &LowerOperatePanel::setConnectPort);
    // A typed path connects on Enter; blank input is ignored.
    connect(portList->lineEdit(), &QLineEdit::returnPressed, this, [this]() {
        const QString typed = portList->currentText().trimmed();
        if (!typed.isEmpty())
            setConnectPort(typed);
    });

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(row(group, {statusLine, connectButton}));
    layout->addWidget(new LineSeparator(group));
    layout->addWidget(portList);
    // Starting status before any message from the link.
    setStatus(tr("未连接..."));
    return group;
}

QGroupBox *LowerOperatePanel::buildPrintGroup()
{
    auto *group = new QGroupBox(tr("打印"), this);
    startButton = makeButton(ON::StartButton, tr("开始"), QStringLiteral(":/image/start.png"), tr("开始打印"));
    stopButton = makeButton(ON::StopButton, tr("停止"), QStringLiteral(":/image/stop.png"), tr("停止打印"));
    pauseButton = makeButton(ON::PauseButton, tr("暂停"), QStringLiteral(":/image/pause.png"), tr("暂停打印"), true);
    connect(startButton, &QPushButton::clicked, this, &LowerOperatePanel::startPrint);
    connect(stopButton, &QPushButton::clicked, this, &LowerOperatePanel::stopPrint);
    connect(pauseButton, &QPushButton::clicked, this, &LowerOperatePanel::pausePrint);

    // Power is 0 to 100 % with one decimal; the slider works in hundredths, 0 to 10000, so 37.5 %
    // is slider 3750 and a page step of 500 is 5 %.
    printPowerSpin = makeSpin(ON::PrintPowerSpin, 1, 0, 100, QStringLiteral("%"), tr("调节打印激光功率"));
    printPowerSpin->setMinimumSize(90, 30);
    printPowerSlider = new QSlider(Qt::Horizontal, group);
    printPowerSlider->setObjectName(QLatin1String(ON::PrintPowerSlider));
    printPowerSlider->setRange(0, 10000);
    printPowerSlider->setPageStep(500);
    guardWheel(printPowerSlider);
    connect(printPowerSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::setPrintLaser);
    // Spin box and slider each update the other with signals blocked, so a change never loops
    // back.
    connect(printPowerSlider, &QSlider::valueChanged, this, &LowerOperatePanel::setPrintLaserSpin);
    connect(printPowerSlider, &QSlider::sliderReleased, this, &LowerOperatePanel::printLaserSliderRelease);

    // Zero speed would never move the head: the lowest speed is 1 mm/s.
    printSpeedSpin = makeSpin(ON::PrintSpeedSpin, 1, 1, 245, QStringLiteral("mm/s"), tr("调节打印速度"));
    printSpeedSpin->setMinimumSize(90, 30);
    printSpeedSlider = new QSlider(Qt::Horizontal, group);
    printSpeedSlider->setObjectName(QLatin1String(ON::PrintSpeedSlider));
    // The slider is speed ×100: 100 to 24500 matches the box's 1 to 245 mm/s, and a PanelMaxSpeedY
    // message widens both ranges together.
    printSpeedSlider->setRange(100, 24500);
    printSpeedSlider->setPageStep(1000);
    guardWheel(printSpeedSlider);
    connect(printSpeedSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::setPrintSpeed);
    connect(printSpeedSlider, &QSlider::valueChanged, this, &LowerOperatePanel::setPrintSpeedSpin);
    connect(printSpeedSlider, &QSlider::sliderReleased, this, &LowerOperatePanel::printSpeedSliderRelease);

    // Filled by PanelProgress messages, 0 to 100.
    transferProgress = new QProgressBar(group);
    transferProgress->setObjectName(QLatin1String(ON::TransferProgress));
    transferProgress->setRange(0, 100);
    transferProgress->setValue(0);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("打印功率:"), group), 0, 0);
    grid->addWidget(printPowerSpin, 0, 1);
    grid->addWidget(printPowerSlider, 0, 2);
    grid->addWidget(new QLabel(tr("打印速度:"), group), 1, 0);
    grid->addWidget(printSpeedSpin, 1, 1);
    grid->addWidget(printSpeedSlider, 1, 2);
    overrideLabel = new QLabel(group);
    overrideLabel->setObjectName(QLatin1String(ON::OverrideLabel));
    overrideLabel->setTextFormat(Qt::PlainText);
    conventionLabel = new QLabel(group);
    conventionLabel->setObjectName(QLatin1String(ON::FeedConventionLabel));
    conventionLabel->setTextFormat(Qt::PlainText);
    conventionLabel->setWordWrap(true);
    // The override line spans the spin and slider columns under the speed row.
    grid->addWidget(overrideLabel, 2, 1, 1, 2);
    grid->addWidget(new QLabel(tr("数据传输:"), group), 3, 0);
    grid->addWidget(transferProgress, 3, 1, 1, 2);
    grid->addWidget(conventionLabel, 4, 0, 1, 3);

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(row(group, {startButton, stopButton, pauseButton}));
    // The origin rows sit between the job buttons and the power and speed grid.
    layout->addWidget(buildOriginRows(group));
    layout->addWidget(new LineSeparator(group));
    layout->addLayout(grid);
    return group;
}

QGroupBox *LowerOperatePanel::buildMoveGroup()
{
    auto *group = new QGroupBox(tr("移动"), this);
    frameButton = makeButton(ON::FrameButton, tr("边框定位"), QStringLiteral(":/image/frame.png"),
                             tr("激光头沿设计的外框走一圈，检查加工位置"));
    homeButton = makeButton(ON::HomeButton, tr("复位"), QStringLiteral(":/image/home.png"), tr("激光头回到机器原点"));
    connect(frameButton, &QPushButton::clicked, this, &LowerOperatePanel::moveFrame);
    connect(homeButton, &QPushButton::clicked, this, &LowerOperatePanel::moveHome);

    laserButton = makeButton(ON::LaserButton, tr("打开激光"), QStringLiteral(":/image/laser_beam.png"),
                             tr("打开和关闭定位激光"), true);
    // The pointer laser button is checkable; openLaser puts it back when the machine is not idle.
    connect(laserButton, &QPushButton::clicked, this, &LowerOperatePanel::openLaser);
    pointerPowerSpin = makeSpin(ON::PointerPowerSpin, 2, 0, 20, QStringLiteral("%"), tr("调节和定位激光功率"));
    pointerPowerSpin->setMinimumSize(80, 30);
    connect(pointerPowerSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::setIdleLaser);

    locToolButton = makeButton(ON::LocToolButton, tr("定位工具"), QStringLiteral(":/image/loc_tool.png"),
                               tr("打开和关闭定位工具"), true);
    connect(locToolButton, &QPushButton::clicked, this, &LowerOperatePanel::openLocTool);
    // Checked sends the current index of rollerAxisList; see setRoller.
    rollerButton = makeButton(ON::RollerButton, tr("滚轴"), QStringLiteral(":/image/roller.png"), tr("使用滚轴"), true);
    connect(rollerButton, &QPushButton::clicked, this, &LowerOperatePanel::setRoller);
    rollerAxisList = new QComboBox(group);
    rollerAxisList->setObjectName(QLatin1String(ON::RollerAxisList));
    rollerAxisList->addItems({tr("使用滚轴替代X轴"), tr("使用滚轴替代Y轴")});
    rollerAxisList->setMinimumHeight(30);
    guardWheel(rollerAxisList);

    // Jogging at zero speed would hang the controller's motion: at least 1 mm/s.
    jogSpeedSpin = makeSpin(ON::JogSpeedSpin, 2, 1, 350, QStringLiteral("mm/s"), tr("调节定位和移动速度"));
    jogSpeedSpin->setMinimumSize(80, 30);
    // A step of 0 is allowed here, unlike the jog speed.
    jogStepSpin = makeSpin(ON::JogStepSpin, 2, 0, 1000, QStringLiteral("mm"), tr("移动距离"));
    jogStepSpin->setMinimumSize(80, 30);
    connect(jogSpeedSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::setMoveSpeed);
    connect(jogStepSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::setMoveDistance);

    upButton = makeButton(ON::MoveUpButton, QString(), QStringLiteral(":/image/move_up.png"), tr("向上移动"));
    downButton = makeButton(ON::MoveDownButton, QString(), QStringLiteral(":/image/move_down.png"), tr("向下移动"));
    leftButton = makeButton(ON::MoveLeftButton, QString(), QStringLiteral(":/image/move_left.png"), tr("向左移动"));
    rightButton = makeButton(ON::MoveRightButton, QString(), QStringLiteral(":/image/move_right.png"), tr("向右移动"));
    // Icon-only arrows get a fixed 36 px width.
    for (QPushButton *arrow : {upButton, downButton, leftButton, rightButton})
        arrow->setFixedWidth(36);
    connect(upButton, &QPushButton::clicked, this, &LowerOperatePanel::moveUp);
    connect(downButton, &QPushButton::clicked, this, &LowerOperatePanel::moveDown);
    connect(leftButton, &QPushButton::clicked, this, &LowerOperatePanel::moveLeft);
    connect(rightButton, &QPushButton::clicked, this, &LowerOperatePanel::moveRight);

    readPositionButton = makeButton(ON::ReadPositionButton, tr("获取位置"), QString(), tr("获取设备位置"));
    setPositionButton = makeButton(ON::SetPositionButton, tr("设定位置"), QString(), tr("设定设备位置"));
    connect(readPositionButton, &QPushButton::clicked, this, &LowerOperatePanel::getLowerCoord);
    connect(setPositionButton, &QPushButton::clicked, this, &LowerOperatePanel::setLowerCoord);
    // The position boxes are written by PanelPosition messages and read by setLowerCoord.
    positionXSpin = makeSpin(ON::PositionXSpin, 2, -10000, 10000, QStringLiteral("mm"), tr("设备的X轴坐标"));
    positionYSpin = makeSpin(ON::PositionYSpin, 2, -10000, 10000, QStringLiteral("mm"), tr("设备的Y轴坐标"));
    positionXSpin->setMinimumSize(80, 30);
    positionYSpin->setMinimumSize(80, 30);

    auto *arrows = new QGridLayout;
    arrows->addWidget(upButton, 1, 2);
    arrows->addWidget(leftButton, 2, 1);
    arrows->addWidget(rightButton, 2, 3);
    arrows->addWidget(downButton, 3, 2);
    auto *jogValues = new QGridLayout;
    jogValues->addWidget(new QLabel(tr("移动速度:"), group), 0, 0);
    jogValues->addWidget(jogSpeedSpin, 0, 1);
    jogValues->addWidget(new QLabel(tr("移动距离:"), group), 1, 0);
    jogValues->addWidget(jogStepSpin, 1, 1);
    auto *jogRow = new QHBoxLayout;
    jogRow->addLayout(arrows);
    jogRow->addStretch(1);
    jogRow->addLayout(jogValues);

    auto *positions = new QHBoxLayout;
    positions->addWidget(new QLabel(tr("设备位置X:"), group));
    positions->addWidget(positionXSpin);
    positions->addWidget(new QLabel(tr("设备位置Y:"), group));
    positions->addWidget(positionYSpin);

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(row(group, {frameButton, homeButton}));
    layout->addWidget(new LineSeparator(group));
    auto *pointerLabel = new QLabel(tr("定位功率:"), group);
    layout->addWidget(row(group, {laserButton, pointerLabel, pointerPowerSpin}));
    layout->addWidget(new LineSeparator(group));
    layout->addWidget(locToolButton);
    layout->addWidget(new LineSeparator(group));
    layout->addWidget(row(group, {rollerButton, rollerAxisList}));
    layout->addWidget(new LineSeparator(group));
    layout->addLayout(jogRow);
    layout->addWidget(new LineSeparator(group));
    layout->addLayout(positions);
    layout->addWidget(row(group, {readPositionButton, setPositionButton}));
    return group;
}

QGroupBox *LowerOperatePanel::buildSettingsGroup()
{
    auto *group = new QGroupBox(tr("设置"), this);
    // Work area of 10 to 10000 mm; a change is sent to the controller and becomes the scene's
    // bound.
    workWidthSpin = makeSpin(ON::WorkWidthSpin, 2, 10, 10000, QStringLiteral("mm"), tr("工作宽度"));
    workHeightSpin = makeSpin(ON::WorkHeightSpin, 2, 10, 10000, QStringLiteral("mm"), tr("工作高度"));
    connect(workWidthSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::workWidthSpinChanged);
    connect(workHeightSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::workHeightSpinChanged);
    advancedButton = makeButton(ON::MachineAdvancedButton, tr("高级设置"), QString(), tr("高级设置"), true);
    connect(advancedButton, &QPushButton::clicked, this, &LowerOperatePanel::advancedSettings);

    // Axis limits from 100 to 10000; machine values are shown with signals blocked, so only the
    // user's edits are sent.
    maxSpeedXSpin = makeSpin(ON::MaxSpeedXSpin, 2, 100, 10000, QStringLiteral("mm/s"), QString());
    maxSpeedYSpin = makeSpin(ON::MaxSpeedYSpin, 2, 100, 10000, QStringLiteral("mm/s"), tr("最大y轴运行速度"));
    accXSpin = makeSpin(ON::AccXSpin, 2, 100, 10000, QStringLiteral("mm/s^2"), tr("最大x轴加速度"));
    accYSpin = makeSpin(ON::AccYSpin, 2, 100, 10000, QStringLiteral("mm/s^2"), tr("最大y轴加速度"));
    connect(maxSpeedXSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::maxSpeedXSpinChanged);
    connect(maxSpeedYSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::maxSpeedYSpinChanged);
    connect(accXSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::maxAccXSpinChanged);
    connect(accYSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LowerOperatePanel::maxAccYSpinChanged);
    directionXList = new QComboBox(group);
    directionYList = new QComboBox(group);
    directionXList->setObjectName(QLatin1String(ON::DirectionXList));
    directionYList->setObjectName(QLatin1String(ON::DirectionYList));
    // Both lists share one item order: each index, 0 or 1, becomes one bit of the direction mask.
    for (QComboBox *list : {directionXList, directionYList}) {
        list->addItems({tr("正向旋转"), tr("反向旋转")});
        list->setMinimumHeight(30);
        guardWheel(list);
    }
    connect(directionXList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LowerOperatePanel::directionXChanged);
    connect(directionYList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LowerOperatePanel::directionYChanged);
    standardGrblBox = new QCheckBox(tr("标准GRBL控制板"), group);
    standardGrblBox->setObjectName(QLatin1String(ON::StandardGrblCheck));
    standardGrblBox->setToolTip(tr("普通GRBL 1.1控制板：不发送厂家扩展命令，下次连接时生效"));
    standardGrblBox->setChecked(standardGrbl);
    // Refused while printing, like the other board options; otherwise stored and sent so the link
    // applies it.
    connect(standardGrblBox, &QCheckBox::toggled, this, [this](bool on) {
        if (printing)
            return;
        standardGrbl = on;
        sendLowerNum(LowerStandardGrbl, on ? 1 : 0);
        // Jobs made from now on take this board's feed convention.
        sendSvgPaintValue(QStringLiteral("paintSpeed"), printSpeedValue * jobFeedFactor());
        updateConventionText();
    });
    homeOnConnectBox = new QCheckBox(tr("连接后复位"), group);
    homeOnConnectBox->setObjectName(QLatin1String(ON::HomeOnConnectCheck));
    homeOnConnectBox->setToolTip(tr("连接设备后先执行复位（$H）；没有限位开关的控制板请关闭"));
    // Every user toggle stores an explicit 0 or 1, replacing the -1 "never chosen" state for good,
    // and sends it to the link.
    connect(homeOnConnectBox, &QCheckBox::toggled, this, [this](bool on) {
        homeOnConnect = on ? 1 : 0;
        sendLowerNum(LowerHomeOnConnect, homeOnConnect);
    });
    airAssistBox = new QCheckBox(tr("有空气辅助（M8/M9）"), group);
    airAssistBox->setObjectName(QLatin1String(ON::AirAssistFittedCheck));
    airAssistBox->setToolTip(tr("控制板的冷却输出接有气泵：任务保留M8/M9；不勾选时不发送这些行"));
    airAssistBox->setChecked(airAssistFitted);
    connect(airAssistBox, &QCheckBox::toggled, this, [this](bool on) {
        if (printing)
            return;
        airAssistFitted = on;
        sendLowerNum(LowerAirAssist, on ? 1 : 0);
    });
    continueOnErrorBox = new QCheckBox(tr("控制器拒绝某行时继续任务"), group);
    continueOnErrorBox->setObjectName(QLatin1String(ON::ContinueOnLineErrorCheck));
    continueOnErrorBox->setToolTip(tr("不勾选时，控制器拒绝任务中的一行会停止任务"));
    continueOnErrorBox->setChecked(continueOnLineError);
    connect(continueOnErrorBox, &QCheckBox::toggled, this, [this](bool on) {
        if (printing)
            return;
        continueOnLineError = on;
        sendLowerNum(LowerContinueOnLineError, on ? 1 : 0);
    });
    // Restore and firmware both go through askThenRun, which asks before anything is sent.
    restoreButton = makeButton(ON::RestoreButton, tr("默认设置"), QString(), tr("恢复默认设置"));
    firmwareButton = makeButton(ON::FirmwareButton, tr("固件升级"), QString(), tr("升级设备固件"));
    connect(restoreButton, &QPushButton::clicked, this, &LowerOperatePanel::restoreDefaultPara);
    connect(firmwareButton, &QPushButton::clicked, this, &LowerOperatePanel::otaButtonClicked);
    firmwareProgress = new QProgressBar(group);
    firmwareProgress->setObjectName(QLatin1String(ON::FirmwareProgress));
    firmwareProgress->setRange(0, 100);
    firmwareProgress->setValue(0);

    // The advanced part starts hidden; advancedSettings shows it when the checkable button is on.
    advancedPart = new QWidget(group);
    auto *advanced = new QVBoxLayout(advancedPart);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->addWidget(row(advancedPart, {new QLabel(tr("最大速度X:"), advancedPart), maxSpeedXSpin,
                                           new QLabel(QStringLiteral("Y:"), advancedPart), maxSpeedYSpin}));
    advanced->addWidget(new LineSeparator(advancedPart));
    advanced->addWidget(row(advancedPart, {new QLabel(tr("加速度X:"), advancedPart), accXSpin,
                                           new QLabel(QStringLiteral("Y:"), advancedPart), accYSpin}));
    advanced->addWidget(new LineSeparator(advancedPart));
    advanced->addWidget(row(advancedPart, {new QLabel(tr("X电机:"), advancedPart), directionXList,
                                           new QLabel(QStringLiteral("Y:"), advancedPart), directionYList}));
    advanced->addWidget(new LineSeparator(advancedPart));
    advanced->addWidget(standardGrblBox);
    advanced->addWidget(airAssistBox);
    advanced->addWidget(continueOnErrorBox);
    advanced->addWidget(new LineSeparator(advancedPart));
    advanced->addWidget(restoreButton);
    advanced->addWidget(new LineSeparator(advancedPart));
    advanced->addWidget(row(advancedPart, {firmwareButton, firmwareProgress}));
    advancedPart->hide();

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(row(group, {new QLabel(tr("宽度:"), group), workWidthSpin,
                                  new QLabel(tr("高度:"), group), workHeightSpin}));
    layout->addWidget(homeOnConnectBox);
    layout->addWidget(new LineSeparator(group));
    layout->addWidget(advancedButton);
    layout->addWidget(advancedPart);
    // Fills the convention label and the home-on-connect box, which need standardGrbl and
    // homeOnConnect from readSettings and the box just built.
    updateConventionText();
    return group;
}

// Must run after construction, as it uses every box built there. Each stored value is shown with
// signals blocked and then applied through its handler, which sends it on; the box's value is
// used, so a stored value outside a box's range is applied clamped.
void LowerOperatePanel::widgetParaConfig()
{
    // Every stored value is applied once, also when it equals the box's value
    // already (a box reports only changes, so a stored minimum would be lost).
    setBlocked(printPowerSpin, printPowerValue);
    setPrintLaser(printPowerSpin->value());
    setBlocked(printSpeedSpin, printSpeedValue);
    setPrintSpeed(printSpeedSpin->value());
    setBlocked(pointerPowerSpin, idlePowerValue);
    setIdleLaser(pointerPowerSpin->value());
    // The pointer laser is never switched on by itself: a stored "on" is not
    // restored; the user switches it on when the machine is in front of them.
    laserChecked = false;
    // Blocked, so openLaser does not run.
    setCheckedBlocked(laserButton, false);
    setBlocked(jogSpeedSpin, moveSpeedValue);
    setMoveSpeed(jogSpeedSpin->value());
    setBlocked(jogStepSpin, moveRangeValue);
    setMoveDistance(jogStepSpin->value());
    setBlocked(workWidthSpin, workWidthValue);
    workWidthSpinChanged(workWidthSpin->value());
    setBlocked(workHeightSpin, workHeightValue);
    workHeightSpinChanged(workHeightSpin->value());
    // homeOnConnect goes out as it is, -1 included, so the link receives either the user's choice
    // or that none was made.
    sendLowerNum(LowerHomeOnConnect, homeOnConnect);
}

// Printing takes precedence over connected: a job still marked as printing reports Printing
// whatever the connected flag says.
LowerOperatePanel::LinkState LowerOperatePanel::linkState() const
{
    if (printing)
        return LinkState::Printing;
    return connected ? LinkState::Idle : LinkState::NotConnected;
}

// ---- sending ----

void LowerOperatePanel::sendLower(SetLower code, const QString &text)
{
    // Without a host nothing is sent and no error is raised; every send helper below ends here or
    // checks host itself.
    if (host)
        host->sendLowerMessage(QStringList{panelMessageText(code, text)});
}

void LowerOperatePanel::sendLowerNum(SetLower code, double value)
{
    sendLower(code, panelNumberText(value));
}

void LowerOperatePanel::sendLowerString(SetLower code, const QString &text)
{
    sendLower(code, text);
}

void LowerOperatePanel::sendItemPropertyWidgetValue(SetItemProperty code, double value)
{
    if (host)
        host->setItemPropertyWidgetValue(QStringList{panelMessageNumber(code, value)});
}

void LowerOperatePanel::sendItemPropertyWidgetStr(SetItemProperty code, const QString &text)
{
    if (host)
        host->setItemPropertyWidgetValue(QStringList{panelMessageText(code, text)});
}

void LowerOperatePanel::sendSvgPaintValue(const QString &name, double value)
{
    // One property name with one value; the host applies it to the scene's paint settings.
    if (host)
        host->setSvgPaintProperty(QList<QString>{name}, QList<double>{value});
}

void LowerOperatePanel::sendRunPara(const QString &pattern, double value)
{
    // pattern carries %1 for the number: value:workWidth%1 with 300 becomes value:workWidth
    // followed by the formatted 300.
    sendLower(LowerRunPara, pattern.arg(panelNumberText(value)));
}

// ---- controls ----

void LowerOperatePanel::setAutoConnect(bool checked)
{
    // No new connection is started while a job runs.
    if (printing)
        return;
    sendLowerNum(LowerAutoConnect, checked ? 1 : 0);
    setStatus(tr("正在查找设备..."));
}

void LowerOperatePanel::setConnectPort(const QString &port)
{
    if (printing)
        return;
    sendLowerString(LowerConnectPort, port);
}

void LowerOperatePanel::startPrint(bool)
{
    // Only from Idle. The power and speed at start become the bases for overrides, so a later
    // change is sent as a percentage of these.
    if (linkState() != LinkState::Idle)
        return;
    printing = true;
    jobPowerBase = printPowerValue;
    jobSpeedBase = printSpeedValue;
    // Until the link says the overrides can reach this job, the controls wait.
    overridesAvailable = false;
    overrideLabel->clear();
    transferProgress->setValue(0);
    setCheckedBlocked(pauseButton, false);
    pauseButton->setText(tr("暂停"));
    updateControls();
    // printing is read again after the call, so a job that was already ended while the call ran is
    // neither reported as sent nor reset twice.
    const bool sent = host && host->sendLowerGcode();
    if (!sent && printing) {
        // Nothing went to the machine (empty design, generation refused or
        // cancelled): the host told the user why; Start is available again.
        printing = false;
        setStatus(tr("没有发送任务"));
        updateControls();
    } else if (sent && printing) {
        setStatus(tr("正在打印..."));
    }
}

void LowerOperatePanel::stopPrint(bool checked)
{
    // Stop works while connected, or while a job is marked running even without a link; for that
    // reason PanelDisconnected calls it before linkLostCleanup.
    if (linkState() == LinkState::NotConnected && !printing)
        return;
    sendLowerNum(LowerStopPrint, checked ? 1 : 0);
    if (printing) {
        printing = false;
        setStatus(tr("已停止"));
    }
    // Pause is reset so the next job starts unpaused.
    if (pauseButton->isChecked())
        setCheckedBlocked(pauseButton, false);
    pauseButton->setText(tr("暂停"));
    updateControls();
}

void LowerOperatePanel::pausePrint(bool checked)
{
    // Outside a job the pause button is forced back off and nothing is sent.
    if (!printing) {
        setCheckedBlocked(pauseButton, false);
        pauseButton->setText(tr("暂停"));
        return;
    }
    pauseButton->setText(checked ? tr("继续") : tr("暂停"));
    sendLowerNum(LowerPausePrint, checked ? 1 : 0);
}

double LowerOperatePanel::jobFeedFactor() const
{
    // Factor from MachineConvention for the board kind; it scales the scene's paint speed.
    return MachineConvention::of(standardGrbl).jobFeedFactor();
}

// A change of power or speed during a job reaches the controller as an
// override of the job's own value; the new value is also the next job's.
void LowerOperatePanel::sendOverride(SetLower code, double value, double base)
{
    // Nothing is sent outside a job, before the link reports that overrides are available, or when
    // the job's base is 0 (power 0 at start), which would divide by zero.
    if (!printing || !overridesAvailable || base <= 0)
        return;
    // Percentage of the job's start value, held to 10..200: with a base of 150 mm/s, a new 225
    // gives 150; 400 gives 266.7, sent as 200; 10 gives 6.7, sent as 10.
    sendLowerNum(code, qBound(10.0, value / base * 100.0, 200.0));
}

// Stores the power and sends it as the next job's power, as an override for a running job, and to
// the item panel and scene; the slider is set blocked so it does not call back.
void LowerOperatePanel::applyPrintPower(double value)
{
    qDebug() << "print laser" << printPowerValue << value;
    printPowerValue = value;
    sendLowerNum(LowerPrintPower, value);
    sendOverride(LowerPowerOverride, value, jobPowerBase);
    // Hundredths, truncated: 37.5 becomes 3750.
    setBlocked(printPowerSlider, static_cast<int>(value * 100));
    sendItemPropertyWidgetValue(ItemPrintPower, value);
    // The scene's paint power is the percentage ×10: 37.5 % becomes 375.
    sendSvgPaintValue(QStringLiteral("paintPower"), value * 10);
}

void LowerOperatePanel::applyPrintSpeed(double value)
{
    printSpeedValue = value;
    sendLowerNum(LowerPrintSpeed, value);
    sendOverride(LowerFeedOverride, value, jobSpeedBase);
    setBlocked(printSpeedSlider, static_cast<int>(value * 100));
    sendItemPropertyWidgetValue(ItemPrintSpeed, value);
    // The scene speed is scaled by the board kind's factor, which is why toggling standard GRBL
    // resends it.
    sendSvgPaintValue(QStringLiteral("paintSpeed"), value * jobFeedFactor());
}

void LowerOperatePanel::setPrintLaser(double value)
{
    applyPrintPower(value);
}

void LowerOperatePanel::setPrintLaserSpin(int value)
{
    // The slider's hundredths become the box value, rounded to the box's one decimal: 3756 shows
    // 37.6.
    setBlocked(printPowerSpin, value / 100.0);
    // A drag is applied once, on release; keys, page steps, the wheel and a
    // click on the groove move the slider without a release and apply at once.
    if (!printPowerSlider->isSliderDown())
        applyPrintPower(printPowerSpin->value());
}

void LowerOperatePanel::printLaserSliderRelease()
{
    // End of a drag: the released position is applied once, so the machine does not get every
    // value passed on the way.
    setBlocked(printPowerSpin, printPowerSlider->value() / 100.0);
    applyPrintPower(printPowerSpin->value());
}

void LowerOperatePanel::setPrintSpeed(double value)
{
    applyPrintSpeed(value);
}

void LowerOperatePanel::setPrintSpeedSpin(int value)
{
    setBlocked(printSpeedSpin, value / 100.0);
    if (!printSpeedSlider->isSliderDown())
        applyPrintSpeed(printSpeedSpin->value());
}

void LowerOperatePanel::printSpeedSliderRelease()
{
    setBlocked(printSpeedSpin, printSpeedSlider->value() / 100.0);
    applyPrintSpeed(printSpeedSpin->value());
}

void LowerOperatePanel::moveHome(bool checked)
{
    if (linkState() != LinkState::Idle)
        return;
    // The alarm notice sends LowerHome with 1; this button sends its checked state.
    sendLowerNum(LowerHome, checked ? 1 : 0);
}

void LowerOperatePanel::openLaser(bool checked)
{
    // When not idle the button returns to the last state that was sent, laserChecked.
    if (linkState() != LinkState::Idle) {
        setCheckedBlocked(laserButton, laserChecked);
        return;
    }
    laserChecked = checked;
    sendLowerNum(LowerLaserOpen, checked ? 1 : 0);
}

void LowerOperatePanel::setIdleLaser(double value)
{
    // During a job the box goes back to the stored value and nothing is sent.
    if (printing) {
        setBlocked(pointerPowerSpin, idlePowerValue);
        return;
    }
    idlePowerValue = value;
    sendLowerNum(LowerIdlePower, value);
}

void LowerOperatePanel::openLocTool(bool checked)
{
    if (linkState() != LinkState::Idle) {
        // Not idle: the click is undone by setting the opposite of the new state.
        setCheckedBlocked(locToolButton, !checked);
        return;
    }
    sendLowerNum(LowerLocTool, checked ? 1 : 0);
}

void LowerOperatePanel::setRoller(bool checked)
{
    if (linkState() != LinkState::Idle) {
        setCheckedBlocked(rollerButton, !checked);
        return;
    }
    // On sends the axis index, 0 or 1, from rollerAxisList; off sends 10.
    sendLowerNum(LowerRoller, checked ? rollerAxisList->currentIndex() : 10);
}

void LowerOperatePanel::moveFrame(bool)
{
    // Framing is left to the host; without one, or when not idle, nothing happens.
    if (linkState() != LinkState::Idle || !host)
        return;
    host->sendLowerFrame();
}

void LowerOperatePanel::jog(int direction, bool tenfold)
{
    if (linkState() != LinkState::Idle)
        return;
    // Shift multiplies the step by ten for this one move: with a 5 mm step the distance 50 is
    // sent, then the move, then 5 again so the next move is normal; the three messages must go in
    // this order.
    if (tenfold)
        sendLowerNum(LowerMoveDistance, moveRangeValue * 10);
    sendLowerNum(LowerMove, direction);
    if (tenfold)
        sendLowerNum(LowerMoveDistance, moveRangeValue);
}

void LowerOperatePanel::moveUp(bool)
{
    jog(MoveUp, false);
}

void LowerOperatePanel::moveDown(bool)
{
    jog(MoveDown, false);
}

void LowerOperatePanel::moveLeft(bool)
{
    jog(MoveLeft, false);
}

void LowerOperatePanel::moveRight(bool)
{
    jog(MoveRight, false);
}

void LowerOperatePanel::setMoveSpeed(double value)
{
    // During a job the box goes back to the stored speed and nothing is sent.
    if (printing) {
        setBlocked(jogSpeedSpin, moveSpeedValue);
        return;
    }
    moveSpeedValue = value;
    sendLowerNum(LowerMoveSpeed, value);
}

void LowerOperatePanel::setMoveDistance(double value)
{
    if (printing) {
        setBlocked(jogStepSpin, moveRangeValue);
        return;
    }
    moveRangeValue = value;
    sendLowerNum(LowerMoveDistance, value);
}

void LowerOperatePanel::getLowerCoord(bool checked)
{
    if (linkState() != LinkState::Idle)
        return;
    sendLowerNum(LowerGetCoord, checked ? 1 : 0);
}

void LowerOperatePanel::setLowerCoord(bool)
{
    if (linkState() != LinkState::Idle)
        return;
    // Both coordinates go in one message, x first, then y, each in the panel's number format.
    sendLower(LowerSetCoord, QStringLiteral("value:x%1,y%2")
                                 .arg(panelNumberText(positionXSpin->value()),
                                      panelNumberText(positionYSpin->value())));
}

void LowerOperatePanel::workWidthSpinChanged(double value)
{
    // Refused during a job by restoring the box; otherwise stored, sent to the controller and
    // passed with the current height to the host as the scene's bound.
    if (printing) {
        setBlocked(workWidthSpin, workWidthValue);
        return;
    }
    workWidthValue = value;
    sendRunPara(QStringLiteral("value:workWidth%1"), value);
    if (host)
        host->setSceneBound(workWidthSpin->value(), workHeightSpin->value());
}

void LowerOperatePanel::workHeightSpinChanged(double value)
{
    if (printing) {
        setBlocked(workHeightSpin, workHeightValue);
        return;
    }
    workHeightValue = value;
    sendRunPara(QStringLiteral("value:workHeight%1"), value);
    if (host)
        host->setSceneBound(workWidthSpin->value(), workHeightSpin->value());
}

void LowerOperatePanel::maxSpeedXSpinChanged(double value)
{
    // These four limits are sent only when idle; outside Idle their boxes are disabled by
    // updateControls.
    if (linkState() == LinkState::Idle)
        sendRunPara(QStringLiteral("value:speedX%1"), value);
}

void LowerOperatePanel::maxSpeedYSpinChanged(double value)
{
    if (linkState() == LinkState::Idle)
        sendRunPara(QStringLiteral("value:speedY%1"), value);
}

void LowerOperatePanel::maxAccXSpinChanged(double value)
{
    if (linkState() == LinkState::Idle)
        sendRunPara(QStringLiteral("value:accX%1"), value);
}

void LowerOperatePanel::maxAccYSpinChanged(double value)
{
    if (linkState() == LinkState::Idle)
        sendRunPara(QStringLiteral("value:accY%1"), value);
}

void LowerOperatePanel::directionXChanged(int)
{
    if (linkState() != LinkState::Idle)
        return;
    // Bit 0 is X and bit 1 is Y: X at index 1 with Y at index 0 gives 1, both at 1 give 3. Either
    // list's change sends the whole mask.
    const int mask = directionXList->currentIndex() + 2 * directionYList->currentIndex();
    sendLower(LowerRunPara, QStringLiteral("value:direction%1").arg(mask));
}

void LowerOperatePanel::directionYChanged(int index)
{
    directionXChanged(index);
}

// Asks in one reusable non-modal box and sends code with 0 on Yes; nothing happens unless idle.
void LowerOperatePanel::askThenRun(const QString &question, SetLower code)
{
    if (linkState() != LinkState::Idle)
        return;
    if (!confirmation) {
        confirmation = new QMessageBox(QMessageBox::Question, QString(), QString(),
                                       QMessageBox::Yes | QMessageBox::No, this);
        confirmation->setObjectName(QStringLiteral("confirmationBox"));
        confirmation->setWindowModality(Qt::NonModal);
        confirmation->setTextFormat(Qt::PlainText);
        confirmation->setDefaultButton(QMessageBox::No);
    }
    // Drops the previous question's answer handler, so only the latest question's code can ever be
    // sent.
    confirmation->disconnect(this);
    confirmation->setWindowTitle(tr("确认"));
    confirmation->setText(question);
    connect(confirmation, &QMessageBox::finished, this, [this, code](int result) {
        // The answer counts only if the machine is still connected and idle.
        if (result == QMessageBox::Yes && linkState() == LinkState::Idle)
            sendLowerNum(code, 0);
    });
    // show rather than exec: the panel stays usable, and updateControls rejects the box when the
    // link leaves Idle.
    confirmation->show();
    confirmation->raise();
}

void LowerOperatePanel::restoreDefaultPara(bool)
{
    askThenRun(tr("恢复默认设置将清除控制器中保存的全部设置。是否继续？"), LowerRestoreDefault);
}

void LowerOperatePanel::otaButtonClicked(bool)
{
    // No question is asked without a firmware image for the connected hardware.
    if (!firmwareAvailable())
        return;
    askThenRun(tr("升级固件期间请勿断开设备。是否开始升级？"), LowerOtaUpgrade);
}

void LowerOperatePanel::advancedSettings(bool checked)
{
    advancedButton->setText(checked ? tr("隐藏设置") : tr("高级设置"));
    advancedPart->setVisible(checked);
}

// ---- receiving ----

void LowerOperatePanel::putSetMessage(const QStringList &message)
{
    // Each text is handled on its own, in order; one list may mix codes.
    for (const QString &text : message)
        messageAnalysis(text);
}

void LowerOperatePanel::messageAnalysis(const QString &text)
{
    // The first number field is the code and the second the value for numeric messages; valueText
    // is the message's text part, used by the text messages.
    const QStringList fields = getNumbersFromStr(text);
    const int code = messageCode(fields);
    const QString valueText = panelMessageValueText(text);
    double value = 0;
    const bool hasValue = fieldValue(fields, 1, &value);
    // Notices and the version need a second field, whatever it reads as.
    const bool twoFields = fields.size() >= 2;

    switch (code) {
    case PanelPortList: {
        {
            const QSignalBlocker blocker(portList);
            portList->clear();
        }
        statusLine->clearString();
        // The link sends none when no port exists; otherwise names are separated by spaces, and
        // empty pieces are skipped.
        if (valueText.trimmed() == QLatin1String("none")) {
            setStatus(tr("未找到串口"));
        } else {
            const QSignalBlocker blocker(portList);
            for (const QString &name : valueText.split(QLatin1Char(' '), QString::SkipEmptyParts))
                portList->addItem(name);
        }
        break;
    }
    case PanelConnected:
        // Only this message sets connected; updateControls then enables the machine controls.
        connected = true;
        setStatus(tr("已连接到%1").arg(valueText));
        console->appendLine(tr("已连接到%1").arg(valueText));
        updateControls();
        break;
    case PanelDisconnected:
        setStatus(tr("已断开链接：%1").arg(valueText));
        console->appendLine(tr("已断开链接：%1").arg(valueText));
        // stopPrint must run before linkLostCleanup: it returns at once when neither connected nor
        // printing, which is the state after the cleanup.
        stopPrint(false);
        linkLostCleanup();
        break;
    case PanelProgress:
        if (hasValue)
            transferProgress->setValue(static_cast<int>(qBound(0.0, value, 100.0)));
        break;
    case PanelWorkWidth:
        // Zero or negative widths are ignored. The stored width is the box's value after clamping
        // to 10..10000, so 20000 is kept as 10000; nothing is sent back, as the value came from
        // the controller.
        if (hasValue && value > 0) {
            setBlocked(workWidthSpin, value);
            workWidthValue = workWidthSpin->value();
        }
        break;
    case PanelWorkHeight:
        if (hasValue && value > 0) {
            setBlocked(workHeightSpin, value);
            workHeightValue = workHeightSpin->value();
        }
        // The scene bound is refreshed on the height message even when its value is refused, using
        // both boxes; a width message alone does not refresh it.
        if (host)
            host->setSceneBound(workWidthSpin->value(), workHeightSpin->value());
        break;
    case PanelMaxSpeedX:
        // The X limit sets maxPrintSpeed, capped at the box maximum; the print speed range itself
        // is rebuilt only when the Y limit arrives.
        if (hasValue && value >= 1) {
            setBlocked(maxSpeedXSpin, value);
            maxPrintSpeed = qMin(value, maxSpeedXSpin->maximum());
        }
        break;
    case PanelMaxSpeedY:
        if (hasValue && value >= 1) {
            setBlocked(maxSpeedYSpin, value);
            // The larger of the two limits is the top print speed: X 5000 and Y 3000 give 5000, so
            // the box becomes 1..5000 and the slider 100..500000.
            maxPrintSpeed = qMax(maxPrintSpeed, qMin(value, maxSpeedYSpin->maximum()));
            const double before = printSpeedSpin->value();
            {
                // Both widgets are blocked while ranges change, since narrowing a range can clamp
                // the value and emit; the slider is then set from the box.
                const QSignalBlocker spinBlocker(printSpeedSpin);
                const QSignalBlocker sliderBlocker(printSpeedSlider);
                printSpeedSpin->setRange(1, maxPrintSpeed);
                printSpeedSlider->setRange(100, static_cast<int>(maxPrintSpeed * 100));
                printSpeedSlider->setValue(static_cast<int>(printSpeedSpin->value() * 100));
            }
            // A speed clamped by the new range is the speed now in use.
            if (printSpeedSpin->value() != before)
                applyPrintSpeed(printSpeedSpin->value());
        }
        break;
    case PanelAccX:
        if (hasValue)
            setBlocked(accXSpin, value);
        break;
    case PanelAccY:
        if (hasValue)
            setBlocked(accYSpin, value);
        break;
    case PanelDirection:
        // The upper bound keeps the cast to int within range.
        if (hasValue && value >= 0 && value <= 1e9) {
            const int mask = static_cast<int>(value);
            // Bit 0 selects the X list's index and bit 1 the Y list's: mask 2 gives X 0 and Y 1;
            // higher bits are ignored.
            setBlocked(directionXList, mask & 1);
            setBlocked(directionYList, (mask >> 1) & 1);
        }
        break;
    case PanelPrintDone:
        // The status says done only if a job was running; finishJob runs either way.
        if (printing)
            setStatus(tr("打印完成"));
        finishJob();
        break;
    case PanelPosition: {
        double x = 0;
        double y = 0;
        // Both coordinates must be readable; one bad field leaves both boxes unchanged.
        if (hasValue && fieldValue(fields, 2, &y)) {
            x = value;
            setBlocked(positionXSpin, x);
            setBlocked(positionYSpin, y);
        }
        break;
    }
    case PanelOtaProgress:
        if (hasValue)
            firmwareProgress->setValue(static_cast<int>(qBound(0.0, value * 100, 100.0)));
        break;
    case PanelOtaUpToDate:
        // The upgrade notices need a second field, but its value is not read.
        if (twoFields)
            showNotice(tr("已是最新版本，无需升级"));
        break;
    case PanelOtaError:
        if (twoFields)
            showNotice(tr("未知硬件，无法升级"));
        break;
    case PanelOtaStarted:
        if (twoFields)
            showNotice(tr("正在升级，请等待..."));
        break;
    case PanelOtaDone:
        if (twoFields)
            showNotice(tr("已完成升级，请重新连接"));
        break;
    case PanelOtaAvailable:
        // Without an image for this machine there is nothing to upgrade with.
        if (twoFields && firmwareAvailable())
            showNotice(tr("发现新固件，请点击固件升级按钮手动升级固件"));
        break;
    case PanelHardwareVersion:
        if (twoFields) {
            // Stored trimmed; firmwareAvailable parses it as a version to find the hardware line,
            // and the item panel receives it too.
            hardwareVersion = valueText.trimmed();
            updateFirmwareButton();
            sendItemPropertyWidgetStr(ItemHardwareVersion, hardwareVersion);
        }
        break;
    case PanelLinkError:
        handleLinkError(valueText);
        break;
    case PanelConsoleLine:
        console->appendLine(valueText);
        break;
    case PanelMachineState:
        console->setMachineState(valueText.trimmed());
        break;
    case PanelAlarm:
        console->setAlarm(valueText.trimmed());
        setStatus(tr("报警：%1").arg(valueText.trimmed()));
        // Opens or refreshes the alarm box; PanelAlarmCleared hides it.
        showAlarmNotice(valueText.trimmed());
        break;
    case PanelAlarmCleared:
        console->setAlarm(QString());
        if (alarmNotice)
            alarmNotice->hide();
        setStatus(tr("已解除报警"));
        break;
    case PanelHoming:
        if (hasValue)
            setStatus(value != 0 ? tr("正在复位…") : tr("复位完成"));
        break;
    case PanelOverridesAvailable:
        // Anything but a readable non-zero second field means unavailable; updateControls then
        // disables power and speed for the running job.
        overridesAvailable = hasValue && value != 0;
        updateControls();
        break;
    case PanelOverride: {
        // Expects three comma-separated parts; the first is shown as speed and the third as power,
        // the middle one is not shown.
        const QStringList parts = valueText.trimmed().split(QLatin1Char(','));
        if (parts.size() == 3)
            overrideLabel->setText(tr("实时调整：速度 %1%，功率 %2%").arg(parts.at(0), parts.at(2)));
        break;
    }
    case PanelHeadPosition: {
        const QStringList parts = valueText.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const double x = parts.value(0).toDouble(&okX);
        const double y = parts.value(1).toDouble(&okY);
        // Exactly two finite numbers are needed; otherwise the user origin stays as it was.
        if (parts.size() == 2 && okX && okY && std::isfinite(x) && std::isfinite(y)) {
            // Stored at once, so the next job placed at the user origin starts there.
            jobOrigin.userOrigin = QPointF(x, y);
            storeJobOrigin();
            updateOriginControls();
            setStatus(tr("用户原点已设为 X %1 Y %2 mm").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
        }
        break;
    }
    case PanelLivePosition: {
        const QStringList parts = valueText.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const double x = parts.value(0).toDouble(&okX);
        const double y = parts.value(1).toDouble(&okY);
        // Same check as for the head position, but only the console shows this one.
        if (parts.size() == 2 && okX && okY && std::isfinite(x) && std::isfinite(y))
            console->setLivePosition(x, y);
        break;
    }
    default:
        break;
    }
}

// Looks the reason up in the table and returns the user's text; endsJob may be null. The first
// matching entry wins, so order matters wherever an exact reason also starts with a prefix entry's
// text.
QString LowerOperatePanel::linkErrorText(const QString &reason, bool *endsJob)
{
    // Each reason the link sends: its fixed English text (whole, or a prefix
    // followed by details from the controller), the user's text, and whether
    // the job is over when it arrives.
    struct Known
    {
        const char *reason;
        bool prefix;
        const char *text;
        bool endsJob;
    };
    static const Known known[] = {
        {DeviceLinkError::NoController, false, QT_TR_NOOP("没有控制器应答，请检查连接和电源"), false},
        {DeviceLinkError::ControllerRefused, false, QT_TR_NOOP("控制器接收缓存太小，已拒绝连接"), false},
        {DeviceLinkError::PackageTimeout, false, QT_TR_NOOP("数据包传输超时，任务已结束"), true},
        {DeviceLinkError::ControllerReset, false, QT_TR_NOOP("控制器在任务中重启，任务已结束"), true},
        {DeviceLinkError::ReplyTooLong, false, QT_TR_NOOP("控制器回复过长，已丢弃"), false},
        {DeviceLinkError::ControllerError, true, QT_TR_NOOP("控制器拒绝了一行：%1"), false},
        {DeviceLinkError::LinkLost, false, QT_TR_NOOP("任务中连接中断，任务已结束"), true},
        {DeviceLinkError::StoppedAnswering, false, QT_TR_NOOP("控制器无响应，任务已停止"), true},
        {DeviceLinkError::JobLineRejected, true, QT_TR_NOOP("任务已停止：控制器拒绝了%1"), true},
        {DeviceLinkError::LinesRejected, true, QT_TR_NOOP("任务已完成，但控制器拒绝了%1行"), false},
        {DeviceLinkError::CommandRejected, true, QT_TR_NOOP("控制器拒绝了命令%1"), false},
        {DeviceLinkError::JobAlarm, true, QT_TR_NOOP("任务因报警而停止：%1"), true},
        {DeviceLinkError::ControllerBlocked, true, QT_TR_NOOP("控制器在等待操作：%1"), false},
        {DeviceLinkError::HomingTimeout, false, QT_TR_NOOP("复位超时，控制器已重启"), true},
        {DeviceLinkError::StillLocked, false, QT_TR_NOOP("报警后机器已锁定：请复位或解锁"), false},
        {DeviceLinkError::JobRunning, false, QT_TR_NOOP("已有任务在运行"), false},
        {DeviceLinkError::EmptyJob, false, QT_TR_NOOP("任务中没有任何内容"), true},
        {DeviceLinkError::JobEndedByRescan, false, QT_TR_NOOP("新的连接结束了正在运行的任务"), true},
        {DeviceLinkError::LineTooLong, true, QT_TR_NOOP("一行超出了控制器的接收缓存：%1"), true},
        {DeviceLinkError::NotOnStandardGrbl, true, QT_TR_NOOP("标准GRBL控制板不支持：%1"), false},
        {DeviceLinkError::ConsoleRefused, true, QT_TR_NOOP("控制台命令未发送：%1"), false},
        {DeviceLinkError::JobRefusedLocked, false, QT_TR_NOOP("任务未开始：机器处于报警状态，请先复位或解锁"), true},
        {DeviceLinkError::NoPowerRange, false, QT_TR_NOOP("任务未开始：控制板没有报告最大功率（$30）"), true},
        {DeviceLinkError::UnreadableReplies, false, QT_TR_NOOP("控制器只发送无法识别的回复，任务已停止"), true},
        {DeviceLinkError::LaserModeDeclined, false, QT_TR_NOOP("任务未开始：激光模式（$32）未打开"), true},
        {DeviceLinkError::NoHeadPosition, false, QT_TR_NOOP("任务未开始：控制器没有报告激光头的位置"), true},
        {DeviceLinkError::HeadMoving, false, QT_TR_NOOP("激光头仍在移动，请等它停下后再试"), true},
    };
    for (const Known &entry : known) {
        const QLatin1String fixed(entry.reason);
        // A prefix entry matches any reason that begins with its text; the others need the exact
        // text.
        const bool matches = entry.prefix ? reason.startsWith(fixed) : reason == fixed;
        if (!matches)
            continue;
        if (endsJob)
            *endsJob = entry.endsJob;
        QString text = tr(entry.text);
        // The rest after the fixed text, trimmed, fills %1: a prefix reason followed by " details"
        // puts details into the message.
        if (entry.prefix)
            text = text.arg(reason.mid(fixed.size()).trimmed());
        return text;
    }
    // A reason this panel does not know yet is still shown, as it came.
    if (endsJob)
        *endsJob = false;
    return reason;
}

void LowerOperatePanel::handleLinkError(const QString &reason)
{
    bool endsJob = false;
    // Every error is shown in the status line and in the console marked with "! "; only those
    // marked endsJob end the job on the panel.
    const QString text = linkErrorText(reason, &endsJob);
    setStatus(text);
    console->appendLine(QStringLiteral("! ") + text);
    if (endsJob)
        finishJob();
}

// Ends the job on the panel only: nothing is sent and connected is kept, so the state returns to
// Idle when a link remains.
void LowerOperatePanel::finishJob()
{
    printing = false;
    setCheckedBlocked(pauseButton, false);
    pauseButton->setText(tr("暂停"));
    updateControls();
}

void LowerOperatePanel::linkLostCleanup()
{
    // Both flags go down, so linkState becomes NotConnected.
    connected = false;
    printing = false;
    // Whatever was switched on at the machine is gone with the link; the
    // switches must not claim otherwise, and a reconnect must not revive them.
    if (laserChecked || laserButton->isChecked()) {
        laserChecked = false;
        setCheckedBlocked(laserButton, false);
        sendLowerNum(LowerLaserOpen, 0);
    }
    // The loc tool and roller buttons are only unchecked; nothing is sent for them.
    setCheckedBlocked(locToolButton, false);
    setCheckedBlocked(rollerButton, false);
    // Clearing the version makes firmwareAvailable false and resets the firmware button's text.
    hardwareVersion.clear();
    console->clearMachine();
    updateFirmwareButton();
    updateControls();
}

bool LowerOperatePanel::firmwareAvailable() const
{
    // An empty or unreadable version gives a null version and no hardware line; for a found line
    // the image must be named and exist as a file or resource.
    const QVersionNumber version = QVersionNumber::fromString(hardwareVersion);
    const HardwareLine *line = version.isNull() ? nullptr : hardwareLineOf(version);
    return line && line->imageResource && QFile::exists(QLatin1String(line->imageResource));
}

void LowerOperatePanel::updateFirmwareButton()
{
    // Enabled only when idle and an image exists. The text changes only when a version is known
    // and has no image; before any version the usual text stays.
    firmwareButton->setEnabled(linkState() == LinkState::Idle && firmwareAvailable());
    if (hardwareVersion.isEmpty() || firmwareAvailable()) {
        firmwareButton->setText(tr("固件升级"));
        firmwareButton->setToolTip(tr("升级设备固件"));
    } else {
        firmwareButton->setText(tr("无此设备的固件"));
        firmwareButton->setToolTip(tr("程序中没有这台设备的固件"));
    }
}

void LowerOperatePanel::updateControls()
{
    // Called after every change of connected, printing or overridesAvailable; widgets fall into
    // sets usable when not printing, only when idle, and the power and speed controls that follow
    // the overrides.
    const LinkState state = linkState();
    const bool idle = state == LinkState::Idle;
    const bool notPrinting = state != LinkState::Printing;

    // Connect and the port list stay usable unless a job runs, so another port can be picked even
    // while connected.
    connectButton->setEnabled(notPrinting);
    portList->setEnabled(notPrinting);
    startButton->setEnabled(idle);
    // Stop is usable while connected or printing, matching the guard in stopPrint.
    stopButton->setEnabled(state != LinkState::NotConnected);
    stopJobAction->setEnabled(state != LinkState::NotConnected);
    pauseButton->setEnabled(state == LinkState::Printing);
    // During a job power and speed change the job through the controller's
    // overrides; where they cannot reach it the controls are off, not inert.
    for (QWidget *local : std::initializer_list<QWidget *>{printPowerSpin, printPowerSlider, printSpeedSpin,
                                                            printSpeedSlider})
        local->setEnabled(notPrinting || overridesAvailable);
    for (QWidget *local : std::initializer_list<QWidget *>{pointerPowerSpin, jogSpeedSpin, jogStepSpin,
                                                            workWidthSpin, workHeightSpin, standardGrblBox,
                                                            continueOnErrorBox, homeOnConnectBox, airAssistBox,
                                                            originList})
        local->setEnabled(notPrinting);
    // The override line belongs to a running job and is cleared in every other state.
    if (notPrinting)
        overrideLabel->clear();
    for (QWidget *machine : std::initializer_list<QWidget *>{
             frameButton, homeButton, laserButton, locToolButton, rollerButton, rollerAxisList, upButton, downButton,
             leftButton, rightButton, readPositionButton, setPositionButton, positionXSpin, positionYSpin,
             maxSpeedXSpin, maxSpeedYSpin, accXSpin, accYSpin, directionXList, directionYList, restoreButton,
             setOriginButton})
        machine->setEnabled(idle);
    // The firmware button also needs an image for the hardware, so it is not in the idle set.
    firmwareButton->setEnabled(idle && firmwareAvailable());
    console->setCommandEnabled(idle);
    // A pending question is refused as soon as the link leaves Idle; its handler then sends
    // nothing.
    if (!idle && confirmation && confirmation->isVisible())
        confirmation->reject();
}

void LowerOperatePanel::setStatus(const QString &text)
{
    // Cleared first so the new text replaces the old one rather than joining it.
    statusLine->clearString();
    statusLine->setCurrentText(text);
    // A long port path or reason does not fit the line; the whole text is one hover away.
    statusLine->setToolTip(text.toHtmlEscaped());
}

void LowerOperatePanel::updateConventionText()
{
    // The convention follows standardGrbl; the label states its feed and power scaling.
    const MachineConvention convention = MachineConvention::of(standardGrbl);
    conventionLabel->setText(convention.isStandardGrbl()
                                 ? tr("标准GRBL控制板：F = 速度(mm/s) × 60 (mm/min)，功率按控制板的 $30 换算")
                                 : tr("厂家控制板：F = 速度(mm/s) × 80，功率 S 0–1000"));
    // Homing on connect: the user's choice, or what suits the board kind.
    const QSignalBlocker blocker(homeOnConnectBox);
    // Blocked so this display does not run the toggled handler, which would store and send a
    // choice the user never made.
    homeOnConnectBox->setChecked(homeOnConnect < 0 ? convention.homesOnConnectByDefault() : homeOnConnect == 1);
}

void LowerOperatePanel::showAlarmNotice(const QString &alarm)
{
    // Never modal, like every notice here; it stays until the machine is
    // unlocked or homed, or the user closes it.
    if (!alarmNotice) {
        alarmNotice = new QMessageBox(QMessageBox::Warning, tr("机器报警"), QString(), QMessageBox::Close, this);
        alarmNotice->setObjectName(QLatin1String(ON::AlarmNotice));
        alarmNotice->setWindowModality(Qt::NonModal);
        alarmNotice->setTextFormat(Qt::PlainText);
        QPushButton *unlock = alarmNotice->addButton(tr("解锁 ($X)"), QMessageBox::ActionRole);
        unlock->setObjectName(QLatin1String(ON::AlarmUnlockButton));
        QPushButton *home = alarmNotice->addButton(tr("复位 ($H)"), QMessageBox::ActionRole);
        home->setObjectName(QLatin1String(ON::AlarmHomeButton));
        // An action button would close the box first; the box stays until
        // the controller confirms.
        disconnect(unlock, &QAbstractButton::clicked, nullptr, nullptr);
        disconnect(home, &QAbstractButton::clicked, nullptr, nullptr);
        connect(unlock, &QPushButton::clicked, this, [this]() {
            if (connected && !printing)
                sendLowerNum(LowerUnlock, 1);
        });
        connect(home, &QPushButton::clicked, this, [this]() {
            if (connected && !printing)
                sendLowerNum(LowerHome, 1);
        });
    }
    // The alarm text is split at its first space into code and meaning: "7 some words" gives 7 and
    // "some words"; text without a space, or starting with one, is all code.
    const int space = alarm.indexOf(QLatin1Char(' '));
    const QString code = space > 0 ? alarm.left(space) : alarm;
    const QString meaning = space > 0 ? alarm.mid(space + 1) : QString();
    alarmNotice->setText(tr("控制器报警 %1：%2").arg(code, meaning));
    alarmNotice->setInformativeText(
        tr("机器已锁定，不接受新任务，位置可能已丢失。请检查机器后复位（$H）以重新确定位置；"
           "如果确定位置无误，也可以解锁（$X）。"));
    alarmNotice->show();
    alarmNotice->raise();
}

void LowerOperatePanel::showNotice(const QString &text)
{
    // Never modal: Stop must stay reachable while a notice is open, and a
    // second notice replaces the first instead of piling up.
    if (!notice) {
        notice = new QMessageBox(QMessageBox::Information, tr("升级"), QString(), QMessageBox::Ok, this);
        notice->setObjectName(QLatin1String(ON::NoticeBox));
        notice->setWindowModality(Qt::NonModal);
        notice->setTextFormat(Qt::PlainText);
    }
    notice->setText(text);
    notice->show();
    notice->raise();
}

// ---- keyboard jog ----

void LowerOperatePanel::installKeyboardJog()
{
    // The panel and each existing child get the filter, so arrow keys reach jog wherever focus is
    // inside the panel.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool LowerOperatePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are looked at; every other event goes to the base filter unchanged.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Editors keep their own arrow keys (a spin box steps, a list moves).
    if (qobject_cast<QAbstractSpinBox *>(watched) || qobject_cast<QComboBox *>(watched)
        || qobject_cast<QAbstractSlider *>(watched) || qobject_cast<QLineEdit *>(watched)
        || qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QAbstractItemView *>(watched)
        || (watched->parent() && qobject_cast<QAbstractSpinBox *>(watched->parent())))
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    int direction = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        direction = MoveUp;
        break;
    case Qt::Key_Down:
        direction = MoveDown;
        break;
    case Qt::Key_Left:
        direction = MoveLeft;
        break;
    case Qt::Key_Right:
        direction = MoveRight;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Shift and the keypad flag are allowed, as arrow keys on a keypad carry that flag; any other
    // modifier, such as Ctrl, leaves the key alone.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // Shift gives the tenfold step; returning true keeps the key from reaching the focused widget.
    jog(direction, key->modifiers() & Qt::ShiftModifier);
    return true;
}
