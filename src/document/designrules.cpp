/*
 * Rewrites a loaded SVG tree into the program's own terms and answers drawing questions about its
 * elements. normaliseDesign runs the rewrite in a fixed order. It moves plain href links to
 * xlink:href, expands clones ("use") round by round under an element budget, resolves conditional
 * processing, turns nested svg elements into clipped groups, and finally folds the physical size
 * into a transform on each top-level child. presentationValue, inheritedPresentationValue,
 * resolvedFill and isNeverDrawn read style declarations before attributes and walk up through
 * parents for inherited values. countDrawnWithout reports what the drawing leaves out, and
 * decodeSvgBytes unpacks gzip bytes before the text is decoded.
 */
#include "designrules.h"
#include "svgdomparse.h"
#include "svgtext.h"

#include "nativeattributes.h"
#include "svgvalues.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Millimetres per unit of an absolute length; 0 for none (a plain number).
double millimetresPerUnit(const QString &unit)
{
    // readLength lowers the unit before calling, so "MM" also counts as millimetres; an inch is 96
    // CSS pixels or 72 points.
    if (unit == QLatin1String("mm"))
        return 1;
    if (unit == QLatin1String("cm"))
        return 10;
    if (unit == QLatin1String("in"))
        return 25.4;
    if (unit == QLatin1String("pt"))
        return 25.4 / 72;
    if (unit == QLatin1String("pc"))
        return 25.4 / 6;
    if (unit == QLatin1String("px"))
        return 25.4 / 96;
    // Unknown units such as "em" and the empty unit both give 0; readLength tells them apart by
    // whether the unit text was empty.
    return 0;
}

// A width or height of the root, read only when the number is positive and finite and its unit is
// absolute or missing.
struct Length
{
    // False for an absent, unreadable, percentage, non-positive or unknown-unit value.
    bool present = false;
    double value = 0;
    double mmPerUnit = 0; // 0: no absolute unit
};

Length readLength(const QDomElement &element, const QString &name)
{
    // Accepts one number with an optional sign, fraction and exponent, then an optional run of
    // letters or "%", with spaces allowed around both. Anything else leaves the length absent.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*([a-zA-Z%]*)\\s*$"));
    Length length;
    if (!element.hasAttribute(name))
        return length;
    const QRegularExpressionMatch match = form.match(element.attribute(name));
    if (!match.hasMatch())
        return length;
    bool ok = false;
    length.value = match.captured(1).toDouble(&ok);
    const QString unit = match.captured(2).toLower();
    // Example: "2in" gives value 2 and 25.4 mm per unit; "50%", "0" and "-3mm" all return an
    // absent length.
    if (!ok || unit == QLatin1String("%") || !(length.value > 0) || !std::isfinite(length.value))
        return length;
    length.mmPerUnit = millimetresPerUnit(unit);
    // A plain number is present with mmPerUnit 0, which callers read as CSS pixels or as design
    // units.
    length.present = unit.isEmpty() || length.mmPerUnit > 0;
    return length;
}

// Reads four numbers separated by spaces or commas. It fails, leaving box untouched, on any other
// count, on an unreadable or infinite number, or on a width or height that is not positive.
bool readViewBox(const QDomElement &element, QRectF *box)
{
    const QStringList parts = element.attribute(QStringLiteral("viewBox"))
                                  .trimmed()
                                  .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return false;
    }
    // A zero or negative size would divide by zero or flip the scale in viewBoxTransform, so such
    // a box is treated as absent.
    if (!(v[2] > 0 && v[3] > 0))
        return false;
    *box = QRectF(v[0], v[1], v[2], v[3]);
    return true;
}

// Writes the matrix with 12 significant digits, in SVG's matrix(a,b,c,d,e,f) order, which matches
// QTransform's m11, m12, m21, m22, dx, dy.
QString transformText(const QTransform &t)
{
    return QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
        .arg(t.m11(), 0, 'g', 12)
        .arg(t.m12(), 0, 'g', 12)
        .arg(t.m21(), 0, 'g', 12)
        .arg(t.m22(), 0, 'g', 12)
        .arg(t.dx(), 0, 'g', 12)
        .arg(t.dy(), 0, 'g', 12);
}

// Puts `outer` before the element's own transform (applied after it).
void prependTransform(QDomElement &element, const QTransform &outer)
{
    // An identity leaves the attribute untouched, so no redundant matrix text is ever written.
    if (outer.isIdentity())
        return;
    const QString own = element.attribute(QStringLiteral("transform")).trimmed();
    // In an SVG transform list the leftmost entry applies last, so writing outer first keeps the
    // element's own transform inside it.
    element.setAttribute(QStringLiteral("transform"),
                         own.isEmpty() ? transformText(outer) : transformText(outer) + QLatin1Char(' ') + own);
}

// Copied out of the node list so later renames and replacements do not shift the positions being
// walked.
QList<QDomElement> elementsNamed(const QDomElement &root, const QString &tag)
{
    QList<QDomElement> found;
    const QDomNodeList list = root.elementsByTagName(tag);
    for (int i = 0; i < list.count(); ++i)
        found.append(list.at(i).toElement());
    return found;
}

// Only same-document "#id" links are returned, without the '#'. An external or empty link gives an
// empty id, which matches no element. A non-empty xlink:href is preferred over href.
QString referenceOf(const QDomElement &use)
{
    QString href = use.attribute(QStringLiteral("xlink:href"));
    if (href.isEmpty())
        href = use.attribute(QStringLiteral("href"));
    href = href.trimmed();
    return href.startsWith(QLatin1Char('#')) ? href.mid(1) : QString();
}


