#pragma once

// Turning a design into one machine job, without any widget: assembleJob, and
// the pieces it is made of (the print parameters of a raster group, the units
// of the job before emission and their ordering, the outline of one element).

#include "document/designreport.h"
#include "document/nativeattributes.h"
#include "gcode/gcodebuffer.h"
#include "job/jobsettings.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QString>

#include <functional>

// Called with the share of the job done so far (0..100, never decreasing);
// returning false abandons the generation.
using JobProgress = std::function<bool(int percent)>;

// The nine print parameters of one raster group; groups are told apart by
// exact equality of every field.
using PaintParameter = PrintParameters;

// What an item asks of the machine besides power and speed. Empty values are
// what jobs always did: air as the job header left it, dynamic power (M4).
struct MachineChoice
{
    QString airAssist; // "", "on" (M8 before the item, M9 after) or "off" (M9 before)
    QString laserMode; // "", "M3" or "M4"
    // Raster groups only: "" (rows both ways), "oneway" or "crosshatch".
    QString fillPattern;

    bool operator==(const MachineChoice &other) const
    {
        return airAssist == other.airAssist && laserMode == other.laserMode && fillPattern == other.fillPattern;
    }
    bool operator!=(const MachineChoice &other) const { return !(*this == other); }
};

// The element's machine choice; unknown values count as absent.
MachineChoice machineChoiceOf(const QDomElement &element);
// The same with the way a filled shape's rows are scanned (pictures are
// always scanned both ways).
MachineChoice rasterChoiceOf(const QDomElement &element);
// Whether the filled element is engraved as concentric cut passes.
bool isOffsetFill(const QDomElement &element);

// One unit of the job before emission: either a vector outline with its cut
// parameters (no records) or the finished records of a raster group (no outline).
struct SortItem
{
    QPainterPath path;
    QList<GCodeBuffer> gcode;
    double startX = 0;
    double startY = 0;
    double endX = 0;
    double endY = 0;
    double scanPower = 100;
    double scanSpeed = 100;
    double xMotorMovementError = 0.1;
    double yMotorMovementError = 0.1;
    MachineChoice machine;

    bool isVector() const { return gcode.isEmpty() && !path.isEmpty(); }
    bool isRaster() const { return !gcode.isEmpty() && path.isEmpty(); }
};

// Owns its items.
class SortItemList
{
public:
    SortItemList() = default;
    ~SortItemList();
    SortItemList(const SortItemList &) = delete;
    SortItemList &operator=(const SortItemList &) = delete;

    void append(SortItem *item) { items.append(item); }
    // Moves every item of `other` to the end of this list.
    void takeAll(SortItemList &other);
    int size() const { return items.size(); }
    bool isEmpty() const { return items.isEmpty(); }
    const QList<SortItem *> &list() const { return items; }

    // Nearest-start ordering to keep the head's travel short: begins with the
    // first item starting inside the plane's usable range, then always takes
    // the item whose start is nearest the last item's end (distances compared
    // in whole units, the earlier item winning a tie).
    void sortItem();

private:
    QList<SortItem *> items;
};

// The outline a "fill:none" element is cut along, in the element's own user
// units with its own "transform" applied, repeated lumacraft:scanTimes times
// (at least once). Shapes without an outline give an empty path, and so does
// a dash pattern too fine for its outline, which sets *dashesTooMany.
QPainterPath item2Path(const QDomElement &element, bool *dashesTooMany = nullptr);

// The area the engraved fill of `element` is clipped to by its own and its
// ancestors' clip paths, as the job clips it, in design units (the user
// space of the root).
// False when no clip path applies or none can be honoured.
bool engravingClip(const QDomElement &element, QPainterPath *clip);

// The style's "name:value" entries, names and values trimmed. When the style
// has no "fill" entry, a "fill" presentation attribute stands in for it.
QMap<QString, QString> jobStyleMap(const QDomElement &element);

// Writes the text (UTF-8) to "log.svg" in the documents folder "lumacraft"
// for inspection of the last job; returns its path whether or not the write
// succeeded (a failure is a diagnostic line only).
QString addNewFile(const QString &text);

// Most pixels of one raster group's picture; a larger group ends the job with
// a message instead of exhausting memory.
constexpr qint64 MaxJobRasterPixels = qint64(1) << 28;
// Passes of one cut outline: ten times what the property panel offers.
constexpr int MaxOutlinePasses = 1000;
// Widest kerf honoured, in millimetres (the panel offers up to 5); a wider
// one is reported and the outline cut on its line.
constexpr double MaxKerfWidth = 50;

// What one job generation gives.
struct JobResult
{
    // The job, header to program end; empty when there is none.
    QList<GCodeBuffer> records;
    // What the design asks for that the job could not honour, and where it burns.
    DesignReport report;
    // The print parameters of the raster groups, in the order they were found.
    QList<PaintParameter> rasterGroups;
    // Empty on success; otherwise why there is no job (already in the user's language).
    QString failure;

    bool ok() const { return failure.isEmpty(); }
};

// Turns the design, given as SVG text in the program's terms (as a loaded
// design is serialised), into the job. loadReport: what loading found that
// only loading could see; its nested-viewport counts are carried into the
// job's report. progress may cancel (the result then has no job).
JobResult assembleJob(const QString &svgText, const JobSettings &settings, const DesignReport &loadReport = {},
                      const JobProgress &progress = {});
