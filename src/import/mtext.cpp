/*
 * Prepares DXF text for drawing: replaceDxfSpecials swaps %% codes for characters, parseMText
 * reads MTEXT formatting into lines of runs with heights, wrapMText breaks those lines at a width,
 * and textAdvance and textOutline measure and draw a run. All glyph work uses one font at 100
 * pixels, scaled so the drawing's text height equals the font's cap height.
 */
#include "import/mtext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTransform>

#include <cmath>

QString replaceDxfSpecials(const QString &text)
{
    if (!text.contains(QLatin1String("%%")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // "45%%d" becomes "45°" and "%%%" becomes "%"; "%%u" and "%%o" vanish, an unknown code
        // such as "%%x" stays as written, and a trailing "%%" with no code after it is copied.
        if (text.at(i) == QLatin1Char('%') && i + 2 < text.size() && text.at(i + 1) == QLatin1Char('%')) {
            const QChar code = text.at(i + 2).toLower();
            if (code == QLatin1Char('c')) {
                out += QChar(0x2300);
            } else if (code == QLatin1Char('d')) {
                out += QChar(0x00B0);
            } else if (code == QLatin1Char('p')) {
                out += QChar(0x00B1);
            } else if (code == QLatin1Char('%')) {
                out += QLatin1Char('%');
            } else if (code == QLatin1Char('u') || code == QLatin1Char('o')) {
                // underline / overline toggles: nothing to draw
            } else {
                out += text.mid(i, 3);
            }
            i += 2;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

namespace {

// Reads up to the next ';' (exclusive) from position i; i ends after the ';'.
QString argument(const QString &text, int &i)
{
    const int end = text.indexOf(QLatin1Char(';'), i);
    if (end < 0) {
        const QString rest = text.mid(i);
        i = text.size();
        return rest;
    }
    const QString value = text.mid(i, end - i);
    i = end + 1;
    return value;
}

} // namespace

QList<MTextLine> parseMText(const QString &input, double height)
{
    const QString text = replaceDxfSpecials(input);
    QList<MTextLine> lines;
    lines.append(MTextLine());
    QString pending;
    // One height per open brace group; the last entry is the height new text gets.
    QList<double> heights{height};
    // Merges into the line's last run when its height is the same, so a new run begins only where
    // the height changes.
    auto flush = [&]() {
        if (pending.isEmpty())
            return;
        MTextLine &line = lines.last();
        if (!line.isEmpty() && line.last().height == heights.last())
            line.last().text += pending;
        else
            line.append(MTextRun{pending, heights.last()});
        pending.clear();
    };
    auto setHeight = [&](double h) {
        // Flushing first keeps text written before the \H at its old height.
        flush();
        heights.last() = h;
    };

    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            flush();
            // Deep brace nests of a broken file only grow a list of doubles, bounded by the text.
            heights.append(heights.last());
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            flush();
            // The bottom height is never popped, so a stray '}' cannot empty the stack.
            if (heights.size() > 1)
                heights.removeLast();
            ++i;
            continue;
        }
        // Plain characters, and a backslash that ends the text, are kept as written.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            pending += c;
            ++i;
            continue;
        }
        const QChar code = text.at(i + 1);
        i += 2;
        switch (code.unicode()) {
        case '\\':
        case '{':
        case '}':
            pending += code;
            break;
        case 'P':
        case 'N':
        case 'X':
            flush();
            // Each of these codes opens a new line even when the current one is empty, so "\P\P"
            // leaves a blank line between.
            lines.append(MTextLine());
            break;
        case '~':
            pending += QLatin1Char(' ');
            break;
        case 'U':
        case 'u':
            // \U+XXXX
            if (i < n && text.at(i) == QLatin1Char('+') && i + 5 <= n) {
                bool ok = false;
                const uint value = text.mid(i + 1, 4).toUInt(&ok, 16);
                if (ok) {
                    pending += QChar(ushort(value));
                    i += 5;
                    break;
                }
            }
            pending += QLatin1Char('\\');
            pending += code;
            break;
        case 'M':
        case 'm':
            // \M+nXXXX: a double-byte character of a code page; not mapped, dropped.
            if (i + 6 <= n && text.at(i) == QLatin1Char('+'))
                i += 6;
            break;
        case 'S': {
            // Stacked fraction a^b, a/b or a#b up to ';'.
            QString stack = argument(text, i);
            for (QChar &s : stack) {
                // "\S1^2;" gives "1/2".
                if (s == QLatin1Char('^') || s == QLatin1Char('#'))
                    s = QLatin1Char('/');
            }
            pending += stack.trimmed();
            break;
        }
        case 'H': {
            QString value = argument(text, i).trimmed();
            // "\H2.5;" sets 2.5, "\H0.5x;" scales the current height, 3 to 1.5; zero, negative,
            // unreadable or huge values are ignored. The new height holds until the enclosing
            // group's '}'.
            bool relative = value.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
            if (relative)
                value.chop(1);
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok && number > 0 && std::isfinite(number) && number < 1e6)
                setHeight(relative ? heights.last() * number : number);
            break;
        }
        case 'f':
        case 'F':
        case 'C':
        case 'c':
        case 'W':
        case 'Q':
        case 'T':
        case 'A':
        case 'p':
            // These codes carry an argument up to ';', which is read and dropped; nothing of them
            // is drawn.
            argument(text, i);
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        default:
            // An unknown code: keep it as written.
            pending += QLatin1Char('\\');
            pending += code;
            break;
        }
    }
    // Flushes what follows the last code; an empty input still yields one empty line.
    flush();
    return lines;
}

