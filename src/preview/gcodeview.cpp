#include "preview/gcodeview.h"
#include "common/designunits.h"

#include "gcode/gcodebuffer.h"
#include "gcode/jobtime.h"

#include <QBrush>
#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Records carry millimetres; the picture is in design units.

// G words the preview acts on.
constexpr int gRapid = 0;
constexpr int gLinear = 1;
constexpr int gAbsoluteMode = 90;
constexpr int gRelativeMode = 91;
constexpr int gEndMarker = -3;

// -1 marks an absent word in the job record.
bool isAbsent(double word)
{
    return word == -1;
}

bool hasUsableNumbers(const GCodeBuffer &record)
{
    return std::isfinite(record.g) && std::isfinite(record.x) && std::isfinite(record.y)
           && std::isfinite(record.s);
}

// One colour's moves. Painted by the view's picture, not by the item.
class BucketItem : public QGraphicsPathItem
{
public:
    using QGraphicsPathItem::QGraphicsPathItem;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

QColor bucketColour(int bucket)
{
    return bucket < GcodeView::greyBuckets ? QColor(bucket, bucket, bucket) : QColor(Qt::red);
}

} // namespace

GcodeView::GcodeView(QWidget *parent, double fullScalePower)
    : QGraphicsView(parent)
    , mScene(new QGraphicsScene(this))
    , mFullScalePower(fullScalePower)
{
    // Large enough to scroll well around any job on a desktop machine.
    mScene->setSceneRect(-10000, -10000, 20000, 20000);
    mScene->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    setScene(mScene);

    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setMouseTracking(true);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

GcodeView::~GcodeView() = default;

int GcodeView::bucketForPower(double s, double fullScalePower, int defaultBucket)
{
    if (isAbsent(s))
        return defaultBucket;
    // Negative power cannot fire the laser: shown like a zero-power move.
    if (s <= 0)
        return redBucket;
    // Powers at or above full scale (and any power when no usable full scale
    // is known) are drawn black rather than fading back towards white.
    if (!(fullScalePower > 0) || !std::isfinite(fullScalePower) || s >= fullScalePower)
        return 0;
    const double level = std::fabs(255.0 - s * 255.0 / fullScalePower);
    return std::clamp(static_cast<int>(level), 0, greyBuckets - 1);
}

void GcodeView::gcodeBuffer2Path(const QList<GCodeBuffer *> &buffers)
{
    // A second call shows the new job, not both on top of each other.
    mScene->clear();
    mWorkAreaItem = nullptr;
    mPicture.clear();
    QVector<QColor> colours;
    for (int i = 0; i < bucketCount; ++i)
        colours.append(bucketColour(i));
    mPicture.setLayers(colours);

    // The estimate times every record; each move takes the span from the
    // end of the record before it to the end of its own.
    QList<GCodeBuffer> timed;
    timed.reserve(buffers.size());
    for (const GCodeBuffer *record : buffers) {
        if (record)
            timed.append(*record);
    }
    const JobTimeEstimate estimate = estimateJobTime(timed, mLimits);
    mTotalSeconds = estimate.seconds;
    mMoves.clear();
    mPlayback = -1;
    int timedIndex = -1;

    std::array<QPainterPath, bucketCount> buckets;
    bool relative = false;
    QPointF previous(0, 0);
    QPointF current(0, 0);
    // The controller's power and laser state carry from record to record:
    // a cut without an S word burns at the last power given, and nothing
    // burns after M5 until M3 or M4. Before any S word the power is unknown
    // and a cut is drawn at full strength.
    double power = -1;
    bool laserOn = true;

    for (const GCodeBuffer *record : buffers) {
        if (!record)
            continue;
        ++timedIndex;
        if (!isAbsent(record->m)) {
            if (record->m == 5)
                laserOn = false;
            else if (record->m == 3 || record->m == 4)
                laserOn = true;
            if (std::isfinite(record->s) && !isAbsent(record->s))
                power = record->s;
            continue;
        }
        if (isAbsent(record->g))
            continue;
        if (!hasUsableNumbers(*record)) {
            qWarning() << "G-code preview: record with unusable numbers skipped";
            continue;
        }

        if (record->g == gRelativeMode) {
            relative = true;
            continue;
        } else if (record->g == gAbsoluteMode) {
            relative = false;
            continue;
        } else if (record->g == gEndMarker) {
            break;
        } else if (record->g != gRapid && record->g != gLinear) {
            continue;
        }
        if (!isAbsent(record->s))
            power = record->s;

        if (relative) {
            // Relative records leave out axes that do not move, written as 0.
            if (record->x != 0)
                current.setX(record->x / MillimetresPerDesignUnit + previous.x());
            if (record->y != 0)
                current.setY(record->y / MillimetresPerDesignUnit + previous.y());
        } else {
            if (!isAbsent(record->x))
                current.setX(record->x / MillimetresPerDesignUnit);
            if (!isAbsent(record->y))
                current.setY(record->y / MillimetresPerDesignUnit);
        }

        // Rapids never fire the laser in laser mode, whatever power they carry.
        const int index = record->g == gRapid || !laserOn ? int(redBucket)
                                                           : bucketForPower(power, mFullScalePower, 0);
        QPainterPath &bucket = buckets[index];
        bucket.moveTo(previous);
        bucket.lineTo(current);
        mPicture.addSegment(index, previous, current);
        const double end = estimate.recordEndSeconds.value(timedIndex);
        const double start = timedIndex > 0 ? estimate.recordEndSeconds.value(timedIndex - 1) : 0.0;
        mMoves.append(TimedMove{previous, current, index, start, end});
        previous = current;
    }

    for (int i = 0; i < bucketCount; ++i) {
        if (buckets[i].isEmpty())
            continue;
        QPen pen(bucketColour(i));
        pen.setWidth(0); // cosmetic: one pixel at any zoom
        auto *item = new BucketItem(buckets[i]);
        item->setPen(pen);
        item->setBrush(QBrush(Qt::transparent));
        mScene->addItem(item);
        // Later buckets above earlier ones, so red travel stays visible.
        item->setZValue(i);
    }

    mPicture.finish();
    if (mWorkArea.isValid()) {
        const QRectF area = mWorkArea;
        mWorkArea = QRectF();
        setWorkArea(QRectF(area.topLeft() * MillimetresPerDesignUnit, area.size() * MillimetresPerDesignUnit));
        return;
    }
    fitToItems();
    viewport()->update();
}

void GcodeView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    mPicture.paint(painter, rect);
}

