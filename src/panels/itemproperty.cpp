/*
 * A side panel that shows and edits the selected elements' geometry, text, picture and engraving
 * settings. Each box or list handler turns an edit into attribute names and text values and hands
 * them to the host through sendSceneItemList. setSelectItemParms goes the other way, filling the
 * boxes with their signals blocked so nothing is echoed back. Lengths shown in millimetres are
 * design units times sceneRealRatio. The engraving defaults are members kept in QSettings, shown
 * in the advanced boxes and pushed to the scene as DefaultParameters entries. messageAnalysis
 * applies device messages to the power and speed labels and to those defaults.
 */
#include "panels/itemproperty.h"

#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "document/nativeattributes.h"
#include "panels/materialpresets.h"
#include "panels/panelhost.h"
#include "panels/panelsettings.h"
#include "panels/smallwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QLocale>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <QtDebug>

#include <cmath>

namespace ON = ObjectNames::Panel;

namespace {

// Settings group under which readSettings and writeSettings keep the panel's defaults.
const QString Group = QStringLiteral("itemProperty");

// The maker's online parameter manual, in Chinese and for everyone else.
const char ManualChinese[] = "https://www.lumacraft.com/zh/parameter-manual";
const char ManualOther[] = "https://www.lumacraft.com/en/parameter-manual";

// Smallest width or height the boxes accept, in millimetres.
constexpr double MinimumSide = 0.001;

// Sets a box without emitting valueChanged, so a value taken from the selection is shown without
// being sent back to the scene as an edit.
void setBlocked(QDoubleSpinBox *spin, double value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

// The same for lists: currentIndexChanged stays silent, so the handler that would send the choice
// does not run.
void setBlocked(QComboBox *list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

// Accepts text that parses as a finite double after trimming spaces. For "inf", "nan" or
// non-numeric text it returns false and leaves *value untouched, so callers must not read it then.
bool finiteNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// A version such as "3.0.0", or a null version for anything else.
QVersionNumber strictVersion(const QString &text)
{
    // Accepts one to six dot-separated groups of one to six digits: "3.0.0" and "2" pass,
    // "3.0.0-beta" and "v3" do not. With at most six digits, each part stays below one million.
    static const QRegularExpression versionPattern(QStringLiteral("^\\d{1,6}(\\.\\d{1,6}){0,5}$"));
    if (!versionPattern.match(text).hasMatch())
        return QVersionNumber();
    return QVersionNumber::fromString(text);
}

QString number(double value)
{
    // Six significant digits in the shortest form: 0.025 gives "0.025", 123456.7 gives "123457",
    // 1e-7 gives "1e-07".
    return QString::number(value, 'g', 6);
}

} // namespace

// Out-of-class definition of the static constexpr array. Before C++17 it is needed once the array
// is odr-used, as passing it to QLatin1String does.
constexpr const char ItemProperty::TestDesign[];

ItemProperty::ItemProperty(PanelHost *host, QWidget *parent)
    : QWidget(parent)
    , host(host)
{
    // Closing the panel deletes it, and the destructor then writes the defaults back to the
    // settings.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(ON::ItemPanel));
    // Must run before the groups are built, because they read referencePoint, whLock and
    // lengthUnit for their initial state.
    readSettings();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(3, 3, 10, 3);
    layout->addWidget(buildTransformGroup());
    layout->addWidget(buildCharacterGroup());
    layout->addWidget(buildImageGroup());
    layout->addWidget(buildPrintGroup());
    // The text and picture groups appear only when setSelectItemParms finds such an element in the
    // selection.
    characterGroup->hide();
    imageGroup->hide();
    // An empty rect shows zeros and shuts both size boxes until a selection arrives.
    setSpinBoxRectF(QRectF());
}

ItemProperty::~ItemProperty()
{
    writeSettings();
    qDebug() << "delete item property";
}

void ItemProperty::readSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    const QString version = PanelSettings::text(settings, Group, QStringLiteral("lowerHardWareVersion"));
    // A stored version that is not purely dotted digits falls back to "0.0.0", which matches
    // neither version that applyHardwareDefaults knows.
    lowerHardWareVersion = strictVersion(version).isNull() ? QStringLiteral("0.0.0") : version;
    const QString unit = PanelSettings::text(settings, Group, QStringLiteral("lengthUnit"));
    // An empty unit text, or one longer than eight characters, falls back to mm; the unit is used
    // only as a box suffix.
    lengthUnit = (unit.isEmpty() || unit.size() > 8) ? QStringLiteral("mm") : unit;
    whLock = PanelSettings::flag(settings, Group, QStringLiteral("whLock"));
    sceneRealRatio = PanelSettings::real(settings, Group, QStringLiteral("sceneRealRatio"), 1e-6, 1e6);
    // A ratio of zero or less is replaced by the built-in millimetres per design unit, since every
    // conversion below multiplies or divides by it.
    if (sceneRealRatio <= 0)
        sceneRealRatio = MillimetresPerDesignUnit;
    // Read with the bounds 0 and 8, the ids of the nine reference buttons.
    referencePoint = PanelSettings::integer(settings, Group, QStringLiteral("referencePoint"), 0, 8);
    scanGap = PanelSettings::real(settings, Group, QStringLiteral("scanGap"), 0.02, 100);
    scanTimes = PanelSettings::integer(settings, Group, QStringLiteral("scanTimes"), 1, 100);
    scanAngle = PanelSettings::integer(settings, Group, QStringLiteral("scanAngle"), -180, 180);
    scanErr = PanelSettings::real(settings, Group, QStringLiteral("scanErr"), -100, 100);
    overScanSize = PanelSettings::real(settings, Group, QStringLiteral("overScanSize"), 0, 100);
    engraveXErr = PanelSettings::real(settings, Group, QStringLiteral("engraveXErr"), -100, 100);
    engraveYErr = PanelSettings::real(settings, Group, QStringLiteral("engraveYErr"), -100, 100);
}

void ItemProperty::writeSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    settings.beginGroup(Group);
    // The length unit is read but not written here, so this panel never changes its stored value.
    settings.setValue(QStringLiteral("lowerHardWareVersion"), lowerHardWareVersion);
    settings.setValue(QStringLiteral("whLock"), whLock);
    settings.setValue(QStringLiteral("sceneRealRatio"), sceneRealRatio);
    settings.setValue(QStringLiteral("referencePoint"), referencePoint);
    settings.setValue(QStringLiteral("scanGap"), scanGap);
    settings.setValue(QStringLiteral("scanTimes"), scanTimes);
    settings.setValue(QStringLiteral("scanAngle"), scanAngle);
    settings.setValue(QStringLiteral("scanErr"), scanErr);
    settings.setValue(QStringLiteral("overScanSize"), overScanSize);
    settings.setValue(QStringLiteral("engraveXErr"), engraveXErr);
    settings.setValue(QStringLiteral("engraveYErr"), engraveYErr);
    settings.endGroup();
}

