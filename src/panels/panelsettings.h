#pragma once

#include <QSettings>
#include <QString>

// Reading a panel's stored values: a key that is missing, unreadable,
// non-finite or outside what its control can show yields the factory value,
// so a damaged settings file never puts a panel into a strange state.
namespace PanelSettings {

double real(QSettings &settings, const QString &group, const QString &key, double min, double max);
int integer(QSettings &settings, const QString &group, const QString &key, int min, int max);
bool flag(QSettings &settings, const QString &group, const QString &key);
QString text(QSettings &settings, const QString &group, const QString &key);

} // namespace PanelSettings