// True when element is candidate or lies inside it; expanding such a clone would put the use into
// its own copy.
bool isAncestorOrSelf(const QDomElement &candidate, const QDomElement &element)
{
    for (QDomNode n = element; !n.isNull(); n = n.parentNode()) {
        if (n == candidate)
            return true;
    }
    return false;
}

// Strips every id in the copied subtree without recursion. Copies therefore never duplicate ids,
// and indexIds keeps resolving each id to the original.
void removeIds(QDomElement element)
{
    std::vector<QDomElement> pending{element};
    while (!pending.empty()) {
        QDomElement e = pending.back();
        pending.pop_back();
        e.removeAttribute(QStringLiteral("id"));
        for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
}

// The element count of the tree below each element of `ids` (itself
// included), keyed by id, from one walk of the document: counting each
// clone's tree on its own made nested clones cost the budget once per clone.
QHash<QString, int> treeSizes(const QDomElement &root, const QHash<QString, QDomElement> &ids)
{
    // Only the element that indexIds chose for an id is sized, so a later element with a duplicate
    // id does not overwrite its entry.
    QHash<QString, int> sizes;
    // One element on the walk: the next child still to enter, and the element count of its subtree
    // so far, starting at 1 for itself.
    struct Frame
    {
        QDomElement element;
        QDomElement nextChild;
        int size;
    };
    std::vector<Frame> stack{{root, root.firstChildElement(), 1}};
    while (!stack.empty()) {
        // Enters the next unvisited child; the parent keeps its place through nextChild.
        if (!stack.back().nextChild.isNull()) {
            const QDomElement child = stack.back().nextChild;
            stack.back().nextChild = child.nextSiblingElement();
            stack.push_back({child, child.firstChildElement(), 1});
            continue;
        }
        // All children are done, so the size is final and is added to the parent's. Example: a g
        // holding two rects finishes at 3 and adds 3 to its parent.
        const Frame done = stack.back();
        stack.pop_back();
        const QString id = done.element.attribute(QStringLiteral("id"));
        if (!id.isEmpty() && ids.value(id) == done.element)
            sizes.insert(id, done.size);
        if (!stack.empty())
            stack.back().size += done.size;
    }
    return sizes;
}

// Elements in the tree below `top` (itself included), counted up to `limit`
// + 1: the walk stops as soon as the count passes the limit.
int countElements(const QDomElement &top, int limit)
{
    int count = 0;
    std::vector<QDomElement> pending{top};
    // The test lets the count reach limit + 1, so a result above limit means the tree is over the
    // limit without walking the rest.
    while (!pending.empty() && count <= limit) {
        const QDomElement element = pending.back();
        pending.pop_back();
        ++count;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    return count;
}

// SVG 2 links with a plain "href" and lets it win over "xlink:href"; the
// program, like Qt's renderer that the job draws with, reads "xlink:href".
// Each plain link is moved there, so pictures, gradients, clones and text
// paths follow it alike, on the canvas and in the job.
void adoptPlainLinks(QDomElement &root)
{
    const QString plain = QStringLiteral("href");
    const QString xlink = QStringLiteral("xlink:href");
    bool adopted = false;
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        // The plain value overwrites any xlink:href already on the element.
        if (element.hasAttribute(plain)) {
            element.setAttribute(xlink, element.attribute(plain));
            element.removeAttribute(plain);
            adopted = true;
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    // The xlink prefix is declared on the root only when a link was moved and no declaration
    // exists, so the moved attributes have a bound prefix.
    if (adopted && !root.hasAttribute(QStringLiteral("xmlns:xlink")))
        root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
}

// One round of clone expansion; how many clones were expanded. Clones that
// cannot be expanded stay as they are (they are drawn nowhere); with
// `countOnly` nothing is expanded and those are counted instead. `elements`
// is the design's element count, kept up to date: a clone that would take it
// past MaxSvgElements is not expanded (nested clones grow exponentially) and
// sets `overBudget`, which later names that reason for the clones left.
// Every copy of a round is taken from the design as the round found it, and
// the copies are put in place at its end: clones within them wait for the
// next round, and the sizes counted once at the start stay true.
int expandUses(QDomDocument &document, DesignReport *report, bool countOnly, int *elements, bool *overBudget)
{
    QDomElement root = document.documentElement();
    const QList<QDomElement> uses = elementsNamed(root, QStringLiteral("use"));
    if (uses.isEmpty())
        return 0;
    QHash<QString, QDomElement> ids;
    // ids are indexed from the design as the round found it. Copies carry no ids, so nothing
    // inside a copy can be a target.
    indexIds(root, ids);
    // The count-only pass never expands anything, so it skips the sizing walk.
    const QHash<QString, int> sizes = countOnly ? QHash<QString, int>() : treeSizes(root, ids);
    std::vector<std::pair<QDomElement, QDomElement>> replacements; // the use, its group
    for (QDomElement use : uses) {
        const QString id = referenceOf(use);
        // An empty or unknown id gives a null element.
        const QDomElement target = ids.value(id);
        if (target.isNull()) {
            if (countOnly && report)
                report->count(QStringLiteral("use (reference not found)"));
            continue;
        }
        // A target that holds the use, or is the use, would copy the use into its own copy in
        // every round.
        if (isAncestorOrSelf(target, use)) {
            if (countOnly && report)
                report->count(QStringLiteral("use (refers to itself)"));
            continue;
        }
        // Every clone still resolvable at this point either hit the budget or outlasted the
        // rounds. overBudget picks the one reason given to all of them.
        if (countOnly) {
            if (report)
                report->count(*overBudget ? QStringLiteral("use (not expanded: the design would pass %1 elements)")
                                                .arg(MaxSvgElements)
                                          : QStringLiteral("use (clones nested too deeply)"));
            continue;
        }
        // The clone's group replaces the use element: the copy is what grows.
        const int added = sizes.value(id);
        // Compared as a difference so the sum cannot overflow. Example: with 40 elements left
        // under the limit, a 50-element target is skipped, and a 30-element one is expanded and
        // leaves 10. The use is replaced by the group, so only the copy adds to the count.
        if (added > MaxSvgElements - *elements) {
            *overBudget = true;
            // The rest of the round is still tried, so a smaller clone may yet fit.
            continue;
        }
        *elements += added;
        QDomElement group = document.createElement(QStringLiteral("g"));
        const QDomNamedNodeMap attributes = use.attributes();
        // These placement attributes are rebuilt below rather than copied. Every other attribute
        // of the use, such as style, class or id, moves to the group, which wraps the whole copy.
        static const QStringList placement = {QStringLiteral("x"),      QStringLiteral("y"),
                                              QStringLiteral("width"),  QStringLiteral("height"),
                                              QStringLiteral("href"),   QStringLiteral("xlink:href"),
                                              QStringLiteral("transform")};
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!placement.contains(attribute.name()))
                group.setAttribute(attribute.name(), attribute.value());
        }
        const double x = getFloatTrait(use, QStringLiteral("x"));
        const double y = getFloatTrait(use, QStringLiteral("y"));
        QString transform = use.attribute(QStringLiteral("transform")).trimmed();
        // x and y are appended after the use's own transform, so they apply first, inside it.
        // Example: transform="rotate(90)" with x="10" gives "rotate(90) translate(10,0)".
        if (x != 0 || y != 0) {
            const QString shift = QStringLiteral("translate(%1,%2)").arg(x, 0, 'g', 12).arg(y, 0, 'g', 12);
            transform = transform.isEmpty() ? shift : transform + QLatin1Char(' ') + shift;
        }
        if (!transform.isEmpty())
            group.setAttribute(QStringLiteral("transform"), transform);
        // A deep copy of the target as it stands in the round-start design; any clones inside it
        // are still use elements.
        QDomElement copy = target.cloneNode(true).toElement();
        removeIds(copy);
        if (copy.tagName() == QLatin1String("symbol")) {
            // A symbol is drawn as a group; its own viewport only when it has one.
            QRectF box;
            // Without a viewBox the symbol only changes its tag. With one, the use's width and
            // height set the viewport, falling back to the viewBox size for a missing side, and
            // viewBoxTransform fits the symbol into it.
            if (readViewBox(copy, &box)) {
                bool okW = false, okH = false;
                const double w = getFloatTrait(use, QStringLiteral("width"), &okW);
                const double h = getFloatTrait(use, QStringLiteral("height"), &okH);
                // Prepended, so the fit applies after any transform the symbol itself carries.
                prependTransform(copy, viewBoxTransform(copy, okW ? w : box.width(), okH ? h : box.height()));
            }
            copy.setTagName(QStringLiteral("g"));
            // These viewport attributes have no meaning on a group once folded into its transform.
            copy.removeAttribute(QStringLiteral("viewBox"));
            copy.removeAttribute(QStringLiteral("preserveAspectRatio"));
        }
        group.appendChild(copy);
        replacements.emplace_back(use, group);
    }
    // The swap happens only after the scan, so the scan never saw a tree it had changed; a use
    // inside a copy waits for the next round.
    for (const auto &[use, group] : replacements)
        use.parentNode().replaceChild(group, use);
    // A result of zero ends the rounds in normaliseDesign.
    return int(replacements.size());
}

// Nested "svg" elements become groups placed where their viewport is.
void flattenNestedSvgs(QDomDocument &document, DesignReport *report)
{
    QDomElement root = document.documentElement();
    // Found once up front. Inner svg elements stay valid in the list after their parents are
    // renamed, because renaming keeps the element.
    QList<QDomElement> nested = elementsNamed(root, QStringLiteral("svg"));
    nested.removeAll(root);
    QRectF rootBox;
    // The root's viewBox size is the fallback for a nested side that has neither its own size nor
    // a viewBox.
    const bool rootHasBox = readViewBox(root, &rootBox);
    for (QDomElement svg : nested) {
        QRectF box;
        const bool hasBox = readViewBox(svg, &box);
        // A side that is empty, a percentage, unreadable or not positive takes the fallback; any
        // other side is read by unitConversion.
        auto side = [&](const QString &name, double fallback) {
            const QString text = svg.attribute(name).trimmed();
            if (text.isEmpty() || text.endsWith(QLatin1Char('%')))
                return fallback;
            bool ok = false;
            const double v = unitConversion(text, &ok);
            return ok && v > 0 ? v : fallback;
        };
        // Fallback order: the element's own viewBox size, then the root's viewBox size, else 0,
        // which leaves the element unfitted and unclipped.
        const double width = side(QStringLiteral("width"), hasBox ? box.width() : (rootHasBox ? rootBox.width() : 0));
        const double height =
            side(QStringLiteral("height"), hasBox ? box.height() : (rootHasBox ? rootBox.height() : 0));
        const bool fits = hasBox && width > 0 && height > 0;
        // Without a viewBox or a size the fit is the identity, and the placement is only the x, y
        // shift.
        const QTransform fit = fits ? viewBoxTransform(svg, width, height) : QTransform();
        // In Qt's order, fit * translate applies the fit first and then moves the viewport to x,
        // y. Example: viewBox 0 0 10 10, width and height 20, x 5: scale 2, then shift 5, so
        // (10,10) lands at (25,25).
        const QTransform placement =
            fit * QTransform::fromTranslate(getFloatTrait(svg, QStringLiteral("x")), getFloatTrait(svg, QStringLiteral("y")));
        // Read before the attributes are cleared below.
        const QString own = svg.attribute(QStringLiteral("transform")).trimmed();
        svg.setTagName(QStringLiteral("g"));
        for (const char *name : {"x", "y", "width", "height", "viewBox", "preserveAspectRatio", "transform"})
            svg.removeAttribute(QString::fromLatin1(name));
        if (!own.isEmpty())
            svg.setAttribute(QStringLiteral("transform"), own);
        if (!placement.isIdentity()) {
            const QString text = transformText(placement);
            // own stays leftmost, so it applies after the placement and wraps the viewport.
            svg.setAttribute(QStringLiteral("transform"), own.isEmpty() ? text : own + QLatin1Char(' ') + text);
        }
        // Its viewport clips what it holds, as a clip path on the group.
        const bool overflows = svg.attribute(QStringLiteral("overflow")) == QLatin1String("visible")
            || presentationValue(svg, QStringLiteral("overflow")) == QLatin1String("visible")
            || presentationValue(svg, QStringLiteral("overflow")) == QLatin1String("auto");
        if (overflows || !(width > 0 && height > 0))
            continue;
        // An existing clip path is kept as it is rather than combined, and the case is reported.
        if (!presentationValue(svg, QStringLiteral("clip-path")).isEmpty()) {
            if (report)
                report->count(QStringLiteral("svg inside svg with a clip path (not clipped to its viewport)"));
            continue;
        }
        // The viewport in the group's own units.
        bool invertible = false;
        // The clip path is read in the group's units, inside its placement. The viewport mapped
        // through the inverse fit gives it there: in the example above, 0,0,20,20 maps back to
        // 0,0,10,10.
        const QTransform inward = fit.inverted(&invertible);
        if (!invertible)
            continue;
        const QRectF clip = inward.mapRect(QRectF(0, 0, width, height));
        // A defs is created as the root's first child only when the root has none among its
        // children.
        QDomElement defs = root.firstChildElement(QStringLiteral("defs"));
        if (defs.isNull()) {
            defs = document.createElement(QStringLiteral("defs"));
            root.insertBefore(defs, root.firstChild());
        }
        QString id;
        // Tries viewport-clip-1, viewport-clip-2 and so on until getElementById finds no element,
        // so an id already in the design is never taken.
        for (int n = 1; id.isEmpty() || !getElementById(root, id).isNull(); ++n)
            id = QStringLiteral("viewport-clip-%1").arg(n);
        QDomElement clipPath = document.createElement(QStringLiteral("clipPath"));
        clipPath.setAttribute(QStringLiteral("id"), id);
        QDomElement rect = document.createElement(QStringLiteral("rect"));
        rect.setAttribute(QStringLiteral("x"), QString::number(clip.x(), 'g', 12));
        rect.setAttribute(QStringLiteral("y"), QString::number(clip.y(), 'g', 12));
        rect.setAttribute(QStringLiteral("width"), QString::number(clip.width(), 'g', 12));
        rect.setAttribute(QStringLiteral("height"), QString::number(clip.height(), 'g', 12));
        clipPath.appendChild(rect);
        defs.appendChild(clipPath);
        svg.setAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(id));
    }
}

