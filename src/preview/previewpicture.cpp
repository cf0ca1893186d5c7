#include "preview/previewpicture.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// Cells of the grid along the longer side; about this many segments per
// cell keeps both the lookup and the list walk short.
constexpr int maxGridSide = 512;
constexpr int segmentsPerCell = 32;
// The coarsest picture kept.
constexpr int coarsestSide = 256;
// How far the finest picture is enlarged before the moves are drawn as lines.
constexpr double maxEnlargement = 4;

QRectF segmentBox(float x1, float y1, float x2, float y2)
{
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

// Half the size, each pixel the most opaque, then darkest, of its 2 x 2
// block: a one-pixel line stays a full-strength one-pixel line (averaging
// would fade it by half at every step).
QImage halved(const QImage &image)
{
    // Rounded up: the last column or row holds the job's edge.
    const int width = (image.width() + 1) / 2;
    const int height = (image.height() + 1) / 2;
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    auto weight = [](QRgb p) { return qAlpha(p) * 1024 - (qRed(p) + qGreen(p) + qBlue(p)); };
    for (int y = 0; y < height; ++y) {
        const int y0 = std::min(2 * y, image.height() - 1);
        const int y1 = std::min(2 * y + 1, image.height() - 1);
        const auto *a = reinterpret_cast<const QRgb *>(image.constScanLine(y0));
        const auto *b = reinterpret_cast<const QRgb *>(image.constScanLine(y1));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int x0 = std::min(2 * x, image.width() - 1);
            const int x1 = std::min(2 * x + 1, image.width() - 1);
            QRgb best = a[x0];
            for (QRgb p : {a[x1], b[x0], b[x1]}) {
                if (weight(p) > weight(best))
                    best = p;
            }
            o[x] = best;
        }
    }
    return out;
}

} // namespace

void PreviewPicture::clear()
{
    *this = PreviewPicture();
}

void PreviewPicture::setLayers(const QVector<QColor> &colours)
{
    layerColours = colours;
}

void PreviewPicture::addSegment(int layer, const QPointF &from, const QPointF &to)
{
    pending.push_back(Segment{float(from.x()), float(from.y()), float(to.x()), float(to.y()), layer});
}

