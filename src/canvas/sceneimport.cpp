// Bringing drawings, plots, pictures and other SVG files into the design.

#include "canvas/scene.h"

#include "canvas/undo.h"
#include "document/designreport.h"
#include "document/designrules.h"
#include "document/node.h"
#include "document/svgdomparse.h"
#include "document/svgdocument.h"
#include "document/svgvalues.h"
#include "canvas/svgview.h"
#include "import/dxfimport.h"
#include "import/filekinds.h"
#include "import/pictureimport.h"
#include "import/pltimport.h"
#include "job/designimport.h"
#include "job/materialtest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

// Returns the inverse of the drawing layer item's scene transform, so scene points map into layer
// coordinates. It falls back to the identity when there is no view, no layer or layer item, or
// when the transform cannot be inverted (for instance a zero scale).
QTransform Scene::sceneToLayer() const
{
    Node *layer = view ? view->drawingLayer() : nullptr;
    QGraphicsItem *item = layer ? itemOf(layer) : nullptr;
    if (!item)
        return QTransform();
    bool invertible = false;
    const QTransform t = item->sceneTransform().inverted(&invertible);
    return invertible ? t : QTransform();
}

// Walks down from the element's item. A selectable item is taken and its children are not visited;
// any other item is replaced by its children. The old selection is cleared without a report, so
// only the final selection is announced, by reportChangedSelection.
void Scene::selectImported(Node *node)
{
    QGraphicsItem *top = node ? itemOf(node) : nullptr;
    if (!top)
        return;
    // Groups of the document have no selectable item of their own: what they
    // hold is selected.
    QList<QGraphicsItem *> leaves;
    QList<QGraphicsItem *> pending{top};
    while (!pending.isEmpty()) {
        // Taking from the back makes the walk depth-first, last child first.
        QGraphicsItem *item = pending.takeLast();
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            leaves.append(item);
        else
            pending.append(item->childItems());
    }
    clearSelectionQuietly();
    for (QGraphicsItem *item : qAsConst(leaves))
        item->setSelected(true);
    mSelectedItemList = leaves;
    reportChangedSelection();
}

// Design files are read and decoded here, then inserted by addSvg; every other kind is planned and
// added by addPlanned.
Scene::ImportOutcome Scene::importFile(const QString &path)
{
    const FileKind kind = fileKindOf(path);
    if (kind == FileKind::Design) {
        QFile file(path);
        QByteArray bytes;
        QString why;
        if (!readImportFile(file, bytes, why))
            return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(QFileInfo(path).fileName(), why)};
        QString text;
        if (!decodeSvgBytes(bytes, &text, &why))
            return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(QFileInfo(path).fileName(), why)};
        ImportOutcome outcome = addSvg(text);
        // Only a failure message gets the file name in front of it; on success the message (what
        // was left out) passes through unchanged.
        if (!outcome.added && !outcome.message.isEmpty())
            outcome.message = importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(QFileInfo(path).fileName(), outcome.message);
        return outcome;
    }
    return addPlanned(path, kind);
}

Scene::ImportOutcome Scene::addDxf(const QString &dxfFile)
{
    return addPlanned(dxfFile, FileKind::Dxf);
}

Scene::ImportOutcome Scene::addPicture(const QString &pictureFile)
{
    return addPlanned(pictureFile, FileKind::Picture);
}

// The plan is made against the work-area size (an empty size without a view) and the layer
// transform, so its elements land in layer coordinates. A failed plan returns its own message and
// nothingToBurn flag before the drawing layer is checked.
Scene::ImportOutcome Scene::addPlanned(const QString &path, FileKind kind)
{
    const QSizeF area = view ? QSizeF(view->getSceneWidth(), view->getSceneHeight()) : QSizeF();
    const ImportPlan plan = planFileImport(path, kind, area, sceneToLayer());
    if (!plan.ok)
        return {false, plan.message, plan.nothingToBurn};
    const QString name = QFileInfo(path).fileName();
    if (!view || !view->drawingLayer())
        return {false, noDrawingLayerMessage(name)};
    // The xlink namespace is declared on the design root only when the plan asks for it and the
    // root lacks it.
    if (plan.needsXlink) {
        QDomElement root = view->model() ? view->model()->domDocument().documentElement() : QDomElement();
        if (!root.isNull() && !root.hasAttribute(QStringLiteral("xmlns:xlink")))
            root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    }
    // The top element is added first and the planned children go beneath it. When the add fails,
    // no child is added and the no-drawing-layer message is returned.
    Node *added = view->addItem(plan.top.tag, plan.top.names, plan.top.values);
    for (const ImportedElementSpec &child : plan.children) {
        if (added)
            added->addNewChildNode(child.tag, child.names, child.values);
    }
    if (!added)
        return {false, noDrawingLayerMessage(name)};
    // Cleared so that drawingNode() reports no element under construction after the import.
    currentNode = nullptr;
    selectImported(added);
    return {true, plan.message};
}

