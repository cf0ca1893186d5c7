#include "gcode/jobtime.h"

#include <algorithm>
#include <cmath>

namespace {

// The words of one record as its text form carries them.
struct Words
{
    int g = -1; // -1: none
    int m = -1;
    bool hasX = false;
    bool hasY = false;
    double x = 0;
    double y = 0;
    bool hasS = false;
    double s = 0;
    bool hasF = false;
    double f = 0;
};

// Values reach the controller with four decimals.
double asWritten(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

bool wordsOf(const GCodeBuffer &record, Words &words)
{
    if (record.isEndMarker())
        return false; // an empty line
    for (double v : {record.g(), record.x(), record.y(), record.s(), record.f(), record.m()}) {
        if (!std::isfinite(v))
            return false;
    }
    if (record.hasG())
        words.g = record.g() == GCodeBuffer::RapidWordG00 ? 0 : int(std::trunc(record.g()));
    if (record.hasM())
        words.m = int(std::trunc(record.m()));
    words.hasX = record.hasX();
    words.hasY = record.hasY();
    words.x = asWritten(record.x());
    words.y = asWritten(record.y());
    words.hasS = record.hasS();
    words.s = asWritten(record.s());
    words.hasF = record.hasF();
    words.f = asWritten(record.f());
    return true;
}

bool isFeedMotion(int motion)
{
    return motion == 1 || motion == 2 || motion == 3;
}

// The controller's modal state, as far as timing and burning depend on it.
struct Modal
{
    int motion = 0;      // 0 rapid, 1 linear (2, 3 arcs)
    bool relative = false;
    double feed = 0;     // mm/min, 0 until an F word
    int spindle = 5;     // 3 constant, 4 dynamic, 5 off
    double power = 0;
    int coolant = 9;     // 7, 8 on; 9 off
    QPointF position;    // mm
};

} // namespace

JobTimeEstimate estimateJobTime(const QList<GCodeBuffer> &job, const MachineLimits &limits)
{
    JobTimeEstimate estimate;
    estimate.recordEndSeconds.resize(job.size());
    MotionPlanner planner(limits);
    // The head runs at the speed the board reads from the F word.
    const double feedUnit =
        limits.feedUnitMmPerMin > 0 && std::isfinite(limits.feedUnitMmPerMin) ? limits.feedUnitMmPerMin : 1.0;
    Modal state;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto include = [&](const QPointF &p) {
        if (!estimate.anyPoint) {
            minX = maxX = p.x();
            minY = maxY = p.y();
            estimate.anyPoint = true;
            return;
        }
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    };

    for (int index = 0; index < job.size(); ++index) {
        Words words;
        if (!wordsOf(job.at(index), words))
            continue;
        int motion = state.motion;
        bool motionWord = false;
        switch (words.g) {
        case 0:
        case 1:
            motion = words.g;
            motionWord = true;
            break;
        case 2:
        case 3:
            // A record carries no arc centre: the controller refuses the line.
            continue;
        case 90:
            state.relative = false;
            break;
        case 91:
            state.relative = true;
            break;
        case 4:
            // A dwell without its time waits for the buffer only.
            planner.synchronize();
            break;
        default:
            break;
        }
        const bool axisWords = words.hasX || words.hasY;
        if (isFeedMotion(motion) && axisWords && !words.hasF && !(state.feed > 0))
            continue; // refused: no feed rate yet
        if (words.hasF)
            state.feed = words.f;

        const bool isMotion = axisWords;
        const bool spindleOn = state.spindle == 3 || state.spindle == 4;
        // A power change waits for the buffer unless it rides on a move.
        bool powerSync = false;
        if (words.hasS && words.s != state.power) {
            if (spindleOn && (!limits.laserMode || !isMotion))
                powerSync = true;
            state.power = words.s;
        } else if (limits.laserMode && state.spindle == 3 && !isMotion && motionWord
                   && isFeedMotion(state.motion) != isFeedMotion(motion)) {
            // Constant-power lasers switch between cutting and rapid mode at rest.
            powerSync = true;
        }
        if (powerSync)
            planner.synchronize();
        if (words.m == 3 || words.m == 4 || words.m == 5) {
            if (words.m != state.spindle)
                planner.synchronize();
            state.spindle = words.m;
        } else if (words.m == 7 || words.m == 8 || words.m == 9) {
            if (words.m != state.coolant)
                planner.synchronize();
            state.coolant = words.m;
        } else if (words.m == 2 || words.m == 30) {
            planner.synchronize();
            state.spindle = 5;
            state.coolant = 9;
            state.relative = false;
            state.motion = 1;
        }
        if (words.m != -1 && !axisWords) {
            state.motion = motion;
            continue;
        }
        state.motion = motion;
        if (!isMotion)
            continue;

        QPointF target = state.position;
        if (state.relative) {
            if (words.hasX)
                target.rx() += words.x;
            if (words.hasY)
                target.ry() += words.y;
        } else {
            if (words.hasX)
                target.setX(words.x);
            if (words.hasY)
                target.setY(words.y);
        }
        const double length = std::hypot(target.x() - state.position.x(), target.y() - state.position.y());
        const bool fires = motion != 0 && (state.spindle == 3 || state.spindle == 4) && state.power > 0;
        const bool moved = planner.addLine(target, state.feed * feedUnit, motion == 0, index);
        // A move that ends where it starts (a rapid included) waits for the
        // buffer in constant-power laser mode: the controller sets the laser
        // for that point.
        if (!moved && limits.laserMode && state.spindle == 3)
            planner.synchronize();
        if (fires) {
            estimate.burnMm += length;
            estimate.burns = estimate.burns || length > 0;
        } else {
            estimate.travelMm += length;
        }
        include(state.position);
        include(target);
        state.position = target;
    }
    estimate.seconds = planner.finish();

    // Each record is done when the last move up to it is.
    double time = 0;
    int next = 0;
    for (const MotionPlanner::Done &done : planner.doneMoves()) {
        for (; next < done.tag; ++next)
            estimate.recordEndSeconds[next] = time;
        time = done.endSeconds;
        estimate.recordEndSeconds[next++] = time;
    }
    for (; next < job.size(); ++next)
        estimate.recordEndSeconds[next] = time;
    if (estimate.anyPoint)
        estimate.extentMm = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return estimate;
}
