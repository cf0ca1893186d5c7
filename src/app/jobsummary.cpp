#include "app/jobsummary.h"

#include "common/settingsindex.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// Time for a straight move of `length` at `speed` (mm/s) that starts and
// ends at rest with acceleration `acc`.
double moveSeconds(double length, double speed, double acc)
{
    if (length <= 0 || speed <= 0)
        return 0;
    if (acc <= 0)
        return length / speed;
    const double rampLength = speed * speed / acc; // both ramps together
    if (length >= rampLength)
        return length / speed + speed / acc;
    return 2 * std::sqrt(length / acc);
}

} // namespace

JobSummary summarizeJob(const QList<GCodeBuffer> &job, const MachineMotion &machine)
{
    JobSummary summary;
    bool relative = false;
    double x = 0;
    double y = 0;
    double feed = 0; // mm/min, modal
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool anyPoint = false;
    const double rapid = machine.maxRateMmPerMin / 60;
    for (const GCodeBuffer &record : job) {
        if (record.f > 0 && std::isfinite(record.f))
            feed = record.f;
        if (record.m != -1)
            continue;
        if (record.g == 90) {
            relative = false;
            continue;
        }
        if (record.g == 91) {
            relative = true;
            continue;
        }
        if (record.g != 0 && record.g != 1)
            continue;
        const bool hasX = record.x != -1 && std::isfinite(record.x);
        const bool hasY = record.y != -1 && std::isfinite(record.y);
        if (!hasX && !hasY)
            continue;
        double nx = x;
        double ny = y;
        if (relative) {
            if (hasX)
                nx += record.x;
            if (hasY)
                ny += record.y;
        } else {
            if (hasX)
                nx = record.x;
            if (hasY)
                ny = record.y;
        }
        const double length = std::hypot(nx - x, ny - y);
        if (record.g == 1) {
            summary.burns = true;
            summary.cutLengthMm += length;
            summary.estimatedSeconds += moveSeconds(length, feed > 0 ? feed / 60 : rapid,
                                                    machine.accelerationMmPerS2);
        } else {
            summary.travelLengthMm += length;
            summary.estimatedSeconds += moveSeconds(length, rapid, machine.accelerationMmPerS2);
        }
        for (const QPointF &p : {QPointF(x, y), QPointF(nx, ny)}) {
            if (!anyPoint) {
                minX = maxX = p.x();
                minY = maxY = p.y();
                anyPoint = true;
            } else {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
        }
        x = nx;
        y = ny;
    }
    if (anyPoint)
        summary.extentMm = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return summary;
}

bool jobFitsWorkArea(const JobSummary &summary, double widthMm, double heightMm)
{
    if (summary.extentMm.isNull())
        return true;
    constexpr double slack = 0.01;
    const QRectF &e = summary.extentMm;
    return e.left() >= -slack && e.top() >= -slack && e.right() <= widthMm + slack
        && e.bottom() <= heightMm + slack;
}

MachineMotion storedMachineMotion()
{
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    const QString group = QStringLiteral("lowerGrbl");
    auto read = [&](const char *key) {
        bool ok = false;
        const double v = SettingsIndex::value(settings, group, QString::fromLatin1(key)).toDouble(&ok);
        return ok && std::isfinite(v) && v > 0 ? v
                                               : SettingsIndex::defaultValue(group, QString::fromLatin1(key)).toDouble();
    };
    MachineMotion motion;
    // The slower axis bounds a move in any direction.
    motion.maxRateMmPerMin = std::min(read("grbl_max_rateX"), read("grbl_max_rateY"));
    motion.accelerationMmPerS2 = std::min(read("grbl_accelerationX"), read("grbl_accelerationY"));
    return motion;
}
