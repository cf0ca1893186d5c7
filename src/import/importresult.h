#pragma once

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

// One drawn part of an imported file: an outline with the name it had there
// (a DXF layer, a plotter pen).
struct ImportedElement
{
    QString name;
    QPainterPath path;
    // Glyph outlines of texts (kept apart: they are measured differently).
    bool text = false;
};

// What an importer made of a file's bytes. Geometry is in millimetres with
// the y axis pointing up, as drawings and plotters have it.
struct ImportResult
{
    QList<ImportedElement> elements;
    // The drawing unit the file was read in ("mm", "in", ...).
    QString unit = QStringLiteral("mm");
    // The same in words, as a source text of the "SceneImport" catalogue
    // context, and in millimetres per unit.
    QString unitName = QStringLiteral("毫米");
    double unitScale = 1;
    // False when the file names no unit and millimetres were assumed.
    bool unitGiven = true;
    // What was left out, by kind, with how often.
    QMap<QString, int> skipped;
    // Lines for the diagnostic channel.
    QStringList diagnostics;
    // Set when the file expanded past what an import may hold: the cap and
    // what it counts ("entities", "segments"); only what came first is kept.
    long long cap = 0;
    QString capCounts;
    bool capped = false;
    // Why nothing could be imported; empty when the file was read.
    QString error;

    bool ok() const { return error.isEmpty(); }
    bool isEmpty() const;
    // Bounding box of every element (text included); null when empty.
    QRectF boundingBox() const;
    // Adds one to the count of a skipped kind.
    void skip(const QString &what, int count = 1) { skipped[what] += count; }
    // "3 polyface meshes, 1 paper-space entity" style summary; empty when nothing was skipped.
    QString skippedSummary() const;
};

// Sum of the lengths of the outlines (curves measured along their flattening).
double outlineLength(const QPainterPath &path);
