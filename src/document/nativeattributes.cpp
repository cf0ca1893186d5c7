/*
 * Reads, writes and converts the program's own element attributes: the nine print parameters of a
 * drawable element, the text layout values, and the lists of image modes, tone attributes and fill
 * patterns. Print parameters are read through getFloatTrait. Seven of them fall back to the
 * scene's DefaultParameters, and each one that does is recorded as a bit in a mask ordered like
 * defaultedParameterNames(), so writeDefaultedParameters can later write exactly those. Power and
 * speed fall back to 100 and are never written. The two-argument readPrintParameters reads and
 * writes in one step, and writeMissingDefaults applies it to every element of a subtree that takes
 * print parameters.
 */
#include "nativeattributes.h"

#include "svgvalues.h"

#include <QtNumeric>

#include <cmath>
#include <vector>

namespace {
// Attribute names as strings made once: they are looked up for every element
// of a design, and the attributes written share the name instead of copying it.
struct ParameterNames
{
    QString scanTimes = QLatin1String(NativeAttribute::ScanTimes);
    QString scanBuffer = QLatin1String(NativeAttribute::ScanBuffer);
    QString scanAccuracy = QLatin1String(NativeAttribute::ScanAccuracy);
    QString scanAngle = QLatin1String(NativeAttribute::ScanAngle);
    QString scanError = QLatin1String(NativeAttribute::ScanError);
    QString scanPower = QLatin1String(NativeAttribute::ScanPower);
    QString scanSpeed = QLatin1String(NativeAttribute::ScanSpeed);
    QString xMotorMovementError = QLatin1String(NativeAttribute::XMotorMovementError);
    QString yMotorMovementError = QLatin1String(NativeAttribute::YMotorMovementError);
};

// A single instance, built on the first call; its strings are shared by the defaulted names list
// and by every attribute written with them.
const ParameterNames &parameterNames()
{
    static const ParameterNames names;
    return names;
}
} // namespace

const QStringList &defaultedParameterNames()
{
    const ParameterNames &n = parameterNames();
    // The order here fixes the bit numbers: bit 0 is scanTimes and bit 6 is YMotorMovementError.
    // It must match the order of the withDefault calls in readPrintParameters and of the values
    // array in writeDefaultedParameters.
    static const QStringList names = {n.scanTimes, n.scanBuffer, n.scanAccuracy, n.scanAngle,
                                      n.scanError, n.xMotorMovementError, n.yMotorMovementError};
    return names;
}

PrintParameters readPrintParameters(const QDomElement &element, const DefaultParameters &defaults,
                                    quint8 *defaulted)
{
    PrintParameters p;
    quint8 mask = 0;
    int index = 0;
    // Each call takes the next bit in call order, so the calls below must follow
    // defaultedParameterNames(). A missing or unreadable value sets its bit and returns the
    // fallback.
    auto withDefault = [&](const QString &name, double fallback) {
        const int bit = index++;
        bool ok = false;
        const double value = getFloatTrait(element, name, &ok);
        if (ok)
            return value;
        mask |= quint8(1u << bit);
        return fallback;
    };
    // Power and speed take no bit, so they are neither counted nor written later.
    auto withoutWriting = [&element](const QString &name, double fallback) {
        bool ok = false;
        const double value = getFloatTrait(element, name, &ok);
        return ok ? value : fallback;
    };
    const ParameterNames &names = parameterNames();
    // Example: if only scanAngle is missing, the fourth call uses bit 3 and the mask ends as 8.
    p.scanTimes = withDefault(names.scanTimes, defaults.scanTimes);
    p.scanBuffer = withDefault(names.scanBuffer, defaults.scanBuffer);
    p.scanAccuracy = withDefault(names.scanAccuracy, defaults.scanAccuracy);
    p.scanAngle = withDefault(names.scanAngle, defaults.scanAngle);
    p.scanError = withDefault(names.scanError, defaults.scanError);
    p.scanPower = withoutWriting(names.scanPower, 100);
    p.scanSpeed = withoutWriting(names.scanSpeed, 100);
    p.XMotorMovementError = withDefault(names.xMotorMovementError, defaults.XMotorMovementError);
    p.YMotorMovementError = withDefault(names.yMotorMovementError, defaults.YMotorMovementError);
    // defaulted may be null when the caller only wants the values.
    if (defaulted)
        *defaulted = mask;
    return p;
}