// Common set-up for every numeric box. Each one gets guardWheel, and callers add keyboard
// tracking, wrapping or steps as they need.
QDoubleSpinBox *ItemProperty::makeSpin(const char *objectName, int decimals, double min, double max,
                                       const QString &suffix, const QString &toolTip)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(QLatin1String(objectName));
    spin->setDecimals(decimals);
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setToolTip(toolTip);
    spin->setMinimumHeight(30);
    guardWheel(spin);
    return spin;
}

QGroupBox *ItemProperty::buildTransformGroup()
{
    auto *group = new QGroupBox(tr("变换"), this);

    auto *reference = new QWidget(group);
    reference->setObjectName(QLatin1String(ON::ReferencePointGroup));
    reference->setFixedSize(30, 30);
    reference->setToolTip(QStringLiteral("坐标参考点"));
    auto *referenceGrid = new QGridLayout(reference);
    referenceGrid->setContentsMargins(0, 0, 0, 0);
    referenceGrid->setSpacing(0);
    referenceButtons = new QButtonGroup(reference);
    referenceButtons->setExclusive(true);
    // Nine buttons in a 3 x 3 grid: id 0 is top left, 4 the centre, 8 bottom right. The column is
    // id % 3 and the row id / 3, the same split that setSpinBoxRectF and setItemRect use.
    for (int id = 0; id < 9; ++id) {
        auto *button = new QPushButton(reference);
        button->setObjectName(QStringLiteral("referencePoint%1").arg(id));
        button->setCheckable(true);
        button->setFixedSize(10, 10);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #7F8C8D; background: white; }"
                                             "QPushButton:checked { background: #2E86C1; }"));
        referenceButtons->addButton(button, id);
        referenceGrid->addWidget(button, id / 3, id % 3);
    }
    // referencePoint must already be within 0..8 here, or button() returns null.
    referenceButtons->button(referencePoint)->setChecked(true);
    connect(referenceButtons, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &ItemProperty::referencePointChanged);

    xSpin = makeSpin(ON::ItemXSpin, 3, -120000, 120000, lengthUnit, tr("选中元素的x坐标"));
    ySpin = makeSpin(ON::ItemYSpin, 3, -120000, 120000, lengthUnit, tr("选中元素的y坐标"));
    wSpin = makeSpin(ON::ItemWidthSpin, 3, MinimumSide, 120000, lengthUnit, tr("选中元素的宽度"));
    hSpin = makeSpin(ON::ItemHeightSpin, 3, MinimumSide, 120000, lengthUnit, tr("选中元素的高度"));
    rotateSpin = makeSpin(ON::RotationSpin, 1, -180, 180, QStringLiteral("°"), tr("选中元素的旋转角度"));
    // Wrapping lets stepping past 180 continue at -180; rotateSpinChanged then turns by the short
    // difference.
    rotateSpin->setWrapping(true);
    for (QDoubleSpinBox *spin : {xSpin, ySpin, wSpin, hSpin, rotateSpin}) {
        spin->setMinimumSize(80, 30);
        // Without keyboard tracking, a value is emitted only when typing is finished, so each edit
        // sends one change to the scene instead of one per keystroke.
        spin->setKeyboardTracking(false);
    }
    connect(xSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ItemProperty::xspinChanged);
    connect(ySpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ItemProperty::yspinChanged);
    connect(wSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ItemProperty::wspinChanged);
    connect(hSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ItemProperty::hspinChanged);
    connect(rotateSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::rotateSpinChanged);

    lockButton = new QPushButton(group);
    lockButton->setObjectName(QLatin1String(ON::AspectLockButton));
    lockButton->setCheckable(true);
    lockButton->setFixedSize(30, 30);
    lockButton->setIconSize(QSize(22, 22));
    lockButton->setToolTip(tr("锁定长宽比"));
    lockButton->setStatusTip(tr("锁定长宽比，改动其中一个参数，另一个参数按比例变化"));
    // Set before toggled is connected, so the saved state does not run whLockChanged;
    // updateLockIcon draws it instead.
    lockButton->setChecked(whLock);
    updateLockIcon();
    connect(lockButton, &QPushButton::toggled, this, &ItemProperty::whLockChanged);

    auto *grid = new QGridLayout;
    grid->addWidget(reference, 0, 0, 2, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("位置X:"), group), 0, 1);
    grid->addWidget(xSpin, 0, 2);
    grid->addWidget(new QLabel(tr("位置Y:"), group), 1, 1);
    grid->addWidget(ySpin, 1, 2);
    grid->addWidget(new LineSeparator(group), 2, 0, 1, 3);
    grid->addWidget(lockButton, 3, 0, 2, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("宽度W:"), group), 3, 1);
    grid->addWidget(wSpin, 3, 2);
    grid->addWidget(new QLabel(tr("高度H:"), group), 4, 1);
    grid->addWidget(hSpin, 4, 2);
    grid->addWidget(new LineSeparator(group), 5, 0, 1, 3);
    grid->addWidget(new QLabel(tr("旋转:"), group), 6, 1);
    grid->addWidget(rotateSpin, 6, 2);
    grid->setColumnStretch(1, 1);
    group->setLayout(grid);
    return group;
}

