/*
 * Turns an 8-bit single-channel grey picture into what the laser burns. adjustTone and
 * mapGreyToPowerRange rewrite grey levels in place through a 256-entry lookup table.
 * errorDiffusion or bayerDither then reduce the picture to pure black and white. Every entry point
 * leaves input of any other type unchanged, or returns an empty matrix for it.
 */
#include "gcode/picturemodes.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One neighbour that receives part of a pixel's error: dx columns to the right and dy rows below
// (0..2), getting weight/divisor of it.
struct Weight
{
    int dx;
    int dy;
    int weight;
};

struct Kernel
{
    std::vector<Weight> weights;
    int divisor;
};

// In every kernel except Atkinson the weights add up to the divisor (Floyd: 7+3+5+1 = 16), so the
// whole error is passed on. FloydSteinberg and any value not listed fall through to floyd.
const Kernel &kernelOf(DiffusionKernel kernel)
{
    static const Kernel floyd{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16};
    static const Kernel jarvis{{{1, 0, 7},
                                {2, 0, 5},
                                {-2, 1, 3},
                                {-1, 1, 5},
                                {0, 1, 7},
                                {1, 1, 5},
                                {2, 1, 3},
                                {-2, 2, 1},
                                {-1, 2, 3},
                                {0, 2, 5},
                                {1, 2, 3},
                                {2, 2, 1}},
                               48};
    static const Kernel stucki{{{1, 0, 8},
                                {2, 0, 4},
                                {-2, 1, 2},
                                {-1, 1, 4},
                                {0, 1, 8},
                                {1, 1, 4},
                                {2, 1, 2},
                                {-2, 2, 1},
                                {-1, 2, 2},
                                {0, 2, 4},
                                {1, 2, 2},
                                {2, 2, 1}},
                               42};
    // Spreads only six eighths of the error: highlights and shadows stay clean.
    static const Kernel atkinson{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}, 8};
    static const Kernel sierra{{{1, 0, 5},
                                {2, 0, 3},
                                {-2, 1, 2},
                                {-1, 1, 4},
                                {0, 1, 5},
                                {1, 1, 4},
                                {2, 1, 2},
                                {-1, 2, 2},
                                {0, 2, 3},
                                {1, 2, 2}},
                               32};
    switch (kernel) {
    case DiffusionKernel::JarvisJudiceNinke:
        return jarvis;
    case DiffusionKernel::Stucki:
        return stucki;
    case DiffusionKernel::Atkinson:
        return atkinson;
    case DiffusionKernel::Sierra:
        return sierra;
    case DiffusionKernel::FloydSteinberg:
        break;
    }
    return floyd;
}

// A non-finite value gives the low bound.
double clamped(double value, double low, double high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

} // namespace

// True when any setting differs from the values that leave grey unchanged.
bool PictureTone::adjustsTone() const
{
    return brightness != 0 || contrast != 0 || gamma != 1 || negative;
}

bool PictureTone::mapsPower() const
{
    return minPower != 0 || maxPower != 100;
}

// Each level is shifted by brightness (a percentage of 255) and then stretched about mid-grey by
// slope ((100+c)/100)^2: c = -100 flattens everything to 127.5 and c = 100 gives slope 4. Gamma
// comes next, and negative last. Example: level 100 with brightness 10 becomes 125.5, which rounds
// to 126 when contrast is 0 and gamma is 1.
void adjustTone(cv::Mat &grey, const PictureTone &tone)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return;
    const double brightness = clamped(tone.brightness, -100, 100) * 255 / 100;
    const double slope = std::pow((100 + clamped(tone.contrast, -100, 100)) / 100, 2);
    const double gamma = std::isfinite(tone.gamma) ? std::clamp(tone.gamma, 0.1, 10.0) : 1.0;
    cv::Mat table(1, 256, CV_8UC1);
    for (int level = 0; level < 256; ++level) {
        double value = level + brightness;
        value = (value - 127.5) * slope + 127.5;
        value = 255 * std::pow(std::clamp(value, 0.0, 255.0) / 255, 1 / gamma);
        int result = int(std::lround(std::clamp(value, 0.0, 255.0)));
        if (tone.negative)
            result = 255 - result;
        table.at<uchar>(level) = uchar(result);
    }
    cv::LUT(grey, table, grey);
}

