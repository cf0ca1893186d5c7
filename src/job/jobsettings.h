#pragma once

#include "document/nativeattributes.h"

#include <QString>

class QSettings;

// Everything a job reads besides the design: the print parameters that
// elements lacking their own receive, and the device panel's print power and
// speed, which scale every item's percentages.
struct JobSettings
{
    DefaultParameters defaults;
    // S word of an item at 100 % power (the panel's percent x 10).
    double paintPower = 1000;
    // F word of an item at 100 % speed (the panel's mm/s x the board kind's
    // feed factor, see MachineConvention).
    double paintSpeed = 1500;
    // Where pictures linked by a file path are found: the design's folder.
    // Empty for a design never saved (only absolute paths are found then).
    QString designFolder;
};

// The job settings as the panels hand them over when they start: from the
// "itemProperty" and "lowerOperatePanel" groups of `stored`, or the factory
// values when `stored` is null (a fixed job for the same design, as the
// command line makes). A damaged stored value falls back to its factory value.
// `standardGrbl` (0 or 1) chooses the board kind whose F the job uses; -1
// takes the stored device setting (the maker's hardware when none is stored).
JobSettings readJobSettings(QSettings *stored, int standardGrbl = -1);

// Only the element defaults of readJobSettings.
DefaultParameters itemPanelDefaults(QSettings *stored);
