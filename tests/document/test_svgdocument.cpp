/*
 * Tests SVGDocument, a tree model over a QDomDocument whose Node objects mirror DOM elements,
 * inherit style values from their parents, write attributes back to the DOM, and report builds,
 * changes and removals to observers. The helpers read fixture files, walk the nodes already built
 * and find a node by its id attribute. Most tests parse a document, call buildAllNodes so every
 * element has a node, look nodes up by id and compare what they read against values the fixtures
 * set. The observer test records notifications in order; the remaining tests cover row
 * bookkeeping, print-parameter defaults and taking a parsed document.
 */
#include "common/testenvironment.h"

#include "document/node.h"
#include "document/nodeobserver.h"
#include "document/svgdocument.h"
#include "document/svgdomparse.h"
#include "document/svgelement.h"
#include "document/svgtext.h"
#include "document/svgvalues.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>

#include <memory>

namespace {

// Returns an empty string when the fixture cannot be opened, so callers that need content check
// isEmpty before parsing; the bytes are decoded as UTF-8.
QString readFixture(const QString &name)
{
    QFile file(ScriboTest::dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every node built so far, depth first.
QList<Node *> allNodes(Node *root)
{
    // Works as a stack: takeLast pops the newest entry, so the walk is depth first but visits the
    // children of a node last to first, not in document order. Only nodes already present in
    // childNodes are reached, and the root itself is included.
    QList<Node *> nodes;
    QList<Node *> pending{root};
    while (!pending.isEmpty()) {
        Node *node = pending.takeLast();
        nodes << node;
        for (Node *child : node->childNodes())
            pending << child;
    }
    return nodes;
}

// Linear search over allNodes, returning the first match in that walk order or null. An element
// whose node has not been built yet is never found, which is why the tests call buildAllNodes
// before looking anything up.
Node *nodeById(SVGDocument &model, const QString &id)
{
    for (Node *node : allNodes(model.rootNode())) {
        if (node->domElem().attribute("id") == id)
            return node;
    }
    return nullptr;
}

// Writes down what the model tells its observers, as "built g", "changed svg",
// "removed rect" (the id when the element has one, else its tag).
class RecordingObserver : public NodeObserver
{
public:
    // One entry per notification, in the order the model sent them; the tests clear it before the
    // action they check.
    QStringList events;

    void nodeBuilt(Node *node) override { events << QStringLiteral("built ") + name(node); }
    void nodeChanged(Node *node) override { events << QStringLiteral("changed ") + name(node); }
    void nodeRemoved(Node *node) override { events << QStringLiteral("removed ") + name(node); }

private:
    // An element without an id gives its tag, so the svg element of the fixtures is recorded as
    // "changed svg" or "removed svg".
    static QString name(const Node *node)
    {
        const QDomElement &element = node->peekElement();
        const QString id = element.attribute(QStringLiteral("id"));
        return id.isEmpty() ? element.tagName() : id;
    }
};

// Whether the widget library is loaded into this process at all.
bool widgetLibraryLoaded()
{
    // Returns false when the map cannot be opened, and otherwise searches the raw bytes of every
    // mapped file path for the library name.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt5Widgets");
}

// Nested styles, paint servers and fonts (FAMILY_PLACEHOLDER is replaced by an installed family).
QString styleFixture()
{
    // An empty result yields a model without the fixture's ids, so the style tests then fail at
    // their QVERIFY on the node lookup.
    return readFixture(QStringLiteral("style-inheritance.svg"));
}

} // namespace

// A QtTest class: each private slot is a test, and a slot ending in _data supplies the rows for
// the slot of the same name. Each test builds its own SVGDocument, so no state passes between
// them.
class TestSvgDocument : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentTemplate();
    void canvasSize_data();
    void canvasSize();
    void modelOverRealFiles_data();
    void modelOverRealFiles();
    void styleNumbers_data();
    void styleNumbers();
    void fills_data();
    void fills();
    void strokes();
    void fonts();
    void genericFamilyComesFromTheFontConfiguration();
    void attributeWrites();
    void printParameters_data();
    void printParameters();
    void textLayoutValues();
    void addedNodesJoinTheTree();
    void observersAreTold_data();
    void observersAreTold();
    void modelNeedsNoWidgets();
    void takesParsedDocument();
};

// Checks the text of the new-document template, the model's row and column layout over it, and
// that its saved text parses again.
void TestSvgDocument::newDocumentTemplate()
{
    const QString content = newDocumentContent();
    // The substring has no space between the attributes, so this checks the template text exactly
    // as it is written.
    QVERIFY(content.contains("height='2700'version='1.2'"));
    SVGDocument model(content);
    SVGElement *svg = model.svgElem();
    QVERIFY(svg);
    QCOMPARE(svg->width(), 2000.0);
    QCOMPARE(svg->height(), 2700.0);
    QCOMPARE(svg->canvasSize(), QSizeF(2000, 2700));
    // A width of -1 is what the model reports when no usable viewBox is present, as in the
    // canvasSize rows.
    QCOMPARE(svg->viewBox().width(), -1.0);

    // Model: the svg element under the invalid parent; the group, then the comment.
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex svgIndex = model.index(0, 0);
    QCOMPARE(model.data(svgIndex).toString(), QString("svg"));
    QCOMPARE(model.rowCount(svgIndex), 2);
    const QModelIndex groupIndex = model.index(0, 0, svgIndex);
    QCOMPARE(model.data(groupIndex).toString(), QString("g"));
    // Column 1 is the id column, and the group has no id, so its text is empty.
    QCOMPARE(model.data(model.index(0, 1, svgIndex)).toString(), QString(""));
    QCOMPARE(model.parent(groupIndex), svgIndex);
    QCOMPARE(model.parent(svgIndex), QModelIndex());
    QVERIFY(!model.index(1, 0, svgIndex).isValid()); // the comment has no node
    // The "/n" text of the group counts as a row but has no node.
    QCOMPARE(model.rowCount(groupIndex), 1);
    QVERIFY(!model.index(0, 0, groupIndex).isValid());
    // Items can be selected but not edited, dragged or dropped.
    QCOMPARE(model.flags(groupIndex), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Element"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("id"));

    Node *group = model.nodeFromIndex(groupIndex);
    QCOMPARE(group->nodeType(), NodeType::G);
    // attributeMap holds the element's attributes by their qualified name, prefix included.
    QCOMPARE(group->attributeMap().value("lumacraft:label"), QString("label 1"));
    QCOMPARE(group->domElem().text(), QString("/n"));

    // Round trip: the saved text keeps the creator comment and the namespace declaration, and
    // setContent accepts it again.
    const QString saved = model.toText();
    QVERIFY(saved.contains("<!-- Created with Scribo Ferrolith (0.04) -->"));
    QVERIFY(saved.contains("xmlns:lumacraft="));
    QVERIFY(model.setContent(saved));
    QVERIFY(model.svgElem());
}

// A width or height of -100 stands for a missing attribute (100 % of the canvas). Only the digits
// are read: '-5' gives 5 and '210mm' gives 210. A viewBox needs four numbers, separated by spaces
// or commas, and a non-zero width; otherwise it reads as (0, 0, -1, -1).
void TestSvgDocument::canvasSize_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QRectF>("viewBox");
    QTest::newRow("percent reads as a number") << "width='100%' height='50%'" << 100.0 << 50.0 << QRectF(0, 0, -1, -1);
    QTest::newRow("missing is 100 % of the canvas") << "" << -100.0 << -100.0 << QRectF(0, 0, -1, -1);
    QTest::newRow("digits only") << "width='-5' height='210mm'" << 5.0 << 210.0 << QRectF(0, 0, -1, -1);
    QTest::newRow("viewBox") << "viewBox='1 2 300 400' width='3'" << 3.0 << -100.0 << QRectF(1, 2, 300, 400);
    QTest::newRow("viewBox with commas") << "viewBox='0,0,10,20'" << -100.0 << -100.0 << QRectF(0, 0, 10, 20);
    QTest::newRow("unusable viewBox") << "viewBox='0 0 0 20'" << -100.0 << -100.0 << QRectF(0, 0, -1, -1);
    QTest::newRow("short viewBox") << "viewBox='0 0 20'" << -100.0 << -100.0 << QRectF(0, 0, -1, -1);
}

void TestSvgDocument::canvasSize()
{
    QFETCH(QString, attributes);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QRectF, viewBox);
    // The root is parsed from text alone, with no namespace declaration; the second argument is
    // nullptr.
    SVGDocument model("<svg " + attributes + "/>", nullptr);
    SVGElement *svg = model.svgElem();
    QVERIFY(svg);
    QCOMPARE(svg->width(), width);
    QCOMPARE(svg->height(), height);
    QCOMPARE(svg->viewBox(), viewBox);
    // setCanvas sets the canvas size whatever the width, height and viewBox attributes say.
    svg->setCanvas(1875, 1875);
    QCOMPARE(svg->canvasSize(), QSizeF(1875, 1875));
}

