/*
 * Reads an ASCII DXF drawing into an ImportResult of outline paths grouped by layer. checkDxf
 * first walks the raw group pairs: it rejects files that are not pairs, catches damaged numbers
 * and oversized counts, and reads the header's units, code page and version. It also builds the
 * body dxflib will read, while DxfEntityScan records what dxflib leaves out. dxflib then reads
 * that body into a Collector, which keeps model entities and block definitions in their own
 * coordinates, with polylines and splines held as raw points until readDxf turns them into paths.
 * The Expander finally walks the model, placing inserts recursively under depth, entity and
 * placement budgets, and merges each world path into one element per layer and kind.
 */
#include "import/dxfimport.h"

#include "import/dxfentityscan.h"
#include "import/importgeometry.h"
#include "import/mtext.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QHash>
#include <QTextCodec>
#include <QTransform>
#include <QVector>

#include <cmath>
#include <exception>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

using ImportGeometry::appendArc;
using ImportGeometry::appendBulge;

// Beyond these a drawing is taken as hostile or broken rather than drawn.
constexpr int MaxInsertDepth = 32;
// Entity instances after expansion: an entity inside a block counts once for every placement of
// that block.
constexpr long long MaxEntityInstances = MaxDxfEntityInstances;
// Placements of blocks, counted apart so that arrays of empty blocks end too.
constexpr long long MaxPlacements = 10 * MaxEntityInstances;
// Straight segments per non-empty knot span when a spline with control points is flattened; a
// cubic with 5 control points and a clamped uniform knot vector has 2 spans, so 48 segments.
constexpr int SplineSamplesPerSpan = 24;

// ---- Checks before dxflib sees the bytes ----------------------------------

struct DxfHeader
{
    // The $INSUNITS value as read; it stays 0 when the header has none, which dxfUnitScale maps to
    // its first, millimetre entry.
    int insUnits = 0;
    // The $DWGCODEPAGE value upper-cased, for example ANSI_1252; TextDecoder derives its codec
    // from it.
    QByteArray codePage;
    // The $ACADVER value upper-cased; TextDecoder compares it as bytes with AC1021 to choose
    // UTF-8.
    QByteArray version;
    // The pairs dxflib gets: up to the EOF marker, every line short enough
    // for its line buffer (a longer line makes it loop for ever).
    QByteArray body;
    // Values cut to MaxValueLength; readDxf reports them in a single diagnostic.
    int shortenedLines = 0;
    // Fed every pair during the walk; its entities are added to the collector only after dxflib
    // has read the body.
    DxfEntityScan scan;
};

// dxflib reads lines into a buffer of DL_DXF_MAXLINE bytes.
constexpr int MaxValueLength = 1000;
// Size of the pieces an over-long MText value is cut into: a 600-byte text becomes two code-3
// chunks of 250 and a last 100 under its own code.
constexpr int MTextChunkLength = 250;

// Writes one pair as two lines, the code and then the value, in the form dxflib reads from the
// stream.
void appendPair(QByteArray &body, int code, const QByteArray &value)
{
    body += QByteArray::number(code);
    body += '\n';
    body += value;
    body += '\n';
}

