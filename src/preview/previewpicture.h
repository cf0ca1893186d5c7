#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QVector>

#include <vector>

class QPainter;

// What the G-code preview paints: line segments in colour layers drawn in
// order (later layers on top), kept so that a frame costs about the same for
// a job of ten records or of millions.
//
// Zoomed out, a frame draws one of a few pictures of the whole job rendered
// once, at 4096 pixels on the long side and halvings of it, choosing the
// smallest one that is still at least as fine as the screen. Zoomed in
// beyond the finest picture only the segments near the visible area are
// drawn as lines, found through a grid over the job.
class PreviewPicture
{
public:
    // Longest side of the finest picture, in pixels.
    static constexpr int finestSide = 4096;

    void clear();
    // Adds one segment to layer `layer` (0 .. layerCount-1) of colour `colour`.
    void setLayers(const QVector<QColor> &colours);
    void addSegment(int layer, const QPointF &from, const QPointF &to);
    // Builds the grid and the pictures; call once after the last segment.
    void finish();

    bool isEmpty() const { return segmentCount == 0; }
    QRectF bounds() const { return area; }
    // Paints the part of the job inside `exposed` (scene units) with the
    // painter's current transform.
    void paint(QPainter *painter, const QRectF &exposed) const;

private:
    struct Segment
    {
        float x1, y1, x2, y2;
        int layer;
    };
    void renderPictures();
    void drawLines(QPainter *painter, const QRectF &exposed) const;

    QVector<QColor> layerColours;
    std::vector<Segment> pending;
    qint64 segmentCount = 0;
    QRectF area;

    // Grid of cells over `area`; each segment sits in the cell of its
    // midpoint unless it spans more than a cell, then in `longSegments`.
    int columns = 0;
    int rows = 0;
    double cellWidth = 1;
    double cellHeight = 1;
    std::vector<int> cellStart; // columns * rows + 1 offsets into cellSegments
    std::vector<Segment> cellSegments;
    std::vector<Segment> longSegments;

    // pictures[0] is the finest; each next one half its size.
    std::vector<QImage> pictures;
    mutable std::vector<QVector<QLineF>> scratch;
};
