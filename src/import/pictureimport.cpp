#include "import/pictureimport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

PreparedPicture preparePicture(const QByteArray &bytes)
{
    PreparedPicture picture;
    if (bytes.isEmpty()) {
        picture.error = QStringLiteral("the file is empty");
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    const QSize declared = reader.size();
    if (format.isEmpty() || !reader.canRead()) {
        picture.error = QStringLiteral("not a picture that can be read");
        return picture;
    }
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxPicturePixels) {
        picture.error = QStringLiteral("the picture has %1 × %2 pixels, more than %3 megapixels")
                            .arg(declared.width())
                            .arg(declared.height())
                            .arg(MaxPicturePixels / 1000000);
        return picture;
    }
    const QImageIOHandler::Transformations turn = reader.transformation();
    QImage image = reader.read();
    if (image.isNull()) {
        picture.error = QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString());
        return picture;
    }
    if (qint64(image.width()) * image.height() > MaxPicturePixels) {
        picture.error = QStringLiteral("the picture has more than %1 megapixels").arg(MaxPicturePixels / 1000000);
        return picture;
    }
    picture.pixels = image.size();
    const bool upright = turn == QImageIOHandler::TransformationNone;
    if (upright && (format == "png" || format == "jpeg" || format == "jpg")) {
        // The original compressed bytes: nothing to re-encode, nothing lost.
        picture.data = bytes;
        picture.mimeType = format == "png" ? "image/png" : "image/jpeg";
        return picture;
    }
    QBuffer out(&picture.data);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "png");
    // Low compression: a large photo is written in a moment, not in seconds.
    writer.setQuality(80);
    if (!writer.write(image)) {
        picture.error = QStringLiteral("the picture cannot be converted: %1").arg(writer.errorString());
        picture.data.clear();
        return picture;
    }
    picture.mimeType = "image/png";
    return picture;
}

QSizeF pictureSizeInArea(QSize pixels, double areaWidth, double areaHeight)
{
    QSizeF size(pixels);
    if (size.isEmpty() || !(areaWidth > 0) || !(areaHeight > 0))
        return size;
    const double factor = std::min({1.0, areaWidth / size.width(), areaHeight / size.height()});
    return size * factor;
}
