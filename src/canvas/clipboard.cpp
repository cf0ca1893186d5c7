// Copy, cut, paste and duplicate inside the open design. The clipboard is a
// snapshot of the copied elements taken at copy time, so a paste gives what
// was copied even when the originals were changed or deleted since.
#include "canvas/scene.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/selectitem.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QSet>
#include <QSignalBlocker>

#include <cmath>

// One copied element (a deep copy, with the node it was a child of), or a
// canvas group of copied entries.
struct ClipboardEntry {
    // True for a canvas group: then only members is used, and element and parent stay empty.
    bool group = false;
    QDomElement element;
    // Not owned; it may be deleted or detached by paste time, which is why paste checks it with
    // isInDocument.
    Node *parent = nullptr;
    QList<ClipboardEntry> members;
};

namespace {

// Climbs parents until a document node; an element cut loose from its tree reaches null and gives
// false.
bool isInDocument(QDomNode node)
{
    for (; !node.isNull(); node = node.parentNode()) {
        if (node.isDocument())
            return true;
    }
    return false;
}

// A text's line is copied as its whole text.
Node *copiedNode(Node *node)
{
    // Climbs through nested tspans until the parent is not a text, so copying a line copies its
    // whole text element.
    while (node && node->domElem().tagName() == QLatin1String("tspan") && node->parent()
           && node->parent()->nodeType() == NodeType::Text)
        node = node->parent();
    return node;
}

// Returns false for an item without a node or with a node already taken, so two selected lines of
// one text copy it once. A group always returns true, even when none of its members could be
// taken.
bool snapshot(QGraphicsItem *item, ClipboardEntry *entry, QSet<Node *> &seen)
{
    if (item->type() == ItemType::Group) {
        entry->group = true;
        for (QGraphicsItem *member : qAsConst(static_cast<GraphicsGroupItem *>(item)->members)) {
            ClipboardEntry inner;
            if (member && snapshot(member, &inner, seen))
                entry->members.append(inner);
        }
        return true;
    }
    Node *node = copiedNode(itemNode(item));
    if (!node) {
        qDebug() << "con't reinterpret_cast node";
        return false;
    }
    if (seen.contains(node))
        return false;
    seen.insert(node);
    // A deep clone, detached from the document, so later edits or deletion of the original do not
    // change the clipboard.
    entry->element = node->domElem().cloneNode(true).toElement();
    entry->parent = node->parent();
    return true;
}

void collectIds(const QDomElement &element, QSet<QString> &ids)
{
    // Iterative: designs may nest deeply.
    QList<QDomElement> pending{element};
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeLast();
        if (e.hasAttribute(QStringLiteral("id")))
            ids.insert(e.attribute(QStringLiteral("id")));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending.append(c);
    }
}

// Strips from the last "-copy" (not at the start) and tries stem-copy, stem-copy2, and so on. With
// rect1 and rect1-copy taken, both "rect1" and "rect1-copy" give "rect1-copy2". The result is
// added to ids, so later copies in the same paste differ.
QString uniqueId(const QString &base, QSet<QString> &ids)
{
    QString stem = base;
    const int dash = stem.lastIndexOf(QLatin1String("-copy"));
    if (dash > 0)
        stem.truncate(dash);
    for (int n = 1;; ++n) {
        const QString id = stem + QStringLiteral("-copy") + (n > 1 ? QString::number(n) : QString());
        if (!ids.contains(id)) {
            ids.insert(id);
            return id;
        }
    }
}

// The scene displacement d expressed in the coordinates of `parent`.
QPointF parentShift(const Scene *scene, Node *parent, const QPointF &d)
{
    const QGraphicsItem *item = parent ? scene->itemOf(parent) : nullptr;
    if (!item)
        return d;
    bool invertible = false;
    const QTransform fromScene = item->sceneTransform().inverted(&invertible);
    if (!invertible)
        return d;
    // Subtracting the mapped origin drops the translation and keeps scale and rotation; a parent
    // scaled by 2 turns (10, 0) into (5, 0). Without an item or an inverse, d is used unchanged.
    return fromScene.map(d) - fromScene.map(QPointF(0, 0));
}

