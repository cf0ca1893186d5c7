#pragma once

#include <QByteArray>
#include <QList>

// GRBL character counting: the controller has a receive buffer of fixed size,
// and a sender may keep at most that many bytes of unanswered commands in
// flight. Every counted command is answered by exactly one "ok" or "error:",
// which frees the oldest command's bytes.
class CharacterCounter
{
public:
    // A command in flight: its text, and for a job line its number in the job.
    struct Pending
    {
        QByteArray text;
        int jobLine = 0; // 0: not a job line
    };

    // Controller (re)started with an empty buffer of `bufferSize` bytes.
    void reset(int bufferSize)
    {
        availableBytes = bufferSize;
        pending.clear();
        staleAnswers = 0;
    }

    // The host wrote a soft reset: the commands in flight are thrown away by
    // the controller, and their room is free for what is written after the
    // reset. Answers the controller sent for them before its reset may still
    // be on the way; until its banner arrives (resetConfirmed), that many
    // answers are taken as theirs, not as answers to the newer commands.
    void resetWritten(int bufferSize)
    {
        staleAnswers += pending.size();
        pending.clear();
        availableBytes = bufferSize;
    }
    void resetConfirmed() { staleAnswers = 0; }

    // A write of `length` bytes fits when it leaves at least one byte free.
    bool fits(int length) const { return length < availableBytes; }

    // Books a counted command, if it fits.
    bool take(const QByteArray &text, int jobLine = 0)
    {
        if (!fits(text.size()))
            return false;
        pending.append(Pending{text, jobLine});
        availableBytes -= text.size();
        return true;
    }

    // One answer arrived: the oldest command left the controller's buffer and
    // is handed back in `answered`. False for an answer with nothing pending
    // (a stray "ok").
    bool recoverOnce(Pending *answered = nullptr)
    {
        if (staleAnswers > 0) {
            --staleAnswers;
            return false;
        }
        if (pending.isEmpty())
            return false;
        Pending oldest = pending.takeFirst();
        availableBytes += oldest.text.size();
        if (answered)
            *answered = std::move(oldest);
        return true;
    }

    int available() const { return availableBytes; }
    int pendingCount() const { return pending.size(); }

private:
    int availableBytes = 0;
    int staleAnswers = 0;
    QList<Pending> pending;
};

// When job lines may be streamed into the controller's buffer. A refill starts
// only with at least `threshold` bytes free, and each line must leave
// `reserve` bytes free for panel commands during the job.
struct StreamRules
{
    int reserve = 100;
    int threshold = 300;

    // The maker's boards (1024 bytes or more) keep room for panel commands;
    // a stock board's 128 bytes are all for the job (its panel commands
    // during a job are real-time bytes, which take no room).
    static StreamRules forBuffer(int bufferSize, bool stockBoard)
    {
        if (stockBoard && bufferSize < 1024)
            return StreamRules{0, 0};
        return StreamRules{100, 300};
    }
    bool mayRefill(int available) const { return available >= threshold; }
    bool lineFits(int available, int length) const { return available - reserve >= length && length < available; }
};

// Progress in percent of a job of `total` lines: reported in steps of a
// hundredth of the job (every line for jobs under a hundred lines), and
// always at the last line.
class ProgressSteps
{
public:
    void start(int totalLines)
    {
        total = totalLines;
        done = 0;
        lastReported = 0;
        step = totalLines / 100;
    }
    // `count` more lines done; true with the percent when it is to be reported.
    bool advance(int count, double *percent)
    {
        if (count <= 0 || total <= 0)
            return false;
        done += count;
        const bool finished = done >= total;
        if (done - lastReported < step && !finished)
            return false;
        lastReported = done;
        *percent = double(done) / double(total) * 100.0;
        return true;
    }
    int doneLines() const { return done; }
    int totalLines() const { return total; }

private:
    int total = 0;
    int done = 0;
    int lastReported = 0;
    int step = 0;
};
