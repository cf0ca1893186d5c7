#pragma once

// The picture modes beyond threshold, halftone and grey: tone adjustments,
// error-diffusion and ordered dithers, and the grey-to-power range. These work
// on one 8-bit grey channel (255 = white, never burned). Like rastermatrix.h
// this header exposes OpenCV types, for this library and its tests only.

#include "gcode/rasterimage.h"

#include <opencv2/core.hpp>

// Error-diffusion kernels as published: the error of each pixel is spread to
// its right and lower neighbours in these proportions, rows scanned left to right.
enum class DiffusionKernel { FloydSteinberg, JarvisJudiceNinke, Stucki, Atkinson, Sierra };

// Brightness, contrast, gamma and negative applied in place through one
// lookup table (values outside their ranges are clamped to them).
void adjustTone(cv::Mat &grey, const PictureTone &tone);

// The grey levels of `grey` moved so that raster emission, which burns
// (255 - grey) / 255 of the full power, burns between minPower and maxPower.
void mapGreyToPowerRange(cv::Mat &grey, double minPower, double maxPower);

// Black (0) and white (255) by error diffusion. Each pixel (its grey plus the
// error it received, in double precision) becomes white when at least 128; the
// difference is shared out by the kernel's weights / divisor, error falling
// outside the picture is dropped.
cv::Mat errorDiffusion(const cv::Mat &grey, DiffusionKernel kernel);

// Black and white by the 8 x 8 Bayer matrix B: pixel (x, y) is white when
// 128 x grey > (2 B[y mod 8][x mod 8] + 1) x 255, so grey 0 is all black,
// 255 all white and the 64 levels between have equal steps.
cv::Mat bayerDither(const cv::Mat &grey);

// The Bayer threshold index at (x, y), 0..63.
int bayerIndex(int x, int y);
