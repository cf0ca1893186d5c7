/*
 * Tests the SVG view and the design window: the new-document template, the scene size, the undo
 * history, the paint settings, and loading designs from files. Much of it covers how damaged or
 * oversized input is refused, capped or reported. Most cases build a Document, which pairs an
 * SVGView with a DomTreeView and rebinds the tree after each load, then inspect the model's DOM,
 * the scene's items and the opening report. Helpers write temporary SVG files, count drawn items
 * and DOM elements, and gzip content so the unpacked-size limit can be reached. The window tests
 * drive a real DesignWindow, and one of them closes a modal error box with a zero-delay timer.
 */
#include "app/designwindow.h"
#include "canvas/designview.h"
#include "canvas/domtreeview.h"
#include "canvas/itemtypes.h"
#include "canvas/scene.h"
#include "canvas/undo.h"
#include "common/appversion.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "common/testpictures.h"
#include "document/designrules.h"
#include "document/elementnodes.h"
#include "document/node.h"
#include "document/picturelink.h"
#include "document/svgdocument.h"
#include "document/svgelement.h"
#include "document/svgdomparse.h"
#include "canvas/svgview.h"
#include "document/svgvalues.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <zlib.h>

namespace {

// The façade with its hidden tree view, as the main window holds them.
struct Document
{
    SVGView view;
    DomTreeView tree{QSize(256, 256)};

    // Walking at construction binds the tree to the empty document the view starts with.
    Document() { walk(); }
    void walk()
    {
        // Rebinding gives the tree the view's current model, which is why the tests call walk
        // again after newFile.
        tree.setView(&view);
        tree.expandAll();
    }
    bool load(const QString &path)
    {
        // The tree is rebound before the result is returned, even when the load fails and the old
        // document stays.
        const bool ok = view.load(path);
        walk();
        return ok;
    }
};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    // The path is built and returned whether or not the write succeeded.
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QByteArray svgWith(const QByteArray &rootAttributes, const QByteArray &body)
{
    // Wraps the body in one g under an svg root that declares the SVG and xlink namespaces, so
    // xlink:href on images parses.
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' " + rootAttributes
        + "><g>" + body + "</g></svg>";
}

// Items of the drawing (the document's canvas rectangles and the selection
// frame aside): the items that carry a node other than "svg".
int drawnItemCount(Scene *scene)
{
    int count = 0;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        const Node *node = itemNode(item);
        // Group nodes are skipped as well as the root, so a rect inside 1000 nested groups counts
        // as one item.
        if (node && node->nodeType() != NodeType::Svg && node->nodeType() != NodeType::G)
            ++count;
    }
    return count;
}

int elementCount(const QDomElement &root)
{
    int count = 0;
    // An explicit stack instead of recursion keeps deep nesting from growing the call stack; the
    // root itself is counted too.
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        const QDomElement e = pending.back();
        pending.pop_back();
        ++count;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending.push_back(c);
    }
    return count;
}

QByteArray gzipped(const QByteArray &bytes)
{
    z_stream stream{};
    // A windowBits of 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of a raw
    // zlib stream.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest output this input can produce, so one deflate call with
    // Z_FINISH fits in the buffer and total_out is the final size.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QList<ImageElement *> imageNodes(Scene *scene)
{
    QList<ImageElement *> images;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        // Keeps only the items whose node is an ImageElement, in the order of scene->items().
        if (auto *image = dynamic_cast<ImageElement *>(itemNode(item)))
            images.append(image);
    }
    return images;
}

} // namespace

