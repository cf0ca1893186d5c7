/*
 * The ItemHost functions check the view for null and then reach SVGView only through the helpers
 * below, which fetch its Scene, its DesignView's context menu, its doodle tool and its scene's
 * default parameters.
 */
#include "canvas/itemhost.h"

#include "canvas/designview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"

#include <QMenu>

// The single place where the item family meets SVGView, its Scene and its
// DesignView.
namespace {

Scene *receiverOf(SVGView *view)
{
    return view->getScene();
}

bool execMenuOf(SVGView *view, const QPoint &screenPos, QGraphicsItem *item)
{
    DesignView *designView = view->getDesignView();
    QMenu *menu = designView ? designView->itemContextMenu() : nullptr;
    if (!menu)
        return false;
    // The menu's commands act on the pressed item while the menu is open.
    if (Scene *scene = view->getScene())
        scene->setContextItem(item);
    menu->exec(screenPos);
    if (Scene *scene = view->getScene())
        scene->setContextItem(nullptr);
    return true;
}

int toolOf(SVGView *view)
{
    return view->doodleTool();
}

DefaultParameters defaultsOf(SVGView *view)
{
    // A view without a scene gives default-constructed parameters.
    return view->getScene() ? view->getScene()->defaultParameters : DefaultParameters();
}

} // namespace

namespace ItemHost {

void reportPress(SVGView *view, QGraphicsItem *item, ItemSupport::PressKind kind)
{
    Scene *receiver = view ? receiverOf(view) : nullptr;
    // A press is dropped when the view, its scene or the item is missing.
    if (!item || !receiver)
        return;
    switch (kind) {
    case ItemSupport::PressKind::Right: receiver->rightSelected(item); break;
    case ItemSupport::PressKind::LeftControl: receiver->leftCtlSelected(item); break;
    case ItemSupport::PressKind::LeftShift: receiver->leftShiftSelected(item); break;
    case ItemSupport::PressKind::Left: receiver->leftSelected(item); break;
    }
}

bool execContextMenu(SVGView *view, const QPoint &screenPos, QGraphicsItem *item)
{
    return view ? execMenuOf(view, screenPos, item) : false;
}

int doodleTool(SVGView *view)
{
    return view ? toolOf(view) : 0;
}

} // namespace ItemHost

namespace ItemHost {

DefaultParameters defaultParameters(SVGView *view)
{
    return view ? defaultsOf(view) : DefaultParameters();
}

} // namespace ItemHost