QGroupBox *ItemProperty::buildCharacterGroup()
{
    characterGroup = new QGroupBox(tr("字符"), this);
    characterGroup->setObjectName(QLatin1String(ON::CharacterGroup));
    fontList = new FontComboBox(characterGroup);
    fontList->setObjectName(QLatin1String(ON::FontList));
    fontList->setFixedHeight(30);
    connect(fontList, &QFontComboBox::currentFontChanged, this, &ItemProperty::fontChanged);
    // The size of the text's em in millimetres, as the element's font-size.
    fontSizeSpin = makeSpin(ON::FontSizeSpin, 2, 0.1, 2000, lengthUnit, tr("文字的字号"));
    fontSizeSpin->setKeyboardTracking(false);
    // Set before the connection below, so this starting value of 4 is not sent to any element.
    fontSizeSpin->setValue(4);
    connect(fontSizeSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::fontSizeChanged);

    directionList = new QComboBox(characterGroup);
    directionList->setObjectName(QLatin1String(ON::TextDirectionList));
    // The item order is the index mapping used by fontDirectionChanged (0 H, 1 V) and when reading
    // textDirection.
    directionList->addItems({tr("水平"), tr("竖直")});
    styleList = new QComboBox(characterGroup);
    styleList->setObjectName(QLatin1String(ON::FontStyleList));
    // Index 1 sends italic; any other index sends normal.
    styleList->addItems({tr("无"), tr("斜体")});
    alignmentList = new QComboBox(characterGroup);
    alignmentList->setObjectName(QLatin1String(ON::TextAlignmentList));
    // The order must match the names in fontAlignChanged and the list searched for alignment in
    // setSelectItemParms.
    alignmentList->addItems({tr("左对齐"), tr("居中对齐"), tr("右对齐")});
    for (QComboBox *list : {directionList, styleList, alignmentList}) {
        list->setMinimumHeight(30);
        guardWheel(list);
    }
    connect(directionList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ItemProperty::fontDirectionChanged);
    connect(styleList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ItemProperty::fontStyleChanged);
    connect(alignmentList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ItemProperty::fontAlignChanged);
    wordSpacingSpin = makeSpin(ON::WordSpacingSpin, 0, -1000, 1000, QString(), tr("字符之间的间距"));
    lineSpacingSpin = makeSpin(ON::LineSpacingSpin, 0, -1000, 1000, QString(), tr("每行之间的间距"));
    connect(wordSpacingSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::fontSpaceHChanged);
    connect(lineSpacingSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::fontSpaceVChanged);

    auto *grid = new QGridLayout(characterGroup);
    grid->addWidget(fontList, 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("字号:"), characterGroup), 1, 0);
    grid->addWidget(fontSizeSpin, 1, 1);
    grid->addWidget(new LineSeparator(characterGroup), 2, 0, 1, 2);
    grid->addWidget(new QLabel(tr("字体方向:"), characterGroup), 3, 0);
    grid->addWidget(directionList, 3, 1);
    grid->addWidget(new QLabel(tr("字体样式:"), characterGroup), 4, 0);
    grid->addWidget(styleList, 4, 1);
    grid->addWidget(new QLabel(tr("字体对齐:"), characterGroup), 5, 0);
    grid->addWidget(alignmentList, 5, 1);
    grid->addWidget(new LineSeparator(characterGroup), 6, 0, 1, 2);
    grid->addWidget(new QLabel(tr("字间距:"), characterGroup), 7, 0);
    grid->addWidget(wordSpacingSpin, 7, 1);
    grid->addWidget(new QLabel(tr("行间距:"), characterGroup), 8, 0);
    grid->addWidget(lineSpacingSpin, 8, 1);
    return characterGroup;
}