void TestSvgDocument::modelOverRealFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("someId");
    QTest::addColumn<QString>("tag");
    QTest::newRow("inkscape shapes") << "svg2gcode__shapes.svg" << "polygon1" << "polygon";
    QTest::newRow("inkscape tutorial") << "inkscape-tutorials__tutorial-shapes.svg" << "hd" << "circle";
    QTest::newRow("gradients") << "inkscape-examples__gradient.svg" << "linearGradient1162" << "linearGradient";
    QTest::newRow("w3c path test") << "w3c-svg11__paths-data-18-f.svg" << "test-body-content" << "g";
}

// Over real-world files, checks that building makes exactly one node per DOM element, that node
// types follow their tags, and that node rows agree with DOM positions.
void TestSvgDocument::modelOverRealFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, someId);
    QFETCH(QString, tag);
    const QString content = readFixture(file);
    QVERIFY(!content.isEmpty());
    SVGDocument model(content);
    QVERIFY(model.svgElem());
    model.buildAllNodes();

    // One node per element of the DOM.
    int elements = 0;
    // The elements are counted with the same stack walk as allNodes, but over the DOM.
    QList<QDomElement> pending{model.domDocument().documentElement()};
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeLast();
        ++elements;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending << c;
    }
    const QList<Node *> nodes = allNodes(model.rootNode());
    // One more node than elements: the model's root node stands above the svg element and has no
    // element of its own.
    QCOMPARE(nodes.size(), elements + 1);
    for (Node *node : nodes) {
        if (node == model.rootNode())
            continue;
        QCOMPARE(node->nodeType(), nodeTypeForTag(node->domElem().tagName()));
        // row() and child() must be inverse: a node's parent, asked for the child at that node's
        // row, returns the node itself.
        QCOMPARE(node->parent()->child(node->row()), node);
        if (node->parent() != model.rootNode()) // the svg element is row 0 whatever precedes it
            QCOMPARE(node->domElem().parentNode().childNodes().at(node->row()), QDomNode(node->domElem()));
    }
    Node *node = nodeById(model, someId);
    QVERIFY(node);
    QCOMPARE(node->domElem().tagName(), tag);

    // A second walk builds nothing new.
    model.buildAllNodes();
    QCOMPARE(allNodes(model.rootNode()).size(), nodes.size());
}

