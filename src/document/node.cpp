/*
 * Builds and keeps a tree of Node objects over a DOM document, creating child nodes lazily as
 * child() asks for rows, and resolves each node's styles, paints and print parameters. A node maps
 * DOM child indices (rows) to child nodes in m_childNodes; a node whose element no longer sits at
 * a free row moves to m_strayChildNodes until rebuildRowKeys re-keys it. When a node is built, its
 * print parameters are read with defaults, but the defaults are only marked: m_unwrittenDefaults
 * on the node, m_subtreeUnwritten up its parents. domElem(), buildAttributeMap and
 * readPrintParameters write them into the DOM on demand. The SVGDocument model is told when each
 * node is built and removed, and may take the first visible top-level group as the drawing layer.
 */
#include "node.h"

#include "designrules.h"
#include "elementnodes.h"
#include "nodebuildcontext.h"
#include "svgdocument.h"
#include "svgelement.h"
#include "svgtext.h"
#include "svgvalues.h"
#include "textelement.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

// Tags unknown here, including tags written in another case, map to Other; text and tspan share
// Text.
NodeType nodeTypeForTag(const QString &tag)
{
    static const QHash<QString, NodeType> types = {
        {QStringLiteral("svg"), NodeType::Svg},
        {QStringLiteral("g"), NodeType::G},
        {QStringLiteral("rect"), NodeType::Rect},
        {QStringLiteral("circle"), NodeType::Circle},
        {QStringLiteral("ellipse"), NodeType::Ellipse},
        {QStringLiteral("line"), NodeType::Line},
        {QStringLiteral("polyline"), NodeType::Polyline},
        {QStringLiteral("polygon"), NodeType::Polygon},
        {QStringLiteral("path"), NodeType::Path},
        {QStringLiteral("text"), NodeType::Text},
        {QStringLiteral("tspan"), NodeType::Text},
        {QStringLiteral("a"), NodeType::A},
        {QStringLiteral("image"), NodeType::Image},
        {QStringLiteral("linearGradient"), NodeType::LinearGradient},
        {QStringLiteral("radialGradient"), NodeType::RadialGradient},
        {QStringLiteral("stop"), NodeType::Stop},
        {QStringLiteral("defs"), NodeType::Defs},
    };
    return types.value(tag, NodeType::Other);
}

// The document node has no element; its model is the one given, else the parent's. Its only child,
// at row 0, is the node of the document element, built at once.
Node::Node(const QDomDocument &document, int row, NodeType type, Node *parent, SVGDocument *model)
    : m_nodeType(type), m_document(document), m_row(row), m_parentNode(parent),
      m_model(model ? model : (parent ? parent->m_model : nullptr))
{
    const QDomElement root = document.documentElement();
    if (!root.isNull())
        m_childNodes.insert(0, createNode(root, 0, this));
}

// Element nodes share their parent's model; with no parent they have none.
Node::Node(const QDomElement &element, int row, NodeType type, Node *parent)
    : m_nodeType(type), m_element(element), m_row(row), m_parentNode(parent),
      m_model(parent ? parent->m_model : nullptr)
{
}

Node::~Node()
{
    // Children are deleted first. Only element nodes with a model notify it, so the document node
    // never does.
    deleteChildNodes();
    if (m_model && !m_element.isNull())
        m_model->notifyNodeRemoved(this);
}

void Node::deleteChildNodes()
{
    // Children first: whatever shows them may hang under what shows this
    // node. First row first, the order in which they were built: the canvas
    // removes its items in that order, and the scene and the parent item
    // search lists kept in that order for each item that leaves, and then find
    // it at the front. (Last row first found each one at the end of the
    // scene's list of items not yet indexed: quadratic for an unpainted design.)
    QList<Node *> children = m_childNodes.values();
    std::sort(children.begin(), children.end(), [](const Node *a, const Node *b) { return a->m_row < b->m_row; });
    // Stray children come last, after the sorted rows, since their rows are not unique.
    children += m_strayChildNodes;
    m_childNodes.clear();
    m_strayChildNodes.clear();
    qDeleteAll(children);
}

namespace {
// The elements that are drawn, and so engraved: they carry print parameters.
bool carriesPrintParameters(NodeType type)
{
    switch (type) {
    case NodeType::Rect:
    case NodeType::Circle:
    case NodeType::Ellipse:
    case NodeType::Line:
    case NodeType::Polyline:
    case NodeType::Polygon:
    case NodeType::Path:
    case NodeType::Text:
    case NodeType::Image:
        return true;
    default:
        return false;
    }
}
} // namespace

