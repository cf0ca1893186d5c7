// Edits typed into the item panel, and the attribute setter that those edits,
// typed text and the replay of undo and redo all go through.
#include "canvas/scene.h"

#include "canvas/elementbuilders.h"
#include "canvas/frametransform.h"
#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicslineitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemplacement.h"
#include "canvas/itemtypes.h"
#include "canvas/selectitem.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/textelement.h"

#include <QDebug>
#include <QSet>

#include <cmath>

namespace {

// Largest coordinate or size accepted from the panel, in design units (800 m).
constexpr double LargestValue = 1e7;

// Style properties that the panel edits one at a time. setNodeAttribute folds each of them into
// the element's "style" attribute, and changeAttributesFromText sends them only to text nodes.
const QStringList &fontKeys()
{
    static const QStringList keys = {"font-size", "font-style", "font-weight", "font-family", "line-height"};
    return keys;
}

// Native text layout attributes. After setTrait stores one in the DOM, applyTextLayout copies it
// into the TextElement's fields and onto its text item.
const QStringList &textLayoutKeys()
{
    static const QStringList keys = {NativeAttribute::LineSpacing, NativeAttribute::WordSpacing,
                                     NativeAttribute::Alignment, NativeAttribute::TextDirection};
    return keys;
}

// Per-item scan parameters. A change to any of them makes the node re-read its print parameters
// against the scene's defaultParameters.
const QStringList &printParameterKeys()
{
    static const QStringList keys = {NativeAttribute::ScanTimes, NativeAttribute::ScanBuffer,
                                     NativeAttribute::ScanAccuracy, NativeAttribute::ScanAngle,
                                     NativeAttribute::ScanError, NativeAttribute::ScanPower,
                                     NativeAttribute::ScanSpeed, NativeAttribute::XMotorMovementError,
                                     NativeAttribute::YMotorMovementError};
    return keys;
}

// A finite number within the accepted range; false for "abc", NaN, inf, 1e308.
bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    // Input is trimmed, so " 12.5 " is accepted, but "12mm" fails to parse. "1e8" parses yet is
    // refused, because it is above LargestValue.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > LargestValue)
        return false;
    *value = v;
    return true;
}

// A style value must not break the "name:value;" syntax it is written into.
bool usableStyleValue(const QString &value)
{
    // Without this check a value such as "red;stroke:blue" would add a second property once
    // stylesMapToStyle joins the map back into "name:value;" text.
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char(':'))
        && !value.contains(QLatin1Char('"'));
}

// Brush, pen and no-fill flag of an item after its "style" was rewritten.
void applyStyle(Node *node, QGraphicsItem *item)
{
    if (!item)
        return;
    bool ok = false;
    // Gives 1 when the node's resolved fill is no brush and 0 otherwise. The result becomes the
    // item's noFill flag.
    auto noFillOf = [node]() {
        bool inherit = false;
        return node->getFill(&inherit) == QBrush(Qt::NoBrush) ? 1 : 0;
    };
    switch (item->type()) {
    case ItemType::Rect: {
        auto *rect = static_cast<GraphicsRectItem *>(item);
        // Layer placeholder rects keep their own look. Returning here also skips the
        // item->update() at the end.
        if (rect->layerPlaceholder)
            return;
        rect->setBrush(node->getFill(&ok, -1));
        // ok is reset between the two getters, so each one starts from false.
        ok = false;
        rect->setPen(node->getStroke(&ok, -1, -1));
        rect->noFill = noFillOf();
        break;
    }
    case ItemType::Ellipse: {
        auto *ellipse = static_cast<GraphicsEllipseItem *>(item);
        ellipse->setBrush(node->getFill(&ok, -1));
        ok = false;
        ellipse->setPen(node->getStroke(&ok, -1, -1));
        ellipse->noFill = noFillOf();
        break;
    }
    case ItemType::Path: {
        auto *path = static_cast<GraphicsPathItem *>(item);
        path->setBrush(node->getFill(&ok, -1));
        ok = false;
        path->setPen(node->getStroke(&ok, -1, -1));
        path->noFill = noFillOf();
        break;
    }
    // A line has no fill, so only its pen follows the new style.
    case ItemType::Line: {
        auto *line = static_cast<GraphicsLineItem *>(item);
        line->setPen(node->getStroke(&ok, -1, -1));
        break;
    }
    case ItemType::Text: {
        auto *text = dynamic_cast<TextElement *>(node);
        if (!text)
            return;
        auto *textItem = static_cast<GraphicsTextItem *>(item);
        textItem->setFont(text->styleFont());
        // findPath runs after setFont, so it works from the font that was just set.
        textItem->findPath();
        // getFill is used only when the node's attribute map has a "fill" entry. Otherwise the
        // text is painted black.
        textItem->brush = node->attributeMap().contains(QStringLiteral("fill")) ? node->getFill(&ok)
                                                                                : QBrush(Qt::black);
        textItem->update();
        break;
    }
    default:
        break;
    }
    item->update();
}