// Walks the group-code/value pairs: the file must be pairs of an integer code
// and a value, must have a section, and the counts dxflib allocates for must
// fit the file. Returns an empty text when dxflib may read it.
QString checkDxf(const QByteArray &bytes, DxfHeader &header)
{
    // A file of whitespace only counts as empty; this is reported before the binary check.
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    if (bytes.startsWith("AutoCAD Binary DXF"))
        return QStringLiteral("this is a binary DXF drawing, which cannot be read; save it as an ASCII DXF");

    // The file size bounds the counts checked below: a 1000-byte file allows at most 251 items per
    // count.
    const long long size = bytes.size();
    // Every counted item takes at least two short lines of the file.
    const long long countLimit = size / 4 + 1;
    // lineNumber is 1-based once a line has been read, so messages name the line just taken.
    int pos = 0;
    int lineNumber = 0;
    // Each line is returned trimmed, which drops the CR of CRLF files and the padding of group
    // codes. A last line without a newline is still returned, and false comes only once pos has
    // passed the end.
    auto nextLine = [&](QByteArray &line) {
        if (pos >= bytes.size())
            return false;
        int end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        line = bytes.mid(pos, end - pos).trimmed();
        pos = end + 1;
        ++lineNumber;
        return true;
    };

    header.body.reserve(bytes.size() + 64);
    QByteArray codeLine;
    QByteArray value;
    QByteArray section;
    QByteArray entity;
    QByteArray variable;
    // expectSectionName is set only by a 0/SECTION pair, so only the next code 2 names the
    // section; embeddedObject stays set until the next code 0.
    bool sawSection = false;
    bool expectSectionName = false;
    bool embeddedObject = false;
    while (nextLine(codeLine)) {
        // Blank lines at the very end stop the walk rather than failing as a group code.
        if (codeLine.isEmpty() && pos >= bytes.size())
            break;
        bool ok = false;
        const int code = codeLine.toInt(&ok);
        // Codes must be integers from 0 to 1071; anything else, such as text where a code belongs,
        // means the pairs are out of step or the file is not DXF.
        if (!ok || code < 0 || code > 1071)
            return QStringLiteral("not a DXF drawing (line %1 should hold a group code)").arg(lineNumber);
        // A code line with no value line after it.
        if (!nextLine(value))
            return QStringLiteral("the drawing ends in the middle of a group (line %1)").arg(lineNumber);
        // The group code ranges whose values are real numbers in DXF.
        const bool real = (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
            || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
        if (real) {
            // dxflib would read a damaged number as 0 and draw it there.
            const double number = value.toDouble(&ok);
            // NaN and infinity parse as doubles but are refused like text; the message quotes at
            // most 40 bytes of the value.
            if (!ok || !std::isfinite(number))
                return QStringLiteral("line %1 holds \"%2\" where a number belongs")
                    .arg(lineNumber)
                    .arg(QString::fromLatin1(value.left(40)));
        }
        // The scan sees every pair, including those dropped or cut below, with the section as it
        // stood before this pair; the code 2 pair that names a section therefore arrives with the
        // old one.
        header.scan.pair(section, code, value);
        // Every code 0 starts a new object and so ends an embedded-object run.
        if (code == 0) {
            embeddedObject = false;
        } else if (code == 101 && entity == "MTEXT" && value.startsWith("Embedded Object")) {
            // Newer CAD programs repeat an MText's insertion point, size and
            // direction in other meanings (and add column data) after this
            // marker; dxflib would take the last value of each code.
            embeddedObject = true;
        }
        // Pairs from the marker up to the next code 0 stay out of the body; the scan has already
        // seen them.
        if (embeddedObject) {
            // Not handed on.
        } else if (value.size() <= MaxValueLength) {
            appendPair(header.body, code, value);
        } else if (entity == "MTEXT" && (code == 1 || code == 3)) {
            // Long texts go on as the chunks multi-line texts are made of.
            for (int at = 0; at < value.size(); at += MTextChunkLength) {
                // Every chunk but the last goes as code 3, and the last keeps the original code;
                // dxflib collects this shape through addMTextChunk and addMText.
                const bool last = at + MTextChunkLength >= value.size();
                appendPair(header.body, last ? code : 3, value.mid(at, MTextChunkLength));
            }
        } else {
            // Other long values are cut rather than split, and each cut is counted.
            appendPair(header.body, code, value.left(MaxValueLength));
            ++header.shortenedLines;
        }
        // Object and section tracking happens after the pair is written, so the EOF pair itself
        // reaches dxflib before the walk stops.
        if (code == 0) {
            entity = value;
            expectSectionName = value == "SECTION";
            if (value == "SECTION")
                sawSection = true;
            else if (value == "ENDSEC")
                section.clear();
            else if (value == "EOF")
                break;
            continue;
        }
        // Only the code 2 right after 0/SECTION names a section; later code 2 pairs are block or
        // entity names.
        if (code == 2 && expectSectionName) {
            section = value;
            expectSectionName = false;
            continue;
        }
        if (section == "HEADER") {
            // Header variables come as a code 9 name followed by its value pairs; only three are
            // kept.
            if (code == 9) {
                variable = value;
            } else if (variable == "$INSUNITS" && code == 70) {
                // toInt gives 0 for unreadable text, the same as a missing $INSUNITS.
                header.insUnits = value.toInt();
            } else if (variable == "$DWGCODEPAGE" && code == 3) {
                header.codePage = value.toUpper();
            } else if (variable == "$ACADVER" && code == 1) {
                header.version = value.toUpper();
            }
            // No continue: dxflib reads an entity wherever it stands, in a
            // header whose end is missing as well, so its counts are checked there too.
        }
        // The counts dxflib reserves memory for before reading the items.
        const bool counted = (entity == "LWPOLYLINE" && code == 90)
            || (entity == "SPLINE" && (code == 72 || code == 73 || code == 74))
            || (entity == "HATCH" && (code == 91 || code == 92 || code == 93 || code == 95 || code == 96))
            || (entity == "LEADER" && code == 76);
        // A negative, unreadable or too large count stops the import before dxflib reserves memory
        // for it; in a 400-byte file a LWPOLYLINE may claim at most 101 vertices.
        if (counted) {
            const long long count = value.toLongLong(&ok);
            if (!ok || count < 0 || count > countLimit)
                return QStringLiteral("a %1 entity claims %2 items, more than a file of %3 bytes can hold")
                    .arg(QString::fromLatin1(entity), QString::fromLatin1(value))
                    .arg(size);
        }
    }
    // Pairs alone are not enough: a drawing must open at least one section.
    if (!sawSection)
        return QStringLiteral("not a DXF drawing (no section)");
    // The scan is closed only on the path that returns success, after its last pair.
    header.scan.finish();
    // An empty text means the bytes may be passed to dxflib.
    return QString();
}

// ---- Text decoding --------------------------------------------------------

class TextDecoder
{
public:
    // Chooses once per drawing between UTF-8, a codec named from the ANSI_ code page, or the
    // guessing fallback in operator().
    explicit TextDecoder(const DxfHeader &header)
    {
        // From R2007 (AC1021) on, texts are UTF-8.
        if (header.version >= "AC1021") {
            // The versions are compared as byte strings: AC1018 falls below AC1021 and AC1024
            // above it, and an empty version falls below.
            utf8 = true;
            return;
        }
        const QByteArray page = header.codePage;
        QByteArray name;
        // ANSI_1252 gives the number 1252 and the codec windows-1252, and ANSI_936 gives GBK;
        // numbers not listed leave the name empty.
        if (page.startsWith("ANSI_")) {
            const int number = page.mid(5).toInt();
            if (number == 936)
                name = "GBK";
            else if (number == 932)
                name = "Shift_JIS";
            else if (number == 949)
                name = "windows-949";
            else if (number == 950)
                name = "Big5";
            else if (number == 874 || (number >= 1250 && number <= 1258))
                name = "windows-" + QByteArray::number(number);
        } else if (page == "UTF8" || page == "UTF-8") {
            utf8 = true;
            return;
        }
        // codecForName may return null when Qt lacks the codec, which leads to the same fallback
        // as an unknown page.
        codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
    }

    // Converts a string from dxflib; with no codec and no UTF-8 flag, each text is first tried as
    // UTF-8.
    QString operator()(const std::string &text) const
    {
        const QByteArray bytes = QByteArray::fromStdString(text);
        if (utf8)
            return QString::fromUtf8(bytes);
        if (codec)
            return codec->toUnicode(bytes);
        // Unknown code page: UTF-8 when the bytes are valid UTF-8, else GBK.
        QTextCodec::ConverterState state;
        const QString asUtf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        // A single invalid sequence rejects the UTF-8 reading for the whole text.
        if (state.invalidChars == 0)
            return asUtf8;
        QTextCodec *gbk = QTextCodec::codecForName("GBK");
        // Latin-1 is the last resort when Qt has no GBK codec.
        return gbk ? gbk->toUnicode(bytes) : QString::fromLatin1(bytes);
    }

private:
    bool utf8 = false;
    QTextCodec *codec = nullptr;
};

// ---- Entities as read -----------------------------------------------------

struct Vertex
{
    QPointF p;
    double bulge = 0;
};

// One entity as read, still in its own coordinates. Shape keeps a finished path, Polyline and
// Spline keep raw points until readDxf builds their paths and clears the points, Insert keeps a
// placement and Counted keeps only a label.
struct Entity
{
    enum Kind { Shape, Polyline, Spline, Insert, Counted } kind = Shape;
    // Counted: what it is counted as where it is placed.
    QString countedAs;
    // The decoded layer name with its case kept; hiddenLayers is searched with it upper-cased.
    QString layer;
    // From the entity's own coordinate system to world x/y.
    QTransform ocs;
    // The extrusion direction; the default +z gives an identity ocs.
    double normal[3] = {0, 0, 1};
    double elevation = 0;
    QPainterPath path; // Shape: the outline in entity coordinates
    // Text outlines go into an element of their own per layer.
    bool text = false;

    // Polyline
    QVector<Vertex> vertices;
    bool closed = false;
    bool world = false; // 3-D polyline: world coordinates, no bulges
    // Set when any vertex or control point fails sane; the whole path is then dropped when the
    // points are turned into paths.
    bool outOfRange = false;

    // Spline
    int degree = 3;
    // Bit 1 marks a closed spline.
    int splineFlags = 0;
    QVector<QPointF> control;
    QVector<double> weights;
    QVector<QPointF> fit;
    QVector<double> knots;

    // Insert
    QString block;
    QPointF insertPoint;
    double scaleX = 1, scaleY = 1, angle = 0;
    // Array counts of an insert; values below 1 are treated as 1 during expansion.
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
};

// A block definition: its base point is moved onto the insertion point, and its entities are in
// block coordinates.
struct Block
{
    QPointF base;
    QList<Entity> entities;
};

// Builds the 2-D part of the object-coordinate mapping: the x and y axes of the entity's plane
// projected onto world x/y, plus the elevation shift. A null, zero-length, non-finite or +z normal
// gives the identity.
QTransform ocsTransform(const double *direction, double elevation)
{
    if (!direction)
        return QTransform();
    double n[3] = {direction[0], direction[1], direction[2]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length))
        return QTransform();
    for (double &c : n)
        c /= length;
    // A +z normal is the world system itself; -z falls through to the arbitrary-axis rule and
    // mirrors.
    if (std::abs(n[0]) < 1e-12 && std::abs(n[1]) < 1e-12 && n[2] > 0)
        return QTransform();
    // The arbitrary-axis rule: the entity's x axis is world y (or z) crossed with the normal.
    double ax[3];
    // Normals within 1/64 of the z axis use world y. For example, the normal (0,0,-1) gives ax =
    // (-1,0,0) and ay = (0,1,0), a mirror in x.
    if (std::abs(n[0]) < 1.0 / 64 && std::abs(n[1]) < 1.0 / 64) {
        ax[0] = n[2]; // (0,1,0) x n
        ax[1] = 0;
        ax[2] = -n[0];
    } else {
        ax[0] = -n[1]; // (0,0,1) x n
        ax[1] = n[0];
        ax[2] = 0;
    }
    const double al = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double &c : ax)
        c /= al;
    // ay = n × ax completes the frame; n and ax are unit length and perpendicular, so ay is unit
    // length too.
    const double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2], n[0] * ax[1] - n[1] * ax[0]};
    // Projected onto the drawing plane; the entity's plane lies `elevation` along the normal.
    const double dx = std::isfinite(elevation) ? elevation * n[0] : 0;
    const double dy = std::isfinite(elevation) ? elevation * n[1] : 0;
    // Entity x maps to (ax0, ax1) and entity y to (ay0, ay1); the z components of both axes are
    // dropped.
    return QTransform(ax[0], ax[1], ay[0], ay[1], dx, dy);
}

