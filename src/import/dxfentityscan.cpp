/*
 * Scans DXF group-code pairs, one pair per call of pair, and records the entities of the ENTITIES
 * and BLOCKS sections that dxflib does not fully draw. These are multilines, which are rebuilt
 * here as outlines, polylines with a width, and every kind outside the dxflib set. Each record
 * carries its layer, paper-space flag and enclosing block name. A code 0 pair closes the open
 * entity through endEntity and opens the next one, and the other pairs fill in the open entity.
 * finish must follow the last pair, or the final entity is never recorded.
 */
#include "import/dxfentityscan.h"

#include <QSet>

#include <cmath>

namespace {

// Kinds dxflib hands to the reader (drawn or counted there), and the parts
// of other entities.
bool readByDxflib(const QByteArray &kind)
{
    // endEntity records a kind in this set only when it is a polyline with a width; it records any
    // other kind.
    static const QSet<QByteArray> kinds{"LINE",  "XLINE",  "RAY",    "ARC",    "CIRCLE", "ELLIPSE", "POINT",
                                        "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "SPLINE", "INSERT",
                                        "MTEXT", "TEXT",   "ATTRIB", "LEADER", "HATCH",  "IMAGE",  "TRACE",
                                        "SOLID", "3DFACE",
                                        // Templates of block attributes: the ATTRIB of an insert shows.
                                        "ATTDEF",
                                        // Not entities.
                                        "BLOCK", "ENDBLK", "SECTION", "ENDSEC", "EOF"};
    return kinds.contains(kind);
}

// Several spellings of one kind share a name, so they are counted together; an unknown kind is
// named by its first 40 characters, so "FOO" gives "FOO entities".
QString countedName(const QByteArray &kind)
{
    if (kind == "DIMENSION" || kind == "ARC_DIMENSION" || kind == "LARGE_RADIAL_DIMENSION")
        return QStringLiteral("dimensions");
    if (kind == "MULTILEADER" || kind == "MLEADER")
        return QStringLiteral("multileaders");
    if (kind == "TOLERANCE")
        return QStringLiteral("tolerance frames");
    if (kind == "WIPEOUT")
        return QStringLiteral("wipeouts");
    if (kind == "OLE2FRAME" || kind == "OLEFRAME")
        return QStringLiteral("embedded OLE objects");
    if (kind == "VIEWPORT")
        return QStringLiteral("viewports");
    if (kind == "MESH")
        return QStringLiteral("meshes");
    if (kind == "3DSOLID")
        return QStringLiteral("3-D solids");
    if (kind == "BODY")
        return QStringLiteral("3-D bodies");
    if (kind == "REGION")
        return QStringLiteral("regions");
    return QStringLiteral("%1 entities").arg(QString::fromLatin1(kind.left(40)));
}

} // namespace

void DxfEntityScan::pair(const QByteArray &inSection, int code, const QByteArray &value)
{
    if (code == 0) {
        // A polyline's vertices and its end belong to it.
        if (inEntity && kind == "POLYLINE" && (value == "VERTEX" || value == "SEQEND"))
            return;
        // The early return above keeps a VERTEX from ending its POLYLINE, so vertex widths still
        // set the polyline's wide flag.
        endEntity();
        section = inSection;
        // Pairs outside these sections leave inEntity false and are ignored until the next code 0.
        if (section != "ENTITIES" && section != "BLOCKS")
            return;
        kind = value;
        // The ENDBLK record gets no block name, and the BLOCK record keeps the earlier name,
        // because its own code 2 arrives after current.block is set.
        if (kind == "ENDBLK")
            block.clear();
        inEntity = true;
        current = ScannedEntity();
        current.block = block;
        // Per-entity state is reset here so that widths or multiline vertices never carry over to
        // the next entity.
        wide = false;
        mlineVertices.clear();
        mlineClosed = false;
        return;
    }
    if (!inEntity)
        return;
    if (code == 8) {
        current.layer = value;
    } else if (code == 67) {
        // Only the value 1 marks paper space; any other value, or no code 67 at all, leaves the
        // entity in model space.
        current.paperSpace = value.toInt() == 1;
    } else if (kind == "BLOCK" && code == 2) {
        block = value;
    } else if (kind == "LWPOLYLINE" || kind == "POLYLINE") {
        // Constant, start and end widths (of the polyline or of a vertex).
        if ((code == 43 || code == 40 || code == 41) && value.toDouble() != 0)
            wide = true;
    } else if (kind == "MLINE") {
        multiline(code, value);
    }
}

void DxfEntityScan::multiline(int code, const QByteArray &value)
{
    // Codes 11 and 13 give an x, and 21 and 23 give the matching y, so each x waits in pendingX
    // until its y arrives.
    const double v = value.toDouble();
    switch (code) {
    case 71:
        // Bit 2 of the flags marks a closed multiline.
        mlineClosed = value.toInt() & 2;
        break;
    case 11:
    case 13:
        pendingX = v;
        break;
    case 21:
        // A new vertex starts with a zero miter and no offsets, so it stays at its own point until
        // a miter is read.
        mlineVertices.append(MlineVertex{QPointF(pendingX, v), QPointF(), {}});
        break;
    case 23:
        if (!mlineVertices.isEmpty())
            mlineVertices.last().miter = QPointF(pendingX, v);
        break;
    case 74:
        // The parameters of the next line of the style: its offset first.
        mlineFirstParameter = true;
        break;
    case 41:
        // Only the first parameter after each 74 is kept, as that line's offset at the last
        // vertex; later 41 values in the same group are ignored.
        if (mlineFirstParameter && !mlineVertices.isEmpty()) {
            mlineVertices.last().offsets.append(v);
            mlineFirstParameter = false;
        }
        break;
    default:
        break;
    }
}

void DxfEntityScan::endEntity()
{
    if (!inEntity)
        return;
    inEntity = false;
    if (kind == "MLINE") {
        // The line count is the longest offset list, and a missing offset reads as 0 through
        // value(): vertex (0,0), miter (0,1), offsets 0.5 and -0.5 give lines through (0,0.5) and
        // (0,-0.5).
        int lines = 0;
        for (const MlineVertex &vertex : qAsConst(mlineVertices))
            lines = std::max(lines, int(vertex.offsets.size()));
        for (int line = 0; line < lines && mlineVertices.size() >= 2; ++line) {
            QPainterPath path;
            for (int i = 0; i < mlineVertices.size(); ++i) {
                const MlineVertex &vertex = mlineVertices.at(i);
                const QPointF p = vertex.point + vertex.miter * vertex.offsets.value(line);
                // A non-finite point ends that line at the point before it.
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                    break;
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            if (mlineClosed)
                path.closeSubpath();
            current.path.addPath(path);
        }
        // The path is also empty when there are fewer than two vertices or no offsets were read.
        if (current.path.isEmpty())
            current.countedAs = QStringLiteral("multilines without vertices");
        entities.append(current);
    } else if ((kind == "LWPOLYLINE" || kind == "POLYLINE") && wide) {
        current.countedAs = QStringLiteral("polylines with a width (centre line burned, width not)");
        entities.append(current);
    } else if (!readByDxflib(kind)) {
        current.countedAs = countedName(kind);
        entities.append(current);
    }
}

void DxfEntityScan::finish()
{
    // Records the entity still open after the last pair.
    endEntity();
}
