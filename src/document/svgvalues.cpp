/*
 * Reads SVG attribute text into Qt values, and writes painter paths back out as path data. Numbers
 * go through scanNumber, a locale-independent reader of the SVG number grammar. PathParser
 * collects the values after each command letter and runs them against a current point, a subpath
 * start and the last control point, turning arcs into cubics through arcToCubics.
 * collectTransforms matches a transform list one function at a time, combine multiplies the
 * results, and getTransform wraps that product in a shift by the element's anchor point. Gradients
 * are resolved recursively through same-document xlink:href links, inherited values first and the
 * element's own attributes over them, with a list of visited ids bounding the chain.
 */
#include "svgvalues.h"

#include <QColor>
#include <QDebug>
#include <QDomNodeList>
#include <QLineF>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Patterns shared by the readers; QRegularExpression is safe to match from any thread.
const QRegularExpression &commaOrWS()
{
    // Splits on a comma with optional whitespace around it, or on a run of whitespace.
    // getListTrait uses it: "1, 2 3" gives "1", "2" and "3", while "1,,2" gives an empty item
    // between the two commas.
    static const QRegularExpression re(QStringLiteral("(\\s*\\,\\s*)|\\s+"));
    return re;
}
const QRegularExpression &percentagePattern()
{
    // The whole value must be an unsigned number followed directly by '%'. "50%" captures "50",
    // while " 50%", "-5%" and "5 %" do not match.
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*)\\%$"));
    return re;
}
const QRegularExpression &transformPattern()
{
    // Matches one function name as a whole word, then a parenthesised argument list holding only
    // signs, dots, digits, whitespace, commas and e/E. A function whose arguments hold any other
    // character is not matched at all and is skipped by globalMatch.
    static const QRegularExpression re(
        QStringLiteral("\\b(translate|scale|rotate|skewX|skewY|matrix)\\b\\s*\\(([\\-\\+\\.\\d\\s\\,eE]+)\\)"));
    return re;
}
const QRegularExpression &translatePattern()
{
    // Only translate; hasTranslate and replaceTranslate accept it only when the match starts at
    // index 0.
    static const QRegularExpression re(QStringLiteral("\\b(translate)\\b\\s*\\(([\\-\\+\\.\\d\\s\\,eE]+)\\)"));
    return re;
}
const QRegularExpression &matrixPattern()
{
    // Only matrix; hasMatrix accepts it only at index 0 of the text.
    static const QRegularExpression re(QStringLiteral("\\b(matrix)\\b\\s*\\(([\\-\\+\\.\\d\\s\\,eE]+)\\)"));
    return re;
}
// Same-document reference; ids may hold '-' and '.' as XML names do.
const QRegularExpression &uriFragment()
{
    // Takes the id after a leading '#' up to the first character that is not a word character, '.'
    // or '-', so "#grad1)" yields "grad1". With Unicode properties on, \w also takes non-ASCII
    // letters.
    static const QRegularExpression re(QStringLiteral("^\\#([\\w\\.\\-]+)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Longest gradient xlink:href chain followed; guards the recursion.
constexpr int MaxGradientChain = 64;

// The SVG whitespace set; any other Unicode space is not skipped, so it ends a value list.
inline bool isSvgSpace(ushort c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
inline bool isDigit(ushort c)
{
    return c >= '0' && c <= '9';
}
// 'e' and 'E' are not command letters, so an exponent never ends a run of values.
inline bool isCommandLetter(ushort c)
{
    switch (c) {
    case 'M': case 'm': case 'Z': case 'z': case 'L': case 'l': case 'H': case 'h':
    case 'V': case 'v': case 'C': case 'c': case 'S': case 's': case 'Q': case 'q':
    case 'T': case 't': case 'A': case 'a':
        return true;
    default:
        return false;
    }
}
// Takes the upper-case letter; a character that is not a command maps to PathEnd.
int commandCode(ushort upper)
{
    switch (upper) {
    case 'M': return PathMoveTo;
    case 'Z': return PathClose;
    case 'L': return PathLineTo;
    case 'H': return PathHorizontal;
    case 'V': return PathVertical;
    case 'C': return PathCubic;
    case 'S': return PathSmoothCubic;
    case 'Q': return PathQuadratic;
    case 'T': return PathSmoothQuadratic;
    case 'A': return PathArc;
    default: return PathEnd;
    }
}

// Reads one number of the SVG grammar from a UTF-16 buffer.
bool scanNumber(const QChar *s, int n, int &pos, double &value)
{
    // Grammar: an optional sign, digits, an optional '.' with digits, and an exponent. At least
    // one mantissa digit is needed, so "." and "-" fail, while "5." reads 5 and consumes the dot.
    // pos moves only on success.
    int i = pos;
    const int start = i;
    if (i < n && (s[i].unicode() == '+' || s[i].unicode() == '-'))
        ++i;
    const int mantissaStart = i;
    while (i < n && isDigit(s[i].unicode()))
        ++i;
    bool digits = i > mantissaStart;
    if (i < n && s[i].unicode() == '.') {
        const int fractionStart = i + 1;
        int j = fractionStart;
        while (j < n && isDigit(s[j].unicode()))
            ++j;
        if (j > fractionStart || digits) {
            digits = digits || j > fractionStart;
            i = j;
        }
    }
    if (!digits)
        return false;
    // The exponent is taken only when digits follow: "2e-3" reads 0.002, while in "2ex" the value
    // is 2 and pos stops at the 'e'.
    if (i < n && (s[i].unicode() == 'e' || s[i].unicode() == 'E')) {
        int j = i + 1;
        if (j < n && (s[j].unicode() == '+' || s[j].unicode() == '-'))
            ++j;
        const int exponentStart = j;
        while (j < n && isDigit(s[j].unicode()))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    // std::from_chars is locale-independent and rounds correctly; it takes no '+'.
    char small[64] = {};
    std::string large;
    // '+' is dropped before conversion and '-' kept: "+1.5" is copied as "1.5".
    const int first = s[start].unicode() == '+' ? start + 1 : start;
    const int length = i - first;
    char *buffer = small;
    // Numbers of 64 characters or more do not fit the stack buffer and are copied into the string
    // instead.
    if (length >= int(sizeof small)) {
        large.resize(size_t(length));
        buffer = &large[0];
    }
    for (int k = 0; k < length; ++k)
        buffer[k] = char(s[first + k].unicode());
    double parsed = 0;
    const auto result = std::from_chars(buffer, buffer + length, parsed);
    // "1e-400" underflows, so it reads as 0 and succeeds; "1e400" overflows, so it fails and
    // leaves pos where it was.
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is not a usable coordinate.
        bool negativeExponent = false;
        for (int k = 0; k < length; ++k) {
            if ((buffer[k] == 'e' || buffer[k] == 'E') && k + 1 < length && buffer[k + 1] == '-')
                negativeExponent = true;
        }
        if (!negativeExponent)
            return false;
        parsed = 0;
    } else if (result.ec != std::errc() || result.ptr != buffer + length) {
        return false;
    }
    value = parsed;
    pos = i;
    return true;
}

void skipSpaces(const QChar *s, int n, int &pos)
{
    while (pos < n && isSvgSpace(s[pos].unicode()))
        ++pos;
}

// Skips whitespace with at most one comma in it; false when a second comma follows.
void skipCommaSpaces(const QChar *s, int n, int &pos)
{
    // Consumes spaces, at most one comma, then spaces. A second comma stays in place and then
    // fails scanNumber in the callers, so "1,,2" stops after the 1.
    skipSpaces(s, n, pos);
    if (pos < n && s[pos].unicode() == ',') {
        ++pos;
        skipSpaces(s, n, pos);
    }
}

// Appends an elliptical arc from `from` to `to` as cubic curves (at most 90 degrees each).
void arcToCubics(QPainterPath &path, const QPointF &from, double rx, double ry, double xAxisRotation,
                 bool largeArc, bool sweep, const QPointF &to)
{
    // Equal end points add nothing at all. A zero radius turns the arc into a straight line.
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(std::fmod(xAxisRotation, 360.0));
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // Half the chord, rotated into the ellipse's own axes. Everything up to the centre is computed
    // in that frame.
    const double dx2 = (from.x() - to.x()) / 2.0;
    const double dy2 = (from.y() - to.y()) / 2.0;
    const double x1p = cosPhi * dx2 + sinPhi * dy2;
    const double y1p = -sinPhi * dx2 + cosPhi * dy2;

    // Radii too small to reach the end point are scaled up just enough. The
    // centre is found from ratios to the radii, so huge radii cannot overflow.
    const double qx = x1p / rx;
    const double qy = y1p / ry;
    // lambda is the squared half-chord measured in radii. From (0,0) to (10,0) with rx = ry = 2,
    // the half-chord is x1p = -5, so qx = -2.5 and lambda = 6.25. Above 1 the radii are too short
    // to reach the end point.
    const double lambda = qx * qx + qy * qy;
    if (lambda < 1e-12) {
        // Radii a million times the chord and more: the small arc is flat to a
        // millionth of its length, and the large one would run off any work
        // area by as far; both are drawn as the chord.
        path.lineTo(to);
        return;
    }
    if (lambda > 1) {
        // Scaling the radii by sqrt(lambda) makes the ellipse just reach both ends. In the example
        // the radii become 5, the coefficient becomes 0 and the centre falls on the midpoint
        // (5,0), giving a half circle.
        const double scale = std::sqrt(lambda);
        rx *= scale;
        ry *= scale;
    }
    double coefficient = lambda < 1 ? std::sqrt((1 - lambda) / lambda) : 0;
    // Of the two possible centres, the one opposite the sweep direction is chosen when the
    // large-arc and sweep flags are equal.
    if (largeArc == sweep)
        coefficient = -coefficient;
    const double cxp = coefficient * rx * (y1p / ry);
    const double cyp = coefficient * -ry * (x1p / rx);
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2.0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)) {
        // Beyond what doubles hold: the arc is flat at any size that can be drawn.
        path.lineTo(to);
        return;
    }

    // Signed angle from u to v, in (-pi, pi], from atan2 of the cross product over the dot
    // product.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1p - cxp) / rx;
    const double uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx;
    const double vy = (-y1p - cyp) / ry;
    const double theta1 = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // Forces the sweep direction: with the sweep flag set, a delta of -pi/2 becomes 3pi/2, so the
    // arc goes the long way round.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    if (!std::isfinite(theta1) || !std::isfinite(delta)) {
        path.lineTo(to);
        return;
    }

    // One cubic per quarter turn, at least one. The 1e-9 keeps an exact 90 degrees from being
    // counted as two pieces through rounding. A delta of 3pi/2 gives 3 segments.
    const int segments = std::max(1, int(std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // Handle length along the tangent for a cubic that approximates an arc of angle step. For a
    // quarter turn k is about 0.5523.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    auto pointAt = [&](double t) {
        const double x = rx * std::cos(t);
        const double y = ry * std::sin(t);
        return QPointF(cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy);
    };
    auto derivativeAt = [&](double t) {
        const double x = -rx * std::sin(t);
        const double y = ry * std::cos(t);
        return QPointF(cosPhi * x - sinPhi * y, sinPhi * x + cosPhi * y);
    };
    double t = theta1;
    QPointF start = from;
    for (int i = 0; i < segments; ++i) {
        const double tNext = t + step;
        // The last piece ends exactly on `to`, so rounding leaves no gap before the next command.
        const QPointF end = (i == segments - 1) ? to : pointAt(tNext);
        const QPointF c1 = start + k * derivativeAt(t);
        const QPointF c2 = end - k * derivativeAt(tNext);
        path.cubicTo(c1, c2, end);
        start = end;
        t = tNext;
    }
}

// Path-data interpreter: one instance per parse, so parsing is reentrant.
class PathParser
{
public:
    // Keeps a raw pointer into the text's characters; the string must stay alive and unchanged
    // while parse runs.
    explicit PathParser(const QString &text)
        : m_s(text.constData()), m_n(text.size())
    {
    }

    QPainterPath parse(bool *ok)
    {
        int pos = 0;
        skipSpaces(m_s, m_n, pos);
        // After leading spaces the data must begin with M or m. Otherwise, and for data that is
        // only spaces, the result is an empty path with ok false.
        if (pos >= m_n || (m_s[pos].unicode() != 'M' && m_s[pos].unicode() != 'm')) {
            qDebug() << "ERROR in path parsing";
            if (ok)
                *ok = false;
            return QPainterPath();
        }
        bool syntaxError = false;
        // collectValues always stops at a command letter or at the end, so each pass starts on a
        // letter. Lower case means relative, and subtracting 32 gives the upper-case ASCII letter.
        while (pos < m_n) {
            const ushort letter = m_s[pos].unicode();
            ++pos;
            const bool relative = letter >= 'a';
            const int code = commandCode(relative ? ushort(letter - 32) : letter);
            const bool complete = collectValues(code, pos);
            if (!complete)
                syntaxError = true;
            // Runs even after a syntax error, so the whole groups read before the bad character
            // are still drawn; then parsing stops.
            execute(code, relative, complete);
            if (!complete)
                break;
            skipSpaces(m_s, m_n, pos);
        }
        if (syntaxError) {
            qDebug() << "ERROR in path parsing: unexpected character at" << m_errorPos;
            if (ok)
                *ok = false;
        }
        // The path drawn so far comes back even when ok was set to false.
        return m_path;
    }

private:
    // Collects the values after a command letter up to the next letter. False on
    // a character that belongs to no value (the values read so far are kept).
    bool collectValues(int code, int &pos)
    {
        // Values after Z are collected too; execute ignores them.
        m_values.clear();
        skipSpaces(m_s, m_n, pos);
        while (pos < m_n) {
            const ushort c = m_s[pos].unicode();
            if (isCommandLetter(c))
                return true;
            double value = 0;
            const int indexInGroup = m_values.size() % 7;
            // Arc flags are the 4th and 5th values of each 7-value group. Each is one character,
            // '0' or '1', so compact data such as "a5,5 0 1010,10" reads flags 1 and 0, then x 10
            // and y 10. The modulo keeps this right in the second and later groups.
            if (code == PathArc && (indexInGroup == 3 || indexInGroup == 4)) {
                if (c != '0' && c != '1') {
                    m_errorPos = pos;
                    return false;
                }
                value = c == '1' ? 1 : 0;
                ++pos;
            } else if (!scanNumber(m_s, m_n, pos, value)) {
                m_errorPos = pos;
                return false;
            }
            m_values.push_back(value);
            skipCommaSpaces(m_s, m_n, pos);
        }
        return true;
    }

    // Values per group. Z and unknown codes give 0, which makes execute skip its count check.
    static int groupSize(int code)
    {
        switch (code) {
        case PathMoveTo: case PathLineTo: case PathSmoothQuadratic: return 2;
        case PathHorizontal: case PathVertical: return 1;
        case PathCubic: return 6;
        case PathSmoothCubic: case PathQuadratic: return 4;
        case PathArc: return 7;
        default: return 0;
        }
    }

    // After a Z, a drawing command with no new M continues from the closed subpath's start, so
    // that point is placed again first.
    void startSubpathIfClosed()
    {
        if (m_closed) {
            m_path.moveTo(m_subpathStart);
            m_closed = false;
        }
    }

    // Needs index + 1 < m_values.size(). A relative pair is an offset from the current point as it
    // stands when the pair is read.
    QPointF point(size_t index, bool relative) const
    {
        const QPointF p(m_values[index], m_values[index + 1]);
        return relative ? m_current + p : p;
    }

    // Runs the command on its values. A value count that does not fit the
    // command drops the whole command; after a syntax error the complete
    // groups read before it are still drawn.
    void execute(int code, bool relative, bool complete)
    {
        // A command that ended normally is dropped whole when its count is zero or not a multiple
        // of the group: "L 1 2 3" draws nothing. H and V accept any count. After a syntax error
        // the count is cut to whole groups, so "L 1 2 3 x" draws one line.
        const int size = groupSize(code);
        size_t count = m_values.size();
        if (size > 0) {
            if (complete) {
                if (code == PathHorizontal || code == PathVertical) {
                    // any count
                } else if (count == 0 || count % size != 0) {
                    return;
                }
            } else {
                count -= count % size;
            }
        }
        // previousKind decides whether S or T may reflect a control point. m_lastKind is reset
        // here, so any command other than a curve breaks the smooth chain, and the curve cases set
        // it again when they draw.
        int previousKind = m_lastKind;
        m_lastKind = OtherSegment;
        switch (code) {
        case PathMoveTo:
            for (size_t i = 0; i < count; i += 2) {
                const QPointF p = point(i, relative);
                if (i == 0) {
                    m_path.moveTo(p);
                    m_subpathStart = p;
                    m_closed = false;
                } else {
                    // Further pairs after a move are lines, as in SVG.
                    m_path.lineTo(p);
                }
                m_current = p;
            }
            break;
        case PathClose:
            m_path.closeSubpath();
            m_current = m_subpathStart;
            m_closed = true;
            break;
        case PathLineTo:
            startSubpathIfClosed();
            for (size_t i = 0; i < count; i += 2) {
                m_current = point(i, relative);
                m_path.lineTo(m_current);
            }
            break;
        case PathHorizontal:
            startSubpathIfClosed();
            for (size_t i = 0; i < count; ++i) {
                m_current.setX(relative ? m_current.x() + m_values[i] : m_values[i]);
                m_path.lineTo(m_current);
            }
            break;
        case PathVertical:
            startSubpathIfClosed();
            for (size_t i = 0; i < count; ++i) {
                m_current.setY(relative ? m_current.y() + m_values[i] : m_values[i]);
                m_path.lineTo(m_current);
            }
            break;
        case PathCubic:
        case PathSmoothCubic: {
            startSubpathIfClosed();
            const bool smooth = code == PathSmoothCubic;
            for (size_t i = 0; i < count; i += size) {
                QPointF c1;
                size_t next = i;
                if (smooth) {
                    // Reflects the previous second control point about the current point: with the
                    // current point at (10,0) and the earlier control point at (8,2), c1 is
                    // (12,-2). When the command before was not a cubic, c1 is the current point
                    // itself.
                    c1 = previousKind == CubicSegment ? 2 * m_current - m_reflection : m_current;
                } else {
                    c1 = point(next, relative);
                    next += 2;
                }
                const QPointF c2 = point(next, relative);
                const QPointF end = point(next + 2, relative);
                m_path.cubicTo(c1, c2, end);
                m_reflection = c2;
                m_current = end;
                previousKind = CubicSegment;
            }
            // An empty group list leaves nothing to reflect from.
            m_lastKind = count > 0 ? CubicSegment : OtherSegment;
            break;
        }
        case PathQuadratic:
        case PathSmoothQuadratic: {
            startSubpathIfClosed();
            const bool smooth = code == PathSmoothQuadratic;
            for (size_t i = 0; i < count; i += size) {
                QPointF control;
                size_t next = i;
                if (smooth) {
                    // Same rule as for S, but only after a Q or T, using the previous quadratic
                    // control point.
                    control = previousKind == QuadraticSegment ? 2 * m_current - m_reflection : m_current;
                } else {
                    control = point(next, relative);
                    next += 2;
                }
                const QPointF end = point(next, relative);
                m_path.quadTo(control, end);
                m_reflection = control;
                m_current = end;
                previousKind = QuadraticSegment;
            }
            m_lastKind = count > 0 ? QuadraticSegment : OtherSegment;
            break;
        }
        case PathArc:
            startSubpathIfClosed();
            // Each group's relative end point is an offset from the end of the group before it,
            // because m_current moves on after every arc.
            for (size_t i = 0; i < count; i += 7) {
                const QPointF end = point(i + 5, relative);
                arcToCubics(m_path, m_current, m_values[i], m_values[i + 1], m_values[i + 2],
                            m_values[i + 3] != 0, m_values[i + 4] != 0, end);
                m_current = end;
            }
            break;
        default:
            break;
        }
    }

    // Kind of the last segment drawn, which S and T need. m_reflection is shared by cubics and
    // quadratics, and this kind tells which of the two it holds.
    enum SegmentKind { OtherSegment, CubicSegment, QuadraticSegment };

    const QChar *m_s;
    int m_n;
    QPainterPath m_path;
    // Values of the command being run. They are cleared for each letter.
    std::vector<double> m_values;
    QPointF m_current;
    // Where the last M placed the pen; Z returns the current point here.
    QPointF m_subpathStart;
    QPointF m_reflection;
    int m_lastKind = OtherSegment;
    bool m_closed = false;
    // Index of the first character that fit no value; it is used only in the log message.
    int m_errorPos = -1;
};

} // namespace

// ---- Attribute access ----

QString getTrait(const QDomElement &element, const QString &name, bool *ok)
{
    // One lookup: readers run for every element of a design. (attributeNode()
    // is not const; the copy shares the element.)
    const QDomAttr attribute = QDomElement(element).attributeNode(name);
    // A missing attribute comes back as an empty string; ok is what tells it apart from an
    // attribute that holds no text.
    if (ok)
        *ok = !attribute.isNull();
    return attribute.value();
}

bool setTrait(QDomElement &element, const QString &name, const QString &value)
{
    // A null element gets nothing and gives false. An existing attribute node has its value
    // changed in place; otherwise the attribute is added.
    if (element.isNull())
        return false;
    QDomAttr attribute = element.attributeNode(name);
    if (!attribute.isNull())
        attribute.setValue(value);
    else
        element.setAttribute(name, value);
    return true;
}

QDomElement getElementById(const QDomElement &root, const QString &id)
{
    // Depth-first walk in document order, starting with the root itself, so with duplicate ids the
    // earliest element wins. An empty id or a null root finds nothing.
    if (id.isEmpty() || root.isNull())
        return QDomElement();
    // Iterative walk: documents may nest deeply.
    QDomElement current = root;
    while (!current.isNull()) {
        if (current.attribute(QStringLiteral("id")) == id && current.hasAttribute(QStringLiteral("id")))
            return current;
        QDomElement next = current.firstChildElement();
        // A leaf climbs to the nearest ancestor that has a next sibling. Reaching the root again
        // means the subtree is done, so the walk never leaves it.
        if (next.isNull()) {
            QDomElement climb = current;
            while (!climb.isNull() && climb != root) {
                next = climb.nextSiblingElement();
                if (!next.isNull())
                    break;
                climb = climb.parentNode().toElement();
            }
            if (climb.isNull() || climb == root)
                return QDomElement();
        }
        current = next;
    }
    return QDomElement();
}

// ---- Numbers and lists ----

QString findNum(const QString &text)
{
    // A filter, not a parser: every digit, '.' and '-' is kept in order. "-3.5mm" gives "-3.5",
    // but "a-1b2" gives "-12".
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isDigit(c.unicode()) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            result.append(c);
    }
    return result;
}