void PreviewPicture::finish()
{
    segmentCount = qint64(pending.size());
    if (pending.empty())
        return;
    // Drawing order: by layer, then as recorded.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Segment &a, const Segment &b) { return a.layer < b.layer; });
    float left = pending.front().x1, right = left, top = pending.front().y1, bottom = top;
    for (const Segment &s : pending) {
        left = std::min({left, s.x1, s.x2});
        right = std::max({right, s.x1, s.x2});
        top = std::min({top, s.y1, s.y2});
        bottom = std::max({bottom, s.y1, s.y2});
    }
    area = QRectF(QPointF(left, top), QPointF(right, bottom));

    // A square-ish grid with a few dozen segments per cell.
    const double cells = std::clamp(double(pending.size()) / segmentsPerCell, 1.0, double(maxGridSide) * maxGridSide);
    const double aspect = std::clamp(area.width() / std::max(area.height(), 1e-9), 1.0 / maxGridSide,
                                     double(maxGridSide));
    columns = std::clamp(int(std::sqrt(cells * aspect)), 1, maxGridSide);
    rows = std::clamp(int(cells / columns), 1, maxGridSide);
    cellWidth = std::max(area.width() / columns, 1e-9);
    cellHeight = std::max(area.height() / rows, 1e-9);

    std::vector<int> cellOf(pending.size(), -1);
    cellStart.assign(size_t(columns) * rows + 1, 0);
    for (size_t i = 0; i < pending.size(); ++i) {
        const Segment &s = pending[i];
        const QRectF box = segmentBox(s.x1, s.y1, s.x2, s.y2);
        if (box.width() > cellWidth || box.height() > cellHeight) {
            longSegments.push_back(s);
            continue;
        }
        const int column = std::clamp(int((box.center().x() - area.left()) / cellWidth), 0, columns - 1);
        const int row = std::clamp(int((box.center().y() - area.top()) / cellHeight), 0, rows - 1);
        cellOf[i] = row * columns + column;
        ++cellStart[size_t(cellOf[i]) + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    cellSegments.resize(size_t(cellStart.back()));
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < pending.size(); ++i) {
        if (cellOf[i] >= 0)
            cellSegments[size_t(fill[size_t(cellOf[i])]++)] = pending[i];
    }
    renderPictures();
    pending.clear();
    pending.shrink_to_fit();
    scratch.resize(size_t(layerColours.size()));
}

void PreviewPicture::renderPictures()
{
    const double longSide = std::max(area.width(), area.height());
    // Tiny jobs are cheap to draw as lines at every zoom.
    if (!(longSide > 0) || pending.size() < 20000)
        return;
    const double scale = finestSide / longSide;
    const QSize size(std::max(1, int(std::ceil(area.width() * scale)) + 1),
                     std::max(1, int(std::ceil(area.height() * scale)) + 1));
    QImage finest(size, QImage::Format_ARGB32_Premultiplied);
    finest.fill(Qt::transparent);
    {
        QPainter painter(&finest);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        QVector<QLineF> lines;
        size_t i = 0;
        while (i < pending.size()) {
            const int layer = pending[i].layer;
            lines.clear();
            for (; i < pending.size() && pending[i].layer == layer; ++i)
                lines.append(QLineF(pending[i].x1, pending[i].y1, pending[i].x2, pending[i].y2));
            QPen pen(layerColours.value(layer));
            pen.setWidth(0);
            painter.setPen(pen);
            painter.drawLines(lines);
        }
    }
    pictures.push_back(finest);
    while (std::max(pictures.back().width(), pictures.back().height()) / 2 > coarsestSide)
        pictures.push_back(halved(pictures.back()));
}

void PreviewPicture::paint(QPainter *painter, const QRectF &exposed) const
{
    if (isEmpty())
        return;
    const QRectF visible = exposed.intersected(area.adjusted(-1, -1, 1, 1));
    if (visible.isEmpty() && !(area.width() == 0 || area.height() == 0))
        return;
    // Screen pixels per scene unit.
    const double screenScale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    const double longSide = std::max(area.width(), area.height());
    // The finest picture not finer than the screen, enlarged to it (a
    // picture made smaller could drop lines between its pixels); past the
    // finest one, that one enlarged a little further: the moves in view are
    // then still too many to draw one by one within a frame.
    const QImage *chosen = nullptr;
    double pictureScale = 0;
    for (const QImage &picture : pictures) {
        const double scale = std::max(picture.width(), picture.height()) / longSide;
        if (scale <= screenScale || &picture == &pictures.back()) {
            chosen = &picture;
            pictureScale = scale;
            break;
        }
    }
    if (!pictures.empty() && chosen == &pictures.front() && screenScale > maxEnlargement * pictureScale)
        chosen = nullptr;
    if (chosen) {
        const QRectF source((visible.left() - area.left()) * pictureScale, (visible.top() - area.top()) * pictureScale,
                            visible.width() * pictureScale, visible.height() * pictureScale);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(visible, *chosen, source);
        painter->restore();
        return;
    }
    drawLines(painter, exposed);
}

void PreviewPicture::drawLines(QPainter *painter, const QRectF &exposed) const
{
    for (QVector<QLineF> &lines : scratch)
        lines.clear();
    auto take = [&](const Segment &s) {
        if (s.layer >= 0 && size_t(s.layer) < scratch.size())
            scratch[size_t(s.layer)].append(QLineF(s.x1, s.y1, s.x2, s.y2));
    };
    // A segment in a cell reaches at most one cell beyond it.
    const QRectF reach = exposed.adjusted(-cellWidth, -cellHeight, cellWidth, cellHeight);
    if (reach.intersects(area.adjusted(-cellWidth, -cellHeight, cellWidth, cellHeight))) {
        const int c0 = std::clamp(int(std::floor((reach.left() - area.left()) / cellWidth)), 0, columns - 1);
        const int c1 = std::clamp(int(std::floor((reach.right() - area.left()) / cellWidth)), 0, columns - 1);
        const int r0 = std::clamp(int(std::floor((reach.top() - area.top()) / cellHeight)), 0, rows - 1);
        const int r1 = std::clamp(int(std::floor((reach.bottom() - area.top()) / cellHeight)), 0, rows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r) * size_t(columns) + size_t(c);
                for (int i = cellStart[cell]; i < cellStart[cell + 1]; ++i)
                    take(cellSegments[size_t(i)]);
            }
        }
    }
    for (const Segment &s : longSegments) {
        // Widened so that level and upright segments have an area to meet.
        if (segmentBox(s.x1, s.y1, s.x2, s.y2).adjusted(-0.5, -0.5, 0.5, 0.5).intersects(exposed))
            take(s);
    }
    painter->save();
    for (size_t layer = 0; layer < scratch.size(); ++layer) {
        if (scratch[layer].isEmpty())
            continue;
        QPen pen(layerColours.at(int(layer)));
        pen.setWidth(0);
        painter->setPen(pen);
        painter->drawLines(scratch[layer]);
    }
    painter->restore();
}
