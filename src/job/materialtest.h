#pragma once

// A material test: a grid of small squares over a range of powers and
// speeds, each square burned with its own pair, and labels to read the burned
// grid by. Worked out without the canvas, so that what is added can be
// checked square by square.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

struct MaterialTestSettings
{
    // Percentages of the device panel's full-scale power and speed, as the
    // item panel sets them. Columns run from powerFrom to powerTo, rows from
    // speedFrom to speedTo; a range may run downwards.
    double powerFrom = 10;
    double powerTo = 100;
    int powerSteps = 10;
    double speedFrom = 100;
    double speedTo = 10;
    int speedSteps = 10;
    double squareMm = 5;
    double gapMm = 2;
    // Cut along the squares' outlines instead of engraving them filled.
    bool cut = false;
};

// Limits of the settings; the dialog offers exactly these.
namespace MaterialTestLimits {
inline constexpr double MinPercent = 1;
inline constexpr double MaxPercent = 100;
inline constexpr int MaxSteps = 20;
inline constexpr double MinSquareMm = 2;
inline constexpr double MaxSquareMm = 100;
inline constexpr double MaxGapMm = 50;
// Labels are engraved gently, whatever the squares ask: readable, and no
// harder on the material than the mildest corner of a usual test.
inline constexpr double LabelPower = 20;
inline constexpr double LabelSpeed = 100;
} // namespace MaterialTestLimits

struct MaterialTestSquare
{
    int row = 0;
    int column = 0;
    // Whole percentages: the item panel shows them without decimals.
    double power = 0;
    double speed = 0;
    // In millimetres from the top left corner of the whole test.
    QRectF rectMm;
};

struct MaterialTestLabel
{
    QString text;
    // Top left corner of the text, millimetres from the test's top left.
    QPointF topLeftMm;
    double fontSizeMm = 0;
};

struct MaterialTestGrid
{
    // Something to add; otherwise `message` tells the user why not.
    bool ok = false;
    QString message;
    // Row by row (speed), each row column by column (power).
    QList<MaterialTestSquare> squares;
    // The title, then the column (power) labels, then the row (speed) labels.
    QList<MaterialTestLabel> labels;
    bool cut = false;
    // The squares and their number labels; the title may reach further right.
    QSizeF sizeMm;
};

// The grid for `settings`, refused with a message when a value is out of its
// limits, when there are more steps than whole percentages in a range, or
// when the grid does not fit `workAreaMm`.
MaterialTestGrid planMaterialTest(const MaterialTestSettings &settings, QSizeF workAreaMm);

// One element to add; `text` is the content of a "text" element.
struct MaterialTestElement
{
    QString tag;
    QStringList names;
    QStringList values;
    QString text;
};

struct MaterialTestElements
{
    MaterialTestElement group;
    QList<MaterialTestElement> children;
};

// The elements of an accepted grid, centred in the work area (design units);
// toLayer: from the work area's coordinates to those of the group the
// elements go into.
MaterialTestElements materialTestElements(const MaterialTestGrid &grid, QSizeF workAreaUnits,
                                          const QTransform &toLayer);
