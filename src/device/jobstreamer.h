#pragma once

#include "device/charactercounter.h"
#include "device/jobqueue.h"
#include "device/panelmessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class LinkClock;
class LinkTimer;

// What the job streamer needs of the device link it works for: the port, the
// panels, and the few commands a job gives the controller on its own.
class StreamerLink
{
public:
    virtual ~StreamerLink() = default;

    // Whether the port takes bytes (a controller was identified on it).
    virtual bool portWritable() const = 0;
    virtual qint64 writeToPort(const QByteArray &bytes) = 0;
    // A soft reset that leaves at once and frees the counted bytes in flight.
    virtual void resetController() = 0;
    virtual void sendNumberToPanel(SetPanel panel, double value) = 0;
    virtual void sendStringToPanel(SetPanel panel, const QString &value) = 0;

    // Whether the controller is expected to answer a status query at once
    // (connected, not homing, not taking a firmware image).
    virtual bool controllerAnswersQueries() const = 0;
    // Whether only unreadable lines came since the last reply understood.
    virtual bool repliesUnreadable() const = 0;
    virtual void askStatus() = 0;
    // Stop and pause as the panel's buttons give them.
    virtual void stopController() = 0;
    virtual void pauseController() = 0;
    // The job's lines are gone: whatever the link held for the job goes too.
    virtual void jobDropped() = 0;
};

// Sends one job at a time to the controller: as lines under GRBL character
// counting (refilled as answers free the buffer), or as compressed packages
// that the controller stores and asks for one by one. It watches a running
// job for a controller that falls silent, holds back a stop or pause that
// would fall into a package, and reports progress and the job's end.
//
// The link reads the replies and hands the streamer what concerns the job.
class JobStreamer : public QObject
{
    Q_OBJECT
public:
    // `counter` is the link's: job lines share the controller's buffer with
    // its other commands.
    JobStreamer(StreamerLink &link, CharacterCounter &counter, LinkClock *clock, QObject *parent = nullptr);

    // The time the controller gets for each step of the package dialogue; the
    // silence a job tolerates before the status query, and the wait for any
    // answer after it.
    void setPackageTimeout(int milliseconds) { packageTimeoutMs = milliseconds; }
    void setSilenceTimeouts(int quietMs, int answerMs);

    // The identified controller: its receive buffer, and whether it takes
    // jobs as packages.
    void setReceiveBuffer(int size, const StreamRules &rules);
    void setPackageMode(bool packages) { packageMode = packages; }
    bool takesPackages() const { return packageMode; }

    // A job runs (or waits for its lines), or a part is in transfer.
    bool isRunning() const { return printing; }
    bool isTransferring() const { return transferBusy; }
    bool isBusy() const { return printing || transferBusy; }
    // The running job is answered line by line.
    bool streamsLines() const { return printing && !packageMode; }
    // Every line is answered; the job ends when the controller stands idle.
    bool waitsForIdle() const { return printing && awaitingIdle; }
    // The controller runs a stored job on its own.
    bool runsStoredJob() const { return printing && !awaitingIdle && packageMode; }
    bool hasLinesLeft() const { return !jobList.isEmpty(); }

    // A job under way whose lines come later (it waits for the controller's
    // settings): the link's other commands wait, and the controller is watched.
    void awaitLines();
    // Starts `job` (not empty). The link has checked that none runs.
    void start(JobQueue job);
    // Writes as many of the job's lines as the controller's buffer takes.
    void refill();
    // A job line was answered ("ok", or an error that does not stop the job);
    // true when that was the last: the job then ends once the controller
    // stands idle, and the link should ask for its status.
    bool lineAnswered();
    // A job line was rejected, and the job goes on.
    void countRejectedLine() { ++rejectedLines; }
    // The controller rejected a job line: the job stops there.
    void stopAtRejectedLine(const QString &detail);
    // The controller ran the end of the program.
    void finish();

    // The package dialogue: the controller asks for the next part's
    // announcement, for its payload, and confirms it.
    void partAsked();
    void payloadAsked();
    void partReceived();

    // The user's stop and pause could not be written (a part is in
    // transfer): they are carried out when it is confirmed.
    void holdStop() { stopPending = true; }
    void holdPause(bool held) { pausePending = held; }
    // The controller was reset on the user's stop: the job is over.
    void stopped();
    // The controller stopped the job on its own (an alarm): its lines and
    // any part in transfer are dropped.
    void end();
    // The job's lines are dropped; the link deals with the controller (it
    // reset it, or the job never got its lines).
    void dropJob();
    // The controller or the connection is gone: nothing of the job remains,
    // not even a stop held back for it.
    void abandon();

    // Re-arms the silence watch after a reply understood (or stops it when
    // no job needs it).
    void restartSilenceWatch();

private slots:
    void packageTimedOut();
    void silenceTimedOut();

private:
    void addDoneLines(int count);
    bool writeUncountedLine(const QByteArray &line);
    bool packNextPart();
    void endWithError(const QString &reason);
    void clearJob();
    bool silenceWatchApplies() const;

    StreamerLink &link;
    CharacterCounter &counter;
    JobQueue jobList;
    bool printing = false;
    bool packageMode = false;
    int receiveBufferSize = 0;
    StreamRules streamRules;
    ProgressSteps progress;
    int rejectedLines = 0;
    bool awaitingIdle = false;
    bool stopPending = false;
    bool pausePending = false;

    // Package transfer.
    QByteArray packageBuffer;
    int partNumber = 0;
    int partRecords = 0;
    bool transferBusy = false;
    LinkTimer *transferTimer = nullptr;
    int packageTimeoutMs = 50000;

    // Silence watch.
    LinkTimer *silenceTimer = nullptr;
    int silenceQuietMs = 10000;
    int silenceAnswerMs = 10000;
    bool silenceQueried = false;
};
