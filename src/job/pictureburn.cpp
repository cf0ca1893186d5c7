#include "job/pictureburn.h"
#include "common/designunits.h"

#include "document/nativeattributes.h"
#include "document/svgvalues.h"
#include "gcode/rasterimage.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>

namespace {

// Millimetres per design unit.

double numberOr(const QDomElement &element, const char *name, double fallback)
{
    bool present = false;
    const double value = getFloatTrait(element, QString::fromLatin1(name), &present);
    return present ? value : fallback;
}

bool pictureModeOf(const QString &type, PictureMode *mode)
{
    // In the order of imageModes().
    static const QList<PictureMode> modes = {PictureMode::BlackWhite,        PictureMode::Halftone,
                                             PictureMode::Grey,              PictureMode::FloydSteinberg,
                                             PictureMode::JarvisJudiceNinke, PictureMode::Stucki,
                                             PictureMode::Atkinson,          PictureMode::Sierra,
                                             PictureMode::Bayer};
    const int index = imageModes().indexOf(type);
    if (index < 0)
        return false;
    *mode = modes.at(index);
    return true;
}

PictureTone pictureToneOf(const QDomElement &image)
{
    PictureTone tone;
    tone.brightness = numberOr(image, NativeAttribute::ImageBrightness, 0);
    tone.contrast = numberOr(image, NativeAttribute::ImageContrast, 0);
    tone.gamma = numberOr(image, NativeAttribute::ImageGamma, 1);
    tone.negative = image.attribute(QString::fromLatin1(NativeAttribute::ImageNegative)) == QLatin1String("1");
    tone.minPower = numberOr(image, NativeAttribute::ImageMinPower, 0);
    tone.maxPower = numberOr(image, NativeAttribute::ImageMaxPower, 100);
    return tone;
}

} // namespace

bool prepareElementPicture(const QDomElement &image, QString &href, double width, double height,
                           double defaultSpacing, QString *prepared)
{
    const QString type = image.attribute(QString::fromLatin1(NativeAttribute::Image));
    PictureMode mode = PictureMode::Grey;
    if (!pictureModeOf(type, &mode))
        return false;
    if (isDitherImageMode(type)) {
        // Dots of a dither are burn dots: one pixel per raster line.
        const double spacing = numberOr(image, NativeAttribute::ScanAccuracy, defaultSpacing);
        if (std::isfinite(spacing) && spacing > 0) {
            width = width * MillimetresPerDesignUnit / spacing;
            height = height * MillimetresPerDesignUnit / spacing;
        }
    }
    *prepared = preparePictureBase64(href, width, height, mode, pictureToneOf(image));
    return true;
}

QImage pictureAsBurned(const QDomElement &image, const QImage &picture, double width, double height,
                       double defaultSpacing)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "png"))
        return {};
    QString href = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    QString prepared;
    if (!prepareElementPicture(image, href, width, height, defaultSpacing, &prepared) || prepared.isEmpty())
        return {};
    return QImage::fromData(QByteArray::fromBase64(prepared.toLatin1()), "png");
}
