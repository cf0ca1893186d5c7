// What the canvas shows is what the job burns: sizes, placement, what is
// drawn at all, and what is reported when it cannot be honoured.
#include "canvas/domtreeview.h"
#include "canvas/itemtypes.h"
#include "canvas/scene.h"
#include "common/testenvironment.h"
#include "common/testpictures.h"
#include "document/designrules.h"
#include "document/elementnodes.h"
#include "job/jobassembly.h"
#include "document/node.h"
#include "document/svgdocument.h"
#include "canvas/svgview.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include <cmath>

namespace {

// Checks that the canvas and the laser job built from one design agree on size and placement, that
// content which is never rendered neither shows nor burns, and that unsupported features and
// work-area overshoot are reported. Each test builds a Document, which writes SVG bytes to a
// temporary file and loads them through the view. generate() fills the view's mGcode and jobReport
// and returns an error text, empty on success. burnOf replays mGcode in millimetres, while
// canvasRect reads the scene in design units. Most tests pair a _data function with the test of
// the same name.
const double Mm = 12.5; // design units per millimetre

// Owns one view, a tree attached to it and a temporary directory. Each test builds its own, so no
// scene, model or written file carries over from one data row to the next.
struct Document
{
    SVGView view;
    DomTreeView tree{QSize(256, 256)};
    // Every loaded design, and each copy written by the save test, lands here. QTemporaryDir
    // removes the directory and its files when the Document goes out of scope.
    QTemporaryDir dir;

    // Attaches and expands the tree before anything is loaded. Tests that fill the model directly
    // and never call load, such as svgInsideTheDesignKeepsTheWorkArea, therefore still have the
    // tree on their view.
    Document()
    {
        tree.setView(&view);
        tree.expandAll();
    }
    // Opens the bytes through the view's own file loading, so file-level handling is exercised,
    // such as the .svgz name and the XML encoding declaration. The name picks the extension: the
    // default design.svg, or design.svgz for the compressed rows.
    bool loadBytes(const QByteArray &bytes, const QString &name = QStringLiteral("design.svg"))
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        // A failed open or a short write returns false, so a test never loads a partly written
        // file by accident. The damaged-archive test truncates its bytes on purpose before they
        // get here.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        // The view's verdict is returned as is, but the tree is attached and expanded again in
        // every case, as the constructor does.
        const bool ok = view.load(path);
        tree.setView(&view);
        tree.expandAll();
        return ok;
    }
    // Wraps the body in an svg root that declares the SVG and xlink namespaces, so bodies may use
    // xlink:href without declaring it. rootAttributes are pasted in verbatim, e.g. "width='100mm'
    // height='100mm' viewBox='0 0 100 100'".
    bool load(const QString &rootAttributes, const QString &body)
    {
        return loadBytes(("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          + rootAttributes + ">" + body + "</svg>")
                             .toUtf8());
    }
    // Builds the job into view.mGcode and view.jobReport and returns its error text. Every test
    // except the refused-dash rows expects an empty string here.
    QString generate() { return view.generateJob(); }

    // The canvas rectangle of the element with this id, in scene (design) units.
    QRectF canvasRect(const QString &id) const
    {
        // Takes the first scene item whose node carries the id. When none does it returns a null
        // QRectF, which compareRect then reports as a mismatch.
        const QList<QGraphicsItem *> items = view.getScene()->items();
        for (QGraphicsItem *item : items) {
            const Node *node = itemNode(item);
            if (!node || node->domElem().attribute(QStringLiteral("id")) != id)
                continue;
            // For rectangles the geometry rect() is mapped rather than the bounding rect.
            // QGraphicsRectItem's bounding rect grows by half the pen width, which would push
            // every edge out by the stroke.
            if (auto *rect = dynamic_cast<QGraphicsRectItem *>(item))
                return item->sceneTransform().mapRect(rect->rect());
            // Other items, such as the line in the dash tests, give their scene bounding rect, pen
            // included.
            return item->sceneBoundingRect();
        }
        return {};
    }
    // Items of the drawing a user can see (canvas rectangles and groups aside).
    int visibleDrawnItems() const
    {
        // Counts only what a user would see drawn. Tests use it to prove that hidden or
        // definition-only content yields 0 and that clones or switches yield exactly 1.
        int count = 0;
        const QList<QGraphicsItem *> items = view.getScene()->items();
        for (QGraphicsItem *item : items) {
            const Node *node = itemNode(item);
            // svg, g and a nodes only hold children, and an item that is hidden or out of any
            // scene is not seen, so none of these counts.
            if (!node || node->nodeType() == NodeType::Svg || node->nodeType() == NodeType::G
                || node->nodeType() == NodeType::A || !item->isVisible() || !item->scene())
                continue;
            // A shape with neither pen nor brush paints nothing.
            if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item)) {
                const QPen pen = shape->pen();
                const bool outlined = pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush
                    && pen.color().alpha() > 0;
                // A brush or pen whose colour has zero alpha counts as not painting, just like
                // NoBrush or NoPen.
                const bool filled = shape->brush().style() != Qt::NoBrush && shape->brush().color().alpha() > 0;
                if (!outlined && !filled)
                    continue;
            }
            // Items that are not QAbstractGraphicsShapeItem, such as pictures, count whenever they
            // pass the checks above, whatever they paint.
            ++count;
        }
        return count;
    }
};

// Where the job burns, in millimetres: follows the G-code text as the
// controller does (modal G, S, absolute or relative coordinates).
struct Burn
{
    // Bounding box of all burning segments, in job millimetres. It stays a null rect when nothing
    // burns, so tests check moves before trusting it.
    QRectF extent;
    // One count per burning segment. The two pieces of a dashed line are 2 moves, while a plain
    // line cut in one segment is 1.
    int moves = 0;
    double length = 0; // of all burning moves, in millimetres
    double minX = 1e9, minY = 1e9;
};

// Replays the job like a controller with modal state. The last G0 or G1 stays in force, G90 and
// G91 switch between absolute and relative coordinates, and S keeps the last power. M words are
// matched but ignored. The head starts at 0,0 with power 0, so moves before any S are travel only.
Burn burnOf(const QList<GCodeBuffer> &job)
{
    Burn burn;
    double x = 0, y = 0, s = 0;
    int g = 0;
    bool relative = false;
    // Picks letter-number words such as "G1", "X12.5" or "S-3": a letter, an optional minus sign,
    // then digits and dots.
    static const QRegularExpression word(QStringLiteral("([GXYSM])(-?[0-9.]+)"));
    for (const GCodeBuffer &record : job) {
        const QString line = gcodeBuffer2Str(record).trimmed();
        // The target starts at the current position, so a line giving only X keeps Y.
        double nx = x, ny = y;
        bool move = false;
        QRegularExpressionMatchIterator it = word.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QChar letter = m.captured(1).at(0);
            const double value = m.captured(2).toDouble();
            if (letter == QLatin1Char('G')) {
                // G0 and G1 select travel or burning until changed. G90 and G91 only switch the
                // coordinate mode and leave the motion mode alone. Other G numbers are ignored.
                if (value == 0 || value == 1)
                    g = int(value);
                else if (value == 90)
                    relative = false;
                else if (value == 91)
                    relative = true;
            } else if (letter == QLatin1Char('X')) {
                // In relative mode the value is an offset from the last position. After X10, for
                // example, a G91 line with X5 lands at 15.
                nx = relative ? x + value : value;
                move = true;
            } else if (letter == QLatin1Char('Y')) {
                ny = relative ? y + value : value;
                move = true;
            } else if (letter == QLatin1Char('S')) {
                s = value;
            }
        }
        // A move burns only under G1 with power above zero and only if the head actually moves. A
        // G1 to the same point, or any G0 travel, is skipped, though the position still updates
        // below.
        if (move && g == 1 && s > 0 && (nx != x || ny != y)) {
            const QRectF segment = QRectF(QPointF(x, y), QPointF(nx, ny)).normalized();
            // The first burning segment replaces the extent outright, so the default starting rect
            // plays no part in the box.
            burn.extent = burn.moves == 0 ? segment : burn.extent.united(segment);
            // A purely horizontal or vertical cut has zero height or width. For example, a cut
            // from (10,10) to (50,10) must still stretch the box from 10 to 50 across.
            if (segment.width() == 0 || segment.height() == 0) {
                // united() ignores empty rectangles: extend by corners.
                burn.extent.setLeft(std::min(burn.extent.left(), segment.left()));
                burn.extent.setRight(std::max(burn.extent.right(), segment.right()));
                burn.extent.setTop(std::min(burn.extent.top(), segment.top()));
                burn.extent.setBottom(std::max(burn.extent.bottom(), segment.bottom()));
            }
            ++burn.moves;
            // Straight distance per segment: (0,0) to (3,4) adds 5 mm.
            burn.length += QLineF(x, y, nx, ny).length();
        }
        // The position updates for every line, burning or not, so relative offsets after a travel
        // move start from where the head really is.
        x = nx;
        y = ny;
    }
    return burn;
}

