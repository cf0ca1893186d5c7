#pragma once

#include "canvas/doodletool.h"
#include "document/nativeattributes.h"
#include "gcode/polygonclip.h"
#include "import/filekinds.h"

#include <QGraphicsScene>
#include <QPair>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

class AttributeOperating;
class AttributeUndo;
class CanvasItems;
class GraphicsGroupItem;
class QKeyEvent;
struct ClipboardEntry;
class GridTool;
class Node;
class SelectItem;
class SelectingTool;
class SVGDocument;
class SVGView;

// The canvas of the design. With the select tool it selects (click,
// Control-click adds, Shift-click adds or removes, rubber band), moves the
// selection and writes the moves back into the document; with a drawing tool
// it creates an element on press, reshapes it while the mouse moves and
// finalises it on release (the line tool on a drag, or vertex by vertex on
// clicks). It tells the main window what is selected.
class Scene : public QGraphicsScene
{
    Q_OBJECT
public:
    // What the mouse is doing.
    enum MouseState : int {
        HandleDrag = 0,   // a handle of the selection frame is dragged
        PressedEmpty = 1, // a select press no item took (also after placing text)
        RubberBand = 2,   // rubber-band selection in progress
        ItemPressed = 3,  // an item was pressed; the selection may be moved
        DoubleClick = 4,
    };

    explicit Scene(SVGView *view);
    ~Scene() override;

    // Shows the model's nodes: one item per drawn element, kept by node.
    void showDocument(SVGDocument *model);
    // The item that shows `node`, or null.
    QGraphicsItem *itemOf(const Node *node) const;
    // The node-to-item map of the shown document.
    CanvasItems &canvasItems() const { return *nodeItems; }