Node *Node::createNode(const QDomElement &element, int row, Node *parent)
{
    // Only svg, rect, image and text/tspan get their own classes; every other tag becomes a plain
    // Node carrying its type.
    const NodeType type = nodeTypeForTag(element.tagName());
    Node *node = nullptr;
    switch (type) {
    case NodeType::Svg: node = new SVGElement(element, row, parent); break;
    case NodeType::Rect: node = new RectElement(element, row, parent); break;
    case NodeType::Image: node = new ImageElement(element, row, parent); break;
    case NodeType::Text: node = new TextElement(element, row, parent); break;
    default: node = new Node(element, row, type, parent); break;
    }
    SVGDocument *model = node->m_model;
    const NodeBuildContext *context = model ? model->context() : nullptr;
    // Drawn elements read their print parameters now; without a model or a context, every default
    // is 0.
    if (carriesPrintParameters(type))
        node->readPrintParameters(context ? context->defaultParameters() : DefaultParameters());
    if (type == NodeType::G && model) {
        // The first top-level group (normally the template's layer) receives
        // new elements; never one inside definitions, nor a hidden one.
        const bool topLevel = parent && parent->nodeType() == NodeType::Svg && parent->parent()
            && parent->parent()->peekElement().isNull();
        // Only visible top-level groups are offered to the model; the result only decides the
        // debug line.
        if (topLevel && !::hidesItself(element, &node->styleMap()) && model->claimDrawingLayer(node))
            qDebug() << "add g item";
    }
    // The model hears of the node after its parameters are read and the layer claim has been made.
    if (model)
        model->notifyNodeBuilt(node);
    return node;
}

Node *Node::createNode(const QDomDocument &document, int row, Node *parent, SVGDocument *model)
{
    // The document node starts as Other and builds its root child in its constructor.
    return new Node(document, row, NodeType::Other, parent, model);
}

const QVector<QDomNode> &Node::domChildren() const
{
    // The cached child list is trusted while its first and last entries are still the element's
    // first and last children; a change between the ends is caught for each row by
    // takenChildStillAt.
    if (m_domChildrenTaken) {
        const bool endsMatch = m_domChildren.isEmpty()
            ? !m_element.hasChildNodes()
            : m_domChildren.first() == m_element.firstChild() && m_domChildren.last() == m_element.lastChild();
        if (endsMatch)
            return m_domChildren;
        // Stale keys make child() re-key the existing nodes before it builds a new one.
        m_rowKeysStale = true; // the element's children changed
    }
    m_domChildren.clear();
    for (QDomNode child = m_element.firstChild(); !child.isNull(); child = child.nextSibling())
        m_domChildren.append(child);
    m_domChildrenTaken = true;
    return m_domChildren;
}

bool Node::takenChildStillAt(int row) const
{
    // The element taken for this row must still be a child here, between the
    // same neighbours: edits near the row (or at the ends) are noticed.
    const QDomNode taken = m_domChildren.value(row);
    if (taken.isNull() || taken.parentNode() != m_element)
        return false;
    const QDomNode before = row > 0 ? m_domChildren.at(row - 1) : QDomNode();
    const QDomNode after = row + 1 < m_domChildren.size() ? m_domChildren.at(row + 1) : QDomNode();
    // Example: after a node is inserted just after row 2, row 2's next sibling is no longer the
    // cached row 3, so the list is taken again.
    return taken.previousSibling() == before && taken.nextSibling() == after;
}

int Node::domChildCount() const
{
    // The document node has one row (the document element), or none.
    if (m_element.isNull())
        return m_document.documentElement().isNull() ? 0 : 1;
    return domChildren().size();
}

