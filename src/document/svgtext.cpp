/*
 * Turns an SVG text element into glyph outlines grouped by paint, and resolves CSS font-family
 * lists to installed families. A Collector walks the text and its tspan, textPath and a
 * descendants depth first. It gives each element a TextState cascaded from its parent's, flattens
 * the content into white-space-collapsed Characters that point at their state and at any
 * referenced path, and counts the features it drops. layoutSvgText cascades the ancestors'
 * properties first, then places characters one glyph at a time along a path or in shaped runs on
 * the line, anchoring each chunk. It then merges neighbouring pieces of equal fill and stroke,
 * with glyphs shaped at one reference size and scaled.
 */
#include "svgtext.h"

#include "nativeattributes.h"
#include "svgvalues.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Glyphs are made at this pixel size and scaled to the text's size: Qt takes
// only whole pixel sizes, and user units are often fractions of a unit.
constexpr double ReferencePixels = 1000;
// CSS's initial font size, in user units (px).
constexpr double MediumSize = 16;
// Beyond any work area; the font engine stops giving outlines far above it.
constexpr double MaxFontSize = 100000;

// Reads a property from the inline style, else from the presentation attribute. Of several
// declarations the last wins, and an empty style value falls back to the attribute. "inherit"
// gives an empty string, which applyElement reads as keeping the parent's value.
QString styleValue(const QDomElement &element, const QString &key)
{
    const QStringList declarations = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'));
    QString value;
    for (const QString &declaration : declarations) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed() == key)
            value = declaration.mid(colon + 1).trimmed();
    }
    if (value.isEmpty())
        value = element.attribute(key).trimmed();
    return value == QLatin1String("inherit") ? QString() : value;
}

// The inherited text properties at one element.
struct TextState
{
    QString family;
    double size = MediumSize;
    QFont::Style style = QFont::StyleNormal;
    int weight = QFont::Normal;
    QString anchor = QStringLiteral("start");
    QString fill = QStringLiteral("black");
    QString stroke = QStringLiteral("none");
    double letterSpacing = 0; // user units added after every character
    double wordSpacing = 0;   // and after every space
    bool preserveSpace = false;
    bool vertical = false;
    bool forcedLength = false;
};

