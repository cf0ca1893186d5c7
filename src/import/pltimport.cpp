#include "import/pltimport.h"

#include "import/importgeometry.h"

#include <QHash>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A parameter that selects something (pen, scale type, rotation) as a whole
// number. Plotter files may hold any number of digits: what lies beyond every
// valid choice becomes a value no choice matches, never an overflow.
int selector(double value)
{
    return std::isnan(value) ? -1 : int(std::clamp(value, -1e6, 1e6));
}

} // namespace

HpglTokenizer::HpglTokenizer(const QByteArray &bytes) : bytes(bytes) {}

void HpglTokenizer::skipEscape()
{
    // pos is at ESC.
    ++pos;
    if (pos >= bytes.size())
        return;
    const char c = bytes.at(pos++);
    if (c == '.') {
        // HP device control: ESC . letter [parameters :]
        if (pos >= bytes.size())
            return;
        const char what = bytes.at(pos++);
        if (what == '(' || what == ')' || what == 'Y' || what == 'Z' || what == 'B' || what == 'E' || what == 'J'
            || what == 'K' || what == 'L' || what == 'O' || what == 'R')
            return;
        for (int n = 0; pos < bytes.size() && n < 256; ++n) {
            if (bytes.at(pos++) == ':')
                return;
        }
        return;
    }
    if (c >= '!' && c <= '/') {
        // PCL: parameter characters up to an upper-case terminator (ESC%0B, ESC&l1O, ESC%-12345X).
        while (pos < bytes.size()) {
            const char p = bytes.at(pos++);
            if (p >= '@' && p <= '^')
                return;
            if (p == '\x1b') {
                --pos;
                return;
            }
        }
        return;
    }
    // ESC E (reset) and other two-byte sequences.
}

bool HpglTokenizer::readNumber(double &value)
{
    const int n = bytes.size();
    int i = pos;
    double sign = 1;
    if (i < n && (bytes.at(i) == '-' || bytes.at(i) == '+')) {
        sign = bytes.at(i) == '-' ? -1 : 1;
        ++i;
    }
    double number = 0;
    bool digits = false;
    while (i < n && bytes.at(i) >= '0' && bytes.at(i) <= '9') {
        number = number * 10 + (bytes.at(i) - '0');
        digits = true;
        ++i;
    }
    if (i < n && bytes.at(i) == '.') {
        ++i;
        double scale = 0.1;
        while (i < n && bytes.at(i) >= '0' && bytes.at(i) <= '9') {
            number += (bytes.at(i) - '0') * scale;
            scale *= 0.1;
            digits = true;
            ++i;
        }
    }
    pos = i;
    if (!digits)
        return false;
    value = sign * number;
    return true;
}

bool HpglTokenizer::next(HpglCommand &command)
{
    command.numbers.clear();
    command.label.clear();
    command.continued = false;
    const int n = bytes.size();
    QByteArray name;
    if (!pendingName.isEmpty()) {
        name = pendingName;
        pendingName.clear();
        command.continued = true;
    } else {
        while (pos < n) {
            const char c = bytes.at(pos);
            if (c == '\x1b') {
                skipEscape();
                continue;
            }
            if (c == '@' && bytes.mid(pos, 4) == "@PJL") {
                const int end = bytes.indexOf('\n', pos);
                pos = end < 0 ? n : end + 1;
                continue;
            }
            if (isLetter(c) && pos + 1 < n && isLetter(bytes.at(pos + 1))) {
                name = QByteArray(bytes.constData() + pos, 2).toUpper();
                pos += 2;
                break;
            }
            const bool separator = c == ';' || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
            if (!separator)
                ++skipped;
            ++pos;
        }
        if (name.isEmpty())
            return false;
    }
    command.name = name;

    if (name == "LB") {
        const int end = bytes.indexOf(terminator, pos);
        const int stop = end < 0 ? n : end;
        // A label longer than anything a plotter buffers is cut, not kept whole.
        command.label = bytes.mid(pos, std::min(stop - pos, 65536));
        pos = end < 0 ? n : end + 1;
        return true;
    }
    if (name == "DT") {
        // DT t[,mode]; a terminator of ';' itself is possible.
        if (pos < n && bytes.at(pos) != ';')
            terminator = bytes.at(pos++);
        else if (pos + 1 < n && bytes.at(pos) == ';' && bytes.at(pos + 1) == ';')
            terminator = bytes.at(pos++);
        while (pos < n && bytes.at(pos) != ';' && !isLetter(bytes.at(pos)))
            ++pos;
        if (pos < n && bytes.at(pos) == ';')
            ++pos;
        return true;
    }

    while (pos < n) {
        const char c = bytes.at(pos);
        if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        if (!startsNumber(c))
            break;
        double value = 0;
        const int before = pos;
        if (!readNumber(value)) {
            // A lone sign or point.
            pos = std::max(pos, before + 1);
            ++skipped;
            continue;
        }
        command.numbers.append(value);
        if (command.numbers.size() >= MaxNumbers) {
            pendingName = name;
            return true;
        }
    }
    if (pos < n && bytes.at(pos) == ';')
        ++pos;
    return true;
}