// ---- The collector dxflib calls -------------------------------------------

// Coordinates beyond a million kilometres are damage, not drawing (and Qt
// drops points beyond 1e128 without telling).
bool sane(std::initializer_list<double> values)
{
    for (double v : values) {
        // NaN fails isfinite, so one damaged value rejects the whole set.
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    }
    return true;
}

// The direction of an MText's first line: its x-axis vector when it has one
// (in every quadrant), its rotation otherwise.
double mtextAngle(const DL_MTextData &d)
{
    // A direction of (0,-1) gives -π/2; a zero or unusable vector falls back to the angle, and a
    // non-finite angle to 0.
    if (sane({d.dirx, d.diry}) && (d.dirx != 0 || d.diry != 0))
        return std::atan2(d.diry, d.dirx);
    return std::isfinite(d.angle) ? d.angle : 0;
}

// Receives dxflib's callbacks and keeps each entity either in the model or in the block being
// defined. Polylines and splines are appended first and then filled by the vertex, control point,
// fit point and knot callbacks that follow, through their stored indices.
class Collector : public DL_CreationAdapter
{
public:
    Collector(const TextDecoder &decode, ImportResult &result) : decode(decode), result(result) {}

    QList<Entity> model;
    QHash<QString, Block> blocks;
    // Keyed by upper-cased name; a layer missing here counts as shown.
    QHash<QString, bool> hiddenLayers;

    void addLayer(const DL_LayerData &data) override
    {
        // Flag bit 1, the off flag or a negative colour each hide the layer.
        const bool hidden = (data.flags & 1) || data.off || getAttributes().getColor() < 0;
        hiddenLayers.insert(decode(data.name).toUpper(), hidden);
    }

    void addBlock(const DL_BlockData &data) override
    {
        // Block names are upper-cased so that inserts and scanned entities find them whatever
        // their case; a later block with the same name replaces the earlier one.
        currentBlock = decode(data.name).toUpper();
        Block block;
        block.base = QPointF(data.bpx, data.bpy);
        blocks.insert(currentBlock, block);
        inBlock = true;
    }

    void endBlock() override
    {
        inBlock = false;
        currentBlock.clear();
    }

    void addLine(const DL_LineData &d) override
    {
        if (!sane({d.x1, d.y1, d.x2, d.y2})) {
            outOfRange();
            return;
        }
        // begin returns null for paper-space entities, which are only reported.
        Entity *e = begin(Entity::Shape, false);
        if (!e)
            return;
        e->ocs = QTransform(); // lines are in world coordinates
        e->path.moveTo(d.x1, d.y1);
        e->path.lineTo(d.x2, d.y2);
    }

    void addCircle(const DL_CircleData &d) override
    {
        // cz is the elevation along the normal, so a circle in a tilted plane lands where its OCS
        // puts it.
        if (!sane({d.cx, d.cy, d.cz, d.radius})) {
            outOfRange();
            return;
        }
        Entity *e = begin(Entity::Shape, false, d.cz);
        if (!e)
            return;
        // A full turn from angle 0, closed so that it ends as a ring.
        appendArc(e->path, QPointF(d.cx, d.cy), QPointF(d.radius, 0), QPointF(0, d.radius), 0, 2 * M_PI);
        e->path.closeSubpath();
    }

    void addArc(const DL_ArcData &d) override
    {
        if (!sane({d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2})) {
            outOfRange();
            return;
        }
        Entity *e = begin(Entity::Shape, false, d.cz);
        if (!e)
            return;
        // Angles are degrees counter-clockwise. The sweep is brought into (0, 360]: 350° to 10°
        // gives 20°, and equal angles give a full circle.
        const double a1 = d.angle1 * M_PI / 180;
        double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
        if (sweep <= 0)
            sweep += 360;
        appendArc(e->path, QPointF(d.cx, d.cy), QPointF(d.radius, 0), QPointF(0, d.radius), a1, sweep * M_PI / 180);
    }

