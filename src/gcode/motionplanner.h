#pragma once

#include <QPointF>

#include <vector>

// The motion limits of a GRBL 1.1 controller, in its own units.
struct MachineLimits
{
    double maxRateMmPerMin[2] = {20000, 20000};   // $110, $111
    double accelerationMmPerS2[2] = {3000, 3000}; // $120, $121
    double junctionDeviationMm = 0.01;            // $11
    double arcToleranceMm = 0.002;                // $12
    double stepsPerMm[2] = {80, 80};              // $100, $101
    bool laserMode = true;                        // $32
    // What one unit of a job's F word is in mm/min: 1 on a stock board; the
    // maker's boards read F as 80 per mm/s (see MachineConvention).
    double feedUnitMmPerMin = 1.0;
    // Blocks the planner holds; one slot of the ring always stays free.
    int blockBufferSize = 16;
};

// Time a GRBL 1.1 controller takes for a stream of straight moves: its
// look-ahead planner (junction deviation, per-axis acceleration and rate,
// a block buffer of limited depth that always plans to a stop at its last
// block) followed by trapezoidal speed profiles. Moves are added in order;
// the plan is computed once, by finish().
class MotionPlanner
{
public:
    explicit MotionPlanner(const MachineLimits &limits);

    // A straight move from the current position to `target` (mm). A feed of
    // 0 or less, or `rapid`, runs at the axes' maximum rate. Returns false
    // when the move is shorter than one step on every axis (the controller
    // drops it).
    bool addLine(const QPointF &target, double feedMmPerMin, bool rapid, int tag);
    // The controller waits for its buffer to empty (spindle, coolant or
    // dwell change): the head comes to rest before the next move.
    void synchronize(double dwellSeconds = 0);

    // Plans every move added and returns the total time in seconds.
    // `endTimes` then holds, per move added, its tag and the time at which it ends.
    double finish();

    struct Done
    {
        int tag;
        double endSeconds;
    };
    const std::vector<Done> &doneMoves() const { return mDone; }

private:
    struct Block
    {
        double length;     // mm
        double nominalSq;  // (mm/s)^2
        double accel;      // mm/s^2
        double maxEntrySq; // (mm/s)^2
        bool fromRest;     // the buffer was empty when it arrived
        double restBefore; // seconds of dwell before it
        int tag;
    };

    MachineLimits mLimits;
    std::vector<Block> mBlocks;
    long mPosition[2] = {0, 0}; // steps
    double mPreviousUnit[2] = {0, 0};
    double mPreviousNominalSq = 0;
    bool mEmpty = true;
    double mPendingDwell = 0;
    double mTrailingDwell = 0;
    std::vector<Done> mDone;
};

// Seconds to run `length` mm from speed sqrt(entrySq) to sqrt(exitSq)
// through a trapezoid capped at sqrt(nominalSq), at acceleration `accel`.
double trapezoidSeconds(double length, double entrySq, double exitSq, double nominalSq, double accel);
