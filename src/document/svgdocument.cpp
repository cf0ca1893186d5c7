/*
 * Holds a parsed DOM and a tree of Node objects over it, exposed as a two-column item model
 * showing tag name and id. setContent and setDocument both wrap the replacement in a model reset,
 * delete the old tree and create a root node for the document itself. Children are reached through
 * Node::child only when index() asks for them. Nodes report through the notify methods to
 * registered observers, and the drawing layer pointer goes to the first node that claims it. That
 * pointer is cleared whenever the tree is deleted.
 */
#include "svgdocument.h"

#include "designfile.h"
#include "nativeattributes.h"
#include "node.h"
#include "nodeobserver.h"
#include "svgdomparse.h"
#include "svgelement.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>
#include <QDebug>

#include <vector>

SVGDocument::SVGDocument(const QString &content, NodeBuildContext *context, QObject *parent)
    : QAbstractItemModel(parent), m_context(context)
{
    // The result is dropped; a failed parse still leaves a model with a root node.
    setContent(content);
}

SVGDocument::~SVGDocument()
{
    deleteNodes();
}

void SVGDocument::deleteNodes()
{
    // Cleared with the tree so no pointer to a deleted node remains; nodes of the next tree claim
    // afresh.
    m_drawingLayer = nullptr;
    delete m_root;
    m_root = nullptr;
}

bool SVGDocument::claimDrawingLayer(Node *node)
{
    // The first claim wins until the tree is rebuilt; a null node never claims.
    if (m_drawingLayer || !node)
        return false;
    m_drawingLayer = node;
    return true;
}