// Font size in user units, clamped to MaxFontSize. "2em" over an inherited 16 gives 32, and "12pt"
// gives 16; a bare number, px or an unknown unit is taken as user units. Negative or non-finite
// results, and unknown keywords, keep the inherited size.
double fontSizeOf(const QString &value, double inherited)
{
    static const QRegularExpression pattern(QStringLiteral("^([-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\\s*([a-zA-Z%]*)$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch()) {
        // Relative keywords are stored negated to tell them from absolute ones: "larger" over 20
        // gives 24, and "smaller" over 24 gives 20.
        static const QHash<QString, double> keywords{{"xx-small", 9},  {"x-small", 10}, {"small", 13},
                                                     {"medium", 16},   {"large", 18},   {"x-large", 24},
                                                     {"xx-large", 32}, {"larger", -1.2}, {"smaller", -1 / 1.2}};
        const double keyword = keywords.value(value, 0);
        if (keyword < 0)
            return inherited * -keyword;
        return keyword > 0 ? keyword : inherited;
    }
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    double size = number;
    if (unit == QLatin1String("em"))
        size = number * inherited;
    else if (unit == QLatin1String("ex"))
        size = number * inherited * 0.5;
    else if (unit == QLatin1String("%"))
        size = number * inherited / 100;
    else if (unit == QLatin1String("pt"))
        size = number * 96 / 72;
    else if (unit == QLatin1String("pc"))
        size = number * 16;
    else if (unit == QLatin1String("mm"))
        size = number * 96 / 25.4;
    else if (unit == QLatin1String("cm"))
        size = number * 96 / 2.54;
    else if (unit == QLatin1String("in"))
        size = number * 96;
    return std::isfinite(size) && size >= 0 ? std::min(size, MaxFontSize) : inherited;
}

// A spacing length in user units (em and % of the font size); anything
// unreadable is no spacing.
double spacingOf(const QString &value, double fontSize)
{
    // The sign is split off before fontSizeOf, which turns a negative size into the inherited one:
    // "-0.1em" at a size of 20 gives -2.
    static const QRegularExpression pattern(QStringLiteral("^([-+]?)([0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?\\s*[a-zA-Z%]*)$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return 0;
    const double size = fontSizeOf(match.captured(2), fontSize);
    return match.captured(1) == QLatin1String("-") ? -size : size;
}

// Maps CSS weights to Qt's: 100 to 300 is Light, up to 499 Normal, 500 to 599 Medium, and 600 and
// above Bold. A value that is neither a keyword nor an integer keeps the inherited weight.
int weightOf(const QString &value, int inherited)
{
    if (value == QLatin1String("normal"))
        return QFont::Normal;
    if (value == QLatin1String("bold"))
        return QFont::Bold;
    if (value == QLatin1String("bolder"))
        return inherited >= QFont::Normal ? QFont::Bold : QFont::Normal;
    if (value == QLatin1String("lighter"))
        return inherited <= QFont::Normal ? QFont::Light : QFont::Normal;
    bool ok = false;
    const int numeric = value.toInt(&ok);
    if (!ok)
        return inherited;
    if (numeric <= 300)
        return QFont::Light;
    if (numeric >= 600)
        return QFont::Bold;
    return numeric >= 500 ? QFont::Medium : QFont::Normal;
}

// Overrides only what the element states. font-size is read before the spacings so that em and %
// spacings use this element's own size; xml:space is read from the attribute only.
void applyElement(TextState &state, const QDomElement &element)
{
    QString value = styleValue(element, QStringLiteral("font-family"));
    if (!value.isEmpty())
        state.family = value;
    value = styleValue(element, QStringLiteral("font-size"));
    if (!value.isEmpty())
        state.size = fontSizeOf(value, state.size);
    value = styleValue(element, QStringLiteral("font-style"));
    if (!value.isEmpty())
        state.style = value == QLatin1String("italic") ? QFont::StyleItalic
            : value == QLatin1String("oblique")        ? QFont::StyleOblique
                                                       : QFont::StyleNormal;
    value = styleValue(element, QStringLiteral("font-weight"));
    if (!value.isEmpty())
        state.weight = weightOf(value, state.weight);
    value = styleValue(element, QStringLiteral("text-anchor"));
    if (!value.isEmpty())
        state.anchor = value;
    value = styleValue(element, QStringLiteral("fill"));
    if (!value.isEmpty())
        state.fill = value;
    value = styleValue(element, QStringLiteral("stroke"));
    if (!value.isEmpty())
        state.stroke = value;
    value = styleValue(element, QStringLiteral("letter-spacing"));
    if (!value.isEmpty())
        state.letterSpacing = value == QLatin1String("normal") ? 0 : spacingOf(value, state.size);
    value = styleValue(element, QStringLiteral("word-spacing"));
    if (!value.isEmpty())
        state.wordSpacing = value == QLatin1String("normal") ? 0 : spacingOf(value, state.size);
    if (element.hasAttribute(QStringLiteral("xml:space")))
        state.preserveSpace = element.attribute(QStringLiteral("xml:space")) == QLatin1String("preserve");
    value = styleValue(element, QStringLiteral("writing-mode"));
    if (!value.isEmpty())
        state.vertical = value.startsWith(QLatin1String("tb")) || value.startsWith(QLatin1String("vertical"));
    // textLength is not applied, only flagged so that the Collector can count it.
    if (element.hasAttribute(QStringLiteral("textLength")))
        state.forcedLength = true;
}

// Splits the list on white space and commas. Reading stops at the first value that does not
// convert, so every value after it is dropped.
QList<double> numberList(const QDomElement &element, const QString &name)
{
    QList<double> values;
    if (!element.hasAttribute(name))
        return values;
    const QStringList parts =
        element.attribute(name).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const double value = unitConversion(part, &ok);
        if (!ok || !std::isfinite(value))
            break;
        values.append(value);
    }
    return values;
}

QFont referenceFont(const TextState &state)
{
    QFont font;
    font.setFamily(resolveFontFamily(state.family));
    font.setPixelSize(int(ReferencePixels));
    font.setStyle(state.style);
    font.setWeight(state.weight);
    font.setKerning(true);
    // Spacings at the reference size, so that they scale with the glyphs.
    const double perUnit = state.size > 0 ? ReferencePixels / state.size : 0;
    if (state.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, state.letterSpacing * perUnit);
    if (state.wordSpacing != 0)
        font.setWordSpacing(state.wordSpacing * perUnit);
    return font;
}

// One character after white-space handling, with what positions it.
struct Character
{
    QString text; // one code point (two units for a surrogate pair)
    int state = 0;
    int path = -1; // index into the text paths, -1 when on the line
    // NaN means no absolute position was given, so the pen keeps its coordinate; dx and dy are
    // relative shifts that accumulate.
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    double dx = 0;
    double dy = 0;
};

// A path that a textPath refers to, in the text's user space, with its start distance. An unusable
// reference still takes an index so its characters stay tied to it, but none of them is drawn.
struct TextPathRef
{
    QPainterPath path;
    double startOffset = 0;
    bool usable = false;
};

// Finds the first element in document order with the given id, searching from the document root
// without recursion: children are pushed last to first, so the first child is popped next.
QDomElement findById(const QDomElement &from, const QString &id)
{
    QDomElement root = from.ownerDocument().documentElement();
    QList<QDomElement> stack{root};
    while (!stack.isEmpty()) {
        const QDomElement element = stack.takeLast();
        if (element.attribute(QStringLiteral("id")) == id)
            return element;
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            stack.append(child);
    }
    return QDomElement();
}

// states gains one entry per visited element, in visiting order, and Characters refer to states
// and paths by index. notHonoured counts the features that the layout drops.
class Collector
{
public:
    std::vector<Character> characters;
    QList<TextState> states;
    QList<TextPathRef> paths;
    int notHonoured = 0;

    // The state is taken by value, so what an element sets reaches its descendants but not its
    // siblings.
    void collect(const QDomElement &element, TextState state, int path)
    {
        applyElement(state, element);
        if (state.vertical || state.forcedLength)
            ++notHonoured;
        // These are cleared after counting, so a descendant is counted only when it sets them
        // itself.
        state.vertical = false;
        state.forcedLength = false;
        states.append(state);
        const int stateIndex = states.size() - 1;
        if (element.tagName() == QLatin1String("textPath"))
            path = addPath(element);

        const int start = int(characters.size());
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText() || child.isCDATASection()) {
                appendText(child.nodeValue(), stateIndex, path, state.preserveSpace);
            } else if (child.isElement()) {
                const QDomElement childElement = child.toElement();
                const QString tag = childElement.tagName();
                // Other child elements, with all the text inside them, are skipped without
                // counting; only tref and altGlyph are counted.
                if (tag == QLatin1String("tspan") || tag == QLatin1String("textPath") || tag == QLatin1String("a"))
                    collect(childElement, state, path);
                else if (tag == QLatin1String("tref") || tag == QLatin1String("altGlyph"))
                    ++notHonoured;
            }
        }
        // Positions of this element go to its characters, those its
        // descendants gave themselves staying as they are.
        const int end = int(characters.size());
        // This runs after the children, so positions that descendants set are already there: the
        // isnan checks keep them, while dx and dy add up. Indexes count all of the element's
        // characters, its descendants' included: x="10 20" on a text holding "a<tspan>b</tspan>"
        // places a at 10 and b at 20.
        const QList<double> xs = numberList(element, QStringLiteral("x"));
        const QList<double> ys = numberList(element, QStringLiteral("y"));
        const QList<double> dxs = numberList(element, QStringLiteral("dx"));
        const QList<double> dys = numberList(element, QStringLiteral("dy"));
        for (int i = 0; start + i < end; ++i) {
            Character &c = characters[size_t(start + i)];
            if (i < xs.size() && std::isnan(c.x))
                c.x = xs.at(i);
            if (i < ys.size() && std::isnan(c.y))
                c.y = ys.at(i);
            if (i < dxs.size())
                c.dx += dxs.at(i);
            if (i < dys.size())
                c.dy += dys.at(i);
        }
    }

    // Drops what SVG's default white-space handling removes.
    void finish()
    {
        // Only trailing spaces go here. A leading space that is not preserved never enters,
        // because appendText drops it while the list is empty.
        while (!characters.empty() && characters.back().text == QLatin1String(" ")
               && !states.at(characters.back().state).preserveSpace)
            characters.pop_back();
    }

private:
    // Resolves the href, xlink:href first, to a path element by id. Anything else, an empty path
    // included, leaves the reference unusable and counted. A startOffset of "50%" on a path 200
    // long gives 100.
    int addPath(const QDomElement &textPath)
    {
        TextPathRef ref;
        QString href = textPath.attribute(QStringLiteral("xlink:href"));
        if (href.isEmpty())
            href = textPath.attribute(QStringLiteral("href"));
        const QDomElement target = href.startsWith(QLatin1Char('#')) ? findById(textPath, href.mid(1)) : QDomElement();
        if (!target.isNull() && target.tagName() == QLatin1String("path")) {
            bool ok = false;
            const QPainterPath path = getPathTrait(target, QStringLiteral("d"), &ok);
            // The path is read in the text's own user space, placed by its own
            // transform only, wherever it stands (in definitions, or drawn):
            // several texts on one path each keep their own placement.
            ref.path = getTransformValueHelp(target.attribute(QStringLiteral("transform"))).map(path);
            ref.usable = !ref.path.isEmpty();
        }
        if (!ref.usable)
            ++notHonoured;
        const QString offset = textPath.attribute(QStringLiteral("startOffset")).trimmed();
        if (offset.endsWith(QLatin1Char('%')))
            ref.startOffset = offset.chopped(1).toDouble() / 100 * ref.path.length();
        else if (!offset.isEmpty())
            ref.startOffset = unitConversion(offset);
        paths.append(ref);
        return paths.size() - 1;
    }

    // Without preserve, line breaks vanish, tabs become spaces, and a space right after another
    // space is dropped, even one from an earlier element. With preserve, line breaks and tabs
    // become spaces and all spaces are kept. A surrogate pair stays one Character.
    void appendText(const QString &raw, int state, int path, bool preserve)
    {
        for (int i = 0; i < raw.size(); ++i) {
            QChar c = raw.at(i);
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (!preserve)
                    continue;
                c = QLatin1Char(' ');
            }
            if (c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            const bool space = c == QLatin1Char(' ');
            if (space && !preserve && (characters.empty() || characters.back().text == QLatin1String(" ")))
                continue;
            Character character;
            character.text = QString(c);
            if (c.isHighSurrogate() && i + 1 < raw.size() && raw.at(i + 1).isLowSurrogate())
                character.text += raw.at(++i);
            character.state = state;
            character.path = path;
            characters.push_back(character);
        }
    }
};