class TestSVGView : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentComesFromTheTemplate()
    {
        Document doc;
        const QDomElement root = doc.view.model()->domDocument().documentElement();
        QCOMPARE(root.tagName(), QString("svg"));
        // The template's root is 1875 units square (150 × 12.5, as the next test shows) and is
        // written with three decimals.
        QCOMPARE(root.attribute("width"), QString("1875.000"));
        QCOMPARE(root.attribute("height"), QString("1875.000"));
        QVERIFY(doc.view.model()->toText().contains(
            QStringLiteral("Created with Scribo %1 (%2)").arg(SW_CODENAME, SW_VERSION)));
        // The template's group is the drawing layer; a fresh document is not modified.
        QVERIFY(doc.view.drawingLayer());
        QCOMPARE(doc.view.drawingLayer()->domElem().attribute("lumacraft:label"), QString("label 1"));
        QVERIFY(!doc.view.isModified());
        QCOMPARE(doc.view.getScene()->sceneRect(), QRectF(0, 0, 1875, 1875));
    }

    void sceneBoundRewritesTheRoot()
    {
        Document doc;
        // 150 × 12.5 = 1875 and 300 × 12.5 = 3750, so only the height changes. The root
        // attributes, the scene rectangle and the rectangle item drawn for the svg element must
        // all follow it.
        doc.view.setSvgSceneBound(150 * 12.5, 300 * 12.5);
        const QDomElement root = doc.view.model()->domDocument().documentElement();
        QCOMPARE(root.attribute("width"), QString("1875.000"));
        QCOMPARE(root.attribute("height"), QString("3750.000"));
        QCOMPARE(doc.view.getScene()->sceneRect(), QRectF(0, 0, 1875, 3750));
        QCOMPARE(static_cast<QGraphicsRectItem *>(doc.view.getScene()->itemOf(doc.view.model()->svgElem()))->rect(),
                 QRectF(0, 0, 1875, 3750));
        // A new document keeps the size.
        doc.view.newFile();
        // The document from newFile keeps the 3750 height; walk rebinds the tree to the new model.
        doc.walk();
        QCOMPARE(doc.view.model()->domDocument().documentElement().attribute("height"), QString("3750.000"));
    }

    void addingMakesTheDocumentModifiedUntilItIsReplaced()
    {
        Document doc;
        // Counts itemModified so the add can be shown to emit it exactly once.
        QSignalSpy modified(&doc.view, &SVGView::itemModified);
        Node *node = doc.view.addItem("rect", {"x", "y", "width", "height"}, {"10", "20", "30", "40"});
        QVERIFY(node);
        QVERIFY(doc.view.getScene()->itemOf(node));
        QCOMPARE(doc.view.getScene()->itemOf(node)->scene(), doc.view.getScene());
        QCOMPARE(modified.count(), 1);
        QVERIFY(doc.view.isModified());
        // Undoing the only command returns to the unmodified state and takes the item out of the
        // scene, while itemOf still finds it; redo puts the same item back.
        doc.view.undo();
        QVERIFY(!doc.view.isModified());
        QVERIFY(!doc.view.getScene()->itemOf(node)->scene());
        doc.view.redo();
        QCOMPARE(doc.view.getScene()->itemOf(node)->scene(), doc.view.getScene());

        // A new document forgets the history.
        doc.view.newFile();
        // After newFile the command stack is empty, so the undo below must not bring the rect
        // back.
        doc.walk();
        QVERIFY(!doc.view.isModified());
        QCOMPARE(doc.view.commands()->count(), 0);
        doc.view.undo(); // nothing there: harmless
        QCOMPARE(drawnItemCount(doc.view.getScene()), 0);
    }

    void elementsAddedAfterTheWalkAreBuiltOnce()
    {
        // The rect is built when it is added; walking twice afterwards must not create another
        // item for it.
        Document doc;
        Node *node = doc.view.addItem("rect", {"x", "y", "width", "height"}, {"10", "20", "30", "40"});
        QVERIFY(node);
        doc.walk();
        doc.walk();
        QCOMPARE(drawnItemCount(doc.view.getScene()), 1);
    }

    void pastingGoesUnderTheGivenParent()
    {
        Document doc;
        Node *layer = doc.view.drawingLayer();
        // Each paste is one command under the given parent: a group under the layer, then text
        // inside that group, two commands in all. A null parent yields no node.
        Node *group = doc.view.pasteItem("g", {}, {}, layer);
        QVERIFY(group);
        Node *text = doc.view.pasteTextItem("text", {"x", "y"}, {"5", "6"}, group, "hello");
        QVERIFY(text);
        QCOMPARE(text->domElem().parentNode().toElement(), group->domElem());
        QCOMPARE(text->domElem().text(), QString("hello"));
        QCOMPARE(doc.view.commands()->count(), 2);
        QVERIFY(!doc.view.pasteItem("rect", {}, {}, nullptr));
    }

    void paintConfig_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("power");
        // The unknown-key row shows the defaults: spacing 1.0, power 1000, speed 1500. Accuracy
        // 0.08 keeps spacing 1.0, 0.1 gives 0.8, and 0 changes nothing.
        QTest::newRow("accuracy 0.08") << "printingAccuracy" << 0.08 << 1.0 << 1000.0;
        QTest::newRow("accuracy 0.1") << "printingAccuracy" << 0.1 << 0.8 << 1000.0;
        QTest::newRow("accuracy 0 keeps the spacing") << "printingAccuracy" << 0.0 << 1.0 << 1000.0;
        QTest::newRow("power") << "paintPower" << 250.0 << 1.0 << 250.0;
        QTest::newRow("unknown key") << "laserColour" << 3.0 << 1.0 << 1000.0;
    }

    void paintConfig()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(double, spacing);
        QFETCH(double, power);
        Document doc;
        // One key with one value in matching lists; the speed is never set, so it must stay at
        // 1500.
        doc.view.setPaintConfig({key}, {value});
        QCOMPARE(doc.view.printSpacing, spacing);
        QCOMPARE(doc.view.paintPower, power);
        QCOMPARE(doc.view.paintSpeed, 1500.0);
    }

    void everyFixtureLoadsAndIsWalkedCompletely_data()
    {
        QTest::addColumn<QString>("file");
        // One row per .svg file in the test data folder, by name; an empty folder fails here
        // instead of running no rows.
        const QStringList files = QDir(ScriboTest::dataPath()).entryList({"*.svg"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyFixtureLoadsAndIsWalkedCompletely()
    {
        QFETCH(QString, file);
        Document doc;
        QVERIFY(doc.load(ScriboTest::dataPath(file)));
        // A clean load records the file path and leaves the document unmodified.
        QCOMPARE(doc.view.getFilePath(), ScriboTest::dataPath(file));
        QVERIFY(!doc.view.isModified());
        // Every element under the root has its node.
        const QDomElement root = doc.view.model()->domDocument().documentElement();
        int nodes = 0;
        // Walks the node tree from the svg node. The total must equal the DOM's element count,
        // root included on both sides, so every element has exactly one node.
        std::vector<Node *> pending{doc.view.model()->svgElem()};
        while (!pending.empty()) {
            Node *node = pending.back();
            pending.pop_back();
            ++nodes;
            for (Node *child : node->childNodes())
                pending.push_back(child);
        }
        QCOMPARE(nodes, elementCount(root));
        // The root width is rewritten to 1875.000 whatever the file said.
        QCOMPARE(root.attribute("width"), QString("1875.000"));
        // Drawable elements under the svg element show up in the scene.
        const int shapes = root.elementsByTagName("rect").count() + root.elementsByTagName("path").count()
            + root.elementsByTagName("ellipse").count() + root.elementsByTagName("circle").count();
        // Only rect, path, ellipse and circle elements are counted; if any are present, at least
        // one drawn item must exist.
        if (shapes > 0)
            QVERIFY(drawnItemCount(doc.view.getScene()) > 0);
    }

    void loadFailureKeepsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not XML") << QByteArray("this is no design");
        QTest::newRow("not SVG") << QByteArray("<html><body/></html>");
        // Ten thousand nested groups are expected to fail to load, while the 1000 nested groups in
        // badInputStaysUsable load.
        QByteArray deep;
        for (int i = 0; i < 10000; ++i)
            deep += "<g>";
        for (int i = 0; i < 10000; ++i)
            deep += "</g>";
        QTest::newRow("groups nested 10000 deep") << svgWith("width='100' height='100'", deep);
    }

    void loadFailureKeepsTheDocument()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // Empty content writes no file, so the path names a file that does not exist in the
        // temporary folder.
        const QString path = content.isEmpty() ? dir.path() + "/missing.svg" : writeFile(dir, "bad.svg", content);
        Document doc;
        // The rect added first makes the document modified. After the failed load the file path
        // must stay empty, the document modified, the rect still in the scene, and adding must
        // still work.
        Node *kept = doc.view.addItem("rect", {"x", "y", "width", "height"}, {"1", "2", "3", "4"});
        QVERIFY(!doc.load(path));
        QVERIFY(doc.view.getFilePath().isEmpty());
        QVERIFY(doc.view.isModified());
        QCOMPARE(doc.view.getScene()->itemOf(kept)->scene(), doc.view.getScene());
        QVERIFY(doc.view.addItem("rect", {"width", "height"}, {"5", "5"}));
    }

    void badInputStaysUsable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("items"); // drawn items expected, -1: not checked
        QByteArray manyRects;
        // i % 100 * 10 and i / 100 * 10 lay the rects on a 100 × 100 grid with a 10-unit pitch;
        // for example i = 250 sits at (500, 20).
        for (int i = 0; i < 10000; ++i)
            manyRects += "<rect x='" + QByteArray::number(i % 100 * 10) + "' y='" + QByteArray::number(i / 100 * 10)
                + "' width='8' height='8'/>";
        QTest::newRow("10000 rects") << svgWith("width='1000' height='1000'", manyRects) << 10000;
        QByteArray nested;
        // The 1000 translating groups wrap a single rect; groups are not counted, so one item is
        // expected.
        for (int i = 0; i < 1000; ++i)
            nested += "<g transform='translate(0.1,0)'>";
        nested += "<rect width='10' height='10'/>";
        for (int i = 0; i < 1000; ++i)
            nested += "</g>";
        QTest::newRow("groups nested 1000 deep") << svgWith("width='100' height='100'", nested) << 1;
        // Zero-sized elements still get an item each, two in all.
        QTest::newRow("zero-size rect and image")
            << svgWith("width='100' height='100'",
                       "<rect x='5' y='5' width='0' height='0'/><image x='1' y='1' width='0' height='0' "
                       "xlink:href='data:image/png;base64,iVBORw0KGgo='/>")
            << 2;
        // Neither image's data yields a picture, yet both still count as items.
        QTest::newRow("image data that does not decode")
            << svgWith("width='100' height='100'",
                       "<image width='10' height='10' xlink:href='data:image/png;base64,@@@notbase64'/>"
                       "<image width='10' height='10' xlink:href='data:image/png;base64,AAAAAAAA'/>")
            << 2;
        const QByteArray png12 = "xlink:href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMCAAAAABzHgM7AAAAGUlEQVR4"
                                 "nGNgENdzjSnuXrTzwvP/DIOLAwAuWUd9MyOSeAAAAABJRU5ErkJggg=='";
        // The sizes are far past any bitmap, tiny, NaN, or beyond double range ("1e400"). The load
        // must still succeed, with all four images as items.
        QTest::newRow("image sizes beyond any pixel count")
            << svgWith("width='100' height='100'",
                       "<image width='15' height='1.1e73' " + png12 + "/>"
                       "<image width='1e10' height='1e-9' " + png12 + "/>"
                       "<image width='nan' height='nan' " + png12 + "/>"
                       "<image width='1e400' height='5' " + png12 + "/>")
            << 4;
        // Root sizes in percentages, in units, or missing, and a negative, zero or unparsable
        // viewBox: each must load with one item and end with the root width 1875.000.
        QTest::newRow("percentages") << svgWith("width='100%' height='50%'", "<rect width='5' height='5'/>") << 1;
        QTest::newRow("units") << svgWith("width='210mm' height='11in'", "<rect width='5' height='5'/>") << 1;
        QTest::newRow("no size") << svgWith("", "<rect width='5' height='5'/>") << 1;
        QTest::newRow("negative viewBox") << svgWith("width='10' height='10' viewBox='0 0 -10 -10'", "<rect width='5' height='5'/>") << 1;
        QTest::newRow("zero viewBox") << svgWith("width='10' height='10' viewBox='0 0 0 0'", "<rect width='5' height='5'/>") << 1;
        QTest::newRow("broken viewBox") << svgWith("width='10' height='10' viewBox='a b'", "<circle r='5'/>") << 1;
    }

    void badInputStaysUsable()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, items);
        QTemporaryDir dir;
        Document doc;
        QVERIFY(doc.load(writeFile(dir, "input.svg", content)));
        if (items >= 0)
            QCOMPARE(drawnItemCount(doc.view.getScene()), items);
        QCOMPARE(doc.view.model()->domDocument().documentElement().attribute("width"), QString("1875.000"));
        // Still usable: the scene renders and new elements can be drawn.
        QImage image(64, 64, QImage::Format_ARGB32);
        // Rendering into a small image checks that the scene can still be painted after the odd
        // input; the pixels are not examined.
        QPainter painter(&image);
        doc.view.getScene()->render(&painter);
        painter.end();
        QVERIFY(doc.view.addItem("rect", {"x", "y", "width", "height"}, {"1", "1", "9", "9"}));
        QVERIFY(doc.view.isModified());
    }

    // Small files that ask for more than memory holds are refused or cut
    // short with a message that says why.
    void hostileDesignsStayBounded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("message"); // in the load error, or the opening report when it loads

        // The nested-clones file is read from the regression data. It must load, say in the
        // opening report that clones were not expanded, and leave at most MaxSvgElements elements.
        QFile clones(ScriboTest::dataPath("regressions/svgload/nested-clones"));
        QVERIFY(clones.open(QIODevice::ReadOnly));
        // Eight clones of eight clones ... 15 levels: 8^15 groups.
        QTest::newRow("clones nested 15 deep") << clones.readAll() << true << "not expanded";
        // MaxSvgElements + 1 empty groups, plus the root, exceed the element limit, so the load
        // fails and names the limit.
        QTest::newRow("elements past the limit")
            << "<svg>" + QByteArray("<g/>").repeated(MaxSvgElements + 1) + "</svg>" << false
            << QString("more than %1 elements").arg(MaxSvgElements);
        // Each g carries 1000 empty attributes. ⌊M / 1000⌋ + 1 such groups give 1000·(⌊M / 1000⌋ +
        // 1) attributes, which is always more than M = MaxSvgAttributes. In the gzip row below,
        // MaxUnpackedDesignBytes spaces plus the tags pass the unpacked limit.
        const QByteArray attributes = "<g" + QByteArray(" a=''").repeated(1000) + "/>";
        QTest::newRow("attributes past the limit")
            << "<svg>" + attributes.repeated(int(MaxSvgAttributes / 1000) + 1) + "</svg>" << false
            << QString("more than %1 attributes").arg(MaxSvgAttributes);
        // 70 KB that unpacks to more than the limit.
        QTest::newRow("compressed design past the unpacked limit")
            << gzipped("<svg><text>" + QByteArray(int(MaxUnpackedDesignBytes), ' ') + "</text></svg>") << false
            << "unpacks to more than";
    }

    void hostileDesignsStayBounded()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(QString, message);
        QTemporaryDir dir;
        Document doc;
        // Whether the design loads is part of the expectation. On success the message is looked
        // for in the opening report, on failure in loadError.
        QCOMPARE(doc.load(writeFile(dir, "hostile.svg", content)), loads);
        if (loads) {
            const QString lines = doc.view.openingReport().lines().join('\n');
            QVERIFY2(lines.contains(message), qPrintable(lines));
            // Even the loaded clone design stays within the element limit.
            QVERIFY(elementCount(doc.view.model()->domDocument().documentElement()) <= MaxSvgElements);
        } else {
            QVERIFY2(doc.view.loadError().contains(message), qPrintable(doc.view.loadError()));
        }
    }

    // Pictures that each fit may not add up past the design's budget; the
    // picture left out is named in the opening report.
    void picturesShareOneBudget()
    {
        // Each embedded picture is a 12 × 12 PNG shown at 6000 × 6000.
        const QByteArray href = "xlink:href='data:image/png;base64," + ScriboTest::solidPng(12, 12, Qt::darkGray).toBase64() + "'";
        QByteArray body;
        for (int i = 0; i < 4; ++i)
            body += "<image width='6000' height='6000' " + href + "/>";
        QTemporaryDir dir;
        Document doc;
        QVERIFY(doc.load(writeFile(dir, "pictures.svg", svgWith("width='100' height='100'", body))));
        // A picture counts as scaled when its shown image has the full 6000 × 6000 size; three of
        // the four do, and the fourth is reported with "pictures together".
        int scaled = 0;
        for (const ImageElement *image : imageNodes(doc.view.getScene()))
            scaled += image->shownImage.size() == QSize(6000, 6000);
        QCOMPARE(scaled, 3);
        const QString lines = doc.view.openingReport().lines().join('\n');
        QVERIFY2(lines.contains("pictures together"), qPrintable(lines));
        // Pictures of a document that is gone no longer count.
        QVERIFY(doc.load(writeFile(dir, "pictures.svg", svgWith("width='100' height='100'", body))));
        // Loading the same file again must give three again; if the first document's pictures
        // still counted, fewer would fit.
        scaled = 0;
        for (const ImageElement *image : imageNodes(doc.view.getScene()))
            scaled += image->shownImage.size() == QSize(6000, 6000);
        QCOMPARE(scaled, 3);
    }

    // A picture linked by a file path comes from the design's own folder,
    // never the working directory nor a network.
    void linkedPictures_data()
    {
        QTest::addColumn<QString>("href"); // %1: the design's folder
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("beside the design") << "pic.png" << true << "";
        // The %20 in the link must resolve to the space in "pic two.png".
        QTest::newRow("in a subfolder") << "sub/pic%20two.png" << true << "";
        QTest::newRow("absolute path") << "%1/pic.png" << true << "";
        // A file address holding the design folder's absolute path.
        QTest::newRow("file address") << "file://%1/pic.png" << true << "";
        QTest::newRow("missing") << "gone.png" << false << "linked file not found";
        // elsewhere.png exists only in the working directory set below, so showing it would mean
        // the link was resolved against the working directory.
        QTest::newRow("only in the working directory") << "elsewhere.png" << false << "linked file not found";
        // Network schemes must be reported as not fetched, whatever the host.
        QTest::newRow("http") << "http://127.0.0.1:9/pic.png" << false << "not fetched";
        QTest::newRow("https") << "https://example.invalid/pic.png" << false << "not fetched";
        QTest::newRow("ftp") << "ftp://example.invalid/pic.png" << false << "not fetched";
    }

    void linkedPictures()
    {
        QFETCH(QString, href);
        QFETCH(bool, shown);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QTemporaryDir workingDir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        writeFile(dir, "pic.png", ScriboTest::solidPng(20, 10, Qt::darkGray));
        writeFile(dir, "sub/pic two.png", ScriboTest::solidPng(20, 10, Qt::darkGray));
        writeFile(workingDir, "elsewhere.png", ScriboTest::solidPng(20, 10, Qt::darkGray));
        const QString before = QDir::currentPath();
        // The working directory is restored before the first check, so a failing QVERIFY cannot
        // leave it changed.
        QVERIFY(QDir::setCurrent(workingDir.path()));
        Document doc;
        // %1 in the href becomes the design folder's path.
        const QByteArray body = "<image width='40' height='20' xlink:href='" + QString(href).replace("%1", dir.path()).toUtf8() + "'/>";
        const bool loaded = doc.load(writeFile(dir, "design.svg", svgWith("width='100' height='100'", body)));
        QDir::setCurrent(before);
        QVERIFY(loaded);
        const QList<ImageElement *> images = imageNodes(doc.view.getScene());
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first()->shownImage.isNull(), !shown);
        // A shown picture takes the element's 40 × 20 size, not the file's 20 × 10 pixels.
        if (shown)
            QCOMPARE(images.first()->shownImage.size(), QSize(40, 20));
        const QString lines = doc.view.openingReport().lines().join('\n');
        // Rows with no message require a completely empty opening report.
        if (message.isEmpty())
            QVERIFY2(lines.isEmpty(), qPrintable(lines));
        else
            QVERIFY2(lines.contains(message), qPrintable(lines));
    }

    // The job takes the pictures the canvas shows, and only those: linked
    // files embedded, the unreadable and those past the budget left out.
    void jobPicturesAgreeWithTheCanvas()
    {
        QTemporaryDir dir;
        writeFile(dir, "pic.png", ScriboTest::solidPng(20, 10, Qt::darkGray));
        const QByteArray small = "xlink:href='data:image/png;base64," + ScriboTest::solidPng(12, 12, Qt::darkGray).toBase64() + "'";
        // The x attribute tags each image: 1 is a linked file that exists, 2 a missing file, 3 a
        // network link, and 4 to 7 four large embedded pictures of which three fit the budget.
        QByteArray body = "<image x='1' width='40' height='20' xlink:href='pic.png'/>"
                          "<image x='2' width='40' height='20' xlink:href='gone.png'/>"
                          "<image x='3' width='40' height='20' xlink:href='https://example.invalid/a.png'/>";
        for (int i = 4; i < 8; ++i)
            body += "<image x='" + QByteArray::number(i) + "' width='6000' height='6000' " + small + "/>";
        Document doc;
        QVERIFY(doc.load(writeFile(dir, "design.svg", svgWith("width='100' height='100'", body))));
        QStringList shown;
        for (const ImageElement *image : imageNodes(doc.view.getScene())) {
            if (!image->shownImage.isNull())
                shown.append(image->peekElement().attribute("x"));
        }
        shown.sort();
        // The canvas shows the linked file and the first three large pictures, 4, 5 and 6.
        QCOMPARE(shown, QStringList({"1", "4", "5", "6"}));

        // settlePictures works on a deep copy so the canvas's document is untouched; for this
        // design it must return 3.
        QDomDocument job = doc.view.model()->domDocument().cloneNode(true).toDocument();
        DesignReport report;
        QCOMPARE(settlePictures(job, doc.view.designFolder(), &report), 3);
        QStringList kept;
        const QDomNodeList images = job.elementsByTagName("image");
        for (int i = 0; i < images.count(); ++i) {
            const QDomElement image = images.at(i).toElement();
            kept.append(image.attribute("x"));
            // Every image left in the job carries its data inline, so the linked pic.png was
            // embedded.
            QVERIFY(image.attribute("xlink:href").startsWith("data:"));
        }
        kept.sort();
        // The job keeps exactly the images the canvas showed.
        QCOMPARE(kept, shown);
        const QString lines = report.lines().join('\n');
        QVERIFY2(lines.contains("linked file not found") && lines.contains("not fetched")
                     && lines.contains("pictures together"),
                 qPrintable(lines));
    }

    void zoomToFitShowsTheWorkArea()
    {
        DesignWindow window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DesignView *view = window.designView();
        QCOMPARE(view->transform().m11(), 1.0);
        // The window opens at scale 1; fitToWindow then sets a uniform scale.
        window.fitToWindow();
        // As large as the viewport allows with its margins.
        const QSize port = view->maximumViewportSize();
        const double room = 2.0 * DesignView::fitMarginPixels;
        // The smaller of the two ratios of viewport-less-margins to the 1875 work area. For a 980
        // × 640 viewport and a 20-pixel margin, that is min(940, 600) / 1875 = 0.32.
        const double expected = qMin((port.width() - room) / 1875.0, (port.height() - room) / 1875.0);
        QVERIFY(qAbs(view->transform().m11() - expected) < 1e-9);
        QCOMPARE(view->transform().m22(), view->transform().m11());
        QVERIFY(!view->isScrollAllowed());
        // The whole work area is in sight.
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        // The viewport mapped back to the scene is the visible area, and it must contain the whole
        // 1875 × 1875 work area.
        QVERIFY2(shown.contains(QRectF(0, 0, 1875, 1875)), qPrintable(QString("%1 %2 %3 %4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    }

    void windowFallsBackToANewDocument()
    {
        DesignWindow window;
        // The zero-delay timer runs once the modal box's own event loop is going and closes
        // whatever modal widget is active, so openDesign returns without waiting for a user.
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        // A failed open leaves a fresh, unmodified document with a drawing layer; a real fixture
        // then opens with drawn items.
        QVERIFY(!window.openDesign("/nonexistent/design.svg"));
        QVERIFY(window.svgView()->drawingLayer());
        QVERIFY(!window.svgView()->isModified());
        QVERIFY(window.openDesign(ScriboTest::dataPath("svg2gcode__shapes.svg")));
        QVERIFY(drawnItemCount(window.svgView()->getScene()) > 0);
    }

    void windowTellsOnceWhatTheDesignCannotHonour()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("filtered.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two rects use a filter and one use element points to a missing id; the notice must count
        // each feature.
        file.write("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                   "width='100' height='100'><g>"
                   "<rect width='10' height='10' filter='url(#f)'/><rect width='10' height='10' filter='url(#f)'/>"
                   "<use xlink:href='#nowhere'/></g></svg>");
        file.close();
        DesignWindow window;
        QVERIFY(window.openDesign(path));
        // Exactly one notice, found by its object name, lists every feature with its count.
        const QList<QMessageBox *> notices = window.findChildren<QMessageBox *>(QStringLiteral("designNotice"));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first()->text().contains(QStringLiteral("2 × filter")), qPrintable(notices.first()->text()));
        QVERIFY(notices.first()->text().contains(QStringLiteral("1 × use")));
        notices.first()->close();

        // A design honoured in full opens without one.
        DesignWindow quiet;
        // A design with no such features opens with no notice.
        QVERIFY(quiet.openDesign(ScriboTest::dataPath("jobs/vector.svg")));
        QVERIFY(quiet.findChildren<QMessageBox *>(QStringLiteral("designNotice")).isEmpty());
    }

    // Defaults filled in while a design is built reach every reader of the
    // document with the values of that moment, and never overwrite a value
    // the element was given meanwhile.
    void filledInDefaultsReachEveryReader()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("bare.svg"),
                                       svgWith("width='100' height='100'",
                                               "<g id='group'><rect id='r' x='1' y='1' width='10' height='10'/>"
                                               "<path id='p' d='M 0 0 L 5 5'/>"
                                               "<path id='q' d='M 0 0 L 5 5' lumacraft:scanTimes='4'/></g>"
                                               "<path id='given' d='M 0 0 L 5 5'/>"
                                               "<path id='removed' d='M 0 0 L 5 5'/>"));
        Document doc;
        // Seven values are set before loading; the checks below read the first as scanTimes 2, the
        // second as scanBuffer 0.5, and 0.25 as XMotorMovementError.
        doc.view.getScene()->defaultParameters = {2, 0.5, 0.1, 0, 0, 0.25, 0.25};
        QVERIFY(doc.load(path));
        // Later defaults apply to later elements only.
        doc.view.getScene()->defaultParameters = {9, 9, 9, 9, 9, 9, 9};

        // Returns the node of the scene item whose element has the given id, or null.
        auto node = [&doc](const char *id) {
            const QList<QGraphicsItem *> items = doc.view.getScene()->items();
            for (QGraphicsItem *item : items) {
                Node *n = itemNode(item);
                if (n && n->peekElement().attribute(QStringLiteral("id")) == QLatin1String(id))
                    return n;
            }
            return static_cast<Node *>(nullptr);
        };
        QVERIFY(node("given") && node("removed") && node("group"));
        QDomElement given = node("given")->peekElement();
        // given gets scanTimes 6 written straight on its element; removed has the attribute
        // cleared through setTrait.
        given.setAttribute(QStringLiteral("lumacraft:scanTimes"), QStringLiteral("6"));
        QVERIFY(node("removed")->setTrait(QStringLiteral("lumacraft:scanTimes"), QString()));

        // A copy of the group carries its members' defaults.
        const QDomElement copy = node("group")->domElem().cloneNode(true).toElement();
        QCOMPARE(getElementById(copy, QStringLiteral("p")).attribute(QStringLiteral("lumacraft:scanTimes")),
                 QStringLiteral("2"));
        QCOMPARE(getElementById(copy, QStringLiteral("r")).attribute(QStringLiteral("lumacraft:scanBuffer")),
                 QStringLiteral("0.5"));

        QDomDocument saved;
        // The saved text is parsed again so the checks see what a reader of the file would see.
        QVERIFY(saved.setContent(doc.view.model()->toBytes()));
        const QDomElement root = saved.documentElement();
        // q keeps its own 4 and given its 6, while removed stays empty. Every element gets the
        // 0.25 load-time default, and none gets a scan power.
        const struct {
            const char *id;
            const char *scanTimes;
            const char *xError;
        } expected[] = {{"r", "2", "0.25"}, {"p", "2", "0.25"}, {"q", "4", "0.25"}, {"given", "6", "0.25"},
                        {"removed", "", "0.25"}};
        for (const auto &e : expected) {
            const QDomElement element = getElementById(root, QLatin1String(e.id));
            QVERIFY2(!element.isNull(), e.id);
            QCOMPARE(element.attribute(QStringLiteral("lumacraft:scanTimes")), QLatin1String(e.scanTimes));
            QCOMPARE(element.attribute(QStringLiteral("lumacraft:XMotorMovementError")), QLatin1String(e.xError));
            QVERIFY(!element.hasAttribute(QStringLiteral("lumacraft:scanPower")));
        }
        // None of these changes marks the document modified.
        QVERIFY(!doc.view.isModified());
    }

    void windowGivesElementsTheStoredItemDefaults()
    {
        // Stored item defaults under the itemProperty group; the last value cannot be parsed as a
        // number.
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        settings.setValue(QStringLiteral("itemProperty/scanGap"), 0.1);
        settings.setValue(QStringLiteral("itemProperty/scanTimes"), 2);
        settings.setValue(QStringLiteral("itemProperty/engraveXErr"), QStringLiteral("not a number"));
        settings.sync();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bare.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                   "<rect id='r' x='1' y='1' width='10' height='10'/></svg>");
        file.close();

        DesignWindow window;
        QVERIFY(window.openDesign(path));
        const QDomElement rect = getElementById(window.svgView()->model()->domDocument().documentElement(), QStringLiteral("r"));
        // The stored scanGap appears as the scanAccuracy attribute; scanTimes keeps its name.
        QCOMPARE(rect.attribute(QStringLiteral("lumacraft:scanAccuracy")), QStringLiteral("0.1"));
        QCOMPARE(rect.attribute(QStringLiteral("lumacraft:scanTimes")), QStringLiteral("2"));
        // A damaged stored value falls back to the factory value.
        QCOMPARE(rect.attribute(QStringLiteral("lumacraft:XMotorMovementError")), QStringLiteral("0"));
        // Removes the stored values written above.
        settings.clear();
    }
};

SCRIBO_TEST_MAIN(TestSVGView)
#include "test_svgview.moc"