// The user's languages as SVG's systemLanguage compares them.
QStringList userLanguages()
{
    QStringList languages;
    // Example: "en-US" becomes "en-us"; any underscore also becomes a hyphen.
    for (const QString &language : QLocale::system().uiLanguages())
        languages.append(language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')));
    return languages;
}

bool languageMatches(const QString &wanted, const QStringList &user)
{
    // Matches exactly, or by a prefix on either side ending at a hyphen. Wanted "en" matches user
    // "en-us", and wanted "en-gb" matches user "en"; wanted "e" matches neither.
    for (const QString &language : user) {
        if (language == wanted || language.startsWith(wanted + QLatin1Char('-'))
            || wanted.startsWith(language + QLatin1Char('-')))
            return true;
    }
    return false;
}

// The element's conditional processing attributes hold: no extension is
// supported, every feature string is, and one of the listed languages is the
// user's.
bool conditionsHold(const QDomElement &element, const QStringList &user)
{
    // No extension is supported, so any requiredExtensions attribute fails, even an empty one.
    if (element.hasAttribute(QStringLiteral("requiredExtensions")))
        return false;
    // An empty feature list fails; any non-empty one passes.
    if (element.hasAttribute(QStringLiteral("requiredFeatures"))
        && element.attribute(QStringLiteral("requiredFeatures")).trimmed().isEmpty())
        return false;
    if (element.hasAttribute(QStringLiteral("systemLanguage"))) {
        // The tags are comma-separated and one match is enough; a list made only of empty tags
        // fails.
        const QStringList wanted = element.attribute(QStringLiteral("systemLanguage")).split(QLatin1Char(','));
        bool any = false;
        for (const QString &language : wanted) {
            const QString tag = language.trimmed().toLower();
            any = any || (!tag.isEmpty() && languageMatches(tag, user));
        }
        if (!any)
            return false;
    }
    return true;
}

// A "switch" draws only its first child whose conditions hold and becomes a
// group holding that child; elsewhere an element whose conditions fail is not
// drawn. What is not drawn is removed, so canvas and job both leave it out.
void resolveConditions(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    const QStringList user = userLanguages();
    QList<QDomElement> failing;
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        // A switch's children are judged here. The chosen child is walked again below and passes
        // the same test there.
        if (element.tagName() == QLatin1String("switch")) {
            QDomElement chosen;
            QList<QDomElement> others;
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                // Only the first passing child is kept; later passing ones are removed like the
                // failing ones.
                if (chosen.isNull() && conditionsHold(child, user))
                    chosen = child;
                else
                    others.append(child);
            }
            // Removed after the scan, so the sibling stepping above is not cut short.
            for (QDomElement &other : others)
                element.removeChild(other);
            // A switch whose children all fail still becomes an empty group.
            element.setTagName(QStringLiteral("g"));
        } else if (element != root && !conditionsHold(element, user)) {
            failing.append(element);
            // Its subtree is not walked, since it is removed as a whole.
            continue;
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    // Removal waits until the walk ends; none of these elements' descendants were queued.
    for (QDomElement &element : failing)
        element.parentNode().removeChild(element);
}

} // namespace

