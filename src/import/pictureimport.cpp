#include "import/pictureimport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

PreparedPicture preparePicture(const QByteArray &bytes, const QByteArray &formatHint)
{
    PreparedPicture picture;
    if (bytes.isEmpty()) {
        picture.error = QStringLiteral("the file is empty");
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The suffix's format first when the bytes fit it: Targa carries no
    // signature and would be taken for an icon; a misnamed file is still
    // recognised by its content.
    QByteArray detected;
    if (!formatHint.isEmpty() && QImageReader::supportedImageFormats().contains(formatHint)) {
        QImageReader probe(&buffer, formatHint);
        if (probe.canRead())
            detected = formatHint;
        buffer.seek(0);
    }
    if (detected.isEmpty())
        detected = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    QImageReader reader(&buffer, detected);
    reader.setAutoTransform(true);
    if (detected.isEmpty() || !reader.canRead()) {
        picture.error = QStringLiteral("not a picture that can be read");
        return picture;
    }
    const QByteArray format = reader.format().toLower();
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxPicturePixels) {
        picture.error = QStringLiteral("the picture has %1 × %2 pixels, more than %3 megapixels")
                            .arg(declared.width())
                            .arg(declared.height())
                            .arg(MaxPicturePixels / 1000000);
        return picture;
    }
    const QImageIOHandler::Transformations turn = reader.transformation();
    // A fresh reader from the start: some handlers (Targa) cannot read after being asked their size.
    buffer.seek(0);
    QImageReader decoder(&buffer, detected);
    decoder.setAutoTransform(true);
    QImage image = decoder.read();
    if (image.isNull()) {
        picture.error = QStringLiteral("the picture cannot be decoded: %1").arg(decoder.errorString());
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