    // Deselects everything, commits typed text and forgets the click order.
    void clearUpSelected();
    // Finishes a line of the line tool that is still open.
    void endLine();
    // Takes the selection frame off the scene (the pointer is kept).
    void removeSelectItem();
    // Commits the text typed into selected text items (one undo step).
    void removeTextInputFlag();
    // Appends the leaf members of a canvas group, depth first.
    void selectGroupMember(QGraphicsItem *group, QList<QGraphicsItem *> &out);
    // Moves the members of a canvas group by the mouse step.
    void moveGroupMember(QGraphicsItem *group, QPointF scenePos, QPointF lastScenePos);
    // The two control points of the smoothed segment p1 -> p2.
    QList<QPointF *> controlPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3);
    // The shape under construction as path data.
    QString painterPathToD() const;

    // Writing positions back into the document; the operation is owned by the caller.
    AttributeOperating *setItemPos(Node *node);
    void setGroupMemberPos(QGraphicsItem *group, AttributeUndo *command);
    // Changes one attribute of one element and puts its item where the element
    // now says. Returns the change (owned by the caller), or null when nothing changed.
    AttributeOperating *setNodeAttribute(Node *node, const QString &name, const QString &value);
    // Makes `word` the text of a text node: the item shows it and the
    // element's first child, a text node (added when the element has no
    // child), holds it. Returns the change for the undo list ("word", old and
    // new text), or null when the node is no text node or the text is unchanged.
    AttributeOperating *setTextWord(Node *node, const QString &word);

    // Forgets everything that refers to the document's items (before the
    // document is replaced): selection, frame, a drawing in progress, the clipboard.
    void forgetDocument();

    // ---- Editing operations (each one user action, one step of undo) ----
    // Panel edits: parallel lists of names and values (propertyedits.cpp).
    void changeAttributesFromText(QList<QString> names, QList<QString> values);
    static QString stylesMapToStyle(const QMap<QString, QString> &styles);
    // Scene rectangle of the selection, or of the whole design when nothing is selected.
    QRectF getChildItemBound();
    // Scene rectangle of every drawn element of the design (null when empty).
    QRectF designBound() const;
    // Arrange (arrange.cpp).
    void alignLeft();
    void alignTop();
    void alignRight();
    void alignBottom();
    void setGroupMemberAlignPos(QGraphicsItem *group, QPointF target, QPointF current, AttributeUndo *command);
    void mirrorH();
    void mirrorV();
    void deleteNode();
    void deleteGroupMemberNode(GraphicsGroupItem *group, QList<Node *> &nodes, QList<GraphicsGroupItem *> &groups);
    void bringToFront();
    void sendToBack();
    // Moves the selection by (dx, dy) scene units; consecutive nudges are one step.
    void nudge(double dx, double dy);
    // Turns the framed items about the frame centre by `degrees` (one step).
    void rotateSelection(double degrees);
    // Applies a scene transform to every framed item and writes it into the
    // elements as one step named `text`.
    void transformFramed(const QTransform &sceneTransform, const QString &text);
    // Clipboard (clipboard.cpp).
    void copy();
    void paste();
    void cut();
    void duplicate();
    bool canPaste() const;
    void clearClipboard();
    // Grouping (grouping.cpp).
    void addGroup();
    void addGroupFromList(QList<QGraphicsItem *> items);
    void removeGroup();
    // Shape operations (shapeclip.cpp). Combines the selected closed shapes,
    // in the order they were picked, into one path carrying the first one's
    // style and parameters, in place of them; one step. False, with
    // editRefused, when that cannot be done or leaves nothing.
    bool combineSelection(BooleanOperation operation);
    // Adds beside each selected closed shape a path of its outline moved
    // outward by `distance` scene units (inward when negative); one step.
    bool offsetSelection(double distance, CornerStyle corners);
    // Traced outlines over the selected picture as one path element
    // (trace.cpp). False when nothing was traced.
    bool imageToPath();
    // Selection helpers.
    void selectAll();
    // Sends the selection report again and refits the frame (after an
    // undo, redo or any change that did not come from a drag).
    void reportChangedSelection();
    // Ends what is in progress before the document changes under it: an
    // open line, a handle drag, typed text.
    void finishPendingWork();
    // The leaf items of the selection (canvas groups expanded).
    QList<QGraphicsItem *> framedItems() const;
    // A handle drag of the selection frame is in progress.
    bool isHandleDragging() const;
    // The item whose context menu is open (null otherwise).
    void setContextItem(QGraphicsItem *item) { contextItem = item; }
    // Moves a leaf item so that the scene point `from` goes to `to` and
    // records the write-back in `command`.
    void moveItemByScene(QGraphicsItem *item, const QPointF &from, const QPointF &to, AttributeUndo *command);

    // ---- Bringing files into the design (sceneimport.cpp) ----
    // Each adds one file as one undo step, selected. The outcome says whether
    // anything was added and, for the user, why not or what was left out.
    struct ImportOutcome
    {
        bool added = false;
        QString message;
        // The file was read but holds nothing that could be burned.
        bool nothingToBurn = false;
    };
    // By the file's kind (suffix, any letter case).
    ImportOutcome importFile(const QString &path);
    ImportOutcome addDxf(const QString &dxfFile);
    ImportOutcome addPicture(const QString &pictureFile);
    ImportOutcome addSvg(const QString &svgText);
    // Adds an accepted material test grid, centred in the work area, as one
    // group and one undo step, selected; false when the design has no group
    // to add to.
    bool addMaterialTest(const struct MaterialTestGrid &grid);

signals:
    // An edit the program could not carry out, for the user (title, text).
    void editRefused(const QString &title, const QString &text);

public:

    // Runs `clearUpSelected` with the selection reports switched off.
    void clearSelectionQuietly();
    // Gives the selection frame, if there is one, the currently selected items.
    void refreshSelectionFrame();

    // State, for the design view and the façade.
    int getMouseState() const { return mouseState; }
    void setPanning(bool on) { panning = on; }
    bool isPanning() const { return panning; }
    SelectItem *selectionFrame() const { return selectItem; }
    const QList<QGraphicsItem *> &selectedItemList() const { return mSelectedItemList; }
    Node *drawingNode() const { return currentNode; }
    bool isLineInProgress() const { return lineInProgress; }
    QPointF lastMousePosition() const { return lastMousePos; }
    GridTool *gridTool() const { return grid; }

    DefaultParameters defaultParameters;