    void addEllipse(const DL_EllipseData &d) override
    {
        if (!sane({d.cx, d.cy, d.mx, d.my, d.ratio, d.angle1, d.angle2})) {
            outOfRange();
            return;
        }
        Entity *e = begin(Entity::Shape, false);
        if (!e)
            return;
        // World coordinates; the normal only decides on which side the minor axis lies.
        const double *n = getExtrusion() ? getExtrusion()->getDirection() : nullptr;
        const double side = (n && n[2] < 0) ? -1 : 1;
        e->ocs = QTransform();
        const QPointF u(d.mx, d.my);
        // v is u turned a quarter turn and scaled by the ratio. A major axis of (2,0) with ratio
        // 0.5 gives (0,1), or (0,-1) when the normal points down.
        const QPointF v(-d.my * d.ratio * side, d.mx * d.ratio * side);
        double sweep = d.angle2 - d.angle1;
        if (!std::isfinite(sweep))
            return;
        // Parameters are radians. An end before the start wraps by 2π, and a zero sweep becomes a
        // full ellipse, which is then closed.
        sweep = std::fmod(sweep, 2 * M_PI);
        if (sweep <= 1e-12)
            sweep += 2 * M_PI;
        appendArc(e->path, QPointF(d.cx, d.cy), u, v, d.angle1, sweep);
        if (std::abs(sweep - 2 * M_PI) < 1e-9)
            e->path.closeSubpath();
    }

    void addPolyline(const DL_PolylineData &d) override
    {
        // Any polyline still open stops taking vertices.
        openPolyline = -1;
        // Flags 16 and 64 mark mesh and polyface polylines, which are reported and not read; their
        // vertices then find openPolyline at -1 and are dropped.
        if (d.flags & (16 | 64)) {
            result.skip(QStringLiteral("polyface and mesh polylines"));
            return;
        }
        Entity *e = begin(Entity::Polyline, false, d.elevation);
        if (!e)
            return;
        e->closed = d.flags & 1;
        e->world = d.flags & 8;
        if (e->world)
            e->ocs = QTransform();
        // An index into the current target list. Any later begin resets it, so vertices reach only
        // this polyline.
        openPolyline = target().size() - 1;
    }

    void addVertex(const DL_VertexData &d) override
    {
        // Vertices that arrive without an open polyline are ignored.
        if (openPolyline < 0 || openPolyline >= target().size())
            return;
        Entity &e = target()[openPolyline];
        // A bad vertex is still appended; the flag drops the whole polyline later.
        if (!sane({d.x, d.y, d.z, d.bulge}))
            e.outOfRange = true;
        // Old-style 2-D polylines carry their elevation in the vertices' z.
        if (e.vertices.isEmpty() && !e.world && e.elevation == 0 && d.z != 0 && std::isfinite(d.z)) {
            // The first vertex's z becomes the elevation only when none was given. With a +z
            // normal this shifts nothing, because ocsTransform returns the identity for it.
            e.elevation = d.z;
            e.ocs = ocsTransform(e.normal, d.z);
        }
        e.vertices.append(Vertex{QPointF(d.x, d.y), d.bulge});
    }

    void addSpline(const DL_SplineData &d) override
    {
        openSpline = -1;
        Entity *e = begin(Entity::Spline, false);
        if (!e)
            return;
        e->ocs = QTransform();
        e->degree = int(d.degree);
        e->splineFlags = d.flags;
        // Set after begin has reset it, so that the following control points, fit points and knots
        // find this spline.
        openSpline = target().size() - 1;
    }

    void addControlPoint(const DL_ControlPointData &d) override
    {
        // Control points reach the spline only while openSpline is valid in the current target.
        if (Entity *e = spline()) {
            if (!sane({d.x, d.y, d.w}))
                e->outOfRange = true;
            e->control.append(QPointF(d.x, d.y));
            // Weights are appended in step with the control points; non-positive weights become 1
            // when the path is built.
            e->weights.append(d.w);
        }
    }

    void addFitPoint(const DL_FitPointData &d) override
    {
        if (Entity *e = spline()) {
            if (!sane({d.x, d.y}))
                e->outOfRange = true;
            e->fit.append(QPointF(d.x, d.y));
        }
    }

    void addKnot(const DL_KnotData &d) override
    {
        if (Entity *e = spline())
            e->knots.append(d.k);
    }

    void addInsert(const DL_InsertData &d) override
    {
        // Any bad placement value, including scale, angle or spacing, drops the insert.
        if (!sane({d.ipx, d.ipy, d.ipz, d.sx, d.sy, d.angle, d.colSp, d.rowSp})) {
            outOfRange();
            return;
        }
        Entity *e = begin(Entity::Insert, false, d.ipz);
        if (!e)
            return;
        // Upper-cased to match the keys addBlock uses.
        e->block = decode(d.name).toUpper();
        e->insertPoint = QPointF(d.ipx, d.ipy);
        e->scaleX = d.sx;
        e->scaleY = d.sy;
        e->angle = d.angle;
        e->columns = d.cols;
        e->rows = d.rows;
        e->columnSpacing = d.colSp;
        e->rowSpacing = d.rowSp;
    }

    // Collects the chunks checkDxf splits long texts into, until addMText ends the text.
    void addMTextChunk(const std::string &text) override { mtextChunks += text; }

    void addMText(const DL_MTextData &d) override
    {
        // The chunks come first, then the final part under code 1; the buffer is emptied even when
        // the text is dropped later.
        const std::string whole = mtextChunks + d.text;
        mtextChunks.clear();
        // Appended first, so that a text without a height can be taken out again with removeLast.
        Entity *e = begin(Entity::Shape, true);
        if (!e)
            return;
        e->ocs = QTransform();
        const double height = d.height;
        if (!(height > 0) || !std::isfinite(height)) {
            result.skip(QStringLiteral("texts without a height"));
            target().removeLast();
            return;
        }
        // A reference rectangle width wraps the paragraphs.
        const double wrapWidth = sane({d.width}) ? d.width : 0;
        const QList<MTextLine> lines = wrapMText(parseMText(decode(whole), height), wrapWidth);
        // Factors outside (0, 100) fall back to 1.
        const double spacingFactor = d.lineSpacingFactor > 0 && d.lineSpacingFactor < 100 ? d.lineSpacingFactor : 1;
        const double pitch = height * 5.0 / 3.0 * spacingFactor;
        QPainterPath block;
        double width = 0;
        double firstHeight = height;
        // Lines go downward from the insertion point: the baseline of line i sits at -(first line
        // height) - i·pitch, so the block starts at y = 0.
        for (int i = 0; i < lines.size(); ++i) {
            double x = 0;
            double lineHeight = 0;
            QPainterPath line;
            for (const MTextRun &run : lines.at(i)) {
                double advance = 0;
                const QPainterPath glyphs = textOutline(run.text, run.height, QString(), &advance);
                line.addPath(glyphs.translated(x, 0));
                x += advance;
                lineHeight = std::max(lineHeight, run.height);
            }
            // The tallest run of the first line sets the drop to the first baseline; an empty
            // first line keeps the nominal height.
            if (i == 0 && lineHeight > 0)
                firstHeight = lineHeight;
            width = std::max(width, x);
            block.addPath(line.translated(0, -firstHeight - i * pitch));
        }
        const double blockHeight = firstHeight + (lines.size() - 1) * pitch;
        // Attachment points 1 to 9 run in rows of three; an invalid value is read as 1. Attachment
        // 5 gives column 1 and row 1, a shift of (-width/2, blockHeight/2), which puts the block's
        // centre on the insertion point.
        const int attachment = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint : 1;
        const int column = (attachment - 1) % 3;
        const int row = (attachment - 1) / 3;
        const QPointF shift(-column * width / 2, row * blockHeight / 2);
        // QTransform applies the last call first: the shift is made in text space, then the text
        // is rotated, then moved to the insertion point.
        QTransform place;
        place.translate(d.ipx, d.ipy);
        place.rotateRadians(mtextAngle(d));
        place.translate(shift.x(), shift.y());
        e->path = place.map(block);
    }