void writeDefaultedParameters(QDomElement &element, const PrintParameters &p, quint8 defaulted)
{
    // A zero mask means nothing took a default, and a null element has nowhere to write.
    if (!defaulted || element.isNull())
        return;
    const double values[] = {p.scanTimes, p.scanBuffer, p.scanAccuracy, p.scanAngle,
                             p.scanError, p.XMotorMovementError, p.YMotorMovementError};
    const QStringList &names = defaultedParameterNames();
    // The defaults are mostly one value: each is formatted once per element
    // and the attributes written share the text.
    double formattedValue = qQNaN();
    QString formattedText;
    // Bit i, names[i] and values[i] all refer to the same parameter.
    for (int i = 0; i < names.size(); ++i) {
        if (!(defaulted & (1u << i)))
            continue;
        bool ok = false;
        // The attribute is read again, so one given a readable value since the mask was made is
        // kept and not overwritten by the default.
        getFloatTrait(element, names.at(i), &ok);
        if (ok)
            continue;
        // (-0 and 0 are written differently.)
        const double value = values[i];
        // formattedValue starts as NaN, which equals nothing, so the first defaulted value is
        // always formatted. Example: three defaults of 0 are formatted once; a following -0
        // compares equal to 0 but differs in sign, so it is formatted again.
        if (!(value == formattedValue && std::signbit(value) == std::signbit(formattedValue))) {
            formattedValue = value;
            // Six significant digits: 0.1234567 is written as 0.123457.
            formattedText = QString::number(value, 'g', 6);
        }
        // Replaces an unreadable value as well.
        element.setAttribute(names.at(i), formattedText);
    }
}

PrintParameters readPrintParameters(QDomElement &element, const DefaultParameters &defaults)
{
    quint8 defaulted = 0;
    // Reads the parameters and writes the defaults at once; power and speed stay absent when
    // missing.
    const PrintParameters p = readPrintParameters(element, defaults, &defaulted);
    writeDefaultedParameters(element, p, defaulted);
    return p;
}

TextElementAlignment textAlignmentFromAttribute(const QString &value)
{
    // Only these exact strings match; empty text or any other value gives left alignment.
    if (value == QLatin1String("AlignRight"))
        return AlignRight;
    if (value == QLatin1String("AlignCenter"))
        return AlignCenter;
    return AlignLeft;
}

QString textAlignmentToAttribute(TextElementAlignment alignment)
{
    switch (alignment) {
    case AlignRight: return QStringLiteral("AlignRight");
    case AlignCenter: return QStringLiteral("AlignCenter");
    case AlignLeft: break;
    }
    // AlignLeft, and any value outside the enum, is written as AlignLeft.
    return QStringLiteral("AlignLeft");
}

TextDirection textDirectionFromAttribute(const QString &value)
{
    // Only "V" is vertical; empty or any other text is horizontal.
    return value == QLatin1String("V") ? TextVertical : TextHorizontal;
}

QString textDirectionToAttribute(TextDirection direction)
{
    return direction == TextVertical ? QStringLiteral("V") : QStringLiteral("H");
}

bool PrintParameters::operator==(const PrintParameters &other) const
{
    // A plain double comparison of every field: -0 equals 0, and a NaN field never compares equal.
    return scanTimes == other.scanTimes && scanBuffer == other.scanBuffer && scanAccuracy == other.scanAccuracy
        && scanAngle == other.scanAngle && scanError == other.scanError && scanPower == other.scanPower
        && scanSpeed == other.scanSpeed && XMotorMovementError == other.XMotorMovementError
        && YMotorMovementError == other.YMotorMovementError;
}

