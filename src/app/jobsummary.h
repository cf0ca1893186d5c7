#pragma once

#include "gcode/gcodebuffer.h"

#include <QList>
#include <QRectF>

// How the machine moves, from its stored settings (millimetres, minutes, seconds).
struct MachineMotion
{
    double maxRateMmPerMin = 20000;   // rapid moves
    double accelerationMmPerS2 = 3000;
};

// What a job does, read from its records: where the head goes, how far it
// cuts and travels, and roughly how long that takes.
struct JobSummary
{
    bool burns = false;          // at least one laser move with a position
    QRectF extentMm;             // every point the head is sent to (empty when none)
    double cutLengthMm = 0;      // G1 moves
    double travelLengthMm = 0;   // G0 moves
    double estimatedSeconds = 0; // each move accelerates from and brakes to a stop
};

JobSummary summarizeJob(const QList<GCodeBuffer> &job, const MachineMotion &machine);

// True when every point of the job lies in the work area from (0, 0) to
// (widthMm, heightMm); a hundredth of a millimetre is allowed for rounding.
bool jobFitsWorkArea(const JobSummary &summary, double widthMm, double heightMm);

// The stored motion settings of the machine ("lowerGrbl" group).
MachineMotion storedMachineMotion();
