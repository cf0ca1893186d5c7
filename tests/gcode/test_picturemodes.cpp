/*
 * Checks the picture preparation routines used for raster engraving by setting each against an
 * independent calculation. Error diffusion is compared pixel for pixel with a plain whole-picture
 * version built from the published kernel tables. Bayer dithering is compared with a matrix built
 * recursively. Tone adjustment and power-range mapping are run on single pixels with hand-worked
 * values. The base64 PNG path is checked against the older grey, black-and-white and halftone
 * functions and against the reference dither. Helpers in the anonymous namespace make the
 * synthetic pictures and expected results, and each `_data` slot feeds rows to the slot of the
 * same name.
 */
#include "common/testenvironment.h"
#include "gcode/picturemodes.h"
#include "gcode/rasterimage.h"

#include <QBuffer>
#include <QImage>

#include <opencv2/core.hpp>

#include <vector>

namespace {

// The kernels as they are published: rows top to bottom, the current pixel at
// column 2 of the first row (its own entry and everything left of it unused).
struct PublishedKernel
{
    // Row r is r lines below the current pixel; column c is the horizontal offset c - 2, so
    // columns 0..4 cover offsets -2..+2.
    int table[3][5];
    int divisor;
};

PublishedKernel published(DiffusionKernel kernel)
{
    switch (kernel) {
    case DiffusionKernel::FloydSteinberg:
        return {{{0, 0, 0, 7, 0}, {0, 3, 5, 1, 0}, {0, 0, 0, 0, 0}}, 16};
    case DiffusionKernel::JarvisJudiceNinke:
        return {{{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}}, 48};
    case DiffusionKernel::Stucki:
        return {{{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}}, 42};
    case DiffusionKernel::Atkinson:
        return {{{0, 0, 0, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}}, 8};
    case DiffusionKernel::Sierra:
        return {{{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}}, 32};
    }
    // Reached only for a value outside the enum: every weight is zero, so referenceDiffusion skips
    // them all and never divides by the zero divisor.
    return {};
}

// Plain error diffusion over a whole-picture buffer of doubles: the textbook
// form the program's windowed version must match pixel for pixel.
cv::Mat referenceDiffusion(const cv::Mat &grey, DiffusionKernel kernel)
{
    const PublishedKernel k = published(kernel);
    // Doubles keep the fractional error shares and let a pixel run below 0 or above 255 before it
    // is thresholded, with no clipping in between.
    std::vector<std::vector<double>> buffer(size_t(grey.rows), std::vector<double>(size_t(grey.cols)));
    for (int y = 0; y < grey.rows; ++y) {
        for (int x = 0; x < grey.cols; ++x)
            buffer[size_t(y)][size_t(x)] = grey.at<uchar>(y, x);
    }
    cv::Mat out(grey.rows, grey.cols, CV_8UC1);
    for (int y = 0; y < grey.rows; ++y) {
        for (int x = 0; x < grey.cols; ++x) {
            const double old = buffer[size_t(y)][size_t(x)];
            // The cut is at 128 inclusive, so a flat 128 goes white and leaves an error of -127 to
            // spread.
            const double chosen = old >= 128 ? 255 : 0;
            out.at<uchar>(y, x) = uchar(chosen);
            // For example old 100 gives chosen 0 and error 100, and Floyd-Steinberg then adds 100
            // * 7 / 16 = 43.75 to the right neighbour.
            const double error = old - chosen;
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 5; ++c) {
                    // Zero weights include the current pixel and those left of it on its own row,
                    // which are already quantised and must not change.
                    if (k.table[r][c] == 0)
                        continue;
                    const int ty = y + r;
                    const int tx = x + c - 2;
                    // Only the lower and side edges need checks because r is never negative. Error
                    // aimed past them is dropped, which is the loss the mean-grey check later
                    // allows for.
                    if (ty < grey.rows && tx >= 0 && tx < grey.cols)
                        buffer[size_t(ty)][size_t(tx)] += error * k.table[r][c] / k.divisor;
                }
            }
        }
    }
    return out;
}

// 0..255 over a 16 x 16 picture, row by row.
cv::Mat rampByPixel()
{
    cv::Mat ramp(16, 16, CV_8UC1);
    // Pixel (x, y) gets 16y + x, so every grey from 0 to 255 appears exactly once.
    for (int i = 0; i < 256; ++i)
        ramp.at<uchar>(i / 16, i % 16) = uchar(i);
    return ramp;
}

// A gentle diagonal ramp with a mid-grey flat band, 40 x 23 (odd edges).
cv::Mat diagonalRamp()
{
    cv::Mat ramp(23, 40, CV_8UC1);
    for (int y = 0; y < ramp.rows; ++y) {
        for (int x = 0; x < ramp.cols; ++x)
            ramp.at<uchar>(y, x) = uchar(y > 10 && y < 14 ? 128 : (x * 255 / 39 + y * 3) % 256);
    }
    return ramp;
}

