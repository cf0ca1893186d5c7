/*
 * Reads an element's dash list and offset into a DashPattern, cuts a path into dashes, and builds
 * rectangle and ellipse outlines that start and run the way SVG strokes them. strokeDashPattern
 * gives the pattern dashedPath consumes; an empty list means solid, and dashedPath then hands the
 * path back untouched. dashedPath estimates its work and refuses before drawing anything, then
 * walks each flattened subpath edge by edge, spending what is left of the current dash or gap.
 */
#include "strokedash.h"

#include "designrules.h"

#include <QLineF>
#include <QRegularExpression>

#include <cmath>

DashPattern strokeDashPattern(const QDomElement &element)
{
    DashPattern pattern;
    const QString list =
        inheritedPresentationValue(element, QStringLiteral("stroke-dasharray"), QStringLiteral("none"));
    // "none" is also the fallback, so an element with no dash list anywhere up its ancestry stays
    // solid.
    if (list == QLatin1String("none"))
        return pattern;
    // Commas and white space both separate, and empty parts are skipped: "5,,3" gives two lengths.
    const QStringList parts = list.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QVector<double> lengths;
    double total = 0;
    for (QString part : parts) {
        if (part.endsWith(QLatin1String("px")))
            part.chop(2);
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0)
            return pattern;
        lengths.append(value);
        total += value;
    }
    // An all-zero list has a period of zero, which dashedPath could never advance through.
    if (lengths.isEmpty() || !(total > 0))
        return pattern;
    // Repeating an odd list makes dash and gap alternate: "5 3 2" becomes 5 3 2 5 3 2, so its
    // second round starts with a gap of 5.
    if (lengths.size() % 2 == 1)
        lengths += lengths;
    pattern.lengths = lengths;
    QString offset = inheritedPresentationValue(element, QStringLiteral("stroke-dashoffset"), QStringLiteral("0"));
    if (offset.endsWith(QLatin1String("px")))
        offset.chop(2);
    bool ok = false;
    const double value = offset.toDouble(&ok);
    // An unreadable offset becomes 0 and leaves the dashes in place.
    pattern.offset = ok && std::isfinite(value) ? value : 0;
    return pattern;
}

QPainterPath dashedPath(const QPainterPath &path, const DashPattern &pattern, int maxElements, bool *tooMany)
{
    if (tooMany)
        *tooMany = false;
    if (pattern.isSolid())
        return path;
    const QVector<double> &lengths = pattern.lengths;
    double period = 0;
    for (double length : lengths)
        period += length;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    // Each step below passes one end of a dash or gap, or one corner: at most
    // this many, before any is taken.
    double steps = 0;
    for (const QPolygonF &polygon : polygons) {
        double length = 0;
        for (int i = 1; i < polygon.size(); ++i)
            length += QLineF(polygon.at(i - 1), polygon.at(i)).length();
        // The +1 covers a partial period at each end. A subpath 100 long with 5 points and pattern
        // 10,5 (period 15) gives (100/15+1)*2+5, about 20.3 steps.
        steps += (length / period + 1) * lengths.size() + polygon.size();
    }
    auto refuse = [tooMany] {
        if (tooMany)
            *tooMany = true;
        return QPainterPath();
    };
    // Written negated so a NaN or infinite estimate is refused too.
    if (!(steps <= maxElements))
        return refuse();
    qint64 taken = 0;
    QPainterPath dashes;
    for (const QPolygonF &polygon : polygons) {
        // Where in the pattern the subpath starts.
        double phase = std::fmod(pattern.offset, period);
        if (phase < 0)
            phase += period;
        int index = 0;
        // With phase 11 and lengths 10,5: 11 passes the dash, leaving 1 inside the gap, so left is
        // 4 and drawing is false.
        while (phase >= lengths.at(index)) {
            phase -= lengths.at(index);
            index = (index + 1) % lengths.size();
        }
        double left = lengths.at(index) - phase; // of the current dash or gap
        // Even entries are dashes because the list length is even.
        bool drawing = index % 2 == 0;
        bool open = false;
        for (int i = 1; i < polygon.size(); ++i) {
            QPointF from = polygon.at(i - 1);
            const QPointF to = polygon.at(i);
            double edge = QLineF(from, to).length();
            // A zero-length edge never opens a dash.
            if (drawing && !open && edge > 0) {
                dashes.moveTo(from);
                open = true;
            }
            // Each boundary inside the edge ends a dash with lineTo or starts the next with
            // moveTo; zero-length entries are passed at the same point.
            while (edge > left) {
                // Rounding must not carry the walk past its count.
                if (++taken > maxElements)
                    return refuse();
                const QPointF at = from + (to - from) * (left / edge);
                if (drawing) {
                    dashes.lineTo(at);
                    open = false;
                } else {
                    dashes.moveTo(at);
                    open = true;
                }
                edge -= left;
                from = at;
                index = (index + 1) % lengths.size();
                left = lengths.at(index);
                drawing = !drawing;
            }
            // The rest of the edge is taken from the current piece, which carries into the next
            // edge.
            left -= edge;
            // A corner inside a dash stays part of it.
            if (drawing && open)
                dashes.lineTo(to);
        }
    }
    return dashes;
}

QPainterPath svgRectOutline(const QRectF &rect, double rx, double ry)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Radii are clamped to half the size; unless both are positive, the corners are square.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    const bool rounded = rx > 0 && ry > 0;
    if (!rounded)
        rx = ry = 0;
    QPainterPath outline;
    // Starts after the top-left corner and runs right, down, left, up; the negative sweeps turn
    // clockwise on a y-down canvas.
    outline.moveTo(x + rx, y);
    outline.lineTo(x + w - rx, y);
    if (rounded)
        outline.arcTo(x + w - 2 * rx, y, 2 * rx, 2 * ry, 90, -90);
    outline.lineTo(x + w, y + h - ry);
    if (rounded)
        outline.arcTo(x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 0, -90);
    outline.lineTo(x + rx, y + h);
    if (rounded)
        outline.arcTo(x, y + h - 2 * ry, 2 * rx, 2 * ry, 270, -90);
    outline.lineTo(x, y + ry);
    if (rounded)
        outline.arcTo(x, y, 2 * rx, 2 * ry, 180, -90);
    outline.closeSubpath();
    return outline;
}

QPainterPath svgEllipseOutline(const QRectF &rect)
{
    QPainterPath outline;
    // Starts at the rightmost point and sweeps -360, so it heads toward the bottom first.
    outline.moveTo(rect.right(), rect.center().y());
    outline.arcTo(rect, 0, -360);
    outline.closeSubpath();
    return outline;
}
