#pragma once

#include "nativeattributes.h"

#include <QBrush>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QDomNodeList>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SVGDocument;

// What kind of element a node wraps; the values are stable and used by callers.
enum class NodeType : int {
    Other = 0,
    Svg = 1,
    G = 2,
    Rect = 3,
    Circle = 4,
    Ellipse = 5,
    Line = 6,
    Polyline = 7,
    Polygon = 8,
    Path = 9,
    Text = 10, // "text" and "tspan"
    A = 11,
    Image = 12,
    LinearGradient = 13,
    RadialGradient = 14,
    Stop = 15,
    Defs = 16,
};

// The node type for a tag name (exact, case-sensitive); Other for unknown tags.
NodeType nodeTypeForTag(const QString &tagName);

// One element of the design's DOM, with its resolved style and its print
// parameters. Nodes are built lazily by the item model (SVGDocument) and own
// their child nodes; whoever shows them learns of each one built, changed or
// deleted through the model's observers (NodeObserver).
class Node
{
public:
    // The document root (no element); creates the node of the document element as child 0.
    Node(const QDomDocument &document, int row, NodeType type, Node *parent, SVGDocument *model = nullptr);
    // One element (its attribute and style maps are made on first use).
    Node(const QDomElement &element, int row, NodeType type, Node *parent);
    // Tells the model's observers, children first.
    virtual ~Node();

    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    // Factory choosing the class by tag name: reads the print parameters of
    // what is drawn (missing ones from the model's defaults) and tells the
    // model's observers that the node was built.
    static Node *createNode(const QDomElement &element, int row, Node *parent);
    // The root node of a document.
    static Node *createNode(const QDomDocument &document, int row, Node *parent, SVGDocument *model = nullptr);

    // Tree. child() builds the node of DOM child `row` on first use; text and
    // comment children (and rows out of range) give null.
    Node *child(int row);
    Node *parent() const { return m_parentNode; }
    int row() const { return m_row; }
    // The element, complete: print parameters that were filled in from the
    // model context's defaults are written into it (and its built descendants) first.
    QDomElement domElem() const;
    // The element as it stands, perhaps still without those defaults: for
    // reading anything but the print parameters on paths that run for every
    // element (building, painting).
    const QDomElement &peekElement() const { return m_element; }
    // Writes the defaulted print parameters of this node and every built node
    // below it into their elements (the document does so before it is read
    // or saved as a whole).
    void writeDefaultedParameters() const;
    NodeType nodeType() const { return m_nodeType; }
    SVGDocument *model() const { return m_model; }
    // Number of DOM child nodes of the element (text nodes counted), or 1 for the root.
    int domChildCount() const;
    const QHash<int, Node *> &childNodes() const { return m_childNodes; }
    // Releases ownership of a child node without deleting it (for removal with undo).
    bool takeChildNode(Node *child);
    // Takes ownership of a node whose element is (again) a DOM child of this element.
    void adoptChildNode(Node *child);
    // Says that child elements were taken out or put back directly in the DOM:
    // the rows of the existing child nodes are looked up again on next use.
    // Code that inserts or removes child elements in the middle of an element
    // must call it as well.
    void markChildRowsStale()
    {
        m_rowKeysStale = true;
        m_domChildrenTaken = false;
    }

    // New elements under this node's element; the node is built and returned.
    Node *addNewChildNode(const QString &tag, const QStringList &names, const QStringList &values);
    Node *pasteNewTextChildNode(const QString &tag, const QStringList &names, const QStringList &values,
                                const QString &text);
    // Appends an element of this document (with whatever it holds) and builds
    // its node; the nodes below it are built on demand.
    Node *addChildElement(QDomElement element) { return addElementNode(element); }

    // Attribute writes: an empty value removes the attribute in setTrait; setTraits
    // stores empty values as empty attributes. Both keep attributeMap() in step.
    bool setTrait(const QString &name, const QString &value);
    void setTraits(const QStringList &names, const QStringList &values);

    // The element hides itself (display, visibility or opacity): neither shown nor burned.
    bool hidesItself() const;
    // Fills styleMap() from the "style" attribute (and attributeMap(), once made).
    void getStyles() const;
    // Reads the "style" attribute again after it was rewritten: the style
    // properties are replaced and the cached opacities and widths refreshed.
    void reloadStyles();

