#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A picture ready to be embedded in a design.
struct PreparedPicture
{
    // The bytes to embed and their MIME type ("image/png", "image/jpeg").
    QByteArray data;
    QByteArray mimeType;
    // Pixel size after the EXIF orientation was applied.
    QSize pixels;
    // Why the picture cannot be used; empty when it can.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Pictures above this many pixels are refused before they are decoded.
inline constexpr qint64 MaxPicturePixels = 64LL * 1000 * 1000;

// Checks the declared size before decoding (over MaxPicturePixels is
// refused), decodes, applies the EXIF orientation. PNG and JPEG files that
// need no turning are embedded with their own bytes; everything else is
// written as PNG with fast compression.
// `formatHint` (a suffix such as "tga") is used for formats that cannot be
// recognised from their content.
PreparedPicture preparePicture(const QByteArray &bytes, const QByteArray &formatHint = QByteArray());

// The size at which a picture of `pixels` (one design unit per pixel) is
// placed: unchanged when it fits the work area, else scaled down to fit.
QSizeF pictureSizeInArea(QSize pixels, double areaWidth, double areaHeight);
