/*
 * Turns HP-GL and HP-GL/2 plotter files into outlines, one per pen. HpglTokenizer cuts the bytes
 * into two-letter commands carrying numbers or a label; it skips escape sequences, PJL lines and
 * stray bytes, and splits overlong parameter lists into continued commands. A Plotter pulls
 * commands one at a time and keeps the plotter state: pen, pen-up or pen-down, position in plotter
 * units, the SC/IP scaling, rotation and line-type progress. It strokes each pen's QPainterPath in
 * millimetres. readPlt runs the Plotter, stops at the segment cap, and returns one element per
 * non-empty pen, in the order pens first drew.
 */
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

// Characters that may open a parameter; a lone sign or point passes here and is rejected
// afterwards by readNumber.
bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A parameter that selects something (pen, scale type, rotation) as a whole
// number. Plotter files may hold any number of digits: what lies beyond every
// valid choice becomes a value no choice matches, never an overflow.
int selector(double value)
{
    // Truncates toward zero and clamps, e.g. 3.7 gives 3, 1e12 gives 1000000 and NaN gives -1.
    return std::isnan(value) ? -1 : int(std::clamp(value, -1e6, 1e6));
}

} // namespace

HpglTokenizer::HpglTokenizer(const QByteArray &bytes) : bytes(bytes) {}

void HpglTokenizer::skipEscape()
{
    // pos is at ESC.
    ++pos;
    // A lone ESC at the very end is just consumed.
    if (pos >= bytes.size())
        return;
    const char c = bytes.at(pos++);
    if (c == '.') {
        // HP device control: ESC . letter [parameters :]
        if (pos >= bytes.size())
            return;
        const char what = bytes.at(pos++);
        // These device-control letters take no parameters; the rest run to a colon.
        if (what == '(' || what == ')' || what == 'Y' || what == 'Z' || what == 'B' || what == 'E' || what == 'J'
            || what == 'K' || what == 'L' || what == 'O' || what == 'R')
            return;
        // Searching at most 256 bytes for the colon keeps an unterminated sequence from swallowing
        // the rest of the file.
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
            // A new ESC ends this sequence without being consumed, so the caller's loop sees it
            // and skips it in turn.
            if (p == '\x1b') {
                --pos;
                return;
            }
        }
        return;
    }
    // ESC E (reset) and other two-byte sequences.
}

// Reads an optional sign, digits and an optional fraction, with no exponent. pos moves past
// whatever was consumed even on failure: "-.5" gives -0.5, while "-." consumes two bytes and
// returns false.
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
        // An enormous digit run grows toward infinity rather than wrapping; lineTo and the arc
        // checks later refuse such values.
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

// Returns false only when no two-letter name remains. A name parked in pendingName by a list that
// reached MaxNumbers is resumed first and marked continued, so the executor does not redo the
// command's one-time effects.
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
            // PJL job-control lines are dropped up to and including their newline.
            if (c == '@' && bytes.mid(pos, 4) == "@PJL") {
                const int end = bytes.indexOf('\n', pos);
                pos = end < 0 ? n : end + 1;
                continue;
            }
            // Any two adjacent ASCII letters form a name, upper-cased, so "pd" and "PD" are the
            // same command. A single letter between separators counts as a skipped byte.
            if (isLetter(c) && pos + 1 < n && isLetter(bytes.at(pos + 1))) {
                name = QByteArray(bytes.constData() + pos, 2).toUpper();
                pos += 2;
                break;
            }
            // Separators are expected between commands and are not counted as skipped.
            const bool separator = c == ';' || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
            if (!separator)
                ++skipped;
            ++pos;
        }
        if (name.isEmpty())
            return false;
    }
    command.name = name;

    // Label text is taken raw up to the current label terminator, which is consumed; with no
    // terminator it takes the rest of the file.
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
        // Any mode parameter is passed over, up to the semicolon or the next command's letters.
        while (pos < n && bytes.at(pos) != ';' && !isLetter(bytes.at(pos)))
            ++pos;
        if (pos < n && bytes.at(pos) == ';')
            ++pos;
        return true;
    }

    // Separators are skipped and numbers collected; the first byte that cannot open a number ends
    // the parameter list.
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
        // Caps the numbers per command. For example, PD followed by more than MaxNumbers numbers
        // comes back as two PD commands, the second flagged continued.
        if (command.numbers.size() >= MaxNumbers) {
            pendingName = name;
            return true;
        }
    }
    // One trailing semicolon belongs to this command.
    if (pos < n && bytes.at(pos) == ';')
        ++pos;
    return true;
}

