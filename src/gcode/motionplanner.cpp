/*
 * Estimates the time a GRBL-style controller needs for a stream of straight moves. addLine rounds
 * each target to whole steps and queues a Block with its length, its squared nominal speed, its
 * acceleration along the move and the highest entry speed its junction allows. synchronize marks
 * the next block as starting from rest and collects dwell time. finish plans each block against at
 * most blockBufferSize - 1 later blocks that are not separated from it by a rest. It then sums
 * trapezoid times and records each block's end time. Speeds are kept squared throughout.
 */
#include "gcode/motionplanner.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for "no limit", used for a straight-on junction and for an axis that does not move.
constexpr double hugeValue = 1e38;
// The slowest feed the controller plans with, mm/min.
constexpr double minimumFeedMmPerMin = 1.0;

// The largest value along `unit` that keeps every axis within its own limit.
double limitAlong(const double (&perAxis)[2], const double (&unit)[2])
{
    // For rates {300, 200} mm/s along unit (0.6, 0.8): 300 / 0.6 = 500 and 200 / 0.8 = 250, so 250
    // mm/s.
    double limit = hugeValue;
    for (int axis = 0; axis < 2; ++axis) {
        if (unit[axis] != 0)
            limit = std::min(limit, std::fabs(perAxis[axis] / unit[axis]));
    }
    return limit;
}

} // namespace

double trapezoidSeconds(double length, double entrySq, double exitSq, double nominalSq, double accel)
{
    // A zero, negative or NaN length takes no time.
    if (!(length > 0))
        return 0;
    const double nominal = std::sqrt(nominalSq);
    // Without acceleration the whole move runs at nominal speed.
    if (!(accel > 0))
        return length / nominal;
    entrySq = std::min(entrySq, nominalSq);
    exitSq = std::min(exitSq, nominalSq);
    const double accelLength = (nominalSq - entrySq) / (2 * accel);
    const double decelLength = (nominalSq - exitSq) / (2 * accel);
    const double entry = std::sqrt(entrySq);
    const double exit = std::sqrt(exitSq);
    // With nominal 100 mm/s, accel 1000 and rest at both ends, each ramp is 5 mm long. A 20 mm
    // move takes 0.1 + 0.1 + 10 / 100 = 0.3 s.
    if (accelLength + decelLength <= length)
        return (nominal - entry) / accel + (nominal - exit) / accel + (length - accelLength - decelLength) / nominal;
    // No cruise: the peak speed where the two ramps meet.
    const double peakSq = std::max({(2 * accel * length + entrySq + exitSq) / 2, entrySq, exitSq});
    const double peak = std::sqrt(peakSq);
    return std::max(0.0, (peak - entry) / accel) + std::max(0.0, (peak - exit) / accel);
}

MotionPlanner::MotionPlanner(const MachineLimits &limits)
    : mLimits(limits)
{
    for (int axis = 0; axis < 2; ++axis) {
        // A zero, negative or NaN setting fails the test and falls back to the stock value.
        if (!(mLimits.stepsPerMm[axis] > 0) || !std::isfinite(mLimits.stepsPerMm[axis]))
            mLimits.stepsPerMm[axis] = 80;
        if (!(mLimits.maxRateMmPerMin[axis] > 0) || !std::isfinite(mLimits.maxRateMmPerMin[axis]))
            mLimits.maxRateMmPerMin[axis] = 20000;
        if (!(mLimits.accelerationMmPerS2[axis] > 0) || !std::isfinite(mLimits.accelerationMmPerS2[axis]))
            mLimits.accelerationMmPerS2[axis] = 3000;
    }
    if (!(mLimits.junctionDeviationMm >= 0) || !std::isfinite(mLimits.junctionDeviationMm))
        mLimits.junctionDeviationMm = 0.01;
    // At least 2, so the look-ahead depth in finish() is at least 1.
    mLimits.blockBufferSize = std::max(2, mLimits.blockBufferSize);
}