Node *Node::child(int row)
{
    if (m_element.isNull())
        return row == 0 ? m_childNodes.value(0, nullptr) : nullptr;
    if (row < 0 || row >= domChildCount())
        return nullptr;
    QDomNode domChild = domChildren().at(row);
    // A moved row forces the child list to be taken again; the row may then be past the new end.
    if (!takenChildStillAt(row)) {
        m_domChildrenTaken = false;
        m_rowKeysStale = true;
        if (row >= domChildCount())
            return nullptr;
        domChild = m_domChildren.at(row);
    }
    Node *existing = m_childNodes.value(row, nullptr);
    // Fast path: the node keyed at this row still holds the element now found there.
    if (existing && existing->m_element == domChild)
        return existing;
    // Re-keys only when a node at this row holds another element, or when the DOM was seen to
    // change; otherwise an empty row just gets a new node.
    if (!m_childNodes.isEmpty() && domChild.isElement() && (existing || m_rowKeysStale)) {
        // The DOM changed under the tree (elements added or removed): re-key
        // the existing nodes before deciding that the element has none. Only
        // then: re-keying costs the square of the children, once per row.
        rebuildRowKeys();
        existing = m_childNodes.value(row, nullptr);
        if (existing && existing->m_element == domChild)
            return existing;
    }
    // Text, comment and other non-element children take rows but get no node.
    if (!domChild.isElement())
        return nullptr;
    Node *node = createNode(domChild.toElement(), row, this);
    m_childNodes.insert(row, node);
    return node;
}

int Node::domIndexOf(const QDomElement &element) const
{
    const int count = domChildCount();
    // A linear scan of the cached children; -1 when the element is not a direct child.
    for (int i = 0; i < count; ++i) {
        if (domChildren().at(i) == element)
            return i;
    }
    return -1;
}

void Node::rebuildRowKeys()
{
    m_rowKeysStale = false;
    // Stray nodes join the re-keying, so one whose element is back at a free row leaves the stray
    // list.
    QList<Node *> nodes = m_childNodes.values() + m_strayChildNodes;
    m_childNodes.clear();
    m_strayChildNodes.clear();
    for (Node *node : nodes) {
        const int index = domIndexOf(node->m_element);
        // A node whose element is no longer a child here, or a second node for an element that is
        // already keyed, stays stray; it is kept and deleted with this parent.
        if (index >= 0 && !m_childNodes.contains(index)) {
            node->m_row = index;
            m_childNodes.insert(index, node);
        } else {
            m_strayChildNodes.append(node);
        }
    }
}

bool Node::takeChildNode(Node *child)
{
    // Removes the node from this parent's lists without deleting it, so the caller then owns it;
    // false when it was not a child here.
    if (!child)
        return false;
    for (auto it = m_childNodes.begin(); it != m_childNodes.end(); ++it) {
        if (it.value() == child) {
            m_childNodes.erase(it);
            return true;
        }
    }
    return m_strayChildNodes.removeOne(child);
}

void Node::forgetUnwrittenDefault(const QString &name)
{
    // Called before an attribute is set, so that the pending default of a parameter the caller
    // sets cannot overwrite it later.
    if (!m_unwrittenDefaults)
        return;
    const int index = defaultedParameterNames().indexOf(name);
    // Example: setting scanAngle (index 3) clears bit 3, so a mask of 9 becomes 1.
    if (index >= 0)
        m_unwrittenDefaults &= quint8(~(1u << index));
}

void Node::adoptChildNode(Node *child)
{
    // Adopting itself, or null, is ignored.
    if (!child || child == this)
        return;
    child->m_parentNode = this;
    child->m_model = m_model;
    // Pending defaults under the adopted node are marked again up this parent's chain; the marks
    // on its old chain no longer lead to it.
    if (child->m_subtreeUnwritten) {
        child->m_subtreeUnwritten = false;
        child->markUnwrittenUpwards();
    }
    // Appended as stray first; rebuildRowKeys then gives it its row if its element is a child of
    // this one.
    m_strayChildNodes.append(child);
    rebuildRowKeys();
}

Node *Node::addElementNode(QDomElement element)
{
    // The new element goes last, and its row is its index after the append.
    m_element.appendChild(element);
    const int row = domIndexOf(element);
    Node *node = createNode(element, row, this);
    // A node already keyed at that row is made stray rather than lost.
    Node *displaced = m_childNodes.value(row, nullptr);
    if (displaced)
        m_strayChildNodes.append(displaced);
    m_childNodes.insert(row, node);
    return node;
}

namespace {
void setAttributes(QDomElement &element, const QStringList &names, const QStringList &values)
{
    // Names or values beyond the shorter list are dropped after the warning.
    if (names.size() != values.size())
        qWarning() << "attribute names and values differ in number:" << names.size() << values.size();
    const int count = qMin(names.size(), values.size());
    for (int i = 0; i < count; ++i)
        element.setAttribute(names.at(i), values.at(i));
}
} // namespace

