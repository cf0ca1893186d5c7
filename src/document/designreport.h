#pragma once

#include <QMap>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

// What the program could not honour in a design, counted per kind of element
// or property, and how far the burn reaches outside the work area. Loading
// and job generation fill it; the command line prints it, the window shows it
// once. Nothing that is left out or simplified goes unreported.
struct DesignReport
{
    // Kind (an element or property name with a short reason) -> how often.
    QMap<QString, int> notHonoured;
    // In design units: the work area and the extent of everything burned.
    QRectF workArea;
    QRectF burnExtent;
    bool burnsAnything = false;
    // In millimetres: everywhere the job sends the head (over-scan included).
    QRectF travelExtentMm;
    bool travelsAnywhere = false;

    void count(const QString &kind, int times = 1);
    void merge(const DesignReport &other);
    // Extends the burned extent by a rectangle in design units.
    void burns(const QRectF &rect);
    bool reachesOutside() const;
    // How far the burn reaches beyond each edge, in millimetres (0 inside).
    QMarginsF overshootMm() const;
    // Extends where the head goes by a point in millimetres.
    void travelsTo(double xMm, double yMm);
    // How far the head goes beyond each edge, in millimetres (0 inside).
    QMarginsF travelOvershootMm() const;
    bool travelsOutside() const;
    bool isEmpty() const { return notHonoured.isEmpty() && !reachesOutside() && !travelsOutside(); }
    // One line per kind and one for the overshoot, for standard error and logs.
    QStringList lines() const;
    // The same, as one translated notice for the window.
    QString noticeText() const;
};