bool readSvgNumber(const QString &text, int &pos, double &value)
{
    // Leading spaces are not skipped here. On success pos stands just past the number.
    if (pos < 0 || pos >= text.size())
        return false;
    return scanNumber(text.constData(), text.size(), pos, value);
}

namespace {
// The factor of the first unit named anywhere in the text, else 1.
double unitFactor(const QString &text)
{
    struct Unit
    {
        const char *names[3];
        double factor;
    };
    // Table order decides: the first unit found anywhere in the text wins, not the first one
    // written. Only the three spellings listed for each unit are recognised, so "2mm" converts by
    // 96/25.4, about 3.78.
    static const Unit units[] = {
        {{"px", "px", "px"}, 1.0},
        {{"in", "In", "IN"}, 96.0},
        {{"mm", "Mm", "MM"}, 96.0 / 25.4},
        {{"cm", "Cm", "CM"}, 96.0 / 2.54},
        {{"pt", "Pt", "PT"}, 96.0 / 72.0},
        {{"pc", "Pc", "PC"}, 16.0},
        {{"em", "Em", "EM"}, 150.0},
    };
    // Unit names are letters; most lengths carry none, and the search below
    // looks for every name in turn.
    const bool hasLetter = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    if (!hasLetter)
        return 1.0;
    for (const Unit &unit : units) {
        for (const char *name : unit.names) {
            if (text.contains(QLatin1String(name)))
                return unit.factor;
        }
    }
    return 1.0;
}
} // namespace

