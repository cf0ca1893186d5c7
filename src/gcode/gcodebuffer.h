#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One G-code line as plain data. Each word (G, M, X, Y, S, F) is either
// present with a value or absent; a value such as -1 mm is an ordinary
// coordinate. See gcodeBuffer2Str for the exact text form, which is the
// program's G-code dialect.
class GCodeBuffer
{
public:
    // G word values with a meaning of their own.
    static constexpr double RapidWordG00 = -2; // written "G00"
    static constexpr double EndMarker = -3;    // the whole line is empty; the preview stops at it

    // Reading an absent word gives 0; ask has*() first.
    bool hasG() const { return has(G); }
    double g() const { return m_values[G]; }
    void setG(double value) { set(G, value); }
    void clearG() { clear(G); }

    bool hasM() const { return has(M); }
    double m() const { return m_values[M]; }
    void setM(double value) { set(M, value); }
    void clearM() { clear(M); }

    bool hasX() const { return has(X); }
    double x() const { return m_values[X]; }
    void setX(double value) { set(X, value); }
    void clearX() { clear(X); }

    bool hasY() const { return has(Y); }
    double y() const { return m_values[Y]; }
    void setY(double value) { set(Y, value); }
    void clearY() { clear(Y); }

    bool hasS() const { return has(S); }
    double s() const { return m_values[S]; }
    void setS(double value) { set(S, value); }
    void clearS() { clear(S); }

    bool hasF() const { return has(F); }
    double f() const { return m_values[F]; }
    void setF(double value) { set(F, value); }
    void clearF() { clear(F); }

    // Relative records hold differences from the previous position.
    bool absolute() const { return m_absolute; }
    void setAbsolute(bool absolute) { m_absolute = absolute; }

    bool isEndMarker() const { return hasG() && g() == EndMarker; }
    // True when no word is present (an end marker still counts as a G word).
    bool isEmpty() const { return m_present == 0; }

    bool operator==(const GCodeBuffer &other) const;
    bool operator!=(const GCodeBuffer &other) const { return !(*this == other); }

private:
    enum Word { G, M, X, Y, S, F, WordCount };

    bool has(Word word) const { return (m_present >> word) & 1u; }
    void set(Word word, double value)
    {
        m_values[word] = value;
        m_present |= 1u << word;
    }
    void clear(Word word)
    {
        m_values[word] = 0;
        m_present &= ~(1u << word);
    }

    double m_values[WordCount] = {};
    unsigned char m_present = 0;
    bool m_absolute = true;
};

Q_DECLARE_METATYPE(GCodeBuffer)

// Most records one job may hold: about 8.4 million lines, some 700 MB in
// memory and far more than a day at the machine. A design that would need
// more is refused with a message that names this limit, never built.
constexpr int MaxJobRecords = 1 << 23;

// The one-line text form, ending in "\n": the present words in the order
// G, M, X, Y, S, F without separators, coordinates and S/F with four
// decimals. Emitters of relative moves leave a zero difference absent.
QString gcodeBuffer2Str(const GCodeBuffer &buffer);

// A one-record list with the given words (std::nullopt: absent), no M word,
// absolute.
QList<GCodeBuffer> gcodeBufferIncrementPath(double g, std::optional<double> x, std::optional<double> y,
                                            std::optional<double> s, std::optional<double> f);

// Moves every absolute position of the records by (dx, dy) millimetres;
// relative moves are left as they are.
void shiftJobRecords(QList<GCodeBuffer> &records, double dx, double dy);

// Registers "QList<GCodeBuffer>" so job lists can travel through queued signals.
// Safe to call more than once.
void registerGCodeBufferMetaTypes();
