// Bringing drawings, plots, pictures and other SVG files into the design.

#include "canvas/scene.h"

#include "canvas/undo.h"
#include "document/designreport.h"
#include "document/designrules.h"
#include "document/node.h"
#include "document/svgdomparse.h"
#include "document/svgdocument.h"
#include "document/svgvalues.h"
#include "document/svgview.h"
#include "import/dxfimport.h"
#include "import/filekinds.h"
#include "import/pictureimport.h"
#include "import/pltimport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The import's own texts, in their own catalogue context.
QString importText(const char *source)
{
    return QCoreApplication::translate("SceneImport", source);
}

constexpr double UnitsPerMm = 12.5;
// Larger files are refused before they are read: no drawing of that size
// fits an engraver, and reading it would take the memory of the machine.
constexpr qint64 MaxImportBytes = 256LL * 1024 * 1024;

const char OutlineStyle[] = "fill:none;stroke:#000000;stroke-width:0.264583px";

QString number(double v)
{
    return QString::number(v, 'f', 6);
}

bool readWhole(QFile &file, QByteArray &bytes, QString &why)
{
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    if (file.size() > MaxImportBytes) {
        why = QStringLiteral("the file is larger than %1 MB").arg(MaxImportBytes / (1024 * 1024));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    return true;
}

// Which unit a drawing was read in, when that is not plain millimetres.
QString unitNote(const ImportResult &result, const QString &fileName)
{
    if (!result.unitGiven)
        return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：图纸未注明单位，按毫米读取")).arg(fileName);
    if (result.unitScale == 1)
        return QString();
    return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：图纸单位 %2 → 毫米 ×%3"))
        .arg(fileName, importText(result.unitName.toUtf8().constData()), QString::number(result.unitScale, 'g', 12));
}

// A file that expanded past what an import may hold, naming the cap.
QString capNote(const ImportResult &result, const QString &fileName)
{
    return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：超过 %2 个%3的上限，只导入了上限以内的部分"))
        .arg(fileName, QString::number(result.cap), result.capCounts);
}

} // namespace

QTransform Scene::sceneToLayer() const
{
    Node *layer = view ? view->drawingLayer() : nullptr;
    QGraphicsItem *item = layer ? layer->item() : nullptr;
    if (!item)
        return QTransform();
    bool invertible = false;
    const QTransform t = item->sceneTransform().inverted(&invertible);
    return invertible ? t : QTransform();
}

void Scene::selectImported(Node *node)
{
    QGraphicsItem *top = node ? node->item() : nullptr;
    if (!top)
        return;
    // Groups of the document have no selectable item of their own: what they
    // hold is selected.
    QList<QGraphicsItem *> leaves;
    QList<QGraphicsItem *> pending{top};
    while (!pending.isEmpty()) {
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

Scene::ImportOutcome Scene::importFile(const QString &path)
{
    switch (fileKindOf(path)) {
    case FileKind::Dxf:
        return addDxf(path);
    case FileKind::Plt: {
        QFile file(path);
        return addPlt(file);
    }
    case FileKind::Picture:
        return addPicture(path);
    case FileKind::Design: {
        QFile file(path);
        QByteArray bytes;
        QString why;
        if (!readWhole(file, bytes, why))
            return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(QFileInfo(path).fileName(), why)};
        QString text;
        if (!decodeSvgBytes(bytes, &text, &why))
            return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(QFileInfo(path).fileName(), why)};
        ImportOutcome outcome = addSvg(text);
        if (!outcome.added && !outcome.message.isEmpty())
            outcome.message = importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(QFileInfo(path).fileName(), outcome.message);
        return outcome;
    }
    case FileKind::Unknown:
        break;
    }
    return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：不支持这种文件")).arg(QFileInfo(path).fileName())};
}

Scene::ImportOutcome Scene::addDxf(const QString &dxfFile)
{
    QFile file(dxfFile);
    QByteArray bytes;
    QString why;
    if (!readWhole(file, bytes, why)) {
        qWarning().noquote() << dxfFile << "could not be opened:" << why;
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(QFileInfo(dxfFile).fileName(), why)};
    }
    const ImportResult result = readDxf(bytes);
    if (result.ok())
        qInfo().noquote() << "DXF" << dxfFile << "read in" << result.unit;
    return addOutlines(result, QFileInfo(dxfFile).fileName());
}