double unitConversion(const QString &text, bool *ok)
{
    // Leading spaces are skipped, then the number is read and scaled. "10mm" gives about 37.8, and
    // "2in" gives 192. Text that does not begin with a number gives 0 with ok false.
    const double factor = unitFactor(text);
    int pos = 0;
    skipSpaces(text.constData(), text.size(), pos);
    double value = 0;
    const bool converted = readSvgNumber(text, pos, value);
    if (ok)
        *ok = converted;
    return converted ? value * factor : 0.0;
}

double getFloatTrait(const QDomElement &element, const QString &name, bool *ok)
{
    // A missing attribute gives 0 with ok false.
    bool exists = false;
    const QString value = getTrait(element, name, &exists);
    if (!exists) {
        if (ok)
            *ok = false;
        return 0;
    }
    return unitConversion(value, ok);
}

double getPercentageTrait(const QDomElement &element, const QString &name, bool *ok)
{
    // The number before '%' comes back unscaled: "25%" gives 25, not 0.25. A missing or malformed
    // value gives 0 with ok false.
    const QString value = getTrait(element, name);
    const QRegularExpressionMatch match = percentagePattern().match(value);
    if (!match.hasMatch()) {
        if (ok)
            *ok = false;
        return 0;
    }
    return match.captured(1).toDouble(ok);
}