Node *Node::addNewChildNode(const QString &tag, const QStringList &names, const QStringList &values)
{
    if (m_element.isNull()) {
        qWarning() << "cannot add an element to the document root";
        return nullptr;
    }
    QDomDocument document = m_element.ownerDocument();
    QDomElement element = document.createElement(tag);
    // A new text element gets the word Text as content, so it has something to show.
    if (tag == QLatin1String("text"))
        element.appendChild(document.createTextNode(QStringLiteral("Text")));
    setAttributes(element, names, values);
    return addElementNode(element);
}

Node *Node::pasteNewTextChildNode(const QString &tag, const QStringList &names, const QStringList &values,
                                  const QString &text)
{
    if (m_element.isNull()) {
        qWarning() << "cannot add an element to the document root";
        return nullptr;
    }
    QDomDocument document = m_element.ownerDocument();
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    setAttributes(element, names, values);
    return addElementNode(element);
}

void Node::markUnwrittenUpwards()
{
    // Stops at the first node already marked, since its ancestors were marked with it; each call
    // costs only the unmarked part of the chain.
    for (Node *node = this; node && !node->m_subtreeUnwritten; node = node->m_parentNode)
        node->m_subtreeUnwritten = true;
}

QDomElement Node::domElem() const
{
    // Pending defaults in this subtree are written before the element is handed out, so callers
    // see them in the DOM.
    if (m_subtreeUnwritten)
        writeDefaultedParameters();
    return m_element;
}

void Node::writeDefaultedParameters() const
{
    // Iterative: only subtrees marked as holding unwritten defaults are entered.
    std::vector<const Node *> pending{this};
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        // Unmarked subtrees are skipped whole; the mark is cleared before writing, so each node is
        // handled once.
        if (!node->m_subtreeUnwritten)
            continue;
        node->m_subtreeUnwritten = false;
        if (node->m_unwrittenDefaults) {
            QDomElement element = node->m_element;
            ::writeDefaultedParameters(element, node->m_printParameters, node->m_unwrittenDefaults);
            node->m_unwrittenDefaults = 0;
        }
        for (const Node *child : node->m_childNodes)
            pending.push_back(child);
        for (const Node *child : node->m_strayChildNodes)
            pending.push_back(child);
    }
}

void Node::buildAttributeMap() const
{
    // Built once; setTrait, setTraits, getStyles, reloadStyles and readPrintParameters keep it in
    // step afterwards.
    if (m_attributeMapBuilt)
        return;
    m_attributeMapBuilt = true;
    if (m_element.isNull())
        return;
    // Pending defaults are written first so that they appear in the map as attributes.
    if (m_unwrittenDefaults) {
        QDomElement element = m_element;
        ::writeDefaultedParameters(element, m_printParameters, m_unwrittenDefaults);
        m_unwrittenDefaults = 0;
    }
    const QDomNamedNodeMap attributes = m_element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        m_attributeMap.insert(attribute.name(), attribute.value());
    }
    // Style properties are inserted after attributes, so a property overrides an attribute of the
    // same name.
    const QMap<QString, QString> &styles = styleMap();
    for (auto it = styles.constBegin(); it != styles.constEnd(); ++it)
        m_attributeMap.insert(it.key(), it.value());
}

const QMap<QString, QString> &Node::attributeMap() const
{
    buildAttributeMap();
    return m_attributeMap;
}

QMap<QString, QString> &Node::attributeMap()
{
    buildAttributeMap();
    return m_attributeMap;
}

bool Node::setTrait(const QString &name, const QString &value)
{
    // Refuses the document node and an empty name.
    if (m_element.isNull() || name.isEmpty()) {
        qDebug() << "Not reset";
        return false;
    }
    buildAttributeMap();
    // The pending default is forgotten before writing, so it cannot overwrite this value later.
    forgetUnwrittenDefault(name);
    // An empty value removes the attribute from both the DOM and the map.
    if (value.isEmpty()) {
        m_element.removeAttribute(name);
        m_attributeMap.remove(name);
        return true;
    }
    // ::setTrait decides whether the value is taken; when it is not, the map stays as it was.
    if (!::setTrait(m_element, name, value)) {
        qDebug() << "Not reset";
        return false;
    }
    m_attributeMap.insert(name, value);
    return true;
}

