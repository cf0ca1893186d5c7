#include "job/jobassembly.h"
#include "common/designunits.h"

#include "document/designrules.h"
#include "document/strokedash.h"
#include "document/nativeattributes.h"
#include "document/picturelink.h"
#include "document/svgdomparse.h"
#include "document/svgvalues.h"
#include "document/textoutline.h"
#include "gcode/pathgeometry.h"
#include "gcode/pathorder.h"
#include "gcode/polygonclip.h"
#include "gcode/rasteremit.h"
#include "gcode/rasterimage.h"
#include "gcode/vectoremit.h"
#include "job/outlineindex.h"
#include "job/pictureburn.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// SVG's fill of a shape that states none.
const QString InitialFill = QStringLiteral("black");
// Curves of cut outlines are sampled every this many design units.
constexpr double CurveSegmentLength = 15.0;

GCodeBuffer gRecord(double g)
{
    GCodeBuffer buffer;
    buffer.setG(g);
    return buffer;
}

GCodeBuffer mRecord(double m)
{
    GCodeBuffer buffer;
    buffer.setM(m);
    return buffer;
}

GCodeBuffer relativeAbsoluteSwitch()
{
    // Restores absolute coordinates after raster moves.
    GCodeBuffer buffer;
    buffer.setG(90);
    buffer.setAbsolute(false);
    return buffer;
}

void appendHeader(QList<GCodeBuffer> &job)
{
    for (double g : {GCodeBuffer::RapidWordG00, 17.0, 40.0, 21.0, 54.0})
        job.append(gRecord(g));
    job.append(mRecord(106));
}

void appendFooter(QList<GCodeBuffer> &job)
{
    job.append(mRecord(107));
    job.append(relativeAbsoluteSwitch());
    job.append(mRecord(9));
    GCodeBuffer powerOff = gRecord(1);
    powerOff.setS(0);
    job.append(powerOff);
    job.append(mRecord(5));
    job.append(gRecord(90));
    GCodeBuffer home = gRecord(0);
    home.setX(0);
    home.setY(0);
    job.append(home);
    job.append(mRecord(2));
}

double numberOr(const QDomElement &element, const char *name, double fallback)
{
    bool present = false;
    const double value = getFloatTrait(element, QString::fromLatin1(name), &present);
    return present ? value : fallback;
}

// Elements that only hold others: a fill on them is inherited, never cut.
bool isContainer(const QDomElement &element)
{
    const QString tag = element.tagName();
    return tag == QLatin1String("g") || tag == QLatin1String("svg") || tag == QLatin1String("a")
        || tag == QLatin1String("switch");
}

// Shapes that are drawn; only they take a fill they do not state themselves.
bool isDrawable(const QDomElement &element)
{
    static const QStringList tags = {QStringLiteral("rect"),     QStringLiteral("circle"),
                                     QStringLiteral("ellipse"),  QStringLiteral("line"),
                                     QStringLiteral("polyline"), QStringLiteral("polygon"),
                                     QStringLiteral("path"),     QStringLiteral("image")};
    return tags.contains(element.tagName());
}

// Content that is never drawn where it stands (definitions, clip paths...).
bool isNeverRendered(const QDomElement &element)
{
    return isNeverRenderedTag(element.tagName());
}

// The fill that decides how an element is made: its own, else for a shape the
// one it inherits (SVG's initial fill is black). `present` false when none applies.
QString effectiveFill(const QDomElement &element, const QString &inheritedFill, bool *present)
{
    Q_UNUSED(inheritedFill)
    // Resolved as the canvas resolves it, so that what is shown is what is made.
    if (!jobStyleMap(element).contains(QStringLiteral("fill")) && !isDrawable(element)) {
        *present = false;
        return QString();
    }
    *present = true;
    return resolvedFill(element);
}

// The fill children inherit.
QString fillPassedOn(const QDomElement &element, const QString &inheritedFill)
{
    if (isNeverRendered(element))
        return QString();
    const QMap<QString, QString> style = jobStyleMap(element);
    return style.value(QStringLiteral("fill"), inheritedFill);
}

// Raster groups are told apart by their print parameters and machine choice.
void addParameterOnce(QList<PaintParameter> &list, QList<MachineChoice> &choices, const PaintParameter &parameter,
                      const MachineChoice &choice)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == parameter && choices.at(i) == choice)
            return;
    }
    list.append(parameter);
    choices.append(choice);
    qDebug() << "PaintParameterList" << parameter.scanAccuracy << parameter.scanPower << parameter.scanSpeed;
}

// Removes `element` from `parent`; the root, which has none, stays.
bool removeFrom(QDomElement &element, QDomElement *parent)
{
    if (!parent || parent->isNull())
        return false;
    parent->removeChild(element);
    return true;
}

// Visits the element children of `element` by sibling pointers; a visit may
// remove its own child (the next sibling is taken before it). Qt rebuilds a
// child list after every change, so reading one here made the walk quadratic.
template <typename Visit>
void visitChildren(QDomElement &element, Visit visit)
{
    QDomNode child = element.firstChild();
    while (!child.isNull()) {
        const QDomNode next = child.nextSibling();
        QDomElement childElement = child.toElement();
        if (!childElement.isNull())
            visit(childElement);
        child = next;
    }
}

QPainterPath repeated(const QPainterPath &once, int times)
{
    QPainterPath result;
    for (int i = 0; i < times; ++i)
        result.addPath(once);
    return result;
}

QPainterPath pointList(const QDomElement &element, bool closed)
{
    const QStringList parts = getListTrait(element, QStringLiteral("points"));
    QVector<double> values;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok)
            break;
        values.append(value);
    }
    QPainterPath path;
    for (int i = 0; i + 1 < values.size(); i += 2) {
        if (i == 0)
            path.moveTo(values[i], values[i + 1]);
        else
            path.lineTo(values[i], values[i + 1]);
    }
    if (closed && path.elementCount() > 1)
        path.lineTo(values[0], values[1]);
    return path;
}

bool hasDarkPixel(const QImage &image)
{
    for (int row = 0; row < image.height(); ++row) {
        const uchar *pixels = image.constScanLine(row);
        for (int column = 0; column < image.width(); ++column) {
            if (pixels[column] != 255)
                return true;
        }
    }
    return false;
}

// How often the burn changes along the picture's rows (each change ends a
// run, which the rows emit as a move); grey levels count when `grey`, else
// burned or not as the rows threshold them.
qint64 runChanges(const QImage &image, bool grey)
{
    qint64 changes = 0;
    for (int row = 0; row < image.height(); ++row) {
        const uchar *pixels = image.constScanLine(row);
        for (int column = 1; column < image.width(); ++column) {
            if (grey ? pixels[column] != pixels[column - 1] : (pixels[column] > 128) != (pixels[column - 1] > 128))
                ++changes;
        }
    }
    return changes;
}

// Reports progress; false when the caller asked to stop.
class ProgressReporter
{
public:
    explicit ProgressReporter(const JobProgress &progress) : callback(progress) {}
    bool report(int percent)
    {
        percent = qBound(last, percent, 100);
        last = percent;
        return !callback || callback(percent);
    }

private:
    const JobProgress &callback;
    int last = 0;
};

// Takes out what is never drawn (hidden content, flowed text, foreign
// objects) after counting what cannot be honoured. Definitions stay: fills
// and clip paths refer to them.
void dropNeverDrawn(QDomElement element, DesignReport &report)
{
    countDrawnWithout(element, &report);
    std::vector<QDomElement> pending{element};
    while (!pending.empty()) {
        QDomElement current = pending.back();
        pending.pop_back();
        QDomElement child = current.firstChildElement();
        while (!child.isNull()) {
            QDomElement next = child.nextSiblingElement();
            const QString tag = child.tagName();
            if (hidesItself(child) || tag == QLatin1String("flowRoot") || tag == QLatin1String("foreignObject"))
                current.removeChild(child);
            else if (!isNeverRenderedTag(tag))
                pending.push_back(child);
            child = next;
        }
    }
}