QStringList getListTrait(const QDomElement &element, const QString &name, bool *ok)
{
    // Trimming first keeps outer whitespace from producing empty items. A missing attribute gives
    // an empty list with ok false.
    bool exists = false;
    const QString value = getTrait(element, name, &exists);
    if (ok)
        *ok = exists;
    if (!exists)
        return QStringList();
    return value.trimmed().split(commaOrWS());
}

// ---- Colours ----

QBrush getRGBColorTrait(const QString &text, bool *ok)
{
    // Tried in turn: names and hex forms through QColor, then rgb() with integers, then rgb() with
    // percentages. ok is only ever set to true here; on failure it keeps the value the caller gave
    // it.
    QColor color;
    color.setNamedColor(text);
    if (color.isValid()) {
        if (ok)
            *ok = true;
        return QBrush(color);
    }
    static const QRegularExpression integerRgb(QStringLiteral(
        "^rgb\\(\\s*(\\d{1,3})\\s*\\,\\s*(\\d{1,3})\\s*\\,\\s*(\\d{1,3})\\s*\\)$"));
    static const QRegularExpression percentRgb(QStringLiteral(
        "^rgb\\(\\s*(\\d+\\.?\\d*)\\%\\s*\\,\\s*(\\d+\\.?\\d*)\\%\\s*\\,\\s*(\\d+\\.?\\d*)\\%\\s*\\)$"));
    QRegularExpressionMatch match = integerRgb.match(text);
    // "rgb(300,0,0)" matches the integer pattern but fails the range check, so it returns an empty
    // brush without trying the percentage form.
    if (match.hasMatch()) {
        int channels[3];
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            bool converted = false;
            channels[i] = match.captured(i + 1).toInt(&converted);
            all = all && converted && channels[i] >= 0 && channels[i] <= 255;
        }
        if (all) {
            if (ok)
                *ok = true;
            return QBrush(QColor(channels[0], channels[1], channels[2]));
        }
        return QBrush();
    }
    match = percentRgb.match(text);
    if (match.hasMatch()) {
        int channels[3];
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            bool converted = false;
            const double percent = match.captured(i + 1).toDouble(&converted);
            // Out-of-range numbers (200 digits, say) never reach the integer conversion.
            all = all && converted && percent >= 0 && percent <= 100;
            // Truncates: 50% gives int(127.5), which is 127.
            channels[i] = all ? int(percent / 100.0 * 255.0) : 0;
        }
        if (all) {
            if (ok)
                *ok = true;
            return QBrush(QColor(channels[0], channels[1], channels[2]));
        }
    }
    return QBrush();
}