    void addText(const DL_TextData &d) override
    {
        if (!sane({d.ipx, d.ipy, d.height, d.angle})) {
            outOfRange();
            return;
        }
        Entity *e = begin(Entity::Shape, true, d.ipz);
        if (!e)
            return;
        if (!(d.height > 0) || !std::isfinite(d.height)) {
            result.skip(QStringLiteral("texts without a height"));
            target().removeLast();
            return;
        }
        double advance = 0;
        QPainterPath glyphs = textOutline(replaceDxfSpecials(decode(d.text)), d.height, QString(), &advance);
        // The width factor stretches the glyphs and the advance alike; an unusable factor gives 1.
        const double widthFactor = d.xScaleFactor > 0 && std::isfinite(d.xScaleFactor) ? d.xScaleFactor : 1;
        glyphs = QTransform::fromScale(widthFactor, 1).map(glyphs);
        advance *= widthFactor;
        // h: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit; v: 0 baseline, 1 bottom, 2
        // middle, 3 top, following the DXF TEXT justification codes.
        const int h = d.hJustification;
        const int v = d.vJustification;
        QPointF anchor(d.ipx, d.ipy);
        double angle = std::isfinite(d.angle) ? d.angle : 0;
        QTransform fit;
        // Without a usable second point the text is placed at its first.
        const bool second = sane({d.apx, d.apy});
        // Any justification other than left on the baseline is placed at the second point when
        // that point is usable.
        if ((h != 0 || v != 0) && second)
            anchor = QPointF(d.apx, d.apy);
        if ((h == 3 || h == 5) && v == 0 && second) {
            // Aligned / fit: the text runs from the first point to the second.
            const QPointF run = QPointF(d.apx, d.apy) - QPointF(d.ipx, d.ipy);
            const double length = std::hypot(run.x(), run.y());
            if (length > 0 && advance > 0) {
                angle = std::atan2(run.y(), run.x());
                // Aligned (3) scales both ways so that the advance equals the run's length, while
                // fit (5) stretches x only. An advance of 10 and a run of 20 give a scale of 2.
                fit.scale(length / advance, h == 3 ? length / advance : 1);
            }
            // Both ends come from the first point; the rotation and the scale carry the text to
            // the second.
            anchor = QPointF(d.ipx, d.ipy);
        } else {
            double dx = 0;
            double dy = 0;
            if (h == 1 || h == 4)
                dx = -advance / 2;
            else if (h == 2)
                dx = -advance;
            // Middle (h = 4 on the baseline) and v = 2 shift by half the nominal height. Bottom
            // moves the smallest y of the outlines onto the anchor, and top shifts by the full
            // height.
            if (h == 4 && v == 0)
                dy = -d.height / 2;
            else if (v == 1)
                dy = -glyphs.boundingRect().top();
            else if (v == 2)
                dy = -d.height / 2;
            else if (v == 3)
                dy = -d.height;
            glyphs.translate(dx, dy);
        }
        // Generation flag 2 mirrors in x and flag 4 mirrors in y, about the anchor and before
        // rotation.
        if (d.textGenerationFlags & 2)
            fit.scale(-1, 1);
        if (d.textGenerationFlags & 4)
            fit.scale(1, -1);
        // Row-vector order: the fit applies first, then the rotation, then the move to the anchor.
        const QTransform place = fit * QTransform().rotateRadians(angle) * QTransform::fromTranslate(anchor.x(), anchor.y());
        e->path = place.map(glyphs);
    }

    // What dxflib does not read, placed where it stands in the drawing.
    void addScanned(const QList<ScannedEntity> &scanned)
    {
        for (const ScannedEntity &s : scanned) {
            // Paper space is reported in the same words begin uses for dxflib's entities.
            if (s.paperSpace) {
                result.skip(QStringLiteral("paper-space entities"));
                continue;
            }
            // A block's entities go into that block, found by decoded, upper-cased name; those
            // whose block was never defined are dropped without a report.
            QList<Entity> *entities = &model;
            if (!s.block.isEmpty()) {
                const auto block = blocks.find(decode(s.block.toStdString()).toUpper());
                if (block == blocks.end())
                    continue;
                entities = &block->entities;
            }
            Entity e;
            e.layer = decode(s.layer.toStdString());
            if (s.countedAs.isEmpty()) {
                // Scanned paths are already in world coordinates, and the default ocs is the
                // identity.
                e.path = s.path;
            } else {
                e.kind = Entity::Counted;
                e.countedAs = s.countedAs;
            }
            entities->append(e);
        }
    }

    // Kinds that are not drawn, counted so the user hears of them.
    // Dimensions are counted while the pairs are checked, every kind of them.
    void addPoint(const DL_PointData &) override { counted(QStringLiteral("points")); }
    void add3dFace(const DL_3dFaceData &) override { counted(QStringLiteral("3-D faces")); }
    void addSolid(const DL_SolidData &) override { counted(QStringLiteral("solids")); }
    void addTrace(const DL_TraceData &) override { counted(QStringLiteral("traces")); }
    void addHatch(const DL_HatchData &) override { counted(QStringLiteral("hatches")); }
    void addImage(const DL_ImageData &) override { counted(QStringLiteral("pictures")); }
    void addLeader(const DL_LeaderData &) override { counted(QStringLiteral("leaders")); }
    void addXLine(const DL_XLineData &) override { counted(QStringLiteral("construction lines")); }
    void addRay(const DL_RayData &) override { counted(QStringLiteral("rays")); }
    void addAttribute(const DL_AttributeData &) override { counted(QStringLiteral("block attributes")); }

private:
    // Every entity between addBlock and endBlock goes into that block.
    QList<Entity> &target() { return inBlock ? blocks[currentBlock].entities : model; }

    Entity *spline()
    {
        if (openSpline < 0 || openSpline >= target().size())
            return nullptr;
        return &target()[openSpline];
    }

    // Counted where it is placed: a block that is never inserted counts nothing.
    void counted(const QString &what)
    {
        // begin has already refused paper space, so those entities are reported as paper-space
        // entities rather than by their kind.
        if (Entity *e = begin(Entity::Counted, false))
            e->countedAs = what;
    }
    // Also closes any open polyline or spline, so that the following points are not added to an
    // earlier entity.
    void outOfRange()
    {
        openPolyline = -1;
        openSpline = -1;
        result.skip(QStringLiteral("entities with coordinates out of range"));
    }