QGroupBox *ItemProperty::buildImageGroup()
{
    imageGroup = new QGroupBox(tr("图像"), this);
    imageGroup->setObjectName(QLatin1String(ON::ImageGroup));
    imageModeList = new QComboBox(imageGroup);
    imageModeList->setObjectName(QLatin1String(ON::ImageModeList));
    // The item order must match imageModes(). An index here is sent as imageModes().at(index), and
    // a received mode is shown at its index in that list.
    imageModeList->addItems({tr("阈值"), tr("半色调"), tr("灰度"), tr("抖动 (Floyd-Steinberg)"),
                             tr("抖动 (Jarvis-Judice-Ninke)"), tr("抖动 (Stucki)"), tr("抖动 (Atkinson)"),
                             tr("抖动 (Sierra)"), tr("有序抖动 (Bayer)")});
    imageModeList->setMinimumHeight(30);
    guardWheel(imageModeList);
    connect(imageModeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ItemProperty::imageProccssingComboChanged);
    // Each numeric picture box sends its value under its own attribute name. The name is captured
    // as a plain pointer, so it must outlive the connection.
    auto numberSender = [this](QDoubleSpinBox *spin, const char *attribute) {
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, attribute](double value) { sendNumber(QLatin1String(attribute), value); });
    };
    brightnessSpin = makeSpin(ON::ImageBrightnessSpin, 0, -100, 100, QString(), tr("图像亮度"));
    contrastSpin = makeSpin(ON::ImageContrastSpin, 0, -100, 100, QString(), tr("图像对比度"));
    gammaSpin = makeSpin(ON::ImageGammaSpin, 2, 0.1, 10, QString(), tr("伽马大于1时中间调变亮"));
    gammaSpin->setSingleStep(0.1);
    // The start values (gamma 1 here, max power 100 below) are set before numberSender connects
    // the boxes, so they are not sent.
    gammaSpin->setValue(1);
    minPowerSpin = makeSpin(ON::ImageMinPowerSpin, 0, 0, 100, QStringLiteral("%"), tr("灰度雕刻最浅处的功率"));
    maxPowerSpin = makeSpin(ON::ImageMaxPowerSpin, 0, 0, 100, QStringLiteral("%"), tr("灰度雕刻最深处的功率"));
    maxPowerSpin->setValue(100);
    numberSender(brightnessSpin, NativeAttribute::ImageBrightness);
    numberSender(contrastSpin, NativeAttribute::ImageContrast);
    numberSender(gammaSpin, NativeAttribute::ImageGamma);
    numberSender(minPowerSpin, NativeAttribute::ImageMinPower);
    numberSender(maxPowerSpin, NativeAttribute::ImageMaxPower);
    negativeBox = new QCheckBox(tr("负片"), imageGroup);
    negativeBox->setObjectName(QLatin1String(ON::ImageNegativeBox));
    // Sent as "1" or "0", the same text that setSelectItemParms compares against.
    connect(negativeBox, &QCheckBox::toggled, this, [this](bool on) {
        sendSceneItem(QLatin1String(NativeAttribute::ImageNegative), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto *originalBox = new QCheckBox(tr("显示原图"), imageGroup);
    originalBox->setObjectName(QLatin1String(ON::ImageOriginalBox));
    originalBox->setToolTip(tr("画布上显示原图而不是将要雕刻的效果"));
    // Only changes what the canvas shows; nothing is written to the elements.
    connect(originalBox, &QCheckBox::toggled, this, [this](bool on) {
        if (host)
            host->showOriginalPictures(on);
    });

    auto *layout = new QGridLayout(imageGroup);
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field) {
        layout->addWidget(new QLabel(label, imageGroup), row, 0);
        layout->addWidget(field, row++, 1);
    };
    addRow(tr("图像模式:"), imageModeList);
    addRow(tr("亮度:"), brightnessSpin);
    addRow(tr("对比度:"), contrastSpin);
    addRow(tr("伽马:"), gammaSpin);
    addRow(tr("最小功率:"), minPowerSpin);
    addRow(tr("最大功率:"), maxPowerSpin);
    layout->addWidget(negativeBox, row, 0);
    layout->addWidget(originalBox, row, 1);
    layout->setColumnStretch(1, 1);
    return imageGroup;
}

QGroupBox *ItemProperty::buildPrintGroup()
{
    auto *group = new QGroupBox(tr("打印"), this);
    group->setObjectName(QLatin1String(ON::PrintGroup));
    engraveModeList = new QComboBox(group);
    engraveModeList->setObjectName(QLatin1String(ON::EngraveModeList));
    // 0 is edge, 1 fill, 2 fill and cut; printModeComboChanged and the reading of fill and
    // fillAndCut depend on this order.
    engraveModeList->addItems({tr("边缘"), tr("填充"), tr("填充并切割")});
    engraveModeList->setMinimumHeight(30);
    guardWheel(engraveModeList);
    connect(engraveModeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ItemProperty::printModeComboChanged);
    // A box with no decimals, so casting its value to int where a count is needed loses nothing.
    passesSpin = makeSpin(ON::PassesSpin, 0, 1, 100, QString(), tr("设置打印次数"));
    connect(passesSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::scanTimesSpinChanged);
    advancedButton = new QPushButton(tr("高级设置"), group);
    advancedButton->setObjectName(QLatin1String(ON::PrintAdvancedButton));
    advancedButton->setToolTip(tr("高级设置"));
    advancedButton->setCheckable(true);
    advancedButton->setFixedHeight(30);
    connect(advancedButton, &QPushButton::clicked, this, &ItemProperty::printAdvanceSettings);

    // Holds the rarely changed settings and stays hidden until the Advanced button is checked.
    advancedPart = new QWidget(group);
    advancedPart->setObjectName(QLatin1String(ON::PrintAdvancedPart));
    // A zero percentage would make an element that never burns or never
    // moves: the lowest is 1 %.
    powerSpin = makeSpin(ON::ItemPowerSpin, 0, 1, 100, QStringLiteral("%"), tr("打印功率的百分比"));
    powerLabel = new QLabel(advancedPart);
    powerLabel->setObjectName(QLatin1String(ON::ItemPowerLabel));
    speedSpin = makeSpin(ON::ItemSpeedSpin, 0, 1, 100, QStringLiteral("%"), tr("打印速度的百分比"));
    speedLabel = new QLabel(advancedPart);
    speedLabel->setObjectName(QLatin1String(ON::ItemSpeedLabel));
    lineGapSpin = makeSpin(ON::LineGapSpin, 4, 0.02, 100, lengthUnit, tr("设置打印线条之间隔"));
    lineGapSpin->setSingleStep(0.001);
    angleSpin = makeSpin(ON::ScanAngleSpin, 0, -180, 180, QStringLiteral("°"), tr("扫描角度"));
    scanErrSpin = makeSpin(ON::ScanErrorSpin, 2, -100, 100, QStringLiteral("mm"),
                           tr("引入机器扫描时重复定位精度误差，依靠算法弥补误差"));
    scanErrSpin->setSingleStep(0.05);
    overScanSpin = makeSpin(ON::OverScanSpin, 1, 0, 100, QStringLiteral("mm"), tr("雕刻边缘加减速区域"));
    xErrSpin = makeSpin(ON::XErrorSpin, 2, -100, 100, QStringLiteral("mm"),
                        tr("引入机器X轴切割时重复定位精度误差，依靠算法弥补误差"));
    yErrSpin = makeSpin(ON::YErrorSpin, 2, -100, 100, QStringLiteral("mm"),
                        tr("引入机器y轴切割时重复定位精度误差，依靠算法弥补误差"));
    xErrSpin->setSingleStep(0.05);
    yErrSpin->setSingleStep(0.05);
    // Set to 100 before the connections below, so the start sends nothing; buildPrintGroup ends by
    // filling the labels for these values.
    powerSpin->setValue(100);
    speedSpin->setValue(100);
    connect(powerSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::scanPowerSpinChanged);
    connect(speedSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::scanSpeedSpinChanged);
    connect(lineGapSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::scanGapSpinChanged);
    connect(angleSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ItemProperty::scanAngleChanged);
    connect(scanErrSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::scanErrSpinChanged);
    connect(overScanSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::overScanSpinChanged);
    connect(xErrSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::engraveXSpinChanged);
    connect(yErrSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ItemProperty::engraveYSpinChanged);

    auto makeButton = [this](const char *name, const QString &text, const QString &tip) {
        auto *button = new QPushButton(text, advancedPart);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setFixedHeight(30);
        return button;
    };
    QPushButton *testButton = makeButton(ON::TestDesignButton, tr("加载测试图"), tr("加载插补参数测试图"));
    QPushButton *helpButton = makeButton(ON::ParameterHelpButton, tr("参数详解"), tr("参数介绍说明"));
    QPushButton *restoreButton = makeButton(ON::FactoryDefaultsButton, tr("恢复默认"), tr("将上述参数恢复为出厂设置"));
    QPushButton *saveButton = makeButton(ON::SaveDefaultsButton, tr("保存参数"), tr("将上述参数保存并且使用"));
    connect(testButton, &QPushButton::clicked, this, &ItemProperty::printInterpolationTest);
    connect(helpButton, &QPushButton::clicked, this, &ItemProperty::printParameterHelp);
    connect(restoreButton, &QPushButton::clicked, this, &ItemProperty::printDefaultSettings);
    connect(saveButton, &QPushButton::clicked, this, &ItemProperty::printSaveAsDefaultSettings);

    presets = new MaterialPresets(group);
    connect(presets, &MaterialPresets::applyRequested, this, &ItemProperty::sendSceneItemList);
    // Saves the four values the boxes show. A preset with no name gets one proposed from those
    // values.
    connect(presets, &MaterialPresets::saveRequested, this, [this](const QString &name) {
        MaterialPresets::Preset preset;
        preset.name = name;
        preset.power = powerSpin->value();
        preset.speed = speedSpin->value();
        preset.passes = static_cast<int>(passesSpin->value());
        preset.lineGap = lineGapSpin->value();
        if (preset.name.isEmpty())
            preset.name = MaterialPresets::proposedName(preset);
        presets->savePreset(preset);
    });

    auto *advanced = new QGridLayout(advancedPart);
    advanced->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    // Each row is followed by a separator row, so r advances by two per call.
    auto addRow = [&](const QString &label, QWidget *field, QWidget *extra = nullptr) {
        advanced->addWidget(new QLabel(label, advancedPart), r, 0);
        advanced->addWidget(field, r, 1);
        if (extra)
            advanced->addWidget(extra, r, 2);
        ++r;
        advanced->addWidget(new LineSeparator(advancedPart), r++, 0, 1, 3);
    };
    addRow(tr("雕刻功率:"), powerSpin, powerLabel);
    addRow(tr("雕刻速度:"), speedSpin, speedLabel);
    addRow(tr("雕刻行距:"), lineGapSpin);
    addRow(tr("雕刻角度:"), angleSpin);
    addRow(tr("雕刻插补:"), scanErrSpin);
    addRow(tr("雕刻转向距离:"), overScanSpin);
    addRow(tr("x轴切割插补:"), xErrSpin);
    addRow(tr("y轴切割插补:"), yErrSpin);
    auto *buttons = new QGridLayout;
    buttons->addWidget(testButton, 0, 0);
    buttons->addWidget(helpButton, 0, 1);
    buttons->addWidget(restoreButton, 1, 0);
    buttons->addWidget(saveButton, 1, 1);
    advanced->addLayout(buttons, r, 0, 1, 3);
    advanced->setColumnStretch(2, 1);
    advancedPart->hide();

    airAssistBox = new QCheckBox(tr("气泵辅助"), group);
    airAssistBox->setObjectName(QLatin1String(ON::AirAssistBox));
    airAssistBox->setToolTip(tr("雕刻此元素时打开气泵 (M8)，之后关闭 (M9)"));
    // Sent as the AirAssistOn or AirAssistOff text, the same constants compared when reading
    // airAssist.
    connect(airAssistBox, &QCheckBox::toggled, this, [this](bool on) {
        sendSceneItem(QLatin1String(NativeAttribute::AirAssist),
                      QLatin1String(on ? AirAssistOn : AirAssistOff));
    });
    laserModeList = new QComboBox(group);
    laserModeList->setObjectName(QLatin1String(ON::LaserModeList));
    laserModeList->addItems({tr("M4 动态功率"), tr("M3 恒定功率")});
    laserModeList->setToolTip(tr("M4 随速度调整功率，加减速处不会烧深；M3 始终保持功率"));
    laserModeList->setMinimumHeight(30);
    guardWheel(laserModeList);
    connect(laserModeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Index -1 (an emptied list) sends nothing.
        if (index == 0 || index == 1)
            sendSceneItem(QLatin1String(NativeAttribute::LaserMode),
                          QLatin1String(index == 0 ? LaserModeDynamic : LaserModeConstant));
    });

    fillPatternList = new QComboBox(group);
    fillPatternList->setObjectName(QLatin1String(ON::FillPatternList));
    // In the order of fillPatterns().
    fillPatternList->addItems({tr("双向扫描"), tr("单向扫描"), tr("交叉填充"), tr("轮廓偏移填充")});
    fillPatternList->setToolTip(tr("填充的走法：双向或单向逐行扫描，交叉填充再以90°扫描一遍，"
                                   "轮廓偏移填充按行距由外向内切割同心轮廓"));
    fillPatternList->setMinimumHeight(30);
    guardWheel(fillPatternList);
    connect(fillPatternList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The bounds check keeps -1, or any index past fillPatterns(), from reaching at().
        if (index >= 0 && index < fillPatterns().size())
            sendSceneItem(QLatin1String(NativeAttribute::FillPattern), fillPatterns().at(index));
    });
    kerfSpin = makeSpin(ON::KerfWidthSpin, 3, 0, 5, QStringLiteral("mm"),
                        tr("切割轮廓按半个切缝宽度偏移：外轮廓向外，内孔向内；0 表示沿线切割"));
    kerfSpin->setSingleStep(0.01);
    connect(kerfSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        // The kerf width goes out with six significant digits; zero is sent too and means cutting
        // along the line.
        sendSceneItem(QLatin1String(NativeAttribute::KerfWidth), QString::number(value, 'g', 6));
    });

    auto *grid = new QGridLayout(group);
    int row = 0;
    grid->addWidget(new QLabel(tr("雕刻模式:"), group), row, 0);
    grid->addWidget(engraveModeList, row++, 1);
    grid->addWidget(new LineSeparator(group), row++, 0, 1, 2);
    grid->addWidget(new QLabel(tr("雕刻次数:"), group), row, 0);
    grid->addWidget(passesSpin, row++, 1);
    grid->addWidget(new LineSeparator(group), row++, 0, 1, 2);
    grid->addWidget(new QLabel(tr("填充样式:"), group), row, 0);
    grid->addWidget(fillPatternList, row++, 1);
    grid->addWidget(new QLabel(tr("切缝宽度:"), group), row, 0);
    grid->addWidget(kerfSpin, row++, 1);
    grid->addWidget(new LineSeparator(group), row++, 0, 1, 2);
    grid->addWidget(new QLabel(tr("激光模式:"), group), row, 0);
    grid->addWidget(laserModeList, row++, 1);
    grid->addWidget(airAssistBox, row++, 0, 1, 2);
    grid->addWidget(new LineSeparator(group), row++, 0, 1, 2);
    grid->addWidget(presets, row++, 0, 1, 2);
    grid->addWidget(new LineSeparator(group), row++, 0, 1, 2);
    grid->addWidget(advancedButton, row++, 0, 1, 2);
    grid->addWidget(advancedPart, row++, 0, 1, 2);
    // The labels are filled once the boxes hold their start values; messageAnalysis later updates
    // devicePrintPower and devicePrintSpeed.
    updatePowerLabel();
    updateSpeedLabel();
    return group;
}

