#include "gcode/rasteremit.h"
#include "gcode/rastermatrix.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A relative record leaves a zero difference out, as the dialect writes it.
GCodeBuffer makeRecord(std::optional<double> g, std::optional<double> x, std::optional<double> y,
                       std::optional<double> s, std::optional<double> f, bool absolute)
{
    GCodeBuffer record;
    if (g)
        record.setG(*g);
    if (x && (absolute || *x != 0))
        record.setX(*x);
    if (y && (absolute || *y != 0))
        record.setY(*y);
    if (s)
        record.setS(*s);
    if (f)
        record.setF(*f);
    record.setAbsolute(absolute);
    return record;
}

void appendImagePoint(QList<GCodeBuffer> &records, bool &first, double x, double y, double s, double &feed,
                      double &lastX, double &lastY, double extend, const QTransform &backTransform)
{
    qreal mappedX = 0;
    qreal mappedY = 0;
    if (first) {
        backTransform.map(x, y, &mappedX, &mappedY);
        records.append(makeRecord(90, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
        records.append(makeRecord(0, mappedX, mappedY, std::nullopt, std::nullopt, true));
        records.append(makeRecord(91, 0, 0, std::nullopt, std::nullopt, true));
    } else {
        backTransform.map(x + extend, y, &mappedX, &mappedY);
        // The feed goes out once per call; -1 says it has gone.
        const std::optional<double> f = feed == -1 ? std::nullopt : std::optional<double>(feed);
        records.append(makeRecord(1, mappedX - lastX, mappedY - lastY, s, f, false));
        feed = -1;
    }
    lastX = mappedX;
    lastY = mappedY;
    first = false;
}

// Emission state shared by all rows of one call.
class RowScanner
{
public:
    RowScanner(QList<GCodeBuffer> &records, double scale, double overscanPixels, double feed, double fullPower,
               double scanError, const QTransform &backTransform, bool oneWay)
        : m_records(records)
        , m_scale(scale)
        , m_overscan(overscanPixels)
        , m_feed(feed)
        , m_fullPower(fullPower)
        , m_scanError(scanError)
        , m_backTransform(backTransform)
        , m_oneWay(oneWay)
        // With an overscan the first row runs in like every other row.
        , m_leadInOwed(overscanPixels > 0)
    {
    }

    // Positions along a row are pixel edges: pixel column c is burned while
    // the head travels between edges c and c + 1 (either direction), so a row
    // of n pixels spans 0 .. n exactly, and the run of a fill lands on the
    // fill's own edges.
    void scanRow(const uchar *pixels, int columns, int row)
    {
        if (std::all_of(pixels, pixels + columns, [](uchar p) { return p == 255; }))
            return;
        m_y = (row + 0.5) * m_scale;
        if (m_forward)
            scanForward(pixels, columns);
        else
            scanBackward(pixels, columns);
        m_forward = m_oneWay || !m_forward;
        m_leadInOwed = true;
    }

private:
    void scanForward(const uchar *pixels, int columns)
    {
        int value = pixels[0];
        if (value != 255)
            enterAt(0, -m_overscan, 0);
        for (int column = 1; column < columns; ++column) {
            if (pixels[column] == value)
                continue;
            if (m_leadInOwed)
                leadIn(column - m_overscan, 0);
            emitPoint(column, power(value), 0);
            value = pixels[column];
        }
        if (value != 255)
            emitPoint(columns, power(value), 0);
    }

    void scanBackward(const uchar *pixels, int columns)
    {
        int value = pixels[columns - 1];
        if (value != 255)
            enterAt(columns, columns + m_overscan, m_scanError);
        for (int column = columns - 2; column >= 0; --column) {
            if (pixels[column] == value)
                continue;
            if (m_leadInOwed)
                leadIn(column + 1 + m_overscan, m_scanError);
            emitPoint(column + 1, power(value), m_scanError);
            value = pixels[column];
        }
        if (value != 255)
            emitPoint(0, power(value), m_scanError);
    }

    double power(int grey) const { return (255 - grey) / 255.0 * m_fullPower; }

    // A row whose first run is dark is entered at its true start, so the whole
    // run is burned (and the positioning move of a call never swallows it).
    void enterAt(double column, double leadInColumn, double extend)
    {
        if (m_leadInOwed)
            leadIn(leadInColumn, extend);
        emitPoint(column, 0, extend);
    }

    void leadIn(double column, double extend)
    {
        emitPoint(column, 0, extend);
        m_leadInOwed = false;
    }

    void emitPoint(double column, double s, double extend)
    {
        appendImagePoint(m_records, m_first, column * m_scale, m_y, s, m_feed, m_lastX, m_lastY, extend,
                         m_backTransform);
    }

    QList<GCodeBuffer> &m_records;
    const double m_scale;
    const double m_overscan;
    double m_feed;
    const double m_fullPower;
    const double m_scanError;
    const QTransform m_backTransform;
    const bool m_oneWay;
    bool m_leadInOwed;
    bool m_first = true;
    bool m_forward = true;
    double m_lastX = 0;
    double m_lastY = 0;
    double m_y = 0;
};

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

QList<GCodeBuffer> gcodeBufferIncrementImage(bool &first, double x, double y, double s, double &feed,
                                             double &lastX, double &lastY, double extend,
                                             const QTransform &backTransform)
{
    QList<GCodeBuffer> records;
    appendImagePoint(records, first, x, y, s, feed, lastX, lastY, extend, backTransform);
    return records;
}

QList<GCodeBuffer> image2GcodeBufferIncrement(const QImage &image, float scale, double overscan,
                                              const QString &imageType, double feed, double fullPower,
                                              double scanError, double angle, double passes, bool oneWay)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    if (!allFinite({double(scale), overscan, feed, fullPower, scanError, angle, passes})) {
        qWarning("raster parameters must be finite numbers; nothing emitted");
        return {};
    }
    if (!(scale > 0)) {
        qWarning() << "raster line spacing" << scale << "is not positive; nothing emitted";
        return {};
    }
    if (!(feed > 0) || !(fullPower > 0)) {
        qWarning() << "raster feed" << feed << "and power" << fullPower << "must be above zero; nothing emitted";
        return {};
    }
    if (passes <= 0)
        return {};
    const double passCount = std::ceil(passes);

    // Only read below, and only while the caller's picture is alive: a grey
    // picture is scanned where it lies.
    const cv::Mat grey = greyMatrixView(image);
    if (grey.empty())
        return {};
    const float turn = normalizedAngle(angle);
    // The canvas growth is implied by the two centres below.
    double growthX = 0;
    double growthY = 0;
    const cv::Mat scan = turn == 0.0f ? grey : imageRotate(grey, turn, growthX, growthY);
    if (scan.empty())
        return {};
    // Thresholded a row at a time into scratch space, as cv::threshold at 128
    // would: never into the picture, which may be the caller's.
    const bool blackWhite = imageType != QLatin1String("gray");
    std::vector<uchar> thresholdedRow(blackWhite ? size_t(scan.cols) : 0);

    const double pixel = scale;
    // Scan-frame millimetres: x along the row at pixel edges, y at the middle
    // of the row (the line the beam follows). The back-transform maps them to
    // millimetres of the picture, where pixel (c, r) covers
    // [c, c + 1] x [r, r + 1] times the pixel size. Turned pictures are turned
    // back about the centre of the pixel grid and the canvas growth is undone.
    QTransform backTransform;
    if (turn != 0.0f) {
        const double centreX = scan.cols * 0.5 * pixel;
        const double centreY = scan.rows * 0.5 * pixel;
        const double sourceCentreX = grey.cols * 0.5 * pixel;
        const double sourceCentreY = grey.rows * 0.5 * pixel;
        backTransform.translate(sourceCentreX, sourceCentreY);
        backTransform.rotate(turn);
        backTransform.translate(-centreX, -centreY);
    }

    QList<GCodeBuffer> work;
    GCodeBuffer coolantOff = makeRecord(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    coolantOff.setM(9);
    work.append(coolantOff);

    RowScanner scanner(work, pixel, std::max(0.0, overscan) / pixel, feed, fullPower, scanError, backTransform,
                       oneWay);
    for (int row = 0; row < scan.rows; ++row) {
        const uchar *pixels = scan.ptr<uchar>(row);
        if (blackWhite) {
            std::transform(pixels, pixels + scan.cols, thresholdedRow.begin(),
                           [](uchar p) { return p > 128 ? uchar(255) : uchar(0); });
            pixels = thresholdedRow.data();
        }
        scanner.scanRow(pixels, scan.cols, row);
        if (work.size() > kMaxRasterRecords) {
            qWarning() << "raster picture needs more than" << kMaxRasterRecords << "records; nothing emitted";
            return {};
        }
    }

    if (passCount * work.size() > kMaxRasterRecords) {
        qWarning() << passCount << "passes of" << work.size() << "records are too many; nothing emitted";
        return {};
    }
    if (passCount == 1)
        return work;
    QList<GCodeBuffer> result;
    const int total = static_cast<int>(passCount) * work.size();
    result.reserve(total);
    for (int pass = 0; pass < int(passCount); ++pass)
        result.append(work);
    return result;
}
