/*
 * Collects what a design or job could not honour. Counts are kept per kind, the burned extent in
 * design units and the head's travel extent in millimetres. merge folds another report in through
 * the same count, burns and travelsTo paths. Each overshoot is measured per edge against the work
 * area, ignoring less than 0.01 mm. lines and noticeText format the same facts, plain for logs and
 * translated for the window.
 */
#include "designreport.h"
#include "common/designunits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
// Below a hundredth of a millimetre nothing reaches anywhere.
constexpr double OvershootToleranceMm = 0.01;
} // namespace

void DesignReport::count(const QString &kind, int times)
{
    // Zero or negative counts add nothing, not even an empty key.
    if (times > 0)
        notHonoured[kind] += times;
}

void DesignReport::merge(const DesignReport &other)
{
    for (auto it = other.notHonoured.cbegin(); it != other.notHonoured.cend(); ++it)
        count(it.key(), it.value());
    // A set work area in the other report replaces this one; a null one leaves it.
    if (!other.workArea.isNull())
        workArea = other.workArea;
    if (other.burnsAnything)
        burns(other.burnExtent);
    if (other.travelsAnywhere) {
        // Two opposite corners are enough to grow the extent over the whole of the other
        // rectangle.
        travelsTo(other.travelExtentMm.left(), other.travelExtentMm.top());
        travelsTo(other.travelExtentMm.right(), other.travelExtentMm.bottom());
    }
}

void DesignReport::burns(const QRectF &rect)
{
    // A rectangle with any NaN or infinite edge is ignored.
    if (!(std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
          && std::isfinite(rect.bottom())))
        return;
    // A line has no area but still burns: unite by corners.
    if (!burnsAnything) {
        // The first rectangle replaces the default rather than being united with it, which would
        // pull the origin in.
        burnExtent = rect.normalized();
        burnsAnything = true;
        return;
    }
    const QRectF r = rect.normalized();
    burnExtent = QRectF(QPointF(std::min(burnExtent.left(), r.left()), std::min(burnExtent.top(), r.top())),
                        QPointF(std::max(burnExtent.right(), r.right()), std::max(burnExtent.bottom(), r.bottom())));
}

QMarginsF DesignReport::overshootMm() const
{
    if (!burnsAnything)
        return {};
    const QRectF area = workArea;
    // Negative values (inside the area) and overshoots of 0.01 mm or less become 0.
    auto beyond = [](double v) { return v * MillimetresPerDesignUnit > OvershootToleranceMm ? v * MillimetresPerDesignUnit : 0.0; };
    return QMarginsF(beyond(area.left() - burnExtent.left()), beyond(area.top() - burnExtent.top()),
                     beyond(burnExtent.right() - area.right()), beyond(burnExtent.bottom() - area.bottom()));
}

bool DesignReport::reachesOutside() const
{
    // Without a work area there is nothing to reach outside of, even though overshootMm would
    // measure from the origin.
    if (workArea.isEmpty())
        return false;
    const QMarginsF m = overshootMm();
    return m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0;
}

void DesignReport::travelsTo(double xMm, double yMm)
{
    if (!std::isfinite(xMm) || !std::isfinite(yMm))
        return;
    if (!travelsAnywhere) {
        // The first point starts a zero-size extent at that point.
        travelExtentMm = QRectF(xMm, yMm, 0, 0);
        travelsAnywhere = true;
        return;
    }
    // Each edge moves outward only, so points fed in any order give the same extent.
    travelExtentMm.setLeft(std::min(travelExtentMm.left(), xMm));
    travelExtentMm.setRight(std::max(travelExtentMm.right(), xMm));
    travelExtentMm.setTop(std::min(travelExtentMm.top(), yMm));
    travelExtentMm.setBottom(std::max(travelExtentMm.bottom(), yMm));
}

QMarginsF DesignReport::travelOvershootMm() const
{
    if (!travelsAnywhere || workArea.isEmpty())
        return {};
    // The work area is converted to millimetres here, since the travel extent is already in
    // millimetres.
    const QRectF area(workArea.left() * MillimetresPerDesignUnit, workArea.top() * MillimetresPerDesignUnit,
                      workArea.width() * MillimetresPerDesignUnit, workArea.height() * MillimetresPerDesignUnit);
    auto beyond = [](double v) { return v > OvershootToleranceMm ? v : 0.0; };
    return QMarginsF(beyond(area.left() - travelExtentMm.left()), beyond(area.top() - travelExtentMm.top()),
                     beyond(travelExtentMm.right() - area.right()), beyond(travelExtentMm.bottom() - area.bottom()));
}

bool DesignReport::travelsOutside() const
{
    const QMarginsF m = travelOvershootMm();
    return m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0;
}

QStringList DesignReport::lines() const
{
    QStringList result;
    for (auto it = notHonoured.cbegin(); it != notHonoured.cend(); ++it)
        result << QStringLiteral("not honoured: %1 x %2").arg(it.value()).arg(it.key());
    if (reachesOutside()) {
        const QMarginsF m = overshootMm();
        result << QStringLiteral("the design reaches outside the %1 x %2 mm work area by %3 mm left, %4 mm top, "
                                 "%5 mm right, %6 mm bottom")
                      .arg(workArea.width() * MillimetresPerDesignUnit, 0, 'f', 1)
                      .arg(workArea.height() * MillimetresPerDesignUnit, 0, 'f', 1)
                      .arg(m.left(), 0, 'f', 2)
                      .arg(m.top(), 0, 'f', 2)
                      .arg(m.right(), 0, 'f', 2)
                      .arg(m.bottom(), 0, 'f', 2);
    }
    if (travelsOutside()) {
        const QMarginsF m = travelOvershootMm();
        result << QStringLiteral("the job sends the head outside the work area (over-scan included) by %1 mm left, "
                                 "%2 mm top, %3 mm right, %4 mm bottom")
                      .arg(m.left(), 0, 'f', 2)
                      .arg(m.top(), 0, 'f', 2)
                      .arg(m.right(), 0, 'f', 2)
                      .arg(m.bottom(), 0, 'f', 2);
    }
    return result;
}

QString DesignReport::noticeText() const
{
    QStringList parts;
    if (!notHonoured.isEmpty()) {
        // Context "DesignReport", to be matched by the translation files.
        parts << QCoreApplication::translate("DesignReport", "设计中有些内容无法按原样显示和加工：");
        for (auto it = notHonoured.cbegin(); it != notHonoured.cend(); ++it)
            parts << QStringLiteral("  %1 × %2").arg(it.value()).arg(it.key());
    }
    if (reachesOutside()) {
        const QMarginsF m = overshootMm();
        parts << QCoreApplication::translate("DesignReport",
                                             "设计超出工作区域：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。")
                     .arg(m.left(), 0, 'f', 2)
                     .arg(m.top(), 0, 'f', 2)
                     .arg(m.right(), 0, 'f', 2)
                     .arg(m.bottom(), 0, 'f', 2);
    }
    if (travelsOutside()) {
        const QMarginsF m = travelOvershootMm();
        parts << QCoreApplication::translate("DesignReport",
                                             "加工时激光头将移出工作区域（含超程）：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。")
                     .arg(m.left(), 0, 'f', 2)
                     .arg(m.top(), 0, 'f', 2)
                     .arg(m.right(), 0, 'f', 2)
                     .arg(m.bottom(), 0, 'f', 2);
    }
    // Empty when there is nothing to report.
    return parts.join(QLatin1Char('\n'));
}