void Node::setTraits(const QStringList &names, const QStringList &values)
{
    if (m_element.isNull()) {
        qDebug() << "Not reset";
        return;
    }
    if (names.size() != values.size())
        qWarning() << "attribute names and values differ in number:" << names.size() << values.size();
    const int count = qMin(names.size(), values.size());
    buildAttributeMap();
    // Each value is put in the map as given, whatever ::setTrait returns.
    for (int i = 0; i < count; ++i) {
        forgetUnwrittenDefault(names.at(i));
        ::setTrait(m_element, names.at(i), values.at(i));
        m_attributeMap.insert(names.at(i), values.at(i));
    }
}

namespace {
// Calls visit(name, value) for each declaration of a "style" attribute, in
// order. Declarations are "name:value" separated by ';'; one with more or
// fewer than one ':' is skipped; names and values are trimmed. The views point
// into `style`. One pass over the characters: this runs for every element.
template<typename Visit>
void forEachStyleDeclaration(const QString &style, Visit visit)
{
    const QChar *text = style.constData();
    const int size = style.size();
    auto trimmed = [text](int from, int to) {
        while (from < to && text[from].isSpace())
            ++from;
        while (to > from && text[to - 1].isSpace())
            --to;
        return QStringView(text + from, to - from);
    };
    // Example: "fill: red; a:b:c ;stroke" visits only (fill, red): "a:b:c" has two colons and
    // "stroke" has none.
    for (int start = 0; start < size;) {
        int end = start;
        int colon = -1;
        int colons = 0;
        for (; end < size && text[end] != QLatin1Char(';'); ++end) {
            if (text[end] == QLatin1Char(':')) {
                if (colon < 0)
                    colon = end;
                ++colons;
            }
        }
        if (colons == 1)
            visit(trimmed(start, colon), trimmed(colon + 1, end));
        // Steps past the ';'; a trailing ';' simply ends the loop.
        start = end + 1;
    }
}

const QString &styleAttributeName()
{
    static const QString name = QStringLiteral("style");
    return name;
}

// Whether a "style" attribute may declare "display", "visibility" or
// "opacity": all three names, and only few others, end in 'y'.
bool styleMayHide(const QString &style)
{
    bool mayHide = false;
    forEachStyleDeclaration(style, [&mayHide](QStringView name, QStringView) {
        // A name that ends in 'y' but cannot hide, such as fill-opacity, only costs building the
        // style map.
        if (name.endsWith(QLatin1Char('y')))
            mayHide = true;
    });
    return mayHide;
}
} // namespace

bool Node::hidesItself() const
{
    // The style map is made only when the style could hide the element.
    static const QMap<QString, QString> noStyle;
    const QMap<QString, QString> *styles = &noStyle;
    // Once the map is built, it is used whatever the style says.
    if (m_styleMapBuilt || styleMayHide(m_element.attribute(styleAttributeName())))
        styles = &styleMap();
    return ::hidesItself(m_element, styles);
}

const QMap<QString, QString> &Node::styleMap() const
{
    if (!m_styleMapBuilt)
        getStyles();
    return m_styleMap;
}

bool Node::styleProperty(const QString &name, QString *value) const
{
    // In the built map the last declaration of a name has already won, since insert replaces
    // earlier values.
    if (m_styleMapBuilt) {
        const auto found = m_styleMap.constFind(name);
        if (found == m_styleMap.constEnd())
            return false;
        *value = found.value();
        return true;
    }
    // Read in place, without making the map.
    bool found = false;
    forEachStyleDeclaration(m_element.attribute(styleAttributeName()),
                            [&](QStringView declared, QStringView declaredValue) {
                                if (declared == name) {
                                    *value = declaredValue.toString();
                                    found = true; // a later declaration of the same name wins
                                }
                            });
    return found;
}

void Node::getStyles() const
{
    // Marked as built first. Properties go into the attribute map only if it already exists;
    // otherwise buildAttributeMap adds them when it is built.
    m_styleMapBuilt = true;
    forEachStyleDeclaration(m_element.attribute(styleAttributeName()),
                            [this](QStringView name, QStringView value) {
                                m_styleMap.insert(name.toString(), value.toString());
                                if (m_attributeMapBuilt)
                                    m_attributeMap.insert(name.toString(), value.toString());
                            });
}

