/*
 * Keeps QGraphicsTextItem's document and cursor for typing, but paints its own glyph outline
 * instead of Qt's text. Every document change runs findPath, which builds the outline and
 * per-character pen positions either from fixed pieces or from layoutText with the item's font and
 * settings. boundingRect, shape and paint all read that outline, and while editing they also
 * include the caret. A double click maps the click to a cursor index and starts editing. Keys and
 * input-method events go to the base class first, then afterEdit rebuilds the caret, restarts the
 * blink and refreshes the scene's selection frame.
 */
#include "canvas/graphicstextitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"
#include "canvas/scene.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Where a new text's caret goes: after the initial "Text".
constexpr int RevisePosition = 4;
constexpr int BlinkIntervalMs = 500;
const QColor CaretColor(0xC7, 0x06, 0x40);
// This is both the caret pen's width and the margin boundingRect adds around the caret, so the
// round-capped stroke stays inside the repainted area.
constexpr double CaretWidth = 5;

// The selection frame must not cover a text being edited, and must follow
// its size while it is typed into.
void removeSelectionFrame(QGraphicsScene *scene)
{
    // qobject_cast gives null for any scene that is not a Scene, so both helpers then do nothing.
    if (auto *canvas = qobject_cast<Scene *>(scene))
        canvas->removeSelectItem();
}

void refreshSelectionFrame(QGraphicsScene *scene)
{
    if (auto *canvas = qobject_cast<Scene *>(scene))
        canvas->refreshSelectionFrame();
}

} // namespace

GraphicsTextItem::GraphicsTextItem(SVGView *view, const QString &text, QGraphicsItem *parent)
    : QGraphicsTextItem(text, parent), view(view)
{
    // Every change of the text, typed or set, is laid out at once, so paint,
    // boundingRect and shape always describe the current text.
    connect(document(), &QTextDocument::contentsChanged, this, &GraphicsTextItem::findPath);
    m_blink.setInterval(BlinkIntervalMs);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        update();
    });
    // The constructor's text was set before the contentsChanged connection existed, so it is laid
    // out here explicitly.
    findPath();
}

QRectF GraphicsTextItem::boundingRect() const
{
    QRectF bound = outline.boundingRect();
    // While editing, the caret's bounds widened by CaretWidth on every side are added, so a caret
    // past the last glyph is still repainted and erased.
    if (editing)
        bound = bound.united(caretShape().boundingRect().adjusted(-CaretWidth, -CaretWidth, CaretWidth, CaretWidth));
    return bound;
}

QPainterPath GraphicsTextItem::shape() const
{
    QPainterPath path;
    // The hit shape is the whole box, so clicks between glyphs still hit the text.
    path.addRect(boundingRect());
    return path;
}

void GraphicsTextItem::setFixedPieces(const QList<Piece> &pieces)
{
    m_fixed = true;
    m_pieces = pieces;
    findPath();
}

void GraphicsTextItem::findPath()
{
    // Fixed pieces replace the layout: the outline is their union, and charPositions is emptied,
    // so cursorIndexAt returns at most 1. The caret is not touched because such text is never
    // edited.
    if (m_fixed) {
        // boundingRect reads outline, so the geometry change must be announced before outline is
        // replaced.
        prepareGeometryChange();
        m_layout = TextLayout();
        outline = QPainterPath();
        for (const Piece &piece : qAsConst(m_pieces))
            outline.addPath(piece.outline);
        m_layout.outline = outline;
        charPositions.clear();
        update();
        return;
    }
    TextLayoutSettings settings;
    settings.lineSpacing = lineSpacing;
    settings.wordSpacing = wordSpacing;
    settings.alignment = alignment;
    settings.direction = direction;
    prepareGeometryChange();
    m_layout = layoutText(toPlainText(), font(), settings);
    outline = m_layout.outline;
    charPositions = m_layout.charPositions;
    // Positions move with every relayout, so the caret is rebuilt from the new layout before
    // repainting.
    updateCaret();
    update();
}

void GraphicsTextItem::setLineSpacing(double spacing)
{
    lineSpacing = spacing;
    findPath();
}

void GraphicsTextItem::setWordSpacing(double spacing)
{
    wordSpacing = spacing;
    findPath();
}

void GraphicsTextItem::setAlignment(int value)
{
    alignment = value;
    findPath();
}

void GraphicsTextItem::setDirection(int value)
{
    direction = value;
    findPath();
}

void GraphicsTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    if (m_fixed) {
        for (const Piece &piece : qAsConst(m_pieces)) {
            QPen piecePen = piece.pen;
            // Piece pens are made cosmetic like the main outline and keep their colour and style.
            piecePen.setWidth(0);
            painter->setPen(piecePen);
            painter->setBrush(piece.brush);
            painter->drawPath(piece.outline);
        }
        painter->restore();
        return;
    }
    QPen outlinePen = pen;
    outlinePen.setWidth(0); // cosmetic: one screen pixel at any zoom
    painter->setPen(outlinePen);
    painter->setBrush(brush);
    painter->drawPath(outline);
    // The caret is drawn only while editing and during the shown half of each blink period.
    if (editing && m_caretShown) {
        QPen caretPen(CaretColor, CaretWidth, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(caretPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(caretShape());
    }
    painter->restore();
}

QPainterPath GraphicsTextItem::caretShape() const
{
    return m_caret;
}

void GraphicsTextItem::updateCaret()
{
    // While editing, the caret is part of boundingRect, so the change is announced before m_caret
    // is replaced.
    prepareGeometryChange();
    cursorIndex = textCursor().position();
    m_caret = caretPath(m_layout, toPlainText(), font(), int(cursorIndex));
}

int GraphicsTextItem::cursorIndexAt(const QPointF &p) const
{
    // The last pen position at or above and left of the click; the walk stops
    // at the first line (column) beyond the click.
    const bool vertical = direction == 0;
    // Example for horizontal text with pen positions (0,0), (10,0), (20,0) and a click at (15,5):
    // indices 0 and 1 qualify, index 2 lies right of the click but on the same row so the walk
    // goes on, the candidate stays 1, and the result is min(2, 3) = 2.
    int candidate = 0;
    for (int i = 0; i < charPositions.size(); ++i) {
        const QPointF &q = charPositions.at(i);
        if (p.x() >= q.x() && p.y() >= q.y())
            candidate = i;
        else if (vertical ? q.x() > p.x() : q.y() > p.y())
            break;
    }
    // The click lands on the character whose pen position it follows, so the
    // caret goes after it.
    return std::min(candidate + 1, int(toPlainText().size()));
}

void GraphicsTextItem::startEditing(int cursorPosition)
{
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus();
    QTextCursor cursor = textCursor();
    // An out-of-range request lands at the nearest end, so RevisePosition 4 on a two-character
    // text puts the caret after the last character.
    cursor.setPosition(std::clamp(cursorPosition, 0, int(toPlainText().size())));
    setTextCursor(cursor);
    // Setting editing enlarges boundingRect by the caret, so the change is announced first.
    prepareGeometryChange();
    editing = true;
    updateCaret();
    m_caretShown = true;
    // The caret starts visible and the blink begins a fresh period.
    m_blink.start();
    update();
}

void GraphicsTextItem::setTextRevise()
{
    startEditing(RevisePosition);
}

void GraphicsTextItem::removeInputFlag()
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    clearFocus();
    // Clearing editing drops the caret from boundingRect, and paint stops drawing it whatever
    // m_caretShown holds.
    prepareGeometryChange();
    editing = false;
    m_blink.stop();
    update();
}

void GraphicsTextItem::afterEdit()
{
    // The base class has already moved the cursor. Cursor-only keys such as arrows leave the
    // contents unchanged and so never reach findPath, which is why the caret is rebuilt here.
    updateCaret();
    m_caretShown = true;
    if (editing)
        m_blink.start(); // restart the rhythm: the caret stays visible while typing
    update();
    refreshSelectionFrame(scene());
}

void GraphicsTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ItemHost::showContextMenu(this, event);
}

void GraphicsTextItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ItemHost::dispatchPress(this, event);
}

// These empty overrides keep the base class's mouse-move and release handling from running.
void GraphicsTextItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}

void GraphicsTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Fixed-layout text swallows the double click without entering editing.
    if (m_fixed) {
        event->accept();
        return;
    }
    startEditing(cursorIndexAt(event->pos()));
    removeSelectionFrame(scene());
    event->accept();
}

void GraphicsTextItem::keyPressEvent(QKeyEvent *event)
{
    // The base class edits the document first, so afterEdit sees the new text and cursor.
    QGraphicsTextItem::keyPressEvent(event);
    afterEdit();
}

void GraphicsTextItem::inputMethodEvent(QInputMethodEvent *event)
{
    QGraphicsTextItem::inputMethodEvent(event);
    afterEdit();
}