// A placed outline in user units, with the state whose paint it takes.
struct Placed
{
    QPainterPath outline;
    int state = 0;
};

} // namespace

bool isOwnTextElement(const QDomElement &text)
{
    static const char *const layoutNames[] = {NativeAttribute::TextDirection, NativeAttribute::Alignment,
                                              NativeAttribute::WordSpacing, NativeAttribute::LineSpacing};
    for (const char *name : layoutNames) {
        if (text.hasAttribute(QLatin1String(name)))
            return true;
    }
    // Designs saved before the layout attributes were written: the text tool
    // gives every text a "rotate" of 0, and the program its print parameters.
    return text.attribute(QStringLiteral("rotate")).trimmed() == QLatin1String("0")
        && text.hasAttribute(QLatin1String(NativeAttribute::ScanTimes));
}

// Returns the installed spelling of the name, trying an exact case-insensitive match first and
// then a foundry-qualified entry. An empty name or no match gives an empty string.
QString matchInstalledFamily(const QString &name, const QStringList &installed)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (const QString &family : installed) {
        if (family.compare(wanted, Qt::CaseInsensitive) == 0)
            return family;
    }
    // A family that several foundries provide is listed only as
    // "Family [Foundry]"; a bare name takes the first of them.
    const QString prefix = wanted + QStringLiteral(" [");
    for (const QString &family : installed) {
        if (family.startsWith(prefix, Qt::CaseInsensitive) && family.endsWith(QLatin1Char(']')))
            return family;
    }
    return QString();
}