// Returns false for a grid that is not ok or when there is no drawing layer. The elements are laid
// out against the work-area size and the layer transform.
bool Scene::addMaterialTest(const MaterialTestGrid &grid)
{
    if (!grid.ok || !view || !view->drawingLayer())
        return false;
    const MaterialTestElements elements = materialTestElements(
        grid, QSizeF(view->getSceneWidth(), view->getSceneHeight()), sceneToLayer());
    // The group is the one step to undo; what it holds goes and comes with it.
    Node *added = view->addItem(elements.group.tag, elements.group.names, elements.group.values);
    if (!added)
        return false;
    for (const MaterialTestElement &child : elements.children) {
        // Text children go through pasteNewTextChildNode so that their text content is carried;
        // every other child is added with attributes only.
        if (child.tag == QLatin1String("text"))
            added->pasteNewTextChildNode(child.tag, child.names, child.values, child.text);
        else
            added->addNewChildNode(child.tag, child.names, child.values);
    }
    currentNode = nullptr;
    selectImported(added);
    return true;
}

// Declares the xlink namespace on the design root if it is missing, then adds one picture element
// placed through the layer transform. The new element is selected; null is returned without a
// layer, root or added node.
Node *Scene::addImageElement(const QByteArray &mimeType, const QByteArray &data, QSizeF size)
{
    if (!view || !view->drawingLayer())
        return nullptr;
    SVGDocument *model = view->model();
    QDomElement root = model ? model->domDocument().documentElement() : QDomElement();
    if (root.isNull())
        return nullptr;
    if (!root.hasAttribute(QStringLiteral("xmlns:xlink")))
        root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    const ImportedElementSpec picture = pictureElement(mimeType, data, size, sceneToLayer());
    Node *node = view->addItem(picture.tag, picture.names, picture.values);
    if (node)
        selectImported(node);
    return node;
}

void Scene::addImage(QString base64Png, qreal width, qreal height)
{
    addImageElement("image/png", QByteArray::fromBase64(base64Png.toLatin1()), QSizeF(width, height));
}

namespace {

// Children of an inserted drawing's root that describe the file, not the drawing.
bool isFileDescription(const QString &tag)
{
    // Such children are dropped entirely by addSvg.
    return tag == QLatin1String("metadata") || tag == QLatin1String("title") || tag == QLatin1String("desc")
        || tag == QLatin1String("sodipodi:namedview");
}

bool isDefinition(const QString &tag)
{
    // These are kept and moved to the front of the inserted group.
    return tag == QLatin1String("defs") || tag == QLatin1String("style");
}

// Lists the element and everything below it in document order, parent before children. Children
// are pushed last-to-first and taken from the back. For example, g holding a (which holds c) and b
// gives g, a, c, b.
QList<QDomElement> elementsBelow(const QDomElement &top)
{
    QList<QDomElement> all;
    QList<QDomElement> pending{top};
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeLast();
        all.append(element);
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.append(child);
    }
    return all;
}

// Gives the ids of `inserted` that the design already uses new names and
// points every reference inside `inserted` at them.
void renameCollidingIds(const QDomElement &designRoot, const QDomElement &inserted)
{
    // Every id in the design is reserved first.
    QSet<QString> taken;
    for (const QDomElement &element : elementsBelow(designRoot)) {
        const QString id = element.attribute(QStringLiteral("id"));
        if (!id.isEmpty())
            taken.insert(id);
    }
    const QList<QDomElement> elements = elementsBelow(inserted);
    QHash<QString, QString> renamed;
    for (QDomElement element : elements) {
        const QString id = element.attribute(QStringLiteral("id"));
        // An id first met in the inserted part is reserved too, so a later element of the insert
        // carrying the same id is renamed as well.
        if (id.isEmpty() || !taken.contains(id)) {
            taken.insert(id);
            continue;
        }
        QString fresh;
        // Suffixes are tried from 2 upward: when "shape" and "shape-2" are taken, the id becomes
        // "shape-3".
        for (int n = 2; fresh.isEmpty() || taken.contains(fresh); ++n)
            fresh = QStringLiteral("%1-%2").arg(id).arg(n);
        taken.insert(fresh);
        renamed.insert(id, fresh);
        element.setAttribute(QStringLiteral("id"), fresh);
    }
    if (renamed.isEmpty())
        return;
    // Matches url(#id) with optional spaces inside the parentheses; group 1 is the id.
    static const QRegularExpression reference(QStringLiteral("url\\(\\s*#([^\\s)]+)\\s*\\)"));
    auto rewrite = [&renamed](const QString &value) {
        QString out = value;
        // A value that is exactly "#id" (an href) is replaced whole.
        if (out.startsWith(QLatin1Char('#')) && renamed.contains(out.mid(1)))
            return QStringLiteral("#") + renamed.value(out.mid(1));
        QRegularExpressionMatchIterator it = reference.globalMatch(value);
        // Replaced from the back so that earlier positions stay valid.
        QList<QRegularExpressionMatch> matches;
        // Prepending reverses the matches. With "url(#a) url(#b)" and both renamed, the second is
        // replaced first, so the start position of the first stays correct.
        while (it.hasNext())
            matches.prepend(it.next());
        for (const QRegularExpressionMatch &m : qAsConst(matches)) {
            if (renamed.contains(m.captured(1)))
                out.replace(m.capturedStart(), m.capturedLength(),
                            QStringLiteral("url(#%1)").arg(renamed.value(m.captured(1))));
        }
        return out;
    };
    for (QDomElement element : elements) {
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            const QString value = attribute.value();
            // Only values holding '#' can contain a reference.
            if (value.contains(QLatin1Char('#'))) {
                const QString changed = rewrite(value);
                if (changed != value)
                    attribute.setValue(changed);
            }
        }
        // The text inside style elements is rewritten too, so CSS url(#id) references follow the
        // renamed ids.
        if (element.tagName() == QLatin1String("style")) {
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isText() || child.isCDATASection())
                    child.setNodeValue(rewrite(child.nodeValue()));
            }
        }
    }
}

} // namespace