Scene::ImportOutcome Scene::addPlt(QFile &file)
{
    QByteArray bytes;
    QString why;
    if (!readWhole(file, bytes, why)) {
        qWarning().noquote() << "Cannot open the file" << file.fileName() << why;
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(QFileInfo(file.fileName()).fileName(), why)};
    }
    return addOutlines(readPlt(bytes), QFileInfo(file.fileName()).fileName());
}

Scene::ImportOutcome Scene::addOutlines(const ImportResult &result, const QString &fileName)
{
    for (const QString &line : result.diagnostics)
        qInfo().noquote() << fileName << line;
    if (!result.ok()) {
        qWarning().noquote() << fileName << result.error;
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(fileName, result.error)};
    }
    const QString skipped = result.skippedSummary();
    if (!skipped.isEmpty())
        qWarning().noquote() << fileName << "left out:" << skipped;
    if (result.isEmpty()) {
        QString message = skipped.isEmpty() ? importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中没有可导入的图形")).arg(fileName)
                                            : importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中没有可导入的图形（未导入：%2）")).arg(fileName, skipped);
        if (result.capped)
            message += QLatin1Char('\n') + capNote(result, fileName);
        return {false, message, true};
    }
    if (!view || !view->drawingLayer())
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：设计中没有绘图层")).arg(fileName)};

    // Millimetres with y up become design units with y down, the whole
    // drawing centred in the work area.
    const QTransform toDesign = QTransform::fromScale(UnitsPerMm, -UnitsPerMm);
    const QRectF box = toDesign.mapRect(result.boundingBox());
    const QPointF shift((view->getSceneWidth() - box.width()) / 2 - box.left(),
                        (view->getSceneHeight() - box.height()) / 2 - box.top());
    const QTransform place = toDesign * QTransform::fromTranslate(shift.x(), shift.y()) * sceneToLayer();

    QList<const ImportedElement *> drawn;
    for (const ImportedElement &element : result.elements) {
        if (!element.path.isEmpty())
            drawn.append(&element);
    }
    const QStringList names{QStringLiteral("d"), QStringLiteral("style")};
    Node *added = nullptr;
    if (drawn.size() == 1) {
        added = view->addItem(QStringLiteral("path"), names,
                              {pathToD(place.map(drawn.first()->path)), QLatin1String(OutlineStyle)});
    } else {
        // Several layers or pens: one group, so that the file is one step to undo.
        added = view->addItem(QStringLiteral("g"), {}, {});
        for (const ImportedElement *element : qAsConst(drawn)) {
            if (added)
                added->addNewChildNode(QStringLiteral("path"), view, names,
                                       {pathToD(place.map(element->path)), QLatin1String(OutlineStyle)});
        }
    }
    if (!added)
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：设计中没有绘图层")).arg(fileName)};
    currentNode = nullptr;
    selectImported(added);
    QStringList notes;
    const QString units = unitNote(result, fileName);
    if (!units.isEmpty())
        notes << units;
    if (result.capped)
        notes << capNote(result, fileName);
    if (!skipped.isEmpty())
        notes << importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中有未导入的内容：%2")).arg(fileName, skipped);
    return {true, notes.join(QLatin1Char('\n'))};
}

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
    const QPointF origin = sceneToLayer().map(QPointF(0, 0));
    Node *node = view->addItem(
        QStringLiteral("image"),
        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height"),
         QStringLiteral("lumacraft:image"), QStringLiteral("xlink:href")},
        {number(origin.x()), number(origin.y()), number(size.width()), number(size.height()), QStringLiteral("bw"),
         QStringLiteral("data:") + QString::fromLatin1(mimeType) + QStringLiteral(";base64,")
             + QString::fromLatin1(data.toBase64())});
    if (node)
        selectImported(node);
    return node;
}

void Scene::addImage(QString base64Png, qreal width, qreal height)
{
    addImageElement("image/png", QByteArray::fromBase64(base64Png.toLatin1()), QSizeF(width, height));
}

