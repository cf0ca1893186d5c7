#pragma once

#include <QAbstractItemModel>
#include "document/designfile.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class Node;
class NodeBuildContext;
class NodeObserver;
class SVGElement;

// Item model over the design's DOM. Nodes are built lazily, when a client asks
// for an index; buildAllNodes() builds them all. Observers are told of every
// node built, changed or deleted: that is how the canvas keeps its items.
class SVGDocument : public QAbstractItemModel
{
    Q_OBJECT
public:
    // `context` (may be null) outlives the model.
    explicit SVGDocument(const QString &content, NodeBuildContext *context = nullptr, QObject *parent = nullptr);
    ~SVGDocument() override;

    // Replaces the document and the whole node tree. False when the text does
    // not parse (the document is then empty) or its root is not "svg".
    bool setContent(const QString &content);
    // Replaces the document and the whole node tree by an already parsed
    // document (shared, not copied). False when its root is not "svg" (or it is empty).
    bool setDocument(const QDomDocument &document);
    // The root's "svg" node, or null with a diagnostic line.
    SVGElement *svgElem() const;

    // The design's DOM, complete: defaulted print parameters not yet written
    // into their elements are written first.
    QDomDocument domDocument() const;
    // The design as saved: the DOM with an indentation of two.
    QString toText() const;
    // The bytes of the saved file, encoded as the document's XML declaration
    // says (UTF-8 without one): a Latin-1 design stays Latin-1.
    QByteArray toBytes() const;
    Node *rootNode() const { return m_root; }
    NodeBuildContext *context() const { return m_context; }

    // The node new elements are added under (the first visible top-level "g"
    // built), or null.
    Node *drawingLayer() const { return m_drawingLayer; }
    // Makes `node` the drawing layer unless there is one; whether it did.
    bool claimDrawingLayer(Node *node);

    // Observers are not owned; one that goes before the model removes itself.
    void addObserver(NodeObserver *observer);
    void removeObserver(NodeObserver *observer);
    // Called by the nodes (see NodeObserver).
    void notifyNodeBuilt(Node *node);
    void notifyNodeChanged(Node *node);
    void notifyNodeRemoved(Node *node);

    // Visits every index, as a fully expanded tree view does: builds every node.
    void buildAllNodes();
    Node *nodeFromIndex(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void deleteNodes();
    // Says why when the document element is not "svg".
    bool rootIsSvg() const;

    QDomDocument m_document;
    Node *m_root = nullptr;
    NodeBuildContext *m_context = nullptr;
    Node *m_drawingLayer = nullptr;
    QList<NodeObserver *> m_observers;
};