signals:
    void selectOneNode(QMap<QString, QString> atts, QRectF bound);
    void selectPluralNode(QMap<QString, QString> atts, QRectF bound);
    void selectNoneNode();
    void RequestToChangeToSelect();

public slots:
    // An "image" element at the top left of the work area holding a PNG.
    void addImage(QString base64Png, qreal width, qreal height);
    void selectNode();
    void rightSelected(QGraphicsItem *item);
    void leftSelected(QGraphicsItem *item);
    void leftCtlSelected(QGraphicsItem *item);
    // Shift-click: the item (its canvas group when it has one) joins the
    // selection, or leaves it when it was selected.
    void leftShiftSelected(QGraphicsItem *item);
    void resize();
    // The context menu's "Delete": selects the pressed item (its canvas
    // group when it has one) and deletes it.
    void deleteContextItem();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Import helpers (sceneimport.cpp).
    // A drawing, plot or picture read as `kind`.
    ImportOutcome addPlanned(const QString &path, FileKind kind);
    Node *addImageElement(const QByteArray &mimeType, const QByteArray &data, QSizeF size);
    void selectImported(Node *node);
    QTransform sceneToLayer() const;

    DoodleTool currentTool() const;
    // The scene point in the coordinates of the drawing layer.
    QPointF layerPoint(const QPointF &scenePos) const;
    // Takes a just-drawn element out again (too small to keep).
    void discardCurrentNode();
    void reportSelection(const QList<QGraphicsItem *> &selected);

    void selectPress(QGraphicsSceneMouseEvent *event);
    void selectMove(QGraphicsSceneMouseEvent *event);
    void selectRelease(QGraphicsSceneMouseEvent *event);
    void textPress(const QPointF &p);
    void textRelease();
    void pathPress(const QPointF &p);
    void pathMove(const QPointF &p);
    void pathRelease(const QPointF &p);
    // Draws the samples after the last smoothed knot up to the last sample.
    void finishStroke();
    void linePress(QGraphicsSceneMouseEvent *event, const QPointF &p);
    void lineMove(const QPointF &p);
    void lineRelease(QGraphicsSceneMouseEvent *event, const QPointF &p);
    void shapePress(const QPointF &p, bool ellipse);
    void shapeMove(const QPointF &p, Qt::KeyboardModifiers modifiers);
    void shapeRelease();

    QList<QGraphicsItem *> mSelectedItemList;
    SVGView *view;
    CanvasItems *nodeItems = nullptr;
    Node *currentNode = nullptr;
    bool suppressSelectionReport = false;
    GridTool *grid = nullptr;
    int mouseState = ItemPressed;
    bool panning = false;
    bool moved = false;
    QPainterPath drawPath;
    QPainterPath linePath;
    QPointF lineStart;
    QList<QPointF *> penSamples;
    bool lineInProgress = false;
    bool penDown = false;
    SelectItem *selectItem = nullptr;
    SelectingTool *selectingTool = nullptr;
    QPointF lastMousePos;
    bool selectionGuard = false;
    // Press point of the rectangle and ellipse tools: the fixed corner of the drag.
    QPointF shapeAnchor;
    bool shapeIsEllipse = false;
    // Snapshot of the last copy.
    QList<ClipboardEntry> *clipboard = nullptr;
    QRectF copyBound;
    // The nudge command that a following nudge extends.
    const AttributeUndo *lastNudge = nullptr;
    // Item positions at the press of an item drag, for Esc.
    QList<QPair<QGraphicsItem *, QPointF>> dragStart;
    QPointF frameDragStart;
    QGraphicsItem *contextItem = nullptr;
};