// Each row names an element of the style fixture and gives its expected fill and stroke opacity,
// stroke width, cap and join. The "plain" row shows the document defaults: 1 for both opacities
// and the width, a flat cap and an SVG miter join.
void TestSvgDocument::styleNumbers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("fillOpacity");
    QTest::addColumn<double>("strokeOpacity");
    QTest::addColumn<double>("strokeWidth");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("join");
    QTest::newRow("inherited from the group") << "inheriting" << 0.5 << 0.25 << 3.0 << int(Qt::RoundCap)
                                              << int(Qt::BevelJoin);
    QTest::newRow("style wins; cap only as attribute")
        << "styled" << 1.0 << 0.25 << 0.26 << int(Qt::RoundCap) << int(Qt::BevelJoin);
    QTest::newRow("limits") << "limits" << 1.0 << 1.0 << 1.0 << int(Qt::FlatCap) << int(Qt::BevelJoin);
    // The last declaration of a property wins; one with two colons is no declaration.
    QTest::newRow("repeated and malformed declarations")
        << "repeated" << 0.5 << 0.6 << 0.4 << int(Qt::RoundCap) << int(Qt::BevelJoin);
    QTest::newRow("document defaults") << "plain" << 1.0 << 1.0 << 1.0 << int(Qt::FlatCap) << int(Qt::SvgMiterJoin);
}