    // Starts every entity. It resets the open polyline and spline, refuses paper space, and copies
    // the layer and extrusion from dxflib's current attributes. It then builds the ocs from the
    // normal and elevation. The pointer it returns is valid only until the target list changes.
    Entity *begin(Entity::Kind kind, bool text, double elevation = 0)
    {
        openPolyline = -1;
        openSpline = -1;
        const DL_Attributes attributes = getAttributes();
        if (attributes.isInPaperSpace()) {
            result.skip(QStringLiteral("paper-space entities"));
            return nullptr;
        }
        Entity e;
        e.kind = kind;
        e.text = text;
        e.layer = decode(attributes.getLayer());
        if (getExtrusion() && getExtrusion()->getDirection()) {
            const double *n = getExtrusion()->getDirection();
            e.normal[0] = n[0];
            e.normal[1] = n[1];
            e.normal[2] = n[2];
        }
        e.elevation = elevation;
        e.ocs = ocsTransform(e.normal, elevation);
        target().append(e);
        return &target().last();
    }

    const TextDecoder &decode;
    ImportResult &result;
    bool inBlock = false;
    QString currentBlock;
    int openPolyline = -1;
    int openSpline = -1;
    std::string mtextChunks;
};

// ---- Splines ---------------------------------------------------------------

// A point of the rational B-spline at u (de Boor on homogeneous points).
QPointF deBoor(int p, const QVector<double> &U, const QVector<QPointF> &P, const QVector<double> &W, double u)
{
    // Finds the span k with U[k] <= u < U[k+1], capped at n-1 so that u at the domain's end uses
    // the last span; U must hold n+p+1 knots.
    const int n = P.size();
    int k = p;
    while (k < n - 1 && u >= U[k + 1])
        ++k;
    // Homogeneous points (x·w, y·w, w) are blended and divided by w at the end, which makes the
    // curve rational.
    QVector<double> x(p + 1), y(p + 1), w(p + 1);
    for (int j = 0; j <= p; ++j) {
        const int i = k - p + j;
        const double weight = W[i];
        x[j] = P[i].x() * weight;
        y[j] = P[i].y() * weight;
        w[j] = weight;
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const int i = k - p + j;
            const double denominator = U[i + p - r + 1] - U[i];
            // A zero-length knot interval gives a blend factor of 0 instead of a division by zero.
            const double a = denominator != 0 ? (u - U[i]) / denominator : 0;
            x[j] = (1 - a) * x[j - 1] + a * x[j];
            y[j] = (1 - a) * y[j - 1] + a * y[j];
            w[j] = (1 - a) * w[j - 1] + a * w[j];
        }
    }
    // A weight of 0 returns the point undivided.
    return w[p] != 0 ? QPointF(x[p] / w[p], y[p] / w[p]) : QPointF(x[p], y[p]);
}

// Flattens a spline into straight lines. With at least two control points it samples the NURBS
// span by span; otherwise it passes a Catmull-Rom curve through the fit points. With neither it
// reports and returns an empty path.
QPainterPath splinePath(const Entity &e, ImportResult &result)
{
    QPainterPath path;
    const bool closed = e.splineFlags & 1;
    if (e.control.size() >= 2) {
        const int n = e.control.size();
        // The degree is held between 1 and min(n-1, 11): degree 3 with 3 control points becomes 2.
        const int p = std::clamp(e.degree, 1, std::min(n - 1, 11));
        QVector<double> U = e.knots;
        QVector<double> W = e.weights;
        for (double &w : W) {
            if (!(w > 0) || !std::isfinite(w))
                w = 1;
        }
        // The knots are used only when there are exactly n+p+1 of them and they are non-decreasing
        // and finite.
        bool knotsOk = U.size() == n + p + 1;
        for (int i = 1; knotsOk && i < U.size(); ++i)
            knotsOk = U[i] >= U[i - 1] && std::isfinite(U[i]);
        if (!knotsOk) {
            // A clamped uniform knot vector for splines that come without a usable one.
            U.clear();
            for (int i = 0; i <= p; ++i)
                U.append(0);
            for (int i = 1; i < n - p; ++i)
                U.append(i);
            for (int i = 0; i <= p; ++i)
                U.append(n - p);
        }
        // The valid domain is [U[p], U[n]]; an empty domain is reported as a spline without
        // extent.
        const double u0 = U[p];
        const double u1 = U[n];
        if (!(u1 > u0)) {
            result.skip(QStringLiteral("splines without extent"));
            return path;
        }
        path.moveTo(deBoor(p, U, e.control, W, u0));
        for (int k = p; k < n; ++k) {
            if (!(U[k + 1] > U[k]))
                continue;
            // Each non-empty span gives SplineSamplesPerSpan points; the last sample of the last
            // span is pulled just below u1.
            for (int s = 1; s <= SplineSamplesPerSpan; ++s) {
                const double u = U[k] + (U[k + 1] - U[k]) * s / SplineSamplesPerSpan;
                path.lineTo(deBoor(p, U, e.control, W, std::min(u, u1 - (u1 - u0) * 1e-12)));
            }
        }
        // The last sample was nudged inside the domain; end exactly at u1.
        const QPointF end = deBoor(p, U, e.control, W, u1 - (u1 - u0) * 1e-15);
        // The end point is added only when the last sample differs from it, which avoids a
        // zero-length segment.
        if (path.currentPosition() != end)
            path.lineTo(end);
        // The closed flag adds a straight line back to the start of the sampled path.
        if (closed)
            path.closeSubpath();
        return path;
    }
    if (e.fit.size() >= 2) {
        // Through the fit points: a Catmull-Rom curve as cubic pieces.
        QVector<QPointF> f = e.fit;
        const int m = f.size();
        // Closed curves wrap indices around; open ones repeat the end points as their own
        // neighbours.
        auto at = [&](int i) {
            if (closed)
                return f[((i % m) + m) % m];
            return f[std::clamp(i, 0, m - 1)];
        };
        path.moveTo(f[0]);
        const int segments = closed ? m : m - 1;
        for (int i = 0; i < segments; ++i) {
            const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // Catmull-Rom to Bézier: the controls are p1 + (p2-p0)/6 and p2 - (p3-p1)/6. Fit
            // points (0,0), (3,0), (6,0) give first-piece controls (0.5,0) and (2,0).
            path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
        }
        if (closed)
            path.closeSubpath();
        return path;
    }
    result.skip(QStringLiteral("splines without points"));
    return path;
}