QBrush getRGBColorTrait(const QDomElement &element, const QString &name, bool *ok)
{
    bool exists = false;
    const QString value = getTrait(element, name, &exists);
    // A missing attribute returns an empty brush and leaves ok as it was.
    if (!exists)
        return QBrush();
    return getRGBColorTrait(value, ok);
}

// ---- Path data ----

int findCmd(const QString &text, int &pos, bool *relative)
{
    const QChar *s = text.constData();
    const int n = text.size();
    // Skips any characters until the next command letter. For "M10 20L5" from pos 1, it returns
    // the L code and sets pos to 7. When no letter is found it returns PathEnd and leaves pos
    // unchanged.
    for (int i = qMax(0, pos); i < n; ++i) {
        const ushort c = s[i].unicode();
        if (isCommandLetter(c)) {
            pos = i + 1;
            const bool lower = c >= 'a';
            if (relative)
                *relative = lower;
            return commandCode(lower ? ushort(c - 32) : c);
        }
    }
    return PathEnd;
}

int findCoords(const QString &text, int pos, QVector<double> *coords)
{
    if (coords)
        coords->clear();
    const QChar *s = text.constData();
    const int n = text.size();
    pos = qMax(0, pos);
    // The result is the index just past the last number read, not past the separators after it.
    // For "10,20 L" from 0 it returns 5; with no number it returns pos, clamped to 0 or more.
    int afterLast = pos;
    int i = pos;
    skipSpaces(s, n, i);
    while (i < n && !isCommandLetter(s[i].unicode())) {
        double value = 0;
        if (!scanNumber(s, n, i, value))
            break;
        if (coords)
            coords->append(value);
        afterLast = i;
        skipCommaSpaces(s, n, i);
    }
    return afterLast;
}

QPainterPath getPathTrait(const QDomElement &element, const QString &name, bool *ok)
{
    bool exists = false;
    const QString value = getTrait(element, name, &exists);
    // A missing attribute gives an empty path with ok false.
    if (ok)
        *ok = exists;
    if (!exists)
        return QPainterPath();
    return getPathTraitFromString(value, ok);
}

QPainterPath getPathTraitFromString(const QString &text, bool *ok)
{
    // Over-long data is refused before parsing. ok starts true, and parse sets it false on a
    // syntax error.
    if (text.size() > MaxPathDataLength) {
        qWarning() << "ERROR in path parsing: path data of" << text.size()
                   << "characters exceeds the limit of" << MaxPathDataLength;
        if (ok)
            *ok = false;
        return QPainterPath();
    }
    if (ok)
        *ok = true;
    PathParser parser(text);
    return parser.parse(ok);
}