QList<HpglCommand> tokenizeHpgl(const QByteArray &bytes, int maxCommands)
{
    QList<HpglCommand> commands;
    HpglTokenizer tokenizer(bytes);
    HpglCommand command;
    // A negative maxCommands means no limit. The one HpglCommand is reused, since next clears it
    // before filling it.
    while ((maxCommands < 0 || commands.size() < maxCommands) && tokenizer.next(command))
        commands.append(command);
    return commands;
}

namespace {

// For example, the default P2 of (10000, 7500) lies 250 mm by 187.5 mm from the origin.
constexpr double PlotterUnitsPerMm = 40;
// Coordinates beyond 25 km of plotter travel are damage, not drawing.
constexpr double CoordinateLimit = 1e9;

// Executes commands in order against one ImportResult, adding strokes to one path per pen and
// counting segments against maxPoints.
class Plotter
{
public:
    Plotter(ImportResult &result, int maxPoints) : maxPoints(maxPoints), result(result) { initialise(); }

    bool run(const QByteArray &bytes)
    {
        HpglTokenizer tokenizer(bytes);
        HpglCommand command;
        while (tokenizer.next(command)) {
            ++commands;
            execute(command);
            // The cap is checked after each whole command; stroke and drawUserArc also stop early,
            // so one command cannot run far past it.
            if (points > maxPoints) {
                result.error = QStringLiteral("the plot draws more than %1 segments (arcs and circles counted by "
                                              "their chords), more than an engraver can burn")
                                   .arg(maxPoints);
                return false;
            }
        }
        // Stray bytes only produce a diagnostic; they never make the import fail.
        if (tokenizer.skippedBytes() > 0)
            result.diagnostics << QStringLiteral("%1 bytes that are no plotter instruction skipped")
                                      .arg(tokenizer.skippedBytes());
        return true;
    }

    // Every tokenized command counts, known or not; readPlt treats zero as not a plotter file.
    int commands = 0;
    // Segments drawn so far, with arcs counted by their chords.
    long long points = 0;
    const int maxPoints;
    // Pens in the order their paths were created, which fixes the order of the result's elements.
    QList<int> penOrder;
    QHash<int, QPainterPath> pens;

private:
    // Used for the initial state and for IN. Pen selection, position and the SC numbers are left
    // as they are.
    void initialise()
    {
        absolute = true;
        penDown = false;
        scaling = false;
        p1 = QPointF(0, 0);
        p2 = QPointF(10000, 7500);
        rotation = 0;
        dashes.clear();
    }

    // The scaling in force: a plotter point is origin + (user - (sc[0], sc[2])) * (fx, fy).
    void scaleFactors(QPointF &origin, double &fx, double &fy) const
    {
        // Example: with P1 (0,0), P2 (10000,7500) and SC 0,100,0,100, the factors are fx 100 and
        // fy 75. Isotropic scaling uses 75 on both axes and moves the origin right by (10000 -
        // 7500) / 2 = 1250. Type 2 takes sc[1] and sc[3] directly as plotter units per user unit.
        origin = p1;
        if (scaleType == 2) {
            fx = sc[1];
            fy = sc[3];
            return;
        }
        const double ux = sc[1] - sc[0];
        const double uy = sc[3] - sc[2];
        // A user range of zero width falls back to a factor of 1 instead of dividing by zero.
        fx = ux != 0 ? (p2.x() - p1.x()) / ux : 1;
        fy = uy != 0 ? (p2.y() - p1.y()) / uy : 1;
        if (scaleType == 1) {
            // Isotropic: the smaller factor on both axes, the drawing centred.
            const double f = std::min(std::abs(fx), std::abs(fy));
            const double sx = fx < 0 ? -f : f;
            const double sy = fy < 0 ? -f : f;
            origin += QPointF(((p2.x() - p1.x()) - ux * sx) / 2, ((p2.y() - p1.y()) - uy * sy) / 2);
            fx = sx;
            fy = sy;
        }
    }

