#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>

// A piece of a text line in one height.
struct MTextRun
{
    QString text;
    double height = 0;
};
using MTextLine = QList<MTextRun>;

// The lines of a multi-line DXF text with its formatting codes interpreted
// or stripped: \P (and \N, \X) break lines, \~ is a space, \\ \{ \} escape,
// \S stacks become "a/b", \U+XXXX is a character, \H sets the height
// (absolute, or relative with a trailing x), braces scope it; font, colour,
// width, tracking, alignment and underline codes are dropped. %%c, %%d and
// %%p become the diameter, degree and plus-minus signs. `height` is the
// text's own height. Never fails; unknown codes are dropped with their
// argument. Linear in the length of the text.
QList<MTextLine> parseMText(const QString &text, double height);

// The lines broken further where text may break (spaces; between CJK
// characters) so that none is wider than `width` (a word wider than that
// keeps a line of its own); no change when `width` is not positive. Needs a
// Qt GUI application (the font metrics).
QList<MTextLine> wrapMText(const QList<MTextLine> &lines, double width);

// %%c, %%d, %%p and %%% of single-line texts; %%u/%%o (underline toggles) dropped.
QString replaceDxfSpecials(const QString &text);

// The glyph outlines of one line of text: baseline at y = 0, starting at
// x = 0, y pointing up, capital letters `height` high. Needs a Qt GUI
// application (the font database).
QPainterPath textOutline(const QString &text, double height, const QString &family = QString(),
                         double *advance = nullptr);

// How far the text of textOutline advances, without building its outline.
double textAdvance(const QString &text, double height, const QString &family = QString());
