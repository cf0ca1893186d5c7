#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One G-code line as plain data. A word whose value is -1 is absent; see
// gcodeBuffer2Str for the exact text form, which is the program's G-code dialect.
struct GCodeBuffer
{
    // G word: -1 none, -2 the word "G00", -3 end marker (empty line), else "G<int>".
    double g = -1;
    double x = -1;
    double y = -1;
    double s = -1;
    double f = -1;
    double m = -1;
    // Absolute records omit X/Y equal to -1; relative records omit X/Y equal to 0.
    bool absolute = true;
};

Q_DECLARE_METATYPE(GCodeBuffer)

// Most records one job may hold: about 8.4 million lines, some 700 MB in
// memory and far more than a day at the machine. A design that would need
// more is refused with a message that names this limit, never built.
constexpr int MaxJobRecords = 1 << 23;

// The one-line text form, ending in "\n": words G, M, X, Y, S, F without
// separators, coordinates and S/F with four decimals.
QString gcodeBuffer2Str(const GCodeBuffer &buffer);

// A one-record list with the given words, no M word, absolute.
QList<GCodeBuffer> gcodeBufferIncrementPath(double g, double x, double y, double s, double f);

// Moves every absolute position of the records by (dx, dy) millimetres;
// relative moves are left as they are. A coordinate that would land on
// exactly -1, the mark of an absent word, is kept a hair off it, so the move
// still writes it (the four-decimal text is the same).
void shiftJobRecords(QList<GCodeBuffer> &records, double dx, double dy);

// Registers "QList<GCodeBuffer>" so job lists can travel through queued signals.
// Safe to call more than once.
void registerGCodeBufferMetaTypes();