    // User units to plotter units.
    QTransform userToPlotter() const
    {
        if (!scaling)
            return QTransform();
        QPointF origin;
        double fx = 1, fy = 1;
        scaleFactors(origin, fx, fy);
        // Maps user x to origin.x + (x - sc[0]) * fx, and likewise for y.
        return QTransform(fx, 0, 0, fy, origin.x() - sc[0] * fx, origin.y() - sc[2] * fy);
    }

    QPointF toPlotter(QPointF user) const { return userToPlotter().map(user); }

    // Plotter units back to user units (where arcs and circles are defined);
    // an axis scaled to nothing leaves every point at the user origin.
    QPointF toUser(QPointF plotter) const
    {
        // Inverts the diagonal transform one axis at a time.
        const QTransform t = userToPlotter();
        return QPointF(t.m11() != 0 ? (plotter.x() - t.dx()) / t.m11() : sc[0],
                       t.m22() != 0 ? (plotter.y() - t.dy()) / t.m22() : sc[2]);
    }

    // User units to millimetres of the drawing.
    QPointF userToDrawing(QPointF user) const { return toDrawing(toPlotter(user)); }

    // Plotter units to millimetres in the drawing, the rotation applied.
    QPointF toDrawing(QPointF plotter) const
    {
        // Rotation turns the millimetre result about the plotter origin, e.g. RO 90 sends (10, 0)
        // mm to (0, 10) mm.
        QPointF p = plotter / PlotterUnitsPerMm;
        switch (rotation) {
        case 90: return QPointF(-p.y(), p.x());
        case 180: return QPointF(-p.x(), -p.y());
        case 270: return QPointF(p.y(), -p.x());
        default: return p;
        }
    }

    // Pen 0 draws nothing. Any other pen gets its path on first use and is recorded in penOrder.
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
        // target is in plotter units; a non-finite or runaway point is skipped and the position
        // stays where it was.
        if (!ImportGeometry::finite(target) || std::abs(target.x()) > CoordinateLimit
            || std::abs(target.y()) > CoordinateLimit) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        if (penDown) {
            if (QPainterPath *path = drawingPath())
                stroke(*path, toDrawing(position), toDrawing(target));
        } else {
            // Moving with the pen up breaks the subpath and starts the line-type pattern afresh at
            // the next stroke.
            penLifted = true;
            restartDashes(dashPeriod / 100);
        }
        position = target;
    }

    // One straight piece of a pen-down stroke, in millimetres, dashed when a
    // line type is in force (the pattern goes on from one piece to the next).
    void stroke(QPainterPath &path, QPointF from, QPointF to)
    {
        if (dashes.isEmpty()) {
            // moveTo only when the path does not already end at from, or after a lift, so
            // consecutive pen-down moves stay one subpath.
            if (path.elementCount() == 0 || path.currentPosition() != from || penLifted)
                path.moveTo(from);
            path.lineTo(to);
            penLifted = false;
            ++points;
            return;
        }
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        // Zero-length and NaN pieces draw nothing and leave the pattern where it was.
        if (!(length > 0))
            return;
        double scale = dashPeriod / 100;
        if (adaptiveDashes) {
            // Whole patterns on every vector, each starting afresh.
            scale = length / std::max(1.0, std::round(length / dashPeriod)) / 100;
            restartDashes(scale);
        }
        double at = 0;
        // Even pattern entries are pen down and odd ones pen up. dashLeft carries the remainder
        // into the next piece, and the loop also ends at the segment cap.
        while (at < length && points <= maxPoints) {
            if (dashLeft <= 0) {
                // An entry of 0 percent is reached with nothing left and is passed over at once,
                // without drawing.
                dashIndex = (dashIndex + 1) % dashes.size();
                dashLeft = dashes.at(dashIndex) * scale;
                continue;
            }
            const double step = std::min(dashLeft, length - at);
            if (dashIndex % 2 == 0) {
                const QPointF a = from + (to - from) * (at / length);
                const QPointF b = from + (to - from) * ((at + step) / length);
                if (path.elementCount() == 0 || path.currentPosition() != a || penLifted)
                    path.moveTo(a);
                path.lineTo(b);
                penLifted = false;
                ++points;
            } else {
                penLifted = true;
            }
            at += step;
            dashLeft -= step;
            // Snapping rounding residue to zero keeps it from leaving hair-thin dashes.
            if (dashLeft < 1e-12)
                dashLeft = 0;
        }
    }

    // scale is millimetres per pattern percent.
    void restartDashes(double scale)
    {
        dashIndex = 0;
        dashLeft = dashes.isEmpty() ? 0 : dashes.first() * scale;
    }

