/*
 * Reads a text or tspan node's position and layout settings from its element, using fixed defaults
 * wherever a number is missing, unreadable or not finite, and lets a tspan fill in the attributes
 * it lacks from its parent's map. shownText picks its string by tag, and styleFont builds a font
 * from the node's style getters.
 */
#include "textelement.h"

#include "svgvalues.h"
#include "textlayout.h"

#include <cmath>

namespace {

double readNumber(const QDomElement &element, const char *name, double fallback)
{
    bool ok = false;
    const double value = getFloatTrait(element, QLatin1String(name), &ok);
    // NaN or infinity counts as unreadable, so x, y and both spacings always stay finite.
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace

TextElement::TextElement(const QDomElement &element, int row, Node *parent)
    : Node(element, row, NodeType::Text, parent)
{
    x = readNumber(element, "x", 0);
    y = readNumber(element, "y", 0);
    lineSpacing = readNumber(element, NativeAttribute::LineSpacing, 5.0);
    wordSpacing = readNumber(element, NativeAttribute::WordSpacing, 3.0);
    alignment = textAlignmentFromAttribute(element.attribute(QLatin1String(NativeAttribute::Alignment)));
    textDirection = textDirectionFromAttribute(element.attribute(QLatin1String(NativeAttribute::TextDirection)));

    // A tspan takes what it lacks from its text, its style included.
    if (parent && element.tagName() == QLatin1String("tspan")) {
        const QMap<QString, QString> &inherited = parent->attributeMap();
        for (auto it = inherited.constBegin(); it != inherited.constEnd(); ++it) {
            // The tspan's own entries are never overwritten; only keys it lacks are copied.
            if (!attributeMap().contains(it.key()))
                attributeMap().insert(it.key(), it.value());
        }
    }
}

TextElement::~TextElement() = default;

QString TextElement::shownText() const
{
    const QDomElement &element = peekElement();
    if (element.tagName() == QLatin1String("tspan"))
        return element.text();
    // Only the first child is read. If that child is an element, such as a tspan, its nodeValue is
    // empty.
    return element.firstChild().nodeValue();
}

QFont TextElement::styleFont()
{
    return makeTextFont(getFontFamily(), getFontSize(), getFontStyle(), getFontWeight());
}

void TextElement::fillStyleCaches()
{
    getFillOpacity();
    getStrokeOpacity();
    getStrokeWidth();
    getStrokeLineCap();
    getStrokeLineJoin();
}