// The transform an element gives its content (its own "transform").
QTransform ownTransform(const QDomElement &element)
{
    const QString text = element.attribute(QStringLiteral("transform"));
    return text.isEmpty() ? QTransform() : getTransformValueHelp(text);
}

bool hasClipPath(const QDomElement &element)
{
    const QString value = presentationValue(element, QStringLiteral("clip-path"));
    return !value.isEmpty() && value != QLatin1String("none");
}

// What a burned element covers, in design units.
QRectF engravedExtent(const QDomElement &element, const QTransform &ancestors)
{
    if (element.tagName() == QLatin1String("image")) {
        const QRectF rect(getFloatTrait(element, QStringLiteral("x")), getFloatTrait(element, QStringLiteral("y")),
                          getFloatTrait(element, QStringLiteral("width")),
                          getFloatTrait(element, QStringLiteral("height")));
        return (ownTransform(element) * ancestors).mapRect(rect);
    }
    const QPainterPath outline = item2Path(element);
    if (outline.isEmpty())
        return QRectF();
    // A filled shape's painted stroke is engraved with it, at its width.
    const QString stroke = inheritedPresentationValue(element, QStringLiteral("stroke"), QStringLiteral("none"));
    const double width =
        unitConversion(inheritedPresentationValue(element, QStringLiteral("stroke-width"), QStringLiteral("1")));
    if (stroke.isEmpty() || stroke == QLatin1String("none") || !(width > 0) || !std::isfinite(width))
        return ancestors.map(outline).boundingRect();
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(4);
    const QString cap = inheritedPresentationValue(element, QStringLiteral("stroke-linecap"), QStringLiteral("butt"));
    stroker.setCapStyle(cap == QLatin1String("round")    ? Qt::RoundCap
                        : cap == QLatin1String("square") ? Qt::SquareCap
                                                         : Qt::FlatCap);
    return ancestors.map(outline).boundingRect().united(ancestors.map(stroker.createStroke(outline)).boundingRect());
}

// Engraving burns every painted pixel that is not white, whatever its colour
// or opacity, as the canvas shows it; white still knocks out what lies below.
QString engravingPaint(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == QLatin1String("none") || v == QLatin1String("inherit"))
        return v;
    bool ok = false;
    const QBrush brush = getRGBColorTrait(v, &ok);
    if (ok && brush.style() != Qt::NoBrush) {
        const QColor c = brush.color();
        if (c.alpha() == 0)
            return QStringLiteral("none");
        if (c.red() == 255 && c.green() == 255 && c.blue() == 255)
            return QStringLiteral("#ffffff");
    }
    return QStringLiteral("#000000");
}

// The outline is painted white or fully transparent: nothing to cut.
bool strokeShowsNothing(const QDomElement &element, const QString &stroke)
{
    const QString opacity =
        inheritedPresentationValue(element, QStringLiteral("stroke-opacity"), QStringLiteral("1"));
    bool ok = false;
    const double alpha = opacity.endsWith(QLatin1Char('%')) ? opacity.chopped(1).toDouble(&ok) / 100
                                                            : opacity.toDouble(&ok);
    if (ok && alpha <= 0)
        return true;
    return engravingPaint(stroke) != QLatin1String("#000000") && !stroke.startsWith(QLatin1String("url("));
}

QString engravingOpacity(const QString &value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok && v <= 0 ? value : QStringLiteral("1");
}

void setEngravingPaint(QDomElement root)
{
    static const QStringList paints = {QStringLiteral("fill"), QStringLiteral("stroke")};
    static const QStringList opacities = {QStringLiteral("opacity"), QStringLiteral("fill-opacity"),
                                          QStringLiteral("stroke-opacity")};
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        if (isNeverRenderedTag(element.tagName()))
            continue;
        // The fill as resolved for the canvas (currentColor, inherit, unreadable values).
        const QString fill = resolvedFill(element);
        for (const QString &name : paints) {
            if (element.hasAttribute(name))
                element.setAttribute(name, engravingPaint(name == QLatin1String("fill") ? fill : element.attribute(name)));
        }
        for (const QString &name : opacities) {
            if (element.hasAttribute(name))
                element.setAttribute(name, engravingOpacity(element.attribute(name)));
        }
        const QString style = element.attribute(QStringLiteral("style"));
        if (!style.isEmpty()) {
            QStringList parts = style.split(QLatin1Char(';'));
            for (QString &part : parts) {
                const int colon = part.indexOf(QLatin1Char(':'));
                if (colon <= 0)
                    continue;
                const QString name = part.left(colon).trimmed();
                const QString value = part.mid(colon + 1);
                if (paints.contains(name))
                    part = name + QLatin1Char(':') + engravingPaint(name == QLatin1String("fill") ? fill : value);
                else if (opacities.contains(name))
                    part = name + QLatin1Char(':') + engravingOpacity(value);
            }
            element.setAttribute(QStringLiteral("style"), parts.join(QLatin1Char(';')));
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
}

// The outline of a shape once (whatever its passes), with its own transform.
QPainterPath outlineOnce(const QDomElement &element)
{
    QDomElement copy = element.cloneNode(false).toElement();
    copy.removeAttribute(QString::fromLatin1(NativeAttribute::ScanTimes));
    return item2Path(copy);
}

QString clipReference(const QDomElement &element)
{
    static const QRegularExpression reference(QStringLiteral("^url\\(\\s*#([^)\\s]+)\\s*\\)$"));
    const QRegularExpressionMatch match = reference.match(presentationValue(element, QStringLiteral("clip-path")));
    return match.hasMatch() ? match.captured(1) : QString();
}

// The area a clip path lets through, in the user space of the element using it.
bool clipRegion(const QDomElement &clipPath, QPainterPath *region)
{
    if (clipPath.tagName() != QLatin1String("clipPath")
        || clipPath.attribute(QStringLiteral("clipPathUnits")) == QLatin1String("objectBoundingBox"))
        return false;
    QPainterPath area;
    for (QDomElement child = clipPath.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (hidesItself(child))
            continue;
        QPainterPath shape = outlineOnce(child);
        shape.closeSubpath();
        area = area.united(shape);
    }
    *region = ownTransform(clipPath).map(area);
    return true;
}

// Clip paths are applied to engraved shapes: each becomes a path of what the
// clip lets through (the renderer used for engraving knows no clip paths).
// `clips` are the regions of the ancestors, in the parent space of `element`.
void clipEngraved(QDomElement element, QList<QPainterPath> clips, const QHash<QString, QDomElement> &ids,
                  DesignReport &report)
{
    if (isNeverRenderedTag(element.tagName()))
        return;
    const QTransform own = ownTransform(element);
    const QString id = clipReference(element);
    if (!id.isEmpty()) {
        QPainterPath region;
        if (clipRegion(ids.value(id), &region))
            clips.append(own.map(region));
        else
            report.count(QStringLiteral("clip-path (not found or not supported)"));
    }
    const QString tag = element.tagName();
    if (isContainer(element)) {
        // Clip paths further down are looked for under unclipped groups too.
        bool invertible = false;
        const QTransform inward = own.inverted(&invertible);
        if (!invertible)
            return;
        QList<QPainterPath> inner;
        for (const QPainterPath &clip : qAsConst(clips))
            inner.append(inward.map(clip));
        QList<QDomElement> children;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            children.append(child);
        for (QDomElement &child : children)
            clipEngraved(child, inner, ids, report);
        return;
    }
    if (clips.isEmpty() || tag == QLatin1String("image") || !isDrawable(element))
        return; // pictures are counted where they are engraved
    if (!isFilled(element))
        return; // cut outlines are cut whole (and counted there)
    QPainterPath outline = outlineOnce(element);
    if (element.attribute(QStringLiteral("fill-rule")) == QLatin1String("evenodd")
        || presentationValue(element, QStringLiteral("fill-rule")) == QLatin1String("evenodd"))
        outline.setFillRule(Qt::OddEvenFill);
    for (const QPainterPath &clip : qAsConst(clips))
        outline = outline.intersected(clip);
    element.removeAttribute(QStringLiteral("clip-path"));
    element.setTagName(QStringLiteral("path"));
    for (const char *name : {"x", "y", "width", "height", "rx", "ry", "cx", "cy", "r", "x1", "y1", "x2", "y2",
                             "points", "transform"})
        element.removeAttribute(QString::fromLatin1(name));
    element.setAttribute(QStringLiteral("d"), painterPathToD(outline));
    element.setAttribute(QStringLiteral("fill-rule"), outline.fillRule() == Qt::OddEvenFill
                                                          ? QStringLiteral("evenodd")
                                                          : QStringLiteral("nonzero"));
}

void applyClipPaths(QDomElement root, DesignReport &report)
{
    QHash<QString, QDomElement> ids;
    indexIds(root, ids);
    QList<QDomElement> children;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.append(child);
    for (QDomElement &child : children)
        clipEngraved(child, {}, ids, report);
}

// The first element with the given id, searched from `root`.
QDomElement elementWithId(const QDomElement &root, const QString &id)
{
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        if (element.attribute(QStringLiteral("id")) == id)
            return element;
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.push_back(child);
    }
    return QDomElement();
}