// Keeps a text layout attribute in the text's node and shows it on its item.
void applyTextLayout(Node *node, QGraphicsItem *item, const QString &name, const QString &value)
{
    auto *text = dynamic_cast<TextElement *>(node);
    if (!text)
        return;
    auto *textItem = item && item->type() == ItemType::Text ? static_cast<GraphicsTextItem *>(item) : nullptr;
    if (name == QLatin1String(NativeAttribute::LineSpacing)) {
        text->lineSpacing = value.isEmpty() ? 5.0 : value.toDouble();
        if (textItem)
            textItem->setLineSpacing(text->lineSpacing);
    } else if (name == QLatin1String(NativeAttribute::WordSpacing)) {
        text->wordSpacing = value.isEmpty() ? 3.0 : value.toDouble();
        if (textItem)
            textItem->setWordSpacing(text->wordSpacing);
    } else if (name == QLatin1String(NativeAttribute::Alignment)) {
        text->alignment = textAlignmentFromAttribute(value);
        if (textItem)
            textItem->setAlignment(text->alignment);
    } else if (name == QLatin1String(NativeAttribute::TextDirection)) {
        text->textDirection = value == QLatin1String("V") ? TextVertical : TextHorizontal;
        if (textItem)
            textItem->setDirection(text->textDirection);
    }
}

} // namespace

// Replaces the text element's first-child text node and keeps the item's plain text in step. It
// returns null when both already hold the word, so nothing is recorded. Otherwise it returns a
// record under the name "word" holding the old and new content.
AttributeOperating *Scene::setTextWord(Node *node, const QString &word)
{
    auto *text = dynamic_cast<TextElement *>(node);
    if (!text)
        return nullptr;
    QGraphicsItem *item = itemOf(node);
    auto *textItem = item && item->type() == ItemType::Text ? static_cast<GraphicsTextItem *>(item) : nullptr;
    QDomElement element = text->domElem();
    QDomNode first = element.firstChild();
    const QString old = first.nodeValue();
    // With no text item there is nothing to keep in step, so the item counts as already showing
    // the word.
    const bool itemShowsWord = !textItem || textItem->toPlainText() == word;
    if (old == word && itemShowsWord)
        return nullptr;
    qDebug().noquote() << "value" << word;
    // textItem is non-null here, because itemShowsWord can only be false when a text item exists.
    if (!itemShowsWord)
        textItem->setPlainText(word); // lays out again by itself
    // If the first child is some other kind of node, the DOM content is left as it is and only the
    // item changes.
    if (first.isText())
        first.setNodeValue(word);
    else if (first.isNull())
        element.appendChild(element.ownerDocument().createTextNode(word));
    // For a fixed layout, the SVG text layout is rebuilt after the DOM holds the new word.
    if (textItem && textItem->hasFixedLayout())
        refreshSvgTextLayout(text, textItem);
    QList<QString> names{QStringLiteral("word")};
    QList<QString> oldValues{old};
    QList<QString> newValues{word};
    return new AttributeOperating(node, names, oldValues, newValues);
}

// Joins the entries as "key:value;" in QMap key order. For example, {fill: red, font-size: 12}
// gives "fill:red;font-size:12;". An empty map gives an empty string.
QString Scene::stylesMapToStyle(const QMap<QString, QString> &styles)
{
    QString style;
    for (auto it = styles.constBegin(); it != styles.constEnd(); ++it)
        style += it.key() + QLatin1Char(':') + it.value() + QLatin1Char(';');
    return style;
}

