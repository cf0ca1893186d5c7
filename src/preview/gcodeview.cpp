#include "preview/gcodeview.h"

#include "gcode/gcodebuffer.h"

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
constexpr double millimetresPerUnit = 0.08;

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
                current.setX(record->x / millimetresPerUnit + previous.x());
            if (record->y != 0)
                current.setY(record->y / millimetresPerUnit + previous.y());
        } else {
            if (!isAbsent(record->x))
                current.setX(record->x / millimetresPerUnit);
            if (!isAbsent(record->y))
                current.setY(record->y / millimetresPerUnit);
        }

        // Rapids never fire the laser in laser mode, whatever power they carry.
        const int index = record->g == gRapid || !laserOn ? int(redBucket)
                                                           : bucketForPower(power, mFullScalePower, 0);
        QPainterPath &bucket = buckets[index];
        bucket.moveTo(previous);
        bucket.lineTo(current);
        mPicture.addSegment(index, previous, current);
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
        setWorkArea(QRectF(area.topLeft() * millimetresPerUnit, area.size() * millimetresPerUnit));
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
    mWorkArea = QRectF(areaMm.topLeft() / millimetresPerUnit, areaMm.size() / millimetresPerUnit);
    QPen pen(workAreaColour());
    pen.setWidth(0);
    pen.setStyle(Qt::DashLine);
    mWorkAreaItem = mScene->addRect(mWorkArea, pen, QBrush(Qt::NoBrush));
    mWorkAreaItem->setZValue(-1);
    fitToItems();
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
