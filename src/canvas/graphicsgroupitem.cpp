/*
 * Groups existing canvas items under one invisible, movable and selectable item, and keeps in each
 * member a pointer back to its group. ownerGroupField reaches that pointer for each known item
 * type, so getThisItemGroup and setThisItemGroup work on any member. addGroupMember must run after
 * construction for the members to point at the group; clearGroupMember and the destructor undo
 * that. The group's rectangle and shape come from its members, which leave the list when they are
 * destroyed.
 */
#include "canvas/graphicsgroupitem.h"

#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/graphicslineitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/itemhost.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemsupport.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

// Other item types have no such field: reads give null and writes are skipped.
GraphicsGroupItem **ownerGroupField(QGraphicsItem *item)
{
    if (!item)
        return nullptr;
    switch (item->type()) {
    case ItemType::Group: return &static_cast<GraphicsGroupItem *>(item)->ownerGroup;
    case ItemType::Rect: return &static_cast<GraphicsRectItem *>(item)->ownerGroup;
    case ItemType::Ellipse: return &static_cast<GraphicsEllipseItem *>(item)->ownerGroup;
    case ItemType::Line: return &static_cast<GraphicsLineItem *>(item)->ownerGroup;
    case ItemType::Path: return &static_cast<GraphicsPathItem *>(item)->ownerGroup;
    case ItemType::Image: return &static_cast<GraphicsImageItem *>(item)->ownerGroup;
    case ItemType::Text: return &static_cast<GraphicsTextItem *>(item)->ownerGroup;
    default: return nullptr;
    }
}

} // namespace

GraphicsGroupItem *getThisItemGroup(QGraphicsItem *item)
{
    GraphicsGroupItem **field = ownerGroupField(item);
    return field ? *field : nullptr;
}

void setThisItemGroup(QGraphicsItem *item, GraphicsGroupItem *group)
{
    if (GraphicsGroupItem **field = ownerGroupField(item))
        *field = group;
}

GraphicsGroupItem::GraphicsGroupItem(SVGView *view, const QList<QGraphicsItem *> &members,
                                     QGraphicsItem *parent)
    : QObject(), QGraphicsItem(parent), view(view), members(members)
{
    // A member deleted while the group lives (its element removed, the scene
    // cleared) leaves the list, so the group never measures a dead item.
    for (QGraphicsItem *member : members) {
        // Only members that are also QObjects can report their destruction; any others stay in the
        // list.
        if (QObject *object = dynamic_cast<QObject *>(member)) {
            connect(object, &QObject::destroyed, this, [this, member]() {
                this->members.removeAll(member);
            });
        }
    }
    setFlags(ItemIsMovable | ItemIsSelectable);
}

GraphicsGroupItem::~GraphicsGroupItem()
{
    for (QGraphicsItem *member : qAsConst(members)) {
        // A member that another group has since taken over keeps that group.
        if (getThisItemGroup(member) == this)
            setThisItemGroup(member, nullptr);
    }
}

QRectF GraphicsGroupItem::boundingRect() const
{
    // Measured from the members on each call, so it follows them as they change.
    return findSelectedItemBoundingRect(members);
}

QPainterPath GraphicsGroupItem::shape() const
{
    QPainterPath united;
    // Each member shape is mapped into group coordinates; an empty member list gives an empty
    // path.
    for (QGraphicsItem *member : members) {
        if (member)
            united = united.united(mapFromItem(member, member->shape()));
    }
    return united;
}

void GraphicsGroupItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Invisible: the members paint themselves.
    painter->setPen(QPen(Qt::transparent, 0));
    painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    painter->drawPath(QPainterPath());
}

void GraphicsGroupItem::addGroupMember()
{
    // The attribute values are read from the members before they are marked as belonging here.
    attributes = getAttributeValue(members);
    for (QGraphicsItem *member : qAsConst(members))
        setThisItemGroup(member, this);
}

void GraphicsGroupItem::clearGroupMember()
{
    // Unlike the destructor, this clears every member's pointer, whichever group it now holds.
    for (QGraphicsItem *member : qAsConst(members))
        setThisItemGroup(member, nullptr);
}

void GraphicsGroupItem::upDateAtt()
{
    // Reads the members' attribute values again so the stored copy matches them.
    attributes = getAttributeValue(members);
}

void GraphicsGroupItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    qDebug() << "GraphicsItemGroup::mousePressEvent" << sceneBoundingRect();
    ItemHost::dispatchPress(this, event);
}

void GraphicsGroupItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsGroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
