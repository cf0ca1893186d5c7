#pragma once

#include "node.h"

#include <QFont>

// The node of a "text" or "tspan" element: its position and layout settings
// (a tspan takes the attributes it lacks from its text).
class TextElement : public Node
{
public:
    TextElement(const QDomElement &element, int row, Node *parent);
    ~TextElement() override;

    // The text the element shows: a tspan's whole text, else the first child's value.
    QString shownText() const;
    // The font the element's style asks for.
    QFont styleFont();
    // Fills the cached opacities and widths that the brush and pen are made from.
    void fillStyleCaches();

    double x = 0;
    double y = 0;
    double lineSpacing = 5.0;
    double wordSpacing = 3.0;
    TextElementAlignment alignment = AlignLeft;
    TextDirection textDirection = TextHorizontal;
};