    // The element's attributes plus the "style" properties (which win), made
    // on first use and kept in step by setTrait/setTraits from then on; the
    // "style" properties alone. Most nodes never need the map: building it for
    // every element cost a large design a tenth of its loading time.
    const QMap<QString, QString> &attributeMap() const;
    QMap<QString, QString> &attributeMap();
    // Made on first use as well: the style getters read the "style" attribute in place.
    const QMap<QString, QString> &styleMap() const;
    // The value of one "style" property (the last declaration of it wins); false when not given.
    bool styleProperty(const QString &name, QString *value) const;

    // Style resolution ("style" property, attribute, then the parent's value);
    // each getter caches its result in the node.
    double getFillOpacity();
    double getStrokeOpacity();
    double getStrokeWidth();
    Qt::PenCapStyle getStrokeLineCap();
    Qt::PenJoinStyle getStrokeLineJoin();
    double getFontSize();
    QString getFontFamily();
    QFont::Style getFontStyle();
    int getFontWeight();
    // Without an ok flag nothing is inherited: a missing value gives no brush / no pen.
    // opacity -1 (and width -1) mean the node's cached values.
    QBrush getFill(bool *ok = nullptr, double opacity = -1);
    QPen getStroke(bool *ok = nullptr, double opacity = -1, double width = -1);

    // Cached style values (as last written by the getters).
    double fillOpacity() const { return m_fillOpacity; }
    double strokeOpacity() const { return m_strokeOpacity; }
    double strokeWidth() const { return m_strokeWidth; }
    Qt::PenCapStyle strokeLineCap() const { return m_lineCap; }
    Qt::PenJoinStyle strokeLineJoin() const { return m_lineJoin; }

    // Print parameters of what is drawn, read when the node is built.
    const PrintParameters &printParameters() const { return m_printParameters; }
    PrintParameters &printParameters() { return m_printParameters; }
    // Reads the parameters from the element, writing missing ones from `defaults`.
    void readPrintParameters(const DefaultParameters &defaults);

    // Per-line step of a text node (set by the text layout).
    double lineStep() const { return m_lineStep; }
    void setLineStep(double step) { m_lineStep = step; }

protected:
    // Deletes every owned child node.
    void deleteChildNodes();

private:
    void rebuildRowKeys();
    int domIndexOf(const QDomElement &element) const;
    Node *addElementNode(QDomElement element);

    NodeType m_nodeType = NodeType::Other;
    QDomElement m_element;
    QDomDocument m_document; // root node only
    int m_row = 0;
    Node *m_parentNode = nullptr;
    QHash<int, Node *> m_childNodes;
    QList<Node *> m_strayChildNodes; // owned nodes whose element left this element
    mutable bool m_rowKeysStale = false;
    // The element's child nodes, taken once: a live QDomNodeList is rebuilt
    // after every change anywhere in the document (attributes included), which
    // made walking a large design quadratic. Retaken when marked stale or when
    // its ends no longer match the element's.
    mutable QVector<QDomNode> m_domChildren;
    mutable bool m_domChildrenTaken = false;
    const QVector<QDomNode> &domChildren() const;
    bool takenChildStillAt(int row) const;
    SVGDocument *m_model = nullptr;
    void buildAttributeMap() const;
    mutable QMap<QString, QString> m_attributeMap;
    mutable bool m_attributeMapBuilt = false;
    mutable QMap<QString, QString> m_styleMap;
    mutable bool m_styleMapBuilt = false;

    double m_fillOpacity = 1;
    double m_strokeOpacity = 1;
    double m_strokeWidth = 1;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    Qt::PenJoinStyle m_lineJoin = Qt::SvgMiterJoin;
    double m_fontSize = 0;
    QString m_fontFamily;
    QFont::Style m_fontStyle = QFont::StyleNormal;
    int m_fontWeight = QFont::Normal;

    PrintParameters m_printParameters;
    // Print parameters taken from the defaults but not yet written into
    // the element (bits as readPrintParameters gives them). Writing seven
    // attributes into every element as it was built made up some forty per
    // cent of loading a large design, and much of its memory; they are written
    // when the element or the document is first looked at from outside.
    mutable quint8 m_unwrittenDefaults = 0;
    // This node or a built node below it may have unwritten defaults.
    mutable bool m_subtreeUnwritten = false;
    void markUnwrittenUpwards();
    void forgetUnwrittenDefault(const QString &name);
    double m_lineStep = 0;
};

Q_DECLARE_METATYPE(Node *)