namespace {

QString pointText(const QPointF &p, const QPointF &last)
{
    QString x, y;
    // Writes p as an offset from last with six decimals: p (3,4) with last (1,1) gives
    // "2.000000,3.000000 ".
    x.setNum(p.x() - last.x(), 'f', 6);
    y.setNum(p.y() - last.y(), 'f', 6);
    return x + QLatin1Char(',') + y + QLatin1Char(' ');
}

// Every point is written relative to the one before. A letter is written only when the element
// kind changes, since SVG repeats the last command for further value groups. A leading "m" still
// reads as absolute in SVG, and because last starts at (0,0) its values are the absolute ones
// anyway.
QString writePath(const QPainterPath &path, bool absoluteFirstMove, bool closeWhenBackAtStart)
{
    enum Token { NoToken, MoveToken, LineToken, CurveToken };
    QString d;
    QPointF last(0, 0);
    Token previous = NoToken;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (previous != MoveToken)
                d += (absoluteFirstMove && i == 0) ? QStringLiteral("M ") : QStringLiteral("m ");
            d += pointText(e, last);
            last = e;
            previous = MoveToken;
            break;
        case QPainterPath::LineToElement:
            if (previous != LineToken)
                d += QStringLiteral("l ");
            d += pointText(e, last);
            last = e;
            previous = LineToken;
            break;
        case QPainterPath::CurveToElement: {
            // A curve needs the two data elements after it; when they are not there, only what was
            // already written is returned.
            if (i + 2 >= count)
                return d; // a malformed curve without its data elements
            if (previous != CurveToken)
                d += QStringLiteral("c ");
            const QPointF c1 = e;
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            d += pointText(c1, last);
            d += pointText(c2, last);
            d += pointText(end, last);
            last = end;
            previous = CurveToken;
            // Steps over the two data elements just written.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // At most one z, at the end, and only when the path ends where its first element starts; a
    // square drawn back to its start gets "z".
    if (closeWhenBackAtStart && count > 0 && path.currentPosition() == QPointF(path.elementAt(0)))
        d += QStringLiteral("z ");
    return d;
}

} // namespace

QString pathToD(const QPainterPath &path)
{
    // Absolute first move plus the closing z.
    return writePath(path, true, true);
}

QString painterPathToD(const QPainterPath &path)
{
    // Relative throughout and never closed.
    return writePath(path, false, false);
}

// ---- Transforms ----

QList<double> getTransformValues(const QString &text, bool *ok)
{
    // Accepts only numbers separated by whitespace or single commas. Any other character fails the
    // whole list, giving an empty list with ok false. Empty text gives an empty list and leaves ok
    // untouched.
    QList<double> values;
    const QString trimmed = text.trimmed();
    const QChar *s = trimmed.constData();
    const int n = trimmed.size();
    int pos = 0;
    skipSpaces(s, n, pos);
    while (pos < n) {
        double value = 0;
        if (!scanNumber(s, n, pos, value)) {
            if (ok)
                *ok = false;
            return QList<double>();
        }
        values.append(value);
        skipCommaSpaces(s, n, pos);
    }
    return values;
}

namespace {

// The transforms of a transform list, in the order they are written.
QList<QTransform> collectTransforms(const QString &text, bool *ok)
{
    static const double pi = 3.14159265358979;
    QList<QTransform> transforms;
    // Most elements have no transform; starting a match costs more than the element.
    if (text.isEmpty())
        return transforms;
    // Functions the pattern does not match are skipped silently, as are those with the wrong
    // number of values. ok ends as the outcome of the last function that either failed to read or
    // was built.
    QRegularExpressionMatchIterator it = transformPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        bool valuesOk = true;
        const QList<double> v = getTransformValues(match.captured(2).trimmed(), &valuesOk);
        if (!valuesOk) {
            if (ok)
                *ok = false;
            continue;
        }
        QTransform t;
        bool built = false;
        // One value for translate leaves ty 0; one value for scale scales both axes by it.
        if (name == QLatin1String("translate") && (v.size() == 1 || v.size() == 2)) {
            t = QTransform::fromTranslate(v[0], v.size() == 2 ? v[1] : 0.0);
            built = true;
        } else if (name == QLatin1String("scale") && (v.size() == 1 || v.size() == 2)) {
            t = QTransform::fromScale(v[0], v.size() == 2 ? v[1] : v[0]);
            built = true;
        } else if (name == QLatin1String("rotate") && (v.size() == 1 || v.size() == 3)) {
            QTransform rotation;
            rotation.rotate(v[0]);
            if (v.size() == 3)
                t = QTransform::fromTranslate(-v[1], -v[2]) * rotation * QTransform::fromTranslate(v[1], v[2]);
            else
                t = rotation;
            built = true;
        } else if (name == QLatin1String("skewX") && v.size() == 1) {
            // skewX(45) puts tan 45, about 1, into m21, so x' = x + y.
            t = QTransform(1, 0, std::tan(v[0] * pi / 180.0), 1, 0, 0);
            built = true;
        } else if (name == QLatin1String("skewY") && v.size() == 1) {
            t = QTransform(1, std::tan(v[0] * pi / 180.0), 0, 1, 0, 0);
            built = true;
        } else if (name == QLatin1String("matrix") && v.size() == 6) {
            // matrix(a,b,c,d,e,f) maps straight onto m11, m12, m21, m22, dx, dy.
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
            built = true;
        }
        if (built) {
            transforms.append(t);
            if (ok)
                *ok = true;
        }
    }
    return transforms;
}

// SVG applies the last function first: with Qt's row vectors that is last * ... * first.
QTransform combine(const QList<QTransform> &transforms)
{
    // "translate(10,0) scale(2)" gives scale * translate, so (1,0) is scaled to (2,0) and then
    // moved to (12,0).
    QTransform combined;
    for (const QTransform &t : transforms)
        combined = t * combined;
    return combined;
}

} // namespace

QTransform getTransformValueHelp(const QString &text, bool *ok)
{
    // Text with no readable function gives the identity and leaves ok untouched.
    return combine(collectTransforms(text, ok));
}

QTransform getTransform(const QDomElement &element, bool *ok)
{
    // A null element gives the identity with ok false.
    if (element.isNull()) {
        if (ok)
            *ok = false;
        return QTransform();
    }
    const QList<QTransform> transforms = collectTransforms(getTrait(element, QStringLiteral("transform")), ok);
    if (transforms.isEmpty())
        return QTransform();
    // Picks x (or y) when set; otherwise cx minus rx, falling back to cx minus r; otherwise 0. An
    // ellipse with cx 50 and rx 20 gives 30, and a circle with cy 40 and r 5 gives 35.
    auto anchor = [&](const char *direct, const char *centre, const char *radius) {
        if (element.hasAttribute(QLatin1String(direct)))
            return getFloatTrait(element, QLatin1String(direct));
        if (element.hasAttribute(QLatin1String(centre))) {
            const double c = getFloatTrait(element, QLatin1String(centre));
            if (element.hasAttribute(QLatin1String(radius)))
                return c - getFloatTrait(element, QLatin1String(radius));
            return c - getFloatTrait(element, QStringLiteral("r"));
        }
        return 0.0;
    };
    const double dx = anchor("x", "cx", "rx");
    const double dy = anchor("y", "cy", "ry");
    // Points are shifted by (dx,dy) before the combined transform and by (-dx,-dy) after it.
    return QTransform::fromTranslate(dx, dy) * combine(transforms) * QTransform::fromTranslate(-dx, -dy);
}

bool hasTranslate(const QString &text)
{
    const QRegularExpressionMatch match = translatePattern().match(text);
    // Only a translate at index 0 counts; " translate(1,2)", with a leading space, is false.
    return match.hasMatch() && match.capturedStart() == 0;
}

bool hasMatrix(const QString &text)
{
    const QRegularExpressionMatch match = matrixPattern().match(text);
    return match.hasMatch() && match.capturedStart() == 0;
}

// When the text does not start with a translate, the addition is put in front of it. Otherwise the
// two translations are summed in place: "translate(10,5) rotate(30)" plus "translate(2,3)" gives
// "translate(12.000000,8.000000) rotate(30)".
void replaceTranslate(QString &text, const QString &addition)
{
    const QRegularExpressionMatch leading = translatePattern().match(text);
    if (!leading.hasMatch() || leading.capturedStart() != 0) {
        text.insert(0, addition);
        return;
    }
    auto translateValues = [](const QRegularExpressionMatch &match) {
        QPointF t(0, 0);
        if (!match.hasMatch())
            return t;
        const QList<double> v = getTransformValues(match.captured(2).trimmed());
        if (!v.isEmpty())
            t.setX(v[0]);
        if (v.size() > 1)
            t.setY(v[1]);
        return t;
    };
    // An addition with no translate adds (0,0), which only rewrites the leading translate in
    // six-decimal form.
    const QPointF sum = translateValues(leading) + translateValues(translatePattern().match(addition));
    const QString replacement = QStringLiteral("translate(%1,%2)")
                                    .arg(QString::number(sum.x(), 'f', 6), QString::number(sum.y(), 'f', 6));
    text.replace(leading.capturedStart(), leading.capturedLength(), replacement);
}