QList<HpglCommand> tokenizeHpgl(const QByteArray &bytes, int maxCommands)
{
    QList<HpglCommand> commands;
    HpglTokenizer tokenizer(bytes);
    HpglCommand command;
    while ((maxCommands < 0 || commands.size() < maxCommands) && tokenizer.next(command))
        commands.append(command);
    return commands;
}

namespace {

constexpr double UnitsPerMm = 40;
// Coordinates beyond 25 km of plotter travel are damage, not drawing.
constexpr double CoordinateLimit = 1e9;

class Plotter
{
public:
    explicit Plotter(ImportResult &result) : result(result) { initialise(); }

    bool run(const QByteArray &bytes)
    {
        HpglTokenizer tokenizer(bytes);
        HpglCommand command;
        while (tokenizer.next(command)) {
            ++commands;
            execute(command);
            if (points > MaxPltPoints) {
                result.error = QStringLiteral("the plot has more than %1 points").arg(MaxPltPoints);
                return false;
            }
        }
        if (tokenizer.skippedBytes() > 0)
            result.diagnostics << QStringLiteral("%1 bytes that are no plotter instruction skipped")
                                      .arg(tokenizer.skippedBytes());
        return true;
    }

    int commands = 0;
    long long points = 0;
    QList<int> penOrder;
    QHash<int, QPainterPath> pens;

private:
    void initialise()
    {
        absolute = true;
        penDown = false;
        scaling = false;
        p1 = QPointF(0, 0);
        p2 = QPointF(10000, 7500);
        rotation = 0;
    }

    // User units to plotter units.
    QPointF toPlotter(QPointF user) const
    {
        if (!scaling)
            return user;
        if (scaleType == 2)
            return QPointF(p1.x() + (user.x() - sc[0]) * sc[1], p1.y() + (user.y() - sc[2]) * sc[3]);
        const double ux = sc[1] - sc[0];
        const double uy = sc[3] - sc[2];
        double fx = ux != 0 ? (p2.x() - p1.x()) / ux : 1;
        double fy = uy != 0 ? (p2.y() - p1.y()) / uy : 1;
        QPointF origin = p1;
        if (scaleType == 1) {
            // Isotropic: the smaller factor on both axes, the drawing centred.
            const double f = std::min(std::abs(fx), std::abs(fy));
            const double sx = fx < 0 ? -f : f;
            const double sy = fy < 0 ? -f : f;
            origin += QPointF(((p2.x() - p1.x()) - ux * sx) / 2, ((p2.y() - p1.y()) - uy * sy) / 2);
            fx = sx;
            fy = sy;
        }
        return QPointF(origin.x() + (user.x() - sc[0]) * fx, origin.y() + (user.y() - sc[2]) * fy);
    }

    // Plotter units to millimetres in the drawing, the rotation applied.
    QPointF toDrawing(QPointF plotter) const
    {
        QPointF p = plotter / UnitsPerMm;
        switch (rotation) {
        case 90: return QPointF(-p.y(), p.x());
        case 180: return QPointF(-p.x(), -p.y());
        case 270: return QPointF(p.y(), -p.x());
        default: return p;
        }
    }

    QPainterPath *drawingPath()
    {
        if (pen == 0)
            return nullptr;
        auto it = pens.find(pen);
        if (it == pens.end()) {
            penOrder.append(pen);
            it = pens.insert(pen, QPainterPath());
        }
        return &it.value();
    }