// Fixed laser parameters in the program's attribute prefix, appended to most test shapes so that
// results differ only by geometry and style. overScanOutsideTheWorkAreaIsReported swaps the
// scanBuffer value by plain text replacement, so the exact spelling scanBuffer='0' matters.
const char Params[] = "lumacraft:scanAccuracy='0.5' lumacraft:scanPower='100' lumacraft:scanSpeed='100' "
                      "lumacraft:scanTimes='1' lumacraft:scanAngle='0' lumacraft:scanBuffer='0' "
                      "lumacraft:scanError='0' lumacraft:XMotorMovementError='0' lumacraft:YMotorMovementError='0'";

// An unfilled rectangle with a hairline black stroke, i.e. an outline to be cut. The geometry is
// pasted in as attribute text, and the id lets canvasRect find the shape again.
QString cutRect(const QString &id, const QString &geometry)
{
    return QStringLiteral("<rect id='%1' %2 style='fill:none;stroke:#000;stroke-width:0.01' %3/>")
        .arg(id, geometry, QLatin1String(Params));
}

// Compares each edge on its own against the tolerance, in the rectangles' own units, so both a
// shift and a resize are caught. QVERIFY2 returns only from this helper, so the calling test goes
// on after a mismatch but is still marked failed.
void compareRect(const QRectF &actual, const QRectF &expected, double tolerance)
{
    const bool close = std::abs(actual.left() - expected.left()) <= tolerance
        && std::abs(actual.top() - expected.top()) <= tolerance
        && std::abs(actual.right() - expected.right()) <= tolerance
        && std::abs(actual.bottom() - expected.bottom()) <= tolerance;
    QVERIFY2(close, qPrintable(QStringLiteral("got (%1,%2)-(%3,%4), expected (%5,%6)-(%7,%8)")
                                   .arg(actual.left())
                                   .arg(actual.top())
                                   .arg(actual.right())
                                   .arg(actual.bottom())
                                   .arg(expected.left())
                                   .arg(expected.top())
                                   .arg(expected.right())
                                   .arg(expected.bottom())));
}

// Compresses the data in one go into a gzip stream, the form an .svgz file holds.
QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    // Window bits of 16 plus MAX_WBITS make zlib write a gzip header and trailer instead of its
    // own zlib wrapper.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case compressed size; with the extra slack, one deflate call
    // with Z_FINISH can complete the whole stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes actually written.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Lets QMarginsF be held in a QTest data column, as overshootIsReported_data needs.
Q_DECLARE_METATYPE(QMarginsF)

