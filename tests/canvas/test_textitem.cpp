/*
 * Qt Test cases for the canvas item that shows a text element. Most cases build a small SVG
 * document in a CanvasFixture, find the GraphicsTextItem made for an element id, and check its
 * layout state: position, direction, alignment, spacings, per-character positions, outline, brush
 * and pen. Others drive the view with synthetic clicks and key events to place, edit and commit a
 * text and check the undo stack. Pixel checks go through paintedPixels, which renders one item
 * into an image. Each slot builds its own fixture or window, so no state passes from one case to
 * the next.
 */
#include "canvasfixture.h"
#include "canvas/graphicstextitem.h"
#include "canvas/selectitem.h"
#include "canvas/undo.h"
#include "common/testenvironment.h"
#include "app/designwindow.h"
#include "document/svgdocument.h"
#include "document/svgtext.h"
#include "document/svgvalues.h"
#include "document/textelement.h"
#include "document/textoutline.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>

namespace {

// Shared font style, put into documents through their %1 placeholder, so glyph metrics and the
// pixel thresholds below rest on one family at 50px.
const char Style[] = "font-family:DejaVu Sans;font-size:50px";

GraphicsTextItem *textItem(QGraphicsItem *item)
{
    // The type() check comes before the static_cast, so a null item or an item of another kind
    // gives nullptr rather than a wrong cast; callers then test the result with QVERIFY.
    return item && item->type() == ItemType::Text ? static_cast<GraphicsTextItem *>(item) : nullptr;
}

// Paints the item alone into an image; the number of pixels of `color` (or of
// any non-white pixel when `color` is invalid).
int paintedPixels(GraphicsTextItem *item, const QColor &color = QColor())
{
    const QRectF bounds = item->boundingRect();
    // Huge texts are painted scaled down, into at most 600 pixels.
    const double scale = std::min(1.0, 600 / std::max(1.0, std::max(bounds.width(), bounds.height())));
    // The extra 20 pixels are a 10-pixel margin on each side, matched by the translate(10, 10)
    // below; with the 0.5 scale above the image is 620 by 170.
    QImage image(int(bounds.width() * scale) + 20, int(bounds.height() * scale) + 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so painting has ended before the pixels are read.
        QPainter painter(&image);
        painter.translate(10, 10);
        painter.scale(scale, scale);
        // The margin is applied in image pixels, then the scale, then the move of the bounds'
        // top-left to the origin, so item coordinates land inside the margin.
        painter.translate(-bounds.topLeft());
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A given colour must match exactly, so anti-aliased edge pixels are not counted for
            // it; with no colour, every pixel that is not pure white counts.
            if (color.isValid() ? pixel == color : pixel != QColor(Qt::white))
                ++count;
        }
    }
    return count;
}