// Returns null when the node has no DOM element, the name is empty, the value is refused or
// setTrait fails. Returns a record with empty lists when nothing would change. Otherwise it
// returns a record of the name, old value and new value, after the item has been updated to match.
AttributeOperating *Scene::setNodeAttribute(Node *node, const QString &name, const QString &value)
{
    if (!node || name.isEmpty() || node->domElem().isNull())
        return nullptr;
    if (name == QLatin1String("word"))
        return setTextWord(node, value);
    // Fill and font edits rewrite the whole "style" and are recorded under it.
    if (name == QLatin1String("fill") || fontKeys().contains(name)) {
        // An empty fill is refused, while an empty font value removes that key from the style.
        // Example: font-size "12" on style "fill:red;" gives the map {fill: red, font-size: 12},
        // which is then set as the style "fill:red;font-size:12;".
        if (!usableStyleValue(value) || (name == QLatin1String("fill") && value.trimmed().isEmpty()))
            return nullptr;
        QMap<QString, QString> styles = node->styleMap();
        if (value.trimmed().isEmpty())
            styles.remove(name);
        else
            styles.insert(name, value.trimmed());
        // The recursive call takes the generic path with the name "style", so undo holds the whole
        // old and new style strings rather than the single property.
        return setNodeAttribute(node, QStringLiteral("style"), stylesMapToStyle(styles));
    }
    QDomElement element = node->domElem();
    QList<QString> names;
    QList<QString> oldValues;
    QList<QString> newValues;
    const QString old = element.attribute(name);
    // Nothing changes when the text matches and so does presence: an empty value with the
    // attribute absent, or a non-empty value with it present. An empty value on a present but
    // empty attribute still goes on, and the attribute is removed or rewritten through setTrait.
    if (old == value && element.hasAttribute(name) == !value.isEmpty())
        return new AttributeOperating(node, names, oldValues, newValues); // nothing changes
    if (!node->setTrait(name, value))
        return nullptr;
    // Only item state tied to this attribute is refreshed: style reloads brushes and pens,
    // position keys re-place the item, print keys re-read parameters, and layout keys update the
    // text. Any other attribute changes only the DOM.
    if (name == QLatin1String("style")) {
        node->reloadStyles();
        applyStyle(node, itemOf(node));
    } else if (name == QLatin1String("transform") || name == QLatin1String("x") || name == QLatin1String("y")
               || name == QLatin1String("cx") || name == QLatin1String("cy")) {
        placeItemFromElement(*nodeItems, node);
    } else if (printParameterKeys().contains(name)) {
        node->readPrintParameters(defaultParameters);
    } else if (textLayoutKeys().contains(name)) {
        applyTextLayout(node, itemOf(node), name, value);
    }
    names = {name};
    oldValues = {old};
    newValues = {value};
    return new AttributeOperating(node, names, oldValues, newValues);
}

// Applies one scene-space transform to every framed item and records all their changes as a single
// undo step labelled with text. Nothing is recorded when there is no view or the transform is the
// identity or not finite.
void Scene::transformFramed(const QTransform &sceneTransform, const QString &text)
{
    if (!view || sceneTransform.isIdentity() || !isFiniteTransform(sceneTransform))
        return;
    const QList<QGraphicsItem *> items = framedItems();
    auto *command = new AttributeUndo(this);
    command->text = text;
    for (QGraphicsItem *item : items)
        command->append(commitItemTransform(this, item, sceneTransform));
    view->commandListAppend(command);
    // The selection frame is refreshed after the items move, so it follows their new bounds.
    if (selectItem)
        selectItem->updateItem();
}

void Scene::rotateSelection(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign, so 370 becomes 10, -90 stays -90, and 720 becomes 0, which then returns
    // as a no-op.
    degrees = std::fmod(degrees, 360.0);
    const QList<QGraphicsItem *> items = framedItems();
    if (items.isEmpty() || degrees == 0)
        return;
    const QRectF bound = findSelectedItemBoundingRect(items);
    // The turn is about the centre of the bounding rect of all framed items, so they rotate as one
    // group.
    transformFramed(rotationAbout(degrees, bound.center()), tr("旋转"));
    reportChangedSelection();
}

