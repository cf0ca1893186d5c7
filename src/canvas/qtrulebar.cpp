/*
 * Draws a ruler strip beside a graphics view. setRange stores the visible span in design units,
 * computeGraduation turns that span into levels of millimetre ticks with labels, and paintEvent
 * draws them together with a red line at the position given to updatePosition. computeGraduation
 * is static and takes every size as an argument. graduation() feeds it this widget's current size
 * and font, so the ticks are worked out again on each paint.
 */
#include "canvas/qtrulebar.h"
#include "common/designunits.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {


// Major scales in millimetres, from the finest.
constexpr std::array<double, 16> majorScales{1,    2,    5,     10,    25,    50,    100,   250,
                                             500,  1000, 2500,  5000,  10000, 25000, 50000, 100000};
// Subdivisions of the major scale; index 0 is the labelled level.
constexpr std::array<double, 5> subdivisions{1, 5, 10, 50, 100};
// Finer levels are left out when their ticks would be this close (pixels).
constexpr double minimumTickGap = 5;

} // namespace

// Takes the parent's font when there is one, then fixes its pixel size at 10, so label height does
// not follow the parent's point size.
QtRuleBar::QtRuleBar(Qt::Orientation orientation, QGraphicsView *view, QWidget *parent)
    : QWidget(parent)
    , orientation(orientation)
    , cursorPos(0, 0)
    , background(Qt::white)
    , graphicsView(view)
{
    QFont rulerFont = parent ? parent->font() : font();
    rulerFont.setWeight(50);
    rulerFont.setPixelSize(10);
    setFont(rulerFont);
}

// Only stores the values and asks for no repaint, so the new range appears on the next paint.
void QtRuleBar::setRange(double lower, double upper, double maxSize)
{
    this->lower = lower;
    this->upper = upper;
    this->maxSize = maxSize;
}

void QtRuleBar::updatePosition(const QPoint &pos)
{
    cursorPos = pos;
    update();
}

// Truncates toward zero, so -2.7 gives "-2". Multiples of 1000 from 2000 upward in magnitude get a
// k suffix: 5000 gives "5k", but 1000 stays "1000". Non-finite values, or values beyond 2e9
// (outside int), give an empty label.
QString QtRuleBar::labelText(double millimetres)
{
    const double whole = std::trunc(millimetres);
    if (!std::isfinite(whole) || std::fabs(whole) > 2e9)
        return QString();
    const int value = static_cast<int>(whole);
    if (std::abs(value) >= 2000 && value % 1000 == 0)
        return QString::asprintf("%dk", value / 1000);
    return QString::asprintf("%d", value);
}

