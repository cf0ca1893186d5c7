#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Reading a G-code file written by any program for sending to a GRBL
// controller. Pure: bytes in, lines and diagnostics out.
namespace GcodeFile {

struct Content
{
    // The lines to send, in file order, each ending with "\n": comments
    // (";..." and "(...)") and surrounding blanks removed, everything else
    // byte for byte. Blank and comment-only lines are left out.
    QList<QByteArray> lines;
    // The 1-based line in the file that each entry of `lines` came from.
    QList<int> sourceLines;
    // One text per problem, "line N: ...". With `usable` true these are notes.
    QStringList diagnostics;
    // False when the file must not be sent (a line the controller would take
    // for a real-time command, binary bytes, an overlong line, a huge file).
    bool usable = false;
    // A line ends the program (M2 or M30), so the controller reports the end.
    bool hasProgramEnd = false;
};

// Longest line sent (after comments are removed); GRBL's own limit is lower
// and answered with error:11, but a longer line cannot be G-code at all.
inline constexpr int MaxLineLength = 255;
// Largest file read.
inline constexpr qint64 MaxFileSize = 512LL * 1024 * 1024;

Content read(const QByteArray &bytes);

// The numbers of the line's M words in order; -1 for a word whose number is
// not a small whole number (M99999999999, M3.5).
QList<int> mWords(const QByteArray &line);

// The number of the line's M word when it has exactly one, else -1. Words
// whose number is not a small whole number (M99999999999, M3.5) give -1.
int mWord(const QByteArray &line);

// "M2" or "M30" in the line (M02 as well).
bool endsProgram(const QByteArray &line);

// A line that only switches the fan: "M106" or "M107" alone (stock GRBL
// boards reject both with error:20).
bool isFanLine(const QByteArray &line);

// A line that only switches the coolant output, where laser machines have
// their air assist: "M7", "M8" or "M9" alone (M08 and M09 as well).
bool isCoolantLine(const QByteArray &line);

} // namespace GcodeFile
