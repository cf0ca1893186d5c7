#pragma once

#include "import/importresult.h"

#include <QByteArray>
#include <QList>
#include <QVector>

// One HP-GL instruction: its two-letter mnemonic in upper case and its
// numeric parameters, or the text of a label.
struct HpglCommand
{
    QByteArray name;
    QVector<double> numbers;
    QByteArray label; // LB: the text up to the label terminator
    // True for the further pieces of a command whose parameter list was so
    // long that it is handed out in parts (of an even count).
    bool continued = false;
};

// Splits HP-GL text into instructions: several per line or none, with or
// without ";", parameters separated by commas or spaces, decimals and signs;
// PCL/HP escape sequences, PJL lines and stray bytes are skipped, label text
// (LB, up to the terminator DT sets) is kept apart. Works in one pass over
// the bytes with memory bounded by `MaxNumbers` per instruction.
class HpglTokenizer
{
public:
    static constexpr int MaxNumbers = 4096;

    explicit HpglTokenizer(const QByteArray &bytes);
    // The next instruction; false at the end of the bytes.
    bool next(HpglCommand &command);
    // Number of stray bytes skipped so far.
    qint64 skippedBytes() const { return skipped; }

private:
    void skipEscape();
    bool readNumber(double &value);

    QByteArray bytes;
    int pos = 0;
    char terminator = '\x03';
    qint64 skipped = 0;
    // A long parameter list handed out in parts.
    QByteArray pendingName;
};

// All instructions of a text (at most `maxCommands` when that is not negative).
QList<HpglCommand> tokenizeHpgl(const QByteArray &bytes, int maxCommands = -1);

// Reads an HP-GL plot: IN, SP, PU, PD, PA, PR, CI, AA, AR, EA, ER, SC, IP,
// RO and LT are interpreted, 40 plotter units to the millimetre; arcs and
// circles are defined in user units and mapped through the scaling (an
// ellipse where SC scales x and y differently), as chords when the chord
// angle is given; a sweep past a full turn draws the circle once. One
// element per pen that drew something, named "pen N", y up. Never throws;
// text that holds no plot or draws more than `maxPoints` segments (arcs
// counted by their chords, 5 degrees when not given) gives an error and no
// elements.
inline constexpr int MaxPltPoints = 4000000;
ImportResult readPlt(const QByteArray &bytes, int maxPoints = MaxPltPoints);