RulerGraduation QtRuleBar::computeGraduation(double lower, double upper, double maxSize, int length,
                                             int rulerThickness, int fontHeight,
                                             Qt::Orientation orientation)
{
    RulerGraduation result;
    const double lo = lower * MillimetresPerDesignUnit;
    const double hi = upper * MillimetresPerDesignUnit;
    // A zero span, an empty widget or non-finite input gives a graduation with no levels.
    if (hi - lo == 0 || length <= 0 || !std::isfinite(lo) || !std::isfinite(hi)
        || !std::isfinite(maxSize))
        return result;

    // Pixels per millimetre. It is negative when upper is below lower, which is why the width
    // tests use fabs. Example: 0 to 100 mm over 500 px gives 5.
    const double increment = length / (hi - lo);
    if (!std::isfinite(increment) || increment == 0)
        return result;
    result.pixelsPerMm = increment;

    // Room for a label: twice the digits of the span, each as wide as the font is high.
    const int digits = QString::number(std::ceil(maxSize), 'f', 0).size();
    result.textWidth = 2 * (digits * fontHeight + 1);

    // The first scale whose on-screen span exceeds textWidth wins. At 5 px/mm, 25 mm spans 125 px
    // > 74 while 10 mm spans only 50, so the scale is 25. The largest scale is kept when none
    // fits.
    result.scale = majorScales.back();
    for (double scale : majorScales) {
        if (scale * std::fabs(increment) > result.textWidth) {
            result.scale = scale;
            break;
        }
    }

    const double first = std::min(lo, hi);
    const double last = std::max(lo, hi);
    int previousLength = 0;
    // Runs from the finest level to the labelled one, so each level's ticks are at least 1 px
    // longer than the level before. Example: scale 25 at 5 px/mm drops spacings 0.25 and 0.5 (1.25
    // and 2.5 px) and keeps 2.5, 5 and 25. On a 20 px ruler their lengths are 5, 9 and 19.
    for (int i = int(subdivisions.size()) - 1; i >= 0; --i) {
        // With a major scale of 2 the fifths would be 0.4 mm; whole millimetres read better.
        const double spacing = (result.scale == 2 && i == 1) ? 1.0 : result.scale / subdivisions[i];
        if (spacing * std::fabs(increment) <= minimumTickGap)
            continue;

        RulerLevel level;
        level.spacing = spacing;
        level.length = std::max(previousLength + 1, rulerThickness / (i + 1) - 1);
        previousLength = level.length;

        // floor and ceil widen the range to whole spacings. For example, 3 to 97 mm at spacing 5
        // gives indices 0 to 20, which is 21 ticks; ticks outside the widget fall beyond its
        // edges.
        const double firstIndex = std::floor(first / spacing);
        const double lastIndex = std::ceil(last / spacing);
        // Bounded by the gap test above; the cap only guards against rounding at huge values.
        const int tickCount = int(std::min(lastIndex - firstIndex, double(length) / minimumTickGap + 2)) + 1;
        const double labelGap = std::fabs(result.scale * increment);
        for (int count = 0; count < tickCount; ++count) {
            RulerLevel::Tick tick;
            tick.value = (firstIndex + count) * spacing;
            tick.position = int(std::lround((tick.value - lo) * increment + 1e-12));
            if (i == 0) {
                bool labelled = true;
                // Labels are thinned when the gap between labelled ticks is small: every fourth
                // tick at up to 3 font heights, every second at up to 6. Zero is always labelled.
                // count starts at firstIndex, so which ticks are picked shifts with the start of
                // the range.
                if (labelGap <= 3 * fontHeight)
                    labelled = count % 4 == 0;
                else if (labelGap <= 6 * fontHeight)
                    labelled = count % 2 == 0;
                if (tick.value == 0)
                    labelled = true;
                if (labelled) {
                    // The vertical range grows upwards; its labels read downwards.
                    tick.label = labelText(orientation == Qt::Vertical ? -tick.value : tick.value);
                }
            }
            level.ticks << tick;
        }
        result.levels << level;
    }
    return result;
}

// The ruler's length runs along its orientation, and its thickness is the other dimension.
RulerGraduation QtRuleBar::graduation() const
{
    const bool horizontal = orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int rulerThickness = horizontal ? height() : width();
    return computeGraduation(lower, upper, maxSize, length, rulerThickness,
                             fontMetrics().height(), orientation);
}

void QtRuleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    // The edge that borders the canvas.
    if (orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    drawTicker(&painter);
    drawPos(&painter);
}

void QtRuleBar::drawTicker(QPainter *painter)
{
    const RulerGraduation ruler = graduation();
    const bool horizontal = orientation == Qt::Horizontal;
    const int across = horizontal ? height() : width();
    const QFontMetrics metrics = fontMetrics();
    painter->setPen(Qt::black);

    for (const RulerLevel &level : ruler.levels) {
        for (const RulerLevel::Tick &tick : level.ticks) {
            // Ticks hang from the edge that borders the canvas: the bottom for a horizontal ruler,
            // the right for a vertical one.
            if (horizontal)
                painter->drawLine(tick.position, across - level.length, tick.position, across - 1);
            else
                painter->drawLine(across - level.length, tick.position, across - 1, tick.position);
            if (tick.label.isEmpty())
                continue;
            const int labelWidth = metrics.horizontalAdvance(tick.label);
            if (horizontal) {
                painter->drawText(QRect(tick.position + 2, 0, labelWidth, thickness),
                                  Qt::AlignLeft | Qt::AlignTop, tick.label);
            } else {
                // Vertical labels are turned 90 degrees about a point near the tick, so they run
                // along the ruler.
                painter->save();
                painter->translate(4, tick.position + labelWidth / 2 + 2);
                painter->rotate(90);
                painter->drawText(QRect(-labelWidth / 2, -8, labelWidth, thickness), Qt::AlignRight,
                                  tick.label);
                painter->restore();
            }
        }
    }
}

// A full-thickness red line at the cursor's x or y in widget coordinates, drawn over the ticks.
void QtRuleBar::drawPos(QPainter *painter)
{
    painter->setPen(Qt::red);
    if (orientation == Qt::Horizontal)
        painter->drawLine(cursorPos.x(), 0, cursorPos.x(), height());
    else
        painter->drawLine(0, cursorPos.y(), width(), cursorPos.y());
}
