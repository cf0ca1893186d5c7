#pragma once

#include "device/panelmessage.h"
#include "job/joborigin.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class ControllerConsole;
class PanelHost;
class QAction;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSlider;
class ScrollText;

// The device operation panel: connect, start, pause and stop a job, print
// power and speed, jog, frame, pointer laser, positioning tool, roller,
// machine position and machine settings, firmware upgrade and the controller
// console. It owns no device logic: every action is a panel message to the
// device link (through the host), and every report of the link comes back as
// a panel message that turns into widget changes.
//
// Which controls work depends on the link: not connected, only connecting
// and the local values; connected and idle, everything but pause; during a
// job only stop, pause and the print power and speed, so nothing can slip
// lines into a running job.
class LowerOperatePanel : public QWidget
{
    Q_OBJECT
public:
    enum class LinkState { NotConnected, Idle, Printing };

    explicit LowerOperatePanel(PanelHost *host, QWidget *parent = nullptr);
    ~LowerOperatePanel() override;

    // Applies every stored value once (to the link, the item panel, the paint
    // settings and the scene). Called once by the host after construction.
    void widgetParaConfig();

    void putSetMessage(const QStringList &message);
    void messageAnalysis(const QString &text);

    LinkState linkState() const;
    bool isPrinting() const { return printing; }
    // A stop that the host can show wherever the user looks (a tool bar).
    QAction *stopAction() const { return stopJobAction; }
    // The controller console; the host may show it in a place of its own.
    ControllerConsole *controllerConsole() const { return console; }
    // The feed factor of jobs for the board kind chosen (F = mm/s x factor).
    double jobFeedFactor() const;

    void sendLower(SetLower code, const QString &text);
    void sendLowerNum(SetLower code, double value);
    void sendLowerString(SetLower code, const QString &text);
    void sendItemPropertyWidgetValue(SetItemProperty code, double value);
    void sendItemPropertyWidgetStr(SetItemProperty code, const QString &text);
    void sendSvgPaintValue(const QString &name, double value);

    void readSettings();
    void writeSettings();