    void lineTo(QPointF target)
    {
        if (!ImportGeometry::finite(target) || std::abs(target.x()) > CoordinateLimit
            || std::abs(target.y()) > CoordinateLimit) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        if (penDown) {
            if (QPainterPath *path = drawingPath()) {
                const QPointF from = toDrawing(position);
                if (path->elementCount() == 0 || path->currentPosition() != from || penLifted)
                    path->moveTo(from);
                path->lineTo(toDrawing(target));
                penLifted = false;
                ++points;
            }
        } else {
            penLifted = true;
        }
        position = target;
    }

    void moveThrough(const HpglCommand &c)
    {
        const int pairs = c.numbers.size() / 2;
        if (c.numbers.size() % 2)
            result.skip(QStringLiteral("unpaired coordinates"));
        for (int i = 0; i < pairs; ++i) {
            QPointF p(c.numbers[2 * i], c.numbers[2 * i + 1]);
            if (relative(c))
                p = position + (scaling ? toPlotter(p) - toPlotter(QPointF(0, 0)) : p);
            else
                p = toPlotter(p);
            lineTo(p);
        }
    }

    bool relative(const HpglCommand &c) const
    {
        if (c.name == "PR")
            return true;
        if (c.name == "PA")
            return false;
        return !absolute;
    }

    void ensurePen()
    {
        // Pen commands before any pen selection draw with pen 1.
        if (!penSelected) {
            pen = 1;
            penSelected = true;
        }
    }

    // Draws a closed or open outline whatever the pen state, then restores it.
    void drawAlways(const QPainterPath &outline)
    {
        ensurePen();
        QPainterPath *path = drawingPath();
        if (!path)
            return;
        if (!ImportGeometry::finite(outline.boundingRect().topLeft())
            || !ImportGeometry::finite(outline.boundingRect().bottomRight())) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        path->addPath(outline);
        points += outline.elementCount();
        penLifted = true;
    }

    double userToPlotterLength(double r) const
    {
        if (!scaling)
            return r;
        return std::abs(toPlotter(QPointF(r, 0)).x() - toPlotter(QPointF(0, 0)).x());
    }

    void arc(const HpglCommand &c, bool relativeCentre)
    {
        if (c.numbers.size() < 3) {
            result.skip(QStringLiteral("incomplete arcs"));
            return;
        }
        QPointF centre(c.numbers[0], c.numbers[1]);
        centre = relativeCentre ? position + (toPlotter(centre) - toPlotter(QPointF(0, 0))) : toPlotter(centre);
        const double sweep = c.numbers[2];
        const QPointF d = position - centre;
        const double radius = std::hypot(d.x(), d.y());
        if (!std::isfinite(sweep) || !std::isfinite(radius) || std::abs(sweep) > 1e6) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        const double a0 = std::atan2(d.y(), d.x());
        const double a1 = a0 + sweep * M_PI / 180;
        const QPointF end = centre + QPointF(radius * std::cos(a1), radius * std::sin(a1));
        if (penDown && radius > 0) {
            ensurePen();
            if (QPainterPath *path = drawingPath()) {
                const QPointF from = toDrawing(position);
                if (path->elementCount() == 0 || path->currentPosition() != from || penLifted)
                    path->moveTo(from);
                QPainterPath piece;
                piece.moveTo(from);
                const QPointF cd = toDrawing(centre);
                const QPointF u = toDrawing(centre + QPointF(radius, 0)) - cd;
                const QPointF v = toDrawing(centre + QPointF(0, radius)) - cd;
                ImportGeometry::appendArc(*path, cd, u, v, a0, a1 - a0, true);
                penLifted = false;
                points += 4;
            }
        }
        position = end;
    }

