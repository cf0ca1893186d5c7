/*
 * Turns pictures into single-channel 8-bit grey OpenCV matrices and back, prepares them for
 * engraving in one picture mode, turns them for scanning and encodes the results as line-broken
 * base64. A preparation runs prepareBase64 (strip the data-URI prefix, decode), then
 * preparedMatrix (size checks, scaling, reduction to grey through imageToGreyMatrix, tone
 * adjustment, then the mode), then PNG encoding. Every size is checked against kMaxRasterPixels
 * before anything that size is allocated. greyMatrixView and wrap share the QImage's own pixels
 * instead of copying them, so their matrices are valid only while that image stays alive and
 * unchanged. OpenCV exceptions are caught and end as empty results with a warning.
 */
#include "gcode/rasterimage.h"
#include "gcode/picturemodes.h"
#include "gcode/rastermatrix.h"

#include <QByteArray>
#include <QDebug>
#include <QImage>
#include <QVector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dot cells by grey level, rows top to bottom. Every level adds dots to the one
// below, so a lighter grey never gets fewer white dots. Level 7 is level 6 plus
// the middle-left dot; level 8 adds the bottom-centre dot.
const unsigned char kHalftoneCells[10][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 0, 0, 0, 0, 1, 0, 1},
    {1, 1, 1, 0, 0, 0, 1, 0, 1},
    {1, 1, 1, 0, 0, 1, 1, 0, 1},
    {1, 1, 1, 1, 0, 1, 1, 0, 1},
    {1, 1, 1, 1, 0, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// True when palette index i holds grey i for every entry, so raw index bytes can be read directly
// as grey levels. An empty table passes, and a table longer than 256 fails.
bool hasGreyRampTable(const QImage &image)
{
    const QVector<QRgb> table = image.colorTable();
    if (table.size() > 256)
        return false;
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i) != qRgb(i, i, i))
            return false;
    }
    return true;
}