    // The status line's translated text for a link error reason; an unknown
    // reason is shown as it came. `endsJob` tells whether the job is over.
    static QString linkErrorText(const QString &reason, bool *endsJob = nullptr);

public slots:
    void setAutoConnect(bool checked);
    void setConnectPort(const QString &port);
    void startPrint(bool checked);
    void stopPrint(bool checked);
    void pausePrint(bool checked);
    void setPrintLaser(double value);
    void setPrintLaserSpin(int value);
    void printLaserSliderRelease();
    void setPrintSpeed(double value);
    void setPrintSpeedSpin(int value);
    void printSpeedSliderRelease();
    void moveHome(bool checked);
    void openLaser(bool checked);
    void setIdleLaser(double value);
    void openLocTool(bool checked);
    void setRoller(bool checked);
    void moveFrame(bool checked);
    void moveUp(bool checked);
    void moveDown(bool checked);
    void moveLeft(bool checked);
    void moveRight(bool checked);
    void setMoveSpeed(double value);
    void setMoveDistance(double value);
    void getLowerCoord(bool checked);
    void setLowerCoord(bool checked);
    void workWidthSpinChanged(double value);
    void workHeightSpinChanged(double value);
    void maxSpeedXSpinChanged(double value);
    void maxSpeedYSpinChanged(double value);
    void maxAccXSpinChanged(double value);
    void maxAccYSpinChanged(double value);
    void directionXChanged(int index);
    void directionYChanged(int index);
    void restoreDefaultPara(bool checked);
    void otaButtonClicked(bool checked);
    void advancedSettings(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildConnectGroup();
    QGroupBox *buildPrintGroup();
    QGroupBox *buildMoveGroup();
    QGroupBox *buildSettingsGroup();
    QPushButton *makeButton(const char *objectName, const QString &text, const QString &icon,
                            const QString &toolTip, bool checkable = false);
    QDoubleSpinBox *makeSpin(const char *objectName, int decimals, double min, double max,
                             const QString &suffix, const QString &toolTip);
    void installKeyboardJog();

    void applyPrintPower(double value);
    void applyPrintSpeed(double value);
    void jog(int direction, bool tenfold);
    void finishJob();
    void linkLostCleanup();
    void updateControls();
    void updateFirmwareButton();
    void setStatus(const QString &text);
    void showNotice(const QString &text);
    void askThenRun(const QString &question, SetLower code);
    void sendRunPara(const QString &pattern, double value);
    bool firmwareAvailable() const;
    void handleLinkError(const QString &reason);
    void showAlarmNotice(const QString &alarm);
    void updateConventionText();
    void sendOverride(SetLower code, double value, double base);
    QWidget *buildOriginRows(QWidget *parent);
    void storeJobOrigin();
    void updateOriginControls();

    PanelHost *host = nullptr;

    // stored values
    double printPowerValue = 100;
    double printSpeedValue = 150;
    double idlePowerValue = 5;
    bool laserChecked = false;
    double moveSpeedValue = 200;
    double moveRangeValue = 5;
    double workWidthValue = 150;
    double workHeightValue = 150;

    // The link's own settings (its group), shown and changed here.
    bool standardGrbl = false;
    bool continueOnLineError = false;
    int homeOnConnect = -1;
    bool airAssistFitted = true;

    // Where jobs start; written to the settings at every change, since the
    // window reads it when it makes a job.
    JobOrigin jobOrigin;

    // The print power and speed the running job was made with; changes
    // during the job become overrides relative to them.
    double jobPowerBase = 0;
    double jobSpeedBase = 0;
    bool overridesAvailable = false;

    bool printing = false;
    bool connected = false;
    double maxPrintSpeed = 100;
    QString hardwareVersion;

    ScrollText *statusLine = nullptr;
    QPushButton *connectButton = nullptr;
    QComboBox *portList = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *pauseButton = nullptr;
    QAction *stopJobAction = nullptr;
    QDoubleSpinBox *printPowerSpin = nullptr;
    QSlider *printPowerSlider = nullptr;
    QDoubleSpinBox *printSpeedSpin = nullptr;
    QSlider *printSpeedSlider = nullptr;
    QProgressBar *transferProgress = nullptr;
    QPushButton *frameButton = nullptr;
    QPushButton *homeButton = nullptr;
    QPushButton *laserButton = nullptr;
    QDoubleSpinBox *pointerPowerSpin = nullptr;
    QPushButton *locToolButton = nullptr;
    QPushButton *rollerButton = nullptr;
    QComboBox *rollerAxisList = nullptr;
    QDoubleSpinBox *jogSpeedSpin = nullptr;
    QDoubleSpinBox *jogStepSpin = nullptr;
    QPushButton *upButton = nullptr;
    QPushButton *downButton = nullptr;
    QPushButton *leftButton = nullptr;
    QPushButton *rightButton = nullptr;
    QPushButton *readPositionButton = nullptr;
    QPushButton *setPositionButton = nullptr;
    QDoubleSpinBox *positionXSpin = nullptr;
    QDoubleSpinBox *positionYSpin = nullptr;
    QDoubleSpinBox *workWidthSpin = nullptr;
    QDoubleSpinBox *workHeightSpin = nullptr;
    QPushButton *advancedButton = nullptr;
    QWidget *advancedPart = nullptr;
    QDoubleSpinBox *maxSpeedXSpin = nullptr;
    QDoubleSpinBox *maxSpeedYSpin = nullptr;
    QDoubleSpinBox *accXSpin = nullptr;
    QDoubleSpinBox *accYSpin = nullptr;
    QComboBox *directionXList = nullptr;
    QComboBox *directionYList = nullptr;
    QCheckBox *standardGrblBox = nullptr;
    QCheckBox *continueOnErrorBox = nullptr;
    QCheckBox *homeOnConnectBox = nullptr;
    QCheckBox *airAssistBox = nullptr;
    QComboBox *originList = nullptr;
    QList<QAbstractButton *> anchorButtons;
    QPushButton *setOriginButton = nullptr;
    QLabel *userOriginLabel = nullptr;
    QLabel *conventionLabel = nullptr;
    QLabel *overrideLabel = nullptr;
    QMessageBox *alarmNotice = nullptr;
    QPushButton *restoreButton = nullptr;
    QPushButton *firmwareButton = nullptr;
    QProgressBar *firmwareProgress = nullptr;
    ControllerConsole *console = nullptr;
    QMessageBox *notice = nullptr;
    QMessageBox *confirmation = nullptr;
};
