#pragma once

#include "import/importresult.h"

#include <QByteArray>

// Reads an ASCII DXF drawing from its bytes: lines, circles, arcs, ellipses,
// polylines with bulges (their centre lines), multilines, splines, TEXT and
// MTEXT as glyph outlines, and every INSERT expanded with its full placement;
// every other entity kind is counted in `skipped` as often as it is placed.
// One element per layer (texts in their own element), in millimetres after
// $INSUNITS, y up. A drawing that expands past the caps is cut off there
// (`capped`). Never throws; binary, damaged or absurd files give an error
// and no elements. Needs a Qt GUI application for the glyph outlines.
ImportResult readDxf(const QByteArray &bytes);

// Beyond this many placed entities (inserts expanded) a drawing is cut off.
inline constexpr long long MaxDxfEntityInstances = 500000;

// Millimetres per drawing unit for a $INSUNITS value, every unit the format
// defines; `unit` gets its symbol, `name` its name in words (a source text
// of the "SceneImport" catalogue context, in Chinese). A drawing
// without units (0, or a number no unit has) is read in millimetres.
double dxfUnitScale(int insUnits, QString *unit = nullptr, QString *name = nullptr);