bool MotionPlanner::addLine(const QPointF &target, double feedMmPerMin, bool rapid, int tag)
{
    const double wanted[2] = {target.x(), target.y()};
    long steps[2];
    double delta[2];
    double lengthSq = 0;
    for (int axis = 0; axis < 2; ++axis) {
        if (!std::isfinite(wanted[axis]))
            return false;
        // At 80 steps/mm, x = 10.004 rounds to step 800, the same as 10.0. delta is taken between
        // step positions, so rounding does not build up from move to move.
        steps[axis] = std::lround(wanted[axis] * mLimits.stepsPerMm[axis]);
        delta[axis] = double(steps[axis] - mPosition[axis]) / mLimits.stepsPerMm[axis];
        lengthSq += delta[axis] * delta[axis];
    }
    // A dropped move leaves the previous direction and mEmpty unchanged, so the next junction is
    // measured against the last real move.
    if (steps[0] == mPosition[0] && steps[1] == mPosition[1])
        return false;
    mPosition[0] = steps[0];
    mPosition[1] = steps[1];
    const double length = std::sqrt(lengthSq);
    const double unit[2] = {delta[0] / length, delta[1] / length};

    // Per-axis limits in seconds.
    const double ratePerS[2] = {mLimits.maxRateMmPerMin[0] / 60, mLimits.maxRateMmPerMin[1] / 60};
    const double rapidRate = limitAlong(ratePerS, unit);
    // mm/min becomes mm/s. A feed above the axes' rate is capped at rapidRate.
    double nominal = rapid || !(feedMmPerMin > 0) ? rapidRate : std::min(feedMmPerMin / 60, rapidRate);
    nominal = std::max(nominal, minimumFeedMmPerMin / 60);

    Block block;
    block.length = length;
    block.nominalSq = nominal * nominal;
    block.accel = limitAlong(mLimits.accelerationMmPerS2, unit);
    block.fromRest = mEmpty;
    block.restBefore = mPendingDwell;
    block.tag = tag;
    mPendingDwell = 0;

    double junctionSq = 0;
    if (!mEmpty) {
        double cosTheta = 0;
        double junctionUnit[2];
        for (int axis = 0; axis < 2; ++axis) {
            // cosTheta is the negated dot product: -1 means straight on and +1 means a full
            // reversal.
            cosTheta -= mPreviousUnit[axis] * unit[axis];
            junctionUnit[axis] = unit[axis] - mPreviousUnit[axis];
        }
        if (cosTheta > 0.999999) {
            junctionSq = 0; // a full reversal
        } else if (cosTheta < -0.999999) {
            junctionSq = hugeValue; // straight on
        } else {
            const double norm = std::hypot(junctionUnit[0], junctionUnit[1]);
            junctionUnit[0] /= norm;
            junctionUnit[1] /= norm;
            const double junctionAccel = limitAlong(mLimits.accelerationMmPerS2, junctionUnit);
            const double sinHalf = std::sqrt(0.5 * (1.0 - cosTheta));
            // For a 90° turn with accelerations of 3000 and a deviation of 0.01, junctionAccel is
            // about 4243 and sinHalf is 0.7071. The result is about 102 (mm/s)^2, or roughly 10
            // mm/s.
            junctionSq = junctionAccel * mLimits.junctionDeviationMm * sinHalf / (1.0 - sinHalf);
        }
    }
    // Never enter faster than either neighbour's nominal speed.
    block.maxEntrySq = std::min({junctionSq, block.nominalSq, mEmpty ? 0.0 : mPreviousNominalSq});
    mBlocks.push_back(block);

    mPreviousUnit[0] = unit[0];
    mPreviousUnit[1] = unit[1];
    mPreviousNominalSq = block.nominalSq;
    mEmpty = false;
    return true;
}

void MotionPlanner::synchronize(double dwellSeconds)
{
    // The next block starts from rest. Dwell time adds up until that block takes it as restBefore.
    mEmpty = true;
    if (dwellSeconds > 0 && std::isfinite(dwellSeconds))
        mPendingDwell += dwellSeconds;
}

double MotionPlanner::finish()
{
    mDone.clear();
    mDone.reserve(mBlocks.size());
    const size_t count = mBlocks.size();
    // The blocks queued while one runs: the running one and those behind it.
    const size_t depth = size_t(mLimits.blockBufferSize - 1);
    double total = 0;
    double entrySq = 0;
    for (size_t i = 0; i < count; ++i) {
        const Block &block = mBlocks[i];
        if (block.fromRest)
            entrySq = 0;
        size_t last = i;
        // The look-ahead ends at the window's end, at the last block or just before a block that
        // starts from rest.
        while (last + 1 < count && last + 1 < i + depth && !mBlocks[last + 1].fromRest)
            ++last;
        // The planner brings the last queued block to a stop.
        double exitSq = 0;
        // A backward pass from the window's last block, which ends at rest: each block's entry is
        // capped by its junction limit and by what it can brake from within its own length.
        for (size_t k = last; k > i; --k) {
            const Block &later = mBlocks[k];
            exitSq = std::min(later.maxEntrySq, exitSq + 2 * later.accel * later.length);
        }
        // The exit speed also cannot exceed what this block can reach by accelerating from its
        // entry speed.
        exitSq = std::min(exitSq, entrySq + 2 * block.accel * block.length);
        total += block.restBefore + trapezoidSeconds(block.length, entrySq, exitSq, block.nominalSq, block.accel);
        mDone.push_back(Done{block.tag, total});
        entrySq = exitSq;
    }
    // Dwell after the last move counts in the total but in no block's end time.
    total += mPendingDwell;
    return total;
}