// ---- defaults ----

void ItemProperty::showDefaultsInBoxes()
{
    // These changes are not blocked: a value that differs from what a box shows emits
    // valueChanged, so it is also sent to the selected elements.
    lineGapSpin->setValue(scanGap);
    passesSpin->setValue(scanTimes);
    angleSpin->setValue(scanAngle);
    overScanSpin->setValue(overScanSize);
    scanErrSpin->setValue(scanErr);
    xErrSpin->setValue(engraveXErr);
    yErrSpin->setValue(engraveYErr);
}

void ItemProperty::pushDefaultsToScene()
{
    // Defaults go out under DefaultParameters names, separate from the per-element names the boxes
    // send.
    sendSceneItem(QStringLiteral("DefaultParameters:scanTimes"), QString::number(scanTimes));
    sendSceneItem(QStringLiteral("DefaultParameters:scanAccuracy"), number(scanGap));
    sendSceneItem(QStringLiteral("DefaultParameters:scanAngle"), QString::number(scanAngle));
    sendSceneItem(QStringLiteral("DefaultParameters:scanBuffer"), number(overScanSize));
    sendSceneItem(QStringLiteral("DefaultParameters:scanError"), number(scanErr));
    sendSceneItem(QStringLiteral("DefaultParameters:XMotorMovementError"), number(engraveXErr));
    sendSceneItem(QStringLiteral("DefaultParameters:YMotorMovementError"), number(engraveYErr));
}

void ItemProperty::widgetParaConfig()
{
    // Boxes first, then the scene defaults, from the same members.
    showDefaultsInBoxes();
    pushDefaultsToScene();
}

void ItemProperty::applyHardwareDefaults()
{
    // Line gap, passes and angle are the same for every machine. The overscan and the three error
    // values are set only for versions 1.0.0 and 2.0.0; any other version leaves them as they
    // were.
    scanGap = 0.025;
    scanTimes = 1;
    scanAngle = 180;
    const QVersionNumber version = QVersionNumber::fromString(lowerHardWareVersion);
    if (version == QVersionNumber(1, 0, 0)) {
        overScanSize = 6;
        scanErr = -0.2;
        engraveXErr = -0.08;
        engraveYErr = -0.05;
    } else if (version == QVersionNumber(2, 0, 0)) {
        overScanSize = 6;
        scanErr = -0.15;
        engraveXErr = -0.02;
        engraveYErr = -0.02;
    }
}

