#pragma once

// A design is laid out in design units of 0.08 mm: the scene, the DOM of the
// program's own files, the rulers, the job and the preview all count in them.
// Both factors are kept because code multiplies by one or divides by the
// other, and the jobs' text depends on those exact floating-point steps.
constexpr double DesignUnitsPerMillimetre = 12.5;
constexpr double MillimetresPerDesignUnit = 0.08;
