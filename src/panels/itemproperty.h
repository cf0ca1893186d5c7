#pragma once

#include "common/designunits.h"
#include "device/panelmessage.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class FontComboBox;
class MaterialPresets;
class PanelHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The item property panel: position, size and rotation of the selection, its
// text settings, image mode and print parameters, and the default print
// parameters that new elements receive (one factory set per hardware line).
// It changes nothing by itself: every edit goes to the host as attribute
// names and values for the selected items, and the selection comes back
// through setSelectItemParms.
class ItemProperty : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char TestDesign[] = ":/parameter_svg/interpolation_v0.1.svg";

    explicit ItemProperty(PanelHost *host, QWidget *parent = nullptr);
    ~ItemProperty() override;

    // Shows the default parameters in the boxes and hands them to the scene.
    void widgetParaConfig();
    // The factory parameters of the stored hardware line (restore button).
    void defaultSettings();
    void saveAsDefaultSettings();
    void setSpinBoxRectF(const QRectF &rect);
    void setItemRect();
    void putSetMessage(const QStringList &message);
    void messageAnalysis(const QString &text);

    void readSettings();
    void writeSettings();

    QString hardwareVersion() const { return lowerHardWareVersion; }
    double defaultScanGap() const { return scanGap; }
    int defaultScanTimes() const { return scanTimes; }
    int defaultScanAngle() const { return scanAngle; }
    double defaultScanErr() const { return scanErr; }
    double defaultOverScan() const { return overScanSize; }
    double defaultXErr() const { return engraveXErr; }
    double defaultYErr() const { return engraveYErr; }

public slots:
    void whLockChanged(bool on);
    void referencePointChanged(int id);
    void xspinChanged(double value);
    void yspinChanged(double value);
    void wspinChanged(double value);
    void hspinChanged(double value);
    void rotateSpinChanged(double value);
    void fontChanged(const QFont &font);
    void fontSizeChanged(double millimetres);
    void fontStyleChanged(int index);
    void fontAlignChanged(int index);
    void fontDirectionChanged(int index);
    void fontSpaceHChanged(double value);
    void fontSpaceVChanged(double value);
    void imageProccssingComboChanged(int index);
    void printModeComboChanged(int index);
    void scanAngleChanged(double value);
    void scanGapSpinChanged(double value);
    void overScanSpinChanged(double value);
    void scanErrSpinChanged(double value);
    void engraveXSpinChanged(double value);
    void engraveYSpinChanged(double value);
    void scanTimesSpinChanged(double value);
    void scanPowerSpinChanged(double value);
    void scanSpeedSpinChanged(double value);
    void printAdvanceSettings(bool checked);
    void printDefaultSettings(bool checked);
    void printSaveAsDefaultSettings(bool checked);
    void printInterpolationTest(bool checked);
    void printParameterHelp(bool checked);
    void sendSceneItem(const QString &name, const QString &value);
    void sendSceneItemList(const QList<QString> &names, const QList<QString> &values);
    void setSelectItemParms(const QMap<QString, QString> &atts, const QRectF &bound);

private:
    QGroupBox *buildTransformGroup();
    QGroupBox *buildCharacterGroup();
    QGroupBox *buildImageGroup();
    QGroupBox *buildPrintGroup();
    QDoubleSpinBox *makeSpin(const char *objectName, int decimals, double min, double max, const QString &suffix,
                             const QString &toolTip);
    void sendNumber(const QString &name, double value);
    void updatePowerLabel();
    void updateSpeedLabel();
    void updateLockIcon();
    void updateSizeBoxes();
    void showDefaultsInBoxes();
    void pushDefaultsToScene();
    void applyHardwareDefaults();

    PanelHost *host = nullptr;

    // stored values
    QString lowerHardWareVersion = QStringLiteral("0.0.0");
    QString lengthUnit = QStringLiteral("mm");
    bool whLock = true;
    double sceneRealRatio = MillimetresPerDesignUnit;
    int referencePoint = 4;
    double scanGap = 0.025;
    int scanTimes = 1;
    int scanAngle = 180;
    double scanErr = 0;
    double overScanSize = 0;
    double engraveXErr = 0;
    double engraveYErr = 0;

    QRectF selectionRect;
    double aspectRatio = 0;
    double devicePrintPower = 100;
    double devicePrintSpeed = 150;

    QButtonGroup *referenceButtons = nullptr;
    QDoubleSpinBox *xSpin = nullptr;
    QDoubleSpinBox *ySpin = nullptr;
    QPushButton *lockButton = nullptr;
    QDoubleSpinBox *wSpin = nullptr;
    QDoubleSpinBox *hSpin = nullptr;
    QDoubleSpinBox *rotateSpin = nullptr;
    // The selection's angle on the canvas as last reported; the rotation box
    // shows it and turns the selection by the difference to what is typed.
    double selectionAngle = 0;
    QGroupBox *characterGroup = nullptr;
    FontComboBox *fontList = nullptr;
    QDoubleSpinBox *fontSizeSpin = nullptr;
    QComboBox *directionList = nullptr;
    QComboBox *styleList = nullptr;
    QComboBox *alignmentList = nullptr;
    QDoubleSpinBox *wordSpacingSpin = nullptr;
    QDoubleSpinBox *lineSpacingSpin = nullptr;
    QGroupBox *imageGroup = nullptr;
    QComboBox *imageModeList = nullptr;
    QDoubleSpinBox *brightnessSpin = nullptr;
    QDoubleSpinBox *contrastSpin = nullptr;
    QDoubleSpinBox *gammaSpin = nullptr;
    QCheckBox *negativeBox = nullptr;
    QDoubleSpinBox *minPowerSpin = nullptr;
    QDoubleSpinBox *maxPowerSpin = nullptr;
    QCheckBox *airAssistBox = nullptr;
    QComboBox *laserModeList = nullptr;
    QComboBox *fillPatternList = nullptr;
    QDoubleSpinBox *kerfSpin = nullptr;
    // The selection shown is engraved and cut: leaving that mode clears it.
    bool shownFillAndCut = false;
    QComboBox *engraveModeList = nullptr;
    QDoubleSpinBox *passesSpin = nullptr;
    QPushButton *advancedButton = nullptr;
    QWidget *advancedPart = nullptr;
    QDoubleSpinBox *powerSpin = nullptr;
    QLabel *powerLabel = nullptr;
    QDoubleSpinBox *speedSpin = nullptr;
    QLabel *speedLabel = nullptr;
    QDoubleSpinBox *lineGapSpin = nullptr;
    QDoubleSpinBox *angleSpin = nullptr;
    QDoubleSpinBox *scanErrSpin = nullptr;
    QDoubleSpinBox *overScanSpin = nullptr;
    QDoubleSpinBox *xErrSpin = nullptr;
    QDoubleSpinBox *yErrSpin = nullptr;
    MaterialPresets *presets = nullptr;
};
