#pragma once

#include "gcode/gcodebuffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class LowerGrbl;
class QThread;
class QTimer;

// Sends one job to the controller on a given port without any window: starts
// the device link on its own thread, connects the port directly, identifies
// the controller, sends the job and finishes when the controller has run it.
// Used by the command line ("--send FILE --port PATH").
class DeviceJobRunner : public QObject
{
    Q_OBJECT
public:
    // How a run ended.
    enum Outcome {
        Done = 0,          // the controller ran the whole job
        DeviceFailed = 1,  // no controller, refused, link lost, stopped answering, alarm
        LinesRejected = 2, // the controller rejected job lines (job stopped, or counted to the end)
    };

    struct Options
    {
        bool standardGrbl = false;        // a stock GRBL 1.1 board
        bool continueOnLineError = false; // count rejected lines instead of stopping
        // For tests: the controller's time to answer the reset, the package
        // time-out, the silence watch and the homing limit.
        int scanIntervalMs = 2500;
        int packageTimeoutMs = 50000;
        int silenceQuietMs = 10000;
        int silenceAnswerMs = 10000;
        int homingLimitMs = 240000;
        // How long a job stopped by a reset waits for the controller's
        // alarm before it ends (the reset is answered within milliseconds).
        int resetAnswerMs = 1500;
    };

    explicit DeviceJobRunner(QObject *parent = nullptr);
    ~DeviceJobRunner() override;

    void setOptions(const Options &options);

    // Starts sending the program's own records (a generated job), or the
    // lines of a G-code file as written. Ends with finished().
    void start(const QString &portPath, const QList<GCodeBuffer> &job);
    void startLines(const QString &portPath, const QList<QByteArray> &lines, const QList<int> &sourceLines);

    bool isRunning() const { return running; }

signals:
    void progress(double percent);
    // Something the user should know that does not end the job by itself.
    void warning(const QString &message);
    void finished(int outcome, const QString &message);

    // To the link (queued onto its thread).
    void linkMessage(QStringList message);
    void linkJob(QList<GCodeBuffer> job);
    void linkLines(QList<QByteArray> lines, QList<int> sourceLines);

private slots:
    void onPanelMessage(const QStringList &message);

private:
    void launch(const QString &portPath);
    void finish(int outcome, const QString &message);
    // Ends the run once the controller has had time to answer the reset the
    // link gave it, so that an alarm it raises is named with the end.
    void finishAfterReset(int outcome, const QString &message);
    void stopLink();

    Options options;
    QThread *thread = nullptr;
    LowerGrbl *link = nullptr;
    QList<GCodeBuffer> pendingJob;
    QList<QByteArray> pendingLines;
    QList<int> pendingSourceLines;
    bool sendLines = false;
    QString port;
    bool running = false;
    int rejectedLines = 0;
    QString alarm; // the alarm the controller is in ("N meaning"); empty when none
    QTimer *resetWait = nullptr;
    int endingOutcome = Done;
    QString endingMessage;
};