    // LT type[,length[,mode]]: the HP-GL/2 patterns in percent of the pattern
    // length, pen down and up by turns; negative types fit whole patterns on
    // every vector.
    void lineType(const HpglCommand &c)
    {
        dashes.clear();
        // LT with no parameters returns to solid lines.
        if (c.numbers.isEmpty())
            return;
        const int type = selector(c.numbers[0]);
        static const QVector<double> patterns[] = {
            {},
            {},
            {50, 50},
            {70, 30},
            {80, 10, 0, 10},
            {70, 10, 10, 10},
            {50, 10, 10, 10, 10, 10},
            {70, 10, 0, 10, 0, 10},
            {50, 10, 0, 10, 10, 10, 0, 10},
        };
        const int index = std::abs(type);
        // Types 0 and ±1 are dots, which are drawn solid and reported.
        if (index <= 1) {
            result.skip(QStringLiteral("dotted line types (drawn solid)"));
            return;
        }
        if (index > 8) {
            result.skip(QStringLiteral("unknown line types (drawn solid)"));
            return;
        }
        dashes = patterns[index];
        adaptiveDashes = type < 0;
        // The default length is 4, taken as a percentage of the diagonal unless mode 1 makes it
        // millimetres.
        const double length = c.numbers.size() > 1 ? c.numbers[1] : 4;
        const int mode = c.numbers.size() > 2 ? selector(c.numbers[2]) : 0;
        // Relative: percent of the diagonal from P1 to P2; absolute: millimetres.
        const QPointF diagonal = (p2 - p1) / PlotterUnitsPerMm;
        // Example: with the default P1 and P2 the diagonal is hypot(250, 187.5) = 312.5 mm, so a
        // length of 4 gives a 12.5 mm pattern.
        dashPeriod = mode == 1 ? length : std::hypot(diagonal.x(), diagonal.y()) * length / 100;
        // A tiny, non-finite or huge period falls back to 4 percent of the diagonal, but never
        // below 0.01 mm.
        if (!(dashPeriod > 0.01) || !std::isfinite(dashPeriod) || dashPeriod > CoordinateLimit)
            dashPeriod = std::max(0.01, std::hypot(diagonal.x(), diagonal.y()) * 0.04);
        restartDashes(dashPeriod / 100);
    }

