/*
 * Implements equality, the one-line text form, a single-record builder, an offset for absolute
 * positions and Qt meta-type registration for GCodeBuffer records. The text form uses integerWord
 * for G and M and fixedWord for the rest.
 */
#include "gcode/gcodebuffer.h"

namespace {

// Integer part, truncated toward zero, in plain decimal.
QString integerWord(double value)
{
    // Truncates toward zero: 1.9 becomes "1" and -2.5 becomes "-2".
    return QString::number(static_cast<qlonglong>(value));
}

QString fixedWord(double value)
{
    // Always four decimals: 12.5 becomes "12.5000".
    return QString::number(value, 'f', 4);
}

} // namespace

bool GCodeBuffer::operator==(const GCodeBuffer &other) const
{
    // Equal presence masks are needed first. After that, only the values of present words are
    // compared.
    if (m_present != other.m_present || m_absolute != other.m_absolute)
        return false;
    for (int w = 0; w < WordCount; ++w) {
        if (has(Word(w)) && m_values[w] != other.m_values[w])
            return false;
    }
    return true;
}

QString gcodeBuffer2Str(const GCodeBuffer &buffer)
{
    // An end marker is written as a bare newline, and any other words it holds are dropped.
    if (buffer.isEndMarker())
        return QStringLiteral("\n");

    QString line;
    line.reserve(48);
    if (buffer.hasG()) {
        // Without this case the G00 value, -2, would print as "G-2".
        if (buffer.g() == GCodeBuffer::RapidWordG00)
            line += QLatin1String("G00");
        else
            line += QLatin1Char('G') + integerWord(buffer.g());
    }
    if (buffer.hasM())
        line += QLatin1Char('M') + integerWord(buffer.m());
    if (buffer.hasX())
        line += QLatin1Char('X') + fixedWord(buffer.x());
    if (buffer.hasY())
        line += QLatin1Char('Y') + fixedWord(buffer.y());
    if (buffer.hasS())
        line += QLatin1Char('S') + fixedWord(buffer.s());
    if (buffer.hasF())
        line += QLatin1Char('F') + fixedWord(buffer.f());

    line += QLatin1Char('\n');
    return line;
}

QList<GCodeBuffer> gcodeBufferIncrementPath(double g, std::optional<double> x, std::optional<double> y,
                                            std::optional<double> s, std::optional<double> f)
{
    GCodeBuffer record;
    record.setG(g);
    if (x)
        record.setX(*x);
    if (y)
        record.setY(*y);
    if (s)
        record.setS(*s);
    if (f)
        record.setF(*f);
    return {record};
}

void shiftJobRecords(QList<GCodeBuffer> &records, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (GCodeBuffer &record : records) {
        // A relative record holds a difference. Adding the offset to it would move every later
        // position as well.
        if (!record.absolute())
            continue;
        if (record.hasX())
            record.setX(record.x() + dx);
        if (record.hasY())
            record.setY(record.y() + dy);
    }
}

void registerGCodeBufferMetaTypes()
{
    // The string names let queued connections find both types by name.
    qRegisterMetaType<GCodeBuffer>("GCodeBuffer");
    qRegisterMetaType<QList<GCodeBuffer>>("QList<GCodeBuffer>");
}
