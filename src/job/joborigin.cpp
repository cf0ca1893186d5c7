/*
 * Loads and saves the job-origin choices kept in the "lowerOperatePanel" settings group, and moves
 * a finished job so that an anchor of the design's box lands on the chosen origin. readJobOrigin
 * keeps the JobOrigin's own values for any stored value it rejects. placeJob locates the closing
 * return move, shifts every record, then sets that return move back to the origin point.
 */
#include "job/joborigin.h"

#include "common/settingsindex.h"

#include <QSettings>

#include <cmath>

namespace {

// Without a QSettings object, the registered default for the key is used.
QVariant stored(QSettings *settings, const char *key)
{
    const QString group = QStringLiteral("lowerOperatePanel");
    const QString name = QString::fromLatin1(key);
    return settings ? SettingsIndex::value(*settings, group, name) : SettingsIndex::defaultValue(group, name);
}

double finiteOrZero(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that is not a number, NaN, infinity, or a magnitude of a million or more all give 0.
    return ok && std::isfinite(number) && std::abs(number) < 1e6 ? number : 0.0;
}

// The job's closing return move: an absolute G0 to (0, 0) with nothing else,
// after the last move that burns or travels anywhere else.
int returnMoveIndex(const QList<GCodeBuffer> &job)
{
    for (int i = job.size() - 1; i >= 0; --i) {
        const GCodeBuffer &record = job.at(i);
        // A relative record moves only with a nonzero offset; an absolute one moves with any X or
        // Y, even one at zero.
        const bool moves = record.absolute() ? (record.hasX() || record.hasY())
                                             : ((record.hasX() && record.x() != 0) || (record.hasY() && record.y() != 0));
        if (!moves)
            continue;
        if (record.absolute() && record.hasG() && record.g() == 0 && record.hasX() && record.x() == 0
            && record.hasY() && record.y() == 0 && !record.hasS() && !record.hasM())
            return i;
        // The last moving record is something else, so the job has no return move to keep.
        return -1;
    }
    return -1;
}

} // namespace

JobOrigin readJobOrigin(QSettings *settings)
{
    JobOrigin origin;
    bool ok = false;
    // Only modes 0 to 2 are accepted.
    const int mode = stored(settings, "jobOrigin").toInt(&ok);
    if (ok && mode >= 0 && mode <= 2)
        origin.mode = static_cast<JobOriginMode>(mode);
    const int anchor = stored(settings, "jobOriginAnchor").toInt(&ok);
    if (ok && anchor >= AnchorTopLeft && anchor <= AnchorBottomRight)
        origin.anchor = anchor;
    origin.userOrigin =
        QPointF(finiteOrZero(stored(settings, "userOriginX")), finiteOrZero(stored(settings, "userOriginY")));
    return origin;
}

void writeJobOrigin(QSettings &settings, const JobOrigin &origin)
{
    settings.beginGroup(QStringLiteral("lowerOperatePanel"));
    settings.setValue(QStringLiteral("jobOrigin"), int(origin.mode));
    settings.setValue(QStringLiteral("jobOriginAnchor"), origin.anchor);
    settings.setValue(QStringLiteral("userOriginX"), origin.userOrigin.x());
    settings.setValue(QStringLiteral("userOriginY"), origin.userOrigin.y());
    settings.endGroup();
}

QPointF anchorPoint(const QRectF &box, int anchor)
{
    // The anchor indexes a 3×3 grid, row by row: anchor 5 gives column 2 and row 1, which is the
    // right edge at the vertical centre.
    const int column = anchor % 3;
    const int row = anchor / 3;
    const double x = column == 0 ? box.left() : column == 1 ? box.center().x() : box.right();
    const double y = row == 0 ? box.top() : row == 1 ? box.center().y() : box.bottom();
    return QPointF(x, y);
}

QPointF originPoint(const JobOrigin &origin)
{
    return origin.mode == JobOriginMode::UserOrigin ? origin.userOrigin : QPointF();
}

QPointF originShift(const JobOrigin &origin, const QRectF &designBoxMm)
{
    if (origin.mode == JobOriginMode::Absolute)
        return QPointF();
    // Box (10,20)–(110,70), anchor 0, origin (0,0): the shift is (-10,-20), so the top-left corner
    // moves to the origin.
    return originPoint(origin) - anchorPoint(designBoxMm, origin.anchor);
}

void placeJob(QList<GCodeBuffer> &job, const JobOrigin &origin, const QRectF &designBoxMm)
{
    if (origin.mode == JobOriginMode::Absolute)
        return;
    // This must run before the shift, because shifting moves the return move off (0,0) and it
    // could no longer be recognised.
    const int returnMove = returnMoveIndex(job);
    const QPointF shift = originShift(origin, designBoxMm);
    shiftJobRecords(job, shift.x(), shift.y());
    if (returnMove >= 0) {
        // Exactly the origin; the head's position is added by the link.
        GCodeBuffer &record = job[returnMove];
        record.setX(originPoint(origin).x());
        record.setY(originPoint(origin).y());
    }
}