// Maps the viewBox onto a viewport at the origin, following preserveAspectRatio; the identity when
// the viewBox or a viewport side is missing. Example: viewBox 0 0 100 50 in a 200 by 200 viewport
// with the default xMidYMid meet gives sx 2, sy 4, s 2, free height 100 and ty 50, so
// matrix(2,0,0,2,0,50).
QTransform viewBoxTransform(const QDomElement &element, double viewportWidth, double viewportHeight)
{
    QRectF box;
    if (!readViewBox(element, &box) || !(viewportWidth > 0) || !(viewportHeight > 0))
        return {};
    const QString aspect = element.attribute(QStringLiteral("preserveAspectRatio")).simplified();
    double sx = viewportWidth / box.width();
    double sy = viewportHeight / box.height();
    double tx = 0, ty = 0;
    // With "none" each axis scales on its own. Otherwise one scale is used: the smaller for meet,
    // which keeps the whole box visible, or the larger for slice, which covers the viewport.
    if (!aspect.startsWith(QLatin1String("none"))) {
        const bool slice = aspect.contains(QLatin1String("slice"));
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        const double freeX = viewportWidth - box.width() * s;
        const double freeY = viewportHeight - box.height() * s;
        // An empty attribute means xMidYMid. The first word is the alignment, so "xMinYMin" and
        // unknown words leave tx and ty at 0.
        const QString align = aspect.isEmpty() ? QStringLiteral("xMidYMid") : aspect.section(QLatin1Char(' '), 0, 0);
        if (align.contains(QLatin1String("xMid")))
            tx = freeX / 2;
        else if (align.contains(QLatin1String("xMax")))
            tx = freeX;
        if (align.contains(QLatin1String("YMid")))
            ty = freeY / 2;
        else if (align.contains(QLatin1String("YMax")))
            ty = freeY;
    }
    // The viewBox origin is moved to the viewport origin before the alignment shift is added.
    return QTransform(sx, 0, 0, sy, tx - box.x() * sx, ty - box.y() * sy);
}