// Inserts SVG text as one group under the drawing layer, as one undo step, selected. Refusals
// return a message; notes on what the normalisation left out come back in a successful outcome.
Scene::ImportOutcome Scene::addSvg(const QString &svgText)
{
    if (svgText.trimmed().isEmpty())
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "文件是空的"))};
    QDomDocument incoming;
    QString why;
    if (!parseSvgDocument(svgText, &incoming, &why)) {
        qWarning().noquote() << "SVG not inserted:" << why;
        return {false, why};
    }
    QDomElement root = incoming.documentElement();
    if (root.tagName() != QLatin1String("svg"))
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "不是 SVG 文件"))};
    if (!view || !view->drawingLayer() || !view->model())
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "设计中没有绘图层"))};

    // Clones expanded, nested drawings placed, a physical size applied to the
    // top-level elements: the same rules as opening the file.
    DesignReport report;
    normaliseDesign(incoming, &report);
    // The root is fetched again after normalising, which works on the whole document.
    root = incoming.documentElement();

    QList<QDomElement> definitions;
    QList<QDomElement> drawing;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isFileDescription(child.tagName()))
            continue;
        (isDefinition(child.tagName()) ? definitions : drawing).append(child);
    }
    if (drawing.isEmpty())
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "文件中没有可插入的图形"))};

    // The single top-level group comes in as it is; anything else in a new group.
    QDomElement top;
    // appendChild moves each drawing element out of the incoming root into the new group.
    if (drawing.size() == 1 && drawing.first().tagName() == QLatin1String("g")) {
        top = drawing.first();
    } else {
        top = incoming.createElement(QStringLiteral("g"));
        for (const QDomElement &element : qAsConst(drawing))
            top.appendChild(element);
    }
    // Definitions travel inside the group: one element to add, one to undo.
    for (int i = definitions.size() - 1; i >= 0; --i)
        top.insertBefore(definitions.at(i), top.firstChild());

    QDomDocument design = view->model()->domDocument();
    QDomElement designRoot = design.documentElement();
    // Only prefixed namespace declarations missing from the design root are copied, so prefixed
    // names inside the insert stay bound.
    const QDomNamedNodeMap rootAttributes = root.attributes();
    for (int i = 0; i < rootAttributes.count(); ++i) {
        const QDomAttr attribute = rootAttributes.item(i).toAttr();
        if (attribute.name().startsWith(QLatin1String("xmlns:")) && !designRoot.hasAttribute(attribute.name()))
            designRoot.setAttribute(attribute.name(), attribute.value());
    }
    // A deep copy in the design document. Its ids are renamed against the design before it is
    // attached, so the design's own ids never change.
    QDomElement imported = design.importNode(top, true).toElement();
    renameCollidingIds(designRoot, imported);

    clearSelectionQuietly();
    Node *node = view->drawingLayer()->addChildElement(imported);
    if (!node)
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "设计中没有绘图层"))};
    // Every element below gets its node and canvas item now.
    QList<Node *> pending{node};
    // Walks depth-first over every row of each node; a row whose child() is null is not descended.
    while (!pending.isEmpty()) {
        Node *parent = pending.takeLast();
        const int rows = parent->domChildCount();
        for (int row = 0; row < rows; ++row) {
            if (Node *child = parent->child(row))
                pending.append(child);
        }
    }
    // One add command covers the whole group, pushed after all nodes exist.
    view->commandListAppend(new AddUndo(node, this));
    selectImported(node);
    const QStringList left = report.lines();
    if (!left.isEmpty())
        qWarning().noquote() << "inserted SVG:" << left.join(QStringLiteral("; "));
    // The notes are logged and also returned, one per line; the message is empty when nothing was
    // left out.
    return {true, left.isEmpty() ? QString() : left.join(QLatin1Char('\n'))};
}
