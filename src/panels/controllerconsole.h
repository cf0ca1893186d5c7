#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The controller console of the device panel: the lines sent to and received
// from the controller (the last few hundred only), a box to send a command,
// the machine state, the meaning of the last alarm and the live position.
// Everything shown here comes from the controller and is shown as plain text.
class ControllerConsole : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 500;

    explicit ControllerConsole(QWidget *parent = nullptr);

    void appendLine(const QString &line);
    void setMachineState(const QString &state);
    // The last alarm; an empty text clears it.
    void setAlarm(const QString &alarm);
    void setLivePosition(double x, double y);
    // Back to the look of a machine that is not connected.
    void clearMachine();
    // Whether a command may be typed and sent.
    void setCommandEnabled(bool enabled);

signals:
    void commandEntered(const QString &command);

private:
    void sendTyped();

    QLabel *stateLabel = nullptr;
    QLabel *alarmLabel = nullptr;
    QLabel *positionLabel = nullptr;
    QPlainTextEdit *log = nullptr;
    QLineEdit *input = nullptr;
    QPushButton *sendButton = nullptr;
};
