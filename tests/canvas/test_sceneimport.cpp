/*
 * Tests how files and SVG text are brought into the design: by dropping URLs on the canvas
 * viewport, or through the scene's importFile, addDxf and addSvg, each of which returns an
 * ImportOutcome with an added flag and a message. The helpers in the anonymous namespace write
 * DXF, plotter, PNG, Targa and gzip bytes to the fixture's temporary directory, replay a
 * drag-and-drop and collect the message boxes whose object name is "importMessage". Each test
 * builds its own CanvasFixture and then checks the layer's DOM elements, the selected items and
 * the undo stack. Every test relies on cleanup closing leftover message boxes, so one test's
 * failures are never counted in the next.
 */
#include "canvasfixture.h"
#include "common/testenvironment.h"
#include "common/testpictures.h"

#include "canvas/designview.h"
#include "canvas/undo.h"
#include "document/svgdocument.h"
#include "document/svgvalues.h"

#include <QBuffer>
#include <QGraphicsPathItem>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <zlib.h>

namespace {

// Returns the path even when the file could not be opened, so a write failure shows up later as an
// import failure rather than here.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// An uncompressed 24-bit Targa picture, bottom-up, with the version 2 footer Qt's reader wants.
QByteArray tgaOf(int width, int height)
{
    // The 18-byte Targa header: byte 2 is the image type (2 is uncompressed true colour), bytes 12
    // to 15 are width and height little-endian, and byte 16 is bits per pixel; all other bytes
    // stay zero, which leaves byte 17's origin flag at bottom-left.
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width & 0xff);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xff);
    bytes[15] = char(height >> 8);
    bytes[16] = 24;
    // Three bytes per pixel of uniform grey, matching the 24 bits per pixel set above.
    bytes += QByteArray(width * height * 3, '\x40');
    // The footer is two zero 4-byte offsets (no extension or developer area) followed by the
    // signature and its terminating NUL, 26 bytes in all.
    bytes += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.") + QByteArray(1, '\0');
    return bytes;
}

QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of a bare zlib stream,
    // which is what an .svgz file holds.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case compressed size, and the extra 32 bytes leave room for the
    // gzip header and trailer, so one deflate call with Z_FINISH can finish the whole stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes actually produced.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A line of 10 units; in millimetres unless another header is given.
QByteArray lineDxf(int insUnits = 4)
{
    // A negative insUnits leaves the HEADER section out entirely; any other value is written as
    // the $INSUNITS variable (group 70), e.g. 4 for millimetres, 6 for metres or 14 for decimetres
    // as the unit tests below use.
    const QByteArray header = insUnits < 0 ? QByteArray()
                                           : "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + QByteArray::number(insUnits)
            + "\n0\nENDSEC\n";
    // One LINE on layer 0 from (0,0), groups 10/20, to (10,0), groups 11/21, so it is 10 drawing
    // units wide and has no height.
    return header + "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

void dropUrls(QWidget *viewport, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    // All three events use the same centre point and mime data, as a real drag would.
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // The drop is only sent after both the enter and the move were accepted; a failed QVERIFY here
    // returns from this helper, and the failure is recorded for the calling test.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

// Scans every live widget, so it finds message boxes wherever they were parented, but only those
// named "importMessage".
QList<QMessageBox *> importMessages()
{
    QList<QMessageBox *> boxes;
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == QLatin1String("importMessage"))
            boxes.append(box);
    }
    return boxes;
}