void Node::reloadStyles()
{
    // Runs only when the attribute map exists, and undoes the old properties' overrides before the
    // new ones are read.
    for (auto it = m_styleMap.constBegin(); m_attributeMapBuilt && it != m_styleMap.constEnd(); ++it) {
        // A property that shadowed an attribute of the same name gives the
        // attribute's own value back.
        if (m_element.hasAttribute(it.key()))
            m_attributeMap.insert(it.key(), m_element.attribute(it.key()));
        else
            m_attributeMap.remove(it.key());
    }
    m_styleMap.clear();
    m_styleMapBuilt = false;
    if (m_attributeMapBuilt)
        getStyles();
    // The cached opacities, stroke width, cap and join are resolved again from the new style, each
    // asking its parents as needed.
    getFillOpacity();
    getStrokeOpacity();
    getStrokeWidth();
    getStrokeLineCap();
    getStrokeLineJoin();
}

// ---- Style resolution ----

namespace {
// Reads a number from the "style" property, else the attribute.
bool styleNumber(const Node &node, const QString &name, double *value, bool styleAsLength)
{
    QString style;
    if (node.styleProperty(name, &style)) {
        bool ok = false;
        const double v = styleAsLength ? unitConversion(style, &ok) : style.toDouble(&ok);
        if (ok) {
            *value = v;
            return true;
        }
    }
    bool ok = false;
    const double v = getFloatTrait(node.peekElement(), name, &ok);
    if (ok)
        *value = v;
    return ok;
}

QString styleText(const Node &node, const QString &name)
{
    QString style;
    // An empty style value counts as absent.
    if (node.styleProperty(name, &style) && !style.isEmpty())
        return style;
    return getTrait(node.peekElement(), name);
}

bool isUsableOpacity(double value)
{
    return value >= 0 && value <= 1;
}
} // namespace

double Node::getFillOpacity()
{
    double value = 1;
    // A value outside 0 to 1 gives 1, not the parent's value; a missing one inherits. Example:
    // fill-opacity 1.5 gives 1, and none anywhere up the chain gives 1.
    if (styleNumber(*this, QStringLiteral("fill-opacity"), &value, false))
        value = isUsableOpacity(value) ? value : 1;
    else
        value = m_parentNode ? m_parentNode->getFillOpacity() : 1;
    m_fillOpacity = value;
    return value;
}

double Node::getStrokeOpacity()
{
    double value = 1;
    if (styleNumber(*this, QStringLiteral("stroke-opacity"), &value, false))
        value = isUsableOpacity(value) ? value : 1;
    else
        value = m_parentNode ? m_parentNode->getStrokeOpacity() : 1;
    m_strokeOpacity = value;
    return value;
}

double Node::getStrokeWidth()
{
    double value = 1;
    // A negative width gives 1; 0 is kept.
    if (styleNumber(*this, QStringLiteral("stroke-width"), &value, true))
        value = value < 0 ? 1 : value;
    else
        value = m_parentNode ? m_parentNode->getStrokeWidth() : 1;
    m_strokeWidth = value;
    return value;
}

Qt::PenCapStyle Node::getStrokeLineCap()
{
    // Read from the attribute only, not from the style property.
    const QString value = getTrait(m_element, QStringLiteral("stroke-linecap"));
    Qt::PenCapStyle cap = Qt::FlatCap;
    // Any other value, "butt" included, is FlatCap; empty or "inherit" takes the parent's cap.
    if (value.isEmpty() || value == QLatin1String("inherit"))
        cap = m_parentNode ? m_parentNode->getStrokeLineCap() : Qt::FlatCap;
    else if (value == QLatin1String("round"))
        cap = Qt::RoundCap;
    else if (value == QLatin1String("square"))
        cap = Qt::SquareCap;
    m_lineCap = cap;
    return cap;
}

Qt::PenJoinStyle Node::getStrokeLineJoin()
{
    const QString value = getTrait(m_element, QStringLiteral("stroke-linejoin"));
    Qt::PenJoinStyle join = Qt::SvgMiterJoin;
    // Any value other than round or bevel is SvgMiterJoin; empty or "inherit" takes the parent's
    // join.
    if (value.isEmpty() || value == QLatin1String("inherit"))
        join = m_parentNode ? m_parentNode->getStrokeLineJoin() : Qt::SvgMiterJoin;
    else if (value == QLatin1String("round"))
        join = Qt::RoundJoin;
    else if (value == QLatin1String("bevel"))
        join = Qt::BevelJoin;
    m_lineJoin = join;
    return join;
}