// The get-prefixed getters resolve each value, with inheritance and limits applied; the plain
// accessors fillOpacity and strokeWidth must then give the same numbers.
void TestSvgDocument::styleNumbers()
{
    QFETCH(QString, id);
    QFETCH(double, fillOpacity);
    QFETCH(double, strokeOpacity);
    QFETCH(double, strokeWidth);
    QFETCH(int, cap);
    QFETCH(int, join);
    SVGDocument model(styleFixture(), nullptr);
    model.buildAllNodes();
    Node *node = nodeById(model, id);
    QVERIFY(node);
    QCOMPARE(node->getFillOpacity(), fillOpacity);
    QCOMPARE(node->getStrokeOpacity(), strokeOpacity);
    QCOMPARE(node->getStrokeWidth(), strokeWidth);
    QCOMPARE(int(node->getStrokeLineCap()), cap);
    QCOMPARE(int(node->getStrokeLineJoin()), join);
    QCOMPARE(node->fillOpacity(), fillOpacity);
    QCOMPARE(node->strokeWidth(), strokeWidth);
    // The style map, made afterwards, holds what the getters read.
    if (node->styleMap().contains(QStringLiteral("stroke-width")))
        QCOMPARE(unitConversion(node->styleMap().value(QStringLiteral("stroke-width"))), strokeWidth);
    // A node whose fill opacity is not 1 must not carry fill-opacity in its own style map.
    QVERIFY(!node->styleMap().contains(QStringLiteral("fill-opacity")) || fillOpacity == 1.0);
}

// Expected brush style and colour per element; an invalid QColor means the colour is not compared.
// A gradient with a single stop reads as a solid colour, one without stops gives no brush, and a
// reference to a missing paint server falls back to the inherited red at alpha 127.
void TestSvgDocument::fills_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("color");
    QTest::newRow("inherited red at half opacity") << "inheriting" << int(Qt::SolidPattern) << QColor(255, 0, 0, 127);
    QTest::newRow("style colour, opacity limited") << "styled" << int(Qt::SolidPattern) << QColor(0, 255, 0);
    QTest::newRow("none") << "none" << int(Qt::NoBrush) << QColor();
    QTest::newRow("gradient with one stop is solid") << "onestop" << int(Qt::SolidPattern) << QColor(0, 255, 0, 127);
    QTest::newRow("gradient") << "gradient" << int(Qt::LinearGradientPattern) << QColor();
    QTest::newRow("gradient without stops") << "empty-gradient" << int(Qt::NoBrush) << QColor();
    QTest::newRow("solid colour element") << "solidcolor" << int(Qt::SolidPattern) << QColor(0, 0, 255, 127);
    QTest::newRow("missing reference inherits") << "missing-ref" << int(Qt::SolidPattern) << QColor(255, 0, 0, 127);
    QTest::newRow("no fill anywhere is black") << "plain" << int(Qt::SolidPattern) << QColor(Qt::black);
}

void TestSvgDocument::fills()
{
    QFETCH(QString, id);
    QFETCH(int, style);
    QFETCH(QColor, color);
    SVGDocument model(styleFixture(), nullptr);
    model.buildAllNodes();
    Node *node = nodeById(model, id);
    QVERIFY(node);
    // The opacity getter runs on the node before getFill; its result is discarded, and the
    // expected brush colours already include the opacity as alpha.
    node->getFillOpacity();
    bool ok = false;
    // Passing an ok flag lets the fill be inherited; the circle check in strokes shows that
    // without it an element with no fill of its own gets no brush.
    const QBrush brush = node->getFill(&ok, -1);
    QCOMPARE(int(brush.style()), style);
    if (color.isValid())
        QCOMPARE(brush.color(), color);
}