// True when the root declares the program's namespace under its usual prefix or under any other,
// or when any element carries an attribute with the program's prefix. Prefix and namespace are
// both compared without regard to case.
bool isOwnDesign(const QDomElement &svgRoot)
{
    const QString prefix = QStringLiteral("lumacraft:");
    const QDomNamedNodeMap rootAttributes = svgRoot.attributes();
    for (int i = 0; i < rootAttributes.count(); ++i) {
        const QDomAttr attribute = rootAttributes.item(i).toAttr();
        if (!attribute.name().startsWith(QLatin1String("xmlns:")))
            continue;
        // The program's prefix, or its namespace under another prefix.
        if (attribute.name().compare(QLatin1String("xmlns:lumacraft"), Qt::CaseInsensitive) == 0
            || attribute.value().trimmed().compare(QLatin1String(LumacraftNamespaceUri), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Older saves carry the program's attributes without declaring them.
    std::vector<QDomElement> pending{svgRoot};
    // Stops at the first prefixed attribute; a design from elsewhere is walked to its end.
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            if (attributes.item(i).nodeName().startsWith(prefix, Qt::CaseInsensitive))
                return true;
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    return false;
}

void markAsOwnDesign(QDomElement &svgRoot)
{
    // Declares the namespace only when the design is not already recognised, so repeated calls add
    // nothing.
    if (!isOwnDesign(svgRoot))
        svgRoot.setAttribute(QStringLiteral("xmlns:lumacraft"), QLatin1String(LumacraftNamespaceUri));
}

// Maps the root's user units to design units from its width, height and viewBox. isPhysical tells
// whether a physical size was applied.
QTransform physicalSizeTransform(const QDomElement &svgRoot, bool *isPhysical)
{
    if (isPhysical)
        *isPhysical = false;
    const Length width = readLength(svgRoot, QStringLiteral("width"));
    const Length height = readLength(svgRoot, QStringLiteral("height"));
    const bool own = isOwnDesign(svgRoot);
    // The program's own designs count a plain number as design units.
    if (own && !(width.present && width.mmPerUnit > 0) && !(height.present && height.mmPerUnit > 0))
        return {};
    if (isPhysical)
        *isPhysical = true;
    // A plain number is in CSS pixels, as is a user unit without a viewBox.
    const double pxMm = 25.4 / 96;
    QRectF box;
    const bool hasBox = readViewBox(svgRoot, &box);
    double widthMm = width.present ? width.value * (width.mmPerUnit > 0 ? width.mmPerUnit : pxMm) : 0;
    double heightMm = height.present ? height.value * (height.mmPerUnit > 0 ? height.mmPerUnit : pxMm) : 0;
    // Without a viewBox, width and height are not used: user units are taken as CSS pixels, so 96
    // of them become 25.4 mm of design units.
    if (!hasBox) {
        const double s = pxMm * DesignUnitsPerMillimetre;
        return QTransform::fromScale(s, s);
    }
    // A side missing (or a percentage) follows the viewBox's proportions;
    // both missing, the viewBox is taken in CSS pixels.
    if (widthMm <= 0 && heightMm <= 0) {
        widthMm = box.width() * pxMm;
        heightMm = box.height() * pxMm;
    }
    // Example: height 100 mm with viewBox 0 0 200 100 gives a width of 200 mm.
    if (widthMm <= 0)
        widthMm = heightMm * box.width() / box.height();
    if (heightMm <= 0)
        heightMm = widthMm * box.height() / box.width();
    // Example: width 210mm, height 297mm and viewBox 0 0 210 297 make each user unit one
    // millimetre's worth of design units.
    return viewBoxTransform(svgRoot, widthMm * DesignUnitsPerMillimetre, heightMm * DesignUnitsPerMillimetre);
}

// Tags whose content is never drawn where it stands: definitions, paint and clip resources,
// metadata, style and script, left-over clones, and any tag under either of two prefixes.
bool isNeverRenderedTag(const QString &tag)
{
    static const QStringList tags = {
        QStringLiteral("defs"),   QStringLiteral("clipPath"),       QStringLiteral("mask"),
        QStringLiteral("pattern"), QStringLiteral("marker"),        QStringLiteral("symbol"),
        QStringLiteral("flowRegion"), QStringLiteral("metadata"),   QStringLiteral("title"),
        QStringLiteral("desc"),   QStringLiteral("linearGradient"), QStringLiteral("radialGradient"),
        QStringLiteral("filter"), QStringLiteral("style"),          QStringLiteral("script"),
        QStringLiteral("use")}; // a clone left after loading could not be expanded
    return tags.contains(tag) || tag.startsWith(QLatin1String("sodipodi:"))
        || tag.startsWith(QLatin1String("inkscape:"));
}

namespace {
// With a parsed style map, a property in the map wins. Without one, the style text is parsed only
// when it contains the name as a substring, a cheap filter. Either way the attribute is the
// fallback.
QString styleOrAttribute(const QDomElement &element, const QMap<QString, QString> *style, const QString &name)
{
    if (style) {
        const auto found = style->constFind(name);
        if (found != style->constEnd())
            return found.value().trimmed();
    } else {
        const QString text = element.attribute(QStringLiteral("style"));
        if (text.contains(name))
            return presentationValue(element, name);
    }
    return element.attribute(name).trimmed();
}
} // namespace

// Hidden by the element's own display, visibility or opacity, not by its parents'. Opacity may be
// a number or a percentage: "0", "-1" and "0%" hide the element, and an unreadable value does not.
bool hidesItself(const QDomElement &element, const QMap<QString, QString> *style)
{
    if (styleOrAttribute(element, style, QStringLiteral("display")) == QLatin1String("none"))
        return true;
    const QString visibility = styleOrAttribute(element, style, QStringLiteral("visibility"));
    if (visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse"))
        return true;
    const QString opacity = styleOrAttribute(element, style, QStringLiteral("opacity"));
    if (!opacity.isEmpty()) {
        bool ok = false;
        const double value = opacity.endsWith(QLatin1Char('%')) ? opacity.chopped(1).toDouble(&ok) / 100
                                                                : opacity.toDouble(&ok);
        if (ok && value <= 0)
            return true;
    }
    return false;
}

bool isNeverDrawn(const QDomElement &element)
{
    // Walks from the element up to the root and stops at the document node, which is not an
    // element. Any never-rendered or hidden ancestor hides the element.
    for (QDomNode n = element; !n.isNull() && n.isElement(); n = n.parentNode()) {
        const QDomElement e = n.toElement();
        if (isNeverRenderedTag(e.tagName()) || hidesItself(e))
            return true;
    }
    return false;
}

// A style declaration beats the attribute of the same name, and the first declaration naming the
// property is returned. Example: style="fill: red; stroke:blue" gives "red" for fill. Names are
// compared exactly, so case matters.
QString presentationValue(const QDomElement &element, const QString &name)
{
    // Looked at in place: this runs for every element, often more than once.
    static const QString styleName = QStringLiteral("style");
    const QString style = element.attribute(styleName);
    int start = 0;
    while (start < style.size()) {
        int end = style.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = style.size();
        const QStringRef part = style.midRef(start, end - start);
        start = end + 1;
        const int colon = part.indexOf(QLatin1Char(':'));
        // A colon at position 0 means an empty name, so that declaration is skipped.
        if (colon > 0 && part.left(colon).trimmed() == name)
            return part.mid(colon + 1).trimmed().toString();
    }
    return element.attribute(name).trimmed();
}

// Walks up until a value that is neither empty nor "inherit" is found; if none is, initial is
// returned.
QString inheritedPresentationValue(const QDomElement &element, const QString &name, const QString &initial)
{
    for (QDomNode n = element; !n.isNull() && n.isElement(); n = n.parentNode()) {
        const QString value = presentationValue(n.toElement(), name);
        if (!value.isEmpty() && value != QLatin1String("inherit"))
            return value;
    }
    return initial;
}

namespace {

bool isReadableColour(const QString &value)
{
    bool ok = false;
    getRGBColorTrait(value, &ok);
    return ok;
}

// The "color" property from `element` up; unreadable values are ignored.
QString resolvedColour(const QDomElement &element)
{
    // The first readable color from the element up wins; black when none is readable.
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QString value = presentationValue(e, QStringLiteral("color")).trimmed();
        if (isReadableColour(value))
            return value;
    }
    return QStringLiteral("black");
}

} // namespace

// Returns the fill that applies: "none", a url naming an existing element, or a readable colour.
// "currentColor" resolves through color, starting at the element that named it. Black when nothing
// applies, which is SVG's initial fill.
QString resolvedFill(const QDomElement &element)
{
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QString value = presentationValue(e, QStringLiteral("fill")).trimmed();
        if (value == QLatin1String("none"))
            return value;
        if (value.startsWith(QLatin1String("url("))) {
            // Only the "#id" form is matched; any other url finds no element and falls through to
            // the parent.
            static const QRegularExpression reference(QStringLiteral("^url\\(\\s*#([^)\\s]+)\\s*\\)"));
            const QRegularExpressionMatch match = reference.match(value);
            // Looked up from the document root, so a paint server anywhere in the document counts.
            const QDomElement server = match.hasMatch()
                ? getElementById(element.ownerDocument().documentElement(), match.captured(1))
                : QDomElement();
            const QString tag = server.tagName();
            // A gradient without stops paints nothing.
            if ((tag == QLatin1String("linearGradient") || tag == QLatin1String("radialGradient"))
                && gradientStopCount(server) == 0)
                return QStringLiteral("none");
            if (!server.isNull())
                return value;
            // A reference to nothing: as an unreadable value.
            continue;
        }
        if (value.compare(QLatin1String("currentColor"), Qt::CaseInsensitive) == 0)
            return resolvedColour(e);
        if (isReadableColour(value))
            return value;
        // Not given, "inherit" or unreadable: the parent's fill applies.
    }
    return QStringLiteral("black");
}

bool isFilled(const QDomElement &element)
{
    return resolvedFill(element) != QLatin1String("none");
}

void normaliseDesign(QDomDocument &document, DesignReport *report)
{
    QDomElement root = document.documentElement();
    if (root.isNull())
        return;
    // Links move first, so clone copies and text paths carry xlink:href from the start.
    adoptPlainLinks(root);
    // Clones of clones: one level per round, a bounded number of rounds.
    constexpr int MaxCloneDepth = 16;
    // Counting stops just past the budget, so a design already over it expands no clone and sets
    // overBudget.
    int elements = countElements(root, MaxSvgElements);
    bool overBudget = false;
    // Each round expands one level of nesting. Rounds end when none is expanded, the budget is hit
    // or 16 rounds pass.
    for (int round = 0; round < MaxCloneDepth && !overBudget; ++round) {
        if (expandUses(document, report, false, &elements, &overBudget) == 0)
            break;
    }
    // A final count-only pass reports the clones still unexpanded and why.
    expandUses(document, report, true, &elements, &overBudget);
    // Run after expansion, so switches copied by clones are resolved too.
    resolveConditions(document);
    // Run after expansion, so svg elements copied by clones or turned from symbols are flattened
    // as well.
    flattenNestedSvgs(document, report);

    bool physical = false;
    // Computed before markAsOwnDesign: marking first would make a design from elsewhere look like
    // the program's own, and its plain sizes would be taken as design units.
    QTransform toDesign = physicalSizeTransform(root, &physical);
    // From now on the design is in the program's terms, and read as such
    // when it is read again.
    markAsOwnDesign(root);
    if (!physical)
        return;
    // A design saved by the program maps its viewBox one to one: rounding
    // must not leave a transform on every element each time it is read.
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-9 * std::max(1.0, std::abs(b)); };
    // A transform within a relative 1e-9 of the identity becomes the exact identity, which
    // prependTransform skips.
    if (near(toDesign.m11(), 1) && near(toDesign.m22(), 1) && near(toDesign.m12(), 0) && near(toDesign.m21(), 0)
        && near(toDesign.dx(), 0) && near(toDesign.dy(), 0))
        toDesign = QTransform();
    // Paths that texts run along keep their own transform (a text reads the
    // path in its own user space): they are placed by a group instead.
    QSet<QString> followed;
    // The ids of the paths that text paths link to.
    for (const QDomElement &textPath : elementsNamed(root, QStringLiteral("textPath"))) {
        const QString id = referenceOf(textPath);
        if (!id.isEmpty())
            followed.insert(id);
    }
    QList<QDomElement> topLevel;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        topLevel.append(child);
    // Collected first, because replaceChild during the walk would break the sibling stepping.
    for (QDomElement &child : topLevel) {
        // Resources and definitions are not given the transform.
        if (isNeverRenderedTag(child.tagName()))
            continue;
        // Only a top-level path with a followed id is wrapped; its own transform attribute stays
        // as it was.
        if (child.tagName() == QLatin1String("path") && followed.contains(child.attribute(QStringLiteral("id")))) {
            QDomElement group = document.createElement(QStringLiteral("g"));
            root.replaceChild(group, child);
            group.appendChild(child);
            prependTransform(group, toDesign);
        } else {
            prependTransform(child, toDesign);
        }
    }
    // From now on a user unit of the root is a design unit.
    root.removeAttribute(QStringLiteral("viewBox"));
    // preserveAspectRatio means nothing once the viewBox is gone.
    root.removeAttribute(QStringLiteral("preserveAspectRatio"));
}

// Adds to the report each drawn feature the drawing leaves out or changes: flowed text, foreign
// objects, filters, masks, markers and text parts not drawn as written.
void countDrawnWithout(const QDomElement &root, DesignReport *report)
{
    if (!report || root.isNull())
        return;
    // Runs over every element on load: the attributes are looked at once, the
    // style only when it names a property of interest.
    static const QStringList interesting = {
        QStringLiteral("filter"),  QStringLiteral("mask"),       QStringLiteral("marker-start"),
        QStringLiteral("marker-mid"), QStringLiteral("marker-end"), QStringLiteral("marker"),
        QStringLiteral("display"), QStringLiteral("visibility"), QStringLiteral("opacity")};
    static const QString styleName = QStringLiteral("style");
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        const QString tag = element.tagName();
        // Skipped with its whole subtree, since what is never drawn cannot lose anything.
        if (isNeverRenderedTag(tag))
            continue;
        // Counted once; its content is not walked.
        if (tag == QLatin1String("flowRoot")) {
            report->count(QStringLiteral("flowRoot (flowed text)"));
            continue;
        }
        if (tag == QLatin1String("foreignObject")) {
            report->count(QStringLiteral("foreignObject"));
            continue;
        }
        QMap<QString, QString> properties;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString name = attribute.name();
            // Declarations are inserted over any attribute already taken, and an attribute is
            // taken only when no declaration came first, so the style wins in either order.
            if (name == styleName) {
                // Declarations are looked at in place; only those of interest are copied.
                const QString style = attribute.value();
                int start = 0;
                while (start < style.size()) {
                    int end = style.indexOf(QLatin1Char(';'), start);
                    if (end < 0)
                        end = style.size();
                    const QStringRef part = style.midRef(start, end - start);
                    start = end + 1;
                    const int colon = part.indexOf(QLatin1Char(':'));
                    // An empty name or a part without a colon is skipped.
                    if (colon <= 0)
                        continue;
                    const QStringRef key = part.left(colon).trimmed();
                    for (const QString &wanted : interesting) {
                        if (key == wanted) {
                            properties.insert(wanted, part.mid(colon + 1).trimmed().toString());
                            break;
                        }
                    }
                }
            } else if (interesting.contains(name) && !properties.contains(name)) {
                properties.insert(name, attribute.value().trimmed());
            }
        }
        if (!properties.isEmpty()) {
            auto given = [&properties](const char *name) {
                const QString value = properties.value(QString::fromLatin1(name));
                return !value.isEmpty() && value != QLatin1String("none");
            };
            // A hidden element is not reported, and its subtree is not walked.
            if (properties.value(QStringLiteral("display")) == QLatin1String("none"))
                continue;
            const QString visibility = properties.value(QStringLiteral("visibility"));
            if (visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse"))
                continue;
            // hidesItself reads the style again; after the checks above only opacity is left to
            // hide the element.
            if (hidesItself(element))
                continue; // opacity 0
            // A value of "none" or an empty value means the feature is not given.
            if (given("filter"))
                report->count(QStringLiteral("filter (drawn without it)"));
            if (given("mask"))
                report->count(QStringLiteral("mask (drawn without it)"));
            if (given("marker-start") || given("marker-mid") || given("marker-end") || given("marker"))
                report->count(QStringLiteral("marker (not drawn)"));
        }
        // Only text elements for which isOwnTextElement is false are checked, part by part.
        if (tag == QLatin1String("text") && !isOwnTextElement(element)) {
            const int parts = svgTextPartsNotHonoured(element);
            if (parts > 0)
                report->count(QStringLiteral("text (parts not drawn as written)"), parts);
        }
        // Children are pushed last first, so they are visited in document order.
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.push_back(child);
    }
}