// Builds the path in entity coordinates: each segment takes the bulge of its start vertex. A
// closed polyline adds the segment from the last vertex back to the first, with the last vertex's
// bulge. 3-D polylines use straight segments only.
QPainterPath polylinePath(const Entity &e, ImportResult &result)
{
    QPainterPath path;
    const int n = e.vertices.size();
    if (n < 2) {
        result.skip(QStringLiteral("polylines with fewer than two vertices"));
        return path;
    }
    path.moveTo(e.vertices[0].p);
    for (int i = 1; i < n; ++i) {
        if (e.world)
            path.lineTo(e.vertices[i].p);
        else
            appendBulge(path, e.vertices[i].p, e.vertices[i - 1].bulge);
    }
    if (e.closed) {
        if (!e.world)
            appendBulge(path, e.vertices[0].p, e.vertices[n - 1].bulge);
        path.closeSubpath();
    }
    return path;
}

// Checks every element after mapping, because finite entity coordinates can still overflow once
// they are scaled and placed through nested inserts.
bool finitePath(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::abs(e.x) > 1e12 || std::abs(e.y) > 1e12)
            return false;
    }
    return true;
}

// ---- Expansion of inserts -------------------------------------------------

class Expander
{
public:
    Expander(const Collector &collector, ImportResult &result) : c(collector), result(result) {}

    // Adds each entity of the list, under transform t, to the result. It recurses through insert
    // while sharing the budgets and the element map across the whole drawing. A list stops as soon
    // as the entity budget is spent, and each stop is counted in beyondLimit.
    void expand(const QList<Entity> &entities, const QTransform &t, const QString &insertLayer, int depth,
                QStringList &stack)
    {
        for (const Entity &e : entities) {
            if (budget <= 0) {
                ++beyondLimit;
                return;
            }
            // Entities on layer 0 inside a block take the layer of their insert.
            const QString layer = (!insertLayer.isEmpty() && e.layer == QLatin1String("0")) ? insertLayer : e.layer;
            // A hidden layer hides inserts too, and with them everything in their blocks.
            if (c.hiddenLayers.value(layer.toUpper(), false)) {
                result.skip(QStringLiteral("entities on frozen or hidden layers"));
                continue;
            }
            // Inserts do not use the entity budget; their placements are counted instead.
            if (e.kind == Entity::Insert) {
                insert(e, t, layer, depth, stack);
                continue;
            }
            // Counted kinds use the budget too, so a block of many points placed many times still
            // ends.
            --budget;
            if (e.kind == Entity::Counted) {
                result.skip(e.countedAs);
                continue;
            }
            // Entity coordinates go to world through the ocs, then through the chain of insert
            // transforms and the unit scale.
            const QPainterPath mapped = t.map(e.ocs.map(e.path));
            if (mapped.isEmpty())
                continue;
            if (!finitePath(mapped)) {
                result.skip(QStringLiteral("entities with coordinates out of range"));
                continue;
            }
            // One element per layer and kind, keyed "T:" for text and "G:" for the rest, created
            // on first use in drawing order.
            const QString key = (e.text ? QStringLiteral("T:") : QStringLiteral("G:")) + layer;
            int index = elementIndex.value(key, -1);
            if (index < 0) {
                index = result.elements.size();
                elementIndex.insert(key, index);
                ImportedElement element;
                element.name = e.text ? layer + QStringLiteral(" (text)") : layer;
                element.text = e.text;
                result.elements.append(element);
            }
            result.elements[index].path.addPath(mapped);
        }
    }

    // The number of times expansion stopped on a limit; any non-zero value marks the result as
    // capped.
    long long beyondLimit = 0;
    long long placementsLeft() const { return placements; }

private:
    // Places a block once per array cell. It refuses blocks that are missing, already on the stack
    // of blocks being expanded, or beyond MaxInsertDepth.
    void insert(const Entity &e, const QTransform &t, const QString &layer, int depth, QStringList &stack)
    {
        const auto block = c.blocks.constFind(e.block);
        if (block == c.blocks.cend()) {
            result.skip(QStringLiteral("inserts of missing blocks"));
            return;
        }
        // A block already on its own insertion chain, as when A inserts B and B inserts A, would
        // recurse without end.
        if (stack.contains(e.block)) {
            result.skip(QStringLiteral("blocks that insert themselves"));
            return;
        }
        if (depth >= MaxInsertDepth) {
            result.skip(QStringLiteral("inserts nested too deep"));
            return;
        }
        const int columns = std::max(1, e.columns);
        const int rows = std::max(1, e.rows);
        // Block coordinates are moved so that the base point sits at the origin, then scaled.
        const QTransform local = QTransform::fromTranslate(-block->base.x(), -block->base.y())
            * QTransform::fromScale(e.scaleX, e.scaleY);
        // Rotated by the insert angle in degrees, moved to the insertion point, taken into world
        // x/y through the insert's ocs, then through the parent transform t.
        const QTransform place = QTransform().rotate(std::isfinite(e.angle) ? e.angle : 0)
            * QTransform::fromTranslate(e.insertPoint.x(), e.insertPoint.y()) * e.ocs * t;
        // The block stays on the stack while its cells are expanded and is removed afterwards, so
        // sibling inserts of the same block are allowed.
        stack.append(e.block);
        // Each cell uses one placement whether or not its block draws anything, so arrays of empty
        // blocks end at MaxPlacements.
        for (int r = 0; r < rows && budget > 0 && placements > 0; ++r) {
            for (int col = 0; col < columns; ++col) {
                if (budget <= 0 || placements <= 0) {
                    ++beyondLimit;
                    break;
                }
                --placements;
                // The cell offset applies after scaling but before rotation: column 2 with spacing
                // 10 moves the cell 20 units along the insert's rotated x.
                const QTransform cell = local
                    * QTransform::fromTranslate(col * e.columnSpacing, r * e.rowSpacing) * place;
                // A cell whose transform holds non-finite numbers is skipped and reported.
                if (!ImportGeometry::finite(cell)) {
                    result.skip(QStringLiteral("inserts with placements out of range"));
                    continue;
                }
                expand(block->entities, cell, layer, depth + 1, stack);
            }
        }
        stack.removeLast();
    }

    const Collector &c;
    ImportResult &result;
    // Entity instances left, shared by all recursion levels.
    long long budget = MaxEntityInstances;
    long long placements = MaxPlacements;
    // Maps each key to its index in result.elements, so later entities of the same layer and kind
    // join the same element.
    QHash<QString, int> elementIndex;
};

} // namespace