// Checks the pens built from stroke properties, and that inheritance depends on whether an ok flag
// is passed.
void TestSvgDocument::strokes()
{
    SVGDocument model(styleFixture(), nullptr);
    model.buildAllNodes();
    // Reads opacity, width, cap and join before getStroke, the same order as in fills; a null flag
    // pointer is passed when withFlag is false.
    auto stroke = [&](const QString &id, bool withFlag) {
        Node *node = nodeById(model, id);
        node->getStrokeOpacity();
        node->getStrokeWidth();
        node->getStrokeLineCap();
        node->getStrokeLineJoin();
        bool ok = false;
        return node->getStroke(withFlag ? &ok : nullptr, -1, -1);
    };
    const QPen inherited = stroke("inheriting", true);
    QCOMPARE(inherited.style(), Qt::SolidLine);
    // Alpha 63 is the expected value for the stroke opacity of 0.25 inherited from the group, and
    // the width of 3 comes from the group as well.
    QCOMPARE(inherited.color(), QColor(0, 0, 255, 63));
    QCOMPARE(inherited.widthF(), 3.0);
    QCOMPARE(inherited.capStyle(), Qt::RoundCap);
    QCOMPARE(inherited.joinStyle(), Qt::BevelJoin);
    QCOMPARE(stroke("none", true).style(), Qt::NoPen);
    const QPen gradient = stroke("onestop", true);
    QCOMPARE(gradient.brush().style(), Qt::LinearGradientPattern);
    // Nothing up the tree: a pen that draws nothing.
    QCOMPARE(stroke("plain", true).brush().style(), Qt::NoBrush);
    // Without an ok flag nothing is inherited (circles and ellipses).
    QCOMPARE(stroke("inheriting", false).style(), Qt::NoPen);
    Node *circle = nodeById(model, "circle");
    QCOMPARE(circle->getFill().style(), Qt::NoBrush);
    bool ok = false;
    QCOMPARE(circle->getFill(&ok).style(), Qt::SolidPattern);
}

// Checks weight, family, size and style resolution, both set directly on an element and inherited
// from an ancestor.
void TestSvgDocument::fonts()
{
    // Whatever faces the machine has: an installed one by the name Qt lists
    // it under, and what a missing one falls back to.
    const QString installed = resolveFontFamily("sans-serif");
    QVERIFY(QFontDatabase().families().contains(installed));
    QString fixture = styleFixture();
    fixture.replace("FAMILY_PLACEHOLDER", installed);
    SVGDocument model(fixture, nullptr);
    model.buildAllNodes();

    Node *bold = nodeById(model, "bold");
    QCOMPARE(bold->getFontWeight(), 75);
    // A family that is not installed resolves to whatever resolveFontFamily gives for any unknown
    // name, not to the name written in the fixture.
    QCOMPARE(bold->getFontFamily(), resolveFontFamily("No Such Family Anywhere"));
    QCOMPARE(bold->getFontSize(), 16.0);
    QCOMPARE(bold->getFontStyle(), QFont::StyleItalic);

    Node *numeric = nodeById(model, "numeric-weight");
    QCOMPARE(numeric->getFontWeight(), 75);
    QCOMPARE(numeric->getFontFamily(), installed);

    Node *inherited = nodeById(model, "inherited-font");
    QCOMPARE(inherited->getFontWeight(), 25);
    QCOMPARE(inherited->getFontSize(), 10.0);
    QCOMPARE(inherited->getFontStyle(), QFont::StyleOblique);
    // With no family up the tree, the family is that of a default-constructed QFont.
    QCOMPARE(inherited->getFontFamily(), QFont().family());

    // With no font size anywhere, the size is the default QFont point size.
    QCOMPARE(nodeById(model, "plain")->getFontSize(), QFont().pointSizeF());
}

// The text tool writes "sans-serif": the face is the one the system's font
// configuration gives that name, never simply the first installed family.
void TestSvgDocument::genericFamilyComesFromTheFontConfiguration()
{
    QProcess match;
    // Asks fontconfig for the first family name it matches to sans-serif. The test is skipped if
    // the tool does not finish within 30 seconds or exits with a non-zero code.
    match.start("fc-match", {"-f", "%{family[0]}", "sans-serif"});
    if (!match.waitForFinished(30000) || match.exitCode() != 0)
        QSKIP("fc-match is not available");
    const QString configured = QString::fromUtf8(match.readAllStandardOutput()).trimmed();
    SVGDocument model("<svg xmlns='http://www.w3.org/2000/svg'><g><text id='t' "
                      "style='font-family:sans-serif'>T</text></g></svg>",
                      nullptr);
    model.buildAllNodes();
    const QString family = nodeById(model, "t")->getFontFamily();
    // Passes when matching the configured name against a list holding only the model's family
    // returns that family.
    QCOMPARE(matchInstalledFamily(configured, {family}), family);
}

