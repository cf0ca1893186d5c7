/*
 * Shows an SVGView's item model in a tree view whose size hint is the size given at construction;
 * expandAll leaves the walk over every element to the model's own buildAllNodes.
 */
#include "canvas/domtreeview.h"

#include "canvas/svgview.h"
#include "document/svgdocument.h"

DomTreeView::DomTreeView(QSize size)
    : QTreeView(nullptr), preferredSize(size)
{
    setIndentation(10);
    connect(this, &QTreeView::clicked, this, &DomTreeView::nodeClicked);
}

void DomTreeView::setView(SVGView *view)
{
    if (!view)
        return;
    svgView = view;
    if (model() != view->model())
        setModel(view->model());
    setRootIsDecorated(true);
}

QSize DomTreeView::sizeHint() const
{
    return preferredSize;
}

void DomTreeView::expandAll()
{
    // A model that is not an SVGDocument, or no model, leaves expandAll doing nothing.
    auto *document = qobject_cast<SVGDocument *>(model());
    if (document)
        document->buildAllNodes();
}

void DomTreeView::nodeClicked(const QModelIndex &)
{
}