// The image's own pixels seen as a matrix: valid only while the image lives
// unchanged, and never to be written through.
cv::Mat wrap(const QImage &image, int type)
{
    // bytesPerLine is the row step because QImage pads every row to 32 bits: a 5-pixel grey row
    // takes 8 bytes.
    return cv::Mat(image.height(), image.width(), type, const_cast<uchar *>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

cv::Mat wrapAndCopy(const QImage &image, int type)
{
    // clone gives a continuous matrix that owns its pixels and is independent of the image.
    return wrap(image, type).clone();
}

bool isEightBitGrey(const QImage &image)
{
    // These are the two formats whose bytes already are grey levels, 0 black to 255 white.
    return image.format() == QImage::Format_Grayscale8
        || (image.format() == QImage::Format_Indexed8 && hasGreyRampTable(image));
}

// Reduces 8-bit colour or grey matrices to one grey channel (luma weights for
// B, G, R memory order). Other types give an empty matrix.
cv::Mat greyOfMatrix(const cv::Mat &mat)
{
    // A CV_8UC1 input is returned as a header sharing the input's pixels, not as a copy.
    cv::Mat grey;
    switch (mat.type()) {
    case CV_8UC1:
        grey = mat;
        break;
    case CV_8UC3:
        cv::cvtColor(mat, grey, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(mat, grey, cv::COLOR_BGRA2GRAY);
        break;
    default:
        break;
    }
    return grey;
}

// Sizes are truncated, not rounded: a width of 99.7 gives 99 columns, and anything under 1 gives
// an empty result.
cv::Mat preparedMatrix(const QImage &picture, double width, double height, PictureMode mode,
                       const PictureTone &tone)
{
    if (!std::isfinite(width) || !std::isfinite(height)) {
        qWarning("picture size is not a number; nothing prepared");
        return {};
    }
    const double columns = std::trunc(width);
    const double rows = std::trunc(height);
    if (columns < 1 || rows < 1)
        return {};
    if (columns * rows > double(kMaxRasterPixels)) {
        qWarning() << "picture of" << columns << "x" << rows << "pixels is too large; nothing prepared";
        return {};
    }
    if (picture.isNull()) {
        qWarning("picture cannot be decoded; nothing prepared");
        return {};
    }
    // Scaling uses nearest-neighbour sampling and ignores the aspect ratio. A picture already of
    // the right size is reused as it is.
    const QImage scaled = picture.size() == QSize(int(columns), int(rows))
        ? picture
        : picture.scaled(int(columns), int(rows), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    cv::Mat grey = imageToGreyMatrix(scaled);
    if (grey.empty())
        return {};

    cv::Mat prepared;
    try {
        // Tone is applied before the mode, so thresholds and dithers see the adjusted greys.
        if (tone.adjustsTone())
            adjustTone(grey, tone);
        switch (mode) {
        case PictureMode::Grey:
            // prepared shares grey's pixels, so the power mapping changes both.
            prepared = grey;
            if (tone.mapsPower())
                mapGreyToPowerRange(prepared, tone.minPower, tone.maxPower);
            break;
        case PictureMode::BlackWhite:
            // THRESH_BINARY turns greys above 128 white and everything else, 128 included, black.
            cv::threshold(grey, prepared, 128, 255, cv::THRESH_BINARY);
            break;
        case PictureMode::Halftone:
            // Cells are 3 pixels wide, so the output keeps roughly the requested size: 100 x 100
            // shrinks to 33 x 33 cells and comes back as 99 x 99.
            halftone(grey, prepared, 3);
            break;
        case PictureMode::FloydSteinberg:
            prepared = errorDiffusion(grey, DiffusionKernel::FloydSteinberg);
            break;
        case PictureMode::JarvisJudiceNinke:
            prepared = errorDiffusion(grey, DiffusionKernel::JarvisJudiceNinke);
            break;
        case PictureMode::Stucki:
            prepared = errorDiffusion(grey, DiffusionKernel::Stucki);
            break;
        case PictureMode::Atkinson:
            prepared = errorDiffusion(grey, DiffusionKernel::Atkinson);
            break;
        case PictureMode::Sierra:
            prepared = errorDiffusion(grey, DiffusionKernel::Sierra);
            break;
        case PictureMode::Bayer:
            prepared = bayerDither(grey);
            break;
        }
    } catch (const cv::Exception &error) {
        qWarning() << "picture preparation failed:" << error.what();
        return {};
    }
    return prepared;
}

// Removes the characters before the first comma from the caller's string. A string with no comma,
// or with one at position 0, is left unchanged.
QString prepareBase64(QString &dataUri, double width, double height, PictureMode mode, const PictureTone &tone = {})
{
    const int comma = dataUri.indexOf(QLatin1Char(','));
    if (comma > 0)
        dataUri.remove(0, comma);
    if (!std::isfinite(width) || !std::isfinite(height)) {
        qWarning("picture size is not a number; nothing prepared");
        return {};
    }
    // These checks repeat those of preparedMatrix so that an oversized request is refused before
    // any base64 is decoded.
    if (std::trunc(width) < 1 || std::trunc(height) < 1)
        return {};
    if (std::trunc(width) * std::trunc(height) > double(kMaxRasterPixels)) {
        qWarning() << "picture of" << std::trunc(width) << "x" << std::trunc(height)
                   << "pixels is too large; nothing prepared";
        return {};
    }
    const QImage picture = QImage::fromData(QByteArray::fromBase64(dataUri.toLatin1()));
    const cv::Mat prepared = preparedMatrix(picture, width, height, mode, tone);
    if (prepared.empty())
        return {};
    // PNG is lossless, so the black and white pixels of the dither modes survive encoding
    // unchanged.
    return QString::fromLatin1(imageEncodeBase64(prepared, QStringLiteral("png")));
}

} // namespace

// Returns a matrix that owns its pixels, with channels in OpenCV's B, G, R(, A) order. Formats it
// does not handle directly are first converted to one it does, and the recursion then ends in one
// of the direct cases.
cv::Mat QImage2Mat(const QImage &image)
{
    if (image.isNull())
        return {};
    try {
        switch (image.format()) {
        // The 32-bit Qt formats hold 0xAARRGGBB words, which in little-endian memory are the bytes
        // B, G, R, A. Premultiplied colour is copied as it is.
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return wrapAndCopy(image, CV_8UC4);
        case QImage::Format_Grayscale8:
            return wrapAndCopy(image, CV_8UC1);
        case QImage::Format_Indexed8:
            if (hasGreyRampTable(image))
                return wrapAndCopy(image, CV_8UC1);
            return QImage2Mat(image.convertToFormat(QImage::Format_ARGB32));
        // RGB888 stores its bytes as R, G, B, so they are swapped into BGR, which also gives an
        // owning copy.
        case QImage::Format_RGB888: {
            const cv::Mat view(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.constBits()),
                               static_cast<size_t>(image.bytesPerLine()));
            cv::Mat bgr;
            cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
            return bgr;
        }
        case QImage::Format_Grayscale16:
            return QImage2Mat(image.convertToFormat(QImage::Format_Grayscale8));
        default:
            return QImage2Mat(image.convertToFormat(QImage::Format_ARGB32));
        }
    } catch (const cv::Exception &error) {
        qWarning() << "image conversion failed:" << error.what();
        return {};
    }
}

// Builds an image that owns its pixels: a QImage built on mat.data only borrows that memory, so
// the 4-channel case copies it and the 3-channel case gets a new image from rgbSwapped.
QImage Mat2QImage(const cv::Mat &mat)
{
    if (mat.empty())
        return {};
    switch (mat.type()) {
    case CV_8UC4:
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_ARGB32).copy();
    case CV_8UC3:
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_RGB888)
            .rgbSwapped();
    // A grey matrix becomes Indexed8 with a grey ramp palette, copied row by row because the
    // QImage row padding can differ from mat.step.
    case CV_8UC1: {
        QImage image(mat.cols, mat.rows, QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        QVector<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(i, i, i);
        image.setColorTable(table);
        for (int row = 0; row < mat.rows; ++row)
            std::copy_n(mat.ptr<uchar>(row), mat.cols, image.scanLine(row));
        return image;
    }
    default:
        return {};
    }
}

// Always returns a single-channel 8-bit matrix or an empty one. Transparent areas are composited
// over white, so they come out 255 and are never burned.
cv::Mat imageToGreyMatrix(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage::Format format = image.format();
    if (format == QImage::Format_Grayscale16 || isEightBitGrey(image))
        return QImage2Mat(image);

    try {
        // The colour reduction writes a new matrix, so the colour pixels are
        // only looked at, never copied first.
        if (!image.hasAlphaChannel()) {
            // RGB32's fourth byte is 0xFF and BGRA2GRAY ignores it, so the wrapped pixels need no
            // alpha handling.
            const QImage opaque = format == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
            if (opaque.isNull())
                return {};
            return greyOfMatrix(wrap(opaque, CV_8UC4));
        }
        // Over white: with premultiplied colour c and alpha a, c + (255 - a).
        // bits() detaches, so the caller's picture is never written to.
        QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (premultiplied.isNull())
            return {};
        cv::Mat bgra(premultiplied.height(), premultiplied.width(), CV_8UC4, premultiplied.bits(),
                     static_cast<size_t>(premultiplied.bytesPerLine()));
        for (int row = 0; row < bgra.rows; ++row) {
            uchar *pixel = bgra.ptr<uchar>(row);
            for (int column = 0; column < bgra.cols; ++column, pixel += 4) {
                // For example, a fully transparent pixel (premultiplied colour 0, alpha 0) becomes
                // 255, and a half-transparent black one (alpha 128) becomes 127. Each sum is
                // capped at 255.
                const int transparency = 255 - pixel[3];
                pixel[0] = static_cast<uchar>(std::min(255, pixel[0] + transparency));
                pixel[1] = static_cast<uchar>(std::min(255, pixel[1] + transparency));
                pixel[2] = static_cast<uchar>(std::min(255, pixel[2] + transparency));
                pixel[3] = 255;
            }
        }
        return greyOfMatrix(bgra);
    } catch (const cv::Exception &error) {
        qWarning() << "grey conversion failed:" << error.what();
        return {};
    }
}

// No copy is made for 8-bit grey images: the result shares the image's pixels and must only be
// read. Other formats give a new matrix.
cv::Mat greyMatrixView(const QImage &image)
{
    if (!image.isNull() && isEightBitGrey(image))
        return wrap(image, CV_8UC1);
    return imageToGreyMatrix(image);
}

// Levels outside 0..9 are clamped to the nearest end of the table.
const unsigned char *halftoneCell(int level)
{
    return kHalftoneCells[std::clamp(level, 0, 9)];
}

void halftone(const cv::Mat &source, cv::Mat &destination, double scale)
{
    destination.release();
    if (source.empty())
        return;
    if (!std::isfinite(scale) || scale <= 0) {
        qWarning() << "halftone scale" << scale << "is not a positive number";
        return;
    }
    // When rounding gives a side of 0, for example 1 column at scale 3 (round(0.33) = 0), the cell
    // count is raised to 1.
    const double factor = 1.0 / scale;
    const double columns = std::max(1.0, std::round(source.cols * factor));
    const double rows = std::max(1.0, std::round(source.rows * factor));
    // The output holds 9 pixels per cell, so the limit is checked against nine times the cell
    // count.
    if (!std::isfinite(columns * rows) || columns * rows * 9 > double(kMaxRasterPixels)) {
        qWarning() << "halftone of" << columns << "x" << rows << "cells is too large";
        return;
    }

    try {
        const cv::Mat grey = greyOfMatrix(source);
        if (grey.empty()) {
            qWarning("halftone needs an 8-bit picture");
            return;
        }
        cv::Mat shrunk;
        // With a factor, OpenCV derives the size itself. When a side would round to 0, the
        // explicit size of at least 1 cell is used instead.
        if (std::round(source.cols * factor) >= 1 && std::round(source.rows * factor) >= 1)
            cv::resize(grey, shrunk, cv::Size(), factor, factor, cv::INTER_LINEAR);
        else
            cv::resize(grey, shrunk, cv::Size(int(columns), int(rows)), 0, 0, cv::INTER_LINEAR);

        destination.create(shrunk.rows * 3, shrunk.cols * 3, CV_8UC1);
        for (int row = 0; row < shrunk.rows; ++row) {
            const uchar *levels = shrunk.ptr<uchar>(row);
            uchar *cellRows[3] = {destination.ptr<uchar>(3 * row), destination.ptr<uchar>(3 * row + 1),
                                  destination.ptr<uchar>(3 * row + 2)};
            for (int column = 0; column < shrunk.cols; ++column) {
                // Dividing by 25.6 maps 0..255 onto levels 0..9: grey 128 gives level 5 (five
                // white dots), and 255 gives 9.96, so level 9 (all white).
                const unsigned char *cell = halftoneCell(static_cast<int>(levels[column] / 25.6));
                for (int cellRow = 0; cellRow < 3; ++cellRow) {
                    for (int cellColumn = 0; cellColumn < 3; ++cellColumn)
                        cellRows[cellRow][3 * column + cellColumn] = cell[3 * cellRow + cellColumn] ? 255 : 0;
                }
            }
        }
    } catch (const cv::Exception &error) {
        qWarning() << "halftone failed:" << error.what();
        destination.release();
    }
}

// The angle is reduced to float first, so every result lies in [0, 360): -90 gives 270.
float normalizedAngle(double degrees)
{
    const float angle = static_cast<float>(degrees);
    if (!std::isfinite(angle))
        return 0.0f;
    float turned = std::fmod(angle, 360.0f);
    if (turned < 0)
        turned += 360.0f;
    // A tiny negative angle plus 360 can round up to exactly 360.0f, which is mapped to 0 here.
    return turned >= 360.0f ? 0.0f : turned;
}

// Computes the rotation matrix together with the smallest canvas that holds the turned picture.
// Worked example: 100 x 50 at 30 degrees gives int(25 + 86.6) = 111 by int(50 + 43.3) = 93, and
// the shifts (5.5, 21.5) added to the translation move the picture to the middle of that canvas.
void CalcRotateMatrix(const cv::Mat &mat, float angle, cv::Mat &rotation, cv::Size &size, double &dx, double &dy)
{
    const float turned = normalizedAngle(angle);
    // Turn about the centre of the pixel grid, so that quarter turns map pixels
    // onto pixels and no edge row or column falls off the canvas.
    const cv::Point2f centre((mat.cols - 1) * 0.5f, (mat.rows - 1) * 0.5f);
    rotation = cv::getRotationMatrix2D(centre, turned, 1.0);

    const double radians = turned * 3.141592653589793 / 180;
    const double sine = std::fabs(std::sin(radians));
    const double cosine = std::fabs(std::cos(radians));
    const int width = std::max(mat.cols > 0 ? 1 : 0, static_cast<int>(sine * mat.rows + cosine * mat.cols));
    const int height = std::max(mat.rows > 0 ? 1 : 0, static_cast<int>(sine * mat.cols + cosine * mat.rows));

    const float shiftX = (width - mat.cols) * 0.5f;
    const float shiftY = (height - mat.rows) * 0.5f;
    rotation.at<double>(0, 2) += shiftX;
    rotation.at<double>(1, 2) += shiftY;
    dx = shiftX;
    dy = shiftY;
    size = cv::Size(width, height);
}

// dx and dy are cleared first, so every early return reports no growth. A zero angle still returns
// a new matrix.
cv::Mat imageRotate(const cv::Mat &mat, double angle, double &dx, double &dy)
{
    dx = 0;
    dy = 0;
    if (mat.empty())
        return {};
    const float turned = normalizedAngle(angle);
    if (turned == 0.0f)
        return mat.clone();

    cv::Mat rotation;
    cv::Size size;
    double shiftX = 0;
    double shiftY = 0;
    CalcRotateMatrix(mat, turned, rotation, size, shiftX, shiftY);
    // The product is taken in 64 bits so that large sides cannot overflow int.
    if (qint64(size.width) * size.height > kMaxRasterPixels) {
        qWarning() << "turned picture of" << size.width << "x" << size.height << "pixels is too large";
        return {};
    }
    cv::Mat turnedMat;
    try {
        // About the centre of the pixel grid, quarter turns land every pixel
        // exactly on a pixel of the grown canvas (the half-pixel centre and
        // growth cancel): the interpolating warp would give the same picture,
        // only slower.
        if (turned == 90.0f || turned == 180.0f || turned == 270.0f) {
            // getRotationMatrix2D turns positive angles counter-clockwise, so 90 degrees matches
            // ROTATE_90_COUNTERCLOCKWISE.
            const int code = turned == 180.0f ? cv::ROTATE_180
                : turned == 90.0f            ? cv::ROTATE_90_COUNTERCLOCKWISE
                                             : cv::ROTATE_90_CLOCKWISE;
            cv::rotate(mat, turnedMat, code);
            dx = shiftX;
            dy = shiftY;
            return turnedMat;
        }
        // Corners that the turned picture does not cover are filled with 255, white, so they are
        // never burned.
        cv::warpAffine(mat, turnedMat, rotation, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
    } catch (const cv::Exception &error) {
        qWarning() << "turning the picture failed:" << error.what();
        return {};
    }
    dx = shiftX;
    dy = shiftY;
    return turnedMat;
}

// Breaks the text into 76-character lines ending in CRLF, as MIME does. Only the complete
// 4-character groups are broken; the final group, which may carry padding, is appended after them.
// Worked example: 100 bytes give 132 full-group characters, written as 76 characters plus CRLF,
// then 56 characters followed directly by the last 4.
QByteArray base64WithLineBreaks(const QByteArray &bytes)
{
    constexpr int kLineLength = 76;
    const QByteArray encoded = bytes.toBase64();
    const int fullGroups = bytes.size() / 3 * 4;
    QByteArray text;
    text.reserve(encoded.size() + (encoded.size() / kLineLength + 1) * 2);
    for (int start = 0; start < fullGroups; start += kLineLength) {
        const int length = std::min(kLineLength, fullGroups - start);
        text.append(encoded.constData() + start, length);
        if (length == kLineLength)
            text.append("\r\n", 2);
    }
    text.append(encoded.constData() + fullGroups, encoded.size() - fullGroups);
    return text;
}

// The extension, with a leading dot added, picks the encoder. An unknown extension or a failed
// encoding gives an empty array.
QByteArray imageEncodeBase64(const cv::Mat &mat, const QString &extension)
{
    if (mat.empty())
        return {};
    std::vector<uchar> encoded;
    // The quality pair only matters to lossy formats.
    const std::vector<int> parameters{cv::IMWRITE_JPEG_QUALITY, 90};
    try {
        if (!cv::imencode("." + extension.toStdString(), mat, encoded, parameters))
            return {};
    } catch (const cv::Exception &error) {
        qWarning() << "encoding the picture as" << extension << "failed:" << error.what();
        return {};
    }
    // fromRawData does not copy; this is sound here because the encoded vector outlives the call,
    // which copies the bytes into new text.
    return base64WithLineBreaks(
        QByteArray::fromRawData(reinterpret_cast<const char *>(encoded.data()), static_cast<int>(encoded.size())));
}

QString grayBase64(QString &dataUri, double width, double height)
{
    return prepareBase64(dataUri, width, height, PictureMode::Grey);
}

QString bwBase64(QString &dataUri, double width, double height)
{
    return prepareBase64(dataUri, width, height, PictureMode::BlackWhite);
}

QString halftoneBase64(QString &dataUri, double width, double height)
{
    return prepareBase64(dataUri, width, height, PictureMode::Halftone);
}

// Like the three wrappers above, this shortens the caller's dataUri in place.
QString preparePictureBase64(QString &dataUri, double width, double height, PictureMode mode,
                             const PictureTone &tone)
{
    return prepareBase64(dataUri, width, height, mode, tone);
}

QImage preparePicture(const QImage &picture, double width, double height, PictureMode mode, const PictureTone &tone)
{
    const cv::Mat prepared = preparedMatrix(picture, width, height, mode, tone);
    // Every prepared matrix has one channel, so Mat2QImage gives Indexed8 with a grey ramp, which
    // converts to Grayscale8 without changing any grey level.
    return prepared.empty() ? QImage() : Mat2QImage(prepared).convertToFormat(QImage::Format_Grayscale8);
}
