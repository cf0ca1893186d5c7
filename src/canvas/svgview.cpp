/*
 * Holds one open design: the Scene that shows it, the SVG document model, the undo list and the
 * print settings. Edits, file loading and job output all go through it. Elements added by addUnder
 * or pasteElement each get an AddUndo record, and commandListAppend puts records either into the
 * compound opened by nested beginCompound/endCompound pairs or straight into the list.
 * forgetDocument must run before a document is replaced, because undo records and scene items
 * refer to the old document's nodes. Jobs are built by serialising the document and handing it to
 * assembleJob with the current settings.
 */
#include "canvas/svgview.h"
#include "common/designunits.h"

#include "canvas/canvasitems.h"
#include "canvas/designview.h"
#include "canvas/scene.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgdocument.h"
#include "document/designfile.h"
#include "document/designrules.h"
#include "document/svgdomparse.h"
#include "document/svgelement.h"
#include "document/textoutline.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QTextStream>

#include <vector>

namespace {

// Shows the wait cursor for as long as it lives.
class WaitCursor
{
public:
    // Each instance pushes an override cursor and pops it when destroyed, so every return from
    // load restores the cursor; copying is deleted so that no pop happens twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

SVGView::SVGView()
    : QObject(nullptr)
{
    commandList = new CommandList;
    scene = new Scene(this);
    svgModel = new SVGDocument(newDocumentContent(), this, this);
    scene->showDocument(svgModel);
    // The document says the size of the work area from the start.
    setSvgSceneBound(sceneWidth, sceneHeight);
}

SVGView::~SVGView()
{
    // The records refer to nodes; the scene deletes the items of the nodes
    // as they go.
    delete commandList;
    commandList = nullptr;
    // The scene lets go of the model before the model is deleted.
    scene->forgetDocument();
    delete svgModel;
    svgModel = nullptr;
    delete scene;
    scene = nullptr;
}

// UniqueConnection keeps a repeated call with the same view from connecting twice.
void SVGView::addDesignView(DesignView *view)
{
    designView = view;
    if (view)
        connect(view, &DesignView::deleteRequested, scene, &Scene::deleteContextItem, Qt::UniqueConnection);
}

// A kind is counted in both reports: the one kept for the design and the one made at opening.
void SVGView::noteNotHonoured(const QString &kind)
{
    report.count(kind);
    opening.count(kind);
}

QString SVGView::designFolder() const
{
    // Empty while no file path is known.
    return filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
}

DefaultParameters SVGView::defaultParameters() const
{
    return scene ? scene->defaultParameters : DefaultParameters();
}

Node *SVGView::drawingLayer() const
{
    return svgModel ? svgModel->drawingLayer() : nullptr;
}

void SVGView::forgetDocument()
{
    scene->forgetDocument();
    // The pictures of the next document count afresh; those of this one give
    // their pixels back to this budget as they go.
    pictures = std::make_shared<PictureBudget>();
    // Its records refer to nodes of the document about to go.
    commandList->clear();
    // An unfinished compound is dropped with its records and the nesting count reset, so a later
    // endCompound finds nothing to close.
    delete openCompound;
    openCompound = nullptr;
    compoundDepth = 0;
    // Canvas groups and anything else that shows no node.
    const Node *svg = svgModel->rootNode() ? svgModel->rootNode()->childNodes().value(0, nullptr) : nullptr;
    const QGraphicsItem *canvas = svg ? scene->canvasItems().frameOf(svg) : nullptr;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        // Only top-level items are deleted; Qt deletes child items along with their parent.
        if (!item->parentItem() && item != canvas) {
            scene->removeItem(item);
            delete item;
        }
    }
}

bool SVGView::newFile()
{
    forgetDocument();
    // A new design starts with both reports empty.
    report = DesignReport();
    opening = DesignReport();
    svgModel->setContent(newDocumentContent());
    setSvgSceneBound(sceneWidth, sceneHeight);
    return true;
}

bool SVGView::load(const QString &path)
{
    loadFailure.clear();
    WaitCursor wait;
    // Refuse what would leave an empty, unusable document behind. The text is
    // parsed once: the model takes the document checked here.
    QDomDocument document;
    DesignReport found;
    QString error;
    // Reads and checks the file before anything is forgotten, so a failed load leaves the current
    // document, its undo list and filePath as they were.
    if (!readDesignFile(path, &document, &found, &error)) {
        loadFailure = error;
        qWarning().noquote() << "load file err!" << path << error;
        return false;
    }
    filePath = path;
    forgetDocument();
    report = found;
    opening = report;
    // opening adds the elements counted by countDrawnWithout; report keeps only what the read
    // found.
    countDrawnWithout(document.documentElement(), &opening);
    for (const QString &line : opening.lines())
        qWarning().noquote() << path << line;
    svgModel->setDocument(document);
    // The loaded svg element takes the current work area's width and height.
    setSvgSceneBound(sceneWidth, sceneHeight);
    return true;
}

void SVGView::setSvgSceneBound(double width, double height)
{
    sceneWidth = width;
    sceneHeight = height;
    scene->setSceneRect(0, 0, width, height);
    SVGElement *svg = svgModel->svgElem();
    // Before a document exists, only the scene rectangle changes.
    if (!svg)
        return;
    svg->setCanvas(width, height);
    // Written with three decimals, e.g. 210 becomes "210.000".
    svg->setTrait(QStringLiteral("width"), QString::number(width, 'f', 3));
    svg->setTrait(QStringLiteral("height"), QString::number(height, 'f', 3));
}

void SVGView::setSvgViewScale()
{
    if (!designView)
        return;
    // The design when there is one, else the work area where it will go.
    const QRectF design = scene ? scene->designBound() : QRectF();
    // A design with width or height above zero is fitted; one of no size, such as an empty one,
    // falls back to the work area.
    if (design.width() > 0 || design.height() > 0)
        designView->fitSceneRect(design);
    else
        designView->fitWorkArea(sceneWidth, sceneHeight);
}

void SVGView::setDoodleTool(DoodleTool tool)
{
    currentTool = tool;
    // Any tool other than Select drops the selection without announcing it.
    if (tool != DoodleTool::Select) {
        qDebug() << "setDoodleTool(DoodleTool tool)    default";
        scene->clearSelectionQuietly();
    } else {
        qDebug() << "setDoodleTool(DoodleTool tool)    Select";
    }
}

bool SVGView::isModified() const
{
    return commandList->isModified();
}

void SVGView::markSaved()
{
    commandList->markSaved();
}

QString SVGView::undoText() const
{
    // position() is the record undo would reverse; position() + 1, used by redoText, is the one
    // redo would apply.
    const Undo *command = commandList->canUndo() ? commandList->at(commandList->position()) : nullptr;
    return command ? command->text : QString();
}

QString SVGView::redoText() const
{
    const Undo *command = commandList->canRedo() ? commandList->at(commandList->position() + 1) : nullptr;
    return command ? command->text : QString();
}

void SVGView::beginCompound(const QString &text)
{
    // Only the outermost begin creates the compound and takes the title; nested begins only raise
    // the count.
    if (compoundDepth++ == 0) {
        openCompound = new CompoundUndo;
        openCompound->text = text;
    }
}

void SVGView::endCompound()
{
    if (compoundDepth <= 0)
        return;
    // Inner ends only lower the count; the outermost end files the compound.
    if (--compoundDepth > 0)
        return;
    CompoundUndo *compound = openCompound;
    openCompound = nullptr;
    // A compound that recorded nothing leaves no undo step and sends no modification signal.
    if (compound->isEmpty()) {
        delete compound;
        return;
    }
    commandList->append(compound);
    emit itemModified();
}

Node *SVGView::addUnder(Node *parent, const QString &tag, const QStringList &names, const QStringList &values,
                        const QString *text)
{
    // Returns null without recording anything when there is no parent or no node is created.
    if (!parent)
        return nullptr;
    // With text, the node is made through the text-child call; otherwise it is made as a plain
    // child.
    Node *node = text ? parent->pasteNewTextChildNode(tag, names, values, *text)
                      : parent->addNewChildNode(tag, names, values);
    if (!node)
        return nullptr;
    auto *record = new AddUndo(node, scene);
    record->text = QCoreApplication::translate("Scene", "添加");
    commandListAppend(record);
    return node;
}

Node *SVGView::addItem(const QString &tag, const QStringList &names, const QStringList &values)
{
    scene->clearSelectionQuietly();
    // The group added here gets no undo record; drawingLayer is then asked again below.
    if (!drawingLayer()) {
        // A design without a usable group gets one at its top level.
        if (SVGElement *svg = svgModel->svgElem())
            svg->addNewChildNode(QStringLiteral("g"), {}, {});
    }
    return addUnder(drawingLayer(), tag, names, values, nullptr);
}

Node *SVGView::pasteItem(const QString &tag, const QStringList &names, const QStringList &values, Node *parent)
{
    return addUnder(parent, tag, names, values, nullptr);
}

Node *SVGView::pasteTextItem(const QString &tag, const QStringList &names, const QStringList &values,
                             Node *parent, const QString &text)
{
    qDebug() << "pasteTextItem";
    return addUnder(parent, tag, names, values, &text);
}

Node *SVGView::pasteElement(const QDomElement &element, Node *parent)
{
    if (!parent || element.isNull())
        return nullptr;
    Node *node = parent->addChildElement(element);
    if (!node)
        return nullptr;
    // What the element holds is shown at once, not when a walk comes by.
    std::vector<Node *> pending{node};
    // Depth-first with an explicit stack: child(row) is called for every row of every node,
    // visiting the whole subtree now.
    while (!pending.empty()) {
        Node *built = pending.back();
        pending.pop_back();
        const int rows = built->domChildCount();
        for (int row = 0; row < rows; ++row) {
            if (Node *child = built->child(row))
                pending.push_back(child);
        }
    }
    auto *record = new AddUndo(node, scene);
    record->text = QCoreApplication::translate("Scene", "添加");
    commandListAppend(record);
    return node;
}

void SVGView::discardItem(Node *node)
{
    if (!node)
        return;
    // The node is detached first; its add record is dropped only if it is the last record and
    // dropLast agrees.
    detachNode(scene, node);
    const int last = commandList->count() - 1;
    auto *record = dynamic_cast<AddUndo *>(commandList->at(last));
    if (record && record->node == node && commandList->dropLast(record))
        return;
    qDebug() << "a discarded element keeps its add record";
}

void SVGView::commandListAppend(Undo *command)
{
    if (!command)
        return;
    // A change that changed nothing is no step of undo.
    if (auto *attributes = dynamic_cast<AttributeUndo *>(command); attributes && attributes->isEmpty()) {
        delete command;
        return;
    }
    if (openCompound) {
        // A compound opened with an empty title takes the title of its first record.
        if (openCompound->text.isEmpty())
            openCompound->text = command->text;
        openCompound->append(command);
        return;
    }
    // Outside a compound, each record is its own step.
    commandList->append(command);
    emit itemModified();
}

void SVGView::undo()
{
    // Refused while a compound is open. Pending scene work is finished before the list changes,
    // and the selection is reported afterwards.
    if (compoundDepth > 0 || !commandList->canUndo())
        return;
    scene->finishPendingWork();
    commandList->undo();
    scene->reportChangedSelection();
    emit itemModified();
}

void SVGView::redo()
{
    if (compoundDepth > 0 || !commandList->canRedo())
        return;
    scene->finishPendingWork();
    commandList->redo();
    scene->reportChangedSelection();
    emit itemModified();
}

void SVGView::setPaintConfig(const QList<QString> &keys, const QList<double> &values)
{
    // Keys and values are paired by index; extra entries of the longer list and unknown keys are
    // ignored.
    const int count = qMin(keys.size(), values.size());
    // printingAccuracy becomes a spacing: an accuracy of 10 gives 0.1 × MillimetresPerDesignUnit,
    // while 0 keeps the old spacing.
    for (int i = 0; i < count; ++i) {
        const QString &key = keys.at(i);
        const double value = values.at(i);
        if (key == QLatin1String("paintPower"))
            paintPower = value;
        else if (key == QLatin1String("paintSpeed"))
            paintSpeed = value;
        else if (key == QLatin1String("paintNum"))
            paintNum = value;
        else if (key == QLatin1String("scanErr"))
            scanErr = value;
        else if (key == QLatin1String("scanBuffer"))
            scanBuffer = value;
        else if (key == QLatin1String("printingAccuracy"))
            printSpacing = value != 0 ? (1 / value) * MillimetresPerDesignUnit : printSpacing; // a spacing of 0 would divide by 0
        else if (key == QLatin1String("paintDirection"))
            paintDirection = value;
    }
}

QString SVGView::svg2Gcode(const QString &svgText, const JobProgress &progress)
{
    JobSettings settings;
    // Along with the scene's defaults and the design's folder, only power and speed of the paint
    // settings go into the job settings.
    settings.defaults = scene->defaultParameters;
    settings.paintPower = paintPower;
    settings.paintSpeed = paintSpeed;
    settings.designFolder = designFolder();
    // The result replaces the stored records, the job report and the raster groups; the failure
    // text is returned.
    JobResult result = assembleJob(svgText, settings, report, progress);
    mGcode = std::move(result.records);
    jobReport = std::move(result.report);
    paintParameterList = std::move(result.rasterGroups);
    return result.failure;
}

QString SVGView::generateJob(const JobProgress &progress)
{
    mGcode.clear();
    // Serialised with an indent of 2; without a model, empty text goes to the job.
    const QString text = svgModel ? svgModel->domDocument().toString(2) : QString();
    return svg2Gcode(text, progress);
}