void ItemProperty::defaultSettings()
{
    applyHardwareDefaults();
    // Power and speed are not among the stored defaults. Resetting them here sends 100 % to the
    // selected elements through the boxes' signals when the value changes.
    powerSpin->setValue(100);
    speedSpin->setValue(100);
    widgetParaConfig();
}

void ItemProperty::saveAsDefaultSettings()
{
    // Takes what the boxes show as the new defaults; writeSettings stores them when the panel is
    // deleted.
    scanGap = lineGapSpin->value();
    scanTimes = static_cast<int>(passesSpin->value());
    scanAngle = static_cast<int>(angleSpin->value());
    overScanSize = overScanSpin->value();
    scanErr = scanErrSpin->value();
    engraveXErr = xErrSpin->value();
    engraveYErr = yErrSpin->value();
    widgetParaConfig();
}

// ---- transform ----

void ItemProperty::setSpinBoxRectF(const QRectF &rect)
{
    // NaN, infinite values or a negative size leave an empty rect, so nothing below works on a bad
    // bound.
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() >= 0 && rect.height() >= 0;
    selectionRect = finite ? rect : QRectF();
    // Width over height in design units. It is zero when either side is zero, which turns the
    // aspect lock off in wspinChanged and hspinChanged.
    aspectRatio = (selectionRect.width() > 0 && selectionRect.height() > 0)
        ? selectionRect.width() / selectionRect.height()
        : 0;
    const double m = sceneRealRatio;
    const int c = referencePoint % 3;
    const int r = referencePoint / 3;
    double x = selectionRect.x() * m;
    double y = selectionRect.y() * m;
    const double w = selectionRect.width() * m;
    const double h = selectionRect.height() * m;
    // The boxes show the chosen reference point, not the top-left corner. Example: ratio 1,
    // reference 4 (c 1, r 1), rect at (10, 20) of 30 x 40 shows X 25, Y 40.
    x += c * w / 2;
    y += r * h / 2;
    setBlocked(xSpin, x);
    setBlocked(ySpin, y);
    setBlocked(wSpin, w);
    setBlocked(hSpin, h);
    updateSizeBoxes();
}

void ItemProperty::updateSizeBoxes()
{
    // A side of zero (a straight line) cannot be scaled: its box stays shut.
    wSpin->setEnabled(selectionRect.width() > 0);
    hSpin->setEnabled(selectionRect.height() > 0);
}

void ItemProperty::referencePointChanged(int id)
{
    // Ids outside the nine buttons are ignored. For a valid id the current selection is shown
    // again relative to the new point, and nothing is sent.
    if (id < 0 || id > 8)
        return;
    referencePoint = id;
    setSpinBoxRectF(selectionRect);
}

void ItemProperty::setItemRect()
{
    const double m = sceneRealRatio;
    const int c = referencePoint % 3;
    const int r = referencePoint / 3;
    // A disabled side is zero in the selection; its box only shows the minimum.
    const double w = wSpin->isEnabled() ? wSpin->value() : selectionRect.width() * m;
    const double h = hSpin->isEnabled() ? hSpin->value() : selectionRect.height() * m;
    // Undoes the reference offset of setSpinBoxRectF. Example: ratio 1, reference 8 (c 2, r 2), X
    // 40, Y 60, W 30, H 40 gives the corner (10, 20).
    const double x = xSpin->value() - c * w / 2;
    const double y = ySpin->value() - r * h / 2;
    qDebug() << "xy_coord" << x << "--" << y;
    // Back to design units. A non-finite result sends nothing and keeps the old selectionRect.
    const double values[4] = {x / m, y / m, w / m, h / m};
    for (double value : values) {
        if (!std::isfinite(value))
            return;
    }
    // Stored before sending, so the next edit or a reference change starts from these values.
    selectionRect = QRectF(values[0], values[1], values[2], values[3]);
    // Position and size are always sent together, each with six significant digits, even when only
    // one box changed.
    sendSceneItemList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")},
                      {number(values[0]), number(values[1]), number(values[2]), number(values[3])});
}

void ItemProperty::xspinChanged(double)
{
    setItemRect();
}

void ItemProperty::yspinChanged(double)
{
    setItemRect();
}

void ItemProperty::wspinChanged(double value)
{
    // The aspect rule holds only between two sides above zero.
    if (whLock && aspectRatio > 0 && hSpin->isEnabled()) {
        // Keeps w / h fixed. Example: aspect 2 and W changed to 30 give H 15. H is set silently,
        // so setItemRect runs only once.
        const double h = value / aspectRatio;
        if (std::isfinite(h))
            setBlocked(hSpin, h);
    }
    setItemRect();
}

void ItemProperty::hspinChanged(double value)
{
    if (whLock && aspectRatio > 0 && wSpin->isEnabled()) {
        // Example: aspect 2 and H changed to 10 give W 20.
        const double w = value * aspectRatio;
        if (std::isfinite(w))
            setBlocked(wSpin, w);
    }
    setItemRect();
}

void ItemProperty::whLockChanged(bool on)
{
    whLock = on;
    updateLockIcon();
}

void ItemProperty::updateLockIcon()
{
    lockButton->setIcon(QIcon(whLock ? QStringLiteral(":/image/locker_locked.png")
                                     : QStringLiteral(":/image/locker_opened.png")));
}

void ItemProperty::rotateSpinChanged(double value)
{
    if (!std::isfinite(value))
        return;
    // The box holds the absolute angle; the scene turns by the difference,
    // the short way round.
    double turn = std::fmod(value - selectionAngle, 360.0);
    // Example: from 170 to -170, fmod gives -340, plus 360 is a turn of 20°. From 10 to 200, it
    // gives 190, minus 360 is -170°.
    if (turn > 180)
        turn -= 360;
    else if (turn <= -180)
        turn += 360;
    // Recorded before the size check, so a turn under 0.005° is dropped and not added to the next
    // one.
    selectionAngle = value;
    if (std::abs(turn) >= 0.005)
        sendSceneItem(QStringLiteral("rotate"), number(turn));
}

// ---- text and image ----

void ItemProperty::fontChanged(const QFont &font)
{
    sendSceneItem(QStringLiteral("font-family"), font.family());
}

void ItemProperty::fontSizeChanged(double millimetres)
{
    // Millimetres to design units. Example: at 0.5 mm per unit, 4 mm sends font-size "8px". A zero
    // or non-finite result sends nothing.
    const double units = millimetres / sceneRealRatio;
    if (std::isfinite(units) && units > 0)
        sendSceneItem(QStringLiteral("font-size"), number(units) + QStringLiteral("px"));
}

void ItemProperty::fontStyleChanged(int index)
{
    sendSceneItem(QStringLiteral("font-style"), index == 1 ? QStringLiteral("italic") : QStringLiteral("normal"));
}