void replaceMatrix(QString &text, const QString &addition)
{
    // Puts the addition in front, then collapses the whole list into one matrix of six six-decimal
    // values. Functions that cannot be read are left out, and when none can be read the result is
    // the identity matrix.
    text.insert(0, addition);
    const QTransform t = getTransformValueHelp(text);
    text = QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
               .arg(QString::number(t.m11(), 'f', 6), QString::number(t.m12(), 'f', 6),
                    QString::number(t.m21(), 'f', 6), QString::number(t.m22(), 'f', 6),
                    QString::number(t.dx(), 'f', 6), QString::number(t.dy(), 'f', 6));
}

// ---- Gradients ----

namespace {

// A property of an element's "style" attribute, else the attribute itself.
QString styleOrAttribute(const QDomElement &element, const QString &name, bool *found)
{
    // Declarations are split on ';' and names compared after trimming, case included. The first
    // match in style wins over the attribute, so style="stop-color: red" gives "red". found must
    // not be null.
    const QStringList declarations = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'));
    for (const QString &declaration : declarations) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed() == name) {
            *found = true;
            return declaration.mid(colon + 1).trimmed();
        }
    }
    return getTrait(element, name, found);
}

QString referencedId(const QDomElement &element)
{
    // Only xlink:href counts, and only a "#id" form: "file.svg#a" yields no id.
    const QString href = element.attribute(QStringLiteral("xlink:href"));
    if (href.isEmpty())
        return QString();
    const QRegularExpressionMatch match = uriFragment().match(href);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Looks up the gradient an element refers to; null when there is none or on a reported error.
QDomElement referencedGradient(const QDomElement &element, const QStringList &visitedIds, QString *id)
{
    *id = referencedId(element);
    // A cycle, a chain of MaxGradientChain links, a missing target or a target that is not a
    // gradient is logged and returns null, so the caller keeps its defaults.
    if (id->isEmpty())
        return QDomElement();
    if (visitedIds.contains(*id)) {
        qDebug().noquote() << "Error!  Circular reference detected with gradient '" + *id + "'";
        return QDomElement();
    }
    if (visitedIds.size() >= MaxGradientChain) {
        qDebug().noquote() << "Error!  Gradient reference chain too long at '" + *id + "'";
        return QDomElement();
    }
    // Each link searches the whole document from its root.
    const QDomElement referenced = getElementById(element.ownerDocument().documentElement(), *id);
    if (referenced.isNull()) {
        qDebug().noquote() << "Error!  Gradient reference '" + *id + "' not found";
        return QDomElement();
    }
    const QString tag = referenced.tagName();
    if (tag != QLatin1String("linearGradient") && tag != QLatin1String("radialGradient")) {
        qDebug().noquote() << "Error! Reference '" + *id + "' is not a linear/radial gradient";
        return QDomElement();
    }
    return referenced;
}

// Only userSpaceOnUse changes the mode. Any other value leaves the default or inherited mode, and
// any spread other than reflect or repeat leaves the spread as it is.
void readUnitsAndSpread(const QDomElement &element, QGradient &gradient)
{
    if (element.attribute(QStringLiteral("gradientUnits")) == QLatin1String("userSpaceOnUse"))
        gradient.setCoordinateMode(QGradient::LogicalMode);
    const QString spread = element.attribute(QStringLiteral("spreadMethod"));
    if (spread == QLatin1String("reflect"))
        gradient.setSpread(QGradient::ReflectSpread);
    else if (spread == QLatin1String("repeat"))
        gradient.setSpread(QGradient::RepeatSpread);
}

} // namespace

QGradientStops fetchGradientStops(const QDomElement &gradient, double opacity)
{
    QGradientStops stops;
    double previousOffset = 0;
    for (QDomElement stop = gradient.firstChildElement(QStringLiteral("stop")); !stop.isNull();
         stop = stop.nextSiblingElement(QStringLiteral("stop"))) {
        // A missing offset reads as "0", and a trailing '%' divides by 100.
        QString offsetText = stop.attribute(QStringLiteral("offset"), QStringLiteral("0")).trimmed();
        double divisor = 1;
        if (offsetText.endsWith(QLatin1Char('%'))) {
            offsetText.chop(1);
            divisor = 100;
        }
        bool converted = false;
        double offset = offsetText.toDouble(&converted) / divisor;
        // A value outside 0..1 becomes 0 rather than being clamped, and an offset below the one
        // before is raised to it. Offsets "0.5", "30%", "0.8" become 0.5, 0.5, 0.8.
        if (!converted || offset < 0 || offset > 1)
            offset = 0;
        if (offset < previousOffset)
            offset = previousOffset;
        previousOffset = offset;

        bool colorFound = false;
        const QString colorText = styleOrAttribute(stop, QStringLiteral("stop-color"), &colorFound);
        bool colorOk = false;
        const QBrush brush = colorFound ? getRGBColorTrait(colorText, &colorOk) : QBrush();
        // A stop colour that is missing or cannot be read is drawn black.
        QColor color = (colorOk && brush.style() != Qt::NoBrush) ? brush.color() : QColor(Qt::black);

        bool opacityFound = false;
        const QString opacityText = styleOrAttribute(stop, QStringLiteral("stop-opacity"), &opacityFound);
        double stopOpacity = 1;
        if (opacityFound) {
            bool opacityOk = false;
            stopOpacity = unitConversion(opacityText, &opacityOk);
            // A stop opacity that is missing, cannot be read, or lies outside 0..1 counts as 1.
            if (!opacityOk || stopOpacity > 1 || stopOpacity < 0)
                stopOpacity = 1;
        }
        // Truncates: a stop opacity of 0.5 with an overall opacity of 1 gives alpha 127.
        color.setAlpha(int(stopOpacity * opacity * 255));
        stops.append(QGradientStop(offset, color));
    }
    return stops;
}