// Checks attribute writes through setTrait and setTraits, which handle an empty value differently,
// and a write refused on the root.
void TestSvgDocument::attributeWrites()
{
    SVGDocument model(styleFixture(), nullptr);
    model.buildAllNodes();
    Node *node = nodeById(model, "plain");
    QVERIFY(node->setTrait("x", "5"));
    QCOMPARE(node->domElem().attribute("x"), QString("5"));
    QCOMPARE(node->attributeMap().value("x"), QString("5"));
    QVERIFY(node->setTrait("x", "6"));
    QCOMPARE(node->domElem().attribute("x"), QString("6"));
    // With setTrait, an empty value removes the attribute from both the DOM and the attribute map.
    QVERIFY(node->setTrait("x", ""));
    QVERIFY(!node->domElem().hasAttribute("x"));
    QVERIFY(!node->attributeMap().contains("x"));

    // With setTraits, an empty value keeps the attribute and writes an empty string, unlike
    // setTrait.
    node->setTraits({"a", "b"}, {"1", ""});
    QCOMPARE(node->domElem().attribute("a"), QString("1"));
    QVERIFY(node->domElem().hasAttribute("b"));
    QCOMPARE(node->domElem().attribute("b"), QString(""));

    // The root node has no element, so setTrait returns false; ignoreMessage expects the debug
    // line it prints and fails the test if that line is missing.
    QTest::ignoreMessage(QtDebugMsg, "Not reset");
    QVERIFY(!model.rootNode()->setTrait("x", "1"));
    QVERIFY(model.toText().contains("a=\"1\""));
}

// Each row gives the attributes on the element, a parameter name, the value expected to be read,
// and the text expected in the attribute afterwards; an empty written text means the attribute
// must be absent. Missing or unreadable values fall back to the defaults and are written back,
// except power and speed, which read as 100 without being written. Defaults are written with six
// significant digits: 0.123456789 becomes "0.123457".
void TestSvgDocument::printParameters_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("missing passes: scene default written") << "" << "lumacraft:scanTimes" << 1.0 << "1";
    QTest::newRow("missing spacing: six digits") << "" << "lumacraft:scanAccuracy" << 0.025 << "0.025";
    QTest::newRow("unreadable angle: default written") << "lumacraft:scanAngle='x'" << "lumacraft:scanAngle" << 90.0
                                                       << "90";
    QTest::newRow("present value kept") << "lumacraft:scanBuffer='2.5'" << "lumacraft:scanBuffer" << 2.5 << "2.5";
    QTest::newRow("missing power: 100, not written") << "" << "lumacraft:scanPower" << 100.0 << "";
    QTest::newRow("missing speed: 100, not written") << "" << "lumacraft:scanSpeed" << 100.0 << "";
    QTest::newRow("present power") << "lumacraft:scanPower='42'" << "lumacraft:scanPower" << 42.0 << "42";
    QTest::newRow("axis error default") << "" << "lumacraft:YMotorMovementError" << 0.123456789 << "0.123457";
}

void TestSvgDocument::printParameters()
{
    QFETCH(QString, attributes);
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, written);
    // A plain node: an element builder would already have written its defaults.
    SVGDocument model("<svg><metadata id='r' " + attributes + "/></svg>", nullptr);
    model.buildAllNodes();
    Node *node = nodeById(model, "r");
    // These defaults feed readPrintParameters; power and speed are never set here, yet missing
    // ones still read as 100.
    DefaultParameters defaults;
    defaults.scanTimes = 1;
    defaults.scanBuffer = 3;
    defaults.scanAccuracy = 0.025;
    defaults.scanAngle = 90;
    defaults.scanError = 0.1;
    defaults.XMotorMovementError = 0.2;
    defaults.YMotorMovementError = 0.123456789;
    node->readPrintParameters(defaults);
    const PrintParameters &p = node->printParameters();
    // Maps each attribute name to the field that was read, so a single row can check any parameter
    // by name.
    const QMap<QString, double> read = {
        {"lumacraft:scanTimes", p.scanTimes},
        {"lumacraft:scanBuffer", p.scanBuffer},
        {"lumacraft:scanAccuracy", p.scanAccuracy},
        {"lumacraft:scanAngle", p.scanAngle},
        {"lumacraft:scanError", p.scanError},
        {"lumacraft:scanPower", p.scanPower},
        {"lumacraft:scanSpeed", p.scanSpeed},
        {"lumacraft:XMotorMovementError", p.XMotorMovementError},
        {"lumacraft:YMotorMovementError", p.YMotorMovementError},
    };
    QCOMPARE(read.value(name), value);
    QCOMPARE(node->domElem().attribute(name), written);
    QCOMPARE(node->domElem().hasAttribute(name), !written.isEmpty());
    // The attribute map must agree with the DOM, including the empty string for a parameter that
    // was not written.
    QCOMPARE(node->attributeMap().value(name), written);
}

