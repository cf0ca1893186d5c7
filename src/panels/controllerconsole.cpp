/*
 * Shows the controller's traffic and status in a group box and lets the user send a command. The
 * constructor builds a status grid (state, live position, alarm), a capped read-only log and an
 * input row, then calls clearMachine to show the disconnected look. Callers push text in through
 * appendLine, setMachineState, setAlarm and setLivePosition. The Send button and Return both go
 * through sendTyped, which emits commandEntered. setCommandEnabled gates that path.
 */
#include "panels/controllerconsole.h"

#include "common/objectnames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ON = ObjectNames::Panel;

ControllerConsole::ControllerConsole(QWidget *parent)
    : QGroupBox(tr("控制台"), parent)
{
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("机器状态:"), this), 0, 0);
    stateLabel = new QLabel(this);
    stateLabel->setObjectName(QLatin1String(ON::MachineStateLabel));
    grid->addWidget(stateLabel, 0, 1);
    grid->addWidget(new QLabel(tr("当前位置:"), this), 1, 0);
    positionLabel = new QLabel(this);
    positionLabel->setObjectName(QLatin1String(ON::LivePositionLabel));
    grid->addWidget(positionLabel, 1, 1);
    alarmLabel = new QLabel(this);
    alarmLabel->setObjectName(QLatin1String(ON::AlarmLabel));
    alarmLabel->setWordWrap(true);
    alarmLabel->setStyleSheet(QStringLiteral("QLabel { color: #B03A2E; }"));
    grid->addWidget(alarmLabel, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // All three labels show text from the controller, so rich-text detection is turned off and any
    // markup in it is shown literally.
    for (QLabel *label : {stateLabel, positionLabel, alarmLabel})
        label->setTextFormat(Qt::PlainText);

    log = new QPlainTextEdit(this);
    log->setObjectName(QLatin1String(ON::ConsoleLog));
    log->setReadOnly(true);
    // With the block count capped, the document drops its oldest lines once MaxLines is reached,
    // so the log's memory stays bounded.
    log->setMaximumBlockCount(MaxLines);
    log->setMinimumHeight(120);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    log->setFont(fixed);

    input = new QLineEdit(this);
    input->setObjectName(QLatin1String(ON::ConsoleInput));
    input->setPlaceholderText(tr("输入控制器命令，例如 $$"));
    input->setMaxLength(120);
    sendButton = new QPushButton(tr("发送"), this);
    sendButton->setObjectName(QLatin1String(ON::ConsoleSendButton));
    sendButton->setFixedHeight(30);
    connect(sendButton, &QPushButton::clicked, this, &ControllerConsole::sendTyped);
    connect(input, &QLineEdit::returnPressed, this, &ControllerConsole::sendTyped);

    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(input, 1);
    inputRow->addWidget(sendButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(log);
    layout->addLayout(inputRow);
    clearMachine();
}

void ControllerConsole::appendLine(const QString &line)
{
    // appendPlainText never interprets markup.
    log->appendPlainText(line);
}

void ControllerConsole::setMachineState(const QString &state)
{
    stateLabel->setText(state);
    // Any state other than Alarm means the alarm is over, so its explanation is removed; a
    // repeated Alarm state keeps it.
    if (state != QLatin1String("Alarm"))
        alarmLabel->clear();
}

void ControllerConsole::setAlarm(const QString &alarm)
{
    if (alarm.isEmpty()) {
        alarmLabel->clear();
        return;
    }
    alarmLabel->setText(tr("报警：%1").arg(alarm));
    // The alarm also goes into the log with a leading "! ", so it stays in the history after the
    // label is cleared.
    appendLine(QStringLiteral("! ") + alarm);
}

void ControllerConsole::setLivePosition(double x, double y)
{
    // Three decimals each: x 12.5 and y 3 show "X 12.500  Y 3.000 mm".
    positionLabel->setText(QStringLiteral("X %1  Y %2 mm")
                               .arg(QString::number(x, 'f', 3), QString::number(y, 'f', 3)));
}

void ControllerConsole::clearMachine()
{
    stateLabel->setText(tr("未连接"));
    alarmLabel->clear();
    positionLabel->setText(QStringLiteral("-"));
}

void ControllerConsole::setCommandEnabled(bool enabled)
{
    input->setEnabled(enabled);
    sendButton->setEnabled(enabled);
}

void ControllerConsole::sendTyped()
{
    // Both the button and Return reach here; this check keeps a command from being sent while the
    // console is disabled.
    if (!input->isEnabled())
        return;
    const QString command = input->text().trimmed();
    if (command.isEmpty())
        return;
    // Only trimmed, non-empty text is emitted, and the field is emptied first so it is ready for
    // the next command.
    input->clear();
    emit commandEntered(command);
}
