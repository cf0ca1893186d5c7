// The values of the selected items merged for the property panel.
#include "canvas/itemmeasure.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/itemtypes.h"
#include "document/node.h"

#include "document/svgtext.h"
#include "document/svgvalues.h"

#include <QFont>
#include <QGraphicsItem>
#include <QStringList>
#include <QtMath>

#include <cmath>

namespace {

// Walks from the node up through its ancestors while each has an element. At each level the style
// entry wins over the attribute, and an empty value or "inherit" passes the question to the
// parent. When no level answers, the fallback is returned.
QString inherited(const Node *node, const QString &name, const QString &fallback)
{
    for (const Node *n = node; n && !n->peekElement().isNull(); n = n->parent()) {
        const QString own = n->styleMap().value(name).trimmed();
        if (!own.isEmpty() && own != QLatin1String("inherit"))
            return own;
        const QString attribute = n->peekElement().attribute(name).trimmed();
        if (!attribute.isEmpty() && attribute != QLatin1String("inherit"))
            return attribute;
    }
    return fallback;
}

// Empty entry: take the value; "err" stays; a different value makes "err".
void merge(QMap<QString, QString> &map, const QString &key, const QString &value)
{
    // operator[] inserts an empty entry for an unknown key, so a key outside the starting list is
    // also taken on first use.
    QString &entry = map[key];
    if (entry.isEmpty())
        entry = value;
    else if (entry != QLatin1String("err") && entry != value)
        entry = QStringLiteral("err");
}

QString number(double v)
{
    // Six significant digits, so 12.3456789 gives "12.3457"; tiny float noise does not make two
    // equal values differ as text.
    return QString::number(v, 'g', 6);
}

} // namespace

double itemRotation(const QGraphicsItem *item)
{
    const QTransform t = item->sceneTransform();
    // The angle of the transformed x axis in the scene: atan2 of its y and x parts, in degrees
    // from -180 to 180.
    double degrees = qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
    // Hundredths of a degree: rounding noise must not split a selection.
    degrees = std::round(degrees * 100) / 100;
    // Folds -180 into 180 so both ends of the range read alike; for example -179.999 rounds to
    // -180 and becomes 180.
    if (degrees <= -180)
        degrees += 360;
    // The comparison is true for -0.0 as well, and returning the literal 0 makes number() give
    // "0".
    return degrees == 0 ? 0 : degrees; // no "-0"
}

QString resolvedFill(const Node *node)
{
    return inherited(node, QStringLiteral("fill"), QStringLiteral("#000000"));
}

QString resolvedFillRule(const Node *node)
{
    return inherited(node, QStringLiteral("fill-rule"), QStringLiteral("nonzero"));
}

