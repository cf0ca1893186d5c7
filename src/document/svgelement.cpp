/*
 * Reads the root's width, height, viewBox and aspect-ratio mode once, at construction. The canvas
 * starts as the read width and height, and afterwards only setCanvas() changes it, telling the
 * model's observers when the element belongs to one.
 */
#include "svgelement.h"

#include "svgdocument.h"
#include "svgvalues.h"

#include <QDebug>

namespace {
// Width and height of the root: the digits and dots of the value; missing
// values are taken as a percentage of the canvas (negative), 100 % by default.
double readCanvasLength(const QDomElement &element, const QString &name)
{
    // Signs and units are dropped, not converted: "210mm" gives 210, and a value with two dots
    // gives 0.
    if (element.hasAttribute(name)) {
        QString digits;
        for (const QChar c : element.attribute(name)) {
            if (c.isDigit() || c == QLatin1Char('.'))
                digits.append(c);
        }
        return digits.toDouble();
    }
    bool ok = false;
    const double percentage = getPercentageTrait(element, name, &ok);
    return ok ? -percentage : -100;
}
} // namespace

SVGElement::SVGElement(const QDomElement &element, int row, Node *parent)
    : Node(element, row, NodeType::Svg, parent)
{
    m_width = readCanvasLength(element, QStringLiteral("width"));
    m_height = readCanvasLength(element, QStringLiteral("height"));

    bool listOk = false;
    const QStringList box = getListTrait(element, QStringLiteral("viewBox"), &listOk);
    if (listOk && box.size() == 4) {
        double v[4];
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = box.at(i).toDouble(&ok);
            all = all && ok;
        }
        // The viewBox is kept only when all four numbers read and its width and height are
        // positive; otherwise it stays (0, 0, -1, -1) and the aspect mode keeps its default.
        if (all && v[2] > 0 && v[3] > 0) {
            m_viewBox = QRectF(v[0], v[1], v[2], v[3]);
            m_aspectMode = getAspectRatio(element);
        }
    }

    m_canvas = QSizeF(m_width, m_height);
}

SVGElement::~SVGElement() = default;

void SVGElement::setCanvas(double width, double height)
{
    m_canvas = QSizeF(width, height);
    if (model())
        model()->notifyNodeChanged(this);
}