namespace {

// Glyphs are taken at a fixed size and scaled: small DXF heights would
// otherwise be hinted to whole pixels.
QFont outlineFont(const QString &family)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(100);
    return font;
}

double capHeightOf(const QFontMetricsF &metrics)
{
    const double capHeight = metrics.capHeight();
    // A font reporting no cap height falls back to 70 % of its ascent.
    return capHeight > 0 ? capHeight : metrics.ascent() * 0.7;
}

} // namespace

double textAdvance(const QString &text, double height, const QString &family)
{
    if (text.isEmpty() || !(height > 0) || !std::isfinite(height))
        return 0;
    const QFontMetricsF metrics(outlineFont(family));
    // With a cap height of 70 px, a text 140 px wide at height 3.5 measures 140 × 3.5 / 70 = 7.
    return metrics.horizontalAdvance(text) * height / capHeightOf(metrics);
}

QList<MTextLine> wrapMText(const QList<MTextLine> &lines, double width)
{
    // Without a positive, finite width the lines come back unchanged.
    if (!(width > 0) || !std::isfinite(width))
        return lines;
    const QFont font = outlineFont(QString());
    // Drawing units per font pixel per unit of height; a run's scale is its height times this.
    // Every run is measured in the default family.
    const double perHeight = 1 / capHeightOf(QFontMetricsF(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QList<MTextLine> wrapped;
    for (const MTextLine &line : lines) {
        MTextLine current;
        double x = 0;
        auto append = [&current](const QString &text, double height) {
            if (text.isEmpty())
                return;
            if (!current.isEmpty() && current.last().height == height)
                current.last().text += text;
            else
                current.append(MTextRun{text, height});
        };
        for (const MTextRun &run : line) {
            // Qt breaks the run at word boundaries in one pass: the first
            // line in what is left of the current one, the others full.
            const double scale = run.height * perHeight;
            QString text = run.text;
            // At most two passes: the second only after the first word was moved to a fresh line.
            for (int attempt = 0; attempt < 2 && !text.isEmpty(); ++attempt) {
                QTextLayout layout(text, font);
                layout.setTextOption(option);
                layout.setCacheEnabled(true);
                layout.beginLayout();
                QList<QTextLine> pieces;
                for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
                    // Widths go to Qt in font pixels: the first piece gets the room left on the
                    // current line, the rest the full width.
                    piece.setLineWidth((pieces.isEmpty() ? width - x : width) / scale);
                    pieces.append(piece);
                }
                layout.endLayout();
                // With width 50, x at 45 and a first word 8 wide, the word starts a new line, its
                // leading spaces dropped, and the run is laid out again from x = 0.
                if (x > 0 && attempt == 0 && pieces.first().naturalTextWidth() * scale > width - x) {
                    // Not even the first word fits after what stands: a new line for it.
                    wrapped.append(current);
                    current.clear();
                    x = 0;
                    int start = 0;
                    while (start < text.size() && text.at(start).isSpace())
                        ++start;
                    text = text.mid(start);
                    continue;
                }
                for (int i = 0; i < pieces.size(); ++i) {
                    if (i > 0) {
                        wrapped.append(current);
                        current.clear();
                        x = 0;
                    }
                    append(text.mid(pieces.at(i).textStart(), pieces.at(i).textLength()), run.height);
                    // x is how far the current output line is filled, in drawing units, for the
                    // next run to start from.
                    x += pieces.at(i).horizontalAdvance() * scale;
                }
                break;
            }
        }
        // Each input line closes its last output line, so the input's line breaks are kept, empty
        // lines included.
        wrapped.append(current);
    }
    return wrapped;
}

QPainterPath textOutline(const QString &text, double height, const QString &family, double *advance)
{
    QPainterPath path;
    // Reset first so an empty or invalid call reports no advance.
    if (advance)
        *advance = 0;
    if (text.isEmpty() || !(height > 0) || !std::isfinite(height))
        return path;
    const QFont font = outlineFont(family);
    const QFontMetricsF metrics(font);
    const double capHeight = capHeightOf(metrics);
    path.addText(0, 0, font, text);
    const double scale = height / capHeight;
    if (advance)
        *advance = metrics.horizontalAdvance(text) * scale;
    // The negative y scale turns the font's y-down glyphs upright for the y-up drawing, with the
    // baseline on y = 0.
    return QTransform::fromScale(scale, -scale).map(path);
}