void ItemProperty::fontAlignChanged(int index)
{
    // The index order is that of alignmentList; -1 sends nothing.
    static const char *const names[] = {"AlignLeft", "AlignCenter", "AlignRight"};
    if (index >= 0 && index < 3)
        sendSceneItem(QStringLiteral("lumaCraft:Alignment"), QLatin1String(names[index]));
}

void ItemProperty::fontDirectionChanged(int index)
{
    if (index == 0 || index == 1)
        sendSceneItem(QStringLiteral("lumaCraft:TextDirection"), index == 0 ? QStringLiteral("H") : QStringLiteral("V"));
}

void ItemProperty::fontSpaceHChanged(double value)
{
    sendNumber(QStringLiteral("lumaCraft:WordSpacing"), value);
}

void ItemProperty::fontSpaceVChanged(double value)
{
    sendNumber(QStringLiteral("lumaCraft:LineSpacing"), value);
}

void ItemProperty::imageProccssingComboChanged(int index)
{
    // Only indices inside imageModes() are sent; -1 from an emptied list is ignored.
    if (index >= 0 && index < imageModes().size())
        sendSceneItem(QStringLiteral("lumacraft:image"), imageModes().at(index));
}

// ---- print parameters ----

void ItemProperty::printModeComboChanged(int index)
{
    // Edge mode clears the fill; both filled modes set the same fill value.
    const QString fill = index == 0 ? QStringLiteral("none") : QStringLiteral("#80000000");
    // FillAndCut is written only when it is chosen or when the panel last showed it, so a plain
    // edge or fill change does not add that attribute.
    if (index == 2) {
        sendSceneItemList({QStringLiteral("fill"), QLatin1String(NativeAttribute::FillAndCut)},
                          {fill, QStringLiteral("1")});
        shownFillAndCut = true;
    } else if ((index == 0 || index == 1) && shownFillAndCut) {
        sendSceneItemList({QStringLiteral("fill"), QLatin1String(NativeAttribute::FillAndCut)},
                          {fill, QStringLiteral("0")});
        shownFillAndCut = false;
    } else if (index == 0 || index == 1) {
        sendSceneItem(QStringLiteral("fill"), fill);
    }
}

void ItemProperty::scanAngleChanged(double value)
{
    sendNumber(QStringLiteral("lumacraft:scanAngle"), value);
}

void ItemProperty::scanGapSpinChanged(double value)
{
    sendNumber(QStringLiteral("lumacraft:scanAccuracy"), value);
}

void ItemProperty::overScanSpinChanged(double value)
{
    sendNumber(QStringLiteral("lumacraft:scanBuffer"), value);
}

void ItemProperty::scanErrSpinChanged(double value)
{
    sendNumber(QStringLiteral("lumacraft:scanError"), value);
}

void ItemProperty::engraveXSpinChanged(double value)
{
    qDebug() << "XMotorMovementError" << value;
    sendNumber(QStringLiteral("lumacraft:XMotorMovementError"), value);
}

void ItemProperty::engraveYSpinChanged(double value)
{
    qDebug() << "YMotorMovementError" << value;
    sendNumber(QStringLiteral("lumacraft:YMotorMovementError"), value);
}

void ItemProperty::scanTimesSpinChanged(double value)
{
    sendNumber(QStringLiteral("lumacraft:scanTimes"), value);
}

void ItemProperty::scanPowerSpinChanged(double value)
{
    updatePowerLabel();
    sendNumber(QStringLiteral("lumacraft:scanPower"), value);
}

void ItemProperty::scanSpeedSpinChanged(double value)
{
    updateSpeedLabel();
    sendNumber(QStringLiteral("lumacraft:scanSpeed"), value);
}

void ItemProperty::updatePowerLabel()
{
    // Shows what the percentage gives on the device. Example: device power 80 and box 50 show
    // "40%".
    powerLabel->setText(number(devicePrintPower * powerSpin->value() / 100) + QStringLiteral("%"));
}

void ItemProperty::updateSpeedLabel()
{
    // Example: device speed 200 and box 25 show "50mm/s".
    speedLabel->setText(number(devicePrintSpeed * speedSpin->value() / 100) + QStringLiteral("mm/s"));
}

void ItemProperty::printAdvanceSettings(bool checked)
{
    advancedButton->setText(checked ? tr("隐藏设置") : tr("高级设置"));
    advancedPart->setVisible(checked);
}

void ItemProperty::printDefaultSettings(bool)
{
    defaultSettings();
}

void ItemProperty::printSaveAsDefaultSettings(bool)
{
    saveAsDefaultSettings();
}

void ItemProperty::printInterpolationTest(bool)
{
    // The host asks about unsaved changes and keeps the loaded design
    // untitled, so a later save cannot overwrite the user's file.
    if (host)
        host->svgClicked(QLatin1String(TestDesign));
}

void ItemProperty::printParameterHelp(bool)
{
    // The manual in the language the program speaks: the chosen one, or
    // without a choice the system's, as at start-up.
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    const QString key = QStringLiteral("languages/language");
    // A stored language choice wins, and only "Chinese" opens the Chinese manual. With no choice,
    // the system locale decides.
    const bool chinese = settings.contains(key) ? settings.value(key).toString() == QLatin1String("Chinese")
                                                : QLocale().language() == QLocale::Chinese;
    QDesktopServices::openUrl(QUrl(QLatin1String(chinese ? ManualChinese : ManualOther)));
}

// ---- sending ----

void ItemProperty::sendNumber(const QString &name, double value)
{
    // NaN or infinite values are not sent.
    if (std::isfinite(value))
        sendSceneItem(name, number(value));
}

void ItemProperty::sendSceneItem(const QString &name, const QString &value)
{
    sendSceneItemList(QList<QString>{name}, QList<QString>{value});
}

void ItemProperty::sendSceneItemList(const QList<QString> &names, const QList<QString> &values)
{
    // Without a host, every edit is dropped.
    if (host)
        host->setSceneItemProperty(names, values);
}

// ---- receiving ----