double Node::getFontSize()
{
    double value = -1;
    // A missing, unreadable or negative size inherits; at the root it falls back to the default
    // QFont point size.
    if (!styleNumber(*this, QStringLiteral("font-size"), &value, true) || value < 0)
        value = m_parentNode ? m_parentNode->getFontSize() : QFont().pointSizeF();
    m_fontSize = value;
    return value;
}

QString Node::getFontFamily()
{
    const QString value = styleText(*this, QStringLiteral("font-family"));
    QString family;
    // Empty or "inherit" takes the parent's family; the root uses the default QFont family.
    if (value.isEmpty() || value == QLatin1String("inherit")) {
        family = m_parentNode ? m_parentNode->getFontFamily() : QFont().family();
    } else {
        // The same resolution as the text outlines: generic names through the
        // system's font configuration, foundries as Qt lists them.
        family = resolveFontFamily(value);
    }
    m_fontFamily = family;
    return family;
}

QFont::Style Node::getFontStyle()
{
    const QString value = styleText(*this, QStringLiteral("font-style"));
    QFont::Style style = QFont::StyleNormal;
    // Any other non-empty value, "normal" included, gives StyleNormal instead of inheriting.
    if (value.isEmpty())
        style = m_parentNode ? m_parentNode->getFontStyle() : QFont::StyleNormal;
    else if (value == QLatin1String("italic"))
        style = QFont::StyleItalic;
    else if (value == QLatin1String("oblique"))
        style = QFont::StyleOblique;
    m_fontStyle = style;
    return style;
}

int Node::getFontWeight()
{
    const QString value = styleText(*this, QStringLiteral("font-weight"));
    int weight = QFont::Normal;
    if (value.isEmpty()) {
        // Only an empty value inherits; "bolder" and "lighter" are taken as absolute weights, not
        // relative to the parent.
        weight = m_parentNode ? m_parentNode->getFontWeight() : int(QFont::Normal);
    } else if (value == QLatin1String("lighter") || value == QLatin1String("light")) {
        weight = QFont::Light;
    } else if (value == QLatin1String("bold") || value == QLatin1String("bolder")) {
        weight = QFont::Bold;
    } else {
        // Numeric CSS weights: 100-300 light, 600-900 bold.
        bool ok = false;
        // Example: 300 gives Light, 700 gives Bold, and 400 or 500 stay Normal; text such as
        // "medium" fails toInt and stays Normal.
        const int numeric = value.toInt(&ok);
        if (ok && numeric <= 300)
            weight = QFont::Light;
        else if (ok && numeric >= 600)
            weight = QFont::Bold;
    }
    m_fontWeight = weight;
    return weight;
}