// Most pixels the look of one toned shape is drawn in; a larger shape is drawn
// coarser (still finer than the raster lines of most jobs).
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr qint64 MaxTonePixels = qint64(1) << 22;
#else
// A fuzzing build draws toned shapes at a sixty-fourth of that: the same
// code runs, and a gradient drawn at full size and dithered pixel by pixel
// took most of every run's time.
constexpr qint64 MaxTonePixels = qint64(1) << 16;
#endif

// Shapes whose look is not one flat opaque colour (gradients, partial
// opacity, masks, filters) become pictures of that look, prepared in their
// picture mode, where they stood: the raster group then burns them as it
// burns pictures. The renderer draws each as the design shows it, with its
// ancestors' opacity. A shape that is also cut keeps its outline as a cut.
bool engraveTonedFills(QDomDocument &document, QDomElement root, double defaultSpacing, DesignReport &report)
{
    QList<QDomElement> toned;
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        if (isNeverRenderedTag(element.tagName()))
            continue;
        if (isTonedFill(element))
            toned.append(element);
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.push_back(child);
    }
    if (toned.isEmpty())
        return false;
    const QString xlink = QStringLiteral("xmlns:xlink");
    if (!root.hasAttribute(xlink))
        root.setAttribute(xlink, QStringLiteral("http://www.w3.org/1999/xlink"));
    for (int i = 0; i < toned.size(); ++i)
        toned[i].setAttribute(QStringLiteral("id"), QStringLiteral("scribo-toned-%1").arg(i));
    QSvgRenderer renderer(document.toByteArray(0));
    if (!renderer.isValid()) {
        report.count(QStringLiteral("gradient or partial opacity (burned solid)"), toned.size());
        return false;
    }
    for (int i = 0; i < toned.size(); ++i) {
        QDomElement element = toned.at(i);
        QDomNode parent = element.parentNode();
        const QString id = element.attribute(QStringLiteral("id"));
        // In the parent's user space, the stroke included.
        const QRectF bounds = renderer.boundsOnElement(id);
        const QTransform toDesign = renderer.transformForElement(id);
        double perUnit = std::sqrt(std::abs(toDesign.determinant()));
        if (!(std::isfinite(perUnit) && perUnit > 0))
            perUnit = 1;
        const double area = bounds.width() * bounds.height() * perUnit * perUnit;
        if (area > double(MaxTonePixels))
            perUnit *= std::sqrt(double(MaxTonePixels) / area);
        const int width = int(std::ceil(bounds.width() * perUnit));
        const int height = int(std::ceil(bounds.height() * perUnit));
        QImage burned;
        if (bounds.isValid() && width >= 1 && height >= 1) {
            QImage look(width, height, QImage::Format_ARGB32_Premultiplied);
            if (!look.isNull()) {
                look.fill(Qt::transparent);
                QPainter painter(&look);
                painter.setRenderHint(QPainter::Antialiasing);
                renderer.render(&painter, id, QRectF(0, 0, width, height));
                painter.end();
                burned = toneAsBurned(element, look, defaultSpacing);
            }
        }
        if (!burned.isNull()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // Light compression: dots compress well, and large shapes are many.
            burned.save(&buffer, "png", 80);
            QDomElement picture = document.createElement(QStringLiteral("image"));
            const QDomNamedNodeMap attributes = element.attributes();
            for (int a = 0; a < attributes.count(); ++a) {
                const QDomAttr attribute = attributes.item(a).toAttr();
                if (attribute.name().startsWith(QLatin1String("lumacraft:")))
                    picture.setAttribute(attribute.name(), attribute.value());
            }
            picture.removeAttribute(QString::fromLatin1(NativeAttribute::FillAndCut));
            picture.setAttribute(QString::fromLatin1(NativeAttribute::Image), tonedFillMode(element));
            picture.setAttribute(QStringLiteral("x"), QString::number(bounds.x(), 'g', 12));
            picture.setAttribute(QStringLiteral("y"), QString::number(bounds.y(), 'g', 12));
            picture.setAttribute(QStringLiteral("width"), QString::number(bounds.width(), 'g', 12));
            picture.setAttribute(QStringLiteral("height"), QString::number(bounds.height(), 'g', 12));
            picture.setAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
            picture.setAttribute(QStringLiteral("xlink:href"),
                                 QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()));
            parent.insertBefore(picture, element);
        } else if (bounds.isValid() && !bounds.isEmpty()) {
            report.count(QStringLiteral("gradient or partial opacity (burned solid)"));
            continue;
        }
        if (element.attribute(QString::fromLatin1(NativeAttribute::FillAndCut)) == QLatin1String("1")) {
            // Still cut along its outline, with its own parameters.
            for (const char *name : {"style", "fill", "stroke", "opacity", "fill-opacity", "stroke-opacity",
                                     "mask", "filter", "stroke-dasharray"})
                element.removeAttribute(QString::fromLatin1(name));
            element.removeAttribute(QString::fromLatin1(NativeAttribute::FillAndCut));
            element.setAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            element.setAttribute(QStringLiteral("stroke"), QStringLiteral("#000000"));
        } else {
            parent.removeChild(element);
        }
    }
    return true;
}

// Follows the head through the job as the controller moves it (G90/G91 are
// modal).
void followTheHead(const QList<GCodeBuffer> &job, DesignReport &report)
{
    double x = 0, y = 0;
    bool relative = false;
    for (const GCodeBuffer &record : job) {
        if (record.hasG() && record.g() == 91)
            relative = true;
        else if (record.hasG() && record.g() == 90)
            relative = false;
        if (!record.hasX() && !record.hasY())
            continue;
        if (record.hasX())
            x = relative ? x + record.x() : record.x();
        if (record.hasY())
            y = relative ? y + record.y() : record.y();
        report.travelsTo(x, y);
    }
}

} // namespace

SortItemList::~SortItemList()
{
    qDeleteAll(items);
}

void SortItemList::takeAll(SortItemList &other)
{
    items.append(other.items);
    other.items.clear();
}