void ItemProperty::setSelectItemParms(const QMap<QString, QString> &atts, const QRectF &bound)
{
    // Geometry is set first. The groups are hidden and shownFillAndCut is reset, so each selection
    // starts fresh and the loop shows only what its attributes ask for.
    setSpinBoxRectF(bound);
    characterGroup->hide();
    imageGroup->hide();
    shownFillAndCut = false;
    for (auto it = atts.constBegin(); it != atts.constEnd(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        // An empty value leaves its box as it was; keys not listed below are ignored.
        if (value.isEmpty())
            continue;
        double v = 0;
        // Parsed once per entry. The text keys ignore it; the keys past the !isNumber branch use
        // it.
        const bool isNumber = finiteNumber(value, &v);
        if (key == QLatin1String("fill")) {
            setBlocked(engraveModeList, value == QLatin1String("none") ? 0 : 1);
            shownFillAndCut = false;
        } else if (key == QLatin1String("fillAndCut")) {
            // Read after "fill" (keys come in order): a filled item that is cut too.
            if (value == QLatin1String("1") && engraveModeList->currentIndex() == 1) {
                setBlocked(engraveModeList, 2);
                shownFillAndCut = true;
            }
        } else if (key == QLatin1String("textFamily")) {
            const QSignalBlocker blocker(fontList);
            fontList->setCurrentFont(QFont(value));
        } else if (key == QLatin1String("rotation")) {
            // Items at different angles: the box starts from 0 for them all.
            selectionAngle = isNumber ? v : 0;
            setBlocked(rotateSpin, selectionAngle);
        } else if (key == QLatin1String("word")) {
            characterGroup->show();
        } else if (key == QLatin1String("image")) {
            imageGroup->show();
            const int index = imageModes().indexOf(value);
            if (index >= 0)
                setBlocked(imageModeList, index);
        } else if (key == QLatin1String("imageNegative")) {
            const QSignalBlocker blocker(negativeBox);
            negativeBox->setChecked(value == QLatin1String("1"));
        } else if (key == QLatin1String("airAssist")) {
            // Without a choice of its own an item shows the air off: the box
            // then asks for what the user sees.
            const QSignalBlocker blocker(airAssistBox);
            airAssistBox->setChecked(value == QLatin1String(AirAssistOn));
        } else if (key == QLatin1String("fillPattern")) {
            const int index = fillPatterns().indexOf(value);
            if (index >= 0)
                setBlocked(fillPatternList, index);
        } else if (key == QLatin1String("laserMode")) {
            if (value == QLatin1String(LaserModeConstant))
                setBlocked(laserModeList, 1);
            else if (value == QLatin1String(LaserModeDynamic))
                setBlocked(laserModeList, 0);
        } else if (key == QLatin1String("alignment")) {
            const int index = QStringList{QStringLiteral("AlignLeft"), QStringLiteral("AlignCenter"),
                                          QStringLiteral("AlignRight")}
                                  .indexOf(value);
            if (index >= 0)
                setBlocked(alignmentList, index);
        } else if (key == QLatin1String("textDirection")) {
            if (value == QLatin1String("H"))
                setBlocked(directionList, 0);
            else if (value == QLatin1String("V"))
                setBlocked(directionList, 1);
        } else if (!isNumber) {
            // Every key after this point needs a finite number; other text leaves the box showing
            // its earlier value.
            continue;
        } else if (key == QLatin1String("textSize")) {
            // Design units to millimetres, the reverse of fontSizeChanged.
            setBlocked(fontSizeSpin, v * sceneRealRatio);
        } else if (key == QLatin1String("lineSpacing")) {
            setBlocked(lineSpacingSpin, v);
        } else if (key == QLatin1String("wordSpacing")) {
            setBlocked(wordSpacingSpin, v);
        } else if (key == QLatin1String("scanPower")) {
            setBlocked(powerSpin, v);
            // setBlocked keeps the box's signal from running, so the label is updated here by
            // hand.
            updatePowerLabel();
        } else if (key == QLatin1String("scanSpeed")) {
            setBlocked(speedSpin, v);
            updateSpeedLabel();
        } else if (key == QLatin1String("scanTimes")) {
            setBlocked(passesSpin, v);
        } else if (key == QLatin1String("scanBuffer")) {
            setBlocked(overScanSpin, v);
        } else if (key == QLatin1String("scanAccuracy")) {
            setBlocked(lineGapSpin, v);
        } else if (key == QLatin1String("scanAngle")) {
            setBlocked(angleSpin, v);
        } else if (key == QLatin1String("scanError")) {
            setBlocked(scanErrSpin, v);
        } else if (key == QLatin1String("XMotorMovementError")) {
            setBlocked(xErrSpin, v);
        } else if (key == QLatin1String("YMotorMovementError")) {
            setBlocked(yErrSpin, v);
        } else if (key == QLatin1String("kerfWidth")) {
            setBlocked(kerfSpin, v);
        } else if (key == QLatin1String("imageBrightness")) {
            setBlocked(brightnessSpin, v);
        } else if (key == QLatin1String("imageContrast")) {
            setBlocked(contrastSpin, v);
        } else if (key == QLatin1String("imageGamma")) {
            setBlocked(gammaSpin, v);
        } else if (key == QLatin1String("imageMinPower")) {
            setBlocked(minPowerSpin, v);
        } else if (key == QLatin1String("imageMaxPower")) {
            setBlocked(maxPowerSpin, v);
        }
    }
}

void ItemProperty::putSetMessage(const QStringList &message)
{
    for (const QString &text : message)
        messageAnalysis(text);
}

void ItemProperty::messageAnalysis(const QString &text)
{
    // The first field is the message code and the second its value; fewer than two fields drops
    // the message.
    const QStringList fields = getNumbersFromStr(text);
    if (fields.size() < 2)
        return;
    bool ok = false;
    // A code that is not an integer drops the message.
    const int code = fields.first().toInt(&ok);
    if (!ok)
        return;
    double value = 0;
    // The value may be missing or not a number. Each case checks hasValue itself, and the version
    // case reads its own text.
    const bool hasValue = finiteNumber(fields.at(1), &value);
    switch (code) {
    case ItemPrintSpeed:
        // Only the result label follows the device panel; the elements keep
        // their percentages, so nothing is sent to the scene.
        if (hasValue && value > 0) {
            devicePrintSpeed = value;
            updateSpeedLabel();
        }
        break;
    case ItemPrintPower:
        // Zero power is accepted; zero speed is not.
        if (hasValue && value >= 0) {
            devicePrintPower = value;
            updatePowerLabel();
        }
        break;
    case ItemHardwareVersion: {
        // The version is read as text from the whole message, not from the parsed fields, and must
        // pass strictVersion.
        const QString version = panelMessageValueText(text).trimmed();
        const QVersionNumber received = strictVersion(version);
        qDebug() << "lower hardware version" << version;
        // An invalid version, or the one already stored, changes nothing, so repeated messages do
        // not reset the defaults.
        if (received.isNull() || received == QVersionNumber::fromString(lowerHardWareVersion))
            break;
        // A new machine line changes the defaults that new elements get; the
        // elements already drawn (and the selection) keep their values.
        lowerHardWareVersion = received.toString();
        applyHardwareDefaults();
        {
            // The boxes are silenced so the new defaults are shown without being sent to the
            // selected elements as edits; only the DefaultParameters entries go out.
            const QSignalBlocker b1(lineGapSpin), b2(passesSpin), b3(angleSpin), b4(overScanSpin),
                b5(scanErrSpin), b6(xErrSpin), b7(yErrSpin);
            showDefaultsInBoxes();
        }
        pushDefaultsToScene();
        break;
    }
    default:
        break;
    }
}