// Unpacks the bytes as gzip when they start with that format's two-byte mark, then hands them to
// decodeXmlText. error is set whenever false is returned.
bool decodeSvgBytes(const QByteArray &bytes, QString *text, QString *error)
{
    QByteArray data = bytes;
    if (data.size() >= 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b) {
        // Compressed design: unpacked, with a bound on what it may grow to.
        constexpr qint64 MaxUnpacked = MaxUnpackedDesignBytes;
        // A zeroed stream makes zlib use its default allocators.
        z_stream stream{};
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
            *error = QStringLiteral("cannot unpack the compressed design");
            return false;
        }
        QByteArray out;
        // Output arrives in 64 KiB pieces, each appended before the size check.
        char buffer[65536];
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        int status = Z_OK;
        // The loop runs while inflate reports progress. Z_STREAM_END ends it normally; any other
        // status, including Z_BUF_ERROR on truncated input, is reported as damage.
        while (status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                break;
            out.append(buffer, int(sizeof buffer - stream.avail_out));
            // Checked after each piece, so at most one piece past the bound is held before
            // stopping.
            if (out.size() > MaxUnpacked) {
                status = Z_MEM_ERROR;
                break;
            }
        }
        // Called on every path once inflateInit2 has succeeded, so the stream's memory is
        // released.
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            *error = out.size() > MaxUnpacked
                ? QStringLiteral("the compressed design unpacks to more than %1 MB").arg(MaxUnpacked >> 20)
                : QStringLiteral("the compressed design is damaged");
            return false;
        }
        data = out;
    }
    return decodeXmlText(data, text, error);
}

// Maps each id to its first element in document order. Later duplicates are ignored, and entries
// already in ids are kept.
void indexIds(const QDomElement &root, QHash<QString, QDomElement> &ids)
{
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        const QString id = element.attribute(QStringLiteral("id"));
        if (!id.isEmpty() && !ids.contains(id))
            ids.insert(id, element);
        // Children are pushed last first, so the first element with an id in document order is the
        // one indexed.
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            pending.push_back(child);
    }
}