// Recursive Bayer construction: M(2n) = [[4M, 4M + 2], [4M + 3, 4M + 1]].
std::vector<std::vector<int>> bayerMatrix(int size)
{
    std::vector<std::vector<int>> m{{0}};
    // Each pass doubles the side, so size 8 runs n = 1, 2, 4 and stops. A size that is not a power
    // of two comes out at the next power of two.
    for (int n = 1; n < size; n *= 2) {
        std::vector<std::vector<int>> next(size_t(2 * n), std::vector<int>(size_t(2 * n)));
        const int add[2][2] = {{0, 2}, {3, 1}};
        for (int y = 0; y < 2 * n; ++y) {
            for (int x = 0; x < 2 * n; ++x)
                next[size_t(y)][size_t(x)] = 4 * m[size_t(y % n)][size_t(x % n)] + add[y / n][x / n];
        }
        m = next;
    }
    return m;
}

// Iterates over a's size and reads b at the same places, so both must be CV_8UC1 and b at least as
// large as a.
int countDifferences(const cv::Mat &a, const cv::Mat &b)
{
    int differences = 0;
    for (int y = 0; y < a.rows; ++y) {
        for (int x = 0; x < a.cols; ++x)
            differences += a.at<uchar>(y, x) != b.at<uchar>(y, x);
    }
    return differences;
}

cv::Mat single(int grey)
{
    return cv::Mat(1, 1, CV_8UC1, cv::Scalar(grey));
}

// adjustTone works in place on a cv::Mat, so one pixel is wrapped, adjusted and read back.
int toned(int grey, const PictureTone &tone)
{
    cv::Mat pixel = single(grey);
    adjustTone(pixel, tone);
    return pixel.at<uchar>(0, 0);
}

// Encodes the picture as PNG in memory and adds the data-URI header, the form the preparation
// functions take as input.
QString pngDataUri(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QImage photoLike()
{
    // 24 x 18 keeps x * 10 and y * 14 under 256; blue varies as the product wraps, so the three
    // channels differ.
    QImage image(24, 18, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 14, (x * y) % 256));
    }
    return image;
}

// Takes base64 without the data-URI header and decodes it as PNG.
QImage decoded(const QString &base64)
{
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "png");
}

} // namespace

// Lets the enums be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(DiffusionKernel)
Q_DECLARE_METATYPE(PictureMode)

class TestPictureModes : public QObject
{
    Q_OBJECT

private slots:
    void diffusionMatchesPublishedKernels_data()
    {
        QTest::addColumn<DiffusionKernel>("kernel");
        QTest::addColumn<bool>("diagonal");
        const std::pair<const char *, DiffusionKernel> kernels[] = {
            {"Floyd-Steinberg", DiffusionKernel::FloydSteinberg},
            {"Jarvis-Judice-Ninke", DiffusionKernel::JarvisJudiceNinke},
            {"Stucki", DiffusionKernel::Stucki},
            {"Atkinson", DiffusionKernel::Atkinson},
            {"Sierra", DiffusionKernel::Sierra},
        };
        // Five kernels on two pictures give ten rows.
        for (const auto &kernel : kernels) {
            QTest::newRow(qPrintable(QStringLiteral("%1, 16 x 16 ramp").arg(QLatin1String(kernel.first))))
                << kernel.second << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, diagonal ramp").arg(QLatin1String(kernel.first))))
                << kernel.second << true;
        }
    }

    void diffusionMatchesPublishedKernels()
    {
        QFETCH(DiffusionKernel, kernel);
        QFETCH(bool, diagonal);
        const cv::Mat grey = diagonal ? diagonalRamp() : rampByPixel();
        const cv::Mat expected = referenceDiffusion(grey, kernel);
        const cv::Mat result = errorDiffusion(grey, kernel);
        QCOMPARE(result.type(), CV_8UC1);
        QCOMPARE(result.rows, grey.rows);
        QCOMPARE(result.cols, grey.cols);
        // Requires an exact match, so any rounding or ordering difference from the reference fails
        // here.
        QCOMPARE(countDifferences(result, expected), 0);
        // Two levels only, and the mean grey is about kept: error pushed past
        // the edges is lost (more of it by the wide kernels on a small
        // picture), and Atkinson drops a quarter of every error.
        double sum = 0;
        for (int y = 0; y < result.rows; ++y) {
            for (int x = 0; x < result.cols; ++x) {
                const int v = result.at<uchar>(y, x);
                QVERIFY(v == 0 || v == 255);
                sum += v - grey.at<uchar>(y, x);
            }
        }
        // grey.total() is the pixel count, so this is the mean signed change per pixel. Atkinson's
        // weights sum to 6 of 8, so it is given the wider bound of 12.
        QVERIFY2(std::abs(sum / double(grey.total())) < (kernel == DiffusionKernel::Atkinson ? 12 : 8),
                 qPrintable(QString::number(sum / double(grey.total()))));
    }

