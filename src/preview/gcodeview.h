#pragma once

#include "gcode/motionplanner.h"
#include "preview/previewpicture.h"

#include <QGraphicsView>
#include <QList>

class QGraphicsRectItem;
class QGraphicsScene;
class QWheelEvent;
struct GCodeBuffer;

// Read-only picture of a job: every move of the G-code records becomes a line
// segment in design units (0.08 mm). Moves that burn are grey by laser power
// (darker is stronger); moves with the laser off (rapids, zero power, after
// M5) are red.
//
// The scene holds one path item per colour (the job's moves of that colour,
// which give the drawing's extent); the moves are painted by the view from a
// PreviewPicture, so that zooming and panning a job of millions of moves stay
// as quick as for a small one.
class GcodeView : public QGraphicsView
{
public:
    // Power at which a cutting move is drawn black.
    static constexpr double defaultFullScalePower = 1000.0;
    // Wheel zoom step; zooming out uses its inverse so in and out cancel.
    static constexpr double zoomStep = 1.3;

    explicit GcodeView(QWidget *parent = nullptr, double fullScalePower = defaultFullScalePower);
    ~GcodeView() override;

    // Replaces the picture by the given records and fits the view to it.
    // Null entries and records with unusable numbers are skipped.
    void gcodeBuffer2Path(const QList<GCodeBuffer *> &buffers);

    double fullScalePower() const { return mFullScalePower; }

    // The machine whose planner times the job; takes effect at the next
    // gcodeBuffer2Path.
    void setMachineLimits(const MachineLimits &limits) { mLimits = limits; }
    // The job's estimated running time, seconds.
    double estimatedSeconds() const { return mTotalSeconds; }
    // Playback: at `seconds` into the job, the head's marker and only what is
    // burned by then are shown; a negative time shows the whole job again.
    void setPlaybackSeconds(double seconds);
    double playbackSeconds() const { return mPlayback; }
    // Where the head is at `seconds` into the job (design units).
    QPointF headAt(double seconds) const;

    // Outlines the machine's work area (millimetres) and fits the view to it
    // together with the job. A null rectangle removes the outline.
    void setWorkArea(const QRectF &areaMm);
    static QColor workAreaColour() { return QColor(40, 110, 220); }

    // Index of the path bucket a move with power `s` falls in, given the
    // bucket chosen by its G word: 0..255 grey level, redBucket for red.
    static int bucketForPower(double s, double fullScalePower, int defaultBucket);

    static constexpr int greyBuckets = 256;
    static constexpr int redBucket = greyBuckets;
    static constexpr int bucketCount = greyBuckets + 1;

protected:
    void wheelEvent(QWheelEvent *event) override;
    // The job is painted here, from the picture, under the scene's items.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    // Over the job during playback: a veil, the burns so far, the head.
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void fitToItems();

    QGraphicsScene *mScene = nullptr;
    QGraphicsRectItem *mWorkAreaItem = nullptr;
    // Every drawn move with the span of time in which the head makes it.
    struct TimedMove
    {
        QPointF from, to;
        int bucket;
        double start, end;
    };
    QVector<TimedMove> mMoves;
    MachineLimits mLimits;
    double mTotalSeconds = 0;
    double mPlayback = -1;
    QRectF mWorkArea; // design units
    PreviewPicture mPicture;
    double mFullScalePower = defaultFullScalePower;
};
