/*
 * Holds one job either as generated records, turned into text only when asked for, or as file
 * lines paired with their source line numbers. m_fromRecords selects which list isEmpty's
 * counterparts, front, pop and remaining use. Each setter clears the queue first, filters fan and
 * coolant lines according to the dialect and air assist, and rescales S values for records. The
 * caller then reads front and calls pop until isEmpty.
 */
#include "device/jobqueue.h"

#include "device/gcodefile.h"

namespace {

// A fan line with an S value or any motion word is kept; only a bare M106 or M107 counts.
bool isFanRecord(const GCodeBuffer &record)
{
    // The header's fan-on and the footer's fan-off carry nothing else.
    return record.hasM() && (record.m() == 106 || record.m() == 107) && !record.hasG() && !record.hasS()
        && !record.hasF() && !record.hasX() && !record.hasY();
}

bool isCoolantRecord(const GCodeBuffer &record)
{
    // M7/M8/M9 alone: the header's air, and each item's air assist on and off.
    return record.hasM() && (record.m() == 7 || record.m() == 8 || record.m() == 9) && !record.hasG()
        && !record.hasS() && !record.hasF() && !record.hasX() && !record.hasY();
}

} // namespace

void JobQueue::setRecords(QList<GCodeBuffer> records, const ControllerDialect &dialect, double maxPower,
                          bool airAssist)
{
    clear();
    m_fromRecords = true;
    if (!airAssist) {
        QList<GCodeBuffer> kept;
        kept.reserve(records.size());
        for (const GCodeBuffer &record : qAsConst(records)) {
            if (!isCoolantRecord(record))
                kept.append(record);
        }
        records = std::move(kept);
    }
    // Fan removal and power rescaling share one pass, run only when either applies. The loop
    // variable is a copy, so setS changes the copy that is appended: a scale of 0.5 turns S800
    // into S400.
    if (!dialect.takesFanCommands() || dialect.jobPowerScale(maxPower) != 1.0) {
        const double scale = dialect.jobPowerScale(maxPower);
        QList<GCodeBuffer> kept;
        kept.reserve(records.size());
        for (GCodeBuffer record : qAsConst(records)) {
            if (!dialect.takesFanCommands() && isFanRecord(record))
                continue;
            // S0 and negative values stay as they are, so a laser-off stays off.
            if (scale != 1.0 && record.hasS() && record.s() > 0)
                record.setS(record.s() * scale);
            kept.append(record);
        }
        records = std::move(kept);
    }
    m_records = std::move(records);
    // The total counts only the lines kept, so progress is measured against what is actually sent.
    m_total = m_records.size();
}

void JobQueue::setLines(QList<QByteArray> lines, QList<int> sourceLines, const ControllerDialect &dialect,
                        bool airAssist)
{
    clear();
    m_fromRecords = false;
    // Mismatched numbering is replaced with 1..n, for example 1, 2, 3 for three lines.
    if (sourceLines.size() != lines.size()) {
        sourceLines.clear();
        for (int i = 0; i < lines.size(); ++i)
            sourceLines.append(i + 1);
    }
    if (!dialect.takesFanCommands() || !airAssist) {
        QList<QByteArray> kept;
        QList<int> keptNumbers;
        for (int i = 0; i < lines.size(); ++i) {
            // Lines and their numbers are dropped together so the two lists stay aligned.
            if ((!dialect.takesFanCommands() && GcodeFile::isFanLine(lines.at(i)))
                || (!airAssist && GcodeFile::isCoolantLine(lines.at(i))))
                continue;
            kept.append(lines.at(i));
            keptNumbers.append(sourceLines.at(i));
        }
        lines = std::move(kept);
        sourceLines = std::move(keptNumbers);
    }
    m_lines = std::move(lines);
    m_numbers = std::move(sourceLines);
    m_total = m_lines.size();
}

int JobQueue::frontNumber() const
{
    // Records have no source lines, so they are numbered by the pops so far; numbering therefore
    // counts kept records only.
    if (m_fromRecords)
        return m_taken + 1;
    return m_numbers.isEmpty() ? 0 : m_numbers.first();
}

QByteArray JobQueue::front() const
{
    if (m_fromRecords)
        return m_records.isEmpty() ? QByteArray() : gcodeBuffer2Str(m_records.first()).toLatin1();
    return m_lines.isEmpty() ? QByteArray() : m_lines.first();
}

void JobQueue::pop()
{
    if (m_fromRecords) {
        if (!m_records.isEmpty())
            m_records.removeFirst();
    } else if (!m_lines.isEmpty()) {
        m_lines.removeFirst();
        // Popping both lists keeps each line with its number.
        m_numbers.removeFirst();
    }
    ++m_taken;
}

void JobQueue::clear()
{
    m_records.clear();
    m_lines.clear();
    m_numbers.clear();
    m_total = 0;
    m_taken = 0;
}
