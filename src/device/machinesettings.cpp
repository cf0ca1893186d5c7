/*
 * Maps each mirrored controller setting number to its stored key and to a pointer at the int or
 * double member that holds it, so read, write, apply and keyOf all walk the one Rows table and a
 * new setting needs only a new row. read and write move every member between the members and a
 * QSettings store under the row keys. apply finds the row for a "$<number>=<value>" line and
 * stores the value, truncated for integer members. For the few settings the device panel shows, it
 * also collects (code, value) updates.
 */
#include "device/machinesettings.h"

#include "common/settingsindex.h"
#include "device/panelmessage.h"

#include <QSettings>
#include <cmath>

namespace {

using S = GrblMachineSettings;

// One of intMember and realMember is set in each row; the code tests intMember first and otherwise
// dereferences realMember, so a row with neither would crash.
struct SettingRow
{
    int number; // -1: stored only, the controller has no such number
    const char *key;
    int S::*intMember;
    double S::*realMember;
};

// In the order of the stored group.
const SettingRow Rows[] = {
    {0, "grbl_pulse_microseconds", &S::grbl_pulse_microseconds, nullptr},
    {1, "grbl_stepper_idle_lock_time", &S::grbl_stepper_idle_lock_time, nullptr},
    {2, "grbl_step_invert_mask", &S::grbl_step_invert_mask, nullptr},
    {3, "grbl_dir_invert_mask", &S::grbl_dir_invert_mask, nullptr},
    {4, "grbl_flags_BITFLAG_INVERT_ST_ENABLE", &S::grbl_flags_BITFLAG_INVERT_ST_ENABLE, nullptr},
    {5, "grbl_flags_BITFLAG_INVERT_LIMIT_PINS", &S::grbl_flags_BITFLAG_INVERT_LIMIT_PINS, nullptr},
    {6, "grbl_flags_BITFLAG_INVERT_PROBE_PIN", &S::grbl_flags_BITFLAG_INVERT_PROBE_PIN, nullptr},
    {10, "grbl_status_report_mask", &S::grbl_status_report_mask, nullptr},
    {11, "grbl_junction_deviation", nullptr, &S::grbl_junction_deviation},
    {12, "grbl_arc_tolerance", nullptr, &S::grbl_arc_tolerance},
    {13, "grbl_flags_BITFLAG_REPORT_INCHES", &S::grbl_flags_BITFLAG_REPORT_INCHES, nullptr},
    {20, "grbl_flags_BITFLAG_SOFT_LIMIT_ENABLE", &S::grbl_flags_BITFLAG_SOFT_LIMIT_ENABLE, nullptr},
    {21, "grbl_flags_BITFLAG_HARD_LIMIT_ENABLE", &S::grbl_flags_BITFLAG_HARD_LIMIT_ENABLE, nullptr},
    {22, "grbl_flags_BITFLAG_HOMING_ENABLE", &S::grbl_flags_BITFLAG_HOMING_ENABLE, nullptr},
    {23, "grbl_homing_dir_mask", &S::grbl_homing_dir_mask, nullptr},
    {24, "grbl_homing_feed_rate", nullptr, &S::grbl_homing_feed_rate},
    {25, "grbl_homing_seek_rate", nullptr, &S::grbl_homing_seek_rate},
    {26, "grbl_homing_debounce_delay", &S::grbl_homing_debounce_delay, nullptr},
    {27, "grbl_homing_pulloff", nullptr, &S::grbl_homing_pulloff},
    {30, "grbl_rpm_max", nullptr, &S::grbl_rpm_max},
    {31, "grbl_rpm_min", nullptr, &S::grbl_rpm_min},
    {32, "grbl_flags_BITFLAG_LASER_MODE", &S::grbl_flags_BITFLAG_LASER_MODE, nullptr},
    {100, "grbl_steps_per_mmX", nullptr, &S::grbl_steps_per_mmX},
    {101, "grbl_steps_per_mmY", nullptr, &S::grbl_steps_per_mmY},
    {102, "grbl_steps_per_mmZ", nullptr, &S::grbl_steps_per_mmZ},
    {110, "grbl_max_rateX", nullptr, &S::grbl_max_rateX},
    {111, "grbl_max_rateY", nullptr, &S::grbl_max_rateY},
    {112, "grbl_max_rateZ", nullptr, &S::grbl_max_rateZ},
    {120, "grbl_accelerationX", nullptr, &S::grbl_accelerationX},
    {121, "grbl_accelerationY", nullptr, &S::grbl_accelerationY},
    {122, "grbl_accelerationZ", nullptr, &S::grbl_accelerationZ},
    {130, "grbl_max_travelX", nullptr, &S::grbl_max_travelX},
    {131, "grbl_max_travelY", nullptr, &S::grbl_max_travelY},
    {132, "grbl_max_travelZ", nullptr, &S::grbl_max_travelZ},
};

// Linear search through Rows; a number without a row, such as 7 or 33, gives nullptr, which makes
// apply return false and keyOf return nullptr.
const SettingRow *rowOf(int number)
{
    for (const SettingRow &row : Rows) {
        if (row.number == number)
            return &row;
    }
    return nullptr;
}

// Integer settings take the value truncated toward zero; values beyond int are
// clamped rather than overflowed.
int truncatedInt(double value)
{
    // NaN and infinities have no integer value and become 0.
    if (!std::isfinite(value))
        return 0;
    // For example 3.9 gives 3 and -3.9 gives -3. Then 3e9 clamps to 2147483647.
    const double t = std::trunc(value);
    if (t >= 2147483647.0)
        return 2147483647;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int
    // before the minus sign is applied.
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(t);
}

} // namespace