void SortItemList::sortItem()
{
    constexpr double Far = 1000000;
    QList<SortItem *> remaining = items;
    QList<SortItem *> ordered;
    ordered.reserve(items.size());
    double currentX = Far;
    double currentY = Far;
    for (int i = 0; i < remaining.size(); ++i) {
        SortItem *item = remaining.at(i);
        if (item->startX < Far || item->startY < Far) {
            ordered.append(item);
            remaining.removeAt(i);
            currentX = item->startX;
            currentY = item->startY;
            break;
        }
    }
    while (!remaining.isEmpty()) {
        std::int64_t best = 10000000;
        int chosen = 0;
        for (int i = 0; i < remaining.size(); ++i) {
            const double distance =
                std::hypot(remaining.at(i)->startX - currentX, remaining.at(i)->startY - currentY);
            if (distance < double(best)) {
                best = std::int64_t(distance);
                chosen = i;
            }
        }
        SortItem *item = remaining.takeAt(chosen);
        ordered.append(item);
        currentX = item->endX;
        currentY = item->endY;
    }
    items = ordered;
}

bool engravingClip(const QDomElement &element, QPainterPath *clip)
{
    // The root's own clip and transform are not applied by the job either.
    const QDomElement root = element.ownerDocument().documentElement();
    QList<QDomElement> chain;
    bool referenced = false;
    for (QDomElement e = element; !e.isNull() && e != root; e = e.parentNode().toElement()) {
        chain.prepend(e);
        referenced = referenced || !clipReference(e).isEmpty();
    }
    if (!referenced)
        return false;
    // A clip region is given in the user space of the element using it
    // (inside its own transform), as the job takes it.
    QTransform toDesign;
    QPainterPath area;
    bool any = false;
    for (const QDomElement &e : qAsConst(chain)) {
        toDesign = ownTransform(e) * toDesign;
        const QString id = clipReference(e);
        QPainterPath region;
        if (id.isEmpty() || !clipRegion(elementWithId(root, id), &region))
            continue;
        region = toDesign.map(region);
        area = any ? area.intersected(region) : region;
        any = true;
    }
    if (any)
        *clip = area;
    return any;
}

QMap<QString, QString> jobStyleMap(const QDomElement &element)
{
    QMap<QString, QString> map;
    const QStringList parts = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() == 2)
            map.insert(pair.at(0).trimmed(), pair.at(1).trimmed());
    }
    if (!map.contains(QStringLiteral("fill")) && element.hasAttribute(QStringLiteral("fill")))
        map.insert(QStringLiteral("fill"), element.attribute(QStringLiteral("fill")).trimmed());
    return map;
}

// The passes an outline asks for; what a file asks beyond MaxOutlinePasses is
// cut MaxOutlinePasses times (the job reports it), never counted into an
// overflow or a path of billions of copies.
namespace {

double askedPasses(const QDomElement &element)
{
    return std::trunc(numberOr(element, NativeAttribute::ScanTimes, 1));
}

int outlinePasses(const QDomElement &element)
{
    const double asked = askedPasses(element);
    return asked >= MaxOutlinePasses ? MaxOutlinePasses : int(std::max(1.0, asked));
}

} // namespace

static_assert(MaxDashElements == MaxFlattenedPoints, "dashes are points of the outline they are cut along");

QPainterPath item2Path(const QDomElement &element, bool *dashesTooMany)
{
    if (dashesTooMany)
        *dashesTooMany = false;
    const int times = outlinePasses(element);
    const QString tag = element.tagName();
    QPainterPath once;
    if (tag == QLatin1String("rect")) {
        const double x = getFloatTrait(element, QStringLiteral("x"));
        const double y = getFloatTrait(element, QStringLiteral("y"));
        const double w = getFloatTrait(element, QStringLiteral("width"));
        const double h = getFloatTrait(element, QStringLiteral("height"));
        bool hasRx = false, hasRy = false;
        double rx = getFloatTrait(element, QStringLiteral("rx"), &hasRx);
        double ry = getFloatTrait(element, QStringLiteral("ry"), &hasRy);
        // One radius given stands for both; a radius of 0 squares the corners.
        if (hasRx && !hasRy)
            ry = rx;
        else if (hasRy && !hasRx)
            rx = ry;
        rx = 2 * rx <= w ? rx : w / 2;
        ry = 2 * ry <= h ? ry : h / 2;
        // Square corners need no arcs: a zero-sized arc would only add
        // zero-length cuts.
        const bool rounded = rx > 0 && ry > 0;
        if (!rounded)
            rx = ry = 0;
        once.moveTo(x, y + ry);
        once.lineTo(x, y + h - ry);
        if (rounded)
            once.arcTo(x, y + h - 2 * ry, 2 * rx, 2 * ry, 180, 90);
        once.lineTo(x + w - rx, y + h);
        if (rounded)
            once.arcTo(x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 270, 90);
        once.lineTo(x + w, y + ry);
        if (rounded)
            once.arcTo(x + w - 2 * rx, y, 2 * rx, 2 * ry, 0, 90);
        once.lineTo(x + rx, y);
        if (rounded)
            once.arcTo(x, y, 2 * rx, 2 * ry, 90, 90);
        once.closeSubpath();
    } else if (tag == QLatin1String("ellipse") || tag == QLatin1String("circle")) {
        const double cx = getFloatTrait(element, QStringLiteral("cx"));
        const double cy = getFloatTrait(element, QStringLiteral("cy"));
        const bool circle = tag == QLatin1String("circle");
        const double rx = getFloatTrait(element, circle ? QStringLiteral("r") : QStringLiteral("rx"));
        const double ry = getFloatTrait(element, circle ? QStringLiteral("r") : QStringLiteral("ry"));
        once.addEllipse(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry));
    } else if (tag == QLatin1String("path")) {
        once = getPathTrait(element, QStringLiteral("d"));
    } else if (tag == QLatin1String("line")) {
        once.moveTo(getFloatTrait(element, QStringLiteral("x1")), getFloatTrait(element, QStringLiteral("y1")));
        once.lineTo(getFloatTrait(element, QStringLiteral("x2")), getFloatTrait(element, QStringLiteral("y2")));
    } else if (tag == QLatin1String("polyline") || tag == QLatin1String("polygon")) {
        once = pointList(element, tag == QLatin1String("polygon"));
    } else {
        qDebug() << "can't switch this shap" << tag;
        return {};
    }
    if (once.isEmpty())
        return {};
    const DashPattern dashes = strokeDashPattern(element);
    if (!dashes.isSolid()) {
        // Dashes are placed from where, and in the direction, SVG strokes the shape.
        if (tag == QLatin1String("rect")) {
            const QRectF box = once.boundingRect();
            bool hasRx = false, hasRy = false;
            double rx = getFloatTrait(element, QStringLiteral("rx"), &hasRx);
            double ry = getFloatTrait(element, QStringLiteral("ry"), &hasRy);
            once = svgRectOutline(box, hasRx ? rx : (hasRy ? ry : 0), hasRy ? ry : (hasRx ? rx : 0));
        } else if (tag == QLatin1String("ellipse") || tag == QLatin1String("circle")) {
            once = svgEllipseOutline(once.boundingRect());
        }
        once = dashedPath(once, dashes, MaxDashElements, dashesTooMany);
        if (once.isEmpty())
            return {};
    }
    const QTransform transform =
        getTransformValueHelp(element.attribute(QStringLiteral("transform")));
    return transform.map(repeated(once, times));
}

QString addNewFile(const QString &text)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/lumacraft");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/log.svg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "cannot write the job's intermediate file" << path << file.errorString();
        return path;
    }
    if (file.write(text.toUtf8()) < 0)
        qWarning() << "cannot write the job's intermediate file" << path << file.errorString();
    file.close();
    return path;
}

