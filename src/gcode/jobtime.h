#pragma once

#include "gcode/gcodebuffer.h"
#include "gcode/motionplanner.h"

#include <QList>
#include <QRectF>
#include <QVector>

// What a job does on a GRBL 1.1 controller, read from its records as the
// controller reads their text: how long it runs, how far the laser burns and
// how far the head moves with the laser off, and where the head goes.
struct JobTimeEstimate
{
    double seconds = 0;   // the controller's planner, see MotionPlanner
    double burnMm = 0;    // moves that fire the laser (G1 with power, spindle on)
    double travelMm = 0;  // every other move: rapids, zero-power runs, laser off
    bool burns = false;   // at least one move fires the laser
    bool anyPoint = false;
    QRectF extentMm;      // every point the head is sent to (null when none)
    // Per record: the estimated time at which the head has done it.
    QVector<double> recordEndSeconds;
};

JobTimeEstimate estimateJobTime(const QList<GCodeBuffer> &job, const MachineLimits &limits);
