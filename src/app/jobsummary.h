#pragma once

#include "gcode/gcodebuffer.h"
#include "gcode/motionplanner.h"

#include <QList>
#include <QRectF>

// What a job does, read from its records: where the head goes, how far it
// cuts and travels, and roughly how long that takes.
struct JobSummary
{
    bool burns = false;          // at least one move fires the laser
    QRectF extentMm;             // every point the head is sent to (empty when none)
    double cutLengthMm = 0;      // moves that fire the laser
    double travelLengthMm = 0;   // moves with the laser off
    double estimatedSeconds = 0; // as the controller's planner runs the job
};

JobSummary summarizeJob(const QList<GCodeBuffer> &job, const MachineLimits &machine = MachineLimits());

// True when every point of the job lies in the work area from (0, 0) to
// (widthMm, heightMm); a hundredth of a millimetre is allowed for rounding.
bool jobFitsWorkArea(const JobSummary &summary, double widthMm, double heightMm);

// The stored motion settings of the machine ("lowerGrbl" group), which the
// controller's own report overwrites on every connection, in mm/min whatever
// the board, with the unit in which that board reads a job's F words.
// `standardGrbl` (0 or 1) names the board kind; -1 takes the stored choice.
MachineLimits storedMachineLimits(int standardGrbl = -1);

// The one-line summary the command line prints after a job.
QString jobSummaryLine(const JobSummary &summary);
