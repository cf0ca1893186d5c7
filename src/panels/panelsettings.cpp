/*
 * Reads one panel value from QSettings under group/key. It falls back to what
 * SettingsIndex::defaultValue gives for the same group and key whenever the stored value is absent
 * or fails that function's checks.
 */
#include "panels/panelsettings.h"

#include "common/settingsindex.h"

#include <QVariant>

#include <cmath>

namespace PanelSettings {

namespace {

QString fullKey(const QString &group, const QString &key)
{
    // The slash is the QSettings group separator, so this key matches one written inside
    // beginGroup(group).
    return group + QLatin1Char('/') + key;
}

} // namespace

double real(QSettings &settings, const QString &group, const QString &key, double min, double max)
{
    const double factory = SettingsIndex::defaultValue(group, key).toDouble();
    const QVariant stored = settings.value(fullKey(group, key));
    if (!stored.isValid())
        return factory;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < min || value > max)
        return factory;
    return value;
}

int integer(QSettings &settings, const QString &group, const QString &key, int min, int max)
{
    const int factory = SettingsIndex::defaultValue(group, key).toInt();
    const QVariant stored = settings.value(fullKey(group, key));
    if (!stored.isValid())
        return factory;
    bool ok = false;
    // Read as a double so 4.0 is accepted while 4.5 fails the floor test; the range is checked
    // before the cast, so an out-of-range number never overflows int.
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < min || value > max || value != std::floor(value))
        return factory;
    return static_cast<int>(value);
}

bool flag(QSettings &settings, const QString &group, const QString &key)
{
    const bool factory = SettingsIndex::defaultValue(group, key).toBool();
    const QVariant stored = settings.value(fullKey(group, key));
    if (!stored.isValid())
        return factory;
    // Case and surrounding spaces are ignored: " TRUE " reads as true, while yes or 2 give the
    // factory value.
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return factory;
}

QString text(QSettings &settings, const QString &group, const QString &key)
{
    const QVariant stored = settings.value(fullKey(group, key));
    if (!stored.isValid() || !stored.canConvert<QString>())
        return SettingsIndex::defaultValue(group, key).toString();
    return stored.toString();
}

} // namespace PanelSettings
