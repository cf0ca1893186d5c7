#pragma once

// Reads a job's text the way the controller does (modal G0/G1, G90/G91, S,
// F and M4/M5) and tells where the head goes and where the beam burns. Tests
// measure a job by its burned segments instead of by its record layout.

#include "gcode/gcodebuffer.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ScriboTest {

struct BurnSegment
{
    QLineF line; // millimetres
    double power = 0;
    bool relative = false; // made in relative coordinates: a raster row
    double feed = 0;       // the F in effect, mm/min
};

struct BurnTrace
{
    QList<BurnSegment> burned;
    QList<QPointF> positions; // every point the head is sent to, in order
};

inline BurnTrace traceJobText(const QStringList &jobLines)
{
    static const QRegularExpression word(QStringLiteral("([GMXYSF])(-?[0-9]*\\.?[0-9]+)"));
    BurnTrace trace;
    QPointF head(0, 0);
    bool relative = false;
    bool laserOn = false;
    int motion = 0;
    double power = 0;
    double feed = 0;
    for (const QString &text : jobLines) {
        bool hasX = false, hasY = false;
        double x = 0, y = 0;
        auto it = word.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            const QChar letter = match.captured(1).at(0);
            const double value = match.captured(2).toDouble();
            if (letter == QLatin1Char('G')) {
                const int g = int(value);
                if (g == 0 || g == 1)
                    motion = g;
                else if (g == 90)
                    relative = false;
                else if (g == 91)
                    relative = true;
            } else if (letter == QLatin1Char('M')) {
                const int m = int(value);
                if (m == 3 || m == 4)
                    laserOn = true;
                else if (m == 5 || m == 2)
                    laserOn = false;
            } else if (letter == QLatin1Char('X')) {
                hasX = true;
                x = value;
            } else if (letter == QLatin1Char('Y')) {
                hasY = true;
                y = value;
            } else if (letter == QLatin1Char('S')) {
                power = value;
            } else if (letter == QLatin1Char('F')) {
                feed = value;
            }
        }
        if (!hasX && !hasY)
            continue;
        QPointF next = head;
        if (relative) {
            next += QPointF(hasX ? x : 0, hasY ? y : 0);
        } else {
            if (hasX)
                next.setX(x);
            if (hasY)
                next.setY(y);
        }
        if (motion == 1 && laserOn && power > 0 && next != head)
            trace.burned.append({QLineF(head, next), power, relative, feed});
        trace.positions.append(next);
        head = next;
    }
    return trace;
}

inline BurnTrace traceJob(const QList<GCodeBuffer> &job)
{
    QStringList text;
    for (const GCodeBuffer &record : job)
        text.append(gcodeBuffer2Str(record).trimmed());
    return traceJobText(text);
}

// The area a burned segment covers when the beam leaves a track `width` wide
// (the line spacing of raster rows): the segment widened across its direction.
inline QRectF burnedExtent(const QList<BurnSegment> &segments, double width)
{
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const BurnSegment &segment : segments) {
        const QLineF &line = segment.line;
        const double length = line.length();
        if (length <= 0)
            continue;
        const QPointF across(-line.dy() / length * width / 2, line.dx() / length * width / 2);
        for (const QPointF &p : {line.p1() + across, line.p1() - across, line.p2() + across, line.p2() - across}) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    if (!(left <= right))
        return QRectF();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace ScriboTest
