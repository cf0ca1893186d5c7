/*
 * Answers questions about a finished import: whether anything was drawn, where it lies, what was
 * left out, and how long an outline is. Elements with an empty path count for nothing in the first
 * two.
 */
#include "import/importresult.h"

#include <cmath>

bool ImportResult::isEmpty() const
{
    for (const ImportedElement &element : elements) {
        if (!element.path.isEmpty())
            return false;
    }
    return true;
}

QRectF ImportResult::boundingBox() const
{
    QRectF box;
    for (const ImportedElement &element : elements) {
        if (element.path.isEmpty())
            continue;
        const QRectF r = element.path.boundingRect();
        // The first non-empty outline's rectangle starts the box; each later one is joined to it.
        box = box.isNull() ? r : box.united(r);
    }
    return box;
}

QString ImportResult::skippedSummary() const
{
    QStringList parts;
    // QMap keeps its keys sorted, so {"HATCH": 2, "3DFACE": 1} reads "1 × 3DFACE, 2 × HATCH".
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        parts << QStringLiteral("%1 × %2").arg(it.value()).arg(it.key());
    return parts.join(QStringLiteral(", "));
}

double outlineLength(const QPainterPath &path)
{
    // Qt flattens curves with a tolerance in absolute units, too coarse for
    // millimetre-sized arcs; cubics are measured along 64 chords instead.
    double total = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement) {
            last = p;
        } else if (e.type == QPainterPath::LineToElement) {
            total += std::hypot(p.x() - last.x(), p.y() - last.y());
            last = p;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPointF c1 = p;
            const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            QPointF previous = last;
            constexpr int chords = 64;
            for (int k = 1; k <= chords; ++k) {
                const double t = double(k) / chords;
                const double s = 1 - t;
                // Bernstein form of the cubic starting at the previous end point, sampled at 64
                // equal steps of t.
                const QPointF q = last * (s * s * s) + c1 * (3 * s * s * t) + c2 * (3 * s * t * t) + end * (t * t * t);
                total += std::hypot(q.x() - previous.x(), q.y() - previous.y());
                previous = q;
            }
            last = end;
            // Step over the two data elements just read.
            i += 2;
        }
    }
    return total;
}