// ---------------------------------------------------------------------------
// The job from a design

namespace {

QString jobText(const char *source)
{
    // The job's messages keep the catalogue context they have always had.
    return QCoreApplication::translate("SVGView", source);
}

// The report line of an outline pathSwitch refused; the job then ends.
const QString OutlineTooLarge = QStringLiteral("outline too large to cut");

QString tooManyRecords()
{
    return jobText("The job would need more than %1 records (G-code lines); use a larger line spacing, "
                   "fewer passes or a smaller design")
        .arg(MaxJobRecords);
}

// One run of job generation: the design's copy is taken apart as the job is made.
class JobAssembler
{
public:
    JobAssembler(const JobSettings &settings, const JobProgress &progress)
        : settings(settings), reporter(progress)
    {
    }

    bool run(const QString &svgText, const DesignReport &loadReport);
    JobResult result;

private:
    // The print parameters of an element, the defaults filling gaps.
    PaintParameter paintParameterOf(const QDomElement &element) const
    {
        return printParametersOf(element, settings.defaults);
    }
    // Collects every "fill:none" element below `element` as an outline with
    // its cut parameters and removes it from the document; true when
    // `element` itself was removed. parent is null for the root, which is
    // never removed. inheritedFill: the fill a shape without one of its own
    // takes ("black" at the root, as in SVG; empty: none).
    bool takeOutlines(QDomElement element, QDomElement *parent, QList<QPainterPath> &paths, QList<double> &power,
                      QList<double> &speed, QList<double> &xError, QList<double> &yError,
                      const QString &inheritedFill, const QTransform &ancestors = QTransform(), bool clipped = false);
    // Removes every image and filled element whose print parameters differ
    // from `parameter`; true when `element` itself was removed.
    bool keepRasterGroup(QDomElement element, QDomElement *parent, const PaintParameter &parameter,
                         const MachineChoice &choice, const QString &inheritedFill);
    // Emits the items in order into the job.
    void emitItems(const SortItemList &list);
    bool abandon(const QString &why)
    {
        result.records.clear();
        result.failure = why;
        qWarning().noquote() << "no job:" << why;
        return false;
    }