QMap<QString, QString> getAttributeValue(const QList<QGraphicsItem *> &items)
{
    static const QStringList keys = {
        "fill", "textFamily", "textSize", "rotation", "word", "image", "lineSpacing", "wordSpacing",
        "alignment", "textDirection", "scanPower", "scanSpeed", "scanTimes", "scanBuffer", "scanAccuracy",
        "scanAngle", "scanError", "XMotorMovementError", "YMotorMovementError", "airAssist", "laserMode",
        "fillAndCut", "fillPattern", "kerfWidth", "imageBrightness", "imageContrast", "imageGamma", "imageNegative", "imageMinPower",
        "imageMaxPower"};
    // Every key starts empty, so the first item to report a key sets it and a key no item reports
    // stays empty.
    QMap<QString, QString> merged;
    for (const QString &key : keys)
        merged.insert(key, QString());
    for (QGraphicsItem *item : items) {
        if (!item)
            continue;
        if (item->type() == ItemType::Group) {
            const auto *group = static_cast<GraphicsGroupItem *>(item);
            // A group does not merge: its stored attributes replace every key, overwriting what
            // earlier items gave.
            for (const QString &key : keys)
                merged[key] = group->attributes.value(key);
            continue;
        }
        const Node *node = itemNode(item);
        if (!node)
            continue;
        // Rotation is merged for every item with a node, so items at 30 and 45 degrees leave
        // "err".
        merge(merged, QStringLiteral("rotation"), number(itemRotation(item)));
        switch (node->nodeType()) {
        case NodeType::Text: {
            // The family the canvas and the job draw with, not the name asked for.
            const QString asked = inherited(node, QStringLiteral("font-family"), QString());
            // With no family anywhere up the tree, the default QFont family is used.
            merge(merged, QStringLiteral("textFamily"), asked.isEmpty() ? QFont().family() : resolveFontFamily(asked));
            bool sized = false;
            const double size = unitConversion(inherited(node, QStringLiteral("font-size"), QString()), &sized);
            // A size that failed to convert, is not finite or is not positive leaves the entry as
            // it was.
            if (sized && std::isfinite(size) && size > 0)
                merge(merged, QStringLiteral("textSize"), number(size));
            merge(merged, QStringLiteral("fill"), resolvedFill(node));
            if (item->type() == ItemType::Text) {
                const auto *text = static_cast<GraphicsTextItem *>(item);
                merge(merged, QStringLiteral("word"), text->toPlainText());
                // Direction, alignment and spacing are assigned, not merged, so the last text item
                // in the list decides them; other direction or alignment codes leave the entry as
                // it was.
                if (text->direction == 1)
                    merged[QStringLiteral("textDirection")] = QStringLiteral("H");
                else if (text->direction == 0)
                    merged[QStringLiteral("textDirection")] = QStringLiteral("V");
                if (text->alignment == 0)
                    merged[QStringLiteral("alignment")] = QStringLiteral("AlignLeft");
                else if (text->alignment == 1)
                    merged[QStringLiteral("alignment")] = QStringLiteral("AlignRight");
                else if (text->alignment == 2)
                    merged[QStringLiteral("alignment")] = QStringLiteral("AlignCenter");
                merged[QStringLiteral("lineSpacing")] = number(text->lineSpacing);
                merged[QStringLiteral("wordSpacing")] = number(text->wordSpacing);
            }
            break;
        }
        case NodeType::Image:
            merge(merged, QStringLiteral("image"), node->domElem().attribute(QLatin1String(NativeAttribute::Image)));
            // Absent tone values show as their neutral values.
            for (const QString &attribute : pictureToneAttributes()) {
                // The key is the part after the first colon, as in "prefix:imageGamma" giving
                // "imageGamma"; a name without a colon is used whole, since indexOf gives -1.
                const QString key = attribute.mid(attribute.indexOf(QLatin1Char(':')) + 1);
                // Neutral values for gamma and maximum power; every other tone key defaults to
                // "0".
                static const QMap<QString, QString> neutral = {{"imageGamma", "1"}, {"imageMaxPower", "100"}};
                const QString own = node->domElem().attribute(attribute);
                merge(merged, key, own.isEmpty() ? neutral.value(key, QStringLiteral("0")) : own);
            }
            break;
        default:
            merge(merged, QStringLiteral("fill"), resolvedFill(node));
            // Only the exact value "1" counts as set; anything else, absent included, merges as
            // "0".
            merge(merged, QStringLiteral("fillAndCut"),
                  node->domElem().attribute(QLatin1String(NativeAttribute::FillAndCut)) == QLatin1String("1")
                      ? QStringLiteral("1")
                      : QStringLiteral("0"));
            break;
        }
        // Images have no fill pattern or kerf, so they leave those keys untouched.
        if (node->nodeType() != NodeType::Image) {
            // Absent or unknown patterns are rows both ways; absent kerf is none.
            const QString pattern = node->domElem().attribute(QLatin1String(NativeAttribute::FillPattern));
            merge(merged, QStringLiteral("fillPattern"),
                  fillPatterns().contains(pattern) ? pattern : QLatin1String(FillPatternBothWays));
            bool hasKerf = false;
            // Non-numeric, infinite or non-positive kerf widths all merge as "0".
            const double kerf = node->domElem().attribute(QLatin1String(NativeAttribute::KerfWidth)).toDouble(&hasKerf);
            merge(merged, QStringLiteral("kerfWidth"),
                  number(hasKerf && std::isfinite(kerf) && kerf > 0 ? kerf : 0));
        }
        // Items without the attribute merge as "default", so a mix of set and unset items shows
        // "err" unless the set ones also say "default".
        merge(merged, QStringLiteral("airAssist"),
              node->domElem().attribute(QLatin1String(NativeAttribute::AirAssist), QStringLiteral("default")));
        merge(merged, QStringLiteral("laserMode"),
              node->domElem().attribute(QLatin1String(NativeAttribute::LaserMode), QLatin1String(LaserModeDynamic)));
        // Print parameters are assigned, not merged: the last item with a node decides each of
        // them.
        const PrintParameters &p = node->printParameters();
        merged[QStringLiteral("scanPower")] = number(p.scanPower);
        merged[QStringLiteral("scanSpeed")] = number(p.scanSpeed);
        merged[QStringLiteral("scanTimes")] = number(p.scanTimes);
        merged[QStringLiteral("scanBuffer")] = number(p.scanBuffer);
        merged[QStringLiteral("scanAccuracy")] = number(p.scanAccuracy);
        merged[QStringLiteral("scanAngle")] = number(p.scanAngle);
        merged[QStringLiteral("scanError")] = number(p.scanError);
        merged[QStringLiteral("XMotorMovementError")] = number(p.XMotorMovementError);
        merged[QStringLiteral("YMotorMovementError")] = number(p.YMotorMovementError);
    }
    // A value of "err" marks a key on which the items disagree; an empty value marks one no item
    // gave.
    return merged;
}
