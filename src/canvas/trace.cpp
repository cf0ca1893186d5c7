// Trace: the dark parts of a selected picture become one cutting path laid
// over it.
#include "canvas/scene.h"

#include "canvas/itemtypes.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/elementnodes.h"
#include "document/node.h"
#include "document/svgvalues.h"
#include "gcode/bitmaptrace.h"

#include <QDebug>
#include <QSignalBlocker>

#include <cmath>

namespace {

// Largest picture traced, in pixels; larger ones are traced at a lower
// resolution and scaled back up.
constexpr qint64 MaxTracePixels = qint64(1) << 24;

QString shortNumber(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

bool Scene::imageToPath()
{
    if (!view)
        return false;
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.size() != 1)
        return false;
    auto *image = dynamic_cast<ImageElement *>(itemNode(selected.first()));
    if (!image || image->nodeType() != NodeType::Image)
        return false;
    finishPendingWork();
    const QDomElement element = image->domElem();
    const double width = getFloatTrait(element, QStringLiteral("width"));
    const double height = getFloatTrait(element, QStringLiteral("height"));
    const double x = getFloatTrait(element, QStringLiteral("x"));
    const double y = getFloatTrait(element, QStringLiteral("y"));
    QImage picture = image->pixmap.toImage();
    // One pixel per design unit, unless that would be too many pixels: the
    // size is capped before any scaling.
    double w = std::isfinite(width) && width > 0 ? std::trunc(width) : picture.width();
    double h = std::isfinite(height) && height > 0 ? std::trunc(height) : picture.height();
    double scale = 1;
    if (w * h > double(MaxTracePixels)) {
        scale = std::sqrt(w * h / double(MaxTracePixels));
        w = std::floor(w / scale);
        h = std::floor(h / scale);
    }
    QString d;
    if (!picture.isNull() && w >= 1 && h >= 1 && std::isfinite(x) && std::isfinite(y)) {
        picture = picture.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        d = grayMapToPath(picture);
        if (d.startsWith(QLatin1String("err")))
            d.clear();
    }
    if (d.trimmed().isEmpty()) {
        emit editRefused(tr("描摹"), tr("图片中没有可描摹的内容。"));
        return false;
    }
    // Over the picture: its transform, then its place, then the pixel size.
    QString transform = element.attribute(QStringLiteral("transform")).trimmed();
    const QString place = QStringLiteral("translate(%1, %2)").arg(shortNumber(x), shortNumber(y));
    transform = transform.isEmpty() ? place : transform + QLatin1Char(' ') + place;
    if (scale != 1)
        transform += QStringLiteral(" scale(%1)").arg(shortNumber(scale));
    QStringList names{QStringLiteral("d"), QStringLiteral("style"), QStringLiteral("transform")};
    QStringList values{d,
                       QStringLiteral("fill:none;stroke:#000000;stroke-width:0.264583px;stroke-linecap:butt;"
                                      "stroke-linejoin:miter;stroke-opacity:1"),
                       transform};
    view->beginCompound(tr("描摹"));
    Node *traced = view->pasteItem(QStringLiteral("path"), names, values, image->parent());
    view->endCompound();
    if (!traced || !itemOf(traced))
        return false;
    clearSelectionQuietly();
    {
        const QSignalBlocker blocker(this);
        itemOf(traced)->setSelected(true);
    }
    reportChangedSelection();
    return true;
}