namespace {
const QRegularExpression &uriPattern()
{
    // Matches only a local fragment reference made of word characters, dots and dashes, with
    // optional spaces inside the parentheses.
    static const QRegularExpression re(QStringLiteral("^url\\(\\s*\\#([\\w\\.\\-]+)\\s*\\)$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

void applyOpacity(QBrush &brush, double opacity)
{
    // Only solid brushes take the opacity here. Example: opacity 0.5 gives alpha int(127.5) = 127.
    if (opacity < 1 && brush.style() == Qt::SolidPattern) {
        QColor color = brush.color();
        color.setAlpha(int(opacity * 255));
        brush.setColor(color);
    }
}

// The brush of a paint server ("url(#id)"); false when the reference gives none.
bool paintServerBrush(const QDomElement &element, const QString &value, double opacity, QBrush *brush)
{
    // Colours are far more common than references; only "url(" can match.
    if (!value.startsWith(QLatin1String("url(")))
        return false;
    const QRegularExpressionMatch match = uriPattern().match(value);
    if (!match.hasMatch())
        return false;
    // An unknown id gives a null element, whose empty tag matches nothing below, so false is
    // returned.
    const QDomElement server = getElementById(element.ownerDocument().documentElement(), match.captured(1));
    const QString tag = server.tagName();
    if (tag == QLatin1String("linearGradient") || tag == QLatin1String("radialGradient")) {
        QGradientStops stops;
        if (tag == QLatin1String("linearGradient")) {
            const QLinearGradient gradient = resolveLinearGradient(server, opacity);
            stops = gradient.stops();
            *brush = QBrush(gradient);
        } else {
            const QRadialGradient gradient = resolveRadialGradient(server, opacity);
            stops = gradient.stops();
            *brush = QBrush(gradient);
        }
        // QGradient::stops() reports a black-to-white pair when none were set, so count them in the DOM.
        if (gradientStopCount(server) == 0)
            *brush = QBrush();
        else if (stops.size() == 1)
            *brush = QBrush(stops.first().second);
        return true;
    }
    if (tag == QLatin1String("solidColor")) {
        *brush = getRGBColorTrait(server, QStringLiteral("solid-color"));
        QColor color = brush->color();
        color.setAlpha(int(opacity * 255));
        brush->setColor(color);
        return true;
    }
    return false;
}
} // namespace

QBrush Node::getFill(bool *ok, double opacity)
{
    // A negative opacity means the cached fill opacity.
    if (opacity < 0)
        opacity = m_fillOpacity;
    QString own;
    if (!styleProperty(QStringLiteral("fill"), &own))
        own = getTrait(m_element, QStringLiteral("fill"));
    // Without an ok flag only the element's own fill counts; with one the
    // fill is resolved as the job resolves it.
    const QString value = ok ? resolvedFill(m_element) : own.trimmed();
    if (ok)
        *ok = true;
    // "none" gives an empty brush and, with ok, still counts as resolved.
    if (value == QLatin1String("none"))
        return QBrush();
    QBrush brush;
    if (paintServerBrush(m_element, value, opacity, &brush))
        return brush;
    bool colorOk = false;
    brush = getRGBColorTrait(value, &colorOk);
    // Without ok, an unreadable colour means no fill.
    if (!colorOk) {
        if (!ok)
            return QBrush();
        // A paint that cannot be drawn is engraved black: show it so.
        brush = QBrush(Qt::black);
    }
    applyOpacity(brush, opacity);
    return brush;
}

QPen Node::getStroke(bool *ok, double opacity, double width)
{
    // Negative opacity or width means this node's cached value.
    if (opacity < 0)
        opacity = m_strokeOpacity;
    if (width < 0)
        width = m_strokeWidth;
    QString value;
    if (!styleProperty(QStringLiteral("stroke"), &value))
        value = getTrait(m_element, QStringLiteral("stroke"));
    if (value == QLatin1String("none")) {
        if (ok)
            *ok = true;
        return QPen(Qt::NoPen);
    }
    QBrush brush;
    if (paintServerBrush(m_element, value, opacity, &brush)) {
        if (ok)
            *ok = true;
        return QPen(brush, width, Qt::SolidLine, m_lineCap, m_lineJoin);
    }
    if (!value.isEmpty()) {
        bool colorOk = false;
        brush = getRGBColorTrait(value, &colorOk);
        if (colorOk) {
            if (ok)
                *ok = true;
            applyOpacity(brush, opacity);
            return QPen(brush, width, Qt::SolidLine, m_lineCap, m_lineJoin);
        }
    }
    // Without ok, a missing or unreadable stroke draws nothing.
    if (!ok)
        return QPen(Qt::NoPen);
    // With ok the parent's stroke is used, at this node's opacity and width, but with this node's
    // cap and join.
    if (m_parentNode) {
        QPen pen = m_parentNode->getStroke(ok, opacity, width);
        pen.setCapStyle(m_lineCap);
        pen.setJoinStyle(m_lineJoin);
        return pen;
    }
    // Nothing to draw with: a pen without a brush.
    return QPen(QBrush(Qt::NoBrush), width, Qt::SolidLine, m_lineCap, m_lineJoin);
}

void Node::readPrintParameters(const DefaultParameters &defaults)
{
    // The document node has no parameters.
    if (m_element.isNull())
        return;
    quint8 defaulted = 0;
    m_printParameters = ::readPrintParameters(m_element, defaults, &defaulted);
    // Defaults are only marked here; they are written when the element is handed out or the
    // attribute map is built.
    m_unwrittenDefaults = defaulted;
    if (defaulted)
        markUnwrittenUpwards();
    // Once the attribute map exists it shows the defaults as attributes.
    if (m_attributeMapBuilt) {
        QDomElement element = m_element;
        ::writeDefaultedParameters(element, m_printParameters, m_unwrittenDefaults);
        m_unwrittenDefaults = 0;
        for (const QString &name : defaultedParameterNames())
            m_attributeMap.insert(name, m_element.attribute(name));
    }
}