Scene::ImportOutcome Scene::addPicture(const QString &pictureFile)
{
    const QString name = QFileInfo(pictureFile).fileName();
    QFile file(pictureFile);
    QByteArray bytes;
    QString why;
    if (!readWhole(file, bytes, why))
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(name, why)};
    const PreparedPicture picture = preparePicture(bytes, QFileInfo(pictureFile).suffix().toLower().toLatin1());
    if (!picture.ok()) {
        qWarning().noquote() << pictureFile << picture.error;
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入图片 %1：%2")).arg(name, picture.error)};
    }
    const QSizeF size = pictureSizeInArea(picture.pixels, view ? view->getSceneWidth() : 0,
                                          view ? view->getSceneHeight() : 0);
    if (!addImageElement(picture.mimeType, picture.data, size))
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：设计中没有绘图层")).arg(name)};
    if (size != QSizeF(picture.pixels))
        return {true, importText(QT_TRANSLATE_NOOP("SceneImport", "图片 %1 大于工作区，已缩小到工作区大小")).arg(name)};
    return {true, QString()};
}

namespace {

// Children of an inserted drawing's root that describe the file, not the drawing.
bool isFileDescription(const QString &tag)
{
    return tag == QLatin1String("metadata") || tag == QLatin1String("title") || tag == QLatin1String("desc")
        || tag == QLatin1String("sodipodi:namedview");
}

bool isDefinition(const QString &tag)
{
    return tag == QLatin1String("defs") || tag == QLatin1String("style");
}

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
        if (id.isEmpty() || !taken.contains(id)) {
            taken.insert(id);
            continue;
        }
        QString fresh;
        for (int n = 2; fresh.isEmpty() || taken.contains(fresh); ++n)
            fresh = QStringLiteral("%1-%2").arg(id).arg(n);
        taken.insert(fresh);
        renamed.insert(id, fresh);
        element.setAttribute(QStringLiteral("id"), fresh);
    }
    if (renamed.isEmpty())
        return;
    static const QRegularExpression reference(QStringLiteral("url\\(\\s*#([^\\s)]+)\\s*\\)"));
    auto rewrite = [&renamed](const QString &value) {
        QString out = value;
        if (out.startsWith(QLatin1Char('#')) && renamed.contains(out.mid(1)))
            return QStringLiteral("#") + renamed.value(out.mid(1));
        QRegularExpressionMatchIterator it = reference.globalMatch(value);
        // Replaced from the back so that earlier positions stay valid.
        QList<QRegularExpressionMatch> matches;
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
            if (value.contains(QLatin1Char('#'))) {
                const QString changed = rewrite(value);
                if (changed != value)
                    attribute.setValue(changed);
            }
        }
        if (element.tagName() == QLatin1String("style")) {
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isText() || child.isCDATASection())
                    child.setNodeValue(rewrite(child.nodeValue()));
            }
        }
    }
}

} // namespace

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
    const QDomNamedNodeMap rootAttributes = root.attributes();
    for (int i = 0; i < rootAttributes.count(); ++i) {
        const QDomAttr attribute = rootAttributes.item(i).toAttr();
        if (attribute.name().startsWith(QLatin1String("xmlns:")) && !designRoot.hasAttribute(attribute.name()))
            designRoot.setAttribute(attribute.name(), attribute.value());
    }
    QDomElement imported = design.importNode(top, true).toElement();
    renameCollidingIds(designRoot, imported);

    clearSelectionQuietly();
    Node *node = view->drawingLayer()->addChildElement(imported, view);
    if (!node)
        return {false, importText(QT_TRANSLATE_NOOP("SceneImport", "设计中没有绘图层"))};
    // Every element below gets its node and canvas item now.
    QList<Node *> pending{node};
    while (!pending.isEmpty()) {
        Node *parent = pending.takeLast();
        const int rows = parent->domChildCount();
        for (int row = 0; row < rows; ++row) {
            if (Node *child = parent->child(row))
                pending.append(child);
        }
    }
    view->camdListAppend(new AddUndo(node));
    selectImported(node);
    const QStringList left = report.lines();
    if (!left.isEmpty())
        qWarning().noquote() << "inserted SVG:" << left.join(QStringLiteral("; "));
    return {true, left.isEmpty() ? QString() : left.join(QLatin1Char('\n'))};
}
