#pragma once

#include <QString>

// What differs between a stock GRBL 1.1 board and the maker's own hardware
// lines, in one place. The maker's firmware and its stored parameters were
// tuned with a feed of 80 per mm/s for jobs and the X steps per millimetre for
// moves, so those boards keep that; a stock board takes F in mm/min and scales
// S by its own $30.
class MachineConvention
{
public:
    static MachineConvention standard() { return MachineConvention(true); }
    static MachineConvention maker() { return MachineConvention(false); }
    static MachineConvention of(bool standardGrbl) { return MachineConvention(standardGrbl); }

    bool isStandardGrbl() const { return m_standard; }

    // The F word of a job for a speed shown in mm/s.
    double jobFeed(double millimetresPerSecond) const { return millimetresPerSecond * jobFeedFactor(); }
    double jobFeedFactor() const { return m_standard ? 60.0 : 80.0; }
    // The F word of a jog or frame move for a speed shown in mm/s.
    double moveFeedFactor(double stepsPerMmX) const { return m_standard ? 60.0 : stepsPerMmX; }
    // A maximum rate ($110, $111) as the panel shows it, in mm/s, and back.
    double rateToSpeed(double rate, double stepsPerMm) const
    {
        if (m_standard)
            return rate / 60.0;
        return stepsPerMm != 0 ? rate / stepsPerMm : 0;
    }
    double speedToRate(double millimetresPerSecond, double stepsPerMm) const
    {
        return millimetresPerSecond * (m_standard ? 60.0 : stepsPerMm);
    }

    // Laser power: the maker's boards take S 0..1000 (or their stored maximum);
    // a stock board's range is its own $30, which must be read from the board
    // itself before anything is scaled with it.
    bool powerRangeFromBoard() const { return m_standard; }

    // Homing when the link connects, unless the user set otherwise: the
    // maker's machines have switches; a stock board may have none.
    bool homesOnConnectByDefault() const { return !m_standard; }

private:
    explicit MachineConvention(bool standardGrbl)
        : m_standard(standardGrbl)
    {
    }
    bool m_standard = false;
};