namespace {

// One $INSUNITS entry: the symbol shown, a translatable name, and the length of one unit in
// millimetres.
struct DxfUnit
{
    const char *symbol;
    const char *name;
    double millimetres;
};

// Every unit $INSUNITS can name, by its number; 0 (none) is read as
// millimetres. The names are translated where the user reads them.
constexpr DxfUnit DxfUnits[] = {
    {"mm", QT_TRANSLATE_NOOP("SceneImport", "未注明"), 1},
    {"in", QT_TRANSLATE_NOOP("SceneImport", "英寸"), 25.4},
    {"ft", QT_TRANSLATE_NOOP("SceneImport", "英尺"), 304.8},
    {"mi", QT_TRANSLATE_NOOP("SceneImport", "英里"), 1609344},
    {"mm", QT_TRANSLATE_NOOP("SceneImport", "毫米"), 1},
    {"cm", QT_TRANSLATE_NOOP("SceneImport", "厘米"), 10},
    {"m", QT_TRANSLATE_NOOP("SceneImport", "米"), 1000},
    {"km", QT_TRANSLATE_NOOP("SceneImport", "千米"), 1e6},
    {"µin", QT_TRANSLATE_NOOP("SceneImport", "微英寸"), 25.4e-6},
    {"mil", QT_TRANSLATE_NOOP("SceneImport", "密耳"), 0.0254},
    {"yd", QT_TRANSLATE_NOOP("SceneImport", "码"), 914.4},
    {"Å", QT_TRANSLATE_NOOP("SceneImport", "埃"), 1e-7},
    {"nm", QT_TRANSLATE_NOOP("SceneImport", "纳米"), 1e-6},
    {"µm", QT_TRANSLATE_NOOP("SceneImport", "微米"), 1e-3},
    {"dm", QT_TRANSLATE_NOOP("SceneImport", "分米"), 100},
    {"dam", QT_TRANSLATE_NOOP("SceneImport", "十米"), 1e4},
    {"hm", QT_TRANSLATE_NOOP("SceneImport", "百米"), 1e5},
    {"Gm", QT_TRANSLATE_NOOP("SceneImport", "百万千米"), 1e12},
    {"au", QT_TRANSLATE_NOOP("SceneImport", "天文单位"), 1.495978707e14},
    {"ly", QT_TRANSLATE_NOOP("SceneImport", "光年"), 9.4607304725808e18},
    {"pc", QT_TRANSLATE_NOOP("SceneImport", "秒差距"), 3.0856775814913673e19},
    // The US survey units: the foot is 1200/3937 m.
    {"ft (US survey)", QT_TRANSLATE_NOOP("SceneImport", "美国测量英尺"), 1200000.0 / 3937},
    {"in (US survey)", QT_TRANSLATE_NOOP("SceneImport", "美国测量英寸"), 100000.0 / 3937},
    {"yd (US survey)", QT_TRANSLATE_NOOP("SceneImport", "美国测量码"), 3600000.0 / 3937},
    {"mi (US survey)", QT_TRANSLATE_NOOP("SceneImport", "美国测量英里"), 6336000000.0 / 3937},
};

} // namespace

// Looks the unit up by number and returns its size in millimetres: 4 gives 1 and "mm", 2 gives
// 304.8 and "ft". Numbers outside the table use entry 0, and either out-pointer may be null.
double dxfUnitScale(int insUnits, QString *unit, QString *name)
{
    const int count = int(sizeof(DxfUnits) / sizeof(DxfUnits[0]));
    // A number no unit has is read as none.
    const DxfUnit &u = DxfUnits[insUnits >= 0 && insUnits < count ? insUnits : 0];
    if (unit)
        *unit = QString::fromUtf8(u.symbol);
    if (name)
        *name = QString::fromUtf8(u.name);
    return u.millimetres;
}

// Runs the whole import: the checks and the unit, dxflib's read into the collector, the paths of
// polylines and splines, the scanned extras, and the expansion from the model scaled to
// millimetres. Any error returns the result with no elements.
ImportResult readDxf(const QByteArray &bytes)
{
    ImportResult result;
    DxfHeader header;
    result.error = checkDxf(bytes, header);
    if (!result.ok())
        return result;

    // The unit's size in millimetres scales everything, so a drawing in inches comes out scaled by
    // 25.4.
    const double scale = dxfUnitScale(header.insUnits, &result.unit, &result.unitName);
    result.unitScale = scale;
    // Only 1 to 24 count as a given unit; 0 means none and is read as millimetres without a
    // diagnostic.
    result.unitGiven = header.insUnits > 0 && header.insUnits <= 24;
    if (header.insUnits < 0 || header.insUnits > 24)
        result.diagnostics << QStringLiteral("drawing unit %1 is none the format knows; read as millimetres")
                                  .arg(header.insUnits);

    if (header.shortenedLines > 0)
        result.diagnostics << QStringLiteral("%1 values longer than %2 characters were shortened")
                                  .arg(header.shortenedLines)
                                  .arg(MaxValueLength);
    // Built only after the checks, from the version and code page they read.
    const TextDecoder decode(header);
    Collector collector(decode, result);
    bool read = false;
    try {
        // dxflib reads the checked body, not the original bytes, and any exception it throws
        // becomes an error message.
        std::istringstream stream(header.body.toStdString());
        DL_Dxf dxf;
        read = dxf.in(stream, &collector);
    } catch (const std::exception &error) {
        result.error = QStringLiteral("the drawing is damaged (%1)").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        result.error = QStringLiteral("the drawing is damaged");
    }
    if (!result.ok()) {
        // No partial drawing goes back together with an error.
        result.elements.clear();
        return result;
    }
    if (!read) {
        result.error = QStringLiteral("the drawing cannot be read");
        return result;
    }

    // Polylines and splines have all their points now.
    auto finish = [&result](QList<Entity> &entities) {
        for (Entity &e : entities) {
            if (e.outOfRange) {
                result.skip(QStringLiteral("entities with coordinates out of range"));
                e.path = QPainterPath();
            } else if (e.kind == Entity::Polyline)
                e.path = polylinePath(e, result);
            else if (e.kind == Entity::Spline)
                e.path = splinePath(e, result);
            e.vertices.clear();
            e.control.clear();
            e.fit.clear();
            e.knots.clear();
            e.weights.clear();
        }
    };
    finish(collector.model);
    for (Block &block : collector.blocks)
        finish(block.entities);
    // Added after finish, so their ready paths are not rebuilt; they follow dxflib's entities in
    // the same lists.
    collector.addScanned(header.scan.entities);

    Expander expander(collector, result);
    QStringList stack;
    // Expansion starts at depth 0, with no insert layer and the unit scale as the outer transform.
    expander.expand(collector.model, QTransform::fromScale(scale, scale), QString(), 0, stack);
    if (expander.beyondLimit > 0) {
        result.capped = true;
        // With no placements left the placement limit was hit; otherwise the entity budget was.
        const bool placements = expander.placementsLeft() <= 0;
        result.cap = placements ? MaxPlacements : MaxEntityInstances;
        result.capCounts = placements ? QStringLiteral("block placements") : QStringLiteral("entities");
        result.diagnostics << QStringLiteral("the drawing expands to more than %1 %2; the rest is left out")
                                  .arg(result.cap)
                                  .arg(result.capCounts);
    }
    return result;
}
