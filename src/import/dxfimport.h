#pragma once

#include "import/importresult.h"

#include <QByteArray>

// Reads an ASCII DXF drawing from its bytes: lines, circles, arcs, ellipses,
// polylines with bulges, splines, TEXT and MTEXT as glyph outlines, and every
// INSERT expanded with its full placement. One element per layer (texts in
// their own element), in millimetres, y up. Never throws; binary, damaged
// or absurd files give an error and no elements. Needs a Qt GUI application
// for the glyph outlines of texts.
ImportResult readDxf(const QByteArray &bytes);

// Millimetres per drawing unit for a $INSUNITS value; `unit` gets its short
// name. Inch, foot, millimetre and centimetre are honoured; everything else
// (unitless, metre, ...) is read as millimetres.
double dxfUnitScale(int insUnits, QString *unit = nullptr);