QString fixed(double v)
{
    QString text;
    // Fixed notation with six decimals keeps the translate free of exponents such as 1e-07.
    text.setNum(v, 'f', 6);
    return text;
}

} // namespace

void Scene::clearClipboard()
{
    // Also resets copyBound, so paste has no stale anchor.
    delete clipboard;
    clipboard = nullptr;
    copyBound = QRectF();
}

bool Scene::canPaste() const
{
    return clipboard && !clipboard->isEmpty();
}

void Scene::copy()
{
    // Pending work is finished first so the snapshot sees the current elements.
    finishPendingWork();
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        return; // an empty selection keeps what was copied before
    auto *entries = new QList<ClipboardEntry>;
    QSet<Node *> seen;
    for (QGraphicsItem *item : selected) {
        ClipboardEntry entry;
        if (snapshot(item, &entry, seen))
            entries->append(entry);
    }
    // The old clipboard is replaced only after the new snapshot is built; an empty selection
    // returned earlier.
    clearClipboard();
    clipboard = entries;
    // Top-left of the copied items' bounds, the anchor paste aligns to the mouse.
    copyBound = findSelectedItemBoundingRect(framedItems());
}

// Creates the copies of `entries` shifted by the scene displacement d; the
// new top-level items are appended to `created`.
static void pasteEntries(Scene *scene, SVGView *view, const QList<ClipboardEntry> &entries, const QPointF &d,
                         QSet<QString> &ids, QList<QGraphicsItem *> &created)
{
    for (const ClipboardEntry &entry : entries) {
        if (entry.group) {
            QList<QGraphicsItem *> members;
            pasteEntries(scene, view, entry.members, d, ids, members);
            // A group whose members all failed to paste is dropped rather than created empty.
            if (members.isEmpty())
                continue;
            auto *group = new GraphicsGroupItem(view, members, nullptr);
            group->addGroupMember();
            scene->addItem(group);
            // The group gets its own undo record in the view's command list, inside the caller's
            // compound.
            auto *record = new AddGroupUndo(group, scene);
            view->commandListAppend(record);
            created.append(group);
            continue;
        }
        Node *parent = entry.parent;
        // A parent that was deleted or detached since the copy is replaced by the drawing layer.
        if (!parent || !isInDocument(parent->peekElement()))
            parent = view->drawingLayer();
        if (!parent) {
            qWarning() << "paste: nowhere to put the copy";
            continue;
        }
        QDomElement source = entry.element;
        QStringList names;
        QStringList values;
        const QDomNamedNodeMap attributes = source.attributes();
        // The attributes are taken as parallel name and value lists, the form pasteTextItem and
        // pasteItem take.
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            names.append(attribute.name());
            values.append(attribute.value());
        }
        const QPointF shift = parentShift(scene, parent, d);
        // A non-finite shift would write NaN or infinity into the transform, so the entry is
        // skipped.
        if (!std::isfinite(shift.x()) || !std::isfinite(shift.y()))
            continue;
        QString transform = source.attribute(QStringLiteral("transform"));
        replaceTranslate(transform, QStringLiteral("translate(") + fixed(shift.x()) + QLatin1Char(',')
                                        + fixed(shift.y()) + QLatin1Char(')'));
        // The transform is added when the element had none.
        const int t = names.indexOf(QStringLiteral("transform"));
        if (t >= 0)
            values[t] = transform;
        else {
            names.append(QStringLiteral("transform"));
            values.append(transform);
        }
        const int id = names.indexOf(QStringLiteral("id"));
        if (id >= 0)
            values[id] = uniqueId(values.at(id), ids);
        Node *node = nullptr;
        // A text with lines or runs is pasted as a whole element tree, with every descendant that
        // has an id renamed.
        if (source.tagName() == QLatin1String("text") && !source.firstChildElement().isNull()) {
            // A text of several lines or runs is pasted whole, its parts with ids of their own.
            QDomElement copy = source.cloneNode(true).toElement();
            for (int i = 0; i < names.size(); ++i)
                copy.setAttribute(names.at(i), values.at(i));
            QList<QDomElement> parts;
            for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                parts.append(e);
            while (!parts.isEmpty()) {
                QDomElement part = parts.takeLast();
                if (part.hasAttribute(QStringLiteral("id")))
                    part.setAttribute(QStringLiteral("id"), uniqueId(part.attribute(QStringLiteral("id")), ids));
                for (QDomElement e = part.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                    parts.append(e);
            }
            node = view->pasteElement(copy, parent);
        } else if (source.tagName() == QLatin1String("text")) {
            const QDomNode first = source.firstChild();
            // A plain text's content is its first child when that child is a text node; otherwise
            // it is empty.
            const QString text = first.isText() ? first.nodeValue() : QString();
            node = view->pasteTextItem(QStringLiteral("text"), names, values, parent, text);
        } else {
            node = view->pasteItem(source.tagName(), names, values, parent);
        }
        // Only copies that got a canvas item count toward the new selection.
        if (node && scene->itemOf(node))
            created.append(scene->itemOf(node));
    }
}

