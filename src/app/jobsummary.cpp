/*
 * Turns a job into the figures the user sees, and reads the machine limits those figures depend
 * on. summarizeJob copies the result of estimateJobTime into a JobSummary. jobSummaryLine formats
 * that summary for the command line, and jobFitsWorkArea checks its extent against the work area.
 * storedMachineLimits builds the MachineLimits that the estimate takes, from the "lowerGrbl"
 * settings group, and converts the board's rates to mm/min.
 */
#include "app/jobsummary.h"

#include "common/machineconvention.h"
#include "common/settingsindex.h"
#include "gcode/jobtime.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

JobSummary summarizeJob(const QList<GCodeBuffer> &job, const MachineLimits &machine)
{
    const JobTimeEstimate estimate = estimateJobTime(job, machine);
    JobSummary summary;
    summary.burns = estimate.burns;
    summary.extentMm = estimate.extentMm;
    summary.cutLengthMm = estimate.burnMm;
    summary.travelLengthMm = estimate.travelMm;
    summary.estimatedSeconds = estimate.seconds;
    return summary;
}

QString jobSummaryLine(const JobSummary &summary)
{
    const QRectF &e = summary.extentMm;
    return QStringLiteral("estimated %1 s, burn %2 mm, travel %3 mm, extent X%4\u2013%5 Y%6\u2013%7 mm")
        .arg(summary.estimatedSeconds, 0, 'f', 1)
        .arg(summary.cutLengthMm, 0, 'f', 1)
        .arg(summary.travelLengthMm, 0, 'f', 1)
        .arg(e.left(), 0, 'f', 1)
        .arg(e.right(), 0, 'f', 1)
        .arg(e.top(), 0, 'f', 1)
        .arg(e.bottom(), 0, 'f', 1);
}

bool jobFitsWorkArea(const JobSummary &summary, double widthMm, double heightMm)
{
    // An extent with zero width and height passes without a position check. A job with no points
    // has such an extent.
    if (summary.extentMm.isNull())
        return true;
    // With a 150 mm width, a right edge of 150.01 still fits and 150.02 does not. The left and top
    // edges may dip to -0.01 in the same way.
    constexpr double slack = 0.01;
    const QRectF &e = summary.extentMm;
    return e.left() >= -slack && e.top() >= -slack && e.right() <= widthMm + slack
        && e.bottom() <= heightMm + slack;
}

MachineLimits storedMachineLimits(int standardGrbl)
{
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    const QString group = QStringLiteral("lowerGrbl");
    // Each setting is used only when it converts to a finite number in range: above zero when
    // `positive`, otherwise zero or more. Any other value takes the key's default, so a stored 0
    // steps per mm never reaches the division-like conversions below.
    auto read = [&](const char *key, bool positive) {
        bool ok = false;
        const double v = SettingsIndex::value(settings, group, QString::fromLatin1(key)).toDouble(&ok);
        return ok && std::isfinite(v) && (positive ? v > 0 : v >= 0)
            ? v
            : SettingsIndex::defaultValue(group, QString::fromLatin1(key)).toDouble();
    };
    // -1 reads the stored board kind. Any other value picks directly, and only 1 means a standard
    // board.
    const bool standard = standardGrbl < 0 ? SettingsIndex::value(settings, group, QStringLiteral("standardGrbl")).toBool()
                                           : standardGrbl == 1;
    const MachineConvention convention = MachineConvention::of(standard);
    MachineLimits limits;
    limits.stepsPerMm[0] = read("grbl_steps_per_mmX", true);
    limits.stepsPerMm[1] = read("grbl_steps_per_mmY", true);
    // The stored rates are the board's own numbers, in its own units.
    limits.maxRateMmPerMin[0] = convention.rateToSpeed(read("grbl_max_rateX", true), limits.stepsPerMm[0]) * 60;
    limits.maxRateMmPerMin[1] = convention.rateToSpeed(read("grbl_max_rateY", true), limits.stepsPerMm[1]) * 60;
    // The unit of one F word in mm/min. A feed factor of 1 gives 60, and a factor of 60 gives 1.
    limits.feedUnitMmPerMin = 60 / convention.jobFeedFactor();
    limits.accelerationMmPerS2[0] = read("grbl_accelerationX", true);
    limits.accelerationMmPerS2[1] = read("grbl_accelerationY", true);
    limits.junctionDeviationMm = read("grbl_junction_deviation", false);
    limits.arcToleranceMm = read("grbl_arc_tolerance", true);
    // Read with `positive` false so that a stored 0 stays 0 and means off. Any nonzero number
    // turns laser mode on.
    limits.laserMode = read("grbl_flags_BITFLAG_LASER_MODE", false) != 0;
    return limits;
}