    const JobSettings settings;
    ProgressReporter reporter;
    QList<GCodeBuffer> &records = result.records;
    DesignReport &jobReport = result.report;
    QList<PaintParameter> &paintParameterList = result.rasterGroups;
    // The machine choice of each raster group, beside paintParameterList.
    QList<MachineChoice> groupChoices;
    // The machine choice of each outline takeOutlines collects, in its order.
    QList<MachineChoice> outlineChoices;
    // Outlines to be moved by half a kerf: index among the outlines, the
    // kerf in design units, the passes.
    struct KerfOutline
    {
        int index;
        double kerf;
        int passes;
    };
    QList<KerfOutline> kerfOutlines;
    // Appends the concentric passes of an offset-filled element to the outlines.
    void takeOffsetPasses(const QDomElement &element, const QTransform &ancestors, QList<QPainterPath> &paths,
                          QList<double> &power, QList<double> &speed, QList<double> &xError,
                          QList<double> &yError);
    // Moves the closed outlines of kerfOutlines by half their kerf.
    void applyKerf(QList<QPainterPath> &paths);
};

void JobAssembler::takeOffsetPasses(const QDomElement &element, const QTransform &ancestors,
                                    QList<QPainterPath> &paths, QList<double> &power, QList<double> &speed,
                                    QList<double> &xError, QList<double> &yError)
{
    const double spacingMm = paintParameterOf(element).scanAccuracy;
    if (!(std::isfinite(spacingMm) && spacingMm > 0)) {
        jobReport.count(QStringLiteral("offset fill without a line spacing (not filled)"));
        return;
    }
    const AreaFillRule rule =
        inheritedPresentationValue(element, QStringLiteral("fill-rule"), QStringLiteral("nonzero"))
            == QLatin1String("evenodd")
        ? AreaFillRule::EvenOdd
        : AreaFillRule::NonZero;
    bool tooMany = false;
    const QList<QPainterPath> passes = concentricPasses(ancestors.map(outlineOnce(element)),
                                                        spacingMm / MillimetresPerDesignUnit, rule, MaxFlattenedPoints,
                                                        &tooMany);
    if (tooMany) {
        jobReport.count(OutlineTooLarge);
        return;
    }
    const int times = outlinePasses(element);
    const MachineChoice choice = machineChoiceOf(element);
    for (const QPainterPath &pass : passes) {
        power.append(numberOr(element, NativeAttribute::ScanPower, 100));
        speed.append(numberOr(element, NativeAttribute::ScanSpeed, 100));
        xError.append(numberOr(element, NativeAttribute::XMotorMovementError, 0.1));
        yError.append(numberOr(element, NativeAttribute::YMotorMovementError, 0.1));
        outlineChoices.append(choice);
        paths.append(repeated(pass, times));
    }
}

void JobAssembler::applyKerf(QList<QPainterPath> &paths)
{
    if (kerfOutlines.isEmpty())
        return;
    // Every closed outline of the job, once (passes repeat the same polygons):
    // an outline inside an odd number of them is a hole.
    auto closedOf = [](const QPainterPath &path) {
        QList<QPolygonF> once;
        PolygonSet seen;
        for (const QPolygonF &polygon : path.toSubpathPolygons()) {
            if (polygon.size() < 4 || polygon.first() != polygon.last() || !seen.insert(polygon))
                continue;
            once.append(polygon);
        }
        return once;
    };
    QList<ClosedOutline> closed;
    for (int i = 0; i < paths.size(); ++i) {
        for (const QPolygonF &polygon : closedOf(paths.at(i)))
            closed.append({i, polygon, polygon.boundingRect()});
    }
    const ClosedOutlineGrid grid(closed);
    for (const KerfOutline &entry : qAsConst(kerfOutlines)) {
        const QPainterPath &path = paths.at(entry.index);
        QPainterPath moved;
        bool changed = false;
        for (const QPolygonF &polygon : closedOf(path)) {
            const QRectF bounds = polygon.boundingRect();
            int depth = 0;
            grid.around(polygon.first(), [&](const ClosedOutline &other) {
                if (other.outline == entry.index && other.polygon == polygon)
                    return;
                if (other.bounds.contains(bounds) && other.polygon.containsPoint(polygon.first(), Qt::OddEvenFill))
                    ++depth;
            });
            const double distance = (depth % 2 == 0 ? 0.5 : -0.5) * entry.kerf;
            const QList<QPolygonF> offsets = offsetPolygon(polygon, distance);
            if (offsets.isEmpty()) {
                // A hole narrower than the kerf is still cut, on its line.
                jobReport.count(QStringLiteral("kerf wider than the outline allows (cut on the line)"));
                moved.addPolygon(polygon);
            }
            for (const QPolygonF &offset : offsets)
                moved.addPolygon(offset);
            changed = true;
        }
        // Open outlines (lines) are cut where they are, once.
        PolygonSet kept;
        for (const QPolygonF &polygon : moved.toSubpathPolygons())
            kept.insert(polygon);
        for (const QPolygonF &polygon : path.toSubpathPolygons()) {
            if (polygon.size() >= 2 && (polygon.size() < 4 || polygon.first() != polygon.last())
                && kept.insert(polygon))
                moved.addPolygon(polygon);
        }
        if (changed)
            paths[entry.index] = repeated(moved, entry.passes);
    }
}

bool JobAssembler::takeOutlines(QDomElement element, QDomElement *parent, QList<QPainterPath> &paths,
                                QList<double> &power, QList<double> &speed, QList<double> &xError,
                                QList<double> &yError, const QString &inheritedFill, const QTransform &ancestors,
                                bool clipped)
{
    if (element.isNull() || isNeverRendered(element))
        return false;
    // Pictures are engraved whatever fill they inherit.
    if (element.tagName() == QLatin1String("image")) {
        addParameterOnce(paintParameterList, groupChoices, paintParameterOf(element), rasterChoiceOf(element));
        jobReport.burns(engravedExtent(element, ancestors));
        if (clipped || hasClipPath(element))
            jobReport.count(QStringLiteral("clip-path on a picture (engraved whole)"));
        return false;
    }
    clipped = clipped || hasClipPath(element);

    // The element's outline, to be cut with its parameters.
    auto takeOutline = [&]() {
        power.append(numberOr(element, NativeAttribute::ScanPower, 100));
        outlineChoices.append(machineChoiceOf(element));
        speed.append(numberOr(element, NativeAttribute::ScanSpeed, 100));
        xError.append(numberOr(element, NativeAttribute::XMotorMovementError, 0.1));
        yError.append(numberOr(element, NativeAttribute::YMotorMovementError, 0.1));
        // Placed by every transform above it, as the canvas places it.
        bool tooLarge = false;
        const QPainterPath outline = ancestors.map(item2Path(element, &tooLarge));
        const double kerf = numberOr(element, NativeAttribute::KerfWidth, 0);
        if (std::isfinite(kerf) && kerf > MaxKerfWidth) {
            jobReport.count(QStringLiteral("kerf width beyond %1 mm (cut on the line)").arg(MaxKerfWidth));
        } else if (std::isfinite(kerf) && kerf > 0) {
            if (strokeDashPattern(element).isSolid())
                kerfOutlines.append({paths.size(), kerf / MillimetresPerDesignUnit, outlinePasses(element)});
            else
                jobReport.count(QStringLiteral("kerf width on a dashed outline (cut on the line)"));
        }
        if (!tooLarge)
            paths.append(pathSwitch(outline, CurveSegmentLength, &tooLarge));
        else
            paths.append(QPainterPath());
        if (tooLarge)
            jobReport.count(OutlineTooLarge);
        if (!outline.isEmpty())
            jobReport.burns(outline.boundingRect());
        if (clipped)
            jobReport.count(QStringLiteral("clip-path on a cut outline (cut whole)"));
        if (askedPasses(element) > MaxOutlinePasses)
            jobReport.count(QStringLiteral("more than %1 passes on an outline (cut %1 times)").arg(MaxOutlinePasses));
    };

    bool hasFill = false;
    const QString fill = effectiveFill(element, inheritedFill, &hasFill);
    if (hasFill && fill == QLatin1String("none") && !isContainer(element)) {
        // Neither filled nor stroked: drawn nowhere, burned nowhere.
        const QString stroke = inheritedPresentationValue(element, QStringLiteral("stroke"), QStringLiteral("none"));
        if (stroke == QLatin1String("none") || stroke.isEmpty()) {
            if (removeFrom(element, parent))
                return true;
            return false;
        }
        // White, as a white fill, is not burned; a transparent outline shows nothing.
        if (strokeShowsNothing(element, stroke)) {
            jobReport.count(QStringLiteral("outline painted white or transparent (not cut)"));
            if (removeFrom(element, parent))
                return true;
            return false;
        }
        takeOutline();
        if (removeFrom(element, parent))
            return true;
        // The root is kept: its children are still looked at.
    } else if (hasFill && fill != QLatin1String("none") && !isContainer(element) && isOffsetFill(element)) {
        // Concentric cut passes instead of rows: the shape leaves the
        // engraving pictures and its passes join the outlines.
        jobReport.burns(engravedExtent(element, ancestors));
        takeOffsetPasses(element, ancestors, paths, power, speed, xError, yError);
        if (clipped)
            jobReport.count(QStringLiteral("clip-path on an offset fill (filled whole)"));
        if (element.attribute(QString::fromLatin1(NativeAttribute::FillAndCut)) == QLatin1String("1"))
            takeOutline();
        if (removeFrom(element, parent))
            return true;
    } else if (hasFill && fill != QLatin1String("none") && !isContainer(element)) {
        addParameterOnce(paintParameterList, groupChoices, paintParameterOf(element), rasterChoiceOf(element));
        jobReport.burns(engravedExtent(element, ancestors));
        // Fill and cut: engraved with its group (all engraving comes first in
        // the job) and cut along its outline among the other cuts, inner first.
        if (element.attribute(QString::fromLatin1(NativeAttribute::FillAndCut)) == QLatin1String("1"))
            takeOutline();
        // Only shapes are clipped; text is engraved (and shown) whole.
        if (clipped && element.tagName() == QLatin1String("text"))
            jobReport.count(QStringLiteral("clip-path on text (engraved whole)"));
    }
    const QString passedOn = fillPassedOn(element, inheritedFill);
    const QTransform inner = ownTransform(element) * ancestors;
    visitChildren(element, [&](QDomElement &child) {
        return takeOutlines(child, &element, paths, power, speed, xError, yError, passedOn, inner, clipped);
    });
    return false;
}

bool JobAssembler::keepRasterGroup(QDomElement element, QDomElement *parent, const PaintParameter &parameter,
                                   const MachineChoice &choice, const QString &inheritedFill)
{
    if (element.isNull())
        return false;
    if (isNeverRendered(element)) {
        // The engraving renderer draws the content of clip paths, masks,
        // patterns, markers and symbols as if they were groups.
        static const QStringList drawnByRenderer = {QStringLiteral("clipPath"), QStringLiteral("mask"),
                                                    QStringLiteral("pattern"), QStringLiteral("marker"),
                                                    QStringLiteral("symbol"), QStringLiteral("flowRegion")};
        return drawnByRenderer.contains(element.tagName()) && removeFrom(element, parent);
    }
    bool hasFill = false;
    const QString fill = effectiveFill(element, inheritedFill, &hasFill);
    const bool engraved = element.tagName() == QLatin1String("image")
        || (hasFill && fill != QLatin1String("none") && !isContainer(element));
    if (engraved && (paintParameterOf(element) != parameter || rasterChoiceOf(element) != choice)
        && removeFrom(element, parent))
        return true;
    const QString passedOn = fillPassedOn(element, inheritedFill);
    visitChildren(element, [&](QDomElement &child) {
        return keepRasterGroup(child, &element, parameter, choice, passedOn);
    });
    return false;
}

void JobAssembler::emitItems(const SortItemList &list)
{
    if (list.isEmpty())
        return;
    const QList<SortItem *> &items = list.list();
    const SortItem *first = items.first();
    if (!first->isVector() && !first->isRaster()) {
        qDebug() << "SortItemList::toGcode() err!!!";
        return;
    }
    records.append(mRecord(4));
    records.append(mRecord(8));

    // Items without a machine choice are emitted exactly as they always were;
    // the laser mode word is written only where it changes.
    double laserMode = 4;
    // Raster rows switch the air off themselves at every pass (airInRows).
    auto enter = [&](const MachineChoice &choice, bool airInRows) {
        const double wanted = choice.laserMode == QLatin1String(LaserModeConstant) ? 3 : 4;
        if (wanted != laserMode) {
            records.append(mRecord(wanted));
            laserMode = wanted;
        }
        if (airInRows)
            return;
        if (choice.airAssist == QLatin1String(AirAssistOn))
            records.append(mRecord(8));
        else if (choice.airAssist == QLatin1String(AirAssistOff))
            records.append(mRecord(9));
    };
    auto leave = [&](const MachineChoice &choice) {
        if (choice.airAssist == QLatin1String(AirAssistOn))
            records.append(mRecord(9));
    };

    bool rasterMode = first->isRaster();
    QList<QPainterPath> batch;
    MachineChoice batchChoice;
    QList<double> power, speed, xError, yError;
    auto emitBatch = [&]() {
        if (batch.isEmpty())
            return;
        enter(batchChoice, false);
        records.append(path2GcodeBufferIncrement(batch, float(MillimetresPerDesignUnit), settings.paintSpeed,
                                                 settings.paintPower, power, speed, xError, yError));
        leave(batchChoice);
        batch.clear();
        power.clear();
        speed.clear();
        xError.clear();
        yError.clear();
    };
    for (const SortItem *item : items) {
        if (item->isVector()) {
            if (rasterMode) {
                records.append(relativeAbsoluteSwitch());
                rasterMode = false;
            }
            // One emitter call per run of outlines that ask the same of the machine.
            if (!batch.isEmpty() && item->machine != batchChoice)
                emitBatch();
            batchChoice = item->machine;
            batch.append(item->path);
            power.append(item->scanPower);
            speed.append(item->scanSpeed);
            xError.append(item->xMotorMovementError);
            yError.append(item->yMotorMovementError);
        } else if (item->isRaster()) {
            emitBatch();
            enter(item->machine, true);
            if (item->machine.airAssist == QLatin1String(AirAssistOn)) {
                // This group keeps the air on through its passes.
                for (GCodeBuffer buffer : item->gcode) {
                    if (buffer.hasM() && buffer.m() == 9 && !buffer.hasG())
                        buffer.setM(8);
                    records.append(buffer);
                }
            } else {
                records.append(item->gcode);
            }
            leave(item->machine);
            rasterMode = true;
        }
    }
    emitBatch();
}

bool JobAssembler::run(const QString &svgText, const DesignReport &loadReport)
{
    const QString cancelled = jobText("Job generation cancelled");
    if (!reporter.report(0))
        return abandon(cancelled);

    QList<GCodeBuffer> job;
    appendHeader(job);

    QDomDocument document;
    QString parseError;
    if (!parseSvgDocument(svgText, &document, &parseError))
        return abandon(jobText("The design cannot be read: %1").arg(parseError));
    // What this job finds, and what only loading could see (the design is
    // in the program's terms by now, so the rest is found again here).
    jobReport = DesignReport();
    for (auto it = loadReport.notHonoured.cbegin(); it != loadReport.notHonoured.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("svg inside svg")))
            jobReport.count(it.key(), it.value());
    }
    {
        // A design that was loaded is in the program's terms already; text
        // handed in directly is brought there the same way.
        DesignReport normalising;
        QDomElement top = document.documentElement();
        if (top.tagName() == QLatin1String("svg"))
            markAsOwnDesign(top);
        normaliseDesign(document, &normalising);
        jobReport.merge(normalising);
        const QDomElement root = document.documentElement();
        jobReport.workArea =
            QRectF(0, 0, findNum(root.attribute(QStringLiteral("width"), QStringLiteral("0"))).toDouble(),
                   findNum(root.attribute(QStringLiteral("height"), QStringLiteral("0"))).toDouble());
        dropNeverDrawn(root, jobReport);
    }

    // Text becomes outlines before anything else looks at the elements.
    {
        const QDomNodeList texts = document.elementsByTagName(QStringLiteral("text"));
        QList<QDomElement> textElements;
        for (int i = 0; i < texts.count(); ++i)
            textElements.append(texts.at(i).toElement());
        for (QDomElement &text : textElements) {
            // Text inside definitions is drawn only where it is used.
            if (!isNeverDrawn(text))
                textToPathElements(text, settings.defaults);
        }
        for (QDomElement &text : textElements) {
            QDomNode parent = text.parentNode();
            if (!parent.isNull())
                parent.removeChild(text);
        }
    }
    if (!reporter.report(5))
        return abandon(cancelled);

    // The pictures the canvas shows, and only those: linked files from the
    // design's folder, nothing past the design's budget.
    settlePictures(document, settings.designFolder, &jobReport);
    // Pictures are re-encoded as they will be burned.
    QString lastImageType;
    {
        const QDomNodeList images = document.elementsByTagName(QStringLiteral("image"));
        for (int i = 0; i < images.count(); ++i) {
            QDomElement image = images.at(i).toElement();
            const double width = getFloatTrait(image, QStringLiteral("width"));
            const double height = getFloatTrait(image, QStringLiteral("height"));
            const QString type = image.attribute(QString::fromLatin1(NativeAttribute::Image));
            const QRectF mapped = getTransform(image).mapRect(QRectF(0, 0, width, height));
            QString href = image.attribute(QStringLiteral("xlink:href"));
            QString prepared;
            const bool known = prepareElementPicture(image, href, mapped.width(), mapped.height(),
                                                     settings.defaults.scanAccuracy, &prepared);
            if (known) {
                if (prepared.isEmpty())
                    qWarning() << "picture" << i << "cannot be prepared for engraving; it is left out";
                image.setAttribute(QStringLiteral("xlink:href"), QStringLiteral("data:image/png;base64,") + prepared);
            }
            lastImageType = type;
            qDebug() << "image halftoneBase64";
            if (!reporter.report(5 + 10 * (i + 1) / images.count()))
                return abandon(cancelled);
        }
    }

    job.append(mRecord(4));
    job.append(mRecord(8));

    QDomElement root = document.elementsByTagName(QStringLiteral("svg")).at(0).toElement();
    if (!root.isNull()) {
        applyClipPaths(root, jobReport);
        // Toned shapes are pictures now: the last picture's mode decides the rows.
        if (engraveTonedFills(document, root, settings.defaults.scanAccuracy, jobReport)) {
            const QDomNodeList pictures = document.elementsByTagName(QStringLiteral("image"));
            if (!pictures.isEmpty())
                lastImageType = pictures.at(pictures.count() - 1).toElement().attribute(
                    QString::fromLatin1(NativeAttribute::Image));
        }
    }
    QList<QPainterPath> outlines;
    QList<double> power, speed, xError, yError;
    if (!root.isNull())
        takeOutlines(root, nullptr, outlines, power, speed, xError, yError, InitialFill);
    applyKerf(outlines);
    if (jobReport.notHonoured.contains(OutlineTooLarge))
        return abandon(jobText("An outline flattens to more than %1 points; it cannot be cut")
                           .arg(MaxFlattenedPoints));
    // Every point of an outline becomes one record.
    qint64 vectorRecords = 0;
    for (const QPainterPath &outline : qAsConst(outlines))
        vectorRecords += outline.elementCount();
    if (vectorRecords > MaxJobRecords)
        return abandon(tooManyRecords());
    if (!reporter.report(20))
        return abandon(cancelled);

    SortItemList pathItems;
    {
        std::vector<std::unique_ptr<PathTreeNode>> nodes;
        QList<PathTreeNode *> pointers;
        QHash<const PathTreeNode *, MachineChoice> choiceOfNode;
        for (int i = 0; i < outlines.size(); ++i) {
            nodes.push_back(std::make_unique<PathTreeNode>());
            PathTreeNode *node = nodes.back().get();
            node->path = outlines.at(i);
            node->scanPower = power.at(i);
            node->scanSpeed = speed.at(i);
            node->xMotorMovementError = xError.at(i);
            node->yMotorMovementError = yError.at(i);
            choiceOfNode.insert(node, outlineChoices.at(i));
            pointers.append(node);
        }
        qDebug() << "path.size()" << pointers.size();
        const QList<PathTreeNode *> ordered = readPathTree(sortThePathContainmentRelationshipList(pointers));
        for (const PathTreeNode *node : ordered) {
            if (node->path.isEmpty())
                continue;
            auto *item = new SortItem;
            item->path = node->path;
            const QPointF start = pathStartPoint(node->path);
            const QPointF end = pathEndPoint(node->path);
            item->startX = start.x();
            item->startY = start.y();
            item->endX = end.x();
            item->endY = end.y();
            item->scanPower = node->scanPower;
            item->scanSpeed = node->scanSpeed;
            item->xMotorMovementError = node->xMotorMovementError;
            item->yMotorMovementError = node->yMotorMovementError;
            item->machine = choiceOfNode.value(node);
            pathItems.append(item);
        }
    }
    if (!reporter.report(30))
        return abandon(cancelled);
    // Power and feed must be real: the controller refuses F0, and S0 or less
    // burns nothing while the job looks done.
    const QString powerAndSpeed = jobText("激光功率 S%1 和速度 F%2 必须都大于零");
    for (const SortItem *item : pathItems.list()) {
        const double s = item->scanPower / 100 * settings.paintPower;
        const double f = item->scanSpeed / 100 * settings.paintSpeed;
        if (!(s > 0) || !(f > 0))
            return abandon(powerAndSpeed.arg(s).arg(f));
    }

    SortItemList rasterItems;
    qint64 rasterRecords = 0;
    const int groups = paintParameterList.size();
    for (int g = 0; g < groups; ++g) {
        const PaintParameter parameter = paintParameterList.at(g);
        QDomDocument copy = document.cloneNode(true).toDocument();
        QDomElement copyRoot = copy.elementsByTagName(QStringLiteral("svg")).at(0).toElement();
        keepRasterGroup(copyRoot, nullptr, parameter, groupChoices.at(g), InitialFill);
        setEngravingPaint(copyRoot);
        const QString groupText = copy.toString(2);
        // Kept for inspection only: the picture is drawn from the text in
        // memory, so a stale file can never slip into the job.
        addNewFile(groupText);

        const double width = findNum(copyRoot.attribute(QStringLiteral("width"), QStringLiteral("0"))).toDouble();
        const double height = findNum(copyRoot.attribute(QStringLiteral("height"), QStringLiteral("0"))).toDouble();
        if (!(std::isfinite(parameter.scanAccuracy) && parameter.scanAccuracy > 0))
            return abandon(jobText("Raster line spacing %1 mm is not positive").arg(parameter.scanAccuracy));
        const double rasterPower = parameter.scanPower / 100 * settings.paintPower;
        const double rasterFeed = parameter.scanSpeed / 100 * settings.paintSpeed;
        if (!(rasterPower > 0) || !(rasterFeed > 0))
            return abandon(powerAndSpeed.arg(rasterPower).arg(rasterFeed));
        const double spacing = 1 / parameter.scanAccuracy * MillimetresPerDesignUnit;
        const double columns = std::trunc(width * spacing);
        const double rows = std::trunc(height * spacing);
        if (!(columns >= 1 && rows >= 1)) {
            qWarning() << "work area" << width << "x" << height << "holds no raster row; group" << g << "skipped";
            continue;
        }
        if (columns * rows > double(MaxJobRasterPixels))
            return abandon(jobText("The raster picture of %1 x %2 pixels is too large; use a larger line spacing "
                                   "or a smaller work area")
                               .arg(columns, 0, 'f', 0)
                               .arg(rows, 0, 'f', 0));

        QImage picture(int(columns), int(rows), QImage::Format_Grayscale8);
        if (picture.isNull())
            return abandon(jobText("Not enough memory for the raster picture"));
        picture.fill(255);
        {
            QSvgRenderer renderer(groupText.toUtf8());
            // User units are design units, as for the cut outlines.
            renderer.setViewBox(QRectF(0, 0, width, height));
            QPainter painter(&picture);
            renderer.render(&painter);
        }
        if (!reporter.report(30 + 60 * (2 * g + 1) / (2 * groups)))
            return abandon(cancelled);

        // Fine dots (halftone, dithers) over a large area can need more runs
        // than a job holds: each ends in one move. Found before the rows are made.
        if (double(runChanges(picture, lastImageType == QLatin1String("gray")))
                * std::max(1.0, std::ceil(parameter.scanTimes))
            >= double(MaxJobRecords - vectorRecords - rasterRecords))
            return abandon(tooManyRecords());
        // Grayscale8 carries the grey values exactly as an indexed grey ramp would.
        const QString pattern = groupChoices.at(g).fillPattern;
        QList<GCodeBuffer> records = image2GcodeBufferIncrement(
            picture, float(MillimetresPerDesignUnit / spacing), parameter.scanBuffer, lastImageType,
            rasterFeed, rasterPower, parameter.scanError,
            parameter.scanAngle, std::max(1.0, parameter.scanTimes), pattern == QLatin1String(FillPatternOneWay));
        if (pattern == QLatin1String(FillPatternCrossHatch) && !records.isEmpty()) {
            // The same rows again, turned a quarter.
            const QList<GCodeBuffer> across = image2GcodeBufferIncrement(
                picture, float(MillimetresPerDesignUnit / spacing), parameter.scanBuffer, lastImageType, rasterFeed,
                rasterPower, parameter.scanError, parameter.scanAngle + 90, std::max(1.0, parameter.scanTimes));
            if (across.isEmpty())
                records.clear();
            else
                records.append(across);
        }
        if (records.isEmpty() && hasDarkPixel(picture))
            return abandon(jobText("A raster group cannot be engraved with its parameters (power, speed or size)"));
        if (!records.isEmpty()) {
            rasterRecords += records.size();
            if (vectorRecords + rasterRecords > MaxJobRecords)
                return abandon(tooManyRecords());
            auto *item = new SortItem;
            item->gcode = records;
            item->machine = groupChoices.at(g);
            rasterItems.append(item);
        }
        if (!reporter.report(30 + 60 * (g + 1) / groups))
            return abandon(cancelled);
    }

    rasterItems.sortItem();
    rasterItems.takeAll(pathItems);
    records = job;
    emitItems(rasterItems);
    appendFooter(records);
    if (records.size() > MaxJobRecords)
        return abandon(tooManyRecords());
    followTheHead(records, jobReport);
    qDebug() << "job records:" << records.size();
    if (!reporter.report(100)) {
        records.clear();
        result.failure = cancelled;
        return false;
    }
    return true;
}

} // namespace