static void pasteShifted(Scene *scene, SVGView *view, const QList<ClipboardEntry> &entries, const QPointF &d,
                         const QString &text)
{
    QSet<QString> ids;
    const QDomElement root = view->drawingLayer() ? view->drawingLayer()->peekElement().ownerDocument().documentElement()
                                                  : QDomElement();
    for (const ClipboardEntry &entry : entries) {
        // Ids of the copies' source document are gathered too, so new ids clash neither there nor
        // in the current design.
        if (!entry.group && entry.parent && isInDocument(entry.parent->peekElement())) {
            collectIds(entry.parent->peekElement().ownerDocument().documentElement(), ids);
            break;
        }
    }
    if (!root.isNull())
        collectIds(root, ids);
    QList<QGraphicsItem *> created;
    // One compound, so a single undo removes the whole paste.
    view->beginCompound(text);
    pasteEntries(scene, view, entries, d, ids, created);
    view->endCompound();
    if (created.isEmpty())
        return;
    // The copies become the selection.
    scene->clearSelectionQuietly();
    {
        // Selecting with signals blocked and then reporting once avoids one selection report per
        // pasted item.
        const QSignalBlocker blocker(scene);
        for (QGraphicsItem *item : qAsConst(created))
            item->setSelected(true);
    }
    scene->reportChangedSelection();
}

void Scene::paste()
{
    if (!view || !canPaste())
        return;
    finishPendingWork();
    // The copied group lands with its top-left corner at the mouse.
    const QPointF d = lastMousePos - copyBound.topLeft();
    pasteShifted(this, view, *clipboard, d, tr("粘贴"));
}

void Scene::cut()
{
    if (!view || selectedItems().isEmpty())
        return;
    copy();
    // The delete goes in its own compound, separate from copy, which adds no undo record.
    view->beginCompound(tr("剪切"));
    deleteNode();
    view->endCompound();
}

void Scene::duplicate()
{
    if (!view || selectedItems().isEmpty())
        return;
    finishPendingWork();
    // Duplicate builds its own snapshot, so the clipboard and copyBound stay as they were.
    QList<ClipboardEntry> entries;
    QSet<Node *> seen;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        ClipboardEntry entry;
        if (snapshot(item, &entry, seen))
            entries.append(entry);
    }
    // Two millimetres down and to the right, so the copy is seen.
    pasteShifted(this, view, entries, QPointF(25, 25), tr("创建副本"));
}