PrintParameters printParametersOf(const QDomElement &element, const DefaultParameters &defaults)
{
    // Uses the same fallbacks as readPrintParameters, but keeps no mask and writes nothing.
    auto numberOr = [&element](const char *name, double fallback) {
        bool ok = false;
        const double value = getFloatTrait(element, QLatin1String(name), &ok);
        return ok ? value : fallback;
    };
    PrintParameters p;
    p.scanTimes = numberOr(NativeAttribute::ScanTimes, defaults.scanTimes);
    p.scanBuffer = numberOr(NativeAttribute::ScanBuffer, defaults.scanBuffer);
    p.scanAccuracy = numberOr(NativeAttribute::ScanAccuracy, defaults.scanAccuracy);
    p.scanAngle = numberOr(NativeAttribute::ScanAngle, defaults.scanAngle);
    p.scanError = numberOr(NativeAttribute::ScanError, defaults.scanError);
    p.scanPower = numberOr(NativeAttribute::ScanPower, 100);
    p.scanSpeed = numberOr(NativeAttribute::ScanSpeed, 100);
    p.XMotorMovementError = numberOr(NativeAttribute::XMotorMovementError, defaults.XMotorMovementError);
    p.YMotorMovementError = numberOr(NativeAttribute::YMotorMovementError, defaults.YMotorMovementError);
    return p;
}

bool takesPrintParameters(const QString &tag)
{
    // Exact, case-sensitive tag names, tspan included.
    static const QStringList tags = {QStringLiteral("rect"),     QStringLiteral("circle"),  QStringLiteral("ellipse"),
                                     QStringLiteral("line"),     QStringLiteral("polyline"), QStringLiteral("polygon"),
                                     QStringLiteral("path"),     QStringLiteral("image"),   QStringLiteral("text"),
                                     QStringLiteral("tspan")};
    return tags.contains(tag);
}

void writeMissingDefaults(const QDomElement &root, const DefaultParameters &defaults)
{
    // Iterative: documents may nest deeply.
    std::vector<QDomElement> pending{root};
    // Depth-first with an explicit stack. Children are pushed last to first, so they are popped,
    // and so written, in document order.
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        if (element.isNull())
            continue;
        if (takesPrintParameters(element.tagName()))
            readPrintParameters(element, defaults);
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.push_back(child);
    }
}

const QStringList &imageModes()
{
    // The order matters: isDitherImageMode treats index 3 onward as dithers.
    static const QStringList modes = {
        QLatin1String(ImageModeBlackWhite), QLatin1String(ImageModeHalftone), QLatin1String(ImageModeGray),
        QLatin1String(ImageModeFloydSteinberg), QLatin1String(ImageModeJarvis), QLatin1String(ImageModeStucki),
        QLatin1String(ImageModeAtkinson),   QLatin1String(ImageModeSierra), QLatin1String(ImageModeBayer)};
    return modes;
}

bool isDitherImageMode(const QString &mode)
{
    // Indices 0 to 2 are the black-and-white, halftone and gray modes; 3 to 8 are the dithers. An
    // unknown mode gives -1, so it is not a dither.
    return imageModes().indexOf(mode) >= 3;
}

const QStringList &pictureToneAttributes()
{
    static const QStringList names = {
        QLatin1String(NativeAttribute::ImageBrightness), QLatin1String(NativeAttribute::ImageContrast),
        QLatin1String(NativeAttribute::ImageGamma),      QLatin1String(NativeAttribute::ImageNegative),
        QLatin1String(NativeAttribute::ImageMinPower),   QLatin1String(NativeAttribute::ImageMaxPower)};
    return names;
}

const QStringList &fillPatterns()
{
    static const QStringList patterns = {QLatin1String(FillPatternBothWays), QLatin1String(FillPatternOneWay),
                                         QLatin1String(FillPatternCrossHatch), QLatin1String(FillPatternOffset)};
    return patterns;
}