void closeMessages()
{
    for (QMessageBox *box : importMessages())
        box->close();
    // Flushes pending deferred deletions, so boxes scheduled for deletion are really gone before
    // the next test counts them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSceneImport : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this after every test function, including failed ones.
    void cleanup() { closeMessages(); }

    void droppedFilesComeInOrderOneUndoEach()
    {
        CanvasFixture canvas(QStringLiteral("<rect id='r' x='0' y='0' width='10' height='10'/>"));
        // The suffixes use mixed case here to check that file types are recognised regardless of
        // the suffix's letter case.
        const QString dxf = writeFile(canvas.dir, QStringLiteral("line.DXF"), lineDxf());
        const QString plt = writeFile(canvas.dir, QStringLiteral("plot.Plt"), "IN;SP1;PU0,0;PD400,0,400,400;");
        const QString png = writeFile(canvas.dir, QStringLiteral("dot.pNg"), ScriboTest::solidPng(30, 20));
        const int before = canvas.view()->commands()->count();
        dropUrls(canvas.viewport(),
                 {QUrl::fromLocalFile(dxf), QUrl::fromLocalFile(plt), QUrl::fromLocalFile(png)});
        QList<QDomElement> elements = canvas.layerElements();
        // The fixture's rect plus one element per dropped file, in drop order: the DXF and plotter
        // files become paths, the PNG an image.
        QCOMPARE(elements.size(), 4);
        QCOMPARE(elements.at(1).tagName(), QStringLiteral("path"));
        QCOMPARE(elements.at(2).tagName(), QStringLiteral("path"));
        QCOMPARE(elements.at(3).tagName(), QStringLiteral("image"));
        // The image keeps its 30 pixel width as its width in design units.
        QCOMPARE(elements.at(3).attribute(QStringLiteral("width")), QStringLiteral("30.000000"));
        // Each file is its own undo command, not one command for the whole drop.
        QCOMPARE(canvas.view()->commands()->count(), before + 3);
        QVERIFY(importMessages().isEmpty());
        // The last file is selected.
        QCOMPARE(canvas.scene()->selectedItems().size(), 1);
        QCOMPARE(itemNode(canvas.scene()->selectedItems().first())->domElem(), elements.at(3));

        // Undo takes the files out in reverse order: the image first (4 to 3), then the plot and
        // the line (down to 1); redo brings the line back (2).
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements().size(), 3);
        canvas.view()->undo();
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements().size(), 1);
        canvas.view()->redo();
        QCOMPARE(canvas.layerElements().size(), 2);
    }

    void urlsThatAreNoLocalFilesAreSkipped()
    {
        // Starts from an empty layer, so the count below is exactly the number of imported files.
        CanvasFixture canvas{QString()};
        const QString first = writeFile(canvas.dir, QStringLiteral("a.plt"), "SP1;PU0,0;PD40,0;");
        const QString third = writeFile(canvas.dir, QStringLiteral("c.plt"), "SP1;PU0,0;PD0,40;");
        // The https URL sits between two local files, so this checks that skipping it doesn't stop
        // the files after it.
        dropUrls(canvas.viewport(), {QUrl::fromLocalFile(first), QUrl(QStringLiteral("https://example.com/b.plt")),
                                     QUrl::fromLocalFile(third)});
        QCOMPARE(canvas.layerElements().size(), 2);
    }

    void failuresGiveOneMessageEach()
    {
        CanvasFixture canvas{QString()};
        const QString empty = writeFile(canvas.dir, QStringLiteral("empty.dxf"), QByteArray());
        // A valid 1x1 PNG whose eight bytes at offset 16, the IHDR width and height in the PNG
        // layout, are replaced so the header claims a picture far larger than the data it holds.
        const QString huge = writeFile(canvas.dir, QStringLiteral("huge.png"), [] {
            QByteArray png = ScriboTest::solidPng(1, 1);
            const char size[8] = {0, 0, 0x3e, char(0x80), 0, 0, 0x3e, char(0x80)};
            png.replace(16, 8, QByteArray(size, 8));
            return png;
        }());
        const QString other = writeFile(canvas.dir, QStringLiteral("notes.txt"), "hello");
        const QString good = writeFile(canvas.dir, QStringLiteral("good.plt"), "SP1;PU0,0;PD40,0;");
        dropUrls(canvas.viewport(), {QUrl::fromLocalFile(empty), QUrl::fromLocalFile(huge),
                                     QUrl::fromLocalFile(other), QUrl::fromLocalFile(good)});
        // Only the plotter file is added; the empty DXF, the oversized PNG and the unknown .txt
        // suffix each fail.
        QCOMPARE(canvas.layerElements().size(), 1);
        const QList<QMessageBox *> boxes = importMessages();
        // One box per failed file, and none for the success.
        QCOMPARE(boxes.size(), 3);
        QStringList texts;
        for (QMessageBox *box : boxes)
            texts << box->text();
        const QString all = texts.join(QLatin1Char('\n'));
        // Every failure message names its file; all texts are printed if the check fails.
        QVERIFY2(all.contains(QStringLiteral("empty.dxf")) && all.contains(QStringLiteral("huge.png"))
                     && all.contains(QStringLiteral("notes.txt")),
                 qPrintable(all));
    }

    // The notice names the unit a drawing was read in when that is not
    // plainly millimetres.
    void theDrawingUnitIsTold_data()
    {
        QTest::addColumn<int>("insUnits");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("notice");
        // 10 drawing units of the test line become 125 design units when read as millimetres (12.5
        // units per mm); metres give 10 × 1000 × 12.5 = 125000 and decimetres 10 × 100 × 12.5 =
        // 12500.
        QTest::newRow("millimetres") << 4 << 125.0 << QString();
        // An $INSUNITS of 0 and a missing header give the same notice, and both fall back to
        // millimetres.
        QTest::newRow("none given") << 0 << 125.0 << "u.dxf：图纸未注明单位，按毫米读取";
        QTest::newRow("no header") << -1 << 125.0 << "u.dxf：图纸未注明单位，按毫米读取";
        QTest::newRow("metres") << 6 << 125000.0 << "u.dxf：图纸单位 米 → 毫米 ×1000";
        QTest::newRow("decimetres") << 14 << 12500.0 << "u.dxf：图纸单位 分米 → 毫米 ×100";
    }
    void theDrawingUnitIsTold()
    {
        QFETCH(int, insUnits);
        QFETCH(double, width);
        QFETCH(QString, notice);
        CanvasFixture canvas{QString()};
        const QString dxf = writeFile(canvas.dir, QStringLiteral("u.dxf"), lineDxf(insUnits));
        // addDxf is called directly, so the notice comes back in the outcome instead of in a
        // message box.
        const Scene::ImportOutcome outcome = canvas.scene()->addDxf(dxf);
        QVERIFY(outcome.added);
        QCOMPARE(outcome.message, notice);
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 1);
        auto *item = static_cast<QGraphicsPathItem *>(canvas.layerItemFor(elements.first()));
        // The width is measured after mapping the path through the item's scene transform, so any
        // scaling held in that transform is counted.
        const QRectF box = item->sceneTransform().map(item->path()).boundingRect();
        // The tolerance is relative (one part in a thousand), so it stays meaningful across the
        // 125 to 125000 range.
        QVERIFY2(std::abs(box.width() - width) < width * 1e-3, qPrintable(QString::number(box.width())));
    }

    void dxfIsCentredAndMirrored()
    {
        CanvasFixture canvas{QString()};
        // No HEADER, so millimetres apply; the line runs from (0,0) to (10,4).
        const QString dxf = writeFile(canvas.dir, QStringLiteral("l.dxf"),
                                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n4\n0\nENDSEC\n0\nEOF\n");
        const Scene::ImportOutcome outcome = canvas.scene()->addDxf(dxf);
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 1);
        const QPainterPath path = canvas.layerItemFor(elements.first())->sceneTransform().map(
            static_cast<QGraphicsPathItem *>(canvas.layerItemFor(elements.first()))->path());
        // 10 x 4 mm = 125 x 50 units in the middle of 1875 x 1875, y flipped.
        QCOMPARE(path.elementAt(0).x, 875.0);
        QCOMPARE(path.elementAt(0).y, 962.5);
        QCOMPARE(path.elementAt(1).x, 1000.0);
        QCOMPARE(path.elementAt(1).y, 912.5);
    }

    void picturesLargerThanTheAreaAreScaledDown()
    {
        CanvasFixture canvas{QString()};
        // 3750 pixels wide is twice the 1875 unit area.
        const QString png = writeFile(canvas.dir, QStringLiteral("wide.png"), ScriboTest::solidPng(3750, 10));
        const Scene::ImportOutcome outcome = canvas.scene()->importFile(png);
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        QVERIFY(!outcome.message.isEmpty()); // tells that it was scaled
        const QDomElement image = canvas.layerElements().last();
        // Scaled by 1875 / 3750 = 0.5 on both axes, so the 10 pixel height becomes 5 and the
        // aspect ratio is kept.
        QCOMPARE(image.attribute(QStringLiteral("width")), QStringLiteral("1875.000000"));
        QCOMPARE(image.attribute(QStringLiteral("height")), QStringLiteral("5.000000"));
    }

    // The picture dialog offers Targa files; they carry no signature, the suffix tells.
    void targaPicturesAreAccepted()
    {
        CanvasFixture canvas{QString()};
        // The mixed-case suffix is the only thing marking the file as Targa.
        const QString tga = writeFile(canvas.dir, QStringLiteral("small.Tga"), tgaOf(40, 10));
        const Scene::ImportOutcome outcome = canvas.scene()->importFile(tga);
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        QCOMPARE(canvas.layerElements().last().attribute(QStringLiteral("width")), QStringLiteral("40.000000"));
    }

    void svgInsertion_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QStringList>("insertedChildren"); // tags of the inserted element's children
        QTest::addColumn<bool>("wrapped");
        // A single top-level group is inserted as itself, keeping its id, with the defs moved in
        // ahead of its children.
        QTest::newRow("one group and defs")
            << "<svg xmlns='http://www.w3.org/2000/svg'><defs><linearGradient id='g1'/></defs>"
               "<g id='top'><rect width='5' height='5'/></g></svg>"
            << QStringList{"defs", "rect"} << false;
        // Several top-level shapes or groups are gathered into a new group that has no id.
        QTest::newRow("shapes side by side")
            << "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/><circle r='3'/></svg>"
            << QStringList{"rect", "circle"} << true;
        QTest::newRow("two groups") << "<svg xmlns='http://www.w3.org/2000/svg'><g><rect width='1' height='1'/></g><g><circle r='1'/></g></svg>"
                                    << QStringList{"g", "g"} << true;
        // Only a group directly under the svg root counts; one inside defs doesn't, so this input
        // is wrapped.
        QTest::newRow("group inside defs is not the top group")
            << "<svg xmlns='http://www.w3.org/2000/svg'><defs><g id='d'/></defs><path d='M0 0L5 5'/></svg>"
            << QStringList{"defs", "path"} << true;
        // title and metadata are not carried over and don't count against the single top group, so
        // the group with its circle is inserted unchanged.
        QTest::newRow("metadata left behind")
            << "<svg xmlns='http://www.w3.org/2000/svg'><title>t</title><metadata/><g id='only'><circle r='2'/></g></svg>"
            << QStringList{"circle"} << false;
    }
    void svgInsertion()
    {
        QFETCH(QString, svg);
        QFETCH(QStringList, insertedChildren);
        QFETCH(bool, wrapped);
        CanvasFixture canvas(QStringLiteral("<rect id='r' width='1' height='1'/>"));
        const int before = canvas.view()->commands()->count();
        const Scene::ImportOutcome outcome = canvas.scene()->addSvg(svg);
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 2);
        const QDomElement inserted = elements.at(1);
        QCOMPARE(inserted.tagName(), QStringLiteral("g"));
        // An id on the inserted group means the SVG's own group was used; a wrapper made on import
        // has none.
        QCOMPARE(inserted.hasAttribute(QStringLiteral("id")), !wrapped);
        QStringList tags;
        for (QDomElement e = inserted.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            tags << e.tagName();
        QCOMPARE(tags, insertedChildren);
        // The whole insertion is a single undo command, whatever it contains.
        QCOMPARE(canvas.view()->commands()->count(), before + 1);
        // What it holds is selected; one undo takes it all out.
        const QList<QGraphicsItem *> selected = canvas.scene()->selectedItems();
        QVERIFY(!selected.isEmpty());
        for (QGraphicsItem *item : selected) {
            QDomNode n = itemNode(item)->domElem();
            // Walks up from each selected item's element to check that it lies inside the inserted
            // group.
            while (!n.isNull() && n != inserted)
                n = n.parentNode();
            QCOMPARE(n, QDomNode(inserted));
        }
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements().size(), 1);
    }

    void collidingIdsAreRenamedWithTheirReferences()
    {
        // The design already uses the id "grad", so the imported gradient's id collides with it.
        CanvasFixture canvas(QStringLiteral("<rect id='grad' width='1' height='1'/>"));
        const Scene::ImportOutcome outcome = canvas.scene()->addSvg(QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
            "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>"
            "<defs><linearGradient id='grad'/><linearGradient id='other' xlink:href='#grad'/></defs>"
            "<rect inkscape:label='x' width='5' height='5' style='fill:url(#grad)'/><circle r='1' fill='url( #grad )'/></svg>"));
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        const QDomElement inserted = canvas.layerElements().at(1);
        const QDomElement defs = inserted.firstChildElement(QStringLiteral("defs"));
        const QDomElement gradient = defs.firstChildElement();
        // The colliding id gets the suffix "-2", and every reference follows it: the xlink:href,
        // the url() inside the style, and the fill attribute, whose spaces are dropped in the
        // rewrite.
        QCOMPARE(gradient.attribute(QStringLiteral("id")), QStringLiteral("grad-2"));
        QCOMPARE(gradient.nextSiblingElement().attribute(QStringLiteral("xlink:href")), QStringLiteral("#grad-2"));
        QCOMPARE(inserted.firstChildElement(QStringLiteral("rect")).attribute(QStringLiteral("style")),
                 QStringLiteral("fill:url(#grad-2)"));
        QCOMPARE(inserted.firstChildElement(QStringLiteral("circle")).attribute(QStringLiteral("fill")),
                 QStringLiteral("url(#grad-2)"));
        // The design's own element keeps its id; the namespace came along.
        QCOMPARE(canvas.layerElements().at(0).attribute(QStringLiteral("id")), QStringLiteral("grad"));
        // The imported inkscape:label needs its namespace, so the xmlns:inkscape declaration is
        // added to the design's root element.
        QVERIFY(canvas.view()->model()->domDocument().documentElement().hasAttribute(QStringLiteral("xmlns:inkscape")));
    }

    void physicalSizeIsKept()
    {
        CanvasFixture canvas{QString()};
        // 20 mm wide: 250 design units, whatever the viewBox says.
        const Scene::ImportOutcome outcome = canvas.scene()->addSvg(QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' width='20mm' height='10mm' viewBox='0 0 200 100'>"
            "<rect width='200' height='100'/></svg>"));
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        QGraphicsItem *item = canvas.layerItemFor(canvas.layerElements().last());
        QVERIFY(item);
        // The scene bounding rect is checked, so the 20 mm × 10 mm size must survive the viewBox
        // scaling: 250 × 125 units at 12.5 units per mm.
        const QRectF box = item->sceneBoundingRect();
        // The hit band of the outline adds a little around it.
        QVERIFY2(std::abs(box.width() - 250) < 3 && std::abs(box.height() - 125) < 3,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    }

    void svgzFilesAreUnpacked()
    {
        CanvasFixture canvas{QString()};
        // The upper-case suffix also checks that .svgz is recognised regardless of letter case.
        const QString file = writeFile(
            canvas.dir, QStringLiteral("packed.SVGZ"),
            gzip("<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"));
        const Scene::ImportOutcome outcome = canvas.scene()->importFile(file);
        QVERIFY2(outcome.added, qPrintable(outcome.message));
        QCOMPARE(canvas.layerElements().size(), 1);
    }

    void badSvgAddsNothing_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::newRow("empty") << QString();
        QTest::newRow("not xml") << QStringLiteral("<svg");
        QTest::newRow("not svg") << QStringLiteral("<html/>");
        // Parses as SVG but holds only an empty defs, so nothing would be drawn.
        QTest::newRow("nothing drawn") << QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'><defs/></svg>");
        // Each of the eight entities repeats the one before it ten times, starting from ten
        // characters, so fully expanding the last one would produce 10 × 10^8 = 10^9 characters.
        QString laughs = QStringLiteral("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>");
        QString previous = QStringLiteral("a");
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("e%1").arg(i);
            laughs += QStringLiteral("<!ENTITY %1 '%2'>").arg(name, QStringLiteral("&%1;").arg(previous).repeated(10));
            previous = name;
        }
        laughs += QStringLiteral("]><svg xmlns='http://www.w3.org/2000/svg'><text>&%1;</text></svg>").arg(previous);
        QTest::newRow("entity expansion") << laughs;
    }
    void badSvgAddsNothing()
    {
        QFETCH(QString, svg);
        CanvasFixture canvas{QString()};
        const int before = canvas.view()->commands()->count();
        const Scene::ImportOutcome outcome = canvas.scene()->addSvg(svg);
        // Every bad input must fail with a message, add no element and push no undo command.
        QVERIFY(!outcome.added);
        QVERIFY(!outcome.message.isEmpty());
        QCOMPARE(canvas.layerElements().size(), 0);
        QCOMPARE(canvas.view()->commands()->count(), before);
    }
};

SCRIBO_TEST_MAIN(TestSceneImport)
#include "test_sceneimport.moc"