// Pure white (255) stays 255, so blank areas are not burned. Any other level burns between low and
// high percent in proportion to its darkness. Example with 20..80: level 0 gives power 0.8 and
// grey 51, and level 254 gives power 0.2024 and grey 203. high is never taken below low.
void mapGreyToPowerRange(cv::Mat &grey, double minPower, double maxPower)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return;
    const double low = clamped(minPower, 0, 100);
    const double high = std::max(low, clamped(maxPower, 0, 100));
    cv::Mat table(1, 256, CV_8UC1);
    for (int level = 0; level < 256; ++level) {
        if (level == 255) {
            table.at<uchar>(level) = 255;
            continue;
        }
        const double darkness = (255.0 - level) / 255;
        const double power = (low + (high - low) * darkness) / 100;
        table.at<uchar>(level) = uchar(std::lround(255 - 255 * power));
    }
    cv::LUT(grey, table, grey);
}

cv::Mat errorDiffusion(const cv::Mat &grey, DiffusionKernel kernel)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return {};
    const Kernel &k = kernelOf(kernel);
    const int rows = grey.rows;
    const int columns = grey.cols;
    // Three rows are all a kernel reaches. Each holds the grey of its picture
    // row plus the error received so far, added in the order the pixels are
    // visited; two columns of margin on each side keep edge tests out of the
    // grey loading.
    constexpr int Margin = 2;
    const int stride = columns + 2 * Margin;
    std::array<std::vector<double>, 3> window;
    auto load = [&](int y) {
        std::vector<double> &row = window[size_t(y % 3)];
        std::fill(row.begin(), row.end(), 0.0);
        if (y >= rows)
            return;
        const uchar *in = grey.ptr<uchar>(y);
        for (int x = 0; x < columns; ++x)
            row[size_t(x + Margin)] = in[x];
    };
    for (auto &row : window)
        row.assign(size_t(stride), 0.0);
    for (int y = 0; y < 3; ++y)
        load(y);
    cv::Mat result(rows, columns, CV_8UC1);
    for (int y = 0; y < rows; ++y) {
        uchar *out = result.ptr<uchar>(y);
        // Rows y, y+1 and y+2 of the rolling window, picked by dy.
        double *ahead[3] = {window[size_t(y % 3)].data() + Margin, window[size_t((y + 1) % 3)].data() + Margin,
                            window[size_t((y + 2) % 3)].data() + Margin};
        for (int x = 0; x < columns; ++x) {
            const double value = ahead[0][x];
            // The error is the accumulated value minus 0 or 255 and can be negative.
            const uchar chosen = value >= 128 ? 255 : 0;
            out[x] = chosen;
            const double residue = value - chosen;
            for (const Weight &w : k.weights) {
                const int tx = x + w.dx;
                // Error that would fall past the left or right edge is dropped. Error sent to rows
                // below the picture lands in zero-filled rows that are never output.
                if (tx < 0 || tx >= columns)
                    continue;
                ahead[w.dy][tx] += residue * w.weight / k.divisor;
            }
        }
        // Row y's slot is done, so it is refilled with row y+3.
        load(y + 3);
    }
    return result;
}

// Index 0..63 in an 8x8 ordered matrix from the low three bits of x and y. Example: (0, 0) gives 0
// and (1, 0) gives 32.
int bayerIndex(int x, int y)
{
    // Bit-interleaving form of the recursive Bayer construction: the finest
    // position bits give the most significant digit.
    int index = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int bx = (x >> bit) & 1;
        const int by = (y >> bit) & 1;
        index = (index << 2) | ((bx ^ by) << 1) | by;
    }
    return index;
}

// A pixel turns white when in/255 exceeds (2i+1)/128, so the 64 thresholds sit in the middle of
// equal steps. Level 0 is always black and 255 always white; with i = 0, any level from 2 up is
// white.
cv::Mat bayerDither(const cv::Mat &grey)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return {};
    cv::Mat result(grey.rows, grey.cols, CV_8UC1);
    for (int y = 0; y < grey.rows; ++y) {
        const uchar *in = grey.ptr<uchar>(y);
        uchar *out = result.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            out[x] = 128 * in[x] > (2 * bayerIndex(x, y) + 1) * 255 ? 255 : 0;
    }
    return result;
}
