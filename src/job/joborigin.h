#pragma once

// Where a job burns: at the design's own coordinates, or with a chosen point
// of the design's box on an origin (the head's position when the job starts,
// or an origin the user set). The shift is a plain translation of the job's
// absolute moves: nothing is set in the controller (no G92), so a paused,
// repeated or stopped job and a rehomed machine keep the one coordinate
// system the user sees in the position readout.

#include "gcode/gcodebuffer.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QSettings;

enum class JobOriginMode {
    Absolute = 0,     // the design's own coordinates (the default)
    HeadPosition = 1, // the anchor lands where the head stands when the job starts
    UserOrigin = 2,   // the anchor lands on the stored user origin
};

// The nine anchor points of a box, rows top to bottom, left to right.
enum JobAnchor {
    AnchorTopLeft = 0,
    AnchorTop = 1,
    AnchorTopRight = 2,
    AnchorLeft = 3,
    AnchorCentre = 4,
    AnchorRight = 5,
    AnchorBottomLeft = 6,
    AnchorBottom = 7,
    AnchorBottomRight = 8,
};

struct JobOrigin
{
    JobOriginMode mode = JobOriginMode::Absolute;
    int anchor = AnchorTopLeft;
    // Millimetres, work coordinates.
    QPointF userOrigin;

    bool operator==(const JobOrigin &other) const
    {
        return mode == other.mode && anchor == other.anchor && userOrigin == other.userOrigin;
    }
};

// From the "lowerOperatePanel" group of `stored` (the default when null);
// values out of range fall back to their defaults.
JobOrigin readJobOrigin(QSettings *stored);
void writeJobOrigin(QSettings &stored, const JobOrigin &origin);

// The anchor's point of `box`.
QPointF anchorPoint(const QRectF &box, int anchor);

// What the head is placed on before it is known: the user origin, or (0, 0)
// for the design's own coordinates and for the head's position (the link adds
// the head's position to everything when the job or frame starts).
QPointF originPoint(const JobOrigin &origin);

// The translation, in millimetres, from where the design lies (`designBoxMm`,
// the box the anchor refers to) to where it burns, before the head's position
// is added; zero for the design's own coordinates.
QPointF originShift(const JobOrigin &origin, const QRectF &designBoxMm);

// Places a generated job (header to program end): every absolute move is
// shifted, and the return move of the job's end goes to the origin point,
// so a job that starts at the head ends where it started and can be run
// again in the same place. The design's own coordinates leave the job as it is.
void placeJob(QList<GCodeBuffer> &job, const JobOrigin &origin, const QRectF &designBoxMm);