// Results are cached by the whole list string for the rest of the process, so fonts installed
// later are not seen for a list that was already resolved.
QString resolveFontFamily(const QString &cssList)
{
    static QHash<QString, QString> cache;
    const auto cached = cache.constFind(cssList);
    if (cached != cache.constEnd())
        return cached.value();

    const QFontDatabase database;
    auto generic = [](const QString &name, QFont::StyleHint hint) {
        QFont font(name);
        font.setStyleHint(hint);
        return QFontInfo(font).family();
    };
    static const QHash<QString, QFont::StyleHint> generics{{"sans-serif", QFont::SansSerif},
                                                           {"serif", QFont::Serif},
                                                           {"monospace", QFont::Monospace},
                                                           {"cursive", QFont::Cursive},
                                                           {"fantasy", QFont::Fantasy},
                                                           {"system-ui", QFont::SansSerif}};
    QString found;
    QString first;
    const QStringList candidates = cssList.split(QLatin1Char(','));
    for (QString candidate : candidates) {
        candidate = candidate.trimmed();
        // A quoted name loses its first and last characters: "'Foo Sans'" gives Foo Sans.
        if (candidate.size() >= 2 && (candidate.startsWith(QLatin1Char('\'')) || candidate.startsWith(QLatin1Char('"'))))
            candidate = candidate.mid(1, candidate.size() - 2).trimmed();
        if (candidate.isEmpty())
            continue;
        if (first.isEmpty())
            first = candidate;
        // A generic name resolves through a style hint to the family Qt itself picks, and it ends
        // the search just like an installed match.
        if (generics.contains(candidate)) {
            found = generic(candidate, generics.value(candidate));
            break;
        }
        const QString installed = matchInstalledFamily(candidate, database.families());
        if (!installed.isEmpty()) {
            found = installed;
            break;
        }
    }
    // With nothing installed, Qt's match for the first named family is used, or its match for a
    // serif when the list named none.
    if (found.isEmpty())
        found = first.isEmpty() ? generic(QStringLiteral("serif"), QFont::Serif) : QFontInfo(QFont(first)).family();
    cache.insert(cssList, found);
    return found;
}