void TestSvgDocument::textLayoutValues()
{
    // An empty alignment reads as AlignLeft and a null direction as TextHorizontal; the directions
    // are written as "H" and "V".
    QCOMPARE(textAlignmentFromAttribute("AlignRight"), AlignRight);
    QCOMPARE(textAlignmentFromAttribute("AlignCenter"), AlignCenter);
    QCOMPARE(textAlignmentFromAttribute(""), AlignLeft);
    QCOMPARE(textAlignmentToAttribute(AlignCenter), QString("AlignCenter"));
    QCOMPARE(textDirectionFromAttribute("V"), TextVertical);
    QCOMPARE(textDirectionFromAttribute(QString()), TextHorizontal);
    QCOMPARE(textDirectionToAttribute(TextHorizontal), QString("H"));
}

// Checks that nodes added by code get correct DOM parents and rows, are not built a second time by
// a later walk, and follow DOM removal and reinsertion.
void TestSvgDocument::addedNodesJoinTheTree()
{
    SVGDocument model(newDocumentContent());
    model.buildAllNodes();
    // The first child of the svg element in the template is the group.
    Node *group = model.nodeFromIndex(model.index(0, 0, model.index(0, 0)));
    QVERIFY(group);

    Node *rect = group->addNewChildNode("rect", {"x", "width"}, {"3", "4"});
    QVERIFY(rect);
    QCOMPARE(rect->domElem().parentNode(), QDomNode(group->domElem()));
    QCOMPARE(rect->row(), 1); // after the "/n" text
    QCOMPARE(rect->attributeMap().value("width"), QString("4"));
    Node *text = group->addNewChildNode("text", {"x"}, {"1"});
    // A new text element gets the default content "Text" when no text is given.
    QCOMPARE(text->domElem().text(), QString("Text"));
    QCOMPARE(text->nodeType(), NodeType::Text);
    Node *pasted = group->pasteNewTextChildNode("tspan", {}, {}, "pasted");
    QCOMPARE(pasted->domElem().text(), QString("pasted"));
    // Row 3 counts the group's DOM children: the "/n" text, the rect, the text element, then this
    // tspan.
    QCOMPARE(pasted->row(), 3);

    // A later walk finds the same nodes instead of building second ones.
    const int before = allNodes(model.rootNode()).size();
    model.buildAllNodes();
    QCOMPARE(allNodes(model.rootNode()).size(), before);
    QCOMPARE(group->child(1), rect);
    QCOMPARE(group->child(3), pasted);

    // An element removed from the DOM: the rows of the others follow the DOM.
    QVERIFY(group->takeChildNode(rect));
    group->domElem().removeChild(rect->domElem());
    group->markChildRowsStale();
    QCOMPARE(group->child(1), text);
    QCOMPARE(text->row(), 1);
    QCOMPARE(group->child(2), pasted);
    // Put back (as an undo would).
    group->domElem().insertBefore(rect->domElem(), text->domElem());
    // Reinsertion follows the same order: DOM first, then adopt the node, then mark the rows
    // stale.
    group->adoptChildNode(rect);
    group->markChildRowsStale();
    QCOMPARE(group->child(1), rect);
    QCOMPARE(group->child(2), text);
    QCOMPARE(rect->parent(), group);

    QTest::ignoreMessage(QtWarningMsg, "cannot add an element to the document root");
    // Adding under the root is refused with a warning, and ignoreMessage expects it.
    QVERIFY(!model.rootNode()->addNewChildNode("rect", {}, {}));
}

// Each row names an action on a small fixture and the exact sequence of notifications it must
// produce.
void TestSvgDocument::observersAreTold_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    // Parents first, siblings in document order; the comment and the text have no node.
    QTest::newRow("every node built") << "build"
                                      << QStringList{"built g", "built r", "built t", "built u"};
    QTest::newRow("canvas size") << "canvas" << QStringList{"changed svg"};
    QTest::newRow("element added") << "add" << QStringList{"built added"};
    // Children first, first row first; the new document's root is built at once.
    QTest::newRow("content replaced") << "replace"
                                      << QStringList{"removed r", "removed u", "removed t", "removed g",
                                                     "removed svg", "built svg"};
    QTest::newRow("model deleted") << "delete"
                                   << QStringList{"removed r", "removed u", "removed t", "removed g",
                                                  "removed svg"};
}