// Sends a press and then a release with no modifiers; sendEvent delivers them at once, so the
// effect can be checked on return. Keys such as Backspace pass an empty text.
void type(QWidget *target, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

// Each slot runs on its own; a slot named with _data supplies the rows for the slot of the same
// name.
class TestTextItem : public QObject
{
    Q_OBJECT

private slots:
    // The element's attributes reach the item.
    void buildsFromElement_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("wordSpacing");
        QTest::addColumn<double>("lineSpacing");
        // With no attributes the item is horizontal (1) and left-aligned (0), with word spacing 3
        // and line spacing 5.
        QTest::newRow("defaults") << QString() << 1 << 0 << 3.0 << 5.0;
        QTest::newRow("vertical centred") << "lumaCraft:TextDirection='V' lumaCraft:Alignment='AlignCenter'" << 0
                                          << 2 << 3.0 << 5.0;
        QTest::newRow("right") << "lumaCraft:Alignment='AlignRight'" << 1 << 1 << 3.0 << 5.0;
        QTest::newRow("spacings") << "lumaCraft:WordSpacing='-2.5' lumaCraft:LineSpacing='40'" << 1 << 0 << -2.5
                                  << 40.0;
        // Values that are not recognised leave direction and alignment at their defaults.
        QTest::newRow("unknown values: left, horizontal")
            << "lumaCraft:TextDirection='diagonal' lumaCraft:Alignment='justify'" << 1 << 0 << 3.0 << 5.0;
        // A spacing that does not parse as a number keeps the default rather than becoming zero.
        QTest::newRow("unreadable spacing: default") << "lumaCraft:WordSpacing='wide'" << 1 << 0 << 3.0 << 5.0;
    }

    void buildsFromElement()
    {
        QFETCH(QString, attributes);
        QFETCH(int, direction);
        QFETCH(int, alignment);
        QFETCH(double, wordSpacing);
        QFETCH(double, lineSpacing);
        // The element stands at (100, 200) and holds two lines, "AB" and "C"; %2 adds the row's
        // attributes.
        CanvasFixture canvas(QStringLiteral("<text rotate='0' id='t' x='100' y='200' style='%1' %2>AB\nC</text>")
                                 .arg(QLatin1String(Style), attributes));
        auto *text = dynamic_cast<TextElement *>(canvas.node("t"));
        QVERIFY(text);
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item);
        QCOMPARE(item->pos(), QPointF(100, 200));
        QCOMPARE(item->direction, direction);
        QCOMPARE(item->alignment, alignment);
        QCOMPARE(item->wordSpacing, wordSpacing);
        QCOMPARE(item->lineSpacing, lineSpacing);
        QCOMPARE(item->toPlainText(), QStringLiteral("AB\nC"));
        // There is one more position than characters: "AB\nC" has 4 characters, including the
        // newline, so there are 5 positions, the last one after the final character.
        QCOMPARE(item->charPositions.size(), 5);
        QCOMPARE(item->font().family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!item->outline.isEmpty());
        // The item's bounds are exactly the box of its glyph outline.
        QCOMPARE(item->boundingRect(), item->outline.boundingRect());
        // Missing parameters were filled in and written, as for every drawable element.
        QVERIFY(text->domElem().hasAttribute("lumacraft:scanTimes"));
    }

    // Fill and stroke: a text without fill is black, without stroke unstroked;
    // a tspan takes what it lacks from its text.
    void brushAndPen()
    {
        // Three cases: a plain text, a stroke-only text, and a tspan whose fill comes only from
        // its parent text.
        CanvasFixture canvas(QStringLiteral(
            "<text rotate='0' id='plain' style='%1'>A</text>"
            "<text rotate='0' id='outlined' style='%1;fill:none;stroke:#ff0000'>A</text>"
            "<text rotate='0' id='parent' style='%1;fill:#00ff00'><tspan id='span'>A</tspan></text>")
                                 .arg(QLatin1String(Style)));
        GraphicsTextItem *plain = textItem(canvas.item("plain"));
        QVERIFY(plain);
        QCOMPARE(plain->brush, QBrush(Qt::black));
        QCOMPARE(plain->pen.style(), Qt::NoPen);
        GraphicsTextItem *outlined = textItem(canvas.item("outlined"));
        QCOMPARE(outlined->brush.style(), Qt::NoBrush);
        QCOMPARE(outlined->pen.color(), QColor(Qt::red));
        GraphicsTextItem *span = textItem(canvas.item("span"));
        QVERIFY(span);
        QCOMPARE(span->brush.color(), QColor(Qt::green));
        QCOMPARE(span->toPlainText(), QStringLiteral("A"));
        // A tspan without its own position stands at its text's origin.
        QCOMPARE(span->pos(), QPointF(0, 0));
        // Painting shows the colours.
        QVERIFY(paintedPixels(plain, Qt::black) > 50);
        QVERIFY(paintedPixels(span, Qt::green) > 50);
        // Stroke-only glyphs cover fewer pixels than filled ones, hence the lower threshold; with
        // fill none, no black pixel may appear.
        QVERIFY(paintedPixels(outlined, Qt::red) > 10);
        QCOMPARE(paintedPixels(outlined, Qt::black), 0);
    }

    // Property changes through the scene are kept by the node and lay the
    // text out again.
    void propertyChangesLayOutAgain()
    {
        // The first line "A" is shorter than "ABC", so right alignment must move its first
        // character to the right.
        CanvasFixture canvas(QStringLiteral("<text rotate='0' id='t' style='%1'>A\nABC</text>").arg(QLatin1String(Style)));
        auto *text = dynamic_cast<TextElement *>(canvas.node("t"));
        QVERIFY(text);
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item);
        Scene *scene = canvas.scene();
        // Each change goes through the scene as a user's change would; the test deletes whatever
        // setNodeAttribute returns.
        auto set = [&](const QString &name, const QString &value) { delete scene->setNodeAttribute(text, name, value); };
        const QPointF firstLeft = item->charPositions.at(0);
        set(NativeAttribute::Alignment, QStringLiteral("AlignRight"));
        QCOMPARE(text->alignment, AlignRight);
        // Right alignment lines up the short line's end with the long line's end, so its first
        // character has a larger x.
        QVERIFY(item->charPositions.at(0).x() > firstLeft.x());
        set(NativeAttribute::TextDirection, QStringLiteral("V"));
        QCOMPARE(text->textDirection, TextVertical);
        QCOMPARE(item->direction, 0);
        // Position 2 is the first character of the second line, after "A" and the newline; in
        // vertical text that line is a column to the right of the first.
        QCOMPARE(item->charPositions.at(2).x() > 0, true);
        const double width = item->boundingRect().width();
        set(NativeAttribute::LineSpacing, QStringLiteral("100"));
        // In vertical text the lines stand side by side, so raising the line spacing from 5 to 100
        // widens the box by more than 90.
        QVERIFY(item->boundingRect().width() > width + 90);
        set(NativeAttribute::WordSpacing, QStringLiteral("50"));
        QCOMPARE(text->wordSpacing, 50.0);
        QCOMPARE(item->wordSpacing, 50.0);
        const double height = item->boundingRect().height();
        set(QStringLiteral("font-size"), QStringLiteral("100px"));
        QVERIFY(item->boundingRect().height() > height);
        set(QStringLiteral("word"), QStringLiteral("XY"));
        QCOMPARE(item->charPositions.size(), 3);
        set(QStringLiteral("fill"), QStringLiteral("#0000ff"));
        QCOMPARE(item->brush.color(), QColor(Qt::blue));
    }

    // The text tool places a text in editing; typing edits it; clicking away
    // writes it into the element as one undo step, which undoes.
    void textToolAndTyping()
    {
        // An empty document, so the only layer element afterwards is the text this click places.
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Text);
        canvas.click(QPointF(300, 300));
        // Placing a text switches the tool back to Select.
        QCOMPARE(canvas.view()->doodleTool(), DoodleTool::Select);
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 1);
        QCOMPARE(elements.first().tagName(), QStringLiteral("text"));
        GraphicsTextItem *item = textItem(canvas.layerItemFor(elements.first()));
        QVERIFY(item);
        QVERIFY(item->isEditing());
        // A new text holds "Text", and both the QTextCursor and cursorIndex start after its 4th
        // character.
        QCOMPARE(item->textCursor().position(), 4);
        QCOMPARE(int(item->cursorIndex), 4);
        QVERIFY(item->hasFocus());

        QWidget *target = canvas.viewport();
        type(target, Qt::Key_A, QStringLiteral("a"));
        type(target, Qt::Key_B, QStringLiteral("b"));
        QCOMPARE(item->toPlainText(), QStringLiteral("Textab"));
        type(target, Qt::Key_Backspace);
        QCOMPARE(item->toPlainText(), QStringLiteral("Texta"));
        type(target, Qt::Key_Return);
        type(target, Qt::Key_Z, QStringLiteral("z"));
        QCOMPARE(item->toPlainText(), QStringLiteral("Texta\nz"));
        // "Texta\nz" has 7 characters and so 8 positions; index 6 is the "z", the first character
        // of the second line.
        QCOMPARE(item->charPositions.size(), 8);
        // The second line stands below the first.
        QVERIFY(item->charPositions.at(6).y() > item->charPositions.at(0).y());
        // The caret follows the cursor: at the start of the second line after "z".
        QCOMPARE(int(item->cursorIndex), 7);
        // The caret is drawn centred on the x of the position at cursorIndex.
        QCOMPARE(item->caretShape().boundingRect().center().x(), item->charPositions.at(7).x());
        type(target, Qt::Key_Left);
        QCOMPARE(int(item->cursorIndex), 6);
        // After Left the cursor is already at the line start, so Home keeps the caret on position
        // 6.
        type(target, Qt::Key_Home);
        QCOMPARE(item->caretShape().boundingRect().center().x(), item->charPositions.at(6).x());
        // Delete removes the "z" after the cursor, leaving an empty second line.
        type(target, Qt::Key_Delete);
        QCOMPARE(item->toPlainText(), QStringLiteral("Texta\n"));
        // The element keeps its text until editing ends.
        QCOMPARE(elements.first().firstChild().nodeValue(), QStringLiteral("Text"));

        const int undoBefore = canvas.view()->commands()->count();
        // A click far away from the text ends editing and writes the text into the element.
        canvas.click(QPointF(1500, 1500));
        QVERIFY(!item->isEditing());
        QCOMPARE(elements.first().firstChild().nodeValue(), QStringLiteral("Texta\n"));
        // The whole editing session, with all its keystrokes, becomes exactly one undo command.
        QCOMPARE(canvas.view()->commands()->count(), undoBefore + 1);
        canvas.view()->undo();
        QCOMPARE(elements.first().firstChild().nodeValue(), QStringLiteral("Text"));
        // Undo restores both the element and the item's shown text.
        QCOMPARE(item->toPlainText(), QStringLiteral("Text"));
    }

    // The count is taken after the placing click, so only the commit is measured; unchanged text
    // adds no command.
    void clickingAwayWithoutTypingRecordsNothing()
    {
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Text);
        canvas.click(QPointF(300, 300));
        const int undoBefore = canvas.view()->commands()->count();
        canvas.click(QPointF(1500, 1500));
        QCOMPARE(canvas.view()->commands()->count(), undoBefore);
    }

    // Undoing the placement while the new text is still being edited leaves
    // nothing behind to commit.
    void undoPlacementWhileEditing()
    {
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Text);
        canvas.click(QPointF(300, 300));
        QCOMPARE(canvas.layerElements().size(), 1);
        // Undo removes the element while its item is still in editing.
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements().size(), 0);
        // Clicking away now must not write into the removed element.
        canvas.click(QPointF(1500, 1500));
        canvas.view()->redo();
        QCOMPARE(canvas.layerElements().size(), 1);
        // After redo, the element is back and ending editing again must work.
        canvas.click(QPointF(1500, 1500));
    }

    // A double click puts the caret after the character clicked; left of
    // every character it stands after the first one.
    void doubleClickPlacesCaret_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("expected");
        // A character index of -1 stands for a point above and left of every glyph.
        QTest::newRow("left of everything") << 1 << -1 << 1;
        // Worked example: in "ABC\nDE", B has index 1, so the caret goes after it, at position 2.
        QTest::newRow("on B") << 1 << 1 << 2;
        // Index 4 is "D", after "A", "B", "C" and the newline, so the expected position is 5.
        QTest::newRow("on the second line") << 1 << 4 << 5;
        QTest::newRow("vertical, left of everything") << 0 << -1 << 1;
        QTest::newRow("vertical, on the second column") << 0 << 4 << 5;
    }

    void doubleClickPlacesCaret()
    {
        QFETCH(int, direction);
        QFETCH(int, character);
        QFETCH(int, expected);
        CanvasFixture canvas(QStringLiteral("<text rotate='0' id='t' x='200' y='200' style='%1' lumaCraft:TextDirection='%2'>"
                                            "ABC\nDE</text>")
                                 .arg(QLatin1String(Style), direction == 0 ? "V" : "H"));
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item);
        // The test point is moved by (4, 20) from the character's recorded position; the -1 rows
        // use (-5, -5).
        const QPointF inItem = character < 0 ? QPointF(-5, -5) : item->charPositions.at(character) + QPointF(4, 20);
        // cursorIndexAt is first checked directly in item coordinates, then through the view
        // below.
        QCOMPARE(item->cursorIndexAt(inItem), expected);
        if (character >= 0) {
            // Through a real double click on the design window.
            const QPointF scenePoint = item->mapToScene(inItem);
            // A single click comes before the double-click event, then the release, as a real
            // double click is delivered.
            canvas.click(scenePoint);
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, canvas.at(scenePoint),
                                    canvas.viewport()->mapToGlobal(canvas.at(scenePoint)), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.viewport(), &doubleClick);
            canvas.release(scenePoint);
            QVERIFY(item->isEditing());
            QCOMPARE(item->textCursor().position(), expected);
            // The frame does not cover the text being edited.
            QVERIFY(!canvas.scene()->selectionFrame() || !canvas.scene()->selectionFrame()->scene());
        }
    }

    // Painting with the caret shows the caret colour; without editing none.
    void paintsCaretWhileEditing()
    {
        CanvasFixture canvas(QStringLiteral("<text rotate='0' id='t' style='%1'>AB</text>").arg(QLatin1String(Style)));
        GraphicsTextItem *item = textItem(canvas.item("t"));
        const QColor caret(0xC7, 0x06, 0x40);
        // Only pixels of exactly this caret colour count, and before editing there must be none.
        QCOMPARE(paintedPixels(item, caret), 0);
        // Starting editing puts the cursor at the end, clamped to the two characters of "AB".
        item->setTextRevise();
        QCOMPARE(item->textCursor().position(), 2); // clamped to the text
        QVERIFY(paintedPixels(item, caret) > 20);
        // paintedPixels renders only the bounding rect, so the caret must lie inside it to be
        // counted at all.
        QVERIFY(item->boundingRect().contains(item->caretShape().boundingRect()));
        // Ending editing takes focus away and stops the caret being painted.
        item->removeInputFlag();
        QVERIFY(!item->hasFocus());
        QCOMPARE(paintedPixels(item, caret), 0);
    }

    // Bad input: a result, never a crash or a hang.
    void unusualTexts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("paints");
        // A text with no characters paints nothing, yet still gets an item and one position.
        QTest::newRow("empty text") << QStringLiteral("<text rotate='0' id='t' style='%1'></text>") << false;
        QTest::newRow("font not installed") << QStringLiteral("<text rotate='0' id='t' style='font-family:No Such Face'>Ab</text>")
                                            << true;
        QTest::newRow("zero size") << QStringLiteral("<text rotate='0' id='t' style='font-size:0'>Ab</text>") << true;
        QTest::newRow("negative size") << QStringLiteral("<text rotate='0' id='t' style='font-size:-30px'>Ab</text>") << true;
        QTest::newRow("huge size") << QStringLiteral("<text rotate='0' id='t' style='font-size:1e30px'>A</text>") << true;
        QTest::newRow("size beyond outlines") << QStringLiteral("<text rotate='0' id='t' style='font-size:60000px'>A</text>") << true;
        // The text element's own content is empty here, so its item paints nothing.
        QTest::newRow("tspans only") << QStringLiteral("<text rotate='0' id='t' style='%1'><tspan>A</tspan><tspan>B</tspan></text>")
                                     << false;
        QTest::newRow("invalid characters") << QStringLiteral("<text rotate='0' id='t' style='%1'>A&#xFFFF;&#xD7FF;B</text>") << true;
        QTest::newRow("CJK") << QStringLiteral("<text rotate='0' id='t' style='font-family:WenQuanYi Micro Hei'>中文</text>") << true;
    }

    void unusualTexts()
    {
        QFETCH(QString, body);
        QFETCH(bool, paints);
        // The Style is put in only where the row has a %1; other rows keep their own style.
        CanvasFixture canvas(body.contains("%1") ? body.arg(QLatin1String(Style)) : body);
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item);
        // The rule of one position more than characters holds even for bad input.
        QCOMPARE(item->charPositions.size(), item->toPlainText().size() + 1);
        QCOMPARE(paintedPixels(item) > 0, paints);
        // Zero, negative and missing sizes still give the item's font a positive size.
        QVERIFY(item->font().pointSizeF() > 0);
        // Glyph boxes are true outlines, never a placeholder.
        if (paints)
            QVERIFY(item->boundingRect().height() > 0.3 * item->layout().ascent);
        // The editing state is painted too; the result is ignored, since the case only needs
        // painting to finish.
        item->setTextRevise();
        paintedPixels(item);
    }

    // A real multilingual drawing (tspans, fonts that are not installed,
    // right-to-left scripts): every text gets its item, and job assembly's
    // conversion turns every text with visible content into outlines.
    void realDrawing()
    {
        // This case runs the whole design window, shown and exposed, rather than a fixture.
        DesignWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openDesign(ScriboTest::dataPath(QStringLiteral("inkscape-examples__i18n.svg"))));
        int texts = 0;
        const QList<QGraphicsItem *> items = window.svgView()->getScene()->items();
        for (QGraphicsItem *item : items) {
            GraphicsTextItem *text = textItem(item);
            if (!text)
                continue;
            ++texts;
            // Every text item found in the scene has a node behind it.
            QVERIFY(itemNode(text));
            // Another editor's text: shown as SVG lays it out, by the text's
            // item (its tspans' items stay empty).
            QVERIFY(text->hasFixedLayout());
            paintedPixels(text);
        }
        QCOMPARE(texts, 57); // 32 texts and their 25 tspans

        // The conversion runs on a parsed copy of the serialised model, so the open document is
        // left unchanged.
        QDomDocument copy;
        QVERIFY(copy.setContent(window.svgView()->model()->toText()));
        const QDomNodeList list = copy.elementsByTagName(QStringLiteral("text"));
        const QDomNodeList drawnPaths = copy.elementsByTagName(QStringLiteral("path"));
        // Paths already in the drawing are marked, so outlines made by the conversion can be told
        // apart from them.
        for (int i = 0; i < drawnPaths.size(); ++i)
            drawnPaths.at(i).toElement().setAttribute(QStringLiteral("drawn"), QStringLiteral("1"));
        // The texts are collected first, since each conversion adds paths to the same document
        // while the loop runs.
        QList<QDomElement> textElements;
        for (int i = 0; i < list.size(); ++i)
            textElements.append(list.at(i).toElement());
        for (const QDomElement &text : qAsConst(textElements)) {
            const int before = copy.elementsByTagName(QStringLiteral("path")).size();
            textToPathElements(text, window.svgView()->getScene()->defaultParameters);
            // Paths are counted before and after each conversion to get the number that one text
            // made.
            const int made = copy.elementsByTagName(QStringLiteral("path")).size() - before;
            // Glyphs set beyond the end of their path are not drawn.
            const bool onPath = !text.firstChildElement(QStringLiteral("textPath")).isNull();
            // Zero paths is accepted only for text on a textPath or text that is blank; the id
            // names the text that failed.
            QVERIFY2(made > 0 || onPath || text.text().trimmed().isEmpty(), qPrintable(text.attribute("id")));
        }
        const QDomNodeList made = copy.elementsByTagName(QStringLiteral("path"));
        int outlines = 0;
        for (int i = 0; i < made.size(); ++i) {
            const QDomElement path = made.at(i).toElement();
            if (path.hasAttribute(QStringLiteral("drawn")))
                continue;
            ++outlines;
            bool ok = false;
            // Each new outline's d attribute must parse, with ok set and a non-empty result.
            QVERIFY(!getPathTraitFromString(path.attribute("d"), &ok).isEmpty());
            QVERIFY(ok);
        }
        // Besides the per-text check, the drawing as a whole must yield at least 20 outlines.
        QVERIFY(outlines >= 20);
    }

    // Another editor's text is shown where its layout puts it, by the text's
    // item alone, and stays there in the element when it is moved: the job
    // burns it where the canvas shows it.
    void otherEditorsTextShowsAndMovesWithItsLayout()
    {
        // Unlike the other documents, this text has no rotate attribute, and each tspan has its
        // own x and y, the second one at y 500.
        CanvasFixture canvas(QStringLiteral("<text id='t' x='40' y='300' style='font-family:DejaVu Sans;font-size:80px'>"
                                            "<tspan id='a' x='40' y='300'>Ab</tspan><tspan id='b' x='200' y='500'>Cd</tspan>"
                                            "</text>"));
        auto *text = dynamic_cast<TextElement *>(canvas.node("t"));
        QVERIFY(text);
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item && item->hasFixedLayout());
        for (const char *span : {"a", "b"}) {
            QVERIFY(dynamic_cast<TextElement *>(canvas.node(span)));
            // The tspans have elements and items of their own, but their outlines stay empty.
            QVERIFY(textItem(canvas.item(span))->outline.isEmpty());
        }
        // Lays out the element itself and maps its outline box through the element's transform,
        // giving where the job would place the text.
        auto documentBox = [&]() {
            const QDomElement element = text->domElem();
            return getTransformValueHelp(element.attribute(QStringLiteral("transform")))
                .mapRect(layoutSvgText(element).outline().boundingRect());
        };
        // Rects count as equal when every edge is within 0.01.
        auto near = [](const QRectF &a, const QRectF &b) {
            return qAbs(a.left() - b.left()) < 0.01 && qAbs(a.top() - b.top()) < 0.01
                && qAbs(a.right() - b.right()) < 0.01 && qAbs(a.bottom() - b.bottom()) < 0.01;
        };
        const QRectF before = item->mapRectToScene(item->outline.boundingRect());
        QVERIFY2(near(before, documentBox()), qPrintable(QStringLiteral("%1 %2").arg(before.left()).arg(documentBox().left())));
        QVERIFY(before.bottom() > 480); // the second line stands at its own y

        // The item is moved on the canvas first; setItemPos then writes its position into the
        // element.
        item->setPos(item->pos() + QPointF(100, 50));
        delete canvas.scene()->setItemPos(text);
        const QRectF after = item->mapRectToScene(item->outline.boundingRect());
        QVERIFY(near(after, before.translated(100, 50)));
        // After the move, the element's own layout must still match what the canvas shows; the
        // transform is printed on failure.
        QVERIFY2(near(after, documentBox()), qPrintable(text->domElem().attribute(QStringLiteral("transform"))));
    }

    void controlCharactersAndLongText()
    {
        CanvasFixture canvas(QStringLiteral("<text rotate='0' id='t' style='%1'>A</text>").arg(QLatin1String(Style)));
        GraphicsTextItem *item = textItem(canvas.item("t"));
        QVERIFY(item);
        // The length is given explicitly so the embedded NUL character is kept: 4 characters and
        // so 5 positions.
        item->setPlainText(QString::fromUtf16(u"A\u0000\u0001B", 4));
        QCOMPARE(item->charPositions.size(), 5);
        QVERIFY(paintedPixels(item) > 0);

        QString longText;
        for (int i = 0; i < 20000; ++i)
            longText.append(i % 80 == 79 ? QChar('\n') : QChar('a' + i % 26));
        item->setPlainText(longText);
        QCOMPARE(item->charPositions.size(), 20001);
        // With 250 newlines, this needs more than 24 pixels per line at the 50px font.
        QVERIFY(item->boundingRect().height() > 200 * 30);
        // Editing at the end of the long text.
        item->setTextRevise();
        QTextCursor cursor = item->textCursor();
        // The cursor is moved to the end before typing, so the new x is appended.
        cursor.movePosition(QTextCursor::End);
        item->setTextCursor(cursor);
        type(canvas.viewport(), Qt::Key_X, QStringLiteral("x"));
        QCOMPARE(item->charPositions.size(), 20002);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
SCRIBO_TEST_MAIN(TestTextItem)
#include "test_textitem.moc"