    void execute(const HpglCommand &c)
    {
        const QByteArray &name = c.name;
        if (name == "IN") {
            initialise();
        } else if (name == "DF") {
            absolute = true;
            scaling = false;
        } else if (name == "SP") {
            pen = c.numbers.isEmpty() ? 0 : selector(c.numbers[0]);
            if (pen < 0)
                pen = 0;
            penSelected = true;
            penLifted = true;
        } else if (name == "PU" || name == "PD") {
            if (!c.continued) {
                ensurePen();
                penDown = name == "PD";
            }
            moveThrough(c);
        } else if (name == "PA" || name == "PR") {
            if (!c.continued)
                absolute = name == "PA";
            moveThrough(c);
        } else if (name == "CI") {
            if (c.numbers.isEmpty()) {
                result.skip(QStringLiteral("incomplete circles"));
                return;
            }
            const double r = userToPlotterLength(c.numbers[0]);
            if (!std::isfinite(r) || std::abs(r) > CoordinateLimit)
                return result.skip(QStringLiteral("coordinates out of range"));
            if (r == 0)
                return;
            const QPointF cd = toDrawing(position);
            const QPointF u = toDrawing(position + QPointF(r, 0)) - cd;
            const QPointF v = toDrawing(position + QPointF(0, r)) - cd;
            QPainterPath circle;
            ImportGeometry::appendArc(circle, cd, u, v, 0, 2 * M_PI);
            circle.closeSubpath();
            drawAlways(circle);
        } else if (name == "AA" || name == "AR") {
            ensurePen();
            arc(c, name == "AR");
        } else if (name == "EA" || name == "ER") {
            if (c.numbers.size() < 2)
                return result.skip(QStringLiteral("incomplete rectangles"));
            QPointF corner(c.numbers[0], c.numbers[1]);
            corner = name == "ER" ? position + (toPlotter(corner) - toPlotter(QPointF(0, 0))) : toPlotter(corner);
            QPainterPath box;
            box.moveTo(toDrawing(position));
            box.lineTo(toDrawing(QPointF(corner.x(), position.y())));
            box.lineTo(toDrawing(corner));
            box.lineTo(toDrawing(QPointF(position.x(), corner.y())));
            box.closeSubpath();
            drawAlways(box);
        } else if (name == "SC") {
            if (c.numbers.size() < 4) {
                scaling = false;
                return;
            }
            for (int i = 0; i < 4; ++i)
                sc[i] = c.numbers[i];
            scaleType = c.numbers.size() >= 5 ? selector(c.numbers[4]) : 0;
            scaling = true;
        } else if (name == "IP") {
            if (c.numbers.size() >= 2) {
                const QPointF shift = QPointF(c.numbers[0], c.numbers[1]) - p1;
                p1 = QPointF(c.numbers[0], c.numbers[1]);
                p2 = c.numbers.size() >= 4 ? QPointF(c.numbers[2], c.numbers[3]) : p2 + shift;
            } else {
                p1 = QPointF(0, 0);
                p2 = QPointF(10000, 7500);
            }
        } else if (name == "RO") {
            const int angle = c.numbers.isEmpty() ? 0 : selector(c.numbers[0]);
            rotation = (angle == 90 || angle == 180 || angle == 270) ? angle : 0;
        } else if (name == "LB") {
            result.skip(QStringLiteral("labels"));
        } else if (name == "PE" || name == "BZ" || name == "BR" || name == "AT" || name == "RT" || name == "EW"
                   || name == "WG" || name == "RA" || name == "RR" || name == "FP" || name == "EP") {
            result.skip(QStringLiteral("%1 instructions").arg(QString::fromLatin1(name)));
        }
        // Everything else (pen widths, colours, character sizes, page control) does not shape the outline.
    }

    ImportResult &result;
    bool absolute = true;
    bool penDown = false;
    bool penSelected = false;
    bool penLifted = true;
    int pen = 0;
    QPointF position;
    bool scaling = false;
    double sc[4] = {0, 1, 0, 1};
    int scaleType = 0;
    QPointF p1, p2;
    int rotation = 0;
};

} // namespace

ImportResult readPlt(const QByteArray &bytes)
{
    ImportResult result;
    if (bytes.trimmed().isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    Plotter plotter(result);
    if (!plotter.run(bytes))
        return result;
    if (plotter.commands == 0) {
        result.error = QStringLiteral("not a plotter file (no HP-GL instruction)");
        return result;
    }
    for (int pen : qAsConst(plotter.penOrder)) {
        const QPainterPath &path = plotter.pens.value(pen);
        if (path.isEmpty())
            continue;
        result.elements.append(ImportedElement{QStringLiteral("pen %1").arg(pen), path, false});
    }
    return result;
}