// The defaults always come from SettingsIndex for the group "lowerGrbl", whatever group `settings`
// is in; a key absent from the store takes that default.
void GrblMachineSettings::read(QSettings &settings)
{
    const QString group = QStringLiteral("lowerGrbl");
    for (const SettingRow &row : Rows) {
        const QVariant defaultValue = SettingsIndex::defaultValue(group, QLatin1String(row.key));
        const QVariant stored = settings.value(QLatin1String(row.key), defaultValue);
        if (row.intMember)
            this->*row.intMember = stored.toInt();
        else
            this->*row.realMember = stored.toDouble();
    }
}

// Ints are stored as int values and reals as double values under the same keys read() uses, so a
// write followed by a read returns the same members.
void GrblMachineSettings::write(QSettings &settings) const
{
    for (const SettingRow &row : Rows) {
        if (row.intMember)
            settings.setValue(QLatin1String(row.key), this->*row.intMember);
        else
            settings.setValue(QLatin1String(row.key), this->*row.realMember);
    }
}

bool GrblMachineSettings::apply(int number, double value, QList<QPair<int, double>> *panelUpdates,
                                const MachineConvention &convention)
{
    const SettingRow *row = rowOf(number);
    if (!row)
        return false;
    // The member is set before the switch, so case 110 below tests a grbl_steps_per_mmX that an
    // earlier $100 line has already updated.
    if (row->intMember)
        this->*row->intMember = truncatedInt(value);
    else
        this->*row->realMember = value;

    // With a null panelUpdates the setting is still applied; only the reports are dropped.
    auto tell = [panelUpdates](int code, double v) {
        if (panelUpdates)
            panelUpdates->append(qMakePair(code, v));
    };
    // Only $3, $110, $111, $120, $121, $130 and $131 reach the panel; the other mirrored numbers
    // change their member silently.
    switch (number) {
    case 3:
        tell(PanelDirection, value);
        break;
    case 110:
        // The panel shows mm/s; a zero step count would divide by zero.
        if (convention.isStandardGrbl() || grbl_steps_per_mmX != 0)
            tell(PanelMaxSpeedX, convention.rateToSpeed(value, grbl_steps_per_mmX));
        break;
    // On a non-standard convention with zero steps per mm, $111 still updates its member but the
    // panel hears nothing.
    case 111:
        if (convention.isStandardGrbl() || grbl_steps_per_mmY != 0)
            tell(PanelMaxSpeedY, convention.rateToSpeed(value, grbl_steps_per_mmY));
        break;
    case 120:
        tell(PanelAccX, value);
        break;
    case 121:
        tell(PanelAccY, value);
        break;
    case 130:
        tell(PanelWorkWidth, value);
        break;
    case 131:
        tell(PanelWorkHeight, value);
        break;
    default:
        break;
    }
    // True means only that the number is mirrored, whether or not a panel update was added.
    return true;
}

const char *GrblMachineSettings::keyOf(int number)
{
    const SettingRow *row = rowOf(number);
    return row ? row->key : nullptr;
}
