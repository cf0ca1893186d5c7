#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>

// The program's own attributes, stored on the elements of a design so that a
// saved SVG file carries its machine settings. Names are literal qualified
// names: documents are read without namespace processing.
namespace NativeAttribute {
inline constexpr const char ScanPower[] = "lumacraft:scanPower";
inline constexpr const char ScanSpeed[] = "lumacraft:scanSpeed";
inline constexpr const char ScanTimes[] = "lumacraft:scanTimes";
inline constexpr const char ScanBuffer[] = "lumacraft:scanBuffer";
inline constexpr const char ScanAccuracy[] = "lumacraft:scanAccuracy";
inline constexpr const char ScanAngle[] = "lumacraft:scanAngle";
inline constexpr const char ScanError[] = "lumacraft:scanError";
inline constexpr const char XMotorMovementError[] = "lumacraft:XMotorMovementError";
inline constexpr const char YMotorMovementError[] = "lumacraft:YMotorMovementError";
inline constexpr const char Image[] = "lumacraft:image";
inline constexpr const char Label[] = "lumacraft:label";
// Picture tone and grey power range (see PictureTone); absent means neutral.
inline constexpr const char ImageBrightness[] = "lumacraft:imageBrightness";
inline constexpr const char ImageContrast[] = "lumacraft:imageContrast";
inline constexpr const char ImageGamma[] = "lumacraft:imageGamma";
inline constexpr const char ImageNegative[] = "lumacraft:imageNegative";
inline constexpr const char ImageMinPower[] = "lumacraft:imageMinPower";
inline constexpr const char ImageMaxPower[] = "lumacraft:imageMaxPower";
// "on" or "off": air assist (M8/M9) around the item's moves; absent leaves the
// air as jobs always had it.
inline constexpr const char AirAssist[] = "lumacraft:airAssist";
// "1": a filled item is engraved and then cut along its outline.
inline constexpr const char FillAndCut[] = "lumacraft:fillAndCut";
// "M3" (constant power) or "M4" (dynamic power, the default) for the item.
inline constexpr const char LaserMode[] = "lumacraft:laserMode";
// How a filled shape is engraved: "oneway" (every row in the same direction),
// "crosshatch" (the rows again at 90 degrees) or "offset" (concentric passes
// cut inward at the line spacing); absent, or anything else, is rows in both
// directions as jobs always had it.
inline constexpr const char FillPattern[] = "lumacraft:fillPattern";
// Kerf width in millimetres: closed cut outlines are moved half of it outward,
// holes (outlines inside another) inward. Absent or 0: cut on the line.
inline constexpr const char KerfWidth[] = "lumacraft:kerfWidth";
// Text layout uses a differently capitalised prefix; files depend on it.
inline constexpr const char TextDirection[] = "lumaCraft:TextDirection";
inline constexpr const char Alignment[] = "lumaCraft:Alignment";
inline constexpr const char WordSpacing[] = "lumaCraft:WordSpacing";
inline constexpr const char LineSpacing[] = "lumaCraft:LineSpacing";
} // namespace NativeAttribute

// URI bound to the "lumacraft" prefix in new documents (never consulted when reading).
inline constexpr const char LumacraftNamespaceUri[] = "http://www.lumacraft.net/scribo";

// Parameters the scene supplies for elements that lack them. All start at 0.
struct DefaultParameters
{
    double scanTimes = 0;
    double scanBuffer = 0;
    double scanAccuracy = 0;
    double scanAngle = 0;
    double scanError = 0;
    double XMotorMovementError = 0;
    double YMotorMovementError = 0;
};

// The nine print parameters of one drawable element.
struct PrintParameters
{
    double scanTimes = 0;
    double scanBuffer = 0;
    double scanAccuracy = 0;
    double scanAngle = 0;
    double scanError = 0;
    double scanPower = 100;
    double scanSpeed = 100;
    double XMotorMovementError = 0;
    double YMotorMovementError = 0;

    // Exact equality of every field (raster groups are told apart this way).
    bool operator==(const PrintParameters &other) const;
    bool operator!=(const PrintParameters &other) const { return !(*this == other); }
};

// Reads the print parameters of an element. Power and speed default to 100 and
// are left absent; every other missing or unreadable parameter takes the scene
// default, which is written into the element at once (six significant digits).
PrintParameters readPrintParameters(QDomElement &element, const DefaultParameters &defaults);
// The same without writing: bit i of *defaulted is set for each parameter i of
// defaultedParameterNames() that was missing or unreadable and took its default.
PrintParameters readPrintParameters(const QDomElement &element, const DefaultParameters &defaults,
                                    quint8 *defaulted);
// Writes the defaulted parameters of `p` (bits as above) as readPrintParameters
// writes them, leaving alone those the element has meanwhile been given a readable value for.
void writeDefaultedParameters(QDomElement &element, const PrintParameters &p, quint8 defaulted);
// The parameters readPrintParameters writes when missing, in the order of DefaultParameters.
const QStringList &defaultedParameterNames();

// The same values without touching the element: missing ones are taken from
// `defaults` (power and speed from 100) but not written.
PrintParameters printParametersOf(const QDomElement &element, const DefaultParameters &defaults);

// Text layout values as stored in "lumaCraft:Alignment" / "lumaCraft:TextDirection".
enum TextElementAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum TextDirection : int { TextVertical = 0, TextHorizontal = 1 };

TextElementAlignment textAlignmentFromAttribute(const QString &value);
QString textAlignmentToAttribute(TextElementAlignment alignment);
TextDirection textDirectionFromAttribute(const QString &value);
QString textDirectionToAttribute(TextDirection direction);

// Image raster modes of "lumacraft:image".
inline constexpr const char ImageModeBlackWhite[] = "bw";
inline constexpr const char ImageModeGray[] = "gray";
inline constexpr const char ImageModeHalftone[] = "halftone";
inline constexpr const char ImageModeFloydSteinberg[] = "floyd";
inline constexpr const char ImageModeJarvis[] = "jarvis";
inline constexpr const char ImageModeStucki[] = "stucki";
inline constexpr const char ImageModeAtkinson[] = "atkinson";
inline constexpr const char ImageModeSierra[] = "sierra";
inline constexpr const char ImageModeBayer[] = "bayer";
// The picture tone attributes (ImageBrightness ... ImageMaxPower).
const QStringList &pictureToneAttributes();
// Every image mode, in the order the item panel offers them.
const QStringList &imageModes();
// Whether the mode spreads the picture into burn dots at the line spacing
// (the dithers), so it is prepared at the item's raster resolution.
bool isDitherImageMode(const QString &mode);

inline constexpr const char FillPatternBothWays[] = "bothways";
inline constexpr const char FillPatternOneWay[] = "oneway";
inline constexpr const char FillPatternCrossHatch[] = "crosshatch";
inline constexpr const char FillPatternOffset[] = "offset";
// The fill patterns in the order the item panel offers them (both ways first).
const QStringList &fillPatterns();

inline constexpr const char AirAssistOn[] = "on";
inline constexpr const char AirAssistOff[] = "off";
inline constexpr const char LaserModeConstant[] = "M3";
inline constexpr const char LaserModeDynamic[] = "M4";

// Elements that carry print parameters of their own: the shapes, pictures and
// text (with its spans).
bool takesPrintParameters(const QString &tag);
// Writes the defaults every such element in the subtree of `root` lacks, as
// building the design's items does: what a job or a saved file sees of an
// opened design is the same with or without the canvas.
void writeMissingDefaults(const QDomElement &root, const DefaultParameters &defaults);