void GcodeView::setWorkArea(const QRectF &areaMm)
{
    delete mWorkAreaItem;
    mWorkAreaItem = nullptr;
    mWorkArea = QRectF();
    if (!areaMm.isValid() || !std::isfinite(areaMm.width()) || !std::isfinite(areaMm.height()))
        return;
    mWorkArea = QRectF(areaMm.topLeft() / MillimetresPerDesignUnit, areaMm.size() / MillimetresPerDesignUnit);
    QPen pen(workAreaColour());
    pen.setWidth(0);
    pen.setStyle(Qt::DashLine);
    mWorkAreaItem = mScene->addRect(mWorkArea, pen, QBrush(Qt::NoBrush));
    mWorkAreaItem->setZValue(-1);
    fitToItems();
}

void GcodeView::setPlaybackSeconds(double seconds)
{
    mPlayback = seconds < 0 || !std::isfinite(seconds) ? -1 : std::min(seconds, mTotalSeconds);
    viewport()->update();
}

QPointF GcodeView::headAt(double seconds) const
{
    if (mMoves.isEmpty())
        return QPointF(0, 0);
    // The first move still running at that time.
    const auto it = std::lower_bound(mMoves.begin(), mMoves.end(), seconds,
                                     [](const TimedMove &m, double t) { return m.end < t; });
    if (it == mMoves.end())
        return mMoves.last().to;
    if (seconds <= it->start || it->end <= it->start)
        return it->from;
    // Along the move in proportion to time: close enough for a marker.
    return it->from + (it->to - it->from) * ((seconds - it->start) / (it->end - it->start));
}

void GcodeView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (mPlayback < 0)
        return;
    painter->save();
    // What is not yet burned fades into the background.
    painter->fillRect(rect, QColor(255, 255, 255, 215));
    const QPointF head = headAt(mPlayback);
    QVector<QVector<QLineF>> burned(greyBuckets);
    for (const TimedMove &move : mMoves) {
        if (move.start >= mPlayback)
            break;
        if (move.bucket >= greyBuckets)
            continue;
        burned[move.bucket].append(QLineF(move.from, move.end <= mPlayback ? move.to : head));
    }
    for (int bucket = 0; bucket < greyBuckets; ++bucket) {
        if (burned[bucket].isEmpty())
            continue;
        QPen pen(bucketColour(bucket));
        pen.setWidth(0);
        painter->setPen(pen);
        painter->drawLines(burned[bucket]);
    }
    // The head: a ring of a fixed size on screen.
    const double scale = std::max(1e-9, painter->worldTransform().m11());
    QPen ring(QColor(0, 150, 60));
    ring.setWidthF(2.0);
    ring.setCosmetic(true);
    painter->setPen(ring);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(head, 6 / scale, 6 / scale);
    painter->restore();
}

void GcodeView::fitToItems()
{
    // The work area and the job, so that a job reaching outside shows where;
    // the area's outline is kept clear of the window's edge.
    const QRectF bounds = mScene->itemsBoundingRect();
    const int margin = mWorkAreaItem ? 16 : 0;
    const double ratio = std::max(bounds.width() / std::max(1, width() - 2 * margin),
                                  bounds.height() / std::max(1, height() - 2 * margin));
    // Nothing drawn, or a single point: keep the current scale.
    if (mScene->items().isEmpty() || !(ratio > 0) || !std::isfinite(ratio))
        return;
    // The fit is absolute: a repeated call must not compound earlier zooms.
    resetTransform();
    scale(1.0 / ratio, 1.0 / ratio);
    if (mWorkAreaItem)
        centerOn(bounds.center());
    else
        ensureVisible(bounds, 50, 50);
}

void GcodeView::wheelEvent(QWheelEvent *event)
{
    const double factor = event->angleDelta().y() > 0 ? zoomStep : 1.0 / zoomStep;
    // The point under the cursor stays under it: the view's own anchor
    // follows the last mouse move, not the wheel, and is not there at all
    // when the pointer never moved over the view.
    const QPointF cursor = event->position();
    const QPointF fixed = mapToScene(cursor.toPoint());
    const ViewportAnchor anchor = transformationAnchor();
    setTransformationAnchor(NoAnchor);
    scale(factor, factor);
    setTransformationAnchor(anchor);
    const QPointF drift = mapFromScene(fixed) - cursor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
    event->accept();
}