// Builds the model, attaches the observer, performs one action and compares the events recorded,
// then checks that a removed observer is told nothing more.
void TestSvgDocument::observersAreTold()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    // The observer is declared before the model, so the model is destroyed first and the observer
    // is still alive for the removals reported on deletion.
    RecordingObserver observer;
    auto model = std::make_unique<SVGDocument>(QStringLiteral(
        "<svg><g id='g'><rect id='r'/><!-- note --><text id='t'>A<tspan id='u'>B</tspan></text></g></svg>"));
    model->addObserver(&observer);
    // Every action except "build" starts from a fully built tree, and the events are then cleared,
    // so only what the action itself causes is compared.
    if (action != QLatin1String("build"))
        model->buildAllNodes();
    observer.events.clear();
    if (action == QLatin1String("build")) {
        model->buildAllNodes();
    } else if (action == QLatin1String("canvas")) {
        model->svgElem()->setCanvas(10, 20);
    } else if (action == QLatin1String("add")) {
        QVERIFY(model->drawingLayer());
        model->drawingLayer()->addNewChildNode(QStringLiteral("rect"), {QStringLiteral("id")}, {QStringLiteral("added")});
    } else if (action == QLatin1String("replace")) {
        QVERIFY(model->setContent(QStringLiteral("<svg/>")));
    } else if (action == QLatin1String("delete")) {
        // Destroying the model must report every node removed, with nothing built afterwards.
        model.reset();
    }
    QCOMPARE(observer.events, expected);
    // An observer that left is told nothing more.
    if (model) {
        model->removeObserver(&observer);
        observer.events.clear();
        model->setContent(QStringLiteral("<svg/>"));
        QVERIFY(observer.events.isEmpty());
    }
}

// Checks that loading and building a whole design works without the widget library.
void TestSvgDocument::modelNeedsNoWidgets()
{
    // A design loaded and walked whole, print parameters and all, with no
    // widget library in the process: the model makes no canvas item or widget.
    SVGDocument model(readFixture(QStringLiteral("inkscape-tutorials__tutorial-shapes.svg")));
    model.buildAllNodes();
    int drawn = 0;
    // Counts the elements that gained a scan-times attribute while being built, which shows that
    // the print parameters were written.
    for (Node *node : allNodes(model.rootNode()))
        drawn += node->peekElement().hasAttribute(QStringLiteral("lumacraft:scanTimes")) ? 1 : 0;
    QVERIFY(drawn > 0);
    QVERIFY(model.drawingLayer());
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    // Both checks are needed: the application object must not be a QApplication, and the widget
    // library must not be mapped into the process at all.
    QVERIFY(!widgetLibraryLoaded());
}

// Checks that setDocument takes a parsed document and shares it with the caller, and how it
// handles a document it rejects.
void TestSvgDocument::takesParsedDocument()
{
    SVGDocument model(newDocumentContent());
    QDomDocument parsed;
    QVERIFY(parseSvgDocument("<svg><g id='g'><rect id='r' width='4'/></g></svg>", &parsed));
    QVERIFY(model.setDocument(parsed));
    model.buildAllNodes();
    Node *rect = nodeById(model, "r");
    QVERIFY(rect);
    QCOMPARE(rect->parent(), nodeById(model, "g"));
    // The model works on the caller's document, not on a copy.
    QVERIFY(rect->setTrait("width", "8"));
    // The new width shows up in the caller's document, so the model and the caller share one DOM.
    QCOMPARE(parsed.documentElement().firstChildElement().firstChildElement().attribute("width"), QString("8"));

    QDomDocument notSvg;
    QVERIFY(parseSvgDocument("<html><g id='g'/></html>", &notSvg));
    // A root that is not svg, and a null document, are both rejected; after these the model has no
    // svg element.
    QVERIFY(!model.setDocument(notSvg));
    QVERIFY(!model.setDocument(QDomDocument()));
    QVERIFY(!model.svgElem());
    QVERIFY(model.setDocument(parsed));
    QVERIFY(model.svgElem());
}

// The test macro supplies main for this class, and the moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
SCRIBO_TEST_GUI_MAIN(TestSvgDocument)
#include "test_svgdocument.moc"
