#pragma once

#include <QList>
#include <QMultiHash>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

// Lookups over the outlines of a job that would otherwise compare every
// outline with every other: a design of 100 000 shapes must not take
// 10^10 steps.

// Polygons met before, found by their points: a cut repeats its polygons
// once per pass.
class PolygonSet
{
public:
    // False when an equal polygon is already held.
    bool insert(const QPolygonF &polygon);

private:
    static uint hashOf(const QPolygonF &polygon);
    QList<QPolygonF> polygons;
    QMultiHash<uint, int> byHash;
};

// A closed outline of the job: which outline it belongs to, its polygon and
// the polygon's bounds.
struct ClosedOutline
{
    int outline;
    QPolygonF polygon;
    QRectF bounds;
};

// Closed outlines found by a point: a grid over them all, each listed in the
// cells its bounds cover; those that span many cells are looked through on
// every query instead.
class ClosedOutlineGrid
{
public:
    explicit ClosedOutlineGrid(const QList<ClosedOutline> &outlines);

    // Calls visit for every outline whose bounds may hold the point, and
    // for no other, each once.
    template <typename Visit>
    void around(const QPointF &point, Visit visit) const
    {
        for (int i : cells.at(row(point.y()) * side + column(point.x())))
            visit(outlines.at(i));
        for (int i : wide)
            visit(outlines.at(i));
    }

private:
    int cellOf(double value, double start, double extent) const;
    int column(double x) const { return cellOf(x, area.left(), area.width()); }
    int row(double y) const { return cellOf(y, area.top(), area.height()); }

    const QList<ClosedOutline> &outlines;
    QRectF area;
    int side = 1;
    QVector<QVector<int>> cells;
    QVector<int> wide;
};