JobResult assembleJob(const QString &svgText, const JobSettings &settings, const DesignReport &loadReport,
                      const JobProgress &progress)
{
    JobAssembler assembler(settings, progress);
    assembler.run(svgText, loadReport);
    return std::move(assembler.result);
}

MachineChoice rasterChoiceOf(const QDomElement &element)
{
    MachineChoice choice = machineChoiceOf(element);
    if (element.tagName() == QLatin1String("image"))
        return choice;
    const QString pattern = element.attribute(QString::fromLatin1(NativeAttribute::FillPattern));
    if (pattern == QLatin1String(FillPatternOneWay) || pattern == QLatin1String(FillPatternCrossHatch))
        choice.fillPattern = pattern;
    return choice;
}

bool isOffsetFill(const QDomElement &element)
{
    return element.tagName() != QLatin1String("image")
        && element.attribute(QString::fromLatin1(NativeAttribute::FillPattern)) == QLatin1String(FillPatternOffset);
}

MachineChoice machineChoiceOf(const QDomElement &element)
{
    MachineChoice choice;
    const QString air = element.attribute(QString::fromLatin1(NativeAttribute::AirAssist));
    if (air == QLatin1String(AirAssistOn) || air == QLatin1String(AirAssistOff))
        choice.airAssist = air;
    const QString mode = element.attribute(QString::fromLatin1(NativeAttribute::LaserMode));
    if (mode == QLatin1String(LaserModeConstant) || mode == QLatin1String(LaserModeDynamic))
        choice.laserMode = mode;
    return choice;
}