QLinearGradient resolveLinearGradient(const QDomElement &element, double opacity, QStringList visitedIds)
{
    // Starts from a horizontal unit gradient in object-bounding-box units with pad spread.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setSpread(QGradient::PadSpread);
    QString id;
    const QDomElement referenced = referencedGradient(element, visitedIds, &id);
    // A linear target passes on its geometry, mode, spread and stops; a radial target passes on
    // only its mode and spread. visitedIds is a copy, so each branch records its own chain.
    if (!referenced.isNull()) {
        visitedIds.append(id);
        if (referenced.tagName() == QLatin1String("linearGradient")) {
            const QLinearGradient inherited = resolveLinearGradient(referenced, opacity, visitedIds);
            gradient.setStart(inherited.start());
            gradient.setFinalStop(inherited.finalStop());
            gradient.setCoordinateMode(inherited.coordinateMode());
            gradient.setSpread(inherited.spread());
            gradient.setStops(inherited.stops());
            qDebug() << "refGrad.end = " << inherited.finalStop().x() << "," << inherited.finalStop().y();
        } else {
            const QRadialGradient inherited = resolveRadialGradient(referenced, opacity, visitedIds);
            gradient.setCoordinateMode(inherited.coordinateMode());
            gradient.setSpread(inherited.spread());
        }
    }
    QPointF start = gradient.start();
    QPointF finalStop = gradient.finalStop();
    bool converted = false;
    double v = element.attribute(QStringLiteral("x1")).toDouble(&converted);
    if (converted)
        start.setX(v);
    v = element.attribute(QStringLiteral("y1")).toDouble(&converted);
    if (converted)
        start.setY(v);
    bool x2Ok = false, y2Ok = false;
    const double x2 = element.attribute(QStringLiteral("x2")).toDouble(&x2Ok);
    const double y2 = element.attribute(QStringLiteral("y2")).toDouble(&y2Ok);
    if (x2Ok)
        finalStop.setX(x2);
    if (y2Ok)
        finalStop.setY(y2);
    qDebug() << "Parsed x2,y2 = " << x2 << "," << y2;
    qDebug() << "Flags bx2, by2 = " << x2Ok << "," << y2Ok;
    gradient.setStart(start);
    gradient.setFinalStop(finalStop);
    readUnitsAndSpread(element, gradient);
    const QGradientStops stops = fetchGradientStops(element, opacity);
    // The element's own stops replace the inherited ones only when it has any.
    if (!stops.isEmpty())
        gradient.setStops(stops);
    return gradient;
}

QRadialGradient resolveRadialGradient(const QDomElement &element, double opacity, QStringList visitedIds)
{
    // Starts centred at (0.5,0.5) with radius 0.5 and the focal point at the centre.
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5, QPointF(0.5, 0.5));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setSpread(QGradient::PadSpread);
    QString id;
    const QDomElement referenced = referencedGradient(element, visitedIds, &id);
    // A radial target passes on its geometry, mode, spread and stops; a linear target passes on
    // its mode, spread and stops.
    if (!referenced.isNull()) {
        visitedIds.append(id);
        if (referenced.tagName() == QLatin1String("radialGradient")) {
            const QRadialGradient inherited = resolveRadialGradient(referenced, opacity, visitedIds);
            gradient.setCenter(inherited.center());
            gradient.setRadius(inherited.radius());
            gradient.setFocalPoint(inherited.focalPoint());
            gradient.setCoordinateMode(inherited.coordinateMode());
            gradient.setSpread(inherited.spread());
            gradient.setStops(inherited.stops());
        } else {
            const QLinearGradient inherited = resolveLinearGradient(referenced, opacity, visitedIds);
            gradient.setCoordinateMode(inherited.coordinateMode());
            gradient.setSpread(inherited.spread());
            gradient.setStops(inherited.stops());
        }
    }
    QPointF center = gradient.center();
    QPointF focal = gradient.focalPoint();
    double radius = gradient.radius();
    bool converted = false;
    double v = element.attribute(QStringLiteral("cx")).toDouble(&converted);
    if (converted)
        center.setX(v);
    v = element.attribute(QStringLiteral("cy")).toDouble(&converted);
    if (converted)
        center.setY(v);
    v = element.attribute(QStringLiteral("r")).toDouble(&converted);
    if (converted)
        radius = v;
    // fx and fy keep the inherited or default focal point when absent; they are not taken from
    // this element's cx and cy.
    v = element.attribute(QStringLiteral("fx")).toDouble(&converted);
    if (converted)
        focal.setX(v);
    v = element.attribute(QStringLiteral("fy")).toDouble(&converted);
    if (converted)
        focal.setY(v);
    gradient.setCenter(center);
    gradient.setRadius(radius);
    gradient.setFocalPoint(focal);
    readUnitsAndSpread(element, gradient);
    const QGradientStops stops = fetchGradientStops(element, opacity);
    if (!stops.isEmpty())
        gradient.setStops(stops);
    return gradient;
}

int gradientStopCount(const QDomElement &gradient)
{
    QDomElement current = gradient;
    QStringList visited;
    // Counts this gradient's own stops, or else follows its href chain, for at most
    // MaxGradientChain + 1 elements. The result is 0 on a missing href, a repeated id, a target
    // that is not a gradient, or a linear gradient pointing at a radial one.
    while (!current.isNull() && visited.size() <= MaxGradientChain) {
        int count = 0;
        for (QDomElement stop = current.firstChildElement(QStringLiteral("stop")); !stop.isNull();
             stop = stop.nextSiblingElement(QStringLiteral("stop")))
            ++count;
        if (count > 0)
            return count;
        const QString id = referencedId(current);
        if (id.isEmpty() || visited.contains(id))
            return 0;
        visited.append(id);
        const QDomElement next = getElementById(current.ownerDocument().documentElement(), id);
        // A linear gradient takes no stops from a radial one.
        if (current.tagName() == QLatin1String("linearGradient") && next.tagName() != QLatin1String("linearGradient"))
            return 0;
        if (next.tagName() != QLatin1String("linearGradient") && next.tagName() != QLatin1String("radialGradient"))
            return 0;
        current = next;
    }
    return 0;
}

// ---- Layout ----

int getAspectRatio(const QDomElement &element)
{
    const QString value = element.attribute(QStringLiteral("preserveAspectRatio"));
    if (value.isEmpty())
        return Qt::KeepAspectRatio;
    // The first run of four or more letters from that set is taken as the alignment word. Only
    // "none" is told apart from the other words. "xMidYMid slice" gives
    // KeepAspectRatioByExpanding, and "xMinYMin meet" gives KeepAspectRatio.
    static const QRegularExpression word(QStringLiteral("[xYMindaxoe]{4,}"));
    static const QRegularExpression slice(QStringLiteral("\\s+slice\\s*"));
    const QRegularExpressionMatch match = word.match(value);
    if (!match.hasMatch())
        return Qt::KeepAspectRatio;
    if (match.captured(0) == QLatin1String("none"))
        return Qt::IgnoreAspectRatio;
    // "slice" counts only with whitespace between it and the alignment word.
    if (slice.match(value, match.capturedEnd()).hasMatch())
        return Qt::KeepAspectRatioByExpanding;
    return Qt::KeepAspectRatio;
}

bool isAllSpace(const QString &text)
{
    // Only U+0020 counts, so a tab or a newline makes the result false. Empty text gives true.
    for (const QChar c : text) {
        if (c.unicode() != ' ')
            return false;
    }
    return true;
}