QPainterPath SvgTextLayout::outline() const
{
    QPainterPath all;
    for (const SvgTextRun &run : runs)
        all.addPath(run.outline);
    return all;
}

// The count covers the text element only; ancestors cannot add to it. layoutSvgText clears the
// ancestors' flags, so it reports the same count.
int svgTextPartsNotHonoured(const QDomElement &text)
{
    if (text.isNull())
        return 0;
    Collector collector;
    collector.collect(text, TextState(), -1);
    return collector.notHonoured;
}

SvgTextLayout layoutSvgText(const QDomElement &text)
{
    SvgTextLayout layout;
    if (text.isNull())
        return layout;

    // Inherited properties from the ancestors, as SVG cascades them.
    TextState inherited;
    QList<QDomElement> ancestors;
    // Ancestors are prepended, so the root is applied first and nearer ancestors override it.
    for (QDomNode node = text.parentNode(); node.isElement(); node = node.parentNode())
        ancestors.prepend(node.toElement());
    for (const QDomElement &ancestor : qAsConst(ancestors))
        applyElement(inherited, ancestor);
    // Cleared so that an ancestor's writing-mode or textLength is neither counted nor passed on.
    inherited.vertical = false;
    inherited.forcedLength = false;

    Collector collector;
    collector.collect(text, inherited, -1);
    collector.finish();
    layout.notHonoured = collector.notHonoured;
    const std::vector<Character> &characters = collector.characters;

    QList<QFont> fonts;
    for (const TextState &state : qAsConst(collector.states))
        fonts.append(referenceFont(state));

    QList<Placed> placed;
    QPointF pen(0, 0);
    double pathDistance = 0;
    // -2 means no character has been placed yet, -1 means the line, and other values are path
    // indexes. Leaving a path always starts a new chunk.
    int currentPath = -2;
    int chunkStart = 0; // index into placed
    double chunkStartX = 0;
    QString chunkAnchor;
    // Shifts the pieces placed since chunkStart by the chunk's width: with anchor middle, a chunk
    // running from x 10 to 50 moves 20 to the left.
    auto closeChunk = [&]() {
        const double width = pen.x() - chunkStartX;
        double shift = 0;
        if (chunkAnchor == QLatin1String("middle"))
            shift = -width / 2;
        else if (chunkAnchor == QLatin1String("end"))
            shift = -width;
        if (shift != 0) {
            for (int i = chunkStart; i < placed.size(); ++i)
                placed[i].outline.translate(shift, 0);
        }
    };

    size_t i = 0;
    while (i < characters.size()) {
        const Character &c = characters[i];
        const TextState &state = collector.states.at(c.state);
        // A 16-unit font gives a scale of 0.016, so a reference advance of 5000 pixels becomes 80
        // user units.
        const double scale = state.size / ReferencePixels;
        const QFont &font = fonts.at(c.state);

        if (c.path >= 0) {
            // Along a path, one glyph at a time, its middle on the path.
            if (currentPath != c.path) {
                closeChunk();
                currentPath = c.path;
                pathDistance = collector.paths.at(c.path).startOffset;
                chunkStart = placed.size();
            }
            const TextPathRef &ref = collector.paths.at(c.path);
            const double advance = QFontMetricsF(font).horizontalAdvance(c.text) * scale;
            pathDistance += c.dx;
            const double middle = pathDistance + advance / 2;
            // A glyph whose middle falls before the start or past the end of the path is not
            // drawn. Its advance still counts, so later glyphs keep their place.
            if (ref.usable && middle >= 0 && middle <= ref.path.length()) {
                const double percent = ref.path.percentAtLength(middle);
                QPainterPath glyph;
                glyph.addText(QPointF(0, 0), font, c.text);
                // The steps apply to the glyph from last to first. It is scaled from reference
                // pixels, centred on the point and shifted by dy, then turned to the path's
                // direction and moved to the point. Qt measures path angles counterclockwise,
                // hence the minus.
                QTransform place;
                place.translate(ref.path.pointAtPercent(percent).x(), ref.path.pointAtPercent(percent).y());
                place.rotate(-ref.path.angleAtPercent(percent));
                place.translate(-advance / 2, c.dy);
                place.scale(scale, scale);
                placed.append({place.map(glyph), c.state});
            }
            pathDistance += advance;
            // The pen follows the path at a distance clamped to its length, so line text after the
            // path continues where the path text ended. An unusable path leaves the pen where it
            // was.
            if (ref.usable)
                pen = ref.path.pointAtPercent(ref.path.percentAtLength(std::clamp(pathDistance, 0.0, ref.path.length())));
            // Resetting the chunk after each glyph keeps closeChunk from shifting glyphs already
            // on the path.
            chunkStartX = pen.x();
            chunkStart = placed.size();
            ++i;
            continue;
        }

        // A chunk starts at the first character, at any absolute x or y, and after path text. A
        // coordinate that is not given keeps the pen's.
        const bool newChunk = i == 0 || !std::isnan(c.x) || !std::isnan(c.y) || currentPath >= 0;
        if (newChunk) {
            if (i > 0)
                closeChunk();
            currentPath = -1;
            pen = QPointF(std::isnan(c.x) ? pen.x() : c.x, std::isnan(c.y) ? pen.y() : c.y);
            chunkStart = placed.size();
            chunkStartX = pen.x();
            chunkAnchor = state.anchor;
        }
        // dx and dy move the pen before the run, and the shift stays for everything that follows.
        pen += QPointF(c.dx, c.dy);

        // A run: following characters of the same style that nothing
        // repositions, shaped together (ligatures, kerning, right-to-left
        // order).
        QString run = c.text;
        size_t next = i + 1;
        while (next < characters.size()) {
            const Character &n = characters[next];
            // Any positioning, dx or dy included, or a different state ends the run, so such a
            // character starts a new run.
            if (n.state != c.state || n.path >= 0 || !std::isnan(n.x) || !std::isnan(n.y) || n.dx != 0 || n.dy != 0)
                break;
            run += n.text;
            ++next;
        }
        QPainterPath glyphs;
        glyphs.addText(QPointF(0, 0), font, run);
        QTransform place;
        place.translate(pen.x(), pen.y());
        place.scale(scale, scale);
        placed.append({place.map(glyphs), c.state});
        pen.rx() += QFontMetricsF(font).horizontalAdvance(run) * scale;
        i = next;
    }
    closeChunk();

    // Pieces of equal paint together, in order.
    for (const Placed &piece : qAsConst(placed)) {
        const TextState &state = collector.states.at(piece.state);
        if (!layout.runs.isEmpty() && layout.runs.last().fill == state.fill && layout.runs.last().stroke == state.stroke) {
            layout.runs.last().outline.addPath(piece.outline);
            continue;
        }
        SvgTextRun run;
        // Winding fill, so that where the outlines of neighbouring pieces overlap they do not
        // cancel each other out.
        run.outline.setFillRule(Qt::WindingFill);
        run.outline.addPath(piece.outline);
        run.fill = state.fill;
        run.stroke = state.stroke;
        layout.runs.append(run);
    }
    return layout;
}
