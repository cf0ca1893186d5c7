#pragma once

#include "document/nativeattributes.h"

class QSettings;

// Everything a job reads besides the design: the print parameters that
// elements lacking their own receive, and the device panel's print power and
// speed, which scale every item's percentages.
struct JobSettings
{
    DefaultParameters defaults;
    // S word of an item at 100 % power (the panel's percent x 10).
    double paintPower = 1000;
    // F word of an item at 100 % speed (the panel's mm/s x 80).
    double paintSpeed = 1500;
};

// The job settings as the panels hand them over when they start: from the
// "itemProperty" and "lowerOperatePanel" groups of `stored`, or the factory
// values when `stored` is null (a fixed job for the same design, as the
// command line makes). A damaged stored value falls back to its factory value.
JobSettings readJobSettings(QSettings *stored);

// Only the element defaults of readJobSettings.
DefaultParameters itemPanelDefaults(QSettings *stored);