// Applies parallel name and value lists to the framed items inside one compound undo step; entries
// beyond the shorter list are ignored. A refused value skips only its own entry, often with a
// warning, and the remaining entries still apply.
void Scene::changeAttributesFromText(QList<QString> names, QList<QString> values)
{
    if (!view)
        return;
    // Pending work is finished before the framed items are read, so these edits apply to the state
    // it leaves.
    finishPendingWork();
    const QList<QGraphicsItem *> items = framedItems();
    view->beginCompound(tr("修改属性"));
    const int count = qMin(names.size(), values.size());
    for (int i = 0; i < count; ++i) {
        const QString &name = names.at(i);
        const QString &value = values.at(i);
        double number = 0;
        if (name == QLatin1String("x") || name == QLatin1String("y")) {
            if (items.isEmpty())
                continue;
            if (!readNumber(value, &number)) {
                qWarning() << "position refused:" << name << value;
                continue;
            }
            // The bound is recomputed for each entry, because an earlier "x" or "y" in the same
            // list has already moved it. Example: with the bound's top-left at (10, 20), an "x" of
            // 50 moves every item by (40, 0).
            const QRectF bound = findSelectedItemBoundingRect(items);
            const QPointF from = bound.topLeft();
            const QPointF to = name == QLatin1String("x") ? QPointF(number, from.y()) : QPointF(from.x(), number);
            auto *command = new AttributeUndo(this);
            command->text = tr("移动");
            for (QGraphicsItem *item : items)
                moveItemByScene(item, from, to, command);
            view->commandListAppend(command);
            if (selectItem)
                selectItem->updateItem();
        } else if (name == QLatin1String("width") || name == QLatin1String("height")) {
            if (items.isEmpty())
                continue;
            const bool horizontal = name == QLatin1String("width");
            const QRectF bound = findSelectedItemBoundingRect(items);
            const double extent = horizontal ? bound.width() : bound.height();
            if (!readNumber(value, &number) || number <= 0) {
                qWarning() << "size refused:" << name << value;
                continue;
            }
            if (extent <= 0) {
                qWarning() << "size refused: the selection has no extent on that axis";
                continue;
            }
            // Example: a selection 40 units wide given a width of "60" gives f = 1.5. It is scaled
            // horizontally about its top-left, so the left edge stays where it is.
            const double f = number / extent;
            // A factor within qFuzzyCompare of 1 records no step.
            if (qFuzzyCompare(f, 1.0))
                continue;
            transformFramed(scalingAbout(horizontal ? f : 1, horizontal ? 1 : f, bound.topLeft()), tr("缩放"));
        } else if (name == QLatin1String("rotate")) {
            double degrees = 0;
            if (!readNumber(value, &degrees)) {
                qWarning() << "rotation refused:" << value;
                continue;
            }
            const double turn = std::fmod(degrees, 360.0);
            if (items.isEmpty() || turn == 0)
                continue;
            const QRectF bound = findSelectedItemBoundingRect(items);
            transformFramed(rotationAbout(turn, bound.center()), tr("旋转"));
        } else if (name == QLatin1String("word") || fontKeys().contains(name) || textLayoutKeys().contains(name)) {
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node && node->nodeType() == NodeType::Text)
                    command->append(setNodeAttribute(node, name, value));
            }
            view->commandListAppend(command);
        } else if (name == QLatin1String("fill")) {
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                // Fill is applied to every framed node except pictures.
                if (node && node->nodeType() != NodeType::Image)
                    command->append(setNodeAttribute(node, name, value));
            }
            view->commandListAppend(command);
        } else if (name == QLatin1String(NativeAttribute::Image)) {
            if (value.trimmed().isEmpty())
                continue;
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node && node->nodeType() == NodeType::Image)
                    command->append(setNodeAttribute(node, name, value.trimmed()));
            }
            view->commandListAppend(command);
        } else if (pictureToneAttributes().contains(name)) {
            // Tone numbers, or "1" / "0" for the negative; pictures only.
            QString stored;
            double v = 0;
            if (name == QLatin1String(NativeAttribute::ImageNegative)) {
                if (value != QLatin1String("1") && value != QLatin1String("0"))
                    continue;
                stored = value;
            } else if (readNumber(value, &v)) {
                stored = QString::number(v, 'g', 10);
            } else {
                qWarning() << "picture tone refused:" << name << value;
                continue;
            }
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node && node->nodeType() == NodeType::Image)
                    command->append(setNodeAttribute(node, name, stored));
            }
            view->commandListAppend(command);
        } else if (name == QLatin1String(NativeAttribute::AirAssist) || name == QLatin1String(NativeAttribute::LaserMode)
                   || name == QLatin1String(NativeAttribute::FillAndCut)) {
            // Each of the three switches accepts exactly two values; anything else skips the entry
            // without a warning.
            const QStringList allowed = name == QLatin1String(NativeAttribute::AirAssist)
                ? QStringList{QLatin1String(AirAssistOn), QLatin1String(AirAssistOff)}
                : name == QLatin1String(NativeAttribute::LaserMode)
                ? QStringList{QLatin1String(LaserModeConstant), QLatin1String(LaserModeDynamic)}
                : QStringList{QStringLiteral("0"), QStringLiteral("1")};
            if (!allowed.contains(value))
                continue;
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node)
                    command->append(setNodeAttribute(node, name, value));
            }
            view->commandListAppend(command);
        } else if (name == QLatin1String(NativeAttribute::FillPattern)
                   || name == QLatin1String(NativeAttribute::KerfWidth)) {
            QString stored = value;
            double v = 0;
            // A fill pattern must be one of fillPatterns(), and a kerf width must be a
            // non-negative number, stored normalised like the tone values.
            if (name == QLatin1String(NativeAttribute::FillPattern)) {
                if (!fillPatterns().contains(value))
                    continue;
            } else if (readNumber(value, &v) && v >= 0) {
                stored = QString::number(v, 'g', 10);
            } else {
                qWarning() << "kerf width refused:" << value;
                continue;
            }
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node && node->nodeType() != NodeType::Image)
                    command->append(setNodeAttribute(node, name, stored));
            }
            view->commandListAppend(command);
        } else if (printParameterKeys().contains(name)) {
            double v = 0;
            if (!readNumber(value, &v)) {
                qWarning() << "print parameter refused:" << name << value;
                continue;
            }
            auto *command = new AttributeUndo(this);
            for (QGraphicsItem *item : items) {
                Node *node = itemNode(item);
                if (node)
                    command->append(setNodeAttribute(node, name, QString::number(v, 'g', 10)));
            }
            view->commandListAppend(command);
        } else if (name.startsWith(QLatin1String("DefaultParameters:"))) {
            // Sets a scene-wide default rather than a node attribute, so no undo record is made.
            // The value is parsed without the LargestValue bound. Example:
            // "DefaultParameters:scanAngle" with "45" sets defaultParameters.scanAngle to 45. Keys
            // not listed below are ignored.
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v)) {
                qWarning() << "default parameter refused:" << name << value;
                continue;
            }
            // key is the part of the name after the "DefaultParameters:" prefix.
            const QString key = name.mid(int(qstrlen("DefaultParameters:")));
            if (key == QLatin1String("scanTimes"))
                defaultParameters.scanTimes = v;
            else if (key == QLatin1String("scanBuffer"))
                defaultParameters.scanBuffer = v;
            else if (key == QLatin1String("scanAccuracy"))
                defaultParameters.scanAccuracy = v;
            else if (key == QLatin1String("scanAngle"))
                defaultParameters.scanAngle = v;
            else if (key == QLatin1String("scanError"))
                defaultParameters.scanError = v;
            else if (key == QLatin1String("XMotorMovementError"))
                defaultParameters.XMotorMovementError = v;
            else if (key == QLatin1String("YMotorMovementError"))
                defaultParameters.YMotorMovementError = v;
        }
    }
    view->endCompound();
    if (!items.isEmpty())
        reportChangedSelection();
}

// The bound of the selected items, or the bound of the whole design when nothing is selected.
QRectF Scene::getChildItemBound()
{
    const QList<QGraphicsItem *> list = selectedItems();
    return list.isEmpty() ? designBound() : findSelectedItemBoundingRect(list);
}

// Gathers items whose node type lies in the NodeType range from Rect to Text, or is Image, so this
// depends on the enum's order. Items without a node are skipped.
QRectF Scene::designBound() const
{
    QList<QGraphicsItem *> list;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        const Node *node = itemNode(item);
        if (!node)
            continue;
        const int type = int(node->nodeType());
        if ((type >= int(NodeType::Rect) && type <= int(NodeType::Text)) || type == int(NodeType::Image))
            list.append(item);
    }
    return findSelectedItemBoundingRect(list);
}