void SVGDocument::addObserver(NodeObserver *observer)
{
    // Duplicates are ignored, so each observer hears each event once.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void SVGDocument::removeObserver(NodeObserver *observer)
{
    m_observers.removeAll(observer);
}

void SVGDocument::notifyNodeBuilt(Node *node)
{
    for (NodeObserver *observer : qAsConst(m_observers))
        observer->nodeBuilt(node);
}

void SVGDocument::notifyNodeChanged(Node *node)
{
    for (NodeObserver *observer : qAsConst(m_observers))
        observer->nodeChanged(node);
}

void SVGDocument::notifyNodeRemoved(Node *node)
{
    for (NodeObserver *observer : qAsConst(m_observers))
        observer->nodeRemoved(node);
}

bool SVGDocument::setContent(const QString &content)
{
    // The reset begins before the nodes go, so views drop indexes whose internal pointers would
    // dangle.
    beginResetModel();
    deleteNodes();
    QString error;
    const bool parsed = parseSvgDocument(content, &m_document, &error);
    if (!parsed)
        qWarning().noquote() << "SVG document not read:" << error;
    // The tree is rebuilt even after a failed parse, over whatever m_document then holds.
    m_root = Node::createNode(m_document, 0, nullptr, this);
    endResetModel();
    // rootIsSvg runs only after a good parse, so a bad file logs one warning, not two.
    return parsed && rootIsSvg();
}

bool SVGDocument::setDocument(const QDomDocument &document)
{
    beginResetModel();
    deleteNodes();
    // QDomDocument copies share one tree: edits through the caller's handle show here too.
    m_document = document;
    m_root = Node::createNode(m_document, 0, nullptr, this);
    endResetModel();
    return rootIsSvg();
}

bool SVGDocument::rootIsSvg() const
{
    const QString tag = m_document.documentElement().tagName();
    if (tag == QLatin1String("svg"))
        return true;
    qWarning().noquote() << "SVG document not read: the root element is" << tag << "instead of svg";
    return false;
}

SVGElement *SVGDocument::svgElem() const
{
    if (!m_root || m_root->childNodes().size() != 1) {
        qDebug() << "Error!  Doc root did not have one child!";
        return nullptr;
    }
    Node *child = m_root->childNodes().value(0, nullptr);
    if (!child || child->nodeType() != NodeType::Svg) {
        qDebug() << "Error!  Root of document was not of type <svg>";
        return nullptr;
    }
    // Guards against a node typed Svg that is not an SVGElement.
    auto *svg = dynamic_cast<SVGElement *>(child);
    if (!svg)
        qDebug() << "Could not find the <svg> node";
    return svg;
}

QDomDocument SVGDocument::domDocument() const
{
    // Writes into the shared DOM although the method is const, so every saving path carries the
    // defaults.
    if (m_root)
        m_root->writeDefaultedParameters();
    return m_document;
}

QString SVGDocument::toText() const
{
    return domDocument().toString(2);
}

QByteArray SVGDocument::toBytes() const
{
    QString text = documentForOtherReaders(domDocument()).toString(2);
    static const QRegularExpression declaration(
        QStringLiteral("^(\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"'])([A-Za-z0-9._:-]+)([\"'])"));
    const QRegularExpressionMatch match = declaration.match(text);
    // No declaration, or none naming an encoding: UTF-8.
    if (!match.hasMatch())
        return text.toUtf8();
    // encoding="ISO-8859-1" picks a Latin-1 codec; an unknown name gives null and falls to the
    // rewrite below.
    QTextCodec *codec = QTextCodec::codecForName(match.captured(2).toLatin1());
    if (codec && codec->canEncode(text))
        return codec->fromUnicode(text);
    // The DOM writes what the declared encoding cannot hold as character
    // references; should anything still not fit, the file becomes UTF-8 and
    // says so rather than losing it.
    text.replace(match.capturedStart(2), match.capturedLength(2), QStringLiteral("UTF-8"));
    return text.toUtf8();
}

void SVGDocument::buildAllNodes()
{
    // Iterative: a walk must not depend on the nesting depth for its stack.
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parentIndex = pending.back();
        pending.pop_back();
        // Siblings are built in document order (the first top-level group
        // becomes the drawing layer), then visited first to last.
        const int rows = rowCount(parentIndex);
        std::vector<QModelIndex> children;
        children.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row) {
            // Asking for the index is what builds the node; a row whose child is null is skipped
            // together with everything under it.
            const QModelIndex child = index(row, 0, parentIndex);
            if (child.isValid())
                children.push_back(child);
        }
        // Pushed last to first so the first child pops next: A, B, C go on as C, B, A, giving
        // depth-first document order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

Node *SVGDocument::nodeFromIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root;
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex SVGDocument::index(int row, int column, const QModelIndex &parent) const
{
    // Both columns of a row point at the same node.
    if (column < 0 || column >= 2 || row < 0 || !m_root)
        return QModelIndex();
    Node *parentNode = nodeFromIndex(parent);
    Node *child = parentNode ? parentNode->child(row) : nullptr;
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex SVGDocument::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    Node *node = static_cast<Node *>(index.internalPointer());
    Node *parentNode = node ? node->parent() : nullptr;
    // The root is not shown, so top-level nodes report an invalid parent.
    if (!parentNode || parentNode == m_root)
        return QModelIndex();
    // A parent index always sits in column 0.
    return createIndex(parentNode->row(), 0, parentNode);
}

int SVGDocument::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children; rows are counted from the DOM, before their nodes exist.
    if (parent.column() > 0 || !m_root)
        return 0;
    if (!parent.isValid())
        return m_root->domChildCount();
    const Node *node = static_cast<Node *>(parent.internalPointer());
    return node ? node->domChildCount() : 0;
}

int SVGDocument::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant SVGDocument::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const Node *node = static_cast<Node *>(index.internalPointer());
    const QDomElement &element = node->peekElement();
    if (index.column() == 0)
        return element.tagName();
    // Column 1 shows the id, empty when the element has none.
    return element.attribute(QStringLiteral("id"));
}

QVariant SVGDocument::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Element");
    if (section == 1)
        return tr("id");
    return QVariant();
}

Qt::ItemFlags SVGDocument::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