    void kernelsDiffer()
    {
        // A kernel mixed up with another would still match its own reference
        // if both used the same table: the five give five different pictures.
        const cv::Mat grey = diagonalRamp();
        const DiffusionKernel kernels[] = {DiffusionKernel::FloydSteinberg, DiffusionKernel::JarvisJudiceNinke,
                                           DiffusionKernel::Stucki, DiffusionKernel::Atkinson,
                                           DiffusionKernel::Sierra};
        // The i < j loop checks each of the ten pairs once.
        for (int i = 0; i < 5; ++i) {
            for (int j = i + 1; j < 5; ++j)
                QVERIFY(countDifferences(errorDiffusion(grey, kernels[i]), errorDiffusion(grey, kernels[j])) > 0);
        }
    }

    void bayerMatchesRecursiveMatrix()
    {
        const std::vector<std::vector<int>> m = bayerMatrix(8);
        // Reading over 16 x 16 also checks that bayerIndex repeats with period 8 in both
        // directions.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                QCOMPARE(bayerIndex(x, y), m[size_t(y % 8)][size_t(x % 8)]);
        }
        const cv::Mat grey = rampByPixel();
        const cv::Mat result = bayerDither(grey);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int g = grey.at<uchar>(y, x);
                // White when 128g > (2i + 1) * 255, that is g / 255 > (2i + 1) / 128, a cut at the
                // middle of each of the 64 levels. Grey 2 passes only for i = 0.
                const int expected = 128 * g > (2 * m[size_t(y % 8)][size_t(x % 8)] + 1) * 255 ? 255 : 0;
                QCOMPARE(int(result.at<uchar>(y, x)), expected);
            }
        }
    }

    void bayerLevels_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("white");
        QTest::newRow("black") << 0 << 0;
        QTest::newRow("just above black") << 2 << 1; // 256 > 255
        QTest::newRow("one below mid") << 127 << 32; // 16256 > (2i+1)255 for i < 31.37
        // 16384 > (2i + 1) * 255 holds while 2i + 1 <= 63, so i = 0..31 gives the same 32 as grey
        // 127.
        QTest::newRow("mid") << 128 << 32;
        // 32640 > (2i + 1) * 255 holds while 2i + 1 < 128, which is every index 0..63.
        QTest::newRow("white") << 255 << 64;
    }

    void bayerLevels()
    {
        QFETCH(int, grey);
        QFETCH(int, white);
        // A flat 8 x 8 picture meets each matrix index once, so the white count is the number of
        // indices the grey passes.
        const cv::Mat result = bayerDither(cv::Mat(8, 8, CV_8UC1, cv::Scalar(grey)));
        QCOMPARE(cv::countNonZero(result), white);
    }

    void tone_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("contrast");
        QTest::addColumn<double>("gamma");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("expected");
        QTest::newRow("neutral") << 0.0 << 0.0 << 1.0 << false << 77 << 77;
        // The value fits brightness adding that percentage of 255: 100 + 51 = 151.
        QTest::newRow("brighter by a fifth") << 20.0 << 0.0 << 1.0 << false << 100 << 151;
        // -50 percent takes off about 127, which leaves 100 below zero, so it clips to 0.
        QTest::newRow("darker, clipped") << -50.0 << 0.0 << 1.0 << false << 100 << 0;
        QTest::newRow("contrast up") << 0.0 << 100.0 << 1.0 << false << 100 << 18;
        QTest::newRow("contrast gone") << 0.0 << -100.0 << 1.0 << false << 10 << 128;
        // Fits 255 * (g / 255)^(1 / gamma): 255 * sqrt(64 / 255) is about 127.7, rounded to 128.
        QTest::newRow("gamma 2") << 0.0 << 0.0 << 2.0 << false << 64 << 128;
        QTest::newRow("gamma 0.5") << 0.0 << 0.0 << 0.5 << false << 128 << 64;
        QTest::newRow("negative") << 0.0 << 0.0 << 1.0 << true << 200 << 55;
        // Brightness is applied first, raising 200 by about 25.5, and the result is then inverted
        // to 29 rather than 55.
        QTest::newRow("negative after brightness") << 10.0 << 0.0 << 1.0 << true << 200 << 29;
        QTest::newRow("out of range clamped") << 500.0 << 0.0 << 1.0 << false << 0 << 255;
        QTest::newRow("NaN gamma is neutral") << 0.0 << 0.0 << qQNaN() << false << 64 << 64;
    }

    void tone()
    {
        QFETCH(double, brightness);
        QFETCH(double, contrast);
        QFETCH(double, gamma);
        QFETCH(bool, negative);
        QFETCH(int, grey);
        QFETCH(int, expected);
        PictureTone tone;
        tone.brightness = brightness;
        tone.contrast = contrast;
        tone.gamma = gamma;
        tone.negative = negative;
        QCOMPARE(toned(grey, tone), expected);
    }

    void powerRange_data()
    {
        QTest::addColumn<double>("minPower");
        QTest::addColumn<double>("maxPower");
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("expected");
        // Emission burns (255 - grey) / 255 of the item's power.
        QTest::newRow("black at max") << 20.0 << 60.0 << 0 << 102;
        // Grey 255 stays 255 instead of being raised to the 20 percent minimum.
        QTest::newRow("white never burns") << 20.0 << 60.0 << 255 << 255;
        // Grey 254 asks for 20 + 40 / 255 percent, about 20.16, giving 255 * 0.7984, about 203.6,
        // rounded to 204.
        QTest::newRow("lightest grey just above min") << 20.0 << 60.0 << 254 << 204;
        QTest::newRow("mid grey halfway") << 20.0 << 60.0 << 128 << 153; // 255 - 255 * 0.3992
        QTest::newRow("full range keeps grey") << 0.0 << 100.0 << 77 << 77;
        // Treated as both limits at 50: 255 * 0.5 = 127.5, rounded to 128.
        QTest::newRow("max below min is min") << 50.0 << 10.0 << 0 << 128;
    }

    void powerRange()
    {
        QFETCH(double, minPower);
        QFETCH(double, maxPower);
        QFETCH(int, grey);
        QFETCH(int, expected);
        cv::Mat pixel = single(grey);
        mapGreyToPowerRange(pixel, minPower, maxPower);
        QCOMPARE(int(pixel.at<uchar>(0, 0)), expected);
    }

    void neutralToneKeepsOldModes_data()
    {
        QTest::addColumn<PictureMode>("mode");
        QTest::newRow("grey") << PictureMode::Grey;
        QTest::newRow("black and white") << PictureMode::BlackWhite;
        QTest::newRow("halftone") << PictureMode::Halftone;
    }

    // Files without the new attributes must burn exactly as before.
    void neutralToneKeepsOldModes()
    {
        QFETCH(PictureMode, mode);
        const QString uri = pngDataUri(photoLike());
        // Each function gets its own copy because both take the string by reference and change it.
        QString a = uri;
        QString b = uri;
        // The older functions are the expected output, at 30 x 20, for each mode the table lists.
        const QString old = mode == PictureMode::Grey ? grayBase64(a, 30, 20)
            : mode == PictureMode::BlackWhite         ? bwBase64(a, 30, 20)
                                                      : halftoneBase64(a, 30, 20);
        QVERIFY(!old.isEmpty());
        QCOMPARE(preparePictureBase64(b, 30, 20, mode, PictureTone()), old);
        QCOMPARE(b, a); // the prefix is stripped in place the same way
    }

    void preparedDitherIsTheDither()
    {
        // The input is converted to 8-bit grey first, so qGray of each pixel is exactly the grey
        // the preparation works from.
        const QImage photo = photoLike().convertToFormat(QImage::Format_Grayscale8);
        QString uri = pngDataUri(photo);
        PictureTone tone;
        tone.negative = true;
        // The picture's own 24 x 18 size is requested, so the expected result needs no scaling.
        const QImage prepared = decoded(preparePictureBase64(uri, 24, 18, PictureMode::Stucki, tone));
        QCOMPARE(prepared.size(), QSize(24, 18));
        cv::Mat grey(18, 24, CV_8UC1);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 24; ++x)
                grey.at<uchar>(y, x) = uchar(255 - qGray(photo.pixel(x, y)));
        }
        const cv::Mat expected = referenceDiffusion(grey, DiffusionKernel::Stucki);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 24; ++x)
                QCOMPARE(qGray(prepared.pixel(x, y)), int(expected.at<uchar>(y, x)));
        }
    }

    void emptyInput()
    {
        QVERIFY(errorDiffusion(cv::Mat(), DiffusionKernel::FloydSteinberg).empty());
        QVERIFY(bayerDither(cv::Mat()).empty());
        QString nothing;
        // A null string yields an empty QString rather than a picture.
        QCOMPARE(preparePictureBase64(nothing, 10, 10, PictureMode::Sierra, PictureTone()), QString());
    }
};

SCRIBO_TEST_CORE_MAIN(TestPictureModes)
#include "test_picturemodes.moc"