    void moveThrough(const HpglCommand &c)
    {
        const int pairs = c.numbers.size() / 2;
        // An odd count drops the last number and reports it.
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

    // PR and PA force their own mode for their points; PU and PD follow the mode in force.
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
    void drawAlways(const QPainterPath &outline, bool count = true)
    {
        // Pen state is ignored, but a pen is still selected so the shape has a path.
        ensurePen();
        QPainterPath *path = drawingPath();
        if (!path)
            return;
        if (!ImportGeometry::finite(outline.boundingRect().topLeft())
            || !ImportGeometry::finite(outline.boundingRect().bottomRight())) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        // The outline is appended as its own subpaths; count is false for CI and EA because their
        // segments were already counted as they were built.
        path->addPath(outline);
        if (count)
            points += outline.elementCount();
        // Whatever is drawn next starts a new subpath rather than joining this outline.
        penLifted = true;
    }

    // The chord angle of an arc or circle in degrees: its own parameter
    // (within the 0.5 to 180 a plotter accepts) or the plotter's 5.
    static double chordAngle(const HpglCommand &c, int index, bool *given = nullptr)
    {
        // A missing, zero or non-finite angle means the default of 5 degrees.
        const bool has = c.numbers.size() > index && std::isfinite(c.numbers[index]) && c.numbers[index] != 0;
        if (given)
            *given = has;
        return has ? std::clamp(std::abs(c.numbers[index]), 0.5, 180.0) : 5.0;
    }

    // Draws the arc of a circle of user units, t from t0 over sweep (radians),
    // mapped through the scaling: the ellipse a plotter draws. Chords of the
    // given angle when asked for (or when dashed), a smooth curve otherwise.
    // Returns false when the plot's segment cap is reached.
    bool drawUserArc(QPainterPath &path, QPointF centre, double radius, double t0, double sweep, double chord,
                     bool chords)
    {
        // Past a full turn the pen only goes over the same circle again.
        const double drawn = std::clamp(sweep, -2 * M_PI, 2 * M_PI);
        // Example: a 90 degree sweep with 5 degree chords gives 18 segments and a full circle
        // gives 72. The small tolerance keeps 18.0000001 from rounding up to 19.
        const int segments = std::max(1, int(std::ceil(std::abs(drawn) * 180 / M_PI / chord - 1e-9)));
        if (points + segments > maxPoints) {
            // The count is still added, so run sees the overflow after this command and stops.
            points += segments;
            return false;
        }
        auto at = [&](double t) {
            return userToDrawing(centre + QPointF(radius * std::cos(t), radius * std::sin(t)));
        };
        if (chords || !dashes.isEmpty()) {
            const QPointF first = at(t0);
            const bool full = std::abs(drawn) >= 2 * M_PI;
            QPointF previous = first;
            for (int i = 1; i <= segments; ++i) {
                // A full turn closes exactly.
                const QPointF next = full && i == segments ? first : at(t0 + drawn * i / segments);
                stroke(path, previous, next);
                previous = next;
            }
            return true;
        }
        // In the smooth case, the mapped radius vectors u and v are the ellipse's axes in
        // millimetres. These carry the scaling and rotation into appendArc.
        const QPointF cd = userToDrawing(centre);
        const QPointF u = userToDrawing(centre + QPointF(radius, 0)) - cd;
        const QPointF v = userToDrawing(centre + QPointF(0, radius)) - cd;
        const QPointF from = at(t0);
        if (path.elementCount() == 0 || path.currentPosition() != from || penLifted)
            path.moveTo(from);
        ImportGeometry::appendArc(path, cd, u, v, t0, drawn, true);
        penLifted = false;
        points += segments;
        return true;
    }

    void arc(const HpglCommand &c, bool relativeCentre)
    {
        if (c.numbers.size() < 3) {
            result.skip(QStringLiteral("incomplete arcs"));
            return;
        }
        // HP-GL defines arcs in user units: centre, radius and angles there.
        const QPointF start = toUser(position);
        QPointF centre(c.numbers[0], c.numbers[1]);
        if (relativeCentre)
            centre += start;
        // The sweep is in degrees; its sign gives the direction.
        const double sweep = c.numbers[2];
        const QPointF d = start - centre;
        const double radius = std::hypot(d.x(), d.y());
        if (!std::isfinite(sweep) || !std::isfinite(radius) || std::abs(sweep) > 1e6 || !ImportGeometry::finite(centre)) {
            result.skip(QStringLiteral("coordinates out of range"));
            return;
        }
        const double a0 = std::atan2(d.y(), d.x());
        const double a1 = a0 + sweep * M_PI / 180;
        // The end is found even when nothing is drawn, so arcs with the pen up still move the pen.
        const QPointF end = toPlotter(centre + QPointF(radius * std::cos(a1), radius * std::sin(a1)));
        if (penDown && radius > 0 && sweep != 0) {
            ensurePen();
            if (QPainterPath *path = drawingPath()) {
                bool chords = false;
                const double chord = chordAngle(c, 3, &chords);
                // At the cap the position is left unchanged; run is about to stop anyway.
                if (!drawUserArc(*path, centre, radius, a0, a1 - a0, chord, chords))
                    return;
            }
        }
        // Exactly where the next stroke starts.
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
            dashes.clear();
        } else if (name == "LT") {
            lineType(c);
        } else if (name == "SP") {
            // SP0 or SP without a number puts the pen away, so later strokes draw nothing.
            pen = c.numbers.isEmpty() ? 0 : selector(c.numbers[0]);
            if (pen < 0)
                pen = 0;
            penSelected = true;
            penLifted = true;
        } else if (name == "PU" || name == "PD") {
            // A continued PU or PD only adds points; the pen and mode were already set by its
            // first part.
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
            // A circle of user units around the pen, drawn whatever the pen
            // state; the pen stays at the centre.
            const double r = c.numbers[0];
            // CI is centred on the current pen position.
            const QPointF centre = toUser(position);
            if (!std::isfinite(r) || std::abs(r) > CoordinateLimit || !ImportGeometry::finite(centre))
                return result.skip(QStringLiteral("coordinates out of range"));
            if (r == 0)
                return;
            bool chords = false;
            const double chord = chordAngle(c, 1, &chords);
            QPainterPath circle;
            // The circle is built in a path of its own, with the lift state and pattern saved and
            // restored around it, so the stroke in progress carries on after it.
            const bool lifted = penLifted;
            penLifted = true;
            restartDashes(dashPeriod / 100);
            if (!drawUserArc(circle, centre, std::abs(r), 0, 2 * M_PI, chord, chords))
                return;
            // The path is closed only when solid; a dashed circle ends with its last dash.
            if (dashes.isEmpty())
                circle.closeSubpath();
            penLifted = lifted;
            restartDashes(dashPeriod / 100);
            drawAlways(circle, false);
        } else if (name == "AA" || name == "AR") {
            ensurePen();
            arc(c, name == "AR");
        } else if (name == "EA" || name == "ER") {
            if (c.numbers.size() < 2)
                return result.skip(QStringLiteral("incomplete rectangles"));
            QPointF corner(c.numbers[0], c.numbers[1]);
            // ER's corner is relative: only its scaled offset is added to the position.
            corner = name == "ER" ? position + (toPlotter(corner) - toPlotter(QPointF(0, 0))) : toPlotter(corner);
            const QPointF corners[] = {toDrawing(position), toDrawing(QPointF(corner.x(), position.y())),
                                       toDrawing(corner), toDrawing(QPointF(position.x(), corner.y()))};
            QPainterPath box;
            const bool lifted = penLifted;
            penLifted = true;
            restartDashes(dashPeriod / 100);
            // The four sides are stroked in turn, so a line type dashes the rectangle too.
            for (int i = 0; i < 4; ++i)
                stroke(box, corners[i], corners[(i + 1) % 4]);
            if (dashes.isEmpty())
                box.closeSubpath();
            penLifted = lifted;
            restartDashes(dashPeriod / 100);
            drawAlways(box, false);
        } else if (name == "SC") {
            if (c.numbers.size() < 4) {
                // SC with fewer than four numbers switches scaling off.
                scaling = false;
                return;
            }
            for (int i = 0; i < 4; ++i)
                sc[i] = c.numbers[i];
            scaleType = c.numbers.size() >= 5 ? selector(c.numbers[4]) : 0;
            scaling = true;
        } else if (name == "IP") {
            if (c.numbers.size() >= 2) {
                // IP with two numbers moves P1 there and shifts P2 by the same amount, so the
                // scaled area keeps its size.
                const QPointF shift = QPointF(c.numbers[0], c.numbers[1]) - p1;
                p1 = QPointF(c.numbers[0], c.numbers[1]);
                p2 = c.numbers.size() >= 4 ? QPointF(c.numbers[2], c.numbers[3]) : p2 + shift;
            } else {
                p1 = QPointF(0, 0);
                p2 = QPointF(10000, 7500);
            }
        } else if (name == "RO") {
            const int angle = c.numbers.isEmpty() ? 0 : selector(c.numbers[0]);
            // Any other angle, including an odd one such as 45, means no rotation.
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
    // When true, the next stroke starts with a moveTo instead of joining the path.
    bool penLifted = true;
    // The line type: pattern in percent, its length in millimetres, where the pen is in it.
    QVector<double> dashes;
    double dashPeriod = 1;
    bool adaptiveDashes = false;
    int dashIndex = 0;
    double dashLeft = 0;
    int pen = 0;
    // In plotter units, before rotation and the millimetre conversion.
    QPointF position;
    bool scaling = false;
    // User xmin, xmax, ymin and ymax, or the scale factors in place of xmax and ymax when the
    // scale type is 2.
    double sc[4] = {0, 1, 0, 1};
    int scaleType = 0;
    QPointF p1, p2;
    int rotation = 0;
};

} // namespace

ImportResult readPlt(const QByteArray &bytes, int maxPoints)
{
    ImportResult result;
    // A file of nothing but whitespace counts as empty.
    if (bytes.trimmed().isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    Plotter plotter(result, maxPoints);
    if (!plotter.run(bytes))
        return result;
    // Zero here means no two adjacent letters were found in the file.
    if (plotter.commands == 0) {
        result.error = QStringLiteral("not a plotter file (no HP-GL instruction)");
        return result;
    }
    for (int pen : qAsConst(plotter.penOrder)) {
        const QPainterPath &path = plotter.pens.value(pen);
        // A pen that was selected but never drew anything visible adds no element.
        if (path.isEmpty())
            continue;
        result.elements.append(ImportedElement{QStringLiteral("pen %1").arg(pen), path, false});
    }
    return result;
}