class TestDesignFidelity : public QObject
{
    Q_OBJECT

private slots:
    // The layer is the first g that is a direct child of the root and is shown. A group nested in
    // another group, or held in defs, clipPath or symbol, is skipped, and so is a group with
    // display:none.
    void drawingLayerIsTheFirstTopLevelGroup_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("layerId");
        QTest::newRow("first of two") << "<g id='a'/><g id='b'/>" << "a";
        QTest::newRow("nested group is not the layer") << "<g id='a'><g id='inner'/></g><g id='b'/>" << "a";
        QTest::newRow("group inside defs") << "<defs><g id='d'/></defs><g id='a'/>" << "a";
        QTest::newRow("group inside a clip path") << "<clipPath id='c'><g id='d'/></clipPath><g id='a'/>" << "a";
        QTest::newRow("group inside a symbol") << "<symbol id='s'><g id='d'/></symbol><g id='a'/>" << "a";
        QTest::newRow("hidden layer") << "<g id='h' style='display:none'/><g id='a'/>" << "a";
    }

    // Loads each body in a 100 by 100 root and compares the id of the chosen layer with the
    // expected one.
    void drawingLayerIsTheFirstTopLevelGroup()
    {
        QFETCH(QString, body);
        QFETCH(QString, layerId);
        Document doc;
        QVERIFY(doc.load("width='100' height='100'", body));
        QVERIFY(doc.view.drawingLayer());
        QCOMPARE(doc.view.drawingLayer()->domElem().attribute("id"), layerId);
    }

    // A g inside defs is not a layer, so this design starts with none. Adding a shape must create
    // a g directly under the root and put the new rect inside it.
    void designWithoutGroupGetsOneWhenDrawing()
    {
        Document doc;
        QVERIFY(doc.load("width='100' height='100'", "<defs><g id='d'/></defs><rect width='5' height='5'/>"));
        QVERIFY(!doc.view.drawingLayer());
        // addItem takes the tag name, then parallel lists of attribute names and values.
        Node *node = doc.view.addItem("rect", {"x", "y", "width", "height"}, {"1", "1", "10", "10"});
        QVERIFY(node);
        QVERIFY(doc.view.drawingLayer());
        const QDomElement layer = doc.view.drawingLayer()->domElem();
        QCOMPARE(layer.tagName(), QStringLiteral("g"));
        QCOMPARE(layer.parentNode().toElement().tagName(), QStringLiteral("svg"));
        // Compares with the document element itself rather than only its tag, so a g created under
        // a nested svg would fail here.
        QVERIFY(layer.parentNode() == layer.ownerDocument().documentElement());
        QVERIFY(node->domElem().parentNode() == layer);
    }

    // Rows give root sizing and a rect in user units, with the result expected in millimetres. The
    // test scales that result by Mm for the canvas and compares it as is for the job.
    void physicalSize_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QRectF>("expectedMm");
        // 100 mm over 100 units is 1 mm per unit. The rect then spans 10 to 90 mm, which is 125 to
        // 1125 design units on the canvas.
        QTest::newRow("mm with viewBox") << "width='100mm' height='100mm' viewBox='0 0 100 100'"
                                         << "x='10' y='10' width='80' height='80'" << QRectF(10, 10, 80, 80);
        QTest::newRow("cm") << "width='10cm' height='10cm' viewBox='0 0 10 10'"
                            << "x='1' y='1' width='8' height='8'" << QRectF(10, 10, 80, 80);
        // 4 in is 101.6 mm over 400 units, so each unit is 0.254 mm and 100 units give 25.4 mm.
        QTest::newRow("inches") << "width='4in' height='4in' viewBox='0 0 400 400'"
                                << "x='0' y='0' width='100' height='100'" << QRectF(0, 0, 25.4, 25.4);
        // 72 pt make one inch, and so do the 6 pc of the next row.
        QTest::newRow("points") << "width='72pt' height='72pt' viewBox='0 0 72 72'"
                                << "x='0' y='0' width='72' height='72'" << QRectF(0, 0, 25.4, 25.4);
        QTest::newRow("picas") << "width='6pc' height='6pc' viewBox='0 0 6 6'"
                               << "x='0' y='0' width='6' height='6'" << QRectF(0, 0, 25.4, 25.4);
        // Without a viewBox, px are CSS pixels at 96 per inch. x=96 lands at 25.4 mm, and the 192
        // px side is 50.8 mm.
        QTest::newRow("px without viewBox") << "width='192px' height='192px'"
                                            << "x='96' y='0' width='96' height='96'"
                                            << QRectF(25.4, 0, 25.4, 25.4);
        // A 100 by 100 viewBox in a 200 by 100 mm viewport takes the smaller scale, 1 mm per unit.
        // It is centred by default, (200 − 100) / 2 = 50 mm from the left.
        QTest::newRow("aspect kept, centred") << "width='200mm' height='100mm' viewBox='0 0 100 100'"
                                              << "x='0' y='0' width='100' height='100'" << QRectF(50, 0, 100, 100);
        // preserveAspectRatio='none' scales each axis on its own: 2 mm per unit across and 1 mm
        // per unit down.
        QTest::newRow("aspect ignored") << "width='200mm' height='100mm' viewBox='0 0 100 100' "
                                           "preserveAspectRatio='none'"
                                        << "x='0' y='0' width='100' height='100'" << QRectF(0, 0, 200, 100);
        // The viewBox origin 50,50 goes to the corner, so x 60 and y 70 land at 10 and 20 mm.
        QTest::newRow("viewBox offset") << "width='100mm' height='100mm' viewBox='50 50 100 100'"
                                        << "x='60' y='70' width='10' height='10'" << QRectF(10, 20, 10, 10);
        // A plain-number root in the program's namespace keeps user units as design units and does
        // not apply the viewBox. 125 units give 125 / 12.5 = 10 mm, and 250 give 20 mm.
        QTest::newRow("unitless own root keeps design units")
            << "xmlns:lumacraft='http://www.lumacraft.net/scribo' width='1875' height='1875' viewBox='0 0 150 150'"
                                                          << "x='125' y='125' width='250' height='125'"
                                                          << QRectF(10, 10, 20, 10);
    }

    // Each row is checked on both ends, on the canvas in design units and in the job in
    // millimetres, so both must apply the same conversion.
    void physicalSize()
    {
        QFETCH(QString, root);
        QFETCH(QString, geometry);
        QFETCH(QRectF, expectedMm);
        Document doc;
        // The rect is wrapped in a g so that it sits inside the drawing layer.
        QVERIFY(doc.load(root, "<g>" + cutRect("r", geometry) + "</g>"));
        // Millimetres times Mm give design units, e.g. 10 mm becomes 125.
        const QRectF expected(expectedMm.x() * Mm, expectedMm.y() * Mm, expectedMm.width() * Mm,
                              expectedMm.height() * Mm);
        compareRect(doc.canvasRect("r"), expected, 0.01);
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, expectedMm, 0.01);
    }

    // Texts on a path read the path in their own user space: a path kept in
    // the definitions is used at its own coordinates, and each text keeps its
    // own transform (two texts on one path are two lines, not one).
    void textsOnAPathKeepTheirPlaces()
    {
        Document doc;
        // The viewBox maps 1 unit to 1 mm, so the path runs along y = 20 mm from x = 10 to 90. The
        // second text is translated 20 down, so its copy of the path sits at 40 mm.
        QVERIFY(doc.load("width='100mm' height='50mm' viewBox='0 0 100 50'",
                         QStringLiteral("<defs><path id='p' d='M10 20 L90 20'/></defs>"
                                        "<text style='font-size:8px;fill:#000' %1><textPath xlink:href='#p'>HHH"
                                        "</textPath></text><text transform='translate(0,20)' "
                                        "style='font-size:8px;fill:#000' %1><textPath xlink:href='#p'>HHH</textPath>"
                                        "</text>")
                             .arg(QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        // The job must hold burning moves at all before its extent means anything.
        QVERIFY(burn.moves > 0);
        const QString extent = QStringLiteral("%1 %2 %3 %4")
                                   .arg(burn.extent.left())
                                   .arg(burn.extent.top())
                                   .arg(burn.extent.right())
                                   .arg(burn.extent.bottom());
        // Glyphs start at the path's start, stand on it (cap height under
        // the 8 mm size) and the second text stands 20 mm lower.
        QVERIFY2(std::abs(burn.extent.left() - 10) < 1.5, qPrintable(extent));
        // The highest glyph tops must be above the first baseline by more than 3 mm but less than
        // the 8 mm font size, i.e. between 12 and 17 mm.
        QVERIFY2(burn.extent.top() > 20 - 8 && burn.extent.top() < 20 - 3, qPrintable(extent));
        // H has no descender, so the lowest burn rests on the second baseline at 40 mm, within 0.6
        // mm.
        QVERIFY2(std::abs(burn.extent.bottom() - 40) < 0.6, qPrintable(extent));
        // Three H glyphs at 8 mm end past 20 mm but well before the path's end at 90.
        QVERIFY2(burn.extent.right() > 20 && burn.extent.right() < 90, qPrintable(extent));
    }

    // physicalSizeTransform works from the root element alone, with no view. 100 mm over 200 units
    // is 0.5 mm per unit, so the corner (200,100) maps to 100 by 50 mm, i.e. 1250 by 625 design
    // units.
    void physicalSizeTransformIsWidgetFree()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<svg width='100mm' height='50mm' viewBox='0 0 200 100'/>")));
        bool physical = false;
        const QTransform t = physicalSizeTransform(document.documentElement(), &physical);
        QVERIFY(physical);
        QCOMPARE(t.map(QPointF(200, 100)), QPointF(1250, 625));
        // With the program's namespace and plain numbers, it reports no physical size and returns
        // the identity.
        QVERIFY(document.setContent(QStringLiteral("<svg xmlns:lumacraft='http://www.lumacraft.net/scribo' "
                                                   "width='100' height='50' viewBox='0 0 200 100'/>")));
        QVERIFY(physicalSizeTransform(document.documentElement(), &physical).isIdentity());
        QVERIFY(!physical);
    }

    // Rows nest the shape in groups, a nested svg or a use. In a 1875-unit root (150 mm), each
    // expected millimetre value is its design-unit position divided by 12.5.
    void placementFollowsEveryAncestor_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("expectedMm");
        // The empty g 'l' comes first and becomes the layer, so the rect sits in a second,
        // translated group. 100 and 50 units are 8 and 4 mm, and the 125-unit side is 10 mm.
        QTest::newRow("translated group")
            << "<g id='l'/><g transform='translate(100,50)'>" + cutRect("r", "x='0' y='0' width='125' height='125'")
                   + "</g>"
            << QRectF(8, 4, 10, 10);
        // Applied inside out, scale(2) turns y 25 into 50 and the 62.5 side into 125. translate
        // then adds 125 across, giving 10 and 4 mm and a 10 mm square.
        QTest::newRow("two groups, scaled and moved")
            << "<g transform='translate(125,0)'><g transform='scale(2)'>"
                   + cutRect("r", "x='0' y='25' width='62.5' height='62.5'") + "</g></g>"
            << QRectF(10, 4, 10, 10);
        // The inner viewport maps 10 units onto 250, a factor of 25. The 10-unit rect fills it: a
        // 20 mm square whose corner at 125,250 is 10,20 mm.
        QTest::newRow("nested svg placed by its viewport")
            << "<svg x='125' y='250' width='250' height='250' viewBox='0 0 10 10'>"
                   + cutRect("r", "x='0' y='0' width='10' height='10'") + "</svg>"
            << QRectF(10, 20, 20, 20);
        // The use's x and y shift the referenced rect to 250,125, which is 20,10 mm. The extent is
        // the clone's alone, with nothing burned where the definition lies.
        QTest::newRow("clone of a definition")
            << "<defs>" + cutRect("src", "x='0' y='0' width='125' height='125'")
                   + "</defs><use id='r' xlink:href='#src' x='250' y='125'/>"
            << QRectF(20, 10, 10, 10);
        // The use's transform adds 125 across and its y adds 125 down, so the symbol's square
        // lands at 10,10 mm.
        QTest::newRow("clone of a symbol, transformed")
            << "<symbol id='s'>" + cutRect("in", "x='0' y='0' width='125' height='125'")
                   + "</symbol><use id='r' xlink:href='#s' transform='translate(125,0)' y='125'/>"
            << QRectF(10, 10, 10, 10);
    }

    void placementFollowsEveryAncestor()
    {
        QFETCH(QString, body);
        QFETCH(QRectF, expectedMm);
        Document doc;
        // 1875 design units make a 150 mm square work area.
        QVERIFY(doc.load("width='1875' height='1875'", body));
        // The work area stays as it was: a nested svg does not reset it.
        QCOMPARE(doc.view.getScene()->sceneRect(), QRectF(0, 0, 1875, 1875));
        const QRectF canvas = doc.view.getScene()->itemsBoundingRect();
        Q_UNUSED(canvas);
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        compareRect(burn.extent, expectedMm, 0.01);
        // The canvas shows the same outline where it is cut.
        QRectF shown;
        // Keeps the last visible rect item found. The comparison relies on each body yielding a
        // single such item on the canvas.
        const QList<QGraphicsItem *> items = doc.view.getScene()->items();
        for (QGraphicsItem *item : items) {
            const Node *node = itemNode(item);
            auto *rect = dynamic_cast<QGraphicsRectItem *>(item);
            if (node && node->nodeType() == NodeType::Rect && rect && item->isVisible())
                shown = item->sceneTransform().mapRect(rect->rect());
        }
        // The outline shown on the canvas must match the burn, scaled from millimetres to design
        // units.
        compareRect(shown, QRectF(expectedMm.x() * Mm, expectedMm.y() * Mm, expectedMm.width() * Mm,
                                  expectedMm.height() * Mm),
                    0.01);
    }

    // setContent and buildAllNodes bypass file loading. The scene rect must still come from the
    // root's 1875 by 1875, not from the nested svg's 100 by 50.
    void svgInsideTheDesignKeepsTheWorkArea()
    {
        // Content given to the model directly (not through loading) still
        // keeps the work area the root says.
        Document doc;
        QVERIFY(doc.view.model()->setContent(
            "<svg xmlns='http://www.w3.org/2000/svg' width='1875' height='1875'><g/>"
            "<svg x='10' y='10' width='100' height='50'><rect width='5' height='5'/></svg></svg>"));
        doc.view.model()->buildAllNodes();
        QCOMPARE(doc.view.getScene()->sceneRect(), QRectF(0, 0, 1875, 1875));
    }

    // The rect lives only in defs, and a use places it at 250,250. Exactly one item must show, and
    // one 10 mm filled square must burn at 20 mm.
    void cloneIsEngravedToo()
    {
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<defs><rect id='src' x='0' y='0' width='125' height='125' fill='#000' %1/>"
                                        "</defs><use xlink:href='#src' x='250' y='250'/>")
                             .arg(QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        QVERIFY(burn.moves > 0);
        // Filled areas are compared within 0.6 mm throughout, against 0.01 mm for cut outlines.
        compareRect(burn.extent, QRectF(20, 20, 10, 10), 0.6);
        QCOMPARE(doc.visibleDrawnItems(), 1);
    }

    // Each row puts a filled square and a cut outline inside something that is never rendered. The
    // test prepends an empty layer group, so no row's container is ever the first top-level group.
    void neverDrawnContentIsNeitherShownNorBurned_data()
    {
        QTest::addColumn<QString>("body");
        const QString filled = QStringLiteral("<rect x='125' y='125' width='125' height='125' fill='#000' %1/>")
                                   .arg(QLatin1String(Params));
        const QString cut = cutRect("c", "x='125' y='125' width='125' height='125'");
        QTest::newRow("defs") << "<defs>" + filled + cut + "</defs>";
        QTest::newRow("clipPath") << "<clipPath id='k'>" + filled + cut + "</clipPath>";
        QTest::newRow("mask") << "<mask id='k'>" + filled + cut + "</mask>";
        QTest::newRow("pattern") << "<pattern id='k'>" + filled + cut + "</pattern>";
        QTest::newRow("marker") << "<marker id='k'>" + filled + cut + "</marker>";
        QTest::newRow("unused symbol") << "<symbol id='k'>" + filled + cut + "</symbol>";
        QTest::newRow("display none") << "<g style='display:none'>" + filled + cut + "</g>";
        QTest::newRow("display attribute none") << "<g display='none'>" + filled + cut + "</g>";
        QTest::newRow("visibility hidden") << "<g style='visibility:hidden'>" + filled + cut + "</g>";
        QTest::newRow("opacity 0") << "<g opacity='0'>" + filled + cut + "</g>";
        // A layer-mode group hidden with display:none. The empty group shown inline before it
        // keeps it from being the first group.
        QTest::newRow("hidden layer")
            << "<g id='layer2' style='display:inline'/><g inkscape:groupmode='layer' style='display:none' "
               "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>"
                   + filled + cut + "</g>";
        // Neither fill nor stroke means nothing is painted, laser parameters or not.
        QTest::newRow("stroke none guide")
            << QStringLiteral("<path d='M 0 0 L 500 500' style='fill:none;stroke:none' %1/>").arg(QLatin1String(Params));
        // fill='none' and no stroke given at all: the initial stroke is none, so nothing is
        // painted.
        QTest::newRow("no stroke anywhere")
            << QStringLiteral("<rect x='1' y='1' width='100' height='100' fill='none' %1/>").arg(QLatin1String(Params));
        // The flowRegion only sets the area the text flows into; its shapes are not drawn.
        QTest::newRow("flowed text region")
            << "<flowRoot><flowRegion>" + filled + cut + "</flowRegion><flowPara>text</flowPara></flowRoot>";
        // Within a switch, a child that requires an unsupported extension is passed over. With no
        // other child, nothing is drawn.
        QTest::newRow("switch, extension not supported")
            << "<switch><g requiredExtensions='http://ns.adobe.com/AdobeIllustrator/10.0/'>" + filled + cut
                   + "</g></switch>";
        // A switch draws only its first eligible child, here the empty g, so the later child never
        // shows.
        QTest::newRow("switch, later alternative") << "<switch><g/><g>" + filled + cut + "</g></switch>";
        // x-none matches no language, so the child is not eligible. The next row expects the same
        // outside a switch.
        QTest::newRow("switch, other language")
            << "<switch><g systemLanguage='x-none'>" + filled + cut + "</g></switch>";
        QTest::newRow("other language outside a switch") << "<g systemLanguage='x-none'>" + filled + cut + "</g>";
        // Content inside foreignObject is not drawn as SVG.
        QTest::newRow("foreign object") << "<foreignObject width='500' height='500'>" + filled + cut
                                               + "</foreignObject>";
    }

    // An editor's export that offers its private data first and the drawing
    // as the fallback: the drawing is shown and burned, once.
    void switchDrawsTheFirstChildThatHolds()
    {
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<g id='layer'/><switch>"
                                        "<foreignObject requiredExtensions='http://ns.adobe.com/AdobeIllustrator/10.0/' "
                                        "x='0' y='0' width='1' height='1'/>"
                                        "<g><rect x='125' y='125' width='125' height='125' fill='#000' %1/></g>"
                                        "<g><rect x='500' y='500' width='125' height='125' fill='#000' %1/></g>"
                                        "</switch>")
                             .arg(QLatin1String(Params))));
        // The foreignObject is skipped for its extension, and only the first g after it is drawn:
        // one item, burned at 125 units, i.e. 10 mm. The square at 500 (40 mm) would widen the
        // extent if it were burned.
        QCOMPARE(doc.visibleDrawnItems(), 1);
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, QRectF(10, 10, 10, 10), 0.6);
    }

    // Another editor's file: a plain number and a user unit are CSS pixels
    // (96 per inch) mapped through the viewBox; a side given as a percentage
    // follows the viewBox's proportions. The program's own designs (its
    // namespace, or its attributes) keep a user unit as a design unit.
    void foreignDesignSize_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QRectF>("expectedMm");
        // One CSS pixel in millimetres, about 0.2646.
        const double px = 25.4 / 96;
        // 400 by 200 px over a 100 by 50 viewBox is 4 px per unit. The rect at 10 with size 80 by
        // 30 becomes 40 px, 320 px and 120 px.
        QTest::newRow("plain numbers with a viewBox")
            << "width='400' height='200' viewBox='0 0 100 50'" << QRectF(40 * px, 40 * px, 320 * px, 120 * px);
        // Without width and height, the viewBox sets the size at 1 px per unit. The next two rows
        // expect the same scale from plain numbers alone and from no size at all.
        QTest::newRow("only a viewBox") << "viewBox='0 0 100 50'" << QRectF(10 * px, 10 * px, 80 * px, 30 * px);
        QTest::newRow("plain numbers only") << "width='400' height='200'" << QRectF(10 * px, 10 * px, 80 * px, 30 * px);
        QTest::newRow("no size at all") << QString() << QRectF(10 * px, 10 * px, 80 * px, 30 * px);
        // The percentage side follows the viewBox's proportion from the other side. 50 mm for 50
        // units is 1 mm per unit, so the width becomes 100 mm.
        QTest::newRow("width 100%, height in mm")
            << "width='100%' height='50mm' viewBox='0 0 100 50'" << QRectF(10, 10, 80, 30);
        QTest::newRow("width in mm, height 100%")
            << "width='100mm' height='100%' viewBox='0 0 100 50'" << QRectF(10, 10, 80, 30);
        // 297 mm over 297 units is 1 mm per unit, with the width following as 210 mm.
        QTest::newRow("A4 width 100%") << "width='100%' height='297mm' viewBox='0 0 210 297'" << QRectF(10, 10, 80, 30);
        // The program's namespace keeps 400 by 200 as design units and leaves the viewBox out. The
        // rect's 10 units are then 10 / 12.5 = 0.8 mm.
        QTest::newRow("own namespace")
            << "xmlns:lumacraft='http://www.lumacraft.net/scribo' width='400' height='200' viewBox='0 0 100 50'"
            << QRectF(10 / Mm, 10 / Mm, 80 / Mm, 30 / Mm);
        // An attribute with the program's prefix marks the file as its own even without the
        // namespace declaration.
        QTest::newRow("own attribute, undeclared")
            << "lumacraft:label='old save' width='400' height='200' viewBox='0 0 100 50'"
            << QRectF(10 / Mm, 10 / Mm, 80 / Mm, 30 / Mm);
    }

    void foreignDesignSize()
    {
        QFETCH(QString, root);
        QFETCH(QRectF, expectedMm);
        Document doc;
        // The rect has no laser parameters, only a black hairline stroke, and is still expected in
        // the job.
        QVERIFY(doc.load(root, "<rect id='r' x='10' y='10' width='80' height='30' fill='none' stroke='black' "
                               "stroke-width='0.01'/>"));
        // Canvas positions are allowed 0.02 design units of error; the job below is allowed 0.01
        // mm.
        compareRect(doc.canvasRect("r"), QRectF(expectedMm.topLeft() * Mm, expectedMm.size() * Mm), 0.02);
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, expectedMm, 0.01);
    }

    // Nothing may show, and the job must still be accepted with no burning move.
    void neverDrawnContentIsNeitherShownNorBurned()
    {
        QFETCH(QString, body);
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'", "<g id='layer'/>" + body));
        QCOMPARE(doc.visibleDrawnItems(), 0);
        QCOMPARE(doc.generate(), QString());
        QCOMPARE(burnOf(doc.view.mGcode).moves, 0);
    }

    // One row per container that only defines content for reference.
    void definitionsStayOutOfTheEngraving_data()
    {
        QTest::addColumn<QString>("container");
        for (const char *tag : {"clipPath", "mask", "pattern", "marker", "symbol"})
            QTest::newRow(tag) << QString::fromLatin1(tag);
    }

    // The same parameters are used inside and outside the container. The rect inside at 500 (40
    // mm) must not burn and the one outside at 125 must, so the extent stays 10 to 20 mm.
    void definitionsStayOutOfTheEngraving()
    {
        // Beside an engraved square, with the same parameters.
        QFETCH(QString, container);
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<%1 id='k'><rect x='500' y='500' width='125' height='125' %2/></%1>"
                                        "<rect x='125' y='125' width='125' height='125' %2/>")
                             .arg(container, QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, QRectF(10, 10, 10, 10), 0.6);
    }

    void anyColourButWhiteIsEngraved_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("burns");
        // Flat opaque colours burn solid; others burn their tone in dots,
        // which stay within the shape without filling it to its edges.
        QTest::addColumn<bool>("solid");
        // Even the pale #eeeeee burns solid; of these rows, only white is left out.
        QTest::newRow("black") << "#000000" << true << true;
        QTest::newRow("yellow") << "yellow" << true << true;
        QTest::newRow("light grey") << "#eeeeee" << true << true;
        // A fill-opacity below 1 makes the colour a tone, burned in dots.
        QTest::newRow("half transparent") << "#ff0000;fill-opacity:0.3" << true << false;
        // Refers to the linear gradient g that the test body defines in defs.
        QTest::newRow("gradient")
            << "url(#g)" << true << false;
        // White must produce no burning move at all.
        QTest::newRow("white") << "#ffffff" << false << false;
    }

    void anyColourButWhiteIsEngraved()
    {
        QFETCH(QString, fill);
        QFETCH(bool, burns);
        QFETCH(bool, solid);
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<defs><linearGradient id='g'><stop offset='0' stop-color='#ff0'/>"
                                        "<stop offset='1' stop-color='#0f0'/></linearGradient></defs>"
                                        "<rect x='125' y='125' width='125' height='125' style='fill:%1' %2/>")
                             .arg(fill, QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        QCOMPARE(burn.moves > 0, burns);
        // Solid fills must reach the square's edges within 0.6 mm. Toned fills only need to stay
        // inside the square grown by 0.6 mm.
        if (solid)
            compareRect(burn.extent, QRectF(10, 10, 10, 10), 0.6);
        else if (burns)
            QVERIFY2(QRectF(10, 10, 10, 10).adjusted(-0.6, -0.6, 0.6, 0.6).contains(burn.extent),
                     qPrintable(QStringLiteral("burned %1,%2 %3 x %4 mm")
                                    .arg(burn.extent.x())
                                    .arg(burn.extent.y())
                                    .arg(burn.extent.width())
                                    .arg(burn.extent.height())));
    }

    // The yellow rect spans 10 to 30 mm across, and the white one on top covers 20 to 30. Only 10
    // to 20 mm may burn, because a later white shape erases what lies under it.
    void whiteOverDarkKnocksOut()
    {
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<rect x='125' y='125' width='250' height='125' fill='#ffff00' %1/>"
                                        "<rect x='250' y='125' width='125' height='125' fill='white' %1/>")
                             .arg(QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, QRectF(10, 10, 10, 10), 0.6);
    }

    // A white outline, like a white fill, is not burned: over an engraved
    // disc it would cut through the engraving, alone it is an invisible frame.
    void outlineShowingNothingIsNotCut_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("cut");
        QTest::newRow("black") << "stroke:#000" << true;
        QTest::newRow("light grey") << "stroke:#eee" << true;
        QTest::newRow("white") << "stroke:white" << false;
        QTest::newRow("white, short form") << "stroke:#fff" << false;
        QTest::newRow("white, rgb") << "stroke:rgb(255,255,255)" << false;
        // A zero stroke-opacity is treated like white: nothing shows and nothing is cut.
        QTest::newRow("transparent") << "stroke:#000;stroke-opacity:0" << false;
    }

    void outlineShowingNothingIsNotCut()
    {
        QFETCH(QString, style);
        QFETCH(bool, cut);
        Document doc;
        // A black disc of radius 100 at 250 (12 to 28 mm), a ring of radius 60 over it, and a
        // frame from 500 to 625 (40 to 50 mm). The ring and the frame carry the row's stroke.
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<circle cx='250' cy='250' r='100' fill='#000' %1/>"
                                        "<circle cx='250' cy='250' r='60' style='fill:none;%2' %1/>"
                                        "<rect x='500' y='500' width='125' height='125' style='fill:none;%2' %1/>")
                             .arg(QLatin1String(Params), style)));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        // The frame lies beyond the disc: burned there only when it is cut.
        QCOMPARE(burn.extent.right() > 45, cut);
        // When skipped, the ring and the frame are each counted under this label, hence 2.
        QCOMPARE(doc.view.jobReport.notHonoured.value("outline painted white or transparent (not cut)"),
                 cut ? 0 : 2);
    }

    // A dashed fold line is cut as dashes, not as one cut through the sheet.
    void dashedOutlineIsCutAsDashes_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("lengthMm");
        QTest::addColumn<int>("cuts");
        // The line runs from 125 to 625, i.e. 500 units or 40 mm, cut in one move.
        QTest::newRow("solid") << QString() << QString() << 40.0 << 1;
        // 125 on, 125 off over 500 units gives dashes at 0–125 and 250–375: 2 cuts of 10 mm each.
        QTest::newRow("dashes") << QString() << "stroke-dasharray='125 125'" << 20.0 << 2;
        // An odd-length list is repeated, so 125 becomes 125 125.
        QTest::newRow("odd list repeated") << QString() << "stroke-dasharray='125'" << 20.0 << 2;
        QTest::newRow("in the style") << QString() << "style='stroke-dasharray:125,125'" << 20.0 << 2;
        QTest::newRow("inherited") << "stroke-dasharray='125 125'" << QString() << 20.0 << 2;
        // The period is 375. An offset of 300 starts in the gap with 75 left, giving a dash at
        // 75–325 and another at 450–500. That is 300 units, 24 mm, in 2 cuts.
        QTest::newRow("offset") << QString() << "stroke-dasharray='250 125' stroke-dashoffset='300'" << 24.0 << 2;
        // A negative entry voids the whole array, so the line stays solid.
        QTest::newRow("negative length: solid") << QString() << "stroke-dasharray='125 -5'" << 40.0 << 1;
        // A pattern of zero total length also leaves the line solid.
        QTest::newRow("all zero: solid") << QString() << "stroke-dasharray='0 0'" << 40.0 << 1;
        // none on the line overrides the dashes inherited from the group.
        QTest::newRow("none under dashes") << "stroke-dasharray='125 125'" << "stroke-dasharray='none'" << 40.0 << 1;
    }

    void dashedOutlineIsCutAsDashes()
    {
        QFETCH(QString, group);
        QFETCH(QString, line);
        QFETCH(double, lengthMm);
        QFETCH(int, cuts);
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<g %1><line x1='125' y1='125' x2='625' y2='125' fill='none' stroke='#000' "
                                        "%2 %3/></g>")
                             .arg(group, line, QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        // The burned length must match to 0.01 mm, so a dash that is off even by a fraction shows.
        QVERIFY2(std::abs(burn.length - lengthMm) < 0.01, qPrintable(QString::number(burn.length)));
        QCOMPARE(burn.moves, cuts);
    }

    // A pattern finer than its outline can be cut with is refused by the job
    // and drawn solid on the canvas, without walking it dash by dash: a period
    // too small to move along an edge never ended, and a long line in short
    // dashes took gigabytes. A fine pattern within reach is still cut.
    void dashPatternTooFineIsRefusedAndShownSolid_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("cuts"); // 0: the job is refused
        // Dash and gap so small that the period vanishes once added to positions along the line.
        QTest::newRow("period below rounding") << "x1='10' y1='50' x2='90' y2='50' stroke-dasharray='1e-300 1e-300'" << 0;
        // A zero dash with a tiny gap: no dash to burn, and a period still far below reach.
        QTest::newRow("zero dash, tiny gap") << "x1='10' y1='50' x2='90' y2='50' stroke-dasharray='0 1e-200'" << 0;
        // 1e-6 repeated makes a period of 2e-6 units, so the 80 mm line would need 40 million
        // dashes.
        QTest::newRow("millions of dashes")
            << "x1='10' y1='50' x2='90' y2='50' stroke-dasharray='1e-6'" << 0;
        // 0.5 on and 0.5 off over 80 mm gives 80 dashes and 40 mm burned.
        QTest::newRow("fine, within reach") << "x1='10' y1='50' x2='90' y2='50' stroke-dasharray='0.5 0.5'" << 80;
    }

    void dashPatternTooFineIsRefusedAndShownSolid()
    {
        QFETCH(QString, line);
        QFETCH(int, cuts);
        Document doc;
        // 100 mm over 100 units keeps 1 mm per unit, so the line is 80 mm long and 2 mm wide.
        QVERIFY(doc.load("width='100mm' height='100mm' viewBox='0 0 100 100'",
                         QStringLiteral("<line id='l' %1 fill='none' stroke='#000' stroke-width='2' %2/>")
                             .arg(line, QLatin1String(Params))));
        // The line's middle row, drawn 160 pixels long.
        const QRectF drawn = doc.canvasRect(QStringLiteral("l"));
        QVERIFY(drawn.width() > 0);
        QImage canvas(160, 9, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            // The source rectangle is centred on the line and keeps the image's 160:9 proportion,
            // so one pixel covers the same length along and across. Only the middle row, y = 4, is
            // sampled.
            const QRectF source(drawn.left(), drawn.center().y() - drawn.width() * 4.5 / 160, drawn.width(),
                                drawn.width() * 9 / 160);
            doc.view.getScene()->render(&painter, QRectF(canvas.rect()), source, Qt::IgnoreAspectRatio);
        }
        // A pixel counts as dark when its grey value is below 128.
        int dark = 0;
        for (int x = 0; x < 160; ++x)
            dark += qGray(canvas.pixel(x, 4)) < 128 ? 1 : 0;
        const QString error = doc.generate();
        if (cuts == 0) {
            QVERIFY2(error.contains(QStringLiteral("cannot be cut")), qPrintable(error));
            // A refused pattern is drawn solid, so every one of the 160 pixels is dark.
            QCOMPARE(dark, 160);
        } else {
            QCOMPARE(error, QString());
            const Burn burn = burnOf(doc.view.mGcode);
            QCOMPARE(burn.moves, cuts);
            QVERIFY2(std::abs(burn.length - 40) < 0.01, qPrintable(QString::number(burn.length)));
            // About half the row is dark. The bounds of 40 and 120 leave room for pixels that
            // straddle a dash edge.
            QVERIFY2(dark > 40 && dark < 120, qPrintable(QString::number(dark)));
        }
    }

    void clipPathLimitsEngraving_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("expectedMm");
        // The clip is the top half of the square, 125 to 187.5 down, i.e. 10 to 15 mm.
        const QString clip = QStringLiteral("<clipPath id='k'><rect x='125' y='125' width='125' height='62.5'/>"
                                            "</clipPath>");
        const QString square = QStringLiteral("<rect x='125' y='125' width='125' height='125' fill='#000' %1 %2/>");
        QTest::newRow("on the shape") << clip + square.arg("clip-path='url(#k)'", QLatin1String(Params))
                                      << QRectF(10, 10, 10, 5);
        QTest::newRow("in the style") << clip + square.arg("style='clip-path:url(#k)'", QLatin1String(Params))
                                      << QRectF(10, 10, 10, 5);
        // The clip is read in the group's translated space, 250 to 375 across, while the square
        // moves back to 125–250. The two only touch, so nothing burns; the zero width marks this
        // row.
        QTest::newRow("on a moved group")
            << clip + "<g clip-path='url(#k)' transform='translate(125,0)'>"
                   + square.arg("transform='translate(-125,0)'", QLatin1String(Params)) + "</g>"
            << QRectF(20, 10, 0, 5);
        // The clipPath's own transform moves the clip down to 187.5–250, the bottom half of the
        // square: 15 to 20 mm.
        QTest::newRow("clip with a transform")
            << "<clipPath id='k' transform='translate(0,62.5)'><rect x='125' y='125' width='125' height='62.5'/>"
               "</clipPath>"
                   + square.arg("clip-path='url(#k)'", QLatin1String(Params))
            << QRectF(10, 15, 10, 5);
    }

    void svgInsideTheDesignClipsToItsViewport()
    {
        // Half of the square lies outside the inner viewport (10 x 10 user units).
        Document doc;
        // The inner viewport spans 125–375 at 25 design units per user unit. The rect from 5 to 15
        // would reach 500 and is cut at 375, leaving 20 to 30 mm across and 10 to 30 mm down.
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<svg x='125' y='125' width='250' height='250' viewBox='0 0 10 10'>"
                                        "<rect x='5' y='0' width='10' height='10' fill='#000' %1/></svg>")
                             .arg(QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        compareRect(burnOf(doc.view.mGcode).extent, QRectF(20, 10, 10, 20), 0.6);
        // Clipping to a nested viewport is honoured, so the load report lists nothing.
        QVERIFY(doc.view.loadReport().notHonoured.isEmpty());
    }

    void clipPathLimitsEngraving()
    {
        QFETCH(QString, body);
        QFETCH(QRectF, expectedMm);
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'", body));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        // A zero expected width marks the row in which nothing may burn.
        if (expectedMm.width() == 0) {
            // The group's clip, in its own moved space, misses the square.
            QCOMPARE(burn.moves, 0);
            return;
        }
        compareRect(burn.extent, expectedMm, 0.6);
    }

    void picturesAreEngravedWhateverFillTheyInherit()
    {
        const QByteArray png = ScriboTest::solidPng(2, 2);
        Document doc;
        // The group's fill:none and black stroke must not stop the picture from being engraved.
        // The 2 by 2 solid PNG, scaled to 125 units, burns as a 10 mm square at 10 mm.
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<g style='fill:none;stroke:#000'><image x='125' y='125' width='125' "
                                        "height='125' lumacraft:image='bw' xmlns:lumacraft='x' "
                                        "xlink:href='data:image/png;base64,%1' %2/></g>")
                             .arg(QString::fromLatin1(png.toBase64()), QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        QVERIFY(burn.moves > 0);
        compareRect(burn.extent, QRectF(10, 10, 10, 10), 0.6);
    }

    // Editors writing SVG 2 link with a plain "href"; it is read wherever
    // "xlink:href" is, and wins when an element carries both.
    void plainHrefLinksAsXlinkDoes_data()
    {
        // %1: a black PNG's base64, %2: the laser parameters
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("solid");
        // Only a plain href, with the program's prefix declared on the root by the test.
        QTest::newRow("picture") << "<image x='125' y='125' width='125' height='125' lumacraft:image='bw' "
                                    "href='data:image/png;base64,%1' %2/>"
                                 << true;
        // The xlink:href points at other data; the picture must come from the plain href.
        QTest::newRow("picture with both, plain href wins")
            << "<image x='125' y='125' width='125' height='125' lumacraft:image='bw' "
               "xlink:href='data:image/png;base64,AAAA' href='data:image/png;base64,%1' %2/>"
            << true;
        // A use with a plain href clones the rect from defs to 125,125.
        QTest::newRow("clone") << "<defs><rect id='src' width='125' height='125' fill='#000' %2/></defs>"
                                  "<use href='#src' x='125' y='125'/>"
                               << true;
        // The second gradient has no stops of its own: without its link it
        // paints nothing.
        QTest::newRow("gradient taking another's stops")
            << "<defs><linearGradient id='a'><stop offset='0' stop-color='#000'/><stop offset='1' "
               "stop-color='#444'/></linearGradient><linearGradient id='b' href='#a'/></defs>"
               "<rect x='125' y='125' width='125' height='125' fill='url(#b)' %2/>"
            << false;
    }

    void plainHrefLinksAsXlinkDoes()
    {
        QFETCH(QString, body);
        QFETCH(bool, solid);
        const QByteArray png = ScriboTest::solidPng(2, 2);
        Document doc;
        // %1 and %2 are replaced as plain text rather than with arg(), so rows may use %2 without
        // %1.
        QVERIFY(doc.load("width='1875' height='1875' xmlns:lumacraft='x'",
                         body.replace("%1", QString::fromLatin1(png.toBase64())).replace("%2", QLatin1String(Params))));
        // Each row must yield exactly one visible drawn item.
        QCOMPARE(doc.visibleDrawnItems(), 1);
        if (body.contains("<image")) {
            const QList<QGraphicsItem *> items = doc.view.getScene()->items();
            int shown = 0;
            for (QGraphicsItem *item : items) {
                // A picture node must also hold a decoded image to show, not just a scene item.
                if (auto *image = dynamic_cast<ImageElement *>(itemNode(item)))
                    shown += !image->shownImage.isNull();
            }
            QCOMPARE(shown, 1);
        }
        // Any line in the opening report, such as a reference not found, fails the row.
        const QString lines = doc.view.openingReport().lines().join('\n');
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
        QCOMPARE(doc.generate(), QString());
        const Burn burn = burnOf(doc.view.mGcode);
        QVERIFY(burn.moves > 0);
        if (solid)
            compareRect(burn.extent, QRectF(10, 10, 10, 10), 0.6);
        else
            QVERIFY(QRectF(10, 10, 10, 10).adjusted(-0.6, -0.6, 0.6, 0.6).contains(burn.extent));
    }

    void textFillIsReadFromTheAttribute()
    {
        Document doc;
        // A fill='none' attribute must be honoured next to a style that sets only font properties.
        // The letter is then only stroked, i.e. cut along its outline.
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<text x='125' y='250' fill='none' stroke='#000' "
                                        "style='font-size:100px;font-family:DejaVu Sans' %1>I</text>")
                             .arg(QLatin1String(Params))));
        QCOMPARE(doc.generate(), QString());
        // Cut as an outline, never engraved.
        bool raster = false;
        for (const GCodeBuffer &record : qAsConst(doc.view.mGcode))
            raster = raster || ((record.hasG() && record.g() == 91) || !record.absolute());
        QVERIFY(burnOf(doc.view.mGcode).moves > 0);
        int relativeMoves = 0;
        // Relative G1 records are treated as engraving here, and a letter that is only cut must
        // produce none.
        for (const GCodeBuffer &record : qAsConst(doc.view.mGcode))
            relativeMoves += (!record.absolute() && record.g() == 1) ? 1 : 0;
        QCOMPARE(relativeMoves, 0);
    }

    void roundedRectWithOneRadius_data()
    {
        QTest::addColumn<QString>("radii");
        QTest::addColumn<QString>("equivalent");
        // A single radius applies to both axes of the corners.
        QTest::newRow("rx only") << "rx='20'" << "rx='20' ry='20'";
        QTest::newRow("ry only") << "ry='20'" << "rx='20' ry='20'";
        // A zero on either axis gives square corners, the same as giving no radii.
        QTest::newRow("ry zero") << "rx='20' ry='0'" << "";
        QTest::newRow("rx zero") << "rx='0' ry='20'" << "";
    }

    // item2Path turns each rect element into a path, and the two paths must match element for
    // element.
    void roundedRectWithOneRadius()
    {
        QFETCH(QString, radii);
        QFETCH(QString, equivalent);
        QDomDocument document;
        QVERIFY(document.setContent(
            QStringLiteral("<svg><rect x='10' y='10' width='100' height='50' %1/><rect x='10' y='10' width='100' "
                           "height='50' %2/></svg>")
                .arg(radii, equivalent)));
        const QDomElement first = document.documentElement().firstChildElement();
        const QPainterPath path = item2Path(first);
        const QPainterPath expected = item2Path(first.nextSiblingElement());
        QCOMPARE(path, expected);
        // Closed: the outline ends where it starts.
        QCOMPARE(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(path.elementAt(0)));
    }

    void overshootIsReported_data()
    {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QMarginsF>("overshoot");
        // QMarginsF takes left, top, right and bottom in that order.
        QTest::newRow("inside") << "x='0' y='0' width='125' height='125'" << QMarginsF();
        // x = −25 lies 25 units, i.e. 2 mm, left of zero.
        QTest::newRow("left of zero") << "x='-25' y='0' width='125' height='125'" << QMarginsF(2, 0, 0, 0);
        // 1800 + 125 = 1925 passes the 1875 edge by 50 units (4 mm); 1850 + 125 passes it by 100
        // units (8 mm).
        QTest::newRow("beyond right and bottom") << "x='1800' y='1850' width='125' height='125'"
                                                 << QMarginsF(0, 0, 4, 8);
    }

    void overshootIsReported()
    {
        QFETCH(QString, geometry);
        QFETCH(QMarginsF, overshoot);
        // Each geometry is tried as a cut outline and as a filled shape, and both must report the
        // same margins.
        for (const QString &shape : {cutRect("r", geometry),
                                     QStringLiteral("<rect %1 fill='#000' %2/>").arg(geometry, QLatin1String(Params))}) {
            Document doc;
            QVERIFY(doc.load("width='1875' height='1875'", shape));
            QCOMPARE(doc.generate(), QString());
            const DesignReport &report = doc.view.jobReport;
            // reachesOutside must agree with whether any margin is non-zero.
            QCOMPARE(report.reachesOutside(), !overshoot.isNull());
            const QMarginsF m = report.overshootMm();
            // Margins are compared to 1e-6 mm, and a failure prints the report's lines.
            QVERIFY2(std::abs(m.left() - overshoot.left()) < 1e-6 && std::abs(m.right() - overshoot.right()) < 1e-6
                         && std::abs(m.top() - overshoot.top()) < 1e-6
                         && std::abs(m.bottom() - overshoot.bottom()) < 1e-6,
                     qPrintable(report.lines().join('\n')));
        }
    }

    void overScanOutsideTheWorkAreaIsReported_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("overScan");
        QTest::addColumn<bool>("outside");
        // At x = 0, a 2 mm over-scan takes the head 2 mm left of the work area.
        QTest::newRow("fill at zero with over-scan") << "0" << "2" << true;
        QTest::newRow("fill inside without over-scan") << "125" << "0" << false;
        // At 10 mm there is room for the 2 mm over-scan.
        QTest::newRow("fill with room for the over-scan") << "125" << "2" << false;
    }

    void overScanOutsideTheWorkAreaIsReported()
    {
        QFETCH(QString, x);
        QFETCH(QString, overScan);
        QFETCH(bool, outside);
        QString parameters = QString::fromLatin1(Params);
        // scanBuffer carries the over-scan for the fill.
        parameters.replace("lumacraft:scanBuffer='0'", "lumacraft:scanBuffer='" + overScan + "'");
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<rect x='%1' y='125' width='125' height='125' fill='#000' %2/>")
                             .arg(x, parameters)));
        QCOMPARE(doc.generate(), QString());
        const DesignReport &report = doc.view.jobReport;
        QCOMPARE(report.travelsOutside(), outside);
        if (outside) {
            // The travel overshoot reported on the left must cover at least the 2 mm over-scan.
            QVERIFY(report.travelOvershootMm().left() >= 2 - 1e-6);
            QVERIFY(report.lines().join('\n').contains("sends the head outside"));
        }
    }

    // Unsupported features are counted per kind under fixed labels. Expected here: two filters
    // (one in style, one as an attribute), one mask, one missing use, one flowRoot and one clip on
    // a cut outline.
    void whatCannotBeHonouredIsCountedPerKind()
    {
        Document doc;
        QVERIFY(doc.load("width='1875' height='1875'",
                         QStringLiteral("<rect width='10' height='10' style='filter:url(#f)' %1/>"
                                        "<rect width='10' height='10' filter='url(#f)' %1/>"
                                        "<rect width='10' height='10' mask='url(#m)' %1/>"
                                        "<use xlink:href='#missing'/>"
                                        "<flowRoot><flowPara>x</flowPara></flowRoot>"
                                        "<g clip-path='url(#c)'>%2</g>")
                             .arg(QLatin1String(Params), cutRect("k", "width='10' height='10'"))));
        // The missing reference is already noted when the file is loaded.
        QCOMPARE(doc.view.loadReport().notHonoured.value("use (reference not found)"), 1);
        // Kept in the design as it was, drawn nowhere.
        QVERIFY(doc.view.model()->toText().contains("<use xlink:href=\"#missing\""));
        QCOMPARE(doc.generate(), QString());
        const QMap<QString, int> counts = doc.view.jobReport.notHonoured;
        QCOMPARE(counts.value("filter (drawn without it)"), 2);
        QCOMPARE(counts.value("mask (drawn without it)"), 1);
        QCOMPARE(counts.value("use (reference not found)"), 1);
        QCOMPARE(counts.value("flowRoot (flowed text)"), 1);
        QCOMPARE(counts.value("clip-path on a cut outline (cut whole)"), 1);
        // A second generation counts afresh.
        QCOMPARE(doc.generate(), QString());
        // Each generation rebuilds the counts rather than adding to them.
        QCOMPARE(doc.view.jobReport.notHonoured, counts);
    }

    void fileEncodingFollowsTheDeclaration_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // The id holds characters outside ASCII, which Latin-1 and UTF-8 encode differently.
        const QString body = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                            "<g id='caf\u00e9 \u00fcber'/></svg>");
        QTest::newRow("latin-1") << ("<?xml version='1.0' encoding='ISO-8859-1'?>" + body.toLatin1())
                                 << "design.svg";
        QTest::newRow("utf-8") << ("<?xml version='1.0' encoding='UTF-8'?>" + body.toUtf8()) << "design.svg";
        // Without a declaration, XML reads as UTF-8.
        QTest::newRow("utf-8 without declaration") << body.toUtf8() << "design.svg";
        // The compressed row declares Latin-1 inside the gzip stream and is loaded under an .svgz
        // name.
        QTest::newRow("compressed") << gzip("<?xml version='1.0' encoding='ISO-8859-1'?>" + body.toLatin1())
                                    << "design.svgz";
    }

    void fileEncodingFollowsTheDeclaration()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        Document doc;
        QVERIFY(doc.loadBytes(bytes, name));
        QVERIFY(doc.view.drawingLayer());
        QCOMPARE(doc.view.drawingLayer()->domElem().attribute("id"), QStringLiteral("caf\u00e9 \u00fcber"));
        // Saved in the encoding it declares, and read back the same.
        const QByteArray saved = doc.view.model()->toBytes();
        // Latin-1 rows, the compressed one included, must save é as its Latin-1 byte; the others
        // save it as the UTF-8 pair.
        const bool latin1 = bytes.contains("ISO-8859-1") || name.endsWith("svgz");
        QCOMPARE(saved.contains(QStringLiteral("caf\u00e9").toLatin1()), latin1);
        QCOMPARE(saved.contains(QStringLiteral("caf\u00e9").toUtf8()), !latin1);
        Document again;
        // The saved bytes, read back as a plain .svg, must give the same id.
        QVERIFY(again.loadBytes(saved));
        QCOMPARE(again.view.drawingLayer()->domElem().attribute("id"), QStringLiteral("caf\u00e9 \u00fcber"));
    }

    void textALatin1FileCannotHoldSurvivesSaving()
    {
        Document doc;
        // Declared ISO-8859-1, with the id's last byte as é in Latin-1.
        QVERIFY(doc.loadBytes("<?xml version='1.0' encoding='ISO-8859-1'?><svg xmlns='http://www.w3.org/2000/svg' "
                              "width='100' height='100'><g id='caf\xe9'/></svg>"));
        // The new id adds a character that Latin-1 cannot hold.
        doc.view.drawingLayer()->setTrait("id", QStringLiteral("caf\u00e9 \u4e2d"));
        const QByteArray saved = doc.view.model()->toBytes();
        // Still the declared encoding: what it cannot hold is written as character references.
        QVERIFY(saved.startsWith("<?xml version='1.0' encoding='ISO-8859-1'?>"));
        Document again;
        QVERIFY(again.loadBytes(saved));
        // The character reference reads back as the same character.
        QCOMPARE(again.view.drawingLayer()->domElem().attribute("id"), QStringLiteral("caf\u00e9 \u4e2d"));
    }

    // A saved design is plain SVG: other programs open it at the same size and
    // look, and the program reads it back unchanged.
    void savedDesignOpensAlikeElsewhere()
    {
        // 100 mm over 100 units is 1 mm per unit; one rect is filled and one is only stroked.
        Document doc;
        QVERIFY(doc.load("width='100mm' height='50mm' viewBox='0 0 100 50'",
                         "<g><rect id='r' x='10' y='10' width='30' height='20' fill='#000'/>"
                         "<rect id='c' x='50' y='10' width='30' height='20' fill='none' stroke='#000'/></g>"));
        const QRectF before = doc.canvasRect("r");
        Node *filled = nullptr;
        for (QGraphicsItem *item : doc.view.getScene()->items()) {
            Node *node = itemNode(item);
            if (node && node->domElem().attribute(QStringLiteral("id")) == QLatin1String("r"))
                filled = node;
        }
        QVERIFY(filled);
        // The property panel's filling mark, and a parameter of the program's own.
        QVERIFY(filled->setTrait(QStringLiteral("fill"), QStringLiteral("#80000000")));
        QVERIFY(filled->setTrait(QStringLiteral("lumacraft:scanPower"), QStringLiteral("50")));
        const QByteArray saved = doc.view.model()->toBytes();
        // The panel's colour with alpha must not reach the file. It is split into fill #000000 and
        // fill-opacity 0.502, from 128 / 255 rounded.
        QVERIFY(!saved.contains("#80000000"));
        QDomDocument written;
        QVERIFY(written.setContent(saved));
        const QDomElement root = written.documentElement();
        QVERIFY2(root.attribute("width").endsWith("mm"), qPrintable(root.attribute("width")));
        QVERIFY(root.attribute("height").endsWith("mm"));
        const double widthMm = root.attribute("width").chopped(2).toDouble();
        const double heightMm = root.attribute("height").chopped(2).toDouble();
        // The saved viewBox is the millimetre size in design units; 100 mm, for example, gives
        // 1250.
        QCOMPARE(root.attribute("viewBox"),
                 QStringLiteral("0 0 %1 %2").arg(widthMm * Mm, 0, 'g', 12).arg(heightMm * Mm, 0, 'g', 12));
        QVERIFY(saved.contains("fill=\"#000000\""));
        QVERIFY(saved.contains("fill-opacity=\"0.502\""));

        const QString file = doc.dir.filePath(QStringLiteral("saved.svg"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(saved);
        }
        // A strict, namespace-aware reader accepts it.
        QProcess lint;
        // xmllint with --noout only parses, and any message on standard error fails the check too.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        QVERIFY(lint.waitForFinished(60000));
        QVERIFY2(lint.exitCode() == 0 && lint.readAllStandardError().isEmpty(), "xmllint refuses the saved design");
        // Another renderer draws it at its size, the filled square where it is.
        const QString picture = doc.dir.filePath(QStringLiteral("saved.png"));
        QProcess rsvg;
        // rsvg-convert renders at 96 px per inch, so the image must be mm × 96 / 25.4 pixels on
        // each side.
        rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("--format"), QStringLiteral("png"),
                                                     QStringLiteral("--output"), picture, file});
        QVERIFY(rsvg.waitForFinished(60000));
        QCOMPARE(rsvg.exitCode(), 0);
        const QImage image(picture);
        const double pxPerMm = 96 / 25.4;
        QCOMPARE(image.width(), qRound(widthMm * pxPerMm));
        QCOMPARE(image.height(), qRound(heightMm * pxPerMm));
        // The filled rect's centre goes from design units to millimetres to pixels. Its alpha must
        // be close to half, and the corner pixel at 2,2 must be fully transparent.
        const QPoint inside = ((before.center() / Mm) * pxPerMm).toPoint();
        QVERIFY(qAlpha(image.pixel(inside)) > 100 && qAlpha(image.pixel(inside)) < 160);
        QCOMPARE(qAlpha(image.pixel(QPoint(2, 2))), 0);

        Document again;
        QVERIFY(again.loadBytes(saved));
        // Read back, the filled rect must stay within 0.001 design units of where it was.
        compareRect(again.canvasRect("r"), before, 0.001);
        // Read again, nothing is added to the placement.
        QCOMPARE(again.view.model()->toText().count(QStringLiteral("matrix(")), QString::fromUtf8(saved).count(QStringLiteral("matrix(")));
    }

    void damagedCompressedFileIsRefused()
    {
        Document doc;
        QByteArray bytes = gzip("<svg xmlns='http://www.w3.org/2000/svg'><g id='a'/></svg>");
        // Dropping the last 6 bytes cuts into the gzip trailer, which holds the CRC-32 and the
        // length. The view must then refuse the file.
        bytes.chop(6);
        QVERIFY(!doc.loadBytes(bytes, "broken.svgz"));
    }
};

SCRIBO_TEST_MAIN(TestDesignFidelity)
#include "test_designfidelity.moc"
