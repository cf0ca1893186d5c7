/*
 * Turns a "text" element into "path" elements that hold its glyph outlines and appends them to the
 * text's parent. Text from other editors goes through svgTextPaths, which gives one path per
 * laid-out run. The program's own text first has its font and fill completed from its ancestors,
 * then gets one outlinePath per text or tspan child. Both routes stamp the print parameters
 * through copyPrintParameters. getStyle and the font getters parse the style map that the layout
 * font is built from.
 */
#include "textoutline.h"

#include "svgtext.h"
#include "svgvalues.h"
#include "textlayout.h"

#include <QDebug>
#include <QDomElement>

#include <cmath>

namespace {

const QString FontFamilyKey = QStringLiteral("font-family");
const QString FontSizeKey = QStringLiteral("font-size");
const QString FontStyleKey = QStringLiteral("font-style");
const QString FontWeightKey = QStringLiteral("font-weight");
const QString FillKey = QStringLiteral("fill");

// Writes fixed notation with six decimals and never an exponent, e.g. 1.5 gives "1.500000".
QString fixed6(double value)
{
    QString text;
    text.setNum(value, 'f', 6);
    return text;
}

// Treating "inherit" like absence lets the ancestor search go on past it.
bool isUnset(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("inherit");
}

// Font properties and the fill the text itself does not set come from its own
// presentation attributes, then from its ancestors' style and attributes,
// exactly where the canvas looks for them.
void completeInheritedFont(QMap<QString, QString> &style, const QDomElement &text)
{
    // Each key is resolved on its own; a key the text's style already sets is skipped.
    const QString keys[] = {FontFamilyKey, FontSizeKey, FontStyleKey, FontWeightKey, FillKey};
    for (const QString &key : keys) {
        if (!isUnset(style.value(key)))
            continue;
        // Walks upward until parentNode().toElement() is null at the document node, and stops at
        // the first element that supplies a value. Example: the text lacks fill and its parent g
        // has style "fill:#f00", so "#f00" is inserted.
        for (QDomElement element = text; !element.isNull(); element = element.parentNode().toElement()) {
            // The text's own style is already the map passed in, so only its attribute is read; on
            // an ancestor, the style entry beats the attribute.
            QString value = element == text ? QString() : getStyle(element).value(key);
            if (isUnset(value))
                value = element.attribute(key);
            if (!isUnset(value)) {
                style.insert(key, value);
                break;
            }
        }
    }
}

double numberAttribute(const QDomElement &element, const char *name, double fallback)
{
    bool ok = false;
    const double value = getFloatTrait(element, QLatin1String(name), &ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Declared ahead because outlinePath calls it before its definition.
void copyPrintParameters(QDomElement &path, const QDomElement &text, const DefaultParameters &defaults);

// The text's outline for one piece of its content, written as a new path.
QDomElement outlinePath(QDomDocument document, const QDomElement &text, const QString &content,
                        const QMap<QString, QString> &style, const DefaultParameters &defaults)
{
    // Spacing, alignment and direction come from the text element, so every tspan outline shares
    // them.
    TextLayoutSettings settings;
    settings.lineSpacing = numberAttribute(text, NativeAttribute::LineSpacing, 5.0);
    settings.wordSpacing = numberAttribute(text, NativeAttribute::WordSpacing, 3.0);
    settings.alignment = textAlignmentFromAttribute(text.attribute(QLatin1String(NativeAttribute::Alignment)));
    settings.direction = textDirectionFromAttribute(text.attribute(QLatin1String(NativeAttribute::TextDirection)));
    const QFont font = makeTextFont(getFontFamily(style), getFontSize(style), getFontStyle(style),
                                    getFontWeight(style));
    const QPainterPath outline = layoutText(content, font, settings).outline;
    // A null element tells the caller to drop this child.
    if (outline.isEmpty())
        return QDomElement();

    // Also read from the text, so each child's path gets the same translation.
    const double x = numberAttribute(text, "x", 0);
    const double y = numberAttribute(text, "y", 0);
    QDomElement path = document.createElement(QStringLiteral("path"));
    path.setAttribute(QStringLiteral("style"),
                      QStringLiteral("fill:%1;stroke:#000000;stroke-width:0.26px;stroke-linecap:butt;"
                                     "stroke-linejoin:miter;stroke-opacity:1")
                          .arg(style.value(FillKey)));
    path.setAttribute(QStringLiteral("d"), painterPathToD(outline));
    // The text's transform is followed by the translation, e.g.
    // "rotate(90)translate(10.000000,20.000000)". The outline is therefore moved first and then
    // takes the text's transform.
    path.setAttribute(QStringLiteral("transform"), text.attribute(QStringLiteral("transform"))
                                                       + QStringLiteral("translate(%1,%2)").arg(fixed6(x), fixed6(y)));

    copyPrintParameters(path, text, defaults);
    return path;
}

// The text's nine print parameters, written onto one of its outlines.
void copyPrintParameters(QDomElement &path, const QDomElement &text, const DefaultParameters &defaults)
{
    // Power and speed fall back to a fixed 100, not to values from defaults.
    const struct
    {
        const char *name;
        double fallback;
    } parameters[] = {
        {NativeAttribute::ScanTimes, defaults.scanTimes},
        {NativeAttribute::ScanBuffer, defaults.scanBuffer},
        {NativeAttribute::ScanAccuracy, defaults.scanAccuracy},
        {NativeAttribute::ScanAngle, defaults.scanAngle},
        {NativeAttribute::ScanError, defaults.scanError},
        {NativeAttribute::ScanPower, 100},
        {NativeAttribute::ScanSpeed, 100},
        {NativeAttribute::XMotorMovementError, defaults.XMotorMovementError},
        {NativeAttribute::YMotorMovementError, defaults.YMotorMovementError},
    };
    // All nine are always written, and present values are reformatted too: "12" becomes
    // "12.000000".
    for (const auto &parameter : parameters)
        path.setAttribute(QLatin1String(parameter.name), fixed6(numberAttribute(text, parameter.name, parameter.fallback)));
    // How the outlines are filled and cut, where the text says.
    for (const char *name : {NativeAttribute::FillPattern, NativeAttribute::KerfWidth}) {
        // These two are copied verbatim, and only when the text has them.
        const QString key = QLatin1String(name);
        if (text.hasAttribute(key))
            path.setAttribute(key, text.attribute(key));
    }
}

// Text from other editors: laid out as SVG lays it out, one path per paint.
QList<QDomElement> svgTextPaths(QDomDocument document, const QDomElement &text, const DefaultParameters &defaults)
{
    QList<QDomElement> paths;
    const SvgTextLayout layout = layoutSvgText(text);
    // The layout still yields every run it could; unhonoured parts only raise a warning.
    if (layout.notHonoured > 0)
        qWarning().noquote() << QStringLiteral("text \"%1\": %2 part(s) cannot be drawn as written (text on a "
                                               "missing path, vertical writing or a forced length)")
                                    .arg(text.attribute(QStringLiteral("id")))
                                    .arg(layout.notHonoured);
    for (const SvgTextRun &run : layout.runs) {
        // Runs without an outline are skipped, so the count can be lower than the number of runs.
        if (run.outline.isEmpty())
            continue;
        QDomElement path = document.createElement(QStringLiteral("path"));
        path.setAttribute(QStringLiteral("style"),
                          QStringLiteral("fill:%1;stroke:%2;stroke-width:0.26px").arg(run.fill, run.stroke));
        path.setAttribute(QStringLiteral("d"), painterPathToD(run.outline));
        // The transform is copied as is; no x/y translation is added here.
        if (text.hasAttribute(QStringLiteral("transform")))
            path.setAttribute(QStringLiteral("transform"), text.attribute(QStringLiteral("transform")));
        copyPrintParameters(path, text, defaults);
        paths.append(path);
    }
    return paths;
}

} // namespace

QMap<QString, QString> getStyle(const QDomNode &node)
{
    QMap<QString, QString> style;
    // Without a style attribute the text is "0", which has no colon and is dropped, giving an
    // empty map.
    const QString text = node.toElement().attribute(QStringLiteral("style"), QStringLiteral("0"));
    const QStringList declarations = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &declaration : declarations) {
        // The split is at every colon, so "a:b:c" gives three parts and is skipped.
        const QStringList parts = declaration.trimmed().split(QLatin1Char(':'));
        if (parts.size() == 2)
            style.insert(parts.at(0).trimmed(), parts.at(1).trimmed());
    }
    return style;
}

QString getFontFamily(const QMap<QString, QString> &style)
{
    const QString value = style.value(FontFamilyKey);
    if (isUnset(value))
        return QFont().family();
    return resolveFontFamily(value);
}

double getFontSize(const QMap<QString, QString> &style)
{
    // The default QFont point size is used when the entry is missing or its value is rejected.
    const double fallback = QFont().pointSizeF();
    const auto it = style.constFind(FontSizeKey);
    if (it == style.constEnd())
        return fallback;
    bool ok = false;
    const double size = unitConversion(it.value(), &ok);
    // Example: "0" and "-2px" both fall back.
    return ok && std::isfinite(size) && size > 0 ? size : fallback;
}

QFont::Style getFontStyle(const QMap<QString, QString> &style)
{
    // Comparisons are case-sensitive, so "Italic" gives normal.
    const QString value = style.value(FontStyleKey, QStringLiteral("normal"));
    if (value == QLatin1String("italic"))
        return QFont::StyleItalic;
    if (value == QLatin1String("oblique"))
        return QFont::StyleOblique;
    return QFont::StyleNormal;
}

int getFontWeight(const QMap<QString, QString> &style)
{
    // Keywords are tried before numbers. "400" and "450" give normal, "300" light, "700" bold, and
    // unparsable text such as "550.5" normal.
    const QString value = style.value(FontWeightKey, QStringLiteral("normal"));
    if (value == QLatin1String("lighter") || value == QLatin1String("light"))
        return QFont::Light;
    if (value == QLatin1String("bold") || value == QLatin1String("bolder"))
        return QFont::Bold;
    bool ok = false;
    const int numeric = value.toInt(&ok);
    if (ok && numeric <= 300)
        return QFont::Light;
    if (ok && numeric >= 600)
        return QFont::Bold;
    return QFont::Normal;
}

int textToPathElements(const QDomNode &textNode, const DefaultParameters &defaults)
{
    const QDomElement text = textNode.toElement();
    QDomNode parent = textNode.parentNode();
    if (text.isNull() || text.tagName() != QLatin1String("text") || parent.isNull()) {
        qWarning() << "text to outline: not a text element with a parent:" << textNode.nodeName();
        return 0;
    }
    QDomDocument document = textNode.ownerDocument();
    // Foreign text skips the style completion below and takes its paint from the SVG layout.
    if (!isOwnTextElement(text)) {
        const QList<QDomElement> paths = svgTextPaths(document, text, defaults);
        for (const QDomElement &path : paths)
            parent.appendChild(path);
        return paths.size();
    }
    QMap<QString, QString> textStyle = getStyle(text);
    completeInheritedFont(textStyle, text);

    // Collected first: the paths may be appended next to the text itself.
    QList<QDomElement> paths;
    // Only direct children are visited. Comments and other non-text, non-tspan children are
    // skipped.
    for (QDomNode child = text.firstChild(); !child.isNull(); child = child.nextSibling()) {
        QString content;
        QMap<QString, QString> style;
        if (child.isElement() && child.toElement().tagName() == QLatin1String("tspan")) {
            style = getStyle(child);
            // The tspan's own entries win; the text's completed entries fill only the gaps.
            for (auto it = textStyle.constBegin(); it != textStyle.constEnd(); ++it) {
                if (!style.contains(it.key()))
                    style.insert(it.key(), it.value());
            }
            // Only the tspan's first child is outlined; text after a nested element inside the
            // tspan is not.
            content = child.firstChild().nodeValue();
        } else if (child.isText()) {
            style = textStyle;
            content = child.nodeValue();
        } else {
            continue;
        }
        const QDomElement path = outlinePath(document, text, content, style, defaults);
        if (!path.isNull())
            paths.append(path);
    }
    // The paths go after every existing child of the parent. The text itself is left in place.
    for (const QDomElement &path : qAsConst(paths))
        parent.appendChild(path);
    return paths.size();
}
