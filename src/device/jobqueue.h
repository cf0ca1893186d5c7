#pragma once

#include "device/controllerdialect.h"
#include "gcode/gcodebuffer.h"

#include <QByteArray>
#include <QList>

// The lines of one job still to be sent, from the program's own records or
// from a G-code file's lines, handed out front first.
class JobQueue
{
public:
    // A job the program generated. Fan lines the controller does not take
    // are left out, and S values are rescaled from the program's 0..1000 to
    // the controller's own range (its 0..`maxPower` where the dialect says so).
    // Without `airAssist` (no air pump on the board's coolant output) the
    // coolant lines are left out.
    void setRecords(QList<GCodeBuffer> records, const ControllerDialect &dialect = ControllerDialect::makerBoard(),
                    double maxPower = 1000, bool airAssist = true);
    // Lines of a G-code file, each ending with "\n", with the file line each
    // came from. Fan lines the controller does not take are left out, and the
    // coolant lines without `airAssist`.
    void setLines(QList<QByteArray> lines, QList<int> sourceLines,
                  const ControllerDialect &dialect = ControllerDialect::makerBoard(), bool airAssist = true);

    bool isEmpty() const { return m_records.isEmpty() && m_lines.isEmpty(); }
    int remaining() const { return m_fromRecords ? m_records.size() : m_lines.size(); }
    int total() const { return m_total; }
    // Number (1-based) of the front line in the job, or in the file it came from.
    int frontNumber() const;
    QByteArray front() const;
    void pop();
    void clear();

private:
    bool m_fromRecords = true;
    QList<GCodeBuffer> m_records;
    QList<QByteArray> m_lines;
    QList<int> m_numbers;
    int m_total = 0;
    int m_taken = 0;
};
