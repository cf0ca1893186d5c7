/*
 * Reads the job settings through SettingsIndex: each value comes from the given group and key, or
 * the factory value when no settings are given. storedNumber turns every stored value into a
 * finite number. itemPanelDefaults fills the element defaults from "itemProperty". readJobSettings
 * adds the panel's power and speed, scaled to S and F words.
 */
#include "job/jobsettings.h"

#include "common/settingsindex.h"

#include <QSettings>

#include <cmath>

namespace {

double storedNumber(QSettings *stored, const char *group, const char *key)
{
    const QString groupName = QString::fromLatin1(group);
    const QString name = QString::fromLatin1(key);
    const QVariant value =
        stored ? SettingsIndex::value(*stored, groupName, name) : SettingsIndex::defaultValue(groupName, name);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that is not a number, or is infinite or NaN, gives way to the factory value, so no
    // damaged entry reaches the job.
    return ok && std::isfinite(number) ? number : SettingsIndex::defaultValue(groupName, name).toDouble();
}

} // namespace

DefaultParameters itemPanelDefaults(QSettings *stored)
{
    auto read = [stored](const char *key) { return storedNumber(stored, "itemProperty", key); };
    DefaultParameters defaults;
    // std::trunc drops any fraction toward zero, so a stored 2.7 passes become 2; the angle is
    // treated the same way.
    defaults.scanTimes = std::trunc(read("scanTimes"));
    defaults.scanAccuracy = read("scanGap");
    defaults.scanAngle = std::trunc(read("scanAngle"));
    defaults.scanBuffer = read("overScanSize");
    defaults.scanError = read("scanErr");
    defaults.XMotorMovementError = read("engraveXErr");
    defaults.YMotorMovementError = read("engraveYErr");
    return defaults;
}

JobSettings readJobSettings(QSettings *stored)
{
    JobSettings settings;
    settings.defaults = itemPanelDefaults(stored);
    // Example: a panel power of 50 % gives S 500, and a speed of 20 mm/s gives F 1600.
    settings.paintPower = storedNumber(stored, "lowerOperatePanel", "printLaserPowerSave") * 10;
    settings.paintSpeed = storedNumber(stored, "lowerOperatePanel", "printSpeedSave") * 80;
    return settings;
}
